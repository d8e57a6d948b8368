// The PAYE working record: the employee's row of the period removed when his calculation starts,
// and nothing else; a full walk clears the receivers' bank amounts once.
#include "payroll/payerecord.h"

#include "common/context.h"
#include "payroll/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/payrun.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks that deletepayerow removes a single qvpaye row, and that preparepayerow does the same
// and, in a full run, also zeroes the bank amount of employees whom others name in m1masterman.
// The period comes from the shared Context and the kind of run from paygen(). SetUp stores one row
// to be deleted and three that each differ from it in one key: period, employee or company.
class PayeRecord : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2024;
        c.c2period = 3;
        addPaye("ABC", "00001", 2024, 3);
        addPaye("ABC", "00001", 2024, 2);
        addPaye("ABC", "00002", 2024, 3);
        addPaye("XYZ", "00001", 2024, 3);
        commit();
    }
    void addPaye(const char* comp, const char* number, int year, int period)
    {
        insertRow(QStringLiteral("QVPAYE"), {{"P2COMP", comp}, {"P2NUMBER", number}, {"P2TAXYEAR", year}, {"P2PERIOD", period}});
    }
    int count(const char* where)
    {
        // Committing first means the count is taken on settled data.
        commit();
        return scalar(QStringLiteral("select count(*) from qvpaye where ") + QString::fromLatin1(where)).toInt();
    }
};

TEST_F(PayeRecord, DeletesOnlyTheEmployeesRowOfThePeriod)
{
    deletepayerow();
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 3"), 0);
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 2"), 1);
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00002'"), 1);
    EXPECT_EQ(count("p2comp = 'XYZ'"), 1);
    deletepayerow();   // no row left: not an error
    EXPECT_EQ(count("1 = 1"), 3);
}

TEST_F(PayeRecord, PrepareClearsReceiversOncePerFullWalk)
{
    addEmployee(QStringLiteral("00001"));
    addEmployee(QStringLiteral("00002"));
    exec(QStringLiteral("update qvmaster set m1bankamt = 40"));
    // Employee 00002 names 00001, which makes 00001 a receiver. Nobody names 00002, so his 40 must
    // survive.
    exec(QStringLiteral("update qvmaster set m1masterman = '00001' where m1number = '00002'"));
    commit();
    ctx().p7flag99 = QStringLiteral("Y");
    paygen().fullrun = true;
    // The clearing goes with the start of a walk, so the test puts the count at the first record
    // of a full run.
    paygen().recordcount = 1;
    preparepayerow();
    commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00001'")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00002'")).toDouble(), 40.0);
    EXPECT_EQ(count("p2comp = 'ABC' and p2number = '00001' and p2period = 3"), 0);
    // A one-employee run clears nothing.
    exec(QStringLiteral("update qvmaster set m1bankamt = 40"));
    commit();
    paygen().fullrun = false;
    preparepayerow();
    commit();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select m1bankamt from qvmaster where m1number = '00001'")).toDouble(), 40.0);
}

} // namespace
