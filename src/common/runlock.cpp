#include "common/runlock.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QSqlQuery>
#include <QUuid>

namespace qv {

namespace {

Table& companyRow()
{
    Table& t = dm().qvcompanytbl;
    if (!t.isActive())
        t.open();
    a19rdcomp();
    return t;
}

// Runs one statement on a connection of its own with a short lock wait and commits it; the rows
// it changed go to `rows`.
RunLockAnswer runAlone(const QString& databaseName, const QString& sql, const QVariantList& binds, int& rows,
                       QString* error)
{
    rows = 0;
    RunLockAnswer answer = RunLockAnswer::Failed;
    {
        Database db(QStringLiteral("runlock_") + QUuid::createUuid().toString(QUuid::Id128));
        db.setDatabaseName(databaseName);
        db.useAdminCredentials();
        db.setLockTimeout(runLockTimeout());
        try {
            db.open();
            QSqlQuery q = db.exec(sql, binds);
            rows = q.numRowsAffected();
            q.finish();
            db.commit();
            db.close();
            answer = RunLockAnswer::Taken;
        } catch (const DbError& e) {
            answer = e.isLockConflict() ? RunLockAnswer::Held : RunLockAnswer::Failed;
            if (error) *error = e.message();
            try {
                if (db.isOpen()) {
                    db.rollback();
                    db.close();
                }
            } catch (const DbError&) {
            }
        }
    }
    return answer;
}

// Which station holds the major-run mark it took: one token for the life of the session, kept in
// the company row beside the mark.
struct MajorRunHolder {
    QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

// Our own pending work is committed first, so that the lock statement never meets a change of
// the company row that this process holds itself.
void settleOwnWork(const QString& databaseName)
{
    Database& own = dm().ibquorin;
    if (own.isOpen() && !own.inRun() && own.databaseName() == databaseName) own.commitRetaining();
}

} // namespace

QString majorRunHolder() { return currentSession().kept<MajorRunHolder>().token; }

bool majorRunLocked()
{
    Context& c = ctx();
    if (c.p7flag89 == QLatin1String("N"))
        return false;
    a18checkpower();
    if (c.p7flag90 != QLatin1String("Y"))
        return false;
    a15cannotrun();
    return true;
}

int runLockTimeout()
{
    bool ok = false;
    const int v = setting(QStringLiteral("Database/RunLockTimeout"), 3).toInt(&ok);
    return ok && v >= 0 ? v : 3;
}

RunLockAnswer tryMajorRunLock(const QString& databaseName, const QString& comp, QString* error)
{
    try {
        settleOwnWork(databaseName);
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return RunLockAnswer::Failed;
    }
    int rows = 0;
    const RunLockAnswer a = runAlone(databaseName,
                                     QStringLiteral("update QVCOMPANY set C2POWERON = 'Y', C2POWERHOLDER = ? where C2COMP = ? and "
                                                    "(C2POWERON is null or C2POWERON <> 'Y')"),
                                     {majorRunHolder(), comp}, rows, error);
    if (a != RunLockAnswer::Taken) return a;
    return rows == 1 ? RunLockAnswer::Taken : RunLockAnswer::Held;
}

bool takeMajorRunLock(const QString& databaseName, const QString& comp)
{
    QString error;
    const RunLockAnswer a = tryMajorRunLock(databaseName, comp, &error);
    if (a == RunLockAnswer::Failed)
        dialogs().error(QStringLiteral("The run lock of the company could not be taken: ") + error);
    return a == RunLockAnswer::Taken;
}

RunLockAnswer tryCurrentMajorRunLock(QString* error)
{
    const RunLockAnswer a = tryMajorRunLock(dm().ibquorin.databaseName(), ctx().c2comp, error);
    if (a == RunLockAnswer::Taken)
        ctx().p7flag90 = QStringLiteral("Y");
    return a;
}

bool takeMajorRunLock()
{
    QString error;
    const RunLockAnswer a = tryCurrentMajorRunLock(&error);
    if (a == RunLockAnswer::Failed)
        dialogs().error(QStringLiteral("The run lock of the company could not be taken: ") + error);
    return a == RunLockAnswer::Taken;
}

void refuseHeldLock(RunLockAnswer answer, const QString& why)
{
    const QString notStarted = QStringLiteral("The run did not start: ");
    if (answer == RunLockAnswer::Failed) {
        dialogs().error(QStringLiteral("The run lock of the company could not be taken: ") + why);
        return;
    }
    QString mark;
    try {
        mark = dm().ibquorin.scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = ?"), {ctx().c2comp}).toString();
    } catch (const DbError& e) {
        dialogs().message(notStarted + e.message());
        return;
    }
    if (mark.trimmed() == QLatin1String("Y")) {
        try {
            a15cannotrun();
        } catch (const DbError& e) {
            // The override could not clear the mark (its row in another station's hands): its
            // edit is dropped, never posted later.
            dm().qvcompanytbl.cancel();
            dialogs().message(notStarted + e.message());
        }
        return;
    }
    if (!why.isEmpty()) {
        dialogs().message(notStarted + QStringLiteral("the company record is being changed at another station (a major run may be "
                                                      "in progress there). Try again once that work has been saved."));
        return;
    }
    dialogs().message(notStarted + QStringLiteral("another station started a major run of the company at the same moment, or the "
                                                  "company record is missing. Please try again."));
}

void releaseMajorRunLock()
{
    const QString file = dm().ibquorin.databaseName();
    int rows = 0;
    QString error;
    try {
        settleOwnWork(file);
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    // Only the mark this station set: after an override another station's run holds the mark it
    // took since, and keeps it until that run ends.
    const RunLockAnswer a = runAlone(file,
                                     QStringLiteral("update QVCOMPANY set C2POWERON = 'N', C2POWERHOLDER = null where C2COMP = ? "
                                                    "and C2POWERON = 'Y' and C2POWERHOLDER = ?"),
                                     {ctx().c2comp, majorRunHolder()}, rows, &error);
    if (a == RunLockAnswer::Held)
        dialogs().message(QStringLiteral("The major-run mark of the company was left set: the company record is being changed "
                                         "at another station. If no major program is running there, the next major run offers "
                                         "to override the mark."));
    else if (a == RunLockAnswer::Failed)
        dialogs().error(QStringLiteral("The run lock of the company could not be cleared: ") + error);
    ctx().p7flag90 = QStringLiteral("N");
}

void a18checkpower()
{
    Context& c = ctx();
    c.p7flag90 = QStringLiteral("N");
    n00commit();   // commits and re-reads the company record: other stations' changes are seen
    Table& t = companyRow();
    if (c.foundflag == QLatin1String("Y") || t.recordCount() > 0)
        c.p7flag90 = t.field("c2poweron").asString();
}

void a15cannotrun()
{
    const QString text = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
    if (ctx().accesslevel != QLatin1String("Y")) {
        // Without full access there is no override to offer.
        dialogs().message(QStringLiteral("This is not permitted as a Major program is being run."));
        return;
    }
    if (!dialogs().confirm(text))
        return;
    a17poweroff();
    dialogs().message(QStringLiteral("Press Update to continue"));
}

void a17poweroff()
{
    Context& c = ctx();
    Table& t = companyRow();
    if (c.foundflag != QLatin1String("Y"))
        return;
    c.p7flag90 = t.field("c2poweron").asString();
    t.edit();
    t.field("c2poweron").setString(QStringLiteral("N"));
    t.field("c2powerholder").setString(QString());
    t.post();
    t.close();
    n00commit();
}

void c53clearindpaye()
{
    Table& t = companyRow();
    if (ctx().foundflag != QLatin1String("Y"))
        return;
    t.edit();
    t.field("c2indpaye").setString(QStringLiteral("N"));
    t.field("c2empltocalc").setString(QString());
    t.post();
}

void c40closecompany()
{
    Context& c = ctx();
    Table& t = companyRow();
    if (c.foundflag != QLatin1String("Y"))
        return;
    t.edit();
    t.field("c2indpaye").setString(c.calledfrom);
    t.field("c2empltocalc").setString(c.m1number);
    t.post();
}

void c55readsinpaye()
{
    Context& c = ctx();
    Table& t = companyRow();
    if (c.foundflag != QLatin1String("Y"))
        return;
    c.c2empltocalc = t.field("c2empltocalc").asString();
    c.calledfrom = t.field("c2indpaye").asString();
    c.m1number = c.c2empltocalc;
}

bool a14checkactive()
{
    if (dm().qvmastertbl.isActive()) {
        dialogs().message(QStringLiteral("Masterfile is Open elsewhere. Please close and retry this Option"));
        return true;
    }
    dialogs().message(QStringLiteral("inactive"));
    return false;
}

} // namespace qv
