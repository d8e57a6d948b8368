// "System Settings" from its menu item on a company made by the take-on run: a display and save
// that changes nothing but what the save always writes, the code tables of the combined switches,
// the checks of numbers that rates divide by, and a save that writes whole or not at all.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <functional>
#include <map>

using qv::ctx;
using qv::dm;

namespace {

using Row = std::map<QString, QString>;

// Checks that the System Settings screen reads its five rows, shows them and writes them back
// correctly. SetUp builds a company, registers the screens and installs a modal runner that hands
// the open dialog to the callback held in drive. A test prepares rows with SQL, calls openSettings
// with a callback that works the widgets and saves, then reads the tables again. The rows helper
// gives a before and after picture across the five tables, and TearDown takes the runner and
// screens out of the shared registry.
class SystemSettingsMenu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // An ASSERT that fails inside takeOnCompany returns only from that function, so SetUp has
        // to test for it and stop here.
        ASSERT_FALSE(HasFatalFailure());
        // A save writes N to this flag. Starting from Y makes that write visible, and lets the
        // failed save show that it was undone.
        exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        qv::installCompanyScreens();
        // Stands in for the modal loop, so the click on the menu returns once the callback has
        // run. A dialog the callback leaves open is closed here, as after a save that was refused.
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive)
                drive(d);
            if (d->isVisible())
                d->close();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        // The runner captured this fixture, so it must leave the registry before the fixture is
        // destroyed.
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }

    // Commits first so that SQL done by the test is not left pending when the screen opens. The
    // callback is dropped after the click because it captures the test's locals by reference.
    void openSettings(std::function<void(QDialog*)> how)
    {
        dm().ibquorin.commit();
        drive = std::move(how);
        menu->click(QStringLiteral("Set Up Files|Company Set Up|System Settings"));
        drive = nullptr;
    }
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
    // Acts out a user's edit in order: focus comes in, the text changes, then editing ends.
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
    // run the screen's checks.
    static void choose(QWidget* s, const char* n, const QString& text)
    {
        QComboBox* b = box(s, n);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(b->lineEdit(), &in);
        b->setCurrentText(text);
        emit b->lineEdit()->editingFinished();
    }
    static void type(QWidget* s, const char* n, const QString& text)
    {
        QLineEdit* e = edit(s, n);
        e->setText(text);
        emit e->editingFinished();
    }
    static void save(QWidget* s) { s->findChild<QPushButton*>(QStringLiteral("btnupdate"))->click(); }
    static QString stored(const QString& sql) { return scalar(sql).toString().trimmed(); }
    static QString company(const char* field)
    {
        return stored(QStringLiteral("select %1 from qvcompany where c2comp = 'ABC'").arg(QLatin1String(field)));
    }
    // Every column of a row, as text.
    static Row row(const QString& sql)
    {
        // Reads only the first record, with upper-case column names as keys and trimmed text as
        // values. If the query finds no record the map is empty, without any failure.
        Row r;
        QSqlQuery q = dm().ibquorin.exec(sql);
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i).toUpper()] = q.value(i).toString().trimmed();
        return r;
    }
    // Joins the five rows into one map, with the table name before each column, as in
    // QVPARAM.P7FLAG87. The qvnec row is the one the company's c2nec points to.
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

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
};

// A company of unusual but valid settings: shown and saved untouched, only what every save writes
// changes (the fixed levies, the separate bonus switch and the pay-generated flag).
TEST_F(SystemSettingsMenu, DisplayThenSaveChangesNothingElse)
{
    exec(QStringLiteral(
        "update qvcompany set c2paid = 'T', c2sw = 'W', c2timehd = 'S', c2dtimehd = 'S', c2otimehd = 'H', c2dotimehd = 'H', "
        "c2stimehd = 'H', c2dstimehd = 'H', c2leavehd = 'H', c2dleavehd = 'H', c2leavewa = 'B', c2autonssa = 'C', c2nssap = 'S', "
        "c2autopension = 'Y', c2pense = 5.125, c2pensc = 7.5, c2scalea = 7250, c2scaleb = 8030, c2automedaid = 'N', "
        "c2autonec = 'Y', c2f7 = 'Y', c2f2 = 'Y', c2f3 = 'N', c2f4 = 'Y', c2f5 = 'N', c2f6 = '3', c2coinall = 'Z', "
        "c2usebase = 'P', c2normaltime = 26, c2hpday = 7.5, c2lvepp = 1.833, c2pdaysleft = 9, c2nssae = 4.25, c2nssac = 4.75, "
        "c2roundamt = 5, c2country = 'Zim', c2mandev = 0.01, c2stds = 0.05, c2sepbonus = 'N' where c2comp = 'ABC'"));
    // The rounding amount is 5 in all three tables, here, in qvcompany above and in qvquest below,
    // so the rows agree before the save.
    exec(QStringLiteral("update qvparam set p7roundamt = 5, p7fune = 1.5, p7func = 2.25, p7unionpcent = 1.75, p7flag41 = 'Y', "
                        "p7autofun = 'Y', p7flag125 = 'Y' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1uroundamt = 5, q1flag43 = 'Y', q1flag37 = 'A', q1flag72 = 'Y', q1flag75 = 'Y', "
                        "q1unionbpcent = 0.5, q1flag76 = 'Y', q1flag79 = 'N', q1flag62 = 'N', q1flag104 = 'Y', q1flag89 = 'N', "
                        "q1otime1 = 2, q1otime2 = 1 where q1comp = 'ABC'"));
    exec(QStringLiteral("update qvlvetype set l2lveallow = 1.25 where l2comp = 'ABC' and l2lvetype = 'LE'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    dm().ibquorin.commit();
    // Taken after the startup call, so that a change made by startup is not put down to the save.
    const Row before = rows();
    // A missing row would add no keys, and the loop below goes only over the keys found before.
    // These two checks make sure the leave type and qvnec rows are really compared.
    ASSERT_EQ(before.count(QStringLiteral("QVLVETYPE.L2LVEALLOW")), 1u);
    ASSERT_EQ(before.count(QStringLiteral("QVNEC.N2WCIF")), 1u);
    openSettings([&](QDialog* s) {
        EXPECT_EQ(box(s, "cmbpaid")->currentText(), QStringLiteral("Triweekly"));
        // One stored code can set two boxes: C in c2autonssa shows Yes in both cmbautonssa and
        // cmballnssa. In the same way S in c2nssap gives Yes for short time and No for cmbnssap,
        // and B in c2leavewa gives All Days with Use Company Days.
        EXPECT_EQ(box(s, "cmbautonssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmballnssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbstnssa")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbnssap")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(box(s, "cmbleavewa")->currentText(), QStringLiteral("All Days"));
        EXPECT_EQ(box(s, "cmbuseleave")->currentText(), QStringLiteral("Use Company Days"));
        // The scales are stored in thousandths, so 7250 shows as 7.25 and 8030 as 8.03.
        EXPECT_EQ(edit(s, "edtpen2e")->text(), QStringLiteral("7.25"));
        EXPECT_EQ(edit(s, "edtpen2c")->text(), QStringLiteral("8.03"));
        // The box follows c2f6, which holds 3, and not c2sepbonus, which holds N.
        EXPECT_EQ(box(s, "cmbsepbonus")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbusebase")->currentText(), QStringLiteral("Pound"));
        save(s);
    });
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    const Row after = rows();
    const std::map<QString, QString> fixed{{QStringLiteral("QVPARAM.P7FLAG87"), QStringLiteral("N")}};
    // Columns not listed in fixed must come back with the same text. A column absent after the
    // save makes at() throw, which also fails the test.
    for (const auto& [k, v] : before) {
        const auto f = fixed.find(k);
        EXPECT_EQ(after.at(k), f == fixed.end() ? v : f->second) << k.toStdString();
    }
}

// The combined switches and their codes: C2NSSAP from its two boxes, C2LEAVEWA from its two, the
// separate run's switch from its code; the second pension to the nearest thousandth; pay days
// left empty stored as 22.
TEST_F(SystemSettingsMenu, TheCodeTablesOfTheCombinedSwitches)
{
    struct Nssap {
        const char* shortTime;
        const char* offPension;
        const char* code;
    } nssap[] = {{"No", "No", "N"}, {"No", "Yes", "Y"}, {"Yes", "No", "S"}, {"Yes", "Yes", "B"}};
    struct Leave {
        const char* days;
        const char* value;
        const char* code;
    } leave[] = {{"Working Days", "Use Employee Days", "W"},
                 {"All Days", "Use Employee Days", "A"},
                 {"Working Days", "Use Company Days", "X"},
                 {"All Days", "Use Company Days", "B"}};
    exec(QStringLiteral("update qvcompany set c2paid = 'M', c2autonssa = 'Y', c2autopension = 'Y' where c2comp = 'ABC'"));
    // Each pass sets one line of both tables, so four saves cover the eight codes. Each opening
    // also starts from the codes stored by the pass before.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(nssap[i].code);
        openSettings([&](QDialog* s) {
            choose(s, "cmbstnssa", QString::fromLatin1(nssap[i].shortTime));
            choose(s, "cmbnssap", QString::fromLatin1(nssap[i].offPension));
            choose(s, "cmbleavewa", QString::fromLatin1(leave[i].days));
            choose(s, "cmbuseleave", QString::fromLatin1(leave[i].value));
            // Typed in the first pass only, so the checks after the loop also show that three
            // further saves leave these figures alone.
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
    EXPECT_EQ(company("c2scalea"), QStringLiteral("7250"));
    // In floating point 8.03 times 1000 falls just below 8030, and cutting off the fraction would
    // store 8029. Rounding to the nearest gives 8030.
    EXPECT_EQ(company("c2scaleb"), QStringLiteral("8030"));
    EXPECT_EQ(company("c2pdaysleft"), QStringLiteral("22"));

    // The separate allowance run: allowance 4 is the bonus run "Y", off is "N".
    openSettings([&](QDialog* s) {
        choose(s, "cmbsepbonus", QStringLiteral("Yes"));
        // Choosing Yes fills in code 4 by itself. It is stored as Y, while another allowance keeps
        // its digit, like the 3 in the first test.
        EXPECT_EQ(edit(s, "Edtbonuscode")->text(), QStringLiteral("4"));
        save(s);
    });
    EXPECT_EQ(company("c2f6"), QStringLiteral("Y"));
    openSettings([&](QDialog* s) {
        EXPECT_EQ(box(s, "cmbsepbonus")->currentText(), QStringLiteral("Yes"));
        choose(s, "cmbsepbonus", QStringLiteral("No"));
        save(s);
    });
    EXPECT_EQ(company("c2f6"), QStringLiteral("N"));
    EXPECT_EQ(company("c2sepbonus"), QStringLiteral("N"));
    // The test never enters this rate; it is one of the fixed levies that a save writes.
    EXPECT_EQ(company("c2mandev").toDouble(), 0.01);
}

// Normal time and hours per day are divided by: 0 is refused and the old value kept; so is a
// union percentage that is no amount.
TEST_F(SystemSettingsMenu, NumbersThatRatesDivideByAreChecked)
{
    // The known values 22 and 8 are what the boxes must go back to when 0 is refused.
    exec(QStringLiteral("update qvcompany set c2normaltime = 22, c2hpday = 8, c2f7 = 'Y' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7unionpcent = 1.5 where p7comp = 'ABC'"));
    openSettings([&](QDialog* s) {
        choose(s, "cmbnormaltime", QStringLiteral("0"));
        // The message is expected before any save, because the check runs when editing of the box
        // ends.
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Normal Time must be above 0")));
        EXPECT_EQ(box(s, "cmbnormaltime")->currentText(), QStringLiteral("22"));
        type(s, "edthpday", QStringLiteral("0"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Hours Per Day must be above 0")));
        EXPECT_EQ(edit(s, "edthpday")->text(), QStringLiteral("8"));
        // The number must be valid as a whole: 1.2x is refused, not read as 1.2, and the box
        // returns to 1.5.
        type(s, "edtunionpercent", QStringLiteral("1.2x"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("1.2xis an invalid amount ")));
        EXPECT_EQ(edit(s, "edtunionpercent")->text(), QStringLiteral("1.5"));
        // A valid entry after a refusal is accepted, so the save stores 26 along with the restored
        // 8 and 1.5.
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
    exec(QStringLiteral("update qvlvetype set l2lveallow = 1 where l2comp = 'ABC' and l2lvetype = 'LE'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception quest_refused 'settings refused'"));
    // Makes any update of qvquest fail inside the database. It is committed below so that it is in
    // force when the screen saves.
    exec(QStringLiteral("create trigger quest_refuse for qvquest before update as begin exception quest_refused; end"));
    dm().ibquorin.commit();
    const Row before = rows();
    openSettings([&](QDialog* s) {
        // The three edits belong to different tables: the company row, the qvnec row and the leave
        // type row. If any of them were kept while qvquest failed, the comparison at the end would
        // show it.
        choose(s, "cmbsw", QStringLiteral("Wages"));
        type(s, "edtwcif", QStringLiteral("3.5"));
        type(s, "edtlveallow", QStringLiteral("2.5"));
        save(s);
    });
    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The system settings were not saved")));
    // Compares the whole maps, so p7flag87 must still be Y, the value from SetUp, and not the N
    // that a completed save leaves.
    EXPECT_EQ(rows(), before);
}

} // namespace
