// The loan, leave, medical-aid and subscription listings opened from their items of the main menu,
// offscreen: each item opens its screen (the recapture item with report 2), No to a question
// changes nothing, and the recapture item's F9 writes the re-input file at once.
#include "inputmenufixture.h"
#include "common/sharedvars.h"
#include "screens/reports/qvqgagricnecscr.h"
#include "screens/reports/qvqgidnoscr.h"
#include "screens/reports/qvqgleavescr.h"
#include "screens/reports/qvqgloandedscr.h"
#include "screens/reports/qvqylntranscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "support/widgetevents.h"

#include <QComboBox>
#include <QLabel>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using qv::ctx;

namespace {

// Gives employee 00010 one loan with one repayment, so the listings have a known record to find.
// Tests that must leave data alone take a text snapshot of the tables first and compare it at the
// end.
class LoanLeaveMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Office')"));
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 501, 'Staff Loan', 'N')"));
        // The loan number is padded with blanks on the left and must match exactly in qvloan and
        // qvlntran. The account '501' ties the loan to the deduction above.
        sql(QStringLiteral("insert into qvloan (l6comp, l6number, l6loanno, l6acnt, l6amt, l6repay, l6taxyear, l6period, l6date) "
                           "values ('ABC', '00010', '      1', '501', 500, 50, 2025, 1, '01/01/2025')"));
        sql(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type, l5amt, l5taxyear, l5period) "
                           "values ('ABC', '00010', '      1', '2025/01/31', 'R', 50, 2025, 1)"));
        // Matches the flag just stored in qvparam, so the menu and screens see the same value in
        // memory.
        ctx().p7flag87 = QStringLiteral("Y");
        qv::installLoanReportScreens();
        menu->FormActivate();
    }
};

TEST_F(LoanLeaveMenus, EveryItemOpensItsScreen)
{
    // Pairs of menu item and the screen it must open. Several items share a screen and differ in
    // the mode they open it in; the tests below check some of those modes.
    const std::pair<const char*, const char*> items[] = {
        {"loantranrep", "qvqylntran"},       {"loanintrep", "qvqkloanint"},      {"lvetrans", "qvqgltran"},
        {"lvejnlrep", "qvqglptran"},         {"medexprep", "qvqgmedexp"},        {"MedicalExpensesReport1", "qvqgmedexp"},
        {"NameOrder1", "qvqkamedaid"},       {"EmployeeNameOrder1", "qvqfmedaid"}, {"EmployeeOrder1", "qvqfmedaida"},
        {"reports_reportsbyperiod_seldomused_subs", "qvqgsubs"}, {"LeaveReport1", "qvqgleave"},
        {"HistoricalReport1", "qvqgleave"},  {"LeaveReport2", "qvqgleave"},      {"loanreport", "qvqgloanded"},
        {"HistoricalLoans1", "qvqgloanded"}, {"LoansReport1", "qvqgloanded"},
        {"reports_currentdeductions_necreports_necagriculture", "qvqgagricnec"},
        {"reports_reportsbyperiod_necreports_necagriculture", "qvqgagricnec"}, {"BankAccountNumbers1", "qvqgidno"},
        {"ransferDatestoMasterfile1", "qvqgidno"}};
    // The empty body does nothing on the screen, so this covers the opening alone.
    for (const auto& [item, screen] : items)
        openFromMenu(item, screen, [](QDialog*) {});
}

TEST_F(LoanLeaveMenus, RecaptureItemWritesTheFileAtOnceAndNoLeavesTheReportUnrun)
{
    // The snapshot is taken before the screen opens, so a change made by opening it would show as
    // well as one made by the preview.
    const QString before = rows(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC'"));
    openFromMenu("loantranrep", "qvqylntran", [&](QDialog* d) {
        // The answer has to be queued before the click, because the question is asked while the
        // handler is running.
        dialogs->answer(qv::Answer::No);
        static_cast<qv::Tqvqylntran*>(d)->btnpreviewClick();
    });
    EXPECT_EQ(rows(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC'")), before);
    QString path;
    openFromMenu("ExcelTransforRecapture1", "qvqylntran", [&](QDialog* d) {
        EXPECT_EQ(ctx().reportno, 2);
        // The output folder may not exist in the test's surroundings, and the file could not be
        // opened for writing without it.
        QDir().mkpath(QFileInfo(qv::vars().outfilepath).path());
        // Copied while the screen is open, since qv::vars() is shared and another screen may set
        // its own path there.
        path = qv::vars().outfilepath;
        // No answer is queued here: F9 on this item writes the file without a question.
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmbtrans")), Qt::Key_F9);
    });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString() << " " << dialogs->last().toStdString();
    const QByteArray bytes = f.readAll();
    // Checks the layout a re-input depends on: number, name, loan number with its blanks kept,
    // date, amount and type, all in quotes. The stored amount 50 is written as 50.00.
    EXPECT_TRUE(bytes.contains("\"00010\",\"Moyo00010\",\"      1\",\"2025/01/31\",\"50.00\",\"R\"")) << bytes.toStdString();
}

// Takes the place of the preview window and keeps a copy of each document shown, so a test can
// count the reports and read their text. The vector belongs to the test and must outlive this
// viewer.
class PreviewCapture : public qv::rep::ReportViewer {
public:
    explicit PreviewCapture(std::vector<qv::rep::Document>* docs) : docs_(docs) {}
    void preview(const qv::rep::Document& d, int) override { docs_->push_back(d); }

private:
    std::vector<qv::rep::Document>* docs_;
};

TEST_F(LoanLeaveMenus, LeaveReportFromItsItemsAsksRunsAndClosesWritingNothing)
{
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc, l2max) values ('ABC', 'LE', 'Normal Leave', 0)"));

    // Leave figures already stored for the employee. They are part of the snapshot, so a report
    // that recalculated and saved them would be noticed.
    sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2lvedue, m2lveval) values ('ABC', '00010', 4, 40)"));
    // Joins both tables into one snapshot. The letters L and M tell the rows apart, and the empty
    // text makes up the sixth column that the union needs.
    const char* stored = "select 'L', l3number, l3period, l3ttype, l3qty, l3comment from qvltran union all "
                         "select 'M', m2number, m2lvedue, m2lveval, m2lveallow, '' from qvmoney";
    // Not const, because the snapshot is taken again once the test has added its own leave row.
    QString before = rows(QString::fromLatin1(stored));
    std::vector<qv::rep::Document> docs;
    qv::rep::setReportViewer(std::make_unique<PreviewCapture>(&docs));
    // No to each question: nothing runs, the screen stays.
    openFromMenu("LeaveReport1", "qvqgleave", [&](QDialog* d) {
        EXPECT_EQ(ctx().reportno, 61);
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmbmtd"))->currentText(), QStringLiteral("Month to Date"));
        EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("edtfromperiod"))->isVisible());
        QWidget* box = d->findChild<QWidget*>(QStringLiteral("cmbzero"));
        // F5 asks about the preview and F10 about the PDF. Each press needs its own No, and the
        // screen must still be open for the next key.
        for (int key : {Qt::Key_F5, Qt::Key_F10}) {
            dialogs->answer(qv::Answer::No);
            qvtest::press(box, key);
            EXPECT_TRUE(d->isVisible());
        }
        EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Are you sure you want to Preview this report?")));
        EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Are you sure you want to Create this PDF?")));
        // Drops the two earlier questions, so the Excel question must come from the F8 press.
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        qvtest::press(box, Qt::Key_F8);
        EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Are you sure you want to create this Excel File?")));
        EXPECT_FALSE(d->isVisible());   // the spreadsheet question closes the screen whatever the answer
        EXPECT_TRUE(docs.empty());
    });
    // Yes to the preview: the report with the leave taken, then the screen closes.
    openFromMenu("LeaveReport1", "qvqgleave", [&](QDialog* d) {
        // Leave taken in the period the screen stands at (it reloads the company).
        sql(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear) "
                           "values ('ABC', '00010', ?, ?, 'LE', 'T', '2025/03/03', -3, ?)"),
            {ctx().c2taxyear, ctx().c2period, ctx().c2taxyear});
        // Taken after the insert, so the final comparison shows changes made by the report and not
        // the test's own row.
        before = rows(QString::fromLatin1(stored));
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmbzero")), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
        // The cast relies on the item having opened qvqgleave. The result is read inside the body,
        // while the closed screen object still exists.
        const qv::LeaveReportResult& n = static_cast<qv::Tqvqgleave*>(d)->lastResult();
        EXPECT_EQ(n.read, 2);
        // Two are read but one is marked; the leave taken was inserted for 00010 alone.
        EXPECT_EQ(n.marked, 1);
    });
    // One document after two visits shows that the No answers and the F8 press produced none. This
    // stops the test if it fails, because docs[0] is used next.
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = qv::rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Leave Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("00010"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-3"))) << text.toStdString();
    // The historical item shows the period; the year-end item starts at the year to date.
    openFromMenu("HistoricalReport1", "qvqgleave", [&](QDialog* d) {
        EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("edtfromperiod"))->isVisible());
        EXPECT_TRUE(qv::vars().outfilename.startsWith(QStringLiteral("ABC Hist Leave"))) << qv::vars().outfilename.toStdString();
    });
    openFromMenu("LeaveReport2", "qvqgleave", [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmbmtd"))->currentText(), QStringLiteral("Year to Date"));
        EXPECT_TRUE(qv::vars().outfilename.contains(QStringLiteral("By Ppt"))) << qv::vars().outfilename.toStdString();
        // Changing the order must rename the output file and reword the new-page label at once,
        // without reopening the screen: By Ppt becomes By Cost.
        d->findChild<QComboBox*>(QStringLiteral("cmborder"))->setCurrentText(QStringLiteral("Cost Centre"));
        EXPECT_TRUE(qv::vars().outfilename.contains(QStringLiteral("By Cost"))) << qv::vars().outfilename.toStdString();
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblnewpage"))->text(), QStringLiteral("Change Page for New Cost Centre"));
    });
    // Removes the viewer before docs goes out of scope, since the viewer holds a pointer to it.
    qv::rep::setReportViewer(nullptr);
    // Covers all the visits above: no leave row or stored leave figure may differ from the second
    // snapshot.
    EXPECT_EQ(rows(QString::fromLatin1(stored)), before);
}

TEST_F(LoanLeaveMenus, LoansReportFromItsItemsAsksRunsAndWritesNoLoan)
{
    // Covers the loans and the employee flag m1flag1 together. The blanks and the 0 bring the
    // qvmaster half up to the eight columns of the qvloan half.
    const char* stored = "select l6number, l6loanno, l6bal, l6repay, l6pdsofar, l6print, l6usd, l6amt1 from qvloan union all "
                         "select m1number, m1flag1, '', '', '', '', '', 0 from qvmaster";
    const QString before = rows(QString::fromLatin1(stored));
    std::vector<qv::rep::Document> docs;
    qv::rep::setReportViewer(std::make_unique<PreviewCapture>(&docs));
    openFromMenu("loanreport", "qvqgloanded", [&](QDialog* d) {
        EXPECT_EQ(ctx().reportno, 153);
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmbprint"))->currentText(), QStringLiteral("Just Print Deductions"));
        EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("edtscryear"))->isVisible());
        QWidget* box = d->findChild<QWidget*>(QStringLiteral("cmbnegloans"));
        // No comes first, to show that F5 alone prints nothing; the same key with Yes then gives
        // the one document.
        dialogs->answer(qv::Answer::No);
        qvtest::press(box, Qt::Key_F5);
        EXPECT_TRUE(docs.empty());
        EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Preview this report?"));
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(box, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());   // the screen stays open
        const qv::LoansReportResult& n = static_cast<qv::Tqvqgloanded*>(d)->lastResult();
        EXPECT_EQ(n.employees, 1);
        EXPECT_EQ(n.loans, 1);
        // Negative balances only: none, the message, no report.
        d->findChild<QComboBox*>(QStringLiteral("cmbprint"))->setCurrentText(QStringLiteral("Negative Balances Only"));
        EXPECT_TRUE(qv::vars().outfilename.startsWith(QStringLiteral("ABC negative Single"))) << qv::vars().outfilename.toStdString();
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(box, Qt::Key_F5);
        EXPECT_EQ(dialogs->last(), qv::kNoLoanRecords);
    });
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = qv::rep::pageLines(docs[0], 0).join('\n');
    // The loan number prints as a plain 1 here, though it is stored with leading blanks.
    EXPECT_TRUE(text.contains(QStringLiteral("00010 Moyo00010 1"))) << text.toStdString();
    openFromMenu("HistoricalLoans1", "qvqgloanded", [&](QDialog* d) {
        // The historical item swaps the controls: the year box appears and the choice of what to
        // print goes away.
        EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("edtscryear"))->isVisible());
        EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("cmbprint"))->isVisible());
        EXPECT_TRUE(qv::vars().outfilename.startsWith(QStringLiteral("ABC lnbal Hist"))) << qv::vars().outfilename.toStdString();
    });
    qv::rep::setReportViewer(nullptr);
    EXPECT_EQ(rows(QString::fromLatin1(stored)), before);
}

TEST_F(LoanLeaveMenus, AgricNecFromItsItemsChecksTheDeductionsAndCloses)
{
    sql(QStringLiteral("update qvmaster set m1sex = 'M', m1paynec = 'Y' where m1comp = 'ABC' and m1number = '00010'"));
    // The month's NEC figures the agricultural NEC report reads, beside the control total inserted
    // below: the company of these menu tests is made by hand (no take-on, no NEC council), so no pay
    // generation runs on it.
    sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3nece, m3necc, m3salary) values ('ABC', '00010', 12.5, 25, 1000)"));
    std::vector<qv::rep::Document> docs;
    qv::rep::setReportViewer(std::make_unique<PreviewCapture>(&docs));
    // No NEC deductions in the period's control totals: the message, nothing printed, closed.
    openFromMenu("reports_currentdeductions_necreports_necagriculture", "qvqgagricnec", [&](QDialog* d) {
        QWidget* box = d->findChild<QWidget*>(QStringLiteral("edtpfolder"));
        // Clears the messages so that an empty list proves F10 asked nothing and showed nothing.
        dialogs->clear();
        qvtest::press(box, Qt::Key_F10);   // not bound
        EXPECT_TRUE(dialogs->texts().isEmpty());
        // Even with Yes, the run stops at the missing control total, shows its message and closes
        // the screen.
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(box, Qt::Key_F5);
        EXPECT_EQ(dialogs->last(), qv::kNoNecDeductions);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(docs.empty());
    // This row is the one change between the two visits. It carries the tax year and period held
    // in ctx(), so the check that failed before now finds a deduction and the report prints.
    sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode) values ('ABC', '999', ?, ?, 1, 92)"),
        {ctx().c2taxyear, ctx().c2period});
    openFromMenu("reports_currentdeductions_necreports_necagriculture", "qvqgagricnec", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("edtpfolder")), Qt::Key_F5);
        EXPECT_EQ(static_cast<qv::Tqvqgagricnec*>(d)->lastTotals().printed, 1);
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = qv::rep::pageLines(docs[0], 0).join('\n');
    // The employee's 12.5 appears in the first column and again in the last, with zeros between.
    EXPECT_TRUE(text.contains(QStringLiteral("Employee's Contribution 12.50 0.00 0.00 0.00 12.50"))) << text.toStdString();
    qv::rep::setReportViewer(nullptr);
}

TEST_F(LoanLeaveMenus, DuplicateTestFilesFromTheirItems)
{
    // The same account number is stored for both companies, so a run for ABC that touched XYZ
    // would be seen.
    sql(QStringLiteral("insert into qvbankacno (b6comp, b6bank, b6branch, b6acno, b6seq) values ('ABC', 1, 1, '9', 1)"));
    sql(QStringLiteral("insert into qvbankacno (b6comp, b6bank, b6branch, b6acno, b6seq) values ('XYZ', 1, 1, '9', 1)"));
    // Of the two employees prepared here, 00011 has an end date and 00010 has none. Both start
    // with zero end fields in qvpmaster, so one change is expected.
    sql(QStringLiteral("insert into qvdates (d3comp, d3number, d3start, d3end) values ('ABC', '00011', '01/01/2020', '15/02/2025')"));
    for (const char* n : {"00010", "00011"})
        sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr, p5enddm) values ('ABC', '  1', ?, 'Moyo', 0, 0)"),
            {QString::fromLatin1(n)});
    openFromMenu("BankAccountNumbers1", "qvqgidno", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Duplicate Bank Account Number Check"));
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmball"))->currentText(), QStringLiteral("All Staff"));
        // F5 must leave the screen open, which lets the F9 that follows run on the same screen.
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmball")), Qt::Key_F5);   // no preview
        EXPECT_TRUE(d->isVisible());
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmball")), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    // After the run ABC's row is gone, while XYZ's row with the same account number remains.
    EXPECT_EQ(rows(QStringLiteral("select b6comp from qvbankacno")), QStringLiteral("XYZ"));
    openFromMenu("ransferDatestoMasterfile1", "qvqgidno", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Move End Date to Masterfile"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblcount"))->text(), QStringLiteral("Dates Changed"));
        qvtest::press(d->findChild<QWidget*>(QStringLiteral("cmball")), Qt::Key_F9);
        // The count is checked in the result and in the box beside the label. A failure also
        // prints the number read, which tells an employee not found from one found but not
        // changed.
        EXPECT_EQ(static_cast<qv::Tqvqgidno*>(d)->lastResult().changed, 1) << dialogs->texts().join("|").toStdString() << " read " << static_cast<qv::Tqvqgidno*>(d)->lastResult().read;
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("1"));
    });
    // The end date 15/02/2025 reaches the master record as year 2025, and the employee is no
    // longer current.
    EXPECT_EQ(rows(QStringLiteral("select m1endyr, m1current from qvmaster where m1comp = 'ABC' and m1number = '00011'")), QStringLiteral("2025|N"));
}

} // namespace
