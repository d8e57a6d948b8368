// "Adjust Leave Details" from its menu item, driven offscreen: the run button takes the caption of
// the first ticked box, the value fields follow the boxes, the choice check refuses with its
// messages (OK keeps the screen, Cancel closes it), a confirmed run corrects this company only and
// closes the screen, Cancel at the confirmation closes it with nothing changed.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "repairscreenfixture.h"
#include "platform/progress.h"
#include "repairs/leavecorrections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

using qv::Answer;
using qv::ctx;

namespace {

// The menu captions from the top level down, joined by '|', with '&' before the shortcut letter.
// The item has a small "leave" where the window title has "Leave".
const char* const kAdjustItem = "S&undry Options|&Leave Options|Adjust leave Details";

// Runs the leave corrections on two companies with identical rows, so that each run can be checked
// for what it changed in ABC and what it left alone in XYZ. A test queues its dialog answers
// first, opens the screen with a callback that ticks boxes and starts the run, and checks the
// database and openAfter once open() has returned.
class AdjustLeave : public RepairScreenTest {
protected:
    // Each company gets one employee with 12 days due, one history row and one leave transaction,
    // so qvltran holds 2 rows until a run removes some. Number '    1' is padded to five
    // characters, and the rows added later for other employees pad theirs the same way.
    void addRows() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paydate, c2poweron) values (?, ?, 3, 2025, 'Zim', "
                "'31/03/2025', 'N')",
                {c, c + " Ltd"});
            sql("insert into qvparam (p7comp) values (?)", {c});
            // The maximum of 30 is what the first test expects in edtmaximum; the allowance of 2.5
            // also stands in the employee's qvmoney row.
            sql("insert into qvlvetype (l2comp, l2lvetype, l2max, l2lveallow) values (?, 'LE', 30, 2.5)", {c});
            sql("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, 2, '28/02/2025', '28/02/2025')", {c});
            sql("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')", {c});
            sql("insert into qvmoney (m2comp, m2number, m2lvedue, m2lvebf, m2lveallow) values (?, '    1', 12, 5, 2.5)", {c});
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lvejnls) values (?, '    1', 2025, 2, 2025, 1)", {c});
            // This transaction lies in period 2, the period the reversal test picks: there ABC's
            // row goes and XYZ's stays.
            sql("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear) "
                "values (?, '    1', 2025, 2, 'LE', 'C', '2025/02/28', 3, 2025)",
                {c});
        }
        for (int p = 1; p <= 3; ++p)   // three pay updates logged: the periods offered are 1 to 3
            sql("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '001', 2025, ?, '28/02/2025')", {p});
    }
    void open(std::function<void(QDialog*)> body) { RepairScreenTest::open(kAdjustItem, std::move(body)); }
    // The widget must match in class as well as in name, since findChild gives null for a widget
    // of another type; the failure message then carries the name.
    template <class T>
    static T* w(QDialog* d, const char* name)
    {
        T* found = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString runCaption(QDialog* d) { return w<QPushButton>(d, "btnfix")->text(); }
    // A click toggles, so a second call on the same box takes the tick off again.
    static void tick(QDialog* d, const char* name) { w<QCheckBox>(d, name)->click(); }
    // isVisible() is true only when the parents are visible too, so this has to be asked while the
    // dialog is on the screen.
    static bool shown(QDialog* d, const char* name) { return d->findChild<QWidget*>(QString::fromLatin1(name))->isVisible(); }
};

// The boxes are ticked from a low rank to a higher one, so the caption changes at each step
// although the earlier boxes stay ticked: chbjournal goes before chbmaximum, chbrange before both,
// and chb2008 and chbclear before all three.
TEST_F(AdjustLeave, TheBoxesSetTheRunCaptionAndTheValueFields)
{
    open([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Adjust Leave Details");
        EXPECT_EQ(w<QLineEdit>(d, "edtmaximum")->text(), "30");
        EXPECT_EQ(w<QLineEdit>(d, "edtlveallow")->text(), "2.5");
        EXPECT_EQ(w<QLineEdit>(d, "edtqty")->text(), "2.5");
        EXPECT_TRUE(shown(d, "edtscryear"));
        EXPECT_FALSE(shown(d, "edtmaximum"));
        EXPECT_FALSE(shown(d, "cmbperiod"));
        tick(d, "chbmaximum");
        EXPECT_EQ(runCaption(d), "Set Maximum Leave Days");
        EXPECT_TRUE(shown(d, "edtmaximum"));
        tick(d, "chbjournal");
        EXPECT_EQ(runCaption(d), "Create a Journal for a Given Period");
        EXPECT_TRUE(shown(d, "cmbperiod"));
        EXPECT_TRUE(shown(d, "edtqty"));
        EXPECT_FALSE(shown(d, "edtscryear"));
        EXPECT_FALSE(shown(d, "cmbtoperiod"));
        tick(d, "chbrange");
        EXPECT_EQ(runCaption(d), "Add Leave Allowance for Range of Pay Periods");
        EXPECT_TRUE(shown(d, "cmbtoperiod"));
        tick(d, "chb2008");
        EXPECT_EQ(runCaption(d), "Remove CILL  for 2010");
        EXPECT_EQ(w<QLineEdit>(d, "edtscryear")->text(), "2010");
        tick(d, "chb2008");
        EXPECT_EQ(w<QLineEdit>(d, "edtscryear")->text(), "2010") << "ticking it off leaves the year";
        tick(d, "chbclear");
        EXPECT_EQ(runCaption(d), "Clear All Leave Transactions");
        // These four are still ticked, chb2008 having been taken off above; once they are off too,
        // the caption is empty and the value field hidden again.
        for (const char* b : {"chbmaximum", "chbjournal", "chbrange", "chbclear"}) tick(d, b);
        EXPECT_EQ(runCaption(d), "");
        EXPECT_FALSE(shown(d, "edtmaximum"));
    });
    EXPECT_EQ(screenName, "qvfixmaxlve");
}

// The three answers are used up in the order of the three refusals, so each run attempt below has
// to raise exactly one message.
TEST_F(AdjustLeave, RefusedChoicesKeepTheScreenOnOkAndCloseOnCancel)
{
    dialogs->answer(Answer::Ok);       // nothing ticked: OK
    dialogs->answer(Answer::Ok);       // both clears: OK
    dialogs->answer(Answer::Cancel);   // range with journal: Cancel closes
    open([](QDialog* d) {
        w<QPushButton>(d, "btnfix")->click();
        EXPECT_TRUE(d->isVisible());
        tick(d, "chbclear");
        tick(d, "chbprevious");
        tick(d, "chbsick");
        w<QPushButton>(d, "btnfix")->click();
        EXPECT_TRUE(d->isVisible());
        // The clear boxes come off first, so that the third attempt is refused for the range and
        // journal pair and not for the clears again.
        for (const char* b : {"chbclear", "chbprevious", "chbsick"}) tick(d, b);
        tick(d, "chbrange");
        tick(d, "chbjournal");
        // F9 goes to the dialog itself and stands for the run button. sendEvent() delivers at once
        // and does not take ownership, so the event can live on the stack.
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(d, &f9);
    });
    EXPECT_EQ(dialogs->texts(), QStringList({"Please tick one or more of the above boxes to indicate your choice?", "Please just select one Clear option",
                                              "Please just select one of those options "}));
    EXPECT_FALSE(openAfter);
    // One transaction for each company: none of the refused attempts removed anything.
    EXPECT_EQ(count("select count(*) from qvltran"), 2);
}

TEST_F(AdjustLeave, AConfirmedRunCorrectsThisCompanyAndClosesCancelChangesNothing)
{
    dialogs->answer(Answer::Cancel);
    open([](QDialog* d) {
        tick(d, "chbrevcill");
        w<QPushButton>(d, "btnfix")->click();
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran"), 2);

    // Forgets the cancelled run's messages, so that the texts looked for below can only come from
    // the second run.
    dialogs->clear();
    dialogs->answer(Answer::Ok);
    open([](QDialog* d) {
        tick(d, "chbrevcill");
        EXPECT_TRUE(shown(d, "cmbperiod"));
        w<QComboBox>(d, "cmbperiod")->setCurrentText("2");
        // Setting the text from code does not emit activated(), so the signal is sent by hand.
        // Index 1 is period 2 because the list starts at period 1.
        emit w<QComboBox>(d, "cmbperiod")->activated(1);
        EXPECT_EQ(w<QLineEdit>(d, "edtdate")->text(), "28/02/2025");
        w<QPushButton>(d, "btnfix")->click();
    });
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Reverse All CILL for given Pay Period")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->saw("Reverse All CILL for given Pay Period now complete"));
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'ABC'"), 0);
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'XYZ'"), 1);
}

TEST_F(AdjustLeave, ClearAllShowsTheHistoryItClearsAndZeroesThisCompanyOnly)
{
    dialogs->answer(Answer::Ok);
    open([](QDialog* d) {
        tick(d, "chbclear");
        w<QPushButton>(d, "btnfix")->click();
        // Read after the click has returned, when the run is over: the fields still name the last
        // row walked, and the number appears without its padding.
        EXPECT_EQ(w<QLineEdit>(d, "edtactyear")->text(), "2025");
        EXPECT_EQ(w<QLineEdit>(d, "edtlveperiod")->text(), "2");
        EXPECT_EQ(w<QLineEdit>(d, "edtnumber")->text(), "1");
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'ABC'"), 0);
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'XYZ'"), 1);
    EXPECT_EQ(value("select m2lvedue from qvmoney where m2comp = 'ABC'").toDouble(), 0);
    EXPECT_EQ(value("select m2lvedue from qvmoney where m2comp = 'XYZ'").toDouble(), 12);
    EXPECT_EQ(value("select t1lvejnls from qvtran where t1comp = 'XYZ'").toDouble(), 1);
}

// "Leave Transaction Year" and "Leave Transaction Period" follow the history rows as they are cleared:
// whenever the run's progress is shown they name the row just walked (cleared where the option
// clears it) while the next row is still as it was; they end on the last row; they change as the
// progress is shown, not for each row.
TEST_F(AdjustLeave, TheClearedHistoryRowsAreShownAsTheyAreCleared)
{
    // Employee 2's rows in 2010-2014, 3's in 2015-2019: a year and period name one row.
    QList<QPair<int, int>> walk{{2025, 2}};
    QList<int> owner{1};   // the employee of each row of the walk
    for (int e = 2; e <= 3; ++e) {
        const QString n = QString::number(e).rightJustified(5, ' ');
        sql("insert into qvmaster (m1comp, m1number, m1name) values ('ABC', ?, 'Ncube')", {n});
        sql("insert into qvmoney (m2comp, m2number, m2lvedue) values ('ABC', ?, 4)", {n});
        // For employee 2 this gives 2010 to 2014 and for employee 3 2015 to 2019. With 30 periods
        // a year each has 150 rows, which with employee 1's makes a walk of 301.
        for (int y = 2000 + 5 * e; y < 2005 + 5 * e; ++y)
            for (int p = 1; p <= 30; ++p) {
                qv::dm().ibquorin.exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lvejnls) values ('ABC', ?, ?, ?, ?, 1)",
                                       {n, y, p, y});
                walk << qMakePair(y, p);
                owner << e;
            }
    }
    qv::dm().ibquorin.commit();
    for (const char* box : {"chbclear", "chbprevious"}) {
        SCOPED_TRACE(box);
        // Puts back what the first pass cleared, in both companies, so that the second box starts
        // from the same history.
        sql("update qvtran set t1lvejnls = 1");
        dialogs->clear();
        dialogs->answer(Answer::Ok);
        open([&](QDialog* d) {
            tick(d, box);
            QLineEdit* year = w<QLineEdit>(d, "edtactyear");
            QLineEdit* period = w<QLineEdit>(d, "edtlveperiod");
            const bool all = QString::fromLatin1(box) == "chbclear";
            // Finds a row without its employee number, which works only because no two ABC rows
            // share a year and period.
            auto journals = [&](const QPair<int, int>& row) {
                return value("select t1lvejnls from qvtran where t1comp = 'ABC' and t1actyear = ? and t1period = ?", {row.first, row.second}).toDouble();
            };
            int notices = 0, changes = 0, seen = 0, at = -1;
            bool current = true, forward = true, midEmployee = false;
            // The context object of the connections below. It is declared after the variables the
            // lambdas capture and so is destroyed before them, which ends the connections while
            // those variables still exist.
            QObject watcher;
            // Queued: looked at right after the screen has shown the progress. The first looks take
            // a while (a slow window), so that the progress is shown again at the next rows.
            QObject::connect(&qv::progress(), &qv::Progress::changed, &watcher, [&] {
                if (++notices <= 4) QThread::msleep(110);
                // The progress can be shown before the first row has been named; there is nothing
                // to compare yet.
                if (year->text().isEmpty()) return;
                const qsizetype i = walk.indexOf(qMakePair(year->text().toInt(), period->text().toInt()));
                ASSERT_GE(i, 0);
                ++seen;
                // The same row may be seen twice in succession, but the position may never go
                // back.
                forward = forward && i >= at;
                at = int(i);
                // With chbprevious only the years before 2025 are cleared, so employee 1's row at
                // position 0 keeps its 1.
                const bool cleared = all || walk[i].first < 2025;
                const bool last = i + 1 == walk.size();
                // At position 5, for example, row 5 must already read 0 while row 6 still reads 1.
                // The last row has no next one to look at.
                current = current && journals(walk[i]) == (cleared ? 0 : 1) && (last || journals(walk[i + 1]) == 1);
                // Positions 0, 150 and 300 end an employee's rows. At least one look must fall
                // elsewhere, which would not happen if the fields were filled only once an
                // employee was finished.
                midEmployee = midEmployee || (!last && owner[i + 1] == owner[i]);
            }, Qt::QueuedConnection);
            QObject::connect(year, &QLineEdit::textChanged, &watcher, [&] { ++changes; });
            QObject::connect(period, &QLineEdit::textChanged, &watcher, [&] { ++changes; });
            w<QPushButton>(d, "btnfix")->click();
            EXPECT_GT(seen, 0);
            EXPECT_TRUE(current) << "the row just walked, the next one still as it was";
            EXPECT_TRUE(forward);
            EXPECT_TRUE(midEmployee) << "rows shown while an employee's history is walked";
            EXPECT_EQ(year->text(), "2019");
            EXPECT_EQ(period->text(), "30");
            // Each showing can change two fields, and one more pair is allowed for the last row:
            // 10 notices permit up to 22 changes.
            EXPECT_LE(changes, 2 * (notices + 1)) << "changed as the progress is shown";
            // Neighbouring rows always differ in their period, so naming each row would change
            // that field at all 300 steps from row to row, and the year ten times besides; that is
            // more than the 301 rows.
            EXPECT_LT(changes, walk.size()) << "not for each row";
        });
        // The one row left by chbprevious is employee 1's of 2025.
        EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'ABC' and t1lvejnls <> 0"), QString::fromLatin1(box) == "chbclear" ? 0 : 1);
        EXPECT_EQ(count("select count(*) from qvtran where t1comp = 'XYZ' and t1lvejnls = 1"), 1);
    }
}

// Real key strokes are needed here, since setText() would put the letter in without a key event.
// With the text selected the 4 replaces the old 30, the x is refused with the single message
// expected below, and the 5 still goes in, giving 45.
TEST_F(AdjustLeave, ALetterInAValueFieldIsRefused)
{
    open([](QDialog* d) {
        tick(d, "chbmaximum");
        QLineEdit* max = w<QLineEdit>(d, "edtmaximum");
        max->setFocus();
        max->selectAll();
        QTest::keyClicks(max, "4x5");
        EXPECT_EQ(max->text(), "45");
    });
    EXPECT_EQ(dialogs->texts(), QStringList({"Non Numeric Field"}));
}

} // namespace
