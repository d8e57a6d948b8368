// The staff correction screen from each of its twelve menu items, driven offscreen: the caption
// and the controls of each task; "No" at the question keeps the screen open with its run button;
// a run of task 3 counts its changes; the list button writes task 1's "Terminated Staff" list
// (compared with one written by hand) and closes; task 11's list button runs its duplicate pass.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "repairscreenfixture.h"
#include "platform/progress.h"
#include "support/tablerows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using qv::Answer;
using qv::ctx;

namespace {

struct Item {
    const char* path;
    int task;
    const char* caption;
};
const Item kItems[] = {
    {"S&undry Options|Check Dates|Set Absent Staff to Terminated", 1, "Change Absent Staff to Terminated"},
    {"S&undry Options|Check Dates|Write away Last Paydate", 2, "Write away Last Paydate"},
    {"S&undry Options|Check Dates|Check End Dates", 3, "Correct End Date records"},
    {"S&undry Options|&Leave Options|Correct Leave Periods", 4, "Correct Leave Period Dedns"},
    {"S&undry Options|&Leave Options|Correct Lve Tran Dedns", 5, "Correct Leave Period Dedns"},
    {"S&undry Options|not used anymore|Correct Net Salary", 6, "Correct Net Salary for Short Time"},
    {"S&undry Options|On Advisement from Brelcove|Recalculate Control Totals", 7, "Correct Control Totals"},
    {"S&undry Options|&Leave Options|Correct Leave Taken", 8, "Correct Leave Taken"},
    {"S&undry Options|not used anymore|Recreate a Transaction", 9, "Recreate Transaction"},
    {"S&undry Options|Correct Sundry Dedns", 10, "Correct Sundry Dedns"},
    {"Rep&orts|&Reports by Period|S&eldom Used|Check for Duplicate Pmasters", 11, "Create Duplicate Pmasters"},
    {"S&undry Options|Correct NSSAI - weekly", 12, "Correct NSSAI"},
};

class StaffScreen : public RepairScreenTest {
protected:
    qvtest::TempRoot root;

    void addRows() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paydate, c2poweron) values (?, ?, 3, 2025, 'Zim', "
                "'31/03/2025', 'N')",
                {c, c + " Ltd"});
            sql("insert into qvparam (p7comp) values (?)", {c});
            const QStringList pay{"31/01/2025", "28/02/2025", "31/03/2025"};
            for (int p = 1; p <= 3; ++p)
                sql("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, ?, ?, ?)", {c, p, pay[p - 1], pay[p - 1]});
            for (int p = 1; p <= 2; ++p)
                sql("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '001', 2025, ?, ?)", {c, p, pay[p - 1]});
            sql("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'Head Office')", {c});
            sql("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '999', 'Company Totals')", {c});
            // Employee 1 left in 2025, paid in 2024 twice and in 2025 once; 2 still employed.
            sql("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    1', 'Moyo', '  1', 2025, 'N')", {c});
            sql("insert into qvmaster (m1comp, m1number, m1name, m1ppt, m1endyr, m1absent) values (?, '    2', 'Dube', '  1', 0, 'N')", {c});
            sql("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, '  1', '    1', 'Moyo')", {c});
            sql("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, '  1', '    2', 'Dube')", {c});
            sql("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, '    1', '01/01/2020', '15/12/2024')", {c});
            // The repairs' input, written here as no run writes it: his pay of 2024, a year before
            // this company's first (it starts on 2025), listed by task 1 ...
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1gross) values (?, '    1', 2024, 11, '30/11/2024', 1000)", {c});
            // ... and the second month of it ...
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1gross) values (?, '    1', 2024, 12, '31/12/2024', 1234.5)", {c});
            // ... and a pay of 31/01/2025 after his end date (15/12/2024), an end date the employee
            // screen refuses (none before the last pay date): what Check End Dates sets right.
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1gross) values (?, '    1', 2025, 1, '31/01/2025', 99)", {c});
        }
    }
    static QWidget* w(QDialog* d, const char* name)
    {
        QWidget* found = d->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString textOf(QDialog* d, const char* name) { return d->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
    static void key(QDialog* d, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(d, &e);
    }
};

TEST_F(StaffScreen, EachItemShowsItsTasksCaptionAndControls)
{
    for (const Item& it : kItems) {
        SCOPED_TRACE(it.path);
        dialogs->clear();
        open(it.path, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), it.caption);
            EXPECT_EQ(qobject_cast<QPushButton*>(w(d, "btnfix"))->text(), it.caption);
            const int t = it.task;
            EXPECT_EQ(w(d, "cmbcurrent")->isVisible(), t == 1);
            EXPECT_EQ(w(d, "imgexcel")->isVisible(), !(t == 8 || t == 9 || t == 10 || t == 12));
            EXPECT_EQ(w(d, "edtfromperiod")->isVisible(), t == 4 || t == 5 || t == 9 || t == 10);
            EXPECT_EQ(w(d, "edttoperiod")->isVisible(), t == 4 || t == 5);
            EXPECT_EQ(w(d, "edtscryear")->isVisible(), t == 9 || t == 10);
            EXPECT_EQ(w(d, "edtempno")->isVisible(), t == 9);
            EXPECT_FALSE(w(d, "btnexit")->isVisible());
            if (t == 1) {
                EXPECT_EQ(qobject_cast<QComboBox*>(w(d, "cmbcurrent"))->currentText(), "No");
            }
            if (t == 10) {
                EXPECT_EQ(textOf(d, "edtfromperiod"), "2") << "one period: the last updated";
                EXPECT_EQ(textOf(d, "edtfromdate"), "28/02/2025");
            }
            if (t == 1) {
                EXPECT_EQ(textOf(d, "edtfilename"), "ABC YTD Terminations.xls");
            }
        });
        EXPECT_EQ(screenName, "qvfixabsent");
    }
}

TEST_F(StaffScreen, NoAtTheQuestionKeepsTheScreenWithItsRunButton)
{
    dialogs->answer(Answer::No);
    open(kItems[2].path, [](QDialog* d) {
        key(d, Qt::Key_F9);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(w(d, "btnfix")->isVisible());
        EXPECT_TRUE(w(d, "imgexit")->isVisible());
    });
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Check End Dates?"}));
}

TEST_F(StaffScreen, ARunOfTask3CountsItsChangesAndLeavesTheScreenToBeClosed)
{
    dialogs->answer(Answer::Yes);
    open(kItems[2].path, [](QDialog* d) {
        qobject_cast<QPushButton*>(w(d, "btnfix"))->click();
        EXPECT_TRUE(d->isVisible()) << "the exit image closes it";
        EXPECT_FALSE(w(d, "btnfix")->isVisible());
        EXPECT_TRUE(w(d, "imgexit")->isVisible());
        EXPECT_EQ(textOf(d, "edtwrite"), "1") << "Changes Made";
        EXPECT_EQ(textOf(d, "edtchg"), "    1");
        EXPECT_EQ(textOf(d, "edtchgname"), "Moyo");
    });
    EXPECT_TRUE(dialogs->saw("Correct End Date records now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'ABC'"), "31/01/2025");
    EXPECT_EQ(text("select d3end from qvdates where d3comp = 'XYZ'"), "15/12/2024");
}

TEST_F(StaffScreen, TheLeavePeriodTaskShowsTheTransactionsItWorksThrough)
{
    // The task's input in a company made by hand (see addRows): a period paying two leave periods in
    // advance whose pension is that of all three, only the columns the task reads and writes; the
    // task divides it by the periods.
    sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate, t1lveperiods, t1pensione) values "
        "('ABC', '    2', 2025, 2, 2025, '28/02/2025', 2, 30)");
    // The same in the second company (two companies in one file): left as it is.
    sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate, t1lveperiods, t1pensione) values "
        "('XYZ', '    2', 2025, 2, 2025, '28/02/2025', 2, 30)");
    dialogs->answer(Answer::Yes);
    open(kItems[3].path, [](QDialog* d) {
        qobject_cast<QPushButton*>(w(d, "btnfix"))->click();
        auto* grid = d->findChild<QTableWidget*>("dbgtran");
        ASSERT_TRUE(grid->isVisible());
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), "2");
        EXPECT_EQ(grid->item(0, 4)->text(), "2");
    });
    EXPECT_EQ(value("select t1pensione from qvtran where t1comp = 'ABC' and t1number = '    2'").toDouble(), 10);
    EXPECT_EQ(value("select t1pensione from qvtran where t1comp = 'XYZ' and t1number = '    2'").toDouble(), 30);
}

// The list of the rows a task works through follows the run: whenever the run's progress is shown
// its current row is the row of the employee being read, it never goes back, and it ends on the
// last row; it moves as the progress is shown, not for each row.
TEST_F(StaffScreen, TheListOfRowsFollowsTheRun)
{
    struct Case {
        int item;
        const char* grid;
        int perEmployee;   // rows of each employee
    };
    for (const Case& c : {Case{3, "dbgtran", 1}, Case{9, "dbgytddedn", 2}}) {
        SCOPED_TRACE(c.grid);
        const int employees = 300 / c.perEmployee;
        auto put = [](const char* text, const QVariantList& binds) { qv::dm().ibquorin.exec(QString::fromLatin1(text), binds); };
        for (int i = 0; i < employees; ++i) {
            const QString n = QString::number(100 + i).rightJustified(5, ' ');
            if (c.perEmployee == 1) {
                // Three hundred rows for the task to walk, of employees without a master record
                // (no run pays an employee who has none): only the list's movement is under test.
                put("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1paydate, t1lveperiods, t1pensione) values "
                    "('ABC', ?, 2025, 2, 2025, '28/02/2025', 1, 20)",
                    {n});
                continue;
            }
            // The sundry deductions task 10 totals, of employees without a master record as above.
            for (int k = 1; k <= c.perEmployee; ++k)
                put("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', ?, 2025, 2, ?, 50, ?)", {n, k, 1.25 * k});
            // The bare transaction the task writes each one's total into, of the same employees.
            put("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear) values ('ABC', ?, 2025, 2, 2025)", {n});
        }
        qv::dm().ibquorin.commit();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        open(kItems[c.item].path, [&](QDialog* d) {
            auto* grid = d->findChild<QTableWidget*>(c.grid);
            QLineEdit* number = d->findChild<QLineEdit*>("edtnumber");
            int notices = 0, moves = 0, last = -1;
            bool followed = true, forward = true;
            QObject watcher;
            // Queued: looked at right after the screen has shown the progress (the run lets the
            // window's events run then).
            QObject::connect(&qv::progress(), &qv::Progress::changed, &watcher, [&] {
                ++notices;
                const int row = grid->currentRow();
                if (row < 0) return;
                followed = followed && grid->item(row, 0)->text() == number->text().trimmed();
                forward = forward && row >= last;
                last = row;
            }, Qt::QueuedConnection);
            QObject::connect(grid, &QTableWidget::currentCellChanged, &watcher, [&] { ++moves; });
            qobject_cast<QPushButton*>(w(d, "btnfix"))->click();
            QApplication::processEvents();
            ASSERT_TRUE(grid->isVisible());
            ASSERT_EQ(grid->rowCount(), 300);
            EXPECT_GE(last, 0) << "the list moved during the run";
            EXPECT_TRUE(followed) << "on the employee being read";
            EXPECT_TRUE(forward);
            EXPECT_EQ(grid->currentRow(), 299) << "ends on the last row";
            EXPECT_LE(moves, notices + 1) << "moved as the progress is shown";
            EXPECT_LT(moves, 300) << "not for each row";
        });
        if (c.perEmployee == 1)
            EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'ABC' and t1lveperiods = 1 and t1pensione = 10"), 300);
        else
            EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'ABC' and t1period = 2 and t1odedns = 3.75"), employees) << "each one's total";
        sql("delete from qvtran where t1comp = 'ABC' and t1number >= '  100'");
        sql("delete from qvytddedn where y2comp = 'ABC'");
    }
}

TEST_F(StaffScreen, Task9RebuildsTheTransactionOfTheEmployeeAndPeriodChosen)
{
    for (const char* comp : {"ABC", "XYZ"}) {
        // A period's lines whose transaction is lost, the input of "Recreate a Transaction": the pay
        // update writes the lines and the transaction together, so no run leaves lines alone; in
        // both companies (two companies in one file).
        sql("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    2', 2025, 2, 1, 0, 800)", {QString(comp)});
        // Its deduction line, as lost as the earnings line.
        sql("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    2', 2025, 2, 2, 100, 80)", {QString(comp)});
    }
    qv::rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2025;
        ctx().fromperiod = ctx().toperiod = 2;
        return true;
    };
    dialogs->answer(Answer::Yes);
    open(kItems[8].path, [](QDialog* d) {
        QTest::mouseClick(w(d, "edtfromperiod"), Qt::LeftButton);
        EXPECT_EQ(textOf(d, "edtfromperiod"), "2");
        auto* empno = d->findChild<QLineEdit*>("edtempno");
        empno->setText("2");
        emit empno->editingFinished();
        EXPECT_EQ(textOf(d, "Edit1"), "Dube");
        qobject_cast<QPushButton*>(w(d, "btnfix"))->click();
    });
    qv::rangeDialogs().showperiodrange = nullptr;
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Correct all Employees?")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value("select t1net from qvtran where t1comp = 'ABC' and t1number = '    2' and t1year = 2025 and t1period = 2").toDouble(), 720);
    EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'XYZ' and t1number = '    2'"), 0);
}

TEST_F(StaffScreen, TheListOfTask1AsWrittenByHand)
{
    const QStringList tables{"QVTRAN", "QVMASTER", "QVPMASTER", "QVDATES", "QVTEMP", "QVCONTROL", "QVCOTOTS", "QVLTRAN"};
    QStringList before;
    for (const QString& t : tables) before << qvtest::tableRows(t, false);
    dialogs->answer(Answer::Yes);
    QString file;
    open(kItems[0].path, [&](QDialog* d) {
        file = QDir(textOf(d, "edtfolder")).filePath(textOf(d, "edtfilename"));
        key(d, Qt::Key_F8);
    });
    EXPECT_FALSE(openAfter) << "the list closes the screen";
    QStringList after;
    for (const QString& t : tables) after << qvtest::tableRows(t, false);
    EXPECT_EQ(after, before) << "the list writes no table";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString got = QString::fromUtf8(f.readAll());
    // Pay point 1 with employee 1 (ended), his two rows of 2024 (the working year's row left
    // out), his totals, the pay point's and the company's; employee 2 has no end year.
    const QStringList lines{
        R"("Quorin","Version","Year","2025","","")",
        R"("ABC Ltd","","Terminated Staff","","31/03/2025","")",
        R"("Number","Name","Period","Pay Date","Gross","End Date")",
        R"("Pay Point","1","Head Office","","","")",
        R"("1","1","Moyo","","","")",
        R"("1","Moyo","11","30/11/2024","1,000.00","15/12/2024")",
        R"("1","Moyo","12","31/12/2024","1,234.50","15/12/2024")",
        R"("Moyo","","1","","2,234.50","")",
        R"("Pay Point Totals","","Employees Printed","","1","")",
        R"("Employees Printed","","1","","","")",
        R"("Company Totals","","","","2,234.50","")",
        R"("************************************************************* End of Report ***************************************************************","","","","","")",
    };
    const QString want = lines.join("\r\n") + "\r\n";
    EXPECT_EQ(got, want);
}

// The list button of task 11 runs the duplicate pass and writes the file its box names: the rows
// of each employee listed more than once.
TEST_F(StaffScreen, TheListButtonOfTask11RunsTheDuplicatePassAndWritesTheFileItNames)
{
    // A second pay-master row of employee 2 at another pay point, as a crash part way through a
    // move once left it (no run of the program leaves one behind, which is what this list finds).
    sql("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname) values ('ABC', '  2', '    2', 'Dube', 'Rudo')");
    dialogs->answer(Answer::Yes);
    QString file;
    open(kItems[10].path, [&](QDialog* d) {
        file = QDir(textOf(d, "edtfolder")).filePath(textOf(d, "edtfilename"));
        qobject_cast<QPushButton*>(w(d, "imgexcel"))->click();
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvtemp where t4comp = 'ABC'"), 3);
    EXPECT_EQ(count("select count(*) from qvtemp where t4comp = 'XYZ'"), 0);
    EXPECT_EQ(QFileInfo(file).fileName(), "ABC Duplicate Pmasters.xls");
    EXPECT_TRUE(dialogs->saw("2 duplicated pay-master rows are listed in " + QDir::toNativeSeparators(file))) << dialogs->texts().join('|').toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QStringList lines{
        R"("ABC Ltd","","","Duplicate Pmasters","","")",
        R"("Number","Seq","Pay Point","Surname","First Name","Pmaster Pay Point")",
        R"("2","1","1","Dube","","1")",
        R"("2","2","1","Dube","Rudo","2")",
        R"("Rows listed 2","","","","","")",
    };
    EXPECT_EQ(QString::fromUtf8(f.readAll()), lines.join("\r\n") + "\r\n");
}

} // namespace
