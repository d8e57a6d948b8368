#pragma once
// PAYE band arithmetic: the walk of a taxable amount through the band set in force (the band
// variables of the context, loaded by codes/taxyears.h), the band fields of the PAYE working
// record, and the adjustment of the period's PAYE by the employee's tax indicator.
//
// Band tax is rounded by the walk's own rule: Round(amount x rate - 0.49) / 100, the rate being a
// percentage, so a product with 0.99 or more of a cent goes up and anything less is dropped
// (1234.56 at 20 % is 246.91; x.995 of a cent goes up, x.98 does not).
//
// The registers are the employee's (payemp(): bandamt, bandtaxamt, bandtotal, bandremain,
// bandmarginal, payeworking, aidslevy).
#include <QString>

namespace qv {

class RowInsert;
class Table;

// The tax of one band: Round(amount x rate - 0.49) / 100.
long double bandtax(long double amount, long double rate);

// Walks `taxable` through the bands: band amounts and taxes (bandamt/bandtaxamt 1..8), the
// remainder, the marginal rate reached and the total, which is returned. Nothing is taxed when the
// amount is 0 or less. In the actual year 2006 only five bands are walked.
long double taxbands(long double taxable);

// The band results into the PAYE working record being written (a row of QVPAYE in edit mode, or
// a new row made with RowInsert):
// p2ramt1..11, p2tamt1..11, p2cumtax1..8.
void writebandfields(Table& payerow);
void writebandfields(RowInsert& payerow);

// The period's PAYE (payeworking) adjusted by the tax indicator m1taxind, rounded to cents; then,
// with q1flag94 "N", the AIDS levy contained in it is kept in aidslevy (3/103 of it, to the cent);
// with any other q1flag94 it stays as the PAYE step left it. Indicator "E" takes 20 % of
// grossbenefits (gross pay plus benefits of the period); "C" and "D" the override m2taxamt (the
// US$ part m2nsttaxamt goes to p2nstpaye for an employee paid in both currencies).
void applytaxindicator();

} // namespace qv
