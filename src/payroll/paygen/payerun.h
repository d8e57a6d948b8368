#pragma once
// PAYE and the AIDS levy in the pay run: the taxable income of the year and the PAYE of the
// period (with the tax on irregular income), the US$ share and the split of the PAYE between US$
// and ZWG, the deduction and contribution totals, the PAYE settled in the employee's currencies
// and the net pay in both currencies, and the regular gross of the period.
//
// The routines take no arguments: they work on the company context, the run switches (paygen())
// and the employee's registers (payemp(), the block "PAYE of the period"). The money record, the
// year-to-date amounts and forecast, the statutory step and the earnings and deductions passes
// fill the inputs of that block before the tax step runs.
//
// Credits come off once: the year's credits of the earlier periods reduce the PAYE left for the
// year, and the period's own credits (p2mcredandaids) the PAYE of the period. The band walk
// applies none. The period's PAYE is its tax to the cent plus the AIDS levy, 3 % of that rounded
// tax (payewithlevy); the AIDS part contained in a PAYE figure is the levy of the tax it holds
// (a341aidspart). The year's levy (p2naids) is 3 % of the year's tax (a339aidslevy).

namespace qv {

// Taxable income of the year (p2taxable) and the PAYE of the period (payefromtaxable).
void calcpaye();
// The deductible pension (p2nstpendedn) and the taxable income of the year (p2taxable) from the
// year's expected gross, as the PAYE step forms them (the gross-up's rounds form them so too).
void taxableincome();
// From the period's regular gross (p2reggross) and pension credits: p2allgross and the forecast of
// the remaining periods (p2extragross).
void forecastregulargross();
// Band tax, irregular PAYE, AIDS levy, the PAYE left for the year and the period's PAYE.
void payefromtaxable();
// PAYE on irregular income (p2iregpaye); the band results of the taxable income are kept.
void irregularpaye();
// The US$ share of the pay (usdsharepaye; p2nstprata holds it times 100).
void usdshare();
// The expected PAYE split into its US$ and ZWG parts and the period's parts of each.
void splitpaye();
// The deduction and contribution totals of the period.
void deductiontotals();
// PAYE per currency with the AIDS parts.
void settlepaye();
// The tax indicator, the settled PAYE, and the net pay in both currencies.
void calcnetpay();
// Regular gross of the period and the expected gross of the year (p2gross, p2reggross,
// p2allgross, p2extragross).
void regulargross();

} // namespace qv
