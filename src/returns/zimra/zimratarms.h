#pragma once
// The TaRMS PAYE return (report 10 of the YTD Reports screen): one line per employee with his TIN,
// name, its currency and 24 ZIMRA categories, each a pair of amounts (US$, then ZWG), over the
// chosen periods of the tax year. Every amount is taken by the currency mode of its own period
// ("A" US$ only, "N" read as "Z" ZWG only, any other "U" both, split by its stored US$ and ZWG
// parts): the period figures of QVTRAN (or, for the current month of a monthly company, QVMTD
// and QVEARN), the year-to-date allowances, the medical expenses, and the tax credits by the mode
// of his last period. Category 24 holds the year's bonus rows, each once.
//
// The run reads this company's rows only, through bound statements; the text is written in
// code page 1252 with CR LF line ends, then made into a workbook whose heading row comes from
// ZIMRA's template (unless the check version is asked for, or the template is not installed: then
// the text's own headings stay); the text is deleted only once the
// workbook exists. A failure keeps no file.
#include <QByteArray>
#include <QString>

namespace qv {
class Database;
class Progress;
}

namespace qv::zimra {

struct TarmsOptions {
    QString comp;
    int year = 0;
    int fromPeriod = 1, toPeriod = 1;
    int currentPeriod = 0;       // the period being paid (not yet updated)
    bool paysMonthly = true;     // c2paid "M"
    bool payGenerated = false;   // p7flag87 "Y": the current period's earnings exist
    QString companyMode;         // P7FLAG122
    QString viewMode;            // the viewed period's mode (periodmode)
    bool withIds = false;        // "Template with ID No"
    bool checkVersion = false;   // "Produce Test/Check Version of Report": number and pay point, own headings
    bool fds = true;             // "FDS": staff who started before 1 February of the tax year; false "Non-FDS"
    QString fromPpt, toPpt;      // pay-point range (empty: all)
    QString csvPath;             // the text file; the workbook goes beside it as ".xlsx"
    QString templatePath;        // ZIMRA's template workbook (its first row is the heading row)
};

struct TarmsResult {
    bool ok = false;
    QString failure;
    int lines = 0;               // employee lines written
    QString workbook;            // the .xlsx made
    QString notice;              // what the operator is told beside the file (a template not installed)
};

// The run: the text, then its workbook. Nothing is written to the database.
TarmsResult runTarms(Database& db, const TarmsOptions& options, Progress* progress = nullptr);

// The text alone (the lines before the workbook is made), for the caller that wants it as is.
TarmsResult tarmsText(Database& db, const TarmsOptions& options, QByteArray& text, Progress* progress = nullptr);

// The Original TaRMS Export: the same amounts per employee, stored in his pay-master row (QVPMASTER
// p5amt1 .. p5amt40, p6btotal1/2, p6total1/2 by category, p5fullname, p5tinno, p5idno, the run
// mark p5fmedaid "Y"; this company's other rows unmarked) in one transaction, then listed in the
// report engine's spreadsheet form (every cell quoted, code page 1252, CR LF): the title line
// "Toskane", "Tarms export" and the company's name, a heading line, and per employee pay point,
// number, TIN, ID number, name, appointment and the 44 stored amounts in the layout's order.
// The file (options.csvPath, returned as `workbook`) is written only after the commit; a failure
// keeps nothing.
TarmsResult runOriginalTarms(Database& db, const TarmsOptions& options, Progress* progress = nullptr);
// Its title and heading lines.
QByteArray originalTarmsHeadingLines(const QString& companyName);

// The heading line, with its CR LF.
QByteArray tarmsHeadingLine(bool withIds, bool checkVersion);

// The file name without folder: "<code> TaRMS[ Ppts a to b| Ppt a] <year> Per f[-t][ Z$ & US$]
// with IDs|No IDs FDS|Non-FDS[ EmpNo].csv" (" with IDNos" / " No IDNos" for the Original export).
QString tarmsFileName(const QString& companyCode, const QString& fromPpt, const QString& toPpt, bool wholePptRange,
                      int year, int fromPeriod, int toPeriod, bool twoCurrencies, bool withIds, bool fds,
                      bool checkVersion, bool original = false);

} // namespace qv::zimra
