// The users of the company's database server.
#include "db/serverusers.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Strips white space and control characters from both ends, which QString::trimmed() does only for
// white space. For a blank, a tab, "ANNA" and a character 0x01 (7 characters), b stops at 2 and e
// at 6, so mid(2, 4) gives "ANNA".
QString trimmedAll(const QString& s)
{
    int b = 0, e = int(s.size());
    // The bound is tested before the character is read; on a text of nothing but blanks b reaches
    // e, the second loop does not run and the result is empty.
    while (b < e && (s[b].isSpace() || s[b].category() == QChar::Other_Control))
        ++b;
    while (e > b && (s[e - 1].isSpace() || s[e - 1].category() == QChar::Other_Control))
        --e;
    return s.mid(b, e - b);
}

// A failure as the operator sees it, never with a password in it.
QString withoutSecret(QString text, const QString& secret)
{
    // Replacing an empty text would put the stars between all the characters of the message, and
    // remove() passes an empty secret.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

} // namespace

// This test is what lets the callers join a name into a statement without quotes: "ANNA_2" passes,
// "2ANNA" fails on its first character and "A-B" in the loop.
bool plainUserName(const QString& name)
{
    // The empty test comes first because name[0] is read after it. isLetter() also accepts letters
    // outside ASCII, hence the separate limit of 127.
    if (name.isEmpty() || name.size() > 31 || !name[0].isLetter() || name[0].unicode() > 127)
        return false;
    for (QChar c : name)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    return true;
}

ServerUsers::ServerUsers(Database& company) : company_(company) {}

bool ServerUsers::onServer() const { return company_.isOpen() && !company_.openedServer().isEmpty(); }

// Returns false only after the error has been shown, so callers return Failed without a message of
// their own. The secret is used for nothing but masking that error.
bool ServerUsers::run(const QString& statement, const QString& secret) const
{
    // A connection of its own as the company connection's login, so that the statement commits
    // alone and the company's transaction is not touched.
    Database admin(QStringLiteral("serverusers"));
    try {
        admin.setDatabaseName(company_.databaseName());
        admin.setCredentials(company_.openedUser(), company_.openedPassword());
        admin.open();
        admin.exec(statement);
        // The commit is inside the try, so a refusal that the server raises only at commit is also
        // shown and returned as false.
        admin.commit();
        admin.close();
    } catch (const DbError& e) {
        dialogs().error(withoutSecret(e.message(), secret));
        return false;
    }
    return true;
}

// Names read before a DbError are still returned, after the error is shown.
QStringList ServerUsers::list() const
{
    QStringList users;
    if (!onServer()) {
        dialogs().message(kUsersNeedServer);
        return users;
    }
    Database admin(QStringLiteral("serverusers"));
    try {
        admin.setDatabaseName(company_.databaseName());
        admin.setCredentials(company_.openedUser(), company_.openedPassword());
        admin.open();
        // The server shows a login without administrator rights only its own row here, so a short
        // list is not an error.
        QSqlQuery q = admin.exec(QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS ORDER BY SEC$USER_NAME"));
        // The column may come padded with blanks; they are cut because remove() and setPassword()
        // test the name as given, and plainUserName() refuses a blank.
        while (q.next())
            users << q.value(0).toString().trimmed();
        admin.commit();
        admin.close();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    return users;
}

UserAction ServerUsers::add(const QString& typedName, const QString& password, const QString& confirm) const
{
    if (!onServer()) {
        dialogs().message(kUsersNeedServer);
        return UserAction::Refused;
    }
    // From here on only the trimmed name is tested and sent. Being unquoted, it is folded to upper
    // case by the server: "anna" creates ANNA.
    const QString name = trimmedAll(typedName);
    if (name.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter user name."));
        return UserAction::Refused;
    }
    if (!plainUserName(name)) {
        dialogs().message(QStringLiteral("A user name may hold only letters, digits, \"_\" and \"$\", and starts with a letter."));
        return UserAction::Refused;
    }
    // Trimming serves this test alone: a password of blanks is refused, but " abc" is sent with
    // its leading blank.
    if (trimmedAll(password).isEmpty()) {
        dialogs().message(QStringLiteral("Please enter password."));
        return UserAction::Refused;
    }
    if (password != confirm) {
        dialogs().message(QStringLiteral("Confirmation password does not match password."));
        return UserAction::Refused;
    }
    // The password goes in twice: quoted as part of the statement, and as typed so that run() can
    // mask it in an error.
    if (!run(QStringLiteral("CREATE USER ") + name + QStringLiteral(" PASSWORD ") + quoted(password), password))
        return UserAction::Failed;
    dialogs().message(QStringLiteral("User added successfully."));
    return UserAction::Done;
}

UserAction ServerUsers::remove(const QString& name) const
{
    if (!onServer()) {
        dialogs().message(kUsersNeedServer);
        return UserAction::Refused;
    }
    if (name.isEmpty()) {
        dialogs().message(QStringLiteral("Please choose a user in the list first."));
        return UserAction::Refused;
    }
    // The list can hold names created elsewhere as quoted identifiers, such as one with a blank
    // inside; unquoted in the statement they would not name that user.
    if (!plainUserName(name)) {
        dialogs().message(QStringLiteral("This user cannot be deleted here: its name is not a plain user name."));
        return UserAction::Refused;
    }
    // Case is ignored because the login may have been typed as "sysdba" while the list gives
    // "SYSDBA".
    if (name.compare(company_.openedUser(), Qt::CaseInsensitive) == 0) {
        dialogs().message(QStringLiteral("The program is connected as this user, so it cannot be deleted."));
        return UserAction::Refused;
    }
    // Asked last, once nothing else can refuse; a "no" returns Refused without a message.
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to delete this user?")))
        return UserAction::Refused;
    if (!run(QStringLiteral("DROP USER ") + name, QString()))
        return UserAction::Failed;
    dialogs().message(QStringLiteral("User deleted successfully."));
    return UserAction::Done;
}

UserAction ServerUsers::setPassword(const QString& name, const QString& password, const QString& confirm) const
{
    if (!onServer()) {
        dialogs().message(kUsersNeedServer);
        return UserAction::Refused;
    }
    if (name.isEmpty()) {
        dialogs().message(QStringLiteral("Please choose a user in the list first."));
        return UserAction::Refused;
    }
    if (!plainUserName(name)) {
        dialogs().message(QStringLiteral("This user's password cannot be changed here: its name is not a plain user name."));
        return UserAction::Refused;
    }
    if (trimmedAll(password).isEmpty()) {
        dialogs().message(QStringLiteral("Please enter password."));
        return UserAction::Refused;
    }
    if (password != confirm) {
        dialogs().message(QStringLiteral("Confirmation password does not match password."));
        return UserAction::Refused;
    }
    if (!run(QStringLiteral("ALTER USER ") + name + QStringLiteral(" PASSWORD ") + quoted(password), password))
        return UserAction::Failed;
    // run() and list() log in with openedPassword() each time, so the company connection must
    // learn its own new password, and only once the server has accepted it.
    if (name.compare(company_.openedUser(), Qt::CaseInsensitive) == 0)
        company_.ownPasswordChanged(password);
    dialogs().message(QStringLiteral("Password changed successfully."));
    return UserAction::Done;
}

UserAction ServerUsers::changeOwn(const QString& current, const QString& password, const QString& confirm) const
{
    if (!onServer()) {
        dialogs().message(kUsersNeedServer);
        return UserAction::Refused;
    }
    // Compared with the password the connection holds, case included, before any connection is
    // made.
    if (current != company_.openedPassword()) {
        dialogs().error(QStringLiteral("Incorrect current password."));
        return UserAction::Refused;
    }
    if (trimmedAll(password).isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a new password."));
        return UserAction::Refused;
    }
    if (password != confirm) {
        dialogs().message(QStringLiteral("Confirmation password does not match password."));
        return UserAction::Refused;
    }
    const QString user = company_.openedUser();
    // An empty login name is refused here too, so it needs no test of its own.
    if (!plainUserName(user)) {
        dialogs().message(QStringLiteral("This login's password cannot be changed here: its name is not a plain user name."));
        return UserAction::Refused;
    }
    if (!run(QStringLiteral("ALTER USER ") + user + QStringLiteral(" PASSWORD ") + quoted(password), password))
        return UserAction::Failed;
    // No name comparison is needed as in setPassword(): the user changed is the connection's own.
    company_.ownPasswordChanged(password);
    dialogs().message(QStringLiteral("Password changed successfully."));
    return UserAction::Done;
}

} // namespace qv
