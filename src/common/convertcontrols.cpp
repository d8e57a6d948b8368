/*
 * Converts the control totals between currencies in two separate ways. n576convertcontrols has the
 * database rewrite the stored ZWG columns period by period, inside a run transaction, while
 * w01convertcontrols leaves the table alone and returns converted copies for reports, using
 * convertControlAmount for each figure. n428rdusdflags reads the currency marks of the
 * company-total rows into a grid by code and period. The company, and for the first and last of
 * these the year and periods, come from the shared context.
 */
#include "common/convertcontrols.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/tablehelpers.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

using tablehelpers::db;

// c7zigused of the period's company-total row: "Y" after 2024, else the row's mark ("N" when it
// holds none or there is no row).
QString periodZigUsed(int year, int period)
{
    // The year decides on its own here, so the row isn't read after 2024.
    if (year > 2024) return QStringLiteral("Y");
    const QVariant v = db().scalar(QStringLiteral("select c7zigused from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                                   {ctx().c2comp, year, period});
    // A missing row and an empty mark both come out as an empty text, hence one test for both.
    const QString mark = v.toString().trimmed();
    return mark.isEmpty() ? QStringLiteral("N") : mark;
}

} // namespace

void n576convertcontrols(const QString& localconvert)
{
    Context& c = ctx();
    // The divisor stays text and is placed in the statement as written, so the division is done by
    // the database.
    const QString divisor = QString::fromLatin1(kZigDivisor);
    RunTransaction run;
    c.c7ppt = QStringLiteral("999");
    // The second limit keeps the period inside the periodprezig array when toperiod is larger.
    for (int period = 1; period <= c.toperiod && period < int(c.periodprezig.size()); ++period) {
        c.viewperiod = period;
        // The period's own company-total row, not what an earlier caller left.
        c.zigused = periodZigUsed(c.viewyear, period);
        const bool zig = c.periodprezig[size_t(period)] == QLatin1String("Y");
        const bool usdOnly = c.periodcurrency[size_t(period)] == QLatin1String("A");
        // A ZiG-marked period not paid in "A" with zigused "Y" is skipped under localconvert "N",
        // but converted under "Y".
        if (!zig || usdOnly || !(c.zigused == QLatin1String("N") || localconvert == QLatin1String("Y"))) continue;
        // "a" makes c6azwl from c6aamt and "d" makes c6dzwl from c6damt. The source columns aren't
        // changed, so running it twice gives the same figures as once.
        for (const char* side : {"a", "d"})
            db().exec(QStringLiteral("update qvcontrol set c6%1zwl = cast((c6%1amt / %2) as numeric(10,2)) where c6comp = ? and c6taxyear = ? "
                                     "and c6period = ?")
                          .arg(QLatin1String(side), divisor),
                      {c.c2comp, c.viewyear, period});
    }
    // Reached only after the last period, so a statement that throws leaves the run uncommitted
    // here.
    run.commit();
}

bool convertControlAmount(const QString& mode, double rate, double amount, double* converted)
{
    const QString m = mode.trimmed();
    if (m == QLatin1String("N") || m == QLatin1String("A")) {
        // Guards the division, and leaves *converted untouched. At a rate of 25 an amount of 100
        // becomes 4.00 under "N" and 2500.00 under "A".
        if (rate == 0) return false;
        *converted = double(b10cents(m == QLatin1String("N") ? (long double)amount / rate : (long double)amount * rate));
        return true;
    }
    *converted = amount;
    return true;
}

std::vector<ConvertedControl> w01convertcontrols(int year, int period, const QString& ppt, const QString& mode, double crossrate)
{
    std::vector<ConvertedControl> rows;
    QString sql = QStringLiteral("select c6ppt, c6seq, c6acode, c6dcode, c6aamt, c6damt from qvcontrol where c6comp = ? and c6taxyear = ? "
                                 "and c6period = ?");
    // The values stand in the order of the question marks, so the pay point has to be added last,
    // along with its condition.
    QVariantList binds{ctx().c2comp, year, period};
    if (!ppt.isEmpty()) {
        sql += QStringLiteral(" and c6ppt = ?");
        binds << ppt;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by c6ppt, c6seq"), binds);
    while (q.next()) {
        ConvertedControl r;
        r.ppt = q.value(0).toString().trimmed();
        r.seq = q.value(1).toInt();
        r.acode = q.value(2).toInt();
        r.dcode = q.value(3).toInt();
        const double aamt = q.value(4).toDouble(), damt = q.value(5).toDouble();
        r.aamt = aamt;
        r.damt = damt;
        double ca = 0, cd = 0;
        // Both amounts share one mode and rate, so they succeed or fail together. On failure the
        // row is still returned, with its stored amounts and zeros as converted ones.
        r.converted = convertControlAmount(mode, crossrate, aamt, &ca) && convertControlAmount(mode, crossrate, damt, &cd);
        if (r.converted) {
            r.convertedaamt = ca;
            r.converteddamt = cd;
        }
        rows.push_back(r);
    }
    return rows;
}

UsdFlags n428rdusdflags()
{
    const Context& c = ctx();
    UsdFlags f;
    // Entries 0 to 200 are the periods; the grid's 422 rows are indexed by code directly.
    std::array<QString, 201> no;
    no.fill(QStringLiteral("N"));
    f.allow.assign(422, no);
    f.dedn.assign(422, no);
    // The requested periods are emptied first and then filled from the rows found, which keeps "no
    // such row" (empty) apart from "not asked for" ("N").
    for (int code = 1; code <= 400; ++code)
        for (int p = c.fromperiod; p <= c.toperiod && p < 201; ++p) {
            if (p < 0) continue;
            f.allow[size_t(code)][size_t(p)].clear();
            f.dedn[size_t(code)][size_t(p)].clear();
        }
    QSqlQuery q = db().exec(QStringLiteral("select c6seq, c6period, c6amoney, c6dmoney from qvcontrol where c6comp = ? and c6taxyear = ? "
                                           "and c6period >= ? and c6period <= ? and c6ppt = '999' and c6seq >= 1 and c6seq <= 400"),
                            {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        const int code = q.value(0).toInt(), p = q.value(1).toInt();
        // The query limits codes to 1 to 400, but its periods come from the context, so they are
        // checked before they index the array.
        if (p < 0 || p > 200) continue;
        f.allow[size_t(code)][size_t(p)] = q.value(2).toString().trimmed();
        f.dedn[size_t(code)][size_t(p)] = q.value(3).toString().trimmed();
    }
    return f;
}

} // namespace qv
