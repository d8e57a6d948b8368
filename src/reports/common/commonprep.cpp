/*
 * Prepares data for report runs in three independent routines. Two only read: listmonths() folds
 * one ordered query into months, while findlast3periods() steps back with a query for each period.
 * rebuildmedaidmaster() writes: it empties the company's two membership tables, then hands each
 * qualifying employee to a writer routine through fields of the shared Context. Its deletes and
 * new rows belong together, so after a false result the caller has to roll back.
 */
#include "reports/common/commonprep.h"
#include "reports/common/commonrecords.h"

#include "common/calendar.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/memberlists.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {
const QString kPrepTotals = QStringLiteral("999");
}

// For viewyear 2024 with 3 updates the query takes periods 1 to 3 of 2024 and periods 1 to 100 of
// 2023. Null run marks count as "N", so such rows stay in the list.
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
        {comp, kPrepTotals, viewyear - 2, viewyear, yearupdates, viewyear - 1});
    // The limit counts months kept, not rows read, so repeated months and unreadable pay dates use
    // up no places.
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
        for (const ListedMonth& x : months)
            listed = listed || x.caption == m.caption;
        // Rows come latest first, so the entry that stays carries the tax year of the month's
        // latest period.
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
    // For a year without periods max() is null, which reads as 0 and ends the walk.
    const auto lastPeriodOf = [&](int year) {
        return db.scalar(QStringLiteral("select max(c3period) from qvcodates where c3comp = ? and c3year = ?"), {comp, year}).toInt();
    };
    int year = taxyear;
    int period = generated ? currentperiod : yearupdates;
    // With 0 or 1 updates the walk starts in the year before, so period 1 of the tax year is then
    // not looked at.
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
        // From period 1 of 2024 the step goes to the last period of 2023, say 12. In that earlier
        // year reaching 0 ends the loop instead.
        if (--period == 0 && year == taxyear) {
            --year;
            period = lastPeriodOf(year);
        }
    }
    return found;
}

bool rebuildmedaidmaster(int reportno, const QString& currencybox, const QString& chosenmedaid, std::vector<MedaidScheme>& list)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    list.clear();
    QSqlQuery pairs = db.exec(QStringLiteral("select s.m6medaid, s.m6scheme from qvmedaid a join qvmscheme s on s.m6comp = a.m4comp "
                                             "and s.m6medaid = a.m4medaid where a.m4comp = ? order by a.m4medaid, s.m6scheme"),
                              {c.c2comp});
    // The key joins both codes untrimmed, as does the one given to markmedscheme() below; change
    // the two together.
    while (pairs.next())
        list.push_back({pairs.value(0).toString() + pairs.value(1).toString(), QStringLiteral("N")});

    db.exec(QStringLiteral("delete from qvmsmmaster where m8comp = ?"), {c.c2comp});
    db.exec(QStringLiteral("delete from qvmedmaster where m7comp = ?"), {c.c2comp});
    for (Table* t : {&dm().qvmsmcmastertbl, &dm().qvmedcmastertbl, &dm().qvmsmmastertbl, &dm().qvmedmastertbl})
        if (t->isActive())
            t->refresh();

    const bool twoCurrencies = c.p7flag122 == QLatin1String("E");
    const bool zwgCounts = currencybox == QLatin1String("ZWG") || !twoCurrencies;
    const bool usdCounts = currencybox == QLatin1String("US$") || twoCurrencies;
    c.tbacount = 0;
    // Cleared before the loop because report 43 tests it after each write, and a "Y" left from an
    // earlier run could stop this one at its first employee.
    c.mspostfailed = QStringLiteral("N");
    QSqlQuery q = db.exec(QStringLiteral("select m3number, m3medaide, m3medaidc, m3medaiddep, m3nstmedaide, m3nstmedaidc, "
                                         "m3umedaiddep, m3empmedaid, m3scheme, m3medaidno from qvmtd where m3comp = ? "
                                         "order by m3number"),
                          {c.c2comp});
    while (q.next()) {
        const auto amt = [&](int i) { return q.value(i).toDouble(); };
        // A negative amount qualifies as well, since the test is for non-zero; a null column reads
        // as 0.
        const bool zwg = amt(1) != 0 || amt(2) != 0 || amt(3) != 0;
        const bool usd = amt(4) != 0 || amt(5) != 0 || amt(6) != 0;
        if (!((zwg && zwgCounts) || (usd && usdCounts)))
            continue;
        const QString medaid = q.value(7).toString();
        if (!chosenmedaid.trimmed().isEmpty() && medaid.trimmed() != chosenmedaid.trimmed())
            continue;
        // The writers take no arguments, so the row's values must be in the Context before either
        // is called.
        c.m1number = q.value(0).toString();
        c.m1mscheme = q.value(8).toString();
        c.m1medaidno = q.value(9).toString().trimmed();
        markmedscheme(list, medaid + c.m1mscheme);
        if (reportno == 43) {
            c.medaidkey = medaid;
            c.foundflag = QStringLiteral("Y");
            b48writemsmmaster();
            // This writer reports failure through the Context flag, the other one through its
            // return value.
            if (c.mspostfailed == QLatin1String("Y")) {
                dialogs().message(QStringLiteral("Posting Error Employee ") + c.m1number + QStringLiteral(" medaid ") + medaid);
                return false;
            }
        } else {
            c.medaidcode = medaid;
            if (!b47writemedmaster())
                return false;
        }
    }
    return true;
}

} // namespace qv
