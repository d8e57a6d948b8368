#pragma once
// Small helpers that several payroll screens share, one definition for all of them (a screen names
// the ones it uses: `using payscr::is;` in its file-local namespace).
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace qv::payscr {

// The masks of the amounts shown: money with its cents, whole numbers.
inline const QString kMoneyMask = QStringLiteral("##,###,###,##0.00");
inline const QString kWholeMask = QStringLiteral("##,###,###,##0");

// A stored one-letter flag compared with its letter.
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

// A line edit named `name`.
inline QLineEdit* lineEdit(QWidget* parent, const QString& name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A label named `name` showing `text`.
inline QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace qv::payscr
