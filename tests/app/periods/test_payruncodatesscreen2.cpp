// The Company Pay Dates screen over calendars the runs made, driven offscreen by widget name: a
// monthly company paying in both currencies whose first three months the clerk started on the
// month's last day, a weekly company, a 2024 company (a leap year, with the ZiG rate), a company
// taken on in December and one whose first period was paid in October. Each period was started
// through the screen, paid by pay generation and closed by the pay update. The screen opens on
// the next period and stores it at once, a start writes the company and the calendar and checks
// the contact details, a refused or failed start stores nothing, the rates keep to their limits,
// the Christmas-bonus check, period 0, the month-end and week marks, the pays left, the delete,
// the later year, the year end, the final run, the separate allowance run and the run lock.
#include "screens/periods/qvcodatesscr.h"

#include "common/context.h"
#include "common/runlock.h"
#include "company/companyflags.h"
#include "company/systemsettings.h"
#include "periods/firstperiod.h"
#include "periods/paycalendar.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/periodscreens.h"
#include "support/payruncompany.h"

#include "codatesscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kQcdEarner = QStringLiteral("    1");
constexpr int kQcdXmasBonus = 4;   // the take-on's Christmas bonus (type "X")

QDate qcdDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

class QcdPayDates : public qvtest::PayRunCompany<>, protected qvtest::PayDatesScreenSteps {
protected:
    void TearDown() override
    {
        rangeDialogs().showperiodrange = nullptr;
        setWebLinkOpener(nullptr);
        PayRunCompany::TearDown();
    }

    // "ABC" taken on for `year`, paid `paid`, in currency mode `mode`, with one salaried earner.
    void qcdCompany(const QString& paid, int year, const QString& mode)
    {
        takeOnCompany(paid, year);
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        createEmployee(kQcdEarner, ppt);
        setSalary(kQcdEarner, 1000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The company's current period started through the screen as the clerk starts it: the pay
    // date moved to `pay` when given, the cross rate `rate`, and at the first start the contact
    // details typed where the screen asks for them. The screen closes on a good start.
    void startOn(const QDate& pay, const QString& rate)
    {
        const int next = ctx().c2period;
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        {
            auto s = open();
            ASSERT_EQ(s->editperiod(), next) << dialogs->texts().join('\n').toStdString();
            ASSERT_EQ(s->startmode(), QStringLiteral("S"));
            if (pay.isValid()) {
                s->dtppaydate->setDate(pay);
                s->dtppaydateChange();
                s->dtppaydateExit();
            }
            crossRate(*s, rate);
            if (ctx().c2contact.trimmed().size() <= 2) {
                s->edtcontact->setText(QStringLiteral("Tendai Moyo"));
                s->edtcell->setText(QStringLiteral("0772123456"));
                s->edtemail->setText(QStringLiteral("pay@abc.co.zw"));
            }
            s->btnstartClick();
            ASSERT_FALSE(s->isVisible()) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2period, next) << dialogs->texts().join('\n').toStdString();
        if (pay.isValid()) {
            ASSERT_EQ(stored(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                             {ctx().c2taxyear, next}),
                      calendarDate(pay));
        }
        ASSERT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                            {ctx().c2taxyear, next})),
                  cents(rate.toDouble()));
    }

    // Monthly in both currencies, 2025: January, February and March started by the clerk on the
    // month's last day at 25, 25.5 and 26, each paid and closed; with `bonus` the earner is paid
    // the Christmas bonus from February on. The company stands at period 4, not yet stored.
    void monthEnd2025(bool bonus = false)
    {
        qcdCompany(QStringLiteral("M"), 2025, QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        const struct {
            QDate pay;
            const char* rate;
        } months[] = {{QDate(2025, 1, 31), "25"}, {QDate(2025, 2, 28), "25.5"}, {QDate(2025, 3, 31), "26"}};
        for (const auto& m : months) {
            startOn(m.pay, QString::fromLatin1(m.rate));
            if (HasFatalFailure())
                return;
            if (bonus && m.pay.month() == 2)
                addEarning(kQcdEarner, 1, kQcdXmasBonus, 500, 0, QStringLiteral("N"));
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(ctx().c2taxyear, 2025);
        ASSERT_EQ(ctx().c2period, 4);
        ASSERT_EQ(ctx().yearupdates, 3);
        dm().ibquorin.commit();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
    }

    // `paid` weekly or fortnightly in the local currency, 2025: `closed` periods each started
    // through the screen on the calendar's own dates, paid and closed.
    void shortPeriods2025(const QString& paid, int closed)
    {
        qcdCompany(paid, 2025, QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        for (int i = 0; i < closed; ++i) {
            startOn(QDate(), QStringLiteral("25"));
            if (HasFatalFailure())
                return;
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
        }
        dm().ibquorin.commit();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
    }

    static void rate(Tqvcodates& s, QLineEdit* edit, const QString& text)
    {
        if (edit == s.edtcrossrate) s.edtcrossrateEnter();
        else if (edit == s.edtzigrate) s.edtzigrateEnter();
        else if (edit == s.edtusdrate) s.edtusdrateEnter();
        edit->setText(text);
        if (edit == s.edtcrossrate) s.edtcrossrateExit();
        else if (edit == s.edtzigrate) s.edtzigrateExit();
        else if (edit == s.edtusdrate) s.edtusdrateExit();
    }
    // The grid row of period `p`, -1 when it has none.
    static int gridRowOf(Tqvcodates& s, int p)
    {
        for (int row = 0; row < s.dbgcodate->rowCount(); ++row)
            if (s.dbgcodate->item(row, 0) && s.dbgcodate->item(row, 0)->text() == QString::number(p))
                return row;
        return -1;
    }
    static QString stored(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
    static QString period(const char* column, int year, int p)
    {
        return stored(QStringLiteral("select %1 from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?").arg(QLatin1String(column)),
                      {year, p});
    }
    static QString company(const char* column)
    {
        return stored(QStringLiteral("select %1 from qvcompany where c2comp = 'ABC'").arg(QLatin1String(column)));
    }
    QString shown() { return dialogs->texts().join(QStringLiteral(" | ")); }
};

#define QCD_GIVEN(setup) \
    setup;               \
    if (HasFatalFailure()) return

// ---- a monthly calendar of month ends ---------------------------------------------------------

// After 31 March the calendar offers 30 April, stored at once (committed: nothing left pending)
// with March's rate; the grid holds a row for each stored period of the year.
TEST_F(QcdPayDates, OpensOnTheNextMonthEndAndStoresItAtOnce)
{
    QCD_GIVEN(monthEnd2025());
    ASSERT_TRUE(period("c3payday", 2025, 4).isEmpty());
    auto s = open();
    EXPECT_EQ(s->editperiod(), 4);
    EXPECT_EQ(s->startmode(), QStringLiteral("S"));
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));
    EXPECT_FALSE(s->btnupdate->isVisibleTo(s.get()));
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 4, 30)) << "31/03 gives 30/04";
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 4, 30));
    EXPECT_EQ(s->edtupdates->text(), QStringLiteral("3"));
    dm().ibquorin.rollback();
    EXPECT_EQ(period("c3payday", 2025, 4), QStringLiteral("30/04/2025"));
    EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4"))), 2600)
        << "the rate of the period before";
    EXPECT_EQ(s->dbgcodate->rowCount(), 4) << "the three closed and the one offered";
    EXPECT_EQ(s->dbgcodate->rowCount(), scalar(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2025")).toInt());
    const int march = gridRowOf(*s, 3);
    ASSERT_GE(march, 0);
    EXPECT_EQ(s->dbgcodate->item(march, 1)->text(), QStringLiteral("31/03/2025"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

// A start with the contact details the company holds writes the company row, the switches and
// the period's rate and mode, and closes the screen.
TEST_F(QcdPayDates, AStartWritesTheCompanyAndTheCalendarAndCloses)
{
    QCD_GIVEN(monthEnd2025());
    ASSERT_EQ(company("c2contact"), QStringLiteral("Tendai Moyo")) << "typed at January's start";
    auto s = open();
    rate(*s, s->edtcrossrate, QStringLiteral("26.75"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(company("c2period"), QStringLiteral("4"));
    EXPECT_EQ(company("c2paydate"), QStringLiteral("30/04/2025"));
    EXPECT_EQ(company("c2monthend"), QStringLiteral("Y"));
    EXPECT_EQ(stored(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(stored(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4"))), 2675);
    EXPECT_EQ(period("c3usenostra", 2025, 4), QStringLiteral("E"));
    EXPECT_EQ(s->contactstate(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().c2period, 4);
    EXPECT_EQ(ctx().p7flag87, QStringLiteral("N"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

// A contact name of two letters: the records are written, the screen stays open for the name;
// corrected, the start closes it and the corrected details are the ones stored.
TEST_F(QcdPayDates, ATwoLetterContactNameWritesTheRecordsAndKeepsTheScreenOpen)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    s->edtcontact->setText(QStringLiteral("Jo"));
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please enter a Valid Contact Name")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(company("c2period"), QStringLiteral("4")) << "the records are written";
    EXPECT_EQ(stored(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_TRUE(s->edtcontact->isVisibleTo(s.get()));
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get())) << "the operator can start again";

    s->edtcontact->setText(QStringLiteral("Joe Banda"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(ctx().c2contact, QStringLiteral("Joe Banda"));
    EXPECT_EQ(company("c2contact"), QStringLiteral("Joe Banda"))
        << "the corrected contact details are the ones stored, so the next period does not ask again";
}

// A start that fails says so once and stores nothing.
TEST_F(QcdPayDates, AFailedStartIsShownOnceAndWritesNothing)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    // A database whose parameter record is gone: no run removes it, so it is taken away by hand
    // to make the start fail.
    exec(QStringLiteral("delete from qvparam where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts().size(), 1) << shown().toStdString();
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("parameter record"))) << shown().toStdString();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(snapshot(), before);
}

// The interbank rate must lie above 10 and not above 4000: a rate outside is refused and nothing
// stored; the limit itself starts.
TEST_F(QcdPayDates, InterbankRateLimitsRefuseTheStart)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    const QStringList before = snapshot();
    rate(*s, s->edtcrossrate, QStringLiteral("4000.01"));
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Your Rates should not be higher than 4000 - please amend")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(snapshot(), before) << "nothing stored";
    EXPECT_EQ(s->startmode(), QStringLiteral("S")) << "shown again, ready for a corrected rate";

    dialogs->clear();
    rate(*s, s->edtcrossrate, QStringLiteral("9.99"));
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Your Rates should not be Lower than 10 - please amend")});
    EXPECT_EQ(snapshot(), before);

    dialogs->clear();
    rate(*s, s->edtcrossrate, QStringLiteral("4000"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(company("c2period"), QStringLiteral("4"));
    EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 4"))), 400000);
}

// Rates entered as 0 or less become 1, a ZWG rate of 2000 or less 2500; the rates look-up is
// not in this version.
TEST_F(QcdPayDates, RatesEnteredBelowTheirFloorsBecomeTheFloor)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    rate(*s, s->edtcrossrate, QStringLiteral("0"));
    EXPECT_EQ(s->edtcrossrate->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(s->crossrate(), 1);
    rate(*s, s->edtzigrate, QStringLiteral("1800"));
    EXPECT_EQ(s->edtzigrate->text(), QStringLiteral("2500"));
    EXPECT_DOUBLE_EQ(s->zigrate(), 2500);
    rate(*s, s->edtzigrate, QStringLiteral("2001"));
    EXPECT_DOUBLE_EQ(s->zigrate(), 2001);
    rate(*s, s->edtusdrate, QStringLiteral("-3"));
    EXPECT_EQ(s->edtusdrate->text(), QStringLiteral("1"));
    s->btnRatesLookupClick();
    EXPECT_EQ(dialogs->last(), kScreenNotBuilt);
}

// The rate edits take the company's focus colour when entered and its normal colour when left,
// through the shared entry and exit handlers; a bad rate is reported by the amount check and puts
// the rate of entry back.
TEST_F(QcdPayDates, RateEditsColouredOnEntryAndLeave)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    const QColor focusColour = ctx().editcolour, normalColour = ctx().backcolour;
    ASSERT_NE(focusColour, normalColour);
    const auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        const char* edit;
        QString typed, shown, message;
    };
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

// February paid a Christmas bonus; its rate corrected to 1 through the screen, no later period
// starts until the bonus period has a rate again.
TEST_F(QcdPayDates, AChristmasBonusPeriodWithoutARateRefusesTheStart)
{
    QCD_GIVEN(monthEnd2025(true));
    ASSERT_GT(scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = 2025 and c6period = 2 "
                                    "and c6acode = ?"),
                     {kQcdXmasBonus})
                  .toInt(),
              0)
        << "the run's company totals hold February's bonus";
    {
        auto s = open();
        choose(*s, 2);
        rate(*s, s->edtcrossrate, QStringLiteral("0"));
        s->btnstartClick();
    }
    dm().ibquorin.commit();
    ASSERT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 2"))), 100);
    dialogs->clear();
    auto s = open();
    ASSERT_TRUE(ctx().mixedcurrency);
    ASSERT_EQ(s->editperiod(), 4);
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please enter an Interbank Rate for all Pay Periods with Christmas Bonuses")});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));

    // Corrected through Update, the start goes through.
    dialogs->clear();
    choose(*s, 2);
    rate(*s, s->edtcrossrate, QStringLiteral("25.5"));
    s->btnstartClick();
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(company("c2period"), QStringLiteral("4"));
    EXPECT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 2"))), 2550);
}

// Period 0 chosen where the year has none: the opening record of 1 January with the year's pays.
TEST_F(QcdPayDates, PeriodZeroWithoutARecordIsCreated)
{
    QCD_GIVEN(monthEnd2025());
    ASSERT_TRUE(period("c3payday", 2025, 0).isEmpty());
    auto s = open();
    choose(*s, 0);
    EXPECT_EQ(period("c3payday", 2025, 0), QStringLiteral("01/01/2025"));
    EXPECT_EQ(period("c3pdaysleft", 2025, 0), QStringLiteral("12"));
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 1, 1));
}

TEST_F(QcdPayDates, DeletingAPayDateAsksFirst)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    dialogs->answer(Answer::Cancel);
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &f6);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Deleting Pay Date 30/04/2025")});
    EXPECT_FALSE(period("c3payday", 2025, 4).isEmpty());
    dialogs->answer(Answer::Ok);
    s->btndeleteClick();
    EXPECT_TRUE(period("c3payday", 2025, 4).isEmpty());
    EXPECT_EQ(s->editperiod(), 3) << "the last row of the year is shown";
    EXPECT_EQ(period("c3payday", 2025, 3), QStringLiteral("31/03/2025")) << "the closed periods stay";
}

// The next year chosen: its period 1 shown; a later period there offers Update, and the button
// stores nothing while the company's year is not done.
TEST_F(QcdPayDates, TheButtonOnALaterPeriodOfALaterYearStoresNothing)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2026;
        return true;
    };
    s->edtscryearClick();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 27));
    choose(*s, 3);
    EXPECT_EQ(s->startmode(), QStringLiteral("Y"));
    EXPECT_TRUE(s->btnupdate->isVisibleTo(s.get()));
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(company("c2taxyear"), QStringLiteral("2025"));
}

TEST_F(QcdPayDates, APayDateInAnotherYearOffersThatYear)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    s->dtppaydate->setDate(QDate(2026, 1, 27));
    dialogs->answer(Answer::No);
    s->dtppaydateExit();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Do you want to Change the Tax Year to 2026?")});
    EXPECT_EQ(s->viewyear(), 2025);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    s->dtppaydateExit();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->edtscryear->text(), QStringLiteral("2026"));
    EXPECT_EQ(s->editperiod(), 1);
}

TEST_F(QcdPayDates, AnEndDateBeforeThePayDateBecomesThePayDate)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    s->dtpendday->setDate(QDate(2025, 4, 20));
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 4, 30));
    s->dtpendday->setDate(QDate(2025, 5, 2));
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 5, 2)) << "an end date in the following month stays";
}

TEST_F(QcdPayDates, KeysTheFieldsRefuse)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    s->edtcrossrate->setFocus();
    const QString before = s->edtcrossrate->text();
    struct Case {
        QWidget* field;
        Qt::Key key;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {s->edtcrossrate, Qt::Key_X, "x", "Non Numeric Field"},
        {s->edtcontact, Qt::Key_Asterisk, "*", "Characters should be Alphabetic or Numeric only"},
        {s->edtcell, Qt::Key_A, "a", "Invalid Character"},
        {s->edtemail, Qt::Key_At, "@", ""},   // an e-mail address takes @
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        dialogs->clear();
        QKeyEvent e(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.typed));
        QApplication::sendEvent(k.field, &e);
        if (*k.message)
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(k.message)});
        else
            EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
    }
    EXPECT_EQ(s->edtcrossrate->text(), before);
}

// A company whose System Settings give a separate allowance run for code 73: the screen names
// the run in place of the final-run box.
TEST_F(QcdPayDates, ASeparateAllowanceRunInTheCompanysYear)
{
    QCD_GIVEN(monthEnd2025());
    SystemSettings settings;
    ASSERT_TRUE(readSystemSettings(settings));
    settings.f6 = separateRunFlag(73);
    ASSERT_EQ(saveSystemSettings(settings), SettingsSave::Written) << shown().toStdString();
    dm().ibquorin.commit();
    ASSERT_EQ(company("c2f6"), QStringLiteral("3"));
    dialogs->clear();
    auto s = open();
    EXPECT_EQ(s->lblfinalrun->text(), QStringLiteral("Separate Allowance Run for Code 73"));
    EXPECT_TRUE(s->lblfinalrun->isVisibleTo(s.get()));
    EXPECT_FALSE(s->cmbfinalrun->isVisibleTo(s.get()));
    EXPECT_TRUE(s->cmblastpayrun->isVisibleTo(s.get()));
}

// In multi-user mode (Company Flags), while another station's major run holds the company's
// lock, an operator without full access cannot start: nothing stored, the screen stays open.
TEST_F(QcdPayDates, RefusedWhileAMajorRunHoldsTheLock)
{
    QCD_GIVEN(monthEnd2025());
    readCompanyFlags();
    ctx().q1flag64 = QStringLiteral("Y");
    ASSERT_EQ(saveCompanyFlags(false), FlagSave::Written) << shown().toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(stored(QStringLiteral("select p7flag89 from qvparam where p7comp = 'ABC'")), QStringLiteral("Y"));
    dialogs->clear();
    auto s = open();
    ctx().accesslevel = QStringLiteral("N");
    ASSERT_TRUE(takeMajorRunLock(dm().ibquorin.databaseName(), QStringLiteral("ABC")));
    const QStringList before = snapshot();
    s->btnstartClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("This is not permitted as a Major program is being run.")});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->btnstart->isVisibleTo(s.get()));
}

TEST_F(QcdPayDates, GridNavigatorAndWebPage)
{
    QCD_GIVEN(monthEnd2025());
    auto s = open();
    ASSERT_EQ(gridRowOf(*s, 1), 0) << "the year's rows from period 1";
    s->dbgcodateCellClick(gridRowOf(*s, 2));
    EXPECT_EQ(s->editperiod(), 2);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 2, 28));
    s->DBNav1Click(0);
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 1, 31));
    s->DBNav1Click(3);
    EXPECT_EQ(s->editperiod(), 4);
    s->DBNav1Click(1);
    EXPECT_EQ(s->editperiod(), 3);

    QString opened;
    setWebLinkOpener([&opened](const QString& link) { opened = link; });
    s->btninterbankClick();
    setWebLinkOpener(nullptr);
    EXPECT_TRUE(opened.startsWith(QStringLiteral("https://"))) << opened.toStdString();

    // Without the year chooser the year stays.
    s->edtscryearClick();
    EXPECT_EQ(dialogs->last(), kScreenNotBuilt);
    EXPECT_EQ(s->viewyear(), 2025);
    EXPECT_EQ(s->editperiod(), 3);
}

// ---- weekly calendars ---------------------------------------------------------------------------

// A weekly period is no month end unless the clerk says so: switched to Yes, the week box goes
// and the start stores the month-end mark in the calendar and the company.
TEST_F(QcdPayDates, MonthEndSwitchedToYesBeforeAWeeklyStart)
{
    QCD_GIVEN(shortPeriods2025(QStringLiteral("W"), 3));
    ASSERT_EQ(period("c3payday", 2025, 3), QStringLiteral("21/01/2025"));
    auto s = open();
    EXPECT_EQ(s->editperiod(), 4);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 1, 28));
    EXPECT_EQ(s->cmbmonthend->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(s->cmbweek->isVisibleTo(s.get()));
    s->cmbmonthend->setCurrentText(QStringLiteral("Yes"));
    EXPECT_FALSE(s->cmbweek->isVisibleTo(s.get()));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(period("c3monthend", 2025, 4), QStringLiteral("Y"));
    EXPECT_EQ(period("c3mdesc", 2025, 4), QStringLiteral("Yes"));
    EXPECT_EQ(company("c2monthend"), QStringLiteral("Y"));
}

TEST_F(QcdPayDates, WeekOfTheMonthIsStoredWithItsText)
{
    QCD_GIVEN(shortPeriods2025(QStringLiteral("W"), 3));
    auto s = open();
    ASSERT_EQ(s->editperiod(), 4);
    s->cmbweek->setCurrentText(QStringLiteral("Fourth"));
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(period("c3monthend", 2025, 4), QStringLiteral("4"));
    EXPECT_EQ(period("c3mdesc", 2025, 4), QStringLiteral("4th"));
    EXPECT_EQ(company("c2monthend"), QStringLiteral("4"));
}

// The pays left entered for a weekly period and the pay updates of the year may not pass 55:
// after three updates 53 is refused and 52 taken, stored in the calendar and the company.
TEST_F(QcdPayDates, PaysLeftCannotTakeTheYearPast55)
{
    QCD_GIVEN(shortPeriods2025(QStringLiteral("W"), 3));
    auto s = open();
    ASSERT_EQ(s->editperiod(), 4);
    ASSERT_EQ(ctx().yearupdates, 3);
    s->edtpdaysleftEnter();
    const QString before = s->edtpdaysleft->text();
    s->edtpdaysleft->setText(QStringLiteral("53"));
    s->edtpdaysleftExit();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Total days for the year cannot exceed 55")});
    EXPECT_EQ(s->edtpdaysleft->text(), before);
    dialogs->clear();
    s->edtpdaysleftEnter();
    s->edtpdaysleft->setText(QStringLiteral("52"));
    s->edtpdaysleftExit();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(period("c3pdaysleft", 2025, 4), QStringLiteral("52"));
    EXPECT_EQ(company("c2pdaysleft"), QStringLiteral("52"));
}

// The next year of a weekly company, chosen while it has no rows, starts with the frequency's
// period 1; that row deleted, the year keeps its opening record and the default first period.
TEST_F(QcdPayDates, DeletingTheLastRowOfAYearLeavesTheOpeningRecord)
{
    QCD_GIVEN(shortPeriods2025(QStringLiteral("W"), 1));
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2026")).toInt(), 0);
    auto s = open();
    rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2026;
        return true;
    };
    s->edtscryearClick();
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 7)) << "a year without rows starts with period 1";
    EXPECT_EQ(period("c3payday", 2026, 1), QStringLiteral("07/01/2026"));
    dialogs->answer(Answer::Ok);
    s->btndeleteClick();
    EXPECT_TRUE(period("c3payday", 2026, 1).isEmpty());
    EXPECT_EQ(period("c3payday", 2026, 0), QStringLiteral("01/01/2026"));
    EXPECT_EQ(period("c3pdaysleft", 2026, 0), QStringLiteral("52"));
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 1, 27));
    EXPECT_EQ(s->dtpendday->date(), QDate(2026, 1, 31));
    EXPECT_EQ(period("c3payday", 2025, 1), QStringLiteral("07/01/2025")) << "the company's own year stays";
}

// ---- 2024 ---------------------------------------------------------------------------------------

// February of a leap year ends on the 29th.
TEST_F(QcdPayDates, AMonthlyEndDateInFebruaryOfALeapYear)
{
    QCD_GIVEN(qcdCompany(QStringLiteral("M"), 2024, QStringLiteral("N")));
    QCD_GIVEN(payAndClosePeriod());
    ASSERT_EQ(period("c3payday", 2024, 1), QStringLiteral("27/01/2024"));
    dialogs->clear();
    auto s = open();
    EXPECT_EQ(s->editperiod(), 2);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2024, 2, 27));
    EXPECT_EQ(s->dtpendday->date(), QDate(2024, 2, 29));
    EXPECT_EQ(period("c3endday", 2024, 2), QStringLiteral("29/02/2024"));
}

// A 2024 period read without a ZiG rate is given the fixed rate at once, and a start keeps it.
TEST_F(QcdPayDates, A2024PeriodReadWithoutAZigRateGetsTheDefaultAtOnce)
{
    QCD_GIVEN(qcdCompany(QStringLiteral("M"), 2024, QStringLiteral("N")));
    QCD_GIVEN(payAndClosePeriod());
    dialogs->clear();
    open().reset();
    dm().ibquorin.commit();
    ASSERT_FALSE(period("c3payday", 2024, 2).isEmpty());
    // A row of a database kept by a release before the ZiG rate: every start and the take-on of
    // this program store a rate, so the empty one is written here by hand.
    exec(QStringLiteral("update qvcodates set c3zigrate = 0 where c3comp = 'ABC' and c3year = 2024 and c3period = 2"));
    dm().ibquorin.commit();
    auto s = open();
    EXPECT_EQ(s->editperiod(), 2);
    EXPECT_TRUE(s->edtzigrate->isVisibleTo(s.get()));
    dm().ibquorin.rollback();
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select c3zigrate from qvcodates where c3comp = 'ABC' and c3year = 2024 and c3period = 2")), 2498.7242);
    s->btnstartClick();
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select c3zigrate from qvcodates where c3comp = 'ABC' and c3year = 2024 and c3period = 2")), 2498.7242);
}

// ---- the end of the year ------------------------------------------------------------------------

// A company taken on in December 2026 (the take-on's pay date is the day of the take-on): once
// December's last pay day is closed the calendar offers period 1 of 2027 by the frequency's own
// calendar, at the rate of the last period, and says what opening that year does; a start rolls
// the company over.
struct QcdYearEndCase {
    const char* paid;
    int periods;   // closed in December 2026 from the take-on's 14 December
};
class QcdYearEnd : public QcdPayDates, public ::testing::WithParamInterface<QcdYearEndCase> {};

TEST_P(QcdYearEnd, AfterTheLastPeriodOfTheYearTheNextTaxYearIsOffered)
{
    const QcdYearEndCase& k = GetParam();
    const QString paid = QString::fromLatin1(k.paid);
    QCD_GIVEN(qcdCompany(paid, 2026, QStringLiteral("N")));
    for (int i = 0; i < k.periods; ++i) {
        QCD_GIVEN(startOn(QDate(), i + 1 == k.periods ? QStringLiteral("26.5") : QStringLiteral("25")));
        QCD_GIVEN(payAndClosePeriod());
    }
    ASSERT_EQ(ctx().c2taxyear, 2026);
    ASSERT_EQ(ctx().yearupdates, k.periods);
    ASSERT_EQ(qcdDate(period("c3payday", 2026, k.periods)).month(), 12);
    const QDate first = firstPeriodPayDate(2027, paid);
    ASSERT_EQ(first.year(), 2027);
    if (paid == QLatin1String("M")) {
        EXPECT_EQ(first, QDate(2027, 1, 27));
    }
    dialogs->clear();
    auto s = open();
    EXPECT_EQ(s->viewyear(), 2027);
    EXPECT_EQ(s->edtscryear->text(), QStringLiteral("2027"));
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), first);
    EXPECT_DOUBLE_EQ(s->crossrate(), 26.5) << "the rate of the previous year's last updated period";
    EXPECT_EQ(dialogs->texts(), QStringList{newTaxYearNote(2027)});
    EXPECT_EQ(newTaxYearNote(2027), QStringLiteral("Period 1 of 2027 opens the tax year 2027: the year-to-date figures start again "
                                                   "from this period, and the returns of 2026 stay available from Year End"));
    EXPECT_EQ(s->startmode(), QStringLiteral("S"));
    dialogs->clear();
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(company("c2taxyear"), QStringLiteral("2027"));
    EXPECT_EQ(company("c2period"), QStringLiteral("1"));
    EXPECT_EQ(company("c2paydate"), calendarDate(first));
    EXPECT_TRUE(period("c3payday", 2026, k.periods + 1).isEmpty()) << "no later period of 2026";
}

INSTANTIATE_TEST_SUITE_P(Frequencies, QcdYearEnd,
                         ::testing::Values(QcdYearEndCase{"M", 1},    // 14 December
                                           QcdYearEndCase{"W", 3},    // 14, 21, 28 December
                                           QcdYearEndCase{"F", 2}));  // 14, 28 December

// A December period not yet closed is shown itself, in its own year, without the new-year note.
TEST_F(QcdPayDates, ADecemberPeriodNotYetUpdatedStaysInItsYear)
{
    QCD_GIVEN(qcdCompany(QStringLiteral("M"), 2026, QStringLiteral("N")));
    ASSERT_EQ(period("c3payday", 2026, 1), QStringLiteral("14/12/2026"));
    dialogs->clear();
    auto s = open();
    EXPECT_EQ(s->viewyear(), 2026);
    EXPECT_EQ(s->editperiod(), 1);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2026, 12, 14));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shown().toStdString();
}

// ---- November ------------------------------------------------------------------------------------

// A company whose first period the clerk started on 31 October 2025, paid and closed: the
// calendar offers 30 November, where the final FDS run of the year is offered.
TEST_F(QcdPayDates, YesNoBoxesTurnOverAndMarkAsEveryScreensBoxes)
{
    QCD_GIVEN(qcdCompany(QStringLiteral("M"), 2025, QStringLiteral("E")));
    QCD_GIVEN(startOn(QDate(2025, 10, 31), QStringLiteral("26")));
    QCD_GIVEN(payAndClosePeriod());
    dialogs->clear();
    auto s = open();
    ASSERT_EQ(s->dtppaydate->date(), QDate(2025, 11, 30));
    struct Case {
        QComboBox* box;
        const char* name;
    } cases[] = {{s->cmbfinalrun, "cmbfinalrun"}, {s->cmblastpayrun, "cmblastpayrun"}, {s->cmbmonthend, "cmbmonthend"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString before = k.box->currentText();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(k.box, &in);
        ctx().entrytext = before;
        ctx().changed = QStringLiteral("N");
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(k.box, &dbl);
        const QString after = before == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
        EXPECT_EQ(k.box->currentText(), after);
        EXPECT_EQ(ctx().resulttext, after.left(1)) << "the shared handler's result";
        EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
        QApplication::sendEvent(k.box, &dbl);
        EXPECT_EQ(k.box->currentText(), before);
    }
    // A text outside the list of the final-run box becomes "No".
    s->cmbfinalrun->setEditText(QStringLiteral("Maybe"));
    EXPECT_EQ(s->cmbfinalrun->currentText(), QStringLiteral("No"));
}

TEST_F(QcdPayDates, TheFinalRunIsOfferedInNovember)
{
    QCD_GIVEN(qcdCompany(QStringLiteral("M"), 2025, QStringLiteral("E")));
    QCD_GIVEN(startOn(QDate(2025, 10, 31), QStringLiteral("26")));
    QCD_GIVEN(payAndClosePeriod());
    dialogs->clear();
    EXPECT_EQ(period("c3month", 2025, 1), QStringLiteral("10")) << "the month of October's pay, not the take-on's January";
    auto s = open();
    EXPECT_EQ(s->editperiod(), 2);
    EXPECT_EQ(s->dtppaydate->date(), QDate(2025, 11, 30));
    EXPECT_TRUE(s->cmbfinalrun->isVisibleTo(s.get()));
    EXPECT_EQ(s->cmbfinalrun->currentText(), QStringLiteral("No"));
    s->cmbfinalrun->setCurrentText(QStringLiteral("Yes"));
    s->cmblastpayrunExit();
    EXPECT_EQ(s->edtpdaysleft->text(), QStringLiteral("0")) << "a final FDS run has no pays left";
    s->btnstartClick();
    EXPECT_FALSE(s->isVisible()) << shown().toStdString();
    EXPECT_EQ(period("c3finalfds", 2025, 2), QStringLiteral("Y"));
    EXPECT_EQ(period("c3zfinalfds", 2025, 2), QStringLiteral("R"))
        << "a year without US$ periods runs its final FDS in the local currency";
}

// ---- the menu ------------------------------------------------------------------------------------

TEST(QcdPayDatesRegistry, TheMenuOpensItByName)
{
    installPeriodScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvcodates")));
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvcodates"), nullptr));
    EXPECT_NE(dynamic_cast<Tqvcodates*>(d.get()), nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Company Pay Dates"));
}

} // namespace

#undef QCD_GIVEN
