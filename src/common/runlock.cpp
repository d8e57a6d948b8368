#include "common/runlock.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/enginetext.h"
#include "platform/settings.h"

#include <QDir>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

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
// the company row beside the mark. While this station's run holds the mark, a connection of its
// own stays attached with the token in a session variable, where every station can see it in the
// engine's monitoring tables: it ends with the run, or with the station's program when that stops
// part way, so that a mark whose holder is still attached belongs to a run that is still alive.
const QString kHolderVariable = QStringLiteral("QUORIN_MAJOR_RUN");

struct MajorRunHolder {
    QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Database> attached;
};

void detachHolder()
{
    MajorRunHolder& h = currentSession().kept<MajorRunHolder>();
    if (!h.attached) return;
    try {
        h.attached->close();
    } catch (const DbError&) {
        // A connection the server has dropped already: nothing of it is left to end.
    }
    h.attached.reset();
}

// Attaches the connection that stands for this station's run before its mark is set, so that the
// mark never stands with a live run and no sign of it. False when one is attached already (a run
// of this station holds the mark): that one stays.
bool attachHolder(const QString& databaseName)
{
    MajorRunHolder& h = currentSession().kept<MajorRunHolder>();
    if (h.attached && h.attached->isOpen()) return false;
    auto db = std::make_unique<Database>(QStringLiteral("runholder_") + QUuid::createUuid().toString(QUuid::Id128));
    db->setDatabaseName(databaseName);
    db->useAdminCredentials();
    db->setReadOnly(true);
    db->open();
    db->scalar(QStringLiteral("select rdb$set_context('USER_SESSION', ?, ?) from rdb$database"), {kHolderVariable, h.token});
    db->commit();
    h.attached = std::move(db);
    return true;
}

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
    const QString file = dm().ibquorin.databaseName();
    bool attached = false;
    try {
        attached = attachHolder(file);
    } catch (const DbError& e) {
        detachHolder();
        if (error) *error = e.message();
        return RunLockAnswer::Failed;
    }
    const RunLockAnswer a = tryMajorRunLock(file, ctx().c2comp, error);
    if (a == RunLockAnswer::Taken)
        ctx().p7flag90 = QStringLiteral("Y");
    else if (attached)
        detachHolder();   // the attachment of a run of this station that holds the mark stays
    return a;
}

MarkHolder majorRunMarkHolder(const QString& databaseName, const QString& comp, QString* error)
{
    MarkHolder answer = MarkHolder::Unknown;
    {
        Database look(QStringLiteral("runlook_") + QUuid::createUuid().toString(QUuid::Id128));
        look.setDatabaseName(databaseName);
        look.useAdminCredentials();
        look.setReadOnly(true);
        try {
            look.open();
            const QString holder =
                look.scalar(QStringLiteral("select C2POWERHOLDER from QVCOMPANY where C2COMP = ?"), {comp}).toString().trimmed();
            // A mark without a holder was set by a program from before holders were kept: no run
            // of this one can be attached to it.
            int attached = 0;
            if (!holder.isEmpty())
                attached = look.scalar(QStringLiteral("select count(*) from MON$CONTEXT_VARIABLES where MON$VARIABLE_NAME = ? "
                                                      "and MON$VARIABLE_VALUE = ?"),
                                       {kHolderVariable, holder})
                               .toInt();
            look.close();
            answer = attached > 0 ? MarkHolder::Running : MarkHolder::Gone;
        } catch (const DbError& e) {
            if (error) *error = e.message();
            try {
                if (look.isOpen()) look.close();
            } catch (const DbError&) {
            }
        }
    }
    return answer;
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
    // The run is over whatever the clearing below meets: its sign of life goes first.
    detachHolder();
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

bool a15cannotrun()
{
    const QString text = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
    if (ctx().accesslevel != QLatin1String("Y")) {
        // Without full access there is no override to offer.
        dialogs().message(QStringLiteral("This is not permitted as a Major program is being run."));
        return false;
    }
    if (!dialogs().confirm(text))
        return false;
    // The mark of a run that is still alive is its only protection from a second run: it stays.
    QString why;
    switch (majorRunMarkHolder(dm().ibquorin.databaseName(), ctx().c2comp, &why)) {
    case MarkHolder::Running:
        dialogs().message(kHolderStillRunning);
        return false;
    case MarkHolder::Unknown:
        writeErrorLog(why);
        dialogs().message(kHolderNotChecked + QStringLiteral(" The database's own message is in the log ")
                          + QDir::toNativeSeparators(errorLogFile()) + QLatin1Char('.'));
        return false;
    case MarkHolder::Gone:
        break;
    }
    try {
        a17poweroff();
    } catch (const DbError& e) {
        // The company row in another station's hands: the edit is dropped, never posted later.
        dm().qvcompanytbl.cancel();
        writeErrorLog(e.message());
        dialogs().message(kMarkNotCleared + QStringLiteral(" The database's own message is in the log ")
                          + QDir::toNativeSeparators(errorLogFile()) + QLatin1Char('.'));
        return false;
    }
    dialogs().message(QStringLiteral("Press Update to continue"));
    return true;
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
