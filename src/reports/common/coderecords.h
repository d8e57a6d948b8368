#pragma once
// The code routines of the Common Reports: the list of most-used codes of reports 11 (allowances)
// and 12 (deductions), the field-change test of report 44, the spreadsheet files of reports 5, 6
// (one line per employee of the chosen code) and 49 (one account line per employee), and the
// amount of an allowance line before pay has been generated.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace qv {

// ---- the most-used codes (reports 11 and 12) --------------------------------------------------
struct CodeCount {
    int code = 0;
    int count = 0;   // number of employees
};
struct TopCode {
    int code = 0;
    int count = 0;
    QString desc;      // the code, a blank and the code's name
    QString codetype;  // report 11: "Y" when the allowance type is "O", else "N"
};
struct TopCodes {
    std::vector<TopCode> list;   // in the order taken; the first 14 are shown in the code boxes
    int reccount = 0;            // the codes that qualified
};
// Whether a code with its number of employees is listed: both above 0, and not one of the
// work codes 103 .. 110 and 208 .. 211 nor the control totals' total lines 408 .. 413.
bool topCodeQualifies(int code, int count);
// Takes the qualifying codes of `rows` in order while the list has `room`; once full, a code with
// more employees than the smallest entry replaces it (on a tie the later of the smallest entries).
// Every row of the period is weighed, however many there are.
TopCodes pickTopCodes(const std::vector<CodeCount>& rows, int room);
// The room of the list: 14 for preview and PDF; for spreadsheet output ("E") as many codes as a
// pay-master row holds columns for (24: its four totals and twenty amounts), not 35, so no listed
// code is counted and then lost.
int topCodeRoom(const QString& printmode);
// The company-total control rows of `period` of tax year `year` for report 11 (allowance codes)
// or 12 (deduction codes), listed and described from the company's code tables.
TopCodes buildtopcodes(int reportno, const QString& printmode, int year, int period);
// The run's list of reports 11 and 12 (topcodes()): built from the period the run reads (the
// current period, or the first of the range), report 11 in preview and PDF given the net-salary
// column (code 0, "Net Salary") after its codes when they leave one of the printed eleven free.
// The text that stops the run when no code qualified ("No Allowances to Print" / "No Deductions
// to Print"; "No Information to Print " for a spreadsheet), else "".
QString buildruntopcodes();
// "No Allowances to Print" / "No Deductions to Print" when nothing qualified, else "".
QString topCodesEmptyMessage(int reportno, const TopCodes& t);
// The list of the run in hand (kept between buildtopcodes and the record routines).
TopCodes& topcodes();

// ---- report 44: the field-change test -----------------------------------------------------------
struct FieldChange {
    QString filter;         // cmbfilter "Yes" / "No"
    QString justincr;       // cmbjustincr "Yes" / "No"
    bool generated = false; // pay generated for the period (p7flag87 "Y")
    int period = 0;         // the current period
    bool samemode = true;   // the period's currency mode equals the company's
    bool previousfound = false;
    long double current = 0, previous = 0;
    long double minpercent = 0;
    bool anyrunning = false;  // any of the twelve running amounts is not 0
};
struct FieldChangeResult {
    long double difference = 0;
    bool printed = false;
};
FieldChangeResult checkfieldchange(const FieldChange& f);
// The currency of the current value: "Y" US$, "Z" the local figures of a two-currency run, "N".
QString fieldChangeCurrency(const QString& mode, const QString& cmbnostra);
// The QVMTD / QVMONEY column holding the current value of field letter "B", "N", "G" or "P" in
// the currency `cur` with the currency mode; "" for other letters.
QString currentFieldColumn(QChar field, const QString& cur, const QString& mode);

// ---- the spreadsheet files (reports 5, 6, 49) ---------------------------------------------------
// A field of a line: a comma or line break becomes a blank, so no line gains a column.
QString csvField(QString s);
// The two head lines of report 5 (allowances) or 6, each ended by CR LF.
struct CodeCsvHead {
    QString reportref, comp, compname;
    int reportno = 5;
    int code = 0;
    QString codedesc, paydate, versioncaption;
    QString allowtype;   // report 5: the allowance type ("C" and "L" carry a quantity)
};
QString writecodecsvhead(const CodeCsvHead& h);
// One employee's line: pay point, number, amount "##0.00", [quantity "##0.00"], name.
QString codeCsvLine(const QString& ppt, const QString& number, long double amount, std::optional<long double> qty,
                    const QString& name);
// Report 49: account, the number without blanks, surname, net "##0.00", ended by CR LF.
QString writeaccountline(const QString& account, const QString& number, const QString& surname, long double net);
// Writes `lines` to `path` whole: under a temporary name, put in place only when every byte was
// written. False (and the old file kept) when anything failed; `error` says what.
bool writeWholeFile(const QString& path, const QStringList& lines, QString* error);

// ---- an allowance line before pay generation ---------------------------------------------------
struct AllowLine {
    QString type;            // the code's type letter
    long double rate = 0;    // the code's rate
    long double qty = 0, amount = 0;
    long double leaverate = 0, payrate = 0, days = 0;
    QString timehd, otimehd; // the company's time unit and overtime unit ("H" hours, "D" days)
    long double hpday = 0;   // hours per day
};
// The amount of the line (currallowamount); empty when an overtime line must be converted between
// hours and days and the hours per day are not above 0: the run stops with kCorrectHoursPerDay.
std::optional<long double> currallowamount(const AllowLine& l);
inline const QString kCorrectHoursPerDay = QStringLiteral("Please Correct Company Hours Per Day");

} // namespace qv

namespace qv {

// ---- the year-to-date allowance record and the top-code posting --------------------------------
// The year's allowance rows of the employee in hand (ctx().m1number) into the report row by the
// report (ctx().reportno): reports 1 and 20 their own codes, 18 code 9, 5 the chosen code with its
// quantity, 19 basic pay beside the other codes, 28 by the code's type, any other report the
// chosen code (ctx().allowcode) with its quantity. Rows outside viewyear and fromperiod ..
// toperiod, or of amount 0, do not count; a 2024 ZWL amount is restated in ZWG first. Report 44
// (its month columns) is not served here.
void ytdallowrecord();
// The year's deduction rows of the employee in hand into the report row: report 6 the chosen code
// (ctx().dedncode), 18 codes 95 and 26, 19 every code but 96 against the gross, 20 the rounding
// codes 99 and 85. Rows of amount 0 or outside viewyear and fromperiod .. toperiod do not count; a
// 2024 ZWL amount is restated in ZWG first. Report 44 is not served here.
void ytddednrecord();
// The current lines of the chosen code of the employee in hand (reports 5 and 6 over the current
// period). Report 5: code 0 (basic pay) is the month-to-date net salary; any other code the
// employee's QVEARN lines of it, each worked out from its quantity first while pay has not been
// generated for the period (types "O", "C", "D", "L", or a rate above 0 on any type but "B");
// "Please Correct Company Hours Per Day" is thrown as a RunStop when an overtime line cannot be
// converted. Report 6: the employee's QVLESS lines of the chosen code. A line with an amount
// selects the employee and adds into rowamt1 (and its quantity into rowamt2); with the pay-point
// spreadsheet asked for (pptotals56 "Y") it also becomes one line of commonrun().pptlines, the
// employee's own name last (quantity for allowance types "C" and "L").
void currallowrecord();
void currdednrecord();
// The employee's name on a spreadsheet line: first names and surname.
QString employeeLineName();
// Reports 5 and 6 over the current period in spreadsheet output with "Excel Format for Re-Import"
// at "Yes": the pay-point spreadsheet is the report's only output.
bool payPointFileRun(int reportno, const QString& callmode, const QString& printmode, const QString& cmbppt);
// The pay-point spreadsheet of the run in hand: the two head lines (company, the chosen code and
// its name, the pay date, the version) and commonrun().pptlines, written whole to `path`. False
// with `error` when it could not be written; the file that was there is then kept.
bool writePayPointFile(const QString& path, QString* error);

// The top-code walks of the employee in hand, each amount posted by topcodepost into
// commonrun().topcodetotals (report 44: added to commonrun().currallowtotal instead).
// currtopallow (report 11 over the current period, and 44): the QVEARN lines of codes above 0;
// with "Print Qty when Rate" (salaryprint "Y") a code with a rate posts its quantity; a code kept
// in both currencies in a company of mode "E" posts its local part under itself and its US$ part
// under the code + 220; any other line its amount.
void currtopallow();
// ytdtopallow (report 11 over a past period): the employee's QVYTDALLOW rows of viewyear and
// fromperiod, the quantity of a code with a rate under "Print Qty when Rate".
void ytdtopallow();
// topdedns (reports 12 and 44): over past periods the employee's QVYTDDEDN rows of viewyear,
// fromperiod .. toperiod; over the current period his QVLESS lines, a code kept in both
// currencies in a company of mode "E" split as currtopallow splits it.
void topdedns();
// postdedncodes (report 12 over the current period): the month-to-date deduction figures that
// are not deduction lines, each not 0 posted under its code: US$ NSSA 81, US$ NEC 82, US$ medical
// aid 83, US$ pension 84, second pension 88, negative allowances 89, short time 96, negative
// brought forward 97, loans 98, PAYE 100 (in modes "A" and "N" the PAYE, else its ZWG figure;
// in the two-currency modes the ZWG figure, the local PAYE), US$ PAYE 111, US$ union 115, US$ short time 116. Over past periods the year's deduction
// rows hold these codes already (the pay update writes them), so they are not posted again.
void postdedncodes();

// One amount of code `code` posted by its place in topcodes(): places 1 to 4 into rowamt1 ..
// rowamt4, the places after into `codetotals` from its first entry; a code not listed adds
// nothing. True when posted (the employee is then selected).
bool topcodepost(int code, long double amount, std::vector<long double>& codetotals);
// The employee's QVYTDTOTALS row of a month (key company, employee, month) written afresh:
// y10month and y10seq the month, y10desc its caption, y10amt1 .. y10amt3 the amounts, y10amt4
// their sum, y10amt5 the fourth. A failed write throws, naming the employee, so the run ends
// without keeping anything.
void ytdtotalsrow(int month, const QString& caption, const std::array<long double, 4>& amounts);

// ---- report 49: the account file ----------------------------------------------------------------
// The account line of the employee in hand: an employee paid in cash ("C") or by cheque ("Q") is
// skipped; one paid by the run's method (ctx().p7flag83, "A" any method) is selected, counted into
// commonrun().paycount, his net (ctx().m1net) added to commonrun().accounttotal and his line
// (writeaccountline: account, number without blanks, surname, net) kept in commonrun().accountlines.
void accountrecord();
// The account file of the run in hand: the head line (company name, "Payroll"), the employees'
// lines and the total line ("Total", the total "##0.00"), each ended by CR LF, written whole to
// `path`. False with `error` when it could not be written; the file that was there is then kept.
bool writeAccountFile(const QString& path, QString* error);

} // namespace qv
