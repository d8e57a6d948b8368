#pragma once
// The two files the YTD Standard Deductions screen writes itself: the NSSA adjustments file (report
// 151: each employee's NSSA of the month recalculated at the insurable-earnings ceiling beside what
// was deducted, and the differences) and the pension contributions file (report 152: deduction
// code 91 from the year-to-date or the archived deductions, with the first and last dates).
//
// Plain comma-separated text: one header line, one line per employee, amounts "##0.00"; a text
// holding a comma is put in double quotes so the line keeps its columns. Code page 1252, CR LF.
// The file is written under a temporary name and moved into place only when whole: a failed write
// stops the run with its message and leaves no file; an existing file of the name is replaced.
// Neither file writes any table.
#include <QString>
#include <array>

namespace qv {

class Progress;

inline const QString kStdFileFailed = QStringLiteral("There was a problem with creating this file");
inline const QString kStdFileFailedFor = QStringLiteral("There was a problem with creating this file for Employee ");

struct NssaFileOptions {
    int year = 0;
    // A monthly payroll's month: the first period of the range alone; a range from the year's
    // start (period 0, as the screen opens) takes its last period, the latest month shown.
    int fromperiod = 1;
    int toperiod = 0;
    QString fromppt, toppt, firstemp, lastemp;
    std::array<QString, 54> periodcurrency{};
    QString viewmode;                   // the viewed period's currency mode
};

struct StdFileResult {
    bool ok = false;
    int lines = 0;       // employee lines written
    QString error;       // the message shown when it failed (or when there was nothing to write)
};

// Report 151. The month, ceiling, rates and cross rate come from the context's pay date (c2paydate)
// and pay frequency (c2paid); a cross rate of 0 in a month that needs it stops the run naming the
// period. The employee's month comes from the NSSA month routine (d347accumnssa). A month in which
// no employee has NSSA to list writes no file: the run says so and fails (`error`).
StdFileResult writeNssaAdjustments(const NssaFileOptions& o, const QString& path, Progress* progress = nullptr);

// Report 152: from the archive (QVXYTDDEDN) when `archive`, else QVYTDDEDN.
StdFileResult writePensionContributions(bool archive, const QString& path, Progress* progress = nullptr);

// A field of these files: quoted when it holds a comma (or a quote, doubled).
QString stdFileField(const QString& text);

} // namespace qv
