#pragma once
// The current NEC report (report 9, scope "C") and the current union report (report 14, any scope
// but "P") of the Common Reports. Both print, per pay point, each employee the run selected with
// his grade, NEC and ID numbers and the amounts the run worked out for him (his pay-master work
// row: salary p6btotal1, employee p6total1 and company p6total2, US$ employee p5amt1 and company
// p5amt2) beside his month-to-date US$ salary and second-union amounts. The layout is built from
// the columns its options leave, so a hidden column leaves no gap and the others move left.
//   Tqvqdnecstd "Current NEC Report" (one currency): NEC Emp, NEC Comp, Total, Salary.
//   Tqvqdcnstnec "Current NEC Report" (two currencies): Salary, NEC Emp, NEC Comp, Total for
//     each currency.
//   Tqvqdunion "Current Union Report": Salary, Union, US$ Salary, US$ Union, "ZIG 2nd Union",
//     "US$ 2nd Union".
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

#include <memory>
#include <vector>

namespace qv {

enum class Amt;   // a period amount of the Common Reports run (reports/common/commonrun.h)

// Report 9's two-currency layout: mode "C", or mode "E" with the NEC deduction's (92) US$ flag not
// "N" or the staff box "No" (printstaffnopaye "N").
bool necTakesTwoCurrencies(const QString& currencymode, const QString& usdflag, const QString& printstaffnopaye);

// The union report's options and the columns they leave (printed: without pay point and
// description).
struct UnionOptions {
    QString currencymode;       // p7flag122
    QString twounions;          // q1flag75
    QString choice;             // request().currencychoice: "1", "2", "B" with two unions
    QString printstaffnopaye;
    QString printsalary;
    QString usdflag;            // deduction 94's US$ flag
};
LayoutColumns unionColumns(const UnionOptions& o, bool sheet);
// The heading texts: the currency line of mode "A" ("" otherwise) and the specific-NEC line.
QString unionCurrencyCaption(const UnionOptions& o);
QString necOnlyCaption(bool specific, const QString& necname);

// The openers: printcurrnec (report 9, scope "C") and printunion (report 14, scope not "P").
bool printcurrnec();
bool printunion();

// The Common Reports run's period rules: report 9's NEC contributions and the salary they are
// worked on (converted at the cross rate for a US$ company with "all"), report 14's union
// subscriptions and the salary; the amounts the NEC rule reads.
void necrule();
void unionrule();
std::vector<Amt> necAmounts();

} // namespace qv
