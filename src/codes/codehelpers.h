#pragma once
// Small helpers that several sources of the library use in the same form, one definition for all
// of them (a source names the ones it uses: `using codehelpers::yesNo;` in its file-local
// namespace, as with the flag texts of common/flagtexts.h).
#include <QString>

namespace qv::codehelpers {

// The allowance types whose codes carry a rate: "D", "O", "T" and "N".
inline bool carriesRate(const QString& type)
{
    return type == QLatin1String("D") || type == QLatin1String("O") || type == QLatin1String("T") ||
           type == QLatin1String("N");
}

// "Yes" for the flag "Y", "No" for anything else.
inline QString yesNo(const QString& flag) { return flag == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"); }

// The positions of the minimum-wage table (ctx().necwagetable, positions 1..16).
inline constexpr int kPositions = 16;

} // namespace qv::codehelpers
