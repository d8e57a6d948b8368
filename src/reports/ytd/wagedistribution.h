#pragma once
// "Wage Distribution": the number of men and of women whose income over a range of updated periods
// falls in each of eleven bands, for the company or per pay point (with the company totals under
// pay point "999"), in US$ or ZIG.
//
// An employee's income is the sum of his QVTRAN rows of the periods: the period's gross when the
// view is the company's single currency, or the period was paid in the view's currency only;
// otherwise the part in the view's currency plus the other part converted at the period's cross
// rate. A period that needs converting but has no positive rate stops the run with a message
// naming it: its amounts are never counted at a rate of 1. The pay point is that of the employee's
// last row; an income of 0 is not counted; sex "M" counts as a man, anything else as a woman.
//
// The counts are kept in memory and printed from there: the run writes no table (the pay run's
// per-employee coinage rows in QVCOIN and the QVASTD rows stay as they are).
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

namespace qv {

class Progress;

using BandCounts = std::array<int, 11>;
struct SexCounts {
    BandCounts men{}, women{};
};

// The band (0..10) of an amount: the first whose upper limit the amount is below, else the last.
int incomeBand(double amount, bool usd);
// The band captions ("< $100" ... ">$1,000"; "< $500000" ... ">$5,000,000").
QStringList incomeBandCaptions(bool usd);

struct PeriodCurrency {
    QString mode;       // "A" US$ only, "N" local only, else both
    double rate = 0;    // local units per US$
};
// One period's income in the view's currency; false when it needs a rate the period does not have.
bool periodIncome(bool usdView, const QString& companyMode, const PeriodCurrency& p, double gross, double nstGross, double rtGross,
                  double& income);

struct WageOptions {
    QString comp;
    int year = 0, fromperiod = 0, toperiod = 0;
    QString fromppt, toppt;   // empty: all
    bool usd = true;
    bool separate = true;     // per pay point
};

struct WageResult {
    bool ok = false;
    QString error;                        // why nothing can be counted
    std::map<QString, SexCounts> byppt;   // pay points with counted employees
    SexCounts company;
    int read = 0;                         // employees read
};

WageResult wageDistribution(const WageOptions& o, Progress* progress = nullptr);

// The printed rows: per pay point (and "999" "Totals") or the company, "Men" then "Women".
std::unique_ptr<rep::MemoryRows> wageRows(const WageResult& r, const WageOptions& o);
// `ages`: the age return's form (portrait, no income caption, its own closing sentence).
rep::LayoutPtr wageLayout(const WageOptions& o, const QString& title, const QStringList& captions, bool ages = false);
// The report to ctx().printmode ("P" preview, "F" PDF). False when nothing went out (said so).
bool wageDistributionReport(const WageOptions& o, WageResult* result = nullptr, Progress* progress = nullptr);

// ---- "Age Distribution" ----
// The same return by age at the current pay date instead of income, always for the company: every
// employee of the pay-point range with a transaction row in one of the periods counts once, in the
// band of his age ("< 15", 15-19, ... 55-59, ">60" from 60 on). An employee of the range who would
// count but has no readable birth date stops the run with a message naming him.
int ageBand(int age);
QStringList ageBandCaptions();   // a two-line heading is "first\nsecond"
WageResult ageDistribution(const WageOptions& o, const QString& paydate, Progress* progress = nullptr);
bool ageDistributionReport(const WageOptions& o, const QString& paydate, WageResult* result = nullptr, Progress* progress = nullptr);

} // namespace qv
