#pragma once
// Set-based statements and counts of the Common Reports around a run: the print marks of the pay
// masters, cost centres and pay points, the history's sixteen work amounts (t1amt1 .. t1amt16)
// cleared and filled with the amounts a 2024 report prints in ZWG, the latest month with imported
// ZIMRA figures and the year's distinct-employee counts per pay point and per code.
//
// Every statement names the company (ctx().c2comp) and takes its values bound; column names are
// the program's own. They run on the data module's connection, so inside a run they are part of
// the run's transaction.
#include "common/convertcontrols.h"   // kZigDivisor

#include <QString>
#include <array>
#include <map>
#include <vector>

namespace qv {

// The conversion switches of the fills: local amounts (`localconvert`), pension, NSSA and medical
// aid amounts (`fundconvert`) and the year-to-date allowance amounts (`convertamts`), "Y" to let a
// ZiG-marked period's amounts be divided. Kept by the session; all "N" at start.
struct ConvertSwitches {
    QString localconvert = QStringLiteral("N");
    QString fundconvert = QStringLiteral("N");
    QString convertamts = QStringLiteral("N");
};
ConvertSwitches& convertSwitches();

// Every pay-master print mark (p5fmedaid) of the company to "N".
void n490resetfmedaid();
// The cost centres' print marks (c1print): "Y" for those of the company's current pay masters,
// "N" for the others.
void n448costsused();
// t1amt1 .. t1amt16 of the company's history rows of viewyear, fromperiod .. toperiod, to 0.
void n542cleart1amts();
// The work amounts of the report's kind (reportno 2, 4, 10, 25, 91, 93, 96, 101) for each period
// 1 .. toperiod of viewyear, converted to ZWG where the period is ZiG-marked, its mode allows it
// and the kind's switch is "Y"; then the report number is recorded (q1lastrepno).
void n545convertrtgs();
// Report 45: the history rows paid in viewyear (its actual year) of the employees who left before
// it, their work amounts cleared and filled as report 2's summary fills them, each row by the
// currency mode and ZiG marks of its own tax year and period.
void convertleaverhistory();
// The report number of the last fill, in the company's settings row (q1lastrepno) and the
// context; a company without a settings row keeps both as they are.
void n544lastrepno(int number);
// One work column of the company's history rows of viewyear and viewperiod: `target` := `source`,
// or `source` / 2498.7242 cut to cents in a ZiG-marked 2024 period not paid in US$ only when
// `convert` is "Y". Column names must be plain names (else refused with a DbError).
void n547just(const QString& target, const QString& source, const QString& convert);
// `target` := `source` in a period of viewperiod paid in both currencies; 0 in a period paid in
// one currency only (mode "N" or "A").
void n555zigmedaid(const QString& target, const QString& source);
// t1amt1 from `first` and t1amt2 from `second` as n547just does, the second not converted for the
// short-time report (reportno 96). Whole: both or neither.
void n556converttwo(const QString& first, const QString& second);
// The ZWL mark of a period of viewyear: "Y" for a 2024 period still paid in ZWL (its company-total
// row not marked as paid with ZiG, c7zigused empty or "N"; one of the first three periods without
// such a row, or of a company kept on ZWL for them, too), "N" for one paid in ZWG, "X" for a later
// period without a row. No period of another year is in ZWL.
QString periodZigMark(int period);

// The one restatement of 2024's ZWL history in ZWG that every report over past periods uses: a
// period still paid in ZWL (periodZigMark "Y") and not paid in US$ only has its local amounts
// divided by 2498.7242 and cut to cents, as the work amounts of the summary, pension, funeral,
// medical aid and short-time reports are filled.
bool zwlPeriod2024(int period);
// The periods of viewyear's from .. to that zwlPeriod2024 takes (none outside 2024).
std::vector<int> zwlPeriods2024(int from, int to);
// A summing statement's term for a local column of the history (null read as 0): the column
// restated in ZWG in the periods `zwlPeriods` (of the row's `periodColumn`), else as stored.
QString zwgTerm(const QString& column, const std::vector<int>& zwlPeriods, const QString& periodColumn = QStringLiteral("t1period"));

// The sixteen work amounts of a history row (entries 1 .. 16; entry 0 unused).
using TranAmts = std::array<long double, 17>;
// The work amounts of employee `number`'s history row of viewyear and `period` (all 0 without one).
TranAmts n592rdtranamts(const QString& number, int period);

// The latest month of viewyear with imported ZIMRA figures, counting down from yearupdates + 1
// (yearupdates for report 158 while pay is not generated): `found` the month as text or "N",
// `raw` the month (0 when none), `month` at least 1. toperiod takes `month`.
struct ZimraMonth {
    QString found = QStringLiteral("N");
    int raw = 0;
    int month = 1;
};
ZimraMonth n484anyzimra();

// The year's distinct employees of the company's history (viewyear, fromperiod .. toperiod) per
// pay point of the pay-point table (ctx().ppttable entries 1 .. pptcount, into pptytdstaff) and
// in all (entry pptcount + 1), each employee once however many pay points he was paid at.
void n531countytdstaff();
// The distinct employees per allowance code (QVYTDALLOW) and per deduction code (QVYTDDEDN) of
// viewyear, fromperiod .. toperiod, for the codes asked; with `partialppt` only the pay points
// fromppt .. toppt. A code without rows counts 0.
std::map<int, int> n533ytdallowances(const std::vector<int>& codes, bool partialppt);
std::map<int, int> n534ytddedns(const std::vector<int>& codes, bool partialppt);
// The pay points of the list (without the company-total row) that have employees not ended before
// the year before viewyear get their print mark (p1print "Y"); true when any pay point has an
// employee whose end year is after that year.
bool n601pptsused();

} // namespace qv
