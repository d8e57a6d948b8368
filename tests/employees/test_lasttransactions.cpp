// Last transaction dates and end-date checks: the termination date held against the last paid
// period, the exit checks of the termination and last-worked dates, the stored last pay date,
// the last paid period's pay date over a small history (an employee below the tax threshold
// among them), the latest period end day and the "Paid From" caption, on a real company database
// with a second company beside it.
#include "employees/lasttransactions.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;
using namespace qv;

namespace {

// The messages are compared character for character, so the order of line feed and carriage return
// matters here.
const QString kPair = QStringLiteral("\n\r\n\r");

class LastTransactions : public EmployeeTest {
protected:
    // The scene is June 2025: the last closed period ended on 31/05/2025 and the current one ends
    // on 30/06/2025. Employee 10 exists in both companies with the same old pay date, so an update
    // that reached the wrong company would be visible.
    void SetUp() override
    {
        EmployeeTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = 2025;
        c.viewyear = 2025;
        c.p7lastendday = QStringLiteral("31/05/2025");
        c.c3endday = QStringLiteral("30/06/2025");
        c.c2paydate = QStringLiteral("25/06/2025");
        // The period calendar: monthly periods of 2023 to 2025.
        for (int year : {2023, 2024, 2025})
            for (int p = 1; p <= 12; ++p) {
                // The first of the month plus one month less one day gives the month's last day,
                // leap years included: period 2 of 2024 ends on 29/02/2024.
                const QDate end = QDate(year, p, 1).addMonths(1).addDays(-1);
                // The calendar is indexed by the year less 2000 and by the period counted from 1,
                // so June 2025 stands at [25][6].
                c.yearenddays[size_t(year - 2000)][size_t(p)] = end.toString(QStringLiteral("dd/MM/yyyy"));
            }
        for (const char* comp : {"ABC", "XYZ"}) {
            addEmployee(comp, "   10", {{"M1LASTPD", "25/12/2024"}, {"M1LASTYR", 2024}});
            addDates(comp, "   10", "01/01/1980", "01/02/2015");
            insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", comp}, {"P5PPT", "  1"}, {"P5NUMBER", "   10"},
                                                     {"P5LASTPD", "25/12/2024"}, {"P5LASTYR", 2024}});
        }
        addEmployee("ABC", "   11");
        addEmployee("ABC", "   12");
        // The other company's employee 10 was paid later: never seen from this company.
        addTran("XYZ", "   10", 2025, 9, "25/09/2025", 100, 90, 10, 5);
        // Keep the other company's master row as it stands after the set-up; a later test compares
        // the entire row with it.
        other = masterRow(QStringLiteral("XYZ"), QStringLiteral("   10"));
        employee("   10");
    }
    // Switches the current employee in the context only. Results of an earlier call, such as the
    // last transaction date, stay until a routine replaces them.
    void employee(const QString& number)
    {
        Context& c = ctx();
        c.m1number = number;
        c.m1ppt = QStringLiteral("  1");
        c.m1absent = QStringLiteral("N");
    }
    // Without a separate actual year the tax year is stored for both; an invalid QVariant is the
    // sign that none was given.
    void addTran(const char* comp, const char* number, int year, int period, const char* paydate, double gross, double net,
                 double paye, double nssae, const QVariant& actyear = QVariant())
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", year}, {"T1PERIOD", period},
                                             {"T1PAYDATE", paydate}, {"T1ACTYEAR", actyear.isValid() ? actyear : QVariant(year)},
                                             {"T1GROSS", gross}, {"T1NET", net}, {"T1PAYE", paye}, {"T1NSSAE", nssae}});
    }
    // Writes to the archive table, which has its own column names. Here the actual year is the
    // same as the tax year.
    void addXtran(const char* comp, const char* number, int year, int period, const char* paydate, double gross, double net,
                  double paye, double nssae = 0)
    {
        insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", comp}, {"X4NUMBER", number}, {"X4TAXYEAR", year}, {"X4PERIOD", period},
                                              {"X4PAYDATE", paydate}, {"X4ACTYEAR", year}, {"X4GROSS", gross}, {"X4NET", net},
                                              {"X4PAYE", paye}, {"X4NSSAE", nssae}});
    }
    // Employee 10 paid in periods 1 to 6 of 2025 (pay day the 25th).
    void paidToJune()
    {
        // Every one of the six rows carries pay, tax and NSSA, so the last paid period is 6
        // whichever of these figures is looked at.
        for (int p = 1; p <= 6; ++p)
            addTran("ABC", "   10", 2025, p, QDate(2025, p, 25).toString("dd/MM/yyyy").toLatin1().constData(), 100, 90, 10, 5);
    }
    QString datesEnd(const QString& comp) { return scalar("select D3END from QVDATES where D3COMP = ? and D3NUMBER = '   10'", {comp}).toString().trimmed(); }
    QStringList other;
};

TEST_F(LastTransactions, EndDateHeldAgainstTheLastPaidPeriod)
{
    paidToJune();
    addTran("ABC", "   12", 2025, 1, "25/01/2025", 100, 90, 10, 5);
    // The limit is the end day of the period before the last paid one. For period 6 that is
    // 31/05/2025: the 15th of May is too early and is replaced by the pay date 25/06/2025, while
    // 31/05/2025 itself is accepted.
    struct Case {
        const char* number;
        const char* end;
        const char* endAfter;
        const char* endok;
    } cases[] = {{"   10", "15/05/2025", "25/06/2025", "N"},   // before the previous period's end 31/05
                 {"   10", "10/06/2025", "10/06/2025", "Y"},   // inside the last paid period
                 {"   10", "31/05/2025", "31/05/2025", "Y"},
                 {"   12", "15/12/2024", "25/01/2025", "N"},   // first period: held against 1 January
                 {"   12", "10/01/2025", "10/01/2025", "Y"}};
    Context& c = ctx();
    for (const Case& k : cases) {
        employee(QString::fromLatin1(k.number));
        c.d3end = QString::fromLatin1(k.end);
        d297cfenddate();
        EXPECT_EQ(c.d3end, QString::fromLatin1(k.endAfter)) << k.number << " " << k.end;
        EXPECT_EQ(c.endok, QString::fromLatin1(k.endok)) << k.number << " " << k.end;
        // The changed flag must go back to "N" for an accepted date, also right after a case that
        // set it to "Y".
        EXPECT_EQ(c.changed, QString::fromLatin1(k.endok) == "N" ? "Y" : "N") << k.end;
    }
    // The loop ended with employee 12, so the check is run once more for employee 10 before the
    // values it leaves in the context are looked at.
    employee("   10");
    c.d3end = QStringLiteral("15/05/2025");
    d297cfenddate();
    EXPECT_EQ(c.lasttrandate, "25/06/2025");
    EXPECT_EQ(c.lastyear, 2025);
    EXPECT_EQ(c.lastperiod, 6);
    EXPECT_EQ(c.lastmonth, 6);
    // Despite its name this holds the end day of the previous period, the date the termination is
    // compared with, and not the 1st of June.
    EXPECT_EQ(c.periodstartday, "31/05/2025");
}

TEST_F(LastTransactions, NoTransactionLeavesTheEndDateAndLastPayDate)
{
    Context& c = ctx();
    employee("   11");
    addDates("ABC", "   11", "01/01/1980", "01/02/2015", "15/05/2025");
    // What an earlier employee left behind must not be used.
    c.periodstartday = QStringLiteral("31/05/2025");
    c.lasttrandate = QStringLiteral("25/06/2025");
    // This date lies before the left-over 31/05/2025. If the old values were used, it would be
    // moved to 25/06/2025.
    c.d3end = QStringLiteral("15/05/2025");
    // Give the employee a stored last pay date, so that overwriting it with an empty value would
    // be noticed.
    exec("update QVMASTER set M1LASTPD = '25/12/2024', M1LASTYR = 2024 where M1COMP = 'ABC' and M1NUMBER = '   11'");
    ASSERT_TRUE(d292lastofalltran());
    // Having no transactions is not a failure: the call succeeds, reports "N" in anytran and
    // accepts the end date as it stands.
    EXPECT_EQ(c.anytran, "N");
    EXPECT_EQ(c.endok, "Y");
    EXPECT_EQ(c.d3end, "15/05/2025");
    EXPECT_EQ(scalar("select D3END from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   11'").toString().trimmed(), "15/05/2025");
    // The stored last pay date stays; the day numbers are written.
    EXPECT_EQ(masterText("M1LASTPD", "ABC", "   11"), "25/12/2024");
    EXPECT_EQ(masterText("M1LASTYR", "ABC", "   11"), "2024");
    EXPECT_EQ(masterText("M1ENDYR", "ABC", "   11"), "2025");
    // The end date is also kept as year and day of the year: 31 + 28 + 31 + 30 + 15 = 135 for
    // 15/05/2025.
    EXPECT_EQ(masterText("M1ENDDM", "ABC", "   11"), "135");
}

TEST_F(LastTransactions, CorrectedEndDateAndLastPayDateStored)
{
    paidToJune();
    Context& c = ctx();
    // Too early for an employee paid up to June, so the date must be corrected first and the
    // corrected one stored, in the dates row as well as in the day numbers.
    c.d3end = QStringLiteral("15/05/2025");
    c.d3start = QStringLiteral("01/02/2015");
    ASSERT_TRUE(d292lastofalltran());
    EXPECT_EQ(datesEnd("ABC"), "25/06/2025");
    EXPECT_EQ(masterText("M1LASTPD", "ABC", "   10"), "25/06/2025");
    EXPECT_EQ(masterText("M1LASTYR", "ABC", "   10"), "2025");
    EXPECT_EQ(masterText("M1ENDYR", "ABC", "   10"), "2025");
    // Day 176 belongs to the corrected 25/06/2025 (151 days to the end of May plus 25). The
    // uncorrected date would have given 135. The start date 01/02/2015 gives 31 + 1 = 32.
    EXPECT_EQ(masterText("M1ENDDM", "ABC", "   10"), "176");
    EXPECT_EQ(masterText("M1STARTYR", "ABC", "   10"), "2015");
    EXPECT_EQ(masterText("M1STARTDM", "ABC", "   10"), "32");
    // The last pay date and the end day are kept a second time in QVPMASTER, and the two tables
    // must not drift apart.
    EXPECT_EQ(scalar("select P5LASTPD from QVPMASTER where P5COMP = 'ABC'").toString().trimmed(), "25/06/2025");
    EXPECT_EQ(scalar("select P5ENDDM from QVPMASTER where P5COMP = 'ABC'").toInt(), 176);
    EXPECT_EQ(datesEnd("XYZ"), "");
    EXPECT_EQ(scalar("select P5LASTPD from QVPMASTER where P5COMP = 'XYZ'").toString().trimmed(), "25/12/2024");
    EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   10")), other);
}

TEST_F(LastTransactions, TerminationDatePickerExit)
{
    paidToJune();
    Context& c = ctx();
    // entrytext is the date the box held on entry. It is both the value to fall back on after a
    // refusal and the one that tells whether anything was changed.
    c.entrytext = QStringLiteral("30/06/2025");
    QString current;
    EXPECT_FALSE(d295validend(QStringLiteral("15/05/2025"), current));
    EXPECT_EQ(dialogs->last(), QStringLiteral("15/05/2025 is an Invalid Date.") + kPair
                                   + QStringLiteral("The Last Pay Date for this Employee was 25/06/2025.") + kPair
                                   + QStringLiteral("Please Reenter this Termination Date"));
    EXPECT_EQ(c.d3end, "30/06/2025");   // back to the date on entry
    dialogs->clear();
    // Accepting a new date stores it in d3end and raises both the changed and the regenerate flag,
    // so the caller does not have to set them.
    EXPECT_TRUE(d295validend(QStringLiteral("10/06/2025"), current));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(c.d3end, "10/06/2025");
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(c.regenflag, "Y");
    // The text handed back must agree with the flag in the context; the next line fixes which of
    // the two values it is.
    EXPECT_EQ(current, c.m1current == "Y" ? "Yes" : "No");
    EXPECT_EQ(current, "Yes");   // left within the viewed period
    // Unchanged: accepted without a check.
    c.changed = QStringLiteral("N");
    // This equals entrytext, which the accepted date above did not replace, so it counts as
    // unchanged and must not raise the flag again.
    EXPECT_TRUE(d295validend(QStringLiteral("30/06/2025"), current));
    EXPECT_EQ(c.changed, "N");
}

TEST_F(LastTransactions, LastDayWorkedNotAfterTheTerminationDate)
{
    Context& c = ctx();
    c.entrytext = QStringLiteral("01/06/2025");
    // The termination date comes first and the last day worked second. One day too late is refused
    // and d3lastworked returns to the date on entry; the same day for both is allowed.
    EXPECT_FALSE(d298cflastworking(QStringLiteral("10/06/2025"), QStringLiteral("11/06/2025")));
    EXPECT_EQ(dialogs->last(), kLastWorkedLater + kPair + QStringLiteral("Please correct it"));
    EXPECT_EQ(c.lastworkedok, "N");
    EXPECT_EQ(c.d3lastworked, "01/06/2025");
    dialogs->clear();
    EXPECT_TRUE(d298cflastworking(QStringLiteral("10/06/2025"), QStringLiteral("10/06/2025")));
    EXPECT_EQ(c.lastworkedok, "Y");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(LastTransactions, StricterCheckInsideTheLastPaidPeriod)
{
    paidToJune();
    Context& c = ctx();
    // d297cfenddate accepts this very date, because it lies after the previous period's end. Here
    // it gets "N", as the last paid period runs until 30/06/2025.
    c.d3end = QStringLiteral("10/06/2025");
    d296chkenddate();
    EXPECT_EQ(c.endok, "N");
    EXPECT_EQ(c.c3endday, "30/06/2025");
    c.d3end = QStringLiteral("15/05/2025");
    d296chkenddate();
    // In this routine "Y" goes with a date that has been corrected to the last pay date, whereas
    // d297cfenddate answers "N" for the same correction. Callers of the two must not read endok
    // alike.
    EXPECT_EQ(c.endok, "Y");
    EXPECT_EQ(c.d3end, "25/06/2025");
    EXPECT_EQ(c.changed, "Y");
}

TEST_F(LastTransactions, LastPaidPeriodOverAHistory)
{
    // Employee 10: paid in 2025 periods 1 and 2 (no NSSA in period 2), nothing in period 3.
    addTran("ABC", "   10", 2024, 12, "25/12/2024", 100, 90, 10, 5);
    // With NSSA required the answer must step back to this row, since period 2 has pay but no
    // contribution. Period 3 has a row with zeros and does not count as paid.
    addTran("ABC", "   10", 2025, 1, "25/01/2025", 100, 90, 10, 5);
    addTran("ABC", "   10", 2025, 2, "25/02/2025", 100, 90, 10, 0);
    addTran("ABC", "   10", 2025, 3, "25/03/2025", 0, 0, 0, 0);
    // Employee 11: archived history only; below the tax threshold (no PAYE) in his last periods,
    // and a last row whose pay date is not valid.
    addXtran("ABC", "   11", 2023, 10, "25/10/2023", 80, 75, 5);
    // Gross and net without PAYE must be enough to count as paid, otherwise October would be found
    // instead of November.
    addXtran("ABC", "   11", 2023, 11, "25/11/2023", 50, 50, 0);
    addXtran("ABC", "   11", 2023, 12, "25-12-2023", 50, 50, 0);
    // Later than the employee's own rows and with PAYE, so it would be picked if the search left
    // out the company.
    addXtran("XYZ", "   11", 2024, 5, "25/05/2024", 50, 50, 10);
    // Employee 12: nothing after 2009.
    addTran("ABC", "   12", 2009, 5, "25/05/2009", 100, 90, 10, 5);
    addXtran("ABC", "   12", 2008, 5, "25/05/2008", 100, 90, 10);
    // Employee 13: paid only in US$ in periods of both currencies, so the local figures of his
    // rows are 0 and his pay stands in the US$ columns; nothing in period 5.
    addEmployee("ABC", "   13");
    for (int p : {3, 4, 5}) {
        // Periods 3 and 4 carry US$ pay and period 5 nothing. PAYE is left at zero in period 3, so
        // the rows differ in tax as well as in pay.
        const bool paid = p < 5;
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "   13"}, {"T1YEAR", 2025}, {"T1PERIOD", p},
                                             {"T1PAYDATE", QDate(2025, p, 25).toString("dd/MM/yyyy")}, {"T1ACTYEAR", 2025},
                                             {"T1USENOSTRA", "E"}, {"T1GROSS", 0.0}, {"T1NET", 0.0}, {"T1PAYE", 0.0}, {"T1NSSAE", 0.0},
                                             {"T1NSTGROSS", paid ? 800.0 : 0.0}, {"T1NSTNET", paid ? 640.0 : 0.0},
                                             {"T1NSTPAYE", paid && p == 4 ? 160.0 : 0.0}});
    }
    struct Case {
        const char* number;
        const char* needsnssa;
        const char* last;
    } cases[] = {{"   10", "N", "25/02/2025"},
                 {"   10", "Y", "25/01/2025"},   // period 2 had no NSSA contribution
                 {"   11", "N", "25/11/2023"},   // below the threshold: still paid
                 {"   12", "N", "None"},
                 {"   13", "N", "25/04/2025"}};
    Context& c = ctx();
    for (const Case& k : cases) {
        employee(QString::fromLatin1(k.number));
        // The NSSA condition is read from the context, so it must be set before the search;
        // employee 10 gets a different date for each of the two values.
        c.needsnssa = QString::fromLatin1(k.needsnssa);
        d307lasttrandate();
        EXPECT_EQ(c.lasttrandate, QString::fromLatin1(k.last)) << k.number << " " << k.needsnssa;
        // Nothing found is reported twice, as the word "None" in the date and as "N" in the flag.
        // Code that goes on to use the date has to check for that first.
        EXPECT_EQ(c.foundflag, QString::fromLatin1(k.last) == "None" ? "N" : "Y") << k.number;
    }
    // Latest period end day of the rows of each history.
    employee("   10");
    // This search looks for the latest row and not for the latest pay: the zero row of period 3
    // counts, and the result is the period's end day from the calendar, not the pay date.
    d300lasttran();
    EXPECT_EQ(c.lasttrandate, "31/03/2025");
    EXPECT_EQ(c.maxyear, 2025);
    employee("   11");
    d300lasttran();
    // The December row counts here although its pay date is unusable, because the end day comes
    // from year and period. The call also moves viewperiod to the period it found.
    EXPECT_EQ(c.lasttrandate, "31/12/2023");
    EXPECT_EQ(c.viewperiod, 12);
}

TEST_F(LastTransactions, PayDateCharacters)
{
    // The check looks at the characters, not at the calendar: "2025/6/1" passes in spite of its
    // order, while dashes, a closing blank, the letter O and an empty text are refused.
    for (const auto& [text, ok] : std::initializer_list<std::pair<const char*, const char*>>{
             {"25/06/2025", "Y"}, {"25-06-2025", "N"}, {"", "N"}, {"2025/6/1", "Y"}, {"25/06/2025 ", "N"}, {"25/O6/2025", "N"}}) {
        d309checkvaliddate(QString::fromLatin1(text));
        EXPECT_EQ(ctx().foundflag, QString::fromLatin1(ok)) << text;
    }
}

TEST_F(LastTransactions, FirstAndLastDatesWidened)
{
    Context& c = ctx();
    // Both limits start on the same day. The transaction date can pull the first one back and the
    // period's end day can push the last one forward.
    c.firsttrandate = QStringLiteral("25/03/2025");
    c.lasttrandate = QStringLiteral("25/03/2025");
    c.trandate = QStringLiteral("25/01/2025");
    c.c3endday = QStringLiteral("30/04/2025");
    d303trandates();
    EXPECT_EQ(c.firsttrandate, "25/01/2025");
    EXPECT_EQ(c.lasttrandate, "30/04/2025");
    // Both new dates lie inside the range reached so far, so neither limit may move.
    c.trandate = QStringLiteral("25/02/2025");
    c.c3endday = QStringLiteral("31/03/2025");
    d303trandates();
    EXPECT_EQ(c.firsttrandate, "25/01/2025");
    EXPECT_EQ(c.lasttrandate, "30/04/2025");
}

TEST_F(LastTransactions, PaidFromCaptions)
{
    // The period starts on the day after the end of the row before it: 31/03/2025 gives 1/4/25.
    // The April pay date differs between the companies, which shows whose row was read.
    addPeriod("ABC", 2025, 3, "25/03/2025", "31/03/2025");
    addPeriod("ABC", 2025, 4, "25/04/2025", "30/04/2025");
    addPeriod("XYZ", 2025, 4, "24/04/2025", "30/04/2025");
    Context& c = ctx();
    c.viewyear = 2025;
    c.viewperiod = 4;
    d304startperiod();
    // The blanks inside the captions are part of the expected text, and they differ between the
    // two companies' start dates.
    EXPECT_EQ(vars().paidfromcaption, "Paid From 1/4/25-30/4 /25");
    EXPECT_EQ(c.trandate, "1/4/25");
    EXPECT_EQ(c.c2paydate, "25/04/2025");
    EXPECT_EQ(c.foundflag, "Y");
    // The other company's first period: the row before it belongs to this company.
    c.c2comp = QStringLiteral("XYZ");
    d304startperiod();
    EXPECT_EQ(vars().paidfromcaption, "Paid From 1/4 /25-30/4 /25");
    EXPECT_EQ(c.c2paydate, "24/04/2025");
    // There is no row for period 7. The flag must turn to "N" and the start date must be emptied,
    // so that the date of the period shown before is not taken for this one.
    c.viewperiod = 7;
    d304startperiod();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.trandate, "");
}

} // namespace
