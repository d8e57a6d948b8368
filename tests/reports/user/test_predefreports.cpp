// The predefined report definitions written into QVREPORT on request: each number's stored row
// (name, type, columns, widths) on a company beside another company's rows, the numbers without
// one, the rewrite of an existing row, the specific-code reports and the columns taken from the
// period's control totals.
#include "reports/user/predefreports.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The tests share one pattern: set the globals that a request reads, call ask(), then compare the
// text that stored() builds from the table. Five rows for "XYZ" stand under numbers that "ABC"
// also asks for, so a statement that leaves out the company would change or count them.
class PredefReports : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // reportdefvars() hands out one shared object, so it is reset here; otherwise a specific
        // code or flag set by an earlier test would still be there.
        reportdefvars() = ReportDefVars{};
        // Period 3 is also the default period of control(), so rows written without an explicit
        // period belong to the period being asked for.
        ctx().toperiod = 3;
        // The other company's definitions of the same numbers, with its own columns.
        for (int n : {101, 112, 390, 400, 410})
            exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY, R2FTYPE1, R2CODE1, R2WIDTH1) "
                                "values ('XYZ', ?, 'Theirs', 'X', 4, 17, 33)"),
                 {n});
    }
    // The stored row of a number: "name|type|t/c ... (15)|w ... (10)|names switch|operand A of 1".
    QString stored(int number, const QString& comp = QStringLiteral("ABC"))
    {
        // One null in an SQL concatenation makes the whole text null, hence a coalesce on each
        // part. A column nobody wrote reads "0/0", which stays distinct from the "5/0" of a column
        // stored as blank.
        QStringList cols;
        for (int n = 1; n <= 15; ++n) cols << QStringLiteral("coalesce(R2FTYPE%1, 0) || '/' || coalesce(R2CODE%1, 0)").arg(n);
        QStringList widths;
        // A null width reads -1, so it cannot be mistaken for the 0 stored for a blank column.
        for (int n = 1; n <= 10; ++n) widths << QStringLiteral("coalesce(R2WIDTH%1, -1)").arg(n);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select R2NAME, R2MY, ") + cols.join(QStringLiteral(" || ' ' || ")) + QStringLiteral(", ") +
                                             widths.join(QStringLiteral(" || ' ' || ")) +
                                             QStringLiteral(", coalesce(R2RDNAMES, '-'), coalesce(R2A1, -1) from QVREPORT where R2COMP = ? and R2REPNO = ?"),
                                         {comp, number});
        // The word "none" lets a test compare a number without a row like any other result. Just
        // the first row is read, so a duplicate would show in rowCount() and not here.
        if (!q.next()) return QStringLiteral("none");
        QStringList out;
        for (int i = 0; i < 6; ++i) out << q.value(i).toString().trimmed();
        return out.join(QLatin1Char('|'));
    }
    // Rows of both companies are counted, so an insert under the wrong company shows up as well.
    int rowCount() { return scalar(QStringLiteral("select count(*) from QVREPORT")).toInt(); }
    // The number travels through ctx().exportno, which the call may change: after asking for 401
    // it holds 400.
    void ask(int number)
    {
        ctx().exportno = number;
        k07setupreports();
    }
    // One control row carries an allowance code with its count and a deduction code with its
    // count; a test gives zeros to the side it does not use. The tax year is fixed at 2024 in the
    // statement, while period, pay point and company can be varied to make a row that should be
    // ignored.
    void control(int seq, int acode, int anum, int dcode, int dnum, int period = 3, const char* ppt = "999", const char* comp = "ABC")
    {
        exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6DCODE, C6DNUM) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(ppt), period, seq, acode, anum, dcode, dnum});
    }
};

// Blank columns after the listed ones, and the widths: 60 for a used column, 0 for a blank one.
QString columns(const QString& listed, int count)
{
    // Skipping empty parts matters for an empty list: it must give no columns at all, not one
    // empty entry.
    QStringList c = listed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList w;
    // The test n <= count comes first and protects c[n - 1], so count must not exceed the columns
    // listed. A listed column of type 5 is blank too: for "5/25 4/1 2/7" with count 3 the widths
    // are 0 60 60 and then seven zeros.
    for (int n = 1; n <= 10; ++n) w << (n <= count && !c[n - 1].startsWith(QLatin1String("5/")) ? QStringLiteral("60") : QStringLiteral("0"));
    while (c.size() < 15) c << QStringLiteral("5/0");
    return c.join(QLatin1Char(' ')) + QLatin1Char('|') + w.join(QLatin1Char(' '));
}

TEST_F(PredefReports, EachNumberPostsItsDefinitionForThisCompanyOnly)
{
    // Numbers 390 and 395 put this code into their single column, hence the 1/7 and 2/7 expected
    // below.
    reportdefvars().specificcode = 7;
    struct Case {
        int asked, stored;
        const char* name;
        const char* type;
        const char* single;
        const char* cols;
    } cases[] = {
        {101, 101, "Current Payroll Summary", "M", "N", "9/25 9/1 9/3 9/4 9/6 9/7 9/8 9/10 9/31"},
        {103, 103, "Current PAYE Report", "M", "N", "4/8 4/7 9/8"},
        {104, 104, "Current Pension Report", "M", "N", "4/7 4/14 6/5 6/1 6/3 4/8 4/15 9/20 9/21"},
        {105, 105, "Current 2nd Pension", "M", "N", "4/7 4/14 6/5 6/1 6/3 4/8 4/15 9/32 9/33"},
        {108, 108, "Current Standard Deductions", "M", "N", "9/25 9/1 9/13 9/19 9/20 9/22 9/24 9/26 9/29 9/6"},
        {109, 109, "Current Company Contributions", "M", "N", "9/21 9/14 9/19 9/22 9/26 9/22 9/24 9/26 9/30"},
        {110, 110, "Current Hours Worked", "M", "Y", "1/1 1/2 4/39"},
        {111, 111, "Time worked and Transport", "M", "Y", "7/1 1/1 1/2 2/6 4/39 1/6"},
        {112, 112, "All YTD Allowances", "P", "N", "9/1"},
        {113, 113, "All YTD Deductions", "P", "N", ""},
        {301, 301, "Current Net Pay", "S", "Y", "9/10"},
        {302, 302, "Current ZWL Salary", "S", "Y", "9/1"},
        {303, 303, "Current PAYE", "S", "Y", "9/8"},
        {304, 304, "Current US$ Net Pay", "S", "Y", "9/34"},
        {305, 305, "Current US$ PAYE", "S", "Y", "9/35"},
        {306, 306, "Current US$ Salary", "S", "Y", "9/36"},
        {310, 310, "Bank Account Details", "M", "Y", "4/2 4/3 4/4"},
        {321, 321, "Current US$ NSSAE", "S", "Y", "9/37"},
        {322, 322, "Current ZWG NSSAE", "S", "Y", "9/13"},
        {323, 323, "Current US$ NSSAC", "S", "Y", "9/38"},
        {324, 324, "Current ZWL NSSAC", "S", "Y", "9/14"},
        {390, 390, "Current Specific Allowance", "M", "Y", "1/7"},
        {395, 395, "Current Specific Dedn", "M", "Y", "2/7"},
        {401, 400, "Current Pay Highlights", "S", "Y", "5/25 4/1 2/7 2/7 2/7 2/7 2/7 2/7 3/7 3/7 3/7 3/7 3/7 3/7 4/8"},
        {410, 410, "TaRMS Export", "P", "N", ""},
    };
    // Taken before any request, so the comparison at the end shows whether the other company's
    // rows were touched.
    const QString theirs = stored(101, QStringLiteral("XYZ"));
    int rows = rowCount();
    for (const Case& k : cases) {
        // Both values are set to something the request must replace; without this, a result left
        // by the previous case would pass for this one.
        reportdefvars().predefbuilt = QStringLiteral("N");
        reportdefvars().singlecolumn = QStringLiteral("?");
        ask(k.asked);
        const QString cols = QString::fromLatin1(k.cols);
        // The ending "-|-1" says that a newly inserted row leaves the names switch and operand A
        // null.
        EXPECT_EQ(stored(k.stored), QStringLiteral("%1|%2|%3|-|-1").arg(QString::fromLatin1(k.name), QString::fromLatin1(k.type),
                                                                          columns(cols, int(cols.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()))))
            << k.asked;
        EXPECT_EQ(reportdefvars().predefbuilt, QStringLiteral("Y")) << k.asked;
        EXPECT_EQ(reportdefvars().singlecolumn, QString::fromLatin1(k.single)) << k.asked;
        // The number in hand is the stored one, so the caller's next look-up finds the row.
        EXPECT_EQ(ctx().exportno, k.stored) << k.asked;
        EXPECT_EQ(userreportdef().exportno, k.stored) << k.asked;
        EXPECT_EQ(rowCount(), ++rows) << k.asked;   // one new row each, none for 401
    }
    EXPECT_EQ(stored(401), QStringLiteral("none"));
    EXPECT_TRUE(theirs.startsWith(QStringLiteral("Theirs|X|4/17 0/0 0/0"))) << theirs.toStdString();
    EXPECT_TRUE(theirs.endsWith(QStringLiteral("0/0|33 -1 -1 -1 -1 -1 -1 -1 -1 -1|-|-1"))) << theirs.toStdString();
    // One text serves for all five rows because SetUp() gave them the same name, type, column and
    // width.
    for (int n : {101, 112, 390, 400, 410}) EXPECT_EQ(stored(n, QStringLiteral("XYZ")), theirs) << n;
    // The definition in hand is the one posted, blank columns at width 0.
    ctx().exportno = 400;
    // Locating 400 again loads the definition from its row, so the checks below cover the stored
    // values after a round trip.
    h04locatereport();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(userreportdef().repname, QStringLiteral("Current Pay Highlights"));
    // Column 1 of this report is 5/25, a blank type despite its code, so its width is 0; column 2
    // is 4/1 and gets 60.
    EXPECT_EQ(userreportdef().column[1].width, 0);
    EXPECT_EQ(userreportdef().column[2].width, 60);
}

TEST_F(PredefReports, ANumberWithoutADefinitionWritesNothing)
{
    // 400 belongs here although a row can be stored under it: that row is made by asking for 401.
    // The "XYZ" row numbered 400 must not make a difference either.
    for (int n : {21, 1, 10, 100, 102, 106, 114, 307, 400, 999, 1001}) {
        const int rows = rowCount();
        // Starting from "Y" proves that the request itself writes the "N".
        reportdefvars().predefbuilt = QStringLiteral("Y");
        userreportdef().repname = QStringLiteral("Shown");
        ask(n);
        EXPECT_EQ(reportdefvars().predefbuilt, QStringLiteral("N")) << n;
        EXPECT_EQ(rowCount(), rows) << n;
        EXPECT_EQ(ctx().exportno, n) << n;
        EXPECT_EQ(userreportdef().repname, QStringLiteral("Shown")) << n;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = 'ABC'")).toInt(), 0);
}

TEST_F(PredefReports, ASecondRequestRewritesTheColumnsAndKeepsTheOperatorsSwitches)
{
    ask(103);
    // The update spoils the name, column 2 and a width, adds a seventh column, and sets the names
    // switch and operand A. The first group must be rewritten by the next request and the last two
    // must survive it.
    exec(QStringLiteral("update QVREPORT set R2NAME = 'Mine', R2FTYPE2 = 1, R2CODE2 = 9, R2FTYPE7 = 4, R2CODE7 = 2, R2WIDTH7 = 15, "
                        "R2WIDTH1 = 12, R2RDNAMES = 'Y', R2A1 = 4 where R2COMP = 'ABC' and R2REPNO = 103"));
    ask(103);
    EXPECT_EQ(stored(103), QStringLiteral("Current PAYE Report|M|") + columns(QStringLiteral("4/8 4/7 9/8"), 3) + QStringLiteral("|Y|4"));
    // Five rows of "XYZ" from SetUp() and one of "ABC": the second request updated its row and
    // added none.
    EXPECT_EQ(rowCount(), 6);
}

TEST_F(PredefReports, TheSpecificReportsKeepARowEachAndRewriteOnlyTheirOwn)
{
    reportdefvars().specificcode = 7;
    ask(390);
    ask(395);
    EXPECT_EQ(stored(390), QStringLiteral("Current Specific Allowance|M|") + columns(QStringLiteral("1/7"), 1) + QStringLiteral("|-|-1"));
    EXPECT_EQ(stored(395), QStringLiteral("Current Specific Dedn|M|") + columns(QStringLiteral("2/7"), 1) + QStringLiteral("|-|-1"));
    // The code is read when a report is asked for. Changing it to 12 alters 390 on the next
    // request, while 395 keeps 2/7 until it is asked for again.
    reportdefvars().specificcode = 12;
    ask(390);
    EXPECT_EQ(stored(390), QStringLiteral("Current Specific Allowance|M|") + columns(QStringLiteral("1/12"), 1) + QStringLiteral("|-|-1"));
    EXPECT_EQ(stored(395), QStringLiteral("Current Specific Dedn|M|") + columns(QStringLiteral("2/7"), 1) + QStringLiteral("|-|-1"));
}

TEST_F(PredefReports, TheYearToDateColumnsFollowThePeriodsControlTotals)
{
    // Fourteen allowance codes of the period in sequence order, with rows that do not count: code 0,
    // no count, codes 101 to 110 and from 400, another pay point, period or company.
    int seq = 0;
    // The codes are out of numeric order so that the expected columns prove the order by sequence.
    // 9/1 takes the first of thirteen columns and twelve codes fill the rest, so 14 and 15 drop
    // out.
    for (int code : {3, 41, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) control(++seq, code, 1, 0, 0);
    // This row and those numbered -1 to -4 sort before sequence 1, so one counted by mistake would
    // take an early column and be seen.
    control(0, 0, 2, 0, 0);
    control(-1, 99, 0, 0, 0);
    for (int code : {101, 110, 400, 401}) control(code, code, 1, 0, 0);
    control(-2, 98, 1, 0, 0, 3, "  1");
    control(-3, 97, 1, 0, 0, 2);
    control(-4, 96, 1, 0, 0, 3, "999", "XYZ");
    ask(112);
    EXPECT_EQ(stored(112), QStringLiteral("All YTD Allowances|P|") +
                               columns(QStringLiteral("9/1 1/3 1/41 1/2 1/5 1/6 1/7 1/8 1/9 1/10 1/11 1/12 1/13"), 13) + QStringLiteral("|-|-1"));
    // The deductions: codes above 0 only (code 0 rows are not counted), at most thirteen.
    exec(QStringLiteral("delete from QVCONTROL"));
    seq = 0;
    control(++seq, 0, 0, 0, 1);
    // 399 is the edge case that stays, as 400 and 102 are left out; with code 0 and the uncounted
    // 30 also gone, 20, 399 and 1 remain.
    for (int code : {20, 102, 400, 399, 1}) control(++seq, 0, 0, code, 1);
    control(++seq, 0, 0, 30, 0);
    ask(113);
    EXPECT_EQ(stored(113), QStringLiteral("All YTD Deductions|P|") + columns(QStringLiteral("2/20 2/399 2/1"), 3) + QStringLiteral("|-|-1"));
    // The sequence runs on, so these fifteen codes follow the three kept ones: 3 + 10 = 13
    // columns, ending at code 59.
    for (int code = 50; code < 65; ++code) control(++seq, 0, 0, code, 1);
    ask(410);
    EXPECT_EQ(stored(410), QStringLiteral("TaRMS Export|P|") +
                               columns(QStringLiteral("2/20 2/399 2/1 2/50 2/51 2/52 2/53 2/54 2/55 2/56 2/57 2/58 2/59"), 13) +
                               QStringLiteral("|-|-1"));
    // A period without allowance rows: basic salary alone, whatever the row held before.
    ctx().toperiod = 4;
    // Called directly, without a number being asked for, the function still rewrites row 112.
    k54ytdallows();
    EXPECT_EQ(stored(112), QStringLiteral("All YTD Allowances|P|") + columns(QStringLiteral("9/1"), 1) + QStringLiteral("|-|-1"));
    k55ytddedns();
    // Deductions have no fixed first column as the allowances do, so a period without rows leaves
    // all fifteen blank.
    EXPECT_EQ(stored(113), QStringLiteral("All YTD Deductions|P|") + columns(QString(), 0) + QStringLiteral("|-|-1"));
}

} // namespace
