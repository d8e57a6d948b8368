/*
 * Runs a repair body as one all-or-nothing unit, with the question before it and the messages
 * after it. exec either joins a run already active or opens its own, and turns the way the body
 * ends (return, nothingToDo, exception) into a RepairOutcome. staffRangeCondition stands apart and
 * builds a piece of a where clause for such bodies.
 */
#include "repairs/repairrun.h"

#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QVariant>
#include <exception>

namespace qv {

RepairRun::RepairRun(QString question, QString closing) : question_(std::move(question)), closing_(std::move(closing)) {}

Progress& RepairRun::progress() { return qv::progress(); }

void RepairRun::nothingToDo(const QString& text)
{
    nothing_ = true;
    nothingText_ = text;
}

RepairOutcome RepairRun::exec(const std::function<void(RepairRun&)>& body)
{
    failure_.clear();
    nothing_ = false;
    if (RunTransaction::active()) {
        // Part of the caller's run: its transaction, its lock, its messages.
        RunTransaction joined;
        body(*this);
        joined.commit();   // an inner run commits nothing: the outer run does
        return nothing_ ? RepairOutcome::NothingToDo : RepairOutcome::Done;
    }
    if (!question_.isEmpty() && !dialogs().confirm(question_)) return RepairOutcome::Declined;

    // The RunTransaction lives in the inner block below so that it has ended before a message
    // waits for the operator.
    bool held = false;
    {
        RunTransaction run;
        if (!run.takeMajorRunLock()) {
            held = true;
        } else {
            try {
                body(*this);
                if (nothing_)
                    run.rollback();
                else
                    run.commit();
            } catch (const DbError& e) {
                failure_ = e.message();
            } catch (const std::exception& e) {
                failure_ = QString::fromUtf8(e.what());
            }
            if (!failure_.isEmpty()) {
                // An error of the rollback itself is swallowed: failure_ already holds the first
                // cause, and that is the text to show.
                try {
                    run.rollback();
                } catch (const DbError&) {
                }
            }
        }
    }
    progress().finish();
    if (held)
        return RepairOutcome::Held;   // said, with the override when the mark is set

    if (!failure_.isEmpty()) {
        dialogs().error(failure_);
        return RepairOutcome::Failed;
    }
    if (nothing_) {
        if (!nothingText_.isEmpty()) dialogs().message(nothingText_);
        return RepairOutcome::NothingToDo;
    }
    if (!closing_.isEmpty()) dialogs().message(closing_);
    return RepairOutcome::Done;
}

RepairOutcome runRepair(const QString& question, const QString& closing, const std::function<void(RepairRun&)>& body)
{
    RepairRun run(question, closing);
    return run.exec(body);
}

QString staffRangeCondition(const StaffRange& range, QVariantList& binds)
{
    QString sql;
    // An empty end adds neither condition nor value, so placeholders and binds stay in step. The
    // padding makes text order follow number order: 9 becomes two blanks and 9, which sorts before
    // a blank and 10, while an unpadded 9 would sort after 10.
    auto bound = [&](const QString& value, const char* condition, int width) {
        if (value.trimmed().isEmpty()) return;
        sql += QLatin1String(condition);
        binds << value.trimmed().rightJustified(width, QLatin1Char(' '));
    };
    bound(range.fromPpt, " and m1ppt >= ?", 3);
    bound(range.toPpt, " and m1ppt <= ?", 3);
    bound(range.fromEmp, " and m1number >= ?", 5);
    bound(range.toEmp, " and m1number <= ?", 5);
    return sql;
}

} // namespace qv
