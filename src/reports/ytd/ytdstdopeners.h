#pragma once
// The openers the YTD Standard Deductions screen calls by its report number, over the range of
// periods and the pay-master rows marked for printing (p5fmedaid "Y"), as the Common Reports run
// leaves them. Each runs the year's layout of this engine under the Common Reports number whose
// layout it is, and gives the request its own number back afterwards:
//   88 second pension, 90 pension       -> "Pension Dedns by Period" (as reports 10 and 4)
//   9 union, 94 union                   -> "YTD Union Report" (as report 14 over a range)
//   92 with the NEC return letter "S"   -> "YTD NEC Report" (as report 9); "B" -> "YTD NEC
//                                          Construction Report" (as report 13)
//   91 NEC                              -> "YTD NEC Report"
//   93 medical aid, 96 short time       -> the year's medical aid and short time reports
// Any other number (92 with another letter) is not in this version; 83, 93 and 191 print from the
// screen's own layouts (reports/ytd/ytdmedaid.h, reports/ytd/ytdnssap4.h).
#include <QString>

namespace qv {

// The Common Reports number whose layout a YTD Standard Deductions report prints (0: none).
int ytdStdLayoutReport(int reportno, const QString& necletter);

// printytdstd (88, 90, 91, 94, 96), printytdunion (9), printytdnecstd / printytdneccon (92 "S"/"B"),
// printfuneral (93): the screen's report number in ctx().reportno, scope "P". True when it went out;
// a number without a layout says it is not in this version.
bool printytdstdreport(const QString& necletter = {});

} // namespace qv
