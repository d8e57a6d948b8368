// What a full run knows of the tables it empties as it starts: the payslip rows, the MTD row and
// the PAYE working of an employee are written once each however often they are written in the run,
// and outside a full run every writer looks for the stored row as before.
#include "payroll/rules/runrows.h"

#include "payroll/rules/basicpay.h"
#include "payroll/records/mtdrecord.h"
#include "payroll/records/netpayment.h"
#include "payroll/records/payerecord.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/records/payslipfields.h"
#include "payroll/paygen/rundeductions.h"

#include "platform/settings.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

class RunRows : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2024;
        c.c2period = 3;
        c.c2pdaysleft = 10;
        c.c3finalfds = QStringLiteral("N");
        paygen().paycurrency = QStringLiteral("Z");
    }
    void TearDown() override
    {
        endEmptiedTables();
        PayrollTest::TearDown();
    }
    int count(const QString& sql)
    {
        commit();
        return scalar(sql).toInt();
    }
    double value(const QString& sql)
    {
        commit();
        return scalar(sql).toDouble();
    }
};

TEST_F(RunRows, KnownOnlyInsideAFullRunForItsOwnTablesAndEmployees)
{
    EXPECT_FALSE(knownAbsent(QStringLiteral("QVPAYLINE"), QStringLiteral("00001")));
    beginEmptiedTables();
    struct Case {
        const char* table;
        const char* number;
        bool absent;
    };
    noteWritten(QStringLiteral("qvpayline"), QStringLiteral("00001"));
    for (const Case& k : {Case{"QVPAYLINE", "00001", false}, Case{"qvpayline", "00002", true}, Case{"QVPAYALLOW", "00001", true},
                          Case{"QVMTD", "00001", true}, Case{"QVCOIN", "00001", true}, Case{"QVPAYE", "00001", false},
                          Case{"QVMASTER", "00001", false}, Case{"QVEARN", "00002", false}})
        EXPECT_EQ(knownAbsent(QString::fromLatin1(k.table), QString::fromLatin1(k.number)), k.absent) << k.table << " " << k.number;
    endEmptiedTables();
    EXPECT_FALSE(knownAbsent(QStringLiteral("QVPAYALLOW"), QStringLiteral("00001")));
}

TEST_F(RunRows, TheScopeForgetsWhateverWayItEnds)
{
    try {
        const EmptiedTablesScope scope;
        beginEmptiedTables();
        notePayeRowRemoved(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3);
        EXPECT_TRUE(knownAbsent(QStringLiteral("QVMTD"), QStringLiteral("00001")));
        EXPECT_TRUE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3));
        throw std::runtime_error("run failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(knownAbsent(QStringLiteral("QVMTD"), QStringLiteral("00001")));
    EXPECT_FALSE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3));
}

TEST_F(RunRows, APayslipRowWrittenTwiceInARunIsUpdated)
{
    for (bool fullrun : {false, true}) {
        exec(QStringLiteral("delete from qvpayline"));
        if (fullrun)
            beginEmptiedTables();
        writeemployeerow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), {{QStringLiteral("P7AMT1"), 100.0}}, nullptr);
        writeemployeerow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), {{QStringLiteral("P7AMT1"), 250.0}}, nullptr);
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvpayline where p7comp = 'ABC' and p7number = '00001'")), 1) << fullrun;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select p7amt1 from qvpayline where p7comp = 'ABC' and p7number = '00001'")), 250.0);
        endEmptiedTables();
    }
}

// One run writes rows of a payslip table in several shapes (other columns, an insert or an
// update): each write sets its own columns on its own employee's row, whatever was written before.
TEST_F(RunRows, EachShapeOfAPayslipRowWritesItsOwnColumns)
{
    struct Write {
        const char* number;
        RowFields fields;
    };
    const std::vector<Write> writes{
        {"00001", {{QStringLiteral("P7AMT1"), 100.0}, {QStringLiteral("P7QTY1"), 2.0}}},
        {"00001", {{QStringLiteral("P7AMT2"), 5.0}}},                                       // an update of 00001
        {"00002", {{QStringLiteral("P7AMT2"), 7.0}}},                                       // the same columns inserted
        {"00003", {{QStringLiteral("P7AMT1"), 1.0}, {QStringLiteral("P7QTY1"), 3.0}}},     // the first shape again
        {"00002", {{QStringLiteral("P7QTY1"), 4.0}, {QStringLiteral("P7AMT1"), 8.0}}},     // its columns in another order
    };
    exec(QStringLiteral("delete from qvpayline"));
    beginEmptiedTables();
    for (const Write& w : writes) {
        ctx().m1number = QString::fromLatin1(w.number);
        writeemployeerow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), w.fields, nullptr);
    }
    endEmptiedTables();
    struct Row {
        const char* number;
        double amt1, qty1, amt2;
    };
    for (const Row& r : {Row{"00001", 100, 2, 5}, Row{"00002", 8, 4, 7}, Row{"00003", 1, 3, 0}}) {
        const QString where = QStringLiteral(" from qvpayline where p7comp = 'ABC' and p7number = '%1'").arg(QLatin1String(r.number));
        EXPECT_EQ(count(QStringLiteral("select count(*)") + where), 1) << r.number;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select p7amt1") + where), r.amt1) << r.number;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select p7qty1") + where), r.qty1) << r.number;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select p7amt2") + where), r.amt2) << r.number;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvpayline")), 3);
    // A column the table does not have is refused.
    ctx().m1number = QStringLiteral("00004");
    EXPECT_THROW(writeemployeerow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), {{QStringLiteral("P7NOSUCH"), 1.0}}, nullptr),
                 std::exception);
}

TEST_F(RunRows, OutsideAFullRunAStoredPayslipRowIsFoundAndUpdated)
{
    insertRow(QStringLiteral("QVPAYALLOW"), {{"P3COMP", "ABC"}, {"P3NUMBER", "00001"}, {"P3AMT1", 10.0}});
    commit();
    writeemployeerow(QStringLiteral("QVPAYALLOW"), QStringLiteral("P3"), {{QStringLiteral("P3AMT1"), 75.0}}, nullptr);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvpayallow where p3comp = 'ABC' and p3number = '00001'")), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select p3amt1 from qvpayallow where p3comp = 'ABC'")), 75.0);
}

TEST_F(RunRows, ThePayeWorkingWrittenTwiceInARunIsOneRow)
{
    beginEmptiedTables();
    preparepayerow();
    EXPECT_TRUE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3));
    EXPECT_FALSE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00002"), 2024, 3));
    EXPECT_FALSE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 4));
    payemp().p2paye = 120;
    ASSERT_TRUE(writepayerow());
    EXPECT_FALSE(payeRowKnownAbsent(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3));
    payemp().p2paye = 180;
    ASSERT_TRUE(writepayerow());
    const QString where = QStringLiteral(" from qvpaye where p2comp = 'ABC' and p2number = '00001' and p2taxyear = 2024 and p2period = 3");
    EXPECT_EQ(count(QStringLiteral("select count(*)") + where), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select p2paye") + where), 180.0);
    // removed again, it is gone
    deletepayerow();
    EXPECT_EQ(count(QStringLiteral("select count(*)") + where), 0);
}

// The employees holding a PAYE working row of the period as a full run read them: any other
// employee's row of that company and period is known absent until the run writes it.
TEST_F(RunRows, ThePayeRowHoldersOfThePeriodKnowTheOthersAbsent)
{
    const QString abc = QStringLiteral("ABC");
    auto absent = [&abc](const char* number, int year = 2024, int period = 3, const QString& comp = QStringLiteral("ABC")) {
        return payeRowKnownAbsent(comp, QString::fromLatin1(number), year, period);
    };
    notePayeRowHolders(abc, 2024, 3, {QStringLiteral("00001")});
    EXPECT_FALSE(absent("00002")) << "outside a full run nothing is known";

    beginEmptiedTables();
    notePayeRowHolders(abc, 2024, 3, {QStringLiteral("00001"), QStringLiteral("00007  ")});
    struct Case {
        const char* number;
        int year, period;
        QString comp;
        bool absent;
    };
    const std::vector<Case> cases = {
        {"00001", 2024, 3, abc, false},                    // a holder
        {"00007", 2024, 3, abc, false},                    // a holder read with padding
        {"00002", 2024, 3, abc, true},                     // none of the period
        {"00002", 2024, 4, abc, false},                    // another period: not known
        {"00002", 2023, 3, abc, false},                    // another year
        {"00002", 2024, 3, QStringLiteral("XYZ"), false},  // another company
    };
    for (const Case& k : cases)
        EXPECT_EQ(absent(k.number, k.year, k.period, k.comp), k.absent) << k.number << " " << k.year << "/" << k.period;

    // Written by the run, he holds one.
    notePayeRowWritten(abc, QStringLiteral("00002"), 2024, 3);
    EXPECT_FALSE(absent("00002"));
    EXPECT_TRUE(absent("00003"));
    // A row of another period written leaves the period's holders as they are.
    notePayeRowWritten(abc, QStringLiteral("00003"), 2024, 4);
    EXPECT_TRUE(absent("00003"));
    // A row written without its key: nothing is known of the holders any longer.
    notePayeRowWritten();
    EXPECT_FALSE(absent("00003"));

    // The next run knows nothing of this one's holders.
    notePayeRowHolders(abc, 2024, 3, {});
    endEmptiedTables();
    beginEmptiedTables();
    EXPECT_FALSE(absent("00003"));
}

// A run that read the holders deletes the rows of those alone, and a row it wrote is deleted when
// the employee's calculation is repeated.
TEST_F(RunRows, TheRunDeletesThePayeRowsOfItsHolders)
{
    for (const char* n : {"00001", "00002"})
        insertRow(QStringLiteral("QVPAYE"), {{"P2COMP", "ABC"}, {"P2NUMBER", n}, {"P2TAXYEAR", 2024}, {"P2PERIOD", 3}});
    commit();
    beginEmptiedTables();
    readpayeholders();
    exec(QStringLiteral("delete from qvpaye where p2number = '00002'"));
    insertRow(QStringLiteral("QVPAYE"), {{"P2COMP", "ABC"}, {"P2NUMBER", "00003"}, {"P2TAXYEAR", 2024}, {"P2PERIOD", 3}});
    const QString where = QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2taxyear = 2024 and p2period = 3 and p2number = ");
    ctx().m1number = QStringLiteral("00001");
    preparepayerow();
    EXPECT_EQ(count(where + "'00001'"), 0) << "a holder's row is deleted";
    ctx().m1number = QStringLiteral("00003");
    preparepayerow();
    EXPECT_EQ(count(where + "'00003'"), 1) << "the holders are as read: a row added since is not looked for";
    ctx().m1number = QStringLiteral("00004");
    ASSERT_TRUE(writepayerow());
    preparepayerow();
    EXPECT_EQ(count(where + "'00004'"), 0) << "the run's own row is deleted again";
}

TEST_F(RunRows, TheMtdRowWrittenAgainInARunReplacesTheFirst)
{
    beginEmptiedTables();
    ASSERT_TRUE(writemtd());
    ASSERT_TRUE(writemtd());
    ASSERT_TRUE(writemtdshort());
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = '00001'")), 1);
}

TEST_F(RunRows, AFullRunReadsTheDeductionClearLettersOnce)
{
    insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", "ABC"}, {"D1DEDN", 5}, {"D1CLEAR", "2"}});
    commit();
    const auto letter = [] {
        qv::deductionslots();
        return payemp().clearletters[5];
    };
    beginEmptiedTables();
    EXPECT_EQ(letter(), QStringLiteral("2"));
    exec(QStringLiteral("update qvdedn set d1clear = 'M' where d1comp = 'ABC' and d1dedn = 5"));
    EXPECT_EQ(letter(), QStringLiteral("2"));   // the same run: the code table is not read again
    beginEmptiedTables();
    EXPECT_EQ(letter(), QStringLiteral("M"));   // the next run reads it
    endEmptiedTables();
    exec(QStringLiteral("update qvdedn set d1clear = 'U' where d1comp = 'ABC' and d1dedn = 5"));
    EXPECT_EQ(letter(), QStringLiteral("U"));   // outside a full run, every walk reads it
}

TEST_F(RunRows, AFullRunReadsTheCentsSettingOnce)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2sw = QStringLiteral("S");
    c.p7flag122 = QStringLiteral("A");
    e162anynostra();
    ASSERT_TRUE(c.usdmode);
    const auto salary = [&c] {
        c.m1nstsal = 100.456;
        d180payesalary();
        return c.m1nstsal;
    };
    beginEmptiedTables();
    EXPECT_DOUBLE_EQ(salary(), 100.456);
    setSetting(QStringLiteral("Clients/UsdSalaryCentsCompanies"), QStringLiteral("XYZ, abc"));
    EXPECT_DOUBLE_EQ(salary(), 100.456);   // the same run keeps what it read
    beginEmptiedTables();
    EXPECT_DOUBLE_EQ(salary(), 100.46);    // the next run reads the setting again
    endEmptiedTables();
    setSetting(QStringLiteral("Clients/UsdSalaryCentsCompanies"), QString());
    EXPECT_DOUBLE_EQ(salary(), 100.456);   // outside a full run, every reading
}

TEST_F(RunRows, TheCoinageRowIsTheSameWrittenWholeOrAddedToInARun)
{
    const QString row = QStringLiteral("select c4z50k, c4z20k, c4z1c, c4zamt1, c4zamt2, c4zamt7, c4rem from qvcoin "
                                       "where c4comp = 'ABC' and c4number = '00001'");
    const auto stored = [&] {
        commit();
        QSqlQuery q = dm().ibquorin.exec(row);
        QStringList out;
        if (q.next())
            for (int i = 0; i < 7; ++i)
                out << q.value(i).toString();
        return out;
    };
    PayEmployee& e = payemp();
    const auto coins = [&e](int twenties) {
        e.coincount = {0, 3, twenties, 0, 0, 0, 0, 4};
        e.coinamt = {0, 150, 20.0 * twenties, 0, 0, 0, 0, 0.04};
        e.coinrem = 0.01;
    };
    // outside a full run: the row is found or added, then updated
    coins(2);
    writecoin();
    const QStringList outside = stored();
    ASSERT_FALSE(outside.isEmpty());
    exec(QStringLiteral("delete from qvcoin"));
    // a full run writes the first row whole, and a second writing of the run updates it
    beginEmptiedTables();
    writecoin();
    EXPECT_EQ(stored(), outside);
    coins(5);
    writecoin();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcoin where c4comp = 'ABC' and c4number = '00001'")), 1);
    EXPECT_EQ(stored().at(1).toDouble(), 5.0);
    EXPECT_TRUE(paygen().failures.isEmpty());
}

} // namespace
