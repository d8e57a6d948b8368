#pragma once
// The report request: what a menu item, the month-end batch or the Common Reports screen asks of a
// numbered report run. The number, scope, output mode, period and pay-point ranges, codes and
// folders live in the company context (ctx().reportno, callmode, printmode, fromperiod, toperiod,
// viewyear, fromppt, toppt, allowcode, dedncode, kindletter, netpaykind, usdmedaid, m1pmethod,
// csvfolder, pdffolder, outfileext, outfiletitle; vars().firstemp, lastemp, outfilename,
// outfilepath, filedate); the rest of the request is held here for the session.
//
// The output file name is built from the request and the screen's option boxes
// (buildReportFileName); the rule itself is the plain function reportFileName.
#include <QString>

namespace qv {

struct ReportRequest {
    QString menuoption;        // sub-option of the menu item ("Y"/"N", "P" for reports 154 and 158)
    QString layoutflag;        // "Y"/"N" layout sub-option of reports 1, 2, 4, 5, 6, 59, 60, 64
    QString serviceletter;     // bank or mobile-money service of a transfer run (reports 47, 55)
    QString pmethodcaption;    // caption of the payment method ("Bank Transfer", "EcoCash", ...)
    QString currencychoice;    // "Y" US$, "N" ZWG, "B" both (union report: "1", "2", "B")
    QString fieldletter;       // report 44: "P", "G", "N", "B", "A", "D"
    QString newpage;           // "Y": a new page at each pay point
    QString pptorder;          // "Y": "Cost by Pay Point Order" reads "Yes"
};
// The request of the current session.
ReportRequest& request();

// Ranges and folder chosen in the range and folder dialogs, beside the context's fromppt, toppt,
// fromppttext, toppttext, firstempname, lastempname, fromperiod, toperiod, viewyear, yeartext,
// todatetext and vars().firstemp / lastemp.
struct ReportRanges {
    QString onepptonly;        // "Y": choosing the first pay point also sets the last
    QString allflag;           // "N": no employee range
    QString fromcost, tocost, fromcosttext, tocosttext;
    QString excelfolder;       // the folder being chosen in the folder dialog
};
ReportRanges& reportRanges();

// A new request from a menu item or a batch: the number and scope. Sub-options a caller does not
// set keep their previous values.
void startReportRequest(int reportno, const QString& callmode);

// A "Bank Transfers" menu item: report 55 (report 47 for "Stanbic") in scope "C" with the item's
// service letter, payment method and its caption. False (nothing changed) for an unknown item.
bool requestTransferService(const QString& menuitem);

// The month-end batch's request of a report: number (0 keeps the current one), scope "C", the
// saved pay-point range, and, when the batch runs unattended (batchswitch "Y"), the CSV and PDF
// folders pointed at the company's log folder.
void requestMonthEndReport(int reportno, const QString& batchswitch, const QString& savedfromppt,
                           const QString& savedtoppt);

// ---- the output file name ---------------------------------------------------------------------

// Texts of the Common Reports screen's option boxes that take part in the file name, under the
// boxes' names, and the code or name chosen through a specific box.
struct ReportBoxes {
    QString cmball;            // staff box ("Print Staff with No PAYE", "Last 12 Months", ...)
    QString cmbsalary;         // salary box ("Print Cents", "Just Regular Costs", "Filter Changes", ...)
    QString cmbnostra;         // currency box: "ZWG", "US$", "Both" ("1st", "2nd" for unions)
    QString cmbusd;            // US$ box
    QString cmbnec;            // specific box ("Print Over 55s only?" for report 1)
    QString cmbaids;           // "Cost Centre Order" of report 63
    QString cmbpptorder;       // "Cost by Pay Point Order"
    QString cmballperiods;     // all-periods box ("Print All Staff" of report 54)
    QString cmbwhat;           // field of report 44: "PAYE", "Gross", "Net Pay", "Net Basic", "Allowance", "Deduction"
    QString cmbfilter;         // report 44 percentage filter
    QString cmbjustincr;       // "Increases Only?"
    QString cmbfdsfilter;      // PAYE filter: "Just Non-Zero", "Just Negative", "Just Positive", "None"
    QString cmbrange;          // "Pay Period Range"
    double edtpcent = 50;      // minimum percentage of report 44
    QString specificmedaid;    // medical aid chosen through the specific box
    QString specificbranch;    // bank branch number chosen through the specific box (report 55)
    QString specificnec;       // NEC code chosen through the specific box (reports 9, 13, 16)
};

// Everything the file-name rule reads.
struct ReportFileInput {
    int reportno = 0;
    QString callmode;
    QString comp;              // company code
    QString m1pmethod;
    QString fromppt, toppt;
    QString firstppt, lastppt; // the company's full pay-point range
    int fromperiod = 0, toperiod = 0;
    int frommonth = 0, tomonth = 0;   // month numbers of fromperiod and toperiod
    int viewyear = 0;
    QString payyear;           // four-digit year of the run's pay date
    QString filedate;          // " ddmmyy" of the run's pay date
    QString outfileext;        // "csv"
    QString menuoption, usdmedaid, serviceletter, currencychoice;
    QString companymode;       // the company's currency mode (p7flag122)
    QString periodmode;        // the period's currency mode
    bool twocurrencyrun = false;   // a period of the run has a currency mode other than "A" and "N"
    QString q1flag91, q1flag93, c3finalfds, c3zfinalfds;
    QString shorttitle;        // the scope's short title of the report
    int allowcode = 0, dedncode = 0;
    QString allowdesc, dedndesc;
    ReportBoxes boxes;
};

struct ReportFileName {
    QString title;             // outfiletitle
    QString name;              // outfilename
    QString fieldletter;       // set for report 44, else empty
};
ReportFileName reportFileName(const ReportFileInput& in);

// The field letter of report 44's field box: "P", "G", "N", "B", "A", "D"; "P" for any other text.
QString fieldLetterOf(const QString& cmbwhat);

// The PDF folder of the company's current pay date under the files folder:
// <files>/<company folder>/<tax year>/<month>[/<pay date with "-">]/pdf, the pay-date level only
// when the company is not paid monthly.
QString reportPdfFolder(const QString& companyfolder, int taxyear, const QString& paydate, const QString& c2paid);

// Builds the file name of the current request from the context and the boxes: filedate,
// outfiletitle, outfilename and outfilepath (csvfolder and the name without "/"), the request's
// fieldletter for report 44, and pdffolder, whose folders are made when missing. False (with a
// message) when a folder cannot be made; the names are set all the same.
bool buildReportFileName(const ReportBoxes& boxes);

} // namespace qv
