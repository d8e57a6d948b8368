// Cost centres and departments as a clerk keeps them, each screen opened from its main-menu item
// and driven offscreen by widget name and key, on a database that holds a second company.
#include "codescreenfixture.h"
#include "common/session.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusIn;
using qvtest::focusOut;
using qvtest::press;

// Holds the rows and settings the cost centre, department, pay point and location tests start
// from; LeaveTypes adds its own on top. The tests drive a screen by widget name and then compare
// text read straight from the tables, so what counts is what was stored, not only what was shown.
// Companies ABC and XYZ share the tables, so a query that forgot the company would show in a row
// count, a usage message or a missing XYZ row.
class RefScreens : public CodeScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the settings and rows below go on top of the state it
        // leaves.
        CodeScreenTest::SetUp();
        Context& c = ctx();
        c.c2country = QStringLiteral("Zim");
        c.p7flag2 = QStringLiteral("Y");
        // With this at 'W' and q1flag87 at 'Y' the pay point and the splitting choice are in use
        // on the cost centre screen. WithoutPayPointsOrSplittingTheStoredValuesStay turns both to
        // 'N' and finds the one empty and the other hidden.
        c.p7flag43 = QStringLiteral("W");
        c.q1flag87 = QStringLiteral("Y");
        // Cost centres 10 (department 1, pay point 1, unit KG) and 20, the totals line, and
        // another company's cost centre 10; departments 1 and 2; pay points 1, 2 and 999.
        cost("ABC", "    10", "Workshop", "     1", "  1", "KG");
        cost("ABC", "    20", "Stores", "     2", "  2", "");
        // The key of six z's sorts after the padded numbers, so costs() gives this row after 10
        // and 20. The screen must neither list it, step to it nor delete it.
        cost("ABC", "zzzzzz", "Totals", "", "", "");
        cost("XYZ", "    10", "Other", "", "", "");
        sql(QStringLiteral("insert into qvdepart (d7comp, d7dept, d7desc) values ('ABC', '     1', 'Engineering')"));
        sql(QStringLiteral("insert into qvdepart (d7comp, d7dept, d7desc) values ('ABC', '     2', 'Sales')"));
        // Department 3 belongs to XYZ alone, so the two rows the department grid must show also
        // prove that it reads one company.
        sql(QStringLiteral("insert into qvdepart (d7comp, d7dept, d7desc) values ('XYZ', '     3', 'Other')"));
        // Pay point keys are three characters wide, padded on the left. The frequency, percentage
        // and bank columns are left null on purpose: later tests check the defaults the screen
        // puts in their place.
        for (const char* p : {"  1", "  2", "999"})
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, ?)"),
                {QString::fromLatin1(p), QStringLiteral("Point ") + QString::fromLatin1(p).trimmed()});
    }
    using Context = qv::Context;
    // The key, department and pay point must come already padded, as nothing is justified here.
    // Each row gets c1nosplit 'Y' and c1task 'N', the "Y|N" of the expected texts, and its budget
    // columns stay null, which costs() reads as 0.
    void cost(const char* comp, const char* key, const char* name, const char* dept, const char* ppt, const char* unit)
    {
        sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1dept, c1ppt, c1unit, c1nosplit, c1task) "
                           "values (?, ?, ?, ?, ?, ?, 'Y', 'N')"),
            {QString::fromLatin1(comp), QString::fromLatin1(key), QString::fromLatin1(name), QString::fromLatin1(dept),
             QString::fromLatin1(ppt), QString::fromLatin1(unit)});
    }
    // Inserts just enough of an employee to put a cost centre or a department in use. An empty
    // string for either leaves that one unused, so a test can make one kind of use at a time.
    void employee(const char* comp, const char* number, const char* costKey, const char* dept)
    {
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1cost, m1dept) values (?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QString::fromLatin1(costKey), QString::fromLatin1(dept)});
    }
    // All companies' rows in one text, sorted by company and then key, with brackets to keep the
    // key's padding visible. Cost centre 10 of ABC comes first only while no lower key exists: '
    // 5' would sort before it, so tests that use startsWith must not add one.
    QString costs()
    {
        return rows("select c1comp, '[' || c1cost || ']', trim(c1desc), trim(coalesce(c1dept, '')), trim(coalesce(c1ppt, '')), "
                    "trim(coalesce(c1unit, '')), c1nosplit, c1task, coalesce(c1cbudg, 0), coalesce(c1mbudg, 0), "
                    "coalesce(c1ybudg, 0), coalesce(c1allow, 0) from qvcost order by 1, 2");
    }
    QString depts() { return rows("select d7comp, '[' || d7dept || ']', trim(d7desc) from qvdepart order by 1, 2"); }
};

} // namespace

// ---- cost centres ----

TEST_F(RefScreens, CostCentreKeysAreJustifiedToSixAndFoundAgain)
{
    // Blanks inside the key are dropped before it is padded: " 3 4" becomes 34 and is stored with
    // four leading spaces, while "5" gets five.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"5", "     5"}, {"12", "    12"}, {"a1", "    a1"}, {" 3 4", "    34"}};
    openItem("setcost", "qvcost", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtcentre")->text(), QStringLiteral("10"));
        EXPECT_EQ(w<QTableWidget>(d, "dbgcost")->rowCount(), 2);   // the totals line is not listed
        for (const Case& k : cases) {
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtcost"), QString::fromLatin1(k.typed));
            // The number field goes away once the key is accepted; a refused key would leave it
            // showing.
            EXPECT_FALSE(e(d, "edtcost")->isVisibleTo(d)) << k.typed;
            type(e(d, "edtdesc"), QStringLiteral("Centre ") + QString::fromLatin1(k.typed).trimmed());
            w<QPushButton>(d, "btnupdate")->click();
        }
        for (const Case& k : cases) {
            // Going back to 10 first puts "Workshop" on the screen, so a lookup that did nothing
            // would fail the name check below instead of passing on what was already shown.
            typeKey(e(d, "edtcentre"), QStringLiteral("10"));
            typeKey(e(d, "edtcentre"), QString::fromLatin1(k.typed));
            EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Centre ") + QString::fromLatin1(k.typed).trimmed()) << k.typed;
        }
        // A number not on file comes back silently.
        dialogs->clear();
        typeKey(e(d, "edtcentre"), QStringLiteral("77"));
        // 34 is the last key the loop above found, so it is the one restored. The dialogs were
        // cleared just before, so an empty last() means that no message came.
        EXPECT_EQ(e(d, "edtcentre")->text(), QStringLiteral("34"));
        EXPECT_EQ(dialogs->last(), QString());
    });
    const QString all = costs();
    for (const Case& k : cases)
        EXPECT_TRUE(all.contains(QStringLiteral("ABC|[") + QString::fromLatin1(k.stored) + QStringLiteral("]|Centre ")))
            << k.stored << " in " << all.toStdString();
}

// The rate is worked out when the amount is left, before any save. 10 over 4 gives 2.5, 10 over 3
// is cut to four decimals as 3.3333, and a quantity of 0 gives a rate of 0 instead of a division
// by zero.
TEST_F(RefScreens, CostCentreUnitRateIsAmountOverQuantity)
{
    struct Case {
        const char* quantity;
        const char* amount;
        const char* stored;   // quantity|amount|rate
        const char* shown;
    } cases[] = {{"0", "150", "0|150|0", "0"}, {"4", "10", "4|10|2.5", "2.5"}, {"3", "10", "3|10|3.3333", "3.3333"}};
    // The cases run in turn on the same cost centre 10, each save replacing the figures of the one
    // before, so every case types both quantity and amount.
    for (const Case& k : cases) {
        openItem("setcost", "qvcost", [&](QDialog* d) {
            auto* task = w<QComboBox>(d, "cmbtask");
            focusIn(task);
            task->setCurrentText(QStringLiteral("Yes"));
            focusOut(task);
            // An ASSERT in this lambda returns from the lambda only; the check of the stored row
            // after openItem still runs.
            ASSERT_TRUE(e(d, "edttqty")->isVisibleTo(d));
            type(e(d, "edttqty"), QString::fromLatin1(k.quantity));
            type(e(d, "edttamt"), QString::fromLatin1(k.amount));
            EXPECT_EQ(e(d, "edttrate")->text(), QString::fromLatin1(k.shown)) << k.quantity << "/" << k.amount;
            press(e(d, "edttamt"), Qt::Key_F9);
        });
        // Quantity, amount and rate are kept in c1cbudg, c1mbudg and c1ybudg, and the closing 0 is
        // c1allow. For 4 and 10 the row ends "Y|Y|4|10|2.5|0", the second Y being the task just
        // set to Yes.
        const QString expected = QStringLiteral("ABC|[    10]|Workshop|1|1|KG|Y|Y|") + QString::fromLatin1(k.stored) + QStringLiteral("|0");
        EXPECT_TRUE(costs().startsWith(expected)) << costs().toStdString();
    }
}

TEST_F(RefScreens, AnAmountThatIsNotANumberIsNotStored)
{
    openItem("setcost", "qvcost", [&](QDialog* d) {
        auto* task = w<QComboBox>(d, "cmbtask");
        task->setCurrentText(QStringLiteral("Yes"));
        type(e(d, "edttqty"), QStringLiteral("4"));
        type(e(d, "edttamt"), QStringLiteral("1-0.5.5"));
        // Text that does not read as a number turns to 0 on leaving the field, so the save below
        // goes through with that 0.
        EXPECT_EQ(e(d, "edttamt")->text(), QStringLiteral("0"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // The quantity 4 is kept beside the amount 0, and the rate follows as 0 over 4, which is 0.
    EXPECT_TRUE(costs().startsWith(QStringLiteral("ABC|[    10]|Workshop|1|1|KG|Y|Y|4|0|0|0"))) << costs().toStdString();
}

TEST_F(RefScreens, ANewCostCentreCarriesTheVisibleSettingsButNotTheUnit)
{
    openItem("setcost", "qvcost", [&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtcost"), QStringLiteral("30"));
        type(e(d, "edtdesc"), QStringLiteral("Yard"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // Department 1, pay point 1 and the 'Y' for splitting come from cost centre 10, which was on
    // the screen when the take-on button was clicked. Its unit KG does not come along, hence the
    // empty place between the pay point and the 'Y'.
    EXPECT_TRUE(costs().contains(QStringLiteral("ABC|[    30]|Yard|1|1||Y|N|0|0|0|0"))) << costs().toStdString();
}

TEST_F(RefScreens, WithoutPayPointsOrSplittingTheStoredValuesStay)
{
    // The figures are written by hand because cost() leaves them null, and a null read back as 0
    // could not show whether a save had kept them.
    sql(QStringLiteral("update qvcost set c1cbudg = 4, c1mbudg = 10, c1ybudg = 2.5, c1allow = 62 where c1cost = '    10'"));
    ctx().q1flag87 = QStringLiteral("N");
    ctx().p7flag43 = QStringLiteral("N");
    openItem("setcost", "qvcost", [&](QDialog* d) {
        // The field is empty although the row holds pay point 1. The save must not copy that
        // emptiness into the row, so the expected text still has "|1|1|".
        EXPECT_EQ(e(d, "edtppt")->text(), QString());
        EXPECT_FALSE(w<QComboBox>(d, "cmbnosplit")->isVisibleTo(d));
        type(e(d, "edtdesc"), QStringLiteral("Workshop A"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(costs().startsWith(QStringLiteral("ABC|[    10]|Workshop A|1|1|KG|Y|N|4|10|2.5|62"))) << costs().toStdString();
}

// The name is blanked first and two ways of saving are then tried: the question asked on moving to
// another row, and F9. Both must stop at the missing name and leave the table as it was.
TEST_F(RefScreens, EveryPathToACostCentreSaveChecksTheName)
{
    const QString before = costs();
    openItem("setcost", "qvcost", [&](QDialog* d) {
        type(e(d, "edtdesc"), QString());
        // The pay point changed, then the save question on a grid click: the name is still required.
        focusIn(e(d, "edtppt"));
        auto* ppts = w<QTableWidget>(d, "dbgppt");
        ASSERT_TRUE(ppts->isVisibleTo(d));
        ASSERT_EQ(ppts->rowCount(), 2);   // pay point 999 is not offered
        // The signal is emitted directly, so no mouse or visible cell is needed offscreen. Rows
        // count from 0, so row 1 is the second pay point, and the field takes its key with the
        // padding.
        emit ppts->cellClicked(1, 0);
        EXPECT_EQ(e(d, "edtppt")->text(), QStringLiteral("  2"));
        // The answer is queued before the click because the question is asked and answered inside
        // the click's own handling.
        dialogs->answer(Answer::Yes);
        emit w<QTableWidget>(d, "dbgcost")->cellClicked(1, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please enter a Cost Centre Name")));
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a Cost Centre Name"));
    });
    EXPECT_EQ(costs(), before);
}

TEST_F(RefScreens, ARefusedCostCentreThenSaveAndDeleteChangeNoRow)
{
    const QString before = costs();
    openItem("setcost", "qvcost", [&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtcost"), QStringLiteral("20"));
        // The message carries the padded key: one space after "Centre" and four of padding make
        // the five seen here.
        EXPECT_EQ(dialogs->last(), QStringLiteral("Cost Centre     20 already exists"));
        type(e(d, "edtdesc"), QStringLiteral("Overwritten"));
        // A Yes is waiting so that a save or delete question, if one were asked after the refusal,
        // would be agreed to. The unchanged rows then cannot be put down to a question answered
        // No.
        dialogs->answer(Answer::Yes);
        press(e(d, "edtcost"), Qt::Key_F9);
        press(e(d, "edtcost"), Qt::Key_F6);
    });
    EXPECT_EQ(costs(), before);
}

TEST_F(RefScreens, ACostCentreNamedByThisCompanysEmployeesIsNotDeleted)
{
    employee("ABC", "    1", "    10", "");
    // This employee of the other company names cost centre 20 and must not keep ABC from deleting
    // its own 20.
    employee("XYZ", "    2", "    20", "");
    openItem("setcost", "qvcost", [&](QDialog* d) {
        press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot Delete Cost Centre 10: it is used by 1 employee"));
        typeKey(e(d, "edtcentre"), QStringLiteral("20"));
        dialogs->answer(Answer::Yes);
        press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you would like to Delete Cost Centre 20 Stores")));
    });
    const QString all = costs();
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[    10]")));
    EXPECT_FALSE(all.contains(QStringLiteral("ABC|[    20]")));
    // The delete must go by company and key together: the totals line, ABC's 10 and XYZ's 10 all
    // outlive it.
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[zzzzzz]")));
    EXPECT_TRUE(all.contains(QStringLiteral("XYZ|[    10]")));
}

TEST_F(RefScreens, SteppingPastTheLastCostCentreCloses)
{
    openItem("setcost", "qvcost", [&](QDialog* d) {
        press(e(d, "edtdesc"), Qt::Key_F3);
        EXPECT_EQ(e(d, "edtcentre")->text(), QStringLiteral("20"));
        // 20 is the last centre the screen lists, so this second step closes it, although the
        // totals line follows 20 in the table.
        press(e(d, "edtdesc"), Qt::Key_F3);
    });
    EXPECT_FALSE(stillOpen);
}

// ---- departments ----

TEST_F(RefScreens, DepartmentNumbersTakenOnRefusedAndFound)
{
    // The blank is what tells "One Ac" from "OneAc": the first is refused, the second is taken and
    // stored as ' OneAc', padded to six. The order matters little here except that 12 must be
    // stored before the lookups below.
    struct Case {
        const char* typed;
        const char* message;   // "" accepted
    } cases[] = {{"12", ""}, {"One Ac", "Cannot use this Central Clearing Department"}, {"OneAc", ""}, {"1", "Record already exists"}};
    openItem("setdept", "qvdept", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtdept")->text(), QStringLiteral("1"));
        EXPECT_EQ(w<QTableWidget>(d, "dbgdept")->rowCount(), 2);
        for (const Case& k : cases) {
            dialogs->clear();
            w<QPushButton>(d, "btnnew")->click();
            typeKey(e(d, "edtacno"), QString::fromLatin1(k.typed));
            EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.typed;
            // After a refusal the number field stays open and is emptied, so there is no
            // department to name or save and the case ends here.
            if (*k.message) {
                EXPECT_TRUE(e(d, "edtacno")->isVisibleTo(d));
                EXPECT_EQ(e(d, "edtacno")->text(), QString());
                continue;
            }
            type(e(d, "edtdesc"), QStringLiteral("A description of 25 chars"));
            w<QPushButton>(d, "btnupdate")->click();
        }
        typeKey(e(d, "edtdept"), QStringLiteral("12"));
        // The name holds 20 characters: of the 25 typed, "chars" is lost and the blank before it
        // stays. depts() trims, so the stored text is compared without that blank.
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("A description of 25 "));
        typeKey(e(d, "edtdept"), QStringLiteral("99"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Department does not exist"));
        // Unlike an unknown cost centre, an unknown department is reported, but here too the one
        // shown before comes back.
        EXPECT_EQ(e(d, "edtdept")->text(), QStringLiteral("12"));
    });
    const QString all = depts();
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[    12]|A description of 25"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ABC|[ OneAc]|"))) << all.toStdString();
}

TEST_F(RefScreens, DepartmentF9TestsTheMajorRunLock)
{
    // A c2poweron of 'Y' stands for a major run in progress; a save then asks for an override
    // first.
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = depts();
    openItem("setdept", "qvdept", [&](QDialog* d) {
        type(e(d, "edtdesc"), QStringLiteral("Plant"));
        dialogs->answer(Answer::No);
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
        // The save question's Yes makes the same test.
        dialogs->answer(Answer::Ok);
        // Answers are used in the order queued: Ok to the save question, then No to the override.
        dialogs->answer(Answer::No);
        emit w<QTableWidget>(d, "dbgdept")->cellClicked(1, 0);
    });
    EXPECT_EQ(depts(), before);
}

// The cases build on each other, since the rows one leaves are there for the next, so their order
// must be kept. Department 1 needs no preparation because SetUp already gave it to cost centre 10.
TEST_F(RefScreens, ADepartmentInUseIsNotDeleted)
{
    struct Case {
        const char* key;
        std::function<void()> use;
        const char* message;   // "" deleted
    } cases[] = {
        {"1", [] {}, "Cannot Delete Department 1: it is used by 1 cost centre"},
        {"2",
         [this] {
             // Cost centre 20 lets go of department 2 first, otherwise the message would name the
             // cost centre and not the employee.
             sql(QStringLiteral("update qvcost set c1dept = '' where c1comp = 'ABC' and c1cost = '    20'"));
             employee("ABC", "    1", "", "     2");
         },
         "Cannot Delete Department 2: it is used by 1 employee"},
        {"2",
         [this] {
             // With ABC's employee gone, only XYZ rows name department 2: an employee and a cost
             // centre. Neither may count, so the delete goes through.
             sql(QStringLiteral("delete from qvmaster"));
             employee("XYZ", "    1", "", "     2");
             sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1dept) values ('XYZ', '    20', '     2')"));
         },
         ""},
    };
    for (const Case& k : cases) {
        k.use();
        dialogs->clear();
        openItem("setdept", "qvdept", [&](QDialog* d) {
            typeKey(e(d, "edtdept"), QString::fromLatin1(k.key));
            dialogs->answer(Answer::Ok);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.key;
            }
        });
        const bool stays = depts().contains(QStringLiteral("ABC|[     ") + QString::fromLatin1(k.key) + QLatin1Char(']'));
        // An empty message marks the case that deletes; its first character is then the
        // terminating zero, so the row is expected to be gone.
        EXPECT_EQ(stays, *k.message != 0) << k.key << " " << k.message;
    }
}

// F9, F6 and the update button are each tried after the refusal. None may fall back on department
// 2, whose number was typed, or on department 1, shown before it.
TEST_F(RefScreens, ARefusedDepartmentThenSaveAndDeleteChangeNoRow)
{
    const QString before = depts();
    openItem("setdept", "qvdept", [&](QDialog* d) {
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtacno"), QStringLiteral("2"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        press(e(d, "edtacno"), Qt::Key_F9);
        dialogs->answer(Answer::Ok);
        press(e(d, "edtacno"), Qt::Key_F6);
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(depts(), before);
}

// ---- pay points ----

namespace {

// Reads the pay points of both companies as one text, so a test can compare the table before and
// after as a whole. Null columns come out as empty places.
QString payPoints()
{
    QStringList out;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
        "select p1comp, '[' || p1ppt || ']', p1desc, p1pcentsalary, p1paidhere, p1bank, p1branch, p1bankacnt, p1selectnst, "
        "p1autocill from qvppt order by 1, 2"));
    while (q.next()) {
        QStringList cells;
        // The bound is the number of columns selected above; a column added there is left out of
        // the text until this is raised too.
        for (int i = 0; i < 10; ++i) cells << q.value(i).toString().trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

// Reads the switch from the table, not from ctx(), which holds a copy of its own. A save has to
// change both, and the percentage test checks each.
QString payGenerated()
{
    return qv::dm().ibquorin.scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed();
}

} // namespace

TEST_F(RefScreens, PayPointNumbersTakenOnFoundAnd999Returns)
{
    // Makes sure there is at least one council to list. The table may hold others already, so the
    // grid is checked for more than 0 rows, not for a fixed number.
    sql(QStringLiteral("insert into qvnec (n2nec, n2name) values ('Com', 'Commercial')"));
    const QString before = payPoints();
    openItem("setppt", "qvppt", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtpaypoint")->text(), QStringLiteral("1"));
        EXPECT_EQ(w<QTableWidget>(d, "dbgppt")->rowCount(), 2);   // 999 is not listed
        // The councils a pay point may name are listed (the council table is the database's own).
        EXPECT_GT(w<QTableWidget>(d, "dbgnec")->rowCount(), 0);
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
        // 999 silently gives back the pay point shown before.
        typeKey(e(d, "edtpaypoint"), QStringLiteral("2"));
        w<QPushButton>(d, "btntakeon")->click();
        dialogs->clear();
        typeKey(e(d, "edtppt"), QStringLiteral("999"));
        EXPECT_EQ(dialogs->last(), QString());
        EXPECT_FALSE(e(d, "edtppt")->isVisibleTo(d));
        EXPECT_EQ(e(d, "edtpaypoint")->text(), QStringLiteral("2"));
        EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Point 2"));
        // An existing number is refused; Save and F6 then touch no row.
        w<QPushButton>(d, "btntakeon")->click();
        typeKey(e(d, "edtppt"), QStringLiteral("1"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        type(e(d, "edtdesc"), QStringLiteral("Overwritten"));
        press(e(d, "edtppt"), Qt::Key_F9);
        dialogs->answer(Answer::Yes);
        press(e(d, "edtppt"), Qt::Key_F6);
        // A number not listed: "Invalid Pay Point " and the typed text, the previous one back.
        typeKey(e(d, "edtppt"), QStringLiteral("7"));
        typeKey(e(d, "edtpaypoint"), QStringLiteral("999"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Pay Point 999"));
        EXPECT_EQ(e(d, "edtpaypoint")->text(), QStringLiteral("7"));
    });
    // No save went through, so the pay still counts as generated.
    EXPECT_EQ(payGenerated(), QStringLiteral("Y"));
    EXPECT_EQ(payPoints(), before);
}

// Each round takes on pay point 7, saves it, saves pay point 2 and deletes 7 again, so the next
// round can use the same number. As 7 is gone by then, the percentages are checked in a second
// loop on pay point 1.
TEST_F(RefScreens, APayPointSaveKeepsItsPercentageNameAndFrequencyAndMarksPayNotGenerated)
{
    ctx().p7flag122 = QStringLiteral("E");
    ctx().q1flag57 = QStringLiteral("Y");
    ctx().q1flag80 = QStringLiteral("Y");
    ctx().c2paid = QStringLiteral("W");
    // 'X' is neither empty nor one of the codes seen here, so the company's 'W' does not apply.
    // The screen shows it as Monthly, and the save writes 'M' in its place.
    sql(QStringLiteral("update qvppt set p1paidhere = 'X' where p1ppt = '  2'"));
    // A percentage has to be above 0 and at most 100. 0, -5 and 150 fall outside and are stored as
    // 100, while 37.5 is kept.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"0", "100"}, {"-5", "100"}, {"150", "100"}, {"37.5", "37.5"}};
    for (const Case& k : cases) {
        // Both copies of the switch go back to 'Y' each round, so an 'N' afterwards comes from
        // this round's saves.
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
        ctx().p7flag87 = QStringLiteral("Y");
        openItem("setppt", "qvppt", [&](QDialog* d) {
            EXPECT_EQ(w<QComboBox>(d, "cmbpaidhere")->currentText(), QStringLiteral("Weekly"));   // empty: the company's
            w<QPushButton>(d, "btntakeon")->click();
            typeKey(e(d, "edtppt"), QStringLiteral("7"));
            EXPECT_EQ(e(d, "edtpaypoint")->text(), QStringLiteral("7"));
            // The slash is there to be replaced: the delete question below names the pay point
            // "North South".
            type(e(d, "edtdesc"), QStringLiteral("North/South"));
            type(e(d, "edtpcent"), QString::fromLatin1(k.typed));
            w<QPushButton>(d, "btnupdate")->click();
            typeKey(e(d, "edtpaypoint"), QStringLiteral("2"));
            EXPECT_EQ(w<QComboBox>(d, "cmbpaidhere")->currentText(), QStringLiteral("Monthly"));
            w<QPushButton>(d, "btnupdate")->click();
            dialogs->answer(Answer::Yes);
            typeKey(e(d, "edtpaypoint"), QStringLiteral("7"));
            press(e(d, "edtdesc"), Qt::Key_F6);
        });
        // Saved with the pay-generated switch, and deleted again for the next case.
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Confirm you would like to Delete  Pay Point 7 North South")));
        EXPECT_EQ(payGenerated(), QStringLiteral("N")) << k.typed;
        EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
        // Nobody typed a percentage for pay point 2; its null was saved as 100.
        EXPECT_TRUE(payPoints().contains(QStringLiteral("ABC|[  2]|Point 2|100|M|"))) << payPoints().toStdString();
    }
    // The percentage of each case, read back from a save that is kept.
    for (const Case& k : cases) {
        openItem("setppt", "qvppt", [&](QDialog* d) {
            type(e(d, "edtpcent"), QString::fromLatin1(k.typed));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_TRUE(payPoints().startsWith(QStringLiteral("ABC|[  1]|Point 1|") + QString::fromLatin1(k.stored) + QLatin1Char('|')))
            << k.typed << " " << payPoints().toStdString();
    }
}

TEST_F(RefScreens, APayPointWithoutABankTakesTheCompanysPayingBank)
{
    ctx().p7flag60 = QStringLiteral("Y");
    // The account row gives the numbers 5 and 3 only; the names on the screen come from the bank
    // and branch rows.
    sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 5, 'CBZ')"));
    sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name) values ('ABC', 5, 3, 'Harare')"));
    sql(QStringLiteral("insert into qvcobank (b4comp, b4bank, b4branch, b4acnt) values ('ABC', 5, 3, '998877')"));
    openItem("setppt", "qvppt", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtbname1")->text(), QStringLiteral("CBZ"));
        EXPECT_EQ(e(d, "edtbrname1")->text(), QStringLiteral("Harare"));
        EXPECT_EQ(e(d, "edtacnt1")->text(), QStringLiteral("998877"));
        // Nothing was typed, yet the save writes the bank, branch and account on show into the pay
        // point, along with the 100 percent and the 'M' its null columns stood for.
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(payPoints().startsWith(QStringLiteral("ABC|[  1]|Point 1|100|M|5|3|998877|"))) << payPoints().toStdString();
}

// Employees and pay-point employee rows both hold a pay point. The last case uses pay point 1
// again once the employees are removed, to show that the use alone had stopped the delete.
TEST_F(RefScreens, APayPointInUseIsNotDeleted)
{
    struct Case {
        const char* key;
        const char* use;   // the statement that puts it in use
        const char* message;
    } cases[] = {
        {"1", "insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')",
         "Cannot Delete Pay Point 1: it is used by 1 employee"},
        {"2", "insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', '  2', '    4')",
         "Cannot Delete Pay Point 2: it is used by 1 pay-point employee row"},
        {"1", "delete from qvmaster", ""},
    };
    // A second employee on a pay point 1, but of XYZ: the first message must still count 1 and not
    // 2.
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('XYZ', '    9', '  1')"));
    for (const Case& k : cases) {
        sql(QString::fromLatin1(k.use));
        dialogs->clear();
        openItem("setppt", "qvppt", [&](QDialog* d) {
            typeKey(e(d, "edtpaypoint"), QString::fromLatin1(k.key));
            dialogs->answer(Answer::Yes);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.key;
            }
        });
        const bool stays = payPoints().contains(QStringLiteral("ABC|[  ") + QString::fromLatin1(k.key) + QLatin1Char(']'));
        EXPECT_EQ(stays, *k.message != 0) << k.key;
    }
}

TEST_F(RefScreens, APayPointSaveQuestionUnderTheLockWritesNothing)
{
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = payPoints();
    openItem("setppt", "qvppt", [&](QDialog* d) {
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        dialogs->answer(Answer::Yes);   // save the changes
        dialogs->answer(Answer::No);    // no override
        // Clicking the row of pay point 2 leaves the renamed point 1, which brings up the save
        // question and then the lock's question.
        emit w<QTableWidget>(d, "dbgppt")->cellClicked(1, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    });
    EXPECT_EQ(payPoints(), before);
    // A save would have set this to 'N', as the percentage test shows.
    EXPECT_EQ(payGenerated(), QStringLiteral("Y"));
}

// ---- leave types ----

namespace {

// Reads the leave types of both companies with the key in brackets, without changing its letters,
// so "le" and "LE" stay distinct rows. The bound of 8 below has to match the columns selected.
QString leaveTypes()
{
    QStringList out;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
        "select l2comp, '[' || l2lvetype || ']', l2desc, l2max, l2lveallow, l2reset, l2accum, l2adesc from qvlvetype order by 1, 2"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i) cells << q.value(i).toString().trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

} // namespace

// Adds the leave types to the RefScreens data. LE is the normal type, which the screen shows on
// opening though AN sorts before it, so tests about AN or SI have to go there first. SI exists in
// both companies, with its figures left null.
class LeaveTypes : public RefScreens {
protected:
    void SetUp() override
    {
        RefScreens::SetUp();
        sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max, l2lveallow, l2reset, l2accum) "
                           "values ('ABC', 'AN', 'Annual', 30, 0, 'Y', 'M')"));
        sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max, l2lveallow, l2reset, l2accum) "
                           "values ('ABC', 'LE', 'Normal', 36, 0, 'Y', 'M')"));
        sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('ABC', 'SI', 'Sick')"));
        sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('XYZ', 'SI', 'Other sick')"));
    }
};

TEST_F(LeaveTypes, NewTypesAreWrittenAtOnceAndComparedAsTyped)
{
    openItem("setltype", "qvlvetype", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtleavetype")->text(), QStringLiteral("LE"));
        EXPECT_FALSE(w<QComboBox>(d, "cmbaccum")->isVisibleTo(d));
        // AN, LE and SI of ABC; the SI of XYZ would make a fourth.
        EXPECT_EQ(w<QTableWidget>(d, "dbglvetype")->rowCount(), 3);
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtlvetype"), QStringLiteral("LE"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("lvetype LE already exists"));
        // Capitals count, so "le" is a new type beside LE and not a duplicate.
        typeKey(e(d, "edtlvetype"), QStringLiteral("le"));
        EXPECT_EQ(e(d, "edtleavetype")->text(), QStringLiteral("le"));
        // The row is there before any save: no description yet, maximum and allowance 0, the rest
        // empty.
        EXPECT_TRUE(leaveTypes().contains(QStringLiteral("ABC|[le]||0|0|||"))) << leaveTypes().toStdString();
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtlvetype"), QStringLiteral("SP"));
        EXPECT_TRUE(w<QListWidget>(d, "Memo1")->isVisibleTo(d));
    });
    EXPECT_TRUE(leaveTypes().contains(QStringLiteral("ABC|[SP]|"))) << leaveTypes().toStdString();
}

TEST_F(LeaveTypes, TheAllowanceIsKeptToThreeDecimalsAndBadInputIsRefused)
{
    // 1.2347 goes up to 1.235, while 1.2345, halfway between two values, is stored as 1.234. A
    // whole 2 is stored as 2, though the field shows it as 2.000.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"1.2345", "1.234"}, {"1.2347", "1.235"}, {"2", "2"}};
    for (const Case& k : cases) {
        openItem("setltype", "qvlvetype", [&](QDialog* d) {
            typeKey(e(d, "edtleavetype"), QStringLiteral("AN"));
            type(e(d, "edtlveallow"), QString::fromLatin1(k.typed));
            press(e(d, "edtdesc"), Qt::Key_F9);
        });
        EXPECT_TRUE(leaveTypes().startsWith(QStringLiteral("ABC|[AN]|Annual|30|") + QString::fromLatin1(k.stored) + QLatin1Char('|')))
            << k.typed << " " << leaveTypes().toStdString();
    }
    // An allowance that is not an amount, and a maximum that is not a whole number, store nothing.
    const QString before = leaveTypes();
    openItem("setltype", "qvlvetype", [&](QDialog* d) {
        typeKey(e(d, "edtleavetype"), QStringLiteral("AN"));
        type(e(d, "edtlveallow"), QStringLiteral("1.2.3"));
        // The 2 saved by the last case above comes back in place of the bad text.
        EXPECT_EQ(e(d, "edtlveallow")->text(), QStringLiteral("2.000"));
        type(e(d, "edtmax"), QStringLiteral("3.5"));
        press(e(d, "edtdesc"), Qt::Key_F9);
        // The maximum is tested at the save, not on leaving the field, and it stops the whole
        // save.
        EXPECT_EQ(dialogs->last(), QStringLiteral("'3.5' is not a valid integer value"));
    });
    EXPECT_EQ(leaveTypes(), before);
}

TEST_F(LeaveTypes, F9TestsTheMajorRunLock)
{
    sql(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    const QString before = leaveTypes();
    openItem("setltype", "qvlvetype", [&](QDialog* d) {
        type(e(d, "edtdesc"), QStringLiteral("Renamed"));
        dialogs->answer(Answer::No);
        press(e(d, "edtdesc"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    });
    EXPECT_EQ(leaveTypes(), before);
}

TEST_F(LeaveTypes, TypesInUseAndTheNormalTypeAreNotDeleted)
{
    // Rows added by one case stay for the next. LE is refused though nothing uses it, and SI is
    // tried twice: first with a leave transaction, then with the transactions removed.
    struct Case {
        const char* key;
        const char* use;
        const char* message;   // "" deleted
    } cases[] = {
        {"LE", "", "Cannot delete Normal Leave type"},
        {"AN", "insert into qvallow (a1comp, a1allow, a1lvetype) values ('ABC', 12, 'AN')",
         "Cannot Delete Leave Type AN: it is used by 1 allowance code"},
        {"SI", "insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from) "
               "values ('ABC', '    1', 2025, 3, 'SI', 'T', '01/03/2025')",
         "Cannot Delete Leave Type SI: it is used by 1 leave transaction"},
        {"SI", "delete from qvltran", ""},
    };
    // An allowance code of XYZ naming SI. It must not show in the refusal of ABC's SI nor stop its
    // deletion in the last case.
    sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1lvetype) values ('XYZ', 12, 'SI')"));
    for (const Case& k : cases) {
        // LE needs no preparation, and its empty text is not run as a statement.
        if (*k.use) sql(QString::fromLatin1(k.use));
        dialogs->clear();
        openItem("setltype", "qvlvetype", [&](QDialog* d) {
            typeKey(e(d, "edtleavetype"), QString::fromLatin1(k.key));
            dialogs->answer(Answer::Ok);
            press(e(d, "edtdesc"), Qt::Key_F6);
            if (*k.message) {
                EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.key;
            }
        });
        const bool stays = leaveTypes().contains(QStringLiteral("ABC|[") + QString::fromLatin1(k.key) + QLatin1Char(']'));
        EXPECT_EQ(stays, *k.message != 0) << k.key;
    }
    EXPECT_TRUE(leaveTypes().contains(QStringLiteral("XYZ|[SI]")));
}

// ---- clocking locations ----

namespace {

// Reads the locations of both companies; null times come out as empty places. The bound of 6 below
// follows the columns selected.
QString locations()
{
    QStringList out;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral(
        "select l7comp, '[' || l7place || ']', l7desc, l7clockin, l7clockout, l7margin from qvlocation order by 1, 2"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 6; ++i) cells << q.value(i).toString().trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

} // namespace

TEST_F(RefScreens, LocationsTakenOnWithTheirTimesAndMargins)
{
    // The one location on file is another company's, so ABC's screen has to open as if the table
    // were empty.
    sql(QStringLiteral("insert into qvlocation (l7comp, l7place, l7desc, l7margin) values ('XYZ', '  1', 'Other', 5)"));
    openItem("FingerprintLocations1", "qvlocation", [&](QDialog* d) {
        // No location of this company: a new one at once.
        EXPECT_TRUE(e(d, "edtplace")->isVisibleTo(d));
        typeKey(e(d, "edtplace"), QStringLiteral("7"));
        type(e(d, "edtplacedesc"), QStringLiteral("Gate"));
        type(e(d, "dtpclockin"), QStringLiteral("07:30:00"));
        struct Case {
            const char* typed;
            const char* kept;
        } margins[] = {{"10", "10"}, {"75", "10"}, {"ab", "10"}, {"", "10"}, {"60", "60"}};
        for (const auto& m : margins) {
            type(e(d, "edtmargin"), QString::fromLatin1(m.typed));
            EXPECT_EQ(e(d, "edtmargin")->text(), QString::fromLatin1(m.kept)) << m.typed;
        }
        w<QPushButton>(d, "btnupdate")->click();
        w<QPushButton>(d, "btnnew")->click();
        typeKey(e(d, "edtplace"), QStringLiteral("7"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Record already exists"));
        // The number was refused, so this F9 must write nothing; the field is still open and takes
        // 8 next.
        press(e(d, "edtplace"), Qt::Key_F9);
        typeKey(e(d, "edtplace"), QStringLiteral("8"));
        type(e(d, "edtplacedesc"), QStringLiteral("Yard"));
        // Clearing the clock-in, with the clock-out refused below, lets 8 be saved without times.
        type(e(d, "dtpclockin"), QString());
        type(e(d, "dtpclockout"), QStringLiteral("25:00:00"));   // not a time: refused
        EXPECT_EQ(e(d, "dtpclockout")->text(), QString());
        press(e(d, "edtplacedesc"), Qt::Key_F9);
        typeKey(e(d, "edtlocation"), QStringLiteral("7"));
        EXPECT_EQ(e(d, "dtpclockin")->text(), QStringLiteral("07:30:00"));
        typeKey(e(d, "edtlocation"), QStringLiteral("9"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Location 9"));
    });
    // The whole table is compared, so a stray row or a change to XYZ's would show. No margin was
    // typed for 8: its 60 is carried over from 7.
    EXPECT_EQ(locations(), QStringLiteral("ABC|[  7]|Gate|07:30:00||60;ABC|[  8]|Yard|||60;XYZ|[  1]|Other|||5"));
}
