#include "payroll/rules/employeeworking.h"

#include "common/session.h"

namespace qv {

namespace {

struct Working {
    quint64 current = 0;   // 0 outside a working
    quint64 last = 0;      // the last number given
};

Working& working() { return currentSession().kept<Working>(); }

} // namespace

quint64 employeeworking() { return working().current; }

EmployeeWorkingScope::EmployeeWorkingScope()
{
    Working& w = working();
    w.current = ++w.last;
}

EmployeeWorkingScope::~EmployeeWorkingScope() { working().current = 0; }

} // namespace qv
