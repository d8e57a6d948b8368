// Grade categories: their rates worked out and their use.
#include "codes/categoryrates.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// Sums stay in long double until rounded, so narrowing to double comes last.
double r2(long double v) { return double(b10cents(v)); }
double r4(long double v) { return double(b09fourdec(v)); }

} // namespace

// Day 1 needs its own column because days minus one would give 0, already taken by no absence. So
// 0 gives c11day0, 1 gives c11day6, 2 gives c11day1 and 6 gives c11day5; negative days count as 0.
QString categoryRateColumn(int days)
{
    if (days == 1) return QStringLiteral("c11day6");
    return QStringLiteral("c11day") + QString::number(days <= 0 ? 0 : days - 1);
}

std::optional<CategoryWorkings> workCategory(double n, double g, double u, double x, double y,
                                             const std::array<double, 7>& rates)
{
    // Written as a negation so that a NaN is refused too.
    if (!(n > 0)) return std::nullopt;
    CategoryWorkings w;
    const long double N = n;
    // The daily rate is rounded to four decimals before multiplying, so the result can differ from
    // g: 100 over 173 gives 0.5780, and back 99.99.
    w.basic = r2((long double)r4(g / N) * N);
    w.usdMonthly = u;
    w.usdDaily = r2(u / N);
    w.zwlMonthly = w.basic - u;
    w.zwlDaily = r2(w.zwlMonthly / N);
    w.bankMonthly = r4((long double)w.zwlMonthly * x);
    w.bankDaily = r2(w.bankMonthly / N);
    w.marketMonthly = r4((long double)w.zwlMonthly * y);
    w.marketDaily = r2(w.marketMonthly / N);
    for (int k = 0; k <= 6; ++k) {
        CategoryWorkings::Row& row = w.rows[size_t(k)];
        const long double d = rates[size_t(k)];
        row.dailyAbove = double(d - w.usdDaily);
        row.monthlyBasic = r4((N - k) * d);
        row.monthlyAbove = r4((N - k) * (d - w.usdDaily));
        row.monthlyZwl = r4((N - k) * w.bankDaily);
    }
    return w;
}

QString categoryInUse(const QString& grade, const QString& cat)
{
    const int n = dm().ibquorin
                      .scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1grade = ? and m1cat = ?"),
                              {ctx().c2comp, grade, cat})
                      .toInt();
    // An empty result means that the category may be deleted.
    if (!n) return QString();
    return QStringLiteral("Cannot Delete Category %1 %2: it is used by %3 %4")
        .arg(grade.trimmed(), cat.trimmed())
        .arg(n)
        .arg(n == 1 ? QStringLiteral("employee") : QStringLiteral("employees"));
}

} // namespace qv
