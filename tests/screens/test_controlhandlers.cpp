// The shared control handlers: fixed-list boxes and their cycles, flag letters, list choosers,
// amount, integer, ID-number and code edits, grid font, update button, display edits, the
// placeholder medical-aid number, the widget adapters and the shared screen keys.
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"
#include "employees/memberlists.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/screenkeys.h"
#include "screens/common/widgetfields.h"
#include "support/fixtures.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::PlainTextField;

const QColor kEdit(1, 2, 3), kBack(4, 5, 6), kAqua(0, 255, 255);

// Puts the context into a known state before each test. Only the three colours, the two mark flags
// and showcents are set here; a test that depends on another context value, such as listcount,
// tbacount or intvalue, sets it itself.
class ControlTest : public ::testing::Test {
protected:
    qv::ScopedSession session;
    // Takes the message boxes of the handlers: texts() lists what was shown in order, answer()
    // gives the reply to a question, and clear() drops the texts so far. No test stops to wait for
    // a user.
    qvtest::ScriptedDialogsGuard dialogs;
    void SetUp() override
    {
        qv::Context& c = ctx();
        c.editcolour = kEdit;
        c.backcolour = kBack;
        c.highlightcolour = kAqua;
        // Both marks start at N, so a Y found later in a test was put there by a handler. Tests
        // with several cases set them back to N between cases for the same reason.
        c.changed = QStringLiteral("N");
        c.regenflag = QStringLiteral("N");
        c.showcents = QStringLiteral("Y");
    }
};

// ---- rules ----

TEST(ControlRules, FlagLettersAndToggles)
{
    // The comparison is exact: "no" in small letters and "No " with a blank after it are not "No",
    // so both give flag Y. Toggling turns only "Yes" into "No"; the other texts listed here become
    // "Yes".
    struct Case {
        const char* text;
        const char* flag;
        const char* toggled;
    } cases[] = {{"No", "N", "Yes"}, {"None", "Z", "Yes"}, {"Yes", "Y", "No"}, {"", "Y", "Yes"},
                 {"no", "Y", "Yes"}, {"Maybe", "Y", "Yes"}, {"No ", "Y", "Yes"}};
    for (const Case& k : cases) {
        EXPECT_EQ(qv::yesNoNoneFlag(k.text), k.flag) << k.text;
        EXPECT_EQ(qv::toggledYesNo(k.text), k.toggled) << k.text;
    }
}

// Every fixed list steps to its next entry, from the last (or an unknown text) to the first, and a
// change to a text outside the list comes back as the reset text; the comparison is exact.
TEST_F(ControlTest, FixedListCycles)
{
    using Handler = void (*)(qv::TextField&);
    // A case is a handler with the text before and after one call. "Married " with its blank at
    // the end is unknown to the list, so stepping it gives "Single", the first entry, and not the
    // entry after "Married".
    struct Case {
        Handler handler;
        const char* before;
        const char* after;
    } cases[] = {
        {qv::n04dblyes, "Maybe", "Yes"},       {qv::n04dblyes, "Yes", "No"},         {qv::n04dblyes, "No", "Yes"},
        {qv::n24dblgen, "Yes", "No"},          {qv::n24dblgen, "", "Yes"},
        {qv::n55dblyesnone, "Yes", "No"},      {qv::n55dblyesnone, "No", "None"},    {qv::n55dblyesnone, "None", "Yes"},
        {qv::n55dblyesnone, "nONE", "Yes"},
        {qv::n30dblmstat, "Single", "Married"}, {qv::n30dblmstat, "Widowed", "Single"}, {qv::n30dblmstat, "Married ", "Single"},
        {qv::n33dbletype, "Director", "Consultant"}, {qv::n33dbletype, "Seasonal", "Permanent"},
        {qv::n35dblcitizen, "UK", "Botswana"}, {qv::n35dblcitizen, "Other", "Zimbabwe"},
        {qv::n38dchglang, "Shona", "Ndebele"}, {qv::n38dchglang, "Other", "English"},
        {qv::n60dblpayslip, "Mini", "Payroll Analysis"}, {qv::n60dblpayslip, "Small", "Bordered"},
        {qv::n65dblkin, "Daughter", "Other"},  {qv::n65dblkin, "Other", "Wife"},
        // change handlers
        {qv::n01chgyes, "Maybe", "Yes"},       {qv::n02chgno, "Maybe", "No"},       {qv::n02chgno, "Yes", "Yes"},
        {qv::n26chggen, "yes", "No"},          {qv::n54yesnonone, "Nope", "Yes"},   {qv::n54yesnonone, "None", "None"},
        {qv::n31chgmstat, "Married ", "Single"}, {qv::n31chgmstat, "married", "Single"}, {qv::n31chgmstat, "Divorced", "Divorced"},
        {qv::n36dchgcitizen, "Kenya", "Zimbabwe"}, {qv::n66chgkin, "Cousin", "Wife"}, {qv::n66chgkin, "Aunt", "Aunt"},
    };
    for (const Case& k : cases) {
        // This control character equals none of the box texts in the table, so a handler that
        // compares with the text of entry sees a change in every case.
        ctx().entrytext = QStringLiteral("\x01");
        PlainTextField box(QString::fromLatin1(k.before));
        k.handler(box);
        EXPECT_EQ(box.text(), k.after) << k.before;
    }
    // "Maybe" -> "Yes" -> "No" on one box.
    PlainTextField box(QStringLiteral("Maybe"));
    qv::n04dblyes(box);
    // The second call starts from the text the first one wrote, which shows that the handler keeps
    // its place in the box and needs no counter of its own.
    qv::n04dblyes(box);
    EXPECT_EQ(box.text(), "No");
}

TEST_F(ControlTest, YesNoBoxesSetTheirResultAndMarks)
{
    qv::Context& c = ctx();
    PlainTextField box(QStringLiteral("Yes"));
    // Entering the box paints it and also keeps "Yes" as its text of entry. That is why the change
    // handler called next sets the result to Y but leaves the changed mark at N.
    qv::n09entercmb(box);
    EXPECT_EQ(box.background(), kEdit);
    qv::n02chgno(box);   // unchanged
    EXPECT_EQ(c.resulttext, "Y");
    EXPECT_EQ(c.changed, "N");
    // Stepping from "Yes" to "No" sets the flag letter and the shown text in the context and marks
    // a change, but this handler does not ask for the pay to be generated again.
    qv::n04dblyes(box);
    EXPECT_EQ(c.resulttext, "N");
    EXPECT_EQ(c.boxtext, "No");
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(c.regenflag, "N");

    // A settings box also marks the pay for regeneration and goes back to the normal colour.
    c.changed = QStringLiteral("N");
    PlainTextField gen(QStringLiteral("No"));
    qv::n09entercmb(gen);
    // This handler differs from n04dblyes in two effects: it sets regenflag as well as changed,
    // and it takes the edit colour off again within the same call.
    qv::n24dblgen(gen);
    EXPECT_EQ(gen.text(), "Yes");
    EXPECT_EQ(c.resulttext, "Y");
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(c.regenflag, "Y");
    EXPECT_EQ(gen.background(), kBack);

    PlainTextField none(QStringLiteral("None"));
    // Turns the box text into its flag letter in resulttext, with the same Z for "None" that
    // yesNoNoneFlag gives.
    qv::n56yesnoneflag(none);
    EXPECT_EQ(c.resulttext, "Z");
}

// An employment type or language outside the list is put back only when it differs from the text
// on entry, and then marks the pay for regeneration; the payslip layout marks only a change.
TEST_F(ControlTest, ResetOnlyWhenChangedSinceEntry)
{
    qv::Context& c = ctx();
    PlainTextField etype(QStringLiteral("Apprentice"));
    qv::n09entercmb(etype);
    // "Apprentice" is not in the list, but it was already there on entry, so it stays. An old
    // value kept in a record is thus not overwritten just because the user passed through the box.
    qv::n34chgetype(etype);
    EXPECT_EQ(etype.text(), "Apprentice");
    EXPECT_EQ(c.regenflag, "N");
    // The text of entry is still "Apprentice", as the box was not entered again. "Intern" differs
    // from it and is not in the list, so the reset to "Permanent" applies.
    etype.setText(QStringLiteral("Intern"));
    qv::n34chgetype(etype);
    EXPECT_EQ(etype.text(), "Permanent");
    EXPECT_EQ(c.regenflag, "Y");

    // The marks were set by the employment type above and must go back to N, or the check on the
    // language box would pass without its handler doing anything.
    c.regenflag = c.changed = QStringLiteral("N");
    PlainTextField lang(QStringLiteral("English"));
    qv::n09entercmb(lang);
    lang.setText(QStringLiteral("Tonga"));
    qv::n37chglang(lang);
    EXPECT_EQ(lang.text(), "English");
    EXPECT_EQ(c.regenflag, "Y");

    c.regenflag = c.changed = QStringLiteral("N");
    PlainTextField slip(QStringLiteral("Logo"));
    qv::n09entercmb(slip);
    slip.setText(QStringLiteral("Fancy"));
    // "Fancy" gives way to "Bordered" and counts as a change, while regenflag stays N: the layout
    // of a payslip does not call for the pay to be generated again.
    qv::n61chgpayslip(slip);
    EXPECT_EQ(slip.text(), "Bordered");
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(c.regenflag, "N");
}

TEST_F(ControlTest, NextOfKinCodes)
{
    qv::Context& c = ctx();
    // dbl chooses between the stepping handler and the change handler. "Uncle" is an entry of the
    // list, so it steps to "Son"; "Cousin" is not, so the change handler puts back "Wife" with
    // code W.
    struct Case {
        const char* before;
        bool dbl;
        const char* text;
        const char* code;
    } cases[] = {{"Wife", true, "Husband", "H"}, {"Uncle", true, "Son", "S"}, {"Son", true, "Daughter", "D"},
                 {"Daughter", true, "Other", "O"}, {"Cousin", false, "Wife", "W"}, {"Mother", false, "Mother", "M"}};
    for (const Case& k : cases) {
        PlainTextField box(QString::fromLatin1(k.before));
        k.dbl ? qv::n65dblkin(box) : qv::n66chgkin(box);
        EXPECT_EQ(box.text(), k.text) << k.before;
        // The handler writes the text and its one-letter code to the context together, so the two
        // must agree after each call, also when the text was replaced.
        EXPECT_EQ(c.kintext, k.text) << k.before;
        EXPECT_EQ(c.kincode, k.code) << k.before;
    }
}

TEST_F(ControlTest, ExitHandlersMarkChangesAndColour)
{
    qv::Context& c = ctx();
    // Each row gives the text on entry, the text on leaving, the two marks and the final colour.
    // n18edtback restores the colour and marks nothing even for "1" to "2"; n14edtgen marks both
    // flags for the same edit. n27exitusd picks its colour by the text: highlight for "Yes",
    // normal for "No".
    struct Case {
        void (*handler)(qv::TextField&);
        const char* entry;
        const char* now;
        const char* changed;
        const char* regen;
        QColor colour;
    } cases[] = {
        {qv::n21edtbackchg, "a", "b", "Y", "N", kBack}, {qv::n21edtbackchg, "a", "a", "N", "N", kBack},
        {qv::n22cmbbackchg, "a", "", "Y", "N", kBack},  {qv::n06changed, "x", "y", "Y", "N", kBack},
        {qv::n17chg, "a", "", "N", "N", kBack},         {qv::n17chg, "a", "b", "Y", "N", kBack},
        {qv::n17aquachg, "a", "b", "Y", "N", kAqua},    {qv::n27exitusd, "No", "Yes", "Y", "N", kAqua},
        {qv::n27exitusd, "Yes", "No", "Y", "N", kBack}, {qv::n14edtgen, "1", "2", "Y", "Y", kBack},
        {qv::n15genflag, "1", "1", "N", "N", kBack},    {qv::n18edtback, "1", "2", "N", "N", kBack},
    };
    for (const Case& k : cases) {
        c.changed = c.regenflag = QStringLiteral("N");
        PlainTextField f(QString::fromLatin1(k.entry));
        // This must come before the new text is set, because it keeps the present text as the one
        // to compare with. Called after setText, it would make every row look unchanged.
        qv::n08enteredit(f);
        EXPECT_EQ(f.background(), kEdit);
        f.setText(QString::fromLatin1(k.now));
        k.handler(f);
        EXPECT_EQ(c.changed, k.changed) << k.entry << " -> " << k.now;
        EXPECT_EQ(c.regenflag, k.regen) << k.entry << " -> " << k.now;
        EXPECT_EQ(f.background(), k.colour) << k.entry << " -> " << k.now;
    }
    PlainTextField f(QStringLiteral("x"));
    qv::n03clear(f);
    EXPECT_EQ(f.text(), "");
}

TEST_F(ControlTest, ListChoosers)
{
    qv::Context& c = ctx();
    // The entries count from 1, and the numbers the handlers report are these same indexes.
    c.choicelist[1] = QStringLiteral("Alpha");
    c.choicelist[2] = QStringLiteral("Beta");
    c.choicelist[3] = QStringLiteral("Gamma");
    c.choicelist[4] = QStringLiteral("Delta");   // beyond listcount
    // The f18x handlers report through choiceno and the n8x handlers through fieldno. Giving both
    // lists the same entries lets one table test the two groups.
    c.fieldlist = c.choicelist;
    // The limit decides what counts as known: "Delta" stands in slot 4, past the limit of 3, so
    // f180chgitem treats it as unknown and goes back to "Alpha", number 1.
    c.listcount = 3;
    // slot points at the context number the handler must set. It is filled with 99 before each
    // call, which no row expects, so a handler that leaves the number alone fails. For the unknown
    // "Zeta", f182dblitem writes "Alpha" into the box, while n85dblclick keeps the text and sets
    // only the number to 1.
    struct Case {
        void (*handler)(qv::TextField&);
        const char* before;
        const char* after;
        int number;
        int* slot;
    } cases[] = {
        {qv::f180chgitem, "", "Alpha", 1, &c.choiceno},      {qv::f180chgitem, "Beta", "Beta", 2, &c.choiceno},
        {qv::f180chgitem, "Delta", "Alpha", 1, &c.choiceno}, {qv::f182dblitem, "Beta", "Gamma", 3, &c.choiceno},
        {qv::f182dblitem, "Gamma", "Alpha", 1, &c.choiceno}, {qv::f182dblitem, "Zeta", "Alpha", 1, &c.choiceno},
        {qv::n84chgfield, "Gamma", "Gamma", 3, &c.fieldno},  {qv::n84chgfield, "zeta", "Alpha", 1, &c.fieldno},
        {qv::n85dblclick, "Alpha", "Beta", 2, &c.fieldno},   {qv::n85dblclick, "Gamma", "Alpha", 1, &c.fieldno},
        {qv::n85dblclick, "Zeta", "Zeta", 1, &c.fieldno},
    };
    for (const Case& k : cases) {
        *k.slot = 99;
        PlainTextField box(QString::fromLatin1(k.before));
        k.handler(box);
        EXPECT_EQ(box.text(), k.after) << k.before;
        EXPECT_EQ(*k.slot, k.number) << k.before;
    }
}

// ---- amounts, integers, typed numbers ----

TEST_F(ControlTest, AmountEdits)
{
    qv::Context& c = ctx();
    // Unchanged since entry: left exactly as typed.
    PlainTextField amt(QStringLiteral("12.5"));
    qv::n08enteredit(amt);
    // With "12.5" unchanged, only the context gets the formatted "12.50". The box keeps what was
    // typed, no mark is set, and the normal colour still comes back.
    qv::n40chgamt(amt);
    EXPECT_EQ(amt.text(), "12.5");
    EXPECT_EQ(c.resulttext, "12.50");
    EXPECT_EQ(c.changed, "N");
    EXPECT_EQ(amt.background(), kBack);

    amt.setText(QStringLiteral("1234.5"));
    // The edit is not entered again, so "12.5" is still the text of entry. "1234.5" differs from
    // it, which brings the thousands comma, the two decimals and both marks.
    qv::n40chgamt(amt);
    EXPECT_EQ(amt.text(), "1,234.50");
    EXPECT_EQ(c.validamount, "Y");
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(c.regenflag, "Y");

    // A negative amount is an amount: no message.
    amt.setText(QStringLiteral("-5"));
    qv::n40chgamt(amt);
    EXPECT_EQ(amt.text(), "-5.00");
    EXPECT_TRUE(dialogs->texts().isEmpty());

    PlainTextField four(QStringLiteral("1"));
    qv::n08enteredit(four);
    four.setText(QStringLiteral("0.12345"));
    // The four-decimal version gives "0.1234" for 0.12345, not "0.1235".
    qv::n41chgamt4(four);
    EXPECT_EQ(four.text(), "0.1234");

    // A text that is no amount gets the formatter's message, never a conversion error.
    amt.setText(QStringLiteral("12a"));
    qv::n40chgamt(amt);
    EXPECT_EQ(c.validamount, "N");
    // texts() covers the whole test, so a list of exactly one message also shows that none of the
    // earlier edits raised one.
    EXPECT_EQ(dialogs->texts(), QStringList{"12ais an invalid amount "});
}

TEST_F(ControlTest, FloatValueEditMask)
{
    PlainTextField f(QStringLiteral("0"));
    qv::n08enteredit(f);
    f.setText(QStringLiteral("1234567.5"));
    // Adds the thousands commas but no decimals beyond those typed: 1234567.5 becomes
    // "1,234,567.5" and 0.25 stays as it is. The change is marked in madechange of the shared
    // variables.
    qv::n280floatvalue(f);
    EXPECT_EQ(f.text(), "1,234,567.5");
    EXPECT_EQ(qv::vars().madechange, "Y");
    f.setText(QStringLiteral("0.25"));
    qv::n280floatvalue(f);
    EXPECT_EQ(f.text(), "0.25");
}

TEST_F(ControlTest, IntegerEditRejectsOtherTextWithItsMessage)
{
    qv::Context& c = ctx();
    // The stored value starts at 7, so that a refused text can be seen to leave it alone.
    c.intvalue = 7;
    PlainTextField f(QStringLiteral("7"));
    qv::n08enteredit(f);
    f.setText(QStringLiteral("4x"));
    // A text that is no whole number leaves the stored value, the changed mark and the typed text
    // as they were and shows the message, so the user can correct "4x" in place.
    qv::n42(f);
    EXPECT_EQ(c.intvalue, 7);
    EXPECT_EQ(c.changed, "N");
    EXPECT_EQ(f.text(), "4x");
    EXPECT_EQ(dialogs->texts(), QStringList{"Conversion failed: \"4x\" is not a valid number."});
    f.setText(QStringLiteral(" 42 "));
    // Blanks around the number are accepted: " 42 " is stored as 42. The text of entry is still
    // "7", since the refused attempt did not replace it, and so this counts as a change.
    qv::n42(f);
    EXPECT_EQ(c.intvalue, 42);
    EXPECT_EQ(c.changed, "Y");
    EXPECT_EQ(f.background(), kBack);
}

TEST_F(ControlTest, TypedWorkAmounts)
{
    // Commas and blanks are dropped before the conversion, so "1, 234.5" reads as 1234.5 and a
    // text of blanks alone as 0. A second decimal point or a second minus sign is refused.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1, 234.5", true, 1234.5}, {"", true, 0}, {"  ", true, 0}, {"-12", true, -12},
                 {"12x", false, 0},       {"1.2.3", false, 0}, {"--1", false, 0}};
    for (const Case& k : cases) {
        // Each case must see only its own messages, as a refused text of an earlier row would
        // otherwise still be in the list.
        dialogs->clear();
        // Starting at 99 shows that the value is written in both outcomes: a refused text returns
        // false and also sets it to 0, so the caller's old number does not survive.
        long double v = 99;
        EXPECT_EQ(qv::n281strtofloat(k.text, v), k.ok) << k.text;
        EXPECT_EQ(double(v), k.value) << k.text;
        if (k.ok)
            EXPECT_TRUE(dialogs->texts().isEmpty()) << k.text;
        else
            EXPECT_EQ(dialogs->texts(), QStringList{qv::conversionFailedMessage(k.text)}) << k.text;
    }
    EXPECT_EQ(qv::conversionFailedMessage("ab"), "Conversion failed: \"ab\" is not a valid number.");
}

TEST(ControlRules, AmountLimits)
{
    // Both limits are themselves allowed: 5000 passes with a highest of 5000 while 5000.01 is too
    // high, and 0 passes with a lowest of 0. A negative amount is too low only when the lowest
    // limit says so, as the first two rows show.
    struct Case {
        double value, lowest, highest;
        const char* message;
    } cases[] = {{-5, -1e9, 5000, ""},          {-5, 0, 5000, "This Amount is too Low"},
                 {5000, 0, 5000, ""},           {5000.01, 0, 5000, "This Amount is too High"},
                 {0, 0, 5000, ""}};
    for (const Case& k : cases)
        EXPECT_EQ(qv::amountLimitMessage(k.value, k.lowest, k.highest), k.message) << k.value;
}

// ---- grid, buttons, display ----

TEST_F(ControlTest, GridFont)
{
    struct Case {
        const char* flag;
        bool bold, italic;
    } cases[] = {{"B", true, false}, {"I", false, true}, {"T", true, true}, {"X", true, true}, {"", true, true}};
    for (const Case& k : cases) {
        ctx().p7flag40 = k.flag;
        ctx().p7font = 11;
        qv::PlainGrid g;
        qv::n80gridfont(g);
        EXPECT_EQ(g.size, 11);
        EXPECT_EQ(g.bold, k.bold) << k.flag;
        EXPECT_EQ(g.italic, k.italic) << k.flag;
        EXPECT_EQ(g.colour(), QColor(Qt::yellow));
        EXPECT_TRUE(g.gradient);
    }
}

TEST_F(ControlTest, UpdateButton)
{
    // The image and the button are always expected to agree. With the other two flags at Y, an N
    // in either editallowed or anystaff hides them, yet the row with all three at N shows them.
    struct Case {
        const char *edit, *staff, *flag64;
        bool shown;
    } cases[] = {{"Y", "Y", "Y", true}, {"Y", "N", "Y", false}, {"N", "Y", "Y", false},
                 {"N", "N", "N", true}, {"", "", "", false}};
    for (const Case& k : cases) {
        ctx().editallowed = k.edit;
        ctx().anystaff = k.staff;
        ctx().q1flag64 = k.flag64;
        qv::PlainControl img, btn;
        qv::b352updatebtn(img, btn);
        EXPECT_EQ(btn.visible, k.shown);
        EXPECT_EQ(img.visible, k.shown);
    }
    // anystaff and q1flag64 keep the values of the last row above for both calls that follow, so
    // the difference between them comes from editallowed alone: Y shows the button and gives it
    // the focus, N hides it and sends the focus to nav.
    qv::PlainControl img, btn, nav;
    ctx().editallowed = QStringLiteral("Y");
    qv::b347showhide(img, btn, &nav);
    EXPECT_TRUE(btn.visible && img.visible && btn.focused && !nav.focused);
    // New controls are needed here, since those of the first call are already visible and focused.
    qv::PlainControl img2, btn2, nav2;
    ctx().editallowed = QStringLiteral("N");
    qv::b347showhide(img2, btn2, &nav2);
    EXPECT_TRUE(!btn2.visible && !img2.visible && !btn2.focused && nav2.focused);
}

TEST_F(ControlTest, DisplayEditsAndIcons)
{
    qv::Context& c = ctx();
    c.m1number = QStringLiteral("   12");
    c.m1name = QStringLiteral("Moyo");
    c.m1first = QStringLiteral("Tendai");
    c.reccount = 4;
    PlainTextField e1, e2, e3, e4;
    // The order of the edits matters: number, name, first name, then the record count as text. The
    // number keeps its leading blanks.
    qv::n134shownoread({&e1, &e2, &e3, &e4});
    EXPECT_EQ(QStringList({e1.text(), e2.text(), e3.text(), e4.text()}), QStringList({"   12", "Moyo", "Tendai", "4"}));
    EXPECT_EQ(e3.background(), kBack);

    // The nickname is shown first, then the first name, then the surname. A nickname of one blank
    // counts as none, so the last row falls through to the surname.
    struct Case {
        const char *nick, *first, *name, *shown;
    } names[] = {{"TJ", "Tendai", "Moyo", "TJ"}, {"", "Tendai", "Moyo", "Tendai"}, {" ", "", "Moyo", "Moyo"}};
    for (const Case& k : names) {
        c.m1nickname = k.nick;
        c.m1first = k.first;
        c.m1name = k.name;
        PlainTextField f;
        qv::n23first(f);
        EXPECT_EQ(f.text(), k.shown);
    }

    qv::PlainControl i1, i2, i3, i4;
    i1.visible = i2.visible = i3.visible = i4.visible = false;
    // The third place is null, as on a screen without that icon, and both icon handlers must skip
    // it. i3 is left out of the array on purpose of the check: it has to stay hidden when the
    // others appear.
    qv::ShownControl* images[4] = {&i1, &i2, nullptr, &i4};
    c.p7flag23 = QStringLiteral("B");
    qv::n137showicon(images);
    EXPECT_FALSE(i1.visible);
    c.p7flag23 = QStringLiteral("A");
    qv::n137showicon(images);
    EXPECT_TRUE(i1.visible && i2.visible && i4.visible);
    EXPECT_FALSE(i3.visible);
    qv::n275hide4icons(images);
    EXPECT_FALSE(i1.visible || i4.visible);

    // Cuts the text to its first five characters and leaves the result in resulttext; the field
    // passed in is a temporary.
    qv::n45size(PlainTextField(QStringLiteral("Chikwanha")), 5);
    EXPECT_EQ(c.resulttext, "Chikw");
}

// Every employee without a real medical-aid number gets a distinct placeholder within the run.
TEST_F(ControlTest, PlaceholderMedicalAidNumbers)
{
    qv::Context& c = ctx();
    c.tbacount = 0;
    // The rows run in order and share one counter. A number starting with tba in either case is
    // replaced by the next placeholder, so "TBA7" becomes "tba2" and does not keep its 7. "Tb" and
    // "tbx" lack the full prefix and stay, and a number of 13 digits is cut to 12.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"", "tba1"},         {"TBA7", "tba2"},  {"tba", "tba3"}, {"Tb", "Tb"},
                 {"MA-123", "MA-123"}, {"1234567890123", "123456789012"}, {"tbx", "tbx"}};
    for (const Case& k : cases) {
        c.m1medaidno = k.before;
        qv::b355tbamedaid();
        EXPECT_EQ(c.m1medaidno, k.after) << k.before;
    }
    // Only the three replaced numbers moved the counter; a real number takes no placeholder.
    EXPECT_EQ(c.tbacount, 3);
}

// ---- code and ID-number edits on a company database ----

class CodeEditTest : public emptest::EmployeeTest {
protected:
    // The base class sets up first, so that the colours and marks set here are the ones in force
    // when the test starts.
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::Context& c = ctx();
        c.backcolour = kBack;
        c.editcolour = kEdit;
        c.changed = c.regenflag = QStringLiteral("N");
    }
};

TEST_F(CodeEditTest, CostCentrePayPointAndGradeCodes)
{
    qv::Context& c = ctx();
    // Codes are stored filled with blanks on the left: six characters for a cost centre or grade,
    // three for a pay point. The handlers must bring a typed code to that width before the lookup.
    addCost("ABC", "    12");
    addPayPoint("ABC", "  1");
    addGrade("ABC", "  WGR1");
    qv::PlainGrid pick;

    // "12" is looked up as four blanks and "12".
    PlainTextField code(QStringLiteral("ADMIN")), desc;
    qv::n08enteredit(code);
    // The context starts with the old code, so the later check shows that the handler stored the
    // padded one, "    12", and did not only change the box.
    c.m1cost = QStringLiteral("ADMIN");
    code.setText(QStringLiteral("12"));
    qv::n250exitcost(code, desc, &pick);
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(code.text(), "    12");
    EXPECT_EQ(c.m1cost, "    12");
    EXPECT_EQ(desc.text(), "Cost centre");
    EXPECT_EQ(c.regenflag, "Y");
    EXPECT_FALSE(pick.visible);

    // Not in the table: the code of entry comes back with the focus.
    PlainTextField code2(QStringLiteral("    12")), desc2(QStringLiteral("kept"));
    qv::n08enteredit(code2);
    code2.setText(QStringLiteral("99"));
    // The list grid is optional and left out here. A failed lookup must leave the description
    // alone, because the code that comes back is the one it describes.
    qv::n250exitcost(code2, desc2);
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(code2.text(), "    12");
    EXPECT_EQ(c.m1cost, "    12");
    EXPECT_TRUE(code2.focused());
    EXPECT_EQ(desc2.text(), "kept");

    // Unchanged or empty: nothing looked up.
    PlainTextField same(QStringLiteral("  1")), d3;
    qv::n08enteredit(same);
    // X is a third result beside Y and N: it means no lookup took place, so a caller must not read
    // it as a code that failed.
    qv::n245exitppt(same, d3);
    EXPECT_EQ(c.foundflag, "X");
    same.setText(QString());
    qv::n245exitppt(same, d3);
    EXPECT_EQ(c.foundflag, "X");

    PlainTextField ppt, pdesc;
    qv::n08enteredit(ppt);
    ppt.setText(QStringLiteral("1"));
    qv::n245exitppt(ppt, pdesc);
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(ppt.text(), "  1");
    EXPECT_EQ(pdesc.text(), "Head Office");

    PlainTextField grade, gdesc;
    qv::n08enteredit(grade);
    grade.setText(QStringLiteral("WGR1"));
    qv::n240exitgrade(grade, gdesc);
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(grade.text(), "  WGR1");
    EXPECT_EQ(gdesc.text(), "Grade");
}

TEST_F(CodeEditTest, IdNumberEdit)
{
    qv::Context& c = ctx();
    addEmployee("ABC", "   12", {{"M1NAME", "Chikwanha"}, {"M1IDNO", "63123456X42"}});
    addDates("ABC", "   12", "01/01/1980", "01/01/2010");
    addEmployee("ABC", "   20", {{"M1NAME", "Moyo"}});
    addDates("ABC", "   20", "01/01/1985", "01/02/2015");
    // Employee 12 holds this ID both in the employee record and in QVIDNUMBER, while the context
    // below stands on employee 20. The ID is therefore someone else's when it is typed again.
    insertRow(QStringLiteral("QVIDNUMBER"), {{"I2COMP", "ABC"}, {"I2IDNO", "63123456X42"}, {"I2SEQ", 1},
                                             {"I2NUMBER", "   12"}, {"I2NAME", "Chikwanha"}});
    c.m1number = QStringLiteral("   20");
    c.m1name = QStringLiteral("Moyo");
    c.p7flag39 = QStringLiteral("Y");
    c.d3start = QStringLiteral("01/02/2015");

    // A new ID nobody has: accepted, pay to be generated again.
    PlainTextField id;
    qv::n08enteredit(id);
    id.setText(QStringLiteral("70-000000-Z-70"));
    qv::n53enteridno(id);
    EXPECT_EQ(c.idvalid, "Y");
    EXPECT_EQ(c.regenflag, "Y");

    // Another employee's ID: asked; Yes re-enters, the ID of entry comes back with the focus.
    PlainTextField dup(QStringLiteral("11111111A11"));
    qv::n08enteredit(dup);
    dup.setText(QStringLiteral("63123456X42"));
    // The answer has to be set before the handler runs, because the question is asked and answered
    // inside that call.
    dialogs->answer(qv::Answer::Yes);
    qv::n53enteridno(dup);
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(dialogs->last(), "Employee Number    12 Chikwanha already has this ID Number 63123456X42"
                               " - do you want re-enter ID No?");
    EXPECT_EQ(c.idvalid, "N");
    EXPECT_EQ(dup.text(), "11111111A11");
    // Going back to the ID of entry covers the context as well as the box; otherwise the record
    // would still carry the ID that was turned down.
    EXPECT_EQ(c.m1idno, "11111111A11");
    EXPECT_TRUE(dup.focused());

    // No: kept.
    c.changed = QStringLiteral("N");
    dialogs->answer(qv::Answer::No);
    // The Yes above put the old ID back into the box, so the duplicate must be typed again before
    // the No can be tried.
    dup.setText(QStringLiteral("63123456X42"));
    qv::n53enteridno(dup);
    EXPECT_EQ(c.idvalid, "Y");
}

// ---- real widgets ----

TEST_F(ControlTest, LineEditAndComboBoxAdapters)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("10"));
    // The adapter lets the handlers work on a real edit through the same interface as the plain
    // fields; the field's background becomes the Base colour of the widget's palette.
    qv::LineEditField f(&edit);
    qv::n08enteredit(f);
    EXPECT_EQ(edit.palette().color(QPalette::Base), kEdit);
    edit.setText(QStringLiteral("2500"));
    qv::n40chgamt(f);
    EXPECT_EQ(edit.text(), "2,500.00");
    EXPECT_EQ(edit.palette().color(QPalette::Base), kBack);

    // An editable marital-status box wired as a screen wires it.
    QComboBox mstat;
    // The box must be editable, since only then can it hold a text outside its list, such as
    // "Engaged".
    mstat.setEditable(true);
    mstat.addItems(qv::fixedListEntries(qv::FixedList::MaritalStatus));
    qv::ComboBoxField box(&mstat);
    // The handler changes the text from inside the signal for a changed text, so it is called once
    // more with "Single". That text is in the list and is left alone, which ends the nesting. The
    // lambda holds box by reference, so box must live as long as the text can change.
    QObject::connect(&mstat, &QComboBox::currentTextChanged, [&box] { qv::n31chgmstat(box); });
    mstat.setEditText(QStringLiteral("Engaged"));
    EXPECT_EQ(mstat.currentText(), "Single");
    qv::n30dblmstat(box);
    EXPECT_EQ(mstat.currentText(), "Married");
    EXPECT_EQ(box.items().size(), 5);

    // A fixed (not editable) Yes/No box.
    QComboBox yn;
    // Filling an empty box that is not editable selects its first entry, so the box stands on
    // "Yes" and one step takes it to "No".
    yn.addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    qv::ComboBoxField ynf(&yn);
    qv::n04dblyes(ynf);
    EXPECT_EQ(yn.currentText(), "No");
    EXPECT_EQ(ctx().resulttext, "N");

    QTableView grid;
    qv::GridWidgetField g(&grid);
    ctx().p7font = 13;
    ctx().p7flag40 = QStringLiteral("I");
    qv::n80gridfont(g);
    EXPECT_EQ(grid.font().pointSize(), 13);
    EXPECT_TRUE(grid.font().italic());
    EXPECT_FALSE(grid.font().bold());
    EXPECT_EQ(grid.palette().color(QPalette::Text), QColor(Qt::yellow));
}

// ---- the shared keys ----

using qvtest::press;

TEST(ScreenKeys, KeysOfTheScreens)
{
    // Return and the Enter key of the number pad mean the same. A key without a meaning gives
    // nullopt, so the caller can let it pass to the widget.
    struct Case {
        int key;
        std::optional<qv::ScreenKey> meaning;
    } cases[] = {{Qt::Key_Escape, qv::ScreenKey::Leave},   {Qt::Key_Return, qv::ScreenKey::NextField},
                 {Qt::Key_Enter, qv::ScreenKey::NextField}, {Qt::Key_F1, qv::ScreenKey::Options},
                 {Qt::Key_F5, qv::ScreenKey::Preview},     {Qt::Key_F8, qv::ScreenKey::Spreadsheet},
                 {Qt::Key_F9, qv::ScreenKey::Save},        {Qt::Key_F10, qv::ScreenKey::Pdf},
                 {Qt::Key_F3, qv::ScreenKey::Next},        {Qt::Key_F4, qv::ScreenKey::Prior},
                 {Qt::Key_F6, qv::ScreenKey::Delete},      {Qt::Key_F2, std::nullopt},               {Qt::Key_A, std::nullopt}};
    for (const Case& k : cases) EXPECT_EQ(qv::screenKeyOf(k.key), k.meaning) << k.key;
}

TEST(ScreenKeys, EnterMovesOnFunctionKeysActEscLeaves)
{
    QDialog screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* first = new QLineEdit(&screen);
    first->setObjectName("edtfirst");
    auto* second = new QLineEdit(&screen);
    second->setObjectName("edtsecond");
    layout->addWidget(first);
    layout->addWidget(second);
    // Set up before the Save button exists, so that the button can test the watching of later
    // children.
    qv::ScreenKeys keys(&screen);
    // A widget added after the keys were set up is watched too.
    auto* save = new QPushButton(QStringLiteral("Save"), &screen);
    layout->addWidget(save);
    int saved = 0, clicked = 0, previewed = 0;
    keys.on(qv::ScreenKey::Save, [&] { ++saved; });
    keys.on(qv::ScreenKey::Preview, [&] { ++previewed; });
    QObject::connect(save, &QPushButton::clicked, [&] { ++clicked; });
    // The dialog must be shown first, or the later check that Esc hides it would prove nothing.
    screen.show();
    first->setFocus();
    // focusWidget() of the dialog is used because it tells which child has the focus within the
    // window even when the window is not the active one, as may happen in a test run.
    ASSERT_EQ(screen.focusWidget(), first);

    press(first, Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), second);
    // The key is sent to the edit, yet the action registered for the screen runs: the function
    // keys work wherever the focus stands.
    press(second, Qt::Key_F9);
    EXPECT_EQ(saved, 1);
    press(second, Qt::Key_F5);
    EXPECT_EQ(previewed, 1);
    press(second, Qt::Key_F8);   // no action: nothing happens, the screen stays
    EXPECT_TRUE(screen.isVisible());
    press(second, Qt::Key_Enter);
    EXPECT_EQ(screen.focusWidget(), save);
    press(save, Qt::Key_Return);   // Enter on a button presses it
    EXPECT_EQ(clicked, 1);
    // Enter on the button only clicked it; the Save action belongs to F9 and did not run a second
    // time.
    EXPECT_EQ(saved, 1);

    // No Leave action is registered, so Esc takes its default course and closes the dialog as
    // rejected.
    press(save, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

TEST(ScreenKeys, EscWithAnActionOfItsOwn)
{
    QDialog screen;
    auto* edit = new QLineEdit(&screen);
    qv::ScreenKeys keys(&screen);
    int asked = 0;
    // A registered Leave action takes the place of closing: it runs once and the dialog stays open
    // until the action itself decides otherwise.
    keys.on(qv::ScreenKey::Leave, [&] { ++asked; });
    screen.show();
    edit->setFocus();
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(screen.isVisible());
}

// The tracing boxes: values lettered a, b, c; the per-employee ones speak only for the current one.
TEST_F(ControlTest, DiagnosticBoxesLetterTheirValuesAndPickTheirEmployee)
{
    // The seven calls below give four messages. The call for 0043 is silent because the current
    // employee is 0042, the one with no employee number shows nothing, and n51justalpnum adds no
    // text. The values are rounded for display: 12.345 shows as 12.35, and -0.004 as 0 without a
    // minus sign.
    ctx().m1number = QStringLiteral("0042");
    qv::n46show1(QStringLiteral("gross"), {1234567.5L, -0.004L});
    qv::n47show(QStringLiteral("rate"), {2498.7242L});
    qv::n48see(QStringLiteral("paye"), QStringLiteral("0042"), {12.345L});
    qv::n48see(QStringLiteral("paye"), QStringLiteral("0043"), {1});
    qv::n49show(QStringLiteral("days"), QString(), {22});
    qv::n49show(QStringLiteral("days"), QStringLiteral("0042"), {22, 4});
    qv::n51justalpnum();
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("gross a 1,234,567.5 b 0"), QStringLiteral("rate a 2,498.7242"),
                                             QStringLiteral("paye a 12.35"), QStringLiteral("days a 22 b 4")}));
}

} // namespace


namespace {

// A wired edit runs its exit handler once for each leave (Enter, then losing the focus, is one
// leave) and compares against its own text of entry, even when another control was entered on
// the way (a message box, a second edit).
TEST_F(ControlTest, WiredEditsLeaveOnceAgainstTheirOwnTextOfEntry)
{
    QDialog screen;
    auto* amount = new QLineEdit(&screen);
    auto* other = new QLineEdit(&screen);
    int exits = 0;
    // The exit handler is wrapped to count its calls, which the text alone could not show:
    // formatting an amount twice gives the same result as once.
    qv::wireEdit(amount, {qv::n08enteredit,
                          [&exits](qv::TextField& f) {
                              ++exits;
                              qv::n40chgamt(f);
                          },
                          nullptr, nullptr});
    qv::wireEdit(other, {qv::n08enteredit, qv::n18edtback, nullptr, nullptr});
    // Sends the focus event straight to the widget, so the wiring is tested without showing a
    // window or moving the real focus.
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    };
    amount->setText(QStringLiteral("5"));
    focus(amount, QEvent::FocusIn);
    EXPECT_EQ(qv::entryTextOf(amount), QStringLiteral("5"));
    amount->setText(QStringLiteral("1234.5"));
    // The shared text of entry now belongs to the other edit, so leaving the amount has to compare
    // with the "5" kept for that widget.
    focus(other, QEvent::FocusIn);   // entrytext is the other edit's now
    EXPECT_EQ(ctx().entrytext, QString());
    emit amount->editingFinished();   // Enter
    // A QLineEdit reports editingFinished itself when it loses the focus, so together with the two
    // explicit signals the same leave is reported three times. Only the first may run the handler.
    focus(amount, QEvent::FocusOut);
    emit amount->editingFinished();   // the edit reporting the same leave
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(amount->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(amount->palette().color(QPalette::Base), kBack);
    // A new text is a new leave; the text kept by the screen is the one compared against.
    ctx().changed = QStringLiteral("N");
    amount->setText(QStringLiteral("7"));
    // Makes "7" the text of entry without a focus event. The leave that follows still runs the
    // handler, as the text is new since the last leave, but finds no difference and so does not
    // turn it into "7.00".
    qv::keepEntryText(amount);
    emit amount->editingFinished();
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(amount->text(), QStringLiteral("7"));   // as on entry: left as typed
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    EXPECT_FALSE(qv::differsFromEntry(amount));
}

} // namespace
