#pragma once
// Payslips of the current pay period: the payslip request (what the Payslips screen or the
// month-end set asks for), the rules that choose the layout, the employees and the file name, and
// the run itself (b67preview), which fills the bordered, both-currency or logo layout
// (payslipforms.h) and sends it to the preview or one PDF file through the report engine.
//
// b67preview works from the request alone: the screen copies its controls into it before a run,
// the month-end set fills it itself and shows no screen.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace qv {

struct SlipEmployee;

struct PayslipRequest {
    // ---- the choice ----
    QString typeletter = QStringLiteral("B");   // stored in QVPARAM P7FLAG68 at each run
    QString individualmode = QStringLiteral("N");   // "Y" picked employees only (menu)
    QString specificstaff = QStringLiteral("N");    // "Y" the picked employees, "N" the ranges
    QString onepdfeach = QStringLiteral("N");       // "Y" one PDF per employee (payslipeach.h)
    QString emailslips = QStringLiteral("N");       // "Y" with onepdfeach: each PDF e-mailed to its employee
    QString earlychoice = QStringLiteral("N");      // "A" all, "Y" paid early, "E" early only, "N" not paid yet
    // ---- print options (the stored switches of QVQUEST row 0 in brackets) ----
    QString nettime = QStringLiteral("Y");      // Q1FLAG12
    QString lvedue = QStringLiteral("Y");       // Q1FLAG13
    QString lvetaken = QStringLiteral("Y");     // Q1FLAG14
    QString idno = QStringLiteral("Y");         // Q1FLAG15: "Y" ID number, "T" TIN, "N" none
    QString pslipsort = QStringLiteral("N");    // Q1FLAG16
    QString pensionno = QStringLiteral("N");    // Q1FLAG81
    QString medaid = QStringLiteral("N");       // Q1FLAG82
    QString oldno = QStringLiteral("N");        // Q1FLAG54
    QString ratetouse = QStringLiteral("I");    // Q1FLAG59: "M", "I", "N", "A"
    QString daterange = QStringLiteral("N");    // Q1FLAG86
    QString namestyle = QStringLiteral("Y");    // Q1FLAG88: "Y" first name, "N" initials, "W" years worked
    QString showgrade = QStringLiteral("Y");
    QString longcomment = QStringLiteral("N");
    QString job = QStringLiteral("Yes"), cost = QStringLiteral("Yes"), column = QStringLiteral("Yes"), newpage = QStringLiteral("Yes");
    QString comment;                            // the payslip comment (70 characters at most)
    std::array<QString, 4> longcomments{};      // comment lines 2 to 5
    // ---- employees ----
    std::array<QString, 7> picked{}, pickedppt{};   // slots 1 to 6
    QString fromppt, toppt;                     // the chosen pay-point range
    QString startfromppt, starttoppt;           // the range the screen (or the set) started with
    QString firstemp, lastemp;                  // employee range inside a single pay point
    // ---- run state ----
    QString compositepending = QStringLiteral("N");
    int reportcount = 1;
    QString currencyside = QStringLiteral("A");
    QString addboth = QStringLiteral("Y"), addfirst = QStringLiteral("N");
    QString changed = QStringLiteral("N");      // "Y" the layout was changed to "Cost Centre" on the screen
    // ---- outcome of the last run (for the caller and tests) ----
    QString pdffile;        // the PDF written
    int printed = 0;        // payslips printed
    QStringList parts;      // the layouts sent, in order ("Tqvqborderall", "Tqvqbnstborder", ...)
    // ---- outcome of the last per-employee run ----
    QString pdfrunstate = QStringLiteral("N");   // "N" awaiting approval, "Y" running, "C" cancelled or ended
    int pdfcount = 0;        // payslips output (the approval preview counted)
    int emailcount = 0;      // send attempts
    QStringList pdffiles;    // the PDFs written, in order
    QStringList noemail;     // the employees who got no e-mail, each with the reason
    // What the screen's status boxes show of a per-employee run: the employee in hand, the
    // employees read, the current employees (the gauge's maximum) and the start time.
    QString eachnumber, eachname, eachstart;
    int eachread = 0;
    int currentempcount = 0;
};

PayslipRequest& payslipreq();
void resetPayslipRequest();

// ---- rules ----

// The type letter a stored P7FLAG68 opens as on the Payslips screen, by the currency mode
// (P7FLAG122) and the twenty-allowance switch (P7FLAG52).
QString openingPayslipType(const QString& stored, const QString& currencyMode, const QString& twentyAllow);
// The list name of a type letter ("Bordered" for letters without one) and the letter of a name.
QString payslipTypeName(const QString& letter);
QString payslipTypeLetter(const QString& name);
// The layout group the pay run prepared the work tables for: "F" full size (A, B, C, D, K, L),
// "S" small (M, N, Y), "" neither.
QString payslipLayoutGroup(const QString& letter);
// A change of the layout from `opening` to `chosen` is accepted only inside opening's group.
bool payslipKindAllowed(const QString& opening, const QString& chosen);
// The page-kind letter of the shared report routines: "P", "Q", "T" or "" .
QString payslipPageKind(const QString& letter);
// The type letters with a layout (all but "A" and "R").
bool payslipLayoutAvailable(const QString& letter);
// The QVMASTER / QVTMASTER index of a sort letter (prefix "M1" or "T6").
QString payslipSortIndex(const QString& sortLetter, const QString& prefix = QStringLiteral("M1"));
// The AIDS levy and PAYE parts of a PAYE amount that holds the 3 % levy, by the pay run's own
// routine (a341aidspart): the levy is the part above amount × 100 / 103 to the cent, the PAYE the
// rest. Exact for one employee's PAYE; a company total is printed from the levy the run stored.
struct PayeSplit {
    double levy = 0, paye = 0;
};
PayeSplit aidsLevySplit(double payeWithLevy);
// The AIDS levy and PAYE parts of a totals row (QVCOTOTS) as the run stored them (c7aidsamt,
// c7payenoaids: the sums of the employees' own levies); only a row written before the file carried
// the stored levy (both null) splits its PAYE total `payeamt`.
PayeSplit storedPayeSplit(const QVariant& aidsamt, const QVariant& payenoaids, double payeamt);

// The inputs of the employee selection, apart from the request.
struct SlipFilterInputs {
    QString comp;
    QString mode;             // P7FLAG122
    QString side;             // currency side "A", "B" or "N"
    QString finalfds;         // C3FINALFDS
    QString bonusrun;         // C2F6
    QString layout;           // the type letter the list is for ("T" and "Y" narrow on the payslip kind)
    int viewyear = 0;
    int lastendday = 0;       // day of year of the previous period's end (the pay run's leaver window)
};
// The filter text on QVPMASTER of the request's selection (ranges or picked employees), with the
// company condition.
QString payslipFilterText(const PayslipRequest& r, const SlipFilterInputs& in);
// The title of the output file: code, type letter, " Payslip", the file date, and the range or
// the picked numbers.
QString payslipFileTitle(const QString& comp, const PayslipRequest& r, const QString& filedate);
// The file title into ctx().outfiletitle and the output file name / path (pslipfilename).
void pslipfilename();

// ---- the run ----

// The request from the company's stored choices: the type letter as the screen opens it, the
// switches of settings row 0, the company's whole pay-point range, whole-run output.
void loadStoredPayslipOptions();

// Reads the options (stores them with the company, committed at once), selects the employees,
// fills the layout of the type letter and sends it to ctx().printmode ("P" preview, "F" one PDF
// in the PDF folder). True when payslips went out. Nothing to print and a failed output are
// reported through qv::dialogs() and give false.
bool b67preview();
// The per-employee run of b67preview (payslipeach.cpp).
bool runpdfeach();
// The employees of the request's selection (ranges or picked employees), in its order, with the
// currency side of the mode ("A" in mode "A", else "B").
std::vector<SlipEmployee> payslipSelection();
// The layout of the request for the given pay points, to ctx().printmode (no options stored).
bool printRequestLayout(const QStringList& printedPayPoints, bool ranges);
// The pay points a run prints: those of the range with pay in the period, or all for picked staff.
QStringList payslipPrintedPayPoints(bool ranges);
// The employees of a per-employee run: the request's selection in either currency and of any
// payslip kind, in the request's order.
std::vector<SlipEmployee> payslipEachSelection();
// One employee's payslip alone in the request's layout: to the preview ("P") or to `pdfFile`
// ("F"). True when it was shown, or written to that file in this call; false when the employee
// has no payslip in the layout (nothing said) or the file could not be written (reported).
bool printOneSlip(const SlipEmployee& e, const QStringList& printedPayPoints, bool ranges, const QString& pdfFile);
// While set, a payslip of its own bound for a PDF file is handed to this sink (the drawn document
// and the file) instead of being written at once, and printOneSlip answers true when it was handed
// over: the caller writes the files beside the run and learns of each result itself.
namespace rep { struct Document; }
using SlipPdfSink = std::function<void(rep::Document&& doc, const QString& file)>;
void setSlipPdfSink(SlipPdfSink sink);


} // namespace qv
