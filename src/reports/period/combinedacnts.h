#pragma once
// Report 47 of the Common Reports: the transfers of one bank or mobile-money service ("Stanbic"
// and its kin) walked through the report run. For each employee the record routine decides whether
// he is paid through the service, with which account, identity number and amount, splits his payee
// name (kept in his master row and in his pay-master row), and the combined accounts spreadsheet
// prints the chosen employees in the service's columns.
//
// One run pays one currency: the run's currency mark (the request's currency choice, "Y" US$)
// decides the amount, the US$ net in a company paying both currencies; the payee bank amounts are
// local only, so a US$ run of a company with payee postings is refused.
#include <QString>

namespace qv {

// The record of the current employee (context fields of the walk): ctx().willprint "Y" when he is
// paid, "N" otherwise; the amount in commonrun().rowamt[3] (the row writer's repamt1), the identity
// number in ctx().reptext1, the account in ctx().reptext2, the payee's first name and surname in
// ctx().reptext3 and reptext4. ctx().payfilekind := the service letter, so that the row writer
// adds the service's own field: "S" the branch sort code (readempbank), "Z" the identity number
// in its long printed form (ctx().idkey), "T" the amount in cents.
void transferrecord();
// The bank and branch of the current employee (m1bank, m1branch) read for a Stanbic line:
// branchsortcode and the other bank and branch values (empty when the branch is not on file), the
// line's amount kept as its second pay amount (rowamt[4], the listing's amount) and branchno as a
// number in transferline().branchnumber (0 when it is not a number).
void readempbank();

// The values of the current transfer line that have no work value of their own.
struct TransferLine {
    int branchnumber = 0;   // the branch number of the employee's branch (b1branchno) as a number
};
TransferLine& transferline();

// The payee name of an employee as the file carries it: letters, digits, blank, apostrophe, comma,
// hyphen, full stop kept, every other character dropped, cut to 30 characters.
QString cleanPayeeName(const QString& first, const QString& surname);
// The split of a payee name at its first blank: the part up to and including the blank, and the
// rest (a name without a blank is both); each cut to 20 characters.
void splitPayeeName(const QString& name, QString& first, QString& surname);

// The refusal of a run that cannot be paid in its currency, or "" when it can.
QString transferRecordRefusal();

// The spreadsheet of report 47 (scope "C") over the pay-master rows the walk marked, to
// vars().outfilepath. True when the file was written.
bool excelcombinedacnts();

// The spreadsheet button's refusal of the transfer with the dual payment and no cash advances in
// the period; "" to go on.
QString cashAdvancesRefusal();

} // namespace qv
