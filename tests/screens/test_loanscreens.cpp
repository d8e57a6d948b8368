// The loan screens driven offscreen by widget name on a real company database: Loan Capture (take
// on, save, delete, the statement as PDF), Loan Journals, Calculate Interest (the button asks, F9
// runs at once), and, opened through the screen registry as the menu opens them, the journal file,
// the correction of the year's repayments and the deletion of old loans.
#include "screens/input/loanscreens.h"
#include "screens/input/qvelntranscr.h"
#include "screens/input/qvinlntranscr.h"
#include "screens/input/qvleasyloanscr.h"
#include "screens/input/qvlntranscr.h"
#include "screens/input/qvloanintscr.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// Drives the loan screens through their named widgets and checks the results in the loan and
// transaction tables, in the files written and in the recorded dialogs. SetUp gives the company
// two employees and two loan codes; each test adds the loans it needs before building a screen,
// because the screens load their data as they open. The loans() and trans() helpers turn stored
// rows into short text that can be compared whole. Some screens are built directly, the others by
// class name through the registry. Handlers put into rangeDialogs() are shared by the whole
// program and are put back by the test that changes them.
class LoanScreens : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // The 12 in P7LOANINT is the percentage that the capture and interest screens offer as
        // "12.00". P7FLAG87 starts at 'Y' so that a save can be seen to turn it to 'N'.
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y', P7LOANINT = 12, P7FLAG106 = 'Y', P7FLAG88 = 'N'");
        // Employee numbers are right-aligned in five places, here and in the rows the tests
        // insert; an unpadded "10" would be another key.
        addEmployee("   10", "Moyo");
        addEmployee("   11", "Banda");
        // Code 501 is the one a new loan is offered, being the first of the two; 503 lets a test
        // tell "all codes" from "one code".
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1TYPE, D1DESC, D1NSTFLAG) values ('ABC', 501, 'C', 'Staff Loan', 'N')");
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1TYPE, D1DESC, D1NSTFLAG) values ('ABC', 503, 'F', 'Car Loan', 'N')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().calledfrom = "N";
        ctx().m1number = "   10";
    }
    // Periods 1 and 2 of 2025 paid on 31/01 and 28/02: their control and company pay-date rows.
    void payDatesOfFirstTwoPeriods()
    {
        for (int p : {1, 2}) {
            // Gives 31/01/2025 and 28/02/2025. The fixed 0 before the month is right for one-digit
            // periods only.
            const QString day = QStringLiteral("%1/0%2/2025").arg(p == 1 ? 31 : 28).arg(p);
            // Updates a row that is already there, so the call works whether or not the period has
            // been set up before.
            sql(QStringLiteral("update or insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) "
                               "values ('ABC', 'ALL', 2025, ?, ?) matching (C8COMP, C8COST, C8TAXYEAR, C8PERIOD)"),
                {p, day});
            sql(QStringLiteral("update or insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2025, ?, ?) "
                               "matching (C3COMP, C3YEAR, C3PERIOD)"),
                {p, day});
        }
    }
    void addEmployee(const char* number, const char* name)
    {
        // Both employees share pay point 1, so a range over that pay point takes in the two of
        // them.
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1EXEMP, M1CURRENT, M1ABSENT, M1ENDYR, "
                           "M1ENDDM, M1COST) values ('ABC', ?, '  1', ?, 'Tendai', 'N', 'Y', 'N', 0, 0, 'ADMIN')"),
            {QString::fromLatin1(number), QString::fromLatin1(name)});
    }
    template <typename T>
    T* w(QWidget* screen, const char* name)
    {
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        // A missing widget is reported and null returned; ASSERT cannot be used in a function with
        // a return value.
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    QLineEdit* edit(QWidget* s, const char* name) { return w<QLineEdit>(s, name); }
    void type(QLineEdit* e, const QString& text)
    {
        // Setting the text from code emits neither textEdited nor editingFinished, so both are
        // emitted by hand, in the order that typing and leaving the field would give.
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }
    // A disabled button ignores click(), so a test that expects a result also proves that the
    // button was enabled.
    void click(QWidget* s, const char* name) { w<QPushButton>(s, name)->click(); }
    // One text per loan: number, loan number, amount, repayment, balance, code. The padding is
    // trimmed and whole amounts have no decimals, as in "10|5|1200|100|1100|501".
    QStringList loans()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select l6number, l6loanno, l6amt, l6repay, l6bal, l6acnt from qvloan "
                                                            "where l6comp = 'ABC' order by l6number, l6loanno"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toString().trimmed());
        return out;
    }
    // One text per transaction: number, loan number, date, type, amount. The date is stored year
    // first, so sorting it as text also sorts it by time.
    QStringList trans()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select l5number, l5loanno, l5date, l5type, l5amt from qvlntran where "
                                                            "l5comp = 'ABC' order by l5number, l5loanno, l5date, l5type"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                            q.value(3).toString().trimmed())
                       .arg(q.value(4).toDouble());
        return out;
    }
};

// One long session on one screen: each step starts from what the step before left in the fields
// and in the tables, so the order matters.
TEST_F(LoanScreens, LoanCaptureTakesOnSavesDeletesAndWritesTheStatement)
{
    auto s = std::make_unique<qv::Tqvleasyloan>();
    s->show();
    QApplication::processEvents();
    // No loans: the new-loan defaults.
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(edit(s.get(), "edtloancode")->text(), QStringLiteral("501"));
    EXPECT_EQ(edit(s.get(), "edtlndesc")->text(), QStringLiteral("Staff Loan"));
    EXPECT_EQ(edit(s.get(), "edtpcent")->text(), QStringLiteral("12.00"));
    EXPECT_EQ(w<QDateEdit>(s.get(), "dtpdate")->date(), QDate(2025, 3, 31));
    EXPECT_TRUE(edit(s.get(), "edtamt")->text().isEmpty());

    // Save without a number is refused.
    click(s.get(), "btnupdate");
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter a Loan Number"));

    click(s.get(), "btntakeon");
    type(edit(s.get(), "edtnewloan"), QStringLiteral("5"));
    // The number typed for the new loan is carried over to the loan number field.
    EXPECT_EQ(edit(s.get(), "edtloanno")->text(), QStringLiteral("5"));
    type(edit(s.get(), "edtamt"), QStringLiteral("1,200"));
    // Before a repayment is given the balance is simply the amount, in the form it was typed.
    EXPECT_EQ(edit(s.get(), "edtbal")->text(), QStringLiteral("1,200"));
    type(edit(s.get(), "edtrepay"), QStringLiteral("100"));
    type(edit(s.get(), "edtrefer"), QStringLiteral("R1"));
    click(s.get(), "btnupdate");
    // The stored balance already has the first repayment taken off: 1200 - 100 = 1100.
    EXPECT_EQ(loans(), QStringList{QStringLiteral("10|5|1200|100|1100|501")}) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));

    // The original amount of a loan on file cannot be changed here.
    type(edit(s.get(), "edtamt"), QStringLiteral("5000"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("You cannot change the original Loan Amount. Please enter a Loan Journal"));
    // The refused 5000 is replaced by the amount on file, not left in the field.
    EXPECT_EQ(edit(s.get(), "edtamt")->text(), QStringLiteral("1,200"));

    // A number the employee does not have clears the fields.
    type(edit(s.get(), "edtloanno"), QStringLiteral("9"));
    EXPECT_TRUE(edit(s.get(), "edtloanno")->text().isEmpty());
    // Typing the number again loads the loan from the table, since the fields were just cleared.
    type(edit(s.get(), "edtloanno"), QStringLiteral("5"));
    EXPECT_EQ(edit(s.get(), "edtamt")->text(), QStringLiteral("1,200"));

    // The statement as PDF, read back as text.
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TRANDATE, L5REFER) values "
        "('ABC', '   10', '      5', '2025/02/28', 'R', 100, 2025, 2, '28/02/2025', 'PAY')");
    // The loan number is padded to seven places, as the table keeps it. The negative journal shows
    // that the statement prints the sign.
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TRANDATE, L5REFER) values "
        "('ABC', '   10', '      5', '2025/03/01', 'J', -25.5, 2025, 3, '01/03/2025', 'JNL')");
    // Holds for the rest of the test, so the question before the deletion further down is answered
    // with Yes too.
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    click(s.get(), "btnpdf");
    const QString pdf = s->pdfFileName();
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    QProcess p;
    // Needs the pdftotext program on the path. The layout option keeps the columns of a row on one
    // line, and the last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program cannot be started, so a missing tool stops the test here.
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Loan Transactions for Given Employee"))) << text.toStdString();
    // The number of blanks between columns depends on the layout, so one or more are accepted.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Employee +10 Tendai Moyo")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("501 Staff Loan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("28/02/2025 +2025 +2 +100.00 +PAY")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("01/03/2025 +2025 +3 +-25.50 +JNL")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("End of Report")));

    // A loan with transactions is not deleted; one without is, after the question.
    QTest::keyClick(edit(s.get(), "edtcomment"), Qt::Key_F6);
    EXPECT_EQ(dialogs->last(), QStringLiteral("Cannot Delete Loan No. 5 as there are Loan Transactions for it"));
    // Deleted behind the screen's back: the second F6 must look at the table again and not rely on
    // what was read for the first.
    sql("delete from QVLNTRAN");
    QTest::keyClick(edit(s.get(), "edtcomment"), Qt::Key_F6);
    EXPECT_EQ(dialogs->last(), QStringLiteral("Confirm you want to delete Loan Number 5"));
    EXPECT_TRUE(loans().isEmpty());
    // With the last loan gone the screen is back at the new-loan defaults.
    EXPECT_EQ(edit(s.get(), "edtloancode")->text(), QStringLiteral("501"));
}

TEST_F(LoanScreens, SingleEmployeeModeIgnoresTheListKeys)
{
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   11', '      1', 300, 30, "
        "'501', '01/01/2025')");
    // Both values must be set before the screen is built; they choose the single-employee mode and
    // its employee.
    ctx().calledfrom = "T";
    ctx().savedemp = "   11";
    auto s = std::make_unique<qv::Tqvleasyloan>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   11"));
    EXPECT_EQ(edit(s.get(), "edtloanno")->text(), QStringLiteral("1"));
    EXPECT_TRUE(w<QWidget>(s.get(), "dbgmaster")->isHidden());
    // Were F6 to ask its question here, the Yes would delete the loan; the one loan left below
    // proves that it does not act.
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    // The four keys are sent in a row and checked together: the loan is still there, the screen
    // open and the employee unchanged.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F6, Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(edit(s.get(), "edtcomment"), k);
    EXPECT_EQ(loans().size(), 1);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   11"));
}

TEST_F(LoanScreens, JournalsSaveAndRefuseRepayments)
{
    // No balance is given in the row, so the screen has to work it out: 300 - 30 = 270.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   10', '      1', 300, 30, "
        "'501', '01/01/2025')");
    auto s = std::make_unique<qv::Tqvlntran>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(edit(s.get(), "edtloanno")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(s.get(), "edtbal")->text(), QStringLiteral("270.00"));
    type(edit(s.get(), "edtamt"), QStringLiteral("-50"));
    // The journal counts while it is still being typed: 270 - 50 = 220.
    EXPECT_EQ(edit(s.get(), "edtbal")->text(), QStringLiteral("220.00"));
    type(edit(s.get(), "edtrefer"), QStringLiteral("J1"));
    QTest::keyClick(edit(s.get(), "edtcomment"), Qt::Key_F9);
    // The typed minus is kept in the row, and the date is stored year first.
    EXPECT_EQ(trans(), QStringList{QStringLiteral("10|1|2025/03/31|J|-50")}) << dialogs->texts().join('\n').toStdString();
    // Worked out again after the save, the period's repayment capped only: 300 - 50.
    EXPECT_EQ(edit(s.get(), "edtbal")->text(), QStringLiteral("250.00"));

    auto* box = w<QComboBox>(s.get(), "cmbtype");
    box->setCurrentText(QStringLiteral("Repayment"));
    click(s.get(), "btnupdate");
    EXPECT_EQ(dialogs->last(), QStringLiteral("Transaction cannot be amended"));
    // Still the one journal from before: the refused repayment wrote nothing.
    EXPECT_EQ(trans().size(), 1);
}

TEST_F(LoanScreens, CalculateInterestAsksOnTheButtonAndRunsAtOnceOnF9)
{
    // The interest expected at the end rests on these figures: the balance is 1100 - 100 = 1000.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   10', '      1', 1100, 100, "
        "'501', '01/01/2025')");
    {
        auto s = std::make_unique<qv::Tqvloanint>();
        s->show();
        QApplication::processEvents();
        EXPECT_EQ(edit(s.get(), "edtamt")->text(), QStringLiteral("12.00"));
        type(edit(s.get(), "edtamt"), QStringLiteral("100.5"));
        // Anything over 100 is refused; the 24 typed next is the rate that the run uses.
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid Percentage"));
        type(edit(s.get(), "edtamt"), QStringLiteral("24"));
        // Answers the button's question with No, after which no transaction may have been written.
        dialogs->answer(qv::Answer::No);
        click(s.get(), "btncalc");
        EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Calculate Interest on outstanding loans?"));
        EXPECT_TRUE(trans().isEmpty());
        // Forgets the question already asked, so that the check after F9 sees only what F9 brought
        // up.
        dialogs->clear();
        QTest::keyClick(edit(s.get(), "edtamt"), Qt::Key_F9);
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Are you sure you want to Calculate Interest on outstanding loans?")));
        // 24 percent a year on 1000 is 240, and a twelfth of that for one month is 20.
        EXPECT_EQ(trans(), QStringList{QStringLiteral("10|1|2025/03/31|I|20")}) << dialogs->texts().join('\n').toStdString();
        // The screen closes itself after a completed run; after the answer No it was still there
        // to take the F9.
        EXPECT_FALSE(s->isVisible());
    }
}

// The registry as the menu uses it: a screen by its class name.
std::unique_ptr<QDialog> openByName(const char* name)
{
    qv::installLoanScreens();
    // The screen is made without a parent, so the returned pointer is its only owner and deletes
    // it at the end of the caller's scope.
    std::unique_ptr<QDialog> s(qv::screens().create(QString::fromLatin1(name), nullptr));
    // Reported but not stopped here; the callers that go on to use the screen check the pointer
    // again with ASSERT.
    EXPECT_NE(s, nullptr) << name;
    return s;
}

TEST_F(LoanScreens, JournalFileScreenWritesTheYearsJournalOnF9AndF5)
{
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
    // Two loans of the year before under different codes: 1000 on code 501 and 400 on code 503.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   10', '      1', 1000, 100, "
        "'501', '01/01/2024')");
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   10', '      2', 400, 0, "
        "'503', '01/01/2024')");
    // A journal of the year before goes to the initial loan, one of February to its month.
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TRANDATE) values "
        "('ABC', '   10', '      1', '2024/12/20', 'J', 250, 2024, 12, '20/12/2024')");
    sql("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD, L5TRANDATE) values "
        "('ABC', '   10', '      1', '2025/02/28', 'R', 100, 2025, 2, '28/02/2025')");
    // Shared by both cases, so the second run writes over the first one's file.
    QTemporaryDir dir;
    const struct {
        const char* what;
        bool specific;     // only code 501
        Qt::Key key;
        // The loans plus the 250 journal of 2024: 1000 + 400 + 250 = 1650 for all codes, 1000 +
        // 250 = 1250 for code 501 alone.
        const char* initial;
        // The initial amount less 100 repaid in February and 100 due this period: 1650 - 200 =
        // 1450, and 1250 - 200 = 1050.
        const char* balance;
    } cases[] = {{"all codes, F9", false, Qt::Key_F9, "1650.00", "1450.00"}, {"code 501 only, F5", true, Qt::Key_F5, "1250.00", "1050.00"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto s = openByName("Tqvelntran");
        ASSERT_NE(s, nullptr);
        s->show();
        QApplication::processEvents();
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Journal Transaction CSV File"));
        EXPECT_EQ(edit(s.get(), "edtscryear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(edit(s.get(), "edtfilename")->text(), QStringLiteral("ABCLoanJnl.csv"));
        // One pay point: its first and last employee are offered.
            EXPECT_EQ(edit(s.get(), "edtfrommanno")->text(), QStringLiteral("   10"));
        // Employee 11 is offered as the end of the range although he has no loan; the file then
        // lists employee 10 alone.
        EXPECT_EQ(edit(s.get(), "edttomanno")->text(), QStringLiteral("   11"));
        type(edit(s.get(), "edtfolder"), dir.path());
        if (k.specific) {
            // Choosing "Yes" brings in the first code, 501, without it being typed.
            w<QComboBox>(s.get(), "cmbspecific")->setCurrentText(QStringLiteral("Yes"));
            EXPECT_EQ(edit(s.get(), "edtdedn")->text(), QStringLiteral("501"));
        }
        QTest::keyClick(w<QPushButton>(s.get(), "btnexcel"), k.key);
        EXPECT_FALSE(s->isVisible()) << dialogs->texts().join('\n').toStdString();
        QFile f(dir.filePath(QStringLiteral("ABCLoanJnl.csv")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The lines end in carriage return and line feed. Splitting at the line feed leaves the
        // carriage return on, which is why the expected lines end with it.
        QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_EQ(lines.size(), 5);   // title, headings, one employee, totals, and the empty rest
        // Only the start is compared, so a change of version does not break the test.
        EXPECT_TRUE(lines[0].startsWith("Toskane,Version ")) << lines[0].toStdString();
        // Balance: the amounts and the journal less the February repayment and this period's deduction.
        EXPECT_EQ(lines[2], QByteArray("1,Head Office,10,Tendai Moyo,") + k.initial +
                                ",0.00,100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,100," + k.balance + "\r");
        // One employee is printed, so the totals repeat that employee's figures; the repayment
        // column is left empty in this line.
        EXPECT_EQ(lines[3], QByteArray("Company Totals,1,Employees Printed,,") + k.initial +
                                ",0.00,100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,," + k.balance + "\r");
        // Nothing but the one file may be left in the folder, even after the second run.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ABCLoanJnl.csv")});
    }
}

// The journal file's range and folder come from the report engine's dialogs: a click on an
// employee box opens the range dialog, a click on the folder the folder dialog.
TEST_F(LoanScreens, JournalFileScreenTakesItsRangeAndFolderFromTheDialogs)
{
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
    // Both employees get the same loan, so only the chosen range can keep one of them out of the
    // file.
    for (const char* n : {"   10", "   11"})
        sql(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', ?, '      1', "
                           "500, 50, '501', '01/01/2024')"),
            {QString::fromLatin1(n)});
    QTemporaryDir dir;
    // A copy of the program-wide handlers. Those set below refer to local variables of this test
    // and must not outlive it.
    const auto saved = qv::rangeDialogs();
    QString kind;
    // Does what the range dialog does on acceptance: leaves the pay points in the context and the
    // employees in the shared variables, and returns true. It also notes which kind of range the
    // screen asked for.
    qv::rangeDialogs().showpprange = [&] {
        kind = ctx().kindletter;
        ctx().fromppt = ctx().toppt = QStringLiteral("  1");
        qv::vars().firstemp = qv::vars().lastemp = QStringLiteral("   11");
        return true;
    };
    // The chosen folder is handed back through the context, from where the screen copies it into
    // its field.
    qv::rangeDialogs().showexfolder = [&] {
        ctx().csvfolder = dir.path();
        return true;
    };
    auto s = openByName("Tqvelntran");
    ASSERT_NE(s, nullptr);
    s->show();
    QApplication::processEvents();
    QTest::mouseClick(edit(s.get(), "edtfrommanno"), Qt::LeftButton);
    EXPECT_EQ(kind, QStringLiteral("A"));
    // The screen opened with some range of its own; both boxes now show the employee from the
    // handler.
    EXPECT_EQ(edit(s.get(), "edtfrommanno")->text(), QStringLiteral("   11"));
    EXPECT_EQ(edit(s.get(), "edttomanno")->text(), QStringLiteral("   11"));
    QTest::mouseClick(edit(s.get(), "edtfolder"), Qt::LeftButton);
    EXPECT_EQ(edit(s.get(), "edtfolder")->text(), dir.path());
    QTest::keyClick(w<QPushButton>(s.get(), "btnexcel"), Qt::Key_F9);
    // Put back straight after the run, before the ASSERT below can leave the test.
    qv::rangeDialogs() = saved;
    EXPECT_FALSE(s->isVisible()) << dialogs->texts().join('\n').toStdString();
    QFile f(dir.filePath(QStringLiteral("ABCLoanJnl.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray body = f.readAll();
    EXPECT_TRUE(body.contains("11,Tendai Banda")) << body.toStdString();
    // Employee 10 has a loan as well, so his absence shows that the run used the range and not the
    // whole pay point.
    EXPECT_FALSE(body.contains("Tendai Moyo")) << body.toStdString();
}

TEST_F(LoanScreens, CorrectionScreenWithoutLoansMarksTheCompanyAndCloses)
{
    auto s = openByName("Tqvfixlntran");
    ASSERT_NE(s, nullptr);
    // Opening the screen is all the test does; it looks for loans, marks the company and closes by
    // itself.
    s->show();
    QApplication::processEvents();
    // The screen has closed by now, so isVisible would be false for both widgets; isHidden still
    // tells which of them was switched off.
    EXPECT_FALSE(w<QWidget>(s.get(), "lblnone")->isHidden());
    EXPECT_TRUE(w<QWidget>(s.get(), "btnfix")->isHidden());
    EXPECT_EQ(value(QStringLiteral("select p7flag78 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("G"));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(LoanScreens, OldLoansScreenDeletesLoansBeforeFebruary2009)
{
    // The day before the limit, the limit itself, and a loan without a date: the first is to go,
    // the other two to stay.
    const struct {
        const char* loanno;
        const char* date;
    } rows[] = {{"      1", "31/01/2009"}, {"      2", "01/02/2009"}, {"      3", ""}};
    for (const auto& r : rows) {
        sql(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6ACNT, L6DATE) values ('ABC', '   10', ?, 100, "
                           "10, '501', ?)"),
            {QString::fromLatin1(r.loanno), QString::fromLatin1(r.date)});
        // All three transactions are of 2008. Two must survive, which shows that they go by the
        // date of their loan and not by their own.
        sql(QStringLiteral("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD) values "
                           "('ABC', '   10', ?, '2008/12/25', 'R', 10, 2008, 12)"),
            {QString::fromLatin1(r.loanno)});
    }
    // Key_unknown marks the round that uses the button. The second round finds the old loan
    // already gone, so F9 must leave the same two loans and transactions.
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_F9}) {
        SCOPED_TRACE(key == Qt::Key_F9 ? "F9" : "button");
        auto s = openByName("Tqvdeloldloans");
        ASSERT_NE(s, nullptr);
        s->show();
        QApplication::processEvents();
        EXPECT_EQ(edit(s.get(), "edtcompany")->text(), QStringLiteral("ABC"));
        if (key == Qt::Key_F9) {
            QTest::keyClick(w<QPushButton>(s.get(), "btngen"), key);
            // The key leaves the screen open, while the button closes it.
            EXPECT_TRUE(s->isVisible());
        } else {
            click(s.get(), "btngen");
            EXPECT_FALSE(s->isVisible());
        }
        // The loan dated 31/01/2009 and its transaction are gone; the undated one is kept and named.
        QStringList kept;
        // The second part of the text from loans() is the loan number: "10|2|100|..." gives "2".
        for (const QString& l : loans()) kept << l.section(QLatin1Char('|'), 1, 1);
        EXPECT_EQ(kept, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(trans().size(), 2);
        EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 10 loan 3: date \"\""))) << dialogs->last().toStdString();
    }
}

// "Loan Transactions by Period": the folder from the folder dialog, the file picked in the list, a
// hostile file refused with the screen usable, then F9 imports and the screen closes.
TEST_F(LoanScreens, ImportScreenPicksAFileRefusesABadOneAndImportsOnF9)
{
    // The import needs a loan on file for employee 10; both files refer to its number 1.
    sql("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6BAL, L6ACNT, L6DATE) values ('ABC', '   10', '      1', 1000, "
        "100, 1000, '501', '01/01/2025')");
    // These two periods give the screen its offered range, 1 to 2, and the closing date
    // 28/02/2025.
    payDatesOfFirstTwoPeriods();
    QTemporaryDir dir;
    const QByteArray head = "Loan Transactions\r\nPay Point,Desc,Number,Surname,Loan,Date,Amount,Type,Refer,Period,Year,Desc,Comment,\r\n";
    auto write = [&](const char* name, const QByteArray& body) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + body);
    };
    write("bad.csv", "1,Head,10,Moyo,1,2025/02/28,1O0,R,,2,,Repayment,,\r\n");
    // Differs from the bad file in its amount alone. The year column is empty in both, so that
    // cannot be the reason for the refusal.
    write("good.csv", "1,Head,10,Moyo,1,2025/02/28,150,R,,2,,Repayment,,\r\n");
    const auto saved = qv::rangeDialogs();
    qv::rangeDialogs().showexfolder = [&] {
        ctx().csvfolder = dir.path();
        return true;
    };
    ctx().reportno = 1;
    // Says Yes to the question before the import, which names the full path of the file.
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    auto s = openByName("Tqvinlntran");
    ASSERT_NE(s, nullptr);
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Import Loan Transactions"));
    EXPECT_EQ(w<QPushButton>(s.get(), "btnread")->text(), QStringLiteral("&Import Excel File (F9)"));
    EXPECT_EQ(edit(s.get(), "edtfromperiod")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(s.get(), "edttoperiod")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(s.get(), "edttodate")->text(), QStringLiteral("28/02/2025"));
    // "Just Delete" changes the caption; back to "Import".
    auto* task = w<QComboBox>(s.get(), "cmbtask");
    task->setCurrentText(QStringLiteral("Just Delete"));
    // textActivated is emitted only when a user picks an entry, so it is sent by hand after the
    // text is set from code.
    emit task->textActivated(task->currentText());
    EXPECT_EQ(w<QPushButton>(s.get(), "btnread")->text(), QStringLiteral("&Delete  Transactions(F9)"));
    task->setCurrentText(QStringLiteral("Import"));
    emit task->textActivated(task->currentText());
    QTest::mouseClick(edit(s.get(), "edtfolder"), Qt::LeftButton);
    EXPECT_EQ(edit(s.get(), "edtfolder")->text(), dir.path());
    auto* list = w<QListWidget>(s.get(), "flbcurrent");
    // Both files must be listed before rows are chosen by number; row 0 is the bad one, as the
    // names are in alphabetical order.
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(0);   // bad.csv: a letter O in the amount
    // The name is shown without its extension.
    EXPECT_EQ(edit(s.get(), "edtfilename")->text(), QStringLiteral("bad"));
    EXPECT_FALSE(edit(s.get(), "edtmodified")->isHidden());
    QTest::keyClick(w<QPushButton>(s.get(), "btnread"), Qt::Key_F9);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Line 3, employee 10: the amount \"1O0\" is not a number")))
        << dialogs->last().toStdString();
    // The refused file left nothing behind, and the button is still there for another try with the
    // same screen.
    EXPECT_TRUE(trans().isEmpty());
    EXPECT_FALSE(w<QPushButton>(s.get(), "btnread")->isHidden());
    list->setCurrentRow(1);
    QTest::keyClick(w<QPushButton>(s.get(), "btnread"), Qt::Key_F9);
    EXPECT_FALSE(s->isVisible()) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to Import Loan Transactions from ") + dir.filePath(QStringLiteral("good.csv"))));
    // The amount keeps the sign it has in the file: a repayment of 150 is stored as 150.
    EXPECT_EQ(trans(), QStringList{QStringLiteral("10|1|2025/02/28|R|150")});
    EXPECT_EQ(value(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    // The folder handler refers to this test's own directory, so it must not stay set.
    qv::rangeDialogs() = saved;
}

// The interest run and the loan cost report show the company's code, name, tax year, period and
// pay date in read-only fields along the top (no pay update logged yet: period 1).
TEST_F(LoanScreens, InterestAndLoanCostScreensShowTheCompanysStatus)
{
    // The pay date is in July while the period expected below is 1, so the period shown cannot
    // have been taken from the date.
    sql("update QVCOMPANY set C2NAME = 'ABC Traders Ltd', C2TAXYEAR = 2025, C2PAYDATE = '31/07/2025' "
        "where C2COMP = 'ABC'");
    for (const char* name : {"Tqvloanint", "Tqvqgloancost"}) {
        SCOPED_TRACE(name);
        auto s = openByName(name);
        ASSERT_NE(s, nullptr);
        s->show();
        QApplication::processEvents();
        // The same five field names are looked up in both screens.
        const std::pair<const char*, const char*> shown[] = {{"edtcompany", "ABC"},
                                                             {"edtcompanyname", "ABC Traders Ltd"},
                                                             {"edttaxyear", "2025"},
                                                             {"edtperiod", "1"},
                                                             {"edtpaydate", "31/07/2025"}};
        for (const auto& [field, text] : shown) {
            QLineEdit* e = edit(s.get(), field);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->text().trimmed(), QString::fromLatin1(text)) << field;
            EXPECT_TRUE(e->isReadOnly()) << field;
        }
    }
}

TEST_F(LoanScreens, EachScreenFitsTheDisplayWithSaveAndExitInView)
{
    // The display that the screens must fit, in pixels.
    const QSize fit(1280, 720);
    std::vector<std::unique_ptr<QDialog>> screens;
    screens.push_back(std::make_unique<qv::Tqvleasyloan>());
    screens.push_back(std::make_unique<qv::Tqvlntran>());
    screens.push_back(std::make_unique<qv::Tqvloanint>());
    screens.push_back(std::make_unique<qv::Tqvelntran>());
    screens.push_back(std::make_unique<qv::Tqvinlntran>());
    for (auto& s : screens) {
        SCOPED_TRACE(s->objectName().toStdString());
        s->show();
        QApplication::processEvents();
        // The larger, in each direction, of what the layout needs and of the minimum set on the
        // screen; the window cannot be made smaller than that.
        const QSize least = s->minimumSizeHint().expandedTo(s->minimumSize());
        EXPECT_LE(least.width(), fit.width());
        EXPECT_LE(least.height(), fit.height());
        // Only shrinks: a screen already smaller than the display keeps its size.
        s->resize(s->size().boundedTo(fit));
        QApplication::processEvents();
        for (const char* name : {"btnupdate", "btnexcel", "btnread", "btnexit"}) {
            // Not each screen has all four buttons, so the search is made directly; the w helper
            // would report a missing one as a failure.
            auto* b = s->findChild<QPushButton*>(QString::fromLatin1(name));
            // Visible as far as the screen itself is concerned; a button that the screen has
            // hidden need not fit.
            if (!b || !b->isVisibleTo(s.get())) continue;
            // The button may sit inside a panel, so its corner is first converted to the screen's
            // coordinates. The whole button must lie inside, not just its corner.
            EXPECT_TRUE(s->rect().contains(QRect(b->mapTo(s.get(), QPoint(0, 0)), b->size()))) << name;
        }
        s->hide();
    }
}

} // namespace
