/*
 * Enters three payment dialogs in the screen registry, each under its name and with a small
 * function that makes a new dialog for the given parent; no dialog is constructed here.
 */
#include "screens/payments/paymentscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/payments/qvbanktfrscr.h"
#include "screens/payments/qvetransferscr.h"
#include "screens/payments/qvqcoinescr.h"

namespace qv {

void installPaymentScreens()
{
    screens().registerScreen(QStringLiteral("Tqvbanktfr"), [](QWidget* parent) -> QDialog* { return new Tqvbanktfr(parent); });
    screens().registerScreen(QStringLiteral("Tqvetransfer"),
                             [](QWidget* parent) -> QDialog* { return new Tqvetransfer(parent); });
    screens().registerScreen(QStringLiteral("Tqvqcoine"), [](QWidget* parent) -> QDialog* { return new Tqvqcoine(parent); });
}

} // namespace qv
