#pragma once
// A Firebird server of the test's own: /usr/sbin/firebird in a temporary folder, with its own
// firebird.conf and security database, listening on a free port of the loopback address. Its
// administrator is SYSDBA with adminPassword(); databases it serves live in folder() and are named
// for a client by name(file).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qvtest {

class PrivateServer {
public:
    PrivateServer() = default;
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Starts the server and waits until it answers; false with the reason when it cannot.
    bool start(QString& why);
    // "127.0.0.1/<port>:<file>".
    QString name(const QString& file) const;
    QString folder() const;
    static QString adminPassword();

private:
    QString securityDb() const;
    QProcessEnvironment env() const;
    bool isql(const QStringList& args, const QString& input, QString& why);

    QTemporaryDir dir_;
    quint16 port_ = 0;
    QProcess server_;
};

} // namespace qvtest
