#pragma once
// PAYE band arithmetic: the walk of a taxable amount through the band set in force (the band
// variables of the context, loaded by codes/taxyears.h), the band fields of the PAYE working
// record, and the adjustment of the period's PAYE by the employee's tax indicator.
//
// The tax of a pay is worked as the published tables work it: the pay at the rate of the band it
// reaches less that band's deduct, the deduct (the sum over the lower limits of limit x the step
// of the rate above it) rounded to the cent for a pay period (US$ weekly 230.78: 30 % is 69.234,
// deduct 19.616 printed 19.62, tax 49.614). The bands' own taxes keep their fractions of a cent
// (1234.56 at 20 % is 246.912), the band reached taking the deduct's rounding. The total is
// rounded only when it has become the period's tax, with the AIDS levy worked on that rounded tax
// (payewithlevy, pensionlevy.h).
//
// The registers are the employee's (payemp(): bandamt, bandtaxamt, bandtotal, bandremain,
// bandmarginal, payeworking, aidslevy).
#include <QString>

namespace qv {

class RowInsert;
class Table;

// The tax of one band: amount x rate / 100, fractions of a cent kept.
long double bandtax(long double amount, long double rate);

// Walks `taxable` through the bands: band amounts and taxes (bandamt/bandtaxamt 1..8), the
// remainder, the marginal rate reached and the total by the tables' rule, which is returned. The
// set in force is taken as the period's set made annual by the employee's yfactor, as
// b51annualamts makes it (a yfactor of 0 or less: the period's set itself). Nothing is taxed when the
// amount is 0 or less. In the actual year 2006 only five bands are walked.
long double taxbands(long double taxable);

// The band results into the PAYE working record being written (a row of QVPAYE in edit mode, or
// a new row made with RowInsert):
// p2ramt1..11, p2tamt1..11, p2cumtax1..8.
void writebandfields(Table& payerow);
void writebandfields(RowInsert& payerow);

// The period's PAYE (payeworking) adjusted by the tax indicator m1taxind, rounded to cents; then,
// with q1flag94 "N", the AIDS levy contained in it is kept in aidslevy (a341aidspart: the levy of
// the rounded tax the PAYE holds);
// with any other q1flag94 it stays as the PAYE step left it. Indicator "E" takes 20 % of
// grossbenefits (gross pay plus benefits of the period); "C" and "D" the override m2taxamt (the
// US$ part m2nsttaxamt goes to p2nstpaye for an employee paid in both currencies).
void applytaxindicator();

} // namespace qv
