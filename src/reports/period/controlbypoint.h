#pragma once
// "Control Totals Report by Pay Point": the company's control sheet printed once for every pay
// point of a pay period that has totals (QVCOTOTS) in the chosen range, each block with its own
// totals row and control lines, the company block (pay point "999") last. Viewing writes nothing:
// the pay points are chosen in memory, the converted amounts and the currency split of lines of
// 2021 are worked out for the output only.
#include <QString>
#include <QStringList>

namespace qv {

// The pay points printed for (year, period): those with a QVCOTOTS row of the period between
// from and to (an empty bound is open; either as a box shows it or as it is stored), in code
// order and in the stored form of the key, then "999".
QStringList controlPayPoints(int year, int period, const QString& from, const QString& to);

// The print step (a10preview): the blocks of period ctx().toperiod of ctx().viewyear for the
// range ctx().fromppt..ctx().toppt to ctx().printmode's output: "P" preview, "F" the PDF file of
// the current file name, "E" the spreadsheet of every pay point's control lines. True when it
// went out; failures are shown.
bool printcontrolbypoint();

} // namespace qv
