// The Pay Update screen, driven offscreen by widget name: the question of the update button, F9
// without it, the refusal before pay generation (the period's stores and daily costs stay), and
// the screen closing after every run with updatedone set only by a committed run.
#include "screens/periods/qvpayupdatescr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "periods/payupdate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Seeds a company in period 3 of 2025 with pay generated and one employee, and lets the screen run
// the real update against that database. The tests compare the flags, the period's input rows and
// the company period with this starting point.
class PayUpdateScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2MONTHEND = 'Y', C2PDAYSLEFT = 9, C2POWERON = 'N'");
        // P7FLAG87 at Y lets the update start; at N it is refused. P7FLAG88 starts at N, and a
        // committed run leaves the pair swapped.
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG88 = 'N', P7FLAG89 = 'N', P7FLAG122 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY) values ('ABC', 2025, 3, '31/03/2025', '31/03/2025')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1COST, M1ABSENT, M1CURRENT, M1ENDYR, M1ENDDM) values "
            "('ABC', '00001', 'Moyo', '  1', 'ADMIN', 'N', 'Y', 0, 0)");
        sql("insert into QVMTD (M3COMP, M3NUMBER, M3GROSS, M3NET) values ('ABC', '00001', 100, 90)");
        sql("insert into QVMONEY (M2COMP, M2NUMBER) values ('ABC', '00001')");
        // This store and the daily cost below are the two rows that inputs() counts.
        sql("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY1) values ('ABC', '00001', 3)");
        sql("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9AMT) values ('ABC', '00001', 1, 'ADMIN', 4)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().updatedone = "N";
    }

    std::unique_ptr<qv::Tqvpayupdate> open()
    {
        auto s = std::make_unique<qv::Tqvpayupdate>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    // Both flags in one text: YN before an update, NY after a committed one.
    QString flags() { return value("select P7FLAG87 || P7FLAG88 from QVPARAM where P7COMP = 'ABC'").toString(); }
    // RDB$DATABASE is Firebird's one-row table, so the two counts come back added as a single
    // value: 1 + 1 = 2 from SetUp, 0 once a committed run has cleared them.
    int inputs() { return value("select (select count(*) from QVSTORE) + (select count(*) from QVDAYMAN) from RDB$DATABASE").toInt(); }
};

TEST_F(PayUpdateScreen, ShowsThePeriodAndAsksBeforeTheRun)
{
    auto s = open();
    EXPECT_EQ(s->edtcompany->text(), "ABC");
    EXPECT_EQ(s->edtperiod->text(), "3");
    EXPECT_EQ(s->edtpaydate->text(), "31/03/2025");
    EXPECT_EQ(s->edtmonthend->text(), "Yes");
    EXPECT_EQ(s->edtpaid->text(), "Monthly");
    dialogs->clear();
    // Queued before the click, because the question is asked and answered inside click().
    dialogs->answer(qv::Answer::No);
    s->btnupdate->click();
    EXPECT_TRUE(dialogs->saw(qv::update::kPayUpdateQuestion));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(flags(), "YN");
    EXPECT_EQ(inputs(), 2);
}

TEST_F(PayUpdateScreen, F9RunsWithoutTheQuestionAndCloses)
{
    auto s = open();
    dialogs->clear();
    key(s->btnupdate, Qt::Key_F9);
    EXPECT_FALSE(dialogs->saw(qv::update::kPayUpdateQuestion));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(ctx().updatedone, "Y");
    EXPECT_EQ(flags(), "NY");
    EXPECT_EQ(inputs(), 0);
    // The form is closed but still owned by s, so its boxes can be read: one employee was updated.
    EXPECT_EQ(s->edtcurrent->text(), "1");
    EXPECT_EQ(value("select C2PERIOD from QVCOMPANY where C2COMP = 'ABC'").toInt(), 4);
    // The committed run says it is done, once, naming the period closed.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::update::payUpdateDoneMessage(3, 2025, 1)}) << dialogs->texts().join('|').toStdString();
    // Spelled out in full to fix the wording, with the singular "1 employee" for a count of 1.
    EXPECT_EQ(qv::update::payUpdateDoneMessage(3, 2025, 1),
              "The Pay Update of period 3 of 2025 is done: 1 employee updated; the next period can be started from Start of Pay");
}

TEST_F(PayUpdateScreen, UpdateBeforePayGenerationKeepsThePeriodsInputs)
{
    sql("update QVPARAM set P7FLAG87 = 'N'");
    auto s = open();
    dialogs->clear();
    // Yes takes the run past its question, so what stops it is the check on P7FLAG87.
    dialogs->answer(qv::Answer::Yes);
    s->btnupdate->click();
    EXPECT_TRUE(dialogs->saw(qv::update::kRunPayGeneration));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(ctx().updatedone, "N");
    EXPECT_EQ(inputs(), 2);
    EXPECT_EQ(value("select C2PERIOD from QVCOMPANY where C2COMP = 'ABC'").toInt(), 3);
    EXPECT_FALSE(dialogs->saw(qv::update::payUpdateDoneMessage(3, 2025, 1))) << "a refused run is not done";
}

} // namespace
