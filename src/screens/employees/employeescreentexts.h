#pragma once
// The messages, masks and blank date that several employee screens share, one definition for all
// of them (a screen names the ones it uses: `using empscr::kSaveQuestion;` in its file-local
// namespace); the shared widget helpers are in employeescreenhelpers.h.
#include <QDate>
#include <QString>

namespace qv::empscr {

inline const QString kSaveQuestion = QStringLiteral("Do you want to save the changes you made? ");
inline const QString kPdfQuestion = QStringLiteral("Are you sure you want to Create this PDF?");
inline const QString kIdDuplicated = QStringLiteral("ID Number duplicated - please re-enter");
inline const QString kGridHint = QStringLiteral(
    "Scroll up or down till you see the employee you want to work on then click the Employee Number on the grid");
inline const QString kLookupHint = QStringLiteral("Click on Drop Down Arrow to see list of Employees");

// The masks of the amounts and quantities shown.
inline const QString kAmt = QStringLiteral("##,###,###,##0.00");
inline const QString kQtyMask = QStringLiteral("#,###,###,##0.000");

// The dates the pickers hold are "dd/mm/yyyy"; an empty picker shows its blank minimum (the screens
// name it kNoDate or kBlankDate).
inline const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
inline const QDate kNoDate{1900, 1, 1};
inline const QDate kBlankDate{1900, 1, 1};

} // namespace qv::empscr
