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
