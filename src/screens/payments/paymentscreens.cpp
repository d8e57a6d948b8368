#include "screens/payments/paymentscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/payments/qvetransferscr.h"

namespace qv {

void installPaymentScreens()
{
    screens().registerScreen(QStringLiteral("Tqvetransfer"),
                             [](QWidget* parent) -> QDialog* { return new Tqvetransfer(parent); });
}

} // namespace qv
