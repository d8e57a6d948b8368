#pragma once
// Removal of an employee and the archiving of an employee's old transactions.
//
// An employee who was never paid is removed from the employee screens (m00removemaster); the
// archive run moves a former employee's old transaction and year-to-date rows into the archive
// tables (m60archivetran, m80archytdearn, m86archytdless) and then removes the employee
// (m03deleteall). Every routine that writes is one run (qv::RunTransaction): it keeps all of its
// work or, on a failure, none of it; inside a caller's run it joins that run. Every statement is
// narrowed to the current company (c2comp) and the current employee (m1number).
#include <QString>

namespace qv {

class Table;

// anytran := "Y" when QVTRAN holds a row of the current employee, else "N".
void m10anytrans();

// Removal from an employee screen: anystaff := "Y"; an employee with transactions is refused with
// "Cannot Delete Employee Number ..." (nothing changes); otherwise m01deletemaster. True when the
// employee was removed.
bool m00removemaster();
// Reads the current employee, asks "Deleting Employee <number>" (OK / Cancel) and removes the
// employee on OK. True when removed.
bool m01deletemaster();
// Reads the current employee and removes it without asking. True when removed.
bool m03deleteall();
// Removes the current employee's rows: monetary, dates, personal, current earnings and deductions,
// leave transactions, loans with their transactions, cost-centre split, ID-number index entry, the
// master row and the pay-master row; the PAYE working and normalisation rows only when anytran is
// "N". p7flag87 := "N" (kept in QVPARAM too). Afterwards the employee of the next pay-master row is
// the current one, or anystaff is "N" when none follows. A failure is reported and nothing is
// removed (false).
bool m05deleterecords();
// Deletes the employee's QVMCOST row of cost centre m1cost.
bool m20delmcost();

// Moves the employee's QVTRAN rows of tax years before viewyear (and of years above 2100) into
// QVXTRAN, replacing an archived row of the same year and period; every field of the archive row
// is carried over. One run: a row that cannot be archived is reported ("Xtran Posting Error for
// Employee ...") and nothing is moved (false).
bool m60archivetran();
// The same for QVYTDEARN into QVXYTDEARN ("xytdearn Posting error Employee Number ...").
bool m80archytdearn();
// The same for QVYTDLESS into QVXYTDLESS ("xytdless Posting error Employee Number ...").
bool m86archytdless();

// Renumbering: writes newempno into the field <prefix>number of the table's current row
// (n150chgman) or of every row of the table from the first to the last (n153chgyear). A refused
// write is reported and nothing is kept (false).
bool n150chgman(Table& sTable, const QString& sPrefix);
bool n153chgyear(Table& sTable, const QString& sPrefix);

// The message of m00removemaster for an employee with transactions.
QString cannotDeleteMessage(const QString& number, const QString& first, const QString& surname, const QString& sex);

} // namespace qv
