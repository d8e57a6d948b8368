/*
 * Fills a text box with a help panel's lines, sizes it to fit and shows it; the functions at the
 * end each pick one panel.
 */
#include "screens/common/helpmemo.h"

#include "reports/masterfile/helppanels.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QWidget>

namespace qv {

void showPanel(QPlainTextEdit* memo, const HelpPanel& panel)
{
    if (!memo) return;
    // Lines are appended below, so an earlier panel must go first.
    memo->clear();
    memo->setVisible(true);
    QFont f = memo->font();
    f.setBold(true);
    f.setItalic(true);
    memo->setFont(f);
    const QStringList lines = panel.text();
    for (const QString& line : lines) memo->appendPlainText(line);
    memo->setFixedWidth(panel.width);
    // Height grows by 15 pixels a line plus 21 fixed: 10 lines give 171.
    memo->setFixedHeight(int(lines.size()) * 15 + 21);
    // A memo outside any layout is placed where the panel says.
    QWidget* parent = memo->parentWidget();
    const bool laidOut = parent && parent->layout() && parent->layout()->indexOf(memo) >= 0;
    // A parent with any layout rules the move out, even if that layout does not hold the memo
    // directly.
    if (!laidOut && parent && !parent->layout()) memo->move(panel.left, panel.top);
}

void j20financial(QPlainTextEdit* memo) { showPanel(memo, j20financialpanel()); }
void j30checkbal(QPlainTextEdit* memo) { showPanel(memo, j30checkbalpanel()); }
void j35finalfds(QPlainTextEdit* memo) { showPanel(memo, j35finalfdspanel()); }
void j40yendreturns(QPlainTextEdit* memo) { showPanel(memo, j40yendreturnspanel()); }
void j50loaninterest(QPlainTextEdit* memo, double rate) { showPanel(memo, j50loaninterestpanel(rate)); }

} // namespace qv
