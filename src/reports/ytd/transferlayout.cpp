/*
 * Writes one pay period's rows of a payroll table to a CSV file, one file per section. A static
 * table drives it: each section names its database table, column prefix and columns, and from
 * these come the captions, the select list, the conditions and the cell formats. Saving first
 * settles the path, then builds all the lines in memory and finally writes them through a
 * temporary file. The company, its folder and the program titles come from the shared context, so
 * that must be set before any call.
 */
#include "reports/ytd/transferlayout.h"

#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/spreadsheet.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

using K = TransferKind;

// Caption, field and format sit together, so a column is added or moved by editing one entry. The
// prefix is joined to COMP, NUMBER, YEAR and PERIOD, and for allowances and deductions to SEQ, so
// each table must have those columns. The leading space in a title separates it from the company
// in the file name.
const TransferSection kSections[] = {
    {TransferSectionId::Allowances, " Missing Allowances", "QVYTDALLOW", "Y1",
     {{"Empl No", "Y1NUMBER", K::Text}, {"Name", "M1NAME", K::Shown}, {"Sequence", "Y1SEQ", K::Whole}, {"Allowances", "Y1ALLOW", K::Whole},
      {"Qty", "Y1QTY", K::Amount}, {"Amount", "Y1AMT", K::Amount}, {"Cost Centre", "Y1COST", K::Text}, {"Pay Point", "Y1PPT", K::Text},
      {"US$", "Y1NSTAMT", K::Amount}, {"RTGS", "Y1RTGSAMT", K::Amount}, {"Currency", "Y1MONEY", K::Text}}},
    {TransferSectionId::Deductions, " Missing Deductions", "QVYTDDEDN", "Y2",
     {{"Empl No", "Y2NUMBER", K::Text}, {"Name", "M1NAME", K::Shown}, {"Sequence", "Y2SEQ", K::Whole}, {"Deduction", "Y2DEDN", K::Whole},
      {"Qty", "Y2QTY", K::Amount}, {"Amount", "Y2AMT", K::Amount}, {"Cost Centre", "Y2COST", K::Text}, {"Pay Point", "Y2PPT", K::Text},
      {"medaid dep", "Y2MEDDEP", K::Amount}, {"US$", "Y2NTSAMT", K::Amount}, {"RTGS", "Y2RTGSAMT", K::Amount}, {"Currency", "Y2MONEY", K::Text}}},
    {TransferSectionId::MissingTransactions, " Missing Transactions", "QVTRAN", "T1",
     {{"Empl No", "T1NUMBER", K::Text},       {"Name", "M1NAME", K::Shown},          {"Salary", "T1SALARY", K::Amount},
      {"S/Time Amt", "T1STAMT", K::Amount},   {"Net Salary", "T1NETSAL", K::Amount}, {"Earnings", "T1ALLOWS", K::Amount},
      {"Gross", "T1GROSS", K::Amount},        {"Sundry", "T1ODEDNS", K::Amount},     {"Std Dedns", "T1DEDNS", K::Amount},
      {"PAYE", "T1PAYE", K::Amount},          {"Net", "T1NET", K::Amount},           {"Ben", "T1BEN", K::Amount},
      {"US$ Sal", "T1NSTSALARY", K::Amount},  {"US$ STime", "T1NSTSTAMT", K::Amount}, {"US Allows", "T1NSTEARN", K::Amount},
      {"US Gross", "T1NSTGROSS", K::Amount},  {"US Sundry", "T1NSTODEDNS", K::Amount}, {"US Dedns", "T1NSTDEDNS", K::Amount},
      {"US PAYE", "T1NSTPAYE", K::Amount},    {"US Net", "T1NSTNET", K::Amount},     {"NSSA Ins", "T1NSSAI", K::Amount},
      {"NSSA Emp", "T1NSSAE", K::Amount},     {"NSSA Comp", "T1NSSAC", K::Amount},   {"Pension E", "T1PENSIONE", K::Amount},
      {"Pension C", "T1PENSIONC", K::Amount}, {"Medaid E", "T1MEDAIDE", K::Amount},  {"Medaid Dep", "T1MEDAIDDEP", K::Amount},
      {"Medaid C", "T1MEDAIDC", K::Amount},   {"NEC E", "T1NECE", K::Amount},        {"NEC C", "T1NECC", K::Amount},
      {"Pay Point", "T1PPT", K::Text},        {"Cost Centre", "T1COST", K::Text},    {"Cross Rate", "T1CROSSRATE", K::Amount},
      {"Version", "T1VERSION", K::Shown}}},
    {TransferSectionId::ExtraTransactions, " Extra Transactions", "QVTRAN", "T1",
     {{"Empl No", "T1NUMBER", K::Text},        {"Name", "M1NAME", K::Shown},           {"Pen2E", "T1PENSION2E", K::Amount},
      {"Pen2C", "T1PENSION2C", K::Amount},     {"Union", "T1UNION", K::Amount},        {"Days", "T1DAYS", K::Amount},
      {"Net Days", "T1NETTIME", K::Amount},    {"Lve All", "T1LVEALLOW", K::Amount},   {"Lve Per", "T1LVEPERIODS", K::Whole},
      {"Lve Taken", "T1LVETAKEN", K::Amount},  {"CILL", "T1CILL", K::Amount},          {"Lve Jnl", "T1LVEJNLS", K::Amount},
      {"Fun E", "T1FUNE", K::Amount},          {"Func", "T1FUNC", K::Amount},          {"Z Sal", "T1RTSALARY", K::Amount},
      {"Z Allow", "T1RTEARN", K::Amount},      {"Z Ben", "T1RTBEN", K::Amount},        {"Z Gross", "T1RTGROSS", K::Amount},
      {"Z Sundry", "T1RTODEDNS", K::Amount},   {"Z Dedns", "T1RTDEDNS", K::Amount},    {"Z PAYE", "T1RTPAYE", K::Amount},
      {"Z Net", "T1RTNET", K::Amount},         {"Z or US", "T1ZIMORUSD", K::Text},     {"Z NSSA I", "T1RTNSSAI", K::Amount},
      {"Z NSSA E", "T1RTNSSAE", K::Amount},    {"Z NSSA C", "T1RTNSSAC", K::Amount},   {"Nst All Paye", "T1NSTALLPAYE", K::Amount},
      {"US Portion", "T1NSTPORTION", K::Amount}, {"US Ben", "T1NSTBEN", K::Amount},    {"US NECE", "T1USDNECE", K::Amount},
      {"US NECC", "T1USDNECC", K::Amount},     {"US NSSA E", "T1USDNSSAE", K::Amount}, {"US NSSA C", "T1USDNSSAC", K::Amount},
      {"US Medaide", "T1NSTMEDAIDE", K::Amount}, {"US Med Dep", "T1UMEDAIDDEP", K::Amount}, {"US Medaidc", "T1NSTMEDAIDC", K::Amount},
      {"US PenE", "T1PENUE", K::Amount},       {"US PenC", "T1PENUC", K::Amount}}},
};

// Numeric cells are never blank: a null gives 0.00 or 0. Whole numbers are rounded, not cut, so
// 2.5 becomes 3. Text and Shown cells are treated alike and trimmed.
QString transferCellOf(const QVariant& v, TransferKind kind)
{
    switch (kind) {
    case K::Amount: return QString::number(v.isNull() ? 0.0 : v.toDouble(), 'f', 2);
    case K::Whole: return QString::number(v.isNull() ? 0 : qRound64(v.toDouble()));
    default: return v.toString().trimmed();
    }
}

// Day 5 of month 3 in 2024 gives 050324. Text that does not fit the pattern gives an empty string,
// so the file name then ends after its dash and spaces.
QString ddmmyy(const QString& payDate)
{
    const QDate d = QDate::fromString(payDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString();
}

} // namespace

// An id not in the table falls back to the first section, so the reference is always valid. It
// points into static data and can be kept.
const TransferSection& transferSection(TransferSectionId id)
{
    for (const TransferSection& s : kSections)
        if (s.id == id) return s;
    return kSections[0];
}

// Company AB, allowances and period 3 give "AB Missing Allowances - Period 3 -  " followed by the
// short date. The year appears only through that date.
QString transferFileName(TransferSectionId id, int period, const QString& payDate)
{
    return ctx().c2comp.trimmed() + QString::fromLatin1(transferSection(id).title) + QStringLiteral(" - Period ") + QString::number(period) +
           QStringLiteral(" -  ") + ddmmyy(payDate);
}

QString transferFilePath(TransferSectionId id, int period, const QString& payDate)
{
    // Called before the folder is read from the context; keep this order.
    b58companyfolder();
    return QDir(ctx().csvfolder).filePath(transferFileName(id, period, payDate) + QStringLiteral(".csv"));
}

QStringList transferLines(TransferSectionId id, int year, int period, const QString& payDate)
{
    const TransferSection& s = transferSection(id);
    const Context& c = ctx();
    QStringList out;
    // The first line describes the run and the second holds the captions, so data starts on the
    // third. The run date makes files of the same data differ from day to day.
    out << csvLine({c.progtitle, QStringLiteral("Version ") + c.versiontext, c.c2name.trimmed(), QStringLiteral("Pay Date ") + payDate,
                    QString::fromLatin1(s.title).trimmed(), QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                    QStringLiteral("Period ") + QString::number(period), QStringLiteral("Year ") + QString::number(year)});
    QStringList captions, select;
    const QString p = QString::fromLatin1(s.prefix);
    for (const TransferColumn& col : s.columns) {
        captions << QString::fromLatin1(col.caption);
        // The name is the one column taken from the employee master; the rest come from the
        // section's own table. The select list keeps the order of the columns, which the cell loop
        // depends on.
        select << (QLatin1String(col.field) == QLatin1String("M1NAME") ? QStringLiteral("m.M1NAME") : QStringLiteral("t.") + QLatin1String(col.field));
    }
    out << csvLine(captions);
    // Only these two sections can hold several rows per employee told apart by a sequence, so only
    // they sort by it as well.
    const bool seq = id == TransferSectionId::Allowances || id == TransferSectionId::Deductions;
    // The left join keeps rows whose employee is not in QVMASTER, with an empty name. Table and
    // column names come from the static table, while company, year and period are bound.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                                         QLatin1String(s.table) + QStringLiteral(" t left join QVMASTER m on m.M1COMP = t.") + p +
                                         QStringLiteral("COMP and m.M1NUMBER = t.") + p + QStringLiteral("NUMBER where t.") + p +
                                         QStringLiteral("COMP = ? and t.") + p + QStringLiteral("YEAR = ? and t.") + p +
                                         QStringLiteral("PERIOD = ? order by t.") + p + QStringLiteral("NUMBER") +
                                         (seq ? QStringLiteral(", t.") + p + QStringLiteral("SEQ") : QString()),
                                     {c.c2comp, year, period});
    while (q.next()) {
        QStringList cells;
        // Position i in the result belongs to column i of the section, whose kind decides the
        // format.
        for (int i = 0; i < int(s.columns.size()); ++i) cells << transferCellOf(q.value(i), s.columns[size_t(i)].kind);
        out << csvLine(cells);
    }
    return out;
}

bool writeTransferFile(TransferSectionId id, int year, int period, const QString& payDate, QString* path, QString* error)
{
    const QString file = transferFilePath(id, period, payDate);
    // Set before anything can fail, so the caller can name the file even when false is returned.
    if (path) *path = file;
    const QStringList lines = transferLines(id, year, period, payDate);
    // The result is not tested here: a folder that could not be made shows up as a failed open
    // just below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) *error = out.errorString();
        return false;
    }
    // The join puts line ends between lines only, so one more is added to finish the last.
    out.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // QSaveFile remembers an earlier write error and then refuses to commit, so this one test
    // covers the write above as well. Until it succeeds, an existing file of the name is
    // untouched.
    if (!out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace qv
