/*
 * Turns a value assigned to a field into the form its column type keeps. A switch first answers
 * values that already have the column's kind; whatever falls out of it goes through a slower chain
 * that looks at the variant's type and parses text. The chain asks for text, whole, other number,
 * date and timestamp columns in that order, and a column of any other type gets its value back
 * unchanged. Text that cannot be parsed leaves through one lambda that builds the DbError.
 */
#include "db/columnvalue.h"

#include "db/dberror.h"
#include "db/nullvalue.h"
#include "db/plainvariant.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace qv {

namespace {

// Strips the space character alone, so a tab or line end at the end of the text stays. When
// nothing is cut, the string given back shares its data with the one passed in.
QString withoutTrailingBlanks(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

} // namespace

QVariant valueForColumn(const ColumnMeta& c, const QVariant& v, const QString& fieldName)
{
    if (isNullValue(v))
        return QVariant();
    // The values a run mostly gives, already of the column's kind: amounts to a number column,
    // whole numbers to a whole column, text that needs no cutting to a text column.
    switch (c.type) {
    case ColumnType::Double:
    case ColumnType::Float:
    case ColumnType::Numeric:
        if (holds<double>(v))
            return copiedVariant(v);
        if (holds<int>(v))
            return double(heldValue<int>(v));
        if (holds<qlonglong>(v))
            return double(heldValue<qlonglong>(v));
        break;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        if (holds<qlonglong>(v))
            return copiedVariant(v);
        if (holds<int>(v))
            return qlonglong(heldValue<int>(v));
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast
        // would give 2 and -2.
        if (holds<double>(v))
            return qlonglong(std::llround(heldValue<double>(v)));
        break;
    case ColumnType::VarChar:
        // A length of zero or less means no limit. Longer text falls through to the text branch
        // below, which cuts it.
        if (holds<QString>(v) && (c.length <= 0 || heldValue<QString>(v).size() <= c.length))
            return v;
        break;
    case ColumnType::Date:
        if (holds<QDate>(v))
            return v;
        break;
    default:
        break;
    }
    const auto bad = [&](const QString& kind) {
        return DbError(QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(v.toString(), kind, fieldName));
    };
    if (c.isText()) {
        QString s;
        // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 becomes "0.3".
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            s = QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::QDate)
            s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            s = v.toString();
        // The cut must come before the blanks go: with length 5, "ABCD EF" is cut to "ABCD ", and
        // a CHAR column then keeps "ABCD". The other way round, the blank laid bare by the cut
        // would stay.
        if (c.length > 0 && s.size() > c.length)
            s.truncate(c.length);
        if (c.type == ColumnType::Char)
            s = withoutTrailingBlanks(s);
        return s;
    }
    if (c.isWhole()) {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // Empty or blank text counts as null, neither zero nor an error.
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            // Text must be a whole number as it stands: "12.5" throws, though the double 12.5 is
            // rounded to 13.
            const qlonglong r = s.toLongLong(&ok);
            if (!ok)
                throw bad(QStringLiteral("integer"));
            return r;
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        if (v.typeId() == QMetaType::Bool)
            return qlonglong(v.toBool() ? 1 : 0);
        return v.toLongLong();
    }
    if (c.isNumber()) {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const double r = s.toDouble(&ok);
            if (!ok)
                throw bad(QStringLiteral("floating point"));
            return r;
        }
        return v.toDouble();
    }
    if (c.type == ColumnType::Date) {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        // The day-first form is tried before the ISO one: "05/03/2024" is 5 March, and
        // "2024-03-05" fails here and is read by the second attempt.
        QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            throw bad(QStringLiteral("date"));
        return d;
    }
    if (c.type == ColumnType::Timestamp) {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!dt.isValid())
            throw bad(QStringLiteral("date and time"));
        return dt;
    }
    return v;
}

} // namespace qv
