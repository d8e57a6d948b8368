#pragma once
// The whole content of a file the backup tests wrote, or nothing when it cannot be read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace backuptest {

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace backuptest
