// Sub-record openers and the take-on sheets: through the screen registry, on a real company database.
#include "screens/common/subrecords.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "screens/common/screenregistry.h"
#include "support/fixtures.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using qv::ctx;

// One row for each opener: the function, the registry name it asks for, and whether its window
// must be maximised when shown.
struct Opener {
    void (*open)();
    const char* screen;
    bool maximised;
};
// Two tests walk this table, so a row added here is checked both with its screen missing and with
// it registered.
const Opener kOpeners[] = {
    {qv::j01readfinancial, "Tqvfinancial", false}, {qv::j10readmoney, "Tqvwage", false},
    {qv::j20readleave, "Tqvlvecap", false},        {qv::j30readmedical, "Tqvmedical", false},
    {qv::j33readphoto, "Tqvphoto", false},         {qv::j35readmexexp, "Tqvmexp", false},
    {qv::j45simpleloan, "Tqvleasyloan", false},    {qv::j50personal, "Tqvpersonal", true},
    {qv::j53showtrans, "Tqvtran", true},
};

class SubRecordsTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    // Names to take out again in TearDown, since the registry is shared and outlives the fixture.
    QStringList registered;

    // The base prepares the company first. calledfrom starts at "N" so that the "T" set by an
    // opener can be seen, and the pay date supplies the date part of the sheet's file name.
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().m1number = QStringLiteral("   12");
        ctx().m1ppt = QStringLiteral("  1");
        ctx().calledfrom = QStringLiteral("N");
        ctx().c2paydate = QStringLiteral("31/03/2024");
    }
    // The factories and the modal runner may capture a test's locals by reference, and those are
    // gone by now. Both are removed so that no later test can call them.
    void TearDown() override
    {
        for (const QString& name : registered)
            qv::screens().unregisterScreen(name);
        qv::screens().setModalRunner(nullptr);
        CompanyTest::TearDown();
    }
    // Tests register through here and not directly, because this also notes the name for TearDown.
    void registerScreen(const QString& name, std::function<QDialog*(QWidget*)> factory)
    {
        qv::screens().registerScreen(name, std::move(factory));
        registered << name;
    }
    void addMaster(const QString& number, const QString& name)
    {
        // Number and name are bound as parameters, so a number containing a quote is stored as it
        // stands.
        exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM) "
                            "values ('ABC', ?, '  1', ?, 'Tendai', 'N', 0, 0)"),
             {number, name});
    }
};

// The employee is remembered and calledfrom set even when there is no screen to open.
TEST_F(SubRecordsTest, UnbuiltScreensSayTheyAreNotAvailableAndTheEmployeeIsRemembered)
{
    for (const Opener& o : kOpeners) {
        SCOPED_TRACE(o.screen);
        ASSERT_FALSE(qv::screens().has(QString::fromLatin1(o.screen)));
        // Cleared on each pass, as the message and the remembered employee of the previous opener
        // would otherwise satisfy the checks.
        dialogs->clear();
        ctx().calledfrom = QStringLiteral("N");
        ctx().savedemp.clear();
        o.open();
        EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
        EXPECT_EQ(ctx().calledfrom, QStringLiteral("T"));
        EXPECT_EQ(ctx().savedemp, QStringLiteral("   12"));
        EXPECT_EQ(ctx().savedppt, QStringLiteral("  1"));
    }
}

TEST_F(SubRecordsTest, RegisteredScreensAreShownModallyOnceAndFreed)
{
    for (const Opener& o : kOpeners) {
        SCOPED_TRACE(o.screen);
        // A QPointer turns null when its dialog is deleted, which is how the test sees that the
        // opener freed the screen.
        QPointer<QDialog> made;
        int created = 0;
        registerScreen(QString::fromLatin1(o.screen), [&](QWidget* parent) {
            ++created;
            made = new QDialog(parent);
            return made.data();
        });
        bool maximised = false;
        QString calledfrom;
        int reportno = 0;
        // Takes the place of the modal loop. Window state, calledfrom and reportno are read here
        // because the dialog no longer exists once the opener returns.
        qv::screens().setModalRunner([&](QDialog* d) {
            maximised = d->windowState().testFlag(Qt::WindowMaximized);
            calledfrom = ctx().calledfrom;
            reportno = ctx().reportno;
            return 1;
        });
        ctx().reportno = 0;
        o.open();
        EXPECT_EQ(created, 1);
        EXPECT_TRUE(made.isNull()) << "the screen is freed when it closes";
        EXPECT_EQ(maximised, o.maximised);
        EXPECT_EQ(calledfrom, QStringLiteral("T"));
        // The financial screen alone asks for report 2. The others must leave the 0 set before the
        // call.
        EXPECT_EQ(reportno, o.open == qv::j01readfinancial ? 2 : 0);
        EXPECT_TRUE(dialogs->texts().isEmpty());
    }
}

TEST_F(SubRecordsTest, AScreenThatFailsToShowIsFreedAndTheFailurePassesOn)
{
    QPointer<QDialog> made;
    registerScreen(QStringLiteral("Tqvwage"), [&](QWidget* parent) {
        made = new QDialog(parent);
        return made.data();
    });
    // The return type is written out because a body that just throws would be deduced as void,
    // which does not suit a runner returning an int.
    qv::screens().setModalRunner([](QDialog*) -> int { throw std::runtime_error("screen failed"); });
    // The dialog has to be freed while the exception passes through the opener, and the caller
    // must still receive the original type.
    EXPECT_THROW(qv::j10readmoney(), std::runtime_error);
    EXPECT_TRUE(made.isNull());
}

TEST_F(SubRecordsTest, TransactionsScreenHidesTheMainMenuFirst)
{
    QWidget menu;
    // The opener is given no pointer to the menu; the object name is what lets it be found.
    menu.setObjectName(QStringLiteral("qvmenu"));
    menu.show();
    // Starts at true so that the test also fails if the runner is never called.
    bool menuVisibleWhileShown = true;
    registerScreen(QStringLiteral("Tqvtran"), [](QWidget* parent) { return new QDialog(parent); });
    qv::screens().setModalRunner([&](QDialog*) {
        menuVisibleWhileShown = menu.isVisible();
        return 1;
    });
    qv::j53showtrans();
    EXPECT_FALSE(menuVisibleWhileShown);
}

TEST_F(SubRecordsTest, DuplicateIdCheckIsReportOneWithTheMenuHiddenWhileShown)
{
    QWidget menu;
    menu.setObjectName(QStringLiteral("qvmenu"));
    menu.show();
    bool menuVisibleWhileShown = true;
    // Starts at a value that is not the expected report, so a runner that never ran cannot pass.
    int report = -1;
    registerScreen(QStringLiteral("Tqvqgidno"), [](QWidget* parent) { return new QDialog(parent); });
    qv::screens().setModalRunner([&](QDialog*) {
        menuVisibleWhileShown = menu.isVisible();
        report = qv::ctx().reportno;
        return 1;
    });
    qv::d34createidnumber();
    EXPECT_FALSE(menuVisibleWhileShown);
    EXPECT_EQ(report, 1);
    EXPECT_TRUE(menu.isVisible()) << "the menu comes back when the report screen closes";
}

TEST_F(SubRecordsTest, RecallMakesTheRememberedEmployeeCurrentAgain)
{
    addMaster(QStringLiteral("   12"), QStringLiteral("Moyo"));
    addMaster(QStringLiteral("   13"), QStringLiteral("Banda"));
    // Remembers employee 12 and pay point 1 from SetUp. The lines after it move every field to
    // someone else, so recall has to restore them.
    qv::j43remember();
    ctx().m1number = QStringLiteral("   13");
    ctx().m1ppt = QStringLiteral("  2");
    ctx().m1name = QStringLiteral("Banda");
    qv::j44recall();
    EXPECT_EQ(ctx().m1number, QStringLiteral("   12"));
    EXPECT_EQ(ctx().m1ppt, QStringLiteral("  1"));
    // "Moyo" was never put in the context, so recall must have read the employee's row again.
    EXPECT_EQ(ctx().m1name, QStringLiteral("Moyo"));
    EXPECT_TRUE(qv::dm().qvcompanytbl.isActive());
}

TEST_F(SubRecordsTest, TakeOnSheetFiltersToTheEmployeeAndNamesItsFile)
{
    // The quote in the number would end a filter string early if it were not escaped. The blanks
    // in front are part of the number.
    const QString odd = QStringLiteral("  O'1");
    addMaster(odd, QStringLiteral("Moyo"));
    addMaster(QStringLiteral("   13"), QStringLiteral("Banda"));
    ctx().m1number = odd;
    qv::j60previewmaster();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
    // The name joins the company, the number with its blanks and the pay date as ddmmyy:
    // 31/03/2024 becomes 310324. It is set although the screen itself is not available.
    EXPECT_EQ(qv::vars().outfilename, QStringLiteral("ABC Employee   O'1 - 310324.csv"));
    qv::Table& m = qv::dm().qvmastertbl;
    m.ensureOpen();
    ASSERT_EQ(m.recordCount(), 1) << m.filter().toStdString();
    EXPECT_EQ(m.field("m1number").asString(), odd);
    EXPECT_EQ(ctx().printmode, QStringLiteral("P"));
    EXPECT_EQ(ctx().callmode, QStringLiteral("C"));
    EXPECT_FALSE(qv::dm().qvbnktbl.isActive());
}

TEST_F(SubRecordsTest, BlankSheetNeedsTheCompanyTotalsEmployeeAndResetsTheFilter)
{
    addMaster(QStringLiteral("   12"), QStringLiteral("Moyo"));
    // Makes 99999 the current number before looking for its row. Finding none, it stops before the
    // registry is asked, so not even the "not available" message appears.
    qv::j64previewblank();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "no 99999 row: no sheet";
    EXPECT_EQ(ctx().m1number, QStringLiteral("99999"));
    EXPECT_EQ(qv::dm().qvmastertbl.recordCount(), 1);   // back to the current employees
    EXPECT_EQ(ctx().savedemp, QStringLiteral("   12"));

    addMaster(QStringLiteral("99999"), QStringLiteral("Totals"));
    qv::j64previewblank();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
    qv::Table& m = qv::dm().qvmastertbl;
    // The table now holds two rows, 12 and 99999. A count of 1 shows that the filter on 99999 was
    // dropped and the totals row is hidden again.
    EXPECT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m.field("m1number").asString(), QStringLiteral("   12"));
}

// The tables are chosen from reportno at each call: 1 gives the current employees' pair, 2 the
// archived pair with its own report table.
TEST_F(SubRecordsTest, ReportTablesOfCurrentOrArchivedEmployees)
{
    ctx().reportno = 1;
    qv::ReportTables t = qv::n81definetables();
    EXPECT_EQ(t.readtable1, &qv::dm().qvmastertbl);
    EXPECT_EQ(t.readtable2, &qv::dm().qvpmastertbl);
    ctx().reportno = 2;
    t = qv::n81definetables();
    EXPECT_EQ(t.readtable1, &qv::dm().qvxmastertbl);
    EXPECT_EQ(t.readtable2, &qv::dm().qvxpmastertbl);
    EXPECT_EQ(t.reporttable, &qv::dm().qvxpayetbl);
}

} // namespace
