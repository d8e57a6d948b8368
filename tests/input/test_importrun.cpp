// The standard import run on a company database: the frame (employee finding, refusals, the one
// transaction, the messages) and the allowance, deduction and master-field types, always beside a
// second company with the same numbers and codes that must stay untouched.
#include "importtest.h"
#include "common/runlock.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "support/childrun.h"

#include <csignal>

using namespace importtest;
using qv::import::ImportOptions;

namespace {

class ImportRunTest : public ImportTest {};

TEST_F(ImportRunTest, HostileLinesRefuseTheWholeFileAndChangeNothing)
{
    earn("    1", 1, 12, 99);
    commit();
    struct Case {
        const char* name;
        QString entry;
        QByteArray line;
        ImportOptions o;
        const char* reason;
    };
    auto o = [](int code = 12) { return opts(code); };
    const Case cases[] = {
        {"currency sign", "Allowance", "1,$12,x\n", o(), "is not a plain number"},
        {"formula", "Allowance", "1,=B2*1.5,x\n", o(), "is not a plain number"},
        {"exponent", "Allowance", "1,1e5,x\n", o(), "is not a plain number"},
        {"letters", "Deduction", "1,12a,x\n", o(7), "is not a plain number"},
        {"above the limit", "Salary", "h\n1,1000000000,x\n", o(), "is not a plain number"},
        {"quoted thousands", "Allowance", "1,\"1,500.00\",x\n", o(), "quote"},
        {"long employee number", "Allowance", "123456,5,x\n", o(), "longer than 5"},
        {"long grade", "Grade", "1,ABCDEFG,x\n", o(), "longer than 6"},
        {"absent not Y or N", "Absent", "1,Yes,x\n", o(), "neither Y nor N"},
        {"no real date", "Date of Birth", "1,31/02/1990,x\n", o(), "is not a date"},
        {"long account", "Account No", "1,12345678901234567,Moyo,,Payee,x\n", o(), "longer than 16"},
        {"long master number", "Account No", "1,1234,Moyo,123456,x\n", o(), "longer than 5"},
        {"US$ account not a number", "US$ Account", "1,12-34,x\n", o(), "is not a number"},
        {"code not offered", "Allowance", "1,150,5,x\n", [] { auto x = opts(); x.all = true; return x; }(), "not one that can be imported"},
    };
    for (const Case& c : cases) {
        dialogs->clear();
        const auto before = snapshot();
        const auto r = run(c.entry, QByteArray("No,Value,Name\n") + c.line, c.o);
        EXPECT_FALSE(r.committed) << c.name;
        ASSERT_EQ(r.refused.size(), 1) << c.name;
        EXPECT_TRUE(r.refused[0].contains(c.reason)) << c.name << ": " << r.refused[0].toStdString();
        EXPECT_TRUE(dialogs->last().startsWith("The file was not imported: 1 line(s) refused")) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(ImportRunTest, FiveBadLinesAreAllListed)
{
    const auto before = snapshot();
    const auto r = run("Allowance", "No,Value\n1,5,x\n2,$5,x\n3,x5,x\n123,1e2,x\n45,=A1,x\n1,\"5,00\",x\n", opts(12));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.refused.size(), 5);
    for (int line : {3, 4, 5, 6, 7}) EXPECT_TRUE(r.message.contains(QStringLiteral("Line %1,").arg(line))) << line;
    EXPECT_FALSE(r.message.contains("Line 2,"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportRunTest, UnreadableFilesAreRefusedWithTheirMessage)
{
    const auto before = snapshot();
    EXPECT_EQ(run("Allowance", QByteArray("PK\x03\x04zz", 6), opts(12)).message, qv::import::kNotText);
    EXPECT_EQ(run("Allowance", QByteArray("\xFF\xFE" "1\0,\0" "5\0", 8), opts(12)).message, qv::import::kNotText);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportRunTest, AllowanceWithClearingLeavesExactlyTheFilesLines)
{
    earn("    1", 3, 12, 50);   // the code already in slot 3: the new line takes slot 1
    earn("    2", 1, 12, 70);   // not in the file: cleared
    earn("    2", 2, 5, 20);
    earn("    1", 1, 12, 80, "XYZ");
    commit();
    const auto other = snapshot("XYZ");
    const auto r = run("Allowance", "No,Value,Name\n1,8,x\n45,4,x\n123,0,x\n9,5,x\n0123,3,x\n", opts(12));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(earnings("    1"), QStringList({"1:12:8:12"}));   // overtime at 1.5
    EXPECT_EQ(earnings("    2"), QStringList({"2:5:0:20"}));
    EXPECT_EQ(earnings("00045"), QStringList({"1:12:4:6"}));    // found with the zeros retried
    // The code's rows are the file's non-zero lines.
    EXPECT_EQ(value("select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 12").toInt(), 2);
    EXPECT_EQ(snapshot("XYZ"), other);
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");
    // The lines that carried a number and wrote nothing are listed with the reason.
    // 0123 finds only 0123 or 00123, never the employee stored as 123.
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 123: 0 writes nothing", "Line 5, employee 9: employee not found",
                                      "Line 6, employee 0123: employee not found"}));
    EXPECT_EQ(dialogs->last(), r.message);
}

TEST_F(ImportRunTest, AllowanceFiguresByType)
{
    struct Case {
        int code;
        const char* value;
        QStringList rows;
    };
    const Case cases[] = {
        {12, "8", {"1:12:8:12"}},     // overtime: quantity x the code's rate
        {12, "12000", {}},            // above 10000: nothing
        {5, "3", {"1:5:3:120"}},      // daily rate: quantity x M1RATE 40
        {3, "-25.5", {"1:3:0:-25.5"}},// plain amount, negative written
        {7, "2", {"1:7:2:80"}},       // CILL in the same unit
    };
    for (const Case& c : cases) {
        exec("delete from QVEARN");
        commit();
        run("Allowance", QByteArray("No,Value\n1,") + c.value + ",x\n", opts(c.code));
        EXPECT_EQ(earnings("    1"), c.rows) << c.code << " " << c.value;
    }
}

// A line of a US$ code carries the two currency columns the pay screen writes for the same line
// keyed: the local column the amount, the US$ column a leave line's days at the US$ leave rate.
// Pay generation reads them: a cash-in-lieu line whose local part is set is paid for US$, and the
// US$ part of a leave-pay line is the employee's US$ leave pay.
TEST_F(ImportRunTest, UsdLinesCarryTheCurrencyColumnsPayGenerationReads)
{
    allow("ABC", 9, "L", 1);
    exec("update QVALLOW set A1NSTFLAG = 'Y' where A1COMP = 'ABC' and A1ALLOW in (3, 7, 9)");
    exec("update QVALLOW set A1NSTFLAG = 'N' where A1COMP = 'ABC' and A1ALLOW = 5");
    exec("update QVMASTER set M1NSTSAL = 220, M1DAYS = 22 where M1COMP = 'ABC' and M1NUMBER = '    1'");
    commit();
    // A company paying in both currencies, with leave codes in US$: US$ 220 a month over 22 days is
    // a US$ leave rate of 10 a day.
    qv::Context& c = qv::ctx();
    c.p7flag122 = "E";
    c.bothmode = c.usdcodes = true;
    c.zwgonly = false;
    c.q1flag34 = c.q1flag25 = "Y";
    c.c2leavewa = "A";
    c.c2lvepp = c.c2normaltime = 22;
    for (int code : {7, 3, 5, 9}) ASSERT_TRUE(run("Allowance", "No,Value\n1,2,x\n", opts(code)).committed) << code;
    auto lines = [] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select E2ALLOW, E2QTY, E2AMT, E2RTGSAMT, E2NTSAMT from QVEARN where E2COMP = 'ABC' order by E2ALLOW");
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble()).arg(q.value(4).toDouble());
        return out;
    };
    EXPECT_EQ(lines(), QStringList({"3|0|2|2|0", "5|2|80|0|0", "7|2|80|80|20", "9|2|80|80|20"}));

    // Pay generation's reading of the lines (the local-currency code left out: it alone would
    // have the pay made for US$).
    exec("delete from QVEARN where E2ALLOW = 5");
    commit();
    c.c2comp = "ABC";
    c.m1number = "    1";
    c.bothmode = true;
    c.zwgonly = false;
    c.q1flag34 = "Y";
    for (int code : {3, 7, 9}) {
        c.allowtypes[size_t(code)] = code == 7 ? "C" : code == 9 ? "L" : "";
        c.allowusd[size_t(code)] = "Y";
        c.allownecflag[size_t(code)] = "N";
    }
    qv::f237storeallow();
    EXPECT_EQ(qv::payemp().zwgforusd, "Y");
    EXPECT_DOUBLE_EQ(qv::payemp().usdleavepaytotal, 20);
}

TEST_F(ImportRunTest, CillWithoutHoursPerDayIsRefusedBeforeAnything)
{
    qv::ctx().c2leavehd = "H";
    qv::ctx().c2hpday = 0;
    const auto before = snapshot();
    const auto r = run("Allowance", "No,Value\n1,2,x\n", opts(7));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message), QStringList({qv::import::kHoursPerDay}));
    EXPECT_EQ(snapshot(), before);
    qv::ctx().c2hpday = 8;
    run("Allowance", "No,Value\n1,2,x\n", opts(7));
    EXPECT_EQ(earnings("    1"), QStringList({"1:7:2:10"}));   // 2 x 40 / 8 hours
}

TEST_F(ImportRunTest, NoFreeEarningsLineRefusesTheFile)
{
    for (int i = 1; i <= 10; ++i) earn("    1", i, 200 + i, 1);
    commit();
    const auto before = snapshot();
    const auto r = run("Allowance", "No,Value\n2,5,x\n1,5,x\n", opts(12));
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith("Line 3, employee 1: no free earnings line"));
    EXPECT_EQ(snapshot(), before);
    qv::ctx().p7flag52 = "Y";
    EXPECT_TRUE(run("Allowance", "No,Value\n1,5,x\n", opts(12)).committed);
    EXPECT_EQ(earnings("    1").last(), "11:12:5:7.5");
}

TEST_F(ImportRunTest, AutomaticAllowanceRefused)
{
    qv::ctx().p7flag4 = "Y";
    qv::ctx().p7acode2 = 12;
    const auto r = run("Allowance", "No,Value\n1,5,x\n", opts(12));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->last(), qv::import::kAutomaticAllowance);
    EXPECT_TRUE(earnings("    1").isEmpty());
}

TEST_F(ImportRunTest, AllAllowancesReadsCodeThenAmountAndClearsTheFilesCodes)
{
    earn("    2", 1, 5, 10);
    earn("    2", 2, 7, 11);   // code 7 is not in the file: kept
    commit();
    ImportOptions o = opts();
    o.all = true;
    const auto r = run("Allowance", "No,Code,Value\n1,12,8,x\n1,3,20,x\n3,5,2,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(earnings("    1"), QStringList({"1:12:8:12", "2:3:0:20"}));
    EXPECT_EQ(earnings("    2"), QStringList({"2:7:0:11"}));
    EXPECT_EQ(earnings("    3"), QStringList({"1:5:2:80"}));
}

TEST_F(ImportRunTest, Deductions)
{
    less("    1", 1, 7, 30);
    less("    2", 1, 9, 15);
    less("    2", 2, 7, 40);   // not in the file: cleared
    less("    1", 1, 7, 30, "XYZ");
    commit();
    const auto other = snapshot("XYZ");
    auto r = run("Deduction", "No,Amount\n1,12.5,x\n2,0,x\n", opts(7));
    ASSERT_TRUE(r.committed);
    EXPECT_EQ(deductions("    1"), QStringList({"1:7:12.5"}));
    EXPECT_EQ(deductions("    2"), QStringList({"1:9:15"}));
    r = run("Deduction", "No,Amount\n1,12.5,x\n", opts(94));
    EXPECT_DOUBLE_EQ(value("select M2UNION from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), 12.5);
    r = run("Deduction", "No,Amount\n2,8,x\n", opts(91));
    EXPECT_DOUBLE_EQ(value("select M2NSSAE + M2NSSAC from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    2'").toDouble(), 16);
    // A code of the statutory range that writes nothing is refused at once.
    const auto before = snapshot();
    r = run("Deduction", "No,Amount\n1,5,x\n", opts(95));
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(dialogs->last().contains("cannot be imported"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(snapshot("XYZ"), other);
}

TEST_F(ImportRunTest, MasterFields)
{
    exec("update QVMASTER set M1RATE = 12.125 where M1NUMBER = '    2'");
    exec("update QVMASTER set M1RATE = 0.835 where M1NUMBER = '    3'");
    exec("update QVMASTER set M1MINWAGE = 'Y' where M1NUMBER = '  123'");
    commit();
    const auto other = snapshot("XYZ");
    auto num = [&](const QString& col, const QString& n) { return text("select " + col + " from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?", {n}); };

    ASSERT_TRUE(run("Salary", "h1\nh2\n1,3000,x\n123,5000,x\n", opts()).committed);
    EXPECT_DOUBLE_EQ(num("M1SALARY", "    1").toDouble(), 3000);
    EXPECT_NEAR(num("M1RATE", "    1").toDouble(), 115.3846, 1e-9);
    EXPECT_DOUBLE_EQ(num("M1SALARY", "  123").toDouble(), 1040);   // paid by the minimum wage

    run("Days Worked", "h\n2,20,x\n3,3,x\n", opts());
    EXPECT_DOUBLE_EQ(num("M1SALARY", "    2").toDouble(), 242.5);
    EXPECT_DOUBLE_EQ(num("M1SALARY", "    3").toDouble(), 2.5);   // a half cent goes down

    run("Absent", "h\n1,N,x\n", opts());
    EXPECT_EQ(num("M1ABSENT", "    1"), "N");
    EXPECT_EQ(num("M1ABSENT", "    2"), "Y");
    EXPECT_EQ(text("select P5ABSENT from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    2'"), "Y");

    run("Grade", "h\n1,A 12,x\n", opts());
    EXPECT_EQ(num("M1GRADE", "    1"), "   A12");

    ImportOptions rev = opts();
    rev.negative = true;
    run("ZWG PAYE", "h\n1,150,x\n2,,x\n", rev);
    EXPECT_EQ(num("M1TAXIND", "    1"), "D");
    EXPECT_DOUBLE_EQ(value("select M2TAXAMT from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").toDouble(), -150);

    run("Account No", "h\n1,1234-5678 90,Moyo,,Payee,x\n2,555,Moyo,1,x\n", opts());
    EXPECT_EQ(num("M1ACNT", "    1").trimmed(), "1234567890");
    EXPECT_EQ(num("M1PMETHOD", "    1"), "B");
    EXPECT_EQ(num("M1MASTERMAN", "    2"), "    1");
    EXPECT_EQ(num("M1ACNT", "    3").trimmed(), "");   // cleared, not in the file
    EXPECT_EQ(num("M1PMETHOD", "    3"), "C");

    run("Start Date", "h\n1,1/2/85,x\n", opts());
    EXPECT_EQ(text("select D3START from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    1'"), "01/02/1985");

    run("ID Number", "h\n1,63-123456A78,x\n", [] { auto x = opts(); x.fromButton = false; return x; }());
    EXPECT_EQ(num("M1IDNO", "    1").trimmed(), "63-123456A78");

    EXPECT_EQ(snapshot("XYZ"), other);
}

// A run that changes pay input asks for the pay to be generated again; numbers, dates of birth and
// ID numbers do not change pay. The other company's flag is never touched.
TEST_F(ImportRunTest, PayGeneratedFlagByKind)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"NSSA Number", "Y"}, {"Date of Birth", "Y"}, {"ID Number", "Y"}, {"S/Time", "N"}, {"Grade", "N"}, {"Absent", "N"}};
    for (const auto& [entry, flag] : kinds) {
        exec("update QVPARAM set P7FLAG87 = 'Y'");
        commit();
        qv::ctx().p7flag87 = "Y";
        const QByteArray value = QByteArray(entry) == "Date of Birth" ? "1/2/1985" : QByteArray(entry) == "Absent" ? "N" : "A12";
        const QByteArray number = QByteArray(entry) == "S/Time" ? "2" : value;
        ASSERT_TRUE(run(entry, "h\n1," + number + ",x\n", opts()).committed) << entry;
        EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), flag) << entry;
        EXPECT_EQ(qv::ctx().p7flag87, flag) << entry;
        EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y") << entry;
    }
}

TEST_F(ImportRunTest, OldEmployeeNumbersWhenAsked)
{
    exec("insert into QVNEWNO (N3COMP, N3OLDNO, N3NUMBER) values ('ABC', '  900', '    2')");
    commit();
    ImportOptions o = opts();
    o.negative = true;   // "Use Old Employee Numbers"
    ASSERT_TRUE(run("Start Date", "h\n900,3/4/2001,x\n", o).committed);
    EXPECT_EQ(text("select D3START from QVDATES where D3COMP = 'ABC' and D3NUMBER = '    2'"), "03/04/2001");
    const auto r = run("Start Date", "h\n900,3/4/2001,x\n", opts());
    EXPECT_EQ(r.skipped, QStringList({"Line 2, employee 900: employee not found"}));
}

TEST_F(ImportRunTest, RosterLayoutIsCheckedThenWritesNothing)
{
    const auto before = snapshot();
    auto r = run("Roster Layout", "No,Value\n1,8,x\n", opts());
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.skipped, QStringList({"Line 2, employee 1: nothing to write"}));
    r = run("Roster Layout", "No,Value\n1,8x,x\n", opts());
    EXPECT_EQ(r.refused.size(), 1);
}

TEST_F(ImportRunTest, HeaderCountZeroStillSkipsOneLineAndNinesMatchNothing)
{
    exec("insert into QVMASTER (M1COMP, M1NUMBER, M1ENDYR) values ('ABC', '99999', 0)");
    commit();
    ImportOptions o = opts(3);
    o.headerLines = 0;
    o.entry = "Allowance";
    const auto r = qv::import::runImport(o, file("1,5,x\n2,6,x\n99999,7,x\n"));
    EXPECT_TRUE(r.committed);
    EXPECT_TRUE(earnings("    1").isEmpty());
    EXPECT_EQ(earnings("    2"), QStringList({"1:3:0:6"}));
    EXPECT_TRUE(earnings("99999").isEmpty());
}

TEST_F(ImportRunTest, PayPointColumnAndHeadings)
{
    ImportOptions o = opts(3, true);
    run("Allowance", "PPT,No,Value\nPay Point,x,y\n,1,5,x\n  1,2,6,x\n", o);
    EXPECT_TRUE(earnings("    1").isEmpty());
    EXPECT_EQ(earnings("    2"), QStringList({"1:3:0:6"}));
}

TEST_F(ImportRunTest, LockHeldElsewhereRefusesTheRun)
{
    exec("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
    commit();
    qv::ctx().accesslevel = "N";
    const auto before = snapshot();
    const auto r = run("Allowance", "No,Value\n1,5,x\n", opts(3));
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(dialogs->saw(qv::import::kMajorRunHeld));
    EXPECT_EQ(snapshot(), before);
}

// Lines beyond any layout: one too long to read refuses the file naming it (not as a file with no
// line), one of far more values than a layout reads is refused naming it, and a line of the
// layout with the field some layouts ask for after the data, or a few empty columns a
// spreadsheet adds, is written.
TEST_F(ImportRunTest, LinesBeyondAnyLayoutAreRefusedNamingThem)
{
    const auto before = snapshot();
    const QByteArray head = "No,Value,Name\n";
    auto r = run("Allowance", QByteArray(qv::import::kLineLimit + 10, '5'), opts(3));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(r.message, qv::import::lineTooLongText(1));
    r = run("Allowance", head + "1,5,x\n" + QByteArray(qv::import::kLineLimit + 10, '5') + "\n", opts(3));
    EXPECT_EQ(r.message, qv::import::lineTooLongText(3));
    EXPECT_EQ(snapshot(), before);

    struct Case {
        const char* name;
        QByteArray line;
        QString refused;   // "" when the line is written
    };
    const Case cases[] = {
        {"a million values", "1,5" + QByteArray(999998, ',') + "x\n",
         QStringLiteral("Line 3: the line holds 1000000 values, far more than any layout of the import reads (at most 1000)")},
        {"one value beyond the limit", "1,5" + QByteArray(qv::import::kValueLimit - 1, ',') + "\n",
         QStringLiteral("Line 3: the line holds 1001 values, far more than any layout of the import reads (at most 1000)")},
        {"the limit", "1,5" + QByteArray(qv::import::kValueLimit - 2, ',') + "\n", QString()},
        {"the name after the data", "1,5,Moyo\n", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from QVEARN");
        commit();
        r = run("Allowance", head + "2,6,x\n" + c.line, opts(3));
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(r.committed) << r.message.toStdString();
            EXPECT_EQ(earnings("    1"), QStringList({"1:3:0:5"}));
        } else {
            EXPECT_FALSE(r.committed);
            EXPECT_EQ(r.refused, QStringList({c.refused}));
            EXPECT_TRUE(earnings("    2").isEmpty());
        }
    }
}

// A mark left by a major run that stopped part way (taken by the run's own routine and never
// cleared, as a killed run leaves it), met by an operator with full access. Yes clears it and the
// import stops with the override's word alone; the operator's repeat imports the file. No keeps
// the mark and says another station runs.
TEST_F(ImportRunTest, ALeftMarkOverriddenStopsTheImportOnceAndTheRepeatRuns)
{
    const QString kQuestion = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
    const auto mark = [&] { return text("select C2POWERON from QVCOMPANY where C2COMP = 'ABC'"); };
    commit();
    ASSERT_TRUE(qv::takeMajorRunLock(qv::dm().ibquorin.databaseName(), QStringLiteral("ABC")));
    qv::ctx().accesslevel = "Y";
    const auto before = snapshot();

    dialogs->answer(qv::Answer::No);
    auto r = run("Allowance", "No,Value\n1,5,x\n", opts(3));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion, qv::import::kMajorRunHeld}));
    EXPECT_EQ(mark(), "Y");
    EXPECT_EQ(snapshot(), before);

    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    r = run("Allowance", "No,Value\n1,5,x\n", opts(3));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion, QStringLiteral("Press Update to continue")}));
    EXPECT_EQ(mark(), "N");
    EXPECT_EQ(snapshot(), before);

    dialogs->clear();
    r = run("Allowance", "No,Value\n1,5,x\n", opts(3));
    EXPECT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(earnings("    1"), QStringList({"1:3:0:5"}));
}

TEST_F(ImportRunTest, FailureInTheWritePassKeepsNothing)
{
    earn("    1", 1, 12, 99);
    commit();
    const auto before = snapshot();
    ImportOptions o = opts(12);
    o.afterWrite = [](int line) {
        if (line == 3) throw qv::DbError("forced failure");
    };
    const auto r = run("Allowance", "No,Value\n1,5,x\n2,6,x\n3,7,x\n", o);
    EXPECT_FALSE(r.committed);
    EXPECT_TRUE(r.message.startsWith("The import failed and nothing has been changed"));
    EXPECT_EQ(snapshot(), before);
}

TEST(ImportRunChild, WriteAndDie)
{
    const QByteArray file = qgetenv("QV_IMPORT_CHILD_DB");
    if (file.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(file));
    qv::dm().ibquorin.open();
    qv::Context& c = qv::ctx();
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    c.c3finalfds = "N";
    c.fromperiod = c.toperiod = 1;
    ImportOptions o;
    o.entry = "Allowance";
    o.code = 12;
    o.pptIncluded = false;
    o.afterWrite = [](int line) {
        if (line == 3) std::raise(SIGKILL);
    };
    qv::import::runImport(o, QString::fromLocal8Bit(qgetenv("QV_IMPORT_CHILD_FILE")));
    FAIL() << "the run was not stopped";
}

TEST_F(ImportRunTest, KilledWritePassLeavesEverythingAsBefore)
{
    earn("    1", 1, 12, 99);
    commit();
    const auto before = snapshot();
    const QString path = file("No,Value\n1,5,x\n2,6,x\n3,7,x\n");
    const QString db = qv::dm().ibquorin.databaseName();
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    qputenv("QV_IMPORT_CHILD_FILE", QFile::encodeName(path));
    const int status = qvtest::runChildTest("ImportRunChild.WriteAndDie", "QV_IMPORT_CHILD_DB", QFile::encodeName(db));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
