#include "screens/payroll/payrollscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/payroll/qvbackagricscr.h"

namespace qv {

void installPayrollScreens()
{
    screens().registerScreen(QStringLiteral("Tqvbackagric"), [](QWidget* parent) -> QDialog* { return new Tqvbackagric(parent); });
}

} // namespace qv
