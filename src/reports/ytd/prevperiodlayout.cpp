/*
 * Builds four printable pages over one past pay period from the database. fillPrevPeriodPages
 * loads four row sets and one list of totals, then passes them to page, which lays out and renders
 * a document at once. The column tables drive both halves: load turns their field names into the
 * select list and the row fields, and page turns the same entries into headings and detail cells,
 * so both must be given the same table. Amounts become text while loading, and the totals are
 * summed by the database, so the layout itself calculates nothing but positions.
 */
#include "reports/ytd/prevperiodlayout.h"

#include "common/context.h"
#include "common/formatting.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

// The field serves twice: as written it is a column of the SQL select, and in lower case it is the
// row field that the detail cell reads. A name the database does not know fails the whole select,
// not one cell.
struct PrevPeriodCol {
    const char* caption;
    const char* field;
};

// M1NAME comes from the joined QVMASTER, the other fields from the page's own table. The order of
// the entries is the order across the page, and their number sets the column width: 11 entries
// give each column an eleventh of the printable width.
const std::vector<PrevPeriodCol> kAllowCols{{"Empl No", "Y1NUMBER"}, {"Name", "M1NAME"},    {"Sequence", "Y1SEQ"},   {"Allowances", "Y1ALLOW"},
                                  {"Qty", "Y1QTY"},        {"Amount", "Y1AMT"},    {"Cost Centre", "Y1COST"}, {"Pay Point", "Y1PPT"},
                                  {"US$", "Y1NSTAMT"},     {"RTGS", "Y1RTGSAMT"}, {"Currency", "Y1MONEY"}};
const std::vector<PrevPeriodCol> kDednCols{{"Empl No", "Y2NUMBER"}, {"Name", "M1NAME"},      {"Sequence", "Y2SEQ"},     {"Deduction", "Y2DEDN"},
                                 {"Qty", "Y2QTY"},        {"Amount", "Y2AMT"},      {"Cost Centre", "Y2COST"}, {"Pay Point", "Y2PPT"},
                                 {"US$", "Y2NTSAMT"},     {"RTGS", "Y2RTGSAMT"},   {"Currency", "Y2MONEY"},   {"medaid dep", "Y2MEDDEP"}};
// These 34 columns share one landscape page, so an added column narrows all the others.
// T1CROSSRATE has an empty caption and prints under a blank heading.
const std::vector<PrevPeriodCol> kTranCols{
    {"Empl No", "T1NUMBER"},   {"Name", "M1NAME"},          {"Salary", "T1SALARY"},      {"S/Time Amt", "T1STAMT"},   {"Earnings", "T1ALLOWS"},
    {"Gross", "T1GROSS"},      {"Pay Point", "T1PPT"},      {"Net Salary", "T1NETSAL"},  {"Sundry", "T1ODEDNS"},      {"Std Dedns", "T1DEDNS"},
    {"PAYE", "T1PAYE"},        {"Net", "T1NET"},            {"Ben", "T1BEN"},            {"US$ Sal", "T1NSTSALARY"},  {"US$ STime", "T1NSTSTAMT"},
    {"US Allows", "T1NSTEARN"}, {"US Gross", "T1NSTGROSS"}, {"US Sundry", "T1NSTODEDNS"}, {"US Dedns", "T1NSTDEDNS"}, {"US PAYE", "T1NSTPAYE"},
    {"US Net", "T1NSTNET"},    {"", "T1CROSSRATE"},         {"NSSA Ins", "T1NSSAI"},     {"NSSA Emp", "T1NSSAE"},     {"NSSA Comp", "T1NSSAC"},
    {"Cost Centre", "T1COST"}, {"Pension E", "T1PENSIONE"}, {"Pension C", "T1PENSIONC"}, {"Medaid E", "T1MEDAIDE"},   {"Medaid Dep", "T1MEDAIDDEP"},
    {"Medaid C", "T1MEDAIDC"}, {"NEC E", "T1NECE"},         {"NEC C", "T1NECC"},         {"Version", "T1VERSION"}};
// Employee number and name are repeated from kTranCols, so that a line here can be matched with
// its line on page 3; both pages read QVTRAN with the same filter and order.
const std::vector<PrevPeriodCol> kTran2Cols{
    {"Empl No", "T1NUMBER"},     {"Name", "M1NAME"},          {"Pen2E", "T1PENSION2E"},      {"Pen2C", "T1PENSION2C"},   {"Union", "T1UNION"},
    {"Days", "T1DAYS"},          {"Net Days", "T1NETTIME"},   {"Lve All", "T1LVEALLOW"},     {"Lve Per", "T1LVEPERIODS"}, {"Lve Taken", "T1LVETAKEN"},
    {"CILL", "T1CILL"},          {"Lve Jnl", "T1LVEJNLS"},    {"Fun E", "T1FUNE"},           {"Func", "T1FUNC"},          {"Z Sal", "T1RTSALARY"},
    {"Z Allow", "T1RTEARN"},     {"Z Ben", "T1RTBEN"},        {"Z Gross", "T1RTGROSS"},      {"Z Sundry", "T1RTODEDNS"},  {"Z Dedns", "T1RTDEDNS"},
    {"Z PAYE", "T1RTPAYE"},      {"Z Net", "T1RTNET"},        {"Z or US", "T1ZIMORUSD"},     {"Z NSSA I", "T1RTNSSAI"},   {"Z NSSA E", "T1RTNSSAE"},
    {"Z NSSA C", "T1RTNSSAC"},   {"Nst All Paye", "T1NSTALLPAYE"}, {"US Portion", "T1NSTPORTION"}, {"US Ben", "T1NSTBEN"}, {"US NECE", "T1USDNECE"},
    {"US NECC", "T1USDNECC"},    {"US NSSA E", "T1USDNSSAE"}, {"US NSSA C", "T1USDNSSAC"},   {"US Medaide", "T1NSTMEDAIDE"}, {"US Med Dep", "T1UMEDAIDDEP"},
    {"US Medaidc", "T1NSTMEDAIDC"}, {"US PenE", "T1PENUE"},   {"US PenC", "T1PENUC"}};

using reportshared::kSheetMoney;

// Turns a database value into the finished text of a cell. The type the driver reports decides,
// not the column: an amount read as a double gets two decimals (12.5 becomes 12.50), while a
// sequence read as an integer stays as it is. Null becomes an empty text, so a missing amount can
// be told from a zero one.
QString prevPeriodCellText(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return formatFloat((long double)v.toDouble(), kSheetMoney);
    default: return v.toString().trimmed();
    }
}

// The rows of a page: the table's rows of the period (and employee range) with the employee's name.
rep::MemoryRows load(const char* table, const char* prefix, const std::vector<PrevPeriodCol>& cols, const PrevPeriodRequest& r)
{
    QStringList fields, select;
    for (const PrevPeriodCol& c : cols) {
        // Both lists grow in step with cols, so position i means the same column in the select, in
        // the query result and in the row fields. The value loop below depends on this.
        fields << QString::fromLatin1(c.field).toLower();
        select << QString::fromLatin1(c.field);
    }
    const QString p = QString::fromLatin1(prefix);
    // Table and prefix are pasted into the statement, so they must be constants of the program;
    // the request's values are bound. The left join keeps a row whose employee is not in QVMASTER,
    // with an empty name; an inner join would drop it, and page 3 would then disagree with its
    // totals.
    QString sql = QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from ") + QLatin1String(table)
                  + QStringLiteral(" left join QVMASTER on M1COMP = ") + p + QStringLiteral("COMP and M1NUMBER = ") + p + QStringLiteral("NUMBER where ")
                  + p + QStringLiteral("COMP = ? and ") + p + QStringLiteral("YEAR = ? and ") + p + QStringLiteral("PERIOD = ?");
    QVariantList binds{ctx().c2comp, r.year, r.period};
    // The range condition must stay the same as in tranTotals, or the totals would cover other
    // employees than the lines above them. The two values are appended last because their
    // placeholders come last.
    if (!r.fromNumber.isEmpty() || !r.toNumber.isEmpty()) {
        sql += QStringLiteral(" and ") + p + QStringLiteral("NUMBER between ? and ?");
        binds << r.fromNumber << r.toNumber;
    }
    // An employee can have several allowance or deduction rows, which are put in sequence order.
    // The history table is sorted by employee number alone.
    const bool seq = p != QLatin1String("T1");
    sql += QStringLiteral(" order by ") + p + QStringLiteral("NUMBER") + (seq ? QStringLiteral(", ") + p + QStringLiteral("SEQ") : QString());
    rep::MemoryRows rows(fields);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i) row << prevPeriodCellText(q.value(i));
        rows.append(row);
    }
    return rows;
}

// The ten totals over the period's history rows.
QStringList tranTotals(const PrevPeriodRequest& r)
{
    // The coalesce calls matter in the first sum, which combines three columns of a row: with
    // salary 1000, allowances 200 and a null T1STAMT it adds 1200, where plain arithmetic would
    // give null and leave the row out. The other sums take one column each and skip nulls by
    // themselves.
    QString sql = QStringLiteral("select sum(coalesce(T1SALARY, 0) + coalesce(T1ALLOWS, 0) - coalesce(T1STAMT, 0)), sum(T1SALARY), sum(T1ANET), "
                                 "sum(T1ALLOWS), sum(T1DEDNS), sum(T1ODEDNS), sum(T1PAYE), sum(T1NET), sum(T1BEN), sum(T1AGROSS) from QVTRAN "
                                 "where T1COMP = ? and T1YEAR = ? and T1PERIOD = ?");
    QVariantList binds{ctx().c2comp, r.year, r.period};
    if (!r.fromNumber.isEmpty() || !r.toNumber.isEmpty()) {
        sql += QStringLiteral(" and T1NUMBER between ? and ?");
        binds << r.fromNumber << r.toNumber;
    }
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    // An aggregate without grouping returns one row even when nothing matches; its null sums read
    // as 0, so ten zero amounts are given. The list stays empty if the query yields no row at all.
    if (q.next())
        for (int i = 0; i < 10; ++i) out << formatFloat((long double)q.value(i).toDouble(), kSheetMoney);
    return out;
}

// Renders one page from loaded rows. The totals arrive as finished texts; totalsCaption asks for
// the "Totals" line even when there are none, as on page 2.
rep::Document page(const QString& name, const QString& heading, bool landscape, const std::vector<PrevPeriodCol>& cols, rep::MemoryRows& rows,
                   const PrevPeriodRequest& r, const QStringList& totals, bool totalsCaption)
{
    if (rows.count() == 0) return {};
    rep::Layout l(name);
    l.title = heading;
    // The orientation has to be set before the width is read, since all column positions are
    // derived from it.
    if (landscape) l.page.landscape();
    // References to the heading and detail bands are used together in the loop below, and adding a
    // band could move the earlier ones in memory. Raise the number if a fourth band is added.
    l.bands.reserve(3);   // the bands are filled side by side below
    const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
    const double step = width / double(cols.size());
    rep::Band& t = l.addBand(QStringLiteral("tb"), BandKind::PageHeader, 62);
    t.add(Element::label(QStringLiteral("qrlprog"), 0, 0, r.program, 150).size(6));
    t.add(Element::label(QStringLiteral("qrlhead"), width / 2 - 100, 0, heading, 200)).bold().centre();
    t.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version ") + r.version, 200).size(6)).right();
    t.add(Element::label(QStringLiteral("qrlcomp1"), 0, 12, r.company, 250));
    t.add(Element::label(QStringLiteral("qrlrunon"), width - 200, 12, QStringLiteral("Run on ") + r.runOn, 200).size(6)).right();
    t.add(Element::label(QStringLiteral("qredate"), 0, 24, QStringLiteral("Pay Date ") + r.payDate, 150));
    t.add(Element::label(QStringLiteral("qrlperiod1"), 160, 24, QStringLiteral("Period ") + r.periodCaption, 120));
    t.add(Element::label(QStringLiteral("qrlyear1"), 290, 24, QStringLiteral("Year ") + r.yearCaption, 120));
    rep::Band& d = l.addBand(QStringLiteral("dtb"), BandKind::Detail, 10);
    for (size_t i = 0; i < cols.size(); ++i) {
        // Heading and cell share the same x, and the width of step - 1 leaves a gap of one unit.
        // With a printable width of 550 and 11 columns, step is 50 and column 2 runs from 100 to
        // 149.
        const double x = step * double(i);
        t.add(Element::label(QStringLiteral("qrc%1").arg(i), x, 46, QString::fromLatin1(cols[i].caption), step - 1).size(6).bold());
        d.add(Element::text(QStringLiteral("qrd%1").arg(i), x, 0, QString::fromLatin1(cols[i].field).toLower(), step - 1).size(6));
    }
    if (totalsCaption || !totals.isEmpty()) {
        rep::Band& s = l.addBand(QStringLiteral("sb"), BandKind::Summary, 16);
        s.add(Element::label(QStringLiteral("qrstotals"), 0, 2, QStringLiteral("Totals"), 60).bold());
        // The amounts are spread evenly to the right of the caption and do not line up with the
        // columns above. With a width of 560 each gets a slot of 50: the first starts at 60, the
        // tenth at 510. The divisor 10 matches the ten sums of tranTotals.
        for (int i = 0; i < totals.size(); ++i)
            s.add(Element::label(QStringLiteral("qrs%1").arg(i), 60 + i * (width - 60) / 10.0, 2, totals[i], (width - 60) / 10.0 - 2).size(6).right());
    }
    // The layout holds a bare pointer to the caller's rows, so rendering has to finish while they
    // are alive.
    l.rows = &rows;
    return rep::render(l);
}

} // namespace

// Runs five queries, then renders. Pages 1 and 3 show the same totals, taken from QVTRAN, so those
// on page 1 are not the sums of the allowance lines above them. A page without rows comes back as
// an empty document in its usual place, so the array positions stay fixed.
std::array<rep::Document, 4> fillPrevPeriodPages(const PrevPeriodRequest& r)
{
    rep::MemoryRows allow = load("QVYTDALLOW", "Y1", kAllowCols, r);
    rep::MemoryRows dedn = load("QVYTDDEDN", "Y2", kDednCols, r);
    rep::MemoryRows tran = load("QVTRAN", "T1", kTranCols, r);
    rep::MemoryRows tran2 = load("QVTRAN", "T1", kTran2Cols, r);
    const QStringList totals = tranTotals(r);
    return {page(QStringLiteral("QuickRep1"), QStringLiteral("Transaction Enquiry"), false, kAllowCols, allow, r, totals, true),
            page(QStringLiteral("QuickRep2"), QStringLiteral("Export YTD Deductions"), false, kDednCols, dedn, r, {}, true),
            page(QStringLiteral("QuickRep3"), QStringLiteral("Transactions"), true, kTranCols, tran, r, totals, true),
            page(QStringLiteral("QuickRep4"), QStringLiteral("Transactions"), true, kTran2Cols, tran2, r, {}, false)};
}

} // namespace qv
