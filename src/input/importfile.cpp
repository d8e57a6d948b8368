#include "input/importfile.h"

#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/text.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <cstring>
#include "common/context.h"
#include <QStringDecoder>

namespace qv::import {

namespace {

// Windows-1252 characters 0x80 to 0x9F (0 where the code page has none: read as the C1 control).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            out += QChar(kCp1252High[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

bool startsWith(const QByteArray& bytes, const char* sig, int n) { return bytes.size() >= n && std::memcmp(bytes.constData(), sig, n) == 0; }

// How a line stands to UTF-8: ASCII alone, UTF-8 characters beyond ASCII, or not UTF-8.
enum class LineCode { Ascii, Utf8, NotUtf8 };

LineCode lineCode(const QByteArray& line)
{
    bool ascii = true;
    for (char ch : line)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return LineCode::Ascii;
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded into a text (the decoder works when its result is taken), with the line end after
    // it, so that a sequence cut by the end of the line counts as broken.
    const QString decoded = d.decode(line + '\n');
    return d.hasError() ? LineCode::NotUtf8 : LineCode::Utf8;
}

// The note of a file read as Windows-1252: its first line that is not UTF-8 and, when there is
// one, its first line of UTF-8 characters beyond ASCII (that Windows-1252 reads otherwise).
class EncodingNote {
public:
    bool complete() const { return notUtf8_ != 0 && utf8Chars_ != 0; }
    void line(const QByteArray& bytes, int lineNo)
    {
        if (complete()) return;
        const LineCode code = lineCode(bytes);
        if (code == LineCode::NotUtf8 && notUtf8_ == 0) notUtf8_ = lineNo;
        if (code == LineCode::Utf8 && utf8Chars_ == 0) utf8Chars_ = lineNo;
    }
    bool utf8() const { return notUtf8_ == 0; }
    QString text() const
    {
        if (utf8()) return {};
        QString note = QStringLiteral("The file is not UTF-8 text (line %1 is not): it was read as Windows-1252 throughout.").arg(notUtf8_);
        if (utf8Chars_ > 0)
            note += QStringLiteral(" Line %1 holds UTF-8 characters, which Windows-1252 reads as other characters: please save the "
                                   "file again in one encoding and check the names imported.")
                        .arg(utf8Chars_);
        return note;
    }

private:
    int notUtf8_ = 0, utf8Chars_ = 0;
};

QString cp1252Note(const QByteArray& body)
{
    EncodingNote note;
    int lineNo = 0;
    qsizetype from = 0;
    while (from <= body.size() && !note.complete()) {
        // Lines end as the reader ends them: CR LF, LF or a CR alone.
        qsizetype end = from;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r') ++end;
        note.line(body.mid(from, end - from), ++lineNo);
        from = end + (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n' ? 2 : 1);
    }
    return note.text();
}

} // namespace

QString fileMissingText(const QString& path) { return QStringLiteral("File ") + path + QStringLiteral(" does not exist."); }

FileText decodeImportBytes(const QByteArray& bytes)
{
    FileText out;
    out.size = bytes.size();
    if (bytes.size() > kCsvLimit) {
        out.refusal = kFileTooBig;
        return out;
    }
    // Workbooks (xlsx/ods are zip files, xls a compound document) and UTF-16 text.
    if (startsWith(bytes, "PK\x03\x04", 4) || startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
        || startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2) || bytes.contains('\0')) {
        out.refusal = kNotText;
        return out;
    }
    QByteArray body = bytes;
    if (startsWith(body, "\xEF\xBB\xBF", 3)) body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        text = fromCp1252(body);
        out.encodingNote = cp1252Note(body);
    }
    // A line ends at CR LF, at LF or at a CR alone (the old Macintosh spreadsheets' line end).
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.lines = text.split(QLatin1Char('\n'));
    if (!out.lines.isEmpty() && out.lines.last().isEmpty()) out.lines.removeLast();
    return out;
}

FileText readImportFile(const QString& path)
{
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        FileText out;
        out.refusal = fileMissingText(path);
        return out;
    }
    if (f.size() > kCsvLimit) {
        FileText out;
        out.size = f.size();
        out.refusal = kFileTooBig;
        return out;
    }
    return decodeImportBytes(f.readAll());
}

QString lineTooLongText(int lineNo)
{
    return QStringLiteral("Line %1 of the file is longer than 1 MB and cannot be read. Nothing has been changed.").arg(lineNo);
}

// The lines of a file as bytes, a block at a time: a line ends at CR LF, at LF or at a CR alone.
// A line longer than kLineLimit is cut there and marked; the rest of it is passed over.
struct ImportLines::Reader {
    QFile file;
    QByteArray block;
    qsizetype at = 0;
    bool afterCr = false;   // the last line ended at a CR: an LF first in the next block is its end too
    bool ended = false;

    explicit Reader(const QString& path) : file(path) {}
    bool start()
    {
        if (!file.open(QIODevice::ReadOnly)) return false;
        rewind();
        return true;
    }
    void rewind()
    {
        file.seek(0);
        block.clear();
        at = 0;
        afterCr = false;
        ended = false;
        // The byte-order mark of UTF-8 is no part of the first line.
        const QByteArray head = file.peek(3);
        if (head == QByteArray("\xEF\xBB\xBF", 3)) file.seek(3);
    }
    bool fill()
    {
        if (at < block.size()) return true;
        block = file.read(1024 * 1024);
        at = 0;
        return !block.isEmpty();
    }
    // The next line into `line`; `tooLong` when it was cut. False at the end of the file.
    bool next(QByteArray& line, bool& tooLong)
    {
        line.clear();
        tooLong = false;
        if (ended) return false;
        bool any = false;   // something of this line was read (a line end counts)
        while (fill()) {
            if (afterCr) {
                afterCr = false;
                if (block[at] == '\n') {
                    ++at;
                    continue;
                }
            }
            const char* from = block.constData() + at;
            const qsizetype left = block.size() - at;
            qsizetype n = 0;
            while (n < left && from[n] != '\n' && from[n] != '\r') ++n;
            if (!tooLong) {
                const qsizetype room = kLineLimit - line.size();
                if (n > room) {
                    line.append(from, room);
                    tooLong = true;
                } else {
                    line.append(from, n);
                }
            }
            at += n;
            any = any || n > 0;
            if (at < block.size()) {
                afterCr = block[at] == '\r';
                ++at;
                return true;
            }
        }
        ended = true;
        // A file's last line end closes its last line: nothing follows it.
        return any;
    }
};

ImportLines::ImportLines(const QString& path) : reader_(std::make_unique<Reader>(path))
{
    if (!QFile::exists(path) || !reader_->start()) {
        refusal_ = fileMissingText(path);
        return;
    }
    size_ = reader_->file.size();
    if (size_ > kCsvLimit) {
        refusal_ = kFileTooBig;
        return;
    }
    const QByteArray head = reader_->file.peek(8);
    if (startsWith(head, "PK\x03\x04", 4) || startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || startsWith(head, "\xFF\xFE", 2)
        || startsWith(head, "\xFE\xFF", 2)) {
        refusal_ = kNotText;
        return;
    }
    // The look over the whole file: one line in hand at a time.
    QByteArray line;
    bool tooLong = false;
    EncodingNote note;
    while (reader_->next(line, tooLong)) {
        ++lines_;
        if (tooLong) {
            refusal_ = lineTooLongText(lines_);
            return;
        }
        if (line.contains('\0')) {
            refusal_ = kNotText;
            return;
        }
        note.line(line, lines_);
    }
    if (reader_->file.error() != QFileDevice::NoError) {
        refusal_ = fileMissingText(path);
        return;
    }
    utf8_ = note.utf8();
    note_ = note.text();
    reader_->rewind();
}

ImportLines::~ImportLines() = default;

bool ImportLines::next(QString& line)
{
    if (!refusal_.isEmpty()) return false;
    QByteArray bytes;
    bool tooLong = false;
    if (!reader_->next(bytes, tooLong)) return false;
    line = utf8_ ? QString::fromUtf8(bytes) : fromCp1252(bytes);
    return true;
}

QString LineFields::next()
{
    SharedVars& v = vars();
    const QChar sep = ctx().p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
    // The last field of a line needs no separator after it: what is left is read as that field,
    // never dropped as nothing.
    if (!rest_.isEmpty() && !rest_.contains(sep)) rest_ += sep;
    const int at = rest_.indexOf(sep);
    if (at >= 0 && rest_.left(at).count(QLatin1Char('"')) % 2 != 0) broken_ = true;
    v.importline = rest_;
    QString field;
    c12field(field);
    rest_ = v.importline;
    return field;
}

std::optional<long double> plainNumber(const QString& field)
{
    const QString t = field.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (int k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9')
            ++digits;
        else if (t[k] == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    bool ok = false;
    const long double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    // Compared in cents, so that the limit itself (not exact in binary) is let in and no more.
    if (std::fabs(double(v)) * 100 > 99999999999.0 + 0.5) return std::nullopt;
    return v;
}

std::optional<int> plainWhole(const QString& field)
{
    const QString t = field.trimmed();
    if (t.contains(QLatin1Char('.'))) return std::nullopt;
    const auto v = plainNumber(t);
    if (!v || *v > 2147483647.0L || *v < -2147483647.0L) return std::nullopt;
    return int(*v);
}

std::optional<QString> employeeKey(const QString& field)
{
    QString s = field;
    s.remove(QLatin1Char('+'));
    s.remove(QLatin1Char(' '));
    if (s.size() > 5) return std::nullopt;
    return a22rightjustify(s, 5);
}

std::optional<QString> justifiedCode(const QString& field, int width)
{
    QString s = field;
    s.remove(QLatin1Char(' '));
    if (s.size() > width) return std::nullopt;
    return a24rspacejustify(s, width);
}

int centuryYear(int twoDigits, int thisYear)
{
    if (thisYear <= 0) thisYear = QDate::currentDate().year();
    // The hundred years ending kYearsAhead after this one.
    const int year = thisYear / 100 * 100 + twoDigits;
    if (year > thisYear + kYearsAhead) return year - 100;
    if (year <= thisYear + kYearsAhead - 100) return year + 100;
    return year;
}

std::optional<QString> importDate(const QString& field)
{
    QString t = field.trimmed();
    if (t.size() >= 11) return std::nullopt;
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    const QStringList p = t.split(QLatin1Char('/'));
    if (p.size() != 3) return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        if (p[i].isEmpty() || p[i].size() > (i == 2 ? 4 : 2)) return std::nullopt;
        for (QChar c : p[i])
            if (c < '0' || c > '9') return std::nullopt;
        n[i] = p[i].toInt();
    }
    int day = n[0], month = n[1], year = n[2];
    if (month > 12) std::swap(day, month);
    if (p[2].size() <= 2)
        year = centuryYear(year);
    else if (p[2].size() == 3)
        return std::nullopt;
    if (!QDate::isValid(year, month, day)) return std::nullopt;
    return QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace qv::import
