#pragma once
// The basic salary that yields a required net pay: the search of the monetary details screen's
// "&Calculate Basic Salary", run as the tax step of a one-employee run in basic-from-net mode.
//
// Each round hands the basic (or the US$ and ZWG basics) to the salary values, works the
// statutory contributions and the forecast of the remaining periods again, then the PAYE of the
// period (payerun.h) and the tax indicator (payebands.h), and moves the basic by the difference
// from the required net grossed up at the marginal rate. The search ends within the tolerance,
// when the difference stops changing, or after 41 rounds; the last basic is stored on the
// employee's master row either way (m1salary and m1basicreqd, or m1salary, m1nstsal,
// m1usdbasicreqd and m1zwlbasicreqd; m1numtries), and the operator is told when it ended without
// reaching the required net pay.
#include <QString>
#include <functional>

namespace qv {

// The two calculations each round repeats with the new basic, installed by the program: the
// statutory contributions (NSSA and pension) and the forecast of the remaining periods that sets
// the taxable amount. A round without them stops the run (PayStepMissing).
struct GrossUpSteps {
    std::function<void()> statutory;
    std::function<void()> forecast;
};
GrossUpSteps& grossupsteps();

// Result of the last search, for the caller and the tests.
struct GrossUpResult {
    bool twoCurrencies = false;
    int tries = 0;                 // adjustments made (m1numtries)
    int rounds = 0;                // rounds worked
    long double basic = 0, usdbasic = 0, zwgbasic = 0;
    long double requirednet = 0, requiredusdnet = 0, requiredzwgnet = 0;
    long double computednet = 0, computedusdnet = 0, computedzwgnet = 0;
    long double combinednet = 0, combinedbasic = 0, ratio = 0;
    enum class End { Tolerance, NoProgress, Rounds } end = End::Tolerance;
};
GrossUpResult& grossupresult();

// The search and the write of the master row.
void grossup();
// One round of each mode; true when the search ends.
bool grossuponecurrency();
bool grossuptwocurrencies();
// The marginal rate of a taxable amount from the band set in force (percent).
long double marginalrate(long double taxable);

inline const QString kGrossUpNoProgress =
    QStringLiteral("The required net pay could not be reached: the net pay stopped changing. The last basic salary found has been kept.");
inline const QString kGrossUpRounds =
    QStringLiteral("The required net pay was not reached in 41 rounds. The last basic salary found has been kept.");

} // namespace qv
