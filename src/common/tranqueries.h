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

// The amounts of one history row in both currencies: the main amounts, the local copies of a
// two-currency period (t1rt...), the US$ amounts (t1nst...) and the statutory parts.
struct BothTrans {
    int period = 0;                                          // t1period
    double salary = 0, nstsalary = 0, gross = 0, ben = 0;
    double rtsalary = 0, rtearn = 0, rtben = 0, rtgross = 0, rtdedns = 0, rtodedns = 0, rtpaye = 0, rtnet = 0;
    double nstearn = 0, nstgross = 0, nstpaye = 0, nstnet = 0, nstben = 0;
    double pensione = 0, pensionc = 0, pension2e = 0, pension2c = 0;
    double medaide = 0, medaiddep = 0, medaidtotal = 0, medaidc = 0, nstmedaide = 0, umedaiddep = 0;   // medaidtotal: medaide + medaiddep
    double nssae = 0, nssac = 0, nssai = 0, usdnssae = 0, usdnssac = 0;
    double unionamt = 0, usdunion = 0, zunionb = 0, uunionb = 0;
    double nece = 0, necc = 0, fune = 0, func = 0;
};
class Table;
// The current row of a QVTRAN cursor (as its caller filtered and positioned it); the row's period
// also becomes the context's viewperiod, the period whose rate converts its amounts.
BothTrans n595readbothtrans(Table& tran);

// The non-empty lines (blanks trimmed) of the text file `path`. A file that cannot be read counts
// 0 lines and its reason is shown.
int n690csvcount(const QString& path);

} // namespace qv
