// The current pay spreadsheets.
#include "input/currentpay.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "employees/rangechecks.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/sheetlayout.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>

namespace qv {

namespace {

// Entry 0 is a filler so that the report number, 1 to 5, is the index. The words go into the file
// name and the titles into the sheet's heading, and they differ: report 4 is "Current Net
// Advances" in the one and "Net Pay" in the other.
const char* const kWords[6] = {"", "Input", "Current Earn", "Current Dedn", "Current Net Advances", "Leavedue"};
const char* const kTitles[6] = {"", "Excel Input File", "Current Earnings", "Standard Deductions", "Net Pay", "Leave Due"};
// This mask groups thousands with commas, the next one does not: 1234.5 appears as 1,234.50 or as
// 1234.50.
const QString kMask = QStringLiteral("###,###,##0.00");
const QString kPlainMask = QStringLiteral("#########0.00");

// The numbers of the employees current in the period (absent ones too: the pay-master rows decide).
QSet<QString> currentEmployees()
{
    // Borrows the filter that e28filtercurrentmaster sets on the shared master table. That routine
    // reads its choices from the context, so absentmode is switched to "Y" for the call, and both
    // modes are put back afterwards.
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    e28filtercurrentmaster();
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    // The filter text is copied before the table's filter is cleared; in the other order it would
    // be lost. Clearing it keeps later users of the shared table from seeing only part of the
    // employees.
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    QSet<QString> out;
    QSqlQuery q = selectFiltered(dm().ibquorin, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER"), QStringLiteral("M1COMP = ?"), {c.c2comp}, filter,
                                 QStringLiteral("M1NUMBER"));
    while (q.next()) out.insert(q.value(0).toString().left(5));
    return out;
}

// The second item of each column names a field of the rows, so it must be one of the fields listed
// in runCurrentPay. "empty" gives a blank cell, as for the Amount of report 1.
std::vector<SheetColumn> columnsOf(int report)
{
    switch (report) {
    case 1: return {{"Ppt", "p5ppt"}, {"Number", "p5number"}, {"Amount", "empty"}, {"Name", "p5name"}, {"First Name", "p5firstname"}, {"", "empty"},
                    {"", "empty"}};
    case 2:
        return {{"Ppt", "p5ppt"},
                {"Number", "p5number"},
                {"Name", "p5fullname"},
                {"Grade", "m1grade"},
                {"Salary", "m1netsal", true, kMask},
                {"Daily Rate", "m1rate", true, kMask},
                {"Allowances", "m1cashallow", true, kMask},
                {"Gross", "m1gross", true, kMask},
                {"StdDedns", "m1dedns", true, kMask},
                {"SunDedns", "m1odedns", true, kMask},
                {"PAYE", "m1paye", true, kMask},
                {"Net Pay", "m1net", true, kMask},
                {"CostCntr", "m1cost"},
                {"Description", "c1desc"}};
    case 3:
        // The names' heading stands one column to the left of the names.
        return {{"Ppt", "p5ppt"},
                {"Number", "p5number"},
                {"Name", "empty"},
                {"", "p5fullname"},
                {"Gross", "m1gross", true},
                {"Paye", "m1paye", true, kMask},
                {"NEC", "m2nece", true, kMask},
                {"NSSA", "m2nssae", true, kMask},
                {"Union", "m2union", true, kMask},
                {"Med Aid", "m2medaidtot", true, kMask},
                {"Pension", "m2pensione", true, kMask},
                {"Round", "m2roundbf", true, kMask},
                {"CostCntr", "m1cost"},
                {"Description", "c1desc"}};
    case 4: return {{"Ppt", "p5ppt"}, {"Number", "p5number"}, {"Amount", "p5net", true, kPlainMask}, {"Name", "p5name"}, {"First Name", "p5firstname"}};
    default:
        return {{"Ppt", "p5ppt"}, {"Number", "p5number"}, {"Leave Due", "m2lvedue", true, kPlainMask}, {"Name", "p5fullname"},
                {"First Name", "p5firstname"}, {"", "dash"}};
    }
}

} // namespace

// A number outside 1 to 5 falls back to report 1, the same rule as in runCurrentPay, so file name
// and contents agree.
QString currentPayWord(int report) { return QString::fromLatin1(kWords[report >= 1 && report <= 5 ? report : 1]); }

QString currentPayFileName(int report, const QString& extension)
{
    // Must come first, as it sets the filedate used in the name. Report 2 for company "01" with
    // extension "csv" gives "01 Current Earn", a space, the file date and ".csv".
    h44filedate();
    return ctx().c2comp.trimmed() + QLatin1Char(' ') + currentPayWord(report) + QLatin1Char(' ') + vars().filedate + QLatin1Char('.') + extension;
}

bool runCurrentPay(const CurrentPayOptions& o, CurrentPayRun& out)
{
    Context& c = ctx();
    // Cleared at the start so that an early return leaves no result of a former run.
    out = {};
    const int report = o.report >= 1 && o.report <= 5 ? o.report : 1;
    if (report == 1 && !e160resetabsent()) return false;   // told
    // The order is fixed: the first 24 names follow the columns of the select below one by one,
    // and "empty" and "dash" are added by hand at the end. A new column has to go into both lists
    // at the same place, and the loop's count and text positions must follow.
    const QStringList fields{"p5ppt", "p5number", "p5name", "p5firstname", "p5fullname", "m1grade", "m1netsal", "m1rate", "m1cashallow", "m1gross",
                             "m1dedns", "m1odedns", "m1paye", "m1net", "m1cost", "c1desc", "m2nece", "m2nssae", "m2union",
                             "m2medaidtot", "m2pensione", "m2roundbf", "p5net", "m2lvedue", "empty", "dash"};
    rep::MemoryRows rows(fields);
    try {
        // Worked out before the main query and inside the try, so a database error here is told to
        // the operator like one in the query.
        const QSet<QString> current = currentEmployees();
        QString where = QStringLiteral("P5COMP = ?");
        QVariantList binds{c.c2comp};
        // Blanks alone mean all pay points. Otherwise the code is bound untrimmed, so padding in
        // it counts in the comparison.
        if (!o.ppt.trimmed().isEmpty()) {
            where += QStringLiteral(" and P5PPT = ?");
            binds << o.ppt;
        }
        // Absent employees can appear in report 1 only, and only when asked for. A null flag
        // counts as not absent.
        if (!(report == 1 && o.includeAbsent)) where += QStringLiteral(" and coalesce(P5ABSENT, 'N') <> 'Y'");
        if (report == 2) where += QStringLiteral(" and P5HERENOW = 'Y'");
        if (report == 4) {
            where += QStringLiteral(" and P5NET > 0");
            // Method "A" stands for no restriction; any other value must equal the employee's own
            // method. Either way report 4 lists only net pay above 0.
            if (o.payMethod != QLatin1String("A")) {
                where += QStringLiteral(" and P5PMETHOD = ?");
                binds << o.payMethod;
            }
        }
        // The money row and the cost centre are left-joined, so an employee lacking either is
        // still listed, with 0 or an empty text in those columns. One without a master record
        // drops out.
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5FULLNAME, M1GRADE, M1NETSAL, M1RATE, M1CASHALLOW, M1GROSS, M1DEDNS, "
                           "M1ODEDNS, M1PAYE, M1NET, M1COST, C1DESC, M2NECE, M2NSSAE, M2UNION, M2MEDAIDTOT, M2PENSIONE, M2ROUNDBF, P5NET, "
                           "M2LVEDUE from QVPMASTER join QVMASTER on M1COMP = P5COMP and M1NUMBER = P5NUMBER "
                           "left join QVMONEY on M2COMP = P5COMP and M2NUMBER = P5NUMBER "
                           "left join QVCOST on C1COMP = M1COMP and C1COST = M1COST where ")
                + where + QStringLiteral(" order by P5PPT, P5NUMBER"),
            binds);
        while (q.next()) {
            // The where clause picks the pay-master rows and this test drops those not current.
            // Both sides are cut to 5 characters, or the numbers might not match.
            if (!current.contains(q.value(1).toString().left(5))) continue;
            QVariantList row;
            for (int i = 0; i < 24; ++i) {
                // Positions 0 to 5, 14 and 15 are texts, the rest numbers, where null becomes 0.
                // Pay point and employee number are cut to width but not trimmed, so leading
                // blanks that belong to the code stay.
                const bool text = i <= 5 || i == 14 || i == 15;
                row << (text ? QVariant(i == 0 ? q.value(i).toString().left(3) : i == 1 ? q.value(i).toString().left(5) : q.value(i).toString().trimmed())
                             : QVariant(q.value(i).toDouble()));
            }
            row << QStringLiteral("") << QStringLiteral("-");
            rows.append(row);
        }
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The file could not be prepared: ") + e.message());
        return false;
    }
    SheetDesign design;
    design.name = QStringLiteral("QuickRep%1").arg(report);
    design.headings = {{o.program, o.version, c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed(), o.period, QStringLiteral("Run on"), o.runOn,
                      QString::fromLatin1(kTitles[report])}};
    design.columns = columnsOf(report);
    rep::LayoutPtr l = sheetLayout(design);
    // The layout only points to the local rows, so it must be rendered before this function
    // returns.
    l->rows = &rows;
    const rep::Document doc = rep::render(*l, false);
    out.rows = rows.count();
    // An empty selection is no failure: the file is still written and out.rows is 0. The path is
    // set before writing, so it is filled in even when the write fails.
    out.path = QDir(o.folder).filePath(currentPayFileName(report, o.extension));
    QDir().mkpath(o.folder);
    QString error;
    if (!rep::writeCsv(doc, out.path, &error)) {
        dialogs().error(QStringLiteral("Cannot write ") + out.path + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

} // namespace qv
