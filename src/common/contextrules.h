#pragma once
// The normalisation rules that the record loaders apply to one-letter switches.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace qv::rules {

// Anything but "Y" becomes "N".
inline void onlyYes(QString& s) { if (s != QLatin1String("Y")) s = QStringLiteral("N"); }
// Anything but "N" becomes "Y".
inline void onlyNo(QString& s) { if (s != QLatin1String("N")) s = QStringLiteral("Y"); }
// An empty value takes the default.
inline void emptyTo(QString& s, const char* def) { if (s.isEmpty()) s = QString::fromLatin1(def); }
// A value outside the list takes the default.
inline void inList(QString& s, std::initializer_list<const char*> allowed, const char* def)
{
    for (const char* a : allowed)
        if (s == QLatin1String(a))
            return;
    s = QString::fromLatin1(def);
}
// Empty once blanks are removed.
inline bool blank(const QString& s) { return s.trimmed().isEmpty(); }

} // namespace qv::rules
