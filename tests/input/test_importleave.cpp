// The leave imports of the standard import ("K" leave taken, "&" leave journals, "%" leave
// allowances) beside a second company with the same employee numbers.
#include "importbooktest.h"

using namespace importtest;
using qv::import::ImportOptions;

namespace {

class ImportLeaveTest : public ImportBookTest {
protected:
    void SetUp() override
    {
        ImportBookTest::SetUp();
        // A waged company, leave and time in days, 22 normal days: the leave rate is the daily rate.
        qv::Context& c = qv::ctx();
        c.c2sw = "W";
        c.c2leavewa = "W";
        c.c2normaltime = 22;
        c.c2lvepp = 22;
        exec("update QVMASTER set M1RATE = 12.345, M1NORMALDAYS = 0");
        commit();
    }
    QStringList leave(const QString& comp = "ABC")
    {
        return list("select L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3DATEFROM, L3TO, L3PAYDATE, L3SEM, L3ACTYEAR, L3QTY, "
                    "L3VALUE, L3TDESC, L3LDESC, L3COMMENT, L3REFER from QVLTRAN where L3COMP = ? order by L3NUMBER, L3FROM",
                    {comp});
    }
};

TEST_F(ImportLeaveTest, LeaveTakenIsValuedAtTheLeaveRate)
{
    const auto other = books("XYZ");
    const QByteArray file = "Ppt,No,Days\n"
                            "1,1,3,02/05/2025,04/05/2025,REF12345,Annual leave,Moyo,x\n"
                            "1,2,2.5,2/5/2025,,R,,Dube,x\n"
                            "1,3,0,2/5/2025,,R,,Sibanda,x\n"         // 0 days
                            "1,123,2,,,R,,Ncube,x\n"                 // no from date
                            "9,45,2,2/5/2025,,R,,Ncube,x\n";        // pay point not on file
    // The same employee and from date again: the row of one would replace the other's.
    const auto before = books();
    const auto twice = run("Leave Taken", file + "1,2,1,2/5/2025,,R2,,Dube,x\n", opts());
    EXPECT_FALSE(twice.committed);
    EXPECT_EQ(twice.refused, QStringList({"Line 7, employee 2: line 3 is for the same employee and from date 02/05/2025; a file gives each one line"}));
    EXPECT_EQ(books(), before);

    const auto r = run("Leave Taken", file, opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(leave(), QStringList({"    1|2024|3|LE|T|2025/05/02|02/05/2025|04/05/2025|02/05/2025|1|2024|-3|-37.03|Leave Taken|Normal Leave|"
                                    "Annual leave|REF1234",
                                    "    2|2024|3|LE|T|2025/05/02|02/05/2025||02/05/2025|1|2024|-2.5|-30.86|Leave Taken|Normal Leave||R"}));
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 3: 0 days", "Line 5, employee 123: no from date",
                                      "Line 6, employee 00045: pay point 9 not on file"}));
    EXPECT_EQ(books("XYZ"), other);

    // A later file's line for the same from date replaces the row: 1 day at 12.345.
    ASSERT_TRUE(run("Leave Taken", "Ppt,No,Days\n1,2,1,2/5/2025,,R2,,Dube,x\n", opts()).committed);
    EXPECT_EQ(list("select L3QTY, L3VALUE, L3REFER from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '    2'"), QStringList({"-1|-12.34|R2"}));

    // 3 days at 12.345 are 37.035 and 2.5 days 30.8625: written in cents (a half cent goes down).
    run("Leave Taken", "Ppt,No,Days\n1,2,2.5,2/5/2025,,R,,Dube,x\n", opts());
    EXPECT_EQ(list("select L3VALUE from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '    2'"), QStringList({"-30.86"}));
}

TEST_F(ImportLeaveTest, LeaveTakenWithoutHoursPerDayIsRefusedBeforeAnything)
{
    qv::ctx().c2hpday = 0;
    const auto before = books();
    const auto r = run("Leave Taken", "Ppt,No,Days\n1,1,3,02/05/2025,,R,,Moyo,x\n", opts());
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message), QStringList({qv::import::kHoursPerDay}));
    EXPECT_EQ(books(), before);
}

TEST_F(ImportLeaveTest, BadLeaveLinesRefuseTheFile)
{
    const BadLine cases[] = {
        {"taken: days not a number", "Leave Taken", "1,1,3d,02/05/2025,,R,,Moyo,x\n", "is not a plain number"},
        {"taken: no real from date", "Leave Taken", "1,1,3,30/02/2025,,R,,Moyo,x\n", "is not a date"},
        {"taken: no real to date", "Leave Taken", "1,1,3,02/05/2025,2025-05-40,R,,Moyo,x\n", "is not a date"},
        {"journal: a formula", "Leave Jnl", "1,=B2,x\n", "is not a plain number"},
        {"allowance: thousands comma in quotes", "Leave Allow", "1,\"1,500.00\",x\n", "quote"},
    };
    for (const BadLine& c : cases) {
        ImportOptions o = opts(0, c.entry == "Leave Taken");
        o.headerLines = 2;
        ASSERT_NO_FATAL_FAILURE(expectRefusedWhole(c, "h1\nh2\n" + c.line, o));
    }
}

TEST_F(ImportLeaveTest, JournalsOnThePayDate)
{
    const auto other = books("XYZ");
    qv::ctx().c2paydate = "31/3/24";
    // Two journals of one employee in one file: one would replace the other.
    const auto before = books();
    const auto twice = run("Leave Jnl", "No,Days\n1,-2.5,x\n2,0,x\n3,,x\n1,1.23456,x\n", opts());
    EXPECT_FALSE(twice.committed);
    EXPECT_EQ(twice.refused, QStringList({"Line 5, employee 1: line 2 is for the same employee; a file gives each one line"}));
    EXPECT_EQ(books(), before);

    const auto r = run("Leave Jnl", "No,Days\n1,-2.5,x\n2,0,x\n3,,x\n", opts());
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.skipped, QStringList({"Line 4, employee 3: no value"}));
    // A second journal of the same employee in the period, from a later file, replaces the first; 0 is written.
    ASSERT_TRUE(run("Leave Jnl", "No,Days\n1,1.23456,x\n", opts()).committed);
    EXPECT_EQ(leave(), QStringList({"    1|2024|3|LE|J|2024/03/31|31/03/2024|31/03/2024|31/03/2024|1|2024|1.2346|0|Journal|Normal Leave|Excel Input|",
                                    "    2|2024|3|LE|J|2024/03/31|31/03/2024|31/03/2024|31/03/2024|1|2024|0|0|Journal|Normal Leave|Excel Input|"}));
    EXPECT_EQ(books("XYZ"), other);
}

// The period (and tax year) the operator chose on the screen decides, whatever the context's range
// says: a period with a history row is closed and keeps its figure, the file refused whole; the
// open period (3 of 2024) takes the allowance in the money record, which its pay then carries; a
// period not started yet writes nothing.
TEST_F(ImportLeaveTest, LeaveAllowanceGoesToThePeriodChosen)
{
    for (int period : {1, 2})
        // By hand: his history of two periods holding only the leave allowance, 5 each, so that the
        // one the import writes shows (no pay run is made on this bare-row company).
        exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1LVEALLOW) values ('ABC', '    1', 2024, ?, 5)", {period});
    // A period of the tax year before, the same period number: a 2023 year paid and closed would
    // need a company taken on a year earlier, and this one is made of bare rows.
    exec("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1LVEALLOW) values ('ABC', '    1', 2023, 1, 5)");
    commit();
    qv::ctx().viewyear = 2024;
    qv::ctx().toperiod = 2;
    struct Case {
        int year, period;
        bool committed;
        const char* money;   // his money record's leave allowance after the run
    };
    const char* const history = "2023|1|5;2024|1|5;2024|2|5";
    for (const Case& k : {Case{0, 1, false, "0"}, Case{2023, 1, false, "0"}, Case{0, 0, false, "0"}, Case{2024, 3, true, "70"},
                          Case{2024, 4, true, "0"}}) {
        SCOPED_TRACE(QStringLiteral("year %1 period %2").arg(k.year).arg(k.period).toStdString());
        exec("update QVMONEY set M2LVEALLOW = 0");
        commit();
        const auto before = books();
        ImportOptions o = opts();
        o.year = k.year;
        o.period = k.period;
        const auto r = run("Leave Allow", "h1\nh2\n1,70,x\n", o);
        EXPECT_EQ(r.committed, k.committed) << r.message.toStdString();
        if (!k.committed) {
            ASSERT_EQ(r.refused.size(), 1);
            EXPECT_TRUE(r.refused[0].contains("is closed")) << r.refused[0].toStdString();
            EXPECT_EQ(books(), before);
        }
        EXPECT_EQ(list("select T1YEAR, T1PERIOD, T1LVEALLOW from QVTRAN where T1COMP = 'ABC' order by T1YEAR, T1PERIOD").join(';'),
                  QString::fromLatin1(history));
        EXPECT_EQ(list("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'").join(';'), QString::fromLatin1(k.money));
        EXPECT_EQ(list("select M2LVEALLOW from QVMONEY where M2COMP = 'XYZ' and M2NUMBER = '    1'").join(';'), QStringLiteral("0"));
    }
}

} // namespace

namespace {

// Journals are dated on the pay date: without one nothing is written (loans' write-offs too).
TEST_F(ImportLeaveTest, NoPayDateRefusesTheDatedImports)
{
    qv::ctx().c2paydate.clear();
    for (const QString& entry : {QStringLiteral("Leave Jnl"), QStringLiteral("CABS Loans")}) {
        dialogs->clear();
        const auto before = books();
        const auto r = run(entry, "h1\nh2\n1,2,x,1,Jo,Moyo,x\n", opts());
        EXPECT_FALSE(r.committed) << entry.toStdString();
        EXPECT_TRUE(dialogs->last().startsWith("The pay date of the period is not set")) << entry.toStdString();
        EXPECT_EQ(books(), before) << entry.toStdString();
    }
}

} // namespace
