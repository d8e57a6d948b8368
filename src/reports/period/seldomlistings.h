#pragma once
// Four small listings of the current pay period, one kind of amount per employee:
// - rounding: the rounding deduction brought forward and the rounding allowance (QVMTD) of every
//   employee with either not 0, marked in the work rows;
// - short time: the short time of employees with short time and a salary, marked in the work rows,
//   its amount worked out in memory (rate x hours, converted to the normal-time unit) when the
//   period's pay is not generated; nothing is written to the master file;
// - basic salary (report 1) with the change against the last updated period, and tax-free usage
//   (report 2): the current employees of the ranges, read with bound values, no work rows;
// - negative pay: employees with negative pay brought forward or negative allowances (QVMONEY)
//   marked in their own work rows (never in the master file), with their QVMTD figures.
// Every run that marks is one transaction over the work rows and pay-point totals (workrowframe.h).
#include "reports/engine/reportlayout.h"
#include "reports/engine/workrowframe.h"

#include <QString>
#include <memory>

namespace qv {

class Progress;

// ---- rounding ----
bool roundingRun(const FrameOptions& ranges, FrameCounts& out, Progress* progress = nullptr);
// Marked rows: p5ppt, p1desc, p5number, p5name, p5grade, p5firstname, roundbf, roundall.
std::unique_ptr<rep::MemoryRows> roundingRows(const FrameOptions& ranges);
rep::LayoutPtr roundingLayout(const QString& printmode, bool newPage, rep::MemoryRows* rows);
bool roundingReport(const FrameOptions& ranges, bool newPage, FrameCounts& out, Progress* progress = nullptr);

// ---- short time ----
// M1RATE x M1STIME, multiplied by the hours per day when the short-time unit is days and the normal
// unit differs, divided by it (when not 0) when it is hours; rounded to cents.
double shortTimeAmount(double rate, double hours, const QString& stimehd, const QString& timehd, double hpday);
bool shortTimeRun(FrameCounts& out, Progress* progress = nullptr);
// Marked rows: p5ppt, p1desc, p5number, p5name, m1first, m1stime, amount, usd.
std::unique_ptr<rep::MemoryRows> shortTimeRows();
rep::LayoutPtr shortTimeLayout(const QString& printmode, bool newPage, rep::MemoryRows* rows);
bool shortTimeReport(bool newPage, FrameCounts& out, Progress* progress = nullptr);

// ---- basic salary and tax-free usage ----
// Rows: p5ppt, p1desc, p5number, p5name, p5fullname, p5firstname, d3start, m1grade, m1idno, m1days,
// m1nstsal, m1rate, m1salary, lastsalary, increase, percent (both null when lastsalary is not above
// 0), taxfree, othertaxfree, usedsofar.
std::unique_ptr<rep::MemoryRows> salaryRows(const FrameOptions& ranges);
rep::LayoutPtr salaryLayout(int reportno, const QString& printmode, bool newPage, rep::MemoryRows* rows);
bool salaryReport(int reportno, const FrameOptions& ranges, bool newPage);

// ---- negative pay ----
bool negativePayRun(bool includeAbsent, FrameCounts& out, Progress* progress = nullptr);
// Marked rows: m1ppt, m1number, m1fullname, negbf, negall, nstnegbf, nstnegall.
std::unique_ptr<rep::MemoryRows> negativePayRows();
rep::LayoutPtr negativePayLayout(bool includeAbsent, rep::MemoryRows* rows);
bool negativePayReport(bool includeAbsent, FrameCounts& out, Progress* progress = nullptr);

} // namespace qv
