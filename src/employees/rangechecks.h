#pragma once
// Small routines around the current employee: the pay-point and employee range check of the
// reports, the joint-account employee, the automatic allowance and deduction switches, the absent
// flags copied to the pay-master rows, and the general-purpose flag m1flag4.
#include <QString>

namespace qv {

// willprint: "Y" for 99999, "R" inside fromppt..toppt (and firstemp..lastemp for one pay point,
// an empty end not bounding its side), else "N".
void e100checkrange();
// The joint-account employee m1number: foundflag, the joint* fields, jointcell, fullnametext;
// msgtext "Invalid Employee Number ..." when missing.
void e140readjoints();
// The ten automatic switches of the row on which qvmastertbl stands, "N" unless "Y", written back;
// kindletter "N" only when the four allowances, housing and transport are all "Y". False when the
// row could not be written (shown).
bool e152moremaster();
// Absent flags of the company's employees into their pay-master rows, in one run; false when a
// statement failed (shown; nothing changed).
bool e160resetabsent();
// The statement that e160resetabsent runs for one absent letter ("Y" or "N").
QString resetAbsentStatement(const QString& letter, const QString& comp);
void e68masterflag4();     // QVMASTER filtered to the current employees marked in m1flag4
// m1flag4 := "N" on every QVMASTER row of the company under the table's filter, in one run.
bool e69clearflag4();
void d410picksortcode();   // has no effect
// The sort code of every pay point of the loaded pay-point table (entries 1..pptcount) from its
// paying bank and branch (f277sortcode); m1bank and m1branch are left with the last pay point's.
void d400pptsortcode();

} // namespace qv
