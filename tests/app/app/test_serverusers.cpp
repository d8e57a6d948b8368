// "Users" and "Change Password" from their menu items, on a Firebird server of the test's own
// (a temporary folder, a free port, its own security database), and on a company opened
// embedded, where they only say that users need a server.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/serverusers.h"
#include "platform/keyring.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "support/privateserver.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Serves both to log in as SYSDBA and as one of the secrets that must not appear in a dialog text.
const QString kAdminPassword = qvtest::PrivateServer::adminPassword();

// Plays the operator on screens opened through the real menu. item() stores a function and clicks
// a menu path; the menu opens the screen through the registry, and the modal runner shows it,
// hands it to that function and closes it. What the screen reports is then checked from outside by
// connects(), which logs in to the server separately.
class ServerUsersMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before any password is used, so the tests write to a keyring in memory and leave
        // the user's own alone. The previous one is kept for TearDown.
        previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        QString why;
        ASSERT_TRUE(server.start(why)) << why.toStdString();
        // The company database, served by the private server.
        const QString file = server.folder() + QStringLiteral("/abc.fdb");
        // The copy lies in the server's folder because the server, not the test, opens the file.
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
        dm().ibquorin.setDatabaseName(server.name(file));
        // Name and credentials must be set before open(), which takes no arguments.
        dm().ibquorin.setCredentials(QStringLiteral("SYSDBA"), kAdminPassword);
        dm().ibquorin.open();
        openMenu();
    }
    void openMenu()
    {
        ctx().c2comp = QStringLiteral("ABC");
        ctx().c2taxyear = 2025;
        ctx().viewyear = 2025;
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag89 = QStringLiteral("Y");   // one connection kept open from item to item
        // Saved before the hooks are replaced, as TearDown puts this copy back.
        savedHooks = qv::menuHooks();
        // Empty hooks keep the menu from loading company data, for which this fixture inserts no
        // rows, and leave the context values above as they are.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::menuHooks().reloadCompany = [] {};
        // The Users item is for the administrator account only; the server's administrator here
        // is SYSDBA.
        qv::menuHooks().databaseUserName = [] { return QStringLiteral("GLOVEBIRD_OPS"); };
        qv::installCompanyScreens();
        // Stands in for the modal loop. Events are processed once so that work the screen queued
        // for its start is done; a screen may close itself there, hence the visibility test before
        // driving it. Whatever is still open afterwards is closed, so click() returns.
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive && d->isVisible())
                drive(d);
            if (d->isVisible())
                d->close();
            return 0;
        });
        // Made last, when hooks, screens and runner are in place.
        menu = std::make_unique<qv::Tqvmenu>();
    }
    // Runs even when SetUp stopped early, so the connection may not be open. The menu goes first,
    // while its hooks and connection still exist, and the runner is dropped because it holds this
    // fixture's pointer.
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = savedHooks;
        dm().closeAll();
        if (dm().ibquorin.isOpen())
            dm().ibquorin.close();
        qv::setKeyring(std::move(previousKeyring));
    }

    // Returns after the screen has closed, since the runner works inside click(). The function is
    // cleared then, as it refers to locals of the test and must not drive a later screen.
    void item(const char* path, std::function<void(QDialog*)> how)
    {
        drive = std::move(how);
        menu->click(QString::fromLatin1(path));
        drive = nullptr;
    }
    // Gives null for an unknown name, which the callers use unchecked, so a renamed field crashes
    // the test.
    static QLineEdit* edit(QWidget* s, const char* n) { return s->findChild<QLineEdit*>(QString::fromLatin1(n)); }
    static QPushButton* button(QWidget* s, const char* n) { return s->findChild<QPushButton*>(QString::fromLatin1(n)); }
    static QStringList users(QWidget* s)
    {
        QStringList all;
        auto* l = s->findChild<QListWidget*>(QStringLiteral("lstUsers"));
        for (int i = 0; i < l->count(); ++i)
            all << l->item(i)->text();
        return all;
    }
    // Needs exactly one exact match. A failed ASSERT leaves just this helper, not the calling
    // test, which goes on with the earlier selection.
    static void select(QWidget* s, const QString& user)
    {
        auto* l = s->findChild<QListWidget*>(QStringLiteral("lstUsers"));
        const auto found = l->findItems(user, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << user.toStdString();
        l->setCurrentItem(found.first());
    }
    // Whether `user` can connect to the company database with `password`.
    bool connects(const QString& user, const QString& password)
    {
        // A connection of its own, so a refused login does not disturb the program's. Any database
        // error counts as "cannot connect", not just a wrong password.
        qv::Database probe(QStringLiteral("loginprobe"));
        probe.setDatabaseName(dm().ibquorin.databaseName());
        probe.setCredentials(user, password);
        try {
            probe.open();
            probe.close();
            return true;
        } catch (const qv::DbError&) {
            return false;
        }
    }
    // Covers the texts recorded since the last clear().
    void expectNoSecretRecorded(const QStringList& secrets)
    {
        for (const QString& t : dialogs->texts())
            for (const QString& s : secrets)
                EXPECT_FALSE(t.contains(s)) << t.toStdString();
    }

    // Each test gets a new server, because one of them changes the SYSDBA password that SetUp logs
    // in with. Declared first, it is destroyed last, after the members that may still use it.
    qvtest::PrivateServer server;
    qvtest::ScriptedDialogsGuard dialogs;
    std::unique_ptr<qv::Keyring> previousKeyring;
    qv::ScopedSession session;
    qv::MenuHooks savedHooks;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
};

TEST_F(ServerUsersMenu, UsersAreAddedCheckedGivenPasswordsAndDeleted)
{
    // The quotes and the blank would break a statement that put the password in without proper
    // quoting.
    const QString first = QStringLiteral("it's");
    const QString second = QStringLiteral("n3w'pw \"x\"");
    item("Security|Users", [&](QDialog* s) {
        EXPECT_TRUE(users(s).contains(QStringLiteral("SYSDBA")));
        QPushButton* newSave = button(s, "btnNewSave");
        auto attempt = [&](const QString& name, const QString& pw, const QString& confirm) {
            edit(s, "txtUserName")->setText(name);
            edit(s, "txtPassword")->setText(pw);
            edit(s, "txtConfirm")->setText(confirm);
            newSave->click();
        };
        // One button has two states: the first click starts an entry and turns the caption to
        // Save, the next one sends it. The caption is how the test tells which state the screen is
        // in.
        newSave->click();
        EXPECT_EQ(newSave->text(), QStringLiteral("Save"));
        // In the third case the blank passwords agree with each other, so they are refused for
        // being blank and not for a mismatch.
        struct Refused {
            const char* name;
            const char* password;
            const char* confirm;
            const char* message;
        } refused[] = {
            {"   ", "x1", "x1", "Please enter user name."},
            {"CLERK1", "x1", "x2", "Confirmation password does not match password."},
            {"CLERK1", "  ", "  ", "Please enter password."},
            {"a;b", "x1", "x1", "A user name may hold only letters, digits, \"_\" and \"$\", and starts with a letter."},
            {"x y", "x1", "x1", "A user name may hold only letters, digits, \"_\" and \"$\", and starts with a letter."},
        };
        for (const Refused& r : refused) {
            dialogs->clear();
            attempt(QString::fromLatin1(r.name), QString::fromLatin1(r.password), QString::fromLatin1(r.confirm));
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(r.message))) << r.name << ": " << dialogs->last().toStdString();
            EXPECT_EQ(newSave->text(), QStringLiteral("Save"));   // still adding
        }
        EXPECT_EQ(users(s).size(), 1);   // nothing was sent
        attempt(QStringLiteral("CLERK1"), first, first);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("User added successfully.")));
        EXPECT_TRUE(users(s).contains(QStringLiteral("CLERK1")));
        // A successful save ends the entry: the caption goes back, the name is locked and the
        // password is emptied.
        EXPECT_EQ(newSave->text(), QStringLiteral("New"));
        EXPECT_FALSE(edit(s, "txtUserName")->isEnabled());
        EXPECT_TRUE(edit(s, "txtPassword")->text().isEmpty());

        // No user chosen: refused.
        dialogs->clear();
        button(s, "btnDelete")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please choose a user in the list first.")));
        // A new password for the chosen user.
        select(s, QStringLiteral("CLERK1"));
        // Works in two steps like the New button: the first click opens the fields, the second
        // sends the new password.
        button(s, "btnChngePwd")->click();
        edit(s, "txtPassword")->setText(second);
        edit(s, "txtConfirm")->setText(second);
        button(s, "btnChngePwd")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Password changed successfully.")));
    });
    EXPECT_TRUE(connects(QStringLiteral("CLERK1"), second));
    EXPECT_FALSE(connects(QStringLiteral("CLERK1"), first));

    dialogs->clear();
    item("Security|Users", [&](QDialog* s) {
        // The connection's own user is not deleted.
        select(s, QStringLiteral("SYSDBA"));
        // No answer is queued, because the refusal has to come before any question.
        button(s, "btnDelete")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("The program is connected as this user, so it cannot be deleted.")));
        select(s, QStringLiteral("CLERK1"));
        // No must leave the user in the list; the same deletion is then repeated with Yes.
        dialogs->answer(qv::Answer::No);
        button(s, "btnDelete")->click();
        EXPECT_TRUE(users(s).contains(QStringLiteral("CLERK1")));
        dialogs->answer(qv::Answer::Yes);
        select(s, QStringLiteral("CLERK1"));
        button(s, "btnDelete")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("User deleted successfully.")));
        EXPECT_FALSE(users(s).contains(QStringLiteral("CLERK1")));
    });
    EXPECT_FALSE(connects(QStringLiteral("CLERK1"), second));
    expectNoSecretRecorded({first, second, kAdminPassword});
}

// The operator's own password: the current one is checked; after the change the program
// connects with the new one (kept in memory and in the keyring), and the old one is refused.
TEST_F(ServerUsersMenu, ChangingTheOwnPasswordKeepsTheProgramConnected)
{
    const QString fresh = QStringLiteral("Fr3sh'one");
    // The wrong attempt must leave the screen open with both new-password fields filled, as the
    // second attempt retypes the current password alone.
    item("Security|Change Password", [&](QDialog* s) {
        edit(s, "txtCurrent")->setText(QStringLiteral("wrong"));
        edit(s, "txtPassword")->setText(fresh);
        edit(s, "txtConfirm")->setText(fresh);
        button(s, "btnSave")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Incorrect current password.")));
        EXPECT_TRUE(s->isVisible());
        edit(s, "txtCurrent")->setText(kAdminPassword);
        button(s, "btnSave")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Password changed successfully.")));
    });
    EXPECT_EQ(dm().Pwd(), fresh);
    // The entry's key is made of the server name in lower case and the user name, so a change to
    // either spelling loses the stored password.
    EXPECT_EQ(qv::keyring().read(QStringLiteral("server/") + dm().Server().toLower() + QStringLiteral("/SYSDBA")).value_or(QString()),
              fresh);
    EXPECT_FALSE(connects(QStringLiteral("SYSDBA"), kAdminPassword));
    // The program's own connection opens again with the new password.
    dm().closeAll();
    // No credentials are set before reopening, so this works only if the change also reached the
    // connection.
    dm().ibquorin.close();
    ASSERT_NO_THROW(dm().ibquorin.open());
    EXPECT_EQ(dm().UserName().toUpper(), QStringLiteral("SYSDBA"));
    expectNoSecretRecorded({fresh, kAdminPassword});
}

// Opened without a server: both screens only say so.
TEST(ServerUsersEmbedded, BothScreensSayUsersNeedAServer)
{
    qvtest::ScriptedDialogsGuard dialogs;
    qvtest::TempCompany company{false};
    qv::ScopedSession session;
    // A plain file name without a server in front makes the connection embedded.
    dm().ibquorin.setDatabaseName(company.fileName());
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ctx().accesslevel = QStringLiteral("Y");
    const qv::MenuHooks saved = qv::menuHooks();
    qv::menuHooks().readParameters = [] {};
    qv::menuHooks().readCalendar = [] {};
    qv::menuHooks().currencyCaption = [] {};
    qv::menuHooks().databaseUserName = [] { return QStringLiteral("GLOVEBIRD_OPS"); };
    qv::installCompanyScreens();
    QStringList opened;
    qv::screens().setModalRunner([&](QDialog* d) {
        opened << d->objectName();
        d->show();
        // The screen has to close by itself. The second pass handles events that were queued
        // during the first.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
        return 0;
    });
    {
        // The inner block ends the menu's life before its screens and hooks are taken away.
        qv::Tqvmenu menu;
        for (const char* path : {"Security|Users", "Security|Change Password"}) {
            dialogs->clear();
            menu.click(QString::fromLatin1(path));
            EXPECT_EQ(dialogs->texts(), QStringList{qv::kUsersNeedServer}) << path;
        }
    }
    // Shows that both screens were really opened, so the messages came from them and the runner's
    // visibility check was reached.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("qvuser"), QStringLiteral("qvchgepwd")}));
    for (const QString& n : qv::screens().names())
        qv::screens().unregisterScreen(n);
    // The runner refers to the local list, so it must not outlive this test. There is no TearDown
    // here, and the global hooks and connection are put back by hand as well.
    qv::screens().setModalRunner({});
    qv::menuHooks() = saved;
    dm().closeAll();
    dm().ibquorin.close();
}

} // namespace
