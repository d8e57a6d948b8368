// A company paying a share of the gross in US$ ("%age of Gross" at 40 per cent on Currency Flags)
// through the old pay run and through pay generation alike: a company made by the take-on run,
// employees through their own routine with a salary (their whole pay in US$ terms), a housing
// allowance and a sundry deduction or a US$ medical aid, two periods paid by the run and closed by the pay update (at the
// cross rates 25 and 20) and a third generated. Every allowance paid has its local and its US$
// half among the year-to-date rows, and the US$ net is the US$ gross less every US$ deduction and
// the US$ PAYE, in the month-to-date row and in the history alike.
#include "app/splitpayruns.h"

#include <QSqlQuery>
#include <string>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QocStaff {
    const char* number;
    double salary, housing, sundry, usdmedaid;   // usdmedaid: his own US$ contribution, 0 for none
};
const QocStaff kQocStaff[] = {{"    1", 1000, 50, 12, 0}, {"    2", 900, 0, 0, 15}};

class QocOldSplit : public qvtest::SplitPayRuns<::testing::TestWithParam<bool>> {
protected:
    bool qocOld() const { return GetParam(); }

    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        percentOfGross(QStringLiteral("40"));
        if (HasFatalFailure())
            return;
        for (const QocStaff& s : kQocStaff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt);
            setSalary(n, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (s.housing != 0)
                addEarning(n, 1, 14, s.housing, 0, QStringLiteral("N"));
            if (s.sundry != 0)
                addDeduction(n, 1, 4, s.sundry, QStringLiteral("N"));
            if (s.usdmedaid != 0)
                setUsdMedicalAid(n, s.usdmedaid, 2 * s.usdmedaid);
        }
        const QStringList rates{QStringLiteral("20"), QStringLiteral("25")};
        historyYear = ctx().c2taxyear;
        closedPeriods.clear();
        for (int i = 0; i < 2; ++i) {
            closedPeriods.push_back(ctx().c2period);
            ASSERT_TRUE(generateBy(qocOld())) << dialogs->texts().join('\n').toStdString();
            closeMonth();
            if (HasFatalFailure())
                return;
            startNextPeriod(rates[i]);
            if (HasFatalFailure())
                return;
            ASSERT_EQ(ctx().c2taxyear, historyYear);
        }
        openPeriod = ctx().c2period;
        ASSERT_TRUE(generateBy(qocOld())) << dialogs->texts().join('\n').toStdString();
    }

    double qocRate(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                   {historyYear, period});
    }
    // The year-to-date allowance rows of `number` in `period` by code: "code=amount".
    QStringList qocYtdAllow(const QString& number, int period)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1allow, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                        "and y1year = ? and y1period = ? group by y1allow order by y1allow"),
                                         {number, historyYear, period});
        while (q.next())
            out << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble(), 0, 'f', 2);
        return out;
    }
};

// A field of the history of `number` in `period`.
double qocTran(const QString& number, int period, const char* field, int year)
{
    return qv::dm().ibquorin
        .scalar(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                    .arg(QLatin1String(field)),
                {number, year, period})
        .toDouble();
}

// Every allowance line paid has its year-to-date row in the period it was paid: the local housing
// allowance among them, at its amount, and the local rows of the period add up to the local gross
// the history holds.
TEST_P(QocOldSplit, EveryAllowancePaidHasItsYearToDateRow)
{
    if (HasFatalFailure())
        return;
    for (int period : closedPeriods) {
        for (const QocStaff& s : kQocStaff) {
            const QString n = QString::fromLatin1(s.number);
            SCOPED_TRACE("period " + std::to_string(period) + " employee '" + n.toStdString() + "'");
            const QStringList rows = qocYtdAllow(n, period);
            if (s.housing != 0)
                EXPECT_TRUE(rows.contains(QStringLiteral("14=%1").arg(s.housing, 0, 'f', 2))) << rows.join(' ').toStdString();
            else
                EXPECT_FALSE(rows.join(' ').contains(QStringLiteral("14="))) << rows.join(' ').toStdString();
            const double local = num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                    "and y1year = ? and y1period = ? and y1allow <> 100 and y1allow <= 220"),
                                     {n, historyYear, period});
            EXPECT_EQ(cents(local), cents(qocTran(n, period, "t1gross", historyYear))) << rows.join(' ').toStdString();
        }
    }
    // The open period's earnings rows carry the line's local part for the pay update to post.
    const QString first = QString::fromLatin1(kQocStaff[0].number);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(e2rtgsamt), 0) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 14"),
                        {first})),
              cents(kQocStaff[0].housing));
}

// The US$ net is the US$ gross less the US$ deductions, the US$ other deductions and the US$ PAYE,
// in the history of each closed period and in the open period's month-to-date row; the US$
// deductions are those posted to the year-to-date rows (the US$ NSSA and medical aid among them), and the
// company's US$ totals of each closed period are the sums of its employees' figures. The US$
// gross holds the US$ salary in either run.
TEST_P(QocOldSplit, TheUsdNetIsTheUsdGrossLessEveryUsdDeduction)
{
    if (HasFatalFailure())
        return;
    for (int period : closedPeriods) {
        double nets = 0, dedns = 0;
        for (const QocStaff& s : kQocStaff) {
            const QString n = QString::fromLatin1(s.number);
            SCOPED_TRACE("period " + std::to_string(period) + " employee '" + n.toStdString() + "'");
            auto t = [&](const char* f) { return qocTran(n, period, f, historyYear); };
            const double gross = t("t1nstgross");
            EXPECT_EQ(cents(gross), cents(s.salary * 0.4));
            ASSERT_GT(cents(t("t1usdnssae")), 0);
            EXPECT_EQ(cents(t("t1nstmedaide")), cents(s.usdmedaid));
            EXPECT_EQ(cents(t("t1nstdedns")), cents(t("t1usdnssae")) + cents(s.usdmedaid));
            EXPECT_EQ(cents(t("t1nstnet")), cents(gross) - cents(t("t1nstdedns")) - cents(t("t1nstodedns")) - cents(t("t1nstpaye")))
                << "US$ gross " << gross << ", deductions " << t("t1nstdedns") << ", other " << t("t1nstodedns") << ", PAYE " << t("t1nstpaye");
            // What the year-to-date rows of the period hold in US$: the PAYE and the rest.
            const double usdrows = num(QStringLiteral("select coalesce(sum(y2ntsamt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? "
                                                      "and y2year = ? and y2period = ? and y2dedn <> 111"),
                                       {n, historyYear, period});
            EXPECT_EQ(cents(usdrows), cents(t("t1nstdedns") + t("t1nstodedns")));
            EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y2ntsamt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? "
                                               "and y2year = ? and y2period = ? and y2dedn = 111"),
                                {n, historyYear, period})),
                      cents(t("t1nstpaye")));
            nets += t("t1nstnet");
            dedns += t("t1nstdedns");
        }
        auto company = [&](const char* f) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                      "and c7period = ?")
                           .arg(QLatin1String(f)),
                       {historyYear, period});
        };
        SCOPED_TRACE("company, period " + std::to_string(period));
        EXPECT_EQ(cents(company("c7nstnet")), cents(nets));
        EXPECT_EQ(cents(company("c7nstdedns")), cents(dedns));
    }
    for (const QocStaff& s : kQocStaff) {
        const QString n = QString::fromLatin1(s.number);
        SCOPED_TRACE("open period, employee '" + n.toStdString() + "'");
        auto m = [&](const char* f) { return money("qvmtd", "m3", n, f); };
        const double gross = m("m3nstgr");
        EXPECT_EQ(cents(gross), cents(s.salary * 0.4));
        ASSERT_GT(cents(m("m3usdnssae")), 0);
        EXPECT_EQ(cents(m("m3nstmedaide")), cents(s.usdmedaid));
        EXPECT_EQ(cents(m("m3nstdedns")), cents(m("m3usdnssae")) + cents(s.usdmedaid));
        EXPECT_EQ(cents(m("m3nstnet")), cents(gross) - cents(m("m3nstdedns")) - cents(m("m3nstodedns")) - cents(m("m3nstpaye")));
        EXPECT_EQ(cents(m("m3nsttotdedns")), cents(m("m3nstdedns")) + cents(m("m3nstodedns")) + cents(m("m3nstpaye")));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, QocOldSplit, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? std::string("OldPayRun") : std::string("PayGeneration"); });

} // namespace
