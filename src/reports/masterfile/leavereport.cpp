/*
 * Produces the leave report in two steps that meet in the session. The run step goes through the
 * employees, works out their leave, rates and values, and keeps the figures of those to be printed
 * under their stored number; the output step joins those figures to the marked work rows, names
 * and cost centres, and builds one of three layouts. Both steps steer older routines through the
 * shared Context and pay-run registers, which they set beforehand and put back afterwards. The run
 * must come first and for the same company, or the layout has no rows.
 */
#include "reports/masterfile/leavereport.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/paypointrange.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "payroll/rules/basicpay.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leavedueset.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrun.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::numberKey;

// Rounds to two decimals, halves away from zero: 1.236 becomes 1.24 and -1.236 becomes -1.24.
double leaveCents(double v) { return std::round(v * 100.0) / 100.0; }
// Rounds to three decimals in the same way: 1.2346 becomes 1.235.
double dec3(double v) { return std::round(v * 1000.0) / 1000.0; }
using reportshared::trimmedIs;

// One employee's printed figures (the registers of his work row).
struct LeaveFigures {
    // These six are quantities in the company's leave unit, days or hours, and not money. They
    // start at zero, so an employee whose master is not found carries no figures over from the one
    // before.
    double due = 0, bf = 0, taken = 0, allow = 0, jnls = 0, cill = 0;
    double allowValue = 0, takenValue = 0, cillValue = 0, dueValue = 0;
    // rateComb is the local rate plus, when the report converts to one currency, the US$ rate at
    // the cross rate; otherwise it equals `rate`.
    double salary = 0, rate = 0, rateUsd = 0, rateComb = 0, salaryUsd = 0;
    double allowUsd = 0, takenCillUsd = 0, dueUsd = 0, takenUsd = 0;
    double mtd = 0, ytd = 0;   // other leave types
};

// What the run step leaves for the layout step. `comp` is checked there, so that figures of one
// company are not printed after a change to another. The key is the stored number, not the trimmed
// one.
struct LeaveReportKept {
    QString comp;
    QHash<QString, LeaveFigures> rows;
};

// With both pay points empty everyone passes. The comparisons are between texts, so "10" comes
// before "9" unless the codes are padded to one length.
bool leaveInRange(const FrameOptions& r, const FrameEmployee& e)
{
    if (r.fromppt.isEmpty() && r.toppt.isEmpty())
        return true;
    // The employee limits count when a single pay point is chosen; from "01" to "05" they are
    // ignored. Either limit may be empty, which leaves that side open.
    if (r.fromppt == r.toppt)
        return e.ppt == r.fromppt && (r.firstemp.isEmpty() || e.number >= r.firstemp) && (r.lastemp.isEmpty() || e.number <= r.lastemp);
    return e.ppt >= r.fromppt && e.ppt <= r.toppt;
}

// Runs `work` inside a savepoint that is rolled back: the leave and pay routines may write (the
// period's generated leave rows, the leave earned), the report keeps none of it.
//
// As at a past period, and once the period's pay update is done without pro-rata leave, the
// routines write nothing (the generated rows, the maximum-leave journal and the leave earned are
// made only before the update; the leave earned is stored only with pro-rata leave): then the two
// statements of the savepoint are spared for every employee.
bool routinesMayWrite(bool historical)
{
    // A run at a past period gives false. Otherwise p7flag88 "Y" with p7flag81 not "Y" gives
    // false, and other settings give true, so the savepoint is used whenever a write is possible.
    const Context& c = ctx();
    return !historical && !(trimmedIs(c.p7flag88, "Y") && !trimmedIs(c.p7flag81, "Y"));
}

// Runs `work` once in either case. The rollback reaches the database alone: registers and
// variables that `work` set in memory keep their values, and that is how the caller gets its
// figures out.
template <class F>
void undone(bool mayWrite, F work)
{
    if (!mayWrite) {
        work();
        return;
    }
    db().exec(QStringLiteral("savepoint leavereport"));
    try {
        work();
    } catch (...) {
        // The writes are undone on the error path too, before the exception goes on to end the
        // run.
        db().exec(QStringLiteral("rollback to savepoint leavereport"));
        throw;
    }
    db().exec(QStringLiteral("rollback to savepoint leavereport"));
}

// The slower way to the figures, by the leave routine itself. It works on the shared pay-run
// registers, the same ones takeFigures fills, so the code after it need not know which way was
// taken.
void leaveFigures(PayRun&) { b100lvedue(); }

// The employee's figures worked out in memory, into the registers the leave routine fills.
void takeFigures(PayRun& r, const CompanyLeaveDue& company, const QString& number)
{
    // Copies field by field into the registers. A figure added to LeaveDueFigures that the report
    // is to use must be copied here as well, or the register keeps the value of the previous
    // employee.
    LeaveDueFigures f;
    company.figures(number, f);
    r.lvedue = f.lvedue;
    r.lvebf = f.lvebf;
    r.lvetaken = f.lvetaken;
    r.lvejournals = f.lvejournals;
    r.lveallowed = f.lveallowed;
    r.lvecill = f.lvecill;
    r.lvecurrcill = f.lvecurrcill;
    r.lvethisallow = f.lvethisallow;
    r.lvestart = f.lvestart;
}

// The employee's leave rates and salary, worked out as the pay run does.
void ratesAndSalary(bool salary, double& rz, double& ru, double& sz, double& su)
{
    // The routines take the employee from the Context, so his master must be located first. Keep
    // their order: d220lrate runs last and m1lrate is read after it.
    Context& c = ctx();
    d206performamt();
    d200prate();
    if (salary)
        d180payesalary();
    d220lrate();
    // The local rate is rounded to four decimals before anything is valued with it, so 12.34567
    // counts as 12.3457; the US$ rate is taken as it stands.
    rz = std::round(c.m1lrate * 10000.0) / 10000.0;
    ru = payemp().usdleaverate;
    // Without the salary option the salary routine was skipped, and fullsalary could still belong
    // to an earlier calculation; zero is returned instead.
    sz = salary ? c.fullsalary : 0;
    su = salary ? c.m1nstsal : 0;
}

using reportshared::runOn;
using reportshared::runAt;

// The field names of a report row, in the order in which leaveReportLayout appends the values; the
// two lists must be changed together. "one" holds 1 in each row, so its sum is the number of
// employees.
const QStringList kLeaveFields{QStringLiteral("p5ppt"),  QStringLiteral("p1desc"),  QStringLiteral("p5number"), QStringLiteral("p5name"),
                          QStringLiteral("first"),  QStringLiteral("full"),    QStringLiteral("cost"),     QStringLiteral("due"),
                          QStringLiteral("bf"),     QStringLiteral("taken"),   QStringLiteral("allow"),    QStringLiteral("jnls"),
                          QStringLiteral("cill"),   QStringLiteral("salary"),  QStringLiteral("allowval"), QStringLiteral("cillval"),
                          QStringLiteral("takenval"), QStringLiteral("dueval"), QStringLiteral("usdsalary"), QStringLiteral("usdallow"),
                          QStringLiteral("usdtakencill"), QStringLiteral("usddue"), QStringLiteral("usdtaken"), QStringLiteral("rate"),
                          QStringLiteral("usdrate"), QStringLiteral("mtd"),  QStringLiteral("ytd"),      QStringLiteral("one"),
                          QStringLiteral("costdesc"), QStringLiteral("ratecomb")};

// Owns the rows that its layout merely points to, so the form has to live as long as the layout is
// in use.
struct LeaveForm : LayoutForm {
    LeaveForm() : LayoutForm(QStringLiteral("Tqvqgleave")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// Kept in the session and holds a single form: building the next report frees the rows of the
// previous one.
struct LeaveForms {
    std::unique_ptr<LeaveForm> form;
};

bool usdColumns(const LeaveReportOptions& o)
{
    const Context& c = ctx();
    // The first group asks whether US$ figures exist, and the last two conditions can each switch
    // the columns off. With periodmode "A", p7flag122 "E", q1flag34 blank and no conversion they
    // are shown; with conversion they are not, as the US$ amounts are then inside the local ones.
    return (!(trimmedIs(c.periodmode, "A") || trimmedIs(c.periodmode, "N")) || trimmedIs(c.p7flag122, "E") || trimmedIs(c.p7flag122, "C")) && !trimmedIs(c.q1flag34, "N")
           && !o.convert;
}

// One printed column with a heading of two lines. A null mask marks a text column; `field` must be
// one of kLeaveFields.
struct LeaveCol {
    const char* top;
    const char* bottom;
    const char* field;
    const char* mask;
};

// Empty for another year or a historical run; mtdText then carries the remark on zero balances, so
// it is not lost.
QString headText(const LeaveReportOptions& o)
{
    const Context& c = ctx();
    if (o.year == c.c2taxyear && !o.historical)
        return QStringLiteral("Includes Current Leave") + (o.includeZero ? QStringLiteral(" and Zero Balances") : QString());
    return QString();
}

QString mtdText(const LeaveReportOptions& o)
{
    const Context& c = ctx();
    if (o.year == c.c2taxyear && !o.historical)
        return o.yearToDate ? QStringLiteral("Year To Date") : QStringLiteral("Month To Date");
    // The pay date is looked up for the year and period of the report, not the current ones. If
    // there is no such calendar row the heading ends after the period number.
    const QString date = db().scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                     {c.c2comp, o.year, o.period})
                             .toString()
                             .trimmed();
    return QStringLiteral("History Period ") + QString::number(o.period) + QLatin1Char(' ') + date
           + (o.includeZero ? QStringLiteral(" and Zero Balances") : QString());
}

QString lveunit() { return trimmedIs(ctx().c2leavehd, "H") ? QStringLiteral("Hours") : QStringLiteral("Days"); }

// The suffix keeps the names of the two printed forms apart: empty for normal leave and "2" for
// another type. printLeaveReport hands the same suffix to selectPrinted, so the two must agree.
void leavePageHeader(rep::Layout& l, const LeaveReportOptions& o, const QString& suffix, double width)
{
    rep::Band& h = l.addBand(QStringLiteral("phb") + suffix, BandKind::PageHeader, 72);
    h.add(Element::label(QStringLiteral("qrlprog") + suffix, 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp") + suffix, 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion") + suffix, width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle") + suffix, 130, 14, QStringLiteral("Leave Report"), 100)).bold();
    if (o.normal()) {
        h.add(Element::label(QStringLiteral("qrlmtd"), 240, 14, mtdText(o), 160));
        h.add(Element::label(QStringLiteral("qrlabsent"), 410, 14,
                             o.includeAbsent ? QStringLiteral("Absent Staff included") : QStringLiteral("Absent staff excluded"), 140));
        h.add(Element::label(QStringLiteral("qrlhead"), 560, 14, headText(o), 200));
    } else {
        h.add(Element::label(QStringLiteral("qrlltype"), 240, 14, o.lvedesc, 160));
    }
    h.add(Element::label(QStringLiteral("qrlrunon") + suffix, width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate") + suffix, 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom") + suffix, 130, 28, QStringLiteral("Pay Period"), 150));
    h.add(Element::label(QStringLiteral("qrlyear") + suffix, 290, 28, QStringLiteral("Tax Year"), 100));
    h.add(Element::label(QStringLiteral("qrlupdates") + suffix, 0, 42, QStringLiteral("Pay Updates"), 100));
    if (o.normal()) {
        const Context& c = ctx();
        // With basis "B", c2lvepp 2 and the unit Days, the line reads "2 Days Leave per Period
        // Using All Days for Company". The basis gives the choice of working or all days, and of
        // company or employee.
        const QString basis = c.c2leavewa.trimmed();
        const QString unit = lveunit();
        QString text;
        if (basis == QLatin1String("X")) text = QStringLiteral("Working ") + unit + QStringLiteral(" for Company");
        else if (basis == QLatin1String("W")) text = QStringLiteral("Working ") + unit + QStringLiteral(" for Employee");
        else if (basis == QLatin1String("B")) text = QStringLiteral("All ") + unit + QStringLiteral(" for Company");
        else if (basis == QLatin1String("A")) text = QStringLiteral("All ") + unit + QStringLiteral(" for Employee");
        h.add(Element::label(QStringLiteral("qrllvedays"), 130, 42,
                             QString::number(c.c2lvepp) + QLatin1Char(' ') + unit + QStringLiteral(" Leave per Period Using ") + text, 300));
    }
    Element pn = Element::label(QStringLiteral("qrlpage") + suffix, width - 100, 42, QStringLiteral("Page Number "), 100);
    // Built as a label for its position and caption, then changed in kind, so that the engine
    // treats it as the page number.
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
}

// `band` is the name that the footer's footerOf and the call to selectPrinted use to find this
// group, so renaming it means changing those places too.
void groupBands(rep::Layout& l, const QString& band, bool newPage, bool cost = false)
{
    rep::Band& gp = l.addBand(band, BandKind::GroupHeader, 16);
    // A group ends when this field changes from one row to the next. The rows must therefore
    // arrive sorted by it, which leaveReportLayout sees to for cost centres.
    gp.groupField = cost ? QStringLiteral("cost") : QStringLiteral("p5ppt");
    (void)newPage;   // the heading routine starts a new page per group from the page box
    gp.add(Element::label(band + QStringLiteral("cap"), 0, 2, cost ? QStringLiteral("Cost Centre") : QStringLiteral("Pay Point"), 60)).bold();
    gp.add(Element::text(band + QStringLiteral("code"), 62, 2, gp.groupField, 40)).bold();
    gp.add(Element::text(band + QStringLiteral("desc"), 104, 2, cost ? QStringLiteral("costdesc") : QStringLiteral("p1desc"), 200)).bold();
}

// Normal leave by pay point (and by cost centre in two currencies): the columns of the printed
// report, left to right. By cost centre in one currency: the rate and the values of leave earned,
// taken and due.
std::vector<LeaveCol> normalColumns(const LeaveReportOptions& o)
{
    // Both column lists begin with number and name; normalPrinted gives those two fixed places and
    // treats what follows as figures to be added up. A further text column cannot simply be put in
    // the middle.
    if (o.byCost() && !(leaveTwoCurrencies() && !o.convert)) {
        std::vector<LeaveCol> cols{{"Employee", "No.", "p5number", nullptr}, {"", "Name", "full", nullptr}};
        if (o.printSalary)
            cols.push_back({"", "Salary", "salary", "##,###,###,##0.##"});
        for (const LeaveCol& c : std::vector<LeaveCol>{{"Leave", "Rate", "ratecomb", "##,###,##0.0000"},    {"Leave", "B/fwd", "bf", "##,###,###,##0.000"},
                                             {"Leave", "Taken", "taken", "##,###,###,###.###"},   {"Leave", "Allow", "allow", "##,###,###,##0.000"},
                                             {"", "Jnls", "jnls", "##,###,###,###.###"},          {"", "CILL", "cill", "##,###,###,###.###"},
                                             {"Leave", "Due", "due", "####,###,##0.000"},         {"Lve Allow", "Value", "allowval", "##,###,###,##0.##"},
                                             {"Value of", "Lve Taken", "takenval", "##,###,###,###.##"}, {"Value of", "Leave Due", "dueval", "##,###,###,##0.##"}})
            cols.push_back(c);
        return cols;
    }
    std::vector<LeaveCol> cols{{"Employee", "No.", "p5number", nullptr},       {"", "Name", "full", nullptr},
                          {"Leave", "Due", "due", "####,###,##0.000"},     {"Leave", "B/fwd", "bf", "##,###,###,##0.000"},
                          {"Leave", "Taken", "taken", "##,###,###,###.###"}, {"Leave", "Allow", "allow", "##,###,###,##0.000"},
                          {"", "Jnls", "jnls", "##,###,###,###.###"},     {"", "CILL", "cill", "##,###,###,###.###"}};
    // In this list the value of leave allowed goes with the salary option, while the
    // single-currency cost-centre list above shows it regardless.
    if (o.printSalary) {
        cols.push_back({"", "Salary", "salary", "##,###,###,##0.##"});
        cols.push_back({"Allow", "Value", "allowval", "##,###,###,##0.##"});
    }
    cols.push_back({"Value of", "CILL", "cillval", "##,###,###,###.##"});
    cols.push_back({"Value of", "Lve Taken", "takenval", "##,###,###,###.##"});
    cols.push_back({"Value of", "Lve Due", "dueval", "##,###,###,##0.##"});
    if (usdColumns(o)) {
        if (o.printSalary)
            cols.push_back({"US$", "Salary", "usdsalary", "##,###,###,##0.##"});
        cols.push_back({"US$", "Allow", "usdallow", "##,###,###,##0.##"});
        cols.push_back({"US$ CILL", "Lve Taken", "usdtakencill", "##,###,###,###.##"});
        cols.push_back({"US$", "Lve Due", "usddue", "##,###,###,##0.##"});
    }
    return cols;
}

// Gives the mask for a column's total, which can differ from the mask of its rows: "taken" has up
// to three decimals in a row and two in the total. Salary and the US$ amounts match no test and
// take the last mask.
QString sumMask(const char* field)
{
    const QString f = QString::fromLatin1(field);
    if (f == QLatin1String("due")) return QStringLiteral("####,###,##0.000");
    if (f == QLatin1String("bf") || f == QLatin1String("allow")) return QStringLiteral("##,###,###,##0.000");
    if (f == QLatin1String("jnls") || f == QLatin1String("cill")) return QStringLiteral("####,###,##0.###");
    if (f == QLatin1String("taken")) return QStringLiteral("##,###,###,##0.##");
    if (f == QLatin1String("allowval") || f == QLatin1String("cillval") || f == QLatin1String("takenval") || f == QLatin1String("dueval"))
        return QStringLiteral("##,###,###,##0.00");
    return QStringLiteral("##,###,###,##0.##");
}

rep::LayoutPtr normalPrinted(const LeaveReportOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // addBand returns references into this list, so room is made for more than the six bands
    // added; a band moved by growth would leave such a reference dangling.
    l->bands.reserve(8);
    l->title = o.byCost() && leaveTwoCurrencies() && !o.convert ? QStringLiteral("Leave Report by Cost Centre") : QStringLiteral("Leave Report");
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    leavePageHeader(*l, o, QString(), width);
    const std::vector<LeaveCol> cols = normalColumns(o);
    // Number and name take 130 units and the other columns share the rest evenly. For a usable
    // width of 770 and 13 columns, w is (770 - 130) / 11, about 58.2. The floor of 34 keeps
    // figures legible, but once it applies the columns may need more than the page width.
    const double name = 90, w = std::max(34.0, (width - 40 - name) / double(cols.size() - 2));
    // The columns start at 0, 40 and 130, and from there at steps of w, so the fourth starts at
    // 130 + w.
    auto left = [&](size_t i) { return i == 0 ? 0.0 : i == 1 ? 40.0 : 40.0 + name + (i - 2) * w; };
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    for (size_t i = 0; i < cols.size(); ++i) {
        ch.add(Element::label(QStringLiteral("qrhtop") + QString::number(i), left(i), 0, QString::fromLatin1(cols[i].top), i == 1 ? name : w)).bold();
        ch.add(Element::label(QStringLiteral("qrhbot") + QString::number(i), left(i), 11, QString::fromLatin1(cols[i].bottom), i == 1 ? name : w)).bold();
    }
    groupBands(*l, o.byCost() ? QStringLiteral("dtbcost") : QStringLiteral("dtbppt"), o.newPage, o.byCost());
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString f = QString::fromLatin1(cols[i].field);
        // The number gets 38 units of its 40 and the name 2 fewer than its share, which leaves a
        // gap before the next column.
        if (!cols[i].mask)
            d.add(Element::text(QStringLiteral("qrd") + f, left(i), 0, f, i == 1 ? name - 2 : 38));
        else
            d.add(Element::number(QStringLiteral("qrd") + f, left(i), 0, f, QString::fromLatin1(cols[i].mask), w - 2)).right();
    }
    // Serves the pay-point or cost-centre footer and the report summary alike. The prefix `p`
    // keeps the element names of the two bands apart.
    const auto totals = [&](rep::Band& b, const QString& p, bool footer) {
        const QString caption = !o.byCost() ? QStringLiteral("Totals") : footer ? QStringLiteral("Cost Centre Totals") : QStringLiteral("Company Totals");
        b.add(Element::label(p + QStringLiteral("cap"), 0, 2, caption, 90)).bold();
        b.add(Element::sum(p + QStringLiteral("count"), 0, 16, QStringLiteral("one"), QStringLiteral("##,##0"), 36)).right();
        b.add(Element::label(p + QStringLiteral("emps"), 38, 16, QStringLiteral("Employees"), 60));
        for (size_t i = 2; i < cols.size(); ++i) {
            const QString f = QString::fromLatin1(cols[i].field);
            if (f == QLatin1String("ratecomb"))
                continue;   // a rate is not added up
            // Totals stand alternately at heights 2 and 16, even columns above and odd ones below,
            // so that long sums in neighbouring columns are not side by side on one line.
            b.add(Element::sum(p + f, left(i), i % 2 ? 16 : 2, f, sumMask(cols[i].field), w - 2)).right();
        }
        (void)footer;
    };
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 30);
    // Must be the name that groupBands was given above, chosen by the same test, or the footer
    // belongs to no group.
    fp.footerOf = o.byCost() ? QStringLiteral("dtbcost") : QStringLiteral("dtbppt");
    totals(fp, QStringLiteral("qrfp"), true);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    totals(s, QStringLiteral("qrs"), false);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(61, QLatin1Char('*')) + kEndOfReport + QString(106, QLatin1Char('*')), width)).centre();
    return l;
}

rep::LayoutPtr otherPrinted(const LeaveReportOptions& o)
{
    // The form for other leave types: no rates or values, just the quantity for the month and for
    // the year, on the page as it comes without turning it to landscape.
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->bands.reserve(8);
    l->title = QStringLiteral("Leave Report");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    leavePageHeader(*l, o, QStringLiteral("2"), width);
    const QString unit = lveunit();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    // The left edges and widths here are repeated in the detail and total bands below; moving a
    // column means changing them in all three.
    const std::vector<std::tuple<QString, QString, double, double>> heads{{QStringLiteral("Employee"), QStringLiteral("Number"), 0, 50},
                                                                          {QString(), QStringLiteral("Name"), 52, 120},
                                                                          {QString(), QStringLiteral("First Name"), 174, 100},
                                                                          {QStringLiteral("MTD"), unit, 300, 80},
                                                                          {QStringLiteral("YTD"), unit, 390, 80}};
    int n = 0;
    for (const auto& [top, bottom, left, w] : heads) {
        ch.add(Element::label(QStringLiteral("qrhtop") + QString::number(n), left, 0, top, w)).bold();
        ch.add(Element::label(QStringLiteral("qrhbot") + QString::number(n), left, 11, bottom, w)).bold();
        ++n;
    }
    // The group has its own name here, and printLeaveReport passes that name for leave types other
    // than normal.
    groupBands(*l, QStringLiteral("dtbppt2"), o.newPage);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), 50));
    d.add(Element::text(QStringLiteral("qrdname"), 52, 0, QStringLiteral("p5name"), 120));
    d.add(Element::text(QStringLiteral("qrdfirst"), 174, 0, QStringLiteral("first"), 100));
    d.add(Element::number(QStringLiteral("qrdmtd"), 300, 0, QStringLiteral("mtd"), QStringLiteral("###,###,##0.00"), 80)).right();
    d.add(Element::number(QStringLiteral("qrdytd"), 390, 0, QStringLiteral("ytd"), QStringLiteral("###,###,##0.00"), 80)).right();
    const auto totals = [&](rep::Band& b, const QString& p, const QString& caption) {
        b.add(Element::sum(p + QStringLiteral("count"), 0, 2, QStringLiteral("one"), QStringLiteral("##,##0"), 40)).right();
        b.add(Element::label(p + QStringLiteral("printed"), 44, 2, QStringLiteral("Employees Printed"), 90));
        b.add(Element::label(p + QStringLiteral("cap"), 174, 2, caption, 100)).bold();
        b.add(Element::sum(p + QStringLiteral("mtd"), 300, 2, QStringLiteral("mtd"), QStringLiteral("###,###,##0.00"), 80)).right();
        b.add(Element::sum(p + QStringLiteral("ytd"), 390, 2, QStringLiteral("ytd"), QStringLiteral("###,###,##0.00"), 80)).right();
    };
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 16);
    fp.footerOf = QStringLiteral("dtbppt2");
    totals(fp, QStringLiteral("qrfp"), QStringLiteral("Pay Point Totals"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 32);
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"));
    s.add(Element::label(QStringLiteral("qrlend"), 0, 18, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width)).centre();
    return l;
}

using reportshared::col;

// The spreadsheet: one title band with the column captions, the rows, the totals of the printed
// rows (pay-point bands only with "Excel Pay Point Totals").
rep::LayoutPtr leaveSheet(const LeaveReportOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep3"));
    l->bands.reserve(8);
    l->title = QStringLiteral("Leave Report");
    // A sheet has no page edge to respect. The longest list, normal leave with salaries, has 23
    // columns of width 38, and this width keeps them in one row.
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    const QStringList title{QStringLiteral("Quorin"), QStringLiteral("Version"), QStringLiteral("Company"), QStringLiteral("Pay Date"),
                            QStringLiteral("Leave Report"), headText(o)};
    // Runs parallel to the list of captions; the loop takes names by the caption's index, so both
    // need the same length.
    const QStringList names{QStringLiteral("qrlprog1"), QStringLiteral("qreversion"), QStringLiteral("qrlcomp1"), QStringLiteral("qredate"),
                            QStringLiteral("qretitle"), QStringLiteral("qrehead")};
    for (int i = 0; i < title.size(); ++i)
        t.add(Element::label(names[i], col(i), 0, title[i], 38));
    std::vector<std::pair<QString, QString>> cols;
    if (o.byCost()) {
        cols = {{"Cost Centre", "cost"}, {"No.", "p5number"}, {"Name", "p5name"}, {"First Name", "first"}, {"Salary", "salary"},
                {"Lve Rate", "rate"},    {"B/fwd", "bf"},     {"LveTaken", "taken"}, {"Jnls", "jnls"},     {"Allow", "allow"},
                {"CILL", "cill"},        {"LveDue", "due"},   {"Lve Taken Value", "takenval"}, {"Lve Due Value", "dueval"}};
        if (leaveTwoCurrencies() && !o.convert)
            for (const auto& c : std::vector<std::pair<QString, QString>>{{"US$ Salary", "usdsalary"}, {"US$ Allow", "usdallow"},
                                                                           {"US$ CILL/ Leave Taken", "usdtakencill"}, {"US$ Leave Due", "usddue"}})
                cols.push_back(c);
    } else if (o.normal()) {
        cols = {{"Pay Pt", "p5ppt"},       {"No.", "p5number"},       {"Cost", "cost"},          {"Name", "p5name"},
                {"First Name", "first"},   {"Lve Rate", "rate"},      {"US$ Lve Rate", "usdrate"}, {"B/fwd", "bf"},
                {"LveTaken", "taken"},     {"Jnls", "jnls"},          {"Allow", "allow"},        {"Allow Val", "allowval"},
                {"Allow US$ Value", "usdallow"}, {"CILL", "cill"},    {"CILL Value", "cillval"}, {"CILL US$ Value", "usdtakencill"},
                {"LveDue", "due"},         {"Lve Due Value", "dueval"}, {"Lve Due US$ Value", "usddue"}, {"Lve Taken Value", "takenval"},
                {"Lve Taken US$ Value", "usdtaken"}};
        if (o.printSalary) {
            cols.push_back({QStringLiteral("Salary"), QStringLiteral("salary")});
            cols.push_back({QStringLiteral("US$ Salary"), QStringLiteral("usdsalary")});
        }
    } else {
        cols = {{"Pay Pt", "p5ppt"}, {"No.", "p5number"}, {"Name", "p5name"}, {"First Name", "first"}, {"MTD", "mtd"}, {"YTD", "ytd"}};
    }
    // The number of leading text columns in the list chosen above: four by cost centre, five for
    // normal leave, four for other types. Detail cells from this index on are numbers and the
    // totals start here, so a text column added at the front must raise it.
    const int textCols = o.byCost() ? 4 : o.normal() ? 5 : 4;
    for (int i = 0; i < int(cols.size()); ++i)
        t.add(Element::label(QStringLiteral("qrehcol") + QString::number(i), col(i), 12, cols[i].first, 38));
    // The footer further down is added under the same condition; the two must change together.
    if (o.normal() && o.pptTotals)
        groupBands(*l, o.byCost() ? QStringLiteral("dtbcost") : QStringLiteral("dtbppt"), false, o.byCost());
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    const QString mask = o.normal() ? QStringLiteral("##0.###") : QStringLiteral("##0.00");
    for (int i = 0; i < int(cols.size()); ++i) {
        if (i < textCols)
            d.add(Element::text(QStringLiteral("qre") + cols[i].second, col(i), 0, cols[i].second, 38));
        else
            d.add(Element::number(QStringLiteral("qre") + cols[i].second, col(i), 0, cols[i].second, mask, 38));
    }
    // The count and its caption take the first two columns and the sums start after the text
    // columns, so the third is free for the cost-centre and company captions.
    const auto totals = [&](rep::Band& b, const QString& p) {
        b.add(Element::sum(p + QStringLiteral("count"), col(0), 0, QStringLiteral("one"), QStringLiteral("##,##0"), 38));
        b.add(Element::label(p + QStringLiteral("printed"), col(1), 0, QStringLiteral("Employees Printed"), 38));
        for (int i = textCols; i < int(cols.size()); ++i) {
            // Quantities are totalled to three decimals; the remaining columns of normal leave get
            // two.
            const bool qty = cols[i].second == QLatin1String("bf") || cols[i].second == QLatin1String("taken") || cols[i].second == QLatin1String("jnls")
                             || cols[i].second == QLatin1String("allow") || cols[i].second == QLatin1String("cill") || cols[i].second == QLatin1String("due");
            b.add(Element::sum(p + cols[i].second, col(i), 0, cols[i].second,
                               !o.normal() ? QStringLiteral("####,###,##0.##") : qty ? QStringLiteral("##0.000") : QStringLiteral("##0.00"), 38));
        }
    };
    if (o.normal() && o.pptTotals) {
        rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 12);
        fp.footerOf = o.byCost() ? QStringLiteral("dtbcost") : QStringLiteral("dtbppt");
        totals(fp, QStringLiteral("qrfp"));
        if (o.byCost())
            fp.add(Element::label(QStringLiteral("qrfpcost"), col(2), 0, QStringLiteral("Cost Totals"), 38));
    }
    // By cost centre the company totals print only with the group totals.
    if (!o.byCost() || o.pptTotals) {
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
        totals(s, QStringLiteral("qrs"));
        if (o.byCost())
            s.add(Element::label(QStringLiteral("qrscomp"), col(2), 0, QStringLiteral("Company Totals"), 38));
    }
    return l;
}


} // namespace

// Tells whether the company's leave is split over two currencies. With periodmode other than "A"
// or "N" the answer is yes at once; with "A" and p7flag122 "E" it is yes because the two differ;
// with "A" in both it is no. Titles and cost-centre columns depend on it, together with the
// convert option.
bool leaveTwoCurrencies()
{
    const Context& c = ctx();
    const bool single = trimmedIs(c.periodmode, "A") || trimmedIs(c.periodmode, "N");
    if (!single)
        return true;
    if (c.p7flag122.trimmed() != c.periodmode.trimmed())
        return true;
    return (trimmedIs(c.p7flag122, "E") || trimmedIs(c.p7flag122, "C")) && !trimmedIs(c.q1flag34, "N");
}

QString leaveReportTitle(const LeaveReportOptions& o)
{
    // Called first because vars().filedate is read further down.
    h44filedate();
    QString t = o.historical ? QStringLiteral("Hist") : o.yearToDate ? QStringLiteral("YTD") : QStringLiteral("MTD");
    if (!o.normal())
        t += QLatin1Char(' ') + o.lvetype;
    t += QStringLiteral(" Leave") + vars().filedate + (o.byCost() ? QStringLiteral(" By Cost") : QStringLiteral(" By Ppt"));
    if (leaveTwoCurrencies() && !o.convert)
        t += QStringLiteral(" Both Curr");
    const FrameOptions& r = o.ranges;
    if (!r.fromppt.isEmpty() || !r.toppt.isEmpty()) {
        // The whole list of pay points (the company-total row "999" is none) names none.
        const PayPointRange own = companyPayPointRange(db(), ctx().c2comp);
        // Pay points are named when the choice is narrower than the company's own range: "01" to
        // "05" adds "p01-05", and "01" alone adds "p01". Both sides are trimmed so that padding
        // makes no difference.
        if (r.fromppt.trimmed() != own.first.trimmed() || r.toppt.trimmed() != own.last.trimmed())
            t += r.fromppt == r.toppt ? QStringLiteral("p") + r.fromppt.trimmed()
                                      : QStringLiteral("p") + r.fromppt.trimmed() + QLatin1Char('-') + r.toppt.trimmed();
    }
    return t;
}

bool runLeaveReport(const LeaveReportOptions& o, LeaveReportResult& out, Progress* progress)
{
    // Works through the employees and fills the session's figures. The result is zeroed at the
    // start and `ran` is set at the very end, so a failed run cannot look like a finished one.
    out = LeaveReportResult{};
    Context& c = ctx();
    PayRun& r = payrun();
    // The values held here are the ones the start and employee steps overwrite. A further setting
    // changed in those steps needs its own held copy and its line in the block that puts them
    // back.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod, heldView = c.viewperiod, heldMax = c.lvemax;
    const QString heldType = c.lvetype, heldDesc = c.lvedesc, heldSlots = r.slotsactive, heldMode = r.lvemode, heldInclude = r.lveinclude,
                  heldAdd = r.lveaddallow;
    LeaveReportKept& kept = currentSession().kept<LeaveReportKept>();
    kept.comp = c.c2comp;
    // Emptied before the run, so figures of an earlier report cannot mix with this one.
    kept.rows.clear();
    // The current-staff option counts in the current tax year and outside history. Elsewhere scope
    // "Y" is used, since someone who has left since may have had leave at the time.
    const bool current = o.currentOnly && o.year == c.c2taxyear && !o.historical;
    FrameOptions f = o.ranges;
    f.staffscope = current ? QStringLiteral("C") : QStringLiteral("Y");
    f.showabsent = o.includeAbsent ? QStringLiteral("Y") : QStringLiteral("N");
    f.reportno = 61;
    const double x = c.c3crossrate;
    const bool normal = o.normal();
    const bool mayWrite = routinesMayWrite(o.historical);
    // The leave figures of every employee from the company's rows read at once (the leave routine's
    // rule): normal leave in the run's mode; another type year to date and for the period.
    CompanyLeaveDue company, companyPeriod;
    FrameSteps steps;
    steps.start = [&] {
        // The settings from here on must stand before company.read(), which works by the mode and
        // leave type found in the shared state.
        c.viewyear = o.year;
        c.lvetype = o.lvetype;
        c.lvedesc = o.lvedesc;
        // The aggregate yields a row even when the leave type is not on file, and coalesce then
        // makes the maximum 0.
        c.lvemax = db().scalar(QStringLiteral("select coalesce(max(l2max), 0) from qvlvetype where l2comp = ? and l2lvetype = ?"), {c.c2comp, o.lvetype})
                       .toInt();
        r.lveaddallow = QStringLiteral("Y");
        r.slotsactive = QStringLiteral("N");
        // A historical run stands at the chosen period, its leave as at that period.
        r.lveinclude = o.historical ? QStringLiteral("Y") : QStringLiteral("N");
        // All three periods are set to the chosen one, so that the routines stand at that period
        // whichever they look at. Other runs leave them as they were.
        if (o.historical)
            c.fromperiod = c.toperiod = c.viewperiod = o.period;
        if (normal) {
            r.lvemode = o.historical ? QStringLiteral("M") : o.yearToDate ? QStringLiteral("Y") : QStringLiteral("M");
            company.read();
        } else {
            // The mode is changed between the two reads: the first object holds the year to date
            // and the second the period, and the employee step takes from both.
            r.lvemode = QStringLiteral("Y");
            company.read();
            r.lvemode = QStringLiteral("M");
            companyPeriod.read();
        }
    };
    steps.employee = [&](const FrameEmployee& e) {
        // Returning false leaves the employee out of the marked rows, before the costlier work of
        // locating his master and rates.
        if (!leaveInRange(o.ranges, e))
            return false;
        c.m1number = e.key;
        e51locatemaster();
        LeaveFigures g;
        bool printed = false;
        if (c.foundflag == QLatin1String("Y")) {
            c.viewyear = o.year;
            if (normal) {
                // Set again for each employee because the mode lives in shared registers that the
                // routines run for the previous one also use.
                r.lvemode = o.historical ? QStringLiteral("M") : o.yearToDate ? QStringLiteral("Y") : QStringLiteral("M");
                double rz = 0, ru = 0, sz = 0, su = 0;
                // His figures by his stored number: "9" and "    9" are two employees.
                const bool walk = company.needsWalk(e.key);
                if (!walk)
                    takeFigures(r, company, e.key);
                // Rates and salary are worked out inside the savepoint since those routines may
                // write too. Their results come out through the variables captured by reference,
                // which the rollback does not touch.
                undone(mayWrite, [&] {
                    if (walk) {
                        // Cleared first so that a value left from the previous employee cannot be
                        // taken for this one's.
                        r.lvecurrcill = 0;
                        leaveFigures(r);
                    }
                    ratesAndSalary(o.printSalary, rz, ru, sz, su);
                });
                // Read after the savepoint is rolled back; the registers are memory and still hold
                // the figures. For a historical run with B 10, T -4, J 1, Cy 2 and A 2.5, the
                // leave due below is 10 - 4 + 1 - 2 + 2.5 = 7.5.
                const double B = r.lvebf, T = r.lvetaken, A = r.lveallowed, J = r.lvejournals, X = r.lvethisallow;
                // Days cashed in lieu, as a positive number of days: the routine carries the year's as a
                // deduction, as at a chosen period (historical) as they were paid.
                const double Cy = o.historical ? r.lvecill : -r.lvecill, Cm = r.lvecurrcill;
                // As at a chosen period the routine adds the days cashed to the leave due; a day cashed
                // in lieu is a day no longer due, as in every other run.
                const double D = o.historical ? dec3(B + T + J - Cy + A) : r.lvedue;
                // Conversion needs both the option and a periodmode other than "N" and "A";
                // otherwise the US$ figures stay out of the local ones.
                const bool conv = o.convert && !(trimmedIs(c.periodmode, "N") || trimmedIs(c.periodmode, "A"));
                g.bf = dec3(B);
                g.jnls = J;
                g.rateUsd = ru;
                g.rate = rz;
                g.salary = sz;
                // A local salary of 1000 and a US$ salary of 200 at a cross rate of 1.5 give 1300.
                // salaryUsd keeps the 200 unconverted.
                if (conv)
                    g.salary += dec3(su * x);
                g.salaryUsd = su;
                // Each currency is rounded to cents before the two are added. For 7.5 days at
                // 20.1234 the local part is 150.93; at a US$ rate of 2 and cross rate 1.5 the
                // other part is 15.00 × 1.5 = 22.50, together 173.43.
                const double V = leaveCents(D * rz);
                g.dueUsd = leaveCents(D * ru);
                g.dueValue = V + (conv ? leaveCents(g.dueUsd * x) : 0);
                // History and year to date take the year's figure, month to date that of the
                // current period.
                const double C = o.historical ? Cy : o.yearToDate ? Cy : Cm;
                g.cill = C;
                g.taken = dec3(T);
                g.takenCillUsd = dec3((T - C) * ru);
                // The converted part is rounded to three decimals before it is added: 20.1234 plus
                // 2 × 1.5 gives 23.1234.
                const double R = rz + (conv ? dec3(ru * x) : 0);
                g.rateComb = R;
                g.allow = A;
                g.allowValue = dec3(R * A);
                g.allowUsd = dec3(ru * A);
                // In cost-centre order the leave taken is valued with the days cashed in lieu.
                g.takenValue = o.byCost() ? leaveCents(R * (T + C)) : leaveCents(R * T);
                g.takenUsd = dec3(ru * T);
                // The days are held as a positive number and their value as a negative one: 2 days
                // at a combined rate of 20 give -40.
                g.cillValue = -leaveCents(R * C);
                g.due = D;
                // One non-zero figure is enough, including leave allowed in this period when the
                // balance itself is nil. An employee with none of them is printed if zero balances
                // were asked for.
                printed = D != 0 || B != 0 || T != 0 || X != 0 || o.includeZero;
            } else {
                // The same registers are filled twice, so the year's sum must be stored before the
                // period's figures replace it. The option for zero balances plays no part for
                // these types.
                takeFigures(r, company, e.key);
                g.ytd = dec3(r.lvetaken + r.lvejournals);
                takeFigures(r, companyPeriod, e.key);
                g.mtd = leaveCents(r.lvetaken + r.lvejournals);
                printed = g.ytd != 0 || g.mtd != 0;
            }
        }
        // The routines above work on the same Context fields, so the employee's identity is set
        // once more from the frame before the step returns, whether or not his master was found.
        c.m1number = e.key;
        c.m1name = e.name;
        c.m1first = e.first;
        c.m1ppt = e.ppt;
        // Figures are stored exactly for those reported as printed, which keeps them in step with
        // the marked work rows.
        if (printed)
            kept.rows.insert(e.key, g);
        return printed;
    };
    FrameCounts n;
    bool ok = false;
    try {
        // An exception is turned into a plain failure here so that the lines putting the shared
        // settings back are reached in either case.
        ok = runWorkRows(f, steps, n, progress);
    } catch (...) {
        ok = false;
    }
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewperiod = heldView;
    c.lvetype = heldType;
    c.lvedesc = heldDesc;
    c.lvemax = heldMax;
    r.slotsactive = heldSlots;
    r.lvemode = heldMode;
    r.lveinclude = heldInclude;
    r.lveaddallow = heldAdd;
    // Open tables may show leave or pay rows that were generated and then rolled back, so they are
    // read again, after a failure as well.
    for (Table* t : {&dm().qvltrantbl, &dm().qvtrantbl, &dm().qvmoneytbl})
        if (t->isActive())
            t->refresh();
    if (!ok) {
        // Figures of the employees done before the failure are dropped, so that a later layout
        // cannot print part of a company.
        kept.rows.clear();
        return false;
    }
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

// Joins the kept figures to the marked work rows and returns the layout for the output chosen. It
// needs a completed run, and the layout it returns is valid until the next call in the session.
rep::LayoutPtr leaveReportLayout(const LeaveReportOptions& o, const QString& printmode)
{
    LeaveForms& forms = currentSession().kept<LeaveForms>();
    // Replaces the previous form and so frees the rows that an earlier layout points to.
    forms.form = std::make_unique<LeaveForm>();
    LeaveForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(kLeaveFields);
    const LeaveReportKept& kept = currentSession().kept<LeaveReportKept>();
    QHash<QString, std::pair<QString, QString>> names;   // first name, cost centre
    QSqlQuery q = db().exec(QStringLiteral("select m1number, m1first, m1cost from qvmaster where m1comp = ?"), {ctx().c2comp});
    while (q.next())
        names.insert(numberKey(q.value(0)), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    FrameOptions range = o.ranges;
    // leaveInRange takes two empty limits to mean everyone; here the upper limit is filled in
    // instead, with a text that sorts after letters and digits in ASCII order.
    if (range.fromppt.isEmpty() && range.toppt.isEmpty())
        range.toppt = QStringLiteral("~~~");   // every pay point
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(range);
    QHash<QString, QString> costs;
    QSqlQuery cq = db().exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {ctx().c2comp});
    while (cq.next())
        costs.insert(cq.value(0).toString().trimmed(), cq.value(1).toString().trimmed());
    // Pay point order as the work rows come; cost-centre order by cost centre, then employee.
    std::vector<int> order;
    // Positions are sorted rather than the rows, so the work rows stay as they are and pay-point
    // order needs no sorting at all.
    for (int i = 0; i < marked->count(); ++i)
        order.push_back(i);
    // Numbers are compared as trimmed text, so "10" comes before "9". Employees without a cost
    // centre have an empty one and form the first group. Rows equal in both keep their order from
    // the work table.
    if (o.byCost())
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString na = marked->at(a, QStringLiteral("p5number")).toString().trimmed();
            const QString nb = marked->at(b, QStringLiteral("p5number")).toString().trimmed();
            const QString ca = names.value(marked->at(a, QStringLiteral("numberkey")).toString()).second,
                          cb = names.value(marked->at(b, QStringLiteral("numberkey")).toString()).second;
            return ca != cb ? ca < cb : na < nb;
        });
    for (int i : order) {
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        // His figures and names by his stored number: "9" and "    9" are two employees.
        const QString key = marked->at(i, QStringLiteral("numberkey")).toString();
        // Passes over marked rows that have no figures, and all rows when the figures were made
        // for another company.
        if (kept.comp != ctx().c2comp || !kept.rows.contains(key))
            continue;
        const LeaveFigures g = kept.rows.value(key);
        const auto nm = names.value(key);
        const QString name = marked->at(i, QStringLiteral("p5name")).toString().trimmed();
        QString full = marked->at(i, QStringLiteral("p5fullname")).toString().trimmed();
        // The surname stands in when the work row has no full name, so the name column is not left
        // blank.
        if (full.isEmpty())
            full = name;
        // The values follow kLeaveFields position by position; the constant 1 is the field that
        // the employee counts add up.
        form.rows->append({marked->at(i, QStringLiteral("p5ppt")).toString().trimmed(), marked->at(i, QStringLiteral("p1desc")).toString().trimmed(), number,
                           name, nm.first, full, nm.second, g.due, g.bf, g.taken, g.allow,
                           g.jnls, g.cill, g.salary, g.allowValue, g.cillValue, g.takenValue, g.dueValue, g.salaryUsd, g.allowUsd, g.takenCillUsd,
                           g.dueUsd, g.takenUsd, g.rate, g.rateUsd, g.mtd, g.ytd, 1, costs.value(nm.second), g.rateComb});
    }
    // The spreadsheet is tested for first, as it serves both normal leave and other types.
    form.layout = printmode == QLatin1String("E") ? leaveSheet(o) : o.normal() ? normalPrinted(o) : otherPrinted(o);
    // Just a pointer: the form in the session stays the owner of the rows.
    form.layout->rows = form.rows.get();
    return form.layout;
}

bool printLeaveReport(const LeaveReportOptions& o)
{
    Context& c = ctx();
    const rep::LayoutPtr lay = leaveReportLayout(o, c.printmode);
    // Taken after the layout is built, because that call replaces the form; a reference obtained
    // earlier would point to a freed one.
    LeaveForm& f = *currentSession().kept<LeaveForms>().form;
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    // The flags are changed for this one printout and put back below, as are the year and periods.
    const QString heldCall = c.callmode, heldFlag = c.p7flag84;
    c.viewyear = o.year;
    if (o.historical)
        c.fromperiod = c.toperiod = o.period;
    c.p7flag84 = QStringLiteral("N");
    c.callmode = o.yearToDate ? QStringLiteral("P") : QStringLiteral("C");
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The heading code receives the address of a local object here, which is why the pointer is
    // set to null again once the output is done.
    r.newpagebox = &page;
    if (c.printmode == QLatin1String("E"))
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, o.byCost() ? QStringLiteral("dtbcost") : o.normal() ? QStringLiteral("dtbppt") : QStringLiteral("dtbppt2"),
                        o.normal() ? QString() : QStringLiteral("2"));
    // Sends the report with the settings above in force; the result is held so that they can be
    // put back before returning.
    const bool sent = n114pdatehds();
    r.newpagebox = nullptr;
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.callmode = heldCall;
    c.p7flag84 = heldFlag;
    return sent;
}

// The whole job in its required order. After a failed run nothing is printed; false can also mean
// that the run succeeded and the output did not, in which case `out` shows that it ran.
bool leaveReportOutput(const LeaveReportOptions& o, LeaveReportResult& out, Progress* progress)
{
    if (!runLeaveReport(o, out, progress))
        return false;
    return printLeaveReport(o);
}

} // namespace qv
