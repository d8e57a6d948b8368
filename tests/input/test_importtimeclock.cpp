// The time clocks' exports: EziTime (fixed columns), Baztech (CSV) and Time Link ("timeclk.csv").
#include "importtest.h"
#include "db/dberror.h"
#include "input/timeclock.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::ClockLayout;
using qv::import::ClockOptions;

namespace {

// Eleven columns of time: hours in nine, minutes in two.
QString clock(int hours, int minutes) { return QString::number(hours).rightJustified(9) + QString::number(minutes).rightJustified(2, '0'); }
// An EziTime line: number in columns 6-10, normal time 14-24, overtime at 1.5 26-36 and at 2 38-48.
QByteArray ezi(const QString& no, const QString& normal, const QString& ot1 = clock(0, 0), const QString& ot2 = clock(0, 0))
{
    return ("     " + no.rightJustified(5) + "   " + normal + " " + ot1 + " " + ot2 + "\r\n").toLatin1();
}

class TimeClockTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2timehd = c.c2otimehd = QStringLiteral("H");
        c.c2normaltime = 5;
        c.p7acode1 = 5;
        c.p7acode2 = c.p7acode3 = c.p7acode4 = 0;
        c.p7sector = QStringLiteral("Com");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVQUEST (Q1COMP, Q1SEQ, Q1OTIME1, Q1OTIME2) values (?, '0', 0, 0)", {comp});
            allow(comp, 13, "O", 2);
        }
        exec("update QVMASTER set M1RATE = 2.4, M1STIME = 9");
        exec("update QVPMASTER set P5ENDYR = 2023 where P5NUMBER = '   77'");
        commit();
    }
    qv::import::ImportResult clockRun(const QByteArray& body, ClockOptions o = {})
    {
        if (o.code1 == 0) o.code1 = 12;
        if (o.code2 == 0) o.code2 = 13;
        const auto r = qv::import::runClockImport(o, file(body, "clock.asc"));
        commit();
        return r;
    }
    qv::import::ImportResult linkRun(const QByteArray& body, bool mark, std::function<void(int)> afterWrite = {})
    {
        const auto r = qv::import::runTimeLinkImport(mark, file("No,Name,x,Days,OT1,OT2\n" + body, "timeclk.csv"), nullptr, std::move(afterWrite));
        commit();
        return r;
    }
    // days, short time and absent mark of QVMASTER, then days and absent mark of QVPMASTER.
    QString state(const QString& n, const QString& comp = "ABC")
    {
        return text("select cast(M1DAYS as numeric(18, 4)) || '|' || cast(M1STIME as numeric(18, 4)) || '|' || M1ABSENT || '|' || "
                    "cast(coalesce(P5DAYS, 0) as numeric(18, 4)) || '|' || P5ABSENT from QVMASTER join QVPMASTER on P5COMP = M1COMP and P5NUMBER = M1NUMBER "
                    "and P5PPT = M1PPT where M1COMP = ? and M1NUMBER = ?",
                    {comp, n});
    }
};

TEST(ClockTime, MinutesRoundUpToTheQuarterHour)
{
    const struct {
        QString columns;
        double hours;   // -1: not a time
    } cases[] = {
        {clock(7, 0), 7},          {clock(7, 1), 7.25},  {clock(7, 15), 7.25},    {clock(7, 16), 7.5},       {clock(7, 20), 7.5},
        {clock(7, 31), 7.75},      {clock(7, 45), 7.75}, {clock(7, 46), 8},       {clock(7, 59), 8},         {QString(11, ' '), 0},
        {"        7  ", 7},        {"       7a15", -1},   {"        7x5", -1},     {"       -715", -1},
    };
    for (const auto& c : cases) {
        const auto v = qv::import::clockTime(c.columns);
        if (c.hours < 0)
            EXPECT_FALSE(v.has_value()) << c.columns.toStdString();
        else
            EXPECT_EQ(v ? double(*v) : -99, c.hours) << c.columns.toStdString();
    }
}

TEST_F(TimeClockTest, EziTimeDaysShortTimeAndUnits)
{
    qv::Context& c = qv::ctx();
    c.c2timehd = QStringLiteral("D");   // normal time in days, the clock in hours, 8 hours a day
    const auto r = clockRun(ezi("1", clock(36, 0)) + ezi("2", clock(40, 0)) + ezi("123", clock(44, 0)));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(state("    1"), "5.0000|0.5000|N|5.0000|N");   // 36 hours are 4.5 days of 5
    EXPECT_EQ(state("    2"), "5.0000|0.0000|N|5.0000|N");
    // 44 hours are 5.5 days: the half day above the normal time is no short time (a negative one
    // would be paid as a negative deduction), and it is no overtime either.
    EXPECT_EQ(state("  123"), "5.0000|0.0000|N|5.0000|N");
    EXPECT_EQ(earnings("  123"), QStringList());
    EXPECT_EQ(state("    1", "XYZ"), "26.0000|9.0000|N|0.0000|N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");
    EXPECT_EQ(text("select Q1OTIME1 || '/' || Q1OTIME2 from QVQUEST where Q1COMP = 'ABC'"), "12/13");
    EXPECT_EQ(text("select Q1OTIME1 || '/' || Q1OTIME2 from QVQUEST where Q1COMP = 'XYZ'"), "0/0");
    ClockOptions no;
    no.showShortTime = false;
    ASSERT_TRUE(clockRun(ezi("1", clock(36, 0)), no).committed);
    EXPECT_EQ(state("    1"), "36.0000|0.5000|N|36.0000|N");   // stored as clocked; the short time untouched
}

TEST_F(TimeClockTest, OvertimeLinesForEveryEmployeeWithOvertime)
{
    earn("    1", 1, 5, 30);    // an automatic allowance
    earn("    1", 2, 13, 99);   // overtime at 2 of an earlier run
    earn("    2", 1, 5, 30);
    earn("    3", 1, 12, 77);   // no figures at all: kept
    commit();
    // Both with overtime: the second employee's lines are made as the first's were.
    const auto r = clockRun(ezi("1", clock(40, 0), clock(3, 0)) + ezi("2", clock(40, 0), clock(1, 30), clock(2, 0)) + ezi("3", clock(5, 0)));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(earnings("    1"), QStringList({"1:12:3:10.8"}));   // 2.40 x 3 x 1.5; the zero figure removes code 13
    EXPECT_EQ(earnings("    2"), QStringList({"1:12:1.5:5.4", "2:13:2:9.6"}));
    EXPECT_EQ(state("    3"), "5.0000|0.0000|N|5.0000|N");
    ClockOptions no;
    no.showShortTime = false;
    ASSERT_TRUE(clockRun(ezi("3", clock(5, 0)), no).committed);
    EXPECT_EQ(earnings("    3"), QStringList({"1:12:0:77"}));   // no overtime or short time: his lines stay
}

TEST_F(TimeClockTest, BaztechFieldsAndAssumeAbsent)
{
    ClockOptions o;
    o.layout = ClockLayout::Baztech;
    o.assumeAbsent = true;
    const auto r = clockRun("x,No,Surname,First,Days,OT1,OT2,More,ST\n"
                            "a,1,Moyo,T,4,2,,0,1\n"
                            "a,,Nobody,T,4,2,,0,1\n"
                            "a,808,Gone,T,4,0,0,0,0\n",
                            o);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(state("    1"), "5.0000|1.0000|N|5.0000|N");
    EXPECT_EQ(earnings("    1"), QStringList({"1:12:2:7.2"}));
    EXPECT_EQ(state("    2"), "0.0000|9.0000|Y|0.0000|Y");        // not in the file: absent
    EXPECT_EQ(state("   77"), "26.0000|9.0000|N|0.0000|N");       // left last year: untouched
    EXPECT_EQ(state("    2", "XYZ"), "26.0000|9.0000|N|0.0000|N");
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(r.skipped.first().contains("808"));
}

TEST_F(TimeClockTest, FurnitureOvertimeAtTheEmployeesGradeInOneLine)
{
    qv::Context& c = qv::ctx();
    c.p7sector = QStringLiteral("Fur");
    c.periodsinyear = 12;
    allow("ABC", 1, "O", 1.5);
    exec("insert into QVGRADE (G1COMP, G1GRADE, G1USDPORTION) values ('ABC', 'G1', 120)");
    exec("insert into QVGRADE (G1COMP, G1GRADE, G1USDPORTION) values ('ABC', 'G2', 240)");
    exec("update QVMASTER set M1GRADE = 'G2' where M1COMP = 'ABC' and M1NUMBER = '    1'");
    commit();
    const auto r = clockRun(ezi("1", clock(40, 0), clock(2, 0), clock(1, 0)));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(earnings("    1"), QStringList({"1:1:3:100"}));   // 240 / 12 = 20 an hour: 2 x 1.5 x 20 + 1 x 2 x 20
}

TEST_F(TimeClockTest, BadClockFilesChangeNothing)
{
    for (int seq = 1; seq <= 20; ++seq) earn("    3", seq, 100 + seq, 1);
    commit();
    const auto before = snapshot();
    struct Case {
        const char* name;
        ClockLayout layout;
        QByteArray body;
        const char* otime;   // the overtime unit
        double hpday;
    } cases[] = {
        {"hours per day 0", ClockLayout::EziTime, ezi("1", clock(8, 0)), "D", 0},
        {"time not a number", ClockLayout::EziTime, ezi("1", clock(8, 0)) + ezi("2", "      8.5 0"), "H", 8},
        {"no free line", ClockLayout::EziTime, ezi("1", clock(8, 0), clock(1, 0)) + ezi("3", clock(8, 0), clock(1, 0)), "H", 8},
        {"Baztech days not a number", ClockLayout::Baztech, "h\na,1,M,T,four,0,0,0,0\n", "H", 8},
        {"Baztech number too long", ClockLayout::Baztech, "h\na,123456,M,T,4,0,0,0,0\n", "H", 8},
        // Negative time would become negative overtime lines or a short time longer than the period.
        {"Baztech negative overtime", ClockLayout::Baztech, "h\na,1,M,T,20,-2,0,0,0\n", "H", 8},
        {"Baztech negative days", ClockLayout::Baztech, "h\na,1,M,T,-20,0,0,0,0\n", "H", 8},
        {"Baztech negative short time", ClockLayout::Baztech, "h\na,1,M,T,20,0,0,0,-1.5\n", "H", 8},
    };
    for (const auto& c : cases) {
        qv::ctx().c2otimehd = QString::fromLatin1(c.otime);
        qv::ctx().c2hpday = c.hpday;
        ClockOptions o;
        o.layout = c.layout;
        o.assumeAbsent = true;
        const auto r = clockRun(c.body, o);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    qv::ctx().c2otimehd = QStringLiteral("H");
    ClockOptions o;
    o.assumeAbsent = true;
    o.code1 = 99;   // no such allowance
    EXPECT_FALSE(clockRun(ezi("1", clock(8, 0), clock(1, 0)), o).committed);
    o.code1 = 12;
    EXPECT_FALSE(qv::import::runClockImport(o, dir.filePath("none.asc")).committed);
    o.afterWrite = [](int line) {
        if (line == 2) throw qv::DbError(QStringLiteral("disk full"));
    };
    EXPECT_FALSE(clockRun(ezi("1", clock(8, 0)) + ezi("2", clock(8, 0), clock(1, 0)), o).committed);
    commit();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("select Q1OTIME1 from QVQUEST where Q1COMP = 'ABC'"), "0");
}

TEST_F(TimeClockTest, TimeLinkShortTimeAgainstStoredDaysAndOvertime)
{
    exec("update QVMASTER set M1DAYS = 22 where M1COMP = 'ABC'");
    earn("    1", 1, 1, 50);
    earn("    1", 2, 7, 60);
    earn("    1", 3, 2, 70);
    earn("    2", 4, 0, 5);
    commit();
    const auto r = linkRun("1,Moyo,x,20,3,1.25\n  999,Clock,x,1,1,1\n2,Moyo,x,21.5,,\n123,Sibanda,x,23.5,,\n", true);
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    // A listed employee keeps his stored days; his short time is those less the days clocked, and
    // none when he clocked more than them.
    EXPECT_EQ(state("    1"), "22.0000|2.0000|N|0.0000|N");
    EXPECT_EQ(state("    2"), "22.0000|0.5000|N|0.0000|N");
    EXPECT_EQ(state("  123"), "22.0000|0.0000|N|0.0000|N");
    EXPECT_EQ(earnings("    1"), QStringList({"1:1:3:10.8", "2:7:0:60", "3:2:1.25:6"}));
    EXPECT_EQ(earnings("    2"), QStringList());   // zero figures: the old line goes, no new one
    // Not in the file: absent with no days (the marking of the button).
    EXPECT_EQ(state("    3"), "0.0000|9.0000|Y|0.0000|Y");
    EXPECT_EQ(state("   77"), "22.0000|9.0000|N|0.0000|N");
    EXPECT_EQ(state("    3", "XYZ"), "26.0000|9.0000|N|0.0000|N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    // F9: without the marking.
    ASSERT_TRUE(linkRun("1,Moyo,x,21,,\n", false).committed);
    EXPECT_EQ(state("    1"), "22.0000|1.0000|N|0.0000|N");
    EXPECT_EQ(state("    2"), "22.0000|0.5000|N|0.0000|N");   // not in this file, not marked
}

TEST_F(TimeClockTest, BadTimeLinkFilesChangeNothing)
{
    for (int seq = 1; seq <= 10; ++seq) earn("    3", seq, 100 + seq, 1);
    commit();
    const auto before = snapshot();
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"three decimals", "1,M,x,20.125,0,0\n"},
        {"not a number", "1,M,x,20,1..5,0\n"},
        {"no free line", "1,M,x,20,1,0\n3,M,x,20,1,0\n"},
        {"negative overtime", "1,M,x,20,0,-1.5\n"},
        {"negative days", "1,M,x,-2,0,0\n"},
    };
    for (const auto& c : cases) {
        const auto r = linkRun(c.body, true);
        EXPECT_FALSE(r.committed) << c.name;
        if (QByteArray(c.name).startsWith("negative"))
            EXPECT_TRUE(r.message.contains(QStringLiteral("is negative: a clock gives no time below nought"))) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    qv::ctx().c2otimehd = QStringLiteral("D");
    qv::ctx().c2hpday = 0;
    EXPECT_FALSE(linkRun("1,M,x,20,0,0\n", true).committed);
    qv::ctx().c2otimehd = QStringLiteral("H");
    EXPECT_FALSE(qv::import::runTimeLinkImport(true, dir.filePath("none.csv")).committed);
    EXPECT_FALSE(linkRun("1,M,x,20,0,0\n2,M,x,20,0,0\n", true, [](int line) {
                     if (line == 3) throw qv::DbError(QStringLiteral("disk full"));
                 }).committed);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
