// The user-defined CSV import: a QVREPORT layout read as the columns of a file.
#include "importtest.h"
#include "input/userimport.h"
#include "db/dberror.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace importtest;
using qv::import::UserImportOptions;

namespace {

const QByteArray kLayoutHead = "Layout\nPpt,Number\n";

class UserImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2taxyear = 2024;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("28/03/2024");
        c.p7flag122 = QStringLiteral("N");
        c.c3crossrate = 1;   // another period's rate, left in the context
        c.c2sw = QStringLiteral("W");
        c.c2normaltime = 200;
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head')", {comp});
            exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values (?, 20, 'Loan', 'N')", {comp});
            exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values (?, 21, 'US loan', 'Y')", {comp});
            exec("update QVALLOW set A1NSTFLAG = 'N' where A1COMP = ?", {comp});
            allow(comp, 30, "", 1);
            exec("update QVALLOW set A1NSTFLAG = 'Y' where A1COMP = ? and A1ALLOW = 30", {comp});
        }
        // The written period's cross rate, beside another company's and another period's.
        exec("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE) values ('ABC', 2024, 3, 25)");
        exec("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE) values ('ABC', 2024, 2, 40)");
        exec("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE) values ('XYZ', 2024, 3, 30)");
        commit();
    }
    // A layout of columns (kind, code); type "M" current, "P" Period.
    static UserImportOptions layout(int no, const QString& type, std::vector<std::pair<int, int>> cols, bool ppt = false)
    {
        UserImportOptions o;
        o.layout.exportno = no;
        o.layout.repname = QStringLiteral("Layout %1").arg(no);
        o.layout.reptype = type;
        o.layout.includenames = QStringLiteral("N");
        for (std::size_t i = 0; i < cols.size(); ++i) {
            o.layout.column[i + 1].fieldtype = cols[i].first;
            o.layout.column[i + 1].code = cols[i].second;
        }
        o.ppt = ppt;
        return o;
    }
    qv::import::ImportResult user(const UserImportOptions& o, const QByteArray& bytes)
    {
        const auto r = qv::import::runUserImport(o, file(bytes));
        commit();
        return r;
    }
    QString master(const QString& col, const QString& n = "    1", const QString& comp = "ABC")
    {
        return text("select " + col + " from QVMASTER where M1COMP = ? and M1NUMBER = ?", {comp, n});
    }
    double tran(const QString& col, const QString& n = "    1")
    {
        return value("select " + col + " from QVTRAN where T1COMP = 'ABC' and T1NUMBER = ? and T1YEAR = 2024 and T1PERIOD = 3", {n}).toDouble();
    }
};

// Current earnings and deductions: the free sequence, the quantity types, amounts of 0 and the
// statutory amounts of both shares.
TEST_F(UserImportTest, CurrentColumnsWriteTheirRows)
{
    earn("    1", 1, 3, 10);
    earn("    1", 2, 5, 20);
    earn("    1", 4, 7, 40);
    earn("    2", 1, 12, 99);
    less("    1", 1, 20, 5);
    commit();
    const auto xyz = snapshot("XYZ");
    // Allowance 3 (amount), 12 (type O: a quantity), deduction 20, deduction 91 (NSSA), company 91.
    const auto o = layout(5, "M", {{1, 3}, {1, 12}, {2, 20}, {2, 91}, {3, 91}});
    const auto r = user(o, kLayoutHead + "1,15.5,2,7.25,11,12,\n2,0,0.01,0,0,0,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // Employee 1: code 3 replaced in the free gap (its own old row deleted first), code 12 at slot 3.
    EXPECT_EQ(earnings("    1"), QStringList({"1:3:0:15.5", "2:5:0:20", "3:12:2:0", "4:7:0:40"}));
    EXPECT_EQ(deductions("    1"), QStringList({"1:20:7.25"}));
    EXPECT_EQ(value("select M2NSSAE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 11);
    EXPECT_EQ(value("select M2NSSAC from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 12);
    // Employee 2: an amount of 0 leaves nothing written; 0.01 replaces his code-12 row.
    EXPECT_EQ(earnings("    2"), QStringList({"1:12:0.01:0"}));
    EXPECT_EQ(snapshot("XYZ"), xyz);
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
}

// A column with no free sequence refuses the line (and so the file): nothing is written.
TEST_F(UserImportTest, NoFreeSequenceRefusesTheLine)
{
    for (int s = 1; s <= 10; ++s) earn("    1", s, 100 + s, 1);
    commit();
    const auto before = snapshot();
    const auto r = user(layout(5, "M", {{1, 3}}), kLayoutHead + "2,5,\n1,5,\n");
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].contains("no free sequence")) << r.refused[0].toStdString();
    EXPECT_EQ(snapshot(), before);
}

// Master fields: the table of cases, each a column and what it writes.
TEST_F(UserImportTest, MasterFieldsWriteTheirColumns)
{
    struct Case {
        int field;
        QByteArray value;
        QString column, expected;
    };
    const std::vector<Case> cases = {
        {6, "Tendai", "M1FIRST", "Tendai"},
        {17, "Chikore", "M1NAME", "Chikore"},
        {7, "63-123456-X-42-EXTRA", "M1IDNO", "63-123456-X-42-"},
        {8, "GR1", "M1GRADE", "   gr1"},
        {15, "1000", "M1RATE", "5"},   // waged company, normal time 200
        {39, "8", "M1STIME", "8"},
        {31, "y", "M1AUTO2", "Y"},
        {26, "A 12", "M1OLDNUMBER", "    A12"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        const auto r = user(layout(5, "M", {{4, k.field}}), kLayoutHead + "3," + k.value + ",\n");
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        EXPECT_EQ(master(k.column, "    3"), k.expected);
    }
    EXPECT_EQ(text("select P5NAME from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    3'"), "Chikore");
}

// Accounts: a split account joined; one whose digits pass 16 refused (cut, it would pay another).
TEST_F(UserImportTest, AccountsJoinedAndTooLongRefused)
{
    const auto o = layout(5, "M", {{4, 1}, {4, 4}});
    auto r = user(o, kLayoutHead + "1,12-34,5678 90,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1ACNT"), "1234567890");
    EXPECT_EQ(text("select P5ACNT from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    1'"), "1234567890");
    const auto before = snapshot();
    r = user(o, kLayoutHead + "1,123456789,123456789,\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
}

// Texts that the fields cannot hold refuse their line: a table of hostile values.
TEST_F(UserImportTest, HostileFieldsRefuseTheLine)
{
    struct Case {
        int kind, code;
        QByteArray value;
    };
    const std::vector<Case> cases = {{4, 2, "CBZ"}, {4, 3, "1.5"}, {4, 34, "two"}, {4, 30, "x"}, {1, 3, "1,500"}, {1, 3, "$12"}, {4, 15, "1e3"}};
    const auto before = snapshot();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toStdString());
        const auto r = user(layout(5, "M", {{k.kind, k.code}, {1, 5}}), kLayoutHead + "1,\"" + k.value + "\",9,\n");
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.refused.size(), 1);
        EXPECT_EQ(snapshot(), before);
    }
}

// Dates: separators, centuries, the US option and the date of birth's form.
TEST_F(UserImportTest, DatesAsStored)
{
    struct Case {
        int field;
        QByteArray value;
        bool us;
        QString column, expected;
    };
    const std::vector<Case> cases = {
        {2, "3.4.85", false, "D3START", "3/4/1985"},       {2, "3.4.15", false, "D3START", "3/4/2015"},
        {1, "3.4.85", false, "D3BIRTH", "03/04/1985"},     {4, "1-2-2020", false, "D3CONTRACT", "1/2/2020"},
        {5, "12/31/2019", true, "D3STARTPENSION", "31/12/2019"}, {6, "5/6/99", false, "D3SERVICEDATE", "5/6/1999"},
        {2, "3.4.25", false, "D3START", "3/4/2025"},       {3, "30-11-24", false, "D3END", "30/11/2024"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toStdString());
        auto o = layout(5, "M", {{6, k.field}});
        o.usDate = k.us;
        const auto r = user(o, kLayoutHead + "2," + k.value + ",\n");
        ASSERT_TRUE(r.committed);
        EXPECT_EQ(text("select " + k.column + " from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    2'"), k.expected);
    }
}

// A date no rule can place refuses its line, and with it the file.
TEST_F(UserImportTest, DateThatIsNoDateIsRefused)
{
    const auto before = snapshot();
    for (const QByteArray& value : {QByteArray("31/2/2025"), QByteArray("3.4"), QByteArray("1/2/205"), QByteArray("12/31/2019"), QByteArray("a/b/25")}) {
        SCOPED_TRACE(value.toStdString());
        const auto r = user(layout(5, "M", {{6, 2}}), kLayoutHead + "2," + value + ",\n");
        EXPECT_FALSE(r.committed);
        ASSERT_EQ(r.refused.size(), 1);
        EXPECT_TRUE(r.refused[0].contains("is not a date")) << r.refused[0].toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// Layout 10 creates employees; a generated number already on file is refused (it would write
// the new person over him), as is one generated twice.
TEST_F(UserImportTest, GeneratedNumbersNeverOverwrite)
{
    auto o = layout(10, "M", {{4, 6}}, true);
    o.layout.includenames = QStringLiteral("Y");
    o.create = true;
    o.start = 4;
    o.incr = 1;
    auto r = user(o, kLayoutHead + "1,Banda,Ann,Ann,\n1,Phiri,Joe,Joe,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1NAME", "    4"), "Banda");
    EXPECT_EQ(master("M1FIRST", "    5"), "Joe");
    EXPECT_EQ(text("select P5NAME from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    5'"), "Phiri");
    // Start 1: the first generated number is employee 1's.
    const auto before = snapshot();
    o.start = 1;
    r = user(o, kLayoutHead + "1,Banda,Ann,Ann,\n");
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].contains("taken")) << r.refused[0].toStdString();
    EXPECT_EQ(master("M1NAME", "    1"), "Moyo");
    EXPECT_EQ(snapshot(), before);
    // A blank number gets the running number + 5: 3 + 5 = 8, then 13, free; start 118 reaches 123.
    o.create = false;
    o.start = 3;
    r = user(o, kLayoutHead + "1,,Lungu,Sam,Sam,\n1,,Zulu,Ben,Ben,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(master("M1NAME", "    8"), "Lungu");
    EXPECT_EQ(master("M1NAME", "   13"), "Zulu");
    o.start = 118;
    r = user(o, kLayoutHead + "1,,Lungu,Sam,Sam,\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(master("M1NAME", "  123"), "Moyo");
}

// A Period layout: the period's history replaced, the year-to-date rows and the QVTRAN figures.
TEST_F(UserImportTest, PeriodLayoutWritesTheHistory)
{
    exec("update QVMASTER set M1NSTSAL = 100 where M1COMP = 'ABC' and M1NUMBER = '    1'");
    // Another employee's history of the period, by hand: the import's tests run on a bare company
    // database; the same layout on a company the take-on made is in tests/app/input/test_importcompany.cpp.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) values ('ABC', '    3', 2024, 3, 77)");
    // Two companies in one file: the other company's history of the period under the same number,
    // which the import leaves.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) values ('XYZ', '    3', 2024, 3, 77)");
    commit();
    const auto o = layout(20, "P", {{1, 0}, {1, 100}, {1, 3}, {1, 30}, {2, 100}, {2, 20}, {2, 91}});
    const auto r = user(o, kLayoutHead + "1,1000,50,200,10,150,30,12,\n");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(value("select count(*) from QVTRAN where T1COMP = 'ABC' and T1NUMBER = '    3'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from QVTRAN where T1COMP = 'XYZ'").toInt(), 1);
    EXPECT_EQ(tran("T1NSTSALARY"), 150);   // stored 100 + code 100's 50
    // A ZWG period (mode "N", rate 25): the US$ figures (salary 150, code 30's 10, code 91's 12,
    // a code the tables lack and so not a local one) converted into the combined figures.
    EXPECT_EQ(tran("T1SALARY"), 1000 + 150 * 25);
    EXPECT_EQ(tran("T1ALLOWS"), 200 + 10 * 25);
    EXPECT_EQ(tran("T1GROSS"), 5200);
    EXPECT_EQ(tran("T1PAYE"), 150);
    EXPECT_EQ(tran("T1DEDNS"), 30 + 12 * 25);
    EXPECT_EQ(tran("T1NET"), 5200 - 150 - 330);
    EXPECT_EQ(tran("T1NSSAE"), 12);
    EXPECT_EQ(value("select count(*) from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '    1' and Y1PERIOD = 3").toInt(), 4);
    EXPECT_EQ(value("select Y2DEDN from QVYTDDEDN where Y2COMP = 'ABC' and Y2NUMBER = '    1' and Y2SEQ = 2").toInt(), 20);
}

// A period paid in two currencies ("E", "C"): the combined figures are the local side's, as the
// pay update writes them, the US$ side stands in its own columns, never added to a local amount.
// In one currency the combined figures are the pay currency's: in a ZWG period ("N") the US$ side
// converted at the period's rate of 25 (40 US$ of salary are 1,000 ZWG, not 40), in a US$ period
// ("A") the ZWG side (1,000 ZWG of salary are 40 US$). The row records the rate.
TEST_F(UserImportTest, CombinedFiguresAreInThePeriodsPayCurrency)
{
    const auto o = layout(20, "P", {{1, 0}, {1, 100}, {1, 3}, {1, 30}, {2, 100}, {2, 111}, {2, 20}, {2, 21}});
    struct Case {
        const char* mode;
        double salary, allows, gross, paye, dedns, net;
    } cases[] = {{"E", 1000, 200, 1200, 150, 30, 1020},
                 {"C", 1000, 200, 1200, 150, 30, 1020},
                 {"N", 2000, 450, 2450, 200, 55, 2195},
                 {"A", 80, 18, 98, 8, 2.2, 87.8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        qv::ctx().p7flag122 = QString::fromLatin1(k.mode);
        const auto r = user(o, kLayoutHead + "1,1000,40,200,10,150,2,30,1,\n");
        ASSERT_TRUE(r.committed) << r.message.toStdString();
        EXPECT_DOUBLE_EQ(tran("T1SALARY"), k.salary);
        EXPECT_DOUBLE_EQ(tran("T1NETSAL"), k.salary);
        EXPECT_DOUBLE_EQ(tran("T1ALLOWS"), k.allows);
        EXPECT_DOUBLE_EQ(tran("T1GROSS"), k.gross);
        EXPECT_DOUBLE_EQ(tran("T1PAYE"), k.paye);
        EXPECT_DOUBLE_EQ(tran("T1DEDNS"), k.dedns);
        EXPECT_DOUBLE_EQ(tran("T1NET"), k.net);
        EXPECT_EQ(tran("T1RTGROSS"), 1200);
        EXPECT_EQ(tran("T1RTNET"), 1020);
        EXPECT_EQ(tran("T1NSTSALARY"), 40);
        EXPECT_EQ(tran("T1NSTGROSS"), 50);
        EXPECT_EQ(tran("T1NSTPAYE"), 2);
        EXPECT_EQ(tran("T1NSTNET"), 47);
        EXPECT_EQ(tran("T1CROSSRATE"), 25);
        EXPECT_EQ(value("select Y1NSTAMT from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '    1' and Y1ALLOW = 30").toDouble(), *k.mode == 'E' ? 10 : 0);
        EXPECT_EQ(value("select Y1RTGSAMT from QVYTDALLOW where Y1COMP = 'ABC' and Y1NUMBER = '    1' and Y1ALLOW = 3").toDouble(),
                  *k.mode == 'E' ? 200 : 0);
    }
}

// A period without a cross rate: in two currencies nothing is converted, so the run goes through
// and the row records the rate 1; in one currency the other side cannot be converted, so the line
// is refused and the period's history stays as it was; a line in the pay currency alone goes through.
TEST_F(UserImportTest, APeriodWithoutACrossRateConvertsNothing)
{
    exec("update QVCODATES set C3CROSSRATE = 0 where C3COMP = 'ABC' and C3PERIOD = 3");
    commit();
    const auto o = layout(20, "P", {{1, 0}, {1, 30}});
    struct Case {
        const char* mode;
        const char* line;
        bool committed;
        const char* refusal;
        double gross, rtgross, nstgross;
    } cases[] = {{"E", "1,1000,10,\n", true, "", 1000, 1000, 10},
                 {"N", "1,1000,10,\n", false, "no exchange rate to convert the US$ amounts", 0, 0, 0},
                 {"A", "1,1000,10,\n", false, "no exchange rate to convert the ZWG amounts", 0, 0, 0},
                 {"N", "1,1000,0,\n", true, "", 1000, 1000, 0},
                 {"A", "1,0,10,\n", true, "", 10, 0, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " " + k.line);
        exec("delete from QVTRAN");
        // Another employee's history of the period afresh before each file (the company here is made
        // of bare rows, no pay run is made on it), which a refused file leaves as it was.
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) values ('ABC', '    3', 2024, 3, 77)");
        commit();
        qv::ctx().p7flag122 = QString::fromLatin1(k.mode);
        const auto before = snapshot();
        const auto r = user(o, kLayoutHead + k.line);
        ASSERT_EQ(r.committed, k.committed) << r.message.toStdString();
        if (!k.committed) {
            ASSERT_EQ(r.refused.size(), 1);
            EXPECT_TRUE(r.refused[0].contains(k.refusal)) << r.refused[0].toStdString();
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(value("select T1GROSS from QVTRAN where T1COMP = 'ABC' and T1NUMBER = '    3'").toDouble(), 77);
            continue;
        }
        EXPECT_EQ(tran("T1CROSSRATE"), 1);
        EXPECT_EQ(tran("T1GROSS"), k.gross);
        EXPECT_EQ(tran("T1RTGROSS"), k.rtgross);
        EXPECT_EQ(tran("T1NSTGROSS"), k.nstgross);
    }
}

// An employee twice in a Period file is refused; so is a file that fails in the write pass: in
// both cases the period's history is as before.
TEST_F(UserImportTest, PeriodRefusalsLeaveTheHistory)
{
    // Another employee's history of the period, which a refused file leaves as it was (the company
    // here is made of bare rows, no pay run is made on it).
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1GROSS) values ('ABC', '    3', 2024, 3, 77)");
    commit();
    const auto o = layout(20, "P", {{1, 0}});
    auto r = user(o, kLayoutHead + "1,100,\n2,100,\n1,200,\n");
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith("Line 5")) << r.refused[0].toStdString();
    EXPECT_EQ(tran("T1GROSS", "    3"), 77);
    auto failing = o;
    failing.afterWrite = [](int line) {
        if (line == 4) throw qv::DbError(QStringLiteral("disk full"));
    };
    r = user(failing, kLayoutHead + "1,100,\n2,100,\n");
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(tran("T1GROSS", "    3"), 77);
    EXPECT_EQ(value("select count(*) from QVTRAN where T1COMP = 'ABC' and T1NUMBER = '    1'").toInt(), 0);
}

// "Remove Existing Amounts": the layout's codes go from every employee, inside the run; a missing
// file clears nothing.
TEST_F(UserImportTest, RemoveClearsOnlyInTheRun)
{
    earn("    2", 1, 3, 10);
    earn("    2", 2, 5, 10);
    less("    2", 1, 20, 4);
    earn("    2", 1, 3, 10, "XYZ");
    commit();
    auto o = layout(5, "M", {{1, 3}, {2, 20}});
    o.remove = true;
    const auto before = snapshot();
    auto r = qv::import::runUserImport(o, dir.filePath("missing.csv"));
    commit();
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
    r = user(o, kLayoutHead + "1,7,2,\n");
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(earnings("    2"), QStringList({"2:5:0:10"}));
    EXPECT_TRUE(deductions("    2").isEmpty());
    EXPECT_EQ(earnings("    1"), QStringList({"1:3:0:7"}));
    EXPECT_EQ(earnings("    2", "XYZ"), QStringList({"1:3:0:10"}));
}

// A statutory code without a QVMONEY field writes nothing and is listed.
TEST_F(UserImportTest, StatutoryCodeWithoutFieldListed)
{
    const auto before = snapshot();
    const auto r = user(layout(5, "M", {{2, 99}, {3, 84}}), kLayoutHead + "1,5,6,\n");
    ASSERT_TRUE(r.committed);
    EXPECT_TRUE(r.message.contains("deduction code 99")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("company code 84"));
    auto after = snapshot();
    after["QVPARAM"] = before.at("QVPARAM");
    EXPECT_EQ(after, before);
}

} // namespace
