// The user report definitions and the set-up lists opened from their menu items: the items of the
// user reports give a company without any definition the sample layouts first (another company's
// rows untouched), the definition screen opens on the user list, and the set-up lists screen opens
// on its own name.
#include "inputmenufixture.h"

#include "app/menuversion.h"
#include "reports/user/reportdefs.h"
#include "screens/reports/qvereportscr.h"
#include "screens/reports/qvexreportscr.h"
#include "screens/reports/qvqrsetupscr.h"
#include "screens/reports/qvqpmoneyscr.h"

#include <QLineEdit>

using qv::ctx;

namespace {

class DefineReportMenu : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installMenuServices();
        qv::installDefineReportScreen();
        qv::installUserReportScreen();
        qv::installSetupListsScreen();
        qv::installMasterFileScreen();
        sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my) values ('XYZ', 30, 'Theirs', 'M')"));
    }
    int reports(const char* comp)
    {
        return qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvreport where r2comp = ?"), {QString::fromLatin1(comp)}).toInt();
    }
};

TEST_F(DefineReportMenu, PrintReportGivesAFirstUseTheSampleLayouts)
{
    ASSERT_EQ(reports("ABC"), 0);
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [](QDialog*) {});
    EXPECT_EQ(reports("ABC"), 4);
    EXPECT_EQ(reports("XYZ"), 1);
}

TEST_F(DefineReportMenu, DefineReportOpensOnTheUserList)
{
    openFromMenu("reports_otheroptions_userdefinedreports_definereport", "qvereport", [](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtrepno"))->text(), "10");
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtname"))->text(), "New Employee Details");
    });
    EXPECT_EQ(reports("ABC"), 4);
    EXPECT_EQ(reports("XYZ"), 1);
}

TEST_F(DefineReportMenu, SetUpFilesOpensTheSetUpLists)
{
    openFromMenu("reports_setupfiles", "qvqrsetup", [](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(), "ABCallows.csv");
    });
}

TEST_F(DefineReportMenu, MasterfileOpensTheMasterFileReports)
{
    openFromMenu("reports_masterfile", "qvqpmoney", [](QDialog* d) { EXPECT_EQ(static_cast<qv::Tqvqpmoney*>(d)->option(), 4); });
}

} // namespace
