// A new company from the start screen: F7 on an empty root folder, the take-on screen, Update,
// then the log-on of the new company and the main menu; and the README's first steps say so.
#include "app/menuversion.h"
#include "app/paystepwiring.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/takeon.h"
#include "payroll/paygen/runchecks.h"
#include "app/qvinitialscr.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/company/qvnewcompscr.h"
#include "screens/reports/reportscreens.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QProgressBar>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Runs the start screen and the take-on screen under a temporary root without a nested event loop.
// The modal runner set in SetUp stands in for exec: it notes each screen's object name in shown,
// lets operate play the operator on the take-on screen, and hands back that screen's result. A
// test sets operate and queues its dialog answers before it sends the key, because all of it
// happens inside that one key press.
class NewCompanyTest : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    // Object names of the modal screens in the order they were opened. Tests compare the whole
    // list, so an extra or missing screen fails too.
    QStringList shown;
    int ends = 0;
    // The handler is process-wide and reached by reference, so the one found is kept here and put
    // back in TearDown.
    std::function<void()> savedEnd;
    // What the operator does on the take-on screen.
    std::function<void(qv::Tqvnewcomp&)> operate;

    void SetUp() override
    {
        qv::resetContext();
        savedEnd = qv::programEndHandler();
        qv::programEndHandler() = [this] { ++ends; };
        qv::installCompanyScreens();
        // A bare dialog stands in for the main menu: the tests need to know only that it was
        // opened.
        qv::screens().registerScreen(QStringLiteral("Tqvmenu"), [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName(QStringLiteral("qvmenu"));
            return d;
        });
        qv::screens().setModalRunner([this](QDialog* d) {
            shown << d->objectName();
            if (auto* t = qobject_cast<qv::Tqvnewcomp*>(d)) {
                t->show();
                if (operate)
                    operate(*t);
                return t->result();
            }
            // Any other dialog is recorded but never shown, and 0 is QDialog::Rejected, as if it
            // had been closed at once.
            return 0;
        });
        qv::installVersionCheck();
    }

    void TearDown() override
    {
        // The connection is closed here because the fixture's members, root among them, are
        // destroyed only after TearDown.
        dm().closeAll();
        dm().ibquorin.close();
        qv::screens().unregisterScreen(QStringLiteral("Tqvmenu"));
        qv::screens().unregisterScreen(QStringLiteral("Tqvnewcomp"));
        // The runner and the end handler both capture this, so neither may outlive the fixture.
        qv::screens().setModalRunner({});
        qv::programEndHandler() = savedEnd;
        qv::resetContext();
    }
};

TEST_F(NewCompanyTest, F7OnAnEmptyRootTakesOnABCAndOpensTheMenu)
{
    // The folder may be missing or present but empty; both count as no company yet.
    EXPECT_FALSE(QDir(qv::filesFolder()).exists() &&
                 !QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    operate = [](qv::Tqvnewcomp& t) {
        EXPECT_EQ(ctx().accesslevel, QStringLiteral("X"));
        EXPECT_EQ(t.mode(), qv::Tqvnewcomp::Mode::TakeOn);
        t.edtcomp->setText(QStringLiteral("ABC"));
        t.edtname->setText(QStringLiteral("Acme Trading"));
        // F9 does the work of Update here: the button is not clicked, yet the company exists
        // afterwards.
        QTest::keyClick(t.edtname, Qt::Key_F9);
    };
    qv::Tqvinitial s;
    s.show();
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.findChild<QLineEdit*>(QStringLiteral("edtcomp")), Qt::Key_F7);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you want to call up the Company Takeon program (Yes/No)")));
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("qvnewcomp"), QStringLiteral("qvmenu")}));
    EXPECT_TRUE(QFile::exists(qv::joinPath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC")), QStringLiteral("vavarod.iru"))));
    EXPECT_EQ(ctx().c2comp, QStringLiteral("ABC"));
    EXPECT_EQ(ctx().c2name, QStringLiteral("Acme Trading"));
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("Y"));
    EXPECT_EQ(ends, 1);
}

// The code is typed as xy and its folder looked up as XY; the password is set as open and accepted
// as OPEN. Unlike the company without a password, the menu waits until the password has been
// entered.
TEST_F(NewCompanyTest, ANewCompanyWithAPasswordIsLoggedOnWithIt)
{
    operate = [](qv::Tqvnewcomp& t) {
        t.edtcomp->setText(QStringLiteral("xy"));
        t.edtname->setText(QStringLiteral("Xy Stores"));
        t.edtpassword->setText(QStringLiteral("open"));
        t.btnupdate->click();
    };
    qv::Tqvinitial s;
    s.show();
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.findChild<QLineEdit*>(QStringLiteral("edtcomp")), Qt::Key_F7);
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvnewcomp")});
    auto* pass = s.findChild<QLineEdit*>(QStringLiteral("edtpass"));
    ASSERT_TRUE(pass->isVisible());
    pass->setText(QStringLiteral("OPEN"));
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("Y"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("qvnewcomp"), QStringLiteral("qvmenu")}));
    EXPECT_TRUE(QDir(qv::joinPath(qv::filesFolder(), QStringLiteral("XY"))).exists());
}

TEST_F(NewCompanyTest, ATakeOnLeftWithExitMakesNothingAndKeepsTheStartScreen)
{
    operate = [](qv::Tqvnewcomp& t) { t.btnexit->click(); };
    qv::Tqvinitial s;
    s.show();
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.findChild<QLineEdit*>(QStringLiteral("edtcomp")), Qt::Key_F7);
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvnewcomp")});
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    // Leaving must not create even an empty company folder.
    EXPECT_FALSE(QDir(qv::filesFolder()).exists() &&
                 !QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(s.isVisible());
}

TEST_F(NewCompanyTest, TaxYearClickedBeforeAnyDatabaseExistsIsTyped)
{
    // The take-on of a new company: nothing is connected yet. The shared year chooser of the
    // program is installed (it reads the company's pay calendar).
    qv::installReportScreens();
    ASSERT_FALSE(dm().ibquorin.isOpen());
    qv::Tqvnewcomp t;
    // Today is fixed so that the limit does not move with the clock: in November 2025 the year
    // 2026 is accepted and 2027 refused.
    t.setToday(QDate(2025, 11, 20));
    t.show();
    ASSERT_EQ(t.mode(), qv::Tqvnewcomp::Mode::TakeOn);
    // The rows run in order on one screen, so a refused entry shows the year left by the row
    // before: 2027 and 20x5 both leave 2026.
    struct Case {
        const char* typed;
        const char* shown;
        QStringList told;
    } cases[] = {
        {"2024", "2024", {}},
        {"2026", "2026", {}},   // next year is the last one offered
        {"2027", "2026", {QStringLiteral("Tax Year 2027 is not valid")}},
        {"20x5", "2026", {QStringLiteral("Tax Year 20x5 is not valid")}},
    };
    for (const Case& k : cases) {
        // Cleared for each row, so that the single input question and the messages counted below
        // belong to this row alone.
        dialogs->clear();
        dialogs->answerText(QString::fromLatin1(k.typed));
        QTest::mouseClick(t.edtscryear, Qt::LeftButton);
        EXPECT_EQ(t.edtscryear->text(), QString::fromLatin1(k.shown)) << k.typed;
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Input).size(), 1) << k.typed;
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message), k.told) << k.typed;
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(t.isVisible());
    }
    EXPECT_EQ(t.choices().taxYear, 2026);
}

TEST_F(NewCompanyTest, TheTakeOnRunShowsABusyCursorAndItsGauge)
{
    struct Seen {
        bool busy, gauge, enabled;
        int value;
    };
    std::vector<Seen> seen;
    qv::Tqvnewcomp* screen = nullptr;
    // Called from within the take-on run, while the click on Update has not yet returned. It reads
    // through screen, which operate therefore sets before clicking.
    qv::takeOnStepHook() = [&](const QString&) {
        // Null when no override cursor is set, hence the test before shape().
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back({cursor && cursor->shape() == Qt::WaitCursor, screen->gaugetakeon->isVisible(), screen->isEnabled(),
                        screen->gaugetakeon->value()});
    };
    operate = [&](qv::Tqvnewcomp& t) {
        screen = &t;
        EXPECT_FALSE(t.gaugetakeon->isVisible());
        t.edtcomp->setText(QStringLiteral("ABC"));
        t.edtname->setText(QStringLiteral("Acme Trading"));
        t.btnupdate->click();
    };
    qv::Tqvinitial s;
    s.show();
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.findChild<QLineEdit*>(QStringLiteral("edtcomp")), Qt::Key_F7);
    // The hook is global and refers to locals of this test, so it is removed before an assertion
    // can leave the function.
    qv::takeOnStepHook() = nullptr;
    // Without steps the loop below would pass having checked nothing, and seen.back() would be
    // undefined.
    ASSERT_GT(seen.size(), 10u);
    for (const Seen& k : seen) {
        EXPECT_TRUE(k.busy);
        EXPECT_TRUE(k.gauge);
        EXPECT_FALSE(k.enabled);   // no second Update while it runs
    }
    EXPECT_GT(seen.back().value, 0);   // the gauge has moved
    // Null again only if every override cursor set during the run was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ctx().c2name, QStringLiteral("Acme Trading"));
}

TEST_F(NewCompanyTest, FirstPayRunChecksPassOnceStartOfPayHasSetTheRate)
{
    qv::installPaySteps();
    // A tax year with built-in tax tables; period 1 on the calendar's date.
    qv::TakeOnChoices ch;
    ch.code = QStringLiteral("PAY");
    ch.name = QStringLiteral("Pay Run Ltd");
    ch.taxYear = 2025;
    ch.country = QStringLiteral("Zim");
    const QDate today(2026, 12, 14);
    // The take-on is run directly, without its screen, on a fixed date.
    ASSERT_TRUE(qv::takeonrun(qv::setdefaults(ch, qv::takeOnPayDate(2025, QStringLiteral("M"), today)), today));
    // What Start of Pay sets: the interbank rate of the period.
    dm().ibquorin.exec(QStringLiteral("update QVCODATES set C3CROSSRATE = 30"));
    dm().ibquorin.commit();
    // The startup comes after the commit, so the context is loaded from the stored company with
    // its rate in place.
    ASSERT_TRUE(qv::a003startup());
    qv::RunTransaction run;
    // An empty text means that no check objected; otherwise the failure prints what was returned.
    EXPECT_EQ(qv::checkrun(), QString()) << dialogs->texts().join('|').toStdString();
}

TEST(Readme, TellsANewUserToPressF7ToCreateACompany)
{
    QFile f(QStringLiteral(QUORIN_TEST_AREA_DIR "/../../README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The match is exact, including case and spaces, so rewording this phrase in the README or
    // wrapping it over two lines fails the test.
    EXPECT_TRUE(text.contains(QStringLiteral("press F7 on the start screen to create a company"))) << "README";
}

} // namespace
