/*
 * Splits the earnings of current employees over their cost centres and sends the report that
 * totals them. allocationRows reads the stored cost rows, gathers those of each current employee
 * and passes them to valueAllocation, which works on plain values without the database; other rows
 * keep their stored amounts. allocationMemoryRows turns the result into report fields, and
 * allocationLayout describes the bands that sum them. earningsAllocationReport runs these steps in
 * order, keeps the rows alive in the session and sends the report under a temporarily changed call
 * mode.
 */
#include "reports/period/earnallocation.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <map>

namespace qv {

namespace {

using rep::BandKind;
using rep::Element;

const QString kHoursMask = QStringLiteral("##,###,###,##0.00");
const QString kAllocAmountMask = QStringLiteral("##,###,##0.00");
// allocationRows leaves this cost centre out whatever range is asked for.
const QString kLastCost = QStringLiteral("zzzzzz");

// Valued amounts are rounded one by one before totals are built, so the totals add up whole cents.
double allocCents(double v) { return double(b10cents(static_cast<long double>(v))); }

// Codes whose quantity belongs in the employee's base and whose amount is not sundry. The range
// starts one below 63, the first overtime code allocationKinds reads.
bool isOvertimeCode(int code) { return code >= 62 && code <= 67; }

// allocationMemoryRows appends its values by position, so this order is binding: six leading
// fields, seven pairs of overtime hours and amount, then three closing fields, 23 in all. Change
// both together.
QStringList allocRowFields()
{
    QStringList f{QStringLiteral("c10cost"), QStringLiteral("c1desc"), QStringLiteral("c10number"), QStringLiteral("m1name"),
                  QStringLiteral("c10hours"), QStringLiteral("c10amt")};
    for (int k = 1; k <= 7; ++k) f << QStringLiteral("c10otime%1").arg(k) << QStringLiteral("c10amt%1").arg(k);
    f << QStringLiteral("c10samt") << QStringLiteral("tothours") << QStringLiteral("totamt");
    return f;
}

} // namespace

// Starts from default labels and multipliers of 0, then overlays the company's allowance codes, so
// a kind without a code is valued at 0 but still has a label. Index 0 stays unused so that an
// index equals its kind.
AllocationKinds allocationKinds(const QString& comp)
{
    AllocationKinds k;
    k.footerLabel = {QString(), QStringLiteral("Time + Half"), QStringLiteral("Double Time"), QStringLiteral("Over Time3"),
                     QStringLiteral("Overtime 4"), QStringLiteral("Over Time5"), QStringLiteral("Over Time6"), QStringLiteral("Over Time7")};
    k.summaryLabel = k.footerLabel;
    // Footer and summary differ only in this default; an overtime description found below replaces
    // both.
    k.summaryLabel[4] = QStringLiteral("Over Time4");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A1ALLOW, A1BIGRATE, A1TYPE, A1DESC from QVALLOW where A1COMP = ? and "
                                                    "(A1ALLOW in (1, 2) or A1ALLOW between 63 and 67)"),
                                     {comp});
    while (q.next()) {
        const int code = q.value(0).toInt();
        const double rate = q.value(1).toDouble();
        if (code <= 2) {
            // Codes 1 and 2 are taken whatever their type, and they keep the default labels.
            k.multiplier[size_t(code)] = rate;
            continue;
        }
        if (q.value(2).toString().trimmed() != QLatin1String("O")) continue;   // not overtime: valued at 0
        // Code 63 becomes kind 3 and code 67 kind 7; the query admits nothing higher, so the index
        // stays within the eight elements.
        const size_t kind = size_t(code - 60);
        k.multiplier[kind] = rate;
        const QString desc = q.value(3).toString().trimmed();
        k.footerLabel[kind] = desc;
        k.summaryLabel[kind] = desc;
    }
    return k;
}

// Replaces the amounts in the rows and only reads their hours. The base comes from the employee,
// not from the rows passed in, so a narrowed cost-centre range leaves each row's sundry share as
// it was instead of spreading the whole sum over fewer rows.
void valueAllocation(const AllocationEmployee& e, const AllocationUnits& u, const AllocationKinds& k, std::vector<AllocationRow>& rows)
{
    double rate = e.rate;
    // A salary of 6000 over 20 days gives a rate of 300. Without days the stored rate stands,
    // which also avoids a division by zero.
    if (u.sw == QLatin1String("S") && e.days > 0) rate = e.salary / e.days;
    double base = e.days, sundry = 0;
    for (const AllocationEmployee::Earning& x : e.earnings) {
        // Each earning goes to one side only: time codes add their quantity to the base, the
        // others add their amount to the sundry sum.
        if (x.code <= 2 || isOvertimeCode(x.code)) {
            if (x.qty != 0) base += x.qty;
        } else {
            sundry += x.amt;
        }
    }
    // Conversion applies only when the two time units differ and the hours per day are above zero;
    // otherwise the overtime amount stands as multiplied.
    const bool convert = u.timehd != u.otimehd && u.hpday > 0;
    for (AllocationRow& r : rows) {
        r.amt = allocCents(r.hours * rate);
        double rowHours = r.hours;
        for (size_t i = 0; i < 7; ++i) {
            // The overtime arrays count from 0 and the multipliers from 1, hence i + 1.
            double a = r.otime[i] * rate * k.multiplier[i + 1];
            // For a daily rate of 80, 2 overtime hours, multiplier 1.5 and 8 hours per day, 2 x 80
            // x 1.5 = 240 is divided by 8 to give 30.
            if (convert) a = u.timehd == QLatin1String("D") ? a / u.hpday : a * u.hpday;
            r.otamt[i] = allocCents(a);
            rowHours += r.otime[i];
        }
        // A row with 10 normal and 2 overtime hours against a base of 24 takes half the sundry
        // earnings, so 300 gives 150. Without a positive base there is no share.
        r.samt = base > 0 ? allocCents(rowHours / base * sundry) : 0;
        r.valued = true;
    }
}

// Works in two passes: the first reads the rows in print order and notes where each current
// employee's rows lie, the second walks the employees and values those rows. The first must be
// complete before the second, since an employee's rows are spread over the cost centres.
AllocationResult allocationRows(const AllocationOptions& o, Progress* progress)
{
    AllocationResult out;
    Database& d = dm().ibquorin;
    const Context& c = ctx();
    // Trimmed because valueAllocation compares these texts exactly; padding could make equal time
    // units look different.
    AllocationUnits u{c.c2sw.trimmed(), c.c2timehd.trimmed(), c.c2otimehd.trimmed(), c.c2hpday};
    const AllocationKinds kinds = allocationKinds(o.comp);

    // Every row of the company's cost centres within the range.
    QString sql = QStringLiteral("select m.C10NUMBER, m.C10COST, m.C10HOURS, m.C10OTIME1, m.C10OTIME2, m.C10OTIME3, m.C10OTIME4, "
                                 "m.C10OTIME5, m.C10OTIME6, m.C10OTIME7, m.C10AMT, m.C10AMT1, m.C10AMT2, m.C10AMT3, m.C10AMT4, "
                                 "m.C10AMT5, m.C10AMT6, m.C10AMT7, m.C10SAMT, e.M1NAME, e.M1CURRENT "
                                 "from QVMCOST m join QVCOST cc on cc.C1COMP = m.C10COMP and cc.C1COST = m.C10COST "
                                 "left join QVMASTER e on e.M1COMP = m.C10COMP and e.M1NUMBER = m.C10NUMBER "
                                 "where m.C10COMP = ? and m.C10COST <> ?");
    // The inner join drops rows whose cost centre is not in QVCOST, while the left join keeps rows
    // without a master record; those have a blank name and are not valued. Each optional limit
    // below must add its placeholder and its value together, in the same order.
    QVariantList binds{o.comp, kLastCost};
    if (!o.fromcost.isEmpty()) {
        sql += QStringLiteral(" and m.C10COST >= ?");
        binds << o.fromcost;
    }
    if (!o.tocost.isEmpty()) {
        sql += QStringLiteral(" and m.C10COST <= ?");
        binds << o.tocost;
    }
    sql += QStringLiteral(" order by m.C10COST, m.C10NUMBER");
    // Holds positions, not pointers, because out.rows may move in memory as it grows.
    std::map<QString, std::vector<size_t>> byEmployee;   // current employees' rows
    QSqlQuery q = d.exec(sql, binds);
    while (q.next()) {
        AllocationRow r;
        r.number = q.value(0).toString().trimmed();
        r.cost = q.value(1).toString().trimmed();
        r.hours = q.value(2).toDouble();
        // Columns 3 to 9 are the overtime hours and 11 to 17 their amounts; a change to the select
        // list shifts these numbers.
        for (int i = 0; i < 7; ++i) r.otime[size_t(i)] = q.value(3 + i).toDouble();
        r.amt = q.value(10).toDouble();
        for (int i = 0; i < 7; ++i) r.otamt[size_t(i)] = q.value(11 + i).toDouble();
        r.samt = q.value(18).toDouble();
        r.name = q.value(19).toString().trimmed();
        out.rows.push_back(r);
        if (q.value(20).toString().trimmed() == QLatin1String("Y")) byEmployee[r.number].push_back(out.rows.size() - 1);
    }

    // The current employees in number order, each valued over all his rows in the range.
    QSqlQuery emp = d.exec(QStringLiteral("select M1NUMBER, M1RATE, M1DAYS, M1SALARY from QVMASTER where M1COMP = ? and M1CURRENT = 'Y' "
                                          "order by M1NUMBER"),
                           {o.comp});
    if (progress) progress->start(0, QStringLiteral("Earnings Allocation"));
    while (emp.next()) {
        // Counted before the lookup, so current employees without a row in the range are included.
        ++out.read;
        if (progress) progress->step();
        const QString number = emp.value(0).toString().trimmed();
        const auto it = byEmployee.find(number);
        if (it == byEmployee.end()) continue;
        AllocationEmployee e;
        e.rate = emp.value(1).toDouble();
        e.days = emp.value(2).toDouble();
        e.salary = emp.value(3).toDouble();
        QSqlQuery earn = d.exec(QStringLiteral("select E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ? and E2NUMBER = ?"), {o.comp, number});
        while (earn.next()) e.earnings.push_back({earn.value(0).toInt(), earn.value(1).toDouble(), earn.value(2).toDouble()});
        // The employee's rows are valued as a copy. It keeps the order of the noted positions, so
        // the loop that writes back returns each row to its own place.
        std::vector<AllocationRow> mine;
        for (size_t i : it->second) mine.push_back(out.rows[i]);
        valueAllocation(e, u, kinds, mine);
        for (size_t j = 0; j < mine.size(); ++j) out.rows[it->second[j]] = mine[j];
    }
    if (progress) progress->finish();
    return out;
}

// Makes one report line per row, in the order given. A cost centre missing from the description
// map gets a blank description through operator[].
std::unique_ptr<rep::MemoryRows> allocationMemoryRows(const AllocationResult& r, const QString& comp)
{
    std::map<QString, QString> desc;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ?"), {comp});
    while (q.next()) desc[q.value(0).toString().trimmed()] = q.value(1).toString().trimmed();
    auto rows = std::make_unique<rep::MemoryRows>(allocRowFields());
    for (const AllocationRow& a : r.rows) {
        QVariantList v{a.cost, desc[a.cost], a.number, a.name, a.hours, a.amt};
        // These totals cover normal time and the seven overtime kinds. The sundry share is not
        // part of totamt; it goes out in its own field, c10samt.
        double hours = a.hours, amount = a.amt;
        for (size_t k = 0; k < 7; ++k) {
            v << a.otime[k] << a.otamt[k];
            hours += a.otime[k];
            amount += a.otamt[k];
        }
        v << a.samt << hours << amount;
        rows->append(v);
    }
    return rows;
}

// Describes the bands only; the caller attaches the rows. Each band is filled before the next is
// added, so no band reference is used after a later addBand.
rep::LayoutPtr allocationLayout(const AllocationOptions& o, const AllocationKinds& k)
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Earnings Allocation Report");
    l->page.width = 612;   // Letter, portrait
    l->page.height = 792;
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));

    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 150)).size(7);
    h.add(Element::label(QStringLiteral("qrlcomp"), 160, 0, c.c2name, 260)).bold();
    // Made as a label for its place and caption, then switched to the page-number kind.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 120, 0, QStringLiteral("Page Number "), 120);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right().size(7);
    h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date"), 150)).size(7);
    h.add(Element::label(QStringLiteral("qrltitle"), 160, 12, QStringLiteral("Earnings Allocation Report"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160))
        .right()
        .size(7);
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QStringLiteral("Pay Period"), 150)).size(7);
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 24, QStringLiteral("Pay Updates"), 160)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 36, c.versioncaption, 160)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlcost"), 0, 50, QStringLiteral("Cost Centre"), 60)).bold().size(7);
    // Four cells fit side by side. The headings here and the cells in grid() share the offsets 56
    // for hours and 96 for amounts, so they must move together.
    const double col = width / 4;
    for (int i = 0; i < 4; ++i) {
        h.add(Element::label(QStringLiteral("qrlhours%1").arg(i + 1), col * i + 56, 50, QStringLiteral("Hours"), 38)).right().bold().size(7);
        h.add(Element::label(QStringLiteral("qrlamt%1").arg(i + 1), col * i + 96, 50, QStringLiteral("Amt"), 40)).right().bold().size(7);
    }

    rep::Band& gh = l->addBand(QStringLiteral("ghcost"), BandKind::GroupHeader, 14);
    // The grouping depends on the cost-centre order that the query in allocationRows gives the
    // rows.
    gh.groupField = QStringLiteral("c10cost");
    gh.forceNewPage = o.newPage;
    gh.add(Element::text(QStringLiteral("qrdcost"), 0, 1, QStringLiteral("c10cost"), 50)).bold().size(7.5);
    gh.add(Element::text(QStringLiteral("qrdcostdesc"), 56, 1, QStringLiteral("c1desc"), 220)).bold().size(7.5);

    // The per-employee line is part of the layout but not printed.
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    d.enabled = false;
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("c10number"), 40)).size(7);
    d.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("m1name"), 120)).size(7);

    // The grid of (label, hours, amount) cells of a footer or the summary.
    auto grid = [&](rep::Band& b, const QString& prefix, const std::array<QString, 8>& labels, const QString& totalCaption,
                    const QString& countCaption) {
        struct Cell {
            QString label, hours, amount;
        };
        const std::vector<std::vector<Cell>> cells = {
            {{QStringLiteral("Normal Time"), QStringLiteral("c10hours"), QStringLiteral("c10amt")},
             {labels[1], QStringLiteral("c10otime1"), QStringLiteral("c10amt1")},
             {labels[2], QStringLiteral("c10otime2"), QStringLiteral("c10amt2")},
             {labels[3], QStringLiteral("c10otime3"), QStringLiteral("c10amt3")}},
            {{labels[4], QStringLiteral("c10otime4"), QStringLiteral("c10amt4")},
             {labels[5], QStringLiteral("c10otime5"), QStringLiteral("c10amt5")},
             {labels[6], QStringLiteral("c10otime6"), QStringLiteral("c10amt6")},
             {labels[7], QStringLiteral("c10otime7"), QStringLiteral("c10amt7")}},
            {{QStringLiteral("Sundry Earnings"), QString(), QStringLiteral("c10samt")},
             {totalCaption, QStringLiteral("tothours"), QStringLiteral("totamt")}},
        };
        for (size_t r = 0; r < cells.size(); ++r)
            for (size_t i = 0; i < cells[r].size(); ++i) {
                const Cell& cell = cells[r][i];
                const double x = col * double(i), y = 2 + 12 * double(r);
                const QString id = prefix + QString::number(r + 1) + QString::number(i + 1);
                b.add(Element::label(QStringLiteral("qrl") + id, x, y, cell.label, 56)).size(7);
                // Sundry earnings have an amount but no hours, so that cell gets no hours sum.
                if (!cell.hours.isEmpty())
                    b.add(Element::sum(QStringLiteral("qrh") + id, x + 56, y, cell.hours, kHoursMask, 38)).right().size(7);
                b.add(Element::sum(QStringLiteral("qra") + id, x + 96, y, cell.amount, kAllocAmountMask, 40)).right().size(7);
            }
        // The third line holds only two cells; the count uses its free right half, at 2 + 12 x 2 =
        // 26.
        b.add(Element::count(prefix + QStringLiteral("count"), col * 2, 26, 30)).right().size(7).mask = QStringLiteral("##,##0");
        b.add(Element::label(prefix + QStringLiteral("countlabel"), col * 2 + 34, 26, countCaption, 120)).size(7);
    };
    rep::Band& gf = l->addBand(QStringLiteral("gfcost"), BandKind::GroupFooter, 42);
    gf.footerOf = QStringLiteral("ghcost");
    grid(gf, QStringLiteral("f"), k.footerLabel, QStringLiteral("Employee Total"), QStringLiteral("Employees in Cost Centre"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 66);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 0, QStringLiteral("Company Totals"), 110)).bold().size(7.5);
    // Laid out in a loose band first, then moved down by 12 to clear the caption: the lines land
    // at 14, 26 and 38, above the closing line at 54.
    rep::Band summaryGrid;
    grid(summaryGrid, QStringLiteral("s"), k.summaryLabel, QStringLiteral("Company Totals"), QStringLiteral("Employee / Cost Lines"));
    for (Element e : summaryGrid.elements) {
        e.top += 12;
        s.add(std::move(e));
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 54, QString(40, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(40, QLatin1Char('*')),
                         width))
        .centre()
        .size(7);
    return l;
}

namespace {

// Owns the rows beside the layout, which only points at them.
struct AllocationForm : LayoutForm {
    AllocationForm() : LayoutForm(QStringLiteral("Tqvqkmcost")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// The session's place for the form of the latest run; filling it again releases the form before,
// with its rows.
struct AllocationForms {
    std::unique_ptr<AllocationForm> form;
};

} // namespace

bool earningsAllocationReport(const AllocationOptions& o, AllocationResult* result, Progress* progress)
{
    Context& c = ctx();
    AllocationResult r = allocationRows(o, progress);
    // The layout holds a bare pointer to the rows, so they are kept in the session to outlive this
    // call.
    AllocationForms& forms = currentSession().kept<AllocationForms>();
    forms.form = std::make_unique<AllocationForm>();
    AllocationForm& f = *forms.form;
    f.rows = allocationMemoryRows(r, o.comp);
    // Read again here for the labels; allocationRows used its own copy for the multipliers.
    rep::LayoutPtr lay = allocationLayout(o, allocationKinds(o.comp));
    lay->rows = f.rows.get();
    f.QuickRep1 = lay;
    // Only possible once the memory rows have been filled from r, which must not be used after
    // this.
    if (result) *result = std::move(r);
    // callmode is put back after sending, whereas fromperiod and toperiod stay on the current
    // period.
    const QString heldCallmode = c.callmode;
    c.callmode = QStringLiteral("C");
    c.fromperiod = c.toperiod = c.c2period;
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    // Must be the name of the group header band in allocationLayout.
    f.selectPrinted(lay, QStringLiteral("ghcost"));
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    return sent;
}

} // namespace qv
