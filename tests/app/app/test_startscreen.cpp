// The start screen driven offscreen by widget name: company code, folders, the take-on question,
// the log-on with the company and second passwords, the entry into the menu, the backup start
// counter and the one-off purge of very old rows.
#include "db/upgradesteps.h"
#include "app/menuversion.h"
#include "app/qvinitialscr.h"
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "common/connect.h"
#include "common/context.h"
#include "db/qvdbver.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/folders.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "platform/updater.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Inserts a row, filling every key and NOT NULL column that is not given (keys get distinct values).
void insertRow(qv::Database& db, const QString& table, const QVariantMap& given)
{
    // The counter is shared by every call and table, so filler keys differ between rows without
    // the caller choosing them.
    static int serial = 0;
    const qv::schema::TableDef& t = qv::schema::table(table);
    QStringList names, marks;
    QVariantList values;
    // The schema drives the loop, not the given map: a name in the map that matches no column is
    // silently left out, so a misspelt column shows only as a filler or missing value.
    for (const qv::schema::Column& c : t.cols()) {
        const QString name = QString::fromLatin1(c.name);
        QVariant v;
        for (auto it = given.begin(); it != given.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                v = it.value();
        // Only key and NOT NULL columns get a filler. Other columns that were not given stay out
        // of the insert altogether, so the database decides their value.
        if (!v.isValid() && (c.notNull || c.keyPosition > 0)) {
            const QString type = QString::fromLatin1(c.type);
            ++serial;
            // The test also matches VARCHAR. The remainder keeps the text to three digits at most,
            // so it fits narrow columns: serial 1234 gives "234". Text fillers therefore repeat
            // after 1000 steps, while numeric ones do not.
            if (type.contains(QLatin1String("CHAR")))
                v = QString::number(serial % 1000);
            else
                v = serial;
        }
        if (!v.isValid())
            continue;
        names << name;
        marks << QStringLiteral("?");
        values << v;
    }
    // Table and column names are joined into the statement, but the values are bound. Nothing is
    // committed here; withDatabase does that once its callback returns.
    db.exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
            values);
}

// Fixture for driving the start screen without a real menu, modal loop or program exit. SetUp
// swaps in a fake menu dialog, a runner that records what would be shown, and a counter in place
// of the program end; TearDown undoes these, as they are process-wide. A test first places a
// database file, then creates the screen and acts through named widgets. Modal screens return at
// once, so a key press or click has run its whole chain of log-on, menu and end by the time the
// next check is made.
class StartScreenTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after TearDown has closed the databases.
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    QStringList shown;   // screens run modally, by object name
    // Counts the calls to the program end handler, so a test can tell "ended once" from "still
    // waiting" while the test process goes on.
    int ends = 0;
    std::function<void()> savedEnd;

    void SetUp() override
    {
        qv::resetContext();
        QDir().mkpath(qv::filesFolder());
        savedEnd = qv::programEndHandler();
        // The handler captures this fixture, so TearDown has to put the saved one back before the
        // object goes away.
        qv::programEndHandler() = [this] { ++ends; };
        // A bare dialog stands in for the menu. Its object name is what the tests look for in the
        // list of shown screens.
        qv::screens().registerScreen(QStringLiteral("Tqvmenu"), [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName(QStringLiteral("qvmenu"));
            return d;
        });
        // The dialog is never executed, only noted by name. Returning 0, the value of
        // QDialog::Rejected, acts like an operator who closes the screen at once.
        qv::screens().setModalRunner([this](QDialog* d) {
            shown << d->objectName();
            return 0;
        });
        qv::installVersionCheck();
    }

    void TearDown() override
    {
        // Both the data module and its connection are closed here, since the next test works with
        // another database file.
        dm().closeAll();
        dm().ibquorin.close();
        qv::screens().unregisterScreen(QStringLiteral("Tqvmenu"));
        // Only one test registers this screen. Removing it here keeps it from later tests even
        // when that test stops early.
        qv::screens().unregisterScreen(QStringLiteral("Tqvnewcomp"));
        // Tests may install runners that capture their own local variables, so the runner is
        // emptied before anything else can call it.
        qv::screens().setModalRunner({});
        qv::programEndHandler() = savedEnd;
        qv::resetContext();
    }

    // A copy of the template company database in files/<folder>/vavarod.iru.
    QString placeDatabase(const QString& folder)
    {
        const QString dir = qv::joinPath(qv::filesFolder(), folder);
        QDir().mkpath(dir);
        const QString file = qv::joinPath(dir, QStringLiteral("vavarod.iru"));
        // QFile::copy does not overwrite, so a folder can be given a database only once per test;
        // loops need a new folder name each time.
        EXPECT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
        // The copy takes over the template's permissions, so write access is set explicitly in
        // case the template is read-only.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return file;
    }

    // Runs statements on a connection of its own (the data module is not touched).
    void withDatabase(const QString& file, const std::function<void(qv::Database&)>& f)
    {
        // Qt keeps SQL connections by name, and reusing a name would replace the earlier
        // connection; hence a unique one for each call.
        qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("setup")));
        db.setDatabaseName(file);
        db.useAdminCredentials();
        db.open();
        f(db);
        // One commit covers everything the callback did. A callback that needs an earlier step
        // committed first, such as a changed column type, must commit that step itself.
        db.commit();
        db.close();
    }

    void addCompany(qv::Database& db, const QString& code, const QString& password = QString(), int taxyear = 2025)
    {
        // The password is stored exactly as passed, so the caller chooses between plain text and a
        // hash. Period and pay date are fixed and do not follow the tax year argument.
        db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, "
                               "C2PAID, C2SW, C2PASSWORD) values (?, ?, ?, 3, '31/03/2025', 'Zim', 'M', 'S', ?)"),
                {code, QStringLiteral("Company ") + code, taxyear,
                 password});
    }

    void addParam(qv::Database& db, const QString& code, const QString& pwda = QString(),
                  const QString& pwdb = QString())
    {
        // P7PWDB holds the second password and P7PWDA acts as its switch: with an empty P7PWDA the
        // second password is refused even when it is typed correctly.
        db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7PWDA, P7PWDB) values (?, ?, ?)"),
                {code, pwda, pwdb});
    }

    QString companyFile(const QString& code, const QString& password = QString(), const QString& pwda = QString(),
                        const QString& pwdb = QString())
    {
        // The folder is named after the code because the screen finds the database through the
        // code typed.
        const QString file = placeDatabase(code);
        withDatabase(file, [&](qv::Database& db) {
            addCompany(db, code, password);
            addParam(db, code, pwda, pwdb);
        });
        return file;
    }

    template <class T> static T* child(qv::Tqvinitial& s, const char* name)
    {
        // Widgets are looked up by object name, so renaming one in the screen breaks these tests
        // at run time, not at compile time. The name goes into the failure message because callers
        // use the returned pointer without a check.
        T* w = s.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void typeCode(qv::Tqvinitial& s, const QString& code)
    {
        auto* e = child<QLineEdit>(s, "edtcomp");
        // The text is set in one go, and the Return key that follows is what makes the screen look
        // the company up.
        e->setText(code);
        QTest::keyClick(e, Qt::Key_Return);
    }

    static void typePassword(qv::Tqvinitial& s, const QString& password)
    {
        auto* e = child<QLineEdit>(s, "edtpass");
        e->setText(password);
        // Return submits the password. With a right one the menu has already been run and closed
        // when this call comes back.
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// Log-on takes two steps: Return on the code finds the company and locks the code box, and only
// the Show button grants access and opens the menu. The checks between the two prove that nothing
// opens early.
TEST_F(StartScreenTest, CodeInLowerCaseFindsTheCompanyAndWithoutPasswordGoesToTheMenu)
{
    companyFile(QStringLiteral("ABC"));
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("abc"));
    EXPECT_EQ(child<QLineEdit>(s, "edtcompany")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(child<QLineEdit>(s, "edtcompanyname")->text(), QStringLiteral("Company ABC"));
    EXPECT_TRUE(child<QLineEdit>(s, "edtcomp")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>(s, "btnshow")->isEnabled());
    EXPECT_EQ(child<QPushButton>(s, "btnshow")->text(), QStringLiteral("&Show Quorin Menu"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ends, 0);

    child<QPushButton>(s, "btnshow")->click();
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("Y"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvmenu")});
    // The company has an empty password, so the password box never appears and access level Y is
    // given directly.
    EXPECT_FALSE(child<QLineEdit>(s, "edtpass")->isVisible());
    // Closing the menu ends the program.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s.programEnded());
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Message).isEmpty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(StartScreenTest, MissingFolder)
{
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("zzz9"));
    // The folder is named by the first three characters of the code at most, so "zzz9" is looked
    // for as "zzz".
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Folder zzz does not exist")));
    // After a refusal the code box is emptied and stays writable, so the operator can try again
    // without a restart.
    EXPECT_TRUE(child<QLineEdit>(s, "edtcomp")->text().isEmpty());
    EXPECT_FALSE(child<QLineEdit>(s, "edtcomp")->isReadOnly());
    EXPECT_EQ(ends, 0);

    // Empty code on the Show action.
    child<QPushButton>(s, "btnshow")->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please Enter a company code"));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(StartScreenTest, CodeOfOneOrTwoCharactersNamesAFolderOfThatLength)
{
    companyFile(QStringLiteral("AB"));
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("ab"));
    // The three characters are an upper limit: "ab" gives the folder "AB", with no padding.
    EXPECT_EQ(ctx().compfolder, QStringLiteral("AB"));
    EXPECT_EQ(child<QLineEdit>(s, "edtcompany")->text(), QStringLiteral("AB"));
}

TEST_F(StartScreenTest, NoDatabaseAsksForATakeOn)
{
    // The folder exists but holds no database file. That leads to the take-on question, whereas a
    // missing folder gives only a message.
    QDir().mkpath(qv::joinPath(qv::filesFolder(), QStringLiteral("NEW")));
    const QString question = QStringLiteral("Company does not exist - Do you want to Create a New Company now?");
    {
        // Yes: without the take-on screen in this build the operator is told so; nothing else runs.
        qv::Tqvinitial s;
        s.show();
        // The answer has to be queued before the code is typed, because the question is asked and
        // answered inside the key press.
        dialogs->answer(qv::Answer::Yes);
        typeCode(s, QStringLiteral("NEW"));
        EXPECT_TRUE(dialogs->saw(question));
        // No take-on screen is registered in this test, so the Yes ends in the notice and the
        // program stays open.
        EXPECT_EQ(dialogs->last(), qv::kScreenNotBuilt);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(ends, 0);
    }
    {
        // No: the program ends.
        dialogs->clear();
        // The dialog texts were cleared just above; otherwise the question recorded in the first
        // block would satisfy the check here.
        qv::Tqvinitial s;
        s.show();
        dialogs->answer(qv::Answer::No);
        typeCode(s, QStringLiteral("NEW"));
        EXPECT_TRUE(dialogs->saw(question));
        // The counter was still 0 after the first block, so the 1 belongs to this No.
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(shown.isEmpty());
    }
}

TEST_F(StartScreenTest, DatabaseWithoutACompanyAsksForATakeOnAndRunsIt)
{
    // Here the database file exists but no company has been added to it, which must raise the same
    // question as a missing file.
    placeDatabase(QStringLiteral("NEW"));
    // A take-on screen that creates the company.
    qv::screens().registerScreen(QStringLiteral("Tqvnewcomp"), [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName(QStringLiteral("qvnewcomp"));
        return d;
    });
    // Replaces the runner from SetUp and plays the operator: while the take-on screen is "open" it
    // writes the new company, so the start screen finds it on return.
    qv::screens().setModalRunner([this](QDialog* d) {
        shown << d->objectName();
        if (d->objectName() == QLatin1String("qvnewcomp")) {
            // Access level X applies while the take-on runs; the later log-on replaces it with Y.
            EXPECT_EQ(ctx().accesslevel, QStringLiteral("X"));
            // The rows go in through the application's own connection, which the start screen has
            // already opened on the empty company database.
            dm().ibquorin.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, "
                                              "C2COUNTRY, C2PAID, C2SW, C2PASSWORD) values ('NEW', 'New Company', "
                                              "2025, 1, '31/01/2025', 'Zim', 'M', 'S', ?)"),
                               {QStringLiteral("pw")});
            dm().ibquorin.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('NEW')"));
            dm().ibquorin.commit();
        }
        return 0;
    });
    qv::Tqvinitial s;
    s.show();
    dialogs->answer(qv::Answer::Yes);
    typeCode(s, QStringLiteral("NEW"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Company does not exist - Do you want to Create a New Company now?")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvnewcomp")});
    // The new company is logged on like any other: its password is asked for.
    EXPECT_TRUE(child<QLineEdit>(s, "edtpass")->isVisible());
    // The stored password is "pw"; typing "PW" also shows that case is ignored for a company just
    // created.
    typePassword(s, QStringLiteral("PW"));
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("Y"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("qvnewcomp"), QStringLiteral("qvmenu")}));
}

TEST_F(StartScreenTest, WrongPasswordIsRefusedUntilTheRightOneIsTyped)
{
    companyFile(QStringLiteral("ABC"), QStringLiteral("Se Cre"));
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("ABC"));
    // With a password set, the first click on Show only reveals the password box. The menu waits
    // for a correct entry.
    child<QPushButton>(s, "btnshow")->click();
    ASSERT_TRUE(child<QLineEdit>(s, "edtpass")->isVisible());
    EXPECT_TRUE(shown.isEmpty());

    // "secr" is the start of the real password with case and blanks ignored, so it proves that a
    // partial match is not enough. Each refusal empties the box, leaves the access level at N and
    // keeps the program running.
    for (const char* wrong : {"wrong", "", "secr"}) {
        typePassword(s, QString::fromLatin1(wrong));
        EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid password")) << wrong;
        EXPECT_EQ(ctx().accesslevel, QStringLiteral("N"));
        EXPECT_TRUE(child<QLineEdit>(s, "edtpass")->text().isEmpty());
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(ends, 0);
    }
    // Case and blanks do not count.
    typePassword(s, QStringLiteral("secre"));
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("Y"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvmenu")});
    EXPECT_TRUE(ctx().typedpass.isEmpty());   // the typed text is not kept
}

// The same log-on with hashes in the password columns instead of plain text. The columns are
// widened first so that they can hold a hash.
TEST_F(StartScreenTest, StoredHashesAreChecked)
{
    const QString file = placeDatabase(QStringLiteral("ABC"));
    withDatabase(file, [&](qv::Database& db) {
        for (const char* col : {"C2PASSWORD", "C2SUPERPASS"})
            db.exec(QStringLiteral("alter table QVCOMPANY alter %1 type char(100)").arg(QLatin1String(col)));
        for (const char* col : {"P7PWDA", "P7PWDB"})
            db.exec(QStringLiteral("alter table QVPARAM alter %1 type char(100)").arg(QLatin1String(col)));
        // The new column types are committed before the inserts that depend on them.
        db.commit();
        addCompany(db, QStringLiteral("ABC"), qv::hashPassword(QStringLiteral("Secret Word")));
        // The switch column holds a hash of "on" here instead of "Y", and the second password
        // still counts as in use.
        addParam(db, QStringLiteral("ABC"), qv::hashPassword(QStringLiteral("on")), qv::hashPassword(QStringLiteral("peek")));
    });
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("ABC"));
    child<QPushButton>(s, "btnshow")->click();
    // Only the first word of "Secret Word" is typed, which must fail against the hash of the
    // whole.
    typePassword(s, QStringLiteral("Secret"));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid password"));
    // The hash was made from "peek", so accepting "PEEK" shows that case is ignored for hashed
    // passwords too. Level E marks the enquiry-only log-on.
    typePassword(s, QStringLiteral("PEEK"));
    EXPECT_EQ(ctx().accesslevel, QStringLiteral("E"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("qvmenu")});
}

TEST_F(StartScreenTest, SecondPasswordGivesEnquiryOnlyWhileOneIsSet)
{
    // Each row gives the switch, the second password, the typed text and the expected access
    // level. The company password is "master" in all of them.
    struct Case {
        const char* pwda;
        const char* pwdb;
        const char* typed;
        const char* access;
    } cases[] = {
        {"Y", "look", "LOOK", "E"},     // second password in use
        {"", "look", "look", "N"},      // not in use: refused
        {"Y", "look", "master", "Y"},   // the company password still gives full access
        {"Y", "look", "", "N"},
        {"Y", "", "", "N"},             // in use but empty: an empty text is no password
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The row's index gives the folders C0 to C4, a fresh one each time because placeDatabase
        // cannot copy over an existing file.
        const QString folder = QStringLiteral("C") + QString::number(&c - cases);
        companyFile(folder, QStringLiteral("master"), QString::fromLatin1(c.pwda), QString::fromLatin1(c.pwdb));
        shown.clear();
        dialogs->clear();
        qv::Tqvinitial s;
        s.show();
        typeCode(s, folder);
        child<QPushButton>(s, "btnshow")->click();
        typePassword(s, QString::fromLatin1(c.typed));
        EXPECT_EQ(ctx().accesslevel, QString::fromLatin1(c.access));
        // Level N means the menu was not opened and the refusal was shown; Y and E each open the
        // menu exactly once.
        EXPECT_EQ(shown.size(), QString::fromLatin1(c.access) == QLatin1String("N") ? 0 : 1);
        EXPECT_EQ(dialogs->saw(QStringLiteral("Invalid password")), QString::fromLatin1(c.access) == QLatin1String("N"));
        // The connection is closed by hand because the next round logs on to a different database
        // file, and TearDown runs only after the whole loop.
        dm().closeAll();
        dm().ibquorin.close();
    }
}

TEST_F(StartScreenTest, BackupStartCounter)
{
    const QString file = companyFile(QStringLiteral("ABC"));
    withDatabase(file, [&](qv::Database& db) {
        // Existing rows are removed first so that the row inserted next is the only one the
        // counter can come from.
        db.exec(QStringLiteral("delete from QVQUEST"));
        // The counter starts at 4 and must become 5, and the maximum of 0 must be replaced by 10.
        // "A" in Q1FLAG99 is the mark of a purge already made.
        insertRow(db, QStringLiteral("QVQUEST"),
                  {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}, {"Q1BACKMAX", 0}, {"Q1BACKCOUNT", 4}, {"Q1FLAG99", "A"}});
    });
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("ABC"));
    child<QPushButton>(s, "btnshow")->click();
    ASSERT_EQ(shown.size(), 1);
    // Reading through a separate connection shows that the new values were committed, not merely
    // held in the application's transaction.
    withDatabase(file, [](qv::Database& db) {
        EXPECT_EQ(db.scalar(QStringLiteral("select Q1BACKCOUNT from QVQUEST where Q1COMP = 'ABC'")).toInt(), 5);
        EXPECT_EQ(db.scalar(QStringLiteral("select Q1BACKMAX from QVQUEST where Q1COMP = 'ABC'")).toInt(), 10);
    });
    // The context must carry the same numbers as the table.
    EXPECT_EQ(ctx().q1backcount, 5);
    EXPECT_EQ(ctx().q1backmax, 10);
}

// The code is filled in only when the choice is unambiguous: with ABC alone it appears, and once
// XYZ is added the box stays empty.
TEST_F(StartScreenTest, OneCompanyFolderPrefillsTheCode)
{
    companyFile(QStringLiteral("ABC"));
    {
        qv::Tqvinitial s;
        s.show();
        EXPECT_EQ(child<QLineEdit>(s, "edtcomp")->text(), QStringLiteral("ABC"));
        // Show with the pre-filled code connects and logs on.
        child<QPushButton>(s, "btnshow")->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("qvmenu")});
    }
    // Releases the first database before the second screen is created.
    dm().closeAll();
    dm().ibquorin.close();
    // An empty folder is enough to stop the pre-fill; it needs no database of its own.
    QDir().mkpath(qv::joinPath(qv::filesFolder(), QStringLiteral("XYZ")));
    qv::Tqvinitial s;
    s.show();
    EXPECT_TRUE(child<QLineEdit>(s, "edtcomp")->text().isEmpty());
}

TEST_F(StartScreenTest, FolderChosenWithTheMouse)
{
    companyFile(QStringLiteral("ABC"));
    qv::Tqvinitial s;
    s.show();
    auto* list = child<QListWidget>(s, "directto");
    // Double click on the company folder in the files folder, then leave the list.
    s.directtoEnter();
    const auto items = list->findItems(QStringLiteral("ABC"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The signal is emitted in place of a real double click. It only selects the folder and fills
    // in the file name.
    emit list->itemDoubleClicked(items.first());
    EXPECT_EQ(child<QLineEdit>(s, "edtfilename")->text(),
              qv::joinPath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC")), QStringLiteral("vavarod.iru")));
    // Leaving the list is the step that connects: the company code and the enabled Show button
    // appear only now.
    s.directtoExit();
    EXPECT_EQ(child<QLineEdit>(s, "edtcompany")->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(child<QPushButton>(s, "btnshow")->isEnabled());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();

    // A folder at another depth is refused.
    QDir().mkpath(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/csv")));
    qv::Tqvinitial s2;
    s2.show();
    s2.directtoEnter();
    // ABC/csv lies one level below a company folder. The change handler is called after the folder
    // is set, then the exit handler, which gives the refusal.
    s2.setCurrentFolder(qv::joinPath(qv::filesFolder(), QStringLiteral("ABC/csv")));
    s2.directtoChange();
    s2.directtoExit();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please click on a valid folder"));
    EXPECT_EQ(child<QLabel>(s2, "lbldbver")->text(), QStringLiteral("Non existent Database"));
    EXPECT_FALSE(child<QPushButton>(s2, "btnshow")->isEnabled());
}

TEST_F(StartScreenTest, F7OffersTheTakeOn)
{
    const QString question = QStringLiteral("Confirm you want to call up the Company Takeon program (Yes/No)");
    qv::Tqvinitial s;
    s.show();
    // Yes leads on to the take-on, which is not registered here, so the notice follows and the
    // program stays open. No asks nothing further and ends the program.
    dialogs->answer(qv::Answer::Yes);
    QTest::keyClick(child<QLineEdit>(s, "edtcomp"), Qt::Key_F7);
    // The whole list is compared, so any extra dialog would fail the test.
    EXPECT_EQ(dialogs->texts(), (QStringList{question, qv::kScreenNotBuilt}));
    EXPECT_EQ(ends, 0);
    dialogs->answer(qv::Answer::No);
    QTest::keyClick(child<QLineEdit>(s, "edtcomp"), Qt::Key_F7);
    EXPECT_EQ(dialogs->last(), question);
    EXPECT_EQ(ends, 1);
}

TEST_F(StartScreenTest, CheckDatabaseBoxRunsTheCheckModeOnce)
{
    companyFile(QStringLiteral("ABC"));
    qv::Tqvinitial s;
    s.show();
    auto* box = child<QComboBox>(s, "cmbcheckgdb");
    EXPECT_EQ(box->currentText(), QStringLiteral("No"));
    // A text that is not among the choices leaves the box at No.
    box->setCurrentText(QStringLiteral("Maybe"));
    EXPECT_EQ(box->currentText(), QStringLiteral("No"));
    box->setCurrentText(QStringLiteral("Yes"));
    typeCode(s, QStringLiteral("ABC"));
    // The upgrade state keeps the mode the check ran in, while the context and the box fall back
    // to No. That is how the test can tell that the check took place and will not be repeated.
    EXPECT_EQ(qv::upgradeState().dbcheckmode, QStringLiteral("M"));   // the check ran in the check mode
    EXPECT_EQ(ctx().dbversion, qv::upgrade::kCurrentVersion);
    EXPECT_EQ(ctx().dbcheckmode, QStringLiteral("N"));
    EXPECT_EQ(box->currentText(), QStringLiteral("No"));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(child<QLineEdit>(s, "edtcompany")->text(), QStringLiteral("ABC"));
    // The upgrade state is process-wide, so the mode is put back by hand to keep it from the tests
    // that follow.
    qv::upgradeState().dbcheckmode = QStringLiteral("N");
}

TEST_F(StartScreenTest, EscEndsTheProgram)
{
    qv::Tqvinitial s;
    s.show();
    // Esc in the code box ends the program once, with no question and no screen opened.
    QTest::keyClick(child<QLineEdit>(s, "edtcomp"), Qt::Key_Escape);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(StartScreenTest, DownloadOfTheLatestVersionIsCheckedAndNotRun)
{
    // A published package beside its checksum, reached through a file:// address.
    QTemporaryDir server;
    const QString pkg = server.filePath(QStringLiteral("QuorinUpdater.zip"));
    // An empty zip archive (end of central directory only) is a valid package.
    const QByteArray emptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    QFile f(pkg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(emptyZip);
    f.close();
    QFile sum(pkg + QStringLiteral(".sha256"));
    ASSERT_TRUE(sum.open(QIODevice::WriteOnly));
    // The checksum file has the usual sha256sum layout: the hex digest, two blanks and the file
    // name.
    sum.write(qv::sha256Hex(emptyZip).toLatin1() + "  QuorinUpdater.zip\n");
    sum.close();
    // The updater takes its address from the settings, so this must be stored before the button is
    // clicked.
    qv::setSetting(qv::updaterUrlSetting(), QUrl::fromLocalFile(pkg).toString());

    qv::Tqvinitial s;
    s.show();
    child<QPushButton>(s, "btnbrelcove")->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("The latest version has been checked and unpacked into ") + qv::updaterFolder());
    // The package itself stays in the updater folder beside what was unpacked, and the start
    // screen remains usable.
    EXPECT_TRUE(QFileInfo::exists(qv::joinPath(qv::updaterFolder(), QStringLiteral("QuorinUpdater.zip"))));
    EXPECT_TRUE(child<QPushButton>(s, "btnshow")->isVisible());
    EXPECT_EQ(ends, 0);

    // A package that does not match its checksum is refused.
    QFile::remove(qv::joinPath(qv::updaterFolder(), QStringLiteral("QuorinUpdater.zip")));
    // The package from the first download was removed just above, so the last check speaks only
    // for the second one. Opening for writing also truncates the old checksum.
    ASSERT_TRUE(sum.open(QIODevice::WriteOnly));
    // 64 characters is the right length for a SHA-256 in hex, so the refusal comes from the
    // differing value and not from a malformed file.
    sum.write(QByteArray(64, 'b'));
    sum.close();
    child<QPushButton>(s, "btnbrelcove")->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("The downloaded package does not match its published checksum"));
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::updaterFolder(), QStringLiteral("QuorinUpdater.zip"))));
}

TEST_F(StartScreenTest, TheRealMenuIsOpenedThroughTheRegistry)
{
    // Registers the real menu under the same name as the fake one from SetUp and takes its place.
    qv::installMenuServices();
    companyFile(QStringLiteral("ABC"));
    bool realMenu = false;
    // The runner only looks at the dialog's type and returns, so the real menu is built but never
    // run.
    qv::screens().setModalRunner([&](QDialog* d) {
        realMenu = qobject_cast<qv::Tqvmenu*>(d) != nullptr;
        return 0;
    });
    qv::Tqvinitial s;
    s.show();
    typeCode(s, QStringLiteral("ABC"));
    child<QPushButton>(s, "btnshow")->click();
    EXPECT_TRUE(realMenu);
    EXPECT_EQ(ends, 1);
}

// A restore that put a backup back logs the restored company on again (its password is asked);
// a restore screen left without a restore leaves the operator in the menu, logged on as before.
TEST_F(StartScreenTest, RestoreFromTheMenuLogsOnAgainOnlyAfterARestore)
{
    qv::installMenuServices();
    // The fake menu again (installMenuServices registered the real one).
    qv::screens().registerScreen(QStringLiteral("Tqvmenu"), [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName(QStringLiteral("qvmenu"));
        return d;
    });
    qv::screens().registerScreen(QStringLiteral("Tqvrestore"), [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName(QStringLiteral("qvrestore"));
        return d;
    });
    companyFile(QStringLiteral("ABC"), QStringLiteral("pw"));
    // Both rounds use the same database and differ only in the result the restore screen returns.
    for (const bool restoreMade : {true, false}) {
        SCOPED_TRACE(restoreMade ? "a backup put back" : "left without a restore");
        shown.clear();
        ends = 0;
        bool menuShownAfter = false;
        // This runner is entered again from within itself: the first menu calls the restore, which
        // runs its own screen through the same runner. The recorded names show the nesting.
        qv::screens().setModalRunner([this, restoreMade, &menuShownAfter](QDialog* d) {
            shown << d->objectName();
            if (d->objectName() == QLatin1String("qvrestore"))
                return restoreMade ? int(QDialog::Accepted) : int(QDialog::Rejected);
            // Only the first menu starts a restore. The menu opened after the second log-on
            // returns at once, otherwise the restore would repeat.
            if (shown.size() == 1) {
                // The runner does not execute the dialog, so it has to be shown explicitly; only
                // then does its visibility afterwards tell whether the restore closed it.
                d->show();
                qv::RestoreDatabase(d);   // the operator restores from the first menu
                menuShownAfter = d->isVisible();
            }
            return 0;
        });
        qv::Tqvinitial s;
        s.show();
        typeCode(s, QStringLiteral("ABC"));
        child<QPushButton>(s, "btnshow")->click();
        typePassword(s, QStringLiteral("pw"));
        // Whichever way the restore screen was left, the restore flag is back to N and the
        // database is open again.
        EXPECT_EQ(ctx().restoreactive, QStringLiteral("N"));
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        if (!restoreMade) {
            // Back in the menu; its close ends the program as an Exit does.
            EXPECT_TRUE(menuShownAfter);
            EXPECT_EQ(shown, (QStringList{QStringLiteral("qvmenu"), QStringLiteral("qvrestore")}));
            EXPECT_EQ(ends, 1);
            continue;
        }
        // The restored company asks for its password again; the program waits for it.
        EXPECT_FALSE(menuShownAfter);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("qvmenu"), QStringLiteral("qvrestore")}));
        // The first menu closed because of the restore, which must not count as an exit.
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(child<QLineEdit>(s, "edtpass")->isVisible());
        typePassword(s, QStringLiteral("pw"));
        EXPECT_EQ(shown, (QStringList{QStringLiteral("qvmenu"), QStringLiteral("qvrestore"), QStringLiteral("qvmenu")}));
        EXPECT_EQ(ends, 1);
    }
    // TearDown does not remove this screen, so the test does it itself.
    qv::screens().unregisterScreen(QStringLiteral("Tqvrestore"));
}

// ---- the purge, on a database with two companies

class PurgeTest : public StartScreenTest {
protected:
    QString file;

    void SetUp() override
    {
        // The base part runs first because it resets the context and creates the files folder that
        // placeDatabase needs.
        StartScreenTest::SetUp();
        file = placeDatabase(QStringLiteral("ABC"));
        withDatabase(file, [&](qv::Database& db) {
            addCompany(db, QStringLiteral("ABC"), QString(), 2025);
            addParam(db, QStringLiteral("ABC"));
            // The second company is five tax years behind. It shows both that its own rows are
            // untouched and that it holds back the purge of the shared tax table.
            addCompany(db, QStringLiteral("XYZ"), QString(), 2020);
            addParam(db, QStringLiteral("XYZ"));
            for (const char* comp : {"ABC", "XYZ"}) {
                // The years surround the limit for tax year 2025, where 2017 goes and 2018 stays.
                // 2101 is far in the future and is expected to go as well.
                for (int year : {2016, 2017, 2018, 2025, 2101}) {
                    insertRow(db, QStringLiteral("QVPAYE"), {{"P2COMP", comp}, {"P2TAXYEAR", year}});
                    insertRow(db, QStringLiteral("QVYTDCOMP"), {{"Y4COMP", comp}, {"Y4YEAR", year}});
                }
                for (int year : {2023, 2024, 2025})
                    insertRow(db, QStringLiteral("QVNORM"), {{"N1COMP", comp}, {"N1TAXYEAR", year}});
            }
            // The template's own tax rows are removed so that the purge result can be compared as
            // an exact list.
            db.exec(QStringLiteral("delete from QVTAX"));
            for (int year : {2010, 2012, 2013, 2017})
                insertRow(db, QStringLiteral("QVTAX"), {{"T2TAXYEAR", year}, {"T2SEMESTER", "1"}});
        });
        // The purge is called without a start screen, so the file, the connection and the current
        // company are set up here by hand, in that order.
        ctx().dbfile = file;
        qv::b71connect();
        ctx().c2comp = QStringLiteral("ABC");
    }

    QList<int> years(const QString& sql)
    {
        // Reads through the application's connection, so it also sees changes that have not been
        // committed.
        QList<int> out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    QString flag99(const QString& comp)
    {
        // The value is trimmed so that blank padding does not upset the comparison. A company
        // without a row gives an empty text, which counts as not marked.
        return dm().ibquorin.scalar(QStringLiteral("select Q1FLAG99 from QVQUEST where Q1COMP = ?"), {comp}).toString().trimmed();
    }
};

TEST_F(PurgeTest, DeletesOnlyOldRowsOfTheCurrentCompanyAndIsMarkedOnce)
{
    ASSERT_TRUE(qv::purgeVeryOldRecords());
    EXPECT_EQ(years(QStringLiteral("select P2TAXYEAR from QVPAYE where P2COMP = 'ABC' order by 1")),
              (QList<int>{2018, 2025}));
    EXPECT_EQ(years(QStringLiteral("select Y4YEAR from QVYTDCOMP where Y4COMP = 'ABC' order by 1")),
              (QList<int>{2018, 2025}));
    // This table has a tighter limit: only the current tax year 2025 is kept, and 2023 and 2024
    // go.
    EXPECT_EQ(years(QStringLiteral("select N1TAXYEAR from QVNORM where N1COMP = 'ABC' order by 1")), (QList<int>{2025}));
    // The other company of the database keeps every row.
    EXPECT_EQ(years(QStringLiteral("select P2TAXYEAR from QVPAYE where P2COMP = 'XYZ' order by 1")),
              (QList<int>{2016, 2017, 2018, 2025, 2101}));
    EXPECT_EQ(years(QStringLiteral("select N1TAXYEAR from QVNORM where N1COMP = 'XYZ' order by 1")),
              (QList<int>{2023, 2024, 2025}));
    // Shared tax tables: only years old for every company (XYZ is at 2020: up to 2012).
    EXPECT_EQ(years(QStringLiteral("select T2TAXYEAR from QVTAX order by 1")), (QList<int>{2013, 2017}));
    // The mark belongs to one company, so XYZ can still have its own purge later.
    EXPECT_EQ(flag99(QStringLiteral("ABC")), QStringLiteral("A"));
    EXPECT_NE(flag99(QStringLiteral("XYZ")), QStringLiteral("A"));

    // Marked: a second start deletes nothing.
    dm().ibquorin.exec(QStringLiteral("insert into QVNORM (N1COMP, N1NUMBER, N1TAXYEAR, N1PERIOD) values ('ABC', 'Z1', 2020, 1)"));
    dm().ibquorin.commit();
    // The 2020 row just added would have gone in the first run. It survives because the mark makes
    // the call return true without deleting.
    ASSERT_TRUE(qv::purgeVeryOldRecords());
    EXPECT_EQ(years(QStringLiteral("select N1TAXYEAR from QVNORM where N1COMP = 'ABC' order by 1")),
              (QList<int>{2020, 2025}));
}

TEST_F(PurgeTest, EarlierTaxYearOnlyMarks)
{
    // One year below the 2025 of the fixture, the purge deletes nothing, not even 2101, yet it
    // still succeeds and sets the mark.
    dm().ibquorin.exec(QStringLiteral("update QVCOMPANY set C2TAXYEAR = 2024 where C2COMP = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::purgeVeryOldRecords());
    EXPECT_EQ(years(QStringLiteral("select P2TAXYEAR from QVPAYE where P2COMP = 'ABC' order by 1")),
              (QList<int>{2016, 2017, 2018, 2025, 2101}));
    EXPECT_EQ(flag99(QStringLiteral("ABC")), QStringLiteral("A"));
}

TEST_F(PurgeTest, FailureKeepsEverythingAndLeavesTheMarkUnset)
{
    // Without this table the purge fails partway, after other tables have already been handled.
    dm().ibquorin.exec(QStringLiteral("drop table QVNORM"));
    dm().ibquorin.commit();
    EXPECT_FALSE(qv::purgeVeryOldRecords());
    // The message begins with the failing statement, so this check depends on the exact text of
    // the SQL in the purge.
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("n403 sqltext select count(n1number) as icount from qvnorm")))
        << dialogs->last().toStdString();
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral(" is not working ")));
    EXPECT_NE(flag99(QStringLiteral("ABC")), QStringLiteral("A"));
    // The copy of the mark in the context must stay unset too; otherwise it would disagree with
    // the table after the failure.
    EXPECT_NE(ctx().q1flag99, QStringLiteral("A"));
    // The deletes before the failure were not kept.
    EXPECT_EQ(years(QStringLiteral("select P2TAXYEAR from QVPAYE where P2COMP = 'ABC' order by 1")),
              (QList<int>{2016, 2017, 2018, 2025, 2101}));
}

} // namespace
