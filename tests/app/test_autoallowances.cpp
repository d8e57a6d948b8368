// The automatic allowances as a clerk sets them, opened from the main menu's Automatic Allowances
// item and driven offscreen by widget name: which allowances may be nominated, their default
// amounts, and what a save writes into the company's parameter row.
#include "app/qvmenuscr.h"
#include "screens/codes/codescreens.h"
#include "screens/codes/qvparamscr.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>

using qv::Answer;
using qv::ctx;

namespace {

// Hands the event straight to the widget, so its focus handling runs whether or not the offscreen
// window really has the focus.
void focusIn(QWidget* w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
void focusOut(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
// Sends the key press alone, without a release.
void press(QWidget* w, int key)
{
    QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Opens the automatic allowance and deduction screens from a real main menu, but with the modal
// loop replaced: the runner set in SetUp() shows the dialog, calls the test's callback on it and
// closes it. open() hands that callback over through drive and learns from screenName which dialog
// came up. The hooks, the screen registry and ctx() are shared by the whole program, so SetUp()
// fills them before the menu is built and TearDown() puts the hooks back and empties the registry.
class AutoAllowances : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // A copy of the program-wide hooks, taken before they are replaced and put back in
        // TearDown().
        saved = qv::menuHooks();
        // These three hooks do nothing during the tests, so they cannot alter the ctx() values set
        // below.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2performname) "
                           "values ('ABC', 'Abc Ltd', 3, 2025, 'Zim', 'Old Perform')"));
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2performname) "
                           "values ('XYZ', 'Xyz Ltd', 3, 2025, 'Zim', 'Xyz Perform')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'Y', 'N')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('XYZ', 'Y', 'N')"));
        ctx().c2name = QStringLiteral("Abc Ltd");
        ctx().p7flag87 = QStringLiteral("Y");
        ctx().salgenread = QStringLiteral("Y");
        ctx().p7flag88 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("Y");
        ctx().p7flag122 = QStringLiteral("N");
        ctx().periodmode = QStringLiteral("N");
        ctx().q1flag57 = QStringLiteral("N");
        ctx().q1flag25 = QStringLiteral("N");
        ctx().q1flag60 = QStringLiteral("N");
        ctx().yearupdates = 3;
        // The types and codes are chosen to differ in use: the first test finds 5, 6, 30 and 94 on
        // offer, but not the leave type 7, nor 91, nor code 8 of XYZ.
        allow(5, "Shift", "T", "N");
        allow(6, "Days", "D", "N");
        allow(7, "Leave", "L", "N");
        allow(30, "Housing", "B", "N");
        allow(91, "Service", "T", "N");
        allow(94, "Cost of Living", "N", "N");
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type) values ('XYZ', 8, 'Other', 'Other', 'T')"));
        // Slots 1 and 2 both start with code 5 but with different amounts, 100 and 500, so a test
        // can tell which slot an amount came from. Slot 3 is not given a code.
        sql(QStringLiteral("update qvparam set p7acode1 = 5, p7allamt1 = 100, p7aflag1 = 'Y', p7acode2 = 5, p7allamt2 = 500, "
                           "p7aflag2 = 'Y', p7flag79 = 'X', p7flag80 = 'G', p7housing = 75 where p7comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7acode1 = 8, p7allamt1 = 9, p7aflag1 = 'Y' where p7comp = 'XYZ'"));
        qv::installCodeScreens();
        // Runs inside the menu click in place of a blocking dialog loop, so the callback has
        // finished by the time the click returns.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            // The shared change mark is reset first, so the dialog is closed with no edit marked
            // as pending. A save may have closed it already, hence the visibility test.
            ctx().changed = QStringLiteral("N");
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    // The menu goes first, while the hooks and screens it was built with are still in place. The
    // runner has to be removed because it holds this fixture's address, which is not valid after
    // the test.
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // The description also serves as the short name, cut to 12 characters: "Cost of Living" is
    // stored as "Cost of Livi". `usd` goes into a1nstflag, and both rates are always 2.5.
    void allow(int code, const char* desc, const char* type, const char* usd, const char* grossup = "N")
    {
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1nstflag, "
                           "a1bigrate, a1rate, a1grossup) values ('ABC', ?, ?, ?, ?, 'Y', 'N', ?, 2.5, 2.5, ?)"),
            {code, QString::fromLatin1(desc), QString::fromLatin1(desc).left(12), QString::fromLatin1(type),
             QString::fromLatin1(usd), QString::fromLatin1(grossup)});
    }
    void control(int period, int code, double zwl, double usd)
    {
        sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6azwl, c6ausd) "
                           "values ('ABC', '999', 2025, ?, ?, ?, ?, ?)"),
            {period, ++seq, code, zwl, usd});
    }
    // screenName is emptied first, so an item that opens nothing fails the check at the end
    // instead of passing on the name of an earlier dialog. The callback is dropped after the click
    // because it refers to local variables of the test.
    void open(std::function<void(QDialog*)> body, const char* item = "setauto", const char* screen = "qvparam")
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        EXPECT_EQ(screenName, QString::fromLatin1(screen));
    }
    template <class W>
    static W* w(QDialog* d, const char* name)
    {
        W* found = d->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    static QComboBox* c(QDialog* d, const char* name) { return w<QComboBox>(d, name); }
    // Follows a user's order: the field is entered, changed and then left, so handlers tied to
    // entering or leaving see the text at the right moment.
    static void type(QLineEdit* edit, const QString& text)
    {
        focusIn(edit);
        edit->setText(text);
        focusOut(edit);
    }
    static void typeKey(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    static void choose(QComboBox* box, const QString& text)
    {
        focusIn(box);
        box->setCurrentText(text);
        emit box->textActivated(text);
        focusOut(box);
    }
    QString row(int code, const char* comp = "ABC")
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select a1desc, a1short, a1type, a1reg, a1clear, a1bigrate, a1nstflag, a1grossup from qvallow "
                           "where a1comp = ? and a1allow = ?"),
            {QString::fromLatin1(comp), code});
        if (!q.next()) return QStringLiteral("-");
        QStringList cells;
        for (int i = 0; i < 8; ++i) cells << q.value(i).toString().trimmed();
        return cells.join(QLatin1Char('|'));
    }
    // Every allowance row of both companies once the screen has opened (the opening writes the
    // company's missing built-in codes).
    QString afterOpening()
    {
        open([](QDialog*) {});
        return everything();
    }
    QString everything()
    {
        QStringList rows;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
            "select a1comp, a1allow, a1desc, a1type, a1bigrate, a1nstflag from qvallow order by 1, 2"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << q.value(i).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // Set only while open() runs; the modal runner skips it when it is empty.
    std::function<void(QDialog*)> drive;
    QString screenName;
    int seq = 0;
};

} // namespace

// Returns the parameter row as one line for comparison: code, amount and flag of the three slots,
// then p7flag79, p7flag80 and p7housing. A company without a row gives "-", which no stored row
// can produce, since a row always has its separators.
QString params(const char* comp)
{
    QSqlQuery q = qv::dm().ibquorin.exec(
        QStringLiteral("select p7acode1, p7allamt1, p7aflag1, p7acode2, p7allamt2, p7aflag2, p7acode3, p7allamt3, p7aflag3, "
                       "p7flag79, p7flag80, p7housing from qvparam where p7comp = ?"),
        {QString::fromLatin1(comp)});
    if (!q.next()) return QStringLiteral("-");
    QStringList cells;
    for (int i = 0; i < 12; ++i) cells << q.value(i).toString().trimmed();
    return cells.join(QLatin1Char('|'));
}

TEST_F(AutoAllowances, OnlyThisCompanysUsableAllowancesAreNominatedAndSaved)
{
    // Both values are set before the screen opens; they make 94 the category allowance that is
    // refused further down.
    ctx().p7flag119 = QStringLiteral("Y");
    ctx().p7catallow = 94;
    // A picture of the other company's row, compared after the save to show that nothing there has
    // moved.
    const QString other = params("XYZ");
    open([&](QDialog* d) {
        auto* s = static_cast<qv::Tqvparam*>(d);
        auto* grid = w<QTableWidget>(d, "dbgallow");
        QStringList codes;
        for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
        // Code 94 is listed although it cannot be chosen: the refusal comes when its row is
        // picked, not when the list is filled.
        EXPECT_EQ(codes, QStringList({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("30"), QStringLiteral("94")}));
        EXPECT_EQ(e(d, "edtallamt2")->text(), QStringLiteral("500.00"));
        // Slot 2 takes the "Rate per Days" allowance: no default amount, the old 500 is not kept.
        s->chooseSlot(1);
        // Slots and rows both count from 0, so this puts the grid's second row, code 6, into slot
        // 2, whose field is edtacode2.
        s->chooseRow(1);
        EXPECT_EQ(e(d, "edtacode2")->text(), QStringLiteral("6"));
        // isVisibleTo() asks about the field's own hiding within the dialog, whether or not the
        // dialog itself is on the screen.
        EXPECT_FALSE(e(d, "edtallamt2")->isVisibleTo(d));
        // The category allowance is refused and the slot keeps its code.
        s->chooseSlot(0);
        dialogs->clear();
        s->chooseRow(3);
        EXPECT_EQ(dialogs->last(), QStringLiteral("This allowance cannot be set as Automatic"));
        EXPECT_EQ(e(d, "edtacode1")->text(), QStringLiteral("5"));
        // A default amount that is not a number keeps the old one; 1,250.50 is taken.
        type(e(d, "edtallamt1"), QStringLiteral("1.2.3"));
        emit e(d, "edtallamt1")->editingFinished();
        EXPECT_EQ(e(d, "edtallamt1")->text(), QStringLiteral("100.00"));
        e(d, "edtallamt1")->setText(QStringLiteral("1,250.50"));
        emit e(d, "edtallamt1")->editingFinished();
        // Slot 3 at "Yes" without a code.
        c(d, "cmballow3")->setCurrentText(QStringLiteral("Yes"));
        // F9 pressed in a field saves as the update button does, and the amount keeps its
        // thousands mark on the screen.
        press(e(d, "edtallamt1"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtallamt1")->text(), QStringLiteral("1,250.50"));
    });
    // Slot 1 is stored as 1250.5 without the mark. Slot 2's 500 has become 0 along with its new
    // code, and slot 3, set to Yes without a code, is stored as N. p7flag79 has gone from X to C,
    // while p7flag80 and p7housing keep their G and 75.
    EXPECT_EQ(params("ABC"), QStringLiteral("5|1250.5|Y|6|0|Y|0|0|N|C|G|75"));
    EXPECT_EQ(params("XYZ"), other);
}

TEST_F(AutoAllowances, ACompanyWithoutItsParameterRowIsToldAndNothingIsWritten)
{
    const QString other = params("XYZ");
    // Removed after SetUp() has filled ctx(), so the company is still the current one and only its
    // stored row is absent.
    sql(QStringLiteral("delete from qvparam where p7comp = 'ABC'"));
    open([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmballow1")->currentText(), QStringLiteral("No"));
        c(d, "cmballow1")->setCurrentText(QStringLiteral("Yes"));
        dialogs->clear();
        w<QPushButton>(d, "btnupdate")->click();
        // The message is looked for within the text, so wording around it does not matter. The "-"
        // checked after open() shows that the save did not create the row either.
        EXPECT_TRUE(dialogs->last().contains(QStringLiteral("The company's settings record is missing: nothing was saved")))
            << dialogs->last().toStdString();
    });
    EXPECT_EQ(params("ABC"), QStringLiteral("-"));
    EXPECT_EQ(params("XYZ"), other);
}

// Reads only the row with q1seq '0' and joins code, amount and flag of the three slots. The flag
// of slot 1 is in q1flag5, while slots 2 and 3 use q1flag2 and q1flag3.
QString quest(const char* comp)
{
    QSqlQuery q = qv::dm().ibquorin.exec(
        QStringLiteral("select q1dcode1, q1damt1, q1flag5, q1dcode2, q1damt2, q1flag2, q1dcode3, q1damt3, q1flag3 "
                       "from qvquest where q1comp = ? and q1seq = '0'"),
        {QString::fromLatin1(comp)});
    if (!q.next()) return QStringLiteral("-");
    QStringList cells;
    for (int i = 0; i < 9; ++i) cells << q.value(i).toString().trimmed();
    return cells.join(QLatin1Char('|'));
}

TEST_F(AutoAllowances, AutomaticDeductionsAreThisCompanysCodesBelow500)
{
    // 501 lies above the limit and 41, added next, belongs to XYZ, so the grid should offer 30 and
    // 40 alone.
    for (int code : {30, 40, 501})
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('ABC', ?, 'Dedn', 'Dedn', 'A')"),
            {code});
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('XYZ', 41, 'Other', 'Other', 'A')"));
    // Slot 1 names 30; slot 3 names 45, which is no longer on file.
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5, q1dcode3, q1damt3, q1flag3) "
                       "values ('ABC', '0', 30, 20, 'Y', 45, 7, 'Y')"));
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5) values ('XYZ', '0', 41, 9, 'Y')"));
    const QString other = quest("XYZ");
    open(
        [&](QDialog* d) {
            auto* s = static_cast<qv::AutoSlotScreen*>(d);
            auto* grid = w<QTableWidget>(d, "dbgdedn");
            QStringList codes;
            for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
            EXPECT_EQ(codes, QStringList({QStringLiteral("30"), QStringLiteral("40")}));
            // A code that is no longer on file is shown as 0 as soon as the screen opens, before
            // anything is saved.
            EXPECT_EQ(e(d, "edtacode3")->text(), QStringLiteral("0"));
            // Slot 2 at "Yes" without a code; slot 1 takes 40 with 1,250.5.
            c(d, "cmbdedn2")->setCurrentText(QStringLiteral("Yes"));
            e(d, "edtdedamt2")->setText(QStringLiteral("5"));
            emit e(d, "edtdedamt2")->editingFinished();
            s->chooseSlot(0);
            // Row 1 is code 40, which replaces the 30 that slot 1 held.
            s->chooseRow(1);
            e(d, "edtdedamt1")->setText(QStringLiteral("1,250.5"));
            emit e(d, "edtdedamt1")->editingFinished();
            EXPECT_EQ(e(d, "edtdedamt1")->text(), QStringLiteral("1,250.50"));
            w<QPushButton>(d, "btnupdate")->click();
        },
        "allowautodedns", "qvautodedn");
    // A slot without a code is stored with flag N, even slot 2, which was set to Yes, but its
    // amount is kept: slot 2 has the 5 typed in and slot 3 the 7 it had before. Only slot 1 is
    // stored as in use.
    EXPECT_EQ(quest("ABC"), QStringLiteral("40|1250.5|Y|0|5|N|0|7|N"));
    EXPECT_EQ(quest("XYZ"), other);
}

// Only XYZ has a settings row here. Slot 1 is given a valid code and Yes, so the save is refused
// for the absent row and not for an incomplete slot.
TEST_F(AutoAllowances, AutomaticDeductionsOfACompanyWithoutItsSettingsRowAreNotWritten)
{
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('ABC', 30, 'Dedn', 'Dedn', 'A')"));
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5) values ('XYZ', '0', 41, 9, 'Y')"));
    const QString other = quest("XYZ");
    open(
        [&](QDialog* d) {
            auto* s = static_cast<qv::AutoSlotScreen*>(d);
            c(d, "cmbdedn1")->setCurrentText(QStringLiteral("Yes"));
            s->chooseSlot(0);
            s->chooseRow(0);
            // Cleared after the slot has been filled, so that last() can only be a message of the
            // save.
            dialogs->clear();
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_TRUE(dialogs->last().contains(QStringLiteral("The company's settings record is missing: nothing was saved")))
                << dialogs->last().toStdString();
        },
        "allowautodedns", "qvautodedn");
    EXPECT_EQ(quest("ABC"), QStringLiteral("-"));
    EXPECT_EQ(quest("XYZ"), other);
}
