#pragma once
// Posting one payment of the pay run into the bank-transfer table QVBTRANSFER, from which every
// transfer file, listing and bank letter of the period is written.
//
// The run fills transferpost() and calls f275posttrfr once per payment: the local-currency payment
// (nstflag "N") and, for an employee paid partly in US$, the US$ payment (nstflag "Y"). A row is
// one payee, bank, branch, account and currency: a US$ payment never lands in, replaces or adds to
// the local-currency row of the same account, so both amounts reach the bank files, which choose
// rows by B7NST.
#include <QString>

namespace qv {

struct TransferPost {
    QString m1number;           // the employee
    QString m1masterman;        // linked employee (the account holder of a payee posting), "" none
    int bank = 0, branch = 0;
    QString acnt;               // account number or mobile-money account
    QString field1, field2, field3, fullname;   // ID number, first name, surname, full name
    QString ppt, cost;
    QString cell, sex, status;  // B7CELL, B7SEX, B7EARLY
    QString pmethod;
    QString nstflag = QStringLiteral("N");      // "Y" the US$ payment, "N" the local one
    double localnet = 0, usdnet = 0, cashpaid = 0;
};

TransferPost& transferpost();

// Inserts the payment's row, or updates an existing row of the same payee, bank, branch, account
// and currency (foundflag "Y"). Its amount starts from 0 unless payee postings are on (p7flag99
// "Y"), when the pay of several employees paid into one account adds up. Bank and branch come
// from the linked employee for a payee posting to a real employee (his QVMASTER m1bank, m1branch).
// A row of the other currency that holds the same table key is left alone: the posting then fails
// with a DbError naming the employee instead of writing over it. Errors reach the caller.
void f275posttrfr();

// The account prefix of the company bank context put in front of an account: the non-blank
// characters among the first 8 of the prefix, then the non-blank ones among the first 16 of the
// account, padded with blanks to 16 when shorter.
QString f283preacnt(const QString& account);

// The long and five-digit sort codes of a branch code for a bank whose sort-code length is
// `length` (blanks removed; the long one left-padded with "0"; the short one the last five of a
// six- or seven-character code).
void transferSortCodes(const QString& branchcode, int length, QString& longcode, QString& shortcode);

} // namespace qv
