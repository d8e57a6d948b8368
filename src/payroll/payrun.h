#pragma once
// The registers of the pay calculation. The rules are parameterless, as the calculation has
// always been: they read and write the company context (ctx(): company, period and the current
// employee's record) and these two groups of registers.
//   PayRun       what one run (or one calculation screen) keeps from employee to employee
//   PayEmployee  the working values of the employee being calculated; cleared for each employee
// Both belong to the company session, so a test or a second company starts from zero.
#include <QString>

namespace qv {

struct PayRun {
};

struct PayEmployee {
};

PayRun& payrun();
PayEmployee& payemp();
// A fresh set of employee registers (the run calls it before each employee).
void clearPayEmployee();

} // namespace qv
