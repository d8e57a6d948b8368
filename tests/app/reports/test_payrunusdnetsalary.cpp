// The money columns of a period's year-to-date earnings lines as the pay update stores them: a
// company made by the take-on run paying in US$ alone, or in the local currency alone, an employee
// through his own routine with a salary and a housing allowance, the period paid by pay generation
// and closed by the pay update. Every line of the period, the net salary (code 0) and the rounding
// among them, carries its amount in the column of the period's money: the US$ column in a period
// paid in US$ alone, the local column in one paid locally; the year's total of the net salary
// likewise. The previous-period transactions page prints the net salary line so.
#include "reports/ytd/prevperiodlayout.h"
#include "reports/engine/reportoutput.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPmnNumber = QStringLiteral("    7");

struct PmnLine {
    int code;
    long long amt, rtgs, nst;
};

class PmnOneCurrencyRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    int paidPeriod = 0, paidYear = 0;
    bool usd() const { return QString::fromLatin1(GetParam()) == QLatin1String("A"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        createEmployee(kPmnNumber, ppt);
        setSalary(kPmnNumber, 1200, 0, QStringLiteral("m1pmethod = 'C'"));
        // Housing (14), a standing earning as the earnings screen keeps it.
        addEarning(kPmnNumber, 1, 14, 250, 0, QStringLiteral("Y"));
        paidPeriod = ctx().c2period;
        paidYear = ctx().c2taxyear;
        payAndClosePeriod();
    }

    std::vector<PmnLine> lines() const
    {
        std::vector<PmnLine> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1allow, y1amt, y1rtgsamt, y1nstamt from qvytdallow where "
                                                        "y1comp = 'ABC' and y1number = ? and y1year = ? and y1period = ? order by y1seq"),
                                         {kPmnNumber, paidYear, paidPeriod});
        while (q.next())
            out.push_back({q.value(0).toInt(), cents(q.value(1).toDouble()), cents(q.value(2).toDouble()), cents(q.value(3).toDouble())});
        return out;
    }
    double netSalary() const
    {
        return num(QStringLiteral("select t1netsal from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {kPmnNumber, paidYear, paidPeriod});
    }
};

TEST_P(PmnOneCurrencyRun, EveryLineOfThePeriodIsInTheColumnOfThePeriodsMoney)
{
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<PmnLine> stored = lines();
    bool salary = false, housing = false;
    for (const PmnLine& l : stored) {
        SCOPED_TRACE(l.code);
        EXPECT_NE(l.amt, 0);
        EXPECT_EQ(l.nst, usd() ? l.amt : 0);
        EXPECT_EQ(l.rtgs, usd() ? 0 : l.amt);
        salary = salary || l.code == 0;
        housing = housing || l.code == 14;
    }
    EXPECT_TRUE(salary && housing) << stored.size();
    // The net salary line is the history's net salary of the period, and so is its year's total.
    ASSERT_GT(netSalary(), 0);
    const long long net = cents(netSalary());
    for (const PmnLine& l : stored)
        if (l.code == 0)
            EXPECT_EQ(l.amt, net);
    const QVariantList year{kPmnNumber, paidYear};
    EXPECT_EQ(cents(num(QStringLiteral("select y7amt from qvytdearn where y7comp = 'ABC' and y7number = ? and y7year = ? and y7allow = 0"), year)),
              net);
    EXPECT_EQ(cents(num(QStringLiteral("select y7nstamt from qvytdearn where y7comp = 'ABC' and y7number = ? and y7year = ? and y7allow = 0"),
                        year)),
              usd() ? net : 0);
    EXPECT_EQ(cents(num(QStringLiteral("select y7rtgsamt from qvytdearn where y7comp = 'ABC' and y7number = ? and y7year = ? and y7allow = 0"),
                        year)),
              usd() ? 0 : net);
}

TEST_P(PmnOneCurrencyRun, TransactionsPagePrintsTheNetSalaryInThePeriodsMoney)
{
    ASSERT_FALSE(HasFatalFailure());
    PrevPeriodRequest r;
    r.year = paidYear;
    r.period = paidPeriod;
    r.program = QStringLiteral("Quorin");
    r.version = QStringLiteral("9");
    r.company = QStringLiteral("Acme Trading");
    r.periodCaption = QString::number(paidPeriod);
    r.yearCaption = QString::number(paidYear);
    const auto pages = fillPrevPeriodPages(r);
    ASSERT_EQ(pages[0].pages.size(), 1u);
    const QStringList printed = rep::pageLines(pages[0], 0);
    // Empl No, Name, Sequence, Allowances, Qty, Amount, Cost Centre, Pay Point, US$, RTGS, Currency.
    const QString net = QString::number(netSalary(), 'f', 2);
    const QString zero = QStringLiteral("0.00");
    const QString line = QStringLiteral("7 Moyo 0 0 0.00 %1 %2 %3 %4 %5 N")
                             .arg(net, cost.trimmed(), ppt.trimmed(), usd() ? net : zero, usd() ? zero : net);
    EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n" << printed.join('\n').toStdString();
    // Run twice, the same text.
    EXPECT_EQ(rep::pageLines(fillPrevPeriodPages(r)[0], 0), printed);
}

INSTANTIATE_TEST_SUITE_P(UsdOnlyAndLocalOnly, PmnOneCurrencyRun, ::testing::Values("A", "N"));

} // namespace
