#pragma once
// Smaller steps of the per-employee sequence of the pay run: the employee's dates record (age,
// service, starter and leaver letters and the pay point's starter, leaver and absentee counts),
// the long-service award, gratuity and service-allowance lines, the grade with the minimum wage,
// and the value of the leave taken.
//
// Parameterless, as the run is: the employee is the context's current one; the pay point's counts
// are payrun().pptstarters, pptleavers and pptabsentees at ctx().pptindex and in the company
// column; the letters and the leave value are in payemp().
#include <QString>

namespace qv {

// The dates record read and processed: the leaver code m1exemp starts "N"; datesok (paygen())
// "Y" when the record was read (then datesstep), else "N".
void employeedates();
// Age at the year end, starter and leaver letters and counts, the long-service award line, and the
// dates record written back ("Qvdates Posting Error Employee Number " when that fails).
void datesstep();
void startletter();
void leaverletter();
// The grade looked up and, for a minimum-wage employee or a mining company, the minimum applied.
void minimumwage();
// The gratuity (rounded to cents, quantity the completed years of service) into the earnings
// slots under ctx().allowcode.
void gratuityline();
// The service allowance: the company's own rule (p7flag85 "Y") or the farm rule.
void serviceallowance();
// Leave days taken x the leave rate, rounded to cents, added to payemp().lvetakenvalue.
void leavetakenvalue();

// The periods left in the year as the run screen shows them: the periods left (c2pdaysleft), the
// month periods left (months of the year - the pay date's month + 1) and, for a company that is
// not monthly with fewer periods left than the month's minimum, the warning kTooLow.
struct PayDaysLeft {
    int periodsleft = 0, monthsleft = 0;
    QString warning;
};
PayDaysLeft paydaysleft();

// The run's starter, leaver and absentee counts, its current-employee count and the list of lines
// left out of the control totals, to 0 (before the employee loop of a run).
void clearruncounts();

// The letter of a month 1..12 ("a".."l"); "" outside.
QString monthLetter(int month);

inline const QString kTooLow = QStringLiteral("This Looks Too Low");
inline const QString kPaysLeftHint = QStringLiteral("This number is used to forecast the Expected Income for each Employee");
inline const QString kDatesPostError = QStringLiteral("Qvdates Posting Error Employee Number ");

} // namespace qv
