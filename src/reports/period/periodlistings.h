#pragma once
// Period listings of the Common Reports whose figures the run's walk has put on the pay-master
// work rows (QVPMASTER, the rows the walk marked p5fmedaid "Y"), beside what each reads for itself
// by grouped statements of this company:
//
//   report 18 over a range  Tqvqjsaving   "YTD Savings Report": grade, ID number, net savings
//                                          (normal + extra - drawings), the current deduction
//                                          (m3savings), normal savings (deduction 95), extra
//                                          savings (deduction 26) and drawings (allowance 9) of the
//                                          range. Printed only.
//   report 19 over a range  Tqvqjdiff     "YTD Comparison of Transactions, Allowances and Dedns":
//                                          salary, allowances, gross, net, sundry and standard
//                                          deductions from the history against the year's
//                                          allowance and deduction rows, "*" where the two differ,
//                                          and the absent flag.
//   report 27               Tqvqdytdbots  "Botswana Annual Tax Return": ID number, passport, job,
//                                          start and end dates, gross and PAYE of the range (of
//                                          the period for the current scope).
//   report 28 over a range  Tqvqdysumbonus "YTD Earnings with Bonus": the history's net salary,
//                                          gross, benefits, PAYE, deductions and net summed per
//                                          employee (one grouped statement), the allowances and
//                                          bonus (allowance type "X") of the year's rows.
//
// Each layout is a table of its columns walked by the column builders (printed and spreadsheet),
// per pay point with pay-point and company totals; lines are in pay-point and number order.
// Nothing is written.
#include "reports/engine/engineframe.h"

#include <QHash>
#include <vector>

namespace qv {

inline const QString kSavingsTitle = QStringLiteral("YTD Savings Report");
inline const QString kYtdDiffTitle = QStringLiteral("YTD Comparison of Transactions, Allowances and Dedns");
inline const QString kBotswanaTitle = QStringLiteral("Botswana Annual Tax Return");
inline const QString kSumBonusTitle = QStringLiteral("YTD Earnings with Bonus");

// Openers (they create the layout form and run the preparer) and preparers.
bool printsavings();
bool prepsavings();
bool printytddiff();
bool prepytddiff();
bool printbotswana();
bool prepbotswana();
bool printytdsumbonus();
bool prepytdsumbonus();

// The mark of report 19 between a history figure and the year's: "*" when they differ at cents.
QString diffMark(double history, double ytd);

// ---- reports whose figures the run reads for the company before its walk ----
//
//   report 50 (current)  Tqvqjstore   "Stores Dedns": each employee's stores valued in memory
//                                      (quantity x the item's selling price, in cents; the sundry
//                                      column's amount as it stands): number, first name, value,
//                                      the quantities of items 1 to 30, surname and "Not working"
//                                      for an employee not working this period; item names on
//                                      headings 1 to 29. The spreadsheet: number, first name,
//                                      surname, value and every item's quantity.
//   report 53            Tqvqfdedns   "Days Worked": the net time of each of the twelve months of
//                                      the run's month list (latest first), from the history rows
//                                      by their pay date, and their total; headings "Per n" over
//                                      "mm/yy", blank beyond the months listed.
//   report 54            Tqvqdarrear  "Current Arrears Report": arrears brought forward
//                                      (m1arrears), paid back and net pay of the history from the
//                                      arrears start, this period's net, paid now and the arrears
//                                      carried forward.
//
// The figures of every employee of the company, by trimmed number, read by grouped statements:
// report 50 [value, quantity 1 .. 50]; 53 [month 1 .. 12]; 54 [brought forward, paid back, net,
// this period's net, paid now, carried forward, 1 when he belongs on the report]; 51 as
// mandevFigures. The walk selects
// by them (listingSelects) and the listing prints them; nothing is written.
QHash<QString, std::vector<double>> listingFigures(int reportno);
bool listingSelects(int reportno, const std::vector<double>& figures);

inline const QString kStoresTitle = QStringLiteral("Stores Dedns");
inline const QString kDaysWorkedTitle = QStringLiteral("Days Worked");
inline const QString kArrearsTitle = QStringLiteral("Current Arrears Report");

bool printstores();
bool prepstores();
bool printdaysworked();
bool prepdaysworked();
bool printarrears();
bool preparrears();

//   report 52 ("YTD Control Totals", menu option "Y")  Tqvqdcontrol: the code lines the run's
//                                      control-totals pass left in the work table (QVTEMP, this
//                                      company's): allowances and deductions side by side, each
//                                      with its code, caption, count and amounts, blank where an
//                                      amount is 0; local amounts alone (QuickRep1) or the US$
//                                      ones beside them (QuickRep3); every column in the
//                                      spreadsheet. The total lines 408 to 413 are lines of their
//                                      own, so nothing is summed again. "By Pay Point" or "By
//                                      Company" by the pay-point box.
//   report 51 over a range  Tqvqdymandev "YTD Manpower Development Fund": per employee the
//                                      range's gross, benefits and company contributions (pension,
//                                      second pension, NSSA, medical aid), their total cost, the
//                                      Mandev levy (1 per cent of the total cost) and the standards
//                                      levy (half a per cent of gross plus benefits), each period
//                                      in the currency the box asks (two-currency periods
//                                      converted at their own rate); with "Both" the local and US$
//                                      blocks side by side (QuickRep3). The levy columns show by
//                                      p7flag37 and p7flag57. The spreadsheet lists the employees
//                                      with "Print Each Pay Point" "Yes", otherwise a line per pay
//                                      point.
//   report 26 over a range with "Excel Pay Point Totals" "Yes"  Tqvqdysumearn: "YTD Gross by Actual
//                                      Pay Point" (printed, QuickRep3) and "YTD Summarised Earnings"
//                                      (spreadsheet, QuickRep4): per pay point the history rows were
//                                      paid under (t1ppt) each employee's gross and company
//                                      contribution (t1cdedns) of the range, one grouped statement;
//                                      the employees the walk selected by their range totals.
inline const QString kYtdSumEarnTitle = QStringLiteral("YTD Summarised Earnings");
bool printytdsumearn();
bool prepytdsumearn();
// Report 26's range totals of each employee of the company: [gross, company contribution].
QHash<QString, std::vector<double>> sumEarnFigures();

inline const QString kYtdControlTitle = QStringLiteral("YTD Control Totals");
inline const QString kMandevTitle = QStringLiteral("YTD Manpower Development Fund");
bool printytdcontrol();
bool prepytdcontrol();
bool printmandev();
bool prepmandev();
// Report 51's figures of one employee: [1 when selected, rowamt1 .. rowamt17] (the levy rule of
// each period read), by trimmed number.
QHash<QString, std::vector<double>> mandevFigures(const QString& currencybox, const QString& usdused);

// The Common Reports run's rules of these listings: report 19's period amounts, report 18's
// savings record over past periods, and the walk's master filters of reports 53 (the days worked)
// and 54 (the arrears of all staff; false: the run's own filter).
void comparerule();
void savingsrecord();
bool daysWorkedMasters();
bool arrearsMasters();

} // namespace qv
