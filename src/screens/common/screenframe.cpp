/*
 * Makes and places the widgets that frame a screen: heading, captioned rows, blocks of cells and
 * button rows. The row functions hand back layouts without a parent, which the caller has to
 * install in its own. CaptionedGrid keeps one grid and a row counter between calls, so its rows
 * appear in the order they are added.
 */
#include "screens/common/screenframe.h"

#include "screens/common/namedwidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

CompanyHeading makeCompanyHeading(QWidget* screen)
{
    CompanyHeading h;
    h.company = makeEdit(screen, "edtcompany", shownOnly());
    h.name = makeEdit(screen, "edtcompanyname", shownOnly());
    return h;
}

QHBoxLayout* companyRow(const CompanyHeading& heading)
{
    return companyRow(heading.company, heading.name);
}

QHBoxLayout* companyRow(QLineEdit* company, QLineEdit* name)
{
    auto* row = new QHBoxLayout;
    row->addWidget(company);
    row->addWidget(name, 1);
    return row;
}

CaptionedGrid::CaptionedGrid(QWidget* screen, Captions captions)
    : screen_(screen), captions_(captions), grid_(new QGridLayout)
{
}

QLabel* CaptionedGrid::add(const QString& caption, QWidget* field, QWidget* beside)
{
    auto* label = new QLabel(caption, screen_);
    if (captions_ == Buddies) label->setBuddy(field);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(field, row_, 1);
    if (beside) grid_->addWidget(beside, row_, 2);
    ++row_;
    return label;
}

void CaptionedGrid::addRow(QWidget* first, QWidget* field)
{
    // The counter moves on only with the field below, so both land in the same row.
    if (first) grid_->addWidget(first, row_, 0);
    grid_->addWidget(field, row_++, 1);
}

void CaptionedGrid::addRow(QWidget* first, QLayout* fields)
{
    if (first) grid_->addWidget(first, row_, 0);
    grid_->addLayout(fields, row_++, 1);
}

void CaptionedGrid::addWide(QWidget* w)
{
    grid_->addWidget(w, row_++, 0, 1, 2);
}

CellGrid addCaptionedCells(QWidget* screen, QGridLayout* g, int firstRow, int across, std::initializer_list<CellEdit> edits)
{
    CellGrid cells;
    int i = 0;
    for (const CellEdit& e : edits) {
        *e.edit = makeEdit(screen, e.name, e.readOnly);
        auto* caption = new QLabel(QString::fromLatin1(e.caption), screen);
        cells.captions.insert(*e.edit, caption);
        // A cell takes two columns: with across 3, i = 4 goes to row firstRow + 1, its caption in
        // column 2 and its edit in column 3.
        g->addWidget(caption, firstRow + i / across, (i % across) * 2);
        g->addWidget(*e.edit, firstRow + i / across, (i % across) * 2 + 1);
        ++i;
    }
    // Rounds up to whole rows: 7 edits with across 3 give (7 + 2) / 3 = 3 rows, and no edits give
    // 0. across must be at least 1, as it is a divisor.
    cells.nextRow = firstRow + (i + across - 1) / across;
    return cells;
}

QWidget* keyPair(QWidget* screen, QWidget* shown, QWidget* entry)
{
    auto* keys = new QWidget(screen);
    auto* row = new QHBoxLayout(keys);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(shown);
    row->addWidget(entry);
    return keys;
}

QHBoxLayout* buttonRow(QPushButton* left, std::initializer_list<QPushButton*> right)
{
    auto* row = new QHBoxLayout;
    if (left) row->addWidget(left);
    row->addStretch(1);
    for (QPushButton* b : right) row->addWidget(b);
    return row;
}

} // namespace qv
