// Month-to-date reads, the steps of the month-to-date listing and the earlier-leaver filters.
#include "payroll/records/mtdreads.h"

#include "codes/defaultrecords.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/worktables.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/reportworkrows.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/ytdtotals.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::is;

// Marks the employee in hand for printing: the shared print mark and count (shown as the run's
// count) and the listing's own mark.
void markForPrinting()
{
    f19willprint();
    // f10readstd() tests this flag, not willprint, to decide on the summary row.
    payrun().yesflag = QStringLiteral("Y");
}

// The employee's summary row (sequence 0) of the listing: the eight amounts of the allocation
// through the shared summary-row writer, which takes no code of its own from the listing.
void writeSummaryRow()
{
    PayRun& r = payrun();
    const PayEmployee& e = payemp();
    // f30writeaway() takes no arguments, so the code and all eight amounts must be in the
    // registers before the call.
    r.writeawaycode = 0;
    r.writeawayamt1 = e.y10a1amt;
    r.writeawayqty1 = e.y10a1qty;
    r.writeawayamt2 = e.y10a2amt;
    r.writeawayqty2 = e.y10a2qty;
    r.writeawayamt3 = e.y10d1amt;
    r.writeawayqty3 = e.y10d1qty;
    r.writeawayamt4 = e.y10d2amt;
    r.writeawayqty4 = e.y10d2qty;
    f30writeaway();
}

} // namespace

void f11readakmtd()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // The values below are taken by position: a column added in the middle of this list shifts
    // every index after it.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select M3SALARY, M3NET, M3NSTNET, M3NECE, M3NECC, M3PENSIONE, M3PENSIONC, M3NSSAE, M3NSSAC, "
                       "M3MEDAIDE, M3MEDAIDDEP, M3MEDAIDC, M3UNION, M3SAVINGS, M3ROUNDALL, M3FUNE, M3FUNC, M3PENSION2C, "
                       "M3MANDEV, M3STDS, M3WCIFAMT from QVMTD where M3COMP = ? and M3NUMBER = ?"),
        {c.c2comp, c.m1number});
    const bool found = q.next();
    // Without a row each value is 0, which also clears what the previous employee left in the
    // registers; a null column reads as 0 too.
    auto v = [&](int i) { return found ? q.value(i).toDouble() : 0.0; };
    e.m3salary = v(0);
    e.m3net = v(1);
    e.m3nstnet = v(2);
    e.m3nece = v(3);
    e.m3necc = v(4);
    e.m3pensione = v(5);
    e.m3pensionc = v(6);
    e.m3nssae = v(7);
    e.m3nssac = v(8);
    // The employee's medical aid: his own contribution and that for his dependants.
    e.m3medaide = v(9) + v(10);
    e.m3medaidc = v(11);
    e.m3union = v(12);
    e.m3savings = v(13);
    e.m3roundall = v(14);
    e.m3fune = v(15);
    e.m3func = v(16);
    e.m3pension2c = v(17);
    e.m3mandev = v(18);
    e.m3stds = v(19);
    e.m3wcifamt = v(20);
    // Only the employer's side is added, so this must follow the reads above. Savings, union,
    // M3MANDEV, M3STDS and M3WCIFAMT stay out of it.
    e.mtdcompany = e.m3necc + e.m3pensionc + e.m3nssac + e.m3medaidc + e.m3func + e.m3pension2c;
    // Set with or without a row, so it does not tell whether the employee has one.
    c.foundflag = QStringLiteral("Y");
}

void f12readmoney()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // An employee without a money row has nothing of either: never the previous employee's.
    e.m2negall = 0;
    e.m2roundall = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M2NEGALL, M2ROUNDALL from QVMONEY where M2COMP = ? and M2NUMBER = ?"),
                                     {c.c2comp, c.m1number});
    if (q.next()) {
        e.m2negall = q.value(0).toDouble();
        e.m2roundall = q.value(1).toDouble();
    }
}

// Needs f11readakmtd() and f12readmoney() to have run for the same employee. The registers named
// qty carry money here as well: union, savings, negative pay and rounding.
void f15allocate()
{
    PayEmployee& e = payemp();
    e.y10a1amt = e.m3pensione;
    e.y10a1qty = e.m3union;
    e.y10a2amt = e.m3nssae;
    e.y10a2qty = e.m3savings;
    e.y10d1amt = e.m3nece;
    e.y10d1qty = e.m2negall;
    e.y10d2amt = e.m3medaide;
    e.y10d2qty = e.m3roundall;
    // Negative amounts count as well. The loop stops at the first amount found, so the employee is
    // marked and counted once, however many of the eight are filled.
    for (double a : {e.y10a1amt, e.y10a1qty, e.y10a2amt, e.y10a2qty, e.y10d1amt, e.y10d1qty, e.y10d2amt, e.y10d2qty})
        if (a != 0) {
            markForPrinting();
            break;
        }
}

void f10readstd()
{
    Context& c = ctx();
    const WorkListVars& v = worklistvars();
    // Both marks are cleared first because f15allocate() only sets them; otherwise the previous
    // employee's "Y" would write a row for this one.
    payrun().yesflag = QStringLiteral("N");
    c.willprint = QStringLiteral("N");
    if (is(v.m1current, "Y") && (v.empnec == c.c2nec || is(c.staffscope, "Y"))) {
        f11readakmtd();
        f12readmoney();
        f15allocate();
        if (is(payrun().yesflag, "Y"))
            writeSummaryRow();
    }
    f20pmaster();
}

void f13readearn()
{
    Context& c = ctx();
    PayRun& r = payrun();
    r.yesflag = QStringLiteral("N");
    c.willprint = QStringLiteral("N");
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select E2ALLOW, E2AMT from QVEARN where E2COMP = ? and E2NUMBER = ? order by E2SEQ"), {c.c2comp, c.m1number});
    while (q.next()) {
        // A line with the chosen code but an amount of 0 is passed over, and a later line with
        // that code can still match. Returning at the first match keeps the count to one per
        // employee.
        if (q.value(0).toInt() == r.chosencode && q.value(1).toDouble() != 0) {
            markForPrinting();
            return;
        }
    }
}

void f14readless() {}

// Each later year leaves out one code more than the year before. 2010 has no case of its own and
// takes the default, "4" to "9", which fits between the lists of 2009 and 2011.
QString earlierLeaversCondition(const QString& field, int viewyear)
{
    QStringList codes;
    switch (viewyear) {
    case 2005: codes = {"4"}; break;
    case 2006: codes = {"4", "5"}; break;
    case 2007: codes = {"4", "5", "6"}; break;
    case 2008: codes = {"4", "5", "6", "7"}; break;
    case 2009: codes = {"4", "5", "6", "7", "8"}; break;
    case 2011: codes = {"4", "5", "6", "7", "8", "9", "A"}; break;
    case 2012: codes = {"4", "5", "6", "7", "8", "9", "A", "B"}; break;
    case 2013: codes = {"4", "5", "6", "7", "8", "9", "A", "B", "C"}; break;
    case 2014: codes = {"4", "5", "6", "7", "8", "9", "A", "B", "C", "D"}; break;
    case 2015: codes = {"4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "F"}; break;
    default: codes = {"4", "5", "6", "7", "8", "9"}; break;
    }
    QString text;
    // The first condition gets a leading blank and the others " and ", so the text never starts or
    // ends with a joining word.
    for (const QString& code : codes)
        text += (text.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" and ")) + field + QStringLiteral(" <> ") + quoted(code);
    return text;
}

namespace {
// Adds to the filter without replacing anything, so a second call repeats the condition unless
// filtertext is reset in between. The " and " is left out for an empty filter, where it would have
// no left side. Since "and" binds tighter than "or", a filter already holding an "or" needs its
// own brackets before it comes here.
void extendFilter(const QString& addition)
{
    Context& c = ctx();
    if (!c.filtertext.isEmpty())
        c.filtertext += QStringLiteral(" and ");
    c.filtertext += addition;
}
} // namespace

void z44mexemp() { extendFilter(earlierLeaversCondition(QStringLiteral("m1exemp"), ctx().viewyear)); }

void z43exemp()
{
    QString addition = earlierLeaversCondition(QStringLiteral("p5exemp"), ctx().viewyear);
    // The extra blank changes the text of the filter only, not what it selects.
    if (ctx().viewyear == 2008)
        addition.prepend(QLatin1Char(' '));
    extendFilter(addition);
}

} // namespace qv
