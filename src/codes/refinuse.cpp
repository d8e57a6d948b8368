// Reference rows still in use.
#include "codes/refinuse.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// Rows of `table` of this company whose `column` holds `key`.
int uses(const char* table, const char* compColumn, const char* column, const QString& key)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // callers pass only literals. The company and the key are bound.
    const QString sql = QStringLiteral("select count(*) from %1 where %2 = ? and %3 = ?")
                            .arg(QLatin1String(table), QLatin1String(compColumn), QLatin1String(column));
    return dm().ibquorin.scalar(sql, {ctx().c2comp, key}).toInt();
}

// The key is trimmed for the message only; the search uses it as stored. Key "    12" with 3
// employees gives "Cannot Delete Cost Centre 12: it is used by 3 employees".
QString named(const QString& what, const QString& key, int count, const char* by)
{
    return QStringLiteral("Cannot Delete %1 %2: it is used by %3 %4").arg(what, key.trimmed()).arg(count).arg(QLatin1String(by));
}

} // namespace

QString costCentreInUse(const QString& cost)
{
    // A count of 0 is false and falls through to the empty result, which tells the caller that
    // nothing uses the row.
    if (const int n = uses("QVMASTER", "M1COMP", "M1COST", cost)) return named(QStringLiteral("Cost Centre"), cost, n, n == 1 ? "employee" : "employees");
    return QString();
}

QString departmentInUse(const QString& dept)
{
    // Cost centres are counted first and the first use found ends the check, so a department used
    // by both is reported with its cost centres only.
    if (const int n = uses("QVCOST", "C1COMP", "C1DEPT", dept))
        return named(QStringLiteral("Department"), dept, n, n == 1 ? "cost centre" : "cost centres");
    if (const int n = uses("QVMASTER", "M1COMP", "M1DEPT", dept))
        return named(QStringLiteral("Department"), dept, n, n == 1 ? "employee" : "employees");
    return QString();
}

// Employees are looked at before the pay-point master rows; the second query runs only when the
// first finds none.
QString payPointInUse(const QString& ppt)
{
    if (const int n = uses("QVMASTER", "M1COMP", "M1PPT", ppt))
        return named(QStringLiteral("Pay Point"), ppt, n, n == 1 ? "employee" : "employees");
    if (const int n = uses("QVPMASTER", "P5COMP", "P5PPT", ppt))
        return named(QStringLiteral("Pay Point"), ppt, n, n == 1 ? "pay-point employee row" : "pay-point employee rows");
    return QString();
}

} // namespace qv

namespace qv {

// The key is compared as passed, so it must have the same padding as the stored A1LVETYPE and
// L3LVETYPE values.
QString leaveTypeInUse(const QString& type)
{
    if (const int n = uses("QVALLOW", "A1COMP", "A1LVETYPE", type))
        return named(QStringLiteral("Leave Type"), type, n, n == 1 ? "allowance code" : "allowance codes");
    if (const int n = uses("QVLTRAN", "L3COMP", "L3LVETYPE", type))
        return named(QStringLiteral("Leave Type"), type, n, n == 1 ? "leave transaction" : "leave transactions");
    return QString();
}

} // namespace qv
