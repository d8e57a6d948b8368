// The payment screens opened from their main-menu items and driven offscreen by widget name and
// key: the bank transfer layouts and the cash note and coin analysis.
#include "app/qvmenuscr.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "payments/cashanalysis.h"
#include "payments/transferlayouts.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "payments/banklistings.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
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

// Runs a payment screen from its menu item without a modal loop. open() stores the test's steps in
// `drive` and clicks the item. The modal runner set in SetUp() then records the dialog's name,
// shows it, takes the steps on it and closes it, all before the click returns. A test can
// therefore check the database straight after open().
class PaymentScreens : public MenuDbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: it opens the database that the sql() calls below write to.
        MenuDbTest::SetUp();
        // The hooks outlive a single test, so they are kept here and put back in TearDown().
        saved = qv::menuHooks();
        // Empty hooks: a call the menu makes through these three leaves the context as this method
        // sets it.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 3, 2025, 'Zim')"));
        // The same company and flags are both stored and put in the context, so code reading
        // either place sees the same values: flag 87 'Y', flag 88 'N', flag 89 'Y'.
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
        ctx().c2name = QStringLiteral("Abc Ltd");
        ctx().c2country = QStringLiteral("Zim");
        ctx().p7flag87 = QStringLiteral("Y");
        ctx().p7flag88 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("Y");
        qv::installPaymentScreens();
        // Stands in for the modal loop. The events are processed before `drive` runs so that work
        // queued by showing the screen is done by the time the steps look at it.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            // The steps may have closed the screen themselves, as F9 does; it is rejected only if
            // it is still up.
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes while its screens, runner and hooks are still in place; they are taken
        // down after it.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner captures this fixture, so it must not stay behind once the test object is
        // gone.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // Takes `body` as the steps for one click of `item`. A fatal assertion inside `body` leaves
    // only `body`: the screen is still closed and the test goes on after open().
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        // Cleared first so that a click opening nothing fails the check below instead of passing
        // on the name left by an earlier opening.
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
    }
    template <class W>
    static W* w(QDialog* d, const char* name) { return qvtest::childNamed<W>(d, name); }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    // A company's layout as stored: "name|letter|kinds|widths" (only the listed positions).
    QString layout(const char* comp, int number)
    {
        // The reading below goes by column position: 0 is the name, 1 the letter, 2 to 16 the
        // fifteen field kinds and 17 to 19 the first three widths.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select R2NAME, R2MY, R2FTYPE1, R2FTYPE2, R2FTYPE3, R2FTYPE4, R2FTYPE5, R2FTYPE6, R2FTYPE7, "
                           "R2FTYPE8, R2FTYPE9, R2FTYPE10, R2FTYPE11, R2FTYPE12, R2FTYPE13, R2FTYPE14, R2FTYPE15, R2CODE1, "
                           "R2CODE2, R2CODE3 from QVREPORT where R2COMP = ? and R2REPNO = ?"),
            {QString::fromLatin1(comp), number});
        // A layout that is not stored gives a null string, which the delete test compares with
        // QString().
        if (!q.next()) return QString();
        QStringList kinds, widths;
        // Zero kinds are left out, so the text loses their positions: kinds 9, 0, 4 read as "9,4".
        // Widths are listed with their zeros.
        for (int i = 2; i < 17; ++i)
            if (q.value(i).toInt() != 0) kinds << q.value(i).toString();
        for (int i = 17; i < 20; ++i) widths << q.value(i).toString();
        return q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed() + QLatin1Char('|') +
               kinds.join(QLatin1Char(',')) + QLatin1Char('|') + widths.join(QLatin1Char(','));
    }
    // A minimal layout outside the standard set: letter N, kind 1 in the first position with width
    // 25. layout() gives it back as "name|N|1|25,0,0".
    void userLayout(const char* comp, int number, const char* name)
    {
        sql(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1) values (?, ?, ?, 'N', 1, 25)"),
            {QString::fromLatin1(comp), number, QString::fromLatin1(name)});
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // The steps for the screen being opened; empty outside open(), when the runner just shows and
    // closes.
    std::function<void(QDialog*)> drive;
    QString screenName;
};

} // namespace

TEST(TransferLayoutRules, FieldKindsBanksAndStandardLayouts)
{
    // Kinds are indexes into the names and start at 0, hence one more name than the highest kind.
    EXPECT_EQ(qv::transferFieldNames().size(), qv::kHighestFieldKind + 1);
    EXPECT_EQ(qv::transferFieldNames()[28], QStringLiteral("ACZE/OTIR"));
    // Stepping through the kinds goes round: the text of kind 28 is followed by Blank, and Blank
    // by Account.
    EXPECT_EQ(qv::nextFieldKindText(QStringLiteral("ACZE/OTIR")), QStringLiteral("Blank"));
    EXPECT_EQ(qv::nextFieldKindText(QStringLiteral("Blank")), QStringLiteral("Account"));
    EXPECT_EQ(qv::offeredFieldKind(QStringLiteral("Quote Company Acnt")), 0);   // not offered
    EXPECT_EQ(qv::offeredFieldKind(QStringLiteral("Surname")), 17);
    // The banks go round in the same way: ZB Bank, then Other, then AgriBank.
    EXPECT_EQ(qv::nextLayoutBankText(QStringLiteral("Other")), QStringLiteral("AgriBank"));
    EXPECT_EQ(qv::nextLayoutBankText(QStringLiteral("ZB Bank")), QStringLiteral("Other"));
    EXPECT_EQ(qv::layoutBankLetter(QStringLiteral("NMB")), QStringLiteral("X"));
    // `kinds` holds just the leading positions of a layout; the loop expects 0 in the positions
    // after them.
    struct Case {
        int number;
        const char* name;
        const char* letter;
        std::vector<int> kinds;
    } cases[] = {{1001, "Agribank Standard", "F", {1, 3}},
                 {1004, "CABS", "C", {19, 11, 16, 1, 23, 4, 15, 26, 28}},
                 {1008, "Stanbic", "S", {27, 15, 8, 17, 1, 4, 23, 26, 5, 7, 6, 18}},
                 {1012, "BancABC", "Y", {14, 8, 7, 11, 16, 1, 4, 23, 26}}};
    for (const Case& k : cases) {
        const auto l = qv::standardTransferLayout(k.number);
        // Fatal, because the optional is dereferenced right after.
        ASSERT_TRUE(l.has_value()) << k.number;
        EXPECT_EQ(l->name, QString::fromLatin1(k.name));
        EXPECT_EQ(l->letter, QString::fromLatin1(k.letter));
        for (int i = 0; i < qv::kLayoutPositions; ++i) {
            // For 1001 this expects 1 at position 0, 3 at position 1 and 0 from position 2 on.
            EXPECT_EQ(l->kinds[i], i < int(k.kinds.size()) ? k.kinds[i] : 0) << k.number << " " << i;
            EXPECT_EQ(l->widths[i], 0);
        }
    }
    // The numbers on either side of the standard range, 1001 to 1012, give no layout.
    EXPECT_FALSE(qv::standardTransferLayout(1013).has_value());
    EXPECT_FALSE(qv::standardTransferLayout(1000).has_value());
}

TEST_F(PaymentScreens, OpeningGivesANewCompanyEveryStandardLayoutAndListsOnlyItsOwn)
{
    // One of the other company's layouts has a standard number, 1005, and one does not, so both a
    // write and a listing that ignored the company would show.
    userLayout("XYZ", 1005, "Other company");
    userLayout("XYZ", 1030, "Other user layout");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        // The twelve standard layouts alone; with the other company's two there would be 14 rows.
        EXPECT_EQ(w<QTableWidget>(d, "dbgreport")->rowCount(), 12);
        EXPECT_EQ(e(d, "edtrepno")->text(), QStringLiteral("1001"));
        // Layout 1001 has kinds 1 and 3 and letter F: kind 3 is shown in the second box as "Amount
        // in Cents", and F as AgriBank.
        EXPECT_EQ(w<QComboBox>(d, "cmbfield2")->currentText(), QStringLiteral("Amount in Cents"));
        EXPECT_EQ(w<QComboBox>(d, "cmbbank")->currentText(), QStringLiteral("AgriBank"));
    });
    EXPECT_EQ(count("select count(*) from QVREPORT where R2COMP = 'ABC' and R2REPNO between 1001 and 1012"), 12);
    EXPECT_EQ(layout("ABC", 1011), QStringLiteral("ZB Bank|Z|11,12,16,1,4,26|0,0,0"));
    EXPECT_EQ(layout("XYZ", 1005), QStringLiteral("Other company|N|1|25,0,0"));
    EXPECT_EQ(count("select count(*) from QVREPORT where R2COMP = 'XYZ'"), 2);
}

TEST_F(PaymentScreens, OpeningRewrites1001AndWritesOnlyTheMissingStandardLayouts)
{
    // The first opening stores the twelve standard layouts, which the statements below then alter.
    open("definedlayouts", "qvetransfer", [](QDialog*) {});
    // Both layouts get the same edit, so the different outcomes checked below come from the
    // screen's treatment of 1001 and not from the edit.
    sql(QStringLiteral("update QVREPORT set R2FTYPE1 = 9, R2FTYPE2 = 0 where R2COMP = 'ABC' and R2REPNO in (1001, 1005)"));
    sql(QStringLiteral("delete from QVREPORT where R2COMP = 'ABC' and R2REPNO = 1003"));
    userLayout("ABC", 1021, "Kariba Savings");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_EQ(w<QComboBox>(d, "cmbfield1")->currentText(), QStringLiteral("Account"));
        EXPECT_EQ(w<QComboBox>(d, "cmbfield2")->currentText(), QStringLiteral("Amount in Cents"));
        // Twelve standard layouts, with the deleted 1003 written again, and the user layout 1021.
        EXPECT_EQ(w<QTableWidget>(d, "dbgreport")->rowCount(), 13);
    });
    EXPECT_EQ(layout("ABC", 1001), QStringLiteral("Agribank Standard|F|1,3|0,0,0"));
    EXPECT_EQ(layout("ABC", 1003), QStringLiteral("CBZ|B|14,8,16,2,11,4,23,7,6|0,0,0"));
    // The edit set position 2 to 0, which layout() skips, so the 4 and 14 here are positions 3 and
    // 4.
    EXPECT_TRUE(layout("ABC", 1005).startsWith(QStringLiteral("Ecocash|E|9,4,14,")));   // edited, kept
}

TEST_F(PaymentScreens, LayoutsReadTheStoredCompanyOncePerOpening)
{
    // The context now disagrees with the stored name "Abc Ltd"; the screen must show the stored
    // one.
    ctx().c2name = QStringLiteral("Left Behind");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtcompanyname")->text(), QStringLiteral("Abc Ltd"));
        e(d, "edtname")->setText(QStringLiteral("Typed"));
        // Shown again (a message box gave the focus back): layouts not rewritten, the name kept.
        sql(QStringLiteral("update QVREPORT set R2NAME = 'Edited' where R2COMP = 'ABC' and R2REPNO = 1001"));
        d->hide();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Typed"));
    });
    // Had the second showing written the standard layouts again, 1001 would be back to "Agribank
    // Standard".
    EXPECT_EQ(layout("ABC", 1001).section(QLatin1Char('|'), 0, 0), QStringLiteral("Edited"));
    // Left, the definitions are no longer held filtered to the transfer layouts.
    EXPECT_FALSE(qv::dm().qvreporttbl.isActive());
    EXPECT_FALSE(qv::dm().qvreporttbl.filtered());
}

TEST_F(PaymentScreens, NumbersWidthsBanksAndFieldBoxes)
{
    userLayout("ABC", 1021, "Kariba Savings");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        // The cast gives access to shownNumber() and chooseLayout(). It relies on the menu item
        // having opened this class; open() checks the name only after the steps.
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        // The rows run in order on one screen. A refused number leaves the layout shown before it,
        // so the first two stay on 1001, while the empty text keeps the 1021 chosen by the row
        // above it.
        struct NumberCase {
            const char* typed;
            const char* message;
            int shown;
        } numbers[] = {{"1000", "Invalid - Transfer Number must be > 1000", 1001},
                       {"1015", "Please enter an existing Transfer number", 1001},
                       {"1021", "", 1021},
                       {"", "", 1021}};
        for (const NumberCase& k : numbers) {
            // Clears the texts of the row before, so that an empty last() means this row gave no
            // message.
            dialogs->clear();
            e(d, "edtrepno")->setText(QString::fromLatin1(k.typed));
            // setText() does not emit editingFinished, so the signal is sent by hand as leaving
            // the box would.
            emit e(d, "edtrepno")->editingFinished();
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            EXPECT_EQ(s->shownNumber(), k.shown) << k.typed;
            EXPECT_EQ(e(d, "edtrepno")->text(), QString::number(k.shown)) << k.typed;
        }
        // Layout 1021 is a user layout, so it offers Delete and not Reset. isVisibleTo() asks
        // whether the button would show when the screen does.
        EXPECT_TRUE(w<QPushButton>(d, "imgdelete")->isVisibleTo(d));
        EXPECT_FALSE(w<QPushButton>(d, "btnreset")->isVisibleTo(d));
        // Widths: 19 refused with the old width back, 20 taken; letters refused.
        struct WidthCase {
            const char* typed;
            const char* kept;
            const char* message;
        } widths[] = {{"19", "25", "Field width must be bigger than 20"}, {"20", "20", ""}};
        for (const WidthCase& k : widths) {
            dialogs->clear();
            QLineEdit* width = e(d, "Edtwidth1");
            // The width is checked on leaving the box, so the text is set between a focus-in and a
            // focus-out. The 25 that comes back after 19 is the width userLayout() stored.
            focusIn(width);
            width->setText(QString::fromLatin1(k.typed));
            focusOut(width);
            EXPECT_EQ(width->text(), QString::fromLatin1(k.kept)) << k.typed;
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
        }
        press(e(d, "Edtwidth1"), Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        // A field box: a double-click on "ACZE/OTIR" gives "Blank"; a text not offered is "Blank".
        auto* field2 = w<QComboBox>(d, "cmbfield2");
        field2->setCurrentText(QStringLiteral("ACZE/OTIR"));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        // Sent to the box's inner line edit, which receives the mouse in an editable combo box.
        // sendEvent() delivers at once, so the text can be read on the next line.
        QApplication::sendEvent(field2->lineEdit(), &dbl);
        EXPECT_EQ(field2->currentText(), QStringLiteral("Blank"));
        field2->setCurrentText(QStringLiteral("Surname"));
        w<QComboBox>(d, "cmbbank")->setCurrentText(QStringLiteral("NMB"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(w<QComboBox>(d, "cmbbank")->currentText(), QStringLiteral("NMB"));
    });
    // The row after Update: NMB stored as letter X, Surname as kind 17 in position 2, and the
    // accepted width 20 in position 1.
    EXPECT_EQ(layout("ABC", 1021), QStringLiteral("Kariba Savings|X|1,17|20,0,0"));
}

TEST_F(PaymentScreens, ResetRestoresAStandardLayoutAndDeleteRemovesAUserLayout)
{
    userLayout("ABC", 1021, "Kariba Savings");
    userLayout("XYZ", 1021, "Other company");
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        // Fatal, since the edits below would otherwise land on whichever layout is shown.
        ASSERT_TRUE(s->chooseLayout(1004));
        w<QLineEdit>(d, "edtname")->setText(QStringLiteral("My CABS"));
        w<QComboBox>(d, "cmbfield1")->setCurrentText(QStringLiteral("Surname"));
        QLineEdit* width = e(d, "Edtwidth3");
        focusIn(width);
        width->setText(QStringLiteral("30"));
        focusOut(width);
        w<QPushButton>(d, "btnupdate")->click();
        // The standard kinds of 1004 begin with 19; Surname makes that 17, and the third width
        // becomes 30. The rest is unchanged.
        EXPECT_EQ(layout("ABC", 1004), QStringLiteral("My CABS|C|17,11,16,1,23,4,15,26,28|0,0,30"));
        // Answers are given before the action, because the question is asked and answered inside
        // the click or key press.
        dialogs->answer(Answer::Yes);
        w<QPushButton>(d, "btnreset")->click();
        EXPECT_EQ(w<QLineEdit>(d, "edtname")->text(), QStringLiteral("CABS"));
        // Delete is for user layouts only, after OK.
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_EQ(s->shownNumber(), 1004);
        ASSERT_TRUE(s->chooseLayout(1021));
        dialogs->answer(Answer::Cancel);
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_EQ(s->shownNumber(), 1021);
        dialogs->answer(Answer::Ok);
        press(e(d, "edtname"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you Sure you want to Delete Transfer Layout 1021")));
        // With the shown layout deleted, the screen goes back to 1001.
        EXPECT_EQ(s->shownNumber(), 1001);
    });
    // Reset stored the standard name, kinds and widths itself: Update was not pressed after it.
    EXPECT_EQ(layout("ABC", 1004), QStringLiteral("CABS|C|19,11,16,1,23,4,15,26,28|0,0,0"));
    EXPECT_EQ(layout("ABC", 1021), QString());
    // Same number, other company: the delete is limited to the company in hand.
    EXPECT_EQ(layout("XYZ", 1021), QStringLiteral("Other company|N|1|25,0,0"));
}

TEST_F(PaymentScreens, ChangingLayoutAsksTheSaveQuestionAndF9SavesAndLeaves)
{
    userLayout("ABC", 1021, "Kariba Savings");
    // Set inside the steps, because the runner closes any screen still open after them; read
    // later, it could not tell whether F9 had closed it.
    bool closed = false;
    open("definedlayouts", "qvetransfer", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvetransfer*>(d);
        ASSERT_TRUE(s->chooseLayout(1021));
        QLineEdit* name = e(d, "edtname");
        focusIn(name);
        name->setText(QStringLiteral("Dropped"));
        focusOut(name);
        dialogs->answer(Answer::No);
        // Moving to another layout with an unsaved name raises the question, and the No given
        // above drops the change. Coming back to 1021 shows the stored name again.
        ASSERT_TRUE(s->chooseLayout(1002));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Do you want to save the changes you made? "));
        ASSERT_TRUE(s->chooseLayout(1021));
        EXPECT_EQ(name->text(), QStringLiteral("Kariba Savings"));
        focusIn(name);
        name->setText(QStringLiteral("Kariba Bank"));
        focusOut(name);
        press(name, Qt::Key_F9);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(layout("ABC", 1021).startsWith(QStringLiteral("Kariba Bank|N|")));
}

// ---- the cash note and coin analysis ----

namespace {

// A report viewer that opens nothing and counts the previews asked for. It writes through a
// pointer it does not own, so the counter must outlive it.
class ShownCounter : public qv::rep::ReportViewer {
public:
    explicit ShownCounter(int* shown) : shown_(shown) {}
    void preview(const qv::rep::Document&, int) override { ++*shown_; }

private:
    int* shown_;
};

class CashAnalysisScreen : public PaymentScreens {
protected:
    void TearDown() override
    {
        // The viewer points at `previews` in this fixture, so it is removed before the fixture
        // goes.
        qv::rep::setReportViewer(nullptr);
        PaymentScreens::TearDown();
    }
    int previews = 0;
    void SetUp() override
    {
        PaymentScreens::SetUp();
        ASSERT_TRUE(out.isValid());
        ctx().csvfolder = out.filePath(QStringLiteral("csv"));
        ctx().pdffolder = out.filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().csvfolder);
        QDir().mkpath(ctx().pdffolder);
        // The screen reads the company's settings afresh when it opens: they are stored, never
        // only put in the context.
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025' where c2comp = 'ABC'"));
        // setting() updates the parameter row that PaymentScreens::SetUp() inserted, so the base
        // setup has to come first.
        setting("p7flag122", "N");
        setting("p7flag69", "X");
        ctx().absentmode = QStringLiteral("N");
        // Pay point codes are stored right-aligned in three characters, hence the blanks before 1
        // and 2.
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Mine')"));
        qv::rep::setReportViewer(std::make_unique<ShownCounter>(&previews));
    }
    void setting(const char* column, const char* value)
    {
        // A column name cannot be bound, so it is put into the text, while the value is bound.
        // Without a parameter row for the company the update would change nothing.
        sql(QStringLiteral("update qvparam set %1 = ? where p7comp = 'ABC'").arg(QString::fromLatin1(column)),
            {QString::fromLatin1(value)});
    }

    QTemporaryDir out;
};

} // namespace

TEST(CashAnalysisRules, WhoIsAnalysedAndInWhichCurrency)
{
    // In modes N and A the method must be C even with `all` set, and the amount is `net`. In mode
    // E with `all` set the method does not matter, and `usd` picks `nstnet` or `net`. The mode C
    // rows, without `all`, need C in the method of the chosen currency. A zero amount is left out
    // but -5 is taken. Early E takes status E and not N; early Y, mode X and an empty mode take
    // nobody.
    struct Case {
        const char* mode;
        const char* early;
        bool all, usd;
        const char *status, *pmethod, *nstpmethod;
        double net, nstnet;
        bool selected;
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
        // The amount of a row that is not selected goes unchecked, so the figure it carries in the
        // table has no effect.
        if (k.selected) {
            EXPECT_DOUBLE_EQ(qv::cashAmountOf(mode, o, k.net, k.nstnet), k.amount) << k.mode;
        }
    }
}

TEST_F(CashAnalysisScreen, FileNamesByModeCurrencyAndScope)
{
    // The currency is named in modes E and C only: US$ with `usd`, otherwise ZWG. Mode N leaves it
    // out even with `usd` set. "All" follows `allStaff`, and the pay date 31/03/2025 becomes
    // 310325.
    struct Case {
        const char* mode;
        bool usd, all;
        const char* name;
    } cases[] = {{"N", true, true, "ABC Cash by Employee All-310325.csv"},
                 {"A", false, false, "ABC Cash by Employee-310325.csv"},
                 {"E", true, true, "ABC Cash by Employee US$ All-310325.csv"},
                 {"C", false, false, "ABC Cash by Employee ZWG-310325.csv"}};
    // No screen is opened here to read the company's settings, so the pay date is put in the
    // context directly.
    ctx().c2paydate = QStringLiteral("31/03/2025");
    for (const Case& k : cases) {
        qv::CashAnalysisOptions o;
        o.usd = k.usd;
        o.allStaff = k.all;
        EXPECT_EQ(qv::cashFileName(QString::fromLatin1(k.mode), o, QStringLiteral("csv")), QString::fromLatin1(k.name));
    }
}
