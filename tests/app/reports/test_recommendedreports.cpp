// "Pay Run > Recommended Reports" from the main menu: refused before pay generation, otherwise the
// batch screen with this build's month-end routines wired; a chosen report whose routine this build
// does not have is named at the end instead of the completion message. Reports > Labour Costs >
// Earnings Allocation Report and Govt Stats > Wage and Age Distribution and Seldom Used > Hours Worked by Grade open their
// screens.
#include "inputmenufixture.h"
#include "app/batchwiring.h"
#include "reports/common/recommendedbatch.h"
#include "screens/reports/qvqpeportsscr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using qv::ctx;

namespace {

class RecommendedMenu : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
        qv::installRecommendedReports();
        menu->FormActivate();
    }
};

TEST_F(RecommendedMenu, RefusedBeforePayGeneration)
{
    sql(QStringLiteral("update qvparam set p7flag87 = 'N', p7flag88 = 'N' where p7comp = 'ABC'"));
    opened.clear();
    menu->click(QStringLiteral("Pay Run|Recommended Reports"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please Run Pay Generation first")));
}

TEST_F(RecommendedMenu, OpensTheBatchWithThisBuildsRoutines)
{
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y', p7flag88 = 'N' where p7comp = 'ABC'"));
    for (const char* name : {"d11printcotots", "d09pptcotots", "d75payslips", "d83costcentre", "d48signature", "d92netpay",
                             "d109agricnec", "d45mandev", "d53currnssap4", "d86leave", "d89loans", "d12printsummary", "d95tarms",
                             "d60pension", "d69funeral", "d101stdnec", "d70union", "d30allallows", "d40alldedns", "d55nssaremit",
                             "d20zimraremittance"})
        EXPECT_TRUE(qv::batch::routines().count(QString::fromLatin1(name))) << name;
    openFromMenu("Pay Run|Recommended Reports", "Tqvqpeports", [this](QDialog* d) {
        auto* s = qobject_cast<qv::Tqvqpeports*>(d);
        ASSERT_NE(s, nullptr);
        for (const qv::batch::Setting& st : qv::batch::settings()) {
            s->box(st.pdfBox)->setCurrentText(QStringLiteral("No"));
            if (st.kind == qv::batch::Kind::Pair) s->box(st.excelBox)->setCurrentText(QStringLiteral("No"));
        }
        s->box(QStringLiteral("cmbesummary"))->setCurrentText(QStringLiteral("Yes"));
        dialogs->answer(qv::Answer::Yes);
        s->findChild<QPushButton*>(QStringLiteral("btnpdf"))->click();
        // the summary's routine is wired: it runs, and is never reported as not available
        EXPECT_FALSE(s->endText().contains(QStringLiteral("not available in this version"))) << s->endText().toStdString();
    });
    EXPECT_EQ(text(QStringLiteral("select q1rep3 from qvquest where q1comp = 'ABC' and q1seq = '0'")), QStringLiteral("E"));
}

TEST_F(RecommendedMenu, EarningsAllocationFromTheLabourCostsMenu)
{
    sql(QStringLiteral("update qvparam set p7flag43 = 'Y' where p7comp = 'ABC'"));
    ctx().p7flag43 = QStringLiteral("Y");
    menu->FormActivate();
    openFromMenu("Reports|Labour Costs|Earnings Allocation Report", "Tqvqkmcost", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Earnings Allocation Report - Multiple Cost Centres"));
    });
}

TEST_F(RecommendedMenu, WageDistributionFromTheGovtStatsMenu)
{
    openFromMenu("Reports|Reports by Period|Govt Stats|Wage Distribution", "Tqvqdistribution",
                 [](QDialog* d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("Wage Distribution")); });
    openFromMenu("Reports|Reports by Period|Govt Stats|Age Distribution", "Tqvqages",
                 [](QDialog* d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("Age Distribution")); });
}

TEST_F(RecommendedMenu, HoursByGradeFromItsSeldomUsedRow)
{
    sql(QStringLiteral("update qvparam set p7flag59 = 'Y' where p7comp = 'ABC'"));
    ctx().p7flag59 = QStringLiteral("Y");
    menu->FormActivate();
    // The row names Tqvqhoursgrade; the hours by grade screen opens.
    openFromMenu("Reports|Reports by Period|Seldom Used|Hours Worked by Grade", "Tqvqggradehours", [](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("Tqvqggradehours"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Hours Worked by Grade"));
    });
}

} // namespace
