#include "periods/payupdaterows.h"

#include "common/runtransaction.h"
#include "common/session.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv::updaterows {

namespace {

Database& db() { return dm().ibquorin; }

QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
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

QString text(const Row& row, const char* column) { return row.value(QLatin1String(column)).toString().trimmed(); }

long double amount(const Row& row, const char* column) { return row.value(QLatin1String(column)).toDouble(); }

int integer(const Row& row, const char* column) { return row.value(QLatin1String(column)).toInt(); }

void insertRow(const QString& table, const Values& values)
{
    db().exec(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table, values.cols.join(QLatin1Char(',')), marks(int(values.cols.size()))),
              values.vals);
}

void addToRow(const QString& table, const Values& keys, const Values& adds, const Values& sets, bool mayStand)
{
    if (!mayStand) {
        Values all = keys;
        all.cols << adds.cols << sets.cols;
        all.vals << adds.vals << sets.vals;
        insertRow(table, all);
        return;
    }
    QStringList assignments;
    QVariantList binds;
    for (int i = 0; i < adds.cols.size(); ++i) {
        assignments << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(adds.cols[i]);
        binds << adds.vals[i];
    }
    for (int i = 0; i < sets.cols.size(); ++i) {
        assignments << sets.cols[i] + QStringLiteral(" = ?");
        binds << sets.vals[i];
    }
    QStringList where;
    for (int i = 0; i < keys.cols.size(); ++i) {
        where << keys.cols[i] + QStringLiteral(" = ?");
        binds << keys.vals[i];
    }
    int changed = 0;
    if (!assignments.isEmpty()) {
        QSqlQuery q = db().exec(QStringLiteral("update %1 set %2 where %3")
                                    .arg(table, assignments.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))),
                                binds);
        changed = q.numRowsAffected();
    } else {
        QVariantList keyBinds = keys.vals;
        changed = db().scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where.join(QStringLiteral(" and "))),
                              keyBinds)
                      .toInt();
    }
    if (changed > 0) return;
    Values all = keys;
    all.cols << adds.cols << sets.cols;
    all.vals << adds.vals << sets.vals;
    insertRow(table, all);
}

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
        try {
            run.rollback();
        } catch (const DbError&) {
        }
    }
    return failure;
}

} // namespace qv::updaterows
