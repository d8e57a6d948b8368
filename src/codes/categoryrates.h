#pragma once
// Grade categories (QVCAT): the daily US$ basic rates of a category for 0 to 6 days absent and
// what they come to for a month beside the grade's minimum, and whether a category is in use.
#include <QString>

#include <array>
#include <optional>

namespace qv {

// The column of QVCAT that holds the rate for `days` absent (0..6): the 1-day rate is kept in
// c11day6, every other rate at its number of days minus one ("c11day0" for none).
QString categoryRateColumn(int days);

struct CategoryWorkings {
    double basic = 0;            // B: the grade's minimum through its daily rate, to cents
    double usdMonthly = 0, usdDaily = 0;      // the NEC US$ part U and u
    double zwlMonthly = 0, zwlDaily = 0;      // Z = B - U and its daily part
    double bankMonthly = 0, bankDaily = 0;    // Z at the bank rate, and its daily part b
    double marketMonthly = 0, marketDaily = 0;
    struct Row {
        double dailyAbove = 0;   // the rate less u
        double monthlyBasic = 0; // (N - k) x rate
        double monthlyAbove = 0; // (N - k) x (rate - u)
        double monthlyZwl = 0;   // (N - k) x b
    };
    std::array<Row, 7> rows{};   // by days absent
};

// The workings of a category with normal time `n`, grade minimum `g` and US$ portion `u`, bank
// rate `x`, market rate `y` and the rates by days absent. Empty when the normal time is not
// above 0 (nothing is divided by it).
std::optional<CategoryWorkings> workCategory(double n, double g, double u, double x, double y,
                                             const std::array<double, 7>& rates);

// A category of this company's grade still given to its employees (M1GRADE and M1CAT): the
// refusal of its delete, else "".
QString categoryInUse(const QString& grade, const QString& cat);

} // namespace qv
