// "Import User Defined CSV File" opened from its menu item, offscreen: the layout list, a typed
// number not on file, the confirmation, the run and the screen closing after it; Cancel writes
// nothing; F9 runs without the question; another company's rows untouched.
#include "inputmenufixture.h"
#include "screens/input/qvinuserscr.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using qv::ctx;

namespace {

// Runs the CSV import through its screen and compares the database before and after. A layout row
// in qvreport says what the file's columns hold, so a test settles on a layout, sets the file
// name, starts the run by button or F9, and reads back earnings, job titles and p7flag87. A typed
// number that can't be used puts the box back to the layout shown before, and the run follows the
// box. Messages collect in one recorder shared by the steps of a test, so it is cleared before a
// step whose messages are checked.
constexpr const char* kItem = "reports_otheroptions_userdefinedreports_importuserdefinedcsvfile";

// XYZ holds the same two layouts as ABC and an employee with the same number, 00010. A list or an
// import without the company filter would show up as extra grid rows or a changed Clerk.
class UserImportMenu : public InputMenuTest {
protected:
    QTemporaryDir dir;
    QString path;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp in ('ABC', 'XYZ')"));
        // Table and context both start at Y, so an N read back later shows that the run changed
        // it.
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        for (const char* comp : {"ABC", "XYZ"}) {
            // Layout 5: allowance 7 and the job title; layout 21: a Period layout of the salary.
            sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2rdnames, r2ftype1, r2code1, r2ftype2, r2code2) "
                               "values (?, 5, 'Overtime', 'M', 'N', 1, 7, 4, 9)"),
                {QString::fromLatin1(comp)});
            sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2rdnames, r2ftype1, r2code1) values (?, 21, 'History', 'P', 'N', 1, 0)"),
                {QString::fromLatin1(comp)});
        }
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1job, m1current, m1absent, m1exemp, m1endyr, m1enddm) "
                           "values ('XYZ', '00010', '  1', 'Other', 'Clerk', 'Y', 'N', 'N', 0, 0)"));
        qv::installUserImportScreen();
        menu->FormActivate();
        path = dir.filePath(QStringLiteral("user.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Two heading lines come before the data, matching the 2 the screen shows in edtlines. The
        // data row carries number 10, 12.5 for allowance 7 and the job title Driver, then an End
        // field.
        f.write("Layout\nNumber,Amount,Job\n10,12.5,Driver,End\n");
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    // Puts earnings and job titles of both companies into one string, so a single comparison
    // notices a change in either table. An employee without a job ends in an empty field, as in
    // ABC|00011|.
    QString state()
    {
        return rows(QStringLiteral("select e2comp, e2number, e2allow, e2amt from qvearn order by e2comp, e2number")) + QStringLiteral(" / ")
               + rows(QStringLiteral("select m1comp, m1number, m1job from qvmaster order by m1comp, m1number"));
    }
};

TEST_F(UserImportMenu, LayoutFromTheMenuImportsAndCloses)
{
    QString asked;
    openFromMenu(kItem, "qvinuser", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgreport");
        // A failed ASSERT_EQ leaves this callback alone: the modal runner then closes the dialog,
        // and the checks after openFromMenu still run.
        ASSERT_EQ(grid->rowCount(), 2);   // this company's layouts only
        EXPECT_EQ(e(d, "edtrepno")->text(), QStringLiteral("5"));
        EXPECT_EQ(e(d, "edtlines")->text(), QStringLiteral("2"));
        EXPECT_EQ(w<QComboBox>(d, "cmbppt")->currentText(), QStringLiteral("No"));
        // A typed number not on file: refused, the box gets its text back.
        auto* scr = static_cast<qv::Tqvinuser*>(d);
        // Called on the screen directly, which relies on the menu having opened a Tqvinuser, as
        // static_cast doesn't check that. 44 is neither on file nor a built-in layout.
        EXPECT_FALSE(scr->chooseLayout(44));
        EXPECT_EQ(e(d, "edtrepno")->text(), QStringLiteral("5"));
        // The button before a file is chosen.
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(dialogs->saw(qv::kDoubleClickFile));
        EXPECT_TRUE(d->isVisible());
        // Without this the missing-file message would still be the first text, and asked would
        // pick it up instead of the confirmation.
        dialogs->clear();
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        // first() needs a list that isn't empty. If nothing was asked, the empty string fails the
        // comparison below in the normal way.
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(asked, QStringLiteral("You are about to Import Report Number 5 Overtime from ") + path);
    // The 10 in the file is matched to 00010. Employee 00011 has no line in it and stays without a
    // job.
    EXPECT_EQ(state(), QStringLiteral("ABC|00010|7|12.5 / ABC|00010|Driver;ABC|00011|;XYZ|00010|Clerk"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(UserImportMenu, CancelWritesNothingAndF9RunsWithoutTheQuestion)
{
    const QString before = state();
    dialogs->answer(qv::Answer::Cancel);
    openFromMenu(kItem, "qvinuser", [&](QDialog* d) {
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        // Cancel leaves the screen open, so here it is the modal runner that closes it. The flag
        // check below therefore also covers leaving the screen without a run.
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(state(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));   // left without an import, the pay stays generated
    // The cancelled run has recorded its question; left in place, it would fail the loop that
    // checks F9 asks nothing.
    dialogs->clear();
    openFromMenu(kItem, "qvinuser", [&](QDialog* d) {
        e(d, "edtfilename")->setText(path);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    // The same result as the button gives, so F9 skips the question but not the work.
    EXPECT_EQ(state(), QStringLiteral("ABC|00010|7|12.5 / ABC|00010|Driver;ABC|00011|;XYZ|00010|Clerk"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));   // the import marks the pay to be generated again
}

TEST_F(UserImportMenu, APredefinedNumberNotOnFileIsSetUpAndImported)
{
    // Lists the layouts of both companies, so a row set up under the wrong one would be seen.
    const auto reports = [this] { return rows(QStringLiteral("select r2comp, r2repno, r2name from qvreport order by r2comp, r2repno")); };
    const QString before = reports();
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("Hours\nNumber,Allow 1,Allow 2,Short Time\n10,8,3,1.5,End\n");
    // f stays in scope during the import, so this close is what gets the bytes to disk before the
    // screen reads them.
    f.close();
    QString asked;
    openFromMenu(kItem, "qvinuser", [&](QDialog* d) {
        auto* number = e(d, "edtrepno");
        const auto type = [&](const char* text) {
            // Typed over the shown number, then the box is left.
            number->setText(QString::fromLatin1(text));
            // setText doesn't emit editingFinished, so the signal that makes the screen look up
            // the number is raised by hand.
            emit number->editingFinished();
        };
        // Numbers without a built-in layout: refused as before, nothing written.
        for (const char* n : {"102", "400", "44"}) {
            dialogs->clear();
            type(n);
            EXPECT_TRUE(dialogs->saw(qv::kValidReportNumber)) << n;
            EXPECT_EQ(number->text(), QStringLiteral("5")) << n;
            EXPECT_EQ(e(d, "edtrepname")->text(), QStringLiteral("Overtime")) << n;
        }
        EXPECT_EQ(reports(), before);
        // 401 is kept and shown as 400.
        dialogs->clear();
        type("401");
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
        EXPECT_EQ(number->text(), QStringLiteral("400"));
        EXPECT_EQ(e(d, "edtrepname")->text(), QStringLiteral("Current Pay Highlights"));
        // The hours layout: written, listed, shown, then imported.
        type("110");
        EXPECT_EQ(number->text(), QStringLiteral("110"));
        EXPECT_EQ(e(d, "edtrepname")->text(), QStringLiteral("Current Hours Worked"));
        // Layouts 5 and 21 from SetUp plus the 400 and 110 just added.
        EXPECT_EQ(w<QTableWidget>(d, "dbgreport")->rowCount(), 4);
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    // Layout 400 stays on file although the run used 110, and XYZ gains neither.
    EXPECT_EQ(reports(), QStringLiteral("ABC|5|Overtime;ABC|21|History;ABC|110|Current Hours Worked;ABC|400|Current Pay Highlights;"
                                        "XYZ|5|Overtime;XYZ|21|History"));
    EXPECT_EQ(asked, QStringLiteral("You are about to Import Report Number 110 Current Hours Worked from ") + path);
    // The data row 10,8,3,1.5 follows the layout's order: 8 goes to allowance 1, 3 to allowance 2,
    // and 1.5 to the employee's short time, checked next.
    EXPECT_EQ(rows(QStringLiteral("select e2comp, e2number, e2allow, e2amt from qvearn order by e2comp, e2number, e2allow")),
              QStringLiteral("ABC|00010|1|8;ABC|00010|2|3"));
    EXPECT_EQ(text(QStringLiteral("select m1stime from qvmaster where m1comp = 'ABC' and m1number = '00010'")), QStringLiteral("1.5"));
}

TEST_F(UserImportMenu, AFailedSetUpKeepsTheShownLayout)
{
    // The trigger makes the database refuse a row numbered 303 and let others through, so the
    // set-up fails at the write and not at the check of the number.
    sql(QStringLiteral("create exception report_refused 'report row refused'"));
    sql(QStringLiteral("create trigger report_refuse for QVREPORT before insert or update as "
                       "begin if (new.R2REPNO = 303) then exception report_refused; end"));
    // Firebird puts schema changes into effect at commit, so the trigger must be committed before
    // the screen tries to write the row.
    qv::dm().ibquorin.commit();
    QString asked;
    openFromMenu(kItem, "qvinuser", [&](QDialog* d) {
        auto* number = e(d, "edtrepno");
        number->setText(QStringLiteral("303"));
        emit number->editingFinished();
        // The database's own text has to reach the user in place of the message for an invalid
        // number. Both failures put the box back to 5, so the message is what tells them apart.
        EXPECT_TRUE(dialogs->last().contains(QStringLiteral("report row refused"))) << dialogs->last().toStdString();
        EXPECT_FALSE(dialogs->saw(qv::kValidReportNumber));
        EXPECT_EQ(number->text(), QStringLiteral("5"));
        EXPECT_EQ(e(d, "edtrepname")->text(), QStringLiteral("Overtime"));
        dialogs->clear();
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
    });
    // The run reads the layout shown, not the one that could not be written.
    EXPECT_EQ(asked, QStringLiteral("You are about to Import Report Number 5 Overtime from ") + path);
    // Counts across companies, as the refused row must not exist under either.
    EXPECT_EQ(text(QStringLiteral("select count(*) from qvreport where r2repno = 303")), QStringLiteral("0"));
    // The same state as a plain import with layout 5, so the failed write doesn't disturb the run
    // that follows it.
    EXPECT_EQ(state(), QStringLiteral("ABC|00010|7|12.5 / ABC|00010|Driver;ABC|00011|;XYZ|00010|Clerk"));
}

} // namespace
