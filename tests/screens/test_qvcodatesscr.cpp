// The Company Pay Dates screen, driven offscreen by widget name: the next period generated and
// stored on opening, the start of a period with its contact check, the past-rate correction,
// the Christmas-bonus refusal, rate entry, period 0, the leap-year end date, the delete and the
// later period of a later year.
#include "screens/periods/qvcodatesscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "periods/firstperiod.h"
#include "periods/paycalendar.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/periodscreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Builds a company calendar row by row, opens the pay dates dialog on it and checks both the
// screen and the stored company, calendar and parameter records. Opening is not passive: the next
// period is worked out from the updated ones and stored at once, so tests that expect a refusal
// take snapshot() after open(). A start then moves the company to that period, provided the rates,
// the bonus periods and the lock allow it. Many tests call the dialog's own handlers directly, so
// entry and exit calls have to be paired as an operator's focus changes would pair them.
class PayDatesScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // Only an empty placed database is connected here. The company itself comes from company()
        // in each test, because frequency, year and updated periods differ from case to case.
        connectFile(placeDatabase(QStringLiteral("ABC")));
        ctx().c2comp = QStringLiteral("ABC");
        ctx().accesslevel = QStringLiteral("Y");
    }
    // The chooser hook outlives a single test, so it is cleared here; otherwise a function
    // installed by one test would answer in the next.
    void TearDown() override
    {
        qv::rangeDialogs().showperiodrange = nullptr;
        LoaderTest::TearDown();
    }

    // A company in `year` whose `updates` periods are updated; `paid` its frequency.
    void company(const char* paid, int year, int updates, const QString& paydate)
    {
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), year, updates, paydate);
        addParam(QStringLiteral("ABC"));
        // The contact name, cell number and e-mail are filled in so that a start can close the
        // screen; the test of a bad contact name spoils one of them on purpose.
        sql(QStringLiteral("update QVCOMPANY set C2PAID = ?, C2CONTACT = 'Tendai Moyo', C2CELL = '0772123456', "
                           "C2EMAIL = 'pay@abc.co.zw', C2F6 = 'N'"),
            {QString::fromLatin1(paid)});
        // Flags 87 and 88 start as "Y", so a test can see a successful start turn them to "N".
        sql(QStringLiteral("update QVPARAM set P7FLAG89 = 'N', P7FLAG122 = 'E', P7FLAG87 = 'Y', P7FLAG88 = 'Y', "
                           "P7LASTENDDAY = '28/02/2025'"));
        sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1GREYRATE, Q1AUCTIONRATE) values ('ABC', '0', 30, 28)"));
        // One counter row stands for each updated period, and with updates at 0 none is written.
        // Their pay date is a plain 1 January, as the real dates go into the calendar through
        // period().
        for (int p = 1; p <= updates; ++p)
            sql(QStringLiteral("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'zzzzzz', ?, ?, ?)"),
                {year, p, QStringLiteral("01/01/") + QString::number(year)});
    }
    // Dates are passed as dd/MM/yyyy text. The mark goes into the month-end column unchanged, but
    // its description is "Yes" only for "Y", so a week mark such as "3" is stored with "No".
    void period(int year, int p, const QString& pay, const QString& end, double rate, const QString& mark = QStringLiteral("Y"))
    {
        sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3MONTHEND, "
                           "C3MDESC, C3CURRENCY, C3ZIGRATE, C3USENOSTRA, C3PDAYSLEFT, C3FINALFDS, C3LASTPAYRUN, C3SEM) "
                           "values ('ABC', ?, ?, ?, ?, ?, ?, ?, 'U', 2600, 'E', 9, 'N', 'N', '1')"),
            {year, p, pay, end, rate, mark, mark == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No")});
    }
    void totals(int year, int p, const QString& mode)
    {
        // The company-total row the pay update writes for each period it closes, with the mode the
        // period was paid in. By hand with the hand-made calendar it goes with: these cases need pay
        // days on the month's last day (31/03 gives 30/04) and the calendars of other frequencies
        // and years, which the take-on run's own calendar (pay days on the 27th) does not give. The
        // cases that need only periods the runs closed are written again over run-made periods in
        // tests/app/test_payruncodatesscreen.cpp.
        sql(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', ?, ?, ?)"),
            {year, p, mode});
    }
    // A monthly company in 2025 with periods 1 to 3 updated.
    void monthly2025()
    {
        company("M", 2025, 3, QStringLiteral("31/03/2025"));
        period(2025, 1, QStringLiteral("31/01/2025"), QStringLiteral("31/01/2025"), 25);
        period(2025, 2, QStringLiteral("28/02/2025"), QStringLiteral("28/02/2025"), 25.5);
        // The three periods have different rates, 25, 25.5 and 26, so a test can tell which one
        // was carried forward.
        period(2025, 3, QStringLiteral("31/03/2025"), QStringLiteral("31/03/2025"), 26);
        for (int p = 1; p <= 3; ++p)
            totals(2025, p, QStringLiteral("E"));
    }

    std::unique_ptr<qv::Tqvcodates> open()
    {
        auto s = std::make_unique<qv::Tqvcodates>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The entry handler must run before the text changes, because a refused rate is replaced by
    // the one held on entry. The exit handler then checks and takes over the new text. The edit is
    // recognised by its pointer; for an edit other than the three rates only the text would be
    // set.
    void rate(qv::Tqvcodates& s, QLineEdit* edit, const QString& text)
    {
        if (edit == s.edtcrossrate) s.edtcrossrateEnter();
        else if (edit == s.edtzigrate) s.edtzigrateEnter();
        else if (edit == s.edtusdrate) s.edtusdrateEnter();
        edit->setText(text);
        if (edit == s.edtcrossrate) s.edtcrossrateExit();
        else if (edit == s.edtzigrate) s.edtzigrateExit();
        else if (edit == s.edtusdrate) s.edtusdrateExit();
    }
    // The change handler is called explicitly after the text is set, so the period is loaded
    // before the helper returns.
    void choose(qv::Tqvcodates& s, int p)
    {
        s.cmbperiod->setCurrentText(QString::number(p));
        s.cmbperiodChange();
    }
    QString text(const QString& statement, const QVariantList& binds = {}) { return value(statement, binds).toString().trimmed(); }
    // Turns every row of the four tables into one text, so equal lists before and after an action
    // mean that no column in them changed. The rows are sorted because a select without an order
    // has no fixed sequence. Changes in other tables are not noticed.
    QStringList snapshot()
    {
        QStringList rows;
        for (const char* table : {"QVCOMPANY", "QVCODATES", "QVQUEST", "QVPARAM"}) {
            QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + QString::fromLatin1(table));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
    QString shown() { return dialogs->texts().join(QStringLiteral(" | ")); }
};

TEST_F(PayDatesScreen, OpensOnTheNextPeriodAndStoresItAtOnce)
{
    monthly2025();
    auto s = open();
    // Three updated periods make period 4 the next one. It has no row yet, so opening creates it
    // and the grid then holds four.
    EXPECT_EQ(s->editperiod(), 4);
    EXPECT_EQ(s->startmode(), QStringLiteral("S"));
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));
    EXPECT_FALSE(s->btnupdate->isVisibleTo(s.get()));
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 4, 30)) << "31/03 gives 30/04";
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 4, 30));
    EXPECT_EQ(s->edtupdates->text(), QStringLiteral("3"));
    EXPECT_EQ(s->dbgcodate->rowCount(), 4);
    qv::dm().ibquorin.rollback();   // committed already: nothing left pending
    EXPECT_EQ(text(QStringLiteral("select C3PAYDAY from QVCODATES where C3PERIOD = 4")), QStringLiteral("30/04/2025"));
    // 26 is the rate of period 3; taking period 2 or 1 would have given 25.5 or 25.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select C3CROSSRATE from QVCODATES where C3PERIOD = 4")).toDouble(), 26)
        << "the rate of the period before";
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

// The straightforward start: the chosen rate, the company's period and date, the flags and the
// running context must all agree afterwards.
TEST_F(PayDatesScreen, StartWritesTheRecordsAndClosesWithValidContactDetails)
{
    monthly2025();
    auto s = open();
    // Replaces the carried rate of 26, so the value read back further down must come from this
    // entry.
    rate(*s, s->edtcrossrate, QStringLiteral("26.75"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4);
    EXPECT_EQ(text(QStringLiteral("select C2PAYDATE from QVCOMPANY")), QStringLiteral("30/04/2025"));
    EXPECT_EQ(text(QStringLiteral("select C2MONTHEND from QVCOMPANY")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select P7FLAG87 from QVPARAM")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select P7FLAG88 from QVPARAM")), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select C3CROSSRATE from QVCODATES where C3PERIOD = 4")).toDouble(), 26.75);
    EXPECT_EQ(text(QStringLiteral("select C3USENOSTRA from QVCODATES where C3PERIOD = 4")), QStringLiteral("E"));
    EXPECT_EQ(s->contactstate(), QStringLiteral("Y"));
    // The context is checked besides the tables, because code that runs after the screen has
    // closed works from these values without reading the company again.
    EXPECT_EQ(ctx().c2period, 4);
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

TEST_F(PayDatesScreen, ATwoLetterContactNameWritesAllRecordsAndKeepsTheScreenOpen)
{
    monthly2025();
    // Two letters are too short for a contact name. It is changed before opening, so the screen
    // loads the bad name itself.
    sql(QStringLiteral("update QVCOMPANY set C2CONTACT = 'Jo'"));
    auto s = open();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please enter a Valid Contact Name")});
    EXPECT_TRUE(s->isVisible());
    // The contact check comes after the records are written: the message keeps the screen open but
    // does not undo the start.
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4) << "the records are written";
    EXPECT_EQ(text(QStringLiteral("select P7FLAG87 from QVPARAM")), QStringLiteral("N"));
    EXPECT_TRUE(s->edtcontact->isVisibleTo(s.get()));
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get())) << "the operator can start again";

    s->edtcontact->setText(QStringLiteral("Joe Banda"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible());
    // The list was not cleared, so a size of 1 means the second start added no message of its own.
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(ctx().c2contact, QStringLiteral("Joe Banda"));
    EXPECT_EQ(text(QStringLiteral("select C2CONTACT from QVCOMPANY")), QStringLiteral("Joe Banda"))
        << "the corrected contact details are the ones stored, so the next period does not ask again";
}

TEST_F(PayDatesScreen, AFailedStartIsShownOnceAndWritesNothing)
{
    monthly2025();
    auto s = open();
    // Removed only after the screen has opened, so the failure comes in the middle of the start.
    // The snapshot is taken after this deletion and therefore contains it.
    sql(QStringLiteral("delete from QVPARAM"));
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts().size(), 1) << shown().toStdString();
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("parameter record")));
    EXPECT_TRUE(s->isVisible());
    // The company and calendar are as before, so a start that fails on one record keeps none of
    // the others.
    EXPECT_EQ(snapshot(), before);
}

// Refusals at both ends of the allowed range, then a start exactly on the upper limit.
TEST_F(PayDatesScreen, InterbankRateLimitsRefuseTheStart)
{
    monthly2025();
    auto s = open();
    // Taken after opening, because opening has already stored period 4.
    const QStringList before = snapshot();
    rate(*s, s->edtcrossrate, QStringLiteral("4000.01"));
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Your Rates should not be higher than 4000 - please amend")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(snapshot(), before) << "nothing stored";
    EXPECT_EQ(s->startmode(), QStringLiteral("S")) << "shown again, ready for a corrected rate";

    dialogs->clear();
    rate(*s, s->edtcrossrate, QStringLiteral("9.99"));   // company mode E
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Your Rates should not be Lower than 10 - please amend")});
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 3);

    dialogs->clear();
    // 4000.01 was refused and 4000 passes, so the upper limit itself is allowed.
    rate(*s, s->edtcrossrate, QStringLiteral("4000"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4);
}

// Out-of-range entries are replaced without a refusal, and both the text and the stored number
// follow. For the second rate 1800 becomes 2500, while 2001 is kept.
TEST_F(PayDatesScreen, RateEntry)
{
    monthly2025();
    auto s = open();
    rate(*s, s->edtcrossrate, QStringLiteral("0"));
    EXPECT_EQ(s->edtcrossrate->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(s->crossrate(), 1);
    rate(*s, s->edtzigrate, QStringLiteral("1800"));
    EXPECT_EQ(s->edtzigrate->text(), QStringLiteral("2500"));
    EXPECT_DOUBLE_EQ(s->zigrate(), 2500);
    rate(*s, s->edtzigrate, QStringLiteral("2001"));
    EXPECT_DOUBLE_EQ(s->zigrate(), 2001);
    // A negative rate is treated like the zero above and becomes 1.
    rate(*s, s->edtusdrate, QStringLiteral("-3"));
    EXPECT_EQ(s->edtusdrate->text(), QStringLiteral("1"));
    s->btnRatesLookupClick();
    EXPECT_EQ(dialogs->last(), qv::kScreenNotBuilt);
}

// The rate edits take the company's focus colour when entered and its normal colour when left,
// through the shared entry and exit handlers; a bad rate is reported by the amount check and puts
// the rate of entry back.
TEST_F(PayDatesScreen, RateEditsColouredOnEntryAndLeave)
{
    monthly2025();
    auto s = open();
    const QColor focusColour = ctx().editcolour, normalColour = ctx().backcolour;
    // If the two colours were equal, the palette checks below would pass without showing anything.
    ASSERT_NE(focusColour, normalColour);
    // Focus events are sent directly, so the handlers run even when the offscreen window never
    // becomes active.
    const auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    };
    // One entry: the edit by name, the text typed, the text shown after leaving, and the expected
    // message, empty for none.
    struct Case {
        const char* edit;
        QString typed, shown, message;
    };
    // The order matters. The last case expects 27.125 to come back, which is the rate the first
    // case left in the same edit; the thousands separator shows up only in the 2,600 case.
    const Case cases[] = {
        {"edtcrossrate", "27.125", "27.125", ""},
        {"edtusdrate", "30", "30", ""},
        {"edtzigrate", "2600", "2,600", ""},
        {"edtcrossrate", "1.2.3", "27.125", "Invalid Amount - too many points"},
    };
    for (const Case& k : cases) {
        auto* edit = s->findChild<QLineEdit*>(QString::fromLatin1(k.edit));
        ASSERT_NE(edit, nullptr) << k.edit;
        dialogs->clear();
        focus(edit, QEvent::FocusIn);
        EXPECT_EQ(edit->palette().color(QPalette::Base), focusColour) << k.edit;
        edit->setText(k.typed);
        focus(edit, QEvent::FocusOut);
        EXPECT_EQ(edit->palette().color(QPalette::Base), normalColour) << k.edit << " " << k.typed.toStdString();
        EXPECT_EQ(edit->text(), k.shown) << k.edit << " " << k.typed.toStdString();
        if (k.message.isEmpty())
            EXPECT_TRUE(dialogs->texts().isEmpty()) << k.edit << " " << dialogs->texts().join('|').toStdString();
        else
            EXPECT_EQ(dialogs->texts(), QStringList{k.message}) << k.edit;
    }
}

TEST_F(PayDatesScreen, AChristmasBonusWithoutARateRefusesTheStart)
{
    monthly2025();
    sql(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 4, 'Bonus', 'X')"));
    // Gives period 2 an amount for allowance 4, the type X bonus added above, which makes that
    // period one that needs a rate.
    sql(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6AAMT) values "
                       "('ABC', '999', 2025, 2, 1, 4, 500)"));
    // A rate of 1 counts as not entered. It is set on a past period, so the start has to look
    // beyond the period it opens.
    sql(QStringLiteral("update QVCODATES set C3CROSSRATE = 1 where C3PERIOD = 2"));
    auto s = open();
    // The test rests on the company being in mixed currency, so it stops here if opening did not
    // set that.
    ASSERT_TRUE(ctx().mixedcurrency);
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please enter an Interbank Rate for all Pay Periods with Christmas Bonuses")});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));

    // Corrected through Update, the start goes through.
    dialogs->clear();
    // The rate is corrected on period 2 itself, so the screen must leave period 4 for a moment.
    choose(*s, 2);
    rate(*s, s->edtcrossrate, QStringLiteral("25.5"));
    // Two clicks are needed: the first stores the correction of period 2, the second starts period
    // 4.
    s->btnstartClick();
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4);
}

// Merely choosing period 0 writes its row, dated 1 January, with the 12 pays of a monthly company
// left.
TEST_F(PayDatesScreen, PeriodZeroWithoutARecordIsCreated)
{
    monthly2025();
    auto s = open();
    choose(*s, 0);
    EXPECT_EQ(text(QStringLiteral("select C3PAYDAY from QVCODATES where C3PERIOD = 0")), QStringLiteral("01/01/2025"));
    EXPECT_EQ(value(QStringLiteral("select C3PDAYSLEFT from QVCODATES where C3PERIOD = 0")).toInt(), 12);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 1, 1));
}

// Pay date and end date move by different rules: the 27th stays the 27th, while the end goes to
// the last day of the month, 29 February in 2028.
TEST_F(PayDatesScreen, AMonthlyEndDateInFebruaryOfALeapYear)
{
    company("M", 2028, 1, QStringLiteral("27/01/2028"));
    period(2028, 1, QStringLiteral("27/01/2028"), QStringLiteral("31/01/2028"), 26);
    auto s = open();
    EXPECT_EQ(s->dtppaydate->date(), QDate(2028, 2, 27));
    EXPECT_EQ(s->dtpendday->date(), QDate(2028, 2, 29));
    EXPECT_EQ(text(QStringLiteral("select C3ENDDAY from QVCODATES where C3PERIOD = 2")), QStringLiteral("29/02/2028"));
}

TEST_F(PayDatesScreen, A2024PeriodReadWithoutAZigRateGetsTheDefaultAtOnce)
{
    company("M", 2024, 3, QStringLiteral("29/03/2024"));
    // Both places in the pattern take the same number, so p = 1 gives 21/01/2024, p = 2 gives
    // 22/02/2024 and p = 3 gives 23/03/2024.
    for (int p = 1; p <= 3; ++p)
        period(2024, p, QStringLiteral("2%1/0%1/2024").arg(p), QStringLiteral("2%1/0%1/2024").arg(p), 20);
    period(2024, 4, QStringLiteral("26/04/2024"), QStringLiteral("30/04/2024"), 20);
    // Zero stands for a rate that was never entered. Period 4 exists already, so the screen has to
    // repair a row it reads and not one it generates.
    sql(QStringLiteral("update QVCODATES set C3ZIGRATE = 0 where C3PERIOD = 4"));
    auto s = open();
    EXPECT_EQ(s->editperiod(), 4);
    EXPECT_TRUE(s->edtzigrate->isVisibleTo(s.get()));
    // Rolling back drops anything uncommitted, so the default found next was committed during
    // opening. The start afterwards must not replace it.
    qv::dm().ibquorin.rollback();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select C3ZIGRATE from QVCODATES where C3PERIOD = 4")).toDouble(), 2498.7242);
    s->btnstartClick();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select C3ZIGRATE from QVCODATES where C3PERIOD = 4")).toDouble(), 2498.7242);
}

// Seven days after 21 January is the 28th, which the screen offers as a normal week. Turning month
// end on must hide the week box and replace the week mark in both records.
TEST_F(PayDatesScreen, MonthEndSwitchedToYesBeforeAStart)
{
    company("W", 2025, 3, QStringLiteral("21/01/2025"));
    period(2025, 1, QStringLiteral("07/01/2025"), QStringLiteral("07/01/2025"), 25, QStringLiteral("1"));
    period(2025, 2, QStringLiteral("14/01/2025"), QStringLiteral("14/01/2025"), 25, QStringLiteral("2"));
    period(2025, 3, QStringLiteral("21/01/2025"), QStringLiteral("21/01/2025"), 25, QStringLiteral("3"));
    auto s = open();
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 1, 28));
    EXPECT_EQ(s->cmbmonthend->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(s->cmbweek->isVisibleTo(s.get()));
    s->cmbmonthend->setCurrentText(QStringLiteral("Yes"));
    EXPECT_FALSE(s->cmbweek->isVisibleTo(s.get()));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(text(QStringLiteral("select C3MONTHEND from QVCODATES where C3PERIOD = 4")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select C3MDESC from QVCODATES where C3PERIOD = 4")), QStringLiteral("Yes"));
    EXPECT_EQ(text(QStringLiteral("select C2MONTHEND from QVCOMPANY")), QStringLiteral("Y"));
}

// The word chosen in the box is stored in two forms: the mark "4" in the period and company rows,
// and the text "4th" as the period's description.
TEST_F(PayDatesScreen, WeekOfTheMonthIsStoredWithItsText)
{
    company("W", 2025, 3, QStringLiteral("21/01/2025"));
    period(2025, 3, QStringLiteral("21/01/2025"), QStringLiteral("21/01/2025"), 25, QStringLiteral("3"));
    auto s = open();
    s->cmbweek->setCurrentText(QStringLiteral("Fourth"));
    s->btnstartClick();
    EXPECT_EQ(text(QStringLiteral("select C3MONTHEND from QVCODATES where C3PERIOD = 4")), QStringLiteral("4"));
    EXPECT_EQ(text(QStringLiteral("select C3MDESC from QVCODATES where C3PERIOD = 4")), QStringLiteral("4th"));
    EXPECT_EQ(text(QStringLiteral("select C2MONTHEND from QVCOMPANY")), QStringLiteral("4"));
}

// The limit adds the pays left to the periods already updated: 46 + 10 = 56 is refused, while 46 +
// 9 = 55 is just allowed.
TEST_F(PayDatesScreen, PaysLeftCannotTakeTheYearPast55)
{
    company("W", 2025, 46, QStringLiteral("18/11/2025"));
    period(2025, 46, QStringLiteral("18/11/2025"), QStringLiteral("18/11/2025"), 25, QStringLiteral("N"));
    auto s = open();
    EXPECT_EQ(s->editperiod(), 47);
    // Entering first matters, because the refused figure is replaced by the one held on entry.
    s->edtpdaysleftEnter();
    const QString before = s->edtpdaysleft->text();
    s->edtpdaysleft->setText(QStringLiteral("10"));
    s->edtpdaysleftExit();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Total days for the year cannot exceed 55")});
    EXPECT_EQ(s->edtpdaysleft->text(), before);
    dialogs->clear();
    s->edtpdaysleftEnter();
    s->edtpdaysleft->setText(QStringLiteral("9"));
    s->edtpdaysleftExit();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    s->btnstartClick();
    EXPECT_EQ(value(QStringLiteral("select C3PDAYSLEFT from QVCODATES where C3PERIOD = 47")).toInt(), 9);
    // The accepted figure goes into both the period row and the company record.
    EXPECT_EQ(value(QStringLiteral("select C2PDAYSLEFT from QVCOMPANY")).toInt(), 9);
}

TEST_F(PayDatesScreen, DeletingAPayDateAsksFirst)
{
    monthly2025();
    auto s = open();
    // The first attempt uses the F6 key and is cancelled, the second uses the button handler and
    // is confirmed, so both ways in are covered and only a confirmed one deletes.
    dialogs->answer(qv::Answer::Cancel);
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &f6);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Deleting Pay Date 30/04/2025")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCODATES where C3PERIOD = 4")).toInt(), 1);
    dialogs->answer(qv::Answer::Ok);
    s->btndeleteClick();
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCODATES where C3PERIOD = 4")).toInt(), 0);
    EXPECT_EQ(s->editperiod(), 3) << "the last row of the year is shown";
}

TEST_F(PayDatesScreen, DeletingTheLastRowOfAYearLeavesTheOpeningRecord)
{
    // With no updated periods opening creates period 1, the only row of 2026, which is then
    // deleted.
    company("W", 2026, 0, QStringLiteral("07/01/2026"));
    auto s = open();
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 7)) << "a year without rows starts with period 1";
    dialogs->answer(qv::Answer::Ok);
    s->btndeleteClick();
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCODATES where C3PERIOD = 1")).toInt(), 0);
    // An empty year gets a period 0 row dated 1 January, and a weekly company has 52 pays left in
    // it.
    EXPECT_EQ(text(QStringLiteral("select C3PAYDAY from QVCODATES where C3PERIOD = 0")), QStringLiteral("01/01/2026"));
    EXPECT_EQ(value(QStringLiteral("select C3PDAYSLEFT from QVCODATES where C3PERIOD = 0")).toInt(), 52);
    // The screen now shows 27 and 31 January, not the 7 January it offered as the first weekly pay
    // date.
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 27));
    EXPECT_EQ(s->dtpendday->date(), QDate(2026, 1, 31));
}

TEST_F(PayDatesScreen, TheButtonOnALaterPeriodOfALaterYearStoresNothing)
{
    monthly2025();
    auto s = open();
    // Stands in for the year chooser: it writes the chosen year to the context and returns true,
    // as when the operator confirms.
    qv::rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2026;
        return true;
    };
    s->edtscryearClick();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 27));
    choose(*s, 3);
    // Mode "Y" instead of "S" marks a period that cannot be started from here, and the update
    // button is shown for it.
    EXPECT_EQ(s->startmode(), QStringLiteral("Y"));
    EXPECT_TRUE(s->btnupdate->isVisibleTo(s.get()));
    // Taken after the year and period changes, since moving to a period can itself store a row.
    // What is compared is the button alone.
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(value(QStringLiteral("select C2TAXYEAR from QVCOMPANY")).toInt(), 2025);
}

// Once December's period is updated the calendar offers period 1 of the next tax year, by the
// frequency's own calendar, and says what opening that year does; a start rolls the company over.
struct YearEndCase {
    const char* paid;
    const char* lastPay;
    const char* lastEnd;
};
// Joins the database fixture with a parameter, so the same year-end check runs for each pay
// frequency.
class PayDatesYearEnd : public PayDatesScreen, public ::testing::WithParamInterface<YearEndCase> {};

TEST_P(PayDatesYearEnd, AfterTheLastPeriodOfTheYearTheNextTaxYearIsOffered)
{
    const YearEndCase& k = GetParam();
    // Twelve updated periods are used for the weekly and fortnightly companies too. It is the pay
    // date that ends the year: 7 days after 26/12 and 14 days after 19/12 both give 2 January
    // 2026.
    company(k.paid, 2025, 12, QString::fromLatin1(k.lastPay));
    period(2025, 12, QString::fromLatin1(k.lastPay), QString::fromLatin1(k.lastEnd), 26.5);
    // The expected first date comes from the calendar function the application provides; only the
    // monthly one is also held against a fixed date, 27 January.
    const QDate first = qv::firstPeriodPayDate(2026, QString::fromLatin1(k.paid));
    ASSERT_TRUE(first.isValid());
    ASSERT_EQ(first.year(), 2026);
    if (QLatin1String(k.paid) == QLatin1String("M"))
        EXPECT_EQ(first, QDate(2026, 1, 27));
    auto s = open();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->edtscryear->text(), QStringLiteral("2026"));
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), first);
    EXPECT_DOUBLE_EQ(s->crossrate(), 26.5) << "the rate of the previous year's last updated period";
    // Moving into a new tax year is announced once, on opening, before anything is started.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::newTaxYearNote(2026)});
    EXPECT_EQ(qv::newTaxYearNote(2026),
              QStringLiteral("Period 1 of 2026 opens the tax year 2026: the year-to-date figures start again "
                             "from this period, and the returns of 2025 stay available from Year End"));
    EXPECT_EQ(s->startmode(), QStringLiteral("S"));
    dialogs->clear();
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(value(QStringLiteral("select C2TAXYEAR from QVCOMPANY")).toInt(), 2026);
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("select C2PAYDATE from QVCOMPANY")), first.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVCODATES where C3YEAR = 2025 and C3PERIOD = 13")).toInt(), 0)
        << "no thirteenth period of 2025";
}

INSTANTIATE_TEST_SUITE_P(Frequencies, PayDatesYearEnd,
                         ::testing::Values(YearEndCase{"M", "27/12/2025", "31/12/2025"},
                                           YearEndCase{"W", "26/12/2025", "26/12/2025"},
                                           YearEndCase{"F", "19/12/2025", "19/12/2025"}));

// A year not yet done keeps to its own year: a December period not yet updated is shown itself.
TEST_F(PayDatesScreen, ADecemberPeriodNotYetUpdatedStaysInItsYear)
{
    // Eleven periods are updated while the December row already exists, so the next period is an
    // existing one and no year change is due.
    company("M", 2025, 11, QStringLiteral("27/12/2025"));
    period(2025, 11, QStringLiteral("27/11/2025"), QStringLiteral("30/11/2025"), 26);
    period(2025, 12, QStringLiteral("27/12/2025"), QStringLiteral("31/12/2025"), 26.5);
    auto s = open();
    EXPECT_EQ(s->viewyear(), 2025);
    EXPECT_EQ(s->editperiod(), 12);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 12, 27));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

// A pay date outside the viewed year raises a question when the field is left. No keeps the year
// but leaves the date as typed, so leaving the field a second time asks again.
TEST_F(PayDatesScreen, APayDateInAnotherYearOffersThatYear)
{
    monthly2025();
    auto s = open();
    s->dtppaydate->setDate(QDate(2026, 1, 27));
    dialogs->answer(qv::Answer::No);
    s->dtppaydateExit();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Do you want to Change the Tax Year to 2026?")});
    EXPECT_EQ(s->viewyear(), 2025);
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    s->dtppaydateExit();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->edtscryear->text(), QStringLiteral("2026"));
    EXPECT_EQ(s->editperiod(), 1);
}

TEST_F(PayDatesScreen, AnEndDateBeforeThePayDateBecomesThePayDate)
{
    monthly2025();
    auto s = open();
    // The correction happens as the date changes, without leaving the field: 20 April lies before
    // the pay date of 30 April and is replaced by it.
    s->dtpendday->setDate(QDate(2025, 4, 20));
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 4, 30));
    s->dtpendday->setDate(QDate(2025, 5, 2));
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 5, 2)) << "an end date in the following month stays";
}

// Each kind of field has its own key filter and message: rates take no letters, the contact name
// no asterisk, the cell number no letters. The messages are cleared between keys so each check
// sees only its own.
TEST_F(PayDatesScreen, KeysTheFieldsRefuse)
{
    monthly2025();
    auto s = open();
    s->edtcrossrate->setFocus();
    const QString before = s->edtcrossrate->text();
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(s->edtcrossrate, &x);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    EXPECT_EQ(s->edtcrossrate->text(), before);
    dialogs->clear();
    QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    QApplication::sendEvent(s->edtcontact, &star);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Characters should be Alphabetic or Numeric only")});
    dialogs->clear();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(s->edtcell, &a);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Invalid Character")});
    dialogs->clear();
    QKeyEvent at(QEvent::KeyPress, Qt::Key_At, Qt::NoModifier, QStringLiteral("@"));
    QApplication::sendEvent(s->edtemail, &at);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "an e-mail address takes @";
}

TEST_F(PayDatesScreen, ASeparateAllowanceRunInTheCompanysYear)
{
    monthly2025();
    // With "3" in this column the label announces a separate run for code 73 and takes the place
    // of the final-run box, which is hidden.
    sql(QStringLiteral("update QVCOMPANY set C2F6 = '3'"));
    auto s = open();
    EXPECT_EQ(s->lblfinalrun->text(), QStringLiteral("Separate Allowance Run for Code 73"));
    EXPECT_TRUE(s->lblfinalrun->isVisibleTo(s.get()));
    EXPECT_FALSE(s->cmbfinalrun->isVisibleTo(s.get()));
    EXPECT_TRUE(s->cmblastpayrun->isVisibleTo(s.get()));
}

TEST_F(PayDatesScreen, YesNoBoxesTurnOverAndMarkAsEveryScreensBoxes)
{
    // Ten updated periods bring the screen to November, where the final-run box is offered, so all
    // three boxes can be tried on one screen.
    company("M", 2025, 10, QStringLiteral("31/10/2025"));
    period(2025, 10, QStringLiteral("31/10/2025"), QStringLiteral("31/10/2025"), 26);
    auto s = open();
    struct Case {
        QComboBox* box;
        const char* name;
    } cases[] = {{s->cmbfinalrun, "cmbfinalrun"}, {s->cmblastpayrun, "cmblastpayrun"}, {s->cmbmonthend, "cmbmonthend"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString before = k.box->currentText();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(k.box, &in);
        // The entry text is set by hand to what the box shows, so the handler compares the turned
        // value with the right starting point.
        ctx().entrytext = before;
        ctx().changed = QStringLiteral("N");
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(k.box, &dbl);
        const QString after = before == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
        EXPECT_EQ(k.box->currentText(), after);
        // The result is the first letter of the new text: a box turned from "No" to "Yes" gives
        // "Y".
        EXPECT_EQ(ctx().resulttext, after.left(1)) << "the shared handler's result";
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
        // A second double click must bring back the first text, which also leaves the box ready
        // for the next one in the list.
        QApplication::sendEvent(k.box, &dbl);
        EXPECT_EQ(k.box->currentText(), before);
    }
    // A text outside the list of the final-run box becomes "No".
    s->cmbfinalrun->setEditText(QStringLiteral("Maybe"));
    EXPECT_EQ(s->cmbfinalrun->currentText(), QStringLiteral("No"));
}

TEST_F(PayDatesScreen, TheFinalRunIsOfferedInNovember)
{
    company("M", 2025, 10, QStringLiteral("31/10/2025"));
    period(2025, 10, QStringLiteral("31/10/2025"), QStringLiteral("31/10/2025"), 26);
    auto s = open();
    // The end of October leads to the end of November, the 30th, since a monthly date on the last
    // day stays on the last day.
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 11, 30));
    EXPECT_TRUE(s->cmbfinalrun->isVisibleTo(s.get()));
    EXPECT_EQ(s->cmbfinalrun->currentText(), QStringLiteral("No"));
    s->cmbfinalrun->setCurrentText(QStringLiteral("Yes"));
    // The exit handler is called after the box is set, because that is where a final run brings
    // the pays left down to 0.
    s->cmblastpayrunExit();
    EXPECT_EQ(s->edtpdaysleft->text(), QStringLiteral("0")) << "a final FDS run has no pays left";
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(text(QStringLiteral("select C3FINALFDS from QVCODATES where C3PERIOD = 11")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select C3ZFINALFDS from QVCODATES where C3PERIOD = 11")), QStringLiteral("R"))
        << "a year without US$ periods runs its final FDS in the local currency";
}

TEST_F(PayDatesScreen, RefusedWhileAMajorRunHoldsTheLock)
{
    monthly2025();
    sql(QStringLiteral("update QVPARAM set P7FLAG89 = 'Y'"));
    auto s = open();
    // The access level and company setting change after opening, so only the start meets them. The
    // snapshot follows these updates, so it does not count them as a change made by the button.
    ctx().accesslevel = QStringLiteral("N");
    sql(QStringLiteral("update QVCOMPANY set C2POWERON = 'Y'"));
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("This is not permitted as a Major program is being run.")});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));
}

TEST_F(PayDatesScreen, GridNavigatorAndWebPage)
{
    monthly2025();
    auto s = open();
    // Grid rows count from 0, so row 1 is period 2.
    s->dbgcodateCellClick(1);
    EXPECT_EQ(s->editperiod(), 2);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 2, 28));
    // Of the navigator's buttons, 0 goes to the first period, 3 to the last and 1 one period back,
    // here from 4 to 3.
    s->DBNav1Click(0);
    EXPECT_EQ(s->editperiod(), 1);
    s->DBNav1Click(3);
    EXPECT_EQ(s->editperiod(), 4);
    s->DBNav1Click(1);
    EXPECT_EQ(s->editperiod(), 3);

    QString opened;
    // The opener keeps the link in a local variable and starts no browser. It is taken out again
    // right after the click, because the variable it refers to ends with this test.
    qv::setWebLinkOpener([&opened](const QString& link) { opened = link; });
    s->btninterbankClick();
    qv::setWebLinkOpener(nullptr);
    EXPECT_TRUE(opened.startsWith(QStringLiteral("https://"))) << opened.toStdString();

    // Without the year chooser the year stays.
    s->edtscryearClick();
    EXPECT_EQ(dialogs->last(), qv::kScreenNotBuilt);
    EXPECT_EQ(s->viewyear(), 2025);
    EXPECT_EQ(s->editperiod(), 3);
}

// Needs no database, so it is a plain TEST. It has a suite name of its own because GoogleTest does
// not allow TEST and TEST_F in the same suite.
TEST(PayDatesScreenRegistry, TheMenuOpensItByName)
{
    // The screens have to be registered before the lookup by name can find one.
    qv::installPeriodScreens();
    ASSERT_TRUE(qv::screens().has(QStringLiteral("Tqvcodates")));
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvcodates"), nullptr));
    EXPECT_NE(dynamic_cast<qv::Tqvcodates*>(d.get()), nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Company Pay Dates"));
}

} // namespace
