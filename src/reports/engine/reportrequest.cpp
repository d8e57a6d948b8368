/*
 * Turns a menu choice or a month-end batch call into the state of a numbered report run, and
 * derives the output file's title, name, path and PDF folder from that state. The starting
 * functions write number and scope into the session's context and overwrite only the options they
 * know. Later buildReportFileName copies context, shared variables, request and screen boxes into
 * one input struct, has reportFileName apply the naming rule to it, and stores the results back.
 * The number, scope, periods and pay points must therefore be set before the name is built.
 */
#include "reports/engine/reportrequest.h"

#include "reports/engine/reportheads.h"

#include "common/calendar.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/reporttitles.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using reportshared::is;

// The "Bank Transfers" menu items: item, service letter, payment method, its caption, report.
struct TransferItem {
    const char* item;
    // Not a unique key: "S" stands in two rows that differ by report number (47 and 55), and "Y"
    // in two that differ by payment method ("B" and "E"). Code that gets only the letter needs one
    // of those as well.
    char letter;
    char pmethod;
    const char* caption;
    int reportno;
};
// The item text is the key and is compared exactly, so the blank at the end of "Stanbic US$ "
// belongs to it. A menu text and its row here have to be changed together.
constexpr TransferItem kTransferItems[] = {
    {"CBZ", 'B', 'B', "Bank Transfer", 55},
    {"CABS", 'C', 'B', "Bank Transfer", 55},
    {"Standard Bank Classic", 'D', 'B', "Bank Transfer", 55},
    {"Ecocash", 'E', 'E', "EcoCash", 55},
    {"AgriBank Std", 'F', 'F', "AgriBank", 55},
    {"AgriBank Gold", 'G', 'G', "AgriBank Gold", 55},
    {"ZeePay", 'H', 'B', "ZEE", 55},
    {"InfiniPay", 'I', 'E', "Infinipay", 55},
    {"Stanbic US$ ", 'J', 'B', "Bank Transfer", 55},
    {"Steward Bank", 'K', 'Z', "Bank Transfer", 55},
    {"MyCash", 'M', 'M', "MyCash", 55},
    {"Nedbank", 'N', 'B', "Nedbank", 55},
    {"ZB Bank 2025", 'P', 'Z', "Bank Transfer", 55},
    {"New NMB", 'Q', 'B', "NMB", 55},
    {"Mukuru", 'R', 'G', "Mukuru", 55},
    {"Stanbic", 'S', 'B', "Bank Transfer", 47},
    {"Stanbic Option 2", 'S', 'B', "Bank Transfer", 55},
    {"TxtaCash", 'T', 'T', "TxtaCash", 55},
    {"Innbucks", 'U', 'E', "Innbucks", 55},
    {"ZB Bank ZWG Alternative", 'V', 'Z', "Bank Transfer", 55},
    {"ZB Bank US$ Alternative", 'W', 'Z', "Bank Transfer", 55},
    {"NMB", 'X', 'B', "NMB", 55},
    {"BancABC", 'Y', 'B', "BancABC", 55},
    {"EcoCash Alternative", 'Y', 'E', "EcoCash", 55},
    {"ZB Bank", 'Z', 'Z', "Bank Transfer", 55},
};

// "##0": a whole number without separators, rounded.
QString wholeNumber(double v) { return QString::number(static_cast<long long>(std::llround(v))); }

// Both ends count, so the context's period tables need at least 201 entries. Period numbers are
// checked with this before they are used as an index.
bool inPeriodTable(int p) { return p >= 0 && p <= 200; }

} // namespace

ReportRequest& request() { return currentSession().kept<ReportRequest>(); }
ReportRanges& reportRanges() { return currentSession().kept<ReportRanges>(); }

void startReportRequest(int reportno, const QString& callmode)
{
    Context& c = ctx();
    c.reportno = reportno;
    c.callmode = callmode;
    // Every request starts from the company's heading mode; the callers that want another set it
    // after this.
    startHeadingMode();
}

bool requestTransferService(const QString& menuitem)
{
    // Nothing is written before a row matches, so an unknown text leaves the previous request
    // whole.
    for (const TransferItem& t : kTransferItems) {
        if (menuitem != QLatin1String(t.item))
            continue;
        startReportRequest(t.reportno, QStringLiteral("C"));
        ReportRequest& r = request();
        r.serviceletter = QString(QLatin1Char(t.letter));
        r.pmethodcaption = QString::fromUtf8(t.caption);
        // The method goes into the context, not the request; reportFileName later puts it after
        // the short title, so "Mukuru" adds " G".
        ctx().m1pmethod = QString(QLatin1Char(t.pmethod));
        return true;
    }
    return false;
}

void requestMonthEndReport(int reportno, const QString& batchswitch, const QString& savedfromppt,
                           const QString& savedtoppt)
{
    Context& c = ctx();
    // A negative number keeps the current report too, not only 0.
    startReportRequest(reportno > 0 ? reportno : c.reportno, QStringLiteral("C"));
    if (is(batchswitch, "Y")) {
        c.csvfolder = c.logfolder;
        c.pdffolder = c.logfolder;
    }
    c.fromppt = savedfromppt;
    c.toppt = savedtoppt;
}

// The comparison is exact, including case, and an empty text falls through to "P" like any unknown
// one.
QString fieldLetterOf(const QString& cmbwhat)
{
    static const struct {
        const char* text;
        const char* letter;
    } kFields[] = {{"PAYE", "P"}, {"Gross", "G"}, {"Net Pay", "N"}, {"Net Basic", "B"}, {"Allowance", "A"}, {"Deduction", "D"}};
    for (const auto& f : kFields)
        if (cmbwhat == QLatin1String(f.text))
            return QString::fromLatin1(f.letter);
    return QStringLiteral("P");
}

// Reads nothing but its input, so the same input gives the same name. The title grows piece by
// piece in a fixed order, each piece bringing its own leading blank, and the name then starts from
// the finished title. Moving a step therefore changes both texts.
ReportFileName reportFileName(const ReportFileInput& in)
{
    const ReportBoxes& b = in.boxes;
    const int no = in.reportno;
    // Any scope other than "P" is treated as the current period.
    const bool rangeScope = is(in.callmode, "P");
    auto oneOf = [no](std::initializer_list<int> list) {
        for (int n : list)
            if (n == no)
                return true;
        return false;
    };
    ReportFileName out;
    QString& t = out.title;

    // 1. the start: company code, the scope word and the short title
    if (oneOf({5, 6, 11, 12, 63})) {
        t = in.comp + (rangeScope ? QStringLiteral(" ") : QStringLiteral(" Current ")) + in.shorttitle;
        if (no == 63 && b.cmbaids == QLatin1String("Yes"))
            t += QStringLiteral(" by Cost");
    } else {
        t = in.comp + (rangeScope ? QStringLiteral(" ") : QStringLiteral(" Curr ")) + in.shorttitle;
    }
    // 2. payment method
    t += QStringLiteral(" ") + in.m1pmethod;
    // 3. pay-point range other than the company's full range
    const bool allPpts = in.fromppt.trimmed().isEmpty() && in.toppt == QLatin1String("zzz");
    // The full range has two spellings, blank to "zzz" or the company's own first to last pay
    // point, and neither is printed. Otherwise 005 to 005 gives " Ppt 005" and 001 to 009 gives "
    // Ppt 001-009".
    if (!allPpts && (in.fromppt != in.firstppt || in.toppt != in.lastppt)) {
        if (in.fromppt == in.toppt)
            t += QStringLiteral(" Ppt ") + in.fromppt;
        else
            t += QStringLiteral(" Ppt ") + in.fromppt + QStringLiteral("-") + in.toppt;
    }
    // 4. staff with no PAYE
    if (oneOf({1, 156, 157})) {
        // Only an exact "No" gives " Non Zero "; an empty box counts as all staff. Both words also
        // end in a blank, so a currency added next for report 1 stands after two blanks.
        t += b.cmball != QLatin1String("No") ? QStringLiteral(" All ") : QStringLiteral(" Non Zero ");
        if (no == 1 && b.cmbnostra != QLatin1String("Both"))
            t += QStringLiteral(" ") + b.cmbnostra;
    }
    // 5. the split mark of the current payroll summary in two currencies
    if (no == 2 && !rangeScope && !is(in.companymode, "N") && !is(in.companymode, "A")) {
        if (is(in.q1flag91, "N") && is(in.q1flag93, "Y"))
            t += QStringLiteral(" No SplitB");
        else if (is(in.q1flag91, "N") && is(in.q1flag93, "N"))
            t += QStringLiteral(" No SplitN");
        else
            t += QStringLiteral(" All");
        // The letter follows the split mark without a blank: with q1flag91 "Y", c3finalfds "Y" and
        // c3zfinalfds "R" the piece reads " AllZ".
        if (is(in.c3finalfds, "Y"))
            t += is(in.c3zfinalfds, "R") ? QStringLiteral("Z") : QStringLiteral("U");
    }
    // 6. the PAYE filter of the current payroll summary
    if (no == 2 && !rangeScope) {
        if (b.cmbfdsfilter == QLatin1String("Just Non-Zero"))
            t += QStringLiteral(" NonZero");
        else if (b.cmbfdsfilter == QLatin1String("Just Negative"))
            t += QStringLiteral(" -ve");
        else if (b.cmbfdsfilter == QLatin1String("Just Positive"))
            t += QStringLiteral(" +ve");
    }
    // 7. currency of the medical-aid and council reports
    if (no == 66)
        t += is(in.usdmedaid, "Y") ? QStringLiteral(" US$") : QStringLiteral(" 1st");
    // The default differs from the next test: an empty box gives ZWG here, because only "No"
    // selects RTGS, while for reports 9 and 14 only "Yes" selects ZWG.
    if (no == 93 && in.viewyear == 2024 && !is(in.periodmode, "A"))
        t += b.cmbusd != QLatin1String("No") ? QStringLiteral(" ZWG") : QStringLiteral(" RTGS");
    if ((no == 9 || no == 14) && in.twocurrencyrun)
        t += b.cmball == QLatin1String("Yes") ? QStringLiteral(" ZWG") : QStringLiteral(" US$");
    // 8. pay-point order
    if (oneOf({2, 17, 55}) && b.cmbpptorder == QLatin1String("Yes"))
        t += QStringLiteral(" Ppt");
    // 9. currency box
    if ((oneOf({22, 23}) && !is(in.periodmode, "N"))
        || (oneOf({32, 44}) && !is(in.periodmode, "N") && !is(in.periodmode, "A")))
        t += QStringLiteral(" ") + b.cmbnostra;
    // 10. the comparison filters
    if (no == 44) {
        if (b.cmbsalary == QLatin1String("Yes"))
            t += QStringLiteral(" cf");
        // The percentage is rounded to a whole number, halves away from zero: 12.5 with increases
        // only gives " Incr 13".
        if (b.cmbfilter == QLatin1String("Yes"))
            t += (b.cmbjustincr == QLatin1String("Yes") ? QStringLiteral(" Incr ") : QStringLiteral(" All "))
                 + wholeNumber(b.edtpcent);
    }
    // 11. report options
    if (no == 53)
        t += b.cmball == QLatin1String("Yes") ? QStringLiteral(" last 12") : QStringLiteral(" ") + QString::number(in.viewyear);
    if (no == 22 && b.cmball == QLatin1String("Yes"))
        t += QStringLiteral(" Zero");
    if (no == 29)
        t += b.cmbsalary == QLatin1String("Yes") ? QStringLiteral(" Regular") : QStringLiteral(" Current");
    if (oneOf({4, 10, 14}) && b.cmbsalary == QLatin1String("Yes"))
        t += QStringLiteral(" Salary");
    // 12. over 55s; standard deductions of the employees or the company
    if (no == 1 && b.cmbnec == QLatin1String("Yes"))
        t += QStringLiteral(" over 55s");
    else if (no == 3)
        t += is(in.menuoption, "Y") ? QStringLiteral(" Empl ") : QStringLiteral(" Comp ");
    // 13. the chosen medical aid
    if (oneOf({14, 17, 32, 33, 40, 43, 65, 68}) && b.cmbnec == QLatin1String("Yes"))
        t += QStringLiteral(" ") + b.specificmedaid;
    // 14. currency tag
    const bool usdBoxService = no == 55 && (is(in.serviceletter, "B") || is(in.serviceletter, "R") || is(in.serviceletter, "Y"));
    // This test has to come before the next one, which also matches report 55: services B, R and Y
    // take their currency from the screen's box, the other services and report 47 from the
    // request's currencychoice.
    if (no == 29 || usdBoxService)
        t += b.cmbusd == QLatin1String("Yes") ? QStringLiteral(" US$") : QStringLiteral(" ZWG");
    else if (no == 47 || no == 55)
        t += is(in.currencychoice, "Y") ? QStringLiteral(" US$ Acnt") : QStringLiteral(" ZWG Acnt");
    if (no == 51 && rangeScope) {
        if (b.cmbnostra == QLatin1String("US$"))
            t += QStringLiteral(" US$");
        else if (b.cmbnostra == QLatin1String("ZWG"))
            t += QStringLiteral(" ZWG");
        else if (b.cmbnostra == QLatin1String("Both"))
            t += QStringLiteral(" Both");
    }

    // The file name.
    QString& n = out.name;
    if (no == 154 || no == 158) {
        // These two reports are named by calendar month. The range test compares period numbers
        // but the text prints their months, so periods 3 to 5 falling in months 3 and 5 give "
        // Month 3 to 5".
        n = t + QStringLiteral(" Month ") + QString::number(in.frommonth);
        if (b.cmbrange != QLatin1String("No") && in.fromperiod < in.toperiod)
            n += QStringLiteral(" to ") + QString::number(in.tomonth);
    } else {
        n = t + QStringLiteral(" Per ") + QString::number(in.fromperiod);
        if (in.toperiod != in.fromperiod)
            n += QStringLiteral("-") + QString::number(in.toperiod);
    }
    n += QStringLiteral(" ") + in.payyear;
    QString dedndesc = in.dedndesc;
    // A slash in a deduction's description becomes a dash here and so stays visible on disk. An
    // allowance's description is left alone and loses its slash only when the path is built.
    dedndesc.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (no == 44) {
        // An unknown field text gets the letter "P" but is still printed as it stands, and no code
        // or description follows it.
        out.fieldletter = fieldLetterOf(b.cmbwhat);
        n += QStringLiteral(" ") + b.cmbwhat;
        if (out.fieldletter == QLatin1String("A"))
            n += QStringLiteral(" ") + QString::number(in.allowcode) + QStringLiteral(" ") + in.allowdesc;
        else if (out.fieldletter == QLatin1String("D"))
            n += QStringLiteral(" ") + QString::number(in.dedncode) + QStringLiteral(" ") + dedndesc;
    } else if (no == 5) {
        n += QStringLiteral(" ") + QString::number(in.allowcode) + QStringLiteral(" ") + in.allowdesc;
    } else if (no == 6) {
        n += QStringLiteral(" ") + QString::number(in.dedncode) + QStringLiteral(" ") + dedndesc;
    } else if (no == 55 && b.cmbnec == QLatin1String("Yes")) {
        n += QStringLiteral(" Branch ") + b.specificbranch;
    } else if (no == 41 && b.cmbsalary == QLatin1String("No")) {
        n += QStringLiteral(" All");
    }
    if (no == 2 && b.cmbsalary == QLatin1String("Yes"))
        n += QStringLiteral(" Cents");
    // Only a single period carries the date, and filedate brings its own leading blank. Report 5
    // in scope "C" for company ABC, title "Allowances", method B, all pay points, period 3 of 2024
    // and allowance 7 "Housing" ends up as "ABC Current Allowances B Per 3 2024 7 Housing-
    // 310324.csv".
    if (in.fromperiod == in.toperiod && no != 52)
        n += QStringLiteral("-") + in.filedate;
    if (oneOf({9, 13, 16}) && b.cmbnec == QLatin1String("Yes"))
        n += QStringLiteral(" ") + b.specificnec;
    if (no == 54 && b.cmballperiods == QLatin1String("Yes"))
        n += QStringLiteral(" All");
    // Service "F" gets .txt whatever extension was requested.
    n += is(in.serviceletter, "F") ? QStringLiteral(".txt") : QStringLiteral(".") + in.outfileext;
    return out;
}

// Only puts the path together; the folders are made by buildReportFileName.
QString reportPdfFolder(const QString& companyfolder, int taxyear, const QString& paydate, const QString& c2paid)
{
    QString folder = joinPath(joinPath(filesFolder(), companyfolder), QString::number(taxyear));
    folder = joinPath(folder, monthName(splitDateParts(paydate).month));
    if (!is(c2paid, "M")) {
        QString dated = paydate;
        // Left in, the slashes would split the date into further folder levels; "31/03/2024"
        // becomes "31-03-2024".
        dated.replace(QLatin1Char('/'), QLatin1Char('-'));
        folder = joinPath(folder, dated);
    }
    return joinPath(folder, QStringLiteral("Pdf"));   // the period's one PDF folder
}

bool buildReportFileName(const ReportBoxes& boxes)
{
    Context& c = ctx();
    SharedVars& v = vars();
    ReportRequest& r = request();

    // Has to run before vars().filedate is copied below, or the name would carry the date left
    // from an earlier run.
    h44filedate();
    const bool rangeScope = is(c.callmode, "P");
    // A range run is dated by its last period. A period outside the table gives an empty date
    // rather than a read past the end.
    const QString paydate = rangeScope ? (inPeriodTable(c.toperiod) ? c.periodpayday[std::size_t(c.toperiod)] : QString())
                                       : c.c2paydate;
    const DateParts pay = splitDateParts(paydate);

    ReportFileInput in;
    in.reportno = c.reportno;
    in.callmode = c.callmode;
    in.comp = c.c2comp;
    in.m1pmethod = c.m1pmethod;
    in.fromppt = c.fromppt;
    in.toppt = c.toppt;
    in.firstppt = c.firstppt;
    in.lastppt = c.lastppt;
    in.fromperiod = c.fromperiod;
    in.toperiod = c.toperiod;
    in.frommonth = inPeriodTable(c.fromperiod) ? c.periodmonth[std::size_t(c.fromperiod)] : 0;
    in.tomonth = inPeriodTable(c.toperiod) ? c.periodmonth[std::size_t(c.toperiod)] : 0;
    in.viewyear = c.viewyear;
    in.payyear = pay.valid ? QString::number(pay.year) : QString();
    in.filedate = v.filedate;
    in.outfileext = c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext;
    in.menuoption = r.menuoption;
    in.usdmedaid = c.usdmedaid;
    in.serviceletter = r.serviceletter;
    in.currencychoice = r.currencychoice;
    in.companymode = c.p7flag122;
    in.periodmode = c.periodmode;
    // The bounds are clamped to the table, so -1 to 3 reads periods 0 to 3, and a reversed range
    // reads none. A period without a mode of its own does not count: modes "A", "" and "E" set the
    // flag through "E" alone.
    for (int p = std::max(0, c.fromperiod); p <= std::min(200, c.toperiod); ++p) {
        const QString& mode = c.periodcurrency[std::size_t(p)];
        if (!mode.isEmpty() && !is(mode, "A") && !is(mode, "N"))
            in.twocurrencyrun = true;
    }
    in.q1flag91 = c.q1flag91;
    in.q1flag93 = c.q1flag93;
    in.c3finalfds = c.c3finalfds;
    in.c3zfinalfds = c.c3zfinalfds;
    // The scope is reduced to "P" or "C", so any other callmode gets the current-period title.
    in.shorttitle = reportShortTitle(c.reportno, rangeScope ? QStringLiteral("P") : QStringLiteral("C"));
    in.allowcode = c.allowcode;
    in.dedncode = c.dedncode;
    // The code's description from the loaded allowance table, else the one read last.
    in.allowdesc = c.allowcode >= 0 && std::size_t(c.allowcode) < c.allowdesc.size() && !c.allowdesc[std::size_t(c.allowcode)].isEmpty()
                       ? c.allowdesc[std::size_t(c.allowcode)]
                       : c.a1desc;
    in.dedndesc = c.d1desc;
    in.boxes = boxes;

    const ReportFileName name = reportFileName(in);
    c.outfiletitle = name.title;
    v.outfilename = name.name;
    // outfilename keeps its slashes for display while the path drops them, since each would
    // otherwise start a folder: "Car/Fuel" is written as "CarFuel".
    QString onDisk = name.name;
    onDisk.remove(QLatin1Char('/'));
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), onDisk);
    // The rule returns an empty letter for other reports; copying it regardless would wipe the one
    // kept in the request.
    if (c.reportno == 44)
        r.fieldletter = name.fieldletter;

    // Uses the company's current pay date, not the local paydate, so a range run over older
    // periods still files its PDFs under the current date.
    c.pdffolder = reportPdfFolder(companyFolderName(c.c2comp), c.c2taxyear, c.c2paydate, c.c2paid);
    // mkpath makes missing parent folders too and succeeds when the folder already exists. The CSV
    // folder is not created here.
    if (!QDir().mkpath(c.pdffolder)) {
        dialogs().message(QStringLiteral("Cannot create ") + c.pdffolder);
        return false;
    }
    return true;
}

} // namespace qv
