// The quarterly employment statistics: the conversion of a transaction row row by row as the
// combine / currency / period-mode table gives it, quarters by pay-date month, employment types,
// the benefits of the allowance rows; and the run on a real database beside a second company with
// the same numbers: the five work rows equal to the quarter's transaction and allowance amounts, an
// employee counted once, rows of another quarter or pay point left out, a missing personal record
// created as permanent, the other company's rows untouched, a failed run keeping nothing.
#include "returns/stats/quarterstats.h"

#include "support/company.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using namespace qv::stats;

QuarterTran sample()
{
    QuarterTran t;
    t.gross = 1000;
    t.rtgross = 2000;
    t.nstgross = 300;
    t.pensionc = 50;
    t.penuc = 7;
    t.medaidc = 40;
    t.nstmedaidc = 3;
    t.nssac = 30;
    t.usdnssac = 2;
    t.pension2c = 20;
    return t;
}

TEST(QuarterStats, ConversionTableRowByRow)
{
    const struct {
        bool combine, usd;
        const char* mode;
        double wages, p1, p2, p3, p4;
    } cases[] = {
        {false, true, "N", 0, 0, 0, 0, 0},           {false, true, "A", 1000, 57, 43, 30, 20},
        {false, true, "E", 300, 7, 3, 2, 0},         {false, false, "A", 0, 0, 0, 0, 0},
        {false, false, "N", 1000, 50, 40, 30, 20},   {false, false, "E", 2000, 50, 40, 30, 20},
        {true, true, "A", 1000, 57, 43, 30, 20},     {true, true, "E", 200 + 300, 5 + 7, 4 + 3, 3 + 2, 2},
        {true, false, "A", 10000, 770, 430, 300, 0}, {true, false, "N", 1000, 50, 40, 30, 20},
        {true, false, "C", 3000 + 2000, 70 + 50, 30 + 40, 20 + 30, 20},
        // A ZWG-only period in combined US$ statistics: its amounts divided by its rate.
        {true, true, "N", 100, 5, 4, 3, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.combine ? "Combine " : "Separate ") + (k.usd ? "US$ " : "ZWG ") + k.mode);
        const QuarterWages w = convertWages(sample(), k.combine, k.usd, QString::fromLatin1(k.mode), 10);
        EXPECT_DOUBLE_EQ(double(w.wages), k.wages);
        EXPECT_DOUBLE_EQ(double(w.pension), k.p1);
        EXPECT_DOUBLE_EQ(double(w.medicalAid), k.p2);
        EXPECT_DOUBLE_EQ(double(w.nssa), k.p3);
        EXPECT_DOUBLE_EQ(double(w.pension2), k.p4);
        EXPECT_DOUBLE_EQ(double(w.contributions()), k.p1 + k.p2 + k.p3 + k.p4);
    }
    // Conversions come to cents.
    QuarterTran t;
    t.rtgross = 100;
    EXPECT_DOUBLE_EQ(double(convertWages(t, true, true, "E", 3).wages), 33.33);
}

TEST(QuarterStats, QuartersByPayDateMonthAndTypes)
{
    const struct {
        const char* date;
        int quarter;
    } dates[] = {{"31/01/2025", 1}, {"31/03/2025", 1}, {"01/04/2025", 2}, {"30/06/2025", 2}, {"1/7/2025", 3},
                 {"30/09/2025", 3}, {"31/10/2025", 4}, {"24/12/2025", 4}, {"", 0},           {"31/13/2025", 0}};
    for (const auto& d : dates) EXPECT_EQ(quarterOf(QString::fromLatin1(d.date)), d.quarter) << d.date;
    const struct {
        const char* type;
        int row;
    } types[] = {{"D", 0}, {"P", 1}, {"", 1}, {"F", 1}, {"N", 1}, {"T", 2}, {"C", 3}, {"R", 4}, {"S", -1}, {"X", -1}};
    for (const auto& t : types) EXPECT_EQ(quarterRowOf(QString::fromLatin1(t.type)), t.row) << t.type;
}

TEST(QuarterStats, BenefitsOfTheAllowanceRows)
{
    auto al = [](int code, const char* type, const char* usd, const char* ben, double amount) {
        QuarterAllowance a;
        a.code = code;
        a.type = type;
        a.usdFlag = usd;
        a.benefitType = ben;
        a.amount = amount;
        return a;
    };
    // Housing in ZWG, a US$ benefit, a code above 220 (a US$ amount in ZWG statistics), a type
    // other than "B".
    const std::vector<QuarterAllowance> rows{al(5, "B", "N", "H", 100), al(6, "B", "Y", "", 10), al(230, "B", "N", "", 4),
                                             al(7, "A", "N", "H", 999)};
    const struct {
        bool combine, usd;
        const char* mode;
        double housing, benefits;
    } cases[] = {{true, false, "E", 100, 100 + 40},  {true, true, "E", 10, 10 + 0.4}, {false, false, "E", 100, 40},
                 {false, false, "A", 0, 0},          {false, true, "E", 0, 10},     {false, true, "N", 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.combine ? "Combine " : "Separate ") + (k.usd ? "US$ " : "ZWG ") + k.mode);
        const auto [housing, benefits] = addBenefits(rows, k.combine, k.usd, QString::fromLatin1(k.mode), 10);
        EXPECT_DOUBLE_EQ(double(housing), k.housing);
        EXPECT_DOUBLE_EQ(double(benefits), k.benefits);
    }
}

struct QuarterStatsFixture {
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    QString text(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q = db().exec(sql, binds);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString().trimmed();
            out << cells.join('|');
        }
        return out.join('\n');
    }

    // ABC (ZWG-only periods 1 to 4, rate 1): 00001 male permanent, paid in January and February
    // with a housing allowance in January; 00002 female temporary paid in March and in April
    // (quarter 2, though in period 3's range of rows) and at pay point 009 (out of the range);
    // 00003 seasonal; 00004 sex "X" without a personal record. XYZ: the same numbers, bigger.
    QuarterStatsFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            const double k = co == "ABC" ? 1 : 1000;
            exec("insert into qvallow (a1comp, a1allow, a1type, a1nstflag, a1bentype) values (?, 5, 'B', 'N', 'H')", {co});
            exec("insert into qvallow (a1comp, a1allow, a1type, a1nstflag, a1bentype) values (?, 6, 'B', 'N', '')", {co});
            for (int p = 1; p <= 4; ++p) {
                exec("insert into qvcodates (c3comp, c3year, c3period, c3currency, c3crossrate) values (?, 2025, ?, 'N', 1)", {co, p});
                exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')", {co, p});
            }
            const struct {
                const char *number, *sex, *type;
            } staff[] = {{"00001", "M", "P"}, {"00002", "F", "T"}, {"00003", "M", "S"}, {"00004", "X", nullptr}};
            for (const auto& s : staff) {
                exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1sex) values (?, ?, '001', 'N', ?)",
                     {co, QString::fromLatin1(s.number), QString::fromLatin1(s.sex)});
                if (s.type)
                    exec("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, ?)",
                         {co, QString::fromLatin1(s.number), QString::fromLatin1(s.type)});
            }
            const struct {
                const char *number, *ppt, *date;
                int period;
                double gross, pension, medaid;
            } tran[] = {{"00001", "001", "31/01/2025", 1, 1000, 50, 10},  {"00001", "001", "28/02/2025", 2, 1100, 50, 10},
                        {"00002", "001", "31/03/2025", 3, 800, 0, 20},    {"00002", "001", "30/04/2025", 4, 9999, 99, 99},
                        {"00002", "009", "31/03/2025", 5, 7777, 0, 0},    {"00003", "001", "31/01/2025", 1, 600, 6, 6},
                        {"00004", "001", "28/02/2025", 2, 300, 0, 0}};
            for (const auto& t : tran)
                exec("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1ppt, t1paydate, t1gross, t1pensionc, "
                     "t1medaidc) values (?, ?, 2025, 2025, ?, ?, ?, ?, ?, ?)",
                     {co, QString::fromLatin1(t.number), t.period, QString::fromLatin1(t.ppt), QString::fromLatin1(t.date), t.gross * k,
                      t.pension * k, t.medaid * k});
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '00001', 2025, 1, 1, 5, ?)",
                 {co, 200 * k});
            exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '00002', 2025, 3, 2, 6, ?)",
                 {co, 15 * k});
            exec("insert into qvcoin (c4comp, c4number, c4z20k) values (?, 'Old', 9)", {co});
        }
    }
    QuarterOptions options()
    {
        QuarterOptions o;
        o.comp = "ABC";
        o.year = 2025;
        o.quarter = 1;
        o.combine = false;
        o.usd = false;
        o.fromPpt = "001";
        o.toPpt = "005";
        o.companyMode = "N";
        return o;
    }
};

TEST(QuarterStatsRun, FiveRowsHoldTheQuartersAmounts)
{
    QuarterStatsFixture f;
    const QString xyz = f.text("select * from qvcoin where c4comp = 'XYZ'");
    const QuarterResult r = runQuarterStats(f.db(), f.options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.counted, 3);
    // number | male | female | wages M F | pensions M F | housing M F | benefits M F
    EXPECT_EQ(f.text("select c4number, c4z20k, c4z10k, c4zamt1, c4zamt5, c4zamt2, c4zamt6, c4zamt3, c4zamt7, c4zamt4, c4rem "
                     "from qvcoin where c4comp = 'ABC' order by c4number")
                  .toStdString(),
              "Casul|0|0|0|0|0|0|0|0|0|0\n"
              "Contr|0|0|0|0|0|0|0|0|0|0\n"
              "Direc|0|0|0|0|0|0|0|0|0|0\n"
              "Perms|1|1|2100|300|120|0|200|0|0|0\n"
              "Temps|0|1|0|800|0|20|0|0|0|15");
    EXPECT_EQ(f.text("select * from qvcoin where c4comp = 'XYZ'"), xyz);
    // The missing personal record was made permanent; the other company's left as it was.
    EXPECT_EQ(f.text("select p6etype from qvpersonal where p6comp = 'ABC' and p6number = '00004'"), "P");
    EXPECT_EQ(f.text("select count(*) from qvpersonal where p6comp = 'XYZ' and p6number = '00004'"), "0");
    const std::array<QuarterRow, 5> rows = readQuarterRows(f.db(), "ABC");
    EXPECT_EQ(rows[1].number, "Perms");
    EXPECT_DOUBLE_EQ(double(rows[1].total()), 2100 + 300 + 120 + 200);
}

TEST(QuarterStatsRun, SecondQuarterAndUsdOfZwgPeriods)
{
    QuarterStatsFixture f;
    QuarterOptions o = f.options();
    o.quarter = 2;
    QuarterResult r = runQuarterStats(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.counted, 1);
    EXPECT_EQ(f.text("select c4z10k, c4zamt5, c4zamt6 from qvcoin where c4comp = 'ABC' and c4number = 'Temps'"), "1|9999|198");
    // Separate US$ takes nothing from periods paid in ZWG only.
    o.quarter = 1;
    o.usd = true;
    r = runQuarterStats(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.counted, 0);
    EXPECT_EQ(f.text("select count(*), sum(c4zamt1 + c4zamt5) from qvcoin where c4comp = 'ABC'"), "5|0");
}

TEST(QuarterStatsRun, FailedRunKeepsNothing)
{
    QuarterStatsFixture f;
    f.exec("create exception e_coin 'no work rows'");
    f.exec("create trigger t_coin for qvcoin before insert as begin if (new.c4number = 'Temps') then exception e_coin; end");
    const QString before = f.text("select * from qvcoin order by c4comp, c4number");
    const QuarterResult r = runQuarterStats(f.db(), f.options());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_EQ(f.text("select * from qvcoin order by c4comp, c4number"), before);
    EXPECT_EQ(f.text("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '00004'"), "0");
}

} // namespace
