#include "db/keyedread.h"

#include "db/database.h"
#include "db/dberror.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>

namespace qv {

namespace {

// One text's whole read on one connection.
struct Held {
    QString table;                  // upper case
    const KeyedSelect* select = nullptr;   // what was read (its text is the key of this entry)
    QVariantList binds;             // the company and the other values it was read with
    quint64 epoch = 0;
    bool whole = false;             // the company's read is open or read: `groups` holds its rows
    QHash<QString, std::vector<QVariantList>> groups;
    QSet<QString> handed;           // keys handed out since the read: read singly again
    int wait = 0;                   // requests read singly before the next whole read
    int backoff = 0;
    // The company's read comes in the key's order and is read as far as the requests have come:
    // open while rows are left, with the key of the last row read. Once the keys have been asked
    // for in ascending order a few times running, the rows of keys passed without a request are
    // let go (and read singly if asked for after all).
    std::shared_ptr<QSqlQuery> query;   // shared: QHash wants its values copyable
    QVariant frontier;
    bool haveFrontier = false;
    QVariant lastAsked;
    bool haveAsked = false;
    bool inOrder = true;
    int ascending = 0;              // keys asked for in ascending order so far (after the first)
    int columns = 0;                // of the read, the key's included
    // Whether the key column compares exactly (Database::exactTextColumn), as asked under the
    // statement epoch `exactEpoch` (a schema change or a transaction's end asks again).
    bool exact = false;
    bool exactKnown = false;
    quint64 exactEpoch = 0;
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
    QHash<QString, int> wholeOfTable;   // whole reads held, by table (upper case)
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
        auto held = store().wholeOfTable.find(h.table);
        if (held != store().wholeOfTable.end() && --*held <= 0)
            store().wholeOfTable.erase(held);
        if (byWrite) {
            h.backoff = h.backoff ? h.backoff * 2 : 8;
            h.wait = h.backoff;
        }
    }
    h.whole = false;
    h.groups.clear();
    h.handed.clear();
    h.query.reset();
    h.frontier = h.lastAsked = QVariant();
    h.haveFrontier = h.haveAsked = false;
    h.inOrder = true;
    h.ascending = 0;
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

QString makeSingleText(const KeyedSelect& s)
{
    QString sql = QStringLiteral("select %1 from %2 where %3 = ? and %4 = ?")
                      .arg(QLatin1String(s.columns), QLatin1String(s.table), QLatin1String(s.company), QLatin1String(s.key));
    if (*s.where) sql += QStringLiteral(" and ") + QLatin1String(s.where);
    if (*s.order) sql += QStringLiteral(" order by ") + QLatin1String(s.order);
    return sql;
}

// The single read's text, made once per select: the selects are constants whose parts are
// literals, so the same parts (the same pointers) always make the same text. A select met anew at
// an address another one had is told by its parts and made again.
const QString& singleText(const KeyedSelect& s)
{
    struct Made {
        const KeyedSelect* at;
        KeyedSelect parts;
        QString text;
    };
    static std::deque<Made> made;   // a deque: a text handed out stays where it is
    const auto same = [&s](const KeyedSelect& p) {
        return p.columns == s.columns && p.table == s.table && p.company == s.company && p.key == s.key && p.where == s.where
               && p.order == s.order;
    };
    for (Made& m : made)
        if (m.at == &s) {
            if (!same(m.parts)) {
                m.parts = s;
                m.text = makeSingleText(s);
            }
            return m.text;
        }
    made.push_back({&s, s, makeSingleText(s)});
    return made.back().text;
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

// Orders two keys as the company's read (ordered by the key first) gives them, nulls first; false
// when that cannot be told for certain. Text is told only in printable ASCII, which compares alike
// in every binary collation, the padding of a CHAR (a blank, the smallest of them) ordering a
// shorter text first as plain comparison does.
bool keyOrder(const QVariant& a, const QVariant& b, int& order)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) {
        order = an == bn ? 0 : (an ? -1 : 1);
        return true;
    }
    const auto whole = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort: return true;
        default: return false;
        }
    };
    if (whole(a) && whole(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        order = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString) return false;
    // The texts as keyText gives them, looked at in place (a walk asks this for every row read).
    const auto unpadded = [](const QVariant& v) {
        const QString& s = *static_cast<const QString*>(v.constData());
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
        return QStringView(s.constData(), n);
    };
    const QStringView x = unpadded(a), y = unpadded(b);
    for (const QStringView s : {x, y})
        for (QChar ch : s)
            if (ch.unicode() < 0x20 || ch.unicode() > 0x7E) return false;
    const int o = x.compare(y);
    order = o < 0 ? -1 : o > 0 ? 1 : 0;
    return true;
}

// Reads the company's read on until every row of `key` is in (or, when the order cannot be
// followed, to its end).
void readUpTo(Held& h, const QVariant& key)
{
    int o = 0;
    if (h.inOrder && h.haveAsked) {
        if (keyOrder(h.lastAsked, key, o) && o < 0) {
            // A few ascending keys running first: a walk in another order may start so.
            if (++h.ascending >= 3) {
                for (auto it = h.groups.begin(); it != h.groups.end();) {
                    if (!it->empty() && keyOrder(it->front().back(), key, o) && o < 0) {
                        h.handed.insert(it.key());
                        it = h.groups.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        } else {
            h.inOrder = false;
        }
    }
    h.lastAsked = key;
    h.haveAsked = true;
    while (h.query) {
        if (h.haveFrontier && h.inOrder) {
            // Out of order, the rest is read whole below: its keys may be asked for in any order.
            if (!keyOrder(h.frontier, key, o))
                h.inOrder = false;
            else if (o > 0)
                return;   // a later key's row is in: the rows of this one are all read
        }
        if (!h.query->next()) {
            const QSqlError error = h.query->lastError();
            h.query.reset();
            if (error.isValid()) {
                forget(h, false);   // what was read is not the whole of it
                throw DbError(QStringLiteral("%1: %2").arg(h.table, error.databaseText().trimmed()));
            }
            return;
        }
        h.frontier = h.query->value(0);
        h.haveFrontier = true;
        const QString k = keyText(h.frontier);
        if (h.handed.contains(k)) continue;
        QVariantList row;
        row.reserve(h.columns);   // the columns, then the key (to order the groups by)
        for (int c = 1; c < h.columns; ++c) row << h.query->value(c);
        row << h.frontier;
        h.groups[k].push_back(std::move(row));
    }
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
    if (!db.readAhead())
        return readSingly();
    Held& h = store().reads[&db][single];
    if (!h.exactKnown || h.exactEpoch != db.statementEpoch()) {
        h.exact = db.exactTextColumn(QLatin1String(s.table), QLatin1String(s.key));
        h.exactKnown = true;
        h.exactEpoch = db.statementEpoch();
    }
    if (!h.exact)
        return readSingly();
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
        h.query = std::make_shared<QSqlQuery>(db.exec(wholeText(s), values));
        h.table = QString::fromLatin1(s.table).toUpper();
        h.select = &s;
        h.binds = values;
        h.epoch = db.statementEpoch();
        h.columns = h.query->record().count();
        h.whole = true;
        ++store().wholeHeld;
        ++store().wholeOfTable[h.table];
    }
    const QString k = keyText(key);
    if (h.handed.contains(k))
        return readSingly();
    readUpTo(h, key);
    h.handed.insert(k);
    auto it = h.groups.find(k);
    if (it == h.groups.end())
        return KeyRows();
    std::vector<QVariantList> rows = std::move(*it);
    h.groups.erase(it);
    for (QVariantList& row : rows)
        row.removeLast();   // the key kept for ordering
    return KeyRows(std::move(rows));
}

int keyedReadsHeld() { return store().wholeHeld; }

void keyedReadsTableWritten(const QString& table)
{
    if (store().wholeHeld == 0) return;
    // A write of a table no whole read is held of changes nothing held (most of a run's writes).
    if (!table.isEmpty() && !store().wholeOfTable.contains(table)) return;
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
