// The payment screens opened from their main-menu items and driven offscreen by widget name and
// key: the bank transfer layouts and the cash note and coin analysis.
#include "app/qvmenuscr.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "payments/cashanalysis.h"
#include "payments/transferlayouts.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "payments/banklistings.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "screens/common/screenregistry.h"
#include "payments/transferdisc.h"
#include "screens/payments/paymentscreens.h"
#include "screens/payments/qvetransferscr.h"
#include "screens/payments/qvqcoinescr.h"
#include "menufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include <tuple>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

// Fixture that lets a modal screen be driven from a test. The registry's modal runner is replaced
// by one that shows the dialog, notes its object name, runs the body held in drive and closes the
// dialog, so a menu click returns when the body is done. open() sets the body, clicks the item and
// compares the noted name. Hooks, registered screens and runner outlive a single test, so TearDown
// puts back or clears what SetUp changed.
class PaymentScreens : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // A copy of the hooks is kept before they are replaced; TearDown writes it back, or later
        // tests would run with the empty ones.
        saved = qv::menuHooks();
        // With the three hooks emptied, a call the menu makes to them cannot overwrite the values
        // put in the context below.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
        // The context repeats what the stored company and parameter rows hold, because code may
        // read either. A test that changes one of the two on purpose checks which of them a screen
        // goes by.
        ctx().c2name = QStringLiteral("Abc Ltd");
        ctx().c2country = QStringLiteral("Zim");
        ctx().p7flag87 = QStringLiteral("Y");
        ctx().p7flag88 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("Y");
        qv::installPaymentScreens();
        // Order matters here: the name is noted before the body runs, so open() can compare it
        // even if the body closes the dialog, and the events are processed after show() so that
        // the screen has finished its work on being shown before the body touches a widget.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            // Empty when the caller passed no body, as in
            // BothMenuItemsOpenNothingUntilPayIsGenerated.
            if (drive) drive(d);
            // A body may have closed the dialog itself, as F9 does in the layouts screen; reject()
            // is for one still open.
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the hooks and screens it was made with are still there.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner captures this fixture, so it has to be replaced before the fixture is
        // destroyed; a later screen would otherwise call into a dead object.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // Clicks a menu item and runs the body inside the screen it opens. The click comes back after
    // the runner has closed the dialog, so stored rows and files can be checked straight after
    // this call. An expected name of "" states that no screen may open.
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        // Cleared first, so the name left by an earlier open() cannot satisfy the comparison when
        // the click opens nothing.
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        // The body often refers to locals of the test by reference, so it is dropped as soon as
        // the click returns.
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
    }
    // Looks up a child widget by name and type through qvtest::childNamed; e() is the short form
    // for line edits.
    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    // A company's layout as stored: "name|letter|kinds|widths" (only the listed positions).
    QString layout(const char* comp, int number)
    {
        // The loops below go by column position: 0 is the name, 1 the letter, 2 to 16 the fifteen
        // field kinds and 17 to 19 the first three widths. A column added in the middle shifts the
        // loops.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select R2NAME, R2MY, R2FTYPE1, R2FTYPE2, R2FTYPE3, R2FTYPE4, R2FTYPE5, R2FTYPE6, R2FTYPE7, "
                           "R2FTYPE8, R2FTYPE9, R2FTYPE10, R2FTYPE11, R2FTYPE12, R2FTYPE13, R2FTYPE14, R2FTYPE15, R2CODE1, "
                           "R2CODE2, R2CODE3 from QVREPORT where R2COMP = ? and R2REPNO = ?"),
            {QString::fromLatin1(comp), number});
        // A missing row gives a null string, which the delete test compares with QString(); a
        // stored row gives text with at least its three separators.
        if (!q.next()) return QString();
        QStringList kinds, widths;
        // Kinds of 0 are left out, so the text shows the order of the used fields but not their
        // positions: 1,0,3 and 1,3 both read as "1,3".
        for (int i = 2; i < 17; ++i)
            if (q.value(i).toInt() != 0) kinds << q.value(i).toString();
        for (int i = 17; i < 20; ++i) widths << q.value(i).toString();
        return q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed() + QLatin1Char('|') +
               kinds.join(QLatin1Char(',')) + QLatin1Char('|') + widths.join(QLatin1Char(','));
    }
    // Stores a layout of one field: kind 1, width 25, letter N. layout() reads it back as
    // "name|N|1|25,0,0", the text the tests use to show that a row was left alone.
    void userLayout(const char* comp, int number, const char* name)
    {
        sql(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1) values (?, ?, ?, 'N', 1, 25)"),
            {QString::fromLatin1(comp), number, QString::fromLatin1(name)});
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // Set for the length of one open() call and null in between.
    std::function<void(QDialog*)> drive;
    QString screenName;
};

} // namespace

// Checks the layout rules without a screen or database: names and numbers of field kinds, the step
// from one choice to the next, and the built-in layouts.
TEST(TransferLayoutRules, FieldKindsBanksAndStandardLayouts)
{
    // The list is indexed by kind number and 0 counts as a kind, so it holds one entry more than
    // the highest number.
    EXPECT_EQ(qv::transferFieldNames().size(), qv::kHighestFieldKind + 1);
    EXPECT_EQ(qv::transferFieldNames()[28], QStringLiteral("ACZE/OTIR"));
    // The step wraps round: from this kind to Blank, and from Blank on to Account.
    EXPECT_EQ(qv::nextFieldKindText(QStringLiteral("ACZE/OTIR")), QStringLiteral("Blank"));
    EXPECT_EQ(qv::nextFieldKindText(QStringLiteral("Blank")), QStringLiteral("Account"));
    // A name the box does not offer gives 0, the same number an unused position of a layout holds.
    EXPECT_EQ(qv::offeredFieldKind(QStringLiteral("Quote Company Acnt")), 0);   // not offered
    EXPECT_EQ(qv::offeredFieldKind(QStringLiteral("Surname")), 17);
    // The bank names wrap in the same way, with Other as the link between the last name and the
    // first.
    EXPECT_EQ(qv::nextLayoutBankText(QStringLiteral("Other")), QStringLiteral("AgriBank"));
    EXPECT_EQ(qv::nextLayoutBankText(QStringLiteral("ZB Bank")), QStringLiteral("Other"));
    EXPECT_EQ(qv::layoutBankLetter(QStringLiteral("NMB")), QStringLiteral("X"));
    struct Case {
        int number;
        const char* name;
        const char* letter;
        // Holds the leading fields alone; the loop below expects 0 in the positions after them.
        std::vector<int> kinds;
    } cases[] = {{1001, "Agribank Standard", "F", {1, 3}},
                 {1004, "CABS", "C", {19, 11, 16, 1, 23, 4, 15, 26, 28}},
                 {1008, "Stanbic", "S", {27, 15, 8, 17, 1, 4, 23, 26, 5, 7, 6, 18}},
                 {1012, "BancABC", "Y", {14, 8, 7, 11, 16, 1, 4, 23, 26}}};
    for (const Case& k : cases) {
        const auto l = qv::standardTransferLayout(k.number);
        // The optional is dereferenced in the next lines, so a missing layout has to stop the test
        // here.
        ASSERT_TRUE(l.has_value()) << k.number;
        EXPECT_EQ(l->name, QString::fromLatin1(k.name));
        EXPECT_EQ(l->letter, QString::fromLatin1(k.letter));
        for (int i = 0; i < qv::kLayoutPositions; ++i) {
            // For 1001 the list is 1, 3: positions 0 and 1 must hold these and position 2 onwards
            // must hold 0.
            EXPECT_EQ(l->kinds[i], i < int(k.kinds.size()) ? k.kinds[i] : 0) << k.number << " " << i;
            EXPECT_EQ(l->widths[i], 0);
        }
    }
    // The built-in numbers run from 1001 to 1012; one number beyond either end must give nothing.
    EXPECT_FALSE(qv::standardTransferLayout(1013).has_value());
    EXPECT_FALSE(qv::standardTransferLayout(1000).has_value());
}

TEST_F(PaymentScreens, OpeningGivesANewCompanyEveryStandardLayoutAndListsOnlyItsOwn)
{
    // The other company owns 1005, a number inside the standard range. If the screen looked for
    // existing layouts by number alone, it would take 1005 as present and company ABC would end
    // with 11 layouts instead of 12.
    userLayout("XYZ", 1005, "Other company");
    userLayout("XYZ", 1030, "Other user layout");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        // The twelve standard layouts; the two of the other company must not be listed.
        EXPECT_EQ(w<QTableWidget>(d, "dbgreport")->rowCount(), 12);
        EXPECT_EQ(e(d, "edtrepno")->text(), QStringLiteral("1001"));
        EXPECT_EQ(w<QComboBox>(d, "cmbfield2")->currentText(), QStringLiteral("Amount in Cents"));
        EXPECT_EQ(w<QComboBox>(d, "cmbbank")->currentText(), QStringLiteral("AgriBank"));
    });
    EXPECT_EQ(count("select count(*) from QVREPORT where R2COMP = 'ABC' and R2REPNO between 1001 and 1012"), 12);
    EXPECT_EQ(layout("ABC", 1011), QStringLiteral("ZB Bank|Z|11,12,16,1,4,26|0,0,0"));
    EXPECT_EQ(layout("XYZ", 1005), QStringLiteral("Other company|N|1|25,0,0"));
    // Still the two rows inserted above: opening writes nothing for the company that is not open.
    EXPECT_EQ(count("select count(*) from QVREPORT where R2COMP = 'XYZ'"), 2);
}

TEST_F(PaymentScreens, OpeningRewrites1001AndWritesOnlyTheMissingStandardLayouts)
{
    // A first opening stores the twelve layouts, so that the second has something to keep, to
    // rewrite and to fill in.
    open("definedlayouts", "qvetransfer", [](QDialog*) {});
    // The same edit goes to 1001 and 1005 to bring out the difference: the next opening restores
    // 1001 and leaves 1005 as it was edited.
    sql(QStringLiteral("update QVREPORT set R2FTYPE1 = 9, R2FTYPE2 = 0 where R2COMP = 'ABC' and R2REPNO in (1001, 1005)"));
    sql(QStringLiteral("delete from QVREPORT where R2COMP = 'ABC' and R2REPNO = 1003"));
    userLayout("ABC", 1021, "Kariba Savings");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_EQ(w<QComboBox>(d, "cmbfield1")->currentText(), QStringLiteral("Account"));
        EXPECT_EQ(w<QComboBox>(d, "cmbfield2")->currentText(), QStringLiteral("Amount in Cents"));
        // The twelve standard numbers, with 1003 written again, and the user layout 1021.
        EXPECT_EQ(w<QTableWidget>(d, "dbgreport")->rowCount(), 13);
    });
    EXPECT_EQ(layout("ABC", 1001), QStringLiteral("Agribank Standard|F|1,3|0,0,0"));
    EXPECT_EQ(layout("ABC", 1003), QStringLiteral("CBZ|B|14,8,16,2,11,4,23,7,6|0,0,0"));
    EXPECT_TRUE(layout("ABC", 1005).startsWith(QStringLiteral("Ecocash|E|9,4,14,")));   // edited, kept
}

TEST_F(PaymentScreens, LayoutsReadTheStoredCompanyOncePerOpening)
{
    // The context holds a stale name on purpose; the box has to show the one stored in qvcompany.
    ctx().c2name = QStringLiteral("Left Behind");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtcompanyname")->text(), QStringLiteral("Abc Ltd"));
        // Typed but not saved. If being shown again reloaded the layout, this text would be lost.
        e(d, "edtname")->setText(QStringLiteral("Typed"));
        // Shown again (a message box gave the focus back): layouts not rewritten, the name kept.
        sql(QStringLiteral("update QVREPORT set R2NAME = 'Edited' where R2COMP = 'ABC' and R2REPNO = 1001"));
        // Hiding and showing sends the screen a second show event within one opening. The dialog
        // ends up visible, so the body can go on.
        d->hide();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Typed"));
    });
    // A fresh opening would put the standard name back in 1001, so "Edited" proves that the second
    // showing did not count as an opening.
    EXPECT_EQ(layout("ABC", 1001).section(QLatin1Char('|'), 0, 0), QStringLiteral("Edited"));
    // Left, the definitions are no longer held filtered to the transfer layouts.
    EXPECT_FALSE(qv::dm().qvreporttbl.isActive());
    // The table object is shared through dm(), so a filter left on it would narrow what the next
    // user of the table sees.
    EXPECT_FALSE(qv::dm().qvreporttbl.filtered());
}

TEST_F(PaymentScreens, NumbersWidthsBanksAndFieldBoxes)
{
    userLayout("ABC", 1021, "Kariba Savings");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        struct NumberCase {
            const char* typed;
            const char* message;
            // The rows build on one another, because shown is what the screen still holds after
            // the entry. 1000 lies just below the range and 1015 is not stored, so both fall back
            // to 1001; 1021 exists and is taken; an empty box then returns to 1021, not to 1001.
            int shown;
        } numbers[] = {{"1000", "Invalid - Transfer Number must be > 1000", 1001},
                       {"1015", "Please enter an existing Transfer number", 1001},
                       {"1021", "", 1021},
                       {"", "", 1021}};
        for (const NumberCase& k : numbers) {
            // Cleared for each entry, so that last() is empty when the entry gave no message.
            dialogs->clear();
            e(d, "edtrepno")->setText(QString::fromLatin1(k.typed));
            // setText() does not emit editingFinished, so the signal is emitted by hand to set off
            // the check.
            emit e(d, "edtrepno")->editingFinished();
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            EXPECT_EQ(s->shownNumber(), k.shown) << k.typed;
            EXPECT_EQ(e(d, "edtrepno")->text(), QString::number(k.shown)) << k.typed;
        }
        // A user layout can be deleted but has no standard to go back to, hence one button shown
        // and the other hidden.
        EXPECT_TRUE(w<QPushButton>(d, "imgdelete")->isVisibleTo(d));
        EXPECT_FALSE(w<QPushButton>(d, "btnreset")->isVisibleTo(d));
        // Widths: 19 refused with the old width back, 20 taken; letters refused.
        struct WidthCase {
            const char* typed;
            const char* kept;
            // Order counts here too: 25 is the width userLayout() stored, and the refused 19 must
            // bring it back before 20 is tried.
            const char* message;
        } widths[] = {{"19", "25", "Field width must be bigger than 20"}, {"20", "20", ""}};
        for (const WidthCase& k : widths) {
            dialogs->clear();
            QLineEdit* width = e(d, "Edtwidth1");
            // The box is entered, changed and left as a user would do it; the text is read after
            // the focus has gone, when the check has had its say.
            focusIn(width);
            width->setText(QString::fromLatin1(k.typed));
            focusOut(width);
            EXPECT_EQ(width->text(), QString::fromLatin1(k.kept)) << k.typed;
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
        }
        // Letters are refused at the key press, without leaving the box.
        press(e(d, "Edtwidth1"), Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        // A field box: a double-click on "ACZE/OTIR" gives "Blank"; a text not offered is "Blank".
        auto* field2 = w<QComboBox>(d, "cmbfield2");
        field2->setCurrentText(QStringLiteral("ACZE/OTIR"));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        // The event goes to the line edit inside the combo box, since that is the widget a
        // double-click on the text would reach.
        QApplication::sendEvent(field2->lineEdit(), &dbl);
        EXPECT_EQ(field2->currentText(), QStringLiteral("Blank"));
        field2->setCurrentText(QStringLiteral("Surname"));
        // NMB corresponds to letter X, which the stored row must carry after the update.
        w<QComboBox>(d, "cmbbank")->setCurrentText(QStringLiteral("NMB"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(w<QComboBox>(d, "cmbbank")->currentText(), QStringLiteral("NMB"));
    });
    // Kind 1 is the first field as inserted, 17 is Surname chosen above, 20 is the accepted width
    // and X the letter of the chosen bank.
    EXPECT_EQ(layout("ABC", 1021), QStringLiteral("Kariba Savings|X|1,17|20,0,0"));
}

TEST_F(PaymentScreens, ResetRestoresAStandardLayoutAndDeleteRemovesAUserLayout)
{
    userLayout("ABC", 1021, "Kariba Savings");
    // The same number under another company: deleting by number alone would remove this row as
    // well.
    userLayout("XYZ", 1021, "Other company");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        // Inside a body a failed ASSERT leaves the lambda, not the test, so the checks after
        // open() still run.
        ASSERT_TRUE(s->chooseLayout(1004));
        w<QLineEdit>(d, "edtname")->setText(QStringLiteral("My CABS"));
        w<QComboBox>(d, "cmbfield1")->setCurrentText(QStringLiteral("Surname"));
        QLineEdit* width = e(d, "Edtwidth3");
        focusIn(width);
        width->setText(QStringLiteral("30"));
        focusOut(width);
        w<QPushButton>(d, "btnupdate")->click();
        // Against the standard 1004 the first kind has gone from 19 to 17 and the third width from
        // 0 to 30, so the update stores both lists in place.
        EXPECT_EQ(layout("ABC", 1004), QStringLiteral("My CABS|C|17,11,16,1,23,4,15,26,28|0,0,30"));
        dialogs->answer(Answer::Yes);
        // Reset asks first, and the Yes queued above answers it. The final check of 1004 shows
        // that the stored row, widths included, is restored along with the boxes.
        w<QPushButton>(d, "btnreset")->click();
        EXPECT_EQ(w<QLineEdit>(d, "edtname")->text(), QStringLiteral("CABS"));
        // Delete is for user layouts only, after OK.
        press(e(d, "edtname"), Qt::Key_F6);
        // F6 on a standard layout must leave it in place; no answer is queued for it.
        EXPECT_EQ(s->shownNumber(), 1004);
        ASSERT_TRUE(s->chooseLayout(1021));
        // Cancel first and Ok afterwards, on the same layout: the first shows that the question
        // can stop the delete, the second that it goes through.
        dialogs->answer(Answer::Cancel);
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_EQ(s->shownNumber(), 1021);
        dialogs->answer(Answer::Ok);
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you Sure you want to Delete Transfer Layout 1021")));
        // With the shown layout gone the screen falls back to 1001.
        EXPECT_EQ(s->shownNumber(), 1001);
    });
    EXPECT_EQ(layout("ABC", 1004), QStringLiteral("CABS|C|19,11,16,1,23,4,15,26,28|0,0,0"));
    // The null string of layout() means that no row is left.
    EXPECT_EQ(layout("ABC", 1021), QString());
    EXPECT_EQ(layout("XYZ", 1021), QStringLiteral("Other company|N|1|25,0,0"));
}

TEST_F(PaymentScreens, ChangingLayoutAsksTheSaveQuestionAndF9SavesAndLeaves)
{
    userLayout("ABC", 1021, "Kariba Savings");
    // Noted inside the body, because after open() the dialog is closed in either case and would
    // prove nothing.
    bool closed = false;
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        ASSERT_TRUE(s->chooseLayout(1021));
        QLineEdit* name = e(d, "edtname");
        focusIn(name);
        name->setText(QStringLiteral("Dropped"));
        focusOut(name);
        // Queued before chooseLayout(), which puts the save question when there are unsaved
        // changes.
        dialogs->answer(Answer::No);
        ASSERT_TRUE(s->chooseLayout(1002));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Do you want to save the changes you made? "));
        ASSERT_TRUE(s->chooseLayout(1021));
        // Coming back to 1021 loads the stored name, so the answer No has thrown the typed one
        // away.
        EXPECT_EQ(name->text(), QStringLiteral("Kariba Savings"));
        focusIn(name);
        name->setText(QStringLiteral("Kariba Bank"));
        focusOut(name);
        // F9 has to do both: store the new name, checked after open(), and close the screen, noted
        // in the next line.
        press(name, Qt::Key_F9);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(layout("ABC", 1021).startsWith(QStringLiteral("Kariba Bank|N|")));
}

// ---- the cash note and coin analysis ----

namespace {

// Report viewer that opens no window and counts the calls. Ownership passes to the report code
// through setReportViewer, while the counter stays with the fixture, so a test can read the number
// of previews without reaching the viewer.
class ShownCounter : public qv::rep::ReportViewer {
public:
    explicit ShownCounter(int* shown) : shown_(shown) {}
    void preview(const qv::rep::Document&, int) override { ++*shown_; }

private:
    // Points at a counter owned by someone else, which has to live longer than this viewer.
    int* shown_;
};

// Adds to PaymentScreens what the cash analysis needs: folders for its files, a counting viewer,
// the company's settings, two pay points and helpers that store employees and read back the rows
// of a run as short texts. Settings go into the database before the screen opens, because the
// screen reads them from there.
class CashAnalysisScreen : public PaymentScreens {
protected:
    void TearDown() override
    {
        // The viewer holds a pointer to previews, a member of this fixture, so it is removed
        // before the fixture goes.
        qv::rep::setReportViewer(nullptr);
        PaymentScreens::TearDown();
    }
    // Number of reports sent to the viewer since SetUp; the F8 and F10 runs are checked by their
    // files instead.
    int previews = 0;
    void SetUp() override
    {
        PaymentScreens::SetUp();
        ASSERT_TRUE(out.isValid());
        // Separate folders let a test state exactly which files of one type were written.
        ctx().csvfolder = out.filePath(QStringLiteral("csv"));
        ctx().pdffolder = out.filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().csvfolder);
        QDir().mkpath(ctx().pdffolder);
        // The screen reads the company's settings afresh when it opens: they are stored, never
        // only put in the context.
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025' where c2comp = 'ABC'"));
        setting("p7flag122", "N");
        // With X the analysis starts at the 20 note, so 500 becomes 25 twenties. Tests that want
        // the 100 and 50 notes store A instead.
        setting("p7flag69", "X");
        ctx().absentmode = QStringLiteral("N");
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Mine')"));
        qv::rep::setReportViewer(std::make_unique<ShownCounter>(&previews));
    }
    void setting(const char* column, const char* value)
    {
        // A column name cannot be a bound value, so it is put into the statement text; the value
        // itself is bound.
        sql(QStringLiteral("update qvparam set %1 = ? where p7comp = 'ABC'").arg(QString::fromLatin1(column)),
            {QString::fromLatin1(value)});
    }
    // An employee's pay-master mark of the run under a pay point ("none" without a row).
    QString mark(const char* comp, const char* ppt, const char* number)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select P5FMEDAID, P5NAME from QVPMASTER where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
            {QString::fromLatin1(comp), QString::fromLatin1(ppt), QString::fromLatin1(number)});
        // "none" keeps a missing row apart from a stored row with empty fields, which reads as
        // "|".
        if (!q.next()) return QStringLiteral("none");
        return q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed();
    }
    // A pay point's totals of the last run: "print|employees".
    QString pptTotals(const char* comp, const char* ppt)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select P1PRINT, P1COUNT1 from QVPPT where P1COMP = ? and P1PPT = ?"),
                                             {QString::fromLatin1(comp), QString::fromLatin1(ppt)});
        // Also "none" for a missing pay point; otherwise the print mark and the number of
        // employees, as in "Y|2".
        if (!q.next()) return QStringLiteral("none");
        return q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString();
    }
    // An employee with his net pay of the period.
    void employee(const char* comp, const char* number, const char* ppt, const char* pmethod, double net,
                  const char* status = "N", const char* nstpmethod = "B", double nstnet = 0)
    {
        // Writes two rows, the employee and his pay of the period. The bound values follow the
        // column list, where nstpmethod comes before status, while the parameters have them the
        // other way round. Surname "Staff 00001" and first name "A" give the "Staff 00001 A" of
        // the file.
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1pmethod, m1nstpmethod, m1status, "
                           "m1absent, m1endyr) values (?, ?, ?, 'A', ?, ?, ?, ?, 'N', 0)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QStringLiteral("Staff ") + QString::fromLatin1(number),
             QString::fromLatin1(ppt), QString::fromLatin1(pmethod), QString::fromLatin1(nstpmethod), QString::fromLatin1(status)});
        sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net, m3nstnet) values (?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), net, nstnet});
    }
    // A stored QVCOIN row: the seven counts, the seven amounts and the loose change.
    QString coin(const char* comp, const char* number)
    {
        // Columns 0 to 6 are the counts, 7 to 13 the amounts and 14 the loose change; the loops
        // below depend on this order.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select C4Z50K, C4Z20K, C4Z10K, C4Z5K, C4Z1K, C4Z5C, C4Z1C, C4ZAMT1, C4ZAMT2, C4ZAMT3, C4ZAMT4, "
                           "C4ZAMT5, C4ZAMT6, C4ZAMT7, C4REM from QVCOIN where C4COMP = ? and C4NUMBER = ?"),
            {QString::fromLatin1(comp), QString::fromLatin1(number)});
        if (!q.next()) return QStringLiteral("none");
        QStringList counts;
        for (int i = 0; i < 7; ++i) counts << q.value(i).toString();
        // Starts from the loose change and adds the seven amounts, so the last part of the text
        // must come to the pay analysed. For 187.45 that is 0.45 + 180 + 5 + 2.
        double paid = q.value(14).toDouble();
        for (int i = 7; i < 14; ++i) paid += q.value(i).toDouble();
        return counts.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(q.value(14).toDouble(), 'f', 2) +
               QLatin1Char('|') + QString::number(paid, 'f', 2);
    }
    // Runs the analysis from the menu item with the output of `key` (F5, F8, F10).
    void runFromMenu(const char* item, int key, std::function<void(QDialog*)> options = {})
    {
        open(item, "qvqcoine", [&](QDialog* d) {
            // The choices are made before the answer is queued and the key pressed, as the run
            // goes by what the boxes hold at that moment.
            if (options) options(d);
            dialogs->answer(Answer::Yes);
            press(d->findChild<QComboBox*>(QStringLiteral("cmbearly")), key);
        });
    }
    // File names in name order, so that a comparison with a list does not depend on the order of
    // the file system.
    QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // The folder and its files are removed when the fixture is destroyed.
    QTemporaryDir out;
};

} // namespace

TEST_F(PaymentScreens, BankTransferDiscFromItsMenuItem)
{
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first) values ('ABC', '00001', 'Moyo', 'Ann')"));
    sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7bank, c7trfamt) values ('ABC', '999', 2025, 3, 1, 0)"));
    sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 1, 'CBZ Bank')"));
    sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('ABC', 1, 1, '6101')"));
    sql(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1, b4sortcode, b4senderid, b4recid)"
                       " values ('ABC', 'CBZ Head', 1, 1, '4455', 'N', '06101', 'SND1', 'R1')"));
    // One payment of 120.5 from the period to the single bank and branch set up above.
    sql(QStringLiteral("insert into qvbtransfer (b7comp, b7number, b7bank, b7branch, b7acnt, b7net, b7pmethod, b7nst, b7fullname,"
                       " b7ppt, b7early, b7empno, b7sortcode, b7longsortcode) values ('ABC', '00001', 1, 1, '98765', 120.5, 'B', 'N',"
                       " 'Ann Moyo', '  1', 'N', '00001', '06101', '0006101')"));
    ctx().viewyear = 2025;
    ctx().viewperiod = 3;
    QTemporaryDir out;
    open("&Pay Run|Bank Transfers|Bank Transfer Disc", "qvbanktfr", [&](QDialog* d) {
        // The folder is set in the body, after the screen has opened, so nothing done on opening
        // can put another one in its place.
        ctx().csvfolder = out.path();
        ctx().c2period = 3;
        dialogs->answer(Answer::Ok);
        press(d, Qt::Key_F2);
    });
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    // Exactly one file may be written. On failure the collected messages are shown, as they are
    // the likeliest place to find the reason.
    ASSERT_EQ(written.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(written.first().endsWith(".tfr")) << written.first().toStdString();
    QFile f(QDir(out.path()).filePath(written.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Splitting on the newline gives an empty last part when the file ends in one, and that part
    // counts towards the 4.
    ASSERT_EQ(lines.size(), 4);
    // The digits 12050 are the 120.50 of the payment in cents, after a run of zeros. It is the
    // third line of the file.
    EXPECT_TRUE(lines[2].startsWith("UTLZWG" + QByteArray(24, '0') + QByteArray(19, '0') + "12050000000000001")) << lines[2].toStdString();
    // The closing words, then the file written on a line of its own.
    EXPECT_TRUE(dialogs->saw(qv::kDiscComplete + QLatin1Char('\n') + qv::writtenNotice(QDir(out.path()).filePath(written.first()))))
        << dialogs->texts().join('|').toStdString();
}

// The listings, the letter, the Simple file and F9 of the Bank Transfers screen over the chosen
// payments: each read back (PDF by its text, the files by their lines), the walk's marks, and the
// letter refused when the chosen paying bank has nothing to pay.
class BankTransferOutputs : public PaymentScreens {
protected:
    // Sets up four payments that part ways in the outputs: 00001 and 00002 are paid, 00003 has
    // nothing to pay and 00004 is marked as cash. Two banks and two pay points make the order of
    // each listing visible.
    void SetUp() override
    {
        PaymentScreens::SetUp();
        sql(QStringLiteral("update qvcompany set c2addr1 = '1 Main Road', c2paydate = '25/03/2025' where c2comp = 'ABC'"));
        sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7bank, c7trfamt) values ('ABC', '999', 2025, 3, 2, 0)"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Harare')"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Mutare')"));
        // The employee number is set into the ID number, so 00001 gets 63-100001X07, which the
        // spreadsheet test looks for.
        for (const auto& [no, name, first, job] : {std::tuple{"00001", "Moyo", "Ann", "Clerk"}, std::tuple{"00002", "Dube", "Bo", "Driver"},
                                                   std::tuple{"00003", "Ncube", "Cy", "Cook"}})
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1job, m1idno) values ('ABC', ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(no), QString::fromLatin1(name), QString::fromLatin1(first), QString::fromLatin1(job),
                 QStringLiteral("63-1%1X07").arg(QString::fromLatin1(no))});
        sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name, b3bnumber) values ('ABC', 1, 'CBZ Bank', 'F')"));
        sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name, b3bnumber) values ('ABC', 2, 'Stanbic', 'S')"));
        sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 1, 1, 'Kopje', '6101')"));
        sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 2, 1, 'Avondale', '3101')"));
        sql(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1, b4sortcode, b4senderid)"
                           " values ('ABC', 'CBZ Head', 1, 1, '1100004455', 'N', '06101', 'SND1')"));
        // Adds one payment. The bound values follow the column list, not the parameters: the pay
        // method comes before the names there. The first name and surname are stored joined in
        // b7fullname and also singly in b7field2 and b7field3.
        const auto pay = [this](const char* no, int bank, const char* acnt, double net, const char* ppt, const char* first, const char* name,
                                const char* pmethod) {
            sql(QStringLiteral("insert into qvbtransfer (b7comp, b7number, b7bank, b7branch, b7acnt, b7net, b7pmethod, b7nst, b7fullname,"
                               " b7field2, b7field3, b7ppt, b7early, b7empno, b7sortcode, b7longsortcode) values ('ABC', ?, ?, 1, ?, ?,"
                               " ?, 'N', ?, ?, ?, ?, 'N', ?, '06101', '0006101')"),
                {QString::fromLatin1(no), bank, QString::fromLatin1(acnt), net, QString::fromLatin1(pmethod),
                 QString::fromLatin1(first) + QLatin1Char(' ') + QString::fromLatin1(name), QString::fromLatin1(first),
                 QString::fromLatin1(name), QString::fromLatin1(ppt), QString::fromLatin1(no)});
        };
        pay("00001", 1, "98765", 120.5, "  1", "Ann", "Moyo", "B");
        pay("00002", 2, "55501", 300, "  2", "Bo", "Dube", "B");
        // A net pay of 0 under the right pay method: read by the outputs, but left out with a
        // notice.
        pay("00003", 1, "44402", 0, "  1", "Cy", "Ncube", "B");
        // Pay method C keeps this row out of a transfer run altogether, which shows as "-" in
        // marks().
        pay("00004", 1, "77777", 50, "  1", "Cash", "Only", "C");
        ctx().viewyear = 2025;
        ctx().viewperiod = 3;
    }
    // Opens the screen from its menu item, sets the folders and runs `body`.
    void run(std::function<void(QDialog*)> body)
    {
        // Folders and period are set after the screen has opened and before the body, so the
        // output of the body goes to the temporary folder.
        open("&Pay Run|Bank Transfers|Bank Transfer Disc", "qvbanktfr", [&](QDialog* d) {
            ctx().csvfolder = out.path();
            ctx().pdffolder = out.path();
            ctx().c2period = 3;
            body(d);
        });
    }
    QStringList pdfLines()
    {
        QStringList lines;
        // Reads the file named last by the report code, so a test calls this right after each
        // output, before the next one changes the name.
        const QString pdf = qv::repvars().pdffile;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }
    QStringList marks()
    {
        // One "number:mark" per payment. A null mark reads as "-", which tells a row the run did
        // not touch from one it read and did not print, marked N.
        QStringList m;
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select b7number, coalesce(b7print, '-') from qvbtransfer where b7comp = 'ABC' order by b7number"));
        while (q.next()) m << q.value(0).toString().trimmed() + QLatin1Char(':') + q.value(1).toString().trimmed();
        return m;
    }
    QByteArray bytes(const QString& name)
    {
        QFile f(QDir(out.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir out;
};

TEST_F(BankTransferOutputs, LetterAndListingsPrintTheChosenPaymentsAndMarkEveryRowRead)
{
    QStringList letter, byppt, bybank;
    run([&](QDialog* d) {
        // One Yes is queued for each of the three outputs, just before the key that asks for it.
        dialogs->answer(Answer::Yes);
        press(d, Qt::Key_F4);
        letter = pdfLines();
        dialogs->answer(Answer::Yes);
        press(d, Qt::Key_F10);
        byppt = pdfLines();
        dialogs->answer(Answer::Yes);
        press(d, Qt::Key_F3);
        bybank = pdfLines();
    });
    const QString l = letter.join(QLatin1Char('\n'));
    EXPECT_TRUE(l.contains(QStringLiteral("Please make the following transfers to the respective Bank Accounts and debit our"))) << l.toStdString();
    // The company account as it is stored.
    EXPECT_TRUE(l.contains(QStringLiteral("Account Number 1100004455"))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Paid by Bank Transfer"))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Moyo")) && l.contains(QStringLiteral("Dube")) && l.contains(QStringLiteral("Clerk")));
    // 420.50 is the total, 120.50 + 300.00, with nothing from the zero or the cash payment.
    EXPECT_TRUE(l.contains(QStringLiteral("120.50")) && l.contains(QStringLiteral("420.50"))) << l.toStdString();
    // The 0.00 row and the cash row are not paid by this letter.
    EXPECT_FALSE(l.contains(QStringLiteral("Ncube")));
    // This word is the surname on the cash payment. It is looked for in the letter and not in the
    // pay point listing, whose heading contains the same word.
    EXPECT_FALSE(l.contains(QStringLiteral("Only")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Left out, paid nothing: 00003 Cy Ncube 0.00"))) << dialogs->texts().join('|').toStdString();
    const QString p = byppt.join(QLatin1Char('\n'));
    EXPECT_TRUE(p.contains(QStringLiteral("Bank Transfers Only"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Harare")) && p.contains(QStringLiteral("Mutare")));
    EXPECT_TRUE(p.contains(QStringLiteral("Employees Printed for Company")));
    // By pay point: 00001 belongs to the first and 00002 to the second.
    EXPECT_LT(p.indexOf(QStringLiteral("Moyo")), p.indexOf(QStringLiteral("Dube")));
    const QString b = bybank.join(QLatin1Char('\n'));
    EXPECT_TRUE(b.contains(QStringLiteral("Bank Transfer Report - Bank Order"))) << b.toStdString();
    EXPECT_TRUE(b.contains(QStringLiteral("Stanbic")) && b.contains(QStringLiteral("Kopje")));
    // Y for a payment printed, N for one read but left out with 0.00, and "-" for the cash row,
    // which was not read.
    EXPECT_EQ(marks(), QStringList({"00001:Y", "00002:Y", "00003:N", "00004:-"}));
}

// The listing in name order (shown with the other seldom used reports, F7): the chosen payments by
// surname, with their banks and branches, and the totals of the lines printed.
TEST_F(BankTransferOutputs, NameOrderListingPrintsTheChosenPaymentsBySurname)
{
    QStringList byname;
    bool hidden = false, shown = false;
    run([&](QDialog* d) {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("btnname"));
        // Stops the body before the pointer is used; the flags then keep their start value and the
        // checks below fail.
        ASSERT_NE(b, nullptr);
        // Noted before F7, as the button belongs to the group of reports that F7 brings up.
        hidden = !b->isVisibleTo(d);
        press(d, Qt::Key_F7);
        shown = b->isVisibleTo(d);
        dialogs->answer(Answer::Yes);
        b->click();
        byname = pdfLines();
    });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?"))) << dialogs->texts().join('|').toStdString();
    const QString n = byname.join(QLatin1Char('\n'));
    EXPECT_TRUE(n.contains(QStringLiteral("Bank Transfer Report - Name Order"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("Transfers made for Bank Transfer"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("Company Account 1100004455"))) << n.toStdString();
    // Dube (00002) before Moyo (00001): by name, not number.
    EXPECT_NE(n.indexOf(QStringLiteral("Dube")), -1);
    EXPECT_LT(n.indexOf(QStringLiteral("Dube")), n.indexOf(QStringLiteral("Moyo"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("Avondale")) && n.contains(QStringLiteral("Kopje"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("300.00")) && n.contains(QStringLiteral("120.50")) && n.contains(QStringLiteral("420.50")))
        << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("Employees Printed")) && n.contains(QStringLiteral("Totals"))) << n.toStdString();
    EXPECT_FALSE(n.contains(QStringLiteral("Ncube")));
    EXPECT_FALSE(n.contains(QStringLiteral("Only")));
    EXPECT_EQ(marks(), QStringList({"00001:Y", "00002:Y", "00003:N", "00004:-"}));
}

TEST_F(BankTransferOutputs, LetterOfABankWithNothingToPayPrintsNothing)
{
    run([&](QDialog* d) {
        // No payment belongs to this choice, so the run reads the rows and finds none to print.
        d->findChild<QComboBox*>(QStringLiteral("cmbtransfer"))->setCurrentText(QStringLiteral("Third Bank"));
        // The path is shared and may still hold a file from an earlier output. Cleared here, it
        // can show that this run wrote none.
        qv::repvars().pdffile.clear();
        dialogs->answer(Answer::Yes);
        press(d, Qt::Key_F4);
    });
    EXPECT_TRUE(dialogs->saw(qv::kNoTransfersToPrint)) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(qv::repvars().pdffile.isEmpty());
    // Marks are set even though nothing is printed: the three transfer rows are read and get N,
    // and the cash row stays untouched.
    EXPECT_EQ(marks(), QStringList({"00001:N", "00002:N", "00003:N", "00004:-"}));
}

TEST_F(BankTransferOutputs, SimpleFileAndTheSpreadsheetOfF9)
{
    // F9 right after opening: the transfers spreadsheet at the spreadsheet path, no question.
    QString sheet;
    run([&](QDialog* d) {
        // Messages of the opening are dropped, so the checks on questions below concern F9 alone.
        dialogs->clear();
        press(d, Qt::Key_F9);
        // The name is taken from the box after F9 and later resolved against the temporary folder
        // by bytes().
        sheet = w<QLineEdit>(d, "edtfilename")->text();
    });
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::OkCancel).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Left out, paid nothing: 00003 Cy Ncube 0.00"))) << dialogs->texts().join('|').toStdString();
    const QByteArray all = bytes(sheet);
    EXPECT_TRUE(all.contains("\"Pay Method Bank Transfer\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("\"Number\",\"Name\",\"Bank\",\"Bank Name\",\"Branch\",\"Branch Name\",\"Acnt No\",\"ID No\",\"Net Salary\""))
        << all.toStdString();
    EXPECT_TRUE(all.contains("\"00001\",\"Ann Moyo\",\"1\",\"CBZ Bank\",\"1\",\"Kopje\",\"98765\",\"63-100001X07\",\"120.50\""))
        << all.toStdString();
    EXPECT_TRUE(all.contains("\"00002\",\"Bo Dube\",\"2\",\"Stanbic\"")) << all.toStdString();
    EXPECT_FALSE(all.contains("Ncube"));
    // Removed so that the two files found after the second run are both of that run's making.
    QFile::remove(QDir(out.path()).filePath(sheet));

    // The Simple button: the header line alone at the spreadsheet path, the rows in the Simple file.
    int questions = 0;
    run([&](QDialog* d) {
        press(d, Qt::Key_F7);
        dialogs->clear();
        // A single Ok for the button. The count taken after F9 must still be 1, which shows that
        // F9 asked nothing further.
        dialogs->answer(Answer::Ok);
        w<QPushButton>(d, "btnsimple")->click();
        // F9 after it writes the Simple file again without a question.
        press(d, Qt::Key_F9);
        questions = int(dialogs->texts(qv::ScriptedDialogs::Kind::OkCancel).size());
    });
    EXPECT_EQ(questions, 1);
    const QStringList written = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 2) << written.join('|').toStdString() << dialogs->texts().join('|').toStdString();
    QString simple;
    // The folder holds the spreadsheet and the Simple file, so the name that is not the
    // spreadsheet's is the other one.
    for (const QString& f : written)
        if (f != sheet) simple = f;
    // The ending is the pay date 25/03/2025 written as day, month and two-digit year.
    EXPECT_TRUE(simple.endsWith(QStringLiteral(" simple 250325.csv"))) << simple.toStdString();
    // The whole content is compared: the header, here without quotes, and no payment after it.
    EXPECT_EQ(bytes(sheet), "Pay Date,Branch Sort Code,Acnt No,First Name,Surname,Net Salary\r\n");
    const QByteArray rows = bytes(simple);
    EXPECT_TRUE(rows.contains("\"Pay Date\",\"Branch Sort Code\",\"Acnt No\",\"First Name\",\"Surname\",\"Net Salary\"")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("\"25/03/2025\",\"0006101\",\"98765\",\"Ann\",\"Moyo\",\"120.50\"")) << rows.toStdString();
    EXPECT_FALSE(rows.contains("Ncube"));
}

TEST(CashAnalysisRules, WhoIsAnalysedAndInWhichCurrency)
{
    // The modes differ in what they look at. N and A take net pay of those with pmethod C, a
    // negative amount included. E takes either currency, whatever the method: nstnet 50 with usd,
    // net 100 without. C goes by the method of the chosen currency, so pmethod C with usd set is
    // refused. An amount of 0 is left out, status E needs the early choice E, and an unknown or
    // empty mode selects nobody.
    struct Case {
        const char* mode;
        const char* early;
        bool all, usd;
        const char *status, *pmethod, *nstpmethod;
        double net, nstnet;
        bool selected;
        // Compared for selected rows alone; in the other rows the number has no effect.
        double amount;
    } cases[] = {
        {"N", "N", true, true, "N", "C", "B", 100, 0, true, 100},     {"N", "N", true, true, "N", "B", "C", 100, 5, false, 100},
        {"A", "N", true, true, "N", "B", "C", 100, 5, false, 100},    {"A", "N", false, false, "N", "C", "B", -5, 0, true, -5},
        {"N", "E", true, true, "N", "C", "B", 100, 0, false, 100},    {"N", "E", true, true, "E", "C", "B", 100, 0, true, 100},
        {"E", "N", true, true, "N", "B", "B", 100, 50, true, 50},     {"E", "N", true, false, "N", "B", "B", 100, 50, true, 100},
        {"E", "N", true, true, "N", "B", "B", 100, 0, false, 0},      {"C", "N", false, true, "N", "C", "B", 100, 50, false, 50},
        {"C", "N", false, true, "N", "B", "C", 100, 50, true, 50},    {"C", "N", false, false, "N", "C", "B", 100, 50, true, 100},
        {"C", "N", false, false, "N", "C", "B", 0, 50, false, 0},     {"E", "Y", true, true, "N", "C", "C", 100, 50, false, 50},
        {"X", "N", true, true, "N", "C", "C", 100, 50, false, 50},    {"", "N", true, true, "N", "C", "C", 100, 50, false, 50},
    };
    for (const Case& k : cases) {
        qv::CashAnalysisOptions o;
        o.early = QString::fromLatin1(k.early);
        o.allStaff = k.all;
        o.usd = k.usd;
        const QString mode = QString::fromLatin1(k.mode);
        EXPECT_EQ(qv::cashEmployeeSelected(mode, o, QString::fromLatin1(k.status), QString::fromLatin1(k.pmethod),
                                           QString::fromLatin1(k.nstpmethod), k.net, k.nstnet),
                  k.selected)
            << k.mode << k.early << k.all << k.usd << k.status << k.pmethod << k.nstpmethod;
        if (k.selected) {
            EXPECT_DOUBLE_EQ(qv::cashAmountOf(mode, o, k.net, k.nstnet), k.amount) << k.mode;
        }
    }
}

TEST_F(CashAnalysisScreen, FileNamesByModeCurrencyAndScope)
{
    struct Case {
        const char* mode;
        bool usd, all;
        const char* name;
    } cases[] = {{"N", true, true, "ABC Cash by Employee All-310325.csv"},
                 {"A", false, false, "ABC Cash by Employee-310325.csv"},
                 {"E", true, true, "ABC Cash by Employee US$ All-310325.csv"},
                 {"C", false, false, "ABC Cash by Employee ZWG-310325.csv"}};
    // No screen is opened here to read the stored date, so the context gets it directly.
    ctx().c2paydate = QStringLiteral("31/03/2025");
    for (const Case& k : cases) {
        qv::CashAnalysisOptions o;
        o.usd = k.usd;
        o.allStaff = k.all;
        EXPECT_EQ(qv::cashFileName(QString::fromLatin1(k.mode), o, QStringLiteral("csv")), QString::fromLatin1(k.name));
    }
}

TEST_F(CashAnalysisScreen, NotesOfEachNetPayAndTheSpreadsheetFile)
{
    // The amounts are chosen for their notes: 187.45 is 9 x 20 + 5 + 2 with 0.45 left, 20.00 is
    // one note exactly, 19.99 falls just below it, 0.50 has no note at all and 500 needs 25
    // twenties, as larger notes are not used under setting X.
    employee("ABC", "00001", "  1", "C", 187.45);
    employee("ABC", "00002", "  1", "C", 20.00);
    employee("ABC", "00003", "  2", "C", 19.99);
    employee("ABC", "00004", "  2", "C", 0.50);
    employee("ABC", "00005", "  2", "C", 500);
    employee("ABC", "00006", "  2", "B", 300);                 // paid by transfer: not analysed
    employee("XYZ", "00001", "  1", "C", 999);                 // another company's employee
    // Rows from an earlier run for two people who are not analysed. Both must come through
    // unchanged, so the run may not empty the table first.
    sql(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z10k) values ('ABC', '00006', 7)"));
    sql(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z10k) values ('XYZ', '00001', 3)"));
    runFromMenu("coinemp", Qt::Key_F8);
    struct Case {
        const char* number;
        // Counts from the 100 note down to the 1 note, then the loose change, then the sum. For
        // 00003: 10 + 5 + 2 x 2 + 0.99 = 19.99.
        const char* coin;
    } cases[] = {{"00001", "0,0,9,0,1,1,0|0.45|187.45"}, {"00002", "0,0,1,0,0,0,0|0.00|20.00"},
                 {"00003", "0,0,0,1,1,2,0|0.99|19.99"},  {"00004", "0,0,0,0,0,0,0|0.50|0.50"},
                 {"00005", "0,0,25,0,0,0,0|0.00|500.00"}, {"00006", "0,0,7,0,0,0,0|0.00|0.00"}};
    for (const Case& k : cases) EXPECT_EQ(coin("ABC", k.number), QString::fromLatin1(k.coin)) << k.number;
    EXPECT_EQ(coin("XYZ", "00001"), QStringLiteral("0,0,3,0,0,0,0|0.00|0.00"));
    const QStringList written = files(ctx().csvfolder);
    // The list is compared whole, so a second file or another name fails as well.
    ASSERT_EQ(written, QStringList{QStringLiteral("ABC Cash by Employee All-310325.csv")});
    QFile f(QDir(ctx().csvfolder).filePath(written.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The company line can be worked out from the employees: 10 + 25 twenties make 35, the loose
    // change 0.45 + 0.99 + 0.50 makes 1.94, and 207.45 + 520.49 makes 727.94 for 2 + 3 employees.
    const QByteArray csv = f.readAll();
    // Two lines per employee (counts, then amounts), the pay-point and company totals the sums of the rows.
    const QByteArray expected =
        "\"ABC Abc Ltd\",\"\",\"\",\"\",\"\",\"Coinage By Employee\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"Staff Not Paid Yet\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"$100\",\"$50\",\"$20\",\"$10\",\"$5\",\"$2\",\"$1\",\"Loose Change\",\"Total\"\r\n"
        "\"Number\",\"Name\",\"\",\"\",\"\",\"Notes\",\"Notes\",\"Notes\",\"Notes\",\"Notes\",\"Notes\",\"Notes\",\"\",\"\"\r\n"
        "\"Pay Point\",\"\",\"  1\",\"Head Office\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"00001\",\"Staff 00001 A\",\"\",\"\",\"\",\"0\",\"0\",\"9\",\"0\",\"1\",\"1\",\"0\",\"0.45\",\"187.45\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"180.00\",\"0.00\",\"5.00\",\"2.00\",\"0.00\",\"\",\"\"\r\n"
        "\"00002\",\"Staff 00002 A\",\"\",\"\",\"\",\"0\",\"0\",\"1\",\"0\",\"0\",\"0\",\"0\",\"0.00\",\"20.00\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"20.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"\"\r\n"
        "\"Pay Point Totals\",\"\",\"\",\"\",\"\",\"0\",\"0\",\"10\",\"0\",\"1\",\"1\",\"0\",\"0.45\",\"207.45\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"200.00\",\"0.00\",\"5.00\",\"2.00\",\"0.00\",\"\",\"\"\r\n"
        "\"Employees Printed\",\"\",\"\",\"\",\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"Pay Point\",\"\",\"  2\",\"Mine\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"00003\",\"Staff 00003 A\",\"\",\"\",\"\",\"0\",\"0\",\"0\",\"1\",\"1\",\"2\",\"0\",\"0.99\",\"19.99\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"0.00\",\"10.00\",\"5.00\",\"4.00\",\"0.00\",\"\",\"\"\r\n"
        "\"00004\",\"Staff 00004 A\",\"\",\"\",\"\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0.50\",\"0.50\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"\"\r\n"
        "\"00005\",\"Staff 00005 A\",\"\",\"\",\"\",\"0\",\"0\",\"25\",\"0\",\"0\",\"0\",\"0\",\"0.00\",\"500.00\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"500.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\",\"\"\r\n"
        "\"Pay Point Totals\",\"\",\"\",\"\",\"\",\"0\",\"0\",\"25\",\"1\",\"1\",\"2\",\"0\",\"1.49\",\"520.49\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"500.00\",\"10.00\",\"5.00\",\"4.00\",\"0.00\",\"\",\"\"\r\n"
        "\"Employees Printed\",\"\",\"\",\"\",\"3\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"Company Totals\",\"\",\"\",\"\",\"\",\"0\",\"0\",\"35\",\"1\",\"2\",\"3\",\"0\",\"1.94\",\"727.94\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"0.00\",\"0.00\",\"700.00\",\"10.00\",\"10.00\",\"6.00\",\"0.00\",\"\",\"\"\r\n"
        "\"Employees Printed\",\"\",\"\",\"\",\"5\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    // Compared byte for byte, quotes and line ends included, so a change to a column or heading of
    // the file has to be made in the expected text too.
    EXPECT_EQ(csv, expected) << csv.toStdString();
}

TEST_F(CashAnalysisScreen, TheLargestNoteFromTheSwitchAndThePdfTotals)
{
    // A lets the analysis start at the 100 note. It is stored before the run because the screen
    // reads it on opening.
    setting("p7flag69", "A");
    employee("ABC", "00001", "  1", "C", 287.00);
    employee("ABC", "00002", "  1", "C", 199.99);
    employee("ABC", "00003", "  2", "C", 12.50);
    runFromMenu("cashemp", Qt::Key_F10);
    // 287 is 2 x 100 + 50 + 20 + 10 + 5 + 2. Under setting X the same pay would start at the
    // twenties.
    EXPECT_EQ(coin("ABC", "00001"), QStringLiteral("2,1,1,1,1,1,0|0.00|287.00"));
    // 199.99 is 100 + 50 + 2 x 20 + 5 + 2 x 2 with 0.99 left, so no 10 note is used.
    EXPECT_EQ(coin("ABC", "00002"), QStringLiteral("1,1,2,0,1,2,0|0.99|199.99"));
    const QStringList pdfs = files(ctx().pdffolder);
    ASSERT_EQ(pdfs, QStringList{QStringLiteral("ABC Cash by Employee All-310325.pdf")});
    const QStringList lines = qvtest::pdfPageLines(QDir(ctx().pdffolder).filePath(pdfs.first()), 1);
    const QString text = lines.join(QLatin1Char('\n'));
    // The pay-point and company totals are the sums of the rows.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay Point Totals 3 2 3 1 2 3 0 0.99 486.99"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("300.00 100.00 60.00 10.00 10.00 6.00 0.00"))) << text.toStdString();
    // The company line adds the 12.50 of 00003 (10 + 2 + 0.50) to the pay point above: tens go
    // from 1 to 2, twos from 3 to 4, loose change from 0.99 to 1.49 and the total from 486.99 to
    // 499.49.
    EXPECT_TRUE(lines.contains(QStringLiteral("Company Totals 3 2 3 2 2 4 0 1.49 499.49"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Coinage By Employee within Pay Point")));
    EXPECT_TRUE(text.contains(QStringLiteral("Staff Not Paid Yet")));
    EXPECT_TRUE(text.contains(QStringLiteral("End of Report")));
}

TEST_F(CashAnalysisScreen, SelectionByCurrencyBoxScopeAndEarlyChoice)
{
    // Mode E brings both currencies into play, so each employee below has a pay and a method for
    // each of them.
    setting("p7flag122", "E");
    employee("ABC", "00001", "  1", "C", 100, "N", "B", 40);   // local cash, US$ by bank
    employee("ABC", "00002", "  1", "B", 100, "N", "C", 30);   // US$ cash
    employee("ABC", "00003", "  1", "C", 60, "E", "C", 20);    // paid early
    // The runs share one database and a run rewrites the rows of those it selects, so the order of
    // the cases matters. The second selects 00001 with 100 and leaves 00002 at the 30 of the first
    // run. The third selects 00003 with 20, and the other two keep what they had.
    struct Case {
        const char* early;
        const char* all;
        const char* usd;
        const char* one;
        const char* two;
        const char* three;
    } cases[] = {
        {"Staff Not Paid Yet", "Yes", "US$", "0,0,2,0,0,0,0|0.00|40.00", "0,0,1,1,0,0,0|0.00|30.00", "none"},
        {"Staff Not Paid Yet", "No", "ZWG", "0,0,5,0,0,0,0|0.00|100.00", "0,0,1,1,0,0,0|0.00|30.00", "none"},
        {"Print Early Paid Only", "No", "US$", "0,0,5,0,0,0,0|0.00|100.00", "0,0,1,1,0,0,0|0.00|30.00",
         "0,0,1,0,0,0,0|0.00|20.00"},
    };
    for (const Case& k : cases) {
        runFromMenu("coinemp", Qt::Key_F5, [&](QDialog* d) {
            // The currency choice has to be on show in this mode, or a user could not make it.
            EXPECT_TRUE(d->findChild<QComboBox*>(QStringLiteral("cmbusd"))->isVisibleTo(d));
            d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QString::fromLatin1(k.early));
            d->findChild<QComboBox*>(QStringLiteral("cmball"))->setCurrentText(QString::fromLatin1(k.all));
            d->findChild<QComboBox*>(QStringLiteral("cmbusd"))->setCurrentText(QString::fromLatin1(k.usd));
        });
        EXPECT_EQ(coin("ABC", "00001"), QString::fromLatin1(k.one)) << k.early << k.all << k.usd;
        EXPECT_EQ(coin("ABC", "00002"), QString::fromLatin1(k.two)) << k.early << k.all << k.usd;
        EXPECT_EQ(coin("ABC", "00003"), QString::fromLatin1(k.three)) << k.early << k.all << k.usd;
    }
    // One preview for each of the three cases.
    EXPECT_EQ(previews, 3);
    // Nobody was paid early: nothing is output.
    dialogs->clear();
    // The other early choice: it finds nobody here, although 00003 is taken by "Print Early Paid
    // Only". The count of previews must therefore stay at 3.
    runFromMenu("coinemp", Qt::Key_F5, [](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QStringLiteral("Already Paid Early"));
    });
    EXPECT_EQ(dialogs->last(), QStringLiteral("There are no Employees to Print"));
    EXPECT_EQ(previews, 3);
}

TEST_F(CashAnalysisScreen, AFailedPostKeepsEveryRowAndPrintsNothing)
{
    employee("ABC", "00001", "  1", "C", 187.45);
    employee("ABC", "00002", "  1", "C", 20.00);
    employee("ABC", "00003", "  1", "C", 40.00);
    // State left by an earlier run, with values a new run would not produce: 4 twenties for 00001,
    // mark Q and 9 employees. If any of them changed, part of the refused run was kept.
    sql(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z10k) values ('ABC', '00001', 4)"));
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values ('ABC', '  1', '00001', 'Old', 'Q')"));
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values ('ABC', '  1', '00002', 'Old2', 'Q')"));
    sql(QStringLiteral("update qvppt set p1print = 'Q', p1count1 = 9 where p1comp = 'ABC'"));
    // The triggers made in the loop raise this exception, so it has to exist before the first of
    // them.
    sql(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    // Refused by the database, one run each: employee 00002's coin row, his pay-master mark (a
    // row to rewrite), employee 00003's pay-master row (a row to make).
    struct Case {
        // Names the table that refuses, the employee it refuses and the start of the message. The
        // three cases stop the run at different kinds of write, and the same state is expected
        // after each.
        const char* table;
        const char* number;
        const char* message;
    } cases[] = {{"QVCOIN", "00002", "Qvcoin Posting Error Employee Number 00002 "},
                 {"QVPMASTER", "00002", "Posting Error Employee 00002 Pay Point   1 "},
                 {"QVPMASTER", "00003", "Posting Error Employee 00003 Pay Point   1 "}};
    for (const Case& k : cases) {
        const QString table = QString::fromLatin1(k.table);
        // The employee number has a different column name in each table, and the trigger has to
        // test the right one.
        const QString column = table == QLatin1String("QVCOIN") ? QStringLiteral("C4NUMBER") : QStringLiteral("P5NUMBER");
        // Fires on insert and on update, so it refuses a new row as well as the rewriting of an
        // old one. Writes for other employees go through, so the run has work to undo.
        sql(QStringLiteral("create trigger QV_TEST_REFUSE for %1 before insert or update as begin "
                           "if (new.%2 = '%3') then exception QV_TEST_REFUSED; end")
                .arg(table, column, QString::fromLatin1(k.number)));
        dialogs->clear();
        runFromMenu("coinemp", Qt::Key_F8);
        // The start is compared, which leaves room for text from the database behind it.
        EXPECT_TRUE(dialogs->last().startsWith(QString::fromLatin1(k.message))) << dialogs->last().toStdString();
        // A single message: the run stops at the refusal and does not go on to report further ones
        // or success.
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message).size(), 1) << k.table;
        // 00001 was not refused, yet he too must keep his old row and not get the notes of 187.45:
        // the run is kept whole or not at all.
        EXPECT_EQ(coin("ABC", "00001"), QStringLiteral("0,0,4,0,0,0,0|0.00|0.00")) << k.table;
        EXPECT_EQ(coin("ABC", "00002"), QStringLiteral("none")) << k.table;
        EXPECT_EQ(coin("ABC", "00003"), QStringLiteral("none")) << k.table;
        EXPECT_EQ(mark("ABC", "  1", "00001"), QStringLiteral("Q|Old")) << k.table;
        EXPECT_EQ(mark("ABC", "  1", "00002"), QStringLiteral("Q|Old2")) << k.table;
        EXPECT_EQ(mark("ABC", "  1", "00003"), QStringLiteral("none")) << k.table;
        EXPECT_EQ(pptTotals("ABC", "  1"), QStringLiteral("Q|9")) << k.table;
        // No file either, so a spreadsheet cannot exist for a run whose rows were not kept.
        EXPECT_TRUE(files(ctx().csvfolder).isEmpty()) << k.table;
        // Dropped so that the next case can create a trigger of the same name and meets its own
        // refusal alone.
        sql(QStringLiteral("drop trigger QV_TEST_REFUSE"));
    }
}

TEST_F(CashAnalysisScreen, EveryEmployeeReadIsMarkedAndThePayPointsTotalled)
{
    employee("ABC", "00001", "  1", "C", 100);
    employee("ABC", "00002", "  1", "B", 100);                // paid by transfer
    employee("ABC", "00003", "  2", "B", 100);
    employee("ABC", "00004", "  1", "C", 30);
    employee("XYZ", "00001", "  1", "C", 100);
    // Marks and totals of an earlier report, this company's and another's.
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values ('ABC', '  1', '00002', 'Old', 'Y')"));
    // 00001 now belongs to the first pay point. This row under the second is not his present one,
    // so it keeps both its name and its mark Y.
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values ('ABC', '  2', '00001', 'Moved', 'Y')"));
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values ('XYZ', '  1', '00001', 'Other', 'Q')"));
    sql(QStringLiteral("update qvppt set p1print = 'Y', p1count1 = 9 where p1comp = 'ABC'"));
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values ('XYZ', '  1', 'Theirs', 'Q', 7)"));
    runFromMenu("coinemp", Qt::Key_F8);
    struct Case {
        // The existing row of 00002 shows that the mark is rewritten to N while the name "Old"
        // stays; rows that were missing are made with the employee's surname.
        const char *ppt, *number, *mark;
    } cases[] = {{"  1", "00001", "Y|Staff 00001"}, {"  1", "00002", "N|Old"}, {"  2", "00003", "N|Staff 00003"},
                 {"  1", "00004", "Y|Staff 00004"}, {"  2", "00001", "Y|Moved"}};   // a pay point he left keeps its row
    for (const Case& k : cases) EXPECT_EQ(mark("ABC", k.ppt, k.number), QString::fromLatin1(k.mark)) << k.ppt << k.number;
    // 00001 and 00004 are printed under the first pay point, so 2 replaces the old 9. The second
    // has nobody to print and goes to N and 0 instead of keeping Y.
    EXPECT_EQ(pptTotals("ABC", "  1"), QStringLiteral("Y|2"));
    EXPECT_EQ(pptTotals("ABC", "  2"), QStringLiteral("N|0"));
    // The other company has an employee paid in cash and a pay point with the same number; neither
    // its mark, its totals nor a cash row may come from this run.
    EXPECT_EQ(mark("XYZ", "  1", "00001"), QStringLiteral("Q|Other"));
    EXPECT_EQ(pptTotals("XYZ", "  1"), QStringLiteral("Q|7"));
    EXPECT_EQ(coin("XYZ", "00001"), QStringLiteral("none"));
}

TEST_F(CashAnalysisScreen, OpeningReadsTheStoredSettingsOnce)
{
    employee("ABC", "00001", "  1", "C", 287.00);
    // Stored as A while the context below says X, so the notes of 287 tell which of the two the
    // screen used.
    setting("p7flag69", "A");
    // What another screen left in the context is not what the company has stored.
    ctx().p7flag122 = QStringLiteral("Q");
    ctx().p7flag69 = QStringLiteral("X");
    runFromMenu("coinemp", Qt::Key_F5, [](QDialog* d) {
        auto* early = d->findChild<QComboBox*>(QStringLiteral("cmbearly"));
        early->setCurrentText(QStringLiteral("Staff Not Paid Yet"));
        // The screen activated again (a message box gave the focus back): the choices stay.
        d->findChild<QComboBox*>(QStringLiteral("cmball"))->setCurrentText(QStringLiteral("No"));
        // A second showing within the same opening. Reading the settings again here would set the
        // boxes back and lose the No chosen above.
        d->hide();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmball"))->currentText(), QStringLiteral("No"));
    });
    // N is the stored value: opening has replaced the Q left in the context.
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("N"));
    // Two 100 notes are possible with the stored A alone; under X the row would begin with 14
    // twenties.
    EXPECT_EQ(coin("ABC", "00001"), QStringLiteral("2,1,1,1,1,1,0|0.00|287.00"));
    EXPECT_EQ(previews, 1);
}

TEST_F(CashAnalysisScreen, BothMenuItemsOpenNothingUntilPayIsGenerated)
{
    employee("ABC", "00001", "  1", "C", 100);
    // The flag is turned off in the row and in the context alike, so the refusal does not depend
    // on which of them the menu reads.
    setting("p7flag87", "N");
    ctx().p7flag87 = QStringLiteral("N");
    // An empty expected name means that the click may not open a screen; there is no body to run.
    for (const char* item : {"coinemp", "cashemp"}) open(item, "", {});
    EXPECT_EQ(coin("ABC", "00001"), QStringLiteral("none"));
    setting("p7flag87", "Y");
    ctx().p7flag87 = QStringLiteral("Y");
    // With the flag back on, the same two items open the screen, so it was the flag that held them
    // back.
    for (const char* item : {"coinemp", "cashemp"}) open(item, "qvqcoine", {});
}
