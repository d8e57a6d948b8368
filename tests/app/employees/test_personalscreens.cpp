// The personal screens as a clerk uses them, each opened from its main-menu item and driven
// offscreen by widget name and key, on a database that holds a second company and employee 99999.
#include "common/session.h"
#include "employeemenuscreens.h"
#include "menufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>

using qv::Answer;
using qv::ctx;

namespace {

using qvtest::focusOut;
using qvtest::press;

// Drives the employee screens for numbers, dates, terminations, sundry details, employers and ID
// enquiry through their widgets, then checks the database rows behind them. SetUp fills two
// companies with the same kind of data and opens the menu; a test then hands open() a body that
// works on the live dialog, and reads the tables back through helpers such as master() and
// datesRow(). The tests share the rows, the session in ctx(), the scripted answers in dialogs and
// the pay-generated flag P7FLAG87. An answer has to be queued before the key or focus change that
// raises the question.
class PersonalScreens : public qvtest::EmployeeMenuScreens<MenuDbTest> {
protected:
    // The order matters: the base class goes first, the hooks are saved before they are replaced,
    // and the menu opens last, when the rows and the session values are in place.
    void SetUp() override
    {
        MenuDbTest::SetUp();
        saved = qv::menuHooks();
        // Empty hooks leave the session values set below as they are, so what a test sees comes
        // from these rows and assignments and not from what a hook would read.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        // Both companies get the same settings, so a query that forgot its company filter would
        // still find plausible rows. The XYZ copies are there to expose that.
        for (const char* comp : {"ABC", "XYZ"}) {
            sql(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID, C2SW, "
                               "C2SHOWFIRST) values (?, 'Co', 2025, 3, '31/03/2025', 'Zim', 'M', 'S', 'Y')"),
                {QString::fromLatin1(comp)});
            // P7LASTENDDAY is the date the termination tests expect in the pickers, 28/02/2025.
            // P7FLAG87 starts as 'Y' so that a change of pay data can be seen turning it to 'N',
            // and P7FLAG39 'U' has the ID index kept and checked.
            sql(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7FLAG88, P7FLAG89, P7FLAG100, P7FLAG39, P7LASTENDDAY) "
                               "values (?, 'Y', 'N', 'N', 'Y', 'U', '28/02/2025')"),
                {QString::fromLatin1(comp)});
            sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG21) values (?, '0', 'N')"), {QString::fromLatin1(comp)});
            sql(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')"),
                {QString::fromLatin1(comp)});
        }
        ctx().c2comp = QStringLiteral("ABC");
        ctx().c2taxyear = 2025;
        ctx().viewyear = 2025;
        employee("ABC", "    1", "Moyo", "63111111X11");
        employee("ABC", "    2", "Banda", "63222222Y22");
        // Employee 3 left on 31/01/2025, before the last period end of 28/02/2025 but inside tax
        // year 2025, so he still belongs to the list the screens walk.
        employee("ABC", "    3", "Chari", "63333333Z33", "31/01/2025");
        // With an empty ID this employee gets no index row, which is why 99999 is absent from the
        // expected results of idIndex().
        employee("ABC", "99999", "Reserved", "");
        // His number follows straight after ABC's last ordinary employee, so a walk that ran past
        // the company's end would show him next.
        employee("XYZ", "    4", "Other", "63444444A44");
        openEmployeeMenu();
    }
    // Undoes SetUp in reverse: the menu is closed while the replaced hooks are still in force,
    // then the saved hooks go back, so that later tests in the process do not inherit the empty
    // ones.
    void TearDown() override
    {
        closeEmployeeMenu();
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // An employee with his four rows; `end` makes him a leaver of that day. His ID is indexed.
    void employee(const char* comp, const char* number, const char* surname, const char* idno, const char* end = "")
    {
        // The number is stored as given, so callers pass it right-aligned in five characters, as
        // in "    1". The lookups below compare against the same padded form, and an unpadded "1"
        // would be a different key.
        const QString c = QString::fromLatin1(comp), n = QString::fromLatin1(number);
        const QString e = QString::fromLatin1(end);
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1IDNO, M1PMETHOD, M1ACNT, M1ABSENT, "
                           "M1CURRENT, M1EXEMP, M1LVEFLAG, M1PENSIONNO, M1GRADE, M1COST, M1ENDYR, M1ENDDM, M1SPOUSEIDNO) "
                           "values (?, ?, '  1', ?, 'Tendai', ?, 'B', '6200123456', 'N', 'Y', 'N', 'H', 'P1', '  WGR1', 'ADMIN', "
                           "?, ?, '63-1234567-X-42')"),
            {c, n, QString::fromLatin1(surname), QString::fromLatin1(idno), e.isEmpty() ? 0 : 2026, e.isEmpty() ? 0 : 31});
        // QVPMASTER repeats the name and end-date columns of QVMASTER under its own key, which
        // includes the pay point. A save that ends an employment has to change both tables, and
        // pmaster() checks this half.
        sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR, P5ENDDM) values (?, '  1', ?, ?, ?, ?)"),
            {c, n, QString::fromLatin1(surname), e.isEmpty() ? 0 : 2026, e.isEmpty() ? 0 : 31});
        sql(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END) values (?, ?, '15/03/1990', "
                           "'01/02/2015', ?)"),
            {c, n, e});
        sql(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL, P6ETYPE, P6MSTAT, P6EMAIL, P6LONGEMAIL, P6KINTYPE) "
                           "values (?, ?, '263772123456', 'P', 'M', 'a@b.co.zw', 'a@b.co.zw', 'W')"),
            {c, n});
        // An empty ID adds no index entry. Otherwise the entry gets sequence 1, so two employees
        // set up with one ID in the same company would collide here; tests that need a second
        // holder use sequence 2.
        if (*idno)
            sql(QStringLiteral("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER, I2NAME, I2ENDDATE) values (?, ?, 1, ?, ?, ?)"),
                {c, QString::fromLatin1(idno), n, QString::fromLatin1(surname), e});
    }
    // The first name is the menu item that is triggered, the second the screen expected to open
    // from it. The body runs while that dialog is up, so checks on its widgets belong inside the
    // body and checks on saved rows after it.
    void numbers(std::function<void(QDialog*)> body) { open("EmployeeNumbers1", "qvpnumbers", std::move(body)); }
    QString shown(QDialog* d) { return w(d, "edtempno")->text(); }
    // Types into an edit as the operator does: enters it, types, leaves it.
    void type(QDialog* d, const char* name, const QString& text)
    {
        QLineEdit* e = w(d, name);
        // The focus events are part of the test, since checks such as the duplicate-ID question
        // run when the box is left. Because setText() does not emit textEdited, the signal is sent
        // by hand, and code listening for an operator's typing sees the change.
        focusInto(e);
        e->setText(text);
        emit e->textEdited(text);
        focusOut(e);
    }
    QString master(const char* column, const char* number = "    1")
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text,
        // while the number is bound. Pass column names as literals and the number in its padded
        // form.
        return text(QStringLiteral("select %1 from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?").arg(QLatin1String(column)),
                    {QString::fromLatin1(number)});
    }
    QString personal(const char* column, const char* number = "    1")
    {
        return text(QStringLiteral("select %1 from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?").arg(QLatin1String(column)),
                    {QString::fromLatin1(number)});
    }
    void dates(std::function<void(QDialog*)> body) { open("Dates1", "qvpdates", std::move(body)); }
    // The termination item opens "qvdates" and the dates item "qvpdates". The two screens share
    // widget names such as cmbterm and dtpenddate, so the same steps can run on both.
    void terminations(std::function<void(QDialog*)> body) { open("terminations", "qvdates", std::move(body)); }
    // Sets a picker's date as the operator does: enters it, sets the date, leaves it.
    void pick(QDialog* d, const char* name, const QDate& date, bool leave = true)
    {
        // Entering the picker before the date is set lets the screen tell an operator's change
        // from its own loading of the record. With leave set to false the focus stays in the
        // picker, for steps that go on from there.
        QDateEdit* p = w<QDateEdit>(d, name);
        focusInto(p);
        p->setDate(date);
        if (leave)
            focusOut(p);
    }
    QString datesRow(const char* column, const char* number = "    1")
    {
        return text(QStringLiteral("select %1 from QVDATES where D3COMP = 'ABC' and D3NUMBER = ?").arg(QLatin1String(column)),
                    {QString::fromLatin1(number)});
    }
    QString pmaster(const char* column, const char* number = "    1")
    {
        return text(QStringLiteral("select %1 from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = ?").arg(QLatin1String(column)),
                    {QString::fromLatin1(number)});
    }
    // Reads the stored flag, not the session's copy in ctx().p7flag87. 'Y' means the pay is
    // generated; a save that changes pay data turns it to 'N', so a test resets it to 'Y' before
    // each save it wants to judge.
    QString flag87() { return text(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'")); }
    // The ID index of the company: "number idno seq" per row, in key order.
    QStringList idIndex()
    {
        QStringList out;
        // The read goes to the database itself and not through the screens' tables, and the fixed
        // order lets tests compare the whole list. For example, employee 1's starting row comes
        // out as "1 63111111X11 1".
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select I2NUMBER, I2IDNO, I2SEQ from QVIDNUMBER where I2COMP = 'ABC' order by I2IDNO, I2SEQ"));
        while (q.next())
            out << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ')
                       + q.value(2).toString();
        return out;
    }

    // The hooks are global to the process; this copy, taken before SetUp replaces them, is what
    // TearDown puts back.
    qv::MenuHooks saved;
};

// ---- the frame ----------------------------------------------------------------------------------

TEST_F(PersonalScreens, ShowFirstNoOpensEmptyAndSaveAsksForANumber)
{
    sql(QStringLiteral("update QVCOMPANY set C2SHOWFIRST = 'N' where C2COMP = 'ABC'"));
    numbers([&](QDialog* d) {
        // Qt treats a null QString and an empty one as equal, so this comparison holds for an
        // empty box. The later comparisons with QString() rest on the same rule.
        EXPECT_EQ(shown(d), QString());
        EXPECT_EQ(d->focusWidget(), w(d, "edtempno"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter an Employee Number"));
        // A typed number shows that employee.
        type(d, "edtempno", QStringLiteral("2"));
        // The typed "2" comes back padded to the five-character key "    2", and the ID beside it
        // shows that the record was loaded and not just the number reformatted.
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        EXPECT_EQ(w(d, "edtidno")->text(), QStringLiteral("63222222Y22"));
    });
}

// Next walks this company's current list only, before and after a save, with and without the
// multi-user switch, on each screen: never employee 99999, never the other company's employee; F3
// on the last closes.
TEST_F(PersonalScreens, NextStaysOnTheListAfterSaves)
{
    struct Screen {
        const char* item;
        const char* name;
        // Makes one small edit on the screen, so that the button has something to save before the
        // walk goes on.
        std::function<void(QDialog*)> change;
    } screens[] = {
        {"EmployeeNumbers1", "qvpnumbers", [&](QDialog* d) { type(d, "edtpensionno", QStringLiteral("PEN")); }},
        {"Dates1", "qvpdates", [&](QDialog* d) { type(d, "edtbirthplace", QStringLiteral("Gweru")); }},
        {"terminations", "qvdates", [&](QDialog* d) { choose(d, "cmbterm", QStringLiteral("Yes")); }},
        {"NewPersonalDetails1", "qvpdetails", [&](QDialog* d) { type(d, "edtspouse", QStringLiteral("Rudo")); }},
        {"oldnew", "qvemployer", [&](QDialog* d) { type(d, "edtlastjob", QStringLiteral("Delta")); }},
    };
    for (const Screen& s : screens) {
        for (const char* multi : {"N", "Y"}) {
            SCOPED_TRACE(std::string(s.item) + " " + multi);
            // The rows are not reset between passes. The second pass types what the first one
            // stored and the button must still move on, and employee 1, terminated on the third
            // screen, must still head the list on the later ones.
            sql(QStringLiteral("update QVPARAM set P7FLAG89 = ? where P7COMP = 'ABC'"), {QString::fromLatin1(multi)});
            QStringList seen;
            bool closedAtEnd = false;
            open(s.item, s.name, [&](QDialog* d) {
                seen << shown(d);
                s.change(d);
                w<QPushButton>(d, "btnupdate")->click();   // saved, then the next employee
                // The button has already moved to employee 2, so the loop records 2, then 3, and
                // the F3 on 3 closes the dialog. The limit of six ends the test with a wrong list
                // instead of a hang if the walk went round or never closed.
                for (int i = 0; i < 6 && d->isVisible(); ++i) {
                    seen << shown(d);
                    press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
                }
                // Taken inside the body, because the dialog pointer is meant for use there; the
                // expectation after open() works on the copied value.
                closedAtEnd = !d->isVisible();
            });
            EXPECT_EQ(seen, (QStringList{"    1", "    2", "    3"})) << seen.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(closedAtEnd);
        }
    }
    EXPECT_EQ(master("M1PENSIONNO"), QStringLiteral("PEN"));
    EXPECT_EQ(personal("P6BIRTHPLACE"), QStringLiteral("Gweru"));
}

TEST_F(PersonalScreens, PriorOnTheFirstCloses)
{
    bool closed = false;
    numbers([&](QDialog* d) {
        EXPECT_EQ(shown(d), QStringLiteral("    1"));
        // F4 is the step back. Nothing was edited, so no answer is queued, and with no employee
        // before the first the screen closes.
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F4);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
}

// No to the save question, then F9: saved, and the screen stays on the employee.
TEST_F(PersonalScreens, NoToTheQuestionThenSaveStays)
{
    numbers([&](QDialog* d) {
        type(d, "edtpensionno", QStringLiteral("LOST"));
        // The answer is queued first because the key press below raises the question and needs its
        // reply at once.
        dialogs->answer(Answer::No);
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Do you want to save the changes you made? "));
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        type(d, "edtpensionno", QStringLiteral("KEPT"));
        // F9 saves and stays on the employee, whereas the button saves and moves on. Employee 2 is
        // not the last, so a wrong move here would show "    3".
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F9);
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        EXPECT_TRUE(d->isVisible());
    });
    // Employee 1 keeps the 'P1' he was set up with: answering No must drop the typed value for
    // good, and the later F9 must not write it to either employee.
    EXPECT_EQ(master("M1PENSIONNO"), QStringLiteral("P1"));
    EXPECT_EQ(master("M1PENSIONNO", "    2"), QStringLiteral("KEPT"));
}

// Yes to the save question saves and the action that asked goes on.
TEST_F(PersonalScreens, YesToTheQuestionSavesAndMovesOn)
{
    numbers([&](QDialog* d) {
        type(d, "edtpensionno", QStringLiteral("NEW"));
        dialogs->answer(Answer::Yes);
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
        // Exactly one step forward. A save that also moved on by itself would add its step to that
        // of F3 and land on "    3".
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
    });
    EXPECT_EQ(master("M1PENSIONNO"), QStringLiteral("NEW"));
}

// A duplicate typed and F3 or F9 pressed in the ID box: the box's check asks first; Yes
// (re-enter) puts the stored ID back and the key does nothing more.
TEST_F(PersonalScreens, KeysInTheIdBoxRunItsCheckFirst)
{
    for (int key : {Qt::Key_F3, Qt::Key_F9}) {
        SCOPED_TRACE(key);
        dialogs->clear();
        numbers([&](QDialog* d) {
            QLineEdit* id = w(d, "edtidno");
            // The type() helper is not used because it leaves the box, which would run the check
            // early. Here the box keeps the focus, so the key itself has to bring the check about.
            focusInto(id);
            id->setText(QStringLiteral("63222222Y22"));
            emit id->textEdited(id->text());
            dialogs->answer(Answer::Yes);
            press(id, key);
            // Guards the first() below, which must not be called on an empty list. Within a lambda
            // an ASSERT returns from the lambda alone, so the checks after open() still run.
            ASSERT_FALSE(dialogs->texts().isEmpty());
            // The first text is compared, not the last, since the point is that the ID question
            // comes before whatever the key would ask. Clearing dialogs at the top of each pass
            // keeps the earlier key's texts out.
            EXPECT_TRUE(dialogs->texts().first().startsWith(QStringLiteral("Employee Number     2 Banda already has")))
                << dialogs->texts().first().toStdString();
            EXPECT_EQ(id->text(), QStringLiteral("63111111X11"));
            EXPECT_EQ(shown(d), QStringLiteral("    1"));
        });
        EXPECT_EQ(master("M1IDNO"), QStringLiteral("63111111X11"));
        // Employee 2 is still the sole holder of the ID, with sequence 1; an entry added for
        // employee 1 would show up as a second match.
        EXPECT_EQ(idIndex().filter(QStringLiteral("63222222Y22")), QStringList{QStringLiteral("2 63222222Y22 1")});
    }
}

// ---- numbers --------------------------------------------------------------------------------------

// An ID held by an employee who left before the last period end: the message names him, his end
// date, the ID; Yes refuses, No keeps the duplicate and the index moves the employee's entry.
TEST_F(PersonalScreens, DuplicateIdOfALeaver)
{
    const QString message = QStringLiteral(
        "Employee Number     3 Chari terminated on 31/01/2025 already has this ID Number 63333333Z33 - do you want re-enter ID No?");
    struct Case {
        Answer answer;
        const char* stored;
    } cases[] = {{Answer::Yes, "63111111X11"}, {Answer::No, "63333333Z33"}};
    // The order of the cases counts. Yes comes first and leaves the stored ID as it was; No then
    // saves the leaver's ID, and with the cases swapped employee 1 would already hold it when Yes
    // was tried.
    for (const Case& k : cases) {
        numbers([&](QDialog* d) {
            dialogs->clear();
            QLineEdit* id = w(d, "edtidno");
            focusInto(id);
            id->setText(QStringLiteral("63333333Z33"));
            dialogs->answer(k.answer);
            focusOut(id);
            // Comparing the whole list proves that leaving the box asks once, with this wording.
            // No textEdited signal is sent here, so the check has to go by the text in the box
            // when it is left.
            EXPECT_EQ(dialogs->texts(), QStringList{message});
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(master("M1IDNO"), QString::fromLatin1(k.stored));
    }
    // Employee 1 left his old entry and joined the leaver's ID under the first free sequence.
    EXPECT_EQ(idIndex(), (QStringList{"2 63222222Y22 1", "3 63333333Z33 1", "1 63333333Z33 2"}));
    EXPECT_EQ(flag87(), QStringLiteral("N"));   // an ID change counts as pay data
}

TEST_F(PersonalScreens, IndexSwitchedOffTouchesNoIndex)
{
    // The value 'I' replaces the 'U' from SetUp. Both halves of the index work must then stop: the
    // duplicate question when the box is left and the writing of entries on save.
    sql(QStringLiteral("update QVPARAM set P7FLAG39 = 'I' where P7COMP = 'ABC'"));
    const QStringList before = idIndex();
    numbers([&](QDialog* d) {
        type(d, "edtidno", QStringLiteral("63222222Y22"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(dialogs->texts().filter(QStringLiteral("already has")).isEmpty());
    EXPECT_EQ(master("M1IDNO"), QStringLiteral("63222222Y22"));
    // The index still lists employee 1 under his old ID although QVMASTER now has the new one.
    // That mismatch is the expected result with the switch off.
    EXPECT_EQ(idIndex(), before);
}

// Fields saved at their stored widths; a spouse ID of 15 characters survives; only mobile money
// takes the cell number as its account.
TEST_F(PersonalScreens, SaveKeepsWidthsAndBankAccounts)
{
    // The mobile-money account taken from the cell number is pay data: the pay is to be generated
    // again; the other numbers are not.
    struct Case {
        const char* method;
        const char* acnt;
        const char* flag87;
    } cases[] = {{"T", "6200123456", "Y"}, {"S", "6200123456", "Y"}, {"E", "263771234567", "N"}, {"C", "6200123456", "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        // The account goes back to the bank number before each method, since the 'E' pass replaces
        // it with the cell number and the 'C' pass after it would otherwise start from that value.
        sql(QStringLiteral("update QVMASTER set M1PMETHOD = ?, M1ACNT = '6200123456' where M1COMP = 'ABC' and M1NUMBER = '    1'"),
            {QString::fromLatin1(k.method)});
        sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'"));
        // The flag lives in the table and in the session, so both copies are reset together.
        // Without that, the 'N' left by the 'E' pass would carry over into the 'C' pass.
        ctx().p7flag87 = QStringLiteral("Y");
        numbers([&](QDialog* d) {
            EXPECT_EQ(w(d, "edtspouseid")->text(), QStringLiteral("63-1234567-X-42"));
            // The first pass already stores this cell number, so by the 'E' pass it is no longer
            // new. The account must be taken from it even so, because the account is what differs.
            type(d, "edtcell", QStringLiteral("263771234567"));
            type(d, "edttinno", QStringLiteral("123456789012345"));
            type(d, "edtlicence", QStringLiteral("LIC123456789"));
            // The 15 digits typed are cut to 12 and the 12-character licence to 10 in the boxes
            // themselves, so the operator sees what will be stored and the save has nothing left
            // to cut.
            EXPECT_EQ(w(d, "edttinno")->text(), QStringLiteral("123456789012"));
            EXPECT_EQ(w(d, "edtlicence")->text(), QStringLiteral("LIC1234567"));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(master("M1ACNT"), QString::fromLatin1(k.acnt));
        EXPECT_EQ(master("M1SPOUSEIDNO"), QStringLiteral("63-1234567-X-42"));
        EXPECT_EQ(master("M1TINNO"), QStringLiteral("123456789012"));
        EXPECT_EQ(personal("P6LICENCE"), QStringLiteral("LIC1234567"));
        EXPECT_EQ(personal("P6CELL"), QStringLiteral("263771234567"));
        EXPECT_EQ(flag87(), QString::fromLatin1(k.flag87));
    }
    // The same account saved again changes no pay data.
    sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'"));
    ctx().p7flag87 = QStringLiteral("Y");
    // The last pass left method 'C' and the bank account, so both are set directly to the state
    // after a mobile-money save. Saving the same cell number then writes an equal account, and the
    // flag must stay 'Y'.
    sql(QStringLiteral("update QVMASTER set M1PMETHOD = 'E', M1ACNT = '263771234567' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    numbers([&](QDialog* d) {
        type(d, "edtcell", QStringLiteral("263771234567"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(PersonalScreens, TinTakesDigitsOnly)
{
    numbers([&](QDialog* d) {
        QLineEdit* tin = w(d, "edttinno");
        focusInto(tin);
        // Real key events are used because type() sets the text directly and would pass by a
        // filter on keystrokes. The refused letter must leave the box empty, and the digit after
        // it shows that the box still takes input.
        press(tin, Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        EXPECT_EQ(tin->text(), QString());
        press(tin, Qt::Key_7, QStringLiteral("7"));
        EXPECT_EQ(tin->text(), QStringLiteral("7"));
    });
}

// A save that fails at its last write keeps nothing: not the personal row, not the index, not
// the pay-generated flag.
TEST_F(PersonalScreens, FailedSaveKeepsNothing)
{
    sql(QStringLiteral("create exception E_FORCED 'forced failure'"));
    // The trigger fires for one value alone, so other updates of QVMASTER go through and the
    // failure comes from the save under test. The body holds a single statement and is sent to the
    // database as one command.
    sql(QStringLiteral("create trigger T_FORCED for QVMASTER before update as begin if (new.M1PENSIONNO = 'FAIL') then "
                       "exception E_FORCED; end"));
    const QStringList index = idIndex();
    numbers([&](QDialog* d) {
        // The three edits go to three places: the ID to the index, the passport to QVPERSONAL and
        // the pension number to QVMASTER, where the trigger refuses it. The new ID is held by
        // nobody, so no duplicate question gets in the way.
        type(d, "edtidno", QStringLiteral("63999999Q99"));
        type(d, "edtpassport", QStringLiteral("PP123"));
        type(d, "edtpensionno", QStringLiteral("FAIL"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot save the personal details of Employee     1: ")))
            << dialogs->last().toStdString();
        EXPECT_EQ(shown(d), QStringLiteral("    1"));
    });
    EXPECT_EQ(personal("P6PASSPORT"), QString());
    EXPECT_EQ(master("M1IDNO"), QStringLiteral("63111111X11"));
    EXPECT_EQ(idIndex(), index);
    // An ID change would turn the flag to 'N'. Since the save failed, neither the table nor the
    // session copy may show it, as a session ahead of the table would report pay data changed that
    // was not.
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
}

// ---- dates ----------------------------------------------------------------------------------------

// A birthday on the pay date counts the year.
TEST_F(PersonalScreens, AgeAtThePayDate)
{
    sql(QStringLiteral("update QVCOMPANY set C2PAYDATE = '15/03/2025' where C2COMP = 'ABC'"));
    struct Case {
        QDate birth;
        const char* age;
    } cases[] = {{QDate(1990, 3, 15), "35"}, {QDate(1990, 3, 16), "34"}, {QDate(1990, 3, 14), "35"}};
    // With the pay date at 15/03/2025, a birth on 15/03/1990 gives 35, one on the 16th has not
    // reached its birthday and gives 34, and one on the 14th gives 35. The screen must recompute
    // on the picker's change, without a save.
    dates([&](QDialog* d) {
        EXPECT_EQ(w(d, "Edtage")->text(), QStringLiteral("35"));   // stored 15/03/1990
        for (const Case& k : cases) {
            pick(d, "dtpbirth", k.birth);
            EXPECT_EQ(w(d, "Edtage")->text(), QString::fromLatin1(k.age)) << k.birth.toString().toStdString();
        }
    });
}

// "Yes" puts the last period end day into both pickers and saves the leaver; "No" clears him again.
TEST_F(PersonalScreens, TerminationYesThenNo)
{
    // The second screen starts where the first one ended, with the termination cleared by "No", so
    // the two passes meet the same state. The flag is reset because the first pass turned it to
    // 'N'.
    for (const char* item : {"Dates1", "terminations"}) {
        SCOPED_TRACE(item);
        sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'"));
        open(item, item[0] == 'D' ? "qvpdates" : "qvdates", [&](QDialog* d) {
            choose(d, "cmbterm", QStringLiteral("Yes"));
            EXPECT_EQ(w<QDateEdit>(d, "dtpenddate")->date(), QDate(2025, 2, 28));
            EXPECT_EQ(w<QDateEdit>(d, "dtplastworked")->date(), QDate(2025, 2, 28));
            EXPECT_EQ(w(d, "edtcurrent")->text(), QStringLiteral("No"));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(datesRow("D3END"), QStringLiteral("28/02/2025"));
        EXPECT_EQ(datesRow("D3LASTWORKED"), QStringLiteral("28/02/2025"));
        EXPECT_EQ(master("M1ENDYR"), QStringLiteral("2025"));
        // M1ENDDM holds the day of the year: 31 days of January and 28 of February make 59 for
        // 28/02/2025. QVPMASTER must carry the same number.
        EXPECT_EQ(master("M1ENDDM"), QStringLiteral("59"));
        EXPECT_EQ(master("M1CURRENT"), QStringLiteral("N"));
        EXPECT_EQ(pmaster("P5ENDDM"), QStringLiteral("59"));
        EXPECT_EQ(flag87(), QStringLiteral("N"));

        open(item, item[0] == 'D' ? "qvpdates" : "qvdates", [&](QDialog* d) {
            // Opening the screen again proves that the state is read back from the stored end
            // date, and gives "No" a saved termination to undo.
            EXPECT_EQ(w<QComboBox>(d, "cmbterm")->currentText(), QStringLiteral("Yes"));
            choose(d, "cmbterm", QStringLiteral("No"));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(datesRow("D3END"), QString());
        EXPECT_EQ(datesRow("D3LASTWORKED"), QString());
        // An employee without an end date has 0 in both end columns, the same values employee()
        // writes for one who has not left.
        EXPECT_EQ(master("M1ENDYR"), QStringLiteral("0"));
        EXPECT_EQ(master("M1ENDDM"), QStringLiteral("0"));
        EXPECT_EQ(master("M1CURRENT"), QStringLiteral("Y"));
        EXPECT_EQ(master("M1EXEMP"), QStringLiteral("N"));
    }
}

// The reason for leaving shows only for an employee who left by the viewed period's end; a stored
// reason is kept; leave on maternity is stored as "M" with its return date.
TEST_F(PersonalScreens, ReasonAndLeave)
{
    sql(QStringLiteral("update QVMASTER set M1WHYLEFT = 'T' where M1COMP = 'ABC' and M1NUMBER = '    3'"));
    sql(QStringLiteral("update QVDATES set D3END = '30/06/2025' where D3COMP = 'ABC' and D3NUMBER = '    2'"));
    dates([&](QDialog* d) {
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents, so the check speaks of the screen's decision about this box.
        EXPECT_TRUE(w<QComboBox>(d, "cmbreason")->isHidden());   // employee 1: no end date
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
        // Employee 2 has an end date, 30/06/2025, so the box says "Yes", yet that date lies beyond
        // the viewed period and the reason stays hidden. Employee 3, gone on 31/01/2025, gets it.
        EXPECT_EQ(w<QComboBox>(d, "cmbterm")->currentText(), QStringLiteral("Yes"));
        EXPECT_TRUE(w<QComboBox>(d, "cmbreason")->isHidden());   // employee 2 leaves after the period
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
        EXPECT_EQ(shown(d), QStringLiteral("    3"));
        EXPECT_FALSE(w<QComboBox>(d, "cmbreason")->isHidden());
        EXPECT_EQ(w<QComboBox>(d, "cmbreason")->currentText(), QStringLiteral("Transfer"));
        choose(d, "cmblveflag", QStringLiteral("Yes"));
        choose(d, "cmblvetype", QStringLiteral("Maternity"));
        pick(d, "dtpreturn", QDate(2025, 6, 30));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // The reason was shown and not touched, so the save of the leave fields must write back the
    // same code, 'T', that it read.
    EXPECT_EQ(master("M1WHYLEFT", "    3"), QStringLiteral("T"));
    EXPECT_EQ(master("M1LVEFLAG", "    3"), QStringLiteral("M"));
    EXPECT_EQ(master("M1RETURNLVE", "    3"), QStringLiteral("30/06/2025"));
    EXPECT_EQ(datesRow("D3END", "    2"), QStringLiteral("30/06/2025"));
}

// A date never entered is never stored; a place of birth is not pay data, a birth date is.
TEST_F(PersonalScreens, EmptyDatesStayEmptyAndOnlyPayDatesClearTheFlag)
{
    // A QDateEdit holds a date at all times, so the screen has to remember which dates are empty.
    // Writing back whatever the picker holds would give these employees a birth or service date
    // nobody entered.
    sql(QStringLiteral("update QVDATES set D3BIRTH = '', D3SERVICEDATE = '' where D3COMP = 'ABC'"));
    struct Case {
        bool birth;
        const char* flag;
        const char* stored;
    } cases[] = {{false, "Y", ""}, {true, "N", "01/04/1981"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.birth);
        sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'"));
        dates([&](QDialog* d) {
            type(d, "edtbirthplace", QStringLiteral("Gweru"));
            if (k.birth)
                pick(d, "dtpbirth", QDate(1981, 4, 1));
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(personal("P6BIRTHPLACE"), QStringLiteral("Gweru"));
        EXPECT_EQ(datesRow("D3BIRTH"), QString::fromLatin1(k.stored));
        EXPECT_EQ(datesRow("D3SERVICEDATE"), QString());
        EXPECT_EQ(flag87(), QString::fromLatin1(k.flag));
    }
}

// A save that fails at its last write (QVMASTER) keeps nothing of the employee's rows.
TEST_F(PersonalScreens, FailedDatesSaveKeepsNothing)
{
    sql(QStringLiteral("create exception E_FORCED 'forced failure'"));
    // "Special" leave is stored as 'S' in M1LVEFLAG, so choosing it below trips the trigger on the
    // QVMASTER update, after the other tables have been written.
    sql(QStringLiteral("create trigger T_FORCED for QVMASTER before update as begin if (new.M1LVEFLAG = 'S') then "
                       "exception E_FORCED; end"));
    dates([&](QDialog* d) {
        // The edits are spread so that each table has something to lose: the birthplace in
        // QVPERSONAL, the birth and end dates in QVDATES, the end year in QVPMASTER and the leave
        // flag in QVMASTER.
        type(d, "edtbirthplace", QStringLiteral("Gweru"));
        pick(d, "dtpbirth", QDate(1981, 4, 1));
        choose(d, "cmbterm", QStringLiteral("Yes"));
        choose(d, "cmblveflag", QStringLiteral("Yes"));
        choose(d, "cmblvetype", QStringLiteral("Special"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot save the dates of Employee     1: ")))
            << dialogs->last().toStdString();
        EXPECT_EQ(shown(d), QStringLiteral("    1"));
    });
    EXPECT_EQ(personal("P6BIRTHPLACE"), QString());
    EXPECT_EQ(datesRow("D3BIRTH"), QStringLiteral("15/03/1990"));
    EXPECT_EQ(datesRow("D3END"), QString());
    // The termination would have put 2025 here, taken from the last period end of 28/02/2025, so a
    // different value shows that the QVPMASTER update was rolled back too.
    EXPECT_NE(pmaster("P5ENDYR"), QStringLiteral("2025"));
    EXPECT_EQ(master("M1CURRENT"), QStringLiteral("Y"));
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

// A save through the question does not move on by itself; a save through the button does.
TEST_F(PersonalScreens, TerminationsPromptSaveStaysButtonSaveMovesOn)
{
    terminations([&](QDialog* d) {
        choose(d, "cmbterm", QStringLiteral("Yes"));
        dialogs->answer(Answer::Yes);
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
        // Yes saves employee 1 and F3 then takes its one step to 2. If the save inside the
        // question also moved on, the screen would stand on 3 and employee 2 would have been
        // skipped unseen.
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        choose(d, "cmbterm", QStringLiteral("Yes"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(shown(d), QStringLiteral("    3"));
    });
    EXPECT_EQ(datesRow("D3END"), QStringLiteral("28/02/2025"));
    EXPECT_EQ(datesRow("D3END", "    2"), QStringLiteral("28/02/2025"));
}

// ---- sundry details -------------------------------------------------------------------------------

// The codes as the shared routines keep them, stored by a save; an emptied number of children is 0.
TEST_F(PersonalScreens, SundryDetailsCodes)
{
    // The columns hold values the screen has to settle for itself: an empty next-of-kin type and
    // the marital code 'X'. The licence dates and the children are there to show what a save
    // leaves alone.
    sql(QStringLiteral("update QVPERSONAL set P6KINTYPE = '', P6MSTAT = 'X', P6LDATE = '01/01/2020', P6LEXPIRY = '01/01/2030', "
                       "P6KIDS = 2 where P6COMP = 'ABC'"));
    sql(QStringLiteral("update QVMASTER set M1SEX = 'M' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    sql(QStringLiteral("update QVMASTER set M1SEX = 'F' where M1COMP = 'ABC' and M1NUMBER = '    2'"));
    open("NewPersonalDetails1", "qvpdetails", [&](QDialog* d) {
        // With no stored type the screen goes by sex: 'M' gives Wife, and 'F' on employee 2 gives
        // Husband. The save then stores the proposed value, as 'W' and 'H'.
        EXPECT_EQ(w<QComboBox>(d, "cmbkintype")->currentText(), QStringLiteral("Wife"));
        EXPECT_EQ(w<QComboBox>(d, "cmbmstat")->currentText(), QStringLiteral("Separated"));
        choose(d, "cmbetype", QStringLiteral("Seasonal"));
        type(d, "edtkids", QString());
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        EXPECT_EQ(w<QComboBox>(d, "cmbkintype")->currentText(), QStringLiteral("Husband"));
        // French is not accepted and the box falls back to English, so the save stores "Eng" and
        // not the typed language.
        choose(d, "cmblang", QStringLiteral("French"));
        EXPECT_EQ(w<QComboBox>(d, "cmblang")->currentText(), QStringLiteral("English"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(personal("P6KINTYPE"), QStringLiteral("W"));
    EXPECT_EQ(personal("P6KINTYPE", "    2"), QStringLiteral("H"));
    // The code 'X' was shown as Separated and is written back as 'P', so a save changes the stored
    // code even when the operator did not touch the box.
    EXPECT_EQ(personal("P6MSTAT"), QStringLiteral("P"));
    EXPECT_EQ(personal("P6ETYPE"), QStringLiteral("S"));
    // The emptied box is stored as 0 for employee 1, while employee 2, whose box was not touched,
    // keeps his 2.
    EXPECT_EQ(personal("P6KIDS"), QStringLiteral("0"));
    EXPECT_EQ(personal("P6KIDS", "    2"), QStringLiteral("2"));
    EXPECT_EQ(master("M1LANG", "    2"), QStringLiteral("Eng"));
    EXPECT_EQ(personal("P6LDATE"), QStringLiteral("01/01/2020"));
    EXPECT_EQ(personal("P6LEXPIRY"), QStringLiteral("01/01/2030"));
    open("NewPersonalDetails1", "qvpdetails", [&](QDialog* d) {
        EXPECT_EQ(w<QComboBox>(d, "cmbetype")->currentText(), QStringLiteral("Seasonal"));
    });
}

// An employment type or language change is pay data; an address is not.
TEST_F(PersonalScreens, SundryDetailsPayData)
{
    struct Case {
        const char* box;
        const char* text;
        const char* flag;
    } cases[] = {{"cmbetype", "Casual", "N"}, {"cmblang", "Shona", "N"}, {nullptr, nullptr, "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag);
        sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'"));
        open("NewPersonalDetails1", "qvpdetails", [&](QDialog* d) {
            type(d, "Edtaddr1", QStringLiteral("12 Main Street"));
            if (k.box) {
                QComboBox* box = w<QComboBox>(d, k.box);
                focusInto(box);
                box->setCurrentText(QString::fromLatin1(k.text));
                // setCurrentText() does not emit editingFinished, so the signal is sent by hand as
                // if the operator had typed the text and finished. lineEdit() is null unless the
                // combo box is editable, so this step needs editable boxes.
                emit box->lineEdit()->editingFinished();
                focusOut(box);
            }
            w<QPushButton>(d, "btnupdate")->click();
        });
        EXPECT_EQ(personal("P6ADDR1"), QStringLiteral("12 Main Street"));
        EXPECT_EQ(flag87(), QString::fromLatin1(k.flag));
    }
}

// The document buttons and a click on the photo name open the photo screen on their document.
TEST_F(PersonalScreens, SundryDetailsDocuments)
{
    open("NewPersonalDetails1", "qvpdetails", [&](QDialog* d) {
        for (const char* b : {"btnid", "btnpassport", "btndl", "btnshow"})
            w<QPushButton>(d, b)->click();
        QLineEdit* photo = w(d, "edtphoto");
        // This variable hides the press() helper for the rest of the lambda. Only a release event
        // is sent, so the photo box must react to the release of the button.
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), photo->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(photo, &press);
    });
    // The list keeps the order of the clicks. The last two entries are equal because btnshow and
    // the photo name both open document P.
    EXPECT_EQ(nested, (QStringList{"qvphoto:I", "qvphoto:A", "qvphoto:D", "qvphoto:P", "qvphoto:P"}));
}

// ---- former and next employers, ID enquiry -----------------------------------------------------

// A save moves on; closing drops what was not saved, without a question.
TEST_F(PersonalScreens, FormerAndNextEmployers)
{
    open("oldnew", "qvemployer", [&](QDialog* d) {
        type(d, "edtlastjob", QStringLiteral("Delta Beverages Ltd"));   // 19 characters
        type(d, "Edtlastaddr1", QStringLiteral("Box 1, Harare"));
        type(d, "edtnewjob", QStringLiteral("Econet Wireless Zimbabwe"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(shown(d), QStringLiteral("    2"));
        type(d, "edtlastjob", QStringLiteral("Never saved"));
        // The texts pile up over the test, so the count is taken just before Escape. An equal
        // count afterwards proves that closing asked nothing, whatever was shown earlier.
        const int asked = int(dialogs->texts().size());
        press(w<QPushButton>(d, "btnupdate"), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(int(dialogs->texts().size()), asked);
    });
    EXPECT_EQ(personal("P6EXEMPLOYER"), QStringLiteral("Delta Beverages Ltd"));
    EXPECT_EQ(personal("P6EXADDR1"), QStringLiteral("Box 1, Harare"));
    // The name typed has 24 characters and the first 20 are kept, while the 19 of the former
    // employer fit whole.
    EXPECT_EQ(personal("P6NEWEMPLOYER"), QStringLiteral("Econet Wireless Zimb"));   // stored width 20
    EXPECT_EQ(personal("P6EXEMPLOYER", "    2"), QString());
}

// The employer screen walks the pay-master list: a row whose employee is not on file, or who is
// under another pay point, is passed over and removed; another company's rows are never touched.
// The grid lists this company's pay-master rows.
TEST_F(PersonalScreens, FormerAndNextEmployersWalkThePayMasterList)
{
    // Number 5 has no QVMASTER row, and the next row puts employee 2 under pay point 2 although
    // his master row says 1. The XYZ row repeats number 5, so a removal that matched on the number
    // alone would take it as well.
    sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR) values ('ABC', '  1', '    5', 'Gone', 0)"));
    sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR) values ('ABC', '  2', '    2', 'Banda', 0)"));
    sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ENDYR) values ('XYZ', '  1', '    5', 'Theirs', 0)"));
    auto rows = [&] {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select P5COMP, P5PPT, P5NUMBER from QVPMASTER order by P5COMP, P5PPT, P5NUMBER"));
        while (q.next())
            out << q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed() + QLatin1Char('/')
                       + q.value(2).toString().trimmed();
        return out;
    };
    QStringList seen, listed;
    bool closedAtEnd = false;
    open("oldnew", "qvemployer", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgpmaster");
        EXPECT_TRUE(grid->isVisibleTo(d));
        EXPECT_FALSE(w<QTableWidget>(d, "dbgmaster")->isVisibleTo(d));
        // The grid is read before the walk, as the walk removes rows. Rows come by pay point, then
        // number, so the stray "2" of pay point 2 stands last, and 99999 is not listed.
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 1)->text().trimmed();
        seen << shown(d);
        for (int i = 0; i < 6 && d->isVisible(); ++i) {
            press(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
            // The last F3 closes the screen, so the number is recorded only while the dialog is
            // still up. From 3 the walk passes over 5 and the second 2, finds nothing more and
            // closes.
            if (d->isVisible()) seen << shown(d);
        }
        closedAtEnd = !d->isVisible();
    });
    EXPECT_EQ(listed, (QStringList{"1", "2", "3", "5", "2"})) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen, (QStringList{"    1", "    2", "    3"})) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(closedAtEnd);
    // The two bad ABC rows are gone. Employee 99999 stays although the list does not show him, and
    // so does XYZ's number 5.
    EXPECT_EQ(rows(), (QStringList{"ABC/1/1", "ABC/1/2", "ABC/1/3", "ABC/1/99999", "XYZ/1/4", "XYZ/1/5"}))
        << rows().join(QLatin1Char('|')).toStdString();

    // A click on a grid row shows that employee.
    open("oldnew", "qvemployer", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgpmaster");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text().trimmed() == QLatin1String("3")) emit grid->cellClicked(r, 1);
        EXPECT_EQ(shown(d), QStringLiteral("    3"));
        EXPECT_EQ(w(d, "edtfirst")->text(), QStringLiteral("Tendai"));
    });
}

// Opened for one employee (calledfrom "T"): that employee is shown without the list, a save
// closes the screen, and the opener's tables stay open.
TEST_F(PersonalScreens, OneEmployeeModeShowsTheOpenersEmployeeAndASaveCloses)
{
    struct Screen {
        const char* cls;
        const char* edit;
        const char* column;
    } screens[] = {{"Tqvpnumbers", "edtpensionno", "M1PENSIONNO"},
                   {"Tqvpdetails", "edtspouse", "P6SPOUSE"},
                   {"Tqvpdates", "edtbirthplace", "P6BIRTHPLACE"}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.cls);
        qv::Tqvdtm& dm = qv::dm();
        // Opens the employee table as a calling screen would have done, before the dialog is
        // created.
        dm.qvmastertbl.ensureOpen();
        ctx().c2comp = QStringLiteral("ABC");
        // The dialog is built straight from the screen factory and not from the menu, so the
        // values an opener would pass are put into the session first. They must be set before
        // create() and show(), when the screen takes up its employee.
        ctx().calledfrom = QStringLiteral("T");
        ctx().m1number = QStringLiteral("    2");
        std::unique_ptr<QDialog> d(qv::screens().create(QString::fromLatin1(s.cls), nullptr));
        ASSERT_NE(d, nullptr);
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(shown(d.get()), QStringLiteral("    2"));
        // The number is read-only because the opener chose the employee; typing another one would
        // lead away from the record the opener is waiting for.
        EXPECT_TRUE(w(d.get(), "edtempno")->isReadOnly());
        for (const char* hidden : {"dbgmaster", "dbgidmaster"})
            EXPECT_FALSE(w<QTableWidget>(d.get(), hidden)->isVisibleTo(d.get())) << hidden;
        EXPECT_FALSE(w<QComboBox>(d.get(), "cmbcurrent")->isVisibleTo(d.get()));
        type(d.get(), s.edit, QStringLiteral("ONE"));
        // In this mode F9 closes the screen after saving. Opened from the menu, the same key saves
        // and stays.
        press(w<QPushButton>(d.get(), "btnupdate"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
        // The session outlives the dialog, so the mode is switched back before anything else
        // opens; a screen opened with "T" still set would start in one-employee mode.
        ctx().calledfrom = QStringLiteral("N");
        // The column's prefix picks the table: M1 columns are in QVMASTER, the P6 ones in
        // QVPERSONAL, each with its own key columns.
        const QString table = QString::fromLatin1(s.column).startsWith(QLatin1String("M1")) ? QStringLiteral("QVMASTER")
                                                                                          : QStringLiteral("QVPERSONAL");
        const QString key = table == QLatin1String("QVMASTER") ? QStringLiteral("M1COMP = 'ABC' and M1NUMBER")
                                                               : QStringLiteral("P6COMP = 'ABC' and P6NUMBER");
        EXPECT_EQ(text(QStringLiteral("select %1 from %2 where %3 = '    2'").arg(QLatin1String(s.column), table, key)),
                  QStringLiteral("ONE"));
        // Employee 1 heads the list, so a save that wrote to the list's current row and not to the
        // opener's employee would show here.
        EXPECT_NE(text(QStringLiteral("select %1 from %2 where %3 = '    1'").arg(QLatin1String(s.column), table, key)),
                  QStringLiteral("ONE"));
    }
    // Closed without a save, it leaves the opener's employee list open.
    qv::dm().qvmastertbl.ensureOpen();
    ctx().calledfrom = QStringLiteral("T");
    ctx().m1number = QStringLiteral("    2");
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvpnumbers"), nullptr));
    d->show();
    QApplication::processEvents();
    press(w(d.get(), "edtempno"), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(qv::dm().qvmastertbl.isActive());
    ctx().calledfrom = QStringLiteral("N");
}

// The ID enquiry lists this company's index only, holders of one ID on consecutive rows.
TEST_F(PersonalScreens, IdEnquiryShowsThisCompanyOnly)
{
    // Gives employee 1 a second entry, under employee 2's ID with sequence 2, so that one ID has
    // two holders whose order can be checked.
    sql(QStringLiteral("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER, I2NAME) values ('ABC', '63222222Y22', 2, '    1', 'Moyo')"));
    QStringList rows;
    open("idnoenq", "qvpid", [&](QDialog* d) {
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("DBGrid2"));
        ASSERT_NE(grid, nullptr);
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 1)->text() + QLatin1Char(' ')
                        + grid->item(r, 2)->text();
    });
    // The cells are ID, sequence and number. The two holders of 63222222Y22 stand together in
    // sequence order, and XYZ's 63444444A44 is absent. The texts are not trimmed here, so the grid
    // must show the number without its leading spaces.
    EXPECT_EQ(rows, (QStringList{"63111111X11 1 1", "63222222Y22 1 2", "63222222Y22 2 1", "63333333Z33 1 3"}));
}

} // namespace
