#pragma once
// Row helpers of the pay update: rows read by bound statements into maps by lower-case column
// name, inserts and "add to the row, else insert it" writes, and the failure that stops the run.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace qv {
class RunTransaction;
}

namespace qv::updaterows {

// A post of the run failed: the run stops, rolls back and shows `text`.
class UpdateFailure : public std::runtime_error {
public:
    explicit UpdateFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Runs `body` inside the run's transaction `run`. A failure inside it (a post's UpdateFailure, a
// database error or any other exception) rolls the run back and comes back as its text; the text
// is empty when `body` ended without one. A failing rollback is passed over: the run is lost anyway.
QString failureOfRun(RunTransaction& run, const std::function<void()>& body);

using Row = QHash<QString, QVariant>;

// The first row of the statement (empty when there is none).
Row readRow(const QString& sql, const QVariantList& binds);
QString text(const Row& row, const char* column);             // trimmed
long double amount(const Row& row, const char* column);       // 0 when null
int integer(const Row& row, const char* column);

// Columns and values of a row to write.
struct Values {
    QStringList cols;
    QVariantList vals;
    Values() = default;
    // Room for `n` columns made at once (a row of many columns otherwise grows both lists
    // several times over).
    explicit Values(qsizetype n)
    {
        cols.reserve(n);
        vals.reserve(n);
    }
    Values& set(const QString& col, const QVariant& v)
    {
        cols << col;
        vals << v;
        return *this;
    }
    Values& money(const QString& col, long double v) { return set(col, double(v)); }
};

// The statements below run as statements kept prepared on the connection (db/keptstatement.h):
// a run writes rows of the same few shapes for every employee, so each text is made once per
// shape (its table and columns) and the engine's statement is taken again, only bound anew.

void insertRow(const QString& table, const Values& values);
// Sets `sets` on the row of `keys` (one UPDATE).
void updateRow(const QString& table, const Values& sets, const Values& keys);
// Adds `adds` to the row of `keys` (nulls taken as 0) and sets `sets` on it; inserts the row with
// the keys, the added amounts and the set values when there is none. `mayStand` false: the caller
// knows that no row of `keys` stands (it read the keys that do), and the row is inserted at once.
void addToRow(const QString& table, const Values& keys, const Values& adds, const Values& sets = {}, bool mayStand = true);

} // namespace qv::updaterows
