#include "db/table.h"

#include "db/columnvalue.h"
#include "db/fbrows.h"
#include "db/plainvariant.h"
#include "db/nullvalue.h"
#include "db/readaheadholders.h"
#include "db/filter.h"
#include "db/rowcolumns.h"
#include "db/walkonce.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <ibase.h>
#if defined(__linux__)
#include <link.h>
#endif

namespace qv {

namespace {

// The cursors under a WalkOnce (walkonce.h): rows [0, released) have let their values go; held
// counts the rows that keep theirs; sorted: the engine's plan of the last SELECT sorted the whole
// result before its first row; unsorted: the plan sorts nothing (the rows come as the engine reads
// them, in the order of an index or as they are stored); over: the WalkOnce ended with rows let go
// and the cursor could not be closed.
struct WalkState {
    int released = 0;
    int held = 0;
    bool sorted = false;
    bool unsorted = false;
    bool over = false;
    QSet<QString> partial;   // case-sensitive locate indexes built over the rows held only
};

// State kept beside a cursor (a walk's, a narrowed read's), by the cursor it belongs to: the
// cursors without any pay nothing but an empty hash's test.
template <class State>
QHash<const Table*, State>& sideStates()
{
    static QHash<const Table*, State> states;
    return states;
}

template <class State>
State* sideStateOf(const Table* t)
{
    auto& states = sideStates<State>();
    if (states.isEmpty()) return nullptr;
    auto it = states.find(t);
    return it == states.end() ? nullptr : &*it;
}

QHash<const Table*, WalkState>& walkStates() { return sideStates<WalkState>(); }
WalkState* walkStateOf(const Table* t) { return sideStateOf<WalkState>(t); }

// The fields that names passed as literals found, by cursor and the literal's address: a name
// found again costs no hashing of its text. An entry holds while no cursor has built its fields
// since (gFieldsBuilt), and while the address still holds the field's name (a caller's buffer may
// hold another name by now). Open addressing, at most half full; it starts over when full.
quint64 gFieldsBuilt = 1;

struct LiteralField {
    const Table* table = nullptr;
    const char* name = nullptr;
    quint64 built = 0;
    int index = -1;
    bool fixed = false;               // the name lies in the program's read-only image
};

#if defined(__linux__)
// The read-only segments of the program's image: a name there (a literal of the program) cannot
// come to hold another text, so its address alone tells the name.
std::vector<std::pair<quintptr, quintptr>> readOnlyImage()
{
    std::vector<std::pair<quintptr, quintptr>> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* out = static_cast<std::vector<std::pair<quintptr, quintptr>>*>(data);
            for (int i = 0; i < int(info->dlpi_phnum); ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD && !(ph.p_flags & PF_W))
                    out->emplace_back(quintptr(info->dlpi_addr + ph.p_vaddr), quintptr(info->dlpi_addr + ph.p_vaddr + ph.p_memsz));
            }
            return 1;   // the first object is the program itself
        },
        &ranges);
    return ranges;
}

bool inReadOnlyImage(const char* name)
{
    static const std::vector<std::pair<quintptr, quintptr>> ranges = readOnlyImage();
    const quintptr p = quintptr(name);
    for (const auto& [from, to] : ranges)
        if (p >= from && p < to) return true;
    return false;
}
#else
bool inReadOnlyImage(const char*) { return false; }
#endif

constexpr std::size_t kLiteralSlots = 4096;
std::vector<LiteralField> gLiteralFields;
std::size_t gLiteralsHeld = 0;

std::size_t literalSlot(const Table* t, const char* name)
{
    quint64 h = quint64(quintptr(name)) * 0x9E3779B97F4A7C15ULL ^ quint64(quintptr(t)) * 0xC2B2AE3D27D4EB4FULL;
    return std::size_t(h >> 40) & (kLiteralSlots - 1);
}

// The name as given is the field's name, byte for byte (ASCII; the field's name is lower case).
bool sameName(const char* given, const QString& name)
{
    const QChar* c = name.constData();
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i)
        if (given[i] == 0 || uchar(given[i]) >= 0x80 || char16_t(uchar(given[i])) != c[i].unicode()) return false;
    return given[n] == 0;
}

LiteralField* literalFieldOf(const Table* t, const char* name)
{
    if (gLiteralFields.empty()) return nullptr;
    for (std::size_t i = literalSlot(t, name);; i = (i + 1) & (kLiteralSlots - 1)) {
        LiteralField& f = gLiteralFields[i];
        if (f.name == name && f.table == t) return &f;
        if (!f.name) return nullptr;
    }
}

void rememberLiteral(const Table* t, const char* name, int index)
{
    if (LiteralField* f = literalFieldOf(t, name)) {
        f->built = gFieldsBuilt;
        f->index = index;
        f->fixed = inReadOnlyImage(name);
        return;
    }
    if (gLiteralFields.empty() || 2 * (gLiteralsHeld + 1) > kLiteralSlots) {
        gLiteralFields.assign(kLiteralSlots, LiteralField{});
        gLiteralsHeld = 0;
    }
    for (std::size_t i = literalSlot(t, name);; i = (i + 1) & (kLiteralSlots - 1)) {
        LiteralField& f = gLiteralFields[i];
        if (!f.name) {
            f = LiteralField{t, name, gFieldsBuilt, index, inReadOnlyImage(name)};
            ++gLiteralsHeld;
            return;
        }
    }
}

// The keys a cursor locates by, by their text: split, resolved to the cursor's fields and named as
// their locate indexes. Only keys that resolved are kept; emptied when the cursor builds its fields.
struct LocateKeys {
    QStringList names;
    std::vector<int> fields;
    QString indexCs;                  // the names of their locate indexes
    QString indexCi;
};

struct LocateKeysState {
    QHash<QString, std::shared_ptr<const LocateKeys>> keys;
};

// SELECTs a cursor read to their end before its spare one (Table::spareSelect_), newest last: a
// cursor whose reads alternate between texts (a filter on and off) runs each one's query again.
struct OlderSelect {
    QString sql;
    quint64 epoch = 0;
    std::shared_ptr<QSqlQuery> query;
};
struct OlderSelects {
    std::vector<OlderSelect> selects;
};
constexpr std::size_t kOlderSelects = 2;

// The engine's plan of the executed statement of `q`: OneSort when it is one SORT of the whole
// result (the rows it hands out were all read and sorted when it ran), NoSort when it is one plan
// that sorts nothing (rows are handed out as they are read: in an index's order or as stored),
// Other for anything else or a plan that cannot be had.
enum class PlanKind { OneSort, NoSort, Other };

PlanKind planKind(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    if (!r) return PlanKind::Other;
    const QVariant h = r->handle();
    if (!h.isValid() || !h.canConvert<quintptr>()) return PlanKind::Other;
    isc_stmt_handle st = isc_stmt_handle(h.value<quintptr>());
    if (!st) return PlanKind::Other;
    ISC_STATUS_ARRAY status;
    const char items[] = {isc_info_sql_get_plan};
    std::vector<char> buf(8192);
    if (isc_dsql_sql_info(status, &st, short(sizeof items), items, short(buf.size()), buf.data())) return PlanKind::Other;
    if (buf[0] != isc_info_sql_get_plan) return PlanKind::Other;
    const int len = int(isc_vax_integer(buf.data() + 1, 2));
    if (len <= 0 || len > int(buf.size()) - 3) return PlanKind::Other;
    const QByteArray plan = QByteArray(buf.data() + 3, len).trimmed();
    // One plan (no subquery's before it), and a sort over all of it or none at all.
    if (plan.count("PLAN") != 1) return PlanKind::Other;
    if (plan.startsWith("PLAN SORT (")) return PlanKind::OneSort;
    return plan.contains("SORT") ? PlanKind::Other : PlanKind::NoSort;
}

// A row that could not be written, named by the component `prefix`; a row that another
// transaction holds says so first, in plain words.
DbError writeError(const QString& prefix, const QSqlQuery& q)
{
    const QString text = QStringLiteral("%1: %2").arg(prefix, sqlErrorText(q));
    if (isLockConflictCode(q.lastError().nativeErrorCode()))
        return DbError(lockConflictText() + QStringLiteral("\n") + text, true);
    return DbError(text);
}

QString rtrimSpaces(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n == s.size() ? s : s.left(n);
}

// Short texts read by the cursors, kept once: the rows of a large cursor hold the same few marks
// and codes again and again ("Y", "N", the company, a pay point), and each row's copy then shares
// the one buffer (Qt's implicit sharing) instead of holding its own. The pool is bounded, and when
// it is full it starts again empty: a walk over a large company meets texts of its own in every
// row (numbers, names), each kept for nothing, and the marks and codes that repeat are back in
// after a few rows. (Kept full, a pool of 16,384 held about 3.4 MB of once-met numbers and names
// through a pay run of 10,000 employees.) An empty text is never pooled (an empty and a null text
// compare equal but are not the same value). Looked up by a view of the text, so that a CHAR
// value's text is cut only when it is not there.
struct TextPoolHash {
    using is_transparent = void;
    std::size_t operator()(QStringView s) const { return qHash(s); }
};
struct TextPoolEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};
using TextPool = std::unordered_set<QString, TextPoolHash, TextPoolEqual>;
constexpr qsizetype kLongestPooled = 16;
constexpr std::size_t kMostPooled = 4096;

TextPool& textPool()
{
    thread_local TextPool pool;
    return pool;
}

void startPoolsAgain();

// Makes room for one more text in a pool of `size` texts.
inline void roomInPool(std::size_t size)
{
    if (size >= kMostPooled) startPoolsAgain();
}

QString pooledText(const QString& s)
{
    if (s.isEmpty() || s.size() > kLongestPooled) return s;
    TextPool& pool = textPool();
    if (const auto it = pool.find(QStringView(s)); it != pool.end()) return *it;
    roomInPool(pool.size());
    pool.insert(s);
    return s;
}

// pooledText(rtrimSpaces(s)), without cutting the text when the pool holds the cut text already.
QString pooledTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    if (n == 0 || n > kLongestPooled) return pooledText(rtrimSpaces(s));
    TextPool& pool = textPool();
    if (const auto it = pool.find(QStringView(s.constData(), n)); it != pool.end()) return *it;
    QString cut = n == s.size() ? s : s.left(n);
    roomInPool(pool.size());
    pool.insert(cut);
    return cut;
}

// The same pool's texts as the engine's bytes give them: a cursor reading its rows from the
// driver's buffers finds a short CHAR or VARCHAR value here by its bytes (the blanks of a CHAR cut
// off first), so that a value the cursors have read before costs neither a conversion of the
// padded bytes nor a text of its own. Bounded as the pool is; only texts of at most
// kLongestPooled bytes are kept.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using BytesPool = std::unordered_map<std::string, QString, BytesHash, std::equal_to<>>;

BytesPool& bytesPool()
{
    thread_local BytesPool pool;
    return pool;
}

// The text of `bytes` (UTF-8, as the driver converts it), shared with the pool's copy when short.
QString pooledBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        // A CHAR of blanks reads as the empty (not null) text that cutting its blanks leaves.
        static const QString blank = QStringLiteral(" ").left(0);
        return blank;
    }
    if (bytes.size() > kLongestPooled) return pooledText(QString::fromUtf8(bytes));
    BytesPool& pool = bytesPool();
    const std::string_view key(bytes.data(), size_t(bytes.size()));
    if (const auto it = pool.find(key); it != pool.end()) return it->second;
    QString text = pooledText(QString::fromUtf8(bytes));
    roomInPool(pool.size());
    pool.emplace(std::string(key), text);
    return text;
}

// Both pools start again empty (the rows keep their texts: each holds its own reference).
void startPoolsAgain()
{
    textPool().clear();
    bytesPool().clear();
}

QStringList splitKeys(const QString& keys)
{
    QStringList out;
    for (const QString& k : keys.split(';', Qt::SkipEmptyParts)) {
        QString t = k.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

inline bool isNullish(const QVariant& v) { return isNullValue(v); }

// a == b for two values of rows, the amounts and texts that make most of them compared as what
// they hold, without the library's look-up of their type.
inline bool sameStored(const QVariant& a, const QVariant& b)
{
    if (holds<double>(a) && holds<double>(b)) return heldValue<double>(a) == heldValue<double>(b);
    if (holds<QString>(a) && holds<QString>(b)) return heldValue<QString>(a) == heldValue<QString>(b);
    return a == b;
}

inline bool sameRow(const std::vector<QVariant>& a, const std::vector<QVariant>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameStored(a[i], b[i])) return false;
    return true;
}

// A value read for a field, as the cursor holds it. A text column's value is taken where it lies
// (no copy of the variant or its text).
void storeValue(const Table::FieldDef& d, QVariant&& v, QVariant& out)
{
    if (isNullish(v)) {
        out = QVariant();
        return;
    }
    const ColumnType type = d.meta.type;
    const bool text = v.typeId() == QMetaType::QString;
    if (type == ColumnType::Char && text)
        out = pooledTrimmed(*static_cast<const QString*>(v.constData()));
    else if (type == ColumnType::Char)
        out = pooledTrimmed(v.toString());
    else if (type == ColumnType::VarChar && text)
        out = pooledText(*static_cast<const QString*>(v.constData()));
    else
        out = std::move(v);
}

// A value read for a field from the driver's buffers, as storeValue keeps the value the query
// gives: a text straight from the engine's bytes (a CHAR's trailing blanks cut there), a number
// or a date set in place.
void storeRawValue(const Table::FieldDef& d, const FbRows& rows, int col, QVariant& out)
{
    if (rows.isNull(col)) {
        clearVariant(out);
        return;
    }
    const ColumnType type = d.meta.type;
    if ((type == ColumnType::Char || type == ColumnType::VarChar) && rows.isRawText(col)) {
        QByteArrayView bytes = rows.bytes(col);
        if (type == ColumnType::Char) {
            qsizetype n = bytes.size();
            while (n > 0 && bytes[n - 1] == ' ') --n;
            bytes = bytes.first(n);
            out = pooledBytes(bytes);
        } else if (bytes.isEmpty()) {
            out = QString::fromUtf8(bytes);
        } else {
            out = pooledBytes(bytes);
        }
        return;
    }
    if (type == ColumnType::Char || type == ColumnType::VarChar) {
        storeValue(d, rows.value(col), out);
        return;
    }
    rows.valueInto(col, out);
}

// The row columns of the cursors given them (rowcolumns.h). A row read without some of its columns
// holds one value more than its columns: the address of the UnreadColumns it was read without, which
// the cursor's state owns for the cursor's life. Copies of the row (the edit row, kept updates) carry
// it along; a row that reads its other columns drops it.
struct UnreadColumns {
    std::vector<int> columns;         // positions in the row, ascending
    std::vector<char> unread;         // per position of the row: 1 when unread
    QString select;                   // the keyed read of those columns of one row
};

struct RowColumnsState {
    QStringList columns;              // upper case; empty: every declared column
    bool stale = false;               // the columns or the order changed since the SELECT's head was made
    std::vector<int> selectColumns;   // the row position of each column of the SELECT
    const UnreadColumns* current = nullptr;   // what a row of the SELECT is read without (none: null)
    std::vector<std::shared_ptr<UnreadColumns>> made;
    int lateReads = 0;
    QSet<QString>* asked = nullptr;
};


QHash<const Table*, RowColumnsState>& rowColumnsStates() { return sideStates<RowColumnsState>(); }
RowColumnsState* rowColumnsStateOf(const Table* t) { return sideStateOf<RowColumnsState>(t); }

int gRecorders = 0;   // cursors recording the columns asked for

void noteAsked(const Table* t, const QString& column)
{
    if (RowColumnsState* st = rowColumnsStateOf(t); st && st->asked) st->asked->insert(column);
}

void countLateRead(const Table* t)
{
    if (RowColumnsState* st = rowColumnsStateOf(t)) ++st->lateReads;
}

const UnreadColumns* unreadOf(const std::vector<QVariant>& values, int dataColumns)
{
    if (values.size() <= size_t(dataColumns)) return nullptr;
    const QVariant& mark = values[size_t(dataColumns)];
    if (mark.metaType() == QMetaType::fromType<quintptr>())
        return reinterpret_cast<const UnreadColumns*>(*static_cast<const quintptr*>(mark.constData()));
    return reinterpret_cast<const UnreadColumns*>(mark.value<quintptr>());
}

// The head of a cursor's SELECT ("SELECT <columns> FROM <table>"); with row columns in `st`, of
// those, the key and the order's columns, and `st` tells what its rows are read without.
QString selectHeadOf(const std::vector<Table::FieldDef>& fields, int dataColumns, const std::vector<int>& pk,
                     const QStringList& order, const QString& table, RowColumnsState* st)
{
    QStringList cols;
    if (!st || st->columns.isEmpty() || pk.empty()) {
        for (int i = 0; i < dataColumns; ++i) cols << fields[size_t(i)].column;
        if (st) {
            st->stale = false;
            st->current = nullptr;
            st->selectColumns.clear();
        }
        return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    }
    st->stale = false;
    st->selectColumns.clear();
    auto unread = std::make_shared<UnreadColumns>();
    unread->unread.assign(size_t(dataColumns), 0);
    for (int i = 0; i < dataColumns; ++i) {
        const QString& column = fields[size_t(i)].column;
        const bool read = st->columns.contains(column) || order.contains(column) || std::find(pk.begin(), pk.end(), i) != pk.end();
        if (read) {
            st->selectColumns.push_back(i);
            cols << column;
        } else {
            unread->columns.push_back(i);
            unread->unread[size_t(i)] = 1;
        }
    }
    const QString head = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    st->current = nullptr;
    if (unread->columns.empty()) {
        st->selectColumns.clear();
        return head;
    }
    QStringList late, where;
    for (int i : unread->columns) late << fields[size_t(i)].column;
    for (int f : pk) where << fields[size_t(f)].column + QStringLiteral(" = ?");
    unread->select = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(late.join(QStringLiteral(", ")), table, where.join(QStringLiteral(" AND ")));
    for (const auto& m : st->made)
        if (m->columns == unread->columns) st->current = m.get();
    if (!st->current) {
        st->current = unread.get();
        st->made.push_back(std::move(unread));
    }
    return head;
}

// When the row `values` was read without `column`, reads all the columns it was read without by
// the key in `asRead` (the row as read) into it, and into `original` and `same` (the edit row's
// original, the other copy of the row) where they lack them too. True when it read.
bool readUnreadColumns(const Table& t, int dataColumns, const std::vector<int>& pk, int column, std::vector<QVariant>& values,
                       const std::vector<QVariant>& asRead, std::vector<QVariant>* original, std::vector<QVariant>* same)
{
    const UnreadColumns* u = unreadOf(values, dataColumns);
    if (!u || !u->unread[size_t(column)]) return false;
    const QString name = t.name().isEmpty() ? t.tableName() : t.name();
    QSqlQuery& q = t.database().prepared(u->select);
    for (int k = 0; k < int(pk.size()); ++k) q.bindValue(k, asRead[size_t(t.fieldDef(pk[size_t(k)]).column_index)]);
    if (!q.exec()) throw DbError(QStringLiteral("%1: %2\n%3").arg(name, sqlErrorText(q), u->select));
    if (!q.next()) {
        q.finish();
        throw DbError(name + QStringLiteral(": Record not found or changed by another user"));
    }
    if (original && unreadOf(*original, dataColumns) != u) original = nullptr;
    if (same && unreadOf(*same, dataColumns) != u) same = nullptr;
    for (int k = 0; k < int(u->columns.size()); ++k) {
        const int i = u->columns[size_t(k)];
        QVariant v;
        storeValue(t.fieldDef(i), q.value(k), v);
        if (original) (*original)[size_t(i)] = v;
        if (same) (*same)[size_t(i)] = v;
        values[size_t(i)] = std::move(v);
    }
    q.finish();
    values.resize(size_t(dataColumns));
    if (original) original->resize(size_t(dataColumns));
    if (same) same->resize(size_t(dataColumns));
    return true;
}

// Orders two values of a read-ahead's walk column as its ORDER BY does (nulls first); false when
// that cannot be told for certain. Printable ASCII compares alike in every binary collation, and a
// CHAR's padding (a blank, the smallest of them) orders a shorter text first as plain comparison does.
bool walkOrder(const ColumnMeta& c, const QVariant& a, const QVariant& b, int& order)
{
    const bool an = isNullish(a), bn = isNullish(b);
    if (an || bn) {
        order = an == bn ? 0 : (an ? -1 : 1);
        return true;
    }
    if (c.isText()) {
        if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString) return false;
        const QString x = rtrimSpaces(a.toString()), y = rtrimSpaces(b.toString());
        for (const QString* s : {&x, &y})
            for (QChar ch : *s)
                if (ch.unicode() < 0x20 || ch.unicode() > 0x7E) return false;
        const int o = x.compare(y);
        order = o < 0 ? -1 : o > 0 ? 1 : 0;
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
    if (c.isWhole()) {
        if (!whole(a) || !whole(b)) return false;
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        order = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    if (c.type == ColumnType::Date && a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate && a.toDate().isValid() &&
        b.toDate().isValid()) {
        const QDate x = a.toDate(), y = b.toDate();
        order = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    return false;
}

// A read-ahead's SELECT is read as far as the walk has come (its rows come in the walk key's
// order): the query, open while rows are left, and the walk value of the last row read. Once the
// master has asked for its keys in ascending order a few times running (and never out of order),
// the groups of keys it passed without asking are let go (and read singly should it ask for them
// after all). Kept by the read-ahead it belongs to.
struct ReadAheadStream {
    std::unique_ptr<QSqlQuery> query;
    std::unique_ptr<FbRows> rows;     // its rows, read from the driver's buffers (made at the first read)
    QVariant frontier;
    bool haveFrontier = false;
    QVariant lastAsked;
    bool haveAsked = false;
    bool inOrder = true;
    int ascending = 0;   // keys asked for in ascending order so far (after the first)
    // Once the keys passed are let go, every key below the last one asked for then is gone (read
    // singly from then on) without a mark of its own: the read-ahead's marks hold only the keys at
    // or above it, with their values (goneAhead) to drop them when the walk passes them, so a long
    // walk keeps about one master row's marks, not one per master row.
    QVariant goneBelow;
    bool haveGoneBelow = false;
    bool frontierPastGone = false;   // a row read since goneBelow moved was at or above it
    std::vector<std::pair<QString, QVariant>> goneAhead;
};

bool belowGone(const ReadAheadStream& st, const ColumnMeta& c, const QVariant& v)
{
    int o = 0;
    return st.haveGoneBelow && walkOrder(c, v, st.goneBelow, o) && o < 0;
}

// Marks a key of the read-ahead gone (read singly from now on).
void markGone(QSet<QString>& gone, ReadAheadStream* st, const ColumnMeta& c, const QString& key, const QVariant& v)
{
    if (st && belowGone(*st, c, v)) return;
    gone.insert(key);
    if (st) st->goneAhead.emplace_back(key, v);
}

// Every key below `v` is gone from now on: their own marks are not needed any more.
void passGone(QSet<QString>& gone, ReadAheadStream& st, const ColumnMeta& c, const QVariant& v)
{
    st.goneBelow = v;
    st.haveGoneBelow = true;
    st.frontierPastGone = false;
    auto keep = st.goneAhead.begin();
    for (auto it = st.goneAhead.begin(); it != st.goneAhead.end(); ++it) {
        if (belowGone(st, c, it->second)) {
            gone.remove(it->first);
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    st.goneAhead.erase(keep, st.goneAhead.end());
}

// Keys asked for in ascending order before the passed ones are let go: a walk in another order
// may happen to start with a few ascending keys.
constexpr int kAscendingBeforeLettingGo = 3;

std::unordered_map<const void*, ReadAheadStream>& readAheadStreams()
{
    static std::unordered_map<const void*, ReadAheadStream> streams;
    return streams;
}

// Applies a display mask such as "##,###,###,##0.00" or "##,###,###,##0.##" to a number,
// independent of the machine's locale.
QString applyMask(double v, const QString& mask)
{
    int dot = mask.indexOf('.');
    int fixed = 0, optional = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < mask.size(); ++i) {
            if (mask[i] == '0') ++fixed;
            else if (mask[i] == '#') ++optional;
        }
    }
    bool thousands = mask.contains(',');
    int decimals = fixed + optional;
    QString s = QString::number(std::fabs(v), 'f', decimals);
    QString intPart = s, frac;
    int p = s.indexOf('.');
    if (p >= 0) {
        intPart = s.left(p);
        frac = s.mid(p + 1);
        while (frac.size() > fixed && frac.endsWith('0')) frac.chop(1);
    }
    if (thousands) {
        QString g;
        int c = 0;
        for (int i = intPart.size() - 1; i >= 0; --i) {
            g.prepend(intPart[i]);
            if (++c % 3 == 0 && i > 0) g.prepend(',');
        }
        intPart = g;
    }
    QString out = intPart;
    if (!frac.isEmpty()) out += '.' + frac;
    bool negative = v < 0 && (out.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    return negative ? '-' + out : out;
}

} // namespace

// ---------------------------------------------------------------- Field

QString Field::name() const { return t_->fieldDef(i_).name; }
QVariant Field::value() const { return t_->fieldValue(i_); }
bool Field::isNull() const { return isNullish(t_->fieldRef(i_)); }

// The accessors read the row's value where it lies: a number, a text or a date is taken from the
// value as held, without a copy of it made first.
QString Field::asString() const
{
    const QVariant& v = t_->fieldRef(i_);
    if (isNullish(v)) return QString();
    if (holds<QString>(v)) return heldValue<QString>(v);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return v.toString();
    }
}

qint64 Field::asLargeInt() const
{
    const QVariant& v = t_->fieldRef(i_);
    if (isNullish(v)) return 0;
    if (holds<int>(v)) return heldValue<int>(v);
    if (holds<qlonglong>(v)) return heldValue<qlonglong>(v);
    if (holds<double>(v)) return qint64(std::llround(heldValue<double>(v)));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        qint64 r = v.toString().trimmed().toLongLong(&ok);
        if (ok) return r;
        double d = v.toString().trimmed().toDouble(&ok);
        return ok ? qint64(std::llround(d)) : 0;
    }
    return v.toLongLong();
}

int Field::asInteger() const { return int(asLargeInt()); }

double Field::asFloat() const
{
    const QVariant& v = t_->fieldRef(i_);
    if (isNullish(v)) return 0.0;
    if (holds<double>(v)) return heldValue<double>(v);
    if (holds<int>(v)) return double(heldValue<int>(v));
    if (holds<qlonglong>(v)) return double(heldValue<qlonglong>(v));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

double Field::asCurrency() const { return std::round(asFloat() * 10000.0) / 10000.0; }

QDate Field::asDate() const
{
    const QVariant& v = t_->fieldRef(i_);
    if (isNullish(v)) return {};
    if (holds<QDate>(v)) return heldValue<QDate>(v);
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
    return d;
}

bool Field::asBoolean() const
{
    const QVariant& v = t_->fieldRef(i_);
    if (isNullish(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("Y") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
    }
    return v.toDouble() != 0.0;
}

void Field::set(const QVariant& v) { t_->setFieldValue(i_, v); }
void Field::clear() { t_->setFieldValue(i_, QVariant()); }
QString Field::displayLabel() const
{
    const auto& d = t_->fieldDef(i_);
    return d.display.label.isEmpty() ? d.name.toUpper() : d.display.label;
}
QString Field::displayFormat() const { return t_->fieldDef(i_).display.format; }
int Field::size() const
{
    const auto& d = t_->fieldDef(i_);
    return d.meta.isText() ? d.meta.length : 0;
}
bool Field::isLookup() const { return t_->fieldDef(i_).lookup >= 0; }

QString Field::displayText() const
{
    QVariant v = t_->fieldValue(i_);
    if (isNullish(v)) return QString();
    const QString& mask = t_->fieldDef(i_).display.format;
    if (!mask.isEmpty() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Int ||
                            v.typeId() == QMetaType::LongLong))
        return applyMask(v.toDouble(), mask);
    return asString();
}

// ---------------------------------------------------------------- Table: design

Table::Table(Database& db, const QString& name, const QString& tableName)
    : db_(&db), name_(name), tableName_(tableName.toUpper())
{
    db_->attach(this);
}

Table::~Table()
{
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Table* d : details_) d->master_ = nullptr;
    dropReadAhead();
    reader_.reset();
    query_.reset();
    spareSelect_.reset();
    if (db_) db_->detach(this);
    walkStates().remove(this);
    sideStates<LocateKeysState>().remove(this);
    sideStates<OlderSelects>().remove(this);
    if (rowColumnsStateOf(this)) {
        if (rowColumnsStates()[this].asked) --gRecorders;
        rowColumnsStates().remove(this);
    }
}

QString Table::errorPrefix() const { return name_.isEmpty() ? tableName_ : name_; }


void Table::requireDb() const
{
    if (!db_) throw DbError(errorPrefix() + QStringLiteral(": the database is gone"));
}

void Table::requireActive(const char* what) const
{
    if (!active_) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset (%2)").arg(errorPrefix(), QLatin1String(what)));
}

void Table::setTableName(const QString& t)
{
    if (active_) close();
    forgetStatements();
    tableName_ = t.toUpper();
}

void Table::setDeclaredFields(const QStringList& fields)
{
    if (active_) close();
    declared_.clear();
    for (const QString& f : fields) declared_ << f.trimmed().toUpper();
}

void Table::setIndexFieldNames(const QString& fields)
{
    QStringList f = splitKeys(fields);
    for (QString& s : f) s = s.toUpper();
    if (f == indexFields_) return;
    indexFields_ = f;
    // The columns of the order are read with each row.
    if (RowColumnsState* st = rowColumnsStateOf(this); st && !st->columns.isEmpty()) st->stale = true;
    if (active_) {
        checkBrowse();
        Bookmark b = bookmark();
        runSelect();
        if (b.isEmpty() || !gotoBookmark(b)) first();
    }
}

void Table::setMasterSource(Table* master, const QString& masterFields)
{
    if (master_ == master && masterFields_ == splitKeys(masterFields)) return;
    if (master_) {
        auto& d = master_->details_;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    master_ = master;
    masterFields_ = splitKeys(masterFields);
    for (QString& s : masterFields_) s = s.toUpper();
    if (master_) master_->details_.push_back(this);
    lastMasterGen_ = 0;
    if (active_) {
        checkBrowse();
        runSelect();
        first();
    }
}

void Table::setMasterFields(const QString& masterFields) { setMasterSource(master_, masterFields); }

void Table::addLookupField(const LookupDef& def)
{
    if (active_) close();
    LookupDef d = def;
    d.name = d.name.toLower();
    lookups_.push_back(d);
}

void Table::setFieldDisplay(const QString& field, const QString& label, const QString& format)
{
    displays_.insert(field.toLower(), FieldDisplay{label, format});
    int i = fieldIndex(field);
    if (i >= 0) fields_[size_t(i)].display = FieldDisplay{label, format};
}

void Table::setCachedUpdates(bool on)
{
    if (!on && !pending_.empty()) applyUpdates();
    cached_ = on;
}

// ---------------------------------------------------------------- fields

void Table::buildFields()
{
    requireDb();
    const TableMeta& m = db_->meta(tableName_);
    // The write statements go with the fields they were made for; the SELECTs kept stay: one is
    // used again only for the same text in the same statements' epoch, which reads the same
    // columns in the same order.
    writeStatements_.clear();
    dropReadAhead();
    fields_.clear();
    fieldIndex_.clear();
    latinIndex_.clear();
    ++gFieldsBuilt;   // what literals found on any cursor is found afresh
    if (LocateKeysState* lk = sideStateOf<LocateKeysState>(this)) lk->keys.clear();
    pkFields_.clear();
    auto addData = [&](int metaIndex, bool hidden) {
        FieldDef d;
        d.meta = m.columns[size_t(metaIndex)];
        d.column = d.meta.name;
        d.name = d.column.toLower();
        d.meta_index = metaIndex;
        d.column_index = int(fields_.size());
        d.hidden = hidden;
        d.display = displays_.value(d.name);
        if (!hidden) fieldIndex_.insert(d.name, int(fields_.size()));
        fields_.push_back(d);
    };
    if (declared_.isEmpty()) {
        for (int i = 0; i < int(m.columns.size()); ++i) addData(i, false);
    } else {
        for (const QString& f : declared_) {
            int mi = m.find(f);
            if (mi < 0)
                throw DbError(QStringLiteral("%1: Field '%2' not found in table %3").arg(errorPrefix(), f.toLower(), tableName_));
            if (fieldIndex_.contains(f.toLower())) continue;
            addData(mi, false);
        }
    }
    // Key columns are always read, so that a posted row can be found again.
    for (const QString& k : m.primaryKey) {
        int existing = -1;
        for (int i = 0; i < int(fields_.size()); ++i)
            if (fields_[size_t(i)].column == k) existing = i;
        if (existing < 0) {
            existing = int(fields_.size());
            addData(m.find(k), true);
        }
        pkFields_.push_back(existing);
    }
    dataColumns_ = int(fields_.size());
    fitsFor_ = -1;
    selectHead_ = selectHeadOf(fields_, dataColumns_, pkFields_, indexFields_, tableName_, rowColumnsStateOf(this));
    for (int li = 0; li < int(lookups_.size()); ++li) {
        FieldDef d;
        d.name = lookups_[size_t(li)].name;
        d.lookup = li;
        d.meta.type = ColumnType::Other;
        d.display = displays_.value(d.name);
        fieldIndex_.insert(d.name, int(fields_.size()));
        fields_.push_back(d);
    }
    for (auto it = fieldIndex_.cbegin(); it != fieldIndex_.cend(); ++it) latinIndex_.emplace(it.key().toStdString(), it.value());
}

int Table::fieldIndex(const QString& name) const
{
    // A short ASCII name (every name a caller writes) is looked up by its bytes in the index of
    // the same names: the name as given, then in lower case, as below, without a text made for it.
    constexpr qsizetype kShortName = 64;
    if (name.size() <= kShortName) {
        char given[kShortName] = {}, lower[kShortName] = {};
        bool ascii = true, upper = false;
        const QChar* c = name.constData();
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t u = c[i].unicode();
            if (u >= 0x80) {
                ascii = false;
                break;
            }
            given[i] = char(u);
            upper |= u >= 'A' && u <= 'Z';
            lower[i] = u >= 'A' && u <= 'Z' ? char(u + ('a' - 'A')) : char(u);
        }
        if (ascii) {
            const std::string_view exact(given, size_t(name.size()));
            auto hit = latinIndex_.find(exact);
            if (hit != latinIndex_.end()) return hit->second;
            if (upper) {
                hit = latinIndex_.find(std::string_view(lower, size_t(name.size())));
                if (hit != latinIndex_.end()) return hit->second;
            }
            return -1;
        }
    }
    auto it = fieldIndex_.constFind(name);
    if (it != fieldIndex_.constEnd()) return *it;
    it = fieldIndex_.constFind(name.toLower());
    if (it != fieldIndex_.constEnd()) return *it;
    return -1;
}

int Table::fieldIndexOrThrow(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0) {
        if (!active_ && fields_.empty())
            throw DbError(QStringLiteral("%1: Field '%2' not found (the table is not open)").arg(errorPrefix(), name.toLower()));
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(errorPrefix(), name.toLower()));
    }
    return i;
}

bool Table::hasField(const QString& name) const
{
    if (!fields_.empty()) return fieldIndex(name) >= 0;
    if (!db_) return false;
    const TableMeta& m = db_->meta(tableName_);
    QString u = name.toUpper();
    for (const auto& l : lookups_)
        if (l.name == name.toLower()) return true;
    if (declared_.isEmpty()) return m.find(u) >= 0;
    return declared_.contains(u);
}

QStringList Table::fieldNames() const
{
    QStringList l;
    for (const auto& f : fields_)
        if (!f.hidden) l << f.name;
    return l;
}

Field Table::field(const QString& name)
{
    if (fields_.empty()) {
        // Field definitions are known once the table has been opened; a closed table reads its
        // layout so that fields can be named before the first open.
        requireDb();
        buildFields();
    }
    return Field(this, fieldIndexOrThrow(name));
}

Field Table::field(const char* name)
{
    if (!fields_.empty()) {
        if (const LiteralField* f = literalFieldOf(this, name);
            f && f->built == gFieldsBuilt && (f->fixed || sameName(name, fields_[size_t(f->index)].name)))
            return Field(this, f->index);
        auto it = latinIndex_.find(std::string_view(name));
        if (it != latinIndex_.end()) {
            rememberLiteral(this, name, it->second);
            return Field(this, it->second);
        }
    }
    return field(QString::fromUtf8(name));
}

QVariant Table::fieldValue(int i) { return fieldRef(i); }

const QVariant& Table::fieldRef(int i)
{
    static const QVariant none;
    syncWithMaster();
    const FieldDef& d = fields_[size_t(i)];
    if (d.lookup >= 0) {
        lookupValue_ = computeLookup(i);
        return lookupValue_;
    }
    if (gRecorders) noteAsked(this, d.column);
    if (state_ == TableState::Edit || state_ == TableState::Insert) {
        if (const UnreadColumns* u = unreadOf(editRow_.values, dataColumns_); u && u->unread[size_t(d.column_index)]) {
            std::vector<QVariant>* same = editPos_ >= 0 && editPos_ < int(rows_.size()) ? &rows_[size_t(editPos_)].values : nullptr;
            if (readUnreadColumns(*this, dataColumns_, pkFields_, d.column_index, editRow_.values, editRow_.original, &editRow_.original, same))
                countLateRead(this);
        }
        return editRow_.values[size_t(d.column_index)];
    }
    if (!active_ || cur_ < 0 || cur_ >= int(rows_.size())) return none;
    Row& r = rows_[size_t(cur_)];
    if (const UnreadColumns* u = unreadOf(r.values, dataColumns_); u && u->unread[size_t(d.column_index)] &&
        readUnreadColumns(*this, dataColumns_, pkFields_, d.column_index, r.values, r.values, nullptr, nullptr))
        countLateRead(this);
    return r.values[size_t(d.column_index)];
}

QVariant Table::cutToColumn(int i, const QVariant& v) const
{
    const FieldDef& d = fields_[size_t(i)];
    return valueForColumn(d.meta, v, d.name);
}

void Table::setFieldValue(int i, const QVariant& v)
{
    syncWithMaster();
    const FieldDef& d = fields_[size_t(i)];
    if (d.lookup >= 0) throw DbError(QStringLiteral("%1: Field '%2' cannot be modified").arg(errorPrefix(), d.name));
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(errorPrefix()));
    if (gRecorders) noteAsked(this, d.column);
    // A column the row was read without is read before it is set: the UPDATE writes the columns
    // that differ from the row as stored, never one the row was read without.
    if (const UnreadColumns* u = unreadOf(editRow_.values, dataColumns_); u && u->unread[size_t(d.column_index)]) {
        std::vector<QVariant>* same = editPos_ >= 0 && editPos_ < int(rows_.size()) ? &rows_[size_t(editPos_)].values : nullptr;
        if (readUnreadColumns(*this, dataColumns_, pkFields_, d.column_index, editRow_.values, editRow_.original, &editRow_.original, same))
            countLateRead(this);
    }
    QVariant& to = editRow_.values[size_t(d.column_index)];
    // An amount to a number column, a whole number to a whole column: kept as given, in place.
    const ColumnType type = d.meta.type;
    if (!isNullish(v) && (((type == ColumnType::Double || type == ColumnType::Float || type == ColumnType::Numeric) && holds<double>(v)) ||
                          ((type == ColumnType::SmallInt || type == ColumnType::Integer || type == ColumnType::BigInt) && holds<qlonglong>(v))))
        assignVariant(to, v);
    else
        to = cutToColumn(i, v);
    if (state_ == TableState::Insert || master_ == nullptr) {
        // a detail's key may change what the details of this table show
    }
    ++gen_;
}

QVariant Table::computeLookup(int i)
{
    const LookupDef& l = lookups_[size_t(fields_[size_t(i)].lookup)];
    if (!l.lookupTable) return {};
    QStringList keys = splitKeys(l.keyFields);
    QVariantList vals;
    for (const QString& k : keys) {
        int fi = fieldIndex(k);
        if (fi < 0) {
            // a key column that this component does not declare, but reads as a hidden key
            for (int j = 0; j < dataColumns_; ++j)
                if (fields_[size_t(j)].column == k.toUpper()) fi = j;
        }
        if (fi < 0) return {};
        vals << fieldValue(fi);
    }
    if (!l.lookupTable->isActive()) l.lookupTable->open();
    return l.lookupTable->lookup(l.lookupKeys, vals, l.resultField);
}

// ---------------------------------------------------------------- open / read

void Table::open()
{
    if (active_) return;
    requireDb();
    buildFields();
    active_ = true;
    state_ = TableState::Browse;
    try {
        lastMasterGen_ = master_ ? master_->gen_ : 0;
        runSelect();
    } catch (...) {
        active_ = false;
        state_ = TableState::Inactive;
        reader_.reset();
        query_.reset();
        rows_.clear();
        throw;
    }
}

Table& Table::ensureOpen()
{
    if (!active_) open();
    return *this;
}

void Table::close()
{
    if (!active_) return;
    dropReadAhead();
    reader_.reset();
    query_.reset();
    rows_.clear();
    if (WalkState* ws = walkStateOf(this)) {
        if (ws->over)
            walkStates().remove(this);
        else
            *ws = WalkState{};
    }
    pending_.clear();
    active_ = false;
    state_ = TableState::Inactive;
    cur_ = -1;
    eof_ = bof_ = true;
    editPos_ = -1;
    invalidateIndex();
    ++gen_;
}

TableState Table::state() const { return state_; }

QVariantList Table::masterValues()
{
    QVariantList out;
    if (!master_) return out;
    for (const QString& f : masterFields_) {
        int i = master_->fieldIndex(f);
        if (i < 0) {
            for (int j = 0; j < master_->dataColumns_; ++j)
                if (master_->fields_[size_t(j)].column == f) i = j;
        }
        if (i < 0) throw DbError(QStringLiteral("%1: master field '%2' not found in %3").arg(errorPrefix(), f.toLower(), master_->name_));
        out << master_->fieldValue(i);
    }
    return out;
}

void Table::forgetStatements()
{
    writeStatements_.clear();
    spareSelect_.reset();
    sideStates<OlderSelects>().remove(this);
    dropReadAhead();
}

// The query of a SELECT: one read to its end before with this text while the connection's
// statements are still those it was prepared with (the spare one, or one of the older ones), else
// a new one. spareSelectSql_ and spareSelectEpoch_ name the query handed out.
std::unique_ptr<QSqlQuery> Table::selectQuery(const QString& sql)
{
    const quint64 epoch = db_->statementEpoch();
    if (spareSelect_ && spareSelectEpoch_ == epoch && spareSelectSql_ == sql) return std::move(spareSelect_);
    std::unique_ptr<QSqlQuery> q;
    if (OlderSelects* older = sideStateOf<OlderSelects>(this)) {
        auto& list = older->selects;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const OlderSelect& o) { return o.epoch != epoch; }), list.end());
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->sql != sql || it->query.use_count() != 1) continue;
            q.reset(new QSqlQuery(std::move(*it->query)));
            list.erase(it);
            break;
        }
    }
    // The spare one becomes the newest of the older ones.
    if (spareSelect_ && spareSelectEpoch_ == epoch) {
        auto& list = sideStates<OlderSelects>()[this].selects;
        if (list.size() >= kOlderSelects) list.erase(list.begin());
        list.push_back(OlderSelect{spareSelectSql_, spareSelectEpoch_, std::shared_ptr<QSqlQuery>(spareSelect_.release())});
    }
    spareSelect_.reset();
    if (!q) {
        q = std::make_unique<QSqlQuery>(db_->sql());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) throw DbError(QStringLiteral("%1: %2\n%3").arg(errorPrefix(), sqlErrorText(*q), sql));
    }
    spareSelectSql_ = sql;
    spareSelectEpoch_ = db_->statementEpoch();
    return q;
}

// The prepared query of a write of this shape; the text is made once per shape.
QSqlQuery& Table::writeStatement(const std::string& shape, const std::function<QString()>& makeSql)
{
    WriteStatement& w = writeStatements_[shape];
    if (w.sql.isEmpty()) w.sql = makeSql();
    const quint64 epoch = db_->statementEpoch();
    if (!w.query || w.epoch != epoch) {
        w.query = &db_->prepared(w.sql);
        w.epoch = db_->statementEpoch();
    }
    return *w.query;
}

void Table::runSelect(bool masterMoved)
{
    requireDb();
    if (!masterMoved) {
        dropReadAhead();
        walkKnown_ = false;
        fitsFor_ = -1;
    }
    reader_.reset();
    query_.reset();
    rows_.clear();
    invalidateIndex();
    allFetched_ = false;
    cur_ = -1;
    // The row columns changed: no row of the old head is held or still to come.
    if (RowColumnsState* st = rowColumnsStateOf(this); st && st->stale)
        selectHead_ = selectHeadOf(fields_, dataColumns_, pkFields_, indexFields_, tableName_, st);
    WalkState* ws = master_ ? nullptr : walkStateOf(this);
    if (ws) {
        if (ws->over) {
            walkStates().remove(this);
            ws = nullptr;
        } else {
            *ws = WalkState{};
        }
    }
    eof_ = bof_ = true;
    linkedToMaster_ = false;

    const TableMeta& m = db_->meta(tableName_);
    QStringList where;
    QVariantList binds;

    bool noRows = false;
    int walkWhere = -1;     // the condition on the last master field, and its value
    int walkField = -1;
    QVariant walkValue;
    if (master_ && master_->isActive() && !masterFields_.isEmpty()) {
        QVariantList mv;
        inSync_ = true;
        try {
            mv = masterValues();
        } catch (...) {
            inSync_ = false;
            throw;
        }
        inSync_ = false;
        lastMasterValues_ = mv;
        linkedToMaster_ = true;
        bool masterEmpty = master_->state_ == TableState::Browse && (master_->cur_ < 0 || master_->rows_.empty());
        if (masterEmpty) noRows = true;
        for (int i = 0; i < mv.size() && i < indexFields_.size(); ++i) {
            if (isNullish(mv[i])) {
                noRows = true;
                break;
            }
            where << indexFields_[i] + QStringLiteral(" = ?");
            const ColumnMeta* cm = nullptr;
            int mi = m.find(indexFields_[i]);
            if (mi >= 0) cm = &m.columns[size_t(mi)];
            QVariant v = mv[i];
            if (cm && cm->isText() && v.typeId() != QMetaType::QString) v = v.toString();
            if (i == mv.size() - 1 && i > 0) {
                walkWhere = int(where.size()) - 1;
                walkValue = v;
                for (int j = 0; j < dataColumns_; ++j)
                    if (fields_[size_t(j)].column == indexFields_[i]) walkField = j;
            }
            binds << v;
        }
    }
    if (rangeOn_) {
        for (int i = 0; i < indexFields_.size(); ++i) {
            if (i < rangeStart_.size() && !isNullish(rangeStart_[i])) {
                where << indexFields_[i] + QStringLiteral(" >= ?");
                binds << rangeStart_[i];
            }
            if (i < rangeEnd_.size() && !isNullish(rangeEnd_[i])) {
                where << indexFields_[i] + QStringLiteral(" <= ?");
                binds << rangeEnd_[i];
            }
        }
    }
    if (filtered_ && !filter_.trimmed().isEmpty()) {
        SqlCondition c = parseFilterOn(m, filter_);
        if (!c.sql.isEmpty()) {
            where << QStringLiteral("(") + c.sql + QStringLiteral(")");
            binds << c.binds;
        }
    }
    if (noRows) {
        allFetched_ = true;
        walkKnown_ = false;
        ++gen_;
        return;
    }
    QString sql = selectHead_;
    // The ORDER BY follows the index fields (the primary key when there are none).
    QStringList order = indexFields_.isEmpty() ? m.primaryKey : indexFields_;
    if (!orderByKnown_ || order != orderByFor_) {
        orderByFor_ = order;
        orderBy_ = order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        orderByKnown_ = true;
    }
    const QString& orderBy = orderBy_;

    // The read-ahead: the same SELECT without the walk key's condition, read once for the walk.
    QString walkKey;
    if (masterMoved && db_->readAhead() && walkWhere >= 0 && walkField >= 0 && walkKeyOfMaster(walkField, walkValue, walkKey) &&
        readAheadFits(walkField)) {
        // The columns and the order stay as they are while the read-ahead lasts (changing them
        // reads afresh, which drops it): the rest of the SELECT tells one walk from another.
        QStringList raWhere = where;
        raWhere.removeAt(walkWhere);
        QVariantList raBinds = binds;
        raBinds.removeAt(walkWhere);   // one value per condition up to the walk key's
        const QString raSql = raWhere.join(QStringLiteral(" AND "));
        const quint64 epoch = db_->statementEpoch();
        if (readAhead_ && readAhead_->epoch != epoch)
            tableWritten(QString());   // a transaction ended: what it read may be old now
        if (readAhead_ && (readAhead_->where != raSql || readAhead_->head != sql || readAhead_->orderBy != orderBy || readAhead_->binds != raBinds || readAhead_->walkField != walkField))
            dropReadAhead();
        const bool walkedOn = walkKnown_ && walkSql_ == raSql && walkBinds_ == raBinds && walkKey_ != walkKey;
        walkSql_ = raSql;
        walkBinds_ = raBinds;
        walkKey_ = walkKey;
        walkKnown_ = true;
        if (!readAhead_ && walkedOn) {
            if (readAheadWait_ > 0)
                --readAheadWait_;
            else
                buildReadAhead(sql + (raWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + raSql) + orderBy, raSql, raBinds, walkField);
        }
        const ColumnMeta& wm = fields_[size_t(walkField)].meta;
        ReadAheadStream* stream = nullptr;
        if (readAhead_) {
            const auto found = readAheadStreams().find(readAhead_.get());
            if (found != readAheadStreams().end()) stream = &found->second;
        }
        const auto isGone = [&](const QString& key, const QVariant& v) {
            return readAhead_->gone.contains(key) || (stream && belowGone(*stream, wm, v));
        };
        if (readAhead_ && !isGone(walkKey, walkValue)) {
            // The rows of this key are all read once a row of a later key is in (or the SELECT
            // has ended); a key whose order cannot be told for certain reads the rest whole.
            ReadAhead& ra = *readAhead_;
            ReadAheadStream& st = readAheadStreams()[readAhead_.get()];
            stream = &st;
            const int walkColumn = fields_[size_t(walkField)].column_index;
            int o = 0;
            if (st.inOrder && st.haveAsked) {
                if (walkOrder(wm, st.lastAsked, walkValue, o) && o < 0) {
                    if (++st.ascending >= kAscendingBeforeLettingGo) {
                        for (auto it = ra.groups.begin(); it != ra.groups.end();) {
                            if (!it->empty() && walkOrder(wm, it->front().values[size_t(walkColumn)], walkValue, o) && o < 0)
                                it = ra.groups.erase(it);
                            else
                                ++it;
                        }
                        passGone(ra.gone, st, wm, walkValue);
                    }
                } else {
                    st.inOrder = false;
                }
            }
            st.lastAsked = walkValue;
            st.haveAsked = true;
            while (st.query) {
                if (st.haveFrontier && st.inOrder) {
                    if (!walkOrder(wm, st.frontier, walkValue, o))
                        st.inOrder = false;   // the rest is read whole
                    else if (o > 0)
                        break;
                }
                if (!st.rows) st.rows = std::make_unique<FbRows>(*st.query);
                if (!st.rows->next()) {
                    if (st.rows->failed()) {
                        const QString error = sqlErrorText(*st.query);
                        dropReadAhead();   // what was read is not the whole of it
                        throw DbError(QStringLiteral("%1: %2").arg(errorPrefix(), error));
                    }
                    st.rows.reset();
                    st.query.reset();
                    break;
                }
                Row r;
                readRow(*st.rows, r);
                st.frontier = r.values[size_t(walkColumn)];
                st.haveFrontier = true;
                const QString key = walkKeyOfRow(walkField, st.frontier);
                // The rows come in the walk key's order: once one is at or above goneBelow (as
                // told for certain), the rest are too.
                bool below = false;
                if (st.haveGoneBelow && !st.frontierPastGone) {
                    if (walkOrder(wm, st.frontier, st.goneBelow, o))
                        (o < 0 ? below : st.frontierPastGone) = true;
                }
                if (!below && !ra.gone.contains(key)) ra.groups[key].push_back(std::move(r));
            }
        }
        if (readAhead_ && !isGone(walkKey, walkValue)) {
            auto it = readAhead_->groups.find(walkKey);
            if (it != readAhead_->groups.end()) {
                for (Row& r : *it) rows_.push_back(std::move(r));
                readAhead_->groups.erase(it);
            }
            markGone(readAhead_->gone, stream, wm, walkKey, walkValue);
            ++readAheadServed_;
            allFetched_ = true;
            if (!rows_.empty()) {
                cur_ = 0;
                eof_ = false;
            }
            bof_ = true;
            ++gen_;
            notifyMoved();
            return;
        }
    } else {
        walkKnown_ = false;
    }

    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += orderBy;

    std::unique_ptr<QSqlQuery> q = selectQuery(sql);
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
    if (!q->exec()) throw DbError(QStringLiteral("%1: %2\n%3").arg(errorPrefix(), sqlErrorText(*q), sql));
    if (ws) {
        const PlanKind plan = planKind(*q);
        ws->sorted = plan == PlanKind::OneSort;
        ws->unsorted = plan == PlanKind::NoSort;
    }
    reader_.reset();
    query_ = std::move(q);
    if (fetchOne()) {
        cur_ = 0;
        eof_ = false;
    }
    bof_ = true;
    ++gen_;
    notifyMoved();
}

bool Table::fetchOne()
{
    if (allFetched_ || !query_) return false;
    if (!reader_) reader_ = std::make_unique<FbRows>(*query_);
    if (!reader_->next()) {
        reader_.reset();
        allFetched_ = true;
        // Read to its end: the query serves the next read of the same text.
        if (!spareSelect_ && db_ && db_->statementEpoch() == spareSelectEpoch_ && query_->lastQuery() == spareSelectSql_) {
            query_->finish();
            spareSelect_ = std::move(query_);
        }
        reader_.reset();
        query_.reset();
        return false;
    }
    Row r;
    readRow(*reader_, r);
    rows_.push_back(std::move(r));
    if (!locateIndex_.empty()) indexRowInserted(int(rows_.size()) - 1);
    if (WalkState* ws = walkStateOf(this)) ++ws->held;
    return true;
}

void Table::readRow(const FbRows& q, Row& r) const
{
    const RowColumnsState* st = rowColumnsStateOf(this);
    if (!st || !st->current) {
        r.values.resize(size_t(dataColumns_));
        for (int i = 0; i < dataColumns_; ++i) storeRawValue(fields_[size_t(i)], q, i, r.values[size_t(i)]);
        return;
    }
    // Read with the row columns: the columns read, and after them what the row was read without.
    r.values.assign(size_t(dataColumns_) + 1, QVariant());
    for (int k = 0; k < int(st->selectColumns.size()); ++k) {
        const int i = st->selectColumns[size_t(k)];
        storeRawValue(fields_[size_t(i)], q, k, r.values[size_t(i)]);
    }
    r.values[size_t(dataColumns_)] = QVariant::fromValue(quintptr(st->current));
}

// ---------------------------------------------------------------- read-ahead

namespace {
// The cursors holding a read-ahead (a run has a handful): a statement that writes a table is shown
// to these alone, not to every open cursor of the program.
std::vector<Table*>& readAheadHolders()
{
    static std::vector<Table*> holders;
    return holders;
}
}

int Table::readAheadsAlive() { return int(readAheadHolders().size()); }

const std::vector<Table*>& cursorsHoldingReadAhead() { return readAheadHolders(); }

void Table::dropReadAhead()
{
    if (!readAhead_) return;
    readAheadStreams().erase(readAhead_.get());
    readAhead_.reset();
    auto& holders = readAheadHolders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

void Table::tableWritten(const QString& table)
{
    if (!readAhead_ || ownWrite_) return;
    if (!table.isEmpty() && table != tableName_) return;
    dropReadAhead();
    // Writes that come between the master's moves make a new read-ahead pay only after a while:
    // each one dropped waits twice as many moves as the one before before the next is read.
    readAheadBackoff_ = readAheadBackoff_ == 0 ? 8 : qMin(readAheadBackoff_ * 2, 1 << 20);
    readAheadWait_ = readAheadBackoff_;
}

// The walk key of the master's value: text as the SELECT binds it (printable ASCII, at most the
// column's length, trailing spaces dropped as the comparison ignores them), whole numbers, dates.
// Anything else is left to the SELECT.
bool Table::walkKeyOfMaster(int field, const QVariant& v, QString& key)
{
    if (isNullish(v)) return false;
    const ColumnMeta& c = fields_[size_t(field)].meta;
    if (c.isText()) {
        if (v.typeId() != QMetaType::QString) return false;
        const QString s = rtrimSpaces(v.toString());
        if (c.length > 0 && s.size() > c.length) return false;
        for (QChar ch : s)
            if (ch.unicode() < 0x20 || ch.unicode() > 0x7E) return false;
        key = QStringLiteral("T") + s;
        return true;
    }
    if (c.isWhole()) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            key = QStringLiteral("D") + QString::number(v.toLongLong());
            return true;
        default: return false;
        }
    }
    if (c.type == ColumnType::Date && v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        key = QStringLiteral("A") + v.toDate().toString(Qt::ISODate);
        return true;
    }
    return false;
}

QString Table::walkKeyOfRow(int field, const QVariant& v) const
{
    if (isNullish(v)) return QStringLiteral("N");
    const ColumnMeta& c = fields_[size_t(field)].meta;
    if (c.isText()) return QStringLiteral("T") + rtrimSpaces(v.toString());
    if (c.isWhole()) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QStringLiteral("D") + QString::number(n) : QStringLiteral("X");
    }
    if (c.type == ColumnType::Date && v.typeId() == QMetaType::QDate) return QStringLiteral("A") + v.toDate().toString(Qt::ISODate);
    return QStringLiteral("X");
}

// A read-ahead hands each key its rows in the SELECT's order only when that order is total: the
// ordering columns hold the whole primary key. A text walk key must compare exactly.
bool Table::readAheadFits(int walkField)
{
    if (fitsFor_ == walkField) return fits_;
    fitsFor_ = walkField;
    fits_ = false;
    const TableMeta& m = db_->meta(tableName_);
    if (m.primaryKey.isEmpty()) return false;
    const QStringList& order = indexFields_.isEmpty() ? m.primaryKey : indexFields_;
    for (const QString& k : m.primaryKey)
        if (!order.contains(k)) return false;
    const FieldDef& w = fields_[size_t(walkField)];
    if (w.meta.isText() && !db_->exactTextColumn(tableName_, w.column)) return false;
    fits_ = true;
    return true;
}

// The SELECT is opened here and read as the walk comes to its keys (runSelect): a walk in the
// SELECT's order holds the rows of about one master row at a time, not the company's.
void Table::buildReadAhead(const QString& sql, const QString& where, const QVariantList& binds, int walkField)
{
    auto q = std::make_unique<QSqlQuery>(db_->sql());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) throw DbError(QStringLiteral("%1: %2\n%3").arg(errorPrefix(), sqlErrorText(*q), sql));
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
    if (!q->exec()) throw DbError(QStringLiteral("%1: %2\n%3").arg(errorPrefix(), sqlErrorText(*q), sql));
    auto ra = std::make_unique<ReadAhead>();
    ra->where = where;
    ra->head = selectHead_;
    ra->orderBy = orderBy_;
    ra->binds = binds;
    ra->epoch = db_->statementEpoch();
    ra->walkField = walkField;
    readAhead_ = std::move(ra);
    readAheadStreams()[readAhead_.get()].query = std::move(q);
    readAheadHolders().push_back(this);
    ++readAheadReads_;
}

// A row this cursor writes: its walk key (as it was and as it is) is read afresh from now on.
void Table::noteOwnWrite(const Row& r)
{
    if (!readAhead_) return;
    const int walkField = readAhead_->walkField;
    const int walkColumn = fields_[size_t(walkField)].column_index;
    const ColumnMeta& wm = fields_[size_t(walkField)].meta;
    const auto found = readAheadStreams().find(readAhead_.get());
    ReadAheadStream* st = found == readAheadStreams().end() ? nullptr : &found->second;
    for (const std::vector<QVariant>* vals : {&r.values, &r.original})
        if (size_t(walkColumn) < vals->size())
            markGone(readAhead_->gone, st, wm, walkKeyOfRow(walkField, (*vals)[size_t(walkColumn)]), (*vals)[size_t(walkColumn)]);
}

void Table::fetchAll()
{
    while (fetchOne()) {
    }
}

bool Table::ensureRow(int i)
{
    while (i >= int(rows_.size()) && fetchOne()) {
    }
    return i >= 0 && i < int(rows_.size());
}

void Table::fetchAllForCommit()
{
    if (!active_) return;
    postPending();
    fetchAll();
}

void Table::postPending()
{
    if (!active_) return;
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
    if (pending_.empty()) return;
    try {
        writeCachedUpdates(true);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The commit stopped: the cached changes of %1 could not be written (%2)").arg(errorPrefix(), e.message()));
    }
}

void Table::syncWithMaster()
{
    if (!active_ || !master_ || inSync_) return;
    if (!master_->isActive()) {
        if (linkedToMaster_) {
            // The master closed: the detail shows the whole table until it opens again.
            inSync_ = true;
            try {
                runSelect();
            } catch (...) {
                inSync_ = false;
                throw;
            }
            inSync_ = false;
        }
        return;
    }
    master_->syncWithMaster();
    if (master_->gen_ == lastMasterGen_ && linkedToMaster_) return;
    lastMasterGen_ = master_->gen_;
    inSync_ = true;
    try {
        QVariantList mv = masterValues();
        if (linkedToMaster_ && mv == lastMasterValues_) {
            inSync_ = false;
            return;
        }
        if (state_ == TableState::Edit || state_ == TableState::Insert) post();
        runSelect(true);
    } catch (...) {
        inSync_ = false;
        throw;
    }
    inSync_ = false;
}

void Table::refresh()
{
    requireActive("refresh");
    checkBrowse();
    Bookmark b = bookmark();
    runSelect();
    if (!b.isEmpty()) gotoBookmark(b);
}

// ---------------------------------------------------------------- navigation

void Table::notifyMoved()
{
    ++gen_;
    for (auto& l : listeners_) l.second();
}

void Table::setCurrent(int i)
{
    // A cursor walked once lets go of the rows before its new current row.
    if (WalkState* ws = master_ ? nullptr : walkStateOf(this); ws && i > ws->released) {
        for (int r = ws->released; r < i && r < int(rows_.size()); ++r) {
            Row& row = rows_[size_t(r)];
            if (row.values.empty()) continue;
            std::vector<QVariant>().swap(row.values);
            std::vector<QVariant>().swap(row.original);
            --ws->held;
        }
        ws->released = i;
    }
    cur_ = i;
    eof_ = bof_ = false;
    notifyMoved();
}

void Table::checkBrowse()
{
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
}

void Table::first()
{
    requireActive("first");
    syncWithMaster();
    checkBrowse();
    if (WalkState* ws = master_ ? nullptr : walkStateOf(this); ws && ws->released > 0) runSelect();
    if (ensureRow(0)) {
        cur_ = 0;
        eof_ = false;
    } else {
        cur_ = -1;
        eof_ = true;
    }
    bof_ = true;
    notifyMoved();
}

void Table::last()
{
    requireActive("last");
    syncWithMaster();
    checkBrowse();
    fetchAll();
    cur_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    notifyMoved();
}

void Table::next()
{
    requireActive("next");
    syncWithMaster();
    checkBrowse();
    if (cur_ >= 0 && ensureRow(cur_ + 1)) {
        setCurrent(cur_ + 1);
    } else {
        eof_ = true;
        if (rows_.empty()) bof_ = true;
    }
}

void Table::prior()
{
    requireActive("prior");
    syncWithMaster();
    checkBrowse();
    if (WalkState* ws = master_ ? nullptr : walkStateOf(this); ws && cur_ > 0 && cur_ - 1 < ws->released)
        throw DbError(errorPrefix() + QStringLiteral(": walked once, its earlier rows are let go"));
    if (cur_ > 0) {
        setCurrent(cur_ - 1);
    } else {
        bof_ = true;
    }
}

void Table::moveBy(int n)
{
    for (; n > 0; --n) {
        next();
        if (eof()) break;
    }
    for (; n < 0; ++n) {
        prior();
        if (bof()) break;
    }
}

bool Table::eof()
{
    if (!active_) return true;
    syncWithMaster();
    return eof_;
}

bool Table::bof()
{
    if (!active_) return true;
    syncWithMaster();
    return bof_;
}

bool Table::isEmpty()
{
    if (!active_) return true;
    syncWithMaster();
    if (state_ == TableState::Insert) return false;
    return !ensureRow(0);
}

int Table::recordCount()
{
    if (!active_) return 0;
    syncWithMaster();
    fetchAll();
    return int(rows_.size());
}

int Table::recNo()
{
    if (!active_) return 0;
    syncWithMaster();
    return cur_ < 0 ? 0 : cur_ + 1;
}

// ---------------------------------------------------------------- locate

namespace {
// A value of field `f` as the locate indexes key it, added to `out`.
void appendNormalised(QString& out, const Table::FieldDef& field, const QVariant& v, bool ci)
{
    const ColumnMeta& c = field.meta;
    if (c.isText()) {
        out += QLatin1Char('T');
        if (isNullish(v)) return;
        if (v.typeId() == QMetaType::QString) {
            // The common case, without a copy: the text as stored, the blanks of a CHAR cut, and
            // ASCII raised in place (other text goes through toUpper() as below).
            const QString& t = *static_cast<const QString*>(v.constData());
            qsizetype n = t.size();
            if (c.type == ColumnType::Char)
                while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
            const QChar* d = t.constData();
            if (!ci) {
                out.append(d, n);
                return;
            }
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i) ascii = d[i].unicode() < 0x80;
            if (ascii) {
                const qsizetype at = out.size();
                out.append(d, n);
                QChar* o = out.data() + at;
                for (qsizetype i = 0; i < n; ++i)
                    if (o[i].unicode() >= 'a' && o[i].unicode() <= 'z') o[i] = QChar(o[i].unicode() - ('a' - 'A'));
                return;
            }
        }
        QString s;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            s = QString::number(v.toDouble(), 'g', 15);
        else
            s = v.toString();
        if (c.type == ColumnType::Char) s = rtrimSpaces(s);
        if (ci) s = s.toUpper();
        out += s;
        return;
    }
    if (isNullish(v)) {
        out += QLatin1Char('N');
        return;
    }
    if (c.isNumber()) {
        bool ok = true;
        double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
        if (!ok) {
            out += QLatin1Char('X');
            out += v.toString();
            return;
        }
        if (d == 0.0) d = 0.0;  // -0 and 0 are one key
        out += QLatin1Char('D');
        out += QString::number(d, 'g', 17);
        return;
    }
    if (c.type == ColumnType::Date) {
        QDate dt = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        out += QLatin1Char('A');
        out += dt.toString(Qt::ISODate);
        return;
    }
    out += QLatin1Char('O');
    out += ci ? v.toString().toUpper() : v.toString();
}

// The key a locate looks for, as normalisedKey makes it of a row.
QString wantedKey(const Table& t, const std::vector<int>& fs, const QVariantList& values, bool ci)
{
    QString k;
    for (size_t i = 0; i < fs.size(); ++i) {
        if (i) k += QChar(0x1F);
        appendNormalised(k, t.fieldDef(fs[i]), values[qsizetype(i)], ci);
    }
    return k;
}
} // namespace

QString Table::normalisedValue(int f, const QVariant& v, bool ci) const
{
    QString s;
    appendNormalised(s, fields_[size_t(f)], v, ci);
    return s;
}

QString Table::normalisedKey(const std::vector<int>& fs, const std::vector<QVariant>& vals, bool ci) const
{
    QString k;
    for (size_t i = 0; i < fs.size(); ++i) {
        if (i) k += QChar(0x1F);
        const FieldDef& d = fields_[size_t(fs[i])];
        appendNormalised(k, d, d.column_index >= 0 ? vals[size_t(d.column_index)] : QVariant(), ci);
    }
    return k;
}

int Table::findRow(const QString& keys, const QVariantList& values, Locate options, bool& fetched)
{
    // The keys are resolved once per text while the fields stay as they are (keys that do not
    // resolve fail every time, with the same error). Held while the locate lasts: a locate made
    // meanwhile may start the keys over.
    std::shared_ptr<const LocateKeys> keysHeld;
    if (const LocateKeysState* st = sideStateOf<LocateKeysState>(this)) {
        if (auto known = st->keys.constFind(keys); known != st->keys.constEnd()) keysHeld = *known;
    }
    if (!keysHeld) {
        auto lk = std::make_shared<LocateKeys>();
        lk->names = splitKeys(keys);
        const QStringList& ks = lk->names;
        if (ks.isEmpty()) throw DbError(errorPrefix() + QStringLiteral(": locate needs at least one field"));
        if (ks.size() != values.size())
            throw DbError(QStringLiteral("%1: locate on %2 with %3 values").arg(errorPrefix(), keys).arg(values.size()));
        for (const QString& k : ks) {
            int i = fieldIndex(k);
            if (i < 0)
                for (int j = 0; j < dataColumns_; ++j)
                    if (fields_[size_t(j)].column == k.toUpper()) i = j;
            if (i < 0) throw DbError(QStringLiteral("%1: Field '%2' not found").arg(errorPrefix(), k.toLower()));
            if (fields_[size_t(i)].lookup >= 0) throw DbError(QStringLiteral("%1: cannot locate on lookup field '%2'").arg(errorPrefix(), k.toLower()));
            lk->fields.push_back(i);
        }
        const QString index = ks.join(';').toUpper();
        lk->indexCs = index + QStringLiteral("|cs");
        lk->indexCi = index + QStringLiteral("|ci");
        auto& known = sideStates<LocateKeysState>()[this].keys;
        if (known.size() >= 256) known.clear();
        known.insert(keys, lk);
        keysHeld = std::move(lk);
    } else if (keysHeld->names.size() != values.size()) {
        throw DbError(QStringLiteral("%1: locate on %2 with %3 values").arg(errorPrefix(), keys).arg(values.size()));
    }
    const std::vector<int>& fs = keysHeld->fields;
    if (RowColumnsState* st = rowColumnsStateOf(this)) {
        // A locate by a column the rows were read without: it is read with each row from now on,
        // and the rows are read again (a pending edit posted first, as a locate does).
        bool readNow = false;
        for (int f : fs) {
            if (f >= dataColumns_) continue;
            const QString& column = fields_[size_t(f)].column;
            if (st->asked) st->asked->insert(column);
            if (st->current && st->current->unread[size_t(f)]) readNow = true;
            if (!st->columns.isEmpty() && !st->columns.contains(column)) {
                st->columns << column;   // also when the columns set last are not read yet
                st->stale = true;
            }
        }
        if (readNow) {
            ++st->lateReads;
            checkBrowse();
            const Bookmark b = bookmark();
            runSelect();
            if (!b.isEmpty()) gotoBookmark(b);
        }
    }
    const bool ci = has(options, Locate::CaseInsensitive);
    if (WalkState* ws = master_ ? nullptr : walkStateOf(this)) {
        const QString& cacheKey = ci ? keysHeld->indexCi : keysHeld->indexCs;
        auto wantOf = [&](bool anyCase) { return wantedKey(*this, fs, values, anyCase); };
        // An exact key that no row let go has without regard to case: the case-insensitive index
        // of the same fields (whole: such an index is built only before rows are let go) says so.
        auto noneLetGo = [&]() {
            const std::shared_ptr<LocateIndex> any = locateIndex_.value(keysHeld->indexCi);
            if (!any) return false;
            auto f = any->rows.constFind(wantOf(true));
            return f == any->rows.constEnd() || f->row >= walkStateOf(this)->released;
        };
        if (ws->released > 0 && !ci && !has(options, Locate::Partial) && (!locateIndex_.contains(cacheKey) || ws->partial.contains(cacheKey))) {
            // The walk's own index answers for the rows let go: the exact index covers the rest.
            if (!noneLetGo()) {
                runSelect();
            } else if (!locateIndex_.contains(cacheKey)) {
                auto idx = std::make_shared<LocateIndex>();
                idx->fields = fs;
                idx->ci = false;
                for (int r = ws->released; r < int(rows_.size()); ++r) {
                    LocateEntry& e = idx->rows[normalisedKey(fs, rows_[size_t(r)].values, false)];
                    if (e.count++ == 0) e.row = r;
                }
                locateIndex_.insert(cacheKey, idx);
                ++indexBuilds_;
                ws->partial.insert(cacheKey);
            }
        } else if (ws->released > 0 && (has(options, Locate::Partial) || !locateIndex_.contains(cacheKey))) {
            // Rows let go are not looked at again: a search that would need them reads afresh.
            runSelect();
        }
        if (!has(options, Locate::Partial)) {
            fetched = true;
            const QString want = wantOf(ci);
            for (;;) {
                std::shared_ptr<LocateIndex> idx = locateIndex_.value(cacheKey);
                if (!idx) {
                    idx = std::make_shared<LocateIndex>();
                    idx->fields = fs;
                    idx->ci = ci;
                    for (int r = 0; r < int(rows_.size()); ++r) {
                        LocateEntry& e = idx->rows[normalisedKey(fs, rows_[size_t(r)].values, ci)];
                        if (e.count++ == 0) e.row = r;
                    }
                    locateIndex_.insert(cacheKey, idx);
                    ++indexBuilds_;
                }
                indexUpkeep_ = 0;
                // The index covers the rows read so far: the first row with the key is either
                // among them or still to come.
                auto found = idx->rows.constFind(want);
                if (found != idx->rows.constEnd()) {
                    if (found->row < walkStateOf(this)->released) {
                        runSelect();
                        continue;
                    }
                    return found->row;
                }
                if (!fetchOne()) return -1;
            }
        }
    }
    fetchAll();
    fetched = true;
    if (has(options, Locate::Partial)) {
        std::vector<QString> want;
        for (int i = 0; i < int(fs.size()); ++i) want.push_back(normalisedValue(fs[size_t(i)], values[i], ci));
        for (int r = 0; r < int(rows_.size()); ++r) {
            bool all = true;
            for (size_t i = 0; i < fs.size() && all; ++i) {
                QString have = normalisedValue(fs[i], rows_[size_t(r)].values[size_t(fields_[size_t(fs[i])].column_index)], ci);
                const FieldDef& d = fields_[size_t(fs[i])];
                all = d.meta.isText() ? have.startsWith(want[i]) : have == want[i];
            }
            if (all) return r;
        }
        return -1;
    }
    // A few rows (a detail's rows of one master row) are looked through in order: the first row
    // with the key, as the index below would find it, without building the index.
    constexpr size_t kFewRows = 4;
    if (rows_.size() <= kFewRows) {
        indexUpkeep_ = 0;
        const QString want = wantedKey(*this, fs, values, ci);
        for (int r = 0; r < int(rows_.size()); ++r)
            if (normalisedKey(fs, rows_[size_t(r)].values, ci) == want) return r;
        return -1;
    }
    const QString& cacheKey = ci ? keysHeld->indexCi : keysHeld->indexCs;
    auto it = locateIndex_.find(cacheKey);
    std::shared_ptr<LocateIndex> idx;
    if (it == locateIndex_.end()) {
        idx = std::make_shared<LocateIndex>();
        idx->fields = fs;
        idx->ci = ci;
        idx->rows.reserve(int(rows_.size()));
        for (int r = 0; r < int(rows_.size()); ++r) {
            LocateEntry& e = idx->rows[normalisedKey(fs, rows_[size_t(r)].values, ci)];
            if (e.count++ == 0) e.row = r;
        }
        locateIndex_.insert(cacheKey, idx);
        ++indexBuilds_;
    } else {
        idx = *it;
    }
    indexUpkeep_ = 0;
    auto found = idx->rows.constFind(wantedKey(*this, fs, values, ci));
    return found == idx->rows.constEnd() ? -1 : found->row;
}

// The locate indexes follow every change of rows_, so that a locate after an insert, append,
// key change or delete needs no rebuild. Appends cost one entry; a change in the middle also moves
// the positions after it. When that moving adds up to more than a rebuild would cost before the
// next locate (a long run of deletes, say), the indexes are dropped and built again when needed.
void Table::indexShift(LocateIndex& idx, int from, int delta)
{
    for (auto it = idx.rows.begin(); it != idx.rows.end(); ++it)
        if (it->row >= from) it->row += delta;
    indexUpkeep_ += idx.rows.size();
}

bool Table::indexDropKey(LocateIndex& idx, const QString& key, int pos)
{
    auto it = idx.rows.find(key);
    if (it == idx.rows.end() || it->count <= 0 || it->row > pos) return false;
    if (--it->count == 0) {
        idx.rows.erase(it);
        return true;
    }
    if (it->row != pos) return true;
    // The row was the first with the key: the next one with it takes its place.
    for (int r = pos + 1; r < int(rows_.size()); ++r) {
        if (normalisedKey(idx.fields, rows_[size_t(r)].values, idx.ci) == key) {
            it->row = r;
            return true;
        }
    }
    return false;
}

void Table::indexAddKey(LocateIndex& idx, const QString& key, int pos)
{
    LocateEntry& e = idx.rows[key];
    if (e.count++ == 0 || pos < e.row) e.row = pos;
}

void Table::indexRowInserted(int pos)
{
    if (locateIndex_.isEmpty()) return;
    const bool last = pos == int(rows_.size()) - 1;
    for (auto& idx : locateIndex_) {
        if (!last) indexShift(*idx, pos, 1);
        indexAddKey(*idx, normalisedKey(idx->fields, rows_[size_t(pos)].values, idx->ci), pos);
    }
    if (indexUpkeep_ > 4 * qint64(rows_.size()) + 1000) invalidateIndex();
}

void Table::indexRowRemoving(int pos)
{
    for (auto it = locateIndex_.begin(); it != locateIndex_.end();) {
        LocateIndex& idx = **it;
        if (!indexDropKey(idx, normalisedKey(idx.fields, rows_[size_t(pos)].values, idx.ci), pos)) {
            it = locateIndex_.erase(it);  // out of step: built afresh when next needed
            continue;
        }
        indexShift(idx, pos + 1, -1);
        ++it;
    }
    if (indexUpkeep_ > 4 * qint64(rows_.size()) + 1000) invalidateIndex();
}

void Table::indexRowChanged(int pos, const std::vector<QVariant>& before)
{
    for (auto it = locateIndex_.begin(); it != locateIndex_.end();) {
        LocateIndex& idx = **it;
        const QString was = normalisedKey(idx.fields, before, idx.ci);
        const QString now = normalisedKey(idx.fields, rows_[size_t(pos)].values, idx.ci);
        if (was != now) {
            if (!indexDropKey(idx, was, pos)) {
                it = locateIndex_.erase(it);
                continue;
            }
            indexAddKey(idx, now, pos);
        }
        ++it;
    }
}

bool Table::locate(const QString& keys, const QVariantList& values, Locate options)
{
    requireActive("locate");
    syncWithMaster();
    checkBrowse();
    bool fetched = false;
    int r = findRow(keys, values, options, fetched);
    if (r < 0) return false;
    setCurrent(r);
    return true;
}

QVariant Table::lookup(const QString& keys, const QVariantList& values, const QString& resultField)
{
    requireActive("lookup");
    syncWithMaster();
    if (WalkState* ws = master_ ? nullptr : walkStateOf(this); ws && ws->released > 0)
        throw DbError(errorPrefix() + QStringLiteral(": walked once, its earlier rows are let go"));
    bool fetched = false;
    int r = findRow(keys, values, Locate::Exact, fetched);
    if (r < 0) return {};
    int f = fieldIndexOrThrow(resultField);
    if (fields_[size_t(f)].lookup >= 0) return {};
    const int column = fields_[size_t(f)].column_index;
    if (gRecorders) noteAsked(this, fields_[size_t(f)].column);
    std::vector<QVariant>& row = rows_[size_t(r)].values;
    // (An edit row of it reads its own when it needs them.)
    if (row.size() > size_t(dataColumns_) && readUnreadColumns(*this, dataColumns_, pkFields_, column, row, row, nullptr, nullptr))
        countLateRead(this);
    return row[size_t(column)];
}

// ---------------------------------------------------------------- filter and range

void Table::applyFilter(const QString& filter)
{
    if (!active_) {
        filter_ = filter;
        filtered_ = true;
        open();
        return;
    }
    checkBrowse();
    filter_ = filter;
    filtered_ = true;
    runSelect();
}

void Table::setFilter(const QString& filter)
{
    if (filter == filter_) return;
    filter_ = filter;
    if (active_ && filtered_) {
        checkBrowse();
        runSelect();
    }
}

void Table::setFiltered(bool on)
{
    if (on == filtered_) return;
    filtered_ = on;
    if (active_) {
        checkBrowse();
        runSelect();
    }
}

void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    rangeStart_ = start;
    rangeEnd_ = end;
    rangeOn_ = true;
    if (active_) {
        checkBrowse();
        runSelect();
    }
}

void Table::cancelRange()
{
    if (!rangeOn_) return;
    rangeOn_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    if (active_) {
        checkBrowse();
        runSelect();
    }
}

// ---------------------------------------------------------------- changes

void Table::edit()
{
    requireActive("edit");
    syncWithMaster();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return;
    if (cur_ < 0 || cur_ >= int(rows_.size())) {
        // Editing an empty table starts a new row, as the screens expect.
        append();
        return;
    }
    editRow_ = rows_[size_t(cur_)];
    editRow_.original = editRow_.values;
    editPos_ = cur_;
    state_ = TableState::Edit;
}

void Table::insert()
{
    requireActive("insert");
    syncWithMaster();
    checkBrowse();
    editRow_ = Row{};
    editRow_.values.assign(size_t(dataColumns_), QVariant());
    editPos_ = cur_ < 0 ? 0 : cur_;
    editIsAppend_ = false;
    if (master_ && master_->isActive()) {
        QVariantList mv = masterValues();
        for (int i = 0; i < mv.size() && i < indexFields_.size(); ++i) {
            for (int j = 0; j < dataColumns_; ++j)
                if (fields_[size_t(j)].column == indexFields_[i]) editRow_.values[size_t(j)] = cutToColumn(j, mv[i]);
        }
    }
    state_ = TableState::Insert;
    ++gen_;
}

void Table::append()
{
    insert();
    fetchAll();
    editPos_ = int(rows_.size());
    editIsAppend_ = true;
}

QVariantList Table::keyValues(const std::vector<QVariant>& vals) const
{
    QVariantList out;
    for (int f : pkFields_) out << vals[size_t(fields_[size_t(f)].column_index)];
    return out;
}

void Table::writeRow(const Row& r, bool isInsert)
{
    requireDb();
    // The shape of the statement: its kind, then per column whether it is written, then per key
    // column whether it is null.
    std::string shape(size_t(dataColumns_) + pkFields_.size() + 1, '0');
    // The values bound, in order: pointers into the row, room for all of them taken at once.
    std::vector<const QVariant*> binds;
    binds.reserve(size_t(dataColumns_) + pkFields_.size());
    if (isInsert) {
        shape[0] = 'I';
        for (int i = 0; i < dataColumns_; ++i) {
            if (isNullish(r.values[size_t(i)])) continue;
            shape[size_t(i) + 1] = '1';
            binds.push_back(&r.values[size_t(i)]);
        }
        if (binds.empty()) throw DbError(errorPrefix() + QStringLiteral(": cannot post an empty row"));
        QSqlQuery& q = writeStatement(shape, [&] {
            QStringList cols, marks;
            for (int i = 0; i < dataColumns_; ++i) {
                if (shape[size_t(i) + 1] != '1') continue;
                cols << fields_[size_t(i)].column;
                marks << QStringLiteral("?");
            }
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tableName_, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        });
        for (size_t i = 0; i < binds.size(); ++i) q.bindValue(int(i), *binds[i]);
        if (!execOwnWrite(q, r)) throw writeError(errorPrefix(), q);
        q.finish();
        return;
    }
    shape[0] = 'U';
    for (int i = 0; i < dataColumns_; ++i) {
        const QVariant& a = r.values[size_t(i)];
        const QVariant& b = r.original[size_t(i)];
        if (isNullish(a) && isNullish(b)) continue;
        if (!isNullish(a) && !isNullish(b) && sameStored(a, b)) continue;
        shape[size_t(i) + 1] = '1';
        binds.push_back(&a);
    }
    if (binds.empty()) return;
    // The row is found by its key, or by all its columns when the table has none.
    std::vector<int> whereFields;
    if (!pkFields_.empty())
        whereFields = pkFields_;
    else
        for (int i = 0; i < dataColumns_; ++i) whereFields.push_back(i);
    shape.resize(size_t(dataColumns_) + 1);
    for (int f : whereFields) {
        const QVariant& v = r.original[size_t(fields_[size_t(f)].column_index)];
        if (isNullish(v)) {
            shape += 'N';
        } else {
            shape += 'V';
            binds.push_back(&v);
        }
    }
    QSqlQuery& q = writeStatement(shape, [&] {
        QStringList sets, where;
        for (int i = 0; i < dataColumns_; ++i)
            if (shape[size_t(i) + 1] == '1') sets << fields_[size_t(i)].column + QStringLiteral(" = ?");
        for (size_t k = 0; k < whereFields.size(); ++k) {
            const QString& column = fields_[size_t(whereFields[k])].column;
            where << column + (shape[size_t(dataColumns_) + 1 + k] == 'N' ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tableName_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        if (pkFields_.empty()) sql += QStringLiteral(" ROWS 1");
        return sql;
    });
    for (size_t i = 0; i < binds.size(); ++i) q.bindValue(int(i), *binds[i]);
    if (!execOwnWrite(q, r)) throw writeError(errorPrefix(), q);
    int n = q.numRowsAffected();
    q.finish();
    if (n == 0) throw DbError(errorPrefix() + QStringLiteral(": Record not found or changed by another user"));
}

void Table::deleteRow(const Row& r)
{
    requireDb();
    QStringList where;
    QVariantList binds;
    std::vector<int> cols;
    if (!pkFields_.empty())
        for (int f : pkFields_) cols.push_back(f);
    else
        for (int i = 0; i < dataColumns_; ++i) cols.push_back(i);
    for (int f : cols) {
        const QVariant& v = r.original[size_t(fields_[size_t(f)].column_index)];
        if (isNullish(v)) {
            where << fields_[size_t(f)].column + QStringLiteral(" IS NULL");
        } else {
            where << fields_[size_t(f)].column + QStringLiteral(" = ?");
            binds << v;
        }
    }
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableName_, where.join(QStringLiteral(" AND ")));
    if (pkFields_.empty()) sql += QStringLiteral(" ROWS 1");
    QSqlQuery& q = db_->prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!execOwnWrite(q, r)) throw writeError(errorPrefix(), q);
    q.finish();
}

// Runs a write of this cursor: the read-ahead forgets the row's keys instead of going whole.
bool Table::execOwnWrite(QSqlQuery& q, const Row& r)
{
    noteOwnWrite(r);
    ownWrite_ = true;
    const bool ok = q.exec();
    ownWrite_ = false;
    return ok;
}

void Table::writePending(const Pending& p)
{
    Row r;
    r.values = p.values;
    r.original = p.original;
    if (p.kind == PendingKind::Delete)
        deleteRow(r);
    else
        writeRow(r, p.kind == PendingKind::Insert);
}

void Table::post()
{
    requireActive("post");
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    const bool isInsert = state_ == TableState::Insert;
    // Rows not read yet come from the open SELECT, which would return a row written ahead of it
    // (a new row, or a row whose key moves forward) a second time: read them first. An edit that
    // changes nothing writes nothing.
    // Under a WalkOnce whose SELECT the engine sorted whole, a changed row cannot come again; when
    // the engine sorts nothing, it comes again only if its place in the order moves (a column of
    // the ORDER BY changed).
    const WalkState* ws = master_ ? nullptr : walkStateOf(this);
    const auto orderColumnChanged = [this] {
        if (editRow_.original.size() != editRow_.values.size()) return true;
        for (size_t i = 0; i < fields_.size() && int(i) < dataColumns_; ++i)
            if (!sameStored(editRow_.values[i], editRow_.original[i]) && orderByFor_.contains(fields_[i].column, Qt::CaseInsensitive)) return true;
        return false;
    };
    const bool restFixed = ws && !isInsert && (ws->sorted || (ws->unsorted && orderByKnown_ && !orderColumnChanged()));
    if (!allFetched_ && !restFixed && (isInsert || !sameRow(editRow_.values, editRow_.original))) fetchAll();
    if (cached_) {
        if (isInsert)
            pending_.push_back({PendingKind::Insert, editRow_.values, {}});
        else
            pending_.push_back({PendingKind::Update, editRow_.values, editRow_.original});
    } else {
        writeRow(editRow_, isInsert);  // on failure the table stays in edit / insert mode
    }
    Row r;
    r.values = std::move(editRow_.values);
    if (isInsert) {
        int pos = editPos_;
        if (pos < 0) pos = 0;
        if (pos > int(rows_.size())) pos = int(rows_.size());
        rows_.insert(rows_.begin() + pos, std::move(r));
        cur_ = pos;
        if (WalkState* w = walkStateOf(this)) {
            if (pos < w->released) ++w->released;   // a row put among those let go counts with them
            ++w->held;
        }
        indexRowInserted(pos);
    } else {
        rows_[size_t(editPos_)] = std::move(r);
        cur_ = editPos_;
        indexRowChanged(editPos_, editRow_.original);
    }
    editRow_ = Row{};
    state_ = TableState::Browse;
    editPos_ = -1;
    eof_ = bof_ = false;
    notifyMoved();
}

void Table::cancel()
{
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    state_ = TableState::Browse;
    editRow_ = Row{};
    editPos_ = -1;
    if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    notifyMoved();
}

void Table::remove()
{
    requireActive("delete");
    syncWithMaster();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (state_ == TableState::Edit) cancel();
    if (cur_ < 0 || cur_ >= int(rows_.size())) throw DbError(errorPrefix() + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    Row r;
    r.values = rows_[size_t(cur_)].values;
    r.original = r.values;
    if (cached_)
        pending_.push_back({PendingKind::Delete, r.values, r.original});
    else
        deleteRow(r);
    indexRowRemoving(cur_);
    if (WalkState* w = walkStateOf(this); w && !rows_[size_t(cur_)].values.empty()) --w->held;
    rows_.erase(rows_.begin() + cur_);
    // The row after the deleted one becomes current; after the last row the cursor is at the end.
    if (cur_ < int(rows_.size()) || ensureRow(cur_)) {
        eof_ = false;
    } else {
        cur_ = int(rows_.size()) - 1;
        eof_ = true;
    }
    bof_ = rows_.empty() || cur_ == 0;
    notifyMoved();
}

void Table::emptyTable()
{
    requireDb();
    if (active_ && (state_ == TableState::Edit || state_ == TableState::Insert)) cancel();
    db_->exec(QStringLiteral("DELETE FROM ") + tableName_);
    if (active_) {
        pending_.clear();
        runSelect();
    }
}

void Table::writeCachedUpdates(bool readRest)
{
    // The rows shown already hold the cached changes; unless the rows are read afresh afterwards,
    // the rest of the SELECT is read before they are written, so that it cannot return them again.
    if (readRest && !allFetched_) fetchAll();
    std::vector<Pending> work;
    work.swap(pending_);
    size_t i = 0;
    try {
        for (; i < work.size(); ++i) writePending(work[i]);
    } catch (...) {
        // What was not written stays pending, so nothing is silently lost.
        pending_.assign(work.begin() + long(i), work.end());
        throw;
    }
}

void Table::applyUpdates()
{
    requireActive("apply updates");
    checkBrowse();
    writeCachedUpdates(false);
    refresh();
}

void Table::cancelUpdates()
{
    if (!active_) {
        pending_.clear();
        return;
    }
    if (state_ == TableState::Edit || state_ == TableState::Insert) cancel();
    pending_.clear();
    runSelect();
}

// ---------------------------------------------------------------- bookmarks and listeners

Table::Bookmark Table::bookmark()
{
    if (!active_) return {};
    syncWithMaster();
    if (cur_ < 0 || cur_ >= int(rows_.size())) return {};
    if (pkFields_.empty()) {
        QVariantList all;
        for (int i = 0; i < dataColumns_; ++i) all << rows_[size_t(cur_)].values[size_t(i)];
        return all;
    }
    return keyValues(rows_[size_t(cur_)].values);
}

bool Table::gotoBookmark(const Bookmark& b)
{
    if (!active_ || b.isEmpty()) return false;
    QStringList keys;
    if (pkFields_.empty()) {
        for (int i = 0; i < dataColumns_; ++i) keys << fields_[size_t(i)].column;
    } else {
        for (int f : pkFields_) keys << fields_[size_t(f)].column;
    }
    return locate(keys.join(';'), b, Locate::Exact);
}

int Table::addListener(std::function<void()> f)
{
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(f));
    return id;
}

void Table::removeListener(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }), listeners_.end());
}

// ---------------------------------------------------------------- walked once

QStringList walkKeys(Table& t, const char* column)
{
    QStringList keys;
    t.ensureOpen();
    if (t.masterSource() == nullptr && t.state() == TableState::Browse && !t.updatesPending()) {
        const TableMeta& meta = t.database().meta(t.tableName());
        const QString index = t.indexFieldNames();
        const QStringList order = index.isEmpty() ? meta.primaryKey : index.split(QLatin1Char(';'));
        QString sql = QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from ") + t.tableName();
        QVariantList binds;
        if (t.filtered() && !t.filter().trimmed().isEmpty()) {
            const SqlCondition cond = parseFilterOn(meta, t.filter());
            if (!cond.sql.isEmpty()) {
                sql += QStringLiteral(" where (") + cond.sql + QStringLiteral(")");
                binds = cond.binds;
            }
        }
        if (!order.isEmpty())
            sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
        QSqlQuery q = t.database().exec(sql, binds);
        while (q.next()) {
            QString k = q.value(0).toString();
            while (k.endsWith(QLatin1Char(' ')))
                k.chop(1);
            keys << k;
        }
        return keys;
    }
    for (t.first(); !t.eof(); t.next())
        keys << t.field(column).asString();
    return keys;
}

WalkOnce::WalkOnce(Table& t) : t_(&t)
{
    WalkState& ws = walkStates()[t_];
    if (ws.over) ws.over = false;   // a cursor left from an earlier walk goes on as this one's
}

WalkOnce::~WalkOnce()
{
    WalkState* ws = walkStateOf(t_);
    if (!ws) return;
    if (ws->released == 0 || !t_->isActive()) {
        walkStates().remove(t_);
        return;
    }
    // Rows were let go: the cursor closes (its next use reads it afresh), unless it holds work.
    if (t_->state() == TableState::Browse && !t_->updatesPending()) {
        walkStates().remove(t_);
        t_->close();
        return;
    }
    ws->over = true;
}

void setRowColumns(Table& t, const QStringList& columns)
{
    QStringList u;
    for (const QString& c : columns) u << c.trimmed().toUpper();
    RowColumnsState* st = rowColumnsStateOf(&t);
    if (!st) {
        if (u.isEmpty()) return;
        st = &rowColumnsStates()[&t];
    }
    if (st->columns == u) return;
    st->columns = u;
    st->stale = true;
}

QStringList rowColumns(const Table& t)
{
    const RowColumnsState* st = rowColumnsStateOf(&t);
    return st ? st->columns : QStringList();
}

int lateColumnReads(const Table& t)
{
    const RowColumnsState* st = rowColumnsStateOf(&t);
    return st ? st->lateReads : 0;
}

void recordColumnsAsked(Table& t, QSet<QString>* into)
{
    RowColumnsState* st = rowColumnsStateOf(&t);
    if (!st) {
        if (!into) return;
        st = &rowColumnsStates()[&t];
    }
    gRecorders += (into ? 1 : 0) - (st->asked ? 1 : 0);
    st->asked = into;
}

int WalkOnce::rowsHeld(const Table& t)
{
    const WalkState* ws = walkStateOf(&t);
    return ws ? ws->held : -1;
}

bool WalkOnce::sortedWhole(const Table& t)
{
    const WalkState* ws = walkStateOf(&t);
    return ws && ws->sorted;
}

} // namespace qv
