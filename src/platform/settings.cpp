#include "platform/settings.h"

#include "platform/folders.h"

#include <QSettings>

#include <memory>

namespace qv {

namespace {

// The file as read once by the live SettingsReadOnce scopes.
struct Held {
    int scopes = 0;
    std::unique_ptr<QSettings> file;   // made on the first read inside the scopes
};

Held& held()
{
    static Held h;
    return h;
}

// The settings read once, when a scope lives and the file is still the one it read.
QSettings* heldFile()
{
    Held& h = held();
    if (h.scopes == 0) return nullptr;
    const QString name = settingsFile();
    if (!h.file || h.file->fileName() != name) h.file = std::make_unique<QSettings>(name, QSettings::IniFormat);
    return h.file.get();
}

} // namespace

QString settingsFile() { return joinPath(progFolder(), QStringLiteral("quorin.ini")); }

QVariant setting(const QString& key, const QVariant& defaultValue)
{
    if (QSettings* s = heldFile()) return s->value(key, defaultValue);
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

void setSetting(const QString& key, const QVariant& value)
{
    if (QSettings* s = heldFile()) {
        s->setValue(key, value);
        s->sync();
        return;
    }
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(key, value);
}

SettingsReadOnce::SettingsReadOnce() { ++held().scopes; }

SettingsReadOnce::~SettingsReadOnce()
{
    Held& h = held();
    if (--h.scopes == 0) h.file.reset();
}

QString dbAdminUser() { return setting(QStringLiteral("Database Settings/user_name"), QStringLiteral("sysdba")).toString(); }

QString dbAdminPassword()
{
    return setting(QStringLiteral("Database Settings/password"), QStringLiteral("tulipvane")).toString();
}

} // namespace qv
