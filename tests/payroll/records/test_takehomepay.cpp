// The take-home figure of an employee's history rows: worked out again for his rows of the viewed
// year only, in the current company only; an employee without rows leaves the table untouched.
#include "payrolltest.h"

#include "common/sqlhelpers.h"
#include "payroll/records/takehomepay.h"

using namespace qv;

namespace {

class TakeHomeTest : public paytest::PayrollTest {
protected:
    // The amounts are QVariant so that a null can be stored. The default take-home of -1 marks a
    // row not worked out yet: one that still reads -1 was left alone.
    void addTran(const QString& comp, const QString& number, int year, int period, const QVariant& gross,
                 const QVariant& paye, const QVariant& dedns, double takehome = -1)
    {
        insertRow("QVTRAN", {{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", year}, {"T1PERIOD", period},
                             {"T1GROSS", gross}, {"T1PAYE", paye}, {"T1DEDNS", dedns}, {"T1TAKEHOME", takehome}});
    }
    // A null take-home would read as 0 here, which cannot be confused with the -1 of an untouched
    // row.
    double takehome(const QString& comp, const QString& number, int year, int period)
    {
        commit();
        return scalar("select t1takehome from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?",
                      {comp, number, year, period})
            .toDouble();
    }
};

// Take-home is gross less PAYE less deductions: 1000 - 150 - 50 = 800, 1200.50 - 200.25 = 1000.25,
// and 900 - 0 - 10 = 890 for the row without PAYE.
TEST_F(TakeHomeTest, RowsOfTheEmployeeInTheViewedYearAreWorkedOutAgain)
{
    addTran("ABC", "00001", 2024, 1, 1000.0, 150.0, 50.0);
    addTran("ABC", "00001", 2024, 2, 1200.5, 200.25, 0.0);
    addTran("ABC", "00001", 2024, 3, 900.0, QVariant(), 10.0);   // no PAYE stored: counted as 0
    addTran("ABC", "00001", 2023, 12, 1000.0, 100.0, 0.0);       // another year
    addTran("ABC", "00002", 2024, 1, 1000.0, 100.0, 0.0);        // another employee
    addTran("XYZ", "00001", 2024, 1, 1000.0, 100.0, 0.0);        // another company
    commit();
    ctx().m1number = "00001";
    ctx().viewyear = 2024;
    n440takehomepay();
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2024, 1), 800.0);
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2024, 2), 1000.25);
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2024, 3), 890.0);
    // Counts the rows worked out again: the three periods of 2024, without the other year,
    // employee or company.
    EXPECT_EQ(sqlvars().sqlcount, 3);
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2023, 12), -1.0);
    EXPECT_DOUBLE_EQ(takehome("ABC", "00002", 2024, 1), -1.0);
    EXPECT_DOUBLE_EQ(takehome("XYZ", "00001", 2024, 1), -1.0);
}

TEST_F(TakeHomeTest, EmployeeWithoutRowsInTheYearChangesNothing)
{
    addTran("ABC", "00001", 2023, 5, 1000.0, 100.0, 0.0);
    commit();
    ctx().m1number = "00001";
    ctx().viewyear = 2024;
    n440takehomepay();
    // Matching no row is a normal outcome with a count of 0.
    EXPECT_EQ(sqlvars().sqlcount, 0);
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2023, 5), -1.0);
}

TEST_F(TakeHomeTest, NumberWithQuoteIsBoundNotSpliced)
{
    addTran("ABC", "00001", 2024, 1, 1000.0, 100.0, 0.0);
    commit();
    // Pasted between quotes this would read '0' or '1'='1', which is true whatever the row's
    // number, and the row could become 900. Bound as a value, it is a number that no row has.
    ctx().m1number = "0' or '1'='1";
    ctx().viewyear = 2024;
    EXPECT_NO_THROW(n440takehomepay());
    EXPECT_DOUBLE_EQ(takehome("ABC", "00001", 2024, 1), -1.0);
}

} // namespace
