// "Adjust Leave Details" from its menu item over what the pay run stored: a company made by the
// take-on run, an employee made through his own routine accruing leave, periods 1 and 2 paid by pay
// generation and closed by the pay update and period 3 generated, a leave transaction of period 2
// as the leave screens record one. "Clear All" walks his history rows the update wrote, shows the
// last one walked, zeroes their leave figures, his leave due and his leave transactions, and leaves
// a second company's copies alone; "Clear All" and "Clear Previous Years" over that history and
// older years show the rows as they are cleared.
#include "app/qvmenuscr.h"
#include "platform/progress.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "payrunmenufixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const char* const kQpbAdjustItem = "S&undry Options|&Leave Options|Adjust leave Details";
const QString kQpbLeaver = QStringLiteral("    1");

class QpbAdjustLeaveRun : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        createEmployee(kQpbLeaver, ppt);
        setSalary(kQpbLeaver, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        // His leave accrued each month, as Monetary Details keeps it.
        exec(QStringLiteral("update qvmoney set m2lveallow = 2.5 where m2comp = 'ABC' and m2number = ?"), {kQpbLeaver});
        payHistory(2);
        if (HasFatalFailure()) return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        // A leave day cashed in lieu in period 2, as the leave screen records it.
        exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear) "
                            "values ('ABC', ?, ?, 2, 'LE', 'C', '2025/02/28', 3, ?)"),
             {kQpbLeaver, historyYear, historyYear});
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's staff, money records, history and leave
        // transactions under the same numbers is copied by hand.
        for (const char* table : {"QVMASTER", "QVMONEY", "QVTRAN", "QVLTRAN"}) copyToSecondCompany(table, {}, 1);
        ASSERT_FALSE(HasFatalFailure());
        openMenu(installRecordRepairScreens);
    }
    // The screen opened from its menu item, `body` run on it while it is shown; whether it was
    // still open after `body` in `openAfter`.
    void qpbOpen(const std::function<void(QDialog*)>& body)
    {
        openFromMenu(kQpbAdjustItem, "qvfixmaxlve", [&](QDialog* d) {
            body(d);
            openAfter = d->isVisible();
        });
    }
    template <class T>
    static T* qpbW(QDialog* d, const char* name)
    {
        T* found = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void qpbTick(QDialog* d, const char* name) { qpbW<QCheckBox>(d, name)->click(); }
    // The leave figures of a company's history, summed.
    static double qpbLeaveHistory(const char* comp)
    {
        return num(QStringLiteral("select coalesce(sum(abs(coalesce(t1lveallow, 0)) + abs(coalesce(t1lvejnls, 0)) + abs(coalesce(t1lvetaken, 0)) + "
                                  "abs(coalesce(t1cill, 0))), 0) from qvtran where t1comp = ?"),
                   {QString::fromLatin1(comp)});
    }
    static int qpbCount(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }

    bool openAfter = false;
};

TEST_F(QpbAdjustLeaveRun, ClearAllShowsTheStoredHistoryItClearsAndZeroesThisCompanyOnly)
{
    // The update's history of both periods holds his accrued leave.
    ASSERT_EQ(qpbCount(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1lveallow > 0"), {kQpbLeaver}), 2);
    ASSERT_GT(money("QVMONEY", "m2", kQpbLeaver, "m2lvedue"), 0);
    const double theirs = qpbLeaveHistory("XYZ");
    const double theirDue = num(QStringLiteral("select m2lvedue from qvmoney where m2comp = 'XYZ' and m2number = ?"), {kQpbLeaver});
    ASSERT_GT(theirs, 0);
    dialogs->answer(Answer::Ok);
    qpbOpen([](QDialog* d) {
        qpbTick(d, "chbclear");
        qpbW<QPushButton>(d, "btnfix")->click();
        // The last row walked: period 2 of the year, the last the update wrote.
        EXPECT_EQ(qpbW<QLineEdit>(d, "edtactyear")->text(), "2025");
        EXPECT_EQ(qpbW<QLineEdit>(d, "edtlveperiod")->text(), "2");
        EXPECT_EQ(qpbW<QLineEdit>(d, "edtnumber")->text().trimmed(), "1");
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(cents(qpbLeaveHistory("ABC")), 0);
    EXPECT_EQ(qpbCount(QStringLiteral("select count(*) from qvltran where l3comp = 'ABC'")), 0);
    EXPECT_EQ(qpbCount(QStringLiteral("select count(*) from qvltran where l3comp = 'XYZ'")), 1);
    EXPECT_EQ(cents(money("QVMONEY", "m2", kQpbLeaver, "m2lvedue")), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select m2lvedue from qvmoney where m2comp = 'XYZ' and m2number = ?"), {kQpbLeaver})), cents(theirDue));
    EXPECT_EQ(cents(qpbLeaveHistory("XYZ")), cents(theirs));
}

// "Leave Transaction Year" and "Leave Transaction Period" follow the history rows as they are cleared:
// whenever the run's progress is shown they name the row just walked (cleared where the option
// clears it) while the next row is still as it was; they end on the last row; they change as the
// progress is shown, not for each row.
TEST_F(QpbAdjustLeaveRun, TheClearedHistoryRowsAreShownAsTheyAreCleared)
{
    // Employee 1's rows are the update's of 2025; employee 2's in 2010-2014, 3's in 2015-2019: a
    // year and period name one row.
    QList<QPair<int, int>> walk{{2025, 1}, {2025, 2}};
    QList<int> owner{1, 1};   // the employee of each row of the walk
    for (int e = 2; e <= 3; ++e) {
        const QString n = QString::number(e).rightJustified(5, ' ');
        createEmployee(n, ppt, QStringLiteral("Sipho"), QStringLiteral("M"), QStringLiteral("Ncube"));
        exec(QStringLiteral("update qvmoney set m2lvedue = 4 where m2comp = 'ABC' and m2number = ?"), {n});
        for (int y = 2000 + 5 * e; y < 2005 + 5 * e; ++y)
            for (int p = 1; p <= 30; ++p) {
                // By hand: no run pays 2010 to 2019 (Start of Pay starts no year that long before
                // today) nor 30 periods a year (no pay frequency has them): an old history of
                // many rows, walked slowly enough to be seen.
                exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lvejnls) values ('ABC', ?, ?, ?, ?, 1)"),
                     {n, y, p, y});
                walk << qMakePair(y, p);
                owner << e;
            }
    }
    dm().ibquorin.commit();
    const double theirs = qpbLeaveHistory("XYZ");
    // The screen's progress handles the window's events as the program's does (the runs above
    // were made without).
    progress().setProcessEvents(true);
    for (const char* box : {"chbclear", "chbprevious"}) {
        SCOPED_TRACE(box);
        // Every row of this company with a leave journal of one day, by hand: the figure the walk
        // is watched by, put back before each option.
        exec(QStringLiteral("update qvtran set t1lvejnls = 1 where t1comp = 'ABC'"));
        dm().ibquorin.commit();
        dialogs->clear();
        dialogs->answer(Answer::Ok);
        qpbOpen([&](QDialog* d) {
            qpbTick(d, box);
            QLineEdit* year = qpbW<QLineEdit>(d, "edtactyear");
            QLineEdit* period = qpbW<QLineEdit>(d, "edtlveperiod");
            const bool all = QString::fromLatin1(box) == "chbclear";
            auto journals = [&](const QPair<int, int>& row) {
                return num(QStringLiteral("select t1lvejnls from qvtran where t1comp = 'ABC' and t1actyear = ? and t1period = ?"), {row.first, row.second});
            };
            int notices = 0, changes = 0, seen = 0, at = -1;
            bool current = true, forward = true, midEmployee = false;
            QObject watcher;
            // Queued: looked at right after the screen has shown the progress. The first looks take
            // a while (a slow window), so that the progress is shown again at the next rows.
            QObject::connect(&progress(), &Progress::changed, &watcher, [&] {
                if (++notices <= 4) QThread::msleep(110);
                if (year->text().isEmpty()) return;
                const qsizetype i = walk.indexOf(qMakePair(year->text().toInt(), period->text().toInt()));
                ASSERT_GE(i, 0);
                ++seen;
                forward = forward && i >= at;
                at = int(i);
                const bool cleared = all || walk[i].first < 2025;
                const bool last = i + 1 == walk.size();
                current = current && journals(walk[i]) == (cleared ? 0 : 1) && (last || journals(walk[i + 1]) == 1);
                midEmployee = midEmployee || (!last && owner[i + 1] == owner[i]);
            }, Qt::QueuedConnection);
            QObject::connect(year, &QLineEdit::textChanged, &watcher, [&] { ++changes; });
            QObject::connect(period, &QLineEdit::textChanged, &watcher, [&] { ++changes; });
            qpbW<QPushButton>(d, "btnfix")->click();
            EXPECT_GT(seen, 0);
            EXPECT_TRUE(current) << "the row just walked, the next one still as it was";
            EXPECT_TRUE(forward);
            EXPECT_TRUE(midEmployee) << "rows shown while an employee's history is walked";
            EXPECT_EQ(year->text(), "2019");
            EXPECT_EQ(period->text(), "30");
            EXPECT_LE(changes, 2 * (notices + 1)) << "changed as the progress is shown";
            EXPECT_LT(changes, walk.size()) << "not for each row";
        });
        // "Clear Previous Years" keeps the update's two rows of 2025.
        EXPECT_EQ(qpbCount(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1lvejnls <> 0")),
                  QString::fromLatin1(box) == "chbclear" ? 0 : 2);
        EXPECT_EQ(cents(qpbLeaveHistory("XYZ")), cents(theirs));
    }
    progress().setProcessEvents(false);
}

} // namespace
