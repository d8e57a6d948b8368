#pragma once
// Upkeep of the leave transactions (QVLTRAN): gathering the normal leave up to 2008 into one
// brought-forward row, clearing the generated cash-in-lieu and leave-pay rows, sums and removals by
// SQL, the leave due of every employee, writing the period's cash in lieu of leave, and reading the
// current row of the leave transaction table into the leave registers.
//
// Parameterless where the leave routines are (leavedue.h): the employee is ctx().m1number of
// c2comp, the leave type ctx().lvetype, the viewed year ctx().viewyear; registers and results are
// the leave block of payrun(). Every statement is limited to the current company (c2comp). The
// routines that rewrite stored rows do it in one run transaction: all of it or nothing, and a
// failed write is reported by one message (kLeavePostError ...) with nothing kept.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// The employee's normal leave ("LE") of actual years up to 2008 of types "J", "B" and "T" is added
// up and deleted, and one brought-forward row is written: tax and actual year 2009, period 1, type
// "B", dated "01/01/2009", "Journal", comment "Leave Bfwd from 2008", reference "Bfwd", days the
// total. Without such rows nothing changes; when the 2009 brought-forward row is already there the
// total is added to it, so nothing it held is lost. False when the write failed (reported).
bool b1492008lvebf();

// Deletes the employee's cash-in-lieu and leave-pay rows ("C", "L") of normal leave; before the
// pay update (p7flag88 not "Y") those of the current period (c2period) of the viewed year stay.
// False when the delete failed (reported).
bool b97cleardebris();

// The employee's days of leave type lvetype by SQL: type "L" into payrun().lvepaydays, types "L"
// and "T" into payrun().lvetaken (three decimals); the viewed year only unless lvemode is "A".
void b108leavepayortaken();

// The conditions of a removal by b110removeltran, all of which a row must meet. Empty texts, an
// empty list and 0 leave that condition out. The company (c2comp) always applies; an empty number
// means the current employee (ctx().m1number).
struct LeaveRowConditions {
    QString number;
    QString lvetype;
    QStringList ttypes;
    int taxyear = 0, actyear = 0, period = 0;
    QString refer;
};
// Deletes by SQL the rows meeting the conditions; the number of rows deleted, or -1 when the
// delete failed (reported, nothing deleted).
int b110removeltran(const LeaveRowConditions& where);

// The leave due of one employee as b141sqlleave found it.
struct EmployeeLeaveDue {
    QString number;
    double lvedue = 0, lvebf = 0, lvetaken = 0, lvejournals = 0, lveallowed = 0;
};
// The leave due (b100lvedue, with the caller's mode registers) of every employee of the company
// but 99999, in number order, with the progress gauge, the current time and the employee shown
// and a pause of 100 ms per employee. The earnings lines are read from QVEARN (slotsactive "N"
// for the walk). The transactions that b100lvedue makes again are written in one run
// transaction; when a write fails the failure is reported, nothing is kept and the list is empty.
// The current employee and slotsactive are as before the call afterwards.
QList<EmployeeLeaveDue> b141sqlleave();

// The current period's cash in lieu of leave as a "C" transaction of normal leave ("CILL", days
// the negative of payrun().lvecurrcill, valued at the ZWG leave-day value m1lrate), period c2period
// of tax year c2taxyear, through b116postltran. With no CILL days a stale row of that key is
// removed instead. False when the write failed (reported).
bool b115writecill();
// Writes the QVLTRAN row of the registers as b112writeltran does (edited when its key exists,
// else inserted), in one run transaction; a failure shows kLeavePostError + employee +
// " leave type " + leave type + " thistype " + type, and nothing is kept. False on failure.
bool b116postltran();

// Reads the current row of dm().qvltrantbl into the registers: lvefrom, rowlvetype, rowperiod,
// lvedatefrom, lveto, lvettype, lveqty, lvecomment, lverefer.
void b94ltranfields();

inline const QString kLeavePostError = QStringLiteral("Leave Transaction Posting Error ");
inline const QString kLeaveBfwd2008 = QStringLiteral("Leave Bfwd from 2008");

} // namespace qv
