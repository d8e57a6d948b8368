/*
 * Asks the database for both ends of a company's pay point list in a single query.
 */
#include "common/paypointrange.h"

#include "common/texthelpers.h"
#include "db/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

PayPointRange companyPayPointRange(Database& db, const QString& comp)
{
    PayPointRange r;
    QSqlQuery q = db.exec(QStringLiteral("select min(p1ppt), max(p1ppt) from qvppt where p1comp = ? and p1ppt <> ?"), {comp, texthelpers::kCompanyTotal});
    // A min/max query gives one row even when nothing matches; its null values then become the two
    // empty strings.
    if (q.next()) {
        r.first = q.value(0).toString();
        r.last = q.value(1).toString();
    }
    return r;
}

} // namespace qv
