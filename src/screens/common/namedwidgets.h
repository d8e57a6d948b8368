#pragma once
// The plain controls a screen builds in code, each named so that the screen's handlers and the
// tests find it by name.
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

QLineEdit* makeEdit(QWidget* parent, const char* name, bool readOnly);
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption);
// A list the operator picks one row of: cells never edited in place.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QStringList& heads);
// An image button: its hint is its text and its tooltip.
QToolButton* makeImage(QWidget* parent, const char* name, const char* hint);
// A button that Enter in a field does not press.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
// A new last row of text cells.
void appendGridRow(QTableWidget* grid, const QStringList& cells);

} // namespace qv
