#pragma once
// Built-in code numbers under which the year-to-date report screens total medical-aid dependants,
// medical expenses, net pay, WCIF, non-taxable pay, tax credits and gross pay, and the annual
// tax credit of the viewed tax year with the personal credits of the current employee.
#include "db/qvdtmscr.h"

#include <QString>

namespace qv {

// Writes deduction codes 418 and 420 to 425 (type "A", clear "Y") of the current company,
// editing the rows that exist and inserting the others.
void c17writemexp(Tqvdtm& d = dm());
// Writes allowance codes 419 to 422 (type "N", non-taxable) of the current company. A row that
// cannot be posted is reported ("Allow Table Posting error - Allowance " and the code) and skipped.
void c18taxcredit(Tqvdtm& d = dm());

// The pay run's period counts used by the credits of 2020 and 2021.
struct PeriodCounts {
    bool counting = false;            // the period-count switch
    QString countkind = QStringLiteral("N");
    int count1 = 0, count2 = 0;
};
// The annual tax credit of a tax year, semester and currency mode; `previous` stays before 2010.
long double annualTaxCredit(int viewyear, int semester, const QString& p7flag122, const QString& periodmode,
                            const PeriodCounts& counts, long double previous);
// Sets vars().annualcredit, ctx().workamt (the credit / 52), ctx().rowamount (that in cents) and
// the blind, disabled and elderly credits of the current employee (m1blind, m1disabled "Y"; the
// elderly credit from an age above 55 at 31 December of the viewed year, from ctx().d3birth).
void c19credits(const QString& m1blind, const QString& m1disabled, const PeriodCounts& counts = {});

inline const QString kAllowPostingError = QStringLiteral("Allow Table Posting error - Allowance ");

} // namespace qv
