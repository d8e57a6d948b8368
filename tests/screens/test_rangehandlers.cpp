// Range, folder and option handlers: the rules as plain functions, the handlers on plain controls,
// and the automatic allowance and deduction boxes over a real company database.
#include "screens/common/rangehandlers.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/paymethods.h"
#include "common/sharedvars.h"
#include "screens/common/screenregistry.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qv::ctx;

// A display edit that keeps its text and visibility.
struct Edit {
    qv::PlainTextField text;
    qv::PlainControl shown;
    // The handle holds the addresses of this object's own members, so the Edit must stay in place
    // for as long as a display uses the handle.
    qv::ShownEdit handle() { return {&text, &shown}; }
};
struct Box {
    qv::PlainListBox box;
    qv::PlainControl shown;
    qv::ShownBox handle() { return {&box, &shown}; }
};

// Owns plain controls and a RangeDisplay whose pointers lead into those same controls. Handlers
// get `d`, while the tests set and read the controls directly. A default copy would keep pointing
// at the controls of the source object, so build a fresh one where it is used.
struct RangeBoxDisplay {
    Edit e1, e2, e3, e4;
    qv::PlainLabel l1, l2, l3, l4;
    Box b1, b2, b3, b4;
    qv::PlainGrid grid;
    qv::PlainTextField datebox;
    qv::RangeDisplay d;
    RangeBoxDisplay()
    {
        d.showedit1 = e1.handle();
        d.showedit2 = e2.handle();
        d.showedit3 = e3.handle();
        d.showedit4 = e4.handle();
        d.showlabel = &l1;
        d.showlabel2 = &l2;
        d.showlabel3 = &l3;
        d.showlabel4 = &l4;
        d.showcombo = b1.handle();
        d.showcombo2 = b2.handle();
        d.showcombo3 = b3.handle();
        d.showcombo4 = b4.handle();
        d.showgrid = &grid;
        d.showdatebox = &datebox;
    }
};

// The handlers take their input from the shared context and leave results there, so it is reset
// before each test. Range dialogs and the web link opener are set apart from it, and the tests
// that install them clear them again themselves.
class RangeHandlersTest : public ::testing::Test {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    void SetUp() override { qv::resetContext(); }
};

// ---- payment methods --------------------------------------------------------------------------

struct MethodCase {
    // Position in ctx().pmethodlist, counted from 1; "All" takes entry 1, so the real methods
    // start at 2.
    int entry;
    const char* name;
    const char* code;
};
const MethodCase kMethods[] = {
    {1, "All", "A"},      {2, "Cash", "C"},     {3, "Transfer", "B"}, {4, "EcoCash", "E"}, {5, "ZB Bank", "Z"},
    {6, "CBZ", "Y"},      {7, "TxtaCash", "T"}, {8, "Stanbic", "S"},  {9, "Nedbank", "N"}, {10, "AgriBank", "F"},
    {11, "AgriGold", "G"}, {12, "MyCash", "M"}, {13, "Cheque", "Q"},
};

// The table is checked from three sides: the stored list, the plain lookup function, and the pair
// of handlers that go from description to letter and back.
TEST_F(RangeHandlersTest, PaymentMethodTableGivesEachDescriptionItsLetterBothWays)
{
    qv::n89savepmethods();
    // The count takes in "All", so it equals the highest entry number.
    EXPECT_EQ(ctx().pmethodcount, 13);
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(ctx().pmethodlist[size_t(m.entry)].name, QString::fromLatin1(m.name));
        EXPECT_EQ(qv::paymentMethodCode(QString::fromLatin1(m.name), true), QString::fromLatin1(m.code));
        if (m.entry > 1) {
            EXPECT_EQ(qv::paymentMethodCode(QString::fromLatin1(m.name), false), QString::fromLatin1(m.code));
        }
        // description to letter through the change handler, and back
        ctx().pmethodall = QStringLiteral("Y");
        // The box text is the only input for the method here: n86chgpmethod turns it into the
        // letter in m1pmethod.
        qv::PlainTextField box(QString::fromLatin1(m.name));
        qv::n86chgpmethod(box);
        EXPECT_EQ(ctx().m1pmethod, QString::fromLatin1(m.code));
        // Cleared so that the description found afterwards must have been looked up from m1pmethod
        // and can't be left over from the previous round.
        ctx().pmethoddesc.clear();
        qv::n93pmethod();
        EXPECT_EQ(ctx().pmethoddesc, QString::fromLatin1(m.name));
    }
}

TEST_F(RangeHandlersTest, PaymentDescriptionsOutsideTheTable)
{
    struct Case {
        const char* desc;
        bool withAll;
        const char* code;
    };
    // Text that matches no table name falls back to "B", the letter of "Transfer". The match is
    // exact: "cash" differs in case and "Cash " has a trailing space, so both give "B" and not
    // "C". "All" gives "A" even when the second argument is false.
    const Case cases[] = {
        {"All", false, "A"},      {"All", true, "A"},     {"", false, "B"},     {"Bank Transfer", false, "B"},
        {"Visa", true, "B"},      {"cash", false, "B"},   {"Cash ", false, "B"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(qv::paymentMethodCode(QString::fromLatin1(k.desc), k.withAll), QString::fromLatin1(k.code)) << k.desc;
}

TEST_F(RangeHandlersTest, PaymentMethodBoxListsAndCycles)
{
    // The old item must be gone after loading, which shows that the box is refilled and not
    // appended to.
    qv::PlainListBox box({QStringLiteral("old")});
    ctx().pmethodall = QStringLiteral("N");
    // The return value is not the number of items: without "All" the call returns 14 for 12 items,
    // and with it 13 for 13.
    EXPECT_EQ(qv::n95loadpmethod(box), 14);
    ASSERT_EQ(box.items().size(), 12);
    EXPECT_EQ(box.items().first(), QStringLiteral("Cash"));
    EXPECT_EQ(box.items().last(), QStringLiteral("Cheque"));
    ctx().pmethodall = QStringLiteral("Y");
    EXPECT_EQ(qv::n95loadpmethod(box), 13);
    ASSERT_EQ(box.items().size(), 13);
    EXPECT_EQ(box.items().first(), QStringLiteral("All"));

    // Double-clicks step through the whole table and wrap; a foreign text stays.
    qv::PlainTextField sender(QStringLiteral("MyCash"));
    // Each row is the text and letter after one more double-click, starting from "MyCash".
    // "Cheque" is the last entry, so the next click wraps to "All", which takes part because
    // pmethodall is still "Y" here.
    const char* const expected[][2] = {{"Cheque", "Q"}, {"All", "A"}, {"Cash", "C"}, {"Transfer", "B"}};
    for (const auto& e : expected) {
        qv::n87dblpmethod(sender);
        EXPECT_EQ(sender.text(), QString::fromLatin1(e[0]));
        EXPECT_EQ(ctx().m1pmethod, QString::fromLatin1(e[1]));
    }
    sender.setText(QStringLiteral("Visa"));
    qv::n87dblpmethod(sender);
    EXPECT_EQ(sender.text(), QStringLiteral("Visa"));
    EXPECT_EQ(ctx().m1pmethod, QStringLiteral("B"));
}

// The wanted method, "E" in all these calls, is kept only if the count that belongs to the flag is
// above zero; otherwise the result is "B".
TEST_F(RangeHandlersTest, ReportPaymentMethodFallsBackToTransfer)
{
    struct Case {
        const char* flag;
        int eco, txta;
        const char* result;
    };
    // Flags "C" and "E" look at the first count, the others at the second. So "C" with 0 and 5
    // gives "B" although the second count is filled, and "B" with 0 and 4 gives "E".
    const Case cases[] = {
        {"C", 0, 5, "B"}, {"C", 3, 0, "E"}, {"E", 0, 0, "B"}, {"E", 2, 0, "E"},
        {"B", 5, 0, "B"}, {"B", 0, 4, "E"}, {"", 0, 1, "E"},  {"T", 9, 0, "B"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(qv::reportPaymentMethod(QString::fromLatin1(k.flag), k.eco, k.txta, QStringLiteral("E")),
                  QString::fromLatin1(k.result))
            << k.flag << " " << k.eco << " " << k.txta;
}

// ---- base currency and sign -------------------------------------------------------------------

TEST_F(RangeHandlersTest, BaseCurrencyBoxTextsAndLetters)
{
    struct Case {
        const char* code;
        const char* text;
        const char* stored;
    };
    // Columns are the code before the call, the text shown and the code afterwards. "Y" stands for
    // the local currency and shows its name; an unknown code such as "X" or an empty one is shown
    // the same way and rewritten to "Y".
    const Case cases[] = {
        {"U", "US$", "U"}, {"P", "Pound", "P"}, {"R", "Rand", "R"}, {"B", "Pula", "B"}, {"E", "Euro", "E"},
        {"Y", "Kwacha", "Y"}, {"X", "Kwacha", "Y"}, {"", "Kwacha", "Y"},
    };
    RangeBoxDisplay s;
    ctx().localcurrency = QStringLiteral("Kwacha");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ctx().currcode = QString::fromLatin1(k.code);
        qv::n320buxused(s.d);
        EXPECT_EQ(s.b1.box.text(), QString::fromLatin1(k.text));
        EXPECT_EQ(ctx().currcaption, QString::fromLatin1(k.text));
        EXPECT_EQ(ctx().currcode, QString::fromLatin1(k.stored));
        // With the code emptied, n321buxflag has to recover the letter from the box text alone.
        ctx().currcode.clear();
        qv::n321buxflag(s.d);
        EXPECT_EQ(ctx().currcode, QString::fromLatin1(k.stored));
    }
    // Text that is no listed currency is stored as "Y", just like an unknown code.
    s.b1.box.setText(QStringLiteral("Dollar"));
    qv::n321buxflag(s.d);
    EXPECT_EQ(ctx().currcode, QStringLiteral("Y"));
}

TEST_F(RangeHandlersTest, SignLetters)
{
    // Only "S" and "M" give a sign other than plus. The comparison respects case, so "s" gives "+"
    // and not "-".
    const char* const cases[][2] = {{"A", "+"}, {"S", "-"}, {"M", "*"}, {"D", "+"}, {"", "+"}, {"s", "+"}};
    for (const auto& k : cases) {
        QString out;
        qv::n333sign(QString::fromLatin1(k[0]), out);
        EXPECT_EQ(out, QString::fromLatin1(k[1])) << k[0];
    }
}

// ---- file sizes -------------------------------------------------------------------------------

TEST_F(RangeHandlersTest, FileSizeMasks)
{
    struct Case {
        // Must be 64 bits wide: the 12,345.5 mb case is nearly 13 thousand million bytes, beyond a
        // 32-bit integer.
        qint64 bytes;
        const char* text;
    };
    // Up to 10 mb the text has at most two decimals, above that none, with rounding: 15.75 becomes
    // 16, and 12345.5 becomes 12,346 with a thousands separator.
    const Case cases[] = {
        {0, " is 0 mb"},
        {1023, " is 0 mb"},                        // below a whole kilobyte
        {1572864, " is 1.5 mb"},                   // 1.5 mb
        {10 * 1048576, " is 10 mb"},               // exactly 10: two decimals allowed, none needed
        {10 * 1048576 + 1048576 / 4, " is 10 mb"}, // above 10: whole megabytes
        {15 * 1048576 + 1048576 * 3 / 4, " is 16 mb"},
        {qint64(12345) * 1048576 + 1048576 / 2, " is 12,346 mb"},
        {3 * 1048576 + 1048576 / 3, " is 3.33 mb"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(qv::sizeText(qv::megabytesOf(k.bytes)), QString::fromLatin1(k.text)) << k.bytes;
}

TEST_F(RangeHandlersTest, ShowSizesMeasuresTheFileAndTheBackup)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vavarod.iru"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 1572864 bytes are 1.5 times 1048576, so the expected size is exact.
    f.write(QByteArray(1572864, 'x'));
    // Closing writes out buffered data; measured earlier, the file could still look too short.
    f.close();
    // The backup is the same file here, so one call must fill both filemb and backupmb with 1.5.
    ctx().backupfile = file;
    QString shown;
    qv::n310showsizes(file, shown);
    EXPECT_EQ(shown, QStringLiteral(" is 1.5 mb"));
    EXPECT_DOUBLE_EQ(ctx().filemb, 1.5);
    EXPECT_DOUBLE_EQ(ctx().backupmb, 1.5);

    // Missing files count as zero, and the 1.5 left by the first call must be overwritten in both
    // fields.
    ctx().backupfile = dir.filePath(QStringLiteral("missing.zip"));
    qv::n310showsizes(dir.filePath(QStringLiteral("none.iru")), shown);
    EXPECT_EQ(shown, QStringLiteral(" is 0 mb"));
    EXPECT_DOUBLE_EQ(ctx().filemb, 0);
    EXPECT_DOUBLE_EQ(ctx().backupmb, 0);
}

TEST_F(RangeHandlersTest, ModifiedDateShownOnlyForAnExistingFile)
{
    QTemporaryDir dir;
    RangeBoxDisplay s;
    // e1 carries the path and e2 receives the date. A directory serves as the existing path, so no
    // file needs to be written.
    s.e1.text.setText(dir.path());
    s.e2.text.setText(QStringLiteral("old"));
    qv::n190modified(s.d);
    EXPECT_TRUE(s.l1.visible());
    EXPECT_TRUE(s.e2.shown.visible);
    // The date depends on when the test runs, so it is only checked that the old text was replaced
    // by something.
    EXPECT_NE(s.e2.text.text(), QStringLiteral("old"));
    EXPECT_FALSE(s.e2.text.text().isEmpty());

    s.e1.text.setText(dir.filePath(QStringLiteral("gone.csv")));
    qv::n190modified(s.d);
    EXPECT_FALSE(s.l1.visible());
    EXPECT_FALSE(s.e2.shown.visible);
    // A missing file is handled by hiding the label and the date, with no message to the user.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// ---- semester box -----------------------------------------------------------------------------

TEST_F(RangeHandlersTest, SemesterDoubleClicksCycleAndApplyTheRange)
{
    qv::Context& c = ctx();
    c.sem1from = 1;
    c.sem1to = 6;
    c.sem2from = 7;
    c.sem2to = 12;
    // Ends the range for "All": with no single semester chosen, the periods run from 0 to this
    // number.
    c.yearupdates = 9;
    c.semallok = QStringLiteral("Y");
    RangeBoxDisplay s;
    s.b1.box.setText(QStringLiteral("1"));
    struct Step {
        const char* text;
        const char* chosen;
        int from, to;
    };
    // Each row is the state after one double-click, starting from "1". "All" sets semchosen to "N"
    // and the range 0 to 9; the semesters set "Y" and their own limits.
    const Step steps[] = {{"2", "Y", 7, 12}, {"All", "N", 0, 9}, {"1", "Y", 1, 6}};
    for (const Step& st : steps) {
        qv::n165dblsem(s.d);
        EXPECT_EQ(s.b1.box.text(), QString::fromLatin1(st.text));
        EXPECT_EQ(c.semchosen, QString::fromLatin1(st.chosen));
        EXPECT_EQ(c.fromperiod, st.from);
        EXPECT_EQ(c.toperiod, st.to);
    }
    EXPECT_EQ(c.semester, 1);

    // An empty box double-clicked gives "All"; a screen without "All" puts "1" back.
    s.b1.box.setText(QString());
    qv::n165dblsem(s.d);
    EXPECT_EQ(s.b1.box.text(), QStringLiteral("All"));
    c.semallok = QStringLiteral("N");
    s.b1.box.setText(QString());
    qv::n165dblsem(s.d);
    EXPECT_EQ(s.b1.box.text(), QStringLiteral("1"));
    EXPECT_EQ(c.semchosen, QStringLiteral("Y"));

    // The change handler resets a foreign text to "1".
    for (const char* text : {"3", "all", "", "2"}) {
        // semallok is still "N" here. "2" comes last on purpose, because the check after the loop
        // expects its range, which starts at period 7.
        s.b1.box.setText(QString::fromLatin1(text));
        qv::n164chgsem(s.d);
        EXPECT_EQ(s.b1.box.text(), QString::fromLatin1(std::string(text) == "2" ? "2" : "1")) << text;
    }
    EXPECT_EQ(c.fromperiod, 7);
}

TEST_F(RangeHandlersTest, SemesterRangeShownWithLongPayDays)
{
    qv::Context& c = ctx();
    c.sem2from = 7;
    c.sem2to = 12;
    // Only period 7 gets a pay day, so one call covers both a date written out in long form and a
    // period without one.
    c.periodpayday[7] = QStringLiteral("25/07/2024");
    // Switches on writing the range into the edits: first and last period in e1 and e2, their pay
    // days in e3 and e4.
    c.semshowrange = QStringLiteral("Y");
    RangeBoxDisplay s;
    s.b1.box.setText(QStringLiteral("2"));
    qv::n164chgsem(s.d);
    EXPECT_EQ(s.e1.text.text(), QStringLiteral("7"));
    EXPECT_EQ(s.e2.text.text(), QStringLiteral("12"));
    EXPECT_EQ(s.e3.text.text(), QStringLiteral("25 July 2024"));
    EXPECT_EQ(s.e4.text.text(), QString());   // no pay day for period 12
    EXPECT_EQ(s.e1.text.background(), c.backcolour);
}

// ---- period, pay-point and folder display -----------------------------------------------------

TEST_F(RangeHandlersTest, PeriodPositionAndRangesFillTheDisplayEdits)
{
    qv::Context& c = ctx();
    c.c2taxyear = 2024;
    c.updatestext = QStringLiteral("5");
    c.c2period = 6;
    c.c2pdaysleft = 3;
    c.c2paydate = QStringLiteral("28/06/2024");
    // A distinct colour, so that the check on e4 shows the handler painted the edit with the
    // context's colour.
    c.backcolour = Qt::green;
    RangeBoxDisplay s;
    qv::n171rhsdate(s.d);
    EXPECT_EQ(s.datebox.text(), QStringLiteral("28/06/2024"));
    const QStringList shown{s.e1.text.text(), s.e2.text.text(), s.e3.text.text(), s.e4.text.text()};
    EXPECT_EQ(shown, (QStringList{"2024", "5", "6", "3"}));
    EXPECT_EQ(s.e4.text.background(), QColor(Qt::green));

    // The leading blanks are part of the pay-point code and must reach the edit untrimmed.
    c.fromppt = QStringLiteral("  1");
    c.toppt = QStringLiteral("zzz");
    c.fromppttext = QStringLiteral("Head Office");
    c.toppttext = QStringLiteral("Farm");
    // Reuses the four edits filled by n171rhsdate, so the values from that call must all be
    // replaced.
    qv::n173fromtorange(s.d);
    EXPECT_EQ((QStringList{s.e1.text.text(), s.e2.text.text(), s.e3.text.text(), s.e4.text.text()}),
              (QStringList{"  1", "zzz", "Head Office", "Farm"}));

    // The file name comes from vars(), while the two folders come from the context.
    qv::vars().outfilename = QStringLiteral("ABC Report.csv");
    c.csvfolder = QStringLiteral("/csv");
    c.pdffolder = QStringLiteral("/pdf");
    qv::n174showefolder(s.d);
    EXPECT_EQ((QStringList{s.e1.text.text(), s.e2.text.text(), s.e3.text.text()}),
              (QStringList{"ABC Report.csv", "/csv", "/pdf"}));
}

TEST_F(RangeHandlersTest, RangeDialogsSayNotAvailableUntilTheReportEngineInstallsThem)
{
    // Starts with no dialogs installed, whatever ran before. Each of the three handlers must then
    // show the message once and leave the box text alone.
    qv::rangeDialogs() = {};
    qv::PlainTextField box(QStringLiteral("2023"));
    RangeBoxDisplay s;
    qv::n25chgyear(box);
    qv::n176chgppt(s.d);
    qv::n200chgfolder(box);
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kScreenNotBuilt, qv::kScreenNotBuilt, qv::kScreenNotBuilt}));
    EXPECT_EQ(box.text(), QStringLiteral("2023"));
    EXPECT_EQ(ctx().kindletter, QStringLiteral("G"));

    // An installed dialog passes its result through shared state and returns true; the handler
    // then copies viewyear into the box. The folder dialog works the same way through outfilepath.
    qv::rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2022;
        return true;
    };
    qv::rangeDialogs().showexfolder = [] {
        qv::vars().outfilepath = QStringLiteral("/exports");
        return true;
    };
    qv::n25chgyear(box);
    EXPECT_EQ(box.text(), QStringLiteral("2022"));
    qv::n200chgfolder(box);
    EXPECT_EQ(box.text(), QStringLiteral("/exports"));
    // Removes the callbacks so that later tests in the same process don't run them.
    qv::rangeDialogs() = {};
}

TEST_F(RangeHandlersTest, WebLinkGoesToTheOpener)
{
    QStringList opened;
    // The opener writes into the local list by reference, so it must be removed before this test
    // returns.
    qv::setWebLinkOpener([&](const QString& link) { opened << link; });
    // An empty link must not reach the opener, which is why the list ends up with one entry after
    // two calls.
    ctx().weblink = QString();
    qv::n75rdweb();
    ctx().weblink = QStringLiteral("https://example.org/packages/all");
    qv::n75rdweb();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/packages/all")});
    qv::setWebLinkOpener(nullptr);
}

// ---- automatic allowance and deduction boxes over a company database --------------------------

class AutoBoxesTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    // The base SetUp comes first because the inserts need the company database it prepares.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The four slots cover the cases: 21 and 23 have allowance rows, 0 means the slot is not
        // in use, and 99 is in use without a row.
        exec(QStringLiteral("insert into QVPARAM (P7COMP, P7ACODE1, P7ACODE2, P7ACODE3, P7ACODE4) values ('ABC', 21, 0, 99, 23)"));
        // Only the second deduction slot is filled, unlike the allowance slots, so a mix-up of the
        // two sets shows in which boxes appear.
        exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1DCODE1, Q1DCODE2, Q1DCODE3, Q1DCODE4) values ('ABC', '0', 0, 31, 0, 0)"));
        for (const auto& a : {std::pair{21, "Housing"}, std::pair{23, "Transport"}})
            exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1SHORT, A1TYPE) values ('ABC', ?, ?, 'A')"),
                 {a.first, QString::fromLatin1(a.second)});
        // Type "D" row for the settings test, where it keeps the amount edit hidden; it is in none
        // of the four automatic slots.
        exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1SHORT, A1TYPE) values ('ABC', 40, 'Days', 'D')"));
        exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1SHORT) values ('ABC', 31, 'Canteen')"));
    }
};

TEST_F(AutoBoxesTest, AllowanceBoxesShownForCodesInUseAndSwitchesReadBack)
{
    qv::Context& c = ctx();
    RangeBoxDisplay s;
    // This flag switches the whole group: with "N" the boxes stay hidden although codes are set
    // up.
    c.p7flag4 = QStringLiteral("N");
    qv::n181showautos(s.d);
    EXPECT_FALSE(s.b1.shown.visible);
    EXPECT_FALSE(s.l4.visible());

    c.p7flag4 = QStringLiteral("Y");
    qv::n181showautos(s.d);
    EXPECT_TRUE(s.b1.shown.visible);
    EXPECT_FALSE(s.b2.shown.visible);
    EXPECT_TRUE(s.b3.shown.visible);   // code 99 is in use though it has no allowance row
    EXPECT_TRUE(s.b4.shown.visible);
    EXPECT_EQ(s.l1.text(), QStringLiteral("Automatic Housing"));
    EXPECT_EQ(s.l3.text(), QString());
    EXPECT_EQ(s.l4.text(), QStringLiteral("Automatic Transport"));

    c.m1auto1 = QStringLiteral("Y");
    // Slot 2 has code 0, so its box must read "No" in spite of this "Y".
    c.m1auto2 = QStringLiteral("Y");
    c.m1housing = QStringLiteral("N");
    c.m1transport = QStringLiteral("Y");
    qv::n183showautoflags(s.d);
    EXPECT_EQ((QStringList{s.b1.box.text(), s.b2.box.text(), s.b3.box.text(), s.b4.box.text()}),
              (QStringList{"Yes", "No", "No", "Yes"}));
    s.b3.box.setText(QStringLiteral("Yes"));
    // Only the exact text "Yes" counts as on; the lower-case form is read back as "N".
    s.b4.box.setText(QStringLiteral("yes"));
    // Takes the switches from the box texts, so the "Y" in m1auto2 is replaced by "N" because box
    // 2 says "No".
    qv::n182autoflags(s.d);
    EXPECT_EQ((QStringList{c.m1auto1, c.m1auto2, c.m1housing, c.m1transport}), (QStringList{"Y", "N", "Y", "N"}));
}

TEST_F(AutoBoxesTest, DeductionBoxesFollowTheAutomaticDeductionCodes)
{
    qv::Context& c = ctx();
    RangeBoxDisplay s;
    c.p7flag128 = QStringLiteral("Y");
    qv::n181showautos(s.d);   // the allowance codes are loaded too: they must not pick the boxes
    qv::n185showautodedns(s.d);
    // Allowance slot 1 holds 21 but deduction slot 1 holds 0, so a visible box here would mean the
    // allowance codes were used.
    EXPECT_FALSE(s.b1.shown.visible);
    EXPECT_TRUE(s.b2.shown.visible);
    EXPECT_FALSE(s.b4.shown.visible);
    EXPECT_EQ(s.l2.text(), QStringLiteral("Automatic Canteen"));

    // Slots 1 and 4 have no deduction code, so their "Y" is shown as "No", and the read-back below
    // then stores "N" for them.
    c.m1dauto1 = QStringLiteral("Y");
    c.m1dauto2 = QStringLiteral("Y");
    c.m1dauto4 = QStringLiteral("Y");
    qv::n186showdedns(s.d);
    EXPECT_EQ((QStringList{s.b1.box.text(), s.b2.box.text(), s.b3.box.text(), s.b4.box.text()}),
              (QStringList{"No", "Yes", "No", "No"}));
    qv::n187autodflags(s.d);
    EXPECT_EQ((QStringList{c.m1dauto1, c.m1dauto2, c.m1dauto3, c.m1dauto4}), (QStringList{"N", "Y", "N", "N"}));
}

TEST_F(AutoBoxesTest, SettingsCodeShowsItsAmountEditUnlessTheTypeIsDays)
{
    qv::Context& c = ctx();
    RangeBoxDisplay s;
    s.b1.box.setText(QStringLiteral("Yes"));
    // Allowance 40 has type "D": the code edit e2 appears, but the amount edit e1 and its label
    // stay hidden and e1 gets no focus.
    c.allowcode = 40;
    qv::n140showauto(s.d);
    EXPECT_TRUE(s.grid.visible);
    EXPECT_TRUE(s.e2.shown.visible);
    EXPECT_FALSE(s.e1.shown.visible);
    EXPECT_FALSE(s.l1.visible());
    EXPECT_EQ(s.e2.text.text(), QStringLiteral("40"));
    EXPECT_FALSE(s.e1.text.focused());

    // Type "A" needs an amount, so e1 and its label appear and the focus moves there.
    c.allowcode = 21;
    qv::n140showauto(s.d);
    EXPECT_TRUE(s.e1.shown.visible);
    EXPECT_TRUE(s.l1.visible());
    EXPECT_TRUE(s.e1.text.focused());

    c.allowcode = 77;   // no such allowance
    qv::n140showauto(s.d);
    // An unknown code is reset in the context as well as on screen, so it isn't kept for later
    // use.
    EXPECT_EQ(c.allowcode, 0);
    EXPECT_EQ(s.e2.text.text(), QStringLiteral("0"));
    EXPECT_EQ(s.e3.text.text(), QString());

    // With "No" in the box the grid and the code edit are hidden, whatever the code.
    s.b1.box.setText(QStringLiteral("No"));
    qv::n140showauto(s.d);
    EXPECT_FALSE(s.grid.visible);
    EXPECT_FALSE(s.e2.shown.visible);
}

TEST_F(AutoBoxesTest, SettingsDeductionShownForAYesBoxOrACode)
{
    qv::Context& c = ctx();
    RangeBoxDisplay s;
    qv::PlainTextField sender(QStringLiteral("No"));
    // "No" together with code 0 is the one combination here that hides the code edit; a "Yes" or a
    // code above zero shows it.
    c.dedncode = 0;
    qv::n145showdedn(sender, s.d);
    EXPECT_EQ(c.kindletter, QStringLiteral("N"));
    EXPECT_FALSE(s.e2.shown.visible);

    sender.setText(QStringLiteral("Yes"));
    qv::n145showdedn(sender, s.d);
    EXPECT_EQ(c.kindletter, QStringLiteral("Y"));
    EXPECT_TRUE(s.e2.shown.visible);
    // No code has been entered yet, so the focus goes to the code edit; once there is a code, as
    // with 31 below, it goes to the amount edit.
    EXPECT_TRUE(s.e2.text.focused());
    EXPECT_EQ(s.e2.text.text(), QStringLiteral("0"));

    sender.setText(QStringLiteral("No"));
    c.dedncode = 31;
    qv::n145showdedn(sender, s.d);
    EXPECT_TRUE(s.e1.shown.visible);
    EXPECT_TRUE(s.e1.text.focused());
    EXPECT_EQ(s.e2.text.text(), QStringLiteral("31"));
}

TEST_F(AutoBoxesTest, ReportMethodReadsTheCompanyTotalsOfTheCurrentPeriod)
{
    qv::Context& c = ctx();
    c.c2period = 3;
    addTotals(2024, 3, QString());
    // The values fill the placeholders in order: c7ecoqty becomes 4 and c7textaqty becomes 0.
    setTotals(2024, 3, QStringLiteral("c7ecoqty = ?, c7textaqty = ?"), {4, 0});
    c.p7flag83 = QStringLiteral("E");
    c.m1pmethod = QStringLiteral("E");
    qv::n91whichpmethod();
    EXPECT_EQ(c.m1pmethod, QStringLiteral("E"));
    // With "B" the other quantity decides. It is 0, so the "E" still held in m1pmethod falls back
    // to "B".
    c.p7flag83 = QStringLiteral("B");
    qv::n91whichpmethod();
    EXPECT_EQ(c.m1pmethod, QStringLiteral("B"));
}

} // namespace
