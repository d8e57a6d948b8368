#pragma once
// ZIMRA's own monthly PAYE and AIDS levy figures per employee (QVZIMRATAX, one row per company,
// employee, tax year and calendar month, imported by the year-to-date reports screen): the
// company-wide filter, whether any figures were imported, one employee's month and the employee's
// year-to-date sums. Inputs and results in the context and the pay registers (payrun.h):
// ytdmode, zimramonths, zmonth, zmonthto, zimralastperiod (payrun()); zimusd .. ytdzimconv,
// zimmonth (payemp()); viewyear, yearupdates, fromperiod, toperiod, periodcalmonth, monthperiod,
// p7flag87, foundflag, resulttext (ctx()).
#include <QString>

namespace qv {

class TextField;

// Filter of qvzimractaxtbl: the viewed year of the current company, then (first match) the month
// zmonth (zimramonths "Y", ytdmode "N"), the months up to yearupdates (zimramonths "Y", ytdmode
// "Y"), or the months of periods fromperiod..toperiod (ytdmode "P"; zmonth, zmonthto set).
QString zimraTaxFilterText();
void e186filterzimratax();
// resulttext "N" when no figures: for ytdmode other than "P" one look under the filter ("Y" when
// any row); for "P" a backwards search from the next generated period (p7flag87 "Y") or the last
// updated one, each period's month alone, ending at the first period with rows (resulttext its
// number) or at period 0. zimralastperiod: the period reached.
void e185anyrecords();
// e185anyrecords; when nothing was found tells the operator for month zmonth, puts entrytext back
// into the box and gives it the focus.
void e184anyzimra(TextField* box);
// The employee's row (c2comp, m1number, viewyear, zmonth) in qvzimrataxtbl: foundflag, figures
// (all 0 when missing).
void e187locatezimratax();
// The current qvzimrataxtbl row into the figures; zimusdtot and zimzwgtot the PAYE plus AIDS levy.
void e188rdzimratax();
// Adds the employee's figures of each updated period's month, each month once, into ytdzimusd,
// ytdzimzwg and ytdzimconv (ZWG divided by the rate of the month's last period); zimmonth marks
// the months counted. The caller zeroes the three sums.
void e197ytdzimra();

inline const QString kNoZimraFigures = QStringLiteral("It does not look like you have imported the Zimra");
inline const QString kNoZimraFiguresMonth = QStringLiteral(" PAYE figures for Month ");

} // namespace qv
