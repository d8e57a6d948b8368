// "Adjust Leave Details" from its menu item, driven offscreen: the run button takes the caption of
// the first ticked box, the value fields follow the boxes, the choice check refuses with its
// messages (OK keeps the screen, Cancel closes it), a confirmed run corrects this company only and
// closes the screen, Cancel at the confirmation closes it with nothing changed. The history the
// clearing options walk is the pay update's: see test_payrunadjustleave.cpp.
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

// The path keeps the & that marks a shortcut letter in a menu caption.
const char* const kAdjustItem = "S&undry Options|&Leave Options|Adjust leave Details";

// Works on company ABC, with XYZ holding the same kind of rows as a control: a correction that
// forgets the company condition shows up there.
class AdjustLeave : public RepairScreenTest {
protected:
    void addRows() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paydate, c2poweron) values (?, ?, 3, 2025, 'Zim', "
                "'31/03/2025', 'N')",
                {c, c + " Ltd"});
            sql("insert into qvparam (p7comp) values (?)", {c});
            // The 30 is the text the first test expects in edtmaximum. The 2.5 expected in
            // edtlveallow and edtqty stands both here and in the employee's qvmoney row, so change
            // them together.
            sql("insert into qvlvetype (l2comp, l2lvetype, l2max, l2lveallow) values (?, 'LE', 30, 2.5)", {c});
            sql("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, 2, '28/02/2025', '28/02/2025')", {c});
            sql("insert into qvmaster (m1comp, m1number, m1name) values (?, '    1', 'Moyo')", {c});
            sql("insert into qvmoney (m2comp, m2number, m2lvedue, m2lvebf, m2lveallow) values (?, '    1', 12, 5, 2.5)", {c});
            // One leave row for each company, in period 2. The tests rely on this: 2 rows mean
            // nothing was changed, and after the reversal ABC has 0 and XYZ 1.
            sql("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from, l3qty, l3actyear) "
                "values (?, '    1', 2025, 2, 'LE', 'C', '2025/02/28', 3, 2025)",
                {c});
        }
        for (int p = 1; p <= 3; ++p)   // three pay updates logged: the periods offered are 1 to 3
            sql("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '001', 2025, ?, '28/02/2025')", {p});
    }
    // Hides the base method of the same name, so the call inside has to name the base class.
    void open(std::function<void(QDialog*)> body) { RepairScreenTest::open(kAdjustItem, std::move(body)); }
    template <class T>
    static T* w(QDialog* d, const char* name)
    {
        T* found = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString runCaption(QDialog* d) { return w<QPushButton>(d, "btnfix")->text(); }
    // click() toggles the box and emits its signals as a user's click does, so a second tick of
    // the same name takes it off again.
    static void tick(QDialog* d, const char* name) { w<QCheckBox>(d, name)->click(); }
    static bool shown(QDialog* d, const char* name) { return d->findChild<QWidget*>(QString::fromLatin1(name))->isVisible(); }
};

TEST_F(AdjustLeave, TheBoxesSetTheRunCaptionAndTheValueFields)
{
    // The boxes stay ticked from step to step, so each caption is chosen while earlier boxes are
    // still on: with maximum and journal both ticked, the journal's caption is shown.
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
        // Ticking chb2008 writes 2010 into the year field and the caption carries the same year,
        // with two blanks before "for".
        EXPECT_EQ(runCaption(d), "Remove CILL  for 2010");
        EXPECT_EQ(w<QLineEdit>(d, "edtscryear")->text(), "2010");
        tick(d, "chb2008");
        EXPECT_EQ(w<QLineEdit>(d, "edtscryear")->text(), "2010") << "ticking it off leaves the year";
        tick(d, "chbclear");
        EXPECT_EQ(runCaption(d), "Clear All Leave Transactions");
        // Takes off the four boxes still ticked; chb2008 is already off, and clicking it here
        // would tick it again.
        for (const char* b : {"chbmaximum", "chbjournal", "chbrange", "chbclear"}) tick(d, b);
        EXPECT_EQ(runCaption(d), "");
        EXPECT_FALSE(shown(d, "edtmaximum"));
    });
    EXPECT_EQ(screenName, "qvfixmaxlve");
}

TEST_F(AdjustLeave, RefusedChoicesKeepTheScreenOnOkAndCloseOnCancel)
{
    // The answers are used up in the order of the refusals, so the three steps in the lambda must
    // stay in this order.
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
        // These go off again before the next pair, or the third attempt could be refused for the
        // clearing options once more.
        for (const char* b : {"chbclear", "chbprevious", "chbsick"}) tick(d, b);
        tick(d, "chbrange");
        tick(d, "chbjournal");
        // The last attempt uses F9 instead of the button, which shows that the key goes through
        // the same check of the choices.
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(d, &f9);
    });
    // Compares the whole list, so the order and the absence of further messages are checked too.
    // The last text ends in a blank.
    EXPECT_EQ(dialogs->texts(), QStringList({"Please tick one or more of the above boxes to indicate your choice?", "Please just select one Clear option",
                                              "Please just select one of those options "}));
    // The third refusal was answered with Cancel, and that closes the screen without a run.
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran"), 2);
}

TEST_F(AdjustLeave, AConfirmedRunCorrectsThisCompanyAndClosesCancelChangesNothing)
{
    // First pass: the box is ticked and the run started, but the confirmation is cancelled, so
    // both leave rows must survive.
    dialogs->answer(Answer::Cancel);
    open([](QDialog* d) {
        tick(d, "chbrevcill");
        w<QPushButton>(d, "btnfix")->click();
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran"), 2);

    dialogs->clear();
    dialogs->answer(Answer::Ok);
    open([](QDialog* d) {
        tick(d, "chbrevcill");
        EXPECT_TRUE(shown(d, "cmbperiod"));
        w<QComboBox>(d, "cmbperiod")->setCurrentText("2");
        // Setting the text from code does not emit activated, so it is sent by hand. With periods
        // 1 to 3 on offer, period 2 has index 1; the screen answers by filling in the date of that
        // period.
        emit w<QComboBox>(d, "cmbperiod")->activated(1);
        EXPECT_EQ(w<QLineEdit>(d, "edtdate")->text(), "28/02/2025");
        w<QPushButton>(d, "btnfix")->click();
    });
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Reverse All CILL for given Pay Period")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->saw("Reverse All CILL for given Pay Period now complete"));
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'ABC'"), 0);
    // The other company's row has the same period and type, so it survives only if the run keeps
    // to the current company.
    EXPECT_EQ(count("select count(*) from qvltran where l3comp = 'XYZ'"), 1);
}

TEST_F(AdjustLeave, ALetterInAValueFieldIsRefused)
{
    open([](QDialog* d) {
        tick(d, "chbmaximum");
        QLineEdit* max = w<QLineEdit>(d, "edtmaximum");
        max->setFocus();
        // With the old 30 selected, the first key replaces it instead of adding to it. The keys
        // then arrive one by one: 4 is taken, x is refused with a message, 5 is taken, which
        // leaves 45.
        max->selectAll();
        QTest::keyClicks(max, "4x5");
        EXPECT_EQ(max->text(), "45");
    });
    // Exactly one message, for the one letter; the digits raise none.
    EXPECT_EQ(dialogs->texts(), QStringList({"Non Numeric Field"}));
}

} // namespace
