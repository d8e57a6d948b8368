// The earnings and deductions files for re-import.
#include "exports/reimportfiles.h"

#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "exports/sheetcells.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportlayout.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <array>
#include <vector>

namespace qv {

namespace {

// Default mask of the number columns, amounts and codes alike; only "Lve All" passes another one.
const QString kCodeMask = QStringLiteral("###.##");

// The period totals of a line: the QVMTD field, and the QVTRAN field of a past period.
struct Total {
    // The key is the field name in the rows, and the sheet designs refer to it by that text, so a
    // changed key must be changed there as well.
    const char* key;
    const char* mtd;
    const char* tran;
};
// The order here fixes the order of the selected columns, of Line::totals and of the row fields.
// All three are produced by walking this table, so a new entry needs no other change to reach the
// rows; it appears in a file only once a design names its key.
const Total kTotals[] = {
    {"salary", "M3SALARY", "T1SALARY"},       {"earnings", "M3EARNINGS", "T1ALLOWS"}, {"ben", "M3BEN", "T1BEN"},
    {"gross", "M3GROSS", "T1GROSS"},          {"dedns", "M3DEDNS", "T1DEDNS"},        {"odedns", "M3ODEDNS", "T1ODEDNS"},
    {"paye", "M3PAYE", "T1PAYE"},             {"nssae", "M3NSSAE", "T1NSSAE"},        {"pensione", "M3PENSIONE", "T1PENSIONE"},
    {"net", "M3NET", "T1NET"},                {"pensionc", "M3PENSIONC", "T1PENSIONC"}, {"pension2e", "M3PENSION2E", "T1PENSION2E"},
    {"pension2c", "M3PENSION2C", "T1PENSION2C"}, {"nssac", "M3NSSAC", "T1NSSAC"},     {"medaide", "M3MEDAIDE", "T1MEDAIDE"},
    {"medaidc", "M3MEDAIDC", "T1MEDAIDC"},    {"nece", "M3NECE", "T1NECE"},           {"necc", "M3NECC", "T1NECC"},
    {"union", "M3UNION", "T1UNION"},          {"loanamt", "M3LOANAMT", "T1LOANAMT"},  {"roundall", "M3ROUNDALL", "T1ROUNDALL"},
    {"roundbf", "M3ROUNDBF", "T1ROUNDBF"},
};
constexpr int kTotalCount = int(std::size(kTotals));

// Identity texts, then the numbers of a line.
const char* const kTexts[] = {"ppt", "pdesc", "number", "name", "cost", "cdesc", "grade", "idno"};
// These five names go with the five places of Line::numbers and with the fixed positions 8 to 12
// that readLines reads, so a sixth would need changes in all three.
const char* const kNumbers[] = {"rate", "days", "stime", "stamt", "lveallow"};

// One employee's record, shared by both files. Slot index i stands for sequence i + 1 in the
// earnings and deduction arrays, and a slot that no source row fills goes out as zeros.
struct Line {
    QVariantList texts;                       // kTexts
    std::array<double, 5> numbers{};          // kNumbers
    std::array<double, kTotalCount> totals{};
    std::array<int, 10> acode{}, dcode{};
    std::array<double, 10> aqty{}, aamt{}, damt{};
    // Tell a filled slot from an empty one, which the code alone cannot do because 0 is also the
    // starting value.
    std::array<bool, 10> afilled{}, dfilled{};
};

// Names the row fields in exactly the order toRows appends the values: 8 texts, 5 numbers, 22
// totals, 30 earnings fields, 20 deduction fields and the blank, 86 in all. A change of order in
// one must be made in the other, or values land under the wrong names.
QStringList lineFields()
{
    QStringList f;
    for (const char* t : kTexts) f << QLatin1String(t);
    for (const char* n : kNumbers) f << QLatin1String(n);
    for (const Total& t : kTotals) f << QLatin1String(t.key);
    for (int i = 1; i <= 10; ++i) f << QStringLiteral("acode%1").arg(i) << QStringLiteral("aqty%1").arg(i) << QStringLiteral("aamt%1").arg(i);
    for (int i = 1; i <= 10; ++i) f << QStringLiteral("dcode%1").arg(i) << QStringLiteral("damt%1").arg(i);
    f << QStringLiteral("blank");
    return f;
}

// Both ends of a range are included and an empty end leaves that side open. The binds are appended
// in the order of the question marks, so the caller must already have added those that come
// earlier in the statement. With only fromPpt and toEmp given, the text is " and P5PPT >= ? and
// P5NUMBER <= ?" with two binds. The column names are spliced into the SQL, while the values are
// bound.
QString rangeCondition(const ReimportOptions& o, const QString& ppt, const QString& number, QVariantList& binds)
{
    QString where;
    if (!o.fromPpt.isEmpty()) {
        where += QStringLiteral(" and ") + ppt + QStringLiteral(" >= ?");
        binds << o.fromPpt;
    }
    if (!o.toPpt.isEmpty()) {
        where += QStringLiteral(" and ") + ppt + QStringLiteral(" <= ?");
        binds << o.toPpt;
    }
    if (!o.fromEmp.isEmpty()) {
        where += QStringLiteral(" and ") + number + QStringLiteral(" >= ?");
        binds << o.fromEmp;
    }
    if (!o.toEmp.isEmpty()) {
        where += QStringLiteral(" and ") + number + QStringLiteral(" <= ?");
        binds << o.toEmp;
    }
    return where;
}

// Reads one Line per employee with its texts, numbers and totals, and records in `at` the index of
// each number, which fillSlots later uses to find the line. The slots are still empty on return.
std::vector<Line> readLines(const ReimportOptions& o, QHash<QString, size_t>& at)
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    QStringList cols;
    const bool ytd = o.yearToDate;
    // The first 13 columns are read by position below: 0 to 7 are the texts in kTexts order, 8 to
    // 12 the numbers in kNumbers order. The totals follow from 13.
    cols << (ytd ? QStringLiteral("M1PPT") : QStringLiteral("P5PPT")) << QStringLiteral("P1DESC")
         << (ytd ? QStringLiteral("M1NUMBER") : QStringLiteral("P5NUMBER")) << QStringLiteral("M1NAME") << QStringLiteral("M1COST")
         << QStringLiteral("C1DESC") << QStringLiteral("M1GRADE") << QStringLiteral("M1IDNO") << QStringLiteral("M1RATE")
         << QStringLiteral("M1DAYS") << QStringLiteral("M1STIME") << QStringLiteral("M1STAMT") << QStringLiteral("M2LVEALLOW");
    for (const Total& t : kTotals) cols << QLatin1String(ytd ? t.tran : t.mtd);
    QVariantList binds;
    QString sql = QStringLiteral("select ") + cols.join(QStringLiteral(", "));
    if (ytd) {
        // QVTRAN is an inner join, so an employee without a record for that year and period is
        // left out. The other tables are left joins: a missing pay point, cost centre or money
        // record only leaves its fields empty or zero.
        sql += QStringLiteral(" from QVMASTER join QVTRAN on T1COMP = M1COMP and T1NUMBER = M1NUMBER and T1YEAR = ? and T1PERIOD = ? "
                              "left join QVPPT on P1COMP = M1COMP and P1PPT = M1PPT left join QVCOST on C1COMP = M1COMP and C1COST = M1COST "
                              "left join QVMONEY on M2COMP = M1COMP and M2NUMBER = M1NUMBER where M1COMP = ? and M1NUMBER <> '99999'");
        // Year and period come before the company because their question marks stand in the join,
        // ahead of the where clause.
        binds << o.year << o.period << comp;
        sql += rangeCondition(o, QStringLiteral("M1PPT"), QStringLiteral("M1NUMBER"), binds) + QStringLiteral(" order by M1PPT, M1NUMBER");
    } else {
        // The current run starts from QVPMASTER and takes pay point and number from there. QVMTD
        // is a left join, so an employee with no month record is still listed, with null totals
        // that read as 0.
        sql += QStringLiteral(" from QVPMASTER join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER "
                              "left join QVPPT on P1COMP = P5COMP and P1PPT = P5PPT left join QVCOST on C1COMP = P5COMP and C1COST = P5COST "
                              "left join QVMONEY on M2COMP = P5COMP and M2NUMBER = P5NUMBER "
                              "left join QVMTD on M3COMP = P5COMP and M3NUMBER = P5NUMBER where P5COMP = ? and P5NUMBER <> '99999'");
        binds << comp;
        sql += rangeCondition(o, QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER"), binds) + QStringLiteral(" order by P5PPT, P5NUMBER");
    }
    std::vector<Line> lines;
    QSqlQuery q = db.exec(sql, binds);
    while (q.next()) {
        Line l;
        for (int i = 0; i < 8; ++i) {
            QString t = q.value(i).toString();
            // Number and pay point are cut to 5 and 3 characters but not trimmed, so any padding
            // within that width stays; the other texts are trimmed.
            if (i == 2) t = t.left(5);
            else if (i == 0) t = t.left(3);
            else t = t.trimmed();
            // A comma in a text is a blank in the file (the record keeps it): the period import
            // splits its lines at every comma and refuses a field that a comma cuts.
            t.replace(QLatin1Char(','), QLatin1Char(' '));
            l.texts << guardedText(t);
        }
        for (int i = 0; i < 5; ++i) l.numbers[size_t(i)] = q.value(8 + i).toDouble();
        for (int i = 0; i < kTotalCount; ++i) l.totals[size_t(i)] = q.value(13 + i).toDouble();
        // The key is taken from the raw column, not from the text prepared for the sheet, so that
        // it matches the key fillSlots cuts from its own rows.
        const QString number = q.value(2).toString().left(5);
        // The first row read wins. As the rows are ordered by pay point and then number, an
        // employee found under several pay points keeps the lowest one.
        if (at.contains(number)) continue;   // an employee is listed once
        // The size before push_back is the index the new line is about to take, so the order of
        // these two steps matters.
        at.insert(number, lines.size());
        lines.push_back(l);
    }
    return lines;
}

QString unplacedText(const QString& number, const char* kind, int code, double amount, int seq)
{
    // For a deduction with code 14, amount 250 and sequence 11 the text ends "deduction code 14
    // amount 250.00 (sequence 11) is not in the file".
    return QStringLiteral("Employee %1: %2 code %3 amount %4 (sequence %5) is not in the file")
        .arg(number.trimmed(), QLatin1String(kind))
        .arg(code)
        .arg(QString::number(amount, 'f', 2))
        .arg(seq);
}

// Fills the slots from the source rows (number, seq, code, qty, amount), in sequence order.
void fillSlots(std::vector<Line>& lines, const QHash<QString, size_t>& at, QSqlQuery& q, bool earnings, QStringList& unplaced)
{
    while (q.next()) {
        const QString number = q.value(0).toString().left(5);
        const auto it = at.constFind(number);
        // The source queries cover the whole company, so rows of employees outside the chosen
        // range arrive here and are passed over without a message.
        if (it == at.constEnd()) continue;
        Line& l = lines[*it];
        const int seq = q.value(1).toInt(), code = q.value(2).toInt();
        const double qty = q.value(3).toDouble(), amt = q.value(4).toDouble();
        // Rows with code 99 are dropped before the sequence check, so they neither take a slot nor
        // appear among the unplaced.
        if (code == 99) continue;
        const char* kind = earnings ? "earnings" : "deduction";
        // The file has ten slots per kind; a row numbered outside 1 to 10 is reported instead of
        // being moved to a free slot.
        if (seq < 1 || seq > 10) {
            unplaced << unplacedText(number, kind, code, amt, seq);
            continue;
        }
        const size_t s = size_t(seq - 1);
        if (earnings) {
            // When two rows share a sequence the later one takes the slot and the earlier one is
            // reported before it is overwritten. If sequence 3 carries code 12 and then code 15,
            // slot index 2 ends with 15 and the message names 12.
            if (l.afilled[s]) unplaced << unplacedText(number, kind, l.acode[s], l.aamt[s], seq);
            l.afilled[s] = true;
            l.acode[s] = code;
            l.aqty[s] = qty;
            l.aamt[s] = amt;
        } else {
            // The same rule for deductions; their quantity is not kept, as the row has no field
            // for it.
            if (l.dfilled[s]) unplaced << unplacedText(number, kind, l.dcode[s], l.damt[s], seq);
            l.dfilled[s] = true;
            l.dcode[s] = code;
            l.damt[s] = amt;
        }
    }
}

// Lays each Line out flat in the field order of lineFields. Codes are turned into doubles so that
// they pass through the same number columns as the amounts.
rep::MemoryRows toRows(const std::vector<Line>& lines)
{
    rep::MemoryRows rows(lineFields());
    for (const Line& l : lines) {
        QVariantList r = l.texts;
        for (double v : l.numbers) r << v;
        for (double v : l.totals) r << v;
        for (size_t i = 0; i < 10; ++i) r << double(l.acode[i]) << l.aqty[i] << l.aamt[i];
        for (size_t i = 0; i < 10; ++i) r << double(l.dcode[i]) << l.damt[i];
        // The value of the "blank" field, which the last column of each design points to.
        r << QString();
        rows.append(r);
    }
    return rows;
}

SheetColumn numberColumn(const QString& head, const QString& field, const QString& mask = kCodeMask) { return SheetColumn(head, field, true, mask); }
SheetColumn text(const QString& head, const QString& field) { return SheetColumn(head, field); }

// The eight leading columns common to both files. The heading "Name" occurs twice, first for the
// pay point description and then for the employee, so the columns can be told apart only by
// position or field. The heading of the last one is passed in because the two files word it
// differently.
std::vector<SheetColumn> identity(const QString& idHead)
{
    return {text(QStringLiteral("Ppt"), QStringLiteral("ppt")),         text(QStringLiteral("Name"), QStringLiteral("pdesc")),
            text(QStringLiteral("Number"), QStringLiteral("number")),   text(QStringLiteral("Name"), QStringLiteral("name")),
            text(QStringLiteral("Cost Centre"), QStringLiteral("cost")), text(QStringLiteral("Cost Descr"), QStringLiteral("cdesc")),
            text(QStringLiteral("Grade"), QStringLiteral("grade")),     text(idHead, QStringLiteral("idno"))};
}

// The design only chooses and orders fields from the shared rows: identity, twelve rates and
// totals, ten groups of code, quantity and amount, then the leave allowance and the blank column.
SheetDesign earningsDesign(const ReimportOptions& o)
{
    const Context& c = ctx();
    SheetDesign s;
    s.name = QStringLiteral("QuickRep1");
    s.landscape = true;
    s.headings = {{o.program, o.version, c.c2name.trimmed(), QString(), o.periodDate, QStringLiteral("Run on"), o.runOn,
                   QStringLiteral("Current Earnings")}};
    s.columns = identity(c.idcaption);
    // The empty heading marks the nssae column, whose caption comes from the context rather than
    // from this list.
    for (const auto& [head, field] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Rate", "rate"}, {"Days", "days"}, {"Salary", "salary"}, {"Earnings", "earnings"}, {"Benefit", "ben"}, {"Gross", "gross"},
             {"Std Dedns", "dedns"}, {"Sun Dedns", "odedns"}, {"PAYE", "paye"}, {"", "nssae"}, {"Pension", "pensione"}, {"Net Pay", "net"}})
        s.columns.push_back(numberColumn(field == QLatin1String("nssae") ? c.nssacaption : QLatin1String(head), QLatin1String(field)));
    for (int i = 1; i <= 10; ++i) {
        s.columns.push_back(numberColumn(QStringLiteral("Allow%1").arg(i), QStringLiteral("acode%1").arg(i)));
        s.columns.push_back(numberColumn(QStringLiteral("Qty%1").arg(i), QStringLiteral("aqty%1").arg(i)));
        s.columns.push_back(numberColumn(QStringLiteral("Amt%1").arg(i), QStringLiteral("aamt%1").arg(i)));
    }
    // Three decimals instead of the default two.
    s.columns.push_back(numberColumn(QStringLiteral("Lve All"), QStringLiteral("lveallow"), QStringLiteral("###.###")));
    s.columns.push_back(text(QStringLiteral("Amt10"), QStringLiteral("blank")));
    return s;
}

SheetDesign deductionsDesign(const ReimportOptions& o)
{
    const Context& c = ctx();
    SheetDesign s;
    s.name = QStringLiteral("QuickRep2");
    s.landscape = true;
    // Ten cells are given and the loop pads them with empty ones up to 42, so "Amt10" always falls
    // in the 43rd cell of the heading line. Adding a cell to the list shortens the padding and
    // leaves that position unchanged.
    QStringList head{o.program, o.version, c.c2name.trimmed(), o.periodDate, QStringLiteral("Pay Date"), c.c2paydate, QString(),
                     QStringLiteral("Run on"), o.runOn, QStringLiteral("Current Deductions")};
    while (head.size() < 42) head << QString();
    head << QStringLiteral("Amt10");
    s.headings = {head};
    s.columns = identity(QStringLiteral("ID No"));
    for (const auto& [h, field] : std::initializer_list<std::pair<const char*, const char*>>{
             {"PenE", "pensione"}, {"PenC", "pensionc"}, {"Pen2 E", "pension2e"}, {"Pen2 C", "pension2c"}, {"", "nssae"},
             {"NSSA C", "nssac"}, {"Medaid E", "medaide"}, {"Medaid C", "medaidc"}, {"NEC E", "nece"}, {"NEC C", "necc"}, {"Union", "union"}})
        s.columns.push_back(numberColumn(field == QLatin1String("nssae") ? c.nssacaption : QLatin1String(h), QLatin1String(field)));
    // Two columns per slot here, against three for earnings.
    for (int i = 1; i <= 10; ++i) {
        s.columns.push_back(numberColumn(QStringLiteral("Dedn%1").arg(i), QStringLiteral("dcode%1").arg(i)));
        s.columns.push_back(numberColumn(QStringLiteral("Amt%1").arg(i), QStringLiteral("damt%1").arg(i)));
    }
    for (const auto& [h, field] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Loan Amt", "loanamt"}, {"Roundall", "roundall"}, {"Roundbf", "roundbf"}, {"Stime Qty", "stime"}, {"STime", "stamt"}, {"", "roundbf"}})
        s.columns.push_back(numberColumn(QLatin1String(h), QLatin1String(field)));
    s.columns.push_back(text(QStringLiteral("Round BF"), QStringLiteral("blank")));
    return s;
}

} // namespace

// The title ends in a blank and the stamp begins with one, so two blanks stand between them. For
// company 01 with a pay day that does not parse as dd/MM/yyyy, the current earnings file is
// "01callows  .csv"; a valid one adds its six digits before the extension.
QString reimportFileName(bool yearToDate, bool earnings, const QString& payDay)
{
    const QString title = yearToDate ? (earnings ? QStringLiteral("yallows ") : QStringLiteral("ydedns "))
                                     : (earnings ? QStringLiteral("callows ") : QStringLiteral("cdedns "));
    QString stamp = QStringLiteral(" ");
    const QDate d = QDate::fromString(payDay.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) stamp += d.toString(QStringLiteral("ddMMyy"));
    return ctx().c2comp.trimmed() + title + stamp + QStringLiteral(".csv");
}

// Reads the employees, fills their earnings and deduction slots, and only then writes the two
// files from one set of rows. All the reading comes first, so a database error leaves nothing
// written.
bool runReimportFiles(const ReimportOptions& o, ReimportRun& out, Progress* progress)
{
    out = {};
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    QHash<QString, size_t> at;
    std::vector<Line> lines;
    try {
        lines = readLines(o, at);
        if (progress) progress->start(qint64(lines.size()), o.yearToDate ? QStringLiteral("Writing away YTD Amounts") : QStringLiteral("Writing away Current Amounts"));
        // Both variants return number, sequence, code, quantity and amount in that order, since
        // fillSlots reads by position. The past-period tables are narrowed by year and period, the
        // current one by company alone. Ordering by sequence brings rows that compete for a slot
        // next to each other.
        QSqlQuery e = o.yearToDate
                          ? db.exec(QStringLiteral("select Y1NUMBER, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT from QVYTDALLOW where Y1COMP = ? and Y1YEAR = ? "
                                                   "and Y1PERIOD = ? order by Y1NUMBER, Y1SEQ"),
                                    {comp, o.year, o.period})
                          : db.exec(QStringLiteral("select E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ? order by E2NUMBER, E2SEQ"),
                                    {comp});
        fillSlots(lines, at, e, true, out.unplaced);
        // The constant 0 stands in the quantity position, so deductions can go through the same
        // reader as earnings.
        QSqlQuery l = o.yearToDate
                          ? db.exec(QStringLiteral("select Y2NUMBER, Y2SEQ, Y2DEDN, 0, Y2AMT from QVYTDDEDN where Y2COMP = ? and Y2YEAR = ? "
                                                   "and Y2PERIOD = ? order by Y2NUMBER, Y2SEQ"),
                                    {comp, o.year, o.period})
                          : db.exec(QStringLiteral("select L1NUMBER, L1SEQ, L1DEDN, 0, L1AMT from QVLESS where L1COMP = ? order by L1NUMBER, L1SEQ"),
                                    {comp});
        // Adds to the same unplaced list, so earnings messages come before deduction messages.
        fillSlots(lines, at, l, false, out.unplaced);
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().error(QStringLiteral("The employees could not be read; no file was written: ") + e.message());
        return false;
    }
    if (progress) progress->setCount(qint64(lines.size()));
    out.employees = int(lines.size());
    rep::MemoryRows rows = toRows(lines);
    // The flag selects caption and file name for each design. Earnings are written first.
    const std::pair<bool, SheetDesign> files[] = {{true, earningsDesign(o)}, {false, deductionsDesign(o)}};
    for (const auto& [earnings, design] : files) {
        if (progress)
            progress->setCaption(QStringLiteral("Creating ") + (o.yearToDate ? QStringLiteral("YTD") : QStringLiteral("Current"))
                                 + (earnings ? QStringLiteral(" Earnings File") : QStringLiteral(" Deductions File")));
        const QString path = joinedPath(o.folder, reimportFileName(o.yearToDate, earnings, o.payDay));
        QString error;
        // A failure stops the run at once. If the deductions file is the one that fails, the
        // earnings file has already been written and its path stays in out.files although the
        // result is false.
        if (!writeSheetFile(design, rows, path, error)) {
            if (progress) progress->finish();
            dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
            return false;
        }
        out.files << path;
    }
    if (progress) progress->finish();
    return true;
}

} // namespace qv
