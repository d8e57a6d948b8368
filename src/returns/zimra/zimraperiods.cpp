#include "returns/zimra/zimraperiods.h"

#include "db/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv::zimra {

std::vector<YearPeriod> readYearPeriods(Database& db, const QString& comp, int year, const QString& companyMode, int count)
{
    std::vector<YearPeriod> periods(size_t(std::max(count, 0)), YearPeriod{companyMode, QString(), 1.0});
    QSqlQuery q = db.exec(QStringLiteral("select c7period, c7usenostra, c7usdlrate from qvcotots where c7comp = ? and "
                                         "c7ppt = '999' and c7taxyear = ?"),
                          {comp, year});
    while (q.next()) {
        const int p = q.value(0).toInt();
        if (p < 0 || p >= count)
            continue;
        const QString letter = q.value(1).toString().trimmed();
        if (!letter.isEmpty())
            periods[size_t(p)].letter = letter;
        periods[size_t(p)].usdlrate = q.value(2).toString().trimmed();
    }
    QSqlQuery r = db.exec(QStringLiteral("select c3period, c3crossrate, c3currency from qvcodates where c3comp = ? and "
                                         "c3year = ?"),
                          {comp, year});
    while (r.next()) {
        const int p = r.value(0).toInt();
        if (p < 0 || p >= count)
            continue;
        const double rate = r.value(1).toDouble();
        periods[size_t(p)].rate = (r.value(2).toString().trimmed().isEmpty() || rate <= 0) ? 1.0 : rate;
    }
    return periods;
}

} // namespace qv::zimra
