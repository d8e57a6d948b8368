// Year-to-date filters, the US$ allowance boundary, the rounding and subscription totals, the
// summary row and the money totals, on a company database beside another company's rows.
#include "payroll/records/ytdtotals.h"

#include "payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests write their own year-to-date rows, set the year, periods or codes in the shared
// context and call the routine under test. Answers come back through that context, the pay run,
// the employee's pay data or the tables, and values from one call stay there for the next, so the
// order of calls inside a test matters.
class YtdTotals : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00002"));
        // XYZ has an employee with the same number, so a routine that selects by number and
        // forgets the company picks up the wrong rows.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
    }
    // The defaults give a first-semester row of 00001 in ABC; the trailing arguments place a row
    // in another semester, employee or company. Nothing is committed here, so a test that needs a
    // commit does it itself.
    void ytdAllow(int year, int period, int seq, int code, double amt, const QString& sem = QStringLiteral("1"),
                  const QString& number = QStringLiteral("00001"), const QString& comp = QStringLiteral("ABC"))
    {
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", comp}, {"Y1NUMBER", number}, {"Y1YEAR", year}, {"Y1PERIOD", period},
                                                 {"Y1SEQ", seq}, {"Y1ALLOW", code}, {"Y1AMT", amt}, {"Y1SEM", sem}});
    }
    // The codes of the rows a filtered table shows, in its order.
    std::vector<int> codes(Table& t, const char* field)
    {
        std::vector<int> out;
        // The walk restarts at the first row wherever the table stands and leaves it at the end,
        // so a check of the current row has to come before this call.
        for (t.first(); !t.eof(); t.next()) out.push_back(t.field(field).asInteger());
        return out;
    }
};

TEST_F(YtdTotals, UsdAllowanceBoundaryCountsOnlyTheCompanysLines)
{
    Context& c = ctx();
    // XYZ's code 241 is the only 2021 row at first. If it were counted, 2021 would give 220
    // instead of the expected 120.
    ytdAllow(2021, 1, 1, 241, 10, QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("XYZ"));
    ytdAllow(2020, 1, 1, 250, 10);
    ytdAllow(2019, 1, 1, 240, 10);
    commit();
    // 2022 and 2025 give 220 without any rows. The earlier years depend on the codes in use: 250
    // lifts 2020 to 220, while 240 leaves 2019 at 120.
    const struct {
        int year;
        int boundary;
    } cases[] = {{2022, 220}, {2025, 220}, {2021, 120}, {2020, 220}, {2019, 120}};
    for (const auto& k : cases) {
        c.viewyear = k.year;
        e72maxallow();
        EXPECT_EQ(payrun().usdallowfrom, k.boundary) << k.year;
    }
    // A line of any employee of the company is enough: code 300 of 00002 moves 2021 from 120 to
    // 220, although the employee loaded by the other tests is 00001.
    ytdAllow(2021, 3, 1, 300, 10, QStringLiteral("1"), QStringLiteral("00002"));
    commit();
    c.viewyear = 2021;
    e72maxallow();
    EXPECT_EQ(payrun().usdallowfrom, 220);
}

TEST_F(YtdTotals, AllowanceAndDeductionFilters)
{
    Context& c = ctx();
    // For 00001 in 2024 the rows are, by period, 30, 31, 30 and 32, the first two in semester 1
    // and the last two in semester 2. The 2023 row and the row of 00002 repeat code 30 in period
    // 2, so either would show up as an extra 30 if the year or the employee were ignored.
    ytdAllow(2024, 1, 1, 30, 1, QStringLiteral("1"));
    ytdAllow(2024, 2, 1, 31, 1, QStringLiteral("1"));
    ytdAllow(2024, 8, 1, 30, 1, QStringLiteral("2"));
    ytdAllow(2024, 9, 1, 32, 1, QStringLiteral("2"));
    ytdAllow(2023, 2, 1, 30, 1, QStringLiteral("1"));
    ytdAllow(2024, 2, 1, 30, 1, QStringLiteral("1"), QStringLiteral("00002"));
    for (int code : {96, 97})
        insertRow(QStringLiteral("QVYTDLESS"), {{"Y8COMP", QStringLiteral("ABC")}, {"Y8NUMBER", QStringLiteral("00001")},
                                                {"Y8YEAR", 2024}, {"Y8DEDN", code}});
    insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", QStringLiteral("ABC")}, {"Y2NUMBER", QStringLiteral("00001")}, {"Y2YEAR", 2024},
                                            {"Y2PERIOD", 3}, {"Y2SEQ", 1}, {"Y2DEDN", 91}, {"Y2SEM", QStringLiteral("1")}});
    Table& a = dm().qvytdallowtbl;
    c.fromperiod = 2;
    c.toperiod = 9;
    c.allowcode = 30;
    e76ytdallowbycode();
    EXPECT_EQ(c.filtertext, QStringLiteral("y1year = 2024 and y1period >= 2 and y1period <= 9 and y1allow = 30"));
    // Only period 8 is left: the period 1 row with code 30 lies before the range. The filter text
    // names no employee, yet the row of 00002 stays out, so that restriction does not come from
    // the text.
    EXPECT_EQ(codes(a, "y1allow"), std::vector<int>{30});

    c.twosem = true;
    c.semester = 2;
    // By semester, the rows of semester 2 remain, 30 and 32. Otherwise the whole range 2 to 9
    // shows, in period order, which adds 31 from semester 1.
    const struct {
        const char* bysem;
        std::vector<int> codes;
    } cases[] = {{"Y", {30, 32}}, {"N", {31, 30, 32}}};
    for (const auto& k : cases) {
        c.bysemester = QString::fromLatin1(k.bysem);
        e80filterytdallow();
        EXPECT_EQ(codes(a, "y1allow"), k.codes) << k.bysem;
    }
    EXPECT_EQ(c.filtertext, QStringLiteral("y1year = 2024 and y1period >= 2 and y1period <= 9"));
    // This filter ignores the period range still set in the context: period 1 comes back and all
    // four rows of the year show.
    e78filterytdallowact();
    EXPECT_EQ(codes(a, "y1allow").size(), 4u);
    // Here the caller supplies the filter text and the routine applies it as it stands, so the
    // 2023 row appears although the year being viewed is 2024.
    c.filtertext = QStringLiteral("y1year = 2023");
    e71fytdallow();
    EXPECT_EQ(codes(a, "y1allow"), std::vector<int>{30});

    c.dedncode = 91;
    e77ytddednbycode();
    EXPECT_EQ(codes(dm().qvytddedntbl, "y2dedn"), std::vector<int>{91});
    // The deduction is a semester 1 row and semester 2 is still set from above, so filtering by
    // semester leaves nothing.
    c.bysemester = QStringLiteral("Y");
    e81filterytddedn();
    EXPECT_TRUE(codes(dm().qvytddedntbl, "y2dedn").empty());
    e87filterytdless();
    // Both codes were inserted for the same employee and year; 96 is left out by the filter and 97
    // stays.
    EXPECT_EQ(codes(dm().qvytdlesstbl, "y8dedn"), std::vector<int>{97});
}

TEST_F(YtdTotals, RoundingTotalsKeepThePeriodsZigRate)
{
    Context& c = ctx();
    // Code 99 sums to 0.40 - 0.15 = 0.25 and code 95 to 1.25. The 500 under code 30, the 7 of 2023
    // and the 9 of 00002 must stay out of both totals.
    ytdAllow(2024, 1, 1, 99, 0.40);
    ytdAllow(2024, 2, 1, 99, -0.15);
    ytdAllow(2024, 2, 2, 95, 1.25);
    ytdAllow(2024, 2, 3, 30, 500);
    ytdAllow(2023, 2, 1, 95, 7);
    ytdAllow(2024, 2, 1, 95, 9, QStringLiteral("1"), QStringLiteral("00002"));
    c.c3zigrate = 13.56;
    e74rndallow();
    // The sum of 0.40 and -0.15 need not be exactly 0.25 in binary, hence the tolerance.
    EXPECT_NEAR(payrun().roundtotal99, 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(payrun().roundtotal95, 1.25);
    EXPECT_DOUBLE_EQ(c.c3zigrate, 13.56);
    // A rate already set survives the call; a rate of 0 is replaced by the default.
    c.c3zigrate = 0;
    e74rndallow();
    EXPECT_DOUBLE_EQ(c.c3zigrate, kDefaultZigRate);
}

TEST_F(YtdTotals, SubscriptionsConvertLocalRowsForBothCurrencies)
{
    Context& c = ctx();
    auto subs = [&](int period, double amt, const QVariant& flag) {
        insertRow(QStringLiteral("QVSUBS"), {{"S1COMP", QStringLiteral("ABC")}, {"S1NUMBER", QStringLiteral("00001")},
                                             {"S1YEAR", 2024}, {"S1PERIOD", period}, {"S1AMT", amt}, {"S2NSTFLAG", flag}});
    };
    // The flag decides the conversion: the rows with B and with no flag are divided by the rate
    // when both currencies are in use, the row with Y is taken as it is.
    subs(1, 100, QStringLiteral("B"));
    subs(2, 10, QStringLiteral("Y"));
    subs(3, 50, QVariant());
    insertRow(QStringLiteral("QVSUBS"), {{"S1COMP", QStringLiteral("ABC")}, {"S1NUMBER", QStringLiteral("00001")},
                                         {"S1YEAR", 2023}, {"S1PERIOD", 3}, {"S1AMT", 1000.0}});
    c.startperiod = 3;
    c.viewperiod = 3;
    // This is the one rate the test sets, and the period 1 row is converted at 25 as well.
    c.periodrate[3] = 25;
    // With both currencies, period 3 gives 50 / 25 = 2 and the earlier periods 100 / 25 + 10 = 14.
    // With one currency nothing is divided: 50, and 100 + 10 = 110. The 1000 of 2023 counts in
    // neither.
    const struct {
        bool both;
        double now, earlier;
    } cases[] = {{true, 2, 14}, {false, 50, 110}};
    for (const auto& k : cases) {
        c.bothmode = k.both;
        e129subs();
        EXPECT_DOUBLE_EQ(payrun().substhis, k.now) << k.both;
        EXPECT_DOUBLE_EQ(payrun().subsearlier, k.earlier) << k.both;
        EXPECT_DOUBLE_EQ(payrun().substotal, k.now + k.earlier) << k.both;
    }
}

// A year-to-date filter set again on an open table reads its rows once (a pay run sets them for
// every employee), with the same rows as a table opened afresh.
TEST_F(YtdTotals, FilterOnAnOpenTableReadsTheRowsOnce)
{
    Context& c = ctx();
    ytdAllow(2024, 1, 1, 30, 1);
    ytdAllow(2024, 2, 1, 31, 1);
    ytdAllow(2023, 2, 1, 32, 1);
    commit();
    Table& a = dm().qvytdallowtbl;
    c.viewyear = 2024;
    // The first call leaves the table open, so the counted calls below work on an open table.
    e78filterytdallowact();
    EXPECT_EQ(codes(a, "y1allow"), (std::vector<int>{30, 31}));
    // The first pass sets the same year again and the second changes it; both must notify the
    // listener exactly once.
    for (int year : {2024, 2023}) {
        c.viewyear = year;
        int reads = 0;
        const int id = a.addListener([&reads] { ++reads; });
        e78filterytdallowact();
        // The listener holds a reference to a counter local to this pass, so it is removed before
        // the counter goes out of scope, and before the walk in codes() moves the table.
        a.removeListener(id);
        EXPECT_EQ(reads, 1) << year;
        EXPECT_EQ(a.field("y1allow").asInteger(), year == 2024 ? 30 : 32) << "on the first row";
        const std::vector<int> expected = year == 2024 ? std::vector<int>{30, 31} : std::vector<int>{32};
        EXPECT_EQ(codes(a, "y1allow"), expected);
    }
}

TEST_F(YtdTotals, SummaryRowIsWrittenOnceAndRewritten)
{
    PayRun& r = payrun();
    r.writeawaycode = 30;
    r.writeawayamt1 = 100;
    r.writeawayqty1 = 2;
    r.writeawayamt4 = 7.5;
    payemp().pendingdedn = 91;
    f30writeaway();
    // Only the first amount changes before the second call. The result must be the same row with
    // 150 in place of 100, not a second row.
    r.writeawayamt1 = 150;
    f30writeaway();
    commit();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10a1code, y10a1amt, y10a1qty, y10a2code, y10d1code, y10d2amt, y10d2code "
                                                    "from qvytdtotals where y10comp = 'ABC' and y10number = '00001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 30);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 150);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2);
    // The pending deduction 91 lands in two places, the second allowance code and the first
    // deduction code. The fourth amount goes to the second deduction, whose code stays 0.
    EXPECT_EQ(q.value(3).toInt(), 91);
    EXPECT_EQ(q.value(4).toInt(), 91);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 7.5);
    EXPECT_EQ(q.value(6).toInt(), 0);
    EXPECT_FALSE(q.next());
}

TEST_F(YtdTotals, MoneyTotalsOfTheYear)
{
    Context& c = ctx();
    auto money = [&](int year, double gross, double net, double medaid, double deps, const QString& comp) {
        insertRow(QStringLiteral("QVYTDMONEY"), {{"Y3COMP", comp}, {"Y3NUMBER", QStringLiteral("00001")}, {"Y3YEAR", year},
                                                 {"Y3GROSS", gross}, {"Y3NET", net}, {"Y3MEDAIDE", medaid}, {"Y3MEDAIDDEP", deps}});
    };
    money(2024, 1200, 900, 40, 15, QStringLiteral("ABC"));
    money(2023, 0, 0, 30, 0, QStringLiteral("ABC"));
    money(2022, 500, 400, 10, 1, QStringLiteral("XYZ"));
    // The order of the cases matters. The 2023 row has no gross or net, so it counts as not found,
    // yet its medical aid of 30 is read. 2022 has a row in XYZ alone, so nothing is read and the
    // amount keeps the 30 of the case before.
    const struct {
        int year;
        const char *found, *deps;
        double medaid;
    } cases[] = {{2024, "Y", "Y", 40}, {2023, "N", "N", 30}, {2022, "N", "N", 30}};
    for (const auto& k : cases) {
        c.viewyear = k.year;
        j75readytdmoney();
        EXPECT_EQ(c.foundflag, QString::fromLatin1(k.found)) << k.year;
        EXPECT_EQ(payrun().medaiddeps, QString::fromLatin1(k.deps)) << k.year;
        EXPECT_DOUBLE_EQ(c.rowamount, k.medaid) << k.year;
    }
}

TEST_F(YtdTotals, Check2018RebuildsTheTotalsAndReportsImbalances)
{
    auto earn = [&](const QString& number, int code, double amt, const QString& comp = QStringLiteral("ABC")) {
        insertRow(QStringLiteral("QVYTDEARN"), {{"Y7COMP", comp}, {"Y7NUMBER", number}, {"Y7YEAR", 2018}, {"Y7ALLOW", code},
                                                {"Y7AMT", amt}, {"Y7QTY", 1.0}});
    };
    ytdAllow(2018, 1, 1, 30, 100);
    ytdAllow(2018, 1, 2, 30, 1500);   // the code used twice in a period
    ytdAllow(2018, 2, 1, 31, 20);
    ytdAllow(2018, 2, 2, 99, 5);
    ytdAllow(2018, 1, 1, 30, 10, QStringLiteral("1"), QStringLiteral("00002"));
    ytdAllow(2018, 1, 1, 30, 70, QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("XYZ"));
    // The stored totals disagree with the lines twice: 00001 has 100 for code 30 against 100 +
    // 1500 = 1600, and 00002 has 10.5 against 10.
    earn(QStringLiteral("00001"), 30, 100);
    earn(QStringLiteral("00001"), 31, 20);
    earn(QStringLiteral("00001"), 99, 5);
    earn(QStringLiteral("00002"), 30, 10.5);
    earn(QStringLiteral("00001"), 30, 999, QStringLiteral("XYZ"));
    commit();
    // One instance is counted, not two: the difference of 0.5 for 00002 is corrected but not
    // reported, which is why the message below says 1500.00.
    EXPECT_EQ(f320chkytdallow(), 1);
    auto total = [&](const QString& number, int code, const QString& comp = QStringLiteral("ABC")) {
        return scalar(QStringLiteral("select y7amt from qvytdearn where y7comp = ? and y7number = ? and y7year = 2018 and y7allow = ?"),
                      {comp, number, code})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(total(QStringLiteral("00001"), 30), 1600);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("00001"), 31), 20);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("00001"), 99), 5);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("00002"), 30), 10);   // the last employee too
    // XYZ's total is left at 999 although its own line adds up to 70, so the rebuild stays within
    // the company.
    EXPECT_DOUBLE_EQ(total(QStringLiteral("00001"), 30, QStringLiteral("XYZ")), 999);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("ABC Employee Allowance Codes were not updated correctly in 2018 for 1 instances with an "
                                            "imbalance of 1500.00 Please contact our offices if this amount is very large.  "
                                            "This happened when a given allowance code was used more than once in a given period")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please run the Final FDS to see if there are any shortfalls in PAYE")));
}

} // namespace
