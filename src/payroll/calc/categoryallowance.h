#pragma once
// The grade-category allowance: for each grade and category the category table (QVCAT) holds a
// daily rate for each number of days the employee was absent in the period; the allowance is that
// rate less the grade's daily US$ portion, for each day worked, paid under the company's
// category-allowance code p7catallow.
//
// The employee is the current one (c2comp, m1number, m1grade, m1cat, m1days); the days absent
// are his QVMASTER row's m1daysoff. The result is payemp().catallow.
#include <QString>

namespace qv {

// catallow for the current employee, put into his earnings slots under p7catallow
// (f241newearn); outside the monetary details screen (payrun().onwagescreen "N") the stored line
// is rewritten too (f233catallow). The category rate by days absent: 0 -> c11day0,
// 1 -> c11day6, 2..6 -> c11day1..c11day5; no category, a rate of 0 or days absent outside 0-6
// give no allowance. Without normal days per period (c2normaltime not above 0) the grade's daily
// portion cannot be worked out: no allowance, and the operator is told once in the run.
// A company without a category-allowance code (p7catallow not above 0) stores nothing.
void f232catallow();
// Deletes the employee's QVEARN lines of p7catallow and, when catallow is above 0, writes one at
// the first free line number below 11, in one run; no free number is reported.
void f233catallow();

inline const QString kCategoryNoNormalDays =
    QStringLiteral("The normal days per period are not set for this company, so the category allowance cannot be "
                   "worked out. Please set the normal days first.");
QString categoryNoLineText(const QString& number);   // no free line number below 11 for the stored line

} // namespace qv
