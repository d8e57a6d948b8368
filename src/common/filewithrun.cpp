#include "common/filewithrun.h"

#include "common/runtransaction.h"
#include "db/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <exception>
#include <stdexcept>

namespace qv {

namespace {

std::function<void(FileStep)>& stepHook()
{
    static std::function<void(FileStep)> hook;
    return hook;
}

void stepStarts(FileStep step)
{
    if (stepHook()) stepHook()(step);
}

// A name beside `path` that no file has yet, for the old file while the new one goes into place.
QString asideName(const QString& path)
{
    for (int n = 1;; ++n) {
        const QString name = path + QStringLiteral(".old%1").arg(n);
        if (!QFileInfo::exists(name)) return name;
    }
}

QString reasonOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void setFileStepHook(std::function<void(FileStep)> hook) { stepHook() = std::move(hook); }

FileWithRun writeFileWithRun(const QString& path, const QByteArray& bytes, const std::function<void()>& writes)
{
    FileWithRun result;
    const auto fail = [&result](FileStep step, const QString& reason) {
        result.failed = step;
        result.reason = reason;
        return result;
    };

    // 1. The new contents under a temporary name in the target's folder (so the rename stays on one disc).
    if (QFileInfo(path).isDir()) return fail(FileStep::Write, path + QStringLiteral(" is a folder"));
    QTemporaryFile fresh(path + QStringLiteral(".XXXXXX"));
    try {
        stepStarts(FileStep::Write);
        if (!fresh.open()) return fail(FileStep::Write, fresh.errorString());
        if (fresh.write(bytes) != bytes.size() || !fresh.flush()) return fail(FileStep::Write, fresh.errorString());
        fresh.close();
    } catch (const std::exception& e) {
        return fail(FileStep::Write, reasonOf(e));
    }

    RunTransaction run;
    // 2. The run's writes, not yet committed.
    try {
        stepStarts(FileStep::Writes);
        writes();
    } catch (const std::exception& e) {
        return fail(FileStep::Writes, reasonOf(e));   // leaving the scope rolls the writes back
    }

    // 3. The old file aside, the new one into its place.
    const bool hadOld = QFileInfo::exists(path);
    const QString aside = hadOld ? asideName(path) : QString();
    bool movedOld = false, placedNew = false;
    const auto putBack = [&] {
        if (placedNew) QFile::remove(path);
        if (movedOld) QFile::rename(aside, path);
    };
    try {
        stepStarts(FileStep::Place);
        if (hadOld && !(movedOld = QFile::rename(path, aside))) return fail(FileStep::Place, QStringLiteral("the old file could not be replaced"));
        if (!(placedNew = QFile::rename(fresh.fileName(), path))) {
            putBack();
            return fail(FileStep::Place, QStringLiteral("the new file could not be renamed into place"));
        }
        fresh.setAutoRemove(false);
    } catch (const std::exception& e) {
        putBack();
        return fail(FileStep::Place, reasonOf(e));
    }

    // 4. The run's commit; when it fails the old file comes back.
    try {
        stepStarts(FileStep::Commit);
        run.commit();
    } catch (const std::exception& e) {
        if (!run.finished()) run.rollback();
        putBack();
        return fail(FileStep::Commit, reasonOf(e));
    }
    if (movedOld) QFile::remove(aside);
    return result;
}

} // namespace qv
