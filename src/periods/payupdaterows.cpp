/*
 * Builds insert, update and add-or-insert statements from parallel lists of columns and values,
 * and reads single rows into maps keyed by lower-case column name. A writer gets its text from a
 * per-session store, keyed by table and column lists, then runs it with the values bound in the
 * order of the placeholders. Table and column names go into the text as they stand; only values
 * are bound. The last function runs a caller's body of such work and turns exceptions into a
 * message after rolling back.
 */
#include "periods/payupdaterows.h"

#include "common/runtransaction.h"
#include "common/session.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "periods/periodhelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv::updaterows {

namespace {

using periodhelp::db;

QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// The texts of the statements made so far, by table: the kind of statement and its columns tell
// them apart (the column lists are compared, never joined again).
constexpr int kInsert = -1, kUpdate = -2;

struct ShapeTexts {
    struct Shape {
        // The count matters because the column lists alone are ambiguous: with columns a, b, a
        // kind of 1 adds to a and sets b, while 2 adds to both. Counts start at 0, so the negative
        // constants cannot clash with them.
        int kind;   // an insert, an update, or an update adding to its first `kind` columns
        QStringList first, second;
        QString text;
    };
    QHash<QString, std::vector<Shape>> byTable;
};

// Calls make only when no kept shape matches; column order counts, so a,b and b,a are separate
// shapes. make must not call shapeText itself, since an insertion into the hash could invalidate
// the reference held here.
template <class Make>
QString shapeText(int kind, const QString& table, const QStringList& first, const QStringList& second, Make make)
{
    std::vector<ShapeTexts::Shape>& shapes = currentSession().kept<ShapeTexts>().byTable[table];
    for (const ShapeTexts::Shape& s : shapes)
        if (s.kind == kind && s.first == first && s.second == second) return s.text;
    shapes.push_back({kind, first, second, make()});
    return shapes.back().text;
}

QString assignments(const QStringList& cols, const QString& format, const QString& separator)
{
    QStringList a;
    a.reserve(cols.size());
    // arg replaces every %1 in the format, so "%1 = coalesce(%1, 0) + ?" with hours gives "hours =
    // coalesce(hours, 0) + ?".
    for (const QString& c : cols) a << format.arg(c);
    return a.join(separator);
}

} // namespace

namespace {

// The lower-case column names of each statement read, found once per statement text while the
// connection's statements stay as they are (a run reads the same statements for every employee;
// a schema change or the end of the transaction makes them be found again).
struct ReadColumns {
    quint64 epoch = 0;
    QHash<QString, QStringList> names;
};

// The returned reference points into the session's hash, so use it before the next call, which may
// clear or grow that hash.
const QStringList& columnNames(const QSqlQuery& q, const QString& sql)
{
    ReadColumns& known = currentSession().kept<ReadColumns>();
    const quint64 epoch = db().statementEpoch();
    if (known.epoch != epoch) {
        known.names.clear();
        known.epoch = epoch;
    }
    auto it = known.names.find(sql);
    if (it == known.names.end()) {
        const QSqlRecord r = q.record();
        QStringList names;
        names.reserve(r.count());
        for (int i = 0; i < r.count(); ++i) names << r.fieldName(i).toLower();
        it = known.names.insert(sql, names);
    }
    return *it;
}

} // namespace

// Takes only the first row of the result; no row gives an empty Row.
Row readRow(const QString& sql, const QVariantList& binds)
{
    Row row;
    QSqlQuery q = db().exec(sql, binds);
    if (q.next()) {
        const QStringList& names = columnNames(q, sql);
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) row.insert(names[i], q.value(i));
    }
    return row;
}

// The column must be given in lower case, as the keys are. A missing column reads like a null:
// empty text here, 0 in the two numeric readers below.
QString text(const Row& row, const char* column) { return row.value(QLatin1String(column)).toString().trimmed(); }

long double amount(const Row& row, const char* column) { return row.value(QLatin1String(column)).toDouble(); }

int integer(const Row& row, const char* column) { return row.value(QLatin1String(column)).toInt(); }

void insertRow(const QString& table, const Values& values)
{
    const QString sql = shapeText(kInsert, table, values.cols, {}, [&] {
        return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, values.cols.join(QLatin1Char(',')), marks(int(values.cols.size())));
    });
    execKept(db(), sql, values.vals);
}

// Both lists need at least one column, or the statement would have an empty set or where part.
void updateRow(const QString& table, const Values& sets, const Values& keys)
{
    const QString sql = shapeText(kUpdate, table, sets.cols, keys.cols, [&] {
        return QStringLiteral("update %1 set %2 where %3")
            .arg(table, assignments(sets.cols, QStringLiteral("%1 = ?"), QStringLiteral(", ")),
                 assignments(keys.cols, QStringLiteral("%1 = ?"), QStringLiteral(" and ")));
    });
    // Set values come first because their placeholders precede those of the where part.
    QVariantList binds = sets.vals;
    binds << keys.vals;
    execKept(db(), sql, binds);
}

// Adding 50 to a row holding 100 leaves 150, to a null leaves 50, and with no matching row inserts
// 50. With mayStand false it inserts at once, so the caller must know that no such row exists. A
// null key value matches nothing under "= ?", and so leads to the insert.
void addToRow(const QString& table, const Values& keys, const Values& adds, const Values& sets, bool mayStand)
{
    if (!mayStand) {
        Values all = keys;
        all.cols << adds.cols << sets.cols;
        all.vals << adds.vals << sets.vals;
        insertRow(table, all);
        return;
    }
    const auto where = [&keys] { return assignments(keys.cols, QStringLiteral("%1 = ?"), QStringLiteral(" and ")); };
    int changed = 0;
    if (!adds.cols.isEmpty() || !sets.cols.isEmpty()) {
        QStringList cols = adds.cols;
        cols << sets.cols;
        const QString sql = shapeText(int(adds.cols.size()), table, cols, keys.cols, [&] {
            QString set = assignments(adds.cols, QStringLiteral("%1 = coalesce(%1, 0) + ?"), QStringLiteral(", "));
            // With nothing to add, set is still empty here and must not begin with a comma.
            if (!sets.cols.isEmpty())
                set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + assignments(sets.cols, QStringLiteral("%1 = ?"), QStringLiteral(", "));
            return QStringLiteral("update %1 set %2 where %3").arg(table, set, where());
        });
        QVariantList binds = adds.vals;
        binds << sets.vals << keys.vals;
        changed = execKept(db(), sql, binds, true);
    } else {
        // With only keys there is nothing to update, so a count decides whether the row must be
        // inserted.
        changed = db().scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where()), keys.vals).toInt();
    }
    if (changed > 0) return;
    Values all = keys;
    all.cols << adds.cols << sets.cols;
    all.vals << adds.vals << sets.vals;
    insertRow(table, all);
}

// Returns an empty string when body finishes normally, and commits nothing itself. Exceptions not
// derived from the caught types pass through without the rollback here.
QString failureOfRun(RunTransaction& run, const std::function<void()>& body)
{
    QString failure;
    try {
        body();
    } catch (const UpdateFailure& f) {
        failure = f.text();
    } catch (const DbError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        // A database error during rollback is swallowed so that the caller still gets the first
        // failure's message.
        try {
            run.rollback();
        } catch (const DbError&) {
        }
    }
    return failure;
}

} // namespace qv::updaterows
