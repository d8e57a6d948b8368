// A period's currency after a change of the payment currency, over what the pay run stored: a
// company made by the take-on run paying in local currency only, an employee through his own
// routine, the first period paid by pay generation and closed by the pay update in local currency,
// then the payment currency switched through the Currency Flags routine (to both currencies, or
// to US$ only) and the second period paid and closed in it, the third started. The calendar keeps
// the take-on's letter; the readers take the letter the run marked each paid period with.
#include "common/sharedvars.h"
#include "reports/masterfile/medexpreport.h"
#include "reports/engine/reportrender.h"
#include "screens/reports/qvqcototsscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CtlSwitchedCurrency : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    int localPeriod = 0, switchedPeriod = 0, year = 0;
    QString mode() const { return QString::fromLatin1(GetParam()); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 800, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        year = ctx().c2taxyear;
        localPeriod = ctx().c2period;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        switchedPeriod = ctx().c2period;
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().c2taxyear, year);
        // The run marked each paid period with the currency it paid it in.
        const auto marked = [&](int period) {
            return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                          {year, period})
                .toString()
                .trimmed();
        };
        ASSERT_EQ(marked(localPeriod), QStringLiteral("N"));
        ASSERT_EQ(marked(switchedPeriod), mode());
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The medical expenses of both periods, entered in local currency: the one of the period paid
// after the switch gets its US$ equivalent at the period's rate, the one of the local period none.
TEST_P(CtlSwitchedCurrency, MedicalExpensesOfAPeriodPaidAfterTheSwitchHaveTheirEquivalent)
{
    ASSERT_FALSE(HasFatalFailure());
    // The expenses as the Medical Expenses screen keeps them (no run writes them).
    for (const auto& [period, refer, amount] : {std::tuple{localPeriod, "LOC", 100.0}, std::tuple{switchedPeriod, "SWI", 250.0}})
        exec(QStringLiteral("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5date, m5refer, m5amt, m5medaid, m5curr, m5datefrom) "
                            "values ('ABC', '    1', ?, ?, ?, ?, ?, 'CIM', 'R', ?)"),
             {year, period, QStringLiteral("%1/0%2/10").arg(year).arg(period), QString::fromLatin1(refer), amount,
              QStringLiteral("10/0%1/%2").arg(period).arg(year)});
    dm().ibquorin.commit();
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {year, switchedPeriod});
    ASSERT_GT(rate, 0);
    MedExpOptions o;
    o.year = year;
    o.fromperiod = localPeriod;
    o.toperiod = switchedPeriod;
    ctx().printmode = QStringLiteral("P");
    MedExpResult r;
    ASSERT_TRUE(runMedicalExpenses(o, r)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(r.marked, 1);
    EXPECT_TRUE(r.noRate.isEmpty());
    rep::LayoutPtr lay = medExpLayout(o, QStringLiteral("P"));
    ASSERT_TRUE(lay);
    const QStringList lines = rep::pageLines(rep::render(*lay, true), 0);
    const std::string all = lines.join('\n').toStdString();
    QString local, switched;
    for (const QString& l : lines) {
        if (l.contains(QLatin1String(" LOC ")))
            local = l;
        if (l.contains(QLatin1String(" SWI ")))
            switched = l;
    }
    EXPECT_TRUE(local.endsWith(QLatin1String(" 100"))) << all;
    // 250.00 at the period's rate of 25: 10.00.
    ASSERT_EQ(cents(rate), 2500);
    EXPECT_TRUE(switched.endsWith(QLatin1String(" 250 25 10"))) << all;
}

// The control totals screen's pay calendar: the period paid after the switch shows the letter the
// run paid it in, the local one "N".
TEST_P(CtlSwitchedCurrency, ControlTotalsCalendarShowsEachPeriodsPaidCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    auto s = std::make_unique<Tqvqcotots>();
    s->runonopen = false;
    s->show();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>(QStringLiteral("dbgcodate"));
    ASSERT_NE(grid, nullptr);
    QHash<int, QString> letters;
    for (int row = 0; row < grid->rowCount(); ++row)
        letters.insert(grid->item(row, 0)->text().toInt(), grid->item(row, 2)->text());
    EXPECT_EQ(letters.value(localPeriod), QStringLiteral("N"));
    EXPECT_EQ(letters.value(switchedPeriod), mode());
    // The period started and not paid keeps its calendar row's letter.
    EXPECT_EQ(letters.value(ctx().c2period),
              scalar(QStringLiteral("select c3usenostra from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {year, ctx().c2period})
                  .toString()
                  .trimmed());
}

INSTANTIATE_TEST_SUITE_P(Modes, CtlSwitchedCurrency, ::testing::Values("E", "A"));

} // namespace
