#pragma once
// qv::Table: a cursor over one table of the company database, in the shared transaction of its
// Database. It reads a SELECT ordered by the index fields and narrowed by the master link, the
// range and the filter, buffers the rows it has fetched and writes each posted row back by its
// primary key. Navigation, locate, edit/insert/post/cancel/delete, master-detail links, lookup
// fields and cached updates behave as the screens and runs of the system expect.
#include "db/database.h"
#include "db/dberror.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class Table;
class FbRows;

enum class Locate : unsigned { Exact = 0, CaseInsensitive = 1, Partial = 2 };
inline Locate operator|(Locate a, Locate b) { return Locate(unsigned(a) | unsigned(b)); }
inline bool has(Locate set, Locate flag) { return (unsigned(set) & unsigned(flag)) != 0; }

enum class TableState { Inactive, Browse, Edit, Insert };

// One field of the current row. Cheap to make: a table and a position.
class Field {
public:
    Field(Table* t, int index) : t_(t), i_(index) {}
    QString name() const;               // lower case, as the code names it
    QVariant value() const;
    bool isNull() const;
    QString asString() const;           // null reads as ""
    int asInteger() const;              // null or non-numeric text reads as 0
    qint64 asLargeInt() const;
    double asFloat() const;             // null reads as 0
    double asCurrency() const;          // as a float, rounded to 4 decimals
    QDate asDate() const;               // DATE columns, or "dd/mm/yyyy" text
    bool asBoolean() const;             // "Y" / "T" / non-zero
    // Assignment: the table must be in edit or insert mode; text longer than the column is cut.
    void set(const QVariant& v);
    void setString(const QString& s) { set(QVariant(s)); }
    void setInteger(qint64 v) { set(QVariant(v)); }
    void setFloat(double v) { set(QVariant(v)); }
    void setDate(const QDate& d) { set(QVariant(d)); }
    void clear();
    Field& operator=(const QVariant& v) { set(v); return *this; }
    // Presentation
    QString displayLabel() const;
    QString displayFormat() const;
    QString displayText() const;        // the value through the display mask
    int size() const;                   // characters for text columns, else 0
    bool isLookup() const;
    int index() const { return i_; }

private:
    Table* t_;
    int i_;
};

// A lookup field: shows `resultField` of the row of `lookupTable` whose `lookupKeys` equal this
// table's `keyFields` (both lists ";"-separated).
struct LookupDef {
    QString name;
    Table* lookupTable = nullptr;
    QString lookupKeys;
    QString keyFields;
    QString resultField;
};

struct FieldDisplay {
    QString label;
    QString format;
};

class Table {
public:
    // name: the component's name (for messages); tableName: the database table.
    Table(Database& db, const QString& name, const QString& tableName = QString());
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& name() const { return name_; }
    const QString& tableName() const { return tableName_; }
    void setTableName(const QString& t);
    Database& database() const { return *db_; }

    // ---- design: fields, ordering, links ----
    // The columns this component declares (empty: every column of the table). Opening fails when
    // one of them is missing from the table; asking for an undeclared field fails too.
    void setDeclaredFields(const QStringList& fields);
    const QStringList& declaredFields() const { return declared_; }
    void setIndexFieldNames(const QString& fields);   // "M1COMP;M1NUMBER"
    QString indexFieldNames() const { return indexFields_.join(';'); }
    // Master link: this table shows the rows whose leading index fields equal `masterFields` of the
    // master's current row. Pass nullptr to remove the link.
    void setMasterSource(Table* master, const QString& masterFields);
    void setMasterFields(const QString& masterFields);
    Table* masterSource() const { return master_; }
    QString masterFields() const { return masterFields_.join(';'); }
    void addLookupField(const LookupDef& def);
    void setFieldDisplay(const QString& field, const QString& label, const QString& format = QString());
    // Cached updates: posts and deletes are kept until applyUpdates() (or dropped by cancelUpdates()).
    // A commit of the database (hard or retaining) writes the kept changes first, through
    // postPending(); when one cannot be written the commit stops with an error naming this
    // component and the changes not written stay kept. A rollback discards them, as it discards
    // everything else of the transaction, and so does close() called directly.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return cached_; }
    void applyUpdates();
    void cancelUpdates();
    bool updatesPending() const { return !pending_.empty(); }

    // ---- open / close ----
    void open();
    Table& ensureOpen();        // opens the table when it is closed; returns it
    void close();
    bool isActive() const { return active_; }
    void refresh();             // re-reads the rows, keeping the current row where it can
    TableState state() const;

    // ---- navigation ----
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int n);
    bool eof();
    bool bof();
    bool isEmpty();
    int recordCount();
    int recNo();                // 1-based; 0 when empty

    // Finds the first row whose `keys` (";"-separated) equal `values`; it becomes current.
    // When nothing matches the cursor stays where it was and false is returned. The first exact
    // locate on a set of keys reads every row and builds a hash index over them; posts, inserts,
    // appends and deletes keep that index up to date, so "locate, else append" stays linear.
    bool locate(const QString& keys, const QVariantList& values, Locate options = Locate::Exact);
    // The `resultField` of the first matching row, without moving the cursor (null when none).
    QVariant lookup(const QString& keys, const QVariantList& values, const QString& resultField);
    // How many locate indexes this cursor has built since it was made (for tests and benchmarks).
    int locateIndexBuilds() const { return indexBuilds_; }

    // ---- filter and range ----
    // Filter off, new text, filter on, and the table open: one read of the rows.
    void applyFilter(const QString& filter);
    void setFilter(const QString& filter);
    const QString& filter() const { return filter_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // Range over the leading index fields (each bound inclusive).
    void setRange(const QVariantList& start, const QVariantList& end);
    void cancelRange();

    // ---- changes ----
    // Before the cursor writes a row while some of its rows are still unread, it reads the rest:
    // the open SELECT would otherwise return a row written ahead of it a second time.
    void edit();
    void insert();              // a new row at the current position
    void append();              // a new row at the end
    void post();
    void cancel();
    void remove();              // deletes the current row; the next row becomes current
    void emptyTable();          // deletes every row of the table

    // ---- fields ----
    Field field(const QString& name);
    Field field(const char* name);      // the common case: a literal name, found without a copy
    Field fieldByName(const QString& name) { return field(name); }
    Field operator[](const QString& name) { return field(name); }
    Field operator[](const char* name) { return field(name); }
    Field field(int index) { return Field(this, index); }
    bool hasField(const QString& name) const;
    int fieldCount() const { return int(fields_.size()); }
    QStringList fieldNames() const;

    // ---- bookmarks ----
    using Bookmark = QVariantList;  // the primary key of a row
    Bookmark bookmark();
    bool gotoBookmark(const Bookmark& b);

    // Called after the current row changes or the rows are re-read (grids listen here).
    int addListener(std::function<void()> f);
    void removeListener(int id);

    // ---- used by Field and Database ----
    struct FieldDef {
        QString name;        // lower case
        QString column;      // upper case column, empty for lookups
        int column_index = -1;   // position in the row
        int meta_index = -1;     // position in the table meta
        ColumnMeta meta;
        int lookup = -1;     // index in lookups_
        bool hidden = false; // a key column read only to write rows back
        FieldDisplay display;
    };
    const FieldDef& fieldDef(int i) const { return fields_[size_t(i)]; }
    QVariant fieldValue(int i);
    // The value of field i as the row holds it (valid until the cursor moves or the row changes).
    const QVariant& fieldRef(int i);
    void setFieldValue(int i, const QVariant& v);
    void fetchAllForCommit();      // postPending(), then reads the remaining rows
    // Posts a pending edit or insert and writes the kept cached updates, if any (a commit calls
    // this before it ends the transaction). Throws DbError naming the component when one of them
    // cannot be written; what was not written stays pending.
    void postPending();
    void detachFromDatabase()
    {
        forgetStatements();
        db_ = nullptr;
    }
    // Drops the queries this cursor keeps for reuse (the connection closes or goes).
    void forgetStatements();

    // ---- read-ahead (Database::setReadAhead) ----
    // A statement may have changed the rows of `table` (upper case; empty: of any table). When it
    // is this cursor's table and not this cursor's own write, the read-ahead goes.
    void tableWritten(const QString& table);
    void dropReadAhead();
    bool hasReadAhead() const { return readAhead_ != nullptr; }
    // For tests and benchmarks: read-aheads read, and master rows whose details came from one.
    int readAheadReads() const { return readAheadReads_; }
    int readAheadServed() const { return readAheadServed_; }
    // Cursors of this process holding a read-ahead now.
    static int readAheadsAlive();

private:
    struct Row {
        std::vector<QVariant> values;
        std::vector<QVariant> original;   // the row being edited: as it was, for the key of the UPDATE
    };
    struct LocateEntry {
        int row = 0;                      // the first row with the key
        int count = 0;                    // how many rows have it
    };
    struct LocateIndex {
        std::vector<int> fields;
        bool ci = false;
        QHash<QString, LocateEntry> rows; // normalised key -> its rows
    };
    enum class PendingKind { Insert, Update, Delete };
    struct Pending {
        PendingKind kind;
        std::vector<QVariant> values;
        std::vector<QVariant> original;
    };

    void requireActive(const char* what) const;
    void requireDb() const;
    void buildFields();
    int fieldIndex(const QString& name) const;      // -1 when unknown
    int fieldIndexOrThrow(const QString& name) const;
    // masterMoved: the read follows a move of the master (syncWithMaster), the only read that a
    // read-ahead may serve; any other read drops the read-ahead.
    void runSelect(bool masterMoved = false);
    void readRow(const FbRows& q, Row& r) const;   // the current row of a query, from the driver's buffers
    // The key of the walk (the last master field) as compared for the read-ahead: from the
    // master's value as the SELECT would bind it (none when it cannot be compared exactly), and
    // from a stored value.
    bool walkKeyOfMaster(int field, const QVariant& v, QString& key);
    QString walkKeyOfRow(int field, const QVariant& v) const;
    bool readAheadFits(int walkField);   // kept for the fields as built
    void buildReadAhead(const QString& sql, const QString& where, const QVariantList& binds, int walkField);
    void noteOwnWrite(const Row& r);
    bool execOwnWrite(QSqlQuery& q, const Row& r);
    bool fetchOne();
    void fetchAll();
    bool ensureRow(int i);      // fetches up to row i; false if it does not exist
    void syncWithMaster();
    QVariantList masterValues();
    void notifyMoved();
    void checkBrowse();         // posts a pending edit before moving
    void writeRow(const Row& r, bool isInsert);
    void deleteRow(const Row& r);
    void writePending(const Pending& p);
    QVariantList keyValues(const std::vector<QVariant>& vals) const;
    QString keyWhere() const;
    void invalidateIndex() { locateIndex_.clear(); }
    // Keeping the locate indexes in step with rows_ (positions are those of rows_ at the call).
    void indexRowInserted(int pos);                       // after rows_ got a row at pos
    void indexRowRemoving(int pos);                       // before rows_[pos] is erased
    void indexRowChanged(int pos, const std::vector<QVariant>& before);  // rows_[pos] now holds the new values
    void indexShift(LocateIndex& idx, int from, int delta);
    bool indexDropKey(LocateIndex& idx, const QString& key, int pos);
    void indexAddKey(LocateIndex& idx, const QString& key, int pos);
    void writeCachedUpdates(bool readRest);   // writes pending_ in order; unwritten ones stay
    QString normalisedKey(const std::vector<int>& fields, const std::vector<QVariant>& vals, bool ci) const;
    QString normalisedValue(int field, const QVariant& v, bool ci) const;
    int findRow(const QString& keys, const QVariantList& values, Locate options, bool& fetched);
    QVariant computeLookup(int i);
    void setCurrent(int i);
    QVariant cutToColumn(int i, const QVariant& v) const;
    QString errorPrefix() const;
    QSqlQuery& writeStatement(const std::string& shape, const std::function<QString()>& makeSql);
    std::unique_ptr<QSqlQuery> selectQuery(const QString& sql);

    Database* db_;
    QString name_;
    QString tableName_;
    QStringList declared_;
    QStringList indexFields_;
    Table* master_ = nullptr;
    QStringList masterFields_;
    std::vector<Table*> details_;
    std::vector<LookupDef> lookups_;
    QHash<QString, FieldDisplay> displays_;
    bool cached_ = false;
    std::vector<Pending> pending_;

    bool active_ = false;
    TableState state_ = TableState::Inactive;
    std::vector<FieldDef> fields_;
    QHash<QString, int> fieldIndex_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> latinIndex_;  // lower-case names
    std::vector<int> pkFields_;           // field positions of the primary key
    int dataColumns_ = 0;                 // stored columns (lookups come after)
    std::deque<Row> rows_;               // a deque: growing never moves the rows already read
    std::unique_ptr<QSqlQuery> query_;
    std::unique_ptr<FbRows> reader_;
    QVariant lookupValue_;                // the value fieldRef gave of a lookup field      // query_'s rows, read from the driver's buffers
    // The write statements of this cursor by their shape (kind, columns written, keys that are
    // null), each with its prepared query while the connection's statements stay usable; and the
    // last SELECT, whose query a read of the same text runs again.
    struct WriteStatement {
        QString sql;
        QSqlQuery* query = nullptr;
        quint64 epoch = 0;
    };
    std::unordered_map<std::string, WriteStatement> writeStatements_;
    std::unique_ptr<QSqlQuery> spareSelect_;
    QString spareSelectSql_;
    quint64 spareSelectEpoch_ = 0;
    bool allFetched_ = true;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    Row editRow_;
    int editPos_ = -1;                    // row being edited / position of the insert
    bool editIsAppend_ = false;

    QString filter_;
    bool filtered_ = false;
    bool rangeOn_ = false;
    QVariantList rangeStart_, rangeEnd_;
    QVariantList lastMasterValues_;
    bool masterStale_ = false;

    QHash<QString, std::shared_ptr<LocateIndex>> locateIndex_;
    int indexBuilds_ = 0;
    qint64 indexUpkeep_ = 0;              // index entries moved since the indexes were last used
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    bool inSync_ = false;
    quint64 gen_ = 1;                     // changes whenever the current row or the rows change
    quint64 lastMasterGen_ = 0;
    bool linkedToMaster_ = false;         // the rows were read narrowed by the master
    QString selectHead_;                  // "SELECT <columns> FROM <table>", made when the fields are
    QStringList orderByFor_;              // the ORDER BY of these fields
    QString orderBy_;
    bool orderByKnown_ = false;
    int fitsFor_ = -1;                    // the walk field readAheadFits last answered for
    bool fits_ = false;

    // The read-ahead: the rows of the SELECT without the condition on the walk key (the last
    // master field), grouped by that key, each group in the order of the SELECT. A group is handed
    // out once; a key handed out, or written through this cursor since the read, is read afresh.
    struct ReadAhead {
        QString where;                    // the conditions besides the walk key's
        QString head;                     // the columns and the order it was read with
        QString orderBy;
        QVariantList binds;
        quint64 epoch = 0;
        int walkField = -1;
        QHash<QString, std::vector<Row>> groups;
        QSet<QString> gone;
    };
    std::unique_ptr<ReadAhead> readAhead_;
    // The last master-linked read in the same terms, to see the master walk on.
    QString walkSql_;                     // its conditions besides the walk key's
    QVariantList walkBinds_;
    QString walkKey_;
    bool walkKnown_ = false;
    int readAheadWait_ = 0;               // master moves read singly before the next read-ahead
    int readAheadBackoff_ = 0;
    bool ownWrite_ = false;               // this cursor's own INSERT / UPDATE / DELETE runs
    int readAheadReads_ = 0;
    int readAheadServed_ = 0;
};

} // namespace qv
