#pragma once
// The YTD Standard Deductions screen's short time report (96), layout `Tqvqdystd` "Standard Dedns
// by Period", titled "YTD Short Time": the work rows the screen's run wrote for the range (QVASTD
// of this company), a line per employee under his pay point (a new page per pay point when the
// page change is asked for): number, surname, first name, ID number, the short time's quantity
// and its amount; over a range that paid short time in both currencies, its local and US$ amounts
// in place of the one amount. Pay-point and company totals. Read with one statement; nothing is
// written.
#include "reports/engineframe.h"

namespace qv {

// Whether the local and US$ columns replace the one amount: a range paying both currencies
// (rangecurrency "N") or any US$ short time among the rows.
bool ytdShortTimeBothColumns(const QString& rangecurrency, bool anyUsd);

// The report of the work rows, printed or (printmode "E") the spreadsheet. True when it went out.
bool printytdshorttime(const QString& rangecurrency);

} // namespace qv
