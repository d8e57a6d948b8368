// The quarterly employment statistics over what the pay run stored: a company made by the take-on
// run, its employees made through their own routine with their employment types as Personal
// Details keeps them (a permanent man paid a housing and a telephone benefit in January, a
// temporary woman, a seasonal man, a woman without a personal record, a man at a second pay point
// outside the range), periods 1 to 4 paid in the local currency by pay generation and closed by the
// pay update, period 5 generated. The five work rows carry the quarter's stored wages, employer's
// contributions and benefits by the month of each row's pay date; each employee counted once; run
// twice, the same rows.
#include "common/amounts.h"
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "returns/stats/quarterstats.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct RtnQsStaff {
    const char* number;
    const char* surname;
    const char* sex;
    const char* type;   // nullptr: no personal record
    bool secondPoint;
    double salary;
};
const RtnQsStaff kRtnQsStaff[] = {
    {"    1", "Moyo", "M", "P", false, 1000},  {"    2", "Dube", "F", "T", false, 800},  {"    3", "Ncube", "M", "S", false, 600},
    {"    4", "Banda", "F", nullptr, false, 300}, {"    5", "Phiri", "M", "P", true, 700},
};
const char* const kRtnQsSecondPoint = "  9";

long long rtnQsCents(long double v) { return std::llround(v * 100); }

class PayRunQuarterStats : public qvtest::PayRunCompany<> {
protected:
    int housingCode = 0, benefitCode = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The take-on's housing benefit marked as a housing benefit as the Allowance Codes screen
        // saves the mark, and another benefit (type "B").
        exec(QStringLiteral("update qvallow set a1bentype = 'H' where a1comp = 'ABC' and a1allow = (select min(a1allow) from qvallow "
                            "where a1comp = 'ABC' and a1type = 'B' and upper(a1desc) like '%HOUS%')"));
        housingCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'B' and a1bentype = 'H'")).toInt();
        benefitCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'B' and "
                                            "coalesce(a1bentype, '') <> 'H' and a1allow < 220"))
                          .toInt();
        ASSERT_GT(housingCode, 0);
        ASSERT_GT(benefitCode, 0);
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {QString::fromLatin1(kRtnQsSecondPoint), ppt});
        for (const RtnQsStaff& s : kRtnQsStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? QString::fromLatin1(kRtnQsSecondPoint) : ppt, QString(), QString::fromLatin1(s.sex),
                           QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (!s.type)
                continue;
            // The employment type as Personal Details keeps it, on the personal row its routine makes.
            ctx().m1number = number;
            e57personalrec();
            exec(QStringLiteral("update qvpersonal set p6etype = ? where p6comp = 'ABC' and p6number = ?"), {QString::fromLatin1(s.type), number});
        }
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '    4'")), 0.0);
        addEarning(QStringLiteral("    1"), 1, housingCode, 200, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    1"), 2, benefitCode, 15, 0, QStringLiteral("N"));
        dm().ibquorin.commit();
        payHistory(4, {}, [this](int closed) {
            if (closed == 1)
                // The benefit lines taken off as the earnings screen deletes them.
                exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = '    1'"));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    stats::QuarterOptions options(int quarter, bool combine = false, bool usd = false)
    {
        stats::QuarterOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.quarter = quarter;
        o.combine = combine;
        o.usd = usd;
        o.fromPpt = ppt;
        o.toPpt = QStringLiteral("  5");
        o.companyMode = ctx().p7flag122;
        return o;
    }

    // The work rows of the company, each "number|male|other|wages M|wages F|parts M|parts F|
    // housing M|housing F|benefits M|benefits F", money in cents.
    std::map<QString, QString> coinRows(const QString& comp = QStringLiteral("ABC"))
    {
        std::map<QString, QString> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c4number, c4z20k, c4z10k, c4zamt1, c4zamt5, c4zamt2, c4zamt6, c4zamt3, c4zamt7, "
                                                        "c4zamt4, c4rem from qvcoin where c4comp = ? order by c4number"),
                                         {comp});
        while (q.next()) {
            QStringList cells{QString::number(q.value(1).toInt()), QString::number(q.value(2).toInt())};
            for (int i = 3; i < 11; ++i)
                cells << QString::number(rtnQsCents(q.value(i).toDouble()));
            out[q.value(0).toString().trimmed()] = cells.join('|');
        }
        return out;
    }

    struct Stored {
        long double wages = 0, parts = 0, housing = 0, benefits = 0;
        bool paid = false;
    };
    // The employee's stored figures of the quarter, in the local currency: the gross, the
    // employer's pension, medical aid, NSSA and second pension of his history rows whose pay date
    // falls in the quarter, and the benefits of those periods' year-to-date allowance rows;
    // `rate` > 0 divides each row by it (at cents, as a conversion comes out).
    Stored stored(const QString& number, int quarter, long double rate = 0)
    {
        Stored s;
        const auto conv = [&](long double v) { return rate > 0 ? b05frate(v, rate) : v; };
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1paydate, t1gross, t1pensionc, t1medaidc, t1nssac, t1pension2c "
                                                        "from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"),
                                         {number, historyYear});
        while (q.next()) {
            const QDate pay = QDate::fromString(q.value(1).toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            EXPECT_TRUE(pay.isValid()) << q.value(1).toString().toStdString();
            if ((pay.month() - 1) / 3 + 1 != quarter)
                continue;
            s.paid = true;
            s.wages += conv(q.value(2).toDouble());
            for (int i = 3; i < 7; ++i)
                s.parts += conv(q.value(i).toDouble());
            const int period = q.value(0).toInt();
            const auto allow = [&](const QString& which) {
                return (long double)num(QStringLiteral("select coalesce(sum(y.y1amt), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp "
                                                       "and a.a1allow = y.y1allow where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = ? "
                                                       "and y.y1period = ? and a.a1type = 'B' and ")
                                            + which,
                                        {number, historyYear, period});
            };
            s.housing += conv(allow(QStringLiteral("a.a1bentype = 'H'")));
            s.benefits += conv(allow(QStringLiteral("coalesce(a.a1bentype, '') <> 'H'")));
        }
        return s;
    }
};

// The first quarter, separately in the local currency: Moyo on the permanent row with his
// quarter's wages, contributions and January's benefits; Banda, who had no personal record, made
// permanent and counted on it as a woman; Dube on the temporary row; Ncube (seasonal) on no row;
// Phiri, at the pay point outside the range, nowhere. A second company's rows of the same numbers
// are never read and its work rows never touched; run twice, the same rows.
TEST_F(PayRunQuarterStats, FirstQuarterRowsAreTheStoredFiguresOfTheQuarter)
{
    // A second company of the same employee numbers, its history, personal record and work row:
    // the take-on run makes one company, so two companies in one file are written here.
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex) values ('XYZ', '    1', ?, 'Zulu', 'M')"), {ppt});
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex) values ('XYZ', '    4', ?, 'Zulu', 'F')"), {ppt});
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('XYZ', '    1', 'P')"));
    // Two companies in one file: the second company's history row.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1ppt, t1paydate, t1gross, t1pensionc) "
                        "values ('XYZ', '    1', ?, ?, 1, ?, '31/01/2025', 999999, 9999)"),
         {historyYear, historyYear, ppt});
    // Two companies in one file: the second company's allowance row of the same period.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('XYZ', '    1', ?, 1, 1, ?, 7777)"),
         {historyYear, housingCode});
    exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z20k) values ('XYZ', 'Old', 9)"));
    const auto xyz = coinRows(QStringLiteral("XYZ"));

    const stats::QuarterResult r = stats::runQuarterStats(dm().ibquorin, options(1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.read, 5);
    EXPECT_EQ(r.counted, 3);
    const Stored moyo = stored(QStringLiteral("    1"), 1), dube = stored(QStringLiteral("    2"), 1), banda = stored(QStringLiteral("    4"), 1);
    ASSERT_TRUE(moyo.paid && dube.paid && banda.paid);
    ASSERT_GT(rtnQsCents(moyo.parts), 0);
    EXPECT_EQ(rtnQsCents(moyo.housing), 20000);
    EXPECT_EQ(rtnQsCents(moyo.benefits), 1500);
    // Three months' salaries at least: the quarter's gross is the three periods' pay.
    EXPECT_GE(rtnQsCents(moyo.wages), 3 * 100000);
    const auto row = [](int male, int other, const Stored& m, const Stored& f) {
        return QStringList{QString::number(male), QString::number(other), QString::number(rtnQsCents(m.wages)), QString::number(rtnQsCents(f.wages)),
                           QString::number(rtnQsCents(m.parts)), QString::number(rtnQsCents(f.parts)), QString::number(rtnQsCents(m.housing)),
                           QString::number(rtnQsCents(f.housing)), QString::number(rtnQsCents(m.benefits)), QString::number(rtnQsCents(f.benefits))}
            .join('|');
    };
    const Stored none;
    const std::map<QString, QString> expected{
        {QStringLiteral("Direc"), row(0, 0, none, none)}, {QStringLiteral("Perms"), row(1, 1, moyo, banda)},
        {QStringLiteral("Temps"), row(0, 1, none, dube)}, {QStringLiteral("Casul"), row(0, 0, none, none)},
        {QStringLiteral("Contr"), row(0, 0, none, none)},
    };
    EXPECT_EQ(coinRows(), expected);
    // The rows read back are the run's; a row's total is the sum of its figures.
    const std::array<stats::QuarterRow, 5> rows = stats::readQuarterRows(dm().ibquorin, QStringLiteral("ABC"));
    EXPECT_EQ(rows[1].number, QStringLiteral("Perms"));
    EXPECT_EQ(rtnQsCents(rows[1].total()),
              rtnQsCents(moyo.wages + banda.wages + moyo.parts + banda.parts + moyo.housing + banda.housing + moyo.benefits + banda.benefits));
    // The personal record that was missing was made permanent; the second company's left alone.
    EXPECT_EQ(text("qvpersonal", "p6", QStringLiteral("    4"), "p6etype"), QStringLiteral("P"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpersonal where p6comp = 'XYZ' and p6number = '    4'")), 0.0);
    EXPECT_EQ(coinRows(QStringLiteral("XYZ")), xyz);
    // Run again: the same rows.
    const stats::QuarterResult again = stats::runQuarterStats(dm().ibquorin, options(1));
    ASSERT_TRUE(again.ok) << again.failure.toStdString();
    EXPECT_EQ(coinRows(), expected);
}

// The second quarter holds April's period alone; separate US$ statistics take nothing of periods
// paid in the local currency only; combined US$ statistics take them at each period's rate.
TEST_F(PayRunQuarterStats, SecondQuarterAndUsdOfLocalPeriods)
{
    stats::QuarterResult r = stats::runQuarterStats(dm().ibquorin, options(2));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.counted, 3);
    const Stored dube = stored(QStringLiteral("    2"), 2);
    ASSERT_TRUE(dube.paid);
    EXPECT_EQ(rtnQsCents(dube.housing + dube.benefits), 0);
    // One month's pay in the quarter.
    EXPECT_LT(rtnQsCents(dube.wages), rtnQsCents(stored(QStringLiteral("    2"), 1).wages));
    EXPECT_EQ(coinRows()[QStringLiteral("Temps")],
              QStringLiteral("0|1|0|%1|0|%2|0|0|0|0").arg(rtnQsCents(dube.wages)).arg(rtnQsCents(dube.parts)));

    r = stats::runQuarterStats(dm().ibquorin, options(1, false, true));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.counted, 0);
    for (const auto& [number, cells] : coinRows())
        EXPECT_EQ(cells, QStringLiteral("0|0|0|0|0|0|0|0|0|0")) << number.toStdString();

    ASSERT_EQ(rtnQsCents(num(QStringLiteral("select max(c3crossrate) from qvcodates where c3comp = 'ABC' and c3year = ? and c3period <= 3"),
                             {historyYear})),
              2500);
    r = stats::runQuarterStats(dm().ibquorin, options(1, true, true));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.counted, 3);
    const Stored usd = stored(QStringLiteral("    2"), 1, 25);
    EXPECT_EQ(coinRows()[QStringLiteral("Temps")],
              QStringLiteral("0|1|0|%1|0|%2|0|0|0|0").arg(rtnQsCents(usd.wages)).arg(rtnQsCents(usd.parts)));
}

// A work row that cannot be written stops the run: the company's earlier rows and the personal
// records stay as they were.
TEST_F(PayRunQuarterStats, FailedRunKeepsNothing)
{
    ASSERT_TRUE(stats::runQuarterStats(dm().ibquorin, options(2)).ok);
    // The missing personal record again, as before the first run (it made one).
    exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = '    4'"));
    dm().ibquorin.commit();
    const auto before = coinRows();
    exec(QStringLiteral("create exception rtn_no_coin 'no work rows'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger rtn_coin for qvcoin before insert as begin if (new.c4number = 'Temps') then exception rtn_no_coin; end"));
    dm().ibquorin.commit();
    const stats::QuarterResult r = stats::runQuarterStats(dm().ibquorin, options(1));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_EQ(coinRows(), before);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '    4'")), 0.0);
}

} // namespace
