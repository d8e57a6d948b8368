/*
 * Brings a payroll database up to the current version by running numbered steps, each a run of
 * actions taken from two tables. runVersionCheck() reads the version held in DBVER and starts
 * UpdateDatabase(), which walks the steps through runStep(); the actions end in execute() or
 * execData(), and commitWork() decides what DBVER says at each commit. Statements whose work is
 * already there count as not needed, so a step can run again over a newer database. A real failure
 * rolls back and leaves as an UpgradeError. The version reached lives in logical_, the last
 * finished step in completed_, and both must be moved before the commit that is to store them.
 */
#include "db/qvdbver.h"

#include "db/dbsession.h"

#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <limits>
#include <vector>

namespace qv {

// The state belongs to the database session, so the steps, the version check and the caller that
// set the company and the check mode all work on the same object through this reference.
UpgradeState& upgradeState() { return dbSession().upgradeState(); }

// Callbacks into the layers above. Their callers here test each one before using it, so a program
// that sets none still runs the chain.
UpgradeHooks& upgradeHooks() { return dbSession().upgradeHooks(); }

// Builds the text a user sees: where the chain stopped, the statement, and the server's own words.
// A step of 0 or less means the failure was outside a numbered step, and the first sentence then
// names no version.
static QString upgradeErrorText(int step, const QString& statement, const QString& serverText)
{
    QString where = step > 0 ? QStringLiteral("The database upgrade stopped at the step of version %1.").arg(step)
                             : QStringLiteral("The database upgrade stopped.");
    return where + QStringLiteral("\nThis statement failed:\n") + statement.trimmed() + QStringLiteral("\n") + serverText.trimmed();
}

// Hands the full text to DbError, so code that catches only DbError still shows everything, and
// keeps the three parts separately for callers that want the step or the statement by itself.
UpgradeError::UpgradeError(int step, const QString& statement, const QString& serverText)
    : DbError(upgradeErrorText(step, statement, serverText)), step_(step), statement_(statement), serverText_(serverText)
{
}

// Tells a failure that means "this was done before" from one that must stop the chain. It goes by
// the server's English message, in lower case, so the texts compared here must be lower case too.
// Wrongly answering true would skip a statement silently; wrongly answering false would stop the
// upgrade of a database that is merely newer.
bool isExpectedUpgradeFailure(const QString& statement, const QString& serverText)
{
    const QString t = serverText.toLower();
    // CREATE TABLE / CREATE INDEX / ADD CONSTRAINT of an object that is there.
    if (t.contains(QLatin1String("already exists"))) return true;
    // ADD of a column that the table has: the server rejects the second row in its column list.
    if (t.contains(QLatin1String("violation of primary or unique key")) && t.contains(QLatin1String("rdb$relation_fields")))
        return true;
    // A primary key added to a table that has one already (under another name).
    if (t.contains(QLatin1String("second primary key"))) return true;
    // DROP of a table or column that is gone.
    const QString s = statement.simplified().toUpper();
    // The statement is simplified to single blanks and upper case first, so both "DROP TABLE T" at
    // the start and the " DROP " inside "ALTER TABLE T DROP C" are found, whatever the spacing or
    // case.
    const bool isDrop = s.startsWith(QLatin1String("DROP ")) || s.contains(QLatin1String(" DROP "));
    // The same message for a statement that drops nothing is a real failure, for example an ALTER
    // of a table that is missing, so the test for a drop has to stand beside the text.
    if (isDrop && t.contains(QLatin1String("does not exist"))) return true;
    // Whatever is not recognised above counts as a real failure; execute() then still asks
    // isDoneRename() before it stops the chain.
    return false;
}

namespace {

// UpdateDatabase() compares the database folder with this path, in any case, and shows no progress
// window when they are equal.
constexpr const char* kServerBinFolder = "C:\\Embarcadero\\Interbase\\bin";

// Makes numbered column definitions, both ends included: series("P7FLAG", 46, 50, "VARCHAR(1)")
// gives five, from "P7FLAG46 VARCHAR(1)" to "P7FLAG50 VARCHAR(1)". With `from` above `to` the list
// is empty.
QStringList series(const char* prefix, int from, int to, const char* type)
{
    QStringList l;
    for (int i = from; i <= to; ++i) l << QStringLiteral("%1%2 %3").arg(QLatin1String(prefix)).arg(i).arg(QLatin1String(type));
    return l;
}

// Gives several columns the same type: names({"P7HFLAG", "P7TFLAG"}, "VARCHAR(1)") yields "P7HFLAG
// VARCHAR(1)" and "P7TFLAG VARCHAR(1)". The result has the form runColumns() expects, a name, a
// blank and the type.
QStringList names(std::initializer_list<const char*> ns, const char* type)
{
    QStringList l;
    for (const char* n : ns) l << QStringLiteral("%1 %2").arg(QLatin1String(n), QLatin1String(type));
    return l;
}

// Takes the array by reference so that its length comes from the type: a column added to one of
// the table arrays below needs no count changed anywhere.
template <size_t N>
QStringList columns(const char* const (&a)[N])
{
    QStringList l;
    for (const char* c : a) l << QString::fromLatin1(c);
    return l;
}

// CREATE TABLE with one line per column; `key` (when given) is the primary key inside the statement.
QString createSql(const char* table, const QStringList& cols, const char* key = nullptr)
{
    // Tables made without `key` get their primary key from an ALTER TABLE of their own afterwards.
    // That second statement is judged separately, so a table that exists without its key can still
    // receive it, and one that has a key is left as it is.
    QString s = QStringLiteral("CREATE TABLE %1(\n  ").arg(QLatin1String(table));
    s += cols.join(QStringLiteral(",\n  "));
    if (key) s += QStringLiteral(",\n  PRIMARY KEY (%1)").arg(QLatin1String(key));
    s += QStringLiteral(")");
    return s;
}

// Today's date as DBVER_DATE holds it.
QString todayText() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Amount rounding as the system's own routines do it (a half goes down).
double cents(double v)
{
    // The small amount taken off pushes an exact half below the half: 2.345 becomes 234.49 and
    // rounds to 2.34, while 2.346 becomes 234.59 and rounds to 2.35. For a negative amount it also
    // goes downwards, -2.345 giving -2.35.
    const double x = v * 100.0 - 0.01;
    // An infinite or not-a-number value, or one too large to carry decimals anyway, is returned as
    // it came instead of being rounded.
    if (!std::isfinite(x) || std::fabs(x) > 9.0e18) return v;
    return std::nearbyint(x) / 100.0;
}

// Rounds a percentage to three decimals in the manner of cents(), with a larger amount taken off:
// 1.2345 becomes 1234.4 and gives 1.234, 1.2347 becomes 1234.6 and gives 1.235.
double threeDec(double v)
{
    // Values above ten thousand million are passed through unrounded; the later test covers the
    // remaining extremes, including large negative values and those that are not finite.
    if (v > 1e10) return v;
    const double x = v * 1000.0 - 0.1;
    if (!std::isfinite(x) || std::fabs(x) > 9.0e18) return v;
    return std::nearbyint(x) / 1000.0;
}

// The value of an amount typed as text: empty or "0" is 0; a text that is no amount is 0 and
// shows "<text>is an invalid amount ".
double amountOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return 0;
    QString n = t;
    // Thousands separators are taken out before the conversion, so "1,250.50" is read as 1250.5.
    // The commas are removed wherever they stand, without checking the grouping.
    n.remove(QLatin1Char(','));
    bool ok = false;
    double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        // The message shows the text as it was typed, not the trimmed copy, and the conversion
        // goes on with 0 instead of stopping, so one bad field does not end the upgrade.
        dialogs().message(text + QStringLiteral("is an invalid amount "));
        return 0;
    }
    return v;
}

// The actions of the chain indexed by version.
struct StepIndex {
    // A step's actions as a pointer into the static action table and a length; nothing is copied,
    // so the tables must outlive the index, which they do as static data.
    struct Span {
        const upgrade::Action* first = nullptr;
        int count = 0;
    };
    // Keyed by version. A version without actions has no entry, and value() then returns a span of
    // length 0 that runStep() passes over.
    QHash<int, Span> spans;
    int last = 0;
    StepIndex()
    {
        // Both tables go into the same map. A version whose actions were split between the two
        // would fail the test for standing together in add().
        add(upgrade::kStepsTo330, upgrade::kStepsTo330Count);
        add(upgrade::kStepsFrom331, upgrade::kStepsFrom331Count);
    }
    // Extends the span of a version while its actions follow one another in the table. Actions of
    // versions 5, 5, 6 give a span of two and a span of one; the order 5, 6, 5 throws at the
    // third, because a span can only describe neighbours.
    void add(const upgrade::Action* a, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int v = a[i].version;
            Span& s = spans[v];
            if (s.count == 0) {
                s.first = a + i;
            } else if (s.first + s.count != a + i) {
                // Raised while the index is built, before any step has run, so a badly ordered
                // action table is noticed before the database is touched.
                throw DbError(QStringLiteral("The actions of upgrade step %1 do not stand together").arg(v));
            }
            ++s.count;
            if (v > last) last = v;
        }
    }
    // The first version at or after `v` that has actions (0 when none).
    int from(int v) const
    {
        // Versions without actions are skipped: with actions at 80 and 84 but none between,
        // from(81) gives 84. Past `last` the answer is 0, which ends the loop in UpdateDatabase().
        for (; v <= last; ++v)
            if (spans.contains(v)) return v;
        return 0;
    }
};

const StepIndex& stepIndex()
{
    // Built at the first call and kept for the life of the program. If the building throws, the
    // language leaves the object unmade and the next call tries again.
    static const StepIndex index;
    return index;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The version record and the primitives

Tqvdbversion::Tqvdbversion(Database& db, UpgradeState& state) : db_(db), st_(state) {}

void Tqvdbversion::ensureOpen()
{
    // Called at the start of the methods that reach the database, since a step or Disconnect() may
    // have closed the connection in between.
    if (!db_.isOpen()) db_.open();
}

void Tqvdbversion::stopChain(const QString& statement, const QString& serverText)
{
    // Does not come back: the code after a call relies on the exception. step_ is the step running
    // now, so it must be set before a step's actions start and is put to 0 when the chain is over.
    throw UpgradeError(step_, statement, serverText);
}

// Undoes the open transaction and forgets what was derived from it. The column lists and table
// descriptions may include columns that the rollback has just taken away, so keeping them would
// make later statements look unnecessary.
void Tqvdbversion::rollbackQuietly()
{
    // A failing rollback is swallowed because the callers are already dealing with an earlier
    // failure, and that one is what has to be reported.
    try {
        db_.rollback();
    } catch (const DbError&) {
    }
    addsOpen_ = false;
    lostFrom_ = -1;
    columns_.clear();
    db_.forgetMeta();
}

void Tqvdbversion::writeVersionRow(int version)
{
    // Delete and insert together leave exactly one row, whatever DBVER held before. Neither is
    // committed here: commitWork() does it with the work the version stands for, so both become
    // permanent or neither does.
    db_.exec(QStringLiteral("DELETE FROM DBVER"));
    db_.exec(QStringLiteral("INSERT INTO DBVER(DBVER_VERSION,DBVER_DATE)\nVALUES(?,?)"), {version, todayText()});
}

// Which version DBVER holds is decided at each commit. Outside the chain it is the version last
// stored. In the chain it is the version at the end of the last completed step, so that DBVER
// never claims a step whose work is not all committed (a broken-off run starts that step again);
// a commit that holds work which must not run twice (a data conversion) stores the version the
// step has reached instead.
void Tqvdbversion::commitWork(bool withStepVersion)
{
    // -1 means there is no version to store, and the commit then carries just the work. That is
    // the case outside the chain when StoreVersion() has not been called since the last commit.
    int v = -1;
    if (inChain_)
        v = withStepVersion ? versionNow() : completed_;
    else if (logical_ >= 0)
        v = logical_;
    // The row is left alone when it already has this version with today's date. An empty
    // storedDate_, as readStored() leaves it for a changed version, makes the next commit write
    // the row again.
    const bool write = v >= 0 && !(v == stored_ && storedDate_ == todayText());
    if (write) writeVersionRow(v);
    db_.commit();
    // The remembered values change after the commit has succeeded. Set earlier, they would claim a
    // row that a failed commit had undone, and the next commit would not write it.
    if (write) {
        stored_ = v;
        storedDate_ = todayText();
    }
    // Outside the chain the version has now been stored, so versionNow() can answer from stored_.
    // In the chain logical_ stays, because it is still ahead of DBVER.
    if (!inChain_) logical_ = -1;
    // floor_ keeps the highest version that was committed together with work that must not run
    // twice. After a failure UpdateDatabase() does not put DBVER back below it.
    if (inChain_ && withStepVersion && v > floor_) floor_ = v;
    addsOpen_ = false;
    lostFrom_ = -1;
}

// Covers a rename that an earlier run has done. For "ALTER TABLE T ALTER A TO B" the server
// complains that A does not exist, and the system table is asked whether T has a B.
bool Tqvdbversion::isDoneRename(const QString& sql, const QString& serverText)
{
    // "ALTER TABLE T ALTER A TO B" whose A is gone: done already when B is there.
    static const QRegularExpression rename(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(?:COLUMN\\s+)?(\\w+)\\s+TO\\s+(\\w+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Both conditions must hold: the statement has the form of a rename, and the server said that
    // something is missing. A rename refused for another reason stays a real failure.
    const QRegularExpressionMatch m = rename.match(sql);
    if (!m.hasMatch() || !serverText.contains(QLatin1String("does not exist"), Qt::CaseInsensitive)) return false;
    try {
        // The system tables hold unquoted names in upper case, hence toUpper() on the names taken
        // from the statement.
        const QVariant n = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                                     "AND RDB$FIELD_NAME = ?"),
                                      {m.captured(1).toUpper(), m.captured(3).toUpper()});
        return n.toInt() > 0;
    } catch (const DbError&) {
        // When the check itself fails there is no proof that the rename was done, so the original
        // failure counts and stops the chain.
        return false;
    }
}

// Answers from columns_, a cache of the column names of each table asked about. The server is
// asked once per table until the cache is cleared, so a long set of columns that are all present
// costs one query.
bool Tqvdbversion::hasColumnAlready(const QString& sql)
{
    // "ALTER TABLE T ADD C ..." of a column T has: the server would refuse it as existing, so the
    // statement is not sent at all (most statements of a chain run over a newer database are such).
    static const QRegularExpression add(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = add.match(sql);
    if (!m.hasMatch()) return false;
    const QString column = m.captured(2).toUpper();
    // "ADD CONSTRAINT ..." and "ADD PRIMARY KEY ..." have the same shape as a new column, with the
    // keyword where the name would be. They must reach the server, so they are no columns here.
    if (column == QLatin1String("CONSTRAINT") || column == QLatin1String("PRIMARY")) return false;
    const QString table = m.captured(1).toUpper();
    auto it = columns_.find(table);
    if (it == columns_.end()) {
        QSet<QString> cols;
        QSqlQuery q(db_.sql());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"));
        q.addBindValue(table);
        // Without the list the statement is simply sent, and the server's answer decides through
        // isExpectedUpgradeFailure(). Nothing is cached in this case, so the next statement asks
        // again.
        if (!q.exec()) return false;
        while (q.next()) cols.insert(q.value(0).toString().trimmed());
        // A table that does not exist gives an empty list, which is cached as well; its ADD is
        // then sent and fails at the server as it should.
        it = columns_.insert(table, cols);
    }
    return it->contains(column);
}

// Looks at the text alone and does not ask the database. execute() uses it to choose between the
// shared transaction of the column additions and a transaction of its own.
bool Tqvdbversion::isColumnAdd(const QString& sql)
{
    static const QRegularExpression add(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+\\w+\\s+ADD\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = add.match(sql);
    return m.hasMatch() && m.captured(1).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) != 0
           && m.captured(1).compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) != 0;
}

// Seven characters are enough for the longest of the three words with its blank. The answer
// decides in execute() which version the commit stores: a schema statement can safely run twice,
// since the second run finds its object there or gone, but a data statement cannot be recognised
// as done.
static bool isSchemaStatement(const QString& sql)
{
    const QString s = sql.trimmed().left(7).toUpper();
    return s.startsWith(QLatin1String("ALTER ")) || s.startsWith(QLatin1String("CREATE ")) || s.startsWith(QLatin1String("DROP "));
}

// Ends the shared transaction of the column additions. Work that follows may use the new columns,
// and a failure in it must not take the additions down with it, so it is called before any
// statement that is no column addition.
void Tqvdbversion::flushColumnAdds()
{
    // Nothing is open in the usual case, and then no commit is made and the cached table
    // descriptions stay.
    if (!addsOpen_) return;
    try {
        // The version stored is that of the last completed step, not the one reached: these
        // additions may belong to a step that is still running, and they are skipped if it starts
        // again.
        commitWork(false);
    } catch (const DbError& e) {
        rollbackQuietly();
        stopChain(QStringLiteral("COMMIT of the columns added before this statement"), e.message());
    }
    db_.forgetMeta();
}

// Runs one statement and says whether it did something: true when it ran, false when its work was
// there already. Any other failure rolls back and throws. `version` above 0 becomes the version
// reached, but only when the statement has run; callers that do not want that pass 0.
bool Tqvdbversion::execute(const QString& sql, int version)
{
    ensureOpen();
    // Outside the chain other code may have changed the tables since the last call. Within a
    // column set the list is kept, as runColumns() has cleared it at the start.
    if (!inChain_ && !inColumnSet_) columns_.clear();
    // Tested before the flush below, so an addition that is not needed neither commits the
    // additions still open nor clears the column cache.
    if (hasColumnAlready(sql)) return false;
    // Column additions share a transaction until something else runs (a failing one is undone on
    // its own and the others stand); anything else commits them first and then runs in a
    // transaction of its own.
    const bool add = inChain_ && isColumnAdd(sql);
    // Outside the chain `add` is false even for a new column, so each addition there is committed
    // by itself.
    if (!add) flushColumnAdds();
    columns_.clear();   // whatever runs now may change the tables
    {
        // The query lives in this block alone, so that it is gone before the commit further down.
        QSqlQuery q(db_.sql());
        q.setForwardOnly(true);
        notify(UpgradePoint::BeforeStatement, sql);
        // The watcher was told before this call and hears StatementRun only when the statement got
        // through, so a statement it saw start but not run was either not needed or has failed.
        if (!q.exec(sql)) {
            const QString text = sqlErrorText(q);
            q.finish();
            // A failed statement is undone by the server on its own; the transaction goes on.
            if (isExpectedUpgradeFailure(sql, text) || isDoneRename(sql, text)) return false;
            // Rolled back before throwing, so that the caller finds no open transaction and
            // UpdateDatabase() can write DBVER afresh.
            rollbackQuietly();
            stopChain(sql, text);
        }
    }
    notify(UpgradePoint::StatementRun, sql);
    // Kept for the case that the commit fails: the version must not count as reached when the
    // statement that reached it is undone.
    const int before = logical_;
    if (version > 0) logical_ = version;
    // A column addition stays uncommitted here, which is why StatementDone is not reported for it.
    // The next other statement, a Reconnect() or the end of the chain commits it.
    if (add) {
        addsOpen_ = true;
        if (lostFrom_ < 0) lostFrom_ = completed_;
        return true;
    }
    try {
        // Data statements store the version reached, so a restart goes on after them; schema
        // statements store the last completed version, so a restart repeats the step and skips
        // what it finds done.
        commitWork(!isSchemaStatement(sql));
    } catch (const DbError& e) {
        rollbackQuietly();
        logical_ = before;
        // The server can refuse an object at the commit instead of at the statement, so the same
        // test is applied again. The rollback loses just this statement, because the open
        // additions were committed before it ran.
        if (isExpectedUpgradeFailure(sql, e.message())) return false;
        stopChain(sql, e.message());
    }
    db_.forgetMeta();
    notify(UpgradePoint::StatementDone, sql);
    return true;
}

// Runs a statement that changes rows, with bound values. Unlike execute() it accepts no failure as
// harmless, since there is no message by which a data change could be known as done before.
void Tqvdbversion::execData(const QString& sql, const QVariantList& binds)
{
    ensureOpen();
    // Stands outside the try, as it rolls back and throws by itself; the rows to be changed may
    // also sit in columns just added, which must be committed first.
    flushColumnAdds();
    try {
        notify(UpgradePoint::BeforeStatement, sql);
        db_.exec(sql, binds);
        notify(UpgradePoint::StatementRun, sql);
        // In the chain the version reached is committed in the same transaction as the rows, so no
        // state can be stored in which the rows are changed and the version does not say so.
        commitWork(true);
    } catch (const DbError& e) {
        rollbackQuietly();
        stopChain(sql, e.message());
    }
    notify(UpgradePoint::StatementDone, sql);
}

// The watcher is optional. It is called inside the transaction being built, and an exception it
// throws leaves through the method that was running.
void Tqvdbversion::notify(UpgradePoint point, const QString& statement)
{
    if (st_.watch) st_.watch(point, step_, statement);
}

// Reads DBVER itself, past everything held in memory. A missing or empty table, like a database
// that cannot be opened, gives 0, which runVersionCheck() takes as a database without a version
// record.
int Tqvdbversion::readStored()
{
    int v = 0;
    try {
        ensureOpen();
        QSqlQuery q(db_.sql());
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT DBVER_VERSION FROM DBVER")) && q.next()) v = q.value(0).toInt();
    } catch (const DbError&) {
        v = 0;
    }
    // The date is not read along with the version, so it is forgotten when the version turns out
    // different; otherwise a commit could take the row as up to date by mistake.
    if (v != stored_) storedDate_.clear();
    stored_ = v;
    return v;
}

// The version as the steps should see it: first the one reached but perhaps not stored, then the
// one known to be in DBVER, and a read of the database just when neither is known.
int Tqvdbversion::versionNow()
{
    if (logical_ >= 0) return logical_;
    if (stored_ < 0) return readStored();
    return stored_;
}

// Used when no version could be read. The row is written by the commit inside the last
// Reconnect(), which stores the 1 set just before; the delete in writeVersionRow() makes that work
// for a DBVER that already has rows as well.
void Tqvdbversion::CreateVersionTable()
{
    Log(QStringLiteral("Create DB version table"));
    Reconnect();
    // A DBVER that is there already (empty, or unreadable a moment ago) is used as it is.
    execute(QStringList{QStringLiteral("CREATE TABLE DBVER("), QStringLiteral("  DBVER_VERSION INTEGER NOT NULL,"),
                        QStringLiteral("  DBVER_DATE VARCHAR(10))")}
                .join(QLatin1Char('\n')),
            0);
    StoreVersion(1);
    Reconnect();
}

int Tqvdbversion::ReadVersion()
{
    // In the chain the steps see the version they have reached; DBVER follows at the next commit.
    if (inChain_) return versionNow();
    // Outside the chain a version set by StoreVersion() may still be in memory only. It is
    // committed first so that the read below returns it and not the older row.
    if (logical_ >= 0 || addsOpen_) Reconnect();   // what is to be stored is stored first
    return readStored();
}

// Changes the version in memory and writes nothing. The next commit outside the chain stores it;
// in the chain it counts as completed when the step ends.
void Tqvdbversion::StoreVersion(int version)
{
    Log(QStringLiteral("Update DB version: ") + QString::number(version));
    logical_ = version;
}

// The form used by the steps: it records the outcome in stepok, which a routine can ask about
// straight afterwards, as ExtendTaxBands() does. The next RunStatement() overwrites it, so it must
// be read at once.
bool Tqvdbversion::RunStatement(const QString& sql, int version)
{
    st_.stepok = QStringLiteral("Y");
    // Without a version of its own the statement keeps the one already reached, so running it does
    // not move the version.
    const int v = version > 0 ? version : versionNow();
    if (!execute(sql, v)) {
        st_.stepok = QStringLiteral("N");
        return false;
    }
    if (v > 0) Log(QStringLiteral("Update DB version: ") + QString::number(v));
    return true;
}

// Joins the lines with line breaks, so the statement is shown in an error text in the same lines
// as it was written.
bool Tqvdbversion::RunStatement(const QStringList& lines, int version)
{
    return RunStatement(lines.join(QLatin1Char('\n')), version);
}

// Leaves both stepok and the version alone, which makes it fit for statements inside a routine
// whose outcome no later action should see.
bool Tqvdbversion::ExecDirect(const QString& sql) { return execute(sql, 0); }

// The message appears when the statement was not needed, in practice when the table is already
// there; a real failure does not get this far, as execute() throws. With an empty message the case
// passes in silence.
bool Tqvdbversion::CreateTableDirect(const QString& sql, const QString& failMessage)
{
    const bool ran = execute(sql, 0);
    if (!ran && !failMessage.isEmpty()) dialogs().message(failMessage);
    return ran;
}

// Commits and starts afresh on the same connection, opening it if it was closed. The cached column
// lists and table descriptions are dropped, so whatever runs next reads the tables as they now
// are.
void Tqvdbversion::Reconnect()
{
    ensureOpen();
    try {
        commitWork(false);
    } catch (const DbError& e) {
        rollbackQuietly();
        stopChain(QStringLiteral("COMMIT"), e.message());
    }
    columns_.clear();
    db_.forgetMeta();
}

// Commits through Reconnect() before closing, so a failing commit is reported as such. Closing is
// guarded separately, because it can raise an error of its own.
void Tqvdbversion::Disconnect()
{
    Reconnect();
    try {
        db_.close();
    } catch (const DbError& e) {
        stopChain(QStringLiteral("COMMIT"), e.message());
    }
}

// ---------------------------------------------------------------------------------------------
// The chain

int Tqvdbversion::entryStep(int entry)
{
    // A range of entry versions, both ends included, and the step at which the chain starts for
    // them.
    struct Group {
        int from, to, step;
    };
    // Entries inside a range begin at its step instead of their own number: 123 lies in 122 to 131
    // and starts at 131, 781 and 782 both start at 781. An entry outside the ranges, such as 120,
    // starts at itself.
    static const Group groups[] = {
        {78, 80, 80},    {81, 82, 81},    {84, 86, 86},    {87, 89, 89},    {93, 94, 94},   {118, 119, 119},
        {122, 131, 131}, {187, 188, 188}, {227, 229, 229}, {300, 301, 301}, {781, 782, 781},
    };
    for (const Group& g : groups)
        if (entry >= g.from && entry <= g.to) return g.step;
    return entry;
}

// With the mode "N" the stored version is taken as it is. With any other value, an empty one
// included, it is capped: a database at 800 is treated as 692 and its later steps run again, one
// at 500 stays at 500.
int Tqvdbversion::checkEntryVersion(int stored, const QString& dbcheckmode)
{
    if (dbcheckmode == QLatin1String("N")) return stored;
    // The check mode runs the steps after 692 again; a database below that goes on from where it is.
    return stored < 692 ? stored : 692;
}

// Runs the actions of one step in table order. The caller sets `next` to the following version
// beforehand, and only a Next action changes it; the actions after that one still run.
void Tqvdbversion::runStep(int version, int& next)
{
    // Each step starts with fresh column lists, so that nothing read during the step before can
    // hide a statement it needs.
    columns_.clear();
    const auto span = stepIndex().spans.value(version);
    for (int i = 0; i < span.count; ++i) {
        const upgrade::Action& a = span.first[i];
        switch (a.act) {
        case upgrade::Act::Log: Log(QString::fromLatin1(a.text)); break;
        case upgrade::Act::Store: StoreVersion(a.arg); break;
        // The action's number is the version the statement reaches; 0 leaves the version as it is.
        case upgrade::Act::Sql: RunStatement(QString::fromLatin1(a.text), a.arg); break;
        case upgrade::Act::Call: {
            const QString name = QString::fromLatin1(a.text);
            upgrade::Routine r = upgrade::findRoutine(name);
            // A name in the action table that no routine answers to stops the chain. Passing over
            // it would let the step count as completed with part of its work not done.
            if (!r) stopChain(name, QStringLiteral("There is no upgrade routine of this name."));
            // Shared routines work through the same statement methods as the actions around them,
            // which commit as they need, so no commit is forced before or after them.
            if (upgrade::isSharedRoutine(name)) {
                r(*this);
            } else {
                // Routines of single later steps may read and write rows of their own: they find
                // the work before them committed, and what they do is committed with them.
                Reconnect();
                r(*this);
                // The routine may have closed the connection on purpose, and Reconnect() would
                // open it again.
                if (db_.isOpen()) Reconnect();
            }
            break;
        }
        case upgrade::Act::Reconnect: Reconnect(); break;
        case upgrade::Act::Next: next = a.arg; break;
        }
    }
}

// Carries out what the steps asked for through the flags in the state, once the chain is over.
// After a failure `durable` is the version the database was put back to; a conversion asked for by
// a later step is left out, since that step runs again and asks again.
void Tqvdbversion::runConversions(bool afterFailure, int durable)
{
    // After a failure only the conversions of steps whose work is committed run.
    if (st_.convertbigrate == QLatin1String("Y") && (!afterFailure || bigRateStep_ <= durable)) ConvertBigRate();
    if (st_.convertnewmin == QLatin1String("Y") && (!afterFailure || newMinStep_ <= durable)) ConvertNewMinimum();
    if (!afterFailure && st_.showtaxtables == QLatin1String("Y")) OpenTaxTables();
}

// Runs the chain from version `entry` to the current one, then the conversions. `entry` is the
// first step to run, one above the version the database has. On failure the work since the last
// commit is undone, DBVER is set to match, the error is shown, and an UpgradeError is thrown in
// any case.
void Tqvdbversion::UpdateDatabase(int entry)
{
    // Cleared first, so that a request left by an earlier run in the same session cannot start a
    // conversion now.
    st_.convertbigrate = QStringLiteral("N");
    st_.convertnewmin = QStringLiteral("N");
    st_.showtaxtables = QStringLiteral("N");
    const bool display = QString::compare(st_.dbfolder, QLatin1String(kServerBinFolder), Qt::CaseInsensitive) != 0;
    const StepIndex& index = stepIndex();
    if (display) {
        // Counted in versions, not in steps that have actions: from entry 693 with a last version
        // of 700 the bar has 8 parts, and step 695 puts it at 3.
        progress().start(index.last >= entry ? index.last - entry + 1 : 0,
                         QStringLiteral("Changing Data Base Version from %1 to %2").arg(entry).arg(st_.upgradetarget));
    }
    bool chainDone = false;
    try {
        ensureOpen();
        Reconnect();   // what was stored before the chain is stored now
        // Reconnect() has just used up the version in memory, as it does outside the chain, so it
        // is set again here. From now on versionNow() answers from it and DBVER follows at the
        // commits.
        logical_ = versionNow();
        inChain_ = true;
        completed_ = entry - 1;   // the version the database stands at when the chain begins
        floor_ = -1;
        lostFrom_ = -1;
        int v = index.from(entryStep(entry));
        int guard = 0;
        // The chain ends when no later step has actions, at the limit set in lastStep_, or at the
        // version this program knows, whichever comes first.
        while (v != 0 && v <= lastStep_ && v <= upgrade::kCurrentVersion) {
            // A Next action may point backwards, so the walk is not bound to end. The limit lies
            // far above the number of steps a straight walk takes.
            if (++guard > 20000) stopChain(QString(), QStringLiteral("The upgrade steps run in a circle."));
            step_ = v;
            int next = v + 1;
            runStep(v, next);
            // Now the whole step has run, so commits made from here may store its version. Doing
            // this before runStep() would let DBVER claim a step that could still fail.
            completed_ = versionNow();
            if (display) progress().setCount(v - entry + 1);
            v = index.from(next);
        }
        // An error in the closing commit or in a conversion belongs to no step, and its text then
        // names none.
        step_ = 0;
        // The last step's version (the end of the chain may have closed the connection).
        if (!db_.isOpen()) {
            // Opens the connection once more to store the last version, then closes it again so
            // the caller finds it as the last step left it.
            Reconnect();
            db_.close();
        } else {
            Reconnect();
        }
        inChain_ = false;
        logical_ = -1;
        // Set before the conversions: if one of them fails, the steps themselves are committed,
        // and the handler must not put the version back.
        chainDone = true;
        runConversions(false, 0);
    } catch (const DbError& e) {
        // Saved before step_ is cleared, because the exception made at the end of the handler
        // still needs it.
        const int failedAt = step_;
        step_ = 0;
        QString text = e.message();
        // An UpgradeError already has the step and the statement in its text. Other database
        // errors get the same opening here, so the user sees where the chain stood.
        if (!dynamic_cast<const UpgradeError*>(&e)) text = upgradeErrorText(failedAt, QString(), text);
        if (copyOf_ >= 0) {
            // The copy is thrown away: the database keeps the version it had, and the steps
            // (with the conversions they ask for) run again from there at the next start.
            rollbackQuietly();
            text += QStringLiteral("\nThe database stays at version %1.").arg(copyOf_);
        } else if (!chainDone) {
            // The work since the last commit is undone; DBVER goes back to the last step whose
            // work is all committed, so that the next start runs the failed step again.
            const int lost = lostFrom_;
            rollbackQuietly();
            int target = lost >= 0 ? lost : completed_;
            // Work that must not run twice was committed together with this version, so the
            // database goes no lower. With 99 completed and a conversion committed at 100, DBVER
            // is put to 100 and the next start goes on with 101.
            if (floor_ > target) target = floor_;
            // The chain must be over before the version is put back: in the chain commitWork()
            // would store completed_ instead of the target set in logical_.
            inChain_ = false;
            logical_ = -1;
            stored_ = -1;
            try {
                // DBVER is read anew, as the rollback may have changed what it holds, and it is
                // written only when it differs from the target.
                if (readStored() != target) {
                    logical_ = target;
                    Reconnect();
                }
            } catch (const DbError& e2) {
                // A second failure is added to the text instead of replacing it; the first one is
                // what stopped the upgrade.
                text += QStringLiteral("\nThe version record could not be put back: ") + e2.message();
            }
            text += QStringLiteral("\nThe database stays at version %1.").arg(target);
            try {
                // Conversions requested by steps that stay committed have to run now, because the
                // next start begins after those steps and they would not be asked for again.
                runConversions(true, target);
            } catch (const DbError& e3) {
                text += QStringLiteral("\n") + e3.message();
            }
        }
        inChain_ = false;
        logical_ = -1;
        if (display) progress().finish();
        dialogs().error(text);
        // Callers get an UpgradeError in both cases; another kind of database error is wrapped
        // with the step it happened in and an empty statement.
        if (const auto* ue = dynamic_cast<const UpgradeError*>(&e)) throw UpgradeError(*ue);
        throw UpgradeError(failedAt, QString(), e.message());
    }
    if (display) progress().finish();
}

// The entry point: brings the database to the current version and returns the version it then has.
// A database without a version record first gets one and runs the chain from step 1, then takes
// the same path as the others if it is still behind.
int runVersionCheck(Tqvdbversion& v)
{
    UpgradeState& st = v.state();
    // In check mode this is the capped version, not the stored one, which makes the comparison
    // further down see the database as behind and run the later steps again.
    st.dbversion = Tqvdbversion::checkEntryVersion(v.ReadVersion(), st.dbcheckmode);
    st.upgradetarget = st.dbversion;
    if (st.dbversion == 0) {
        v.CreateVersionTable();
        st.dbversion = 1;
        v.UpdateDatabase(1);
        st.dbversion = v.ReadVersion();
    }
    st.upgradetarget = upgrade::kCurrentVersion;
    if (st.dbversion < upgrade::kCurrentVersion) {
        // The stored version is complete, so the chain starts one above it. While the chain runs,
        // dbversion holds this entry and not the version of the database; it is read again
        // afterwards.
        st.dbversion = st.dbversion + 1;
        v.UpdateDatabase(st.dbversion);
    }
    st.dbversion = v.ReadVersion();
    return st.dbversion;
}

// ---------------------------------------------------------------------------------------------
// Column sets

void Tqvdbversion::runColumns(const QString& prefix, const QStringList& cols)
{
    // Outside the chain the tables may have changed since they were last read.
    if (!inChain_ && !inColumnSet_) columns_.clear();
    // Only the call that set the flag clears it again, so a set started inside another one would
    // not end the outer set early. While it is set, execute() keeps the column list between
    // statements outside the chain.
    const bool outer = !inColumnSet_;
    inColumnSet_ = true;
    try {
        // `prefix` ends in "ADD " and each entry is a name with its type, which together make one
        // statement per column. A column that exists is skipped by itself and the others still go
        // in.
        for (const QString& c : cols) RunStatement(prefix + c, 0);
    } catch (...) {
        // Cleared on failure as well. Left set, it would make later statements outside the chain
        // trust an old column list.
        if (outer) inColumnSet_ = false;
        throw;
    }
    if (outer) inColumnSet_ = false;
}

namespace {

// This list and the ones below serve both the routine that adds the columns and
// columnSetStatements(), so a column entered here reaches both. The server appends new columns in
// this order.
QStringList companyDateColumns()
{
    return QStringList{"C3SEM VARCHAR(1)", "C3ENDDAY VARCHAR(10)", "C3CURRENCY VARCHAR(1)", "C3FOREX VARCHAR(1)",
                       "C3USDRATE DOUBLE PRECISION", "C3PDAYSLEFT INTEGER", "C3MONTHNUMBER INTEGER",
                       "C3ZRATE DOUBLE PRECISION", "C3CROSSRATE DOUBLE PRECISION", "C3BFROMPERIOD INTEGER",
                       "C3BTOPERIOD INTEGER", "C3AMT1 DOUBLE PRECISION", "C3AMT2 DOUBLE PRECISION",
                       "C3FINALFDS VARCHAR(1)", "C3LASTPAYRUN VARCHAR(1)", "C3FLAG1 VARCHAR(1)", "C3FLAG2 VARCHAR(1)",
                       "C3FLAG3 VARCHAR(1)"};
}

// P5FIELD runs from 1 to 8 and P5AMT from 1 to 10. The names in this set begin with P5 or P6
// though they go into one table, so the prefix alone does not tell the table.
QStringList pmasterColumns()
{
    return QStringList{"P6PRINT VARCHAR(1)", "P6TOTAL1 FLOAT", "P6TOTAL2 FLOAT", "P5FIRSTNAME VARCHAR(20)",
                       "P5SURNAME VARCHAR(30)", "P5SLIPNAME VARCHAR(30)", "P5OLDNUMBER VARCHAR(7)",
                       "P5LASTGROSS DOUBLE PRECISION", "P6BTOTAL1 DOUBLE PRECISION", "P6BTOTAL2 DOUBLE PRECISION",
                       "P5MNET DOUBLE PRECISION"}
           + series("P5FIELD", 1, 8, "VARCHAR(20)") + series("P5AMT", 1, 10, "DOUBLE PRECISION")
           + QStringList{"P5SKILLED VARCHAR(1)"};
}

QStringList masterColumns()
{
    return QStringList{"M1OLDAMOUNT DOUBLE PRECISION", "M1NOVAMT DOUBLE PRECISION", "M1HOUSING VARCHAR(1)",
                       "M1TRANSPORT VARCHAR(1)", "M1SLIPNAME VARCHAR(30)", "M1SURNAME VARCHAR(30)",
                       "M1OLDNUMBER VARCHAR(7)", "M1DEPT VARCHAR(6)", "M1AMOUNT2 DOUBLE PRECISION",
                       "M1AMOUNT1 DOUBLE PRECISION", "M1FLAG1 VARCHAR(1)", "M1FLAG2 VARCHAR(1)",
                       "M1BACKPAYSAL DOUBLE PRECISION", "M1ACNOXTRA VARCHAR(5)", "M1PINNO VARCHAR(12)",
                       "M1NHIFNO VARCHAR(12)", "M1NUMBER1 VARCHAR(12)", "M1NUMBER2 VARCHAR(12)",
                       "M1AMOUNT3 DOUBLE PRECISION", "M1AMOUNT4 DOUBLE PRECISION", "M1SPOUSEIDNO VARCHAR(15)",
                       "M1SPOUSECELL VARCHAR(12)", "M1FLAG3 VARCHAR(1)", "M1FLAG4 VARCHAR(1)", "M1LVEFLAG VARCHAR(1)",
                       "M1RETURNLVE VARCHAR(10)", "M1SKILLED VARCHAR(1)", "M1MEDAIDWIFE VARCHAR(3)",
                       "M1MEDAIDNO2 VARCHAR(12)", "M1MSCHEME2 VARCHAR(1)", "M1MEDAIDFL VARCHAR(1)",
                       "M1MSCHEMEWIFE VARCHAR(1)"};
}

QStringList tranColumns()
{
    return QStringList{"T1VERSION VARCHAR(10)", "T1AGROSS FLOAT", "T1ANET FLOAT", "T1SEM VARCHAR(1)",
                       "T1ACTYEAR INTEGER", "T1FOREX VARCHAR(1)", "T1USDRATE FLOAT", "T1OTHERJOB VARCHAR(1)",
                       "T1BUSDRATE DOUBLE PRECISION", "T1BACKPAYSAL DOUBLE PRECISION", "T1LVEALLOW FLOAT",
                       "T1LVEPERIODS INTEGER", "T1CILL FLOAT", "T1LVETAKEN FLOAT", "T1LVEJNLS FLOAT",
                       "T1PENSION2E DOUBLE PRECISION", "T1PENSION2C DOUBLE PRECISION", "T1DIVIDEBY VARCHAR(1)",
                       "T1LVEFLAG VARCHAR(1)", "T1RETURNLVE VARCHAR(10)", "T1CREDITS DOUBLE PRECISION"};
}

QStringList companyTotalsColumns()
{
    return QStringList{"C7SEM VARCHAR(1)", "C7ACTYEAR INTEGER", "C7MEDEXP DOUBLE PRECISION", "C7SUBS DOUBLE PRECISION",
                       "C7PDAYSLEFT INTEGER", "C7ENDDAY VARCHAR(10)", "C7EARLY INTEGER", "C7EARLYAMT DOUBLE PRECISION",
                       "C7QTYSTIME DOUBLE PRECISION", "C7STARTTIME VARCHAR(8)", "C7ENDTIME VARCHAR(8)",
                       "C7LOANPCENT DOUBLE PRECISION"};
}

QStringList personalColumns()
{
    return QStringList{"P6licence VARCHAR(10)", "P6ldate VARCHAR(10)", "P6lexpiry VARCHAR(10)",
                       "P6passport VARCHAR(12)", "P6PHOTO VARCHAR(20)", "P6EXEMPLOYER VARCHAR(20)",
                       "P6EXADDR1 VARCHAR(30)", "P6EXADDR2 VARCHAR(30)", "P6NEWEMPLOYER VARCHAR(20)",
                       "P6NEWADDR1 VARCHAR(30)", "P6NEWADDR2 VARCHAR(30)", "P6RENT DOUBLE PRECISION",
                       "P6LONGSERVICE VARCHAR(1)"}
           + series("P6FLAG", 1, 3, "VARCHAR(1)")
           + QStringList{"P6COUNTRY CHAR(3)", "P6PERMITSTART CHAR(10)", "P6PERMITEXPIRE CHAR(10)", "P6VISATYPE CHAR(1)"};
}

// Also the list by which CheckMtdColumns() decides whether QVMTD is complete. An entry must
// therefore start with the bare column name followed by a blank.
QStringList mtdColumns()
{
    return names({"M3RATE", "M3DEDNS", "M3ODEDNS", "M3TOTDEDNS", "M3STIME", "M3BEN", "M3CMEDEXP", "M3YMEDEXP",
                  "M3YTDMEDAIDE", "M3YTDMEDAIDC", "M3NEGALL", "M3NEGBF", "M3ROUNDALL", "M3ROUNDBF", "M3LOANBAL",
                  "M3AIDS", "M3PENSION2E", "M3PENSION2C"},
                 "DOUBLE PRECISION")
           + QStringList{"M3BANK INTEGER", "M3BACKPAYSAL DOUBLE PRECISION", "M3LVEFLAG VARCHAR(1)",
                         "M3RETURNLVE VARCHAR(10)"}
           + names({"M3MED2E", "M3MED2C", "M3MED2D"}, "DOUBLE PRECISION");
}

// The P7FLAG columns come in five runs, 1 to 7, 8 to 14, 15 to 21, 22 to 33 and 34 to 45, with
// other columns between them. Numbers 46 to 60 are added by AddParamFlags46() and 111 to 120 by
// AddParamFlags111().
QStringList paramColumns()
{
    return names({"P7HOUSING", "P7TRANSPORT", "P7ALLAMT1", "P7ALLAMT2"}, "FLOAT")
           + names({"P7ACODE1", "P7ACODE2"}, "INTEGER")
           + names({"P7HFLAG", "P7TFLAG", "P7AFLAG1", "P7AFLAG2", "P7FOREX"}, "VARCHAR(1)")
           + series("P7FLAG", 1, 7, "VARCHAR(1)")
           + QStringList{"P7FONT INTEGER", "P7LOGO VARCHAR(20)", "P7PADDR1 VARCHAR(30)", "P7PADDR2 VARCHAR(20)",
                         "P7PADDR3 VARCHAR(20)", "P7TPIN VARCHAR(15)", "P7GROSSUP VARCHAR(1)", "P7GROSSUPCODE INTEGER",
                         "P7PCNTUP FLOAT"}
           + series("P7FLAG", 8, 14, "VARCHAR(1)")
           + QStringList{"P7LASTENDDAY VARCHAR(10)", "P7PATH VARCHAR(60)"}
           + series("P7FLAG", 15, 21, "VARCHAR(1)")
           + series("P7ALL", 1, 7, "INTEGER") + series("P7DED", 1, 7, "INTEGER") + series("P7ACODE", 3, 5, "INTEGER")
           + series("P7AFLAG", 3, 5, "VARCHAR(1)") + series("P7ALLAMT", 3, 5, "DOUBLE PRECISION")
           + QStringList{"P7SERVMAXYRS INTEGER"}
           + names({"P7SERVPCENT", "P7UNIONPCENT", "P7ZRATE"}, "FLOAT")
           + series("P7FLAG", 22, 33, "VARCHAR(1)")
           + names({"P7ROUNDAMT", "P7CROSSRATE", "P7WCIF2"}, "DOUBLE PRECISION")
           + series("P7FLAG", 34, 45, "VARCHAR(1)");
}

// G1BALLOW5 stands apart from G1BALLOW1 to 4, after the G1AFLAG columns; joining it to the series
// would change the column order of tables extended from then on.
QStringList gradeColumns()
{
    return names({"G1ROSS", "G1HOUSING", "G1TRANSPORT", "G1ALLOW1"}, "FLOAT")
           + names({"G1HFLAG", "G1TFLAG", "G1AFLAG1", "G1AFLAG2", "G1MINFLAG"}, "VARCHAR(1)")
           + series("G1YR", 1, 10, "FLOAT")
           + names({"G1NEWMIN", "G1BTRAN", "G1BHOUSE"}, "DOUBLE PRECISION")
           + series("G1BALLOW", 1, 4, "DOUBLE PRECISION") + series("G1AFLAG", 3, 5, "VARCHAR(1)")
           + QStringList{"G1BALLOW5 DOUBLE PRECISION"};
}

QStringList moneyColumns()
{
    return QStringList{"M2CILL FLOAT", "M2LVEPERIODS INTEGER", "M2LVEJNLS FLOAT", "M2BACKPAY VARCHAR(1)",
                       "M2LVEFLAG VARCHAR(1)", "M2RETURNLVE VARCHAR(10)"}
           + names({"M2MED2E", "M2MED2C", "M2MED2D"}, "DOUBLE PRECISION");
}

QStringList cobankColumns()
{
    // The first six are written out because they do not fit the pattern of the loop: the name is
    // B4BSENDID where the loop makes B4CSENDERID, and the account number has 15 characters instead
    // of 20.
    QStringList l{"B4BRECID VARCHAR(9)", "B4BSENDID VARCHAR(9)", "B4BSORTCODE VARCHAR(7)", "B4BACNO VARCHAR(15)",
                  "B4BBANK INTEGER", "B4BBRANCH INTEGER"};
    // Six columns for each of three letters: "C" gives B4CBANK, B4CBRANCH, B4CSORTCODE, B4CRECID,
    // B4CSENDERID and B4CACNO. With the six above, the set has 24 columns.
    for (const char* b : {"C", "D", "E"}) {
        const QString p = QStringLiteral("B4") + QLatin1String(b);
        l << p + "BANK INTEGER" << p + "BRANCH INTEGER" << p + "SORTCODE VARCHAR(7)" << p + "RECID VARCHAR(9)"
          << p + "SENDERID VARCHAR(9)" << p + "ACNO VARCHAR(20)";
    }
    return l;
}

QStringList pptColumns()
{
    return QStringList{"P1PRINT VARCHAR(1)"} + series("P1COUNT", 1, 3, "INTEGER")
           + QStringList{"P1TOTAL1 FLOAT", "P1TOTAL2 FLOAT", "P1SALWAG VARCHAR(1)", "P7BANK INTEGER",
                         "P1BTOTAL1 DOUBLE PRECISION", "P1BTOTAL2 DOUBLE PRECISION"}
           + names({"P7CURREMP", "P7YTDEMP", "P7TOTALEMP", "P7EMPTHISRUN"}, "INTEGER");
}

} // namespace

// Returns the column additions as full statements without running any. Sets that are written out
// inside their routines are repeated here by hand, so a change to one of those has to be made in
// both places.
QStringList upgrade::columnSetStatements()
{
    QStringList out;
    auto add = [&](const char* prefix, const QStringList& cols) {
        for (const QString& c : cols) out << QLatin1String(prefix) + c;
    };
    add("ALTER TABLE QVCODATES ADD ", companyDateColumns());
    add("ALTER TABLE QVPMASTER ADD ", pmasterColumns());
    add("ALTER TABLE QVMASTER ADD ", masterColumns());
    add("ALTER TABLE QVTRAN ADD ", tranColumns());
    add("ALTER TABLE QVCOTOTS ADD ", companyTotalsColumns());
    add("ALTER TABLE QVPERSONAL ADD ", personalColumns());
    add("ALTER TABLE QVMTD ADD ", mtdColumns());
    add("ALTER TABLE QVPARAM ADD ", paramColumns());
    add("ALTER TABLE QVGRADE ADD ", gradeColumns());
    add("ALTER TABLE QVMONEY ADD ", moneyColumns());
    add("ALTER TABLE QVCOBANK ADD ", cobankColumns());
    add("ALTER TABLE QVPPT ADD ", pptColumns());
    add("ALTER TABLE QVLOAN ADD ", {"L6NOVAMT DOUBLE PRECISION"});
    add("ALTER TABLE QVLNTRAN ADD ", {"L5NOVAMT DOUBLE PRECISION", "L5BINT DOUBLE PRECISION"});
    add("ALTER TABLE QVIDMASTER ADD ", {"I1ABSENT CHAR(1)", "I1EXEMP CHAR(1)", "I1CURRENT CHAR(1)", "I1PPT CHAR(3)",
                                        "I1COST CHAR(6)", "I1GRADE CHAR(6)"});
    add("ALTER TABLE QVAMASTER ADD ", {"A7ABSENT CHAR(1)", "A7EXEMP CHAR(1)", "A7CURRENT CHAR(1)", "A7PPT CHAR(3)",
                                       "A7COST CHAR(6)", "A7GRADE CHAR(6)"});
    add("ALTER TABLE QVYTDTOTALS ADD ", QStringList{"Y10PPT CHAR(3)"} + series("Y10AMT", 1, 8, "DOUBLE PRECISION")
                                            + QStringList{"Y10MONTH INTEGER", "Y10DESC VARCHAR(20)"});
    add("ALTER TABLE QVNEC ADD ", {"N2AMOUNT FLOAT", "N2PCENT FLOAT", "N2WCIF DOUBLE PRECISION", "N2XAMT DOUBLE PRECISION"});
    add("ALTER TABLE QVPAYE ADD ", names({"P2TAMT8", "P2TAMT9", "P2TAMT10", "P2TAMT11", "P2RAMT8", "P2RAMT9", "P2RAMT10",
                                          "P2RAMT11", "P2BCCUBS", "P2BYSUBS"},
                                         "DOUBLE PRECISION")
                                       + series("P2CUMTAX", 8, 11, "DOUBLE PRECISION"));
    add("ALTER TABLE QVTAX ADD ", names({"T2FROM11", "T2PC11", "T2RANGE11", "T2TO11", "T2NSSAMAX"}, "DOUBLE PRECISION"));
    add("ALTER TABLE QVCOIN ADD ", {"C4REM DOUBLE PRECISION"});
    add("ALTER TABLE QVNORM ADD ", {"N1BCCUBS DOUBLE PRECISION", "N1BYSUBS DOUBLE PRECISION"});
    add("ALTER TABLE QVMCOST ADD ", names({"C10SUNDRY", "C10SAMT", "C10OTIME4", "C10OTIME5", "C10OTIME6", "C10AMT4",
                                           "C10AMT5", "C10AMT6", "C10OTIME7", "C10AMT7"},
                                          "DOUBLE PRECISION"));
    // QVPARAM appears a second time with the columns added outside paramColumns(). P7ZRATE is in
    // both groups, so a reader of the list must accept the same statement twice.
    add("ALTER TABLE QVPARAM ADD ", series("P7FLAG", 46, 50, "VARCHAR(1)")
                                        + QStringList{"P7WCIF3 DOUBLE PRECISION", "P7LONGAWARD INTEGER"}
                                        + series("P7FLAG", 51, 60, "VARCHAR(1)") + series("P7FLAG", 111, 120, "VARCHAR(1)")
                                        + QStringList{"P7STARTARR INTEGER", "P7ZRATE FLOAT"});
    add("ALTER TABLE QVXMASTER ADD ", {"X2EXEMP VARCHAR(1)", "X2ENDDATE VARCHAR(10)", "X2BIRTH CHAR(10)",
                                       "X2START CHAR(10)", "X2END CHAR(10)"});
    add("ALTER TABLE QVMONEY ADD ", {"M2COST CHAR(6)", "M2CURR CHAR(1)"});
    add("ALTER TABLE QVREPORT ADD ", series("R2B", 1, 15, "INTEGER") + series("R2C", 1, 15, "INTEGER")
                                         + series("R2ASIGN", 1, 15, "CHAR(1)") + series("R2BSIGN", 1, 15, "CHAR(1)"));
    return out;
}

void Tqvdbversion::AddCompanyDateColumns() { runColumns(QStringLiteral("ALTER TABLE QVCODATES ADD "), companyDateColumns()); }

void Tqvdbversion::AddPMasterColumns() { runColumns(QStringLiteral("ALTER TABLE QVPMASTER ADD "), pmasterColumns()); }

void Tqvdbversion::AddMasterColumns() { runColumns(QStringLiteral("ALTER TABLE QVMASTER ADD "), masterColumns()); }

// Runs the whole set for QVMASTER first, then the one column each of the two loan tables needs.
// Columns that are there are skipped, so it can follow AddMasterColumns().
void Tqvdbversion::AddLoanNoveltyColumns()
{
    AddMasterColumns();
    RunStatement(QStringLiteral("ALTER TABLE QVLOAN ADD L6NOVAMT DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVLNTRAN ADD L5NOVAMT DOUBLE PRECISION"));
}

// The two tables get the same six columns under their own prefixes, I1 and A7. A column added for
// one has a counterpart in the other set.
void Tqvdbversion::AddIdMasterColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVIDMASTER ADD "),
               {"I1ABSENT CHAR(1)", "I1EXEMP CHAR(1)", "I1CURRENT CHAR(1)", "I1PPT CHAR(3)", "I1COST CHAR(6)",
                "I1GRADE CHAR(6)"});
    runColumns(QStringLiteral("ALTER TABLE QVAMASTER ADD "),
               {"A7ABSENT CHAR(1)", "A7EXEMP CHAR(1)", "A7CURRENT CHAR(1)", "A7PPT CHAR(3)", "A7COST CHAR(6)",
                "A7GRADE CHAR(6)"});
}

void Tqvdbversion::AddTranColumns() { runColumns(QStringLiteral("ALTER TABLE QVTRAN ADD "), tranColumns()); }

void Tqvdbversion::AddCompanyTotalsColumns() { runColumns(QStringLiteral("ALTER TABLE QVCOTOTS ADD "), companyTotalsColumns()); }

void Tqvdbversion::AddYtdTotalsColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVYTDTOTALS ADD "),
               QStringList{"Y10PPT CHAR(3)"} + series("Y10AMT", 1, 8, "DOUBLE PRECISION")
                   + QStringList{"Y10MONTH INTEGER", "Y10DESC VARCHAR(20)"});
}

void Tqvdbversion::AddPersonalColumns()
{
    Log(QStringLiteral("Adding columns to table QVPERSONAL"));
    runColumns(QStringLiteral("ALTER TABLE QVPERSONAL ADD "), personalColumns());
}

// N2AMOUNT and N2PCENT must exist before ConvertNecTable() runs, because it selects both and
// empties them.
void Tqvdbversion::AddNecColumns()
{
    RunStatement(QStringLiteral("ALTER TABLE QVNEC ADD N2AMOUNT FLOAT"));
    RunStatement(QStringLiteral("ALTER TABLE QVNEC ADD N2PCENT FLOAT"));
    RunStatement(QStringLiteral("ALTER TABLE QVNEC ADD N2WCIF DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVNEC ADD N2XAMT DOUBLE PRECISION"));
}

void Tqvdbversion::ExtendTaxBands()
{
    // Adding this column doubles as the test whether the bands were extended before: stepok is "N"
    // when it was there. No other RunStatement() may come between this line and the test.
    RunStatement(QStringLiteral("ALTER TABLE QVPAYE ADD P2TAMT8 DOUBLE PRECISION"));
    // Only when the column was new: the bands are rebuilt at most once.
    if (st_.stepok == QLatin1String("Y")) RebuildTaxBands();
}

// Widens the tax tables to 11 bands and makes the band limits anew as DOUBLE PRECISION. Dropping a
// column loses its values, so after this T2FROM1 to 10 and T2RANGE1 to 10 are empty and have to be
// filled again.
void Tqvdbversion::RebuildTaxBands()
{
    runColumns(QStringLiteral("ALTER TABLE QVPAYE ADD "),
               names({"P2TAMT9", "P2TAMT10", "P2TAMT11", "P2RAMT8", "P2RAMT9", "P2RAMT10", "P2RAMT11"}, "DOUBLE PRECISION"));
    // All ten are dropped before the first is added back. While a column of that name still
    // stands, hasColumnAlready() would skip the addition and the old type would remain.
    for (int i = 1; i <= 10; ++i) RunStatement(QStringLiteral("ALTER TABLE QVTAX DROP T2FROM%1 ").arg(i));
    // In the chain these ten additions share one transaction; the first DROP of the next loop
    // commits them.
    for (int i = 1; i <= 10; ++i) RunStatement(QStringLiteral("ALTER TABLE QVTAX add T2FROM%1 DOUBLE PRECISION").arg(i));
    for (int i = 1; i <= 10; ++i) RunStatement(QStringLiteral("ALTER TABLE QVTAX DROP T2RANGE%1 ").arg(i));
    for (int i = 1; i <= 10; ++i) RunStatement(QStringLiteral("ALTER TABLE QVTAX add T2RANGE%1 DOUBLE PRECISION").arg(i));
    runColumns(QStringLiteral("ALTER TABLE QVTAX ADD "),
               names({"T2FROM11", "T2PC11", "T2RANGE11", "T2TO11", "T2NSSAMAX"}, "DOUBLE PRECISION"));
    runColumns(QStringLiteral("ALTER TABLE QVPAYE ADD "), series("P2CUMTAX", 8, 11, "DOUBLE PRECISION"));
}

// Adds two columns of the master set by themselves, then the whole parameter set. Where
// AddMasterColumns() has run, the first two are skipped.
void Tqvdbversion::AddHousingTransportColumns()
{
    RunStatement(QStringLiteral("ALTER TABLE QVMASTER ADD M1HOUSING VARCHAR(1)"));
    RunStatement(QStringLiteral("ALTER TABLE QVMASTER ADD M1TRANSPORT VARCHAR(1)"));
    AddParamColumns();
}

// Several tables in one routine, a few of whose columns also belong to sets above (T1BUSDRATE is
// in tranColumns()). Whichever routine comes first adds the column and the other passes over it.
void Tqvdbversion::AddSubsColumns()
{
    RunStatement(QStringLiteral("ALTER TABLE QVCOIN ADD C4REM DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVLNTRAN ADD L5BINT DOUBLE PRECISION"));
    AddPptColumns();
    RunStatement(QStringLiteral("ALTER TABLE QVTRAN ADD T1BUSDRATE DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVPAYE ADD P2BCCUBS DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVPAYE ADD P2BYSUBS DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVNORM ADD N1BCCUBS DOUBLE PRECISION"));
    RunStatement(QStringLiteral("ALTER TABLE QVNORM ADD N1BYSUBS DOUBLE PRECISION"));
    AddParamColumns();
}

// A table that is already gone gives an expected failure and the next one is still tried. The rows
// go with the tables; nothing is copied first.
void Tqvdbversion::DropOldYtdTables()
{
    RunStatement(QStringLiteral("DROP TABLE QVXYTDALLOW "));
    RunStatement(QStringLiteral("DROP TABLE QVXYTDDEDN "));
    RunStatement(QStringLiteral("DROP TABLE QVXYTDEARN "));
    RunStatement(QStringLiteral("DROP TABLE QVXYTDLESS "));
}

void Tqvdbversion::AddMcostColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVMCOST ADD "),
               names({"C10SUNDRY", "C10SAMT", "C10OTIME4", "C10OTIME5", "C10OTIME6", "C10AMT4", "C10AMT5", "C10AMT6",
                      "C10OTIME7", "C10AMT7"},
                     "DOUBLE PRECISION"));
}

void Tqvdbversion::AddMtdColumns() { runColumns(QStringLiteral("ALTER TABLE QVMTD ADD "), mtdColumns()); }

void Tqvdbversion::AddParamColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVPARAM ADD "), paramColumns());
    db_.forgetMeta();   // the parameter table's field list is read again
}

// Continues the P7FLAG numbering of paramColumns() at 46, with two other columns between 50 and
// 51.
void Tqvdbversion::AddParamFlags46()
{
    runColumns(QStringLiteral("ALTER TABLE QVPARAM ADD "),
               series("P7FLAG", 46, 50, "VARCHAR(1)") + QStringList{"P7WCIF3 DOUBLE PRECISION", "P7LONGAWARD INTEGER"}
                   + series("P7FLAG", 51, 60, "VARCHAR(1)"));
}

void Tqvdbversion::AddGradeColumns() { runColumns(QStringLiteral("ALTER TABLE QVGRADE ADD "), gradeColumns()); }

void Tqvdbversion::AddXmasterColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVXMASTER ADD "),
               {"X2EXEMP VARCHAR(1)", "X2ENDDATE VARCHAR(10)", "X2BIRTH CHAR(10)", "X2START CHAR(10)", "X2END CHAR(10)"});
}

void Tqvdbversion::AddMoneyColumns() { runColumns(QStringLiteral("ALTER TABLE QVMONEY ADD "), moneyColumns()); }

void Tqvdbversion::AddCobankColumns() { runColumns(QStringLiteral("ALTER TABLE QVCOBANK ADD "), cobankColumns()); }

void Tqvdbversion::d01money() { runColumns(QStringLiteral("ALTER TABLE QVMONEY ADD "), {"M2COST CHAR(6)", "M2CURR CHAR(1)"}); }

void Tqvdbversion::AddPptColumns() { runColumns(QStringLiteral("ALTER TABLE QVPPT ADD "), pptColumns()); }

void Tqvdbversion::AddReportColumns()
{
    runColumns(QStringLiteral("ALTER TABLE QVREPORT ADD "),
               series("R2B", 1, 15, "INTEGER") + series("R2C", 1, 15, "INTEGER") + series("R2ASIGN", 1, 15, "CHAR(1)")
                   + series("R2BSIGN", 1, 15, "CHAR(1)"));
}

// Takes the P7FLAG numbers 111 to 120; the numbers 61 to 110 are not added by the sets shown here.
void Tqvdbversion::AddParamFlags111()
{
    runColumns(QStringLiteral("ALTER TABLE QVPARAM ADD "), series("P7FLAG", 111, 120, "VARCHAR(1)") + QStringList{"P7STARTARR INTEGER"});
}

// ---------------------------------------------------------------------------------------------
// Table creation

namespace {
// QVREPORT: 20 columns
const char* const kQVREPORT[] = {
    "R2COMP CHAR(3) not null", "R2REPNO INTEGER not null", "R2NAME VARCHAR(30)", "R2MY VARCHAR(1)",
    "R2FTYPE1 INTEGER", "R2FTYPE2 INTEGER", "R2FTYPE3 INTEGER", "R2FTYPE4 INTEGER", "R2FTYPE5 INTEGER",
    "R2FTYPE6 INTEGER", "R2FTYPE7 INTEGER", "R2FTYPE8 INTEGER", "R2CODE1 INTEGER", "R2CODE2 INTEGER",
    "R2CODE3 INTEGER", "R2CODE4 INTEGER", "R2CODE5 INTEGER", "R2CODE6 INTEGER", "R2CODE7 INTEGER",
    "R2CODE8 INTEGER",
};
// QVXPMASTER: 6 columns
const char* const kQVXPMASTER[] = {
    "X3COMP CHAR(3) not null", "X3PPT CHAR(3) not null", "X3NUMBER CHAR(5) not null", "X3NAME VARCHAR(35)",
    "X3COST VARCHAR(6)", "X3GRADE VARCHAR(6)",
};
// QVXMASTER: 43 columns
const char* const kQVXMASTER[] = {
    "X2COMP CHAR(3) not null", "X2NUMBER CHAR(5) not null", "X2SALARY DOUBLE PRECISION", "X2RATE DOUBLE PRECISION",
    "X2NAME VARCHAR(35)", "X2FIRST VARCHAR(30)", "X2INITS VARCHAR(3)", "X2PPT VARCHAR(3)", "X2COST VARCHAR(6)",
    "X2GRADE VARCHAR(6)", "X2SEX VARCHAR(1)", "X2IDNO VARCHAR(15)", "X2JOB VARCHAR(30)", "X2ABSENT VARCHAR(1)",
    "X2BANK INTEGER", "X2LRATE DOUBLE PRECISION", "X2DAYS DOUBLE PRECISION", "X2PMETHOD VARCHAR(1)",
    "X2TAXIND VARCHAR(1)", "X2ATYPE VARCHAR(1)", "X2BLIND VARCHAR(1)", "X2DISABLED VARCHAR(1)",
    "X2OTHERJOB VARCHAR(1)", "X2ACNO VARCHAR(15)", "X2PENSIONNO VARCHAR(12)", "X2MEDAIDNO VARCHAR(12)",
    "X2NSSANO VARCHAR(12)", "X2NECNO VARCHAR(12)", "X2WIFE VARCHAR(1)", "X2SELF VARCHAR(1)",
    "X2PAYMEDAID VARCHAR(1)", "X2MEDAID VARCHAR(3)", "X2MSCHEME VARCHAR(1)", "X2NEC VARCHAR(3)",
    "X2PAYNEC VARCHAR(1)", "X2SPOUSE VARCHAR(30)", "X2MSTAT VARCHAR(10)", "X2STATUS VARCHAR(1)",
    "X2PENFL VARCHAR(1)", "X2NSSAFL VARCHAR(1)", "X2NECFL VARCHAR(1)", "X2UNIONFL VARCHAR(1)",
    "X2MINWAGE VARCHAR(1)",
};
// QVIDNUMBER: 5 columns
const char* const kQVIDNUMBER[] = {
    "I2COMP CHAR(3) not null", "I2IDNO CHAR(12) not null", "I2SEQ INTEGER not null", "I2NUMBER CHAR(5)",
    "I2NAME VARCHAR(35)",
};
// QVBANKACNO: 7 columns
const char* const kQVBANKACNO[] = {
    "B6COMP CHAR(3) not null", "B6BANK INTEGER not null", "B6BRANCH INTEGER not null", "B6ACNO CHAR(15) not null",
    "B6SEQ INTEGER not null", "B6NUMBER CHAR(5)", "B6NAME VARCHAR(35)",
};
// QVALPHA: 12 columns
const char* const kQVALPHA[] = {
    "A9COMP CHAR(3) not null", "A9ALPHA CHAR(5) not null", "A9SEQ INTEGER not null", "A9NUMBER CHAR(5)",
    "A9NAME VARCHAR(35)", "A9FIRST VARCHAR(35)", "A9AMT1 DOUBLE PRECISION", "A9AMT2 DOUBLE PRECISION",
    "A9ACNT VARCHAR(16)", "A9FIELD1 VARCHAR(20)", "A9FIELD2 VARCHAR(20)", "A9FLAG1 CHAR(1)",
};
// QVFMASTER: 6 columns
const char* const kQVFMASTER[] = {
    "A8COMP CHAR(3) not null", "A8ALPHA CHAR(5) not null", "A8SEQ INTEGER not null", "A8NUMBER CHAR(5)",
    "A8NAME VARCHAR(35)", "A8FIRST VARCHAR(30)",
};
// QVIDMASTER: 5 columns
const char* const kQVIDMASTER[] = {
    "I1COMP CHAR(3) not null", "I1IDNO CHAR(12) not null", "I1NUMBER CHAR(5)", "I1NAME VARCHAR(35)",
    "I1FIRST VARCHAR(30)",
};
// QVMULT: 9 columns
const char* const kQVMULT[] = {
    "C10COMP CHAR(3) not null", "C10NUMBER CHAR(8) not null", "C10COST CHAR(6) not null", "C10HOURS FLOAT",
    "C10OTIME1 FLOAT", "C10OTIME2 FLOAT", "C10OTIME3 FLOAT", "C10AMT DOUBLE PRECISION", "C10QTY FLOAT",
};
// QVTITLE: 5 columns
const char* const kQVTITLE[] = {
    "T3COMP CHAR(3) not null", "T3TYPE CHAR(1) not null", "T3CODE CHAR(3) not null", "T3NAME VARCHAR(20)",
    "T3DESC VARCHAR(20)",
};
// QVTEMP: 53 columns
const char* const kQVTEMP[] = {
    "T4COMP CHAR(3) not null", "T4NUMBER CHAR(5) not null", "T4SEQ INTEGER not null", "T4LNO CHAR(7)",
    "T4REFER CHAR(7)", "T4NAME VARCHAR(30)", "T4DESC VARCHAR(30)", "T4DATE1 CHAR(10)", "T4DATE2 CHAR(10)",
    "T4DATE3 CHAR(10)", "T4TAXYEAR INTEGER", "T4ACTYEAR INTEGER", "T4PERIOD INTEGER", "T4FIELD1 VARCHAR(30)",
    "T4FIELD2 VARCHAR(30)", "T4FIELD3 VARCHAR(30)", "T4FIELD4 VARCHAR(30)", "T4FIELD5 VARCHAR(30)",
    "T4FIELD6 VARCHAR(30)", "T4FIELD7 VARCHAR(30)", "T4FIELD8 VARCHAR(30)", "T4FIELD9 VARCHAR(30)",
    "T4FIELD10 VARCHAR(30)", "T4FIELD11 VARCHAR(30)", "T4FIELD12 VARCHAR(30)", "T4FIELD13 VARCHAR(30)",
    "T4FIELD14 VARCHAR(30)", "T4FIELD15 VARCHAR(30)", "T4AMT1 DOUBLE PRECISION", "T4AMT2 DOUBLE PRECISION",
    "T4AMT3 DOUBLE PRECISION", "T4AMT4 DOUBLE PRECISION", "T4AMT5 DOUBLE PRECISION", "T4AMT6 DOUBLE PRECISION",
    "T4AMT7 DOUBLE PRECISION", "T4AMT8 DOUBLE PRECISION", "T4AMT9 DOUBLE PRECISION", "T4AMT10 DOUBLE PRECISION",
    "T4AMT11 DOUBLE PRECISION", "T4AMT12 DOUBLE PRECISION", "T4AMT13 DOUBLE PRECISION", "T4AMT14 DOUBLE PRECISION",
    "T4AMT15 DOUBLE PRECISION", "T4FLAG1 CHAR(1)", "T4FLAG2 CHAR(1)", "T4FLAG3 CHAR(1)", "T4FLAG4 CHAR(1)",
    "T4FLAG5 CHAR(1)", "T4FLAG6 CHAR(1)", "T4FLAG7 CHAR(1)", "T4FLAG8 CHAR(1)", "T4FLAG9 CHAR(1)",
    "T4FLAG10 CHAR(1)",
};
// QVASTD: 16 columns
const char* const kQVASTD[] = {
    "A7COMP CHAR(3) not null", "A7PPT CHAR(5) not null", "A7NUMBER CHAR(5) not null", "A7AMT1 DOUBLE PRECISION",
    "A7AMT2 DOUBLE PRECISION", "A7AMT3 DOUBLE PRECISION", "A7AMT4 DOUBLE PRECISION", "A7AMT5 DOUBLE PRECISION",
    "A7AMT6 DOUBLE PRECISION", "A7AMT7 DOUBLE PRECISION", "A7AMT8 DOUBLE PRECISION", "A7FIELD1 VARCHAR(30)",
    "A7FIELD2 VARCHAR(30)", "A7FIELD3 VARCHAR(30)", "A7NAME VARCHAR(30)", "A7DESC VARCHAR(20)",
};
// QVUSIZE: 5 columns
const char* const kQVUSIZE[] = {
    "U2COMP CHAR(3) not null", "U2ITEM INTEGER not null", "U2SIZE INTEGER not null", "U2SDESC VARCHAR(4)",
    "U2DESC VARCHAR(20)",
};
// QVCMASTER: 3 columns
const char* const kQVCMASTER[] = {
    "E3COMP CHAR(3) not null", "E3COST CHAR(6) not null", "E3NUMBER CHAR(5) not null",
};
// QVMEDMASTER: 4 columns
const char* const kQVMEDMASTER[] = {
    "M7COMP CHAR(3) not null", "M7MEDAID CHAR(3) not null", "M7MSCHEME CHAR(1) not null",
    "M7NUMBER CHAR(5) not null",
};
// QVMSMMASTER: 4 columns
const char* const kQVMSMMASTER[] = {
    "M8COMP CHAR(3) not null", "M8MEDAID CHAR(3) not null", "M8MSCHEME CHAR(1) not null",
    "M8MEDAIDNO CHAR(12) not null",
};
// QVXTRAN: 33 columns
const char* const kQVXTRAN[] = {
    "X4COMP CHAR(3) not null", "X4NUMBER CHAR(5) not null", "X4TAXYEAR INTEGER not null",
    "X4PERIOD INTEGER not null", "X4SALARY DOUBLE PRECISION", "X4NETSAL DOUBLE PRECISION",
    "X4STAMT DOUBLE PRECISION", "X4ALLOWS DOUBLE PRECISION", "X4GROSS DOUBLE PRECISION", "X4DEDNS DOUBLE PRECISION",
    "X4ODEDNS DOUBLE PRECISION", "X4PAYE DOUBLE PRECISION", "X4NET DOUBLE PRECISION", "X4BEN DOUBLE PRECISION",
    "X4CDEDNS DOUBLE PRECISION", "X4PENSIONE DOUBLE PRECISION", "X4PENSION2E DOUBLE PRECISION",
    "X4PENSIONC DOUBLE PRECISION", "X4PENSION2C DOUBLE PRECISION", "X4MEDAIDE DOUBLE PRECISION",
    "X4MEDAIDDEP DOUBLE PRECISION", "X4MEDAIDC DOUBLE PRECISION", "X4NECE DOUBLE PRECISION",
    "X4NECC DOUBLE PRECISION", "X4NSSAE DOUBLE PRECISION", "X4NSSAC DOUBLE PRECISION", "X4NSSAI DOUBLE PRECISION",
    "X4UNION DOUBLE PRECISION", "X4FUNE DOUBLE PRECISION", "X4FUNC DOUBLE PRECISION", "X4LVEALLOW DOUBLE PRECISION",
    "X4LVETAKEN DOUBLE PRECISION", "X4NETTIME DOUBLE PRECISION",
};
// QVNEWNO: 4 columns
const char* const kQVNEWNO[] = {
    "N3COMP CHAR(3) not null", "N3OLDNO CHAR(5) not null", "N3NUMBER CHAR(5)", "N3NAME VARCHAR(30)",
};
// QVQUEST: 26 columns
const char* const kQVQUEST[] = {
    "Q1COMP CHAR(3) not null", "Q1SEQ CHAR(1) not null", "Q1MEMO1 VARCHAR(50)", "Q1MEMO2 VARCHAR(50)",
    "Q1MEMO3 VARCHAR(50)", "Q1MEMO4 VARCHAR(50)", "Q1FLAG1 CHAR(1)", "Q1FLAG2 CHAR(1)", "Q1FLAG3 CHAR(1)",
    "Q1FLAG4 CHAR(1)", "Q1FLAG5 CHAR(1)", "Q1FLAG6 CHAR(1)", "Q1FLAG7 CHAR(1)", "Q1FLAG8 CHAR(1)",
    "Q1FLAG9 CHAR(1)", "Q1FLAG10 CHAR(1)", "Q1FLAG11 CHAR(1)", "Q1FLAG12 CHAR(1)", "Q1FLAG13 CHAR(1)",
    "Q1FLAG14 CHAR(1)", "Q1FLAG15 CHAR(1)", "Q1FLAG16 CHAR(1)", "Q1FLAG17 CHAR(1)", "Q1FLAG18 CHAR(1)",
    "Q1FLAG19 CHAR(1)", "Q1FLAG20 CHAR(1)",
};
// QVZIMRATAX: 15 columns
const char* const kQVZIMRATAX[] = {
    "Z2COMP CHAR(3) not null", "Z2NUMBER CHAR(5) not null", "Z2YEAR INTEGER not null", "Z2MONTH INTEGER not null",
    "Z2PAID CHAR(1)", "Z2PERIOD INTEGER", "Z2TINNO VARCHAR(12)", "Z2IDNO VARCHAR(12)", "Z2ZIMUSD DOUBLE PRECISION",
    "Z2ZIMZWG DOUBLE PRECISION", "Z2BLVUSD DOUBLE PRECISION", "Z2BLVZWG DOUBLE PRECISION",
    "Z2USDADJUST DOUBLE PRECISION", "Z2ZWGADJUST DOUBLE PRECISION", "Z2DATEPD CHAR(10)",
};
// QVSTORE: 32 columns
const char* const kQVSTORE[] = {
    "S3COMP CHAR(3) not null", "S3NUMBER CHAR(5) not null", "S3QTY1 DOUBLE PRECISION", "S3QTY2 DOUBLE PRECISION",
    "S3QTY3 DOUBLE PRECISION", "S3QTY4 DOUBLE PRECISION", "S3QTY5 DOUBLE PRECISION", "S3QTY6 DOUBLE PRECISION",
    "S3QTY7 DOUBLE PRECISION", "S3QTY8 DOUBLE PRECISION", "S3QTY9 DOUBLE PRECISION", "S3QTY10 DOUBLE PRECISION",
    "S3QTY11 DOUBLE PRECISION", "S3QTY12 DOUBLE PRECISION", "S3QTY13 DOUBLE PRECISION", "S3QTY14 DOUBLE PRECISION",
    "S3QTY15 DOUBLE PRECISION", "S3QTY16 DOUBLE PRECISION", "S3QTY17 DOUBLE PRECISION", "S3QTY18 DOUBLE PRECISION",
    "S3QTY19 DOUBLE PRECISION", "S3QTY20 DOUBLE PRECISION", "S3QTY21 DOUBLE PRECISION", "S3QTY22 DOUBLE PRECISION",
    "S3QTY23 DOUBLE PRECISION", "S3QTY24 DOUBLE PRECISION", "S3QTY25 DOUBLE PRECISION", "S3QTY26 DOUBLE PRECISION",
    "S3QTY27 DOUBLE PRECISION", "S3QTY28 DOUBLE PRECISION", "S3QTY29 DOUBLE PRECISION", "S3QTY30 DOUBLE PRECISION",
};
// QVSTCODE: 4 columns
const char* const kQVSTCODE[] = {
    "S4COMP CHAR(3) not null", "S4ITEM CHAR(5) not null", "S4COST DOUBLE PRECISION", "S4SELL DOUBLE PRECISION",
};
// QVLOCATION: 8 columns
const char* const kQVLOCATION[] = {
    "L7COMP CHAR(3) not null", "L7PLACE CHAR(3) not null", "L7DESC VARCHAR(20)", "L7MARGIN INTEGER",
    "L7FLAG1 CHAR(1)", "L7FIELD1 CHAR(20)", "L7CLOCKIN CHAR(10)", "L7CLOCKOUT CHAR(10)",
};
// QVLOGIT: 17 columns
const char* const kQVLOGIT[] = {
    "L8COMP CHAR(3) not null", "L8NUMBER CHAR(5) not null", "L8DATE CHAR(6) not null", "L8TIME CHAR(6) not null",
    "L8TYPE CHAR(1) not null", "L8SEQ INTEGER not null", "L8FLAG1 CHAR(1)", "L8FLAG2 CHAR(1)",
    "L8COMMENT VARCHAR(30)", "L8EMAIL VARCHAR(30)", "L8AMT1 DOUBLE PRECISION", "L8AMT2 DOUBLE PRECISION",
    "L8CELL VARCHAR(12)", "L8FIELD1 VARCHAR(20)", "L8FIELD2 VARCHAR(20)", "L8FULLDATE VARCHAR(10)",
    "L8ATTACHMENT VARCHAR(30)",
};
// QVCAT: 10 columns
const char* const kQVCAT[] = {
    "C11COMP CHAR(3) not null", "C11GRADE CHAR(6) not null", "C11CAT CHAR(1) not null", "C11DESC VARCHAR(20)",
    "C11DAY0 DOUBLE PRECISION", "C11DAY1 DOUBLE PRECISION", "C11DAY2 DOUBLE PRECISION", "C11DAY3 DOUBLE PRECISION",
    "C11DAY4 DOUBLE PRECISION", "C11FIELD1 CHAR(20)",
};
// QVMCOST: 12 columns
const char* const kQVMCOST[] = {
    "C10COMP CHAR(3) not null", "C10NUMBER CHAR(5) not null", "C10COST CHAR(6) not null", "C10HOURS FLOAT",
    "C10OTIME1 FLOAT", "C10OTIME2 FLOAT", "C10OTIME3 FLOAT", "C10AMT DOUBLE PRECISION", "C10AMT1 DOUBLE PRECISION",
    "C10AMT2 DOUBLE PRECISION", "C10AMT3 DOUBLE PRECISION", "C10QTY FLOAT",
};
// QVTIME: 14 columns
const char* const kQVTIME[] = {
    "T5COMP CHAR(3) not null", "T5NUMBER CHAR(5) not null", "T5DATE CHAR(10) not null", "T5IN1 CHAR(8)",
    "T5IN2 CHAR(8)", "T5IN3 CHAR(8)", "T5IN4 CHAR(8)", "T5IN5 CHAR(8)", "T5IN6 CHAR(8)", "T5IN7 CHAR(8)",
    "T5IN8 CHAR(8)", "T5IN9 CHAR(8)", "T5IN1O CHAR(8)", "T5REFER CHAR(7)",
};
// QVTMASTER: 4 columns
const char* const kQVTMASTER[] = {
    "T6COMP CHAR(3) not null", "T6PPT CHAR(3) not null", "T6NUMBER CHAR(5) not null", "T6NAME CHAR(30)",
};
// QVTPMASTER: 5 columns
const char* const kQVTPMASTER[] = {
    "T7COMP CHAR(3) not null", "T7PPT CHAR(3) not null", "T7NUMBER CHAR(5) not null", "T7FIRST CHAR(20)",
    "T7NAME CHAR(30)",
};
// QVQPMASTER: 6 columns
const char* const kQVQPMASTER[] = {
    "Q2COMP CHAR(3) not null", "Q2PPT CHAR(3) not null", "Q2NUMBER CHAR(5) not null", "Q2FIRST CHAR(20)",
    "Q2FULLNAME CHAR(40)", "Q2NAME CHAR(30)",
};
// QVP6: 36 columns
const char* const kQVP6[] = {
    "P8COMP CHAR(3) not null", "P8PPT CHAR(3) not null", "P8NUMBER CHAR(5) not null", "P8YEAR INTEGER not null",
    "P8SALARY DOUBLE PRECISION", "P8BONUS DOUBLE PRECISION", "P8FEES DOUBLE PRECISION",
    "P8GRATUITY DOUBLE PRECISION", "P8LUMP DOUBLE PRECISION", "P8SEVER DOUBLE PRECISION", "P8CAR DOUBLE PRECISION",
    "P8HOUSING DOUBLE PRECISION", "P8EDUCATION DOUBLE PRECISION", "P8BENEFIT DOUBLE PRECISION",
    "P8PENSION DOUBLE PRECISION", "P8NSSA DOUBLE PRECISION", "P8ANNUITY DOUBLE PRECISION",
    "P8SUBS DOUBLE PRECISION", "P8MEDAID DOUBLE PRECISION", "P8MEDEXP DOUBLE PRECISION",
    "P8OVERAGE DOUBLE PRECISION", "P8BLIND DOUBLE PRECISION", "P8DISABLED DOUBLE PRECISION",
    "P8PAYE DOUBLE PRECISION", "P8LASTBONUS DOUBLE PRECISION", "P8NONTAX DOUBLE PRECISION",
    "P8DEDUCT DOUBLE PRECISION", "P8NAME VARCHAR(30)", "P8FIRST VARCHAR(30)", "P8ADDR1 VARCHAR(30)",
    "P8ADDR2 VARCHAR(30)", "P8ADDR3 VARCHAR(20)", "P8P6NO INTEGER", "P8JOB VARCHAR(30)", "P8SPOUSE VARCHAR(30)",
    "P8MSTAT VARCHAR(10)",
};
// QVJSAGE: 6 columns
const char* const kQVJSAGE[] = {
    "J3COMP CHAR(3) not null", "J3ACNT CHAR(20) not null", "J3DESC CHAR(20)", "J3NUMBER CHAR(5)",
    "J3DRAMT DOUBLE PRECISION", "J3CRAMT DOUBLE PRECISION",
};
// QVJOURNAL: 6 columns, key inside (J1COMP, J1ACNT)
const char* const kQVJOURNAL[] = {
    "J1COMP CHAR(3) not null", "J1ACNT CHAR(10) not null", "J1DESC CHAR(20)", "J1NUMBER CHAR(5)",
    "J1DRAMT DOUBLE PRECISION", "J1CRAMT DOUBLE PRECISION",
};
// QVACNO: 5 columns, key inside (A4COMP, A4ACNT)
const char* const kQVACNO[] = {
    "A4COMP CHAR(3) not null", "A4ACNT CHAR(10) not null", "A4DESC CHAR(20)", "A4DRAMT DOUBLE PRECISION",
    "A4CRAMT DOUBLE PRECISION",
};
// QVACNT: 9 columns, key inside (A2COMP, A2COST, A2AD, A2CODE)
const char* const kQVACNT[] = {
    "A2COMP CHAR(3) not null", "A2COST CHAR(6) not null", "A2AD CHAR(1) not null", "A2CODE INTEGER not null",
    "A2ACNT VARCHAR(10)", "A2DESC VARCHAR(20)", "A2EACH VARCHAR(1)", "A2DRAMT DOUBLE PRECISION",
    "A2CRAMT DOUBLE PRECISION",
};
// QVUSAGE: 39 columns
const char* const kQVUSAGE[] = {
    "U2COMP CHAR(3) not null", "U2OPTION INTEGER not null", "U2YEAR INTEGER not null", "U2SHOW1 INTEGER",
    "U2SHOW2 INTEGER", "U2SHOW3 INTEGER", "U2SHOW4 INTEGER", "U2SHOW5 INTEGER", "U2SHOW6 INTEGER",
    "U2SHOW7 INTEGER", "U2SHOW8 INTEGER", "U2SHOW9 INTEGER", "U2SHOW10 INTEGER", "U2SHOW11 INTEGER",
    "U2SHOW12 INTEGER", "U2PDF1 INTEGER", "U2PDF2 INTEGER", "U2PDF3 INTEGER", "U2PDF4 INTEGER", "U2PDF5 INTEGER",
    "U2PDF6 INTEGER", "U2PDF7 INTEGER", "U2PDF8 INTEGER", "U2PDF9 INTEGER", "U2PDF10 INTEGER", "U2PDF11 INTEGER",
    "U2PDF12 INTEGER", "U2CSV1 INTEGER", "U2CSV2 INTEGER", "U2CSV3 INTEGER", "U2CSV4 INTEGER", "U2CSV5 INTEGER",
    "U2CSV6 INTEGER", "U2CSV7 INTEGER", "U2CSV8 INTEGER", "U2CSV9 INTEGER", "U2CSV10 INTEGER", "U2CSV11 INTEGER",
    "U2CSV12 INTEGER",
};
// QVSUBS: 7 columns, key inside (S1COMP, S1NUMBER, S1YEAR, S1PERIOD)
const char* const kQVSUBS[] = {
    "S1COMP CHAR(3) not null", "S1NUMBER CHAR(5) not null", "S1YEAR INTEGER not null", "S1PERIOD INTEGER not null",
    "S1SEM INTEGER", "S1ACTYEAR INTEGER", "S1AMT DOUBLE PRECISION",
};
// QVXBANK: 15 columns, key inside (X1COMP, X1NUMBER)
const char* const kQVXBANK[] = {
    "X1COMP CHAR(3) not null", "X1NUMBER CHAR(5) not null", "X1ACNTNAME VARCHAR(30)", "X1OVERSEAS DOUBLE PRECISION",
    "X1LOCALAMT DOUBLE PRECISION", "X1BANK2 VARCHAR(30)", "X1BRANCH2 VARCHAR(30)", "X1BR2CODE VARCHAR(8)",
    "X1ACNO2 VARCHAR(15)", "X1SORTCODE2 VARCHAR(15)", "X1BADDR1 VARCHAR(30)", "X1BADDR2 VARCHAR(30)",
    "X1BADDR3 VARCHAR(20)", "X1BADDR4 VARCHAR(20)", "X1BPOSTCODE VARCHAR(6)",
};
// QVZIMPAY: 15 columns
const char* const kQVZIMPAY[] = {
    "Z1COMP CHAR(3) not null", "Z1NUMBER CHAR(5) not null", "Z1TAXYEAR INTEGER not null",
    "Z1PERIOD INTEGER not null", "Z1REFER VARCHAR(7) not null", "Z1DESC VARCHAR(30)", "Z1DATE VARCHAR(10)",
    "Z1TYPE VARCHAR(2)", "Z1ZRATE DOUBLE PRECISION", "Z1USDRATE DOUBLE PRECISION", "Z1ZAMT DOUBLE PRECISION",
    "Z1USDAMT DOUBLE PRECISION", "Z1RTGS DOUBLE PRECISION", "Z1COMMENT VARCHAR(20)", "Z1SIZE VARCHAR(10)",
};
// QVWARNING: 18 columns, key inside (W1COMP, W1NUMBER, W1YEAR, W1PERIOD)
const char* const kQVWARNING[] = {
    "W1COMP CHAR(3) not null", "W1NUMBER CHAR(5) not null", "W1YEAR INTEGER not null", "W1PERIOD INTEGER not null",
    "W1DATE VARCHAR(10)", "W1COMMENT1 VARCHAR(50)", "W1COMMENT2 VARCHAR(50)", "W1COMMENT3 VARCHAR(50)",
    "W1COMMENT4 VARCHAR(50)", "W1COMMENT5 VARCHAR(50)", "W1ACTION1 VARCHAR(50)", "W1ACTION2 VARCHAR(50)",
    "W1ACTION3 VARCHAR(50)", "W1JOB VARCHAR(20)", "W1NATURE VARCHAR(20)", "W1REFER VARCHAR(7)",
    "W1AUTHOR VARCHAR(20)", "W1CELL VARCHAR(10)",
};
// QVSERVICE: 9 columns, key inside (S2COMP, S2NUMBER, S2YEAR, S2PERIOD)
const char* const kQVSERVICE[] = {
    "S2COMP CHAR(3) not null", "S2NUMBER CHAR(5) not null", "S2YEAR INTEGER not null", "S2PERIOD INTEGER not null",
    "S2DATE VARCHAR(10)", "S2GRADE VARCHAR(6)", "S2RATE DOUBLE PRECISION", "S2AMT DOUBLE PRECISION",
    "S2YRS INTEGER",
};
// QVDAYMAN: 6 columns, key inside (D9COMP, D9NUMBER, D9DAY, D9COST)
const char* const kQVDAYMAN[] = {
    "D9COMP CHAR(3) not null", "D9NUMBER CHAR(5) not null", "D9DAY INTEGER not null", "D9COST CHAR(6) not null",
    "D9QTY DOUBLE PRECISION", "D9AMT DOUBLE PRECISION",
};
// QVDAYCOST: 6 columns, key inside (D8COMP, D8COST, D8NUMBER, D8DAY)
const char* const kQVDAYCOST[] = {
    "D8COMP CHAR(3) not null", "D8COST CHAR(6) not null", "D8NUMBER CHAR(5) not null", "D8DAY INTEGER not null",
    "D8QTY DOUBLE PRECISION", "D8AMT DOUBLE PRECISION",
};
// QVDCOST: 64 columns, key inside (D2COMP, D2NUMBER)
const char* const kQVDCOST[] = {
    "D2COMP CHAR(3) not null", "D2NUMBER CHAR(5) not null", "D2QTY1 DOUBLE PRECISION", "D2QTY2 DOUBLE PRECISION",
    "D2QTY3 DOUBLE PRECISION", "D2QTY4 DOUBLE PRECISION", "D2QTY5 DOUBLE PRECISION", "D2QTY6 DOUBLE PRECISION",
    "D2QTY7 DOUBLE PRECISION", "D2QTY8 DOUBLE PRECISION", "D2QTY9 DOUBLE PRECISION", "D2QTY10 DOUBLE PRECISION",
    "D2QTY11 DOUBLE PRECISION", "D2QTY12 DOUBLE PRECISION", "D2QTY13 DOUBLE PRECISION", "D2QTY14 DOUBLE PRECISION",
    "D2QTY15 DOUBLE PRECISION", "D2QTY16 DOUBLE PRECISION", "D2QTY17 DOUBLE PRECISION", "D2QTY18 DOUBLE PRECISION",
    "D2QTY19 DOUBLE PRECISION", "D2QTY20 DOUBLE PRECISION", "D2QTY21 DOUBLE PRECISION", "D2QTY22 DOUBLE PRECISION",
    "D2QTY23 DOUBLE PRECISION", "D2QTY24 DOUBLE PRECISION", "D2QTY25 DOUBLE PRECISION", "D2QTY26 DOUBLE PRECISION",
    "D2QTY27 DOUBLE PRECISION", "D2QTY28 DOUBLE PRECISION", "D2QTY29 DOUBLE PRECISION", "D2QTY30 DOUBLE PRECISION",
    "D2QTY31 DOUBLE PRECISION", "D2COST1 CHAR(6)", "D2COST2 CHAR(6)", "D2COST3 CHAR(6)", "D2COST4 CHAR(6)",
    "D2COST5 CHAR(6)", "D2COST6 CHAR(6)", "D2COST7 CHAR(6)", "D2COST8 CHAR(6)", "D2COST9 CHAR(6)",
    "D2COST10 CHAR(6)", "D2COST11 CHAR(6)", "D2COST12 CHAR(6)", "D2COST13 CHAR(6)", "D2COST14 CHAR(6)",
    "D2COST15 CHAR(6)", "D2COST16 CHAR(6)", "D2COST17 CHAR(6)", "D2COST18 CHAR(6)", "D2COST19 CHAR(6)",
    "D2COST20 CHAR(6)", "D2COST21 CHAR(6)", "D2COST22 CHAR(6)", "D2COST23 CHAR(6)", "D2COST24 CHAR(6)",
    "D2COST25 CHAR(6)", "D2COST26 CHAR(6)", "D2COST27 CHAR(6)", "D2COST28 CHAR(6)", "D2COST29 CHAR(6)",
    "D2COST30 CHAR(6)", "D2COST31 CHAR(6)",
};
// QVBTRANSFER: 9 columns, key inside (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT)
const char* const kQVBTRANSFER[] = {
    "B7COMP CHAR(3) not null", "B7NUMBER CHAR(5) not null", "B7BANK INTEGER not null", "B7BRANCH INTEGER not null",
    "B7ACNT CHAR(16) not null", "B7NET DOUBLE PRECISION", "B7FIELD1 VARCHAR(20)", "B7FIELD2 VARCHAR(20)",
    "B7FIELD3 VARCHAR(20)",
};
// QVEMAIL: 8 columns, key inside (E3COMP)
const char* const kQVEMAIL[] = {
    "E3COMP CHAR(3) not null", "E3SERVER VARCHAR(35)", "E3USERNAME VARCHAR(35)", "E3PASSWORD VARCHAR(15)",
    "E3SSLMETHOD VARCHAR(20)", "E3SSLVERSION VARCHAR(20)", "E3FIELD1 VARCHAR(20)", "E3FIELD2 VARCHAR(20)",
};
// QVNOTE: 6 columns, key inside (n4comp, n4code)
const char* const kQVNOTE[] = {
    "n4comp CHAR(3) not null", "n4code CHAR(3) not null", "n4msg1 VARCHAR(140)", "n4msg2 VARCHAR(140)",
    "n4msg3 VARCHAR(140)", "n4msg4 VARCHAR(140)",
};
// QVUSERS: 9 columns
const char* const kQVUSERS[] = {
    "U4COMP CHAR(3) not null", "U4ID INTEGER not null", "U4USERNAME VARCHAR(30)", "U4NAME VARCHAR(30)",
    "U4FIRST VARCHAR(30)", "U4PASSWORD VARCHAR(60)", "U4PP VARCHAR(30)", "U4ROLE INTEGER", "U4ACTIVE CHAR(1)",
};
// QVXYTDALLOW: 13 columns
const char* const kQVXYTDALLOW[] = {
    "X7COMP CHAR(3) not null", "X7NUMBER CHAR(5) not null", "X7TAXYEAR INTEGER not null",
    "X7PERIOD INTEGER not null", "X7SEQ INTEGER not null", "X7ALLOW INTEGER", "X7QTY DOUBLE PRECISION",
    "X7AMT DOUBLE PRECISION", "X7COST VARCHAR(6)", "X7SEM INTEGER", "X7ACTYEAR INTEGER", "X7PPT CHAR(3)",
    "X7MONEY CHAR(1)",
};
// QVXYTDEARN: 6 columns
const char* const kQVXYTDEARN[] = {
    "X3COMP CHAR(3) not null", "X3NUMBER CHAR(5) not null", "X3TAXYEAR INTEGER not null",
    "X3ALLOW INTEGER not null", "X3QTY DOUBLE PRECISION", "X3AMT DOUBLE PRECISION",
};
// QVXYTDDEDN: 13 columns
const char* const kQVXYTDDEDN[] = {
    "X8COMP CHAR(3) not null", "X8NUMBER CHAR(5) not null", "X8TAXYEAR INTEGER not null",
    "X8PERIOD INTEGER not null", "X8SEQ INTEGER not null", "X8DEDN INTEGER", "X8QTY DOUBLE PRECISION",
    "X8AMT DOUBLE PRECISION", "X8COST VARCHAR(6)", "X8SEM INTEGER", "X8ACTYEAR INTEGER", "X8PPT CHAR(3)",
    "X8MONEY CHAR(1)",
};
// QVXYTDLESS: 6 columns
const char* const kQVXYTDLESS[] = {
    "X5COMP CHAR(3) not null", "X5NUMBER CHAR(5) not null", "X5TAXYEAR INTEGER not null", "X5DEDN INTEGER not null",
    "X5QTY DOUBLE PRECISION", "X5AMT DOUBLE PRECISION",
};

} // namespace

void Tqvdbversion::CreateMultipleCostTable()
{
    Log(QStringLiteral("Adding Table for Multiple Cost Centres"));
    ExecDirect(createSql("QVMULT", columns(kQVMULT)));
    // Raises the version in memory between the two statements. In the chain it is not yet stored
    // by the index statement's commit, which keeps to the last completed step.
    StoreVersion(4);
    // An ordinary index, not a unique one, and the table gets no primary key here, so several rows
    // with the same company, number and cost centre are possible.
    ExecDirect(QStringLiteral("CREATE ASC INDEX MULTX on QVMULT (C10COMP, C10NUMBER, C10COST)"));
}

// Table and key are separate statements, each committed by itself. If a run breaks off between
// them, the next one finds the table there, skips it and still adds the key.
void Tqvdbversion::CreateTerminatedTables()
{
    Log(QStringLiteral("Adding Tables for Terminated Employees "));
    ExecDirect(createSql("QVXPMASTER", columns(kQVXPMASTER)));
    ExecDirect(QStringLiteral("ALTER TABLE QVXPMASTER ADD CONSTRAINT QVXPMASTERPRIMARYKEY1 PRIMARY KEY (X3COMP, X3PPT, X3NUMBER)"));
    ExecDirect(createSql("QVXMASTER", columns(kQVXMASTER)));
    ExecDirect(QStringLiteral("ALTER TABLE QVXMASTER ADD CONSTRAINT QVXMASTERPRIMARYKEY1 PRIMARY KEY (X2COMP, X2NUMBER)"));
}

void Tqvdbversion::CreateReportTable()
{
    Log(QStringLiteral("Adding Table for Reports "));
    ExecDirect(createSql("QVREPORT", columns(kQVREPORT)));
    ExecDirect(QStringLiteral("ALTER TABLE QVREPORT ADD CONSTRAINT QVREPORTPRIMARYKEY1 PRIMARY KEY (R2COMP, R2REPNO)"));
}

// The key has A8SEQ at its end, so several employees can share the same A8ALPHA within a company.
// The message comes up when the table was there already, and the key is tried in either case.
void Tqvdbversion::CreateFMasterTable()
{
    CreateTableDirect(createSql("QVFMASTER", columns(kQVFMASTER)), QStringLiteral("QVFMASTER not created"));
    RunStatement(QStringLiteral("ALTER TABLE QVFMASTER ADD CONSTRAINT QVFMASTERPRIMARYKEY1 PRIMARY KEY (A8COMP, A8ALPHA, A8SEQ)"));
}

// The key is company and I1IDNO, so an identity number can stand here once per company.
// QVIDNUMBER, with I2SEQ in its key, can hold the same number several times.
void Tqvdbversion::CreateIdMasterTable()
{
    CreateTableDirect(createSql("QVIDMASTER", columns(kQVIDMASTER)), QStringLiteral("QVIDMASTER not created"));
    RunStatement(QStringLiteral("ALTER TABLE QVIDMASTER ADD CONSTRAINT QVIDMASTERPRIMARYKEY1 PRIMARY KEY (I1COMP, I1IDNO)"));
}

void Tqvdbversion::CreateTitleTable()
{
    Log(QStringLiteral("Adding Table for Titles"));
    CreateTableDirect(createSql("QVTITLE", columns(kQVTITLE)), QStringLiteral("Titles except 1"));
    RunStatement(QStringLiteral("ALTER TABLE QVTITLE ADD CONSTRAINT QVTITLEPRIMARYKEY1 PRIMARY KEY (T3COMP, T3TYPE, T3CODE)"));
}

void Tqvdbversion::CreateNewNumberTable()
{
    Log(QStringLiteral("Adding Table for Reports "));
    ExecDirect(createSql("QVNEWNO", columns(kQVNEWNO)));
    ExecDirect(QStringLiteral("ALTER TABLE QVNEWNO ADD CONSTRAINT QVNEWNOPRIMARYKEY1 PRIMARY KEY (N3COMP, N3OLDNO)"));
}

void Tqvdbversion::CreateTempTable()
{
    Log(QStringLiteral("Adding Table for Temp file"));
    CreateTableDirect(createSql("QVTEMP", columns(kQVTEMP)), QStringLiteral("QVTEMP except 1"));
    ExecDirect(QStringLiteral("ALTER TABLE QVTEMP ADD CONSTRAINT QVTEMPPRIMARYKEY1 PRIMARY KEY (T4COMP, T4NUMBER, T4SEQ)"));
    // The table must be committed and its description fresh before rows are deleted from it below.
    Reconnect();
    // The work table starts empty (the current company's lines; every line when no company is set).
    if (st_.c2comp.isEmpty())
        execData(QStringLiteral("DELETE FROM QVTEMP"));
    else
        execData(QStringLiteral("DELETE FROM QVTEMP WHERE T4COMP = ?"), {st_.c2comp});
}

// Company, cost centre and number form both the key and the whole row, so the table serves as a
// list of employees ordered by cost centre.
void Tqvdbversion::CreateCostMasterTable()
{
    Log(QStringLiteral("Adding Table for Cost Master"));
    CreateTableDirect(createSql("QVCMASTER", columns(kQVCMASTER)), QStringLiteral("Cost Master Except 1"));
    RunStatement(QStringLiteral("ALTER TABLE QVCMASTER ADD CONSTRAINT QVCMASTERPRIMARYKEY1 PRIMARY KEY (E3COMP, E3COST, E3NUMBER)"));
}

void Tqvdbversion::CreateMedicalMasterTable()
{
    Log(QStringLiteral("Adding Table for Medical Master - employee number order"));
    CreateTableDirect(createSql("QVMEDMASTER", columns(kQVMEDMASTER)), QStringLiteral("Medical Master Except 1"));
    RunStatement(QStringLiteral(
        "ALTER TABLE QVMEDMASTER ADD CONSTRAINT QVMEDMASTERPRIMARYKEY1 PRIMARY KEY (M7COMP, M7MEDAID,M7MSCHEME, M7NUMBER)"));
}

void Tqvdbversion::CreateMedicalNumberTable()
{
    Log(QStringLiteral("Adding Table for Medical Master - medaid number order"));
    CreateTableDirect(createSql("QVMSMMASTER", columns(kQVMSMMASTER)), QStringLiteral("MSMMaster Except 1"));
    RunStatement(QStringLiteral(
        "ALTER TABLE QVMSMMASTER ADD CONSTRAINT QVMSMMASTERPRIMARYKEY1 PRIMARY KEY (M8COMP, M8MEDAID,M8MSCHEME, M8MEDAIDNO)"));
}

void Tqvdbversion::CreateIdNumberTable()
{
    ExecDirect(createSql("QVIDNUMBER", columns(kQVIDNUMBER)));
    RunStatement(QStringLiteral("ALTER TABLE QVIDNUMBER ADD CONSTRAINT QVIDNUMBERPRIMARYKEY1 PRIMARY KEY (I2COMP, I2IDNO,I2SEQ)"));
}

// B6SEQ lets the same bank, branch and account number stand for more than one employee, as each
// gets a sequence number of its own.
void Tqvdbversion::CreateBankAccountTable()
{
    ExecDirect(createSql("QVBANKACNO", columns(kQVBANKACNO)));
    RunStatement(QStringLiteral(
        "ALTER TABLE QVBANKACNO ADD CONSTRAINT QVBANKACNOPRIMARYKEY1 PRIMARY KEY (B6COMP,B6BANK,B6BRANCH,B6ACNO,B6SEQ)"));
}

void Tqvdbversion::CreateStandardReportTable()
{
    Log(QStringLiteral("Adding Table for Standard reports"));
    CreateTableDirect(createSql("QVASTD", columns(kQVASTD)), QStringLiteral("Standards except 1"));
    RunStatement(QStringLiteral("ALTER TABLE QVASTD ADD CONSTRAINT QVASTDPRIMARYKEY1 PRIMARY KEY (A7COMP, A7PPT, A7NUMBER)"));
}

void Tqvdbversion::CreateUniformSizeTable()
{
    Log(QStringLiteral("Adding Table for uniform sizes"));
    CreateTableDirect(createSql("QVUSIZE", columns(kQVUSIZE)), QStringLiteral("Uniform Sizes except 1"));
    RunStatement(QStringLiteral("ALTER TABLE QVUSIZE ADD CONSTRAINT QVUSIZEPRIMARYKEY1 PRIMARY KEY (U2COMP, U2ITEM, U2SIZE)"));
}

void Tqvdbversion::CreateStoreTable()
{
    Log(QStringLiteral("Adding Table for Stores "));
    ExecDirect(createSql("QVSTORE", columns(kQVSTORE)));
    ExecDirect(QStringLiteral("ALTER TABLE QVSTORE ADD CONSTRAINT QVSTOREPRIMARYKEY1 PRIMARY KEY (S3COMP, S3NUMBER)"));
}

void Tqvdbversion::CreateStockCodeTable()
{
    Log(QStringLiteral("Adding Table for Reports "));
    ExecDirect(createSql("QVSTCODE", columns(kQVSTCODE)));
    ExecDirect(QStringLiteral("ALTER TABLE QVSTCODE ADD CONSTRAINT QVSTCODEPRIMARYKEY1 PRIMARY KEY (S4COMP, S4ITEM)"));
}

// One row per employee, tax year and period; a second one for the same period is refused by the
// key.
void Tqvdbversion::CreateHistoricTranTable()
{
    Log(QStringLiteral("Adding Table to store Historic Transactions "));
    ExecDirect(createSql("QVXTRAN", columns(kQVXTRAN)));
    ExecDirect(QStringLiteral("ALTER TABLE QVXTRAN ADD CONSTRAINT QVXTRANPRIMARYKEY1 PRIMARY KEY (X4COMP, X4NUMBER,X4TAXYEAR, X4PERIOD)"));
}

void Tqvdbversion::CreateAlphaTable()
{
    CreateTableDirect(createSql("QVALPHA", columns(kQVALPHA)), QStringLiteral("QVALPHA not created"));
    RunStatement(QStringLiteral("ALTER TABLE QVALPHA ADD CONSTRAINT QVALPHAPRIMARYKEY1 PRIMARY KEY (A9COMP, A9ALPHA, A9SEQ)"));
}

void Tqvdbversion::CreateLocationTable()
{
    Log(QStringLiteral("Adding Table for Clock card locations "));
    ExecDirect(createSql("QVLOCATION", columns(kQVLOCATION)));
    ExecDirect(QStringLiteral("ALTER TABLE QVLOCATION ADD CONSTRAINT QVLOCATIONPRIMARYKEY1 PRIMARY KEY (L7COMP, L7PLACE)"));
}

// Drops QVLOG and creates QVLOGIT in its place. Rows of QVLOG are not carried over, and a database
// without that table just goes on to the creation.
void Tqvdbversion::CreateLogTable()
{
    RunStatement(QStringLiteral("DROP Table QVLOG  "));
    Log(QStringLiteral("creating Table for log file "));
    ExecDirect(createSql("QVLOGIT", columns(kQVLOGIT)));
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVLOGIT ADD CONSTRAINT QVLOGITPRIMARYKEY1 PRIMARY KEY (L8COMP,L8NUMBER,L8DATE,L8TIME,L8TYPE,L8SEQ)"));
}

void Tqvdbversion::CreateCategoryTable()
{
    Log(QStringLiteral("Adding Table for Categories "));
    ExecDirect(createSql("QVCAT", columns(kQVCAT)));
    ExecDirect(QStringLiteral("ALTER TABLE QVCAT ADD CONSTRAINT QVCATPRIMARYKEY1 PRIMARY KEY (C11COMP, C11GRADE, C11CAT)"));
}

void Tqvdbversion::CreateQuestTable()
{
    Log(QStringLiteral("Adding Table for More Parameters "));
    ExecDirect(createSql("QVQUEST", columns(kQVQUEST)));
    ExecDirect(QStringLiteral("ALTER TABLE QVQUEST ADD CONSTRAINT QVQUESTPRIMARYKEY1 PRIMARY KEY (Q1COMP, Q1SEQ)"));
}

void Tqvdbversion::CreateZimraTaxTable()
{
    Log(QStringLiteral("Adding Table for Zimra PAYE Calculations "));
    ExecDirect(createSql("QVZIMRATAX", columns(kQVZIMRATAX)));
    ExecDirect(QStringLiteral("ALTER TABLE QVZIMRATAX ADD CONSTRAINT QVZIMRATAXPRIMARYKEY1 ")
               + QStringLiteral("PRIMARY KEY(Z2COMP, Z2NUMBER,Z2YEAR,Z2MONTH)"));
}

// QVMCOST takes over the C10 column names of QVMULT, which is dropped first together with its
// rows. Unlike QVMULT it has a primary key, so a company, number and cost centre can occur once.
void Tqvdbversion::CreateMcostTable()
{
    RunStatement(QStringLiteral("DROP TABLE QVMULT "));
    ExecDirect(createSql("QVMCOST", columns(kQVMCOST)));
    RunStatement(QStringLiteral("ALTER TABLE QVMCOST ADD CONSTRAINT QVMCOSTPRIMARYKEY1 PRIMARY KEY (C10COMP, C10NUMBER, C10COST)"));
}

void Tqvdbversion::CreateTimeTable()
{
    Log(QStringLiteral("Adding Table for Clock Times"));
    CreateTableDirect(createSql("QVTIME", columns(kQVTIME)), QStringLiteral("QVTIME except 1"));
    ExecDirect(QStringLiteral("ALTER TABLE QVTIME ADD CONSTRAINT QVTIMEPRIMARYKEY1 PRIMARY KEY (T5COMP,T5NUMBER,T5DATE)"));
    Reconnect();
}

void Tqvdbversion::CreateTmasterTable()
{
    Log(QStringLiteral("Adding Table for Twenty allowances"));
    CreateTableDirect(createSql("QVTMASTER", columns(kQVTMASTER)), QStringLiteral("QVTMASTER except 1"));
    ExecDirect(QStringLiteral("ALTER TABLE QVTMASTER ADD CONSTRAINT QVTMASTERPRIMARYKEY1 PRIMARY KEY (T6COMP,T6PPT,T6NUMBER)"));
    Reconnect();
}

void Tqvdbversion::CreateTpmasterTable()
{
    Log(QStringLiteral("Adding Temporary Table for printing by pay point "));
    ExecDirect(createSql("QVTPMASTER", columns(kQVTPMASTER)));
    ExecDirect(QStringLiteral("ALTER TABLE QVTPMASTER ADD CONSTRAINT QVTPMASTERPRIMARYKEY1 PRIMARY KEY (T7COMP,T7PPT,T7NUMBER)"));
    Reconnect();
}

void Tqvdbversion::CreateQpmasterTable()
{
    Log(QStringLiteral("Adding Temporary Table for printing by pay point "));
    ExecDirect(createSql("QVQPMASTER", columns(kQVQPMASTER)));
    // Unquoted names are not case-sensitive to the server, so q2COMP is the column declared as
    // Q2COMP.
    ExecDirect(QStringLiteral("ALTER TABLE QVQPMASTER ADD CONSTRAINT QVQPMASTERPRIMARYKEY1 PRIMARY KEY (q2COMP,Q2PPT,Q2NUMBER)"));
    Reconnect();
}

void Tqvdbversion::CreateP6Table()
{
    Log(QStringLiteral("Adding Table for P6s"));
    ExecDirect(createSql("QVP6", columns(kQVP6)));
    ExecDirect(QStringLiteral("ALTER TABLE QVP6 ADD CONSTRAINT QVP6PRIMARYKEY1 PRIMARY KEY (P8COMP, P8PPT, P8NUMBER, P8YEAR)"));
}

void Tqvdbversion::CreateJsageTable()
{
    Log(QStringLiteral("Adding Table for Journal File"));
    ExecDirect(createSql("QVJSAGE", columns(kQVJSAGE)));
    RunStatement(QStringLiteral("ALTER TABLE QVJSAGE ADD CONSTRAINT QVJSAGEPRIMARYKEY1 PRIMARY KEY (J3COMP, J3ACNT)"));
}

// Both tables have their key inside CREATE TABLE, so table and key come into being together and no
// second statement is needed. For an existing table nothing is changed, its key included.
void Tqvdbversion::CreateJournalTables()
{
    Log(QStringLiteral("Adding Table for Journal File"));
    ExecDirect(createSql("QVJOURNAL", columns(kQVJOURNAL), "J1COMP, J1ACNT"));
    Log(QStringLiteral("Adding Table for Account File"));
    ExecDirect(createSql("QVACNO", columns(kQVACNO), "A4COMP, A4ACNT"));
    StoreVersion(16);
}

void Tqvdbversion::CreateAcntTable()
{
    Log(QStringLiteral("Adding Table for Cost / Code Acnt File"));
    ExecDirect(createSql("QVACNT", columns(kQVACNT), "A2COMP, A2COST, A2AD, A2CODE"));
    StoreVersion(16);
}

void Tqvdbversion::CreateUsageTable()
{
    Log(QStringLiteral("Adding Table for Program Usage"));
    ExecDirect(createSql("QVUSAGE", columns(kQVUSAGE)));
    ExecDirect(QStringLiteral("ALTER TABLE QVUSAGE ADD CONSTRAINT QVUSAGEPRIMARYKEY1 PRIMARY KEY(U2COMP, U2OPTION, U2YEAR)"));
}

// The key is inside the statement, so the message shown for an existing table is the one outcome
// to expect besides success; a real failure stops the chain.
void Tqvdbversion::CreateSubsTable()
{
    Log(QStringLiteral("Adding Table for Subscriptions File"));
    CreateTableDirect(createSql("QVSUBS", columns(kQVSUBS), "S1COMP, S1NUMBER, S1YEAR, S1PERIOD"),
                      QStringLiteral("unable to create qvsubs"));
}

void Tqvdbversion::CreateXbankTable()
{
    Log(QStringLiteral("Adding Table for overseas bank"));
    // Only the message depends on the country: the table is made for every company, but an
    // existing one is mentioned just when c2country is "Zim" in any case, blanks around it aside.
    const bool zim = st_.c2country.trimmed().compare(QLatin1String("Zim"), Qt::CaseInsensitive) == 0;
    CreateTableDirect(createSql("QVXBANK", columns(kQVXBANK), "X1COMP, X1NUMBER"),
                      zim ? QStringLiteral("unable to create Second bank") : QString());
}

void Tqvdbversion::CreateZimpayTable()
{
    Log(QStringLiteral("Adding Table for Zimbabwe payments "));
    ExecDirect(createSql("QVZIMPAY", columns(kQVZIMPAY)));
    StoreVersion(64);
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVZIMPAY ADD CONSTRAINT QVZIMPAYPRIMARYKEY1 PRIMARY KEY(Z1COMP,Z1NUMBER,Z1TAXYEAR,Z1PERIOD,Z1REFER)"));
    // Set a second time because outside the chain the commit of the key statement uses up the
    // first one: commitWork() puts logical_ back to -1. RunStatement() below then works with 64 in
    // both cases.
    StoreVersion(64);
    RunStatement(QStringLiteral("ALTER TABLE QVPARAM ADD P7ZRATE FLOAT"));
}

void Tqvdbversion::CreateWarningTable()
{
    Log(QStringLiteral("Adding Table for warning letter"));
    CreateTableDirect(createSql("QVWARNING", columns(kQVWARNING), "W1COMP, W1NUMBER, W1YEAR, W1PERIOD"),
                      QStringLiteral("Unable to create Warning Letter File"));
}

void Tqvdbversion::CreateServiceTable()
{
    Log(QStringLiteral("Adding Table for long service awards"));
    CreateTableDirect(createSql("QVSERVICE", columns(kQVSERVICE), "S2COMP, S2NUMBER, S2YEAR, S2PERIOD"),
                      QStringLiteral("Unable to create Service Awards File"));
}

// Holds the same columns as QVDAYCOST, but with number and day ahead of the cost centre in the
// key, which suits reading one employee's days in order.
void Tqvdbversion::CreateDaymanTable()
{
    Log(QStringLiteral("Adding Table for Daily Costs by Employee Number"));
    ExecDirect(createSql("QVDAYMAN", columns(kQVDAYMAN), "D9COMP, D9NUMBER, D9DAY, D9COST"));
}

// The counterpart of QVDAYMAN with the cost centre first in the key, for reading all employees of
// one cost centre. The two tables are independent: the server keeps neither in step with the
// other.
void Tqvdbversion::CreateDaycostTable()
{
    Log(QStringLiteral("Adding Table for Daily Costs by Cost Centre"));
    ExecDirect(createSql("QVDAYCOST", columns(kQVDAYCOST), "D8COMP, D8COST, D8NUMBER, D8DAY"));
}

// One row per company and employee, with 31 quantities and 31 cost centres as numbered columns,
// where QVDAYMAN has a row per day.
void Tqvdbversion::CreateDcostTable()
{
    Log(QStringLiteral("Adding Table for Dailiy Costs"));
    ExecDirect(createSql("QVDCOST", columns(kQVDCOST), "D2COMP, D2NUMBER"));
}

void Tqvdbversion::CreateBtransferTable()
{
    Log(QStringLiteral("Adding Table for Combined Bank Transfers"));
    ExecDirect(createSql("QVBTRANSFER", columns(kQVBTRANSFER), "B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT"));
}

void Tqvdbversion::CreateEmailTable()
{
    Log(QStringLiteral("Adding Table for Email Settings"));
    ExecDirect(createSql("QVEMAIL", columns(kQVEMAIL), "E3COMP"));
}

void Tqvdbversion::CreateNoteTable()
{
    Log(QStringLiteral("Adding Table for Notes "));
    ExecDirect(createSql("QVNOTE", columns(kQVNOTE), "n4comp, n4code"));
}

void Tqvdbversion::CreateUsersTable()
{
    Log(QStringLiteral("Adding Table for Users"));
    ExecDirect(createSql("QVUSERS", columns(kQVUSERS)));
    ExecDirect(QStringLiteral("ALTER TABLE QVUSERS ADD CONSTRAINT QVUSERSPRIMARYKEY1 PRIMARY KEY(U4COMP,U4ID)"));
}

// The old table is dropped first, so it is always made with the columns listed above and starts
// empty; rows it held are lost. QVXYTDEARN, in contrast, is left as it is when it exists.
void Tqvdbversion::CreateXytdallowTable()
{
    RunStatement(QStringLiteral("DROP TABLE QVXYTDALLOW "));
    CreateTableDirect(createSql("QVXYTDALLOW", columns(kQVXYTDALLOW)), QStringLiteral("QVXYTDALLOW not created"));
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVXYTDALLOW ADD CONSTRAINT QVXYTDALLOWPRIMARYKEY1 PRIMARY KEY (x7COMP, X7NUMBER,x7taxyear,x7period,x7seq)"));
}

void Tqvdbversion::CreateXytdearnTable()
{
    Log(QStringLiteral("Adding Table for Year End archiving "));
    ExecDirect(createSql("QVXYTDEARN", columns(kQVXYTDEARN)));
    ExecDirect(QStringLiteral("ALTER TABLE QVXYTDEARN ADD CONSTRAINT QVXYTDEARNPRIMARYKEY1 PRIMARY KEY(X3COMP,X3NUMBER,X3TAXYEAR,X3ALLOW)"));
}

// Made anew like QVXYTDALLOW, rows and all. Running the step again after a failure therefore
// empties the table again.
void Tqvdbversion::CreateXytddednTable()
{
    Log(QStringLiteral("Adding Table for Year End archiving "));
    RunStatement(QStringLiteral("DROP TABLE QVXYTDDEDN "));
    CreateTableDirect(createSql("QVXYTDDEDN", columns(kQVXYTDDEDN)), QStringLiteral("QVXYTDDEDN not created"));
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVXYTDDEDN ADD CONSTRAINT QVXYTDDEDNPRIMARYKEY1 PRIMARY KEY (x8COMP, X8NUMBER,x8taxyear,x8period,x8seq)"));
}

void Tqvdbversion::CreateXytdlessTable()
{
    Log(QStringLiteral("Adding Table for Year End archiving "));
    ExecDirect(createSql("QVXYTDLESS", columns(kQVXYTDLESS)));
    ExecDirect(QStringLiteral("ALTER TABLE QVXYTDLESS ADD CONSTRAINT QVXYTDLESSPRIMARYKEY1 PRIMARY KEY(X5COMP,X5NUMBER,X5TAXYEAR,X5DEDN)"));
}

void Tqvdbversion::AddXytdKeys()
{
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVXYTDALLOW ADD CONSTRAINT QVXYTDALLOWPRIMARYKEY1 PRIMARY KEY(X2COMP,X2NUMBER,X2TAXYEAR,X2PERIOD,X2SEQ)"));
    ExecDirect(QStringLiteral(
        "ALTER TABLE QVXYTDDEDN ADD CONSTRAINT QVXYTDDEDNPRIMARYKEY1 PRIMARY KEY(X4COMP,X4NUMBER,X4TAXYEAR,X4PERIOD,X4SEQ)"));
}

// ---------------------------------------------------------------------------------------------
// Conversions, progress and the calls into the layers above

void Tqvdbversion::ConvertNecTable()
{
    // The industry councils are not tied to a company: every row is converted, in one transaction.
    const QString update = QStringLiteral(
        "UPDATE QVNEC SET N2FIXEDAMT = ?, N2FFLAG = ?, N2ALLCOMPANY = ?, N2CPCENT = ?, N2EPCENT = ?, N2MAXSAL = ?, "
        "N2DEDSAL = ?, N2MAXNEC = ?, N2USEMINWAGE = ?, N2UNIONPCENT = ?, N2ADDR1 = ?, N2ADDR2 = ?, N2CONTACT = ?, "
        "N2AMOUNT = ?, N2PCENT = ? WHERE N2NEC = ?");
    ensureOpen();
    // The open column additions are committed first: the conversion writes into columns that may
    // be among them, and a rollback here must not take them away.
    flushColumnAdds();
    try {
        struct Row {
            QVariant key;
            QString contact, addr1, addr2;
            QVariant amount, pcent;
        };
        std::vector<Row> rows;
        {
            // The rows are read into memory completely and the query ends with this block before
            // the first update, so no cursor is open on the table while it is being changed.
            QSqlQuery q = db_.exec(QStringLiteral("SELECT N2NEC, N2CONTACT, N2ADDR1, N2ADDR2, N2AMOUNT, N2PCENT FROM QVNEC"));
            // Strips blanks at the end only. The fields of N2CONTACT are found by position from
            // the left, so leading blanks have to stay.
            auto rtrim = [](QString s) {
                while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
                return s;
            };
            while (q.next())
                rows.push_back({q.value(0), rtrim(q.value(1).toString()), rtrim(q.value(2).toString()),
                                rtrim(q.value(3).toString()), q.value(4), q.value(5)});
        }
        for (const Row& r : rows) {
            double fixed = r.amount.isNull() ? 0 : r.amount.toDouble();
            double cpcent = r.pcent.isNull() ? 0 : r.pcent.toDouble();
            // N2ADDR2 has two uses: starting with C or F it gives the flag, otherwise the flag is
            // P and the text is read as the maximum salary. So "5,000.00" gives P and 5000, "F"
            // gives F and 0, and an empty field gives P and 0.
            QString flag = r.addr2.isEmpty() ? QStringLiteral("P") : r.addr2.left(1);
            if (flag != QLatin1String("C") && flag != QLatin1String("F")) flag = QStringLiteral("P");
            double maxsal = flag == QLatin1String("P") ? amountOf(r.addr2) : 0;
            QString useminwage = QStringLiteral("N"), dedsal = QStringLiteral("N");
            // The first two characters are two separate flags. A shorter text has neither, and
            // both stay "N".
            if (r.contact.size() >= 2) {
                useminwage = r.contact.mid(0, 1);
                dedsal = r.contact.mid(1, 1);
            }
            // The rate used when N2CONTACT is too short to hold one.
            QString unionText = QStringLiteral("1.00");
            if (r.contact.size() >= 6) {
                const QChar c5 = r.contact.at(4) == QLatin1Char('.') ? QLatin1Char('0') : r.contact.at(4);
                const QChar c6 = r.contact.at(5) == QLatin1Char(' ') ? QLatin1Char('0') : r.contact.at(5);
                // The percentage stands in positions 4 to 6 without a decimal point: "YN 150"
                // gives "1.50". A point in position 5 or a blank in position 6 counts as 0.
                unionText = QString(r.contact.at(3)) + QLatin1Char('.') + c5 + c6;
            }
            double unionpcent = amountOf(unionText);
            double epcent = r.addr1.isEmpty() ? 0 : amountOf(r.addr1);
            // Rounded before it is used below, so the maximum contribution agrees with the
            // percentage that is stored.
            epcent = threeDec(epcent);
            // With a maximum salary of 5000 and 1.5 percent this gives 75. Without a maximum
            // salary, as for the flags C and F, it is 0.
            double maxnec = maxsal * epcent / 100.0;
            fixed = cents(fixed);
            cpcent = threeDec(cpcent);
            maxsal = cents(maxsal);
            unionpcent = cents(unionpcent);
            maxnec = cents(maxnec);
            // The values must keep the order of the question marks in `update`, the key last. The
            // old fields the new ones were made from are emptied here, so a second conversion
            // would find nothing in them and overwrite the good values with zeros and defaults.
            db_.exec(update, {fixed, flag, QStringLiteral("N"), cpcent, epcent, maxsal, dedsal, maxnec, useminwage,
                              unionpcent, QString(), QString(), QString(), 0.0, 0.0, r.key});
        }
        // The version of the step is committed with the converted rows, so they are converted once.
        commitWork(true);
    } catch (const UpgradeError&) {
        // UpgradeError is a DbError, so it has to be caught first; it keeps its own step and
        // statement instead of being wrapped again with the text of the update.
        rollbackQuietly();
        throw;
    } catch (const DbError& e) {
        rollbackQuietly();
        stopChain(update, e.message());
    }
}

// A missing old rate becomes 0. The column is overwritten in each row concerned, so this may run
// only where A1BIGRATE is new; AddBigRateDirect() withdraws the request otherwise. Without a
// company set the rows of all companies are converted.
void Tqvdbversion::ConvertBigRate()
{
    // The new rate column takes the old rate, for the company being upgraded.
    if (st_.c2comp.isEmpty())
        execData(QStringLiteral("UPDATE QVALLOW SET A1BIGRATE = COALESCE(A1RATE, 0)"));
    else
        execData(QStringLiteral("UPDATE QVALLOW SET A1BIGRATE = COALESCE(A1RATE, 0) WHERE A1COMP = ?"), {st_.c2comp});
}

// Works like ConvertBigRate(): a missing minimum becomes 0, and existing values in G1NEWMIN are
// replaced. It runs after the chain, when the step that requested it has been committed.
void Tqvdbversion::ConvertNewMinimum()
{
    // The new minimum takes the minimum wage as a currency value (four decimals).
    if (st_.c2comp.isEmpty())
        execData(QStringLiteral("UPDATE QVGRADE SET G1NEWMIN = COALESCE(ROUND(G1MINWAGE, 4), 0)"));
    else
        execData(QStringLiteral("UPDATE QVGRADE SET G1NEWMIN = COALESCE(ROUND(G1MINWAGE, 4), 0) WHERE G1COMP = ?"),
                 {st_.c2comp});
}

void Tqvdbversion::OpenTaxTables()
{
    ensureOpen();
    // The layer above may read the tables or use the connection, so the upgrade's work is
    // committed and the cached descriptions are dropped before control passes to it.
    Reconnect();
    if (upgradeHooks().openTaxTables) upgradeHooks().openTaxTables();
}

void Tqvdbversion::ShowUpgradeProgress()
{
    // Shows the version reached, which may be ahead of the one in DBVER while the chain runs.
    progress().setCaption(QStringLiteral("New Data Base Version ") + QString::number(versionNow()));
}

void Tqvdbversion::SavePayGeneratedFlag()
{
    if (upgradeHooks().savePayGeneratedFlag) upgradeHooks().savePayGeneratedFlag();
}

// ---------------------------------------------------------------------------------------------
// Routines of single steps up to 330

void Tqvdbversion::RequestTaxTables() { st_.showtaxtables = QStringLiteral("Y"); }

void Tqvdbversion::RequestNewMinimum()
{
    st_.convertnewmin = QStringLiteral("Y");
    // runConversions() compares this step with the version that survived a failure, and runs the
    // conversion only if the step did.
    newMinStep_ = step_;
}

// Only notes the wish and the step; the rows are converted after the chain by runConversions(). It
// must come before AddBigRateDirect(), which may take the wish back.
void Tqvdbversion::RequestBigRate()
{
    st_.convertbigrate = QStringLiteral("Y");
    bigRateStep_ = step_;
}

void Tqvdbversion::AddBigRateDirect()
{
    // The column was there before, so it may hold rates entered since, and copying the old rate
    // over them would lose those. The request is therefore cancelled.
    if (!ExecDirect(QStringLiteral("ALTER TABLE QVALLOW ADD A1BIGRATE DOUBLE PRECISION"))) st_.convertbigrate = QStringLiteral("N");
}

// Creates the table and then its key, like the routines above, with the columns written out in
// place. An existing table brings up the message and the key is tried all the same.
void Tqvdbversion::CreateDepartmentTable()
{
    CreateTableDirect(QStringList{QStringLiteral("CREATE TABLE QVDEPART("), QStringLiteral("  D7COMP CHAR(3) not null,"),
                                  QStringLiteral("  D7DEPT CHAR(6) not null,"), QStringLiteral("  D7DESC VARCHAR(20))")}
                          .join(QLatin1Char('\n')),
                      QStringLiteral("QVDEPART not created"));
    ExecDirect(QStringLiteral("ALTER TABLE QVDEPART ADD CONSTRAINT QVDEPARTPRIMARYKEY1 PRIMARY KEY (D7COMP, D7DEPT)"));
}

void Tqvdbversion::CreateSunJournalTable()
{
    CreateTableDirect(QStringList{QStringLiteral("CREATE TABLE QVJNL("), QStringLiteral("  J2COMP CHAR(3) not null,"),
                                  QStringLiteral("  J2NUMBER CHAR(5) not null,"), QStringLiteral("  J2ACNO CHAR(10) not null,"),
                                  QStringLiteral("  J2DESC VARCHAR(30),"), QStringLiteral("  J2AMT DOUBLE PRECISION,"),
                                  QStringLiteral("  J2COST VARCHAR(6),"), QStringLiteral("  J2DEPT VARCHAR(6),"),
                                  QStringLiteral("  J2AORD VARCHAR(1),"), QStringLiteral("  J2DATE VARCHAR(10),"),
                                  QStringLiteral("  J2REFER VARCHAR(20))")}
                          .join(QLatin1Char('\n')),
                      QStringLiteral("QVJNL not created"));
    // Company, employee and account number form the key, so there is one line per account for an
    // employee.
    ExecDirect(QStringLiteral("ALTER TABLE QVJNL ADD CONSTRAINT QVJNLPRIMARYKEY1 PRIMARY KEY (J2COMP, J2NUMBER, J2ACNO)"));
}

void Tqvdbversion::CheckMtdColumns()
{
    // The month-to-date component cannot open while a column it declares is missing; the columns
    // of the set are what it misses at this version.
    ensureOpen();
    // The description must come from the database as it is now; a cached one could predate columns
    // added by the steps before.
    db_.forgetMeta();
    bool missing = !db_.tableExists(QStringLiteral("QVMTD"));
    if (!missing) {
        const TableMeta& m = db_.meta(QStringLiteral("QVMTD"));
        // Takes the first word of each entry, "M3RATE" out of "M3RATE DOUBLE PRECISION", and looks
        // it up in the table. One missing column is enough to run the whole set, which skips those
        // present.
        for (const QString& c : mtdColumns())
            if (m.find(c.section(QLatin1Char(' '), 0, 0)) < 0) missing = true;
    }
    if (missing) AddMtdColumns();
}

// ---------------------------------------------------------------------------------------------
// The routine table

namespace upgrade {

// Makes an entry from the method's name and a function calling it. The action tables find the
// routine by exactly this name, so renaming a method means changing the steps that call it too.
#define QV_ROUTINE(name) {#name, [](Tqvdbversion& v) { v.name(); }}

// Being in this table also makes a routine a shared one, run without the commits that runStep()
// puts around the others. `extern` is needed because a const object at namespace level is
// otherwise visible in its own source file only.
extern const RoutineEntry kRoutines[] = {
    QV_ROUTINE(CreateMultipleCostTable), QV_ROUTINE(CreateTerminatedTables), QV_ROUTINE(CreateReportTable),
    QV_ROUTINE(CreateFMasterTable), QV_ROUTINE(CreateIdMasterTable), QV_ROUTINE(CreateTitleTable),
    QV_ROUTINE(CreateNewNumberTable), QV_ROUTINE(CreateTempTable), QV_ROUTINE(CreateCostMasterTable),
    QV_ROUTINE(CreateMedicalMasterTable), QV_ROUTINE(CreateMedicalNumberTable), QV_ROUTINE(CreateIdNumberTable),
    QV_ROUTINE(CreateBankAccountTable), QV_ROUTINE(CreateStandardReportTable), QV_ROUTINE(CreateUniformSizeTable),
    QV_ROUTINE(CreateStoreTable), QV_ROUTINE(CreateStockCodeTable), QV_ROUTINE(CreateHistoricTranTable),
    QV_ROUTINE(CreateAlphaTable), QV_ROUTINE(CreateLocationTable), QV_ROUTINE(CreateLogTable),
    QV_ROUTINE(CreateCategoryTable), QV_ROUTINE(CreateQuestTable), QV_ROUTINE(CreateZimraTaxTable),
    QV_ROUTINE(CreateMcostTable), QV_ROUTINE(CreateTimeTable), QV_ROUTINE(CreateTmasterTable),
    QV_ROUTINE(CreateTpmasterTable), QV_ROUTINE(CreateQpmasterTable), QV_ROUTINE(CreateP6Table),
    QV_ROUTINE(CreateJsageTable), QV_ROUTINE(CreateJournalTables), QV_ROUTINE(CreateAcntTable),
    QV_ROUTINE(CreateUsageTable), QV_ROUTINE(CreateSubsTable), QV_ROUTINE(CreateXbankTable),
    QV_ROUTINE(CreateZimpayTable), QV_ROUTINE(CreateWarningTable), QV_ROUTINE(CreateServiceTable),
    QV_ROUTINE(CreateDaymanTable), QV_ROUTINE(CreateDaycostTable), QV_ROUTINE(CreateDcostTable),
    QV_ROUTINE(CreateBtransferTable), QV_ROUTINE(CreateEmailTable), QV_ROUTINE(CreateNoteTable),
    QV_ROUTINE(CreateUsersTable), QV_ROUTINE(CreateXytdallowTable), QV_ROUTINE(CreateXytdearnTable),
    QV_ROUTINE(CreateXytddednTable), QV_ROUTINE(CreateXytdlessTable), QV_ROUTINE(AddXytdKeys),
    QV_ROUTINE(AddCompanyDateColumns), QV_ROUTINE(AddPMasterColumns), QV_ROUTINE(AddMasterColumns),
    QV_ROUTINE(AddLoanNoveltyColumns), QV_ROUTINE(AddIdMasterColumns), QV_ROUTINE(AddTranColumns),
    QV_ROUTINE(AddCompanyTotalsColumns), QV_ROUTINE(AddYtdTotalsColumns), QV_ROUTINE(AddPersonalColumns),
    QV_ROUTINE(AddNecColumns), QV_ROUTINE(ExtendTaxBands), QV_ROUTINE(RebuildTaxBands),
    QV_ROUTINE(AddHousingTransportColumns), QV_ROUTINE(AddSubsColumns), QV_ROUTINE(DropOldYtdTables),
    QV_ROUTINE(AddMcostColumns), QV_ROUTINE(AddMtdColumns), QV_ROUTINE(AddParamColumns), QV_ROUTINE(AddParamFlags46),
    QV_ROUTINE(AddGradeColumns), QV_ROUTINE(AddXmasterColumns), QV_ROUTINE(AddMoneyColumns),
    QV_ROUTINE(AddCobankColumns), QV_ROUTINE(d01money), QV_ROUTINE(AddPptColumns), QV_ROUTINE(AddReportColumns),
    QV_ROUTINE(AddParamFlags111), QV_ROUTINE(ConvertNecTable), QV_ROUTINE(ConvertBigRate),
    QV_ROUTINE(ConvertNewMinimum), QV_ROUTINE(OpenTaxTables), QV_ROUTINE(ShowUpgradeProgress),
    QV_ROUTINE(SavePayGeneratedFlag), QV_ROUTINE(RequestTaxTables), QV_ROUTINE(RequestNewMinimum),
    QV_ROUTINE(RequestBigRate), QV_ROUTINE(AddBigRateDirect), QV_ROUTINE(CreateDepartmentTable),
    QV_ROUTINE(CreateSunJournalTable), QV_ROUTINE(CheckMtdColumns),
};
// Taken from the array itself, so it follows when a routine is added or removed.
extern const int kRoutinesCount = int(sizeof(kRoutines) / sizeof(kRoutines[0]));

#undef QV_ROUTINE

// True for the routines of the table above, whichever step calls them. The names are gathered into
// a set at the first call, as runStep() asks for each routine it runs.
bool isSharedRoutine(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (int i = 0; i < kRoutinesCount; ++i) n.insert(QString::fromLatin1(kRoutines[i].name));
        return n;
    }();
    return names.contains(name);
}

// Looks a routine up by name in both tables, through a map made at the first call. The second
// table is entered last, so its entry replaces one of the same name from the first.
Routine findRoutine(const QString& name)
{
    static const QHash<QString, Routine> byName = [] {
        QHash<QString, Routine> h;
        for (int i = 0; i < kRoutinesCount; ++i) h.insert(QString::fromLatin1(kRoutines[i].name), kRoutines[i].fn);
        for (int i = 0; i < kRoutinesFrom331Count; ++i)
            h.insert(QString::fromLatin1(kRoutinesFrom331[i].name), kRoutinesFrom331[i].fn);
        return h;
    }();
    // An unknown name gives a null pointer, which runStep() turns into an error that stops the
    // chain; the result must be tested before it is called.
    return byName.value(name, nullptr);
}

} // namespace upgrade

} // namespace qv
