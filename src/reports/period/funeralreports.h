#pragma once
// The funeral insurance report (report 25) for the current period or a range, and the year-to-date
// medical aid (report 93) and short time (report 96) reports of the same layout form.
//   Tqvqdfun "Current Funeral Insurance Report": each employee the run selected with grade, ID and
//     policy numbers, (salary,) employee and company funeral amounts of the month-to-date record
//     and their total.
//   Tqvqdyfuneral "YTD Funeral Insurance Report" (and "YTD Medical Aid Report", "YTD Short Time
//     Report"): the range's history summed per employee with one grouped statement; the employees
//     listed are those of the pay-point range whose sums are not all 0 (the run marks nobody for
//     these reports), for report 93 of the chosen medical aid when one was chosen.
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

namespace qv {

// The year-to-date title: "YTD " + "Funeral Insurance " / "Medical Aid " / "Short Time " + "Report".
QString ytdFuneralTitle(int reportno);
// The amount columns of the year-to-date layout by report, "Print Salary" and the range's currency
// state (`rangeusage` "Y": every period in US$ only).
LayoutColumns ytdFuneralColumns(int reportno, bool salary, const QString& rangeusage, bool sheet);
// Report 93's caption: "Code 93 " and " All Medical Aids", or "Only " with the chosen medical aid.
QString medAidCaption(bool specific, const QString& code, const QString& name);

// The year 2024's medical aid (the run's converted history t1amt1..3): its title by the period's
// mode and the caption's ending by the mode and the "Convert Amts to US$" box.
QString medAid2024Title(const QString& periodmode);
QString medAid2024Suffix(const QString& periodmode, const QString& convertBox);

bool printfuneral();

} // namespace qv
