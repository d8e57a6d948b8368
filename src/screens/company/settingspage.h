#pragma once
// The page the company's settings screens (Company Details, System Settings, Unusual Company
// Flags) lay their fields on: named "pnlpage" (the screen keeps it in a scroll area), the company
// heading in sky blue on its top line, then a row of columns of fields, each kept to the top.
// These screens and Currency Flags put their page over the save-and-exit row the same way.
#include "screens/common/savebar.h"
#include "screens/common/screenframe.h"

#include <QList>

class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace qv {

struct SettingsPage {
    QWidget* page = nullptr;
    CompanyHeading company;
    QLabel* version = nullptr;      // "lblversion" at the end of the top line, where asked for
    QHBoxLayout* row = nullptr;     // the row of columns (a screen may add a widget of its own)
    QList<QVBoxLayout*> columns;
};
// Without the version label the heading's two edits stand side by side at their own widths; with
// it the name takes the width left and the label follows.
enum class VersionLabel { None, Shown };
SettingsPage makeSettingsPage(QWidget* screen, int columns, VersionLabel version = VersionLabel::None);

// The screen's layout: `page` in a scroll area taking the height, the save-and-exit row below it
// always in view. Returns the row's buttons (made after the page's fields, so Tab reaches them last).
SaveExitBar placeSettingsPage(QDialog* screen, QWidget* page, const QString& exitCaption);

} // namespace qv
