// Report work rows in the pay-master table.
#include "employees/reportworkrows.h"

#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/text.h"
#include "db/columnvalue.h"
#include "db/fbrows.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "platform/dialogs.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <array>
#include <initializer_list>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
constexpr int kAmountColumns = 20;   // P5AMT1 .. P5AMT20

bool oneOf(int r, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), r) != list.end(); }

// vars().repamt1 .. repamt20 by number (entry 0 unused).
std::array<long double*, 21> repamts()
{
    SharedVars& v = vars();
    return {nullptr,     &v.repamt1,  &v.repamt2,  &v.repamt3,  &v.repamt4,  &v.repamt5,  &v.repamt6,
            &v.repamt7,  &v.repamt8,  &v.repamt9,  &v.repamt10, &v.repamt11, &v.repamt12, &v.repamt13,
            &v.repamt14, &v.repamt15, &v.repamt16, &v.repamt17, &v.repamt18, &v.repamt19, &v.repamt20};
}

std::array<double*, 13> repcols()
{
    Context& c = ctx();
    return {nullptr,    &c.repcol1, &c.repcol2, &c.repcol3,  &c.repcol4,  &c.repcol5, &c.repcol6,
            &c.repcol7, &c.repcol8, &c.repcol9, &c.repcol10, &c.repcol11, &c.repcol12};
}

// The columns one pay-master row write assigns, in the order assigned (a column assigned again
// keeps its place and takes the later value).
class RowValues {
public:
    void set(const char* column, const QVariant& v)
    {
        for (auto& [name, value] : values_)
            if (qstrcmp(name, column) == 0) {
                value = v;
                return;
            }
        values_.emplace_back(column, v);
    }
    const std::vector<std::pair<const char*, QVariant>>& values() const { return values_; }

private:
    std::vector<std::pair<const char*, QVariant>> values_;
};

const char* const kAmtColumns[kAmountColumns + 1] = {nullptr,   "p5amt1",  "p5amt2",  "p5amt3",  "p5amt4",  "p5amt5",  "p5amt6",
                                                     "p5amt7",  "p5amt8",  "p5amt9",  "p5amt10", "p5amt11", "p5amt12", "p5amt13",
                                                     "p5amt14", "p5amt15", "p5amt16", "p5amt17", "p5amt18", "p5amt19", "p5amt20"};
const char* const kTextColumns[] = {nullptr, "p5field1", "p5field2", "p5field3", "p5field4", "p5field5", "p5field6"};

void setAmt(RowValues& t, int column, long double value)
{
    if (column < 1 || column > kAmountColumns)
        return;
    t.set(kAmtColumns[column], double(value));
}

void setText(RowValues& t, int column, const QString& value)
{
    t.set(kTextColumns[column], value);
}

// The UPDATE of one set of assigned columns, kept for the rows of a run that assign the same ones
// (the column names are the literals of this file): its text and the columns' positions in the
// table, so that a row's write builds no text and looks up no column.
struct UpdateShape {
    std::vector<const char*> names;
    std::vector<QString> fieldNames;   // the same, as valueForColumn() names them
    QString sql;
    std::vector<int> positions;
    std::array<int, 3> keyPositions{};   // P5COMP, P5PPT, P5NUMBER
};

const char* const kKeyColumns[3] = {"p5comp", "p5ppt", "p5number"};

// The place of `name` in the table; DbError when it has no such column.
int columnPosition(const TableMeta& meta, const char* name)
{
    const int i = meta.find(QLatin1String(name));
    if (i < 0)
        throw DbError(QStringLiteral("QVPMASTER has no column ") + QLatin1String(name));
    return i;
}

const UpdateShape& updateShape(const RowValues& row, Database& db, const TableMeta& meta)
{
    // Kept while the table's description and the connection's statements stay the ones read.
    static thread_local std::vector<UpdateShape> shapes;
    static thread_local const TableMeta* shapesMeta = nullptr;
    static thread_local quint64 shapesEpoch = 0;
    if (shapesMeta != &meta || shapesEpoch != db.statementEpoch()) {
        shapes.clear();
        shapesMeta = &meta;
        shapesEpoch = db.statementEpoch();
    }
    const auto& values = row.values();
    for (const UpdateShape& s : shapes) {
        if (s.names.size() != values.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < values.size() && same; ++i)
            same = s.names[i] == values[i].first || qstrcmp(s.names[i], values[i].first) == 0;
        if (same)
            return s;
    }
    UpdateShape s;
    QString set;
    for (size_t k = 0; k < 3; ++k)
        s.keyPositions[k] = columnPosition(meta, kKeyColumns[k]);
    for (const auto& [name, value] : values) {
        const int i = columnPosition(meta, name);
        s.names.push_back(name);
        s.fieldNames.push_back(QLatin1String(name));
        s.positions.push_back(i);
        set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(name) + QStringLiteral(" = ?");
    }
    s.sql = QStringLiteral("update qvpmaster set ") + set + QStringLiteral(" where p5comp = ? and p5ppt = ? and p5number = ?");
    // A run assigns a few sets at most; a long list is started afresh rather than searched.
    if (shapes.size() >= 16)
        shapes.clear();
    shapes.push_back(std::move(s));
    return shapes.back();
}

// One stored value of a held row, kept in the form storesAs() compares it in: a text (a CHAR's
// without its trailing blanks) or a number as a double; a value of any other type as it is. The
// texts and other values stand in their set's lists (OneShape::texts, others), the value holds
// their place: a row of a set is then a run of small plain values, and the company's rows one
// array that grows by copying, not a value of three members to construct, move and free each.
struct HeldValue {
    enum Kind : unsigned char { Null, Text, Number, Other };
    Kind kind = Null;
    int at = -1;       // Text: the place in texts; Other: in others
    double number = 0;
};

// The stored values of the company's pay-master rows for the sets of columns a held walk wrote,
// by "ppt|number" (both without trailing blanks).
struct HeldRows {
    bool on = false;
    QString comp;
    struct OneShape {
        QString sql;
        int width = 0;                   // the values of one row
        // Where each row's values start in `values`; -1 when the row is there but what it holds
        // is not known.
        QHash<QString, int> rows;
        std::vector<HeldValue> values;   // every row's values, one row after another
        std::vector<QString> texts;      // the texts the values hold
        std::vector<QVariant> others;    // the values of other types they hold
        // The first texts held, with their places: the few marks and flags most columns hold are
        // kept once and shared.
        std::vector<std::pair<QString, int>> sharedTexts;
        int markAt = -1;   // the place of P5FMEDAID in the values, -1 when the set has none

        // What the row of `key` holds now: `row` (width values).
        void put(const QString& key, const std::vector<HeldValue>& row)
        {
            const auto it = rows.find(key);
            int at = it != rows.end() ? it.value() : -1;
            if (at < 0) {
                at = int(values.size());
                values.resize(values.size() + size_t(width));
                rows.insert(key, at);
            }
            std::copy(row.begin(), row.end(), values.begin() + at);
        }
        // A held text (bytes as UTF-8 or a text), shared with an equal one held before.
        template <typename Text>
        HeldValue text(const Text& t)
        {
            for (const auto& [shared, at] : sharedTexts)
                if (QAnyStringView::equal(t, shared))
                    return {HeldValue::Text, at, 0};
            texts.push_back(QAnyStringView(t).toString());
            const int at = int(texts.size()) - 1;
            if (sharedTexts.size() < 16)
                sharedTexts.emplace_back(texts.back(), at);
            return {HeldValue::Text, at, 0};
        }
        HeldValue other(const QVariant& v)
        {
            others.push_back(v);
            return {HeldValue::Other, int(others.size()) - 1, 0};
        }
        const QString& textOf(const HeldValue& h) const { return texts[size_t(h.at)]; }
        const QVariant& otherOf(const HeldValue& h) const { return others[size_t(h.at)]; }
    };
    std::vector<OneShape> shapes;
    QSet<QString> written;   // the keys e02fmedaid stored (or found holding its values) in this walk
};
HeldRows& heldRows()
{
    static thread_local HeldRows held;
    return held;
}

QByteArrayView rtrimmedBytes(QByteArrayView b)
{
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ')
        --n;
    return b.first(n);
}

// A value to be stored in `col` in the form it is held in (in the set `s`).
HeldValue heldOf(HeldRows::OneShape& s, const ColumnMeta& col, const QVariant& v)
{
    HeldValue h;
    if (!v.isValid() || v.isNull())
        return h;
    switch (col.type) {
    case ColumnType::Char:
        return s.text(withoutTrailingBlanks(v.toString()));
    case ColumnType::VarChar:
        return s.text(v.toString());
    case ColumnType::Double:
    case ColumnType::Float:
        h.kind = HeldValue::Number;
        h.number = v.toDouble();
        break;
    default:
        return s.other(v);
    }
    return h;
}

// A held value's text as the stored value's toString() gives it (a CHAR's without its trailing
// blanks).
QString heldText(const HeldRows::OneShape& s, const HeldValue& h)
{
    switch (h.kind) {
    case HeldValue::Null:
        return QString();
    case HeldValue::Text:
        return s.textOf(h);
    case HeldValue::Number:
        return QVariant(h.number).toString();
    default:
        return s.otherOf(h).toString();
    }
}

// True when storing `value` (fitted to the column) would leave `stored` exactly as it is. Only
// the types compared here are ever taken as the same; any other value is written.
bool storesAs(const HeldRows::OneShape& s, const ColumnMeta& col, const HeldValue& stored, const QVariant& value)
{
    const bool storedNull = stored.kind == HeldValue::Null, valueNull = !value.isValid() || value.isNull();
    if (storedNull || valueNull)
        return storedNull && valueNull;
    switch (col.type) {
    case ColumnType::Char:
        return s.textOf(stored) == withoutTrailingBlanks(value.toString());
    case ColumnType::VarChar:
        return s.textOf(stored) == value.toString();
    case ColumnType::Double: {
        const double a = stored.number, b = value.toDouble();
        return a == b && std::signbit(a) == std::signbit(b);
    }
    case ColumnType::Float: {
        const float a = float(stored.number), b = float(value.toDouble());
        return a == b && std::signbit(a) == std::signbit(b);
    }
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return s.otherOf(stored).toLongLong() == value.toLongLong();
    default:
        return false;
    }
}

// The held rows of one set of columns, read for the company when first asked for (from the
// driver's buffers: the values held as storesAs() compares them, no value list per row); nullptr
// when the walk holds none (or already holds a few other sets). A read cut short by an error
// throws DbError.
HeldRows::OneShape* heldShape(const UpdateShape& shape, Database& db, const QString& comp)
{
    HeldRows& held = heldRows();
    if (!held.on)
        return nullptr;
    if (held.comp != comp) {
        held.shapes.clear();
        held.written.clear();
        held.comp = comp;
    }
    for (HeldRows::OneShape& s : held.shapes)
        if (s.sql == shape.sql)
            return &s;
    if (held.shapes.size() >= 4)
        return nullptr;
    HeldRows::OneShape s;
    s.sql = shape.sql;
    s.width = int(shape.names.size());
    for (size_t i = 0; i < shape.names.size(); ++i)
        if (qstricmp(shape.names[i], "p5fmedaid") == 0)
            s.markAt = int(i);
    const TableMeta& meta = db.meta(QStringLiteral("QVPMASTER"));
    QString cols;
    for (const char* name : shape.names)
        cols += QStringLiteral(", ") + QLatin1String(name);
    QSqlQuery q = db.exec(QStringLiteral("select p5ppt, p5number") + cols + QStringLiteral(" from qvpmaster where p5comp = ?"), {comp});
    FbRows rows(q);
    const int n = s.width;
    std::vector<HeldValue> row(static_cast<size_t>(n));
    QString key;
    while (rows.next()) {
        for (int i = 0; i < n; ++i) {
            const int col = i + 2;
            HeldValue& h = row[size_t(i)];
            if (rows.isNull(col)) {
                h = HeldValue{};
                continue;
            }
            switch (meta.columns[size_t(shape.positions[size_t(i)])].type) {
            case ColumnType::Char:
                h = s.text(QUtf8StringView(rtrimmedBytes(rows.bytes(col))));
                break;
            case ColumnType::VarChar:
                h = s.text(QUtf8StringView(rows.bytes(col)));
                break;
            case ColumnType::Double:
            case ColumnType::Float:
                h = {HeldValue::Number, -1, rows.toDouble(col)};
                break;
            default:
                h = s.other(rows.value(col));
                break;
            }
        }
        key = QString::fromUtf8(rtrimmedBytes(rows.bytes(0))) + QLatin1Char('|') + QString::fromUtf8(rtrimmedBytes(rows.bytes(1)));
        s.put(key, row);
    }
    if (rows.failed())
        throw DbError(rows.errorText());
    held.shapes.push_back(std::move(s));
    return &held.shapes.back();
}

// Writes the row of (company, pay point, number) by its key with one reused statement per set of
// columns: an UPDATE, and an INSERT (with the name) when no row has the key. Values are cut to
// their columns as the table cursor cuts them; on an insert the null ones are left out.
void writeRow(const RowValues& row, const QString& comp, const QString& ppt, const QString& number, const QString& name,
              const QString& first)
{
    Database& db = dm().ibquorin;
    const TableMeta& meta = db.meta(QStringLiteral("QVPMASTER"));
    auto column = [&](const char* name) -> const ColumnMeta& {
        const int i = meta.find(QLatin1String(name));
        if (i < 0)
            throw DbError(QStringLiteral("QVPMASTER has no column ") + QLatin1String(name));
        return meta.columns[size_t(i)];
    };
    auto fitted = [&](const char* name, const QVariant& v) { return valueForColumn(column(name), v, QLatin1String(name)); };
    // The set of columns assigned, with the places of its columns and of the key's.
    const UpdateShape* shape = row.values().empty() ? nullptr : &updateShape(row, db, meta);
    auto keyValue = [&](size_t k, const QString& v) {
        static const QString names[3] = {QLatin1String(kKeyColumns[0]), QLatin1String(kKeyColumns[1]), QLatin1String(kKeyColumns[2])};
        return shape ? valueForColumn(meta.columns[size_t(shape->keyPositions[k])], v, names[k]) : fitted(kKeyColumns[k], v);
    };
    const QVariantList key{keyValue(0, comp), keyValue(1, ppt), keyValue(2, number)};
    auto run = [&](QSqlQuery& q, const QVariantList& binds) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec())
            throw DbError(q.lastError().text() + QLatin1Char('\n') + q.lastQuery());
    };

    if (shape) {
        const auto& values = row.values();
        QVariantList fittedValues;
        fittedValues.reserve(qsizetype(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            fittedValues << valueForColumn(meta.columns[size_t(shape->positions[i])], values[i].second, shape->fieldNames[i]);
        // A held row that stores these values already is left as it is.
        HeldRows::OneShape* held = heldShape(*shape, db, comp);
        const QString heldKey = heldRows().on ? withoutTrailingBlanks(key[1].toString()) + QLatin1Char('|') + withoutTrailingBlanks(key[2].toString()) : QString();
        bool wasWritten = false;
        if (heldRows().on && heldRows().comp == comp) {
            wasWritten = heldRows().written.contains(heldKey);
            heldRows().written.insert(heldKey);
        }
        // A held walk knows every row of the company: one that no held set has read and the walk
        // has not written is not there, and is inserted without trying an update first.
        bool missing = false;
        if (held) {
            const auto it = held->rows.constFind(heldKey);
            if (it != held->rows.cend()) {
                // A row whose values are not known (-1) is written.
                const int at = it.value();
                bool same = at >= 0 && held->width == int(values.size());
                for (size_t i = 0; i < values.size() && same; ++i)
                    same = storesAs(*held, meta.columns[size_t(shape->positions[i])], held->values[size_t(at) + i], fittedValues.at(qsizetype(i)));
                if (same)
                    return;
            } else {
                missing = !wasWritten;
                for (const HeldRows::OneShape& other : heldRows().shapes)
                    missing = missing && !other.rows.contains(heldKey);
            }
        }
        // What the row holds once written.
        auto heldNow = [&] {
            std::vector<HeldValue> now;
            now.reserve(values.size());
            for (size_t i = 0; i < values.size(); ++i)
                now.push_back(heldOf(*held, meta.columns[size_t(shape->positions[i])], fittedValues.at(qsizetype(i))));
            return now;
        };
        if (missing)
            held->put(heldKey, heldNow());
        const int updated = missing ? 0 : [&] {
        QSqlQuery& update = db.prepared(shape->sql);
        int b = 0;
        for (const QVariant& v : fittedValues)
            update.bindValue(b++, v);
        for (const QVariant& k : key)
            update.bindValue(b++, k);
        if (!update.exec())
            throw DbError(update.lastError().text() + QLatin1Char('\n') + update.lastQuery());
        const int n = update.numRowsAffected();
        update.finish();
        // What the row holds now (an inserted row, below, holds the same).
        if (held)
            held->put(heldKey, heldNow());
        return n;
        }();
        if (updated > 0)
            return;
    } else if (db.scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = ? and p5ppt = ? and p5number = ?"), key).toInt() > 0) {
        return;
    }
    QString cols = QStringLiteral("p5comp, p5ppt, p5number"), marks = QStringLiteral("?, ?, ?");
    QVariantList values = key;
    auto add = [&](const char* name, const QVariant& v) {
        const QVariant value = fitted(name, v);
        if (!value.isValid() || value.isNull())
            return;
        cols += QStringLiteral(", ") + QLatin1String(name);
        marks += QStringLiteral(", ?");
        values << value;
    };
    add("p5name", name);
    add("p5firstname", first);
    for (const auto& [name, value] : row.values())
        add(name, value);
    QSqlQuery& insert = db.prepared(QStringLiteral("insert into qvpmaster (") + cols + QStringLiteral(") values (") + marks + QLatin1Char(')'));
    run(insert, values);
    insert.finish();
}

// The row written: the cursor over the table, when open, reads it afresh when next used.
void rowWritten()
{
    Table& cursor = dm().qvpmastertbl;
    if (cursor.isActive() && cursor.state() == TableState::Browse)
        cursor.close();
}

void cutInPlace(QString& field, int width)
{
    const QString before = field;
    a79smallname(before, field, width);
}

// Step 1: the work values rounded in place.
void roundWorkValues(int r)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const bool threeDecimals = r == 61 || r == 68;
    for (double* col : repcols())
        if (col)
            *col = double(b10cents(*col));
    c.repbtotal1 = double(b10cents(c.repbtotal1));
    v.repamt1 = b10cents(v.repamt1);
    v.repamt3 = b10cents(v.repamt3);
    c.repbtotal2 = double(r == 51 ? b09fourdec(c.repbtotal2) : threeDecimals ? b11threedec(c.repbtotal2) : b10cents(c.repbtotal2));
    v.repamt2 = threeDecimals ? b11threedec(v.repamt2) : b10cents(v.repamt2);
    v.repamt4 = threeDecimals ? b11threedec(v.repamt4) : b10cents(v.repamt4);
    v.repamt8 = b11threedec(v.repamt8);
    v.repamt10 = b11threedec(v.repamt10);
    v.repamt9 = r == 51 ? b09fourdec(v.repamt9) : b10cents(v.repamt9);
}

// Step 6: the columns of the report, applied over the common ones (a column set later wins).
void reportColumns(RowValues& t)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const auto amt = repamts();
    const int r = c.reportno;
    const bool past = c.callmode == QLatin1String("P");

    if (r == 3 || r == 4)
        setText(t, 1, c.reptext1);
    if (r == 47) {
        // The transfer line: identity number (the service's own field below may take its place),
        // the payee's first name and surname; the account and the rest come with the row below.
        setText(t, 1, c.reptext1);
        t.set("p5field7", c.reptext3.left(20));
        t.set("p5field8", c.reptext4.left(20));
    }
    // Report 33 over a range is the PAYE of the last three periods, stored as report 31's.
    const bool last3paye = r == 31 || (r == 33 && past);
    if (last3paye || oneOf(r, {51, 29, 154, 158, 159})) {
        for (int i = 1; i <= 7; ++i)
            setAmt(t, i, *amt[size_t(i)]);
        if (last3paye)
            setAmt(t, 8, v.repamt8);
        if (oneOf(r, {29, 51, 154, 158, 159})) {
            for (int i = 8; i <= 13; ++i)
                setAmt(t, i, *amt[size_t(i)]);
            setAmt(t, 16, v.repamt16);
        }
        if (r == 51) {
            setAmt(t, 14, v.repamt14);
            setAmt(t, 15, v.repamt15);
        }
    } else if (r == 11 || r == 12) {
        // The first repvaluecount - 4 values, never past the last amount column nor the list.
        const int n = std::min({c.repvaluecount - 4, kAmountColumns, int(c.repvalues.size())});
        for (int i = 1; i <= n; ++i)
            setAmt(t, i, c.repvalues.at(i - 1));
    } else if (r == 191 || (past && oneOf(r, {2, 90, 91, 92}))) {
        for (int i = 1; i <= 7; ++i)
            setAmt(t, i, *amt[size_t(i + 2)]);
        if (r == 2) {
            for (int i = 8; i <= 15; ++i)
                setAmt(t, i, *amt[size_t(i)]);
            setText(t, 1, c.reptext1);
            setText(t, 2, c.reptext2);
        }
    }
    if (past && r == 19) {
        v.repamt5 = b10cents(v.repamt5);
        v.repamt6 = b10cents(v.repamt6);
        setAmt(t, 3, v.repamt5);
        setAmt(t, 4, v.repamt6);
        v.repsum3 = v.repamt1 - v.repamt5;
        if (v.repsum3 > 0.1L || v.repsum3 < -0.1L)
            setAmt(t, 5, v.repsum3);
        setAmt(t, 7, v.repamt7);
        setAmt(t, 8, v.repamt8);
        setAmt(t, 9, v.repamt9);
        v.repamt10 = b10cents(v.repamt10);
        setAmt(t, 10, v.repamt10);
    }
    if (r == 26)
        setText(t, 1, QString::number(c.month1));
    if (r == 37) {
        setText(t, 1, c.mstatname);
        setText(t, 2, c.sexname);
        setText(t, 3, c.empcountryname);
        setText(t, 4, c.p6flag1 == kN ? QStringLiteral("No") : QStringLiteral("Yes"));
        setText(t, 5, c.etypename);
    }
    if (r == 41) {
        setText(t, 1, c.mstatname);
        v.repamt5 = b10cents(v.repsum0);
        setAmt(t, 3, v.repamt5);
    }
    if (r == 42)
        setText(t, 1, c.reasontext);
    if (r == 47) {
        if (c.payfilekind == QLatin1String("S"))
            setText(t, 1, c.branchsortcode);
        else if (c.payfilekind == QLatin1String("Z"))
            setText(t, 1, c.idkey);
        else if (c.payfilekind == QLatin1String("T"))
            c.reptext3 = QString::number(double(v.repamt1 * 100), 'g', 15);
        setText(t, 2, c.reptext2);
        setText(t, 3, c.reptext3);
        setText(t, 4, c.reptext4);
    }
    if (r == 48)
        setText(t, 1, c.m1whyleft);
    if (r == 61 || r == 68) {
        setAmt(t, 11, v.repamt11);
        setAmt(t, 12, c.repalt12);
        for (int i = 13; i <= 20; ++i)
            setAmt(t, i, *amt[size_t(i)]);
    }
    if (past && oneOf(r, {41, 44, 58})) {
        std::array<long double*, 7> sums{&v.repsum1, nullptr, &v.repsum3, &v.repsum4, &v.repsum5, &v.repsum6, &v.repsum7};
        for (size_t i = 0; i < sums.size(); ++i) {
            if (sums[i]) {
                *sums[i] = b10cents(*sums[i]);
                setAmt(t, int(i) + 3, *sums[i]);
            } else {
                sqlvars().repsum2 = double(b10cents(sqlvars().repsum2));
                setAmt(t, int(i) + 3, sqlvars().repsum2);
            }
        }
        if (r == 44)
            setAmt(t, 10, v.repamt5);
    }
    if (past && r == 53) {
        t.set("p6btotal1", c.repcol1);
        t.set("p6btotal2", c.repcol2);
        const auto cols = repcols();
        for (int i = 1; i <= 10; ++i)
            setAmt(t, i, *cols[size_t(i + 2)]);
    }
    if (r == 60)
        setText(t, 1, c.payeecell);
    if (r == 91) {
        setText(t, 1, c.reptext1);
        setText(t, 2, c.reptext2);
        setText(t, 3, c.reptext3);
        setText(t, 4, c.reptext4);
        setText(t, 5, c.reptext5);
        setText(t, 6, c.m1nssano);
    }
}

} // namespace

bool e02fmedaid()
{
    Context& c = ctx();
    SharedVars& v = vars();
    roundWorkValues(c.reportno);

    c.pptslot = 0;
    if (c.willprint == kY || c.repcounted == kY)
        e03pptflag();

    cutInPlace(c.m1name, 25);
    cutInPlace(c.m1first, 20);
    cutInPlace(c.idkey, 20);
    cutInPlace(c.reptext1, 20);
    cutInPlace(c.reptext2, 20);

    // Written by its key with reused statements, never through a cursor over the whole table (which
    // would read every pay-master row of every company to find one).
    RowValues t;
    bool ok = false;
    try {
        t.set("p5fmedaid", c.willprint);
        t.set("p6btotal1", c.repbtotal1);
        t.set("p6btotal2", c.repbtotal2);
        t.set("p6print", c.repprint);
        t.set("p6total1", double(v.repamt1));
        t.set("p6total2", double(v.repamt2));
        setAmt(t, 1, v.repamt3);
        setAmt(t, 2, v.repamt4);
        setAmt(t, 3, v.repamt5);
        if (c.reportno == 156 || c.reportno == 157) {
            setAmt(t, 4, v.repamt6);
            setAmt(t, 5, v.repamt7);
        }
        setAmt(t, 8, v.repamt8);
        setAmt(t, 9, v.repamt9);
        setAmt(t, 10, v.repamt10);
        reportColumns(t);
        writeRow(t, c.c2comp, c.c7ppt, c.m1number, c.m1name, c.m1first);
        rowWritten();
        ok = true;
    } catch (const DbError&) {
    }
    c.repbtotal1 = 0;
    c.repbtotal2 = 0;
    c.repprint = kN;
    c.willprint = kN;
    if (!ok)
        dialogs().message(kPostingErrorEmployee + c.m1number + QStringLiteral(" Pay Point ") + c.c7ppt);
    return ok;
}

void holdpmasterrows(bool on)
{
    HeldRows& held = heldRows();
    held.on = on;
    held.shapes.clear();
    held.written.clear();
    held.comp.clear();
}

void unmarkunwrittenrows()
{
    HeldRows& held = heldRows();
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    const bool knows = held.on && held.comp == comp;
    // The rows still marked: few besides those the walk has just written.
    QSqlQuery q = db.exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = ? and p5fmedaid is distinct from 'N'"), {comp});
    std::vector<std::pair<QVariant, QVariant>> stale;
    while (q.next()) {
        if (knows && held.written.contains(withoutTrailingBlanks(q.value(0).toString()) + QLatin1Char('|') + withoutTrailingBlanks(q.value(1).toString())))
            continue;
        stale.emplace_back(q.value(0), q.value(1));
    }
    q.finish();
    if (stale.empty())
        return;
    QSqlQuery& unmark = db.prepared(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and p5ppt = ? and p5number = ?"));
    for (const auto& [ppt, number] : stale) {
        unmark.bindValue(0, comp);
        unmark.bindValue(1, ppt);
        unmark.bindValue(2, number);
        if (!unmark.exec())
            throw DbError(unmark.lastError().text() + QLatin1Char('\n') + unmark.lastQuery());
        unmark.finish();
    }
    // What the held rows say of these marks is no longer so: the rows are there, their values not known.
    for (HeldRows::OneShape& s : held.shapes)
        for (const auto& [ppt, number] : stale) {
            const QString key = withoutTrailingBlanks(ppt.toString()) + QLatin1Char('|') + withoutTrailingBlanks(number.toString());
            if (s.rows.contains(key))
                s.rows.insert(key, -1);
        }
    rowWritten();
}

bool unmarkheldrows(const QSet<QString>& written)
{
    HeldRows& held = heldRows();
    const QString comp = ctx().c2comp;
    if (!held.on || held.comp != comp || held.shapes.empty())
        return false;
    // Every set was read for the whole company, and every row written since is in `written`:
    // the first set tells each other row's stored mark.
    const HeldRows::OneShape& first = held.shapes.front();
    if (first.markAt < 0)
        return false;
    // A row the writer stored that is not among `written` holds what only a read can tell.
    for (const QString& key : held.written)
        if (!written.contains(key))
            return false;
    std::vector<QString> stale;
    for (auto it = first.rows.cbegin(); it != first.rows.cend(); ++it) {
        if (written.contains(it.key()))
            continue;
        if (it.value() < 0)
            return false;   // its values are not known
        const HeldValue& mark = first.values[size_t(it.value() + first.markAt)];
        if (mark.kind != HeldValue::Null && withoutTrailingBlanks(heldText(first, mark)) != kN)
            stale.push_back(it.key());
    }
    // A row that another set holds and the first does not was inserted by the walk (written).
    for (const HeldRows::OneShape& s : held.shapes)
        for (auto it = s.rows.cbegin(); it != s.rows.cend(); ++it)
            if (!written.contains(it.key()) && !first.rows.contains(it.key()))
                return false;
    Database& db = dm().ibquorin;
    for (const QString& key : stale) {
        const qsizetype bar = key.indexOf(QLatin1Char('|'));
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and p5ppt = ? and p5number = ?"),
                {comp, key.left(bar), key.mid(bar + 1)});
    }
    return true;
}

bool f20pmaster()
{
    ctx().c7ppt = ctx().m1ppt;
    return e02fmedaid();
}

} // namespace qv
