#pragma once
// The pay periods of a tax year as the returns read them: each period's currency usage letter and
// US$ leave-rate mark from the company-total rows (QVCOTOTS, pay point "999"), and its cross rate
// from the pay calendar (QVCODATES; 1 when the period has no currency or no rate above 0).
#include <QString>
#include <vector>

namespace qv {
class Database;
}

namespace qv::zimra {

struct YearPeriod {
    QString letter;     // c7usenostra (the company's mode when the period has none)
    QString usdlrate;   // c7usdlrate
    double rate = 1.0;  // c3crossrate
};

// Periods 0 .. count-1 of the year; rows outside that range are passed over.
std::vector<YearPeriod> readYearPeriods(Database& db, const QString& comp, int year, const QString& companyMode, int count);

} // namespace qv::zimra
