#pragma once
// The "YTD Totals" layout: the printed and spreadsheet forms of the Complete YTD Totals (report 2
// of the YTD Reports screen). It only lays out the work tables that the totals run has filled
// for the company (QVYTDTOTALS lines per employee, QVALLP / QVDEDP pay-point and company totals,
// the employees' period counts m1zperiods / m1uperiods); it writes nothing.
//
// Printed, one currency (the viewed period's mode "A" or "N"): per pay point and employee each
// line's allowance code, description, type, US$ flag and amount beside the deduction's, the
// amount columns headed "US$" (mode "A") or "ZWG"; then the pay point's totals per code.
// Printed, two currencies: per employee "Employee", number, name, "Ppt", pay point, "ZWG Periods"
// and "US$ Periods", per code the four buckets "Just ZWG", "ZWG Both", "Converted", "Just US$";
// the pay point's allowance and deduction totals with "No of Staff", and its footer with the
// employee count, the "Just ZWL" and the "Paid Both Currencies" counts. The company's totals
// (pay point "999") close the report.
// Spreadsheet: a title line ("Year to Date Totals", "Employee Range" and the year caption), the
// column titles, one line per QVYTDTOTALS row (code, description and amount only on a side whose
// first-bucket amount is not 0) and the company totals; code page 1252, CR LF, a comma kept in
// its cell.
#include "reports/engine/reportrender.h"

#include <QByteArray>
#include <QString>

namespace qv {
class Database;
}

namespace qv::rep {

struct YtdTotalsLayoutOptions {
    QString comp;
    QString companyName;
    int viewYear = 0;
    QString periodMode;          // the viewed period's mode: "A" or "N" one currency, else two
    QString rangeCaption;        // the pay-point and employee range caption
    QString semesterCaption;     // "Semester n" or "All Semesters"
    QString version, runDate, updates;
    bool newPagePerPayPoint = true;  // "Change Page for Pay Point"
};

// "Semester n" when the rows were chosen by semester (and the year is not 2021), else "All Semesters".
QString ytdSemesterCaption(int viewYear, bool semesterFilter, int semester);

Document buildYtdTotalsDocument(Database& db, const YtdTotalsLayoutOptions& options);
QByteArray ytdTotalsLayoutCsv(Database& db, const YtdTotalsLayoutOptions& options);

} // namespace qv::rep
