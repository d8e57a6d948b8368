#pragma once
// A fixed-width record of a return file, built field by field in code page 1252: a text field is
// blank-filled to its width (right-justified unless asked otherwise), a number zero-padded. The
// first field that cannot be written as the file's layout wants it is kept as the error, naming
// whose record it is and the field: a character the code page lacks, a text longer than its width
// (names may be cut instead), a number wider than its field, or (for unsigned amounts) a negative
// one. finish() checks the record's length, so every line written has the length of its layout.
#include "reports/engine/reportoutput.h"
#include "returns/zimra/zimrafiles.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace qv::returns {

struct FixedRecord {
    QByteArray bytes;  // the record with its CR LF
    QString error;     // empty when written
    bool ok() const { return error.isEmpty(); }
};

class RecordBuilder {
public:
    explicit RecordBuilder(QString who) : who_(std::move(who)) {}

    void literal(const char* text) { bytes_ += text; }
    // Blank-filled to `width` (right-justified, or left with `left`); a longer value is refused
    // unless `cut` (names).
    void text(const QString& field, const QString& value, int width, bool cut = false, bool left = false)
    {
        QString v = value;
        if (!zimra::fitsCp1252(v)) {
            failWith(field + QStringLiteral(" \"") + value + QStringLiteral("\" holds a character that the file cannot carry"));
            v.clear();
        }
        if (v.size() > width) {
            if (!cut)
                failWith(field + QStringLiteral(" \"") + value + QStringLiteral("\" is longer than ") + QString::number(width)
                         + QStringLiteral(" characters"));
            v = v.left(width);
        }
        bytes_ += rep::toCp1252(left ? v.leftJustified(width, QLatin1Char(' ')) : v.rightJustified(width, QLatin1Char(' ')));
    }
    // Zero-padded to `width`; a negative value is written as 0.
    void digits(const QString& field, long long value, int width) { number(field, std::max(value, 0LL), width); }
    // Zero-padded to `width`; a negative value is refused (the field has no sign).
    void unsignedDigits(const QString& field, long long value, int width)
    {
        if (value < 0) {
            failWith(field + QStringLiteral(" ") + QString::number(value) + QStringLiteral(" is negative"));
            value = 0;
        }
        number(field, value, width);
    }
    void blanks(int width) { bytes_ += QByteArray(width, ' '); }
    void fail(const QString& what) { failWith(what); }
    FixedRecord finish(int length)
    {
        FixedRecord r;
        r.error = error_;
        if (r.error.isEmpty() && bytes_.size() != length)
            r.error = who_ + QStringLiteral(": the record is ") + QString::number(bytes_.size()) + QStringLiteral(" characters long instead of ")
                      + QString::number(length);
        if (r.error.isEmpty())
            r.bytes = bytes_ + "\r\n";
        return r;
    }

private:
    void number(const QString& field, long long value, int width)
    {
        const QByteArray d = QByteArray::number(value).rightJustified(width, '0');
        if (d.size() > width) {
            failWith(field + QStringLiteral(" ") + QString::fromLatin1(d) + QStringLiteral(" is longer than ") + QString::number(width)
                     + QStringLiteral(" digits"));
            bytes_ += QByteArray(width, '9');
            return;
        }
        bytes_ += d;
    }
    void failWith(const QString& what)
    {
        if (error_.isEmpty())
            error_ = who_ + QStringLiteral(": ") + what;
    }
    QString who_;
    QString error_;
    QByteArray bytes_;
};

} // namespace qv::returns
