#pragma once
// The pay run's per-code control accumulators: for every code row 0 to 422 and every pay-point index
// 0 to 200 the amounts, quantities and counts of the payslip lines of the run, from which the
// control code totals (QVCONTROL) are built after the employee loop.
//
// The pay-point index of the run is the position of the pay point in the loaded pay-point table
// (ctx().ppttable entries 1..pptcount, in QVPPT key order); companycolumn() = pptcount + 1 is the
// company total "999". The index of the employee in hand is ctx().pptindex (findpptindex). Every
// addition is made twice: at pptindex and at companycolumn().
//
// Rows: 0 the salary (amount, days, count); 100 the US$ salary on the allowance side and the ZWG
// PAYE line on the deduction side; 1-180 and 221-400 the codes; 408 benefits; 409 allowances and
// every deduction line; 410 gross and net; 411 gross with benefits and its net.
#include <array>
#include <memory>
#include <vector>

namespace qv {

struct CodeTotal {
    long double aamt = 0, aqty = 0, ausd = 0;   // allowance amount, quantity, US$ part
    int anum = 0;                              // allowance count
    long double damt = 0, dqty = 0;            // deduction amount, employer contribution
    long double dusd = 0, cusd = 0;            // deduction US$ part, employer US$ part
    int dnum = 0;                              // deduction count
};

// The figures of the employee in hand that addcontroltotals and countlevies add up. The steps of
// the run that work them out fill them; the run clears them for every employee
// (clearcontrolfigures).
struct ControlFigures {
    double salary = 0;          // salary of the period
    double mtdsalary = 0;       // the period's salary as written to QVMTD M3NETSAL
    double daysworked = 0;
    double usdsalary = 0, usdshorttime = 0;
    double zwgbenefits = 0, usdbenefits = 0;
    double allowances = 0;      // allowances of the period (earnings other than salary)
    double usdregearn = 0, usdirregearn = 0;
    double lastsplitusd = 0;    // US$ part of the employee's last percentage split of an earnings line
    double zwgsepamt = 0, usdsepamt = 0;   // separate-allowance amounts (separate allowance run)
    double zwgearnings = 0, usdearnings = 0;
    double gross = 0, usdgross = 0;
    double zwgnet = 0, usdnet = 0;
    // employer levies (countlevies)
    double zwgmandev = 0, usdmandev = 0, zwgstds = 0, usdstds = 0, wcifamt = 0, usdwcifamt = 0;
};

struct ControlAccumulators {
    static constexpr int kRows = 423, kColumns = 201;
    using Column = std::array<CodeTotal, kRows>;
    // The rows of each pay-point index, made when the index is first used (a column is 60 KB and a
    // company uses a few of the 201, so the whole table would be 12 MB held for every run).
    std::array<std::unique_ptr<Column>, kColumns> columns;
    ControlFigures emp;
    long double runzwgearnings = 0;   // ZWG earnings of the run (row 409, step 5)
    long double rungross = 0;         // gross pay of the run
};

ControlAccumulators& controls();
// The company-total column: the loaded pay-point count + 1.
int companycolumn();
// The accumulator of a code row at a pay-point index (rows and indexes outside the table: a
// scratch entry that is never read).
CodeTotal& codetotal(int row, int index);
// Every accumulator and run total to 0 (before the employee loop of a run).
void clearcodetotals();
// The employee's figures to 0 (before each employee).
void clearcontrolfigures();

// The line rule. An earnings line adds its amount, quantity and a count of 1 to its code row (a
// US$ line also its amount to the US$ part). A deduction line adds its amount and a count of 1 to
// its code row and its amount to row 409 (a US$ line also to the US$ parts); an employer share adds
// to the employer contribution (and its US$ part) of the code row and of row 409. Short time
// (codes 96 and 116) stays out of row 409.
void addearningline(int code, long double amount, long double quantity, bool usd);
void adddeductionline(int code, long double amount, bool usd, long double employer = 0, bool employerusd = false);
// The US$ part of a both-currency deduction line that has no US$ twin code: to the amount and the
// US$ part of its own row and of row 409 (short time apart), whose local part is counted already.
void adddeductionusdshare(int code, long double usd);

// The first of the total rows (408 to 411): no code's line is ever counted on them.
constexpr int kFirstTotalRow = 408;
// The US$ twin of a deduction code: the code plus 220, or 0 when that would be one of the total
// rows (deductions 188 to 190 have none: their US$ part stays on their own line and row).
constexpr int dednusdtwin(int code) { return code > 0 && code + 220 < kFirstTotalRow ? code + 220 : 0; }

// pptindex := the position of m1ppt among the loaded pay points 1..pptcount; 1 when not found.
void findpptindex();
// Rows 0, 100 and 408 to 411 for the employee (controls().emp).
void addcontroltotals();
// The deduction counts of the employer-levy rows 108, 109, 110, 121, 122, 123.
void countlevies();

} // namespace qv
