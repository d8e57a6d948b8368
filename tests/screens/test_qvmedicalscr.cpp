// The employee medical-aid contributions screen, driven offscreen by widget name on a real company
// database, and its contribution rules.
#include "screens/employees/qvmedicalscr.h"
#include "common/passwords.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "screens/common/controlrules.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// ---- rules ----

TEST(MedicalRules, ContributionsFromTheSchemeRates)
{
    // The eight rates are the employee's share for member, spouse, child and dependant, then the
    // company's share in the same order. The expected figures fix this order: member and spouse
    // covered give 100 + 80 = 180 and 150 + 120 = 270, so swapping two rates would break the
    // table.
    const qv::SchemeRates rates{100, 80, 10, 5, 150, 120, 15, 7.5};
    struct Case {
        qv::MedicalCover cover;
        long double kids, ckids, notcovered, deps, cdeps, total, ctotal;
    };
    // A child who is not covered costs the employee both shares and the company nothing. In the
    // first row the 25 goes into the employee's total, 20 + 25 = 45, while the company's total
    // stays at 30. In the third row the totals are 100 + 10 + 15 = 125 and 150 + 15 + 22.5 =
    // 187.5.
    const Case cases[] = {
        // two children on the aid, one not covered: 2 x 10, 2 x 15, 1 x (10 + 15)
        {{false, false, 2, 1, 0}, 20, 30, 25, 0, 0, 45, 30},
        {{true, true, 0, 0, 0}, 0, 0, 0, 0, 0, 180, 270},
        {{true, false, 1, 0, 3}, 10, 15, 0, 15, 22.5, 125, 187.5},
        {{false, false, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const qv::MedicalContributions m = qv::medicalContributions(c.cover, rates);
        // The amounts are long double, but EXPECT_DOUBLE_EQ compares doubles, so both sides are
        // narrowed first. It also allows a few units in the last place, so 22.5 and 187.5 need no
        // hand-set tolerance.
        EXPECT_DOUBLE_EQ(double(m.kids), double(c.kids));
        EXPECT_DOUBLE_EQ(double(m.ckids), double(c.ckids));
        EXPECT_DOUBLE_EQ(double(m.notcovered), double(c.notcovered));
        EXPECT_DOUBLE_EQ(double(m.deps), double(c.deps));
        EXPECT_DOUBLE_EQ(double(m.cdeps), double(c.cdeps));
        EXPECT_DOUBLE_EQ(double(m.total), double(c.total));
        EXPECT_DOUBLE_EQ(double(m.ctotal), double(c.ctotal));
    }
    // Four decimals.
    const qv::MedicalContributions m = qv::medicalContributions({false, false, 3, 0, 0}, {0, 0, 33.33333, 0, 0, 0, 0, 0});
    // Three children at 33.33333 make 99.99999, which rounds to 100.0000 at four decimals. A
    // result left unrounded would differ by 0.00001, far more than this comparison allows.
    EXPECT_DOUBLE_EQ(double(m.kids), 100.0);   // 99.99999
}

// Takes each stored code to its two combo texts and back to a code. Only Y, A and N survive the
// trip unchanged: an empty or unknown code shows as Yes and No, so it comes back as A.
TEST(MedicalRules, DeductionCodesAndCombos)
{
    struct Case {
        const char* code;
        const char* deduct;
        const char* tables;
        const char* stored;
    };
    // The last column is what a save would write after the code has only been shown. An employee
    // with an empty code therefore ends up with A, not with the empty code he started from.
    const Case cases[] = {{"Y", "Yes", "Yes", "Y"}, {"A", "Yes", "No", "A"}, {"N", "No", "No", "N"},
                          {"", "Yes", "No", "A"},   {"X", "Yes", "No", "A"}};
    for (const Case& c : cases) {
        const qv::PayMedaidTexts t = qv::payMedaidTexts(QString::fromLatin1(c.code));
        EXPECT_EQ(t.deduct, QString::fromLatin1(c.deduct)) << c.code;
        EXPECT_EQ(t.tables, QString::fromLatin1(c.tables)) << c.code;
        EXPECT_EQ(qv::payMedaidCode(t.deduct, t.tables), QString::fromLatin1(c.stored)) << c.code;
    }
    // A No to the deduction outweighs whatever the tables combo still says. The screen hides that
    // combo when nothing is deducted, so its last text may well be Yes at the moment of saving.
    EXPECT_EQ(qv::payMedaidCode(QStringLiteral("No"), QStringLiteral("Yes")), QStringLiteral("N"));
}

// The check reports through two channels: an empty message means the text was accepted, and the
// reference argument receives the count. Spaces around a number are ignored and an empty text
// counts as zero.
TEST(MedicalRules, CountsAreWholeNumbersNotBelowZero)
{
    struct Case {
        const char* text;
        int value;
        bool good;
    };
    const Case cases[] = {{"2", 2, true}, {" 3 ", 3, true}, {"", 0, true},      {"0", 0, true},
                          {"-1", 0, false}, {"1.5", 0, false}, {"two", 0, false}, {"+", 0, false}};
    for (const Case& c : cases) {
        // Starts from a value that is never expected, so a check that leaves the argument
        // untouched is caught. Refused texts must set it to 0 as well, and -1 becomes 0 just as
        // "two" does.
        int v = -7;
        const QString message = qv::medicalCountMessage(QString::fromLatin1(c.text), v);
        EXPECT_EQ(message.isEmpty(), c.good) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int v = 0;
    // A negative number has its own message. The broken texts above are only required to give some
    // message; the screen test further down shows that 1.5 is answered with a conversion message
    // instead.
    EXPECT_EQ(qv::medicalCountMessage(QStringLiteral("-1"), v), qv::kNegativeCount);
}

// ---- the screen ----

class MedicalScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // P7FLAG87 starts as Y because a save turns it to N, so the save tests can tell a finished
        // save from one that was undone. P7FLAG89 is the multi-user switch, off here; the tests
        // that need it set it in the context.
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y'");
        // CIM is the company's default society. Employee 12 below has no society or scheme and
        // relies on this row to be given one.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7, Q1COMPMEDAID) values ('ABC', '0', 'N', 'CIM')");
        sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'CIM', 'Cimas')");
        sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'PSM', 'Premier')");
        // NON gets no schemes on purpose: picking it leaves the screen with a society but nothing
        // to save as scheme. The XYZ row that follows belongs to another company and must not
        // appear in the list.
        sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'NON', 'No schemes')");
        sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('XYZ', 'OTH', 'Other company')");
        // Scheme A has the same rates as the rules test at the top, so amounts on the screen can
        // be checked against that table. Scheme B doubles each of them, which makes a change of
        // scheme visible in the figures.
        addScheme("CIM", "A", "Cimas Basic", 100, 80, 10, 5, 150, 120, 15, 7.5);
        addScheme("CIM", "B", "Cimas Gold", 200, 160, 20, 10, 300, 240, 30, 15);
        addScheme("PSM", "1", "Premier One", 50, 40, 4, 2, 60, 50, 6, 3);
        // The three employees cover three starting points: 10 is deducted from the tables, 11 by
        // amount, and 12 uses the tables without a scheme. Numbers are stored right-justified in
        // five characters, so the leading spaces are part of the key.
        addEmployee("   10", "Moyo", "Tendai", "Y", "CIM", "A", 2, 1, 0);
        addEmployee("   11", "Banda", "Rudo", "A", "PSM", "1", 0, 0, 1);
        addEmployee("   12", "Chari", "Farai", "Y", "", "", 0, 0, 0);
        // Only employee 10 gets a joining date, so a save can be checked for leaving an existing
        // date alone while it adds the stop date.
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START, D3JOINMED) values ('ABC', '   10', '01/02/2020', '01/03/2020')");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '   11', '05/06/2021')");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3START) values ('ABC', '   12', '05/06/2021')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // With N the screen walks through the list of employees and opens on m1number. The
        // one-employee test sets T instead, and then savedemp chooses who is shown.
        ctx().calledfrom = "N";
        ctx().m1number = "   10";
    }

    // Adds a scheme for company ABC. The values are bound by position, so the arguments, the
    // column list and the order in the braces have to change together; the four employee rates
    // come before the four company rates.
    void addScheme(const char* aid, const char* scheme, const char* desc, double self, double spouse, double kids,
                   double deps, double cself, double cspouse, double ckids, double cdeps)
    {
        sql(QStringLiteral("insert into QVMSCHEME (M6COMP, M6MEDAID, M6SCHEME, M6DESC, M6SELF, M6SPOUSE, M6KIDS, M6DEPS, "
                           "M6CSELF, M6CSPOUSE, M6CKIDS, M6CDEPS) values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {aid, scheme, desc, self, spouse, kids, deps, cself, cspouse, ckids, cdeps});
    }
    // Adds an employee who is in service, with neither himself nor a spouse covered. The first
    // totals on the screen therefore come from children and dependants alone, until a test turns
    // one of those combos to Yes.
    void addEmployee(const char* number, const char* name, const char* first, const char* paymedaid, const char* aid,
                     const char* scheme, int kids, int notcovered, int deps)
    {
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1PAYMEDAID, M1MEDAID, "
                           "M1MSCHEME, M1MKIDS, M1MNKIDS, M1DEPS, M1SELF, M1WIFE, M1MEDNST, M1EXEMP, M1CURRENT, M1ABSENT, "
                           "M1ENDYR, M1ENDDM) values ('ABC', ?, '  1', ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'U', 'N', 'Y', 'N', 0, 0)"),
            {number, name, first, paymedaid, aid, scheme, kids, notcovered, deps});
    }

    // Shows the screen and lets pending events run, so a test sees the employee already loaded.
    // The context must be set before the call, since the employee, the access level and the mode
    // are taken from it. The caller owns the screen, and it goes at the end of the caller's scope.
    std::unique_ptr<qv::Tqvmedical> open()
    {
        auto s = std::make_unique<qv::Tqvmedical>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // Finds a widget by object name and class together, so a widget that has the name but another
    // class counts as missing. The names are matched exactly, including case: "Edtmedaidno" starts
    // with a capital, unlike its neighbours.
    template <typename T>
    T* w(QWidget* screen, const char* name)
    {
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    QLineEdit* edit(QWidget* s, const char* name) { return w<QLineEdit>(s, name); }
    QComboBox* combo(QWidget* s, const char* name) { return w<QComboBox>(s, name); }
    // Stands for typing a value and leaving the box. setText alone does not emit editingFinished,
    // so the signal is sent by hand; tests that call setText without it rely on the box's own
    // check not running.
    void type(QLineEdit* e, const QString& text)
    {
        e->setText(text);
        emit e->editingFinished();
    }
    // Reads one column of an employee from the database, not from the screen. The result is
    // trimmed, so right-justified codes compare without their padding and a null reads as an empty
    // string. The number itself is not trimmed and must be passed with its leading spaces.
    QString stored(const QString& column, const char* number = "   10", const char* table = "QVMASTER")
    {
        // The two tables name their key columns alike except for the prefix, D3 for the dates and
        // M1 for the master, so one query serves both. Any other table name would get the M1
        // prefix and fail.
        const QString prefix = QString::fromLatin1(table) == QLatin1String("QVDATES") ? QStringLiteral("D3") : QStringLiteral("M1");
        return value(QStringLiteral("select %1 from %2 where %3COMP = 'ABC' and %3NUMBER = ?").arg(column, QString::fromLatin1(table), prefix),
                     {QString::fromLatin1(number)})
            .toString()
            .trimmed();
    }
};

TEST_F(MedicalScreen, ShowsTheContributionsOfTheScheme)
{
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(combo(s.get(), "cmbpaymedaid")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(s.get(), "cmbusemedaid")->currentText(), QStringLiteral("Yes"));
    EXPECT_TRUE(combo(s.get(), "cmbrecord")->isHidden()) << "tables in use: details always recorded";
    EXPECT_EQ(edit(s.get(), "edtmedaid")->text(), QStringLiteral("CIM"));
    EXPECT_EQ(edit(s.get(), "edtmdesc")->text(), QStringLiteral("Cimas"));
    EXPECT_EQ(edit(s.get(), "edtdesc")->text(), QStringLiteral("Cimas Basic"));
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("20.00"));
    EXPECT_EQ(edit(s.get(), "edtckids")->text(), QStringLiteral("30.00"));
    EXPECT_EQ(edit(s.get(), "edtmnkidsamt")->text(), QStringLiteral("25.00"));
    // Two children at 10 make 20, and the one not covered adds 10 + 15 = 25. The employee himself
    // is not covered yet, so his 100 is not in the 45.
    EXPECT_EQ(edit(s.get(), "edttotal")->text(), QStringLiteral("45.00"));
    EXPECT_EQ(edit(s.get(), "edtctotal")->text(), QStringLiteral("30.00"));
    EXPECT_FALSE(w<QWidget>(s.get(), "pnlcontributions")->isHidden());
    // The member and spouse combos work the amounts out again.
    combo(s.get(), "cmbself")->setCurrentText(QStringLiteral("Yes"));
    // Turning the member on adds his 100 to the 45 already there, which gives 145. The change must
    // take effect at once, without a save or a move.
    EXPECT_EQ(edit(s.get(), "edtself")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(edit(s.get(), "edtcself")->text(), QStringLiteral("150.00"));
    EXPECT_EQ(edit(s.get(), "edttotal")->text(), QStringLiteral("145.00"));
    // Only the company's own societies are offered.
    EXPECT_EQ(w<QTableWidget>(s.get(), "dbgmedaid")->rowCount(), 3);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

// The Yes/No combos go through the shared handlers: entered (the text of entry remembered), a
// double-click toggles and does the combo's own work, and the change mark follows the text of entry.
TEST_F(MedicalScreen, CombosToggleOnADoubleClickAndMarkChangesAgainstTheTextOfEntry)
{
    auto s = open();
    // Sends the focus event straight to the widget, so the handlers run even though an offscreen
    // window may not get real focus. The in event must come before any change, because that is
    // when the text of entry is remembered.
    auto focus = [](QWidget* x, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(x, &e);
    };
    // Delivers only the double-click event, without the presses and releases a real mouse would
    // send around it. The combo's popup therefore stays out of the test and just the toggle
    // handler is exercised.
    auto doubleClick = [](QWidget* x) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(x, &dbl);
    };
    QComboBox* self = combo(s.get(), "cmbself");
    ASSERT_EQ(self->currentText(), QStringLiteral("No"));
    // The combo was filled while loading, and that must not count as a change. Without this check
    // the Y expected after the double-click could be left over from opening the screen.
    ASSERT_EQ(ctx().changed, QStringLiteral("N"));
    focus(self, QEvent::FocusIn);
    EXPECT_EQ(ctx().entrytext, QStringLiteral("No"));
    doubleClick(self);
    EXPECT_EQ(self->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(ctx().resulttext, QStringLiteral("Y"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(edit(s.get(), "edttotal")->text(), QStringLiteral("145.00"));   // the member's share worked in
    doubleClick(self);
    EXPECT_EQ(self->currentText(), QStringLiteral("No"));
    // The second toggle takes the 100 out again, 145 back to 45, which shows the total is worked
    // out afresh each time and not added up.
    EXPECT_EQ(edit(s.get(), "edttotal")->text(), QStringLiteral("45.00"));
    focus(self, QEvent::FocusOut);

    // Left Medical Aid: the double-click shows the stop date, filled with the pay date.
    QComboBox* stop = combo(s.get(), "cmbstopmed");
    focus(stop, QEvent::FocusIn);
    doubleClick(stop);
    EXPECT_EQ(stop->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(w<QWidget>(s.get(), "dtpstopmed")->isHidden());
    focus(stop, QEvent::FocusOut);

    // A combo set back to its text of entry marks nothing.
    ctx().changed = "N";
    QComboBox* tables = combo(s.get(), "cmbusemedaid");
    focus(tables, QEvent::FocusIn);
    tables->setCurrentText(QStringLiteral("No"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_FALSE(combo(s.get(), "cmbrecord")->isHidden());
    // Reset by hand, so the next check shows only that going back to the text of entry sets no
    // mark. It does not claim that going back clears a mark set before.
    ctx().changed = "N";
    tables->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    EXPECT_TRUE(combo(s.get(), "cmbrecord")->isHidden());
    focus(tables, QEvent::FocusOut);
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    ctx().changed = "N";
    s->close();
}

// Employee 11 has code A, an amount that does not come from the scheme tables. The screen then has
// no contributions to show and offers the choice whether to record the details at all.
TEST_F(MedicalScreen, AmountDeductionShowsTheRecordComboAndHidesTheContributions)
{
    ctx().m1number = "   11";
    auto s = open();
    EXPECT_EQ(combo(s.get(), "cmbpaymedaid")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(s.get(), "cmbusemedaid")->currentText(), QStringLiteral("No"));
    EXPECT_FALSE(combo(s.get(), "cmbrecord")->isHidden());
    // The fixture stores nothing in M1MEDMEMBER for this employee, and the combo still opens on
    // Yes, so the details are recorded unless the user says No.
    EXPECT_EQ(combo(s.get(), "cmbrecord")->currentText(), QStringLiteral("Yes"));
    EXPECT_TRUE(w<QWidget>(s.get(), "pnlcontributions")->isHidden());
    // Not deducted: the tables combo goes, the code becomes "N".
    combo(s.get(), "cmbpaymedaid")->setCurrentText(QStringLiteral("No"));
    EXPECT_TRUE(combo(s.get(), "cmbusemedaid")->isHidden());
    combo(s.get(), "cmbrecord")->setCurrentText(QStringLiteral("No"));
    EXPECT_TRUE(w<QWidget>(s.get(), "pnldetails")->isHidden());
    w<QPushButton>(s.get(), "btnupdate")->click();
    // The tables combo was showing No when it was hidden. The code is N and not A because the
    // first combo decides alone once it says No.
    EXPECT_EQ(stored("M1PAYMEDAID", "   11"), QStringLiteral("N"));
    EXPECT_EQ(stored("M1MEDMEMBER", "   11"), QStringLiteral("N"));
}

// Follows one save through the three tables it touches and then opens a second screen, so the
// values are shown to come from the database and not from widgets that still hold the edits.
TEST_F(MedicalScreen, SaveWritesMasterDatesAndFlagTogetherAndReloads)
{
    auto s = open();
    type(edit(s.get(), "edtmkids"), QStringLiteral("3"));
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("30.00"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    combo(s.get(), "cmbwife")->setCurrentText(QStringLiteral("Yes"));
    type(edit(s.get(), "Edtmedaidno"), QStringLiteral("CIM-12345"));
    // Another scheme of the society.
    w<QTableWidget>(s.get(), "dbgscheme")->cellClicked(1, 0);
    // Row 1 is the second scheme of CIM, scheme B. The three children typed before are kept and
    // priced at the new rate, 3 x 20 = 60, where scheme A gave 3 x 10 = 30.
    EXPECT_EQ(edit(s.get(), "edtdesc")->text(), QStringLiteral("Cimas Gold"));
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("60.00"));
    combo(s.get(), "cmbstopmed")->setCurrentText(QStringLiteral("Yes"));   // proposes the pay date
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    EXPECT_EQ(stored("M1MKIDS"), QStringLiteral("3"));
    EXPECT_EQ(stored("M1WIFE"), QStringLiteral("Y"));
    // The spouse was turned on and the member was not, so the two flags must be stored separately.
    EXPECT_EQ(stored("M1SELF"), QStringLiteral("N"));
    EXPECT_EQ(stored("M1MSCHEME"), QStringLiteral("B"));
    EXPECT_EQ(stored("M1MEDAIDNO"), QStringLiteral("CIM-12345"));
    EXPECT_EQ(stored("M1PAYMEDAID"), QStringLiteral("Y"));
    EXPECT_EQ(stored("M1MEDMEMBER"), QStringLiteral("Y"));
    EXPECT_EQ(stored("M1MEDNST"), QStringLiteral("U"));
    // The joining date was there before and has not been edited. The save writes the stop date
    // into the same row and must leave this one as it was.
    EXPECT_EQ(stored("D3JOINMED", "   10", "QVDATES"), QStringLiteral("01/03/2020"));
    EXPECT_EQ(stored("D3STOPMED", "   10", "QVDATES"), QStringLiteral("31/03/2025"));
    EXPECT_EQ(value("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString(), QStringLiteral("N"));
    // Walk mode: the same employee stays, read again.
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    // The mark has to be back at N once the save is through, or closing the screen would ask the
    // save question about edits that are already stored.
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();

    ctx().m1number = "   10";
    auto again = open();
    EXPECT_EQ(edit(again.get(), "edtmkids")->text(), QStringLiteral("3"));
    EXPECT_EQ(combo(again.get(), "cmbwife")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(combo(again.get(), "cmbstopmed")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(edit(again.get(), "edtkids")->text(), QStringLiteral("60.00"));
    // The spouse's amount is scheme B's 160 and not scheme A's 80, so the scheme and the spouse
    // flag were both read back.
    EXPECT_EQ(edit(again.get(), "edtspouse")->text(), QStringLiteral("160.00"));
}

// Makes the write to the parameters fail, with the master and dates also part of the same save.
// All three have to stand or fall together, so an error at the end must undo what went before it.
TEST_F(MedicalScreen, ASaveFailingOnItsLastWriteLeavesEveryRow)
{
    sql("create exception QV_TEST_LOCKED 'parameters locked'");
    // The trigger refuses only an update that sets P7FLAG87 to N, which is what the save does.
    // Other updates of the parameter row still pass.
    sql("create trigger QV_TEST_PARAM for QVPARAM before update as begin "
        "if (new.P7FLAG87 = 'N') then exception QV_TEST_LOCKED; end");
    auto s = open();
    type(edit(s.get(), "edtmkids"), QStringLiteral("4"));
    type(edit(s.get(), "Edtmedaidno"), QStringLiteral("NEW"));
    combo(s.get(), "cmbstopmed")->setCurrentText(QStringLiteral("Yes"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    // One failed save gives exactly one message, and it carries the database's own text. The rows
    // are checked only after that, since an empty result would mean nothing if the save had never
    // run.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("parameters locked"))) << dialogs->last().toStdString();
    EXPECT_EQ(stored("M1MKIDS"), QStringLiteral("2"));
    EXPECT_EQ(stored("M1MEDAIDNO"), QString());
    EXPECT_EQ(stored("D3STOPMED", "   10", "QVDATES"), QString());
    EXPECT_EQ(value("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString(), QStringLiteral("Y"));
    // The edits stay on the screen, still to be saved.
    EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("4"));
    EXPECT_EQ(edit(s.get(), "Edtmedaidno")->text(), QStringLiteral("NEW"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    // The edits are still marked as unsaved, so closing asks the save question. The answer has to
    // be lined up before close is called.
    dialogs->answer(qv::Answer::No);
    s->close();
}

// Counts are checked in three places: on leaving the box, again on Save, and key by key while
// typing. The test goes through them in that order.
TEST_F(MedicalScreen, NegativeOrBrokenCountsAreRefused)
{
    auto s = open();
    auto* kids = edit(s.get(), "edtmkids");
    type(kids, QStringLiteral("-1"));
    EXPECT_EQ(dialogs->last(), qv::kNegativeCount);
    // A refused count is replaced by the last good one, 2, and the amount stays at 2 x 10 = 20.
    EXPECT_EQ(kids->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("20.00"));
    // Typed and saved without leaving the box: Save refuses and stores nothing.
    dialogs->clear();
    edit(s.get(), "edtdeps")->setText(QStringLiteral("-3"));
    // A valid edit goes in beside the bad count. It must not be stored either, so the check at the
    // end that M1MEDAIDNO is still empty shows that the refusal covers the whole save.
    type(edit(s.get(), "Edtmedaidno"), QStringLiteral("X1"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kNegativeCount});
    // A fraction is refused as well, but with the conversion message that quotes the text, not
    // with the one for negative numbers.
    edit(s.get(), "edtdeps")->setText(QStringLiteral("1.5"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->last(), qv::conversionFailedMessage(QStringLiteral("1.5")));
    EXPECT_EQ(stored("M1DEPS"), QStringLiteral("0"));
    EXPECT_EQ(stored("M1MEDAIDNO"), QString());

    // Keys: digits and signs pass, letters beep and are dropped.
    dialogs->clear();
    auto* deps = edit(s.get(), "edtdeps");
    // The box still holds the refused 1.5 from the step before, so it is emptied first; otherwise
    // the keys would be added to it.
    deps->clear();
    QTest::keyClicks(deps, QStringLiteral("1x2"));
    EXPECT_EQ(deps->text(), QStringLiteral("12"));
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kNonNumericField});
    dialogs->answer(qv::Answer::No);
    s->close();
}

// The question leads to three outcomes: a save that is refused, a save that goes through, and no
// save. Only the last two may let the move or the close go on; after a refusal the employee and
// the edits stay. The steps build on one another, so their order matters.
TEST_F(MedicalScreen, SaveQuestionRunsSaveChecksAndNeverDropsEdits)
{
    // Enquiry access: Save and the save question's Yes are refused; the edits stay, no move.
    ctx().accesslevel = "E";
    auto s = open();
    type(edit(s.get(), "edtmkids"), QStringLiteral("5"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->last(), qv::kEnquireOnly);
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    // The question comes first and the refusal second, so Yes runs the same access check as the
    // Save button.
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kSaveQuestion, qv::kEnquireOnly}));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("5"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    EXPECT_EQ(stored("M1MKIDS"), QStringLiteral("2"));

    // Full access: Yes saves, then the move goes on.
    ctx().accesslevel = "Y";
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kSaveQuestion});
    EXPECT_EQ(stored("M1MKIDS"), QStringLiteral("5"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   11"));

    // No: nothing saved, the move goes on.
    type(edit(s.get(), "edtdeps"), QStringLiteral("4"));
    dialogs->clear();
    dialogs->answer(qv::Answer::No);
    w<QPushButton>(s.get(), "btnprior")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kSaveQuestion});
    // Employee 11's dependants stay at 1 because the 4 was given up with No. The move back then
    // shows employee 10 with the 5 saved in the step before.
    EXPECT_EQ(stored("M1DEPS", "   11"), QStringLiteral("1"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("5"));

    // A missing scheme stops the save question's save the same way.
    w<QTableWidget>(s.get(), "dbgmedaid")->cellClicked(1, 0);   // NON: a society without schemes
    EXPECT_EQ(dialogs->last(), qv::kNoSchemesForThisAid);
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnnext")->click();
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kSaveQuestion, qv::kEnterMedicalScheme}));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    // The screen keeps the society that was picked while the row still has CIM. Storing the
    // society without a scheme would leave the two codes not matching.
    EXPECT_EQ(edit(s.get(), "edtmedaid")->text(), QStringLiteral("NON"));
    EXPECT_EQ(stored("M1MEDAID"), QStringLiteral("CIM"));

    // Closing asks too: a refused save keeps the screen open with the edits, No closes it.
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    s->close();
    // The close was turned down because the save it asked for could not be done. The same edits
    // are still pending, which is why the next close asks again and needs No to go through.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kSaveQuestion, qv::kEnterMedicalScheme}));
    dialogs->answer(qv::Answer::No);
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("M1MEDAID"), QStringLiteral("CIM"));
}

// Runs each way of reaching another employee while a second connection changes his row. With the
// multi-user switch on, the row must be read again before it is shown; with it off, the row held
// since opening is shown.
TEST_F(MedicalScreen, MultiUserReadsWhatOtherStationsWroteBeforeShowingAnEmployee)
{
    // Another station changes employee 11's children while this screen shows employee 10.
    auto otherStation = [&](const QString& statement) {
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(statement);
        other.commit();
        other.close();
    };
    struct Case {
        const char* flag89;
        const char* route;
        // With the switch on each route must show the 3 written by the other station. The last row
        // is the counterpart: with the switch off the screen still shows the 0 it read when it
        // opened.
        const char* kids;   // children shown for employee 11
    } cases[] = {{"Y", "next", "3"},  {"Y", "grid", "3"},  {"Y", "dropdown", "3"}, {"Y", "navigator", "3"},
                 {"Y", "typed", "3"}, {"N", "next", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag89) + " " + c.route);
        const bool multi = QLatin1String(c.flag89) == QLatin1String("Y");
        // Employee 11's short grade code is stored back right-justified when his row is read: with
        // other stations about, that must not be done on a row held from before they wrote (the
        // other station's grade would be put back).
        sql("update QVMASTER set M1MKIDS = 0, M1GRADE = ? where M1NUMBER = '   11'", {multi ? "1" : "     1"});
        ctx().p7flag89 = QString::fromLatin1(c.flag89);   // the station's multi-user switch
        ctx().m1number = "   10";
        auto s = open();
        ASSERT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
        // Must come after the screen has opened, so the screen already holds the older row.
        // Written any earlier, even a screen that never reads again would show 3.
        otherStation(QStringLiteral("update QVMASTER set M1MKIDS = 3, M1GRADE = '     7' where M1COMP = 'ABC' and "
                                    "M1NUMBER = '   11'"));
        const QString route = QString::fromLatin1(c.route);
        if (route == QLatin1String("next"))
            w<QPushButton>(s.get(), "btnnext")->click();
        else if (route == QLatin1String("grid"))
            s->dbgmasterCellClick(1);
        else if (route == QLatin1String("navigator"))
            w<QPushButton>(s.get(), "DBNav1Next")->click();
        else if (route == QLatin1String("typed"))
            type(edit(s.get(), "edtempno"), QStringLiteral("11"));
        else
            combo(s.get(), "dblpname")->activated(1);
        EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   11"));
        EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QString::fromLatin1(c.kids));
        EXPECT_EQ(ctx().changed, QStringLiteral("N"));
        s->close();
        qv::dm().closeAll();
        // Holds for the switched-off case as well: the screen showed the older 0, but just looking
        // at an employee must not write that figure over the 3.
        EXPECT_EQ(stored("M1MKIDS", "   11"), QStringLiteral("3"));
        EXPECT_EQ(stored("M1GRADE", "   11"), QStringLiteral("7"));   // the other station's grade kept
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    // Saving in multi-user mode writes and shows the employee again, read afresh.
    ctx().p7flag89 = "Y";
    ctx().m1number = "   10";
    auto s = open();
    type(edit(s.get(), "edtdeps"), QStringLiteral("2"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(stored("M1DEPS"), QStringLiteral("2"));
    EXPECT_EQ(edit(s.get(), "edtdeps")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();
}

// The list was read while employee 11 still existed, so his line can be clicked after he is gone.
// The fresh read finds no row, and the screen has to end up empty and not keep showing employee 10
// under a click meant for another.
TEST_F(MedicalScreen, MultiUserEmployeeRemovedElsewhereIsNotShown)
{
    ctx().p7flag89 = "Y";
    auto s = open();
    {
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(QStringLiteral("delete from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   11'"));
        other.commit();
        other.close();
    }
    s->dbgmasterCellClick(1);   // the grid still lists him
    EXPECT_TRUE(dialogs->saw(qv::kEmployeeNotFound + QStringLiteral(" 11")));
    // With no employee in hand there is nothing to save. The mark must be N, so the close below
    // goes through without the save question.
    EXPECT_TRUE(edit(s.get(), "edtempno")->text().isEmpty());
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(MedicalScreen, NavigatorMovesThroughTheListAfterTheSaveQuestion)
{
    auto s = open();
    EXPECT_TRUE(w<QWidget>(s.get(), "DBNav1")->isVisible());
    // Builds the button's name from the navigator's name and the move, clicks it, and returns the
    // number then shown. A move that is refused or has nowhere to go returns the number that was
    // there before.
    auto navigate = [&](const char* which) {
        w<QPushButton>(s.get(), (QByteArray("DBNav1") + which).constData())->click();
        return edit(s.get(), "edtempno")->text();
    };
    EXPECT_EQ(navigate("Last"), QStringLiteral("   12"));
    EXPECT_EQ(navigate("Next"), QStringLiteral("   12"));   // nothing after the last
    EXPECT_EQ(navigate("First"), QStringLiteral("   10"));
    EXPECT_EQ(navigate("Prior"), QStringLiteral("   10"));  // nothing before the first
    EXPECT_EQ(navigate("Next"), QStringLiteral("   11"));
    EXPECT_EQ(edit(s.get(), "edtdeps")->text(), QStringLiteral("1"));   // his own row shown
    EXPECT_EQ(navigate("Prior"), QStringLiteral("   10"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    // The rows share one screen and one database, so their order counts. The first two must leave
    // the stored 2 alone, and the one that really saves the 6 has to come last.
    struct Case {
        const char* access;
        qv::Answer answer;
        const char* shown;    // the employee shown after the click
        const char* stored;   // employee 10's children stored
        const char* changed;
    } cases[] = {{"E", qv::Answer::Yes, "   10", "2", "Y"},   // refused: employee and edit kept
                 {"Y", qv::Answer::No, "   11", "2", "N"},    // not saved, the move goes on
                 {"Y", qv::Answer::Yes, "   11", "6", "N"}};  // saved with every check, then the move
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access) + (c.answer == qv::Answer::Yes ? " Yes" : " No"));
        ctx().accesslevel = QString::fromLatin1(c.access);
        // After a refused move the screen is still on employee 10, with his edit pending, and no
        // step back is needed. After a completed move the mark is N, so going to the first
        // employee asks nothing.
        if (edit(s.get(), "edtempno")->text() != QLatin1String("   10"))
            navigate("First");
        type(edit(s.get(), "edtmkids"), QStringLiteral("6"));
        dialogs->clear();
        dialogs->answer(c.answer);
        EXPECT_EQ(navigate("Next"), QString::fromLatin1(c.shown));
        EXPECT_TRUE(dialogs->saw(qv::kSaveQuestion));
        EXPECT_EQ(stored("M1MKIDS"), QString::fromLatin1(c.stored));
        EXPECT_EQ(ctx().changed, QString::fromLatin1(c.changed));
        if (QLatin1String(c.shown) == QLatin1String("   10")) {
            EXPECT_TRUE(dialogs->saw(qv::kEnquireOnly));
            EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("6"));
        }
    }
    s->close();
}

// A click empties the number box so that another number can be typed, which means leaving the
// employee in hand. The save question therefore comes at the click and not after the new number
// has been entered.
TEST_F(MedicalScreen, ClickInTheNumberBoxAsksTheSaveQuestionThenEmptiesIt)
{
    struct Case {
        const char* access;
        bool edited;
        qv::Answer answer;
        bool emptied;
        const char* stored;   // employee 10's children stored
        const char* kids;     // children shown after the click
    } cases[] = {{"Y", false, qv::Answer::Yes, true, "2", "2"},  // nothing to save: no question
                 {"Y", true, qv::Answer::No, true, "2", "6"},
                 {"Y", true, qv::Answer::Yes, true, "6", "6"},
                 {"E", true, qv::Answer::Yes, false, "2", "6"}}; // refused: number and edit kept
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access) + (c.edited ? " edited" : "") + (c.answer == qv::Answer::Yes ? " Yes" : " No"));
        // The row answered with Yes stores 6, so each round puts the 2 back before opening a new
        // screen.
        sql("update QVMASTER set M1MKIDS = 2 where M1NUMBER = '   10'");
        ctx().accesslevel = QString::fromLatin1(c.access);
        ctx().m1number = "   10";
        dialogs->clear();
        auto s = open();
        auto* number = edit(s.get(), "edtempno");
        if (c.edited) {
            type(edit(s.get(), "edtmkids"), QStringLiteral("6"));
            dialogs->answer(c.answer);
        }
        QTest::mouseClick(number, Qt::LeftButton);
        EXPECT_EQ(dialogs->saw(qv::kSaveQuestion), c.edited);
        EXPECT_EQ(number->text().isEmpty(), c.emptied);
        EXPECT_EQ(stored("M1MKIDS"), QString::fromLatin1(c.stored));
        EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QString::fromLatin1(c.kids));
        if (c.emptied) {
            // The number typed next is shown, without a second question.
            dialogs->clear();
            // The number is typed without its padding and comes back as the five-character key. No
            // question may follow, even where the answer was No and the edit was never stored.
            type(number, QStringLiteral("11"));
            EXPECT_EQ(number->text(), QStringLiteral("   11"));
            EXPECT_EQ(edit(s.get(), "edtdeps")->text(), QStringLiteral("1"));
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
        } else {
            EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
            // The refused edit is still pending here, so the close below asks again, and No lets
            // the screen go.
            dialogs->answer(qv::Answer::No);
        }
        s->close();
        qv::dm().closeAll();
    }
    // Left empty, the box shows the employee in hand again.
    ctx().accesslevel = "Y";
    ctx().m1number = "   10";
    auto s = open();
    auto* number = edit(s.get(), "edtempno");
    QTest::mouseClick(number, Qt::LeftButton);
    // Leaving the box with nothing typed is not a search for an empty number. The last round
    // stored nothing, so employee 10 comes back with the 2 children set at its start.
    type(number, QString());
    EXPECT_EQ(number->text(), QStringLiteral("   10"));
    EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("2"));
    s->close();
}

// Loading belongs to opening the screen, not to each time it becomes active or visible. If
// activation read the employee again, the typed values would be lost, and a closing message box
// would be enough to cause it.
TEST_F(MedicalScreen, BecomingActiveAgainKeepsTheEmployeeAndHisEdits)
{
    auto s = open();
    type(edit(s.get(), "edtmkids"), QStringLiteral("7"));
    type(edit(s.get(), "Edtmedaidno"), QStringLiteral("M-77"));
    // A message box closing, another window given back the focus, the screen hidden and shown.
    type(edit(s.get(), "edtdeps"), QStringLiteral("-1"));
    EXPECT_EQ(dialogs->last(), qv::kNegativeCount);
    // Both activation events are sent directly, so the test does not depend on a window manager,
    // and hiding and showing then adds a second show to the one from opening.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(s.get(), &activate);
    QEvent change(QEvent::ActivationChange);
    QApplication::sendEvent(s.get(), &change);
    s->hide();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(edit(s.get(), "edtempno")->text(), QStringLiteral("   10"));
    EXPECT_EQ(edit(s.get(), "edtmkids")->text(), QStringLiteral("7"));
    EXPECT_EQ(edit(s.get(), "Edtmedaidno")->text(), QStringLiteral("M-77"));
    // The amount still goes with the edited count, 7 x 10 = 70, and not with the stored 2.
    EXPECT_EQ(edit(s.get(), "edtkids")->text(), QStringLiteral("70.00"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    // Still there to be saved.
    w<QPushButton>(s.get(), "btnupdate")->click();
    // The save goes through even though -1 was typed for the dependants: that count was refused on
    // leaving its box and is not among the edits waiting.
    EXPECT_EQ(stored("M1MKIDS"), QStringLiteral("7"));
    EXPECT_EQ(stored("M1MEDAIDNO"), QStringLiteral("M-77"));
    s->close();
}

// Employee 12 has neither society nor scheme and is given the company's default society with its
// scheme A. The codes are written while the employee is being shown, before any click on Save.
TEST_F(MedicalScreen, NoSchemeCodeTakesTheCompanyDefaultAtOnce)
{
    ctx().m1number = "   12";
    auto s = open();
    EXPECT_EQ(edit(s.get(), "edtmedaid")->text(), QStringLiteral("CIM"));
    EXPECT_EQ(edit(s.get(), "edtscheme")->text(), QStringLiteral("A"));
    EXPECT_EQ(stored("M1MEDAID", "   12"), QStringLiteral("CIM"));
    EXPECT_EQ(stored("M1MSCHEME", "   12"), QStringLiteral("A"));
    // The default is already stored, so it does not count as an edit of the user's, and closing
    // asks nothing.
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

// Opens the screen by name, the way other code reaches it, with the context asking for one fixed
// employee. There is no walking here, so each means of moving to another employee is hidden and
// the number cannot be edited.
TEST_F(MedicalScreen, OneEmployeeModeClosesOnSaveAndIsReachedThroughTheRegistry)
{
    qv::installMedicalScreen();
    ctx().calledfrom = "T";
    // The fixture leaves m1number on employee 10, so seeing 11 below shows that this mode takes
    // its employee from savedemp.
    ctx().savedemp = "   11";
    // The registry hands back a plain QDialog, and without a parent the test has to own it. The
    // widgets are still found by name, so the class of the screen is not needed.
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvmedical"), nullptr));
    ASSERT_NE(d, nullptr);
    d->show();
    QApplication::processEvents();
    for (const char* name : {"btnnext", "btnprior", "dbgmaster", "dblpname", "DBNav1"})
        EXPECT_TRUE(w<QWidget>(d.get(), name)->isHidden()) << name;
    EXPECT_EQ(edit(d.get(), "edtempno")->text(), QStringLiteral("   11"));
    EXPECT_TRUE(edit(d.get(), "edtempno")->isReadOnly());
    type(edit(d.get(), "edtdeps"), QStringLiteral("2"));
    w<QPushButton>(d.get(), "btnupdate")->click();
    // In walk mode the screen stays open after a save; with a single employee the work is done and
    // it closes itself. The stored value is checked next, since a close alone would not show that
    // the save took place.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored("M1DEPS", "   11"), QStringLiteral("2"));
    // Takes out the entry that installMedicalScreen put in, so the name is not left registered
    // after this test.
    qv::screens().unregisterScreen(QStringLiteral("Tqvmedical"));
}

} // namespace
