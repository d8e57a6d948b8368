#pragma once
// An employee's medical expenses of a tax year (QVMEDEXP), kept by the Medical Expenses screen.
// A save or a delete is one qv::RunTransaction with the pay-generated flag; both are refused
// under enquiry access and while a major run holds the lock.
#include <QString>
#include <QStringList>

namespace qv {

struct MedExpense {
    QString number;
    int year = 0;          // the viewed tax year
    int period = 0;
    QString date;          // "dd/mm/yyyy"
    QString refer;         // as typed
    double amount = 0;
    QString medaid;
    QString currency;      // the box's text: "ZWG" or "US$"
};

// The stored reference: its first 12 characters right-justified with blanks to 12.
QString mexpRefer(const QString& typed);
// The semester of an expense: 2 when the viewed year is 2024 and the pay date's month is after 3,
// or the year is 2022 or 2023 and the month is after 7; else 1.
int mexpSemester(int viewyear, int paymonth);
// The period list of a year with `updates` pay updates: "1" to updates + 1.
QStringList mexpPeriods(int updates);
// The currency box's text of a stored letter: "ZWG" for "R", "US$" for "N"; an empty letter is
// "US$" when the company pays in US$ only (`p7flag122` "A"), else "ZWG".
QString mexpCurrencyText(const QString& letter, const QString& p7flag122);
// The stored letter of the box's text: "N" for "US$", else "R".
QString mexpCurrencyLetter(const QString& text);

// Checks (enquiry access "Password only allows Operator to Enquire", "Please Enter an Employee
// Number", "Please Enter Reference Number", "Please Enter Amount", the major-run lock) and writes
// the expense of its key (company, employee, year, period, date, reference): edited when found,
// else inserted, with p7flag87 "N", in one run. Returns "" when saved; else the name of the box
// a refusal sends the operator to ("edtempno", "edtrefer", "edtamt") or "-" (already told).
QString saveMedicalExpense(const MedExpense& e);
// Deletes the expense of the key, with p7flag87 "N", in one run. False when refused (enquiry
// access, the major-run lock) or failed (reported).
bool deleteMedicalExpense(const QString& number, int year, int period, const QString& date, const QString& refer);

inline const QString kMexpEnquiryOnly = QStringLiteral("Password only allows Operator to Enquire");

} // namespace qv
