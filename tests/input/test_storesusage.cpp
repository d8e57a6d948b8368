// Stores items, the employees' stores usage and the stores import on a real company database
// (company ABC beside company XYZ with the same employee numbers and items).
#include "importtest.h"

#include "codes/stores.h"
#include "input/storesimport.h"
#include "input/storesusage.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::ctx;

namespace {

// Runs the stores items, the employees' quantities and the stores import against real rows. SetUp
// seeds company ABC, which the calls work on, and company XYZ with the same keys, whose rows the
// tests compare before and after to catch a statement that reaches the wrong company. Tests change
// ABC through the qv functions and read it back with SQL, held() or stores(). The pay flag lives
// both in QVPARAM and in ctx(): resetFlag() puts both at Y, so an N found later was set by the
// call under test. StoresImportTest builds on the same seed.
class StoresUsageTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = ctx();
        // Y lets the saves through; with E, as the refusal test sets it, a usage save is turned
        // away as enquiry only.
        c.accesslevel = QStringLiteral("Y");
        c.p7flag89 = QStringLiteral("N");
        // Y counts stores in the pay, so a new selling price clears the pay flag; the item save
        // test sets N to see the flag left alone.
        c.p7flag102 = QStringLiteral("Y");
        for (const char* comp : {"ABC", "XYZ"}) {
            // Each item costs its own code, so a price tells which item sits in a slot: 13 in slot
            // 12 can only be item 13. Item 30 is the sundry item and starts at price 0.
            for (int code = 1; code <= 50; ++code)
                exec("insert into QVSTCODE (S4COMP, S4ITEM, S4DESC, S4SELL) values (?, ?, ?, ?)",
                     {comp, qv::storesItemKey(code), code == 30 ? QStringLiteral("Sundry Items") : QStringLiteral("Item %1").arg(code),
                      code == 30 ? 0.0 : double(code)});
            // Employee 3 holds slots 1 and 30 from the start, so a replacing import must remove
            // this row, and a deletion test must clear it first.
            exec("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY1, S3QTY30) values (?, '    3', 4, 7.5)", {comp});
        }
        commit();
    }
    // Reads the stored flag, not the copy in ctx(), so a test can check that the two agree.
    QString flag87(const char* comp = "ABC") { return text("select P7FLAG87 from QVPARAM where P7COMP = ?", {comp}); }
    void resetFlag()
    {
        // There is no company condition on purpose: XYZ starts at Y too, and must still be Y after
        // a call that works on ABC.
        exec("update QVPARAM set P7FLAG87 = 'Y'");
        commit();
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    }
    // Every stores row and item of a company, as text.
    QStringList stores(const char* comp = "ABC")
    {
        // Committing first means that a write left pending by a refused call is kept, and so shows
        // up when two snapshots are compared.
        commit();
        QStringList out;
        // The fixed order makes two snapshots comparable as lists, and select * brings in every
        // column. A null cell and an empty one both read as empty text.
        for (const char* sql : {"select * from QVSTORE where S3COMP = ? order by S3NUMBER", "select * from QVSTCODE where S4COMP = ? order by S4ITEM"}) {
            QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql), {QString::fromLatin1(comp)});
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                out << cells.join('|');
            }
        }
        return out;
    }
    // (slot, quantity) of every non-zero slot of an employee's row, "-" without a row.
    QString held(const char* number)
    {
        commit();
        // The count separates no row, "-", from a row whose slots are all zero, which gives an
        // empty string.
        if (!value("select count(*) from QVSTORE where S3COMP = 'ABC' and S3NUMBER = ?", {number}).toInt()) return QStringLiteral("-");
        // The array is indexed by slot number from 1 to 50. The seeded row of employee 3 reads
        // "1:4 30:7.5".
        const auto q = qv::storesQuantities(QString::fromLatin1(number));
        QStringList out;
        for (int k = 1; k <= 50; ++k)
            if (q[size_t(k)] != 0) out << QStringLiteral("%1:%2").arg(k).arg(q[size_t(k)]);
        return out.join(' ');
    }
};

// ---- items ----

TEST_F(StoresUsageTest, FirstOpeningsCreateTheItemsInTwoSteps)
{
    exec("delete from QVSTCODE where S4COMP = 'ABC'");
    exec("delete from QVSTORE where S3COMP = 'ABC'");
    commit();
    const QStringList other = stores("XYZ");
    // The result is the number of items added: 30 for an empty company, 20 when 30 are there, 0
    // when all 50 are.
    EXPECT_EQ(qv::prepareStoresItems(), 30);
    auto items = qv::storesItems();
    ASSERT_EQ(items.size(), 30u);
    // The list counts from 0, so code 30 is at index 29 and code 12 at index 11.
    EXPECT_EQ(items[29].code, 30);
    EXPECT_EQ(items[29].desc, "Sundry Items");
    EXPECT_EQ(items[29].abbrev, "Sundry");
    EXPECT_EQ(items[11].desc, "");
    // An item named and priced between the openings keeps its texts and price.
    qv::StoresItem twelve{12, "Overalls", "", 10, 12.5};
    // An empty string means saved; a refusal returns the name of the field at fault, such as
    // "edtdesc".
    ASSERT_EQ(qv::saveStoresItem(twelve), QString());
    EXPECT_EQ(qv::prepareStoresItems(), 20);
    items = qv::storesItems();
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items[11].desc, "Overalls");
    EXPECT_DOUBLE_EQ(items[11].sell, 12.5);
    EXPECT_EQ(items[49].code, 50);
    EXPECT_EQ(qv::prepareStoresItems(), 0);
    // A company of the old 30 items whose sundry item was deleted: 31 to 50 added, the sundry item
    // written again.
    exec("delete from QVSTCODE where S4COMP = 'ABC' and (S4ITEM = '   30' or S4ITEM > '   30')");
    exec("update QVSTCODE set S4DESC = 'Ours' where S4COMP = 'ABC' and S4ITEM = '    1'");
    commit();
    // Items 1 to 29 are left, so 21 rows are needed to reach 50, yet the result is 20: the
    // rewritten sundry item is not counted.
    EXPECT_EQ(qv::prepareStoresItems(), 20);
    items = qv::storesItems();
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items[0].desc, "Ours");
    EXPECT_EQ(items[29].desc, "Sundry Items");
    // Every item deleted: the next opening starts again with 30.
    exec("delete from QVSTCODE where S4COMP = 'ABC'");
    commit();
    EXPECT_EQ(qv::prepareStoresItems(), 30);
    EXPECT_EQ(stores("XYZ"), other);
}

TEST_F(StoresUsageTest, ItemSaveCutsTextsKeepsTheSundryItemAndFlagsARevaluation)
{
    const QStringList other = stores("XYZ");
    EXPECT_EQ(qv::saveStoresItem({5, "", "", 1, 2}), "edtdesc");
    EXPECT_EQ(dialogs->last(), qv::kStoresItemName);
    resetFlag();
    // Texts cut, no price change: the pay stands.
    ASSERT_EQ(qv::saveStoresItem({5, "A very long description of soap", "Soap bars for the canteen", 9, 5}), QString());
    // The description keeps its first 20 characters.
    EXPECT_EQ(text("select S4DESC || '|' || S4ABBREV from QVSTCODE where S4COMP = 'ABC' and S4ITEM = '    5'"),
              "A very long descript|Soap bars");
    // The price given, 5, is the one item 5 was seeded with, so only the texts differ.
    EXPECT_EQ(flag87(), "Y");
    // A new selling price revalues every holder's stores.
    ASSERT_EQ(qv::saveStoresItem({5, "Soap", "", 9, 5.25}), QString());
    EXPECT_EQ(flag87(), "N");
    EXPECT_EQ(ctx().p7flag87, "N");
    // Item 30 keeps its texts; its prices change.
    resetFlag();
    ctx().p7flag102 = QStringLiteral("N");
    ASSERT_EQ(qv::saveStoresItem({30, "Groceries", "Groc", 1, 3}), QString());
    EXPECT_EQ(text("select S4DESC || '|' || S4ABBREV from QVSTCODE where S4COMP = 'ABC' and S4ITEM = '   30'"), "Sundry Items|Sundry");
    EXPECT_DOUBLE_EQ(value("select S4SELL from QVSTCODE where S4COMP = 'ABC' and S4ITEM = '   30'").toDouble(), 3);
    EXPECT_EQ(flag87(), "Y") << "stores outside the pay: a price change leaves the pay generated";
    EXPECT_EQ(stores("XYZ"), other);
    EXPECT_EQ(flag87("XYZ"), "Y");
}

// Deleting an item moves every later item up one slot: refused while any employee holds a
// quantity in its slot or a later one.
TEST_F(StoresUsageTest, DeletingAnItemIsRefusedWhileItsSlotOrALaterOneIsHeld)
{
    const QStringList other = stores("XYZ");
    // Employee 3's 7.5 in slot 30 would refuse every deletion of item 12, so that row is zeroed
    // and employee 2 alone decides each case.
    exec("update QVSTORE set S3QTY1 = 0, S3QTY30 = 0 where S3COMP = 'ABC'");
    // Slot 11 lies before the deleted item and does not move, so this quantity must not block the
    // deletion.
    exec("insert into QVSTORE (S3COMP, S3NUMBER, S3QTY11) values ('ABC', '    1', 3)");
    commit();
    resetFlag();
    struct Case {
        const char* set;
        bool refused;
    };
    // The cases take the slot itself, the next one, the sundry slot and a fraction in the last
    // slot. The zero case has to come last, because the deletion after the loop needs the table it
    // leaves.
    for (const Case& k : {Case{"S3QTY12 = 2", true}, Case{"S3QTY13 = 1", true}, Case{"S3QTY30 = 5", true}, Case{"S3QTY50 = 0.5", true},
                          Case{"S3QTY12 = 0", false}}) {
        exec(QStringLiteral("update QVSTORE set S3QTY12 = 0, S3QTY13 = 0, S3QTY30 = 0, S3QTY50 = 0 where S3COMP = 'ABC' and S3NUMBER = '    2'"));
        exec("delete from QVSTORE where S3COMP = 'ABC' and S3NUMBER = '    2'");
        // Only the key is given, so the last case also shows that slots never filled in do not
        // count as held.
        exec(QStringLiteral("insert into QVSTORE (S3COMP, S3NUMBER) values ('ABC', '    2')"));
        exec(QStringLiteral("update QVSTORE set ") + k.set + QStringLiteral(" where S3COMP = 'ABC' and S3NUMBER = '    2'"));
        commit();
        EXPECT_EQ(qv::storesItemHolder(12).isEmpty(), !k.refused) << k.set;
        if (k.refused) {
            EXPECT_FALSE(qv::deleteStoresItem(12)) << k.set;
            EXPECT_EQ(dialogs->last(), qv::storesItemHeldText(12, "2"));
            EXPECT_EQ(value("select count(*) from QVSTCODE where S4COMP = 'ABC' and S4ITEM = '   12'").toInt(), 1);
            EXPECT_EQ(flag87(), "Y");
        }
    }
    // Usage cleared from slot 12 on (slot 11 stays held): the delete goes through and item 13
    // takes slot 12 at its own price.
    ASSERT_TRUE(qv::deleteStoresItem(12));
    EXPECT_EQ(value("select count(*) from QVSTCODE where S4COMP = 'ABC' and S4ITEM = '   12'").toInt(), 0);
    EXPECT_EQ(flag87(), "N");
    // The lists in ctx() are filled by this call, so it must come after the deletion and before
    // the checks. They go by slot while items keep their codes: slot 12 now shows "13 Item 13".
    qv::f152read50items();
    EXPECT_EQ(ctx().choicelist[12], "13 Item 13");
    EXPECT_DOUBLE_EQ(ctx().storeitemsell[12], 13);
    EXPECT_EQ(ctx().choicelist[11], "11 Item 11");
    EXPECT_EQ(stores("XYZ"), other);
}

// ---- usage ----

TEST_F(StoresUsageTest, AmountsAreQuantityTimesPriceInCents)
{
    struct Case {
        double qty, price, amount;
    };
    // 2.5 x 3.333 is 8.3325 and gives 8.33. The half cents are not rounded up here: 3 x 1.005 is
    // 3.015 and gives 3.01, and 0.5 x 0.01 gives 0. A negative quantity keeps its sign.
    for (const Case& k : {Case{2.5, 3.333, 8.33}, Case{3, 1.005, 3.01}, Case{1, 0, 0}, Case{-2, 1.25, -2.5}, Case{0.5, 0.01, 0}})
        EXPECT_DOUBLE_EQ(qv::storesAmount(k.qty, k.price), k.amount) << k.qty << " x " << k.price;
}

TEST_F(StoresUsageTest, UsageSaveMakesTheRowAndFlagsOnlyAChange)
{
    const QStringList other = stores("XYZ");
    resetFlag();
    // The array has 51 places so that the index is the slot number; place 0 is not a slot.
    std::array<double, 51> v{};
    v[1] = 2.5;
    v[30] = 12.75;
    v[50] = 1;
    EXPECT_EQ(held("    1"), "-");
    // The last argument says whether the operator changed anything. With false the quantities are
    // still stored and the row is made, but the pay flag stays.
    ASSERT_EQ(qv::saveStoresUsage("    1", v, false), QString());
    EXPECT_EQ(held("    1"), "1:2.5 30:12.75 50:1");
    EXPECT_EQ(flag87(), "Y") << "a save without change leaves the pay generated";
    v[1] = 3;
    ASSERT_EQ(qv::saveStoresUsage("    1", v, true), QString());
    EXPECT_EQ(held("    1"), "1:3 30:12.75 50:1");
    EXPECT_EQ(flag87(), "N");
    EXPECT_EQ(ctx().p7flag88, "N");
    // The second save must update the row the first one made, not add another.
    EXPECT_EQ(value("select count(*) from QVSTORE where S3COMP = 'ABC' and S3NUMBER = '    1'").toInt(), 1);
    EXPECT_EQ(held("    3"), "1:4 30:7.5");
    EXPECT_EQ(stores("XYZ"), other);
    EXPECT_EQ(flag87("XYZ"), "Y");
}

TEST_F(StoresUsageTest, UsageRefusalsStoreNothing)
{
    const QStringList before = stores();
    resetFlag();
    std::array<double, 51> v{};
    // Employee 1 has no row yet, so this quantity would appear in the snapshot if a refused save
    // wrote it.
    v[2] = 9;
    ctx().accesslevel = QStringLiteral("E");
    EXPECT_EQ(qv::saveStoresUsage("    1", v, true), "edtempno");
    EXPECT_EQ(dialogs->last(), qv::kStoresEnquiryOnly);
    ctx().accesslevel = QStringLiteral("Y");
    EXPECT_EQ(qv::saveStoresUsage("", v, true), "edtempno");
    EXPECT_EQ(dialogs->last(), qv::kStoresEmployee);
    // Another station's major run holds the company (multi-user): the override refused.
    ctx().p7flag89 = QStringLiteral("Y");
    exec("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
    commit();
    // The answer has to be set before the save, which asks the question while it runs. Refusing
    // the override returns "-", not a field name.
    dialogs->answer(qv::Answer::No);
    EXPECT_EQ(qv::saveStoresUsage("    1", v, true), "-");
    EXPECT_TRUE(dialogs->saw("This is not permitted as a Major program is being run. Override (Yes/No)"));
    EXPECT_EQ(stores(), before);
    EXPECT_EQ(flag87(), "Y");
}

// ---- import ----

class StoresImportTest : public StoresUsageTest {
protected:
    qv::import::ImportResult import(const QByteArray& bytes)
    {
        const auto r = qv::importStores(file(bytes, "ABCStores.csv"));
        commit();
        return r;
    }
};

TEST_F(StoresImportTest, TheFileReplacesTheCompanysStores)
{
    const QStringList other = stores("XYZ");
    struct Case {
        const char* what;
        QByteArray file;
        QString blank;        // the separator switch
        QStringList held;     // employees 1, 2, 3 after the import
    };
    // The first line gives the item codes from its fourth column on, the second is passed over,
    // and each later line gives an employee's quantities in the same columns. In the first case 2,
    // 3.5 and 4 under codes 1, 2 and 31 become "1:2 2:3.5 31:4", and employee 3 loses the seeded
    // row.
    const Case cases[] = {
        {"codes 1, 2 and 31", "No,Name,x,1,2,31,\nhead,,,,,,\n1,Moyo,x,2,3.5,4,\n", "N", {"1:2 2:3.5 31:4", "-", "-"}},
        {"a later duplicate code wins", "a,b,c,5,5,\n,\n2,Dube,x,1,7,\n", "N", {"-", "5:7", "-"}},
        {"No and empty numbers skipped", "a,b,c,1,\n,\nNo,x,x,9,\n,x,x,9,\n   3 ,Sibanda,x,6,\n", "N", {"-", "-", "1:6"}},
        {"no trailing separator: the last column is read too", "a,b,c,1,2\n,\n1,Moyo,x,4,5\n", "N", {"1:4 2:5", "-", "-"}},
        {"an empty quantity reads 0, leading zeros added", "a,b,c,1,2,\n,\n45,Moyo,x,,8,\n", "N", {"-", "-", "-", "2:8"}},
        {"blank separators", "a b c 7 9 \nhead \n2 Dube x 1.5 2 \n", "B", {"-", "7:1.5 9:2", "-"}},
        // A file with no line under its header is refused: the stores of the case before stay.
        {"only the header", "a,b,c,1,\n", "N", {"-", "7:1.5 9:2", "-"}},
    };
    // The stores are not seeded again between cases, so the order matters: the last case expects
    // what the blank separator case left.
    for (const Case& k : cases) {
        resetFlag();
        ctx().p7flag109 = k.blank;
        const bool noLine = QByteArray(k.file).count('\n') == 1;
        const auto r = import(k.file);
        EXPECT_EQ(r.committed, !noLine) << k.what << ": " << r.message.toStdString();
        if (noLine) EXPECT_EQ(r.message, qv::import::noLineText(dir.filePath("ABCStores.csv"))) << k.what;
        QStringList now{held("    1"), held("    2"), held("    3")};
        // Only the leading zeros case lists a fourth employee: 45 in the file is held under the
        // key 00045.
        if (k.held.size() > 3) now << held("00045");
        EXPECT_EQ(now, k.held) << k.what;
        EXPECT_EQ(flag87(), noLine ? "Y" : "N") << k.what;
        EXPECT_EQ(ctx().p7flag87, noLine ? "Y" : "N") << k.what;
        EXPECT_EQ(stores("XYZ"), other) << k.what;
        EXPECT_EQ(flag87("XYZ"), "Y") << k.what;
    }
}

TEST_F(StoresImportTest, AHostileFileIsRefusedWithItsLinesAndChangesNothing)
{
    const QStringList before = stores(), other = stores("XYZ");
    resetFlag();
    struct Case {
        const char* what;
        QByteArray file;
        QStringList refused;
    };
    // Line numbers count from the top of the file, headings included. The last case expects both
    // bad lines to be named, so reading goes on after the first. 45 and 00045 are one employee,
    // hence the duplicate.
    const Case cases[] = {
        {"code 30", "a,b,c,1,30,\n,\n1,M,x,1,1,\n", {"Line 1: " + qv::kStoresCodeRange + " (code 30)"}},
        {"code 51", "a,b,c,51,\n,\n", {"Line 1: " + qv::kStoresCodeRange + " (code 51)"}},
        {"a negative code", "a,b,c,2,-4,\n,\n", {"Line 1: " + qv::kStoresCodeRange + " (code -4)"}},
        {"no code", "a,b,c,,\n,\n1,M,x,\n", {"Line 1: the first line lists no stores item code"}},
        {"a code that is no number", "a,b,c,1,two,\n,\n", {"Line 1: the stores item code \"two\" is not a whole number"}},
        {"an employee not on file", "a,b,c,1,\n,\n1,M,x,2,\n999,X,x,1,\n", {"Line 4, employee 999: employee not on file"}},
        {"an employee twice", "a,b,c,1,\n,\n45,M,x,2,\n2,D,x,1,\n00045,M,x,3,\n", {"Line 5, employee 00045: the employee is on line 3 already"}},
        {"a quantity that is no number", "a,b,c,1,2,\n,\n1,M,x,2,1.2.3,\n2,D,x,$5,1,\n",
         {"Line 3, employee 1: the quantity \"1.2.3\" of item 2 is not a number", "Line 4, employee 2: the quantity \"$5\" of item 1 is not a number"}},
    };
    for (const Case& k : cases) {
        const auto r = import(k.file);
        EXPECT_FALSE(r.committed) << k.what;
        EXPECT_EQ(r.refused, k.refused) << k.what;
        // Some of these files also hold good lines, such as employee 1 with 2 beside the unknown
        // 999; none of them may be stored.
        EXPECT_EQ(stores(), before) << k.what;
        EXPECT_EQ(flag87(), "Y") << k.what;
    }
    // A missing file: told, nothing emptied.
    const auto r = qv::importStores(dir.filePath("none.csv"));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(dialogs->last(), qv::import::fileMissingText(dir.filePath("none.csv")));
    EXPECT_EQ(stores(), before);
    EXPECT_EQ(stores("XYZ"), other);
}

} // namespace
