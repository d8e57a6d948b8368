#pragma once
// Net pay rounding of the employee in hand, called from the PAYE step after the net pay is known.
//
// roundnetpay: the local-currency net pay (paygen().netpay, payemp().zwgnet) is rounded to a whole
// multiple of p7roundamt: to the nearest multiple when p7flag19 is "Y" (a tie goes to the even
// multiple), else up. An exact multiple is left alone. With q1flag17 other than "N" only employees
// paid in cash are rounded. The rounding (payemp().netrounding) is added to the gross, net,
// taxable-base (grossbenefits), earnings and ZWG gross and net (the ZWG net being the local net of
// the currency split as well); in a full run the pay point and the company count the employee and add the
// rounding (payrun().pptroundcount / pptroundtotal).
//
// roundusdnetpay: the US$ net of an employee paid in both currencies or with a percentage split is
// rounded to q1uroundamt, down when q1flag43 is "N", else up; a rounding the size of a whole
// q1uroundamt is no rounding, so a net that is already a multiple stays as it is. Rounding up adds
// to the US$ net, gross, earnings and allowances and the taxable base (the local gross, whose net
// it is not paid in, is left as it is). Rounding down
// puts a "Round Down" line (code 102) into the earnings slots and adds the rounding to the US$
// net, gross, earnings and allowances; for a percentage split its ZWG equivalent (minus the
// rounding at the period's cross rate) goes to the ZWG net and gross with a "Round Up" line (code
// 101). Result: payemp().usdrounding and usdroundzwg; the caption of the rounding line in
// usdroundcaption().
#include <QString>

namespace qv {

// The arithmetic of the two roundings, shared by both pay runs (each keeps its own lines, counts
// and registers). The rounding of a net already to the cent:
// - local: to a multiple of `amount`, the nearest (a tie to the even multiple) or up; a rounding the
//   size of a whole `amount` (the net already a multiple) is none;
// - US$: to a multiple of `amount`, down or up; a rounding the size of a whole `amount`, whatever its
//   sign, is none.
// Both give 0 without an amount to round to.
long double localNetRounding(long double net, double amount, bool nearest);
long double usdNetRounding(long double net, double amount, bool down);

void roundnetpay();
void roundusdnetpay();
// The run rounds the employee's net: an ordinary run, or a separate allowance run that pays him his
// allowance when the company rounds that allowance too (p7flag125 "Y"). The rounding steps, the
// payslip's rounding line and the month-to-date record all ask this one question.
bool runroundsnet();
// The employee has pay this period: an earnings line with an amount, or a gross in either currency
// (a salary alone is pay). The records show the rounding of the net pay only for such an employee,
// the one the rounding steps round.
bool hasperiodpay();
// "Other Income" when the employee has other income, else "Round Down" (q1flag43 "N") or
// "Round Allow".
QString usdroundcaption(bool otherincome);
// Every rounding, payment-analysis and coinage total of the run to 0 (with the run's control
// accumulators, before the first employee).
void clearpaymenttotals();

} // namespace qv
