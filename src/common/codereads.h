#pragma once
// Reads of the company's allowance and deduction codes and of the pay frequency that tax uses for
// an employee, as the company-context routines need them.
//
// e88readallow   one allowance code (allowcode) into the current-code values
// f62read1dedn   one deduction code (dedncode) into the current-code values
// f50readallow   every ordinary allowance code into the per-code tables
// e183whenpaid   taxpaid: the company's pay frequency, or the employee's pay point's own
#include <QString>

namespace qv {

// foundflag "N" and a1desc empty; locates (c2comp, allowcode) in qvallowtbl by "a1comp;a1allow"
// (whatever filter the caller set). Found: foundflag "Y" and the row copied by e89allowfields.
void e88readallow();
// What a QVALLOW row needs mended as it is read: code 12 becomes type "P" "Back Pay"; a rate on
// a type other than "D", "O", "T", "N" is cleared; A1RDESC follows A1REG ("Yes"/"No", rdesc the
// caption it must read, empty when it already does).
struct AllowRowMends {
    bool backPayType = false;
    bool rateCleared = false;
    QString rdesc;
    bool any() const { return backPayType || rateCleared || !rdesc.isEmpty(); }
};
AllowRowMends allowRowMends(int code, const QString& type, double rate, const QString& reg, const QString& rdesc);
// Copies the current qvallowtbl row into the current-allowance record: a1desc, allowcode, a1short,
// a1type (also in allowtype), xmasflag ("Y" when A1ALLXMAS is not "N" in tax years 2019 and 2020),
// useforrate and mayflag ("Y" or "N"), usdflag (also in codeflag: "Y" when the period and the
// company pay in US$ only, "N" when both pay in the local currency only or the stored flag is
// empty), usdpcent (100 when 0 or less), a1bigrate (also in a1rate), a1backpaycode, graderate ("F"),
// grossupflag ("N"), bentype ("S"), a1lvetype ("LE"), necflag ("N") and a1reg. The values are
// the mended ones; nothing is written: a screen that only shows the row reads it this way.
AllowRowMends e89allowvalues();
// Writes the mends into the current qvallowtbl row (nothing when there are none).
void writeAllowMends(const AllowRowMends& m);
// e89allowvalues, then its mends written into the row: the reads of the runs.
void e89allowfields();
// foundflag "N" and d1desc empty; locates (c2comp, dedncode) in qvdedntbl by "d1comp;d1dedn".
// Found: foundflag "Y" and the row copied by f63ldednfields.
void f62read1dedn();
// Copies the current qvdedntbl row: dedncode, d1desc, d1short, d1type, d1clear, usdflag (also in
// codeflag; the allowance rule; "R" reads as "N"), d1backdedn, d1usdbackdedn, d1percent; then
// f64loanchoice.
void f63ldednfields();
// The US$ flag of a code's stored flag as the current currency modes let it stand: "Y" for every
// code when the period and the company pay only in US$, "N" when both pay only in ZWG or the
// flag is empty.
QString usdFlagOf(const QString& stored);
// dednchoice := the code of the current deduction as text, padded with blanks to 10 characters.
void f64loanchoice();
// Loads the allowance codes 1-103, 121-180 and 221-421 of the company into allowdesc,
// allowshort, allowtypes, allowusd and allowrate (index = code). Codes without a row read as
// type "T", US$ flag "N", no rate. Sets the four total captions and allowtablescomp.
void f50readallow();
// The per-code tables, loaded first when they do not hold the current company's codes.
void ensureAllowTables();

// ownfreqfound := "N"; taxpaid := c2paid. When q1flag80 is "Y" and the employee's pay point m1ppt
// has a pay frequency of its own, taxpaid := that frequency and ownfreqfound := "Y". The list of
// such pay points is read first when it does not hold the current company's.
void e183whenpaid();
// Fills ownfreqcount, ownfreqppt and ownfreq from the company's pay points (other than "999",
// in key order, at most 100): those whose frequency P1PAIDHERE is set and differs from c2paid.
// Empty when q1flag80 is not "Y". Nothing is written.
void readOwnFrequencies();

} // namespace qv
