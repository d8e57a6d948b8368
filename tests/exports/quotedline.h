#pragma once
// A line of an exported file as the tests expect it: every field quoted, a quote inside a field
// doubled, padded with empty fields to the file's width, ended by CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exporttest {

inline QByteArray line(QStringList cells, int width)
{
    while (cells.size() < width) cells << QString();
    QString s;
    // Every field quoted, a quote inside a field doubled.
    for (int i = 0; i < cells.size(); ++i)
        s += (i ? "," : "") + QStringLiteral("\"") + QString(cells[i]).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
    return s.toLatin1() + "\r\n";
}

} // namespace exporttest
