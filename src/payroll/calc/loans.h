#pragma once
// Loans of the current employee: the balance of a loan from its transactions, the period's
// repayment capped at the balance and put into the deduction slots, the interest of the period
// with its transactions, and the loan row's balance, repayment, paid-so-far and paid-up fields.
//
// Parameterless, as the run has always been: the employee is ctx().m1number of company c2comp
// (m1cost, m1ppt, m1current, the status letter payrun().empstatus); the loan in hand and the
// employee's loan totals are payemp()'s loan registers, the caller's modes payrun()'s
// (loanproject, loannetneg, oneloancode, chosenloancode, lveinclude).
//
// Transaction types: "R" repayment, "E" extra loan, "J" journal, "I" interest, "T" repayment of
// interest (written as a negative amount), "M", "L", "F". The walks add or subtract by type:
//   history walk (b212addlntran)       adds M, I, L, J, E, T; subtracts every other type
//   interest-run walk (b213accloan)    adds M, I, J, E, T;    subtracts every other type, L included
// The loan's deduction code is kept as text in l6acnt; its interest type is the code's type letter:
// "N" no interest, "F" the loan's own rate l6pcent, any other letter the company rate p7loanint.
#include "db/keyedread.h"

#include <QString>
#include <vector>

namespace qv {

class Database;

// A run that works out the loans of the company's employees one after another (the balances after
// an import, the interest run, the cost-centre report): while one lives the connection reads ahead
// (Database::setReadAhead), so that each employee's master row, loans and transactions come from one
// read of the company's rows instead of statements of his own; the setting is put back after.
class LoanWalkReads {
public:
    explicit LoanWalkReads(Database& db);
    ~LoanWalkReads();
    LoanWalkReads(const LoanWalkReads&) = delete;
    LoanWalkReads& operator=(const LoanWalkReads&) = delete;

private:
    Database& db_;
    bool was_;
};

// While one lives, the writes of the loan tables (QVLOAN, QVLNTRAN) are the writes of employee
// `number`'s own loans alone: the company's reads of them keep the other employees' rows.
class LoanWritesOf {
public:
    explicit LoanWritesOf(const QString& number) : loans_(QStringLiteral("QVLOAN"), number), trans_(QStringLiteral("QVLNTRAN"), number) {}

private:
    KeyedWritesOf loans_, trans_;
};

// ---- a loan's figures worked out in memory (reports and enquiries: nothing is written) ----------

// A loan row as the walks read it.
struct LoanRecord {
    QString loanno, acnt;
    double amt = 0, repay = 0, pcent = 0;
    int taxyear = 0, period = 0;
};
// The loan row of a read whose first columns are l6loanno, l6amt, l6acnt, l6repay, l6pcent,
// l6taxyear, l6period, in that order (the loan number without the padding after it).
LoanRecord readLoanRecord(KeyRows& q);
// A transaction of a loan; `date` is the key date "yyyy/mm/dd".
struct LoanTranRecord {
    QString date, type;
    int taxyear = 0, period = 0;
    double amt = 0;
};
// How the balance is worked out: `project` "Y" the balance after the standing repayment (as the pay
// run stores it), "R" the repayment capped at the balance only, anything else neither; `asAt` the
// balance as at period `fromperiod` of `viewyear` (a loan started later is not worked out).
struct LoanBalanceMode {
    QString project = QStringLiteral("Y");
    bool asAt = false;
    int viewyear = 0, fromperiod = 0;
};
// What b200loanbal works out for a loan, without writing it.
struct LoanFigures {
    bool workedOut = false;      // false: the loan starts after the as-at period (figures empty)
    int code = 501;              // the loan code (b220loancode)
    long double bal = 0, repay = 0, paid = 0, movement = 0;
    bool hasTrans = false;       // the loan has at least one transaction (of any period)
    bool hadBalance = false;     // a balance or a repayment above 0 before the projection
    QString lastdate;            // the last counted key date
    QString pdup = QStringLiteral("N"), pdupdate;   // paid up "Y"/"N"; the date "dd/mm/yyyy"
    int endyear = 0;             // the year it was paid up in, 0 while outstanding
};
// The loan code of an L6ACNT: its first three characters as a number, 501 when shorter or not a number.
int loanCodeOf(const QString& acnt);
// The figures of a loan from its row and its transactions (in key order).
LoanFigures loanFigures(const LoanRecord& loan, const std::vector<LoanTranRecord>& trans, const LoanBalanceMode& mode);
// Every transaction of the employee's (ctx().m1number of c2comp) loans, each loan's in key order
// (date, type): one read for all his loans instead of one a loan (while a run reads ahead, see
// LoanWalkReads, taken from one read of the company's).
struct EmployeeLoanTransactions {
    bool read = false;   // false: the key columns do not compare exactly here, `of` reads each loan by itself
    std::vector<std::pair<QString, std::vector<LoanTranRecord>>> loans;   // loan number without its trailing blanks
    std::vector<LoanTranRecord> of(const QString& loanno) const;
};
EmployeeLoanTransactions employeeLoanTransactions();
// b200loanbal without writing: the figures of the employee's (ctx().m1number of c2comp) loan
// `loanno` in `mode`; a loan that does not exist gives figures not worked out.
LoanFigures b200loanbalfigures(const QString& loanno, const LoanBalanceMode& mode = {});

// loancode := the first three characters of loanacnt as a number; 501 when loanacnt is shorter or
// they are not a number. dedncode := loancode.
void b220loancode();

// For every loan of the employee: balance, repayment cap, repayment line, interest and its
// transactions, loan row, totals. A run of the same period again removes the period's generated
// transactions first (p7flag106 "Y") and so gives the same balances, repayments and interest.
void b215calculateinterest();
// Removes the employee's deduction rows of the interest code (p7intdedncode): the rows an earlier
// run of the period left, so that a run that finds no interest leaves none for the pay update to
// file as a deduction.
void dropinterestrows();
// The interest-run walk of the loan in hand (loanno): loanbal := l6amt (loanamt) with every
// transaction added or subtracted, rounded to cents, never below 0.
void b213accloan();
// Removes the loan's transactions of types I, M, F and T of this period (tax year c2taxyear and
// period c2period, or dated on the pay date).
void b214dellntran();
// Interest of the loan in hand at loanpcent: cents(cents(loanbal x rate) / n / 100), n = 12, 52 or
// 26 by the pay frequency; adds to loaninttotal and pendingdednamt; with interest above 0 writes
// the "I" transaction (and an equal negative "T" one when there is an interest deduction code).
void b217loanint();
// Writes one transaction of the loan in hand: type loantrantype, description loantrandesc, amount
// loaninterest, on the pay date of the period.
void b218writeloantran();
// The repayment as a deduction line (code loancode, amount loanrowamount) when q1flag46 is "Y",
// with a payslip loan line. The eleventh and later repayments of an employee are still deducted
// (the loan's balance counts them) but have no payslip loan line: they are reported.
void b219postlndedn();

// Balance of the loan loanno as the history walk gives it, capped repayment, paid-up state; the
// loan row is written and the employee's totals raised. With lveinclude "Y" the balance as at
// period fromperiod of viewyear.
void b200loanbal();
void b230pduploans();   // the same as b200loanbal
void b205histloan();
void b210loantrans();   // the history walk (b212addlntran for each transaction)
// b200loanbal over every loan of the employee with the totals reset first.
void b202allloans();

// While loanbal is negative, the loan's last transactions that are repayments are removed.
void b221chkloanexcess();
void b222removelntran();

// foundflag "Y" when the transaction (loanno, date loantrandate year first, type loantrantype)
// of the employee exists.
void b225locatelntran();
// foundflag "Y" when the employee has the loan loanno; its fields read into the loan registers.
void f146rdloan();
// qvloantbl filtered to loans with a balance and a repayment above 0.
void e130filterloans();
// qvloantbl unfiltered, or (oneloancode "Y") filtered to the loans of dedncode.
void e133loanfilter();
void b216filterlntran();   // does nothing

// The pay date of the period written year first ("yyyy/mm/dd").
QString loanPayDateKey();

// The report of a repayment that has no payslip loan line.
QString tooManyLoanLinesText(const QString& number, const QString& loanno, int code, double amount);

} // namespace qv
