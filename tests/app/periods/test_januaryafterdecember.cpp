// January after December through the program's own runs and windows: a company taken on in
// December 2026 pays December and updates it; Start of Pay then offers period 1 of 2027 and says
// what the new tax year does; the rate taken there is the one Pay Generation shows and uses; the
// January salary is taxed by the 2026 tables carried forward, its year-to-date figures start again,
// and 2026's stay with 2026.
#include "support/payruncompany.h"

#include "codes/taxyears.h"
#include "periods/firstperiod.h"
#include "periods/paycalendar.h"
#include "periods/payupdate.h"
#include "screens/payroll/qvpaygenscr.h"
#include "screens/periods/qvcodatesscr.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kJanEmployee = QStringLiteral("00001");

class JanuaryAfterDecember : public qvtest::PayRunCompany<> {
protected:
    void takeOnInDecember()
    {
        TakeOnChoices base;
        base.code = QStringLiteral("ABC");
        base.paid = QStringLiteral("M");
        base.taxYear = 2026;
        base.name = QStringLiteral("Acme Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today(2026, 12, 14);
        TakeOnChoices ch = setdefaults(base, takeOnPayDate(2026, base.paid, today));
        ch.paid = base.paid;
        ASSERT_TRUE(takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        ctx().c2comp = QStringLiteral("ABC");
        ASSERT_TRUE(a003startup()) << dialogs->texts().join('|').toStdString();
        ppt = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999'")).toString();
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        exec(QStringLiteral("update qvcompany set c2contact = 'Tendai Moyo', c2cell = '0772123456', c2email = 'pay@acme.co.zw'"));
        createEmployee(kJanEmployee, ppt);
        setSalary(kJanEmployee, 0, 800, QStringLiteral("m1pslip = 'M', m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    void payAndUpdate()
    {
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_F(JanuaryAfterDecember, TheTaxYearRollsOverThroughStartOfPay)
{
    takeOnInDecember();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, 2026);
    const int december = ctx().c2period;
    payAndUpdate();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, 2026);
    ASSERT_EQ(ctx().yearupdates, december);

    // Start of Pay offers January 2027 as period 1 and says what the new tax year does.
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    auto start = std::make_unique<Tqvcodates>();
    start->show();
    QApplication::processEvents();
    EXPECT_EQ(start->viewyear(), 2027);
    EXPECT_EQ(start->editperiod(), 1);
    const QDate january = firstPeriodPayDate(2027, QStringLiteral("M"));
    EXPECT_EQ(january.month(), 1);
    EXPECT_EQ(start->dtppaydate->date(), january);
    EXPECT_TRUE(dialogs->saw(newTaxYearNote(2027))) << dialogs->texts().join('\n').toStdString();
    start->edtcrossrateEnter();
    start->edtcrossrate->setText(QStringLiteral("26.8"));
    start->edtcrossrateExit();
    start->btnstartClick();
    EXPECT_FALSE(start->isVisible()) << dialogs->texts().join('\n').toStdString();
    start.reset();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(ctx().c2taxyear, 2027);
    ASSERT_EQ(ctx().c2period, 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2027 and c3period = 1")),
                     26.8);

    // Pay Generation shows the rate Start of Pay took.
    {
        dialogs->clear();
        Tqvpaygen screen;
        screen.show();
        QApplication::processEvents();
        EXPECT_EQ(screen.lblcrossrate->text(), QStringLiteral("Interbank Rate = 26.8"));
        EXPECT_EQ(screen.edttaxyear->text(), QStringLiteral("2027"));
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());

    // January's run: the 2026 tables, said once; the period's rate; the year starts again.
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(int(dialogs->texts().count(carriedForwardNote(2027))), 1) << dialogs->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(ctx().c3crossrate, 26.8);
    // US$ 800.00 less the US$ NSSA of 31.50 (700 x 26.8 x 4.5 % / 26.8): 768.50 taxable in January,
    // by the 2026 US$ monthly bands: 200 x 20 % + 468.50 x 25 % = 40.00 + 117.125 = 157.13; with
    // the AIDS levy the period's PAYE is 161.84, the 2026 table's figure.
    EXPECT_EQ(cents(money("QVPAYE", "P2", kJanEmployee, "P2TAXABLE")), 76850);
    EXPECT_EQ(cents(money("QVPAYE", "P2", kJanEmployee, "P2PAYEBEFORE")), 15713);
    EXPECT_EQ(cents(money("QVPAYE", "P2", kJanEmployee, "P2NSTPAYE")), 16184);

    // January updated: the year-to-date rows of 2027 hold January alone; 2026's stay as December's
    // update left them, under 2026.
    // The rows of the employee's earnings and deductions that an update posts for a year.
    const auto ytd = [&](int year) {
        return num(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ?"),
                   {kJanEmployee, year})
               + num(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ?"),
                     {kJanEmployee, year});
    };
    const double of2026 = ytd(2026);
    EXPECT_GT(of2026, 0);
    EXPECT_EQ(ytd(2027), 0);
    ASSERT_TRUE(a003startup());
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(ytd(2027), of2026) << "January's rows alone, as December's were";
    EXPECT_EQ(ytd(2026), of2026);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2year = 2027 and y2period <> 1")), 0);
}

} // namespace
