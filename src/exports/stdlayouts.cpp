// The standard spreadsheet layouts.
#include "exports/stdlayouts.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/filters.h"
#include "common/formatting.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/sectorminimums.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/serviceallowances.h"
#include "exports/sheetcells.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportlayout.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>

namespace qv {

namespace {

// Both masks give two decimals; only kBig carries a thousands comma. Which columns use which mask
// is part of a layout's shape, so a change here shows in several files at once.
const QString k00 = QStringLiteral("##0.00");
const QString kBig = QStringLiteral("###,##0.00");

// A stored value as a cell: numbers plainly, texts as stored (trailing blanks dropped, a formula
// guarded).
QString cellOf(const QVariant& v)
{
    // A null becomes an empty cell, not 0, so a missing value stays distinguishable from a stored
    // zero.
    if (v.isNull()) return QString();
    // The stored type decides, not the look of the value. A numeric -5 goes through plainAmount
    // and stays a number, while the text "-5" falls to the default branch and comes out as '-5
    // with the guard's apostrophe in front.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return plainAmount(v.toDouble());
    default:
        return guardedText(withoutTrailingBlanks(v.toString()));
    }
}
QString fmt(double v, const QString& mask) { return formatFloat(v, mask); }

// A file of lines of cells: the heading line (none for the input templates), the title line and
// the lines below it, every line as wide as the widest.
struct Sheet {
    // Left empty, no heading line is made; otherwise writeLines pads it to the layout's width.
    QStringList heading;
    // May be shorter than the width: writeLines gives a column without a caption an empty one.
    QStringList titles;
    std::vector<QStringList> lines;
};

// Builds a sparse line from pairs of column and text. Columns count from 1, so a column of 0 would
// index before the list. The list grows up to the column asked for and gaps stay empty: {1, A} and
// {4, B} give A, two empty cells and B. Because the list only grows, the pairs may come in any
// order, and a repeated column keeps its last text.
QStringList cellsAt(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList out;
    for (const auto& [col, text] : cells) {
        while (out.size() < col) out << QString();
        out[col - 1] = text;
    }
    return out;
}

// Pads the sheet in place, which is why it takes it by a changeable reference, and hands it to
// writeSheetFile. It fills short lines but does not cut long ones, so the width must be at least
// the length of the longest line the layout makes.
bool writeLines(Sheet& s, int width, const QString& path, QString& error)
{
    SheetDesign d;
    d.name = QStringLiteral("QuickRep1");
    d.landscape = true;
    if (!s.heading.isEmpty()) {
        while (s.heading.size() < width) s.heading << QString();
        d.headings = {s.heading};
    }
    QStringList fields;
    for (int i = 0; i < width; ++i) {
        // The generated names c0, c1 and so on tie column i of the design to value i of a row.
        // Design and rows must be given the same list in the same order, or cells would land under
        // other captions.
        fields << QStringLiteral("c%1").arg(i);
        d.columns.push_back(SheetColumn(s.titles.value(i), fields.back()));
    }
    // Local to this call, which is enough: writeSheetFile renders and writes before it returns.
    rep::MemoryRows rows(fields);
    for (QStringList& l : s.lines) {
        while (l.size() < width) l << QString();
        QVariantList r;
        for (const QString& t : l) r << t;
        rows.append(r);
    }
    return writeSheetFile(d, rows, path, error);
}

// One employee as selectEmployees reads him. Pay point, names, pay method, cost and salary come
// from the pay master (QVPMASTER); mppt, absence, other job, the US$ method and the pension and
// medical aid numbers from QVMASTER. The two pay points are kept apart so that duplicatePayPoints
// can compare them. The cost code is kept unguarded because it serves as the key into the cost
// descriptions.
struct Emp {
    QString ppt, pdesc, number, name, first, mppt, absent, oldno, otherjob, pensionno, medaidno, pmethod, nstpmethod, cost;
    double salary = 0, paye = 0, nstpaye = 0;
};

// The numbers of the employees of a scope: 'C' the current ones, 'Y' those of the viewed tax year.
QSet<QString> scopeNumbers(QChar scope, int year)
{
    Context& c = ctx();
    // The filter routines work from the shared context, so the scope, absence mode and year are
    // borrowed here and put back once the filter text has been taken. Leaving one changed would
    // alter what later code selects.
    const QString heldScope = c.staffscope, heldAbsent = c.absentmode;
    const int heldYear = c.viewyear;
    c.absentmode = QStringLiteral("Y");
    // A year of 0 or less stands for the current tax year.
    c.viewyear = year > 0 ? year : c.c2taxyear;
    if (scope == QLatin1Char('C'))
        e28filtercurrentmaster();
    else {
        c.staffscope = QStringLiteral("Y");
        e29filterytdmaster();
    }
    Table& t = dm().qvmastertbl;
    // The filter text must be copied before the table's filter is cleared on the next line; the
    // other way round there would be nothing left to select by. The employees are then read
    // through a query of their own, with the copied text as its condition.
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    c.staffscope = heldScope;
    c.absentmode = heldAbsent;
    c.viewyear = heldYear;
    QSet<QString> out;
    QSqlQuery q = selectFiltered(dm().ibquorin, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER"), QStringLiteral("M1COMP = ?"),
                                 {c.c2comp}, filter, QStringLiteral("M1NUMBER"));
    while (q.next()) out.insert(q.value(0).toString().left(5));
    return out;
}

// Returns the employees of the chosen ranges and scope, sorted by pay point and then number. The
// loans and gratuities layouts start a new pay-point block whenever the pay point changes, so they
// depend on this order: unsorted staff would split one pay point into several blocks.
std::vector<Emp> selectEmployees(const StdLayoutOptions& o, QChar scope)
{
    const QString comp = ctx().c2comp;
    QVariantList binds{comp};
    // QVMASTER is joined firmly, so a pay-master row without a master row is left out. Pay point
    // and month-to-date rows are optional: without them the description is empty and the PAYE
    // figures read as 0. The number 99999 is excluded outright. The column order here is the index
    // order of the reads below.
    QString sql = QStringLiteral(
        "select P5PPT, P1DESC, P5NUMBER, P5NAME, P5FIRSTNAME, M1PPT, M1ABSENT, P5OLDNUMBER, M1OTHERJOB, M1PENSIONNO, M1MEDAIDNO, P5PMETHOD, "
        "M1NSTPMETHOD, P5COST, P5SALARY, M3PAYE, M3NSTPAYE from QVPMASTER join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER "
        "left join QVPPT on P1COMP = P5COMP and P1PPT = P5PPT left join QVMTD on M3COMP = P5COMP and M3NUMBER = P5NUMBER "
        "where P5COMP = ? and P5NUMBER <> '99999'");
    // Adds one bound to the statement and its value to the binds in the same step, which keeps
    // question marks and values in step. An empty value adds nothing and so leaves that end of the
    // range open. The column and operator texts are constants of this method; the user's values
    // are only ever bound.
    auto range = [&](const QString& col, const QString& op, const QString& v) {
        if (v.isEmpty()) return;
        sql += QStringLiteral(" and ") + col + op + QStringLiteral(" ?");
        binds << v;
    };
    range(QStringLiteral("P5PPT"), QStringLiteral(" >="), o.fromPpt);
    range(QStringLiteral("P5PPT"), QStringLiteral(" <="), o.toPpt);
    range(QStringLiteral("P5NUMBER"), QStringLiteral(" >="), o.fromEmp);
    range(QStringLiteral("P5NUMBER"), QStringLiteral(" <="), o.toEmp);
    // A null flag counts as present, hence the coalesce: a plain comparison with null would drop
    // those employees as well.
    if (!o.includeAbsent) sql += QStringLiteral(" and coalesce(M1ABSENT, 'N') <> 'Y'");
    sql += QStringLiteral(" order by P5PPT, P5NUMBER");
    // The scope is tested row by row below instead of in the statement, because its filter is made
    // for QVMASTER alone while this statement joins several tables.
    const QSet<QString> inScope = scopeNumbers(scope, o.year);
    std::vector<Emp> out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        Emp e;
        e.number = q.value(2).toString().left(5);
        if (!inScope.contains(e.number)) continue;
        // Cut to three characters, as mppt is below, so that the two pay points can be compared
        // directly.
        e.ppt = q.value(0).toString().left(3);
        e.pdesc = guardedText(withoutTrailingBlanks(q.value(1).toString()));
        e.name = guardedText(withoutTrailingBlanks(q.value(3).toString()));
        e.first = guardedText(withoutTrailingBlanks(q.value(4).toString()));
        e.mppt = q.value(5).toString().left(3);
        e.absent = withoutTrailingBlanks(q.value(6).toString());
        e.oldno = guardedText(withoutTrailingBlanks(q.value(7).toString()));
        e.otherjob = withoutTrailingBlanks(q.value(8).toString());
        e.pensionno = guardedText(withoutTrailingBlanks(q.value(9).toString()));
        e.medaidno = guardedText(withoutTrailingBlanks(q.value(10).toString()));
        e.pmethod = withoutTrailingBlanks(q.value(11).toString());
        e.nstpmethod = withoutTrailingBlanks(q.value(12).toString());
        e.cost = withoutTrailingBlanks(q.value(13).toString());
        e.salary = q.value(14).toDouble();
        e.paye = q.value(15).toDouble();
        e.nstpaye = q.value(16).toDouble();
        out.push_back(e);
    }
    return out;
}

// Maps allowance or deduction codes to their descriptions, already guarded for a cell. A code that
// is not in the table yields an empty text on lookup, and of two rows with the same code the later
// one read wins.
QHash<int, QString> descriptions(bool allowances)
{
    QHash<int, QString> out;
    QSqlQuery q = dm().ibquorin.exec(allowances ? QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ?")
                                                : QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ?"),
                                     {ctx().c2comp});
    while (q.next()) out.insert(q.value(0).toInt(), guardedText(withoutTrailingBlanks(q.value(1).toString())));
    return out;
}

QStringList standardHeading(const StdLayoutOptions& o, const QString& title)
{
    const Context& c = ctx();
    return {QStringLiteral("Toskane"), o.version, c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate, QStringLiteral("Run on"),
            o.runDate + QLatin1Char(' ') + o.runTime, title};
}

QString companyHeading()
{
    const Context& c = ctx();
    // Only the value N puts the company's code and name into the heading; with any other value, an
    // empty one included, the fixed word Company stands there.
    return c.p7flag84 == QLatin1String("N") ? c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed() : QStringLiteral("Company");
}

// ---- input templates ----

void inputTemplate(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    const int l = o.layout;
    // Three shapes share this method: the blank form (1 and 21), the medical aid form (23 and 24),
    // and for the remaining layouts a list with one stored field per employee.
    const bool formB = l == 1 || l == 21, medaid = l == 23 || l == 24;
    // Indexing is allowed here because runStdLayout has already refused numbers outside 1 to 24.
    // The scope comes from the names table, so changing it there changes who is listed here.
    const QChar scope = stdLayoutNames()[size_t(l - 1)].scope;
    std::vector<Emp> staff = selectEmployees(o, scope);
    // Layout 1 with an allowance or a deduction: the employees who have the code this period, with
    // its value in the "Blank" column.
    QHash<QString, double> values;
    const bool withCode = l == 1 && o.inputKind != QLatin1Char('B');
    if (withCode) {
        QSqlQuery q;
        if (o.inputKind == QLatin1Char('A')) {
            q = dm().ibquorin.exec(QStringLiteral("select E2NUMBER, E2QTY, E2AMT, A1BIGRATE, A1TYPE from QVEARN left join QVALLOW on A1COMP = E2COMP "
                                                  "and A1ALLOW = E2ALLOW where E2COMP = ? and E2ALLOW = ? order by E2NUMBER, E2SEQ"),
                                   {c.c2comp, o.code});
            while (q.next()) {
                const QString type = withoutTrailingBlanks(q.value(4).toString());
                // An allowance is taken by quantity when it has a rate above 0 or is of type O, C
                // or L, otherwise by amount. A code without a QVALLOW row has neither rate nor
                // type and so goes by amount.
                const bool byQty = q.value(3).toDouble() > 0 || type == QLatin1String("O") || type == QLatin1String("C") || type == QLatin1String("L");
                // Several rows of the same code add up: with a rate above 0, rows of quantity 3
                // and 2 give the employee 5 in the one column.
                values[q.value(0).toString().left(5)] += byQty ? q.value(1).toDouble() : q.value(2).toDouble();
            }
        } else {
            q = dm().ibquorin.exec(QStringLiteral("select L1NUMBER, L1AMT from QVLESS where L1COMP = ? and L1DEDN = ? order by L1NUMBER, L1SEQ"),
                                   {c.c2comp, o.code});
            while (q.next()) values[q.value(0).toString().left(5)] += q.value(1).toDouble();
        }
        // Tests whether a row was found, not its value, so an employee whose rows add up to 0
        // stays in the file with that 0. The template then lists just the employees who already
        // have the code.
        staff.erase(std::remove_if(staff.begin(), staff.end(), [&](const Emp& e) { return !values.contains(e.number); }), staff.end());
    }
    if (formB) {
        if (l == 1 && c.p7flag121 == QLatin1String("Y"))
            s.lines.push_back({QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Blank"), QStringLiteral("Name"),
                               c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed()});
        // The last three titles are no column captions: they carry the absent-staff choice and the
        // company's code and name on the same line. The rows below fill only the first five of the
        // eight columns.
        s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Blank"), QStringLiteral("Name"), QStringLiteral("FirstName"),
                    o.includeAbsent ? QStringLiteral("Includes Absent Staff") : QStringLiteral("Excludes Absent Staff"),
                    QStringLiteral("Company Code ") + c.c2comp.trimmed(), c.c2name.trimmed()};
        if (l == 1 && c.p7flag121 == QLatin1String("Y")) {
            // The per-employee pass's heading line comes first in the one file written.
            s.heading = s.lines.front();
            s.lines.clear();
        }
        for (const Emp& e : staff)
            s.lines.push_back({e.ppt, e.number, withCode ? plainAmount(values.value(e.number)) : QStringLiteral(" "), e.name, e.first});
    } else if (medaid) {
        // The name appears twice, next to the number and again before the first name. The three
        // amounts start at 0.00 for everyone, since no stored contribution is read; the medical
        // aid number is the only figure taken from the master.
        s.titles = {QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Employee"), QStringLiteral("Dependents"), QStringLiteral("Company"),
                    QStringLiteral("Name"), QStringLiteral("FirstName"), QStringLiteral("Medical Aid Number")};
        for (const Emp& e : staff)
            s.lines.push_back({e.number, e.name, QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), e.name, e.first, e.medaidno});
    } else {
        // Must hold an entry for each layout that reaches this branch. The lookup below throws for
        // a missing key, and runStdLayout would then report the failure and write no file.
        static const std::map<int, const char*> captions{{12, "Absent"},         {13, "Old Numbers"},   {14, "Other Job"},
                                                         {16, "Pension Number"}, {18, "Curr ZWG PAYE"}, {19, "Curr US$ PAYE"}};
        s.titles = cellsAt({{1, QStringLiteral("Pay Point")}, {2, QStringLiteral("Number")}, {4, QLatin1String(captions.at(l))},
                            {5, QStringLiteral("Name")}, {6, QStringLiteral("FirstName")}});
        for (const Emp& e : staff) {
            // The last alternative serves layout 19 without testing for it, so a further
            // single-field layout needs its own test before it or it would show the US$ PAYE.
            const QString v = l == 12 ? e.absent : l == 13 ? e.oldno : l == 14 ? e.otherjob : l == 16 ? e.pensionno : l == 18 ? fmt(e.paye, k00) : fmt(e.nstpaye, k00);
            s.lines.push_back({e.ppt, e.number, v, QString(), e.name, e.first});
        }
    }
    out.employees = int(staff.size());
}

// ---- master-file details ----

const char* const kMasterCols[62][2] = {
    {"Pay Point", "M1PPT"},        {"Desc", "P1DESC"},           {"Number", "M1NUMBER"},       {"Surname", "M1NAME"},
    {"First name", "M1FIRST"},     {"Min Wage", "M1MINWAGE"},    {"Salary", "M1SALARY"},       {"Days", "M1DAYS"},
    {"Sex", "M1SEX"},              {"Medical Aid Number", "M1MEDAIDNO"}, {"Id Number", "M1IDNO"}, {"Job Title", "M1JOB"},
    {"Cost Centre", "M1COST"},     {"Grade", "M1GRADE"},         {"Initials", "M1INITS"},      {"NSSA Number", "M1NSSANO"},
    {"NEC Number", "M1NECNO"},     {"Pension Number", "M1PENSIONNO"}, {"Cell Phone", "P6CELL"}, {"Pay Method", "M1PMETHOD"},
    {"Bank", "M1BANK"},            {"Branch", "M1BRANCH"},       {"Acnt ", "M1ACNO"},          {"Phone ", "P6PHONE"},
    {"Passport No", "P6PASSPORT"}, {"Licence No", "P6LICENCE"},  {"Lic Date", "P6LDATE"},      {"Exp Date", "P6LEXPIRY"},
    {"Date of Birth", "D3BIRTH"},  {"Start Date", "D3START"},    {"End Date", "D3END"},        {"Serv Date", "D3SERVICEDATE"},
    {"Age", "D3AGE"},              {"Yrs Worked", "D3WORKED"},   {"EType", "P6ETYPE"},         {"Pension Date", "D3STARTPENSION"},
    {"MStatus", "P6MSTAT"},        {"Spouse's Name", "P6SPOUSE"}, {"Kids", "P6KIDS"},          {"Addr1", "P6ADDR1"},
    {"Addr2", "P6ADDR2"},          {"Addr3", "P6ADDR3"},         {"Addr4", "P6ADDR4"},         {"PCode", "P6POSTCODE"},
    {"Kin", "P6KIN"},              {"Comment", "P6COMMENT"},     {"Acnt Type", "M1ATYPE"},     {"Tax Ind", "M1TAXIND"},
    {"Tax Amt", "M2TAXAMT"},       {"Other Job", "M1OTHERJOB"},  {"Ded NSSA", "M1NSSAFL"},     {"Ded Pens", "M1PENFL"},
    {"Ded NEC", "M1PAYNEC"},       {"Ded Union", "M1UNIONFL"},   {"Blind", "M1BLIND"},         {"Disabled", "M1DISABLED"},
    {"Absent", "M1ABSENT"},        {"NEC", "M1NEC"},             {"Pay M/Aid", "M1PAYMEDAID"}, {"M/Aid", "M1MEDAID"},
    {"Scheme", "M1MSCHEME"},       {"Self", "M1SELF"}};

// Works in two reads: selectEmployees settles who is listed and in what order, and a second query
// fetches the 62 cells of the whole company, looked up by number. The ranges and the order go by
// the pay master's pay point, while the column shown is QVMASTER's, so the two can differ on a
// line.
void masterFile(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    const std::vector<Emp> staff = selectEmployees(o, QLatin1Char('C'));
    s.heading = cellsAt({{1, QStringLiteral("Toskane")}, {3, QStringLiteral("Version")}, {4, c.c2name.trimmed()}, {7, QStringLiteral("Pay Date")},
                         {8, c.c2paydate}, {9, QStringLiteral("Employee Masterfile Details")}, {11, QStringLiteral("Run on")}, {12, o.runDate},
                         {13, QStringLiteral("at")}, {15, o.runTime}});
    QStringList cols;
    // One table gives both the title and the selected column, which keeps them aligned. A new
    // column also needs the array size, the loop bound below and the width of 62 in runStdLayout
    // changed.
    for (const auto& col : kMasterCols) {
        s.titles << QLatin1String(col[0]);
        cols << QLatin1String(col[1]);
    }
    QHash<QString, QStringList> byNumber;
    // The added tables are joined loosely, so an employee without personal, date or money details
    // still gets his line, with empty cells for what is missing.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", "))
                                         + QStringLiteral(" from QVMASTER left join QVPPT on P1COMP = M1COMP and P1PPT = M1PPT "
                                                          "left join QVPERSONAL on P6COMP = M1COMP and P6NUMBER = M1NUMBER "
                                                          "left join QVDATES on D3COMP = M1COMP and D3NUMBER = M1NUMBER "
                                                          "left join QVMONEY on M2COMP = M1COMP and M2NUMBER = M1NUMBER where M1COMP = ?"),
                                     {c.c2comp});
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 62; ++i) {
            const QVariant v = q.value(i);
            // The positions are those of the column table above: 6 is the salary, which gets a
            // mask with thousands, 0 the pay point and 2 the number, both cut to their key length.
            // Inserting a column before one of them moves these tests onto the wrong field.
            if (i == 6) cells << fmt(v.toDouble(), QStringLiteral("##,###,##0.00"));
            else if (i == 0) cells << v.toString().left(3);
            else if (i == 2) cells << v.toString().left(5);
            else cells << cellOf(v);
        }
        byNumber.insert(q.value(2).toString().left(5), cells);
    }
    // The lookup finds a line for each employee, because selectEmployees returns only numbers that
    // have a QVMASTER row in the same company.
    for (const Emp& e : staff) s.lines.push_back(byNumber.value(e.number));
    out.employees = int(staff.size());
}

// ---- current earnings and deductions ----

void currentSlots(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    // Serves both layouts 3 and 4. Earnings have a salary column and four cells per slot, 4 + 10 x
    // 4 = 44 columns; deductions have three cells per slot, 3 + 10 x 3 = 33. runStdLayout passes
    // these same widths, so a change to the slots must be made there too.
    const Context& c = ctx();
    const bool earnings = o.layout == 3;
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('C'));
    const QHash<int, QString> desc = descriptions(earnings);
    struct Slot {
        int code;
        double qty, amt;
    };
    QHash<QString, std::vector<Slot>> rows;
    // Deductions have no quantity, so a constant 0 takes its place and the same loop can read
    // either result. The sort by sequence number matters: slots are filled in reading order, not
    // by the number itself, so rows with sequences 2 and 5 land in slots 1 and 2.
    QSqlQuery q = earnings ? dm().ibquorin.exec(QStringLiteral("select E2NUMBER, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ? order by E2NUMBER, E2SEQ"), {c.c2comp})
                           : dm().ibquorin.exec(QStringLiteral("select L1NUMBER, L1DEDN, 0, L1AMT from QVLESS where L1COMP = ? order by L1NUMBER, L1SEQ"), {c.c2comp});
    while (q.next()) rows[q.value(0).toString().left(5)].push_back({q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()});
    if (earnings) {
        s.heading = cellsAt({{1, QStringLiteral("Toskane")}, {2, o.version}, {3, c.c2name.trimmed()}, {5, QStringLiteral("Pay Date")}, {6, c.c2paydate},
                             {7, QStringLiteral("Run on")}, {8, o.runDate}, {9, QStringLiteral("at")}, {10, o.runTime},
                             {11, QStringLiteral("Current Earnings by Employee")}});
        s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Salary")};
        for (int n = 1; n <= 10; ++n)
            s.titles << QStringLiteral("Code") << QStringLiteral("Desc") << QStringLiteral("Amt%1").arg(n) << QStringLiteral("Qty%1").arg(n);
    } else {
        s.heading = cellsAt({{1, QStringLiteral("Toskane")}, {2, o.version}, {3, c.c2name.trimmed()}, {4, QStringLiteral("Pay Date")}, {6, c.c2paydate},
                             {7, QStringLiteral("Run on")}, {9, o.runDate}, {10, QStringLiteral("at")}, {12, o.runTime},
                             {13, QStringLiteral("Current Deductions")}});
        s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name")};
        for (int n = 1; n <= 10; ++n) s.titles << QStringLiteral("Code") << QStringLiteral("Desc") << QStringLiteral("Amt");
    }
    int found = 0;
    for (const Emp& e : staff) {
        const auto it = rows.constFind(e.number);
        // Employees without a row are left out of the file and of the count, so the count reported
        // can be smaller than the staff selected.
        if (it == rows.constEnd() || it->empty()) continue;
        ++found;
        QStringList line{e.ppt, e.number, e.name};
        if (earnings) line << plainAmount(e.salary);
        for (size_t n = 0; n < 10; ++n) {
            // Unused slots are written out, since the columns are fixed: they show code 0 and zero
            // amounts with an empty description. The index test also keeps the read inside the
            // employee's rows.
            const Slot sl = n < it->size() ? (*it)[n] : Slot{0, 0, 0};
            line << plainAmount(sl.code) << (n < it->size() ? desc.value(sl.code) : QString());
            // The first three earnings amounts use the mask without thousands, the later ones the
            // mask with them; quantities come after the amount, as in the titles.
            if (earnings)
                line << fmt(sl.amt, n < 3 ? k00 : kBig) << fmt(sl.qty, k00);
            else
                line << fmt(sl.amt, kBig);
        }
        // The file has room for ten rows per employee. Anything further is reported instead of
        // being dropped in silence: with twelve rows, the eleventh and twelfth each give a note
        // with number, code and amount.
        for (size_t n = 10; n < it->size(); ++n)
            out.notes << QStringLiteral("Employee %1: %2 code %3 amount %4 has no place among the ten slots and is not in the file")
                             .arg(e.number.trimmed(), earnings ? QStringLiteral("earnings") : QStringLiteral("deduction"))
                             .arg((*it)[n].code)
                             .arg(QString::number((*it)[n].amt, 'f', 2));
        s.lines.push_back(line);
    }
    out.employees = found;
}

// ---- bank accounts ----

void bankAccounts(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    // Layout 22 reads the US$ bank, branch and account columns, layout 5 the local ones. The rest
    // of the method is shared, apart from the pay method tested and a heading caption.
    const bool usd = o.layout == 22;
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('C'));
    QHash<QString, QStringList> acnt;
    const QString b = usd ? QStringLiteral("M1NSTBANK") : QStringLiteral("M1BANK"), br = usd ? QStringLiteral("M1NSTBRANCH") : QStringLiteral("M1BRANCH"),
                  ac = usd ? QStringLiteral("M1NSTACNT") : QStringLiteral("M1ACNT");
    // The numbered places are filled with column names chosen above, never with user input, and a
    // place used more than once gets the same name everywhere. The branch is matched on bank and
    // branch together, as the same branch code may exist under two banks. Both joins are loose, so
    // an unknown bank still leaves the employee's own codes.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1NUMBER, %1, B3NAME, %2, B1NAME, %3, B1SORTCODE, M1COST from QVMASTER "
                                                    "left join QVBNK on B3COMP = M1COMP and B3BANK = %1 "
                                                    "left join QVBRANCH on B1COMP = M1COMP and B1BANK = %1 and B1BRANCH = %2 where M1COMP = ?")
                                         .arg(b, br, ac),
                                     {c.c2comp});
    // Seven cells are kept per employee, in the order of the titles from Bank to Cost. The lines
    // below address them by position, so both must change together.
    while (q.next())
        acnt.insert(q.value(0).toString().left(5), {cellOf(q.value(1)), cellOf(q.value(2)), fmt(q.value(3).toDouble(), kBig), cellOf(q.value(4)),
                                                    cellOf(q.value(5)), cellOf(q.value(6)), cellOf(q.value(7))});
    // The key loses its trailing blanks just as the employee's cost code did in selectEmployees;
    // without that, a padded code would not find its description.
    const QHash<QString, QString> costs = [&] {
        QHash<QString, QString> h;
        QSqlQuery cq = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ?"), {c.c2comp});
        while (cq.next()) h.insert(withoutTrailingBlanks(cq.value(0).toString()), guardedText(withoutTrailingBlanks(cq.value(1).toString())));
        return h;
    }();
    s.heading = {QStringLiteral("Toskane"), o.version, c.c2name.trimmed(), usd ? QStringLiteral("Pay Date ") + c.c2paydate : QStringLiteral("Pay Date"),
                 c.c2paydate, QStringLiteral("Run on"), o.runDate, QStringLiteral("at"), o.runTime};
    s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Bank"),
                QStringLiteral("Name"), QStringLiteral("Branch"), QStringLiteral("Name"), QStringLiteral("Acnt"), QStringLiteral("Bank Sort Code"),
                QStringLiteral("Cost"), QStringLiteral("Desc")};
    int n = 0;
    for (const Emp& e : staff) {
        // The US$ method is the employee's own (QVMASTER), the local one the pay run's.
        if ((usd ? e.nstpmethod : e.pmethod) != QLatin1String("B")) continue;
        // The fallback of seven empty cells keeps the positions a[0] to a[6] valid even if no
        // account line was found.
        const QStringList a = acnt.value(e.number, QStringList(7, QString()));
        s.lines.push_back({e.ppt, e.pdesc, e.number, e.name, a[0], a[1], a[2], a[3], a[4], a[5], a[6], costs.value(e.cost)});
        ++n;
    }
    out.employees = n;
}

// ---- month by month ----

bool monthByMonth(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    const int year = o.year > 0 ? o.year : c.c2taxyear;
    // The coalesce turns a year without transactions into 0, which passes the limit below and
    // leads to a file with only the totals line under its titles.
    const int maxPeriod = dm().ibquorin.scalar(QStringLiteral("select coalesce(max(T1PERIOD), 0) from QVTRAN where T1COMP = ? and T1YEAR = ?"),
                                               {c.c2comp, year}).toInt();
    // The layout has exactly 20 period columns. A year with more, stored or configured, is refused
    // with a message before anything is built, because a file lacking the later periods would show
    // year totals that are too low.
    if (maxPeriod > 20 || c.periodcount > 20) {
        dialogs().message(QStringLiteral("Tax year %1 has more than 20 pay periods: the month by month layouts show 20 periods, so no file was written").arg(year));
        return false;
    }
    const QString field = o.layout == 6 ? QStringLiteral("T1PAYE") : o.layout == 7 ? QStringLiteral("T1NSSAE") : QStringLiteral("T1GROSS");
    const QString title = o.layout == 6 ? QStringLiteral("Month by Month PAYE") : o.layout == 7 ? QStringLiteral("Month by Month NSSA") : QStringLiteral("Month by Month Gross");
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('Y'));
    // The index is the period number itself, so place 0 stays unused and 21 places are needed for
    // 20 periods. A new employee's entry starts with zeros, which the adding below relies on.
    QHash<QString, std::array<double, 21>> byEmp;
    QSet<int> unconverted;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select T1NUMBER, T1PERIOD, %1 from QVTRAN where T1COMP = ? and T1YEAR = ? and T1PERIOD between ? and ?")
                                         .arg(field),
                                     {c.c2comp, year, o.fromPeriod, o.toPeriod});
    while (q.next()) {
        const int p = q.value(1).toInt();
        // The period range comes from the options and may reach past the columns, so this keeps
        // the index inside the array.
        if (p < 1 || p > 20) continue;
        double v = q.value(2).toDouble();
        // Zero amounts skip the conversion, so a period is reported as lacking a rate only when
        // some amount in it needed one.
        if (o.convertUsd && v != 0) {
            // A period beyond the rate list counts as having rate 0. Without a rate above 0 the
            // amount stays as stored, and the period is remembered once for the notes, however
            // many employees it touches.
            const double rate = size_t(p) < c.periodrate.size() ? c.periodrate[size_t(p)] : 0;
            if (rate > 0) v = double(b05frate(v, rate));
            else unconverted.insert(p);
        }
        byEmp[q.value(0).toString().left(5)][size_t(p)] += v;
    }
    QString note;
    // The remark only describes the amounts; the conversion above depends on convertUsd alone. It
    // is shown for companies with this flag set, and then only if the year actually paid in two
    // currencies.
    if (c.p7flag45 == QLatin1String("Y") && yearPaysTwoCurrencies(year, c.yearupdates))
        note = o.convertUsd ? QStringLiteral("All Amts Converted to US$") : QStringLiteral("All Amts Printed as Stored");
    s.heading = cellsAt({{1, o.program}, {2, o.version}, {3, companyHeading()}, {4, o.periodCaption}, {6, QStringLiteral("Run on")},
                         {7, o.runDate + QLatin1Char(' ') + o.runTime}, {8, title}, {9, note}});
    // The year-total column is named after the figure the layout shows.
    s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name"),
                o.layout == 6 ? QStringLiteral("YTD PAYE") : o.layout == 7 ? QStringLiteral("YTD NSSA") : QStringLiteral("YTD Gross")};
    // A period without a pay day in the context gets an empty caption but keeps its column, so the
    // figures stay in their period's place.
    for (int p = 1; p <= 20; ++p) s.titles << (size_t(p) < c.periodpayday.size() ? c.periodpayday[size_t(p)] : QString());
    std::array<long double, 21> sums{};
    long double total = 0;
    int found = 0;
    for (const Emp& e : staff) {
        const auto it = byEmp.constFind(e.number);
        if (it == byEmp.constEnd()) continue;
        // Tests each period and not the sum: someone with 10 in period 1 and -10 in period 2 is
        // still listed, with a year total of 0.00. Only a row of nothing but zeros is left out.
        if (std::all_of(it->begin(), it->end(), [](double v) { return v == 0; })) continue;
        ++found;
        long double t = 0;
        for (double v : *it) t += v;
        // The year total comes from the unrounded sum, while each month below goes through
        // b10cents on its own. After a conversion the months on a line therefore need not add up
        // exactly to the total beside them.
        const double empTotal = double(b10cents(t));
        total += empTotal;
        QStringList line{e.ppt, e.number, e.name, fmt(empTotal, k00)};
        for (int p = 1; p <= 20; ++p) {
            const double v = double(b10cents((*it)[size_t(p)]));
            // The column sums collect the same figures that are printed, not the raw ones, so the
            // totals line agrees with the columns above it.
            sums[size_t(p)] += v;
            line << fmt(v, p <= 3 || p > 10 ? k00 : kBig);
        }
        s.lines.push_back(line);
    }
    QStringList totals{QStringLiteral("Totals"), QString(), QString(), fmt(double(b10cents(total)), k00)};
    for (int p = 1; p <= 20; ++p) totals << (p == 1 ? plainAmount(double(b10cents(sums[1]))) : fmt(double(b10cents(sums[size_t(p)])), k00));
    s.lines.push_back(totals);
    // A set has no order, so the periods are sorted to give the notes in calendar order.
    QList<int> periods = unconverted.values();
    std::sort(periods.begin(), periods.end());
    for (int p : periods) out.notes << QStringLiteral("Period %1 has no exchange rate: its amounts are printed as stored").arg(p);
    out.employees = found;
    return true;
}

// ---- duplicate pay points ----

void duplicatePayPoints(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('Y'));
    s.heading = standardHeading(o, QStringLiteral("Duplicate Pay Points"));
    s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("First"),
                QStringLiteral("Master"), QStringLiteral("Diff")};
    const QString b = QStringLiteral(" ");
    for (const Emp& e : staff) {
        // An employee whose two pay points agree still takes a line, made of single blanks. The
        // file thus has one line per selected employee: of 300 staff with 2 differences, 298 lines
        // are blank, and the count at the end says 300.
        if (e.ppt != e.mppt)
            s.lines.push_back({e.ppt, e.pdesc, e.number, e.name, e.first, e.mppt, QStringLiteral("Yes")});
        else
            s.lines.push_back({b, b, b, b, b, b, b});
    }
    s.lines.push_back({QStringLiteral("Company Totals"), fmt(double(staff.size()), QStringLiteral("##,##0")), QStringLiteral("Employees Printed")});
    out.employees = int(staff.size());
}

// ---- leave allowance ----

void leaveAllowance(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    const int year = o.year > 0 ? o.year : c.c2taxyear;
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('Y'));
    QHash<QString, std::vector<double>> rows;
    // The sort by period gives an employee's lines their time order. Rows are kept singly and not
    // summed, so three periods in the range make three lines for him, zero amounts included.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select T1NUMBER, T1LVEALLOW from QVTRAN where T1COMP = ? and T1YEAR = ? and T1PERIOD >= ? "
                                                    "and T1PERIOD <= ? order by T1NUMBER, T1PERIOD"),
                                     {c.c2comp, year, o.fromPeriod, o.toPeriod});
    while (q.next()) rows[q.value(0).toString().left(5)].push_back(q.value(1).toDouble());
    s.heading = cellsAt({{1, o.program}, {2, o.version}, {3, companyHeading()}, {4, o.periodCaption}, {5, QStringLiteral("Run on")},
                         {6, o.runDate + QLatin1Char(' ') + o.runTime}, {7, QStringLiteral("Leave Allowance")}});
    s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Lve Allow"), QStringLiteral("Name"), QStringLiteral("First Name")};
    int n = 0;
    for (const Emp& e : staff) {
        const auto it = rows.constFind(e.number);
        if (it == rows.constEnd()) continue;
        // Counts employees, not lines, so the reported number can be smaller than the number of
        // rows in the file.
        ++n;
        for (double v : *it) s.lines.push_back({e.ppt, e.number, fmt(v, k00), e.name, e.first});
    }
    out.employees = n;
}

// ---- loans ----

void loans(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('Y'));
    // Whole records are kept because the query comes back in number order while the file goes by
    // pay point; the loans have to wait until their employee's turn.
    QHash<QString, std::vector<QSqlRecord>> byEmp;
    // There is no condition on the year, so an employee's loans of any tax year are listed. The
    // column order is the index order used for the cells below.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select L6NUMBER, L6LOANNO, L6DATE, L6ACNT, L6REFER, L6AMT, L6REPAY, L6BAL, L6PERIOD, L6COMMENT, "
                                                    "L6TAXYEAR, L6TYPE from QVLOAN where L6COMP = ? order by L6NUMBER, L6LOANNO"),
                                     {c.c2comp});
    while (q.next()) byEmp[q.value(0).toString().left(5)].push_back(q.record());
    s.heading = cellsAt({{2, QStringLiteral("Toskane")}, {3, QStringLiteral("Version")}, {4, c.c2name.trimmed()}, {5, QStringLiteral("Pay Date")},
                         {6, c.c2paydate}, {7, QStringLiteral("Run on")}, {8, o.runDate + QLatin1Char(' ') + o.runTime}, {9, QStringLiteral("Loans")}});
    s.titles = cellsAt({{1, QStringLiteral("Pay Point")}, {3, QStringLiteral("Desc")}, {4, QStringLiteral("Man No")}, {5, QStringLiteral("Name")},
                        {6, QStringLiteral("Loan Number")}, {7, QStringLiteral("Loan Date")}, {8, QStringLiteral("Loan Code")}, {9, QStringLiteral("Refer")},
                        {10, QStringLiteral("Loan Amt")}, {11, QStringLiteral("Dedn")}, {12, QStringLiteral("Balance")}, {13, QStringLiteral("Period")},
                        {14, QStringLiteral("Comment")}, {15, QStringLiteral("Tax Year")}, {16, QStringLiteral("Type")}});
    // Two sets of sums run side by side: the first three are reset with each pay point, the ones
    // prefixed with c go on to the company totals.
    long double amt = 0, repay = 0, bal = 0, camt = 0, crepay = 0, cbal = 0;
    int loansInPpt = 0, allLoans = 0, employees = 0;
    QString ppt;
    bool open = false;
    // Ends the running pay point: prints its totals if wanted, then clears the sums and the open
    // flag. It does nothing while none is open, so it can be called before the first employee and
    // at the end of an empty run. The clearing must not depend on the totals option, or the counts
    // would run on into the next pay point.
    auto closePpt = [&] {
        if (!open) return;
        if (o.totals)
            s.lines.push_back(cellsAt({{1, plainAmount(loansInPpt)}, {3, QStringLiteral("Loans Printed")}, {4, QStringLiteral("Pay Point Totals")},
                                       {10, fmt(double(b10cents(amt)), k00)}, {11, fmt(double(b10cents(repay)), k00)}, {12, fmt(double(b10cents(bal)), k00)}}));
        amt = repay = bal = 0;
        loansInPpt = 0;
        open = false;
    };
    for (const Emp& e : staff) {
        const auto it = byEmp.constFind(e.number);
        // Comes before the pay-point change on purpose: a pay point in which nobody has a loan
        // gets neither a header nor a totals line.
        if (it == byEmp.constEnd() || it->empty()) continue;
        // The open flag is tested as well as the pay point, so the first employee starts a block
        // even if his pay point is empty like the initial value.
        if (!open || e.ppt != ppt) {
            closePpt();
            ppt = e.ppt;
            open = true;
            if (o.pptHeader) s.lines.push_back(cellsAt({{1, e.ppt}, {3, e.pdesc}}));
        }
        ++employees;
        for (const QSqlRecord& r : *it) {
            const double a = r.value(5).toDouble(), rp = r.value(6).toDouble(), b = r.value(7).toDouble();
            amt += a;
            repay += rp;
            bal += b;
            camt += a;
            crepay += rp;
            cbal += b;
            ++loansInPpt;
            ++allLoans;
            s.lines.push_back({e.ppt, QString(), e.pdesc, e.number, e.name, cellOf(r.value(1)), cellOf(r.value(2)), cellOf(r.value(3)),
                               cellOf(r.value(4)), fmt(a, k00), fmt(rp, k00), fmt(b, k00), fmt(r.value(8).toDouble(), k00), cellOf(r.value(9)),
                               fmt(r.value(10).toDouble(), k00), cellOf(r.value(11))});
        }
    }
    // The last pay point has no successor to end it, so it is closed here, before the company
    // totals are added.
    closePpt();
    if (o.totals) {
        s.lines.push_back(cellsAt({{1, plainAmount(employees)}, {3, QStringLiteral("Employees Printed")}, {4, QStringLiteral("Company Totals")},
                                   {10, fmt(double(b10cents(camt)), k00)}, {11, fmt(double(b10cents(crepay)), k00)}, {12, fmt(double(b10cents(cbal)), k00)}}));
        s.lines.push_back(cellsAt({{1, plainAmount(allLoans)}, {3, QStringLiteral("Loans Printed")}}));
    }
    out.employees = employees;
}

// ---- loan transactions and journals ----

void loanTransactions(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out)
{
    const Context& c = ctx();
    const bool journals = o.layout == 15;
    const int year = o.year > 0 ? o.year : c.c2taxyear;
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('Y'));
    // The members stand in the order in which the reading loop fills them, so a new one must be
    // placed in both. The date is held twice, as the text for the cell and parsed for sorting.
    struct Tran {
        QString loanno, date, type, refer, tdesc, comment;
        double amt;
        int period, actyear;
        QDate when;
    };
    QHash<QString, std::vector<Tran>> byEmp;
    // The firm join leaves out transactions whose loan no longer exists. A tax year of 0 passes
    // for whichever year is asked, and zero amounts are dropped.
    QString sql = QStringLiteral("select L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5REFER, L5TDESC, L5COMMENT, L5AMT, L5PERIOD, L5ACTYEAR from QVLNTRAN "
                                 "join QVLOAN on L6COMP = L5COMP and L6NUMBER = L5NUMBER and L6LOANNO = L5LOANNO "
                                 "where L5COMP = ? and (L5TAXYEAR = ? or L5TAXYEAR = 0) and L5AMT <> 0 and L5PERIOD >= ? and L5PERIOD <= ?");
    // Journals are the transactions of another type than R; the deductions layout applies no type
    // test and so lists both kinds. A null type fails this comparison and is missing from the
    // journals. The added text has no question mark, so the same binds serve both forms.
    if (journals) sql += QStringLiteral(" and L5TYPE <> 'R'");
    QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp, year, o.fromPeriod, o.toPeriod});
    while (q.next()) {
        Tran t{cellOf(q.value(1)), cellOf(q.value(2)), cellOf(q.value(3)), cellOf(q.value(4)), cellOf(q.value(5)), cellOf(q.value(6)),
               q.value(7).toDouble(), q.value(8).toInt(), q.value(9).toInt(), QDate::fromString(q.value(2).toString().trimmed(), QStringLiteral("dd/MM/yyyy"))};
        byEmp[q.value(0).toString().left(5)].push_back(t);
    }
    s.heading = {QStringLiteral("Toskane "), o.version, c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate, QStringLiteral("Run on"),
                 o.runDate + QLatin1Char(' ') + o.runTime, journals ? QStringLiteral("Loan Journals") : QStringLiteral("Loan Deductions")};
    s.titles = {QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Man No"), QStringLiteral("Name"), QStringLiteral("Loan Number"),
                QStringLiteral("Loan Date"), QStringLiteral("Loan Amt"), QStringLiteral("Type"), QStringLiteral("Refer"), QStringLiteral("Period"),
                QStringLiteral("Tax Year"), QStringLiteral("Tran Type"), QStringLiteral("Comment"), QStringLiteral("Loan Number")};
    long double sum = 0;
    int employees = 0;
    QSet<QString> loansSeen;
    for (const Emp& e : staff) {
        auto it = byEmp.find(e.number);
        if (it == byEmp.end() || it->empty()) continue;
        // Sorts by loan, then date, then type, and leaves ties in reading order. The parsed date
        // is needed: as texts, 05/03/2024 would come before 20/01/2024. A date that cannot be
        // parsed is invalid, which sorts before valid ones.
        std::stable_sort(it->begin(), it->end(), [](const Tran& a, const Tran& b) {
            if (a.loanno != b.loanno) return a.loanno < b.loanno;
            if (a.when != b.when) return a.when < b.when;
            return a.type < b.type;
        });
        ++employees;
        for (const Tran& t : *it) {
            sum += t.amt;
            // The employee number is part of the key, so a loan number that two employees share
            // counts as two loans, while many transactions of one loan count once.
            loansSeen.insert(e.number + t.loanno);
            s.lines.push_back({e.ppt, e.pdesc, e.number, e.name, t.loanno, t.date, fmt(t.amt, k00), t.type, t.refer,
                               fmt(t.period, QStringLiteral("##0")), fmt(t.actyear, QStringLiteral("##0")), t.tdesc, t.comment, t.loanno});
        }
    }
    if (o.totals) {
        s.lines.push_back(cellsAt({{1, plainAmount(employees)}, {2, QStringLiteral("Employees Printed")}, {3, QStringLiteral("Company Totals")},
                                   {7, fmt(double(b10cents(sum)), k00)}}));
        s.lines.push_back(cellsAt({{1, plainAmount(double(loansSeen.size()))}, {2, QStringLiteral("Loans Printed")}}));
    }
    out.employees = employees;
}

// ---- gratuity ----

// The routines' writes, if any, are not kept.
double gratuityOf(const QString& number)
{
    // Runs the payroll's own gratuity calculation for one employee. The routines take the number
    // from the shared context and leave the result in the shared pay record, so the calls must
    // stay in this order and the caller must restore the number afterwards.
    Context& c = ctx();
    Database& db = dm().ibquorin;
    double out = 0;
    // A rollback to a savepoint undoes only what came after it, so the surrounding transaction is
    // untouched. The name is set anew for each employee.
    db.exec(QStringLiteral("savepoint stdgratuity"));
    try {
        c.m1number = number;
        e51locatemaster();
        d80minwage();
        d69calcgratuity();
        // Copied out before the rollback and before the next employee's calculation replaces it.
        out = double(b10cents(payemp().gratuity));
    } catch (...) {
        // The writes are undone on failure too, and the exception goes on so that runStdLayout can
        // report it.
        db.exec(QStringLiteral("rollback to savepoint stdgratuity"));
        throw;
    }
    db.exec(QStringLiteral("rollback to savepoint stdgratuity"));
    return out;
}

void gratuities(const StdLayoutOptions& o, Sheet& s, StdLayoutRun& out, Progress* progress)
{
    Context& c = ctx();
    // gratuityOf sets the context's employee for each person it calculates, so the number is held
    // here and restored on both ways out: after the loop and in the handler.
    const QString heldNumber = c.m1number;
    std::vector<Emp> staff = selectEmployees(o, QLatin1Char('C'));
    QHash<QString, std::pair<QString, QString>> dates;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select D3NUMBER, D3START, D3WORKED from QVDATES where D3COMP = ?"), {c.c2comp});
    while (q.next()) dates.insert(q.value(0).toString().left(5), {cellOf(q.value(1)), cellOf(q.value(2))});
    // The salary shown is the one in QVMASTER, read separately; the salary that selectEmployees
    // brings along is the pay master's.
    QHash<QString, double> salary;
    QSqlQuery sq = dm().ibquorin.exec(QStringLiteral("select M1NUMBER, M1SALARY from QVMASTER where M1COMP = ?"), {c.c2comp});
    while (sq.next()) salary.insert(sq.value(0).toString().left(5), sq.value(1).toDouble());
    s.heading = standardHeading(o, QStringLiteral("Gratuity Report"));
    s.titles = cellsAt({{1, QStringLiteral("Pay Point")}, {2, QStringLiteral("Number")}, {3, QStringLiteral("Name")}, {5, QStringLiteral("StartDate")},
                        {6, QStringLiteral("Yrs Worked")}, {7, QStringLiteral("Salary")}, {8, QStringLiteral("Gratuity")}});
    const QString totalMask = QStringLiteral("###,###,##0.00");
    long double pSal = 0, pGrat = 0, cSal = 0, cGrat = 0;
    int pCount = 0, cCount = 0;
    QString ppt;
    bool open = false;
    // Ends a pay point as in the loans layout, but the totals line does not depend on an option
    // here.
    auto closePpt = [&] {
        if (!open) return;
        s.lines.push_back(cellsAt({{1, QStringLiteral("Pay Point Totals")}, {2, fmt(pCount, QStringLiteral("##,##0"))}, {3, QStringLiteral("Employees Printed")},
                                   {7, fmt(double(b10cents(pSal)), totalMask)}, {8, fmt(double(b10cents(pGrat)), totalMask)}}));
        pSal = pGrat = 0;
        pCount = 0;
        open = false;
    };
    try {
        for (const Emp& e : staff) {
            if (progress) progress->breathe(e.number + QLatin1Char(' ') + e.name);
            const double g = gratuityOf(e.number);
            // Written as a negation so that a result that is not a number is skipped along with
            // zero and negative ones. Standing before the pay-point change, it also prevents
            // blocks for pay points without any gratuity.
            if (!(g > 0)) continue;
            if (!open || e.ppt != ppt) {
                closePpt();
                ppt = e.ppt;
                open = true;
                s.lines.push_back({e.ppt, e.pdesc});
            }
            const double sal = salary.value(e.number);
            const auto d = dates.value(e.number);
            s.lines.push_back({e.ppt, e.pdesc, e.number, e.name, d.first, d.second, fmt(sal, k00), fmt(g, k00)});
            pSal += sal;
            pGrat += g;
            cSal += sal;
            cGrat += g;
            ++pCount;
            ++cCount;
        }
    } catch (...) {
        // The context must be right again before the exception leaves, since the caller handles it
        // and the program runs on.
        c.m1number = heldNumber;
        throw;
    }
    c.m1number = heldNumber;
    closePpt();
    s.lines.push_back(cellsAt({{1, QStringLiteral("Company Totals")}, {2, fmt(cCount, QStringLiteral("##,##0"))}, {3, QStringLiteral("Employees Printed")},
                               {7, fmt(double(b10cents(cSal)), totalMask)}, {8, fmt(double(b10cents(cGrat)), totalMask)}}));
    out.employees = cCount;
}

} // namespace

// The position is the layout number less one: the first entry is layout 1, the last layout 24. An
// entry inserted in between would shift the later ones against the switch in runStdLayout. An
// entry holds the caption, the scope, the file title and whether the file name states the periods.
// Only inputTemplate reads the scope from here; the other layouts pass their own, so both must
// agree.
const std::vector<StdLayoutName>& stdLayoutNames()
{
    static const std::vector<StdLayoutName> names{
        {QStringLiteral("Std Excel Input File"), QLatin1Char('C'), QStringLiteral("Input"), false},
        {QStringLiteral("Masterfile Details"), QLatin1Char('C'), QStringLiteral("Master"), false},
        {QStringLiteral("Current Earnings"), QLatin1Char('C'), QStringLiteral("Earn"), false},
        {QStringLiteral("Current Deductions"), QLatin1Char('C'), QStringLiteral("Less"), false},
        {QStringLiteral("Bank Account Details"), QLatin1Char('C'), QStringLiteral("Acnts"), false},
        {QStringLiteral("Month by Month PAYE"), QLatin1Char('Y'), QStringLiteral("Month by Month PAYE"), false},
        {QStringLiteral("Month by Month NSSA"), QLatin1Char('Y'), QStringLiteral("Month by Month NSSA"), false},
        {QStringLiteral("Month by Month Gross"), QLatin1Char('Y'), QStringLiteral("Month by Month Gross"), false},
        {QStringLiteral("Gratuity Details"), QLatin1Char('C'), QStringLiteral("Gratuity"), false},
        {QStringLiteral("Loans"), QLatin1Char('Y'), QStringLiteral("Loans"), false},
        {QStringLiteral("Loan Transactions"), QLatin1Char('Y'), QStringLiteral("Lntran"), true},
        {QStringLiteral("Absent Flag"), QLatin1Char('C'), QStringLiteral("Absent"), false},
        {QStringLiteral("Old / New Numbers"), QLatin1Char('Y'), QStringLiteral("Old New Nos"), false},
        {QStringLiteral("Other Job"), QLatin1Char('Y'), QStringLiteral("Other Job"), false},
        {QStringLiteral("Loan Journals"), QLatin1Char('Y'), QStringLiteral("Loan Jnl"), true},
        {QStringLiteral("Pension Number"), QLatin1Char('Y'), QStringLiteral("Pen No"), false},
        {QStringLiteral("Check for Duplicate Pay Points"), QLatin1Char('Y'), QStringLiteral("Duplicate Ppts"), false},
        {QStringLiteral("Curr RTGS PAYE"), QLatin1Char('C'), QStringLiteral("RTGS Curr PAYE"), false},
        {QStringLiteral("Curr Nostro PAYE"), QLatin1Char('C'), QStringLiteral("US$ Curr PAYE"), false},
        {QStringLiteral("Leave Allowance"), QLatin1Char('Y'), QStringLiteral("LveAllow"), true},
        {QStringLiteral("Blank Period"), QLatin1Char('Y'), QStringLiteral("Input"), true},
        {QStringLiteral("US$ Bank Accounts"), QLatin1Char('C'), QStringLiteral("US$ Acnts "), false},
        {QStringLiteral("Blank US$ Medical Aid"), QLatin1Char('C'), QStringLiteral("US$ Medaid "), false},
        {QStringLiteral("Blank Medical Aid"), QLatin1Char('C'), QStringLiteral("Blank Medaid "), false}};
    return names;
}

const std::vector<StdLayoutName>& stdLayoutFewNames()
{
    // The positions 0, 17 and 18 are layouts 1, 18 and 19, and stdLayoutOfShortEntry relies on
    // this selection and order.
    static const std::vector<StdLayoutName> names{stdLayoutNames()[0], stdLayoutNames()[17], stdLayoutNames()[18]};
    return names;
}

// Turns a position in the short list into a layout number: 1 gives 1, 2 gives 18 and 3 gives 19.
// Anything below 2 gives layout 1.
int stdLayoutOfShortEntry(int entry) { return entry > 1 ? entry + 16 : 1; }

QString stdLayoutFileName(const StdLayoutOptions& o, const QString& payDate, bool narrowRange, const QString& ext)
{
    const Context& c = ctx();
    // A number outside 1 to 24 is moved to the nearest layout for the name only; runStdLayout
    // refuses such a number.
    const StdLayoutName& n = stdLayoutNames()[size_t(std::clamp(o.layout, 1, 24) - 1)];
    QString title = n.title;
    // Layout 1 describes its content in place of the fixed title: with kind A, code 5 and absent
    // staff left out it reads "Current Allowance 5 no Absent".
    if (o.layout == 1) {
        const QChar k = o.inputKind;
        title = QStringLiteral("Current ")
                + (k == QLatin1Char('A') ? QStringLiteral("Allowance ") + QString::number(o.code)
                   : k == QLatin1Char('D') ? QStringLiteral("Deduction ") + QString::number(o.code)
                                           : QStringLiteral("Blank"))
                + (o.includeAbsent ? QStringLiteral(" with Absent") : QStringLiteral(" no Absent"));
    }
    QString name = c.c2comp.trimmed() + QLatin1Char(' ') + title;
    // For company 01, layout 11, periods 1 to 3 and pay date 31/03/2024 the name becomes "01
    // Lntran Per 1 to 3 310324" before the extension.
    if (n.periods) name += QStringLiteral(" Per %1 to %2").arg(o.fromPeriod).arg(o.toPeriod);
    const QDate d = QDate::fromString(payDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A pay date that cannot be read adds just the blank, so the name is still usable but carries
    // no date.
    name += QLatin1Char(' ') + (d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString());
    // A range of one pay point is named once, as in "Ppt 5", a wider one by both ends, as in "Ppt
    // 5-9".
    if (narrowRange)
        name += QStringLiteral(" Ppt ") + (o.fromPpt.trimmed() == o.toPpt.trimmed() ? o.fromPpt.trimmed() : o.fromPpt.trimmed() + QLatin1Char('-') + o.toPpt.trimmed());
    return name + QLatin1Char('.') + ext;
}

bool runStdLayout(const StdLayoutOptions& o, StdLayoutRun& out, Progress* progress)
{
    // Cleared first, so that notes and counts of an earlier run cannot show up in this one, even
    // when it fails.
    out = {};
    Sheet s;
    int width = 0;
    const int l = o.layout;
    // Checked before the names table is indexed on the next line and inside the layouts.
    if (l < 1 || l > 24) return false;
    if (progress) progress->start(0, stdLayoutNames()[size_t(l - 1)].name);
    // Collects the whole sheet in memory first and writes only after the switch, so an exception
    // from a query or a calculation leaves no half-made file behind.
    try {
        switch (l) {
        case 1: case 21: width = 8; inputTemplate(o, s, out); break;
        case 23: case 24: width = 8; inputTemplate(o, s, out); break;
        case 12: case 13: case 14: case 16: case 18: case 19: width = 6; inputTemplate(o, s, out); break;
        case 2: width = 62; masterFile(o, s, out); break;
        case 3: width = 44; currentSlots(o, s, out); break;
        case 4: width = 33; currentSlots(o, s, out); break;
        case 5: case 22: width = 12; bankAccounts(o, s, out); break;
        case 6: case 7: case 8:
            width = 24;
            // The reason has already been shown by monthByMonth, so there is only the progress
            // display to end here.
            if (!monthByMonth(o, s, out)) {
                if (progress) progress->finish();
                return false;
            }
            break;
        case 9: width = 8; gratuities(o, s, out, progress); break;
        case 10: width = 16; loans(o, s, out); break;
        case 11: case 15: width = 14; loanTransactions(o, s, out); break;
        case 17: width = 8; duplicatePayPoints(o, s, out); break;
        case 20: width = 7; leaveAllowance(o, s, out); break;
        default: return false;
        }
    } catch (const std::exception& e) {
        if (progress) progress->finish();
        dialogs().error(QStringLiteral("The layout could not be prepared; no file was written: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The count set by the layout: employees who found a place in it, which for several layouts is
    // fewer than those selected.
    if (progress) progress->setCount(out.employees);
    QString error;
    const bool ok = writeLines(s, width, o.path, error);
    if (progress) progress->finish();
    if (!ok) {
        dialogs().error(QStringLiteral("Cannot Create Excel  File ") + o.path + QStringLiteral(" Please Press Enter to continue without it"));
        return false;
    }
    return true;
}

// Replays the year's periods in order, up to the given number of updates, to find the currency
// mode the year ended in. The order is essential, since the mode after one period takes part in
// deciding the next. Only the rows of pay point 999 are read.
bool yearPaysTwoCurrencies(int year, int updates)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    QString mode;
    if (updates > 0) {
        QSqlQuery q = db.exec(QStringLiteral("select t.c7period, t.c7usenostra, d.c3crossrate from qvcotots t left join qvcodates d on "
                                             "d.c3comp = t.c7comp and d.c3year = t.c7taxyear and d.c3period = t.c7period "
                                             "where t.c7comp = ? and t.c7taxyear = ? and t.c7period <= ? and t.c7ppt = '999' "
                                             "order by t.c7period"),
                              {c.c2comp, year, updates});
        while (q.next()) {
            QString letter = q.value(1).toString().trimmed();
            // A period without a stored letter gets one decided from its cross rate and the mode
            // so far. A missing rate, or a missing QVCODATES row, counts as 1.0.
            if (letter.isEmpty())
                letter = decideUsageLetter(q.value(2).isNull() ? 1.0 : q.value(2).toDouble(), year, c.p7flag122, mode);
            mode = nextPeriodMode(mode, letter);
        }
    }
    // With no updates or no rows found, the company's own setting decides.
    if (mode.isEmpty()) mode = c.p7flag122.trimmed();
    // The answer is no for an empty mode and for N and A, and yes for whatever else the mode may
    // be.
    return !mode.isEmpty() && mode != QLatin1String("N") && mode != QLatin1String("A");
}

} // namespace qv
