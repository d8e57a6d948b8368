/*
 * Builds the Firebird block that packs several rows of a select into one, and unpacks them on the
 * reading side. The two halves share one layout, the count in column 0 and then the values row
 * after row, so a change to the outputs in statement() needs the same change in BatchedRows::at().
 * plain() should be asked before statement(), which joins the names unquoted into the SQL without
 * testing them.
 */
#include "db/batchedrows.h"

#include <QSqlQuery>

namespace qv {

namespace {

bool plainName(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')) || ch.unicode() > 127)
            return false;
    return true;
}

} // namespace

bool BatchedSelect::plain() const
{
    if (!plainName(table) || columns.isEmpty() || perFetch < 1)
        return false;
    for (const QString& c : columns)
        if (!plainName(c))
            return false;
    for (const QString& c : params)
        if (!plainName(c))
            return false;
    return where.count(QLatin1Char('?')) == params.size();
}

QString BatchedSelect::statement() const
{
    const qsizetype width = columns.size();
    QString sql = QStringLiteral("execute block (");
    for (qsizetype i = 0; i < params.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("q") + QString::number(i) + QStringLiteral(" type of column ") + table
               + QLatin1Char('.') + params[i] + QStringLiteral(" = ?");
    sql += QStringLiteral(") returns (n integer");
    auto out = [](int k, qsizetype i) { return QStringLiteral("v%1_%2").arg(k).arg(i); };
    for (int k = 0; k < perFetch; ++k)
        for (qsizetype i = 0; i < width; ++i)
            sql += QStringLiteral(", ") + out(k, i) + QStringLiteral(" type of column ") + table + QLatin1Char('.') + columns[i];
    // The block's parameters are named ": name": the blank keeps the query's scan for named
    // placeholders, which would make each a '?', off them.
    QString cond;
    // The '?' are numbered from left to right, the order of `params`, so the caller binds the same
    // list as for the plain select.
    int param = 0;
    for (const QChar ch : where) {
        if (ch == QLatin1Char('?'))
            cond += QStringLiteral(": q") + QString::number(param++);
        else
            cond += ch;
    }
    sql += QStringLiteral(") as declare c cursor for (select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table;
    if (!cond.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + cond;
    sql += QStringLiteral("); begin open c; while (1 = 1) do begin ");
    // With perFetch 16 and 20 rows, the first pass hands over n = 16, and the second finds no row
    // at k = 4 and hands over n = 4. At k = 0 it leaves without a suspend.
    for (int k = 0; k < perFetch; ++k) {
        sql += QStringLiteral("fetch c into ");
        for (qsizetype i = 0; i < width; ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + out(k, i);
        sql += QStringLiteral("; if (row_count = 0) then ");
        sql += k == 0 ? QStringLiteral("leave; ") : QStringLiteral("begin n = %1; suspend; leave; end ").arg(k);
    }
    sql += QStringLiteral("n = %1; suspend; end close c; end").arg(perFetch);
    return sql;
}

BatchedRows::BatchedRows(QSqlQuery& q, const BatchedSelect* s) : rows_(q), batched_(s != nullptr), width_(s ? int(s->columns.size()) : 0) {}

bool BatchedRows::next()
{
    if (!batched_)
        return rows_.next();
    // At the start slot_ is -1 and count_ is 0, so the first call goes straight to fetching a lot.
    if (slot_ + 1 < count_) {
        ++slot_;
        return true;
    }
    // The next lot; a lot is never empty (the block hands over none rather than an empty one).
    if (!rows_.next())
        return false;
    count_ = rows_.toInt(0);
    slot_ = 0;
    return count_ > 0;
}

} // namespace qv
