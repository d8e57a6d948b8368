#pragma once
// Program settings kept in <root>/progfiles/quorin.ini. Among them the database server's
// administrator user and password: their defaults are the established values, and they are
// never logged or shown.
#include <QString>
#include <QVariant>

namespace qv {

QString settingsFile();
QVariant setting(const QString& key, const QVariant& defaultValue = {});
void setSetting(const QString& key, const QVariant& value);

QString dbAdminUser();
QString dbAdminPassword();

} // namespace qv
