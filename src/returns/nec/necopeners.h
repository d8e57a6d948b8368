#pragma once
// The report engine's openers of the NEC returns by grade over a range of periods, for the
// year-to-date standard deductions screen (report 92): they take the request of the company context
// (c2comp, viewyear, fromperiod, toperiod, necindustry, printmode and the output file names) and
// hand the filled return to the standard headings and output (n114pdatehds).
namespace qv {

// The engineering ("E") or transport return of the QVNECENG rows that the screen's own preparation
// wrote for the company. False when nothing went out.
bool printnecengtransport();

// The clothing industry return: its preparation fills the company's QVNECENG rows for the chosen
// periods (every employee of the company's own council), then the return goes out. When no grade
// carries dues: "There are no records to Print" and nothing goes out. False when nothing went out.
bool printnecclothing();

} // namespace qv
