#pragma once
// Report work rows: a report run leaves the current employee's figures of one report line in the
// report work values (the context's repcounted, repprint, repbtotal1/2, repcol1..12, repvalues,
// repvaluecount, repalt12, reptext1..5, payfilekind, branchsortcode, payeecell and the description
// texts; vars().repamt1..20 and vars().repsum0..7; sqlvars().repsum2) and calls e02fmedaid, which
// rounds them and stores them in the employee's pay-master row under pay point c7ppt: report
// columns P5AMT1..P5AMT20, P5FIELD1..P5FIELD6, P6TOTAL1/2, P6BTOTAL1/2, P6PRINT and the selection
// mark P5FMEDAID. Which value goes to which column depends on reportno and callmode ("P": a run
// over past periods). A column that a report does not write keeps what an earlier run left there.
//
// After each row willprint and repprint are "N" and repbtotal1, repbtotal2 are 0; the other work
// values are left for the caller. Nothing here commits: the report run commits its rows together.
#include <QSet>
#include <QString>

namespace qv {

// Stores the report line of the current employee under c7ppt (the row is made when missing).
// When willprint or repcounted is "Y" the line is added into its pay point's totals first. A row
// the database refuses is reported ("Posting Error Employee <number> Pay Point <ppt>") and gives
// false; the caller stops its run.
bool e02fmedaid();
// c7ppt := m1ppt; e02fmedaid.
bool f20pmaster();
// A walk that writes the company's pay-master rows through e02fmedaid alone, nothing else writing
// them meanwhile, holds their stored values (read once per set of columns, when first written):
// a row that holds every value assigned already is not written again. Off drops what was held.
void holdpmasterrows(bool on);
// In a held walk: every pay-master row of the company still marked (P5FMEDAID not "N") that
// e02fmedaid has not stored in this walk is marked "N"; without a hold, every marked row is. The
// walk's own rows keep their marks. Throws DbError when a row is refused.
void unmarkunwrittenrows();
// In a held walk, before the hold ends: every pay-master row of the company whose stored mark is
// neither "N" nor empty (P5FMEDAID <> 'N') and whose "ppt|number" (trailing blanks dropped) is not
// in `written` is marked "N", told from the rows the walk holds instead of read again. False, with
// nothing written, when the held rows cannot tell every row's mark (no hold of this company, a set
// of columns without the mark, a row whose values are not known); the caller reads them then.
bool unmarkheldrows(const QSet<QString>& written);

inline const QString kPostingErrorEmployee = QStringLiteral("Posting Error Employee ");

} // namespace qv
