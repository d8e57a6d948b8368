#pragma once
#include <QString>
#include <functional>
// The employee's US$ account and the year-level currency switches. The employee's currency
// switches themselves (e162anynostra, e167usdinppt) are in payrules_basic.h.
namespace qv {

// The US$ account of the current QVMASTER row (m1nstacnt, m1nstbank, m1nstbranch, m1nstpmethod,
// "C" when empty) and, in the modes that derive it, the US$ salary: mode "I" by p7flag123 ("M" the
// row's, "P" the row's percentage, "B" the company's percentage p7nstamt of netsal) and the
// percentage mode "C" (p7nstamt of netsal).
void e164nostroamts();
// The rules of e164nostroamts applied to an employee's US$ account fields already read (the
// percentage and salary asked for only when the company's switches use them).
void e164nostrofrom(const QString& acnt, int bank, int branch, const QString& pmethod, const std::function<double()>& pcent,
                    const std::function<double()>& sal);
// twosem := the viewed tax year is one of the two-semester years 2019, 2020, 2022, 2023, 2024.
void e163twosem();
// zigflag := "Y" when the old local currency is in use in tax year 2024 (the year's ZiG-used
// switch set, and local amounts found, or no company totals at all outside mode "A").
void e166zigflag();

} // namespace qv
