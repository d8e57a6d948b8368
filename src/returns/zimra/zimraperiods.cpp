/*
 * Loads a tax year's pay periods into one vector indexed by period number, and judges from an
 * entry whether a 2024 amount is restated from ZWL to ZiG. readYearPeriods fills the entries in
 * two passes, company totals first and pay calendar second, so restatedInZig needs no query of its
 * own. The employee keys of the pay-point map go through numberText, and a caller must look them
 * up in that same form.
 */
#include "returns/zimra/zimraperiods.h"

#include "common/amounts.h"
#include "common/release.h"
#include "db/database.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv::zimra {

std::vector<YearPeriod> readYearPeriods(Database& db, const QString& comp, int year, const QString& companyMode, int count)
{
    // A negative count gives an empty vector; the range checks below then pass over every row.
    std::vector<YearPeriod> periods(size_t(std::max(count, 0)), YearPeriod{companyMode, QString(), 1.0});
    QSqlQuery q = db.exec(QStringLiteral("select c7period, c7usenostra, c7usdlrate, c7zigused from qvcotots where c7comp = ? "
                                         "and c7ppt = '999' and c7taxyear = ?"),
                          {comp, year});
    std::vector<bool> hasRow(periods.size(), false);
    while (q.next()) {
        const int p = q.value(0).toInt();
        if (p < 0 || p >= count)
            continue;
        const QString letter = q.value(1).toString().trimmed();
        // A blank letter leaves the company's mode from the initial fill in place.
        if (!letter.isEmpty())
            periods[size_t(p)].letter = letter;
        periods[size_t(p)].usdlrate = q.value(2).toString().trimmed();
        const QString zig = q.value(3).toString().trimmed();
        periods[size_t(p)].preZig = year == 2024 && (zig.isEmpty() || zig == QLatin1String("N"));
        hasRow[size_t(p)] = true;
    }
    if (year == 2024) {
        const bool keptOnZwl = isPreZigCompany(comp);
        // Period 0 is left out. With a count of 13, a missing row for period 2 sets the mark,
        // while a missing row for period 4 does not.
        for (int p = 1; p <= 3 && p < count; ++p)
            if (!hasRow[size_t(p)] || keptOnZwl)
                periods[size_t(p)].preZig = true;
    }
    QSqlQuery r = db.exec(QStringLiteral("select c3period, c3crossrate from qvcodates where c3comp = ? and "
                                         "c3year = ?"),
                          {comp, year});
    while (r.next()) {
        const int p = r.value(0).toInt();
        if (p < 0 || p >= count)
            continue;
        // The rate the pay run converted the period at: its cross rate whatever its currency letter
        // (the take-on writes period 1 without one), 1 only when the period has no rate.
        const double rate = r.value(1).toDouble();
        periods[size_t(p)].rate = rate > 0 ? rate : 1.0;
    }
    return periods;
}

// 24987.242 ZWL becomes 10.00 ZiG.
long double zwlToZig(long double amount) { return b10cents(amount / 2498.7242L); }

bool restatedInZig(const YearPeriod& period, bool allowance, const QString& type, int code, const QString& usdFlag)
{
    if (!period.preZig)
        return false;
    const QString& l = period.letter;
    // Code 220 in a period lettered "N" is restated unless its leave-rate mark is "U"; code 221 is
    // not.
    if (allowance && type == QLatin1String("C") && l != QLatin1String("A"))
        return code < 221 && period.usdlrate != QLatin1String("U");
    return l == QLatin1String("N")
           || (usdFlag != QLatin1String("Y") && (l == QLatin1String("E") || l == QLatin1String("C")));
}

// The one key of every report's employee walk.
QString numberText(const QVariant& v) { return reportshared::numberKey(v); }

std::map<QString, QString> payMasterPayPoints(Database& db, const QString& comp)
{
    std::map<QString, QString> out;
    QSqlQuery q = db.exec(QStringLiteral("select p5number, p5ppt from qvpmaster where p5comp = ?"), {comp});
    while (q.next())
        out[numberText(q.value(0))] = q.value(1).toString();
    return out;
}

} // namespace qv::zimra
