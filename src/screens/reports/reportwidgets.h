#pragma once
// Small builders of named controls that several report screens make the same way, the comparisons
// their handlers share and texts that several of them show. A screen names the ones it
// uses in its file-local namespace (`using reportwidgets::label;`).
#include "common/flagtexts.h"
#include "screens/common/namedwidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace qv::reportwidgets {

// A stored flag or option letter compared as it is (no trimming).
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// A box the screen fills and the operator only reads.
inline QLineEdit* shown(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// A line edit, read-only unless asked otherwise.
inline QLineEdit* box(QWidget* parent, const QString& name, bool readOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A button that Enter in a field does not press.
inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A list of whole rows the operator picks from, never edited in place.
inline QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& heads)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    return g;
}

// A new last row of text cells.
inline void addRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int i = 0; i < cells.size(); ++i)
        g->setItem(r, i, new QTableWidgetItem(cells[i]));
}

// An editable choice (the operator may type one of its items).
inline QComboBox* choice(QWidget* parent, const char* name, const QStringList& items)
{
    QComboBox* b = makeCombo(parent, name, items);
    b->setEditable(true);
    return b;
}

// The option boxes read "Yes" for any text but "No" once they are left.
inline void settleYes(QComboBox* box)
{
    if (box->currentText() != flagtext::kNo && box->currentText() != flagtext::kYes)
        box->setCurrentText(flagtext::kYes);
}

// The choice of the current period's figures, against those of the year to date.
inline const QString kCurrent = QStringLiteral("Current");

// The messages of the user-report screens (set up and run) about the report number asked for.
inline const QString kNoReports = QStringLiteral("No Reports Have been set up yet");
inline const QString kNumberRange = QStringLiteral("Invalid - Report Number must be in the range 21-100");
inline const QString kNoSuchNumber = QStringLiteral("Please enter an existing report number");

} // namespace qv::reportwidgets
