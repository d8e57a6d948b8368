#pragma once
// The month-end report set: the routines that produce one report each without operator dialogue,
// for the standard reports batch, for pay generation (the control totals of every run into the
// log folder) and for the main menu's log step. Their shared values live in monthendset().
#include <QString>

namespace qv {

struct MonthEndSet {
    QString savedpdffolder;   // the PDF folder as set up for the set; routines that move it put it back
    // "Y" once a pay generation ran the set (its control totals): the routines then write into the
    // company's log folder, and so does the menu's log step that follows the run. "N" for the batch.
    QString calledfromrun = QStringLiteral("N");
    // The batch's pay-point range, copied into fromppt/toppt by the routines that take it.
    QString batchfromppt, batchtoppt;
};

MonthEndSet& monthendset();

// The company's folders (b58companyfolder: csv and PDF folders, created), then savedpdffolder :=
// pdffolder. Runs before the control-totals routines of the set.
void d03setupfolder();

// "Control Totals Report by Pay Point" of the current period as a PDF file in the PDF folder (as
// the set chose it), every pay point with totals in the period and the company block last, named
// "<code> Ppt Control <date>"; no screen is shown. True when the file was written.
bool d09pptcotots();

// The detailed signature report of the current pay run with the screen's defaults (all staff,
// negative pay included, staff not paid yet, medium spacing, landscape, a new page per pay point)
// for the pay points from `fromppt` to `toppt` (all when empty), to ctx().printmode, named as the
// screen names it; no screen is shown. True when it went out.
bool d48signature(const QString& fromppt = QString(), const QString& toppt = QString());

// "Current Net Pay" of the current pay run to ctx().printmode (the set asks for the spreadsheet):
// the pay-master rows with a net pay and, when the company's payment method P7FLAG83 is not "A"
// (all), only those paid by it, for the pay points from `fromppt` to `toppt` (all when empty),
// named "<code> Current Net Pay <date>"; no screen is shown. True when it went out.
bool d92netpay(const QString& fromppt = QString(), const QString& toppt = QString());

// The payslips of the set: the company's stored layout and options, the pay points from `fromppt`
// to `toppt` (all when empty), whole-run output to ctx().printmode; no screen is shown. True
// when payslips went out.
bool d60monthendpayslips(const QString& fromppt = QString(), const QString& toppt = QString());

// The leave report of the current period (normal leave by pay point, month to date, current
// employees, the screen's defaults) for the pay points from `fromppt` to `toppt` (all when empty):
// preview or PDF when ctx().printmode is "P" or "F", else the spreadsheet; no screen is shown. True
// when it went out. Nothing but work rows is written.
bool d86leave(const QString& fromppt = QString(), const QString& toppt = QString());
// The loans report of the current period ("Just Print Deductions", the current deduction included)
// to ctx().printmode; no screen is shown. True when it went out ("There are no records to Print /
// Output" when no loan had a deduction).
bool d89loans(const QString& fromppt = QString(), const QString& toppt = QString());
// The NEC agricultural return of the current period to ctx().printmode, without the control-totals
// check of the screen; no screen is shown. True when it went out.
bool d109agricnec();

// ---- the payroll summaries of the set (and of the menu's log step) ----
// "Current Payroll Summary" of the current period: the alternative layout when q1flag41 is "Y",
// else the combined two-currency layout for a company paying in two currencies (p7flag122 "E" or
// "C"), else the one-currency layout. The employees with pay who are present and, for a split-salary
// US$ company (p7flag122 "E", q1flag57 "Y"), those paid only in US$, within the pay-point range and
// this company. printmode "B" writes the spreadsheet (replaced, left read-only) and then the PDF.
// Into the log folder after a pay run; both folders are put back. True when every file was written.
bool d12printsummary();
// The combined two-currency summary alone, of every employee with pay (present or not).
bool d14printnstsummary();

// ---- the listings of all current allowances and deductions ----
// The current lines of every employee (the current listing whatever the last report left in
// reportno and callmode), a new page per code, named "<code> All Current Allowances Per <period>
// <date>" (Deductions). True when the file was written.
bool d30allallows();
bool d40alldedns();

// ---- the Common Reports of the set ----
// Report `reportno` of the current period through the Common Reports run (no screen), the batch
// range, to ctx().printmode, named as the report list names it; "No Information to Print " when
// nobody qualifies. True when it went out.
bool d02showeper(int reportno);
bool d20zimraremittance();   // 22
bool d55nssaremit();         // 23
bool d60pension();           // the caller's reportno: 4, or 10 for the second pension
bool d69funeral();           // 25
bool d70union();             // 14
bool d101stdnec();           // 9

// The set's routines that run with their report's screen live beside it: d45mandev
// (screens/returns/qvqkmandevscr.h), d53currnssap4 (screens/returns/qvqknssascr.h), d83costcentre
// (screens/exports/qvaccumscr.h), d95tarms (screens/returns/qveytdreportscr.h). A Common Reports
// layout this version does not have is refused by runCommonReport as "not in this version".

} // namespace qv
