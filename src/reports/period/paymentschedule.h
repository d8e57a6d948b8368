#pragma once
// The current period's control lines for people outside the payroll office (bound reads only,
// nothing written):
// - "Payment Schedule": the company's deduction lines (pay point "999") of a period that are to be
//   paid over: sequences below 96 and 100, never 89, with an employee deduction or a company
//   contribution; blank columns for the date due, date paid, reference and signature.
// - "Pay Point Costs": per pay point its levies of the period (manpower development, standards
//   fund, WCIF, each as the company's settings offer it) and its allowance and deduction control
//   lines; as a preview or as the comma-separated file "qvpaypoint.csv".
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>

namespace qv {

// Payment Schedule lines of (year, period): c6dcode, c6ddesc, c6damt, c6dqty, due (c6dqty + c6damt).
std::unique_ptr<rep::MemoryRows> paymentScheduleLines(int year, int period);
rep::LayoutPtr paymentScheduleLayout(int year, int period, rep::MemoryRows* rows);
// The schedule of the current period (ctx().c2period of ctx().actyear) to ctx().printmode "P", or
// to the installed printer when `print`. False when nothing went out.
bool paymentSchedule(bool print);

struct PptCostLevies {
    bool mandev = false;   // p7flag37 "Y"
    bool stds = false;     // p7flag57 "Y"
    bool wcif = false;     // c2country "Zim"
};
PptCostLevies pptCostLevies();

// Pay Point Costs rows: one per control line of each pay point's period row (gross and net both
// other than 0), a pay point without one giving a single row with `line` 0. Fields: p1ppt, p1desc,
// line, the levies (c7mandevamt, c7mandev, c7stdsamt, c7stds, c7wcifamt, c7wcif) and the line's
// c6acode, c6adesc, c6anum, c6aamt, c6dcode, c6ddesc, c6dnum, c6damt, c6dqty.
std::unique_ptr<rep::MemoryRows> pptCostLines(int year, int period);
// "P" the preview layout, "E" the file layout. `newPage`: a new page per pay point (preview).
rep::LayoutPtr pptCostLayout(int year, int period, const QString& payday, bool newPage, const QString& printmode, rep::MemoryRows* rows);
// The report in ctx().printmode ("P" preview, "E" the file vars().outfilepath). False when nothing
// went out.
bool pptCostReport(int year, int period, const QString& payday, bool newPage);

inline const QString kPptCostFile = QStringLiteral("qvpaypoint.csv");

} // namespace qv
