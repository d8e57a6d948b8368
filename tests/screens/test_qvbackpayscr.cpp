// The Calculate Back Pay screen, driven offscreen by widget name: the range boxes as it opens, the
// to-year list, the range checks of the button and of F9, the question, the pay-date grid and the
// period boxes' key filter.
#include "screens/payroll/qvbackpayscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "payroll/backpayrun.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Builds a company with three dated periods and one employee whose rate has risen, then drives the
// back pay dialog and checks its range boxes, its messages and the earnings line it writes. Set-up
// must finish before open(), since the dialog takes its year, periods and dates from those rows.
// Runs start from the button, which asks first, or from F9, which does not; both go through the
// same range checks. Whether a run happened is read from the database through backPayLine(), and
// whether the screen closed from its visibility.
class BackPayScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2SW = 'W'");
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG89 = 'N', P7FLAG122 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        const char* const paydays[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
        // The pay day also serves as the end day. Periods count from 1 and the array from 0, so
        // period 3 takes paydays[2], 31/03/2025.
        for (int p = 1; p <= 3; ++p)
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
                "('ABC', 2025, ?, ?, ?, 1, 'N')",
                {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
        // Periods 1 and 2 are updated: the current period is 3.
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, QString::fromLatin1(paydays[p - 1])});
        // A waged employee paid 20 days at 10.00 in period 2, now on 12.50.
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ENDDM, M1DAYS, M1RATE, M1SALARY, "
            "M1CURRENT, M1ABSENT) values ('ABC', '00001', 'Moyo', 'Tendai', '  1', 0, 0, 20, 12.5, 250, 'Y', 'N')");
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1DAYS) values ('ABC', '00001', 2025, 2, 200, 20)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }

    std::unique_ptr<qv::Tqvbackpay> open()
    {
        auto s = std::make_unique<qv::Tqvbackpay>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    W* child(qv::Tqvbackpay& s, const char* name)
    {
        W* w = s.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // sendEvent delivers the key at once; the event loop is then turned so that anything the
    // handler queued has also happened before the test checks.
    void key(QWidget* w, int k, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    // With no such earnings line the result is an invalid QVariant, which is how the tests tell
    // "nothing written" from an amount of zero.
    QVariant backPayLine() { return value("select e2amt from QVEARN where e2comp = 'ABC' and e2number = '00001' and e2allow = 12"); }
};

TEST_F(BackPayScreen, OpensOnTheCurrentPeriodWithYearsUpToNow)
{
    auto s = open();
    EXPECT_EQ(child<QLineEdit>(*s, "edtcompanyname")->text(), QStringLiteral("Abc Traders"));
    EXPECT_EQ(child<QLineEdit>(*s, "edtscryear")->text(), QStringLiteral("2025"));
    EXPECT_EQ(child<QComboBox>(*s, "cmbtoyear")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromperiod")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(*s, "edttoperiod")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromdate")->text(), QStringLiteral("31 March 2025"));
    // One grid row for each of the three pay dates inserted by set-up.
    EXPECT_EQ(child<QTableWidget>(*s, "dbgfrom")->rowCount(), 3);
    EXPECT_FALSE(child<QComboBox>(*s, "cmbinhouse")->isVisible());
    EXPECT_EQ(child<QComboBox>(*s, "cmbstd")->currentText(), QStringLiteral("Yes"));
    // The year list reaches the later of the tax year and this year, down to 2009.
    QComboBox* years = child<QComboBox>(*s, "cmbtoyear");
    // The expected first entry depends on the clock, so the test holds in whatever year it is run.
    EXPECT_EQ(years->itemText(0).toInt(), std::max(2025, QDate::currentDate().year()));
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("2009"));
    // The list starts at the later of the two arguments whichever comes first: 2027 and 2026 give
    // 2027, 2024 and 2026 give 2026. Down to 2009 the second makes 2026 - 2009 + 1 = 18 entries.
    EXPECT_EQ(qv::Tqvbackpay::toYears(2027, 2026).first(), QStringLiteral("2027"));
    EXPECT_EQ(qv::Tqvbackpay::toYears(2024, 2026).first(), QStringLiteral("2026"));
    EXPECT_EQ(qv::Tqvbackpay::toYears(2024, 2026).size(), 2026 - 2009 + 1);
}

// Each refusal shows exactly one message, leaves the screen open and writes no earnings line.
TEST_F(BackPayScreen, ButtonAndF9RefuseARangeThatRunsBackwards)
{
    auto s = open();
    child<QLineEdit>(*s, "edtfromperiod")->setText("3");
    child<QLineEdit>(*s, "edttoperiod")->setText("1");
    child<QPushButton>(*s, "btnfix")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kFromPeriodLater});
    dialogs->clear();
    // F9 skips the question, not the checks.
    child<QComboBox>(*s, "cmbtoyear")->setCurrentText("2024");
    // The periods still run from 3 to 1 here, yet with the to-year at 2024 only the year message
    // appears: the year check decides before the periods are compared.
    key(child<QLineEdit>(*s, "edtfromperiod"), Qt::Key_F9);
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kFromYearLater});
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(backPayLine().isValid());
}

TEST_F(BackPayScreen, ButtonAsksFirstAndRunsOnYes)
{
    auto s = open();
    // Period 1 to period 3 takes in period 2, the only one for which the employee has a pay
    // record.
    child<QLineEdit>(*s, "edtfromperiod")->setText("1");
    dialogs->answer(qv::Answer::No);
    child<QPushButton>(*s, "btnfix")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kBackPayConfirm});
    EXPECT_FALSE(backPayLine().isValid());
    EXPECT_TRUE(s->isVisible());
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(*s, "btnfix")->click();
    // 20 days were paid at 10.00 and the rate is now 12.50, so the back pay is 20 x 2.50 = 50, the
    // same as 250 - 200.
    EXPECT_DOUBLE_EQ(backPayLine().toDouble(), 50.0);
    // Set-up stored "Y" in this flag; a finished run turns it to "N".
    EXPECT_EQ(value("select p7flag87 from QVPARAM where p7comp = 'ABC'").toString(), QStringLiteral("N"));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(BackPayScreen, F9RunsWithoutTheQuestion)
{
    auto s = open();
    child<QLineEdit>(*s, "edtfromperiod")->setText("1");
    // The key goes to a period box, not to the dialog, so this also covers F9 pressed while a
    // field is being edited.
    key(child<QLineEdit>(*s, "edttoperiod"), Qt::Key_F9);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(backPayLine().toDouble(), 50.0);
    EXPECT_FALSE(s->isVisible());
}

TEST_F(BackPayScreen, PayDateGridSetsTheMarkedPeriod)
{
    auto s = open();
    // The two date boxes share one grid. Clicking a date box marks which end of the range the next
    // cell click fills, so each click must come before its own row choice. Rows count from 0: row
    // 0 is period 1 and row 1 is period 2.
    s->dtpfromdateClick();
    s->dbgfromCellClick(0);
    s->dtptodateClick();
    s->dbgfromCellClick(1);
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromperiod")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(*s, "edtfromdate")->text(), QStringLiteral("31 January 2025"));
    EXPECT_EQ(child<QLineEdit>(*s, "edttoperiod")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLineEdit>(*s, "edttodate")->text(), QStringLiteral("28 February 2025"));
    // range() has to agree with the boxes, since it hands the chosen periods over as a
    // BackPayRange.
    const qv::BackPayRange r = s->range();
    EXPECT_EQ(r.fromperiod, 1);
    EXPECT_EQ(r.toperiod, 2);
}

TEST_F(BackPayScreen, PeriodBoxesTakeNumbersOnly)
{
    auto s = open();
    QLineEdit* box = child<QLineEdit>(*s, "edttoperiod");
    key(box, Qt::Key_A, "a");
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    // Cleared so that the empty list below speaks for the digit alone and not for the earlier
    // letter.
    dialogs->clear();
    key(box, Qt::Key_5, "5");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
