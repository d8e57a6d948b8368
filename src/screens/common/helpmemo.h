#pragma once
// The procedure help panels shown in a calling screen's memo (a text box of several lines): the
// memo is cleared and shown in bold italics, the panel's title first, then each numbered heading
// and each indented line, at the panel's width and 15 pixels a line plus 21 high (the panel's top
// and left are kept for a memo placed freely; in a laid-out screen the layout places it). Hiding
// the memo again (a second F1) is the calling screen's business.
#include "common/helppanel.h"

class QPlainTextEdit;

namespace qv {

void showPanel(QPlainTextEdit* memo, const HelpPanel& panel);

void j20financial(QPlainTextEdit* memo);      // "Set Up Bank Account Details"
void j30checkbal(QPlainTextEdit* memo);       // "Initial Checks" (g30checks)
void j35finalfds(QPlainTextEdit* memo);       // "Final FDS Run"
void j40yendreturns(QPlainTextEdit* memo);    // "Annual Returns"
void j50loaninterest(QPlainTextEdit* memo, double rate);   // "Calculation of Interest on Outstanding Loans"

} // namespace qv
