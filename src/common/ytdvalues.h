#pragma once
// The value of a year-to-date earnings line (QVYTDALLOW) for the readers that take one figure per
// line. A line stored with an amount keeps it in Y1AMT. A line stored by its quantity alone (the
// allowance generation gives an overtime code its hours and no amount) keeps Y1AMT 0: pay
// generation valued it into its local amount (Y1RTGSAMT), or for a US$ line its US$ amount
// (Y1NSTAMT), and that is its value.
#include <QString>

namespace qv {

// The line's value as an SQL expression over the columns of QVYTDALLOW; `alias` is the table's
// alias with its dot ("y.") or empty.
inline QString ytdAllowValue(const QString& alias = QString())
{
    const QString amt = alias + QStringLiteral("y1amt"), rtgs = alias + QStringLiteral("y1rtgsamt"), nst = alias + QStringLiteral("y1nstamt");
    return QStringLiteral("(case when coalesce(%1, 0) <> 0 then %1 when coalesce(%2, 0) <> 0 then %2 else coalesce(%3, 0) end)").arg(amt, rtgs, nst);
}

} // namespace qv
