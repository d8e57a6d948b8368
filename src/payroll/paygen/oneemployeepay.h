#pragma once
// The pay run for one employee, as the monetary details screen asks for it: the employee's net
// pay with his figures as they stand, or the basic pay that gives his required net pay. The run
// is the pay generation's one-employee run in a transaction of its own that holds the company's
// major-run lock: it commits whole or not at all.
#include "payroll/paygen/paygen.h"

#include <QString>

namespace qv {

enum class OneEmployeeRun { NetPay, BasicFromNet };

// Runs pay generation for employee `number` (ctx().c2comp). The caller has committed its own
// work first. A lock that another run holds is met with the full run's override question: after
// an override the employee is calculated. Refused (nothing written) when the lock stays held or a
// check refuses the run; Failed when the run failed (rolled back, the failures shown); Finished when committed.
// The run switches of paygen() are back to a full run afterwards.
PayGenOutcome runOneEmployeePay(const QString& number, OneEmployeeRun kind);

} // namespace qv
