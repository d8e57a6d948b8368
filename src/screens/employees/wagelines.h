#pragma once
// The line side of the monetary details screen (Tqvwage), apart from its widgets: the rates the
// allowance lines are valued at (the in-house rate and the overtime bases, the leave rates, the
// grade's bonus rate), the days-and-rates refresh with the service allowance, the cost-of-living
// line, the stores purchases shown as a deduction, the split-cost rows and the company tables the
// screen loads when it opens.
//
// The routines work as the pay rules do, on the context's employee values and the pay registers
// (payemp()). The screen puts its employee there first (its own basic values, then `toRules` with
// what it holds beside them and its allowance lines as the earnings slots).
#include "screens/employees/qvwagescr.h"   // WageLine, WageDeduction

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace qv::wagelines {

using Lines = std::array<WageLine, 21>;          // lines 1..20 (entry 0 unused)
using Deductions = std::array<WageDeduction, 11>; // lines 1..10 (entry 0 unused)

// What the screen holds of the employee beside the basic values it puts in the context itself.
struct EmployeeState {
    QString inhouse;       // m1inhouse: "I" in-house, "A" agriculture, "H" horticulture
    QString start;         // the start date shown ("dd/mm/yyyy"), empty when there is none
    long double stamt = 0, netsal = 0, nettime = 0, normaldays = 0, lrate = 0;
};

// The employee's state into the context and his lines 1..count into the earnings slots.
void toRules(const EmployeeState& st, const Lines& lines, int count);

// What the screen loads when it opens: the US$ allowance-code boundary, the periods of 2024 that
// were still paid in ZWL, the split-cost overtime multipliers (when the company splits costs),
// the stores items (when it keeps stores), the company's defaults for leave days, hours a day and
// normal time, the council's gratuity rules, the annual leave type, the pay points, the currency
// used period by period, the councils in use, the weeks of the month and the loan types.
void openingTables();

// Whether cash in lieu of leave is worked out by itself for an employee of pay point `ppt`:
// always (QVPARAM p7flag82 "Y"), by his pay point ("P") or never.
bool automaticCashInLieu(const QString& ppt);

// The employee's grade (m1grade) into the grade values; an employee without a grade reads none
// (he is given no grade here).
void readGrade();

// The rates a line of `code` is valued at. After toRules.
struct LineRates {
    long double inhouse = 0;   // the in-house rate for overtime lines (per unit of overtime)
    long double usdot = 0;     // the US$ overtime base rate
    long double zwgot = 0;     // the local overtime base rate
    long double usdlrate = 0;  // the US$ leave rate per day
    long double gradebonus = 0;
};
LineRates lineRates(int code);

// The days-and-rates refresh: the service allowance (when the company pays one, the employee has
// a completed year of service and the final tax directive is not done), the days worked and the
// rates, then the leave rate. After toRules. The service allowance, when there is one, is put into
// `lines` (the line holding its code, else the first free one).
struct DaysAndRates {
    long double lrate = 0;     // m1lrate as worked out
    long double nettime = 0;   // days worked
    int serviceLine = 0;       // the line that took the service allowance (0: none)
};
// `avoid` is a line the service allowance may not take (the line being filled in).
DaysAndRates daysAndRates(Lines& lines, int count, int avoid = 0);

// Places `line` (of code line.code) in the line holding that code, else the first free line among
// 1..count (no code and no amount) other than `avoid`. The line number, or 0 when no line is free.
int placeLine(Lines& lines, int count, const WageLine& line, int avoid = 0);

// The cost-of-living line rebuilt from the grade (q1flag26 "Y", q1gcola above 0 and q1flag29
// "Y"): the grade's COLA amount x the days worked (the net days and the overtime quantities), in
// cents. The lines of the COLA code are taken out first; a COLA of 0 leaves no line. After
// toRules and readGrade. The line number that took it, 0 when there is none; -1 when the company
// does not rebuild its COLA line.
int rebuildColaLine(Lines& lines, int count);
// Whether the line of `code` keeps its amounts as the cost-of-living line (q1flag26 "Y").
bool isColaCode(int code);

// Stores purchases: the value of the employee's stores taken (QVPARAM p7flag102 "Y") shown as a
// deduction line of code 20 in the first free deduction line. The line number, 0 when there are
// no stores, -1 when no line was free (the operator has been told).
int placeStores(Deductions& dedns, const QString& number);
// A deduction line that comes from the stores and is not written to the employee's deductions.
bool isStoresLine(int code);
inline constexpr int kStoresDeduction = 20;

// Split costs (QVPARAM p7flag43 "Y"): the employee's cost rows valued (rows without time are
// deleted, the others get their amounts, in one transaction; an operator who may only enquire
// stores nothing), his days taken from them and their
// overtime columns put into `lines` as allowance lines. False when the rows could not be valued
// (the operator has been told; the lines and the days are left as they were).
struct SplitCosts {
    bool done = false;
    long double days = 0;
};
SplitCosts splitCosts(Lines& lines, int count);

// The rounding and negative pay carried from a 2024 period still paid in ZWL into a period paid in
// ZiG, restated in ZiG (cents of amount / the period's ZiG rate), as the pay run restates them.
// None when there is nothing to restate: another year, period 1, a previous period paid in US$
// only or already in ZiG, or no ZiG rate.
struct Carried {
    long double roundbf = 0, negbf = 0;
};
std::optional<Carried> carriedInZig(const Carried& stored);

} // namespace qv::wagelines
