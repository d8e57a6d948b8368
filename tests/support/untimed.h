#pragma once
// A print or file made twice differs only in the time of day it was run on ("Run on 20/12/2026 at
// 16:42", a "TIME" cell, a footer "16:42:07"): these give its text with every time of day masked,
// so two runs a minute apart still compare equal to the character.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvtest {

inline QString untimed(QString text)
{
    static const QRegularExpression timeOfDay(QStringLiteral("(?<![\\d:])\\d{1,2}:\\d\\d(:\\d\\d)?(?![\\d:])"));
    return text.replace(timeOfDay, QStringLiteral("hh:mm"));
}

inline QStringList untimed(QStringList lines)
{
    for (QString& line : lines)
        line = untimed(line);
    return lines;
}

// Bytes kept as they are (Latin-1 maps each byte to one character and back).
inline QByteArray untimed(const QByteArray& bytes) { return untimed(QString::fromLatin1(bytes)).toLatin1(); }

// A sheet's rows.
inline std::vector<QStringList> untimed(std::vector<QStringList> rows)
{
    for (QStringList& row : rows)
        row = untimed(row);
    return rows;
}

} // namespace qvtest
