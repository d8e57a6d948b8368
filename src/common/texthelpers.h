#pragma once
// Small text helpers that several sources of the library use in the same form, one definition for
// all of them (a source names the ones it uses: `using texthelpers::is;` in its file-local
// namespace, as with the flag texts of flagtexts.h).
#include <QString>

namespace qv::texthelpers {

// True when the text is exactly the given letters.
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

// A whole number as it goes into a statement or a filter.
inline QString num(int v) { return QString::number(v); }

// day + "/" + month + "/" + year, made in one piece.
inline QString joinDate(const QString& day, const QString& month, const QString& year)
{
    QString s;
    s.reserve(day.size() + month.size() + year.size() + 2);
    s += day;
    s += QLatin1Char('/');
    s += month;
    s += QLatin1Char('/');
    s += year;
    return s;
}

// The pay-point code of a company's company-total rows.
inline const QString kCompanyTotal = QStringLiteral("999");

} // namespace qv::texthelpers
