#pragma once
// The records of the ITF16 year-end file: a "HDR" record of 453 characters, one "TAX" record of 465
// characters per employee and a "TRL" record of 39, each ended by CR LF, in code page 1252.
// Text fields are right-justified with blanks; names are cut to their width; any other value that
// does not fit its field, or a character that code page 1252 lacks, is refused with the employee
// and the field named (the file never holds a shifted line or a "?" standing for a letter).
// Amounts are in cents (whole units before 2009), twelve digits, a negative amount as zeros.
#include "returns/fixedrecord.h"
#include "returns/zimra/zimrafiles.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qv::zimra {

struct Itf16Header {
    int year = 0;
    bool firstSemesterEnd = false;  // semester 1 of a two-semester year: the return ends in July
    QString tinAtChoice;            // the TIN of the pay-point choice (company or pay point)
    QString tinOnScreen;            // the TIN as the run started
    QString payeNumber;             // the pay point's PAYE number for a pay-point return, else empty
    QString companyName;
    QDate runDate;
    int semesterCode = 0;           // 2008 and 2009 only: the previous-semester code (1, 2, 4 or 11)
    int currentPeriod = 0;
};

struct Itf16Amounts {
    long double salary = 0, bonus = 0, fees = 0, lump = 0, gratuity = 0, housing = 0, car = 0, education = 0,
                benefit = 0, severance = 0, nontax = 0, pension = 0, nssa = 0, subs = 0, medaid = 0, paye = 0,
                blind = 0, disabled = 0, overage = 0, medexp = 0;
};

struct Itf16Employee {
    int p6Number = 0;
    QString ppt, number, surname, firstNames, idNumber;
    QString birth, start, end;  // "dd/mm/yyyy"; an empty start date is written as blanks
    Itf16Amounts amounts;
};

// One written record, or why it could not be written.
using Itf16Record = returns::FixedRecord;

// The twelve-digit amount field ("" when it does not fit in twelve digits).
QByteArray itf16Amount(long double amount, int year);
// The amount as the field holds it (cents from 2009, whole units before; 0 for a negative amount).
long long itf16Units(long double amount, int year);

Itf16Record itf16HeaderRecord(const Itf16Header& h);
Itf16Record itf16TaxRecord(const Itf16Employee& e, int year);
// The trailer of `count` TAX records whose salary fields hold `salaryUnits` and PAYE fields
// `payeUnits` in all (as written: cents from 2009); the salary total is given in whole currency
// units, rounded half away from zero.
Itf16Record itf16TrailerRecord(int count, long long salaryUnits, long long payeUnits, int year);

// The P6 year code that separates the rows of each return (QVP6 p8year). `pass` 1 is the
// both-currencies pass, 2 the single-column pass; `zwgColumn` "Y" takes the local column.
int p6YearCode(int year, int semester, int pass, const QString& zwgColumn);

// The header's previous-semester code of the old semesters, by the company's tax year and the
// month of its pay date: 2009 month 1 gives 1, months 2 to 12 give 11; 2008 months 1 to 3 give 4,
// months 4 to 7 give 2, months 8 to 12 give 1; any other year (or month) 0, written "00".
int previousSemesterCount(int taxYear, int month);

// The file name of a pass without extension: "ITF16 <code>[ <ppt>] <year>[ Sem n] <name>" and the
// currency ending. `name` is the company name (or the pay point's description for a pay-point
// return), cut to 25 characters, blanks at its end and every "/" dropped.
QString itf16FileName(const QString& companyCode, const QString& pptCode, const QString& name, int year,
                      bool twoSemesters, int semester, const QString& periodMode, int pass);

} // namespace qv::zimra

namespace qv {
class Database;
class Progress;
}

namespace qv::zimra {

// The ITF16 run of one return: the P6 rows of the return's year codes (QVP6) replaced, one TAX
// record per employee with figures, the pay-master marks (p5herenow), the employees' m1field1, the
// run's pay-point range in QVPARAM and the pay-generated flag p7flag87 "N", all in one
// transaction; the text files (one per currency pass) are written only after it commits.
struct Itf16Options {
    QString comp, companyCode, companyName;  // companyCode: the code in the file name
    QString fileNamePart;        // the name in the file name (a pay point's description); empty: companyName
    int year = 0;
    int semester = 0;            // 0 "All", 1 or 2
    bool twoSemesters = false;   // the tax year has two semesters
    QString periodMode;          // the year's mode letter ("A", "N", other: both)
    bool bothCurrencyYear = false;
    QString zwgColumn = QStringLiteral("Y");
    QString pptReturn;           // a pay-point return: its code (else empty)
    QString fromPpt, toPpt;      // the pay-point range (empty: all)
    QString tinAtChoice, tinOnScreen, payeNumber;
    QString postal1, postal2, postal3;  // the address for employees without one of their own
    QDate runDate;
    int currentPeriod = 0;
    int semesterCode = 0;
    bool partYear = false;       // "Part Year Only": medical expenses of fromPeriod..toPeriod
    int fromPeriod = 1, toPeriod = 12;
    QString folder;              // where the .fds files go
    // The spreadsheet of each pass that wrote a TAX record (beside its .fds file, then as .xlsx).
    QString spreadsheetExt = QStringLiteral("csv");   // "xls" with p7flag109 "Y"
    QString version, runTime;    // the title row's version caption and time
    QString contact, cell, email, physical1, physical2, physical3;
};

struct Itf16Pass {
    int pass = 0;            // 1 both currencies, 2 one column
    int yearCode = 0;
    QString fileName;        // without extension
    QString path;            // the .fds file
    int employeesRead = 0, records = 0, payeStaff = 0;
    long long salaryUnits = 0, payeUnits = 0;
    long double overallGross = 0;
};

struct Itf16Result {
    bool ok = false;
    QString failure;
    std::vector<Itf16Pass> passes;
    bool anyRecords() const
    {
        for (const auto& p : passes)
            if (p.records > 0)
                return true;
        return false;
    }
};

Itf16Result runItf16(Database& db, const Itf16Options& options, Progress* progress = nullptr);

// The FDS spreadsheet of one pass: the title rows, a row per QVP6 row of the year code, a totals
// row; every cell in double quotes (inner quotes doubled), code page 1252, CR LF. The optional
// amount columns (house, vehicle, education, severance, non-taxable, pension, NSSA, trade, medical
// aid, the credits and medical expenses) are written only when their total is not 0.
QByteArray fdsSpreadsheet(Database& db, const Itf16Options& options, int yearCode);

} // namespace qv::zimra
