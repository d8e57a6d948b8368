#pragma once
// Subscriptions that employees pay through the payroll (QVSUBS): one amount per employee and pay
// period of the current calendar year, with a reference, a date and a US$ mark. The pay run totals
// the rows, so a save and a delete are each one qv::RunTransaction with the pay-generated flag
// P7FLAG87 "N", refused under enquiry access and while another station's major run holds the
// company (multi-user mode).
#include <QString>

#include <optional>

namespace qv {

struct Subscription {
    QString number;
    int period = 0;
    QString amountText;   // as typed
    QString refer;
    QString date;         // "dd/mm/yyyy"
    bool usd = false;
};

// The calendar year of the current pay date (the rows' S1YEAR and S1ACTYEAR).
int subsYear();
// An amount typed: commas dropped, empty is 0; the value rounded to cents (half a cent goes
// down). None when it is no number: the operator is shown the text followed by "is an invalid
// amount ".
std::optional<double> subsAmount(const QString& typed);
// Its display: "##,###,###,##0.##" ("" for an empty text).
QString subsAmountText(double value);

// Checks ("Please Enter an Employee Number", "Please Enter Amount", an invalid amount, enquiry
// access, the lock) and writes the row of (company, employee, calendar year, period): edited when
// found, else inserted. Returns "" when saved; else the box a refusal sends the operator to
// ("edtempno", "edtamt") or "-" (told already).
QString saveSubscription(const Subscription& s);
// Deletes the employee's row of the period; false when there is none, or refused or failed.
bool deleteSubscription(const QString& number, int period);

inline const QString kSubsEnquiryOnly = QStringLiteral("Password only allows Operator to Enquire");

} // namespace qv
