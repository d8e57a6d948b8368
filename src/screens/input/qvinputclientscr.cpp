/*
 * Adds a file-kind box to the general BankFileScreen dialog and turns its choice into a call of
 * import::runClientImport. The proposed file name, the question and the run itself are given to
 * the base class as overrides. The box's text is the only link between choice and run: runFile
 * reads it at the moment of the import.
 */
#include "screens/input/qvinputclientscr.h"

#include "common/context.h"
#include "input/clientimport.h"
#include "platform/progress.h"
#include "common/textfield.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kPersonal = QStringLiteral("Personal");
const QString kYtd = QStringLiteral("YTD");
} // namespace

Tqvinputclient::Tqvinputclient(QWidget* parent)
    : BankFileScreen(parent, "qvinputclient", QStringLiteral("Client Data Read: Personal Details and Year to Date Files"), false)
{
    cmbad = makeCombo(this, "cmbad", {kPersonal, kYtd}, ComboForm{.editable = true});
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Select Import Type"), this));
    row->addWidget(cmbad);
    row->addStretch();
    // The row goes in after the first item of the layout that the base class constructor has
    // already made.
    if (auto* top = qobject_cast<QVBoxLayout*>(layout())) top->insertLayout(1, row);
    ComboHandlers h;
    h.everyText = false;
    // A text that is neither kind reads the personal file: the box shows it so.
    h.change = [](TextField& box) {
        if (box.text() != kPersonal && box.text() != kYtd) box.setText(kPersonal);
    };
    // Any text other than "YTD" turns into "YTD".
    h.dblclick = [](TextField& box) { box.setText(box.text() == kYtd ? kPersonal : kYtd); };
    wireCombo(cmbad, std::move(h));
}

void Tqvinputclient::showEvent(QShowEvent* e)
{
    BankFileScreen::showEvent(e);
    // Set at the first showing only, so that a kind chosen later survives hiding and showing
    // again.
    if (!shown_) {
        shown_ = true;
        cmbad->setCurrentText(kYtd);
    }
}

QString Tqvinputclient::defaultName() const { return ctx().c2comp.trimmed() + QStringLiteral(" client"); }

QString Tqvinputclient::question() const { return QStringLiteral("You are about to Input Personal Details "); }

bool Tqvinputclient::runFile(const QString& path)
{
    // Only the exact text "YTD" gives the year-to-date kind; the rest is read as personal, the
    // same rule as in the change handler.
    const auto kind = cmbad->currentText() == kYtd ? import::ClientFile::YearToDate : import::ClientFile::Personal;
    return import::runClientImport(kind, path, &progress()).committed;
}

void installClientScreen()
{
    screens().registerScreen(QStringLiteral("Tqvinputclient"), [](QWidget* parent) -> QDialog* { return new Tqvinputclient(parent); });
}

} // namespace qv
