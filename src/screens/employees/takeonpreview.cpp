// The take-on sheets in the screen registry.
#include "screens/employees/takeonpreview.h"

#include "reports/masterfile/takeonsheets.h"
#include "screens/common/screenregistry.h"

namespace qv {

// Runs a sheet-producing function in place of a modal window: exec calls the function handed to
// the constructor and turns its answer into the dialog result, while installTakeOnSheets registers
// one factory per sheet name.
TakeOnPreview::TakeOnPreview(const QString& formName, std::function<bool()> output, QWidget* parent)
    : QDialog(parent), output_(std::move(output))
{
    setObjectName(formName.mid(1).toLower());   // "qvexmaster", "qvblankmaster"
    setWindowTitle(QStringLiteral("Masterfile Takeon Preview"));
}

int TakeOnPreview::exec()
{
    // An empty function counts as a sheet that did not go out, so the result is Rejected.
    wentOut_ = output_ && output_();
    setResult(wentOut_ ? QDialog::Accepted : QDialog::Rejected);
    return result();
}

void installTakeOnSheets()
{
    screens().registerScreen(QStringLiteral("Tqvexmaster"), [](QWidget* parent) -> QDialog* {
        return new TakeOnPreview(QStringLiteral("Tqvexmaster"), previewtakeonsheet, parent);
    });
    screens().registerScreen(QStringLiteral("Tqvblankmaster"), [](QWidget* parent) -> QDialog* {
        return new TakeOnPreview(QStringLiteral("Tqvblankmaster"), previewblanksheet, parent);
    });
}

} // namespace qv
