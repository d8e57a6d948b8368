#pragma once
// Controls shared by the input screens.
//
// The key filter of the number boxes of the input screens: digits, "+", ",", "-" and "." pass (only
// digits for a code box), backspace and the editing keys too; any other key that types something
// beeps, shows "Non Numeric Field" and is dropped (a box that takes no thousands separator drops ","
// too): the shared number-key check of screens/common/numberkeys.h. Enter moves to the next control, Esc closes the screen. Install one on each box
// (installEventFilter).
#include <QObject>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace qv {

inline constexpr const char* kNonNumericFieldText = "Non Numeric Field";

class NumericKeys : public QObject {
public:
    explicit NumericKeys(QDialog* screen, bool digitsOnly = false, bool comma = true);
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    QDialog* screen_;
    bool digitsOnly_, comma_;
};

// A box whose double-click steps through `cycle` (after the last entry, and from a text not in it,
// the first), then runs `after`.
void stepOnDoubleClick(QComboBox* box, const QStringList& cycle, std::function<void()> after = nullptr);

// An option box that takes typed text: a double-click steps through `items` (from the last, or a
// text not among them, to the first); a text typed that is not one of them becomes `fallback`.
void optionBox(QComboBox* box, const QStringList& items, const QString& fallback);

// A click in `box` (the mouse let go over it) runs `action`: the folder, pay-point and line-count
// boxes of the input screens. The filter belongs to the box.
void onClick(QWidget* box, std::function<void()> action);

// The shared "Change Excel Folder" dialog for `box`: true when a folder was chosen, which is then
// the company's csv folder and shown in the box; a dialog not built says so and gives false.
bool pickExcelFolder(QLineEdit* box);

// The spreadsheet files (*.csv, or those `mask` names) of `folder` listed by name in `files`, the
// list's own signals held meanwhile.
void listSheetFiles(QListWidget* files, const QString& folder, const QString& mask = QStringLiteral("*.csv"));
// The file picked in `files`: its path into `path` and the time it was last changed into
// `modified` (empty when the file is not there). False, and nothing shown, when none is picked.
bool takeSheetFile(QListWidget* files, const QString& folder, QLineEdit* path, QLineEdit* modified);

// Captioned boxes two to a row across `g` from its first row: each caption (an unnamed label of
// `screen`) in one column, its box in the next, in the order given (the tab order). Returns the
// number of boxes laid out.
int addPairedRows(QWidget* screen, QGridLayout* g, const std::vector<std::pair<const char*, QWidget*>>& rows);

// The foot of a screen that reads a spreadsheet file, added to `top`: "Files in Folder" over the
// folder's files (`flbcurrent`, taking the height left), then `btnread` ("Read &Excel File (F9)")
// at the left and `btnexit` (`exitCaption`) at the right. A file clicked, or moved to, runs `take`;
// the screen wires the buttons.
struct SheetFileFoot {
    QListWidget* files;
    QPushButton* read;
    QPushButton* exit;
};
SheetFileFoot addSheetFileFoot(QWidget* screen, QVBoxLayout* top, const QString& exitCaption, const std::function<void()>& take);

// The head of the cost-centre reports, across the four columns of `g` from its first row: the
// company the whole width; the tax year, updates, period and pay days left (`status`, four
// boxes); "From Cost Centre" and "To Cost Centre" with their boxes, and under them the lists they
// are picked from. Returns the first row under the head.
struct CostRangeHead {
    QLineEdit* company;
    QLineEdit* status[4];
    QLineEdit* from;
    QLineEdit* to;
    QTableWidget* fromList;
    QTableWidget* toList;
};
int addCostRangeHead(QWidget* screen, QGridLayout* g, const CostRangeHead& head);

// The shared pay-point choice into a screen's boxes: one pay point (`from` and its description),
// or a range when the "to" boxes are given too. A database failure is shown.
void choosePayPointBoxes(QLineEdit* from, QLineEdit* fromText, QLineEdit* to = nullptr, QLineEdit* toText = nullptr);

// Leaving a screen whose input makes the period's pay to be generated again: the pay-generated
// flag P7FLAG87 "N", stored at once (a failure is reported and the flag kept as it was).
void markPayNotGenerated();

} // namespace qv
