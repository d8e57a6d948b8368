// The range and folder dialogs of the reports, offscreen and driven by widget name: the period
// dialog by kind (year only, from, to; typed and picked periods), the pay-point and employee
// dialog, the cost-centre dialog and the folder dialog with its new sub-folder.
#include "screens/reports/qvacostrangescr.h"
#include "screens/reports/qvaperrangerscr.h"
#include "screens/reports/qvaprangescr.h"
#include "screens/reports/qvexfolderscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/rangerules.h"
#include "reports/engine/reportrequest.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

namespace {

using qv::ctx;
using qv::reportRanges;
using qv::vars;

// Fixture for the dialog tests. A test sets the shared context first, then opens a dialog, drives
// it by object name and reads the result back from the context, because that is where the dialogs
// leave the chosen range. The pay-point and folder fixtures further down build on it.
class RangeDialogs : public h6test::LoaderTest {
protected:
    // The base fixture has to be set up before the database can be placed and connected. The
    // context is then given the same company, year, period and pay date as the row added for ABC,
    // so dialog and tables agree at the start.
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), 2024, 5, QStringLiteral("25/05/2024"));
        addParam(QStringLiteral("ABC"));
        qv::Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Traders");
        c.c2taxyear = 2024;
        c.viewyear = 2024;
        c.c2period = 5;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c2paid = QStringLiteral("M");
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down, so its widgets are not left alive
        // after the environment they were opened in.
        dialog.reset();
        LoaderTest::TearDown();
    }

    // Periods 1 to 12 of 2024, paid on the 25th.
    void addCalendar()
    {
        for (int p = 1; p <= 12; ++p) {
            // The period is padded to two digits to make the month: period 5 gives 25/05/2024,
            // period 12 gives 25/12/2024.
            const QString day = QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'));
            sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY) values ('ABC', 2024, ?, ?, ?)"),
                {p, day, day});
            // The array is indexed by the period number itself, so slot 5 belongs to period 5 and
            // this loop leaves slot 0 alone.
            ctx().periodpayday[std::size_t(p)] = day;
        }
    }

    // The default type is enough for checks on visibility. With a concrete type the look-up also
    // fails when the name exists but belongs to another widget class.
    template <typename T = QWidget>
    T* w(const QString& name)
    {
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // isHidden tells whether the widget itself was hidden, whatever the state of its parent, so
    // the answer does not depend on the dialog still being open.
    bool shown(const QString& name) { return !w(name)->isHidden(); }
    QString text(const QString& name) { return w<QLineEdit>(name)->text(); }
    // Clicks the grid row whose column holds `key`.
    void pick(const QString& gridName, const QString& key, int column = 0)
    {
        auto* g = w<QTableWidget>(gridName);
        const int row = qv::findGridRow(g, key, column);
        // A failed ASSERT leaves this helper and not the calling test, which goes on to its own
        // checks without a click having been made.
        ASSERT_GE(row, 0) << key.toStdString();
        // The signal is emitted directly, without a mouse event, and names column 0 whichever
        // column was searched: the row is what identifies the choice.
        emit g->cellClicked(row, 0);
    }
    // Returns the texts from top to bottom, so a comparison with a list checks the order of the
    // rows as well as their content.
    QStringList column(const QString& gridName, int col = 0)
    {
        QStringList out;
        auto* g = w<QTableWidget>(gridName);
        for (int r = 0; r < g->rowCount(); ++r)
            out << qv::gridText(g, r, col);
        return out;
    }
    // Types a period into a box as the operator would: enter the box, type, leave it.
    void typePeriod(const QString& box, const QString& value)
    {
        auto* e = w<QLineEdit>(box);
        // The event is sent straight to the box, so the dialog's entry handling runs without real
        // keyboard focus, which an offscreen run may not give.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(e, &in);
        e->setText(value);
        // setText does not raise editingFinished, so leaving the box has to be signalled by hand.
        emit e->editingFinished();
    }
    // Shows the dialog without exec, so control returns to the test at once and no nested event
    // loop runs. Opening another dialog destroys the one before, which means pointers to its
    // widgets must not be kept across a second call. Context values have to be in place before the
    // call.
    template <class D>
    D* open()
    {
        auto d = std::make_unique<D>();
        D* raw = d.get();
        dialog = std::move(d);
        dialog->show();
        return raw;
    }
    // Being hidden is not enough, since Esc and a refused entry hide the dialog too; choiceMade
    // separates the cases. The cast needs the open dialog to be derived from RangeFrame.
    bool closedWithChoice() { return dialog->isHidden() && static_cast<qv::RangeFrame*>(dialog.get())->choiceMade(); }

    // Owns the dialog under test; null until open is called.
    std::unique_ptr<QDialog> dialog;
};

// ---- period dialog ------------------------------------------------------------------------------

TEST(RangeRules, YearListAndYearChoices)
{
    // The list runs downwards from the year after the tax year to 2010: 2027 to 2010 gives 18
    // entries.
    const QStringList years = qv::periodYearList(2026, 2026);
    EXPECT_EQ(years.first(), "2027");
    EXPECT_EQ(years.last(), "2010");
    EXPECT_EQ(years.size(), 18);
    // no tax year: from the current year
    EXPECT_EQ(qv::periodYearList(0, 2030).first(), "2031");
    // The year after 2001 lies below the 2010 floor, which would leave nothing to list, so 2010
    // alone is returned.
    EXPECT_EQ(qv::periodYearList(2001, 2030), QStringList{QStringLiteral("2010")});
    // every year of the list is taken, also past 2025; a year outside it is kept up to 2099
    EXPECT_EQ(qv::chosenYear(QStringLiteral("2027"), years), "2027");
    EXPECT_EQ(qv::chosenYear(QStringLiteral("2035"), years), "2035");
    // 2100 is past the upper limit and falls back to 2025, whereas 2035 just above is kept
    // although it is not in the list.
    EXPECT_EQ(qv::chosenYear(QStringLiteral("2100"), years), "2025");
    EXPECT_EQ(qv::yearOneBack(QStringLiteral("2027"), years), "2026");
    // The step back is not held inside the list: 2010 is its last entry and still gives 2009.
    EXPECT_EQ(qv::yearOneBack(QStringLiteral("2010"), years), "2009");
    EXPECT_EQ(qv::yearOneBack(QStringLiteral("abc"), years), "2023");
    // codes of a range
    EXPECT_LT(qv::compareRangeCodes(QStringLiteral("9"), QStringLiteral("10")), 0);
    // A blank code sorts before the first real one, so it can stand as the low end of a range.
    EXPECT_LT(qv::compareRangeCodes(QStringLiteral("   "), QStringLiteral("001")), 0);
    EXPECT_GT(qv::compareRangeCodes(QStringLiteral("zzz"), QStringLiteral("999")), 0);
    // Leading blanks do not count, so a right-aligned code equals the same code without padding.
    EXPECT_EQ(qv::compareRangeCodes(QStringLiteral(" 12"), QStringLiteral("12")), 0);
    // a picked end takes the other along only when the range would run backwards
    QString from = QStringLiteral("5"), fromText = QStringLiteral("five"), to = QStringLiteral("9"), toText = QStringLiteral("nine");
    // The first pair is the end being picked, the second the other end, and the flag is true when
    // the picked end is the lower one. Picking 7 against an upper end of 9 keeps the order, so 9
    // stays.
    qv::pickRangeEnd({from, fromText}, {to, toText}, true, QStringLiteral("7"), QStringLiteral("seven"));
    EXPECT_EQ(QStringList({from, fromText, to, toText}), QStringList({"7", "seven", "9", "nine"}));
    // 12 lies above 9, so the upper end is pulled along, code and text together.
    qv::pickRangeEnd({from, fromText}, {to, toText}, true, QStringLiteral("12"), QStringLiteral("twelve"));
    EXPECT_EQ(QStringList({from, fromText, to, toText}), QStringList({"12", "twelve", "12", "twelve"}));
    // Now the upper end is picked, with the pairs swapped and the flag false. 3 lies below 12, so
    // the lower end follows down to 3.
    qv::pickRangeEnd({to, toText}, {from, fromText}, false, QStringLiteral("3"), QStringLiteral("three"));
    EXPECT_EQ(QStringList({from, fromText, to, toText}), QStringList({"3", "three", "3", "three"}));
    // 10 against 3 is in order by number, though as plain text "10" would sort before "3". The
    // lower end must therefore stay.
    qv::pickRangeEnd({to, toText}, {from, fromText}, false, QStringLiteral("10"), QStringLiteral("ten"));
    EXPECT_EQ(QStringList({from, fromText, to, toText}), QStringList({"3", "three", "10", "ten"}));
}

TEST_F(RangeDialogs, YearKindShowsOnlyTheYearAndTakesEveryListedYear)
{
    addCalendar();
    // The tax year sets the length of the list, 2027 down to 2010, while the preselected entry
    // comes from viewyear, still 2024 from SetUp.
    ctx().c2taxyear = 2026;
    ctx().kindletter = QStringLiteral("G");
    ctx().fromperiod = 3;
    ctx().toperiod = 4;
    open<qv::Tqvaperrange>();
    EXPECT_EQ(dialog->windowTitle(), "Pay Period Range");
    EXPECT_EQ(text("edtcompany"), "ABC");
    EXPECT_EQ(text("edtpaydate"), "25/05/2024");
    EXPECT_TRUE(shown("cmbyear"));
    for (const char* hidden : {"edtfromperiod", "edttoperiod", "edtfromdate", "edttodate", "dbgfromperiod", "dbgtoperiod"})
        EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
    auto* years = w<QComboBox>(QStringLiteral("cmbyear"));
    ASSERT_EQ(years->count(), 18);
    EXPECT_EQ(years->currentText(), "2024");
    years->setCurrentIndex(years->findText(QStringLiteral("2027")));
    // Qt raises activated for a user's choice and not for setCurrentIndex, so the test has to emit
    // it after moving the index.
    emit years->activated(years->currentIndex());
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(ctx().viewyear, 2027);
    EXPECT_EQ(ctx().yeartext, "2027");
    // A year choice leaves the periods as they were, 3 and 4.
    EXPECT_EQ(ctx().fromperiod, 3);
    EXPECT_EQ(ctx().toperiod, 4);
}

TEST_F(RangeDialogs, YearListIsNeverEmptyAndDoubleClickStepsBack)
{
    // With no tax year the list starts from today's date, so the expected first entry is worked
    // out at run time and not written as a fixed year.
    ctx().c2taxyear = 0;
    ctx().viewyear = 2026;
    ctx().kindletter = QStringLiteral("G");
    open<qv::Tqvaperrange>();
    auto* years = w<QComboBox>(QStringLiteral("cmbyear"));
    EXPECT_EQ(years->itemText(0), QString::number(QDate::currentDate().year() + 1));
    EXPECT_EQ(years->itemText(years->count() - 1), "2010");
    ASSERT_GE(years->findText(QStringLiteral("2026")), 0);
    EXPECT_EQ(years->currentText(), "2026");
    // The double-click takes the year before the selected one and closes the dialog in one go:
    // 2026 becomes 2025.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(years, &dbl);
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(ctx().viewyear, 2025);
}

TEST_F(RangeDialogs, FromKindPicksAPeriodFromTheCalendar)
{
    addCalendar();
    ctx().kindletter = QStringLiteral("F");
    ctx().fromperiod = 2;
    ctx().toperiod = 6;
    open<qv::Tqvaperrange>();
    EXPECT_TRUE(shown("dbgfromperiod"));
    EXPECT_FALSE(shown("dbgtoperiod"));
    EXPECT_EQ(text("edtfromperiod"), "2");
    // The date of the last period is shown although the kind picks the first one; period 6 is paid
    // on 25/06/2024.
    EXPECT_EQ(text("edttodate"), "25/06/2024");
    EXPECT_EQ(ctx().entrytext, "2");
    EXPECT_EQ(column(QStringLiteral("dbgfromperiod")).size(), 12);
    // 4 is not above the last period 6, so the other end stays where it was.
    pick(QStringLiteral("dbgfromperiod"), QStringLiteral("4"));
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(ctx().fromperiod, 4);
    EXPECT_EQ(ctx().toperiod, 6);
}

TEST_F(RangeDialogs, PicksNeverLeaveTheRangeReversed)
{
    addCalendar();
    ctx().kindletter = QStringLiteral("F");
    ctx().fromperiod = 2;
    ctx().toperiod = 6;
    open<qv::Tqvaperrange>();
    // 9 lies above the last period 6, so the last period moves up to 9 as well.
    pick(QStringLiteral("dbgfromperiod"), QStringLiteral("9"));
    EXPECT_EQ(ctx().fromperiod, 9);
    EXPECT_EQ(ctx().toperiod, 9);

    // Second half, from the other side: picking 3 as the last period, below the first period 5,
    // pulls the first one down to 3.
    ctx().kindletter = QStringLiteral("T");
    ctx().fromperiod = 5;
    ctx().toperiod = 8;
    open<qv::Tqvaperrange>();
    EXPECT_TRUE(shown("dbgtoperiod"));
    pick(QStringLiteral("dbgtoperiod"), QStringLiteral("3"));
    EXPECT_EQ(ctx().toperiod, 3);
    EXPECT_EQ(ctx().fromperiod, 3);
    EXPECT_EQ(ctx().todatetext, "25/03/2024");
}

TEST_F(RangeDialogs, TypedPeriodsAreCheckedAgainstTheRangeAndTheCalendar)
{
    addCalendar();
    // Typing differs from picking. A typed period that would reverse the range is refused and the
    // range stays 3 to 6, where a pick would have pulled the other end along. A period without a
    // calendar row gives a message. 250 is also above the last period 6 and still gets that
    // message, while 7, which has a pay day, is refused silently.
    struct Case {
        const char* kind;
        const char* box;
        const char* typed;
        int from, to;          // the range afterwards
        bool choice;           // closed by a choice
        const char* message;   // shown, or empty
    } cases[] = {
        {"T", "edttoperiod", "9", 3, 9, true, ""},
        {"T", "edttoperiod", "2", 3, 6, false, ""},          // below the first period: refused in every kind
        {"F", "edttoperiod", "2", 3, 6, false, ""},
        {"F", "edtfromperiod", "5", 5, 6, true, ""},
        {"T", "edtfromperiod", "7", 3, 6, false, ""},        // above the last period
        {"T", "edttoperiod", "13", 3, 6, false, "No Pay Date for Pay Period 13"},
        {"F", "edtfromperiod", "250", 3, 6, false, "No Pay Date for Pay Period 250"},
    };
    for (const auto& c : cases) {
        // Messages of the case before are dropped, so an expected empty text really means that
        // this case showed none.
        dialogs->clear();
        ctx().kindletter = QString::fromLatin1(c.kind);
        ctx().fromperiod = 3;
        ctx().toperiod = 6;
        open<qv::Tqvaperrange>();
        typePeriod(QString::fromLatin1(c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(ctx().fromperiod, c.from) << c.kind << c.box << c.typed;
        EXPECT_EQ(ctx().toperiod, c.to) << c.kind << c.box << c.typed;
        // Accepted or refused, the dialog closes after a changed entry; choiceMade is what tells
        // the two apart.
        EXPECT_TRUE(dialog->isHidden()) << c.typed;
        EXPECT_EQ(static_cast<qv::RangeFrame*>(dialog.get())->choiceMade(), c.choice) << c.typed;
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(c.message)) << c.typed;
        // the look-up of a pay day leaves the company's pay date alone
        EXPECT_EQ(ctx().c2paydate, "25/05/2024");
    }
}

TEST_F(RangeDialogs, SameOrEmptyTextChangesNothingAndLettersAreRefused)
{
    addCalendar();
    ctx().kindletter = QStringLiteral("T");
    ctx().fromperiod = 3;
    ctx().toperiod = 6;
    open<qv::Tqvaperrange>();
    // 6 is already the last period, so leaving the box is no change and the dialog stays open.
    // Emptying the box is treated the same way.
    typePeriod(QStringLiteral("edttoperiod"), QStringLiteral("6"));
    EXPECT_TRUE(dialog->isVisible());
    typePeriod(QStringLiteral("edttoperiod"), QString());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ctx().toperiod, 6);

    auto* edit = w<QLineEdit>(QStringLiteral("edttoperiod"));
    // The box was emptied by the step before, so it is filled again to show that a refused letter
    // leaves existing text intact.
    edit->setText(QStringLiteral("6"));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &letter);
    EXPECT_EQ(edit->text(), "6");
    EXPECT_EQ(dialogs->last(), "Non Numeric Field");
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(edit, &digit);
    // setText puts the cursor at the end, so the accepted digit is appended to the 6.
    EXPECT_EQ(edit->text(), "67");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &esc);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_FALSE(static_cast<qv::RangeFrame*>(dialog.get())->choiceMade());
    // The box reads 67 by now, but Esc discards what was typed and the context keeps 6.
    EXPECT_EQ(ctx().toperiod, 6);
}

// ---- pay-point dialog ---------------------------------------------------------------------------

class PayPointDialog : public RangeDialogs {
protected:
    // Pay point 001 has three working employees, 002 has one and 003 has none, which the tests
    // below rely on. 999 is the totals row that the grids must leave out.
    void SetUp() override
    {
        RangeDialogs::SetUp();
        for (auto [ppt, desc] : {std::pair{"001", "Head Office"}, std::pair{"002", "Farm"}, std::pair{"003", "Depot"},
                                 std::pair{"999", "Totals"}})
            sql(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, ?)"),
                {QString::fromLatin1(ppt), QString::fromLatin1(desc)});
        for (auto [ppt, number, name] : {std::tuple{"001", "00010", "Moyo T"}, std::tuple{"001", "00020", "Banda J"},
                                         std::tuple{"001", "00030", "Ncube S"}, std::tuple{"002", "00040", "Dube P"}})
            sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ABSENT) values ('ABC', ?, ?, ?, 'N')"),
                {QString::fromLatin1(ppt), QString::fromLatin1(number), QString::fromLatin1(name)});
        // absent from this run: listed only when the run takes absent staff
        sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5ABSENT) values ('ABC', '001', '00025', 'Absent A', 'Y')"));
        // N keeps absent staff out, so employee 00025 must not turn up between 00020 and 00030.
        ctx().absentmode = QStringLiteral("N");
        qv::Context& c = ctx();
        // Opening range 001 to 003 with both employee switches set; a test overrides what it needs
        // before it opens the dialog.
        c.fromppt = QStringLiteral("001");
        c.fromppttext = QStringLiteral("Head Office");
        c.toppt = QStringLiteral("003");
        c.toppttext = QStringLiteral("Depot");
        reportRanges().onepptonly = QStringLiteral("N");
        reportRanges().allflag = QStringLiteral("Y");
    }
    // Counts through the shared table and not by a fresh query, so a filter the dialog left behind
    // on closing shows up in the number.
    int pptRows()
    {
        qv::Table& t = qv::dm().qvppttbl;
        return t.ensureOpen().recordCount();
    }
};

TEST_F(PayPointDialog, FromPayPointWithoutTheTotalsRowAndTheRangeFilterOnClosing)
{
    ctx().kindletter = QStringLiteral("N");
    ctx().entrytext = QStringLiteral("001");
    open<qv::Tqvaprange>();
    EXPECT_EQ(dialog->windowTitle(), "Pay Point / Employee Range");
    EXPECT_EQ(w<QLabel>(QStringLiteral("lblselect"))->text(), "From Pay Point");
    EXPECT_TRUE(shown("dbgfrom"));
    EXPECT_EQ(column(QStringLiteral("dbgfrom")), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(ctx().p7flag1, "N");
    // The range becomes 002 to 003, still more than one pay point, so the dialog closes here and
    // does not ask for employees.
    pick(QStringLiteral("dbgfrom"), QStringLiteral("002"));
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(ctx().fromppt, "002");
    EXPECT_EQ(ctx().fromppttext, "Farm");
    EXPECT_EQ(ctx().toppt, "003");
    EXPECT_EQ(pptRows(), 2);   // QVPPT filtered to 002..003
}

TEST_F(PayPointDialog, OnePayPointOnlyGoesOnToItsEmployees)
{
    // With this switch on, one pick sets both ends: 001 becomes first and last pay point, and the
    // same dialog carries on with the employee grid.
    reportRanges().onepptonly = QStringLiteral("Y");
    ctx().kindletter = QStringLiteral("N");
    ctx().entrytext = QStringLiteral("002");
    open<qv::Tqvaprange>();
    pick(QStringLiteral("dbgfrom"), QStringLiteral("001"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ctx().toppt, "001");
    EXPECT_EQ(ctx().toppttext, "Head Office");
    EXPECT_TRUE(shown("dbgfrommaster"));
    EXPECT_EQ(w<QLabel>(QStringLiteral("lblselect"))->text(), "From Employee");
    // Column 1 holds the employee number. 00040 belongs to 002 and 00025 is absent, so three rows
    // are left.
    EXPECT_EQ(column(QStringLiteral("dbgfrommaster"), 1), (QStringList{"00010", "00020", "00030"}));
    // The boxes are already filled with the full span of the pay point, 00010 to 00030, before
    // anything is picked; the pick below narrows the first end only.
    EXPECT_EQ(text("edtfrommanno"), "00010");
    EXPECT_EQ(text("edttoname"), "Ncube S");
    pick(QStringLiteral("dbgfrommaster"), QStringLiteral("00020"), 1);
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(vars().firstemp, "00020");
    EXPECT_EQ(ctx().firstempname, "Banda J");
    EXPECT_EQ(vars().lastemp, "00030");
}

TEST_F(PayPointDialog, APayPointWithoutWorkingStaffFallsBackToTheOpeningRange)
{
    ctx().kindletter = QStringLiteral("Y");
    ctx().entrytext = QStringLiteral("003");
    ctx().fromppt = QStringLiteral("003");
    ctx().toppt = QStringLiteral("003");
    vars().firstemp = QStringLiteral("00090");
    // a last pay point below the first one: the first one follows, and the one pay point left
    // goes on to its employees
    ctx().fromppt = QStringLiteral("002");
    ctx().fromppttext = QStringLiteral("Farm");
    open<qv::Tqvaprange>();
    // 001 lies below the opening first pay point 002, so both ends become 001. The employee range
    // is then rebuilt from that pay point, which replaces the earlier 00090 by 00010.
    pick(QStringLiteral("dbgto"), QStringLiteral("001"));
    EXPECT_EQ(ctx().fromppt, "001");
    EXPECT_EQ(ctx().fromppttext, "Head Office");
    EXPECT_EQ(ctx().toppt, "001");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(shown("dbgfrommaster"));
    EXPECT_EQ(vars().firstemp, "00010");
    EXPECT_EQ(vars().lastemp, "00030");

    // Second half: picking 003 as the first pay point makes the range 003 to 003, which has no
    // employees at all.
    ctx().kindletter = QStringLiteral("N");
    ctx().fromppt = QStringLiteral("002");
    ctx().toppt = QStringLiteral("003");
    ctx().entrytext = QStringLiteral("002");
    vars().firstemp = QStringLiteral("00040");
    open<qv::Tqvaprange>();
    pick(QStringLiteral("dbgfrom"), QStringLiteral("003"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No working Employees within Selected Range")));
    // The dialog is checked as hidden only after pending events have run, as the closing need not
    // have finished when the message appears.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isHidden());
    // Pay points and first employee are back at the values the dialog was opened with, not at the
    // failed pick.
    EXPECT_EQ(ctx().fromppt, "002");
    EXPECT_EQ(ctx().toppt, "003");
    EXPECT_EQ(vars().firstemp, "00040");
}

TEST_F(PayPointDialog, OpenedOnOnePayPointWithNoFirstEmployeeClosesAtOnce)
{
    ctx().kindletter = QStringLiteral("A");
    ctx().fromppt = QStringLiteral("001");
    ctx().toppt = QStringLiteral("001");
    // A single pay point and an empty first employee leave this kind nothing to choose from, so
    // the dialog closes by itself and reports no choice.
    vars().firstemp.clear();
    open<qv::Tqvaprange>();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_FALSE(static_cast<qv::RangeFrame*>(dialog.get())->choiceMade());
    EXPECT_EQ(ctx().fromppt, "001");
    EXPECT_EQ(ctx().toppt, "001");
    // The pay-point filter is applied on this way out as well: the range 001 to 001 leaves one
    // row.
    EXPECT_EQ(pptRows(), 1);
}

TEST_F(PayPointDialog, EscStillFiltersThePayPointsAndNoEmployeeRangeShowsNoGrid)
{
    // With this switch at N the dialog offers no employee choice, and kind A asks for no pay point
    // either, so all four grids stay hidden.
    reportRanges().allflag = QStringLiteral("N");
    ctx().kindletter = QStringLiteral("A");
    ctx().fromppt = QStringLiteral("002");
    ctx().toppt = QStringLiteral("003");
    open<qv::Tqvaprange>();
    for (const char* g : {"dbgfrom", "dbgto", "dbgfrommaster", "dbgtomaster"})
        EXPECT_FALSE(shown(QString::fromLatin1(g))) << g;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &esc);
    EXPECT_TRUE(dialog->isHidden());
    // Leaving by Esc still filters the shared table to 002 and 003, so reports that read it
    // afterwards see the range.
    EXPECT_EQ(pptRows(), 2);
}

// ---- cost-centre dialog -------------------------------------------------------------------------

TEST_F(RangeDialogs, CostCentresWithoutTheTotalRowKeepTheirOrder)
{
    // The zzzzzz row holds the totals and must not be offered as a cost centre.
    for (auto [cost, desc] : {std::pair{"ADMIN", "Administration"}, std::pair{"FIELD", "Field Work"},
                              std::pair{"SHOP", "Workshop"}, std::pair{"zzzzzz", "Total Costs"}})
        sql(QStringLiteral("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', ?, ?)"),
            {QString::fromLatin1(cost), QString::fromLatin1(desc)});
    // A reference to the shared ranges, so the checks after each pick read what the dialog wrote
    // and not a copy.
    qv::ReportRanges& r = reportRanges();
    r.fromcost = QStringLiteral("ADMIN");
    r.fromcosttext = QStringLiteral("Administration");
    r.tocost = QStringLiteral("FIELD");
    r.tocosttext = QStringLiteral("Field Work");
    ctx().kindletter = QStringLiteral("N");
    open<qv::Tqvacostrange>();
    EXPECT_EQ(dialog->windowTitle(), "Cost Centre Range");
    EXPECT_EQ(text("edttocostdesc"), "Field Work");
    EXPECT_TRUE(shown("dbgfrom"));
    EXPECT_EQ(column(QStringLiteral("dbgfrom")), (QStringList{"ADMIN", "FIELD", "SHOP"}));
    // SHOP comes after the last cost centre FIELD, so the last one moves to SHOP too.
    pick(QStringLiteral("dbgfrom"), QStringLiteral("SHOP"));
    EXPECT_TRUE(closedWithChoice());
    EXPECT_EQ(r.fromcost, "SHOP");
    EXPECT_EQ(r.fromcosttext, "Workshop");
    EXPECT_EQ(r.tocost, "SHOP");   // the range stays in order

    // Starts from SHOP to SHOP, left by the first half. Picking ADMIN as the last cost centre
    // pulls the first one back with it.
    ctx().kindletter = QStringLiteral("Y");
    open<qv::Tqvacostrange>();
    EXPECT_TRUE(shown("dbgto"));
    pick(QStringLiteral("dbgto"), QStringLiteral("ADMIN"));
    EXPECT_EQ(r.tocost, "ADMIN");
    EXPECT_EQ(r.fromcost, "ADMIN");
}

// ---- folder dialog ------------------------------------------------------------------------------

class FolderDialog : public RangeDialogs {
protected:
    // Builds real folders under the test's own root, since the dialog lists and creates folders on
    // disk. May exists beforehand for the duplicate-name case.
    void SetUp() override
    {
        RangeDialogs::SetUp();
        base = root.file(QStringLiteral("out"));
        QDir().mkpath(base + QStringLiteral("/csv/May"));
        QDir().mkpath(base + QStringLiteral("/pdf"));
        ctx().csvfolder = base + QStringLiteral("/csv");
        ctx().pdffolder = base + QStringLiteral("/pdf");
        vars().outfilename = QStringLiteral("ABC Curr Summary A Per 5 2024- 250524.csv");
        // A marker value: as long as it is still there, the dialog has not written a new output
        // path.
        vars().outfilepath = QStringLiteral("unchanged");
    }
    void leaveNewFolder(const QString& name)
    {
        auto* e = w<QLineEdit>(QStringLiteral("edtnewfolder"));
        e->setText(name);
        // The name is checked when the box loses focus, so the event is sent directly after the
        // text is set.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(e, &out);
    }
    QString base;
};

TEST_F(FolderDialog, PdfFolderIsChosenAndTheExtensionGoesBack)
{
    ctx().outfileext = QStringLiteral("pdf");
    ctx().p7flag109 = QStringLiteral("Y");
    open<qv::Tqvexfolder>();
    EXPECT_EQ(dialog->windowTitle(), "Change PDF Folder");
    EXPECT_EQ(text("edtfolder"), base + "/pdf");
    EXPECT_EQ(w<QComboBox>(QStringLiteral("cmbfiletype"))->itemText(0), "All files (*.pdf)|*.pdf");
    auto* list = w<QListWidget>(QStringLiteral("directto"));
    // The list holds a ".." entry that leads to the parent folder; from pdf it reaches the common
    // base, from where csv can be entered.
    auto up = list->findItems(QStringLiteral(".."), Qt::MatchExactly);
    ASSERT_EQ(up.size(), 1);
    emit list->itemDoubleClicked(up.first());
    EXPECT_EQ(text("edtfolder"), base);
    auto csv = list->findItems(QStringLiteral("csv"), Qt::MatchExactly);
    ASSERT_EQ(csv.size(), 1);
    emit list->itemDoubleClicked(csv.first());
    EXPECT_EQ(text("edtfolder"), base + "/csv");
    // The full output path follows each change of folder at once, without waiting for the exit
    // button.
    EXPECT_EQ(vars().outfilepath, base + "/csv/" + vars().outfilename);
    w<QPushButton>(QStringLiteral("btnexit"))->click();
    EXPECT_TRUE(dialog->isHidden());
    // The folder goes to the setting that matches the extension at opening, here the PDF one. The
    // csv folder merely still has its value from SetUp.
    EXPECT_EQ(ctx().pdffolder, base + "/csv");
    EXPECT_EQ(ctx().csvfolder, base + "/csv");
    EXPECT_EQ(ctx().outfileext, "xls");
}

TEST_F(FolderDialog, ExcelFolderOnADriveRootGetsOneSeparatorAndAnEmptyFolderIsRefused)
{
    ctx().outfileext = QStringLiteral("csv");
    ctx().csvfolder.clear();
    open<qv::Tqvexfolder>();
    EXPECT_EQ(dialog->windowTitle(), "Change Excel Folder");
    // No folder is set and no item is passed, so there is nothing to build a path from: a message
    // appears and the marker path survives.
    emit w<QListWidget>(QStringLiteral("directto"))->itemClicked(nullptr);
    EXPECT_EQ(dialogs->last(), "Please enter a valid Drive");
    EXPECT_EQ(vars().outfilepath, "unchanged");
    auto* drives = w<QComboBox>(QStringLiteral("dbcdrive"));
    ASSERT_GE(drives->count(), 1);
    drives->setCurrentIndex(0);
    emit drives->activated(0);
    const QString drive = drives->itemText(0);
    ASSERT_TRUE(drive.endsWith('/'));
    // A drive root already ends in a separator, so the file name is joined straight on; another
    // one would give a doubled slash.
    EXPECT_EQ(vars().outfilepath, drive + vars().outfilename);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &esc);
    // Esc keeps the folder chosen so far, unlike in the period dialog, where it discards the
    // entry.
    EXPECT_EQ(ctx().csvfolder, drive);
    EXPECT_EQ(ctx().outfileext, "csv");
}

TEST_F(FolderDialog, ANewSubFolderIsOneNewName)
{
    ctx().outfileext = QStringLiteral("csv");
    open<qv::Tqvexfolder>();
    w<QPushButton>(QStringLiteral("btnnewfolder"))->click();
    EXPECT_TRUE(shown("edtnewfolder"));

    // An empty name, a name with a separator, ".." and an existing folder are refused. Ok then
    // returns to the box for another try, Cancel hides it. For a usable name the question is a
    // confirmation, and Cancel creates nothing.
    struct Case {
        const char* name;
        qv::Answer answer;
        const char* question;
        bool stillShown;
    } cases[] = {
        {"", qv::Answer::Ok, "Please enter a New Folder Name ", true},
        {"a/b", qv::Answer::Ok, "Please enter a New Folder Name a/b", true},
        {"..", qv::Answer::Cancel, "Please enter a New Folder Name ..", false},
        {"May", qv::Answer::Ok, "Sub Folder already exists May", true},
        {"June", qv::Answer::Cancel, "Confirm New Sub Folder Name June", false},
    };
    for (const auto& c : cases) {
        // A cancelled case hides the box, so it is brought up again before each name.
        w<QPushButton>(QStringLiteral("btnnewfolder"))->click();
        // The answer has to be set beforehand, because the question is asked while the focus-out
        // event is being handled.
        dialogs->answer(c.answer);
        leaveNewFolder(QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(c.question)) << c.name;
        EXPECT_EQ(shown("edtnewfolder"), c.stillShown) << c.name;
    }
    EXPECT_FALSE(QDir(base + "/csv/June").exists());
    EXPECT_FALSE(QDir(base + "/csv/a").exists());
    // None of the refused or cancelled names may have touched the output path.
    EXPECT_EQ(vars().outfilepath, "unchanged");

    w<QPushButton>(QStringLiteral("btnnewfolder"))->click();
    // The same name as in the last case, now confirmed: the folder is created, becomes the current
    // one and goes into the output path.
    dialogs->answer(qv::Answer::Ok);
    leaveNewFolder(QStringLiteral("June"));
    EXPECT_EQ(dialogs->last(), "Confirm New Sub Folder Name June");
    EXPECT_TRUE(QDir(base + "/csv/June").exists());
    EXPECT_FALSE(shown("edtnewfolder"));
    EXPECT_EQ(text("edtfolder"), base + "/csv/June");
    EXPECT_EQ(vars().outfilepath, base + "/csv/June/" + vars().outfilename);
    // Closing by reject stores the folder as well, so the new sub-folder is kept for later
    // exports.
    dialog->reject();
    EXPECT_EQ(ctx().csvfolder, base + "/csv/June");
}

} // namespace
