#pragma once
// Masks and small helpers that several input screens share, one definition for all of them (a
// screen names the ones it uses: `using inputscr::amountOf;` in its file-local namespace). Their
// named controls come from screens/common/namedwidgets.h.
#include <QLabel>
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

// "Yes" or "No" as shown in a read-only field.
inline QString yesNoText(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A plain caption.
inline QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace qv::inputscr
