// The standing earnings lines (QVEARN) a run does not load are never written back: in a final FDS
// run (which loads no earnings lines) and for an employee kept without a usable dates record
// because he has pay history, pay generation and the old pay run, of everyone and of one
// employee, leave the whole table as it was; the kept employee is named in the run's closing
// message, or his run of one fails saying why.
#include "payroll/oldpay/oldpaygen.h"
#include "periods/payupdate.h"
#include "periods/periodstart.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <gtest/gtest.h>
#include <optional>

using namespace qv;

namespace {

class EarnLinesKept : public qvtest::PayRunCompany<::testing::TestWithParam<bool>> {
protected:
    bool oldRun() const { return GetParam(); }

    // Three employees with standing allowances of their own amounts, in lines 1 and 2.
    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        const double amounts[][2] = {{2500, 400}, {1800, 650}, {3100, 220}};
        int i = 0;
        for (const char* n : {"00001", "00002", "00003"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            setSalary(number, 20000 + 1000 * i, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            addEarning(number, 1, 14, amounts[i][0], 0, QStringLiteral("N"));
            addEarning(number, 2, 14 + 1, amounts[i][1], 0, QStringLiteral("N"));
            ++i;
        }
        // A second allowance code beside the take-on's 14.
        exec(QStringLiteral("update or insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                            "values ('ABC', 15, 'Housing Allowance', 'Housing', 'T', 'Y', 'N', 0) matching (a1comp, a1allow)"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The run of everyone, or of `only`: true when it finished.
    bool run(const QString& only = QString())
    {
        bool finished = false;
        if (oldRun()) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = only.isEmpty();
            oldpay::oldrun().runempno = only;
            dialogs->clear();
            finished = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
        } else {
            finished = startRun(only) == PayGenOutcome::Finished;
        }
        dm().ibquorin.commit();
        return finished;
    }

    // The period updated, and the next one started as the pay calendar makes it.
    void updateAndStartNext()
    {
        const int p = ctx().c2period;
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        std::optional<PeriodRecord> last = readperiodrecord(QStringLiteral("ABC"), 2025, p);
        ASSERT_TRUE(last.has_value());
        StartValues v;
        v.period = *last;
        v.period.period = p + 1;
        v.period.payDay = QDate(2025, p + 1, 25).toString(QStringLiteral("dd/MM/yyyy"));
        v.period.endDay = QDate(2025, p + 1, 1).addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
        v.period.crossRate = 25;
        v.period.currencyMode = ctx().p7flag122;
        v.period.lastPayRun = QStringLiteral("N");
        v.month = p + 1;
        v.lastEndDay = last->endDay;
        v.salaryCurrency = ctx().c2usebase;
        ASSERT_EQ(startperiod(v), StartOutcome::Started) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Every earnings line, each column but the mark of a line paid in the current run (e2curr):
    // a run that pays none of them marks them so, which the pay update reads.
    static QStringList earnings()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvearn"));
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList cells;
            for (int i = 0; i < rec.count(); ++i)
                if (rec.fieldName(i).compare(QLatin1String("e2curr"), Qt::CaseInsensitive) != 0)
                    cells << (rec.field(i).metaType().id() == QMetaType::Double ? QString::number(cents(q.value(i).toDouble()))
                                                                                : q.value(i).toString().trimmed());
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
};

TEST_P(EarnLinesKept, AFinalFdsRunLeavesEveryEarningsLineAsItWas)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    const QStringList before = earnings();
    ASSERT_EQ(before.size(), 6) << before.join('\n').toStdString();
    // Start of Pay marks the period as the year's final FDS settlement.
    exec(QStringLiteral("update qvcodates set c3finalfds = 'Y' where c3comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(earnings(), before) << "after a final FDS run of everyone";
    ASSERT_TRUE(run(QStringLiteral("00002"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(earnings(), before) << "after a final FDS run of one employee";
}

TEST_P(EarnLinesKept, AnEmployeeKeptWithoutUsableDatesIsListedAndKeepsHisLines)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    updateAndStartNext();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00002'")), 0) << "his pay history";
    // His dates record lost (as a file restored in part leaves it): no routine of the program
    // removes an employee's dates record and keeps his master row, so the test deletes it.
    exec(QStringLiteral("delete from qvdates where d3comp = 'ABC' and d3number = '00002'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const QStringList before = earnings();
    ASSERT_EQ(before.size(), 6) << before.join('\n').toStdString();

    // A run of him alone fails, saying why (and so writes nothing, not even the dates record the
    // dates read makes when it finds none).
    EXPECT_FALSE(run(QStringLiteral("00002"))) << "a run of him alone says he was not calculated";
    EXPECT_TRUE(dialogs->texts().join('\n').contains(QStringLiteral("has no usable dates record"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(earnings(), before) << "after a run of him alone";

    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(earnings(), before) << "after a run of everyone";
    EXPECT_TRUE(dialogs->texts().join('\n').contains(QStringLiteral("no usable dates record and were not calculated:\n00002 Moyo")))
        << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00002'")), 1) << "kept";
}

INSTANTIATE_TEST_SUITE_P(PayRuns, EarnLinesKept, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "OldPayRun" : "PayGeneration"); });

} // namespace
