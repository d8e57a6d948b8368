#pragma once
// "YTD Transaction Report": every pay-history row (QVTRAN) of a range of pay periods of the viewed
// tax year, per pay point and employee, with the US$ figures beside them in a two-currency year, and
// totals per employee, per pay point and for the company.
//
// The run marks the employees of the year (the year's scope from the first period of the range) who
// lie in the ranges and have at least one history row in the periods, in one transaction over the
// work rows and pay-point totals only (reports/engine/workrowframe.h); the history is read once for the
// whole run, grouped by employee, with bound values. The layout is then filled from one bound read of
// the marked work rows joined with their history rows, in pay point, employee and period order.
#include "reports/engine/reportlayout.h"
#include "reports/engine/workrowframe.h"

#include <QString>
#include <memory>

namespace qv {

class Progress;

struct YtdTranOptions {
    int year = 0;
    int fromperiod = 1, toperiod = 1;
    FrameOptions ranges;
    bool printTrans = true;   // "Print Transactions": the employee and transaction lines
    bool newPage = false;     // "Change Page for New Pay Point"
    // The viewed period's currency letter: "A" prints the one-currency portrait layout.
    QString periodmode;
};

// The output file name: code, " YTD Transactions ", a blank and the year (two blanks before the
// year), then " Sem " and the semester when a single semester of a two-semester year is chosen and
// the period mode is neither "A" nor "N", then ".pdf".
QString ytdTranFileName(const QString& company, int year, bool twosem, bool onesemester, int semester, const QString& periodmode);
// The same name without the company code before it and the extension.
QString ytdTranTitle(int year, bool twosem, bool onesemester, int semester, const QString& periodmode);

// The employee pass (see above). False when it failed (reported once; nothing kept).
bool runYtdTranRows(const YtdTranOptions& o, FrameCounts& out, Progress* progress = nullptr);

// The lines the layouts print: the marked work rows of the ranges with their history rows in the
// periods. Fields: p5ppt, p1desc, p5number, p5name, firstline (1 on an employee's first line),
// t1period, t1paydate, netsal, allows, gross, dedns, paye, net, ben, nstsalary, nstearn, nstgross,
// nstdedns, nstpaye, nstnet, nstben, numberkey (his stored number, reportshared::numberKey).
std::unique_ptr<rep::MemoryRows> ytdTranLines(const YtdTranOptions& o);

// The printed layout: QuickRep1 (landscape, both currencies) or, with period mode "A", QuickRep2
// (portrait, one currency). `employees`: the count of employees to print of the summary.
rep::LayoutPtr ytdTranLayout(const YtdTranOptions& o, rep::MemoryRows* rows, int employees);

// The run and its output in ctx().printmode ("P" preview, "F" PDF). False when nothing went out.
bool ytdTranReport(const YtdTranOptions& o, FrameCounts& out, Progress* progress = nullptr);

} // namespace qv
