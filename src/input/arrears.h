#pragma once
// The take-on of arrears owed to employees (QVMASTER M1ARREARS "Initial Arrears", M1PDNOW "Paid
// this Month"), with each change of the initial arrears added to the company's control totals of
// the current period (QVCOTOTS C7ARREARS of the employee's pay point and of pay point "999").
//
// A save is one qv::RunTransaction: the employee's row, both control-total rows and the
// pay-generated flag P7FLAG87 "N"; refused under enquiry access and while another station's major
// run holds the company (multi-user mode). The change is worked out from the initial arrears
// stored when the save runs, so two saves without moving on add only what each changed.
#include "periods/yearendguide.h"

#include <QString>

namespace qv {

struct ArrearsPosition {
    double initial = 0, paidnow = 0;
    double extranet = 0;      // net pay due since the arrears start
    double paidtodate = 0;    // paid back since the arrears start
    double currentnet = 0;    // shown only when showCurrent
    bool showCurrent = false; // a current employee, pay generated, exemption code "N" or "E"
    double outstanding = 0;
};

// The position of employee `number` with the given initial and paid-this-month amounts (the
// arrears start from P7STARTARR; history from QVTRAN; the current net pay M1NET).
ArrearsPosition arrearsPosition(const QString& number, double initial, double paidnow);
// Whether the company's history has rows from the arrears start on: the initial arrears can then
// no longer be taken on.
bool arrearsHistoryExists();
// The stored amounts of an employee (initial, paid this month).
std::pair<double, double> storedArrears(const QString& number);

// Stores the two amounts (initial rounded to cents; kept as stored once history exists) and adds
// the change of the initial arrears to the control totals. Returns "" when saved; "edtempno" for
// no employee ("Please enter an Employee Number") or enquiry access; "-" when refused by the lock
// or failed (told; nothing kept).
QString saveArrears(const QString& number, double initial, double paidnow);

// The help panel of the arrears take-on: "Arrears Owing to Staff from Past Pay Days".
HelpPanel j03arrears1();

inline const QString kArrearsEmployee = QStringLiteral("Please enter an Employee Number");
inline const QString kArrearsEnquiryOnly = QStringLiteral("Password only allows Operator to Enquire");

} // namespace qv
