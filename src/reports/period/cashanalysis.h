#pragma once
// The cashier's analyses of the current period's cash pay (bound reads only, nothing written):
// - "Cash Analysis by Company": the company's note and coin counts and values (QVCASH), the loose
//   change, the total and the employees paid cash (C7CASH of the period's company row).
// - "Cash Analysis by Pay Point": per pay point the sums of the coinage rows (QVCOIN) of its
//   current cash-paid employees with a net pay, chosen by their early-paid mark (P5HERENOW "Y" not
//   paid yet, "P" already paid early, "E" early paid only), and the totals; as a preview or a
//   comma-separated file. The loose change is C4REM (the file's, of a row without one, C4ZOTHER).
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>

namespace qv {

// The seven denominations as printed, largest first; the pula sizes of the Botswana analysis are
// those the pay run counts in the same slots (100, 50, 20, 10, 5, 2 and 1).
extern const char* const kCashCaptions[7];
extern const char* const kPulaCaptions[7];

// The company's row: count1..7, value1..7, other, total, staff (C7CASH of year and period).
std::unique_ptr<rep::MemoryRows> companyCashRows(int year, int period);
// `p7flag69` "B" leaves out "$100", "C" also "$50".
rep::LayoutPtr companyCashLayout(const QString& p7flag69, rep::MemoryRows* rows, const char* const* captions = kCashCaptions);
// `pula`: the Botswana analysis (pula captions, every size printed).
bool companyCashPreview(bool pula = false);

// The early-paid mark of a choice: "Already Paid Early" "Y", "Print Early Paid Only" "E", any
// other text "N" ("Staff Not Paid Yet").
QString earlyMode(const QString& choice);
// P5HERENOW of a mode: "N" -> "Y", "Y" -> "P", "E" -> "E".
QString hereNowOf(const QString& mode);

// One row per pay point (but 999), in code order: p1ppt, p1desc, count1..7, value1..7, rem, other,
// totalrem (values and C4REM), totalother (values and C4ZOTHER).
std::unique_ptr<rep::MemoryRows> coinageRows(const QString& mode);
// "P" the preview layout, "E" the file layout; `choice` the early-paid label.
rep::LayoutPtr coinageLayout(const QString& printmode, const QString& choice, rep::MemoryRows* rows);
// The analysis of `choice` in ctx().printmode ("P" or "E" to vars().outfilepath).
bool coinageReport(const QString& choice);

} // namespace qv
