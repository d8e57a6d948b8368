#pragma once
// The run of the Common Reports: the preparation (options read, the report's pre-conditions, the
// counted start), the set-up of the tables the layout reads, the per-employee accumulation into
// the employees' pay-master rows (the record check, the month-to-date and transaction readers and
// the period accumulation by report), and the dispatch to the report's layout. The screen hands
// over the texts of its boxes; the month-end set calls the same run without a screen.
//
// One qv::RunTransaction holds every work row of a run (pay-master marks and amounts, the pay-point
// totals) and is committed before anything is output; a failure rolls all of it back, is reported,
// and nothing is output after it. A run gives back the context values it changes for itself (the
// company's currency mode and grey-market rate). Every statement and filter of the run names the
// company.
#include "reports/common/commonprep.h"
#include "reports/engine/reportrequest.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// The texts of the Common Reports screen's boxes that a run reads, beside those of the file name.
struct CommonRunBoxes {
    ReportBoxes boxes;          // cmball, cmbsalary, cmbnostra, cmbusd, cmbnec, ..., specificnec/medaid
    QString cmbppt;             // pay-point totals ("Output Pay Point Totals", ...)
    QString cmbendofyear;       // "Use End of Year Date"
    QString cmbpmethod;         // payment method caption ("All", "Cash", "Bank Transfer", ...)
    QString cmbnewpage;         // page change box
    // The transfer files (reports 47, 55): the paying company bank ("First Bank" ... "Fifth Bank"),
    // the notification method box ("SMS", "EMail"), the pay reference, the bank and branch of the
    // specific box (0: none chosen), and the run's currency ("Y" US$, "N" ZWG) as the transfer
    // run works it out.
    QString cmbbank;
    QString cmbnotification;
    QString edtreference;
    int specificbank = 0, specificbranch = 0;
    QString paycurrency;
};

// The period amounts of one read: a month-to-date record (scope "C") or one transaction row (scope
// "P"), by name without the table's prefix. Every read starts from zero: an amount the reader has
// no field for is 0, never what an earlier employee's read left.
enum class Amt {
    salary, netsal, fullsalary, earnings, ben, gross, net, t1net, dedns, odedns, cdedns, paye, rtgspaye,
    nstpaye, aids, nstsal, nststamt, nstallow, nstben, nstgr, nstdedns, nstodedns, nstnet, rtdedns,
    rtodedns, t1nstnet, t1rtnet, t1rtgross, t1rtben, pensione, pensionc, pension2e, pension2c, penue,
    penuc, nssae, nssac, nssai, usdnssae, usdnssac, medaide, medaiddep, medaidtot, medaidc, nstmedaide,
    umedaiddep, nstmedaidc, union_, usdunion, zunionb, uunionb, nece, necc, usdnece, usdnecc, fune,
    func, savings, roundbf, roundall, nettime, lallowval, lallowusdval, zwgadjust, usdadjust, negall,
    negbf, loanamt, stime, backpaysal, usbackpay, days, usdlvepay, zwllvepay, wcifamt, usdwcifamt, count_
};
constexpr int kAmtCount = int(Amt::count_);

// Where each period amount comes from: its QVMTD column and its QVTRAN column ("" when that reader
// has none). Data for the readers and for the tests.
struct AmtSource {
    Amt amt;
    const char* mtd;
    const char* tran;
};
const std::vector<AmtSource>& amountSources();

struct PayeYtdRows;

// The state of the run in hand (kept by the session).
struct CommonRun {
    // Switches of the option reader.
    QString allperiodsflag, necbox, allflag, allflag2, fdsfilter, pptotals56, pptotals26, salaryflag,
        endofyearflag, aidsflag, aidsflag2, fieldletter, salaryprint;
    QString chosennec, chosenmedaid;
    QString rangebox;            // the range box's own "Pay Period Range" ("Yes"/"No")
    QString usdused = QStringLiteral("N");
    QString anyrows = QStringLiteral("N");
    QString emptyrun = QStringLiteral("Y");
    bool smsgatewaydown = false;   // report 60: the gateway could not be reached; no more messages this run
    int printcount = 0;
    int pdfcount = 0;
    int usdcode = 0, secondcode = 0;
    QString codename;            // the name of the report's deduction code ("Pension", "NEC", ...)
    QString currentfilter;       // the pay-master filter text of the run (pmasterfilter)
    QString trantext;            // the transaction filter text of the run (tranfilter)
    std::array<long double, kAmtCount> amt{};   // the period amounts of the read in hand
    std::array<long double, 23> rowamt{};       // rowamt1 .. rowamt22 (entry 0 unused)
    long double compeftotal = 0;
    long double compwcifrate = 0;   // WCIF rate (percent) of the company's own council
    CommonRunBoxes boxes;
    QString message;             // the message that stopped the run, if any
    std::vector<ListedMonth> months;   // the twelve-month list (report 53)
    // The 2024 history amounts: "Y" when a pension report reads the converted work amounts of the
    // history (t1amt1 .. t1amt5) into keepamt1 .. keepamt5 instead of the stored ones.
    QString rtgsconvert = QStringLiteral("N");
    std::array<long double, 6> keepamt{};   // keepamt1 .. keepamt5 (entry 0 unused)
    // Report 4 in tax year 2024 while the fund was a local-currency deduction (US$ flag of code 90
    // "N"): "Y" takes the contributions and salary into rowamt5 .. rowamt7 and, over past periods,
    // prints the "YTD Pension Report" of the converted history.
    QString pension2024 = QStringLiteral("N");
    // Report 3 over a range: each employee's sums of the layout's columns (by number without its
    // trailing blanks, as the server grouped them), read by the walk's grouped statement of the history together with the
    // amounts it selects by, so that the layout does not sum the same rows again; the kind they
    // were read for: "E" the employee's deductions, "C" the company's, empty none.
    QHash<QString, std::vector<double>> rangesums;
    QString rangesumskind;
    QString rangesumsof;   // the company, year and periods they were read for ("ABC|2025|1|12")
    bool pptused = false;                   // report 2 over past periods: a pay point still has staff
    std::vector<MedaidScheme> medaidschemes;   // reports 32 and 43: the societies and schemes listed
    QString zimramissing;                      // reports 154 and 158: "*" when ZIMRA sent no figures for a month
    // Reports 1 and 22 over a range: the PAYE rows of every employee, read once (payereads.h).
    std::shared_ptr<PayeYtdRows> payeytd;
    // Reports 1, 22, 156 and 157 over past periods: the periods of the range whose local PAYE is
    // restated in ZWG (2024's ZWL periods once the company pays with ZiG), settled for the
    // company, year and range of `payerestatedof` ("ABC|2024|1|4").
    std::vector<int> payerestated;
    QString payerestatedof;
    // Report 23: the period's WCIF figures of the employee in hand and the run's totals (kept out
    // of the report row, which is cleared for each employee); the company's NSSA rates, read once.
    long double wcifbase = 0, usdwcifbase = 0, wcifamt = 0, usdwcifamt = 0, wcif = 0, usdwcif = 0;
    long double wcifrun21 = 0, wcifrun22 = 0, wcifamttotal = 0, wcifbasetotal = 0, usdwcifamttotal = 0;
    bool nssaread = false, necread = false, ytdkeysread = false, typesread = false;
    long double c2nssae = 0, c2nssac = 0;
    QString readdone = QStringLiteral("N");
    // Reports 5 and 6 with the pay-point spreadsheet: its employee lines in the order read.
    QStringList pptlines;
    // Reports 11 and 12: the amounts of the listed codes after the first four; report 44: the
    // employee's current allowance or deduction total.
    std::vector<long double> topcodetotals;
    long double currallowtotal = 0;
    // Report 44: the months July (7) to December (12) of the employee in hand and, at 13, his
    // current value (the row writer's last amounts).
    std::array<long double, 14> monthamt{};
    // Reports 31, 46 and 58: the last three periods of the company, latest first.
    std::array<YearPeriod, 3> last3{};
    // Report 49: the account lines of the employees paid, their count and their net total.
    QStringList accountlines;
    int paycount = 0;
    long double accounttotal = 0;
    // Reports 50, 53 and 54: each employee's figures read for the company before the walk, by
    // trimmed number (periodlistings.h); the walk selects by them and the listing prints them.
    QHash<QString, std::vector<double>> listingfigures;
    // The allowance codes' type letters of the company allowtypescomp, read once per run.
    QHash<int, QString> allowtypes;
    QString allowtypescomp;
};
CommonRun& commonrun();

namespace reportshared {
// The run's report row amount `k` (rowamt1 .. rowamt22) of the current employee.
inline long double& row(int k) { return commonrun().rowamt[size_t(k)]; }
// The period amount `a` of the read in hand.
inline long double& amt(Amt a) { return commonrun().amt[size_t(a)]; }
} // namespace reportshared
// True when a period of the run's range (fromperiod .. toperiod) is paid in both currencies.
bool twoCurrencyRange();
// The periods the amounts in hand stand for: 1 for a period's own amounts; for a pension report's
// summed read the number of periods of the range whose rule would have taken them, the amounts
// being their sums.
int periodsOfRead();
// The company, viewed year and periods of the run in hand, as CommonRun::rangesumsof holds them.
QString rangeSumsKey();

// ---- what this version runs ----------------------------------------------------------------
// The text "Report <n> is not in this version" when the report number (in the scope, output mode)
// has no record routine or layout here, or the output is the composite report, e-mail or SMS;
// empty when the run can go on. The spreadsheet ("E") goes by the spreadsheet dispatch's rows: a
// row whose layout is not built refuses; a number the spreadsheet does not serve at all is not
// refused here (the dispatch answers it after the run). `cmbppt` is the pay-point totals box,
// which decides reports 5 and 6.
QString notInThisVersion(int reportno, const QString& callmode, const QString& printmode, const QString& cmbppt = {});
// The message text itself.
QString notInThisVersionText(int reportno);

// The code letter of a payment-method caption: "A" for "All", the method table's letter, else "B".
QString paymentMethodLetter(const QString& caption);

// ---- the report list ---------------------------------------------------------------------------
// The number of a report list line ("154 Zimra PAYE Differences", " 9 NEC Report"): the digits
// before the first blank after any leading blanks; 0 when the line starts with no number.
int reportNumberOfListLine(const QString& line);
// The list line of a report: its number, a blank and its title.
QString reportListLine(int reportno, const QString& title);

// ---- filter texts (without the company, which the tables add) -------------------------------
// The pay-master filter of the run (pmasterfilter) for ctx().reportno and the run's switches.
QString pmasterFilterText(int reportno);
// The transaction filter of the run (tranfilter); `before` is what filtertext held.
QString tranFilterText(int reportno, const QString& before);

// Report 45: the pay-master filter of the employees who left before `viewyear` (leaverfilter)
// and the filter of their history rows (yearfilter), both without the company.
QString leaverFilterText(int viewyear);
QString leaverTranFilterText(int viewyear);

// ---- the run -----------------------------------------------------------------------------------
// The option reader: the run's switches from the boxes.
void readoptions(const CommonRunBoxes& boxes);
// The currency choice of the run from the boxes (currencychoice of the request).
QString currencyChoiceOf(int reportno, const CommonRunBoxes& boxes);
// Clears the employee's report row, the period amounts and the found switch.
void clearaccumulators();
// The period accumulation of the amounts in hand into the report row (periodaccum).
void periodaccum();
// The record check of the current employee (b16checkrec): `recselected` is ctx().willprint.
void b16checkrec();
// The current employee's month-to-date amounts into commonrun().amt (all 0 without a record),
// read with the run's other month-to-date reads.
void readcurrentamounts();

// Preparation, set-up and accumulation of the current request in one run transaction, committed
// when it ends well. False when the run stopped (commonrun().message says why, and has been
// shown) or failed (reported; nothing of it kept). Called by the screen before the dispatch and
// by tests directly.
bool preparerun(const CommonRunBoxes& boxes);

// The dispatch of preview, PDF, e-mail and SMS output (b25select): the report's layout opener.
// True when a layout ran. Which opener serves which report is data (dispatchRows()).
struct DispatchRow {
    int reportno;
    QString scope;               // "C", "P", "" any, "else" (any scope but "P")
    QString layout;              // the layout's caption, for the record
    std::function<bool()> open;  // empty: not built in this version
};
// The printed layouts of all reports, one row per report number and scope, in the order of the
// reports' rows (commonReports()).
const std::vector<DispatchRow>& dispatchRows();
bool b25select();

// A printed layout of a report in a scope (a DispatchRow without its report number).
struct ScopeLayout {
    QString scope;               // "C", "P", "" any, "else" (any scope but "P")
    QString layout;              // the layout's caption, for the record
    std::function<bool()> open;  // empty: not built in this version
};

// A spreadsheet row of a report (an ExcelDispatchRow without its report number).
struct ExcelLayout {
    QString scope;               // "C", "P", "" any, "notC" (any but "C"), "notP" (any but "P")
    QString pptotals56;          // reports 5 and 6: "Y"/"N" the pay-point totals switch; "" either
    QString layout;              // the layout's caption; "" for a row that runs nothing
    std::function<bool()> open;  // the opener; empty: the row runs nothing (or is not built)
    bool built = true;           // false: its layout (or its output) is not in this version
};

// Everything the Common Reports run does for one report number. A member left empty is the run's
// common way: the filter text as it stands, every amount read, nothing added or read for the
// employee, the walk run. A report is built (in a scope) when it has a layout for it here.
struct CommonReport {
    int reportno = 0;
    // The currency choice of the run from the boxes (currencychoice of the request); empty: "B"
    // for the currency box's "Both", else "N".
    std::function<QString(const CommonRunBoxes&)> currency{};
    // The salary switch is the pay-point totals box's rather than the salary box's.
    bool salaryfromppt = false;
    // The walk reads no column of the master row beyond the employee's load (with the amounts it
    // reads, amounts): the record check is the PAYE rows of the year.
    bool payerows = false;
    // The amounts by which the period rule only selects the employee (one of them not 0 in a
    // period of the range), where that is all it does: the history is read grouped per employee.
    std::function<std::vector<Amt>()> selectsby{};
    // The sums of its layout's columns per employee (rangesums), read with that grouped history.
    std::function<QStringList()> layoutsums{};
    // A pension rule that adds, for every period with a contribution, the contributions and the
    // master salary: over past periods the history may be read summed per employee.
    bool pensionsums = false;
    // The pension rule's fund: the second fund's contributions (pension2e, pension2c).
    bool secondfund = false;
    // The fund may be 2024's local-currency fund (pension2024), which has a rule of its own.
    bool fund2024 = false;
    // rowamt2 of a selected employee is rowamt3 + rowamt4, after the month-to-date read (scope
    // "C") or after the history's periods.
    bool rowtotalcurrent = false, rowtotalpast = false;
    // The row writer stores the month amounts (monthamt 7 .. 13) in its sums after the first six.
    bool monthsums = false;
    // The row writer stores the amounts of the codes after the first four (topcodetotals).
    bool topcodes = false;
    // Its layout reads the main pay-master view, which takes the run's selection too.
    bool mainview = false;
    // The walk: the PAYE walk (its cursor reads the PAYE columns and holds the grade, identity
    // number and TIN of each employee for the layout), the company-total row (number 99999)
    // walked too, and the walk's own master filter (false, or none: the current employees of the
    // ranges for scope "C", the year's otherwise).
    bool payewalk = false;
    bool companyrow = false;
    std::function<bool()> masterfilter{};
    // The option reader: the "what" box gives the field letter; the medical-aid work list takes
    // the menu item's currency (usdmedaid).
    bool whatbox = false;
    bool menucurrency = false;
    // The pay-master filter of the run (pmasterfilter), without the company.
    std::function<QString()> pmasterfilter{};
    // The transaction filter of the run (tranfilter), without the company.
    std::function<QString()> tranfilter{};
    // The amounts its period rule reads, where the rule reads only these (the walk then reads only
    // their columns).
    std::function<std::vector<Amt>()> amounts{};
    // The period rule (periodaccum): the amounts in hand into the report row.
    std::function<void()> periodrule{};
    // The record check of the current employee (b16checkrec); `past` for a run over past periods.
    std::function<void(bool past)> record{};
    // False when the preparation does not walk the employees (the accumulation) in this scope.
    std::function<bool(bool current, bool past)> accumulates{};
    // ---- the preparation, in the order it runs them ----
    // The refusal before anything runs ("" to go on; the text is shown).
    std::function<QString()> refusal{};
    // What it restates or posts of the history before the 2024 currency switches are settled
    // (the 2024 history in ZWG, the year's staff per pay point).
    std::function<void(const CommonRunBoxes&)> history{};
    // It reads the converted 2024 history while the old local currency was in use that year.
    bool rtgsconvert = false;
    // Its own checks and reads before the run starts; false stops the run (run.message says why
    // and has been shown).
    std::function<bool(const CommonRunBoxes&)> checks{};
    // The deduction codes of the current-code check (the first is the run's code), and whether the
    // period's control totals must have one of them.
    std::function<std::vector<std::pair<int, QString>>()> codes{};
    bool codesneeded = false;
    // Its set-up once the run has started: the payment method, the work tables emptied, the
    // figures read for the walk.
    std::function<void(const CommonRunBoxes&)> setup{};
    // What stands for the walk (b11accummaster) where the run accumulates: true when it did (the
    // walk then does not run). A failure it has shown is thrown as FailureShown.
    std::function<bool(const CommonRunBoxes&)> walk{};
    // The selection rules after the accumulation: the tables narrowed to what the layout prints.
    std::function<void()> selection{};
    // The run puts the account file of the employees paid in place when it is kept.
    bool accountfile = false;
    // ---- the output ----
    // Built by its layout choice rather than by its layouts (scope, pay-point totals box, print mode).
    std::function<bool(const QString& callmode, const QString& cmbppt, const QString& printmode)> built{};
    // Its SMS run (the current period's).
    bool sms = false;
    // The run that writes its service's file instead of a layout (runCommonReport).
    std::function<bool(const CommonRunBoxes&)> file{};
    // The layout of a past period reads that period's currency mode and calendar.
    bool periodlayout = false;
    // Output even when nobody was selected (no "No Information to Print ").
    bool printsnobody = false;
    // The spreadsheet button's own refusal before its run ("" to go on; not yet shown).
    std::function<QString()> excelrefusal{};
    // Its printed layouts by scope, the first that fits the run's scope serves.
    std::vector<ScopeLayout> layouts{};
    // Its spreadsheet rows, the first that fits the scope and pay-point totals switch serves; none:
    // the spreadsheet does not serve it.
    std::vector<ExcelLayout> excel{};
};
// The reports' rows, by report number.
const std::vector<CommonReport>& commonReports();
// The row of a report number; nullptr when the run has none (nothing of it is built).
const CommonReport* commonReport(int reportno);

// ---- the spreadsheet dispatch (b30excel) --------------------------------------------------------
// "We are sorry but this option <n> is not available in Excel ".
QString notAvailableInExcelText(int reportno);

// A row of the spreadsheet dispatch: a report's spreadsheet row with its number. A report number
// and scope with no row is not served: the dispatch answers it with notAvailableInExcelText.
struct ExcelDispatchRow {
    int reportno;
    QString scope;               // "C", "P", "" any, "notC" (any but "C"), "notP" (any but "P")
    QString pptotals56;          // reports 5 and 6: "Y"/"N" the pay-point totals switch; "" either
    QString layout;              // the layout's caption; "" for a row that runs nothing
    std::function<bool()> open;  // the opener; empty: the row runs nothing (or is not built)
    bool built = true;           // false: its layout (or its output) is not in this version
};
// The reports' spreadsheet rows (CommonReport::excel), report by report in the order of their rows.
const std::vector<ExcelDispatchRow>& excelDispatchRows();
// The row that serves a report in the scope and pay-point totals switch; nullptr when none does.
const ExcelDispatchRow* excelDispatchRow(int reportno, const QString& callmode, const QString& pptotals56);

// The checks of the spreadsheet button before its run: report 47 with the dual payment and no
// cash advances in the period, and a past-period run in a year without pay updates (which also
// clears the period range). The message (already shown), or "" when the run may go on. Either
// message closes the screen.
QString excelButtonRefusal();

// The spreadsheet run (b30excel): the preparation with printmode "E", "No Information to Print "
// when nobody was selected or nothing found (the screen then closes), else the spreadsheet
// dispatch; a number or scope it does not serve gets notAvailableInExcelText and the screen stays.
enum class ExcelOutcome { Written, Nothing, NotAvailable, NoInformation, Stopped };
ExcelOutcome b30excel(const CommonRunBoxes& boxes);

// The whole run of a request (b00stdpreview without the screen): the version check, the
// preparation, "No Information to Print " when nobody was selected (never for report 22), the
// dispatch; report 55 writes its service's transfer file (payments/transferreport.h) instead.
// With printmode "E" it is the version check and b30excel. True when the report went out.
bool runCommonReport(const CommonRunBoxes& boxes);

// A failure of the run that has been shown to the operator already: the run rolls back and says
// nothing more.
struct FailureShown {
    QString text;
};

inline const QString kNoInformationToPrint = QStringLiteral("No Information to Print ");

} // namespace qv
