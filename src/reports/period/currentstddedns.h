#pragma once
// "Current Standard Deductions": the standard deductions of the current pay period per employee,
// grouped by pay point with pay-point and company totals. Report 1 lists what the employees pay,
// report 2 what the company contributes; the spreadsheet lists employee and company amounts side
// by side for either. It writes nothing: it prints the pay-master rows the pay run marked current
// (P5CURRENT "Y") within the ranges, each with his QVMTD amounts, read in one bound query. The
// company layout's "Leave" and "Bonus" columns have no source in the pay run's figures and print 0
// (never what another report left in the pay-master scratch amounts).
#include "reports/engine/reportlayout.h"
#include "reports/engine/workrowframe.h"

#include <QString>
#include <memory>

namespace qv {

struct StdDednOptions {
    int reportno = 1;        // 1 employees, 2 company contributions
    FrameOptions ranges;
    bool newPage = false;    // "Change Page for New Pay Point"
};

inline const QString kNoStdDednsSeparateRun = QStringLiteral("No Standard Deductions for a Separate Allowance Run");

// The lines: p5ppt, p1desc, p5number, p5name, p5firstname, m1idno, m1days, and every QVMTD amount
// the layouts print (lower-case field names), in pay point and employee order.
std::unique_ptr<rep::MemoryRows> stdDednLines(const StdDednOptions& o);

// The layout of `printmode`: QuickRep1 (report 1), QuickRep2 (report 2) or, for "E", QuickRep3.
// The pension, medical-aid and union columns are switched off by c2autopension, c2automedaid and
// c2f7 "Z"; the amounts named by the company's amount mask print with ctx().amtmask.
rep::LayoutPtr stdDednLayout(const StdDednOptions& o, const QString& printmode, rep::MemoryRows* rows);

// The report in ctx().printmode. A company on a separate allowance run is refused with
// kNoStdDednsSeparateRun. False when nothing went out.
bool stdDednReport(const StdDednOptions& o);

} // namespace qv
