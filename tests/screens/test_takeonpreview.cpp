// The take-on sheets reached through the sub-record openers and the screen registry: previewed
// through the session's report viewer (a viewer of the test's own) on a real company database.
#include "screens/employees/takeonpreview.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/screenregistry.h"
#include "screens/common/subrecords.h"
#include "support/fixtures.h"
#include "screens/previewviewers.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using qv::ctx;

namespace {

using screentest::Capture;

class TakeOnPreviewTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    // The viewer writes to this vector through a pointer, so the vector must outlive the viewer.
    std::vector<qv::rep::Document> docs;

    // The sheets are registered before a test opens them. Two employees are added so that a sheet
    // which failed to filter would show the second name.
    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::installTakeOnSheets();
        qv::rep::setReportViewer(std::make_unique<Capture>(&docs));
        ctx().m1number = QStringLiteral("   12");
        ctx().m1ppt = QStringLiteral("  1");
        ctx().c2paydate = QStringLiteral("31/03/2024");
        ctx().periodmode = QStringLiteral("N");
        addMaster(QStringLiteral("   12"), QStringLiteral("Moyo"));
        addMaster(QStringLiteral("   13"), QStringLiteral("Banda"));
    }
    // Sheets and viewer are shared by the session, so they are removed here, while docs still
    // exists for the viewer to point at.
    void TearDown() override
    {
        qv::screens().unregisterScreen(QStringLiteral("Tqvexmaster"));
        qv::screens().unregisterScreen(QStringLiteral("Tqvblankmaster"));
        qv::rep::setReportViewer(nullptr);
        CompanyTest::TearDown();
    }
    void addMaster(const QString& number, const QString& name)
    {
        exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM) "
                            "values ('ABC', ?, '  1', ?, 'Tendai', 'N', 0, 0)"),
             {number, name});
    }
    // Reads the first page only. With no such document, at() throws instead of reading past the
    // end.
    QString text(size_t doc) { return qv::rep::pageLines(docs.at(doc), 0).join(QLatin1Char('\n')); }
};

TEST_F(TakeOnPreviewTest, TheEmployeesSheetIsPreviewed)
{
    qv::j60previewmaster();
    EXPECT_FALSE(dialogs->saw(qv::kScreenNotBuilt));
    // Stops the test here if nothing was captured, since text(0) needs a document.
    ASSERT_EQ(docs.size(), 1u);
    const QString t = text(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Employee Number 12 Moyo"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Banda")));
    // The file name keeps the number's blanks, hence four spaces before 12, while the sheet itself
    // prints the number without them.
    EXPECT_TRUE(qv::vars().outfilename.startsWith(QStringLiteral("ABC Employee    12 -"))) << qv::vars().outfilename.toStdString();
    EXPECT_EQ(ctx().savedemp, QStringLiteral("   12"));
}

TEST_F(TakeOnPreviewTest, TheBlankFormIsPreviewedFromTheCompanyTotalsEmployee)
{
    qv::j64previewblank();
    // The first call has no totals row to work from, so the single document counted later must
    // come from the second call.
    EXPECT_TRUE(docs.empty()) << "no 99999 row: no form";
    addMaster(QStringLiteral("99999"), QStringLiteral("Totals"));
    qv::j64previewblank();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(text(0).contains(QStringLiteral("Surname ......................"))) << text(0).toStdString();
    EXPECT_FALSE(dialogs->saw(qv::kScreenNotBuilt));
}

TEST_F(TakeOnPreviewTest, RegisteredFormsShowNoWindowAndSayWhetherTheSheetWentOut)
{
    ASSERT_TRUE(qv::screens().has(QStringLiteral("Tqvexmaster")));
    ASSERT_TRUE(qv::screens().has(QStringLiteral("Tqvblankmaster")));
    qv::rep::setReportViewer(nullptr);   // nothing to preview with
    // Created without a parent, so the unique_ptr is the owner and frees the dialog.
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvblankmaster"), nullptr));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("qvblankmaster"));
    EXPECT_EQ(d->exec(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
    qv::rep::setReportViewer(std::make_unique<Capture>(&docs));
    // The same dialog is run twice. The viewer is looked up at each run: Rejected without one,
    // Accepted once one is set, and one document in total.
    EXPECT_EQ(d->exec(), QDialog::Accepted);
    EXPECT_EQ(docs.size(), 1u);
}

} // namespace
