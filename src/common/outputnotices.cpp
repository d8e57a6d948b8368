/*
 * Tells the user which files were written, either at once in a dialog or, while a run holds the
 * notices, by handing the paths to the innermost OutputNoticeHold. Every reporting function looks
 * up that hold first, through state kept on the current session. Holds form a chain: constructing
 * one puts it in front, and destroying it brings back the one before.
 */
#include "common/outputnotices.h"

#include "common/session.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

// The innermost hold of the session's notices; none while no run holds them.
struct NoticeHolds {
    OutputNoticeHold* inner = nullptr;
};
NoticeHolds& noticeholds() { return currentSession().kept<NoticeHolds>(); }

} // namespace

QString writtenNotice(const QString& path, bool sheet)
{
    return (sheet ? QStringLiteral("Spreadsheet file written: ") : QStringLiteral("PDF file written: "))
           + QDir::toNativeSeparators(path);
}

void reportFileWritten(const QString& path, bool sheet)
{
    if (OutputNoticeHold* hold = noticeholds().inner) {
        // Only the path is collected; the sheet choice made by the caller is not passed on.
        hold->collect(path);
        return;
    }
    dialogs().message(writtenNotice(path, sheet));
}

namespace {
enum class WrittenKind { Pdf, Sheet, Other };
WrittenKind writtenKindOf(const QString& path)
{
    // Lower-casing the suffix makes "PAY.PDF" count as a PDF file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return WrittenKind::Pdf;
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv")) return WrittenKind::Sheet;
    return WrittenKind::Other;
}
} // namespace

QString writtenNotice(const QString& path)
{
    const WrittenKind kind = writtenKindOf(path);
    if (kind == WrittenKind::Other) return QStringLiteral("File written: ") + QDir::toNativeSeparators(path);
    return writtenNotice(path, kind == WrittenKind::Sheet);
}

void reportFileWritten(const QString& path)
{
    if (OutputNoticeHold* hold = noticeholds().inner) {
        hold->collect(path);
        return;
    }
    dialogs().message(writtenNotice(path));
}

void reportDoneAndWritten(const QString& done, const QString& path)
{
    if (OutputNoticeHold* hold = noticeholds().inner) {
        hold->collect(path);
        // The completion message still appears at once under a hold; only the file notice is put
        // off.
        dialogs().message(done);
        return;
    }
    dialogs().message(done + QLatin1Char('\n') + writtenNotice(path));
}

void reportFilesWritten(const QStringList& paths)
{
    if (paths.isEmpty()) return;
    if (OutputNoticeHold* hold = noticeholds().inner) {
        for (const QString& p : paths) hold->collect(p);
        return;
    }
    QStringList lines;
    for (const QString& p : paths) lines << writtenNotice(p);
    dialogs().message(lines.join(QLatin1Char('\n')));
}

// Holds must end in the reverse order of their creation, as scoped objects do, because each
// destructor restores the pointer saved here.
OutputNoticeHold::OutputNoticeHold() : outer_(noticeholds().inner) { noticeholds().inner = this; }

OutputNoticeHold::~OutputNoticeHold() { noticeholds().inner = outer_; }

} // namespace qv
