// The company switches of the Company Parameters screen: the catalogue's texts and letters, the
// rules between the boxes, and the save on a real company database.
#include "codes/paramswitches.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/startup.h"

#include <gtest/gtest.h>

using qv::ctx;

namespace {

// ---- the catalogue ----------------------------------------------------------------------

TEST(SwitchCatalogue, StoredValuesShownAndStoredBack)
{
    // One round trip: the stored letter, the text it shows and the letter that text is saved as.
    // The last can differ from the first, because an empty or unknown letter is replaced by the
    // box's default; an empty cmbflag17 shows Yes and is saved as Y.
    struct Case {
        const char* box;
        const char* stored;
        const char* shown;
        const char* storedBack;
    } cases[] = {
        {"cmbflag17", "", "Yes", "Y"},              // "N" kind: empty shows Yes
        {"cmbflag5", "", "No", "N"},                // "Y" kind: empty shows No
        {"cmbhdrflag", "", "Yes", "Y"},
        {"cmbmandev", "N", "No", "N"},
        {"cmbprorataleave", "X", "No", "N"},
        {"cmbidflag", "U", "Unique Id No", "U"},
        {"cmbidflag", "X", "Unique Id No", "U"},
        {"cmbidflag", "", "Unique Id No", "U"},
        {"cmbidflag", "D", "Allow Duplicates", "D"},
        {"cmbhighnote", "Z", "$100", "A"},
        {"cmbhighnote", "C", "$20", "C"},
        {"cmbautocill", "", "None", "N"},
        {"cmbautocill", "P", "Specific Pay Point", "P"},
        {"cmbmonthlypdf", "Y", "No", "N"},          // only "A" shows Yes
        {"cmbmonthlypdf", "A", "Yes", "A"},
        {"cmbdualmethod", "", "EcoCash", "E"},
        {"cmbdualmethod", "C", "Cash", "C"},
        {"cmbnickname", "Y", "Nickname", "Y"},
        {"cmbnickname", "", "Firstname", "N"},
        {"cmbirregway", "Z", "Zimra Way", "Z"},
        {"cmbirregway", "", "Top Tax Band", "T"},
        {"cmbcombine", "", "Yes", "Y"},
        {"cmbotherjob", "", "Yes", "Y"},
    };
    for (const Case& k : cases) {
        const qv::SwitchBox* b = qv::switchBox(QString::fromLatin1(k.box));
        // The box is dereferenced just below, so an unknown name has to stop the test here.
        ASSERT_NE(b, nullptr) << k.box;
        const QString shown = qv::switchShown(*b, QString::fromLatin1(k.stored));
        EXPECT_EQ(shown, QString::fromLatin1(k.shown)) << k.box << " " << k.stored;
        // The old letter goes in as well, because a box such as cmbautolog falls back on it when
        // the text is not in its list.
        EXPECT_EQ(qv::switchStored(*b, shown, QString::fromLatin1(k.stored)), QString::fromLatin1(k.storedBack))
            << k.box << " " << k.stored;
    }
}

TEST(SwitchCatalogue, LeaveInMonetaryDetailsFollowsTheCompanyKind)
{
    const qv::SwitchBox* b = qv::switchBox(QStringLiteral("cmbseeleave"));
    ASSERT_NE(b, nullptr);
    // The company kind decides only what an empty setting means: Yes under S and No under W. A
    // stored letter wins in both cases, as N does here and Y does below.
    ctx().c2sw = QStringLiteral("S");
    EXPECT_EQ(qv::switchShown(*b, QString()), QStringLiteral("Yes"));
    EXPECT_EQ(qv::switchShown(*b, QStringLiteral("N")), QStringLiteral("No"));
    ctx().c2sw = QStringLiteral("W");
    EXPECT_EQ(qv::switchShown(*b, QString()), QStringLiteral("No"));
    EXPECT_EQ(qv::switchShown(*b, QStringLiteral("Y")), QStringLiteral("Yes"));
}

TEST(SwitchCatalogue, TypedTextsAndDoubleClicks)
{
    // For a text in the box, typed is what it is corrected to and next is what a double-click
    // changes it to. The two work separately: "Some" in cmbautocill steps to None itself, not to
    // the text after None. In cmbflag17 "Maybe" is corrected to No but steps to Yes.
    struct Case {
        const char* box;
        const char* text;
        const char* typed;
        const char* next;
    } cases[] = {
        {"cmbflag17", "Maybe", "No", "Yes"},
        {"cmbflag17", "Yes", "Yes", "No"},
        {"cmbautocill", "None", "None", "Specific Pay Point"},
        {"cmbautocill", "Specific Pay Point", "Specific Pay Point", "All Staff"},
        {"cmbautocill", "All Staff", "All Staff", "None"},
        {"cmbautocill", "Some", "None", "None"},
        {"cmbidflag", "Ignore", "Ignore", "Allow Duplicates"},
        {"cmbidflag", "Allow Duplicates", "Allow Duplicates", "Unique Id No"},
        {"cmbidflag", "Unique Id No", "Unique Id No", "Ignore"},
        {"cmbidflag", "Other", "Ignore", "Ignore"},
        {"cmbhighnote", "$20", "$20", "$100"},
        {"cmbhighnote", "$5", "$100", "$100"},
        {"cmbnickname", "Nickname", "Nickname", "Firstname"},
        {"cmbdualmethod", "Cash", "Cash", "EcoCash"},
        {"cmbdualmethod", "Bank", "EcoCash", "EcoCash"},
    };
    for (const Case& k : cases) {
        const qv::SwitchBox* b = qv::switchBox(QString::fromLatin1(k.box));
        ASSERT_NE(b, nullptr) << k.box;
        EXPECT_EQ(qv::switchTyped(*b, QString::fromLatin1(k.text)), QString::fromLatin1(k.typed)) << k.box << " " << k.text;
        EXPECT_EQ(qv::switchNext(*b, QString::fromLatin1(k.text)), QString::fromLatin1(k.next)) << k.box << " " << k.text;
    }
    // The log-files box keeps the stored letter for a text outside its list.
    const qv::SwitchBox* log = qv::switchBox(QStringLiteral("cmbautolog"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(qv::switchStored(*log, QStringLiteral("Something"), QStringLiteral("E")), QStringLiteral("E"));
    // A text from the list does replace the stored E; the old letter is a fallback and nothing
    // more.
    EXPECT_EQ(qv::switchStored(*log, QStringLiteral("No Summaries"), QStringLiteral("E")), QStringLiteral("N"));
}

TEST(SwitchCatalogue, OwnLists)
{
    // An unknown text is corrected to Transfer, the same name that an unknown letter gives below.
    EXPECT_EQ(qv::standardMethodTyped(QStringLiteral("Bitcoin")), QStringLiteral("Transfer"));
    EXPECT_EQ(qv::standardMethodTyped(QStringLiteral("MyCash")), QStringLiteral("MyCash"));
    EXPECT_EQ(qv::standardMethodNext(QStringLiteral("MyCash")), QStringLiteral("IceCash"));
    EXPECT_EQ(qv::standardMethodNext(QStringLiteral("ZB Bank")), QStringLiteral("Cash"));
    EXPECT_EQ(qv::standardMethodCode(QStringLiteral("EcoCash")), QStringLiteral("E"));
    EXPECT_EQ(qv::standardMethodCode(QStringLiteral("IceCash")), QStringLiteral("B"));   // not a method
    EXPECT_EQ(qv::standardMethodName(QStringLiteral("Q")), QStringLiteral("Cheque"));
    EXPECT_EQ(qv::standardMethodName(QStringLiteral("?")), QStringLiteral("Transfer"));

    // A size that is not offered becomes 10; double-clicks run from 10 to 8 and on to 9.
    EXPECT_EQ(qv::fontTyped(QStringLiteral("12")), QStringLiteral("10"));
    EXPECT_EQ(qv::fontNext(QStringLiteral("10")), QStringLiteral("8"));
    EXPECT_EQ(qv::fontNext(QStringLiteral("8")), QStringLiteral("9"));

    EXPECT_EQ(qv::payslipCode(QStringLiteral("Mini")), QStringLiteral("M"));
    // An unknown kind is saved as B, the letter for the bordered payslip.
    EXPECT_EQ(qv::payslipCode(QStringLiteral("Fancy")), QStringLiteral("B"));
    EXPECT_EQ(qv::payslipName(QStringLiteral("P")), QStringLiteral("Bordered"));
    EXPECT_EQ(qv::payslipName(QStringLiteral("Y")), QStringLiteral("Small"));
    // The direction counts: going from B to M or Y marks the pay, while going from M back to B
    // does not. The save test further down sees the same rule through p7flag87.
    EXPECT_TRUE(qv::payslipChangeMarksPay(QStringLiteral("B"), QStringLiteral("M")));
    EXPECT_FALSE(qv::payslipChangeMarksPay(QStringLiteral("M"), QStringLiteral("B")));
    EXPECT_TRUE(qv::payslipChangeMarksPay(QStringLiteral("B"), QStringLiteral("Y")));

    // Blanks are taken out first and the rest is cut to ten characters: "StaffLoanAdvance" becomes
    // "StaffLoanA". "TeaFund" has seven and is kept whole.
    EXPECT_EQ(qv::loanShortName(QStringLiteral("Staff Loan Advance")), QStringLiteral("StaffLoanA"));
    EXPECT_EQ(qv::loanShortName(QStringLiteral("Tea Fund")), QStringLiteral("TeaFund"));

    // The argument true gives the plain captions, which is also what the screen shows for a
    // company with one pay point.
    EXPECT_EQ(qv::printOrderCaptions(true), QStringList({"Number", "Surname", "First Name"}));
    EXPECT_EQ(qv::printOrderCaptions(false), QStringList({"Number by Ppt", "Surname by Ppt", "First Name by Ppt"}));
    EXPECT_EQ(qv::orderLetter(1), QStringLiteral("S"));
    // Positions count from 0, so S is 1 and C is 5; an unknown letter falls back to the first
    // entry.
    EXPECT_EQ(qv::orderIndex(QStringLiteral("C")), 5);
    EXPECT_EQ(qv::orderIndex(QStringLiteral("?")), 0);

    // The switch opens in 2020 and has no closing year, so 2019 and 2020 are the edge to watch.
    struct Year {
        int year;
        bool open;
    } years[] = {{2014, false}, {2019, false}, {2020, true}, {2025, true}, {2026, true},
                 {2027, true}, {2030, true}};   // a later year works with the 2026 tables carried forward
    for (const Year& y : years)
        EXPECT_EQ(qv::otherJobYear(y.year), y.open) << y.year;
}

// ---- rules and save on a company database -------------------------------------------------

class CoParams : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // The loan name, payslip kind and flags get known values, so that a test can tell what a
        // save has changed.
        sql("update QVPARAM set P7LOANNAME = 'Loan', P7FLAG68 = 'B', P7FLAG89 = 'N', P7FLAG104 = 'N', P7FLAG105 = 'N'");
        // Deduction 98 is the loan's own code. Its description starts equal to P7LOANNAME, and a
        // save has to keep the two in step.
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1SHORT) values ('ABC', 98, 'Loan', 'Loan')");
        // With a single pay point the print order texts appear without "by Ppt".
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
        ctx().c2comp = "ABC";
        ASSERT_TRUE(qv::a003startup());
        // The split-salary US$ mode and its companion were on.
        sql("update QVQUEST set Q1FLAG57 = 'Y', Q1FLAG41 = 'Y', Q1FLAG7 = 'N' where Q1COMP = 'ABC'");
        // Start-up runs a second time so that the context picks up the switches just written;
        // readCoParams then reads the parameters for the tests.
        ASSERT_TRUE(qv::a003startup());
        qv::readCoParams();
    }

    QString stored(const QString& sqlText)
    {
        return value(sqlText).toString().trimmed();
    }
};

TEST_F(CoParams, OtherJobSwitchOnlyInItsYears)
{
    struct Case {
        int year;
        const char* expected;
        bool enabled;
    } cases[] = {{2019, "N", false}, {2020, "Y", true}, {2025, "Y", true}, {2026, "Y", true}, {2027, "Y", true}};
    for (const Case& k : cases) {
        // The switch is put back to N on each turn, so a Y must come from this turn's screen text
        // and not from the year before.
        ctx().q1flag7 = QStringLiteral("N");
        ctx().viewyear = k.year;
        qv::SwitchTexts t = qv::switchestoscreen();
        t[QStringLiteral("cmbotherjob")] = QStringLiteral("Yes");
        // The call does two things: it writes the texts into the context's switches and returns
        // which boxes and rows the screen may offer. For 2019 the Yes is therefore both greyed out
        // and stored as N.
        const qv::SwitchLayout l = qv::screentoswitches(t);
        EXPECT_EQ(l.otherJobEnabled, k.enabled) << k.year;
        EXPECT_EQ(ctx().q1flag7, QString::fromLatin1(k.expected)) << k.year;
    }
}

TEST_F(CoParams, RulesBetweenTheBoxes)
{
    auto& c = ctx();
    c.periodmode = QStringLiteral("A");
    // The same texts and context are carried through the whole test, so each step builds on the
    // one before and the order of the steps matters.
    qv::SwitchTexts t = qv::switchestoscreen();
    EXPECT_EQ(t.value("cmbprintsort"), QStringLiteral("Number"));   // one pay point
    EXPECT_EQ(t.value("edtloanname"), QStringLiteral("Loan"));

    // Twenty-allowance payslips force their kind and disable the box.
    c.p7flag52 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("A");
    qv::SwitchLayout l = qv::screentoswitches(t);
    EXPECT_FALSE(l.payslipEnabled);
    // The kind T comes from the two flags set above and overrides whatever the payslip box says.
    EXPECT_EQ(c.p7flag68, QStringLiteral("T"));
    // ... but not in currency mode "C".
    c.p7flag52 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("C");
    t[QStringLiteral("cmbpayslipflag")] = QStringLiteral("Mini");
    l = qv::screentoswitches(t);
    EXPECT_TRUE(l.payslipEnabled);
    // In this mode the rules themselves turn the twenty-allowance flag off, and the kind is taken
    // from the box again: Mini gives M.
    EXPECT_EQ(c.p7flag52, QStringLiteral("N"));
    EXPECT_EQ(c.p7flag68, QStringLiteral("M"));

    // Joint accounts hide the split payment and switch it off.
    t[QStringLiteral("cmbdual")] = QStringLiteral("Yes");
    t[QStringLiteral("cmbjointacnts")] = QStringLiteral("Yes");
    l = qv::screentoswitches(t);
    EXPECT_FALSE(l.dualRow);
    // The call changes the texts passed to it: the Yes typed in the split payment box has become
    // No.
    EXPECT_EQ(t.value("cmbdual"), QStringLiteral("No"));
    EXPECT_EQ(c.p7flag112, QStringLiteral("N"));
    EXPECT_EQ(c.p7flag105, QStringLiteral("Y"));
    t[QStringLiteral("cmbjointacnts")] = QStringLiteral("No");
    t[QStringLiteral("cmbcellacnt")] = QStringLiteral("No");
    // Yes has to be entered again, because the joint-accounts step overwrote the text; allowing
    // the row does not bring the choice back.
    t[QStringLiteral("cmbdual")] = QStringLiteral("Yes");
    l = qv::screentoswitches(t);
    EXPECT_TRUE(l.dualRow);
    EXPECT_TRUE(l.dualMethodRow);
    EXPECT_EQ(c.p7flag112, QStringLiteral("Y"));

    // Payslip kinds and their rows.
    t[QStringLiteral("cmbpayslipflag")] = QStringLiteral("Small");
    // Small takes away the benefit and code-number rows, and the Logo kind below must bring the
    // benefit row back, so the layout is worked out anew on each call.
    l = qv::screentoswitches(t);
    EXPECT_FALSE(l.benefitRow);
    EXPECT_FALSE(l.codeNumbersRow);
    t[QStringLiteral("cmbpayslipflag")] = QStringLiteral("Logo");
    l = qv::screentoswitches(t);
    EXPECT_TRUE(l.logoSignatureRow);
    EXPECT_TRUE(l.benefitRow);

    // Country and levies; split-salary US$ mode always off.
    c.c2country = QStringLiteral("Zam");
    l = qv::screentoswitches(t);
    EXPECT_FALSE(l.levyRows);
    EXPECT_EQ(c.q1flag41, QStringLiteral("N"));
    EXPECT_EQ(c.q1flag57, QStringLiteral("N"));

    // Cost of living: "Yes" shows its rows.
    t[QStringLiteral("cmbgcola")] = QStringLiteral("Yes");
    l = qv::screentoswitches(t);
    EXPECT_TRUE(l.colaRows);
    // The rules accept Yes even though no allowance code is picked; it is the save that turns such
    // a switch back to N.
    EXPECT_EQ(c.q1flag26, QStringLiteral("Y"));
}

TEST_F(CoParams, SaveWritesBothRecordsAndRenamesTheLoanCode)
{
    auto& c = ctx();
    // A year in which the other-job switch is open; in 2019 the Yes below would be stored as N.
    c.viewyear = 2025;
    qv::SwitchTexts t = qv::switchestoscreen();
    t[QStringLiteral("edtloanname")] = QStringLiteral("Staff Loan Advance");
    t[QStringLiteral("cmbflag17")] = QStringLiteral("No");
    t[QStringLiteral("cmbotherjob")] = QStringLiteral("Yes");
    t[QStringLiteral("cmbidflag")] = QStringLiteral("Allow Duplicates");
    t[QStringLiteral("cmbgcola")] = QStringLiteral("Yes");   // but no allowance code picked
    // The save takes no texts of its own. It writes what this call has put into the context, so
    // the two must run in this order.
    qv::screentoswitches(t);
    ASSERT_EQ(qv::coParamSave(), qv::CoParamSave::Written);

    EXPECT_EQ(stored("select D1DESC from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("Staff Loan Advance"));
    // The short name is the new loan name without blanks, cut to ten characters.
    EXPECT_EQ(stored("select D1SHORT from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("StaffLoanA"));
    EXPECT_EQ(stored("select P7LOANNAME from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Staff Loan Advance"));
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select P7FLAG39 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("D"));
    // SetUp stored N in this column and the next, so the Y in both shows that the parameter record
    // was rewritten.
    EXPECT_EQ(stored("select P7FLAG104 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select P7FLAG105 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select Q1FLAG41 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select Q1FLAG57 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select Q1FLAG7 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("Y"));
    // The cost-of-living box said Yes, but without an allowance code the switch is saved as N.
    EXPECT_EQ(stored("select Q1FLAG26 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("N"));
    // The stored short-time name defaults when empty.
    EXPECT_EQ(stored("select P7STIMENAME from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Short Time"));
    EXPECT_EQ(c.changed, QStringLiteral("N"));
    // Committed: another connection sees it.
    qv::dm().ibquorin.rollback();
    EXPECT_EQ(stored("select P7FLAG39 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("D"));
}

TEST_F(CoParams, PayslipChangeToMiniMarksThePay)
{
    struct Case {
        const char* from;
        const char* to;
        const char* flag87;
    } cases[] = {{"B", "Mini", "N"}, {"M", "Bordered", "Y"}};
    for (const Case& k : cases) {
        auto& c = ctx();
        // The flag starts at Y in both cases, so the N expected after the change to Mini can only
        // come from the save.
        c.p7flag87 = QStringLiteral("Y");
        c.regenflag = QStringLiteral("N");
        // The save compares the kind held here, from when the screen was loaded, with the one now
        // chosen. B to Mini marks the pay and sets the flag to N; M to Bordered leaves it at Y.
        c.pslipatload = QString::fromLatin1(k.from);
        qv::SwitchTexts t = qv::switchestoscreen();
        t[QStringLiteral("cmbpayslipflag")] = QString::fromLatin1(k.to);
        qv::screentoswitches(t);
        ASSERT_EQ(qv::coParamSave(), qv::CoParamSave::Written);
        EXPECT_EQ(c.p7flag87, QString::fromLatin1(k.flag87)) << k.from << " " << k.to;
    }
}

TEST_F(CoParams, RefusedSavesWriteNothing)
{
    auto& c = ctx();
    const QString before = stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'");
    // If the stored flag were already N, a refused save could not be told from one that went
    // through.
    ASSERT_NE(before, QStringLiteral("N"));
    qv::SwitchTexts t = qv::switchestoscreen();
    t[QStringLiteral("edtloanname")] = QString();
    t[QStringLiteral("cmbflag17")] = QStringLiteral("No");
    // The context takes the N at this point, before any save. The refusal is therefore judged by
    // the stored record and not by the context.
    qv::screentoswitches(t);
    EXPECT_EQ(qv::coParamSave(), qv::CoParamSave::NoLoanName);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please enter a Description for the Loan Name")));
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), before);

    // Multi-user with a major run in progress, override declined.
    sql("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
    c.p7flag89 = QStringLiteral("Y");
    c.accesslevel = QStringLiteral("Y");
    // The loan name is filled in again so that this refusal comes from the running program and not
    // from the empty name.
    t[QStringLiteral("edtloanname")] = QStringLiteral("Loans");
    qv::screentoswitches(t);
    // The answer has to be ready before the save, because the question comes up while it runs.
    dialogs->answer(qv::Answer::No);
    EXPECT_EQ(qv::coParamSave(), qv::CoParamSave::RunLocked);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), before);
    // The deduction must keep "Loan" too; a refused save may not rename the loan code while
    // leaving the parameters alone.
    EXPECT_EQ(stored("select D1DESC from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("Loan"));
}

} // namespace
