#pragma once
// Reads of one employee's rows (one key of a company) that a run makes once per employee.
//
// Outside a run (Database::readAhead() off) a KeyedSelect is one SELECT for the key. While a run
// reads ahead, the first request of a text reads the whole company once (the key taken out of the
// condition, the rows grouped by key) and each later request of the same text and the same other
// values is answered from that read: the same rows, in the same order, with the same values as the
// SELECT for the key would give. A key's rows are handed out once and then forgotten (a second
// request of that key reads singly). The company's read is read only as far as the requests have
// come: while the keys are asked for in ascending order, the rows of keys passed without a request
// are let go too (and read singly if asked for after all), so a walk in key order holds about one
// key's rows at a time; a request out of order reads the rest whole.
//
// What is held is never stale: a write to the table (any statement that Database::statementRun
// classifies as writing it, or one it cannot classify), the end of the transaction, another
// connection's commit and the read-ahead going off drop it. After a drop by a write the text is read
// singly for a while (8 requests, twice as many after each further drop), so a walk that writes
// the table at every employee costs a few extra reads, not one whole read per employee.
//
// Used only where the key column compares exactly (Database::exactTextColumn); otherwise every
// request reads singly. Rows without an ORDER BY come in storage order, in both reads.
#include <QString>
#include <QVariant>
#include <cstddef>
#include <vector>

namespace qv {

class Database;

struct KeyedSelect {
    const char* columns;   // the select list, e.g. "l6loanno, l6amt"
    const char* table;     // the one table read, e.g. "qvloan"
    const char* company;   // the company column, compared with the first value
    const char* key;       // the key column (the employee's number), compared with the key
    const char* where;     // more conditions with their own `?`, "" for none
    const char* order;     // the ORDER BY list of the single read (a total order within the key),
                           // "" for none (storage order)
};

// The rows of one request, walked as a forward-only query: next() then value(k).
class KeyRows {
public:
    KeyRows() = default;
    explicit KeyRows(std::vector<QVariantList> rows) : rows_(std::move(rows)) {}
    bool next() { return ++at_ < rows_.size(); }
    QVariant value(int k) const { return rows_[at_].value(k); }
    size_t size() const { return rows_.size(); }

private:
    std::vector<QVariantList> rows_;
    size_t at_ = size_t(-1);
};

// The rows of `key` for `s`: `company` and `key` bind the company and key columns, `binds` the
// `?` of `s.where` in order. Throws DbError as Database::exec does.
KeyRows keyedRows(Database& db, const KeyedSelect& s, const QVariant& company, const QVariant& key, const QVariantList& binds = {});

// While one lives, the writes to `table` (any case) are the caller's writes of the rows of `key`
// alone: whole reads of the table keep the other keys' rows and forget this key's (a later request
// of it reads singly). Any other write drops them as before. For a run that rewrites each
// employee's own rows of a table it also reads for the whole company.
// `spared`, when given, is a read these writes cannot change at all, read with `sparedValues` (the
// company, then the values of its own conditions): e.g. the year's earlier periods of a table whose
// row of the current period is written. A whole read of that select with exactly those values keeps
// even this key's rows; read with other values it is treated as any other.
class KeyedWritesOf {
public:
    KeyedWritesOf(const QString& table, const QVariant& key, const KeyedSelect* spared = nullptr, QVariantList sparedValues = {});
    ~KeyedWritesOf();
    KeyedWritesOf(const KeyedWritesOf&) = delete;
    KeyedWritesOf& operator=(const KeyedWritesOf&) = delete;

private:
    QString table_;
    QString key_;
    std::size_t serial_;
};

// For Database: whether any whole read is held, a write to `table` ("" = any table) by any
// connection, and the end of what one connection holds (`db`'s transaction or read-ahead ended).
int keyedReadsHeld();
void keyedReadsTableWritten(const QString& table);
void dropKeyedReads(const Database* db);

} // namespace qv
