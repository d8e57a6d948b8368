/*
 * Plays the remote side of an HTTP exchange inside the test's own process. HttpStub gathers the
 * bytes of each connection until a request is complete, splits any form into parts, records it,
 * and only then asks the handler for the answer. It is driven by Qt signals, so the event loop
 * must run while a client waits. The request and answer types and parseStubParts are also used by
 * the HTTPS stub.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the cloud tests: it records every request (method,
// path, headers, body and the parts of a multipart form) and answers from a script the test
// gives. An answer can also break the connection half-way through, as a lost network does.
// Connections that send nothing (the internet probe) are counted.
#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <vector>

namespace qvtest {

struct StubPart {
    QByteArray name, filename, contentType, transferEncoding, data;
};

struct StubRequest {
    QByteArray method, path;
    QHash<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;
    std::vector<StubPart> parts;
    const StubPart* part(const QByteArray& name) const
    {
        // The first part of that name wins. The pointer leads into parts, so it lasts only as long
        // as this request and its list stay unchanged.
        for (const StubPart& p : parts)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    QByteArray field(const QByteArray& name) const
    {
        const StubPart* p = part(name);
        // A missing part and an empty one both give an empty array; use part() to tell them apart.
        return p ? p->data : QByteArray();
    }
    QList<QByteArray> partNames() const
    {
        QList<QByteArray> n;
        for (const StubPart& p : parts)
            n << p.name;
        return n;
    }
};

struct StubAnswer {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    bool breakConnection = false;   // announce a body, send part of it and close
    bool stall = false;             // (HTTPS stub only) announce a body, send part of it, then nothing
    static StubAnswer json(const QByteArray& body) { return {200, "OK", body, false, false}; }
    static StubAnswer error(int status, const QByteArray& reason) { return {status, reason, "{\"detail\": \"no\"}", false, false}; }
    static StubAnswer broken() { return {200, "OK", {}, true, false}; }
};

// The parts of a multipart/form-data body.
inline void parseStubParts(StubRequest& rq)
{
    const QByteArray type = rq.headers.value("content-type");
    const int b = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || b < 0)
        return;
    // Everything after "boundary=" (9 characters) is taken, so the boundary must be the header's
    // last parameter. Quotes around it are removed below.
    QByteArray boundary = type.mid(b + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    int at = rq.body.indexOf(delimiter);
    while (at >= 0) {
        const int start = at + delimiter.size();
        // Two dashes straight after the delimiter mark the end of the form.
        if (rq.body.mid(start, 2) == "--")
            break;
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the part's data.
        const int next = rq.body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        // Skips the line break after the delimiter. With start 10 and next 50 the part is the 38
        // bytes from 12 to 49.
        const QByteArray whole = rq.body.mid(start + 2, next - start - 2);
        const int headEnd = whole.indexOf("\r\n\r\n");
        StubPart p;
        for (const QByteArray& line : whole.left(headEnd).split('\n')) {
            const int colon = line.indexOf(':');
            // Lines are split at \n alone, so trimmed() also removes the \r left at the end.
            const QByteArray name = line.left(colon).trimmed().toLower(), value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                for (const QByteArray& piece : value.split(';')) {
                    const QByteArray t = piece.trimmed();
                    // Values are expected in quotes. name="file" has 11 characters: mid(6, 4)
                    // skips name=" and leaves off the closing quote, giving file. The 10 and 11
                    // below do the same for filename=".
                    if (t.startsWith("name="))
                        p.name = t.mid(6, t.size() - 7);
                    else if (t.startsWith("filename="))
                        p.filename = t.mid(10, t.size() - 11);
                }
            } else if (name == "content-type") {
                p.contentType = value;
            } else if (name == "content-transfer-encoding") {
                p.transferEncoding = value;
            }
        }
        p.data = whole.mid(headEnd + 4);
        rq.parts.push_back(p);
        // Moves past the line break, so at stands on the next delimiter as it did on the first.
        at = next + 2;
    }
}

class HttpStub {
public:
    using Handler = std::function<StubAnswer(const StubRequest&)>;

    HttpStub()
    {
        // No port is named, so the system picks a free one; port() and base() report it.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                serve(s);
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void setHandler(Handler h) { handler_ = std::move(h); }
    const std::vector<StubRequest>& requests() const { return requests_; }
    std::vector<StubRequest> requestsTo(const QByteArray& pathStart) const
    {
        // Returns copies, which stay valid when more requests arrive, unlike the reference from
        // requests().
        std::vector<StubRequest> out;
        for (const StubRequest& r : requests_)
            if (r.path.startsWith(pathStart))
                out.push_back(r);
        return out;
    }
    void clear() { requests_.clear(); }

private:
    void serve(QTcpSocket* s)
    {
        // Each connection has its own buffer, since a request may arrive in several pieces. It is
        // freed with the socket, which deletes itself after disconnecting.
        auto* buffer = new QByteArray;
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            for (;;) {
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                StubRequest rq;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                rq.method = first.value(0);
                rq.path = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    // A line without a colon, or with nothing before it, is no header and is
                    // passed over.
                    if (colon > 0)
                        rq.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                // Without Content-Length the body counts as empty.
                const int length = rq.headers.value("content-length", "0").toInt();
                // Waits for the rest of the body. With the blank line found at 100 and a length of
                // 20, the request is complete at 124 bytes; until then the buffer is kept and
                // parsed again on the next read.
                if (buffer->size() < end + 4 + length)
                    return;
                rq.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                parseStubParts(rq);
                // Recorded before the handler runs, so a handler that looks at requests() finds
                // the current one already there.
                requests_.push_back(rq);
                const StubAnswer a = handler_ ? handler_(rq) : StubAnswer::json("{}");
                QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
                out += "Content-Type: application/json\r\nConnection: close\r\n";
                if (a.breakConnection) {
                    // Promises 1000 bytes but sends 11, so the client can tell that the answer was
                    // cut off.
                    out += "Content-Length: 1000\r\n\r\n{\"partial\":";
                    s->write(out);
                    // abort() throws away unsent data, so the partial answer is flushed first.
                    s->flush();
                    s->abort();
                    return;
                }
                out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
                s->write(out);
                // Unlike abort(), this lets the pending bytes go out before closing. Each
                // connection gets one answer, as its Connection: close header says.
                s->disconnectFromHost();
                return;
            }
        });
    }
    QTcpServer server_;
    Handler handler_;
    std::vector<StubRequest> requests_;
};

} // namespace qvtest
