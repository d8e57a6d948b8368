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
#include <vector>

namespace qv {

using SheetRow = std::vector<QVariant>;

struct Worksheet {
    QString name;
    std::vector<SheetRow> rows;       // row 1 is rows[0]; rows may be shorter than others
    int columnCount() const;          // the widest row
    QVariant cell(int row, int column) const;   // 1-based; invalid when outside
    void setCell(int row, int column, const QVariant& v);   // 1-based; grows the sheet
};

struct Workbook {
    std::vector<Worksheet> sheets;
};

// ---- CSV ----
// Splits CSV text into rows of fields: commas, fields in double quotes with inner quotes doubled,
// quoted fields may hold commas and line breaks; CRLF, LF or CR end a row.
std::vector<QStringList> parseCsv(const QString& text);
// Reads a CSV file (UTF-8 with or without a byte-order mark; Latin-1 when it is not UTF-8).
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
// Writes rows as CSV (CRLF line ends, every row padded to the width of the widest).
bool writeCsvFile(const QString& path, const std::vector<SheetRow>& rows, QString* error = nullptr);

// ---- XLSX ----
// Writes a workbook. A sheet without a name gets "Sheet<n>". Texts longer than a cell holds are cut.
bool writeXlsx(const QString& path, const Workbook& book, QString* error = nullptr);
// Reads every sheet of a workbook in workbook order (values only; formulas give their last value).
bool readXlsx(const QString& path, Workbook& book, QString* error = nullptr);

// ---- conversions and sorting ----
// CSV file to a one-sheet workbook named after the CSV file.
bool csvToXlsx(const QString& csvPath, const QString& xlsxPath, QString* error = nullptr);
// First sheet of a workbook to a CSV file.
bool xlsxToCsv(const QString& xlsxPath, const QString& csvPath, QString* error = nullptr);
// Orders two cells as a spreadsheet sorts: numbers and dates before texts (case-insensitive)
// before TRUE/FALSE; <0, 0, >0. Empty cells are not compared here (they always go last).
int compareCells(const QVariant& a, const QVariant& b);
// Sorts rows firstRow..last (1-based) by the cell in keyColumn (1-based); rows above firstRow
// stay in place; the sort is stable and empty keys go last in either order.
void sortRows(std::vector<SheetRow>& rows, int firstRow, int keyColumn, bool descending);
// Sorts the first sheet of the workbook from firstRow on by keyColumn and saves it in place.
// The other sheets are written back with their values.
bool sortXlsxFile(const QString& path, int firstRow, int keyColumn, bool descending, QString* error = nullptr);

// ---- names ----
// 1 -> "A", 26 -> "Z", 27 -> "AA", 702 -> "ZZ", 703 -> "AAA"; empty for numbers below 1.
QString columnLetters(int column);
// "A" -> 1, "AA" -> 27; 0 when the text holds no letters.
int columnNumber(const QString& letters);
// The path with its last extension replaced (ext with its dot: ".xlsx"); appended when none.
QString changeFileExt(const QString& path, const QString& ext);

// ---- files in use ----
// True when the file exists and cannot be opened for writing, or an office program's lock file
// for it is present (".~lock.<name>#" or "~$<name>" beside it). False when the file is missing.
bool fileInUse(const QString& path);

} // namespace qv
