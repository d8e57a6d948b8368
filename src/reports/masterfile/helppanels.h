#pragma once
// The procedure help panels of the service routines (the operating instructions): the financial
// details screen's "Set Up Bank Account Details", the year-end guide's "Initial Checks" (also
// printed as its "Year End Notes"), "Final FDS Run" and "Annual Returns", and the loan screens'
// "Calculation of Interest on Outstanding Loans". The texts are data (one table per panel); the
// lines composed from the company (folders, tax year, company code, the loan's rate) are filled
// in when a panel is built. Folders are written in this platform's form of the program's files
// folder.
//
// Every build replaces the content the session keeps (keptpanel()): the year-end notes print
// what g30checks left there. Showing a panel in a screen's memo is src/screens/common/helpmemo.h.
#include "common/helppanel.h"
#include "reports/engine/reportlayout.h"

namespace qv {

// The content of the last panel built in this session.
HelpPanel& keptpanel();

HelpPanel j20financialpanel();
// The year-end initial checks: builds them and keeps them (the notes print the kept content).
void g30checks();
HelpPanel j30checkbalpanel();        // g30checks, then the kept content
HelpPanel j35finalfdspanel();
HelpPanel j40yendreturnspanel();
// `rate`: the current loan's interest rate; the normal pay periods of the year come from the
// company's calendar (d11normal).
HelpPanel j50loaninterestpanel(double rate);

// "Year End Notes": the kept content as a printed layout (title, numbered headings, lines).
rep::LayoutPtr yearendnoteslayout(const HelpPanel& content);

} // namespace qv
