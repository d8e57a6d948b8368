#include "platform/settings.h"

#include "platform/folders.h"

#include <QSettings>

namespace qv {

QString settingsFile() { return joinPath(progFolder(), QStringLiteral("quorin.ini")); }

QVariant setting(const QString& key, const QVariant& defaultValue)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

void setSetting(const QString& key, const QVariant& value)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(key, value);
}

QString dbAdminUser() { return setting(QStringLiteral("Database Settings/user_name"), QStringLiteral("sysdba")).toString(); }

QString dbAdminPassword()
{
    return setting(QStringLiteral("Database Settings/password"), QStringLiteral("tulipvane")).toString();
}

} // namespace qv
