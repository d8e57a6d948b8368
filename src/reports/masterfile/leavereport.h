#pragma once
// "Leave Report" (Tqvqgleave; reports 61 and 68): per employee, the position of one leave type in
// one pay period of a tax year. Normal leave gives the leave due, brought forward, taken, earned,
// journals and cash in lieu (CILL) and, with "Print Salary", their values at the employee's leave
// rate in ZWG and US$; any other type the days (or hours) taken month and year to date.
//
// The report writes nothing but its work rows: the leave figures are the leave routine's, worked
// out in memory from the company's rows read at once (payroll/calc/leavedueset.h; the routine itself,
// for pro-rata leave, and the rate routines run inside a savepoint rolled back for the employee),
// and the figures each run prints, the leave due among them, are held with the run, never posted
// to the employees' money rows. A historical run works its figures as at
// the chosen period of the chosen year.
#include "reports/engine/workrowframe.h"

namespace qv {

class Progress;

struct LeaveReportOptions {
    int year = 0;                       // viewyear
    int period = 0;                     // the reported period (historical runs)
    QString lvetype = QStringLiteral("LE");
    QString lvedesc = QStringLiteral("Normal Leave");
    bool historical = false;            // histmode "Y"
    bool yearToDate = false;            // lvemode "Y" ("Year to Date"), else month to date
    bool currentOnly = true;            // "Current Employees Only", else "This Year to Date"
    bool printSalary = false;           // "Print Salary"
    bool convert = false;               // "Convert All Amounts to ZWG"
    bool pptTotals = false;             // "Excel Pay Point Totals"
    bool includeZero = false;           // "Include Zero Balances"
    bool includeAbsent = false;         // "Include Absent Staff"
    bool newPage = false;               // "Change Page for New Pay Point" (or Cost Centre)
    bool costOrder = false;             // "Cost Centre" order (normal leave only), else "Pay Point"
    FrameOptions ranges;
    bool normal() const { return lvetype == QLatin1String("LE"); }
    bool byCost() const { return costOrder && normal(); }
};

struct LeaveReportResult {
    bool ran = false;
    int read = 0, marked = 0;
};

// The two-currency condition of the viewed period (currency mode, current mode, US$ leave switch).
bool leaveTwoCurrencies();
// The file title without the company code: "MTD Leave 250524 By Ppt" (" By Cost"), "Hist SI Leave ... p5",
// " Both Curr" when two currencies print unconverted; the pay-point suffix when the range is not
// every pay point of the company.
QString leaveReportTitle(const LeaveReportOptions& o);

// Marks the employees to print (one transaction; nothing else is written) and holds their figures.
bool runLeaveReport(const LeaveReportOptions& o, LeaveReportResult& out, Progress* progress = nullptr);
// The layout of the last run: preview/PDF ("P", "F") or spreadsheet ("E").
rep::LayoutPtr leaveReportLayout(const LeaveReportOptions& o, const QString& printmode);
// The last run to ctx().printmode through the heading routine.
bool printLeaveReport(const LeaveReportOptions& o);
// The run and its output: a29preview ("P", "F") and a31excel ("E") of the screen.
bool leaveReportOutput(const LeaveReportOptions& o, LeaveReportResult& out, Progress* progress = nullptr);

} // namespace qv
