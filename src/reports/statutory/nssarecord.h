#pragma once
// Report 23, the NSSA remittance advice: per period read of an employee, his WCIF base and
// contribution (local and US$) and his NSSA insurable earnings and contributions into the report
// row (commonrun().rowamt), and the run's WCIF totals into commonrun() (wcifrun21, wcifrun22,
// wcifamttotal, wcifbasetotal, usdwcifamttotal). A consultant (employee type "N") adds nothing.
//
// Guards of the NSSA split: local and US$ NSSA earnings both 0 give a US$ share of 0; a period
// whose cross rate is 0 cannot be split and stops the run naming the period (std::runtime_error,
// so the run keeps nothing); a period ZiG rate of 0 rescales at the fixed 2498.7242.
#include <QString>

namespace qv {

// The report-23 rule of one period (the period accumulation's branch for report 23).
void nssarule();
// The period's WCIF amounts (commonrun().wcifamt, usdwcifamt; wcifbase, usdwcifbase).
void b18wcif();
// The period's NSSA insurable earnings and contributions.
void nssaaccum();

// The US$ share of a period's NSSA earnings: usd / (usd + local / crossrate); 0 when both are 0.
// The caller has refused a cross rate of 0.
long double nssaUsdShare(long double usd, long double local, long double crossrate);

} // namespace qv
