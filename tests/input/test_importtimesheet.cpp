// The client time sheet import ("R") and the money of the earnings and deduction lines every
// import writes (amounts in cents; the row's cost centre, pay point and current mark), beside a
// second company with the same numbers and codes that must stay untouched.
#include "importtest.h"

using namespace importtest;
using qv::import::ImportOptions;

namespace {

class ImportTimeSheetTest : public ImportTest {
protected:
    QString master(const QString& col, const QString& n, const QString& comp = "ABC")
    {
        return text("select " + col + " from QVMASTER where M1COMP = ? and M1NUMBER = ?", {comp, n});
    }
    QString payMaster(const QString& col, const QString& n)
    {
        return text("select " + col + " from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = ?", {n});
    }
};

const QByteArray kSheetHead = "No,Name,Dept,Net,Days,OT1,OT2,End\n";

TEST_F(ImportTimeSheetTest, TimeSheetLines)
{
    earn("    1", 1, 1, 5);    // last period's overtime: replaced by the sheet's
    earn("    1", 2, 9, 7);
    earn("    1", 1, 1, 5, "XYZ");
    commit();
    const auto other = snapshot("XYZ");
    ImportOptions o = opts(0, true);   // the sheet never has a pay-point column, whatever the box says
    const auto r = run("Client Time Sheet",
                       kSheetHead
                           + "1,Moyo,A,20,22,4,2.5,e\n"        // overtime at 1.5 and 2
                             "02,Dube,A,18,20,-3,0,e\n"        // one leading zero dropped; negative: short time
                             "3,,A,20,20,1,1,e\n"              // no name: nothing
                             "123,Sibanda,A,0,20,1,1,e\n"      // no time worked: nothing, stays absent
                             "00045,Ncube,A,10,12,12000,1.25,e\n",   // above 10000: no overtime
                       o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.written, 3);
    struct Row {
        const char* number;
        const char* days;
        const char* net;
        const char* stime;
        const char* absent;
        QStringList earnings;
    };
    const Row want[] = {
        {"    1", "22", "20", "0", "N", {"1:1:4:6", "2:9:0:7", "3:2:2.5:5"}},
        {"    2", "20", "18", "3", "N", {}},
        {"    3", "26", "0", "0", "Y", {}},
        {"  123", "26", "0", "0", "Y", {}},
        {"00045", "12", "10", "0", "N", {"1:2:1.25:2.5"}},
    };
    for (const Row& w : want) {
        EXPECT_EQ(master("M1DAYS", w.number).toDouble(), QString(w.days).toDouble()) << w.number;
        EXPECT_EQ(master("M1NETTIME", w.number).toDouble(), QString(w.net).toDouble()) << w.number;
        EXPECT_EQ(master("M1STIME", w.number).toDouble(), QString(w.stime).toDouble()) << w.number;
        EXPECT_EQ(master("M1ABSENT", w.number), w.absent) << w.number;
        // A written employee is present on the pay point too, with the days of the sheet.
        EXPECT_EQ(payMaster("P5ABSENT", w.number), w.absent) << w.number;
        if (QString(w.absent) == "N") {
            EXPECT_EQ(payMaster("P5DAYS", w.number).toDouble(), QString(w.days).toDouble()) << w.number;
        }
        EXPECT_EQ(earnings(w.number), w.earnings) << w.number;
    }
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 3: no name", "Line 5, employee 123: no time worked"}));
    EXPECT_EQ(snapshot("XYZ"), other);
}

TEST_F(ImportTimeSheetTest, BadSheetsChangeNothing)
{
    for (int i = 1; i <= 10; ++i) earn("    2", i, 200 + i, 1);
    commit();
    struct Case {
        const char* name;
        QByteArray line;
        const char* reason;
    };
    const Case cases[] = {
        {"days not a number", "1,Moyo,A,20,$22,0,0,e\n", "is not a plain number"},
        {"overtime a formula", "1,Moyo,A,20,22,=A1,0,e\n", "is not a plain number"},
        {"no free earnings line", "2,Dube,A,20,22,4,0,e\n", "no free earnings line for allowance 1"},
    };
    for (const Case& c : cases) {
        const auto before = snapshot();
        const auto r = run("Client Time Sheet", kSheetHead + "3,Moyo,A,20,22,1,0,e\n" + c.line, opts());
        EXPECT_FALSE(r.committed) << c.name;
        ASSERT_EQ(r.refused.size(), 1) << c.name;
        EXPECT_TRUE(r.refused[0].startsWith("Line 3,")) << c.name;
        EXPECT_TRUE(r.refused[0].contains(c.reason)) << c.name << ": " << r.refused[0].toStdString();
        EXPECT_EQ(snapshot(), before) << c.name;   // nobody marked absent, nothing written
    }
}

TEST_F(ImportTimeSheetTest, RateTimesQuantityIsWrittenInCents)
{
    allow("ABC", 6, "R", 1);
    exec("update QVMASTER set M1RATE = 115.3846 where M1COMP = 'ABC'");
    commit();
    struct Case {
        QString entry;
        int code;
        const char* value;
        QString row;
    };
    const Case cases[] = {
        {"Allowance", 5, "3", "1:5:3:346.15"},        // daily rate: 346.1538
        {"Allowance", 6, "3", "1:6:3:346.15"},        // back-pay rate
        {"Allowance", 3, "10.006", "1:3:0:10.01"},    // an amount as the file gives it
        {"Deduction", 7, "12.347", "1:7:12.35"},
        {"Deduction", 7, "0.004", ""},                // less than a cent: nothing
    };
    for (const Case& c : cases) {
        exec("delete from QVEARN");
        exec("delete from QVLESS");
        commit();
        const auto r = run(c.entry, QByteArray("No,Value\n1,") + c.value + ",x\n", opts(c.code));
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        const QStringList want = c.row.isEmpty() ? QStringList() : QStringList({c.row});
        EXPECT_EQ(c.entry == "Allowance" ? earnings("    1") : deductions("    1"), want) << c.code << " " << c.value;
    }
}

TEST_F(ImportTimeSheetTest, RowsCarryCostCentrePayPointAndTheCurrentMark)
{
    exec("update QVMASTER set M1COST = '   CC1', M1PPT = '  2' where M1COMP = 'ABC' and M1NUMBER = '    1'");
    exec("update QVPMASTER set P5PPT = '  2' where P5COMP = 'ABC' and P5NUMBER = '    1'");
    commit();
    ASSERT_TRUE(run("Allowance", "No,Value\n1,5,x\n", opts(3)).committed);
    ASSERT_TRUE(run("Deduction", "No,Value\n1,5,x\n", opts(7)).committed);
    ASSERT_TRUE(run("Client Time Sheet", kSheetHead + "1,Moyo,A,20,22,4,0,e\n", opts()).committed);
    EXPECT_EQ(rows("QVEARN", "ABC").size(), 2);
    EXPECT_EQ(value("select count(*) from QVEARN where E2COMP = 'ABC' and E2COST = '   CC1' and E2PPT = '  2' and E2CURR = 'Y'").toInt(), 2);
    EXPECT_EQ(value("select count(*) from QVLESS where L1COMP = 'ABC' and L1COST = '   CC1' and L1PPT = '  2' and L1CURR = 'Y'").toInt(), 1);
    EXPECT_EQ(text("select P5DAYS from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'").toDouble(), 22);
}

} // namespace
