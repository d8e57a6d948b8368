/*
 * Runs a Python script as a mail server and turns its event log into values a test can check. The
 * constructor writes the options to a JSON file, starts the script and learns the port from the
 * first line it prints. From then on the two sides meet only in the log file, one JSON object per
 * line: events() reads it, and verbs(), count() and messages() filter what it returns. A failed
 * setup is recorded as a test failure and leaves the port at 0.
 */
#pragma once
// A local SMTP server for the tests (tests/support/smtpstub.py run by python3), speaking implicit
// TLS or STARTTLS with a certificate made by the test (support/httpsstub.h), requiring a login and
// recording every command, login and message (parsed by Python's e-mail package).
#include "support/httpsstub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

// The constructor copies these values into the script's configuration, so changing them afterwards
// does not affect a running stub.
struct SmtpStubOptions {
    QString mode = QStringLiteral("implicit");   // "implicit", "starttls", "nostarttls"
    QString user = QStringLiteral("payslips@quorin.test");
    QString password = QStringLiteral("abcd efgh ijkl mnop");
    std::vector<int> refuse;                    // message numbers (from 1) the server refuses
};

// messages() fills this by position, so the order of the fields must match the initializer there.
struct SmtpPart {
    QString type, filename, cid, disposition;
    QByteArray payload;
};

// One "message" event of the log. A field absent from the event comes out empty.
struct SmtpMessage {
    QString from;
    QStringList rcpt;
    QMap<QString, QString> headers;             // lower-case names, decoded values
    std::vector<SmtpPart> parts;
    QByteArray raw;
};

class SmtpStub {
public:
    // ADD_FAILURE does not end the test or leave the constructor, hence the explicit returns. A
    // caller can tell a stub that did not come up by port() being 0.
    SmtpStub(const TestCertificates::Pair& cert, const SmtpStubOptions& o = {})
    {
        QJsonArray refuse;
        for (int n : o.refuse)
            refuse.append(n);
        QFile s(dir_.filePath(QStringLiteral("config.json")));
        if (!s.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "the stub's configuration cannot be written";
            return;
        }
        s.write(QJsonDocument(QJsonObject{{QStringLiteral("mode"), o.mode},
                                          {QStringLiteral("user"), o.user},
                                          {QStringLiteral("password"), o.password},
                                          {QStringLiteral("refuse"), refuse}})
                    .toJson());
        // Closing flushes the configuration to disk before the script is given its path.
        s.close();
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The script takes its arguments by position: certificate, key, configuration, log.
        process_.start(python, {QStringLiteral(QUORIN_TEST_AREA_DIR "/../support/smtpstub.py"), cert.cert, cert.key,
                                s.fileName(), log()});
        if (!process_.waitForStarted(10000)) {
            ADD_FAILURE() << "python3 could not be started: " << python.toStdString();
            return;
        }
        // canReadLine() needs a complete line, so a port number that has only partly arrived is
        // not read. The loop also ends when the script exits, leaving whatever it printed for the
        // check below.
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(1000);
        // toUInt() gives 0 for empty or non-numeric text, so 0 stands for failure: "40123\n"
        // becomes 40123, an error text becomes 0.
        port_ = quint16(process_.readLine().trimmed().toUInt());
        if (port_ == 0)
            ADD_FAILURE() << "the SMTP stub did not start: " << process_.readAllStandardError().toStdString();
    }
    // Waits for the process to end, so it no longer uses the folder when dir_ removes it.
    ~SmtpStub()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    quint16 port() const { return port_; }

    // Reads the whole log anew on each call, so a later call also sees events added since. A log
    // that cannot be opened gives an empty list. Blank lines, such as the piece after the final
    // newline, are skipped; a line that is not valid JSON yields an empty object, which verbs()
    // and messages() pass over.
    std::vector<QJsonObject> events() const
    {
        std::vector<QJsonObject> out;
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out.push_back(QJsonDocument::fromJson(line).object());
        return out;
    }
    // The verbs the clients sent, in their order.
    QStringList verbs() const
    {
        QStringList v;
        for (const QJsonObject& e : events())
            if (e.value(QStringLiteral("event")).toString() == QLatin1String("command"))
                v << e.value(QStringLiteral("verb")).toString();
        return v;
    }
    // Each comparison adds 0 or 1, so a log with the events command, command, message gives 2 for
    // "command".
    int count(const char* event) const
    {
        int n = 0;
        for (const QJsonObject& e : events())
            n += e.value(QStringLiteral("event")).toString() == QLatin1String(event);
        return n;
    }
    // Rebuilds the messages from the log in the order they were recorded.
    std::vector<SmtpMessage> messages() const
    {
        std::vector<SmtpMessage> out;
        for (const QJsonObject& e : events()) {
            if (e.value(QStringLiteral("event")).toString() != QLatin1String("message"))
                continue;
            SmtpMessage m;
            m.from = e.value(QStringLiteral("from")).toString();
            for (const QJsonValue& r : e.value(QStringLiteral("rcpt")).toArray())
                m.rcpt << r.toString();
            const QJsonObject h = e.value(QStringLiteral("headers")).toObject();
            for (auto it = h.begin(); it != h.end(); ++it)
                m.headers.insert(it.key(), it.value().toString());
            for (const QJsonValue& pv : e.value(QStringLiteral("parts")).toArray()) {
                const QJsonObject p = pv.toObject();
                // Payloads travel as base64 because a JSON string cannot carry arbitrary bytes;
                // decoding restores the bytes, so attachments can be compared exactly.
                m.parts.push_back({p.value(QStringLiteral("type")).toString(), p.value(QStringLiteral("filename")).toString(),
                                   p.value(QStringLiteral("cid")).toString(), p.value(QStringLiteral("disposition")).toString(),
                                   QByteArray::fromBase64(p.value(QStringLiteral("payload")).toString().toLatin1())});
            }
            m.raw = QByteArray::fromBase64(e.value(QStringLiteral("raw")).toString().toLatin1());
            out.push_back(m);
        }
        return out;
    }

private:
    // Both the script's argument and events() take the path from here, which keeps writer and
    // reader on the same file.
    QString log() const { return dir_.filePath(QStringLiteral("events.log")); }
    // Declared before process_, so it is destroyed after it.
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace qvtest
