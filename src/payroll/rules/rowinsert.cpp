#include "payroll/rules/rowinsert.h"

#include "common/session.h"
#include "db/columnvalue.h"
#include "db/dberror.h"
#include "db/nullvalue.h"
#include "db/plainvariant.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <utility>

namespace qv {

namespace {

bool isNullish(const QVariant& v) { return isNullValue(v); }

// Column positions found for literal names, by the literal's address.
struct LiteralPositions {
    LiteralColumns position;
};

// The last INSERT made for a table, with its columns' positions and names (a row of the same
// positions and names takes its text).
struct LastInsert {
    std::vector<int> columns;
    std::vector<QString> names;
    QString sql;
    bool sameShape(const TableMeta& meta, const std::vector<int>& wanted) const
    {
        if (sql.isEmpty() || wanted != columns)
            return false;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (size_t(columns[i]) >= meta.columns.size())
                return false;
            // The names were copied from the columns: the same text in the same memory is the
            // same name, without comparing it.
            const QString& name = meta.columns[size_t(columns[i])].name;
            if (name.constData() == names[i].constData() && name.size() == names[i].size())
                continue;
            if (name != names[i])
                return false;
        }
        return true;
    }
};
struct LastInserts {
    QHash<QString, LastInsert> byTable;
};

} // namespace

bool sameColumnName(const QString& column, const char* name)
{
    const char16_t* a = reinterpret_cast<const char16_t*>(column.constData());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(name);
    const qsizetype n = column.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i];
        const unsigned char y = b[i];
        // The same ASCII character, or the same ASCII letter in the other case (letters differ
        // from their other case by 0x20 alone). A name's end (0) matches no character of the
        // column, nor does anything outside ASCII.
        if (x == y && y != 0 && y < 0x80)
            continue;
        if ((x | 0x20) != (y | 0x20u) || x >= 0x80)
            return false;
        const unsigned lower = y | 0x20u;
        if (lower < 'a' || lower > 'z')
            return false;
    }
    return b[n] == 0;
}

int rememberedColumn(LiteralColumns& known, const std::vector<ColumnMeta>& columns, const char* name)
{
    LiteralColumn* const it = known.find(name);
    if (it == nullptr)
        return -1;
    const int k = it->position;
    if (k < 0 || k >= int(columns.size()))
        return -1;
    const QString& column = columns[size_t(k)].name;
    if (column.constData() == it->matched.constData() && column.size() == it->matched.size())
        return k;
    if (!sameColumnName(column, name))
        return -1;
    it->matched = column;
    return k;
}

void LiteralColumns::insert(const char* name, const LiteralColumn& column)
{
    if (name == nullptr)
        return;
    if (LiteralColumn* c = find(name)) {
        *c = column;
        return;
    }
    if (size_t(count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
        for (Slot& s : old)
            if (s.name) {
                size_t i = slotOf(s.name);
                while (slots_[i].name)
                    i = (i + 1) & (slots_.size() - 1);
                slots_[i] = std::move(s);
            }
    }
    size_t i = slotOf(name);
    while (slots_[i].name)
        i = (i + 1) & (slots_.size() - 1);
    slots_[i] = Slot{name, column};
    ++count_;
}

RowInsert::RowInsert(Database& db, const QString& table) : db_(db), meta_(db.meta(table))
{
    if (meta_.columns.empty())
        throw DbError(table + QStringLiteral(": no such table"));
    values_.assign(meta_.columns.size(), QVariant());
}

RowInsert::Value RowInsert::field(const QString& name)
{
    const int k = meta_.find(name);
    if (k < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(meta_.name, name));
    return Value(this, k);
}

RowInsert::Value RowInsert::field(const char* name)
{
    if (!literalPositions_)
        literalPositions_ = &currentSession().kept<LiteralPositions>().position;
    LiteralColumns& known = *literalPositions_;
    if (const int k = rememberedColumn(known, meta_.columns, name); k >= 0)
        return Value(this, k);
    const Value v = field(QLatin1String(name));
    const int k = meta_.find(QLatin1String(name));
    known.insert(name, {k, k >= 0 ? meta_.columns[size_t(k)].name : QString()});
    return v;
}

bool RowInsert::Value::isNull() const { return isNullish(row_->values_[size_t(column_)]); }
double RowInsert::Value::asFloat() const { return isNull() ? 0.0 : row_->values_[size_t(column_)].toDouble(); }
QString RowInsert::Value::asString() const { return isNull() ? QString() : row_->values_[size_t(column_)].toString(); }

void RowInsert::assign(int column, const QVariant& v)
{
    QVariant c = converted(column, v);
    QVariant& to = values_[size_t(column)];
    // Mostly a number into a value not yet set: the bytes are moved, no variant destroyed.
    if (isPlainVariant(to) && isPlainVariant(c)) to.data_ptr() = c.data_ptr();
    else to.swap(c);
}

QVariant RowInsert::converted(int column, const QVariant& v) const
{
    const ColumnMeta& c = meta_.columns[size_t(column)];
    // The column's name serves only the text of a refusal: it is made (in lower case, as a cursor
    // names its fields) only when the value is refused.
    try {
        return valueForColumn(c, v, c.name);
    } catch (const DbError&) {
        return valueForColumn(c, v, c.name.toLower());
    }
}

void RowInsert::post()
{
    std::vector<int> columns;
    columns.reserve(values_.size());
    for (size_t k = 0; k < values_.size(); ++k)
        if (!isNullish(values_[k]))
            columns.push_back(int(k));
    if (columns.empty())
        throw DbError(meta_.name + QStringLiteral(": cannot post an empty row"));
    // Rows of one run mostly set the same columns: the statement's text is made again only when
    // they differ from the last row's, this row's or the last row of the table written by another
    // RowInsert (a run makes one per employee).
    if (columns != lastColumns_ || lastSql_.isEmpty()) {
        LastInsert& last = currentSession().kept<LastInserts>().byTable[meta_.name];
        if (!last.sameShape(meta_, columns)) {
            QStringList names, marks;
            for (int k : columns) {
                names << meta_.columns[size_t(k)].name;
                marks << QStringLiteral("?");
            }
            last.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(meta_.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            last.columns = columns;
            last.names.clear();
            for (int k : columns)
                last.names.push_back(meta_.columns[size_t(k)].name);
        }
        lastSql_ = last.sql;
        lastColumns_ = columns;
    }
    QSqlQuery& q = db_.prepared(lastSql_);
    for (size_t i = 0; i < columns.size(); ++i)
        q.bindValue(int(i), values_[size_t(columns[i])]);
    if (!q.exec())
        throw queryError(q, meta_.name);
    q.finish();
    clear();
}

void RowInsert::clear()
{
    // Only the values set are reset: a row sets a few of a wide table's columns.
    for (QVariant& v : values_)
        if (v.data_ptr().typeInterface() != nullptr)
            clearVariant(v);
}

} // namespace qv
