// The Financial Details screen, driven offscreen by widget name on a real company database.
#include "screens/employees/qvfinancialscr.h"
#include "common/passwords.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Fixture for one company with two employees. A test changes the rows or the context first, then
// opens the screen, acts on its widgets by object name through type(), doubleClick() and save(),
// and reads the outcome with master(), money(), cell() and flag87(). Those readers go to the
// database, not to the screen, and take employee 1 unless told otherwise. That matters because a
// save moves the screen on to the next employee.
class FinancialScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // C2SHOWFIRST 'Y' makes the screen open on the first employee; with 'N' it opens with an
        // empty number. C2PENSE 5 is the percentage shown as "5.00" for an employee without one of
        // his own.
        sql("update QVCOMPANY set C2SHOWFIRST = 'Y', C2AUTONSSA = 'Y', C2AUTOPENSION = 'Y', C2F7 = 'Y', "
            "C2AUTONEC = 'Y', C2PENSE = 5 where C2COMP = 'ABC'");
        // The optional features start switched off, and tests turn on the one they need: P7FLAG100
        // for EcoCash, P7FLAG99 for joint accounts. P7FLAG87 starts at 'Y' so that a save can be
        // seen turning it to 'N'.
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y', P7FLAG122 = 'N', P7FLAG99 = 'N', P7FLAG100 = 'N', "
            "P7FLAG127 = 'N', P7FLAG2 = 'N', P7AUTOFUN = 'Y' where P7COMP = 'ABC'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7, Q1FLAG72, Q1FLAG75) values ('ABC', '0', 'N', 'N', 'N')");
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 1, 'First Bank')");
        // This bank has no row in QVBRANCH, which is what makes the screen refuse it in
        // BankWithoutBranchesKeepsTheSet.
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 2, 'Empty Bank')");
        sql("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) values ('ABC', 1, 1, 'Harare', '10101')");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('  1', 'Commercial')");
        // Employee numbers are stored right-aligned in five characters, so every statement must
        // say '    1', while the screen shows "1". Employee 1 is paid by transfer and employee 2
        // in cash, which makes them easy to tell apart on screen.
        addEmployee("    1", "01-1", "Moyo", {{"M1PMETHOD", "B"}, {"M1ACNT", "1111"}});
        addEmployee("    2", "02-2", "Banda", {{"M1PMETHOD", "C"}});
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // "N" gives the screen its list of employees, "T" restricts it to the one in
        // ctx().m1number.
        ctx().calledfrom = "N";
        // 2 opens the full Financial Details, 1 the shorter Bank Account Details. Both values are
        // read from the context, so set them before open().
        ctx().reportno = 2;
    }

    // Adds the employee's row in QVMASTER together with those in QVDATES, QVMONEY and QVPERSONAL.
    // Entries in extra replace the defaults of the same column or add new ones, such as M1ACNT for
    // employee 1.
    void addEmployee(const QString& number, const QString& id, const QString& name, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"M1COMP", "ABC"},    {"M1NUMBER", number}, {"M1IDNO", id},        {"M1NAME", name},
                         {"M1FIRST", "Tendai"}, {"M1PPT", "  1"},     {"M1ABSENT", "N"},     {"M1CURRENT", "Y"},
                         {"M1EXEMP", "N"},      {"M1BANK", 1},        {"M1BRANCH", 1},       {"M1TAXIND", "A"},
                         {"M1NEC", "  1"},      {"M1NSSAFL", "Y"},    {"M1PENFL", "Y"},      {"M1ENDYR", 0},
                         {"M1ENDDM", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        // Names, marks and values are gathered in one pass over the map, so the n-th mark always
        // belongs to the n-th column. Column names cannot be bound and go into the text; the
        // values are bound.
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        sql(QStringLiteral("insert into QVMASTER (%1) values (%2)").arg(names.join(','), marks.join(',')), binds);
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', ?, '01/01/1980', '01/02/2010')",
            {number});
        // The 3 and 4 are there to be cleared: LoadChangeSaveReload switches the deduction off and
        // expects both amounts to become 0.
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2FUNE, M2FUNC) values ('ABC', ?, 3, 4)", {number});
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL) values ('ABC', ?, '0771000001')", {number});
    }

    // Shows the screen and processes the pending events before handing it over. The caller owns
    // it, and a test may open a second one to see what was really stored.
    std::unique_ptr<qv::Tqvfinancial> open()
    {
        auto s = std::make_unique<qv::Tqvfinancial>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // Reports a wrong name but still returns null, which most callers use at once. Object names
    // are case sensitive: "DBNav1" and "dbgmaster" must be written exactly so.
    template <typename T>
    T* widget(QWidget* screen, const char* name)
    {
        T* w = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(QWidget* s, const char* name) { return widget<QLineEdit>(s, name); }
    QComboBox* cmb(QWidget* s, const char* name) { return widget<QComboBox>(s, name); }
    // Sets the text and then emits editingFinished by hand, because Qt sends that signal for Enter
    // or a lost focus and not for a text set from code. The box must be editable, as lineEdit() is
    // null otherwise.
    void type(QComboBox* b, const QString& text)
    {
        b->setCurrentText(text);
        emit b->lineEdit()->editingFinished();
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The event goes to the inner line edit, the widget that receives the mouse over the text of
    // an editable box. sendEvent returns only after the event has been handled, so the new text
    // can be read at once.
    void doubleClick(QComboBox* b)
    {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(b->lineEdit(), &dbl);
    }
    void save(QWidget* s) { widget<QPushButton>(s, "btnupdate")->click(); }
    // Trims both ends, so a padded column compares with its plain value; an empty and a null
    // column both read as "".
    QString stored(const QString& sqlText, const QVariantList& binds = {})
    {
        return value(sqlText, binds).toString().trimmed();
    }
    // The column name is put into the text because it cannot be bound. The number must be given
    // with its padding, or no row is found and the answer is empty.
    QString master(const char* column, const QString& number = QStringLiteral("    1"))
    {
        return stored(QStringLiteral("select %1 from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?").arg(QLatin1String(column)),
                      {number});
    }
    // A null column reads as 0 here, so a check against 0 accepts either.
    double money(const char* column, const QString& number = QStringLiteral("    1"))
    {
        return value(QStringLiteral("select %1 from QVMONEY where M2COMP = 'ABC' and M2NUMBER = ?").arg(QLatin1String(column)),
                     {number})
            .toDouble();
    }
    QString cell(const QString& number = QStringLiteral("    1"))
    {
        return stored("select P6CELL from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?", {number});
    }
    QString flag87() { return stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"); }
    // Every column of the employee's three rows and the parameter row, for before/after comparisons.
    QStringList allRows()
    {
        // Each value is listed as "column=value", so a failed comparison names the column that
        // changed.
        QStringList out;
        for (const char* q : {"select * from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    1'",
                              "select * from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'",
                              "select * from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = '    1'",
                              "select * from QVPARAM where P7COMP = 'ABC'"}) {
            QSqlQuery r = qv::dm().ibquorin.exec(QString::fromLatin1(q));
            while (r.next())
                for (int i = 0; i < r.record().count(); ++i)
                    out << r.record().fieldName(i) + QLatin1Char('=') + r.value(i).toString();
        }
        return out;
    }
};

// The full round trip: load, change, save, then a second screen that can know the new values only
// from the rows.
TEST_F(FinancialScreen, LoadChangeSaveReload)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Financial Details"));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    EXPECT_EQ(cmb(s.get(), "cmbpmethod")->currentText(), QStringLiteral("Transfer"));
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("1111"));
    EXPECT_EQ(box(s.get(), "edtbname")->text(), QStringLiteral("First Bank"));
    EXPECT_EQ(widget<QLabel>(s.get(), "lblsortcode")->text(), QStringLiteral("Sortcode 10101"));
    EXPECT_EQ(widget<QLabel>(s.get(), "lblacno")->text(), QStringLiteral("Bank Account Number"));
    EXPECT_EQ(cmb(s.get(), "cmbtaxind")->currentText(), QStringLiteral("Normal PAYE"));
    EXPECT_EQ(box(s.get(), "edtpenpcent")->text(), QStringLiteral("5.00"));   // the company's percentage
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));

    // The edits cover the different kinds of field: a plain text, a list choice that makes another
    // box appear, an amount and a Yes/No switch.
    type(box(s.get(), "edtacno"), QStringLiteral("2222"));
    type(cmb(s.get(), "cmbtaxind"), QStringLiteral("Temporary Tax Override"));
    EXPECT_FALSE(box(s.get(), "edttaxamt")->isHidden());
    // Thousands separators are accepted on entry, and on leaving the box the amount is shown again
    // with two decimals.
    type(box(s.get(), "edttaxamt"), QStringLiteral("1,234,567.5"));
    EXPECT_EQ(box(s.get(), "edttaxamt")->text(), QStringLiteral("1,234,567.50"));
    // A typed "no" is brought to the spelling of the list.
    type(cmb(s.get(), "cmbdeductfun"), QStringLiteral("no"));
    EXPECT_EQ(cmb(s.get(), "cmbdeductfun")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    save(s.get());

    EXPECT_EQ(master("M1ACNT"), QStringLiteral("2222"));
    EXPECT_EQ(master("M1TAXIND"), QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(money("M2TAXAMT"), 1234567.5);
    EXPECT_EQ(master("M1DEDUCTFUN"), QStringLiteral("N"));
    // Switching the deduction off also clears the stored amounts, which began as 3 and 4.
    EXPECT_DOUBLE_EQ(money("M2FUNE"), 0);
    EXPECT_DOUBLE_EQ(money("M2FUNC"), 0);
    // The save turned the flag from 'Y' to 'N'.
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    // Saving moves on to the next employee.
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    // Employee 2 has not been touched, so closing asks nothing.
    s->close();
    EXPECT_FALSE(dialogs->saw(qv::kSaveChangesQuestion));

    // Reloaded from the rows.
    auto again = open();
    EXPECT_EQ(box(again.get(), "edtacno")->text(), QStringLiteral("2222"));
    EXPECT_EQ(cmb(again.get(), "cmbtaxind")->currentText(), QStringLiteral("Temporary Tax Override"));
    EXPECT_EQ(box(again.get(), "edttaxamt")->text(), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(cmb(again.get(), "cmbdeductfun")->currentText(), QStringLiteral("No"));
    again->close();
}

TEST_F(FinancialScreen, EveryTaxIndicatorIsShownAndStoredAlike)
{
    // stored and amount are put in the rows, shown is the text expected in the box, and saved is
    // the code expected after a save that left the box alone.
    struct Case {
        const char* stored;
        double amount;
        const char* shown;
        const char* saved;
    } cases[] = {{"A", 0, "Normal PAYE", "A"},
                 {"B", 10, "Additional Tax Directive", "B"},
                 {"B", 0, "Additional Tax Directive", "A"},   // B with both amounts 0 is A
                 {"C", 0, "Permanent Tax Override", "C"},
                 {"D", 5, "Temporary Tax Override", "D"},
                 {"E", 0, "Fixed 20% Commission", "E"},
                 {"X", 0, "Normal PAYE", "A"}};
    // The last case, "X", is a code the screen does not know: it is shown as Normal PAYE and
    // stored as 'A', so a save also puts such a row right.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        sql("update QVMASTER set M1TAXIND = ? where M1NUMBER = '    1'", {QString::fromLatin1(k.stored)});
        sql("update QVMONEY set M2TAXAMT = ? where M2NUMBER = '    1'", {k.amount});
        auto s = open();
        EXPECT_EQ(cmb(s.get(), "cmbtaxind")->currentText(), QString::fromLatin1(k.shown));
        // Only the account is edited, never the tax box, so the code passes through load and save
        // without a choice of the user.
        type(box(s.get(), "edtacno"), QStringLiteral("acnt ") + QString::fromLatin1(k.stored));
        save(s.get());
        // The screen already shows employee 2 by now; master() reads employee 1 by default.
        EXPECT_EQ(master("M1TAXIND"), QString::fromLatin1(k.saved));
        s->close();
    }
}

TEST_F(FinancialScreen, AmountsAndPensionPercentage)
{
    auto s = open();
    auto* pcent = box(s.get(), "edtpenpcent");
    // 55 is refused and the box goes back to the former 5.00, while 50 further down is still
    // accepted.
    type(pcent, QStringLiteral("55"));
    EXPECT_TRUE(dialogs->saw(qv::kInvalidPercentage));
    EXPECT_EQ(pcent->text(), QStringLiteral("5.00"));
    // saw() searches all texts recorded so far, so the list must be emptied before checking that
    // the message does not come again.
    dialogs->clear();
    type(pcent, QStringLiteral("50"));
    EXPECT_FALSE(dialogs->saw(qv::kInvalidPercentage));
    EXPECT_EQ(pcent->text(), QStringLiteral("50.00"));

    // The amount box is used together with an override, so this choice comes before the amounts
    // are typed.
    type(cmb(s.get(), "cmbtaxind"), QStringLiteral("Permanent Tax Override"));
    auto* amt = box(s.get(), "edttaxamt");
    // An invalid amount empties its box, unlike the percentage, which gets its former value back.
    type(amt, QStringLiteral("12a"));
    EXPECT_TRUE(dialogs->saw(qv::kFinancialInvalidAmount));
    EXPECT_TRUE(amt->text().isEmpty());
    type(amt, QStringLiteral("2,500"));
    EXPECT_EQ(amt->text(), QStringLiteral("2,500.00"));
    save(s.get());
    EXPECT_DOUBLE_EQ(money("M2PENPCENT"), 50);
    EXPECT_DOUBLE_EQ(money("M2TAXAMT"), 2500);
    EXPECT_EQ(master("M1TAXIND"), QStringLiteral("C"));
    s->close();
}

TEST_F(FinancialScreen, EcoCashAccountIsTheCellNumber)
{
    // Payment method 'E' is used together with this company switch, and both must be stored before
    // the screen opens.
    sql("update QVPARAM set P7FLAG100 = 'Y' where P7COMP = 'ABC'");
    sql("update QVMASTER set M1PMETHOD = 'E' where M1NUMBER = '    1'");
    auto s = open();
    EXPECT_EQ(widget<QLabel>(s.get(), "lblacno")->text(), QStringLiteral("Cell Phone Number"));
    // The number shown is the cell number from QVPERSONAL and not the stored account 1111.
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("0771000001"));
    EXPECT_TRUE(box(s.get(), "edtbank")->isHidden());
    // 14 digits: the account column keeps them all, while the cell number is cut to its first 12.
    type(box(s.get(), "edtacno"), QStringLiteral("26377123456789"));
    save(s.get());
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("26377123456789"));
    EXPECT_EQ(cell(), QStringLiteral("263771234567"));   // 12 characters
    s->close();

    // A transfer employee keeps his cell number.
    sql("update QVMASTER set M1PMETHOD = 'B' where M1NUMBER = '    1'");
    auto t = open();
    EXPECT_EQ(box(t.get(), "edtacno")->text(), QStringLiteral("26377123456789"));
    // The same box now stands for a bank account again, so saving it must leave the cell number as
    // the EcoCash save left it.
    type(box(t.get(), "edtacno"), QStringLiteral("555"));
    save(t.get());
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("555"));
    EXPECT_EQ(cell(), QStringLiteral("263771234567"));
    t->close();
}

TEST_F(FinancialScreen, SplitAccountNumberIsJoined)
{
    // With M1ACNT empty the screen builds the number from the two older columns: "123-456-78"
    // loses its hyphens and "90" is added, giving 1234567890.
    sql("update QVMASTER set M1ACNT = '', M1ACNO = '123-456-78', M1ACNOXTRA = '90' where M1NUMBER = '    1'");
    auto s = open();
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("1234567890"));
    // Any change will do here; the joined number has to be stored although the account box itself
    // was not edited.
    type(cmb(s.get(), "cmbotherjob"), QStringLiteral("Yes"));
    save(s.get());
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("1234567890"));
    // Both older columns are emptied by the save, so afterwards the number stands in M1ACNT alone.
    EXPECT_EQ(master("M1ACNO"), QString());
    EXPECT_EQ(master("M1ACNOXTRA"), QString());
    s->close();
}

TEST_F(FinancialScreen, SaveFailingOnItsLastWriteLeavesEveryRow)
{
    sql("update QVPARAM set P7FLAG100 = 'Y' where P7COMP = 'ABC'");
    sql("update QVMASTER set M1PMETHOD = 'E' where M1NUMBER = '    1'");
    auto s = open();
    sql("create exception QV_TEST_NOPARAM 'parameter row refused'");
    // Refuses every update of the parameter row, the last write of a save. By then the employee's
    // own rows have been written, so they can only be unchanged if the whole save is undone
    // together.
    sql("create trigger QV_TEST_PARAMFAIL for QVPARAM before update as begin exception QV_TEST_NOPARAM; end");
    // Taken before the edits and after the test's own updates, so the comparison shows nothing but
    // the effect of the failed save.
    const QStringList before = allRows();
    type(box(s.get(), "edtacno"), QStringLiteral("0779999999"));
    // With the account these edits reach all three rows of the employee: QVMASTER, QVMONEY and
    // QVPERSONAL.
    type(cmb(s.get(), "cmbtaxind"), QStringLiteral("Temporary Tax Override"));
    type(box(s.get(), "edttaxamt"), QStringLiteral("100"));
    save(s.get());
    ASSERT_FALSE(dialogs->texts().filter(qv::kCannotSaveFinancial).isEmpty()) << dialogs->last().toStdString();
    // Compares every column, so a single row written and not taken back would show.
    EXPECT_EQ(allRows(), before);
    // The edits stay on screen, still to be saved.
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("0779999999"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));

    // Once the parameter row takes writes again, the same edits are saved.
    sql("drop trigger QV_TEST_PARAMFAIL");
    // Nothing is typed again: the second save works from what stayed on the screen.
    save(s.get());
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("0779999999"));
    EXPECT_EQ(cell(), QStringLiteral("0779999999"));
    EXPECT_EQ(master("M1TAXIND"), QStringLiteral("D"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    s->close();
}

TEST_F(FinancialScreen, SaveQuestionRunsTheChecksOfSaveAndNeverDropsEdits)
{
    auto s = open();
    auto* acno = box(s.get(), "edtacno");
    // No: the next employee is shown, the first keeps his stored values.
    type(acno, QStringLiteral("7777"));
    // The answer is given before the click, because the question is raised and answered while the
    // click is still being handled.
    dialogs->answer(qv::Answer::No);
    widget<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_TRUE(dialogs->saw(qv::kSaveChangesQuestion));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("1111"));
    // Going back loads employee 1 from his row, so the 7777 that was turned down is gone from the
    // screen as well.
    widget<QPushButton>(s.get(), "btnprior")->click();
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));

    // Yes under enquiry access: refused as Save refuses it; the edit stays on screen.
    ctx().accesslevel = "E";
    // Enquiry access lets the user type; the refusal comes at the save.
    type(acno, QStringLiteral("8888"));
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    widget<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly));
    // A refused save also stops the move to the next employee, since moving on would replace the
    // edit in the boxes.
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    EXPECT_EQ(acno->text(), QStringLiteral("8888"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("1111"));

    // Yes with full access: saved, then the next employee.
    ctx().accesslevel = "Y";
    // The edit 8888 is still on the screen from the refused attempt, so it is stored now without
    // being typed again.
    dialogs->answer(qv::Answer::Yes);
    widget<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("8888"));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));

    // Closing with a change: Yes saves before the screen goes.
    type(cmb(s.get(), "cmbblind"), QStringLiteral("Yes"));
    dialogs->answer(qv::Answer::Yes);
    s->close();
    // The change was made on employee 2, whose number has to be given with its padding.
    EXPECT_EQ(master("M1BLIND", QStringLiteral("    2")), QStringLiteral("Y")) << dialogs->texts().join("|").toStdString();
}

TEST_F(FinancialScreen, EnquiryAccessCannotSaveAndNoEmployeeIsAsked)
{
    ctx().accesslevel = "E";
    auto s = open();
    type(box(s.get(), "edtacno"), QStringLiteral("4444"));
    save(s.get());
    EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly));
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("1111"));
    // The refused edit is still pending, so closing raises the save question; No lets the screen
    // go.
    dialogs->answer(qv::Answer::No);
    s->close();

    ctx().accesslevel = "Y";
    // No employee is shown on opening, so Save has none to write to and asks for a number.
    sql("update QVCOMPANY set C2SHOWFIRST = 'N' where C2COMP = 'ABC'");
    auto t = open();
    EXPECT_TRUE(box(t.get(), "edtempno")->text().isEmpty());
    save(t.get());
    EXPECT_TRUE(dialogs->saw(qv::kEnterEmployeeNumber));
    t->close();
}

TEST_F(FinancialScreen, BankAccountModeKeepsTheTaxOptions)
{
    // Values that differ from the defaults: if the save wrote from its hidden tax and NSSA fields,
    // at least one of them would change.
    sql("update QVMASTER set M1TAXIND = 'D', M1NSSAFL = 'A' where M1NUMBER = '    1'");
    sql("update QVMONEY set M2TAXAMT = 40, M2NSTTAXAMT = 7, M2NSSAE = 9 where M2NUMBER = '    1'");
    // The mode is read from the context and so is set before the screen opens.
    ctx().reportno = 1;
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Bank Account Details"));
    EXPECT_TRUE(cmb(s.get(), "cmbtaxind")->isHidden());
    EXPECT_TRUE(box(s.get(), "edttaxamt")->isHidden());
    type(box(s.get(), "edtacno"), QStringLiteral("3333"));
    save(s.get());
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("3333"));
    EXPECT_EQ(master("M1TAXIND"), QStringLiteral("D"));
    EXPECT_EQ(master("M1NSSAFL"), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(money("M2TAXAMT"), 40);
    EXPECT_DOUBLE_EQ(money("M2NSTTAXAMT"), 7);
    EXPECT_DOUBLE_EQ(money("M2NSSAE"), 9);
    // The last employee saved: the screen closes.
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    // Saving the first employee moved the screen to the second. He is the last, so his save finds
    // nobody to move to and closes the screen.
    type(box(s.get(), "edtacno"), QStringLiteral("1"));
    save(s.get());
    EXPECT_FALSE(s->isVisible());
}

TEST_F(FinancialScreen, NssaOverrideAndPayMethodDoubleClick)
{
    auto s = open();
    auto* nssa = cmb(s.get(), "cmbnssafl");
    EXPECT_TRUE(box(s.get(), "edttempnssa")->isHidden());
    // A double-click steps to the next entry of the list, so two of them lead from Yes over No to
    // Override, which swaps in the box for the amount.
    doubleClick(nssa);   // Yes -> No
    doubleClick(nssa);   // No -> Override
    EXPECT_EQ(nssa->currentText(), QStringLiteral("Override"));
    EXPECT_EQ(widget<QLabel>(s.get(), "lblnssafl")->text(), QStringLiteral("Temp NSSA Dedn"));
    EXPECT_FALSE(box(s.get(), "edttempnssa")->isHidden());
    type(box(s.get(), "edttempnssa"), QStringLiteral("12.5"));

    auto* pm = cmb(s.get(), "cmbpmethod");
    // Cheque needs no account, so the box goes away; the double-click below steps on from Cheque
    // to Cash.
    type(pm, QStringLiteral("Cheque"));
    EXPECT_TRUE(box(s.get(), "edtacno")->isHidden());
    doubleClick(pm);
    EXPECT_EQ(pm->currentText(), QStringLiteral("Cash"));
    save(s.get());
    EXPECT_EQ(master("M1NSSAFL"), QStringLiteral("A"));
    // One amount was typed, 12.5, and it is stored in both M2NSSAE and M2NSSAC.
    EXPECT_DOUBLE_EQ(money("M2NSSAE"), 12.5);
    EXPECT_DOUBLE_EQ(money("M2NSSAC"), 12.5);
    EXPECT_EQ(master("M1PMETHOD"), QStringLiteral("C"));
    EXPECT_EQ(master("M1BANK"), QStringLiteral("1"));   // cash keeps the stored bank
    s->close();
}

TEST_F(FinancialScreen, BankWithoutBranchesKeepsTheSet)
{
    auto s = open();
    auto* grid = widget<QTableWidget>(s.get(), "dbgbank");
    // Fills the grid with the company's banks, one row each; the row must exist before it can be
    // picked below.
    s->bankClick(1);
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows count from 0, so 1 is the second bank.
    s->dbgbankCellClick(1);   // "Empty Bank"
    EXPECT_TRUE(dialogs->saw(qv::kNoBranches));
    EXPECT_EQ(box(s.get(), "edtbank")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(s.get(), "edtbname")->text(), QStringLiteral("First Bank"));
    // The refused choice left bank and name as they were, and the employee does not count as
    // changed.
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(FinancialScreen, RecipientsOfJointAccounts)
{
    // Without this switch the choice of recipient is not on offer.
    sql("update QVPARAM set P7FLAG99 = 'Y' where P7COMP = 'ABC'");
    auto s = open();
    auto* who = cmb(s.get(), "cmbhasmaster");
    EXPECT_FALSE(who->isHidden());
    // Employee 2 is paid in cash, this one by transfer: refused as a master.
    type(who, QStringLiteral("Another Employee"));
    dialogs->answer(qv::Answer::No);
    // The number is typed plainly but stands padded in the message, which explains the run of
    // blanks before the 2.
    type(box(s.get(), "edtmasterman"), QStringLiteral("2"));
    EXPECT_TRUE(dialogs->saw(
        QStringLiteral("Employee No     2 has a different Payment Method Do you want to Enter another Employee? ")));
    // Answering No to another employee drops the choice altogether and returns to the entry that
    // needs no master.
    EXPECT_EQ(who->currentText(), QStringLiteral("This Employee"));

    // A non-employee paid by ZB Bank needs an ID number.
    type(cmb(s.get(), "cmbpmethod"), QStringLiteral("ZB Bank"));
    type(who, QStringLiteral("Non Employee"));
    type(box(s.get(), "edtacno"), QStringLiteral("99887766"));
    type(box(s.get(), "edtmastername"), QStringLiteral("Chari"));
    // Refused for want of the ID number, and nothing is stored: M1MASTERMAN is still empty
    // afterwards. The same save goes through once the number is filled in.
    save(s.get());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please enter a Payee ID No")));
    EXPECT_EQ(master("M1MASTERMAN"), QString());
    type(box(s.get(), "edtpayeeid"), QStringLiteral("63-123456-X-42"));
    save(s.get());
    // 99999 in place of an employee number marks a recipient who is not an employee; his name and
    // ID number have columns of their own.
    EXPECT_EQ(master("M1MASTERMAN"), QStringLiteral("99999"));
    EXPECT_EQ(master("M1PAYEENAME"), QStringLiteral("Chari"));
    EXPECT_EQ(master("M1PAYEEID"), QStringLiteral("63-123456-X-42"));
    EXPECT_EQ(master("M1PMETHOD"), QStringLiteral("Z"));
    s->close();
}

TEST_F(FinancialScreen, EmployeeGridsDropDownAndNavigator)
{
    auto s = open();
    auto* grid = widget<QTableWidget>(s.get(), "dbgmaster");
    auto* idgrid = widget<QTableWidget>(s.get(), "dbgidmaster");
    auto* names = cmb(s.get(), "dblpname");
    auto* nav = widget<QWidget>(s.get(), "DBNav1");
    // The casts give the list one common type, which the four different widget classes do not have
    // by themselves.
    for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(idgrid), static_cast<QWidget*>(names), nav})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    ASSERT_EQ(idgrid->rowCount(), 2);
    // Column 1 of this grid holds the employee number and column 4 the ID number; rows and columns
    // count from 0.
    EXPECT_EQ(idgrid->item(1, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(idgrid->item(1, 4)->text(), QStringLiteral("02-2"));
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(1), QStringLiteral("Banda"));
    EXPECT_EQ(names->currentText(), QStringLiteral("Moyo"));   // the employee shown

    // Presses the navigator button whose object name is "DBNav1" plus the word given, and returns
    // the number then on the screen, so each step can be checked in one line.
    auto navigate = [&](const char* which) {
        widget<QPushButton>(s.get(), (QByteArray("DBNav1") + which).constData())->click();
        return box(s.get(), "edtempno")->text();
    };
    // Each way of choosing shows the employee chosen and follows him in the drop-down.
    s->dbgidmasterCellClick(1);
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    EXPECT_EQ(names->currentText(), QStringLiteral("Banda"));
    EXPECT_EQ(cmb(s.get(), "cmbpmethod")->currentText(), QStringLiteral("Cash"));
    // The entries of the drop-down stand in the order of the grids, so index 0 is employee 1.
    s->dblpnameClick(0);
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("1111"));
    EXPECT_EQ(navigate("Last"), QStringLiteral("2"));
    EXPECT_EQ(navigate("Next"), QStringLiteral("2"));   // no row after the last
    EXPECT_EQ(navigate("First"), QStringLiteral("1"));
    EXPECT_EQ(navigate("Next"), QStringLiteral("2"));
    EXPECT_EQ(navigate("Prior"), QStringLiteral("1"));
    // Nothing has been edited so far, so none of the moves may have asked anything.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    // Leaving a changed employee by any of them asks the save question. No: nothing written.
    type(box(s.get(), "edtacno"), QStringLiteral("5555"));
    dialogs->answer(qv::Answer::No);
    // The No lets the move go through and drops the edit.
    EXPECT_EQ(navigate("Next"), QStringLiteral("2"));
    EXPECT_TRUE(dialogs->saw(qv::kSaveChangesQuestion));
    EXPECT_EQ(master("M1ACNT"), QStringLiteral("1111"));
    // Yes: saved before the drop-down's employee is shown.
    dialogs->clear();
    // The navigator has just moved to employee 2, so this change and the save that follows belong
    // to him.
    type(cmb(s.get(), "cmbblind"), QStringLiteral("Yes"));
    dialogs->answer(qv::Answer::Yes);
    s->dblpnameClick(0);
    EXPECT_TRUE(dialogs->saw(qv::kSaveChangesQuestion));
    EXPECT_EQ(master("M1BLIND", QStringLiteral("    2")), QStringLiteral("Y"));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    // A refused save keeps the employee and his edits: the grid pick does not go through.
    dialogs->clear();
    ctx().accesslevel = "E";
    type(box(s.get(), "edtacno"), QStringLiteral("6666"));
    dialogs->answer(qv::Answer::Yes);
    s->dbgmasterCellClick(1);
    EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(s.get(), "edtacno")->text(), QStringLiteral("6666"));
    // The drop-down, too, must stay with the employee whose edits are being kept, or it would name
    // someone other than the boxes.
    EXPECT_EQ(names->currentText(), QStringLiteral("Moyo"));
    ctx().accesslevel = "Y";
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(FinancialScreen, ClickInTheNumberBoxAsksTheSaveQuestionThenEmptiesIt)
{
    // access, edited and answer set the scene. emptied and stored are the outcome: whether the
    // number box was cleared, and which account the row holds afterwards.
    struct Case {
        const char* access;
        bool edited;
        qv::Answer answer;
        bool emptied;
        const char* stored;   // employee 1's account stored
    } cases[] = {{"Y", false, qv::Answer::Yes, true, "1111"},  // nothing to save: no question
                 {"Y", true, qv::Answer::No, true, "1111"},
                 {"Y", true, qv::Answer::Yes, true, "7777"},
                 {"E", true, qv::Answer::Yes, false, "1111"}}; // refused: employee, number and edit kept
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access) + (c.edited ? " edited" : "") + (c.answer == qv::Answer::Yes ? " Yes" : " No"));
        // The third case stores 7777, so every round puts the account and the current employee
        // back.
        sql("update QVMASTER set M1ACNT = '1111' where M1NUMBER = '    1'");
        ctx().m1number = "    1";
        ctx().accesslevel = QString::fromLatin1(c.access);
        dialogs->clear();
        auto s = open();
        auto* number = box(s.get(), "edtempno");
        auto* acno = box(s.get(), "edtacno");
        if (c.edited) {
            type(acno, QStringLiteral("7777"));
            // Given only where a question is expected; the unedited case must pass without one.
            dialogs->answer(c.answer);
        }
        QTest::mouseClick(number, Qt::LeftButton);
        EXPECT_EQ(dialogs->saw(qv::kSaveChangesQuestion), c.edited);
        EXPECT_EQ(number->text().isEmpty(), c.emptied);
        EXPECT_EQ(master("M1ACNT"), QString::fromLatin1(c.stored));
        // The click empties the number alone. The account box keeps its text, edited or not, until
        // another employee is loaded.
        EXPECT_EQ(acno->text(), QString::fromLatin1(c.edited ? "7777" : "1111"));
        if (c.emptied) {
            // Whether the edit was stored or dropped, it is settled, so the number typed next may
            // not raise the question again.
            EXPECT_EQ(ctx().changed, QStringLiteral("N"));
            // The number typed next is shown, without a second question.
            dialogs->clear();
            // The number is typed without padding, and the screen finds the employee stored as "
            // 2".
            type(number, QStringLiteral("2"));
            EXPECT_EQ(number->text(), QStringLiteral("2"));
            EXPECT_EQ(cmb(s.get(), "cmbpmethod")->currentText(), QStringLiteral("Cash"));
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
        } else {
            EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly));
            EXPECT_EQ(number->text(), QStringLiteral("1"));
            EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
            // Meant for the close below, which asks again because the refused edit is still there.
            dialogs->answer(qv::Answer::No);
        }
        s->close();
        qv::dm().closeAll();
    }

    // One employee: the number box is not a way to another employee.
    ctx().accesslevel = "Y";
    // One-employee mode: the click neither asks nor clears, although there is an unsaved edit.
    ctx().calledfrom = "T";
    ctx().m1number = "    2";
    dialogs->clear();
    auto s = open();
    type(box(s.get(), "edtacno"), QStringLiteral("9999"));
    QTest::mouseClick(box(s.get(), "edtempno"), Qt::LeftButton);
    EXPECT_FALSE(dialogs->saw(qv::kSaveChangesQuestion));
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(FinancialScreen, OneEmployeeModeHasNoList)
{
    ctx().calledfrom = "T";
    ctx().m1number = "    2";
    auto s = open();
    EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
    // The grids, the drop-down, the navigator and the two list filters are still created in this
    // mode, but hidden, so they can be looked up by name.
    for (const char* name : {"dbgmaster", "dbgidmaster", "dblpname", "DBNav1", "cmbsort", "cmbcurrent"})
        EXPECT_TRUE(widget<QWidget>(s.get(), name)->isHidden()) << name;
    s->close();
}

TEST_F(FinancialScreen, DropDownShowsBothNamesWhenTheCompanySaysSo)
{
    // With these switches the drop-down shows the surname followed by a second name. Employee 1
    // has a nickname and is listed with it; employee 2 has none and is listed with his first name.
    sql("update QVPARAM set P7FLAG98 = 'B', P7FLAG74 = 'Y' where P7COMP = 'ABC'");
    sql("update QVMASTER set M1NICKNAME = 'Tee' where M1NUMBER = '    1'");
    auto s = open();
    auto* names = cmb(s.get(), "dblpname");
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(0), QStringLiteral("Moyo Tee"));
    EXPECT_EQ(names->itemText(1), QStringLiteral("Banda Tendai"));
    EXPECT_TRUE(box(s.get(), "edtfirst")->isHidden());
    s->close();
}

TEST_F(FinancialScreen, MultiUserReadsWhatOtherStationsWroteBeforeShowingAnEmployee)
{
    // Another station renames employee 2 while this screen shows employee 1.
    auto otherStation = [&](const QString& first) {
        // A second connection under a name of its own, opened on the same database. It commits for
        // itself, so the change is there for others to read, as it would be from another
        // workstation.
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(QStringLiteral("update QVMASTER set M1FIRST = ? where M1COMP = 'ABC' and M1NUMBER = '    2'"), {first});
        other.commit();
        other.close();
    };
    // With the switch at "Y" all four ways of moving must show the new name. With "N" the name
    // read at opening stays, although the row has changed by then.
    struct Case {
        const char* flag89;
        const char* route;
        const char* shown;   // the first name shown for employee 2
    } cases[] = {{"Y", "next", "Rudo"},     {"Y", "navigator", "Rudo"}, {"Y", "grid", "Rudo"},
                 {"Y", "dropdown", "Rudo"}, {"N", "next", "Tendai"}};   // single-user: the list as read
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag89) + " " + c.route);
        // The last round left "Rudo" in the row, so the name is put back before the new screen
        // reads its list.
        sql("update QVMASTER set M1FIRST = 'Tendai' where M1NUMBER = '    2'");
        ctx().p7flag89 = QString::fromLatin1(c.flag89);   // the station's multi-user switch
        auto s = open();
        ASSERT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("1"));
        // Must come after the screen has opened. A name changed earlier would be in the list from
        // the start, and the test could not tell a fresh read from the first one.
        otherStation(QStringLiteral("Rudo"));
        const QString route = QString::fromLatin1(c.route);
        if (route == QLatin1String("next"))
            s->btnnextClick();
        else if (route == QLatin1String("navigator"))
            widget<QPushButton>(s.get(), "DBNav1Next")->click();
        else if (route == QLatin1String("grid"))
            s->dbgmasterCellClick(1);
        else
            s->dblpnameClick(1);
        EXPECT_EQ(box(s.get(), "edtempno")->text(), QStringLiteral("2"));
        EXPECT_EQ(box(s.get(), "edtfirst")->text(), QString::fromLatin1(c.shown));
        // The shared current employee follows the screen and keeps the padded form.
        EXPECT_EQ(ctx().m1number, QStringLiteral("    2"));
        EXPECT_EQ(ctx().changed, QStringLiteral("N"));
        s->close();
        qv::dm().closeAll();
    }
    // Checked once for all rounds, as the recorder is not emptied between them: rereading an
    // employee asks and reports nothing.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

TEST_F(FinancialScreen, MultiUserEmployeeRemovedElsewhereIsNotShown)
{
    // Multi-user mode, in which the employee is read again before he is shown; that is how the
    // deletion is noticed.
    ctx().p7flag89 = "Y";
    auto s = open();
    {
        // The deletion happens while the screen is already open, so its grid still holds the row
        // picked below.
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(QStringLiteral("delete from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    2'"));
        other.commit();
        other.close();
    }
    s->dbgmasterCellClick(1);   // the grid still lists him
    EXPECT_TRUE(dialogs->saw(qv::kEmployeeNotFound + QStringLiteral(" 2")));
    // With the number empty the screen has no current employee, so the save that follows is
    // refused and cannot bring the deleted row back.
    EXPECT_TRUE(box(s.get(), "edtempno")->text().isEmpty());
    save(s.get());
    EXPECT_TRUE(dialogs->saw(qv::kEnterEmployeeNumber));
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '    2'").toInt(), 0);
    s->close();
}

// The Yes/No switches go through the shared handlers: entered (the text of entry remembered),
// changed by a typed text, then left. Each switch keeps its own reading of a typed text.
TEST_F(FinancialScreen, YesNoSwitchesMarkTheirChangesThroughTheSharedHandlers)
{
    struct Case {
        const char* box;
        QString typed, shown;
    };
    // "maybe" is neither Yes nor No, and each switch settles it in its own way: cmbpenfl and
    // cmbpaynec turn it into Yes, cmbdisabled into No.
    const Case cases[] = {
        {"cmbdeductfun", "no", "No"},  {"cmbpenfl", "maybe", "Yes"},   {"cmbotherjob", "no", "No"},
        {"cmbblind", "yes", "Yes"},    {"cmbdisabled", "maybe", "No"}, {"cmbminwage", "yes", "Yes"},
        {"cmbpaynec", "maybe", "Yes"}, {"cmbpension1", "No", "No"},    {"cmbfinalday", "yes", "Yes"},
    };
    auto s = open();
    // Hands the focus event straight to the widget, so the entry and exit handlers run without
    // depending on which window really has the focus.
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    };
    for (const Case& k : cases) {
        QComboBox* b = cmb(s.get(), k.box);
        const QString before = b->currentText();
        // The marks are shared by all switches, so each round starts them afresh; otherwise the
        // change of one would pass for that of the next.
        ctx().changed = "N";
        ctx().regenflag = "N";
        ctx().p7flag87 = "Y";
        // Entering comes first because it stores the text of entry, against which the change is
        // judged on the way out.
        focus(b->lineEdit(), QEvent::FocusIn);
        EXPECT_EQ(ctx().entrytext, before) << k.box;
        type(b, k.typed);
        focus(b->lineEdit(), QEvent::FocusOut);
        EXPECT_EQ(b->currentText(), k.shown) << k.box;
        // resulttext holds the first letter, "Y" or "N".
        EXPECT_EQ(ctx().resulttext, k.shown.left(1)) << k.box;
        // Only a text that differs from the one at entry counts. Typing "yes" into a box that
        // already says Yes leaves the mark at "N".
        EXPECT_EQ(ctx().changed, k.shown == before ? QStringLiteral("N") : QStringLiteral("Y")) << k.box;
        EXPECT_EQ(ctx().regenflag, QStringLiteral("N")) << k.box;   // a Yes/No switch leaves the pay as generated
        // Final Pay changed: pay must be generated again.
        if (QLatin1String(k.box) == QLatin1String("cmbfinalday")) {
            EXPECT_EQ(ctx().p7flag87, k.shown == before ? QStringLiteral("Y") : QStringLiteral("N"));
        }
    }

    // A double-click toggles, from a text outside the list to "Yes"; back at the text of entry
    // the mark made on the way stays.
    QComboBox* blind = cmb(s.get(), "cmbblind");
    ctx().changed = "N";
    focus(blind->lineEdit(), QEvent::FocusIn);
    // Kept to show the contrast: after two double-clicks the text is back where it began, yet the
    // employee still counts as changed.
    const QString entry = blind->currentText();
    doubleClick(blind);
    EXPECT_NE(blind->currentText(), entry);
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    doubleClick(blind);
    EXPECT_EQ(blind->currentText(), entry);
    EXPECT_EQ(ctx().resulttext, entry.left(1));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    // setEditText puts in a text that is not in the list, the case in which a double-click has no
    // current entry to step on from.
    blind->setEditText(QStringLiteral("Maybe"));
    doubleClick(blind);
    EXPECT_EQ(blind->currentText(), QStringLiteral("Yes"));
    focus(blind->lineEdit(), QEvent::FocusOut);

    // An untouched switch entered and left marks nothing.
    ctx().changed = "N";
    QComboBox* union1 = cmb(s.get(), "cmbunionfl");
    focus(union1->lineEdit(), QEvent::FocusIn);
    focus(union1->lineEdit(), QEvent::FocusOut);
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();
}

TEST_F(FinancialScreen, BoxesTakeTheCompanysColours)
{
    // Each letter picks a colour: 'F' the one of the box being edited, 'G' the one of the boxes at
    // rest.
    sql("update QVPARAM set P7FLAG9 = 'F', P7FLAG29 = 'G' where P7COMP = 'ABC'");
    auto s = open();
    // The two colours the letters stand for; every comparison below is with the background of the
    // inner line edit.
    const QColor edit(0xFF, 0x00, 0xFF), back(0xC0, 0xDC, 0xC0);
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    };
    auto* acno = box(s.get(), "edtacno");
    auto* taxind = cmb(s.get(), "cmbtaxind")->lineEdit();
    // A plain box, an editable list and the bank name all get the resting colour as soon as the
    // screen opens.
    for (QLineEdit* e : {acno, taxind, box(s.get(), "edtbname")})
        EXPECT_EQ(e->palette().color(QPalette::Base), back) << e->objectName().toStdString();
    // Each box takes the editing colour on entry and must return to the resting colour when it is
    // left.
    for (QLineEdit* e : {acno, taxind}) {
        focus(e, QEvent::FocusIn);
        EXPECT_EQ(e->palette().color(QPalette::Base), edit) << e->objectName().toStdString();
        focus(e, QEvent::FocusOut);
        EXPECT_EQ(e->palette().color(QPalette::Base), back) << e->objectName().toStdString();
    }
    // "Use US$ Bank Acnt" stays aqua.
    auto* which = cmb(s.get(), "cmbwhichacnt");
    // This box has its colour from a style sheet, and entering it must not give it the editing
    // colour.
    focus(which->lineEdit(), QEvent::FocusIn);
    EXPECT_TRUE(which->styleSheet().contains(QStringLiteral("aqua")));
    EXPECT_NE(which->lineEdit()->palette().color(QPalette::Base), edit);
    s->close();
}

TEST_F(FinancialScreen, F1AndTheHelpImageShowAndHideTheBankAccountPanel)
{
    auto s = open();
    // Looked up directly with a fatal check, since nearly every line below uses the pointer.
    auto* memo = s->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_FALSE(memo->isVisible());
    // The same button shows and hides the panel, so the order of the presses matters.
    widget<QPushButton>(s.get(), "imgf1")->click();
    ASSERT_TRUE(memo->isVisible());
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Set Up Bank Account Details"));
    EXPECT_TRUE(lines.contains(QStringLiteral("1. Company Parameters Screen")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2. Financial Details Screen")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3. Joint Accounts")));
    EXPECT_EQ(memo->width(), 710);
    // The height follows the text: 15 pixels a line and 21 more, so 10 lines would give 171. A
    // line added to the help text changes the expected height by itself.
    EXPECT_EQ(memo->height(), int(lines.size()) * 15 + 21);
    EXPECT_TRUE(memo->font().bold() && memo->font().italic());
    widget<QPushButton>(s.get(), "imgf1")->click();
    EXPECT_FALSE(memo->isVisible()) << "a second press hides it";
    // F1 does the same.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the widget with the focus, as a real one would, or to the screen itself if
    // none has it, because focusWidget() may be null.
    QApplication::sendEvent(s->focusWidget() ? s->focusWidget() : s.get(), &f1);
    EXPECT_TRUE(memo->isVisible());
    QApplication::sendEvent(s->focusWidget() ? s->focusWidget() : s.get(), &f1);
    EXPECT_FALSE(memo->isVisible());
    EXPECT_FALSE(dialogs->saw(qv::kScreenNotBuilt));
    s->close();
}

TEST_F(FinancialScreen, RegisteredUnderItsClassName)
{
    // Other code can then find the screen by its class name in the registry.
    qv::installFinancialScreen();
    EXPECT_TRUE(qv::screens().has(QStringLiteral("Tqvfinancial")));
    // The registry is shared by the whole test program, so the entry is taken out again and cannot
    // affect a later test.
    qv::screens().unregisterScreen(QStringLiteral("Tqvfinancial"));
}

} // namespace
