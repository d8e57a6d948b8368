#pragma once
// Small helpers that several employee screens share, one definition for all of them (a screen
// names the ones it uses: `using empscr::makePicker;` in its file-local namespace), with the texts
// of employeescreentexts.h.
#include "db/qvdtmscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/employees/employeescreentexts.h"

#include <QDateEdit>
#include <QLabel>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace qv::empscr {

inline Database& db() { return dm().ibquorin; }

// A column's value read as a number (null is 0) or as trimmed text.
inline double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
inline QString txt(const QVariant& v) { return v.toString().trimmed(); }

// A date picker named `name`, blank (at its minimum) until a date is set.
inline QDateEdit* makePicker(QWidget* parent, QAnyStringView name, const QString& format = kDateFormat)
{
    QDateEdit* d = makeDate(parent, name, format);
    d->setMinimumDate(kNoDate);
    d->setSpecialValueText(QStringLiteral(" "));   // the minimum date: no date entered
    d->setDate(kNoDate);
    return d;
}

// The caption of the control `name`, named "lbl" and the name without its three-letter prefix in
// lower case ("dtpstart" -> "lblstart").
inline QLabel* makeCaption(QWidget* parent, const QString& name, const QString& caption)
{
    return makeLabel(parent, QStringLiteral("lbl") + name.mid(3).toLower(), caption);
}

} // namespace qv::empscr
