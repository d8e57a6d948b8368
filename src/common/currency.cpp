// Currency usage of the viewed tax year, from the company-total rows and the calendar.
#include "common/currency.h"

#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/contextroutines.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/texthelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using texthelpers::kCompanyTotal;

// The text starts with " and ", so it can only follow a condition that is already in the filter.
QString andCompanyCondition(const char* column) { return QStringLiteral(" and (") + QLatin1String(column) + QStringLiteral(" = ") + quoted(ctx().c2comp) + QLatin1Char(')'); }

// The stored cross rate of a period of the viewed year; 1 when the calendar has no row for it.
double periodCrossRate(int period)
{
    const Context& c = ctx();
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
        {c.c2comp, c.viewyear, period});
    return v.isNull() ? 1.0 : v.toDouble();
}

// Checked before the casts to size_t when a period comes from a row or the context, as a negative
// period would otherwise turn into a huge index. Slot 0 is valid.
bool inPeriodTable(int p) { return p >= 0 && p <= 200; }

// The settings row of the company (sequence "0"), located in qvquesttbl.
bool locateSettings()
{
    Table& q = dm().qvquesttbl;
    // A filter left on the table could hide the settings row, so it is lifted first. On success
    // the cursor stays on the row, and the callers read or edit their fields from there.
    q.setFiltered(false);
    if (!q.isActive())
        q.open();
    return q.locate(QStringLiteral("q1comp;q1seq"), {ctx().c2comp, QStringLiteral("0")}, Locate::CaseInsensitive);
}

} // namespace

void a313chkusage(const QString& letter)
{
    Context& c = ctx();
    const DateParts pay = splitDateParts(c.c2paydate);
    // Semester 2 needs both the viewed year 2022 and a pay month after July: August gives 2, July
    // gives 1, and any other year gives 1.
    c.paydatesem = (c.viewyear == 2022 && pay.month > 7) ? 2 : 1;
    c.periodmode = nextPeriodMode(c.periodmode, letter);
}

// Rebuilds the per-period currency letters and US$ rates in three passes: clear and seed from
// p7flag122, overwrite from the company-total rows up to yearupdates, then fill the gaps. The
// summary marks at the end rely on the finished table.
void a312storenstusage()
{
    Context& c = ctx();
    e165whichyear();
    c.periodcurrency.fill(QString());
    c.periodusdlrate.fill(QString());
    if (c.p7flag122.isEmpty())
        c.p7flag122 = N;
    if (inPeriodTable(c.c2period))
        c.periodcurrency[size_t(c.c2period)] = c.p7flag122;
    c.periodcurrency[0] = c.p7flag122;
    // For "C" and "F" the mode of the earlier call is kept, and the rows below are folded into it;
    // other callers start from an empty mode.
    const bool singleEmployee = c.calledfrom == QLatin1String("C") || c.calledfrom == QLatin1String("F");
    if (!singleEmployee)
        c.periodmode.clear();
    c.anyzwgperiod = N;
    c.switchedtousd = false;

    Table& t = dm().qvcototstbl;
    t.applyFilter(QStringLiteral("(c7taxyear = ") + QString::number(c.viewyear) + QStringLiteral(") and (c7period <= ")
                       + QString::number(c.yearupdates) + QStringLiteral(") and (c7ppt = ") + quoted(kCompanyTotal)
                       + QLatin1Char(')') + andCompanyCondition("c7comp"));
    c.usagesummary = QStringLiteral("X");
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c7period")).asInteger();
        QString letter = t.field(QStringLiteral("c7usenostra")).asString();
        if (letter.isEmpty()) {
            // The mode passed here holds only the rows walked so far, because a313chkusage adds
            // this row's letter further down. Moving that call up would change the decision.
            letter = decideUsageLetter(periodCrossRate(p), c.viewyear, c.p7flag122, c.periodmode);
            // The decided letter is stored only by a run on its own year, never by a report.
            if (mayCorrectStoredRows(c.viewyear)) {
                // The filter does not test c7usenostra, so posting the letter keeps the row in the
                // set being walked.
                t.edit();
                t.field(QStringLiteral("c7usenostra")).set(letter);
                t.post();
            }
        }
        if (letter == N)
            c.anyzwgperiod = Y;
        a313chkusage(letter);
        if (inPeriodTable(p))
            c.periodcurrency[size_t(p)] = letter;
        c.usagesummary = nextUsageSummary(c.usagesummary, letter);
        const QString usdlrate = t.field(QStringLiteral("c7usdlrate")).asString();
        // A row without its own rate takes q1flag34. Periods that have no row keep an empty rate,
        // unlike their currency letter, which is filled in after the loop.
        if (inPeriodTable(p))
            c.periodusdlrate[size_t(p)] = usdlrate.isEmpty() ? c.q1flag34 : usdlrate;
    }
    t.setFiltered(false);

    if (c.periodmode.isEmpty() || c.yearupdates == 0)
        c.periodmode = c.p7flag122;
    // With yearupdates 5 and rows for periods 1, 2 and 4, periods 3 and 5 take the current
    // p7flag122.
    for (int p = 1; p <= c.yearupdates && p <= 200; ++p)
        if (c.periodcurrency[size_t(p)].isEmpty())
            c.periodcurrency[size_t(p)] = c.p7flag122;
    c.mixedcurrency = isMixedCurrency(c.periodmode, c.p7flag122);
    const int before = c.c2period - 1;
    // True only when the current letter is "A" and the period before it was not: at c2period 4
    // with "N" in slot 3 the switch is on. For period 1 the slot before is 0, seeded above with
    // p7flag122, so no switch shows unless a period 0 row replaced that seed.
    c.switchedtousd = c.mixedcurrency && c.p7flag122 == QLatin1String("A")
                      && !(inPeriodTable(before) && c.periodcurrency[size_t(before)] == QLatin1String("A"));
    c.singlecurrency = (c.periodmode == QLatin1String("A") || c.periodmode == N) ? Y : N;
    c.twosem = isTwoSemesterYear(c.viewyear);
}

void a303currentusd()
{
    Context& c = ctx();
    Table& t = dm().qvcototstbl;
    t.applyFilter(QStringLiteral("(c7taxyear = ") + QString::number(c.viewyear) + QStringLiteral(") and (c7period >= ")
                       + QString::number(c.fromperiod) + QStringLiteral(") and (c7period <= ") + QString::number(c.toperiod)
                       + QStringLiteral(") and (c7ppt = ") + quoted(kCompanyTotal) + QLatin1Char(')') + andCompanyCondition("c7comp"));
    c.c7ppt = kCompanyTotal;
    // The mark starts at "Y" and is folded period by period in ascending order. Periods without a
    // row are skipped, so a range with no rows at all stays "Y".
    c.rangeusage = Y;
    for (int p = c.fromperiod; p <= c.toperiod; ++p) {
        if (t.locate(QStringLiteral("c7comp;c7ppt;c7taxyear;c7period"), {c.c2comp, c.c7ppt, c.viewyear, p}))
            c.rangeusage = nextRangeUsage(c.rangeusage, t.field(QStringLiteral("c7usenostra")).asString());
    }
}

// Looks up the row by the c7ppt, viewyear and viewperiod already in the context, so these must be
// set before the call. When foundflag is "Y" the cursor stands on that row.
void a308locatecotots()
{
    Context& c = ctx();
    Table& t = dm().qvcototstbl;
    if (!t.isActive())
        t.open();
    const bool found = t.locate(QStringLiteral("c7comp;c7ppt;c7taxyear;c7period"), {c.c2comp, c.c7ppt, c.viewyear, c.viewperiod});
    c.foundflag = found ? Y : N;
}

namespace {
// Answers "Y" or "N" by filtering and testing for emptiness. No pay point is named, so a row of
// any pay point counts, period 0 included. The extra condition must begin with " and " or be
// empty, and the filter remains set on return.
QString anyRowsOf(const QString& extra)
{
    Context& c = ctx();
    Table& t = dm().qvcototstbl;
    t.applyFilter(QStringLiteral("(c7period >= 0) and (c7period <= ") + QString::number(c.yearupdates)
                       + QStringLiteral(") and (c7taxyear = ") + QString::number(c.viewyear) + QLatin1Char(')') + extra
                       + andCompanyCondition("c7comp"));
    t.first();
    return t.isEmpty() ? N : Y;
}
} // namespace

void a169anyrtgs()
{
    ctx().anyrows = anyRowsOf(QStringLiteral(" and (c7usenostra <> ") + quoted(QStringLiteral("A")) + QLatin1Char(')'));
}

void a171anycotots() { ctx().anycotots = anyRowsOf(QString()); }

void b23currencyused()
{
    Context& c = ctx();
    // Must run before the size test below, which decides whether the code has an entry. An unknown
    // code goes on with empty type and US$ flag instead of indexing the tables.
    ensureAllowTables();
    // The bound is taken from allowtypes but also guards allowusd, so both tables must keep the
    // same length.
    const bool known = c.allowcode >= 0 && c.allowcode < int(c.allowtypes.size());
    CodeCurrencyInput in;
    in.code = c.allowcode;
    in.usage = inPeriodTable(c.viewperiod) ? c.periodcurrency[size_t(c.viewperiod)] : QString();
    in.separate = inPeriodTable(c.viewperiod) ? c.periodseparate[size_t(c.viewperiod)] : QString();
    in.type = known ? c.allowtypes[size_t(c.allowcode)] : QString();
    in.usdflag = known ? c.allowusd[size_t(c.allowcode)] : QString();
    in.maxallowcode = c.maxallowcode;
    in.q1flag60 = c.q1flag60;
    c.codeinusd = codeInUsd(in);
}

void b24separate2024()
{
    Context& c = ctx();
    // Runs one period past the last update so that the period after it is marked too. The loop
    // moves viewperiod along and leaves it at the last period visited.
    for (int p = 1; p <= c.yearupdates + 1 && p <= 200; ++p) {
        c.viewperiod = p;
        // Only the first matching period is kept, and a value already set on entry is not
        // replaced. If period 4 is the first one marked "Y", separatefrom becomes 4 and earlier
        // periods stay untouched, while later ones are marked when their semester has its US$
        // mark.
        if (c.separatefrom == 0 && (c.q1flag93 == Y || c.periodseparate[size_t(p)] == Y))
            c.separatefrom = p;
        if (c.separatefrom > 0) {
            if (c.q1flag93 == Y)
                c.periodseparate[size_t(p)] = Y;
            else if (c.periodsemester[size_t(p)] == 1 && c.sem1anyusd == Y)
                c.periodseparate[size_t(p)] = Y;
            else if (c.periodsemester[size_t(p)] == 2 && c.sem2anyusd == Y)
                c.periodseparate[size_t(p)] = Y;
        }
    }
}

void h52moneyused()
{
    Context& c = ctx();
    c.ratecount = 0;
    c.anycurrencyflag = N;
    c.periodrate.fill(1.0);
    c.periodconvrate.fill(1.0);
    e70filtercodates();
    Table& t = dm().qvcodatestbl;
    // The rates as the calendar build reads them: a 2024 row stored at rate 1 is read with the
    // year's default rate (the build corrects it in memory, and stores it only in a run of 2024).
    std::array<double, 101> readRates{};
    // Kept apart from periodrate because that one is put back to 1 for a row with an empty
    // currency, while the next period's default needs the rate as read.
    readRates.fill(1.0);
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field(QStringLiteral("c3period")).asInteger();
        // The bound matches the 101 slots of readRates, so it is tighter than inPeriodTable().
        if (p < 0 || p > 100)
            continue;
        double rate = t.field(QStringLiteral("c3crossrate")).asFloat();
        if (t.field(QStringLiteral("c3year")).asInteger() == 2024) {
            const DateParts pay = splitDateParts(t.field(QStringLiteral("c3payday")).asString());
            // Relies on the rows arriving in period order; a previous period not yet read, or
            // period 0 itself, counts as 1.
            const double previous = p >= 1 ? readRates[size_t(p - 1)] : 1.0;
            if (const std::optional<double> set = default2024Rate(p, rate, pay.month, pay.day, previous))
                rate = *set;
        }
        readRates[size_t(p)] = rate;
        const QString currency = t.field(QStringLiteral("c3currency")).asString();
        c.periodrate[size_t(p)] = rate;
        if (!currency.isEmpty() && currency != Y)
            c.anycurrencyflag = Y;
        if (currency.isEmpty())
            c.periodrate[size_t(p)] = 1.0;
        // At rate 30, currency "Y" sets only periodrate; "N" also raises anycurrencyflag; another
        // letter does both and fills periodconvrate and ratecount as well. An empty currency
        // leaves both rates at 1.
        if (currency != N && currency != Y && !currency.isEmpty() && rate > 0) {
            c.periodconvrate[size_t(p)] = rate;
            ++c.ratecount;
        }
    }
    c.anyconverted = c.ratecount > 0 ? Y : N;
}

void a53currencyused()
{
    Context& c = ctx();
    const QString letter = inPeriodTable(c.screenperiod) ? c.periodcurrency[size_t(c.screenperiod)] : QString();
    c.currcaption = modeCaption(letter, c.p7nstamt, true);
}

// Reads the two settings afresh before building the caption. Without a settings row the flags
// already in the context are used as they are.
void a54currentcurrency()
{
    Context& c = ctx();
    if (locateSettings()) {
        Table& q = dm().qvquesttbl;
        c.q1flag57 = q.field(QStringLiteral("q1flag57")).asString();
        c.q1flag1 = q.field(QStringLiteral("q1flag1")).asString();
        // The values as the settings loader leaves them: split salary only when set in the
        // both-currencies mode, "N" otherwise (an unset one read here would leave the screens that
        // ask for "N", the US$ salary box among them, doing nothing).
        if (c.q1flag57.trimmed().isEmpty() || c.p7flag122.trimmed() != QLatin1String("E"))
            c.q1flag57 = QStringLiteral("N");
        if (c.q1flag1.trimmed().isEmpty())
            c.q1flag1 = QStringLiteral("N");
    }
    a345sector();
    c.currcaption = companyModeCaption(c.p7flag122, c.q1flag57, c.q1flag1, c.p7nstamt, c.sectorname);
}

void a353updatequest()
{
    Context& c = ctx();
    if (!locateSettings())
        return;
    Table& q = dm().qvquesttbl;
    const char* column = nullptr;
    // "R" writes q1flag68 for semester "1" and q1flag69 for any other semester; "U" writes
    // q1flag70 whatever the semester. Any other value leaves the settings row unchanged.
    if (c.c3zfinalfds == QLatin1String("R"))
        column = c.c3sem == QLatin1String("1") ? "q1flag68" : "q1flag69";
    else if (c.c3zfinalfds == QLatin1String("U"))
        column = "q1flag70";
    if (!column)
        return;
    q.edit();
    q.field(QLatin1String(column)).set(c.finalflag);
    q.post();
    q.close();
    q.open();
}

// Reads back the three columns that a353updatequest writes and turns them into the marks of the
// final runs. If the settings row is not found, the decision at the end uses the marks already in
// the context.
void a357checkforzero()
{
    Context& c = ctx();
    if (locateSettings()) {
        Table& q = dm().qvquesttbl;
        const FinalFdsMarks m = finalFdsMarks(q.field(QStringLiteral("q1flag68")).asString(),
                                              q.field(QStringLiteral("q1flag69")).asString(),
                                              q.field(QStringLiteral("q1flag70")).asString(), c.c2taxyear, c.periodmode);
        c.finalfds1 = m.finalfds1;
        c.finalfds2 = m.finalfds2;
        c.finalfdsusd = m.finalfdsusd;
    }
    c.anyflag = finalRunRequired(c.c3sem, c.c3zfinalfds, c.finalfds1, c.finalfds2, c.finalfdsusd) ? Y : N;
}

} // namespace qv
