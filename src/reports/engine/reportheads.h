#pragma once
// Report headings and output: the routines every report calls after it has filled its layout.
// They put the standard headings on the layout (period or range, pay updates, tax year, company,
// version, program name), set a new page per pay point, and send the layout to the output of
// ctx().printmode: "P" preview, "F" PDF file, any other letter the spreadsheet (CSV) file. They
// also build the output file names, join two reports into one composite output, choose the
// pay-point heading fields of the bank listings and translate the month-end output options.
//
// The variables they talk through are the company context's (printmode, callmode, reportno,
// outfiletitle, outfileext, csvfolder, pdffolder, holdoutput, p7flag116, ...), the shared
// variables' (outfilename, outfilepath, datecaption, periodcaption, yearcaption, filedate) and the
// report variables below (repvars()).
//
// currep / excelrep and the heading labels are held without keeping their layout alive: a layout
// freed by its form leaves them empty, and the output routines then report that nothing was
// written instead of touching freed memory. Output routines answer whether the report went out.
#include "common/outputnotices.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace qv {

class TextField;

struct ReportVars {
    // ---- the layouts to send out ----
    std::weak_ptr<rep::Layout> currep;     // previewed or written as PDF
    std::weak_ptr<rep::Layout> excelrep;   // written as spreadsheet file
    // ---- heading labels of the selected layout ----
    rep::ElementRef headdate, headupdates, headfrom, headyear, headversion, headcomp, headprog;
    rep::ElementRef sheetdate, sheetupdates, sheetperiod;
    // ---- new page per pay point ----
    rep::BandRef pptband;                  // the pay-point group band of the printed layout
    TextField* newpagebox = nullptr;       // the calling screen's page-change box ("Yes"/"No")
    QString pageflag = QStringLiteral("N"), newpageflag = QStringLiteral("N");
    // The heading mode of the request in hand ("N", "X", "Z" or "Y"). Each request starts from the
    // company's stored value (startHeadingMode); preparers and report screens set their own. The
    // stored company value ctx().p7flag84 is never changed by a report.
    QString headingmode = QStringLiteral("N");
    // ---- files ----
    QString pdffile;
    // ---- pay-point heading fields of the bank listings ----
    rep::ElementRef pptcodefield, pptdescfield, pptnamefield;
    // ---- composite output ----
    std::weak_ptr<rep::Layout> comprep1, comprep2;
    int compcount = 0;
    QString compboth = QStringLiteral("N"), compfirst = QStringLiteral("N");
    bool compositeopen = false;                        // n126startcomp made a new composite
    std::vector<std::weak_ptr<rep::Layout>> compmembers; // added by n125addrep
    // ---- month-end options (elements 1..36) ----
    std::array<QString, 37> outoptions{};
    int listindex = 0;
    // ---- texts of the headings kept here ----
    QString trendcaption;                  // report 53's own range caption
    QString progname = QStringLiteral("Quorin");
    // ---- engine switches ----
    QString protectexcel = QStringLiteral("N");   // the spreadsheet file is left read-only
    QString combinedcurr = QStringLiteral("N");
    QString singlecurr = QStringLiteral("N");
    int usdstaffcount = 0;
    QString amountscaption, convcaption, daysleftcaption;
    QString logoflag = QStringLiteral("N");
    QString amountmask;
    // Options of the Common Reports boxes that the preparers read ("Y"/"N").
    QString costorder = QStringLiteral("N");        // "Cost by Pay Point Order"
    QString printsalary = QStringLiteral("N");      // "Print Cents" / "Print Normal Salary"
    QString printstaffnopaye = QStringLiteral("N");
    QString ppttotals = QStringLiteral("N");        // "Excel Pay Point Totals"
    QString fdsfilter;                              // "A", "M", "P" or "" (no filter)
    // The last output and its result (for callers and tests): "F", "P", "E" or "" when none ran.
    QString lastoutput;
};

// The report variables of the current session.
ReportVars& repvars();

// A new request: the heading mode starts from the company's stored value.
void startHeadingMode();

// ---- file names ----
void n127filename();   // outfiletitle := code, " ", title, filedate; outfilename; outfilepath
void n124pdffile();    // pdffile from outfilename (its own extension made "pdf") in the PDF folder

// ---- output ----
bool n120pfore();      // currep / excelrep to the output of printmode
bool n100preview();    // currep through the installed viewer (rep::setReportViewer)
bool n110excel();      // excelrep as the CSV file outfilepath

// ---- headings ----
bool n114pdatehds();   // period headings, new page per pay point, standard headings, output
bool n115stdheads();   // standard heading labels, then output unless holdoutput is "Y"
bool n116currheads();
bool n113cpptheads();
bool n121prheads();
bool n122namehead();
void n119common();
void n117commonytd();

// ---- composite output ----
void n126startcomp();
void n260compositereport();
bool n123comprep();
void n125addrep();

// ---- new page per pay point ----
void n70newpage(const rep::BandRef& band, const QString& pgflag);
void n71chgpage(TextField& box);
void n72pageflag(const TextField& box);
void n73paging(const rep::BandRef& pband, const TextField* pcmb);

// ---- bank listings and month-end options ----
void n180ppthdr();
void n350pdfexcel(TextField& showcombo, TextField& showcombo2);
void n352whichoption(const TextField& showcombo, const TextField& showcombo2);

// A folder as the program uses it: a relative folder lies under the root folder; an empty one is
// the open company's csv folder (the root folder while no company is open).
QString folderUnderRoot(const QString& folder);

} // namespace qv
