#pragma once
// The Old Mutual contribution file: one "OM" record per employee with pension contributions in a
// range of pay periods of one tax year, every field right-justified in its width and followed by a
// comma (298 characters before CR LF), in code page 1252. A year paid in both currencies gets a
// second file of the US$ contributions. Every record of both files is made before anything is
// written: a negative amount, a value too long for its field (names are cut to 30) or a character
// code page 1252 lacks stops the run naming the employee and the field, and no file is left.
#include "returns/fixedrecord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {
class Database;
}

namespace qv::funds {

inline constexpr int kOldMutualLength = 298;

struct OldMutualEmployee {
    QString number, pensionNo, surname, inits, first, birth, start, pensionStart, service, sex, idno, branchCode, acno;
    long double employeePension = 0, companyPension = 0, salary = 0;
};

// The pension number as the file holds it: blanks among its first eight characters become leading
// zeros, characters other than digits, capitals, "+", ",", "-", ".", "/" blanks, filled to eight.
QString oldMutualPensionNo(const QString& pensionNo);
returns::FixedRecord oldMutualRecord(const OldMutualEmployee& e, const QString& companyPensionNo, const QString& paid,
                                     const QString& fundCode, int year);

struct OldMutualOptions {
    QString comp;
    int year = 0, fromPeriod = 0, toPeriod = 0;
    QString masterFilter;     // condition on QVMASTER choosing the employees (already quoted)
    QString companyMode;      // the company's currency mode (p7flag122), for periods without a mark
    QString folder;           // the CSV folder
    QString folderName;       // the company's folder name, which begins the file names
    QString fileDate;         // " ddmmyy"
};

struct OldMutualResult {
    bool ok = false;
    QString failure;
    QStringList files;
    int written = 0;
};

// The employees of one file (`usd` the US$ contributions), by number.
std::vector<OldMutualEmployee> oldMutualEmployees(Database& db, const OldMutualOptions& o, bool usd);
OldMutualResult writeOldMutualFiles(Database& db, const OldMutualOptions& o);

} // namespace qv::funds
