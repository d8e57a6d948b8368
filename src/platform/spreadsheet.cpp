#include "platform/spreadsheet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

#include <xlsxwriter.h>
#include <zip.h>

namespace qv {

namespace {

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellText = 32767;
constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;   // a larger part is not a report sheet

} // namespace

// ---------------------------------------------------------------------------------------------
// Worksheet

int Worksheet::columnCount() const
{
    size_t n = 0;
    for (const SheetRow& r : rows) {
        // Trailing empty cells do not widen the sheet.
        size_t w = r.size();
        while (w > 0 && !r[w - 1].isValid()) --w;
        n = std::max(n, w);
    }
    return int(n);
}

QVariant Worksheet::cell(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > rows.size()) return {};
    const SheetRow& r = rows[size_t(row - 1)];
    if (size_t(column) > r.size()) return {};
    return r[size_t(column - 1)];
}

void Worksheet::setCell(int row, int column, const QVariant& v)
{
    if (row < 1 || column < 1) return;
    if (rows.size() < size_t(row)) rows.resize(size_t(row));
    SheetRow& r = rows[size_t(row - 1)];
    if (r.size() < size_t(column)) r.resize(size_t(column));
    r[size_t(column - 1)] = v;
}

// ---------------------------------------------------------------------------------------------
// CSV

std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false;   // something (even "") was read for the current field
    bool rowStarted = false;
    const int n = int(text.size());
    auto endField = [&]() {
        row.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&]() {
        endField();
        rows.push_back(row);
        row.clear();
        rowStarted = false;
    };
    for (int i = 0; i < n; ++i) {
        QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(QLatin1Char('"'));
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            rowStarted = true;
        } else if (c == QLatin1Char(',')) {
            rowStarted = true;
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRow();
        } else {
            field.append(c);
            fieldStarted = true;
            rowStarted = true;
        }
    }
    if (rowStarted || fieldStarted || !field.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

bool readCsvFile(const QString& path, std::vector<QStringList>& rows, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open %1: %2").arg(path, f.errorString()));
        return false;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    rows = parseCsv(text);
    return true;
}

QVariant csvCellValue(const QString& field)
{
    if (field.isEmpty()) return {};
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][-+]?[0-9]{1,3})?$"));
    static const QRegularExpression date(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})$"));
    if (number.match(field).hasMatch()) {
        // Count the significant digits of the mantissa: more than 15 cannot be held exactly.
        QString mant = field;
        int e = int(mant.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive));
        if (e >= 0) mant.truncate(e);
        mant.remove(QLatin1Char('-'));
        mant.remove(QLatin1Char('.'));
        int k = 0;
        while (k < mant.size() && mant.at(k) == QLatin1Char('0')) ++k;
        if (mant.size() - k <= 15) {
            bool ok = false;
            double v = field.toDouble(&ok);
            if (ok && std::isfinite(v)) return v;
        }
        return field;
    }
    QRegularExpressionMatch m = date.match(field);
    if (m.hasMatch()) {
        QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid() && d.year() >= 1900) return d;
    }
    return field;
}

QString cellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        if (!std::isfinite(d)) return QString::number(d);
        QString s = QString::number(d, 'g', 15);
        if (s == QLatin1String("-0")) s = QStringLiteral("0");
        return s;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return v.toString();
    }
}

QString csvField(const QString& text)
{
    bool quote = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    }
    if (!quote) return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) out.append(csvField(f));
    return out.join(QLatin1Char(','));
}

bool writeCsvFile(const QString& path, const std::vector<SheetRow>& rows, QString* error)
{
    Worksheet tmp;
    tmp.rows = rows;
    const int width = tmp.columnCount();
    QByteArray out;
    for (const SheetRow& r : rows) {
        QStringList fields;
        for (int c = 0; c < width; ++c) fields.append(size_t(c) < r.size() ? cellText(r[size_t(c)]) : QString());
        out += csvLine(fields).toUtf8();
        out += "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    f.write(out);
    if (!f.commit()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// names

QString columnLetters(int column)
{
    QString s;
    while (column > 0) {
        int r = (column - 1) % 26;
        s.prepend(QChar(char16_t(u'A' + r)));
        column = (column - 1) / 26;
    }
    return s;
}

int columnNumber(const QString& letters)
{
    int n = 0;
    for (QChar c : letters) {
        QChar u = c.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z')) break;
        n = n * 26 + (u.unicode() - u'A' + 1);
        if (n > kMaxColumns * 26) break;
    }
    return n;
}

QString changeFileExt(const QString& path, const QString& ext)
{
    int slash = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    int dot = int(path.lastIndexOf(QLatin1Char('.')));
    if (dot > slash) return path.left(dot) + ext;
    return path + ext;
}

// ---------------------------------------------------------------------------------------------
// XLSX writing

namespace {

QString sheetNameFor(const QString& wanted, int index, const QStringList& used)
{
    QString n = wanted;
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    n.replace(bad, QStringLiteral("_"));
    if (n.startsWith(QLatin1Char('\''))) n[0] = QLatin1Char('_');
    if (n.endsWith(QLatin1Char('\''))) n[n.size() - 1] = QLatin1Char('_');
    n = n.left(LXW_SHEETNAME_MAX);
    if (n.trimmed().isEmpty()) n = QStringLiteral("Sheet%1").arg(index + 1);
    QString base = n;
    int k = 2;
    while (used.contains(n, Qt::CaseInsensitive)) {
        QString suffix = QStringLiteral(" (%1)").arg(k++);
        n = base.left(LXW_SHEETNAME_MAX - int(suffix.size())) + suffix;
    }
    return n;
}

lxw_datetime toLxw(const QDate& d, const QTime& t)
{
    lxw_datetime x{};
    x.year = d.year();
    x.month = d.month();
    x.day = d.day();
    x.hour = t.hour();
    x.min = t.minute();
    x.sec = t.second() + t.msec() / 1000.0;
    return x;
}

// A text that looks like an escape (_xHHHH_) has its underscore escaped, so readers give back
// the text itself.
QString escapeOoxmlText(const QString& s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
    static const QRegularExpression esc(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString t = s;
    t.replace(esc, QStringLiteral("_x005F_\\1"));
    return t;
}

struct WorkbookCloser {
    lxw_workbook* wb = nullptr;
    ~WorkbookCloser()
    {
        // A workbook that failed half-way is still closed to free it; its file is discarded.
        if (wb) workbook_close(wb);
    }
};

} // namespace

bool writeXlsx(const QString& path, const Workbook& book, QString* error)
{
    // Written beside the target and moved over it at the end, so a failure leaves the old file.
    QFileInfo target(path);
    QString tmp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp.xlsx");
    QFile::remove(tmp);
    QByteArray tmpName = QFile::encodeName(tmp);

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    options.use_zip64 = LXW_FALSE;
    WorkbookCloser closer;
    closer.wb = workbook_new_opt(tmpName.constData(), &options);
    if (!closer.wb) {
        setError(error, QStringLiteral("Cannot create %1").arg(path));
        return false;
    }
    lxw_workbook* wb = closer.wb;
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    lxw_format* timeFormat = workbook_add_format(wb);
    format_set_num_format(timeFormat, "hh:mm:ss");

    auto fail = [&](const QString& what, lxw_error e) {
        setError(error, QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(e))));
        return false;
    };

    std::vector<Worksheet> sheets = book.sheets;
    if (sheets.empty()) sheets.push_back(Worksheet{});
    QStringList used;
    for (size_t s = 0; s < sheets.size(); ++s) {
        const Worksheet& sheet = sheets[s];
        QString name = sheetNameFor(sheet.name, int(s), used);
        used.append(name);
        QByteArray nameUtf8 = name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, nameUtf8.constData());
        if (!ws) {
            setError(error, QStringLiteral("Cannot add the sheet %1 to %2").arg(name, path));
            closer.wb = nullptr;
            workbook_close(wb);
            QFile::remove(tmp);
            return false;
        }
        if (sheet.rows.size() > size_t(kMaxRows)) {
            setError(error, QStringLiteral("%1 has more rows than a sheet holds").arg(path));
            closer.wb = nullptr;
            workbook_close(wb);
            QFile::remove(tmp);
            return false;
        }
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            const SheetRow& row = sheet.rows[r];
            if (row.size() > size_t(kMaxColumns)) {
                setError(error, QStringLiteral("%1 has more columns than a sheet holds").arg(path));
                closer.wb = nullptr;
                workbook_close(wb);
                QFile::remove(tmp);
                return false;
            }
            for (size_t c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                if (!v.isValid() || v.isNull()) continue;
                lxw_row_t rr = lxw_row_t(r);
                lxw_col_t cc = lxw_col_t(c);
                lxw_error e = LXW_NO_ERROR;
                switch (v.typeId()) {
                case QMetaType::Double:
                case QMetaType::Float:
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::ULongLong: {
                    double d = v.toDouble();
                    if (std::isfinite(d))
                        e = worksheet_write_number(ws, rr, cc, d, nullptr);
                    else
                        e = worksheet_write_string(ws, rr, cc, cellText(v).toUtf8().constData(), nullptr);
                    break;
                }
                case QMetaType::Bool:
                    e = worksheet_write_boolean(ws, rr, cc, v.toBool() ? 1 : 0, nullptr);
                    break;
                case QMetaType::QDate: {
                    lxw_datetime x = toLxw(v.toDate(), QTime(0, 0));
                    e = worksheet_write_datetime(ws, rr, cc, &x, dateFormat);
                    break;
                }
                case QMetaType::QDateTime: {
                    QDateTime dt = v.toDateTime();
                    lxw_datetime x = toLxw(dt.date(), dt.time());
                    e = worksheet_write_datetime(ws, rr, cc, &x, dateTimeFormat);
                    break;
                }
                case QMetaType::QTime: {
                    lxw_datetime x = toLxw(QDate(1899, 12, 31), v.toTime());
                    x.year = 0;
                    x.month = 0;
                    x.day = 0;
                    e = worksheet_write_datetime(ws, rr, cc, &x, timeFormat);
                    break;
                }
                default: {
                    QString t = v.toString();
                    if (t.isEmpty()) continue;
                    if (t.size() > kMaxCellText) t.truncate(kMaxCellText);
                    e = worksheet_write_string(ws, rr, cc, escapeOoxmlText(t).toUtf8().constData(), nullptr);
                    break;
                }
                }
                if (e != LXW_NO_ERROR) {
                    fail(QStringLiteral("Cannot write cell %1%2 of %3").arg(columnLetters(int(c) + 1)).arg(r + 1).arg(path), e);
                    closer.wb = nullptr;
                    workbook_close(wb);
                    QFile::remove(tmp);
                    return false;
                }
            }
        }
    }
    closer.wb = nullptr;
    lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(tmp);
        return fail(QStringLiteral("Cannot save %1").arg(path), e);
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(tmp);
        setError(error, QStringLiteral("Cannot replace %1").arg(path));
        return false;
    }
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        setError(error, QStringLiteral("Cannot save %1").arg(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// XLSX reading

namespace {

class ZipArchive {
public:
    bool open(const QString& path, QString* error)
    {
        int err = 0;
        QByteArray name = QFile::encodeName(path);
        z_ = zip_open(name.constData(), ZIP_RDONLY, &err);
        if (!z_) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            setError(error, QStringLiteral("Cannot open %1: %2").arg(path, QString::fromUtf8(zip_error_strerror(&ze))));
            zip_error_fini(&ze);
            return false;
        }
        return true;
    }
    ~ZipArchive()
    {
        if (z_) zip_discard(z_);
    }
    bool has(const QString& name) const { return z_ && zip_name_locate(z_, name.toUtf8().constData(), 0) >= 0; }
    // Reads a part; false when it is missing or cannot be read.
    bool read(const QString& name, QByteArray& out, QString* error) const
    {
        QByteArray n = name.toUtf8();
        zip_int64_t idx = zip_name_locate(z_, n.constData(), 0);
        if (idx < 0) {
            // Some writers store part names with a different case.
            idx = zip_name_locate(z_, n.constData(), ZIP_FL_NOCASE);
        }
        if (idx < 0) {
            setError(error, QStringLiteral("The workbook has no part %1").arg(name));
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z_, zip_uint64_t(idx), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        if (st.size > zip_uint64_t(kMaxPartBytes)) {
            setError(error, QStringLiteral("The part %1 is too large").arg(name));
            return false;
        }
        zip_file_t* f = zip_fopen_index(z_, zip_uint64_t(idx), 0);
        if (!f) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        out.resize(qsizetype(st.size));
        zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
        zip_fclose(f);
        if (got < 0 || zip_uint64_t(got) != st.size) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        return true;
    }

private:
    zip_t* z_ = nullptr;
};

// Excel writes characters that XML cannot hold as _xHHHH_.
QString decodeOoxmlEscapes(const QString& s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = esc.globalMatch(s);
    while (it.hasNext()) {
        QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

// The text of an <si> or <is> element: its <t> children and the <t> of its runs, without the
// phonetic runs (<rPh>). The reader stands on the start element; it ends on its end element.
QString readRichText(QXmlStreamReader& x)
{
    QString text;
    const QString outer = x.name().toString();
    int skipDepth = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (skipDepth > 0 || x.name() == QLatin1String("rPh") || x.name() == QLatin1String("phoneticPr")) {
                ++skipDepth;
                continue;
            }
            if (x.name() == QLatin1String("t")) text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (skipDepth > 0) {
                --skipDepth;
                continue;
            }
            if (x.name() == outer) break;
        }
    }
    return decodeOoxmlEscapes(text);
}

QString relsPathFor(const QString& part)
{
    int slash = int(part.lastIndexOf(QLatin1Char('/')));
    QString dir = slash >= 0 ? part.left(slash + 1) : QString();
    QString file = slash >= 0 ? part.mid(slash + 1) : part;
    return dir + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

QString resolveTarget(const QString& fromPart, const QString& target)
{
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    int slash = int(fromPart.lastIndexOf(QLatin1Char('/')));
    QString dir = slash >= 0 ? fromPart.left(slash + 1) : QString();
    QString joined = QDir::cleanPath(dir + target);
    if (joined.startsWith(QLatin1String("./"))) joined = joined.mid(2);
    return joined;
}

struct Relationship {
    QString id, type, target;
};

std::vector<Relationship> readRels(const QByteArray& xml)
{
    std::vector<Relationship> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
            QXmlStreamAttributes a = x.attributes();
            out.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                           a.value(QLatin1String("Target")).toString()});
        }
    }
    return out;
}

bool isDateFormatCode(const QString& code)
{
    QString c;
    bool inQuote = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        QChar ch = code.at(i);
        if (inQuote) {
            if (ch == QLatin1Char('"')) inQuote = false;
            continue;
        }
        if (ch == QLatin1Char('"')) {
            inQuote = true;
            continue;
        }
        if (ch == QLatin1Char('[')) {
            ++bracket;
            continue;
        }
        if (ch == QLatin1Char(']')) {
            if (bracket > 0) --bracket;
            continue;
        }
        if (bracket > 0) continue;
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i;   // the next character is literal or a fill
            continue;
        }
        if (ch == QLatin1Char(';')) break;   // the positive section decides
        c += ch.toLower();
    }
    for (QChar ch : c) {
        if (ch == QLatin1Char('d') || ch == QLatin1Char('m') || ch == QLatin1Char('y') || ch == QLatin1Char('h') ||
            ch == QLatin1Char('s'))
            return true;
    }
    return false;
}

bool builtinDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58); }

struct Styles {
    std::vector<bool> dateStyle;      // per cell format (the s attribute)
    std::vector<bool> hasDate;        // the format shows a date part
    std::vector<bool> hasTime;        // the format shows a time part
};

void classify(const QString& code, int id, bool& hasDate, bool& hasTime)
{
    if (code.isEmpty()) {
        // Built-in formats: 18-21, 45-47 are times only; 22 date and time.
        hasTime = (id >= 18 && id <= 22) || (id >= 45 && id <= 47);
        hasDate = !((id >= 18 && id <= 21) || (id >= 45 && id <= 47));
        return;
    }
    QString c = code.toLower();
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]|\"[^\"]*\""));
    c.remove(brackets);
    hasDate = c.contains(QLatin1Char('d')) || c.contains(QLatin1Char('y')) ||
              (c.contains(QLatin1Char('m')) && !c.contains(QLatin1Char('h')) && !c.contains(QLatin1Char('s')));
    hasTime = c.contains(QLatin1Char('h')) || c.contains(QLatin1Char('s'));
}

Styles readStyles(const QByteArray& xml)
{
    Styles st;
    QHash<int, QString> custom;
    QXmlStreamReader x(xml);
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                QXmlStreamAttributes a = x.attributes();
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                bool isDate = false, hasDate = false, hasTime = false;
                if (custom.contains(id)) {
                    isDate = isDateFormatCode(custom.value(id));
                    if (isDate) classify(custom.value(id), id, hasDate, hasTime);
                } else if (builtinDateFormat(id)) {
                    isDate = true;
                    classify(QString(), id, hasDate, hasTime);
                }
                st.dateStyle.push_back(isDate);
                st.hasDate.push_back(hasDate);
                st.hasTime.push_back(hasTime);
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return st;
}

QVariant serialToDate(double serial, bool date1904, bool hasDate, bool hasTime)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return serial;
    double whole = std::floor(serial);
    double frac = serial - whole;
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        whole += 1;
        ms = 0;
    }
    QDate d;
    if (date1904)
        d = QDate(1904, 1, 1).addDays(qint64(whole));
    else if (whole >= 61)
        d = QDate(1899, 12, 30).addDays(qint64(whole));
    else if (whole >= 1)
        d = QDate(1899, 12, 31).addDays(qint64(whole));   // serial 60 is the day that never was
    else
        d = QDate(1899, 12, 31);
    QTime t = QTime(0, 0).addMSecs(int(ms));
    if (!hasDate && whole < 1) return t;
    if (hasTime || ms != 0) return QDateTime(d, t);
    return d;
}

// "B12" -> row 12, column 2; false when it is not a cell reference.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    int i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > kMaxColumns) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRows) return false;
    row = r;
    col = c;
    return true;
}

bool readSheetXml(const QByteArray& xml, const QStringList& shared, const Styles& styles, bool date1904, Worksheet& sheet,
                  QString* error)
{
    QXmlStreamReader x(xml);
    int row = 0;
    int col = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            row = (ok && r >= 1 && r <= kMaxRows) ? r : row + 1;
            col = 0;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        QXmlStreamAttributes a = x.attributes();
        int r = row, c = col + 1;
        QStringView ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellRef(ref, r, c)) {
            setError(error, QStringLiteral("Bad cell reference %1 in the sheet").arg(ref.toString()));
            return false;
        }
        if (r < 1) r = 1;
        if (c > kMaxColumns) {
            setError(error, QStringLiteral("The sheet has more columns than a sheet holds"));
            return false;
        }
        row = r;
        col = c;
        const QString type = a.value(QLatin1String("t")).toString();
        bool styleOk = false;
        int style = a.value(QLatin1String("s")).toInt(&styleOk);
        QString v;
        bool haveV = false;
        QString inlineText;
        bool haveInline = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    v = x.readElementText();
                    haveV = true;
                } else if (x.name() == QLatin1String("is")) {
                    inlineText = readRichText(x);
                    haveInline = true;
                } else {
                    x.skipCurrentElement();   // <f>, <extLst>
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        QVariant value;
        if (type == QLatin1String("s")) {
            bool ok = false;
            int idx = v.trimmed().toInt(&ok);
            if (haveV && ok && idx >= 0 && idx < shared.size()) value = shared.at(idx);
            else if (haveV) {
                setError(error, QStringLiteral("Cell %1%2 names a shared text that does not exist").arg(columnLetters(c)).arg(r));
                return false;
            }
        } else if (type == QLatin1String("inlineStr")) {
            if (haveInline) value = inlineText;
            else if (haveV) value = decodeOoxmlEscapes(v);
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            if (haveV) value = decodeOoxmlEscapes(v);
        } else if (type == QLatin1String("b")) {
            if (haveV) value = v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (type == QLatin1String("d")) {
            if (haveV) {
                QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODateWithMs);
                if (!dt.isValid()) dt = QDateTime::fromString(v.trimmed(), Qt::ISODate);
                if (dt.isValid()) value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                else {
                    QDate d = QDate::fromString(v.trimmed(), Qt::ISODate);
                    value = d.isValid() ? QVariant(d) : QVariant(v);
                }
            }
        } else if (haveV) {
            bool ok = false;
            double d = v.trimmed().toDouble(&ok);
            if (!ok) value = v;
            else if (styleOk && style >= 0 && size_t(style) < styles.dateStyle.size() && styles.dateStyle[size_t(style)])
                value = serialToDate(d, date1904, styles.hasDate[size_t(style)], styles.hasTime[size_t(style)]);
            else
                value = d;
        }
        if (value.isValid()) sheet.setCell(r, c, value);
    }
    if (x.hasError()) {
        setError(error, QStringLiteral("The sheet cannot be read: %1").arg(x.errorString()));
        return false;
    }
    return true;
}

} // namespace

bool readXlsx(const QString& path, Workbook& book, QString* error)
{
    book.sheets.clear();
    if (!QFileInfo::exists(path)) {
        setError(error, QStringLiteral("%1 does not exist").arg(path));
        return false;
    }
    ZipArchive zip;
    if (!zip.open(path, error)) return false;

    // The workbook part: from the package relationships, else the usual name.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray bytes;
    if (zip.read(QStringLiteral("_rels/.rels"), bytes, nullptr)) {
        for (const Relationship& r : readRels(bytes))
            if (r.type.endsWith(QLatin1String("/officeDocument"))) workbookPart = resolveTarget(QString(), r.target);
    }
    QByteArray workbookXml;
    if (!zip.read(workbookPart, workbookXml, error)) return false;

    std::vector<Relationship> rels;
    if (zip.read(relsPathFor(workbookPart), bytes, nullptr)) rels = readRels(bytes);
    auto partOfType = [&](const char* suffix, const QString& fallback) {
        for (const Relationship& r : rels)
            if (r.type.endsWith(QLatin1String(suffix))) return resolveTarget(workbookPart, r.target);
        return fallback;
    };

    struct SheetRef {
        QString name, rid;
    };
    std::vector<SheetRef> refs;
    bool date1904 = false;
    {
        QXmlStreamReader x(workbookXml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("workbookPr")) {
                QStringView v = x.attributes().value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet")) {
                SheetRef s;
                for (const QXmlStreamAttribute& at : x.attributes()) {
                    if (at.name() == QLatin1String("name")) s.name = at.value().toString();
                    else if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty()) s.rid = at.value().toString();
                    else if (at.qualifiedName().endsWith(QLatin1String(":id"))) s.rid = at.value().toString();
                }
                refs.push_back(s);
            }
        }
        if (x.hasError()) {
            setError(error, QStringLiteral("%1 is not a workbook: %2").arg(path, x.errorString()));
            return false;
        }
    }
    if (refs.empty()) {
        setError(error, QStringLiteral("%1 has no sheets").arg(path));
        return false;
    }

    QStringList shared;
    QString sharedPart = partOfType("/sharedStrings", QStringLiteral("xl/sharedStrings.xml"));
    if (zip.has(sharedPart) && zip.read(sharedPart, bytes, error)) {
        QXmlStreamReader x(bytes);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) shared.append(readRichText(x));
        }
        if (x.hasError()) {
            setError(error, QStringLiteral("The shared texts of %1 cannot be read: %2").arg(path, x.errorString()));
            return false;
        }
    }
    Styles styles;
    QString stylesPart = partOfType("/styles", QStringLiteral("xl/styles.xml"));
    if (zip.has(stylesPart) && zip.read(stylesPart, bytes, nullptr)) styles = readStyles(bytes);

    int n = 0;
    for (const SheetRef& ref : refs) {
        ++n;
        QString part;
        for (const Relationship& r : rels)
            if (r.id == ref.rid) part = resolveTarget(workbookPart, r.target);
        if (part.isEmpty()) part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
        Worksheet sheet;
        sheet.name = ref.name;
        if (zip.has(part)) {   // chart sheets and the like have no cells here
            QByteArray xml;
            if (!zip.read(part, xml, error)) return false;
            if (!readSheetXml(xml, shared, styles, date1904, sheet, error)) {
                if (error) *error = QStringLiteral("%1, sheet %2: %3").arg(path, ref.name, *error);
                return false;
            }
        }
        book.sheets.push_back(std::move(sheet));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// conversions and sorting

bool csvToXlsx(const QString& csvPath, const QString& xlsxPath, QString* error)
{
    std::vector<QStringList> lines;
    if (!readCsvFile(csvPath, lines, error)) return false;
    Worksheet sheet;
    sheet.name = QFileInfo(csvPath).completeBaseName();
    sheet.rows.reserve(lines.size());
    for (const QStringList& line : lines) {
        SheetRow row;
        row.reserve(size_t(line.size()));
        for (const QString& f : line) row.push_back(csvCellValue(f));
        sheet.rows.push_back(std::move(row));
    }
    Workbook book;
    book.sheets.push_back(std::move(sheet));
    return writeXlsx(xlsxPath, book, error);
}

bool xlsxToCsv(const QString& xlsxPath, const QString& csvPath, QString* error)
{
    Workbook book;
    if (!readXlsx(xlsxPath, book, error)) return false;
    return writeCsvFile(csvPath, book.sheets.front().rows, error);
}

namespace {

int cellRank(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return 0;
    case QMetaType::Bool:
        return 2;
    default:
        return 1;
    }
}

double cellNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return double(QDate(1899, 12, 30).daysTo(v.toDate()));
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    case QMetaType::QTime:
        return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    default:
        return v.toDouble();
    }
}

bool isBlank(const QVariant& v) { return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }

} // namespace

int compareCells(const QVariant& a, const QVariant& b)
{
    int ra = cellRank(a), rb = cellRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) {
        double x = cellNumber(a), y = cellNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 2) return int(a.toBool()) - int(b.toBool());
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

void sortRows(std::vector<SheetRow>& rows, int firstRow, int keyColumn, bool descending)
{
    if (firstRow < 1) firstRow = 1;
    if (keyColumn < 1 || size_t(firstRow) > rows.size()) return;
    const size_t k = size_t(keyColumn - 1);
    auto key = [k](const SheetRow& r) { return k < r.size() ? r[k] : QVariant(); };
    std::stable_sort(rows.begin() + (firstRow - 1), rows.end(), [&](const SheetRow& x, const SheetRow& y) {
        QVariant a = key(x), b = key(y);
        bool ba = isBlank(a), bb = isBlank(b);
        if (ba || bb) return !ba && bb;   // empty keys last in either order
        int c = compareCells(a, b);
        return descending ? c > 0 : c < 0;
    });
}

bool sortXlsxFile(const QString& path, int firstRow, int keyColumn, bool descending, QString* error)
{
    Workbook book;
    if (!readXlsx(path, book, error)) return false;
    Worksheet& sheet = book.sheets.front();
    // The data range ends at the last used row: trailing empty rows are not sorted to the top.
    while (!sheet.rows.empty()) {
        const SheetRow& r = sheet.rows.back();
        bool empty = std::all_of(r.begin(), r.end(), [](const QVariant& v) { return isBlank(v); });
        if (!empty) break;
        sheet.rows.pop_back();
    }
    sortRows(sheet.rows, firstRow, keyColumn, descending);
    return writeXlsx(path, book, error);
}

// ---------------------------------------------------------------------------------------------
// files in use

bool fileInUse(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists()) return false;
    QString dir = fi.absolutePath();
    if (QFileInfo::exists(dir + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#'))) return true;
    if (QFileInfo::exists(dir + QStringLiteral("/~$") + fi.fileName())) return true;
    QFile f(path);
    // ReadWrite neither truncates nor changes the file.
    if (!f.open(QIODevice::ReadWrite)) return true;
    f.close();
    return false;
}

} // namespace qv
