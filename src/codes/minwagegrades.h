#pragma once
// The NEC minimum-wage table of the company's sector (ctx().necwagetable, positions 1..16): which
// table is loaded (sector code p7sector and the pay date; the tables are in sectorwages.h), the
// check whether a grade is a table grade, and the posting of table grades into QVGRADE when the
// company pays the rates set in the program (q1flag73 "Y").
//
// Every load empties the whole table (codes and all six columns) and the horticulture rate
// first, so nothing a load of another sector or date left behind reaches a grade; a post takes
// every amount of its own position.
#include <QString>

namespace qv {

// Re-reads the settings and loads the table; grades are posted exactly when q1flag73 is "Y".
void f170latestrates();
// Empties the table and keeps `changerates`; runs the sector's loader when q1flag73 is "Y" or
// `changerates` is "N".
void f131checkgraderate(const QString& changerates);
// The whole table (codes, six columns) and the horticulture rate emptied.
void emptyWageTable();
// Codes "    a1", "    a2", "    a3", "    b1" .. "    b5", "    c1", "    c2" at positions 1-10.
void f168setupsgrades();
// necgradefound "Y" (and necgradepos) when m1grade equals, ignoring case, a code of the table
// before its first empty code.
void f171checknecgrade();
// Posts positions 1-10 as grades a1 .. c2 ("Grade a1" ..).
void f133creategrades();
// Posts `agrade` ("Grade " followed by `agrade`) with the amounts of position `icolumn` (1..16).
void f580setgraderate(const QString& agrade, int icolumn);
// Posts one grade: code m1grade, name wagegradedesc, amounts wagenewmin .. wagertgsportion.
// A grade stored under the same code in another letter case is updated, never doubled.
void f134postgrade();
// Sets the posting values from position `pos` of the table (code, `name`, every amount).
void takeWagePosition(int pos, const QString& name);

} // namespace qv
