// The code routines of the Common Reports: the most-used code list of reports 11 and 12 (which
// codes count, the smallest replaced with a later tie losing, every code of the period weighed,
// the company's own rows and names), report 44's field-change test, the spreadsheet lines of
// reports 5, 6 and 49 and their whole-file write, and an allowance line's amount before pay. The
// year-to-date code records: tests/app/reports/test_payruncoderecords.cpp.
#include "reports/common/coderecords.h"
#include "reports/common/commonrun.h"

#include "common/companytest.h"

#include "db/dberror.h"

#include <QDir>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

std::vector<int> codesOf(const TopCodes& t)
{
    std::vector<int> v;
    for (const TopCode& e : t.list)
        v.push_back(e.code);
    return v;
}

TEST(TopCodes, WorkCodesAndEmptyRowsNeverListed)
{
    struct Case {
        int code, count;
        bool listed;
    } cases[] = {{1, 1, true},    {102, 5, true},  {103, 5, false}, {110, 5, false}, {111, 5, true}, {207, 5, true},
                 {208, 5, false}, {211, 5, false}, {212, 5, true},  {0, 5, false},   {7, 0, false},  {-3, 4, false},
                 {407, 5, true},  {408, 5, false}, {410, 3, false}, {413, 5, false}, {414, 5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(topCodeQualifies(c.code, c.count), c.listed) << c.code << " " << c.count;
}

TEST(TopCodes, FullListReplacesTheSmallestLaterTieLoses)
{
    // 14 codes; codes 3 and 9 share the smallest count (2): the later (9) makes way for code 50,
    // then code 3 for code 51; code 52 with 2 is not larger than anything left and stays out.
    std::vector<CodeCount> rows;
    for (int code = 1; code <= 14; ++code)
        rows.push_back({code, code == 3 || code == 9 ? 2 : 10 + code});
    rows.push_back({105, 99});   // a work code: skipped, not counted
    rows.push_back({50, 7});
    rows.push_back({51, 8});
    rows.push_back({52, 2});
    const TopCodes t = pickTopCodes(rows, 14);
    EXPECT_EQ(t.reccount, 17);
    std::vector<int> want{1, 2, 51, 4, 5, 6, 7, 8, 50, 10, 11, 12, 13, 14};
    EXPECT_EQ(codesOf(t), want);
}

TEST(TopCodes, EveryCodeOfThePeriodIsWeighed)
{
    // 120 codes used by one employee each, then one code used by 40: it must make the list.
    std::vector<CodeCount> rows;
    for (int code = 1; code <= 120; ++code)
        rows.push_back({code + 500, 1});
    rows.push_back({720, 40});
    const TopCodes t = pickTopCodes(rows, 35);
    EXPECT_EQ(t.reccount, 121);
    ASSERT_EQ(t.list.size(), 35u);
    EXPECT_EQ(t.list.back().code, 720);
    // A spreadsheet lists as many codes as a pay-master row has columns for.
    EXPECT_EQ(topCodeRoom(QStringLiteral("E")), 24);
    EXPECT_EQ(topCodeRoom(QStringLiteral("P")), 14);
}

class TopCodesDb : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.actyear = 2025;
        c.viewperiod = 3;
        int seq = 0;
        // comp, ppt, period, allowance code, its count, deduction code, its count
        const std::tuple<const char*, const char*, int, int, int, int, int> rows[] = {
            {"ABC", "999", 3, 5, 4, 20, 3},  {"ABC", "999", 3, 9, 6, 108, 9},  {"ABC", "999", 3, 209, 7, 21, 0},
            {"ABC", "001", 3, 12, 50, 22, 50}, {"ABC", "999", 2, 13, 50, 23, 50}, {"XYZ", "999", 3, 14, 50, 24, 50}};
        for (const auto& [comp, ppt, period, ac, an, dc, dn] : rows)
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6dcode, c6dnum) "
                                "values (?, ?, 2025, ?, ?, ?, ?, ?, ?)"),
                 {QLatin1String(comp), QLatin1String(ppt), period, ++seq, ac, an, dc, dn});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 5, 'Overtime', 'O')"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 9, 'Housing', 'N')"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('XYZ', 9, 'Other', 'O')"));
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 20, 'Union')"));
        dm().ibquorin.commit();
    }
};

TEST_F(TopCodesDb, CompanyTotalRowsOfThePeriodWithTheirNames)
{
    const TopCodes a = buildtopcodes(11, QStringLiteral("P"), 2025, 3);
    ASSERT_EQ(a.list.size(), 2u);
    EXPECT_EQ(a.list[0].desc, QStringLiteral("5 Overtime"));
    EXPECT_EQ(a.list[0].codetype, QStringLiteral("Y"));
    EXPECT_EQ(a.list[1].desc, QStringLiteral("9 Housing"));
    EXPECT_EQ(a.list[1].codetype, QStringLiteral("N"));
    EXPECT_EQ(topCodesEmptyMessage(11, a), QString());
    const TopCodes d = buildtopcodes(12, QStringLiteral("P"), 2025, 3);
    ASSERT_EQ(d.list.size(), 1u);
    EXPECT_EQ(d.list[0].desc, QStringLiteral("20 Union"));
    EXPECT_EQ(topcodes().list.size(), 1u);
    EXPECT_EQ(topCodesEmptyMessage(12, buildtopcodes(12, QStringLiteral("P"), 2025, 4)), QStringLiteral("No Deductions to Print"));
    EXPECT_EQ(topCodesEmptyMessage(11, buildtopcodes(11, QStringLiteral("P"), 2025, 4)), QStringLiteral("No Allowances to Print"));
    // Another tax year's rows of the period are not this year's.
    EXPECT_TRUE(buildtopcodes(11, QStringLiteral("P"), 2024, 3).list.empty());
}

TEST(FieldChange, FilterAndPercentage)
{
    struct Case {
        const char* filter;
        const char* incr;
        bool generated;
        int period;
        bool found;
        double current, previous, min;
        bool running;
        bool printed;
        double diff;
    } cases[] = {
        // a rise of exactly the minimum is not above it; a cent more is
        {"Yes", "Yes", true, 3, true, 120, 100, 20, false, false, 20},
        {"Yes", "Yes", true, 3, true, 120.03, 100, 20, false, true, 20.03},
        // a fall: not with "just increases", by its size without
        {"Yes", "Yes", true, 3, true, 50, 100, 20, false, false, -50},
        {"Yes", "No", true, 3, true, 50, 100, 20, false, true, -50},
        // a negative previous value: its size is the base
        {"Yes", "No", true, 3, true, -150, -100, 20, false, true, -50},
        // previous 0, period 1, pay not generated: never printed with the filter
        {"Yes", "No", true, 3, true, 50, 0, 20, false, false, 50},
        {"Yes", "No", true, 1, true, 500, 100, 20, false, false, 0},
        {"Yes", "No", false, 3, true, 500, 100, 20, false, false, 0},
        // without the filter: anything not 0
        {"No", "No", true, 3, true, 50, 0, 20, false, true, 50},
        {"No", "No", true, 3, true, 0, 0, 20, false, false, 0},
        {"No", "No", true, 3, true, 0, 0, 20, true, true, 0},
        {"No", "No", true, 3, false, 0, 70, 20, false, false, 0},
    };
    for (const Case& k : cases) {
        FieldChange f;
        f.filter = QLatin1String(k.filter);
        f.justincr = QLatin1String(k.incr);
        f.generated = k.generated;
        f.period = k.period;
        f.previousfound = k.found;
        f.current = k.current;
        f.previous = k.previous;
        f.minpercent = k.min;
        f.anyrunning = k.running;
        const FieldChangeResult r = checkfieldchange(f);
        EXPECT_EQ(r.printed, k.printed) << k.filter << k.incr << " " << k.current << " " << k.previous;
        EXPECT_NEAR(double(r.difference), k.diff, 1e-9) << k.current << " " << k.previous;
    }
}

TEST(FieldChange, CurrentValueColumn)
{
    EXPECT_EQ(fieldChangeCurrency(QStringLiteral("E"), QStringLiteral("US$")), QStringLiteral("Y"));
    EXPECT_EQ(fieldChangeCurrency(QStringLiteral("C"), QStringLiteral("ZWG")), QStringLiteral("Z"));
    EXPECT_EQ(fieldChangeCurrency(QStringLiteral("A"), QStringLiteral("US$")), QStringLiteral("Y"));
    EXPECT_EQ(fieldChangeCurrency(QStringLiteral("N"), QStringLiteral("US$")), QStringLiteral("N"));
    EXPECT_EQ(currentFieldColumn(QLatin1Char('P'), QStringLiteral("Y"), QStringLiteral("E")), QStringLiteral("m3nstpaye"));
    EXPECT_EQ(currentFieldColumn(QLatin1Char('P'), QStringLiteral("Y"), QStringLiteral("A")), QStringLiteral("m3paye"));
    EXPECT_EQ(currentFieldColumn(QLatin1Char('G'), QStringLiteral("Z"), QStringLiteral("E")), QStringLiteral("m2rtgross"));
    EXPECT_EQ(currentFieldColumn(QLatin1Char('B'), QStringLiteral("N"), QStringLiteral("N")), QStringLiteral("m3salary"));
    EXPECT_EQ(currentFieldColumn(QLatin1Char('A'), QStringLiteral("N"), QStringLiteral("N")), QString());
}

TEST(CodeFiles, HeadLinesAndAccountLinesByteForByte)
{
    CodeCsvHead h{QStringLiteral("R5"), QStringLiteral("ABC"), QStringLiteral("Abc, Mining"), 5, 12, QStringLiteral("Leave Pay"),
                  QStringLiteral("25/03/2025"), QStringLiteral("Quorin 3.4"), QStringLiteral("L")};
    EXPECT_EQ(writecodecsvhead(h), QStringLiteral("R5,ABC Abc  Mining,Allowance Code 12,Leave Pay,Pay Date 25/03/2025,Quorin 3.4\r\n"
                                                  "Pay Point,Number,Amount,Quantity,Name\r\n"));
    h.reportno = 6;
    EXPECT_EQ(writecodecsvhead(h).section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("Pay Point,Number,Amount,Name"));
    EXPECT_TRUE(writecodecsvhead(h).contains(QStringLiteral(",Deduction Code 12,")));
    EXPECT_EQ(codeCsvLine(QStringLiteral("001"), QStringLiteral("   12"), 1234.5, 2.25L, QStringLiteral("Moyo, Tendai\nJr")),
              QStringLiteral("001,   12,1234.50,2.25,Moyo  Tendai Jr\r\n"));
    EXPECT_EQ(codeCsvLine(QStringLiteral("001"), QStringLiteral("7"), -3, std::nullopt, QStringLiteral("Ncube")),
              QStringLiteral("001,7,-3.00,Ncube\r\n"));
    EXPECT_EQ(writeaccountline(QStringLiteral("62001"), QStringLiteral("  A 12"), QStringLiteral("Dube,"), 950),
              QStringLiteral("62001,A12,Dube ,950.00\r\n"));
}

TEST(CodeFiles, WholeFileOrTheOldOneKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ppt5.csv"));
    QString error;
    ASSERT_TRUE(writeWholeFile(path, {QStringLiteral("old\r\n")}, &error));
    ASSERT_TRUE(writeWholeFile(path, {QStringLiteral("a,b\r\n"), QStringLiteral("c,d\r\n")}, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a,b\r\nc,d\r\n"));
    f.close();
    // A folder that is not there: nothing is put in place, the failure is said.
    const QString gone = dir.filePath(QStringLiteral("gone/x.csv"));
    EXPECT_FALSE(writeWholeFile(gone, {QStringLiteral("a\r\n")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(gone));
    // A target that cannot be replaced (a folder of that name): false, and it stays as it was.
    const QString busy = dir.filePath(QStringLiteral("busy.csv"));
    ASSERT_TRUE(QDir().mkdir(busy));
    error.clear();
    EXPECT_FALSE(writeWholeFile(busy, {QStringLiteral("a\r\n")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(busy).isDir());
}

TEST(AllowanceBeforePay, AmountByType)
{
    struct Case {
        const char* type;
        double rate, qty, amount, leave, pay, days;
        const char *timehd, *otimehd;
        double hpday;
        std::optional<double> want;
    } cases[] = {
        {"O", 1.5, 10, 0, 0, 4, 0, "H", "H", 8, 60},
        {"O", 1.5, 10, 0, 0, 4, 0, "D", "H", 8, 7.5},
        {"O", 1.5, 10, 0, 0, 4, 0, "H", "D", 8, 480},
        {"O", 1.5, 10, 0, 0, 4, 0, "D", "H", 0, std::nullopt},
        {"O", 1.5, 10, 0, 0, 4, 0, "D", "H", -1, std::nullopt},
        {"C", 0, 3, 0, 10.005, 0, 0, "", "", 0, 30.01},
        {"L", 0, 2, 0, 12.5, 0, 0, "", "", 0, 25},
        {"D", 20, 0, 0, 0, 0, 22, "", "", 0, 440},
        {"N", 5, 3, 99, 0, 0, 0, "", "", 0, 15},
        {"F", 5, 3, 99, 0, 0, 0, "", "", 0, 99},
        {"N", 0, 3, 99, 0, 0, 0, "", "", 0, 99},
    };
    for (const Case& k : cases) {
        AllowLine l{QLatin1String(k.type), k.rate, k.qty, k.amount, k.leave, k.pay, k.days, QLatin1String(k.timehd),
                    QLatin1String(k.otimehd), k.hpday};
        const auto got = currallowamount(l);
        ASSERT_EQ(got.has_value(), k.want.has_value()) << k.type << " " << k.hpday;
        if (got) {
            EXPECT_NEAR(double(*got), *k.want, 1e-9) << k.type << " " << k.timehd << k.otimehd;
        }
    }
}

// The month rows of the year-to-date totals (no pay-run lines read: the year-to-date code records
// run over the pay run's own lines, tests/app/reports/test_payruncoderecords.cpp).
class YtdAllow : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.viewyear = c.c2taxyear = 2025;
        c.m1number = QStringLiteral("    1");
        dm().ibquorin.commit();
    }
};

TEST_F(YtdAllow, MonthRowWrittenAfreshAndAFailedPostThrows)
{
    ytdtotalsrow(3, QStringLiteral("March"), {10, 20, 30, 4});
    ytdtotalsrow(3, QStringLiteral("March"), {1, 2, 3, 5});
    ytdtotalsrow(4, QStringLiteral("April"), {1, 1, 1, 0});
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10seq, y10month, y10desc, y10amt1, y10amt4, y10amt5 from qvytdtotals "
                                                    "where y10comp = 'ABC' order by y10seq"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("March"));
    EXPECT_EQ(q.value(3).toDouble(), 1);
    EXPECT_EQ(q.value(4).toDouble(), 6);
    EXPECT_EQ(q.value(5).toDouble(), 5);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_FALSE(q.next());
    // A row the table refuses (a trigger standing for any failed write): the post fails, naming
    // the employee.
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception qvtest_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qvtest_refuse for qvytdtotals before insert as begin if (new.y10seq = 5) then "
                        "exception qvtest_refused; end"));
    dm().ibquorin.commit();
    try {
        ytdtotalsrow(5, QStringLiteral("May"), {1, 1, 1, 1});
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("qvytdtotalstbl Posting error - manno     1 "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused"))) << e.message().toStdString();
    }
}

} // namespace

namespace {

// Reports 5 and 6 over the current period: the employee's lines of the chosen code (another
// company's lines with the same keys left out), worked out from the quantity while pay has not
// been generated, the spreadsheet line per line with the employee's own name (a comma in it
// becomes a blank), and an overtime line that cannot be converted stopping the run.
class CurrentCodeLines : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.m1number = QStringLiteral("    1");
        c.m1ppt = QStringLiteral("001");
        c.m1first = QStringLiteral("Tendai");
        c.m1name = QStringLiteral("Moyo, Jr");
        c.p7flag87 = QStringLiteral("Y");
        c.c2timehd = QStringLiteral("D");
        c.c2otimehd = QStringLiteral("H");
        c.c2hpday = 8;
        c.willprint = QStringLiteral("N");
        commonrun() = CommonRun{};
        commonrun().pptotals56 = QStringLiteral("Y");
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 14, 'Housing', 'N', 0)"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 21, 'Meals', 'N', 2.5)"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 2, 'Overtime', 'O', 1.5)"));
        int seq = 0;
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            const double k = comp == QLatin1String("ABC") ? 1 : 100;
            auto earn = [&](int code, double amt, double qty) {
                exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '    1', ?, ?, ?, ?)"),
                     {comp, ++seq, code, amt * k, qty});
            };
            earn(14, 300, 0);
            earn(14, 0, 0);
            earn(14, 45.5, 0);
            earn(21, 99, 4);
            earn(2, 0, 10);
            auto less = [&](int code, double amt) {
                exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values (?, '    1', ?, ?, ?)"),
                     {comp, ++seq, code, amt * k});
            };
            less(30, 12.25);
            less(30, 0);
            less(31, 7);
        }
        dm().ibquorin.commit();
    }
    static double at(int k) { return double(commonrun().rowamt[size_t(k)]); }
};

TEST_F(CurrentCodeLines, AllowanceLinesOfTheChosenCodeWithTheirSpreadsheetLines)
{
    ctx().allowcode = 14;
    currallowrecord();
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(at(1), 345.5);
    EXPECT_EQ(commonrun().pptlines, (QStringList{QStringLiteral("001,    1,300.00,Tendai Moyo  Jr\r\n"),
                                                 QStringLiteral("001,    1,45.50,Tendai Moyo  Jr\r\n")}));
    // A code the employee has no line of selects nothing.
    commonrun() = CommonRun{};
    ctx().willprint = QStringLiteral("N");
    ctx().allowcode = 77;
    currallowrecord();
    EXPECT_EQ(ctx().willprint, QStringLiteral("N"));
    EXPECT_TRUE(commonrun().pptlines.isEmpty());
}

TEST_F(CurrentCodeLines, BeforePayTheRateTimesTheQuantity)
{
    // Pay generated: the stored amount; not yet: the code's rate times the quantity.
    ctx().allowcode = 21;
    currallowrecord();
    EXPECT_DOUBLE_EQ(at(1), 99);
    EXPECT_DOUBLE_EQ(at(2), 4);
    commonrun() = CommonRun{};
    commonrun().pptotals56 = QStringLiteral("Y");
    ctx().p7flag87 = QStringLiteral("N");
    currallowrecord();
    EXPECT_DOUBLE_EQ(at(1), 10);
    EXPECT_EQ(commonrun().pptlines, QStringList{QStringLiteral("001,    1,10.00,Tendai Moyo  Jr\r\n")});
    // No spreadsheet line without the pay-point spreadsheet asked for.
    commonrun() = CommonRun{};
    commonrun().pptotals56 = QStringLiteral("N");
    currallowrecord();
    EXPECT_TRUE(commonrun().pptlines.isEmpty());
}

TEST_F(CurrentCodeLines, OvertimeWithoutHoursPerDayStopsTheRun)
{
    ctx().p7flag87 = QStringLiteral("N");
    ctx().allowcode = 2;
    ctx().c2hpday = 0;
    try {
        currallowrecord();
        FAIL() << "the run went on";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kCorrectHoursPerDay);
    }
    EXPECT_DOUBLE_EQ(at(1), 0);
}

TEST_F(CurrentCodeLines, DeductionLinesOfTheChosenCode)
{
    ctx().dedncode = 30;
    currdednrecord();
    EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(at(1), 12.25);
    EXPECT_EQ(commonrun().pptlines, QStringList{QStringLiteral("001,    1,12.25,Tendai Moyo  Jr\r\n")});
}

// The top-code walks of the current lines: each line posted under its place in the list (places 1
// to 4 into the row, the later ones into the code totals), this company's lines only; quantities
// under "Print Qty when Rate"; a both-currency code of a mode "E" company split under the code and
// the code + 220; report 44 totalled instead. The walks of past periods run over the pay run's own
// lines (tests/app/reports/test_payruncoderecords.cpp).
TEST_F(CurrentCodeLines, TopCodeWalksPostByPlace)
{
    Context& c = ctx();
    topcodes() = {};
    for (int code : {14, 21, 2, 30, 31, 234})
        topcodes().list.push_back({code, 1, {}, {}});
    struct Case {
        const char* what;
        int report;
        const char* scope;
        const char* salaryprint;
        const char* mode;
        double r1, r2, r3, r4, t5, t6, currtotal;
    } cases[] = {
        {"amounts", 11, "C", "N", "N", 345.5, 99, 0, 0, 0, 0, 0},
        {"quantities of rate codes", 11, "C", "Y", "N", 345.5, 4, 10, 0, 0, 0, 0},
        {"both currencies split", 11, "C", "N", "E", 200, 99, 0, 0, 0, 8, 0},
        {"report 44 totals", 44, "C", "N", "N", 0, 0, 0, 0, 0, 0, 444.5},
        {"current deductions", 12, "C", "N", "N", 0, 0, 0, 12.25, 7, 0, 0},
    };
    exec(QStringLiteral("update qvallow set a1nstflag = 'B' where a1comp = 'ABC' and a1allow = 14"));
    exec(QStringLiteral("update qvearn set e2rtgsamt = 100, e2ntsamt = 4 where e2comp = 'ABC' and e2allow = 14 and e2amt <> 0"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('XYZ', 21, 'Meals', 'N', 0)"));
    dm().ibquorin.commit();
    c.viewyear = 2025;
    c.fromperiod = 2;
    c.toperiod = 3;
    for (const Case& k : cases) {
        commonrun() = CommonRun{};
        commonrun().salaryprint = QLatin1String(k.salaryprint);
        c.reportno = k.report;
        c.callmode = QLatin1String(k.scope);
        c.p7flag122 = QLatin1String(k.mode);
        if (k.report == 12)
            topdedns();
        else
            currtopallow();
        EXPECT_DOUBLE_EQ(at(1), k.r1) << k.what;
        EXPECT_DOUBLE_EQ(at(2), k.r2) << k.what;
        EXPECT_DOUBLE_EQ(at(3), k.r3) << k.what;
        EXPECT_DOUBLE_EQ(at(4), k.r4) << k.what;
        std::vector<long double> totals = commonrun().topcodetotals;
        totals.resize(2, 0);
        EXPECT_DOUBLE_EQ(double(totals[0]), k.t5) << k.what;
        EXPECT_DOUBLE_EQ(double(totals[1]), k.t6) << k.what;
        EXPECT_DOUBLE_EQ(double(commonrun().currallowtotal), k.currtotal) << k.what;
    }
    topcodes() = {};
}

} // namespace

namespace {

// Report 12 over the current period: the month-to-date deduction figures posted under their
// codes (US$ NSSA 10 under 81), PAYE by the currency mode, a code not listed adding nothing.
TEST(PostDeductionCodes, FiguresUnderTheirCodes)
{
    struct Case {
        const char* mode;
        double paye, rtgspaye;
        double want100;
    } cases[] = {{"N", 80, 5, 80}, {"A", 0, 5, 5}, {"E", 80, 7, 7}, {"C", 80, 0, 0}};
    for (const Case& k : cases) {
        topcodes() = {};
        for (int code : {81, 100, 111, 98, 30})
            topcodes().list.push_back({code, 1, {}, {}});
        commonrun() = CommonRun{};
        commonrun().topcodetotals.assign(1, 0);
        auto& a = commonrun().amt;
        a[size_t(Amt::usdnssae)] = 10;
        a[size_t(Amt::paye)] = k.paye;
        a[size_t(Amt::rtgspaye)] = k.rtgspaye;
        a[size_t(Amt::nstpaye)] = 3;
        a[size_t(Amt::loanamt)] = 12.5;
        a[size_t(Amt::usdunion)] = 4;   // code 115 is not listed
        ctx().p7flag122 = QLatin1String(k.mode);
        ctx().willprint = QStringLiteral("N");
        postdedncodes();
        const auto& r = commonrun().rowamt;
        EXPECT_DOUBLE_EQ(double(r[1]), 10) << k.mode;
        EXPECT_DOUBLE_EQ(double(r[2]), k.want100) << k.mode;
        EXPECT_DOUBLE_EQ(double(r[3]), 3) << k.mode;
        EXPECT_DOUBLE_EQ(double(r[4]), 12.5) << k.mode;
        EXPECT_DOUBLE_EQ(double(commonrun().topcodetotals[0]), 0) << k.mode;
        EXPECT_EQ(ctx().willprint, QStringLiteral("Y"));
    }
    topcodes() = {};
}

} // namespace
