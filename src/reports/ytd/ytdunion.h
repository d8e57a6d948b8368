#pragma once
// Report 14 over a range of periods, `Tqvqdynewunion` "YTD Union Report": each employee the run
// selected with the periods in which he paid union dues, his ID and staff numbers, names, grade
// and his local and US$ union dues summed over the range (both unions; one grouped statement for
// the company). The spreadsheet is the plain list; printed, it is the letter to the union's
// general secretary, "Monthly Analysis of Union  Payments", with the declaration; over a range paid
// in both currencies it is the list of the US$ PAYE report's layout (Tqvqdynstpaye) instead.
// The periods column is headed "Months Worked" for a monthly company, "Weeks Worked" otherwise.
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

namespace qv {

// The worked-time heading by pay frequency (c2paid).
QString unionWorkedCaption(const QString& c2paid);
// The union columns: the US$ dues alone in a range paid only in US$ (range mark "Y"), else both.
LayoutColumns ytdUnionColumns(const QString& rangemark, const QString& c2paid, bool sheet);

// A range paid in both currencies (range mark "N"): the year's list (not the letter) with the
// local and US$ union dues and the local and US$ salaries (t1rtsalary, t1nstsalary) summed.
LayoutColumns ytdUnionBothColumns(const QString& c2paid, bool sheet);

bool printytdunion14();

} // namespace qv
