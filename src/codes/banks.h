#pragma once
// Banks (QVBNK, key B3COMP;B3BANK) and branches (QVBRANCH, key B1COMP;B1BANK;B1BRANCH): reads into
// the bank variables of the context, the print marks of the bank listings, the first bank and
// branch of a new employee, the tables of the bank transfer, and the bank list rebuilt from the
// built-in list of Zimbabwean banks.
#include <QString>

namespace qv {

// One bank of the built-in list.
struct StdBank {
    int code;
    const char* name;
    const char* bic;
    bool notFarming;    // written only for a company that is not a farming operation
    bool beforeList;    // written by the reset itself, before the standard list
};
// The built-in list, in the order it is written.
const StdBank* stdBanks(int& count);

void f80readbank();       // bank m1bank: foundflag, bankname ... banksortcode, banksortlen
void f81bankfields();     // the current QVBNK row: bankname, m1bank, bankrecid, bankqacnt
void f82bankprint();      // bankprintflag "N" into B3PRINT of every bank of the company
void f83bankflag();       // bankprintflag "Y" into B3PRINT of bank m1bank when it exists
void f84writebank();      // B3PRINT := bankprintflag on the current QVBNK row
void f85firstbranch();    // firstbranch, branch fields from the first QVBRANCH row as filtered
void f98firstbank();      // firstbank, firstbranch, m1bank, m1branch from the first bank and branch
// Branch (m1bank, m1branch): foundflag and the branch variables. A branch that is not on file
// leaves every branch value empty (nothing of an earlier read is kept).
void f90readbranch();
void f91branchfields();   // the current QVBRANCH row: branchname, m1bank, m1branch, sort code, sender
void f92writebranch();    // inserts branch (m1bank, m1branch) named bankname when it is missing
void f88postbanks();      // inserts bank m1bank (bankname, bankbic) when missing; banks above 1 get "Head Office"
void f89postbranch();     // the seven built-in branches of bank 1
void f86stdbanks();       // the standard list (the banks for this kind of company) and bank 1's branches
// Deletes the company's banks and branches and writes the built-in list again (banks 1-3 first
// for a company that is not a farming operation, p7flag85 not "Y"). Other companies' rows stay.
void f87startbanks();
// Asks "Are you sure you want to Reset Banks to the Default?"; on Yes f87startbanks.
bool f172resetbanks();
// Fills banknumbers (by bank code) and branchsortcodes (by bank and branch code) for the bank
// transfer; bankcount, bankloadstate "Y". A bank or branch code outside 0..kMaxBankCode is
// refused with one message naming it and nothing is loaded (bankloadstate "N" for a bank, "B" for
// a branch; false).
bool f185storebanks();
bool f187storebranches();

} // namespace qv
