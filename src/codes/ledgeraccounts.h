#pragma once
// General-ledger accounts (QVACNO, key A4COMP;A4ACNT) with the seven standard accounts, the ledger
// account of a cost centre and code (QVACNT), and the shapes of an employee's bank account number
// for the account-number index, the employee record and the bank transfer files. An account
// number is never cut to fit: one longer than the layout is refused, naming the employee.
#include <QString>

namespace qv {

struct StdLedgerAccount {
    const char* acnt;   // ten characters, right-justified
    const char* desc;
};
const StdLedgerAccount* stdLedgerAccounts(int& count);

void c80stdacnos();     // the seven standard accounts, descriptions restored (c83writeacno each)
void c83writeacno();    // account acntno of the company with acntdesc (edited or inserted)
void c89acnt15();       // acnokey := acnotext cut or padded with blanks to 15 characters
// The account number m1acno without "-", with m1acnoxtra appended and without blanks, into m1acno,
// m1acnt and acncombined (zero-padded to 20 characters for layouts 1 and 4, else 16). A number
// longer than that width is refused: the employee is named in a message (and msgtext), nothing is
// changed, acncombined is emptied and false returned.
bool c93combineacnt();
// m1acnt without blanks, zero-padded to 15 characters for layout 3 (into m1acno) or 20 (into
// m1acnt); worktext the same. A number longer than the width is refused as above (worktext empty).
bool c94acnt15();
// Writes m1acno to M1ACNO (15 characters) of the current QVMASTER row. A number that does not fit
// is refused as above and nothing is written.
bool c95writeacno();
// The ledger account of cost centre m1cost (or "One Ac"), letter codekind ("A"/"D") and code
// allowcode: foundflag, a2desc, a2acnt, a2each.
void f179locateacnt();

// The message for an account number longer than `width` characters.
QString accountTooLongText(const QString& account, int width);

} // namespace qv
