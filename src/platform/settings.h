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

// While one lives (a run holds one), the settings file is read once and every setting() is
// answered from what was read; setSetting() writes the file at once, as outside. Scopes nest.
// A change another program makes to the file meanwhile is seen after the outermost scope ends.
class SettingsReadOnce {
public:
    SettingsReadOnce();
    ~SettingsReadOnce();
    SettingsReadOnce(const SettingsReadOnce&) = delete;
    SettingsReadOnce& operator=(const SettingsReadOnce&) = delete;
};

QString dbAdminUser();
QString dbAdminPassword();

} // namespace qv
