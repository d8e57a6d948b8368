// The Payslips screen, offscreen and driven by widget name: what it shows on opening, the layout
// list and its group check, the picked employees, the runs (a PDF with F10, a preview of one
// picked employee) and what leaving "YTD Payslips" stores.
#include "screens/reports/qvqpslipmenuscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "common/sharedvars.h"
#include "common/questrec.h"
#include "common/startup.h"
#include "reports/excelpayslip.h"
#include "reports/payslips.h"
#include "reports/reportoutput.h"
#include "reports/payslipeach.h"
#include "common/mailsettings.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "support/smtpstub.h"
#include "support/tablerows.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <QSqlQuery>

using qv::ctx;

namespace {

using screentest::PreviewCounter;

// Fixture for the Payslips screen: a company in period 1 of 2025 with pay already generated and
// two employees ready to print. Tests change the stored parameters or the shared context first and
// then call open(), because the screen takes its starting state from them.
class PayslipScreen : public h6test::LoaderTest {
protected:
    // Counts the reports handed to the viewer. SetUp passes its address to the PreviewCounter, so
    // a test can see that a preview happened without any window being shown.
    int previews = 0;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany("ABC", "Abc Traders", 2025, 1, "31/03/2025");
        addParam("ABC");
        // P7FLAG68 holds the layout letter, here B for "Bordered", and P7FLAG87 = 'Y' marks the
        // pay as generated. Several tests read both back to see what a run or an exit stored.
        sql("update QVPARAM set P7FLAG68 = 'B', P7FLAG122 = 'N', P7FLAG52 = 'N', P7FLAG87 = 'Y'");
        // The last pay run found employees with an e-mail address.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG18) values ('ABC', '0', 'Y')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '002', 'Farm')");
        // Totals exist for 001 and for 999, which has no QVPPT row. Pay point 002 has neither
        // totals nor employees, although it is the upper end of the range the screen opens with.
        for (const char* p : {"001", "999"})
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7GROSS, C7NET, C7ANYRTGS, C7RTNOGROSS) values ('ABC', ?, 2025, 1, 500, 450, "
                "'Y', 1)",
                {QString::fromLatin1(p)});
        // Each employee needs matching rows in all four tables under the same number. Both belong
        // to pay point 001, which is why a full run is expected to print 2.
        for (const auto& [n, name] : {std::pair{"00001", "Moyo"}, std::pair{"00002", "Dube"}}) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1ABSENT, M1ENDYR, M1ENDDM) values ('ABC', ?, ?, 'Tendai', "
                "'001', 'Y', 'N', 0, 0)",
                {QString::fromLatin1(n), QString::fromLatin1(name)});
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ENDYR, P5ENDDM, P5ABSENT, P5CURRENT, P5HERENOW, P5ANYRTGS) values ('ABC', '001', ?, 0, "
                "0, 'N', 'Y', 'Y', 'Y')",
                {QString::fromLatin1(n)});
            sql("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3NET) values ('ABC', ?, 500, 450)", {QString::fromLatin1(n)});
            sql("insert into QVPAYDEDN (P4COMP, P4NUMBER, P4DED1, P4DESC1, P4AMT1) values ('ABC', ?, 100, 'PAYE', 50)", {QString::fromLatin1(n)});
        }
        // The context is shared with the screen and is changed by some tests, so the fixture sets
        // these values again before each one.
        ctx().c2comp = "ABC";
        ctx().callmode = "C";
        ctx().ytdpayslips = "N";
        // Replaces the report viewer before any screen is opened, so every preview in these tests
        // goes to the counter.
        qv::rep::setReportViewer(std::make_unique<PreviewCounter>(&previews));
    }

    // Shows the screen and lets the queued events run before returning it. Without the show,
    // isVisible() would be false for every child widget and the visibility checks would mean
    // nothing.
    std::unique_ptr<qv::Tqvqpslipmenu> open()
    {
        auto s = std::make_unique<qv::Tqvqpslipmenu>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    void key(QWidget* w, int k)
    {
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack. Any run the key starts from its handler has finished when key() returns,
        // apart from queued events, which the next call processes.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    template <class W>
    W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QLatin1String(name));
        // A fatal assertion cannot be used in a function that returns a value, so a wrong widget
        // name is reported here with the name itself.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Trimmed so that the padding of fixed-width columns does not disturb the comparisons.
    QString stored(const char* sql) { return value(QString::fromLatin1(sql)).toString().trimmed(); }
};

TEST_F(PayslipScreen, OpensWithTheCompanyThePayPointRangeAndTheOptionsHidden)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Payslips "));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcompany")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcompanyname")->text(), QStringLiteral("Abc Traders"));
    // The range runs from the first to the last pay point on file, 001 to 002, and not just over
    // those with employees.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text(), QStringLiteral("001"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoppt")->text(), QStringLiteral("002"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttopptdesc")->text(), QStringLiteral("Farm"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbpayslipflag")->currentText(), QStringLiteral("Bordered"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbspecific")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbearly")->currentText(), QStringLiteral("Staff Not Paid Yet"));
    // Only the start of the name is checked: the company code, then the layout letter B.
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC B Payslip")));
    // The option panel opens hidden; F1 shows it.
    auto* early = child<QComboBox>(s.get(), "cmbearly");
    EXPECT_FALSE(early->isVisible());
    EXPECT_FALSE(s->optionsShown());
    key(child<QLineEdit>(s.get(), "edtcomment"), Qt::Key_F1);
    EXPECT_TRUE(s->optionsShown());
    EXPECT_TRUE(early->isVisible());
    EXPECT_EQ(child<QPushButton>(s.get(), "btnoptions")->text(), QStringLiteral("Hide Options (F1)"));
    // Opening the panel is not enough to show the e-mail choice. It appears only once one PDF per
    // employee is chosen, as the last check of this test shows.
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
    EXPECT_TRUE(child<QToolButton>(s.get(), "imgexcel")->isVisible());
    EXPECT_FALSE(child<QPushButton>(s.get(), "btnpreview")->isVisible());
    // One PDF each: the send caption and the e-mail choice.
    child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(child<QPushButton>(s.get(), "btnsend")->text(), QStringLiteral("Create PDFs then Exit"));
    EXPECT_TRUE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
}

TEST_F(PayslipScreen, StoredTypeDOpensAsBorderedAndIsSavedAsB)
{
    // Must be stored before open(), since the layout letter is read while the screen opens.
    sql("update QVPARAM set P7FLAG68 = 'D'");
    auto s = open();
    EXPECT_EQ(s->cmbpayslipflag->currentText(), QStringLiteral("Bordered"));
    // The letter D is already turned into B on opening, but the database keeps D until a run saves
    // the options.
    EXPECT_EQ(s->openingKind(), QStringLiteral("B"));
    // The box opens on "Staff Not Paid Yet". "Print All" is picked so that the run covers both
    // employees, which the printed count below relies on.
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    // The answer has to be given before the key is sent, because the question is asked while the
    // key is still being handled.
    dialogs->answer(qv::Answer::Yes);
    key(s->edtcomment, Qt::Key_F10);
    EXPECT_TRUE(s->closedAfterRun()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_EQ(stored("select P7FLAG68 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("B"));
    EXPECT_TRUE(QFileInfo::exists(qv::payslipreq().pdffile)) << qv::payslipreq().pdffile.toStdString();
    EXPECT_EQ(qv::payslipreq().printed, 2);
}

TEST_F(PayslipScreen, ThePdfGoesToTheFolderChosenOnTheScreen)
{
    const QString folder = root.file(QStringLiteral("chosen"));
    QDir().mkpath(folder);
    auto s = open();
    // Prepares the reply of the folder box that the next line brings up, so no real dialog is
    // needed.
    dialogs->answerText(folder);
    s->edtpfolderClick();
    EXPECT_EQ(s->edtpfolder->text(), folder);
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(qv::Answer::Yes);
    s->imgpdf->click();
    // The request is shared with the report code and holds the full path of the PDF, so its start
    // shows which folder was used.
    EXPECT_TRUE(qv::payslipreq().pdffile.startsWith(folder)) << qv::payslipreq().pdffile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(qv::payslipreq().pdffile));
}

TEST_F(PayslipScreen, APdfRunAnsweredNoDoesNothing)
{
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(qv::Answer::No);
    s->imgpdf->click();
    EXPECT_TRUE(s->isVisible());
    // An empty path shows that the run stopped before a PDF file was settled on.
    EXPECT_TRUE(qv::payslipreq().pdffile.isEmpty());
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
}

TEST_F(PayslipScreen, LayoutChangesOnlyInsideThePreparedGroup)
{
    auto s = open();
    s->cmbpayslipflag->setCurrentText(QStringLiteral("Mini"));
    // The group check is in the exit handler, which is called directly here in place of moving the
    // focus away. Setting the text of the box does not replace this call.
    s->cmbpayslipflagExit();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("If you want to use this option then please change the Company Parameters and rerun the Pay Generation")));
    // "Bordered" and "Mini" belong to different groups, so the box goes back to the layout it had
    // and the request keeps the letter B.
    EXPECT_EQ(s->cmbpayslipflag->currentText(), QStringLiteral("Bordered"));
    EXPECT_EQ(qv::payslipreq().typeletter, QStringLiteral("B"));
    s->cmbpayslipflag->setCurrentText(QStringLiteral("Logo"));
    s->cmbpayslipflagExit();
    // "Logo" is in the same group as "Bordered", so the change from B to L is accepted without a
    // new pay generation.
    EXPECT_EQ(qv::payslipreq().typeletter, QStringLiteral("L"));
    s->close();

    // The refusal above is still in the list of dialogs. It is cleared so that the check for no
    // dialogs covers the second screen alone.
    dialogs->clear();
    sql("update QVPARAM set P7FLAG68 = 'M'");
    auto m = open();
    EXPECT_EQ(m->cmbpayslipflag->currentText(), QStringLiteral("Mini"));
    m->cmbpayslipflag->setCurrentText(QStringLiteral("Payroll Analysis"));
    m->cmbpayslipflagExit();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(qv::payslipreq().typeletter, QStringLiteral("N"));
    // "Dot Matrix" is not a layout of its own: it is replaced by "Bordered", outside the group.
    m->cmbpayslipflag->setCurrentText(QStringLiteral("Dot Matrix"));
    m->cmbpayslipflagExit();
    // The text first becomes "Bordered", which is outside the group of M, and is then refused. The
    // box returns to "Mini", the layout the screen opened with, and not to "Payroll Analysis", the
    // last one accepted.
    EXPECT_EQ(m->cmbpayslipflag->currentText(), QStringLiteral("Mini"));
}

TEST_F(PayslipScreen, SpecificStaffWithNoSlotSaysNothingToPrintAndStaysOpen)
{
    auto s = open();
    s->cmbspecific->setCurrentText(QStringLiteral("Yes"));
    // Choosing specific staff swaps the selection: the employee slots appear and the pay point
    // range is hidden.
    EXPECT_TRUE(s->edtman[1]->isVisible());
    EXPECT_FALSE(s->edtfromppt->isVisible());
    key(s->edtcomment, Qt::Key_F5);
    // All slots are empty, so the run ends with this single message before the viewer is reached.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nothing to Print")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(previews, 0);
}

TEST_F(PayslipScreen, APickedEmployeeIsPreviewedAloneAndTheScreenCloses)
{
    ctx().ytdpayslips = "Y";   // "Print Individual Payslips"
    auto s = open();
    EXPECT_EQ(s->cmbspecific->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(s->edtfilename->isVisible());
    // "Yes" in the box beside slot 2 brings up the employee list, and the row clicked next goes
    // into that same slot.
    s->cmbman[2]->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(s->dbgmaster->isVisible());
    ASSERT_EQ(s->dbgmaster->rowCount(), 2);
    s->dbgmasterCellClick(1);
    EXPECT_EQ(s->edtman[2]->text(), QStringLiteral("00002"));
    EXPECT_EQ(s->edtname[2]->text(), QStringLiteral("Tendai Dube"));
    // The list hides itself once an employee is taken, and a further pick would start again from a
    // slot's own box.
    EXPECT_FALSE(s->dbgmaster->isVisible());
    // A typed number that is not on file empties the slot.
    s->edtman[3]->setText(QStringLiteral("00077"));
    // The check of a typed number is made on leaving the slot, so the handler is called by hand
    // after setting the text.
    s->edtmanExit(3);
    EXPECT_TRUE(s->edtman[3]->text().isEmpty());
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    // Only slot 2 is filled, with slots 1 and 3 empty on either side. The gaps are skipped and
    // exactly one payslip is printed.
    s->imgpreview->click();
    EXPECT_EQ(previews, 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(qv::payslipreq().printed, 1);
    EXPECT_TRUE(s->closedAfterRun());
}

TEST_F(PayslipScreen, TheAlphabeticLayoutIsRefusedForPickedEmployees)
{
    sql("update QVPARAM set P7FLAG68 = 'A'");
    ctx().ytdpayslips = "Y";
    auto s = open();
    EXPECT_EQ(s->openingKind(), QStringLiteral("A"));
    s->edtman[1]->setText(QStringLiteral("00001"));
    // 00001 is on file, so the slot keeps it. The run is therefore refused because of the layout
    // and not because nothing was picked.
    s->edtmanExit(1);
    key(s->edtcomment, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Payslip Option not possible for Specific Employees")});
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(s->isVisible());
    // Nothing was stored: the refusal comes before the run reads its options.
    EXPECT_EQ(stored("select P7FLAG68 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("A"));
}

// Every stored row of the company file as text, table by table: what leaving a screen must not change.
std::map<QString, QStringList> everyStoredRow()
{
    // Ends the open transaction so that the reads below start in a new one and see the rows as
    // they are stored now.
    qv::dm().ibquorin.commit();
    std::map<QString, QStringList> out;
    // User tables have a system flag of 0 or null, and a view has a non-null view_blr, so this
    // leaves the real tables only. The names are trimmed because the system table pads them.
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                        "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
    // The names are collected first, so the catalogue query has been read to its end before the
    // tables are read one by one.
    QStringList tables;
    while (q.next()) tables << q.value(0).toString();
    for (const QString& t : tables) out[t] = qvtest::tableRows(t, false);
    return out;
}

// "YTD Payslips" is a report: leaving it, by Escape or by the window, writes nothing, and the pay
// of the period stays generated for the menu items that need it.
TEST_F(PayslipScreen, LeavingYtdPayslipsWritesNothing)
{
    // The company and its settings as every screen's load of them leaves them: the fixture's hand-made rows lack the
    // defaults the take-on run writes, which the loader fills in.
    qv::a003startup();
    qv::a33rdquest();
    // Both ways out are tried, since Escape arrives as a key on a field while closing the window
    // goes through reject().
    for (const bool byWindow : {false, true}) {
        // The context is set again for each pass, so the second does not depend on what the first
        // screen left there.
        ctx().ytdpayslips = "Y";
        ctx().callmode = "P";
        ctx().p7flag87 = "Y";
        // Taken before the screen is opened, so anything written on opening would be caught as
        // well as anything written on leaving.
        const auto before = everyStoredRow();
        {
            auto s = open();
            EXPECT_FALSE(s->cmbcost->isVisible());
            if (byWindow)
                s->reject();
            else
                key(s->edtcomment, Qt::Key_Escape);
        }
        // The screen has been destroyed by now, so the comparison also covers whatever its
        // destructor does.
        const auto after = everyStoredRow();
        // Compared table by table, so that a failure names the table and the way the screen was
        // left.
        for (const auto& [table, rows] : before)
            EXPECT_EQ(rows, after.at(table)) << table.toStdString() << (byWindow ? " (closed by the window)" : " (Escape)");
        EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
        // The flag is also held in the context, and that copy must agree with the database for the
        // menu items that follow.
        EXPECT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("Y"));
    }
}

TEST_F(PayslipScreen, ClosingThePayRunPayslipsKeepsPayGenerated)
{
    // Opened with the fixture's context, call mode C and no YTD payslips, which is the other way
    // into this screen.
    auto s = open();
    key(s->edtcomment, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
}

TEST_F(PayslipScreen, F8WritesTheExcelPayslipAndTheScreenStaysOpen)
{
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(qv::Answer::Yes);
    key(s->edtcomment, Qt::Key_F8);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    // The run leaves the full path of the file in the shared variables, and this is where the test
    // learns its name.
    const QString path = qv::vars().outfilepath;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " " << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString text = QString::fromLatin1(file.readAll());
    // The quotes are part of the search, so the number has to be a whole quoted cell and not a
    // piece of another value.
    EXPECT_TRUE(text.contains(QStringLiteral("\"00001\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"00002\"")));
    EXPECT_TRUE(s->isVisible());
    // A PDF or preview run closes the screen, but an Excel run leaves it open and only takes the
    // wait label away again.
    EXPECT_FALSE(s->closedAfterRun());
    EXPECT_FALSE(s->lblwait->isVisible());

    // Answered No: nothing is written.
    QFile::remove(path);
    dialogs->answer(qv::Answer::No);
    s->imgexcel->click();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(PayslipScreen, TheExcelGradeIsThatOfTheLastPreviewNotTheCombo)
{
    sql("update QVMASTER set M1GRADE = 'G7'");
    // This value outlives the screen. It is cleared so that a preview made by an earlier test
    // cannot decide whether the grade is printed.
    qv::lastRunShowGrade().clear();
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    s->cmbgrade->setCurrentText(QStringLiteral("Yes"));
    // Gives the answer, runs the export and returns the whole file as text. The answer is given
    // inside because each run asks its question again.
    auto excel = [&]() {
        dialogs->answer(qv::Answer::Yes);
        s->imgexcel->click();
        QFile file(qv::vars().outfilepath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    };
    // The grade box says "Yes", yet no preview has been made since the value was cleared, so G7 is
    // left out.
    EXPECT_FALSE(excel().contains(QStringLiteral("\"G7\"")));
    // A preview with the grade printed: the Excel payslip prints it from then on.
    key(s->edtcomment, Qt::Key_F5);
    // A preview run closes its screen, so the second export needs a new one. What the preview
    // recorded must therefore survive from one screen to the next.
    auto again = open();
    again->cmbearly->setCurrentText(QStringLiteral("Print All"));
    // Set against the recorded value on purpose: the export still prints the grade, so the box is
    // not what it follows.
    again->cmbgrade->setCurrentText(QStringLiteral("No"));
    dialogs->answer(qv::Answer::Yes);
    again->imgexcel->click();
    QFile file(qv::vars().outfilepath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(file.readAll()).contains(QStringLiteral("\"Grade\",\"G7\"")));
}

TEST_F(PayslipScreen, AFolderThatCannotBeWrittenIsReportedWithTheFileAndLeavesNoFile)
{
    auto s = open();
    // The export folder is a file: nothing can be written under it.
    const QString blocker = root.file(QStringLiteral("blocked"));
    // Creates an ordinary file where a folder would be needed. A path such as blocked/ABC B
    // Payslip.csv cannot be created, as its parent is no directory.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Put in place after the screen has opened, so that nothing done on opening can replace the
    // path before the run uses it.
    qv::vars().outfilepath = blocker + QStringLiteral("/ABC B Payslip.csv");
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(qv::Answer::Yes);
    key(s->edtcomment, Qt::Key_F8);
    ASSERT_FALSE(dialogs->texts().isEmpty());
    // The path in the message must be the one that failed. Only the beginning is compared, which
    // leaves the wording after the path free.
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create Excel File ") + qv::vars().outfilepath)) << dialogs->last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(qv::vars().outfilepath));
    EXPECT_TRUE(s->isVisible());
    // The wait label has to go after a failure too, as the screen stays open for another try.
    EXPECT_FALSE(s->lblwait->isVisible());
}

TEST_F(PayslipScreen, FolderBoxGivesTheXlsExtensionBySwitch)
{
    auto s = open();
    // Changed with the screen already open: the flag is consulted when the box is clicked, not
    // when the screen opens.
    ctx().p7flag109 = QStringLiteral("Y");
    const QString folder = root.file(QStringLiteral("excel"));
    QDir().mkpath(folder);
    dialogs->answerText(folder);
    s->edtfilenameClick();
    EXPECT_TRUE(qv::vars().outfilename.endsWith(QStringLiteral(".xls"))) << qv::vars().outfilename.toStdString();
    EXPECT_TRUE(s->edtfilename->text().startsWith(QStringLiteral("ABC B Payslip")));
    ctx().p7flag109 = QStringLiteral("N");
    // The same screen now gives .csv, so the extension is worked out anew on each click.
    s->edtfilenameClick();
    EXPECT_TRUE(qv::vars().outfilename.endsWith(QStringLiteral(".csv")));
}

// Every layout of the list, stored as the company's layout: F5 previews it (no layout is "not
// available"), F10 writes its PDF.
TEST_F(PayslipScreen, EveryLayoutOfTheListPreviewsAndWritesItsPdf)
{
    // The fixture has no cost centres. These rows and the ones in the loop below give both
    // employees a cost centre and their entries in QVCMASTER and QVTMASTER before the layouts are
    // run.
    sql("insert into QVCOST (C1COMP, C1COST, C1DESC, C1PRINT) values ('ABC', 'C1', 'Dept', 'Y')");
    for (const char* n : {"00001", "00002"}) {
        sql("update QVMASTER set M1COST = 'C1', M1GROSS = 500, M1NET = 450 where M1NUMBER = ?", {QString::fromLatin1(n)});
        sql("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values ('ABC', 'C1', ?)", {QString::fromLatin1(n)});
        sql("insert into QVTMASTER (T6COMP, T6PPT, T6NUMBER, T6PSLIPTYPE) values ('ABC', '001', ?, 'B')", {QString::fromLatin1(n)});
    }
    for (const char* letter : {"B", "C", "K", "L", "M", "N", "Y"}) {
        // Adds the letter to each failure message, since all layouts share the same checks.
        SCOPED_TRACE(letter);
        sql("update QVPARAM set P7FLAG68 = ?", {QString::fromLatin1(letter)});
        // The letter is set both in the database and in the context, so the two copies agree
        // whichever one is read.
        ctx().p7flag68 = QString::fromLatin1(letter);
        // The payslip kind the pay run prepares for the layout: small for the small layout.
        sql("update QVPMASTER set P5PSLIP = ?", {QString::fromLatin1(*letter == 'Y' ? "Y" : "B")});
        dialogs->clear();
        // The counter is not reset between layouts, so each pass compares with the value it
        // started from.
        const int before = previews;
        {
            auto s = open();
            EXPECT_EQ(s->openingKind(), QString::fromLatin1(letter));
            s->cmbearly->setCurrentText(QStringLiteral("Print All"));
            key(s->edtcomment, Qt::Key_F5);
            EXPECT_TRUE(s->closedAfterRun()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(previews, before + 1);
        {
            // The preview closed the first screen, so the PDF run gets a new one, which also has
            // to be set to "Print All" again.
            auto s = open();
            s->cmbearly->setCurrentText(QStringLiteral("Print All"));
            dialogs->answer(qv::Answer::Yes);
            key(s->edtcomment, Qt::Key_F10);
            EXPECT_TRUE(QFileInfo::exists(qv::payslipreq().pdffile)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(qv::payslipreq().printed, 2);
        }
        // The dialogs were cleared at the start of the pass, so this covers both the preview and
        // the PDF run of this layout.
        EXPECT_FALSE(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("not available")));
    }
}

} // namespace

namespace {

// Both options "Yes": the send button approves the layout, writes one PDF per employee, mails
// each to the employee's address and closes the screen.
TEST_F(PayslipScreen, IndividualPdfsEmailedToStaffFromTheSendButton)
{
    qvtest::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    const auto cert = certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true);
    ASSERT_TRUE(certs.ok());
    qvtest::SmtpStub stub(cert);
    // Keeps the mail password in memory for this test, away from the keyring of the machine. The
    // previous keyring is handed back here and has to be kept until the end.
    auto previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
    qv::keyring().store(qv::kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    qv::setSetting(qv::kMailHostSetting, QStringLiteral("127.0.0.1"));
    // The port is asked from the running stub, so the stub must exist before the setting is
    // stored.
    qv::setSetting(qv::kMailPortSetting, QString::number(stub.port()));
    qv::setSetting(qv::kMailUserSetting, QStringLiteral("payslips@quorin.test"));
    // Makes the test's own authority known to the mail client, which could not otherwise verify
    // the stub's certificate.
    qv::setSetting(qv::kMailCaFileSetting, certs.ca());
    sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6LONGEMAIL) values ('ABC', '00001', 'moyo@staff.test')");
    sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6LONGEMAIL) values ('ABC', '00002', 'dube@staff.test')");

    {
        // No e-mail offered when the last pay run found no address.
        sql("update QVQUEST set Q1FLAG18 = 'N'");
        auto s = open();
        child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_FALSE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
        // Put back only after the first screen has been checked, so that the screen opened next
        // offers the e-mail choice.
        sql("update QVQUEST set Q1FLAG18 = 'Y'");
    }
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
    child<QComboBox>(s.get(), "cmbemail")->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(child<QLabel>(s.get(), "lblcomm2")->text(), QStringLiteral("Comment for Email"));
    EXPECT_EQ(child<QPushButton>(s.get(), "btnsend")->text(), QStringLiteral("Email PDFs then Exit"));
    child<QLineEdit>(s.get(), "edtcomm2")->setText(QStringLiteral("Thank you"));
    // The click carries the whole sequence, from the preview through the question about the layout
    // to the PDFs and the mails, so everything can be checked right after it.
    child<QPushButton>(s.get(), "btnsend")->click();

    // One preview for two employees: the layout is shown once for approval, not once for each
    // payslip.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs->saw(qv::kLayoutUnhappy));
    EXPECT_TRUE(dialogs->saw(qv::kEmailsSent)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    // Must stop the test on a wrong count, because the lines below index both messages.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("moyo@staff.test"));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("to")), QStringLiteral("dube@staff.test"));
    // The comment typed on the screen follows the mail's own text after two line breaks.
    EXPECT_TRUE(QString::fromUtf8(msgs[0].parts[0].payload).contains(QLatin1String("<br /><br />Thank you")));
    EXPECT_EQ(qv::payslipreq().pdffiles.size(), 2);
    EXPECT_FALSE(s->isVisible());
    // Hands back the keyring that was in use before, so later tests do not find the one made here.
    qv::setKeyring(std::move(previousKeyring));
}

} // namespace
