#pragma once
// Masks and small widget helpers that several input screens share, one definition for all of them
// (a screen names the ones it uses: `using inputscr::lineEdit;` in its file-local namespace).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qv::inputscr {

inline const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// The mask of the loan amounts shown.
inline const QString kAmountMask = QStringLiteral("##,###,###,##0.##");

// A number typed in an amount box ("1,234.50"); 0 when it does not read.
inline double amountOf(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

// A line edit named `name`.
inline QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// An editable box named `name` offering `items`, showing `value`.
inline QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& value)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEditable(true);
    b->addItems(items);
    b->setCurrentText(value);
    return b;
}

// An editable box named `name` offering "No" and "Yes".
inline QComboBox* yesNo(QWidget* parent, const char* name)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEditable(true);
    b->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    return b;
}

// "Yes" or "No" as shown in a read-only field.
inline QString yesNoText(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A plain caption.
inline QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace qv::inputscr
