// Archived and former employees: the archived record, the archive screens' number fields, current
// and archived pay history, date order and the last pay update.
#include "employees/archivedemployees.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"

#include "common/textfield.h"
#include <QDate>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// Both companies have an archived employee, number 7 in ABC and 8 in XYZ. The tests work as
// company ABC, so 7 must be found and 8 must not.
class ArchiveTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The tables are reached through the shared qv::dm(), so a filter set by one test could
        // still hide rows in the next one.
        for (qv::Table* t : {&qv::dm().qvmastertbl, &qv::dm().qvtrantbl, &qv::dm().qvxtrantbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        // Keys are stored right-aligned, the number on five characters and the pay point on three.
        // The row carries no birth date, start date or days, which the first test relies on.
        insertRow(QStringLiteral("QVXMASTER"), {{"X2COMP", "ABC"}, {"X2NUMBER", "    7"}, {"X2NAME", "Banda"},
                                                 {"X2FIRST", "Rudo"}, {"X2PPT", "  2"}, {"X2ENDDATE", "31/01/2023"},
                                                 {"X2SALARY", 1500.0}});
        insertRow(QStringLiteral("QVXPMASTER"), {{"X3COMP", "ABC"}, {"X3PPT", "  2"}, {"X3NUMBER", "    7"}});
        // The same number archived by another company, with other names.
        insertRow(QStringLiteral("QVXMASTER"), {{"X2COMP", "XYZ"}, {"X2NUMBER", "    8"}, {"X2NAME", "Other"}});
    }
};

// The archived row is read by the number in the context, and the result comes back in the context
// too, with archfound telling whether it was there.
TEST_F(ArchiveTest, ArchivedRecordTakesMissingDatesFromTheDatesRow)
{
    // The archived row was inserted without birth and start dates, so the values expected below
    // can only come from this row.
    addDates(QStringLiteral("ABC"), QStringLiteral("    7"), QStringLiteral("02/02/1970"), QStringLiteral("03/03/2000"),
             QStringLiteral("31/01/2023"));
    qv::Context& c = qv::ctx();
    // The archived row holds no days either, and m1days is expected to take this normal time of
    // 26.
    c.c2normaltime = 26;
    c.m1number = QStringLiteral("    7");
    qv::a115rdxmaster();
    EXPECT_EQ(c.archfound, QStringLiteral("Y"));
    EXPECT_EQ(c.msgtext, QStringLiteral("Employee Archived "));
    EXPECT_EQ(c.m1name, QStringLiteral("Banda"));
    EXPECT_EQ(c.m1ppt, QStringLiteral("  2"));
    EXPECT_EQ(c.d3birth, QStringLiteral("02/02/1970"));
    EXPECT_EQ(c.d3start, QStringLiteral("03/03/2000"));
    EXPECT_DOUBLE_EQ(c.m1days, 26);

    c.m1number = QStringLiteral("    8");   // another company's archive
    // archfound still holds Y from the first read, so the N shows that a failed read sets the flag
    // afresh.
    qv::a115rdxmaster();
    EXPECT_EQ(c.archfound, QStringLiteral("N"));
}

// The two number fields share their rules and differ only in the text for a number that exists but
// is not archived. Number 3 shows this: n16rdarchemp says it has not been archived, n300rdxmaster
// that it is not in the Archive.
TEST_F(ArchiveTest, NumberFieldsOfTheArchiveScreens)
{
    // Number 3 is a current employee without an archive row, while number 9 is in neither place
    // and so gets a message of its own.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    3"));
    struct Case {
        bool enquiry;
        const char* typed;
        const char* message;
        const char* found;
        // Text left in the field: the number padded to five characters when it is accepted,
        // nothing when it is refused.
        const char* shown;
    } cases[] = {
        {false, "7", "", "Y", "    7"},
        {false, "3", "Employee Number     3 has not been archived ", "N", ""},
        {false, "9", "Employee Number     9 is not in the Database", "N", ""},
        {true, "3", "Employee Number     3 is not in the Archive", "N", ""},
        {true, "7", "", "Y", "    7"},
    };
    for (const Case& k : cases) {
        qv::Context& c = qv::ctx();
        // The dialogs of the previous case must go first, because an accepted number is checked by
        // there being no dialog entries.
        dialogs->clear();
        // A number no case types, so that a refused entry can be seen to leave the context on the
        // employee it had before.
        c.m1number = QStringLiteral("    1");
        c.entrytext.clear();
        qv::PlainTextField edit;
        edit.setText(QString::fromUtf8(k.typed));
        if (k.enquiry)
            qv::n300rdxmaster(&edit);
        else
            qv::n16rdarchemp(&edit);
        EXPECT_EQ(c.foundflag, QString::fromUtf8(k.found)) << k.typed;
        EXPECT_EQ(edit.text(), QString::fromUtf8(k.shown)) << k.typed;
        // An empty message marks an accepted number: no dialog may have appeared and archfound
        // must be Y.
        if (*k.message) {
            EXPECT_TRUE(dialogs->saw(QString::fromUtf8(k.message))) << k.message;
            EXPECT_EQ(c.m1number, QStringLiteral("    1"));
        } else {
            EXPECT_TRUE(dialogs->entries().empty());
            EXPECT_EQ(c.archfound, QStringLiteral("Y"));
        }
    }
}

// The flag is Y only when the second date is strictly earlier. Equal dates give N, and so does an
// empty date on either side.
TEST(DateOrder, SecondDateEarlier)
{
    qv::resetContext();
    // The second pair needs a comparison of real dates: as text "29/02/2024" sorts after
    // "01/03/2024", yet it is the day before it, so Y is due.
    const struct {
        const char* one;
        const char* two;
        const char* flag;
    } cases[] = {{"01/03/2024", "01/03/2024", "N"}, {"01/03/2024", "29/02/2024", "Y"},
                 {"01/03/2024", "02/03/2024", "N"}, {"", "01/01/2020", "N"}, {"01/01/2020", "", "N"}};
    for (const auto& k : cases) {
        // The result is written into the context field passed as third argument. The third pair
        // starts with the Y of the second still in it and must turn it back to N.
        qv::a180cfdates(QString::fromUtf8(k.one), QString::fromUtf8(k.two), qv::ctx().earlierflag);
        EXPECT_EQ(qv::ctx().earlierflag, QString::fromUtf8(k.flag)) << k.one << " " << k.two;
    }
    qv::resetContext();
}

TEST_F(ArchiveTest, ArchivedHistoryOnly)
{
    // The employee is current but the only pay row is in the archived history, so the two history
    // flags must come out different.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    5"));
    insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", "ABC"}, {"X4NUMBER", "    5"}, {"X4TAXYEAR", 2024}, {"X4PERIOD", 1},
                                           {"X4PAYDATE", "31/01/2024"}});
    qv::Context& c = qv::ctx();
    // The table is put on the employee's row before the calls, as the test itself sets no number
    // in the context. Without that row the checks below would mean nothing, hence the ASSERT.
    ASSERT_TRUE(qv::dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"),
                                                         {QStringLiteral("ABC"), QStringLiteral("    5")}));
    qv::a113anycurrent();
    EXPECT_EQ(c.anycurrtran, QStringLiteral("N"));
    EXPECT_EQ(c.anyoldtran, QStringLiteral("Y"));
    // Even when only archived payments exist, the shared filter table and column prefix are left
    // on the current history table.
    EXPECT_EQ(qv::vars().filtertable, &qv::dm().qvtrantbl);
    EXPECT_EQ(qv::vars().tranprefix, QStringLiteral("t1"));

    qv::a109lasttrandate();
    EXPECT_EQ(c.lasttrandate, QStringLiteral("31/01/2024"));
}

TEST_F(ArchiveTest, LastUpdatedPeriodFallsBackToThePreviousYear)
{
    qv::Context& c = qv::ctx();
    // The working year 2024 has no update for ABC, so the search has to step back to 2023 and take
    // the higher of its two periods, 12.
    c.c2taxyear = 2024;
    addUpdate(QStringLiteral("zzzzzz"), 2023, 11, QStringLiteral("30/11/2023"));
    addUpdate(QStringLiteral("zzzzzz"), 2023, 12, QStringLiteral("31/12/2023"));
    // An update of the other company in the working year. If it were counted, the result would be
    // 2024 period 5.
    addUpdate(QStringLiteral("zzzzzz"), 2024, 5, QStringLiteral("31/05/2024"), QStringLiteral("XYZ"));
    qv::a102lastperiod();
    EXPECT_EQ(c.lastupdyear, 2023);
    EXPECT_EQ(c.lastupdperiod, 12);
}

// An end date before the employee's last paid period moves to that period's end day; a later one
// stays; without any payment nothing is written. The markers follow the end date kept.
TEST_F(ArchiveTest, EndDateBeforeTheLastPaymentRepaired)
{
    qv::Context& c = qv::ctx();
    c.c2taxyear = 2025;
    // The period end days of 2025 sit under index 25, with periods counted from 1. Each is the
    // first of the next month less one day: for p = 2, 01/02 becomes 01/03 and then 28/02/2025.
    for (int p = 1; p <= 12; ++p)
        c.yearenddays[25][size_t(p)] = QDate(2025, p, 1).addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    c.c2paydate = QStringLiteral("31/12/2025");
    c.p7lastendday = QStringLiteral("30/11/2025");
    c.c3endday = QStringLiteral("31/12/2025");
    const struct {
        const char* number;
        int paidTo;         // last paid period of 2025 (0: never paid)
        const char* end;
        const char* endAfter;
        // The year and the day of the year of the kept end date: 30/06/2025 is 31+28+31+30+31+30 =
        // 181, and 10/07/2025 is 191. Both stay 0 when nothing is written.
        int endyr, enddm;   // stored markers afterwards
    } cases[] = {{"   20", 6, "15/05/2025", "30/06/2025", 2025, 181},
                 {"   21", 6, "10/07/2025", "10/07/2025", 2025, 191},
                 {"   22", 0, "15/05/2025", "15/05/2025", 0, 0}};
    // Both companies get the same employees, dates and payments, so a statement that leaves out
    // the company would change XYZ as well.
    for (const auto& k : cases)
        for (const char* comp : {"ABC", "XYZ"}) {
            addEmployee(comp, k.number);
            addDates(comp, k.number, QStringLiteral("01/01/1980"), QStringLiteral("01/02/2015"), k.end);
            insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", comp}, {"P5PPT", "  1"}, {"P5NUMBER", k.number}});
            // Payments fall on the 25th, but the repaired date is 30/06/2025: it comes from the
            // period end days, not from the pay date.
            for (int p = 1; p <= k.paidTo; ++p)
                insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", comp}, {"T1NUMBER", k.number}, {"T1YEAR", 2025},
                                                     {"T1PERIOD", p}, {"T1ACTYEAR", 2025},
                                                     {"T1PAYDATE", QDate(2025, p, 25).toString("dd/MM/yyyy")}});
        }
    const QStringList otherBefore = pmasterRows(QStringLiteral("XYZ"));
    for (const auto& k : cases) {
        // The routine takes the employee, the pay point and the dates from the context, and puts
        // the repaired end date back into d3end.
        c.m1number = QString::fromLatin1(k.number);
        c.m1ppt = QStringLiteral("  1");
        c.m1absent = QStringLiteral("N");
        c.d3end = QString::fromLatin1(k.end);
        c.d3start = QStringLiteral("01/02/2015");
        ASSERT_TRUE(qv::a127fixlasttran()) << k.number;
        EXPECT_EQ(c.d3end, QString::fromLatin1(k.endAfter)) << k.number;
        EXPECT_EQ(scalar("select D3END from QVDATES where D3COMP = 'ABC' and D3NUMBER = ?", {c.m1number}).toString().trimmed(),
                  QString::fromLatin1(k.endAfter))
            << k.number;
        // toInt() gives 0 for an empty text too, so the employee without payments passes whether
        // the marker is 0 or was never filled.
        EXPECT_EQ(masterText(QStringLiteral("M1ENDYR"), QStringLiteral("ABC"), c.m1number).toInt(), k.endyr) << k.number;
        EXPECT_EQ(masterText(QStringLiteral("M1ENDDM"), QStringLiteral("ABC"), c.m1number).toInt(), k.enddm) << k.number;
        EXPECT_EQ(scalar("select P5ENDDM from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = ?", {c.m1number}).toInt(), k.enddm)
            << k.number;
        // The other company's employee of the same number is left alone.
        EXPECT_EQ(scalar("select D3END from QVDATES where D3COMP = 'XYZ' and D3NUMBER = ?", {c.m1number}).toString().trimmed(),
                  QString::fromLatin1(k.end));
        EXPECT_EQ(masterText(QStringLiteral("M1ENDYR"), QStringLiteral("XYZ"), c.m1number).toInt(), 0);
    }
    EXPECT_EQ(pmasterRows(QStringLiteral("XYZ")), otherBefore);
}

} // namespace
