#pragma once
// Pension contributions of the company's first and second fund, and the AIDS levy.
//
// d191pension works on the employee registers (payemp()): it reads the pensionable salary penbase
// (and usdpenbase), the employee's own percentage m2penpcent and fund choice penscheme, the
// company's fund percentages (c2pense, c2pensc; the second fund's pension2ratea / pension2rateb of
// a338pension2), the currency switches of the employee and the NSSA of the period (m2nssae,
// m2nssac), and writes m2pensione, m2pensionc, m2penue, m2penuc, pension2e, pension2c and pentotal.
// It runs after the NSSA of the employee.
namespace qv {

// The employee's and the employer's pension contributions of the period.
void d191pension();

// The AIDS levy on an amount: cents(amount x 3 / 100).
long double a339aidslevy(long double amount);
// The levy part of an amount that includes the 3 % levy: cents(amount - amount / 1.03).
long double a341aidspart(long double amount);

} // namespace qv
