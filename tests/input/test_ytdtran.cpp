// The year-to-date transaction enquiry's output name, its medical-aid working amounts and the
// choice between the period history and the older history, on a real company database.
#include "input/ytdtranprint.h"
#include "reports/ytd/tranrows.h"

#include "common/context.h"
#include "payroll/payrolltest.h"

#include <gtest/gtest.h>

#include <array>

using namespace qv;

namespace {

// One file name to build. The semester reaches the name just when twosem is set and a single
// semester is chosen: "2" with twosem gives " Sem 2", while "1" without it, or "All" with it, adds
// nothing.
struct NameCase {
    const char* name;
    const char* surname;
    int mode;
    bool twosem;
    const char* semester;
    const char* expected;
};

// The surname is cut after 16 characters, which for "Chinamasa-Mutasa Junior" ends exactly at
// "Mutasa" and leaves no trailing space. The slash, backslash and colon each become one
// underscore, so the length stays the same.
const NameCase kNames[] = {
    {"Summarised", "Moyo", kTranSummarised, false, "All", "ABC A YTD Trans-00010 Moyo-310325"},
    {"StandardDeductions", "Moyo", kTranStdDedns, false, "1", "ABC A YTD Std Dedn Trans-00010 Moyo-310325"},
    {"MedicalAid", "Moyo", kTranMedAid, false, "All", "ABC A YTD Med Aid Trans-00010 Moyo-310325"},
    {"SecondSemesterChosen", "Moyo", kTranSummarised, true, "2", "ABC A YTD Trans-00010 Moyo-310325 Sem 2"},
    {"BothSemesters", "Moyo", kTranSummarised, true, "All", "ABC A YTD Trans-00010 Moyo-310325"},
    {"SurnameCutTo16", "Chinamasa-Mutasa Junior", kTranSummarised, false, "All", "ABC A YTD Trans-00010 Chinamasa-Mutasa-310325"},
    // a surname that would name a folder or no valid file
    {"FolderCharactersReplaced", "O/Brien\\Ltd:Co", kTranSummarised, false, "All", "ABC A YTD Trans-00010 O_Brien_Ltd_Co-310325"},
};

class TranFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TranFileNames, Built)
{
    const NameCase& k = GetParam();
    EXPECT_EQ(tranFileName({QStringLiteral("ABC"), QStringLiteral("00010"), QString::fromUtf8(k.surname), QStringLiteral("310325"), k.mode,
                            k.twosem, QString::fromLatin1(k.semester)}),
              QString::fromUtf8(k.expected));
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TranFileNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// Employee 00001 exists in two companies, so a query that forgets the company picks up rows that
// are not its own.
class TranHistory : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("00001"));
        addEmployee(QStringLiteral("00002"));
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
    }
    // The three working amounts are stored as 9, 5 and 5, which no conversion in these tests
    // produces, so an overwritten row is noticed. The pay date takes the period as the month, so
    // period 7 of 2024 gives 28/07/2024 and periods must stay within 1 to 12.
    void addTran(const char* comp, const char* number, int year, int period, double medaide, double dep, const char* sem = "1")
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", year}, {"T1PERIOD", period},
                                             {"T1MEDAIDE", medaide}, {"T1MEDAIDDEP", dep}, {"T1AMT1", 9}, {"T1AMT2", 5}, {"T1AMT3", 5},
                                             {"T1SEM", sem}, {"T1PAYDATE", QStringLiteral("28/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year)}});
    }
    // The net is 100 times the period, so the amount alone tells which row was read.
    void addXtran(const char* number, int year, int period)
    {
        insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", "ABC"}, {"X4NUMBER", number}, {"X4TAXYEAR", year}, {"X4PERIOD", period},
                                              {"X4NET", 100.0 * period}});
    }
    // Reads the stored row itself, not a working copy. A missing row gives "none", so a deleted
    // row fails the comparison as a changed one does.
    QString amts(const char* comp, const char* number, int year, int period)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select t1amt1, t1amt2, t1amt3 from qvtran where t1comp = ? and t1number = ? "
                                                            "and t1year = ? and t1period = ?"),
                                             {QString::fromLatin1(comp), QString::fromLatin1(number), year, period});
        if (!q.next())
            return QStringLiteral("none");
        return QStringLiteral("%1|%2|%3").arg(q.value(0).toDouble()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
    }
};

TEST_F(TranHistory, MedicalAidWorkingAmountsAreConvertedAtThePeriodsRate)
{
    addTran("ABC", "00001", 2024, 1, 30, 10);
    addTran("ABC", "00001", 2024, 2, 30, 10);
    addTran("ABC", "00001", 2023, 1, 30, 10);   // another year
    addTran("ABC", "00002", 2024, 1, 30, 10);   // another employee
    addTran("XYZ", "00001", 2024, 1, 30, 10);   // another company
    commit();
    // Indexed by period number, so slot 0 is not used here, and the periods without a rate stay at
    // 0.
    std::array<double, 101> rates{};
    rates[1] = 25;   // period 1 paid at 25 to the US$
    rates[2] = 1;    // period 2: no conversion
    // The last value of the selection is the semester, with 0 for the whole year.
    const auto work = a37convertnssa({QStringLiteral("00001"), 2024, 0}, rates);
    // Five rows were stored and three differ in just one of year, employee or company, so a count
    // of 2 shows that all three are applied.
    ASSERT_EQ(work->count(), 2) << "the employee's rows of the year";
    const auto amts1 = [&](int row) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(work->at(row, QStringLiteral("t1period")).toInt())
            .arg(work->at(row, QStringLiteral("t1amt1")).toDouble())
            .arg(work->at(row, QStringLiteral("t1amt2")).toDouble())
            .arg(work->at(row, QStringLiteral("t1amt3")).toDouble());
    };
    // The two medical-aid amounts are added and divided by the period's rate: (30 + 10) / 25 =
    // 1.6, and at rate 1 the 40 stands. The stored 5 and 5 are cleared to 0 in the working copy.
    EXPECT_EQ(amts1(0), QStringLiteral("1|1.6|0|0"));
    EXPECT_EQ(amts1(1), QStringLiteral("2|40|0|0"));
    // The working amounts are the print's own: every stored row keeps its figures.
    for (const auto& [comp, number, year, period] :
         {std::tuple{"ABC", "00001", 2024, 1}, {"ABC", "00001", 2024, 2}, {"ABC", "00001", 2023, 1}, {"ABC", "00002", 2024, 1}, {"XYZ", "00001", 2024, 1}})
        EXPECT_EQ(amts(comp, number, year, period), QStringLiteral("9|5|5")) << comp << number << year << period;
}

TEST_F(TranHistory, AYearOnlyInTheOlderHistoryIsOldFormat)
{
    addTran("ABC", "00001", 2024, 1, 0, 0, "1");
    addTran("ABC", "00001", 2024, 7, 0, 0, "2");
    // 2024 is put in both histories, to show that the period history wins when both have the year.
    // 2019 is in the older one alone.
    addXtran("00001", 2024, 1);
    addXtran("00001", 2019, 1);
    addXtran("00001", 2019, 2);
    commit();
    const QString n = QStringLiteral("00001");
    EXPECT_FALSE(oldFormatYear({n, 2024, 0})) << "the period history has the year";
    EXPECT_FALSE(oldFormatYear({n, 2024, 2}));
    EXPECT_TRUE(oldFormatYear({n, 2019, 0})) << "only the older history has the year";
    EXPECT_FALSE(oldFormatYear({n, 2018, 0})) << "no history at all";
    // The older rows of 2019 belong to 00001, so the answer is given for the employee and not for
    // the company as a whole.
    EXPECT_FALSE(oldFormatYear({QStringLiteral("00002"), 2019, 0}));
    // Period 7 is the row stored with semester "2"; the row of period 1 has to drop out.
    EXPECT_EQ(tranRows({n, 2024, 2}, {QStringLiteral("T1PERIOD")})->count(), 1) << "the second semester's row only";
    auto old = xtranRows({n, 2019, 0}, {QStringLiteral("X4PERIOD"), QStringLiteral("X4NET")});
    ASSERT_EQ(old->count(), 2);
    // The second row is period 2, whose net is 100 x 2, so the rows also come in period order.
    EXPECT_EQ(old->at(1, QStringLiteral("x4net")).toDouble(), 200);
}

TEST_F(TranHistory, ReleaseDaysLeftAndCurrencyComeFromTheCompanysPeriod)
{
    addTran("ABC", "00001", 2024, 1, 0, 0);
    // The company row of the period stamped by an earlier version of the program ("3.50"), with its
    // days left: a run of this build stamps its own release, so an older stamp is written by hand.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear, c7rel, c7pdaysleft) values "
                        "('ABC', '999', 2024, 1, 2024, '3.50', 11)"));
    // Another company's row of the same period (two companies in one file).
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear, c7rel, c7pdaysleft) values "
                        "('XYZ', '999', 2024, 1, 2024, '9.99', 4)"));
    // The currency comes from the calendar row of the same company, year and period, not from the
    // transaction.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3currency) values ('ABC', 2024, 1, 'E')"));
    commit();
    // Just the period is asked for, yet the release, days left and currency read below are there
    // too: tranRows adds them to whatever columns the caller names.
    auto rows = tranRows({QStringLiteral("00001"), 2024, 0}, {QStringLiteral("T1PERIOD")});
    // Both companies have a '999' row for this period, so a join that left out the company would
    // return the transaction twice, once with 9.99 and 4 days.
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->at(0, QStringLiteral("t1rel")).toString(), QStringLiteral("3.50"));
    EXPECT_EQ(rows->at(0, QStringLiteral("t1pdaysleft")).toInt(), 11);
    EXPECT_EQ(rows->at(0, QStringLiteral("t1currency")).toString(), QStringLiteral("E"));
}

} // namespace
