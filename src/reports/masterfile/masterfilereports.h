#pragma once
// The master file reports' selection and run (options of "Master File Reports"), so far the
// selection test of every selection and the options of masterFileOptionBuilt(): 1 "Address List",
// 2 "Employee Numbers", 3 "Bank Details by Employee", 13 "Employee Register" (weekly, monthly or
// blank; no spreadsheet), 4 "Dates Report" (with its non-FDS form), 6 "Master File", 8
// "Alphabetic Masterfile" (its heading names the order used) (also 30 in the preview and PDF modes), 7 "NEC Register",
// 9 "Standard Wage Details", 12 "Employees by Cost Centre" and 24 "Uniforms by Cost Centre" (read for
// the run, no cost master written), 14 "NSSA Register", 15 "Employees by Grade", 25 "Personal Details" (the take-on
// sheets, preview and PDF only), 27 "Medical Aid Staff" (read for the run, no temporary list written), 16 "Employees by ID No" (an ID list of the run's
// own; the stored ID index is left alone), 17 "Uniform List", 18 "Personal Numbers", 19
// "Personal Dates", 20 "Medical Aid Schemes", 21 "Contract Dates Report", 22 "Gender Report" and 28
// "Email + Cell Numbers", 23 "Bank Acnt Numbers" (both payment methods read from the master
// file; the stored US$ methods of the work rows and the bank-account index are left alone) and 29
// "Employees by TIN No", 26 "Anniversary Dates" (the employees who started in a month, with their
// leave due worked out in memory and the anniversary in the viewed year). The screen is
// screens/reports/qvqpmoneyscr.h.
//
// A selection that tests the employees ("Age", "Age at Year End", "Years Worked", "New
// Employees", "Employee Type", "NSSA Flag", "Tax Directive", "Other Employment", "Non-FDS") runs
// one pass over every employee of the pay-point range in one run transaction over the run's own
// work rows: the marks and figures of this company's QVPMASTER work rows are emptied, each
// employee read is marked printed or not, a printed one with his age and years worked as this run
// worked them out (nothing is stored in QVDATES), the changed rows written a block at a time, and
// the transaction commits before any output; a failure keeps nothing. "All Staff",
// "Absent" and "Terminated Employees" run no pass: they print the pay-master rows of the ranges
// and the scope's end-year rule. Figures are read by grouped, bound statements of this company;
// the pass reads nothing per employee.
#include "reports/engine/engineframe.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QString>

namespace qv {

class Progress;

struct MasterFileRequest {
    int option = 6;
    QString selection = QStringLiteral("All Staff");   // the text of the selection box
    QString scope = QStringLiteral("C");               // "C", "Y", "A"; "T"/"U" for terminated ones
    int fromnumber = 1, tonumber = 99;                 // Age, Age at Year End, Years Worked
    QString flagchoice = QStringLiteral("N");          // the Yes/No choice of a flag selection
    QString etypecode = QStringLiteral("A");           // Employee Type: "A" all, else the type code
    int month = 13;                                    // Terminated Employees of a year: 1-12, 13 all
    QString salary = QStringLiteral("None");           // "Salary", "Rate" or "None"
    QString sex = QStringLiteral("All");               // option 22: "Male", "Female" or "All"
    bool twoCurrencies = false;                        // the viewed period is kept in two currencies
    bool oldNumbers = false;                           // the company shows old numbers (p7flag54)
    int viewyear = 0;
    QDate paydate;                                     // the ages and years worked are at this date
    QDate firstdate, lastdate;                         // New Employees: the pay days of the range
    QString fromppt, toppt, firstemp, lastemp;         // the ranges (employees within one pay point)
    bool newPage = false;
    QString optioncaption;                             // "Printed " and the scope, for the heading
    QString selectioncaption;                          // the selection, for the dates headings
    QString etypeText;                                 // Employee Type: the chosen type's text
    bool lastPaid = false;                             // option 4: "Print Last Pay Date" reads "Yes"
    // Option 23: the chosen payment methods (letters, "A" all) and "Print Net Salary". They are
    // the request's own: the company's default method and its switches are not touched.
    QString pmethod = QStringLiteral("A"), usdpmethod = QStringLiteral("A");
    QString pmethodText = QStringLiteral("All"), usdpmethodText = QStringLiteral("All");
    bool printNet = false;
    bool firstNameOrder = false;                       // option 8: the company's sector reads "Agr"
    // Option 3: "Print Absent" ("No" leaves absentees out), the company's joint accounts
    // (p7flag99), cell numbers as accounts for mobile money (p7flag100) and pay generated (p7flag87).
    bool printAbsent = true, jointAccounts = false, cellAccounts = false, payGenerated = false;
    QString skill;                                     // option 15: the skill code, empty for all
    // Option 13: "Print in Landscape (Sideways)" gives the monthly register; otherwise "Print
    // Blank Names" gives the blank one, else the weekly one.
    bool monthlyRegister = false, blankRegister = false;
    QString scopeText = QStringLiteral("Current Employees Only");   // the scope box's text
    // The order of the listed work rows: the index field names of the sort box's print order
    // ("P5COMP;P5PPT;P5NUMBER", "P5COMP;P5PPT;P5NAME", "P5COMP;P5PPT;P5FIRSTNAME"). The rows stay
    // grouped by pay point; equal keys go by number.
    QString sortIndex = QStringLiteral("P5COMP;P5PPT;P5NUMBER");
    // Option 8: the order its heading names ("First Name" or "Surname"; empty: the order used).
    QString orderText;
};

// What the selection test gives for one employee.
struct MasterFilePerson {
    QString number, absent, otherjob, nssaflag, taxind, exemp, etype;
    QDate birth, start;
    QString pmethod, usdpmethod;
    QString masterman;   // option 3: the employee paid through (empty when none)
    QString account;     // option 3: the account text (his, or the employee paid through's)
};
struct SelectionResult {
    bool printed = false;
    int age = 0;          // Age, Age at Year End, Non-FDS
    int worked = 0;       // Years Worked
    int periods = 0;      // Non-FDS: the months from the start month to December
    double credits = 0;   // Non-FDS: the periods at 75 each
};

// Completed years from `from` to `at` (0 when either is not a date or `at` is before `from`).
int completedYears(const QDate& from, const QDate& at);
// The selection test of one employee.
SelectionResult selectionTest(const MasterFileRequest& r, const MasterFilePerson& p);
// True when the selection tests every employee in a pass.
bool selectionRunsPass(const QString& selection);
// The selection caption of the dates headings; `scopeText` the scope box's text.
QString selectionCaptionOf(const MasterFileRequest& r, const QString& scopeText);
// True when a request runs the pass: its selection's, or option 22 with one sex.
bool requestRunsPass(const MasterFileRequest& r);
// The decision of one employee: option 22 with one sex takes that sex; every other request (option
// 22 with "All" too) the selection test.
SelectionResult employeeDecision(const MasterFileRequest& r, const MasterFilePerson& p, const QString& sex);
// The options whose layouts are built here.
bool masterFileOptionBuilt(int option);

struct MasterFileRunResult {
    bool ok = false;
    bool pass = false;
    int read = 0, marked = 0;
};
// The "order by" list of the work rows (alias w) for the index field names of a print order: the
// pay point first, the named pay-master columns, the number last; other names are left out.
QString workRowOrder(const QString& indexFields);
// The selection of a request: the pass (when its selection has one), then the rows to print:
// pay point, its description, number, names and the option's fields, in pay point and number order.
MasterFileRunResult runMasterFileSelection(const MasterFileRequest& r, Progress* progress = nullptr);
std::unique_ptr<rep::MemoryRows> masterFileRows(const MasterFileRequest& r, bool pass);

// The layout form of a built option over `rows`: QuickRep1 printed, QuickRep2 the spreadsheet.
std::unique_ptr<LayoutForm> masterFileForm(const MasterFileRequest& r, std::unique_ptr<rep::MemoryRows> rows);

// A run of the request to ctx().printmode ("P", "F", "E"): selection, layout, headings, output.
bool runMasterFileReport(const MasterFileRequest& r, Progress* progress = nullptr);

} // namespace qv
