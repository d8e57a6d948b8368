// The automatic allowances as a clerk sets them, opened from the main menu's Automatic Allowances
// item and driven offscreen by widget name: which allowances may be nominated, their default
// amounts, and what a save writes into the company's parameter row.
#include "codescreenfixture.h"
#include "screens/codes/qvparamscr.h"

#include <QPushButton>
#include <QTableWidget>

using codetest::press;
using qv::Answer;
using qv::ctx;

namespace {

// Each test passes open() a body that plays the clerk on the screen, then reads the stored rows
// back as joined text. ABC is the company being edited; XYZ has rows of its own that most tests
// compare before and after, so a write that misses the company filter shows up. Allowances are
// kept in qvparam and deductions in qvquest. Slots and rows are chosen by zero-based index, so
// chooseSlot(1) is the slot whose widgets end in 2.
class AutoAllowances : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        // Not all of these may be offered: the nomination test expects 5, 6, 30 and 94 in the
        // grid, so 7 and 91 are here to be left out, as is code 8 below, which belongs to XYZ.
        allow(5, "Shift", "T", "N");
        allow(6, "Days", "D", "N");
        allow(7, "Leave", "L", "N");
        allow(30, "Housing", "B", "N");
        allow(91, "Service", "T", "N");
        allow(94, "Cost of Living", "N", "N");
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type) values ('XYZ', 8, 'Other', 'Other', 'T')"));
        // Slots 1 and 2 both start on code 5 but with different amounts, 100 and 500. The save is
        // expected to turn the X in p7flag79 into C, while the G in p7flag80 and the housing
        // amount 75 must come through it unchanged.
        sql(QStringLiteral("update qvparam set p7acode1 = 5, p7allamt1 = 100, p7aflag1 = 'Y', p7acode2 = 5, p7allamt2 = 500, "
                           "p7aflag2 = 'Y', p7flag79 = 'X', p7flag80 = 'G', p7housing = 75 where p7comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7acode1 = 8, p7allamt1 = 9, p7aflag1 = 'Y' where p7comp = 'XYZ'"));
    }
    void open(std::function<void(QDialog*)> body, const char* item = "setauto", const char* screen = "qvparam")
    {
        openItem(item, screen, std::move(body));
    }
};

} // namespace

// Gives the row as one line: code, amount and switch for slots 1 to 3, then p7flag79, p7flag80 and
// p7housing. A null column gives an empty cell, and a lone "-" means the company has no row at
// all, so a missing row is not confused with an empty one.
QString params(const char* comp)
{
    QSqlQuery q = qv::dm().ibquorin.exec(
        QStringLiteral("select p7acode1, p7allamt1, p7aflag1, p7acode2, p7allamt2, p7aflag2, p7acode3, p7allamt3, p7aflag3, "
                       "p7flag79, p7flag80, p7housing from qvparam where p7comp = ?"),
        {QString::fromLatin1(comp)});
    if (!q.next()) return QStringLiteral("-");
    QStringList cells;
    for (int i = 0; i < 12; ++i) cells << q.value(i).toString().trimmed();
    return cells.join(QLatin1Char('|'));
}

TEST_F(AutoAllowances, OnlyThisCompanysUsableAllowancesAreNominatedAndSaved)
{
    // With these two set, 94 is the category allowance: the grid still lists it, but picking it is
    // refused further down.
    ctx().p7flag119 = QStringLiteral("Y");
    ctx().p7catallow = 94;
    const QString other = params("XYZ");
    open([&](QDialog* d) {
        auto* s = static_cast<qv::Tqvparam*>(d);
        auto* grid = w<QTableWidget>(d, "dbgallow");
        QStringList codes;
        for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
        // The row numbers used below follow this list: row 0 is 5, row 1 is 6, row 2 is 30 and row
        // 3 is 94.
        EXPECT_EQ(codes, QStringList({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("30"), QStringLiteral("94")}));
        EXPECT_EQ(e(d, "edtallamt2")->text(), QStringLiteral("500.00"));
        // Slot 2 takes the "Rate per Days" allowance: no default amount, the old 500 is not kept.
        s->chooseSlot(1);
        ASSERT_TRUE(grid->isVisibleTo(d));
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), 0);   // its present code, 5
        codetest::focusOut(grid);
        EXPECT_FALSE(grid->isVisibleTo(d));
        s->chooseSlot(1);
        s->chooseRow(1);
        EXPECT_EQ(e(d, "edtacode2")->text(), QStringLiteral("6"));
        EXPECT_FALSE(e(d, "edtallamt2")->isVisibleTo(d));
        // The category allowance is refused and the slot keeps its code.
        s->chooseSlot(0);
        dialogs->clear();
        s->chooseRow(3);
        EXPECT_EQ(dialogs->last(), QStringLiteral("This allowance cannot be set as Automatic"));
        EXPECT_EQ(e(d, "edtacode1")->text(), QStringLiteral("5"));
        // A default amount that is not a number keeps the old one; 1,250.50 is taken.
        type(e(d, "edtallamt1"), QStringLiteral("1.2.3"));
        emit e(d, "edtallamt1")->editingFinished();
        EXPECT_EQ(e(d, "edtallamt1")->text(), QStringLiteral("100.00"));
        e(d, "edtallamt1")->setText(QStringLiteral("1,250.50"));
        // QLineEdit does not emit editingFinished from setText, so the test emits it to make the
        // screen take the amount.
        emit e(d, "edtallamt1")->editingFinished();
        // Slot 3 at "Yes" without a code.
        c(d, "cmballow3")->setCurrentText(QStringLiteral("Yes"));
        press(e(d, "edtallamt1"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtallamt1")->text(), QStringLiteral("1,250.50"));
    });
    // Slot 1 has the new amount, slot 2 the new code with amount 0, and slot 3, at "Yes" without a
    // code, is stored as 0|0|N.
    EXPECT_EQ(params("ABC"), QStringLiteral("5|1250.5|Y|6|0|Y|0|0|N|C|G|75"));
    EXPECT_EQ(params("XYZ"), other);
}

TEST_F(AutoAllowances, ACompanyWithoutItsParameterRowIsToldAndNothingIsWritten)
{
    const QString other = params("XYZ");
    // Only ABC's row goes, so slot 1 opens at "No" with nothing stored behind it. An update by
    // company would now match no row, so the save has to report that instead of ending quietly,
    // and it must not insert a row either.
    sql(QStringLiteral("delete from qvparam where p7comp = 'ABC'"));
    open([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmballow1")->currentText(), QStringLiteral("No"));
        c(d, "cmballow1")->setCurrentText(QStringLiteral("Yes"));
        dialogs->clear();
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->last().contains(QStringLiteral("The company's settings record is missing: nothing was saved")))
            << dialogs->last().toStdString();
    });
    EXPECT_EQ(params("ABC"), QStringLiteral("-"));
    EXPECT_EQ(params("XYZ"), other);
}

// The deduction counterpart of params(), read from the q1seq '0' row. Slot 1's switch is q1flag5,
// while slots 2 and 3 use q1flag2 and q1flag3, so the column names do not run in step with the
// slots.
QString quest(const char* comp)
{
    QSqlQuery q = qv::dm().ibquorin.exec(
        QStringLiteral("select q1dcode1, q1damt1, q1flag5, q1dcode2, q1damt2, q1flag2, q1dcode3, q1damt3, q1flag3 "
                       "from qvquest where q1comp = ? and q1seq = '0'"),
        {QString::fromLatin1(comp)});
    if (!q.next()) return QStringLiteral("-");
    QStringList cells;
    for (int i = 0; i < 9; ++i) cells << q.value(i).toString().trimmed();
    return cells.join(QLatin1Char('|'));
}

TEST_F(AutoAllowances, AutomaticDeductionsAreThisCompanysCodesBelow500)
{
    // 501 lies above the limit and 41 belongs to XYZ, so neither may reach the grid; that leaves
    // 30 in row 0 and 40 in row 1.
    for (int code : {30, 40, 501})
        sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('ABC', ?, 'Dedn', 'Dedn', 'A')"),
            {code});
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('XYZ', 41, 'Other', 'Other', 'A')"));
    // Slot 1 names 30; slot 3 names 45, which is no longer on file.
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5, q1dcode3, q1damt3, q1flag3) "
                       "values ('ABC', '0', 30, 20, 'Y', 45, 7, 'Y')"));
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5) values ('XYZ', '0', 41, 9, 'Y')"));
    const QString other = quest("XYZ");
    open(
        [&](QDialog* d) {
            auto* s = static_cast<qv::AutoSlotScreen*>(d);
            auto* grid = w<QTableWidget>(d, "dbgdedn");
            QStringList codes;
            for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
            EXPECT_EQ(codes, QStringList({QStringLiteral("30"), QStringLiteral("40")}));
            // The stored 45 has no deduction row behind it, so slot 3 opens at 0 even though its
            // switch was stored as Y.
            EXPECT_EQ(e(d, "edtacode3")->text(), QStringLiteral("0"));
            // Slot 2 at "Yes" without a code shows "0" and its amount; slot 1 takes 40 with 1,250.5.
            c(d, "cmbdedn2")->setCurrentText(QStringLiteral("Yes"));
            EXPECT_EQ(e(d, "edtacode2")->text(), QStringLiteral("0"));
            EXPECT_TRUE(e(d, "edtdedamt2")->isVisibleTo(d));
            e(d, "edtdedamt2")->setText(QStringLiteral("5"));
            emit e(d, "edtdedamt2")->editingFinished();
            s->chooseSlot(0);
            s->chooseRow(1);
            e(d, "edtdedamt1")->setText(QStringLiteral("1,250.5"));
            emit e(d, "edtdedamt1")->editingFinished();
            EXPECT_EQ(e(d, "edtdedamt1")->text(), QStringLiteral("1,250.50"));
            w<QPushButton>(d, "btnupdate")->click();
            // Slot 1 switched to "No" keeps its code on the screen until the save, which writes 0.
            c(d, "cmbdedn1")->setCurrentText(QStringLiteral("No"));
            EXPECT_TRUE(e(d, "edtacode1")->isVisibleTo(d));
            EXPECT_EQ(e(d, "edtacode1")->text(), QStringLiteral("40"));
            // Read from the table while the screen is still open: the row holds what Update wrote,
            // and moving the switch to "No" has not touched it.
            EXPECT_EQ(quest("ABC").section(QLatin1Char('|'), 0, 2), QStringLiteral("40|1250.5|Y"));
            c(d, "cmbdedn1")->setCurrentText(QStringLiteral("Yes"));
        },
        "allowautodedns", "qvautodedn");
    // Slots without a code are stored as 0 and N but keep their amounts, 5 for slot 2 and 7 for
    // slot 3.
    EXPECT_EQ(quest("ABC"), QStringLiteral("40|1250.5|Y|0|5|N|0|7|N"));
    open(
        [&](QDialog* d) {
            c(d, "cmbdedn1")->setCurrentText(QStringLiteral("No"));
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_FALSE(e(d, "edtacode1")->isVisibleTo(d));
        },
        "allowautodedns", "qvautodedn");
    // A slot switched off by hand loses its amount too: 1250.5 becomes 0, unlike the slots without
    // a code, which kept theirs.
    EXPECT_EQ(quest("ABC").section(QLatin1Char('|'), 0, 2), QStringLiteral("0|0|N"));
    EXPECT_EQ(quest("XYZ"), other);
}

TEST_F(AutoAllowances, AutomaticDeductionsOfACompanyWithoutItsSettingsRowAreNotWritten)
{
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('ABC', 30, 'Dedn', 'Dedn', 'A')"));
    // Only XYZ gets a settings row; ABC has a deduction to choose but no row to store it in.
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5) values ('XYZ', '0', 41, 9, 'Y')"));
    const QString other = quest("XYZ");
    open(
        [&](QDialog* d) {
            auto* s = static_cast<qv::AutoSlotScreen*>(d);
            c(d, "cmbdedn1")->setCurrentText(QStringLiteral("Yes"));
            s->chooseSlot(0);
            s->chooseRow(0);
            dialogs->clear();
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_TRUE(dialogs->last().contains(QStringLiteral("The company's settings record is missing: nothing was saved")))
                << dialogs->last().toStdString();
        },
        "allowautodedns", "qvautodedn");
    EXPECT_EQ(quest("ABC"), QStringLiteral("-"));
    EXPECT_EQ(quest("XYZ"), other);
}

TEST_F(AutoAllowances, ASaveWhileAMajorRunHoldsTheLockIsRefusedAndTheEditsStay)
{
    sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type) values ('ABC', 30, 'Dedn', 'Dedn', 'A')"));
    sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1dcode1, q1damt1, q1flag5) values ('ABC', '0', 30, 20, 'Y')"));
    lockMajorRun();
    // F9 and the Update button alike.
    open([&](QDialog* d) {
        e(d, "edtallamt1")->setText(QStringLiteral("250"));
        emit e(d, "edtallamt1")->editingFinished();
        // The three callables are the save to attempt, the stored row and the text on the screen,
        // so the row and the edit can both be watched around the refusal.
        expectLockRefusal([&] { press(e(d, "edtallamt1"), Qt::Key_F9); }, [] { return params("ABC"); },
                          [&] { return e(d, "edtallamt1")->text(); });
    });
    // The edit ends up stored after all, 250 in place of 100, so the refusal held the save back
    // without losing what was typed.
    EXPECT_EQ(params("ABC").section(QLatin1Char('|'), 0, 1), QStringLiteral("5|250"));
    lockMajorRun();
    open(
        [&](QDialog* d) {
            e(d, "edtdedamt1")->setText(QStringLiteral("35"));
            emit e(d, "edtdedamt1")->editingFinished();
            expectLockRefusal([&] { w<QPushButton>(d, "btnupdate")->click(); }, [] { return quest("ABC"); },
                              [&] { return e(d, "edtdedamt1")->text(); });
        },
        "allowautodedns", "qvautodedn");
    EXPECT_EQ(quest("ABC").section(QLatin1Char('|'), 0, 2), QStringLiteral("30|35|Y"));
}
