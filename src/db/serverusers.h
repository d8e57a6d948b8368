#pragma once
// The users of the company's database server: listed, added, deleted and given new passwords
// through the server's user statements, as the login the company connection was opened with.
// User names reach the statements only as plain identifiers (letters, digits, "_" and "$"),
// passwords only through the quoting helper; the name checked is the name sent. A company opened
// embedded has no server: nothing is changed and the operator is told.
#include <QString>
#include <QStringList>

namespace qv {

class Database;

inline const QString kUsersNeedServer =
    QStringLiteral("Users and their passwords are kept by a database server: this company is opened without one, "
                   "so nothing can be changed here.");

// A user name the statements take as it is: 1 to 31 letters, digits, "_" or "$", starting with a letter.
bool plainUserName(const QString& name);

enum class UserAction { Done, Refused, Failed };

class ServerUsers {
public:
    explicit ServerUsers(Database& company);

    // The company connection is to a server.
    bool onServer() const;
    // The server's users, in name order (empty and the operator told when they cannot be read).
    QStringList list() const;
    // "Please enter user name.", "Please enter password.", "Confirmation password does not match
    // password." and a name that is no plain identifier are refused before anything is sent.
    UserAction add(const QString& name, const QString& password, const QString& confirm) const;
    // No user chosen, or the connection's own user: refused.
    UserAction remove(const QString& name) const;
    UserAction setPassword(const QString& name, const QString& password, const QString& confirm) const;
    // The connection's own password, after the current one is given; the connection uses the new
    // one from then on.
    UserAction changeOwn(const QString& current, const QString& password, const QString& confirm) const;

private:
    bool run(const QString& statement, const QString& secret) const;
    Database& company_;
};

} // namespace qv
