#pragma once
// Rules of the range dialogs that need no window: the years the period dialog offers and how a
// chosen or stepped year is taken, and how a pick keeps a range in order.
#include <QString>
#include <QStringList>

namespace qv {

// Every year from the company's tax year + 1 down to 2010, newest first; from the given current
// year + 1 when the company has no tax year. Never empty: at least 2010.
QStringList periodYearList(int c2taxyear, int currentyear);

// The year a choice in the list makes the viewed year: a year of the list is taken as it is; any
// other text is bounded as the shared year chooser bounds it.
QString chosenYear(const QString& text, const QStringList& years);
// One year back from a year of the list (2010 gives 2009); any other text as the shared step back.
QString yearOneBack(const QString& text, const QStringList& years);

// Compares two codes of a range (pay points, cost centres, employee numbers): as numbers when both
// are whole numbers, else as texts without surrounding blanks. Negative, 0 or positive.
int compareRangeCodes(const QString& a, const QString& b);

// One end of a range (its code and the text shown beside it).
struct RangeEnd {
    QString& code;
    QString& text;
};
// A pick of one end: it takes the picked code and text, and the other end moves along with it when
// the range would otherwise run backwards (`pickedFrom`: the picked end is the first one).
void pickRangeEnd(RangeEnd picked, RangeEnd other, bool pickedFrom, const QString& code, const QString& text);

} // namespace qv
