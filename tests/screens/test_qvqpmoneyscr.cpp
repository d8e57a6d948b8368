// The master file reports screen offscreen: the start on the dates report with "All Staff", the
// selection boxes' defaults, "Terminated Employees" forcing all employees and a later scope
// putting the selection back, the options not built disabled, and a run previewed after its
// question (No runs nothing); the period range of "New Employees" and the year box through the
// period-range dialog, digits only in the number boxes, from kept not above to, the choice boxes
// stepping on a double click and settling on leaving, the sort box's print orders ordering the
// rows and kept for the company, the payment-method box opening on the company's default, and the
// hidden order box naming the alphabetic order.
#include "screens/reports/qvqpmoneyscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/masterfile/masterfilereports.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using screentest::Capture;

// Fixture with two employees in one pay point and a viewer that collects previews instead of
// showing them. Tests set the boxes, press a button and look at the request, the dialog texts or
// the text of the collected pages.
class MasterFileScreen : public h6test::LoaderTest {
protected:
    // The viewer writes here through a pointer, so the list must outlive it. TearDown removes the
    // viewer while the list still exists.
    std::vector<rep::Document> docs;
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Office')");
        // The surname ends in the employee number, so a search for Moyo00001 or Moyo00002 in the
        // page text tells the two apart.
        for (const char* n : {"00001", "00002"}) {
            // The last digit decides the sex: n[4] is '1' for 00001, giving M, and '2' for 00002,
            // giving F.
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1SALARY, M1ABSENT, M1ENDYR, M1ENDDM, M1SEX) "
                "values ('ABC', ?, '001', ?, 'Tendai', 1000, 'N', 0, 0, ?)",
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n), n[4] == '1' ? "M" : "F"});
            // Each employee also needs a row in QVPMASTER under the same company, pay point and
            // number; the sort index of the request is built on these P5 fields.
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ENDYR, P5ENDDM, P5ABSENT) "
                "values ('ABC', '001', ?, ?, 'Tendai', 0, 0, 'N')",
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n)});
        }
        ctx().c2comp = QStringLiteral("ABC");
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        // A test may leave a handler here that refers to its own local variables, so it must not
        // survive into the next test.
        rangeDialogs().showperiodrange = nullptr;
        rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    std::unique_ptr<Tqvqpmoney> open()
    {
        auto s = std::make_unique<Tqvqpmoney>();
        s->show();
        // Handles the pending show events, so that visibility and the opening values can be
        // checked at once.
        QApplication::processEvents();
        return s;
    }
    // Gives null for a name that no combo box of the screen has, so a misspelt name has to be
    // ruled out before the result is used.
    static QComboBox* combo(QWidget* s, const char* name) { return s->findChild<QComboBox*>(QString::fromLatin1(name)); }
};

// The pay year 2025 updated to period 3, its calendar stored.
void payYear()
{
    // A reference to the shared context, not a copy: the settings below are what the screen will
    // read. The tests call this before open(), so the screen starts with them.
    Context& c = ctx();
    c.viewyear = c.c2taxyear = 2025;
    c.c2period = 3;
    c.yearupdates = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
}

TEST_F(MasterFileScreen, StartsOnTheDatesReportWithTheWholeStaff)
{
    auto s = open();
    // Option numbers identify the report behind each radio button; the dates report is 4.
    EXPECT_EQ(s->option(), 4);
    EXPECT_EQ(combo(s.get(), "cmbselect")->currentText(), "All Staff");
    EXPECT_EQ(combo(s.get(), "cmball")->currentText(), "Current Employees Only");
    // The proposed file name starts with the company code followed by the name of the report.
    EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().startsWith(QStringLiteral("ABC Dates")));
    // Hidden and not built options.
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbfamily"))->isVisible());
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbtfr"))->isVisible());
    EXPECT_TRUE(s->findChild<QRadioButton*>(QStringLiteral("rdbanniversary"))->isEnabled());
    EXPECT_TRUE(s->findChild<QRadioButton*>(QStringLiteral("rdbmaster"))->isEnabled());
    // The number selections' defaults.
    struct Case {
        const char* selection;
        const char* from;
        const char* to;
    } cases[] = {{"Age", "56", "56"}, {"Age at Year End", "56", "99"}, {"Years Worked", "11", "99"}};
    // Each selection brings its own bounds: Age starts as the single value 56 to 56, while the
    // other two are open upwards to 99. As the boxes are reused, each pass also shows that the
    // bounds of the selection before were replaced.
    for (const Case& k : cases) {
        combo(s.get(), "cmbselect")->setCurrentText(QString::fromLatin1(k.selection));
        s->cmbselectChange();
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfrom"))->text(), QString::fromLatin1(k.from)) << k.selection;
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtto"))->text(), QString::fromLatin1(k.to)) << k.selection;
    }
    // Terminated employees: all employees; a narrower scope puts the whole staff back.
    combo(s.get(), "cmbselect")->setCurrentText(QStringLiteral("Terminated Employees"));
    s->cmbselectChange();
    EXPECT_EQ(combo(s.get(), "cmball")->currentText(), "All Employees");
    // Scope U covers terminated employees without a limit; setting the flag box to Yes narrows it
    // to T.
    EXPECT_EQ(s->request().scope, "U");
    combo(s.get(), "cmbflag")->setCurrentText(QStringLiteral("Yes"));
    s->cmbflagChange();
    EXPECT_EQ(s->request().scope, "T");
    combo(s.get(), "cmball")->setCurrentText(QStringLiteral("This Year to Date"));
    // This Year to Date cannot stand beside the terminated selection, so choosing it resets the
    // selection box and moves the scope from T to Y.
    s->cmballChange();
    EXPECT_EQ(combo(s.get(), "cmbselect")->currentText(), "All Staff");
    EXPECT_EQ(s->request().scope, "Y");
}

TEST_F(MasterFileScreen, APreviewAfterItsQuestion)
{
    auto s = open();
    // Uses click() because it raises the button's signals, as a user would, and so makes the
    // screen change its option.
    s->findChild<QRadioButton*>(QStringLiteral("rdbgender"))->click();
    EXPECT_EQ(s->option(), 22);
    // Leaves 00001, who was stored as M, and drops 00002.
    combo(s.get(), "cmbsex")->setCurrentText(QStringLiteral("Male"));
    dialogs->answer(Answer::No);
    s->btnpreviewClick();
    // The list holds exactly the question, so nothing else was reported when it was answered with
    // No.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this Report?")});
    EXPECT_TRUE(docs.empty());
    dialogs->answer(Answer::Yes);
    s->btnpreviewClick();
    // The first press added no document, so this one comes from the press answered with Yes. The
    // dialog texts are printed on failure because they would hold the reason.
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo00001")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002")));
}

TEST_F(MasterFileScreen, AnniversariesOfTheChosenMonth)
{
    payYear();
    // Two start dates with the same day and year but different months, so that only the month can
    // separate the employees.
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '00001', '10/03/2015')");
    sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '00002', '10/04/2015')");
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdbanniversary"))->click();
    EXPECT_EQ(s->option(), 26);
    // Stops the test if the month box is not shown, since the steps that follow set it.
    ASSERT_TRUE(combo(s.get(), "cmbmonth")->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblchoice"))->text(), "Enter Month");
    combo(s.get(), "cmbmonth")->setCurrentText(QStringLiteral("Mar"));
    // The month name is turned into its number for the request.
    EXPECT_EQ(s->request().month, 3);
    dialogs->answer(Answer::Yes);
    s->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Anniversary Dates")));
    EXPECT_TRUE(text.contains(QStringLiteral("March only")));
    // The report shows the anniversary in the viewed year and not the start date: 10/03/2015
    // becomes 10/03/2025, as payYear() set the year to 2025.
    EXPECT_TRUE(text.contains(QStringLiteral("10/03/2025"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002")));
}

TEST_F(MasterFileScreen, TheTakeOnSheetsHaveNoSpreadsheet)
{
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdppdetails"))->click();
    EXPECT_EQ(s->option(), 25);
    // No answer is scripted, because the refusal comes before any question; the text list holds
    // nothing but the refusal.
    s->btnexcelClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Sorry but this option is not available in Excel Format")});
}

TEST_F(MasterFileScreen, TheMenuOpensTheScreenByItsName)
{
    // Registers the screen under its name; the lookup in the next line depends on it.
    installMasterFileScreen();
    // Created without a parent, so the unique_ptr is the sole owner of the dialog.
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvqpmoney"), nullptr));
    // The cast checks the type as well as null: another dialog registered under this name would
    // fail too.
    EXPECT_NE(qobject_cast<Tqvqpmoney*>(d.get()), nullptr);
}

TEST_F(MasterFileScreen, NewEmployeesOfAChosenPeriodRange)
{
    payYear();
    const char* days[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
    // Periods count from 1 and the array from 0, hence p - 1: period 2 takes 28/02/2025. The pay
    // day goes into both tables, QVCODATES and QVCNTR.
    for (int p = 1; p <= 3; ++p) {
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2025, ?, ?)", {p, QString::fromLatin1(days[p - 1])});
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '', 2025, ?, ?)", {p, QString::fromLatin1(days[p - 1])});
    }
    // A third employee, needed to have one start date on each side of the range and one inside it.
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM, M1SEX) "
        "values ('ABC', '00003', '001', 'Moyo00003', 'Tendai', 'N', 0, 0, 'M')");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ENDYR, P5ENDDM, P5ABSENT) "
        "values ('ABC', '001', '00003', 'Moyo00003', 'Tendai', 0, 0, 'N')");
    // Started within the range, before it, and after its last pay day.
    for (const auto& [n, start] : {std::pair{"00001", "15/03/2025"}, std::pair{"00002", "15/02/2025"}, std::pair{"00003", "01/04/2025"}})
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', ?, ?)", {QString::fromLatin1(n), QString::fromLatin1(start)});
    auto s = open();
    auto* from = s->findChild<QLineEdit*>(QStringLiteral("edtfromperiod"));
    // The period boxes stay hidden until New Employees is selected.
    EXPECT_FALSE(from->isVisible());
    combo(s.get(), "cmbselect")->setCurrentText(QStringLiteral("New Employees"));
    s->cmbselectChange();
    ASSERT_TRUE(from->isVisible());
    // The range ends at the current period, 3, before the dialog has been used.
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttoperiod"))->text(), "3");
    // A click on the first period opens the period-range dialog; the boxes show its choice.
    int opened = 0;
    // Takes the place of the dialog. Like the real one it answers through the shared context and
    // returns true for a choice made; it changes the first period alone, so the second keeps its
    // 3. The letter F tells the dialog which kind of range is asked for.
    rangeDialogs().showperiodrange = [&opened] {
        ++opened;
        EXPECT_EQ(ctx().kindletter, "F");
        ctx().fromperiod = 2;
        return true;
    };
    QTest::mouseClick(from, Qt::LeftButton);
    // One click must open the dialog once and not a second time, for example when the box is
    // filled with the result.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(from->text(), "2");
    EXPECT_FALSE(s->findChild<QLineEdit*>(QStringLiteral("edtfromdate"))->text().isEmpty());
    // The first date is the pay day of period 2 itself, 28/02/2025, and the last is that of period
    // 3, 31/03/2025. Of the start dates, 15/03 lies inside, 15/02 is too early although it falls
    // in period 2, and 01/04 is one day too late.
    EXPECT_EQ(s->request().firstdate, QDate(2025, 2, 28));
    EXPECT_EQ(s->request().lastdate, QDate(2025, 3, 31));
    EXPECT_EQ(s->request().selectioncaption, "New Employees From 28/02/2025 To 31/03/2025");
    // Switching to another report must keep the selection and its dates, since the preview below
    // relies on them.
    s->findChild<QRadioButton*>(QStringLiteral("rdbgender"))->click();
    dialogs->answer(Answer::Yes);
    s->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo00001")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00003")));
}

TEST_F(MasterFileScreen, TheYearOfTerminatedEmployeesComesFromTheRangeDialog)
{
    payYear();
    auto s = open();
    combo(s.get(), "cmbselect")->setCurrentText(QStringLiteral("Terminated Employees"));
    s->cmbselectChange();
    combo(s.get(), "cmbflag")->setCurrentText(QStringLiteral("Yes"));
    s->cmbflagChange();
    auto* year = s->findChild<QLineEdit*>(QStringLiteral("edtscryear"));
    // The year box appears after the flag box is set to Yes; a click on a hidden box would prove
    // nothing.
    ASSERT_TRUE(year->isVisible());
    // This time the letter is G, and the choice comes back in viewyear instead of a period. It
    // replaces the 2025 set by payYear().
    rangeDialogs().showperiodrange = [] {
        EXPECT_EQ(ctx().kindletter, "G");
        ctx().viewyear = 2023;
        return true;
    };
    QTest::mouseClick(year, Qt::LeftButton);
    EXPECT_EQ(year->text(), "2023");
    EXPECT_EQ(s->request().viewyear, 2023);
    // The file name is made again after the dialog and so carries the chosen year.
    EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().contains(QStringLiteral("Terminated Employees 2023")));
}

TEST_F(MasterFileScreen, NumberBoxesTakeDigitsAndKeepFromNotAboveTo)
{
    auto s = open();
    combo(s.get(), "cmbselect")->setCurrentText(QStringLiteral("Age"));
    s->cmbselectChange();
    auto* to = s->findChild<QLineEdit*>(QStringLiteral("edtto"));
    auto* from = s->findChild<QLineEdit*>(QStringLiteral("edtfrom"));
    // The box needs the focus before the key presses that follow.
    to->setFocus();
    // setText does not pass through the key handling, so the starting value goes in without a
    // message and the cursor ends up behind the 6.
    to->setText(QStringLiteral("6"));
    // The letter is swallowed with a message, and the text stays as it was.
    QTest::keyClick(to, Qt::Key_A);
    EXPECT_EQ(to->text(), "6");
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    // A digit is accepted at the cursor and makes 60. The count of texts is still 1 afterwards, so
    // no second message came up.
    QTest::keyClick(to, Qt::Key_0);
    EXPECT_EQ(to->text(), "60");
    EXPECT_EQ(dialogs->texts().size(), 1);
    // Leaving a box with from above to makes it the other bound.
    const auto leave = [](QWidget* w) {
        // The event is sent straight to the box and handled before sendEvent returns, so the
        // result does not depend on whether the window is active offscreen.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    };
    // From 70 is above to 60, so leaving the first box pulls it down to 60.
    from->setText(QStringLiteral("70"));
    leave(from);
    EXPECT_EQ(from->text(), "60");
    // The same rule from the other side: to 50 is below from 60, so the box being left is raised
    // to 60. The box that is left is the one corrected, not its partner.
    to->setText(QStringLiteral("50"));
    leave(to);
    EXPECT_EQ(to->text(), "60");
    EXPECT_EQ(s->request().fromnumber, 60);
    EXPECT_EQ(s->request().tonumber, 60);
}

TEST_F(MasterFileScreen, ChoiceBoxesStepOnADoubleClickAndSettleOnLeaving)
{
    auto s = open();
    struct Case {
        const char* box;
        const char* before;
        const char* after;
    } steps[] = {{"cmbmonth", "Dec", "All"},        {"cmbmonth", "All", "Jan"},       {"cmbetype", "Seasonal", "All"},
                 {"cmbsex", "All", "Male"},         {"cmbskilled", "Unskilled", "Skilled Technical"},
                 {"cmbsalary", "None", "Salary"},   {"cmblastpd", "Yes", "No"},       {"cmbnet", "No", "Yes"},
                 {"cmball", "All Employees", "Current Employees Only"},              {"cmball", "Current Employees Only", "This Year to Date"},
                 {"cmbsort", "First Name by Ppt", "Number by Ppt"}, {"cmbflag", "Yes", "No"},       {"cmbselect", "Age", "Age"}};
    // Each case sets its own starting text. The pairs cover a plain step and the wrap from the
    // last entry to the first, such as Dec to All and then All to Jan. The selection box is the
    // exception: Age stays Age, as a double click does not step it.
    for (const Case& k : steps) {
        QComboBox* b = combo(s.get(), k.box);
        b->setCurrentText(QString::fromLatin1(k.before));
        // The click goes to the line edit inside the box, which is the widget that receives the
        // mouse in an editable combo box.
        QTest::mouseDClick(b->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(b->currentText(), QString::fromLatin1(k.after)) << k.box << " " << k.before;
    }
    // A text not in the list becomes the box's default when the box is left.
    struct Settle {
        const char* box;
        const char* after;
    } settles[] = {{"cmbsex", "All"}, {"cmbskilled", "Skilled"}, {"cmbsalary", "None"}, {"cmblastpd", "No"}, {"cmbmonth", "All"},
                   {"cmbetype", "All"}, {"cmbsort", "Number by Ppt"}, {"cmbselect", "All Staff"}};
    // The fallback belongs to the box and is not simply All: cmbskilled goes to Skilled, cmblastpd
    // to No and cmbsort to Number by Ppt.
    for (const Settle& k : settles) {
        QComboBox* b = combo(s.get(), k.box);
        b->setCurrentText(QStringLiteral("Whatever"));
        QFocusEvent out(QEvent::FocusOut);
        // Leaving is signalled on the inner line edit as well, since it is the part that holds the
        // focus.
        QCoreApplication::sendEvent(b->lineEdit(), &out);
        EXPECT_EQ(b->currentText(), QString::fromLatin1(k.after)) << k.box;
    }
}

TEST_F(MasterFileScreen, TheSortBoxOrdersTheRowsWithinThePayPointAndKeepsTheCompanysPrintOrder)
{
    // Banda has the highest number of the three in this pay point, the first surname and the last
    // first name. By number or first name he comes after both Moyos, by surname before them.
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM, M1SEX) "
        "values ('ABC', '00003', '001', 'Banda', 'Zodwa', 'N', 0, 0, 'M')");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ENDYR, P5ENDDM, P5ABSENT) "
        "values ('ABC', '001', '00003', 'Banda', 'Zodwa', 0, 0, 'N')");
    // A second pay point listed before the first whatever the order.
    sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '000', 'Yard')");
    // Zulu comes last by surname, first name and number alike. If he is printed first, that can
    // only be due to his pay point 000 ranking before 001.
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM, M1SEX) "
        "values ('ABC', '00009', '000', 'Zulu', 'Zanele', 'N', 0, 0, 'M')");
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ENDYR, P5ENDDM, P5ABSENT) "
        "values ('ABC', '000', '00009', 'Zulu', 'Zanele', 0, 0, 'N')");
    // The company keeps the surname order; a second company keeps its own.
    sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG1, Q1FLAG16) values ('ABC', '0', 'N', 'S')");
    // Shows that a change of order for ABC does not reach the row of another company.
    sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG1, Q1FLAG16) values ('XYZ', '0', 'N', 'N')");
    auto s = open();
    QComboBox* sort = combo(s.get(), "cmbsort");
    // The company's print orders, on the one it keeps.
    QStringList items;
    for (int i = 0; i < sort->count(); ++i) items << sort->itemText(i);
    EXPECT_EQ(items, (QStringList{"Number by Ppt", "Surname by Ppt", "First Name by Ppt"}));
    // The stored S of Q1FLAG16 chooses the opening entry.
    EXPECT_EQ(sort->currentText(), "Surname by Ppt");
    // Company and pay point lead the sort index, so the chosen order works within a pay point.
    EXPECT_EQ(s->request().sortIndex, "P5COMP;P5PPT;P5NAME");
    s->findChild<QRadioButton*>(QStringLiteral("rdbgender"))->click();
    struct Case {
        const char* typed;     // typed into the box, then Enter
        const char* shown;     // the box afterwards
        const char* letter;    // the company's print order
        QStringList order;
    } cases[] = {{"Number by Ppt", "Number by Ppt", "N", {"Zulu", "Moyo00001", "Moyo00002", "Banda"}},
                 {"Surname by Ppt", "Surname by Ppt", "S", {"Zulu", "Banda", "Moyo00001", "Moyo00002"}},
                 {"First Name by Ppt", "First Name by Ppt", "F", {"Zulu", "Moyo00001", "Moyo00002", "Banda"}},
                 {"Whatever", "Number by Ppt", "N", {"Zulu", "Moyo00001", "Moyo00002", "Banda"}}};
    // The last case types a text that is not in the list: Enter settles it on Number by Ppt, and
    // the letter N follows the corrected text.
    for (const Case& k : cases) {
        // Without this the documents of earlier cases would add up and the size check below would
        // fail from the second case on.
        docs.clear();
        ctx().choicelist = {};   // another box used the shared list meanwhile
        sort->setEditText(QString::fromLatin1(k.typed));
        QTest::keyClick(sort->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(sort->currentText(), QString::fromLatin1(k.shown)) << k.typed;
        // The number and first name orders print these names in the same sequence, so the letter
        // is needed to tell them apart.
        EXPECT_EQ(ctx().q1flag16, QString::fromLatin1(k.letter)) << k.typed;
        // Kept in memory: the stored order is the company screens' to change.
        EXPECT_EQ(value("select Q1FLAG16 from QVQUEST where Q1COMP = 'ABC' and Q1SEQ = '0'").toString().trimmed(), "S");
        dialogs->answer(Answer::Yes);
        s->btnpreviewClick();
        ASSERT_EQ(docs.size(), 1u);
        QString text;
        // The pages are joined first, as the pay points may stand on different pages, and
        // positions in one text can be compared.
        for (int p = 0; p < int(docs[0].pages.size()); ++p) text += rep::pageLines(docs[0], p).join('\n') + QLatin1Char('\n');
        // Starts at -1 so that a first name at position 0 passes. A missing name gives -1 from
        // indexOf, which is not greater than any earlier position and so fails as well.
        qsizetype last = -1;
        for (const QString& name : k.order) {
            const qsizetype at = text.indexOf(name);
            EXPECT_GT(at, last) << k.typed << " " << name.toStdString();
            last = at;
        }
    }
    // A double click steps to the next order and keeps it.
    sort->setEditText(QStringLiteral("Surname by Ppt"));
    // Steps from the second order to the third; the letter in the context moves along from S to F.
    QTest::mouseDClick(sort->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(sort->currentText(), "First Name by Ppt");
    EXPECT_EQ(ctx().q1flag16, "F");
    EXPECT_EQ(value("select Q1FLAG16 from QVQUEST where Q1COMP = 'XYZ'").toString().trimmed(), "N");
    // Opened again (the company read afresh), the screen shows the company's stored order.
    s.reset();
    // The last choice was F, but it lived in memory only. The new screen shows the S that is still
    // stored.
    auto again = open();
    EXPECT_EQ(combo(again.get(), "cmbsort")->currentText(), "Surname by Ppt");
}

TEST_F(MasterFileScreen, ThePaymentMethodBoxOpensOnTheCompanysDefault)
{
    struct Case {
        const char* p7flag83;
        const char* shown;
    } cases[] = {{"E", "EcoCash"}, {"C", "Cash"}, {"B", "Transfer"}, {"Q", "Cheque"}, {"?", "Transfer"}};
    // Each known letter has its method, and an unknown one, here ?, falls back to Transfer. A new
    // screen is opened for each letter, because the default is applied on opening.
    for (const Case& k : cases) {
        sql("update QVPARAM set P7FLAG83 = ? where P7COMP = 'ABC'", {QString::fromLatin1(k.p7flag83)});
        dm().qvparamtbl.close();   // the company's parameters read afresh
        // Marker values set before opening: the screen fills its payment boxes from the company's
        // default, and this must not spill over into the employee's own method or the changed
        // flag.
        ctx().m1pmethod = QStringLiteral("Z");
        ctx().changed = QStringLiteral("N");
        auto s = open();
        QComboBox* m = combo(s.get(), "cmbpmethod");
        QComboBox* usd = combo(s.get(), "cmbnstpmethod");
        EXPECT_EQ(m->currentText(), QString::fromLatin1(k.shown)) << k.p7flag83;
        EXPECT_EQ(m->itemText(0), "All");
        EXPECT_EQ(usd->itemText(0), "All");
        EXPECT_EQ(usd->currentText(), "All");
        // The context takes the company's letter as it is, even the unknown ?, while the second
        // box itself shows All.
        EXPECT_EQ(ctx().m1nstpmethod, QString::fromLatin1(k.p7flag83));
        // The employee in hand keeps his own method and nothing reads as changed.
        EXPECT_EQ(ctx().m1pmethod, "Z");
        EXPECT_EQ(ctx().changed, "N");
        // The options that show the box bring it up on "All".
        s->findChild<QRadioButton*>(QStringLiteral("rdbacno"))->click();
        // This option wants the whole staff at first, so the company's default is replaced by All
        // in the box and A in the request.
        EXPECT_EQ(m->currentText(), "All") << k.p7flag83;
        EXPECT_EQ(s->request().pmethod, "A");
        // Showing All must not overwrite the default itself, which remains the company's letter.
        EXPECT_EQ(ctx().p7flag83, QString::fromLatin1(k.p7flag83));
    }
}

TEST_F(MasterFileScreen, TheHiddenOrderBoxNamesTheAlphabeticOrder)
{
    auto s = open();
    QComboBox* order = combo(s.get(), "cmborder");
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(order->isVisible());
    EXPECT_FALSE(s->findChild<QLabel*>(QStringLiteral("lblorder"))->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblorder"))->text(), "Sort Option");
    // Empty at first although the box has two entries: the order is filled in by the preview.
    EXPECT_EQ(order->currentText(), "");
    QStringList items;
    for (int i = 0; i < order->count(); ++i) items << order->itemText(i);
    EXPECT_EQ(items, (QStringList{"Surname", "First Name"}));
    s->findChild<QRadioButton*>(QStringLiteral("rddbalpha"))->click();
    struct Case {
        const char* sector;
        const char* order;
        const char* heading;
    } cases[] = {{"Min", "Surname", "Masterfile Report in Surname Order"}, {"Agr", "First Name", "Masterfile Report in First Name Order"}};
    // The sector decides the order: Min gives Surname and Agr gives First Name. It is changed
    // while the screen is open, so it has to be read at each preview and not once on opening.
    for (const Case& k : cases) {
        docs.clear();
        ctx().p7sector = QString::fromLatin1(k.sector);
        dialogs->answer(Answer::Yes);
        s->btnpreviewClick();
        ASSERT_EQ(docs.size(), 1u) << k.sector;
        // The preview writes the order it used into the hidden box, and the request and the report
        // heading both carry the same text.
        EXPECT_EQ(order->currentText(), QString::fromLatin1(k.order));
        EXPECT_EQ(s->request().orderText, QString::fromLatin1(k.order));
        EXPECT_TRUE(rep::pageLines(docs[0], 0).join('\n').contains(QString::fromLatin1(k.heading))) << k.sector;
    }
    // Leaving the box names the file again.
    vars().outfilename.clear();
    QFocusEvent out(QEvent::FocusOut);
    // The name was emptied just before, so a name found afterwards can only come from leaving the
    // box.
    QCoreApplication::sendEvent(order->lineEdit(), &out);
    EXPECT_TRUE(vars().outfilename.startsWith(QStringLiteral("ABC Alpha Master"))) << vars().outfilename.toStdString();
}

} // namespace
