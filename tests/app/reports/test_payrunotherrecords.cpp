// The last-three-periods records of the Common Reports run (reports 31/33 PAYE and 46 an
// allowance) over what the pay run stored: a company made by the take-on run for tax year 2025,
// paying in local currency only or in both currencies, an employee made through his own routine
// with a housing allowance, on a salary rising each period, and one too poorly paid for PAYE;
// three periods paid by pay generation and closed by the pay update and the fourth started, then
// generated. Each record holds the month-to-date PAYE of a generated period (else the latest
// history row's) beside the history rows of the periods before, as the pay update stored them,
// with the increases; a second company's rows under the same numbers never count.
#include "reports/common/commonprep.h"
#include "reports/common/commonrun.h"
#include "reports/common/otherrecords.h"
#include "common/ytdvalues.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecThreePaid = QStringLiteral("    1"), kRecThreeLow = QStringLiteral("    2");
constexpr int kRecThreeHousing = 14;

class RecThree : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    bool recBoth() const { return QByteArray(GetParam()) == "E"; }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        createEmployee(kRecThreePaid, ppt, QStringLiteral("Tendai"));
        createEmployee(kRecThreeLow, ppt, QStringLiteral("Rudo"));
        addEarning(kRecThreePaid, 1, kRecThreeHousing, 500, 0, QStringLiteral("N"));
        for (int i = 0; i < 3; ++i) {
            recThreePay(i);
            if (i == 2)
                // The housing allowance raised for the third period, as the earnings screen saves it.
                exec(QStringLiteral("update qvearn set e2amt = 650 where e2comp = 'ABC' and e2number = ? and e2allow = ?"),
                     {kRecThreePaid, kRecThreeHousing});
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(ctx().c2period, 4);
        recThreePay(3);
        // The housing allowance of the fourth period, as the earnings screen saves it.
        exec(QStringLiteral("update qvearn set e2amt = 700 where e2comp = 'ABC' and e2number = ? and e2allow = ?"), {kRecThreePaid, kRecThreeHousing});
        recThreeOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().mixedcurrency, recBoth());
    }
    // The salaries of the period at index `i` (from 0), rising each period, as the employee screen saves them.
    void recThreePay(int i) const
    {
        setSalary(kRecThreePaid, 30000 + 3000 * i, recBoth() ? 400 + 50 * i : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kRecThreeLow, 600, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }

    // Two companies in one file: the take-on gives each company a database file of its own, so a
    // second company "XYZ" holding this company's history, month-to-date records, year-to-date
    // allowance lines and earning lines under the same numbers, each amount ten times this
    // company's, is written by hand.
    static void recThreeOtherCompany()
    {
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVTRAN", {QStringLiteral("T1PAYE"), QStringLiteral("T1NSTPAYE")}},
                      {"QVMTD", {QStringLiteral("M3PAYE"), QStringLiteral("M3NSTPAYE")}},
                      {"QVYTDALLOW", {QStringLiteral("Y1AMT"), QStringLiteral("Y1RTGSAMT"), QStringLiteral("Y1NSTAMT")}},
                      {"QVEARN", {QStringLiteral("E2AMT")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.tenfold, 10);
    }

    // A history figure of the employee's row of `period`, in cents.
    static long long recThreeTran(const QString& number, int period, const char* column)
    {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and "
                                        "t1period = ?")
                             .arg(QLatin1String(column)),
                         {number, period}));
    }
    // The record of report `reportno` for `number`, the last three periods found as the run finds them.
    static void recThreeRecord(int reportno, const QString& number)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = reportno == 33 ? QStringLiteral("P") : QStringLiteral("C");
        c.m1number = number;
        c.allowcode = kRecThreeHousing;
        commonrun() = CommonRun{};
        commonrun().last3 = findlast3periods(c.c2comp, c.c2taxyear, c.c2period, c.p7flag87.trimmed() == QLatin1String("Y"), c.yearupdates);
        c.willprint = QStringLiteral("N");
        b16checkrec();
    }
    static long long recThreeAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
    static std::vector<int> recThreePeriods()
    {
        std::vector<int> out;
        for (const YearPeriod& p : commonrun().last3)
            out.push_back(p.period);
        return out;
    }
};

// Report 31 before the fourth period is generated: the latest PAYE is the third period's history
// row, beside the second's and the first's; once generated, the month-to-date PAYE beside the
// third's and the second's; in both currencies each currency's, in one currency the US$ columns 0.
// Report 33 over a range gives the same record. The employee without PAYE in any period is not selected.
TEST_P(RecThree, PayeOfTheLastThreePeriods)
{
    if (HasFatalFailure())
        return;
    for (const bool generated : {false, true}) {
        SCOPED_TRACE(generated ? "generated" : "not generated");
        if (generated) {
            generatePeriod();
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_EQ(ctx().p7flag87.trimmed(), generated ? QStringLiteral("Y") : QStringLiteral("N"));
        const int latest = generated ? 4 : 3;
        for (const int reportno : {31, 33}) {
            SCOPED_TRACE(reportno);
            recThreeRecord(reportno, kRecThreePaid);
            ASSERT_EQ(recThreePeriods(), (std::vector<int>{latest, latest - 1, latest - 2}));
            const long long paye = generated ? cents(money("qvmtd", "m3", kRecThreePaid, "m3paye")) : recThreeTran(kRecThreePaid, 3, "t1paye");
            const long long usd = generated ? cents(money("qvmtd", "m3", kRecThreePaid, "m3nstpaye")) : recThreeTran(kRecThreePaid, 3, "t1nstpaye");
            const long long last = recThreeTran(kRecThreePaid, latest - 1, "t1paye"), prev = recThreeTran(kRecThreePaid, latest - 2, "t1paye");
            const long long lastUsd = recThreeTran(kRecThreePaid, latest - 1, "t1nstpaye"), prevUsd = recThreeTran(kRecThreePaid, latest - 2, "t1nstpaye");
            ASSERT_GT(prev, 0);
            EXPECT_GT(paye, last) << "the salary rises each period";
            EXPECT_GT(last, prev);
            EXPECT_EQ(usd > 0, recBoth());
            const long long want[11] = {0,
                                        paye,
                                        usd,
                                        last,
                                        recBoth() ? lastUsd : 0,
                                        paye - last,
                                        recBoth() ? usd - lastUsd : 0,
                                        prev,
                                        recBoth() ? prevUsd : 0,
                                        last - prev,
                                        recBoth() ? lastUsd - prevUsd : 0};
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(recThreeAt(k), want[k]) << "rowamt" << k;
            EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
            recThreeRecord(reportno, kRecThreeLow);
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(recThreeAt(k), 0) << "rowamt" << k;
            EXPECT_EQ(ctx().willprint, QStringLiteral("N"));
        }
    }
}

// Report 46 of allowance 14: the employee's current lines of the code beside the year-to-date
// lines the pay update posted for the latest two of the last three periods, and the increases.
TEST_P(RecThree, AllowanceOfTheLastThreePeriods)
{
    if (HasFatalFailure())
        return;
    const auto posted = [](int period) {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2025 and "
                                        "y1period = ? and y1allow = ?")
                             .arg(ytdAllowValue()),
                         {kRecThreePaid, period, kRecThreeHousing}));
    };
    const long long current = cents(num(QStringLiteral("select sum(e2amt) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = ?"),
                                        {kRecThreePaid, kRecThreeHousing}));
    ASSERT_EQ(posted(2), 50000);
    ASSERT_EQ(posted(3), 65000);
    ASSERT_EQ(current, 70000);
    recThreeRecord(46, kRecThreePaid);
    ASSERT_EQ(recThreePeriods(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    EXPECT_EQ(recThreeAt(1), current);
    EXPECT_EQ(recThreeAt(3), posted(3));
    EXPECT_EQ(recThreeAt(4), posted(2));
    EXPECT_EQ(recThreeAt(5), current - posted(3));
    EXPECT_EQ(recThreeAt(6), posted(3) - posted(2));
    // Without the code in any of them: not selected.
    recThreeRecord(46, kRecThreeLow);
    EXPECT_EQ(ctx().willprint, QStringLiteral("N"));
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(recThreeAt(k), 0) << k;
}

INSTANTIATE_TEST_SUITE_P(Modes, RecThree, ::testing::Values("N", "E"));

} // namespace
