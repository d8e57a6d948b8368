#pragma once
// The date the program takes as today: the machine's, unless one was pinned. The tests pin it, so
// that a company of an earlier tax year stays within the years Start of Pay will start (three years
// back from today) whatever the day they run on.
#include <QDate>

namespace qv {

QDate today();
// Pins today to `date`; an invalid date goes back to the machine's.
void pinToday(const QDate& date);

}  // namespace qv
