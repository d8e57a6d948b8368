// The employee's dates record in the pay run: starter and leaver letters, the pay point's counts
// and the record written back; the value of leave taken.
#include "payroll/paygen/rundates.h"

#include "common/sharedvars.h"
#include "employees/employeedates.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs employeedates() for one employee and checks what it leaves in the shared registers and in
// the stored QVDATES row. The fixture clears those registers and sets a May 2024 pay period before
// each of its tests, because the routines take their input from ctx(), payemp() and payrun() and
// not from arguments. A test adds a dates row, calls the routine, then reads the counts from
// payrun() and the row through stored(). Smaller tests cover clearing the run counts, the leave
// value, the pays left and the month letters.
class RunDates : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        // The counts add up in a shared object, so without a fresh PayRun a starter from one test
        // would still be counted in the next.
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2period = 5;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c3endday = QStringLiteral("25/05/2024");
        // With the end day above this bounds the period: a start on 10/05/2024 falls inside it,
        // one on 15/03/2024 before it.
        c.p7lastendday = QStringLiteral("25/04/2024");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag46 = QStringLiteral("N");
        c.m1absent = QStringLiteral("N");
        c.pptcount = 2;
        // Selects the pay point column, so the tests read the counts at [1] as well as in the
        // company column.
        c.pptindex = 1;
        addEmployee(QStringLiteral("00001"));
    }

    void addDates(const QString& start, const QString& end)
    {
        insertRow(QStringLiteral("QVDATES"), {{"D3COMP", "ABC"}, {"D3NUMBER", "00001"}, {"D3BIRTH", "14/02/1980"},
                                              {"D3START", start}, {"D3END", end}});
    }
    // Gives an empty list when there is no row, so callers assert a size of 4 before they index
    // it.
    QVariantList stored()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d3start, d3absent, d3left, d3age from qvdates "
                                                        "where d3comp = 'ABC' and d3number = '00001'"));
        if (!q.next())
            return {};
        return {q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
    }
};

struct DatesCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    const char* start;
    const char* end;
    const char* startletter;   // stored D3ABSENT
    const char* leaverletter;  // stored D3LEFT
    int starters, leavers;
};

class RunDatesCases : public RunDates, public ::testing::WithParamInterface<DatesCase> {};

TEST_P(RunDatesCases, LettersCountsAndStoredRecord)
{
    const DatesCase& k = GetParam();
    addDates(QString::fromLatin1(k.start), QString::fromLatin1(k.end));
    employeedates();
    EXPECT_EQ(paygen().datesok, QStringLiteral("Y"));
    const QVariantList row = stored();
    ASSERT_EQ(row.size(), 4);
    // Both sides are trimmed, so a letter stored as a blank compares equal to an empty one.
    EXPECT_EQ(row[1].toString().trimmed(), QString::fromLatin1(k.startletter).trimmed());
    EXPECT_EQ(row[2].toString().trimmed(), QString::fromLatin1(k.leaverletter).trimmed());
    EXPECT_EQ(row[3].toInt(), 44);   // age at 31 December 2024
    EXPECT_EQ(payrun().pptstarters[1], k.starters);
    EXPECT_EQ(payrun().pptstarters[companycolumn()], k.starters);
    EXPECT_EQ(payrun().pptleavers[1], k.leavers);
    EXPECT_EQ(payrun().pptleavers[companycolumn()], k.leavers);
}

// Letter and count are decided separately. A start on 15/03/2024 gets "c" for March but is no
// starter, as it precedes the last end day of 25/04/2024; 10/05/2024 gets "e" and counts. A start
// in an earlier year gets no letter, while leaving in another year gives "u" and no leaver.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunDatesCases,
    ::testing::Values(DatesCase{"startedInMarch", "15/03/2024", "", "c", "", 0, 0},
                      DatesCase{"startedThisPeriod", "10/05/2024", "", "e", "", 1, 0},
                      DatesCase{"startedLastYear", "15/03/2020", "", "", "", 0, 0},
                      DatesCase{"leftThisPeriod", "15/03/2020", "10/05/2024", "", "e", 0, 1},
                      DatesCase{"leftAnotherYear", "15/03/2020", "10/06/2023", "", "u", 0, 0}),
    [](const ::testing::TestParamInfo<DatesCase>& i) { return std::string(i.param.name); });

TEST_F(RunDates, RunCountsClearedForANewRun)
{
    addDates(QStringLiteral("10/05/2024"), QString());
    employeedates();
    payrun().curempcount = 3;
    payrun().controlsleftout << QStringLiteral("x");
    // Proves the count was set, so the zero below comes from clearruncounts().
    ASSERT_EQ(payrun().pptstarters[1], 1);
    clearruncounts();
    EXPECT_EQ(payrun().pptstarters[1], 0);
    EXPECT_EQ(payrun().pptstarters[companycolumn()], 0);
    EXPECT_EQ(payrun().curempcount, 0);
    EXPECT_TRUE(payrun().controlsleftout.isEmpty());
}

TEST_F(RunDates, NoStartDateTakesTheLastEndOfPayDay)
{
    addDates(QString(), QString());
    employeedates();
    const QVariantList row = stored();
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].toString(), QStringLiteral("25/04/2024"));
    EXPECT_EQ(ctx().m1exemp, QStringLiteral("N"));
}

// The period runs from 22/12/2023 to 25/01/2024, so 08/01/2024 must be compared as a full date: by
// day or month alone it would come before the last end day.
TEST_F(RunDates, AStartInJanuaryCountsAfterADecemberLastEndDay)
{
    Context& c = ctx();
    c.c2paydate = c.c3endday = QStringLiteral("25/01/2024");
    c.p7lastendday = QStringLiteral("22/12/2023");
    addDates(QStringLiteral("08/01/2024"), QString());
    employeedates();
    EXPECT_EQ(payemp().startletter, QStringLiteral("a"));
    EXPECT_EQ(payrun().pptstarters[1], 1);
}

TEST_F(RunDates, AbsentEmployeeCountsAsAbsentee)
{
    ctx().m1absent = QStringLiteral("Y");
    addDates(QStringLiteral("15/03/2020"), QString());
    employeedates();
    EXPECT_EQ(payrun().pptabsentees[1], 1);
    EXPECT_EQ(payrun().pptabsentees[companycolumn()], 1);
}

TEST_F(RunDates, WithoutARecordDatesAreNotOk)
{
    employeedates();
    EXPECT_EQ(paygen().datesok, QStringLiteral("N"));
    EXPECT_TRUE(dialogs->saw(kSomethingWrongWithRecord));
}

// 3 x 12.345 = 37.035, rounded to 37.04; the negative leave taken makes it a reduction, so 10
// becomes -27.04.
TEST_F(RunDates, LeaveTakenValue)
{
    ctx().m1lrate = 12.345;
    payrun().lvetaken = -3;
    payemp().lvetakenvalue = 10;
    leavetakenvalue();
    EXPECT_DOUBLE_EQ(payemp().lvetakenvalue, 10 - 37.04);
}

TEST_F(RunDates, PaysLeftLookingTooLow)
{
    Context& c = ctx();
    // Months left include the month of the pay date: May gives 12 - 5 + 1 = 8, December gives 1.
    c.monthsinyear = 12;
    struct Case {
        const char* paid;
        const char* paydate;
        int left;
        const char* warning;
        // The first two cases sit either side of the weekly limit in January: 43 pays warn, 44 do
        // not.
        int monthsleft;
    } cases[] = {{"W", "10/01/2024", 43, "This Looks Too Low", 12},
                 {"W", "10/01/2024", 44, "", 12},
                 {"M", "25/01/2024", 3, "", 12},
                 {"F", "25/05/2024", 13, "This Looks Too Low", 8},
                 {"W", "20/12/2024", 1, "", 1}};
    for (const Case& k : cases) {
        c.c2paid = QString::fromLatin1(k.paid);
        c.c2paydate = QString::fromLatin1(k.paydate);
        c.c2pdaysleft = k.left;
        const PayDaysLeft p = paydaysleft();
        EXPECT_EQ(p.warning, QString::fromLatin1(k.warning)) << k.paid << k.paydate << k.left;
        EXPECT_EQ(p.monthsleft, k.monthsleft) << k.paydate;
        EXPECT_EQ(p.periodsleft, k.left);
    }
}

// Months outside 1 to 12 give an empty string.
TEST(MonthLetters, OneLetterAMonth)
{
    EXPECT_EQ(monthLetter(1), QStringLiteral("a"));
    EXPECT_EQ(monthLetter(12), QStringLiteral("l"));
    EXPECT_EQ(monthLetter(0), QString());
    EXPECT_EQ(monthLetter(13), QString());
}

} // namespace
