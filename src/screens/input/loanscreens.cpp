/*
 * Enters eight loan dialogs in the shared screen registry, each as a class name paired with a
 * lambda that builds it. No dialog is created here; one comes into being, with the parent it is
 * given, when its lambda runs.
 */
#include "screens/input/loanscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/input/qvdeloldloansscr.h"
#include "screens/input/qvelntranscr.h"
#include "screens/input/qvfixlntranscr.h"
#include "screens/input/qvinlntranscr.h"
#include "screens/input/qvleasyloanscr.h"
#include "screens/input/qvlntranscr.h"
#include "screens/input/qvloanintscr.h"
#include "screens/input/qvqgloancostscr.h"

namespace qv {

void installLoanScreens()
{
    // The name is plain text that the compiler does not compare with the class, so a renamed class
    // needs its string checked by hand. The QDialog* return type gives the lambdas one common
    // signature.
    screens().registerScreen(QStringLiteral("Tqvleasyloan"), [](QWidget* parent) -> QDialog* { return new Tqvleasyloan(parent); });
    screens().registerScreen(QStringLiteral("Tqvlntran"), [](QWidget* parent) -> QDialog* { return new Tqvlntran(parent); });
    screens().registerScreen(QStringLiteral("Tqvloanint"), [](QWidget* parent) -> QDialog* { return new Tqvloanint(parent); });
    screens().registerScreen(QStringLiteral("Tqvelntran"), [](QWidget* parent) -> QDialog* { return new Tqvelntran(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixlntran"), [](QWidget* parent) -> QDialog* { return new Tqvfixlntran(parent); });
    screens().registerScreen(QStringLiteral("Tqvinlntran"), [](QWidget* parent) -> QDialog* { return new Tqvinlntran(parent); });
    screens().registerScreen(QStringLiteral("Tqvqgloancost"), [](QWidget* parent) -> QDialog* { return new Tqvqgloancost(parent); });
    screens().registerScreen(QStringLiteral("Tqvdeloldloans"), [](QWidget* parent) -> QDialog* { return new Tqvdeloldloans(parent); });
}

} // namespace qv
