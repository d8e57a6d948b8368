#pragma once
// A new row written straight to its table with one prepared, bound INSERT. The run adds some rows
// it never reads back (the PAYE working of the period): writing them through a cursor would make
// the cursor read the employee's rows again each time the master moves on, for nothing.
// Values are converted as a cursor converts an assigned value (text cut to its column and CHAR
// trailing blanks dropped, whole numbers rounded, dates from "dd/mm/yyyy"); a value left unset or
// null is not written, so the column takes its default, as a cursor's insert leaves it.
#include "db/database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qv {

// Whether a column's name is `name`, letters compared without regard to case (ASCII; a name with
// other characters is not matched here and is looked up by the table instead).
bool sameColumnName(const QString& column, const char* name);

// A column position remembered for a literal name (by the literal's address), with the column's
// name as it was when matched. The name is held, so its text cannot change or be freed while
// remembered: a column whose name is that same text (same characters in memory, same length)
// needs no comparing again.
struct LiteralColumn {
    int position = -1;
    QString matched;
};
// The remembered columns, by the literal's address: a table of open slots looked up by the address
// alone (a run names a few hundred literals and looks them up hundreds of thousands of times).
class LiteralColumns {
public:
    LiteralColumns() = default;
    LiteralColumns(std::initializer_list<std::pair<const char*, LiteralColumn>> entries)
    {
        for (const auto& e : entries)
            insert(e.first, e.second);
    }
    // Remembers `column` for `name`, in place of what was remembered for it.
    void insert(const char* name, const LiteralColumn& column);
    // What is remembered for `name`, or nullptr.
    LiteralColumn* find(const char* name)
    {
        if (slots_.empty() || name == nullptr)
            return nullptr;
        for (size_t i = slotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.name == name)
                return &s.column;
            if (s.name == nullptr)
                return nullptr;
        }
    }
    LiteralColumn value(const char* name) const
    {
        const LiteralColumn* c = const_cast<LiteralColumns*>(this)->find(name);
        return c ? *c : LiteralColumn();
    }
    qsizetype size() const { return count_; }

private:
    struct Slot {
        const char* name = nullptr;
        LiteralColumn column;
    };
    size_t slotOf(const char* name) const
    {
        return size_t((quintptr(name) * quint64(0x9E3779B97F4A7C15ULL)) >> 32) & (slots_.size() - 1);
    }
    std::vector<Slot> slots_;   // a power of two of them, at most half full
    qsizetype count_ = 0;
};

// The remembered position of `name` when that column still bears the name (case aside), else -1.
int rememberedColumn(LiteralColumns& known, const std::vector<ColumnMeta>& columns, const char* name);

class RowInsert {
public:
    // One value of the row being made.
    class Value {
    public:
        Value(RowInsert* row, int column) : row_(row), column_(column) {}
        void set(const QVariant& v) { row_->assign(column_, v); }
        void setString(const QString& s) { set(QVariant(s)); }
        void setInteger(qint64 v) { set(QVariant(v)); }
        void setFloat(double v) { set(QVariant(v)); }
        bool isNull() const;
        double asFloat() const;        // null reads as 0
        QString asString() const;      // null reads as ""

    private:
        RowInsert* row_;
        int column_;
    };

    // Throws DbError when the table does not exist.
    RowInsert(Database& db, const QString& table);

    // A column of the table by name (any case); an unknown name throws DbError.
    Value field(const QString& name);
    // A literal name: its position is remembered for the session (a run names the same columns for
    // every employee), checked against the table each time.
    Value field(const char* name);

    // Writes the row (its values that are not null) and starts an empty one. Throws DbError when
    // the row is empty or the statement fails; the values stay for another try.
    void post();
    // Drops the values set so far.
    void clear();

private:
    friend class Value;
    void assign(int column, const QVariant& v);
    QVariant converted(int column, const QVariant& v) const;

    Database& db_;
    const TableMeta& meta_;
    std::vector<QVariant> values_;
    std::vector<int> lastColumns_;
    QString lastSql_;
    // The session's remembered positions of literal names, found at the first literal named.
    LiteralColumns* literalPositions_ = nullptr;
};

} // namespace qv
