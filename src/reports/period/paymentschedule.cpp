/*
 * Produces two listings from the stored control lines of a pay period: the deductions to be paid
 * over for the whole company, and the allowances, deductions and levies of each pay point. Both
 * take the same path: a query fills a MemoryRows, a layout function builds the bands around it,
 * and an opener hands the layout to the shared report variables and calls n120pfore(), or in one
 * case prints it directly. The layouts hold plain pointers to the rows, so the openers store rows
 * and layout together in a form kept by the session, where they outlast the opener itself.
 */
#include "reports/period/paymentschedule.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney;

// Owns the rows that its layout points to, so that both are replaced together at the next run.
struct ScheduleForm : LayoutForm {
    ScheduleForm() : LayoutForm(QStringLiteral("Tqvqpayment")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
struct CostForm : LayoutForm {
    CostForm() : LayoutForm(QStringLiteral("Tqvqcototp")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// The session keeps one form of each kind, so running one listing leaves the other's rows and
// layout alone. A form stays here after its opener returns and goes when the same listing is run
// again.
struct ScheduleForms {
    std::unique_ptr<ScheduleForm> schedule;
    std::unique_ptr<CostForm> costs;
};

// Letter paper in points, 72 to the inch: 8.5 x 72 = 612 by 11 x 72 = 792. The margins of 30 leave
// a width of 552, which the fixed column positions of both layouts must stay within.
void letter(rep::Layout& l)
{
    l.page.width = 612;
    l.page.height = 792;
    l.page.leftMargin = l.page.rightMargin = l.page.topMargin = l.page.bottomMargin = 30;
}

Element& small(Element& e) { return e.size(7); }

// Print condition that leaves an amount blank when it is 0. The field name is captured by value
// because the test is called long after the caller's string has gone.
rep::RowTest scheduleNonZero(const QString& field)
{
    return [field](const rep::RowSource& r) { return r.value(field).toDouble() != 0; };
}

QString scheduleEndLine() { return QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')); }

} // namespace

// Reads the lines of pay point 999 for one period. The sequence test lets through 95 and 100 but
// not 89 nor 96 to 99. Amount and quantity are tested separately, so a line with 50 and -50 is
// still listed, although its due comes to 0. Nulls count as 0 in both the test and the values.
std::unique_ptr<rep::MemoryRows> paymentScheduleLines(int year, int period)
{
    auto rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("c6dcode"), QStringLiteral("c6ddesc"), QStringLiteral("c6damt"),
                                                              QStringLiteral("c6dqty"), QStringLiteral("due")});
    // The deduction's description: the line's own name, else the code's.
    QSqlQuery q = db().exec(QStringLiteral("select k.c6dcode, coalesce(nullif(trim(k.c6dednname), ''), d.d1desc), coalesce(k.c6damt, 0), "
                                           "coalesce(k.c6dqty, 0) from qvcontrol k left join qvdedn d on d.d1comp = k.c6comp and d.d1dedn = k.c6dcode "
                                           "where k.c6comp = ? and k.c6ppt = '999' and k.c6taxyear = ? and k.c6period = ? "
                                           "and (k.c6seq < 96 or k.c6seq = 100) and k.c6seq <> 89 and (coalesce(k.c6damt, 0) <> 0 or coalesce(k.c6dqty, 0) <> 0) "
                                           "order by k.c6seq"),
                            {ctx().c2comp, year, period});
    // The values follow the order of the field list above. c6dqty holds the company's contribution
    // in money here, which is why it can be added to the employee's deduction: 120 and 80 give 200
    // due.
    while (q.next()) {
        const double amt = q.value(2).toDouble(), qty = q.value(3).toDouble();
        rows->append({q.value(0), q.value(1).toString().trimmed(), amt, qty, amt + qty});
    }
    return rows;
}

// Builds the page around rows the caller owns; the pointer is only stored, so the rows must
// outlive the layout's use. Year and period are used for the headings alone and select nothing, so
// they must be the ones the rows were read with.
rep::LayoutPtr paymentScheduleLayout(int year, int period, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    letter(*l);
    l->title = QStringLiteral("Payment Schedule");
    // Exactly the four bands added below. Their references are used until the end of the function,
    // so a fifth band needs a larger reserve to keep them valid.
    l->bands.reserve(4);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    small(h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 100)));
    h.add(Element::label(QStringLiteral("qrlcomp"), 110, 0, c.c2name, 250)).bold();
    small(h.add(Element::label(QStringLiteral("qrltaxyear"), 0, 12, QStringLiteral("Tax Year ") + QString::number(year), 100)));
    rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    small(h.add(pn).right());
    small(h.add(Element::label(QStringLiteral("qrlppt"), 0, 24, QStringLiteral("Pay Point 999"), 100)));
    h.add(Element::label(QStringLiteral("qrltitle"), 110, 12, QStringLiteral("Payment Schedule"), 200)).bold();
    small(h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 12,
                               QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("hh:mm")),
                               150))
              .right());
    small(h.add(Element::label(QStringLiteral("qrldate"), 110, 24, QStringLiteral("Pay Date ") + c.c2paydate, 120)));
    small(h.add(Element::label(QStringLiteral("qrlupdates"), 240, 24, QStringLiteral("Pay Updates ") + QString::number(c.yearupdates), 100)));
    small(h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 24, c.versioncaption, 150)).right());
    small(h.add(Element::label(QStringLiteral("qrlperiod"), 0, 36, QStringLiteral("Pay Period ") + QString::number(period), 100)));
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 32);
    struct Col {
        const char *h1, *h2, *field, *mask;
        double w;
    };
    // The field and the mask decide what a column is: both make a number, a field with an empty
    // mask makes text, and no field makes a blank to be filled in by hand. The widths add up to
    // 528 and the eight gaps of 2 between them to 16, so the last column ends at 544 of the 552
    // available.
    const Col cols[] = {{"Dedn", "Code", "c6dcode", "0", 30},          {"", "Description", "c6ddesc", "", 110},
                        {"Employee", "Dedn", "c6damt", "##,###,###,##0.00", 56}, {"Company", "Contribution", "c6dqty", "##,###,###,###.##", 56},
                        {"Total", "Due", "due", "##,###,###,##0.00", 56},   {"", "Date Due", nullptr, "", 50},
                        {"", "Date Paid", nullptr, "", 50},               {"Reference", "Number", nullptr, "", 50},
                        {"", "Signature", nullptr, "", 70}};
    double x = 0;
    for (const Col& col : cols) {
        // The field is tested first, though the mask is what tells a number from text; a mask may
        // be empty but must not be null, as it is read through here.
        const bool number = col.field && *col.mask;
        // The left edge serves as the suffix that keeps the names apart, since several columns
        // share a heading or have none: the first two columns give qrh1_0 and qrh1_32.
        Element h1 = Element::label(QStringLiteral("qrh1_%1").arg(x), x, 0, QString::fromLatin1(col.h1), col.w);
        Element h2 = Element::label(QStringLiteral("qrh2_%1").arg(x), x, 11, QString::fromLatin1(col.h2), col.w);
        if (number) {
            h1.right();
            h2.right();
        }
        small(ch.add(h1)).bold();
        small(ch.add(h2)).bold();
        // A line to write on, drawn 2 in from either side of the column: 46 wide in a column of
        // 50.
        if (!col.field) {
            small(d.add(Element::label(QStringLiteral("qrdblank_%1").arg(x), x + 2, 0, QString(12, QLatin1Char('_')), col.w - 4)));
        } else if (number) {
            const QString f = QString::fromLatin1(col.field);
            small(d.add(Element::number(QStringLiteral("qrd") + f, x, 0, f, QString::fromLatin1(col.mask), col.w)).right());
            // The deduction code is a number by its mask but must not be added up. The other three
            // get a total, in whole units while the lines above show cents; the mask differs, not
            // the sum.
            if (f != QLatin1String("c6dcode"))
                small(s.add(Element::sum(QStringLiteral("qrs") + f, x, 2, f, QStringLiteral("###,###,##0"), col.w)).right());
        } else {
            small(d.add(Element::text(QStringLiteral("qrd") + QString::fromLatin1(col.field), x, 0, QString::fromLatin1(col.field), col.w)));
        }
        x += col.w + 2;
    }
    s.add(Element::label(QStringLiteral("qrlcotot"), 32, 2, QStringLiteral("Company Totals"), 100)).bold().size(7);
    small(s.add(Element::label(QStringLiteral("qrlend"), 0, 18, scheduleEndLine(), width)).centre());
    l->rows = rows;
    return l;
}

// With print set, the schedule is rendered and printed at once and a failure is shown to the user
// and returned as false. Otherwise it goes the way of the other reports through n120pfore().
// Either way the rows come from the current year and period of the context.
bool paymentSchedule(bool print)
{
    Context& c = ctx();
    ScheduleForms& forms = currentSession().kept<ScheduleForms>();
    // Replacing the form destroys the rows and layout of the previous run, so nothing may still be
    // using them at this point.
    forms.schedule = std::make_unique<ScheduleForm>();
    ScheduleForm& f = *forms.schedule;
    f.rows = paymentScheduleLines(c.actyear, c.c2period);
    f.QuickRep1 = paymentScheduleLayout(c.actyear, c.c2period, f.rows.get());
    if (print) {
        QString error;
        if (!rep::printDocument(rep::render(*f.QuickRep1, true), &error)) {
            dialogs().error(QStringLiteral("The report could not be printed: ") + error);
            return false;
        }
        return true;
    }
    // This changes the print mode of the shared context and does not put it back, so code that
    // runs later finds "P".
    c.printmode = QStringLiteral("P");
    repvars().currep = f.QuickRep1;
    return n120pfore();
}

// Decides which levy lines the pay-point headings carry: two by company flags, the third by the
// country. The rows hold all the levy amounts regardless, so a levy switched off is left out by
// the layout and not by the query.
PptCostLevies pptCostLevies()
{
    const Context& c = ctx();
    PptCostLevies l;
    l.mandev = c.p7flag37.trimmed() == QLatin1String("Y");
    l.stds = c.p7flag57.trimmed() == QLatin1String("Y");
    l.wcif = c.c2country.trimmed() == QLatin1String("Zim");
    return l;
}

std::unique_ptr<rep::MemoryRows> pptCostLines(int year, int period)
{
    const QStringList fields{QStringLiteral("p1ppt"),     QStringLiteral("p1desc"),   QStringLiteral("line"),     QStringLiteral("c7mandevamt"),
                             QStringLiteral("c7mandev"),  QStringLiteral("c7stdsamt"), QStringLiteral("c7stds"),  QStringLiteral("c7wcifamt"),
                             QStringLiteral("c7wcif"),    QStringLiteral("c6acode"),  QStringLiteral("c6adesc"),  QStringLiteral("c6anum"),
                             QStringLiteral("c6aamt"),    QStringLiteral("c6dcode"),  QStringLiteral("c6ddesc"),  QStringLiteral("c6dnum"),
                             QStringLiteral("c6damt"),    QStringLiteral("c6dqty")};
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // Every pay point, its period row (gross and net both other than 0) and that row's control lines.
    QSqlQuery q = db().exec(
        QStringLiteral("select p.p1ppt, p.p1desc, t.c7ppt, t.c7mandevamt, t.c7mandev, t.c7stdsamt, t.c7stds, t.c7wcifamt, t.c7wcif, "
                       "k.c6seq, k.c6acode, a.a1desc, k.c6anum, k.c6aamt, k.c6dcode, coalesce(nullif(trim(k.c6dednname), ''), d.d1desc), "
                       "k.c6dnum, k.c6damt, k.c6dqty "
                       "from qvppt p left join qvcotots t on t.c7comp = p.p1comp and t.c7ppt = p.p1ppt and t.c7taxyear = ? and t.c7period = ? "
                       "and coalesce(t.c7gross, 0) <> 0 and coalesce(t.c7net, 0) <> 0 "
                       "left join qvcontrol k on k.c6comp = t.c7comp and k.c6ppt = t.c7ppt and k.c6taxyear = t.c7taxyear and k.c6period = t.c7period "
                       "left join qvallow a on a.a1comp = k.c6comp and a.a1allow = k.c6acode "
                       "left join qvdedn d on d.d1comp = k.c6comp and d.d1dedn = k.c6dcode "
                       "where p.p1comp = ? order by p.p1ppt, k.c6seq"),
        {year, period, ctx().c2comp});
    while (q.next()) {
        // The sequence comes from the control table alone, so a null here means the joins found no
        // control line. The pay point may still have a period row, and its levies are then real
        // figures.
        const bool line = !q.value(9).isNull();
        QVariantList row{q.value(0).toString(), q.value(1).toString().trimmed(), line ? 1 : 0};
        for (int i = 3; i <= 8; ++i)
            row << q.value(i).toDouble();
        // Without a line the codes are left null and not 0, while the staff counts and amounts
        // become 0. The order must match the field list: three values first, then the six levy
        // amounts, then these nine.
        row << (line ? q.value(10) : QVariant()) << q.value(11).toString().trimmed() << q.value(12).toDouble() << q.value(13).toDouble()
            << (line ? q.value(14) : QVariant()) << q.value(15).toString().trimmed() << q.value(16).toDouble() << q.value(17).toDouble()
            << q.value(18).toDouble();
        rows->append(std::move(row));
    }
    return rows;
}

// One function makes both forms so that their columns stay in step. The sheet has no page heading,
// no staff counts and no closing line. The rows must come ordered by pay point, as pptCostLines()
// gives them, because the group heading follows changes in p1ppt.
rep::LayoutPtr pptCostLayout(int year, int period, const QString& payday, bool newPage, const QString& printmode, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = printmode.trimmed() == QLatin1String("E");
    const PptCostLevies levies = pptCostLevies();
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"));
    letter(*l);
    l->title = QStringLiteral("Pay Point Costs");
    // The reserve matters here: gh is still written to at the very end, after the summary band has
    // been added, and would dangle if that addition moved the bands.
    l->bands.reserve(5);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Tells a real control line from the placeholder row of a pay point without any, whose codes,
    // descriptions and staff counts must stay blank.
    const auto isLine = [](const rep::RowSource& r) { return r.value(QStringLiteral("line")).toInt() == 1; };
    if (!sheet) {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 40);
        small(h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 100)));
        h.add(Element::label(QStringLiteral("qrlcomp"), 110, 0, c.c2name, 250)).bold();
        rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
        pn.kind = rep::ElementKind::PageNumber;
        small(h.add(pn).right());
        small(h.add(Element::label(QStringLiteral("qrlyear"), 0, 12,
                                   QStringLiteral("Period ") + QString::number(period) + QStringLiteral(" of ") + QString::number(year) +
                                       QStringLiteral(" Pay Date ") + payday,
                                   200)));
        h.add(Element::label(QStringLiteral("qrltitle"), 210, 12, QStringLiteral("Pay Point Costs"), 150)).bold();
        small(h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 12,
                                   QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                                       QTime::currentTime().toString(QStringLiteral("hh:mm")),
                                   150))
                  .right());
        small(h.add(Element::label(QStringLiteral("qrlupdates"), 0, 24, c.updatescaption, 150)));
        small(h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 24, c.versioncaption, 150)).right());
    }
    // The height is provisional; the true one depends on how many levies are shown and is set at
    // the end.
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, sheet ? 60 : 84);
    gh.groupField = QStringLiteral("p1ppt");
    gh.forceNewPage = newPage && !sheet;
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdacode"), 0, 0, QStringLiteral("c6acode"), 30)).when(isLine).size(7);
    d.add(Element::text(QStringLiteral("qrdadesc"), 32, 0, QStringLiteral("c6adesc"), 90)).when(isLine).size(7);
    // Running left edge of the detail columns. The sheet skips the two staff counts, so everything
    // after them moves 32 to the left each time: the deduction code lands at 214 on paper and at
    // 182 on the sheet. The heading arrays further down repeat these positions as plain numbers
    // and must be changed together with them.
    double x = 124;
    if (!sheet) {
        d.add(Element::number(QStringLiteral("qrdanum"), x, 0, QStringLiteral("c6anum"), QStringLiteral("##,###"), 30)).when(isLine).right().size(7);
        x += 32;
    }
    // Tested for a value other than 0 instead of for a line, so a control line with a deduction
    // but no allowance leaves this blank. Placeholder rows hold 0 and stay blank too.
    d.add(Element::number(QStringLiteral("qrdaamt"), x, 0, QStringLiteral("c6aamt"), kMoney, 56)).when(scheduleNonZero(QStringLiteral("c6aamt"))).right().size(7);
    x += 58;
    d.add(Element::text(QStringLiteral("qrddcode"), x, 0, QStringLiteral("c6dcode"), 30)).when(isLine).size(7);
    d.add(Element::text(QStringLiteral("qrdddesc"), x + 32, 0, QStringLiteral("c6ddesc"), 90)).when(isLine).size(7);
    x += 124;
    if (!sheet) {
        d.add(Element::number(QStringLiteral("qrddnum"), x, 0, QStringLiteral("c6dnum"), QStringLiteral("##,###"), 30)).when(isLine).right().size(7);
        x += 32;
    }
    d.add(Element::number(QStringLiteral("qrddamt"), x, 0, QStringLiteral("c6damt"), kMoney, 56)).when(scheduleNonZero(QStringLiteral("c6damt"))).right().size(7);
    d.add(Element::number(QStringLiteral("qrddqty"), x + 58, 0, QStringLiteral("c6dqty"), kMoney, 56)).when(scheduleNonZero(QStringLiteral("c6dqty"))).right().size(7);

    // The pay point's heading and levy lines.
    double y = 0;
    // On the sheet the column headings come before the levies. The levy cells use the left edges
    // and widths of the detail columns (0, 32, 124 and 182), so they line up with the cells below
    // them.
    if (sheet) {
        gh.add(Element::label(QStringLiteral("qrlppt"), 0, y, QStringLiteral("Pay Point"), 30));
        gh.add(Element::text(QStringLiteral("qrdp1ppt"), 32, y, QStringLiteral("p1ppt"), 90));
        gh.add(Element::text(QStringLiteral("qrdp1desc"), 124, y, QStringLiteral("p1desc"), 56));
        gh.add(Element::label(QStringLiteral("qrlamount"), 182, y, QStringLiteral("Amount"), 30));
        gh.add(Element::label(QStringLiteral("qrlcompany"), 214, y, QStringLiteral("Company"), 90));
        y += 10;
        const char* const heads[] = {"Allowance", "Code", "Amount", "Deduction", "Code", "Deducted", "Contribution"};
        const double lefts[] = {0, 32, 124, 182, 214, 306, 364};
        for (int i = 0; i < 7; ++i)
            gh.add(Element::label(QStringLiteral("qrlh%1").arg(i), lefts[i], y, QString::fromLatin1(heads[i]), 56));
        y += 10;
        // Writes one levy as two label and amount pairs and moves y down. A levy that is off
        // returns before y moves, so the next one takes its place without a gap. The field names
        // also make the element names.
        auto levy = [&](bool on, const char* a, const char* af, const char* b, const char* bf) {
            if (!on)
                return;
            gh.add(Element::label(QStringLiteral("qrl") + QString::fromLatin1(af), 0, y, QString::fromLatin1(a), 30));
            gh.add(Element::number(QStringLiteral("qrd") + QString::fromLatin1(af), 32, y, QString::fromLatin1(af), kMoney, 90));
            gh.add(Element::label(QStringLiteral("qrl") + QString::fromLatin1(bf), 124, y, QString::fromLatin1(b), 56));
            gh.add(Element::number(QStringLiteral("qrd") + QString::fromLatin1(bf), 182, y, QString::fromLatin1(bf), kMoney, 30));
            y += 10;
        };
        levy(levies.mandev, "Mandev", "c7mandevamt", "Mandev", "c7mandev");
        levy(levies.stds, "Stds Fund", "c7stdsamt", "Stds Amt", "c7stds");
        levy(levies.wcif, "WCIF", "c7wcifamt", "WCIF Amt", "c7wcif");
    } else {
        gh.add(Element::label(QStringLiteral("qrlppt"), 0, y, QStringLiteral("Pay Point"), 50)).bold().size(8);
        gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, y, QStringLiteral("p1ppt"), 30)).bold().size(8);
        gh.add(Element::text(QStringLiteral("qrdp1desc"), 84, y, QStringLiteral("p1desc"), 200)).bold().size(8);
        y += 14;
        // The paper form of the same helper, with its own positions and a step of 11. It captures
        // y by reference, so the column headings that follow start below however many levies were
        // written.
        auto levy = [&](bool on, const char* a, const char* af, const char* b, const char* bf) {
            if (!on)
                return;
            small(gh.add(Element::label(QStringLiteral("qrl") + QString::fromLatin1(af), 0, y, QString::fromLatin1(a), 100)));
            small(gh.add(Element::number(QStringLiteral("qrd") + QString::fromLatin1(af), 100, y, QString::fromLatin1(af), kMoney, 60)).right());
            small(gh.add(Element::label(QStringLiteral("qrl") + QString::fromLatin1(bf), 180, y, QString::fromLatin1(b), 100)));
            small(gh.add(Element::number(QStringLiteral("qrd") + QString::fromLatin1(bf), 280, y, QString::fromLatin1(bf), kMoney, 60)).right());
            y += 11;
        };
        levy(levies.mandev, "Manpower Development", "c7mandevamt", "Mandev Payable", "c7mandev");
        levy(levies.stds, "Standards Fund", "c7stdsamt", "Standards Payable", "c7stds");
        levy(levies.wcif, "WCIF", "c7wcifamt", "WCIF Payable", "c7wcif");
        y += 4;
        const char* const h1[] = {"Allowance", "", "No of", "Total", "Deduction", "", "No of", "Amount", "Company"};
        const char* const h2[] = {"Code", "Description", "Staff", "Allowance", "Code", "Description", "Staff", "Deducted", "Contribution"};
        // Left edges of the printed detail columns, worked out by hand from the steps of x above:
        // 124 + 32 = 156, + 58 = 214, and so on to 428.
        const double lefts[] = {0, 32, 124, 156, 214, 246, 338, 370, 428};
        for (int i = 0; i < 9; ++i) {
            small(gh.add(Element::label(QStringLiteral("qrlh1_%1").arg(i), lefts[i], y, QString::fromLatin1(h1[i]), 56))).bold();
            small(gh.add(Element::label(QStringLiteral("qrlh2_%1").arg(i), lefts[i], y + 10, QString::fromLatin1(h2[i]), 56))).bold();
        }
        y += 22;
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 20);
        small(s.add(Element::label(QStringLiteral("qrlend"), 0, 4, scheduleEndLine(), width)).centre());
    }
    // y now stands below the last line written. On paper all three levies give 14 + 33 + 4 + 22 +
    // 2 = 75, and none gives 42, so the heading takes no more room than it needs.
    gh.height = y + 2;
    l->rows = rows;
    return l;
}

// Unlike the payment schedule, this takes the year, period and pay date from the caller, so they
// must belong together: the date is only printed. The result is that of n120pfore().
bool pptCostReport(int year, int period, const QString& payday, bool newPage)
{
    Context& c = ctx();
    ScheduleForms& forms = currentSession().kept<ScheduleForms>();
    forms.costs = std::make_unique<CostForm>();
    CostForm& f = *forms.costs;
    f.rows = pptCostLines(year, period);
    // The mode is trimmed and compared just as in pptCostLayout(). The two tests must stay alike,
    // or a layout built for paper would be handed over as the spreadsheet.
    const bool sheet = c.printmode.trimmed() == QLatin1String("E");
    // The layout goes both to the form, which keeps it with its rows, and to the shared variable
    // for its kind, which has to be set before n120pfore() is called.
    rep::LayoutPtr lay = pptCostLayout(year, period, payday, newPage, c.printmode, f.rows.get());
    (sheet ? f.QuickRep2 : f.QuickRep1) = lay;
    if (sheet)
        repvars().excelrep = lay;
    else
        repvars().currep = lay;
    return n120pfore();
}

} // namespace qv
