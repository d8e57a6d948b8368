// The uniform names, subscriptions and arrears take-on screens opened from their items of the main
// menu, offscreen: names saved with F9, a subscription typed, saved, refused and deleted, the
// arrears taken on by F9 and by the button with the control totals, the lock, and the help panel.
#include "inputmenufixture.h"
#include "employees/employeenumbers.h"
#include "input/arrears.h"
#include "screens/input/storesscr.h"
#include "screens/input/subsarrearsscr.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>

using qv::ctx;

namespace {

class TakeOnMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2showfirst = 'Y' where c2comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7flag114 = 'Y' where p7comp = 'ABC'"));
        ctx().p7flag114 = QStringLiteral("Y");
        // Periods 1 and 2 updated: period 3 is current.
        for (int p : {1, 2})
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, ?, ?)"),
                {p, p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025")});
        ctx().c2showfirst = QStringLiteral("Y");
        for (const char* n : {"00010", "00011"})
            sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values ('ABC', '  1', ?, ?)"),
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n)});
        sql(QStringLiteral("update qvmaster set m1arrears = 100, m1pdnow = 0 where m1comp = 'ABC'"));
        sql(QStringLiteral("insert into qvtitle (t3comp, t3type, t3code, t3name) values ('ABC', '2', 'Uni', 'Overall')"));
        sql(QStringLiteral("insert into qvtitle (t3comp, t3type, t3code, t3name) values ('XYZ', '2', 'Uni', 'Theirs')"));
        sql(QStringLiteral("insert into qvsubs (s1comp, s1number, s1year, s1period, s1amt) values ('XYZ', '00010', 2025, 3, 7)"));
        // The second company's arrears total of the period (two companies in one file): never
        // read nor changed here.
        sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7arrears) values ('XYZ', '999', 2025, 3, 5)"));
        qv::installStoresScreens();
        menu->FormActivate();
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    QString other()
    {
        return rows(QStringLiteral("select t3type, t3name from qvtitle where t3comp = 'XYZ'")) + '/'
               + rows(QStringLiteral("select s1number, s1amt from qvsubs where s1comp = 'XYZ'")) + '/'
               + rows(QStringLiteral("select c7ppt, c7arrears from qvcotots where c7comp = 'XYZ'")) + '/'
               + rows(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'"));
    }
    QString cotots() { return rows(QStringLiteral("select c7ppt, c7arrears from qvcotots where c7comp = 'ABC' and c7taxyear = 2025 and c7period = 3 order by 1")); }
};

TEST_F(TakeOnMenus, TheItemsAreReachable)
{
    for (const char* item : {"UniformNames1", "subs", "Arrearstab"}) EXPECT_TRUE(menu->reachable(QString::fromLatin1(item))) << item;
}

TEST_F(TakeOnMenus, UniformNamesAreShownAndSavedWithF9)
{
    const QString theirs = other();
    QString shown1, shown2;
    openFromMenu("UniformNames1", "qvuname", [&](QDialog* d) {
        shown1 = e(d, "edtitem1")->text();
        shown2 = e(d, "edtitem2")->text();
        EXPECT_TRUE(e(d, "edtitem8")->isHidden());
        e(d, "edtitem1")->setText(QStringLiteral("Gumboots"));
        e(d, "edtitem2")->clear();
        qvtest::press(e(d, "edtitem2"), Qt::Key_F9);
    });
    EXPECT_EQ(shown1, QString()) << "an item without a row shows empty";
    EXPECT_EQ(shown2, QStringLiteral("Overall"));
    EXPECT_EQ(rows(QStringLiteral("select t3type, t3name from qvtitle where t3comp = 'ABC' order by 1")),
              QStringLiteral("1|Gumboots;2|;3|;4|;5|;6|;7|"));
    EXPECT_EQ(other(), theirs);
}

TEST_F(TakeOnMenus, SubscriptionsAreTypedSavedRefusedAndDeleted)
{
    const QString theirs = other();
    QString shownPeriod, shownAmount, refusedBox;
    bool closedAtEnd = false;
    openFromMenu("subs", "qvsubs", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvsubs*>(d);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
        shownPeriod = c(d, "cmbperiod")->currentText();
        EXPECT_EQ(c(d, "cmbnstflag")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(e(d, "edtamt")->text(), QString());
        type(e(d, "edtamt"), QStringLiteral("1,234.5"));
        shownAmount = e(d, "edtamt")->text();
        e(d, "edtrefer")->setText(QStringLiteral("R1"));
        qvtest::press(e(d, "edtrefer"), Qt::Key_F9);
        // An amount that is no number is not taken.
        dialogs->clear();
        type(e(d, "edtamt"), QStringLiteral("1.2.3"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("1.2.3is an invalid amount "));
        refusedBox = e(d, "edtamt")->text();
        // A period without a row: empty boxes; saved, it gets its row (the half cent goes down).
        choose(c(d, "cmbperiod"), QStringLiteral("2"));
        EXPECT_EQ(e(d, "edtamt")->text(), QString());
        type(e(d, "edtamt"), QStringLiteral("12.345"));
        w<QPushButton>(d, "BitBtn1")->click();
        // F6 deletes the row shown (the latest of the year, period 3).
        dialogs->clear();
        qvtest::press(e(d, "edtrefer"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Deleting Expense")));
        // F3 to the last employee, then past it: the screen closes.
        qvtest::press(e(d, "edtrefer"), Qt::Key_F3);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00011"));
        qvtest::press(e(d, "edtrefer"), Qt::Key_F3);
        closedAtEnd = !d->isVisible();
    });
    EXPECT_EQ(shownPeriod, QStringLiteral("3"));
    EXPECT_EQ(shownAmount, QStringLiteral("1,234.5"));
    EXPECT_EQ(refusedBox, QStringLiteral("1,234.5"));
    EXPECT_TRUE(closedAtEnd);
    EXPECT_EQ(rows(QStringLiteral("select s1number, s1year, s1period, s1amt from qvsubs where s1comp = 'ABC' order by s1period")),
              QStringLiteral("00010|2025|2|12.34"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(other(), theirs);
}

// The record navigator under the employee list: the pending question first (Yes saves the employee
// still shown), then the employee the button leads to; Prior on the first stays.
TEST_F(TakeOnMenus, SubscriptionsNavigatorAsksThenMoves)
{
    QStringList shown;
    bool asked = false;
    openFromMenu("subs", "qvsubs", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvsubs*>(d);
        type(e(d, "edtamt"), QStringLiteral("25"));
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "DBNav1Last")->click();
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        shown << s->shownEmployee();
        w<QPushButton>(d, "DBNav1Prior")->click();
        shown << s->shownEmployee();
        w<QPushButton>(d, "DBNav1Prior")->click();
        shown << s->shownEmployee();
        w<QPushButton>(d, "DBNav1Next")->click();
        shown << s->shownEmployee();
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("00011"), QStringLiteral("00010"), QStringLiteral("00010"), QStringLiteral("00011")}));
    EXPECT_EQ(rows(QStringLiteral("select s1number, s1amt from qvsubs where s1comp = 'ABC'")), QStringLiteral("00010|25"));
}

// An absent employee is not on the list and his number is refused while absentees are not shown; a
// click in the number asks about the change, empties the number and the boxes, and Update then asks
// for a number.
TEST_F(TakeOnMenus, SubscriptionsLeaveAbsenteesOutAndAClickEmptiesTheNumber)
{
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent) "
                       "values ('ABC', '00012', '  1', 'Away', 'Rudo', 'Y', 'Y')"));
    ctx().showabsent = QStringLiteral("N");
    QStringList listed;
    QString afterAbsent, afterClick, amountAfterClick;
    bool asked = false;
    openFromMenu("subs", "qvsubs", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvsubs*>(d);
        auto* grid = w<QTableWidget>(d, "dbgmaster");
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 1)->text().trimmed();
        dialogs->clear();
        typeKey(e(d, "edtempno"), QStringLiteral("00012"));
        EXPECT_TRUE(dialogs->saw(qv::kAbsentHidden)) << dialogs->last().toStdString();
        afterAbsent = s->shownEmployee();
        type(e(d, "edtamt"), QStringLiteral("5"));
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e(d, "edtempno"), &click);
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        afterClick = e(d, "edtempno")->text();
        amountAfterClick = e(d, "edtamt")->text();
        dialogs->clear();
        w<QPushButton>(d, "BitBtn1")->click();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please Enter an Employee Number"));
    });
    EXPECT_EQ(listed, (QStringList{QStringLiteral("00010"), QStringLiteral("00011")}));
    EXPECT_EQ(afterAbsent, QStringLiteral("00010"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(afterClick, QString());
    EXPECT_EQ(amountAfterClick, QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvsubs where s1comp = 'ABC'")), 0);
}

TEST_F(TakeOnMenus, ArrearsTakenOnByTheKeyAndTheButtonAddToTheControlTotals)
{
    const QString theirs = other();
    bool closedByF9 = false;
    openFromMenu("Arrearstab", "qvarrears", [&](QDialog* d) {
        auto* a = static_cast<qv::Tqvarrears*>(d);
        EXPECT_EQ(a->shownEmployee(), QStringLiteral("00010"));
        EXPECT_EQ(e(d, "edtarrears")->text(), QStringLiteral("100.00"));
        EXPECT_EQ(e(d, "edtoutst")->text(), QStringLiteral("100.00"));
        // F1 shows the procedure, F1 again hides it.
        qvtest::press(e(d, "edtarrears"), Qt::Key_F1);
        auto* memo = w<QPlainTextEdit>(d, "Memo1");
        EXPECT_TRUE(memo->isVisibleTo(d));
        EXPECT_EQ(memo->toPlainText().split('\n').size(), 14);
        qvtest::press(e(d, "edtarrears"), Qt::Key_F1);
        EXPECT_FALSE(memo->isVisibleTo(d));
        // Typed inside the box and F9 pressed there: stored, and the screen closes.
        e(d, "edtarrears")->setFocus();
        qvtest::focusIn(e(d, "edtarrears"));
        e(d, "edtarrears")->setText(QStringLiteral("150"));
        qvtest::press(e(d, "edtarrears"), Qt::Key_F9);
        closedByF9 = !d->isVisible();
    });
    EXPECT_TRUE(closedByF9);
    EXPECT_EQ(cotots(), QStringLiteral("1|50;999|50"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    // The button stores twice without a change of employee in between: only the changes add up.
    openFromMenu("Arrearstab", "qvarrears", [&](QDialog* d) {
        auto* a = static_cast<qv::Tqvarrears*>(d);
        type(e(d, "edtarrears"), QStringLiteral("170"));
        type(e(d, "edtpdnow"), QStringLiteral("20"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(a->shownEmployee(), QStringLiteral("00011"));
        w<QPushButton>(d, "btnprior")->click();
        type(e(d, "edtarrears"), QStringLiteral("160"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(rows(QStringLiteral("select m1number, m1arrears, m1pdnow from qvmaster where m1comp = 'ABC' order by 1")),
              QStringLiteral("00010|160|20;00011|100|0"));
    EXPECT_EQ(cotots(), QStringLiteral("1|60;999|60"));
    EXPECT_EQ(other(), theirs);
}

// A click in the employee number empties it and the initial arrears (a pending change asked about
// first); until a number is taken nothing is stored; the number typed shows that employee again.
TEST_F(TakeOnMenus, ArrearsAClickInTheNumberEmptiesItAndTheInitialArrears)
{
    QString number, initial, shownAgain;
    bool asked = false;
    openFromMenu("Arrearstab", "qvarrears", [&](QDialog* d) {
        auto* a = static_cast<qv::Tqvarrears*>(d);
        type(e(d, "edtpdnow"), QStringLiteral("20"));
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e(d, "edtempno"), &click);
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        number = e(d, "edtempno")->text();
        initial = e(d, "edtarrears")->text();
        dialogs->clear();
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->last(), qv::kArrearsEmployee);
        e(d, "edtempno")->setText(QStringLiteral("00010"));
        emit e(d, "edtempno")->editingFinished();
        EXPECT_EQ(a->shownEmployee(), QStringLiteral("00010"));
        shownAgain = e(d, "edtarrears")->text();
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(number, QString());
    EXPECT_EQ(initial, QString());
    EXPECT_EQ(shownAgain, QStringLiteral("100.00"));
    EXPECT_EQ(rows(QStringLiteral("select m1arrears, m1pdnow from qvmaster where m1comp = 'ABC' and m1number = '00010'")), QStringLiteral("100|0"));
    EXPECT_EQ(cotots(), QString());
}

TEST_F(TakeOnMenus, ArrearsAreNotStoredWhileAMajorRunHoldsTheCompany)
{
    sql(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    ctx().p7flag89 = QStringLiteral("Y");
    dialogs->answer(qv::Answer::No);
    openFromMenu("Arrearstab", "qvarrears", [&](QDialog* d) {
        type(e(d, "edtarrears"), QStringLiteral("900"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    });
    EXPECT_EQ(rows(QStringLiteral("select m1arrears from qvmaster where m1comp = 'ABC' and m1number = '00010'")), QStringLiteral("100"));
    EXPECT_EQ(cotots(), QString());
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

} // namespace
