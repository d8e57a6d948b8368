#pragma once
// Values rebuilt or set from other stored values of the open company (the multi-mode repair
// screen, modes 5, 6 and 15). Each is one repair run (repairs/repairrun.h): whole or nothing,
// the company in every statement.
//
// "Import Earnings" (pcentearnings, mode 5): for each current employee, one year-to-date
// allowance row of the current period per earning (sequence 1, 2, ... per employee); an earning
// whose code is paid in US$ is split by the company's US$ percentage into a local row under its
// code (the local share at the period's cross rate) and a US$ row under its companion code (code
// + 220; + 120 before 2022), made when missing. A row whose key exists is never amended.
//
// "Correct the Missing Code 100" (createallow100, mode 6): for each pay-period row of the viewed
// year in the period range with a US$ salary, the allowance-100 row of sequence 24 of that period
// when missing (the period holds no allowance-100 row, and nothing at sequence 24), with the cost
// centre and pay point of the row's own employee; a row whose employee is not on file is passed
// over and named.
//
// "Setup Tax Indicator" (settaxindicator, mode 15): each current employee's two tax indicators
// become "D" and his fixed tax amounts this period's PAYE (QVMTD); an employee without a QVMTD row
// keeps his indicators and amounts and is named.
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>

namespace qv {

struct DerivedResult {
    int read = 0;
    int written = 0;
    QStringList passedOver;
};

// The companion code of a US$ share of allowance `code` in tax year `year`.
int companionCode(int code, int year);

RepairOutcome pcentearnings(DerivedResult* result = nullptr);
RepairOutcome createallow100(int fromPeriod, int toPeriod, DerivedResult* result = nullptr);
RepairOutcome settaxindicator(DerivedResult* result = nullptr);

} // namespace qv
