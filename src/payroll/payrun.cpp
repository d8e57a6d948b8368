/*
 * Fetches both register groups from the current session; clearing replaces the employee group
 * only.
 */
#include "payroll/payrun.h"

#include "common/session.h"

namespace qv {

PayRun& payrun() { return currentSession().kept<PayRun>(); }
PayEmployee& payemp() { return currentSession().kept<PayEmployee>(); }
void clearPayEmployee() { payemp() = PayEmployee{}; }

} // namespace qv
