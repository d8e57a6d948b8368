// The sort orders of the employee lists: the orders each kind of list offers with their index
// field names, the saved letters and their positions, the look-up field, and the sort box on a
// company database and on a real combo box.
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"
#include "screens/common/sortorders.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::SortTable;

// Captions count from 1, so the loop runs from 1 to choicecount inclusive and element 0 is left
// out. Comparing the result with a list checks the number of orders offered as well as their
// wording.
QStringList captionsOf(const qv::SortOrders& o)
{
    QStringList l;
    for (int k = 1; k <= o.choicecount; ++k) l << o.captions[k];
    return l;
}
// Both ends are inclusive and choicecount is not consulted, so the caller picks a range that the
// orders really fill.
QStringList indexesOf(const qv::SortOrders& o, int from, int to)
{
    QStringList l;
    for (int k = from; k <= to; ++k) l << o.indexes[k];
    return l;
}

// A company with one pay point loses the three "by Ppt" orders: kind "V" falls from 6 to 3 and
// kind "F" from 7 to 4, with "Account" staying last.
TEST(SortOrders, PayMasterOrdersPerKind)
{
    struct Case {
        const char *kind, *onepayppt, *nick, *idorder;
        QStringList captions;
        // Held apart from the captions because the two can differ: the kind "P" row offers six
        // captions but expects a listcount of 3.
        int listcount;
    } cases[] = {
        {"V", "N", "N", "N",
         {"Number by Ppt", "Surname by Ppt", "First Name by Ppt", "Number", "Surname", "First Name"}, 6},
        {"V", "Y", "N", "N", {"Number", "Surname", "First Name"}, 3},
        {"I", "N", "Y", "N", {"Number by Ppt", "Surname by Ppt", "Nickname by Ppt", "Number", "Surname", "Nick Name"}, 6},
        {"F", "N", "N", "N",
         {"Number by Ppt", "Surname by Ppt", "First Name by Ppt", "Number", "Surname", "First Name", "Account"}, 7},
        {"F", "Y", "N", "N", {"Number", "Surname", "First Name", "Account"}, 4},
        {"I", "N", "N", "Y",
         {"Number by Ppt", "Surname by Ppt", "First Name by Ppt", "Number", "Surname", "First Name", "ID Number"}, 7},
        {"V", "N", "N", "Y",   // the ID-number order only on lists of kind "I"
         {"Number by Ppt", "Surname by Ppt", "First Name by Ppt", "Number", "Surname", "First Name"}, 6},
        {"Q", "N", "N", "N", {"Number", "Surname", "First Name"}, 3},
        {"P", "N", "N", "N",
         {"Number by Ppt", "Surname by Ppt", "First Name by Ppt", "Number", "Surname", "First Name"}, 3},
    };
    for (const Case& k : cases) {
        // The four settings are all strings filled by position (kind, one pay point, nickname, ID
        // order), so two of them swapped would still compile and quietly test another case.
        const qv::SortOrders o = qv::sortOrdersFor(SortTable::PayMaster, {k.kind, k.onepayppt, k.nick, k.idorder});
        EXPECT_EQ(captionsOf(o), k.captions) << k.kind << k.onepayppt << k.nick << k.idorder;
        EXPECT_EQ(o.listcount, k.listcount) << k.kind << k.onepayppt << k.nick << k.idorder;
    }
}

// The index element of an order has the same number as its caption for most kinds. Elements 1 to 3
// put the pay point before the sort field, 4 to 6 leave it out, and 7 is the extra order of the
// kind.
TEST(SortOrders, IndexFieldNames)
{
    const qv::SortOrders p = qv::sortOrdersFor(SortTable::PayMaster, {"F", "N", "N", "N"});
    EXPECT_EQ(indexesOf(p, 1, 7),
              QStringList({"P5COMP;P5PPT;P5NUMBER", "P5COMP;P5PPT;P5NAME;P5FIRSTNAME", "P5COMP;P5PPT;P5FIRSTNAME;P5NAME",
                           "P5COMP;P5NUMBER", "P5COMP;P5NAME;P5FIRSTNAME", "P5COMP;P5FIRSTNAME;P5NAME",
                           "P5COMP;P5BANK;P5BRANCH;P5ACNT"}));
    // Kind "F" fills seven elements. Those beyond, tried here just past the end and far out at
    // 100, hold the fields of order 1, so an order number out of range still gives a usable index.
    EXPECT_EQ(p.indexes[8], "P5COMP;P5PPT;P5NUMBER");
    EXPECT_EQ(p.indexes[100], "P5COMP;P5PPT;P5NUMBER");

    // With nicknames on, elements 3 and 6 sort on P5NICKNAME alone, while the first-name orders
    // they replace add the surname as a second key.
    const qv::SortOrders nick = qv::sortOrdersFor(SortTable::PayMaster, {"I", "N", "Y", "Y"});
    EXPECT_EQ(nick.indexes[3], "P5COMP;P5PPT;P5NICKNAME");
    EXPECT_EQ(nick.indexes[6], "P5COMP;P5NICKNAME");
    EXPECT_EQ(nick.indexes[7], "P5COMP;P5LONGID");

    const qv::SortOrders m = qv::sortOrdersFor(SortTable::Master, {"I", "N", "N", "Y"});
    EXPECT_EQ(indexesOf(m, 1, 7),
              QStringList({"M1COMP;M1PPT;M1NUMBER", "M1COMP;M1PPT;M1NAME;M1FIRST", "M1COMP;M1PPT;M1FIRST;M1NAME",
                           "M1COMP;M1NUMBER", "M1COMP;M1NAME;M1FIRST", "M1COMP;M1FIRST;M1NAME", "M1COMP;M1IDNO"}));
    // Element 7 depends on the kind: bank, branch and account for "F", where the "I" list above
    // has the ID number.
    EXPECT_EQ(qv::sortOrdersFor(SortTable::Master, {"F", "N", "Y", "N"}).indexes[7], "M1COMP;M1BANK;M1BRANCH;M1ACNT");
    EXPECT_EQ(qv::sortOrdersFor(SortTable::Master, {"V", "N", "Y", "N"}).indexes[6], "M1COMP;M1NICKNAME");

    // The print order of kind "P" over QVMASTER walks the pay-master rows.
    const qv::SortOrders pr = qv::sortOrdersFor(SortTable::Master, {"P", "N", "N", "N"});
    EXPECT_EQ(captionsOf(pr), QStringList({"Number by Ppt", "Surname by Ppt", "First Name by Ppt"}));
    EXPECT_EQ(indexesOf(pr, 1, 3), QStringList({"P5COMP;P5PPT;P5NUMBER", "P5COMP;P5PPT;P5NAME", "P5COMP;P5PPT;P5FIRSTNAME"}));

    // The work list takes no settings: it has three fixed orders, each with the pay point ahead of
    // the sort field.
    const qv::SortOrders t = qv::workListOrders();
    EXPECT_EQ(captionsOf(t), QStringList({"Name", "Surname", "Firstname"}));
    EXPECT_EQ(indexesOf(t, 1, 3),
              QStringList({"T6COMP;T6PPT;T6NUMBER", "T6COMP;T6PPT;T6NAME;T6FIRSTNAME", "T6COMP;T6PPT;T6FIRSTNAME;T6NAME"}));

    // Kind "Q" sorts with the element three further on: without the pay point.
    const qv::SortOrders q = qv::sortOrdersFor(SortTable::PayMaster, {"Q", "N", "N", "N"});
    // Kind "Q" offers three captions, but its index array still begins with the pay-point orders.
    // Caption 1 therefore reads element 1 + 3 = 4 and caption 3 reads element 6; for "V" the
    // number is unchanged.
    EXPECT_EQ(q.indexes[qv::indexElementOf("Q", 1)], "P5COMP;P5NUMBER");
    EXPECT_EQ(q.indexes[qv::indexElementOf("Q", 3)], "P5COMP;P5FIRSTNAME;P5NAME");
    EXPECT_EQ(qv::indexElementOf("V", 3), 3);
}

// Letters and order numbers are converted both ways here. The saved letter has to survive a change
// in what the list offers, so a letter whose order is missing must lead back to order 1.
TEST(SortOrders, SavedLettersAndTheirPositions)
{
    const qv::SortOrders six = qv::sortOrdersFor(SortTable::PayMaster, {"V", "N", "N", "N"});
    const qv::SortOrders three = qv::sortOrdersFor(SortTable::PayMaster, {"V", "Y", "N", "N"});
    const qv::SortOrders acnt = qv::sortOrdersFor(SortTable::PayMaster, {"F", "N", "N", "N"});
    const qv::SortOrders acnt3 = qv::sortOrdersFor(SortTable::PayMaster, {"F", "Y", "N", "N"});
    const qv::SortOrders id = qv::sortOrdersFor(SortTable::PayMaster, {"I", "N", "N", "Y"});
    struct Case {
        const char* letter;
        // Points at the locals above, so that several rows can share one set of orders.
        const qv::SortOrders* orders;
        const char* kind;
        int number;
    } cases[] = {{"N", &six, "V", 1},   {"S", &six, "V", 2},   {"F", &six, "V", 3},  {"A", &six, "V", 4},
                 {"B", &six, "V", 5},   {"C", &six, "V", 6},   {"X", &six, "V", 1},  {"", &six, "V", 1},
                 {"B", &three, "V", 1}, {"D", &six, "V", 1},   {"D", &acnt, "F", 7}, {"D", &acnt3, "F", 4},
                 {"I", &id, "I", 7},    {"I", &acnt, "F", 1},  {"s", &six, "V", 1}};
    // N, S, F stand for orders 1 to 3 and A, B, C for 4 to 6. "B" means order 5, which a list of
    // three does not have, so it gives 1. "D" finds the account order wherever it stands: 7 of
    // seven, or 4 of four. Unknown, empty and lower-case letters give 1 too.
    for (const Case& k : cases)
        EXPECT_EQ(qv::orderNumberOf(k.letter, *k.orders, k.kind), k.number) << k.letter << " " << k.kind;

    const qv::SortOrders noid = qv::sortOrdersFor(SortTable::PayMaster, {"I", "N", "N", "N"});
    // The way back needs the settings as well as the orders. "Account" must give "D" both as
    // caption 7 and as caption 4, so the position by itself does not settle the letter.
    struct Back {
        const char* text;
        const qv::SortOrders* orders;
        qv::SortSettings s;
        const char* letter;
    } back[] = {
        {"Number by Ppt", &six, {"V", "N", "N", "N"}, "N"}, {"Surname by Ppt", &six, {"V", "N", "N", "N"}, "S"},
        {"First Name by Ppt", &six, {"V", "N", "N", "N"}, "F"}, {"Number", &six, {"V", "N", "N", "N"}, "A"},
        {"Surname", &six, {"V", "N", "N", "N"}, "B"}, {"First Name", &six, {"V", "N", "N", "N"}, "C"},
        {"Account", &acnt, {"F", "N", "N", "N"}, "D"}, {"Account", &acnt3, {"F", "Y", "N", "N"}, "D"},
        {"ID Number", &id, {"I", "N", "N", "Y"}, "I"}, {"Bogus", &six, {"V", "N", "N", "N"}, "N"},
        // a list of kind "I" without the ID-number order keeps the letter of its last caption
        {"First Name", &noid, {"I", "N", "N", "N"}, "C"},
    };
    // "Bogus" gives "N", the letter of order 1, which matches the fallback of orderNumberOf.
    for (const Back& k : back) EXPECT_EQ(qv::orderLetterOf(k.text, *k.orders, k.s), k.letter) << k.text;
}

// The look-up field follows the letter, not the index: the number orders "N" and "A" show the
// surname just as "S" and "B" do. An empty letter gives the first name here, although
// orderNumberOf takes it as order 1.
TEST(SortOrders, LookupListFields)
{
    struct Case {
        const char *full, *letter, *nick, *paymaster, *master;
    } cases[] = {
        {"N", "I", "N", "p5longid", "m1idno"},  {"N", "D", "N", "p5acnt", "m1acnt"},
        {"N", "N", "N", "p5name", "m1name"},    {"N", "S", "Y", "p5name", "m1name"},
        {"N", "A", "N", "p5name", "m1name"},    {"N", "B", "N", "p5name", "m1name"},
        {"N", "F", "N", "p5firstname", "m1first"}, {"N", "C", "Y", "p5nickname", "m1nickname"},
        {"N", "", "N", "p5firstname", "m1first"}, {"Y", "I", "N", "p5longid", "M1FULLNAME"},
    };
    for (const Case& k : cases) {
        // The pay-master field has no full-name setting, so the "Y" row still expects p5longid
        // here while the master field turns into M1FULLNAME.
        EXPECT_EQ(qv::payMasterListField(k.letter, k.nick), k.paymaster) << k.letter;
        EXPECT_EQ(qv::masterListField(k.full, k.letter, k.nick), k.master) << k.letter;
    }
}

// ---- the sort box on a company database ----

class SortBoxTest : public emptest::EmployeeTest {
protected:
    // The flags start at "N" so that a test switches on just what it needs: q1flag21 adds the
    // ID-number order and q1flag101 the full names. Pay point 999 holds the totals and is not
    // counted, so the company starts with one pay point.
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::Context& c = ctx();
        c.p7flag74 = QStringLiteral("N");
        c.q1flag21 = QStringLiteral("N");
        c.q1flag101 = QStringLiteral("N");
        addPayPoint("ABC", "  1");
        addPayPoint("ABC", "999", {{"P1DESC", QStringLiteral("Totals")}});
    }
};

TEST_F(SortBoxTest, SavedOrderSelectsTheBoxAndIndex)
{
    qv::Context& c = ctx();
    // A second real pay point makes onepayppt "N", which brings the "by Ppt" orders and a box of
    // six.
    addPayPoint("ABC", "  2", {{"P1DESC", QStringLiteral("Mine")}});
    c.listtype = QStringLiteral("V");
    c.p7flag103 = QStringLiteral("S");
    c.m1number = QStringLiteral("   12");
    qv::PlainListBox box;
    qv::PlainLookup look({QStringLiteral("   12")});
    // The saved letter "S" becomes order 2, and from that one number come the box text, choiceno,
    // the table's index and the look-up field. All of them are checked because they must stay in
    // step.
    qv::n199startsort(box, nullptr, &look);
    EXPECT_EQ(c.onepayppt, "N");
    EXPECT_EQ(box.items().size(), 6);
    EXPECT_EQ(box.text(), "Surname by Ppt");
    EXPECT_EQ(c.choiceno, 2);
    EXPECT_EQ(c.listcount, 6);
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NAME;P5FIRSTNAME");
    EXPECT_EQ(look.listField(), "p5name");

    // A double-click steps on and stores the letter; the look-up box stands on the employee.
    qv::n195dblsort(box, &look);
    EXPECT_EQ(box.text(), "First Name by Ppt");
    EXPECT_EQ(c.p7flag103, "F");
    EXPECT_EQ(look.selected, "   12");
    EXPECT_EQ(look.listField(), "p5firstname");
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5FIRSTNAME;P5NAME");

    // A text that is not offered puts caption 1 back and stores "N".
    box.setText(QStringLiteral("Bogus"));
    qv::n193chgsort(box, &look);
    EXPECT_EQ(box.text(), "Number by Ppt");
    EXPECT_EQ(c.p7flag103, "N");
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NUMBER");
}

// Back from a sub-record screen: the remembered employee is current again and the box filled.
TEST_F(SortBoxTest, RestartAfterASubRecordScreen)
{
    qv::Context& c = ctx();
    addEmployee("ABC", "   12", {{"M1NAME", "Chikwanha"}});
    addDates("ABC", "   12", "01/01/1980", "01/01/2010");
    c.savedemp = QStringLiteral("   12");
    c.savedppt = QStringLiteral("  1");
    // Differs from savedemp on purpose: the checks below pass only if the remembered number
    // replaces it. The name is never set here, so it has to come from the employee's row.
    c.m1number = QStringLiteral("   40");
    c.listtype = QStringLiteral("I");
    c.p7flag103 = QStringLiteral("S");
    qv::PlainListBox box;
    qv::PlainLookup look({QStringLiteral("   12")});
    qv::n194restartsort(box, nullptr, &look);
    EXPECT_EQ(c.m1number, "   12");
    EXPECT_EQ(c.m1name, "Chikwanha");
    EXPECT_EQ(box.text(), "Surname");
    EXPECT_EQ(look.listField(), "p5name");
    // With one pay point the caption reads plain "Surname", yet order 2 keeps the pay point in its
    // index. The shorter captions do not renumber the elements.
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NAME;P5FIRSTNAME");
}

TEST_F(SortBoxTest, OnePayPointAndPayslipLists)
{
    qv::Context& c = ctx();
    c.listtype = QStringLiteral("V");
    c.p7flag103 = QStringLiteral("C");   // order 6 is not offered with one pay point
    qv::PlainListBox box;
    // A list without a look-up box passes null for it.
    qv::n199startsort(box, nullptr, nullptr);
    EXPECT_EQ(c.onepayppt, "Y");
    EXPECT_EQ(box.items(), QStringList({"Number", "Surname", "First Name"}));
    EXPECT_EQ(box.text(), "Number");

    // Payslips by pay point: the index without the pay point, the letter kept in q1flag16.
    c.q1flag16 = QStringLiteral("S");
    qv::PlainListBox pbox;
    // Sets the list kind to "Q" itself and reads its letter from q1flag16, so the "C" left in
    // p7flag103 plays no part.
    qv::n196setprsort(pbox, nullptr, nullptr);
    EXPECT_EQ(c.listtype, "Q");
    EXPECT_EQ(pbox.text(), "Surname");
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NUMBER");   // element 1 at the end
    // Clears the number left by the set-up, so the index checked next has to come from the text:
    // "First Name" is caption 3, and 3 + 3 gives element 6.
    c.choiceno = 0;
    pbox.setText(QStringLiteral("First Name"));
    qv::n193chgsort(pbox, nullptr);
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5FIRSTNAME;P5NAME");
    EXPECT_EQ(c.q1flag16, "F");
}

TEST_F(SortBoxTest, MasterListsAndFullNames)
{
    qv::Context& c = ctx();
    addEmployee("ABC", "   12", {{"M1NAME", "Moyo"}, {"M1FIRST", "T.J."}});
    c.listtype = QStringLiteral("I");
    c.q1flag21 = QStringLiteral("Y");
    // With one pay point the list has four orders, and "I" finds the ID number at place 4, not 7.
    c.p7flag103 = QStringLiteral("I");
    qv::PlainListBox box;
    qv::PlainLookup look({QStringLiteral("   12")});
    qv::n225startmsort(box, nullptr, &look);
    EXPECT_EQ(box.items(), QStringList({"Number", "Surname", "First Name", "ID Number"}));
    EXPECT_EQ(box.text(), "ID Number");
    EXPECT_EQ(qv::dm().qvmastertbl.indexFieldNames(), "M1COMP;M1IDNO");
    EXPECT_EQ(look.listField(), "m1idno");

    // The box stands on the last of its four orders, so the step wraps round to the first.
    qv::n233dblorder(box, &look);
    EXPECT_EQ(box.text(), "Number");
    EXPECT_EQ(qv::dm().qvmastertbl.indexFieldNames(), "M1COMP;M1PPT;M1NUMBER");

    // The reset index leaves out the pay point, unlike order 1, which was in force just before.
    qv::n198resetsort();
    EXPECT_EQ(qv::dm().qvmastertbl.indexFieldNames(), "M1COMP;M1NUMBER");

    // Full names on: the employee's full name is rebuilt and stored.
    c.q1flag101 = QStringLiteral("Y");
    // The name is built from the current employee's fields: the first name goes before the surname
    // and loses its full stops, so "T.J." and "Moyo" give "TJ Moyo".
    c.m1number = QStringLiteral("   12");
    c.m1name = QStringLiteral("Moyo");
    c.m1first = QStringLiteral("T.J.");
    qv::n238showname(look);
    EXPECT_EQ(look.selected, "   12");
    EXPECT_EQ(look.listField(), "M1FULLNAME");
    // Read back from the database to show that the name was stored and not merely displayed.
    EXPECT_EQ(scalar("select M1FULLNAME from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   12'").toString().trimmed(),
              "TJ Moyo");
}

TEST_F(SortBoxTest, RealComboBox)
{
    qv::Context& c = ctx();
    addPayPoint("ABC", "  2", {{"P1DESC", QStringLiteral("Mine")}});
    c.listtype = QStringLiteral("F");
    c.p7flag103 = QStringLiteral("D");
    QComboBox combo, lookup;
    // The visible text is the name and the item data is the padded employee number; the look-up
    // finds its employee by the data.
    lookup.addItem(QStringLiteral("Moyo"), QStringLiteral("   12"));
    lookup.addItem(QStringLiteral("Banda"), QStringLiteral("   13"));
    // The fields work on the widgets by pointer. The combo boxes are declared first and so outlive
    // them.
    qv::ComboBoxField box(&combo);
    qv::LookupComboField look(&lookup);
    qv::n199startsort(box, nullptr, &look);
    EXPECT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.currentText(), "Account");
    // A combo box has no list field of its own, so the wrapper keeps the name in a dynamic
    // property.
    EXPECT_EQ(lookup.property("listfield").toString(), "p5acnt");
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5BANK;P5BRANCH;P5ACNT");

    c.m1number = QStringLiteral("   13");
    // Combo positions count from 0, so index 4 is order 5, "Surname" without the pay point, and
    // its letter is "B".
    combo.setCurrentIndex(4);
    qv::n193chgsort(box, &look);
    EXPECT_EQ(c.p7flag103, "B");
    EXPECT_EQ(lookup.currentText(), "Banda");
    EXPECT_EQ(qv::dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5NAME;P5FIRSTNAME");
}

} // namespace
