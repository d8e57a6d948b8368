#pragma once
// Spreadsheets that the report screens deliver: a CSV file turned into an XLSX workbook and back,
// the data rows of a workbook sorted under its two heading rows, column letters, and the check
// before writing that the target file is not open in another program. The work is done by the
// spreadsheet files of the platform layer (platform/spreadsheet.h); no spreadsheet program runs.
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace qv {

class Table;

// True when FileName, or its twin with the extension ".xlsx", exists and is open elsewhere; the
// operator is told which file to close. False when neither exists.
bool f600IsFileOpen(const QString& FileName);
// Asks before a new spreadsheet is written to `outfilepath`; foundflag "Y" when it may be written.
void f620createexcel();
// Writes csvFilePath as a workbook beside it (extension ".xlsx"); its path, or "" after a failure
// (shown as "Error converting to xlsx: ...").
QString e200ConvertCSVtoXLSX(const QString& csvFilePath);
// Sorts the rows from row 3 down of the first sheet by column A, SortOrder 1 ascending or 2
// descending, and saves the workbook; rows 1 and 2 (the headings) stay. False after a failure
// (shown as "Error sorting data: ...").
bool e201SortXLSXData(const QString& xlsxFilePath, int SortOrder);
// 1 -> "A", 27 -> "AA", 702 -> "ZZ", 703 -> "AAA"; "" below 1.
QString e202ColumnNumberToLetter(int ColumnNumber);
// Writes the first sheet of xlsxFilePath as CSV beside it (extension ".csv"); its path, or ""
// after a failure (shown as "Error converting to CSV: ...").
QString e220ConvertXLSXtoCSV(const QString& xlsxFilePath);

// ---- the standard input form ("Create Standard Excel Input File ") ----
// The input templates that the Excel screen writes: three layouts, each a heading line and one
// detail line per row of its data set, written as a comma-separated file. The caller creates the
// form, fills the cells of its layouts and hands it to b300writeexcel (reports/masterfile/excelstd.h: it
// writes through the report engine's spreadsheet output), which writes one layout and frees the
// form.

// A cell of a line: the value worked out for the row in hand when `value` is set, else the field
// `field` of the layout's data set when one is named, else the fixed text. A cell that is switched
// off is left out of the line, so the cells after it move one column to the left.
struct ExcelStdCell {
    ExcelStdCell(QString t = {}, QString f = {}, std::function<QString()> v = {}, bool on = true)
        : text(std::move(t)), field(std::move(f)), value(std::move(v)), enabled(on)
    {
    }
    QString text;
    QString field;
    std::function<QString()> value;
    bool enabled = true;
};

struct ExcelStdLayout {
    explicit ExcelStdLayout(QString n = {}) : name(std::move(n)) {}
    QString name;
    std::vector<ExcelStdCell> title;    // the heading line
    std::vector<ExcelStdCell> detail;   // one line per row of the data set
    Table* dataSet = nullptr;           // walked from the first row as it stands; none: headings only
};

struct Tqvexcelstd {
    ExcelStdLayout QuickRep1{QStringLiteral("QuickRep1")};   // one stored value per employee
    ExcelStdLayout QuickRep2{QStringLiteral("QuickRep2")};   // blank template (reports 1 and 21)
    ExcelStdLayout QuickRep3{QStringLiteral("QuickRep3")};   // medical-aid template (reports 23 and 24)
};

// Creates the form (a form left over from an earlier call is freed first) / the form in use,
// nullptr when there is none.
Tqvexcelstd& createqvexcelstd();
Tqvexcelstd* qvexcelstd();

// A spreadsheet file that could not be written.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The name of the layout b300writeexcel last wrote ("" before the first).
QString excelrep();

// The fixed document of the company: outfilepath := <files>/<company folder>/csv/"document.rtf"
// (the files folder itself when no company is chosen). The folder is made when missing, and an
// empty RTF document is written there when none exists; an existing one is left as it is.
// Throws FolderError ("Cannot create " + folder) when the folder cannot be made.
void b330writeword();

} // namespace qv
