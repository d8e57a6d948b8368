/*
 * Lets a test talk to a real TLS server under certificates it controls. TestCertificates makes the
 * authority first, then the pairs requested from make(), and a pair is handed to HttpsStub
 * together with the answers. The stub writes the answers to a script file, starts the Python
 * process and learns its port from the first line of output. Requests come back through a log file
 * that is read afresh on each call. Both classes keep their files in temporary folders, so the
 * certificates object must outlive the start of the stub that uses its files.
 */
#pragma once
// A local HTTPS server for the tests (tests/support/httpsstub.py run by python3) and the
// certificates it presents, made with openssl when a test starts: a throwaway authority, and
// certificates signed by it or by nobody, for the names a test asks for. The server answers from a
// script and records every request.
#include "support/httpstub.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

// Runs a program to its end; false (and the output in the test's log) when it failed.
inline bool runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started. The exit code
    // means something only after a normal exit, so that is tested first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ' ' << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAll().toStdString();
        return false;
    }
    return true;
}

class TestCertificates {
public:
    struct Pair {
        QString cert, key;
    };
    TestCertificates()
    {
        // With -x509 the request signs itself, which makes the authority's own certificate. -nodes
        // leaves the key without a passphrase, so openssl never stops to ask for one.
        ok_ = runTool(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Quorin test authority"),
                       QStringLiteral("-keyout"), file("ca.key"), QStringLiteral("-out"), ca()});
    }
    bool ok() const { return ok_; }
    QString ca() const { return file("ca.pem"); }
    // A server certificate for `names` ("IP:127.0.0.1,DNS:localhost"), signed by the authority or
    // by itself.
    Pair make(const QString& stem, const QString& names, bool byAuthority)
    {
        const Pair p{file(stem + ".pem"), file(stem + ".key")};
        const QString ext = file(stem + ".ext");
        QFile e(ext);
        if (!e.open(QIODevice::WriteOnly))
            return p;
        e.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=" +
                names.toLatin1() + "\n");
        e.close();
        // These arguments are common to both branches: a new key without a passphrase, and the
        // stem as the subject's common name.
        const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), p.key,
                              QStringLiteral("-subj"), QStringLiteral("/CN=") + stem};
        if (byAuthority) {
            // The && keeps an earlier failure and skips the tools after it, so ok() stays false
            // once any openssl run has failed.
            ok_ = ok_ && runTool(QStringLiteral("openssl"), QStringList{QStringLiteral("req")} + key +
                                                                QStringList{QStringLiteral("-out"), file(stem + ".csr")});
            // Signs the request with the authority's key. -CAcreateserial makes the serial number
            // file when there is none yet, so the first certificate needs no preparation.
            ok_ = ok_ && runTool(QStringLiteral("openssl"),
                                 {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), file(stem + ".csr"),
                                  QStringLiteral("-CA"), ca(), QStringLiteral("-CAkey"), file("ca.key"), QStringLiteral("-CAcreateserial"),
                                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext,
                                  QStringLiteral("-out"), p.cert});
        } else {
            // No authority takes part here: the certificate is signed with its own key, so a
            // client that trusts only ca() has no chain to it. The names go in through -addext
            // instead of the extension file.
            ok_ = ok_ && runTool(QStringLiteral("openssl"),
                                 QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-days"), QStringLiteral("2"),
                                             QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names} +
                                     key + QStringList{QStringLiteral("-out"), p.cert});
        }
        return p;
    }

private:
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString file(const char* name) const { return file(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
    bool ok_ = false;
};

class HttpsStub {
public:
    HttpsStub(const TestCertificates::Pair& cert, const std::vector<StubAnswer>& answers)
    {
        QJsonArray script;
        // Bodies travel as base64 because JSON strings cannot hold arbitrary bytes.
        // breakConnection is not passed on, so this stub's way to cut an answer short is stall.
        for (const StubAnswer& a : answers)
            script.append(QJsonObject{{QStringLiteral("status"), a.status},
                                      {QStringLiteral("reason"), QString::fromLatin1(a.reason)},
                                      {QStringLiteral("body"), QString::fromLatin1(a.body.toBase64())},
                                      {QStringLiteral("stall"), a.stall}});
        QFile s(dir_.filePath(QStringLiteral("script.json")));
        if (!s.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "the stub's script cannot be written";
            return;
        }
        s.write(QJsonDocument(script).toJson());
        s.close();
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The script receives its arguments by position: certificate, key, answers, request log.
        process_.start(python, {QStringLiteral(QUORIN_TEST_AREA_DIR "/../support/httpsstub.py"), cert.cert, cert.key, s.fileName(),
                                log()});
        if (!process_.waitForStarted(10000)) {
            ADD_FAILURE() << "python3 could not be started: " << python.toStdString();
            return;
        }
        // The server prints its port as one line. Waiting in steps of a second lets the loop end
        // as well when the process dies without printing anything.
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(1000);
        // toUInt gives 0 for an empty or non-numeric line, so port 0 stands for a server that did
        // not start.
        port_ = quint16(process_.readLine().trimmed().toUInt());
        if (port_ == 0)
            ADD_FAILURE() << "the HTTPS stub did not start: " << process_.readAllStandardError().toStdString();
    }
    ~HttpsStub()
    {
        // The process is ended and waited for before the members go, so it is no longer using the
        // folder when dir_ removes it.
        process_.kill();
        process_.waitForFinished(10000);
    }
    quint16 port() const { return port_; }
    QString base(const QString& host = QStringLiteral("127.0.0.1")) const
    {
        // The host is the caller's choice, so a test can reach the same server under a name the
        // certificate does or does not carry.
        return QStringLiteral("https://%1:%2").arg(host).arg(port_);
    }
    // The requests recorded so far, in their order.
    std::vector<StubRequest> requests() const
    {
        std::vector<StubRequest> out;
        QFile f(log());
        // A log that cannot be opened, for example because nothing has been recorded yet, counts
        // as no requests.
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // The log holds one JSON object per line; the piece after the last newline is empty and is
        // skipped.
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            StubRequest rq;
            rq.method = o.value(QStringLiteral("method")).toString().toLatin1();
            rq.path = o.value(QStringLiteral("path")).toString().toLatin1();
            const QJsonObject h = o.value(QStringLiteral("headers")).toObject();
            // Header names are kept as logged. parseStubParts looks up "content-type", so the log
            // must hold them in lower case for the parts to be found.
            for (auto it = h.begin(); it != h.end(); ++it)
                rq.headers.insert(it.key().toLatin1(), it.value().toString().toLatin1());
            rq.body = QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1());
            parseStubParts(rq);
            out.push_back(rq);
        }
        return out;
    }

private:
    QString log() const { return dir_.filePath(QStringLiteral("requests.log")); }
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace qvtest
