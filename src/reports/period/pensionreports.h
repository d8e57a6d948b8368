#pragma once
// The current pension reports of the Common Reports: report 4 (the first fund), report 10 (the
// second fund) and report 64 (US$ pension), scope "C".
//   Tqvqdpension "Current Pension Report": per pay point, each employee the run selected with his
//     grade, sex, pension start, birth date, pension and ID numbers, (salary,) employee and company
//     contributions and their total, from the month-to-date record; with the NSSA columns
//     (employee, company, total, insurable earnings) when "All Periods" was "Yes", else the leaving
//     date. QuickRep1 printed in one currency, QuickRep3 in both (the US$ salary and contributions
//     beside), QuickRep2 / QuickRep4 the spreadsheets of one / both currencies, QuickRep5 the
//     second fund's spreadsheet.
//   Tqvqdpenzim the US$ layout: the US$ salary and contributions (QuickRep1 printed, QuickRep2
//     spreadsheet).
// Report 4 of a mining company shows the COMPEF the company pays on the employees' salaries.
// All rows are read with one statement for the company.
#include "reports/engine/engineframe.h"

#include <memory>
#include <vector>

namespace qv {

enum class Amt;   // a period amount of the Common Reports run (reports/common/commonrun.h)

// Whether the pension opener takes the US$ layout: currency mode "E" and report 64; mode "C",
// report 64 and the US$ flag of the report's own standard deduction not "N"; or the staff box
// ("Yes": printstaffnopaye "Y") in mode "A".
bool pensionTakesUsdLayout(int reportno, const QString& currencymode, const QString& usdflag, const QString& printstaffnopaye);
// The standard deduction whose US$ flag a report consults: pension 90 (reports 4 and 64),
// second pension 88 (report 10), NEC 92 (report 9), union 94 (report 14); 0 none.
int usdFlagDeductionOf(int reportno);
// The report object of Tqvqdpension: printed QuickRep3 in modes "E" and "C", else QuickRep1;
// spreadsheet QuickRep5 for report 10, else QuickRep4 in modes "E" and "C", else QuickRep2.
QString pensionObject(int reportno, const QString& currencymode, bool sheet);
// "Current <fund> Report" (+ " - US$" in mode "A") of Tqvqdpension; Tqvqdpenzim: "US$ Pension" for
// report 64, else "Current <fund> Report - Printed in ZWG".
QString pensionTitle(int reportno, const QString& currencymode, bool usdLayout, const QString& fund1, const QString& fund2);

class PensionForm : public LayoutForm {
public:
    PensionForm(const QString& className, bool usdLayout, bool secondFund);
    void open();
    int rowCount() const;
    rep::LayoutPtr QuickRep5;
    rep::LayoutPtr object(const QString& name) const;
    bool usdLayout() const { return usd_; }

private:
    bool usd_, second_;
};

struct PensionForms {
    std::unique_ptr<PensionForm> qvqdpension;   // Tqvqdpension
    std::unique_ptr<PensionForm> qvqdpenzim;    // Tqvqdpenzim
};
PensionForms& pensionforms();

// The preparers and the opener (reports 4, 10 and 64, scope "C"); the Common Reports boxes are
// read into the report switches first (staff box, salary box, all-periods box, pay-point totals).
bool preppension();
bool prepusdpension();
bool printpension();

// The Common Reports run's period rules of the pension reports (the amounts in hand into the
// report row): the fund's contributions and the salary of a period with a contribution, the second
// fund's with `secondFund`; with `fund2024` 2024's local-currency fund (pension2024) takes the
// contributions and salary alone. A summed read (periodsOfRead()) adds the salary once a period.
void pensionrule(bool secondFund, bool fund2024);
// Report 64: the US$ fund of a period paid in both currencies, or the fund of a US$ period.
void usdpensionrule();
// The amounts the pension rule reads: its fund's contributions, the net salary under the
// net-salary switch, the US$ salary where a period of the range is paid in both currencies.
std::vector<Amt> pensionAmounts(bool secondFund);

} // namespace qv
