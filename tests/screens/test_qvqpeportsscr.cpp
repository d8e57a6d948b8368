// The recommended reports batch driven offscreen: the stored choices shown and saved (single and
// pair codes, defaults of a company without choices, codes 24..36 "N", the row of another company
// untouched, nothing saved on No or without a settings row), the 33 steps called in order with their
// output mode, report and export numbers through stand-in routines, a failing or missing routine
// named at the end instead of the completion message, the levy and P4 passed over by C2F6, hidden
// boxes that read "Yes" still run, F10 after a run, F8 whatever report number was left, and the
// TaRMS period range by pay frequency.
#include "screens/reports/qvqpeportsscr.h"

#include "app/batchwiring.h"
#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/common/recommendedbatch.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;
namespace batch = qv::batch;

namespace {

// What the shared context held at the moment a routine was called. It is copied by value, because
// later steps go on changing the same context and a reference would show the last step's numbers
// for all of them.
struct Call {
    QString routine, mode;
    int reportno, exportno;
    QString listmode;
    bool operator==(const Call& o) const
    {
        return routine == o.routine && mode == o.mode && reportno == o.reportno && exportno == o.exportno && listmode == o.listmode;
    }
};

// Every routine name of the steps, once.
QStringList routineNames()
{
    // Several routines serve two steps, such as d12printsummary for mode F and then E, so the
    // contains check keeps the first occurrence. The list therefore follows the order of the
    // steps.
    QStringList names;
    for (const batch::Step& s : batch::steps())
        if (!names.contains(s.routine)) names << s.routine;
    return names;
}

class RecommendedReports : public h6test::LoaderTest {
protected:
    // The routine table as it stood before the test; TearDown puts it back, since the table
    // outlives the fixture.
    std::map<QString, batch::Routine> saved;
    // Filled in the order of the calls and not emptied between two runs of one test, so counts add
    // up over repeated key presses.
    std::vector<Call> calls;
    // Looked up when a routine is called and not when it is installed, so a test may add names
    // after SetUp.
    QStringList failing;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany(QStringLiteral("XYZ"), QStringLiteral("Xyz Mining"));
        // There is no where clause, so both companies get 'N' and the levy and P4 steps run unless
        // a test switches C2F6 on.
        sql("update QVCOMPANY set C2F6 = 'N'");
        // Only the key is filled: the empty choice columns are what makes ABC a company without
        // choices.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        // XYZ gets codes that differ from the defaults, so a save that reached the wrong row would
        // show.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1REP1, Q1REP3, Q1REP16, Q1REP30) values ('XYZ', '0', 'N', 'E', 'B', 'F')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1CURRENT) values "
            "('ABC', '00001', '001', 'Moyo', 'Tendai', 'Y')");
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5CURRENT, P5HERENOW, P5ENDYR, P5ABSENT) values ('ABC', '001', '00001', 'Moyo', 'Y', 'Y', 0, 'N')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // The copy must be taken before standIns(), which empties the table.
        saved = batch::routines();
        standIns();
    }
    void TearDown() override
    {
        batch::routines() = saved;
        LoaderTest::TearDown();
    }
    // A stand-in for every routine: it records the call and writes its "file" unless it is failing.
    void standIns()
    {
        // Emptying the table first means that no real routine can be reached, even one whose name
        // is not among the steps.
        batch::routines().clear();
        for (const QString& name : routineNames())
            batch::routines()[name] = [this, name] {
                // The context is read inside the call, so the test sees what the batch had set
                // before calling the routine.
                calls.push_back({name, ctx().printmode, ctx().reportno, ctx().exportno, ctx().userreportmode});
                // The call is already recorded here, so a failing routine still appears in calls.
                // False is how it reports that nothing was produced.
                return !failing.contains(name);
            };
    }
    std::unique_ptr<qv::Tqvqpeports> open()
    {
        auto s = std::make_unique<qv::Tqvqpeports>();
        s->show();
        // Lets the pending show events be handled before a test asks what is visible.
        QApplication::processEvents();
        return s;
    }
    static void setBox(qv::Tqvqpeports& s, const char* name, const char* text)
    {
        QComboBox* b = s.box(QLatin1String(name));
        // A failed ASSERT returns from this helper but not from the test that called it, which
        // goes on with the box unchanged.
        ASSERT_NE(b, nullptr) << name;
        b->setCurrentText(QLatin1String(text));
    }
    static void allBoxes(qv::Tqvqpeports& s, const char* text)
    {
        for (const batch::Setting& st : batch::settings()) {
            s.box(st.pdfBox)->setCurrentText(QLatin1String(text));
            // A step of kind Single is set through its first box alone; excelBox is used just for
            // a Pair.
            if (st.kind == batch::Kind::Pair) s.box(st.excelBox)->setCurrentText(QLatin1String(text));
        }
    }
    // Reads the choice straight from the table, past the screen. A null column comes back as an
    // empty string, and trimming makes a padded code comparable.
    QString stored(int no, const char* comp = "ABC")
    {
        // A column name cannot be a bound parameter, so the number is put into the text, while the
        // company is bound.
        return value(QStringLiteral("select Q1REP%1 from QVQUEST where Q1COMP = ? and Q1SEQ = '0'").arg(no), {QLatin1String(comp)})
            .toString()
            .trimmed();
    }
    // Names only, in call order. A routine run in both output modes is listed twice.
    QStringList routinesCalled() const
    {
        QStringList r;
        for (const Call& c : calls) r << c.routine;
        return r;
    }
};

// Needs no fixture, as the code functions are tested without a database or a screen.
TEST(RecommendedChoices, CodesOfTheBoxes)
{
    struct Case {
        batch::Kind kind;
        const char* code;
        bool pdf, excel;
    };
    // The same letter can mean different things by kind: B is both boxes for a Pair but no box for
    // a Single. A letter outside the known ones, here X, selects nothing.
    const Case cases[] = {
        {batch::Kind::Single, "F", true, false}, {batch::Kind::Single, "N", false, false}, {batch::Kind::Single, "B", false, false},
        {batch::Kind::Pair, "F", true, false},   {batch::Kind::Pair, "B", true, true},     {batch::Kind::Pair, "E", false, true},
        {batch::Kind::Pair, "N", false, false},  {batch::Kind::Pair, "X", false, false},
    };
    for (const Case& c : cases) {
        const batch::Boxes b = batch::boxesOf(c.kind, QLatin1String(c.code));
        EXPECT_EQ(b.pdf, c.pdf) << c.code;
        EXPECT_EQ(b.excel, c.excel) << c.code;
    }
    // The way back from boxes to code. All four combinations of a Pair have their own letter,
    // while a Single with both flags set still gives F, never B.
    EXPECT_EQ(batch::codeOf(batch::Kind::Pair, true, true), "B");
    EXPECT_EQ(batch::codeOf(batch::Kind::Pair, true, false), "F");
    EXPECT_EQ(batch::codeOf(batch::Kind::Pair, false, true), "E");
    EXPECT_EQ(batch::codeOf(batch::Kind::Pair, false, false), "N");
    EXPECT_EQ(batch::codeOf(batch::Kind::Single, true, true), "F");
    EXPECT_EQ(batch::codeOf(batch::Kind::Single, false, false), "N");
    // A blank code takes a default that depends on its number: 1 and 3 become F and 2 becomes N. A
    // single space counts as blank, and a stored letter such as E passes unchanged.
    EXPECT_EQ(batch::loadedCode(1, ""), "F");
    EXPECT_EQ(batch::loadedCode(3, " "), "F");
    EXPECT_EQ(batch::loadedCode(2, ""), "N");
    EXPECT_EQ(batch::loadedCode(3, "E"), "E");
}

TEST_F(RecommendedReports, CompanyWithoutChoicesOpensWithControlTotalsAndSummaryPdf)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "Recommended Reports");
    for (const batch::Setting& st : batch::settings()) {
        // The two boxes behind codes 1 and 3, whose blank value loads as F. For the pair
        // cmbpsummary F means PDF without Excel, so its Excel box must read No.
        const bool yes = st.pdfBox == "cmbcontrol" || st.pdfBox == "cmbpsummary";
        EXPECT_EQ(s->box(st.pdfBox)->currentText(), yes ? "Yes" : "No") << st.pdfBox.toStdString();
        if (st.kind == batch::Kind::Pair) {
            EXPECT_EQ(s->box(st.excelBox)->currentText(), "No") << st.excelBox.toStdString();
        }
    }
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcompany")->text(), "ABC");
    EXPECT_TRUE(s->findChild<QLabel*>("lblwait")->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>("lblwait")->text(), "Reading the Standard Print Options");
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();
    // The one pay point inserted in SetUp.
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromppt")->text(), "001");
    // The employee range stays hidden: the screen turns the range switch off.
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfrommanno")->isVisible());
}

TEST_F(RecommendedReports, RunSavesPairAndSingleCodesAndLeavesTheOtherCompany)
{
    // Starts codes 24 and 30 on something other than N, so finding N afterwards proves that the
    // save wrote them.
    sql("update QVQUEST set Q1REP30 = 'Y', Q1REP24 = 'F' where Q1COMP = 'ABC'");
    auto s = open();
    setBox(*s, "cmbcontrol", "No");
    // Both halves of one pair, to be stored as B. Further down cmbenssap4 without its partner
    // gives E, and the single cmbpayslip gives F.
    setBox(*s, "cmbpsummary", "Yes");
    setBox(*s, "cmbesummary", "Yes");
    setBox(*s, "cmbenssap4", "Yes");
    setBox(*s, "cmbpayslip", "Yes");
    setBox(*s, "cmbeloans", "Yes");
    // The answer has to be scripted before the click, because the click asks its question and runs
    // the whole batch before it returns.
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_EQ(stored(1), "N");
    EXPECT_EQ(stored(3), "B");
    EXPECT_EQ(stored(4), "E");
    EXPECT_EQ(stored(12), "F");
    EXPECT_EQ(stored(19), "E");
    EXPECT_EQ(stored(2), "N");
    for (int i = 24; i <= 36; ++i) EXPECT_EQ(stored(i), "N") << i;
    // Another company of the file keeps its own choices.
    EXPECT_EQ(stored(1, "XYZ"), "N");
    EXPECT_EQ(stored(3, "XYZ"), "E");
    EXPECT_EQ(stored(16, "XYZ"), "B");
    EXPECT_EQ(stored(30, "XYZ"), "F");
    // ... and the screen opened again shows what was saved.
    s.reset();
    auto again = open();
    EXPECT_EQ(again->box("cmbpsummary")->currentText(), "Yes");
    EXPECT_EQ(again->box("cmbesummary")->currentText(), "Yes");
    // The stored E splits again into No for the PDF box and Yes for the Excel box.
    EXPECT_EQ(again->box("cmbnssap4")->currentText(), "No");
    EXPECT_EQ(again->box("cmbenssap4")->currentText(), "Yes");
    EXPECT_EQ(again->box("cmbcontrol")->currentText(), "No");
}

TEST_F(RecommendedReports, EveryStepInOrderWithItsModeAndNumbers)
{
    auto s = open();
    allBoxes(*s, "Yes");
    // Both numbers start from zero, so the first steps show that they set none. The first change
    // is exportno 301 at d92netpay, then 10 at d95tarms; reportno becomes 4 and later 10 at
    // d60pension, and from there both stay at 10.
    ctx().reportno = 0;
    ctx().exportno = 0;
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    // Must stop the test when it fails, as the loop below indexes calls by the length of the
    // expected list.
    ASSERT_EQ(calls.size(), 33u);
    // The numbers a step does not set stay as the step before left them.
    const std::vector<Call> expected = {
        {"d11printcotots", "F", 0, 0, ""},    {"d09pptcotots", "F", 0, 0, ""},     {"d12printsummary", "F", 0, 0, ""},
        {"d12printsummary", "E", 0, 0, ""},   {"d75payslips", "F", 0, 0, ""},      {"d83costcentre", "F", 0, 0, ""},
        {"d83costcentre", "E", 0, 0, ""},     {"d48signature", "F", 0, 0, ""},     {"d92netpay", "E", 0, 301, "P"},
        {"d95tarms", "E", 0, 10, "P"},        {"d60pension", "F", 4, 10, "P"},     {"d60pension", "E", 4, 10, "P"},
        {"d60pension", "F", 10, 10, "P"},     {"d60pension", "E", 10, 10, "P"},    {"d69funeral", "F", 10, 10, "P"},
        {"d101stdnec", "F", 10, 10, "P"},     {"d101stdnec", "E", 10, 10, "P"},    {"d109agricnec", "F", 10, 10, "P"},
        {"d70union", "F", 10, 10, "P"},       {"d70union", "E", 10, 10, "P"},      {"d30allallows", "F", 10, 10, "P"},
        {"d30allallows", "E", 10, 10, "P"},   {"d40alldedns", "F", 10, 10, "P"},   {"d40alldedns", "E", 10, 10, "P"},
        {"d45mandev", "F", 10, 10, "P"},      {"d53currnssap4", "F", 10, 10, "P"}, {"d53currnssap4", "E", 10, 10, "P"},
        {"d55nssaremit", "F", 10, 10, "P"},   {"d20zimraremittance", "F", 10, 10, "P"}, {"d86leave", "F", 10, 10, "P"},
        {"d86leave", "E", 10, 10, "P"},       {"d89loans", "F", 10, 10, "P"},      {"d89loans", "E", 10, 10, "P"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].routine, expected[i].routine) << i;
        EXPECT_EQ(calls[i].mode, expected[i].mode) << i;
        EXPECT_EQ(calls[i].reportno, expected[i].reportno) << i;
        EXPECT_EQ(calls[i].exportno, expected[i].exportno) << i;
    }
    // Index 8 is d92netpay, where the list mode first becomes P.
    EXPECT_EQ(calls[8].listmode, "P");
    EXPECT_EQ(s->endText(), "Creation of Reports now Complete");
    EXPECT_FALSE(s->findChild<QLabel*>("lblwait")->isVisible());
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
}

TEST_F(RecommendedReports, FailingAndMissingRoutinesAreNamedAndTheBatchGoesOn)
{
    failing << "d83costcentre";
    // The step for d70union now finds no routine at all, which is a different case from one that
    // runs and returns false.
    batch::routines().erase(QStringLiteral("d70union"));
    auto s = open();
    allBoxes(*s, "No");
    setBox(*s, "cmbcontrol", "Yes");
    setBox(*s, "cmbcost", "Yes");
    setBox(*s, "cmbunion", "Yes");
    // Loans comes after both the failing and the missing step, so its call proves that the batch
    // went on.
    setBox(*s, "cmbloans", "Yes");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    // The failing d83costcentre is listed because it was called; d70union had nothing to call.
    EXPECT_EQ(routinesCalled(), QStringList({"d11printcotots", "d83costcentre", "d89loans"}));
    const QString end = s->endText();
    EXPECT_NE(end, "Creation of Reports now Complete");
    EXPECT_FALSE(end.contains("Creation of Reports now Complete"));
    EXPECT_TRUE(end.contains("Creating the Cost Centre Analysis PDF: nothing was produced")) << end.toStdString();
    EXPECT_TRUE(end.contains("Creating Current Union PDF: not available in this version")) << end.toStdString();
    // A step that succeeded must not be named among the failures.
    EXPECT_FALSE(end.contains("Control Totals")) << end.toStdString();
    // Two steps failed, yet they are reported together in one error dialog.
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1);
}

TEST_F(RecommendedReports, RoutineThatThrowsIsAFailedStep)
{
    batch::routines()[QStringLiteral("d09pptcotots")] = []() -> bool { throw std::runtime_error("disk full"); };
    auto s = open();
    allBoxes(*s, "No");
    setBox(*s, "cmbpcontrol", "Yes");
    setBox(*s, "cmbsignature", "Yes");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_EQ(routinesCalled(), QStringList({"d48signature"}));
    EXPECT_TRUE(s->endText().contains("Creating Pay Point Control Totals: disk full")) << s->endText().toStdString();
}

TEST_F(RecommendedReports, LevyAndP4PassedOverBySeparateAllowanceSwitchAreNoFailure)
{
    // Done before the screen is opened, and for ABC alone; SetUp had left the switch on N.
    sql("update QVCOMPANY set C2F6 = 'Y' where C2COMP = 'ABC'");
    auto s = open();
    allBoxes(*s, "No");
    setBox(*s, "cmbmandev", "Yes");
    setBox(*s, "cmbnssap4", "Yes");
    setBox(*s, "cmbenssap4", "Yes");
    setBox(*s, "cmbzimraremit", "Yes");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    // Four boxes read Yes but three of their steps are passed over, so a single call remains.
    EXPECT_EQ(routinesCalled(), QStringList({"d20zimraremittance"}));
    EXPECT_EQ(s->endText(), "Creation of Reports now Complete");
}

TEST_F(RecommendedReports, HiddenUnionRowsStillRunFromTheirStoredCode)
{
    sql("update QVCOMPANY set C2F7 = 'Z' where C2COMP = 'ABC'");
    // Codes 1 and 3 have to be set to N here: left blank they would load as F, and the control
    // totals and the summary would run as well.
    sql("update QVQUEST set Q1REP1 = 'N', Q1REP3 = 'N', Q1REP16 = 'F' where Q1COMP = 'ABC'");
    auto s = open();
    EXPECT_FALSE(s->box("cmbunion")->isVisible());
    EXPECT_FALSE(s->box("cmbeunion")->isVisible());
    EXPECT_FALSE(s->findChild<QLabel*>("lblrep16")->isVisible());
    // Hiding the row does not change its box, which still carries the stored F. The batch goes by
    // the text of the box and not by its visibility.
    EXPECT_EQ(s->box("cmbunion")->currentText(), "Yes");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_EQ(routinesCalled(), QStringList({"d70union"}));
    // The save also takes the hidden box, so the stored code survives the run.
    EXPECT_EQ(stored(16), "F");
}

TEST_F(RecommendedReports, NoRunsNothingAndSavesNothing)
{
    auto s = open();
    setBox(*s, "cmbpayslip", "Yes");
    dialogs->answer(qv::Answer::No);
    s->findChild<QPushButton*>("btnpdf")->click();
    // The Excel button asks its own question and so needs an answer of its own.
    dialogs->answer(qv::Answer::No);
    s->findChild<QPushButton*>("btnexcel")->click();
    EXPECT_TRUE(calls.empty());
    // The column is still empty; a save would have written F for the payslip box set above.
    EXPECT_EQ(stored(12), "");
    EXPECT_TRUE(s->endText().isEmpty());
}

TEST_F(RecommendedReports, WithoutSettingsRowTheBatchStillRuns)
{
    auto s = open();
    // Deleted after opening, so the choices were loaded normally and it is the save that finds no
    // row.
    sql("delete from QVQUEST where Q1COMP = 'ABC'");
    // Closes the table, so that the batch does not go on with the row it had open.
    qv::dm().qvquesttbl.close();
    allBoxes(*s, "No");
    setBox(*s, "cmbsignature", "Yes");
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_EQ(routinesCalled(), QStringList({"d48signature"}));
    // The save must not insert a row of its own.
    EXPECT_EQ(value("select count(*) from QVQUEST where Q1COMP = 'ABC'").toInt(), 0);
    EXPECT_EQ(s->endText(), "Creation of Reports now Complete");
}

TEST_F(RecommendedReports, F10AfterARunAndF8WhateverReportNumberWasLeft)
{
    auto s = open();
    allBoxes(*s, "No");
    setBox(*s, "cmbsignature", "Yes");
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.get(), Qt::Key_F10);
    // The first run hides the button, so the second F10 shows that the key works without it.
    EXPECT_FALSE(s->findChild<QPushButton*>("btnpdf")->isVisible());
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(s.get(), Qt::Key_F10);
    EXPECT_EQ(calls.size(), 2u);
    // With either number left in the context, F8 must reach its own question and not the refusal
    // of the Excel format.
    for (int left : {25, 13}) {
        ctx().reportno = left;
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(s.get(), Qt::Key_F8);
    }
    // One call for each key press: two by F10 and two by F8, with just the signature box on Yes.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(dialogs->saw("Sorry but this option is not available in Excel Format"));
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Create these Excel Files?"));
    EXPECT_TRUE(dialogs->saw("Are you sure you want to produce all the above reports?"));
}

TEST_F(RecommendedReports, TarmsRangeOnlyForAPayrollNotMonthly)
{
    {
        // The inner block destroys this screen before the pay frequency is changed for the next
        // one.
        auto s = open();
        setBox(*s, "cmbtarms", "Yes");
        EXPECT_FALSE(s->findChild<QLineEdit*>("edtfromperiod")->isVisible());
    }
    sql("update QVCOMPANY set C2PAID = 'W' where C2COMP = 'ABC'");
    auto s = open();
    // Another pay frequency is not enough by itself: the range appears when the TaRMS box reads
    // Yes as well, and goes again with No.
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfromperiod")->isVisible());
    setBox(*s, "cmbtarms", "Yes");
    EXPECT_TRUE(s->findChild<QLineEdit*>("edtfromperiod")->isVisible());
    // The current period as both ends.
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), QString::number(ctx().c2period));
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), QString::number(ctx().c2period));
    setBox(*s, "cmbtarms", "No");
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfromperiod")->isVisible());
}

TEST_F(RecommendedReports, TypedTextBecomesNo)
{
    auto s = open();
    // The box need not be left for this: the text is back to No by the time it is read on the next
    // line.
    setBox(*s, "cmbpayslip", "Maybe");
    EXPECT_EQ(s->box("cmbpayslip")->currentText(), "No");
}

} // namespace
