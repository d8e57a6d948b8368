// The main menu: its items, the adaptation to access and pay state, the item frame with its
// request variables and registered screens, and the use counts.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "backup/localbackup.h"
#include "common/passwords.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

using qv::ctx;

namespace {

// What a registered test screen saw.
struct Opened {
    QString screen;
    // The report number when the screen was created; reportno below is the one when it was run.
    // Keeping both shows on which side of the creation an item sets its value.
    int reportnoAtCreate = -1;
    int reportno = -1;
    QString callmode, periodrange, kindletter, netpaykind, progtitle, m1pmethod, banklayout, paymethodname, necindustry;
    int menutag = -1;
    bool menuVisible = true;
    bool maximised = false;
};

// Runs the real menu against a test database holding company ABC, with the modal runner replaced.
// A click goes through the whole item frame, but the runner only notes the context in `opened` and
// returns at once, so a test can check afterwards what the screen would have seen. Hooks, screens
// and runner are global and are put back in TearDown.
class MenuTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because it provides the database and the scripted dialogs
        // used below. The hooks are copied before any is replaced, so that TearDown can restore
        // them.
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        // The context that a test sets is the company's state: the loaders do not run.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        // Table row and context are filled separately, since the stubbed loaders copy nothing from
        // one to the other.
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        setPayState("Y", "N");
        ctx().c2country = QStringLiteral("Zim");
        ctx().p7flag89 = QStringLiteral("Y");   // keep the connection open between items
        // The runner captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        qv::screens().setModalRunner([this](QDialog* d) {
            Opened o;
            o.screen = d->objectName();
            // Set by registerScreen's factory. A screen registered without the property gives 0
            // here, not the -1 of the struct.
            o.reportnoAtCreate = d->property("reportnoAtCreate").toInt();
            o.reportno = ctx().reportno;
            o.callmode = ctx().callmode;
            o.periodrange = ctx().periodrange;
            o.kindletter = ctx().kindletter;
            o.netpaykind = ctx().netpaykind;
            o.progtitle = ctx().progtitle;
            o.menutag = ctx().menutag;
            o.m1pmethod = ctx().m1pmethod;
            o.banklayout = ctx().banklayout;
            o.paymethodname = ctx().paymethodname;
            o.necindustry = ctx().necindustry;
            // The null check is needed because the runner is installed before the menu is made.
            o.menuVisible = menu && menu->isVisible();
            o.maximised = d->windowState() & Qt::WindowMaximized;
            opened.push_back(o);
            return 0;
        });
        // The screens that several tests open. A test that needs another one registers it itself,
        // and one left out serves as a screen that is not built.
        for (const char* s : {"Tqveperreport", "Tqvqrsetup", "Tqvqksalary", "Tqvqallb", "Tqvmedical", "Tqvldedn", "Tqvqpmoney",
                              "Tqveytdreport", "Tqvexreport", "Tqvpaygen", "Tqvcodates"})
            registerScreen(QString::fromLatin1(s));
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the hooks and the database it was made with are still in
        // place. The screens are then unregistered by name, so that none is left for the next
        // test.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::screens().setWebOpener({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    void registerScreen(const QString& name)
    {
        // The name is captured by value because the factory runs long after this call has
        // returned. The report number is stored at creation, before the menu can change it for the
        // run.
        qv::screens().registerScreen(name, [name](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(name);
            d->setProperty("reportnoAtCreate", ctx().reportno);
            return d;
        });
    }
    // Sets the two pay flags in the table and in the context alike, so the menu finds the same
    // state wherever it reads it. As the tests below show, Y/Y asks for Start of Pay, N/N asks for
    // Pay Generation, and Y/N lets the current reports open.
    void setPayState(const char* f87, const char* f88)
    {
        // Deleting first leaves one row for the company however often a test changes the state.
        sql(QStringLiteral("delete from qvparam where p7comp = 'ABC'"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', ?, ?)"),
            {QString::fromLatin1(f87), QString::fromLatin1(f88)});
        ctx().p7flag87 = QString::fromLatin1(f87);
        ctx().p7flag88 = QString::fromLatin1(f88);
    }
    // The settings row with the YTD totals' ready mark.
    void a33rdquestRow(const char* q1flag52)
    {
        // Replaces the row instead of adding one, so a test can go from "N" to "A" within one run.
        sql(QStringLiteral("delete from qvquest where q1comp = 'ABC'"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag52) values ('ABC', '0', ?)"), {QString::fromLatin1(q1flag52)});
    }
    void employee(const char* number)
    {
        // The number is stored exactly as given; most tests pass it padded on the left to five
        // characters, as in "    1".
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', ?, '  1')"), {QString::fromLatin1(number)});
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::vector<Opened> opened;
};

// Compares the menu bar with the caption list, then checks the item table row by row: every name
// is unique and leads to an action.
TEST_F(MenuTest, MenuBarHasTheSixteenMenusInOrderAndEveryItemANameOfItsOwn)
{
    const QList<QAction*> top = menu->findChild<QMenuBar*>()->actions();
    QStringList captions;
    for (QAction* a : top) captions << a->text();
    EXPECT_EQ(captions, qv::menuBarCaptions());
    // Pins the number by itself, since the comparison above would still pass if list and menu both
    // lost an entry.
    EXPECT_EQ(captions.size(), 16);

    QSet<QString> names;
    for (const qv::MenuItemDef& d : qv::menuItems()) {
        // Names are folded to lower case before the check, so two that differ only in case count
        // as duplicates.
        const QString n = QString::fromLatin1(d.name);
        EXPECT_FALSE(names.contains(n.toLower())) << n.toStdString();
        names.insert(n.toLower());
        EXPECT_NE(menu->item(n), nullptr) << n.toStdString();
    }
    // A lower bound: a table cut short would otherwise pass, as the names left would still be
    // unique.
    EXPECT_GT(names.size(), 450);
    // A few items by caption path, with their established names.
    EXPECT_EQ(menu->item(QStringLiteral("Pay Run|Pay Generation"))->objectName(), QStringLiteral("paygen"));
    EXPECT_EQ(menu->item(QStringLiteral("Employees|Monetary Details"))->objectName(), QStringLiteral("Monetary1"));
    // The path is written without the accelerator mark, while text() keeps it.
    EXPECT_EQ(menu->item(QStringLiteral("Reports|Current Earnings|All Allowances"))->text(), QStringLiteral("All Allo&wances"));
}

TEST_F(MenuTest, FullAccessShowsTheChangingItems)
{
    // The access level has to be set before FormActivate, which adapts the items to it.
    ctx().accesslevel = QStringLiteral("Y");
    menu->FormActivate();
    for (const char* p : {"Set Up Files", "Set Up Files|Bank Account Details|Bank Names", "Pay Run|Start of Pay", "Pay Run|Pay Generation",
                          "Pay Run|Pay Update to End Pay Run", "Recover Database|Restore Vavarod.iru", "Year End|Zimra ITF 16",
                          "Year End|Print P6s", "Employees|Monetary Details", "Pay Run|Monetary Changes|Monetary Details",
                          "Sundry Options|Leave Options|Correct Leave Taken", "Employees|Seldom Used|Termination Dates",
                          "Employees|Seldom Used|Subscriptions"})
        EXPECT_TRUE(menu->reachable(QString::fromLatin1(p))) << p;
    // isVisibleTo is used because the menu window is not shown in this test; isVisible would be
    // false for any button on it.
    EXPECT_TRUE(menu->btnbackup->isVisibleTo(menu.get()));
}

// Covers two layers: the menu hides items under access "E", and the item frame refuses a changing
// item that is still reachable or is triggered in spite of being hidden.
TEST_F(MenuTest, EnquiryAccessHidesTheChangingItemsAndRefusesThoseLeftReachable)
{
    ctx().accesslevel = QStringLiteral("E");
    menu->FormActivate();
    for (const char* p : {"Set Up Files", "Recover Database", "Pay Run|Start of Pay", "Pay Run|Pay Generation",
                          "Pay Run|Pay Update to End Pay Run", "Year End|Zimra ITF 16", "Year End|Print P6s", "Year End|Final FDS Run",
                          "Employees|Monetary Details", "Pay Run|Monetary Changes|Monetary Details", "Sundry Options|Leave Options",
                          "Employees|Seldom Used|Termination Dates", "Employees|Seldom Used|Subscriptions"})
        EXPECT_FALSE(menu->reachable(QString::fromLatin1(p))) << p;
    EXPECT_FALSE(menu->btnbackup->isVisibleTo(menu.get()));

    // Left reachable by the menu, refused by the frame: a data-changing screen ...
    employee("    1");
    // Asserted first, so that the refusal below is known to come from the frame and not from a
    // hidden item.
    ASSERT_TRUE(menu->reachable(QStringLiteral("Medical Aid|Employee M/Aid Contributions")));
    menu->click(QStringLiteral("Medical Aid|Employee M/Aid Contributions"));
    EXPECT_EQ(dialogs->last(), qv::kEnquireOnly);
    // ... a hidden one triggered all the same, and a repair run straight from the menu.
    menu->click(QStringLiteral("paygen"));
    menu->click(QStringLiteral("Sundry Options|On Advisement from Brelcove|Remove a Pay Point"));
    EXPECT_TRUE(opened.empty());
    // Three refusals for three clicks, the medical aid one included, as the dialogs were not
    // cleared in between. The employee still counted below shows that the repair did not run.
    EXPECT_EQ(dialogs->texts(), QStringList(3, qv::kEnquireOnly));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster")), 1);

    // A report still opens.
    menu->click(QStringLiteral("Reports|Set Up Files"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvqrsetup"));
}

// Takes one menu object through several states. The adjustment items follow the flags at each
// activation, while Export Current Amts, once hidden by the N/N state, stays hidden on that
// object.
TEST_F(MenuTest, PayStateDecidesTheAdjustmentItemsAndExportCurrentAmountsNeverComesBack)
{
    ctx().p7flag122 = QStringLiteral("B");
    setPayState("N", "N");
    menu->FormActivate();
    EXPECT_FALSE(menu->reachable(QStringLiteral("Reports|Current Deductions|Standard Deductions|Zimra US$ Adjustments")));
    EXPECT_FALSE(menu->reachable(QStringLiteral("Pay Run|Useful Extras|Export Current Amts")));

    setPayState("Y", "N");
    menu->FormActivate();
    EXPECT_TRUE(menu->reachable(QStringLiteral("Reports|Current Deductions|Standard Deductions|Zimra US$ Adjustments")));
    EXPECT_TRUE(menu->reachable(QStringLiteral("Reports|Current Deductions|Standard Deductions|Zimra ZWG Adjustments")));
    // Still hidden although pay is now generated; only the fresh menu at the end, activated for
    // the first time in this same state, shows it.
    EXPECT_FALSE(menu->reachable(QStringLiteral("Pay Run|Useful Extras|Export Current Amts")));

    // With "A" in place of "B" the ZWG adjustments disappear, although the pay state is unchanged.
    ctx().p7flag122 = QStringLiteral("A");
    menu->FormActivate();
    EXPECT_FALSE(menu->reachable(QStringLiteral("Reports|Current Deductions|Standard Deductions|Zimra ZWG Adjustments")));

    // A fresh menu with pay generated shows it.
    qv::Tqvmenu fresh;
    fresh.FormActivate();
    EXPECT_TRUE(fresh.reachable(QStringLiteral("Pay Run|Useful Extras|Export Current Amts")));
}

TEST_F(MenuTest, SwitchesShowTheirItems)
{
    // Activated once with the switches unset, so the later results show that the switches made the
    // difference.
    menu->FormActivate();
    EXPECT_FALSE(menu->reachable(QStringLiteral("Stores|Stores Item Prices")));
    EXPECT_FALSE(menu->reachable(QStringLiteral("YTD Enquiries|Archived Employees|NSSA P9")));
    ctx().p7flag102 = QStringLiteral("Y");
    ctx().p7flag43 = QStringLiteral("W");
    // One archived employee in the table, next to the two flags, before the second activation; the
    // first one found the archive empty and kept its item hidden.
    sql(QStringLiteral("insert into qvxmaster (x2comp, x2number) values ('ABC', '    9')"));
    menu->FormActivate();
    EXPECT_TRUE(menu->reachable(QStringLiteral("Stores|Stores Item Prices")));
    EXPECT_TRUE(menu->reachable(QStringLiteral("YTD Enquiries|Archived Employees|NSSA P9")));
    EXPECT_EQ(menu->item(QStringLiteral("dailycost"))->text(), QStringLiteral("Weekly Quantities by Cost Centre"));
    // An empty loan word: the plain captions.
    EXPECT_EQ(menu->item(QStringLiteral("LoanCodes1"))->text(), QStringLiteral("Loan Codes"));
    EXPECT_EQ(menu->item(QStringLiteral("loancapture"))->text(), QStringLiteral("Loan Capture"));
}

TEST_F(MenuTest, ItemSetsItsRequestCountsItsUseAndOpensItsScreenWithTheMenuHidden)
{
    // Shown first; otherwise the checks that the menu hides for the screen and comes back
    // afterwards would prove nothing.
    menu->show();
    // The Personnel Summary refuses a company without employees, so one is needed to get as far as
    // the screen.
    employee("    1");
    menu->click(QStringLiteral("Reports|Current Earnings|Payroll Summaries|Personnel Summary"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqveperreport"));
    EXPECT_EQ(opened[0].reportno, 18);
    EXPECT_EQ(opened[0].callmode, QStringLiteral("C"));
    EXPECT_EQ(opened[0].menutag, 243);
    // The title carries the menu tag, 243 here, while the screen runs; by the time the click
    // returns it is plain "Quorin" again.
    EXPECT_EQ(opened[0].progtitle, QStringLiteral("Quorin Rep 243"));
    EXPECT_FALSE(opened[0].menuVisible);
    EXPECT_TRUE(menu->isVisible());   // shown again afterwards
    EXPECT_EQ(ctx().progtitle, QStringLiteral("Quorin"));

    // A bank layout: the table's values reach the screen.
    menu->click(QStringLiteral("Stanbic1"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].reportno, 47);
    EXPECT_EQ(opened[1].banklayout, QStringLiteral("S"));
    EXPECT_EQ(opened[1].m1pmethod, QStringLiteral("B"));
    EXPECT_EQ(opened[1].paymethodname, QStringLiteral("Bank Transfer"));

    // Counted items write QVUSAGE in today's month.
    const QString column = QStringLiteral("u2show") + QString::number(QDate::currentDate().month());
    // Clicked twice, so the expected 2 shows that the second use adds to the stored count and does
    // not overwrite it.
    menu->click(QStringLiteral("Reports|Set Up Files"));
    menu->click(QStringLiteral("Reports|Set Up Files"));
    EXPECT_EQ(value(QStringLiteral("select %1 from qvusage where u2comp = 'ABC' and u2option = 601 and u2year = ?").arg(column),
                    {QDate::currentDate().year()})
                  .toInt(),
              2);
    // Maximised screens are made maximised.
    menu->click(QStringLiteral("Reports|Masterfile"));
    EXPECT_TRUE(opened.back().maximised);
}

// The factory still sees the 77 left in the context, the runner sees 1. The item therefore sets
// its report number between making the screen and running it, and moving that assignment before
// the creation would fail here.
TEST_F(MenuTest, ValueSetAfterCreationReachesTheShownScreenOnly)
{
    ctx().reportno = 77;
    menu->click(QStringLiteral("Reports|Current Earnings|Basic Salary"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].reportnoAtCreate, 77);
    EXPECT_EQ(opened[0].reportno, 1);
}

// Clicks an item from each of two menus in both refusing states, so the check is shown to be
// shared and not tied to one report.
TEST_F(MenuTest, CurrentPeriodReportsRefuseBeforeStartOfPayAndBeforePayGeneration)
{
    struct Case {
        const char* f87;
        const char* f88;
        const char* message;
    } cases[] = {{"Y", "Y", "Please run Start of Pay First"}, {"N", "N", "Please Run Pay Generation first"}};
    for (const Case& k : cases) {
        setPayState(k.f87, k.f88);
        // Cleared for each state, since the comparison below expects exactly two messages.
        dialogs->clear();
        menu->click(QStringLiteral("Reports|Current Earnings|Payroll Summaries|Payroll Summary"));
        menu->click(QStringLiteral("Medical Aid|Current Contribution Reports|Medical Aid by Pay Point"));
        EXPECT_EQ(dialogs->texts(), QStringList(2, QString::fromLatin1(k.message))) << k.message;
        EXPECT_TRUE(opened.empty());
    }
    // The by-period reports open in either state.
    menu->click(QStringLiteral("Medical Aid|Medical Aid Reports by Period|Normal Pay Point Order"));
    // This runs in the N/N state left by the last case, the one in which the current reports have
    // just been refused.
    EXPECT_EQ(opened.size(), 1u);
}

// The first half expects a list with a single message, so a refusal told twice would fail. The
// second half opens the older generation screen in a state that allows it.
TEST_F(MenuTest, PayGenerationRefusesAClosedPeriodOnceAndOpensOtherwise)
{
    setPayState("Y", "Y");
    menu->click(QStringLiteral("paygen"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please run Start of Pay First")});
    EXPECT_TRUE(opened.empty());

    setPayState("N", "N");
    // The earlier refusal is removed and the answer to the backup question queued before the
    // click, because the dialog takes its answer while the click is running.
    dialogs->clear();
    dialogs->answer(qv::Answer::No);   // no backup before
    // An empty function stands in for the adjustment fix, so this test does not depend on what the
    // fix would change.
    qv::menuHooks().adjustmentFix = [] {};
    ctx().q1flag98 = QStringLiteral("G");
    registerScreen(QStringLiteral("Tqvoldpaygen"));
    menu->click(QStringLiteral("OldPayGeneration1"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvoldpaygen"));
    EXPECT_EQ(opened[0].callmode, QStringLiteral("C"));
    // Counts rows, not uses: the uses are in the month columns of the row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusage where u2option = 590")), 1);
}

TEST_F(MenuTest, AnItemWhoseScreenIsNotBuiltSaysSoAndStays)
{
    // Activated before the click, so that the later reachable check is made on an adapted menu and
    // shows that a missing screen does not hide its item.
    menu->FormActivate();
    employee("    1");
    menu->click(QStringLiteral("Reports|Other Options|Formal Letters|Warning Letters"));
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(menu->reachable(QStringLiteral("Reports|Other Options|Formal Letters|Warning Letters")));
    EXPECT_TRUE(menu->item(QStringLiteral("Reports|Other Options|Formal Letters|Warning Letters"))->isEnabled());
    // Registered later, without touching the menu, it opens.
    registerScreen(QStringLiteral("Tqvwarning"));
    menu->click(QStringLiteral("Reports|Other Options|Formal Letters|Warning Letters"));
    // The same menu object now opens it, so the registry is asked at the click and not when the
    // menu is made.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvwarning"));
}

// No employee is inserted, so each of three items stops at its own check. The texts are compared
// exactly, including the blank at the end of the first and the one at the start of the third.
TEST_F(MenuTest, StaffChecksStopWithTheirMessages)
{
    menu->click(QStringLiteral("Reports|Current Earnings|Payroll Summaries|Personnel Summary"));
    menu->click(QStringLiteral("Medical Aid|Employee M/Aid Contributions"));
    menu->click(QStringLiteral("Employees|Monetary Details"));
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("No Employees in Database "), QStringLiteral("Please take on employees first"),
                                             QStringLiteral(" There are no Current Employees that are not absent")}));
    EXPECT_TRUE(opened.empty());
    // Counted before the staff check: a refused use is still counted.
    menu->click(QStringLiteral("NSSA Returns|Current Period|Summarised NSSA Earnings"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusage where u2option = 599")), 1);
}

TEST_F(MenuTest, WebItemsAskFirst)
{
    QStringList pages;
    // Records the page key in place of opening a browser.
    qv::screens().setWebOpener([&](const QString& key) { pages << key; });
    dialogs->answer(qv::Answer::No);
    menu->click(QStringLiteral("NSSA Returns|Visit NSSA Self Service Portal"));
    dialogs->answer(qv::Answer::Yes);
    menu->click(QStringLiteral("NSSA Returns|Visit NSSA Self Service Portal"));
    // Two clicks but one page: the click answered No opened nothing.
    EXPECT_EQ(pages, QStringList{QStringLiteral("nssaportal")});
    // The key passed to the opener must also have an address in the registry, which the stub above
    // would not notice.
    EXPECT_FALSE(qv::ScreenRegistry::webAddress(QStringLiteral("nssaportal")).isEmpty());
}

// Dates are passed in, so the result does not depend on the day of the run. 31 December 2025 goes
// to month 12 of 2025, and the two January dates give 2 in month 1 of 2026.
TEST_F(MenuTest, UsageIsCountedPerCalendarYearAndNotForOptionZero)
{
    // Option 0 stands for nothing to count; the empty table afterwards shows that not even a row
    // is made.
    ctx().optionno = 0;
    qv::menuCountOptionUse(QDate(2025, 12, 31));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusage")), 0);
    ctx().optionno = 580;
    ctx().viewyear = 2025;
    qv::menuCountOptionUse(QDate(2025, 12, 31));
    qv::menuCountOptionUse(QDate(2026, 1, 1));
    qv::menuCountOptionUse(QDate(2026, 1, 15));
    EXPECT_EQ(ctx().viewyear, 2025) << "the year viewed is not the counter's";
    EXPECT_EQ(value(QStringLiteral("select u2show12 from qvusage where u2comp = 'ABC' and u2option = 580 and u2year = 2025")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select u2show1 from qvusage where u2comp = 'ABC' and u2option = 580 and u2year = 2026")).toInt(), 2);
    // A month without any use stays null and is not set to 0, so a reader of these columns has to
    // allow for null.
    EXPECT_TRUE(value(QStringLiteral("select u2show2 from qvusage where u2comp = 'ABC' and u2option = 580 and u2year = 2026")).isNull());
}

// Three clicks on one item, each getting one step further: no employees, then transactions already
// there, then the screen opens.
TEST_F(MenuTest, PayUpdateRefusesWhenThePeriodAlreadyHasTransactions)
{
    registerScreen(QStringLiteral("Tqvpayupdate"));
    menu->click(QStringLiteral("PayUpdate1"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please take on employees first")});

    employee("    1");
    // Matches the period of the history row inserted below, and it is the number the message
    // names.
    ctx().startperiod = 3;
    // History in the period still awaiting its update, as the history import leaves it (it writes the
    // current period's rows): the pay update writes a period's history and marks the period updated
    // in one transaction, so no pay run leaves this state. Only the keys are read.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period) values ('ABC', '    1', 2025, 3)"));
    dialogs->clear();
    menu->click(QStringLiteral("PayUpdate1"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("There are already transactions for period 3")});
    EXPECT_TRUE(opened.empty());

    // Only the history row is removed before the next click, so that row alone was the cause of
    // the refusal.
    sql(QStringLiteral("delete from qvtran"));
    dialogs->clear();
    menu->click(QStringLiteral("PayUpdate1"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvpayupdate"));
    EXPECT_EQ(opened[0].menutag, 138);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusage where u2option = 598")), 1);
}

// The cost-centre analysis screen can rewrite the year-to-date lines ("Reset Pay Points"): every
// item that opens it is refused under enquiry access and opens it otherwise.
TEST_F(MenuTest, EveryItemOpeningTheCostCentreAnalysisIsRefusedUnderEnquiryAccess)
{
    registerScreen(QStringLiteral("Tqvaccum"));
    employee("    1");
    const QStringList items{QStringLiteral("Reports|Labour Costs|Cost Centre Analysis"),
                            QStringLiteral("Reports|Other Options|Previous Formats|Cost Centre Analysis original"),
                            QStringLiteral("Year End|Year to Date Reports|Cost Centre Analysis")};
    // The employee and the registered screen are in place already, which leaves the access level
    // as the only reason to refuse.
    ctx().accesslevel = QStringLiteral("E");
    for (const QString& item : items)
        menu->click(item);
    // All three items are clicked before the check, so one that stayed silent or opened the screen
    // would make the list too short.
    EXPECT_EQ(dialogs->texts(), QStringList(3, qv::kEnquireOnly));
    EXPECT_TRUE(opened.empty());
    ctx().accesslevel = QStringLiteral("Y");
    dialogs->clear();
    for (const QString& item : items)
        menu->click(item);
    // On failure the dialog texts are printed, as they tell which check stopped an item.
    ASSERT_EQ(opened.size(), 3u) << dialogs->texts().join('|').toStdString();
    for (const auto& o : opened)
        EXPECT_EQ(o.screen, QStringLiteral("Tqvaccum"));
}

// The menu hides these items under enquiry access; a click that reaches them anyway has to be
// refused too, even for a printout that changes no data.
TEST_F(MenuTest, EnquiryAccessRefusesWhatTheAdaptationHidesEvenWhereItChangesNothing)
{
    registerScreen(QStringLiteral("Tqvqpp6"));
    employee("    1");
    ctx().accesslevel = QStringLiteral("E");
    menu->click(QStringLiteral("Year End|Print P6s"));
    menu->click(QStringLiteral("Year End|Final FDS Run|FDS Control Totals"));
    menu->click(QStringLiteral("Year End|Backup"));
    EXPECT_EQ(dialogs->texts(), QStringList(3, qv::kEnquireOnly));
    EXPECT_TRUE(opened.empty());
    ctx().accesslevel = QStringLiteral("Y");
    // The same item opens once the level is "Y", so the refusal above was due to access and not to
    // the state of the company.
    menu->click(QStringLiteral("Year End|Print P6s"));
    EXPECT_EQ(opened.size(), 1u);
}

// These items go round the usual start of an item, so each click is checked for whether the menu
// was still visible while the screen ran. No employee is inserted: they open without one.
TEST_F(MenuTest, YtdReportsAndUserExportOpenWithoutTheItemFrameStart)
{
    menu->show();
    // Set by hand, so that the unchanged title below can be told from one that was never set.
    ctx().progtitle = QStringLiteral("Quorin");
    // Current New Standards: the menu stays shown, the heading stays "Quorin".
    menu->click(QStringLiteral("Reports|Current New Standards|Current PAYE"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvexreport"));
    EXPECT_TRUE(opened[0].menuVisible);
    EXPECT_EQ(opened[0].progtitle, QStringLiteral("Quorin"));
    // The export number is not part of Opened, so it is read from the context, where it stays
    // after the click.
    EXPECT_EQ(ctx().exportno, 103);
    EXPECT_EQ(ctx().userreportmode, QStringLiteral("P"));
    // TaRMS YTD Export hides the menu itself; the TaRMS menu's items leave it shown.
    menu->click(QStringLiteral("Reports|Other Options|PAYE Testing|TaRMS YTD Export"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].screen, QStringLiteral("Tqveytdreport"));
    EXPECT_FALSE(opened[1].menuVisible);
    EXPECT_EQ(opened[1].reportno, 10);
    EXPECT_EQ(opened[1].periodrange, QStringLiteral("Y"));
    menu->click(QStringLiteral("Zimra TaRMS|Import Tin Numbers"));
    ASSERT_EQ(opened.size(), 3u);
    // Visible again during this run, although the export before it had hidden the menu.
    EXPECT_TRUE(opened[2].menuVisible);
    EXPECT_EQ(opened[2].reportno, 13);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MenuTest, ItemRefusalsOfTheirOwn)
{
    // setup is a tag that the loop below interprets, not SQL: it names the one switch that differs
    // from the default for that case.
    struct Case {
        const char* item;
        const char* setup;
        const char* message;   // empty: refused without a message
    } cases[] = {
        {"Reports|Current Earnings|All Allowances", "c3finalfds=Y", "This report is not available for a Final FDS Pay Run"},
        {"Reports|Reports by Period|Govt Stats|Manpower and Stds", "", "Mandev and Stds Flags set to No so Nothing to Report!"},
        {"Reports|Current Deductions|Mandev + Stds Levy", "c2f6=Y", ""},
        {"YTD Enquiries|Archived Employees|Transaction Enquiry", "", "No Archived Employees"},
    };
    for (const Case& k : cases) {
        // Both switches go back to "N" for every case; otherwise the final FDS flag of the first
        // would still be set when the later ones run.
        ctx().c3finalfds = QStringLiteral("N");
        sql(QStringLiteral("update qvcompany set c2f6 = 'N'"));
        const QString setup = QString::fromLatin1(k.setup);
        if (setup == QLatin1String("c3finalfds=Y"))
            ctx().c3finalfds = QStringLiteral("Y");
        if (setup == QLatin1String("c2f6=Y"))
            sql(QStringLiteral("update qvcompany set c2f6 = 'Y'"));
        dialogs->clear();
        menu->click(QString::fromLatin1(k.item));
        EXPECT_TRUE(opened.empty()) << k.item;
        // The levy item has an empty message: it must neither open a screen nor say anything, so
        // the absence of texts is checked as well.
        if (*k.message)
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(k.message)}) << k.item;
        else
            EXPECT_TRUE(dialogs->texts().isEmpty()) << k.item;
    }
    // With a levy switch on, Manpower and Stds opens Common Reports for report 51.
    ctx().p7flag57 = QStringLiteral("Y");
    menu->click(QStringLiteral("Reports|Reports by Period|Govt Stats|Manpower and Stds"));
    // This item was refused in the second case above; the flag is what lets it through now.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].reportno, 51);
}

// Both items depend on the mark in the settings row: "N" refuses them with the same message, "A"
// lets them open.
TEST_F(MenuTest, BothItf16ItemsWaitForTheCompleteYtdTotals)
{
    registerScreen(QStringLiteral("Tqvfdsdisc"));
    // One employee is present, so the missing totals are the reason that the message gives.
    employee("00001");
    a33rdquestRow("N");
    for (const char* item : {"Year End|Zimra ITF 16", "Year End|Excel FDS Disc"}) {
        dialogs->clear();
        menu->click(QString::fromLatin1(item));
        EXPECT_TRUE(opened.empty()) << item;
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please run the Complete YTD Totals Report")}) << item;
    }
    // Changes the table row only, not the context, so the items must read the mark at the click.
    a33rdquestRow("A");
    dialogs->answer(qv::Answer::No);   // no backup first
    menu->click(QStringLiteral("Year End|Zimra ITF 16"));
    menu->click(QStringLiteral("Year End|Excel FDS Disc"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvfdsdisc"));
    EXPECT_EQ(opened[1].screen, QStringLiteral("Tqvfdsdisc"));
}

// A flag left in the context by another item must not leak into this one, so the test starts from
// the wrong value and expects the click to overwrite it.
TEST_F(MenuTest, YtdTarmsExportAsksForTheNewLayout)
{
    ctx().ytdexportflag = QStringLiteral("Y");   // left by the Original TaRMS Export
    menu->click(QStringLiteral("Year End|YTD TaRMS Export"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].reportno, 10);
    EXPECT_EQ(ctx().ytdexportflag, QStringLiteral("N"));
}

// The lower-case spelling of the account is refused and the upper-case one accepted, so the
// comparison is case-sensitive.
TEST_F(MenuTest, UsersNeedsTheAdministratorAccount)
{
    registerScreen(QStringLiteral("Tqvuser"));
    QString user;
    // The name is captured by reference, so assigning to the variable between clicks changes whom
    // the menu sees without setting the hook again.
    qv::menuHooks().databaseUserName = [&] { return user; };
    menu->click(QStringLiteral("Security|Users"));
    user = QStringLiteral("glovebird_ops");
    menu->click(QStringLiteral("Security|Users"));
    EXPECT_EQ(dialogs->texts(), QStringList(2, QStringLiteral("You do not have permissions to manage users.")));
    EXPECT_TRUE(opened.empty());
    user = QStringLiteral("GLOVEBIRD_OPS");
    menu->click(QStringLiteral("Security|Users"));
    EXPECT_EQ(opened.size(), 1u);
}

// Both buttons open the same screen; only the report number, 8 or 9, tells it which mode was asked
// for.
TEST_F(MenuTest, EmailButtonsOpenTheEmailScreenInTheirModes)
{
    registerScreen(QStringLiteral("Tqvemail"));
    menu->findChild<QPushButton*>(QStringLiteral("btnsendemail"))->click();
    menu->findChild<QPushButton*>(QStringLiteral("btnsendbackup"))->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].reportno, 8);
    EXPECT_EQ(opened[1].reportno, 9);
    ctx().accesslevel = QStringLiteral("E");
    menu->findChild<QPushButton*>(QStringLiteral("btnsendbackup"))->click();
    EXPECT_EQ(dialogs->last(), qv::kEnquireOnly);
    // Still two, so the refused third click did not reach the screen.
    EXPECT_EQ(opened.size(), 2u);
}

// Follows a completed run from the first question to the offer afterwards, with counters in place
// of the real log, backup and fix.
TEST_F(MenuTest, CompletedPayGenerationLogsAndOffersTheBackupAfterwards)
{
    int logs = 0, backups = 0, fixes = 0;
    qv::menuHooks().logRunBackup = [&] { ++logs; };
    qv::menuHooks().backupDatabase = [&] { ++backups; };
    qv::menuHooks().adjustmentFix = [&] { ++fixes; };
    // Replaces the screen registered by SetUp. The runner returns at once, so the factory itself
    // sets the mark that a finished run would leave, and the menu finds it when it looks after the
    // screen.
    qv::screens().registerScreen(QStringLiteral("Tqvpaygen"), [](QWidget* parent) {
        auto* d = new QDialog(parent);
        d->setObjectName(QStringLiteral("Tqvpaygen"));
        ctx().paygendone = QStringLiteral("Y");   // the run completed
        return d;
    });
    setPayState("Y", "N");
    // The answers are used in the order they are queued: No for the question before the run, Yes
    // for the one after it.
    dialogs->answer(qv::Answer::No);    // before the run
    dialogs->answer(qv::Answer::Yes);   // after the run
    menu->click(QStringLiteral("paygen"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].callmode, QStringLiteral("C"));
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Do you want to Backup your Database before running the Pay Generation?"),
                                             QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?")}));
    EXPECT_EQ(logs, 1);
    // One backup with the answers No and Yes, so it belongs to the question after the run.
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(ctx().backupactive, QStringLiteral("Y"));
    // The reminder button pressed with the panel marked open: the panel is closed.
    EXPECT_EQ(ctx().reminderhidden, QStringLiteral("Y"));
    EXPECT_EQ(menu->findChild<QPushButton*>(QStringLiteral("btnmemo"))->text(), QStringLiteral("&Show Reminder"));
    EXPECT_FALSE(menu->findChild<QWidget*>(QStringLiteral("edtmemo1"))->isVisibleTo(menu.get()));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvusage where u2option = 590")), 1);
    EXPECT_EQ(fixes, 1);

    // Once the settings carry "G" the one-off fix does not run again.
    sql(QStringLiteral("update qvquest set q1flag98 = 'G' where q1comp = 'ABC'"));
    dialogs->answer(qv::Answer::No);
    dialogs->answer(qv::Answer::No);
    menu->click(QStringLiteral("paygen"));
    // The second run did open its screen, so the unchanged fix count is due to the "G" and not to
    // a refusal.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(fixes, 1);
}

TEST_F(MenuTest, SingleStationReopensTheConnectionAfterEachItemSoItsWorkIsCommitted)
{
    // Reverses the "Y" of SetUp, which keeps one connection open between items.
    ctx().p7flag89 = QStringLiteral("N");
    menu->click(QStringLiteral("Reports|Set Up Files"));
    ASSERT_EQ(opened.size(), 1u);
    // Open again after the click, so the next item can use the database without connecting first.
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    // The use count reached the file: another connection sees it.
    qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("other")));
    // Uses the same file through a connection of its own, which does not see another connection's
    // uncommitted work. Reading the count through the menu's connection would pass without a
    // commit.
    other.setDatabaseName(company.fileName());
    other.open();
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from qvusage where u2option = 601")).toInt(), 1);
    other.close();
}

} // namespace

namespace {

TEST_F(MenuTest, YtdNssaDeductionsOpensTheNssaReportByPeriod)
{
    registerScreen(QStringLiteral("Tqvqgnssa"));
    menu->click(QStringLiteral("NSSA Returns|YTD Returns|YTD NSSA Deductions"));
    ASSERT_EQ(opened.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(opened[0].screen, QStringLiteral("Tqvqgnssa"));
    // The screen is told apart from its other uses by these three values: report 91, by period,
    // and not the year range "Y" that the TaRMS YTD export asks for.
    EXPECT_EQ(opened[0].reportno, 91);
    EXPECT_EQ(opened[0].callmode, QStringLiteral("P"));
    EXPECT_EQ(opened[0].periodrange, QStringLiteral("N"));
}

} // namespace

namespace {

TEST_F(MenuTest, ResetEditModesClearsTheEditModesLeftByStationsOfThisCompanyOnly)
{
    // Gives two companies the same two employee numbers, all four in edit mode. A reset that
    // filtered by number or not at all would also clear the rows of XYZ.
    for (const char* comp : {"ABC", "XYZ"})
        for (const char* number : {"    1", "    2"})
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1editmode) values (?, ?, '  1', 'Y')"),
                {QString::fromLatin1(comp), QString::fromLatin1(number)});
    auto* button = menu->findChild<QPushButton*>(QStringLiteral("btncleareditmode"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1editmode = 'Y'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1editmode = 'Y'")), 2);
    // The reset must not leave the company marked as in use, or the mark would outlast the click.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcompany where c2comp = 'ABC' and c2poweron = 'Y'")), 0) << "the lock is released";
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('\n').toStdString();
}

} // namespace

// Every row of the menu, clicked once on a company with one employee, answering No to every
// question: each opens a screen or a web page, or tells the operator something. A row that has
// nothing to run says that the option is not available; none is silent.
TEST_F(MenuTest, NoItemOfTheMenuIsSilentWhenClicked)
{
    menu->FormActivate();
    employee("    1");
    // The default covers any number of questions, so no row needs answers of its own and none can
    // start a backup by a Yes.
    dialogs->setDefaultAnswer(qv::Answer::No);
    QStringList webPages;
    qv::screens().setWebOpener([&webPages](const QString& page) { webPages << page; });
    // The log backup for the maker stands in for the zip (the backup tests make the real one).
    qv::menuHooks().logRunBackup = [] { qv::LogRunBackup(); };
    qv::runLogServices().d18brelcovelogbackup = [] { qv::backupvars().lastzip = QStringLiteral("/backups/ABC quorinm.zip"); };
    QStringList silent;
    int nothingRows = 0;
    for (const qv::MenuItemDef& d : qv::menuItems()) {
        const QString path = QString::fromUtf8(d.path);
        // Separators share the table with the items and are known by a path that ends in "|-".
        if (path.endsWith(QLatin1String("|-")))
            continue;   // a separator line
        SCOPED_TRACE(path.toStdString());
        // All three records are emptied for each row, so `said` judges this click alone and not
        // what an earlier row left.
        dialogs->clear();
        opened.clear();
        webPages.clear();
        // Shown again for each row, because the item before it may have hidden the menu.
        menu->show();
        // Clicked by name and not by path; the first test makes sure that the names are unique.
        menu->click(QString::fromLatin1(d.name));
        const bool said = !dialogs->texts().isEmpty() || !opened.empty() || !webPages.isEmpty();
        // Collected and not failed at once, so a single run lists every silent row.
        if (!said)
            silent << path;
        if (d.opener == qv::Opener::Nothing) {
            ++nothingRows;
            // A row with nothing to run must give exactly this one message; for the other rows any
            // reaction is enough.
            EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
        }
    }
    // TearDown restores the menu hooks but not these services, so the stub is removed here.
    qv::runLogServices() = {};
    // Pins the number of rows without a screen. Giving one of them a screen, or adding another
    // such row, means changing the 17.
    EXPECT_EQ(nothingRows, 17);
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QLatin1Char('\n')).toStdString();
}
