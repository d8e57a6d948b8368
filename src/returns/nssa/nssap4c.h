#pragma once
// The NSSA P4C return of additions and terminations: the employees who joined (or left) in one pay
// period of a tax year, with their NSSA numbers, dates, this month's NSSA (employee plus employer,
// QVMONEY) and the year's NSSA up to the chosen period (QVTRAN), both stored on the employee's
// master record (m1amount1, m1amount2) in one transaction and printed from the figures of that run.
//
// A period's additions are the employees whose start day (terminations: end day) of the viewed tax
// year falls after the previous period's end day and on or before the chosen period's end day
// (day-of-year numbers; 0 before period 1 when period 0 has no end day). The year's NSSA is taken
// in the currency of the chosen period (US$ when its mode is "A", else ZWG): rows of periods paid in
// the other currency are converted at their own period's rate, and a rate of 0 there stops the run.
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Database;
class Progress;
}

namespace qv::nssa {

struct P4cOptions {
    QString comp;
    QString companyMode;       // p7flag122: the mode of a period without a letter of its own
    int year = 0, period = 1;
    bool terminated = false;   // "Terminated Employees"; else "New Employees"
};

struct P4cLine {
    QString ppt, number, surname, first, nssaNumber, idNumber, birth, start, end;
    long double mtd = 0, ytd = 0;
};

struct P4cResult {
    bool ok = false;
    QString failure;
    int firstDay = 0, lastDay = 0;  // the day-of-year window
    QString monthName;              // the month of the chosen period
    std::vector<P4cLine> lines;
};

// The name of the chosen period's month: the month with its number for periods 1 to 12, the month
// of the period's end day above 12 (empty when it has none).
QString p4cMonthName(int period, const QString& endDay);

P4cResult runP4c(Database& db, const P4cOptions& options, Progress* progress = nullptr);

struct P4cCaptions {
    QString company, nssaNumber, address1, address2, address3, payDate, updates, period, version;
    bool terminated = false;
};

class Tqvqep4cform : public LayoutForm {
public:
    Tqvqep4cform();
    void build(const P4cResult& r, const P4cCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::nssa
