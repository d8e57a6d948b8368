// The recapture panel of the year-end guide: its numbered headings and indented lines in the
// order of their positions, the tax year and the backup folder of the company under the program's
// own files folder, and the panel's height by its lines.
#include "common/context.h"
#include "common/session.h"
#include "periods/yearendguide.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(YearEndGuide, TheRecapturePanelNumbersItsHeadingsAndNamesTheCompanysFolder)
{
    qvtest::TempRoot root;
    qv::ScopedSession session;
    qv::ctx().c2comp = QStringLiteral("ABC");
    qv::ctx().c2taxyear = 2025;
    const qv::HelpPanel p = qv::j33redopayrun();
    const QStringList t = p.text();
    const QString folder = QDir::toNativeSeparators(qv::filesFolder() + QStringLiteral("/ABC/2025/missing month/Update/"));
    const QStringList expected = {
        "Recapture Missing Pay Period",
        "1. Find Missing Period",
        "     Check that there is a Summarised Transaction for each Pay Period of 2025",
        "     If a Transaction is missing, you will have to recapture the information for that Period",
        "2. Re-enter Allowances and Deductions",
        "     Locate details for payments in that period either from the neatly filed Printouts. or from the PDF of the Payslips",
        "     Set the Termination Date Known to No for those staff that have since left.",
        "     Change the Absent Flag to Yes for those employees that only started after this period",
        "     In Financial Details change the Tax Indicator to Temporary Override and enter the PAYE deducted for each Employee",
        "3. Rerun Payroll Procedure",
        "     Repeat the Normal Payroll Procedure including Start of Pay, Generation and Pay Update",
        "     Print or Preview Control Totals and Payslips to see they match the originals",
        "     Call up the Transaction Enquiry to confirm that all pay periods are now there",
        "4. Backup",
        "     Backup to " + folder,
    };
    EXPECT_EQ(t, expected);
    EXPECT_TRUE(folder.startsWith(QDir::toNativeSeparators(qv::rootFolder())));
    EXPECT_EQ(p.height(), 15 * 15 + 21);
    EXPECT_EQ(p.width, 710);
}

// A heading without a line gives one numbered line; a line without a heading is indented only.
TEST(YearEndGuide, HeadingsAreNumberedByTheirOrderNotTheirPosition)
{
    qv::HelpPanel p;
    p.title = QStringLiteral("T");
    p.positions = 5;
    p.lines[0] = QStringLiteral("a");
    p.headings[2] = QStringLiteral("H");
    p.headings[4] = QStringLiteral("K");
    p.lines[4] = QStringLiteral("b");
    EXPECT_EQ(p.text(), (QStringList{"T", "     a", "1. H", "2. K", "     b"}));
    EXPECT_EQ(p.height(), 5 * 15 + 21);
}

} // namespace
