// Release stamps of the running program and of the paid periods.
#include "common/release.h"

#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "common/texthelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {
using flagtext::Y;
using flagtext::N;
// Third state beside Y and N: no company-total row has been read for that period.
const QString X = QStringLiteral("X");
using texthelpers::kCompanyTotal;
} // namespace

void a40release()
{
    Context& c = ctx();
    c.versiontext = programVersionLabel();
    c.releaseno = releaseOf(c.versiontext);
}

// Resets the flags for every year, but only 2024 goes on to read rows. relstamp, viewperiod and
// zigused are overwritten by each row, so after the loop they hold the values of the last row
// read.
void z70version()
{
    Context& c = ctx();
    c.relstamp.clear();
    c.anyprezig = N;
    c.oldrelease = N;
    for (int p = 1; p <= c.yearupdates && p <= 200; ++p)
        c.periodprezig[size_t(p)] = X;
    c.m1ppt = kCompanyTotal;
    if (c.viewyear != 2024)
        return;

    Table& t = dm().qvcototstbl;
    t.setFiltered(false);
    t.setFilter(withCompany(QStringLiteral("(c7taxyear = 2024) and (c7period <= ") + QString::number(c.yearupdates)
                                + QStringLiteral(") and (c7ppt = ") + quoted(kCompanyTotal) + QLatin1Char(')'),
                            QStringLiteral("c7")));
    t.setFiltered(true);
    if (!t.isActive())
        t.open();
    for (t.first(); !t.eof(); t.next()) {
        c.relstamp = t.field(QStringLiteral("c7rel")).asString();
        const int p = t.field(QStringLiteral("c7period")).asInteger();
        c.viewperiod = p;
        c.zigused = t.field(QStringLiteral("c7zigused")).asString();
        // An empty c7zigused counts as "N", which makes the period pre-ZiG.
        if (c.zigused.isEmpty())
            c.zigused = N;
        const bool prezig = c.zigused == N;
        if (p >= 0 && p <= 200)
            c.periodprezig[size_t(p)] = prezig ? Y : N;
        if (prezig)
            c.anyprezig = Y;
    }
    t.setFiltered(false);

    // Periods 1 to 3 still on X have no row and count as pre-ZiG. For a listed company even a
    // stored N becomes Y.
    const bool alwaysPreZig = isPreZigCompany(c.c2comp);
    for (int p = 1; p <= 3; ++p) {
        if (c.periodprezig[size_t(p)] == X || alwaysPreZig) {
            c.periodprezig[size_t(p)] = Y;
            c.anyprezig = Y;
        }
    }
}

// Only raises oldrelease; z70version is what puts it back to N. The stamp tested is c7rel, not
// relstamp.
void z77payeversion()
{
    Context& c = ctx();
    c.payenewrule = N;
    if (c.c7rel.isEmpty() || c.viewyear != 2025)
        return;
    if (isNewPayeRule(c.c7rel))
        c.payenewrule = Y;
    if (isOldRelease(c.c7rel))
        c.oldrelease = Y;
}

void z81wcifversion()
{
    Context& c = ctx();
    c.c7ppt = kCompanyTotal;
    Table& t = dm().qvcototstbl;
    // The filter comes off first so that locate is not confined to rows an earlier filter let
    // through. When no row matches, relstamp keeps its previous value.
    t.setFiltered(false);
    if (!t.isActive())
        t.open();
    if (t.locate(QStringLiteral("c7comp;c7ppt;c7taxyear;c7period"), {c.c2comp, kCompanyTotal, c.viewyear, c.viewperiod}))
        c.relstamp = t.field(QStringLiteral("c7rel")).asString();
}

} // namespace qv
