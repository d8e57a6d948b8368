/*
 * Keeps a table of fixed report definitions and turns the entry asked for into the definition in
 * hand, which is then written to the company's QVREPORT row or, for an enquiry operator, only held
 * in memory. The path is to look up the number, blank all columns, copy the table's columns, add
 * codes from the control totals where the entry wants them, and post or hold. These steps share
 * the context's exportno and userreportdef(), so their order matters: the post writes whatever is
 * in hand at that moment.
 */
#include "reports/user/predefreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// A column's code taken from specificcode at the time of the request.
constexpr int kSpecific = -1;

// The code is read together with the field type: {9, 8} and {4, 8} are different columns. A code
// of kSpecific is replaced when the definition is built and is not meant to reach the stored row.
struct PredefColumn {
    int fieldtype;
    int code;
};

// The two numbers are the same except for 401, which is kept under 400; lookups use asked, while
// the row and exportno use stored.
struct Predefined {
    int asked;           // the number asked for
    int stored;          // the number its row is kept under
    const char* name;    // R2NAME
    const char* reptype; // R2MY
    bool single;         // one column for re-import
    char controls;       // 'A' or 'D': columns from the period's control totals; 0 none
    std::vector<PredefColumn> columns;   // columns 1 to n; the rest blank
};

const std::vector<Predefined>& predefined()
{
    // The table is built once, on first use, and is constant afterwards, so the pointers given out
    // by predefFind stay valid.
    static const std::vector<Predefined> table = [] {
        std::vector<Predefined> t = {
            {101, 101, "Current Payroll Summary", "M", false, 0, {{9, 25}, {9, 1}, {9, 3}, {9, 4}, {9, 6}, {9, 7}, {9, 8}, {9, 10}, {9, 31}}},
            {103, 103, "Current PAYE Report", "M", false, 0, {{4, 8}, {4, 7}, {9, 8}}},
            {104, 104, "Current Pension Report", "M", false, 0, {{4, 7}, {4, 14}, {6, 5}, {6, 1}, {6, 3}, {4, 8}, {4, 15}, {9, 20}, {9, 21}}},
            {105, 105, "Current 2nd Pension", "M", false, 0, {{4, 7}, {4, 14}, {6, 5}, {6, 1}, {6, 3}, {4, 8}, {4, 15}, {9, 32}, {9, 33}}},
            {108, 108, "Current Standard Deductions", "M", false, 0,
             {{9, 25}, {9, 1}, {9, 13}, {9, 19}, {9, 20}, {9, 22}, {9, 24}, {9, 26}, {9, 29}, {9, 6}}},
            // Codes 22 and 26 stand twice, as the report has always printed them.
            {109, 109, "Current Company Contributions", "M", false, 0,
             {{9, 21}, {9, 14}, {9, 19}, {9, 22}, {9, 26}, {9, 22}, {9, 24}, {9, 26}, {9, 30}}},
            {110, 110, "Current Hours Worked", "M", true, 0, {{1, 1}, {1, 2}, {4, 39}}},
            {111, 111, "Time worked and Transport", "M", true, 0, {{7, 1}, {1, 1}, {1, 2}, {2, 6}, {4, 39}, {1, 6}}},
            {112, 112, "All YTD Allowances", "P", false, 'A', {{9, 1}}},
            {113, 113, "All YTD Deductions", "P", false, 'D', {}},
            {301, 301, "Current Net Pay", "S", true, 0, {{9, 10}}},
            {302, 302, "Current ZWL Salary", "S", true, 0, {{9, 1}}},
            {303, 303, "Current PAYE", "S", true, 0, {{9, 8}}},
            {304, 304, "Current US$ Net Pay", "S", true, 0, {{9, 34}}},
            {305, 305, "Current US$ PAYE", "S", true, 0, {{9, 35}}},
            {306, 306, "Current US$ Salary", "S", true, 0, {{9, 36}}},
            {310, 310, "Bank Account Details", "M", true, 0, {{4, 2}, {4, 3}, {4, 4}}},
            {321, 321, "Current US$ NSSAE", "S", true, 0, {{9, 37}}},
            {322, 322, "Current ZWG NSSAE", "S", true, 0, {{9, 13}}},
            {323, 323, "Current US$ NSSAC", "S", true, 0, {{9, 38}}},
            {324, 324, "Current ZWL NSSAC", "S", true, 0, {{9, 14}}},
            {390, 390, "Current Specific Allowance", "M", true, 0, {{1, kSpecific}}},
            {395, 395, "Current Specific Dedn", "M", true, 0, {{2, kSpecific}}},
            {401, 400, "Current Pay Highlights", "S", true, 0, {}},
            {410, 410, "TaRMS Export", "P", false, 'D', {}},
        };
        // 401: a blank lead column, the account, six deduction and six company columns of the
        // specific code, the ID number.
        for (Predefined& p : t) {
            if (p.asked != 401) continue;
            // The columns come to 15: the blank and the account in 1 and 2, deductions in 3 to 8,
            // company columns in 9 to 14 and the ID number in 15. All twelve middle columns take
            // the same specific code and differ only in type, 2 or 3.
            p.columns = {{kBlankField, 25}, {4, 1}};
            for (int i = 0; i < 6; ++i) p.columns.push_back({2, kSpecific});
            for (int i = 0; i < 6; ++i) p.columns.push_back({3, kSpecific});
            p.columns.push_back({4, 8});
        }
        return t;
    }();
    return table;
}

// Matches the number asked for, so 400 is not found although a row is stored under it; to rebuild
// that report exportno must be 401 again. Null means the number is not predefined.
const Predefined* predefFind(int number)
{
    for (const Predefined& p : predefined())
        if (p.asked == number) return &p;
    return nullptr;
}

// Columns count from 1, as in the database field names, and n is not checked here.
ReportColumnDef& column(int n) { return userreportdef().column[std::size_t(n)]; }

// Leaves the width alone, so a column that is blanked and then filled again by k56chkcontrols
// keeps the width k03blankreport gave it.
void predefBlankColumn(int n)
{
    column(n).fieldtype = kBlankField;
    column(n).code = 0;
}

using reportshared::kStoredWidths;
constexpr int kControlColumns = 13;

// The widths the loader gives the columns past the stored ones (11 to 13 print 60 wide).
constexpr int kHeldWideColumnsTo = 13;
constexpr int kHeldWideWidth = 60;

// For an operator with enquiry access: the definition just built is held in hand as the post and
// the locate after it would leave it, and nothing is written. A row already stored keeps its
// other fields (the post changes only the name, the kind, the columns and their widths); a number
// not stored has the defaults of a row newly written.
void predefHold()
{
    Context& c = ctx();
    ReportDefVars& v = reportdefvars();
    // A copy is needed because the locate below puts another definition in hand, over the one just
    // built.
    UserReportDef built = userreportdef();
    for (int n = 1; n <= kStoredWidths; ++n)
        if (built.column[std::size_t(n)].fieldtype == kBlankField) built.column[std::size_t(n)].width = 0;
    // Cleared before the locate so that it looks for the stored row and not for a definition held
    // earlier.
    v.predefheld = 0;
    c.exportno = built.exportno;
    h04locatereport();
    UserReportDef& d = userreportdef();
    // With no stored row, the fields that the post doesn't set would keep whatever was in hand, so
    // they get their defaults: no names switch, zero operands and plus signs.
    if (c.foundflag != kY) {
        d.includenames.clear();
        for (int n = 1; n <= kReportColumns; ++n) {
            ReportColumnDef& col = d.column[std::size_t(n)];
            col.operanda = col.operandb = col.operandc = 0;
            col.signa = col.signb = QStringLiteral("+");
        }
    }
    d.exportno = built.exportno;
    // Cut to the lengths k01postreport stores, so that a held definition reads the same as a
    // posted one.
    d.repname = built.repname.left(30);
    d.reptype = built.reptype.left(1);
    for (int n = 1; n <= kReportColumns; ++n) {
        ReportColumnDef& col = d.column[std::size_t(n)];
        col.fieldtype = built.column[std::size_t(n)].fieldtype;
        col.code = built.column[std::size_t(n)].code;
        // Column 5 keeps its built width, column 12 gets 60 and column 14 gets 0, since only the
        // first ten widths are stored.
        col.width = n <= kStoredWidths ? built.column[std::size_t(n)].width : n <= kHeldWideColumnsTo ? kHeldWideWidth : 0;
    }
    // Below report number 100 the switch is off, whatever the table entry gave it.
    if (c.reportno < 100) v.singlecolumn = kN;
    c.exportno = built.exportno;
    // Reports the definition as found even when no row exists, so that the caller goes on as after
    // a post. The held number is set last, once the definition is complete.
    c.foundflag = kY;
    v.predefheld = built.exportno;
}

// Builds the definition of one number in hand and posts it (for an enquiry operator, holds it).
void predefBuild(const Predefined& p)
{
    // Drops any earlier held definition first, so that it can't stand in for the one about to be
    // built.
    reportdefvars().predefheld = 0;
    k03blankreport();
    UserReportDef& d = userreportdef();
    d.reptype = QString::fromLatin1(p.reptype);
    d.exportno = p.stored;
    ctx().exportno = p.stored;
    d.repname = QString::fromLatin1(p.name);
    reportdefvars().singlecolumn = p.single ? kY : kN;
    const int specific = reportdefvars().specificcode;
    int n = 0;
    for (const PredefColumn& c : p.columns) {
        ++n;
        column(n).fieldtype = c.fieldtype;
        column(n).code = c.code == kSpecific ? specific : c.code;
    }
    // Comes after the table's columns because kind 'A' keeps column 1 from the table (entry 112
    // puts {9, 1} there), while kind 'D' starts at column 1.
    if (p.controls) k56chkcontrols(p.controls);
    // An operator with access level "E" must not cause a write, so the path parts here, before the
    // post.
    if (ctx().accesslevel == QLatin1String("E")) {
        predefHold();
        return;
    }
    k01postreport();
}

// A number that isn't in the table is passed over silently and leaves the definition in hand as it
// was.
void buildNumber(int number)
{
    if (const Predefined* p = predefFind(number)) predefBuild(*p);
}

} // namespace

// Sets predefbuilt to "N" for an unknown number before anything has been blanked or posted, so the
// definition in hand is untouched. After a build, exportno is the stored number.
void k07setupreports()
{
    ReportDefVars& v = reportdefvars();
    v.predefbuilt = kY;
    const Predefined* p = predefFind(ctx().exportno);
    if (!p) {
        v.predefbuilt = kN;
        return;
    }
    predefBuild(*p);
}

// Widths past the stored ones are left as they are; operands, signs and the names switch are not
// reset either.
void k03blankreport()
{
    for (int n = 1; n <= kReportColumns; ++n) {
        predefBlankColumn(n);
        if (n <= kStoredWidths) column(n).width = kPostedWidth;
    }
}

void k01postreport()
{
    Context& c = ctx();
    UserReportDef& d = userreportdef();
    // Changes the definition in hand as well as the row, so that the two agree after the post.
    for (int n = 1; n <= kStoredWidths; ++n)
        if (column(n).fieldtype == kBlankField) column(n).width = 0;
    QStringList names{QStringLiteral("R2NAME"), QStringLiteral("R2MY")};
    QVariantList values{d.repname.left(30), d.reptype.left(1)};
    // Names and values are appended side by side, and the statements below depend on that matching
    // order.
    for (int n = 1; n <= kReportColumns; ++n) {
        names << QStringLiteral("R2FTYPE%1").arg(n) << QStringLiteral("R2CODE%1").arg(n);
        values << column(n).fieldtype << column(n).code;
    }
    for (int n = 1; n <= kStoredWidths; ++n) {
        names << QStringLiteral("R2WIDTH%1").arg(n);
        values << column(n).width;
    }
    // One row per company and number: edited when there, else inserted; nothing else changes.
    RunTransaction run;
    Database& db = dm().ibquorin;
    const QVariantList key{c.c2comp, d.exportno};
    // The check and the write stand in the same transaction. The result also goes to foundflag,
    // which therefore tells whether the row was there before this post.
    const bool found = db.scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = ? and R2REPNO = ?"), key).toInt() > 0;
    c.foundflag = found ? kY : kN;
    if (found) {
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral(" = ?");
        // The key goes last here because its placeholders are in the where clause; in the insert
        // it goes first, as the company and number lead the field list.
        db.exec(QStringLiteral("update QVREPORT set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where R2COMP = ? and R2REPNO = ?"),
                values + key);
    } else {
        db.exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, ") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?") +
                    QStringLiteral(", ?").repeated(names.size()) + QStringLiteral(")"),
                key + values);
    }
    run.commit();
}

// The code conditions let through 100, 111 and 399 and leave out 105 and 400. Allowance rows must
// also have a positive code, which the deduction query does not ask for.
void k56chkcontrols(char kind)
{
    const Context& c = ctx();
    const bool allows = kind == 'A';
    const QString code = allows ? QStringLiteral("c6acode") : QStringLiteral("c6dcode");
    QString sql = QStringLiteral("select ") + code +
                  QStringLiteral(" from qvcontrol where c6taxyear = ? and c6period = ? and c6ppt = ? and c6comp = ? and ") +
                  (allows ? QStringLiteral("c6anum > 0 and c6acode > 0") : QStringLiteral("c6dnum > 0")) + QStringLiteral(" and ") + code +
                  QStringLiteral(" < 400 and ((") + code + QStringLiteral(" < 101) or (") + code + QStringLiteral(" > 110))") +
                  QStringLiteral(" order by c6comp, c6ppt, c6taxyear, c6period, c6seq");
    const int first = allows ? 2 : 1;
    // Blanks the whole span first, so that fewer codes than columns leaves the rest blank and not
    // filled from an earlier build.
    for (int n = first; n <= kControlColumns; ++n) predefBlankColumn(n);
    QSqlQuery q = dm().ibquorin.exec(sql, {c.viewyear, c.toperiod, QStringLiteral("999"), c.c2comp});
    // Holds the last column filled: it starts at 1 for allowances, so the first code goes to
    // column 2, and at 0 for deductions.
    int counter = allows ? 1 : 0;
    while (counter < kControlColumns && q.next()) {
        const int value = q.value(0).toInt();
        // Skipped before the counter moves, so a deduction row without a positive code takes up no
        // column and leaves no gap.
        if (value <= 0) continue;
        ++counter;
        column(counter).fieldtype = allows ? 1 : 2;
        column(counter).code = value;
    }
}

// Both rebuild from the viewyear and toperiod then in the context, so those must be set first;
// exportno ends up at 112 or 113.
void k54ytdallows() { buildNumber(112); }
void k55ytddedns() { buildNumber(113); }

} // namespace qv
