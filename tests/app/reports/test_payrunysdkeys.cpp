// Employees whose numbers differ only by blanks ("    9" and "9") over what the pay run stored:
// a company made by the take-on run, both employees made through their own routine on salaries
// and short time of their own, two periods paid by pay generation and closed by the pay update.
// The YTD Standard Deductions walk keeps each one's figures under his own stored number: one
// work row each, each the history of that number summed.
#include "reports/ytd/ytdstddedns.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct YskMember {
    const char* number;
    const char* first;
    double salary;
    int shortDays;
};
const YskMember kYskMembers[] = {
    {"    9", "Rudo", 22000, 2},
    {"9", "Farai", 11000, 1},
};

// A stored number without the blanks its column pads it with on the right.
QString yskKey(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

class YskBlankNumbers : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        for (const YskMember& m : kYskMembers) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, ppt, QString::fromLatin1(m.first));
            setSalary(number, m.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        yskShortTime();
        payHistory(2, {}, [this](int) { yskShortTime(); });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
    }
    // Each one's short time days of the month, as the Short Time screen keeps them (the pay update
    // clears them at each close).
    void yskShortTime()
    {
        for (const YskMember& m : kYskMembers)
            exec(QStringLiteral("update qvmaster set m1stime = ? where m1comp = 'ABC' and m1number = ?"),
                 {m.shortDays, QString::fromLatin1(m.number)});
        dm().ibquorin.commit();
    }
    YtdStdOptions yskOptions(int reportno) const
    {
        YtdStdOptions o;
        o.reportno = reportno;
        o.year = historyYear;
        o.fromperiod = closedPeriods.front();
        o.toperiod = closedPeriods.back();
        o.periodcurrency = ytdStdPeriodCurrency(historyYear, ctx().p7flag122);
        o.rangecurrency = ytdStdRangeCurrency(o.periodcurrency, o.fromperiod, o.toperiod);
        o.viewmode = o.periodcurrency[size_t(o.toperiod)];
        return o;
    }
    // The employee's sum of `column` over the closed periods' history, as stored.
    double yskStored(const char* column, const QString& number) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? "
                                  "and t1number = ?")
                       .arg(QLatin1String(column)),
                   {historyYear, closedPeriods.front(), closedPeriods.back(), number});
    }
};

// Report 96: each number's short time is his own history summed, one work row each.
TEST_F(YskBlankNumbers, YtdStandardDeductionsKeepEachNumbersOwnSums)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const YskMember& m : kYskMembers) {
        const QString number = QString::fromLatin1(m.number);
        ASSERT_GT(yskStored("t1stamt", number), 0) << m.number;
    }
    ASSERT_NE(cents(yskStored("t1stamt", QStringLiteral("    9"))), cents(yskStored("t1stamt", QStringLiteral("9"))));
    for (int run = 0; run < 2; ++run) {
        YtdStdResult r;
        ASSERT_TRUE(runYtdStdWorkTable(yskOptions(96), r)) << dialogs->texts().join('|').toStdString();
        std::map<QString, std::pair<qint64, qint64>> rows;   // number -> short time amount, days (cents)
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7amt2, a7amt3 from qvastd where a7comp = 'ABC'"));
        while (q.next()) {
            EXPECT_FALSE(rows.count(yskKey(q.value(0)))) << "two rows for \"" << q.value(0).toString().toStdString() << "\"";
            rows[yskKey(q.value(0))] = {cents(q.value(1).toDouble()), cents(q.value(2).toDouble())};
        }
        std::map<QString, std::pair<qint64, qint64>> expected;
        for (const YskMember& m : kYskMembers) {
            const QString number = QString::fromLatin1(m.number);
            expected[number] = {cents(yskStored("t1stamt", number)), cents(yskStored("t1stime", number))};
        }
        EXPECT_EQ(rows, expected) << "run " << run;
        // The walk read each number once, under his own stored number.
        QStringList read;
        for (const YtdStdEmployee& e : r.employees)
            read << yskKey(e.number);
        read.sort();
        EXPECT_EQ(read, (QStringList{QStringLiteral("    9"), QStringLiteral("9")}));
    }
}

} // namespace
