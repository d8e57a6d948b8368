/*
 * Gives the pinned date while it is valid, otherwise the machine's current date.
 */
#include "platform/clock.h"

namespace qv {
namespace {
QDate& pinned()
{
    static QDate d;
    return d;
}
}  // namespace

QDate today() { return pinned().isValid() ? pinned() : QDate::currentDate(); }

void pinToday(const QDate& date) { pinned() = date; }

}  // namespace qv
