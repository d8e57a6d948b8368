#pragma once
// Report 2 of the YTD Standard Deductions screen over a range that paid both currencies,
// `Tqvqdytransummary` "Payroll Summary by Period" in its two-currency form: one line per employee
// the screen's run marked in the pay master (p5fmedaid "Y"), with the local and the US$ sums of the
// range that the run posted there: local salary (P6BTOTAL1), allowances (P6TOTAL2), gross
// (P6BTOTAL2), benefits (P5AMT9), PAYE (P5AMT10), standard (P5AMT11) and sundry (P5AMT12)
// deductions and net (P5AMT13); US$ salary, allowances, benefits, gross, standard and sundry
// deductions, PAYE and net (P5AMT1 .. P5AMT8). Pay-point and company totals are the sums of the
// lines printed.
#include <QString>

namespace qv {

inline const QString kTranSummaryBothTitle = QStringLiteral("ZWG and US$ Payroll by Period");

// Prints (or writes the spreadsheet of, by ctx().printmode) the marked pay-master rows. True when
// the report went out.
bool printtransummaryboth();

} // namespace qv
