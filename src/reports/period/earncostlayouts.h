#pragma once
// The current period's earnings and costs per employee of the Common Reports, per pay point with
// pay-point and company totals and the approval block:
//
//   report 26 scope "C"  Tqvqbsumearn    "Summarised Earnings": net basic salary, allowances,
//                                         gross, gross plus benefits, benefits, PAYE, net pay
//                                         (QuickRep1 printed, QuickRep2 spreadsheet with grade,
//                                         standard and sundry deductions).
//   report 29 scope "C"  Tqvqbytotalcost "Costs per Employee": salary, allowances, benefits, the
//                                         company's pension, medical aid, NSSA, NEC, second
//                                         pension and funeral, WCIF, Mandev, Stds, leave
//                                         allowance and the total cost (QuickRep1 printed,
//                                         QuickRep2 spreadsheet). "Print Overtime" shows the
//                                         overtime and the allowances without it in place of the
//                                         allowances (the second pension stays: the total cost
//                                         counts it).
//   report 29, a scope other than "C" and "P"
//                        Tqvqbytotalcost "Costs per Employee" (QuickRep4): the costs the run's
//                                         walk put on each employee's work row: gross, benefits,
//                                         the company's portion, Mandev, Stds, WCIF (the rate of
//                                         the company's own council under its title), leave
//                                         allowance and the total cost.
//   report 2 over a range            Tqvqdytransummary "Payroll Summary by Period" (one currency).
//   report 62                        Tqvqbpott "Payroll Summary by Period" per pay point (see
//                                         printpptperiods).
//   report 42 over a range            Tqvqpend "Terminations Report" (see printterminations).
//   reports 26 (without "Excel Pay Point Totals") and 29 over a range of periods
//                        Tqvqbtotalcost  "Costs per Employee": the sums of the employee's history
//                                         rows of the range: salary, allowances, benefits, the
//                                         company's pension, medical aid, NSSA, NEC, second
//                                         pension and funeral, WCIF and the total cost (the
//                                         history keeps no Mandev or Stds).
//
// Each layout is a table of its columns walked by one builder. The rows are the employees of the
// run's pay-master list (as the run filtered it) under the pay points of the data module's list;
// their month-to-date figures are read for the company by one bound statement. The total cost is
// the sum of the printed columns (the overtime split is part of the allowances, never counted
// twice). The run's pay-point filter stays as the run left it; nothing is written.
#include "reports/engine/engineframe.h"

#include <memory>
#include <QString>
#include <QHash>
#include <vector>

namespace qv {

inline const QString kSumEarnTitle = QStringLiteral("Summarised Earnings");
inline const QString kCostsPerEmployeeTitle = QStringLiteral("Costs per Employee");
inline const QString kPeriodSummaryTitle = QStringLiteral("Payroll Summary by Period");
inline const QString kTerminationsTitle = QStringLiteral("Terminations Report");

class EarnCostForm : public LayoutForm {
public:
    enum class Kind { SumEarn, TotalCost, RangeCost, PeriodSummary, PeriodSummaryBoth, PeriodSummary2024, PeriodSummary2024One, Terminations,
                      CostBoth, CostUsd, CostWork, PayPointPeriods };
    explicit EarnCostForm(Kind kind);
    Kind kind() const { return kind_; }
    // Reads the rows (see above).
    void open();
    int rowCount() const;

private:
    void openTerminations();
    void openPayPointPeriods();
    Kind kind_;
};

struct EarnCostForms {
    std::unique_ptr<EarnCostForm> qvqbsumearn;       // Tqvqbsumearn
    std::unique_ptr<EarnCostForm> qvqbytotalcost;    // Tqvqbytotalcost
    std::unique_ptr<EarnCostForm> qvqbtotalcost;     // Tqvqbtotalcost
    std::unique_ptr<EarnCostForm> qvqdytransummary;  // Tqvqdytransummary (one currency or both)
    std::unique_ptr<EarnCostForm> qvqpend;           // Tqvqpend
    std::unique_ptr<EarnCostForm> qvqbpott;          // Tqvqbpott
};
EarnCostForms& earncostforms();

// Report 26 scope "C": creates Tqvqbsumearn and prepares it (prepsumearn).
bool printsumearn();
bool prepsumearn();
// Report 29 scope "C" in a one-currency period: creates Tqvqbytotalcost and prepares it
// (preptotalcost). "Print Overtime" is repvars().printstaffnopaye.
// In a company paying both currencies (mode "E" or "C") it creates Tqvqbtotalcost instead:
//   QuickRep3/QuickRep4 "Current Costs per Employee": the local gross, benefits, company portion
//     (pension, NSSA, medical aid, NEC, second pension, funeral), leave allowance, Mandev, Stds,
//     WCIF and their total, then the same in US$ (the US$ company portion: NSSA, NEC, medical aid,
//     pension), from the month-to-date rows; "US$ Rate" and the company's market rate; the
//     spreadsheet ends with the cost centre and the council.
//   QuickRep5/QuickRep6 with "Convert Amts to US$" "Yes", "Current US$ Costs per Employee": the
//     run's US$ costs of each employee (gross, benefits, company portion, Mandev, Stds, WCIF,
//     leave allowance and their total, as the walk put them on his work row); "US$ Rate" and the
//     period's cross rate.
// Any other scope but "P" (QuickRep4 of Tqvqbytotalcost): the costs the run's walk put on each
// selected employee's work row (p5amt1 gross, p5amt2 benefits, p5amt3 company portion, p5amt5
// Mandev, p5amt6 Stds, p5amt7 WCIF, p5amt16 leave allowance, p5amt4 their total), in US$ with
// "Convert Amts to US$", else in the company's currency; the WCIF title carries the WCIF rate of
// the company's own council (c2nec), read for the report.
// Each total is the sum of its columns.
bool printtotalcost();
bool preptotalcost();

// Report 2 over a range of periods paid in one currency: Tqvqdytransummary, the sums of
// each employee's history rows of the range (salary, allowances, gross, benefits, gross plus
// benefits, PAYE, standard and sundry deductions, net, net plus benefits), titled "US$" or "ZWG"
// " Payroll by Period" by the range's currency mode; whole amounts when the company keeps neither
// cents (p7flag15) nor a second currency (p7flag122).
bool printtransummary();
bool preptransummary();
// A range paid in both currencies (the viewed period's mode neither "A" nor "N"): the US$ and the
// local sums side by side (QuickRep1 printed: salary, allowances, gross, PAYE, deductions and net
// of each; QuickRep3 spreadsheet: the local salary, allowances, gross, PAYE, standard and sundry
// deductions, net and net time, then the same seven in US$), each period's figures taken by its
// own currency mode: a two-currency period's US$ parts and local parts (its local PAYE and
// deductions), a US$-only period's figures as US$, a local period's as local.
// Tax year 2024, the changeover: the sums of the history's work amounts the run's conversion put
// in place (t1amt1 .. t1amt12: the local salary, allowances, gross plus benefits, deductions,
// PAYE and net, restated in ZWG, then the same in US$): both side by side (QuickRep4), or one
// currency alone for a range paid in it (QuickRep6: US$ for mode "A", ZWG for mode "N");
// spreadsheet QuickRep5.
// Whether this version prints it (every range).
bool periodSummaryBuilt(int viewyear, const QString& periodmode);

// Report 62 "Payroll Summary by Period" (Tqvqbpott): per pay point of the run's list, one line per
// period: tax year, period, the staff paid (employees with a history row of pay under the pay
// point), the time worked under the company's time caption (days, hours or shifts), salary,
// allowances, gross, PAYE, deductions and net; the pay point's totals and the company's (staff
// not summed). The company's own history rows (QVTRAN) of the range with pay, under the pay
// point each was paid at (the employee's pay point when the row names none). A company paying
// two currencies gets the US$ and the local amounts side by side, each period's row taken by its
// own currency mode as report 2 over a range takes it; a currency that none of the lines has is
// left out. Over a range of periods the range; from the current period the tax year's periods
// updated so far. Nothing is written; without a line "No Information to Print ".
bool printpptperiods();

// Reports 26 and 29 over a range: creates Tqvqbtotalcost and prepares it.
bool printcostperemp();
bool prepcostperemp();

// The layout and report object a request of report 26, 28 or 29 goes to: the layout class ("" when
// the request runs nothing), its report object ("QuickRep1" ..) and whether this version builds it.
struct EarnCostChoice {
    QString layout, object;
    bool built = false;
};
// `ppttotals` "Excel Pay Point Totals" and `usdoption` "Convert Amts to US$" ("Y"/"N"); the
// spreadsheet for printmode "E".
EarnCostChoice earnCostLayout(int reportno, const QString& callmode, const QString& currencymode, const QString& ppttotals,
                              const QString& usdoption, const QString& printmode);

// Report 42 over a range ("Terminations Report", Tqvqpend): the leavers of the run's pay-master
// list per pay point: number, surname, first name, start date, years worked, birth date, age, end
// date, the reason for leaving as text (any code but E, T, M, D, F, B and S reads "Resignation"),
// the comment and the second comment; the spreadsheet with pay point, description and ID number.
bool printterminations();
QString terminationReasonText(const QString& code);

// Whether this version prints report 29 for the scope and currency mode: a range of periods, or
// the current period of a company paid in one currency (mode neither "E" nor "C").
bool totalCostBuilt(const QString& callmode, const QString& currencymode);

// The Common Reports run's period rule of the costs per employee (report 29): his costs of the
// period in the report's currency into the report row.
void costrule();
// Report 29 with "Just Regular Costs": each employee's regular allowances of the period (types
// "T", "N", "E" and "U") in the report's currency (US$ with `usd`, the codes of the other
// currency at the cross rate `cross`), by stored number, as one figure each.
QHash<QString, std::vector<double>> regularAllowances(bool usd, long double cross);

struct CommonRunBoxes;
// The Common Reports run's check of report 29 before its run: the grey-market rate (1 without
// "Convert Amts to US$") and the cross rate must not be 0 (false, the message shown, stops the
// run); the WCIF rate of the company's council.
bool costRatesCheck(const CommonRunBoxes& boxes);
// Report 2 over a range: the one-currency layout; a range paid in both currencies has its own
// layout, to come, and is said to be so.
bool periodsummaryopen();

} // namespace qv
