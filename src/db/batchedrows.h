#pragma once
// A SELECT of plain columns of one table whose rows the engine hands over several to a fetch.
// The engine's own cost of handing a row over (its entry and exit, the row's message) is paid
// once for the lot instead of once for each: for a read of many narrow rows (a run's read of the
// year's history) that is much of the cost of reading them. The statement is a block that fetches
// up to `perFetch` rows of the select into its outputs, each of the type of its column, and hands
// them over as one row with their count first; BatchedRows gives them back one by one, the values
// exactly as the plain select's (FbRows). The rows come in the order the select gives them.
//
//   BatchedSelect s{"qvtran", {"t1number", "t1period", "t1gross"}, "t1comp = ? and t1year = ?", {"t1comp", "t1year"}};
//   QSqlQuery q = db.exec(s.statement(), {comp, year});
//   BatchedRows rows(q, &s);
//   while (rows.next()) { rows.bytes(0); rows.toInt(1); rows.toDouble(2); }
//   if (rows.failed()) ... rows.errorText()
#include "db/fbrows.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

namespace qv {

struct BatchedSelect {
    QString table;
    QStringList columns;   // plain column names of the table, the select's columns in order
    QString where;         // the select's condition, its values as '?' (none in its texts)
    QStringList params;    // the column of `table` whose type each '?' of `where` takes, in order
    int perFetch = 16;     // the rows handed over to a fetch

    // True when every name is a plain column name (letters, digits and '_'): an expression cannot
    // be given the type of a column.
    bool plain() const;
    // The block; its parameters are bound as the select's would be.
    QString statement() const;
};

class BatchedRows {
public:
    // `q` executed with `s->statement()`; without `s`, `q` is a plain select read one row to a
    // fetch.
    explicit BatchedRows(QSqlQuery& q, const BatchedSelect* s = nullptr);
    BatchedRows(const BatchedRows&) = delete;
    BatchedRows& operator=(const BatchedRows&) = delete;

    // The next row; false after the last one or when the engine failed (failed() then says so).
    bool next();
    bool failed() const { return rows_.failed(); }
    QString errorText() const { return rows_.errorText(); }

    // The column `col` of the select's row, as FbRows gives it.
    bool isNull(int col) const { return rows_.isNull(at(col)); }
    double toDouble(int col) const { return rows_.toDouble(at(col)); }
    int toInt(int col) const { return rows_.toInt(at(col)); }
    QByteArrayView bytes(int col) const { return rows_.bytes(at(col)); }
    QString toString(int col) const { return rows_.toString(at(col)); }

private:
    int at(int col) const { return batched_ ? 1 + slot_ * width_ + col : col; }

    FbRows rows_;
    bool batched_ = false;
    int width_ = 0;
    int slot_ = -1;    // the row of the fetched lot in hand
    int count_ = 0;    // the rows of the fetched lot
};

} // namespace qv
