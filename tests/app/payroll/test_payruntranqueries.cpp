// The history queries over what the pay run stored: a company made by the take-on run, two
// employees made through their own routine, two periods paid by pay generation and closed by the
// pay update and a third generated (and so not yet in the history). The first pay date of the
// history is the first period's pay day; each employee's latest pay date is the last closed
// period's; the counts and the PAYE summed are those of the rows the update wrote, the same as
// its year-to-date rows hold; a pay point has rows in the closed periods only; another company's
// copy of the rows changes none of them.
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/tranqueries.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const char* const kQrpTranStaff[] = {"    1", "   12"};

class PayRunTranQueries : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const char* n : kQrpTranStaff) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            setSalary(number, number == QLatin1String("    1") ? 20000 : 12000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(closedPeriods.size(), 2u);
    }
    QString payday(int period)
    {
        return scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period})
            .toString()
            .trimmed();
    }
    // The PAYE of one period as the year-to-date rows hold it.
    double qrpYtdPaye(int period)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2year = ? and y2period = ? and y2dedn = 100"),
                   {historyYear, period});
    }
    double qrpSumPaye(int period)
    {
        SqlVars& v = sqlvars();
        v.sqltable = QStringLiteral("qvtran");
        v.sqlfield = QStringLiteral("t1paye");
        v.sqlwhere = QStringLiteral("where t1year = ? and t1period = ?");
        v.sqlwherebinds = {historyYear, period};
        EXPECT_TRUE(n455addfield()) << dialogs->texts().join('\n').toStdString();
        return v.sqlsum;
    }
    bool qrpPayPointRows(const QString& payPoint, int from, int to)
    {
        SqlVars& v = sqlvars();
        v.sqltable = QStringLiteral("qvtran");
        v.sqlfield = QStringLiteral("t1number");
        v.sqlfield2 = QStringLiteral("t1ppt");
        v.sqlfield3 = QStringLiteral("t1period");
        v.sqlfield4 = QStringLiteral("t1year");
        Context& c = ctx();
        c.viewyear = historyYear;
        c.c7ppt = payPoint;
        c.fromperiod = from;
        c.toperiod = to;
        return n530pptflag();
    }
    // Every figure the queries give, in one text, so that a second company's rows are seen to change none.
    QString qrpAnswers()
    {
        const TranCounts n = n473numtrans();
        dialogs->clear();
        n480latesttran();
        return QStringList{n470sqlfirsttran(), QString::number(n.trancount), QString::number(n.ytdallowcount), QString::number(n.ytddedncount),
                           QString::number(cents(qrpSumPaye(closedPeriods.front()))), QString::number(cents(qrpSumPaye(closedPeriods.back()))),
                           dialogs->texts().join(QLatin1Char('|')), qrpPayPointRows(ppt, closedPeriods.front(), closedPeriods.back()) ? "rows" : "none"}
            .join(QLatin1Char(';'));
    }
};

TEST_F(PayRunTranQueries, TheFirstAndLatestPayDatesAreThoseOfTheClosedPeriods)
{
    if (HasFatalFailure())
        return;
    const QString first = payday(closedPeriods.front()), last = payday(closedPeriods.back());
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(first, last);
    EXPECT_EQ(n470sqlfirsttran(), first);
    dialogs->clear();
    n480latesttran();
    QStringList want;
    for (const char* n : kQrpTranStaff)
        want << QStringLiteral("SQLQuery3 thisdate ") + last + QStringLiteral(" manno ") + QString::fromLatin1(n);
    EXPECT_EQ(dialogs->texts(), want);
}

TEST_F(PayRunTranQueries, CountsAndSumsAreThoseOfTheRowsTheUpdateWrote)
{
    if (HasFatalFailure())
        return;
    const TranCounts n = n473numtrans();
    EXPECT_EQ(n.trancount, int(std::size(kQrpTranStaff) * closedPeriods.size())) << "one history row per employee and closed period";
    EXPECT_EQ(n.ytdallowcount, int(num(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC'"))));
    EXPECT_EQ(n.ytddedncount, int(num(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC'"))));
    EXPECT_GT(n.ytdallowcount, 0);
    EXPECT_GT(n.ytddedncount, 0);
    for (int period : closedPeriods) {
        SCOPED_TRACE(period);
        const double paye = qrpSumPaye(period);
        EXPECT_GT(paye, 0) << "the salaries pay PAYE";
        EXPECT_EQ(cents(paye), cents(qrpYtdPaye(period))) << "the history's PAYE is its year-to-date rows'";
    }
    EXPECT_EQ(cents(qrpSumPaye(openPeriod)), 0) << "the generated period is not in the history yet";
}

TEST_F(PayRunTranQueries, APayPointHasRowsInTheClosedPeriodsOnly)
{
    if (HasFatalFailure())
        return;
    struct Case {
        int from, to;
        bool rows;
    };
    const Case cases[] = {
        {closedPeriods.front(), closedPeriods.back(), true},
        {closedPeriods.back(), closedPeriods.back(), true},
        {openPeriod, openPeriod, false},   // generated, not closed
        {openPeriod + 1, openPeriod + 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        EXPECT_EQ(qrpPayPointRows(ppt, c.from, c.to), c.rows);
    }
    // A pay point no employee is at.
    const QString other = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999' and p1ppt <> ?"), {ppt}).toString();
    if (!other.isEmpty())
        EXPECT_FALSE(qrpPayPointRows(other, closedPeriods.front(), closedPeriods.back())) << other.toStdString();
}

// Two companies in one file: the run's rows copied by hand as company XYZ's, ten times as big and
// under the same numbers, change no answer of ABC's queries.
TEST_F(PayRunTranQueries, AnotherCompanysCopyOfTheRowsChangesNoAnswer)
{
    if (HasFatalFailure())
        return;
    const QString before = qrpAnswers();
    copyToSecondCompany("QVTRAN", {QStringLiteral("T1PAYE")}, 10);
    copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1AMT")}, 10);
    copyToSecondCompany("QVYTDDEDN", {QStringLiteral("Y2AMT")}, 10);
    if (HasFatalFailure())
        return;
    // XYZ's copy one year back, so that its first pay date is the earlier one.
    exec(QStringLiteral("update qvtran set t1year = t1year - 1, t1paydate = '01/01/2000' where t1comp = 'XYZ'"));
    dm().ibquorin.commit();
    EXPECT_EQ(qrpAnswers(), before);
}

} // namespace
