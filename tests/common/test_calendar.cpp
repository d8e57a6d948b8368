// The period calendar built from a real company database.
#include "common/calendar.h"
#include "common/companytest.h"
#include "common/paystate.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

// Tests here compare two places: the arrays a calendar read fills in the context, and the rows
// stored in qvcodates. A read may correct the former freely, while the latter may change only
// under a PeriodRunScope whose year is the company's tax year.
class Calendar : public CompanyTest {
protected:
    // Goes to the table and not to the context, so a test can tell a rate defaulted in memory from
    // one written back.
    double storedRate(int year, int period)
    {
        return scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                      {year, period}).toDouble();
    }
    // The first six periods of 2024 at their stored rate of 1; four updates.
    void calendar2024()
    {
        addPeriod("ABC", 2024, 1, "25/01/2024", "31/01/2024");
        addPeriod("ABC", 2024, 2, "25/02/2024", "29/02/2024");
        addPeriod("ABC", 2024, 3, "25/03/2024", "31/03/2024");
        // Paid after 5 April, which is what moves this period from the March rate to 13.4823.
        addPeriod("ABC", 2024, 4, "10/04/2024", "10/04/2024");
        addPeriod("ABC", 2024, 5, "25/04/2024", "30/04/2024");
        addPeriod("ABC", 2024, 6, "24/05/2024", "31/05/2024");
        // Marks periods 1 to 4 as updated, leaving 5 and 6 in the calendar without an update.
        for (int p = 1; p <= 4; ++p)
            addUpdate("zzzzzz", 2024, p, QStringLiteral("25/0%1/2024").arg(p));
    }
    // Hides the base class version with its QString parameters, so a test that needs the month
    // number has to call CompanyTest::addPeriod by its full name. An empty sem reaches the table
    // as null.
    void addPeriod(const char* comp, int year, int period, const char* payday, const char* endday, double rate = 1.0,
                   const char* finalfds = "N", const char* sem = "")
    {
        CompanyTest::addPeriod(QString::fromLatin1(comp), year, period, QString::fromLatin1(payday),
                               QString::fromLatin1(endday), rate, QString::fromLatin1(finalfds), QString::fromLatin1(sem));
    }
};

TEST_F(Calendar, Rates2024AreDefaultedInMemoryButAReportDoesNotRewriteThem)
{
    calendar2024();
    // Keeps the fallback for rates of 1 or less neutral, so the figures expected below can come
    // only from the 2024 defaults.
    ctx().periodcrossrate = 1.0;
    a139checkdate();
    const Context& c = ctx();
    EXPECT_EQ(c.yearupdates, 4);
    EXPECT_DOUBLE_EQ(c.periodrate[1], 5903.39);
    EXPECT_DOUBLE_EQ(c.periodrate[2], 8501.28);
    EXPECT_DOUBLE_EQ(c.periodrate[3], 12313.04);
    EXPECT_DOUBLE_EQ(c.periodrate[4], 13.4823);   // paid on 10 April
    EXPECT_DOUBLE_EQ(c.periodrate[5], 13.4823);   // later rows copy their predecessor
    EXPECT_DOUBLE_EQ(c.periodrate[6], 13.4823);
    // Slot 0 is no period of its own: it carries the rate of the last updated period, here period
    // 4 and not the calendar's last, 6.
    EXPECT_DOUBLE_EQ(c.periodconvrate[0], c.periodconvrate[4]);
    // An enquiry leaves the stored history alone.
    for (int p = 1; p <= 6; ++p)
        EXPECT_DOUBLE_EQ(storedRate(2024, p), 1.0) << p;
}

TEST_F(Calendar, ARunOnItsOwnYearStoresThe2024DefaultRates)
{
    calendar2024();
    {
        // The inner block ends the run before the checks, so periodrun must be off again at the
        // next line. The fixture sets both the viewed year and the tax year to 2024, which lets
        // this run write.
        PeriodRunScope run;
        a139checkdate();
    }
    EXPECT_FALSE(ctx().periodrun);
    // The leading 0 is padding that lets the period number serve as the index.
    const double expected[] = {0, 5903.39, 8501.28, 12313.04, 13.4823, 13.4823, 13.4823};
    for (int p = 1; p <= 6; ++p)
        EXPECT_DOUBLE_EQ(storedRate(2024, p), expected[p]) << p;
}

TEST_F(Calendar, ARunOnAnotherYearDoesNotRewriteThatYear)
{
    calendar2024();
    ctx().c2taxyear = 2025;   // the run owns 2025; the viewed year is 2024
    // A run is active here, so the differing tax year alone holds back the write: the stored rate
    // stays 1 while memory has 5903.39.
    PeriodRunScope run;
    a139checkdate();
    EXPECT_DOUBLE_EQ(storedRate(2024, 1), 1.0);
    EXPECT_DOUBLE_EQ(ctx().periodrate[1], 5903.39);
}

TEST_F(Calendar, RatesAboveOneAreKept)
{
    addPeriod("ABC", 2024, 1, "25/01/2024", "31/01/2024", 6000.5);
    // The 2024 defaults replace a rate of exactly 1, so 0.5 does not become 8501.28 but takes the
    // 7.0 set below.
    addPeriod("ABC", 2024, 2, "25/02/2024", "29/02/2024", 0.5);
    ctx().periodcrossrate = 7.0;
    PeriodRunScope run;
    a139checkdate();
    EXPECT_DOUBLE_EQ(ctx().periodrate[1], 6000.5);
    EXPECT_DOUBLE_EQ(ctx().periodrate[2], 7.0);   // 1 or less: the cross rate of the period last read
    EXPECT_DOUBLE_EQ(storedRate(2024, 1), 6000.5);
    // Even under a run the 7.0 stays in memory and the row keeps its 0.5.
    EXPECT_DOUBLE_EQ(storedRate(2024, 2), 0.5);
}

TEST_F(Calendar, ASwappedPayDayIsReadRightAndNotRewritten)
{
    addPeriod("ABC", 2024, 3, "03/25/2024", "31/03/2024");
    a139checkdate();
    const Context& c = ctx();
    EXPECT_EQ(c.periodpayday[3], QStringLiteral("25/03/2024"));
    EXPECT_EQ(c.periodpaytext[3], QStringLiteral("25/03/2024"));
    // The short text keeps the order in which the day was stored, month first here, while the two
    // full texts are turned round.
    EXPECT_EQ(c.periodpayshort[3], QStringLiteral("03/25"));
    EXPECT_EQ(c.periodmonth[3], 3);
    EXPECT_EQ(c.monthperiod[3], 3);
    EXPECT_EQ(scalar(QStringLiteral("select c3payday from qvcodates where c3period = 3")).toString().trimmed(),
              QStringLiteral("03/25/2024"));
}

TEST_F(Calendar, SemestersOfTheYears)
{
    addPeriod("ABC", 2023, 7, "25/07/2023", "31/07/2023");
    addPeriod("ABC", 2023, 8, "25/08/2023", "31/08/2023");
    // By its month September would fall in semester 2; the mark Y makes the stored 1 win.
    addPeriod("ABC", 2023, 9, "25/09/2023", "30/09/2023", 1.0, "Y", "1");   // final FDS run done: stored semester
    addPeriod("ABC", 2025, 11, "25/11/2025", "30/11/2025");
    addPeriod("ABC", 2024, 4, "05/04/2024", "05/04/2024");
    addPeriod("ABC", 2024, 5, "06/04/2024", "30/04/2024");
    Context& c = ctx();
    c.viewyear = 2023;
    a139checkdate();
    EXPECT_EQ(c.periodsemester[7], 1);
    EXPECT_EQ(c.periodsemester[8], 2);
    EXPECT_EQ(c.periodsemester[9], 1);
    // Period 9 has its final FDS run done, so the last period still without one is 8.
    EXPECT_EQ(c.nofinalperiod, 8);
    c.viewyear = 2025;
    a139checkdate();
    EXPECT_EQ(c.periodsemester[11], 1);
    // 1 to 5 April 2024 is in semester 1, from the 6th semester 2.
    c.viewyear = 2024;
    // The same table is read again for another viewyear; the arrays must then describe the new
    // year.
    a139checkdate();
    EXPECT_EQ(c.periodsemester[4], 1);
    EXPECT_EQ(c.periodsemester[5], 2);
}

TEST_F(Calendar, EndDaysByYearFillOneColumnOfAGap)
{
    addPeriod("ABC", 2023, 1, "25/01/2023", "31/01/2023");
    addPeriod("ABC", 2023, 2, "24/02/2023", "28/02/2023");
    addPeriod("ABC", 2023, 5, "25/05/2023", "31/05/2023");
    ctx().viewyear = 2023;
    a139checkdate();
    // The first index is the year less 2000, so 2023 is row 23.
    const auto& row = ctx().yearenddays[23];
    // Periods 3 and 4 have no calendar row. When period 5 arrives after 2, its end day goes into
    // column 3, the one after the last stored, as well as into column 5, and column 4 stays empty.
    EXPECT_EQ(row[3], QStringLiteral("31/05/2023"));
    EXPECT_TRUE(row[4].isEmpty());
    EXPECT_EQ(row[5], QStringLiteral("31/05/2023"));
    EXPECT_EQ(ctx().earliestyear, 2023);
    // Counts the calendar rows, so it is 3 although the highest period number is 5.
    EXPECT_EQ(ctx().periodcount, 3);
    EXPECT_EQ(ctx().firstperiod, 1);
    EXPECT_EQ(ctx().firstpaydate, QStringLiteral("25/01/2023"));
}

TEST_F(Calendar, MonthNumberLinedUpWithTheEndDayOnlyByARun)
{
    // Stores month 3 against an end day in January, a mismatch for the read to correct. The rate
    // of 6000 is above 1 and so is kept.
    CompanyTest::addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"),
                           6000, QStringLiteral("N"), QString(), 3);
    a139checkdate();
    EXPECT_EQ(ctx().periodmonthno[1], 1);
    EXPECT_EQ(ctx().periodcalmonth[1], 1);
    EXPECT_EQ(scalar(QStringLiteral("select c3month from qvcodates where c3period = 1")).toInt(), 3);
    // This scope lasts to the end of the test, so the last query sees what the run wrote: month 1
    // in place of 3.
    PeriodRunScope run;
    a139checkdate();
    EXPECT_EQ(scalar(QStringLiteral("select c3month from qvcodates where c3period = 1")).toInt(), 1);
}

TEST_F(Calendar, OtherCompaniesRowsAreNotRead)
{
    addPeriod("ABC", 2024, 1, "25/01/2024", "31/01/2024", 6000);
    // Same year and a free period number, so the company code is the one thing that can keep this
    // row out.
    addPeriod("XYZ", 2024, 2, "25/02/2024", "29/02/2024", 8000);
    a139checkdate();
    EXPECT_EQ(ctx().periodcount, 1);
    EXPECT_TRUE(ctx().periodpayday[2].isEmpty());
}

TEST_F(Calendar, ReadingOnePeriodKeepsItsLastPayRunMarkStoredOutsideARun)
{
    // Written out in SQL because addPeriod has no arguments for the last pay run mark, the
    // currency or the back period.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3lastpayrun, c3currency, c3crossrate, "
                        "c3finalfds, c3sem, c3backperiod) values ('ABC', 2024, 7, '25/07/2024', 'Y', 'U', 14.5, '', '2', 3)"));
    Context& c = ctx();
    c.viewperiod = 7;
    c.c2f6 = QStringLiteral("Y");
    j70readcodates();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.c3lastpayrun, QStringLiteral("N"));   // the separate-run switch is on
    EXPECT_EQ(c.c3finalfds, QStringLiteral("N"));     // empty reads as N
    EXPECT_EQ(c.c3sem, QStringLiteral("2"));
    EXPECT_EQ(c.backperiod, 3);
    EXPECT_DOUBLE_EQ(c.convrate, 14.5);
    EXPECT_EQ(scalar(QStringLiteral("select c3lastpayrun from qvcodates where c3period = 7")).toString().trimmed(), QStringLiteral("Y"));
    {
        // The same read inside a run also writes the N to the row, which is why the mark is set to
        // Y again further down.
        PeriodRunScope run;
        j70readcodates();
    }
    EXPECT_EQ(scalar(QStringLiteral("select c3lastpayrun from qvcodates where c3period = 7")).toString().trimmed(), QStringLiteral("N"));

    c.c2f6 = QStringLiteral("N");
    exec(QStringLiteral("update qvcodates set c3lastpayrun = 'Y' where c3period = 7"));
    dm().qvcodatestbl.close();   // read the row again
    j70readcodates();
    EXPECT_EQ(c.c3lastpayrun, QStringLiteral("Y"));

    c.viewperiod = 8;   // not in the calendar: the defaults
    // The defaults must replace what period 7 left behind, such as its currency U and rate 14.5.
    j70readcodates();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(c.c3currency, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(c.c3crossrate, 1.0);
    EXPECT_DOUBLE_EQ(c.convrate, 1.0);
}

TEST_F(Calendar, AScreenFallsBackToLastYearOnlyWhenLastYearHasUpdates)
{
    Context& c = ctx();
    c.c2paydate = QStringLiteral("25/01/2024");
    c.lastyearok = QStringLiteral("Y");
    c.p7flag87 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("N");
    a137thisyrlastyr();
    EXPECT_EQ(c.viewyear, 2024) << "no updates last year either";

    addUpdate("zzzzzz", 2023, 11, "24/11/2023");
    addUpdate("zzzzzz", 2023, 12, "22/12/2023");
    addPeriod("ABC", 2023, 12, "22/12/2023", "31/12/2023", 1.0);
    QString shown;
    // The callback holds a reference to the local variable shown, so the controls are reset before
    // this test returns and the reference dies.
    yearControls().showYear = [&shown](const QString& y) { shown = y; };
    c.viewyear = 2024;
    a137thisyrlastyr();
    yearControls() = YearControls{};
    EXPECT_EQ(c.viewyear, 2023);
    EXPECT_EQ(c.actyear, 2023);
    // Only two update rows exist for 2023, so 12 is the highest updated period and not a count of
    // rows.
    EXPECT_EQ(c.prevyearupdates, 12);
    EXPECT_EQ(c.c2paydate, QStringLiteral("22/12/2023"));
    EXPECT_EQ(shown, QStringLiteral("2023"));

    // After pay generation (and not for updated periods) the screen stays on the company's year.
    c.viewyear = 2024;
    c.c2paydate = QStringLiteral("25/01/2024");
    // The 2023 updates are still there, so this flag alone now keeps the screen on 2024. The pay
    // date is set again above because the fallback had changed it.
    c.p7flag87 = QStringLiteral("Y");
    a137thisyrlastyr();
    EXPECT_EQ(c.viewyear, 2024);
}

TEST_F(Calendar, YearSteppingRecountsTheUpdates)
{
    addUpdate("zzzzzz", 2023, 1, "25/01/2023");
    addUpdate("zzzzzz", 2023, 2, "24/02/2023");
    Context& c = ctx();
    c.yeartext = QStringLiteral("2024");
    b12doubleyear();
    EXPECT_EQ(c.yeartext, QStringLiteral("2023"));
    EXPECT_EQ(c.viewyear, 2023);
    EXPECT_EQ(c.yearupdates, 2);
    EXPECT_EQ(c.updatescaption, QStringLiteral("Pay Updates  2"));
    // Stepping back from 2009 does not reach 2008 but wraps round to 2023.
    c.yeartext = QStringLiteral("2009");
    b12doubleyear();
    EXPECT_EQ(c.yeartext, QStringLiteral("2023"));
    c.yeartext = QStringLiteral("1999");
    // A year text of 1999 is replaced by 2025, and the count is taken again for that year, which
    // has no updates.
    b14chgyear();
    EXPECT_EQ(c.yeartext, QStringLiteral("2025"));
    EXPECT_EQ(c.viewyear, 2025);
    EXPECT_EQ(c.yearupdates, 0);
}

TEST_F(Calendar, PayDaysOnlyAndPeriodRangeDates)
{
    // Stored with dashes; the pay day comes back with slashes.
    addPeriod("ABC", 2024, 2, "23-02-2024", "29/02/2024");
    addPeriod("ABC", 2024, 3, "25/03/2024", "31/03/2024");
    a136perioddates();
    const Context& c = ctx();
    // Slot 0 holds the first day of the year, ahead of the real periods.
    EXPECT_EQ(c.periodpayday[0], QStringLiteral("01/01/2024"));
    EXPECT_EQ(c.periodpayday[2], QStringLiteral("23/02/2024"));
    EXPECT_EQ(c.periodendday[3], QStringLiteral("31/03/2024"));
    EXPECT_EQ(c.fromperiod, 2);
    ctx().viewyear = 2020;
    a136perioddates();
    // No calendar rows exist for 2020, so the 2 from the earlier read must not linger.
    EXPECT_EQ(ctx().fromperiod, 0);
}

TEST_F(Calendar, RangeDatesComeFromThePayDaysOfTheUpdatedPeriods)
{
    addPeriod("ABC", 2021, 1, "25/01/2021", "31/01/2021", 80);
    addPeriod("ABC", 2021, 2, "25/02/2021", "28/02/2021", 85);
    addPeriod("ABC", 2021, 3, "25/03/2021", "31/03/2021", 90);
    addUpdate("zzzzzz", 2021, 1, "25/01/2021");
    addUpdate("zzzzzz", 2021, 2, "25/02/2021");
    Context& c = ctx();
    c.viewyear = 2021;
    c.c2taxyear = 2021;
    // The company stands at period 3, which is in the calendar but has no update, so the range
    // must stop at period 2.
    c.c2period = 3;
    c.bysemester = QStringLiteral("N");
    c.storedp7flag6 = QStringLiteral("N");
    c.answerflag = QStringLiteral("Y");
    a139checkdate();
    EXPECT_EQ(c.fromperiod, 1);
    EXPECT_EQ(c.toperiod, 2);
    EXPECT_EQ(c.fromdatetext, QStringLiteral("25/01/2021"));
    EXPECT_EQ(c.todatetext, QStringLiteral("25/02/2021"));
    EXPECT_EQ(c.p7flag6, QStringLiteral("N"));
    EXPECT_EQ(c.answerflag, QStringLiteral("Y"));
    // The rate in slot 0 follows the end of the range: 85 from period 2, not 90 from period 3.
    EXPECT_DOUBLE_EQ(c.periodconvrate[0], 85);
}

} // namespace
