#pragma once
// The industry council's levy and the union dues of the current employee: the NEC-able pay in
// ZWG and US$, the employee's and the employer's levy in both currencies, the first and second
// union's dues in both currencies; the percentage deductions taken on the union basis; and the
// banded health-insurance contribution table.
//
// Before f65necdedn the employee's council is loaded into the council values of the context
// (f70readnec / f78necfields: necepcent, neccpcent, necfflag, necfixedamt, necmaxsal, necmax,
// necmaxusd, necmaxallows, necdedsal, necuseminwage, necuserates, necallcompany, neccola), his
// grade into the grade values (f130readgrade), the salary values by the basic-pay rules, the
// earnings slots and back pay by the earnings load (f237storeallow), the NSSA and pension of the
// period, and the currency switches. m2whichunion is the caller's, and the period's earnings
// total is the earnings pass's t1allows (payemp()).
// Results go to payemp(): necpay, necusdpay, m2nece, m2necc, m2usdnece, m2usdnecc, m2union,
// m2usdunion, m2zunionb, m2uunionb, necsalary; amounts that are typed by hand (c2autonec neither
// "Y" nor "Z") are taken as the caller left them in those registers.
#include <QString>

namespace qv {

// A levy at `percent` % of `base`: Round(base x percent - 0.05) / 100, so an exact half cent goes
// down (1.5 % of 1,000.30 is 15.00, of 1,000.37 is 15.01).
long double levyOf(long double base, long double percent);

// The NEC levy and union dues of the current employee. `councilcola` is the council's
// cost-of-living allowance of the period (the service rules' d254cola); it is added to the
// NEC-able pay when the council says so (neccola "Y").
void f65necdedn(long double councilcola);
// The same with the council's cost-of-living lines of the employee's slots (d254cola).
void f65necdedn();

// The percentage deduction dedncode on the union basis: unionusdbase := m1nstsal + perfusdzwg,
// unionzwgbase := m1salary + perfzwgpay, dednwork := cents((m1salary + perfpay) x the code's
// percentage / 100). perfpay and perfusdzwg are the overtime rules' qualifying totals of the
// period (perfzwgpay is payemp()'s).
void f380unionpercent(long double perfpay, long double perfusdzwg);
// The same on the employee's own overtime-rule totals (payemp().perfpay, perfusdzwg).
void f380unionpercent();

// The banded contribution table (payrun().nhiflower, nhifupper, nhifamount, bands 1..17).
void k10kenyannhif();
// m2nece := m2necc := 0; ctx().workamt := the band contribution of m1salary (the table is filled
// first when it is empty).
void k20nhifamt();

} // namespace qv
