#pragma once
// Spreadsheets that the report screens deliver: a CSV file turned into an XLSX workbook and back,
// the data rows of a workbook sorted under its two heading rows, column letters, and the check
// before writing that the target file is not open in another program. The work is done by the
// spreadsheet files of the platform layer (platform/spreadsheet.h); no spreadsheet program runs.
#include <QString>

namespace qv {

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

} // namespace qv
