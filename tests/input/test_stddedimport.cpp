// The standard deductions re-import: the export's own file posts each amount once, as the year's
// period-22 row of the chosen code, with the code's year total kept the sum of its rows.
#include "importtest.h"
#include "input/stddedimport.h"
#include "db/dberror.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::StdDednImportOptions;

namespace {

class StdDednImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            for (int d : {90, 91, 94}) exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values (?, ?, 'D')", {comp, d});
            // Pension already taken in periods 1 and 2 of the year.
            for (int period : {1, 2}) {
                // By hand: a year-to-date row per period with a sequence (11) and an amount of its own, so
                // that the period-22 row the import adds is seen to stand beside them, never to replace
                // them; the company here is made of bare rows, not by the take-on, and no pay run is made
                // on it (the import over a company the take-on made is in tests/app/input/test_importcompany.cpp).
                // The same rows in the other company (two companies in one file).
                exec("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) values (?, '    1', 2024, ?, 11, 90, 100)",
                     {comp, period});
            }
            // Their year total as the pay update keeps it, the sum of the two rows, in each company.
            exec("insert into QVYTDLESS (Y8COMP, Y8NUMBER, Y8YEAR, Y8DEDN, Y8QTY, Y8AMT) values (?, '    1', 2024, 90, 0, 200)", {comp});
        }
        exec("update QVMASTER set M1PPT = '  2', M1COST = 'CC1' where M1NUMBER = '    2'");
        commit();
    }
    qv::import::ImportResult import(const QByteArray& bytes, StdDednImportOptions o = {})
    {
        const auto r = qv::import::runStdDednImport(o, file(bytes));
        commit();
        return r;
    }
    static StdDednImportOptions code(int c)
    {
        StdDednImportOptions o;
        o.code = c;
        return o;
    }
    // (period:seq:code:amount) of an employee's year rows.
    QStringList ytd(const QString& n, const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT from QVYTDDEDN where Y2COMP = ? and Y2NUMBER = ? "
                                             "and Y2YEAR = 2024 order by Y2PERIOD, Y2SEQ",
                                             {comp, n});
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt()).arg(q.value(3).toDouble());
        return out;
    }
    double total(const QString& n, int code, const QString& comp = "ABC")
    {
        return value("select Y8AMT from QVYTDLESS where Y8COMP = ? and Y8NUMBER = ? and Y8YEAR = 2024 and Y8DEDN = ?", {comp, n, code}).toDouble();
    }
    double rowsSum(const QString& n, int code)
    {
        return value("select sum(Y2AMT) from QVYTDDEDN where Y2COMP = 'ABC' and Y2NUMBER = ? and Y2YEAR = 2024 and Y2DEDN = ?", {n, code}).toDouble();
    }
};

// Two heading lines, details in the export's order, the totals line.
const QByteArray kExport = "\"Quorin\",\"Version 1\",\"Comp Name\",\"Period 3\",\"Run on\",\"01/03/2024 10:00\",\"Current Deductions for Pension\",\"\"\r\n"
                           "\"Pay Point\",\"Number\",\"Employee\",\"Name\",\"Employee\",\"First Name\",\"\",\"\"\r\n"
                           "\"  1\",\"    1\",\"1234.50\",\"Moyo\",\"80.00\",\"Tendai\",\"End\",\"\"\r\n"
                           "\"  2\",\"    2\",\"60.00\",\"Moyo\",\"0.00\",\"Moyo\",\"End\",\"\"\r\n"
                           "\"Company Totals\",\"\",\"1294.50\",\"\",\"80.00\",\"\",\"2\",\"Employees Printed\"\r\n";

TEST_F(StdDednImportTest, TheExportFileReadsBackAndASecondImportReplacesInsteadOfAdding)
{
    const auto xyz = ytd("    1", "XYZ");
    auto r = import(kExport);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(ytd("    1"), QStringList({"1:11:90:100", "2:11:90:100", "22:4:90:1234.5"}));
    EXPECT_EQ(ytd("    2"), QStringList({"22:4:90:60"}));
    EXPECT_EQ(text("select Y2COST from QVYTDDEDN where Y2COMP = 'ABC' and Y2NUMBER = '    2'"), "CC1");
    EXPECT_DOUBLE_EQ(total("    1", 90), 1434.5);   // the two periods plus the imported row
    EXPECT_DOUBLE_EQ(total("    2", 90), 60);
    // The same file again: nothing added twice.
    r = import(kExport);
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(ytd("    1"), QStringList({"1:11:90:100", "2:11:90:100", "22:4:90:1234.5"}));
    EXPECT_DOUBLE_EQ(total("    1", 90), 1434.5);
    // A changed amount moves the total by the difference.
    QByteArray changed = kExport;
    changed.replace("\"1234.50\"", "\"1000.25\"");
    r = import(changed);
    ASSERT_TRUE(r.committed);
    EXPECT_DOUBLE_EQ(total("    1", 90), 1200.25);
    EXPECT_DOUBLE_EQ(total("    1", 90), rowsSum("    1", 90));
    // A second code keeps the first code's row; it takes the next free sequence.
    r = import("h\nh\n1,1,45.10,Moyo,12,x\n", code(91));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(ytd("    1"), QStringList({"1:11:90:100", "2:11:90:100", "22:4:90:1000.25", "22:5:91:45.1"}));
    r = import("h\nh\n1,1,50,Moyo,12,x\n", code(91));
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(ytd("    1"), QStringList({"1:11:90:100", "2:11:90:100", "22:4:90:1000.25", "22:5:91:50"}));
    EXPECT_DOUBLE_EQ(total("    1", 91), 50);
    EXPECT_DOUBLE_EQ(total("    1", 90), rowsSum("    1", 90));
    EXPECT_EQ(ytd("    1", "XYZ"), xyz);
    EXPECT_DOUBLE_EQ(total("    1", 90, "XYZ"), 200);
}

// A corrected file with 0 clears the amount imported before, its total back to the periods' sum;
// two lines of one employee refuse the file, both named, and nothing changes.
TEST_F(StdDednImportTest, ZeroReplacesAndADuplicateIsRefused)
{
    ASSERT_TRUE(import(kExport).committed);
    QByteArray corrected = kExport;
    corrected.replace("\"1234.50\"", "\"0\"");
    auto r = import(corrected);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(ytd("    1"), QStringList({"1:11:90:100", "2:11:90:100", "22:4:90:0"}));
    EXPECT_DOUBLE_EQ(total("    1", 90), 200);
    EXPECT_DOUBLE_EQ(total("    1", 90), rowsSum("    1", 90));
    EXPECT_EQ(ytd("    2"), QStringList({"22:4:90:60"}));

    const auto before = snapshot();
    const auto one = ytd("    1"), two = ytd("    2");
    r = import("h\nh\n1,1,10,Moyo,0,\n2,2,5,Moyo,0,\n1, 1,0,Moyo,0,\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused, QStringList({"Line 5, employee 1: also on line 3"}));
    EXPECT_EQ(ytd("    1"), one);
    EXPECT_EQ(ytd("    2"), two);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StdDednImportTest, LinesAsTheOptionsReadThem)
{
    struct Case {
        const char* name;
        StdDednImportOptions o;
        QByteArray body;
        QStringList one, two;   // rows of period 22 of the first employee and of employee 2
        int skipped;
        const char* first = "    1";
    };
    StdDednImportOptions noPpt;
    noPpt.pptIncluded = false;
    StdDednImportOptions none;
    none.headerLines = 0;
    StdDednImportOptions union94;
    union94.code = 94;
    StdDednImportOptions onlyTwo;
    onlyTwo.specificPpt = true;
    onlyTwo.ppt = "2";
    const Case cases[] = {
        {"no pay point field", noPpt, "h\nh\n1,150.00,Moyo,0,\n", {"22:4:90:150"}, {}, 0},
        {"no header lines", none, "1,1,150,Moyo,0,\n", {"22:4:90:150"}, {}, 0},
        {"code 94 without a company amount", union94, "h\nh\n1,1,7.5,Moyo,\n", {"22:4:94:7.5"}, {}, 0},
        {"leading zeros added", {}, "h\nh\n1,45,20,Moyo,0,\n", {"22:4:90:20"}, {}, 0, "00045"},
        {"zero amount and empty surname", {}, "h\nh\n1,1,0,Moyo,0,\n2,2,5,,0,\n", {}, {}, 2},
        {"one pay point only", onlyTwo, "h\nh\n1,1,5,Moyo,0,\n2,2,6,Moyo,0,\n", {}, {"22:4:90:6"}, 1},
    };
    for (const Case& c : cases) {
        exec("delete from QVYTDDEDN where Y2COMP = 'ABC' and Y2PERIOD = 22");
        commit();
        const auto r = import(c.body, c.o);
        EXPECT_TRUE(r.committed) << c.name << r.message.toStdString();
        QStringList one = ytd(c.first), two = ytd("    2");
        one.removeIf([](const QString& s) { return !s.startsWith("22:"); });
        EXPECT_EQ(one, c.one) << c.name;
        EXPECT_EQ(two, c.two) << c.name;
        EXPECT_EQ(r.skipped.size(), c.skipped) << c.name;
    }
}

TEST_F(StdDednImportTest, HostileFilesChangeNothing)
{
    const auto before = ytd("    1");
    const double t = total("    1", 90);
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"thousands comma splits the amount", "h\nh\n1,2,5,Moyo,0,\n1,1,\"1,500.00\",Moyo,0,\n"},
        {"letters in the amount", "h\nh\n1,1,12x,Moyo,0,\n"},
        {"company amount not a number", "h\nh\n1,1,12,Moyo,abc,\n"},
        {"number too long", "h\nh\n1,123456,12,Moyo,0,\n"},
        {"pay point too long", "h\nh\n1234,1,12,Moyo,0,\n"},
        {"a workbook", QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x')},
    };
    for (const auto& c : cases) {
        const auto r = import(c.body);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_EQ(ytd("    1"), before) << c.name;
        EXPECT_EQ(ytd("    2"), QStringList()) << c.name;
        EXPECT_DOUBLE_EQ(total("    1", 90), t) << c.name;
    }
    // A failure part way: the lines before it are not kept.
    StdDednImportOptions o;
    o.afterWrite = [](int line) {
        if (line == 4) throw qv::DbError(QStringLiteral("disk full"));
    };
    const auto r = import(kExport, o);
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(ytd("    1"), before);
    EXPECT_DOUBLE_EQ(total("    1", 90), t);
    // A code not on file.
    EXPECT_FALSE(import(kExport, code(55)).committed);
    EXPECT_EQ(ytd("    1"), before);
}

TEST_F(StdDednImportTest, ANumberNotOnFileIsCreatedOnlyWhenTheOperatorSaysSo)
{
    dialogs->answer(qv::Answer::No);
    auto r = import("h\nh\n  3,555,40,Banda,0,\n");
    EXPECT_TRUE(dialogs->saw(qv::import::stdDednCreateQuestion("  555", "Banda", "  3")));
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  555'").toInt(), 0);
    dialogs->answer(qv::Answer::Yes);
    r = import("h\nh\n  3,555,40,Banda,0,\n");
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(text("select M1NAME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '  555'"), "Banda");
    EXPECT_EQ(ytd("  555"), QStringList({"22:4:90:40"}));
    EXPECT_DOUBLE_EQ(total("  555", 90), 40);
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'XYZ' and M1NUMBER = '  555'").toInt(), 0);
}

} // namespace
