#pragma once
// PAYE band arithmetic: the walk of a taxable amount through the band set in force (the band
// variables of the context, loaded by codes/taxyears.h), the band fields of the PAYE working
// record, and the adjustment of the period's PAYE by the employee's tax indicator.
//
// Each band's tax keeps its fractions of a cent (1234.56 at 20 % is 246.912): the walk's total is
// rounded only when it has become the period's tax, with the AIDS levy worked on that rounded tax
// (payewithlevy, pensionlevy.h). Rounding band by band would drop up to a cent in every band that
// a pay reaches.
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
// remainder, the marginal rate reached and the total, which is returned. Nothing is taxed when the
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
