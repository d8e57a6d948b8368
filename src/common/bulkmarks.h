#pragma once
// Bulk marks, resets and copies: each changes one column in many rows with one statement per
// table, limited to the current company (c2comp), guarded by a count of the rows concerned (the
// statement is issued only when the count is above zero; a column empty everywhere counts as no
// rows). The generic members take their table and column names from the SQL work variables
// (sqlvars(): sqltable, sqltable2, sqlfield .. sqlfield8, conditions sqlwhere / sqlwhere2 /
// sqlwhere3 with their binds) and leave them set; the company column of a table is the one named
// by the two-letter prefix of its columns ("p5current" -> "p5comp").
//
// Each member is whole: a statement the database refuses throws qv::DbError, and everything the
// member changed is undone with it. Inside a run (RunTransaction) a member joins the run's
// transaction, so the refusal fails the caller's run; outside one it is a small run of its own.
#include <QString>
#include <QStringList>

namespace qv {

// ---- generic members ------------------------------------------------------------------------
void n443execsql();        // sqlfield := 'N' on every row of sqltable (sqlwhere cleared)
void n430sqlreset();       // sqlfield5 := sqlvalue under sqlwhere, guarded by the count of sqlfield
void n435clearflag();      // sqlwhere := sqlwhere2; sqlfield4 := 'N' under it
// sqlfield := 'Y' where a sqltable2 row (sqlfield3 = our sqlfield4) has sqlfield2 'Y'
void n434setcurr();
// sqltable2.sqlfield3 := 'Y' where a sqltable row has sqlfield = sqltable2.sqlfield2
void n446mtdcurr();
// the same, only from sqltable rows whose sqlfield4 is 'Y'
void n447runsql();
// sqlfield4 := 'Y' where a sqltable2 row (sqlfield3 = our sqlfield) has sqlfield2 non-zero
// (sqlwhere3, with its binds, narrows the partner rows further; "" for none)
void n438setnonzeroes();
// sqlwhere3 / sqlwhere: the period range of viewyear (callmode "P", columns sqlfield4 and
// sqlfield6) or sqlfield4 = 'Y', narrowed to sqlfield5 = selcode unless kindletter is "T".
void n449setcurrent();
// p5fmedaid := 'Y' on the pay-master rows of employees (sqlfield) with sqltable rows under sqlwhere3
void n450setp5ok();
// In the rows of sqltable of viewyear (sqlfield5) and allowcode (sqlfield6): sqlfield3 := the
// sqlfield4 of the sqltable2 row whose sqlfield2 is the row's sqlfield. Rows without such a partner
// keep their value. Guarded by the rows of the period range (sqlfield8).
void n453sqlppt();

// ---- fixed members --------------------------------------------------------------------------
// e2curr / l1curr / l6curr := 'Y' for employees with a month-to-date row.
void n445setcurrstatus();
// c1flag1 and c1print := 'N'; c1flag1 := 'Y' on the cost centres of the month-to-date rows;
// costcount := the marked cost centres + 1.
void n444costusage();
// e2curr / l1curr := 'N', then 'Y' for current employees.
void n433earnless();
// t1moved := 'N' in the viewed year's period range.
void b436sett1moved();
// p5fmedaid := 'N', then 'Y' for employees with pension contributions in the period range
// (reportno 4: t1pensione / t1pensionc, else t1penue / t1penuc).
void n437setpmaster();
// p5fmedaid := 'Y' for employees with both pension amounts non-zero in the period range.
void n620setfmedaid();
// p5fmedaid := 'Y' for employees with QVTRAN rows: of the period range (callmode "P"), else of the
// viewed year.
void n501sqltran();
// p5fmedaid := 'Y' for employees with QVTRAN rows in the period range.
void n505flaganytrans();
void n487anyrtgs();          // p5anynts and p5anyrtgs := 'N'
void n497resetm1flag();      // m1flag1 := 'N'
void n540cleareditmodes();   // m1editmode := 'N'
// p5nstpmethod := the employee's m1pmethod; pay-master rows without a master row keep theirs.
void n682setnstpmethod();
// The viewed year's imported ZIMRA figures of period thismonth are deleted.
void n688resetzimratax();

// The lines of one statement run as one on the company database in the caller's transaction;
// stepok "Y" when it ran, "N" (nothing shown) when it was refused, which changes nothing: the
// caller reads stepok. Returns 0.
int ExecmgSql(const QStringList& lines);

} // namespace qv
