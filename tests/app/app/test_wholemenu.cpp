// The whole menu through the real program: on a company made by the take-on run and paid by the
// pay generation, every row of menuItems() is clicked on the menu with the program's own screens
// and services installed as at its start, the real modal loops running; each window that comes up
// is closed with Esc (a window that stays after Esc is closed by its close button), each question
// answered No. Each row must end in one of: a screen opened and closed, back to the menu; a
// message; a web page. None leaves the menu hidden, changes the stored pay data, flags or settings
// when only opened and closed, or shows the database engine's own words. The walk is made once
// logged on with full access and once with enquiry access. With enquiry access every table of the
// database is compared, the option-use counter's included: such an operator writes nothing, so
// none of the full-access walk's writes on open below is allowed him either; and before Esc the
// buttons of each screen that save, run, delete, create or fix (kActionButtons) are pressed, every
// question answered Yes, and each press must be refused in the program's own words (a message, or
// a window of its own) while the tables stay as they were; the buttons that run a report or an
// enquiry to its outputs (kOutputButtons) are pressed too, and run. No table is left out of that
// comparison, the reports' work tables included: what an enquiry operator's item writes as it runs
// is rolled back once its screen has closed.
#include "app/appscreens.h"
#include "app/menuversion.h"
#include "app/paystepwiring.h"
#include "app/qvmenuscr.h"
#include "app/worklistwiring.h"
#include "platform/enginetext.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/employees/employeescreens.h"
#include "screens/reports/previewdialog.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// The stored data an item opened and closed must leave as it was: the pay data, the employees'
// records, the calendar and the company's flags and settings. (The option-use counter, the work
// tables of the reports and the logs are the items' own to write.)
const char* const kStoredTables[] = {
    "QVCOMPANY", "QVPARAM",  "QVQUEST",  "QVCODATES", "QVCNTR",    "QVMASTER",  "QVPMASTER", "QVDATES",   "QVPERSONAL",
    "QVTRAN",    "QVPAYE",   "QVMONEY",  "QVEARN",    "QVLESS",    "QVYTDALLOW", "QVYTDDEDN", "QVCONTROL", "QVCOTOTS",
    "QVPPT",     "QVCOST",   "QVGRADE",  "QVALLOW",   "QVDEDN",    "QVBNK",     "QVBRANCH",  "QVIDNUMBER", "QVLOAN",
    "QVLNTRAN",  "QVLTRAN",  "QVEMAIL",  "QVNEC",     "QVMEDAID",
};

// The items that write one table as they open, and why. Their other tables are compared as every
// item's are.
struct WriteOnOpen {
    const char* item;
    const char* table;
    const char* why;
    bool enquiryToo = false;   // the write is made for an operator with enquiry access as well (none is)
};
const WriteOnOpen kWritesOnOpen[] = {
    // What the item is for.
    {"SendBrelcoveYourBackup1", "QVQUEST", "the backup it makes records its date and folder"},
    {"IDNumbers1", "QVIDNUMBER", "the item rebuilds the ID-number index at once"},
    // What the routines the screens read with write as they read.
    {"MedicalAidInformation1", "QVDATES", "an empty medical-aid join date takes the start date as the dates are read"},
    {"setallow", "QVALLOW", "the screen adds the built-in US$ and brought-forward codes a company lacks each time it opens, stored as the code load keeps them"},
    {"paygen", "QVQUEST", "the one-time adjustment fix run before a pay generation marks itself done, and the reminder switch is kept"},
    {"CorrrectLoanRepayments1", "QVPARAM", "on a company without loans the correction marks itself done as the screen opens"},
    {"reports_labourcosts_costcentreanalysis", "QVDEDN", "the analysis writes its PAYE and AIDS levy codes each time it opens"},
};

// The buttons that write what a screen holds or run its work, by name. (The report outputs, the
// steps between employees and the exits are not pressed: they write no stored table.)
const char* const kActionButtons[] = {
    "btnupdate", "btnupdate2", "btndelete", "btnread",  "btngen",    "btn1gen",       "btncreate", "btnfix",
    "btnadd",    "btnstart",   "btnremove", "btnreset", "btnredo",   "btnupdatename", "btnyearend",
};

bool isActionButton(const QString& name)
{
    for (const char* b : kActionButtons)
        if (name == QLatin1String(b)) return true;
    return false;
}

// The buttons that run a screen's report or enquiry to its outputs (preview, PDF, Excel/CSV). An
// operator with enquiry access may press them: they run, and leave the stored tables as they were.
// (Printing is not pressed: it needs a printer.)
const char* const kOutputButtons[] = {"imgpreview", "imgpdf", "imgexcel", "btnpreview", "btnpdf", "btnexcel"};

bool isOutputButton(const QString& name)
{
    for (const char* b : kOutputButtons)
        if (name == QLatin1String(b)) return true;
    return false;
}


// Action buttons that have nothing to refuse: what they do writes no table and needs no word.
struct QuietPress {
    const char* item;
    const char* button;
    const char* why;
};
const QuietPress kQuietPresses[] = {
    {"ExportTables1", "btncreate", "it shows the box for a new folder's name"},
};

bool pressesQuietly(const QString& item, const QString& button)
{
    for (const QuietPress& q : kQuietPresses)
        if (item == QLatin1String(q.item) && button == QLatin1String(q.button)) return true;
    return false;
}

bool writesOnOpen(const char* item, const QString& table, bool enquiry)
{
    for (const WriteOnOpen& w : kWritesOnOpen)
        if (table == QLatin1String(w.table) && qstrcmp(item, w.item) == 0 && (!enquiry || w.enquiryToo)) return true;
    return false;
}

// The access level the walk is logged on with: "Y" full, "E" enquiry only.
class WholeMenu : public qvtest::PayRunCompany<>, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        for (const char* n : {"   10", "   11"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt);
            setSalary(number, 0, 600, QStringLiteral("m1pslip = 'M', m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::ctx().accesslevel = QString::fromLatin1(GetParam());
        // The program's screens and services, as at its start.
        qv::installMenuServices();
        qv::installWorkListServices();
        qv::installPaySteps();
        qv::installAppScreens();
        qv::installCodeScreens();
        qv::installEmployeeScreens();
        qv::installCompanyScreens();
        qv::installReportPreview();
        qv::screens().setModalRunner({});   // the real exec() of every window
        qv::screens().setWebOpener([this](const QString& page) { webPages << page; });
        dialogs->setDefaultAnswer(qv::Answer::No);
    }
    void TearDown() override
    {
        qv::screens().setWebOpener({});
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        PayRunCompany::TearDown();
    }
    // The stored tables as text, but for the one the item writes as it opens.
    static QString stored(const char* item)
    {
        const bool enquiry = qstrcmp(GetParam(), "E") == 0;
        QStringList tables;
        if (enquiry) {
            tables = apptest::allTables();
        } else {
            for (const char* t : kStoredTables) tables << QString::fromLatin1(t);
        }
        QStringList all;
        for (const QString& t : tables)
            if (!writesOnOpen(item, t, enquiry)) all << t << qvtest::tableRows(t, false);
        return all.join(QLatin1Char('\n'));
    }
    QStringList webPages;
};

// The rows of two texts that differ, for the failure message: the table, and a changed row's
// cells that differ (by their place), or a row added or gone.
QString difference(const QString& before, const QString& after)
{
    const QStringList a = before.split(QLatin1Char('\n')), b = after.split(QLatin1Char('\n'));
    QStringList added, gone, out;
    for (const QString& l : b)
        if (!a.contains(l)) added << l;
    for (const QString& l : a)
        if (!b.contains(l)) gone << l;
    auto tableOf = [](const QStringList& all, const QString& row) {
        QString t;
        for (const QString& l : all) {
            if (!l.contains(QLatin1Char('|'))) t = l;
            if (l == row) break;
        }
        return t;
    };
    for (const QString& l : added) {
        const QStringList cells = l.split(QLatin1Char('|'));
        QString was;
        for (const QString& g : gone)
            if (g.split(QLatin1Char('|')).mid(0, 2) == cells.mid(0, 2)) was = g;
        if (was.isEmpty()) {
            out << tableOf(b, l) + QStringLiteral(" + ") + l.left(120);
            continue;
        }
        const QStringList old = was.split(QLatin1Char('|'));
        QStringList changed;
        for (int i = 0; i < cells.size() && i < old.size(); ++i)
            if (cells[i] != old[i]) changed << QStringLiteral("%1: %2 -> %3").arg(i).arg(old[i], cells[i]);
        out << tableOf(b, l) + QStringLiteral(" ") + cells.mid(0, 2).join(QLatin1Char('|')) + QStringLiteral(" ") + changed.join(QStringLiteral(", "));
    }
    for (const QString& g : gone)
        if (!out.join(QLatin1Char('\n')).contains(g.split(QLatin1Char('|')).mid(0, 2).join(QLatin1Char('|'))))
            out << tableOf(a, g) + QStringLiteral(" - ") + g.left(120);
    return out.mid(0, 8).join(QLatin1Char('\n'));
}

TEST_P(WholeMenu, EveryItemOpenedAndClosedWithEscReturnsToTheMenuAndLeavesTheStoredDataAsItWas)
{
    ASSERT_FALSE(HasFatalFailure());
    qv::Tqvmenu menu;
    menu.show();
    QApplication::processEvents();
    // Whatever comes up in front of the menu: Esc, and its close button when Esc leaves it there.
    QStringList opened;
    std::map<QWidget*, int> tries;
    // With enquiry access: the action buttons of each window still to be pressed, and what each
    // press did ("item screen.button: what was said").
    const bool enquiry = qstrcmp(GetParam(), "E") == 0;
    std::map<QWidget*, std::vector<QPointer<QAbstractButton>>> toPress;
    QStringList pressed, unrefused, ran;
    QString item;
    bool pressing = false;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front || front == &menu || pressing) return;
        const QString name = front->objectName().isEmpty() ? QLatin1String(front->metaObject()->className()) : front->objectName();
        if (enquiry && tries.count(front) == 0 && toPress.count(front) == 0) {
            auto& buttons = toPress[front];
            for (QAbstractButton* b : front->findChildren<QAbstractButton*>())
                if ((isActionButton(b->objectName()) || isOutputButton(b->objectName())) && b->isVisible() && b->isEnabled())
                    buttons.emplace_back(b);
        }
        if (auto waiting = toPress.find(front); waiting != toPress.end() && !waiting->second.empty()) {
            // One press at a time, from the event loop: a window it opens is met by this timer.
            QPointer<QAbstractButton> b = waiting->second.front();
            waiting->second.erase(waiting->second.begin());
            if (!b || !b->isVisible() || !b->isEnabled()) return;
            pressing = true;
            const QString button = b->objectName(), what = item + QLatin1Char(' ') + name + QLatin1Char('.') + button;
            QTimer::singleShot(0, &menu, [&, b, button, what] {
                pressing = false;   // a window the press opens is closed as any other
                if (!b) return;
                const qsizetype said = dialogs->texts().size(), windows = opened.size();
                dialogs->setDefaultAnswer(qv::Answer::Yes);
                b->click();
                dialogs->setDefaultAnswer(qv::Answer::No);
                const QStringList texts = dialogs->texts().mid(said);
                if (isOutputButton(button)) {
                    ran << what;
                } else if (texts.isEmpty() && opened.size() == windows) {
                    if (!pressesQuietly(item, button)) unrefused << what;
                } else {
                    pressed << what + QStringLiteral(": ") + (texts.isEmpty() ? QStringLiteral("window ") + opened.mid(windows).join(QLatin1Char(','))
                                                                               : texts.join(QStringLiteral(" / ")).left(160));
                }
            });
            return;
        }
        if (tries[front]++ == 0) {
            opened << name;
            QTest::keyClick(front->focusWidget() ? front->focusWidget() : front, Qt::Key_Escape);
        } else if (tries[front] > 3) {
            if (auto* d = qobject_cast<QDialog*>(front))
                d->reject();
            else
                front->close();
        }
    });
    closer.start();

    QStringList silent, lostMenu, wrote, engine;
    int rows = 0;
    for (const qv::MenuItemDef& d : qv::menuItems()) {
        const QString path = QString::fromUtf8(d.path);
        if (path.endsWith(QLatin1String("|-")))
            continue;   // a separator line
        ++rows;
        dialogs->clear();
        opened.clear();
        webPages.clear();
        tries.clear();
        toPress.clear();
        item = QString::fromLatin1(d.name);
        qv::dm().ibquorin.commit();
        const QString before = stored(d.name);
        menu.click(QString::fromLatin1(d.name));
        QApplication::processEvents();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.commit();   // what the item left uncommitted is read as it stands
        else
            qv::dm().ibquorin.open();
        const bool said = !dialogs->texts().isEmpty() || !opened.isEmpty() || !webPages.isEmpty();
        if (!said)
            silent << path;
        if (!menu.isVisible()) {
            lostMenu << path;
            menu.show();
        }
        const QString after = stored(d.name);
        if (after != before)
            wrote << path + QStringLiteral(" (") + opened.join(QLatin1Char(',')) + QStringLiteral(")\n") + difference(before, after);
        for (const QString& t : dialogs->texts())
            if (qv::holdsEngineText(t))
                engine << path + QStringLiteral(": ") + t.left(200);
        // The company as the program holds it between two items, and the operator as logged on
        // (the start-up reads the company's access, not the operator's).
        qv::a003startup();
        qv::ctx().accesslevel = QString::fromLatin1(GetParam());
    }
    closer.stop();
    EXPECT_GT(rows, 400) << "every row of the menu was clicked";
    EXPECT_TRUE(silent.isEmpty()) << "silent:\n" << silent.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lostMenu.isEmpty()) << "menu left hidden:\n" << lostMenu.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wrote.isEmpty()) << "stored data changed:\n" << wrote.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(engine.isEmpty()) << "engine text shown:\n" << engine.join(QLatin1Char('\n')).toStdString();
    if (enquiry) {
        // The screens an enquiry operator may open are mostly reports; the letters' and the
        // disc's screens among them have buttons that write.
        EXPECT_GE(pressed.size(), 6) << "the action buttons of the screens were pressed:\n" << pressed.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(unrefused.isEmpty()) << "pressed without a word:\n" << unrefused.join(QLatin1Char('\n')).toStdString();
        // The reports and enquiries an enquiry operator opens ran to their outputs.
        EXPECT_GE(ran.size(), 100) << "the outputs of the screens were run:\n" << ran.join(QLatin1Char('\n')).toStdString();
        // Among them the reports that keep marks and rows in stored tables as they work.
        for (const char* report : {"excelfilesdiscio_discfileio_ostrivelpensionfile Tqvpensionadminfile.btnexcel", "coinemp qvqcoine.imgpreview",
                                   "reports_reportsbyperiod_govtstats_quarterlystats Tqvqquarter.imgpreview"})
            EXPECT_TRUE(ran.contains(QString::fromLatin1(report))) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Access, WholeMenu, ::testing::Values("Y", "E"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return qstrcmp(i.param, "E") == 0 ? std::string("Enquiry") : std::string("Full"); });

} // namespace
