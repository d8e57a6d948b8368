#pragma once
// How the employee's net pay is paid, counted and broken into notes, after the calculation.
//
// The analysis counts the employee and adds the net pay into the pay point's totals per payment
// method (payrun().pptpaycount / pptpaytotal by PayRun::PayGroup for the local net by m1pmethod,
// pptusdpaycount / pptusdpaytotal for the US$ net by m1nstpmethod), at pptindex and in the company
// column, for employees whose status is "N". The coinage breaks a cash amount into the notes and
// coins 100, 50, 20, 10, 5, 2, 1 (from 100 when p7flag69 is "A", 50 when "B", else 20) and writes
// the employee's QVCOIN row, inserting it when the employee has none.
#include <QString>

namespace qv {

struct TransferPost;

// The local-currency side of the analysis (the first matching group wins).
void zwganalysis();
// The US$ side of the analysis.
void usdanalysis();
// Breaks `amount` into payemp().coincount / coinamt / coinrem and adds it into the pay point's,
// the company's and (status "N") the status-N coinage totals; then writecoin().
void coinage(double amount);
// Writes the employee's coinage into QVCOIN (update, or insert when the row is missing). A failure
// is noted for the run: "Qvcoin Posting Error Employee Number " with the number and the error.
void writecoin();
// The account of a posting (transferpost().acnt): the employee's cell number (or his bank account
// normalised as one) when the company pays mobile money to farm staff (p7flag100 "Y" on an
// agricultural or horticultural company, no payee) or writes the EcoCash file of split payments;
// blanks removed and the account prefix put in front. True when an account is left.
bool f280cellacnt();
// Settles how the net pay is paid and posts the bank or mobile-money transfers of the employee
// (when either payment method is neither cash nor cheque). An employee with no account
// is paid in cash; pay to a receiving employee is added to the receiver's M1BANKAMT, which is
// written afresh from the run's sum for that receiver, so a rerun never counts it twice.
void settlepayment();
// The local payment method the settlement pays the employee by: his own m1pmethod, or cash when he
// has no account (or no cell number for a mobile-money payment to a payee) and is not paid through
// a receiving employee. The payslip's "Paid By" is made from it, so it says what is paid.
QString settledpmethod();
// The receiving employee (m1masterman) of the employee's net pay, read into the joint fields without
// moving the employee walk; a receiver who himself pays to someone else stops the run.
void paytomaster();
// Whether the net of a payer paid by `pmethod` (as settled) goes into his receiver's account: not
// when he is paid in cash or by cheque. The one rule of the receiver's bank amount, in a full run
// and in a one-employee run, of pay generation and of the old pay run.
bool paysintoreceiver(const QString& pmethod);
// What the stored nets owe the receiver `master`, employee `without` left out: his own net when he
// is paid by transfer, and the nets of the others paid into him by the rule of paysintoreceiver.
long double receiverheld(const QString& master, const QString& without);
// The bank amount the receiver's own write stores: a full run (every receiver started at 0, each
// payer adding his net when he is paid) adds his net `net` to what is `stored`; a one-employee run
// works it out afresh, his net and receiverheld, so that working him again adds nothing twice.
long double receiverbankamount(const QString& receiver, long double stored, long double net, bool fullrun);
// Pays the net `net` of employee `payer` into his receiver `master`'s bank amount: a full run adds it,
// a one-employee run works the amount out afresh (receiverheld without him, and his net).
void creditreceiver(const QString& master, const QString& payer, long double net, bool fullrun);
// Posts the employee's transfers: the local one when `local`, and the US$ one of an employee paid
// partly in US$ (each currency in a row of its own).
void posttransfer(bool local);
// The US$ row of an employee paid partly in US$, as both pay runs post it from `base` (the row of
// his local transfer) once his accounts passed the duplicate check: an employee with a US$ account
// of his own (account, bank and branch set) is paid his US$ net into it by his US$ method, in a row
// of his own even when his local pay goes to a receiving employee; one without it has it go through
// the account of his local transfer when there is one (`localTransfer`), else his US$ method becomes
// cash and nothing is posted.
void postusdtransfer(const TransferPost& base, bool localTransfer);
// What the employee's last run put into the transfer table taken out again, before a one-employee
// run pays him afresh: his own rows and, with net pay paid to employees (p7flag99 "Y"), his share
// of each shared row in each currency (the receiver's rows, or the "99999" row of an account he
// shares with another employee), which keeps the pay of the others paid into it; the receiver's
// bank amount is what the others pay into him until he is paid again. Reads his stored master
// record and the pay-master and month-to-date rows of the last run, so it runs before the run
// writes them.
void withdrawtransfers();
// The payment analysis called by the master write: the settlement (in a full run and a run of one
// employee, not in the search for a basic pay), then analysepayment().
void paymentanalysis();
// Steps 2 to 7 of the payment analysis: net to cents, the pay point's gross and net, the two sides
// of the analysis, the coinage case and the company's net total.
void analysepayment();

} // namespace qv
