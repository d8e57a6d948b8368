/*
 * Works out the root folder and builds the fixed folders from it. The root is looked up on each
 * call: the override first, then QUORIN_ROOT, then the home folder.
 */
#include "platform/folders.h"

#include <QDir>

namespace qv {

namespace {
QString& overrideRoot()
{
    static QString r;
    return r;
}
} // namespace

QString rootFolder()
{
    QString r = overrideRoot();
    if (r.isEmpty()) r = qEnvironmentVariable("QUORIN_ROOT");
    if (r.isEmpty()) r = QDir::homePath() + QStringLiteral("/quorin");
    while (r.size() > 1 && r.endsWith('/')) r.chop(1);
    return r;
}

void setRootFolder(const QString& f) { overrideRoot() = f; }

// Slashes are trimmed only where the pieces meet, so joinPath("/a/", "/b") gives "/a/b" and a
// leading slash of the first piece survives. An empty piece returns the other unchanged.
QString joinPath(const QString& a, const QString& b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    QString l = a, r = b;
    while (l.endsWith('/')) l.chop(1);
    while (r.startsWith('/')) r.remove(0, 1);
    return l + '/' + r;
}

QString filesFolder() { return joinPath(rootFolder(), QStringLiteral("files")); }
QString progFolder() { return joinPath(rootFolder(), QStringLiteral("progfiles")); }
QString photosFolder() { return joinPath(rootFolder(), QStringLiteral("photos")); }
QString screenshotsFolder() { return joinPath(filesFolder(), QStringLiteral("Screenshots")); }

bool ensureRootFolders()
{
    QDir d;
    for (const QString& f : {rootFolder(), filesFolder(), progFolder(), photosFolder(), screenshotsFolder()})
        if (!d.mkpath(f)) return false;
    return true;
}

} // namespace qv
