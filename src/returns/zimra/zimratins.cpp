/*
 * Finds the employees of one company whose tax numbers coincide once surrounding blanks are
 * trimmed, and words the result for the operator. The query does the grouping, so the code here
 * just formats its rows.
 */
#include "returns/zimra/zimratins.h"

#include "db/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv::zimra {

QStringList duplicateTinLines(Database& db, const QString& comp)
{
    QStringList lines;
    // The company is bound twice, for the outer rows and for the grouped subquery, so a TIN held
    // once in each of two companies does not count as shared.
    QSqlQuery q = db.exec(QStringLiteral("select m1tinno, m1first, m1name from qvmaster where m1comp = ? and "
                                         "trim(coalesce(m1tinno, '')) <> '' and trim(m1tinno) in (select trim(m1tinno) "
                                         "from qvmaster where m1comp = ? and trim(coalesce(m1tinno, '')) <> '' "
                                         "group by trim(m1tinno) having count(*) > 1) "
                                         "order by m1tinno, m1first, m1name"),
                          {comp, comp});
    while (q.next())
        lines << QStringLiteral("TIN: ") + q.value(0).toString().trimmed() + QStringLiteral(" - ")
                     + q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed();
    return lines;
}

QString duplicateTinMessage(const QStringList& lines)
{
    return QStringLiteral("Duplicate TIN Numbers found:\n\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n\nPlease correct these before creating the TaRMS report");
}

} // namespace qv::zimra
