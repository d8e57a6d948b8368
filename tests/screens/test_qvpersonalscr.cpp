// The Personal Details screen, driven offscreen by widget name on a real company database.
#include "screens/employees/qvpersonalscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "screens/common/controlwiring.h"
#include "screens/common/screenregistry.h"
#include "screens/common/subrecords.h"
#include "screens/employees/employeescreens.h"
#include "screens/employees/personalrules.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// Opens the real screen on a seeded company and drives it through widgets looked up by object
// name, then reads the tables back. Employee numbers are text of width 5, right-aligned ("    1"),
// and the pay point is width 3 ("  1"); a number without its leading spaces would not find its
// row. Edits go through type(), focusIn() and focusOut(), which raise the events that the screen's
// handlers wait for.
class PersonalScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2SHOWFIRST = 'Y', C2AUTOPENSION = 'Y' where C2COMP = 'ABC'");
        // P7FLAG87 starts at Y, so a save that marks the pay to be generated again can be seen as
        // N. P7FLAG39 at U keeps the ID number index in use; one test switches it to I. The last
        // end day is the date that a leaver's proposed end date takes.
        sql("update QVPARAM set P7LASTENDDAY = '28/02/2025', P7FLAG89 = 'N', P7FLAG100 = 'Y', P7FLAG39 = 'U', "
            "P7FLAG87 = 'Y' where P7COMP = 'ABC'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG21) values ('ABC', '0', 'N')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }

    void addEmployee(const QString& number, const QString& surname, const QString& pmethod = QStringLiteral("B"),
                     const QString& acnt = QStringLiteral("6200123456"))
    {
        // One row in each of the four tables that the tests read back. Citizenship (P6FLAG1) and
        // the pension start are left out, and the screen fills them in. All employees get the same
        // ID number, so a test about ID numbers must change one of them. No QVIDNUMBER row is
        // added.
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1IDNO, M1PMETHOD, M1ACNT, M1ABSENT, "
            "M1CURRENT, M1EXEMP, M1LVEFLAG, M1PENSIONNO, M1GRADE, M1COST, M1ENDYR, M1ENDDM) values ('ABC', ?, '  1', ?, "
            "'Tendai', '63123456X42', ?, ?, 'N', 'Y', 'N', 'H', 'P1', '  WGR1', 'ADMIN', 0, 0)",
            {number, surname, pmethod, acnt});
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '  1', ?, ?)", {number, surname});
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', ?, '15/06/1980', '01/02/2015')",
            {number});
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL, P6ETYPE, P6MSTAT, P6EMAIL, P6LONGEMAIL, P6KINTYPE) "
            "values ('ABC', ?, '0772123456', 'P', 'M', 'a@b.co.zw', 'a@b.co.zw', 'W')",
            {number});
    }

    // Opens the screen for one employee, as another employee screen does.
    std::unique_ptr<qv::Tqvpersonal> openFor(const QString& number)
    {
        // T is one-employee mode, where a good save closes the screen.
        ctx().calledfrom = "T";
        ctx().m1number = number;
        return show();
    }
    // Opens the screen from the menu (walk mode).
    std::unique_ptr<qv::Tqvpersonal> openWalk()
    {
        // In walk mode a save or a move can go on to another employee; with no number set
        // beforehand the tests find the first employee shown.
        ctx().calledfrom = "N";
        return show();
    }
    std::unique_ptr<qv::Tqvpersonal> show()
    {
        auto s = std::make_unique<qv::Tqvpersonal>();
        s->show();
        QApplication::processEvents();
        return s;
    }

    template <typename T>
    T* w(QWidget* screen, const char* name)
    {
        // The type is part of the search, so a name that exists on another kind of widget counts
        // as missing; the failure then prints the name.
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    QLineEdit* edit(QWidget* s, const char* name) { return w<QLineEdit>(s, name); }
    QComboBox* combo(QWidget* s, const char* name) { return w<QComboBox>(s, name); }
    QDateEdit* picker(QWidget* s, const char* name) { return w<QDateEdit>(s, name); }

    void type(QLineEdit* e, const QString& text)
    {
        // setText does not raise editingFinished, which Qt sends on Enter or on losing focus, so
        // it is raised by hand for the handlers connected to it.
        e->setText(text);
        emit e->editingFinished();
    }
    void type(QComboBox* box, const QString& text)
    {
        box->setCurrentText(text);
        // Needs an editable box: lineEdit() is null for one that is not.
        emit box->lineEdit()->editingFinished();
    }
    void focusIn(QWidget* x)
    {
        // The event runs the focus handlers without moving the real keyboard focus, which
        // offscreen may not be given to the window.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(x, &in);
    }
    void focusOut(QWidget* x)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(x, &out);
    }
    QString stored(const QString& sqlText, const QVariantList& binds = {})
    {
        // Trimming drops the padding of fixed-width columns, and a null becomes an empty text. A
        // stored number "   21" is therefore compared as "21".
        return value(sqlText, binds).toString().trimmed();
    }
    QString master(const char* column, const QString& number)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the employee
        // number is bound and keeps its spaces.
        return stored(QStringLiteral("select %1 from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?").arg(QLatin1String(column)),
                      {number});
    }
    QString personal(const char* column, const QString& number)
    {
        return stored(QStringLiteral("select %1 from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?").arg(QLatin1String(column)),
                      {number});
    }
    QString dates(const char* column, const QString& number)
    {
        return stored(QStringLiteral("select %1 from QVDATES where D3COMP = 'ABC' and D3NUMBER = ?").arg(QLatin1String(column)),
                      {number});
    }
    // Every row of the employee's four tables and the parameter record, as text.
    QStringList everyRow(const QString& number)
    {
        // Takes all columns, so a write to a column the test does not name still shows. Two calls
        // give comparable lists because tables, columns and format come in the same order.
        QStringList out;
        const std::pair<const char*, const char*> tables[] = {{"QVMASTER", "M1"}, {"QVPERSONAL", "P6"},
                                                              {"QVDATES", "D3"}, {"QVPMASTER", "P5"}};
        for (const auto& [table, prefix] : tables) {
            QSqlQuery q = qv::dm().ibquorin.exec(
                QStringLiteral("select * from %1 where %2COMP = 'ABC' and %2NUMBER = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                {number});
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out << QLatin1String(table) + QLatin1Char('.') + q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        }
        QSqlQuery p = qv::dm().ibquorin.exec(QStringLiteral("select * from QVPARAM where P7COMP = 'ABC'"));
        while (p.next())
            for (int i = 0; i < p.record().count(); ++i)
                out << QStringLiteral("QVPARAM.") + p.record().fieldName(i) + QLatin1Char('=') + p.value(i).toString();
        return out;
    }
};

TEST_F(PersonalScreen, LoadChangeSaveReload)
{
    addEmployee("    1", "Moyo");
    auto s = openFor("    1");
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Personal Details"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    1"));
    EXPECT_EQ(edit(s.get(), "edtfirst")->text(), QStringLiteral("Tendai"));
    EXPECT_EQ(edit(s.get(), "edtpdesc")->text(), QStringLiteral("Head Office"));
    EXPECT_EQ(combo(s.get(), "cmbmstat")->currentText(), QStringLiteral("Married"));
    // addEmployee stored no citizenship; Zimbabwe comes from the company's country.
    EXPECT_EQ(combo(s.get(), "cmbcitizen")->currentText(), QStringLiteral("Zimbabwe"));
    EXPECT_EQ(combo(s.get(), "cmbetype")->currentText(), QStringLiteral("Permanent"));
    // Born 15/06/1980: at the last end day, 28/02/2025, the 45th birthday is still ahead, so 44.
    // The start on 01/02/2015 gives 10 full years by then.
    EXPECT_EQ(edit(s.get(), "Edtage")->text(), QStringLiteral("44"));
    EXPECT_EQ(edit(s.get(), "edtworked")->text(), QStringLiteral("10"));
    EXPECT_EQ(edit(s.get(), "edtcurrent")->text(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(s.get(), "cmbterm")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(combo(s.get(), "cmblveflag")->currentText(), QStringLiteral("No"));
    // A pension start date that was empty follows the start date.
    EXPECT_EQ(combo(s.get(), "cmbstartpension")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(picker(s.get(), "dtpstartpension")->date(), QDate(2015, 2, 1));
    // The defaults filled in while loading must not count as the operator's change, or closing
    // would ask to save.
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));

    type(edit(s.get(), "edtpensionno"), QStringLiteral("PEN-12345678901"));   // 15 characters
    // As long as the pension number above, yet it comes back whole, so the cut to 12 is not a rule
    // for all such boxes.
    type(edit(s.get(), "edtspouseid"), QStringLiteral("63-1234567-X-42"));   // 15 characters
    type(edit(s.get(), "edtspouse"), QStringLiteral("Rudo Moyo"));
    type(edit(s.get(), "edtkids"), QStringLiteral("3"));
    type(combo(s.get(), "cmbetype"), QStringLiteral("Seasonal"));
    type(combo(s.get(), "cmbcitizen"), QStringLiteral("Other"));
    type(combo(s.get(), "cmbmstat"), QStringLiteral("Widowed"));
    type(combo(s.get(), "cmbresident"), QStringLiteral("No"));
    // The two leave boxes together make one stored code: Yes with Maternity becomes M.
    type(combo(s.get(), "cmblveflag"), QStringLiteral("Yes"));
    type(combo(s.get(), "cmblvetype"), QStringLiteral("Maternity"));
    picker(s.get(), "dtpreturn")->setDate(QDate(2025, 6, 30));
    picker(s.get(), "dtpbirth")->setDate(QDate(1981, 4, 1));
    // Born 01/04/1981, the 44th birthday falls just after the last end day, so the age drops to 43
    // as soon as the date is picked.
    EXPECT_EQ(edit(s.get(), "Edtage")->text(), QStringLiteral("43"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(ctx().regenflag, QStringLiteral("Y"));

    w<QPushButton>(s.get(), "btnupdate")->click();   // one-employee mode: saved, then the screen closes
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    EXPECT_EQ(master("M1PENSIONNO", "    1"), QStringLiteral("PEN-12345678"));
    EXPECT_EQ(master("M1SPOUSEIDNO", "    1"), QStringLiteral("63-1234567-X-42"));
    EXPECT_EQ(master("M1LVEFLAG", "    1"), QStringLiteral("M"));
    EXPECT_EQ(master("M1RETURNLVE", "    1"), QStringLiteral("30/06/2025"));
    EXPECT_EQ(master("M1ACNT", "    1"), QStringLiteral("6200123456"));   // paid by bank: account kept
    EXPECT_EQ(personal("P6ETYPE", "    1"), QStringLiteral("S"));
    EXPECT_EQ(personal("P6FLAG1", "    1"), QStringLiteral("N"));
    EXPECT_EQ(personal("P6MSTAT", "    1"), QStringLiteral("W"));
    EXPECT_EQ(personal("P6VISATYPE", "    1"), QStringLiteral("N"));
    EXPECT_EQ(personal("P6KIDS", "    1"), QStringLiteral("3"));
    EXPECT_EQ(personal("P6SPOUSE", "    1"), QStringLiteral("Rudo Moyo"));
    EXPECT_EQ(dates("D3BIRTH", "    1"), QStringLiteral("01/04/1981"));
    EXPECT_EQ(dates("D3AGE", "    1"), QStringLiteral("43"));
    // The birth date and employment type are pay-relevant: pay must be generated again, and the
    // flag is written with the rows.
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("N"));

    // A second screen reads the saved rows, so these values come from the database and not from
    // widgets that still hold the typed text.
    s = openFor("    1");
    EXPECT_EQ(edit(s.get(), "edtpensionno")->text(), QStringLiteral("PEN-12345678"));
    EXPECT_EQ(edit(s.get(), "edtspouseid")->text(), QStringLiteral("63-1234567-X-42"));
    EXPECT_EQ(combo(s.get(), "cmbetype")->currentText(), QStringLiteral("Seasonal"));
    EXPECT_EQ(combo(s.get(), "cmbcitizen")->currentText(), QStringLiteral("Other"));
    EXPECT_EQ(combo(s.get(), "cmbmstat")->currentText(), QStringLiteral("Widowed"));
    EXPECT_EQ(combo(s.get(), "cmbresident")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(combo(s.get(), "cmblveflag")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(s.get(), "cmblvetype")->currentText(), QStringLiteral("Maternity"));
    EXPECT_EQ(picker(s.get(), "dtpreturn")->date(), QDate(2025, 6, 30));
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("3"));

    // Off leave: "H" and no return date.
    type(combo(s.get(), "cmblveflag"), QStringLiteral("No"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(master("M1LVEFLAG", "    1"), QStringLiteral("H"));
    EXPECT_EQ(master("M1RETURNLVE", "    1"), QString());
}

TEST_F(PersonalScreen, PensionNumberIsStoredAsItsFirst12Characters)
{
    addEmployee("    1", "Moyo");
    // The cases sit on both sides of the limit: 13 and 15 characters lose their end, 12 and fewer
    // stay as typed.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"PEN-12345678901", "PEN-12345678"},   // 15 characters: the first 12
                 {"ABCDEFGHIJKLM", "ABCDEFGHIJKL"},     // 13
                 {"123456789012", "123456789012"},      // exactly 12
                 {"NSSF 7", "NSSF 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto s = openFor("    1");
        type(edit(s.get(), "edtpensionno"), QString::fromLatin1(c.typed));
        w<QPushButton>(s.get(), "btnupdate")->click();
        EXPECT_FALSE(s->isVisible());
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
        EXPECT_EQ(master("M1PENSIONNO", "    1"), QString::fromLatin1(c.stored));
        s = openFor("    1");
        EXPECT_EQ(edit(s.get(), "edtpensionno")->text(), QString::fromLatin1(c.stored));
        s->close();
    }
}

TEST_F(PersonalScreen, MultiUserReadsWhatOtherStationsWroteBeforeShowingAnEmployee)
{
    addEmployee("    1", "Moyo");
    addEmployee("    2", "Banda");
    // Another station changes employee 2's pension number while this screen shows employee 1.
    auto otherStation = [&](const QString& statement) {
        // A second connection under its own name, as another workstation would have. The commit is
        // needed: before it the screen's connection would not see the change.
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(statement);
        other.commit();
        other.close();
    };
    // With the switch at Y each of the three routes shows the other station's value; at N the move
    // keeps the value read when the list was opened, P1.
    struct Case {
        const char* flag89;
        const char* route;
        const char* shown;   // employee 2's pension number on screen
    } cases[] = {{"Y", "next", "FRESH"}, {"Y", "grid", "FRESH"}, {"Y", "dropdown", "FRESH"}, {"N", "next", "P1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag89) + " " + c.route);
        // The previous round left FRESH in the row; without this the stale and the fresh value
        // could not be told apart.
        sql("update QVMASTER set M1PENSIONNO = 'P1' where M1NUMBER = '    2'");
        ctx().p7flag89 = QString::fromLatin1(c.flag89);   // the station's multi-user switch
        ctx().m1number = "    1";
        auto s = openWalk();
        ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    1"));
        otherStation(QStringLiteral("update QVMASTER set M1PENSIONNO = 'FRESH' where M1COMP = 'ABC' and M1NUMBER = '    2'"));
        const QString route = QString::fromLatin1(c.route);
        // Three ways to the same employee. activated is emitted by hand because Qt sends it for a
        // user's choice, not for a change of index from code.
        if (route == QLatin1String("next"))
            w<QPushButton>(s.get(), "btnnext")->click();
        else if (route == QLatin1String("grid"))
            s->showEmployeeNumber(QStringLiteral("    2"));
        else
            combo(s.get(), "dblpname")->activated(combo(s.get(), "dblpname")->findData(QStringLiteral("    2")));
        EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    2"));
        EXPECT_EQ(edit(s.get(), "edtpensionno")->text(), QString::fromLatin1(c.shown));
        // A value that arrived by rereading is not an edit and must not raise the save question.
        EXPECT_EQ(ctx().changed, QStringLiteral("N"));
        s->close();
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

TEST_F(PersonalScreen, EmptyCitizenshipFollowsTheCompanysCountry)
{
    struct Case {
        const char* country;
        const char* shown;
        const char* saved;
    } cases[] = {{"Bot", "Botswana", "B"}, {"Zim", "Zimbabwe", "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.country);
        // addEmployee inserts number 2 again in each round, so the rows of the round before have
        // to go first.
        sql("delete from QVMASTER");
        sql("delete from QVPMASTER");
        sql("delete from QVDATES");
        sql("delete from QVPERSONAL");
        sql("update QVCOMPANY set C2COUNTRY = ? where C2COMP = 'ABC'", {QString::fromLatin1(k.country)});
        addEmployee("    2", "Dube");
        sql("update QVPERSONAL set P6FLAG1 = null where P6NUMBER = '    2'");
        auto s = openFor("    2");
        EXPECT_EQ(combo(s.get(), "cmbcitizen")->currentText(), QString::fromLatin1(k.shown));
        // An unrelated edit; the save writes the citizenship that was merely shown along with it:
        // B for Bot, Y for Zim.
        type(edit(s.get(), "edtphone"), QStringLiteral("0242 700000"));
        w<QPushButton>(s.get(), "btnupdate")->click();
        EXPECT_EQ(personal("P6FLAG1", "    2"), QString::fromLatin1(k.saved));
        EXPECT_EQ(personal("P6PHONE", "    2"), QStringLiteral("0242 700000"));
    }
}

TEST_F(PersonalScreen, LeaverInThePeriodShowsCurrentButIsStoredNotCurrent)
{
    addEmployee("    3", "Ncube");
    auto s = openFor("    3");
    type(combo(s.get(), "cmbterm"), QStringLiteral("Yes"));
    // "Yes" proposes the last end-of-period date.
    EXPECT_TRUE(picker(s.get(), "dtpenddate")->isVisibleTo(s.get()));
    EXPECT_EQ(picker(s.get(), "dtpenddate")->date(), QDate(2025, 2, 28));
    picker(s.get(), "dtpenddate")->setDate(QDate(2025, 3, 15));   // within the current period
    focusOut(picker(s.get(), "dtpenddate"));
    // The box answers for the period, in which the employee still worked; the stored M1CURRENT
    // below is N all the same. The two are expected to differ.
    EXPECT_EQ(edit(s.get(), "edtcurrent")->text(), QStringLiteral("Yes"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
    EXPECT_EQ(dates("D3END", "    3"), QStringLiteral("15/03/2025"));
    EXPECT_EQ(master("M1EXEMP", "    3"), QStringLiteral("E"));
    EXPECT_EQ(master("M1CURRENT", "    3"), QStringLiteral("N"));
    EXPECT_EQ(master("M1ENDYR", "    3"), QStringLiteral("2025"));
    // 74 is the place of 15 March in 2025: 31 days of January, 28 of February and 15. The year is
    // kept apart in M1ENDYR.
    EXPECT_EQ(master("M1ENDDM", "    3"), QStringLiteral("74"));
    // The pay master carries its own copy of both flags, and the save must keep it in step with
    // QVMASTER.
    EXPECT_EQ(stored("select P5CURRENT from QVPMASTER where P5NUMBER = '    3'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select P5EXEMP from QVPMASTER where P5NUMBER = '    3'"), QStringLiteral("E"));

    // Shown again: still "Yes"; the end date taken back clears the end markers.
    s = openFor("    3");
    EXPECT_EQ(edit(s.get(), "edtcurrent")->text(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(s.get(), "cmbterm")->currentText(), QStringLiteral("Yes"));
    type(combo(s.get(), "cmbterm"), QStringLiteral("No"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dates("D3END", "    3"), QString());
    // No end date is written as 0 in both markers, the same as addEmployee gives.
    EXPECT_EQ(master("M1ENDYR", "    3"), QStringLiteral("0"));
    EXPECT_EQ(master("M1ENDDM", "    3"), QStringLiteral("0"));
    EXPECT_EQ(master("M1CURRENT", "    3"), QStringLiteral("Y"));

    // Absent without an end date: not current.
    s = openFor("    3");
    // The end date was cleared above, so absence alone turns M1CURRENT to N here.
    type(combo(s.get(), "cmbisabsent"), QStringLiteral("Yes"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(master("M1ABSENT", "    3"), QStringLiteral("Y"));
    EXPECT_EQ(master("M1CURRENT", "    3"), QStringLiteral("N"));
}

TEST_F(PersonalScreen, OnlyMobileMoneyTakesTheCellNumberAsAccount)
{
    // B and C keep the account on file; E and Z take the cell number in its place. Each case uses
    // its own employee, so no case sees the account another one wrote.
    struct Case {
        const char* number;
        const char* method;
        const char* account;   // M1ACNT after the save
    } cases[] = {{"   11", "B", "6200123456"},
                 {"   12", "C", "6200123456"},
                 {"   13", "E", "077212345678"},
                 {"   14", "Z", "077212345678"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        addEmployee(QString::fromLatin1(k.number), "Sibanda", QString::fromLatin1(k.method));
        auto s = openFor(QString::fromLatin1(k.number));
        // One character over the limit: 0772123456789 is stored as 077212345678. The cell column
        // is cut in all four cases, the account just where it takes the number.
        type(edit(s.get(), "edtcell"), QStringLiteral("0772123456789"));   // 13 characters
        w<QPushButton>(s.get(), "btnupdate")->click();
        EXPECT_EQ(master("M1ACNT", QString::fromLatin1(k.number)), QString::fromLatin1(k.account));
        EXPECT_EQ(personal("P6CELL", QString::fromLatin1(k.number)), QStringLiteral("077212345678"));
    }
}

TEST_F(PersonalScreen, SaveFailingOnItsLastWriteLeavesEveryRow)
{
    addEmployee("    4", "Banda");
    // The pay-generated flag is the save's last write; the database refuses it.
    sql("create exception param_refused 'param refused'");
    // The trigger refuses just the updates that would leave P7FLAG87 at N, so the employee rows
    // are written first and the failure comes at the end.
    sql("create trigger param_refuse for QVPARAM before update as begin if (new.P7FLAG87 = 'N') then "
        "exception param_refused; end");
    auto s = openFor("    4");
    const QStringList before = everyRow("    4");   // as shown (showing may complete defaults)
    type(edit(s.get(), "edtspouse"), QStringLiteral("Chipo Banda"));
    type(edit(s.get(), "edtpensionno"), QStringLiteral("NEWPEN"));
    type(combo(s.get(), "cmbterm"), QStringLiteral("Yes"));   // pay-relevant
    type(combo(s.get(), "cmbisabsent"), QStringLiteral("Yes"));
    w<QPushButton>(s.get(), "btnupdate")->click();

    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("param refused"))) << dialogs->last().toStdString();
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(everyRow("    4"), before);
    // The context copy of the flag must go back with the database, or the program would believe
    // that pay is marked while the row says otherwise.
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
    // The edits are still on screen and the screen still open.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(edit(s.get(), "edtspouse")->text(), QStringLiteral("Chipo Banda"));
    EXPECT_EQ(combo(s.get(), "cmbisabsent")->currentText(), QStringLiteral("Yes"));

    // Once the database accepts it, the same edits are saved whole.
    sql("drop trigger param_refuse");
    // Nothing is typed again; the save has to work from the edits still held by the screen.
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6SPOUSE", "    4"), QStringLiteral("Chipo Banda"));
    EXPECT_EQ(master("M1PENSIONNO", "    4"), QStringLiteral("NEWPEN"));
    EXPECT_EQ(master("M1ABSENT", "    4"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("N"));
}

TEST_F(PersonalScreen, SaveQuestionRunsTheSaveChecksAndKeepsTheEdits)
{
    addEmployee("    5", "Chuma");
    addEmployee("    6", "Dhliwayo");
    // No number is set, so the walk starts at the lowest one.
    auto s = openWalk();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    5"));

    // Enquiry access: the Yes answer meets the enquiry refusal; nothing is written, the employee and
    // the edits stay.
    ctx().accesslevel = "E";
    type(edit(s.get(), "edtspouse"), QStringLiteral("Tsitsi"));
    ASSERT_EQ(ctx().changed, QStringLiteral("Y"));
    // The answer is queued before the click, because the question is asked inside it.
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Password only allows Operator to Enquire")));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    5"));
    EXPECT_EQ(edit(s.get(), "edtspouse")->text(), QStringLiteral("Tsitsi"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(personal("P6SPOUSE", "    5"), QString());

    // A duplicated ID refused at the number box: the question's Yes meets that check too.
    ctx().accesslevel = "Y";
    // Set by hand to the state in which the save refuses the ID number; with full access back, it
    // is the one check left to stop the save.
    ctx().idvalid = "N";
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("ID Number duplicated - please re-enter")));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    5"));
    EXPECT_EQ(edit(s.get(), "edtspouse")->text(), QStringLiteral("Tsitsi"));
    ctx().idvalid = "Y";

    // Yes with full access: saved, then the next employee.
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_EQ(personal("P6SPOUSE", "    5"), QStringLiteral("Tsitsi"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    6"));
    // The typed text belongs to the employee just saved and must not carry over to the next.
    EXPECT_EQ(edit(s.get(), "edtspouse")->text(), QString());

    // No: nothing written, the next move goes on.
    type(edit(s.get(), "edtspouse"), QStringLiteral("Not Saved"));
    dialogs->answer(qv::Answer::No);
    w<QPushButton>(s.get(), "btnprior")->click();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    5"));
    EXPECT_EQ(personal("P6SPOUSE", "    6"), QString());

    // Closing: a refused save keeps the screen open with the edits.
    ctx().accesslevel = "E";
    type(edit(s.get(), "edtspouse"), QStringLiteral("Closing"));
    dialogs->answer(qv::Answer::Yes);
    s->close();
    // The close is refused when the save fails, so the form stays up. The No further down drops
    // the edit and lets it close.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(edit(s.get(), "edtspouse")->text(), QStringLiteral("Closing"));
    dialogs->answer(qv::Answer::No);
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(personal("P6SPOUSE", "    5"), QStringLiteral("Tsitsi"));
}

TEST_F(PersonalScreen, WalkModeSaveMovesOnUnlessAQuestionWasAnsweredNo)
{
    addEmployee("    7", "Gumbo");
    addEmployee("    8", "Hove");
    auto s = openWalk();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    7"));
    type(edit(s.get(), "edtcomment"), QStringLiteral("First"));
    // Nothing has been asked so far, so the save writes and goes on from 7 to 8.
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6COMMENT", "    7"), QStringLiteral("First"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    8"));

    type(edit(s.get(), "edtcomment"), QStringLiteral("Dropped"));
    // No drops the edit on 8 and lets the move go on. The answer is remembered: the next save, on
    // 7, shows the same employee again and does not move to 8.
    dialogs->answer(qv::Answer::No);
    w<QPushButton>(s.get(), "btnprior")->click();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    7"));
    type(edit(s.get(), "edtcomment"), QStringLiteral("Second"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6COMMENT", "    7"), QStringLiteral("Second"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    7"));   // shown again, not moved on
    EXPECT_EQ(edit(s.get(), "edtcomment")->text(), QStringLiteral("Second"));
    EXPECT_EQ(personal("P6COMMENT", "    8"), QString());
    s->close();
}

TEST_F(PersonalScreen, BothNavigatorsMoveThroughTheListAfterTheSaveQuestion)
{
    addEmployee("    7", "Gumbo");
    addEmployee("    8", "Hove");
    addEmployee("    9", "Jari");
    auto s = openWalk();
    ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    7"));
    for (const char* nav : {"DBNav1", "DBNavigator1"}) {
        SCOPED_TRACE(nav);
        EXPECT_TRUE(w<QWidget>(s.get(), nav)->isVisible());
        auto navigate = [&](const char* which) {
            w<QPushButton>(s.get(), (QByteArray(nav) + which).constData())->click();
            return edit(s.get(), "edtempno")->text();
        };
        // The order covers both ends: from 9 Next stays at 9, from 7 Prior stays at 7. It also
        // ends on 7, the employee that the edit after the loop expects.
        EXPECT_EQ(navigate("Last"), QStringLiteral("    9"));
        EXPECT_EQ(navigate("Next"), QStringLiteral("    9"));
        EXPECT_EQ(navigate("Prior"), QStringLiteral("    8"));
        EXPECT_EQ(navigate("First"), QStringLiteral("    7"));
        EXPECT_EQ(navigate("Prior"), QStringLiteral("    7"));
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
    // A change asks first; Yes saves it before the move.
    type(edit(s.get(), "edtcomment"), QStringLiteral("Navigated"));
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "DBNav1Next")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    EXPECT_EQ(personal("P6COMMENT", "    7"), QStringLiteral("Navigated"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("    8"));
    s->close();
}

TEST_F(PersonalScreen, DatesTheOperatorNeverEnteredAreNotStored)
{
    addEmployee("    9", "Jari");
    // Without a birth date on file the picker still holds some date; the check below makes sure
    // that one is not stored.
    sql("update QVDATES set D3BIRTH = null where D3NUMBER = '    9'");
    auto s = openFor("    9");
    EXPECT_EQ(combo(s.get(), "cmbldate")->currentText(), QStringLiteral("No"));
    EXPECT_FALSE(picker(s.get(), "dtpldate")->isVisibleTo(s.get()));
    // Yes shows the picker, but a shown date is no choice. The date counts once it has been set,
    // as in the second half of the test.
    type(combo(s.get(), "cmbldate"), QStringLiteral("Yes"));
    EXPECT_TRUE(picker(s.get(), "dtpldate")->isVisibleTo(s.get()));
    type(combo(s.get(), "cmblexpiry"), QStringLiteral("Yes"));
    type(combo(s.get(), "cmbservicedate"), QStringLiteral("Yes"));
    type(edit(s.get(), "edtcomment"), QStringLiteral("dates"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6LDATE", "    9"), QString());
    EXPECT_EQ(personal("P6LEXPIRY", "    9"), QString());
    EXPECT_EQ(dates("D3SERVICEDATE", "    9"), QString());
    EXPECT_EQ(dates("D3BIRTH", "    9"), QString());
    EXPECT_EQ(dates("D3START", "    9"), QStringLiteral("01/02/2015"));

    // A date the operator picks is stored.
    s = openFor("    9");
    type(combo(s.get(), "cmbldate"), QStringLiteral("Yes"));
    picker(s.get(), "dtpldate")->setDate(QDate(2019, 7, 4));
    picker(s.get(), "dtpbirth")->setDate(QDate(1990, 1, 2));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6LDATE", "    9"), QStringLiteral("04/07/2019"));
    EXPECT_EQ(dates("D3BIRTH", "    9"), QStringLiteral("02/01/1990"));
    s = openFor("    9");
    EXPECT_EQ(combo(s.get(), "cmbldate")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(picker(s.get(), "dtpldate")->date(), QDate(2019, 7, 4));
    // "No" clears it.
    type(combo(s.get(), "cmbldate"), QStringLiteral("No"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(personal("P6LDATE", "    9"), QString());
}

TEST_F(PersonalScreen, LeavingTheLicenceExpiryBoxMarksAChangeTheLicenceDateBoxDoesNot)
{
    addEmployee("   10", "Kufa");
    auto s = openFor("   10");
    for (const auto& [name, marks] : {std::pair{"cmbldate", false}, std::pair{"cmblexpiry", true}}) {
        ctx().changed = "N";
        QComboBox* box = combo(s.get(), name);
        // Enters and leaves with no text typed between. The events go to the line edit inside the
        // box, not to the box itself. cmblexpiry marks the screen all the same.
        focusIn(box->lineEdit());
        focusOut(box->lineEdit());
        EXPECT_EQ(ctx().changed, marks ? QStringLiteral("Y") : QStringLiteral("N")) << name;
    }
    // Clears the mark left by cmblexpiry, so close() has no change to ask about.
    ctx().changed = "N";
    s->close();
}

// Every control keeps its text of entry where the shared handlers keep it: the text the screen
// showed when it loaded the employee, then the text a control held when it was entered; a text
// typed and left becomes the new one.
TEST_F(PersonalScreen, ControlsKeepTheirTextOfEntryWithTheSharedHandlers)
{
    addEmployee("    1", "Moyo");
    auto s = openFor("    1");
    // Boxes of both kinds, read before any of them has been entered: the text comes from the load,
    // not from a focus event.
    const std::pair<const char*, QString> shown[] = {
        {"edtfirst", "Tendai"}, {"edtpdesc", "Head Office"}, {"cmbmstat", "Married"}, {"cmbetype", "Permanent"},
        {"cmbterm", "No"},
    };
    for (const auto& [name, text] : shown) {
        auto* control = s->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(qv::entryTextOf(control), text) << name;
    }
    QLineEdit* spouse = edit(s.get(), "edtspouse");
    // The order matters: entering records the old text, typing reports the change against it, and
    // leaving takes the new text as the one to compare with next.
    focusIn(spouse);
    type(spouse, QStringLiteral("Rudo Moyo"));
    focusOut(spouse);
    EXPECT_EQ(qv::entryTextOf(spouse), QStringLiteral("Rudo Moyo"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    ctx().changed = "N";
    focusIn(spouse);
    // editingFinished comes without a new text, and the comparison with the text of entry finds no
    // difference, so changed stays N.
    emit spouse->editingFinished();
    focusOut(spouse);
    EXPECT_EQ(ctx().changed, QStringLiteral("N")) << "left as it was entered";
    s->close();
}

TEST_F(PersonalScreen, EnquiryAccessRefusesSave)
{
    addEmployee("   15", "Mare");
    ctx().accesslevel = "E";
    auto s = openFor("   15");
    // Set a second time, so that E holds at the click whatever opening the screen did to it.
    ctx().accesslevel = "E";
    type(edit(s.get(), "edtspouse"), QStringLiteral("X"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Password only allows Operator to Enquire")));
    EXPECT_EQ(personal("P6SPOUSE", "   15"), QString());
    EXPECT_TRUE(s->isVisible());
    dialogs->answer(qv::Answer::No);
    s->close();
}

TEST_F(PersonalScreen, IdNumberOnFileElsewhereIsAskedAboutAndTheIndexFollowsTheSave)
{
    addEmployee("   20", "Zulu");
    addEmployee("   21", "Tembo");
    // addEmployee gave both the same ID number; employee 21 needs one of their own before the
    // clash is typed.
    sql("update QVMASTER set M1IDNO = '70111111Y11' where M1NUMBER = '   21'");
    // The index key is the ID number without dashes and spaces, while QVMASTER can hold them.
    sql("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER, I2NAME) values ('ABC', '63123456X42', 1, '   20', 'Zulu')");
    sql("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER, I2NAME) values ('ABC', '70111111Y11', 1, '   21', 'Tembo')");
    auto s = openFor("   21");
    QLineEdit* id = edit(s.get(), "edtidno");
    focusIn(id);
    dialogs->answer(qv::Answer::Yes);   // re-enter
    // Written differently from the stored key but the same number: without dash and spaces it is
    // 63123456X42, held by employee 20.
    type(id, QStringLiteral("63-123456 X 42"));
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->last().endsWith(QStringLiteral(" - do you want re-enter ID No?"))) << dialogs->last().toStdString();
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("   20"))) << dialogs->last().toStdString();
    // Yes puts back the number from before the edit. The refusal stays in force even so, as the
    // save below shows, until a valid number has been entered.
    EXPECT_EQ(id->text(), QStringLiteral("70111111Y11"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("ID Number duplicated - please re-enter"));
    EXPECT_TRUE(s->isVisible());

    // A number nobody holds: accepted, pay-relevant, and the index moves with the save.
    focusIn(id);
    type(id, QStringLiteral("75-222222 Z 75"));
    EXPECT_EQ(ctx().regenflag, QStringLiteral("Y"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_FALSE(s->isVisible());
    // The employee record keeps the number as typed; the index rows below use the compact form
    // 75222222Z75.
    EXPECT_EQ(master("M1IDNO", "   21"), QStringLiteral("75-222222 Z 75"));
    // A changed number has to leave the index under its old key, or the old number would still be
    // reported as held.
    EXPECT_EQ(stored("select count(*) from QVIDNUMBER where I2IDNO = '70111111Y11'"), QStringLiteral("0"));
    EXPECT_EQ(stored("select I2NUMBER from QVIDNUMBER where I2IDNO = '75222222Z75'"), QStringLiteral("21"));
    EXPECT_EQ(stored("select I2NUMBER from QVIDNUMBER where I2IDNO = '63123456X42'"), QStringLiteral("20"));

    // With the index switched off nothing is asked and the index is left alone.
    sql("update QVPARAM set P7FLAG39 = 'I' where P7COMP = 'ABC'");
    dialogs->clear();
    s = openFor("   21");
    id = edit(s.get(), "edtidno");
    focusIn(id);
    type(id, QStringLiteral("63123456X42"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
    EXPECT_EQ(master("M1IDNO", "   21"), QStringLiteral("63123456X42"));
    EXPECT_EQ(stored("select I2NUMBER from QVIDNUMBER where I2IDNO = '75222222Z75'"), QStringLiteral("21"));
}

// The program's employee screens are the ones the employee sub-record openers reach.
TEST_F(PersonalScreen, TheSubRecordOpenersReachTheProgramsScreens)
{
    qv::installEmployeeScreens();
    QStringList shown;
    // Takes the place of running the dialog, which would wait for a user. It notes the class name
    // and returns 0, so the employee asked for need not exist; none is added in this test.
    qv::screens().setModalRunner([&](QDialog* d) {
        shown << QString::fromLatin1(d->metaObject()->className());
        return 0;
    });
    ctx().m1number = QStringLiteral("    1");
    ctx().m1ppt = QStringLiteral("  1");
    qv::j50personal();
    qv::j01readfinancial();
    qv::j30readmedical();
    qv::j33readphoto();
    // The runner refers to the local list, so it must be removed before the test ends. The
    // registry is shared as well, and its names are taken out so that later tests do not find
    // them.
    qv::screens().setModalRunner(nullptr);
    for (const char* name : {"Tqvpersonal", "Tqvfinancial", "Tqvmedical", "Tqvphoto", "Tqvexmaster", "Tqvblankmaster"})
        qv::screens().unregisterScreen(QString::fromLatin1(name));
    // The registry uses the bare class name, while Qt's className() gives it with the namespace.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("qv::Tqvpersonal"), QStringLiteral("qv::Tqvfinancial"),
                                  QStringLiteral("qv::Tqvmedical"), QStringLiteral("qv::Tqvphoto")}));
}

// ---- rules ----

TEST(PersonalRules, LeaveCodesAndBoxes)
{
    // A round trip: code to the two boxes, then back to a code. It is not the identity: empty and
    // blank come back as H, and the unknown Q is shown as Yes and Normal and comes back as N. Type
    // Normal fits both H and N; the on-leave box decides.
    struct Case {
        const char* code;
        const char* onLeave;
        const char* type;
        const char* saved;
    } cases[] = {{"H", "No", "Normal", "H"},      {"", "No", "Normal", "H"},       {" ", "No", "Normal", "H"},
                 {"M", "Yes", "Maternity", "M"}, {"U", "Yes", "Study", "U"},      {"F", "Yes", "Funeral", "F"},
                 {"S", "Yes", "Special", "S"},   {"I", "Yes", "Sick", "I"},       {"N", "Yes", "Normal", "N"},
                 {"Q", "Yes", "Normal", "N"}};
    for (const Case& k : cases) {
        const qv::LeaveBoxes b = qv::leaveBoxesOf(QString::fromLatin1(k.code));
        EXPECT_EQ(b.onLeave, QString::fromLatin1(k.onLeave)) << k.code;
        EXPECT_EQ(b.type, QString::fromLatin1(k.type)) << k.code;
        EXPECT_EQ(qv::leaveCodeOf(b.onLeave, b.type), QString::fromLatin1(k.saved)) << k.code;
    }
    // An unknown type text falls back to H even with Yes in the first box, unlike an unknown code,
    // which becomes N.
    EXPECT_EQ(qv::leaveCodeOf(QStringLiteral("Yes"), QStringLiteral("Holiday")), QStringLiteral("H"));
}

TEST(PersonalRules, CitizenshipAndAccounts)
{
    // Parallel to citizenTexts() by position. The loop runs over that list, so a text added there
    // needs its code at the same index here.
    const char* const codes[] = {"Y", "S", "Z", "L", "M", "U", "B", "N"};
    for (int i = 0; i < qv::citizenTexts().size(); ++i)
        EXPECT_EQ(qv::citizenCodeOf(qv::citizenTexts().at(i)), QString::fromLatin1(codes[i]));
    EXPECT_EQ(qv::citizenCodeOf(QStringLiteral("Kenya")), QStringLiteral("Y"));
    // An empty code takes its value from the company's country; a stored one wins, so S stays S
    // for Bot. Kenya, which has no code of its own, falls back to Y.
    EXPECT_EQ(qv::citizenCodeShown(QString(), QStringLiteral("Bot")), QStringLiteral("B"));
    EXPECT_EQ(qv::citizenCodeShown(QString(), QStringLiteral("Zim")), QStringLiteral("Y"));
    EXPECT_EQ(qv::citizenCodeShown(QStringLiteral("S"), QStringLiteral("Bot")), QStringLiteral("S"));
    for (const char* m : {"B", "C", "A", "", "X"})
        EXPECT_FALSE(qv::takesCellAsAccount(QString::fromLatin1(m))) << m;
    EXPECT_TRUE(qv::takesCellAsAccount(QStringLiteral("E")));
    EXPECT_TRUE(qv::takesCellAsAccount(QStringLiteral("Z")));
    // nextSkill steps on from the given text; one it does not know starts at Skilled.
    EXPECT_EQ(qv::nextSkill(QStringLiteral("Skilled Technical")), QStringLiteral("Skilled"));
    EXPECT_EQ(qv::nextSkill(QStringLiteral("Skilled")), QStringLiteral("Semi Skilled"));
    EXPECT_EQ(qv::nextSkill(QStringLiteral("Expert")), QStringLiteral("Skilled"));
    // 25 cannot be a month, so the text is read month first. Where day first is possible it is
    // taken: 05-03-2024 is 5 March, with dashes accepted as well as slashes.
    EXPECT_EQ(qv::pickerDateOf(QStringLiteral("12/25/2024")), QDate(2024, 12, 25));
    EXPECT_EQ(qv::pickerDateOf(QStringLiteral("05-03-2024")), QDate(2024, 3, 5));
    EXPECT_FALSE(qv::pickerDateOf(QString()).isValid());
    EXPECT_EQ(qv::storedDateText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
}

} // namespace
