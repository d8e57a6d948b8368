#pragma once
// "Control Total Allowances by Period" and "Control Total Deductions by Period": the control lines
// that pay generation kept in QVCONTROL for each period and pay point, summed over a range of
// periods of the viewed tax year per pay point and line number (one grouped bound read), stored as
// this company's listing rows (QVALLP or QVDEDP, emptied for the company first) with the pay points
// met marked printed in QVPPT, all in one transaction; then previewed from the stored rows grouped
// by pay point. A pay point missing from the pay-point table is listed under its own code; every
// line number is summed.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>

namespace qv {

class Progress;

struct ControlByPeriodOptions {
    bool deductions = false;
    int year = 0;
    int fromperiod = 1, toperiod = 1;
    QString fromppt, toppt;   // the pay-point range printed
    bool newPage = false;
};

struct ControlByPeriodResult {
    int read = 0;      // control lines read
    int written = 0;   // listing rows written
};

inline const QString kNoPayUpdatesThisYear = QStringLiteral("No Pay Updates Run this Year ");

// The run (see above). False when it failed (reported once; nothing kept).
bool runControlByPeriod(const ControlByPeriodOptions& o, ControlByPeriodResult& out, Progress* progress = nullptr);
// The printed rows: p1ppt, p1desc, line (1 for a listing row, 0 for a pay point without one), code,
// codedesc, qty, amt; the marked pay points of the range in code order.
std::unique_ptr<rep::MemoryRows> controlByPeriodRows(const ControlByPeriodOptions& o);
rep::LayoutPtr controlByPeriodLayout(const ControlByPeriodOptions& o, rep::MemoryRows* rows);
// The run and its preview.
bool controlByPeriodPreview(const ControlByPeriodOptions& o, ControlByPeriodResult& out, Progress* progress = nullptr);

} // namespace qv
