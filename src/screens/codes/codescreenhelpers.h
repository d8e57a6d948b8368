#pragma once
// Small helpers that several code-table screens share, one definition for all of them (a screen
// names the ones it uses: `using codescr::Busy;` in its file-local namespace).
#include "common/flagtexts.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"

#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace qv::codescr {

// The currency box's word for US dollars.
inline const QString kUsd = QStringLiteral("US$");

// The Yes/No box text of a stored one-letter flag.
inline QString yesNo(const QString& flag) { return flag == flagtext::kY ? flagtext::kYes : flagtext::kNo; }

// A list of note lines in a fixed-width font, passed by Tab and hidden until a field shows it.
inline QListWidget* makeNoteList(QWidget* parent, QAnyStringView name, const QStringList& lines)
{
    auto* list = makeNamed<QListWidget>(parent, name);
    list->addItems(lines);
    list->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    list->setFont(mono);
    list->hide();
    return list;
}

// Keeps `n` raised while it lives, so that the boxes' change handlers leave the screen's own
// changes alone.
struct Busy {
    explicit Busy(int& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }
    int& n_;
};

// The amount typed in `box`: a text `parse` reads becomes `kept`; any other is refused with
// "Invalid Amount", the last kept amount shown again through `format` and the focus left in the
// box.
template <class Parse, class Format>
bool keepTypedAmount(QLineEdit* box, double& kept, Parse parse, Format format)
{
    double v = 0;
    if (!parse(box->text(), v)) {
        dialogs().message(QStringLiteral("Invalid Amount ") + box->text());
        box->setText(format(kept));
        box->setFocus();
        return false;
    }
    kept = v;
    return true;
}

} // namespace qv::codescr
