// ID-number and bank-account indexes: the index form of an ID, the searches with their free
// sequence numbers, the duplicate messages, moving an entry when the ID or account changes, the
// rebuild of the ID index, on a real company database with a second company beside it.
#include "employees/idindexes.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;
using namespace qv;

namespace {

// A stored CHAR value without the blanks the server pads it with (leading blanks kept).
QString rtrimValue(const QVariant& v)
{
    // Strip blanks at the end only. Employee numbers are right-aligned in five characters, so
    // trimming both sides would turn "    1" into "1" and the comparisons would no longer show how
    // the number is stored.
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// ---- pure forms ------------------------------------------------------------------------------

TEST(IdForms, IndexFormPrintedFormAndRecordIdentifier)
{
    // The index form drops separators, turns letters into capitals and is exactly 12 characters
    // wide: "63-123456 X 42" leaves 11 characters and gets one blank. The printed form keeps the
    // case and the full length, with a dash after the second digit pair or letters.
    struct Case {
        const char* id;
        const char* index;
        const char* printed;   // with the dash
    } cases[] = {{"63-123456 X 42", "63123456X42 ", "63-123456X42"},
                 {"63/123456x42", "63123456X42 ", "63-123456x42"},
                 {"ab1234567890123", "AB1234567890", "ab-1234567890123"},   // 12 kept of a long ID
                 {"", "            ", ""},
                 {"1.2", "12          ", "1-2"}};
    for (const Case& k : cases) {
        EXPECT_EQ(idIndexForm(QString::fromLatin1(k.id)), QString::fromLatin1(k.index)) << k.id;
        // Slashes and blanks are taken out here before the call, so "63/123456x42" reaches
        // printedId as "63123456x42" and only the dash is added.
        EXPECT_EQ(printedId(QString::fromLatin1(k.id).remove('/').remove(' '), true), QString::fromLatin1(k.printed)) << k.id;
    }
    resetContext();
    Context& c = ctx();
    // d46expandid takes its input from m1idno and iddash in the context and leaves the result in
    // idkey. The ID is set again before the second call so that the two results rest on the same
    // input.
    c.m1idno = QStringLiteral("63-123456 X 42");
    c.iddash = 1;
    d46expandid();
    EXPECT_EQ(c.idkey, "63-123456X42");
    c.iddash = 0;
    c.m1idno = QStringLiteral("63-123456 X 42");
    d46expandid();
    EXPECT_EQ(c.idkey, "63123456X42");
    // A placeholder starting with TBA, in mixed case here, gives an empty key and so cannot be
    // searched for as an ID.
    c.m1idno = QStringLiteral("TbA 123");
    d46expandid();
    EXPECT_EQ(c.idkey, "");

    for (const auto& [text, after] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12 34 5", "12345    "}, {"", "         "}, {"1234567890", "1234567890"}}) {
        // Blanks are removed and the rest is filled up to nine characters, so "12 34 5" becomes
        // "12345" and four blanks. A ten-character text is not cut to nine.
        c.recidtext = QString::fromLatin1(text);
        d01recid();
        EXPECT_EQ(c.recid9, QString::fromLatin1(after)) << text;
    }
    // Starting at -1 makes a result of 0 visible as something the call wrote. A leading blank is
    // accepted, while a text with a letter in it gives 0 rather than its leading digits.
    int n = -1;
    d40integer(QStringLiteral(" 42"), n);
    EXPECT_EQ(n, 42);
    d40integer(QStringLiteral("4x"), n);
    EXPECT_EQ(n, 0);
    d40integer(QString(), n);
    EXPECT_EQ(n, 0);
    // The context is shared by the tests, so the values set here are cleared before the next one
    // runs.
    resetContext();
}

TEST(IdForms, LongIdNeedsConsent)
{
    qvtest::ScriptedDialogsGuard dialogs;
    resetContext();
    Context& c = ctx();
    c.m1idno = QStringLiteral("63-1234567 X 422");   // 13 letters and digits
    // The answer must be scripted before the call, because d30idno asks its question while it
    // runs. Yes cuts the 13 characters to 12, dropping the last 2 of "422", and marks the ID
    // valid.
    dialogs->answer(Answer::Yes);
    d30idno();
    EXPECT_TRUE(dialogs->saw(kLongIdQuestion));
    EXPECT_EQ(c.idvalid, "Y");
    EXPECT_EQ(c.m1idno, "631234567X42");
    // The Yes branch has already replaced m1idno with the shortened ID, so the long one must be
    // put back or no question would come up. After No the ID is marked invalid but keeps its 13
    // characters, without dash and blanks.
    c.m1idno = QStringLiteral("63-1234567 X 422");
    dialogs->answer(Answer::No);
    d30idno();
    EXPECT_EQ(c.idvalid, "N");
    EXPECT_EQ(c.m1idno, "631234567X422");
    // Forget the earlier questions, so that an empty list proves this call asked nothing. An ID of
    // 11 characters needs no consent and comes back in index form, capitals and closing blank
    // included.
    dialogs->clear();
    c.m1idno = QStringLiteral("63-123456 x 42");
    d30idno();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(c.m1idno, "63123456X42 ");
    resetContext();
}

// ---- on the database -------------------------------------------------------------------------

class IdIndex : public EmployeeTest {
protected:
    // The last period's end day decides the wording of the duplicate message: a holder who left on
    // 31/01/2025 is called terminated, one who left on 28/02/2025 is not.
    void SetUp() override
    {
        EmployeeTest::SetUp();
        ctx().p7lastendday = QStringLiteral("28/02/2025");
    }
    // The ID is written exactly as given, without conversion, so callers must pass it in index
    // form. A number must be given right-aligned in five characters to match the current
    // employee's.
    void addId(const QString& comp, const QString& idno, int seq, const QString& number)
    {
        insertRow(QStringLiteral("QVIDNUMBER"), {{"I2COMP", comp}, {"I2IDNO", idno}, {"I2SEQ", seq}, {"I2NUMBER", number},
                                                  {"I2NAME", QStringLiteral("Someone")}});
    }
    // "seq:number" of every index row of an ID of a company.
    QStringList idRows(const QString& comp, const QString& idno)
    {
        // Ordering by sequence number makes the list comparable as a whole, so a gap, a moved
        // entry or an extra row shows up in one comparison.
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select I2SEQ, I2NUMBER from QVIDNUMBER where I2COMP = ? and I2IDNO = ? order by I2SEQ"), {comp, idno});
        QStringList out;
        while (q.next())
            out << rtrimValue(q.value(0)) + QLatin1Char(':') + rtrimValue(q.value(1));
        return out;
    }
    // The parts are ID, sequence, number and end date, joined by bars. An entry without an end
    // date therefore ends in a bar, as in "63123456X42|2|    2|".
    QStringList allIds(const QString& comp)
    {
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select I2IDNO, I2SEQ, I2NUMBER, I2ENDDATE from QVIDNUMBER where I2COMP = ? order by I2IDNO, I2SEQ"), {comp});
        QStringList out;
        while (q.next())
            out << rtrimValue(q.value(0)) + QLatin1Char('|') + rtrimValue(q.value(1)) + QLatin1Char('|') + rtrimValue(q.value(2))
                       + QLatin1Char('|') + rtrimValue(q.value(3));
        return out;
    }
    // Fills the context only; no master row is written. A test that needs the employee read back
    // from the database must also add him with addEmployee.
    void current(const QString& number, const QString& idno = QString())
    {
        Context& c = ctx();
        c.m1number = number;
        c.m1idno = idno;
        c.m1name = QStringLiteral("Moyo");
        c.m1first = QStringLiteral("Tendai");
        c.m1ppt = QStringLiteral("  1");
        c.m1cost = QStringLiteral("ADMIN");
        c.m1grade = QStringLiteral("  WGR1");
    }
};

TEST_F(IdIndex, FreeSequenceNumbers)
{
    // Sequences 1 and 3 leave a gap at 2, while the second ID has 1 and 2 without a gap. The
    // search has to tell these two situations apart.
    addId("ABC", "63123456X42", 1, "    1");
    addId("ABC", "63123456X42", 3, "    3");
    addId("ABC", "77777777A77", 1, "    4");
    addId("ABC", "77777777A77", 2, "    5");
    // The same ID in the other company is not part of this company's index.
    addId("XYZ", "63123456X42", 2, "    9");
    Context& c = ctx();
    current("   20");
    c.kindletter = QStringLiteral("N");
    c.idkey = QStringLiteral("63123456X42");
    d32idnumber();
    EXPECT_EQ(c.iddup, "Y");
    // freeseq is the first gap and seqno the highest number in use, here 2 and 3. For the ID
    // without a gap freeseq is 0, and the next entry goes in behind the highest.
    EXPECT_EQ(c.freeseq, 2);
    EXPECT_EQ(c.seqno, 3);
    EXPECT_EQ(c.idfirstman, "    1");
    EXPECT_EQ(c.idsecondman, "    3");
    EXPECT_EQ(c.reccount, 2);
    c.idkey = QStringLiteral("77777777A77");
    d32idnumber();
    EXPECT_EQ(c.freeseq, 0);
    // A new holder of that ID gets sequence 3.
    current("   20", QStringLiteral("77777777 a 77"));
    // The ID is given as typed, with blanks and a small letter. It must be brought into index form
    // before the search, or it would start at sequence 1 as an unknown ID.
    ASSERT_TRUE(d45createid());
    EXPECT_EQ(idRows("ABC", "77777777A77"), (QStringList{"1:    4", "2:    5", "3:   20"}));
    // The other company alone holds an ID: this company sees no duplicate.
    addId("XYZ", "55555555B55", 1, "    9");
    c.idkey = QStringLiteral("55555555B55");
    // The first search above left a holder in idfirstman, so the empty value also shows that a
    // search without a match clears what an earlier one found.
    d32idnumber();
    EXPECT_EQ(c.iddup, "N");
    EXPECT_EQ(c.idfirstman, "");
    // Placeholders are not indexed.
    current("   21", QStringLiteral("TBA0001"));
    // A placeholder counts as success although no row is written, so a true result from
    // d45createid does not prove that an entry exists.
    ASSERT_TRUE(d45createid());
    EXPECT_EQ(scalar("select count(*) from QVIDNUMBER where I2NUMBER = '   21'").toInt(), 0);
}

TEST_F(IdIndex, DuplicateMessageNamesTheFirstHolder)
{
    // Three holders for three wordings: one who left before the last period's end day, one who
    // left on that day, and the current employee himself without a termination.
    addEmployee("ABC", "   12", {{"M1NAME", "Chikwanha"}, {"M1IDNO", "63123456X42"}});
    addDates("ABC", "   12", "01/01/1980", "01/01/2010", "31/01/2025");
    addEmployee("ABC", "   13", {{"M1NAME", "Banda"}, {"M1IDNO", "70000000Z70"}});
    addDates("ABC", "   13", "01/01/1980", "01/01/2010", "28/02/2025");
    addEmployee("ABC", "   20", {{"M1NAME", "Moyo"}});
    addId("ABC", "63123456X42", 1, "   12");
    addId("ABC", "70000000Z70", 1, "   13");
    addId("ABC", "80000000Z80", 1, "   20");
    Context& c = ctx();
    struct Case {
        const char* id;
        const char* message;
    } cases[] = {
        {"63123456X42 ", "Employee Number    12 Chikwanha terminated on 31/01/2025 already has this ID Number 63123456X42"},
        // left on the last period's end day: not "terminated"
        {"70000000Z70 ", "Employee Number    13 Banda already has this ID Number 70000000Z70"},
        // the current employee's own row names himself
        {"80000000Z80 ", "Employee Number    20 Moyo already has this ID Number 80000000Z80"},
        {"99999999Z99 ", ""}};
    for (const Case& k : cases) {
        current("   20", QString::fromLatin1(k.id));
        // The last case expects an empty text, which would fail if the message of the case before
        // it were still standing.
        c.msgtext.clear();
        // Naming the holder means reading his data into the same context fields. These dates
        // differ from those of the holders, so a holder's 31/01/2025 or 01/01/2010 left behind
        // would show up below.
        c.d3end = QStringLiteral("15/03/2025");   // the current employee's own end date
        c.d3start = QStringLiteral("01/02/2015");
        d35checkid();
        EXPECT_EQ(c.msgtext, QString::fromLatin1(k.message)) << k.id;
        // The flag must agree with the text: an empty message goes with "N", and a message goes
        // with "Y" even when the holder found is the current employee.
        EXPECT_EQ(c.iddup, QString::fromLatin1(k.message).isEmpty() ? "N" : "Y") << k.id;
        // The current employee is read back with his own dates and names.
        EXPECT_EQ(c.d3end, "15/03/2025") << k.id;
        EXPECT_EQ(c.d3start, "01/02/2015") << k.id;
        EXPECT_EQ(c.m1number, "   20");
        EXPECT_EQ(c.m1name, "Moyo");
    }
}

TEST_F(IdIndex, ChangedIdMovesTheEntryInIndexForm)
{
    addEmployee("ABC", "   20", {{"M1NAME", "Moyo"}});
    // Employee 20 shares his old ID with employee 30 and will join employee 12 under the new one.
    // The other company holds an entry with the same ID, sequence and number, which only the
    // company code tells apart.
    addId("ABC", "11111111A11", 1, "   20");
    addId("ABC", "11111111A11", 2, "   30");
    addId("ABC", "63123456X42", 1, "   12");
    addId("XYZ", "11111111A11", 1, "   20");
    Context& c = ctx();
    current("   20");
    // Old and new ID are both given as typed. The old one must also be converted before the
    // search, otherwise "11-111111 a 11" would not match the stored "11111111A11".
    c.oldidno = QStringLiteral("11-111111 a 11");
    c.longidno = QStringLiteral("63-123456-x-42");   // typed in lower case with dashes
    c.p7flag39 = QStringLiteral("Y");
    ASSERT_TRUE(d38updateidno());
    // The remaining holder keeps sequence 2; the gap at 1 is left open and can be given to a later
    // holder.
    EXPECT_EQ(idRows("ABC", "11111111A11"), (QStringList{"2:   30"}));
    // Written in index form beside the other holder, so the duplicate is seen.
    EXPECT_EQ(idRows("ABC", "63123456X42"), (QStringList{"1:   12", "2:   20"}));
    EXPECT_EQ(scalar("select count(*) from QVIDNUMBER where I2IDNO = '63123456x42'").toInt(), 0);
    EXPECT_EQ(idRows("XYZ", "11111111A11"), (QStringList{"1:   20"}));
    // A long ID fits the index column.
    c.oldidno = QStringLiteral("63-123456-x-42");
    // 14 characters are cut to the first 12. Nobody else has this ID, so the entry starts at
    // sequence 1, and employee 12 stays behind alone under the previous ID.
    c.longidno = QStringLiteral("12345678901234");
    ASSERT_TRUE(d38updateidno());
    EXPECT_EQ(idRows("ABC", "123456789012"), (QStringList{"1:   20"}));
    EXPECT_EQ(idRows("ABC", "63123456X42"), (QStringList{"1:   12"}));
    // With the index switched off nothing moves.
    c.p7flag39 = QStringLiteral("I");
    // Under its first 12 characters this old ID does match the stored entry, so the switch is what
    // keeps the entry from moving.
    c.oldidno = QStringLiteral("12345678901234");
    c.longidno = QStringLiteral("99999999Z99");
    ASSERT_TRUE(d38updateidno());
    EXPECT_EQ(idRows("ABC", "123456789012"), (QStringList{"1:   20"}));
}

TEST_F(IdIndex, RebuildKeepsOtherCompaniesAndAsksForLongIds)
{
    // Employees 1 and 2 write the same ID differently and must end up under one index form with
    // sequences 1 and 2. The placeholder, the empty ID and number 99999 get no entry.
    addEmployee("ABC", "    1", {{"M1NAME", "Moyo"}, {"M1IDNO", "63-123456 X 42"}});
    addDates("ABC", "    1", "01/01/1980", "01/01/2010", "31/01/2024");
    addEmployee("ABC", "    2", {{"M1NAME", "Banda"}, {"M1IDNO", "63123456x42"}});
    addEmployee("ABC", "    3", {{"M1NAME", "Phiri"}, {"M1IDNO", "tba"}});
    addEmployee("ABC", "    4", {{"M1NAME", "Long"}, {"M1IDNO", "1234567890123"}});
    addEmployee("ABC", "    5", {{"M1NAME", "Zulu"}, {"M1IDNO", ""}});
    addEmployee("ABC", "99999", {{"M1NAME", "Totals"}, {"M1IDNO", "99999999Z99"}});
    addEmployee("XYZ", "    1", {{"M1NAME", "Other"}, {"M1IDNO", "63123456X42"}});
    // This entry has no employee behind it and must be gone after the rebuild, while the row of
    // the other company must survive.
    addId("ABC", "OLDROW", 1, "    9");
    addId("XYZ", "63123456X42", 1, "    1");
    dialogs->answer(Answer::No);   // the long ID of employee 4 is refused
    ASSERT_TRUE(d41makeidtbl());
    EXPECT_TRUE(dialogs->saw(kLongIdQuestion));
    // The end date of employee 1 is carried into his entry; employee 2 has none. Refusing the long
    // ID leaves employee 4 out but does not make the rebuild fail.
    EXPECT_EQ(allIds("ABC"), (QStringList{"63123456X42|1|    1|31/01/2024", "63123456X42|2|    2|"}));
    EXPECT_EQ(allIds("XYZ"), (QStringList{"63123456X42|1|    1|"}));
    EXPECT_EQ(scalar("select count(*) from QVMASTER where M1IDNO = '1234567890123'").toInt(), 1);   // not changed

    // Answered Yes, the long ID goes in with its first 12 characters.
    dialogs->answer(Answer::Yes);
    // The rebuild runs again over the index it has just made; one row at sequence 1 is expected,
    // with employee 4 now included.
    ASSERT_TRUE(d41makeidtbl());
    EXPECT_EQ(idRows("ABC", "123456789012"), (QStringList{"1:    4"}));
}

TEST_F(IdIndex, FailedRebuildKeepsTheOldIndex)
{
    addEmployee("ABC", "    1", {{"M1NAME", "Moyo"}, {"M1IDNO", "63123456X42"}});
    addEmployee("ABC", "  666", {{"M1NAME", "Refused"}, {"M1IDNO", "66666666X66"}});
    addId("ABC", "OLDROW", 1, "    9");
    // Commit the starting rows first, so that undoing the failed rebuild cannot take them away as
    // well.
    dm().ibquorin.commit();
    // The constraint refuses the entry of employee 666, which makes the rebuild fail on a real
    // database error although employee 1 has a perfectly usable ID.
    exec(QStringLiteral("alter table QVIDNUMBER add constraint TEST_NO666 check (I2NUMBER <> '  666')"));
    dm().ibquorin.commit();
    EXPECT_FALSE(d41makeidtbl());
    ASSERT_FALSE(dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
    // The old entry is back and employee 1 has no new one: clearing and refilling must stand or
    // fall together, or a failure would leave the company with half an index.
    EXPECT_EQ(allIds("ABC"), (QStringList{"OLDROW|1|    9|"}));
}

TEST_F(IdIndex, EmptyIndexOffersTheRebuildOrSwitchesItOff)
{
    // Both companies start with the index switched on, so a change that forgot the company code
    // would also switch off the second one.
    insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", "ABC"}, {"P7FLAG39", "Y"}});
    insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", "XYZ"}, {"P7FLAG39", "Y"}});
    addEmployee("ABC", "    1", {{"M1NAME", "Moyo"}, {"M1IDNO", "63123456X42"}});
    addId("XYZ", "63123456X42", 1, "    1");   // only the other company has rows
    dialogs->answer(Answer::No);
    d37checkidnumber();
    EXPECT_TRUE(dialogs->saw(kNoIdRowsQuestion));
    // Refusing the rebuild switches the index off in two places, the context and the company's own
    // parameter row. Both are checked, since the context alone would not outlast the session.
    EXPECT_EQ(ctx().p7flag39, "I");
    EXPECT_EQ(scalar("select P7FLAG39 from QVPARAM where P7COMP = 'ABC'").toString(), "I");
    EXPECT_EQ(scalar("select P7FLAG39 from QVPARAM where P7COMP = 'XYZ'").toString(), "Y");
    // Only the context is switched on again here; this time the answer Yes makes the check fill
    // the index itself.
    ctx().p7flag39 = QStringLiteral("Y");
    dialogs->answer(Answer::Yes);
    d37checkidnumber();
    EXPECT_EQ(allIds("ABC"), (QStringList{"63123456X42|1|    1|"}));
    dialogs->clear();
    d37checkidnumber();   // rows now: no question
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// ---- bank accounts ---------------------------------------------------------------------------

class AccountIndex : public IdIndex {
protected:
    // Bank 5 and branch 12 are fixed here, in accountRows and in SetUp. They are part of what is
    // searched for, so the three places must be changed together.
    void addAccount(const QString& comp, const QString& acno, int seq, const QString& number)
    {
        insertRow(QStringLiteral("QVBANKACNO"), {{"B6COMP", comp}, {"B6BANK", 5}, {"B6BRANCH", 12}, {"B6ACNO", acno},
                                                  {"B6SEQ", seq}, {"B6NUMBER", number}, {"B6ACNT", acno}});
    }
    QStringList accountRows(const QString& comp, const QString& acno)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select B6SEQ, B6NUMBER from QVBANKACNO where B6COMP = ? and B6BANK = 5 "
                                                        "and B6BRANCH = 12 and B6ACNO = ? order by B6SEQ"),
                                         {comp, acno});
        QStringList out;
        while (q.next())
            out << rtrimValue(q.value(0)) + QLatin1Char(':') + rtrimValue(q.value(1));
        return out;
    }
    // The base set-up must come first, because it prepares the context and the database that the
    // following lines fill in.
    void SetUp() override
    {
        IdIndex::SetUp();
        current("   20");
        ctx().m1bank = 5;
        ctx().m1branch = 12;
    }
};

TEST_F(AccountIndex, DuplicateChecks)
{
    // One foreign holder, two foreign holders, the employee's own entry, and an entry in the other
    // company: the first two refuse the account, the others let it pass.
    addAccount("ABC", "1001", 1, "   12");
    addAccount("ABC", "2002", 1, "   12");
    addAccount("ABC", "2002", 2, "   13");
    addAccount("ABC", "3003", 1, "   20");
    addAccount("XYZ", "4004", 1, "   12");
    struct Case {
        const char* acno;
        const char* ok;
        const char* message;
    } cases[] = {{"1001", "N", "Employee Number    12 already has this Bank Account Number - please check details"},
                 {"2002", "N", "This Bank Account Number has already been used by Employees    12 and    13"},
                 {"3003", "Y", ""},   // his own account
                 {"4004", "Y", ""},   // another company's account
                 {"5005", "Y", ""}};
    Context& c = ctx();
    for (const Case& k : cases) {
        // Without clearing, the last message of a refused account would still be there for the
        // accepted ones, which expect an empty text.
        dialogs->clear();
        c.acnokey = QString::fromLatin1(k.acno);
        d55checkacno();
        EXPECT_EQ(c.acnook, QString::fromLatin1(k.ok)) << k.acno;
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(k.message)) << k.acno;
    }
}

TEST_F(AccountIndex, ChangedAccountMovesTheEntry)
{
    addAccount("ABC", "1001", 1, "   12");
    addAccount("ABC", "1001", 2, "   20");
    // Same account, sequence and number as the row to be moved, but in the other company; it must
    // stay where it is.
    addAccount("XYZ", "1001", 2, "   20");
    Context& c = ctx();
    c.oldacno = QStringLiteral("1001");
    c.acnokey = QStringLiteral("7007");
    ASSERT_TRUE(d54chgacno());
    EXPECT_EQ(accountRows("ABC", "1001"), (QStringList{"1:   12"}));
    // The entry had sequence 2 under the old account and gets 1 under the new one, because the
    // number is worked out afresh among the holders of 7007.
    EXPECT_EQ(accountRows("ABC", "7007"), (QStringList{"1:   20"}));
    EXPECT_EQ(accountRows("XYZ", "1001"), (QStringList{"2:   20"}));
    EXPECT_EQ(c.acnoexists, "Y");
    EXPECT_EQ(c.askednumber, "   20");
}

TEST_F(AccountIndex, CreatedUnderTheFirstFreeSequence)
{
    // Sequences 1, 2 and 4 are taken, so the new entry must go into the gap at 3 and not behind
    // the highest as 5.
    addAccount("ABC", "1001", 1, "   12");
    addAccount("ABC", "1001", 2, "   13");
    addAccount("ABC", "1001", 4, "   14");
    Context& c = ctx();
    // Creating starts from the account text in m1acnt, unlike the checks above, which are given
    // acnokey. The key form ends up in m1acno, and the text itself is stored beside it in B6ACNT.
    c.m1acnt = QStringLiteral("1001");
    ASSERT_TRUE(e65createacno());
    EXPECT_EQ(accountRows("ABC", "1001"), (QStringList{"1:   12", "2:   13", "3:   20", "4:   14"}));
    EXPECT_EQ(c.m1acno, "1001");
    EXPECT_EQ(scalar("select B6ACNT from QVBANKACNO where B6COMP = 'ABC' and B6SEQ = 3").toString().trimmed(), "1001");
}

} // namespace
