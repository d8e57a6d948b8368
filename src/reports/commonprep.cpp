/*
 * Two independent lookups over a company's period tables, with no state kept between calls. The
 * month list comes from one query, thinned out in code to distinct months, because the month is
 * known once the pay date has been parsed. The period search steps back with one small query per
 * period and crosses at most one year boundary. Missing data shortens the result and is not
 * reported as an error.
 */
#include "reports/commonprep.h"

#include "common/calendar.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {
const QString kTotals = QStringLiteral("999");
}

std::vector<ListedMonth> listmonths(const QString& comp, int viewyear, int yearupdates)
{
    std::vector<ListedMonth> months;
    // Each pay point has its own totals row; the company-total row stands for the period once.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select t.c7taxyear, t.c7period, d.c3payday from qvcotots t "
                       "join qvcodates d on d.c3comp = t.c7comp and d.c3year = t.c7taxyear and d.c3period = t.c7period "
                       "where t.c7comp = ? and t.c7ppt = ? and t.c7taxyear > ? "
                       "and ((t.c7taxyear = ? and t.c7period <= ?) or t.c7taxyear = ?) "
                       "and coalesce(t.c7finalfds, 'N') <> 'Y' and t.c7period between 1 and 100 and coalesce(t.c7bonusrun, 'N') <> 'Y' "
                       "order by t.c7taxyear desc, t.c7period desc"),
        {comp, kTotals, viewyear - 2, viewyear, yearupdates, viewyear - 1});
    // The limit counts distinct months kept, not rows read, so weekly pay with four or five rows a
    // month can still reach back twelve months.
    while (q.next() && months.size() < 12) {
        const DateParts d = splitDateParts(q.value(2).toString());
        if (!d.valid)
            continue;
        ListedMonth m;
        m.month = d.month;
        m.taxyear = q.value(0).toInt();
        m.caption = QStringLiteral("%1/%2").arg(d.month, 2, 10, QLatin1Char('0')).arg(d.year % 100, 2, 10, QLatin1Char('0'));
        // A month with several periods (weekly pay, a second run) is listed once.
        bool listed = false;
        // Rows come latest first, so a month keeps the tax year of its latest period.
        for (const ListedMonth& x : months)
            listed = listed || x.caption == m.caption;
        if (!listed)
            months.push_back(m);
    }
    return months;
}

std::array<YearPeriod, 3> findlast3periods(const QString& comp, int taxyear, int currentperiod, bool generated,
                                           int yearupdates)
{
    std::array<YearPeriod, 3> found;
    for (YearPeriod& p : found)
        p = {taxyear, 0};
    Database& db = dm().ibquorin;
    const auto lastPeriodOf = [&](int year) {
        // A year without rows gives a null maximum, read as 0, which ends the search.
        return db.scalar(QStringLiteral("select max(c3period) from qvcodates where c3comp = ? and c3year = ?"), {comp, year}).toInt();
    };
    int year = taxyear;
    int period = generated ? currentperiod : yearupdates;
    if (!generated && yearupdates < 2) {
        year = taxyear - 1;
        period = lastPeriodOf(year);
    }
    size_t count = 0;
    // Two tax years at most: the walk never leaves the year before.
    while (count < found.size() && period > 0 && year >= taxyear - 1) {
        QSqlQuery q = db.exec(QStringLiteral("select c3finalfds from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                              {comp, year, period});
        if (!q.next())
            break;
        if (q.value(0).toString() != QLatin1String("Y"))
            found[count++] = {year, period};
        // With tax year 2024 and period 2 generated, the walk tries 2024/2, 2024/1 and then the
        // last period of 2023. Reaching 0 in 2023 ends the loop.
        if (--period == 0 && year == taxyear) {
            --year;
            period = lastPeriodOf(year);
        }
    }
    return found;
}

} // namespace qv
