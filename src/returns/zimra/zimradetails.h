#pragma once
// The employee lists of the YTD Reports screen for ZIMRA's TaRMS portal, over the current
// employees of the chosen pay-point and employee ranges in pay-point and number order:
// - report 11, "TaRMS Employee Details Export": identity and employment dates, delivered as a
//   workbook whose heading row comes from ZIMRA's employee template (the check version, or a
//   template that is not installed, keeps this program's headings; the check version also puts
//   pay point and number in front);
// - report 14, "Create Tin Import Template": pay point, number, TIN, the name ZIMRA knows him by,
//   first name and surname, a CSV text that the TIN import reads back;
// - report 12, "Alternative Read of Zimra Tin Numbers": a list of TINs and names (a workbook or
//   a CSV text, every line an entry, at most 3,000) set beside the employees by position, for
//   checking; nothing in the database changes.
// Texts are code page 1252 with CR LF line ends; a cell with a comma is quoted and stays one
// cell; a character the code page lacks stops the run naming employee and field. A failure
// keeps no file.
#include <QString>
#include <QStringList>

namespace qv {
class Database;
class Progress;
}

namespace qv::zimra {

struct DetailsOptions {
    QString comp;
    QString fromPpt, toPpt;            // empty: no limit
    QString fromEmployee, toEmployee;  // empty: no limit
    bool checkVersion = false;         // report 11: "Produce Test/Check Version of Report"
    QString periodEndDay;              // report 11: the viewed period's end day (c3endday), dd/mm/yyyy
    QString csvPath;                   // the text (report 11: the workbook goes beside it as ".xlsx")
    QString templatePath;              // report 11: ZIMRA's employee template
    QString listPath;                  // report 12: the list read
};

struct DetailsResult {
    bool ok = false;
    QString failure;
    QStringList refused;  // report 12: "Line n: ..." - the list is not used
    int lines = 0;        // employee lines written
    QString file;         // the file delivered
};

DetailsResult runEmployeeDetails(Database& db, const DetailsOptions& options, Progress* progress = nullptr);
DetailsResult runTinTemplate(Database& db, const DetailsOptions& options, Progress* progress = nullptr);
DetailsResult runAltTinRead(Database& db, const DetailsOptions& options, Progress* progress = nullptr);

// The text of report 11 (heading and lines) before it becomes a workbook.
DetailsResult employeeDetailsText(Database& db, const DetailsOptions& options, QByteArray& text,
                                  Progress* progress = nullptr);

// The most entries a report-12 list holds.
constexpr int kMaxAltEntries = 3000;

} // namespace qv::zimra
