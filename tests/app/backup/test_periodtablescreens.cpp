// "Export Tables" and "Import Tables" from their main-menu items, driven offscreen by widget name:
// a period written from the company and read back into it after its rows were changed, another
// company's rows with the same numbers untouched; "Justify Columns" with its gauge.
#include "app/qvmenuscr.h"
#include "backup/periodtables.h"
#include "screens/backup/backupscreens.h"
#include "screens/backup/folderlists.h"
#include "screens/common/screenregistry.h"
#include "menufixture.h"
#include "platform/folders.h"
#include "support/tablerows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

using qv::ctx;

namespace {

// Each test assigns drive and then clicks a menu item. The click opens the screen through the
// modal runner set in SetUp, which calls drive while the dialog is on show, so drive must be
// assigned before the click. What the screen did is checked inside drive, or after the click from
// shown, dialogs, the database and the files.
class PeriodTableScreens : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // Copied before the three hooks below are replaced, because TearDown puts this copy back
        // for the tests that follow.
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values ('ABC', 'Abc Ltd', 6, 2024, 'Zim')");
        sql("insert into qvparam (p7comp, p7flag87, p7flag88, p7flag89) values ('ABC', 'Y', 'N', 'Y')");
        // The context is filled by hand to agree with the company row above; the tests expect ABC
        // and 2024 in the screens' boxes. The company stands at period 6, so the seeded period 5
        // lies before the current one.
        ctx().c2name = QStringLiteral("Abc Ltd");
        ctx().c2taxyear = 2024;
        ctx().viewyear = 2024;
        ctx().compfolder = QStringLiteral("ABC");
        for (const char* comp : {"ABC", "XYZ"}) {
            // A period as an older release kept it: the number "123", the cost centre and the pay
            // point "1" not justified (what Justify Columns mends; this program's runs key every
            // row by the justified codes), an account text with a comma and quotes for the file's
            // quoting; in both companies (two companies in one file).
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1net, t1cost, t1ppt, t1nstacnt) values (?, '123', 2024, 5, 100.25, 80, '1', '1', 'a, \"b\"')",
                {comp});
            // The company-total row of that older release's period.
            sql("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values (?, '999', 2024, 5, 100.25)", {comp});
        }
        qv::installBackupScreens();
        // Takes the place of a blocking modal loop. The dialog is really shown, since the
        // isVisible checks on its child widgets would be false in a hidden window. A dialog that
        // drive leaves open is rejected here, so a click on the menu always comes back.
        qv::screens().setModalRunner([this](QDialog* d) {
            shown << d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            // The opener gets 0, the value of QDialog::Rejected, even when the screen closed
            // itself, so the tests judge by visibility and results and not by this code.
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the screens, the runner and the replaced hooks it was built
        // with are still in place.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner's lambda holds this fixture's pointer; leaving it installed would let a later
        // dialog call into a destroyed fixture.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // Finds a widget by object name and type. EXPECT_NE does not stop the test: a missing widget
    // is reported by name and null is still returned.
    template <class T>
    T* child(QDialog* d, const char* name)
    {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends a screen to the test's temporary folder. The cast is unchecked, so it relies on the
    // widget named directto having been created as a DirectoryList.
    void pointAt(QDialog* d)
    {
        static_cast<qv::DirectoryList*>(child<QListWidget>(d, "directto"))->setFolder(out.path());
    }

    qvtest::TempRoot root;
    // The export writes here and the import reads the same files back; the folder is deleted with
    // the fixture.
    QTemporaryDir out;
    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // Runs inside the menu click. When it is empty, a dialog is just shown and rejected.
    std::function<void(QDialog*)> drive;
    // Object names of the dialogs in the order they opened, added up over all the clicks of one
    // test.
    QStringList shown;
};

} // namespace

TEST_F(PeriodTableScreens, ExportThenImportFromTheMenuPutsThePeriodBack)
{
    drive = [this](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "edtcompany")->text(), QStringLiteral("ABC"));
        EXPECT_EQ(child<QLineEdit>(d, "edtscryear")->text(), QStringLiteral("2024"));
        EXPECT_FALSE(child<QLineEdit>(d, "edttoperiod")->isVisible());
        child<QComboBox>(d, "cmbslow")->setCurrentText("Yes");
        EXPECT_TRUE(child<QLineEdit>(d, "edttoperiod")->isVisible());
        // The box stood at Yes, so reading No afterwards shows that an unknown entry is turned
        // into No and not merely ignored.
        child<QComboBox>(d, "cmbslow")->setCurrentText("Maybe");
        EXPECT_EQ(child<QComboBox>(d, "cmbslow")->currentText(), QStringLiteral("No"));
        child<QLineEdit>(d, "edtfromperiod")->setText("5");
        pointAt(d);
        EXPECT_EQ(child<QLineEdit>(d, "edtdirectto")->text(), QDir(out.path()).absolutePath());
        child<QPushButton>(d, "imgexport")->click();
        // The list shows the five exported files without the test refreshing it.
        EXPECT_EQ(child<QListWidget>(d, "flbcurrent")->count(), 5);
    };
    menu->click("ExportTables1");
    ASSERT_EQ(shown, QStringList{"Tqvexport"});
    EXPECT_TRUE(dialogs->saw("EXPORT COMPLETE!")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("QVTRAN Period 5 Year 2024.csv")));

    // Taken after the export and before the rows are changed, so equality at the end means the
    // import undid both the update and the added row.
    const QStringList before = qvtest::tableRows("qvtran", false) + qvtest::tableRows("qvcotots", false);
    sql("update qvtran set t1gross = 1, t1nstacnt = 'x' where t1comp = 'ABC'");
    // A row of the exported period added after the export, by hand as a change made elsewhere
    // would be: the import of the period's file takes it out again.
    sql("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values ('ABC', '  1', 2024, 5, 7)");
    drive = [this](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbytd")->currentText(), QStringLiteral("Yes"));
        EXPECT_FALSE(child<QProgressBar>(d, "gaugeImportProgress")->isVisible());
        child<QLineEdit>(d, "edtfromperiod")->setText("5");
        pointAt(d);
        EXPECT_EQ(child<QListWidget>(d, "flbcurrent")->count(), 5);
        child<QPushButton>(d, "imgimport")->click();
    };
    // Clears the export's messages, so the texts checked below come from the import.
    dialogs->clear();
    menu->click("IportTables1");
    // shown still holds Tqvexport from the first click, hence last() and not a comparison of the
    // whole list.
    EXPECT_EQ(shown.last(), QStringLiteral("Tqvimport"));
    EXPECT_TRUE(dialogs->saw("Are you sure you want to import period 5 of year 2024?"));
    EXPECT_EQ(qvtest::tableRows("qvtran", false) + qvtest::tableRows("qvcotots", false), before);
}

TEST_F(PeriodTableScreens, JustifyColumnsFromTheImportScreen)
{
    drive = [this](QDialog* d) {
        child<QLineEdit>(d, "edtfromperiod")->setText("5");
        child<QPushButton>(d, "btnjustifycolumns")->click();
        // click() returns after the button's work is done, so the gauge already stands at its end
        // value.
        EXPECT_EQ(child<QProgressBar>(d, "gaugeImportProgress")->value(), 100);
        EXPECT_FALSE(child<QLabel>(d, "lbljustify")->isVisible());
    };
    menu->click("IportTables1");
    EXPECT_EQ(dialogs->last(), QStringLiteral("column correction completed!"));
    // The three codes are padded on the left to widths 5, 6 and 3: "123" becomes two spaces and
    // 123, the cost centre "1" gets five spaces and the pay point "1" gets two, 14 characters in
    // all.
    EXPECT_EQ(value("select t1number || t1cost || t1ppt from qvtran where t1comp = 'ABC'").toString(), QStringLiteral("  123     1  1"));
    // Left padding would make the first three characters "  1". Taking three also keeps blanks at
    // the end of the column out of the comparison.
    EXPECT_EQ(value("select t1number from qvtran where t1comp = 'XYZ'").toString().left(3), QStringLiteral("123"));
}

TEST_F(PeriodTableScreens, ExcelFileCreationWritesItsSectionsFromTheMenu)
{
    sql("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'One')");
    sql("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1endyr) values ('ABC', '  123', '  1', 'Moyo', 0)");
    // Same number and pay point in another company: the file must pick its rows by company, not by
    // number alone.
    sql("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1endyr) values ('XYZ', '  123', '  1', 'Other', 0)");
    // Filled in by the first drive and used after that dialog has closed, to find the files
    // written.
    QString folder;
    drive = [&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "edtscryear")->text(), QStringLiteral("2024"));
        EXPECT_FALSE(child<QLineEdit>(d, "edtfromperiod")->isVisible());
        folder = child<QLineEdit>(d, "edtfolder")->text();
        child<QPushButton>(d, "btnmaster")->click();
        // The suggested name ends in a blank, which is why the file opened below is "ABC master
        // 2024 .csv".
        EXPECT_EQ(child<QLineEdit>(d, "edtfilename")->text(), QStringLiteral("ABC master 2024 "));
    };
    menu->click("excelfilesdiscio_exportfiles_majorexcelfiles");
    ASSERT_EQ(shown, QStringList{"qvexcel"});
    // A file that cannot be opened gives empty bytes, so the count of line ends below fails with
    // 0.
    const QByteArray master = [&] {
        QFile f(QDir(folder).filePath("ABC master 2024 .csv"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // One line end for the captions and one for Moyo; a third would mean another company's
    // employee got in.
    EXPECT_EQ(master.count("\r\n"), 2) << master.constData();
    EXPECT_TRUE(master.contains("\"  123\",\"  1\",\"\",\"Moyo\""));
    EXPECT_FALSE(master.contains("\"Other\""));

    // "Create All Files" answered No leaves the screen and writes nothing more
    QDir(folder).removeRecursively();
    // Queued before the click, because the question is asked and answered while the button's click
    // is still running.
    dialogs->answer(qv::Answer::No);
    drive = [&](QDialog* d) {
        child<QPushButton>(d, "btnallfiles")->click();
        EXPECT_FALSE(d->isVisible());
    };
    menu->click("excelfilesdiscio_exportfiles_majorexcelfiles");
    EXPECT_TRUE(dialogs->saw("Do you want to Create All the Excel Files? "));
    // The folder was removed above, and entryList is also empty for a folder that does not exist,
    // so this holds whether or not the screen made it again.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // F9 answered Yes: the fourteen sections of the run, without ytdallow, ytddedn and ytdmoney
    drive = [&](QDialog* d) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. It goes to an edit box, as F9 would with the cursor in a field.
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(child<QLineEdit>(d, "edtfolder"), &f9);
        EXPECT_FALSE(d->isVisible());
    };
    menu->click("excelfilesdiscio_exportfiles_majorexcelfiles");
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 14) << files.join('|').toStdString();
    for (const QString& f : files) EXPECT_FALSE(f.contains("ytdallow") || f.contains("ytddedn") || f.contains("ytdmoney")) << f.toStdString();
}

TEST_F(PeriodTableScreens, SplitInputReadsAnotherCompanysFilesWithF9)
{
    const QString folder = qv::joinPath(qv::joinPath(qv::filesFolder(), "XYZ"), "csv");
    QDir().mkpath(folder);
    // A failed ASSERT leaves just this lambda, not the test. The file is closed when the lambda
    // ends, so its bytes are on disk before the screen reads them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A whole master line as the export writes it: 44 values, the last never read.
    write("XYZ master 2024.csv", "\"Number\",\"Ppt\"\r\n\"  555\",\"  1\",\"N\",\"Moyo\",\"Tendai\"" + QByteArray(",\"\"").repeated(38) + ",\"x\"\r\n");
    // The same number under XYZ with another name, so a row written to the wrong company would
    // show.
    sql("insert into qvmaster (m1comp, m1number, m1ppt, m1name) values ('XYZ', '  555', '  1', 'Other')");
    auto press = [](QWidget* w, int key) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    };
    // the personal file is missing: named, nothing read, the screen stays
    drive = [&](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "cmball")->currentText(), QStringLiteral("Yes"));
        EXPECT_FALSE(child<QComboBox>(d, "cmbmaster")->isVisible());
        child<QComboBox>(d, "cmball")->setCurrentText("No");
        EXPECT_TRUE(child<QComboBox>(d, "cmbmaster")->isVisible());
        EXPECT_FALSE(child<QComboBox>(d, "cmbytd")->isVisible());
        child<QComboBox>(d, "cmbmaster")->setCurrentText("Yes");
        // With these at No, the master choice is left alone, and it still asks for the personal
        // file as well as the master file.
        for (const char* b : {"cmbtrans", "cmbcurrent", "cmbytdallow", "cmbytddedn", "cmbmoney", "cmbleave", "cmbother", "cmbstart"})
            child<QComboBox>(d, b)->setCurrentText("No");
        child<QLineEdit>(d, "edtincomp")->setText("XYZ");
        press(child<QLineEdit>(d, "edtincomp"), Qt::Key_F9);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "btnread")->isVisible());
        write("XYZ personal 2024.csv", "\"Number\"\r\n");
        // The second press works in the same open dialog; a personal file with a caption line and
        // no employees is enough for the read to go through.
        press(child<QLineEdit>(d, "edtincomp"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
        // the progress boxes and the grid show what was read
        EXPECT_EQ(child<QLineEdit>(d, "edtnumber")->text(), QStringLiteral("  555"));
        EXPECT_EQ(child<QLineEdit>(d, "edtname")->text(), QStringLiteral("Moyo"));
        EXPECT_EQ(child<QLineEdit>(d, "edtempcount")->text(), QStringLiteral("1"));
        auto* grid = child<QTableWidget>(d, "dbgmaster");
        // Stops here on an empty grid, since item(0, 0) would then be null.
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("  555"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("  1"));
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Moyo"));
    };
    menu->click("QuorinSplitInput1");
    ASSERT_EQ(shown, QStringList{"qvsplit"});
    EXPECT_TRUE(dialogs->saw("Do you want to Input this information? "));
    // The message carries a full path that differs from run to run, so its fixed parts are
    // matched, and one fitting text among all those shown is enough.
    bool named = false;
    for (const QString& t : dialogs->texts()) named = named || (t.startsWith("File ") && t.contains("XYZ personal 2024.csv") && t.contains(" does not exist."));
    EXPECT_TRUE(named) << dialogs->texts().join('|').toStdString();
    // XYZ named the folder the files came from, while the rows go to the open company: ABC gains
    // Moyo and XYZ keeps Other.
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'ABC' and m1number = '  555'"), QStringLiteral("Moyo"));
    EXPECT_EQ(text("select m1name from qvmaster where m1comp = 'XYZ' and m1number = '  555'"), QStringLiteral("Other"));
    // Reading from another company's folder must leave the open company's own folder in the
    // context.
    EXPECT_EQ(ctx().compfolder, QStringLiteral("ABC"));
}
