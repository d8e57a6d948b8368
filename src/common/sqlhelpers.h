#pragma once
// Counts, sums, single values and bulk statements in SQL, and the commit of the data module.
//
// Two connections to the company database take statements:
//  - SQLConnection1, a second connection of its own on the company's database file (`dbfile`):
//    n400sqlinstr runs `sqltext` there (a SELECT), each statement in a fresh read-only transaction
//    of its own that is committed once its rows are read. It sees what the data module has
//    committed, nothing else; the transaction it keeps open between statements, being read-only,
//    holds back no garbage collection of other connections' old record versions.
//    Inside a run (RunTransaction) it reads through the run's own transaction instead, so it
//    sees what the run has written so far.
//  - the data module's own connection (IBQuery1): n403sqlnoamt / n402sql2instr run `sqltext` /
//    `sqltext2` there. As a reconnect would, they commit what the data module holds before the
//    statement (closing its open tables) and commit again after it; inside a run those commits
//    post and close the tables but commit nothing (the run commits whole).
//
// Values reach these statements only as bound parameters (`sqlbinds`, `sqlbinds2`,
// `sqlwherebinds`, one per '?' mark) or quoted with qv::quoted. Table and field names must be
// plain names; anything else is refused with the routine's failure message.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qv {

class Database;

// The rows that the last n400sqlinstr read.
struct SqlResult {
    QStringList columns;                 // lower case, in select order
    std::vector<QVariantList> rows;
    bool isEmpty() const { return rows.empty(); }
    // The value of a result field of a row by name (case-insensitive); invalid when absent.
    QVariant value(const QString& field, int row = 0) const;
    void clear()
    {
        columns.clear();
        rows.clear();
    }
};

// The statement parts and results that callers set and read around these routines.
struct SqlVars {
    QString sqltext;                 // statement of n400sqlinstr and n403sqlnoamt
    QVariantList sqlbinds;           // its values, one per '?' mark
    QString sqltext2;                // statement of n402sql2instr
    QVariantList sqlbinds2;
    QString sqltable, sqltable2;     // table, and the second table of a join
    QString sqlfield, sqlfield2;     // field counted or summed; join field of the second table or the field read
    QString sqlwhere;                // " where ..." or empty
    QVariantList sqlwherebinds;      // values of the '?' marks of sqlwhere
    // The further names and conditions of the bulk marks (common/bulkresets.h): columns, and
    // conditions with the values of their '?' marks.
    QString sqlfield3, sqlfield4, sqlfield5, sqlfield6, sqlfield7, sqlfield8;
    QString sqlwhere2, sqlwhere3;
    QVariantList sqlwhere2binds, sqlwhere3binds;
    QVariant sqlvalue;               // the value n430sqlreset writes
    double sqlsum = 0;               // the sum of n455addfield
    int selcode = 0;                 // the code of n449setcurrent (kindletter other than "T")
    int thismonth = 0;               // the month of n688resetzimratax
    int sqlcount = 0;
    QString sqlstring;
    SqlResult sqlresult;             // rows of the last n400sqlinstr
    QString sqlerror;                // server text of the last failed statement, empty after success

    // sums and marks of the report work values that n415addsql fills
    double repsum2 = 0;
    QString anyamount = QStringLiteral("N");
    QString anyamount2 = QStringLiteral("N");

    // "Y" when a run has posted changes that are not yet committed
    QString commitpending = QStringLiteral("N");

    // counts of n412mastercount and n417loancount
    int empcountall = 0, empcountyear = 0, empcountactive = 0, empcountpresent = 0;
    int loancount = 0;
};

SqlVars& sqlvars();   // the current session's (common/session.h)
void resetSqlVars();

// The current session's second connection (connection name "SQLConnection1"), made on first use.
Database& SQLConnection1();
// The database file that SQLConnection1 opens: `dbfile` of the context, else the data module's.
QString sqlDatabaseFile();

// True for a plain or table-qualified name ("m1salary", "qvmaster.m1number").
bool isSqlName(const QString& name);

// ---- statements ----
// sqltext on SQLConnection1; its rows go to sqlresult. False after a failure, which is shown as
// "n400 SQL did not work - sqltext <sqltext> <error>".
bool n400sqlinstr();
// sqltext2 on the data module's connection; false after a failure ("n402 sqltext2 ... is not working").
bool n402sql2instr();
// sqltext on the data module's connection; false after a failure, shown as
// "n403 sqltext <sqltext> is not working <error>".
bool n403sqlnoamt();
// Releases the connections at the end of a run of statements: SQLConnection1 is closed and the
// data module's transaction committed (its tables closed).
void n404sqlfalse();
// Commits the data module's transaction and closes its tables, as a reconnect would.
void n405resetsql();

// ---- counts, sums and values (on SQLConnection1) ----
// sqlcount := count(sqlfield) of sqltable under sqlwhere.
bool n410sqlcount();
// sqlcount := count over sqltable inner join sqltable2 on sqltable.sqlfield = sqltable2.sqlfield2.
bool n408joinsql();
// repsum2 := sum(sqlfield) when the count is above 0; anyamount and anyamount2 "Y" when not zero.
bool n415addsql();
// sqlstring := sqlfield2 of the first row when the count of sqlfield is above 0 ("" for null).
bool n420sqlfield();
// empcountall, empcountyear, empcountactive, empcountpresent of the current company.
bool n412mastercount();
// loancount := the company's loans after the 2022 tax year.
bool n417loancount();

// ---- commit ----
// Commits the data module's transaction (its open tables are closed), re-reads the company record
// into the context (a19rdcomp) and sets commitpending and pendingchanges to "N". A failed commit
// throws qv::DbError and leaves both marks as they were, so the run that called it fails instead
// of going on. Inside a run it posts and closes the tables but commits nothing: the run's own
// commit does.
void n00commit();

} // namespace qv
