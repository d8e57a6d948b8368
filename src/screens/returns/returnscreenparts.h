#pragma once
// Pieces the NSSA and NEC return screens share: their boxes and buttons, the number of pay updates
// of a tax year, and the output of a filled layout (preview, PDF file or spreadsheet file).
#include "reports/reportlayout.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qv::retscr {

QLineEdit* box(QWidget* parent, const char* name, bool readOnly = true);
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& current);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);

// The periods updated in a tax year of the company (the last updated period; 0 when none).
int updatesOfYear(const QString& comp, int year);

// Sends a filled layout out: printmode "P" previews `printed`, "F" writes it as the PDF file
// <pdffolder>/<baseName>.pdf, "E" writes `sheet` as <csvfolder>/<baseName>.<outfileext> (csv, or xls
// when p7flag109 is "Y"). A failure is shown; `file` gets the file written.
bool sendLayout(const QString& printmode, rep::Layout& printed, rep::Layout* sheet, const QString& baseName,
                QString* file = nullptr);

} // namespace qv::retscr
