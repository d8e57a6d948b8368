#pragma once
// The company parameter record (QVPARAM, one row per company, key p7comp): the loader that reads
// it into the company context, the switch defaults, the write-back of corrected switches, the
// screen colours, amount masks, revaluation dividers and the small readers and writers of the row.
#include <QString>

namespace qv {

void a30parameters();       // the parameter loader
void a34flagdefaults();     // flag defaults, currency mode and write-back
void a26postparam();        // writes p7flag122 and p7nstamt to the company's row
void a27writeparam();       // writes back the switch set (the stored p7flag89 is left as it is)
void a28backcolour();
void a29editcolour();
void a35mask();
void a35smask();
void a36loanname();
void a38whichsector();
void a39dividers();
void e61rdparam();          // foundflag "Y" when the company's row exists (it stays current)
void e62autoparam();        // autocode1 .. autocode4
void e63writedaymanflag();  // writes p7flag111
void a37writesmuser();      // writes p7flag89 "N"
void b85writeparam();       // normalises P7LASTENDDAY of the current row
// A report screen's "new page for each pay point" choice ("Yes"/"No", the combo's text): answerflag
// "Y" or "N", confirmed for a preview or PDF over several pay points, and written to p7flag61 when
// it changes. True when the operator declined (answerflag is then "N"; the screen puts its combo
// back to "No": screens/common/paramcontrols.h).
bool b86postchgppt(const QString& choice);
// Its two halves, for a run that saves the choice inside its own transaction: the question
// (answerflag "Y"/"N", returned; `declined` as above), and the write of p7flag61 when the letter
// differs and the output is not a spreadsheet (inside a RunTransaction it joins the run).
QString b86askchgppt(const QString& choice, bool* declined);
void b86savechgppt(const QString& letter);

} // namespace qv
