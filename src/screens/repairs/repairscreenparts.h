#pragma once
// What the record-repair screens build alike: a read-only box with its caption in a grid row, and
// the row of the run button and "E&xit Program (Esc)".
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qv {

// A read-only box named `name` with `caption` beside it in the next row of `grid` (row counts on);
// the caption is named `labelName` where the screen finds it by name, unnamed otherwise.
QLineEdit* captionedBox(QWidget* parent, QGridLayout* grid, int& row, const char* name, const QString& caption, QLabel** label = nullptr,
                        const char* labelName = nullptr);

struct RunButtons {
    QPushButton* run = nullptr;
    QPushButton* exit = nullptr;
};
// The run button (`runName`, `runCaption`) and the exit button "btnexit", neither a default
// button, in a row added to `layout`.
RunButtons addRunButtons(QWidget* parent, QBoxLayout* layout, const char* runName, const QString& runCaption);

} // namespace qv
