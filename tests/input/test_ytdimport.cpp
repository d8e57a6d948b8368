// "Import YTD Totals": a file's lines become the employees' period-0 take-on, in the fixed and the
// code-header layouts; a second import of the same file, or one after a take-on screen, replaces
// the period 0 and adds nothing twice; a hostile file is refused by line with nothing changed; a
// run killed part way keeps nothing but the lock, which the override clears.
#include "common/companytest.h"
#include "common/context.h"
#include "common/runlock.h"
#include "db/qvdtmscr.h"
#include "input/ytdimport.h"
#include "periods/takeon.h"
#include "support/childrun.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <map>

namespace {

// The tables that snapshot() compares before and after a run. QVCOMPANY and QVPARAM are not among
// them, so a run lock left on or a changed pay flag does not show as a difference and has to be
// read on its own. A further table that the import writes must be added here, or the "nothing
// changed" checks would miss it.
const QStringList kTables = {"QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVYTDCALLOW", "QVYTDCDEDN",
                             "QVYTDMONEY", "QVYTDCOMP", "QVCOTOTS", "QVCONTROL"};

// Each test starts from the seeded company and imports through import(), which writes the text to
// a real file first, so that reading and splitting the lines is tested along with the posting.
class YtdImportTest : public qvtest::CompanyTest {
public:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir dir;

    void SetUp() override
    {
        CompanyTest::SetUp();
        seed();
    }
    // Two employees share pay point 001 with a master salary of 950, a figure the import files do
    // not contain, so an amount taken from the master can be told from one read in the file. The
    // pay flag starts at 'Y' so that the import's change to 'N' can be seen.
    void seed()
    {
        exec("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2poweron, c2country) values ('ABC', 'Test', 2024, 3, 'N', 'Zim')");
        exec("insert into qvparam (p7comp, p7flag87) values ('ABC', 'Y')");
        exec("insert into qvppt (p1comp, p1ppt) values ('ABC', '001')");
        for (const char* n : {"00001", "00002"})
            exec("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1cost, m1current, m1salary) values ('ABC', ?, 'Moyo', '001', "
                 "'ADMIN', 'Y', 950)",
                 {QString::fromLatin1(n)});
        // Committed before any import, so that these rows stand even when the import's own work is
        // undone.
        qv::dm().ibquorin.commit();
        qv::ctx().c2country = "Zim";
    }
    // Every call writes to the same path and truncates it, so a later text replaces the earlier
    // one. A path kept by a test holds the right text just until the next call.
    QString file(const QString& text)
    {
        const QString path = dir.filePath(QStringLiteral("abc inytd.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }
    bool import(const QString& text, bool fixed = true, const QString& header = "2", qv::YtdImportResult* r = nullptr)
    {
        qv::YtdImportOptions o;
        o.path = file(text);
        o.fixedLayout = fixed;
        o.headerText = header;
        const bool ok = qv::importytdtotals(o, r);
        // Committed after a failed import too: anything a refused run had left in the open
        // transaction would be kept and show up in the next snapshot.
        qv::dm().ibquorin.commit();
        return ok;
    }
    double num(const QString& sql) { return scalar(sql).toDouble(); }
    // Compares money as whole cents, as a decimal such as 4.37 has no exact double. A null
    // converts to 0, so an expected 0 does not prove that a row holds the figure.
    long long cents(const QString& sql) { return std::llround(num(sql) * 100); }
    std::map<QString, QStringList> snapshot()
    {
        // Ends the open transaction, so that the rows are read in a new one and include what
        // another process has committed since.
        qv::dm().ibquorin.commit();
        std::map<QString, QStringList> s;
        for (const QString& t : kTables) s[t] = qvtest::tableRows(t, t.startsWith("QVYTD") && t != "QVYTDALLOW" && t != "QVYTDDEDN");
        return s;
    }
};

// The blank second line counts as one of the two header lines. The figures agree with each other:
// 1000 salary + 200 allowances = 1200 gross, less 150, 30 and 20 = 1000 net. Employee "1" has to
// be matched to the stored number 00001.
const QString kFixed = "Ppt,Number,Surname,First,Salary\n\n"
                       "001,1,Moyo,Tendai,1000,200,1200,150,30,20,1000,45,10,1200,\n";

TEST_F(YtdImportTest, FixedLayoutPostsThePeriodZeroAndASecondImportAddsNothing)
{
    // The second round expects the very figures of the first. An import that added to the period 0
    // instead of replacing it would give 200000 cents of salary in round 1.
    for (int round = 0; round < 2; ++round) {
        qv::YtdImportResult r;
        ASSERT_TRUE(import(kFixed, true, "2", &r)) << r.message.toStdString();
        EXPECT_EQ(r.written, 1);
        const QString t = "select %1 from qvtran where t1number = '00001' and t1period = 0 and t1year = 2024";
        for (const auto& [col, want] : std::vector<std::pair<const char*, long long>>{
                 {"t1salary", 100000}, {"t1netsal", 100000}, {"t1allows", 20000}, {"t1gross", 120000}, {"t1paye", 15000},
                 {"t1dedns", 3000}, {"t1odedns", 2000}, {"t1net", 100000}, {"t1nssae", 4500}, {"t1nssac", 4500}, {"t1nece", 1000},
                 {"t1necc", 1000}, {"t1nssai", 120000}, {"t1aids", 437}})
            EXPECT_EQ(cents(t.arg(col)), want) << col << " round " << round;
        // The 200.00 of allowances is kept under code 92 and the 30.00 of deductions under code
        // 87, while the 20.00 of other deductions goes to the year totals as code 1.
        EXPECT_EQ(qvtest::tableRows("QVYTDALLOW", false).size(), 2);
        EXPECT_EQ(cents("select y1amt from qvytdallow where y1allow = 92 and y1seq = 92"), 20000);
        EXPECT_EQ(cents("select y2amt from qvytddedn where y2dedn = 87 and y2seq = 87"), 3000);
        // The year totals and the company's period-0 totals hold the file once.
        EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), 100000);
        EXPECT_EQ(cents("select y6amt from qvytdcallow where y6allow = 0"), 100000);
        EXPECT_EQ(cents("select y8amt from qvytdless where y8dedn = 100"), 15000);
        EXPECT_EQ(cents("select y7amt from qvytdcdedn where y7dedn = 1"), 2000);
        EXPECT_EQ(cents("select c7gross from qvcotots where c7ppt = '999' and c7period = 0"), 120000);
        EXPECT_EQ(cents("select c7nssaamt from qvcotots where c7ppt = '999' and c7period = 0"), 4500);
        // The one period-0 row is the company total '999' read above, so the import makes no row
        // for the pay point.
        EXPECT_EQ(num("select count(*) from qvcotots where c7period = 0"), 1);
        // The control rows are found by code: salary is sequence 0 on the allowance side, and the
        // 150.00 of PAYE is sequence 100 on the deduction side.
        EXPECT_EQ(cents("select c6aamt from qvcontrol where c6seq = 0 and c6ppt = '999'"), 100000);
        EXPECT_EQ(cents("select c6damt from qvcontrol where c6seq = 100"), 15000);
        EXPECT_EQ(scalar("select p7flag87 from qvparam").toString().trimmed(), "N");
    }
    // After a screen's take-on of the employee the import replaces it: the screen's pay totals go.
    qv::takeon::SingleFigures f;
    // 700 differs from the file's 1000, so a take-on added to instead of replaced would show as
    // 1700.00 in the year's earnings.
    f.salary = 700;
    ASSERT_TRUE(qv::takeon::saveTakeOn(qv::takeon::singleTakeOn("00001", 2024, f)).isEmpty());
    qv::dm().ibquorin.commit();
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), 70000);
    ASSERT_TRUE(import(kFixed));
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), 0);
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), 100000);
    // The import writes no total for the pay point, so a salary the take-on had left there would
    // still be found by this query.
    EXPECT_EQ(cents("select c7salary from qvcotots where c7ppt = '001' and c7period = 0"), 0);
}

// The data lines have a first-name cell that the header lacks, so a code's amount is one cell to
// the right of its place in the header: A0 takes 1000, A92 takes 0, X takes the 999 that must not
// be posted, D91 takes 45 and D100 takes 150. Net is 1000 - 45 - 150 = 805.
TEST_F(YtdImportTest, CodeHeaderLayoutTakesEachColumnsAmount)
{
    // A one-character header cell takes a column of its own: the amount of D100 is the last cell.
    const QString text = "Ppt,Number,Name,A0,A92,X,D91,D100,end,\n"
                         "Heading\n"
                         "001,00002,Moyo,T,1000,0,999,45,150,\n";
    qv::YtdImportResult r;
    ASSERT_TRUE(import(text, false, "2", &r)) << r.message.toStdString();
    const QString t = "select %1 from qvtran where t1number = '00002' and t1period = 0";
    EXPECT_EQ(cents(t.arg("t1gross")), 100000);
    EXPECT_EQ(cents(t.arg("t1net")), 80500);
    EXPECT_EQ(cents(t.arg("t1paye")), 15000);
    EXPECT_EQ(cents(t.arg("t1nssae")), 4500);
    EXPECT_EQ(cents(t.arg("t1nssai")), 95000);   // the master salary
    EXPECT_EQ(num("select count(*) from qvytdallow where y1number = '00002' and y1period = 0"), 1);   // 92 was 0
    EXPECT_EQ(cents("select y2amt from qvytddedn where y2dedn = 100"), 15000);
    EXPECT_EQ(cents("select c6damt from qvcontrol where c6seq = 91"), 4500);
}

struct Hostile {
    const char* name;
    const char* text;
    bool fixed;
    const char* refusal;   // a text of the refused line
};

class HostileFiles : public YtdImportTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFiles, AreRefusedByLineWithNothingChanged)
{
    ASSERT_TRUE(import(kFixed));
    const auto before = snapshot();
    const Hostile h = GetParam();
    qv::YtdImportResult r;
    EXPECT_FALSE(import(QString::fromUtf8(h.text), h.fixed, "2", &r));
    ASSERT_EQ(r.refused.size(), 1) << r.message.toStdString();
    EXPECT_TRUE(r.refused[0].contains(QString::fromUtf8(h.refusal))) << r.refused[0].toStdString();
    EXPECT_EQ(snapshot(), before);
}

// 1e5 would pass an ordinary text-to-number conversion, so the import has to be stricter than
// that. The two header cases have sound data lines and are refused for a code cell that starts
// with A but has no whole number after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFiles,
    ::testing::Values(Hostile{"Exponent", "h\nh\n001,1,M,T,1e5,0,0,0,0,0,0,0,0,0,\n001,2,M,T,5,0,5,0,0,0,5,0,0,0,\n", true, "Line 3"},
                      Hostile{"CurrencyLetter", "h\nh\n001,2,M,T,US$5,0,5,0,0,0,5,0,0,0,\n", true, "\"US$5\""},
                      Hostile{"HeaderCodeNotWhole", "Ppt,No,Name,A0,A9x,end\nh\n001,2,M,T,5,5,\n", false, "A9x"},
                      Hostile{"HeaderNoCode", "Ppt,No,Name,AA,end\nh\n001,2,M,T,5,\n", false, "Line 1"},
                      Hostile{"NumberTooLong", "h\nh\n001,1234567,M,T,5,0,5,0,0,0,5,0,0,0,\n", true, "1234567"}),
    [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// An unknown pay point or employee is skipped and listed while the other lines are posted, unlike
// a badly formed cell, which refuses the file.
TEST_F(YtdImportTest, UnknownPayPointsAndEmployeesAreListedAndAHeaderCountMustBeANumber)
{
    qv::YtdImportResult r;
    ASSERT_TRUE(import("h\nh\n007,1,M,T,5,0,5,0,0,0,5,0,0,0,\n001,00009,M,T,5,0,5,0,0,0,5,0,0,0,\n001,2,M,T,5,0,5,0,0,0,5,0,0,0,\n", true,
                       "2", &r));
    EXPECT_EQ(r.written, 1);
    ASSERT_EQ(r.skipped.size(), 2);
    EXPECT_TRUE(r.skipped[0].startsWith("Line 3")) << r.skipped[0].toStdString();
    EXPECT_TRUE(r.skipped[1].contains("employee not found")) << r.skipped[1].toStdString();
    const auto before = snapshot();
    EXPECT_FALSE(import(kFixed, true, "two"));
    EXPECT_TRUE(dialogs->saw(qv::kHeaderCountNotNumber));
    EXPECT_EQ(snapshot(), before);
}

// The child's part of the kill test: import on the parent's file and die after the first line.
TEST(YtdImportChild, RunAndDie)
{
    // Without the database name from the parent the test skips itself, so an ordinary run of all
    // the tests does not import or kill anything.
    const QByteArray db = qgetenv("QV_YTDIMPORT_CHILD_DB"), path = qgetenv("QV_YTDIMPORT_CHILD_FILE");
    if (db.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(db));
    qv::dm().ibquorin.open();
    // There is no fixture here to fill the context, so the company and its years are set by hand
    // to match the parent's database.
    qv::Context& c = qv::ctx();
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    qv::YtdImportOptions o;
    o.path = QString::fromLocal8Bit(path);
    // SIGKILL cannot be caught, so no destructor, rollback or unlocking code of the program runs
    // after the first line is written.
    o.afterWrite = [](int) { std::raise(SIGKILL); };
    qv::importytdtotals(o);
    FAIL() << "the run was not stopped";
}

TEST_F(YtdImportTest, KilledRunLeavesEverythingButTheLockWhichTheOverrideClears)
{
    ASSERT_TRUE(import(kFixed));
    // Employee 1 now has 2000 where the first import gave 1000, so the figures tell which file was
    // posted last.
    const QString path = file("h\nh\n001,1,M,T,2000,0,2000,0,0,0,2000,0,0,0,\n001,2,M,T,5,0,5,0,0,0,5,0,0,0,\n");
    const auto before = snapshot();
    const QString dbfile = qv::dm().ibquorin.databaseName();
    // The parent lets go of the database before the child opens it, and has taken the file's name
    // beforehand.
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    qputenv("QV_YTDIMPORT_CHILD_FILE", QFile::encodeName(path));
    const int status = qvtest::runChildTest("YtdImportChild.RunAndDie", "QV_YTDIMPORT_CHILD_DB", QFile::encodeName(dbfile));
    qunsetenv("QV_YTDIMPORT_CHILD_FILE");
    // Tells the kill from a child that failed, skipped or ended by itself, any of which would make
    // the checks below meaningless.
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    // The lock outlives the killed run while the postings do not, so it must be committed before
    // them, apart from their transaction.
    EXPECT_EQ(scalar("select c2poweron from qvcompany").toString().trimmed(), "Y");
    EXPECT_EQ(snapshot(), before);

    // The next run meets the lock; full access overrides it, and the run after it imports.
    qv::ctx().accesslevel = "Y";
    dialogs->answer(qv::Answer::Yes);
    qv::YtdImportOptions o;
    o.path = path;
    // The overriding run clears the lock and returns false without importing; it takes a second
    // call to post the file.
    EXPECT_FALSE(qv::importytdtotals(o));
    qv::dm().ibquorin.commit();
    EXPECT_EQ(scalar("select c2poweron from qvcompany").toString().trimmed(), "N");
    ASSERT_TRUE(qv::importytdtotals(o));
    qv::dm().ibquorin.commit();
    // 2000.00 and not 3000.00: the first import's 1000.00 was replaced.
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), 200000);
}

} // namespace
