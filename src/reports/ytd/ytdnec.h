#pragma once
// The year's NEC reports of the Common Reports over a range of periods, the history summed per
// employee with one grouped statement for the company:
//   report 9, `Tqvqdynecastd` "YTD NEC Report": the employee and company NEC and their total in
//     ZWG and (unless the period or the company pays in one currency only) in US$, and the
//     salaries with "Print Salary";
//   report 13, `Tqvqdyneccon` "YTD NEC Construction Report": NEC number, ID number, birth date,
//     the employee and company NEC and their total, headed by the chosen council or "All NECs",
//     with the approval block by the print-signature setting.
// The employees are those the run marked; where the run marks nobody (report 9 in a range paid in
// one currency) the NEC members of the ranges (of the chosen council) with NEC in the range.
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

namespace qv {

// Report 9's title by the period's mode and the currency choice.
QString ytdNecTitle(const QString& periodmode, const QString& currencychoice);
// Whether report 9 shows its US$ NEC columns.
bool ytdNecShowsUsd(const QString& periodmode, const QString& companymode);
LayoutColumns ytdNecColumns(bool usd, bool salary, bool usdSalary);

// The NEC heading of the council reports: "All NECs", or with "Specific NEC" the council caption
// and the chosen council's name.
QString necHeading();

bool printytdnecstd();
bool printytdneccon();

} // namespace qv
