// The year-to-date take-on screens from their menu items, on a company made by the take-on run:
// "Takeon YTD Totals" (two currencies) saves what is typed as period 0 and moves on, refuses a
// letter in an amount box, deletes after the question; the hidden "Zeroise Transferred Staff"
// shows the negatives of the updated periods and saving them leaves the year at 0; the
// single-currency entry shows the AIDS levy inside the PAYE and asks before leaving changes;
// "Import Brought Forward Amounts" imports the clicked file after the question and closes, and
// stays usable after refusing a hostile file.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/input/qvinbfwdscr.h"
#include "screens/periods/qvbfwdscr.h"
#include "common/connect.h"
#include "input/ytdimport.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <map>

using qv::ctx;
using qv::dm;

namespace {

// Runs each screen through the real menu without a blocking modal loop. SetUp replaces the
// registry's modal runner with one that shows the dialog, calls `drive` and closes what is still
// open; open() fills `drive` for one menu click. Checks on a live dialog therefore belong inside
// the callback given to open(), and checks on the stored rows after it. The company is ABC with
// employees 00001 and 00002, and take-on rows are those of period 0.
class TakeOnScreens : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // An ASSERT that fails inside takeOnCompany() only returns from that function, so the
        // failure has to be tested here to stop SetUp as well.
        ASSERT_FALSE(HasFatalFailure());
        for (const char* n : {"00001", "00002"}) createEmployee(QString::fromLatin1(n), ppt);
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        // Read after a003startup() has run; the tests bind this year in their queries and derive
        // the year before from it.
        year = ctx().c2taxyear;
        qv::installTakeOnScreens();
        qv::installYtdImportScreen();
        // Stands in for a modal exec: the dialog is shown and its pending events handled first, so
        // that isVisible() means something to the callback. A dialog the callback left open is
        // closed here, which is why a test that expects a screen to close itself must check that
        // within the callback.
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->close();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    // Undoes SetUp in reverse: the menu goes before the screens it opens are unregistered, and the
    // runner is emptied because its lambda holds this fixture's pointer, which is dangling once
    // the test ends.
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }
    // Clicks a menu item and lets `how` work the dialog it opens. The runner calls `drive` during
    // the click, so everything in `how` has happened by the time click() returns.
    void open(const QString& item, std::function<void(QDialog*)> how)
    {
        bool seen = false;
        // Captures the locals `seen` and `how` by reference, so `drive` has to be cleared again
        // before this function returns.
        drive = [&](QDialog* d) {
            seen = true;
            how(d);
        };
        menu->click(item);
        drive = nullptr;
        dm().ibquorin.commit();
        // Without this, an item that opens no dialog would pass unnoticed, as none of the checks
        // in `how` would have run.
        EXPECT_TRUE(seen) << item.toStdString();
    }
    // Finds a child widget by object name. A missing one is recorded with EXPECT, since ASSERT
    // cannot be used in a function that returns a value; the caller then gets null.
    template <class T = QLineEdit> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Fills a box as if the user had typed and left it. setText() does not emit editingFinished,
    // so it is emitted by hand; no key events occur either, so a box's refusal of single keys has
    // to be tested with key().
    static void type(QWidget* d, const char* name, const QString& text)
    {
        auto* e = child(d, name);
        e->setText(text);
        emit e->editingFinished();
    }
    // Sends the press straight to the widget, whatever has the focus, and synchronously: its
    // effects can be checked on the next line.
    static void key(QWidget* w, int k, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    // Reads one column of an employee's take-on row for the current year. The column name is put
    // into the text because SQL cannot bind one; the number must be given in its stored form, such
    // as "00001".
    double tran(const char* col, const char* number)
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = 0")
                       .arg(QLatin1String(col)),
                   {QString::fromLatin1(number), year});
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    // Empty except while open() is running; the runner tests it before calling.
    std::function<void(QDialog*)> drive;
    int year = 0;
};

TEST_F(TakeOnScreens, TheTwoCurrencyItemSavesMovesOnRefusesLettersAndDeletes)
{
    // Falls back to 1 when no positive cross rate is set, so the expected salary below can still
    // be worked out.
    const double rate = ctx().c3crossrate > 0 ? ctx().c3crossrate : 1;
    dialogs->setDefaultAnswer(qv::Answer::Ok);
    open(QStringLiteral("Employees|Seldom Used|Takeon YTD Totals"), [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("Tqvbfboth"));
        EXPECT_FALSE(child(d, "edtscryear")->isVisible());
        type(d, "edtempno", QStringLiteral("1"));
        EXPECT_EQ(child(d, "edtname")->text(), QStringLiteral("Moyo"));
        // A click into the number box leaves no employee current: Update asks for a number and
        // saves nothing over the one shown before.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child(d, "edtempno"), &press);
        child<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->saw(qv::kBfwdNoEmployee));
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 0")), 0);
        // The click above cleared the current employee, so the number is entered again before any
        // amounts.
        type(d, "edtempno", QStringLiteral("1"));
        // A letter in an amount box is refused with the message.
        key(child(d, "edtsalary"), Qt::Key_X, QStringLiteral("x"));
        EXPECT_TRUE(dialogs->saw(qv::kBfwdNonNumeric));
        type(d, "edtsalary", QStringLiteral("500"));
        type(d, "edtnstsal", QStringLiteral("100"));
        type(d, "edtzirreg", QStringLiteral("50"));
        // The two currencies are totalled apart: 500 + 50 = 550 here, while the 100 goes to the
        // other gross alone.
        EXPECT_EQ(child(d, "edtgross")->text(), QStringLiteral("550"));
        EXPECT_EQ(child(d, "edtnstgross")->text(), QStringLiteral("100"));
        child<QPushButton>(d, "btnupdate")->click();
        // Saved, and the next employee is shown.
        EXPECT_EQ(child(d, "edtempno")->text(), QStringLiteral("00002"));
        EXPECT_TRUE(d->isVisible());
    });
    // The stored salary is one figure in one currency: 500 plus 100 converted at the rate, so
    // 600.00 at a rate of 1. Amounts are compared in whole cents to keep floating-point noise out.
    EXPECT_EQ(cents(tran("t1salary", "00001")), cents(500 + 100 * rate));
    EXPECT_EQ(cents(tran("t1irregzwlallow", "00001")), 5000);
    EXPECT_EQ(scalar(QStringLiteral("select t1takeon from qvtran where t1number = '00001' and t1period = 0")).toString(), QStringLiteral("B"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    const double ytdBefore = num(QStringLiteral("select y6amt from qvytdcallow where y6comp = 'ABC' and y6allow = 0 and y6year = ?"), {year});
    // This total holds only the 500 typed in the first currency, not the converted 100.
    EXPECT_EQ(cents(ytdBefore), 50000);

    // Shown again it holds what was saved; F6 and OK delete it and its totals.
    dialogs->clear();
    open(QStringLiteral("Employees|Seldom Used|Takeon YTD Totals"), [&](QDialog* d) {
        // The navigator's Last and First.
        child<QToolButton>(d, "navLast")->click();
        EXPECT_EQ(child(d, "edtempno")->text(), QStringLiteral("00002"));
        child<QToolButton>(d, "navFirst")->click();
        EXPECT_EQ(child(d, "edtempno")->text(), QStringLiteral("00001"));
        // The box shows the 100 as typed, although t1salary holds it converted and added to the
        // 500.
        EXPECT_EQ(child(d, "edtnstsal")->text(), QStringLiteral("100"));
        key(child(d, "edtempno"), Qt::Key_F6);
    });
    EXPECT_TRUE(dialogs->saw(qv::kBfwdDelete)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 0")), 0);
    // sum() over no rows gives null, so coalesce lets this pass whether the delete removed the
    // totals or brought them to 0.
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y6amt), 0) from qvytdcallow where y6comp = 'ABC' and y6year = ?"), {year})), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(c7salary), 0) from qvcotots where c7comp = 'ABC' and c7period = 0"))), 0);
}

// Two periods paid by pay generation and closed by the pay update: the screen shows the negatives
// of what the update stored for them, and saving leaves every history column of the year at 0.
TEST_F(TakeOnScreens, ZeroiseShowsTheNegativesOfTheUpdatedPeriodsAndSavingLeavesTheYearAtZero)
{
    setSalary(QStringLiteral("00001"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    startNextPeriod();
    ASSERT_FALSE(HasFatalFailure());
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    // Sums over all periods of the year, period 0 included, so that the negative take-on row saved
    // later cancels the paid periods in the same query.
    const auto stored = [&](const char* col) {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = '00001' and t1year = ?")
                             .arg(QLatin1String(col)),
                         {year}));
    };
    const char* const columns[] = {"t1salary", "t1net", "t1paye", "t1aids", "t1netsal", "t1nssai"};
    std::map<std::string, long long> before;
    for (const char* col : columns) {
        before[col] = stored(col);
        // A column that held nothing would make the zero check at the end meaningless.
        EXPECT_GT(before[col], 0) << col << ": the two updated periods hold it";
    }
    // In cents: 20,000.00 is 2,000,000, paid twice.
    EXPECT_EQ(before["t1salary"], 2 * 2000000) << "the salary of each of the two periods";
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00001' and t1year = ? and t1period > 0"), {year}),
              2);
    const long long ytdBefore = cents(num(QStringLiteral("select coalesce(sum(y3salary), 0) from qvytdmoney where y3comp = 'ABC' and "
                                                         "y3number = '00001' and y3year = ?"),
                                          {year}));
    // A fixed locale, so the expected text does not depend on the machine: 4,000,000 cents is
    // shown as "-40,000.00".
    const QLocale figures(QLocale::English);
    const auto shownAs = [&](long long c) { return figures.toString(-double(c) / 100, 'f', 2); };
    open(QStringLiteral("Sundry Options|not used anymore|Utilities|Zeroise Transferred Staff"), [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("Tqvbfwd"));
        auto* grid = child<QTableWidget>(d, "dbgpmaster");
        ASSERT_GE(grid->rowCount(), 1);
        // Calls the grid's click handler directly for the first row; the salary compared next also
        // proves that this row is employee 00001.
        static_cast<qv::TakeOnScreen*>(d)->dbgpmasterCellClick(0);
        EXPECT_EQ(child(d, "edtsalary")->text(), shownAs(before["t1salary"]));
        EXPECT_EQ(child(d, "edtnet")->text(), shownAs(before["t1net"]));
        EXPECT_TRUE(child(d, "edtsalary")->isReadOnly());
        key(child(d, "edtempno"), Qt::Key_F9);   // saves and closes
        EXPECT_FALSE(d->isVisible());
    });
    // The short time and the insurable earnings are cancelled as the history holds them.
    for (const char* col : columns)
        EXPECT_EQ(stored(col), 0) << col;
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(y3salary), 0) from qvytdmoney where y3comp = 'ABC' and y3number = '00001' and "
                                       "y3year = ?"),
                        {year})),
              ytdBefore - before["t1salary"]);
}

TEST_F(TakeOnScreens, SingleCurrencyEntryShowsTheLevyInsideThePayeAndAsksBeforeLeaving)
{
    // Set before the screen is built, because this test constructs it directly instead of going
    // through the menu.
    ctx().bfwdmode = QStringLiteral("Y");
    qv::Tqvbfwd screen;
    screen.show();
    QApplication::processEvents();
    type(&screen, "edtempno", QStringLiteral("00002"));
    type(&screen, "edtsalary", QStringLiteral("1000"));
    type(&screen, "edtpaye", QStringLiteral("230"));
    // The 230 already includes the levy: 223.30 of tax plus 3% of it, 6.70, makes 230.00.
    EXPECT_EQ(child(&screen, "edtaids")->text(), QStringLiteral("6.70"));
    // Queued before exitScreen(), which asks its question during the call.
    dialogs->answer(qv::Answer::Ok);   // save the changes
    screen.exitScreen();
    EXPECT_TRUE(dialogs->saw(qv::kSaveChanges));
    dm().ibquorin.commit();
    EXPECT_EQ(cents(tran("t1aids", "00002")), 670);
    // Another tax year chosen in the year box: the take-on and its totals go under that year.
    qv::rangeDialogs().showperiodrange = [this] {
        ctx().viewyear = year - 1;
        return true;
    };
    qv::Tqvbfwd other;
    other.show();
    QApplication::processEvents();
    other.edtscryearClick();
    qv::rangeDialogs().showperiodrange = nullptr;
    EXPECT_EQ(child(&other, "edtscryear")->text(), QString::number(year - 1));
    type(&other, "edtempno", QStringLiteral("00002"));
    EXPECT_EQ(child(&other, "edtsalary")->text(), QStringLiteral("0.00"));   // nothing taken on for that year yet
    type(&other, "edtsalary", QStringLiteral("400"));
    key(child(&other, "edtempno"), Qt::Key_F9);
    dm().ibquorin.commit();
    EXPECT_EQ(cents(num(QStringLiteral("select t1salary from qvtran where t1number = '00002' and t1period = 0 and t1year = ?"), {year - 1})), 40000);
    EXPECT_EQ(cents(num(QStringLiteral("select y4salary from qvytdcomp where y4comp = 'ABC' and y4year = ?"), {year - 1})), 40000);
    EXPECT_EQ(cents(tran("t1salary", "00002")), 100000);   // this year's is as it was
    // 1000 - 230 = 770.00: the levy is part of the PAYE and is not deducted a second time, which
    // would give 763.30.
    EXPECT_EQ(cents(tran("t1net", "00002")), 77000);
    EXPECT_EQ(scalar(QStringLiteral("select t1takeon from qvtran where t1number = '00002' and t1period = 0")).toString(), QStringLiteral("S"));
}

TEST_F(TakeOnScreens, TheImportItemImportsTheClickedFileAndStaysUsableAfterARefusal)
{
    qv::b58companyfolder();
    const QString folder = ctx().csvfolder;
    ASSERT_TRUE(QDir().mkpath(folder));
    // An ASSERT in this lambda ends only the lambda, not the test.
    auto write = [&](const char* name, const QString& text) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    const QString p = ppt.trimmed();
    // The amount 1e5 is what a plain number conversion would accept as 100000, yet the import has
    // to refuse it. The names begin with "a" and "b" so that the list shows this file at row 0 and
    // the good one at row 1.
    write("a bad.csv", "h\nh\n" + p + ",00001,Moyo,T,1e5,0,0,0,0,0,0,0,0,0,\n");
    write("b good.csv", "h\nh\n" + p + ",00001,Moyo,T,1000,200,1200,150,30,20,1000,45,10,1200,\n");
    dialogs->setDefaultAnswer(qv::Answer::Ok);
    open(QStringLiteral("Excel Files + Disc I/O|Other Import Files|Import Brought Forward Amounts"), [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("Tqvinbfwd"));
        EXPECT_EQ(child(d, "edtlines")->text(), QStringLiteral("2"));
        auto* screen = static_cast<qv::Tqvinbfwd*>(d);
        auto* read = child<QPushButton>(d, "btnread");
        read->click();   // no file clicked yet
        EXPECT_TRUE(dialogs->saw(qv::kDoubleClickFile));
        auto* files = child<QListWidget>(d, "flbcurrent");
        // Stops here if the count is wrong, as rows 0 and 1 are clicked by index below.
        ASSERT_EQ(files->count(), 2);
        screen->flbcurrentClick(0);
        read->click();
        EXPECT_TRUE(dialogs->saw(qv::ytdImportQuestion(screen->inputPath())));
        EXPECT_TRUE(d->isVisible());   // refused: the screen stays, its button back
        EXPECT_TRUE(read->isVisible());
        // The refused file has left no take-on row behind, even though the question was answered
        // with Ok.
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 0")), 0);
        // The same dialog goes on to the good file, which shows that the refusal left it in
        // working order.
        screen->flbcurrentClick(1);
        read->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(cents(tran("t1gross", "00001")), 120000);
    EXPECT_EQ(scalar(QStringLiteral("select t1takeon from qvtran where t1number = '00001' and t1period = 0")).toString(), QStringLiteral("I"));
}

TEST_F(TakeOnScreens, ClosingTheImportScreenWithoutARunLeavesThePayGenerated)
{
    // The flag is set both in the table and in the context, and both are checked after closing, so
    // a change to either one is caught.
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    // Closed by its exit picture, and by Esc: nothing was imported, the pay stays generated.
    for (const bool byEsc : {false, true}) {
        open(QStringLiteral("Excel Files + Disc I/O|Other Import Files|Import Brought Forward Amounts"), [&](QDialog* d) {
            if (byEsc)
                key(child(d, "edtlines"), Qt::Key_Escape);
            else
                child<QToolButton>(d, "imgexit")->click();
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"))
            << byEsc;
        EXPECT_EQ(ctx().p7flag87, QStringLiteral("Y"));
        // Restored for the next pass, so that the Esc case starts from Y even if the exit
        // picture's case has failed.
        exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    }
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 0")), 0);
}

TEST_F(TakeOnScreens, TheImportScreenShowsTheLinePostedLastAtMostEvery50Ms)
{
    qv::b58companyfolder();
    const QString folder = ctx().csvfolder;
    ASSERT_TRUE(QDir().mkpath(folder));
    // 400 lines, the two employees in turn: the boxes change with the line, so a box filled for
    // every line would change 400 times.
    QString text = QStringLiteral("h\nh\n");
    const int lines = 400;
    // Even i is employee 00001 and odd i is 00002, so the number box differs from line to line.
    // The amount is 100 + i, from 100 to 499; arg() fills each %1 of the last literal with it.
    for (int i = 0; i < lines; ++i)
        text += ppt.trimmed() + (i % 2 ? QStringLiteral(",00002,Banda,R,") : QStringLiteral(",00001,Moyo,T,"))
                + QStringLiteral("%1,0,%1,0,0,0,%1,0,0,%1,\n").arg(100 + i);
    {
        // The inner block closes the file, and so flushes it, before the screen reads it.
        QFile f(QDir(folder).filePath(QStringLiteral("many.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    dialogs->setDefaultAnswer(qv::Answer::Ok);
    open(QStringLiteral("Excel Files + Disc I/O|Other Import Files|Import Brought Forward Amounts"), [&](QDialog* d) {
        auto* screen = static_cast<qv::Tqvinbfwd*>(d);
        auto* number = child(d, "edtnumber");
        auto* name = child(d, "edtname");
        auto* read = child(d, "edtread");
        ASSERT_TRUE(number && name && read);
        EXPECT_FALSE(number->isVisible());   // shown during a run only
        int changes = 0;
        bool visibleInRun = false;
        // Counts how often the box really changes during the run, and remembers whether it was
        // visible at one of those moments, since the dialog is already closed when the checks are
        // made.
        QObject::connect(number, &QLineEdit::textChanged, d, [&] {
            ++changes;
            visibleInRun = visibleInRun || number->isVisible();
        });
        screen->flbcurrentClick(0);
        QElapsedTimer clock;
        clock.start();
        child<QPushButton>(d, "btnread")->click();
        const qint64 ms = clock.elapsed();
        EXPECT_FALSE(d->isVisible());
        // The last line posted: employee 00002, "Banda", line 402 of the file.
        EXPECT_EQ(number->text(), QStringLiteral("00002"));
        EXPECT_EQ(name->text(), QStringLiteral("Banda"));
        // 401 is the last line counted from 0: two heading lines and 400 data lines make 402.
        EXPECT_EQ(read->text(), QString::number(lines + 2 - 1));
        EXPECT_TRUE(visibleInRun);
        EXPECT_GE(changes, 1);
        // The limit grows with the time taken, so a slow machine does not fail it: a run of 200 ms
        // may change the box 200 / 50 + 3 = 7 times, far below the 400 of an update for every
        // line.
        EXPECT_LE(changes, ms / 50 + 3) << ms << " ms";
    });
    // The last line for 00002 has i = 399 and so 499.00. Each line replaces the employee's earlier
    // figures; they do not add up over his 200 lines.
    EXPECT_EQ(cents(tran("t1gross", "00002")), (100 + lines - 1) * 100);
}

} // namespace
