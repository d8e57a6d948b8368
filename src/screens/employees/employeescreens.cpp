#include "screens/employees/employeescreens.h"

namespace qv {

void installEmployeeScreens()
{
    // Each screen of the folder registers itself through its own install function, called here.
}

} // namespace qv
