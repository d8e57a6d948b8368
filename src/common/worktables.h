#pragma once
// The small employee lists that reports and runs read: QVQPMASTER, QVTPMASTER, QVTMASTER,
// QVCMASTER and QVASTD, each keyed by company, then pay point or cost centre, then employee.
// The routines empty and fill them just before a report reads them; while a long list is filled
// the shared progress (qv::progress()) shows the employee in hand and the start and current times.
//
// Emptying a list removes the current company's rows only. The lists are written through the
// data module's components; nothing here commits.
#include <QString>
#include <functional>

namespace qv {

// The choices of the calling report and the current employee's values that the list writers read.
struct WorkListVars {
    QString prefiltered = QStringLiteral("N");     // "Y": the caller has narrowed the employee table already
    QString paidonly = QStringLiteral("N");        // "N": list every employee, else only those paid
    QString medaidcurrency = QStringLiteral("N");  // report 66: "N" local currency amounts, "Y" US$ amounts
    QString bymedaid = QStringLiteral("N");        // "Y": only members of the society `medaidcode`
    QString psliptype;                             // payslip layout letter
    int reccount = 0;                              // employees handled by the last run
    bool cmasterfailed = false;                    // a row of the last cost master could not be posted

    // The month-to-date listing over all employees (f01readmaster): "M" lists the standard
    // deductions from the month-to-date rows, "A" checks the earnings for one allowance code.
    QString readmode = QStringLiteral("M");

    // The current employee (filled from the current-employee record before a one-row writer is called).
    QString m1name, m1first, empfullname, m1cost, m1absent, medaidkey;
    QString m1current;   // "Y" for a current employee (not left, not absent)
    QString empnec;      // his NEC code as shaped for the listing (see shapeNecCode)
    int m1bank = 0;
    double m1gross = 0, m1net = 0, m1paye = 0;
};

WorkListVars& worklistvars();   // the current session's (common/session.h)
void resetWorkListVars();

// Routines of other parts of the program that the list writers call. The program installs them;
// where one is missing the writer does what is said beside it.
struct WorkListServices {
    // Pay-point report marks: clear every mark / mark one pay point as used (missing: nothing).
    std::function<void()> resetPptMarks;
    std::function<void(const QString& ppt)> markPptUsed;
    // Reads the current employee's pay point (m1ppt) and sets foundflag (missing: locates it in
    // QVPPT of the current company).
    std::function<void()> readEmployeePpt;
    // Employee filters by scope: "C" pay point and employee range, "Y" pay-point range, other
    // letters every current employee (missing: every employee of the company but 99999).
    std::function<void()> e33fpptandmaster;
    std::function<void()> e32filterpptman;
    std::function<void()> e28filtercurrentmaster;
    // The month-to-date listing (missing: the step is left out).
    // e00readppts loads the pay-point table; e04updateppt writes its totals back to QVPPT.
    std::function<void()> e00readppts;
    std::function<void()> e04updateppt;
    // One employee of the listing: f10readstd is the standard-deductions step (its own test of
    // m1current and the council, the month-to-date and money reads, and the employee's pay-master
    // row at the end); f13readearn the earnings check for the chosen allowance code; f20pmaster
    // the employee's pay-master row.
    std::function<void()> f10readstd;
    std::function<void()> f13readearn;
    std::function<void()> f20pmaster;
};

WorkListServices& workListServices();   // the current session's

// The client company whose employees aged 60 or more are marked "SC" on the payslip list
// (the setting "SeniorCitizenCompany"; empty: no company).
QString seniorCitizenCompany();

void f190qpmastertbl();       // QVQPMASTER from every month-to-date row of the company
void f192makeqptbl();         // f190qpmastertbl when QVQPMASTER holds no row of the company
void f191createqpmaster();    // one QVQPMASTER row for the current employee
void f195createtpmaster();    // one QVTPMASTER row for the current employee
void f201createtmaster();     // one QVTMASTER row (payslip list) for the current employee
void f200createcmaster();     // QVCMASTER from the employee master table
void f202cmastermtd();        // QVCMASTER from the month-to-date table for reports 35, 36 and 66
void f202startcmaster();      // empties QVCMASTER, clears the print marks, starts the progress
void f203writecmaster();      // one QVCMASTER row for m1cost and m1number
void f222tpmastermtd();       // QVASTD with the employees who have medical-aid amounts
void f197locatetmaster();     // nothing

// The NEC code as the month-to-date listing compares it: the blanks moved to the front, the code
// filled on the left to three characters, then every blank replaced by "A" ("M" -> "AAM",
// " 12" -> "A12", "" -> "AAA"). A longer code keeps every character.
QString shapeNecCode(const QString& code);

// The month-to-date listing over all employees of the company (not 99999): empties the
// company's QVYTDTOTALS rows, loads the pay points, and for every employee sets m1number, m1ppt,
// m1name, m1first, m1current and empnec and, by readmode, runs
//   "M": f10readstd (the standard deductions from the month-to-date and money rows, and the
//        pay-master row);
//   "A": f13readearn when m1current is "Y", then f20pmaster;
//   any other letter: f20pmaster only;
// then writes the pay-point totals back (e04updateppt) and closes the tables. While the run lasts
// c2nec holds the company's NEC code shaped the same way, so that the step compares like with
// like; it is given back afterwards, also when a step fails.
void f01readmaster();

// Sets the report work counters, repsum1..repsum4 (sqlvars().repsum2 for the second), the four
// further work amounts and repamt1..repamt20 to zero.
void f00clearcodes();

} // namespace qv
