#pragma once
// Small helpers that several employee screens share, one definition for all of them (a screen
// names the ones it uses: `using empscr::makePicker;` in its file-local namespace), with the texts
// of employeescreentexts.h.
#include "db/qvdtmscr.h"
#include "screens/employees/employeescreentexts.h"

#include <QDateEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace qv::empscr {

inline Database& db() { return dm().ibquorin; }

// A column's value read as a number (null is 0) or as trimmed text.
inline double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
inline QString txt(const QVariant& v) { return v.toString().trimmed(); }

// A date picker named `name`, blank (at its minimum) until a date is set.
inline QDateEdit* makePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    d->setMinimumDate(kNoDate);
    d->setSpecialValueText(QStringLiteral(" "));   // the minimum date: no date entered
    d->setDate(kNoDate);
    return d;
}

} // namespace qv::empscr
