#pragma once
// Bulk resets of the current-period marks that a pay run sets again: one statement per table,
// limited to the current company (c2comp). Inside a run (RunTransaction) they are part of the
// run's transaction.
#include <QSet>
#include <QString>

namespace qv {

// e2curr, l1curr, l6curr and m2curr := 'N' on the company's QVEARN, QVLESS, QVLOAN and QVMONEY
// rows (every row, also when a table is empty: sqlcount := 0); then the SQL connections are
// released (n404sqlfalse). Without `money` the QVMONEY rows are left to the caller (a run that
// writes each one's mark itself and clears the rest after its walk).
void n442clearcurr(bool money = true);
// After a full run's walk (with n442clearcurr(false) before it): m2curr := 'N' on the company's
// QVMONEY rows of the employees not in `written` (numbers trimmed), the rows whose marks the walk
// did not write, as clearing every mark before the walk would have left them. A row the walk
// wrote keeps the mark it was given. With `untouchedOnly`, only rows no statement of the current
// transaction wrote are candidates (for a run whose walk is the transaction's only writer of QVMONEY).
void clearmoneymarksnotwritten(const QSet<QString>& written, bool untouchedOnly = false);
// p5current := 'N' on the company's QVPMASTER rows, when any row has a current flag.
void n495resetcurrent();
// m1flag1 := 'Y' on the company's employees that have a loan of the viewed year or the two before
// (l6taxyear >= viewyear - 2), when the company has any such loan. Only sets marks: an employee
// marked before keeps his mark.
void n498setloanflag();

} // namespace qv
