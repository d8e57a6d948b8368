/*
 * Runs one of two jobs over the employees of a scope inside a single transaction, with shared code
 * for the lock, the progress display, the error message and the table refresh. The caller's scope
 * becomes a list of employee numbers, and for each one the master record is located through the
 * shared Context before the job's own step is called. One job does its work before the loop and
 * passes an empty step; the other does it in the step.
 */
#include "reports/masterfile/duplicatetests.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QSqlQuery>
#include <QStringList>

namespace qv {

namespace {

using reportshared::db;

// For scope "Y" with tax year 2024, an employee whose end year is empty, 0, 2024 or 2025 is listed
// and one who left in 2023 is not.
QStringList dupEmployeesOf(const QString& scope)
{
    const Context& c = ctx();
    QString sql = QStringLiteral("select m1number from qvmaster where m1comp = ? and m1number <> '99999'");
    QVariantList binds{c.c2comp};
    if (scope == QLatin1String("C")) {
        sql += QStringLiteral(" and m1current = 'Y' and coalesce(m1absent, 'N') <> 'Y'");
    } else if (scope == QLatin1String("Y")) {
        // Employees of the tax year: still here, or left in it.
        sql += QStringLiteral(" and (coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
        binds << c.c2taxyear;
    }
    QStringList out;
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by m1number"), binds);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The pass of both jobs: every employee of the scope is read; `each` does the job's work.
template <class F>
bool pass(const QString& scope, DuplicateTestResult& out, Progress* progress, bool bankJob, F each)
{
    out = DuplicateTestResult{};
    Context& c = ctx();
    try {
        RunTransaction run;
        // Without the lock the result stays zeroed and false is returned with no message from
        // here.
        if (!run.takeMajorRunLock())
            return false;
        if (bankJob)
            db().exec(QStringLiteral("delete from qvbankacno where b6comp = ?"), {c.c2comp});
        const QStringList numbers = dupEmployeesOf(scope);
        if (progress)
            progress->start(numbers.size(), QStringLiteral("Duplicate Test Files"));
        for (const QString& number : numbers) {
            if (progress)
                progress->breathe();
            ++out.read;
            // The locate routine takes its number from the Context and answers in foundflag. An
            // employee not found has already been counted in `read` but gets no job step.
            c.m1number = number;
            e51locatemaster();
            if (c.foundflag != QLatin1String("Y"))
                continue;
            each();
        }
        run.commit();
    } catch (const std::exception& e) {
        if (progress)
            progress->finish();
        out = DuplicateTestResult{};
        dialogs().error(kWorkRowsFailed + QString::fromUtf8(e.what()));
        // Open tables may still show rows the abandoned transaction had changed, so they are read
        // again.
        for (Table* t : {&dm().qvmastertbl, &dm().qvpmastertbl, &dm().qvdatestbl})
            if (t->isActive())
                t->refresh();
        return false;
    }
    if (progress)
        progress->finish();
    for (Table* t : {&dm().qvmastertbl, &dm().qvpmastertbl, &dm().qvdatestbl})
        if (t->isActive())
            t->refresh();
    out.ran = true;
    return true;
}

} // namespace

bool clearBankAccountTestFile(const QString& scope, DuplicateTestResult& out, Progress* progress)
{
    return pass(scope, out, progress, true, [] {});
}

bool moveDatesToMaster(const QString& scope, DuplicateTestResult& out, Progress* progress)
{
    // The counter in the Context runs on across jobs, so the result is a difference: 5 before and
    // 8 after gives 3 changed. When the pass fails the counter goes back to its old value, as the
    // moves did not stand.
    Context& c = ctx();
    const int before = c.enddatefixes;
    const bool ok = pass(scope, out, progress, false, [&] {
        Table& d = dm().qvdatestbl.ensureOpen();
        if (!d.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number}))
            return;   // no dates to move
        d97movedates();
        out.changed = c.enddatefixes - before;
    });
    if (!ok)
        c.enddatefixes = before;
    return ok;
}

} // namespace qv
