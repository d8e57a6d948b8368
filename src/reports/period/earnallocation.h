#pragma once
// "Earnings Allocation Report": the current period's split of each current employee's time over
// several cost centres (QVMCOST), valued per row, and totalled per cost centre and for the company.
//
// Valuing a row (valueAllocation): normal amount = hours x rate; overtime of kind k = its hours x
// rate x the kind's multiplier (kinds 1 and 2 allowance codes 1 and 2, kinds 3 to 7 codes 63 to 67
// when their type is "O", else multiplier 0), divided by the hours per day when normal time is in
// days and overtime is not (multiplied when the other way round); a share of the employee's sundry
// earnings by the row's hours over his base (days plus the quantities of codes up to 2 and 62 to
// 67). Every amount is rounded to cents.
//
// The report never writes QVMCOST: the amounts the pay run stored there (which the cost analysis
// reads) stay as they are. Rows of current employees print with the values of this valuing; rows
// of others print with the amounts last stored.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace qv {

class Progress;

struct AllocationKinds {
    std::array<double, 8> multiplier{};   // 1..7
    std::array<QString, 8> footerLabel{}; // 1..7, the cost-centre footer's labels
    std::array<QString, 8> summaryLabel{};
};
// The kinds of the company's allowance codes 1, 2 and 63 to 67.
AllocationKinds allocationKinds(const QString& comp);

struct AllocationUnits {
    QString sw;        // C2SW: "S" salaried
    QString timehd;    // C2TIMEHD: "D" days
    QString otimehd;   // C2OTIMEHD
    double hpday = 0;  // C2HPDAY
};

struct AllocationEmployee {
    double rate = 0, days = 0, salary = 0;
    struct Earning {
        int code;
        double qty, amt;
    };
    std::vector<Earning> earnings;   // the current QVEARN lines
};

struct AllocationRow {
    QString number, name, cost;
    double hours = 0;
    std::array<double, 7> otime{};   // kinds 1..7
    double amt = 0;                  // normal time
    std::array<double, 7> otamt{};
    double samt = 0;                 // sundry share
    bool valued = false;             // valued by this run (a current employee)
};

// Values an employee's rows in place (see above).
void valueAllocation(const AllocationEmployee& e, const AllocationUnits& u, const AllocationKinds& k,
                     std::vector<AllocationRow>& rows);

struct AllocationOptions {
    QString comp;
    QString fromcost, tocost;   // empty: from the first, to the last
    bool newPage = false;       // a new page for each cost centre
};

struct AllocationResult {
    std::vector<AllocationRow> rows;   // in cost centre then employee order, cost centres of the range
    int read = 0;                      // current employees walked
};

// The rows of the report: every QVMCOST row of the company's cost centres in the range (not
// "zzzzzz"), current employees' rows valued. Reads only.
AllocationResult allocationRows(const AllocationOptions& o, Progress* progress = nullptr);

// The printed layout over `rows` (fields of allocationFields()).
rep::LayoutPtr allocationLayout(const AllocationOptions& o, const AllocationKinds& k);
std::unique_ptr<rep::MemoryRows> allocationMemoryRows(const AllocationResult& r, const QString& comp);

// The whole report to ctx().printmode ("P" preview, "F" PDF). False when nothing went out.
bool earningsAllocationReport(const AllocationOptions& o, AllocationResult* result = nullptr, Progress* progress = nullptr);

} // namespace qv
