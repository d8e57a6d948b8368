#pragma once
// Read-only queries of the history of the open company: a sum, the first pay dates of the history
// and its archive, row counts, the latest pay date of every employee, a pay point's rows in a
// range, and the lines of an output file. They change no table.
#include <QString>

namespace qv {

// sqlsum := sum(sqlfield) of sqltable under sqlwhere (with sqlwherebinds) for the company, 0 when
// no row has a value. False after a failure (shown as n400's).
bool n455addfield();

// The pay date of the first row of `table` ordered by actual year and period (ascending; with
// `latest` the current employee's, m1number, descending); "" when none.
QString n471sorttran(const QString& table, const QString& prefix, bool latest);
// The first pay date of the history (QVTRAN) and of the archive (QVXTRAN): the later of the two
// when both hold one, else whichever does; "" when neither.
QString n470sqlfirsttran();

struct TranCounts {
    int trancount = 0, ytdallowcount = 0, ytddedncount = 0;
};
TranCounts n473numtrans();

// For every employee, his latest year's last period with a pay date, shown as
// "SQLQuery3 thisdate <date> manno <number>".
void n480latesttran();
// sqltext (with sqlbinds) on the second connection, its rows into sqlresult; a failure is shown as
// "SQL did not work - sqltext <statement>".
bool n483sqlquery3();

// True when pay point c7ppt has rows of sqltable (sqlfield counted, sqlfield2 the pay point,
// sqlfield3 the period, sqlfield4 the year) in the viewed year's period range.
bool n530pptflag();

// The non-empty lines (blanks trimmed) of the text file `path`. A file that cannot be read counts
// 0 lines and its reason is shown.
int n690csvcount(const QString& path);

} // namespace qv
