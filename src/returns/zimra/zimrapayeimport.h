#pragma once
// The imports of ZIMRA's figures. The import of ZIMRA's PAYE amounts (report 15 of the YTD Reports screen): a CSV file with a
// heading line, then per employee his pay point, number, and one or two PAYE amounts (the ZWG
// amount when the choice is "ZWG" or "Both", the US$ amount when it is "US$"; with "Both" the US$
// amount follows), written into his PAYE adjustments (QVMONEY m2zwgadjust, m2usdadjust).
//
// Fields are read as CSV (a quoted "1,200.00" is 1200.00). The whole file is checked first: a bad
// amount (anything but a plain number; empty or a lone "-" is 0) refuses the import, listed by
// line, and nothing is written. Then, in one transaction, this company's adjustments are cleared
// when "Remove Existing Amounts" is "Yes" and the file's employees written; employees that are not
// on file are listed after the run, their lines left out.
#include <QString>
#include <QStringList>

namespace qv {
class Database;
}

namespace qv::zimra {

struct PayeImportOptions {
    QString comp;
    QString path;
    QString choice = QStringLiteral("ZWG");   // "ZWG", "US$" or "Both"
    bool removeExisting = true;               // "Remove Existing Amounts for all staff"
};

struct PayeImportResult {
    bool ok = false;
    QString failure;          // the file could not be read or the write failed
    QStringList refused;      // "Line n: ..." - any of them refuses the whole import
    QStringList unknown;      // "Line n: employee xxxxx is not on file"
    int written = 0;
};

PayeImportResult importZimraPaye(Database& db, const PayeImportOptions& options);

// This company's PAYE adjustments cleared: QVMONEY m2zwgadjust, then m2usdadjust, to 0 (two
// statements, no message; the other companies' rows untouched). The import above runs it inside
// its transaction, once the whole file has been checked and only with "Remove Existing Amounts"
// "Yes", so a refused file or a failed write leaves every adjustment as it was.
void n686resetadjustments(Database& db, const QString& comp);

// The import of ZIMRA's calculated PAYE (report 16): ZIMRA's workbook (or its CSV form) with a
// heading row, then per row the TIN, (any), year, month name, PAYE US$, PAYE ZWG, AIDS levy US$
// and AIDS levy ZWG (the ZWG columns only in a row of eight or more columns), into QVZIMRATAX,
// one row per employee, year and month, replacing an earlier one. The employee is found by his
// TIN among this company's employees. The whole file is checked first and any of these refuses
// the import, listed by line: a row of fewer than seven columns, a TIN over 12 characters or held
// by two employees, a year that is no year, a month that is no month name, a bad amount (empty or
// a lone "-" is 0). TINs not on file are listed after, their rows left out. All rows are written
// in one transaction on the given connection.
struct ZimraTaxImportOptions {
    QString comp;
    QString path;   // ".xlsx" read as a workbook, anything else as CSV text
};
PayeImportResult importZimraTax(Database& db, const ZimraTaxImportOptions& options);

// The import of TIN numbers (report 13): a CSV file with a heading line, then per employee his
// pay point, number, TIN and (with `withNames`) the name ZIMRA knows him by, into QVMASTER m1tinno
// and QVPERSONAL p6zimraname. The whole file is checked first and any of these refuses it, listed
// by line: a TIN over 12 characters (never cut), a ZIMRA name over 40, a TIN that would then be
// held by two of this company's employees. Employees not on file are listed after.
struct TinImportOptions {
    QString comp;
    QString path;
    bool withNames = true;   // "Import Zimra Name"
};
PayeImportResult importTins(Database& db, const TinImportOptions& options);

// 1 to 12 for an English month name in any letter case; 0 for anything else.
int monthFromName(const QString& name);

} // namespace qv::zimra
