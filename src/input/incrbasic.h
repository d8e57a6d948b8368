#pragma once
// The increase (or decrease) of the basic salary or rate of pay of many employees at once: by a
// percentage, by an amount, or to a fixed amount, in the local currency, in US$ or in both.
//
// A run is one RunTransaction holding the major-run lock, with the pay-generated flag (p7flag87
// "N"): every employee's new pay and pay-master row, or nothing. A change that would leave any
// selected employee's salary or rate below 0 (a decrease above 100 %) is refused before anything is
// written, and the employees are named.
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

enum class IncrBy { Amount, Percentage, Fixed };
// Which pair changes: the currency box's choice; Hidden when the box is not shown (the company
// does not pay in both currencies): then only the local pair.
enum class IncrCurrency { Zig, Usd, Both, Hidden };

struct IncrRequest {
    bool salary = true;          // "Salary" (else "Rate")
    IncrBy by = IncrBy::Percentage;
    bool decrease = false;
    double value = 0;
    bool roundUp = false;        // up to the next whole unit (percentage of salaries only)
    IncrCurrency currency = IncrCurrency::Hidden;
    bool allPpts = true;
    QString ppt;
    bool allGrades = true;
    QString grade;
};

struct IncrPair {
    double salary = 0, rate = 0;
};

// One pair after the change (salary rounded to cents, rate to four decimals); `days` is m1days.
IncrPair increasedPair(IncrPair p, double days, const IncrRequest& r);

// Is the currency box shown (mode "E" and the settings switch q1flag25 "Y")?
bool incrCurrencyShown();
// Does the typed text match the company's supervisor password (stored hashed)?
bool incrPasswordMatches(const QString& typed);

struct IncrOutcome {
    bool ran = false;
    QString failure;             // the failure or refusal shown
    int read = 0, changed = 0;
    QStringList negative;        // employees whose pay would have gone below 0
};

IncrOutcome runIncrease(const IncrRequest& r, Progress* progress = nullptr);

} // namespace qv
