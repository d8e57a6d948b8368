// "System Settings" from its menu item on a company made by the take-on run: a display and save
// that changes nothing but what the save always writes, the code tables of the combined switches,
// the checks of numbers that rates divide by, and a save that writes whole or not at all.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "platform/keyring.h"
#include "screens/codes/codescreens.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>
#include <map>

using qv::ctx;
using qv::dm;

namespace {

using Row = std::map<QString, QString>;

// Opens the settings screens through the real menu and checks what they show and what a save
// leaves in the database. A test hands its steps to the fixture as a callback; the menu click
// opens the dialog, the modal runner installed in SetUp shows it, runs the callback on it and
// closes it, and the click then returns. Dialog checks therefore run inside the callback, and most
// database checks after it. The runner sends the year dialog, which opens while a settings
// callback is still running, to a callback of its own. Set-up rows are committed before a screen
// opens, and snapshots of five related rows show whether a save touched more than it should.
class SystemSettingsMenu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside a called function ends that function alone, so it has to be
        // looked for here before more is built on the company.
        ASSERT_FALSE(HasFatalFailure());
        // The pay-generated flag starts at "Y" so that its change is visible: a good save turns it
        // to "N", and a failed one must leave "Y".
        exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        qv::installCompanyScreens();
        qv::installReportScreens();
        // Takes the place of a blocking modal loop. The callback runs synchronously inside the
        // menu click, which is why the tests' lambdas can capture their locals by reference.
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            // The range dialog opens from within a running settings callback. Telling it apart by
            // object name keeps that callback from being entered a second time with the wrong
            // dialog.
            if (d->objectName() == QLatin1String("qvaperrange")) {
                if (range)
                    range(d);
            } else if (drive) {
                drive(d);
            }
            // A callback may already have closed the dialog, as the exit picture does; otherwise
            // it is closed here, so the screen's own leaving code runs while the callback's
            // objects still exist.
            if (d->isVisible())
                d->close();
            // 0 is QDialog::Rejected, so the opener gets the same result whatever the callback
            // did.
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes first, while the screens it opens are still registered.
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        // The runner captures this fixture and the registry outlives it, so it must be cleared
        // before the fixture is destroyed.
        qv::screens().setModalRunner({});
        qv::rangeDialogs() = {};
        PayRunCompany::TearDown();
    }

    // Returns after the screen has closed, so a test can read the stored result on the next line.
    void openSettings(std::function<void(QDialog*)> how)
    {
        // Commits the test's own statements first; a rollback made while the screen is open then
        // cannot take the set-up with it.
        dm().ibquorin.commit();
        drive = std::move(how);
        menu->click(QStringLiteral("Set Up Files|Company Set Up|System Settings"));
        // The callback holds references to the caller's locals, so it must not stay behind for a
        // later dialog.
        drive = nullptr;
    }
    // The helper returns a value, so it cannot use ASSERT_NE, which needs a void function.
    // EXPECT_NE records the failure with the widget's name.
    static QComboBox* box(QWidget* s, const char* n)
    {
        auto* b = s->findChild<QComboBox*>(QString::fromLatin1(n));
        EXPECT_NE(b, nullptr) << n;
        return b;
    }
    static QLineEdit* edit(QWidget* s, const char* n)
    {
        auto* e = s->findChild<QLineEdit*>(QString::fromLatin1(n));
        EXPECT_NE(e, nullptr) << n;
        return e;
    }
    // Imitates a user's visit to an editable combo box: focus in, new text, editing finished.
    // Setting the text does not emit editingFinished, so it is emitted by hand to run the screen's
    // check. A refused value is put back during that emit, so the box can be read straight
    // afterwards.
    static void choose(QWidget* s, const char* n, const QString& text)
    {
        QComboBox* b = box(s, n);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(b->lineEdit(), &in);
        b->setCurrentText(text);
        emit b->lineEdit()->editingFinished();
    }
    // setText does not emit editingFinished either; without the explicit emit the screen's check
    // of the field would not run. Unlike choose, no focus event is sent.
    static void type(QWidget* s, const char* n, const QString& text)
    {
        QLineEdit* e = edit(s, n);
        e->setText(text);
        emit e->editingFinished();
    }
    static void save(QWidget* s) { s->findChild<QPushButton*>(QStringLiteral("btnupdate"))->click(); }
    // Trimmed so that the blank padding of a fixed-width column does not count in a comparison.
    static QString stored(const QString& sql) { return scalar(sql).toString().trimmed(); }
    // A column name cannot be a bound parameter, so it is put into the statement text.
    static QString company(const char* field)
    {
        return stored(QStringLiteral("select %1 from qvcompany where c2comp = 'ABC'").arg(QLatin1String(field)));
    }
    // Every column of a row, as text.
    static Row row(const QString& sql)
    {
        Row r;
        QSqlQuery q = dm().ibquorin.exec(sql);
        // Takes the first row of the result. No row gives an empty map, and a null column becomes
        // an empty string, so null and blank compare as equal here.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i).toUpper()] = q.value(i).toString().trimmed();
        return r;
    }
    // A snapshot of the five rows the System Settings save is concerned with, keyed by table and
    // column, such as "QVCOMPANY.C2PAID". The council row is found through the company's c2nec, so
    // a change of council changes which row is read. A row that does not exist adds no keys.
    static Row rows()
    {
        Row all;
        for (const auto& [prefix, sql] : std::vector<std::pair<QString, QString>>{
                 {QStringLiteral("QVCOMPANY."), QStringLiteral("select * from qvcompany where c2comp = 'ABC'")},
                 {QStringLiteral("QVPARAM."), QStringLiteral("select * from qvparam where p7comp = 'ABC'")},
                 {QStringLiteral("QVQUEST."), QStringLiteral("select * from qvquest where q1comp = 'ABC' and q1seq = '0'")},
                 {QStringLiteral("QVLVETYPE."), QStringLiteral("select * from qvlvetype where l2comp = 'ABC' and l2lvetype = 'LE'")},
                 {QStringLiteral("QVNEC."), QStringLiteral("select n.* from qvnec n join qvcompany c on c.c2nec = n.n2nec "
                                                          "where c.c2comp = 'ABC'")}})
            for (const auto& [k, v] : row(sql))
                all[prefix + k] = v;
        return all;
    }

    // Sends the event directly instead of calling setFocus, so the screen's handler runs whether
    // or not the window is active.
    static void enter(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
    }
    // A press without a release is enough for the fields clicked here, which open their dialog or
    // picker on it.
    static void click(QWidget* w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static bool shown(QWidget* s, const char* n)
    {
        QWidget* w = s->findChild<QWidget*>(QString::fromLatin1(n));
        // isVisibleTo asks whether the widget would show within the screen, apart from the state
        // of the windows above it. A name that is not found counts as not shown.
        return w && w->isVisibleTo(s);
    }
    // The codes a picker offers, and a click on the row of one of them.
    static QStringList offered(QWidget* s, const char* grid)
    {
        QStringList codes;
        auto* g = s->findChild<QTableWidget*>(QString::fromLatin1(grid));
        EXPECT_NE(g, nullptr) << grid;
        // A hidden grid offers nothing, even when it still holds rows from an earlier opening.
        if (!g || !g->isVisibleTo(s))
            return codes;
        for (int r = 0; r < g->rowCount(); ++r)
            codes << g->item(r, 0)->text();
        return codes;
    }
    static void pick(QWidget* s, const char* grid, const QString& code)
    {
        auto* g = s->findChild<QTableWidget*>(QString::fromLatin1(grid));
        for (int r = 0; g && r < g->rowCount(); ++r)
            if (g->item(r, 0)->text() == code) {
                // Emits the grid's own signal for the row whose first column holds the code. The
                // search ends right there, because the screen's handler may hide or refill the
                // grid.
                emit g->cellClicked(r, 0);
                return;
            }
        ADD_FAILURE() << "no " << code.toStdString() << " in " << grid;
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    // Called by the modal runner with a dialog other than the year range; empty outside a menu
    // click, so such a dialog is then just shown and closed.
    std::function<void(QDialog*)> drive;
    std::function<void(QDialog*)> range;   // the "Pay Period Range" dialog, when one opens
};

// A company of unusual but valid settings: shown and saved untouched, only what every save writes
// changes (the fixed levies, the separate bonus switch and the pay-generated flag).
TEST_F(SystemSettingsMenu, DisplayThenSaveChangesNothingElse)
{
    // The values are picked so that one code has to fill several boxes: c2leavewa "B" means all
    // days and company days, c2nssap "S" means short time yes and off pension no, and c2autonssa
    // "C" sets two boxes to Yes. c2mandev 0.01 and c2sepbonus "N" already hold what a save writes,
    // so they compare as unchanged.
    exec(QStringLiteral(
        "update qvcompany set c2paid = 'T', c2sw = 'W', c2timehd = 'S', c2dtimehd = 'S', c2otimehd = 'H', c2dotimehd = 'H', "
        "c2stimehd = 'H', c2dstimehd = 'H', c2leavehd = 'H', c2dleavehd = 'H', c2leavewa = 'B', c2autonssa = 'C', c2nssap = 'S', "
        "c2autopension = 'Y', c2pense = 5.125, c2pensc = 7.5, c2scalea = 7250, c2scaleb = 8030, c2automedaid = 'N', "
        "c2autonec = 'Y', c2f7 = 'Y', c2f2 = 'Y', c2f3 = 'N', c2f4 = 'Y', c2f5 = 'N', c2f6 = '3', c2coinall = 'Z', "
        "c2usebase = 'P', c2normaltime = 26, c2hpday = 7.5, c2lvepp = 1.833, c2pdaysleft = 9, c2nssae = 4.25, c2nssac = 4.75, "
        "c2roundamt = 5, c2country = 'Zim', c2mandev = 0.01, c2stds = 0.05, c2sepbonus = 'N' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7roundamt = 5, p7fune = 1.5, p7func = 2.25, p7unionpcent = 1.75, p7flag41 = 'Y', "
                        "p7autofun = 'Y', p7flag125 = 'Y' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1uroundamt = 5, q1flag43 = 'Y', q1flag37 = 'A', q1flag72 = 'Y', q1flag75 = 'Y', "
                        "q1unionbpcent = 0.5, q1flag76 = 'Y', q1flag79 = 'N', q1flag62 = 'N', q1flag104 = 'Y', q1flag89 = 'N', "
                        "q1otime1 = 2, q1otime2 = 1 where q1comp = 'ABC'"));
    exec(QStringLiteral("update qvlvetype set l2lveallow = 1.25 where l2comp = 'ABC' and l2lvetype = 'LE'"));
    dm().ibquorin.commit();
    // Startup runs on the committed values and is committed in turn before the snapshot, so
    // anything it writes is not taken for a change made by the save.
    ASSERT_TRUE(qv::a003startup());
    dm().ibquorin.commit();
    const Row before = rows();
    // The comparison below walks the keys of this snapshot, so a missing leave-type or council row
    // would go unchecked without a word. These two lines make sure both rows are in it.
    ASSERT_EQ(before.count(QStringLiteral("QVLVETYPE.L2LVEALLOW")), 1u);
    ASSERT_EQ(before.count(QStringLiteral("QVNEC.N2WCIF")), 1u);
    openSettings([&](QDialog* s) {
        EXPECT_EQ(box(s, "cmbpaid")->currentText(), QStringLiteral("Triweekly"));
        EXPECT_EQ(box(s, "cmbautonssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmballnssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbstnssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbnssap")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(box(s, "cmbleavewa")->currentText(), QStringLiteral("All Days"));
        EXPECT_EQ(box(s, "cmbuseleave")->currentText(), QStringLiteral("Use Company Days"));
        // The second pension rates are stored in thousandths: 7250 / 1000 is shown as 7.25, and
        // 8030 as 8.03.
        EXPECT_EQ(edit(s, "edtpen2e")->text(), QStringLiteral("7.25"));
        EXPECT_EQ(edit(s, "edtpen2c")->text(), QStringLiteral("8.03"));
        // The box follows c2f6, which is "3" here, and not c2sepbonus, which is "N".
        EXPECT_EQ(box(s, "cmbsepbonus")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbusebase")->currentText(), QStringLiteral("Pound"));
        save(s);
    });
    // No message and no question may appear: the unusual values have to pass the screen's checks
    // as they stand.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    const Row after = rows();
    // SetUp stored "Y", and the save is expected to turn it to "N". Other columns must equal the
    // snapshot, so a new column that a save changes on purpose belongs in this map.
    const std::map<QString, QString> fixed{{QStringLiteral("QVPARAM.P7FLAG87"), QStringLiteral("N")}};
    for (const auto& [k, v] : before) {
        const auto f = fixed.find(k);
        // at throws when a column has gone, so a row lost by the save fails the test as well.
        EXPECT_EQ(after.at(k), f == fixed.end() ? v : f->second) << k.toStdString();
    }
}

// The combined switches and their codes: C2NSSAP from its two boxes, C2LEAVEWA from its two, the
// separate run's switch from its code; the second pension to the nearest thousandth; pay days
// left empty stored as 22.
TEST_F(SystemSettingsMenu, TheCodeTablesOfTheCombinedSwitches)
{
    // One letter holds two yes/no answers: "N" neither, "Y" off pension alone, "S" short time
    // alone, "B" both.
    struct Nssap {
        const char* shortTime;
        const char* offPension;
        const char* code;
    } nssap[] = {{"No", "No", "N"}, {"No", "Yes", "Y"}, {"Yes", "No", "S"}, {"Yes", "Yes", "B"}};
    // "W" and "A" are working and all days at the employee's value; "X" and "B" are the same two
    // at the company's value.
    struct Leave {
        const char* days;
        const char* value;
        const char* code;
    } leave[] = {{"Working Days", "Use Employee Days", "W"},
                 {"All Days", "Use Employee Days", "A"},
                 {"Working Days", "Use Company Days", "X"},
                 {"All Days", "Use Company Days", "B"}};
    exec(QStringLiteral("update qvcompany set c2paid = 'M', c2autonssa = 'Y', c2autopension = 'Y' where c2comp = 'ABC'"));
    // Both tables are walked in step with one opening per index, so i = 2 must store "S" and "X".
    // All four boxes are set in each round, so a round does not rest on what the one before it
    // left.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(nssap[i].code);
        openSettings([&](QDialog* s) {
            choose(s, "cmbstnssa", QString::fromLatin1(nssap[i].shortTime));
            choose(s, "cmbnssap", QString::fromLatin1(nssap[i].offPension));
            choose(s, "cmbleavewa", QString::fromLatin1(leave[i].days));
            choose(s, "cmbuseleave", QString::fromLatin1(leave[i].value));
            // Typed in the first round alone. The other three rounds load and save these fields
            // untouched, so the checks after the loop also prove that the values survive being
            // shown and stored again.
            if (i == 0) {
                type(s, "edtpen2e", QStringLiteral("7.25"));
                type(s, "edtpen2c", QStringLiteral("8.03"));
                type(s, "edtpdaysleft", QString());
            }
            save(s);
        });
        EXPECT_EQ(company("c2nssap"), QString::fromLatin1(nssap[i].code));
        EXPECT_EQ(company("c2leavewa"), QString::fromLatin1(leave[i].code));
    }
    // 7.25 * 1000 = 7250 and 8.03 * 1000 = 8030. The second product may not be exact in floating
    // point, so cutting off instead of rounding could store 8029.
    EXPECT_EQ(company("c2scalea"), QStringLiteral("7250"));
    EXPECT_EQ(company("c2scaleb"), QStringLiteral("8030"));
    EXPECT_EQ(company("c2pdaysleft"), QStringLiteral("22"));

    // The separate allowance run: allowance 4 is the bonus run "Y", off is "N".
    openSettings([&](QDialog* s) {
        // Choosing Yes fills in allowance 4 without further input, and 4 is stored as "Y". The
        // picker test below covers the other form, where allowance 73 is stored as "3".
        choose(s, "cmbsepbonus", QStringLiteral("Yes"));
        EXPECT_EQ(edit(s, "Edtbonuscode")->text(), QStringLiteral("4"));
        save(s);
    });
    EXPECT_EQ(company("c2f6"), QStringLiteral("Y"));
    openSettings([&](QDialog* s) {
        // The stored "Y" has to read back as Yes first; otherwise choosing No would be no change
        // and would prove nothing.
        EXPECT_EQ(box(s, "cmbsepbonus")->currentText(), QStringLiteral("Yes"));
        choose(s, "cmbsepbonus", QStringLiteral("No"));
        save(s);
    });
    EXPECT_EQ(company("c2f6"), QStringLiteral("N"));
    // c2sepbonus stays "N" whichever way the box stands: the first test saves with it at Yes, this
    // one with it at No.
    EXPECT_EQ(company("c2sepbonus"), QStringLiteral("N"));
    EXPECT_EQ(company("c2mandev").toDouble(), 0.01);
}

// Normal time and hours per day are divided by: 0 is refused and the old value kept; so is a
// union percentage that is no amount.
TEST_F(SystemSettingsMenu, NumbersThatRatesDivideByAreChecked)
{
    exec(QStringLiteral("update qvcompany set c2normaltime = 22, c2hpday = 8, c2f7 = 'Y' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7unionpcent = 1.5 where p7comp = 'ABC'"));
    openSettings([&](QDialog* s) {
        // The check runs when the field is left, before any save: the message appears and the old
        // 22 is back in the box at once.
        choose(s, "cmbnormaltime", QStringLiteral("0"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Normal Time must be above 0")));
        EXPECT_EQ(box(s, "cmbnormaltime")->currentText(), QStringLiteral("22"));
        type(s, "edthpday", QStringLiteral("0"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Hours Per Day must be above 0")));
        EXPECT_EQ(edit(s, "edthpday")->text(), QStringLiteral("8"));
        type(s, "edtunionpercent", QStringLiteral("1.2x"));
        // The text looked for is the typed value followed directly by the message, as the screen
        // joins them.
        EXPECT_TRUE(dialogs->saw(QStringLiteral("1.2xis an invalid amount ")));
        EXPECT_EQ(edit(s, "edtunionpercent")->text(), QStringLiteral("1.5"));
        // A good value after three refusals shows that these do not block the save: 26 is stored,
        // while 8 and 1.5 stay as they were.
        choose(s, "cmbnormaltime", QStringLiteral("26"));
        save(s);
    });
    EXPECT_EQ(company("c2normaltime").toDouble(), 26);
    EXPECT_EQ(company("c2hpday").toDouble(), 8);
    EXPECT_EQ(stored(QStringLiteral("select p7unionpcent from qvparam where p7comp = 'ABC'")).toDouble(), 1.5);
}

// The settings row cannot be written: nothing of the five rows is kept, nor the pay-generated
// flag; the failure is told once.
TEST_F(SystemSettingsMenu, AFailedWriteOfTheSettingsKeepsAllRows)
{
    // A known starting value, so that the 2.5 typed below is a real change.
    exec(QStringLiteral("update qvlvetype set l2lveallow = 1 where l2comp = 'ABC' and l2lvetype = 'LE'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception quest_refused 'settings refused'"));
    // A trigger that raises an exception before the update makes the write of the settings row
    // fail in the database itself, whatever the save has written before it.
    exec(QStringLiteral("create trigger quest_refuse for qvquest before update as begin exception quest_refused; end"));
    // Committed before the screen opens; otherwise the rollback of the failed save could remove
    // the trigger too.
    dm().ibquorin.commit();
    const Row before = rows();
    openSettings([&](QDialog* s) {
        // Changes aimed at the company, council and leave-type rows, none of which the trigger
        // refuses. If the save did not undo its other writes, one of them would show in the
        // comparison.
        choose(s, "cmbsw", QStringLiteral("Wages"));
        type(s, "edtwcif", QStringLiteral("3.5"));
        type(s, "edtlveallow", QStringLiteral("2.5"));
        save(s);
    });
    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The system settings were not saved")));
    // The whole snapshot is compared, so this also requires the pay-generated flag to be still
    // "Y".
    EXPECT_EQ(rows(), before);
}

// "Tax Year" opens the Pay Period Range dialog for a year; the year chosen is shown (the screen
// does not set itself up again when the dialog closes), the employee counts are offered again
// and the save makes it the company's tax year. Left without a save, the company keeps its year.
TEST_F(SystemSettingsMenu, TheTaxYearChoice)
{
    // Sets the callback for the nested dialog, then presses on the year field. The press returns
    // after that dialog has closed, so the callback can be cleared at once and the screen read by
    // the caller.
    auto chooseYear = [this](QWidget* s, int year) {
        range = [year](QDialog* d) {
            auto* years = d->findChild<QComboBox*>(QStringLiteral("cmbyear"));
            ASSERT_NE(years, nullptr);
            const int i = years->findText(QString::number(year));
            ASSERT_GE(i, 0);
            years->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it
            // is emitted by hand.
            emit years->activated(i);
        };
        click(edit(s, "edtscryear"));
        range = nullptr;
    };
    openSettings([&](QDialog* s) {
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2025"));
        // An unsaved choice made before the year dialog; were the screen to load itself again
        // afterwards, the choice would be lost.
        choose(s, "cmbsw", QStringLiteral("Wages"));
        // Pressing the button hides it, so its return after the year choice shows that the counts
        // are on offer again for the new year.
        s->findChild<QPushButton*>(QStringLiteral("btnoptions"))->click();
        EXPECT_FALSE(shown(s, "btnoptions"));
        chooseYear(s, 2024);
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2024"));
        EXPECT_EQ(box(s, "cmbsw")->currentText(), QStringLiteral("Wages"));   // the choice before the dialog stays
        EXPECT_TRUE(shown(s, "btnoptions"));
    });
    // The callback ended without a save. Neither the stored year nor the years held in the shared
    // context may have moved to 2024.
    EXPECT_EQ(company("c2taxyear"), QStringLiteral("2025"));
    EXPECT_EQ(ctx().c2taxyear, 2025);
    EXPECT_EQ(ctx().viewyear, 2025);

    openSettings([&](QDialog* s) {
        chooseYear(s, 2024);
        save(s);
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2024"));
    });
    EXPECT_EQ(company("c2taxyear"), QStringLiteral("2024"));
    EXPECT_EQ(ctx().c2taxyear, 2024);
}

// The four pickers offer this company's codes only (the overtime codes of type "O"); a click on a
// row takes the code with its description, and the save stores it. The overtime, council and
// medical-aid pickers hide when the focus leaves them.
TEST_F(SystemSettingsMenu, ThePickersOfferThisCompanysCodes)
{
    exec(QStringLiteral("update qvcompany set c2automedaid = 'Y', c2f6 = 'N' where c2comp = 'ABC'"));
    // Clears the two codes first, so that the inserts do not meet rows the company already has.
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (73, 74)"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 73, 'Harvest Bonus', 'N')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 74, 'Night Overtime', 'O')"));
    // An overtime code of another company: it would turn up in the overtime list if the picker
    // selected by type alone.
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('XYZ', 75, 'Other Company', 'O')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('XYZ', 4, 'Other Bonus', 'N')"));
    exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'QMA', 'Quorin Medical')"));
    exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('XYZ', 'XMA', 'Other Company')"));
    // Reads the expected codes from the tables, so the lists also hold what the take-on run
    // created. They are compared whole, order included.
    auto codes = [](const QString& sql) {
        QStringList list;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next())
            list << q.value(0).toString().trimmed();
        return list;
    };
    const QStringList overtime = codes(QStringLiteral("select a1allow from qvallow where a1comp = 'ABC' and a1type = 'O' order by a1allow"));
    const QStringList medaids = codes(QStringLiteral("select m4medaid from qvmedaid where m4comp = 'ABC' order by m4medaid"));
    // Makes sure the expected list is not empty, since two empty lists would also compare as
    // equal.
    ASSERT_TRUE(overtime.contains(QStringLiteral("74")));
    exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('QNC', 'Quorin Council', 1.25)"));
    const QString council = QStringLiteral("QNC"), councilName = QStringLiteral("Quorin Council");
    openSettings([&](QDialog* s) {
        for (const auto& [opener, grid] : {std::pair{"edtcode1", "dbgotime"}, std::pair{"edtnec", "dbgnec"},
                                           std::pair{"edtcompmedaid", "dbgmedaid"}}) {
            SCOPED_TRACE(grid);
            // The overtime picker is opened with a mouse press, the other two by the focus
            // entering their field.
            if (QLatin1String(opener) == QLatin1String("edtcode1"))
                click(edit(s, opener));
            else
                enter(edit(s, opener));
            ASSERT_TRUE(shown(s, grid));
            QFocusEvent out(QEvent::FocusOut);
            // The focus-out goes to the grid, not to the field that opened it; leaving the grid is
            // what hides it.
            QApplication::sendEvent(s->findChild<QWidget*>(QString::fromLatin1(grid)), &out);
            EXPECT_FALSE(shown(s, grid));
        }
        // Both overtime fields open the same grid, so the code picked has to land in the field it
        // was opened from, here the second.
        click(edit(s, "edtcode2"));
        EXPECT_EQ(offered(s, "dbgotime"), overtime);
        pick(s, "dbgotime", QStringLiteral("74"));
        EXPECT_FALSE(shown(s, "dbgotime"));
        EXPECT_EQ(edit(s, "edtcode2")->text(), QStringLiteral("74"));
        EXPECT_EQ(edit(s, "edtdesc2")->text(), QStringLiteral("Night Overtime"));

        enter(edit(s, "edtcompmedaid"));
        EXPECT_EQ(offered(s, "dbgmedaid"), medaids);
        pick(s, "dbgmedaid", QStringLiteral("QMA"));
        EXPECT_EQ(edit(s, "edtmedaiddesc")->text(), QStringLiteral("Quorin Medical"));

        enter(edit(s, "edtnec"));
        EXPECT_TRUE(offered(s, "dbgnec").contains(council));
        pick(s, "dbgnec", council);
        EXPECT_EQ(edit(s, "edtnec")->text(), council);
        EXPECT_EQ(edit(s, "edtnecdesc")->text(), councilName);
        // Picking a council brings its rate along with its name: the 1.25 inserted above.
        EXPECT_EQ(edit(s, "edtwcif")->text(), QStringLiteral("1.25"));

        choose(s, "cmbsepbonus", QStringLiteral("Yes"));
        enter(edit(s, "Edtbonuscode"));
        const QStringList runCodes = offered(s, "dbgallow");
        EXPECT_TRUE(runCodes.contains(QStringLiteral("4")));
        EXPECT_TRUE(runCodes.contains(QStringLiteral("73")));
        for (const QString& c : runCodes) {
            // The separate run takes allowance 4 or one from 71 to 79, which is how a single
            // character can store the choice.
            const int code = c.toInt();
            EXPECT_TRUE(code == 4 || (code > 70 && code < 80)) << code;
        }
        EXPECT_EQ(runCodes.count(QStringLiteral("4")), 1);   // not the other company's
        pick(s, "dbgallow", QStringLiteral("73"));
        EXPECT_EQ(edit(s, "edtadesc")->text(), QStringLiteral("Harvest Bonus"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select q1otime2 || '/' || q1compmedaid from qvquest where q1comp = 'ABC' and q1seq = '0'")),
              QStringLiteral("74/QMA"));
    EXPECT_EQ(company("c2nec"), council);
    // Allowance 73 is stored by its last digit, "3".
    EXPECT_EQ(company("c2f6"), QStringLiteral("3"));
}

// The currency guide: in currency mode "N" a chosen currency is stored by its letter; a change of
// "PAYE Country" puts the country's local currency back (stored "Y", Botswana's Pula by its own
// letter), while the country stored stays "Zim" and Zambia pays monthly; in any other mode the
// guide is hidden and stored "Y".
TEST_F(SystemSettingsMenu, TheCurrencyGuideAndTheCountry)
{
    exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag41 = 'N' where q1comp = 'ABC'"));
    exec(QStringLiteral("update qvcompany set c2usebase = 'Y', c2paid = 'W', c2country = 'Zim' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    openSettings([&](QDialog* s) {
        ASSERT_TRUE(shown(s, "cmbusebase"));
        // "Y" stands for the local currency of the stored country, so with "Zim" it reads
        // "Zimbabwe $".
        EXPECT_EQ(box(s, "cmbusebase")->currentText(), QStringLiteral("Zimbabwe $"));
        choose(s, "cmbusebase", QStringLiteral("Pound"));
        save(s);
    });
    EXPECT_EQ(company("c2usebase"), QStringLiteral("P"));

    // The country to choose, the currency the box must then show, and the codes expected for the
    // currency and the pay period after the save.
    struct Case {
        const char* country;
        const char* local;
        const char* usebase;
        const char* paid;
    } cases[] = {{"Zambia", "Kwacha", "Y", "M"}, {"Botswana", "Pula", "B", "W"}, {"Zimbabwe", "Zimbabwe $", "Y", "W"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.country);
        // Puts the row back for each country. "P" differs from all three expected currency codes
        // and "W" from Zambia's "M", so a value that was not written cannot pass for a right one.
        exec(QStringLiteral("update qvcompany set c2usebase = 'P', c2paid = 'W' where c2comp = 'ABC'"));
        openSettings([&](QDialog* s) {
            EXPECT_EQ(box(s, "cmbusebase")->currentText(), QStringLiteral("Pound"));
            // The stored country stays "Zim", so the screen opens on Zimbabwe and choosing it
            // directly would be no change. Going to Botswana first makes the return a real one.
            if (QLatin1String(k.country) == QLatin1String("Zimbabwe"))
                choose(s, "cmbcountry", QStringLiteral("Botswana"));   // away and back
            choose(s, "cmbcountry", QString::fromLatin1(k.country));
            EXPECT_EQ(box(s, "cmbusebase")->currentText(), QString::fromLatin1(k.local));
            save(s);
        });
        EXPECT_EQ(company("c2usebase"), QString::fromLatin1(k.usebase));
        EXPECT_EQ(company("c2country"), QStringLiteral("Zim"));
        EXPECT_EQ(company("c2paid"), QString::fromLatin1(k.paid));
    }

    // Both currencies: the guide is not offered and a stored one becomes "Y".
    exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
    // "P" is stored on purpose: the hidden box must not carry it through the save.
    exec(QStringLiteral("update qvcompany set c2usebase = 'P' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    openSettings([&](QDialog* s) {
        EXPECT_FALSE(shown(s, "cmbusebase"));
        save(s);
    });
    EXPECT_EQ(company("c2usebase"), QStringLiteral("Y"));
}

// The five settings screens share their button row: the pictures click Save and the hidden exit
// button, which closes the screen; and each screen paints a field it leaves back in the background
// colour, the text part of a combo box included.
TEST_F(SystemSettingsMenu, TheSettingsScreensShareTheirButtonsAndColours)
{
    // setKeyring hands back the keyring in use. It is held here and put back at the end, so the
    // in-memory one does not reach later tests.
    auto keyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
    qv::installCodeScreens();
    struct Case {
        const char* item;
        const char* exitCaption;
        bool combo;   // the field tried is a combo box (else an edit)
    } cases[] = {{"Set Up Files|Company Set Up|System Settings", "E&xit Screen (Esc)", true},
                 {"Set Up Files|Company Set Up|Company Parameters", "E&xit ", true},
                 {"Set Up Files|Company Set Up|Currency Flags", "E&xit ", true},
                 {"Set Up Files|Company Set Up|Unusual Company Flags", "E&xit ", true},
                 {"Set Up Files|Company Contacts", "E&xit Screen (Esc)", false}};
    // The Base role is the background of a text field, which is the colour the screens change.
    auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        bool opened = false, closedByPicture = false;
        dm().ibquorin.commit();
        // Sets the callback directly because openSettings is tied to one menu item; the commit
        // before it and the reset after it are then done here as well.
        drive = [&](QDialog* s) {
            // If a menu item opened nothing, the callback and its checks would simply not run;
            // this flag turns that into a failure.
            opened = true;
            auto* btnupdate = s->findChild<QPushButton*>(QStringLiteral("btnupdate"));
            auto* btnexit = s->findChild<QPushButton*>(QStringLiteral("btnexit"));
            auto* imgupdate = s->findChild<QToolButton*>(QStringLiteral("imgupdate"));
            auto* imgexit = s->findChild<QToolButton*>(QStringLiteral("imgexit"));
            // An assertion in the lambda leaves the lambda alone. closedByPicture then stays
            // false, so the test fails after the click too.
            ASSERT_TRUE(btnupdate && btnexit && imgupdate && imgexit);
            EXPECT_EQ(btnupdate->text(), QStringLiteral("Save (F9)"));
            EXPECT_EQ(imgupdate->toolTip(), QStringLiteral("Update Record (F9)"));
            EXPECT_EQ(imgexit->toolTip(), QStringLiteral("Exit Screen (Esc)"));
            EXPECT_EQ(btnexit->text(), QString::fromLatin1(k.exitCaption));
            EXPECT_FALSE(btnexit->isVisibleTo(s));

            // A field entered shows the focus colour and, left, the background colour again.
            QWidget* field = nullptr;
            // Takes the first visible, enabled box with a text part where a combo box is wanted.
            // If none is found, the next loop takes the first visible, writable edit that is not
            // itself part of a combo box.
            for (QComboBox* b : s->findChildren<QComboBox*>())
                if (k.combo && !field && b->isVisibleTo(s) && b->isEnabled() && b->lineEdit())
                    field = b->lineEdit();
            for (QLineEdit* e : s->findChildren<QLineEdit*>())
                if (!field && e->isVisibleTo(s) && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget()))
                    field = e;
            ASSERT_NE(field, nullptr);
            SCOPED_TRACE(field->objectName().isEmpty() ? field->parentWidget()->objectName().toStdString()
                                                       : field->objectName().toStdString());
            QFocusEvent in(QEvent::FocusIn);
            QApplication::sendEvent(field, &in);
            EXPECT_EQ(base(field), ctx().editcolour);
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(field, &out);
            EXPECT_EQ(base(field), ctx().backcolour);

            // Counts clicks on the real button while its picture is pressed, which proves that the
            // picture passes the click on instead of saving by itself.
            QSignalSpy saved(btnupdate, &QPushButton::clicked);
            imgupdate->click();
            EXPECT_EQ(saved.count(), 1);
            imgexit->click();
            // Read before the callback ends, because the modal runner closes the dialog afterwards
            // and the result would then say nothing about the picture.
            closedByPicture = !s->isVisible();
        };
        menu->click(QString::fromLatin1(k.item));
        drive = nullptr;
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closedByPicture);
    }
    qv::setKeyring(std::move(keyring));
}

// A save that finds the company's parameter or settings row gone reports it once, writes nothing
// of its rows nor the pay-generated flag, and tells of no success (Company Contacts says no
// "Company Details have now been updated").
TEST_F(SystemSettingsMenu, AMissingRowIsReportedAndNothingWritten)
{
    auto keyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
    struct Screen {
        const char* item;
        std::function<void(QDialog*)> change;
    } screensTried[] = {
        {"Set Up Files|Company Set Up|System Settings", [](QDialog* s) { type(s, "edthpday", QStringLiteral("7.25")); }},
        {"Set Up Files|Company Set Up|Currency Flags",
         [this](QDialog* s) {
             // The default answer is set to Yes here, inside the step, because the callback of the
             // round before leaves it at No.
             dialogs->setDefaultAnswer(qv::Answer::Yes);
             choose(s, "cmbusd", QStringLiteral("%age of Gross"));
         }},
        {"Set Up Files|Company Set Up|Unusual Company Flags",
         [](QDialog* s) {
             edit(s, "edtloanint")->setText(QStringLiteral("12"));
             emit edit(s, "edtloanint")->editingFinished();
         }},
        {"Set Up Files|Company Contacts", [](QDialog* s) { type(s, "edtaddr3", QStringLiteral("12 Samora Machel Ave")); }},
    };
    // Each row is moved out of the company's reach and back; one that a reload made afresh
    // meanwhile goes first.
    struct Missing {
        // The three statements of a case: one moves the row to another key and so keeps all its
        // values, one deletes a replacement row, and one moves the original back.
        const char* hide;
        const char* fresh;
        const char* restore;
    } missing[] = {{"update qvparam set p7comp = 'ZZZ' where p7comp = 'ABC'", "delete from qvparam where p7comp = 'ABC'",
                    "update qvparam set p7comp = 'ABC' where p7comp = 'ZZZ'"},
                   {"update qvquest set q1seq = '9' where q1comp = 'ABC' and q1seq = '0'",
                    "delete from qvquest where q1comp = 'ABC' and q1seq = '0'",
                    "update qvquest set q1seq = '0' where q1comp = 'ABC' and q1seq = '9'"}};
    for (const Screen& screen : screensTried) {
        for (const Missing& m : missing) {
            SCOPED_TRACE(std::string(screen.item) + " / " + m.hide);
            // Messages pile up from round to round; cleared, the errors read below belong to this
            // screen and this missing row.
            dialogs->clear();
            Row before, after;
            dm().ibquorin.commit();
            drive = [&](QDialog* s) {
                // The row is moved away after the screen has opened, so it was there to be shown
                // and is gone when the save looks for it.
                exec(QString::fromLatin1(m.hide));
                // Taken after the move, so the missing row is absent from both snapshots and a row
                // the save made in its place would show as a difference.
                before = rows();
                // When the parameter row is the missing one this erases nothing. The flag is
                // checked after the row is back, where both cases can be read alike.
                before.erase(QStringLiteral("QVPARAM.P7FLAG87"));   // read back below
                screen.change(s);
                save(s);
                after = rows();
                after.erase(QStringLiteral("QVPARAM.P7FLAG87"));
                dialogs->setDefaultAnswer(qv::Answer::No);   // leaving: no second try
            };
            menu->click(QString::fromLatin1(screen.item));
            drive = nullptr;
            const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
            ASSERT_GE(errors.size(), 1) << dialogs->texts().join('|').toStdString();
            EXPECT_TRUE(errors[0].contains(QStringLiteral("record is missing"))) << errors[0].toStdString();
            EXPECT_FALSE(dialogs->saw(QStringLiteral("Company Details have now been updated")));
            EXPECT_EQ(after, before);
            // The replacement must go before the original returns: in the other order the delete
            // would take the original, or the two would share a key.
            exec(QString::fromLatin1(m.fresh));
            exec(QString::fromLatin1(m.restore));
            dm().ibquorin.commit();
            EXPECT_EQ(stored(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("Y"));
            // Starts again on the restored rows, so the next round does not work with what was
            // loaded while one of them was missing.
            ASSERT_TRUE(qv::a003startup());
        }
    }
    qv::setKeyring(std::move(keyring));
}

// "Show Employee Counts" counts this company's employees only, and hides itself.
TEST_F(SystemSettingsMenu, TheEmployeeCountsAreThisCompanys)
{
    createEmployee(QStringLiteral("00001"), ppt);
    createEmployee(QStringLiteral("00002"), ppt);
    setSalary(QStringLiteral("00001"), 30000, 0, QStringLiteral("m1absent = 'N'"));
    setSalary(QStringLiteral("00002"), 20000, 0, QStringLiteral("m1absent = 'N'"));
    // Two of these numbers are also used in the company under test, so a count that matched on the
    // number or left out the company would come out too high.
    for (const char* n : {"00001", "00002", "00003"})
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1salary, m1endyr) values ('XYZ', ?, 100, 0)"), {QString::fromLatin1(n)});
    const int all = scalar(QStringLiteral("select count(m1salary) from qvmaster where m1comp = 'ABC'")).toInt();
    // The year's count takes employees with no end year (0) and those with end year 2025.
    // count(m1salary) passes over rows whose salary is null.
    const int year = scalar(QStringLiteral("select count(m1salary) from qvmaster where m1comp = 'ABC' and (m1endyr = 0 or m1endyr = 2025)")).toInt();
    ASSERT_GE(all, 2);
    openSettings([&](QDialog* s) {
        EXPECT_FALSE(shown(s, "edttotalstaff"));
        s->findChild<QPushButton*>(QStringLiteral("btnoptions"))->click();
        EXPECT_FALSE(shown(s, "btnoptions"));
        EXPECT_EQ(edit(s, "edttotalstaff")->text(), QString::number(all));
        EXPECT_EQ(edit(s, "edtytdemp")->text(), QString::number(year));
        // The current count is checked by bounds: at least the two employees made above, and no
        // more than the count for the year.
        EXPECT_LE(edit(s, "edtcurremp")->text().toInt(), year);
        EXPECT_GE(edit(s, "edtcurremp")->text().toInt(), 2);
    });
}

} // namespace
