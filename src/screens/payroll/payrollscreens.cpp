/*
 * Enters seven payroll dialogs in the screen registry, each under its class name with a small
 * function that creates it. No dialog is built here; that happens when such a function is called
 * with a parent widget.
 */
#include "screens/payroll/payrollscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/payroll/qvbackagricscr.h"
#include "screens/payroll/qvbackpayscr.h"
#include "screens/payroll/qvoldpaygenscr.h"
#include "screens/payroll/qvpaygenscr.h"
#include "screens/payroll/qvpayezimracalcscr.h"

namespace qv {

void installPayrollScreens()
{
    // The stated return type QDialog* gives the functions one common signature although each
    // creates a different class. The parent is passed on to the new dialog; the string is the
    // lookup key, so a caller has to use exactly this spelling.
    screens().registerScreen(QStringLiteral("Tqvbackagric"), [](QWidget* parent) -> QDialog* { return new Tqvbackagric(parent); });
    screens().registerScreen(QStringLiteral("Tqvbackpay"), [](QWidget* parent) -> QDialog* { return new Tqvbackpay(parent); });
    screens().registerScreen(QStringLiteral("Tqvpaygen"), [](QWidget* parent) -> QDialog* { return new Tqvpaygen(parent); });
    screens().registerScreen(QStringLiteral("Tqvoldpaygen"), [](QWidget* parent) -> QDialog* { return new Tqvoldpaygen(parent); });
    // The PAYE calculation screens.
    screens().registerScreen(QStringLiteral("Tqvpayeallnewcalc"), [](QWidget* parent) -> QDialog* { return new Tqvpayeallnewcalc(parent); });
    screens().registerScreen(QStringLiteral("Tqvpayezimracalc"), [](QWidget* parent) -> QDialog* { return new Tqvpayezimracalc(parent); });
    screens().registerScreen(QStringLiteral("Tqvpayaveragecalc"), [](QWidget* parent) -> QDialog* { return new Tqvpayaveragecalc(parent); });
}

} // namespace qv
