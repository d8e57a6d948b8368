// Archived and former employees: the archived record, the archive screens' number fields, current
// and archived pay history, date order and the last pay update.
#include "employees/archivedemployees.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"

#include "common/textfield.h"
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

class ArchiveTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        for (qv::Table* t : {&qv::dm().qvmastertbl, &qv::dm().qvtrantbl, &qv::dm().qvxtrantbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        insertRow(QStringLiteral("QVXMASTER"), {{"X2COMP", "ABC"}, {"X2NUMBER", "    7"}, {"X2NAME", "Banda"},
                                                 {"X2FIRST", "Rudo"}, {"X2PPT", "  2"}, {"X2ENDDATE", "31/01/2023"},
                                                 {"X2SALARY", 1500.0}});
        insertRow(QStringLiteral("QVXPMASTER"), {{"X3COMP", "ABC"}, {"X3PPT", "  2"}, {"X3NUMBER", "    7"}});
        // The same number archived by another company, with other names.
        insertRow(QStringLiteral("QVXMASTER"), {{"X2COMP", "XYZ"}, {"X2NUMBER", "    8"}, {"X2NAME", "Other"}});
    }
};

TEST_F(ArchiveTest, ArchivedRecordTakesMissingDatesFromTheDatesRow)
{
    addDates(QStringLiteral("ABC"), QStringLiteral("    7"), QStringLiteral("02/02/1970"), QStringLiteral("03/03/2000"),
             QStringLiteral("31/01/2023"));
    qv::Context& c = qv::ctx();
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
    qv::a115rdxmaster();
    EXPECT_EQ(c.archfound, QStringLiteral("N"));
}

TEST_F(ArchiveTest, NumberFieldsOfTheArchiveScreens)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    3"));
    struct Case {
        bool enquiry;
        const char* typed;
        const char* message;
        const char* found;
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
        dialogs->clear();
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
        if (*k.message) {
            EXPECT_TRUE(dialogs->saw(QString::fromUtf8(k.message))) << k.message;
            EXPECT_EQ(c.m1number, QStringLiteral("    1"));
        } else {
            EXPECT_TRUE(dialogs->entries().empty());
            EXPECT_EQ(c.archfound, QStringLiteral("Y"));
        }
    }
}

TEST(DateOrder, SecondDateEarlier)
{
    qv::resetContext();
    const struct {
        const char* one;
        const char* two;
        const char* flag;
    } cases[] = {{"01/03/2024", "01/03/2024", "N"}, {"01/03/2024", "29/02/2024", "Y"},
                 {"01/03/2024", "02/03/2024", "N"}, {"", "01/01/2020", "N"}, {"01/01/2020", "", "N"}};
    for (const auto& k : cases) {
        qv::a180cfdates(QString::fromUtf8(k.one), QString::fromUtf8(k.two), qv::ctx().earlierflag);
        EXPECT_EQ(qv::ctx().earlierflag, QString::fromUtf8(k.flag)) << k.one << " " << k.two;
    }
    qv::resetContext();
}

TEST_F(ArchiveTest, ArchivedHistoryOnly)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    5"));
    insertRow(QStringLiteral("QVXTRAN"), {{"X4COMP", "ABC"}, {"X4NUMBER", "    5"}, {"X4TAXYEAR", 2024}, {"X4PERIOD", 1},
                                           {"X4PAYDATE", "31/01/2024"}});
    qv::Context& c = qv::ctx();
    ASSERT_TRUE(qv::dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"),
                                                         {QStringLiteral("ABC"), QStringLiteral("    5")}));
    qv::a113anycurrent();
    EXPECT_EQ(c.anycurrtran, QStringLiteral("N"));
    EXPECT_EQ(c.anyoldtran, QStringLiteral("Y"));
    EXPECT_EQ(qv::vars().filtertable, &qv::dm().qvtrantbl);
    EXPECT_EQ(qv::vars().tranprefix, QStringLiteral("t1"));

    qv::a109lasttrandate();
    EXPECT_EQ(c.lasttrandate, QStringLiteral("31/01/2024"));
}

TEST_F(ArchiveTest, LastUpdatedPeriodFallsBackToThePreviousYear)
{
    qv::Context& c = qv::ctx();
    c.c2taxyear = 2024;
    addUpdate(QStringLiteral("zzzzzz"), 2023, 11, QStringLiteral("30/11/2023"));
    addUpdate(QStringLiteral("zzzzzz"), 2023, 12, QStringLiteral("31/12/2023"));
    addUpdate(QStringLiteral("zzzzzz"), 2024, 5, QStringLiteral("31/05/2024"), QStringLiteral("XYZ"));
    qv::a102lastperiod();
    EXPECT_EQ(c.lastupdyear, 2023);
    EXPECT_EQ(c.lastupdperiod, 12);
}

} // namespace
