/*
 * Looks up a repair mode in a fixed table, words its question and closing text from the run
 * caption, and joins and splits the tab-separated employee caption that carries progress to the
 * screens.
 */
#include "repairs/fixmodes.h"

#include "common/context.h"
#include "platform/dialogs.h"

#include <iterator>

namespace qv {

namespace {

// The numbers have gaps (3, 11 and 13 are no modes), so a row is found by its mode and not by its
// index. Modes 2 and 12 share one run caption, so that text does not tell the mode.
const FixMode kModes[] = {
    {1, "Bring Forward Historical Leave", "Summarise Leave Bfwd"},
    {2, "Remove Old Paid Up Loans", "Remove Old Paid Up Loans"},
    {4, "Spread PAYE with Loan", "Spread PAYE with Loan"},
    {5, "Import Earnings for %age Gross", "Import Earnings"},
    {6, "Correct the Missing Code 100", "Correct the Missing Code 100"},
    {7, "Export Missing Transactions", "Export Missing Transactions"},
    {8, "Import Missing Transactions", "Import Missing Transactions"},
    {9, "Export YTD Allowances", "Export YTD Allowances"},
    {10, "Import Allowances", "Import YTD Allowances"},
    {12, "Remove Transactions", "Remove Old Paid Up Loans"},
    {14, "Convert RTGS to US$", "Convert RTGS to US$"},
    {15, "Setup Temporary Tax Indicator", "Setup Tax Indicator"},
    {16, "Create CILL Journals from Archives", "Import Archived CILL"},
    {17, "Convert ZWL Earnings to ZIG", "Convert ZWL Salaries to ZIG"},
};

} // namespace

const FixMode* fixMode(int mode)
{
    for (const FixMode& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

QString fixQuestion(const QString& runCaption) { return QStringLiteral("Are you sure you want to ") + runCaption + QStringLiteral("?"); }

QString fixClosing(const QString& runCaption) { return runCaption + QStringLiteral(" now complete"); }

bool fixRefusedByCurrency(int mode)
{
    const QString currency = ctx().p7flag122.trimmed();
    if (currency == QLatin1String("C") || (mode == 17 && currency == QLatin1String("A"))) {
        dialogs().message(QStringLiteral("No Need to convert ZWL Salaries"));
        return true;
    }
    return false;
}

QString employeeCaption(const QString& number, const QString& name) { return number.trimmed() + QLatin1Char('\t') + name.trimmed(); }

// A caption without a tab comes back whole here, while captionName gives "" for it, as section
// returns an empty string for a part that is not there.
QString captionNumber(const QString& caption) { return caption.section(QLatin1Char('\t'), 0, 0); }

QString captionName(const QString& caption) { return caption.section(QLatin1Char('\t'), 1, 1); }

QString captionPart(const QString& caption, int part) { return caption.section(QLatin1Char('\t'), part, part); }

} // namespace qv
