// Leave-type names and the leave flag letters.
#include "codes/leavetypes.h"

#include "common/context.h"

namespace qv {

namespace {

struct LeaveFlag {
    const char* name;
    const char* letter;
};
const LeaveFlag kLeaveFlags[] = {
    {"Normal", "N"}, {"Maternity", "M"}, {"Study", "U"}, {"Funeral", "F"}, {"Special", "S"}, {"Sick", "I"},
};

} // namespace

// Compares letter case and blanks too, so "sick" or an empty name falls through to "H".
QString leaveFlagOf(const QString& name)
{
    for (const LeaveFlag& f : kLeaveFlags)
        if (name == QLatin1String(f.name))
            return QString::fromLatin1(f.letter);
    return QStringLiteral("H");
}

// lvedesc must already hold the wanted leave type, since nothing is read here.
void d16leavetype() { ctx().p7flag34 = leaveFlagOf(ctx().lvedesc); }

} // namespace qv
