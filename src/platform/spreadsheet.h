#pragma once
// Spreadsheet files without Excel: comma-separated files, XLSX workbooks written with
// libxlsxwriter and read by a small reader (libzip + QXmlStreamReader on the sheet XML and the
// shared strings), sorting the rows of a sheet, column letters, and the check whether a file is
// in use by another program.
//
// A cell is a QVariant: invalid (empty cell), QString (text), double (number), bool, QDate
// (date), QDateTime (date with time) or QTime (time of day).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

namespace qv {

// Limits of what is read. A workbook or CSV file beyond them is refused with a message that
// names the limit, before it can take the memory or time of the machine:
// - cells kept from one workbook (all its sheets together), texts in its shared-text table, and
//   fields of one CSV file;
constexpr int kMaxReadCells = 2000000;
// - bytes unpacked from one workbook, all its parts together: each part is refused when its
//   declared size is beyond what is left, and its reading stops as soon as the bytes really
//   unpacked go beyond it (a damaged or hostile file may declare less than it holds);
constexpr qint64 kMaxUnpackedBytes = 256LL * 1024 * 1024;
// - sheets of one workbook;
constexpr int kMaxReadSheets = 1000;
// - size of a CSV file read;
constexpr qint64 kMaxCsvBytes = 64LL * 1024 * 1024;
// - fields of a CSV file written from a sheet (its last row times its last column), since empty
//   cells up to the sheet's last row and column are written out too.
constexpr qint64 kMaxCsvFields = 16000000;

// A sheet keeps only the cells that hold a value, ordered by row and then by column, so its
// memory grows with its cells and not with how far down or right they lie.
class Worksheet {
public:
    using Cells = std::map<std::pair<int, int>, QVariant>;   // (row, column), both 1-based

    QString name;

    int rowCount() const;                 // the last row that holds a cell; 0 when none
    int columnCount() const;              // the last column that holds a cell; 0 when none
    qsizetype cellCount() const { return qsizetype(cells_.size()); }
    QVariant cell(int row, int column) const;   // 1-based; invalid when empty or outside
    // 1-based; an invalid value empties the cell; rows or columns below 1 are ignored.
    void setCell(int row, int column, const QVariant& v);
    const Cells& cells() const { return cells_; }

private:
    Cells cells_;
};

struct Workbook {
    std::vector<Worksheet> sheets;
};

// ---- CSV ----
// Splits CSV text into rows of fields: commas, fields in double quotes with inner quotes doubled,
// quoted fields may hold commas and line breaks; CRLF, LF or CR end a row.
std::vector<QStringList> parseCsv(const QString& text);
// Reads a CSV file (UTF-8 with or without a byte-order mark; Windows-1252 when it is not UTF-8).
// Refuses a file of more than kMaxCsvBytes or kMaxReadCells fields.
bool readCsvFile(const QString& path, std::vector<QStringList>& rows, QString* error = nullptr);
// The typed cell for a CSV field: a plain decimal number (no leading zeros, at most 15
// significant digits) becomes a number, "dd/mm/yyyy" a date, anything else stays text, so that
// codes such as "007" or account numbers keep every character.
QVariant csvCellValue(const QString& field);
// A cell as CSV text: numbers with up to 15 significant digits, dates "dd/mm/yyyy", TRUE/FALSE.
QString cellText(const QVariant& v);
// A field as written to a CSV file: quoted (inner quotes doubled) when it holds a comma, a
// double quote or a line break.
QString csvField(const QString& text);
QString csvLine(const QStringList& fields);
// Writes a sheet as CSV from row 1 to its last row (CRLF line ends, every row as wide as the
// sheet's last column). Refuses a sheet whose rows times columns are beyond kMaxCsvFields.
bool writeCsvFile(const QString& path, const Worksheet& sheet, QString* error = nullptr);

// ---- XLSX ----
// Writes a workbook. A sheet without a name gets "Sheet<n>". Texts longer than a cell holds are cut.
bool writeXlsx(const QString& path, const Workbook& book, QString* error = nullptr);
// Reads every sheet of a workbook in workbook order (values only; formulas give their last value).
// Refuses a workbook beyond the limits above, and a cell reference that is not ASCII letters
// A-Z (either case) followed by a row number in ASCII digits.
bool readXlsx(const QString& path, Workbook& book, QString* error = nullptr);

// ---- conversions and sorting ----
// CSV file to a one-sheet workbook named after the CSV file.
bool csvToXlsx(const QString& csvPath, const QString& xlsxPath, QString* error = nullptr);
// First sheet of a workbook to a CSV file.
bool xlsxToCsv(const QString& xlsxPath, const QString& csvPath, QString* error = nullptr);
// Orders two cells as a spreadsheet sorts: numbers and dates before texts (case-insensitive)
// before TRUE/FALSE; <0, 0, >0. Empty cells are not compared here (they always go last).
int compareCells(const QVariant& a, const QVariant& b);
// Sorts the rows of a sheet from firstRow (1-based) to its last row by the cell in keyColumn
// (1-based); rows above firstRow stay in place; the sort is stable and rows with an empty key
// (empty rows among them) go last in either order, keeping their order.
void sortRows(Worksheet& sheet, int firstRow, int keyColumn, bool descending);
// Sorts the first sheet of the workbook from firstRow on by keyColumn and saves it in place.
// The other sheets are written back with their values.
bool sortXlsxFile(const QString& path, int firstRow, int keyColumn, bool descending, QString* error = nullptr);

// ---- names ----
// 1 -> "A", 26 -> "Z", 27 -> "AA", 702 -> "ZZ", 703 -> "AAA"; empty for numbers below 1.
QString columnLetters(int column);
// "A" -> 1, "AA" -> 27 (either case), reading the letters at the start of the text; 0 when it
// starts with no letter, when a letter there is not ASCII A-Z, or beyond "XFD" (16384).
int columnNumber(const QString& letters);
// The path with its last extension replaced (ext with its dot: ".xlsx"); appended when none.
QString changeFileExt(const QString& path, const QString& ext);

// ---- files in use ----
// True when the file exists and cannot be opened for writing, or an office program's lock file
// for it is present (".~lock.<name>#" or "~$<name>" beside it). False when the file is missing.
bool fileInUse(const QString& path);

} // namespace qv
