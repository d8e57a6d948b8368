#pragma once
// The overtime listings of the current pay period and the one overtime rule they share.
//
// The rule (overtimeFigures): an employee's time-and-a-half and double-time quantities and amounts
// are the pay run's payslip slots (QVPAYALLOW P3OTIMEQ1/P3OTIME1, P3OTIMEQ2/P3OTIME2); the third
// and fourth overtime codes are the first two overtime-type allowances (A1TYPE "O", above code 2)
// that are neither of the company's two codes (overtimeCodes). In a two-currency company the
// QVEARN lines of the four codes give each code's ZWG and US$ parts and the quantities and amounts
// of codes 3 and 4; the lines of codes 1 and 2 are the very lines the pay run summed into the
// slots, so their quantities and amounts are counted once, from the slots. Overtime quantities
// are turned into the normal-time unit (hours per day c2hpday) for the net time; the short-time
// quantity likewise from its own unit, while money is never converted. An employee prints when
// his net time is not 0, or, with "Just Print Employees with Overtime", when his overtime reaches
// 0.01 either way.
//
// "Overtime Report" (report 1) and "Overtime Report 4 Rates" (report 2) list the employees by pay
// point; "Overtime Report by Cost Centre" lists them by cost centre (QVCMASTER, emptied for the
// company and refilled by its run). Each run is one transaction over its work rows, the pay-point
// totals, QVCMASTER and, for the first two, the company's two codes in its settings row
// (workrowframe.h); it never writes the employee master (M1FLAG1, M1STAMT) nor the pay-run tables.
// The layouts print the values the run wrote.
#include "reports/engine/reportlayout.h"
#include "reports/engine/workrowframe.h"

#include <QString>
#include <array>
#include <memory>

namespace qv {

class Progress;

// ---- the shared rule ----

// The four overtime codes: [0] time and a half, [1] double time, [2] and [3] the further codes
// (0 when none) with their short names.
struct OvertimeCodes {
    std::array<int, 4> code{};
    QString short3, short4;
};
OvertimeCodes overtimeCodes(int otime1, int otime2);

struct OvertimeUnits {
    QString timehd, otimehd, stimehd;   // "D" days, "H" hours (normal time also "S" shifts)
    double hpday = 0;                   // hours per day
    double normaltime = 0;              // normal time of a period
    bool absent = false;                // p7flag44 "Y": the short-time columns show absent time
};
// The company's units from the context.
OvertimeUnits overtimeUnits();
// `qty` in `unit` turned into the normal-time unit: times the hours per day from days, divided by
// them from hours (unchanged when they are 0), rounded to cents; unchanged when the units agree.
double toNormalTime(double qty, const QString& unit, const OvertimeUnits& u);

struct OvertimeInput {
    bool current = false;                // M1CURRENT "Y"
    double days = 0, salary = 0, rate = 0, usdSalary = 0;
    std::array<double, 4> qty{}, amt{};  // 1 and 2 from the payslip slots, 3 and 4 from QVEARN
    std::array<double, 4> zwg{}, usd{};  // the currency parts of each code's QVEARN lines
    double shortAmount = 0, shortQty = 0, usdShortAmount = 0;   // M3STIME, M3STQTY, M3NSTSTAMT
};

struct OvertimeFigures {
    double overtimeTotal = 0;            // the quantities as paid, for "Just Print"
    double shortQty = 0;                 // short (or absent) time in its own unit
    double shortAmount = 0;
    double netTime = 0, netAmount = 0, netUsd = 0;
    bool printed = false;
};

// `twoCurrencies`: the company pays in two currencies (p7flag122 "E" or "C"); `fourRates`: codes 3
// and 4 count in a one-currency company too.
OvertimeFigures overtimeFigures(const OvertimeInput& in, const OvertimeUnits& u, bool twoCurrencies, bool fourRates, bool justOvertime);

// ---- "Overtime Report" and "Overtime Report 4 Rates" ----

struct OvertimeOptions {
    int reportno = 1;            // 1 time and a half and double time; 2 four rates
    FrameOptions ranges;
    bool newPage = true;         // "Change Page for Each Pay Point"
    bool justOvertime = false;   // "Just Print Employees with Overtime"
    int otime1 = 0, otime2 = 0;  // the company's two codes, saved by the run
};

// The company pays in two currencies this period (neither "N" nor "A", or apart from p7flag122).
bool overtimeBothCurrencies();
// outfiletitle, outfilename and outfilepath: the company code, " Current Overtime" (" Current 4
// Overtime"), the file date, " US$", " ZWG", " Both" or " Single", " Just" when asked.
void overtimeFileName(int reportno, bool justOvertime);

bool overtimeRun(const OvertimeOptions& o, FrameCounts& out, Progress* progress = nullptr);
// Marked rows within the ranges: p5ppt, p1desc, p5number, p5name, p5fullname, m1days, m3salary,
// m3nstsal, p3otimeq1, p3otime1, p3otimeq2, p3otime2, m3stqty, m3stime, m3nststamt, p6btotal1,
// p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt3, p5amt9 (the net amount to the cent).
std::unique_ptr<rep::MemoryRows> overtimeRows(const FrameOptions& ranges);
// QuickRep1/QuickRep5 (report 1 printed, one or two currencies), QuickRep3 (report 2 printed),
// QuickRep2/QuickRep6 (report 1 file), QuickRep4 (report 2 file).
rep::LayoutPtr overtimeLayout(const OvertimeOptions& o, const QString& printmode, const OvertimeCodes& codes, rep::MemoryRows* rows);
bool overtimeReport(const OvertimeOptions& o, FrameCounts& out, Progress* progress = nullptr);

// ---- "Overtime Report by Cost Centre" ----

struct CostOvertimeOptions {
    bool newPage = false;        // "Change Page for Each Cost Centre"
    bool justOvertime = false;
};

void costOvertimeFileName();
bool costOvertimeRun(const CostOvertimeOptions& o, FrameCounts& out, Progress* progress = nullptr);
// The printed employees by cost centre: e3cost, c1desc, e3number, p5name, m1days, p3otimeq1,
// p3otime1, p3otimeq2, p3otime2, p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt3,
// p5amt8 .. p5amt13 (salary ZWG and US$, short time ZWG and US$, short-time quantity, the net amount
// to the cent).
std::unique_ptr<rep::MemoryRows> costOvertimeRows();
rep::LayoutPtr costOvertimeLayout(const CostOvertimeOptions& o, const QString& printmode, rep::MemoryRows* rows);
bool costOvertimeReport(const CostOvertimeOptions& o, FrameCounts& out, Progress* progress = nullptr);

} // namespace qv
