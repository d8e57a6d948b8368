// Edit mode: the station's switch, the mark written to each loaded employee, the toggle and its
// label, the switches set by the settings loader, and a second company whose marks stay as stored.
#include "employees/editmode.h"

#include "common/context.h"
#include "common/questrec.h"
#include "employees/currentemployee.h"
#include "employees/employeerows.h"
#include "employees/employeekeys.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using emptest::kAbc;

// Fixture with two companies: ABC, which the tests change, and XYZ, whose employee has the same
// number as the first ABC employee. A test adds staff, sets the station switches, then loads an
// employee, because the load is what sets editallowed.
class EditModeTest : public EmployeeTest {
protected:
    QStringList otherBefore;

    void SetUp() override
    {
        EmployeeTest::SetUp();
        // A closed table without a filter means no row is hidden from a test by an earlier
        // setting.
        qv::Table& m = qv::dm().qvmastertbl;
        m.close();
        m.setFiltered(false);
        m.setFilter(QString());
        addPayPoint(kAbc, QStringLiteral("  1"));
        addCost(kAbc, QStringLiteral("ADMIN"));
        addGrade(kAbc, QStringLiteral("  WGR1"));
        // The other company's employee 1, marked by its own station.
        addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"), {{"M1EDITMODE", QStringLiteral("Y")}});
        // Taken after the insert, so TearDown compares against the finished row.
        otherBefore = masterRow(QStringLiteral("XYZ"), QStringLiteral("    1"));
    }
    void TearDown() override
    {
        // Runs after every test. The XYZ row holds "Y", so an "N" written by number alone, without
        // the company, would show here.
        EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("    1")), otherBefore);
        EmployeeTest::TearDown();
    }
    void addStaff(int count)
    {
        for (int i = 1; i <= count; ++i) {
            // Pads with spaces to width 5: 1 gives "    1" and 10 gives "   10", the form in which
            // the numbers are stored.
            const QString number = QStringLiteral("%1").arg(i, 5);
            addEmployee(kAbc, number, {{"M1EDITMODE", QStringLiteral("N")}});
            addDates(kAbc, number, QStringLiteral("01/01/1980"), QStringLiteral("01/01/2020"));
        }
    }
    // Hands the number over through the shared context, where e51locatemaster finds it. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    void load(const QString& number)
    {
        qv::ctx().m1number = number;
        qv::e51locatemaster();
        ASSERT_EQ(qv::ctx().foundflag, QStringLiteral("Y"));
    }
    // Keeps the two flags opposite, as the settings loader does. The on/off switch editmodeon is
    // separate and stays as it was.
    void severalStations(bool on)
    {
        qv::ctx().editmodeneeded = on;
        qv::ctx().editmodeoff = !on;
    }
};

TEST_F(EditModeTest, SingleStationToggleWritesTheMarkButEveryLoadAllowsChanges)
{
    addStaff(1);
    severalStations(false);
    load(QStringLiteral("    1"));
    EXPECT_EQ(qv::ctx().editallowed, QStringLiteral("Y"));
    // A plain QObject is enough for a label, since its text and style are read back as properties.
    QObject label;
    qv::p10editmode(nullptr, &label);   // switches on
    EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    1")), QStringLiteral("Y"));
    qv::p10editmode(nullptr, &label);   // and off again
    EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    1")), QStringLiteral("N"));
    EXPECT_EQ(qv::ctx().editallowed, QStringLiteral("N"));
    // The toggle has just left editallowed at "N", so the "Y" below can only come from this load.
    // The stored "N" neither blocks it nor is changed by it.
    load(QStringLiteral("    1"));
    EXPECT_EQ(qv::ctx().editallowed, QStringLiteral("Y"));
    EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    1")), QStringLiteral("N"));
}

TEST_F(EditModeTest, SeveralStationsMarkEveryLoadedEmployeeWithTheSwitch)
{
    addStaff(10);
    severalStations(true);
    qv::ctx().editmodeon = true;
    for (int i = 1; i <= 10; ++i) {
        // The switch is on, so each load writes "Y" to the table, while the context keeps the
        // value read before. The marks must therefore be checked in QVMASTER.
        load(QStringLiteral("%1").arg(i, 5));
        EXPECT_EQ(qv::ctx().editallowed, QStringLiteral("Y"));
        EXPECT_EQ(qv::ctx().m1editmode, QStringLiteral("N"));   // the record says "N" after a load
    }
    // The company condition matters: XYZ's employee is also marked "Y" and would make the count
    // 11.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = 'ABC' and M1EDITMODE = 'Y'")).toInt(), 10);

    // Switch off: a load writes "N" and the employee may not be changed.
    qv::ctx().editmodeon = false;
    // Employee 3 was marked "Y" in the loop and goes back to "N". Employee 4 is not loaded again
    // and keeps "Y", so a load touches one row only.
    load(QStringLiteral("    3"));
    EXPECT_EQ(qv::ctx().editallowed, QStringLiteral("N"));
    EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    3")), QStringLiteral("N"));
    EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    4")), QStringLiteral("Y"));
}

TEST_F(EditModeTest, ToggleSwitchesOffWheneverItIsOnOrTheEmployeeIsMarked)
{
    addStaff(1);
    severalStations(true);
    load(QStringLiteral("    1"));
    qv::Context& c = qv::ctx();
    QObject label;
    struct Case {
        bool on;
        const char* mark;
        bool onAfter;
    };
    // Only off with "N" switches on. Off with "Y" still ends off, because the mark alone counts as
    // being in edit mode.
    const Case cases[] = {{true, "N", false}, {true, "Y", false}, {false, "Y", false}, {false, "N", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.on ? "on " : "off ") + k.mark);
        // Set after the load, which fills m1editmode itself. Both values go into the context only,
        // so the stored mark may differ until the toggle writes it.
        c.editmodeon = k.on;
        c.m1editmode = QString::fromLatin1(k.mark);
        qv::p10editmode(nullptr, &label);
        EXPECT_EQ(c.editmodeon, k.onAfter);
        EXPECT_EQ(c.editallowed, k.onAfter ? QStringLiteral("Y") : QStringLiteral("N"));
        // The text names what the next click would do, while the colour shows the present state:
        // green for on, red for off.
        EXPECT_EQ(label.property("text").toString(), k.onAfter ? qv::kDisableEditMode : qv::kEnableEditing);
        EXPECT_EQ(label.property("styleSheet").toString(), k.onAfter ? QStringLiteral("color: green") : QStringLiteral("color: red"));
        EXPECT_EQ(masterText(QStringLiteral("M1EDITMODE"), kAbc, QStringLiteral("    1")), k.onAfter ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

TEST_F(EditModeTest, MarkWithoutAnEmployeeRowIsReported)
{
    qv::Table& m = qv::dm().qvmastertbl;
    // No ABC employee has been added, and the filter shuts out the XYZ row, so there is no record
    // to mark.
    m.setFilter(QStringLiteral("m1comp = 'ABC'"));
    m.setFiltered(true);
    m.open();
    qv::ctx().m1number = QStringLiteral("    7");
    EXPECT_FALSE(qv::b343editmode(QStringLiteral("Y")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Cannot set Edit Mode for     7")));
}

TEST_F(EditModeTest, SettingsLoaderSetsTheSwitchesFromMultiUser)
{
    for (const char* flag : {"Y", "N"}) {
        SCOPED_TRACE(flag);
        exec(QStringLiteral("delete from QVQUEST"));
        // The rows are changed by direct SQL, so the table is closed to make the loader read them
        // afresh.
        qv::dm().qvquesttbl.close();
        insertRow(QStringLiteral("QVQUEST"), {{"Q1COMP", kAbc}, {"Q1SEQ", QStringLiteral("0")}, {"Q1FLAG64", QString::fromLatin1(flag)}});
        qv::a33rdquest();
        // Flag "Y" gives editmodeneeded true and editmodeoff false; "N" gives the reverse.
        const bool several = QLatin1String(flag) == QLatin1String("Y");
        EXPECT_EQ(qv::ctx().editmodeneeded, several);
        EXPECT_EQ(qv::ctx().editmodeoff, !several);
    }
}

TEST_F(EditModeTest, KeyValueControlIsRenamedAndKeyed)
{
    QObject lookup;
    lookup.setObjectName(QStringLiteral("dblookup1"));
    qv::ctx().m1number = QStringLiteral("   42");
    // The number is passed on with its leading spaces, as the key must match the stored form.
    qv::p01keyvalue(&lookup);
    EXPECT_EQ(lookup.objectName(), QStringLiteral("dblpnname"));
    EXPECT_EQ(lookup.property("keyValue").toString(), QStringLiteral("   42"));
}

} // namespace
