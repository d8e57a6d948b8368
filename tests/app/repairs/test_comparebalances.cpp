// Compare File Balances opened from both of its menu items over a company made by the take-on run
// whose pay has been generated and updated with the program's own runs: the three stores agree
// (no marks, no verdict); a figure changed by hand is marked with its difference and verdict; a
// single period after the updates is refused; the grid with "%age US$" only in mode "C".
#include "app/qvmenuscr.h"
#include "periods/payupdate.h"
#include "repairs/balancecompare.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/qvytdcfscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Seen {
    bool opened = false;
    QString taxYear, staff, cotStaff;
    bool cotStaffShown = false;
    std::vector<QStringList> figures;   // per row: Transactions, mark, by period, control, mark
    QStringList marks;                  // the rows with a mark
    QString verdict;
    bool percentGrid = false, plainGrid = false;
};

class CompareBalancesScreen : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        const QString mode = QString::fromLatin1(GetParam());
        exec("update qvparam set p7flag122 = ? where p7comp = 'ABC'", {mode});
        if (mode == QLatin1String("E")) {
            exec("update qvquest set q1flag25 = 'Y'");
            exec("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'");
        }
        const std::tuple<const char*, double, double> staff[] = {{"00001", 30000, 0}, {"00002", 20000, 300}, {"00003", 12000, 0}};
        for (const auto& [number, zwg, usd] : staff) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), zwg, mode == QLatin1String("E") ? usd : 0, QStringLiteral("m1pmethod = 'C'"));
        }
        addEarning("00001", 1, 14, 2500, 0, "N");
        addDeduction("00003", 1, 4, 1200, "N");
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        qv::update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        updates = scalar("select count(distinct c8period) from qvcntr where c8comp = 'ABC' and c8taxyear = ?", {year}).toInt();
        ASSERT_GE(updates, 1);
        ctx().accesslevel = QStringLiteral("Y");
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        savedRange = rangeDialogs();
        installRepairScreens();
    }
    void TearDown() override
    {
        screens().setModalRunner({});
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        menuHooks() = saved;
        rangeDialogs() = savedRange;
        PayRunCompany::TearDown();
    }

    static void click(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Opens the screen from `item`, lets `act` work on it, then presses Compare (unless `act`
    // says not to) and reads what it shows.
    Seen open(const QString& item, const std::function<bool(QWidget*)>& act = {})
    {
        Seen seen;
        screens().setModalRunner([&](QDialog* d) {
            seen.opened = qobject_cast<Tqvytdcf*>(d) != nullptr;
            d->show();
            QApplication::processEvents();
            seen.taxYear = child<QLineEdit>(d, "edtscryear")->text();
            seen.percentGrid = child<QTableWidget>(d, "dbgpcotots")->isVisibleTo(d);
            seen.plainGrid = child<QTableWidget>(d, "dbgcotots")->isVisibleTo(d);
            if (!act || act(d)) child<QPushButton>(d, "btnaccum")->click();
            seen.staff = child<QLineEdit>(d, "edtstaff")->text();
            seen.cotStaff = child<QLineEdit>(d, "edtcotstaff")->text();
            seen.cotStaffShown = child<QLineEdit>(d, "edtcotstaff")->isVisibleTo(d);
            auto* g = child<QTableWidget>(d, "grdfigures");
            for (int r = 0; r < g->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) && !g->isColumnHidden(c) ? g->item(r, c)->text() : QString());
                seen.figures.push_back(cells);
                if (cells[1] == "*" || cells[4] == "*") seen.marks << g->verticalHeaderItem(r)->text();
            }
            auto* v = child<QLabel>(d, "lblverdict1");
            seen.verdict = v->isVisibleTo(d) ? v->text() : QString();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d, &esc);
            return d->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(item);
        return seen;
    }

    static QString mode() { return QString::fromLatin1(GetParam()); }
    MenuHooks saved;
    RangeDialogs savedRange;
    int year = 0, updates = 0;
};

const QString kCheckItem = QStringLiteral("Pay Run|Useful Extras|Check YTD Totals");
const QString kYearEndItem = QStringLiteral("Year End|Compare File Balances");

// The history, the year-to-date rows by period and the control totals of the run agree on salary,
// short time, allowances, gross, US$ salary, every deduction and the net: the history's allowances
// are the period's allowances alone, the salary not counted in them a second time.
TEST_P(CompareBalancesScreen, AfterTheUpdateTheStoresAgreeFromBothItems)
{
    if (HasFatalFailure()) return;
    for (const QString& item : {kCheckItem, kYearEndItem}) {
        SCOPED_TRACE(item.toStdString());
        const Seen s = open(item);
        ASSERT_TRUE(s.opened);
        EXPECT_EQ(s.taxYear, QString::number(year));
        EXPECT_EQ(s.staff, "3");
        ASSERT_EQ(s.figures.size(), size_t(BrRowCount));
        for (int row : {BrSalary, BrShortTime, BrNetSalary, BrAllowBen, BrGross, BrUsdSalary, BrPaye, BrStdDedns, BrOthDedns, BrTotDedns,
                        BrNet}) {
            const QStringList& r = s.figures[size_t(row)];
            EXPECT_EQ(r[0], r[2]) << balanceRowLabel(BalanceRow(row)).toStdString();
            EXPECT_NE(r[0], "") << balanceRowLabel(BalanceRow(row)).toStdString();
            EXPECT_FALSE(s.marks.contains(balanceRowLabel(BalanceRow(row)))) << balanceRowLabel(BalanceRow(row)).toStdString();
        }
        EXPECT_EQ(s.figures[BrSalary][0], mode() == "E" ? "62,300.00" : "62,000.00");
        EXPECT_EQ(s.figures[BrOthDedns][0], "1,200.00");
        EXPECT_NE(s.figures[BrPaye][0], "0.00");
    }
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('\n').toStdString();
}

TEST_P(CompareBalancesScreen, AYearToDateAmountChangedByHandIsMarked)
{
    if (HasFatalFailure()) return;
    // 0.50 more PAYE in the year-to-date rows is within the tolerance; 1.50 more is marked, and PAYE
    // out of line with the control totals is a balance that fails.
    exec("update qvytddedn set y2amt = y2amt + 0.50 where y2comp = 'ABC' and y2number = '00001' and y2dedn = 100");
    dm().ibquorin.commit();
    const Seen small = open(kCheckItem);
    EXPECT_FALSE(small.marks.contains("PAYE")) << small.marks.join(',').toStdString();
    exec("update qvytddedn set y2amt = y2amt + 1.00 where y2comp = 'ABC' and y2number = '00001' and y2dedn = 100");
    dm().ibquorin.commit();
    const Seen s = open(kCheckItem);
    EXPECT_TRUE(s.marks.contains("PAYE")) << s.marks.join(',').toStdString();
    EXPECT_EQ(s.verdict, "Gross + Benefits, PAYE or Dedns do not Balance");
}

TEST_P(CompareBalancesScreen, ASinglePeriodAfterTheUpdatesIsRefused)
{
    if (HasFatalFailure()) return;
    const int after = updates + 1;
    rangeDialogs().showperiodrange = [after] {
        ctx().fromperiod = after;
        ctx().toperiod = after;
        return true;
    };
    const Seen s = open(kCheckItem, [](QWidget* d) {
        click(d->findChild<QLineEdit*>("edtfromperiod"));
        d->findChild<QPushButton*>("btnaccum")->click();
        return false;
    });
    EXPECT_TRUE(dialogs->saw("No Updates Run for this Period")) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(s.staff, "") << "nothing was compared";
    // The last updated period alone runs, with the staff of its control totals.
    rangeDialogs().showperiodrange = [this] {
        ctx().fromperiod = updates;
        ctx().toperiod = updates;
        return true;
    };
    dialogs->clear();
    QString firstCotStaff;
    const int last = updates;
    const Seen one = open(kCheckItem, [&](QWidget* d) {
        click(d->findChild<QLineEdit*>("edttoperiod"));
        d->findChild<QPushButton*>("btnaccum")->click();
        firstCotStaff = d->findChild<QLineEdit*>("edtcotstaff")->text();
        // Without the period's company-total row the count is not the last run's.
        exec("delete from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?", {year, last});
        dm().ibquorin.commit();
        return true;
    });
    EXPECT_FALSE(dialogs->saw("No Updates Run for this Period"));
    EXPECT_EQ(one.staff, "3");
    EXPECT_EQ(firstCotStaff, "3");
    EXPECT_TRUE(one.cotStaffShown);
    EXPECT_EQ(one.cotStaff, "");
}

TEST_P(CompareBalancesScreen, ThePercentageGridOnlyInModeC)
{
    if (HasFatalFailure()) return;
    const Seen before = open(kCheckItem);
    EXPECT_FALSE(before.percentGrid);
    EXPECT_TRUE(before.plainGrid);
    exec("update qvparam set p7flag122 = 'C' where p7comp = 'ABC'");
    exec("update qvcotots set c7usenostra = 'C' where c7comp = 'ABC'");
    dm().ibquorin.commit();
    const Seen after = open(kYearEndItem);
    EXPECT_TRUE(after.percentGrid);
    EXPECT_FALSE(after.plainGrid);
}

INSTANTIATE_TEST_SUITE_P(Modes, CompareBalancesScreen, ::testing::Values("N", "E"));

} // namespace
