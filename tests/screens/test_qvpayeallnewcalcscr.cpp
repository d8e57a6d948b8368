// The PAYE calculation screens, driven offscreen by widget name on a small company of tax year
// 2024: two employees, three updated monthly periods (period 2 a separate bonus run), their
// history rows and stored workings, as pay generation leaves them.
#include "screens/payroll/qvpayeallnewcalcscr.h"
#include "screens/payroll/qvpayezimracalcscr.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/payroll/payrollscreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// The mask behind money(). Expected and shown texts are compared as strings, so a box checked
// through money() must be formatted to the same text as this mask gives.
const QString kMask = QStringLiteral("##,###,###,###,##0.##");

// Besides the data, the fixture offers helpers that reach boxes by widget name, call the screens'
// handlers directly and read back what was stored. Workings exist for 00001 in periods 1 to 3 and
// for 00002 in period 3 only; many tests depend on that gap.
class PayeCalcScreens : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // The database has to be in place and connected before the inserts that follow.
        connectFile(placeDatabase(QStringLiteral("ABC")));
        // Period 4 is the company's current period. Periods 1 to 3 are the closed ones, so a
        // screen opens on 3 unless a test marks period 4 as generated.
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), 2024, 4, QStringLiteral("25/04/2024"));
        addParam(QStringLiteral("ABC"));
        // The starting point is one currency and no generated period waiting. Tests switch single
        // flags before opening a screen: P7FLAG122 to 'E' for two currencies, P7FLAG87 to 'Y' for
        // a period generated but not updated.
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG122 = 'N', P7FLAG87 = 'N', P7FLAG88 = 'N', P7FLAG109 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG100, Q1FLAG66) values ('ABC', '0', 'N', 'N')");
        // The empty first entry lets the period number serve as the index: paydays[3] is the pay
        // day of period 3.
        const char* paydays[] = {"", "25/01/2024", "15/02/2024", "25/03/2024", "25/04/2024"};
        for (int p = 1; p <= 4; ++p) {
            // The cross rate of 10 is the divisor in the converted totals tested below: a gross of
            // 200 becomes 20.
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS, C3CURRENCY) values "
                "('ABC', 2024, ?, ?, ?, 10, 'N', 'N')",
                {p, QString::fromLatin1(paydays[p]), QString::fromLatin1(paydays[p])});
            // Period 4 gets its dates but no cost centre row and no totals, since it has not been
            // paid yet. The test of a generated period adds the totals itself.
            if (p <= 3) {
                sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2024, ?, ?)",
                    {p, QString::fromLatin1(paydays[p])});
                // Each period's totals stamped by another release ("7.1" to "7.3") and unlike the
                // stamp "v1" of its history rows, which the version labels tell apart: this
                // program stamps the totals and the history of every period it pays with its one
                // release, so no run of it makes these stamps.
                sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7BONUSRUN, C7REL) values ('ABC', '999', 2024, ?, ?, ?)",
                    {p, QString::fromLatin1(p == 2 ? "Y" : "N"), QStringLiteral("7.%1").arg(p)});
            }
        }
        // Master gross 1000 and net 900 differ from the history figures (1000 + period and 800 +
        // period), so a test can tell which of the two tables a box was read from.
        for (const char* n : {"00001", "00002"})
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1ENDYR, M1ENDDM, M1CURRENT, M1TAXIND, "
                "M1NET, M1GROSS, M1FULLNAME) values ('ABC', ?, 'Moyo', 'Tendai', '  1', 'ADMIN', 0, 0, 'Y', 'A', 900, 1000, "
                "'Tendai Moyo')",
                {QString::fromLatin1(n)});
        // The amounts carry the period in their last digit: period 3 has gross 1003, net 803 and
        // PAYE 103. Both employees have history in all three periods, even where 00002 has no
        // working.
        for (int p = 1; p <= 3; ++p)
            for (const char* n : {"00001", "00002"})
                // The history rows go with the hand-made workings below and carry the stamp "v1",
                // another release's than their period's totals: no run of this program stamps a
                // period's history and totals apart, so no run makes them.
                sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE, T1GROSS, T1NET, T1PAYE, T1ZIMORUSD, T1VERSION) "
                    "values ('ABC', ?, 2024, ?, ?, ?, ?, ?, 'Z', 'v1')",
                    {QString::fromLatin1(n), p, QString::fromLatin1(paydays[p]), 1000.0 + p, 800.0 + p, 100.0 + p});
        // 00002 is left without workings in periods 1 and 2, which is what makes the screens
        // refuse him there and return to the employee or period shown before.
        for (int p = 1; p <= 3; ++p) addWorking(QStringLiteral("00001"), p);
        addWorking(QStringLiteral("00002"), 3);
        // The context is filled before a test opens its screen. Access level "Y" allows the
        // screens to write; the enquiry test replaces it with "E".
        ctx().c2comp = QStringLiteral("ABC");
        ctx().accesslevel = QStringLiteral("Y");
        ctx().callmode = QStringLiteral("C");
    }

    // A stored working in ZWG only (record currency "Z"); figures differ by field and period.
    void addWorking(const QString& number, int period, const QString& extra = {}, const QVariantList& binds = {})
    {
        // Base of the figures: 1000 per period, plus 500 for 00002. With offsets from 1 to 26 no
        // two workings overlap: regular gross (k + 3) is 3003 for 00001 in period 3 and 3503 for
        // 00002, and PAYE (k + 15) is 1015 in period 1.
        const double k = period * 1000 + (number == QLatin1String("00002") ? 500 : 0);
        // Every figure of the working distinct from the others, so that a box showing another
        // field than its own is caught: a working of the pay generation has many of its fields
        // nought or equal to one another, so no run makes this one.
        sql("insert into QVPAYE (P2COMP, P2NUMBER, P2TAXYEAR, P2PERIOD, P2ACTYEAR, P2ZIMORUSD, P2MONEYUSED, P2FDS, P2PDAYSLEFT, "
            "P2SALARY, P2REGALLOW, P2REGGROSS, P2EXTRAGROSS, P2YTDGROSS, P2EXPGROSS, P2TAXABLE, P2PAYEBEFORE, P2NETPAYE, P2NAIDS, "
            "P2EXPREGPAYE, P2YTDPAYE, P2PAYELEFT, P2REGPAYE, P2PAYE, P2RAMT1, P2TAMT1, P2CUMTAX1, P2RAMT2, P2TAMT2, P2CUMTAX2, "
            "P2PENSION, P2EXPPENSION, P2YTDPENSION, P2CSUBS, P2YSUBS, P2FBONUS, P2AMT6, P2NEC, P2EXPNEC) values "
            "('ABC', ?, 2024, ?, 2024, 'Z', 'Z', 'Y', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "5, -5, 500, 800, ?, ?)",
            {number, period, 12 - period, k + 1, k + 2, k + 3, k + 4, k + 5, k + 6, k + 7, k + 8, k + 9, k + 10, k + 11, k + 12,
             k + 13, k + 14, k + 15, k + 16, k + 17, k + 18, k + 19, k + 20, k + 21, k + 22, k + 23, k + 24, k + 25, k + 26});
        // extra is the text of a SET clause and may hold placeholders of its own. Its values come
        // first in the bind list, before the number and period of the WHERE part, because
        // placeholders are filled from left to right.
        if (!extra.isEmpty()) {
            QVariantList b = binds;
            b << number << period;
            sql(QStringLiteral("update QVPAYE set ") + extra + QStringLiteral(" where P2NUMBER = ? and P2PERIOD = ?"), b);
        }
    }

    // Builds a screen, the plain one unless another type is given, and shows it without a modal
    // loop. Pending events are processed before it returns, so the caller finds the screen
    // settled. The caller owns it, and it is destroyed when the pointer goes out of scope.
    template <typename S = Tqvpayeallnewcalc>
    std::unique_ptr<S> open()
    {
        auto s = std::make_unique<S>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static QString money(double v) { return formatFloat(v, kMask); }
    // Brings a number to a width of five by filling with blanks on the left: "2" becomes four
    // blanks and a 2, while "00001" stays as it is.
    static QString padded(const QString& n) { return n.trimmed().rightJustified(5, QLatin1Char(' ')); }
    // A missing box is reported by name and gives an empty text, so the test goes on instead of
    // using a null pointer. EXPECT is needed because the ASSERT macros work only in functions
    // returning void.
    static QString text(PayeCalcScreen* s, const char* box)
    {
        QLineEdit* e = s->edit(QString::fromLatin1(box));
        EXPECT_NE(e, nullptr) << box;
        return e ? e->text() : QString();
    }
    // Asks isHidden rather than isVisible, so the answer is the widget's own state and does not
    // depend on whether its parents are shown. An unknown name is a failure in itself; otherwise a
    // misspelt one would satisfy an EXPECT_FALSE.
    static bool visible(PayeCalcScreen* s, const char* name)
    {
        if (QLineEdit* e = s->edit(QString::fromLatin1(name))) return !e->isHidden();
        if (QLabel* l = s->label(QString::fromLatin1(name))) return !l->isHidden();
        ADD_FAILURE() << "no widget " << name;
        return false;
    }
    // Puts the text in the period list and then calls the change handler itself. As the list is
    // editable, texts that are not among its entries can be tried this way too.
    void choosePeriod(PayeCalcScreen* s, const QString& p)
    {
        s->periodList()->setCurrentText(p);
        s->cmbpayperiodChange();
    }
    // Sends the key press straight to the widget, so the result does not hang on which widget has
    // the focus offscreen. Events caused by the key are processed before the caller checks
    // anything.
    void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    // Commits the data module's work before querying, so that the value is read after whatever the
    // screen has written.
    QVariant stored(const QString& sqltext, const QVariantList& binds = {})
    {
        dm().ibquorin.commit();
        return value(sqltext, binds);
    }
};

// Works on 00001 in period 3, where k is 3000, so the regular gross must read 3003 and the PAYE
// 3015. Since no two of the figures are equal, a box wired to a neighbouring field fails here.
TEST_F(PayeCalcScreens, TheDisplayOfAWorkingMatchesTheStoredRowFieldForField)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "PAYE Calculation Screen");
    EXPECT_EQ(s->calcperiod(), 3) << "the last updated period";
    EXPECT_EQ(s->currentEmployee(), "00001");
    ASSERT_TRUE(s->working().found());
    // Which box shows which stored field. Two boxes, edtexpregpaye and edtzimpaye, share
    // p2expregpaye on this screen; the forecasting screen fills several boxes of the same names
    // from other fields.
    const struct {
        const char* box;
        const char* field;
    } pairs[] = {{"edttotsalary", "p2salary"},   {"edttotregallow", "p2regallow"}, {"edtreggross", "p2reggross"},
                 {"edtextragross", "p2extragross"}, {"edtytdgross", "p2ytdgross"}, {"edtexpgross", "p2expgross"},
                 {"edttaxable", "p2taxable"},    {"edtpayebefore", "p2payebefore"}, {"edtnetpaye", "p2netpaye"},
                 {"edtaids", "p2naids"},         {"edtexpregpaye", "p2expregpaye"}, {"edtzimpaye", "p2expregpaye"},
                 {"edtzytdpaye", "p2ytdpaye"},   {"edtzpayeleft", "p2payeleft"},   {"edtzregpaye", "p2regpaye"},
                 {"edtpaye", "p2paye"},          {"edtpension", "p2pension"},     {"edtexppension", "p2exppension"},
                 {"edtytdpension", "p2ytdpension"}, {"edtnec", "p2nec"},           {"edtexpnec", "p2expnec"}};
    // The expected figures come from reading the stored row separately, not from the working the
    // screen holds.
    const PayeWorking w = readPayeWorking(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3);
    for (const auto& p : pairs) {
        EXPECT_EQ(text(s.get(), p.box), money(w.d(p.field))) << p.box << " <- " << p.field;
        EXPECT_TRUE(visible(s.get(), p.box)) << p.box;
    }
    // addWorking stores 12 less the period, so period 3 leaves 9.
    EXPECT_EQ(text(s.get(), "edtpdaysleft"), "9");
    EXPECT_EQ(ctx().c2pdaysleft, 9) << "the periods left of the working";
    // The tax table boxes use a mask without decimals, so money() would not match them.
    EXPECT_EQ(text(s.get(), "edtramt1"), formatFloat(w.d("p2ramt1"), QStringLiteral("#,###,###,##0")));
    EXPECT_EQ(text(s.get(), "edttamt2"), formatFloat(w.d("p2tamt2"), QStringLiteral("#,###,###,##0")));
    EXPECT_EQ(text(s.get(), "edtcumtax2"), formatFloat(w.d("p2cumtax2"), QStringLiteral("#,###,###,##0")));
    EXPECT_EQ(s->deductionsView(), "Y") << "opens on the tax table";
    // One currency: the total column alone, at its place, reading ZWG Paid.
    EXPECT_EQ(s->label(QStringLiteral("lbltotusd"))->text(), "ZWG Paid");
    // With one currency the total column stands at x 140; the test of a US dollar working expects
    // the same box at 370.
    EXPECT_EQ(s->edit(QStringLiteral("edtreggross"))->x(), 140);
    EXPECT_FALSE(visible(s.get(), "edtureggross"));
    EXPECT_FALSE(visible(s.get(), "lblpayesplit"));
    // The period's gross and net from the history.
    EXPECT_EQ(text(s.get(), "edtgross"), money(1003));
    EXPECT_EQ(text(s.get(), "edtnet"), money(803));
    // Bonus 500 of which 800 could be tax free: nothing taxed; subscriptions +5 and -5 are hidden.
    EXPECT_EQ(text(s.get(), "edtunused"), "0.00");
    EXPECT_FALSE(visible(s.get(), "edtcsubs"));
    EXPECT_FALSE(visible(s.get(), "lblsubs"));
}

// The last pay day shown must be that of the last normal run. From period 3 that means skipping
// bonus period 2 and showing 1015, the PAYE of period 1, instead of 2015.
TEST_F(PayeCalcScreens, PeriodThreeAfterABonusPeriodTwoShowsThePayeOfPeriodOne)
{
    auto s = open();
    ASSERT_EQ(s->calcperiod(), 3);
    EXPECT_TRUE(visible(s.get(), "lbllast"));
    const PayeWorking one = readPayeWorking(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 1);
    EXPECT_EQ(text(s.get(), "edtzlast"), money(one.d("p2paye")));
    EXPECT_TRUE(visible(s.get(), "lblbonus") == false) << "period 3 is a normal run";
    // Period 1 has no last pay day.
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_EQ(s->calcperiod(), 1);
    EXPECT_FALSE(visible(s.get(), "lbllast"));
}

// Moves through periods and employees in one long sequence, in which each step starts from where
// the one before ended. Changing a step in the middle changes what the later ones should expect.
TEST_F(PayeCalcScreens, PeriodAndEmployeeNavigation)
{
    auto s = open();
    // Only 00001 has a working in period 2, so from here the next-employee key has nowhere to go.
    choosePeriod(s.get(), QStringLiteral("2"));
    EXPECT_EQ(s->calcperiod(), 2);
    EXPECT_EQ(text(s.get(), "edtreggross"), money(2003));
    EXPECT_TRUE(visible(s.get(), "lblbonus")) << "period 2 was a separate bonus run";
    // Employee 2 has no working in period 2: F3 finds no other employee.
    key(s.get(), Qt::Key_F3);
    EXPECT_EQ(s->currentEmployee(), "00001");
    // Picking him in the grid says so and reads the last number again.
    dialogs->clear();
    // Row 1 of the grid is 00002. Unlike F3, which passes over him silently, a direct pick gives a
    // message and then reads 00001 again.
    s->dbgmasterCellClick(1);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No FDS PAYE calculation for Employee 00002 in Pay Period 2 of 2024 - Reading the last Number")))
        << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s->currentEmployee(), "00001");
    EXPECT_EQ(text(s.get(), "edtreggross"), money(2003));
    // Back in period 3 both have workings: F3 and F4 step between them.
    choosePeriod(s.get(), QStringLiteral("3"));
    key(s.get(), Qt::Key_F3);
    EXPECT_EQ(s->currentEmployee(), "00002");
    // 3000 for the period, 500 for the second employee and 3 for the field.
    EXPECT_EQ(text(s.get(), "edtreggross"), money(3503));
    // A period without the shown employee's working goes back to the period before.
    dialogs->clear();
    // This time the period gives way, not the employee: 00002 stays and the screen returns to
    // period 3. The period list has to be set back as well, or it would name a period that is not
    // shown.
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No FDS PAYE calculation for Employee 00002 in Pay Period 1 of 2024 - ReReading the last Period")));
    EXPECT_EQ(s->calcperiod(), 3);
    EXPECT_EQ(s->periodList()->currentText(), "3");
    key(s.get(), Qt::Key_F4);
    EXPECT_EQ(s->currentEmployee(), "00001");
    // Last Normal from period 3 skips the bonus run of period 2.
    s->btnlastpClick();
    EXPECT_EQ(s->calcperiod(), 1);
    s->btnnextpClick();
    EXPECT_EQ(s->calcperiod(), 3) << "Next Normal skips the bonus run too";
}

TEST_F(PayeCalcScreens, ATypedPeriodMustBeAWholeNumberOfTheList)
{
    auto s = open();
    // One text that is no number, one above the last period and one below the first. In each case
    // the period and the text of the list must both return to 3.
    for (const char* bad : {"abc", "99999", "0"}) {
        dialogs->clear();
        choosePeriod(s.get(), QString::fromLatin1(bad));
        EXPECT_EQ(s->calcperiod(), 3) << bad;
        EXPECT_EQ(s->periodList()->currentText(), "3") << bad;
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please choose a Pay Period from 1 to 3"))) << bad;
    }
    // A key that is no number is refused in the list.
    dialogs->clear();
    // The key is sent to the list's line edit, where typed characters arrive. The text must still
    // be "3" afterwards, which shows that the letter was refused and not merely reported.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(s->periodList()->lineEdit(), &letter);
    EXPECT_EQ(s->periodList()->currentText(), "3");
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
}

// The grid totals need converted amounts, which the screen stores when access is full. With
// enquiry access the same totals must appear while the converted columns of the history stay
// empty.
TEST_F(PayeCalcScreens, EnquiryAccessWritesNothingAndStillShowsTheTotals)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVCODATES set C3CURRENCY = 'E'");
    // Each history row now converts to a gross of 200 / 10 = 20 and a PAYE of 40 / 10 = 4. The two
    // periods before period 3 give 40.00 and 8.00, and their US dollar gross gives 2 x 50 =
    // 100.00.
    sql("update QVTRAN set T1ZIMORUSD = 'U', T1RTGROSS = 200, T1RTBEN = 0, T1RTPAYE = 40, T1NSTGROSS = 50, T1NSTPAYE = 5");
    ctx().accesslevel = QStringLiteral("E");
    {
        auto s = open();
        EXPECT_EQ(text(s.get(), "edtgridgross"), "40.00") << "two rows before period 3 at rate 10";
        EXPECT_EQ(text(s.get(), "edtgridpaye"), "8.00");
        EXPECT_EQ(text(s.get(), "edtgridusdgross"), "100.00");
        // Not limited to the earlier periods: all three rows of the employee count, 3 x 200.
        EXPECT_EQ(text(s.get(), "edttruezwlgross"), "600.00");
        EXPECT_TRUE(visible(s.get(), "edtgridgross"));
        s->close();
    }
    // Counted after the screen is closed and destroyed, so anything it wrote while closing would
    // be found too.
    EXPECT_EQ(stored("select count(*) from QVTRAN where T1CONVERTEDPAYE is not null or T1CONVERTEDGROSS is not null").toInt(), 0);

    // With full access the same display writes the conversions.
    ctx().accesslevel = QStringLiteral("Y");
    {
        auto s = open();
        s->close();
    }
    // The single rows hold the converted amounts, 200 / 10 here and 40 / 10 for the PAYE below.
    EXPECT_DOUBLE_EQ(stored("select T1CONVERTEDGROSS from QVTRAN where T1NUMBER = '00001' and T1PERIOD = 1").toDouble(), 20);
    EXPECT_DOUBLE_EQ(stored("select T1CONVERTEDPAYE from QVTRAN where T1NUMBER = '00001' and T1PERIOD = 2").toDouble(), 4);
}

// The grid totals cover the periods before the one shown. Period 1 has none, so they must fall
// back to zero rather than keep the sums shown for period 3.
TEST_F(PayeCalcScreens, ScreenPeriodOneHasNoGridTotals)
{
    sql("update QVCODATES set C3CURRENCY = 'E'");
    sql("update QVTRAN set T1ZIMORUSD = 'U', T1RTGROSS = 200, T1RTPAYE = 40, T1NSTGROSS = 50");
    auto s = open();
    choosePeriod(s.get(), QStringLiteral("1"));
    ASSERT_EQ(s->calcperiod(), 1);
    EXPECT_EQ(text(s.get(), "edtgridgross"), "0.00");
    EXPECT_EQ(text(s.get(), "edtgridpaye"), "0.00");
    // The year's gross does not depend on the chosen period, so it is still 3 x 200.
    EXPECT_EQ(text(s.get(), "edttruezwlgross"), "600.00") << "every two-currency row of the year";
}

// To show a working the screen puts that period's values into the shared context. They must be
// restored however the screen is left, because other screens read the same context.
TEST_F(PayeCalcScreens, TheValuesChangedForTheDisplayAreGivenBackOnClosing)
{
    Context& c = ctx();
    // What the context holds before the screen opens (the menu's company state).
    c.c2paydate = QStringLiteral("01/01/2000");
    c.c2f6 = QStringLiteral("N");
    // These values are chosen to differ from what the display sets: period 2 leaves 10 pay days
    // and has rate 10, so finding 77 and 3.5 afterwards can only mean that the old values came
    // back.
    c.c2pdaysleft = 77;
    c.c3crossrate = 3.5;
    c.semester = 1;
    c.bandupper[1] = 123;
    auto t = open();
    choosePeriod(t.get(), QStringLiteral("2"));
    // Before the closing is tested, these checks make sure the context really was changed;
    // otherwise the later ones would pass without proving anything.
    EXPECT_EQ(c.c2f6, "Y");
    EXPECT_EQ(c.c2pdaysleft, 10);
    EXPECT_EQ(c.c2paydate, "15/02/2024");
    EXPECT_DOUBLE_EQ(c.c3crossrate, 10);
    t->close();
    EXPECT_EQ(c.c2pdaysleft, 77);
    EXPECT_EQ(c.c2paydate, "01/01/2000");
    EXPECT_EQ(c.c2f6, "N");
    EXPECT_DOUBLE_EQ(c.c3crossrate, 3.5);
    EXPECT_EQ(c.semester, 1);
    EXPECT_DOUBLE_EQ(c.bandupper[1], 123) << "the prepared tax working too";

    // Leaving by Esc gives them back as well.
    auto u = open();
    // The first closing has already restored the context, so the same starting values hold for
    // this second round without being set again.
    choosePeriod(u.get(), QStringLiteral("2"));
    key(u.get(), Qt::Key_Escape);
    EXPECT_FALSE(u->isVisible());
    EXPECT_EQ(c.c2pdaysleft, 77);
}

// No answer is set for the question, yet the PDF is written: the fixture's dialogs answer Yes
// unless told otherwise.
TEST_F(PayeCalcScreens, ThePdfOfTheWorking)
{
    auto s = open();
    ctx().p7flag109 = QStringLiteral("Y");   // the spreadsheet kind of the file names
    dialogs->clear();
    s->btnpdfClick();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create a PDF of this Report?")));
    // The two file names differ only in their ending: with p7flag109 at "Y" the output name ends
    // in .xls, while the PDF keeps its own .pdf.
    EXPECT_TRUE(s->outputFileName().endsWith(QStringLiteral(" 2024 Per 3.xls"))) << s->outputFileName().toStdString();
    EXPECT_TRUE(s->outputFileName().startsWith(QStringLiteral("ABC Emp 00001 PAYE Calc"))) << s->outputFileName().toStdString();
    const QString pdf = s->pdfFileName();
    ASSERT_TRUE(pdf.endsWith(QStringLiteral(" 2024 Per 3.pdf"))) << pdf.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    const QString all = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    const PayeWorking w = readPayeWorking(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3);
    // Each entry is a caption followed by its value as they appear on one line of the page. The
    // printed "Exp Regular PAYE" comes from p2payebefore (3008), not from p2expregpaye (3011).
    for (const QString& want : {QStringLiteral("PAYE Calculation for FDS Employees"), QStringLiteral("Employee 1 / 00001"),
                                QStringLiteral("Tendai Moyo"), QStringLiteral("Print Period 3"), QStringLiteral("Pay Days Left 9"),
                                QStringLiteral("Regular Income ") + formatFloat(w.d("p2reggross"), QStringLiteral("##,###,###,##0.00")),
                                QStringLiteral("Current PAYE to pay ") + formatFloat(w.d("p2paye"), QStringLiteral("##,###,###,##0.00")),
                                QStringLiteral("Exp Regular PAYE ") + formatFloat(w.d("p2payebefore"), QStringLiteral("##,###,###,##0.00")),
                                QStringLiteral("Standard Deductions"), QStringLiteral("Tax Tables"), QStringLiteral("End of Report")})
        EXPECT_TRUE(all.contains(want)) << want.toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Total US$"))) << "one currency: no two-currency headings";
}

// A PDF is created first and its content replaced by "old", so that the test can see whether a
// failed second attempt touches it.
TEST_F(PayeCalcScreens, APdfThatCannotBeWrittenLeavesTheOldFile)
{
    auto s = open();
    s->btnpdfClick();
    const QString pdf = s->pdfFileName();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    {
        // The braces close the file, and so write it out, before the screen tries again.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("old");
    }
    // The new file cannot be written beside it.
    ASSERT_TRUE(QDir().mkpath(pdf + QStringLiteral(".part")));
    // A directory now occupies the .part name, so no file can be opened for writing under it. The
    // attempt fails before the finished name is reached, and the existing PDF keeps its content.
    dialogs->clear();
    s->btnpdfClick();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Error Cannot Create PDF File ") + pdf + QStringLiteral(" Please Press Enter to continue without it")))
        << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(s->currentEmployee(), "00001") << "the screen carries on";
}

TEST_F(PayeCalcScreens, AFinalRunOfTheSecondSemesterPrintsItsCaption)
{
    // All three columns go into the printed caption test: the final run, the kind "R" and semester
    // 2. They are changed before the screen opens and reads the period.
    sql("update QVCODATES set C3FINALFDS = 'Y', C3ZFINALFDS = 'R', C3SEM = '2' where C3PERIOD = 3");
    auto s = open();
    s->btnpdfClick();
    ASSERT_TRUE(QFileInfo::exists(s->pdfFileName()));
    const QString all = qvtest::pdfPageLines(s->pdfFileName(), 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Final FDS Run Semester 2 - Just ZWL Periods"))) << all.toStdString();
}

// With US dollars paid the form takes its two-currency layout: extra columns, other captions and
// the total column moved to the right.
TEST_F(PayeCalcScreens, AUsDollarWorkingShowsItsSplitLineAndColumns)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVCODATES set C3CURRENCY = 'E'");
    // P2ZPAYE is set to 12 while P2PAYE keeps 3015, so edtpaye reading 12 proves that the screen
    // changed its source field. Likewise P2MAKEANNUAL is 12 and P2USPERIODS 10, to tell the two
    // apart in the caption.
    sql("update QVPAYE set P2ZIMORUSD = 'U', P2MONEYUSED = 'U', P2ZPAYE = 12, P2NSTPRATA = 40, P2NSTSAL = 300, P2USPERIODS = 10, "
        "P2NSTPAYE = 7, P2NSTGR = 400, P2NSTNET = 350, P2MAKEANNUAL = 12");
    auto s = open();
    EXPECT_EQ(s->label(QStringLiteral("lblpayesplit"))->text(), "40% Exp Actual Income in US$");
    EXPECT_TRUE(visible(s.get(), "lblpayesplit"));
    EXPECT_EQ(s->label(QStringLiteral("lbltotusd"))->text(), "Total US$");
    EXPECT_EQ(s->edit(QStringLiteral("edtreggross"))->x(), 370);
    EXPECT_TRUE(visible(s.get(), "edtnstsal"));
    EXPECT_EQ(text(s.get(), "edtnstsal"), money(300));
    EXPECT_EQ(text(s.get(), "edtpaye"), money(12)) << "the ZWG PAYE of a two-currency working";
    EXPECT_EQ(text(s.get(), "edtnstpaye"), money(7));
    EXPECT_TRUE(visible(s.get(), "edtnstpaye"));
    EXPECT_EQ(s->label(QStringLiteral("lbluperiods"))->text(), "Expecting 12 US$ Periods") << "monthly: p2makeannual";
}

// For a weekly company the expected periods are a sum, not a stored field: 10 US dollar periods so
// far and 42 left make 52.
TEST_F(PayeCalcScreens, AWeeklyWorkingCountsItsUsPeriodsWithThoseLeft)
{
    sql("update QVCOMPANY set C2PAID = 'W'");
    sql("update QVPAYE set P2MONEYUSED = 'U', P2ZPAYE = 1, P2USPERIODS = 10, P2PDAYSLEFT = 42");
    auto s = open();
    EXPECT_EQ(s->label(QStringLiteral("lbluperiods"))->text(), "Expecting 52 US$ Periods");
}

// ---- forecasting and averaging ----

TEST_F(PayeCalcScreens, TheMenuChoiceAndTheRegisteredScreens)
{
    // Fills the registry of screens; creating one by name works only after this.
    installPayrollScreens();
    for (const char* name : {"Tqvpayeallnewcalc", "Tqvpayezimracalc", "Tqvpayaveragecalc"}) EXPECT_TRUE(screens().has(QString::fromLatin1(name))) << name;
    // The registry hands back a plain QDialog without a parent, so the test takes ownership and
    // checks the real class with a cast.
    std::unique_ptr<QDialog> avg(screens().create(QStringLiteral("Tqvpayaveragecalc"), nullptr));
    ASSERT_NE(dynamic_cast<Tqvpayaveragecalc*>(avg.get()), nullptr);
    avg->show();
    QApplication::processEvents();
    EXPECT_EQ(avg->windowTitle(), "Averaging PAYE Calculation Screen");
}

TEST_F(PayeCalcScreens, TheForecastingMaskShowsFourDecimalsOnRequest)
{
    // The forecasting screen shows a working itself only when P2ZIMRAWAY is "Y"; with "N" it hands
    // the employee to the plain screen. That is why the forecasting tests start with this update.
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2REGGROSS = 1234.56789 where P2NUMBER = '00001' and P2PERIOD = 3");
    auto s = open<Tqvpayezimracalc>();
    EXPECT_EQ(s->windowTitle(), "Forecasting PAYE Calculation Screen");
    // 1234.56789 rounds to 1,234.57 with two decimals and to 1,234.5679 with four.
    EXPECT_EQ(text(s.get(), "edtreggross"), "1,234.57");
    s->maskBox()->setCurrentText(QStringLiteral("Yes"));
    s->cmbmaskChange();
    EXPECT_EQ(text(s.get(), "edtreggross"), "1,234.5679");
    // A text that is neither Yes nor No counts as No, so the figure goes back to two decimals.
    s->maskBox()->setCurrentText(QStringLiteral("maybe"));
    s->cmbmaskChange();
    EXPECT_EQ(s->maskBox()->currentText(), "No");
    EXPECT_EQ(text(s.get(), "edtreggross"), "1,234.57");
}

// Runs the mask box through its own events, not through cmbmaskChange, to show that focus,
// double-click and leaving are connected to the common yes/no handling.
TEST_F(PayeCalcScreens, TheForecastingMaskBoxIsAnEverydayYesNoBox)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2REGGROSS = 1234.56789 where P2NUMBER = '00001' and P2PERIOD = 3");
    auto s = open<Tqvpayezimracalc>();
    QComboBox* box = s->maskBox();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(ctx().entrytext, "No") << "entering the box keeps its text";
    // Emptied first, so that the "Y" found after the double-click must have been set by it.
    ctx().resulttext.clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dbl);
    EXPECT_EQ(box->currentText(), "Yes") << "a double-click turns the box over";
    EXPECT_EQ(ctx().resulttext, "Y");
    EXPECT_EQ(text(s.get(), "edtreggross"), "1,234.5679");
    QApplication::sendEvent(box, &dbl);
    EXPECT_EQ(box->currentText(), "No");
    EXPECT_EQ(text(s.get(), "edtreggross"), "1,234.57");
    // Typing and leaving are imitated by setting the edit text and emitting the line edit's
    // signal, as there is no real focus change here.
    box->setEditText(QStringLiteral("perhaps"));
    emit box->lineEdit()->editingFinished();
    EXPECT_EQ(box->currentText(), "No") << "a typed text outside the list";
}

TEST_F(PayeCalcScreens, TheForecastingScreenShowsZimrasPayeOfTheMonth)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y'");
    // The row is for month 3, the month in which period 3 is paid. The box shows the ZWG tax plus
    // its aids levy, 200 + 6 = 206; the US dollar amounts are not part of it.
    sql("insert into QVZIMRATAX (Z2COMP, Z2NUMBER, Z2YEAR, Z2MONTH, Z2ZIMUSD, Z2ZIMUAIDS, Z2ZIMZWG, Z2ZIMZAIDS) values "
        "('ABC', '00001', 2024, 3, 10, 0.3, 200, 6)");
    auto s = open<Tqvpayezimracalc>();
    EXPECT_TRUE(visible(s.get(), "lblzimratax"));
    EXPECT_EQ(text(s.get(), "edtzzimratax"), "206");
    // No row for the month of period 1: neither box nor caption.
    choosePeriod(s.get(), QStringLiteral("1"));
    ASSERT_EQ(s->calcperiod(), 1);
    EXPECT_FALSE(visible(s.get(), "lblzimratax"));
    EXPECT_FALSE(visible(s.get(), "edtzzimratax"));
}

// The forecasting screen cannot show a working stamped "N". It opens the plain screen on the same
// employee and period and afterwards returns to the period it showed before.
TEST_F(PayeCalcScreens, AWorkingOfTheOlderMethodIsHandedToThePlainScreen)
{
    installPayrollScreens();
    sql("update QVPAYE set P2ZIMRAWAY = 'Y'");
    sql("update QVPAYE set P2ZIMRAWAY = 'N' where P2PERIOD = 1");
    QString shownEmployee;
    int shownPeriod = 0;
    // Takes the place of the modal loop, which would otherwise block the test. It shows the plain
    // screen just long enough to note what it was given, and then closes it.
    screens().setModalRunner([&](QDialog* d) {
        auto* plain = dynamic_cast<Tqvpayeallnewcalc*>(d);
        EXPECT_NE(plain, nullptr);
        if (plain) {
            plain->show();
            QApplication::processEvents();
            shownEmployee = plain->currentEmployee();
            shownPeriod = plain->calcperiod();
            plain->close();
        }
        return 0;
    });
    auto s = open<Tqvpayezimracalc>();
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_EQ(shownEmployee, "00001");
    EXPECT_EQ(shownPeriod, 1);
    EXPECT_EQ(s->calcperiod(), 3) << "back at the period this screen showed";
    EXPECT_EQ(s->periodList()->currentText(), "3");
    EXPECT_EQ(s->currentEmployee(), "00001");
    // The runner refers to local variables of this test, so it must be taken out before they go.
    screens().setModalRunner({});
}

// Unlike the forecasting screen, the averaging screen does not hand an older working over. It
// gives a message and reads the previous period again.
TEST_F(PayeCalcScreens, TheAveragingScreenGoesBackFromAWorkingOfTheOlderMethod)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2ZIMORUSD = 'U', P2MONEYUSED = 'U', P2ZPAYE = 3, P2NSTPRATA = 33.3333");
    sql("update QVPAYE set P2ZIMRAWAY = 'N' where P2PERIOD = 1");
    sql("update QVCODATES set C3CURRENCY = 'E'");
    sql("update QVPARAM set P7FLAG122 = 'E'");
    auto s = open<Tqvpayaveragecalc>();
    // 33.3333 is shown with two decimals here; the forecasting screen shows the same value with
    // four.
    EXPECT_EQ(s->label(QStringLiteral("lblpayesplit"))->text(), "33.33% Exp Actual Income in US$");
    EXPECT_FALSE(visible(s.get(), "edtpdaysleft")) << "the averaging screen shows no periods left";
    dialogs->clear();
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Old Method Used for last period - See Useful Options for layout - ReReading the last Period")))
        << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s->calcperiod(), 3);
    EXPECT_EQ(s->currentEmployee(), "00001");
}

} // namespace

// ---- choices, look-ups and messages ----

TEST_F(PayeCalcScreens, APickedEmployeeWithoutHistoryInThePeriodAsksForTheNextValidOne)
{
    // Employee 3 left before period 3: no history row there.
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1ENDYR, M1ENDDM, M1CURRENT, M1TAXIND) values "
        "('ABC', '00003', 'Zulu', 'Ann', '  1', 'ADMIN', 0, 0, 'Y', 'A')");
    auto s = open();
    // Finds the grid row by the number in column 1, so the test does not depend on where the new
    // employee is sorted. It gives -1 when he is not listed, which the assertion below catches.
    const int row = [&] {
        for (int r = 0; r < s->employeeGrid()->rowCount(); ++r)
            if (s->employeeGrid()->item(r, 1)->text() == QLatin1String("00003")) return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    const QString question = QStringLiteral("No FDS PAYE calculation for Employee 00003 in Pay Period 3 of 2024 Find Next Valid Employee?");
    // With No the screen keeps the employee it was showing.
    dialogs->answer(Answer::No);
    s->dbgmasterCellClick(row);
    EXPECT_TRUE(dialogs->saw(question));
    EXPECT_EQ(s->currentEmployee(), "00001");
    // Yes after a pick: the employee shown before comes back.
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    s->dbgmasterCellClick(row);
    EXPECT_TRUE(dialogs->saw(question));
    EXPECT_EQ(s->currentEmployee(), "00001");
    // Not only the number but also the figures must be those of 00001 again.
    EXPECT_EQ(text(s.get(), "edtreggross"), money(3003));
    // The name look-up picks the same way.
    s->nameLookup()->setCurrentIndex(1);
    // Setting the index alone does not stand for a click, so the handler is called as well. The
    // number in the list data may have another width, hence padded() in the comparison.
    s->dblpnameClick(1);
    EXPECT_EQ(s->currentEmployee(), padded(s->nameLookup()->itemData(1).toString()));
}

// Tests the fallback of the fallback. The picked employee has no working, and the one to return to
// has lost his in the meantime. The screen must name the problem and stay usable, not end in a
// loop or ask for a restart.
TEST_F(PayeCalcScreens, AWorkingThatCannotBeReadAgainIsNamedAndTheScreenStays)
{
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1ENDYR, M1ENDDM, M1CURRENT, M1TAXIND) values "
        "('ABC', '00003', 'Zulu', 'Ann', '  1', 'ADMIN', 0, 0, 'Y', 'A')");
    // A history row with no working beside it: pay generation stores the working of everyone it
    // pays whose tax indicator is neither "C" nor "D", so no run leaves this employee without one.
    sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE) values ('ABC', '00003', 2024, 3, '25/03/2024')");
    auto s = open();
    ASSERT_EQ(s->currentEmployee(), "00001");
    // Deleted only after the screen has shown it. If it went earlier, the screen would not open on
    // 00001 at all.
    sql("delete from QVPAYE where P2NUMBER = '00001'");
    dialogs->clear();
    s->dbgmasterCellClick(2);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No FDS PAYE calculation for Employee 00003 in Pay Period 3 of 2024 - Reading the last Number")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("The PAYE working of Employee 00001 for Pay Period 3 of 2024 cannot be read again: please "
                                            "choose another employee or period")))
        << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Please restart this program")));
    EXPECT_TRUE(s->isVisible());
    // Another employee can still be chosen.
    key(s.get(), Qt::Key_F3);
    // 00002 still has his working of period 3, so the screen can leave the broken state.
    EXPECT_EQ(s->currentEmployee(), "00002");
}

// The number box is tried with each kind of employee in turn, and the last one accepted is what a
// refused number falls back to. The order of the steps therefore matters.
TEST_F(PayeCalcScreens, ATypedEmployeeNumber)
{
    sql("update QVMASTER set M1TAXIND = 'C' where M1NUMBER = '00002'");
    sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1ENDYR, M1ENDDM, M1CURRENT, M1TAXIND, M1PAYE) values "
        "('ABC', '00003', 'Zulu', 'Ann', '  1', 'ADMIN', 0, 0, 'Y', 'E', 321)");
    // A history row with no working beside it: pay generation stores the working of everyone it
    // pays whose tax indicator is neither "C" nor "D" (this one's is "E"), so no run makes it.
    sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE) values ('ABC', '00003', 2024, 3, '25/03/2024')");
    auto s = open();
    QLineEdit* box = s->edit(QStringLiteral("edtempno"));
    // Stands for typing a number and leaving the box: it sets the text and calls the exit handler
    // directly, without moving the focus.
    auto type = [&](const QString& t) {
        box->setText(t);
        s->edtempnoExit();
    };
    // A tax indicator "E": the description, the master record's PAYE and the tax table only.
    type(QStringLiteral("00003"));
    EXPECT_EQ(s->currentEmployee(), "00003");
    EXPECT_EQ(text(s.get(), "edttaxind"), "Fixed 20% Commission");
    EXPECT_EQ(text(s.get(), "edtpaye"), money(321));
    // An employee with indicator "E" has no working, so the working's boxes have to be empty and
    // must not keep the figures of 00001 shown before.
    EXPECT_EQ(text(s.get(), "edtreggross"), "");
    // A number not on file brings the employee before back.
    type(QStringLiteral("00009"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid Employee Number")));
    // The employee to return to is now 00003, accepted one step earlier, and not the one the
    // screen opened on.
    EXPECT_EQ(s->currentEmployee(), "00003");
    // An overwritten PAYE ("C"): Yes recalls the last employee.
    dialogs->answer(Answer::Yes);
    type(QStringLiteral("00002"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("The PAYE was overwritten for this Employee - Recall Last Employee")));
    EXPECT_EQ(s->currentEmployee(), "00003");
    // After a change of period a typed number is not read.
    type(QStringLiteral("00001"));
    EXPECT_EQ(s->currentEmployee(), "00001");
    choosePeriod(s.get(), QStringLiteral("1"));
    type(QStringLiteral("00002"));
    // 00001 staying is the result of the typed number being ignored: no question about the
    // overwritten PAYE of 00002 has to be answered here.
    EXPECT_EQ(s->currentEmployee(), "00001");
    // No to the overwritten-PAYE question closes the screen.
    auto t = open();
    // The answer is set after the screen is open, so it is kept for the question asked on leaving
    // the number box.
    dialogs->answer(Answer::No);
    t->edit(QStringLiteral("edtempno"))->setText(QStringLiteral("00002"));
    t->edtempnoExit();
    EXPECT_FALSE(t->isVisible());
}

TEST_F(PayeCalcScreens, TheDeductionsViewStepsThroughItsPanels)
{
    auto s = open();
    QPushButton* b = s->findChild<QPushButton*>(QStringLiteral("btnoptions"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "Show Std Dedns");
    // For each click: the view reached, the caption the button then carries and the widget that
    // must be showing. The caption names the panel the next click will bring. Five clicks lead
    // round to the tax table, where the screen started.
    const struct {
        const char* view;
        const char* caption;
        const char* shown;
    } steps[] = {{"S", "Show Curr Dedns", "dbgmtd"}, {"D", "Show Med Expenses", "dbgless"}, {"M", "Show YTD Dedns", "dbgmedexp"},
                 {"N", "Show Tax Tables", "dbgntran"}, {"Y", "Show Std Dedns", "pnltaxtable"}};
    for (const auto& k : steps) {
        b->click();
        EXPECT_EQ(s->deductionsView(), QString::fromLatin1(k.view));
        EXPECT_EQ(b->text(), QString::fromLatin1(k.caption));
        QWidget* w = s->findChild<QWidget*>(QString::fromLatin1(k.shown));
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isHidden()) << k.shown;
    }
}

TEST_F(PayeCalcScreens, SeeYtdPreviewsTheYearToDateAllowancesAfterItsQuestion)
{
    // Takes the place of the preview window and keeps the lines of the first page. It writes to a
    // list owned by the test, so the viewer has to be removed before the test ends.
    struct Viewer : rep::ReportViewer {
        QStringList* lines;
        explicit Viewer(QStringList* l) : lines(l) {}
        void preview(const rep::Document& doc, int) override { *lines = rep::pageLines(doc, 0); }
    };
    QStringList lines;
    rep::setReportViewer(std::make_unique<Viewer>(&lines));
    // Flattens the whole allowance table into one list of texts. The fixed order makes two
    // readings comparable, so a changed, added or missing value shows up as a difference.
    auto rows = [] {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvytdallow order by y1number, y1year, y1period, y1seq"));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i) out << q.value(i).toString();
        return out;
    };
    const QStringList before = rows();
    auto s = open();
    QPushButton* b = s->findChild<QPushButton*>(QStringLiteral("btnshowytd"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isHidden()) << "an FDS employee in the normal call";
    const QString filterBefore = dm().qvytdallowtbl.filter();
    dialogs->clear();
    dialogs->answer(Answer::No);
    b->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to Preview these YTD Allowances?")));
    EXPECT_TRUE(lines.isEmpty()) << "No previews nothing";
    // The question comes before the filter is set, so No leaves no trace on the shared table.
    EXPECT_EQ(dm().qvytdallowtbl.filter(), filterBefore) << "No leaves the filter";
    dialogs->answer(Answer::Yes);
    b->click();
    const QString shown = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Employee YTD Allowances"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Periods "))) << shown.toStdString();
    // After Yes the filter is still in place although the preview is over; code that uses this
    // table next must set its own range.
    EXPECT_TRUE(dm().qvytdallowtbl.filter().contains(QStringLiteral("y1period >=  "))) << "the range stays on the allowance table";
    EXPECT_EQ(s->currentEmployee(), "00001");
    EXPECT_EQ(s->calcperiod(), 3);
    EXPECT_EQ(text(s.get(), "edtreggross"), money(3003));
    EXPECT_EQ(rows(), before) << "no stored line rewritten";
    rep::setReportViewer({});
}

TEST_F(PayeCalcScreens, ChoosingATaxYearWithoutWorkings)
{
    // This row makes 2023 a year with a pay period, while no working is stored for it. The year
    // can be chosen but has nothing to show.
    sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2023, 1, '25/01/2023')");
    auto s = open();
    // The range dialog is a hook shared by the whole program. It is replaced by one that chooses
    // 2023 and reports success, and the saved one is put back at the end so that later tests get
    // the real one.
    const auto saved = rangeDialogs().showperiodrange;
    rangeDialogs().showperiodrange = [] {
        ctx().viewyear = 2023;
        return true;
    };
    dialogs->answer(Answer::Yes);
    s->edtscryearClick();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no PAYE Calculation Records for 2023 Would you like to choose another year?")));
    EXPECT_TRUE(s->isVisible());
    // The figures of 2024 must be gone, since the year on the screen no longer matches them.
    EXPECT_EQ(text(s.get(), "edtreggross"), "");
    dialogs->answer(Answer::No);
    s->edtscryearClick();
    EXPECT_FALSE(s->isVisible()) << "No closes the screen";
    rangeDialogs().showperiodrange = saved;
}

TEST_F(PayeCalcScreens, TheZimraPageIsOpenedAfterTheQuestion)
{
    QString opened;
    // Catches the link, so no browser is started. The function refers to a local variable and is
    // removed again at the end of the test.
    setWebLinkOpener([&](const QString& link) { opened = link; });
    auto s = open();
    dialogs->answer(Answer::No);
    s->btnzimraClick();
    EXPECT_TRUE(opened.isEmpty());
    dialogs->answer(Answer::Yes);
    s->btnzimraClick();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to visit the Zimra Website?")));
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/profile/2009-final-deduction-system-year-end-procedures"))) << opened.toStdString();
    setWebLinkOpener({});
}

// The stored fields get values from 901 upwards, each different and outside the range addWorking
// uses, so a box that still reads the plain screen's field is noticed.
TEST_F(PayeCalcScreens, TheForecastingPanelShowsTheStoredSplitFields)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVCODATES set C3CURRENCY = 'E'");
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2ZIMORUSD = 'U', P2MONEYUSED = 'U', P2ZPAYE = 12, P2NSTSAL = 300, P2ALLGROSS = 901, "
        "P2ALLUGROSS = 902, P2ALLZGROSS = 903, P2ZCONVPENCRED = 904, P2UCPENCRED = 905, P2ZCPENCRED = 906, P2IPAYE = 907, "
        "P2REGUGROSS = 908, P2REGZGROSS = 909, P2NEXPREGPAYE = 910, P2ZIMPAYE = 911, P2NSTPRATA = 33.3333, P2USHORT = 4, P2ZSHORT = 6");
    auto s = open<Tqvpayezimracalc>();
    const PayeWorking w = readPayeWorking(QStringLiteral("ABC"), QStringLiteral("00001"), 2024, 3);
    const QString m = payescreen::kPanelAmountMask;
    // Several names mean something else than on the plain screen: edtexpgross shows p2allgross,
    // edtpaye shows p2zpaye and edtzimpaye shows p2zimpaye. edtapayeleft and edtpayeleft both show
    // p2payeleft.
    const struct {
        const char* box;
        const char* field;
    } pairs[] = {{"edtexpgross", "p2allgross"},     {"edtexpnincome", "p2allugross"}, {"edtexpzincome", "p2allzgross"},
                 {"edtotcpencred", "p2zconvpencred"}, {"edtbpayeleft", "p2ipaye"},   {"edtapayeleft", "p2payeleft"},
                 {"edtpayeleft", "p2payeleft"},     {"edtytdpaye", "p2ytdpaye"},     {"edttaxable", "p2taxable"},
                 {"edtpaye", "p2zpaye"},           {"edtzimpaye", "p2zimpaye"},     {"edtnexpregpaye", "p2nexpregpaye"},
                 {"edtureggross", "p2regugross"},  {"edtzreggross", "p2regzgross"}, {"edtreggross", "p2reggross"},
                 {"edtpayebefore", "p2payebefore"}, {"edtexpregpaye", "p2expregpaye"}, {"edtnetpaye", "p2netpaye"}};
    for (const auto& p : pairs) EXPECT_EQ(text(s.get(), p.box), formatFloat(w.d(p.field), m)) << p.box << " <- " << p.field;
    // The total salary is added up on the screen: the US dollar part of 300 and the stored 3001
    // make 3301.
    EXPECT_EQ(text(s.get(), "edttotsalary"), formatFloat(300 + w.d("p2salary"), m));
    EXPECT_EQ(s->label(QStringLiteral("lblpayesplit"))->text(), "33.3333% Exp Actual Income in US$");
    EXPECT_EQ(s->label(QStringLiteral("lbltotusd"))->text(), "Total US$");
    // Short time of the working.
    EXPECT_TRUE(visible(s.get(), "lblstime"));
    EXPECT_EQ(s->label(QStringLiteral("lblshort"))->text(), "Days");
    EXPECT_EQ(text(s.get(), "edtushort"), "4");
}

// The same box is checked in a normal run first, so that its being hidden in period 2 is due to
// the bonus run and not to the screen as such.
TEST_F(PayeCalcScreens, TheAveragingScreenHidesThePayeToPayInABonusRun)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y'");
    auto s = open<Tqvpayaveragecalc>();
    EXPECT_TRUE(visible(s.get(), "edtpaye"));
    choosePeriod(s.get(), QStringLiteral("2"));
    ASSERT_EQ(s->calcperiod(), 2);
    EXPECT_FALSE(visible(s.get(), "edtpaye")) << "period 2 was a separate bonus run";
    EXPECT_EQ(s->label(QStringLiteral("lblbpayeleft"))->text(), "Cumulative PAYE");
}

TEST_F(PayeCalcScreens, TheSortChooserOrdersTheList)
{
    // As Banda, 00002 comes before Moyo by surname but after him by number, so the two orders can
    // be told apart.
    sql("update QVMASTER set M1NAME = 'Banda' where M1NUMBER = '00002'");
    auto s = open();
    EXPECT_EQ(s->employeeGrid()->item(0, 1)->text(), "00001");
    s->sortChooser()->setCurrentText(QStringLiteral("Surname"));
    EXPECT_EQ(s->employeeGrid()->item(0, 1)->text(), "00002");
    EXPECT_EQ(s->nameLookup()->itemText(0), "Banda, Tendai");
    // 00001 now stands in the second row, so Prior leads to 00002. In number order there would be
    // nobody before him.
    key(s.get(), Qt::Key_F4);
    EXPECT_EQ(s->currentEmployee(), "00002") << "Prior follows the order of the list";
}

// A generated period is not yet in the history. Its gross and net come from the master record, its
// version from the company totals, and other grids and buttons are shown than for a closed period.
TEST_F(PayeCalcScreens, APeriodGeneratedButNotUpdatedIsShownFromTheCurrentTables)
{
    // The first flag says the period has been generated, the second that it has not been updated.
    // Only then does the screen offer period 4.
    sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG88 = 'N'");
    // The generated period's totals stamped by release "7.4", another than its history's stamp
    // "v1" and than the closed periods' totals: this program stamps every period it pays with its
    // one release, so no run of it makes this stamp beside those.
    sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7BONUSRUN, C7REL) values ('ABC', '999', 2024, 4, 'N', '7.4')");
    addWorking(QStringLiteral("00001"), 4);
    auto s = open();
    EXPECT_EQ(s->calcperiod(), 4) << "the current period";
    EXPECT_EQ(s->periodList()->count(), 4);
    // The working of period 4 that was added above: 4000 + 3.
    EXPECT_EQ(text(s.get(), "edtreggross"), money(4003));
    EXPECT_EQ(text(s.get(), "edtgross"), money(1000)) << "gross and net of the master record";
    EXPECT_EQ(text(s.get(), "edtnet"), money(900));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("dbgearn"))->isHidden());
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("dbgallow"))->isHidden());
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("btnytdstaff"))->isHidden());
    EXPECT_EQ(s->label(QStringLiteral("lblversion"))->text(), "Version 7.4");
    // A closed period is read from the history, with the version of the employee's own row.
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_EQ(s->calcperiod(), 1);
    // 1001 is the history gross of period 1, while the master record still says 1000, so the
    // source has really changed.
    EXPECT_EQ(text(s.get(), "edtgross"), money(1001));
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("dbgearn"))->isHidden());
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("btnytdstaff"))->isHidden());
    EXPECT_EQ(s->label(QStringLiteral("lblversion"))->text(), "Version v1");
}

TEST_F(PayeCalcScreens, TheForecastingScreenTakesTheVersionOfTheCompanyTotals)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y'");
    auto s = open<Tqvpayezimracalc>();
    choosePeriod(s.get(), QStringLiteral("1"));
    ASSERT_EQ(s->calcperiod(), 1);
    EXPECT_EQ(s->label(QStringLiteral("lblversion"))->text(), "Version 7.1") << "not the employee's own row's v1";
}

// Moves from a two-currency working with an add-back to a one-currency working on the same open
// screen. Captions and visibility set for the first must be reset for the second, or he would seem
// to have amounts that are not his.
TEST_F(PayeCalcScreens, NothingOfTheWorkingShownBeforeCarriesOver)
{
    sql("update QVPARAM set P7FLAG122 = 'E'");
    sql("update QVCODATES set C3CURRENCY = 'E'");
    // Only 00001 is changed; 00002 stays a working in ZWG alone, which gives the contrast.
    sql("update QVPAYE set P2ZIMORUSD = 'U', P2MONEYUSED = 'U', P2ZPAYE = 12, P2NSTADDBACK = -4, P2ZWLADDBACK = -9 "
        "where P2NUMBER = '00001'");
    auto s = open();
    EXPECT_TRUE(visible(s.get(), "lblnstaddback"));
    // The caption follows the sign: the stored add-back is -4.
    EXPECT_EQ(s->label(QStringLiteral("lblnstaddback"))->text(), "Subtract -ve PAYE");
    EXPECT_TRUE(visible(s.get(), "lblusd1"));
    key(s.get(), Qt::Key_F3);
    ASSERT_EQ(s->currentEmployee(), "00002");
    EXPECT_FALSE(visible(s.get(), "lblnstaddback")) << "a working paid only in ZWG has no add-back row";
    EXPECT_FALSE(visible(s.get(), "edtnstaddback"));
    EXPECT_FALSE(visible(s.get(), "lblusd1"));
    EXPECT_EQ(s->label(QStringLiteral("lblrtgs1"))->text(), "ZWG");
    EXPECT_EQ(s->label(QStringLiteral("lbltotusd"))->text(), "ZWG Paid");
}

TEST_F(PayeCalcScreens, WithOnePeriodLeftTheIrregularRowComesFirst)
{
    // With P2PDAYSLEFT at 1 the rows are arranged differently. The irregular box shows a sum, 50 +
    // 5 = 55.
    sql("update QVPAYE set P2PDAYSLEFT = 1, P2IRREG = 50, P2SHORTTIME = 5 where P2NUMBER = '00001' and P2PERIOD = 3");
    auto s = open();
    EXPECT_TRUE(visible(s.get(), "edtirreg"));
    EXPECT_EQ(text(s.get(), "edtirreg"), "55");
    EXPECT_EQ(s->edit(QStringLiteral("edtirreg"))->y(), s->edit(QStringLiteral("edttotregallow"))->y() + 20)
        << "right under Regular Allowances";
    // The regular gross must have moved below the irregular row; checking the order rather than a
    // fixed position keeps the test free of the exact layout.
    EXPECT_GT(s->edit(QStringLiteral("edtreggross"))->y(), s->edit(QStringLiteral("edtirreg"))->y());
}

// The decision to hand over rests on the stamp of the last working found. Period 1 leaves "N"
// behind, and as period 2 has no working to replace it, choosing period 2 opens the plain screen a
// second time.
TEST_F(PayeCalcScreens, AHandedOverEmployeeIsHandedOverAgainWhileTheStampStays)
{
    installPayrollScreens();
    sql("update QVPAYE set P2ZIMRAWAY = 'Y'");
    sql("update QVPAYE set P2ZIMRAWAY = 'N' where P2PERIOD = 1");
    sql("delete from QVPAYE where P2NUMBER = '00001' and P2PERIOD = 2");
    int handovers = 0;
    // Only counts the screens it is given and closes them at once, which is enough to return to
    // the forecasting screen.
    screens().setModalRunner([&](QDialog* d) {
        ++handovers;
        d->close();
        return 0;
    });
    auto s = open<Tqvpayezimracalc>();
    choosePeriod(s.get(), QStringLiteral("1"));
    EXPECT_EQ(handovers, 1);
    choosePeriod(s.get(), QStringLiteral("2"));
    EXPECT_EQ(handovers, 2) << "no working in period 2 and the stamp of the last working found is N";
    EXPECT_EQ(s->calcperiod(), 3);
    screens().setModalRunner({});
}

TEST_F(PayeCalcScreens, ThePrintedForecastingWorking)
{
    // 77 is unlike any other figure of the working, so finding it on the page shows that the
    // printed PAYE for the period is p2ipaye.
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2IPAYE = 77");
    auto s = open<Tqvpayezimracalc>();
    EXPECT_FALSE(visible(s.get(), "lblycredandaids")) << "zero credits stay hidden";
    EXPECT_FALSE(visible(s.get(), "lbltotalcredits"));
    EXPECT_FALSE(visible(s.get(), "lblstime")) << "no short time";
    s->btnpdfClick();
    ASSERT_TRUE(QFileInfo::exists(s->pdfFileName()));
    const QString all = qvtest::pdfPageLines(s->pdfFileName(), 1).join(QLatin1Char('\n'));
    for (const char* want : {"Age Tax Credits 0", "Tax Credits + Aids 0.00", "PAYE for the Period 77.00", "Curr Pension/ NEC",
                             "End of Report"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(want))) << want << "\n" << all.toStdString();
    // These lines belong to the two-currency layout, to credits that are nought here or to the
    // plain screen's report, which does print "Current PAYE to pay".
    for (const char* absent : {"YTD Credits + Aids", "Expected PAYE Split", "Current PAYE to pay", "US$ Equivalent"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(absent))) << absent;
}

// The averaging screen reuses boxes of the other screens with its own captions and adds rows for
// the days so far and the yearly average. Boxes it has no use for must be hidden and not merely
// empty.
TEST_F(PayeCalcScreens, TheAveragingRowsOfAWorking)
{
    sql("update QVPAYE set P2ZIMRAWAY = 'Y', P2DAYSSOFAR = 3, P2ANNUALDAYS = 12, P2YTDREGALLOW = 456, P2AVEREGALLOW = 38");
    auto s = open<Tqvpayaveragecalc>();
    EXPECT_EQ(text(s.get(), "edtdayssofar"), "3");
    EXPECT_EQ(text(s.get(), "edtannualdays"), "12");
    EXPECT_EQ(text(s.get(), "edtytdregallow"), "456");
    EXPECT_EQ(text(s.get(), "edtaveregular"), "38");
    EXPECT_EQ(s->label(QStringLiteral("lblytdincome"))->text(), "YTD Regular Income");
    EXPECT_EQ(s->label(QStringLiteral("lblnexpregpaye"))->text(), "Cumulative PAYE");
    EXPECT_EQ(s->label(QStringLiteral("lbldayssofar"))->x(), 106) << "one currency";
    EXPECT_FALSE(visible(s.get(), "edtextragross"));
    EXPECT_FALSE(visible(s.get(), "edtapayeleft"));
}

TEST_F(PayeCalcScreens, TheGridsFollowTheEmployee)
{
    // Two payments for the same employee number, year and period, one of them in company XYZ. Were
    // the grid to select by number alone, it would show two rows for 00002.
    sql("insert into QVZIMPAY (Z1COMP, Z1NUMBER, Z1TAXYEAR, Z1PERIOD, Z1REFER, Z1DATE, Z1ZAMT) values ('ABC', '00002', 2024, 3, 'R1', "
        "'25/03/2024', 1500)");
    sql("insert into QVZIMPAY (Z1COMP, Z1NUMBER, Z1TAXYEAR, Z1PERIOD, Z1REFER, Z1DATE, Z1ZAMT) values ('XYZ', '00002', 2024, 3, 'R1', "
        "'25/03/2024', 99)");
    auto s = open();
    auto* zim = s->findChild<QTableWidget*>(QStringLiteral("dbgzim"));
    auto* tran = s->findChild<QTableWidget*>(QStringLiteral("dbgtran"));
    ASSERT_NE(zim, nullptr);
    ASSERT_NE(tran, nullptr);
    EXPECT_EQ(zim->rowCount(), 0);
    // One row for each closed period of 00001.
    EXPECT_EQ(tran->rowCount(), 3);
    EXPECT_FALSE(tran->isHidden()) << "a period paid in ZWG only: the one-currency history";
    key(s.get(), Qt::Key_F3);
    ASSERT_EQ(s->currentEmployee(), "00002");
    ASSERT_EQ(zim->rowCount(), 1) << "this company's row only";
    EXPECT_EQ(zim->item(0, 2)->text(), "1,500.00");
    // Opened while the plain screen is still there. The grid is looked for as a child of the new
    // screen only, so the other one's grid cannot be found by mistake.
    auto forecasting = open<Tqvpayezimracalc>();
    EXPECT_EQ(forecasting->findChild<QTableWidget*>(QStringLiteral("dbgzim")), nullptr) << "not on the forecasting form";
}

// The answer No holds for one question. The second F5 is asked again and takes the usual Yes, so
// the same key first prints nothing and then previews.
TEST_F(PayeCalcScreens, F5PreviewsTheWorkingAfterTheQuestion)
{
    struct Viewer : rep::ReportViewer {
        QStringList* lines;
        explicit Viewer(QStringList* l) : lines(l) {}
        void preview(const rep::Document& doc, int) override { *lines = rep::pageLines(doc, 0); }
    };
    QStringList lines;
    rep::setReportViewer(std::make_unique<Viewer>(&lines));
    auto s = open();
    dialogs->answer(Answer::No);
    key(s.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this Report?")));
    EXPECT_TRUE(lines.isEmpty()) << "No prints nothing";
    key(s.get(), Qt::Key_F5);
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("PAYE Calculation for FDS Employees"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Print Period 3")));
    EXPECT_EQ(s->currentEmployee(), "00001") << "the employee is shown again";
    rep::setReportViewer({});
}

TEST_F(PayeCalcScreens, JustZwgSumsTheScreenPeriodsSemesterWhicheverWayTheEmployeeIsReached)
{
    // In 2024 the second semester starts in April: period 2 in April, period 3 in May.
    sql("update QVCODATES set C3PAYDAY = '15/04/2024', C3ENDDAY = '15/04/2024' where C3PERIOD = 2");
    sql("update QVCODATES set C3PAYDAY = '25/05/2024', C3ENDDAY = '25/05/2024' where C3PERIOD = 3");
    // The pay dates of the history rows are moved along with those of the periods, so that both
    // tables put the periods in the same semester.
    sql("update QVTRAN set T1PAYDATE = '15/04/2024' where T1PERIOD = 2");
    sql("update QVTRAN set T1PAYDATE = '25/05/2024' where T1PERIOD = 3");
    auto s = open();
    // Period 3 itself is not counted and period 1 was paid in January, which leaves 1000 + 2 for
    // the gross and 100 + 2 for the PAYE.
    EXPECT_EQ(text(s.get(), "edtgridzwlgross"), "1,002.00") << "period 2 only: period 1 is in the first semester";
    EXPECT_EQ(text(s.get(), "edtgridzwlpaye"), "102.00");
    key(s.get(), Qt::Key_F3);
    ASSERT_EQ(s->currentEmployee(), "00002");
    EXPECT_EQ(text(s.get(), "edtgridzwlgross"), "1,002.00");
    // Button 0 of the navigator goes to the first employee by a path of its own. The total has to
    // be worked out there as well, not only on the way through F3.
    s->DBNav1Click(0);   // the navigator goes without the employee check
    ASSERT_EQ(s->currentEmployee(), "00001");
    EXPECT_EQ(text(s.get(), "edtgridzwlgross"), "1,002.00");
}

// "Show YTD Employees" and then Esc, through the modal loop as the menu runs the screen, on each
// of the three screens: the screen closes and is freed, and no handler of its boxes runs on a
// screen that has given its tables back or is being taken down (the number box, left with a
// number typed in it, would read an employee).
TEST_F(PayeCalcScreens, ShowYtdEmployeesThenEscapeLeavesThroughTheModalLoop)
{
    installPayrollScreens();
    struct Case {
        const char* screen;
        const char* focus;   // where the operator is when Esc is pressed
        const char* typed;   // typed into the number box first ("" none)
    };
    // Each screen is left from the button and from the number box; the plain screen is also tried
    // with an untouched number box. The typed "2" is the case in which leaving the box would have
    // something to read.
    const Case cases[] = {
        {"Tqvpayeallnewcalc", "btnytdstaff", ""}, {"Tqvpayeallnewcalc", "edtempno", ""}, {"Tqvpayeallnewcalc", "edtempno", "2"},
        {"Tqvpayezimracalc", "btnytdstaff", ""},  {"Tqvpayezimracalc", "edtempno", "2"}, {"Tqvpayaveragecalc", "btnytdstaff", ""},
        {"Tqvpayaveragecalc", "edtempno", "2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.screen) + " " + k.focus + " " + k.typed);
        // Without a parent, the dialog belongs to the test, which deletes it at the end of each
        // round.
        QDialog* d = screens().create(QString::fromLatin1(k.screen), nullptr);
        ASSERT_NE(d, nullptr);
        // Becomes null if the dialog is destroyed while the modal loop runs, so the test can
        // notice that before touching it again.
        QPointer<QDialog> alive(d);
        bool clicked = false, shownAll = false, escaped = false;
        // Runs as soon as the modal loop starts, since runModal does not return until the screen
        // is closed. The captured variables are still alive then, because the loop ends before
        // this round does.
        QTimer::singleShot(0, d, [&] {
            auto* ytd = d->findChild<QPushButton*>(QStringLiteral("btnytdstaff"));
            // Without the button there is nothing to test, so the screen is closed to end the
            // loop; clicked stays false and the check after it fails.
            if (!ytd || ytd->isHidden()) return d->reject();
            QTest::mouseClick(ytd, Qt::LeftButton);
            clicked = true;
            // The button's caption changes when the list does, which shows that the click took
            // effect.
            shownAll = ytd->text() == QLatin1String("Current Staff Only");
            auto* where = d->findChild<QWidget*>(QString::fromLatin1(k.focus));
            where->setFocus();
            // Lets the change of focus happen before any key is sent.
            QApplication::processEvents();
            if (*k.typed) QTest::keyClicks(where, QString::fromLatin1(k.typed));
            escaped = true;
            // Esc goes to the widget that has the focus, as from a real keyboard, so the number
            // box sees it first. The dialog itself gets it if nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
        });
        // If Esc did not close it, the test must still end.
        QTimer::singleShot(5000, d, [d] { d->reject(); });
        screens().runModal(d);
        EXPECT_TRUE(clicked) << "the button is shown on the history view";
        EXPECT_TRUE(shownAll) << "the year's employees are listed";
        EXPECT_TRUE(escaped);
        ASSERT_TRUE(alive);
        EXPECT_FALSE(d->isVisible()) << "Esc left the screen";
        // The window system takes the focus from the closed window's number box (as it does when
        // the menu comes back): its leaving must not read an employee into a screen that is done.
        auto* s = static_cast<PayeCalcScreen*>(d);
        // The box is given the number of the other employee, so that reading it by mistake would
        // change currentEmployee and be noticed.
        const QString shown = s->currentEmployee();
        auto* number = d->findChild<QLineEdit*>(QStringLiteral("edtempno"));
        number->setText(shown.trimmed() == QLatin1String("00001") ? QStringLiteral("2") : QStringLiteral("1"));
        dialogs->clear();
        // The event is made by hand because offscreen there may be no window system to send it.
        // Neither the employee nor the list of messages may change through it.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(number, &out);
        EXPECT_EQ(s->currentEmployee(), shown);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        delete d;
        // Works off events still waiting after the deletion, so that one aimed at the closed
        // screen would show itself here and not in a later round.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Closing a screen must not close the database, which the next round and the rest of the
        // program use.
        EXPECT_TRUE(dm().ibquorin.isOpen());
    }
}
