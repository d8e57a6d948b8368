#include "common/outputnotices.h"

#include "common/session.h"
#include "platform/dialogs.h"

#include <QDir>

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
        hold->collect(path);
        return;
    }
    dialogs().message(writtenNotice(path, sheet));
}

OutputNoticeHold::OutputNoticeHold() : outer_(noticeholds().inner) { noticeholds().inner = this; }

OutputNoticeHold::~OutputNoticeHold() { noticeholds().inner = outer_; }

} // namespace qv
