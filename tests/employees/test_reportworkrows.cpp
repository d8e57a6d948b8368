// Report work rows: the report line of the current employee stored in his pay-master row, by
// report number and call mode, with the rounding, the resets after each row, the bound on the
// column list of reports 11 and 12, and a second company in the same file left alone.
#include "employees/reportworkrows.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "employees/employeerows.h"
#include "employees/employeekeys.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using emptest::kAbc;
using emptest::kPpt;
using emptest::kEmp;

// The current employee is kEmp in pay point kPpt of ABC, and each test sets a report number and
// input values, calls e02fmedaid and reads the row back by SQL. An XYZ row with the same pay point
// and number must stay as it is.
class ReportRowTest : public EmployeeTest {
protected:
    QStringList otherBefore;

    void SetUp() override
    {
        EmployeeTest::SetUp();
        // Closed and freed of its filter, because the shared table could otherwise keep the state
        // of an earlier test.
        qv::Table& t = qv::dm().qvpmastertbl;
        t.close();
        t.setFiltered(false);
        t.setFilter(QString());
        // The other company holds a row under the same pay point and number.
        insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QStringLiteral("XYZ")}, {"P5PPT", kPpt}, {"P5NUMBER", kEmp},
                                                {"P5NAME", QStringLiteral("Other")}, {"P5AMT5", 9.0}, {"P5FIELD1", QStringLiteral("keep")}});
        // Taken after the insert, so it describes the row that TearDown compares with.
        otherBefore = pmasterRows(QStringLiteral("XYZ"));
        qv::Context& c = qv::ctx();
        c.c7ppt = kPpt;
        c.m1ppt = kPpt;
        c.m1number = kEmp;
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        // "C" is the current period and the default here; tests over past periods change it to
        // "P".
        c.callmode = QStringLiteral("C");
    }
    void TearDown() override
    {
        // Every test of the fixture is held to this, including those that expect a refused write.
        EXPECT_EQ(pmasterRows(QStringLiteral("XYZ")), otherBefore);
        EmployeeTest::TearDown();
    }
    // The employee's row with earlier values in the report columns.
    void addOldRow()
    {
        // The markers make untouched columns visible: 7.77 in an amount or "old" in a text
        // afterwards means that the report did not write that column. No ABC row for the employee
        // may exist yet.
        QVariantMap cols{{"P5COMP", kAbc}, {"P5PPT", kPpt}, {"P5NUMBER", kEmp}, {"P5NAME", QStringLiteral("Moyo")},
                         {"P5FIELD1", QStringLiteral("old")}, {"P5FIELD2", QStringLiteral("old")}};
        for (int i = 1; i <= 26; ++i)
            cols[QStringLiteral("P5AMT%1").arg(i)] = 7.77;
        insertRow(QStringLiteral("QVPMASTER"), cols);
    }
    double amt(const QString& column)
    {
        // A missing row, a null and a stored 0 all read as 0 here, so an expected 0 proves a write
        // only where the row held 7.77 before.
        return scalar(QStringLiteral("select %1 from QVPMASTER where P5COMP = 'ABC' and P5PPT = ? and P5NUMBER = ?").arg(column),
                      {kPpt, kEmp})
            .toDouble();
    }
    QString text(const QString& column)
    {
        return scalar(QStringLiteral("select %1 from QVPMASTER where P5COMP = 'ABC' and P5PPT = ? and P5NUMBER = ?").arg(column),
                      {kPpt, kEmp})
            .toString()
            .trimmed();
    }
};

TEST_F(ReportRowTest, Report19OverPastPeriodsWritesTheDifferenceOnlyWhenItIsAboveTenCents)
{
    struct Case {
        double repamt1, repamt5;
        double p5amt5;   // 7.77: the earlier value kept
    };
    // The difference is repamt1 less repamt5 and its sign is kept. 100.00 - 99.95 = 0.05 is too
    // small and 7.77 stays; 100.00 - 99.80 = 0.20 is written, and so is 100.00 - 100.20 = -0.20.
    // The last case is the limit itself: 0.10 in either direction is not above ten cents.
    const Case cases[] = {{100.00, 99.95, 7.77}, {100.00, 99.80, 0.20}, {100.00, 100.20, -0.20}, {100.00, 100.10, 7.77}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.repamt5);
        exec(QStringLiteral("delete from QVPMASTER where P5COMP = 'ABC'"));
        // A fresh row for each case, or the 0.20 written by one case would stand where the next
        // one looks for 7.77.
        addOldRow();
        qv::dm().qvpmastertbl.close();
        qv::Context& c = qv::ctx();
        qv::SharedVars& v = qv::vars();
        c.reportno = 19;
        c.callmode = QStringLiteral("P");
        v.repamt1 = k.repamt1;
        v.repamt5 = k.repamt5;
        v.repamt6 = 12.345;
        v.repamt7 = 3;
        v.repamt10 = 1.2345;
        ASSERT_TRUE(qv::e02fmedaid());
        EXPECT_NEAR(amt(QStringLiteral("P5AMT5")), k.p5amt5, 1e-9);
        EXPECT_NEAR(amt(QStringLiteral("P5AMT3")), k.repamt5, 1e-9);
        // 12.345 is stored as 12.34: half a cent is not rounded up.
        EXPECT_NEAR(amt(QStringLiteral("P5AMT4")), 12.34, 1e-9);
        EXPECT_NEAR(amt(QStringLiteral("P5AMT7")), 3, 1e-9);
        EXPECT_NEAR(amt(QStringLiteral("P5AMT10")), 1.23, 1e-9);
    }
}

TEST_F(ReportRowTest, Report19InTheCurrentPeriodLeavesTheDifferenceColumnAlone)
{
    addOldRow();
    qv::ctx().reportno = 19;
    qv::vars().repamt1 = 100;
    qv::vars().repamt5 = 50;
    ASSERT_TRUE(qv::e02fmedaid());
    // The difference of 50 is far above the limit, so only the call mode "C" from SetUp can
    // explain why the old value stays.
    EXPECT_NEAR(amt(QStringLiteral("P5AMT5")), 7.77, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P6TOTAL1")), 100, 1e-4);
}

TEST_F(ReportRowTest, BandTotalIsRoundedByReport)
{
    struct Case {
        int report;
        double stored;
    };
    // The number of decimals depends on the report: four for 51, three for 61 and 68, two for 12
    // and 2. With three decimals 1.234567 is stored as 1.234, not as 1.235.
    const Case cases[] = {{51, 1.2346}, {61, 1.234}, {68, 1.234}, {12, 1.23}, {2, 1.23}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        qv::ctx().reportno = k.report;
        // Set again in each pass, because e02fmedaid puts the band totals back to 0 after every
        // row.
        qv::ctx().repbtotal2 = 1.234567;
        ASSERT_TRUE(qv::e02fmedaid());
        EXPECT_NEAR(amt(QStringLiteral("P6BTOTAL2")), k.stored, 1e-9);
    }
}

TEST_F(ReportRowTest, ColumnValuesOfReports11And12)
{
    struct Case {
        int report, count;
        int written;   // P5AMT1 .. P5AMTwritten take the values
    };
    // The count includes four entries that are not written as columns: 7 - 4 = 3 values for report
    // 12 and 24 - 4 = 20 for report 11. A count of 30 would give 26, but report 11 stops at 20, so
    // P5AMT21 to P5AMT26 keep 7.77.
    const Case cases[] = {{12, 4, 0}, {12, 7, 3}, {11, 24, 20}, {11, 30, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 count %2").arg(k.report).arg(k.count).toStdString());
        exec(QStringLiteral("delete from QVPMASTER where P5COMP = 'ABC'"));
        addOldRow();
        qv::dm().qvpmastertbl.close();
        qv::Context& c = qv::ctx();
        c.reportno = k.report;
        c.repvaluecount = k.count;
        c.repvalues.clear();
        // Value i is 100 + i, so a value that lands in the wrong column can be recognised by its
        // number.
        for (int i = 1; i <= 26; ++i)
            c.repvalues << 100.0 + i;
        qv::vars().repamt3 = 0.5;
        qv::vars().repamt4 = 0.25;
        ASSERT_TRUE(qv::e02fmedaid());
        for (int i = 1; i <= 26; ++i) {
            SCOPED_TRACE(i);
            // What a column holds when the list does not reach it: repamt3 in the first, repamt4
            // in the second, 0 in 3 and 8 to 10, and the old 7.77 elsewhere. The list is written
            // over these, so with three values P5AMT1 holds 101 and not 0.5.
            const double common = i == 1 ? 0.5 : i == 2 ? 0.25 : (i == 3 || (i >= 8 && i <= 10)) ? 0.0 : 7.77;
            EXPECT_NEAR(amt(QStringLiteral("P5AMT%1").arg(i)), i <= k.written ? 100.0 + i : common, 1e-9);
        }
    }
}

TEST_F(ReportRowTest, Report2WritesItsColumnsOnlyOverPastPeriods)
{
    qv::Context& c = qv::ctx();
    qv::SharedVars& v = qv::vars();
    // Each amount equals the number in its name, so the stored figure tells which variable it came
    // from. It is run before both calls to give them the same input.
    auto fill = [&] {
        c.reportno = 2;
        c.reptext1 = QStringLiteral("first text");
        c.reptext2 = QStringLiteral("second text");
        v.repamt3 = 3;
        v.repamt4 = 4;
        v.repamt5 = 5;
        v.repamt6 = 6;
        v.repamt7 = 7;
        v.repamt8 = 8;
        v.repamt9 = 9;
        v.repamt15 = 15;
    };
    addOldRow();
    fill();
    ASSERT_TRUE(qv::e02fmedaid());
    // Current period: the common columns only.
    EXPECT_NEAR(amt(QStringLiteral("P5AMT1")), 3, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT3")), 5, 1e-9);
    // P5AMT4 and P5AMT15 belong to the past-period columns and must keep the old marker here.
    EXPECT_NEAR(amt(QStringLiteral("P5AMT4")), 7.77, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT15")), 7.77, 1e-9);
    EXPECT_EQ(text(QStringLiteral("P5FIELD1")), QStringLiteral("old"));

    fill();
    c.callmode = QStringLiteral("P");
    ASSERT_TRUE(qv::e02fmedaid());
    // The first seven columns are shifted by two: P5AMT1 takes repamt3 and so on up to P5AMT7 with
    // repamt9. P5AMT8 and P5AMT15 below take the variable of their own number.
    for (int i = 1; i <= 7; ++i)
        EXPECT_NEAR(amt(QStringLiteral("P5AMT%1").arg(i)), i + 2, 1e-9) << i;
    EXPECT_NEAR(amt(QStringLiteral("P5AMT8")), 8, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT15")), 15, 1e-9);
    EXPECT_EQ(text(QStringLiteral("P5FIELD1")), QStringLiteral("first text"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD2")), QStringLiteral("second text"));
}

TEST_F(ReportRowTest, MissingRowIsMadeWithCutNamesAndTheMarksAreResetAfterEachRow)
{
    qv::Context& c = qv::ctx();
    c.reportno = 3;
    // Longer than its column. The texts are cut before the post: the surname to 25 characters, the
    // first name and the report text to 20 each.
    c.m1name = QStringLiteral("Chinamasa-Mutasa-Nyathi-Ndlovu");
    c.m1first = QStringLiteral("Rutendo Tafadzwa Chipo");
    c.reptext1 = QStringLiteral("a report text longer than twenty");
    c.willprint = QStringLiteral("Y");
    c.repprint = QStringLiteral("Y");
    c.repbtotal1 = 12.345;
    // Report 3 starts with both totals and both marks set, so that the resets checked below cannot
    // pass on values that were empty anyway.
    c.repbtotal2 = 1;
    ASSERT_TRUE(qv::e02fmedaid());
    EXPECT_EQ(text(QStringLiteral("P5NAME")), QStringLiteral("Chinamasa-Mutasa-Nyathi-N"));
    EXPECT_EQ(text(QStringLiteral("P5FIRSTNAME")), QStringLiteral("Rutendo Tafadzwa Chi"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD1")), QStringLiteral("a report text longer"));
    EXPECT_EQ(text(QStringLiteral("P5FMEDAID")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("P6PRINT")), QStringLiteral("Y"));
    EXPECT_NEAR(amt(QStringLiteral("P6BTOTAL1")), 12.34, 1e-9);   // an exact half cent goes down
    // The marks and totals are read once and then cleared, so the caller has to set them anew for
    // every employee.
    EXPECT_EQ(c.willprint, QStringLiteral("N"));
    EXPECT_EQ(c.repprint, QStringLiteral("N"));
    EXPECT_EQ(c.repbtotal1, 0);
    EXPECT_EQ(c.repbtotal2, 0);
    // The next employee is written unselected unless the caller marks him again.
    c.m1number = QStringLiteral("    2");
    ASSERT_TRUE(qv::e02fmedaid());
    // Written out in full because text() is tied to kEmp.
    EXPECT_EQ(scalar(QStringLiteral("select P5FMEDAID from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    2'")).toString().trimmed(),
              QStringLiteral("N"));
    // One row for each of the two employees: the second call neither reused the first row nor made
    // a duplicate.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVPMASTER where P5COMP = 'ABC'")).toInt(), 2);
}

TEST_F(ReportRowTest, DescriptionAndPaymentFileTexts)
{
    qv::Context& c = qv::ctx();
    c.reportno = 37;
    c.mstatname = QStringLiteral("Married");
    c.sexname = QStringLiteral("Female");
    c.empcountryname = QStringLiteral("Zimbabwe");
    c.p6flag1 = QStringLiteral("N");
    c.etypename = QStringLiteral("Contract");
    ASSERT_TRUE(qv::e02fmedaid());
    EXPECT_EQ(text(QStringLiteral("P5FIELD1")), QStringLiteral("Married"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD2")), QStringLiteral("Female"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD3")), QStringLiteral("Zimbabwe"));
    // The flag is stored as a word: "N" becomes "No".
    EXPECT_EQ(text(QStringLiteral("P5FIELD4")), QStringLiteral("No"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD5")), QStringLiteral("Contract"));

    c.reportno = 47;
    c.payfilekind = QStringLiteral("T");
    c.reptext2 = QStringLiteral("Bank");
    c.reptext4 = QStringLiteral("Ref");
    // The payment file takes the amount in cents without a decimal point: 123.45 becomes the text
    // 12345. It is left in reptext3 as well as stored.
    qv::vars().repamt1 = 123.45;
    ASSERT_TRUE(qv::e02fmedaid());
    EXPECT_EQ(c.reptext3, QStringLiteral("12345"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD3")), QStringLiteral("12345"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD2")), QStringLiteral("Bank"));
    EXPECT_EQ(text(QStringLiteral("P5FIELD4")), QStringLiteral("Ref"));

    // The same row is used for all three reports, so P5FIELD1 changes here from "Married" to the
    // month number.
    c.reportno = 26;
    c.month1 = 11;
    ASSERT_TRUE(qv::e02fmedaid());
    EXPECT_EQ(text(QStringLiteral("P5FIELD1")), QStringLiteral("11"));
}

TEST_F(ReportRowTest, PastSumsOfReport44IncludeTheSqlSum)
{
    qv::Context& c = qv::ctx();
    qv::SharedVars& v = qv::vars();
    c.reportno = 44;
    c.callmode = QStringLiteral("P");
    v.repsum1 = 1.005;
    // The second sum lives in sqlvars() and the others in vars(), so the report has to gather its
    // columns from two places.
    qv::sqlvars().repsum2 = 2.016;
    v.repsum7 = 7;
    v.repamt5 = 55;
    ASSERT_TRUE(qv::e02fmedaid());
    // The sums land two columns further on: repsum1 in P5AMT3, repsum2 in P5AMT4 and repsum7 in
    // P5AMT9. 1.005 is stored as 1.00 and 2.016 as 2.02.
    EXPECT_NEAR(amt(QStringLiteral("P5AMT3")), 1.00, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT4")), 2.02, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT9")), 7, 1e-9);
    EXPECT_NEAR(amt(QStringLiteral("P5AMT10")), 55, 1e-9);
}

TEST_F(ReportRowTest, PayPointTotalsAreAddedOnlyForSelectedOrCountedEmployees)
{
    qv::Context& c = qv::ctx();
    // The pay-point table of the run: pay points 1 and 2, then the company's totals entry.
    c.pptcount = 2;
    c.ppttable[1].pptcode = kPpt;
    c.ppttable[2].pptcode = QStringLiteral("  2");
    c.ppttable[3].pptcode = QStringLiteral("999");
    c.reportno = 2;
    // A value that no entry here has, so the 0 below shows that the slot was cleared and not
    // merely left alone.
    c.pptslot = 9;
    c.repbtotal1 = 100;
    ASSERT_TRUE(qv::e02fmedaid());   // neither selected nor counted: no totals
    EXPECT_EQ(c.pptslot, 0);
    EXPECT_EQ(c.ppttable[1].staffcount, 0);
    EXPECT_EQ(c.ppttable[1].pptprinted, QStringLiteral("N"));

    c.repcounted = QStringLiteral("Y");   // counted, not printed: marked, not added
    // Called directly, without e02fmedaid around it, to see the marking on its own: the pay point
    // is found and flagged but its head count stays 0.
    ASSERT_TRUE(qv::f20pmaster());
    EXPECT_EQ(c.pptslot, 1);
    EXPECT_EQ(c.ppttable[1].pptprinted, QStringLiteral("Y"));
    EXPECT_EQ(c.ppttable[1].staffcount, 0);

    c.repcounted = QStringLiteral("N");
    c.willprint = QStringLiteral("Y");
    // The first call has cleared the total, so it is given again. It has to arrive both in the pay
    // point's entry and in the company's entry.
    c.repbtotal1 = 100;
    ASSERT_TRUE(qv::e02fmedaid());
    EXPECT_EQ(c.pptslot, 1);
    EXPECT_EQ(c.ppttable[1].staffcount, 1);
    EXPECT_EQ(double(c.ppttable[1].sum0), 100.0);
    EXPECT_EQ(c.ppttable[3].staffcount, 1);   // and into the company's totals
    EXPECT_EQ(c.ppttable[2].staffcount, 0);
    EXPECT_EQ(c.ppttable[2].pptprinted, QStringLiteral("N"));
}

} // namespace

namespace {

// The trigger refuses each ABC row, so the post fails on the insert of a missing row.
TEST_F(ReportRowTest, RefusedRowIsReportedAndTheMarksAreStillReset)
{
    exec(QStringLiteral("create exception pmaster_refused 'pay-master row refused'"));
    exec(QStringLiteral("create trigger pmaster_refuse for QVPMASTER before insert or update as "
                        "begin if (new.P5COMP = 'ABC') then exception pmaster_refused; end"));
    // The trigger is active only once it is committed.
    qv::dm().ibquorin.commit();
    qv::Context& c = qv::ctx();
    c.reportno = 2;
    c.willprint = QStringLiteral("Y");
    EXPECT_FALSE(qv::e02fmedaid());
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Posting Error Employee     1 Pay Point   1")}));
    // The reset must happen on failure too, or the next employee would be printed on the mark of
    // the one that was refused.
    EXPECT_EQ(c.willprint, QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVPMASTER where P5COMP = 'ABC'")).toInt(), 0);
    // The component is usable again for the next employee.
    EXPECT_NE(qv::dm().qvpmastertbl.state(), qv::TableState::Insert);
}

} // namespace

// A walk that holds the stored rows leaves a row that holds the values already, and writes every
// row with any value that differs (a text differing only in its trailing blanks, a total of 0
// after one of 12.34, a mark) as an unheld write would; a missing row is still made.
TEST_F(ReportRowTest, HeldRowsAreWrittenWheneverAValueDiffers)
{
    addOldRow();
    qv::Context& c = qv::ctx();
    c.reportno = 4;
    struct Step {
        double total;
        const char* text;
        const char* mark;
    };
    // Each step differs from the one before in one thing, except for the repeats and the last
    // change. The second and eighth steps repeat their predecessors. The third drops the total to
    // 0, the fourth adds only a trailing blank, the fifth changes only the mark, and the sixth
    // takes the blank away again.
    const Step steps[] = {{12.34, "a", "Y"}, {12.34, "a", "Y"}, {0, "a", "Y"}, {0, "a ", "Y"}, {0, "a ", "N"},
                          {0, "a", "N"},     {12.34, "b", "N"}, {12.34, "b", "N"}};
    // Switches the writing to compare with held rows; it stays on across calls until it is
    // switched off.
    qv::holdpmasterrows(true);
    for (const Step& s : steps) {
        // Total and mark have to be set in every pass, since e02fmedaid clears them after each
        // row.
        c.m1number = kEmp;
        c.repbtotal1 = s.total;
        c.reptext1 = QString::fromLatin1(s.text);
        c.willprint = QString::fromLatin1(s.mark);
        ASSERT_TRUE(qv::e02fmedaid());
        const QString where = QStringLiteral(" from QVPMASTER where P5COMP = 'ABC' and P5PPT = ? and P5NUMBER = ?");
        EXPECT_NEAR(amt(QStringLiteral("P6BTOTAL1")), s.total, 1e-9) << s.total << s.text << s.mark;
        // Read without trimming, because text() would hide the trailing blank that the fourth step
        // is about.
        EXPECT_EQ(scalar(QStringLiteral("select P5FIELD1") + where, {kPpt, kEmp}).toString(), QString::fromLatin1(s.text));
        EXPECT_EQ(text(QStringLiteral("P5FMEDAID")), QString::fromLatin1(s.mark));
    }
    // An employee without a row gets one while the rows are held.
    c.m1number = QStringLiteral("    2");
    c.reptext1 = QStringLiteral("new");
    ASSERT_TRUE(qv::e02fmedaid());
    // The switch outlives the call, so it is turned off before the test ends and later tests write
    // in the ordinary way.
    qv::holdpmasterrows(false);
    EXPECT_EQ(scalar(QStringLiteral("select P5FIELD1 from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '    2'")).toString(),
              QStringLiteral("new"));
    EXPECT_NEAR(amt(QStringLiteral("P5AMT5")), 7.77, 1e-9);   // a column the report does not write
}
