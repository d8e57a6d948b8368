/*
 * Prints or exports month-to-date NEC amounts by cost centre or by grade, and medical aid amounts
 * by cost centre. The three print functions at the end choose title, columns and currency and pass
 * them to open, which rebuilds the employee list, reads the rows, fills a form kept for the
 * session and sends it out. Which tables and amounts are read depends on the report number in the
 * shared context, not on an argument, so it must be set to match beforehand: 36 for grades, 66 for
 * medical aid, any other number for NEC by cost centre.
 */
#include "reports/period/costgroupreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/worktables.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"
#include "reports/ytd/ytdnec.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;

// The order must match the values appended in costGroupReadRows one for one, because rows are
// filled by position while columns find their values by these names. A new field needs the same
// place in both lists.
const QStringList kCostGroupFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("fullname"), QStringLiteral("grade"), QStringLiteral("necno"),  QStringLiteral("idno"),
                          QStringLiteral("sex"),    QStringLiteral("dob"),     QStringLiteral("medaid"), QStringLiteral("medno"),
                          QStringLiteral("salary"), QStringLiteral("a1"),      QStringLiteral("a2"),     QStringLiteral("a3"),
                          QStringLiteral("total")};

using reportshared::cents;
using reportshared::text;
LayoutColumn costGroupMoney(const char* name, const char* head, const char* field)
{
    return {QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 62};
}

// Only the spreadsheet carries the group code and description on its rows; the printed layout has
// its own group elements for them. So grade makes no difference when sheet is false. Salary is
// shown for reference and is not part of Total.
LayoutColumns necColumns(bool grade, bool salary, bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("group", grade ? "Grade" : "Cost Centre", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Name", "name", 110));
    c.push_back(text("grade", "Grade", "grade", 40));
    c.push_back(text("necno", "NEC No", "necno", 60));
    c.push_back(text("idno", "ID Number", "idno", 76));
    if (salary)
        c.push_back(costGroupMoney("salary", "Salary", "salary"));
    c.push_back(costGroupMoney("a1", "NEC Emp", "a1"));
    c.push_back(costGroupMoney("a2", "NEC Comp", "a2"));
    c.push_back(costGroupMoney("total", "Total", "total"));
    return c;
}

// Total is placed ahead of the three amounts it adds up (a1, a2 and a3). As in necColumns, the
// group columns are added for the spreadsheet alone.
LayoutColumns medColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("group", "Cost Centre", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("fullname", "Name", "fullname", 120));
    c.push_back(text("sex", "Sex", "sex", 18));
    c.push_back(text("dob", "Birth Date", "dob", 50));
    c.push_back(text("medaid", "Med Aid", "medaid", 36));
    c.push_back(text("medno", "Member No", "medno", 60));
    c.push_back(costGroupMoney("total", "Total", "total"));
    c.push_back(text("idno", "ID Number", "idno", 76));
    c.push_back(costGroupMoney("a1", "Employee", "a1"));
    c.push_back(costGroupMoney("a2", "Dependants", "a2"));
    c.push_back(costGroupMoney("a3", "Company", "a3"));
    return c;
}

std::unique_ptr<rep::MemoryRows> costGroupReadRows(int reportno, bool usd)
{
    const Context& c = ctx();
    const bool grade = reportno == 36;
    // Net salary replaces salary when the flag is set or the company's NEC is "Agr" in any letter
    // case, so " AGR " also selects m3netsal.
    const bool netsalary = c.p7flag41 == Y || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0;
    // Both choices must yield exactly four columns, as they are read at positions 12 to 15.
    // Medical aid puts 0 in the salary place and NEC puts 0 in the a3 place, which keeps one total
    // formula right for both. The usd choice has no effect outside report 66.
    QString amounts;
    if (reportno == 66)
        amounts = usd ? QStringLiteral("0, m.m3nstmedaide, m.m3umedaiddep, m.m3nstmedaidc") : QStringLiteral("0, m.m3medaide, m.m3medaiddep, m.m3medaidc");
    else
        amounts = (netsalary ? QStringLiteral("m.m3netsal") : QStringLiteral("m.m3salary")) + QStringLiteral(", m.m3nece, m.m3necc, 0");
    // These are inner joins, so an employee whose group is missing or not marked 'Y' for printing
    // drops out of the report. For report 36, e3cost is matched against grade codes instead of
    // cost centres.
    const QString groupJoin = grade ? QStringLiteral("join qvgrade g on g.g1comp = r.e3comp and g.g1grade = r.e3cost and g.g1print = 'Y' ")
                                    : QStringLiteral("join qvcost g on g.c1comp = r.e3comp and g.c1cost = r.e3cost and g.c1print = 'Y' "
                                                     "and g.c1cost <> 'zzzzzz' ");
    const QString desc = grade ? QStringLiteral("g.g1desc") : QStringLiteral("g.c1desc");
    // The left joins keep a listed employee who has no master, dates or month-to-date row; the
    // null fields then read as empty text and 0. Sorting by e3cost first keeps the rows of a group
    // together.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select r.e3cost, ") + desc
            + QStringLiteral(", r.e3number, e.m1name, e.m1first, e.m1grade, e.m1necno, e.m1idno, e.m1sex, d.d3birth, e.m1medaid, e.m1medaidno, ")
            + amounts + QStringLiteral(" from qvcmaster r ") + groupJoin
            + QStringLiteral("left join qvmaster e on e.m1comp = r.e3comp and e.m1number = r.e3number "
                             "left join qvdates d on d.d3comp = r.e3comp and d.d3number = r.e3number "
                             "left join qvmtd m on m.m3comp = r.e3comp and m.m3number = r.e3number "
                             "where r.e3comp = ? order by r.e3cost, r.e3number"),
        {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kCostGroupFields);
    while (q.next()) {
        const auto t = [&](int i) { return q.value(i).toString().trimmed(); };
        const double a1 = q.value(13).toDouble(), a2 = q.value(14).toDouble(), a3 = q.value(15).toDouble();
        // The full name is first name then surname field, trimmed so that an empty first name
        // leaves no leading space. With a1 12.50, a2 12.50 and a3 0 the total is 25.00; the salary
        // at position 12 stays out of it.
        rows->append({t(0), t(1), t(2), t(3), (t(4) + QLatin1Char(' ') + t(3)).trimmed(), t(5), t(6), t(7), t(8), t(9), t(10), t(11),
                      q.value(12).toDouble(), a1, a2, a3, cents((long double)a1 + a2 + a3)});
    }
    return rows;
}

// Holds the same report as a printed layout (QuickRep1) and a spreadsheet layout (QuickRep2), both
// fed from one row set. The grade report reuses the cost centre group elements with other
// captions.
class CostGroupForm : public LayoutForm {
public:
    CostGroupForm(const QString& className, const QString& title, bool grade, const LayoutColumns& printed, const LayoutColumns& sheet)
        : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, printed);
        rep::Layout& l = *QuickRep1;
        l.element(QStringLiteral("qrlppt")).caption = grade ? QStringLiteral("Grade") : QStringLiteral("Cost Centre");
        l.element(QStringLiteral("qrlppt")).width = 60;
        l.element(QStringLiteral("qrdppt")).left = 64;
        l.element(QStringLiteral("qrdpptdesc")).left = 110;
        l.element(QStringLiteral("qrlppttotals")).caption = grade ? QStringLiteral("Grade Totals") : QStringLiteral("Cost Centre Totals");
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, sheet);
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // Clearing destroys the form's earlier rows, so both layouts must be pointed at the new
        // ones before either is used. The form owns the rows; the layouts hold plain pointers.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct CostGroupForms {
    std::unique_ptr<CostGroupForm> form;
};
CostGroupForms& costgroupforms() { return currentSession().kept<CostGroupForms>(); }

// The cost-centre list of the month-to-date amounts, whole or not at all; printmode kept.
bool costGroupBuildList()
{
    Context& c = ctx();
    // Saved before the build and put back on success and on a database error, because open later
    // picks the output by this letter.
    const QString printmode = c.printmode;
    try {
        RunTransaction tx;
        f202cmastermtd();
        tx.commit();
    } catch (const DbError& err) {
        c.printmode = printmode;
        dialogs().error(kWorkRowsFailed + failureCause(err));
        return false;
    }
    c.printmode = printmode;
    return true;
}

// Runs one report from list to output and returns whether it went out. A failed build returns
// false before any form is made. The grade argument sets captions only, while the rows follow
// reportno, so the two must agree.
bool open(const QString& className, const QString& title, bool grade, const LayoutColumns& printed, const LayoutColumns& sheet, bool usd)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    if (!costGroupBuildList())
        return false;
    CostGroupForms& forms = costgroupforms();
    forms.form = std::make_unique<CostGroupForm>(className, title, grade, printed, sheet);
    CostGroupForm* form = forms.form.get();
    form->setRows(costGroupReadRows(c.reportno, usd));
    const CommonRun& run = commonrun();
    if (c.reportno == 66) {
        const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
        form->QuickRep1->element(QStringLiteral("qrlnote")).caption =
            specific ? QStringLiteral("Only ") + run.chosenmedaid.trimmed() : QStringLiteral(" All Medical Aids");
        form->QuickRep1->element(QStringLiteral("qrlcurrency")).caption = usd ? QStringLiteral("US$ Amounts") : QString();
    } else {
        form->QuickRep1->element(QStringLiteral("qrlnote")).caption = QStringLiteral("Comp NEC No ") + c.c2necno.trimmed();
        // A blank NEC number adds no title cell to the spreadsheet, though the printed note still
        // shows its fixed words.
        if (!c.c2necno.trimmed().isEmpty())
            addSheetTitleCell(*form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("Comp NEC No ") + c.c2necno.trimmed());
        form->QuickRep1->element(QStringLiteral("qrlusd")).caption = necHeading();
    }
    r.headingmode = QStringLiteral("N");
    // The letter "E" selects the spreadsheet layout; every other letter takes the printed one.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // The form is released only after the output call has returned, since the selected layout and
    // its rows belong to it.
    forms.form.reset();
    return out;
}

} // namespace

bool printneccost()
{
    const bool salary = commonrun().boxes.boxes.cmbsalary == QLatin1String("Yes");
    return open(QStringLiteral("Tqvqdneccost"), QStringLiteral("Current NEC by Cost Centre"), false, necColumns(false, salary, false),
                necColumns(false, salary, true), false);
}

// Needs reportno 36; with another number the captions would say Grade over rows grouped by cost
// centre.
bool printnecgrade()
{
    const bool salary = commonrun().boxes.boxes.cmbsalary == QLatin1String("Yes");
    return open(QStringLiteral("Tqvqdnecgrade"), QStringLiteral("Current NEC by Grade"), true, necColumns(true, salary, false),
                necColumns(true, salary, true), false);
}

// Needs reportno 66, without which the medical aid amounts are not read and the currency choice is
// ignored.
bool printcostmedaid()
{
    const bool usd = worklistvars().medaidcurrency == Y;
    return open(QStringLiteral("Tqvqdcostmed"), QStringLiteral("Current Medical Aid by Cost Centre"), false, medColumns(false), medColumns(true), usd);
}

} // namespace qv
