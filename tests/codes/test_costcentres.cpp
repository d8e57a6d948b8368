// Cost centres and departments, the cost-centre reads and the cost centres in memory, pay point
// 999 and the print count, on a database that holds a second company.
#include "codes/costcentres.h"
#include "codes/defaultrecords.h"

#include "common/context.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Checks how cost centres, departments and pay points are read, created, filtered and loaded into
// memory for company ABC. Tests put a code and description into the shared context, call a
// function, and look at the context fields or count rows in the tables. The cost centre arrays run
// from slot 1, with costcount holding how many slots are filled. Rows are inserted or deleted
// beside the data module, so a table that may already be open is closed before it is read again.
class CostTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // A filter left on would hide rows from the functions under test, as e18filtertotals does
        // with the total lines. Both the flag and the text are cleared before each test.
        for (qv::Table* t : {&qv::dm().qvcosttbl, &qv::dm().qvppttbl, &qv::dm().qvdeparttbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
        // AAAAAA sorts ahead of the codes the tests give ABC, so a read that ignored the company
        // would meet this row first.
        addCost(OTHER, QStringLiteral("AAAAAA"));
    }
    // Adds a row for ABC. The description is in capitals so that the form for display, "Field
    // work", can be told from the stored text.
    void addCostRow(const QString& cost, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"C1COMP", ABC}, {"C1COST", cost}, {"C1DESC", QStringLiteral("FIELD WORK")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVCOST"), cols);
    }
    int count(const QString& sql, const QVariantList& binds) { return scalar(sql, binds).toInt(); }
};

TEST_F(CostTest, NewCostCentreOnlyWhenMissingInAnyCase)
{
    qv::Context& c = qv::ctx();
    // The code is stored in small letters and asked for in capitals. The two count as the same
    // cost centre, so b39newcost adds nothing and the count stays at 1.
    addCostRow(QStringLiteral("farm"));
    c.m1cost = QStringLiteral("FARM");
    c.costdesc = QStringLiteral("New farm");
    qv::b39newcost();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcost where c1comp = ?"), {ABC}), 1);

    c.m1cost = QStringLiteral("AAAAAA");   // the other company's code, new here
    c.costdesc = QStringLiteral("Store");
    qv::b39newcost();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvcost where c1comp = ? and c1cost = 'AAAAAA'"), {ABC}), 1);
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.costdesc, QStringLiteral("Store"));
    EXPECT_EQ(c.costdescname, QStringLiteral("Store"));
}

TEST_F(CostTest, Departments)
{
    qv::Context& c = qv::ctx();
    c.deptcode = QStringLiteral("ADMIN");
    qv::j73readdept();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_TRUE(c.deptdesc.isEmpty());
    // The first write adds the department and the second changes it: one row remains, with the
    // later description.
    c.deptdesc = QStringLiteral("Office");
    qv::j74writedept();
    c.deptdesc = QStringLiteral("Head office");
    qv::j74writedept();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvdepart where d7comp = ?"), {ABC}), 1);
    // Emptied so that the description checked below has to come from the table and not from what
    // was just written.
    c.deptdesc.clear();
    qv::j73readdept();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.deptdesc, QStringLiteral("Head office"));
    // AAA comes before ADMIN, so f103firstdept would return it if it looked beyond its own
    // company.
    insertRow(QStringLiteral("QVDEPART"), {{"D7COMP", OTHER}, {"D7DEPT", QStringLiteral("AAA")}, {"D7DESC", QStringLiteral("Theirs")}});
    // The row above went in beside the data module; closing the table makes the next read include
    // it.
    qv::dm().qvdeparttbl.close();
    qv::f103firstdept();
    EXPECT_EQ(c.firstdept, QStringLiteral("ADMIN"));
    EXPECT_EQ(c.firstdeptdesc, QStringLiteral("Head office"));
}

TEST_F(CostTest, TotalLinesHidden)
{
    // The cost centre zzzzzz and pay point 999 are the total lines. The filter has to hide them
    // and the other company's rows too, which leaves one row in each table.
    addCostRow(QStringLiteral("zzzzzz"));
    addCostRow(QStringLiteral("FARM"));
    addPayPoint(ABC, QStringLiteral("  1"));
    addPayPoint(ABC, QStringLiteral("999"));
    addPayPoint(OTHER, QStringLiteral("  2"));
    qv::e18filtertotals();
    QStringList costs, ppts;
    for (qv::Table* t : {&qv::dm().qvcosttbl}) for (t->first(); !t->eof(); t->next()) costs << t->field("c1cost").asString();
    for (qv::Table* t : {&qv::dm().qvppttbl}) for (t->first(); !t->eof(); t->next()) ppts << t->field("p1ppt").asString();
    EXPECT_EQ(costs, QStringList{"FARM"});
    EXPECT_EQ(ppts, QStringList{"  1"});
}

TEST_F(CostTest, CostCentresInMemory)
{
    qv::Context& c = qv::ctx();
    // The rate is C1MBUDG divided by C1CBUDG, here 125 / 50 = 2.5. The load stores it only where
    // C1TASK is Y, so B1 with the same budgets gets 0.
    addCostRow(QStringLiteral("A1"), {{"C1CBUDG", 50.0}, {"C1MBUDG", 125.0}, {"C1TASK", QStringLiteral("Y")}});
    addCostRow(QStringLiteral("B1"), {{"C1CBUDG", 50.0}, {"C1MBUDG", 125.0}, {"C1TASK", QStringLiteral("N")},
                                      {"C1NOSPLIT", QStringLiteral("Y")}});
    // Has neither a task nor a split mark; both nulls must load as N.
    addCostRow(QStringLiteral("C1"));
    addCostRow(QStringLiteral("zzzzzz"));
    // Slot 4 lies just past the three that will be filled, because zzzzzz is not loaded. The load
    // must clear such leftovers, or a search through the array could find a code that no longer
    // exists.
    c.costcodes[4] = QStringLiteral("stale");
    EXPECT_TRUE(qv::f121storecosts());
    EXPECT_EQ(c.costcount, 3);
    EXPECT_EQ(c.costcodes[1], QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(c.costrates[1], 2.5);
    EXPECT_DOUBLE_EQ(c.costrates[2], 0);   // not a set task
    EXPECT_EQ(c.costnosplits[2], QStringLiteral("Y"));
    EXPECT_EQ(c.costnosplits[3], QStringLiteral("N"));
    EXPECT_EQ(c.costtasks[3], QStringLiteral("N"));
    EXPECT_TRUE(c.costcodes[4].isEmpty());

    // The cost centre read of the task that is not set still gives its rate.
    c.m1cost = QStringLiteral("B1");
    qv::f123locatecost();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(c.c1ybudg, 2.5);
    EXPECT_EQ(c.c1task, QStringLiteral("N"));
    EXPECT_EQ(c.c1nosplit, QStringLiteral("Y"));
    EXPECT_EQ(c.costdescname, QStringLiteral("Field work"));
}

TEST_F(CostTest, TooManyCostCentresLoadNothing)
{
    qv::Context& c = qv::ctx();
    // One row more than fits. The numbers are padded to four digits so that text order equals
    // number order: C0001 up to C0501, with a maximum of 500.
    for (int i = 1; i <= qv::Context::kMaxCostCentres + 1; ++i)
        addCostRow(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(qv::f121storecosts());
    EXPECT_EQ(dialogs->texts(), QStringList{qv::tooManyCostsText()});
    EXPECT_EQ(c.costcount, 0);
    EXPECT_TRUE(c.costcodes[1].isEmpty());
    // Removes the one row too many. The table is then closed so that the second load does not
    // count it again.
    exec(QStringLiteral("delete from qvcost where c1comp = ? and c1cost = 'C0501'"), {ABC});
    qv::dm().qvcosttbl.close();
    dialogs->clear();
    EXPECT_TRUE(qv::f121storecosts());
    EXPECT_EQ(c.costcount, qv::Context::kMaxCostCentres);
    // Slot 1 is the first, so the last one has the index kMaxCostCentres itself and the array
    // needs one element more than that.
    EXPECT_EQ(c.costcodes[size_t(qv::Context::kMaxCostCentres)], QStringLiteral("C0500"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(CostTest, ReadCostAndRemovedCostCentre)
{
    qv::Context& c = qv::ctx();
    addCostRow(QStringLiteral("FARM"));
    c.m1cost = QStringLiteral("FARM");
    qv::f122readcost();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.costdescname, QStringLiteral("Field work"));
    c.m1cost = QStringLiteral("AAAAAA");   // only the other company has it
    // For a missing code f122readcost fills in a text that can be shown, while f123locatecost
    // leaves the description empty. A caller that prints the description depends on which of the
    // two it used.
    qv::f122readcost();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_EQ(c.costdesc, QStringLiteral("Cost Centre Removed"));
    EXPECT_EQ(c.costdescname, QStringLiteral("Cost centre removed"));
    qv::f123locatecost();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_TRUE(c.costdesc.isEmpty());

    c.m1cost = QStringLiteral("FARM");
    c.costdesc = QStringLiteral("Farm one");
    // FARM exists, so its description is replaced; SHOP does not, so the second call adds it.
    qv::f124newcost();
    c.m1cost = QStringLiteral("SHOP");
    c.costdesc = QStringLiteral("Shop");
    qv::f124newcost();
    EXPECT_EQ(scalar(QStringLiteral("select list(trim(c1cost) || '=' || trim(c1desc)) from qvcost where c1comp = ?"), {ABC}).toString(),
              QStringLiteral("FARM=Farm one,SHOP=Shop"));
}

TEST_F(CostTest, CostCentreTakesItsPayPointWhenAsked)
{
    qv::Context& c = qv::ctx();
    addPayPoint(ABC, QStringLiteral("  1"), {{"P1DESC", QStringLiteral("NORTH")}, {"P1NETOVERTIME", QStringLiteral("y")},
                                             {"P1AUTOCILL", QStringLiteral("Y")}, {"P1NSSANO", QStringLiteral("N123")}});
    addCostRow(QStringLiteral("FARM"));
    // Makes sure the cost centre has no pay point of its own. With q1flag87 at Y, f123locatecost
    // then falls back on firstppt and reads that pay point's fields as well.
    exec(QStringLiteral("update qvcost set c1ppt = null where c1comp = ?"), {ABC});
    c.q1flag87 = QStringLiteral("Y");
    c.firstppt = QStringLiteral("  1");
    c.m1cost = QStringLiteral("FARM");
    qv::f123locatecost();
    EXPECT_EQ(c.c1ppt, QStringLiteral("  1"));
    EXPECT_EQ(c.m1ppt, QStringLiteral("  1"));
    EXPECT_EQ(c.pptdescshown, QStringLiteral("North"));
    EXPECT_EQ(c.p1netovertime, QStringLiteral("N"));   // "y" is not "Y"
    EXPECT_EQ(c.p1autocill, QStringLiteral("Y"));
    EXPECT_EQ(c.p1nssano, QStringLiteral("N123"));
}

TEST_F(CostTest, PayPoint999AndPrintCount)
{
    qv::Context& c = qv::ctx();
    // The other company's 999 must not count as ABC's, so the first call still has to add a row.
    // The second call finds that row and adds none.
    addPayPoint(OTHER, QStringLiteral("999"));
    qv::f119ppt999();
    qv::f119ppt999();
    EXPECT_EQ(c.c7ppt, QStringLiteral("999"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt = '999'"), {ABC}), 1);
    // Starts from a known number because each call adds one, while willprint simply stays Y.
    c.printcount = 0;
    qv::f19willprint();
    qv::f19willprint();
    EXPECT_EQ(c.willprint, QStringLiteral("Y"));
    EXPECT_EQ(c.printcount, 2);
}

} // namespace
