// Employees' uniform rows.
#include "codes/uniformsave.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Reads, writes and clears employees' uniform rows of the current company by SQL. An array index
// stands for the same item throughout, so both column lists, the read loop and the update
// statement must keep one order. The write counts the employee's rows to choose between update and
// insert.
const char* const kSizeColumns = "u1shoes, u1overalls, u1hat, u1shirt, u1boots, u1gloves, u1coat";
const char* const kQuantityColumns = "u1qshoes, u1qover, u1qhat, u1qshirt, u1qboots, u1qgloves, u1qcoat";

} // namespace

UniformValues readUniform(const QString& number)
{
    UniformValues v;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1, %2 from qvuniform where u1comp = ? and u1number = ?")
                                         .arg(QLatin1String(kSizeColumns), QLatin1String(kQuantityColumns)),
                                     {ctx().c2comp, number});
    if (q.next())
        for (int i = 0; i < 7; ++i) {
            v.sizes[size_t(i)] = q.value(i).toString().trimmed();
            // Columns 0 to 6 hold the sizes and 7 to 13 the quantities: the coat, i = 6, comes
            // from columns 6 and 13.
            v.quantities[size_t(i)] = q.value(i + 7).toInt();
        }
    return v;
}

void writeUniform(const QString& number, const UniformValues& v)
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    QVariantList values;
    // Binding is by position: the seven sizes go first, then the seven quantities, as in both
    // statements below.
    for (const QString& s : v.sizes) values << s.left(6);
    for (int n : v.quantities) values << n;
    const bool exists =
        db.scalar(QStringLiteral("select count(*) from qvuniform where u1comp = ? and u1number = ?"), {comp, number}).toInt() > 0;
    if (exists) {
        // The update takes its two key values after the 14 data values, because its where clause
        // comes last; the insert needs them in front.
        values << comp << number;
        db.exec(QStringLiteral("update qvuniform set u1shoes = ?, u1overalls = ?, u1hat = ?, u1shirt = ?, u1boots = ?, "
                               "u1gloves = ?, u1coat = ?, u1qshoes = ?, u1qover = ?, u1qhat = ?, u1qshirt = ?, u1qboots = ?, "
                               "u1qgloves = ?, u1qcoat = ? where u1comp = ? and u1number = ?"),
                values);
    } else {
        QVariantList binds{comp, number};
        binds << values;
        db.exec(QStringLiteral("insert into qvuniform (u1comp, u1number, %1, %2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(kSizeColumns), QLatin1String(kQuantityColumns)),
                binds);
    }
}

int emptyUniforms()
{
    Database& db = dm().ibquorin;
    // Counted before the delete, as afterwards the count would be 0.
    const int n = db.scalar(QStringLiteral("select count(*) from qvuniform where u1comp = ?"), {ctx().c2comp}).toInt();
    db.exec(QStringLiteral("delete from qvuniform where u1comp = ?"), {ctx().c2comp});
    return n;
}

} // namespace qv
