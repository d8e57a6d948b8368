// The monetary details screen, driven offscreen by widget name on a real company database: the
// walk, line entry and the save (one transaction), the salary lock, the checks on typed figures,
// the grid-side switch, and the one-employee pay run.
#include "screens/wagescreentest.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/formatting.h"
#include "common/passwords.h"
#include "common/runlock.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "platform/passwordhash.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/wagerules.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using qv::ctx;

namespace {

// Builds one small company, ABC, with two employees, and hands the tests readers that fetch rows
// straight from the database. What a box shows and what was stored can so be checked apart. The
// amounts put in by SetUp are the starting figures that nearly every expectation below is worked
// from, so changing one here shifts many tests.
class WageScreen : public h6test::WageScreenTest {
protected:
    void SetUp() override
    {
        // The call names LoaderTest and not the direct base, so a SetUp added to WageScreenTest
        // would be passed over here. setUpCompany follows at once because the later inserts hang
        // their rows on company ABC.
        LoaderTest::SetUp();
        setUpCompany();
        // Pay point codes are stored right-aligned in three characters. This second one gives the
        // save test a pay point to move employee 10 to.
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  2', 'Branch')");
        // The seven codes are also the row count the allowance grid is checked against. The fourth
        // value is the multiplier, which is set for overtime alone: 1.5 times hours times rate.
        // Code 12 is counted by the screen as a benefit and stays out of the gross.
        const std::tuple<int, const char*, const char*, double> allow[] = {
            {1, "Housing", "T", 0},  {5, "Taxable", "T", 0},    {6, "Leave Pay", "L", 0}, {7, "Cill", "C", 0},
            {8, "Cash in Lieu", "C", 0}, {10, "Overtime", "O", 1.5}, {12, "Bonus", "B", 0}};
        for (const auto& [code, desc, type, rate] : allow)
            addAllowance(code, desc, type, rate);
        // Code 99 belongs to another company. It must not appear in the grid of ABC, and typing it
        // on a line of ABC must be refused as unknown.
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('XYZ', 99, 'Other', 'T', 0, 'N')");
        for (const auto& [code, desc] : {std::pair<int, const char*>{12, "Canteen"}, {50, "Loan Repay"}, {87, "Club"},
                                         {140, "Special"}, {141, "Fees"}})
            addDeduction(code, desc);
        // Employee numbers are right-aligned in five characters and are compared with their
        // blanks, so "10" would match no row. The rates agree with salary over days: 3000 / 26 =
        // 115.3846 and 2600 / 26 = 100.
        addEmployee("   10", "Moyo", "Tendai", 3000, 26, 115.3846);
        addEmployee("   11", "Banda", "Rudo", 2600, 26, 100);
        // Employee 10 starts with one allowance of 200 and one deduction of 25, while employee 11
        // has no lines at all. Moving from one to the other therefore shows whether the line boxes
        // are emptied.
        sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 1, 1, 200, 0)");
        sql("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '   10', 1, 50, 25)");
        // The birth date is left out on purpose of the row, so a save that writes a date nobody
        // entered can be noticed. Employee 11 gets no dates row here; tests that need one insert
        // it themselves.
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '   10', '01/02/2020')");
        startOnFirstEmployee();
    }

    // Writes the master row and the money row together. The fixed 12.3456 is the leave rate that
    // the leave value tests multiply by, and the pension of 10 is the stored amount that the undo
    // test expects to find again.
    void addEmployee(const char* number, const char* name, const char* first, double salary, double days, double rate)
    {
        addMaster(number, name, first, salary, days, rate, 12.3456);
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2PENSIONE, M2LVEALLOW) values ('ABC', ?, 10, 0)", {QString::fromLatin1(number)});
    }


    // Reads one master column back as trimmed text, so numbers are compared as strings such as
    // "26" or "21.67". The column name is put into the statement by arg because SQL cannot bind a
    // name; the employee number is bound as a parameter.
    QString master(const char* column, const char* number = "   10")
    {
        return value(QStringLiteral("select %1 from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?").arg(QLatin1String(column)),
                     {QString::fromLatin1(number)})
            .toString()
            .trimmed();
    }
    // One stored line, compared exactly, doubles included. That suits amounts which come back as
    // they were written; where a quantity has been cut to fewer decimals, the test uses
    // EXPECT_NEAR on the field instead.
    struct Row {
        int seq, code;
        double amount, qty;
        bool operator==(const Row& o) const { return seq == o.seq && code == o.code && amount == o.amount && qty == o.qty; }
    };
    std::vector<Row> earn(const char* number = "   10")
    {
        std::vector<Row> out;
        QSqlQuery q = qv::dm().ibquorin.exec("select E2SEQ, E2ALLOW, E2AMT, E2QTY from QVEARN where E2COMP = 'ABC' and E2NUMBER = ? "
                                             "order by E2SEQ",
                                             {QString::fromLatin1(number)});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()});
        return out;
    }
    // The deduction counterpart of earn. The query reads no quantity, so the fourth field is set
    // to 0 and expected deduction rows must carry 0 there too.
    std::vector<Row> less(const char* number = "   10")
    {
        std::vector<Row> out;
        QSqlQuery q = qv::dm().ibquorin.exec("select L1SEQ, L1DEDN, L1AMT from QVLESS where L1COMP = 'ABC' and L1NUMBER = ? "
                                             "order by L1SEQ",
                                             {QString::fromLatin1(number)});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), 0});
        return out;
    }
};

// Follows one edit the whole way: loaded, typed, totalled, stored, left behind by moving on, and
// loaded again by a second screen. The second screen matters because the first could show the
// right figures from memory alone.
TEST_F(WageScreen, WalkChangeALineSaveAndReload)
{
    auto s = open();
    // With the list in number order the Next button further down goes from 10 to 11. The order by
    // name would put Banda before Moyo.
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   10");
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,000.00");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "115.3846");
    EXPECT_EQ(edit(s.get(), "edtcd1")->text(), "1");
    EXPECT_EQ(edit(s.get(), "edtad1")->text(), "Housing");
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "200.00");
    EXPECT_EQ(edit(s.get(), "edtded1")->text(), "50");
    EXPECT_EQ(edit(s.get(), "edtdamt1")->text(), "25.00");
    // 3,000 basic plus 200 housing. The deduction of 25 does not lower the gross.
    EXPECT_EQ(edit(s.get(), "edtgross")->text(), "3,200.00") << "net basic and the allowance";
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgallow")->rowCount(), 7) << "the company's own codes only";

    type(s.get(), "edtamt1", "250");
    type(s.get(), "edtcd2", "12");
    type(s.get(), "edtamt2", "40");
    type(s.get(), "edtdamt1", "30");
    EXPECT_EQ(ctx().changed, "Y");
    // 3,000 + 250. The 40 of code 12 goes to the benefits box instead, so the gross would read
    // 3,290.00 if the type of the code were ignored.
    EXPECT_EQ(edit(s.get(), "edtgross")->text(), "3,250.00") << "a benefit is not part of the allowances";
    EXPECT_EQ(edit(s.get(), "edtben")->text(), "40.00");
    button(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 250, 0}, {2, 12, 40, 0}}));
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 30, 0}}));
    // The flag stands at Y before a save, as the undo test below shows, so N can be put down to
    // this save. The next test relies on the same write to make a save fail.
    EXPECT_EQ(value("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString(), "N") << "the pay is generated again";
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   10") << "a save stays on the employee";
    EXPECT_EQ(ctx().changed, "N");

    button(s.get(), "btnnext")->click();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    // Employee 11 has no lines, so an empty code box proves that the line of employee 10 was
    // cleared and did not carry over.
    EXPECT_EQ(edit(s.get(), "edtcd1")->text(), "");
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "2,600.00");
    s->close();

    // The walk ended on employee 11. The new screen starts from the number in the context, so it
    // is set back to the employee whose lines were changed.
    ctx().m1number = "   10";
    auto again = open();
    EXPECT_EQ(edit(again.get(), "edtamt1")->text(), "250.00");
    EXPECT_EQ(edit(again.get(), "edtcd2")->text(), "12");
    EXPECT_EQ(edit(again.get(), "edtdamt1")->text(), "30.00");
}

// Edits at least one value in each table the save writes, then makes the write to QVPARAM fail.
// Every row must be as before, which holds only if all the writes share one transaction.
TEST_F(WageScreen, SaveFailingOnItsLastWriteLeavesEveryRowAsBefore)
{
    // The exception has to exist before the trigger that raises it. Its text is what the dialog is
    // searched for, which shows that the database's own reason reaches the operator.
    sql("create exception QV_TEST_LOCKED 'parameters locked'");
    // The trigger objects to P7FLAG87 becoming N and to nothing else, so other updates of QVPARAM
    // still pass and the save gets as far as this write before it breaks.
    sql("create trigger QV_TEST_PARAM for QVPARAM before update as begin "
        "if (new.P7FLAG87 = 'N') then exception QV_TEST_LOCKED; end");
    auto s = open();
    type(s.get(), "edtamt1", "999");
    type(s.get(), "edtdays", "20");
    type(s.get(), "edtpensione", "55");
    type(s.get(), "edtded2", "87");
    type(s.get(), "edtdamt2", "5");
    w<QComboBox>(s.get(), "cmbabsent")->setCurrentText("Yes");
    w<QDateEdit>(s.get(), "dtpbirth")->setDate(QDate(1990, 5, 1));
    button(s.get(), "btnupdate2")->click();
    ASSERT_EQ(dialogs->texts().size(), 1) << texts().toStdString();
    EXPECT_TRUE(dialogs->last().contains("parameters locked")) << dialogs->last().toStdString();
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 200, 0}}));
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 25, 0}}));
    EXPECT_EQ(master("M1DAYS"), "26");
    EXPECT_EQ(master("M1ABSENT"), "N");
    EXPECT_EQ(value("select trim(P5ABSENT) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   10'").toString(), "N");
    EXPECT_EQ(value("select M2PENSIONE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 10.0);
    EXPECT_EQ(value("select D3BIRTH from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   10'").toString().trimmed(), "");
    EXPECT_EQ(value("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString(), "Y");
    // The flag is held in the context as well as in the row. A rollback restores the row by itself
    // but not the copy in memory, which the screen has to put back, or the two would disagree.
    EXPECT_EQ(ctx().p7flag87, "Y") << "the flag in memory goes back with the rows";
    // The edits stay on the screen, still to be saved.
    EXPECT_EQ(edit(s.get(), "edtamt1")->text(), "999.00");
    EXPECT_EQ(ctx().changed, "Y");
    // The edits are still unsaved, so closing asks whether to save them. The answer is put ready
    // beforehand, since the question is raised inside close.
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(WageScreen, SaveWritesEveryTableAndNoDateNeverEntered)
{
    auto s = open();
    type(s.get(), "edtdays", "21.67");
    type(s.get(), "edtbaserate", "1234.56");
    w<QComboBox>(s.get(), "cmbabsent")->setCurrentText("Yes");
    type(s.get(), "edtpensione", "55");
    // cellClicked is a signal of the grid, so calling it stands for a mouse click on that cell.
    // Row 1 is the second pay point, which the checks below find stored as 2.
    w<QTableWidget>(s.get(), "dbgppt")->cellClicked(1, 0);
    button(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
    EXPECT_EQ(master("M1DAYS"), "21.67");
    // 3000 / 21.67 = 138.4402, stored as 138.44.
    EXPECT_EQ(master("M1RATE"), "138.44") << "3000.00 / 21.67 in cents";
    // The base rate is kept in whole units: 1234.56 is stored as 1235.
    EXPECT_EQ(master("M1BASERATE"), "1235");
    EXPECT_EQ(master("M1ABSENT"), "Y");
    // Nothing was typed for this column. It turns to N because the employee was marked absent, and
    // the pay-master row must show the same pair, YN.
    EXPECT_EQ(master("M1CURRENT"), "N");
    EXPECT_EQ(master("M1PPT"), "2");
    EXPECT_EQ(value("select trim(P5ABSENT) || trim(P5CURRENT) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   10'").toString(), "YN");
    EXPECT_EQ(value("select trim(P5PPT) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   10'").toString(), "2")
        << "the pay-master row moves with the pay point";
    EXPECT_EQ(value("select M2PENSIONE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 55.0);
    // coalesce lets a null and an empty date both pass. What must not turn up is the date the
    // birth date box happens to show when nobody has chosen one.
    EXPECT_EQ(value("select coalesce(D3BIRTH, '') from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   10'").toString().trimmed(), "")
        << "no birth date was entered";
    EXPECT_EQ(value("select D3START from QVDATES where D3COMP = 'ABC' and D3NUMBER = '   10'").toString().trimmed(), "01/02/2020");
    s->close();
}

// The rate is salary divided by days, so zero days can never be accepted. Each refusal must leave
// both the days and the rate as they were, and the operator must be told once.
TEST_F(WageScreen, SalaryAndDaysGiveTheRateAndZeroDaysAreRefused)
{
    // Employee 11 is given a salary that does not match his stored rate of 100. The new rate after
    // the days are typed is then clearly worked out afresh: 1000 / 21.67 = 46.147, shown as 46.15.
    sql("update QVMASTER set M1SALARY = 1000 where M1NUMBER = '   11'");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    type(s.get(), "edtsalary", "3000");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "115.3846");
    type(s.get(), "edtdays", "0");
    EXPECT_EQ(dialogs->texts(), QStringList{qv::wage::kDaysZero});
    EXPECT_EQ(edit(s.get(), "edtdays")->text(), "26.00") << "the old days stand";
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "115.3846");
    // Typed text that is not a number: the screen's own message, the previous value kept.
    dialogs->clear();
    type(s.get(), "edtdays", "2x");
    EXPECT_EQ(dialogs->texts(), QStringList{"2x" + qv::kInvalidAmount});
    EXPECT_EQ(edit(s.get(), "edtdays")->text(), "26.00");
    // Moving on may ask whether to save employee 10. No is put ready so that the walk goes on and
    // nothing typed for him is stored.
    dialogs->answer(qv::Answer::No);
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11") << texts().toStdString();
    type(s.get(), "edtdays", "21.67");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "46.15");
    dialogs->answer(qv::Answer::No);
    s->close();
}

// A typed salary is held back until the password box is answered. The three rounds cover a wrong
// password, an empty one and the right one; after the first two the old salary must be back on the
// screen.
TEST_F(WageScreen, TheSalaryStandsOnlyOnceTheSupervisorPasswordIsGiven)
{
    // The company keeps a hash and not the password. Having one on file is what locks the salary;
    // the other tests set none and type salaries freely.
    sql("update QVCOMPANY set C2SUPERPASS = ?", {qv::hashPassword("Secret")});
    auto s = open();
    EXPECT_TRUE(s->salaryLocked());
    type(s.get(), "edtsalary", "5200");
    QLineEdit* pw = edit(s.get(), "edtsuperpass");
    EXPECT_FALSE(pw->isHidden());
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,000.00") << "not yet accepted";
    // A wrong password, then Cancel: the old salary stands.
    dialogs->answer(qv::Answer::Cancel);
    type(s.get(), "edtsuperpass", "wrong");
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kWageInvalidPassword});
    EXPECT_TRUE(pw->isHidden());
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,000.00");
    // A refused salary must not count as a change, or leaving the employee would ask to save
    // something that was never accepted.
    EXPECT_EQ(ctx().changed, "N");
    // An empty password: the old salary stands.
    type(s.get(), "edtsalary", "5200");
    type(s.get(), "edtsuperpass", "");
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,000.00");
    EXPECT_TRUE(s->salaryLocked());
    // The password in small letters opens the lock and the salary is taken.
    type(s.get(), "edtsalary", "5200");
    // The password was set as "Secret", so letter case does not count. Once it is accepted, the
    // salary that was waiting is taken without being typed again, and the rate follows: 5200 / 26
    // = 200.
    type(s.get(), "edtsuperpass", "secret");
    EXPECT_FALSE(s->salaryLocked());
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "5,200.00");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "200");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(master("M1SALARY"), "5200");
    s->close();
}

TEST_F(WageScreen, LineEntryValuesAndRefusals)
{
    // In-house rates of the "Agriculture" kind: the employee's own rate, 2.00, is the base of his
    // overtime. The leave rate: 308.64 over 25 leave days a period, 12.3456.
    sql("update QVCOMPANY set C2LEAVEWA = 'A', C2LVEPP = 25");
    sql("update QVQUEST set Q1FLAG42 = 'Y'");
    // The stored leave rate is set to 0, so the 12.3456 seen below must have been worked out when
    // the leave code was applied and cannot be the figure from SetUp.
    sql("update QVMASTER set M1RATE = 2.00, M1SALARY = 308.64, M1INHOUSE = 'A', M1LRATE = 0 where M1NUMBER = '   10'");
    // A type T line whose quantity rounds to nothing.
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 4, 5, 0, 0.004)");
    // Leave enough brought forward that the 3 days taken below do not take his leave due under 0.
    sql("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, L3ACTYEAR) "
        "values ('ABC', '   10', 2024, 12, 'LE', 'B', '2024/12/31', 5, 2024)");
    auto s = open();
    // Overtime: multiplier 1.5 x 10 hours x rate 2.00.
    type(s.get(), "edtcd2", "10");
    EXPECT_FALSE(edit(s.get(), "edtq2")->isHidden());
    type(s.get(), "edtq2", "10");
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "30.00");
    // Leave pay: the code applied works the leave rate out; 3 days at 12.3456.
    type(s.get(), "edtcd3", "6");
    EXPECT_EQ(edit(s.get(), "edtlrate")->text(), "12.3456");
    type(s.get(), "edtq3", "3");
    // 3 x 12.3456 = 37.0368, rounded to cents.
    EXPECT_EQ(edit(s.get(), "edtamt3")->text(), "37.04");
    // A quantity too large and a typing error keep the line.
    type(s.get(), "edtq2", "100000000");
    EXPECT_EQ(dialogs->last(), qv::wage::kQuantityTooLarge);
    EXPECT_EQ(s->line(2).code, 10);
    // A refused quantity must restore the figure in the line and not just the text in the box,
    // because the save posts the line. That is why the line object is asked here.
    EXPECT_DOUBLE_EQ(double(s->line(2).qty), 10.0);
    type(s.get(), "edtq2", "1o");
    EXPECT_EQ(dialogs->last(), "1o" + qv::kInvalidAmount);
    EXPECT_DOUBLE_EQ(double(s->line(2).qty), 10.0);
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "30.00");
    // An unknown code is refused and the line keeps its code.
    type(s.get(), "edtcd1", "99");
    EXPECT_EQ(dialogs->last(), qv::kWageInvalidAllowance);
    EXPECT_EQ(s->line(1).code, 1);
    // Quantities posted: type T 0.004 is not written, type C 0.0055 is written as 0.005.
    EXPECT_EQ(s->line(4).code, 5);
    type(s.get(), "edtcd5", "7");
    type(s.get(), "edtq5", "0.0055");
    dialogs->clear();
    // Deduction codes: a typed 140 is refused, picked it is taken; 12ab is read as code 12.
    type(s.get(), "edtded2", "140");
    EXPECT_EQ(dialogs->texts(), QStringList{"Invalid Deduction Code 140"});
    EXPECT_EQ(s->deduction(2).code, 0);
    QTableWidget* dedn = w<QTableWidget>(s.get(), "dbgdedn");
    // The picked code goes to the deduction line that has the focus. processEvents lets the focus
    // change be handled before the click; without it the grid might still be serving another line.
    edit(s.get(), "edtded2")->setFocus();
    QApplication::processEvents();
    // The row is found by its code and not by a fixed position, so adding a deduction to SetUp
    // does not break the pick.
    for (int r = 0; r < dedn->rowCount(); ++r)
        if (dedn->item(r, 0)->text() == "140")
            dedn->cellClicked(r, 0);
    EXPECT_EQ(s->deduction(2).code, 140);
    type(s.get(), "edtdamt2", "7");
    type(s.get(), "edtded3", "12");
    type(s.get(), "edtdamt3", "3");
    // setText puts the text in without the box being left, so this code is still unhandled when
    // the save button is clicked. The save has to read it itself, and takes the leading digits.
    edit(s.get(), "edtded3")->setText("12ab");
    button(s.get(), "btnupdate2")->click();
    // The list was cleared just before the deductions, so the one message is the refusal of the
    // typed 140. The save itself added none.
    EXPECT_EQ(dialogs->texts().size(), 1) << texts().toStdString();
    const std::vector<Row> rows = earn();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (Row{2, 10, 30, 10}));
    EXPECT_EQ(rows[2], (Row{3, 6, 37.04, 3}));
    EXPECT_EQ(rows[3].code, 7);
    EXPECT_NEAR(rows[3].qty, 0.005, 1e-9);
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 25, 0}, {2, 140, 7, 0}, {3, 12, 3, 0}}));
    s->close();
}

// A leave allowance in days makes the screen add its own cash-in-lieu line of code 8, worth days
// times leave rate. The stored line of that code is not loaded as an ordinary one, since it would
// then be there twice.
TEST_F(WageScreen, LeaveAllowanceAndCashInLieu)
{
    sql("update QVPARAM set P7FLAG82 = 'Y', P7FLAG108 = 'Y'");
    sql("update QVMASTER set M1LRATE = 40.1234 where M1NUMBER = '   10'");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 2, 8, 55, 1)");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtcd2")->text(), "") << "an automatic cash-in-lieu line is the screen's own";
    // Just above the limit. The same box takes exactly 300 further down without a message, so the
    // upper bound itself is allowed.
    type(s.get(), "edtlveallow", "300.001");
    EXPECT_EQ(dialogs->texts(), QStringList{qv::wage::kFeasibleQuantity});
    EXPECT_EQ(edit(s.get(), "edtlveallow")->text(), "0.000");
    type(s.get(), "edtlveallow", "2.5");
    EXPECT_EQ(edit(s.get(), "edtlveallow")->text(), "2.500");
    EXPECT_EQ(edit(s.get(), "edtcd2")->text(), "8");
    // 2.5 x 40.1234 = 100.3085, rounded to cents. The line lands on 2, the first free one after
    // housing.
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "100.31");
    type(s.get(), "edtlveallow", "300");
    EXPECT_EQ(dialogs->texts().size(), 1);
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 300.0);
    s->close();
}

// With access level E the operator may look and rearrange but not store. The side of the grid
// therefore changes in the context while the row in QVPARAM keeps its Y, and the save button
// answers with a message and writes nothing.
TEST_F(WageScreen, EnquiryAccessChangesTheLayoutAndStoresNothing)
{
    ctx().accesslevel = "E";
    auto s = open();
    auto* side = w<QComboBox>(s.get(), "cmbgridright");
    EXPECT_EQ(side->currentText(), "Yes");
    side->setCurrentText("No");
    EXPECT_EQ(ctx().p7flag73, "N");
    EXPECT_EQ(value("select P7FLAG73 from QVPARAM where P7COMP = 'ABC'").toString(), "Y");
    type(s.get(), "edtamt1", "1");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(dialogs->last(), qv::kEnquireOnly);
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 200, 0}}));
    dialogs->clear();
    button(s.get(), "btnpaye")->click();
    dialogs->answer(qv::Answer::No);
    s->close();

    // With full access the choice is kept for the company.
    ctx().accesslevel = "Y";
    auto full = open();
    w<QComboBox>(full.get(), "cmbgridright")->setCurrentText("No");
    EXPECT_EQ(value("select P7FLAG73 from QVPARAM where P7COMP = 'ABC'").toString(), "N");
    full->close();
}

// Code 5 is set up as the company's automatic allowance of 45 and employee 10 is marked to receive
// it. The screen then owns that line: it fills it in, locks it, and refuses the same code on
// another line.
TEST_F(WageScreen, AutomaticAndTooHighCodesAreRefused)
{
    sql("update QVPARAM set P7FLAG4 = 'Y', P7ACODE1 = 5, P7ALLAMT1 = 45");
    sql("update QVCOMPANY set C2PDAYSLEFT = 10");
    sql("update QVMASTER set M1AUTO1 = 'Y' where M1NUMBER = '   10'");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', 185, 'Both', 'T', 0, 'B')");
    auto s = open();
    // The employee's automatic allowance is put in by itself.
    EXPECT_EQ(s->line(2).code, 5);
    EXPECT_DOUBLE_EQ(double(s->line(2).amount), 45.0);
    EXPECT_TRUE(edit(s.get(), "edtamt2")->isReadOnly()) << "an automatic line is not typed";
    type(s.get(), "edtcd3", "5");
    EXPECT_EQ(dialogs->last(), "Allowance Code 5 Taxable is set to Automatic for this Employee");
    EXPECT_EQ(s->line(3).code, 0);
    EXPECT_EQ(s->line(2).code, 5);
    // The code exists for this company, so the refusal is about its number together with its B
    // flag. Code 11 with the same flag is accepted in the two-currency overtime test.
    type(s.get(), "edtcd4", "185");
    EXPECT_EQ(dialogs->last(), "Allowance Code 185 Both is too high for this Allowance");
    EXPECT_EQ(s->line(4).code, 0);
    // Codes 101, 102 and 401 upwards clear the line.
    type(s.get(), "edtcd6", "12");
    EXPECT_EQ(s->line(6).code, 12);
    type(s.get(), "edtcd6", "102");
    EXPECT_EQ(s->line(6).code, 0);
    EXPECT_EQ(edit(s.get(), "edtcd6")->text(), "");
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(WageScreen, MovingPastTheEndClosesAndSavingMovesOnWhenAsked)
{
    // This option makes a save step on to the next employee. Without it a save stays where it is,
    // as the first test checks.
    sql("update QVQUEST set Q1FLAG40 = 'Y'");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    type(s.get(), "edtamt1", "210");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11") << "the save moves to the next employee";
    EXPECT_TRUE(s->isVisible());
    // Employee 11 is the last one, so there is no further record to show. The screen has closed
    // itself by then and the test needs no close of its own.
    button(s.get(), "btnnext")->click();
    EXPECT_FALSE(s->isVisible()) << "Next on the last employee closes the screen";
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
}

// Leave due of -2 is met in two ways. The save button asks and goes ahead on Yes; a save started
// by moving to the next employee gives no such choice, tells the operator to amend the leave and
// stays.
TEST_F(WageScreen, LeaveDueBelowZeroAsksBeforeSaving)
{
    sql("update QVMONEY set M2LVEDUE = -2 where M2NUMBER = '   10'");
    auto s = open();
    type(s.get(), "edtamt1", "210");
    dialogs->answer(qv::Answer::No);
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kWageLeaveDueQuestion});
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 200, 0}}));
    // Leaving the employee with the change: the save question, then the leave due is to be amended.
    dialogs->clear();
    // This Yes answers the save question that Next raises. The leave message that follows still
    // stops the move, so two texts are expected in this order.
    dialogs->answer(qv::Answer::Yes);
    button(s.get(), "btnnext")->click();
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kWageSaveQuestion, qv::kWageLeaveDueAmend}));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   10") << "the employee stays";
    dialogs->answer(qv::Answer::Yes);
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 210, 0}})) << "allowed when the operator says Yes";
    s->close();
}

TEST_F(WageScreen, OtherScreensNotInThisBuildSaySo)
{
    auto s = open();
    for (const char* name : {"btnfinancial", "btnpersonal", "btnloan", "btnleave"}) {
        dialogs->clear();
        button(s.get(), name)->click();
        EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt}) << name;
        EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   10") << name;
    }
    // The caller mark in the context must be back to N after a screen that could not be opened. A
    // mark left behind could make the next screen open in the one-employee mode, as the value T
    // does.
    EXPECT_EQ(ctx().calledfrom, "N");
    s->close();
}

// Covers the summary switch and then, in a second screen, a special run. The settings for the run
// are changed after the first screen is closed, so the second one loads them on opening.
TEST_F(WageScreen, SummaryPanelAndASpecialRun)
{
    auto s = open();
    QPushButton* summary = button(s.get(), "btnsummary");
    EXPECT_FALSE(w<QWidget>(s.get(), "pnlsummary")->isHidden()) << "the summary is shown when the screen opens";
    EXPECT_EQ(summary->text(), "Hide Summary");
    summary->click();
    EXPECT_TRUE(w<QWidget>(s.get(), "pnlsummary")->isHidden());
    EXPECT_EQ(summary->text(), "Show Summary");
    s->close();

    // A special run (the bonus of code 72): only the special code's lines count, and no basic.
    sql("update QVCOMPANY set C2F6 = '2'");
    addAllowance(72, "Bonus Run", "X");
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 2, 72, 500, 0)");
    auto special = open();
    EXPECT_EQ(edit(special.get(), "edtbasic")->text(), "0");
    // The housing allowance of 200 is still on file, so an ordinary gross would include it. 500.00
    // shows that code 72 alone was counted; the stored deduction of 25 is left out in the same
    // way.
    EXPECT_EQ(edit(special.get(), "edtgross")->text(), "500.00");
    EXPECT_EQ(edit(special.get(), "edttotdedn")->text(), "0.00");
    special->close();
}

// Cover is a percentage of the net basic: 1.5% of 3,000 is 45.00 and 2% is 60.00. Short time
// lowers the net basic, so the cover has to be worked out again after it and not from the full
// salary.
TEST_F(WageScreen, FuneralCoverFollowsTheNetBasic)
{
    sql("update QVPARAM set P7AUTOFUN = 'Y', P7FUNE = 1.5, P7FUNC = 2");
    sql("update QVMASTER set M1DEDUCTFUN = 'Y' where M1NUMBER = '   10'");
    // Short time is counted in days here, so 1 typed below means one day at the daily rate of
    // 115.3846.
    sql("update QVCOMPANY set C2STIMEHD = 'D', C2TIMEHD = 'D'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtfune")->text(), "45.00");
    EXPECT_EQ(edit(s.get(), "edtfunc")->text(), "60.00");
    type(s.get(), "edtstime", "1");   // one day short: 115.38 off the basic
    EXPECT_EQ(edit(s.get(), "edtnetsal")->text(), "2,884.62");
    // 3,000 - 115.38 = 2,884.62, and 1.5% of that is 43.2693, shown as 43.27.
    EXPECT_EQ(edit(s.get(), "edtfune")->text(), "43.27");
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2FUNE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 43.27);
    EXPECT_DOUBLE_EQ(value("select M1STAMT from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   10'").toDouble(), 115.38);
    s->close();
}

TEST_F(WageScreen, OneEmployeeModeShowsTheRememberedEmployeeOnly)
{
    // Both values must be in the context before the screen is made, because it chooses its mode
    // and its employee while opening. The result differs from the employee SetUp starts on, so the
    // remembered number is seen to win.
    ctx().calledfrom = "T";
    ctx().savedemp = "   11";
    auto s = open();
    EXPECT_TRUE(s->isOneEmployee());
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_TRUE(edit(s.get(), "edtempno")->isReadOnly());
    EXPECT_TRUE(button(s.get(), "btnnext")->isHidden());
    EXPECT_TRUE(w<QTableWidget>(s.get(), "dbgidmaster")->isHidden());
    type(s.get(), "edtcd1", "1");
    type(s.get(), "edtamt1", "75");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(earn("   11"), (std::vector<Row>{{1, 1, 75, 0}}));
    s->close();
}

// Contributions are worked out for an employee flagged Y and left as typed for one flagged A. The
// stored amounts are set to 1 for both, so a figure of 1.00 on the screen tells that nothing was
// worked out.
TEST_F(WageScreen, NssaIsWorkedOutUnlessTyped)
{
    sql("update QVCOMPANY set C2AUTONSSA = 'Y'");
    sql("update QVMASTER set M1NSSAFL = 'Y'");
    sql("update QVMONEY set M2NSSAE = 1, M2NSSAC = 1");
    // Comes after the update of all employees, which would otherwise put the Y back on employee
    // 11.
    sql("update QVMASTER set M1NSSAFL = 'A' where M1NUMBER = '   11'");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    // 4.5% each of earnings up to the ceiling of the month (700).
    EXPECT_EQ(edit(s.get(), "Edtnssae")->text(), "31.50");
    EXPECT_EQ(edit(s.get(), "Edtnssac")->text(), "31.50");
    EXPECT_TRUE(edit(s.get(), "Edtnssae")->isReadOnly());
    type(s.get(), "edtsalary", "400");
    EXPECT_EQ(edit(s.get(), "Edtnssae")->text(), "18.00");
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2NSSAE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 18.0);
    // An employee whose NSSA is typed keeps the amounts stored.
    button(s.get(), "btnnext")->click();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_EQ(edit(s.get(), "Edtnssae")->text(), "1.00");
    EXPECT_FALSE(edit(s.get(), "Edtnssae")->isReadOnly());
    s->close();
}

TEST_F(WageScreen, BoxesEmptyOnEntryAndLeavePeriods)
{
    sql("update QVMASTER set M1SALARY = 0 where M1NUMBER = '   10'");
    sql("update QVPARAM set P7FLAG108 = 'Y'");
    auto s = open();
    // The salary box shows 0.00 for no salary; a box emptied on entry takes nothing.
    QLineEdit* salary = edit(s.get(), "edtsalary");
    // The box is emptied before it gets the focus, because what counts is its content at the
    // moment of entry. processEvents lets the entry be handled before the salary is typed.
    salary->clear();
    salary->setFocus();
    QApplication::processEvents();
    type(s.get(), "edtsalary", "500");
    EXPECT_EQ(ctx().changed, "N") << "a salary typed into a box that was empty on entry is not taken";
    type(s.get(), "edtlveperiods", "9");
    EXPECT_EQ(edit(s.get(), "edtlveperiods")->text(), "9");
    // One digit is accepted and 10 is not. The box is then emptied instead of going back to 9, and
    // the save stores 0.
    type(s.get(), "edtlveperiods", "10");
    EXPECT_EQ(edit(s.get(), "edtlveperiods")->text(), "");
    // The same text typed back into a contribution box changes nothing.
    ctx().changed = "N";
    type(s.get(), "edtpensione", "10.00");
    EXPECT_EQ(ctx().changed, "N");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(value("select M2LVEPERIODS from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toInt(), 0);
    s->close();
}

TEST_F(WageScreen, AfterTheFinalFdsOnlyTheStandingContributionsAreWritten)
{
    // The record for period 3 of 2025 must be on file before the screen opens, since the final
    // mark is loaded into the context then. The assertion after opening stops the test if the
    // period was not the one loaded.
    sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
        "('ABC', 2025, 3, '31/03/2025', '31/03/2025', 1, 'Y')");
    sql("update QVMONEY set M2MEDAIDE = 7, M2LVEALLOW = 1.5 where M2NUMBER = '   10'");
    sql("update QVMASTER set M1PAYMEDAID = 'A' where M1NUMBER = '   10'");
    auto s = open();
    ASSERT_EQ(ctx().c3finalfds, "Y");
    type(s.get(), "Edtmedaide", "70");
    type(s.get(), "edtpensione", "20");
    type(s.get(), "edtlveallow", "3");
    button(s.get(), "btnupdate2")->click();
    // Three figures are typed and one is stored. Medical aid stays at 7 and the leave allowance at
    // 1.5, while the pension becomes 20, so the save picks by column and does not simply refuse.
    EXPECT_DOUBLE_EQ(value("select M2MEDAIDE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(value("select M2LVEALLOW from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(value("select M2PENSIONE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 20.0);
    EXPECT_EQ(edit(s.get(), "edttotdedn")->text(), "0.00") << "no sundry deductions after the final FDS";
    s->close();
}

// Employee 10, born in 1950, and employee 11, born in 1990 and of type N, get different boxes from
// the same company settings. Moving between them checks that what is hidden for one is brought
// back for the other.
TEST_F(WageScreen, ContributionCaptionsByAgeTypeAndCouncil)
{
    sql("update QVQUEST set Q1FLAG104 = 'Y'");
    sql("update QVCOMPANY set C2AUTONEC = 'Z', C2NEC = 'ENG'");
    sql("update QVMASTER set M1PENFL = 'Y', M1AUTOPEN = '1', M1PAYNEC = 'Y'");
    sql("update QVMONEY set M2NECE = 9, M2NECC = 9");
    sql("update QVDATES set D3BIRTH = '01/01/1950' where D3NUMBER = '   10'");
    sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6ETYPE) values ('ABC', '   11', 'N')");
    // SetUp gives employee 11 no dates row, so this is an insert where employee 10 above needs an
    // update.
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH) values ('ABC', '   11', '01/01/1990')");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    EXPECT_TRUE(edit(s.get(), "edtpensione")->isHidden()) << "no pension from 65";
    EXPECT_EQ(w<QLabel>(s.get(), "lblnec")->text(), "NEC - ENG");
    EXPECT_TRUE(edit(s.get(), "Edtnece")->isHidden());
    // 9 is stored for this employee. With the company setting Z the box is hidden and its amount
    // is shown as nothing, not as the old figure.
    EXPECT_EQ(edit(s.get(), "Edtnece")->text(), "0.00");
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_FALSE(edit(s.get(), "edtpensione")->isHidden());
    EXPECT_EQ(w<QLabel>(s.get(), "lblnssa")->text(), "Consultant");
    EXPECT_TRUE(edit(s.get(), "Edtnssae")->isHidden());
    s->close();
}

// Code 0 empties a line, and after a save the emptied line must also be gone from its table. With
// no lines left, both tables must hold no row for the employee.
TEST_F(WageScreen, LinesClearedRemoveTheRowsAndDailyRateCodesNeedARate)
{
    addAllowance(20, "Day Rate", "D");
    auto s = open();
    // A code of type D needs a daily rate, and addAllowance gave this one none. The code is
    // refused by name and the line stays empty, so it plays no part in the save below.
    type(s.get(), "edtcd2", "20");
    EXPECT_EQ(dialogs->last(), "Please Set a Daily Rate for Code 20 Day Rate");
    EXPECT_EQ(s->line(2).code, 0);
    type(s.get(), "edtcd1", "0");
    type(s.get(), "edtded1", "0");
    EXPECT_EQ(s->line(1).code, 0);
    button(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(earn().empty());
    EXPECT_TRUE(less().empty());
    s->close();
}

TEST_F(WageScreen, TwentyLinesAndTheOptionsPanel)
{
    sql("update QVPARAM set P7FLAG52 = 'Y', P7FLAG73 = 'N'");
    // Sequence 15 lies beyond the ten lines of the usual layout, so its box can be filled only
    // when the screen has twenty lines.
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 15, 12, 80, 0)");
    auto s = open();
    EXPECT_EQ(s->lineCount(), 20);
    EXPECT_TRUE(w<QComboBox>(s.get(), "cmbgridright")->isHidden()) << "twenty lines keep the grid on the right";
    EXPECT_FALSE(edit(s.get(), "edtcd15")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtamt15")->text(), "80.00");
    // The options panel: open, its buttons shown with the grid on the right.
    EXPECT_FALSE(button(s.get(), "btnfinancial")->isHidden());
    // The panel starts open, so the first call closes it and the second opens it again. The
    // caption names what the next click will do, not the present state.
    s->btnoptionsClick();
    EXPECT_TRUE(button(s.get(), "btnfinancial")->isHidden());
    EXPECT_EQ(button(s.get(), "btnoptions")->text(), "Show Options");
    s->btnoptionsClick();
    EXPECT_FALSE(button(s.get(), "btnfinancial")->isHidden());
    EXPECT_EQ(button(s.get(), "btnoptions")->text(), "Hide Options");
    s->close();
}

TEST_F(WageScreen, TenLinesKeepTheRowsBeyondThem)
{
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 15, 12, 80, 0)");
    auto s = open();
    EXPECT_EQ(s->lineCount(), 10);
    type(s.get(), "edtamt1", "220");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 220, 0}, {15, 12, 80, 0}})) << "a line the screen does not show is not lost";
    s->close();
}

TEST_F(WageScreen, TheUsdUnionBoxReadsTheLocalUnionBox)
{
    sql("update QVCOMPANY set C2F7 = 'N'");
    sql("update QVMASTER set M1UNIONFL = 'Y'");
    sql("update QVMONEY set M2UNION = 4, M2USDUNION = 2");
    auto s = open();
    // setText does not count as finishing the box, so nothing has taken the 6 yet. It is read when
    // the US$ box next to it is finished.
    edit(s.get(), "edtunion")->setText("6");
    type(s.get(), "edtusdunion", "9");
    EXPECT_EQ(edit(s.get(), "edtunion")->text(), "6.00");
    EXPECT_EQ(edit(s.get(), "edtusdunion")->text(), "2.00");
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2UNION from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(value("select M2USDUNION from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 2.0);
    s->close();
}

// With this option the salary comes from the base rate times the market rate: 130 x 25 = 3,250,
// and the daily rate is 3,250 / 26 = 125. A negative base rate is refused before anything is
// worked out.
TEST_F(WageScreen, TheUsBaseRateGivesTheSalaryAtTheMarketRate)
{
    sql("update QVQUEST set Q1FLAG60 = 'Y', Q1GREYRATE = 25");
    auto s = open();
    EXPECT_FALSE(edit(s.get(), "edtbaserate")->isHidden());
    type(s.get(), "edtbaserate", "-5");
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kWageInvalidValue});
    type(s.get(), "edtbaserate", "130");
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "3,250.00");
    EXPECT_EQ(edit(s.get(), "edtrate")->text(), "125");
    EXPECT_EQ(edit(s.get(), "edtequiv")->text(), "130");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(master("M1SALARY"), "3250");
    EXPECT_EQ(master("M1BASERATE"), "130");
    s->close();
}

// Whether the leave boxes show by themselves depends on the employee having taken leave. Employee
// 10 gets 2 days taken and 3 due; employee 11 has none taken and needs the button.
TEST_F(WageScreen, LeaveFieldsShowTakenLeaveAndItsValue)
{
    sql("update QVMONEY set M2LVETAKEN = 2, M2LVEDUE = 3 where M2NUMBER = '   10'");
    sql("update QVPARAM set P7FLAG108 = 'N'");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    EXPECT_FALSE(edit(s.get(), "edtlvetaken")->isHidden());
    EXPECT_EQ(edit(s.get(), "edtlvetaken")->text(), "2.000");
    EXPECT_TRUE(button(s.get(), "btnshowleave")->isHidden()) << "leave taken: the leave boxes show by themselves";
    // 3 x 12.3456 = 37.0368. The value is that of the days due; the 2 days taken would give 24.69.
    EXPECT_EQ(edit(s.get(), "edtlvevalue")->text(), "37.04") << "3 days at 12.3456";
    EXPECT_FALSE(edit(s.get(), "edtlveallow")->isHidden());
    // An employee without leave taken: the button shows the leave boxes on demand.
    button(s.get(), "btnnext")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_FALSE(button(s.get(), "btnshowleave")->isHidden());
    EXPECT_TRUE(edit(s.get(), "edtlveallow")->isHidden());
    button(s.get(), "btnshowleave")->click();
    EXPECT_FALSE(edit(s.get(), "edtlveallow")->isHidden());
    EXPECT_EQ(button(s.get(), "btnshowleave")->text(), "Hide Leave");
    s->close();
}

TEST_F(WageScreen, F12MovesBetweenTheAllowanceAndDeductionLines)
{
    auto s = open();
    // focusWidget gives nothing unless a window of the program is active, and a screen shown
    // offscreen is not made active by a user. Without this line the checks below would compare
    // with null.
    QApplication::setActiveWindow(s.get());
    edit(s.get(), "edtcd1")->setFocus();
    QTest::keyClick(s.get(), Qt::Key_F12);
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtded2")) << "the first deduction line without an amount";
    QTest::keyClick(s.get(), Qt::Key_F12);
    EXPECT_EQ(QApplication::focusWidget(), edit(s.get(), "edtcd2")) << "the first free allowance line";
    s->close();
}

// The allowance is (category rate for the days absent - US$ portion per day) x normal days. The
// portion per day is 52 / 26 = 2. Each change of the days absent has to find the right rate and
// update the line already holding the category code.
TEST_F(WageScreen, DaysAbsentSetTheCategoryAllowance)
{
    sql("update QVPARAM set P7FLAG119 = 'Y', P7CATALLOW = 30");
    sql("update QVCOMPANY set C2NORMALTIME = 26");
    addAllowance(30, "Category", "T");
    sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC, G1USDPORTION) values ('ABC', 'G1', 'Grade One', 52)");
    sql("insert into QVCAT (C11COMP, C11GRADE, C11CAT, C11DESC, C11DAY0, C11DAY1, C11DAY2, C11DAY3, C11DAY4, C11DAY5, C11DAY6) "
        "values ('ABC', 'G1', 'A', 'Skilled', 15, 14, 13, 12, 11, 10, 9)");
    sql("update QVMASTER set M1GRADE = 'G1', M1CAT = 'A', M1DAYSOFF = 0 where M1NUMBER = '   10'");
    // The category line already on file sits after an empty line: it keeps its place.
    sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2QTY) values ('ABC', '   10', 3, 30, 1, 0)");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    EXPECT_EQ(w<QLabel>(s.get(), "lblcategory")->text(), "Category  A");
    EXPECT_EQ(w<QLabel>(s.get(), "lblcatname")->text(), "Skilled");
    // No days absent: (15 - 52 / 26) x 26 days.
    EXPECT_EQ(s->line(3).code, 30);
    EXPECT_EQ(edit(s.get(), "edtamt3")->text(), "338.00");
    EXPECT_EQ(s->line(2).code, 0);
    // One day absent takes the rate of the last column: (9 - 2) x 26.
    type(s.get(), "edtdaysoff", "1");
    EXPECT_EQ(edit(s.get(), "edtamt3")->text(), "182.00");
    // A negative number of days is not kept: the box is emptied and the allowance returns to that
    // of no absence, (15 - 2) x 26 = 338.
    type(s.get(), "edtdaysoff", "-1");
    EXPECT_EQ(edit(s.get(), "edtdaysoff")->text(), "");
    EXPECT_EQ(edit(s.get(), "edtamt3")->text(), "338.00") << "no days absent";
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(master("M1DAYSOFF"), "0");
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 200, 0}, {3, 30, 338, 0}}));
    // An employee without a category is told to set one up.
    dialogs->clear();
    button(s.get(), "btnnext")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{"Please set up Category for Employee No    11 in Basic Masterfile"});
    EXPECT_EQ(w<QLabel>(s.get(), "lblcategory")->text(), "No Category");
    s->close();
}

// A box changes its background while it has the focus and must get its own colour back afterwards.
// The variable below holds the days box, edtdays, whatever its name suggests.
TEST_F(WageScreen, BoxesTakeTheEditColourWhileEntered)
{
    auto s = open();
    QApplication::setActiveWindow(s.get());
    QLineEdit* pension = edit(s.get(), "edtdays");
    EXPECT_EQ(pension->palette().color(QPalette::Base), ctx().backcolour);
    EXPECT_EQ(edit(s.get(), "edtusdsal")->palette().color(QPalette::Base), ctx().highlightcolour);
    pension->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pension->palette().color(QPalette::Base), ctx().editcolour);
    // Called directly instead of moving the focus to another box, so the check does not depend on
    // which box would be entered next.
    s->leaveBox(pension);
    EXPECT_EQ(pension->palette().color(QPalette::Base), ctx().backcolour);
    s->close();
}

// A gratuity line takes the completed years of service as its quantity.
TEST_F(WageScreen, AGratuityLineTakesTheCompletedYearsOfService)
{
    // The length of service runs to the end of the current period, so the periods are closed first
    // to make that 31/03/2025. Five years and two months count as 5.
    closePeriodsOf2025();
    addAllowance(45, "Gratuity", "G");
    auto s = open();
    type(s.get(), "edtcd2", "45");
    EXPECT_EQ(s->line(2).code, 45);
    EXPECT_DOUBLE_EQ(double(s->line(2).qty), 5.0) << "01/02/2020 to 31/03/2025";
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(WageScreen, UnionDuesAreAShareOfThePay)
{
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG, D1PERCENT) values ('ABC', 60, 'Union Dues', 'U', 'N', 2)");
    auto s = open();
    type(s.get(), "edtded2", "60");
    // 2% of the basic of 3,000. The housing allowance is not counted in, as 3,200 would give 64.
    EXPECT_EQ(edit(s.get(), "edtdamt2")->text(), "60");
    EXPECT_TRUE(edit(s.get(), "edtdamt2")->isReadOnly()) << "worked out, not typed";
    type(s.get(), "edtsalary", "4000");
    EXPECT_DOUBLE_EQ(double(s->deduction(2).amount), 80.0) << "worked out again with the lines";
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 25, 0}, {2, 60, 80, 0}}));
    s->close();
}

TEST_F(WageScreen, OvertimeInBothCurrenciesShowsItsUsdAmount)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10, M1RATE = 2, M1SALARY = 52 where M1NUMBER = '   10'");
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', 11, 'Overtime Both', 'O', 1.5, 'B')");
    auto s = open();
    // The rest of the test has no meaning in a single currency, so it stops here if the two
    // settings above did not switch both on.
    ASSERT_TRUE(ctx().bothmode);
    type(s.get(), "edtcd2", "11");
    type(s.get(), "edtq2", "10");
    // 1.5 x 10 hours: at the local base 52 / 26 = 2 and at the US$ base 260 / 26 = 10.
    EXPECT_EQ(edit(s.get(), "edtamt2")->text(), "30.00");
    QLineEdit* usd = edit(s.get(), "edtamt12");
    EXPECT_FALSE(usd->isHidden()) << "the US$ column of the ten lines";
    EXPECT_TRUE(usd->isReadOnly());
    EXPECT_EQ(usd->text(), "150.00");
    EXPECT_TRUE(edit(s.get(), "edtamt11")->isHidden()) << "line 1 has no US$ amount";
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select E2NTSAMT from QVEARN where E2COMP = 'ABC' and E2NUMBER = '   10' and E2SEQ = 2").toDouble(), 150.0);
    s->close();
}

// The stored pension of 10 must give way to the percentages: 3,000 x 5% = 150 and 3,000 x 7% =
// 210. A new salary of 4,000 moves both, to 200 and 280.
TEST_F(WageScreen, PensionIsWorkedOutWhenTheCompanyDoesIt)
{
    sql("update QVCOMPANY set C2AUTOPENSION = 'Y', C2PENSE = 5, C2PENSC = 7");
    sql("update QVMASTER set M1PENFL = 'Y', M1AUTOPEN = '1' where M1NUMBER = '   10'");
    auto s = open();
    // 5% and 7% of the basic.
    EXPECT_EQ(edit(s.get(), "edtpensione")->text(), "150.00");
    EXPECT_EQ(edit(s.get(), "edtpensionc")->text(), "210.00");
    EXPECT_TRUE(edit(s.get(), "edtpensione")->isReadOnly());
    type(s.get(), "edtsalary", "4000");
    EXPECT_EQ(edit(s.get(), "edtpensione")->text(), "200.00");
    EXPECT_EQ(edit(s.get(), "edtpensionc")->text(), "280.00");
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2PENSIONE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 200.0);
    s->close();
}

TEST_F(WageScreen, NecLevyIsWorkedOutWhenTheCompanyDoesIt)
{
    sql("update QVCOMPANY set C2AUTONEC = 'Y'");
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVQUEST set Q1FLAG25 = 'Y'");
    sql("update QVMASTER set M1NSTSAL = 260, M1NSTRATE = 10 where M1NUMBER = '   10'");
    sql("insert into QVNEC (N2NEC, N2NAME, N2EPCENT, N2CPCENT) values ('ENG', 'Engineering', 1.5, 1.5)");
    sql("update QVMASTER set M1PAYNEC = 'Y', M1NEC = 'ENG' where M1NUMBER = '   10'");
    auto s = open();
    // 1.5% each of the NEC-able pay: the basic and the US$ basic at the period's rate (1).
    EXPECT_EQ(edit(s.get(), "Edtnece")->text(), "48.90");
    EXPECT_EQ(edit(s.get(), "Edtnecc")->text(), "48.90");
    type(s.get(), "edtsalary", "4000");
    EXPECT_EQ(edit(s.get(), "Edtnece")->text(), "63.90");
    button(s.get(), "btnupdate2")->click();
    EXPECT_DOUBLE_EQ(value("select M2NECE from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '   10'").toDouble(), 63.9);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << texts().toStdString();
    s->close();
}

// The trigger refuses one deduction code, so the failure comes while lines are being posted. The
// message has to name the table, code, line and amount, and the allowance changed in the same save
// must go back to 200 as well.
TEST_F(WageScreen, ALineThatCannotBePostedUndoesTheSaveAndIsNamed)
{
    sql("create exception QV_TEST_LINE 'line refused'");
    sql("create trigger QV_TEST_LESS for QVLESS before insert as begin if (new.L1DEDN = 87) then exception QV_TEST_LINE; end");
    auto s = open();
    type(s.get(), "edtamt1", "260");
    type(s.get(), "edtded2", "87");
    type(s.get(), "edtdamt2", "4.5");
    button(s.get(), "btnupdate2")->click();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("qvless Invalid Posting for code 87 line 2 amount 4.5")) << dialogs->last().toStdString();
    EXPECT_EQ(earn(), (std::vector<Row>{{1, 1, 200, 0}})) << "the other lines are not kept either";
    EXPECT_EQ(less(), (std::vector<Row>{{1, 50, 25, 0}}));
    dialogs->answer(qv::Answer::No);
    s->close();
}

// The choice of grade rate shows for minimum wage staff when the option is on. Its stored letter
// and its text are both checked: H is shown as Horticulture, and In-House is stored as I.
TEST_F(WageScreen, TheGradeRateKindOfMinimumWageStaff)
{
    sql("update QVQUEST set Q1FLAG42 = 'Y'");
    sql("update QVMASTER set M1MINWAGE = 'Y', M1INHOUSE = 'H' where M1NUMBER = '   10'");
    auto s = open();
    w<QComboBox>(s.get(), "cmbsort")->setCurrentText("Number");
    auto* kind = w<QComboBox>(s.get(), "cmbinhouse");
    EXPECT_FALSE(kind->isHidden());
    EXPECT_EQ(kind->currentText(), "Horticulture");
    // A double-click steps the kind on, from the last one back to the first.
    for (const char* next : {"In-House", "Agriculture", "Horticulture"}) {
        // The double-click is sent as a single event straight to the box. An ordinary press would
        // open the drop-down list first.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(kind, &dbl);
        EXPECT_EQ(kind->currentText(), next);
    }
    // The three double-clicks ended on the kind already stored. Another one is chosen so that the
    // save has a change to write.
    kind->setCurrentText("In-House");
    button(s.get(), "btnupdate2")->click();
    EXPECT_EQ(master("M1INHOUSE"), "I");
    button(s.get(), "btnnext")->click();
    EXPECT_TRUE(kind->isHidden()) << "not on the minimum wage";
    s->close();
}

// With this setting the screen opens empty. A typed number is padded to the five characters of the
// stored key, so 11 finds "   11"; one that is not on file gives a message and leaves the employee
// shown.
TEST_F(WageScreen, TheOperatorTypesTheFirstEmployeeNumber)
{
    sql("update QVCOMPANY set C2SHOWFIRST = 'N'");
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "") << "no employee until one is typed";
    type(s.get(), "edtempno", "11");
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    EXPECT_EQ(edit(s.get(), "edtsalary")->text(), "2,600.00");
    // A number not on file keeps the employee shown.
    type(s.get(), "edtempno", "77");
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), "   11");
    s->close();
}

TEST_F(WageScreen, TypedLettersAreRefusedByTheKeys)
{
    auto s = open();
    QLineEdit* code = edit(s.get(), "edtcd3");
    code->setFocus();
    // keyClicks sends real key presses, so the check made on each key is reached. Text placed with
    // setText would get round it. The letter is dropped and the digit before it stays.
    QTest::keyClicks(code, "1a");
    EXPECT_EQ(code->text(), "1");
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kWageNonNumeric});
    QLineEdit* amount = edit(s.get(), "edtpensione");
    amount->clear();
    // An amount box lets the minus sign and the decimal point through, which a filter for digits
    // alone would stop.
    QTest::keyClicks(amount, "-5.5");
    EXPECT_EQ(amount->text(), "-5.5");
    dialogs->answer(qv::Answer::No);
    s->close();
}

} // namespace

namespace {

// The pay run for one employee. The calculation steps that the run calls by name are replaced by
// small routines: the net pay is the basic plus the allowances less the deductions the run loaded,
// taxed at a flat quarter, written to the month-to-date record; the gross-up finds the basic that
// gives the required net under that same rule.
class WageRun : public WageScreen {
protected:
    // The employee numbers in the order in which the write-back step ran. An empty list means that
    // no calculation got that far, and its length shows how many did.
    QStringList calculated;

    void SetUp() override
    {
        WageScreen::SetUp();
        sql("update QVPARAM set P7LASTENDDAY = '28/02/2025', P7FLAG43 = 'N', P7FLAG68 = 'B', P7FLAG75 = 'Y', P7FLAG87 = 'N'");
        for (int p = 1; p <= 3; ++p) {
            // Builds the last day of the month as dd/mm/yyyy: 31/01/2025, 28/02/2025, 31/03/2025.
            // The rule of 28 for February and otherwise 31 holds for these three months and would
            // give wrong dates from April on.
            const QString day = QStringLiteral("%1/%2/2025").arg(p == 2 ? 28 : 31, 2, 10, QLatin1Char('0')).arg(p, 2, 10, QLatin1Char('0'));
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values "
                "('ABC', 2025, ?, ?, ?, 25, 'N')",
                {p, day, day});
        }
        closePeriodsOf2025();
        sql("update QVDATES set D3BIRTH = '01/01/1980'");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START, D3BIRTH) values ('ABC', '   11', '01/02/2020', '01/01/1985')");
        // Employee 10's line is an amount of an ordinary taxable code: code 1 is the system's
        // overtime code, which the run's allowance load keeps as overtime at time and a half.
        sql("update QVEARN set E2ALLOW = 5 where E2COMP = 'ABC' and E2NUMBER = '   10' and E2SEQ = 1");
        qv::resetPayGen();
        // Every step is first made to do nothing, and the few that matter are then installed over
        // it. The order counts: run later, this loop would wipe out the steps below.
        for (const QString& name : qv::payStepNames())
            qv::installPayStep(name, [] {});
        qv::installPayStep("calcnetpay", [] {
            qv::paygen().gross = 1000;
            qv::paygen().zwggross = 1000;
        });
        // The routine keeps a pointer to this fixture, so it may run only while the current test
        // is alive. Each SetUp installs it anew for its own test.
        qv::installPayStep("writeback", [this] {
            const qv::Context& c = ctx();
            calculated << c.m1number;
            const double net = netOf(c.m1number);
            qv::Database& db = qv::dm().ibquorin;
            // The old record goes first, so a second run for the same employee replaces the
            // figures and does not add a row.
            db.exec("delete from QVMTD where M3COMP = ? and M3NUMBER = ?", {c.c2comp, c.m1number});
            // The screens program does not link the pay generation: this stand-in of its write-back
            // step stores the net it works out, so that the screen's run is seen to store one.
            db.exec("insert into QVMTD (M3COMP, M3NUMBER, M3NET, M3PAYE, M3GROSS) values (?, ?, ?, ?, ?)",
                    {c.c2comp, c.m1number, net, net / 3, net * 4 / 3});
        });
        qv::installPayStep("grossup", [] {
            // The basic that gives the required net (net = 3/4 of basic, allowances and
            // deductions aside), stored as the run stores it.
            const qv::Context& c = ctx();
            qv::PayGen& g = qv::paygen();
            qv::Database& db = qv::dm().ibquorin;
            // Modes N and A have one basic, any other mode has a local and a US$ one. Each is the
            // required net x 4 / 3: in mode E, 2,400 and 300 give 3,200 and 400.
            const bool local = c.p7flag122 == "N" || c.p7flag122 == "A";
            if (local) {
                const double basic = g.m1netreqd * 4 / 3;
                db.exec("update QVMASTER set M1SALARY = ?, M1BASICREQD = ?, M1NUMTRIES = 3 where M1COMP = ? and M1NUMBER = ?",
                        {basic, basic, c.c2comp, c.m1number});
            } else {
                const double zwg = g.m1zwlnetreqd * 4 / 3, usd = g.m1usdnetreqd * 4 / 3;
                db.exec("update QVMASTER set M1SALARY = ?, M1NSTSAL = ?, M1ZWLBASICREQD = ?, M1USDBASICREQD = ?, M1NUMTRIES = 4 "
                        "where M1COMP = ? and M1NUMBER = ?",
                        {zwg, usd, zwg, usd, c.c2comp, c.m1number});
            }
        });
    }

    // Basic (local and US$) with the allowances less the deductions of the stored rows, taxed at a quarter.
    double netOf(const QString& number)
    {
        qv::Database& db = qv::dm().ibquorin;
        const double basic = db.scalar("select M1SALARY + coalesce(M1NSTSAL, 0) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?", {number}).toDouble();
        const double allow = db.scalar("select coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = 'ABC' and E2NUMBER = ?", {number}).toDouble();
        const double dedn = db.scalar("select coalesce(sum(L1AMT), 0) from QVLESS where L1COMP = 'ABC' and L1NUMBER = ?", {number}).toDouble();
        return basic * 0.75 + allow - dedn;
    }
    double storedNet(const char* number = "   10")
    {
        return value("select M3NET from QVMTD where M3COMP = 'ABC' and M3NUMBER = ?", {QString::fromLatin1(number)}).toDouble();
    }
};

// Another station's major run holds the lock (taken on a connection of its own, committed, as the
// real lock is taken). "Basic from Net" meets it with the full run's override question and gives
// the full run's messages: No leaves everything as it was and the lock held; Yes overrides the
// lock and the employee is calculated ("Calculate Net Pay" the same over the program's own pay
// steps: QfdWageRun in test_payrunwagescreenrun.cpp).
TEST_F(WageRun, AHeldRunLockIsMetByBasicFromNetWithTheFullRunsOverrideQuestion)
{
    const QString file = qv::dm().ibquorin.databaseName();
    const auto lockHeld = [this] { return value("select C2POWERON from QVCOMPANY where C2COMP = 'ABC'").toString().trimmed() == "Y"; };
    // The assertion sits in a lambda, so a failure leaves the lambda and not the test. It is still
    // reported.
    const auto holdLock = [&] { ASSERT_EQ(qv::tryMajorRunLock(file, "ABC"), qv::RunLockAnswer::Taken); };

    // What the full run says to each answer.
    qv::a003startup();
    ctx().accesslevel = "Y";
    std::map<qv::Answer, QStringList> fullRun;
    // No comes first and leaves the lock held, so the Yes pass can use the same lock. Both passes
    // end as Refused; what tells them apart is that Yes releases the lock.
    for (qv::Answer a : {qv::Answer::No, qv::Answer::Yes}) {
        if (!lockHeld())
            holdLock();
        dialogs->clear();
        dialogs->answer(a);
        qv::resetPayGen();
        EXPECT_EQ(qv::startPayGeneration(), qv::PayGenOutcome::Refused);
        fullRun[a] = dialogs->texts();
        EXPECT_EQ(lockHeld(), a == qv::Answer::No);
    }
    ASSERT_TRUE(calculated.isEmpty());
    ASSERT_FALSE(fullRun[qv::Answer::No].isEmpty());
    // If the full run gave the same texts for both answers, or none for No, the comparisons below
    // would prove nothing. The test stops here in that case.
    ASSERT_NE(fullRun[qv::Answer::No], fullRun[qv::Answer::Yes]);

    // The run loads the company's settings again, which leave the required-net option off: its
    // earnings step puts it back on.
    qv::installPayStep("calcearnings", [] { ctx().p7flag75 = "Y"; });
    for (const char* which : {"btncalcsalary"}) {
        SCOPED_TRACE(which);
        sql("delete from QVMTD");
        sql("update QVMASTER set M1NETREQD = 1500, M1BASICREQD = 0, M1SALARY = 3000 where M1NUMBER = '   10'");
        calculated.clear();
        auto s = open();
        // The lock is taken once the screen is open, so it is the button that meets it.
        holdLock();
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        button(s.get(), which)->click();
        EXPECT_EQ(dialogs->texts(), fullRun[qv::Answer::No]);
        EXPECT_TRUE(calculated.isEmpty());
        EXPECT_EQ(value("select count(*) from QVMTD").toInt(), 0) << "nothing calculated";
        EXPECT_EQ(master("M1SALARY"), "3000") << "nothing changed";
        EXPECT_TRUE(edit(s.get(), "edtnetpay")->isHidden());
        EXPECT_TRUE(lockHeld()) << "the other run's lock stands";

        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        button(s.get(), which)->click();
        EXPECT_EQ(dialogs->texts(), fullRun[qv::Answer::Yes]);
        EXPECT_EQ(calculated, QStringList{"   10"});
        EXPECT_GT(value("select count(*) from QVMTD").toInt(), 0);
        EXPECT_FALSE(edit(s.get(), "edtnetpay")->isHidden());
        EXPECT_FALSE(lockHeld()) << "overridden, then released when the calculation ended";
        s->close();
    }
    // The basic found for the required net: 1500 x 4 / 3.
    EXPECT_EQ(master("M1SALARY"), "2000");
}

// With one currency the minimum wage staff get no button to find a basic from the net; with two
// they do. The required net is typed in both passes, so the mode alone makes the difference.
TEST_F(WageRun, MinimumWageEmployeesAreOfferedTheBasicOnlyInBothCurrencies)
{
    sql("update QVMASTER set M1MINWAGE = 'Y'");
    for (const char* mode : {"N", "E"}) {
        sql("update QVPARAM set P7FLAG122 = ?", {QString::fromLatin1(mode)});
        auto s = open();
        ctx().p7flag75 = "Y";
        type(s.get(), "edtnetreqd", "2000");
        EXPECT_EQ(button(s.get(), "btncalcsalary")->isHidden(), QString::fromLatin1(mode) == "N") << mode;
        dialogs->answer(qv::Answer::No);
        s->close();
    }
}

TEST_F(WageRun, AFailedRunSaysSoAndIsNotShownAsDone)
{
    // Takes the place of the write-back installed in SetUp. The run therefore breaks at the step
    // that stores the net, after the lock has been taken.
    qv::installPayStep("writeback", [] { throw qv::DbError("the write-back broke"); });
    auto s = open();
    button(s.get(), "btnpaye")->click();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains("the write-back broke")) << dialogs->last().toStdString();
    EXPECT_TRUE(edit(s.get(), "edtnetpay")->isHidden()) << "no figures of a failed run";
    EXPECT_EQ(value("select count(*) from QVMTD").toInt(), 0);
    // The lock must be released on failure too. If it stayed, every later run would meet the
    // override question.
    EXPECT_EQ(value("select C2POWERON from QVCOMPANY where C2COMP = 'ABC'").toString().trimmed(), "N");
    s->close();
}

// Finding the basic changes the salary, so the button is held by the same password as typing one.
// The run waits behind the password box: an empty password drops it, and the right one starts it
// without a second click.
TEST_F(WageRun, BasicFromNetPassesTheSalaryLock)
{
    sql("update QVCOMPANY set C2SUPERPASS = ?", {qv::hashPassword("Secret")});
    auto s = open();
    button(s.get(), "btncalcsalary")->click();
    EXPECT_FALSE(edit(s.get(), "edtsuperpass")->isHidden()) << "the password first";
    EXPECT_TRUE(calculated.isEmpty());
    type(s.get(), "edtsuperpass", "");
    EXPECT_TRUE(calculated.isEmpty()) << "no password, no run";
    button(s.get(), "btncalcsalary")->click();
    type(s.get(), "edtsuperpass", "SECRET");
    EXPECT_EQ(calculated, QStringList{"   10"}) << "then the net pay with the basic found";
    s->close();
}

TEST_F(WageRun, BasicFromTheRequiredNetReachesTheNetInEachCurrencyMode)
{
    struct Mode {
        const char* mode;
        double netreqd, usdnetreqd;
    } modes[] = {{"N", 3000, 0}, {"A", 1500, 0}, {"E", 2400, 300}};
    for (const Mode& m : modes) {
        sql("update QVPARAM set P7FLAG122 = ?", {QString::fromLatin1(m.mode)});
        sql("update QVQUEST set Q1FLAG77 = 'N'");
        // All lines go, so nothing but the basic makes up the net, and the required net can be
        // reached exactly: 3,000 needs a basic of 4,000.
        sql("delete from QVEARN");
        sql("delete from QVLESS");
        // The figures found in the previous mode are cleared, otherwise a pass could succeed on
        // what the one before it left behind.
        sql("update QVMASTER set M1SALARY = 1000, M1NSTSAL = 0, M1BASICREQD = 0, M1ZWLBASICREQD = 0, M1USDBASICREQD = 0");
        dialogs->clear();
        calculated.clear();
        auto s = open();
        // The company's loader leaves the required-net option off; it is switched on for this run
        // and the options panel closed so that the required-net boxes are laid out.
        ctx().p7flag75 = "Y";
        s->btnoptionsClick();
        // The run loads the company's settings again, which leave the option off: its earnings
        // step puts it back on.
        qv::installPayStep("calcearnings", [] { ctx().p7flag75 = "Y"; });
        const bool two = m.usdnetreqd != 0;
        EXPECT_FALSE(edit(s.get(), "edtnetreqd")->isHidden()) << m.mode;
        EXPECT_EQ(edit(s.get(), "edtusdnetreqd")->isHidden(), !two) << m.mode;
        type(s.get(), "edtnetreqd", QString::number(m.netreqd));
        if (two)
            type(s.get(), "edtusdnetreqd", QString::number(m.usdnetreqd));
        EXPECT_FALSE(button(s.get(), "btncalcsalary")->isHidden()) << m.mode;
        dialogs->answer(qv::Answer::Yes);   // save the required net first
        button(s.get(), "btncalcsalary")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{qv::kWageSaveQuestion}) << m.mode << texts().toStdString();
        EXPECT_EQ(calculated, QStringList{"   10"}) << "the net pay is worked out with the basic found";
        // In mode E the two basics of 3,200 and 400 are taxed together: 3,600 x 0.75 = 2,700, the
        // sum of the two required nets.
        EXPECT_DOUBLE_EQ(storedNet(), m.netreqd + m.usdnetreqd) << m.mode;
        EXPECT_EQ(edit(s.get(), "edtnetpay")->text(), qv::formatFloat(m.netreqd + m.usdnetreqd, "##,###,###,##0.00")) << m.mode;
        EXPECT_EQ(edit(s.get(), "edtbasicreqd")->text(), qv::formatFloat(m.netreqd * 4 / 3, "##,###,###,##0.00")) << m.mode;
        if (two) {
            EXPECT_EQ(edit(s.get(), "edtusdbasicreqd")->text(), qv::formatFloat(m.usdnetreqd * 4 / 3, "##,###,###,##0.00"));
        }
        EXPECT_FALSE(w<QLabel>(s.get(), "lblnumtries")->isHidden());
        s->close();
    }
}

} // namespace
