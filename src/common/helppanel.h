#pragma once
// A procedure help panel: a title, then up to 30 positions each with an optional heading and an
// optional line, and the panel's geometry. Shown as text, the headings are numbered in the order in
// which they appear (not by their position) and every line is indented by five blanks; the panel
// is 15 pixels a line plus 21 high.
#include <QString>
#include <QStringList>
#include <array>

namespace qv {

struct HelpPanel {
    QString title;
    std::array<QString, 30> headings, lines;
    int positions = 0;
    int width = 0, top = 0, left = 0;

    QStringList text() const;
    int height() const { return int(text().size()) * 15 + 21; }
};

} // namespace qv
