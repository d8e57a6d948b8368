#pragma once
// The pension administrator's file ("Ostrivel"): a "UHL" header line, one fixed-width detail line
// per employee whose pension contributions over the chosen periods are not both 0, and a "UTL"
// trailer with the totals and the line count; code page 1252, CR LF. Fields follow one another
// without separators; two fields (the company pension number and the ID number) are written as
// stored, so the detail lines are not all of one length, and a negative amount takes a "-" before
// its 14 digits. Every line is made before anything is written: a value that cannot be written as
// the layout wants it (a character code page 1252 lacks, a value too long, an amount too high)
// stops the run naming the employee and the field, and no file is left.
//
// The figures are the sums of the range's transaction rows of the viewed tax year, or, for the
// current period before its pay update, the employee's current contributions (QVMONEY).
#include "returns/fixedrecord.h"

#include <QString>
#include <vector>

namespace qv {
class Database;
}

namespace qv::funds {

struct PensionAdminEmployee {
    QString number, pensionNo, surname, inits, cost, ppt, sex, idno;
    QString birth, start, pensionStart, service, end;
    QString mstat, etype;
    int deps = 0;
    long double employeeCents = 0, companyCents = 0;  // contributions in cents, unrounded
    long double salary = 0;                           // M1SALARY
};

// The employee's pension number as the file holds it: of its first eight characters (blank-filled
// to eight) each blank becomes a leading "0", the others follow in their order.
QString pensionAdminPensionNo(const QString& pensionNo);
// A date as ddmmyyyy ("00000000" when empty); `ok` false for one that is not a date.
QString pensionAdminDate(const QString& date, bool* ok);
// An amount rounded to a whole number, zero-padded to `width` digits, a negative one with a leading
// "-"; empty when it does not fit.
QByteArray pensionAdminAmount(long double value, int width);

QByteArray pensionAdminHeader(const QString& payDate);
returns::FixedRecord pensionAdminLine(const PensionAdminEmployee& e, const QString& companyPensionNo, const QString& paid);

struct PensionAdminOptions {
    QString comp;
    int year = 0, fromPeriod = 0, toPeriod = 0;
    bool current = false;      // the current period before its pay update: the QVMONEY figures
    QString masterFilter;      // condition on QVMASTER choosing the employees (already quoted)
    QString payDate;           // the Pay Date box, dd/mm/yyyy
};

struct PensionAdminResult {
    bool ok = false;
    QString failure;
    int lines = 0;
};

// The chosen employees by number, each with the figures of the options (lines or not).
std::vector<PensionAdminEmployee> pensionAdminEmployees(Database& db, const PensionAdminOptions& o);
// The whole file's bytes; `failure` set (and nothing returned) when a line cannot be made.
QByteArray pensionAdminFile(Database& db, const PensionAdminOptions& o, QString* failure, int* lines);
// Writes the file `path` whole (replacing an older one) or leaves none: "Could not read disc"
// when it cannot be written.
PensionAdminResult writePensionAdminFile(Database& db, const PensionAdminOptions& o, const QString& path);

// The spreadsheet form: every chosen employee's mark (M1FLAG1) set to "Y" when the employee has
// contributions (the current ones, or transaction rows of the range with a contribution), "N"
// otherwise; then a title row and one row per marked employee (in the current case those not
// absent): ID number, pay point, number, sex, pay point again, surname, first name, the three
// dates, the salary, employee and company pension of the current period and of the transaction
// rows (the range's, or in the current case the viewed year's), amounts as "##0.00". The marks and
// the file are kept together or not at all: "Could not read disc" when the file cannot be written.
// With enquiry access the marks choose the rows and are then rolled back: the stored marks stand.
PensionAdminResult writePensionAdminSheet(Database& db, const PensionAdminOptions& o, const QString& path);

} // namespace qv::funds
