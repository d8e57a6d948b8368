// Stores items and quantities, and uniform sizes, on a real company database (company ABC, with
// rows of another company in the same file).
#include "codes/stores.h"
#include "codes/uniforms.h"

#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

// Runs the stores and uniform-size routines against rows inserted by SQL and checks what they
// leave in the shared context, in the tables and in the scripted dialogs. f152read50items loads
// items and prices into lists indexed from 1; f157valuestores then multiplies an employee's
// quantities by those prices, and f153poststores writes the quantities back. The item load
// therefore has to come before any valuation, and an employee has to be current unless the
// all-employees mode takes the number from the stores row. The remaining tests cover item lookup,
// clearing the usage file and the uniform sizes, mostly with a second company's rows that must
// neither be read nor changed.
class StoresTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    // Codes are padded on the left to five characters, so 31 is stored as "   31", and lookups
    // must use the same form. The cost is half the selling price, which gives the 0.75 expected
    // for an item sold at 1.5. An empty description or abbreviation is stored as null.
    void addItem(const QString& comp, int code, const QString& desc, double sell, const QString& abbrev = QString())
    {
        exec(QStringLiteral("insert into QVSTCODE (S4COMP, S4ITEM, S4DESC, S4SELL, S4COST, S4ABBREV) values (?, ?, ?, ?, ?, ?)"),
             {comp, QString::number(code).rightJustified(5, QLatin1Char(' ')), desc.isEmpty() ? QVariant() : QVariant(desc),
              sell, sell / 2, abbrev.isEmpty() ? QVariant() : QVariant(abbrev)});
    }
    void addEmployee(const QString& comp, const QString& number)
    {
        exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME) values (?, ?, 'Moyo')"), {comp, number});
    }
    // Sets the first quantity column only; the others are left out of the insert. The number must
    // come already padded, as in "   12".
    void addStoreRow(const QString& comp, const QString& number, double qty1, double value = 0)
    {
        exec(QStringLiteral("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY1, S3VALUE) values (?, ?, ?, ?)"),
             {comp, number, qty1, value});
    }
    // Makes the employee the current row of the employee table (the stores row follows it).
    void makeCurrent(const QString& number)
    {
        qv::Table& m = qv::dm().qvmastertbl.ensureOpen();
        // A failed ASSERT returns from this helper only: m1number is then not set and the calling
        // test runs on.
        ASSERT_TRUE(m.locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), number}));
        qv::ctx().m1number = number;
    }
    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }
};

TEST_F(StoresTest, ItemsPastTheFiftiethAreReportedNotLoaded)
{
    addItem(QStringLiteral("AAA"), 1, QStringLiteral("Other company"), 9);   // sorts first, not ours
    // The price equals the code, so a price read back from the list shows which item it came from.
    for (int code = 1; code <= 52; ++code)
        addItem(QStringLiteral("ABC"), code, QStringLiteral("Item %1").arg(code), code);
    qv::Context& c = qv::ctx();
    qv::f152read50items();
    EXPECT_EQ(c.listcount, 50);
    // 52 items of this company less the 50 loaded. Counting the AAA item as well would give 3.
    EXPECT_EQ(c.storesbeyond, 2);
    // An entry is the code without its padding, a space and the description.
    EXPECT_EQ(c.choicelist[1], QStringLiteral("1 Item 1"));
    EXPECT_EQ(c.choicelist[50], QStringLiteral("50 Item 50"));
    EXPECT_DOUBLE_EQ(c.storeitemsell[50], 50);
    EXPECT_TRUE(c.choicelist[51].isEmpty());
    // One message covers the whole load, however many items were left out; here it names both 51
    // and 52.
    ASSERT_EQ(dialogs->texts().size(), 1);
    const QString msg = dialogs->last();
    EXPECT_TRUE(msg.contains(QStringLiteral("52 items"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("51 Item 51, 52 Item 52"))) << msg.toStdString();
    EXPECT_EQ(c.msgtext, msg);

    // The list is full: an item screen is told before it adds one.
    EXPECT_FALSE(qv::storesItemRoom());
    EXPECT_EQ(dialogs->texts().size(), 2);
}

TEST_F(StoresTest, ExactlyFiftyItemsLoadWithoutAMessage)
{
    for (int code = 1; code <= 49; ++code)
        addItem(QStringLiteral("ABC"), code, QStringLiteral("Item"), 1);
    // Asked with 49 rows in the table and before this test has loaded the list. The item added
    // next is the fiftieth, which still fits.
    EXPECT_TRUE(qv::storesItemRoom());
    addItem(QStringLiteral("ABC"), 50, QStringLiteral("Item"), 1);
    qv::f152read50items();
    EXPECT_EQ(qv::ctx().listcount, 50);
    EXPECT_EQ(qv::ctx().storesbeyond, 0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(StoresTest, ItemWithoutDescriptionKeepsItsPositionEmpty)
{
    // Positions follow the order of the items, not their codes: 31, 32 and 33 go to positions 1, 2
    // and 3.
    addItem(QStringLiteral("ABC"), 31, QStringLiteral("Washing Powder 2kg"), 2.5);
    addItem(QStringLiteral("ABC"), 32, QString(), 7);
    addItem(QStringLiteral("ABC"), 33, QStringLiteral("Salt"), 1.2, QStringLiteral("SLT"));
    qv::Context& c = qv::ctx();
    // A stale entry at the position of the item without description; the load must blank it and
    // not just skip it.
    c.choicelist[2] = QStringLiteral("left from before");
    qv::f152read50items();
    // Counts the described items only. Position 3 is in use although the count is 2, so listcount
    // is not the last used position here.
    EXPECT_EQ(c.listcount, 2);
    EXPECT_EQ(c.choicelist[1], QStringLiteral("31 Washing Powder 2kg"));
    EXPECT_EQ(c.storeitemabbrev[1], QStringLiteral("Washing Po"));   // first ten characters
    EXPECT_TRUE(c.choicelist[2].isEmpty());
    // The row has a price of 7, but without a description the price is not loaded either.
    EXPECT_DOUBLE_EQ(c.storeitemsell[2], 0);
    EXPECT_EQ(c.choicelist[3], QStringLiteral("33 Salt"));
    EXPECT_EQ(c.storeitemabbrev[3], QStringLiteral("SLT"));
}

TEST_F(StoresTest, FirstItemAndLocate)
{
    qv::Context& c = qv::ctx();
    qv::f148firstitem();
    EXPECT_EQ(c.firstitemflag, QStringLiteral("N"));
    addItem(QStringLiteral("AAA"), 1, QStringLiteral("Other"), 9);
    addItem(QStringLiteral("ABC"), 31, QStringLiteral("Soap"), 1.5);
    // The new rows went in by SQL, beside the table object. Closing it makes the next call open it
    // again and see them.
    qv::dm().qvstcodetbl.close();
    qv::f148firstitem();
    EXPECT_EQ(c.firstitemflag, QStringLiteral("Y"));
    // Unlike the entries of choicelist, the code keeps its padding here, so it has the form
    // f155locateitem is given below.
    EXPECT_EQ(c.firstitemcode, QStringLiteral("   31"));
    EXPECT_EQ(c.firstitemdesc, QStringLiteral("Soap"));

    c.s4item = QStringLiteral("   31");
    qv::f155locateitem();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.s4desc, QStringLiteral("Soap"));
    EXPECT_DOUBLE_EQ(c.s4sell, 1.5);
    EXPECT_DOUBLE_EQ(c.s4cost, 0.75);
    c.s4item = QStringLiteral("    1");   // only the other company has it
    qv::f155locateitem();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

TEST_F(StoresTest, QuantitiesAreWrittenReadAndValuedToTheCent)
{
    // Chosen for the rounding: 3 x 1.335 is 4.005, exactly on the half cent.
    addItem(QStringLiteral("ABC"), 1, QStringLiteral("Mealie Meal"), 1.335);
    addItem(QStringLiteral("ABC"), 2, QStringLiteral("Sugar"), 2.10);
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    7"));
    makeCurrent(QStringLiteral("    7"));
    qv::Context& c = qv::ctx();
    qv::f152read50items();

    c.storeqty.fill(0);
    c.storeqty[1] = 3;
    c.storeqty[2] = 2;
    c.storeqty[50] = 4;   // no item at position 50: no price
    qv::f153poststores();  // the employee has no row yet: one is added
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVSTORE where S3COMP = 'ABC' and S3NUMBER = '    7'")), 1);
    // The quantity is stored even though no item stands at position 50.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select S3QTY50 from QVSTORE where S3NUMBER = '    7'")).toDouble(), 4);

    // Overwrites the quantities in memory, so the 3 expected below can only come from the stored
    // row.
    c.storeqty.fill(9);
    qv::f157valuestores();
    EXPECT_DOUBLE_EQ(c.storeqty[1], 3);
    EXPECT_DOUBLE_EQ(c.storeamt[1], 4.00);   // 4.005 goes down at the half cent
    EXPECT_DOUBLE_EQ(c.storeamt[2], 4.20);
    EXPECT_DOUBLE_EQ(c.storeamt[50], 0);
    // 4.00 + 4.20 + 0: the sum of the rounded amounts, with nothing for the quantity that has no
    // price.
    EXPECT_DOUBLE_EQ(c.storesvalue, 8.20);
    // Outside the all-employees mode nothing is written.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select coalesce(S3VALUE, 0) from QVSTORE where S3NUMBER = '    7'")).toDouble(), 0);

    // A second post edits the same row.
    c.storeqty[1] = 1;
    qv::f153poststores();
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVSTORE where S3NUMBER = '    7'")), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select S3QTY1 from QVSTORE where S3NUMBER = '    7'")).toDouble(), 1);
}

// Column 30 is the sundry amount, money typed per employee: valued as it stands, whatever price
// the sundry item carries, and written back as it was read.
TEST_F(StoresTest, TheSundryAmountIsValuedAsItStands)
{
    // Thirty items are needed for the sundry item to land at position 30. Its price of 2.0 would
    // turn 10.5 into 21 if it were applied.
    for (int code = 1; code <= 30; ++code)
        addItem(QStringLiteral("ABC"), code, code == 30 ? QStringLiteral("Sundry Items") : QStringLiteral("Item"), code == 30 ? 2.0 : 1.0);
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    7"));
    exec(QStringLiteral("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY1, S3QTY30) values ('ABC', '    7', 3, 10.5)"));
    makeCurrent(QStringLiteral("    7"));
    qv::Context& c = qv::ctx();
    qv::f152read50items();
    qv::f157valuestores();
    EXPECT_DOUBLE_EQ(c.storeamt[30], 10.5);
    // 3 x 1.0 for the first item plus the 10.5 as it stands.
    EXPECT_DOUBLE_EQ(c.storesvalue, 13.5);
    c.storeqty[1] = 4;
    qv::f153poststores();
    // f157valuestores had read the 10.5 into storeqty, and the post writes the whole set back, so
    // a change to item 1 must not lose it.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select S3QTY30 from QVSTORE where S3NUMBER = '    7'")).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select S3QTY1 from QVSTORE where S3NUMBER = '    7'")).toDouble(), 4);
}

TEST_F(StoresTest, AllEmployeesModeWritesTheValue)
{
    addItem(QStringLiteral("ABC"), 1, QStringLiteral("Mealie Meal"), 1.335);
    // The 99 is an old value that the valuation has to replace with 4.00.
    addStoreRow(QStringLiteral("ABC"), QStringLiteral("   12"), 3, 99);
    qv::Context& c = qv::ctx();
    qv::f152read50items();
    c.storesallmode = QStringLiteral("Y");
    qv::Table& t = qv::dm().qvcstoretbl.ensureOpen();
    // In this mode the current row of this table decides who is valued; no employee is made
    // current, and m1number is filled from the row.
    t.first();
    qv::f157valuestores();
    EXPECT_EQ(c.m1number, QStringLiteral("   12"));
    EXPECT_DOUBLE_EQ(c.storesvalue, 4.00);
    // The change is committed, with the transaction context kept, before the value is read back by
    // SQL.
    qv::dm().ibquorin.commitRetaining();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select S3VALUE from QVSTORE where S3NUMBER = '   12'")).toDouble(), 4.00);
}

TEST_F(StoresTest, ClearingAsksAndKeepsOtherCompanies)
{
    addStoreRow(QStringLiteral("ABC"), QStringLiteral("    1"), 1);
    addStoreRow(QStringLiteral("ABC"), QStringLiteral("    2"), 1);
    addStoreRow(QStringLiteral("XYZ"), QStringLiteral("    1"), 1);
    dialogs->answer(qv::Answer::No);
    qv::f174clearstores();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Clear the Stores Usage File?")));
    // After No all three rows remain, those of both companies.
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVSTORE")), 3);
    dialogs->answer(qv::Answer::Yes);
    qv::f174clearstores();
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVSTORE where S3COMP = 'ABC'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVSTORE where S3COMP = 'XYZ'")), 1);
}

TEST_F(StoresTest, DefaultUniformSizes)
{
    // Hat gets sizes 1 to 4, so this size 9 fits no default. The total of 42 (8+6+4+6+8+6+4)
    // proves that the company's old rows are removed before the defaults are written.
    exec(QStringLiteral("insert into QVUSIZE (U2COMP, U2ITEM, U2SIZE, U2SDESC, U2DESC) values ('ABC', 3, 9, 'XXS', 'Hat')"));
    exec(QStringLiteral("insert into QVUSIZE (U2COMP, U2ITEM, U2SIZE, U2SDESC, U2DESC) values ('XYZ', 1, 1, '5', 'Boots')"));
    qv::j79createsizes();
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVUSIZE where U2COMP = 'ABC'")), 42);
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVUSIZE where U2COMP = 'XYZ'")), 1);
    struct Case {
        int item;
        int sizes;
        const char* name;
        const char* first;
        const char* last;
    } cases[] = {
        {1, 8, "Gum Boots", "6", "13"}, {2, 6, "Overalls", "S", "XXXL"}, {3, 4, "Hat", "S", "XL"},
        {4, 6, "Shirt", "S", "XXXL"},   {5, 8, "Shoes", "6", "13"},      {6, 6, "Coat", "S", "XXXL"},
        {7, 4, "Gloves", "S", "XL"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from QVUSIZE where U2COMP = 'ABC' and U2ITEM = ? and U2DESC = ?"),
                        {k.item, QString::fromLatin1(k.name)}),
                  k.sizes)
            << k.name;
        // Trimmed, so that padding in the column does not affect the comparison.
        auto size = [&](int n) {
            return scalar(QStringLiteral("select U2SDESC from QVUSIZE where U2COMP = 'ABC' and U2ITEM = ? and U2SIZE = ?"),
                          {k.item, n})
                .toString()
                .trimmed();
        };
        EXPECT_EQ(size(1), QString::fromLatin1(k.first)) << k.name;
        EXPECT_EQ(size(k.sizes), QString::fromLatin1(k.last)) << k.name;
    }
    EXPECT_TRUE(qv::dm().qvusizetbl.isActive());
}

TEST_F(StoresTest, OneSizeRowIsReplacedOrAdded)
{
    qv::j79createsizes();
    qv::Context& c = qv::ctx();
    c.u2item = 3;
    // Hat has sizes 1 to 4 after the defaults: size 2 is replaced, while size 5 below is new and
    // brings the 42 rows to 43.
    c.u2size = 2;
    c.u2desc = QStringLiteral("Sun Hat");
    c.u2sdesc = QStringLiteral("58");
    qv::j80usizes();
    // Item and description stay as set above; only the size number and its text change for the
    // second row.
    c.u2size = 5;
    c.u2sdesc = QStringLiteral("60");
    qv::j80usizes();
    qv::dm().ibquorin.commitRetaining();
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVUSIZE where U2COMP = 'ABC'")), 43);
    EXPECT_EQ(scalar(QStringLiteral("select U2SDESC from QVUSIZE where U2ITEM = 3 and U2SIZE = 2")).toString().trimmed(),
              QStringLiteral("58"));
    EXPECT_EQ(scalar(QStringLiteral("select U2DESC from QVUSIZE where U2ITEM = 3 and U2SIZE = 2")).toString().trimmed(),
              QStringLiteral("Sun Hat"));
    EXPECT_EQ(scalar(QStringLiteral("select U2SDESC from QVUSIZE where U2ITEM = 3 and U2SIZE = 5")).toString().trimmed(),
              QStringLiteral("60"));
}

} // namespace
