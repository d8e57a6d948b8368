#pragma once
// The ZB Life contribution file: one fixed-width "ZB" record of 273 characters per employee with
// a pension contribution, in code page 1252 with CR LF line ends, no header or trailer; and its
// spreadsheet form. The figures are the current period's (QVMTD) or the sums over a range of
// periods of one tax year (QVTRAN). Every record is made before anything is written: a field that
// cannot be written as the layout wants it (a negative amount, one too high, a value too long for
// its field, a character code page 1252 lacks; names are cut to 30) stops the run naming the
// employee and the field, and no file is left. The file is put in place whole or not at all.
#include "returns/fixedrecord.h"

#include <QString>
#include <functional>
#include <vector>

namespace qv {
class Database;
}

namespace qv::funds {

struct ZbLifeEmployee {
    QString number, ppt, pensionNo, surname, inits, first, birth, start, pensionStart, service, sex, idno, branchCode, acno;
    long double employeePension = 0, companyPension = 0, salary = 0;
};

inline constexpr int kZbLifeLength = 273;

// An amount as the file holds it: the amount x 100 rounded to two decimals (b10cents), x 10,000,
// rounded: 1.50 -> 1500000. -1 when it cannot be rounded (not a number or too high).
long long zbLifeUnits(long double amount);
// The record of one employee.
returns::FixedRecord zbLifeRecord(const ZbLifeEmployee& e, const QString& companyPensionNo, const QString& paid);

struct ZbLifeOptions {
    QString comp;
    bool ytd = false;              // false: the current period's QVMTD
    int year = 0;                  // ytd: the tax year of the range
    int fromPeriod = 0, toPeriod = 0;
    QString masterFilter;          // condition on QVMASTER choosing the employees (already quoted)
    // The employees written marked in their pay-master rows (below); an operator who may only
    // enquire gets the file alone, no row stored.
    bool markRows = true;
    // After each employee read: his number, the employees read so far and those to output.
    std::function<void(const QString& number, int read, int output)> progress;
};

// The employees with a pension contribution, by number (`read`: the employees walked).
std::vector<ZbLifeEmployee> zbLifeEmployees(Database& db, const ZbLifeOptions& o, int* read = nullptr);

struct ZbLifeResult {
    bool ok = false;
    QString failure;
    QString file;
    int read = 0, written = 0;
};

// The text file's name: company code, "y ", "zblife " and the date as yyyymmdd (no extension).
QString zbLifeFileName(const QString& comp, const QString& date);
// Both runs mark the employees written in their pay-master rows (QVPMASTER P5FMEDAID and P6PRINT
// "Y", every other row of the company "N"; the row at his pay point made when missing) with his
// figures (P5AMT1 employee pension, P5AMT2 company pension, P5AMT3 and P5AMT4 0, P5AMT5 salary,
// P5FIELD1 branch code, P5FIELD2 account number, P5FIELD3 the fund code) and the pay points
// holding them (QVPPT P1PRINT "Y" and P1COUNT1 their number; the others "N" and 0), together with
// the file: the rows are kept only when the file is put in place. Without `markRows` no row is
// touched.
// Writes the text file `path` (replacing an older one).
ZbLifeResult writeZbLifeFile(Database& db, const ZbLifeOptions& o, const QString& path);
// Writes the spreadsheet `path`: a heading row, a group per pay point (a row "Pay Point", code and
// description, then its employees), each column holding what its heading names, and the totals of
// the three amounts.
ZbLifeResult writeZbLifeSheet(Database& db, const ZbLifeOptions& o, const QString& path);

inline const QString kCouldNotReadDisc = QStringLiteral("Could not read disc");

} // namespace qv::funds
