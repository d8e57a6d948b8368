#pragma once
// The outputs of a user report run, from the work rows the run marked (reports/user/userreportrun.h),
// written only after its commit: the printed layout (preview "P", PDF "F": per pay point the
// employees with their value columns 1 to 13, pay-point and company totals), the spreadsheet
// ("E") and the blank input file ("I") through the user CSV outputs (reports/user/usercsv.h), report
// 33 through its own extract.
#include "reports/engine/reportlayout.h"
#include "reports/user/usercsv.h"

#include <QString>
#include <array>
#include <memory>

namespace qv {

struct UserReportDef;
struct UserDirectRows;

// The heading lines of each column 1 to 15: allowance, deduction and company columns "Allow " or
// "Dedn " and the code over the code's description; pay totals their two heading words; monthly
// reports the month names; other columns their catalogue name on the lower line.
struct UserColumnHeads {
    std::array<QString, 16> upper, lower;
};
UserColumnHeads userColumnHeads(const UserReportDef& def);

// The printed layout of the definition (QuickRep1 of the runner, landscape), over the work rows.
rep::LayoutPtr userReportLayout(const UserReportDef& def, const UserColumnHeads& heads, int colcount, bool newPage);
// The CSV outputs' description of the definition: its columns 1 to 15.
UserCsvDef userCsvDef(const UserReportDef& def, const UserColumnHeads& heads);

// The printed layout of a direct run (the direct-layout form Tqvexrpreview, QuickRep1, landscape):
// per pay point and employee the employee's number, name and texts, a line per transaction period
// (or the month-to-date row) with its amounts, the employee's sums; pay-point totals with
// "Pay Point Totals" and "Employees Printed", company totals with "Company Totals",
// "Employees Printed" and the end line. Every total is the sum of the employees' own figures.
rep::LayoutPtr userDirectLayout(const UserReportDef& def, const UserColumnHeads& heads, int colcount, bool newPage);
// The rows of that layout: one per line under an employee (one when he has none).
std::unique_ptr<rep::MemoryRows> userDirectRows(const UserDirectRows& direct);

struct UserOutputOptions {
    QString printmode = QStringLiteral("P");
    QString fromppt, toppt, firstemp, lastemp;
    bool newPage = false;
    // A direct run's employees: printed from them, not from the work rows.
    std::shared_ptr<const UserDirectRows> direct;
};
// The output of the definition in hand; false when it did not go out (the reason has been shown).
bool outputUserReport(const UserOutputOptions& o);

} // namespace qv
