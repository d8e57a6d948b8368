#pragma once
// "Import YTD Totals": brought-forward year-to-date figures of many employees from a
// comma-separated file, each line posted as the employee's period-0 take-on of the company's tax
// year (periods/takeon.h): an employee's earlier take-on, from a screen or an earlier import, is
// replaced, never added to twice.
//
// Two layouts. Fixed ("Import Transactions" "Yes"): after the leading cells (pay point when
// included, employee number, surname, first name) ten amounts: salary, earnings, gross, PAYE,
// deductions, other deductions, net, NSSA, NEC, NSSA insurable earnings; posted as the history row
// and the five entries earnings 0 and 92, deductions 100, 1 and 87 (whatever their amounts).
// Code header ("No"): line 1 names the code of each amount column after three ignored cells ("A"
// earnings or "D" deduction followed by the code, up to 30, "end" ends it); each line then holds
// one amount per column, in header order; amounts above 0 are taken. Every column of the header
// counts, also one without a code (its amounts are read and taken nowhere).
//
// The file runs through the import frame (importrun.h): read whole and checked before anything is
// written, then one qv::RunTransaction under the major-run lock. It is refused, naming each line,
// for an amount that is not a plain number (a lone "-" reads as 0), a header cell whose code is no
// whole number from 0 to 500, or an employee number longer than five characters. A line whose pay
// point is not the company's, whose employee is not on file, or that takes no amount is skipped and
// listed. A "Number of Header Records" that is no whole number refuses the run.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class Progress;

// A line as it is posted: what the screen shows while the run goes ("Records Read" is the line's
// number less one, as the file counts its lines).
struct YtdImportLine {
    QString number, name;
    int read = 0;
};

struct YtdImportOptions {
    QString headerText = QStringLiteral("2");   // "Number of Header Records" as typed
    bool pptIncluded = true;                    // "Pay Point included in Input Records"
    bool fixedLayout = true;                    // "Import Transactions" "Yes"
    QString path;
    std::function<void(int)> afterWrite;        // after each line written (tests stop a run there)
    // Each line as it is posted; called for every line, so it only keeps what it is given (the
    // screen shows the latest when the run's progress tells it to).
    std::function<void(const YtdImportLine&)> posting;
};

struct YtdImportResult {
    bool committed = false;
    int written = 0;
    QStringList refused, skipped;
    QString message;
};

QString ytdImportQuestion(const QString& path);

// The run; true when committed. Refusals and failures have been shown and nothing is kept.
bool importytdtotals(const YtdImportOptions& o, YtdImportResult* result = nullptr, Progress* progress = nullptr);

inline const QString kHeaderCountNotNumber = QStringLiteral("The Number of Header Records must be a whole number.");

} // namespace qv
