#pragma once
// The checks before a pay run and the parameters it loads: the period, its dates and exchange
// rates, the tax table and semester, the code tables, medical-aid schemes, staff counts, and the
// clearing of the period's control totals. A refused check shows one message and the run does not
// start (the run's transaction is rolled back, so nothing is written).
#include <QString>

namespace qv {

// ---- rules (no database) ------------------------------------------------------------------------

// Pay periods per year of a pay frequency: "M" 12, "W" 52, "F" 26, "T" 18; any other frequency
// keeps `current`.
int frequencyFactor(const QString& paid, int current);

// The interbank (intermarket) rate of a period: one rule for Start of Pay, which stores it, and the
// pay run, which uses it, in every currency mode. A rate is taken when it is above 10 (the run
// converts with it in every mode, the NSSA ceiling of a ZWG company included) and not above 4000,
// except in a period of tax year 2024 paid before April: such a period was paid in ZWL, whose rate
// ran to thousands a US$ (the calendar's own rates of those months are 5,903.39 to 12,313.04), and
// its rate has no ceiling. Start of Pay and the run each say it in their own words; neither takes
// a rate the other refuses.
inline constexpr double kLowestIntermarketRate = 10.0;
inline constexpr double kHighestIntermarketRate = 4000.0;
enum class InterbankRate { Accepted, TooLow, TooHigh };
// Whether the period of tax year `taxyear` paid in month `paymonth` (1 to 12; 0 when unknown) was
// paid in ZWL.
bool zwlRatePeriod(int taxyear, int paymonth);
InterbankRate interbankRateCheck(double rate, int taxyear, int paymonth);
// The highest period the run's period tables hold (months and rates by period).
inline constexpr int kMaxRunPeriod = 100;

// Start of the second semester of a two-semester tax year ("dd/mm/yyyy").
QString semesterStartDate(int taxyear);

// What the checks read, taken from the company context (fromContext) or set by a test.
struct RunCheckInput {
    QString paydate, lastendday;           // "dd/mm/yyyy"
    QString country;                       // c2country
    int taxyear = 0;
    QString finalfds = QStringLiteral("N");
    QString separaterun = QStringLiteral("N");   // c2f6
    QString currencymode;                  // p7flag122
    int usdbonuscode = 0;
    QString usdbonusflag = QStringLiteral("N");  // q1flag89
    QString usdbonuscodecurrency;          // allowance table's currency of usdbonuscode
    QString marketrateflag = QStringLiteral("N");   // q1flag55
    double marketrate = 0;                 // q1greyrate
    double crossrate = 0;                  // c3crossrate
    int yearupdates = 0, startperiod = 0;
    bool costcentres = true;
    static RunCheckInput fromContext();
};

inline const QString kLastEndDateWrong = QStringLiteral("Last End of Pay Date is incorrect");
inline const QString kUsdBonusCodeZwg = QStringLiteral("US$ Bonus Code set to ZWG in Allowance Code Table - Please Correct");
inline const QString kSetMarketRate = QStringLiteral("Please set the Market Rate in Start of Pay");
inline const QString kRateTooHigh = QStringLiteral("The US/ZWG Intermarket Rate looks too high");
inline const QString kRateTooLow = QStringLiteral("Please set the Intermarket Rate > 10 in the Start of Pay");
inline const QString kAddOnePeriod = QStringLiteral("Please go to Utilities / Add 1 to Period to increase Pay Period");
inline const QString kNoCostCentres = QStringLiteral("There are no Cost Centres");
inline const QString kRunStartOfPay = QStringLiteral("Please Run Start of Pay First");
inline const QString kPeriodTooHigh = QStringLiteral("Pay Period too High");
QString incompatibleYearMessage(int taxyear, const QString& paydate, int paydateyear);
QString samePayDateMessage(const QString& paydate, const QString& lastendday);

// The first message of the checks, in their order; "" when they pass.
QString runCheckMessage(const RunCheckInput& in);

struct PeriodCheckInput {
    bool fullrun = true;
    QString payupdated = QStringLiteral("N");    // p7flag88
    QString finalfds = QStringLiteral("N");
    int yearupdates = 0;
    QString paydate, lastendday;
    int period = 0;
    static PeriodCheckInput fromContext();
};
// The first message of the period check; "" when the run may start.
QString periodCheckMessage(const PeriodCheckInput& in);

// ---- the sequence (company context, data module) -------------------------------------------------

// The checks and the loading, in their order, inside the run's transaction: "" when the run may
// start, else the message that refused it (not yet shown).
QString checkrun();
void loadrunparameters();
// False when the tax year has no tables (msgtext says so).
bool selecttaxtable();
void loadcodesandtotals();
void loadmedicalaids();
void countstaff();
// The rows the master cursor holds under its filter, for a run's gauge: counted by the engine
// rather than read (a run's first commit closes the cursor and its walk reads it afresh).
int countmasterrows();
void prepareoutputs();
void clearcontroltotals();

} // namespace qv
