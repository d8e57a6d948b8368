#pragma once
// Two small switches of the employee numbers and IDs, each one repair run of the open company:
//  - renumberedswitch: the parameter record says the employees carry new numbers (p7flag54 "Y",
//    so payslips may offer the old ones) and the lists sort by employee number again (p7flag103
//    "N"). No employee number changes. A company without a parameter record is left as it is.
//  - postlongids: every employee's ID number (QVMASTER m1idno) into p5longid of each of his
//    pay-master rows, employees but 99999, in ID-number order, values bound.
// The question is the caller's (the screens ask OK/Cancel, F9 asks nothing): none is asked here.
#include "repairs/repairrun.h"

#include <QString>
#include <functional>

namespace qv {

RepairOutcome renumberedswitch();

struct LongIdPost {
    int read = 0;      // employees read
    int posted = 0;    // employees whose pay-master rows took the ID
};

using LongIdShow = std::function<void(const QString& number, const QString& name, int read)>;

RepairOutcome postlongids(LongIdPost* result = nullptr, const LongIdShow& show = {});

} // namespace qv
