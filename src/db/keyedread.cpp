#include "db/keyedread.h"

#include "db/database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <iterator>
#include <utility>

namespace qv {

namespace {

// One text's whole read on one connection.
struct Held {
    QString table;                  // upper case
    const KeyedSelect* select = nullptr;   // what was read (its text is the key of this entry)
    QVariantList binds;             // the company and the other values it was read with
    quint64 epoch = 0;
    bool whole = false;             // `groups` holds the company's rows
    QHash<QString, std::vector<QVariantList>> groups;
    QSet<QString> handed;           // keys handed out since the read: read singly again
    int wait = 0;                   // requests read singly before the next whole read
    int backoff = 0;
};

// A KeyedWritesOf alive: the table, the key, the read it spares with its values.
struct WritesOf {
    QString table;
    QString key;
    const KeyedSelect* spared = nullptr;
    QVariantList sparedValues;
    std::size_t serial = 0;
};

struct Store {
    QHash<const Database*, QHash<QString, Held>> reads;   // by connection, then by the single text
    int wholeHeld = 0;
    std::vector<WritesOf> writesOf;   // innermost last
    std::size_t nextSerial = 0;
};

Store& store()
{
    static Store s;
    return s;
}

void forget(Held& h, bool byWrite)
{
    if (h.whole) {
        --store().wholeHeld;
        if (byWrite) {
            h.backoff = h.backoff ? h.backoff * 2 : 8;
            h.wait = h.backoff;
        }
    }
    h.whole = false;
    h.groups.clear();
    h.handed.clear();
}

// The key as the engine compares it: text without the padding a CHAR column is stored with.
QString keyText(const QVariant& v)
{
    QString s = v.toString();
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

QString singleText(const KeyedSelect& s)
{
    QString sql = QStringLiteral("select %1 from %2 where %3 = ? and %4 = ?")
                      .arg(QLatin1String(s.columns), QLatin1String(s.table), QLatin1String(s.company), QLatin1String(s.key));
    if (*s.where) sql += QStringLiteral(" and ") + QLatin1String(s.where);
    if (*s.order) sql += QStringLiteral(" order by ") + QLatin1String(s.order);
    return sql;
}

QString wholeText(const KeyedSelect& s)
{
    QString sql = QStringLiteral("select %1, %2 from %3 where %4 = ?")
                      .arg(QLatin1String(s.key), QLatin1String(s.columns), QLatin1String(s.table), QLatin1String(s.company));
    if (*s.where) sql += QStringLiteral(" and ") + QLatin1String(s.where);
    // By position: the key column may be among the columns too.
    sql += QStringLiteral(" order by 1, ") + (*s.order ? QLatin1String(s.order) : QLatin1String("RDB$DB_KEY"));
    return sql;
}

std::vector<QVariantList> rowsOf(QSqlQuery& q, int from)
{
    std::vector<QVariantList> out;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n - from);
        for (int k = from; k < n; ++k) row << q.value(k);
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

KeyRows keyedRows(Database& db, const KeyedSelect& s, const QVariant& company, const QVariant& key, const QVariantList& binds)
{
    const QString single = singleText(s);
    const auto readSingly = [&] {
        QVariantList all{company, key};
        all += binds;
        QSqlQuery q = db.exec(single, all);
        return KeyRows(rowsOf(q, 0));
    };
    if (!db.readAhead() || !db.exactTextColumn(QLatin1String(s.table), QLatin1String(s.key)))
        return readSingly();

    Held& h = store().reads[&db][single];
    QVariantList values{company};
    values += binds;
    if (h.epoch != db.statementEpoch()) {
        forget(h, false);
        h.wait = h.backoff = 0;
        h.epoch = db.statementEpoch();
    }
    if (h.whole && h.binds != values)
        forget(h, true);   // asked with other values: reading the company again each time would cost more
    if (!h.whole) {
        if (h.wait > 0) {
            --h.wait;
            return readSingly();
        }
        QSqlQuery q = db.exec(wholeText(s), values);
        h.table = QString::fromLatin1(s.table).toUpper();
        h.select = &s;
        h.binds = values;
        h.epoch = db.statementEpoch();
        const int n = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(n - 1);
            for (int k = 1; k < n; ++k) row << q.value(k);
            h.groups[keyText(q.value(0))].push_back(std::move(row));
        }
        h.whole = true;
        ++store().wholeHeld;
    }
    const QString k = keyText(key);
    if (h.handed.contains(k))
        return readSingly();
    h.handed.insert(k);
    auto it = h.groups.find(k);
    if (it == h.groups.end())
        return KeyRows();
    KeyRows rows(std::move(*it));
    h.groups.erase(it);
    return rows;
}

int keyedReadsHeld() { return store().wholeHeld; }

void keyedReadsTableWritten(const QString& table)
{
    if (store().wholeHeld == 0) return;
    // The innermost scope's key, when the caller said whose rows of this table it writes.
    const WritesOf* scope = nullptr;
    for (auto it = store().writesOf.rbegin(); it != store().writesOf.rend() && !table.isEmpty(); ++it)
        if (it->table == table) {
            scope = &*it;
            break;
        }
    const QString* key = scope ? &scope->key : nullptr;
    for (auto& reads : store().reads)
        for (Held& h : reads) {
            if (!h.whole || (!table.isEmpty() && h.table != table)) continue;
            if (scope && scope->spared && h.select && h.binds == scope->sparedValues &&
                (h.select == scope->spared || singleText(*h.select) == singleText(*scope->spared)))
                continue;   // rows these writes cannot touch
            if (key) {
                h.groups.remove(*key);
                h.handed.insert(*key);
            } else {
                forget(h, true);
            }
        }
}

KeyedWritesOf::KeyedWritesOf(const QString& table, const QVariant& key, const KeyedSelect* spared, QVariantList sparedValues)
    : table_(table.toUpper()), key_(keyText(key)), serial_(++store().nextSerial)
{
    store().writesOf.push_back({table_, key_, spared, std::move(sparedValues), serial_});
}

KeyedWritesOf::~KeyedWritesOf()
{
    auto& w = store().writesOf;
    for (auto it = w.rbegin(); it != w.rend(); ++it)
        if (it->serial == serial_) {
            w.erase(std::next(it).base());
            break;
        }
}

void dropKeyedReads(const Database* db)
{
    auto it = store().reads.find(db);
    if (it == store().reads.end()) return;
    for (Held& h : *it) forget(h, false);
    store().reads.erase(it);
}

} // namespace qv
