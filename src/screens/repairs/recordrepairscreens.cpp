/*
 * Ties each record-repair screen's name, as a string, to a small function that builds the dialog.
 * installRecordRepairScreens has to run before one of these screens is asked for by name.
 * Registering builds no dialog: that happens when a stored function is called, with the parent it
 * is then given, and the new dialog comes back as a plain QDialog pointer.
 */
#include "screens/repairs/recordrepairscreens.h"

#include "screens/common/screenregistry.h"
#include "screens/repairs/qvfixabsentscr.h"
#include "screens/repairs/qvfixcashinlieuscr.h"
#include "screens/repairs/qvfixdatescr.h"
#include "screens/repairs/qvfixlvebfscr.h"
#include "screens/repairs/qvfixmaxlvescr.h"
#include "screens/repairs/qvfixmoneyscr.h"
#include "screens/repairs/qvfixpmasterscr.h"
#include "screens/repairs/qvrenumberscr.h"
#include "screens/repairs/qvsplitnamescr.h"

namespace qv {

void installRecordRepairScreens()
{
    // The string is the key of the screen, so renaming a class here without the text that callers
    // look up would break the link with no compile error. The lambdas capture nothing and can
    // outlive this call.
    screens().registerScreen(QStringLiteral("Tqvfixpmaster"), [](QWidget* parent) -> QDialog* { return new Tqvfixpmaster(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixdate"), [](QWidget* parent) -> QDialog* { return new Tqvfixdate(parent); });
    screens().registerScreen(QStringLiteral("Tqvrenumber"), [](QWidget* parent) -> QDialog* { return new Tqvrenumber(parent); });
    screens().registerScreen(QStringLiteral("Tqvplongid"), [](QWidget* parent) -> QDialog* { return new Tqvplongid(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixmoney"), [](QWidget* parent) -> QDialog* { return new Tqvfixmoney(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixcashinlieu"), [](QWidget* parent) -> QDialog* { return new Tqvfixcashinlieu(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixlvebf"), [](QWidget* parent) -> QDialog* { return new Tqvfixlvebf(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixabsent"), [](QWidget* parent) -> QDialog* { return new Tqvfixabsent(parent); });
    screens().registerScreen(QStringLiteral("Tqvfixmaxlve"), [](QWidget* parent) -> QDialog* { return new Tqvfixmaxlve(parent); });
    screens().registerScreen(QStringLiteral("Tqvsplitname"), [](QWidget* parent) -> QDialog* { return new Tqvsplitname(parent); });
}

} // namespace qv
