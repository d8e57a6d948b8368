#pragma once
// Pension contributions of the company's first and second fund, and the AIDS levy.
//
// d191pension works on the employee registers (payemp()): it reads the pensionable salary penbase
// (and usdpenbase), the employee's own percentage m2penpcent and fund choice penscheme, the
// company's fund percentages (c2pense, c2pensc; the second fund's pension2ratea / pension2rateb of
// a338pension2), the currency switches of the employee and the NSSA of the period (m2nssae,
// m2nssac), and writes m2pensione, m2pensionc, m2penue, m2penuc, pension2e, pension2c and pentotal.
// It runs after the NSSA of the employee.
#include <QString>

namespace qv {

// The employee's and the employer's pension contributions of the period.
void d191pension();

// The employee's fund choice (penscheme) from his master's pension switch m1autopen: "1" the first
// fund only, "2" the second only, "Y" both; any other value none ("N"). Every loader of an employee
// for d191pension takes it from here.
QString fundchoice(const QString& autopen);

// The AIDS levy on an amount: cents(amount x 3 / 100).
long double a339aidslevy(long double amount);

// To the nearest cent, an exact half cent away from 0, as the published tables round the tax and
// the deduct of each band. The tolerance (a millionth of a cent) only absorbs the binary noise of
// an exact half cent: a tax worked from amounts in cents and whole-number rates is a multiple of a
// twentieth of a cent.
long double taxcents(long double amount);

// The PAYE of a period from its tax before the levy: the tax to the nearest cent first (an exact
// half cent goes up, as in the published tables), then the AIDS levy 3 % of that rounded tax
// (a339aidslevy), and the PAYE their sum. This is the one rule by which a
// period's PAYE carries its levy: the run, the gross-up (which runs the run's PAYE steps) and the
// workings the PAYE calculation screens show all come from it.
struct PayeAndLevy {
    long double tax = 0, levy = 0, paye = 0;
};
PayeAndLevy payewithlevy(long double taxbeforelevy);

// The levy part of an amount that includes the 3 % levy: cents(amount - amount / 1.03). Of a PAYE
// made by payewithlevy it gives back that PAYE's levy exactly.
long double a341aidspart(long double amount);

// The tax part of an amount summed over several periods with their levy (PAYE paid in the year,
// credits with their levy): amount x 100 / 103, kept to fractions of a cent.
long double taxbeforelevy(long double amountwithlevy);

} // namespace qv
