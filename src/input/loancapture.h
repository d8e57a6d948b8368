#pragma once
// An employee's loans as the Loan Capture and Loan Journals screens keep them: reading a loan with
// its balance worked out again, saving a loan, deleting one loan or every loan of the company, and
// saving a journal or an extra loan against a loan.
//
// Every change is one qv::RunTransaction together with the period's pay-generated flag (QVPARAM
// P7FLAG87 "N": the pay must be generated again), refused with enquiry-only access and, in
// multi-user mode, while a major run holds the lock. Every statement names the current company
// (ctx().c2comp): another company's loans with the same employee and loan numbers are never read
// nor changed.
#include <QDate>
#include <QString>
#include <vector>

namespace qv {

inline const QString kEnquiryOnly = QStringLiteral("Password only allows Operator to Enquire");

// A loan number as it is kept: right-justified in 7 characters.
QString loanKey(const QString& typed);
// A key read from a CHAR column (employee or loan number) without the padding after it; the
// blanks before a right-justified number stay.
QString storedKey(const QString& value);

// The employee's fields the loan routines stamp on his loan rows (cost centre, pay point, status)
// read into the context for `number` of the current company: m1number, m1name, m1first, m1cost,
// m1ppt, m1current and the status letter. False when the employee is not on file.
bool loadLoanEmployee(const QString& number);

// One loan as the capture screen shows and saves it.
struct LoanDetails {
    QString loanno;        // right-justified in 7
    QDate date;            // loan date
    int code = 501;        // the loan's deduction code (500 to 550)
    QString type;          // interest type: the code's type letter; "M" when no code was picked
    double amt = 0;        // original amount
    double repay = 0;      // deduction every period
    double pcent = 0;      // own percentage (type "F")
    double bal = 0;        // balance as shown
    double interest = 0;   // L6INTEREST as stored
    QString refer, comment;
};

// The loans of employee `number` (current company), in loan-number order.
std::vector<LoanDetails> employeeLoans(const QString& number);
// The stored loan, or false.
bool readLoan(const QString& number, const QString& loanno, LoanDetails& out);

// Works out the balance of the loan (the balance routine, in the mode `loanproject`: "Y" after
// this period's repayment, "N" unchanged, "R" the repayment capped only) and commits the loan row
// it rewrites. The employee is loaded first (loadLoanEmployee). Returns the balance; false in `ok`
// when the loan is not on file or the write failed (then the failure has been shown).
double workLoanBalance(const QString& number, const QString& loanno, const QString& loanproject, bool* ok = nullptr);

// The deduction code's type letter and description (current company); empty when not on file.
struct LoanCode {
    int code = 0;
    QString type, desc;
};
LoanCode loanCodeOf(int code);
std::vector<LoanCode> loanCodes();   // codes 500 to 550, in order
// The loan's code from its stored text: the first three characters as a number, else 501.
int loanCodeFromText(const QString& acnt);

// One transaction as the screens list it.
struct LoanTransaction {
    QString date;       // key date, "yyyy/mm/dd"
    QString type;       // J, E, R, I, ...
    QString trandate;   // "dd/mm/yyyy"
    QString refer, comment, tdesc;
    double amt = 0;
    int taxyear = 0, period = 0;
};
std::vector<LoanTransaction> loanTransactions(const QString& number, const QString& loanno);

// Saves the loan `d` of employee `number`: a new loan is inserted with every field; an existing
// loan keeps its original amount (a change of it is made by a journal) and gets the rest. The loan
// date is written as L6DATE and L6START ("dd/mm/yyyy"), the period and tax year are the company's
// current ones, reference and comment are cut to 7 and 40 characters. True when committed; a
// refusal or failure has been shown and nothing is kept.
bool saveloan(const QString& number, const LoanDetails& d);

// Deletes the loan unless it has transactions ("Cannot Delete Loan No. ... as there are Loan
// Transactions for it"), after "Confirm you want to delete Loan Number ...". True when deleted.
bool deleteloan(const QString& number, const QString& loanno);

// Every loan and loan transaction of the current company, after the two questions, under the
// major-run lock. True when deleted.
bool deleteallloans();

// One journal ("J") or extra loan ("E") of an existing loan, keyed by its date and type: saving
// again on the same date and type replaces the amount, reference and comment.
struct LoanJournal {
    QString loanno;
    QDate date;
    QString type;        // "J" or "E"
    double amt = 0;
    QString refer, comment;
    int taxyear = 0;     // the tax year written into the transaction
    double interest = 0; // the loan's L6INTEREST as read when the loan was shown
};
// The type box's texts.
QString journalTypeText(const QString& type);   // "Journal" / "Extra Loan" / "Repayment" / "Interest"
// Saves the journal of employee `number`; the loan must exist. True when committed.
bool savejournal(const QString& number, const LoanJournal& j);

} // namespace qv
