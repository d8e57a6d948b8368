#pragma once
// A file that a run writes together with its table writes (a transfer file and the marks and totals
// that go with it): both are kept, or neither.
//
//     qv::FileWithRun r = qv::writeFileWithRun(path, bytes, [&] { ... the run's writes ... });
//     if (!r.ok()) ... r.reason ...
//
// The steps: the new contents are written beside the target under a temporary name; the writes run
// in one RunTransaction; the old file, when there is one, steps aside under a name of its own and
// the new one is renamed into place; then the run commits. A failure at any step undoes the steps
// before it: the transaction rolls back, the new file goes and the old one gets its name back.
// Inside an outer run the commit is the outer run's (RunTransaction nests); the file is then in place
// before that commit.
#include <QByteArray>
#include <QString>

#include <functional>

namespace qv {

enum class FileStep { None, Write, Writes, Place, Commit };

struct FileWithRun {
    FileStep failed = FileStep::None;   // the step that failed; None when all went through
    QString reason;                     // what went wrong, for the operator
    bool ok() const { return failed == FileStep::None; }
};

FileWithRun writeFileWithRun(const QString& path, const QByteArray& bytes, const std::function<void()>& writes);

// For tests of the runs that use it: called as each step starts; a hook that throws fails that step
// the way a full disc, a locked file or a lost connection would.
void setFileStepHook(std::function<void(FileStep)> hook);

} // namespace qv
