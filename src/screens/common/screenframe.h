#pragma once
// The pieces of a screen's frame that many screens lay out alike: the company heading (the
// company's code and name, shown only), a column of captioned rows, a pair of key edits side by
// side, and the row of buttons under the screen. Each piece only makes and lays out; the screen
// keeps its own names, texts, order and wiring.
#include <QHash>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qv {

// `edtcompany` and `edtcompanyname`: read-only, passed by Tab.
struct CompanyHeading {
    QLineEdit* company = nullptr;
    QLineEdit* name = nullptr;
};
CompanyHeading makeCompanyHeading(QWidget* screen);
// The heading's row: the code, then the name taking the width left.
QHBoxLayout* companyRow(const CompanyHeading& heading);
QHBoxLayout* companyRow(QLineEdit* company, QLineEdit* name);

// A grid of rows, a caption in the first column, the field in the second and, where there is
// one, a field beside it in the third. The captions are unnamed labels of `screen`; with
// `Buddies` each caption is its field's buddy (shown and hidden with it).
class CaptionedGrid {
public:
    enum Captions { Plain, Buddies };
    explicit CaptionedGrid(QWidget* screen, Captions captions = Plain);
    // Adds a row and returns its caption (a screen hides or renames a row through it).
    QLabel* add(const QString& caption, QWidget* field, QWidget* beside = nullptr);
    // A row whose first column is the screen's own widget (a named caption, or a field; none
    // leaves it empty).
    void addRow(QWidget* first, QWidget* field);
    void addRow(QWidget* first, QLayout* fields);
    // A row of its own across the caption and field columns (a note under the fields).
    void addWide(QWidget* w);
    QGridLayout* layout() const { return grid_; }
    int rows() const { return row_; }

private:
    QWidget* screen_;
    Captions captions_;
    QGridLayout* grid_;
    int row_ = 0;
};

// One captioned edit of a grid of cells, made as `name` (read-only or not) into `*edit`.
struct CellEdit {
    const char* caption;
    QLineEdit** edit;
    const char* name;
    bool readOnly;
};
struct CellGrid {
    QHash<QLineEdit*, QLabel*> captions; // each edit's caption (an unnamed label of the screen)
    int nextRow;                         // the first row of the grid under the cells
};
// The edits across `g` from row `firstRow`, `across` captioned cells a row (the caption in one
// column, its edit in the next), in the order given (the screen's tab order).
CellGrid addCaptionedCells(QWidget* screen, QGridLayout* g, int firstRow, int across, std::initializer_list<CellEdit> edits);

// The key shown and the key-entry edit side by side, in a widget of their own (one grid cell).
QWidget* keyPair(QWidget* screen, QWidget* shown, QWidget* entry);

// The buttons under a screen: `left` (may be null) at the left, the others at the right.
QHBoxLayout* buttonRow(QPushButton* left, std::initializer_list<QPushButton*> right);

} // namespace qv
