/*
 * Reads and writes tables as CSV and XLSX, converts between the two, sorts rows by a key column
 * and tells whether a file is in use. Everything meets in the Worksheet, a sparse ordered map from
 * (row, column), both counted from 1, to a QVariant; readers fill it, and writers walk it in key
 * order. An XLSX is read part by part as a stream, in a fixed order: package relationships,
 * workbook, its relationships, shared texts, styles, then sheets, because cells refer to texts and
 * styles by index. Limits on bytes, cells and sheets apply across the whole workbook. Failures
 * return false and put a message in the optional error string.
 */
#include "platform/spreadsheet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <xlsxwriter.h>
#include <zip.h>

namespace qv {

namespace {

// The message is optional: with a null error the caller has only the return value to go by.
void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// The bounds of an XLSX sheet, whose last cell is XFD1048576. The writer refuses larger sheets and
// cuts longer text, and the reader turns down references beyond them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellText = 32767;

} // namespace

// ---------------------------------------------------------------------------------------------
// Worksheet

int Worksheet::rowCount() const
{
    // Keys are ordered by row first, so the last key carries the highest row in use.
    return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

int Worksheet::columnCount() const
{
    int n = 0;
    // The highest column can sit in any row: with cells at (2, 9) and (5, 1) the last key says 1,
    // but the result is 9. This visits every cell, so keep the result instead of calling it in a
    // loop.
    for (const auto& [pos, v] : cells_) n = std::max(n, pos.second);
    return n;
}

QVariant Worksheet::cell(int row, int column) const
{
    auto it = cells_.find({row, column});
    // An empty position gives an invalid QVariant, the same value that makes setCell() remove a
    // cell.
    return it == cells_.end() ? QVariant() : it->second;
}

void Worksheet::setCell(int row, int column, const QVariant& v)
{
    // Positions below 1 are dropped silently. Code that walks the map relies on this:
    // writeCsvFile() counts rows from 1, and sortRows() uses column 0 as a key that sorts before
    // each real cell of a row.
    if (row < 1 || column < 1) return;
    // Storing an invalid value erases the cell, so rowCount() and columnCount() can shrink. A null
    // value of a known type is still stored; the writers treat it as empty.
    if (!v.isValid())
        cells_.erase({row, column});
    else
        cells_.insert_or_assign({row, column}, v);
}

// ---------------------------------------------------------------------------------------------
// CSV

namespace {

// Splits CSV text into rows; false as soon as it holds more than maxFields fields (no limit when
// maxFields is negative).
bool splitCsv(const QString& text, qsizetype maxFields, std::vector<QStringList>& rows)
{
    // A single pass with one character of lookahead. Quotes switch inQuotes, commas end a field,
    // and line breaks end a field and its row.
    rows.clear();
    qsizetype fields = 0;
    bool tooMany = false;
    QStringList row;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false;   // something (even "") was read for the current field
    bool rowStarted = false;
    const int n = int(text.size());
    auto endField = [&]() {
        // The count is taken only when there is a limit. Exactly maxFields fields pass; the next
        // one sets tooMany, which stops the main loop at its next test.
        if (maxFields >= 0 && ++fields > maxFields) tooMany = true;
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
    for (int i = 0; i < n && !tooMany; ++i) {
        QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote character, so "a""b" reads as
                // a"b. The extra step of i keeps the second one from closing the field.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(QLatin1Char('"'));
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
            // Within quotes commas and line breaks are plain text, so a quoted field may span
            // several lines.
            continue;
        }
        // A quote opens a quoted field only as its first character. In 5"x the quote is kept as
        // text, and what follows a closing quote is appended to the same field.
        if (c == QLatin1Char('"') && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            rowStarted = true;
        } else if (c == QLatin1Char(',')) {
            // Marks the row as begun, so that a text ending in "a," still gives two fields, a and
            // an empty one.
            rowStarted = true;
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line break, and a lone CR or LF ends a row as well. A blank line
            // becomes a row with a single empty field.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRow();
        } else {
            field.append(c);
            fieldStarted = true;
            rowStarted = true;
        }
    }
    // Ends a last line that has no line break. After a final line break nothing has been started,
    // so no extra row appears. An unclosed quote runs to the end of the text, and what it gathered
    // becomes the last field.
    if (!tooMany && (rowStarted || fieldStarted || !field.isEmpty() || !row.isEmpty())) endRow();
    // The caller gets no partial table when the limit is passed.
    if (tooMany) rows.clear();
    return !tooMany;
}

} // namespace

std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    // A limit of -1 switches counting off, so the result is always true and need not be looked at.
    splitCsv(text, -1, rows);
    return rows;
}

namespace {
// Text that is not UTF-8 is the system's ANSI code page, Windows-1252: Latin-1 but for the
// printable characters at 0x80..0x9F (the five bytes it leaves unassigned stay as Latin-1 reads them).
QString fromWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Latin-1 gives each byte the code point of the same value, so only 0x80 to 0x9F need
    // replacing. Subtracting 0x80 gives an index of 0 to 31, which the table covers in full.
    QString out = QString::fromLatin1(bytes);
    for (QChar& c : out)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) c = QChar(high[c.unicode() - 0x80]);
    return out;
}
} // namespace

bool readCsvFile(const QString& path, std::vector<QStringList>& rows, QString* error)
{
    // Cleared before anything can fail, so rows is empty after a failure.
    rows.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open %1: %2").arg(path, f.errorString()));
        return false;
    }
    // Shared by the check before reading and the one after it; it returns false so that both can
    // return its result directly.
    auto tooLarge = [&]() {
        setError(error, QStringLiteral("The file %1 is larger than %2 MB; larger files are not read.")
                            .arg(path)
                            .arg(kMaxCsvBytes / (1024 * 1024)));
        return false;
    };
    // Turns a large file away by its reported size before any of it is loaded.
    if (f.size() > kMaxCsvBytes) return tooLarge();
    // Read up to one byte past the limit, for a file that grows or is no plain file.
    QByteArray bytes = f.read(kMaxCsvBytes + 1);
    // read() gives an empty array both for an empty file and on failure; only the error state
    // tells them apart.
    if (f.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    if (bytes.size() > kMaxCsvBytes) return tooLarge();
    // The byte order mark is taken off the raw bytes, so that it cannot end up in the first field
    // whichever decoding is used.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One sequence that is not valid UTF-8 switches the whole file to Windows-1252. A lone byte E9
    // before a comma, for example, is invalid UTF-8 and then reads as é. The two encodings are not
    // mixed within a file.
    if (utf8.hasError()) text = fromWindows1252(bytes);
    // Released here so that the raw bytes are not held alongside the split fields.
    bytes = QByteArray();
    if (!splitCsv(text, kMaxReadCells, rows)) {
        setError(error, QStringLiteral("The file %1 holds more than %2 fields; larger files are not read.").arg(path).arg(kMaxReadCells));
        return false;
    }
    return true;
}

QVariant csvCellValue(const QString& field)
{
    // An invalid value makes setCell() store nothing, so empty fields take no room in the sheet.
    if (field.isEmpty()) return {};
    // Only plain numbers match. Text with a leading zero or plus sign, such as 00123 or +5, stays
    // text, so codes and phone numbers keep their exact characters.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][-+]?[0-9]{1,3})?$"));
    static const QRegularExpression date(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})$"));
    if (number.match(field).hasMatch()) {
        // Count the significant digits of the mantissa: more than 15 cannot be held exactly.
        QString mant = field;
        // The exponent, sign and point are cut away, then leading zeros are skipped. "-0.00123e5"
        // becomes "000123", of which 3 digits count.
        int e = int(mant.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive));
        if (e >= 0) mant.truncate(e);
        mant.remove(QLatin1Char('-'));
        mant.remove(QLatin1Char('.'));
        int k = 0;
        while (k < mant.size() && mant.at(k) == QLatin1Char('0')) ++k;
        // A number of 16 or more digits, such as a long account number, stays text because a
        // double could change its last digits. Trailing zeros count too.
        if (mant.size() - k <= 15) {
            bool ok = false;
            double v = field.toDouble(&ok);
            // A value like 1e999 matches the pattern but overflows a double, so it also stays
            // text.
            if (ok && std::isfinite(v)) return v;
        }
        return field;
    }
    QRegularExpressionMatch m = date.match(field);
    if (m.hasMatch()) {
        // The pattern is day/month/year, and QDate takes year, month, day. An impossible date such
        // as 31/02/2024 stays text, as does a year before 1900, for which the 1900 date system has
        // no serial number.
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
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives 0.3. That is also
        // the most csvCellValue() accepts as a number, and its pattern takes the exponent form
        // used for large values, such as 1e+15.
        QString s = QString::number(d, 'g', 15);
        // Negative zero would otherwise be written with its sign.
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
        // The form csvCellValue() recognizes, so a date from 1900 on survives a trip through CSV.
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        // A date and time at midnight is written as a bare date and reads back from CSV as a date.
        // With a time part the text no longer fits the date pattern and reads back as text.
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
    // Quotes are added only where splitCsv() would otherwise split or misread the field; other
    // text goes out unchanged.
    bool quote = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    }
    if (!quote) return text;
    QString t = text;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b", which
    // splitCsv() turns back into a"b.
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) out.append(csvField(f));
    // No line ending is added; writeCsvFile() appends CR LF itself.
    return out.join(QLatin1Char(','));
}

bool writeCsvFile(const QString& path, const Worksheet& sheet, QString* error)
{
    const int rowCount = sheet.rowCount();
    const int width = sheet.columnCount();
    // CSV has to write the empty cells too, so one value in a far corner makes a huge file. The
    // product is taken in 64 bits because a full sheet, 1048576 by 16384, is 17179869184 fields
    // and would overflow an int.
    if (qint64(rowCount) * width > kMaxCsvFields) {
        setError(error, QStringLiteral("The sheet reaches row %1 and column %2, more than %3 fields for %4; it is not written.")
                            .arg(rowCount)
                            .arg(columnLetters(width))
                            .arg(kMaxCsvFields)
                            .arg(path));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit(). Leaving this
    // function without a commit discards the new text and keeps the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    // Line by line: only one line is held at a time.
    auto it = sheet.cells().begin();
    const auto end = sheet.cells().end();
    bool written = true;
    // The iterator moves through the map once, in step with the row number, since cells are
    // ordered by row and then column. Rows without cells still give a line, of commas only.
    for (int r = 1; r <= rowCount && written; ++r) {
        QStringList fields;
        fields.reserve(width);
        // Gaps are filled before each cell and after the last. With a width of 5 and cells B and D
        // the list grows to "", B, "", D, "", so the line is ",B,,D,".
        for (; it != end && it->first.first == r; ++it) {
            while (fields.size() < it->first.second - 1) fields.append(QString());
            fields.append(cellText(it->second));
        }
        while (fields.size() < width) fields.append(QString());
        written = f.write((csvLine(fields) + QStringLiteral("\r\n")).toUtf8()) >= 0;
    }
    // After a failed write commit() is not called, so the target is left alone.
    if (!written || !f.commit()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// names

QString columnLetters(int column)
{
    // Letters work as base 26 without a zero, hence the minus 1 at each step. For 28 the first
    // step gives B and leaves 1, which gives A, so the result is AB; 26 gives Z and leaves 0. Zero
    // or a negative number gives an empty string.
    QString s;
    while (column > 0) {
        int r = (column - 1) % 26;
        s.prepend(QChar(char16_t(u'A' + r)));
        column = (column - 1) / 26;
    }
    return s;
}

namespace {

// QChar::isLetter() also accepts accented letters and other scripts, which cannot name a column.
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads the column letters at the start of text from position i on; the column number, or 0 when
// there is none, a letter there is not ASCII A-Z, or the column lies beyond the last one.
int readColumnLetters(QStringView text, qsizetype& i)
{
    // The reverse of columnLetters(): AB gives 1, then 1 * 26 + 2 = 28. On success i stands on the
    // first character that is not a letter, where parseCellRef() goes on with the row.
    int n = 0;
    for (; i < text.size() && text[i].isLetter(); ++i) {
        const QChar c = text[i];
        // Fails instead of stopping, so that a foreign letter after a good one does not leave a
        // shorter, wrong column name accepted.
        if (!isAsciiLetter(c)) return 0;
        n = n * 26 + (c.toUpper().unicode() - u'A' + 1);
        // Tested after each letter, so n cannot overflow however long the text is.
        if (n > kMaxColumns) return 0;
    }
    return n;
}

} // namespace

int columnNumber(const QString& letters)
{
    qsizetype i = 0;
    // Whatever follows the letters is ignored here: "B12" gives 2.
    return readColumnLetters(letters, i);
}

QString changeFileExt(const QString& path, const QString& ext)
{
    int slash = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // A dot counts only after the last separator, so "a.b/c" has no extension and gets ext
    // appended. With neither a dot nor a separator both positions are -1, which also appends. ext
    // must bring its own dot.
    if (dot > slash) return path.left(dot) + ext;
    return path + ext;
}

// ---------------------------------------------------------------------------------------------
// XLSX writing

namespace {

QString sheetNameFor(const QString& wanted, int index, const QStringList& used)
{
    QString n = wanted;
    // The characters a sheet name may not contain; an apostrophe is refused only at either end,
    // which the next lines handle.
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    n.replace(bad, QStringLiteral("_"));
    if (n.startsWith(QLatin1Char('\''))) n[0] = QLatin1Char('_');
    if (n.endsWith(QLatin1Char('\''))) n[n.size() - 1] = QLatin1Char('_');
    n = n.left(LXW_SHEETNAME_MAX);
    // index counts from 0, so a nameless third sheet becomes Sheet3.
    if (n.trimmed().isEmpty()) n = QStringLiteral("Sheet%1").arg(index + 1);
    QString base = n;
    int k = 2;
    // Sheet names must differ by more than case. The suffix goes onto the shortened base, not onto
    // the last try, so a second sheet with a full 31-character name keeps 27 of them plus " (2)",
    // and the next try is " (3)".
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
    // The library takes seconds as a fraction: 5 s and 250 ms become 5.25.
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
    // The underscore itself is written as an escape, so _x000D_ becomes _x005F_x000D_.
    // decodeOoxmlEscapes() reads the first seven characters as an underscore and goes on after
    // them, which restores the original.
    t.replace(esc, QStringLiteral("_x005F_\\1"));
    return t;
}

// Owns the workbook until writeXlsx() closes it itself. workbook_close() frees the workbook and
// may run only once, so wb has to be set to null before each direct call.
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
    // The temporary file lies in the target's own directory, so the final rename stays within one
    // directory.
    QString tmp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp.xlsx");
    // Clears what an interrupted run may have left under the same name.
    QFile::remove(tmp);
    QByteArray tmpName = QFile::encodeName(tmp);

    lxw_workbook_options options{};
    // With constant memory off the library keeps the cells until workbook_close() writes them, so
    // a full disk shows up there and not at a single cell.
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
    // XLSX stores dates and times as plain numbers. These formats are what lets a reader,
    // readStyles() included, recognize them again. They belong to the workbook and are freed with
    // it.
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

    static const Worksheet emptySheet;
    std::vector<const Worksheet*> sheets;
    for (const Worksheet& sheet : book.sheets) sheets.push_back(&sheet);
    // A workbook needs at least one sheet, so an empty book is written with one blank sheet.
    if (sheets.empty()) sheets.push_back(&emptySheet);
    QStringList used;
    for (size_t s = 0; s < sheets.size(); ++s) {
        const Worksheet& sheet = *sheets[s];
        QString name = sheetNameFor(sheet.name, int(s), used);
        // Holds the names as adjusted, since those are the ones that must not clash.
        used.append(name);
        QByteArray nameUtf8 = name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, nameUtf8.constData());
        if (!ws) {
            setError(error, QStringLiteral("Cannot add the sheet %1 to %2").arg(name, path));
            // Closing writes the temporary file, so it has to happen before the remove. Leaving it
            // to the closer's destructor would bring the file back after its removal. The other
            // failure exits below follow the same order.
            closer.wb = nullptr;
            workbook_close(wb);
            QFile::remove(tmp);
            return false;
        }
        // Checked before the cells are written, so the conversions to the library's row and column
        // types below stay in range.
        if (sheet.rowCount() > kMaxRows || sheet.columnCount() > kMaxColumns) {
            setError(error, QStringLiteral("%1 has more %2 than a sheet holds")
                                .arg(path, sheet.rowCount() > kMaxRows ? QStringLiteral("rows") : QStringLiteral("columns")));
            closer.wb = nullptr;
            workbook_close(wb);
            QFile::remove(tmp);
            return false;
        }
        for (const auto& [pos, v] : sheet.cells()) {
            if (!v.isValid() || v.isNull()) continue;
            // The library counts rows and columns from 0, Worksheet from 1: A1 is (1, 1) here and
            // (0, 0) there.
            const size_t r = size_t(pos.first - 1), c = size_t(pos.second - 1);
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
                // A sheet's numbers are doubles, so 64-bit integers beyond 2^53 can lose their
                // last digits.
                double d = v.toDouble();
                // Infinity and NaN have no number form in a sheet and are written as text.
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
                // With year, month and day at zero the library stores just the fraction of a day,
                // 0.5 for noon. The date passed to toLxw() only fills the struct.
                x.year = 0;
                x.month = 0;
                x.day = 0;
                e = worksheet_write_datetime(ws, rr, cc, &x, timeFormat);
                break;
            }
            default: {
                QString t = v.toString();
                // This continue belongs to the cell loop, so an empty text writes no cell at all.
                if (t.isEmpty()) continue;
                // Overlong text is cut to the cell limit without a message to the caller.
                if (t.size() > kMaxCellText) t.truncate(kMaxCellText);
                e = worksheet_write_string(ws, rr, cc, escapeOoxmlText(t).toUtf8().constData(), nullptr);
                break;
            }
            }
            if (e != LXW_NO_ERROR) {
                // Turns the position back into the form a user sees, so (2, 1) counted from 0 is
                // named B3.
                fail(QStringLiteral("Cannot write cell %1%2 of %3").arg(columnLetters(int(c) + 1)).arg(r + 1).arg(path), e);
                closer.wb = nullptr;
                workbook_close(wb);
                QFile::remove(tmp);
                return false;
            }
        }
    }
    closer.wb = nullptr;
    // The workbook is put together and written here, so this result must be checked before the old
    // file is touched. wb is freed even when it fails.
    lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(tmp);
        return fail(QStringLiteral("Cannot save %1").arg(path), e);
    }
    // QFile::rename() does not overwrite, so the old file has to go first. If it cannot be
    // removed, the new one is dropped and the old one stays.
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

// A part of the package as a stream for QXmlStreamReader: the part is unpacked as it is read and
// never held whole, and no more than `limit` bytes are unpacked, whatever the part declares.
class ZipPartDevice : public QIODevice {
public:
    // Takes over file: the destructor closes it, so the caller must not.
    ZipPartDevice(zip_file_t* file, qint64 limit) : file_(file), limit_(limit) { QIODevice::open(QIODevice::ReadOnly); }
    ~ZipPartDevice() override
    {
        QIODevice::close();
        zip_fclose(file_);
    }
    ZipPartDevice(const ZipPartDevice&) = delete;
    ZipPartDevice& operator=(const ZipPartDevice&) = delete;

    // Without this QIODevice would assume it can seek and knows its size.
    bool isSequential() const override { return true; }
    bool overLimit() const { return overLimit_; }
    bool failed() const { return failed_; }
    qint64 unpacked() const { return unpacked_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Once a limit or read failure has occurred, no further data is given out.
        if (overLimit_ || failed_) return -1;
        if (maxSize <= 0) return 0;
        zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        unpacked_ += n;
        // Counts what was really unpacked. With a limit of 100 and 60 bytes read, another 50 make
        // 110, and that block is withheld; reaching 100 exactly is allowed.
        if (unpacked_ > limit_) {
            overLimit_ = true;
            return -1;
        }
        return n;
    }
    // QIODevice requires this method; the device is read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    qint64 limit_;
    qint64 unpacked_ = 0;
    // To the parser both failures look like data that ends early. readPart() looks at these flags
    // afterwards to give the real reason.
    bool overLimit_ = false;
    bool failed_ = false;
};

using PartParser = std::function<bool(QXmlStreamReader& x, QString* error)>;

// Holds the open archive and one allowance of unpacked bytes that all its parts draw on. open()
// must succeed before readPart() is called.
class ZipArchive {
public:
    bool open(const QString& path, QString* error)
    {
        path_ = path;
        int err = 0;
        QByteArray name = QFile::encodeName(path);
        z_ = zip_open(name.constData(), ZIP_RDONLY, &err);
        if (!z_) {
            // Turns the bare error code into text; the struct is released after the message has
            // been built.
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
        // Closes the archive without writing anything back.
        if (z_) zip_discard(z_);
    }
    bool has(const QString& name) const { return locate(name) >= 0; }
    // True once the unpacked bytes went beyond the limit; the message of the failure says so.
    bool tooLarge() const { return tooLarge_; }

    // Streams a part through parse. False with a message when the part is missing, cannot be
    // read, would unpack beyond what is left of the workbook's limit, or parse fails.
    bool readPart(const QString& name, const PartParser& parse, QString* error)
    {
        zip_int64_t idx = locate(name);
        if (idx < 0) {
            setError(error, QStringLiteral("The workbook has no part %1").arg(name));
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // Without a known size the part is refused, since the check below needs it.
        if (zip_stat_index(z_, zip_uint64_t(idx), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        // What earlier parts unpacked is already used up. The declared size allows an early
        // refusal; the device enforces the same limit while unpacking, in case the declaration is
        // too small.
        const qint64 left = kMaxUnpackedBytes - unpacked_;
        if (left < 0 || st.size > zip_uint64_t(left)) return refuseTooLarge(error);
        zip_file_t* f = zip_fopen_index(z_, zip_uint64_t(idx), 0);
        if (!f) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        // The device now owns f. It is declared before the reader so that it outlives it.
        ZipPartDevice device(f, left);
        QXmlStreamReader x(&device);
        QString parseError;
        const bool parsed = parse(x, &parseError);
        // Counted before any return, so a part that failed or was only partly read still uses up
        // its share.
        unpacked_ += device.unpacked();
        // The device is asked before the parser's result, because after a cut stream the parser
        // could only report damaged XML.
        if (device.overLimit()) return refuseTooLarge(error);
        if (device.failed()) {
            setError(error, QStringLiteral("Cannot read the part %1").arg(name));
            return false;
        }
        if (!parsed) {
            setError(error, parseError);
            return false;
        }
        return true;
    }

private:
    zip_int64_t locate(const QString& name) const
    {
        if (!z_) return -1;
        QByteArray n = name.toUtf8();
        // The exact name is tried first, so it wins where two parts differ only in case.
        zip_int64_t idx = zip_name_locate(z_, n.constData(), 0);
        // Some writers store part names with a different case.
        if (idx < 0) idx = zip_name_locate(z_, n.constData(), ZIP_FL_NOCASE);
        return idx;
    }
    bool refuseTooLarge(QString* error)
    {
        // Stays set, so readXlsx() can tell this failure from a damaged part that it may pass
        // over.
        tooLarge_ = true;
        setError(error, QStringLiteral("%1 is too large to read: it unpacks to more than %2 MB").arg(path_).arg(kMaxUnpackedBytes / (1024 * 1024)));
        return false;
    }

    zip_t* z_ = nullptr;
    QString path_;
    qint64 unpacked_ = 0;
    bool tooLarge_ = false;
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
        // The four hex digits are one UTF-16 unit: "a_x000A_b" becomes a, a line feed and b.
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
    // Copied, because the view from x.name() does not survive the next readNext().
    const QString outer = x.name().toString();
    // Nesting depth inside a skipped element. It returns to 0 at that element's own end tag, so a
    // <t> within a phonetic run is not added to the text.
    int skipDepth = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (skipDepth > 0 || x.name() == QLatin1String("rPh") || x.name() == QLatin1String("phoneticPr")) {
                ++skipDepth;
                continue;
            }
            // readElementText() also consumes the closing tag, so the loop does not see the end of
            // <t>.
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
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    int slash = int(part.lastIndexOf(QLatin1Char('/')));
    QString dir = slash >= 0 ? part.left(slash + 1) : QString();
    QString file = slash >= 0 ? part.mid(slash + 1) : part;
    return dir + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

QString resolveTarget(const QString& fromPart, const QString& target)
{
    // A leading slash means the package root, while names in the archive carry no leading slash.
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    int slash = int(fromPart.lastIndexOf(QLatin1Char('/')));
    QString dir = slash >= 0 ? fromPart.left(slash + 1) : QString();
    // Other targets are relative to the directory of the part that names them: from
    // "xl/workbook.xml", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
    // "../a.xml" becomes "a.xml".
    QString joined = QDir::cleanPath(dir + target);
    if (joined.startsWith(QLatin1String("./"))) joined = joined.mid(2);
    return joined;
}

// What the reader takes from the relationship parts: the workbook part from the package's, and
// from the workbook's the parts of its sheets (by relationship id), of its shared texts and of its
// styles. Nothing else is kept, so a part with endless relationships cannot fill the memory.
struct Relationships {
    QString officeDocument;            // the last one named
    QString sharedStrings, styles;     // the first one named
    QHash<QString, QString> byId;      // targets of the ids asked for
};

bool readRels(QXmlStreamReader& x, const QSet<QString>& wantedIds, Relationships& out)
{
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
        const QXmlStreamAttributes a = x.attributes();
        const QStringView type = a.value(QLatin1String("Type"));
        const QString target = a.value(QLatin1String("Target")).toString();
        // The type is a URI whose front differs between the transitional and strict forms of the
        // format, so only its end is compared.
        if (type.endsWith(QLatin1String("/officeDocument")))
            out.officeDocument = target;
        else if (type.endsWith(QLatin1String("/sharedStrings")) && out.sharedStrings.isEmpty())
            out.sharedStrings = target;
        else if (type.endsWith(QLatin1String("/styles")) && out.styles.isEmpty())
            out.styles = target;
        const QString id = a.value(QLatin1String("Id")).toString();
        // If an id occurs twice, the later target replaces the earlier one.
        if (wantedIds.contains(id)) out.byId.insert(id, target);
    }
    return true;   // a damaged relationship part gives what it named before the damage
}

bool isDateFormatCode(const QString& code)
{
    // Collects the characters of the first section that are neither quoted, bracketed nor escaped.
    // For [Red]0.00" days" that is 0.00, so the d in Red and in days does not make it a date.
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

// Ids of predefined formats, which a file can use without a numFmt entry: 14 to 22 and 45 to 47
// are the common dates and times, the other two ranges East Asian ones.
bool builtinDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58); }

// Three lists of equal length, filled together by readStyles(); a cell's s attribute is the index
// into them.
struct Styles {
    std::vector<bool> dateStyle;      // per cell format (the s attribute)
    std::vector<bool> hasDate;        // the format shows a date part
    std::vector<bool> hasTime;        // the format shows a time part
};

void classifyNumFmt(const QString& code, int id, bool& hasDate, bool& hasTime)
{
    // An empty code stands for a built-in format, judged by its id alone; with a code the id plays
    // no part.
    if (code.isEmpty()) {
        // Built-in formats: 18-21, 45-47 are times only; 22 date and time.
        hasTime = (id >= 18 && id <= 22) || (id >= 45 && id <= 47);
        hasDate = !((id >= 18 && id <= 21) || (id >= 45 && id <= 47));
        return;
    }
    QString c = code.toLower();
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]|\"[^\"]*\""));
    c.remove(brackets);
    // The letter m means month or minute. It counts as a month only when no h or s is present:
    // "mmm" is a date, "mm:ss" a time, and "dd/mm/yyyy hh:mm" both, thanks to its d and h.
    hasDate = c.contains(QLatin1Char('d')) || c.contains(QLatin1Char('y')) ||
              (c.contains(QLatin1Char('m')) && !c.contains(QLatin1Char('h')) && !c.contains(QLatin1Char('s')));
    hasTime = c.contains(QLatin1Char('h')) || c.contains(QLatin1Char('s'));
}

// No more cell formats and number formats are kept than a spreadsheet program makes (64,000 cell
// formats); a cell whose format lies beyond them is read as a plain number.
constexpr qsizetype kMaxStyles = 65536;

Styles readStyles(QXmlStreamReader& x)
{
    struct Format {
        bool isDate = false, hasDate = false, hasTime = false;
    };
    Styles st;
    QHash<int, Format> custom;   // classified once, when named
    // Elements named xf also occur in cellStyleXfs, which the s attribute does not index; counting
    // those would shift the positions.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                QXmlStreamAttributes a = x.attributes();
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                const QStringView code = a.value(QLatin1String("formatCode"));
                // When the map is full, an id it already holds may still be redefined.
                if (custom.size() >= kMaxStyles && !custom.contains(id)) continue;
                Format f;
                // A spreadsheet program's format codes are at most 255 characters; a longer
                // one is taken as no date format.
                if (code.size() <= 255) {
                    f.isDate = isDateFormatCode(code.toString());
                    if (f.isDate) classifyNumFmt(code.toString(), id, f.hasDate, f.hasTime);
                }
                custom.insert(id, f);
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf") && qsizetype(st.dateStyle.size()) < kMaxStyles) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                Format f;
                // A code given in the file takes precedence over the built-in meaning of its id.
                // The format lists number formats before cellXfs, so the map is filled by now.
                if (custom.contains(id)) {
                    f = custom.value(id);
                } else if (builtinDateFormat(id)) {
                    f.isDate = true;
                    classifyNumFmt(QString(), id, f.hasDate, f.hasTime);
                }
                // Each xf taken adds an entry, date or not, because cells refer to them by
                // position.
                st.dateStyle.push_back(f.isDate);
                st.hasDate.push_back(f.hasDate);
                st.hasTime.push_back(f.hasTime);
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return st;
}

QVariant serialToDate(double serial, bool date1904, bool hasDate, bool hasTime)
{
    // What cannot be a date stays a plain number. For comparison, 31 December 9999 is serial
    // 2958465 in the 1900 system.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return serial;
    double whole = std::floor(serial);
    double frac = serial - whole;
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    // Rounding to milliseconds can fill the day: 1.9999999999 gives 86400000 ms, which becomes
    // midnight of the next day, as QTime cannot hold it.
    if (ms >= 86400000) {
        whole += 1;
        ms = 0;
    }
    // The 1900 system counts a 29 February 1900 that did not exist. From 61 on the base is
    // therefore 30 December 1899, so 61 is 1 March 1900; below that it is a day later, so 1 is 1
    // January and 59 is 28 February.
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
    // A time format with a serial below 1 gives a bare time; from 1 on the days would be lost, so
    // a date and time is returned instead.
    if (!hasDate && whole < 1) return t;
    // A date-only format over a serial with a fraction still keeps the time of day.
    if (hasTime || ms != 0) return QDateTime(d, t);
    return d;
}

// A row number in ASCII digits, 1 to kMaxRows; 0 when the text is anything else.
int readRowNumber(QStringView text)
{
    if (text.isEmpty()) return 0;
    qint64 n = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return 0;
        n = n * 10 + (c.unicode() - u'0');
        // Tested after each digit, so long digit strings cannot overflow. A row number of 0 also
        // ends as 0, the value for invalid.
        if (n > kMaxRows) return 0;
    }
    return int(n);
}

// "B12" -> row 12, column 2; false when it is not a cell reference: column letters A-Z (either
// case, no other letters) up to "XFD" and a row number in ASCII digits up to 1048576.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    const int c = readColumnLetters(ref, i);
    if (c == 0) return false;
    // Takes the whole remainder, so "B12x" and "$B$12" are not accepted as references.
    const int r = readRowNumber(ref.mid(i));
    if (r == 0) return false;
    // Both outputs are set only on success; otherwise the caller's values stay.
    row = r;
    col = c;
    return true;
}

// What the sheets of one workbook read share.
struct SheetReading {
    QString path;
    QStringList shared;
    Styles styles;
    bool date1904 = false;
    qsizetype cellsKept = 0;   // over all the sheets read so far
};

QString tooManyCells(const QString& path)
{
    return QStringLiteral("%1 is too large to read: it holds more than %2 cells").arg(path).arg(kMaxReadCells);
}

// Reads the cells of a sheet. A failure's message names neither file nor sheet, except when
// the workbook goes beyond the cells that are read (limitHit): that message is whole.
bool readSheetXml(QXmlStreamReader& x, SheetReading& in, Worksheet& sheet, bool& limitHit, QString* error)
{
    // The position of the last cell seen. The r attribute is optional on rows and cells; without
    // it a position follows on from the one before, so two bare cells in <row r="5"> are A5 and
    // B5.
    int row = 0;
    int col = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            row = r.isEmpty() ? row + 1 : readRowNumber(r);
            // readRowNumber() gives 0 for a bad number, which ends up here, as does counting past
            // the last row.
            if (row < 1 || row > kMaxRows) {
                setError(error, r.isEmpty() ? QStringLiteral("The sheet has more rows than a sheet holds")
                                            : QStringLiteral("Bad row number \"%1\" in the sheet").arg(r.toString()));
                return false;
            }
            col = 0;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        QXmlStreamAttributes a = x.attributes();
        // The default is the next column of the current row; a reference on the cell replaces
        // both.
        int r = row, c = col + 1;
        QStringView ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellRef(ref, r, c)) {
            setError(error, QStringLiteral("Bad cell reference \"%1\" in the sheet: a reference is column letters A to Z and a row number")
                                .arg(ref.toString()));
            return false;
        }
        // A cell before any row element still has row 0 and is put in row 1.
        if (r < 1) r = 1;
        // Only a cell without a reference can get here, as parseCellRef() refuses columns beyond
        // the last.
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
        // Each branch consumes its child up to the closing tag, so the end tag that stops this
        // loop is the cell's own. Formulas are skipped; a formula cell is read by its stored
        // result in <v>.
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
        // The value is an index into the shared texts. A cell of this type without <v> is just
        // empty, but an index that does not fit fails the read.
        if (type == QLatin1String("s")) {
            bool ok = false;
            int idx = v.trimmed().toInt(&ok);
            if (haveV && ok && idx >= 0 && idx < in.shared.size()) value = in.shared.at(idx);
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
                // As in cellText(), midnight means a date alone. What parses neither as date and
                // time nor as a date is kept as text.
                if (dt.isValid()) value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                else {
                    QDate d = QDate::fromString(v.trimmed(), Qt::ISODate);
                    value = d.isValid() ? QVariant(d) : QVariant(v);
                }
            }
        } else if (haveV) {
            bool ok = false;
            double d = v.trimmed().toDouble(&ok);
            const Styles& styles = in.styles;
            // The remaining types are read as numbers, and only the cell's style makes a number a
            // date: 45292 is 1 January 2024 under dd/mm/yyyy in the 1900 system but stays 45292
            // without a date style.
            if (!ok) value = v;
            else if (styleOk && style >= 0 && size_t(style) < styles.dateStyle.size() && styles.dateStyle[size_t(style)])
                value = serialToDate(d, in.date1904, styles.hasDate[size_t(style)], styles.hasTime[size_t(style)]);
            else
                value = d;
        }
        // Cells that carry only formatting leave no entry in the sheet and do not count towards
        // the limit.
        if (!value.isValid()) continue;
        // Counting the growth of the map rather than the elements means a repeated reference,
        // which overwrites, is not counted twice.
        const qsizetype before = sheet.cellCount();
        sheet.setCell(r, c, value);
        in.cellsKept += sheet.cellCount() - before;
        if (in.cellsKept > kMaxReadCells) {
            limitHit = true;
            setError(error, tooManyCells(in.path));
            return false;
        }
    }
    // atEnd() is also true after an XML error, so the loops above stop quietly and the error has
    // to be asked for here.
    if (x.hasError()) {
        setError(error, QStringLiteral("The sheet cannot be read: %1").arg(x.errorString()));
        return false;
    }
    return true;
}

} // namespace

bool readXlsx(const QString& path, Workbook& book, QString* error)
{
    // Sheets are added as they are read, so after a failure book can hold the earlier ones; use it
    // only when the result is true.
    book.sheets.clear();
    if (!QFileInfo::exists(path)) {
        setError(error, QStringLiteral("%1 does not exist").arg(path));
        return false;
    }
    ZipArchive zip;
    if (!zip.open(path, error)) return false;
    // A part that the reader can do without is passed over when it is damaged, but not when
    // the workbook is too large.
    auto readOptional = [&](const QString& part, const PartParser& parse) {
        if (!zip.has(part)) return true;
        // Collected apart from error, so a damaged part that is passed over leaves no message
        // behind for the caller.
        QString partError;
        if (zip.readPart(part, parse, &partError) || !zip.tooLarge()) return true;
        setError(error, partError);
        return false;
    };

    // The workbook part: from the package relationships, else the usual name.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    {
        Relationships rels;
        if (!readOptional(QStringLiteral("_rels/.rels"), [&](QXmlStreamReader& x, QString*) { return readRels(x, {}, rels); }))
            return false;
        if (!rels.officeDocument.isEmpty()) workbookPart = resolveTarget(QString(), rels.officeDocument);
    }

    struct SheetRef {
        QString name, rid;
    };
    std::vector<SheetRef> refs;
    SheetReading in;
    in.path = path;
    const bool workbookRead = zip.readPart(
        workbookPart,
        [&](QXmlStreamReader& x, QString* e) {
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement()) continue;
                if (x.name() == QLatin1String("workbookPr")) {
                    QStringView v = x.attributes().value(QLatin1String("date1904"));
                    // The date system applies to the whole workbook, so it must be known before
                    // the first sheet is read.
                    in.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
                } else if (x.name() == QLatin1String("sheet")) {
                    if (refs.size() >= size_t(kMaxReadSheets)) {
                        setError(e, QStringLiteral("%1 is too large to read: it has more than %2 sheets").arg(path).arg(kMaxReadSheets));
                        return false;
                    }
                    SheetRef s;
                    // The relationship id is the attribute id in a namespace, usually written
                    // r:id. The separate sheetId attribute does not match.
                    for (const QXmlStreamAttribute& at : x.attributes()) {
                        if (at.name() == QLatin1String("name")) s.name = at.value().toString();
                        else if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty()) s.rid = at.value().toString();
                        else if (at.qualifiedName().endsWith(QLatin1String(":id"))) s.rid = at.value().toString();
                    }
                    refs.push_back(s);
                }
            }
            if (x.hasError()) {
                setError(e, QStringLiteral("%1 is not a workbook: %2").arg(path, x.errorString()));
                return false;
            }
            return true;
        },
        error);
    if (!workbookRead) return false;
    if (refs.empty()) {
        setError(error, QStringLiteral("%1 has no sheets").arg(path));
        return false;
    }

    Relationships rels;
    {
        // The ids are gathered first so that readRels() keeps only the targets of these sheets.
        QSet<QString> ids;
        for (const SheetRef& r : refs) ids.insert(r.rid);
        if (!readOptional(relsPathFor(workbookPart), [&](QXmlStreamReader& x, QString*) { return readRels(x, ids, rels); }))
            return false;
    }
    auto partOrDefault = [&](const QString& target, const QString& fallback) {
        return target.isEmpty() ? fallback : resolveTarget(workbookPart, target);
    };

    const QString sharedPart = partOrDefault(rels.sharedStrings, QStringLiteral("xl/sharedStrings.xml"));
    // A workbook without shared texts is fine, but damaged ones fail the read, unlike damaged
    // styles: cells point into this list, and a shortened one would leave them without their text.
    if (zip.has(sharedPart)) {
        const bool sharedRead = zip.readPart(
            sharedPart,
            [&](QXmlStreamReader& x, QString* e) {
                while (!x.atEnd()) {
                    x.readNext();
                    if (!x.isStartElement() || x.name() != QLatin1String("si")) continue;
                    if (in.shared.size() >= kMaxReadCells) {
                        setError(e, QStringLiteral("%1 is too large to read: it holds more than %2 shared texts").arg(path).arg(kMaxReadCells));
                        return false;
                    }
                    // Empty texts are appended too, since a cell's index counts each <si> by
                    // position.
                    in.shared.append(readRichText(x));
                }
                if (x.hasError()) {
                    setError(e, QStringLiteral("The shared texts of %1 cannot be read: %2").arg(path, x.errorString()));
                    return false;
                }
                return true;
            },
            error);
        if (!sharedRead) return false;
    }
    if (!readOptional(partOrDefault(rels.styles, QStringLiteral("xl/styles.xml")), [&](QXmlStreamReader& x, QString*) {
            // Damage in the styles only costs date recognition: cells whose style was not reached
            // are read as plain numbers.
            in.styles = readStyles(x);
            return true;
        }))
        return false;

    int n = 0;
    for (const SheetRef& ref : refs) {
        ++n;
        QString part = rels.byId.contains(ref.rid) ? resolveTarget(workbookPart, rels.byId.value(ref.rid)) : QString();
        // Without a usable relationship the usual part name is tried, by the sheet's position in
        // the workbook counted from 1.
        if (part.isEmpty()) part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
        Worksheet sheet;
        sheet.name = ref.name;
        if (zip.has(part)) {   // chart sheets and the like have no cells here
            bool limitHit = false;
            QString sheetError;
            if (!zip.readPart(part, [&](QXmlStreamReader& x, QString* e) { return readSheetXml(x, in, sheet, limitHit, e); },
                              &sheetError)) {
                // The messages about limits are already complete; the others get the file and
                // sheet name put in front.
                setError(error, limitHit || zip.tooLarge() ? sheetError : QStringLiteral("%1, sheet %2: %3").arg(path, ref.name, sheetError));
                return false;
            }
        }
        // A sheet whose part is absent is added empty, so the book keeps the number and order of
        // the sheets, and front() exists after a successful read.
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
    for (size_t r = 0; r < lines.size(); ++r) {
        const QStringList& line = lines[r];
        // Numbers and dates become typed cells here; empty fields give an invalid value, for which
        // setCell() stores nothing.
        for (qsizetype c = 0; c < line.size(); ++c) sheet.setCell(int(r) + 1, int(c) + 1, csvCellValue(line[c]));
    }
    // The texts are no longer needed and are freed before the workbook is built.
    lines.clear();
    Workbook book;
    book.sheets.push_back(std::move(sheet));
    return writeXlsx(xlsxPath, book, error);
}

bool xlsxToCsv(const QString& xlsxPath, const QString& csvPath, QString* error)
{
    Workbook book;
    if (!readXlsx(xlsxPath, book, error)) return false;
    // Only the first sheet is converted. readXlsx() refuses a workbook without sheets, so there is
    // always one.
    return writeCsvFile(csvPath, book.sheets.front(), error);
}

namespace {

// The sort order between kinds of value: numbers, dates and times first, then text, then booleans.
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
        // Days since 30 December 1899, the scale spreadsheets use, so dates sort among plain
        // numbers: 1 January 2024 is 45292, and 18:00 that day 45292.75.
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

// An empty text counts as no key for sorting; the number 0 and false do not count as blank.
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
    // Texts that differ only in case compare as equal, so sortRows() leaves them in their existing
    // order.
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

void sortRows(Worksheet& sheet, int firstRow, int keyColumn, bool descending)
{
    if (firstRow < 1) firstRow = 1;
    // With no valid key column, or nothing from firstRow on, the sheet stays as it is.
    if (keyColumn < 1 || firstRow > sheet.rowCount()) return;
    // The rows from firstRow on that hold a cell, in order, with their keys. Rows without cells
    // have empty keys like any row whose key cell is empty.
    struct Row {
        int number;
        QVariant key;
    };
    std::vector<Row> keyed;
    std::vector<int> unkeyed;
    const Worksheet::Cells& cells = sheet.cells();
    // Columns start at 1, so (r, 0) sorts just before the first cell of row r. The search jumps
    // from one row in use to the next without stepping through cells or empty rows.
    for (auto it = cells.lower_bound({firstRow, 0}); it != cells.end();) {
        const int r = it->first.first;
        QVariant key = sheet.cell(r, keyColumn);
        if (isBlank(key))
            unkeyed.push_back(r);
        else
            keyed.push_back({r, key});
        it = cells.lower_bound({r + 1, 0});
    }
    // Descending reverses the comparison, not the result, so rows with equal keys keep their order
    // in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Row& x, const Row& y) {
        int c = compareCells(x.key, y.key);
        return descending ? c > 0 : c < 0;
    });
    // Keyed rows come first in their order; the rest keep their order, empty rows among them.
    // A row without a key at row r moves down past the keyed rows that followed it, that is to
    // firstRow + (keyed rows) + (rows before it without a key).
    std::map<int, int> moveTo;
    for (size_t i = 0; i < keyed.size(); ++i) moveTo[keyed[i].number] = firstRow + int(i);
    std::vector<int> keyedNumbers;
    keyedNumbers.reserve(keyed.size());
    for (const Row& k : keyed) keyedNumbers.push_back(k.number);
    // keyed is now in key order, while the binary search below needs ascending row numbers.
    std::sort(keyedNumbers.begin(), keyedNumbers.end());
    for (int r : unkeyed) {
        const int keyedBefore = int(std::lower_bound(keyedNumbers.begin(), keyedNumbers.end(), r) - keyedNumbers.begin());
        // With firstRow 2, keys in rows 2 and 5, cells without a key in 3 and 6, and row 4 empty:
        // row 3 goes to 2 + 2 + (3 - 2 - 1) = 4 and row 6 to 2 + 2 + (6 - 2 - 2) = 6. Row 5 stays
        // free for the empty row.
        moveTo[r] = firstRow + int(keyed.size()) + (r - firstRow - keyedBefore);
    }
    Worksheet sorted;
    sorted.name = sheet.name;
    // Built as a new sheet, because moving cells in place would overwrite rows not yet moved. Rows
    // above firstRow have no entry in moveTo and keep their number.
    for (const auto& [pos, v] : cells) {
        auto to = moveTo.find(pos.first);
        sorted.setCell(to == moveTo.end() ? pos.first : to->second, pos.second, v);
    }
    // Must come last, since cells refers to the map inside sheet.
    sheet = std::move(sorted);
}

bool sortXlsxFile(const QString& path, int firstRow, int keyColumn, bool descending, QString* error)
{
    Workbook book;
    if (!readXlsx(path, book, error)) return false;
    // Only the first sheet is sorted, but the whole file is rewritten from what readXlsx() keeps:
    // formulas become their stored results, and formatting other than that of dates and times is
    // lost.
    sortRows(book.sheets.front(), firstRow, keyColumn, descending);
    return writeXlsx(path, book, error);
}

// ---------------------------------------------------------------------------------------------
// files in use

bool fileInUse(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists()) return false;
    QString dir = fi.absolutePath();
    // Office programs put a small file beside a document while it is open: for a.xlsx either
    // .~lock.a.xlsx# or ~$a.xlsx. One left over after a crash also counts as in use.
    if (QFileInfo::exists(dir + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#'))) return true;
    if (QFileInfo::exists(dir + QStringLiteral("/~$") + fi.fileName())) return true;
    // This catches programs that lock the file itself. Any failure to open it for writing counts
    // as in use, so a file the user may only read does too.
    QFile f(path);
    // ReadWrite neither truncates nor changes the file.
    if (!f.open(QIODevice::ReadWrite)) return true;
    f.close();
    return false;
}

} // namespace qv
