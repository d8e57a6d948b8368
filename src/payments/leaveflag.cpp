/*
 * Turns the leave letter in the session's LeaveFlag into a name and a yes/no answer, in place. The
 * caller sets leaveletter first and reads all three fields afterwards.
 */
#include "payments/leaveflag.h"

#include "common/session.h"

namespace qv {

namespace {

struct LeaveKind {
    const char* letter;
    const char* name;
};
// The letters of leave that mean the employee is away, with the name of each.
constexpr LeaveKind kKinds[] = {
    {"M", "Maternity"}, {"U", "Study"}, {"F", "Funeral"}, {"S", "Special"}, {"I", "Sick"},
};

} // namespace

LeaveFlag& leaveflag() { return currentSession().kept<LeaveFlag>(); }

void h80leaveflag()
{
    LeaveFlag& l = leaveflag();
    // Only the empty test trims: " M" matches no table letter and ends as "N".
    if (l.leaveletter.trimmed().isEmpty() || l.leaveletter == QLatin1String("H")) {
        l.leavename = QStringLiteral("Normal");
        l.onleave = QStringLiteral("No");
        l.leaveletter = QStringLiteral("H");
        return;
    }
    for (const LeaveKind& k : kKinds) {
        if (l.leaveletter == QLatin1String(k.letter)) {
            l.leavename = QLatin1String(k.name);
            l.onleave = QStringLiteral("Yes");
            return;
        }
    }
    // A repeated call is stable, since "N" is not in the table and lands here again.
    l.leavename = QStringLiteral("Normal");
    l.onleave = QStringLiteral("Yes");
    l.leaveletter = QStringLiteral("N");
}

} // namespace qv
