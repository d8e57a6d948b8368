#pragma once
// The year-to-date code summary files of the predefined reports 112 ("All YTD Allowances") and 113
// ("All YTD Deductions"): for every employee with year-to-date data, the sum of each allowance code
// (112, with the salary, code 0, first) or deduction code (113) that the company's control totals
// of the chosen periods carry, one comma-separated line per employee with a non-zero total,
// between a heading line and a totals line. In the spreadsheet mode ("E") the lines are the file;
// in the preview and PDF modes the first 13 values and the print mark go into the employee's work
// row (QVPMASTER P5AMT1..13, P5FMEDAID) for the runner's printed layout, and the file holds the
// heading and totals lines only. In every mode each pay point is marked printed with its count of
// employees printed (QVPPT P1PRINT, P1COUNT1), as the printed layout selects them.
//
// The amounts are read by one grouped, bound statement for the whole period range (this company
// only); the work rows are written in one run transaction, which joins the caller's: the screen
// that prints from them holds them in a run of its own that it rolls back after the output. The file is written by its own writer
// (code page 1252, CR LF) into a temporary file that takes the file's place only when whole: a
// failed write leaves the previous file as it was.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace qv {

struct CodeSummaryOptions {
    int report = 112;          // 112 allowances, 113 deductions
    int year = 0;
    int fromperiod = 1, toperiod = 12;
    QString printmode = QStringLiteral("E");
    QString path;              // the output file
    std::function<void(int row)> afterRow;   // called after each employee's row (kill tests)
};

struct CodeSummaryResult {
    bool ok = false;
    int printed = 0;           // employees with a line (a non-zero total)
    std::vector<int> codes;    // the code columns, in the order the control totals met them
};

// ---- the lines (no database) ----
// "Ppt,Number,Salary," (112) or "Ppt,Number," (113), then "  Cd <code>," per code.
QString codeSummaryHeading(int report, const std::vector<int>& codes);
// ppt, ",", number, ",", then every value "##0.##" followed by ",".
QString codeSummaryLine(const QString& ppt, const QString& number, const std::vector<long double>& values);
// ",end," and the column totals "##0.##" separated by ",".
QString codeSummaryTotals(const std::vector<long double>& totals);

// The run (a120longsumm). A failure is reported through the dialogs and leaves the work rows and
// the file as they were.
CodeSummaryResult a120longsumm(const CodeSummaryOptions& o);

// Writes `lines` (each ended by CR LF, code page 1252) to `path` through a temporary file; false
// with the reason in `error` when it fails, the previous file then unchanged.
bool writeSummaryFile(const QString& path, const QStringList& lines, QString* error);
// For tests: called before each line is written; answering false fails the write there.
std::function<bool(int line)>& summaryWriteFault();

} // namespace qv
