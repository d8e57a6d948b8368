#pragma once
// "Remove Duplicate PMaster Records": an employee should have one pay-master row, at the pay point
// of his master record. The run lists every surplus row of the open company's employees in the
// work table QVTEMP (t4comp, t4number, t4seq 1, 2, ..., t4ppt, t4name) and then removes each
// listed row whose pay point is not the employee's master pay point.
//
// Each employee's row at his master pay point is read first, so it is never listed and never
// removed; an employee without a master record, or without a row at his master pay point, keeps
// his first row (in pay-point order) and the listed rows of an employee without a master record
// stay. The list stays in QVTEMP after the run. One repair run: lock, one transaction, the
// question first.
#include "repairs/repairrun.h"

#include <QString>
#include <functional>

namespace qv {

struct PmasterDuplicates {
    int read = 0;      // pay-master rows read
    int listed = 0;    // surplus rows listed in QVTEMP
    int removed = 0;   // rows removed
};

// What the screen shows while the run reads: employee number, name and the count read so far.
using PmasterShow = std::function<void(const QString& number, const QString& name, int count)>;

RepairOutcome removeduplicatepmasters(PmasterDuplicates* result = nullptr, const PmasterShow& show = {});

} // namespace qv
