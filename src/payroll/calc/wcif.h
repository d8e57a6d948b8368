#pragma once
// The workers' compensation insurance fund (WCIF): the insurable earnings of one employee and
// period, worked out from the year-to-date tables for the WCIF report and the NSSA return, and the
// WCIF of each pay point from the pay points' running totals, written to QVPPT.
//
// Per employee and period the caller clears zwgstdedns, usdstdedns, wcifallow, wcifusdallow and
// wcifcompare (payemp()), sets viewyear, viewperiod, c3crossrate, netsal and m1nstsal for that
// period, then calls d363accumallows, d369accumstime and d367calcwcifamt and takes wcifbase and
// wcifusdbase. The insurable earnings follow the NSSA rule: the regular allowances of the NSSA-able
// types count, and only when they exceed the salary.
//
// Per pay point, the pay-point table (ctx().ppttable, e00readppts) holds the counts and running
// totals that the return accumulated (e03pptflag: staffcount, repamt2count, sum0, sum1); the
// totals of the second to fifth councils in use are payrun().pptnectotals. The councils in use
// are those of b91numnec (necslot2..necslot5), the company's council c2nec first.
#include <QString>

namespace qv {

// The viewed period's regular allowances of the current employee (QVYTDALLOW) into wcifallow
// (local currency) and wcifusdallow (US$).
void d363accumallows();
// The viewed period's short-time deductions of the current employee (QVYTDDEDN, codes 96 and 116
// left out) into zwgstdedns (local lines) and usdstdedns (the others).
void d369accumstime();
// The WCIF-able earnings of one employee and period: the local net salary less the short-time
// deductions, and in a period of both currencies the US$ salary less its short-time deductions,
// each with the regular allowances added when they outweigh the salary (`regular`). `compare`
// enters as the caller's running figure and leaves as the one the rule compared.
struct WcifPeriod {
    QString mode;  // the period's currency mode: "A", "N", "E", "C"
    long double rate = 1, netsal = 0, usdsal = 0, zwgstdedns = 0, usdstdedns = 0, allow = 0, usdAllow = 0, compare = 0;
};
struct WcifBase {
    long double local = 0, usd = 0, usdEquivalent = 0, compare = 0;
    bool regular = false;
};
WcifBase wcifBaseOf(const WcifPeriod& period);
// Whether an allowance of this type counts towards the WCIF-able earnings (with its "regular" mark).
bool wcifInsurableType(const QString& type);
// The WCIF bases of one updated period of an employee: wcifBaseOf, plus the period's back-pay salary
// and leave pay (local ones on the local base, and on the US$ base in a period paid in US$ only; the
// US$ ones on the US$ base in a period of two currencies). `usdChoiceB`: the report's currency choice
// "B", which leaves a US$-only period's local back pay and leave pay off the local base.
struct WcifHistoryPeriod {
    WcifPeriod in;
    long double backpaysal = 0, zwllvepay = 0, usdlvepay = 0, usbackpay = 0;
    bool usdChoiceB = false;
};
struct WcifBases {
    long double local = 0, usd = 0;
};
WcifBases wcifHistoryBases(const WcifHistoryPeriod& period);
// wcifbase, wcifusdbase and wcifallowflag from netsal, m1nstsal, the short-time deductions and
// the allowances (wcifBaseOf on the employee in hand).
void d367calcwcifamt();
// Every entry of the pay-point table: its WCIF (d311calcwcif) into totwcif, and its counts and
// totals with the WCIF written to its QVPPT row (one run: all rows or none).
void d310wcifamt();
// The WCIF of the pay-point entry payrun().wcifpptentry: its WCIF-able total at the company
// council's rate, plus each further council's total at that council's rate. A council that is
// not found adds nothing and is reported (once per d310wcifamt pass).
void d311calcwcif();

// The message for a council whose WCIF rate cannot be read.
QString wcifNoCouncilText(const QString& neccode);

} // namespace qv
