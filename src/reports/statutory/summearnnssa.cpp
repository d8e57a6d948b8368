/*
 * Works out each employee's NSSA allowance totals in two currencies and prints them by pay point,
 * on paper or as a spreadsheet. The run calls summEarnNssaSetup before its walk and summearnrecord
 * for each employee, which puts the figures in numbered row slots and selects the employee.
 * printsummearnnssa then builds a form, whose open() joins pay points, pay-master rows and ID
 * numbers into one in-memory row set read by both layouts. Call mode "C" runs through all of it,
 * deciding the source of the totals, the form slot and whether the net salary column exists.
 */
#include "reports/statutory/summearnnssa.h"
#include "reports/common/commonrun.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"
#include "payroll/rules/payrules_basic.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// The order is a contract with open(), which appends its ten values by position. A field added or
// moved here has to be added or moved there too, or values land under the wrong name.
const QStringList kSummEarnFields{QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),      QStringLiteral("p5number"),
                          QStringLiteral("p5name"),   QStringLiteral("p5firstname"), QStringLiteral("m1idno"),
                          QStringLiteral("m1nssano"), QStringLiteral("p5amt3"),      QStringLiteral("p6btotal1"),
                          QStringLiteral("p6btotal2")};

// One entry feeds both layouts. The printed page stacks head1 over head2 and uses width, while the
// spreadsheet joins the two heads into one cell and gives each column the same width. An entry
// with currentOnly set is skipped when the layout is for a range, and an entry with amount set
// also gets totals.
struct SummEarnCol {
    const char *name, *head1, *head2, *field;
    double width;
    bool amount;
    bool currentOnly;
};
// The columns of both layouts, in order; the net salary is the current period's only.
const SummEarnCol kSummEarnCols[] = {{"number", "Employee", "Number", "p5number", 50, false, false},
                     {"name", "", "Surname", "p5name", 120, false, false},
                     {"first", "", "First Name", "p5firstname", 100, false, false},
                     {"idno", "", "ID Number", "m1idno", 96, false, false},
                     {"nssano", "NSSA", "Number", "m1nssano", 80, false, false},
                     {"netsal", "Net", "Salary", "p5amt3", 90, true, true},
                     {"allow", "NSSA Allowances", "ZWG", "p6btotal1", 90, true, false},
                     {"usdallow", "NSSA Allowances", "US$", "p6btotal2", 90, true, false}};

// Fixed captions and bands come first, then one pass over kSummEarnCols adds headings, detail
// fields and totals together, so a column's heading, figure and sums share the same left edge. The
// blank-looking captions such as "Company" only mark places by element name.
rep::LayoutPtr summEarnPrintedLayout(bool current)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kSummEarnNssaTitle;
    l->page.landscape();
    // Six bands are added below, so the room for eight is enough. Adding more than two further
    // bands means raising this number first.
    l->bands.reserve(8);   // the band references below stay valid
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), 250, 0, kSummEarnNssaTitle, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    // Only the range layout has a tax year line; the element does not exist in the current layout.
    if (!current)
        h.add(Element::label(QStringLiteral("qrlyear"), 250, 28, QStringLiteral("Tax Year"), 260));
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    // Built as a label to get its place and caption, then turned into a page number before it is
    // added to the band.
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // The group follows the pay point code of the rows. It relies on the rows arriving with each
    // pay point's employees together, which open() ensures by walking the pay points in its outer
    // loop.
    gh.groupField = QStringLiteral("p5ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 90, 2, QStringLiteral("p1desc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 30);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 82, 2, 40)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 300, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    s.add(Element::count(QStringLiteral("qrcempcount"), 82, 2, 40)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 300, 2, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 30, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // Running left edge: each printed column moves it by its width plus a gap of 4. Number starts
    // at 0, surname at 54 and first name at 178. Net salary starts at 466 and pushes the
    // allowances to 560 and 654; without it they start at 466 and 560.
    double left = 0;
    for (const SummEarnCol& c : kSummEarnCols) {
        if (c.currentOnly && !current)
            continue;
        const QString name = QString::fromLatin1(c.name);
        Element h1 = Element::label(QStringLiteral("qrh1") + name, left, 0, QString::fromLatin1(c.head1), c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + name, left, 12, QString::fromLatin1(c.head2), c.width);
        if (c.amount) {
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + name, left, 0, QString::fromLatin1(c.field), kMoney, c.width)).right();
            // The same field is summed twice, here over the pay point and in the summary band over
            // the whole company.
            gf.add(Element::sum(QStringLiteral("qrg") + name, left, 2, QString::fromLatin1(c.field), kMoney, c.width)).right();
            s.add(Element::sum(QStringLiteral("qrs") + name, left, 2, QString::fromLatin1(c.field), kMoney, c.width)).right();
        } else {
            d.add(Element::text(QStringLiteral("qrd") + name, left, 0, QString::fromLatin1(c.field), c.width));
        }
        ch.add(h1);
        ch.add(h2);
        left += c.width + 4;
    }
    return l;
}

// There are no group bands here. The pay point and its description are the first two columns of
// every employee line instead, so each line stands on its own in the spreadsheet.
rep::LayoutPtr summEarnSheetLayout(bool current)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = kSummEarnNssaTitle;
    // Exactly four bands are added, and t, hb, d and s are references into this list. A fifth band
    // needs a larger reserve.
    l->bands.reserve(4);
    const double w = 50;
    auto x = [w](int column) { return double(column) * w; };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, kSummEarnNssaTitle, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, time, w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    int i = 0;
    // Adds one column to the heading, detail and, for amounts, totals bands, then moves i on.
    // Since i is shared by reference, the order of the calls is the order of the columns: the pay
    // point takes 0, the description 1 and the employee number 2. The ZWG allowance falls in
    // column 8 with the net salary and in 7 without it.
    auto column = [&](const QString& name, const QString& head, const QString& field, bool amount) {
        hb.add(Element::label(QStringLiteral("qreh") + name, x(i), 0, head, w));
        if (amount) {
            d.add(Element::number(QStringLiteral("qred") + name, x(i), 0, field, kSheetMoney, w));
            s.add(Element::sum(QStringLiteral("qres") + name, x(i), 0, field, kSheetMoney, w));
        } else {
            d.add(Element::text(QStringLiteral("qred") + name, x(i), 0, field, w));
        }
        ++i;
    };
    column(QStringLiteral("ppt"), QStringLiteral("Pay Point"), QStringLiteral("p5ppt"), false);
    column(QStringLiteral("desc"), QStringLiteral("Desc"), QStringLiteral("p1desc"), false);
    for (const SummEarnCol& c : kSummEarnCols) {
        if (c.currentOnly && !current)
            continue;
        // Trimming removes the joining space when head1 is empty: "Employee" and "Number" give
        // "Employee Number", while an empty first head and "Surname" give just "Surname".
        const QString head = (QString::fromLatin1(c.head1) + QLatin1Char(' ') + QString::fromLatin1(c.head2)).trimmed();
        column(QString::fromLatin1(c.name), head, QString::fromLatin1(c.field), c.amount);
    }
    // The three captions of the totals line use columns 0 to 2, which hold text and so have no sum
    // to collide with.
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    return l;
}

using reportshared::trimmed;

} // namespace

// Builds both layouts at once, whichever will go out. They have no rows until open() is called.
SummEarnNssaForm::SummEarnNssaForm(const QString& className, bool current) : LayoutForm(className), current_(current)
{
    QuickRep1 = summEarnPrintedLayout(current);
    QuickRep2 = summEarnSheetLayout(current);
}

// Fills the row set afresh from the tables. Call it after the run has selected its employees and
// before a layout is output.
void SummEarnNssaForm::open()
{
    const Context& c = ctx();
    // The employees' ID and NSSA numbers, this company's only.
    QHash<QString, std::pair<QString, QString>> numbers;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1idno, m1nssano from qvmaster where m1comp = ?"), {c.c2comp});
        while (q.next())
            numbers.insert(trimmed(q.value(0)), {trimmed(q.value(1)), trimmed(q.value(2))});
    }
    // The run's filters stand on both tables: its pay points and, under each, the pay-master rows
    // of the view linked to the pay point.
    auto rows = std::make_unique<rep::MemoryRows>(kSummEarnFields);
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        // The company is tested on every row, here and on the pay-master rows below, so the result
        // does not depend on the tables' filters holding one company.
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        // The pay-master rows are scanned from the top again for each pay point. Both codes are
        // compared trimmed, and an employee whose pay point is not in the list gets no line.
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code)
                continue;
            const QString number = pm.field(QStringLiteral("p5number")).asString().trimmed();
            // An employee without a qvmaster entry yields a pair of empty strings, so the line
            // still prints with blank ID and NSSA numbers.
            const auto ids = numbers.value(number);
            // Values go in the order of kSummEarnFields. The range puts 0 in the net salary place
            // to keep the later positions aligned, though its layouts have no such column.
            rows->append({code, desc, number, pm.field(QStringLiteral("p5name")).asString().trimmed(),
                          pm.field(QStringLiteral("p5firstname")).asString().trimmed(), ids.first, ids.second,
                          current_ ? pm.field(QStringLiteral("p5amt3")).asFloat() : 0.0, pm.field(QStringLiteral("p6btotal1")).asFloat(),
                          pm.field(QStringLiteral("p6btotal2")).asFloat()});
        }
    }
    // The form owns the rows through cursors_ and the layouts only point at them. Clearing frees
    // an earlier set, so both pointers are renewed straight after.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// Gives 0 before open(). The cast holds because open() puts nothing but MemoryRows in cursors_.
int SummEarnNssaForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

SummEarnNssaForms& summearnforms() { return currentSession().kept<SummEarnNssaForms>(); }

// Order matters: the form is built, its rows read and a layout selected before n114pdatehds, which
// takes no argument, sends the report out.
bool printsummearnnssa()
{
    const Context& c = ctx();
    SummEarnNssaForms& forms = summearnforms();
    const bool current = c.callmode == QLatin1String("C");
    std::unique_ptr<SummEarnNssaForm>& slot = current ? forms.qvqbsummearn : forms.qvqbysummearn;
    slot = std::make_unique<SummEarnNssaForm>(current ? QStringLiteral("Tqvqbsummearn") : QStringLiteral("Tqvqbysummearn"), current);
    SummEarnNssaForm* form = slot.get();
    repvars().headingmode = QStringLiteral("X");
    form->open();
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    // The result is kept first because the form owns the rows being printed. It can be freed only
    // once the output has returned, and form must not be used after that.
    const bool out = n114pdatehds();
    slot.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

// Report 67: the employee's NSSA-able allowances in local currency and in US$, of his current
// earnings lines (scope "C", beside the period's net salary) or recomputed over the range from
// the year-to-date tables. Nothing is written: the lines are read as the earnings load would take
// them into its slots. The totals start from 0 for every employee, and the range's recomputation
// reads this employee's birth date and employment type (an exempt employee has no totals).
void summearnrecord()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e162anynostra();
    e.nssaallow = e.nssaallowloc = e.nssaallowusd = 0;
    long double local = 0, usd = 0;
    if (c.callmode == QLatin1String("C")) {
        readcurrentamounts();
        row(7) = amt(Amt::netsal);
        std::vector<NssaSlot> lines;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select e2allow, e2amt, e2qty from qvearn where e2comp = ? and e2number = ? order by e2seq"),
            {c.c2comp, c.m1number});
        // The size is tested before q.next(), so reading stops once 20 lines are taken. Lines
        // refused by earnLineTakesSlot do not count: with 22 lines of which 2 are refused, the
        // other 20 are all kept. The order by e2seq decides which lines come first.
        while (lines.size() < 20 && q.next()) {
            const int code = q.value(0).toInt();
            const double amount = q.value(1).toDouble(), quantity = q.value(2).toDouble();
            if (earnLineTakesSlot(code, amount, quantity))
                lines.push_back({code, amount, quantity});
        }
        f234nssaallows(lines);
        local = e.nssaallowloc;
        usd = e.nssaallowusd;
    } else {
        // The birth date and employment type go into the shared context, where an earlier
        // employee's values may still stand, so both are overwritten before f295ytdnssa runs.
        c.d3birth = dm().ibquorin.scalar(QStringLiteral("select d3birth from qvdates where d3comp = ? and d3number = ?"),
                                         {c.c2comp, c.m1number}).toString().trimmed();
        const QString etype = dm().ibquorin.scalar(QStringLiteral("select p6etype from qvpersonal where p6comp = ? and p6number = ?"),
                                                   {c.c2comp, c.m1number}).toString().trimmed();
        // An empty type or "F" is taken as "P"; any other code passes unchanged.
        c.p6etype = etype.isEmpty() || etype == QLatin1String("F") ? QStringLiteral("P") : etype;
        // Without a birth date no age is worked out: none of an earlier employee's is kept.
        if (c.d3birth.isEmpty())
            c.empage = 0;
        // The recomputation counts the allowances of an employee who pays NSSA only: the total it
        // leaves untouched tells the others apart.
        e.nssaallow = std::numeric_limits<long double>::quiet_NaN();
        f295ytdnssa();
        // NaN has done its work as a marker and is put back to 0, so it cannot spread into later
        // sums. local and usd keep their 0.
        if (std::isnan(e.nssaallow)) {
            e.nssaallow = 0;
        } else {
            // The US$ lines as paid, as the current period's are, beside the local ones.
            local = e.nssaallowloc;
            usd = ytdNssaAllowances().usd;
        }
    }
    // Any one non-zero figure selects the employee, negative ones included. A net salary of 500
    // with no allowances still gives a line with 0 in both allowance columns, while an employee
    // with nothing at all is left out.
    if (local != 0 || usd != 0 || row(7) != 0) {
        row(1) = local;
        row(2) = usd;
        select();
    }
}

// The summarised earnings read the first period of the range: its calendar row and its NSSA
// ceiling; over past periods the history of the range of this company.
void summEarnNssaSetup(const CommonRunBoxes&)
{
    Context& c = ctx();
    // Set before the two calls below, which take no arguments. For periods 3 to 5 the viewed
    // period becomes 3, while the filter further down still spans 3 to 5.
    c.viewperiod = c.fromperiod;
    j70readcodates();
    a300maxnssa();
    if (ctx().callmode == QLatin1String("P"))
        applyFilter(&dm().qvtrantbl, withCompany(tranPeriodText(c.viewyear, c.fromperiod, c.toperiod), QStringLiteral("t1")));
}

} // namespace qv
