#include "codes/taxyears.h"

#include "codes/bandsets.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

constexpr int kClearedBands = 8;

// The routine of each tax year with built-in tables. A new year is a row here with its sets in
// bandsets_data.cpp (a year laid out like 2025 takes a340zim2025's pattern); a year whose budget
// changed no band, credit or limit runs the routine of the year before it, whose sets span it.
// A year after the last row works with the last row's tables (carried forward) until its own row
// is added; a year before the first row has none.
struct TaxYear {
    int year;
    void (*load)();
};
const TaxYear kTaxYears[] = {
    {2015, a4772015}, {2016, a4772015}, {2017, a4772015}, {2018, a4772015}, {2019, a4762019},
    {2020, a479new2020}, {2021, a490both2021}, {2022, a596both2022}, {2023, a67zim2023},
    {2024, a269zim2024}, {2025, a340zim2025}, {2026, a340zim2025},
};

const TaxYear* builtInYearOf(int year)
{
    for (const TaxYear& y : kTaxYears)
        if (y.year == year)
            return &y;
    return nullptr;
}

// The row whose tables a year works with: its own, the last one for a later year, none before.
const TaxYear* taxYearOf(int year)
{
    if (const TaxYear* own = builtInYearOf(year))
        return own;
    if (year > lastTaxTableYear())
        return builtInYearOf(lastTaxTableYear());
    return nullptr;
}

// Runs the routine of a year's row with viewyear set to the row's year (the routines choose
// their sets and limits by viewyear), and gives the viewed year back.
void runYearRoutine(const TaxYear& row)
{
    Context& c = ctx();
    const int viewed = c.viewyear;
    c.viewyear = row.year;
    row.load();
    c.viewyear = viewed;
}

bool usdWanted() { return ctx().taxcurrency == QLatin1String("U"); }
bool secondSemester() { return ctx().semester == 2; }
PayFrequency frequency() { return frequencyOf(ctx().taxpaid); }

double fullBandTax(double width, double rate) { return double(b10cents((long double)width * rate / 100)); }

// Widths from the upper limits (the first band: its upper limit; the open top band and anything
// above it: 0) and the tax on each full band.
void recomputeWidths()
{
    Context& c = ctx();
    double below = 0;
    bool open = false;
    for (int i = 1; i <= kClearedBands; ++i) {
        const auto b = size_t(i);
        if (open || c.bandupper[b] == 0) {
            open = true;
            c.bandupper[b] = 0;
            c.bandwidth[b] = 0;
            c.bandtax[b] = 0;
            continue;
        }
        c.bandwidth[b] = c.bandupper[b] - below;
        below = c.bandupper[b];
        c.bandtax[b] = fullBandTax(c.bandwidth[b], c.bandrate[b]);
    }
}

// Writes a set: its rates, its upper limits (0 from the open top band up), widths and taxes.
void writeSet(const BandSet& s)
{
    Context& c = ctx();
    for (int i = 1; i <= 8; ++i)
        c.bandrate[size_t(i)] = s.rates[size_t(i - 1)];
    for (int i = 1; i <= kClearedBands; ++i)
        c.bandupper[size_t(i)] = i <= s.count ? s.uppers[size_t(i - 1)] : 0;
    recomputeWidths();
}

void setcredits()
{
    Context& c = ctx();
    c.splitcredit = c.taxcredit;
    c.blindcredit = c.taxcredit;
    c.disabledcredit = c.taxcredit;
    c.agecredit = c.taxcredit;
}

void applyLimits(const LimitSet& l)
{
    Context& c = ctx();
    const auto put = [](double& to, const std::optional<double>& v) {
        if (v)
            to = *v;
    };
    put(c.taxfreebonus, l.taxfreebonus);
    put(c.bonuslimit2, l.bonuslimit2);
    put(c.bonuslimit3, l.bonuslimit3);
    put(c.taxfreesever, l.taxfreesever);
    put(c.maxsever, l.maxsever);
    put(c.maxpension, l.maxpension);
    put(c.maxnssa, l.maxnssa);
    c.taxcredit = l.taxcredit;
    setcredits();
}

void usdlimits() { applyLimits(usdLimits(ctx().viewyear, ctx().c2taxyear)); }

// Nothing of an earlier load stays when a year has no tables.
void clearEverything()
{
    Context& c = ctx();
    c.bandupper = {};
    c.bandwidth = {};
    c.bandtax = {};
    c.bandlower = {};
    c.bandcumtax = {};
    c.bandrate = {};
    c.taxfreebonus = c.bonuslimit2 = c.bonuslimit3 = c.taxfreesever = c.maxsever = 0;
    c.maxpension = c.maxnssa = c.taxcredit = 0;
    setcredits();
    c.yearperiods = c.yearmonths = 0;
}

// The maximum pension that the years from 2023 set before they choose a set.
void presetPension2023on()
{
    ctx().maxpension = usdWanted() ? bandsets::kMaxPensionUsdFrom2023 : bandsets::kMaxPensionLocalFrom2023;
}

// The local set of a year from 2023 for the semester and frequency, or the US$ set of the
// frequency.
void writeSetFrom2023(int year)
{
    if (usdWanted()) {
        writeSet(usdSetOf(frequency()));
        return;
    }
    if (const BandSet* s = localSetOf(year, ctx().semester, frequency()))
        writeSet(*s);
}

} // namespace

int firstTaxTableYear()
{
    return std::min_element(std::begin(kTaxYears), std::end(kTaxYears),
                            [](const TaxYear& a, const TaxYear& b) { return a.year < b.year; })->year;
}

int lastTaxTableYear()
{
    return std::max_element(std::begin(kTaxYears), std::end(kTaxYears),
                            [](const TaxYear& a, const TaxYear& b) { return a.year < b.year; })->year;
}

bool hasBuiltInTaxTables(int year) { return builtInYearOf(year) != nullptr; }

bool hasTaxTables(int year) { return taxYearOf(year) != nullptr; }

int taxTableYearOf(int year)
{
    const TaxYear* row = taxYearOf(year);
    return row ? row->year : 0;
}

bool taxTablesCarriedForward(int year) { return hasTaxTables(year) && !hasBuiltInTaxTables(year); }

QString carriedForwardNote(int year)
{
    return QStringLiteral("This version has no PAYE tax tables of its own for the tax year %1: the %2 tables are "
                          "carried forward and used for %1")
        .arg(year)
        .arg(taxTableYearOf(year));
}

QString noTaxTablesMessage(int year)
{
    return QStringLiteral("There are no built-in PAYE tax tables for the tax year %1 (this version has %2 to %3, "
                          "and later years use the %3 tables): PAYE cannot be worked out for %1")
        .arg(year)
        .arg(firstTaxTableYear())
        .arg(lastTaxTableYear());
}

bool a07thistaxyear()
{
    Context& c = ctx();
    splitIntoRegister(c.c2paydate, 1);
    for (int i = 1; i <= kClearedBands; ++i) {
        c.bandupper[size_t(i)] = 0;
        c.bandwidth[size_t(i)] = 0;
        c.bandtax[size_t(i)] = 0;
    }
    e183whenpaid();
    const TaxYear* year = taxYearOf(c.viewyear);
    if (!year) {
        clearEverything();
        c.msgtext = noTaxTablesMessage(c.viewyear);
        return false;
    }
    runYearRoutine(*year);
    return true;
}

bool loadTaxYearOrTell()
{
    if (a07thistaxyear())
        return true;
    dialogs().error(ctx().msgtext);
    return false;
}

bool loadYearRoutine(int year)
{
    const TaxYear* y = taxYearOf(year);
    if (!y)
        return false;
    runYearRoutine(*y);
    return true;
}

void a64splitcredits() { ctx().splitcredit = ctx().taxcredit; }

void a4772015()
{
    writeSet(bandsets::set2015to2018);
    applyLimits(bandsets::limits2015);
}

void a4762019()
{
    if (usdWanted() && secondSemester()) {
        a5702019usd();
        usdlimits();
        return;
    }
    writeSet(secondSemester() ? bandsets::set2019sem2local : bandsets::set2019sem1);
    applyLimits(bandsets::limits2015);
}

void a479new2020()
{
    if (usdWanted()) {
        a5702019usd();
        usdlimits();
    } else if (secondSemester()) {
        writeSet(bandsets::set2020sem2local);
        applyLimits(bandsets::limits2020sem2local);
    } else {
        writeSet(bandsets::set2020sem1local);
        applyLimits(bandsets::limits2020sem1local);
    }
}

void a490both2021()
{
    if (usdWanted() || ctx().q1flag41 == QLatin1String("Y")) {
        a5702019usd();
        usdlimits();
        return;
    }
    writeSet(bandsets::set2021local);
    applyLimits(bandsets::limits2021local);
}

void a596both2022()
{
    if (usdWanted()) {
        writeSet(bandsets::usdMonthlyFrom2022);
        usdlimits();
        return;
    }
    writeSet(secondSemester() ? bandsets::set2022sem2local : bandsets::set2022sem1local);
    periodpair();
    convert2022();
    applyLimits(localLimits(2022, false));
}

void a67zim2023()
{
    e183whenpaid();
    presetPension2023on();
    a114change2023bands();
    if (usdWanted())
        usdlimits();
    else
        applyLimits(localLimits(2023, !secondSemester() && frequency() == PayFrequency::Monthly));
}

void a269zim2024()
{
    e183whenpaid();
    presetPension2023on();
    a295change2024bands();
    usdlimits();
}

void a340zim2025()
{
    e183whenpaid();
    presetPension2023on();
    a350change2025bands();
    usdlimits();
}

void a114change2023bands() { writeSetFrom2023(2023); }
void a295change2024bands() { writeSetFrom2023(2024); }
void a350change2025bands() { writeSetFrom2023(ctx().viewyear); }

void a5702019usd() { writeSet(ctx().viewyear <= 2021 ? bandsets::usdMonthlyTo2021 : bandsets::usdMonthlyFrom2022); }

void a125zwl2023sem2() { writeSet(*localSetOf(2023, 2, PayFrequency::Monthly)); }

void periodpair()
{
    Context& c = ctx();
    const PayFrequency f = frequency();
    if (c.semester != 2 || !c.zwgonly) {
        c.yearmonths = 7;
        c.yearperiods = f == PayFrequency::Weekly ? 30 : f == PayFrequency::Fortnightly ? 15 : f == PayFrequency::Triweekly ? 10 : 7;
    } else {
        c.yearmonths = 5;
        c.yearperiods = f == PayFrequency::Weekly ? 22 : f == PayFrequency::Fortnightly ? 11 : f == PayFrequency::Triweekly ? 7 : 5;
    }
}

void convert2022()
{
    Context& c = ctx();
    const PayFrequency f = frequency();
    if (f != PayFrequency::Weekly && f != PayFrequency::Fortnightly)
        return;
    if (c.periodmode == QLatin1String("N") || c.periodmode == QLatin1String("A") || !c.yr2022to2024)
        return;
    if (c.yearperiods <= 0)
        return;   // no span to spread over: the monthly set stands
    for (int i = 1; i <= 6; ++i) {
        double& upper = c.bandupper[size_t(i)];
        if (upper != 0)
            upper = double(b10cents((long double)upper * c.yearmonths / c.yearperiods));
    }
    recomputeWidths();
}

void deriveBandDisplay()
{
    Context& c = ctx();
    double cumulative = 0;
    for (int i = 1; i <= 8; ++i) {
        const auto b = size_t(i);
        c.bandlower[b] = i == 1 ? 1 : c.bandupper[b - 1] + 1;
        cumulative += c.bandtax[b];
        c.bandcumtax[b] = cumulative;
    }
}

} // namespace qv
