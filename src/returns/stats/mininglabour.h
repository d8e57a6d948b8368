#pragma once
// The monthly mining labour return: the persons employed by sex, their gross earnings and the
// employer's contributions (pension, second pension, medical aid, NSSA, NEC, funeral) of the current
// period (QVMTD) or of a range of periods of a tax year (QVTRAN), the expatriates and the employees
// by country of birth; and its one-page layout "Mining Labour Return". Reads only.
#include "reports/engine/engineframe.h"

#include <QImage>
#include <QString>
#include <array>

namespace qv {
class Database;
}

namespace qv::stats {

struct MiningOptions {
    QString comp;
    bool range = false;          // false: the current period's month-to-date rows
    int year = 0, fromPeriod = 0, toPeriod = 0;
    QString masterFilter;        // condition on QVMASTER choosing the employees (already quoted)
};

// Country columns in the order of the return: Zimbabwean, R.S.A., Zambia, Malawi, Mozambique,
// U.K., Other (codes "Y" or empty, "S", "Z", "L", "M", "U", "N").
inline constexpr int kCountries = 7;

struct MiningFigures {
    int read = 0;                // employees walked
    int male = 0, female = 0, total = 0;
    long double gross = 0, contributions = 0;
    std::array<int, kCountries> countries{};
    int expatriates() const { return total - countries[0]; }
};

// The column of a country-of-birth code (-1: none of the seven).
int countryColumn(const QString& code);

// Counts an employee when one of his rows has a gross above 0 and adds every such row's gross
// and employer contributions.
MiningFigures countMiningStaff(Database& db, const MiningOptions& o);

struct MiningCaptions {
    QString program = QStringLiteral("Toskane"), company, address1, address2, address3, email, phone, cell, version, range,
            date, updates;
    QImage logo;
};

// QuickRep1: the one-page return with the figures in their labels (qrlamt1 .. qrlamt19).
class Tqvqgminingform : public LayoutForm {
public:
    Tqvqgminingform();
    void build(const MiningFigures& f, const MiningCaptions& c);
};

} // namespace qv::stats
