#pragma once
// The pay on which rates are based, the in-house rate per unit of normal time and the overtime
// rates of the current employee in ZWG and US$. They read the employee values of the context,
// the earnings slots (payemp().earnslots), the per-code allowance tables (allowtypes, allowusd,
// allowuseforrate) and the US$ flag of deduction code 90 (dednusd[90]), and leave their results
// in payemp() (perfamt ... perfusdzwg, prate, zwgotrate, usdotrate, penbase, usdpenbase,
// ratesave) and in ctx().hperate. The current allowance code (ctx().allowcode) is the code
// under consideration in d192overtimerates and d194overtimerates.
namespace qv {

// perfamt and perf93amt: the employee's stored earnings of codes 90 and 93, in cents (only when
// performance pay is in use, c2useperform "Y").
void d206performamt();
// Clears the totals and collects the overtime-rated pay of the earnings slots (codes 90 and 93
// with performance pay in use, codes used for the rate of types "T" and "X", the mines' service
// allowance code with q1flag103 "Y").
void d193performqamt();
// Adds one slot (allowcode, rowamount) to the totals: a US$ code is converted to ZWG at the
// cross rate unless the company pays in US$ only.
void d192overtimerates();
// The pay base in both currencies (penbase, usdpenbase), then d194overtimerates.
void d195performrate();
// prate, the in-house rate hperate (in the unit of overtime), zwgotrate and usdotrate, ratesave.
void d194overtimerates();
// Daily pay rate for leave and reports: prate := salary + performance pay (+ the grade COLA when
// it counts for the rate); hperate := prate per day (0 without days).
void d200prate();

} // namespace qv
