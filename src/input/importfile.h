#pragma once
// The reading side of every import: the file taken whole and decoded, a line cut into fields by
// the shared field readers, and the strict readings of a field's number, key or date.
//
// A file is refused before anything is read from it when it is above the CSV limit, or when it is
// not text (NUL bytes, a UTF-16 byte-order mark, a workbook's signature): the operator is asked
// to save it as CSV. Text is UTF-8 when the whole file is valid UTF-8 (a byte-order mark dropped),
// otherwise Windows-1252 throughout, the code page our own exports write; the run then says so,
// naming the first line that is not UTF-8 and the first that holds UTF-8 characters (which
// Windows-1252 reads as other characters).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qv::import {

inline constexpr qint64 kCsvLimit = 64LL * 1024 * 1024;

struct FileText {
    QStringList lines;   // without their line ends; a last empty line dropped
    QString refusal;     // why the file cannot be read ("" when it was read)
    // Said to the operator with the run's message when the file was not UTF-8 and was read as
    // Windows-1252 throughout ("" when it was UTF-8).
    QString encodingNote;
    qint64 size = 0;
};

FileText readImportFile(const QString& path);
// The same on bytes already in hand (the size check included).
FileText decodeImportBytes(const QByteArray& bytes);

// The longest line a file may hold, in bytes; a longer one is no line of any layout, and the file
// is refused naming it.
inline constexpr qsizetype kLineLimit = 1024 * 1024;
// The most values a line may hold: a few more than any layout reads. A line beyond it is refused.
inline constexpr int kValueLimit = 1000;
// "Line <n> of the file is longer than 1 MB and cannot be read. Nothing has been changed."
QString lineTooLongText(int lineNo);

// The same file read as a stream, for a check that holds no more of it than the line in hand. The
// first read looks it over whole (its size, that it is text, the length of each line, its code
// page and the encoding note) holding one line at a time; next() then reads it again from the
// start, a line at a time, in the code page found. The lines are those readImportFile gives.
class ImportLines {
public:
    explicit ImportLines(const QString& path);
    ~ImportLines();
    ImportLines(const ImportLines&) = delete;
    ImportLines& operator=(const ImportLines&) = delete;

    const QString& refusal() const { return refusal_; }
    const QString& encodingNote() const { return note_; }
    qint64 size() const { return size_; }
    int lineCount() const { return lines_; }
    // The next line, without its line end; false after the last.
    bool next(QString& line);

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
    QString refusal_, note_;
    qint64 size_ = 0;
    int lines_ = 0;
    bool utf8_ = true;
};

// Texts of the refusals.
inline const QString kFileTooBig = QStringLiteral("The file is larger than 64 MB and cannot be imported.");
inline const QString kNotText = QStringLiteral("The file is not a CSV text file: please open it in the spreadsheet and save it as CSV.");
QString fileMissingText(const QString& path);   // "File <path> does not exist."

// One line cut from the left by the shared readers (c12field: "," or a blank when P7FLAG109 is
// "B"; trimmed, double quotes removed); the last field needs no separator after it. A field whose
// quotes do not pair up (a quoted "1,500.00" cut at its comma) marks the line broken, as its value
// would be a piece of another.
class LineFields {
public:
    explicit LineFields(const QString& line) : rest_(line) {}
    QString next();
    bool broken() const { return broken_; }
    const QString& rest() const { return rest_; }

private:
    QString rest_;
    bool broken_ = false;
};

inline constexpr long double kAmountLimit = 999999999.99L;
// A plain number: optional sign, digits with at most one point (".5" and "5." allowed), within
// the amount limit. Anything else (a currency sign, a formula, an exponent, a thousands comma,
// letters) is not a number.
std::optional<long double> plainNumber(const QString& field);
// A whole number of the same form (no point).
std::optional<int> plainWhole(const QString& field);

// An employee number as stored (five characters, blanks in front); none when the text without its
// blanks and "+" is longer than five characters.
std::optional<QString> employeeKey(const QString& field);
// A code of at most `width` characters, blanks removed and right-justified to `width`; none when
// longer.
std::optional<QString> justifiedCode(const QString& field, int width);

// The century of a two-digit year, the one rule of every import: this century up to
// kYearsAhead years after the current year (`thisYear`, the clock's when 0), the last one beyond
// ("25" in 2026 is 2025, "29" is 1929).
inline constexpr int kYearsAhead = 2;
int centuryYear(int twoDigits, int thisYear = 0);

// A day, month and year ("1/2/85", "01-02-1985") as "dd/mm/yyyy"; a month above 12 is read as the
// day (month first); a two-digit year by centuryYear. None when it is no real date.
std::optional<QString> importDate(const QString& field);

} // namespace qv::import
