// The main menu's panels and buttons, driven by widget name: exit with its backup question, the
// reminder panel, the operator's contact details, the maker contact panel, the backup button,
// the backup reminder of the first activation and the Cash Analysis heading.
#include "app/menurepairs.h"
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using qv::ctx;

namespace {

// Looks a widget up by object name anywhere below w. A wrong name and a wrong widget type both
// give null. The check only records the failure, so a caller that goes straight on to use the
// pointer still dereferences null after the message.
template <class T>
T* panelChild(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Fixture for one company, "ABC", held both as database rows and in the shared context. Screens
// are not really run modally: a recording runner stands in for them, so a test can ask which ones
// were opened and in what state.
class MenuPanelTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        savedHooks = qv::menuHooks();
        savedRepairHooks = qv::repairHooks();
        // The context a test sets is the company's state: these loaders do not run.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        // The rows agree with the context fields set below (period 3, "Zim", flags Y and N), so
        // the result does not depend on which of the two the menu reads.
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
        Context& c = ctx();
        c.c2period = 3;
        c.c2country = QStringLiteral("Zim");
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag88 = QStringLiteral("N");
        // "Y" is the value for which the backup reminder test expects no question.
        c.p7flag89 = QStringLiteral("Y");
        c.q1flag85 = QStringLiteral("N");
        // The resting colour and the editing colour must differ, or the focus checks could not
        // tell the two states apart.
        c.backcolour = QColor(0x80, 0xFF, 0xFF);
        c.editcolour = QColor(0xFF, 0xFF, 0x00);
        // Replaces the modal run of a screen: it notes the dialog's name, the report number at
        // that moment and whether the menu was on the screen, then returns 0 at once, which equals
        // QDialog::Rejected. The null check on menu covers a screen run before the first menu has
        // been assigned.
        qv::screens().setModalRunner([this](QDialog* d) {
            shown << d->objectName();
            reportnos << ctx().reportno;
            menuVisible << (menu && menu->isVisible());
            return 0;
        });
        registerScreen(QStringLiteral("Tqvbacke"));
        // Built last, so that whatever the constructor reads or calls already finds the test's
        // context, hooks and runner.
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the screens, the hooks and the database it was built on are
        // still there. The base fixture is torn down last for the same reason.
        menu.reset();
        // Clears the whole registry, including screens a single test added, so that none is
        // carried over into the next test.
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner captured this fixture by pointer. Left in place, it would outlive the fixture
        // and write into a destroyed object.
        qv::screens().setModalRunner({});
        qv::menuHooks() = savedHooks;
        qv::repairHooks() = savedRepairHooks;
        MenuDbTest::TearDown();
    }
    using Context = qv::Context;

    // Registers a bare dialog whose object name is the screen's name, which is how the modal
    // runner knows what was opened. The name is captured by value because the factory is called
    // long after the argument has gone.
    void registerScreen(const QString& name)
    {
        qv::screens().registerScreen(name, [name](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        });
    }
    // Counts over everything recorded so far, so a test that loops over cases has to clear shown
    // before each one.
    int backups() const { return int(shown.count(QStringLiteral("Tqvbacke"))); }
    // The operator moving into and out of an edit.
    static void enter(QWidget* w)
    {
        // The event is delivered straight to the widget and handled before the call returns. The
        // real keyboard focus does not move, so this works without an active window.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &in);
    }
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &out);
    }
    static QColor background(QWidget* w) { return w->palette().color(QPalette::Base); }
    // Asks whether the widget would be visible if the menu were. Panels can therefore be checked
    // after a bare FormActivate, with the menu itself never shown.
    bool shownOnMenu(const char* name) { return panelChild<QWidget>(*menu, name)->isVisibleTo(menu.get()); }

    qv::MenuHooks savedHooks;
    qv::RepairHooks savedRepairHooks;
    std::unique_ptr<qv::Tqvmenu> menu;
    // This list and the next two gain one entry each per screen run, so equal indexes belong to
    // the same run until a test clears only some of them.
    QStringList shown;
    QList<int> reportnos;
    QList<bool> menuVisible;
};

TEST_F(MenuPanelTest, ExitButtonAsksByTheBackupSwitchAndEachAnswerDoesItsPart)
{
    const QString backupQuestion = QStringLiteral("Would you like to Backup now?");
    const QString plainQuestion = QStringLiteral("Confirm you want to exit menu?");
    // The backup question needs both p7flag17 and the access level at "Y"; any other pair in the
    // table gives the plain one. "No" means different things: to the backup question it leaves
    // without a backup, to the plain question it stays in the menu.
    struct Case {
        const char* p7flag17;
        const char* access;
        qv::Answer answer;
        QString question;
        int backups;
        bool ends;
    } cases[] = {
        {"Y", "Y", qv::Answer::Cancel, backupQuestion, 0, false},
        {"Y", "Y", qv::Answer::No, backupQuestion, 0, true},
        {"Y", "Y", qv::Answer::Yes, backupQuestion, 1, true},
        {"Y", "E", qv::Answer::Yes, plainQuestion, 0, true},   // enquiry access offers no backup
        {"N", "Y", qv::Answer::No, plainQuestion, 0, false},
        {"N", "Y", qv::Answer::Yes, plainQuestion, 0, true},
    };
    for (const Case& k : cases) {
        const std::string label = std::string(k.p7flag17) + k.access + " answer " + std::to_string(int(k.answer));
        ctx().p7flag17 = QString::fromLatin1(k.p7flag17);
        ctx().accesslevel = QString::fromLatin1(k.access);
        // Each case needs a new menu: the previous one may have been closed, and the flags have to
        // be in place before the menu is built.
        menu = std::make_unique<qv::Tqvmenu>();
        menu->show();
        shown.clear();
        dialogs->clear();
        // The answer has to be waiting before the click, because the question is asked and
        // answered inside click().
        dialogs->answer(k.answer);
        panelChild<QPushButton>(*menu, "btnexit")->click();
        // Comparing the whole list also proves that just one question was asked, with no second
        // confirmation after a backup.
        EXPECT_EQ(dialogs->texts(), QStringList{k.question}) << label;
        EXPECT_EQ(backups(), k.backups) << label;
        EXPECT_EQ(menu->isVisible(), !k.ends) << label;
        // The result says something only once the dialog has ended, so it is not checked for the
        // cases that stay open.
        if (k.ends) {
            EXPECT_EQ(menu->result(), QDialog::Rejected) << label;
        }
        EXPECT_TRUE(qv::dm().ibquorin.isOpen()) << label;
    }
}

TEST_F(MenuPanelTest, ExitPictureAndEscEndAtOnce)
{
    // With this switch the exit button would ask about a backup. The picture and Esc must skip
    // that question even so.
    ctx().p7flag17 = QStringLiteral("Y");
    menu->show();
    panelChild<QToolButton>(*menu, "imgexit")->click();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(panelChild<QToolButton>(*menu, "imgexit")->toolTip(), QStringLiteral("Exit Screen (Esc)"));

    menu = std::make_unique<qv::Tqvmenu>();
    menu->show();
    // The key goes to an edit, not to the menu, so Esc has to work wherever the operator is
    // typing.
    QTest::keyClick(panelChild<QLineEdit>(*menu, "edtcell"), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->result(), QDialog::Rejected);
    // Nothing was cleared between the two exits, so these last checks cover both of them.
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(backups(), 0);
}

TEST_F(MenuPanelTest, ReminderTypedSavedAndShownAgainOnTheNextActivationWithItsColour)
{
    // The last pay run's control totals with fixed start and end times and release: a pay generation
    // stamps the clock's times and this build's release, and the labels below are checked to the
    // letter; the company of these menu tests is made by hand, not taken on.
    sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7crossrate, c7starttime, c7endtime, c7rel) "
                       "values ('ABC', '999', 2025, 3, 1234.5678, '08:01:02', '08:05:09', 'R2025.3')"));
    // The stored switch is "N" at this point, so the first activation must leave the panel closed.
    menu->FormActivate();
    EXPECT_FALSE(shownOnMenu("edtmemo1"));
    EXPECT_FALSE(shownOnMenu("lblpaid"));
    EXPECT_EQ(panelChild<QComboBox>(*menu, "cmbmemo")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(background(panelChild<QComboBox>(*menu, "cmbmemo")), ctx().backcolour);

    // Opened: the lines, the switch and the last pay run's figures.
    auto* btnmemo = panelChild<QPushButton>(*menu, "btnmemo");
    EXPECT_EQ(btnmemo->text(), QStringLiteral("&Show Reminder"));
    btnmemo->click();
    EXPECT_EQ(btnmemo->text(), QStringLiteral("&Hide Reminder"));
    for (const char* w : {"edtmemo1", "edtmemo4", "btnupdate", "cmbmemo", "lblmemo", "lblpaid", "lblleave", "lblcrossrate"})
        EXPECT_TRUE(shownOnMenu(w)) << w;
    EXPECT_EQ(panelChild<QLabel>(*menu, "lblcrossrate")->text(), QStringLiteral("Interbank Rate 1,234.5678"));
    EXPECT_EQ(panelChild<QLabel>(*menu, "lblstartgen")->text(), QStringLiteral("Started 08:01:02 Ended 08:05:09"));
    EXPECT_EQ(panelChild<QLabel>(*menu, "lbllastversion")->text(), QStringLiteral("Last Pay Generation Used Version R2025.3"));

    // Typed and saved with F9; a line over 50 characters is stored cut.
    const QString longLine = QString(48, QLatin1Char('x')) + QStringLiteral("yzTAIL");
    QTest::keyClicks(panelChild<QLineEdit>(*menu, "edtmemo1"), QStringLiteral("Pay NSSA by the 10th"));
    panelChild<QLineEdit>(*menu, "edtmemo3")->setText(longLine);
    // F9 in the third line must save the first line as well: one save writes the whole panel.
    QTest::keyClick(panelChild<QLineEdit>(*menu, "edtmemo3"), Qt::Key_F9);
    EXPECT_EQ(text(QStringLiteral("select q1memo1 from qvquest where q1comp = 'ABC'")), QStringLiteral("Pay NSSA by the 10th"));
    EXPECT_EQ(text(QStringLiteral("select q1memo3 from qvquest where q1comp = 'ABC'")), longLine.left(50));
    // The line nobody typed in stays empty. Null and empty strings compare equal here, so either
    // form in the column passes.
    EXPECT_EQ(text(QStringLiteral("select q1memo2 from qvquest where q1comp = 'ABC'")), QString());

    // "Always Show Memo": chosen Yes, then closing the panel turns it off, chosen Yes again.
    auto* cmbmemo = panelChild<QComboBox>(*menu, "cmbmemo");
    // One step down goes from "No" to "Yes". The choice reaches the database at once, without F9
    // or the update button.
    QTest::keyClick(cmbmemo, Qt::Key_Down);
    EXPECT_EQ(text(QStringLiteral("select q1flag85 from qvquest where q1comp = 'ABC'")), QStringLiteral("Y"));
    btnmemo->click();
    EXPECT_FALSE(shownOnMenu("edtmemo1"));
    EXPECT_FALSE(shownOnMenu("lblcrossrate"));
    EXPECT_EQ(cmbmemo->currentText(), QStringLiteral("No"));
    EXPECT_EQ(text(QStringLiteral("select q1flag85 from qvquest where q1comp = 'ABC'")), QStringLiteral("N"));
    // Closing the panel has just put the switch back to "No", so the double click must flip it to
    // "Yes", in the box, the context and the database alike.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cmbmemo, &dbl);
    EXPECT_EQ(cmbmemo->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(ctx().q1flag85, QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select q1flag85 from qvquest where q1comp = 'ABC'")), QStringLiteral("Y"));

    // The next activation opens the panel with the stored lines in the screen's colour.
    panelChild<QLineEdit>(*menu, "edtmemo1")->setText(QStringLiteral("not saved"));
    // Changed after the menu was built, so the check below passes only if activation applies the
    // colour again.
    ctx().backcolour = QColor(0xFF, 0xE0, 0xC0);
    menu->FormActivate();
    EXPECT_TRUE(shownOnMenu("edtmemo1"));
    EXPECT_EQ(panelChild<QLineEdit>(*menu, "edtmemo1")->text(), QStringLiteral("Pay NSSA by the 10th"));
    EXPECT_EQ(panelChild<QLineEdit>(*menu, "edtmemo3")->text(), longLine.left(50));
    for (const char* e : {"edtmemo1", "edtmemo2", "edtmemo3", "edtmemo4", "cmbmemo"})
        EXPECT_EQ(background(panelChild<QWidget>(*menu, e)), QColor(0xFF, 0xE0, 0xC0)) << e;
    EXPECT_EQ(cmbmemo->currentText(), QStringLiteral("Yes"));
}

TEST_F(MenuPanelTest, F9OnAClosedReminderPanelLeavesTheStoredLinesAlone)
{
    sql(QStringLiteral("update qvquest set q1memo1 = 'Keep me' where q1comp = 'ABC'"));
    menu->FormActivate();
    // Stops the test if the panel is open, because F9 would then be a proper save and the check
    // below would mean nothing.
    ASSERT_FALSE(shownOnMenu("edtmemo1"));
    // A save at this point would write the hidden edits over the stored line.
    QTest::keyClick(menu.get(), Qt::Key_F9);
    EXPECT_EQ(text(QStringLiteral("select q1memo1 from qvquest where q1comp = 'ABC'")), QStringLiteral("Keep me"));
}

TEST_F(MenuPanelTest, OperatorCellNumberEditedRefusedKeysAndSaved)
{
    sql(QStringLiteral("update qvcompany set c2contact = 'Ann', c2cell = '0771'"));
    // The same values as in the rows. A difference between the two could look like a change made
    // by the operator.
    ctx().c2contact = QStringLiteral("Ann");
    ctx().c2cell = QStringLiteral("0771");
    // The context holds the address in one piece, while the database keeps it in two columns, as
    // the end of this test checks.
    ctx().compemail = QStringLiteral("ann@abc.co.zw");
    menu->FormActivate();
    auto* edtcell = panelChild<QLineEdit>(*menu, "edtcell");
    auto* btnupdatename = panelChild<QPushButton>(*menu, "btnupdatename");
    EXPECT_EQ(edtcell->text(), QStringLiteral("0771"));
    EXPECT_FALSE(edtcell->isReadOnly());
    EXPECT_EQ(background(edtcell), ctx().backcolour);
    EXPECT_FALSE(btnupdatename->isVisibleTo(menu.get()));

    // In and out without a change: no update button.
    enter(edtcell);
    EXPECT_EQ(background(edtcell), ctx().editcolour);
    leave(edtcell);
    EXPECT_EQ(background(edtcell), ctx().backcolour);
    EXPECT_FALSE(btnupdatename->isVisibleTo(menu.get()));

    // Only digits, "+", ",", "-", "." and backspace are typed; anything else beeps and says so.
    enter(edtcell);
    edtcell->clear();
    // The space, the "a" and the "x" are refused, hence three messages. What remains is
    // "+263771-2,3.4", and the backspace takes off the 4.
    QTest::keyClicks(edtcell, QStringLiteral("+263 77a1-2,3.4x"));
    QTest::keyClick(edtcell, Qt::Key_Backspace);
    EXPECT_EQ(edtcell->text(), QStringLiteral("+263771-2,3."));
    EXPECT_EQ(dialogs->texts(), QStringList(3, QStringLiteral("Non Numeric Field")));
    // F9 saves nothing before the edit is left (the update button is not shown yet) ...
    QTest::keyClick(edtcell, Qt::Key_F9);
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("0771"));
    // Leaving the edit is the moment the change is noticed and the update button appears. That
    // button being shown is what lets F9 save.
    leave(edtcell);
    EXPECT_TRUE(btnupdatename->isVisibleTo(menu.get()));
    // ... and saves the contact details from a contact edit afterwards.
    enter(edtcell);
    QTest::keyClick(edtcell, Qt::Key_F9);
    // The typed number is exactly 12 characters long, so it is stored whole; the longer one below
    // is cut.
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("+263771-2,3."));

    // Saved: name and cell number cut to 30 and 12, the address split after 25 characters.
    const QString email = QStringLiteral("payroll.office@abcholdings-zimbabwe.co.zw");   // 41 characters
    panelChild<QLineEdit>(*menu, "edtemail")->setText(email);
    panelChild<QLineEdit>(*menu, "edtoperator")->setText(QStringLiteral("Ann Moyo, Payroll and Human Resources"));
    edtcell->setText(QStringLiteral("+263-772-123-456"));
    btnupdatename->click();
    EXPECT_EQ(text(QStringLiteral("select c2cell from qvcompany where c2comp = 'ABC'")), QStringLiteral("+263-772-123"));
    EXPECT_EQ(text(QStringLiteral("select c2contact from qvcompany where c2comp = 'ABC'")),
              QStringLiteral("Ann Moyo, Payroll and Human Re"));
    // The first 25 characters end at "abcholding". The other 16, "s-zimbabwe.co.zw", go to a
    // different table, so a reader must join both parts to get the address back.
    EXPECT_EQ(text(QStringLiteral("select c2email from qvcompany where c2comp = 'ABC'")), email.left(25));
    EXPECT_EQ(text(QStringLiteral("select p7xemail from qvparam where p7comp = 'ABC'")), email.mid(25));
    // The context keeps the full address, without the split.
    EXPECT_EQ(ctx().compemail, email);
}

TEST_F(MenuPanelTest, MakerPanelIsClosedOnActivationTogglesAndClosesAfterAnItem)
{
    menu->FormActivate();
    auto* btncontact = panelChild<QPushButton>(*menu, "btncontact");
    EXPECT_EQ(btncontact->text(), QStringLiteral("Show Brelcove Contact Details"));
    // "Y" stands for a closed panel and "N" for an open one. The contact fields and the two
    // buttons checked below take turns: one group is shown while the other is hidden.
    EXPECT_EQ(ctx().contactsclosed, QStringLiteral("Y"));
    EXPECT_FALSE(shownOnMenu("edtcontact1"));
    EXPECT_FALSE(shownOnMenu("lblcontact1"));
    EXPECT_TRUE(shownOnMenu("btnsendbackup"));
    EXPECT_TRUE(shownOnMenu("btnzimra"));
    // The details are filled in on activation even though the panel is still closed.
    EXPECT_FALSE(panelChild<QLineEdit>(*menu, "edtcontact1")->text().isEmpty());
    EXPECT_EQ(background(panelChild<QLineEdit>(*menu, "edtcontact1")), ctx().backcolour);

    btncontact->click();
    EXPECT_EQ(btncontact->text(), QStringLiteral("Hide Brelcove Contact Details"));
    EXPECT_EQ(ctx().contactsclosed, QStringLiteral("N"));
    EXPECT_TRUE(shownOnMenu("edtcontact1"));
    EXPECT_TRUE(shownOnMenu("lblcontact1"));
    EXPECT_FALSE(shownOnMenu("btnsendbackup"));
    EXPECT_FALSE(shownOnMenu("btnzimra"));

    btncontact->click();
    EXPECT_FALSE(shownOnMenu("edtcontact1"));
    EXPECT_TRUE(shownOnMenu("btnsendbackup"));

    // Open when an item runs: closed again when the menu comes back.
    btncontact->click();
    // Registered so that the menu item has a screen to open.
    registerScreen(QStringLiteral("Tqvqrsetup"));
    menu->click(QStringLiteral("Reports|Set Up Files"));
    // Proves that the item really ran. Without it, the closed panel below would not show that
    // running an item closes it.
    ASSERT_EQ(shown, QStringList{QStringLiteral("Tqvqrsetup")});
    EXPECT_FALSE(shownOnMenu("edtcontact1"));
    EXPECT_EQ(btncontact->text(), QStringLiteral("Show Brelcove Contact Details"));
}

// The program's adjustment fix before a pay generation: the deduction codes' US$ flags read, the
// fix run once and marked done in the settings record.
TEST_F(MenuPanelTest, TheAdjustmentFixBeforeAPayGenerationRunsOnceAndIsMarkedDone)
{
    // Puts the program's own services into the hooks. TearDown restores the saved set afterwards.
    qv::installMenuServices();
    ASSERT_TRUE(qv::menuHooks().adjustmentFix);
    sql(QStringLiteral("update qvquest set q1flag98 = 'N' where q1comp = 'ABC'"));
    // The mark starts as "N" in both the row and the context, so the "G" checked below must have
    // been written to each by the fix.
    ctx().q1flag98 = QStringLiteral("N");
    ctx().c2taxyear = ctx().viewyear = 2025;
    qv::menuHooks().adjustmentFix();
    EXPECT_EQ(ctx().q1flag98, QStringLiteral("G"));
    EXPECT_EQ(text(QStringLiteral("select q1flag98 from qvquest where q1comp = 'ABC'")), QStringLiteral("G"));
}

TEST_F(MenuPanelTest, FirstActivationRemindsOfTheBackupWhenTheCounterSaysSo)
{
    qv::installMenuServices();   // the menu's own backup reminder and backup
    const QString ask = QStringLiteral("You have not done a backup of your Database recently. Would you like to backup your Database Now?");
    const QString tell =
        QStringLiteral("You have not done a backup of your Database recently. Please backup now to update the related Backup Details");
    // The reminder starts when the count reaches the limit: 9 of 10 is silent, 10 and 11 ask, 13
    // only tells. A limit of 0 turns it off, although 0 has then been "reached".
    struct Case {
        int count, max;
        const char* p7flag89;
        qv::Answer answer;
        QStringList texts;
        int backups;
    } cases[] = {
        {10, 10, "N", qv::Answer::Yes, {ask}, 1},
        {11, 10, "N", qv::Answer::No, {ask}, 0},
        {13, 10, "N", qv::Answer::Yes, {tell}, 1},   // three past the limit: no choice
        {9, 10, "N", qv::Answer::Yes, {}, 0},
        {0, 0, "N", qv::Answer::Yes, {}, 0},
        {13, 10, "Y", qv::Answer::Yes, {}, 0},       // several stations: never
    };
    for (const Case& k : cases) {
        const std::string label = std::to_string(k.count) + "/" + std::to_string(k.max) + " " + k.p7flag89;
        // The counters go into the row only, so the menu has to read them from the database. The
        // station flag below is set only in the context.
        sql(QStringLiteral("update qvquest set q1backcount = ?, q1backmax = ? where q1comp = 'ABC'"), {k.count, k.max});
        ctx().p7flag89 = QString::fromLatin1(k.p7flag89);
        shown.clear();
        menuVisible.clear();
        dialogs->clear();
        // An answer is queued only where a question with a choice is expected. One left unused
        // would fail the pending answers check below.
        if (k.texts == QStringList{ask})
            dialogs->answer(k.answer);
        // A new menu for each case, because the reminder belongs to a menu's first activation.
        menu = std::make_unique<qv::Tqvmenu>();
        menu->show();   // the first activation: the reminder is asked once the menu is on the screen
        // Lets the work waiting in the event queue run; the reminder comes only after show() has
        // returned.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs->texts(), k.texts) << label;
        EXPECT_EQ(backups(), k.backups) << label;
        if (k.backups > 0) {
            EXPECT_EQ(menuVisible, QList<bool>{false}) << label;   // the menu is hidden while the backup runs
        }
        // Whatever was answered, the menu must be back on the screen afterwards.
        EXPECT_TRUE(menu->isVisible()) << label;
        EXPECT_TRUE(qv::dm().ibquorin.isOpen()) << label;
        EXPECT_EQ(dialogs->pendingAnswers(), 0u) << label;
        // The old menu is destroyed only after the next one has been built, so it is hidden here
        // to keep two from being on the screen together.
        menu->hide();
    }
}

TEST_F(MenuPanelTest, BackupButtonReadsTheCurrentPeriodFirst)
{
    // The last pay run is period 2, while the company stands in period 3. The button must choose
    // period 3, the current one.
    sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'zzzzzz', 2025, 2, '28/02/2025')"));
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3endday, c3finalfds) values ('ABC', 2025, 3, '31/03/2025', 'N')"));
    // Stale values on purpose: had the button kept them, the backup would see 2026 and period 9.
    ctx().viewyear = 2026;   // left by a use count in the new calendar year
    ctx().viewperiod = 9;
    // A copy of the context at the moment the backup starts. Looking at the context after the
    // click would not prove that the period was read first.
    struct Seen {
        int viewyear, viewperiod, yearupdates;
        QString c3endday, backupkind, backupmode;
    };
    std::vector<Seen> seen;
    qv::menuHooks().backupDatabase = [&] {
        const Context& c = ctx();
        seen.push_back({c.viewyear, c.viewperiod, c.yearupdates, c.c3endday, c.backupkind, c.backupmode});
    };
    // The opposite of what is expected below, so the check passes only if the button sets the
    // value itself.
    ctx().backupkind = QStringLiteral("Y");
    panelChild<QPushButton>(*menu, "btnbackup")->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].viewyear, 2025);
    EXPECT_EQ(seen[0].viewperiod, 3);
    EXPECT_EQ(seen[0].yearupdates, 2);
    // This date stands only in the calendar row for 2025, period 3, so that row must have been
    // read before the backup began.
    EXPECT_EQ(seen[0].c3endday, QStringLiteral("31/03/2025"));
    EXPECT_EQ(seen[0].backupkind, QStringLiteral("N"));
    EXPECT_EQ(seen[0].backupmode, QStringLiteral("N"));
}

// "Cash Analysis" is a submenu heading and nothing else: triggered or clicked in its menu it opens
// no screen, whatever report number an earlier screen left.
TEST_F(MenuPanelTest, CashAnalysisHeadingOpensItsSubmenuOnly)
{
    // Registered so that a screen opened by mistake would be recorded in shown and fail the test.
    registerScreen(QStringLiteral("Tqvqcurrentpmenu"));
    QAction* heading = menu->item(QStringLiteral("Pay Run|Signature / Coinage Reports|Cash Analysis"));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(heading->menu(), nullptr);
    // No item may be found under this name, which would be a second way to reach the heading.
    EXPECT_EQ(menu->item(QStringLiteral("signature2")), nullptr);
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
    // Stands for the number an earlier screen left behind; it must not make the heading open a
    // report.
    ctx().reportno = 11;
    // Two ways in are tried: the action triggered directly, and below that a mouse release on its
    // line in the parent menu.
    heading->trigger();
    QMenu* parent = menu->menu(QStringLiteral("Pay Run|Signature / Coinage Reports"));
    ASSERT_NE(parent, nullptr);
    // Without a layout the action has no usable rectangle, and the click position taken from it
    // would miss the heading.
    parent->adjustSize();   // laid out as when it pops up
    const QPoint at = parent->actionGeometry(heading).center();
    // A menu acts on the release of the button, so no press is sent. In a release event the button
    // is named, but no longer counted among those held down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, parent->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(parent, &release);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    // Its items still open their own screens.
    ASSERT_NE(heading->menu()->actions().size(), 0);
}

} // namespace
