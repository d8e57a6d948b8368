/*
 * Produces two leave listings: one by pay point that gives each employee's leave figures followed
 * by the year's leave and allowance lines, and a flat listing of leave journals and allowances
 * over a range of periods. For the first, a run works out the figures, marks who is to print and
 * keeps figures and lines in the session; the layout step then joins the marked work rows to what
 * was kept. The journal listing needs no run and reads its rows straight from the database. Both
 * put their data into in-memory rows tagged with a one-letter kind, and one detail band prints all
 * kinds. The print functions set shared context variables around the heading routine and put them
 * back afterwards.
 */
#include "reports/masterfile/leavetrans.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/session.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leavedueset.h"
#include "payroll/rules/payrun.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <tuple>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::numberKey;

// Three decimals for quantities and allowances; the brought forward figure of the printed layout
// uses kMoney9 instead.
const QString kLeaveTranQty = QStringLiteral("###,###,##0.000");
using reportshared::kMoney9;
using reportshared::kCount;

// One employee's figures from the run. The zero defaults matter: they are what the print shows for
// an employee the kept run does not hold.
struct Due {
    double due = 0, bf = 0, curr = 0;
};

// One leave transaction to print. It is filled in two places, keepLines from the run's rows and
// leaveRowsOf from qvltran, so a field the print needs has to be set in both, or the output would
// depend on which source was used.
struct LeaveRow {
    int taxyear = 0, period = 0;
    QString paydate, refer, lvetype, ldesc, ttype, tdesc, from, datefrom, to, comment;
    double qty = 0;
};

// One pay period's leave allowance and cash in lieu. Both sources fill it by position, so the
// order of the members must stay period, paydate, cill, allow; swapping the two doubles would
// still compile.
struct AllowRow {
    int period = 0;
    QString paydate;
    double cill = 0, allow = 0;
};

// The leave figures of the last run, by employee number, and the lines of its year and leave type
// as it read them (the rows its figures come from), for its print.
struct LeaveDueKept {
    // The company the run was made for. The layout compares it with the current company before
    // using any figure or line kept here.
    QString comp;
    // Holds every employee who passed the range test, including those with nothing due who are not
    // marked. keepLines uses its keys to decide whose lines to keep.
    QHash<QString, Due> due;
    // Set last by keepLines. While it is false the lines below are not used and the layout reads
    // the stored ones instead.
    bool linesKept = false;
    int year = 0;
    QString lvetype;
    // Both hashes leave out an employee without lines, so a missing key means "no lines" and not
    // an error.
    QHash<QString, std::vector<LeaveRow>> leave;
    QHash<QString, std::vector<AllowRow>> allows;
};

// The lines of the year and leave type among the rows the run read, in the order of the statements
// below (leaveRowsOf, allowRowsOf).
void keepLines(LeaveDueKept& kept, CompanyLeaveDue& company, int year, const QString& lvetype)
{
    // Takes the rows out of the company object and moves their strings, so it must come after the
    // last figure has been asked of that object, and after kept.due is complete.
    kept.leave.clear();
    kept.allows.clear();
    const bool normal = lvetype == QLatin1String("LE");
    QHash<QString, CompanyLeaveDue::Employee> emps = company.takeEmployees();
    for (auto it = emps.begin(); it != emps.end(); ++it) {
        // Employees outside the range were never given figures, so their lines are dropped here
        // too.
        if (!kept.due.contains(it.key()))
            continue;
        std::vector<LeaveRow> lines;
        for (CompanyLeaveDue::LeaveRow& l : it->leave) {
            // The same three conditions as the query in leaveRowsOf: a quantity other than zero,
            // the year matched on actyear, and the one leave type. Change them together.
            if (l.qty == 0 || l.actyear != year || l.lvetype != lvetype)
                continue;
            LeaveRow r;
            r.taxyear = l.taxyear;
            r.period = l.period;
            r.paydate = std::move(l.paydate);
            r.refer = std::move(l.refer);
            // Moving the type away is possible only because the filter above has already compared
            // it.
            r.lvetype = std::move(l.lvetype);
            r.ldesc = std::move(l.ldesc);
            r.ttype = std::move(l.ttype);
            r.tdesc = std::move(l.tdesc);
            r.qty = l.qty;
            r.from = std::move(l.from);
            r.datefrom = std::move(l.datefrom);
            r.to = std::move(l.to);
            lines.push_back(std::move(r));
        }
        // Matches the "order by" of leaveRowsOf within one employee. The tax year comes before the
        // period since rows are chosen by actyear: if a line of 2023 period 12 and one of 2024
        // period 1 share an actyear, they print in that order, where period alone would turn them
        // round.
        const auto before = [](const LeaveRow& a, const LeaveRow& b) {
            return std::tie(a.taxyear, a.period, a.lvetype, a.ttype, a.from) < std::tie(b.taxyear, b.period, b.lvetype, b.ttype, b.from);
        };
        // Rows that arrive in order skip the sort. Lines equal on all five fields have no fixed
        // order among themselves, just as in the query.
        if (!std::is_sorted(lines.begin(), lines.end(), before))
            std::sort(lines.begin(), lines.end(), before);
        if (!lines.empty())
            kept.leave.insert(it.key(), std::move(lines));
        // Allowance lines belong to normal leave alone; for another type the layout does not ask
        // for them either.
        if (!normal)
            continue;
        // The year and period pair is only the sort key. AllowRow has no year, so the key travels
        // beside the row and is dropped once the order is settled.
        std::vector<std::pair<std::pair<int, int>, AllowRow>> allows;
        for (CompanyLeaveDue::TranRow& t : it->trans)
            if (t.actyear == year && t.allow != 0)
                allows.push_back({{t.year, t.period}, AllowRow{t.period, std::move(t.paydate), t.cill, t.allow}});
        const auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
        // The stable sort keeps rows of the same year and period in the order they were read.
        if (!std::is_sorted(allows.begin(), allows.end(), earlier))
            std::stable_sort(allows.begin(), allows.end(), earlier);
        std::vector<AllowRow> rows;
        rows.reserve(allows.size());
        for (auto& a : allows)
            rows.push_back(std::move(a.second));
        if (!rows.empty())
            kept.allows.insert(it.key(), std::move(rows));
    }
    // Year and type are recorded with the lines so that the layout can tell whether they answer
    // the options it was given.
    kept.year = year;
    kept.lvetype = lvetype;
    kept.linesKept = true;
}

// Shared empty lists for employees without lines. As both are const objects, the choice between
// one of them and a found list in leaveTransLayout yields a reference, and no list is copied.
const std::vector<LeaveRow> kNoLeave;
const std::vector<AllowRow> kNoAllow;

// Reads the lines from the database for a print whose options do not match the kept run. The
// result is keyed through numberKey, the form the layout looks employees up by, and not by the
// trimmed number, which could merge two employees.
QHash<QString, std::vector<LeaveRow>> leaveRowsOf(int year, const QString& lvetype)
{
    QHash<QString, std::vector<LeaveRow>> out;
    QSqlQuery q = db().exec(QStringLiteral("select l3number, l3taxyear, l3period, l3paydate, l3refer, l3lvetype, l3ldesc, l3ttype, l3tdesc, l3qty, "
                                           "l3from, l3datefrom, l3to from qvltran where l3comp = ? and l3qty <> 0 and l3actyear = ? and l3lvetype = ? "
                                           "order by l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from"),
                            {ctx().c2comp, year, lvetype});
    while (q.next()) {
        LeaveRow r;
        r.taxyear = q.value(1).toInt();
        r.period = q.value(2).toInt();
        r.paydate = q.value(3).toString().trimmed();
        r.refer = q.value(4).toString().trimmed();
        r.lvetype = q.value(5).toString().trimmed();
        r.ldesc = q.value(6).toString().trimmed();
        r.ttype = q.value(7).toString().trimmed();
        r.tdesc = q.value(8).toString().trimmed();
        r.qty = q.value(9).toDouble();
        r.from = q.value(10).toString().trimmed();
        r.datefrom = q.value(11).toString().trimmed();
        r.to = q.value(12).toString().trimmed();
        // Appending keeps the query's order within each employee; the order of the hash itself
        // does not matter, as the layout looks up one key at a time.
        out[numberKey(q.value(0))].push_back(r);
    }
    return out;
}

// The stored counterpart of the allowance part of keepLines: same year test on t1actyear, same
// exclusion of zero allowances. A period with cash in lieu but no allowance therefore gives no
// line.
QHash<QString, std::vector<AllowRow>> allowRowsOf(int year)
{
    QHash<QString, std::vector<AllowRow>> out;
    QSqlQuery q = db().exec(QStringLiteral("select t1number, t1period, t1paydate, t1cill, t1lveallow from qvtran where t1comp = ? and t1actyear = ? "
                                           "and t1lveallow <> 0 order by t1number, t1year, t1period"),
                            {ctx().c2comp, year});
    while (q.next())
        out[numberKey(q.value(0))].push_back({q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble()});
    return out;
}

// Decides whether an employee falls in the chosen range. With no pay point at either end everybody
// passes, and the employee numbers are not looked at.
bool leaveTranInRange(const FrameOptions& r, const FrameEmployee& e, bool employees)
{
    if (r.fromppt.isEmpty() && r.toppt.isEmpty())
        return true;
    // The number range counts only for current employees within a single pay point. With "02" to
    // "02" and first employee "100", an employee "099" of pay point "02" fails and "100" passes;
    // an empty end of the number range is open.
    if (employees && r.fromppt == r.toppt)
        return e.ppt == r.fromppt && (r.firstemp.isEmpty() || e.number >= r.firstemp) && (r.lastemp.isEmpty() || e.number <= r.lastemp);
    // A text comparison with both ends included: from "01" to "03" takes "02" but not "04". The
    // employee numbers play no part here.
    return e.ppt >= r.fromppt && e.ppt <= r.toppt;
}

using reportshared::runOn;
using reportshared::runAt;

// A form together with the data its layout prints. The layout refers to the rows by plain pointer,
// so the two are kept in one object.
struct LeaveTranForm : LayoutForm {
    LeaveTranForm() : LayoutForm(QStringLiteral("Tqvqgltran")) {}
    // Declared before the layout, hence destroyed after it, so the form's own layout does not
    // outlive its rows.
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// Keeps the current form alive in the session after leaveTransLayout returns. Building another
// layout replaces it and frees the rows of the earlier one, so an earlier layout must not be
// printed after that.
struct LeaveTranForms {
    std::unique_ptr<LeaveTranForm> form;
};

// The columns of the in-memory rows. The append calls in leaveTransLayout pass their 25 values by
// position, so a field added, removed or moved here needs the same change in all three of them.
const QStringList kLeaveTranFields{QStringLiteral("kind"),    QStringLiteral("ppt"),     QStringLiteral("pptdesc"), QStringLiteral("number"),
                          QStringLiteral("name"),    QStringLiteral("bf"),      QStringLiteral("curr"),    QStringLiteral("due"),
                          QStringLiteral("m2allow"), QStringLiteral("taxyear"), QStringLiteral("period"),  QStringLiteral("paydate"),
                          QStringLiteral("refer"),   QStringLiteral("lvetype"), QStringLiteral("ldesc"),   QStringLiteral("ttype"),
                          QStringLiteral("tdesc"),   QStringLiteral("qty"),     QStringLiteral("from"),    QStringLiteral("datefrom"),
                          QStringLiteral("to"),      QStringLiteral("cill"),    QStringLiteral("allow"),   QStringLiteral("empfirst"),
                          QStringLiteral("cilltext")};

using reportshared::isKind;

// Builds the paper layout. Normal leave gets extra columns and totals for brought forward,
// allowance and CILL; for another type these elements are not created at all, and the figure of
// the employee line is captioned as the total taken.
rep::LayoutPtr leaveTranPrintedLayout(const LeaveTransOptions& o, bool normal)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // Each band is filled completely before the next one is added, so no reference returned by
    // addBand is used after the band list has grown. Keep to that order when adding bands.
    l->bands.reserve(10);
    l->title = QStringLiteral("Leave Transaction Report");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 220)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Leave Transaction Report"), 150)).bold();
    h.add(Element::label(QStringLiteral("qrltype"), 290, 14, o.lvedesc, 100));
    // Uses the same test as the run: for a year other than the current tax year "current only" has
    // no effect, and the heading says so.
    h.add(Element::label(QStringLiteral("qrlcurrent"), 390, 14,
                         o.currentOnly && o.year == ctx().c2taxyear ? QStringLiteral("Current Employees only") : QStringLiteral("All YTD Employees"), 130));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 28, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 150));
    h.add(Element::label(QStringLiteral("qrlhead"), 290, 28, ctx().currcaption, 100));
    h.add(Element::label(QStringLiteral("qrlupdates"), 0, 42, QStringLiteral("Pay Updates"), 100));
    // Made as a label for its position and caption, then turned into a page number element before
    // it is added to the band.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 42, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    // Only the upper caption line depends on the flag; "Allow" stands below it for normal leave
    // whatever the flag says.
    const bool cillCaption = ctx().p7flag88.trimmed() == QLatin1String("N");
    const std::vector<std::tuple<const char*, const char*, double, double>> heads{
        {"", "Number", 0, 40},      {"", "Name", 42, 90},       {"", "Period", 134, 30},  {"", "Pay Date", 166, 52},
        {"", "Refer", 220, 40},     {"", "Leave Type", 262, 70}, {cillCaption && normal ? "CILL /" : "", normal ? "Allow" : "", 334, 40},
        {"Transaction", "Type", 376, 60}, {"", "Quantity", 438, 50}, {"From ", "Date", 490, 50}, {"To", "Date", 542, 50}};
    int n = 0;
    for (const auto& [top, bottom, left, w] : heads) {
        ch.add(Element::label(QStringLiteral("qrhtop") + QString::number(n), left, 0, QString::fromLatin1(top), w)).bold();
        ch.add(Element::label(QStringLiteral("qrhbot") + QString::number(n), left, 11, QString::fromLatin1(bottom), w)).bold();
        ++n;
    }
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // A new group starts when the pay point changes from one row to the next, so the rows must
    // arrive with each pay point together.
    gp.groupField = QStringLiteral("ppt");
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("pptdesc"), 200)).bold();
    // The three kinds of row share the one detail band: E for the employee, L for a leave line, A
    // for an allowance line. Elements overlap on purpose, for example due, qty and allow all at
    // 438, and these conditions let only one of them print per row. An element added without a
    // condition would print on all three.
    const auto emp = [](const rep::RowSource& r) { return isKind(r, "E"); };
    const auto lve = [](const rep::RowSource& r) { return isKind(r, "L"); };
    const auto alw = [](const rep::RowSource& r) { return isKind(r, "A"); };
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdempppt"), 0, 0, QStringLiteral("ppt"), 24)).when(emp);
    d.add(Element::text(QStringLiteral("qrdnumber"), 26, 0, QStringLiteral("number"), 36)).when(emp);
    d.add(Element::text(QStringLiteral("qrdname"), 64, 0, QStringLiteral("name"), 110)).bold().when(emp);
    if (normal) {
        d.add(Element::label(QStringLiteral("qrlbrfwd"), 176, 0, QStringLiteral("Br Fwd"), 34)).when(emp);
        d.add(Element::number(QStringLiteral("qrdbf"), 210, 0, QStringLiteral("bf"), kMoney9, 50)).right().when(emp);
        d.add(Element::label(QStringLiteral("qrlcurrallow"), 266, 0, QStringLiteral("Curr Allow"), 50)).when(emp);
        d.add(Element::number(QStringLiteral("qrdcurr"), 316, 0, QStringLiteral("curr"), kLeaveTranQty, 50)).right().when(emp);
    }
    d.add(Element::label(QStringLiteral("qrlleavedue"), 376, 0, normal ? QStringLiteral("Leave Due") : QStringLiteral("Total Taken"), 60)).when(emp);
    d.add(Element::number(QStringLiteral("qrddue"), 438, 0, QStringLiteral("due"), kLeaveTranQty, 50)).right().when(emp);
    const std::vector<std::tuple<const char*, double, double>> lcols{{"period", 134, 30}, {"paydate", 166, 52}, {"refer", 220, 40},
                                                                     {"lvetype", 262, 16}, {"ldesc", 280, 52}, {"ttype", 376, 10},
                                                                     {"tdesc", 388, 48}, {"datefrom", 490, 50}, {"to", 542, 50}};
    for (const auto& [f, left, w] : lcols)
        d.add(Element::text(QStringLiteral("qrdl") + QString::fromLatin1(f), left, 0, QString::fromLatin1(f), w)).when(lve);
    d.add(Element::number(QStringLiteral("qrdlqty"), 438, 0, QStringLiteral("qty"), kLeaveTranQty, 50)).right().when(lve);
    if (normal) {
        d.add(Element::text(QStringLiteral("qrdtperiod"), 134, 0, QStringLiteral("period"), 30)).when(alw);
        d.add(Element::text(QStringLiteral("qrdtpaydate"), 166, 0, QStringLiteral("paydate"), 52)).when(alw);
        d.add(Element::label(QStringLiteral("qrltnormal"), 262, 0, QStringLiteral("Normal Leave"), 70)).when(alw);
        // A period without cash in lieu leaves the column blank instead of printing 0.000.
        d.add(Element::number(QStringLiteral("qrdtcill"), 334, 0, QStringLiteral("cill"), kLeaveTranQty, 40)).right().when([](const rep::RowSource& r) {
            return isKind(r, "A") && r.value(QStringLiteral("cill")).toDouble() != 0;
        });
        d.add(Element::label(QStringLiteral("qrltallow"), 376, 0, QStringLiteral("Leave Allowance"), 60)).when(alw);
        d.add(Element::number(QStringLiteral("qrdtallow"), 438, 0, QStringLiteral("allow"), kLeaveTranQty, 50)).right().when(alw);
    }
    // Fills the footer of a pay point and the company summary alike; the prefix keeps the element
    // names of the two bands apart. The sums run over rows of all kinds, which works because each
    // row carries zero in the figures that belong to another kind.
    const auto totals = [&](rep::Band& b, const QString& p, const QString& caption) {
        b.add(Element::label(p + QStringLiteral("cap"), 0, 2, caption, 90)).bold();
        // Counts employees by adding empfirst, which is 1 on the E row and 0 on the others. An
        // employee with two leave lines and three allowance lines gives six rows and still adds 1.
        b.add(Element::sum(p + QStringLiteral("count"), 0, 16, QStringLiteral("empfirst"), kCount, 30)).right();
        b.add(Element::label(p + QStringLiteral("printed"), 32, 16, QStringLiteral("Employees Printed"), 90));
        b.add(Element::label(p + QStringLiteral("takencap"), 130, 16, QStringLiteral("Leave Taken"), 60));
        b.add(Element::sum(p + QStringLiteral("taken"), 190, 16, QStringLiteral("qty"), kLeaveTranQty, 60)).right();
        b.add(Element::label(p + QStringLiteral("duecap"), 376, 16, QStringLiteral("Leave Due"), 60));
        b.add(Element::sum(p + QStringLiteral("due"), 438, 16, QStringLiteral("due"), kLeaveTranQty, 50)).right();
        if (normal) {
            b.add(Element::label(p + QStringLiteral("cillcap"), 130, 2, QStringLiteral("Total CILL"), 60));
            b.add(Element::sum(p + QStringLiteral("cill"), 190, 2, QStringLiteral("cill"), kLeaveTranQty, 60)).right();
            b.add(Element::label(p + QStringLiteral("bfcap"), 260, 2, QStringLiteral("Brought Forward"), 70));
            b.add(Element::sum(p + QStringLiteral("bf"), 330, 2, QStringLiteral("bf"), kMoney9, 60)).right();
            b.add(Element::label(p + QStringLiteral("currcap"), 260, 16, QStringLiteral("Current Allowance"), 70));
            b.add(Element::sum(p + QStringLiteral("m2allow"), 330, 16, QStringLiteral("m2allow"), kLeaveTranQty, 60)).right();
            b.add(Element::label(p + QStringLiteral("allowcap"), 400, 2, QStringLiteral("Leave Allowance"), 70));
            b.add(Element::sum(p + QStringLiteral("allow"), 470, 2, QStringLiteral("allow"), kLeaveTranQty, 60)).right();
        }
    };
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 32);
    fp.footerOf = QStringLiteral("dtbppt");
    totals(fp, QStringLiteral("qrfp"), QStringLiteral("Pay Point Totals"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 52);
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"));
    s.add(Element::label(QStringLiteral("qrlend"), 0, 34, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

using reportshared::col;

// Builds the spreadsheet layout. Each element takes the left position of a numbered column from
// col(), so the column numbers below decide which cell a value lands in.
rep::LayoutPtr leaveTranSheetLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->bands.reserve(8);
    l->title = QStringLiteral("Leave Transaction Report");
    // A wide page, so that the columns are not held to the width of paper.
    l->page.width = 2000;
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    const QStringList title{QStringLiteral("Quorin"), QStringLiteral("Version"), QStringLiteral("Company"), QStringLiteral("Pay Date"),
                            QStringLiteral("Leave Transaction Report"), QStringLiteral("Run on"), runOn(), QStringLiteral("at"), runAt()};
    const QStringList names{QStringLiteral("qrlprog1"), QStringLiteral("qreversion"), QStringLiteral("qrlcomp1"), QStringLiteral("qredate"),
                            QStringLiteral("qretitle"), QStringLiteral("qrerunon"), QStringLiteral("qrerundate"), QStringLiteral("qreat"),
                            QStringLiteral("qreruntime")};
    // Captions and element names are paired by position, so the two lists must stay the same
    // length and in the same order.
    for (int i = 0; i < title.size(); ++i)
        t.add(Element::label(names[i], col(i), 0, title[i], 38));
    const QStringList heads{QStringLiteral("Ppt"),       QStringLiteral("Descr"),     QStringLiteral("Man No"),     QStringLiteral("Name"),
                            QStringLiteral("Year"),      QStringLiteral("Period"),    QStringLiteral("Pay Date"),   QStringLiteral("Leave Type"),
                            QStringLiteral("Allow/CILL"), QStringLiteral("Tran Type"), QStringLiteral("Qty"),       QStringLiteral("From Date"),
                            QStringLiteral("To Date"),   QStringLiteral("End Date")};
    for (int i = 0; i < heads.size(); ++i)
        t.add(Element::label(QStringLiteral("qrehcol") + QString::number(i), col(i), 12, heads[i], 38));
    const auto emp = [](const rep::RowSource& r) { return isKind(r, "E"); };
    const auto lve = [](const rep::RowSource& r) { return isKind(r, "L"); };
    const auto alw = [](const rep::RowSource& r) { return isKind(r, "A"); };
    // Has no height and prints nothing. It is there to define the pay point group that the footer
    // below refers to by name.
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 0);
    gp.groupField = QStringLiteral("ppt");
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    int i = 0;
    for (const char* f : {"ppt", "pptdesc", "number", "name"})
        d.add(Element::text(QStringLiteral("qree") + QString::fromLatin1(f), col(i++), 0, QString::fromLatin1(f), 38)).when(emp);
    d.add(Element::label(QStringLiteral("qreebf"), col(4), 0, QStringLiteral("Br Fwd"), 38)).when(emp);
    d.add(Element::number(QStringLiteral("qreebfv"), col(5), 0, QStringLiteral("bf"), QStringLiteral("##0.00"), 38)).when(emp);
    d.add(Element::label(QStringLiteral("qreecurr"), col(6), 0, QStringLiteral("Current Allowance"), 38)).when(emp);
    // The spreadsheet shows m2allow, the amount from qvmoney, as the current allowance, where the
    // employee line of the printed layout shows curr from the run.
    d.add(Element::number(QStringLiteral("qreecurrv"), col(7), 0, QStringLiteral("m2allow"), QStringLiteral("##0.00"), 38)).when(emp);
    d.add(Element::label(QStringLiteral("qreedue"), col(8), 0, QStringLiteral("Leave Due"), 38)).when(emp);
    d.add(Element::number(QStringLiteral("qreeduev"), col(9), 0, QStringLiteral("due"), QStringLiteral("##0.000"), 38)).when(emp);
    // Back to column 4, the first after the employee's own four. The loop then fills columns 4 to
    // 10, and the quantity and dates after it are placed at 11 to 13 by number, so a field added
    // to the loop would collide with them.
    i = 4;
    for (const char* f : {"taxyear", "period", "paydate", "lvetype", "ldesc", "ttype", "tdesc"})
        d.add(Element::text(QStringLiteral("qrel") + QString::fromLatin1(f), col(i++), 0, QString::fromLatin1(f), 38)).when(lve);
    d.add(Element::number(QStringLiteral("qrelqty"), col(11), 0, QStringLiteral("qty"), QStringLiteral("##0.000"), 38)).when(lve);
    d.add(Element::text(QStringLiteral("qrelfrom"), col(12), 0, QStringLiteral("from"), 38)).when(lve);
    d.add(Element::text(QStringLiteral("qrelto"), col(13), 0, QStringLiteral("to"), 38)).when(lve);
    d.add(Element::text(QStringLiteral("qreaperiod"), col(5), 0, QStringLiteral("period"), 38)).when(alw);
    d.add(Element::text(QStringLiteral("qreapaydate"), col(6), 0, QStringLiteral("paydate"), 38)).when(alw);
    d.add(Element::label(QStringLiteral("qreanormal"), col(7), 0, QStringLiteral("Normal Leave"), 38)).when(alw);
    d.add(Element::number(QStringLiteral("qreacill"), col(8), 0, QStringLiteral("cill"), QStringLiteral("##0.000"), 38)).when([](const rep::RowSource& r) {
        return isKind(r, "A") && r.value(QStringLiteral("cill")).toDouble() != 0;
    });
    d.add(Element::label(QStringLiteral("qreaallowcap"), col(9), 0, QStringLiteral("Leave Allowance"), 38)).when(alw);
    d.add(Element::number(QStringLiteral("qreaallow"), col(10), 0, QStringLiteral("allow"), QStringLiteral("##0.000"), 38)).when(alw);
    // The same totals as on paper, laid out in one row: count and captions in columns 0 to 2, then
    // the sums.
    const auto totals = [&](rep::Band& b, const QString& p, const QString& caption) {
        b.add(Element::sum(p + QStringLiteral("count"), col(0), 0, QStringLiteral("empfirst"), kCount, 38));
        b.add(Element::label(p + QStringLiteral("printed"), col(1), 0, QStringLiteral("Employees Printed"), 38));
        b.add(Element::label(p + QStringLiteral("cap"), col(2), 0, caption, 38));
        const std::vector<std::pair<const char*, const char*>> sums{{"Total CILL", "cill"},        {"Brought Forward", "bf"},
                                                                    {"Leave Taken", "qty"},       {"Current Allowance", "m2allow"},
                                                                    {"Leave Allowance", "allow"}, {"Leave Due", "due"}};
        // Each sum takes two columns, caption then value: Total CILL in 3 and 4, Brought Forward
        // in 5 and 6, up to Leave Due in 13 and 14.
        int c = 3;
        for (const auto& [cap, f] : sums) {
            b.add(Element::label(p + QString::fromLatin1(f) + QStringLiteral("cap"), col(c++), 0, QString::fromLatin1(cap), 38));
            b.add(Element::sum(p + QString::fromLatin1(f), col(c++), 0, QString::fromLatin1(f), QStringLiteral("##0.000"), 38));
        }
    };
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 12);
    fp.footerOf = QStringLiteral("dtbppt");
    totals(fp, QStringLiteral("qrfp"), QStringLiteral("Pay Point Totals"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"));
    return l;
}

} // namespace

QString leaveTransTitle(const LeaveTransOptions& o) { return QStringLiteral("LeaveTrans ") + QString::number(o.year); }

// Works out the leave figures employee by employee, marks those to print and keeps figures and
// lines for leaveTransLayout. The leave routine takes its input from shared variables, so these
// are saved first, set for the run and restored whether or not it succeeds.
bool runLeaveTransactions(const LeaveTransOptions& o, LeaveTransResult& out, Progress* progress)
{
    out = LeaveTransResult{};
    Context& c = ctx();
    PayRun& r = payrun();
    const int heldYear = c.viewyear;
    const QString heldType = c.lvetype, heldDesc = c.lvedesc, heldSlots = r.slotsactive, heldMode = r.lvemode, heldInclude = r.lveinclude,
                  heldAdd = r.lveaddallow;
    const int heldMax = c.lvemax;
    c.viewyear = o.year;
    // The current staff scope applies only to the current tax year. For an earlier year the run
    // takes the year-to-date scope even when "current only" is chosen.
    const bool current = o.currentOnly && o.year == c.c2taxyear;
    // A reference into the session, so what is filled in below is what the later print reads. It
    // is emptied first, and a failed run cannot leave the previous run's figures behind.
    LeaveDueKept& kept = currentSession().kept<LeaveDueKept>();
    kept = LeaveDueKept{};
    kept.comp = c.c2comp;
    // The pay point and employee range is not handed to the frame; the employee step tests it
    // through leaveTranInRange.
    FrameOptions f;
    f.staffscope = current ? QStringLiteral("C") : QStringLiteral("Y");
    f.showabsent = QStringLiteral("Y");
    f.reportno = 69;
    // Every employee's leave due from the company's rows read at once (the leave routine's rule).
    CompanyLeaveDue company;
    FrameSteps steps;
    steps.start = [&] {
        c.lvetype = o.lvetype;
        c.lvedesc = o.lvedesc;
        // The type's maximum, or 0 when the company has no row for this leave type.
        c.lvemax = db().scalar(QStringLiteral("select coalesce(max(l2max), 0) from qvlvetype where l2comp = ? and l2lvetype = ?"), {c.c2comp, o.lvetype})
                       .toInt();
        r.lvemode = QStringLiteral("A");
        r.lveinclude = QStringLiteral("N");
        r.lveaddallow = QStringLiteral("Y");
        r.slotsactive = QStringLiteral("N");
        company.read(true);
    };
    // Returns whether the employee is to be marked. Figures come from the rows in memory where
    // that is possible, and from the full leave routine otherwise.
    steps.employee = [&](const FrameEmployee& e) {
        if (!leaveTranInRange(o.ranges, e, current))
            return false;
        Due d;
        LeaveDueFigures fig;
        // An employee who needs no walk is settled from memory, with no statement to the database.
        // If no figures are found, all three stay at zero.
        if (!company.needsWalk(e.key)) {
            if (company.figures(e.key, fig)) {
                d.due = fig.lvedue;
                d.bf = fig.lvebf;
                // The current allowance is cash in lieu plus this period's allowance: 1.5 and 2.5
                // give 4. The other branch adds the same two parts and has to stay in step.
                d.curr = fig.lvecurrcill + fig.lvethisallow;
            }
        } else {
            // The leave routine may write (the period's generated rows, the leave earned): inside a
            // savepoint rolled back.
            db().exec(QStringLiteral("savepoint leavedue"));
            // The routine works on the employee located through the shared number, so the lookup
            // comes first and nothing is worked out unless it succeeds. There must be no way out
            // between the savepoint and its rollback, or what the routine wrote would stay.
            c.m1number = e.key;
            e51locatemaster();
            if (c.foundflag == QLatin1String("Y")) {
                // Set again after the lookup, so that the leave routine starts from the chosen
                // year whatever the lookup did to it.
                c.viewyear = o.year;
                // Cleared because it is added into curr below; otherwise an amount from the
                // previous employee could be carried over.
                r.lvecurrcill = 0;
                b100lvedue();
                d.due = r.lvedue;
                d.bf = r.lvebf;
                d.curr = r.lvecurrcill + r.lvethisallow;
            }
            db().exec(QStringLiteral("rollback to savepoint leavedue"));
        }
        // Set after either branch, since only the walk touches the shared number above. Both kinds
        // of employee thus leave the same shared variables behind.
        c.m1number = e.key;
        c.m1name = e.name;
        c.m1first = e.first;
        c.m1ppt = e.ppt;
        // Kept even when the employee is not marked; the keys also tell keepLines who was in
        // range.
        kept.due.insert(e.key, d);
        // The current allowance does not count: with due 0 and brought forward 0 an employee is
        // left out even if curr is 2.5, while due 0 with brought forward 5 is marked.
        return d.due != 0 || d.bf != 0;
    };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    // Restored before the result is tested, so a failed or stopped run leaves the shared variables
    // as it found them.
    c.viewyear = heldYear;
    c.lvetype = heldType;
    c.lvedesc = heldDesc;
    c.lvemax = heldMax;
    r.slotsactive = heldSlots;
    r.lvemode = heldMode;
    r.lveinclude = heldInclude;
    r.lveaddallow = heldAdd;
    // The cursors show what is stored.
    for (Table* t : {&dm().qvltrantbl, &dm().qvtrantbl})
        if (t->isActive())
            t->refresh();
    // A run that did not finish keeps nothing, so a later print cannot mix part of its figures
    // with complete ones.
    if (!ok) {
        kept = LeaveDueKept{};
        return false;
    }
    // Only now are all employees' figures in place and the company's rows free to be taken apart.
    keepLines(kept, company, o.year, o.lvetype);
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

// Builds the rows and the layout from the marked work rows, without running anything. For each
// marked employee it writes an E row, then his leave lines, then his allowance lines. The returned
// layout stays usable until the next call, which replaces the form that owns its rows.
rep::LayoutPtr leaveTransLayout(const LeaveTransOptions& o, const QString& printmode, LeaveTransResult* counts)
{
    LeaveTranForms& forms = currentSession().kept<LeaveTranForms>();
    forms.form = std::make_unique<LeaveTranForm>();
    LeaveTranForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(kLeaveTranFields);
    const bool normal = o.lvetype == QLatin1String("LE");
    const LeaveDueKept& kept = currentSession().kept<LeaveDueKept>();
    // The lines the run read when this is its print, else as stored.
    const bool runLines = kept.linesKept && kept.comp == ctx().c2comp && kept.year == o.year && kept.lvetype == o.lvetype;
    // When the kept lines fit, this is a cheap copy, as QHash shares its data until one side is
    // changed.
    const QHash<QString, std::vector<LeaveRow>> leave = runLines ? kept.leave : leaveRowsOf(o.year, o.lvetype);
    const QHash<QString, std::vector<AllowRow>> allows =
        !normal ? QHash<QString, std::vector<AllowRow>>() : runLines ? kept.allows : allowRowsOf(o.year);
    // The allowance held on each employee's money row, read for the whole company in one query
    // instead of one per employee.
    QHash<QString, double> m2;
    QSqlQuery q = db().exec(QStringLiteral("select m2number, m2lveallow from qvmoney where m2comp = ?"), {ctx().c2comp});
    while (q.next())
        m2.insert(numberKey(q.value(0)), q.value(1).toDouble());
    // The range was already applied when the rows were marked, so here the upper pay point is set
    // to a text that sorts after letters and digits, to take in every marked row.
    FrameOptions all;
    all.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(all);
    int lines = 0;
    const QVariant none;
    for (int i = 0; i < marked->count(); ++i) {
        const QString ppt = marked->at(i, QStringLiteral("p5ppt")).toString().trimmed();
        const QString pptdesc = marked->at(i, QStringLiteral("p1desc")).toString().trimmed();
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        // His sums and lines by his stored number ("9" and "    9" are two employees).
        const QString key = marked->at(i, QStringLiteral("numberkey")).toString();
        const QString name = marked->at(i, QStringLiteral("p5name")).toString().trimmed();
        // Figures of another company are not used, even if an employee there has the same number;
        // zeros print instead.
        const Due d = kept.comp == ctx().c2comp ? kept.due.value(key) : Due{};
        // The employee's figures and the count of 1 stand on this row alone. Repeating them on the
        // lines below would multiply the totals, so those rows pass zeros.
        form.rows->append({QStringLiteral("E"), ppt, pptdesc, number, name, d.bf, d.curr, d.due, normal ? m2.value(key) : 0.0, none, none, none,
                           none, none, none, none, none, 0.0, none, none, none, 0.0, 0.0, 1, none});
        const auto held = leave.constFind(key);
        for (const LeaveRow& l : held == leave.cend() ? kNoLeave : *held) {
            // Carries just the quantity as a figure to be summed.
            form.rows->append({QStringLiteral("L"), ppt, pptdesc, number, name, 0.0, 0.0, 0.0, 0.0, l.taxyear, l.period, l.paydate, l.refer, l.lvetype,
                               l.ldesc, l.ttype, l.tdesc, l.qty, l.from, l.datefrom, l.to, 0.0, 0.0, 0, none});
            ++lines;
        }
        const auto periods = allows.constFind(key);
        // Carries cash in lieu and allowance; the quantity is zero, so an allowance does not add
        // to the leave taken.
        for (const AllowRow& a : periods == allows.cend() ? kNoAllow : *periods) {
            form.rows->append({QStringLiteral("A"), ppt, pptdesc, number, name, 0.0, 0.0, 0.0, 0.0, none, a.period, a.paydate, none, none, none, none,
                               none, 0.0, none, none, none, a.cill, a.allow, 0, none});
            ++lines;
        }
    }
    // The count covers leave and allowance lines, not the employee rows. Callers that do not need
    // it pass null.
    if (counts)
        counts->lines = lines;
    form.layout = printmode == QLatin1String("E") ? leaveTranSheetLayout() : leaveTranPrintedLayout(o, normal);
    // A plain pointer without ownership: the rows belong to the form in the session.
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Prints the marked rows in the mode held in the context. It can be called again without a new
// run, for instance after the print mode has changed.
bool printLeaveTransactions(const LeaveTransOptions& o)
{
    Context& c = ctx();
    const rep::LayoutPtr lay = leaveTransLayout(o, c.printmode);
    // Fetched after the layout call, because that call replaces the form; a reference taken
    // earlier would point to a deleted object.
    LeaveTranForm& f = *currentSession().kept<LeaveTranForms>().form;
    const int heldYear = c.viewyear;
    const QString heldScope = c.staffscope;
    // The heading routine receives no options, so the year and staff scope are passed through the
    // context for the length of the call.
    c.viewyear = o.year;
    c.staffscope = o.currentOnly ? QStringLiteral("C") : QStringLiteral("Y");
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    // Lives on the stack while the shared report variables point to it. The pointer therefore has
    // to be cleared before this function returns.
    PlainTextField page;
    page.setText(QStringLiteral("No"));
    r.newpagebox = &page;
    if (c.printmode == QLatin1String("E"))
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    // The shared values must still be in place during this call; its result is held so that they
    // can be restored before returning.
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.viewyear = heldYear;
    c.staffscope = heldScope;
    return out;
}

// Run and print in one step. After a failed run nothing is printed, since the marks and figures
// would not belong together.
bool leaveTransPreview(const LeaveTransOptions& o, LeaveTransResult& out, Progress* progress)
{
    if (!runLeaveTransactions(o, out, progress))
        return false;
    return printLeaveTransactions(o);
}

namespace {

// A type of its own, so that the journal listing has its own place in the session and does not
// replace the form of the transaction report.
struct JournalForms {
    std::unique_ptr<LeaveTranForm> form;
};

} // namespace

// Reads the chosen lines and lays them out on one landscape listing without pay point groups. All
// journal rows come first and all allowance rows after them, so an employee with both appears in
// two places.
rep::LayoutPtr leaveJournalLayout(const LeaveJournalOptions& o, int* lines)
{
    const QString comp = ctx().c2comp;
    JournalForms& forms = currentSession().kept<JournalForms>();
    forms.form = std::make_unique<LeaveTranForm>();
    LeaveTranForm& form = *forms.form;
    // The 16 columns of this listing. Both append calls below give their values by position in
    // this order.
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("kind"), QStringLiteral("number"), QStringLiteral("name"),
                                                              QStringLiteral("comment"), QStringLiteral("period"), QStringLiteral("paydate"),
                                                              QStringLiteral("lvetype"), QStringLiteral("ldesc"), QStringLiteral("ttype"),
                                                              QStringLiteral("tdesc"), QStringLiteral("qty"), QStringLiteral("datefrom"),
                                                              QStringLiteral("to"), QStringLiteral("cill"), QStringLiteral("allow"),
                                                              QStringLiteral("empfirst")});
    // Each test switches a query off only for the opposite kind. A kind that is neither Journals
    // nor Allowances, such as Maximum, therefore goes through both queries.
    const bool journals = o.kind != LeaveJournalKind::Allowances;
    const bool allowances = o.kind != LeaveJournalKind::Journals;
    // The employees listed, by stored number ("9" and "    9" are two), each counted once.
    QSet<QString> employees;
    int n = 0;
    const QVariant none;
    if (journals) {
        // The left join keeps lines whose employee has no master row; the name is then printed
        // empty. The year is a lower limit here, while the period limits apply within each year.
        QString sql = QStringLiteral("select l.l3number, coalesce(m.m1name, ''), l.l3comment, l.l3period, l.l3paydate, l.l3lvetype, l.l3ldesc, l.l3ttype, "
                                     "l.l3tdesc, l.l3qty, l.l3datefrom, l.l3to from qvltran l left join qvmaster m on m.m1comp = l.l3comp and "
                                     "m.m1number = l.l3number where l.l3comp = ? and l.l3qty <> 0 and l.l3actyear >= ? and l.l3period >= ? and "
                                     "l.l3period <= ?");
        // The values follow the order of the question marks. The leave type conditions are fixed
        // text and add none, so the comment added for Maximum is correctly the fifth.
        QVariantList binds{comp, o.year, o.fromperiod, o.toperiod};
        if (!o.allTypes)
            sql += o.normalLeave ? QStringLiteral(" and l.l3lvetype = 'LE'") : QStringLiteral(" and l.l3lvetype <> 'LE'");
        if (o.kind == LeaveJournalKind::Maximum) {
            sql += QStringLiteral(" and l.l3comment = ?");
            binds << kExceededMaxLeave;
        }
        QSqlQuery q = db().exec(sql + QStringLiteral(" order by l.l3number, l.l3taxyear, l.l3period, l.l3lvetype, l.l3ttype, l.l3from"), binds);
        while (q.next()) {
            const QString number = q.value(0).toString().trimmed();
            // Tested before the insert, so it is true only for the employee's first row.
            const bool first = !employees.contains(numberKey(q.value(0)));
            employees.insert(numberKey(q.value(0)));
            // Cash in lieu and allowance are zero on journal rows, so the summary can add each
            // column over both kinds.
            form.rows->append({QStringLiteral("L"), number, q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toInt(),
                               q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6).toString().trimmed(),
                               q.value(7).toString().trimmed(), q.value(8).toString().trimmed(), q.value(9).toDouble(), q.value(10).toString().trimmed(),
                               q.value(11).toString().trimmed(), 0.0, 0.0, first ? 1 : 0});
            ++n;
        }
    }
    if (allowances) {
        QSqlQuery q = db().exec(QStringLiteral("select t.t1number, coalesce(m.m1name, ''), t.t1period, t.t1paydate, t.t1cill, t.t1lveallow from qvtran t "
                                               "left join qvmaster m on m.m1comp = t.t1comp and m.m1number = t.t1number where t.t1comp = ? and "
                                               "t.t1actyear >= ? and t.t1lveallow <> 0 and t.t1period >= ? and t.t1period <= ? "
                                               "order by t.t1number, t.t1year, t.t1period"),
                                {comp, o.year, o.fromperiod, o.toperiod});
        while (q.next()) {
            const QString number = q.value(0).toString().trimmed();
            // Uses the same set as the journals: an employee with two journals and one allowance
            // gives 1, 0 and 0, and is counted once.
            const bool first = !employees.contains(numberKey(q.value(0)));
            employees.insert(numberKey(q.value(0)));
            // The allowance lines print the employee's name too.
            form.rows->append({QStringLiteral("A"), number, q.value(1).toString().trimmed(), none, q.value(2).toInt(), q.value(3).toString().trimmed(),
                               none, none, none, none, 0.0, none, none, q.value(4).toDouble(), q.value(5).toDouble(), first ? 1 : 0});
            ++n;
        }
    }
    // Counts the rows of both kinds; null means the caller does not want it.
    if (lines)
        *lines = n;
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->bands.reserve(6);
    l->title = QStringLiteral("Leave Journal Transaction Listing");
    // Must come before the width is worked out, as the right-hand labels and the closing line are
    // placed from the page width.
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Leave Journal Transaction Listing"), 200)).bold();
    h.add(Element::label(QStringLiteral("qrltype"), 340, 14, o.typeCaption, 120));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 200));
    h.add(Element::label(QStringLiteral("qrlrange"), 340, 28, vars().periodcaption, 160));
    h.add(Element::label(QStringLiteral("qrlupdates"), 0, 42, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 130, 42, QStringLiteral("Tax Year"), 100));
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 42, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    const std::vector<std::tuple<const char*, const char*, double, double>> heads{
        {"", "Number", 0, 40},   {"", "Name", 42, 90},        {"", "Comment", 134, 130}, {"", "Period", 266, 30},
        {"", "Pay Date", 298, 52}, {"", "Leave Type", 352, 80}, {"Transaction", "Type", 434, 70}, {"", "Quantity", 506, 60},
        {"From ", "Date", 568, 56}, {"To", "Date", 626, 56}};
    int k = 0;
    for (const auto& [top, bottom, left, w] : heads) {
        ch.add(Element::label(QStringLiteral("qrhtop") + QString::number(k), left, 0, QString::fromLatin1(top), w)).bold();
        ch.add(Element::label(QStringLiteral("qrhbot") + QString::number(k), left, 11, QString::fromLatin1(bottom), w)).bold();
        ++k;
    }
    const auto jnl = [](const rep::RowSource& r) { return isKind(r, "L"); };
    const auto alw = [](const rep::RowSource& r) { return isKind(r, "A"); };
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    // Number, name, period and pay date have no condition because both kinds of row fill them. The
    // columns after them are shared: a journal's comment and an allowance's CILL both start at
    // 134, and the kind decides which one prints.
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 40));
    d.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("name"), 90));
    d.add(Element::text(QStringLiteral("qrdperiod"), 266, 0, QStringLiteral("period"), 30));
    d.add(Element::text(QStringLiteral("qrdpaydate"), 298, 0, QStringLiteral("paydate"), 52));
    for (const auto& [f, left, w] : std::vector<std::tuple<const char*, double, double>>{{"comment", 134, 130}, {"lvetype", 352, 16}, {"ldesc", 370, 62},
                                                                                       {"ttype", 434, 10}, {"tdesc", 446, 58}, {"datefrom", 568, 56},
                                                                                       {"to", 626, 56}})
        d.add(Element::text(QStringLiteral("qrdj") + QString::fromLatin1(f), left, 0, QString::fromLatin1(f), w)).when(jnl);
    d.add(Element::number(QStringLiteral("qrdjqty"), 506, 0, QStringLiteral("qty"), kLeaveTranQty, 60)).right().when(jnl);
    d.add(Element::number(QStringLiteral("qrdacill"), 134, 0, QStringLiteral("cill"), kMoney9, 60)).right().when([](const rep::RowSource& r) {
        return isKind(r, "A") && r.value(QStringLiteral("cill")).toDouble() != 0;
    });
    d.add(Element::label(QStringLiteral("qrlanormal"), 352, 0, QStringLiteral("Normal Leave"), 80)).when(alw);
    d.add(Element::label(QStringLiteral("qrlaallow"), 434, 0, QStringLiteral("Leave Allowance"), 70)).when(alw);
    d.add(Element::number(QStringLiteral("qrdaallow"), 506, 0, QStringLiteral("allow"), kLeaveTranQty, 60)).right().when(alw);
    rep::Band& sb = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    sb.add(Element::label(QStringLiteral("qrscotot"), 0, 4, QStringLiteral("Company Totals"), 90)).bold();
    // The sum of the first-row flags, hence the number of different employees and not of lines.
    sb.add(Element::sum(QStringLiteral("qrscount"), 92, 4, QStringLiteral("empfirst"), kCount, 40)).right();
    sb.add(Element::label(QStringLiteral("qrsprinted"), 134, 4, QStringLiteral("Employees Printed"), 90));
    sb.add(Element::label(QStringLiteral("qrstakencap"), 434, 4, QStringLiteral("Leave Taken"), 70));
    sb.add(Element::sum(QStringLiteral("qrstaken"), 506, 4, QStringLiteral("qty"), kLeaveTranQty, 60)).right();
    sb.add(Element::label(QStringLiteral("qrscillcap"), 134, 18, QStringLiteral("Total CILL"), 70));
    sb.add(Element::sum(QStringLiteral("qrscill"), 206, 18, QStringLiteral("cill"), kMoney9, 60)).right();
    sb.add(Element::label(QStringLiteral("qrsallowcap"), 352, 18, QStringLiteral("Total Leave Allowance"), 150));
    sb.add(Element::sum(QStringLiteral("qrsallow"), 506, 18, QStringLiteral("allow"), kLeaveTranQty, 60)).right();
    sb.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // The form keeps the layout together with the rows it points to, so both stay alive for
    // printLeaveJournals after this function returns.
    form.layout = l;
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Builds the listing and prints it through the heading routine, as printLeaveTransactions does,
// but always with the printed form. Year, period range and one flag are lent to the shared context
// for the call.
bool printLeaveJournals(const LeaveJournalOptions& o)
{
    Context& c = ctx();
    const QString heldFlag = c.p7flag84;
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    // The layout takes its year and periods from the options, so it can be built before the
    // context is changed. It has to come before the form is fetched, since it creates that form.
    const rep::LayoutPtr lay = leaveJournalLayout(o);
    LeaveTranForm& f = *currentSession().kept<JournalForms>().form;
    // In force only until the heading routine has returned; the saved flag is put back below.
    c.p7flag84 = QStringLiteral("X");
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(QStringLiteral("No"));
    r.newpagebox = &page;
    // This layout has no group band, so the detail band is named where the transaction report
    // names its pay point group.
    f.selectPrinted(lay, QStringLiteral("dtb"));
    const bool out = n114pdatehds();
    // Cleared before the local text field goes out of scope.
    r.newpagebox = nullptr;
    c.p7flag84 = heldFlag;
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return out;
}

} // namespace qv
