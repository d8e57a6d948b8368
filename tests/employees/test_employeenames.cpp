// Names, payee keys, the payee index, ID-number rows and the bulk copies between QVMASTER and
// QVPMASTER, on a real company database with a second company beside it.
#include "employees/employeenames.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "employees/currentemployee.h"
#include "employees/employeerows.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// One payee key case. The key is at most five capitals or digits, taken from the surname first and
// topped up from the first name; punctuation and spaces drop out.
struct KeyCase {
    const char* surname;
    const char* first;
    const char* key;
};

// The key is worked out from shared state, so the context is reset before and after each case to
// keep a name from one case out of the next.
class PayeeKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { qv::resetContext(); }
    void TearDown() override { qv::resetContext(); }
};

// Checks two ways to the same key: a171findalpha, which reads the shared fields and leaves its
// answer in indexkey, and payeeKey, which takes both names as arguments. They must agree, or a
// payee stored through one could not be found through the other.
TEST_P(PayeeKeys, KeyFromSurnameThenFirstName)
{
    const KeyCase& k = GetParam();
    qv::vars().displayname = QString::fromUtf8(k.surname);
    // The second text must be empty here, or the first name set on the next line would not be
    // used.
    qv::vars().othername.clear();
    qv::ctx().m1first = QString::fromUtf8(k.first);   // an empty second text falls back to m1first
    qv::a171findalpha();
    EXPECT_EQ(qv::ctx().indexkey, QString::fromUtf8(k.key));
    EXPECT_EQ(qv::payeeKey(QString::fromUtf8(k.surname), QString::fromUtf8(k.first)), QString::fromUtf8(k.key));
}

// Places that neither name fills take their own position as a digit: "Ng" with "Al" gives NGAL and
// then 5 for the fifth place, "Ng" alone gives NG345, and "A" alone gives A2345. Two empty names
// give an empty key with no digits at all. A digit inside the surname counts as a character, so
// "Mc Do-7" fills all five places as MCDO7 and the first name is not reached.
INSTANTIATE_TEST_SUITE_P(Cases, PayeeKeys,
                         ::testing::Values(KeyCase{"O'Neil-Smith", "Sean", "ONEIL"}, KeyCase{"Ng", "Tendai", "NGTEN"},
                                           KeyCase{"Ng", "", "NG345"}, KeyCase{"Ng", "Al", "NGAL5"},
                                           KeyCase{"", "Tendai", "TENDA"}, KeyCase{"", "", ""},
                                           KeyCase{"Mc Do-7", "x", "MCDO7"}, KeyCase{"A", "", "A2345"}));

TEST(NameCuts, SmallAndCapitalisedNames)
{
    // A length beyond the end of the name returns the whole name, and a length of 0 returns an
    // empty text. Only the first letter changes case in the capitalised form: "moyoX" becomes
    // "MoyoX", with its last capital kept.
    struct Case {
        const char* before;
        int len;
        const char* small;
        const char* cap;
    } cases[] = {{"smith", 3, "smi", "Smi"}, {"moyoX", 10, "moyoX", "MoyoX"}, {"", 5, "", ""}, {"smith", 0, "", ""}};
    for (const Case& c : cases) {
        QString small, cap;
        qv::a79smallname(QString::fromUtf8(c.before), small, c.len);
        qv::a79capname(QString::fromUtf8(c.before), cap, c.len);
        EXPECT_EQ(small, QString::fromUtf8(c.small)) << c.before;
        EXPECT_EQ(cap, QString::fromUtf8(c.cap)) << c.before;
    }
}

// The payslip form has to be built first, because a182fullname rewrites m1first and the dot would
// already be gone.
TEST(FullNames, DotsCommasAndRepeatedWords)
{
    qv::resetContext();
    qv::Context& c = qv::ctx();
    c.m1first = QStringLiteral("j.k,Peter");
    c.m1name = QStringLiteral("Moyo");
    // The comma between first names turns into a space and one space follows the surname, so
    // "j.k,Peter" and "Moyo" give "j.k Peter Moyo ". No letter is capitalised in this form.
    qv::a187pslipfullname();   // dots kept on the payslip
    EXPECT_EQ(c.fullnametext, QStringLiteral("j.k Peter Moyo "));
    // Only the dot leaves the stored m1first; its comma stays there and becomes a space just in
    // the full name, where the first letter is also capitalised.
    qv::a182fullname();        // dots dropped from m1first itself
    EXPECT_EQ(c.m1first, QStringLiteral("jk,Peter"));
    EXPECT_EQ(c.fullnametext, QStringLiteral("Jk Peter Moyo "));
    // The parts are filled by the same call: the first word goes to namepart1 and the surname,
    // here the third word, to namepart3.
    EXPECT_EQ(c.namepart1, QStringLiteral("Jk"));
    EXPECT_EQ(c.namepart3, QStringLiteral("Moyo"));

    // The second "Alpha" is blanked but its separating space stays, which is why two spaces stand
    // before "Beta".
    c.fullnametext = QStringLiteral("Alpha Alpha Beta");
    qv::a183splitname();
    EXPECT_EQ(c.fullnametext, QStringLiteral("Alpha  Beta "));

    // With this flag on, the nickname takes the place of all first names on the payslip. The text
    // then ends in two spaces instead of one, and the comparison is exact.
    c.p7flag74 = QStringLiteral("Y");
    c.m1nickname = QStringLiteral("TJ");
    qv::a187pslipfullname();
    EXPECT_EQ(c.fullnametext, QStringLiteral("TJ Moyo  "));
    qv::resetContext();
}

TEST(Initials, CleanedForPrinting)
{
    qv::resetContext();
    // The result is five characters long in each case. Small letters become blanks while the dot
    // keeps its place, so "j.k" gives a blank, a dot and three blanks; "AB" is only padded.
    const std::pair<const char*, const char*> cases[] = {{"j.k", " .   "}, {"AB", "AB   "}, {"", "     "}, {"   ", "     "}};
    for (const auto& [in, out] : cases) {
        qv::ctx().m1inits = QString::fromUtf8(in);
        qv::e55inits();
        EXPECT_EQ(qv::ctx().m1inits, QString::fromUtf8(out)) << in;
    }
    qv::resetContext();
}

// Adds a current employee to the company database. Employee numbers are five characters,
// right-justified, so employee 1 is written with four leading blanks here and in the SQL below.
class NamesDbTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::ctx().m1number = QStringLiteral("    1");
    }
    // Returns the first value of the query as a whole number, so it serves for reading a single
    // column such as A9SEQ as well as for count(*).
    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }
    void commit() { qv::dm().ibquorin.commit(); }
};

// Stores 101 payees with the same name, which all share the key MOYOT. Each must get the next
// sequence number, also when the numbers grow from two digits to three.
TEST_F(NamesDbTest, EverySimilarPayeeGetsItsOwnRow)
{
    qv::Context& c = qv::ctx();
    // Another company's payees under the same key are neither counted nor changed.
    exec(QStringLiteral("insert into QVALPHA (A9COMP, A9ALPHA, A9SEQ, A9NUMBER) values ('XYZ', 'MOYOT', 1, '    9')"));
    c.m1payeefirst = QStringLiteral("Tendai");
    for (int i = 1; i <= 101; ++i) {
        c.m1number = QString::number(i).rightJustified(5, QLatin1Char(' '));
        // Set again on every pass, so that no pass depends on what the call before it left in the
        // field.
        qv::vars().displayname = QStringLiteral("Moyo");
        ASSERT_TRUE(qv::a194createamaster()) << i;
    }
    EXPECT_EQ(c.seqno, 101);
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVALPHA where A9COMP = 'ABC' and A9ALPHA = 'MOYOT'")), 101);
    // Employee 101 was stored last and so must hold sequence number 101, which ties the number to
    // the employee and not just to the row count.
    EXPECT_EQ(count(QStringLiteral("select A9SEQ from QVALPHA where A9COMP = 'ABC' and A9NUMBER = '  101'")), 101);
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVALPHA where A9COMP = 'XYZ'")), 1);
    EXPECT_TRUE(dialogs->entries().empty());
}

// Follows three values of m1masterman through to the payee row. Empty gives the mark Yes and 99999
// gives No, both with the employee's own account and personal cell. Another employee's number
// gives Other, with the account from m1masteracnt and the cell from jointcell.
TEST_F(NamesDbTest, PayeeRowAccountAndLinkMarks)
{
    qv::Context& c = qv::ctx();
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "    1"}, {"P6CELL", "0772000111"}});
    struct Case {
        const char* masterman;
        const char* acnt;
        const char* field2;
        const char* cell;
    } cases[] = {{"", "12345678", "Yes", "0772000111"}, {"99999", "12345678", "No", "0772000111"},
                 {"    7", "999888", "Other", "0712"}};
    // All three payees are named Banda and share one key, so the rows are numbered 1, 2 and 3 in
    // the order stored and seq finds the row of the current case.
    int seq = 0;
    for (const Case& k : cases) {
        c.m1masterman = QString::fromUtf8(k.masterman);
        // Typed with a space on purpose: the row must hold 12345678, and likewise 999888 for the
        // other account.
        c.m1acnt = QStringLiteral("1234 5678");
        c.m1masteracnt = QStringLiteral("999 888");
        c.jointcell = QStringLiteral("0712");
        qv::vars().displayname = QStringLiteral("Banda");
        ASSERT_TRUE(qv::a194createamaster());
        ++seq;
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select A9ACNT, A9FIELD2, A9CELL from QVALPHA where A9COMP = 'ABC' and A9SEQ = ?"), {seq});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(k.acnt));
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(k.field2));
        EXPECT_EQ(q.value(2).toString().trimmed(), QString::fromUtf8(k.cell));
    }
}

// The payee's cell number comes from the personal fields: normalised for a mobile-money payee
// (and stored so), taken as it is for a cash payee; an employee without a personal row gets one.
TEST_F(NamesDbTest, PayeeCellFromThePersonalFields)
{
    qv::Context& c = qv::ctx();
    c.p7flag100 = QStringLiteral("Y");
    c.m1sex = QStringLiteral("M");
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "    1"}, {"P6CELL", "0772000111"}});
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "    2"}, {"P6CELL", "0772000222"}});
    // Same number as the third case but in the other company. A lookup by number alone would pick
    // up this cell number for ABC's employee 3.
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "XYZ"}, {"P6NUMBER", "    3"}, {"P6CELL", "0772999999"}});
    // Payment method Z normalises the number by putting 263 in place of the leading 0, so
    // 0772000111 becomes 263772000111 in both tables. Method C leaves 0772000222 alone. Employee 3
    // has no personal row in ABC, so both cells stay empty.
    struct Case {
        const char* number;
        const char* pmethod;
        const char* alphaCell;
        const char* storedCell;
    } cases[] = {{"    1", "Z", "263772000111", "263772000111"},
                 {"    2", "C", "0772000222", "0772000222"},
                 {"    3", "Z", "", ""}};
    int seq = 0;
    for (const Case& k : cases) {
        c.m1number = QString::fromUtf8(k.number);
        c.m1pmethod = QString::fromUtf8(k.pmethod);
        c.m1masterman.clear();
        // If the stale number were used, the third case would show these zeros instead of an empty
        // cell.
        c.cellno = QStringLiteral("0000000000");   // left over from another employee
        qv::vars().displayname = QStringLiteral("Banda");
        ASSERT_TRUE(qv::a194createamaster()) << k.number;
        ++seq;
        EXPECT_EQ(scalar(QStringLiteral("select A9CELL from QVALPHA where A9COMP = 'ABC' and A9SEQ = ?"), {seq})
                      .toString()
                      .trimmed(),
                  QString::fromUtf8(k.alphaCell))
            << k.number;
        EXPECT_EQ(scalar(QStringLiteral("select P6CELL from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?"), {c.m1number})
                      .toString()
                      .trimmed(),
                  QString::fromUtf8(k.storedCell))
            << k.number;
        // With m1sex M the kin type must come out as W. For employee 3 this also proves that a
        // personal row was created in ABC, since the test inserts none for it.
        EXPECT_EQ(scalar(QStringLiteral("select P6KINTYPE from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?"), {c.m1number})
                      .toString()
                      .trimmed(),
                  QStringLiteral("W"))
            << k.number;
    }
    // The other company's employee 3 is untouched.
    EXPECT_EQ(scalar(QStringLiteral("select P6CELL from QVPERSONAL where P6COMP = 'XYZ'")).toString().trimmed(), QStringLiteral("0772999999"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVPERSONAL where P6COMP = 'XYZ'")).toInt(), 1);
    EXPECT_TRUE(dialogs->entries().empty());
}

// An ID number is stored padded to twelve characters, and one that is longer gets no row. A number
// already held by another employee is refused with a message.
TEST_F(NamesDbTest, IdNumberRowsByLength)
{
    qv::Context& c = qv::ctx();
    c.m1idno = QStringLiteral("63-1234567A89");   // 13 characters: no row
    qv::a75writeid();
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVIDMASTER")), 0);

    c.m1idno = QStringLiteral("63123456");
    // Preset to Y so that the later checks show a successful write leaving it alone and a
    // duplicate turning it to N.
    c.idindexok = QStringLiteral("Y");
    qv::a75writeid();
    EXPECT_EQ(c.m1idno, QStringLiteral("63123456    "));
    EXPECT_EQ(count(QStringLiteral("select count(*) from QVIDMASTER where I1COMP = 'ABC' and I1IDNO = '63123456'")), 1);
    EXPECT_EQ(c.idindexok, QStringLiteral("Y"));

    c.m1number = QStringLiteral("    2");
    // Typed again because the previous call padded m1idno in place. The message below shows the
    // padded form, hence the run of blanks after the number.
    c.m1idno = QStringLiteral("63123456");
    qv::a75writeid();
    EXPECT_EQ(c.idindexok, QStringLiteral("N"));
    ASSERT_EQ(dialogs->entries().size(), 1u);
    EXPECT_EQ(dialogs->entries()[0].text, QStringLiteral("Duplicate ID Number 63123456     for Employee     2"));
}

// Both companies have an employee 1, so an update that matched on the number alone would overwrite
// the text "old" in XYZ. The copy goes from M1IDNO to P5LONGID and then turns Q1FLAG21 from N to Y
// for the current company only.
TEST_F(NamesDbTest, IdNumbersCopiedOnlyWithinTheCompany)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1IDNO", QStringLiteral("63-111")}});
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"), {{"M1IDNO", QStringLiteral("99-999")}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "    1"}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "XYZ"}, {"P5PPT", "  1"}, {"P5NUMBER", "    1"}, {"P5LONGID", "old"}});
    insertRow(QStringLiteral("QVQUEST"), {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}, {"Q1FLAG21", "N"}});
    insertRow(QStringLiteral("QVQUEST"), {{"Q1COMP", "XYZ"}, {"Q1SEQ", "0"}, {"Q1FLAG21", "N"}});
    commit();
    qv::f550postidno();
    EXPECT_TRUE(dialogs->entries().empty());
    EXPECT_EQ(scalar(QStringLiteral("select P5LONGID from QVPMASTER where P5COMP = 'ABC'")).toString().trimmed(), QStringLiteral("63-111"));
    EXPECT_EQ(scalar(QStringLiteral("select P5LONGID from QVPMASTER where P5COMP = 'XYZ'")).toString().trimmed(), QStringLiteral("old"));
    EXPECT_EQ(scalar(QStringLiteral("select Q1FLAG21 from QVQUEST where Q1COMP = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select Q1FLAG21 from QVQUEST where Q1COMP = 'XYZ'")).toString().trimmed(), QStringLiteral("N"));
}

// This copy runs the other way, from the pay master to the master: ABC's T becomes the C of its
// pay-master row, while XYZ keeps T although its own pay-master row says Z.
TEST_F(NamesDbTest, PaymentMethodsCopiedOnlyWithinTheCompany)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1PMETHOD", QStringLiteral("T")}});
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"), {{"M1PMETHOD", QStringLiteral("T")}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "    1"}, {"P5PMETHOD", "C"}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "XYZ"}, {"P5PPT", "  1"}, {"P5NUMBER", "    1"}, {"P5PMETHOD", "Z"}});
    commit();
    qv::f540copyacnt();
    EXPECT_EQ(masterText(QStringLiteral("M1PMETHOD"), QStringLiteral("ABC"), QStringLiteral("    1")), QStringLiteral("C"));
    EXPECT_EQ(masterText(QStringLiteral("M1PMETHOD"), QStringLiteral("XYZ"), QStringLiteral("    1")), QStringLiteral("T"));
}

// Employee 1 can be updated and employee 2 cannot, so the copy fails halfway. The work already
// done for employee 1 must be undone as well.
TEST_F(NamesDbTest, FailedUpdateStopsTheCopyAndLeavesTheSwitch)
{
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1IDNO", QStringLiteral("63-111")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    2"), {{"M1IDNO", QStringLiteral("63-222")}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "    1"}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "    2"}});
    insertRow(QStringLiteral("QVQUEST"), {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}, {"Q1FLAG21", "N"}});
    // The second connection can only see and lock rows that have been committed.
    commit();
    // Another station holds employee 2's pay-master row: its update cannot be made.
    qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("holder")));
    other.setDatabaseName(qv::dm().ibquorin.databaseName());
    other.open();
    // Left uncommitted until after the copy; that open change is what keeps the row locked.
    other.exec(QStringLiteral("update QVPMASTER set P5NAME = 'held' where P5COMP = 'ABC' and P5NUMBER = '    2'"));
    // Without a zero wait the copy could hang here, because the holder only lets go later in this
    // same thread.
    qv::dm().ibquorin.setLockTimeout(0);
    qv::dm().ibquorin.commit();

    qv::f550postidno();
    // Lets go of the row and drops the 'held' name before the results are read.
    other.rollback();
    other.close();

    ASSERT_EQ(dialogs->entries().size(), 1u);
    // The message names employee 2's ID number, which shows that the copy got past employee 1
    // before it stopped.
    EXPECT_TRUE(dialogs->entries()[0].text.startsWith(QStringLiteral("sqltext update qvpmaster set p5longid='63-222'")));
    EXPECT_TRUE(dialogs->entries()[0].text.endsWith(QStringLiteral(" is not working")));
    // Committing makes permanent whatever the failed copy left pending, so the null below proves
    // that employee 1's update was really taken back.
    qv::dm().ibquorin.commit();
    // Nothing of the copy stays and the switch is not set.
    EXPECT_TRUE(scalar(QStringLiteral("select P5LONGID from QVPMASTER where P5NUMBER = '    1'")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select Q1FLAG21 from QVQUEST where Q1COMP = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

// 63123456A78 becomes 63-123456A78 and 12345 becomes 12-345. A number with its dash in place and a
// text of only two characters stay as they are. The two heading lines are unchanged too, and so
// are the CR LF line ends.
TEST(IdFile, DashAfterTheSecondCharacter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ids.csv"));
    {
        // The inner block closes the file, and so flushes it, before the function opens the same
        // path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Heading\r\nIDs\r\n63123456A78\r\n63-1\r\nAB\r\n12345\r\n");
    }
    qv::a370AddDashToIDNumbers(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Heading\r\nIDs\r\n63-123456A78\r\n63-1\r\nAB\r\n12-345\r\n"));
}

} // namespace
