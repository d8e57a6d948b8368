// Codes in use (from the company-total control rows) and the bonus and final runs of the year.
#include "common/codesinuse.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/texthelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {
using flagtext::Y;
using flagtext::N;
using texthelpers::kCompanyTotal;
} // namespace

// The caller picks the list through kindletter: "A" flags allowcode in allowused and lists it,
// while any other letter, not just "D", lists dedncode.
void m94checkifused()
{
    Context& c = ctx();
    if (c.kindletter == QLatin1String("A")) {
        if (c.allowcode >= 0 && c.allowcode < int(c.allowused.size()))
            c.allowused[size_t(c.allowcode)] = Y;
        addCodeOnce(c.allowcodes, c.allowcodecount, c.allowcode);
    } else {
        addCodeOnce(c.dedncodes, c.dedncodecount, c.dedncode);
    }
}

// Rebuilds both lists and the allowused flags from the company-total control rows of viewyear. One
// row can give an allowance and a deduction, each collected when its number is above zero and its
// code is not 0.
void m93storecodes()
{
    Context& c = ctx();
    c.allowcodes.fill(0);
    c.dedncodes.fill(0);
    c.allowcodecount = 0;
    c.dedncodecount = 0;
    c.allowused.fill(N);

    QString filter = QStringLiteral("(c6taxyear = ") + QString::number(c.viewyear) + QStringLiteral(") and (c6ppt = ")
                     + quoted(kCompanyTotal) + QLatin1Char(')');
    // modeflag "Y" reads fromperiod alone. Otherwise fromperiod 3 and toperiod 5 give c6period >=
    // 3 and <= 5, while periodrange "Y" adds no period test, so the whole year is read.
    if (c.modeflag == Y)
        filter += QStringLiteral(" and (c6period = ") + QString::number(c.fromperiod) + QLatin1Char(')');
    else if (c.periodrange != Y)
        filter += QStringLiteral(" and (c6period >= ") + QString::number(c.fromperiod) + QStringLiteral(") and (c6period <= ")
                  + QString::number(c.toperiod) + QLatin1Char(')');
    filter = withCompany(filter, QStringLiteral("c6"));
    Table& t = dm().qvcontroltbl;
    t.applyFilter(filter);

    const bool listedOnly = c.listedcodesonly == Y;
    const QString kind = c.kindletter;
    for (t.first(); !t.eof(); t.next()) {
        const int acode = t.field(QStringLiteral("c6acode")).asInteger();
        if (t.field(QStringLiteral("c6anum")).asInteger() > 0 && acode != 0
            && (!listedOnly || isListedAllowanceCode(acode))) {
            c.kindletter = QStringLiteral("A");
            c.allowcode = acode;
            m94checkifused();
        }
        const int dcode = t.field(QStringLiteral("c6dcode")).asInteger();
        if (t.field(QStringLiteral("c6dnum")).asInteger() > 0 && dcode != 0
            && (!listedOnly || isListedDeductionCode(dcode))) {
            c.kindletter = QStringLiteral("D");
            c.dedncode = dcode;
            m94checkifused();
        }
    }
    // The loop used kindletter to tell m94checkifused which list to fill, so the caller's letter
    // is put back.
    c.kindletter = kind;
    t.setFiltered(false);
}

// Two sources fill the tables for c2taxyear: the company-total rows give the bonus runs, then the
// calendar rows give the pay months and final runs. viewperiod follows the first loop and is not
// restored.
void m101anybonuses()
{
    Context& c = ctx();
    c.periodbonusrun.fill(N);
    c.c7ppt = kCompanyTotal;
    c.firstperiodofmonth = 0;
    c.lastnonbonus = 0;
    c.paydatemonth = splitDateParts(c.c2paydate).month;

    Table& totals = dm().qvcototstbl;
    totals.setFiltered(false);
    if (!totals.isActive())
        totals.open();
    // One period past the updates is looked at: yearupdates 12 gives 1 to 13, if the table is that
    // long. A period without a row keeps "N".
    for (int p = 1; p <= c.yearupdates + 1 && p < int(c.periodbonusrun.size()); ++p) {
        c.viewperiod = p;
        if (!totals.locate(QStringLiteral("c7comp;c7ppt;c7taxyear;c7period"), {c.c2comp, kCompanyTotal, c.c2taxyear, p}))
            continue;
        const QString bonus = totals.field(QStringLiteral("c7bonusrun")).asString();
        if (bonus.isEmpty())
            continue;
        c.periodbonusrun[size_t(p)] = bonus;
        // Periods rise, so the last one stored is the highest. The extra period is shut out, and a
        // period without a row does not count.
        if (bonus == N && p <= c.yearupdates)
            c.lastnonbonus = p;
    }

    for (int p = 1; p <= c.yearupdates && p <= 200; ++p) {
        c.periodusdfinal[size_t(p)] = N;
        c.periodfinalfds[size_t(p)] = N;
    }
    for (int p = 0; p <= c.c2period && p <= 200; ++p)
        c.periodpaymonth[size_t(p)] = 0;

    Table& cal = dm().qvcodatestbl;
    cal.applyFilter(withCompany(QStringLiteral("C3year = ") + QString::number(c.c2taxyear), QStringLiteral("c3")));
    for (cal.first(); !cal.eof(); cal.next()) {
        const QString payday = cal.field(QStringLiteral("c3payday")).asString();
        const int p = cal.field(QStringLiteral("c3period")).asInteger();
        if (payday.isEmpty() || p < 0 || p > 200)
            continue;
        const int month = splitDateParts(payday).month;
        c.periodpaymonth[size_t(p)] = month;
        // 0 means not found yet, so the first matching calendar row wins and later rows of that
        // month leave it alone.
        if (c.firstperiodofmonth == 0 && month == c.paydatemonth)
            c.firstperiodofmonth = p;
        const QString finalfds = cal.field(QStringLiteral("c3finalfds")).asString();
        if (!finalfds.isEmpty())
            c.periodfinalfds[size_t(p)] = finalfds;
        // Only mixed currency sets this entry: "U" is kept and every other value, empty included,
        // becomes "Y".
        if (finalfds == Y && c.mixedcurrency) {
            c.c3zfinalfds = cal.field(QStringLiteral("c3zfinalfds")).asString();
            c.periodusdfinal[size_t(p)] = c.c3zfinalfds == QLatin1String("U") ? QStringLiteral("U") : Y;
        }
    }
}

} // namespace qv
