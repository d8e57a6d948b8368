// The month-end report set's folder set-up: the company's csv and PDF folders made, and the PDF
// folder kept for the routines that move it.
#include "reports/common/monthendset.h"

#include "common/companytest.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class MonthEndFolders : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = c.compfolder = QStringLiteral("ABC");
        c.c2taxyear = c.viewyear = 2024;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c2paid = QStringLiteral("M");
        c.c3finalfds = QStringLiteral("N");
        c.backupactive = QStringLiteral("N");
    }
};

TEST_F(MonthEndFolders, CompanyFoldersMadeAndThePdfFolderKept)
{
    Context& c = ctx();
    // Neither this folder nor the xls below can come from the set-up itself, so the checks that
    // follow cannot pass on values left over from before the call.
    c.pdffolder = QStringLiteral("/somewhere/else");
    c.outfileext = QStringLiteral("xls");
    d03setupfolder();
    EXPECT_EQ(c.outfileext, QStringLiteral("csv"));
    EXPECT_EQ(c.csvfolder, joinPath(filesFolder(), QStringLiteral("ABC/csv")));
    // The year and month agree with the pay date 25/05/2024 given in SetUp. Only the start of the
    // path is compared, so a folder below the month is allowed.
    EXPECT_TRUE(c.pdffolder.startsWith(joinPath(filesFolder(), QStringLiteral("ABC/2024/May"))));
    EXPECT_TRUE(QDir(c.pdffolder).exists());
    // The copy must be taken after the new folder is set; taken earlier it would hold
    // /somewhere/else, which the next check rules out.
    EXPECT_EQ(monthendset().savedpdffolder, c.pdffolder);
    EXPECT_NE(monthendset().savedpdffolder, QStringLiteral("/somewhere/else"));
}

} // namespace
