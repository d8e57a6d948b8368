#include "payroll/rules/payrun.h"

#include "common/session.h"

namespace qv {

PayRun& payrun() { return currentSession().kept<PayRun>(); }
PayEmployee& payemp() { return currentSession().kept<PayEmployee>(); }

// The employee's figures set back to their starting values. PayEmployee is large (its period
// tables of texts alone are some 40 KB): the values are copied from one kept fresh instance, which
// spares each employee the clearing, construction and destruction of a temporary one. The fresh
// instance holds only literal texts and zeros, so it serves every session alike.
void clearPayEmployee()
{
    static const PayEmployee fresh{};
    payemp() = fresh;
}

} // namespace qv
