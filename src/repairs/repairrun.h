#pragma once
// The one scope a data repair runs in:
//
//     qv::RepairRun run(QStringLiteral("Are you sure you want to Reset Edit Modes?"),
//                       QStringLiteral("Reset Edit Modes now complete"));
//     const qv::RepairOutcome outcome = run.exec([&](qv::RepairRun& r) {
//         r.progress().start(total);
//         ... the repair's statements and posts (a refused statement throws) ...
//     });
//
// The question is asked first (none when it is empty); No ends the run with nothing changed.
// Then the company's major-run lock is taken (held elsewhere: the override question is put and
// nothing runs) and every write of the body goes into one transaction of the data module. The body
// ends well and the run commits whole, after which the closing text is shown; or the body (or the
// commit) fails: every write is rolled back, the failure is shown once, and no closing text
// follows. A body that finds nothing to change may say so with nothingToDo(text): its writes (if
// any) are rolled back and that text is shown in place of the closing one.
//
// Started inside another run (a repair that pay generation calls), the scope joins that run's
// transaction: it takes no lock, asks nothing, shows nothing and lets a failure go on to the
// caller's run, which then fails whole.
#include "platform/progress.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace qv {

enum class RepairOutcome {
    Done,         // committed (or, inside another run, left to it)
    Declined,     // the operator answered No
    Held,         // another station's major run holds the lock
    NothingToDo,  // the body found nothing to change
    Failed,       // rolled back; the failure was shown
};

class RepairRun {
public:
    RepairRun(QString question, QString closing);

    RepairOutcome exec(const std::function<void(RepairRun&)>& body);

    // The run's progress (the program's shared one).
    Progress& progress();
    // Nothing to change: the run ends without writing, showing `text` (none when empty).
    void nothingToDo(const QString& text = QString());
    // The text shown after a good commit, when the body has learnt it only while running.
    void setClosing(const QString& text) { closing_ = text; }
    // The failure text of a Failed run.
    QString failure() const { return failure_; }

private:
    QString question_;
    QString closing_;
    QString failure_;
    bool nothing_ = false;
    QString nothingText_;
};

// The same in one call.
RepairOutcome runRepair(const QString& question, const QString& closing, const std::function<void(RepairRun&)>& body);

// The pay-point and employee ranges of a repair's pass over the employees (an empty end is open).
// Pay points are stored right-justified in three characters, employee numbers in five.
struct StaffRange {
    QString fromPpt, toPpt, fromEmp, toEmp;
};
// The conditions of the range on QVMASTER (" and m1ppt >= ?" ...), their values appended to `binds`.
QString staffRangeCondition(const StaffRange& range, QVariantList& binds);

} // namespace qv
