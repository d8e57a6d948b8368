/*
 * Reads imported monthly tax figures, either for a whole company through a filter or for one
 * employee through a keyed lookup. e185anyrecords tries the filter that zimraTaxFilterText builds
 * and reports whether rows came back. For one employee, e187locatezimratax clears the figures,
 * finds the row of payrun().zmonth and lets e188rdzimratax load it; e197ytdzimra repeats this for
 * the updated periods and adds the results up. The month travels in the shared zmonth register,
 * which several of these routines overwrite.
 */
#include "payroll/records/zimrafigures.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/textfield.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;

// The period is itself the index into the table. A period outside it gives 0, which is no calendar
// month, and e197ytdzimra then skips it.
int calMonthOf(int period)
{
    const Context& c = ctx();
    if (period < 0 || period >= int(c.periodcalmonth.size())) return 0;
    return c.periodcalmonth[size_t(period)];
}

void clearFigures()
{
    PayEmployee& e = payemp();
    e.zimusd = e.zimzwg = e.zimuaids = e.zimzaids = 0;
    e.zimusdtot = e.zimzwgtot = 0;
}

} // namespace

QString zimraTaxFilterText()
{
    Context& c = ctx();
    PayRun& r = payrun();
    QString text = QStringLiteral("(z2year = ") + QString::number(c.viewyear) + QStringLiteral(")");
    if (is(r.zimramonths, "Y") && is(r.ytdmode, "N")) {
        text += QStringLiteral(" and (z2month = ") + QString::number(r.zmonth) + QStringLiteral(")");
    } else if (is(r.zimramonths, "Y") && is(r.ytdmode, "Y")) {
        text += QStringLiteral(" and (z2month <= ") + QString::number(c.yearupdates) + QStringLiteral(")");
    } else if (is(r.ytdmode, "P")) {
        // Building the text also changes zmonth and zmonthto, which the message in e184anyzimra
        // reads later.
        r.zmonth = calMonthOf(c.fromperiod);
        r.zmonthto = calMonthOf(c.toperiod);
        text += QStringLiteral(" and (z2month >= ") + QString::number(r.zmonth) + QStringLiteral(")") +
                QStringLiteral(" and (z2month <= ") + QString::number(r.zmonthto) + QStringLiteral(")");
    }
    // The table holds every company's figures.
    return withCompany(text, QStringLiteral("z2"));
}

void e186filterzimratax()
{
    Table& t = dm().qvzimractaxtbl;
    t.setFiltered(false);
    t.setFilter(zimraTaxFilterText());
    t.setFiltered(true);
    t.ensureOpen();
}

void e185anyrecords()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Must be set before the filter is built, because its month conditions for ytdmode "N" and "Y"
    // ask for it.
    r.zimramonths = QStringLiteral("Y");
    r.zimralastperiod = 0;
    Table& t = dm().qvzimractaxtbl;
    t.ensureOpen();
    c.resulttext = QStringLiteral("N");
    if (!is(r.ytdmode, "P")) {
        e186filterzimratax();
        if (!t.isEmpty()) c.resulttext = QStringLiteral("Y");
        return;
    }
    // With yearupdates 5 and the flag at "Y" the search starts at 6. If only period 4 has rows it
    // tries 6, 5 and 4, and ends with "4" in resulttext and 4 in zimralastperiod. fromperiod and
    // toperiod are moved in the context and not put back.
    c.toperiod = is(c.p7flag87, "Y") ? c.yearupdates + 1 : c.yearupdates;
    while (c.toperiod > 0) {
        c.fromperiod = c.toperiod;
        e186filterzimratax();
        if (!t.isEmpty()) {
            c.resulttext = QString::number(c.toperiod);
            break;
        }
        --c.toperiod;
    }
    r.zimralastperiod = std::max(c.toperiod, 0);
}

void e184anyzimra(TextField* box)
{
    e185anyrecords();
    if (ctx().resulttext != QLatin1String("N")) return;
    dialogs().message(kNoZimraFigures + kNoZimraFiguresMonth + QString::number(payrun().zmonth));
    if (box) {
        box->setText(ctx().entrytext);
        box->setFocus();
    }
}

void e187locatezimratax()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    // Cleared before the lookup, so that a month without a row cannot show the figures of the
    // month read before it.
    clearFigures();
    if (!standOnCurrentEmployee()) return;
    Table& t = dm().qvzimrataxtbl;
    t.ensureOpen();
    if (t.locate(QStringLiteral("z2comp;z2number;z2year;z2month"), {c.c2comp, c.m1number, c.viewyear, payrun().zmonth})) {
        c.foundflag = QStringLiteral("Y");
        e188rdzimratax();
    }
}

void e188rdzimratax()
{
    Table& t = dm().qvzimrataxtbl;
    PayEmployee& e = payemp();
    e.zimusd = t.field("z2zimusd").asFloat();
    e.zimzwg = t.field("z2zimzwg").asFloat();
    e.zimrayear = t.field("z2year").asInteger();
    payrun().zmonth = t.field("z2month").asInteger();
    e.zimuaids = t.field("z2zimuaids").asFloat();
    e.zimzaids = t.field("z2zimzaids").asFloat();
    e.zimusdtot = e.zimusd + e.zimuaids;
    e.zimzwgtot = e.zimzwg + e.zimzaids;
}

void e197ytdzimra()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Marks the calendar months already added. When periods 1 and 2 both fall in month 1, the
    // second finds the same row again and is skipped, so the month is not doubled.
    std::array<bool, 13> done{};
    for (int m = 1; m <= 12; ++m) e.zimmonth[size_t(m)] = QStringLiteral("N");
    dm().qvzimrataxtbl.ensureOpen();
    for (int p = 1; p <= c.yearupdates; ++p) {
        payrun().zmonth = calMonthOf(p);
        e187locatezimratax();
        // Taken after the lookup and tested for 1 to 12 before it serves as an index into the
        // month arrays.
        const int m = payrun().zmonth;
        if (c.foundflag != QLatin1String("Y") || m < 1 || m > 12 || done[size_t(m)]) continue;
        e.ytdzimusd += e.zimusdtot;
        e.ytdzimzwg += e.zimzwgtot;
        // At the rate of the month's last period; the viewed period stays as the caller set it.
        const long double rate = periodRate(c.periodrate, c.monthperiod[size_t(m)]);
        // Each month is converted at its own rate and then added: 2700 at a rate of 27 adds 100.
        e.ytdzimconv += double(b05frate(e.zimzwgtot, rate));
        done[size_t(m)] = true;
        e.zimmonth[size_t(m)] = QStringLiteral("Y");
    }
}

} // namespace qv
