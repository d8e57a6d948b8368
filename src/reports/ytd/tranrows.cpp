// One employee's pay history of a year as report rows.
#include "reports/ytd/tranrows.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Must stay in the order of the three subqueries in tranRows, because values are matched to names
// by position.
const QStringList kLookedUp = {QStringLiteral("t1rel"), QStringLiteral("t1pdaysleft"), QStringLiteral("t1currency")};

// Adds the values in the order of their placeholders and expects QVTRAN under the alias t. A
// semester other than 1 or 2 adds no condition.
QString tranWhere(const TranSelection& s, QVariantList& binds)
{
    binds << ctx().c2comp << s.number << s.year;
    QString where = QStringLiteral(" where t.t1comp = ? and t.t1number = ? and t.t1year = ?");
    if (s.semester == 1 || s.semester == 2) {
        where += QStringLiteral(" and t.t1sem = ?");
        binds << QString::number(s.semester);
    }
    return where;
}

// Only text is trimmed; numbers and other types keep their type for the report.
QVariant tranRowCell(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}

// Pairs fields with result columns by position, so the list must follow the select order. No rows
// gives an empty set, not a null pointer.
std::unique_ptr<rep::MemoryRows> collect(QSqlQuery& q, const QStringList& fields)
{
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i)
            row << tranRowCell(q.value(i));
        rows->append(row);
    }
    return rows;
}

QStringList lowered(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << c.toLower();
    return out;
}

} // namespace

std::unique_ptr<rep::MemoryRows> tranRows(const TranSelection& s, const QStringList& columns)
{
    // Names become part of the statement text, so they must be real QVTRAN columns. Each is
    // followed by a comma because the looked-up values always come after them, which keeps the
    // statement valid even for an empty list.
    QStringList fields = lowered(columns);
    QString sql = QStringLiteral("select ");
    for (const QString& f : fields)
        sql += QStringLiteral("t.") + f + QStringLiteral(", ");
    // The company's total row of the period ("999") holds its release and pay days left.
    sql += QStringLiteral("(select first 1 c.c7rel from qvcotots c where c.c7comp = t.t1comp and c.c7actyear = t.t1year and "
                          "c.c7period = t.t1period order by c.c7ppt desc), "
                          "(select first 1 c.c7pdaysleft from qvcotots c where c.c7comp = t.t1comp and c.c7actyear = t.t1year and "
                          "c.c7period = t.t1period order by c.c7ppt desc), "
                          "(select d.c3currency from qvcodates d where d.c3comp = t.t1comp and d.c3year = t.t1year and "
                          "d.c3period = t.t1period) from qvtran t");
    // The subqueries refer to the outer row and hold no placeholders, so these binds serve the
    // where clause alone.
    QVariantList binds;
    sql += tranWhere(s, binds) + QStringLiteral(" order by t.t1period");
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    return collect(q, fields + kLookedUp);
}

// Needs at least one column, as nothing else is selected here.
std::unique_ptr<rep::MemoryRows> xtranRows(const TranSelection& s, const QStringList& columns)
{
    const QStringList fields = lowered(columns);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + fields.join(QStringLiteral(", ")) +
                                         QStringLiteral(" from qvxtran where x4comp = ? and x4number = ? and x4taxyear = ? "
                                                        "order by x4period"),
                                     {ctx().c2comp, s.number, s.year});
    return collect(q, fields);
}

// Uses the same condition as tranRows, semester included, so it counts exactly the rows that one
// would read.
bool anyTranRows(const TranSelection& s)
{
    QVariantList binds;
    const QString where = tranWhere(s, binds);
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvtran t") + where, binds).toInt() > 0;
}

bool anyXtranRows(const TranSelection& s)
{
    return dm().ibquorin
               .scalar(QStringLiteral("select count(*) from qvxtran where x4comp = ? and x4number = ? and x4taxyear = ?"),
                       {ctx().c2comp, s.number, s.year})
               .toInt() > 0;
}

// The semester narrows only the first test: a year with semester 1 rows alone, asked for semester
// 2, counts as old format if QVXTRAN has any row of that year.
bool oldFormatYear(const TranSelection& s) { return !anyTranRows(s) && anyXtranRows(s); }

} // namespace qv
