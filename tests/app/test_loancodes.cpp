// Loan codes as a clerk keeps them, opened from the main menu's Loan Codes item and driven
// offscreen by widget name and key: which codes may be taken on and deleted, and the US$ setting
// of a code with loans.
#include "app/qvmenuscr.h"
#include "screens/codes/codescreens.h"
#include "screens/codes/refscreen.h"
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

// The event is sent straight to the widget, so its handlers have run by the time this returns and
// no real window focus is needed offscreen.
void focusIn(QWidget* w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
// The leaving half of the pair, for screen code that acts when a field loses the focus.
void focusOut(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
// Sends only the press, with no release and no modifiers, which is enough for the function keys
// used here (F6 and F9).
void press(QWidget* w, int key)
{
    QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// SetUp fills the database and the context by hand, registers the code screens and puts in a modal
// runner that stands in for the dialog's own loop. open() stores a body and clicks the menu item;
// the runner shows the screen, calls the body on it and closes it. The tests then read the saved
// rows back with row() or everything().
class LoanCodes : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // The hooks are shared by the whole program, so they are kept here and put back in
        // TearDown for the tests that follow.
        saved = qv::menuHooks();
        // With these hooks doing nothing, the context stays as the lines below fill it.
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
        // This and the next line replace the "N" given to both fields above; the tests run with
        // "E".
        ctx().p7flag122 = QStringLiteral("E");
        ctx().periodmode = QStringLiteral("E");
        ctx().yr2020on = true;
        ctx().c2paid = QStringLiteral("M");
        ctx().nssacaption = QStringLiteral("NSSA");
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag24) values ('ABC', '0', 'N')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag24) values ('XYZ', '0', 'N')"));
        // Code 30 is an ordinary deduction and must not appear among the loan codes. Code 503 has
        // a type letter the screen does not know. Code 505 is also inserted for XYZ below, to show
        // that work on ABC leaves the other company's row alone.
        dedn(30, "Ordinary Deduction", "A", "N", "N");
        dedn(502, "Car Loan", "F", "N", "N");
        dedn(503, "Odd Loan", "X", "N", "N");
        dedn(504, "Loan", "M", "N", "N");
        dedn(505, "Loan", "M", "N", "N");
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('XYZ', 505, 'Other', 'Other', 'M')"));
        qv::installCodeScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            // Lets the events of showing the dialog run before the body touches its widgets.
            QApplication::processEvents();
            if (drive) drive(d);
            // Cleared before the reject, so that the screen closes with nothing marked as changed.
            // The body may have closed it already, hence the test of isVisible().
            ctx().changed = QStringLiteral("N");
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner holds a pointer to this fixture, so it must be taken out before the fixture
        // is destroyed.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // Adds a code to ABC; clear goes to d1clear and usd to d1nstflag. The short name is the first
    // 12 characters, so "Ordinary Deduction" becomes "Ordinary Ded".
    void dedn(int code, const char* desc, const char* type, const char* clear, const char* usd)
    {
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1clear, d1nstflag, d1backdedn, "
                           "d1usdbackdedn, d1percent) values ('ABC', ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
            {code, QString::fromLatin1(desc), QString::fromLatin1(desc).left(12), QString::fromLatin1(type),
             QString::fromLatin1(clear), QString::fromLatin1(usd)});
    }
    // Adds totals for one code in a period of 2025 under pay point '999', local amount first and
    // US$ second. The counter gives each row its own c6seq.
    void control(int period, int code, double zwl, double usd)
    {
        sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6dzwl, c6dusd) "
                           "values ('ABC', '999', 2025, ?, ?, ?, ?, ?)"),
            {period, ++seq, code, zwl, usd});
    }
    // The name is emptied first, so a click that opens nothing fails the check at the end instead
    // of passing on the last screen's name. The body is dropped afterwards because it may refer to
    // variables of the calling test.
    void open(std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QStringLiteral("LoanCodes1"));
        drive = nullptr;
        EXPECT_EQ(screenName, QStringLiteral("qvldedn"));
    }
    template <class W>
    static W* w(QDialog* d, const char* name)
    {
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. The name in the message tells which widget was not found.
        W* found = d->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit* e(QDialog* d, const char* name) { return w<QLineEdit>(d, name); }
    static QComboBox* c(QDialog* d, const char* name) { return w<QComboBox>(d, name); }
    // Enters the field, sets the text and leaves it, because setText alone sends no focus events
    // to the screen's handlers.
    static void type(QLineEdit* edit, const QString& text)
    {
        focusIn(edit);
        edit->setText(text);
        focusOut(edit);
    }
    // For the code field: finishes the edit through its signal alone, without the focus events
    // that type() sends.
    static void typeKey(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Qt emits textActivated only for a choice made by the user, not for setCurrentText, so it is
    // sent by hand for the screen to react.
    static void choose(QComboBox* box, const QString& text)
    {
        focusIn(box);
        box->setCurrentText(text);
        emit box->textActivated(text);
        focusOut(box);
    }
    // One code's fields joined by '|', or "-" when there is no such row. The tests pick fields by
    // position, counted from 0: 2 is the type and 6 the US$ setting, so a change in the select
    // list must keep those places.
    QString row(int code, const char* comp = "ABC")
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select d1desc, d1short, d1type, d1clear, d1cdesc, d1percent, d1nstflag, d1backdedn, d1usdbackdedn "
                           "from qvdedn where d1comp = ? and d1dedn = ?"),
            {QString::fromLatin1(comp), code});
        if (!q.next()) return QStringLiteral("-");
        QStringList cells;
        for (int i = 0; i < 9; ++i) cells << q.value(i).toString().trimmed();
        return cells.join(QLatin1Char('|'));
    }
    // Every deduction row of both companies once the screen has opened (the opening writes the
    // company's missing built-in codes).
    QString afterOpening()
    {
        open([](QDialog*) {});
        return everything();
    }
    // Rows are joined by ';' in order of company and code, each starting like "ABC|501|Standard
    // Loan|M|", so a test can look for a row by its beginning.
    QString everything()
    {
        QStringList rows;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
            "select d1comp, d1dedn, d1desc, d1type, d1clear, d1nstflag from qvdedn order by 1, 2"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << q.value(i).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // The body for the screen now being opened; empty between calls, when the runner just shows
    // and closes.
    std::function<void(QDialog*)> drive;
    QString screenName;
    int seq = 0;
};

} // namespace

// The screen is opened twice: the first opening writes code 501 for ABC and not for XYZ, and the
// second tries codes at both ends of the range 501 to 550.
TEST_F(LoanCodes, Loan501IsMadeAndNewCodesOnlyInTheirRange)
{
    const QString before = afterOpening();
    EXPECT_TRUE(before.contains(QStringLiteral("ABC|501|Standard Loan|M|"))) << before.toStdString();
    EXPECT_FALSE(before.contains(QStringLiteral("XYZ|501|")));
    open([&](QDialog* d) {
        // Codes 501 to 505: the four loan codes of SetUp and the 501 written on opening. Code 30
        // is not listed.
        EXPECT_EQ(w<QTableWidget>(d, "dbgdedn")->rowCount(), 5);
        struct Case {
            const char* typed;
            bool accepted;
            // 500 and 551 lie just outside the range and are turned down without a message; 501 is
            // in range but taken. 550 must come last, because the lines after the loop go on to
            // fill in and save the record it starts.
            const char* message;
        } cases[] = {{"500", false, ""}, {"551", false, ""}, {"501", false, "Record already exists"}, {"550", true, ""}};
        for (const Case& k : cases) {
            dialogs->clear();
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtdedn"), QString::fromLatin1(k.typed));
            // An accepted code hides the key field; a refused one leaves it showing.
            EXPECT_EQ(e(d, "edtdedn")->isVisibleTo(d), !k.accepted) << k.typed;
            EXPECT_EQ(dialogs->texts().isEmpty() ? QString() : dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
        }
        type(e(d, "edtdesc"), QStringLiteral("Education Loan Fund"));
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    // Only the description was typed. The short name is its first 12 characters, "Education Lo",
    // and the type is M without being chosen.
    EXPECT_EQ(row(550).section(QLatin1Char('|'), 0, 2), QStringLiteral("Education Loan Fund|Education Lo|M"));
}

// Each refused code has a reason of its own: 501 its number, 502 a loan, 503 a total. 505 has
// neither in ABC, and its loan in XYZ must not hold it back.
TEST_F(LoanCodes, CodesWithLoansOrTotalsAreNotDeleted)
{
    // The balance is 0 on purpose: a loan that is paid off still keeps its code from being
    // deleted.
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('ABC', '    1', '      1', '502', 0)"));
    // The total is of 2024, not the company's current tax year 2025, and still blocks the
    // deletion.
    sql(QStringLiteral("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7amt) values ('ABC', 2024, 503, 5)"));
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('XYZ', '    1', '      1', '505', 10)"));
    struct Case {
        int code;
        const char* message;
    } cases[] = {{501, "You cannot delete Loan Code 501"},
                 {502, "Cannot Delete this code as employees have loans on it"},
                 {503, "Cannot Delete this code as it has YTD Totals"}};
    open([&](QDialog* d) {
        for (const Case& k : cases) {
            // The cast is not checked at run time; it holds as long as the menu item opens a
            // RefScreen.
            ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QString::number(k.code)));
            dialogs->clear();
            dialogs->answer(Answer::Ok);
            press(e(d, "edtdesc"), Qt::Key_F6);
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << k.code << dialogs->last().toStdString();
            EXPECT_NE(row(k.code), QStringLiteral("-")) << k.code;
        }
        ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QStringLiteral("505")));
        dialogs->answer(Answer::Ok);
        press(e(d, "edtdesc"), Qt::Key_F6);
    });
    EXPECT_EQ(row(505), QStringLiteral("-"));
    // The deletion takes the company into account: code 505 of XYZ is still there.
    EXPECT_NE(row(505, "XYZ"), QStringLiteral("-"));
}

// Three codes, one setting: 502 has a loan with a balance of 150, 504 has no loan but local
// amounts of 80 this year, and 505 has neither in ABC. Only 505 may change to "Y".
TEST_F(LoanCodes, TheUsdSettingStaysWhileLoansHaveABalanceOrAmountsWouldMove)
{
    sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6bal) values ('ABC', '    1', '      1', '502', 150)"));
    control(2, 504, 80, 0);   // local amounts in an updated period
    struct Case {
        int code;
        const char* message;
        const char* saved;
    } cases[] = {{502, "Loans of Loan Code 502 still have a balance: the US$ setting cannot change", "N"},
                 {504, "This Code has already been used this Year with a different US$ Setting", "N"},
                 {505, "", "Y"}};
    for (const Case& k : cases) {
        // A new opening for each code, so a refusal on one cannot carry over to the next.
        open([&](QDialog* d) {
            ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QString::number(k.code)));
            EXPECT_TRUE(c(d, "cmbnstflag")->isVisibleTo(d));
            dialogs->clear();
            choose(c(d, "cmbnstflag"), QStringLiteral("Yes"));
            // The message must come when the choice is made, before anything is saved.
            EXPECT_EQ(dialogs->texts().isEmpty() ? QString() : dialogs->last(), QString::fromLatin1(k.message)) << k.code;
            // F9 is pressed after a refusal too: the stored "N" checked below shows that the
            // refused choice does not reach the table through the save.
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        EXPECT_EQ(row(k.code).section(QLatin1Char('|'), 6, 6), QString::fromLatin1(k.saved)) << k.code;
    }
    // A stored type letter the box does not know is shown and saved as interest on balance.
    EXPECT_EQ(row(503).section(QLatin1Char('|'), 2, 2), QStringLiteral("X"));
    open([&](QDialog* d) {
        ASSERT_TRUE(static_cast<qv::RefScreen*>(d)->chooseKey(QStringLiteral("503")));
        EXPECT_EQ(c(d, "cmbltype")->currentText(), QStringLiteral("Interest on Bal"));
        // The type box is not touched, so the save alone turns the stored X into M.
        press(e(d, "edtdesc"), Qt::Key_F9);
    });
    EXPECT_EQ(row(503).section(QLatin1Char('|'), 2, 2), QStringLiteral("M"));
}
