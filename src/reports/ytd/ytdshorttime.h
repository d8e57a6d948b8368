#pragma once
// The YTD Standard Deductions screen's short time (96) and union (94) reports, layout `Tqvqdystd`
// "Standard Dedns by Period", titled "YTD Short Time" and "YTD Union": a line per employee under
// his pay point (a new page per pay point when the page change is asked for): number, surname,
// first name, ID number, then for 96 the short time's quantity and its amount, for 94 the periods
// he paid union dues in and the dues; over a range paid in both currencies the local and US$
// amounts in place of the one amount. Pay-point and company totals.
// The rows: short time from the work rows the screen's run wrote for the range (QVASTD of this
// company); union dues from the history of the range of the employees the run marked (one grouped
// statement). Nothing is written.
#include "reports/engine/engineframe.h"

namespace qv {

// Whether the local and US$ columns replace the one amount: a range paying both currencies
// (rangecurrency "N"), or rows with local amounts and rows with US$ amounts.
bool ytdShortTimeBothColumns(const QString& rangecurrency, bool anyLocal, bool anyUsd);

// The report of the screen's number (ctx().reportno, 94 or 96), printed or (printmode "E") the
// spreadsheet. True when it went out.
bool printytdshorttime(const QString& rangecurrency);

} // namespace qv
