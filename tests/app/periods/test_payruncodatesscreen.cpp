// The Company Pay Dates screen over a calendar the runs made: a company made by the take-on run,
// paying in both currencies, its first three months each started through the screen at its own
// cross rate, paid by pay generation and closed by the pay update, the second of them paid in US$
// alone. The screen opens on the next period to start, an update of a closed period stores its
// rate and the mode it was paid in, and a closed period paid in US$ shows its mode while the period started takes the
// company's.
#include "screens/periods/qvcodatesscr.h"

#include "common/context.h"
#include "support/payruncompany.h"

#include "codatesscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kQsmEarner = QStringLiteral("    1");

class QsmPayDates : public qvtest::PayRunCompany<>, protected qvtest::PayDatesScreenSteps {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kQsmEarner, ppt);
        setSalary(kQsmEarner, 1000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // Period 1 at the take-on's rate 25, period 2 paid in US$ alone at 25.5, period 3 back in
        // both currencies at 26.
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod(QStringLiteral("25.5"));
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        startNextPeriod(QStringLiteral("26"));
        if (HasFatalFailure())
            return;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().c2taxyear, 2025);
        ASSERT_EQ(ctx().c2period, 4);
        dm().ibquorin.commit();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
    }

    static QString stored(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
};

// The screen opens on the period after the three the runs closed, ready to start it: the start
// button and no update, the count of this year's pay updates the three closed, the period stored at once with the
// pay date shown, one grid row for each period of the year stored.
TEST_F(QsmPayDates, OpensOnThePeriodAfterThoseTheRunsClosed)
{
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4")).toInt(), 0);
    auto s = open();
    EXPECT_EQ(s->editperiod(), 4);
    EXPECT_EQ(s->startmode(), QStringLiteral("S"));
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));
    EXPECT_FALSE(s->btnupdate->isVisibleTo(s.get()));
    EXPECT_EQ(s->edtupdates->text().trimmed(), QStringLiteral("3"));
    const QString payday = stored(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4"));
    ASSERT_FALSE(payday.isEmpty()) << "period 4 stored on opening";
    EXPECT_EQ(s->dtppaydate->date(), QDate::fromString(payday, QStringLiteral("dd/MM/yyyy")));
    EXPECT_GT(s->dtppaydate->date(), QDate::fromString(stored(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2025 "
                                                                               "and c3period = 3")),
                                                       QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(s->dbgcodate->rowCount(), scalar(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2025")).toInt());
}

// An update of a closed period stores its new cross rate and the mode it was paid in, nothing
// else: the other periods, the company, its switches and the run's company totals stay as they
// were. The screen then shows the next period to start again. Table: period 3, paid in both
// currencies as it was started; period 2, started in both currencies and paid in US$ alone.
TEST_F(QsmPayDates, AnUpdateOfAClosedPeriodStoresItsRateAndThePaidMode)
{
    struct Case {
        int period;
        const char* startedMode;
        const char* paidMode;
        const char* storedRate;
    };
    for (const Case& k : {Case{3, "E", "E", "26"}, Case{2, "E", "A", "25.5"}}) {
        SCOPED_TRACE(k.period);
        const QVariantList key{k.period};
        ASSERT_EQ(stored(QStringLiteral("select c3usenostra from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = ?"), key),
                  QString::fromLatin1(k.startedMode));
        ASSERT_EQ(stored(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 "
                                        "and c7period = ?"),
                         key),
                  QString::fromLatin1(k.paidMode));
        auto s = open();
        choose(*s, k.period);
        ASSERT_EQ(s->editperiod(), k.period);
        const QStringList before = snapshot();
        crossRate(*s, QStringLiteral("27.5"));
        EXPECT_TRUE(s->btnupdate->isVisibleTo(s.get()));
        s->btnstartClick();
        EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = ?"), key)), 2750)
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(stored(QStringLiteral("select c3usenostra from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = ?"), key),
                  QString::fromLatin1(k.paidMode));
        // Put back as the run left it, the rest is as it was.
        exec(QStringLiteral("update qvcodates set c3crossrate = ?, c3usenostra = ? where c3comp = 'ABC' and c3year = 2025 and c3period = ?"),
             {QString::fromLatin1(k.storedRate).toDouble(), QString::fromLatin1(k.startedMode), k.period});
        EXPECT_EQ(snapshot(), before) << "only the rate and the mode changed";
        EXPECT_EQ(s->editperiod(), 4) << "then the next period to start is shown";
        EXPECT_EQ(s->startmode(), QStringLiteral("S"));
        EXPECT_TRUE(s->isVisible());
    }
}

// The closed period paid in US$ alone shows its mode (no market rate in US$); the period then
// started takes the company's mode, both currencies, not the one last shown.
TEST_F(QsmPayDates, AClosedPeriodPaidInUsDollarsShowsItsModeAndTheStartTakesTheCompanys)
{
    ASSERT_EQ(stored(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and c7period = 2")),
              QStringLiteral("A"));
    ASSERT_EQ(stored(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and c7period = 3")),
              QStringLiteral("E"));
    auto s = open();
    choose(*s, 3);
    EXPECT_NE(s->edtnostra->text(), QStringLiteral("US $"));
    choose(*s, 2);
    EXPECT_EQ(s->edtnostra->text(), QStringLiteral("US $"));
    EXPECT_FALSE(s->edtusdrate->isVisibleTo(s.get())) << "no market rate in US$";
    choose(*s, 4);
    EXPECT_EQ(s->screenmode(), QStringLiteral("A")) << "the screen keeps the mode it was shown";
    crossRate(*s, QStringLiteral("26.5"));
    s->btnstartClick();
    EXPECT_EQ(stored(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")), QStringLiteral("N")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("select c3usenostra from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4")), QStringLiteral("E"))
        << "the period started takes the company's mode";
    EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4"))), 2650);
    EXPECT_EQ(stored(QStringLiteral("select c2period from qvcompany where c2comp = 'ABC'")), QStringLiteral("4"));
}

} // namespace
