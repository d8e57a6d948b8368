#pragma once
// One pay period's history rows of the open company carried between two databases of the company
// through comma-separated transfer files (the multi-mode repair screen, modes 7 to 10), and the
// removal of one employee's rows of one period ("Remove Records").
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>

namespace qv {

// The rows "Remove Records" would remove of employee `number` in `period` of the viewed year.
struct PeriodRows {
    int trans = 0, allows = 0, dedns = 0;
};
PeriodRows periodrowsof(const QString& number, int period);

// "Remove Records": asks first, naming the employee, the period and the rows, then removes his
// QVTRAN row and his QVYTDALLOW and QVYTDDEDN rows of that period of the viewed year, in one run.
RepairOutcome removeperiodrows(const QString& number, const QString& name, int period, PeriodRows* removed = nullptr);

} // namespace qv
