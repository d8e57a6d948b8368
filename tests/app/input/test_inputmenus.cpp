// The leave, medical expense, gratuity and standard import screens opened from their real items of
// the main menu, offscreen, each doing one thing a clerk does there: a leave transaction added
// through the dialog, an expense saved, a gratuity payment looked up, an allowance file imported
// from both import items.
#include "inputmenufixture.h"
#include "common/calendar.h"
#include "screens/employees/employeescreens.h"
#include "screens/input/importscreens.h"
#include "screens/input/leaveaddscr.h"
#include "screens/input/leavecapscr.h"
#include "screens/input/mexpscr.h"
#include "screens/common/rangehandlers.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using qv::ctx;

namespace {

// Each test seeds rows for company ABC, opens a screen through its menu item with openFromMenu and
// works the widgets by name inside a callback. That callback also runs for dialogs the screen
// opens in turn, so tests that expect several branch on objectName. Answers to questions are
// queued in dialogs before the click that raises them. What the callback sees is copied to locals
// and compared, with the rows written, after openFromMenu returns. ImportMenus extends the fixture
// with an allowance code and a csv file in a temporary folder.
class InputMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the update below changes a qvparam row that must
        // already exist, and an update that matches no row alters nothing and reports no error.
        InputMenuTest::SetUp();
        sql(QStringLiteral("update qvparam set p7flag71 = 'N' where p7comp = 'ABC'"));
        // Periods 1 and 2 are given pay dates, the last being 28/02/2025. The leave test's date of
        // 10/03/2025 falls after both, and its row is expected in period 3.
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, 1, '31/01/2025')"));
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, 2, '28/02/2025')"));
        qv::installImportScreens();
    }
};

// A clerk of a Zimbabwean company paying gratuities reaches every one of these items.
TEST_F(InputMenus, TheItemsAreReachable)
{
    // The two flags are set in the running context and in the stored row alike, so they agree
    // whichever is read. FormActivate is called after both, so that the menu works from the new
    // values.
    ctx().p7flag12 = QStringLiteral("Y");
    ctx().p7flag72 = QStringLiteral("N");
    sql(QStringLiteral("update qvparam set p7flag12 = 'Y', p7flag72 = 'N' where p7comp = 'ABC'"));
    menu->FormActivate();
    for (const char* item : {"CaptureLeave1", "medexp", "ytdenquiries_othertransactions_gratuitypayments", "ReadExcelAllowance1",
                             "ImportNetPay1", "Monetary1"})
        EXPECT_TRUE(menu->reachable(QString::fromLatin1(item))) << item;
}

// ---- leave ----

TEST_F(InputMenus, CaptureLeaveAddsATransactionThroughTheDialogAndShowsTheRow)
{
    sql(QStringLiteral("insert into qvlvetype (l2comp, l2lvetype, l2desc) values ('ABC', 'LE', 'Normal Leave')"));
    // An opening balance of 12 days dated in tax year 2024: it makes the leave due 12.000, yet
    // stays out of the grid, which is expected to show one row, the one added for 2025.
    sql(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, "
                       "l3actyear, l3datefrom) values ('ABC', '00010', 2024, 12, 'LE', 'B', '2024/12/31', 12, 2024, '2024/12/31')"));
    // The starting values of gridRows and due cannot match what is expected below, so the test
    // fails if the callback stops early or the new row is not found.
    int gridRows = -1;
    QString due;
    // The callback runs first for qvlvecap. Its click on btnchg opens qvlveadd, for which the same
    // callback runs again and returns early; the outer call then goes on and reads the refreshed
    // grid.
    openFromMenu("CaptureLeave1", "qvlvecap", [&](QDialog* d) {
        if (d->objectName() == QLatin1String("qvlveadd")) {
            // the transaction dialog, opened by "&Add Transaction"
            e(d, "edtqty")->setText(QStringLiteral("3"));
            // Setting a date from code moves no focus, so the exit handler is called by hand,
            // before the update button is clicked. The cast relies on the objectName test above.
            w<QDateEdit>(d, "dtpfrom")->setDate(QDate(2025, 3, 10));
            static_cast<qv::Tqvlveadd*>(d)->dtpfromExit();
            w<QPushButton>(d, "btnupdate")->click();
            return;
        }
        EXPECT_FALSE(w<QWidget>(d, "dbgmaster")->isHidden()) << "list mode from the menu";
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00010"));
        EXPECT_EQ(e(d, "edtlvedue")->text(), QStringLiteral("12.000"));
        w<QPushButton>(d, "btnchg")->click();
        auto* grid = w<QTableWidget>(d, "dbgltran");
        gridRows = grid->rowCount();
        // The leave due is copied only when the row dated 10/03/2025 is in the grid, so one
        // comparison proves both the row and the sum, 12 - 3 = 9.000. A cell that was never filled
        // has a null item, hence the check before its text is read.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 6) && grid->item(r, 6)->text() == QLatin1String("10/03/2025"))
                due = e(d, "edtlvedue")->text();
    });
    EXPECT_EQ(opened, (QStringList{"qvlvecap", "qvlveadd"}));
    EXPECT_EQ(gridRows, 1) << "the year's rows: the new one";
    EXPECT_EQ(due, QStringLiteral("9.000")) << "the new row is in the grid and counted";
    // The 3 days typed are stored as -3, since leave taken lowers the balance, and the from-date
    // is kept as year/month/day. The filter on type T leaves out the opening balance, which is
    // type B.
    EXPECT_EQ(rows(QStringLiteral("select l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty from qvltran "
                                  "where l3comp = 'ABC' and l3ttype = 'T'")),
              QStringLiteral("00010|2025|3|LE|T|2025/03/10|-3"));
}

// The monetary details screen's buttons open the leave and expense screens on its own employee
// only.
TEST_F(InputMenus, MonetaryDetailsOpensLeaveAndExpensesForItsEmployee)
{
    qv::installEmployeeScreens();
    // Two employees are needed so that Next has somewhere to go: landing on 00011 shows that the
    // opened screens follow the current employee and not simply the first one.
    for (const char* n : {"00010", "00011"})
        sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2pensione, m2lveallow) values ('ABC', ?, 0, 0)"),
            {QString::fromLatin1(n)});
    QStringList seen;
    // This callback runs three times: for qvwage, which clicks the buttons and returns, and then
    // for each of the two screens those buttons open.
    openFromMenu("Monetary1", "qvwage", [&](QDialog* d) {
        if (d->objectName() == QLatin1String("qvwage")) {
            w<QPushButton>(d, "btnnext")->click();
            w<QPushButton>(d, "btnleave")->click();
            w<QPushButton>(d, "btnmedexp")->click();
            return;
        }
        QString shown;
        bool single = false;
        // qobject_cast gives null for a dialog of another class. Such a dialog would be noted with
        // an empty employee and as a list, which fails the comparison below.
        if (auto* cap = qobject_cast<qv::Tqvlvecap*>(d)) {
            single = cap->singleMode();
            shown = cap->shownEmployee();
        } else if (auto* exp = qobject_cast<qv::Tqvmexp*>(d)) {
            single = exp->singleMode();
            shown = exp->shownEmployee();
        }
        seen << d->objectName() + QLatin1Char(':') + shown + (single ? QStringLiteral(":single") : QStringLiteral(":list"));
        for (const char* name : {"dbgmaster", "btnnext", "btnprior"})
            EXPECT_TRUE(w<QWidget>(d, name)->isHidden()) << d->objectName().toStdString() << " " << name;
    });
    EXPECT_EQ(seen, (QStringList{"qvlvecap:00011:single", "qvmexp:00011:single"})) << dialogs->last().toStdString();
}

// ---- medical expenses ----

TEST_F(InputMenus, MedicalExpensesTakeonSavesAnExpense)
{
    // The test never enters a medical aid, yet the saved expense is expected to carry CIM, the
    // code inserted here.
    sql(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'CIM', 'Cimas')"));
    int gridRows = -1;
    openFromMenu("medexp", "qvmexp", [&](QDialog* d) {
        EXPECT_FALSE(w<QWidget>(d, "dbgmaster")->isHidden()) << "list mode from the menu";
        w<QPushButton>(d, "btnadd")->click();
        e(d, "edtrefer")->setText(QStringLiteral("1234"));
        e(d, "edtamt")->setText(QStringLiteral("45.50"));
        w<QPushButton>(d, "btnupdate")->click();
        gridRows = w<QTableWidget>(d, "dbgmedexp")->rowCount();
    });
    EXPECT_EQ(gridRows, 1);
    // There is no where clause, so an extra expense for any employee or company would show up too.
    // The amount typed as 45.50 reads back as the number 45.5.
    EXPECT_EQ(rows(QStringLiteral("select m5number, m5refer, m5amt, m5medaid from qvmedexp")),
              QStringLiteral("00010|1234|45.5|CIM"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
}

// ---- gratuity payments ----

TEST_F(InputMenus, GratuityPaymentsShowsATypedEmployeesPayment)
{
    sql(QStringLiteral("insert into qvservice (s2comp, s2number, s2year, s2period, s2date, s2amt, s2yrs) "
                       "values ('ABC', '00011', 2024, 6, '30/06/2024', 150, 14)"));
    QString amount;
    openFromMenu("ytdenquiries_othertransactions_gratuitypayments", "qvservtran", [&](QDialog* d) {
        QLineEdit* number = e(d, "edtempno");
        type(number, QStringLiteral("00011"));
        // Qt sends editingFinished on Return or when the box loses focus, so the signal is raised
        // here directly to start the lookup.
        emit number->editingFinished();
        auto* grid = w<QTableWidget>(d, "dbgtran");
        // The amount is read only when exactly one row is listed; with none or several it stays
        // empty and the check below fails.
        if (grid->rowCount() == 1) amount = grid->item(0, 5)->text();
    });
    EXPECT_EQ(amount, QStringLiteral("150.00"));
}

// ---- the standard import ----

class ImportMenus : public InputMenus {
protected:
    void SetUp() override
    {
        InputMenus::SetUp();
        // Both companies get the same code 3, and earnings() does not filter by company, so an
        // amount written to XYZ by mistake would appear in the result.
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 3, 'Bonus', '', 1)"));
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('XYZ', 3, 'Bonus', '', 1)"));
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs without
        // its folder and file.
        ASSERT_TRUE(folder.isValid());
        QFile f(folder.filePath(QStringLiteral("ABC bonus.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file gives employee numbers without leading zeros: 10 and 11 have to be matched to
        // 00010 and 00011. Closing the file writes it out before a screen reads it.
        f.write("No,Amount,Name\n10,80.25,Moyo\n11,40,Moyo\n");
        f.close();
        ctx().csvfolder = folder.path();
    }
    // Chooses code 3 in the allowance grid, the file in the list, and reads it: Yes to the question.
    void importBonus(QDialog* d)
    {
        auto* grid = w<QTableWidget>(d, "dbgallow");
        // The row is found by its code in column 0, not by position. The click goes to the
        // viewport because that is where an item view takes mouse events, and visualItemRect is in
        // viewport coordinates.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().toInt() == 3)
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
        // "No" goes with a file whose first column is the employee number; the bank file further
        // down starts with a pay point column and leaves this box alone.
        c(d, "cmbppt")->setCurrentText(QStringLiteral("No"));
        auto* list = w<QTreeWidget>(d, "ListView1");
        // A failed ASSERT here leaves only this helper; the callback that called it carries on.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        // The answer has to be queued before the click, because the question comes up while the
        // click is still being handled.
        dialogs->answer(qv::Answer::Yes);
        QTest::mouseClick(w<QPushButton>(d, "btnread"), Qt::LeftButton);
    }
    QString earnings() { return rows(QStringLiteral("select e2comp, e2number, e2allow, e2amt from qvearn order by e2number")); }

    QTemporaryDir folder;
};

TEST_F(ImportMenus, BothItemsImportAnAllowanceFile)
{
    for (const char* item : {"ReadExcelAllowance1", "ImportNetPay1"}) {
        SCOPED_TRACE(item);
        // Each pass starts afresh: with the earnings deleted and p7flag87 set to Y, the rows and
        // the N checked at the end can only come from this pass's run.
        sql(QStringLiteral("delete from qvearn"));
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        dialogs->clear();
        bool closed = false;
        openFromMenu(item, "qvinput", [&](QDialog* d) {
            EXPECT_EQ(c(d, "cmbad")->currentText(), QStringLiteral("Allowance"));
            importBonus(d);
            closed = !d->isVisible();
        });
        const QStringList confirms = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
        ASSERT_EQ(confirms.size(), 1) << dialogs->last().toStdString();
        // The double spaces belong to the expected text: "about to " is followed by a phrase that
        // itself begins with a space.
        EXPECT_EQ(confirms[0], QStringLiteral("You are about to  Import Allowance code  - 3 Bonus from ") +
                                   QFileInfo(folder.filePath(QStringLiteral("ABC bonus.csv"))).absoluteFilePath());
        EXPECT_TRUE(closed) << "the run ends by closing the screen";
        EXPECT_EQ(earnings(), QStringLiteral("ABC|00010|3|80.25;ABC|00011|3|40"));
        EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    }
}

// The status boxes show the company's place in the year. "Specific Pay Point", chosen through the
// pay-point range dialog, limits the runs with lists of their own (bank numbers here) to that pay
// point; an allowance file still reads against the tax year's employees.
TEST_F(ImportMenus, StatusBoxesAndOnePayPoint)
{
    sql(QStringLiteral("update qvcompany set c2taxyear = 2025, c2period = 3 where c2comp = 'ABC'"));
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Farm')"));
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Mine')"));
    sql(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 10, 'Bank')"));
    sql(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name) values ('ABC', 10, 5, 'Branch')"));
    // This puts 00011 in pay point 2 while 00010 stays in pay point 1, so a run limited to pay
    // point 2 can be told from a full one. Pay point keys are padded to three characters.
    sql(QStringLiteral("update qvmaster set m1ppt = '  2' where m1comp = 'ABC' and m1number = '00011'"));
    // rangeDialogs() hands out shared handlers, so a copy is kept and put back once both screens
    // have closed.
    qv::RangeDialogs saved = qv::rangeDialogs();
    // Stands in for the range dialog: it leaves the choice in the context and returns true, as if
    // the clerk had accepted it.
    qv::rangeDialogs().showpprange = [] {
        ctx().fromppt = QStringLiteral("  2");
        ctx().fromppttext = QStringLiteral("Mine");
        ctx().toppt = QStringLiteral("zzz");
        return true;
    };
    auto onePayPoint = [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbspecific")->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(e(d, "edtfromppt")->isVisible());
        c(d, "cmbspecific")->setCurrentText(QStringLiteral("Yes"));
        ASSERT_TRUE(e(d, "edtfromppt")->isVisible());
        EXPECT_EQ(e(d, "edtfromppt")->text(), QStringLiteral("  1"));   // the first pay point
        QTest::mouseClick(e(d, "edtfromppt"), Qt::LeftButton);
        EXPECT_EQ(e(d, "edtfromppt")->text(), QStringLiteral("  2"));
        EXPECT_EQ(e(d, "edtfrompptdesc")->text(), QStringLiteral("Mine"));
    };
    openFromMenu("ReadExcelAllowance1", "qvinput", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edttaxyear")->text(), QStringLiteral("2025"));
        // With the company in period 3, the updates box is expected to show 2, one less than the
        // period.
        EXPECT_EQ(e(d, "edtupdates")->text(), QStringLiteral("2"));
        EXPECT_EQ(e(d, "edtperiod")->text(), QStringLiteral("3"));
        EXPECT_EQ(e(d, "edtpdaysleft")->text(), QString::number(ctx().c2pdaysleft));   // as the start-up worked it out
        onePayPoint(d);
        importBonus(d);
    });
    // 00010 gets its amount although pay point 2 was chosen and it belongs to pay point 1.
    EXPECT_EQ(earnings(), QStringLiteral("ABC|00010|3|80.25;ABC|00011|3|40"));

    QFile f(folder.filePath(QStringLiteral("ABC bonus.csv")));
    // Truncating the same file keeps a single entry in the list, so item 0 is still the right one
    // to click.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Ppt,No,Bank,Branch\n1,10,10,5,x\n2,11,10,5,x\n");
    f.close();
    openFromMenu("ReadExcelAllowance1", "qvinput", [&](QDialog* d) {
        onePayPoint(d);
        QTest::mouseClick(w<QPushButton>(d, "btnoptions"), Qt::LeftButton);
        c(d, "cmbad")->setCurrentText(QStringLiteral("Bank No"));
        auto* list = w<QTreeWidget>(d, "ListView1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        dialogs->answer(qv::Answer::Yes);
        QTest::mouseClick(w<QPushButton>(d, "btnread"), Qt::LeftButton);
    });
    qv::rangeDialogs() = saved;
    EXPECT_EQ(rows(QStringLiteral("select m1number, m1bank, m1branch from qvmaster where m1comp = 'ABC' order by m1number")),
              QStringLiteral("00010|0|0;00011|10|5"));   // 00010 is of pay point 1
    EXPECT_EQ(dialogs->last(), QStringLiteral("1 line(s) imported. These lines were not imported:\nLine 2, employee 10: employee not found"));
}

// The question before a run, character for character, for kinds with a phrase of their own, the
// company's time caption and the chosen deduction, from both menu items; "No" reads nothing and
// leaves the screen open.
TEST_F(ImportMenus, TheQuestionOfEachKindFromBothItems)
{
    dedn(7, "Union Dues", "A", "N", "N");
    // The time caption H is what turns the "Days Worked" entry into "Import Hours Worked" in the
    // question.
    sql(QStringLiteral("update qvcompany set c2timehd = 'H' where c2comp = 'ABC'"));
    const QString file = QFileInfo(folder.filePath(QStringLiteral("ABC bonus.csv"))).absoluteFilePath();
    // Each entry of the box is paired with its phrase, spaces included. " Import Leave Taken "
    // ends in a space and is followed by " from ", so two spaces are expected there. No allowance
    // is clicked in this test, so the screen must already have code 3 chosen when it opens.
    const std::pair<const char*, const char*> kinds[] = {
        {"Allowance", " Import Allowance code  - 3 Bonus"},
        {"Deduction", " Import Deduction code  - 7 Union Dues"},
        {"Days Worked", " Import Hours Worked"},
        {"Salary", " Update Basic Salary"},
        {"Leave Allow", " Import Leave Allowances"},
        {"Leave Taken", " Import Leave Taken "},
        {"HR System Employees", " Import HR System Employees"},
        {"Loan Transactions", " Import Loan Transactions "},
        {"Personal Dates", " Import Personal Dates"},
        {"ZWG PAYE", " Override the ZWG PAYE with Amounts "},
    };
    for (const char* item : {"ReadExcelAllowance1", "ImportNetPay1"}) {
        SCOPED_TRACE(item);
        openFromMenu(item, "qvinput", [&](QDialog* d) {
            QTest::mouseClick(w<QPushButton>(d, "btnoptions"), Qt::LeftButton);
            auto* list = w<QTreeWidget>(d, "ListView1");
            ASSERT_EQ(list->topLevelItemCount(), 1);
            // The file is clicked once, before the loop, so the choice has to survive every change
            // of kind.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
            for (const auto& [entry, phrase] : kinds) {
                SCOPED_TRACE(entry);
                c(d, "cmbad")->setCurrentText(QString::fromLatin1(entry));
                // On a list-only box setCurrentText does nothing when the entry is missing, so
                // this stops a misspelt or absent kind from being tested as the previous one.
                ASSERT_EQ(c(d, "cmbad")->currentText(), QString::fromLatin1(entry));
                if (QByteArray(entry) == "Deduction") {
                    auto* grid = w<QTableWidget>(d, "dbgdedn");
                    for (int r = 0; r < grid->rowCount(); ++r)
                        if (grid->item(r, 0)->text().toInt() == 7)
                            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
                }
                // Clearing first leaves only this kind's question in the record, which the size
                // check of 1 depends on.
                dialogs->clear();
                dialogs->answer(qv::Answer::No);
                QTest::mouseClick(w<QPushButton>(d, "btnread"), Qt::LeftButton);
                const QStringList confirms = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
                ASSERT_EQ(confirms.size(), 1);
                EXPECT_EQ(confirms[0], QStringLiteral("You are about to ") + QString::fromLatin1(phrase) + QStringLiteral(" from ") + file);
                EXPECT_TRUE(d->isVisible());
            }
        });
    }
    EXPECT_EQ(earnings(), QString());
}

// The uniform import takes the garment chosen on the screen.
TEST_F(ImportMenus, UniformsTakeTheChosenGarment)
{
    QFile f(folder.filePath(QStringLiteral("ABC bonus.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("No,Size,Qty\n10,9,2,x\n");
    f.close();
    openFromMenu("ReadExcelAllowance1", "qvinput", [&](QDialog* d) {
        QTest::mouseClick(w<QPushButton>(d, "btnoptions"), Qt::LeftButton);
        c(d, "cmbad")->setCurrentText(QStringLiteral("Uniforms"));
        ASSERT_TRUE(c(d, "cmbuniform")->isVisible());
        // Overalls is the garment shown at first, so the test picks another to prove that the
        // choice is used.
        EXPECT_EQ(c(d, "cmbuniform")->currentText(), QStringLiteral("Overalls"));
        c(d, "cmbuniform")->setCurrentText(QStringLiteral("Gumboots"));
        c(d, "cmbppt")->setCurrentText(QStringLiteral("No"));
        auto* list = w<QTreeWidget>(d, "ListView1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        dialogs->answer(qv::Answer::Yes);
        QTest::mouseClick(w<QPushButton>(d, "btnread"), Qt::LeftButton);
    });
    // Size 9 and quantity 2 land in the boots columns, and the empty last field shows that nothing
    // went to the garment offered first.
    EXPECT_EQ(rows(QStringLiteral("select u1comp, u1number, u1boots, u1qboots, u1overalls from qvuniform")), QStringLiteral("ABC|00010|9|2|"));
}

} // namespace

