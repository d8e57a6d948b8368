// Pay-state flags on the parameter record and the pay-update count from the pay-update log.
#include "common/paystate.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/sqlhelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// Cost code of the company's totals row: a217endcntr makes that row in the cost table, and
// a230latestyr reads only the log rows that carry it.
const QString kTotalsCentre = QStringLiteral("zzzzzz");

// Commits the shared transaction after a flag write when several stations work on the company;
// with one station the change waits for the caller's next commit.
void commitWhenMultiUser()
{
    if (ctx().p7flag89 == QLatin1String("Y"))
        n00commit();
}

// Opens the parameter table if needed and moves it to the row of company c2comp. The table stays
// open whether or not a row is found, so each caller closes it.
bool locateParamRow(Table& t)
{
    if (!t.isActive())
        t.open();
    return t.locate(QStringLiteral("p7comp"), {ctx().c2comp}, Locate::CaseInsensitive);
}

} // namespace

// The earlier value is kept, not assumed false, so when scopes nest the end of the inner one
// leaves the flag set for the outer one.
PeriodRunScope::PeriodRunScope() : previous_(ctx().periodrun) { ctx().periodrun = true; }
PeriodRunScope::~PeriodRunScope() { ctx().periodrun = previous_; }

bool mayCorrectStoredRows(int year)
{
    return ctx().periodrun && year == ctx().c2taxyear;
}

// Loads both flags into the context and keeps a second copy in salgenread and updateread.
// a70salgen and a71wrupdateflag compare with those copies to see what has changed, so this must
// run before them. A blank p7flag87 counts as "N"; a blank p7flag88 is taken from c2update on the
// company record.
void a69rdsalgen()
{
    Context& c = ctx();
    Table& param = dm().qvparamtbl;
    QString f87, f88;
    if (locateParamRow(param)) {
        f87 = param.field(QStringLiteral("p7flag87")).asString();
        f88 = param.field(QStringLiteral("p7flag88")).asString();
    }
    param.close();
    if (f87.isEmpty())
        f87 = QStringLiteral("N");
    if (f88.isEmpty()) {
        Table& company = dm().qvcompanytbl;
        if (!company.isActive())
            company.open();
        if (company.locate(QStringLiteral("c2comp"), {c.c2comp}, Locate::CaseInsensitive))
            f88 = company.field(QStringLiteral("c2update")).asString();
        company.close();
    }
    c.p7flag87 = f87;
    c.p7flag88 = f88;
    c.salgenread = f87;
    c.updateread = f88;
}

// Stores p7flag87 only when it differs from the value last read or written. foundflag ends as "N"
// both when nothing had changed and when the company has no parameter row.
void a70salgen()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    if (c.p7flag87 == c.salgenread)
        return;
    Table& param = dm().qvparamtbl;
    if (locateParamRow(param)) {
        c.foundflag = QStringLiteral("Y");
        param.edit();
        param.field(QStringLiteral("p7flag87")).set(c.p7flag87);
        param.post();
    }
    param.close();
    // The copy moves on even when no row was found, so a repeat call with the same flag returns at
    // once.
    c.salgenread = c.p7flag87;
    if (c.foundflag == QLatin1String("Y"))
        commitWhenMultiUser();
}

// Stores whichever of the two flags has changed, in one edit. A flag that is unchanged here is not
// written, so a value stored meanwhile by another station is not replaced by the older one in the
// context.
void a71wrupdateflag()
{
    Context& c = ctx();
    if (c.p7flag88 == c.updateread && c.p7flag87 == c.salgenread)
        return;
    Table& param = dm().qvparamtbl;
    const bool found = locateParamRow(param);
    if (found) {
        param.edit();
        if (c.p7flag88 != c.updateread)
            param.field(QStringLiteral("p7flag88")).set(c.p7flag88);
        if (c.p7flag87 != c.salgenread)
            param.field(QStringLiteral("p7flag87")).set(c.p7flag87);
        param.post();
    }
    param.close();
    c.salgenread = c.p7flag87;
    c.updateread = c.p7flag88;
    if (found)
        commitWhenMultiUser();
}

// Stores "Y" without looking at the context and leaves p7flag87 and salgenread as they were; a
// caller that needs the new value in memory must read it with a69rdsalgen.
void a72resetsalgen()
{
    Table& param = dm().qvparamtbl;
    const bool found = locateParamRow(param);
    if (found) {
        param.edit();
        param.field(QStringLiteral("p7flag87")).set(QStringLiteral("Y"));
        param.post();
    }
    param.close();
    if (found)
        commitWhenMultiUser();
}

// Expects a condition on the log in filtertext and replaces it with the text that withCompany
// returns, so the caller sets filtertext anew for each call. yearupdates becomes the highest
// period among rows with a pay date, not a row count: periods 1, 2, 2 and an undated 3 give 2. No
// dated row gives 0.
void a237chkperiod()
{
    Context& c = ctx();
    Table& log = dm().qvcntrcomptbl;
    c.filtertext = withCompany(c.filtertext, QStringLiteral("c8"));
    log.setFiltered(false);
    log.setFilter(c.filtertext);
    log.setFiltered(true);
    if (!log.isActive())
        log.open();
    c.yearupdates = 0;
    for (log.first(); !log.eof(); log.next()) {
        const QString paydate = log.field(QStringLiteral("c8paydate")).asString();
        if (paydate.trimmed().isEmpty())
            continue;
        // The last pay date read is kept for the year choice (a137thisyrlastyr).
        c.lastlogpaydate = paydate;
        // After the loop startpaydate and date register 1 hold the last dated row, which need not
        // be the row with the highest period.
        c.startpaydate = paydate;
        splitIntoRegister(paydate, 1);
        const int period = log.field(QStringLiteral("c8period")).asInteger();
        if (period > c.yearupdates)
            c.yearupdates = period;
    }
    log.setFiltered(false);
    log.close();
}

void a236updatesscryear()
{
    Context& c = ctx();
    c.filtertext = QStringLiteral("c8taxyear = ") + QString::number(c.viewyear);
    a237chkperiod();
    c.updatestext = QString::number(c.yearupdates);
}

// The current period is the one after the highest updated period: with 4 updates c2period and
// startperiod are 5 and toperiod is 4. In a year without updates they are 1 and 0.
void a231updatestaxyr()
{
    Context& c = ctx();
    a236updatesscryear();
    c.c2period = c.yearupdates + 1;
    c.startperiod = c.c2period;
    c.toperiod = c.yearupdates;
    c.updatescaption = QStringLiteral("Pay Updates  ") + QString::number(c.yearupdates);
    c.updatestext = QString::number(c.yearupdates);
}

// Takes the last row in the order the table delivers, without looking for a maximum, so the result
// depends on that order. With no matching row the period is 0 and the year is the company's tax
// year.
void a230latestyr()
{
    Context& c = ctx();
    c.latestperiod = 0;
    c.latestyear = c.c2taxyear;
    Table& log = dm().qvcntrcomptbl;
    log.setFiltered(false);
    log.setFilter(QStringLiteral("c8cost = ") + quoted(kTotalsCentre) + QStringLiteral(" and c8comp = ")
                  + quoted(c.c2comp) + QStringLiteral(" and c8taxyear > 2000 and c8taxyear < 2100"));
    log.setFiltered(true);
    if (!log.isActive())
        log.open();
    log.last();
    if (!log.isEmpty()) {
        c.latestperiod = log.field(QStringLiteral("c8period")).asInteger();
        c.latestyear = log.field(QStringLiteral("c8taxyear")).asInteger();
    }
    log.setFiltered(false);
    log.close();
    // A year more than one behind the viewed year is replaced: viewing 2024, a latest year of 2023
    // stays but 2022 becomes 2024.
    if (c.latestyear < c.viewyear - 1)
        c.latestyear = c.viewyear;
}

// Makes sure the company has a totals row in the cost table, and adds it once only. The table is
// left open in both cases; after an insert it is closed and opened again.
void a217endcntr()
{
    Context& c = ctx();
    Table& cost = dm().qvcosttbl;
    cost.setFiltered(false);
    if (!cost.isActive())
        cost.open();
    if (cost.locate(QStringLiteral("c1comp;c1cost"), {c.c2comp, kTotalsCentre}))
        return;
    cost.append();
    cost.field(QStringLiteral("c1comp")).set(c.c2comp);
    cost.field(QStringLiteral("c1cost")).set(kTotalsCentre);
    cost.field(QStringLiteral("c1desc")).set(QStringLiteral("Totals"));
    cost.post();
    cost.close();
    cost.open();
}

} // namespace qv
