#pragma once
// The semester and currency stamps of the history rows (QVTRAN, QVYTDALLOW, QVYTDDEDN) of the
// viewed tax year, rewritten period by period from the period calendar; limited to the current
// company, each whole (a refused statement throws qv::DbError and undoes the member's changes;
// inside a run it fails that run).
namespace qv {

// t1sem / y1sem / y2sem of periods 1 to the year's pay updates := the calendar's semester of the
// period (periods after the last update keep theirs); then q1flag92 := "Y" on the company's
// settings row (none: left as it is). Counts the updates and refreshes the calendar first.
void n677correctsem();
// y2zimorusd of periods 1 to yearupdates := "A" for a period of currency mode "A" (periodcurrency,
// which the caller fills), "X" for any other.
void n441setzimorusd();
// y2zimorusd of the viewed year := t1zimorusd of the same employee, year and period; a row without
// such a history row keeps its stamp.
void n451setzimorusd();

} // namespace qv
