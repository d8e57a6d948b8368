/*
 * Sets up and runs a throwaway Firebird server for a test. start() builds a server root and
 * configuration in the temporary folder, creates the security database and its administrator
 * through isql, then launches the server and polls its port. The isql runs and the server share
 * the environment from env(), so both work on the same root and lock folders. name() gives usable
 * names only after start() has chosen the port.
 */
#include "support/privateserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace qvtest {

namespace {

const QString kFbRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

} // namespace

QString PrivateServer::adminPassword() { return QStringLiteral("Adm1n-pw"); }

bool PrivateServer::start(QString& why)
{
    if (!dir_.isValid() || !QFile::exists(QStringLiteral("/usr/sbin/firebird"))) {
        why = QStringLiteral("no Firebird server program (scripts/setup.sh installs firebird3.0-server)");
        return false;
    }
    const QString root = dir_.filePath(QStringLiteral("root"));
    QDir().mkpath(root);
    QDir().mkpath(dir_.filePath(QStringLiteral("lock")));
    QDir().mkpath(dir_.filePath(QStringLiteral("db")));
    // The root borrows the installed server's plugins, messages and character set support through
    // links, while firebird.conf is written as a file of its own.
    for (const char* f : {"plugins", "intl", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(kFbRoot + QLatin1Char('/') + QLatin1String(f), root + QLatin1Char('/') + QLatin1String(f));
    // Listening on port 0 makes the system pick a free port. The probe has to be closed before the
    // server can bind that number.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    QFile conf(root + QStringLiteral("/firebird.conf"));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                              "UserManager = Srp\nAuthServer = Srp\nWireCrypt = Enabled\nServerMode = Super\n")
                   .arg(port_)
                   .arg(securityDb())
                   .toUtf8());
    conf.close();
    // The security database must exist before its administrator can be added, and || skips the
    // second run if the first fails. Both open the file by its path, since no server is running
    // yet.
    if (!isql({}, QStringLiteral("create database '%1';\n").arg(securityDb()), why)
        || !isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), securityDb()},
                 QStringLiteral("create user SYSDBA password '%1';\ncommit;\n").arg(adminPassword()), why))
        return false;
    server_.setProcessEnvironment(env());
    server_.setWorkingDirectory(dir_.path());
    server_.start(QStringLiteral("/usr/sbin/firebird"), {QStringLiteral("-p"), QString::number(port_)});
    if (!server_.waitForStarted(10000)) {
        why = QStringLiteral("the server did not start");
        return false;
    }
    // A started process may not be listening yet, so connections are tried for up to 20 seconds,
    // each waiting at most 250 ms.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port_);
        if (s.waitForConnected(250))
            return true;
        if (server_.state() != QProcess::Running)
            break;
    }
    why = QStringLiteral("the server does not answer on port %1").arg(port_);
    return false;
}

PrivateServer::~PrivateServer()
{
    // Stops the server before the members are destroyed, because dir_ then removes the folder
    // holding its databases.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(10000))
            server_.kill();
        server_.waitForFinished(5000);
    }
}

QString PrivateServer::name(const QString& file) const { return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(file); }

QString PrivateServer::folder() const { return dir_.filePath(QStringLiteral("db")); }

QString PrivateServer::securityDb() const { return dir_.filePath(QStringLiteral("db/security3.fdb")); }

QProcessEnvironment PrivateServer::env() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("FIREBIRD"), dir_.filePath(QStringLiteral("root")));
    e.insert(QStringLiteral("FIREBIRD_LOCK"), dir_.filePath(QStringLiteral("lock")));
    return e;
}

bool PrivateServer::isql(const QStringList& args, const QString& input, QString& why)
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("isql-fb"), QStringList{QStringLiteral("-q")} + args);
    p.write(input.toUtf8());
    // Closing the input gives isql its end of file, so that it exits.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        why = QStringLiteral("isql-fb: ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace qvtest
