#pragma once
// The columns a cursor reads with each row. A cursor reads every column it declares with each of
// its rows unless it is given the columns to read with them; a row read so holds its other columns
// unread, and the first time one of them is asked for or set on the row (Field::value, Field::set,
// Table::lookup), the row reads all of them by its key: one keyed read, counted. So a value asked
// for is always the stored one, and an edit (whose UPDATE writes the columns that differ from the
// row as it was read) never skips nor writes a column the row was read without. A locate or lookup
// by an unread column adds that column to the ones read with each row and reads the rows again
// (counted too; a pending edit is posted first, as a locate does). A row gone from the table since
// it was read is an error when it reads its other columns. The key columns and the columns of the
// cursor's order are always read; a cursor without a primary key reads every column.
//
// A change takes effect at the cursor's next read of its rows (opening it, a new SELECT); the rows
// held meanwhile keep what they were read with.
#include <QSet>
#include <QString>
#include <QStringList>

namespace qv {

class Table;

// `columns` by name (any case); empty: every column the cursor declares.
void setRowColumns(Table& t, const QStringList& columns);
QStringList rowColumns(const Table& t);   // upper case
// Keyed reads of rows' unread columns, and re-reads for a locate or lookup by one, so far.
int lateColumnReads(const Table& t);
// A debugging aid: while set, the columns (upper case) asked for or set on the cursor's rows and
// those its locates and lookups name are added to `into` (nullptr: none are).
void recordColumnsAsked(Table& t, QSet<QString>* into);

} // namespace qv
