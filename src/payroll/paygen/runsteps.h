#pragma once
// Steps of the pay run that join several routines of the calculation: what the program installs
// under a step name (paysteps.h), an earnings reader (earningspass.h) or a step of the deductions
// pass (rundeductions.h) where one routine alone is not the whole step.
//
// Parameterless, as the run is: the employee in hand is the context's, his registers payemp()'s.

namespace qv {

// The step "clearcodetotals" of the run parameters: every per-pay-point control accumulator and
// company-total accumulator (cotaccum.h), the run's starter, leaver, absentee and employee counts,
// and the run totals that the employees add to (the extra employer-fund total, the employees on
// leave paid in advance per pay point, the US$ PAYE settled), to 0; the leave walk of the run
// starts without the current period included.
void clearruntotals();

// The earnings pass's money record: the employee's QVMONEY row located and read. An employee
// without a row reads nothing (never the row the table stood on before).
void readmoneyrecord();

// The contributions of a current employee with pay in an ordinary run: NSSA and pension (with the
// pension forecast and the cap of the period), the NEC levy, subscriptions with the NEC column and
// its forecast, the pension and NEC credits of the period, funeral insurance.
void contributions();
// The contribution that runs for every employee of the pass: the pension of the year limited to
// the cap of the year (worked outside the NSSA-and-pension step). When the contributions did not
// run (a Final FDS period, a separate allowance run) the cap per period is set here first, so the
// year's pension is limited to the year's cap and never to 0.
void alwayscontribution();
// The medical-aid step: the medical expenses of the tax year and of the period, then the year's
// medical aid with its forecast, the medical-aid credit and the credits with their AIDS levy.
void medicalaidstep();

} // namespace qv
