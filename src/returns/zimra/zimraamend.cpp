/*
 * Reads and stores ZIMRA's monthly amounts for an employee through SQL with bound values. Both
 * readers hand their row to one helper that takes four neighbouring columns by position, so the
 * select lists decide which amount lands in which field. Saving first looks for the row, then
 * updates or inserts it, resets the company's pay flag and commits last; an exception on the way
 * becomes the returned message.
 */
#include "returns/zimra/zimraamend.h"

#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv::zimra {

namespace {

// Takes four columns from index `first` on, in the order US$ amount, US$ levy, ZWG amount, ZWG
// levy; a select with another order would swap amounts without an error. A null column reads as 0.
ZimraMonthFigures figuresOf(const QSqlQuery& q, int first)
{
    ZimraMonthFigures f;
    f.usd = q.value(first).toDouble();
    f.uaids = q.value(first + 1).toDouble();
    f.zwg = q.value(first + 2).toDouble();
    f.zaids = q.value(first + 3).toDouble();
    return f;
}

} // namespace

ZimraMonthFigures readZimraMonth(Database& db, const QString& comp, const QString& number, int year, int month, bool* found)
{
    QSqlQuery q = db.exec(QStringLiteral("select z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids from qvzimratax "
                                         "where z2comp = ? and z2number = ? and z2year = ? and z2month = ?"),
                          {comp, number, year, month});
    const bool there = q.next();
    if (found) *found = there;
    return there ? figuresOf(q, 0) : ZimraMonthFigures{};
}

std::map<int, ZimraMonthFigures> readZimraYear(Database& db, const QString& comp, const QString& number, int year)
{
    // Months without a row get no entry here, so a caller must tell a missing month from one
    // holding zeros.
    std::map<int, ZimraMonthFigures> rows;
    QSqlQuery q = db.exec(QStringLiteral("select z2month, z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids from qvzimratax "
                                         "where z2comp = ? and z2number = ? and z2year = ? order by z2month"),
                          {comp, number, year});
    while (q.next()) rows[q.value(0).toInt()] = figuresOf(q, 1);
    return rows;
}

QString saveZimraMonth(Database& db, const QString& comp, const QString& number, int year, int month,
                       const ZimraMonthFigures& f)
{
    // Declared outside the try so that the message can report it; it still says N when the lookup
    // itself failed.
    bool found = false;
    try {
        RunTransaction run(db);
        found = db.scalar(QStringLiteral("select count(*) from qvzimratax where z2comp = ? and z2number = ? and z2year = ? "
                                         "and z2month = ?"),
                          {comp, number, year, month})
                    .toInt()
                > 0;
        // ZWG comes first here, unlike in the selects. Both statements below take these six values
        // and then the four keys, so one list serves both. US$ 100 with a levy of 3 stores 103 as
        // the US$ total.
        const QVariantList amounts{double(f.zwg), double(f.usd), double(f.uaids), double(f.zaids), double(f.usdTotal()),
                                   double(f.zwgTotal())};
        if (found) {
            db.exec(QStringLiteral("update qvzimratax set z2zimzwg = ?, z2zimusd = ?, z2zimuaids = ?, z2zimzaids = ?, "
                                   "z2zimrausd = ?, z2zimrazwg = ? where z2comp = ? and z2number = ? and z2year = ? and z2month = ?"),
                    amounts + QVariantList{comp, number, year, month});
        } else {
            db.exec(QStringLiteral("insert into qvzimratax (z2zimzwg, z2zimusd, z2zimuaids, z2zimzaids, z2zimrausd, z2zimrazwg, "
                                   "z2comp, z2number, z2year, z2month) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    amounts + QVariantList{comp, number, year, month});
        }
        // ZIMRA's figures feed pay generation: the period's pay has to be generated again.
        db.exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {comp});
        run.commit();
    } catch (const std::exception& e) {
        return QStringLiteral("qvzimrataxtbl Posting error Employee Number ") + number + QStringLiteral(" record found ")
               + (found ? QStringLiteral("Y") : QStringLiteral("N")) + QStringLiteral(" Year ") + QString::number(year)
               + QStringLiteral(" Month ") + QString::number(month) + QLatin1Char(' ') + failureCause(e);
    }
    return {};
}

} // namespace qv::zimra
