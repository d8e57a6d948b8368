#pragma once
// The run of the current-period report screens that mark employees in the pay-master work rows.
// A screen's run is a function of its options, so the month-end set runs it with no window:
//
//   1. One transaction (qv::RunTransaction): the pay-point marks, counts and totals of QVPPT are
//      cleared.
//   2. The screen's `start` step (its own work tables), then every current employee of the
//      company (or every employee of the tax year: FrameOptions::staffscope) (the absentee rule of `showabsent`) in number order: the work registers are
//      cleared, the employee is loaded into m1number, m1name, m1first, m1ppt, the screen's
//      `employee` step fills the registers and says whether he is printed; every employee read
//      gets a work row under his pay point (reportworkrows.h), printed or not. The pass holds the
//      stored work rows (holdpmasterrows): a row holding the values already is not written again.
//   3. Every other work row of the company is marked not printed, so that an employee moved to
//      another pay point, or no longer read, never prints again with an older run's figures; then
//      the pay-point results (QVPPT), the screen's `finish` step, the commit. A failure anywhere
//      rolls all of it back and is reported once; the caller prints nothing.
//
// The work row writer runs with the options' report number (0: the default mapping), never with
// the number a previous screen left.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

class Progress;

struct FrameOptions {
    QString fromppt, toppt;      // the pay-point range printed
    QString firstemp, lastemp;   // the employee range, used only when fromppt equals toppt
    int reportno = 0;            // the work row writer's mapping (0: the default one)
    QString rowkind = QStringLiteral("N");
    // Absentees: "N" left out, "X" only they, anything else every employee.
    QString showabsent = QStringLiteral("N");
    // The employees read: "C" the current ones; "Y" those of the viewed year from the first period
    // of the range (ctx().viewyear, fromperiod, toperiod), as the year-to-date screens take them.
    QString staffscope = QStringLiteral("C");
    // The period mode of the work row writer: "C" the current period, "P" a range of past periods.
    QString callmode = QStringLiteral("C");
};

// The employee in hand (also in ctx().m1number, m1name, m1first, m1ppt).
struct FrameEmployee {
    QString number, name, first, ppt;   // number: the trimmed text
    QString key;                        // the stored number (reportshared::numberKey), the key of his figures
};

struct FrameSteps {
    std::function<void()> start;                            // inside the run, before the pass
    // Fills the registers; true: printed. It writes no work row (QVPMASTER) but through
    // e02fmedaid, and none it undoes again (a savepoint rolled back): the pass holds the rows.
    std::function<bool(const FrameEmployee&)> employee;
    std::function<void()> finish;                           // inside the run, after the pass
};

struct FrameCounts {
    bool ran = false;
    int read = 0;      // "Records Read"
    int marked = 0;    // "Employees to Print"
};

// Zeroes every register the work row writer reads (vars().repamt1..20, repsum0..4, the context's
// repbtotal1/2, repcol1..12, repalt12, repvalues, reptext1..5) and sets the print and counted marks
// to "N".
void clearWorkRegisters();

// The run described above. False when it failed (reported; nothing kept).
bool runWorkRows(const FrameOptions& o, const FrameSteps& steps, FrameCounts& out, Progress* progress = nullptr);

// The work rows the last run printed within the options' ranges, in pay point then employee
// order, with the pay point's description: fields p5ppt, p1desc, p5number, p5name, p5firstname,
// p5fullname, p6print, p6btotal1, p6btotal2, p6total1, p6total2, p5amt1 .. p5amt20, p5field1 ..
// p5field8, and numberkey: the stored number (reportshared::numberKey), the key of his figures.
std::unique_ptr<rep::MemoryRows> printedWorkRows(const FrameOptions& o);

// The standard bands of a work-row layout grouped by pay point, added after the caller's detail
// band: the group header `pptBand` ("Pay Point", code, description; a new page per pay point when
// `newPage`), its footer ("Employees Printed" with the count, "Pay Point Totals" with the sums of
// `sumFields` at `sumLefts`), and the summary ("Company Totals", the same sums, "Employees
// Printed" with the whole count, and the end line). `sheet`: the spreadsheet form, whose group
// bands are switched off and which has no end line.
void addPptBands(rep::Layout& l, const QString& pptBand, const QStringList& sumFields, const QList<double>& sumLefts,
                 double amountWidth, bool newPage, bool sheet);

inline const QString kWorkRowsFailed = QStringLiteral("The report could not be run: ");
inline const QString kEndOfReport = QStringLiteral(" End of Report ");

} // namespace qv
