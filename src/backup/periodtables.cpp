/*
 * Moves one company's pay data between the database and CSV files, and pads text columns of a
 * period to a fixed width. Export reads five period tables, builds the files in memory and writes
 * them to the folder once all are complete. Import works the other way: files are matched to
 * tables by name, read and checked in full, and then replace the old rows inside one transaction,
 * so a bad file is refused before the database is changed. Both directions share the column order
 * of the table metadata and the quoting done by quoteValue and undone by splitLine.
 */
#include "backup/periodtables.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTime>

#include <cmath>

namespace qv::periodtables {

// Each row holds the table, then its company, period and year columns; the names go straight into
// SQL text. runImport and justifyColumns rely on periodTable finding their tables, so a table used
// there must be listed here.
const PeriodTable kPeriodTables[5] = {
    {"QVCONTROL", "C6COMP", "C6PERIOD", "C6TAXYEAR"},
    {"QVCOTOTS", "C7COMP", "C7PERIOD", "C7TAXYEAR"},
    {"QVYTDALLOW", "Y1COMP", "Y1PERIOD", "Y1YEAR"},
    {"QVYTDDEDN", "Y2COMP", "Y2PERIOD", "Y2YEAR"},
    {"QVTRAN", "T1COMP", "T1PERIOD", "T1YEAR"},
};

// The third name is the column in which runImport looks for pay point 50. No table name here is
// contained in another, so a file name that holds one of them has a single match.
const MasterTable kMasterTables[12] = {
    {"QVDATES", "D3COMP", "D3PPT"},       {"QVEARN", "E2COMP", "E2PPT"},       {"QVLESS", "L1COMP", "L1PPT"},
    {"QVLTRAN", "L3COMP", "L5PPT"},       {"QVMASTER", "M1COMP", "M1PPT"},     {"QVMONEY", "M2COMP", "M2PPT"},
    {"QVP6", "P8COMP", "P8CURRPPT"},      {"QVPAYE", "P2COMP", "P2PPT"},       {"QVPERSONAL", "P6COMP", "P6PPT"},
    {"QVPMASTER", "P5COMP", "P5PPT"},     {"QVLNTRAN", "L5COMP", "L5PPT"},     {"QVLOAN", "L6COMP", "L6PPT"},
};

namespace {

// The texts a file name is searched for, in the order they are checked; the last one found wins.
const char* const kPeriodNameOrder[] = {"QVTRAN", "QVCOTOTS", "QVYTDDEDN", "QVCONTROL", "QVYTDALLOW"};

// The comparison is exact, case included. The pointer leads into the constant array, so it stays
// valid and nobody frees it; null means the name is not a period table.
const PeriodTable* periodTable(const QString& table)
{
    for (const PeriodTable& t : kPeriodTables)
        if (table == QLatin1String(t.table)) return &t;
    return nullptr;
}

// readLines loads a whole file into memory, and this bounds it: 268,435,456 bytes are still
// accepted, one byte more is refused.
constexpr qint64 kFileLimit = 256LL * 1024 * 1024;

// Windows-1252 characters 0x80 to 0x9F (0 where the code page has none).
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
        // Byte 0x80 becomes the euro sign, U+20AC. A byte the code page leaves undefined, such as
        // 0x81, passes through as the code point of the same number, so this decoding cannot fail.
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            out += QChar(kCp1252High[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

// A file's lines (UTF-8 when it is valid UTF-8, else code page 1252); an empty last line dropped.
bool readLines(const QString& path, QStringList& lines, QString& refusal)
{
    QFile f(path);
    if (!f.exists()) {
        refusal = QStringLiteral("File %1 does not exist.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (f.size() > kFileLimit) {
        refusal = QStringLiteral("The file %1 is too large to be imported.").arg(QFileInfo(path).fileName());
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        refusal = QStringLiteral("The file %1 cannot be read: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    // The byte order mark goes before decoding; otherwise the code page 1252 fallback would turn
    // it into three characters in front of the first value.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // A zero byte is taken as the sign of a binary file. This also turns away UTF-16 text, where
    // plain letters carry one.
    if (bytes.contains('\0')) {
        refusal = QStringLiteral("The file %1 is not a text file.").arg(QFileInfo(path).fileName());
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Exported files are in code page 1252, so an accented letter usually breaks the UTF-8 rules:
    // byte 0xE9 before a comma is an incomplete sequence. The fallback decodes the original bytes
    // afresh, not the half-decoded text.
    if (utf8.hasError()) text = fromCp1252(bytes);
    // Pairs are replaced first. Starting with the single carriage return would turn a Windows line
    // end into two breaks and put the line numbers in the messages out.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty piece after the split. An empty file is a single empty
    // piece as well and so comes out with no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return true;
}

// The text form of a stored value.
QString valueText(const QVariant& v, const ColumnMeta& c)
{
    // Null and empty text both leave as an empty value; on the way back columnValue decides by the
    // column which of the two it becomes.
    if (v.isNull()) return {};
    switch (c.type) {
    case ColumnType::Char: return withoutTrailingBlanks(v.toString());   // the server's padding
    case ColumnType::VarChar: return v.toString();
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: return QString::number(v.toLongLong());
    case ColumnType::Double:
    case ColumnType::Float:
    // The shortest digits that read back as the same double, without an exponent and with a
    // decimal point in any language setting.
    case ColumnType::Numeric: return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    case ColumnType::Date: return v.toDate().toString(Qt::ISODate);
    case ColumnType::Time: return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    case ColumnType::Timestamp: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    default: return v.toString();
    }
}

// A value read back into the type of its column; an empty value is null (text of a column that
// takes no null: empty text). False with `why` when it does not fit.
bool columnValue(const QString& text, const ColumnMeta& c, QVariant& out, QString& why)
{
    if (text.isEmpty()) {
        out = c.isText() && c.notNull ? QVariant(QString()) : QVariant();
        return true;
    }
    switch (c.type) {
    case ColumnType::Char:
    case ColumnType::VarChar:
        // Trailing blanks do not count towards the length, so "AB   " fits a column of 2. The text
        // itself is passed on with its blanks.
        if (c.length > 0 && withoutTrailingBlanks(text).size() > c.length) {
            why = QStringLiteral("is longer than %1 characters").arg(c.length);
            return false;
        }
        out = text;
        return true;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok) {
            why = QStringLiteral("is not a whole number");
            return false;
        }
        out = n;
        return true;
    }
    case ColumnType::Double:
    case ColumnType::Float:
    case ColumnType::Numeric: {
        bool ok = false;
        // The C locale reads a decimal point whatever language the system runs in, matching what
        // valueText writes. The second test turns away infinity and not-a-number.
        const double d = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(d)) {
            why = QStringLiteral("is not a number");
            return false;
        }
        out = d;
        return true;
    }
    case ColumnType::Date: {
        // The exported form 2024-04-05 is tried first. 05/04/2024 is then read day first and gives
        // the same 5 April.
        QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            why = QStringLiteral("is not a date");
            return false;
        }
        out = d;
        return true;
    }
    case ColumnType::Timestamp: {
        // The pattern with milliseconds is the one valueText writes; the general ISO form is the
        // second try.
        QDateTime d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (!d.isValid()) d = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            why = QStringLiteral("is not a date and time");
            return false;
        }
        out = d;
        return true;
    }
    // Types without a case of their own, time among them, go on as text and are left for the
    // insert to accept or refuse.
    default: out = text; return true;
    }
}

// One file read and checked, ready to be written.
struct LoadedFile {
    QString name;                       // file name without folder
    QString table;
    QStringList columns;                // the columns the rows fill, in order
    // A row holds one value per entry of columns, in the same order; insertRows binds by position
    // and depends on it.
    std::vector<QVariantList> rows;
    // Runs parallel to rows, entry for entry. Blank lines are skipped, so a row's index alone
    // would not give its line.
    std::vector<int> lineNumbers;       // line of the file of each row
};

QString lineRef(const QString& file, int line) { return QStringLiteral("line %1 of %2").arg(line).arg(file); }

// A period file: every column of the table in order, this company's rows of the period only.
bool loadPeriodFile(const QString& folder, const QString& name, const PeriodTable& t, int period, int year, LoadedFile& out,
                    QString& refusal)
{
    QStringList lines;
    if (!readLines(QDir(folder).filePath(name), lines, refusal)) return false;
    // A period file has no caption line: values are tied to columns by position alone, in the
    // metadata order that runExport also selects in.
    const TableMeta& meta = dm().ibquorin.meta(QLatin1String(t.table));
    const int ncols = int(meta.columns.size());
    const int compAt = meta.find(QLatin1String(t.company));
    const int periodAt = meta.find(QLatin1String(t.period));
    const int yearAt = meta.find(QLatin1String(t.year));
    const QString comp = ctx().c2comp.trimmed();
    out.name = name;
    out.table = QLatin1String(t.table);
    for (const ColumnMeta& c : meta.columns) out.columns << c.name;
    out.rows.reserve(size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        if (lines.at(i).isEmpty()) continue;
        bool broken = false;
        const QStringList pieces = splitLine(lines.at(i), &broken);
        if (broken) {
            refusal = QStringLiteral("The quotes of %1 do not pair up.").arg(lineRef(name, lineNo));
            return false;
        }
        // A file made when the table had more or fewer columns is refused here, since its
        // positions would no longer agree with the table.
        if (pieces.size() != ncols) {
            refusal = QStringLiteral("%1 has %2 values; the table %3 has %4 columns.")
                          .arg(lineRef(name, lineNo))
                          .arg(pieces.size())
                          .arg(out.table)
                          .arg(ncols);
            // lineRef begins with a small letter for use inside a sentence; here it opens one.
            refusal[0] = refusal[0].toUpper();
            return false;
        }
        QVariantList row;
        row.reserve(ncols);
        for (int k = 0; k < ncols; ++k) {
            QVariant v;
            QString why;
            if (!columnValue(pieces.at(k), meta.columns[size_t(k)], v, why)) {
                refusal = QStringLiteral("The value \"%1\" of %2 in %3 %4.").arg(pieces.at(k), meta.columns[size_t(k)].name, lineRef(name, lineNo), why);
                return false;
            }
            row << v;
        }
        // The text from the file is compared, blanks trimmed on both sides. One row of another
        // company refuses the whole file.
        if (pieces.at(compAt).trimmed() != comp) {
            refusal = QStringLiteral("The file %1 holds rows of company %2 (line %3): only rows of company %4 can be imported here.")
                          .arg(name, pieces.at(compAt).trimmed())
                          .arg(lineNo)
                          .arg(comp);
            return false;
        }
        // The converted values are compared, so "05" in the file counts as period 5. A row of
        // another period has to stop the load, because runImport clears only the chosen period
        // before it inserts.
        if (row.at(periodAt).toLongLong() != period || row.at(yearAt).toLongLong() != year) {
            refusal = QStringLiteral("The file %1 holds a row of period %2 of year %3 (line %4), not of period %5 of year %6.")
                          .arg(name, pieces.at(periodAt), pieces.at(yearAt))
                          .arg(lineNo)
                          .arg(period)
                          .arg(year);
            return false;
        }
        out.rows.push_back(std::move(row));
        out.lineNumbers.push_back(lineNo);
    }
    return true;
}

// A master file: a caption line naming the columns; columns the table lacks are skipped. The
// company column, when the file has it, must be this company's; when not, it is this company.
bool loadMasterFile(const QString& folder, const QString& name, const MasterTable& t, LoadedFile& out, QString& refusal)
{
    QStringList lines;
    if (!readLines(QDir(folder).filePath(name), lines, refusal)) return false;
    const TableMeta& meta = dm().ibquorin.meta(QLatin1String(t.table));
    out.name = name;
    out.table = QLatin1String(t.table);
    if (lines.isEmpty()) return true;
    bool broken = false;
    const QStringList captions = splitLine(lines.first(), &broken);
    std::vector<int> fileToColumn;   // per piece: the table column, -1 skipped
    std::vector<bool> used(meta.columns.size(), false);
    for (const QString& caption : captions) {
        const int at = meta.find(caption.trimmed());
        // A caption counts on its first appearance only, since a column may stand just once in the
        // INSERT. If A is a column at position 0 and X is unknown, the captions A, X, A give 0,
        // -1, -1.
        if (at >= 0 && !used[size_t(at)]) {
            used[size_t(at)] = true;
            fileToColumn.push_back(at);
            out.columns << meta.columns[size_t(at)].name;
        } else {
            fileToColumn.push_back(-1);
        }
    }
    const int compAt = meta.find(QLatin1String(t.company));
    const bool fileHasCompany = used[size_t(compAt)];
    // The company column goes to the end of the list, and the row loop appends its value last as
    // well; the two must stay in step.
    if (!fileHasCompany) out.columns << meta.columns[size_t(compAt)].name;
    const QString comp = ctx().c2comp.trimmed();
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        if (lines.at(i).isEmpty()) continue;
        const QStringList pieces = splitLine(lines.at(i), &broken);
        // Skipped columns count too: the number of values is compared with the captions, not with
        // the columns taken over.
        if (broken || pieces.size() != captions.size()) {
            refusal = QStringLiteral("Line %1 of %2 does not have the %3 values of its caption line.").arg(lineNo).arg(name).arg(captions.size());
            return false;
        }
        QVariantList row;
        for (int k = 0; k < pieces.size(); ++k) {
            const int at = fileToColumn[size_t(k)];
            // Values under an unknown or repeated caption are neither converted nor checked.
            if (at < 0) continue;
            QVariant v;
            QString why;
            if (!columnValue(pieces.at(k), meta.columns[size_t(at)], v, why)) {
                refusal = QStringLiteral("The value \"%1\" of %2 in %3 %4.").arg(pieces.at(k), meta.columns[size_t(at)].name, lineRef(name, lineNo), why);
                return false;
            }
            if (at == compAt && pieces.at(k).trimmed() != comp) {
                refusal = QStringLiteral("The file %1 holds rows of company %2 (line %3): only rows of company %4 can be imported here.")
                              .arg(name, pieces.at(k).trimmed())
                              .arg(lineNo)
                              .arg(comp);
                return false;
            }
            row << v;
        }
        if (!fileHasCompany) row << ctx().c2comp;
        out.rows.push_back(std::move(row));
        out.lineNumbers.push_back(lineNo);
    }
    return true;
}

void insertRows(Database& db, const LoadedFile& f)
{
    // A file without data rows must stop here: an empty master file has no columns either, and the
    // statement would be left with empty brackets.
    if (f.rows.empty()) return;
    QStringList marks;
    for (int i = 0; i < f.columns.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(f.table, f.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // One statement serves all rows of the file; finish() after each execution releases it for the
    // next binding.
    QSqlQuery& q = db.prepared(sql);
    for (size_t r = 0; r < f.rows.size(); ++r) {
        const QVariantList& row = f.rows[r];
        for (int i = 0; i < row.size(); ++i) q.bindValue(i, row.at(i));
        if (!q.exec()) {
            const QString reason = sqlErrorText(q);
            q.finish();
            throw DbError(QStringLiteral("%1 (%2)").arg(reason.section(QLatin1Char('\n'), 0, 0).trimmed(), lineRef(f.name, f.lineNumbers[r])));
        }
        q.finish();
    }
}

QStringList csvFilesOf(const QString& folder)
{
    // The pattern also takes names with something after the extension, such as data.csv.txt.
    // Sorting by name fixes the order in which tables are imported and listed.
    return QDir(folder).entryList({QStringLiteral("*.csv*")}, QDir::Files, QDir::Name);
}

QString itemList(const QStringList& tables)
{
    QStringList items;
    for (const QString& t : tables) items << QStringLiteral("- ") + t;
    return items.join(QStringLiteral("\r\n"));
}

} // namespace

// ---- names and lines ----

bool readTextFile(const QString& path, QStringList& lines, QString& refusal) { return readLines(path, lines, refusal); }

// The table name may sit anywhere in the file name, but its case must match. The search does not
// stop at the first hit: a name with both QVTRAN and QVCONTROL yields QVCONTROL, the later of the
// two in the list.
const PeriodTable* periodTableOfName(const QString& fileName)
{
    const PeriodTable* found = nullptr;
    for (const char* text : kPeriodNameOrder)
        if (fileName.contains(QLatin1String(text))) found = periodTable(QLatin1String(text));
    return found;
}

// Here the order of kMasterTables decides: if a file name holds two table names, the later entry
// wins.
const MasterTable* masterTableOfName(const QString& fileName)
{
    const MasterTable* found = nullptr;
    for (const MasterTable& t : kMasterTables)
        if (fileName.contains(QLatin1String(t.table))) found = &t;
    return found;
}

// Table QVTRAN, period 5 and year 2024 give "QVTRAN Period 5 Year 2024.csv". periodTableOfName and
// belongsToPeriod recognise the file by this name, so the table name and the blanks around the
// numbers must survive a change.
QString exportFileName(const QString& table, int period, int year)
{
    return QStringLiteral("%1 Period %2 Year %3.csv").arg(table).arg(period).arg(year);
}

bool belongsToPeriod(const QString& fileName, int period, int year)
{
    // The blanks on both sides keep period 5 from matching 15 or 52. No blank is asked for after
    // the year, because the extension follows it directly.
    return fileName.contains(QStringLiteral(" %1 ").arg(period)) && fileName.contains(QStringLiteral(" %1").arg(year));
}

QString quoteValue(const QString& value)
{
    QString v = value;
    // Inner quotes are doubled, which splitLine undoes: 5"x becomes "5""x". The outer quotes keep
    // a comma inside the value from splitting it.
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Walks the line once, with i at the start of a value and j running ahead to its end. The line "A,
// B","x""y",3 yields three values: A, B as the first, then x"y, then 3. An empty line gives one
// empty value, and a comma at the end adds an empty last one, so 1,2, counts as three.
QStringList splitLine(const QString& line, bool* broken)
{
    QStringList out;
    if (broken) *broken = false;
    const int n = int(line.size());
    int i = 0;
    while (true) {
        QString value;
        // blanks before an opening quote do not count
        int j = i;
        while (j < n && line.at(j) == QLatin1Char(' ')) ++j;
        // A quote opens a quoted value only at its start, blanks aside. Further on it is a stray
        // character, handled in the other branch.
        if (j < n && line.at(j) == QLatin1Char('"')) {
            ++j;
            bool closed = false;
            while (j < n) {
                const QChar ch = line.at(j);
                if (ch == QLatin1Char('"')) {
                    if (j + 1 < n && line.at(j + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += ch;
                ++j;
            }
            // Without a closing quote the value has run to the end of the line, commas included.
            // The caller learns of it only when it passes broken.
            if (!closed && broken) *broken = true;
            // anything between the closing quote and the comma is kept with the value
            while (j < n && line.at(j) != QLatin1Char(',')) {
                // Blanks are dropped here and other characters appended: "AB" C before a comma
                // gives ABC.
                if (line.at(j) != QLatin1Char(' ')) value += line.at(j);
                ++j;
            }
        } else {
            while (j < n && line.at(j) != QLatin1Char(',')) ++j;
            // Taken from i, not j, so an unquoted value keeps its leading blanks; stray quotes are
            // removed.
            value = line.mid(i, j - i);
            value.remove(QLatin1Char('"'));
        }
        out << value;
        if (j >= n) break;
        i = j + 1;   // past the comma
    }
    return out;
}

// One character without a byte in the code page makes the whole result nullopt; no replacement
// character is put in.
std::optional<QByteArray> toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // These ranges have the same numbers in Unicode and in the code page. 0x80 to 0x9F are
        // left out because the code page gives those bytes other characters: the euro sign is
        // entry 0 of the table and becomes byte 0x80.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == u && u != 0) found = k;
        if (found < 0) return std::nullopt;
        out += char(0x80 + found);
    }
    return out;
}

// Blanks around the digits and leading zeros do not matter: " 50" and "050" both give 50. Empty
// text, decimals and numbers too large for an int give nullopt.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// ---- export ----

QStringList runExport(const ExportChoice& choice)
{
    const auto from = wholeNumber(choice.fromPeriod);
    auto to = wholeNumber(choice.toPeriod);
    const auto year = wholeNumber(choice.year);
    // The end period has to be a number only when a range is asked for; otherwise the start period
    // replaces it below.
    if (!from || !year || (choice.range && !to)) {
        dialogs().error(QStringLiteral("The pay period and the year must be whole numbers."));
        return {};
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to export period %1 of year %2?").arg(*from).arg(choice.year.trimmed())))
        return {};
    if (!choice.range) to = from;
    if (!QDir(choice.folder).exists()) {
        dialogs().error(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(choice.folder)));
        return {};
    }

    // Every file is made in memory first; the files go into place only when all of them are whole.
    struct Made {
        QString name;
        QByteArray bytes;
    };
    std::vector<Made> made;
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    try {
        // Periods 3 to 4 make ten files, five for each period. A table without rows for the period
        // still gives a file, an empty one.
        for (int p = *from; p <= *to; ++p) {
            for (const PeriodTable& t : kPeriodTables) {
                const TableMeta& meta = db.meta(QLatin1String(t.table));
                QStringList cols;
                for (const ColumnMeta& c : meta.columns) cols << c.name;
                // Columns are named one by one in metadata order, so value k belongs to
                // meta.columns[k] and loadPeriodFile can read the file by position.
                QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                                          .arg(cols.join(QStringLiteral(", ")), QLatin1String(t.table), QLatin1String(t.company),
                                               QLatin1String(t.period), QLatin1String(t.year)),
                                      {comp, p, *year});
                Made m;
                m.name = exportFileName(QLatin1String(t.table), p, *year);
                int rowNo = 0;
                while (q.next()) {
                    ++rowNo;
                    QStringList values;
                    values.reserve(cols.size());
                    for (int k = 0; k < cols.size(); ++k) values << quoteValue(valueText(q.value(k), meta.columns[size_t(k)]));
                    const auto bytes = toCp1252(values.join(QLatin1Char(',')));
                    // This return comes before the writing loop, so the folder is still as it was,
                    // even if earlier tables converted without trouble.
                    if (!bytes) {
                        dialogs().error(QStringLiteral("Row %1 of %2 holds a character that code page 1252 cannot write: nothing was exported.")
                                            .arg(rowNo)
                                            .arg(m.name));
                        return {};
                    }
                    m.bytes += *bytes;
                    m.bytes += "\r\n";
                }
                made.push_back(std::move(m));
                progress().breathe();
            }
        }
    } catch (const std::exception& e) {
        dialogs().error(QStringLiteral("The export failed: %1").arg(failureCause(e)));
        return {};
    }
    QStringList written;
    for (const Made& m : made) {
        // QSaveFile writes to a temporary file and puts it in place at commit(). If opening,
        // writing or committing fails, an earlier file of that name stays whole.
        QSaveFile f(QDir(choice.folder).filePath(m.name));
        if (!f.open(QIODevice::WriteOnly) || f.write(m.bytes) != m.bytes.size() || !f.commit()) {
            QStringList done;
            for (const QString& w : written) done << w;
            dialogs().error(QStringLiteral("The file %1 could not be written: %2").arg(m.name, f.errorString()) +
                            (done.isEmpty() ? QString() : QStringLiteral("\r\nWritten before it: ") + done.join(QStringLiteral(", "))));
            // Files go into place one after another, so those before the failure remain; the
            // message and the returned list name them.
            return written;
        }
        written << m.name;
    }
    dialogs().message(QStringLiteral("EXPORT COMPLETE!"));
    return written;
}

// ---- import ----

bool runImport(const ImportChoice& choice)
{
    if (choice.period.trimmed().isEmpty() || choice.year.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter the tax year and period"));
        return false;
    }
    const auto period = wholeNumber(choice.period);
    const auto year = wholeNumber(choice.year);
    if (!period || !year) {
        dialogs().error(QStringLiteral("The pay period and the year must be whole numbers."));
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to import period %1 of year %2?").arg(choice.period, choice.year))) return false;

    const QStringList files = csvFilesOf(choice.folder);
    bool any = false;
    // Asked in both modes, although master files are afterwards read whatever period their names
    // carry.
    for (const QString& f : files) any = any || belongsToPeriod(f, *period, *year);
    if (!any) {
        dialogs().message(QStringLiteral("Files for period %1 year %2 not found in folder.").arg(choice.period, choice.year));
        return false;
    }
    const bool periodMode = choice.ytdOnly == QLatin1String("Yes");
    // Only the exact words Yes and No start an import; other text ends it without a message.
    if (!periodMode && choice.ytdOnly != QLatin1String("No")) return false;

    // Every file read and checked before anything is written.
    std::vector<LoadedFile> loaded;
    bool unnamed = false;
    for (const QString& name : files) {
        if (periodMode && !belongsToPeriod(name, *period, *year)) continue;
        LoadedFile f;
        QString refusal;
        bool ok = true;
        if (periodMode) {
            const PeriodTable* t = periodTableOfName(name);
            // A file without a known table name is passed over, not refused; the operator hears of
            // it after the others have been imported.
            if (!t) {
                unnamed = true;
                continue;
            }
            ok = loadPeriodFile(choice.folder, name, *t, *period, *year, f, refusal);
        } else {
            const MasterTable* t = masterTableOfName(name);
            if (!t) {
                unnamed = true;
                continue;
            }
            ok = loadMasterFile(choice.folder, name, *t, f, refusal);
        }
        // One refused file ends the import while the database is still untouched, even when the
        // files before it were read without trouble.
        if (!ok) {
            dialogs().error(refusal + QStringLiteral("\r\nNothing was imported."));
            return false;
        }
        loaded.push_back(std::move(f));
        progress().breathe();
    }

    QStringList imported;
    if (!loaded.empty()) {
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        // Stands outside the try so that the catch can name the table that was in hand when the
        // error came.
        QString failedTable;
        try {
            RunTransaction run;
            for (const LoadedFile& f : loaded) {
                failedTable = f.table;
                if (periodMode) {
                    const PeriodTable& t = *periodTable(f.table);
                    // The period's old rows go first, so importing the same file a second time
                    // replaces them instead of adding them twice.
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                                .arg(f.table, QLatin1String(t.company), QLatin1String(t.period), QLatin1String(t.year)),
                            {comp, *period, *year});
                } else {
                    const MasterTable* t = masterTableOfName(f.name);
                    // pay point 50 compared as a number: every stored spelling of it
                    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(t->ppt), f.table, QLatin1String(t->company)),
                                          {comp});
                    // The texts are collected before the deletes start, and the deletes use them
                    // as read: " 50" and "050" are both found, "500" is not. Rows of other pay
                    // points stay in the table.
                    QStringList spellings;
                    while (q.next())
                        if (wholeNumber(q.value(0).toString()) == 50) spellings << q.value(0).toString();
                    for (const QString& s : spellings)
                        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(f.table, QLatin1String(t->company), QLatin1String(t->ppt)),
                                {comp, s});
                }
                insertRows(db, f);
                // Runs inside the transaction, with the table's new rows in and nothing committed
                // yet; a std::exception thrown from it ends the whole import.
                if (choice.afterTable) choice.afterTable(f.table);
                imported << f.table;
                progress().breathe();
            }
            run.commit();
        } catch (const std::exception& e) {
            dialogs().error(QStringLiteral("Error importing (%1): %2\r\nNothing was imported.").arg(failedTable, failureCause(e)));
            return false;
        }
    }
    if (!imported.isEmpty()) dialogs().message(QStringLiteral("Successfully imported: \r\n") + itemList(imported));
    if (unnamed) dialogs().message(QStringLiteral("The table names do not exist"));
    // False as well when every file was passed over because of its name.
    return !imported.isEmpty();
}

// ---- justify ----

namespace {

struct JustifyStep {
    const char* table;
    const char* column;
    // The length in characters that a shorter value is padded to with blanks on the left.
    int width;
    // The number handed to the gauge callback once the step is done; the steps climb from 9 to
    // 100.
    int gauge;
};
const JustifyStep kJustifySteps[] = {
    {"QVTRAN", "T1NUMBER", 5, 9},      {"QVTRAN", "T1COST", 6, 18},      {"QVYTDDEDN", "Y2PPT", 3, 27},
    {"QVYTDALLOW", "Y1PPT", 3, 36},    {"QVTRAN", "T1PPT", 3, 45},       {"QVTRAN", "T1NUMBER", 5, 54},
    {"QVTRAN", "T1COST", 6, 63},       {"QVYTDALLOW", "Y1COST", 6, 72},  {"QVYTDALLOW", "Y1NUMBER", 5, 81},
    {"QVYTDDEDN", "Y2COST", 6, 90},    {"QVYTDDEDN", "Y2NUMBER", 5, 100},
};

} // namespace

// Pads the texts of one period on the left: "12" in a column of width 5 becomes three blanks and
// 12. The values of a step are read out completely before its updates begin, and all steps share
// one transaction.
bool justifyColumns(const QString& periodText, const QString& yearText, const std::function<void(int)>& gauge)
{
    const auto period = wholeNumber(periodText);
    const auto year = wholeNumber(yearText);
    if (!period || !year) {
        dialogs().error(QStringLiteral("The pay period and the year must be whole numbers."));
        return false;
    }
    dialogs().message(QStringLiteral("Starting justification now"));
    if (gauge) gauge(0);
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    try {
        RunTransaction run;
        for (const JustifyStep& s : kJustifySteps) {
            const PeriodTable& t = *periodTable(QLatin1String(s.table));
            // DISTINCT gives each stored text once, so one UPDATE covers all rows of the period
            // that hold it.
            QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                                      .arg(QLatin1String(s.column), QLatin1String(s.table), QLatin1String(t.company), QLatin1String(t.year),
                                           QLatin1String(t.period)),
                                  {comp, *year, *period});
            QStringList values;
            while (q.next())
                if (!q.value(0).isNull()) values << withoutTrailingBlanks(q.value(0).toString());
            for (const QString& original : values) {
                const QString trimmed = original.trimmed();
                // A value as long as the width or longer is left alone, and so is one already
                // justified: with width 3, " 12" is skipped and "12" is changed.
                if (trimmed.size() >= s.width || original == trimmed.rightJustified(s.width, QLatin1Char(' '))) continue;
                const QString justified = trimmed.rightJustified(s.width, QLatin1Char(' '));
                // %2 stands twice, for the column set and the column tested. The old text is bound
                // without trailing blanks, which Firebird disregards when it compares strings, so
                // rows padded on the right are found too.
                db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 = ?")
                            .arg(QLatin1String(s.table), QLatin1String(s.column), QLatin1String(t.company), QLatin1String(t.year),
                                 QLatin1String(t.period)),
                        {justified, original, comp, *year, *period});
            }
            if (gauge) gauge(s.gauge);
            progress().breathe();
        }
        // The steps are committed together at the end, so the gauge may already have moved on when
        // a later step fails.
        run.commit();
    } catch (const std::exception& e) {
        dialogs().error(QStringLiteral("The columns could not be justified: %1\r\nNothing was changed.").arg(failureCause(e)));
        return false;
    }
    dialogs().message(QStringLiteral("column correction completed!"));
    return true;
}

} // namespace qv::periodtables
