/*
 * Runs the program's hand-built SQL and keeps its inputs and answers in the session's SqlVars.
 * Callers fill in text, names and binds, call an n4xx routine, then read the result, count or sum
 * from the same struct. Counts and sums are built by n410, n408, n415 and n420 and reach the
 * server through runCount and n400sqlinstr. That routine reads on the second connection, or on the
 * data module's own while a run is open. Changing statements go through n402 and n403 on the data
 * module's connection, with a commit on either side. Because the struct is shared, each call
 * overwrites the previous text and result.
 */
#include "common/sqlhelpers.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace qv {

namespace {

// Runs one statement on an open connection inside its current transaction; the rows of a
// result set are read into `result` when it is given. False with the server's text on failure.
bool runStatement(Database& db, const QString& statement, const QVariantList& binds, SqlResult* result, QString& error)
{
    // Emptied before anything can fail, so an early error never leaves the rows of an earlier
    // statement behind.
    if (result) result->clear();
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    bool ok = q.prepare(statement);
    if (ok) {
        // Binds are positional and count from 0: binds[0] fills the first question mark, so the
        // list must follow the order in the text.
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
        ok = q.exec();
    }
    if (!ok) {
        // When sqlErrorText has nothing to say, Qt's own text is used.
        error = sqlErrorText(q);
        if (error.isEmpty()) error = q.lastError().text();
        return false;
    }
    if (result && q.isSelect()) {
        QSqlRecord rec = q.record();
        // Column names are kept in lower case; SqlResult::value lowers the name it is asked for to
        // match.
        for (int i = 0; i < rec.count(); ++i) result->columns.append(rec.fieldName(i).toLower());
        while (q.next()) {
            QVariantList row;
            row.reserve(rec.count());
            for (int i = 0; i < rec.count(); ++i) row.append(q.value(i));
            result->rows.push_back(std::move(row));
        }
        // next() also returns false when fetching breaks off, so the error is checked here;
        // otherwise a partial list would pass for a complete one.
        if (q.lastError().isValid()) {
            error = sqlErrorText(q);
            return false;
        }
    }
    error.clear();
    return true;
}

// What a disconnect and reconnect of the data module's connection does: its open tables are
// closed and its transaction ends with a commit; a closed connection is opened.
void reconnectDataModule()
{
    Database& db = dm().ibquorin;
    if (!db.isOpen()) {
        // The context's file is used only when the connection has no database name yet; a name
        // already set is kept.
        if (db.databaseName().isEmpty() && !ctx().dbfile.isEmpty()) db.setDatabaseName(ctx().dbfile);
        db.open();
        return;
    }
    db.commit();
}

// The statement on the data module's connection, between two reconnects.
bool runOnDataModule(const QString& statement, const QVariantList& binds, QString& error)
{
    // The first reconnect settles pending work before the statement, the second commits the
    // statement itself. The second also runs after a failure, and `error` still holds the
    // statement's text. Inside a run neither one commits.
    reconnectDataModule();
    bool ok = runStatement(dm().ibquorin, statement, binds, nullptr, error);
    reconnectDataModule();
    return ok;
}

// `where` must bring its own "where" keyword; only a space is put in between.
QString withWhere(const QString& sql, const QString& where)
{
    if (where.isEmpty()) return sql;
    return sql + QStringLiteral(" ") + where;
}

// The statement parts name tables and fields; a part that is not a plain name is refused here,
// before anything is sent, in the words of n400's failure.
bool checkNames(std::initializer_list<QString> names)
{
    for (const QString& n : names) {
        if (!isSqlName(n)) {
            // The message quotes sqltext, so callers build the statement before they check its
            // names. The where part is not checked here; its values travel as binds.
            SqlVars& v = sqlvars();
            v.sqlerror = QStringLiteral("\"%1\" is not a table or field name").arg(n);
            dialogs().message(QStringLiteral("n400 SQL did not work - sqltext ") + v.sqltext + QStringLiteral(" ") + v.sqlerror);
            return false;
        }
    }
    return true;
}

// A missing row or column arrives as an invalid value and counts as 0, as null does.
int toCount(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    return int(v.toLongLong());
}

// n400 with the binds of the where part.
bool runCount(const QString& statement)
{
    SqlVars& v = sqlvars();
    v.sqltext = statement;
    // Copied rather than moved: n415 and n420 run a second statement with the same where part and
    // need the binds again.
    v.sqlbinds = v.sqlwherebinds;
    return n400sqlinstr();
}

// Day of the year of a "dd/mm/yyyy" text; 0 when it is empty or no date.
int dayOfYearOfText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    QStringList p = t.split(QLatin1Char('/'));
    if (p.size() != 3) return 0;
    int y = p[2].trimmed().toInt();
    // Two-digit years belong to this century: "31/03/24" becomes 31 March 2024, day 31 + 29 + 31 =
    // 91.
    if (y < 100) y += 2000;
    QDate d(y, p[1].trimmed().toInt(), p[0].trimmed().toInt());
    return d.isValid() ? d.dayOfYear() : 0;
}

} // namespace

// A row out of range or an unknown field gives an invalid QVariant, not an error.
QVariant SqlResult::value(const QString& field, int row) const
{
    if (row < 0 || size_t(row) >= rows.size()) return {};
    int i = int(columns.indexOf(field.toLower()));
    if (i < 0) return {};
    return rows[size_t(row)].value(i);
}

SqlVars& sqlvars() { return currentSession().sqlVars(); }

// Assigns into the existing object, so references already obtained from sqlvars() stay valid and
// see the fresh values.
void resetSqlVars() { sqlvars() = SqlVars{}; }

Database& SQLConnection1() { return currentSession().sqlConnection1(); }

QString sqlDatabaseFile()
{
    if (!ctx().dbfile.isEmpty()) return ctx().dbfile;
    return dm().ibquorin.databaseName();
}

// Accepts a name or one table-qualified name: "qvmaster.m1salary" passes, while "a.b.c", "1abc"
// and "a b" do not.
bool isSqlName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*(\\.[A-Za-z][A-Za-z0-9_$]*)?$"));
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------------------------------------

bool n400sqlinstr()
{
    SqlVars& v = sqlvars();
    // The old result goes first, so a failed call leaves none of the previous statement's rows to
    // be read by mistake.
    v.sqlresult.clear();
    auto fail = [&](const QString& error) {
        v.sqlerror = error;
        dialogs().message(QStringLiteral("n400 SQL did not work - sqltext ") + v.sqltext + QStringLiteral(" ") + error);
        return false;
    };
    Database& own = dm().ibquorin;
    if (own.inRun() && own.isOpen()) {
        // Inside a run: read through the run's own transaction, which sees what the run wrote.
        QString error;
        if (!runStatement(own, v.sqltext, v.sqlbinds, &v.sqlresult, error)) return fail(error);
        v.sqlerror.clear();
        return true;
    }
    // Outside a run the statement goes to the session's second connection, which is read-only;
    // changing statements belong in n402 or n403.
    Database& c = SQLConnection1();
    const QString file = sqlDatabaseFile();
    try {
        // The second connection follows the company file: when another file has become current, it
        // is closed here and opened on the new one below.
        if (c.isOpen() && c.databaseName() != file) c.close();
        if (!c.isOpen()) {
            c.setDatabaseName(file);
            c.open();
        } else {
            // A fresh transaction, so the statement sees everything committed until now.
            c.rollback();
        }
    } catch (const DbError& e) {
        return fail(e.message());
    }
    QString error;
    bool ok = runStatement(c, v.sqltext, v.sqlbinds, &v.sqlresult, error);
    try {
        if (ok)
            c.commit();
        else
            c.rollback();
    } catch (const DbError& e) {
        // A failed commit turns a good read into a failure and drops its rows. After a failed
        // statement, an error of the rollback is passed over so that the statement's own text is
        // the one reported.
        if (ok) {
            v.sqlresult.clear();
            return fail(e.message());
        }
    }
    if (!ok) return fail(error);
    v.sqlerror.clear();
    return true;
}

// Uses sqltext and sqlbinds, and returns no rows.
bool n403sqlnoamt()
{
    SqlVars& v = sqlvars();
    QString error;
    if (!runOnDataModule(v.sqltext, v.sqlbinds, error)) {
        v.sqlerror = error;
        const QString text = QStringLiteral("n403 sqltext ") + v.sqltext + QStringLiteral(" is not working") + QStringLiteral(" ") + error;
        dialogs().message(text);
        // Inside a run the statement's work is missing from it: the run can no longer commit.
        dm().ibquorin.failRun(text);
        return false;
    }
    v.sqlerror.clear();
    return true;
}

// Works as n403 does but on sqltext2 and sqlbinds2, so the first statement's text and binds stay
// untouched. The message leaves out the server's text, which is found in sqlerror and in the run's
// failure.
bool n402sql2instr()
{
    SqlVars& v = sqlvars();
    QString error;
    if (!runOnDataModule(v.sqltext2, v.sqlbinds2, error)) {
        v.sqlerror = error;
        const QString text = QStringLiteral("n402 sqltext2 ") + v.sqltext2 + QStringLiteral(" is not working");
        dialogs().message(text);
        // Inside a run the statement's work is missing from it: the run can no longer commit.
        dm().ibquorin.failRun(text + QStringLiteral(" ") + error);
        return false;
    }
    v.sqlerror.clear();
    return true;
}

// The next n400sqlinstr outside a run opens the second connection again.
void n404sqlfalse()
{
    Database& db = dm().ibquorin;
    if (db.isOpen()) db.commit();
    SQLConnection1().close();
}

void n405resetsql() { reconnectDataModule(); }

// ---------------------------------------------------------------------------------------------

bool n410sqlcount()
{
    SqlVars& v = sqlvars();
    // Zeroed first, so after a failure the count reads 0; only the return value tells that from a
    // true 0.
    v.sqlcount = 0;
    v.sqltext = withWhere(QStringLiteral("select count(") + v.sqlfield + QStringLiteral(") as icount from ") + v.sqltable, v.sqlwhere);
    // count(*) counts every row.
    if (!checkNames({v.sqlfield == QLatin1String("*") ? v.sqltable : v.sqlfield, v.sqltable})) return false;
    if (!runCount(v.sqltext)) return false;
    v.sqlcount = toCount(v.sqlresult.value(QStringLiteral("icount")));
    return true;
}

bool n408joinsql()
{
    SqlVars& v = sqlvars();
    v.sqlcount = 0;
    // The join puts the table name before each field, so sqlfield and sqlfield2 must be given
    // without a prefix.
    v.sqltext = withWhere(QStringLiteral("select count(") + v.sqlfield + QStringLiteral(") as icount from ") + v.sqltable +
                              QStringLiteral(" inner join ") + v.sqltable2 + QStringLiteral(" on ") + v.sqltable +
                              QStringLiteral(".") + v.sqlfield + QStringLiteral("=") + v.sqltable2 + QStringLiteral(".") +
                              v.sqlfield2,
                          v.sqlwhere);
    if (!checkNames({v.sqlfield, v.sqltable, v.sqltable2, v.sqlfield2})) return false;
    if (!runCount(v.sqltext)) return false;
    v.sqlcount = toCount(v.sqlresult.value(QStringLiteral("icount")));
    return true;
}

bool n415addsql()
{
    SqlVars& v = sqlvars();
    // anyamount2 speaks for this call alone, while anyamount is only ever raised here and so
    // gathers over several calls. With sums of 150 and then 0, anyamount ends as "Y" and
    // anyamount2 as "N"; the caller resets anyamount.
    v.anyamount2 = QStringLiteral("N");
    v.repsum2 = 0;
    if (!n410sqlcount()) return false;
    if (v.sqlcount <= 0) return true;
    v.sqltext = withWhere(QStringLiteral("select sum(") + v.sqlfield + QStringLiteral(") as zamt1 from ") + v.sqltable, v.sqlwhere);
    if (!runCount(v.sqltext)) return false;
    QVariant sum = v.sqlresult.value(QStringLiteral("zamt1"));
    // The sum is null when no counted row has a value, and is then taken as 0.
    v.repsum2 = sum.isNull() ? 0.0 : sum.toDouble();
    if (v.repsum2 != 0) {
        v.anyamount = QStringLiteral("Y");
        v.anyamount2 = QStringLiteral("Y");
    }
    return true;
}

bool n420sqlfield()
{
    SqlVars& v = sqlvars();
    v.sqlcount = 0;
    v.sqlstring.clear();
    if (!n410sqlcount()) return false;
    // No row leaves sqlstring empty and still returns true. A null field also gives an empty text,
    // but with sqlcount above 0.
    if (v.sqlcount <= 0) return true;
    v.sqltext = withWhere(QStringLiteral("select ") + v.sqlfield2 + QStringLiteral(" as stringfield from ") + v.sqltable, v.sqlwhere);
    if (!checkNames({v.sqlfield2})) return false;
    if (!runCount(v.sqltext)) return false;
    QVariant s = v.sqlresult.value(QStringLiteral("stringfield"));
    v.sqlstring = s.isNull() ? QString() : s.toString();
    return true;
}

bool n412mastercount()
{
    // Besides the four counts, this sets workyear, viewperiod, c3endday and dayofyear in the
    // context and leaves its own table, field and where part in SqlVars. A failure part way
    // returns at once, so the later counts keep their earlier values.
    SqlVars& v = sqlvars();
    Context& c = ctx();
    // Counted for the current company only.
    const QString company = QStringLiteral("(m1comp = ?)");
    v.sqltable = QStringLiteral("qvmaster");
    v.sqlfield = QStringLiteral("m1salary");

    v.sqlwhere = QStringLiteral(" where ") + company;
    v.sqlwherebinds = {c.c2comp};
    if (!n410sqlcount()) return false;
    v.empcountall = v.sqlcount;

    v.sqlwhere = QStringLiteral(" where ") + company + QStringLiteral(" and (m1endyr = 0 or m1endyr = ?)");
    v.sqlwherebinds = {c.c2comp, c.viewyear};
    if (!n410sqlcount()) return false;
    v.empcountyear = v.sqlcount;

    // The reference date: the end of the previous period, or 1 January in period 1.
    c.workyear = c.viewyear - 2000;
    c.viewperiod = c.c2period;
    // The table of period ends has one row per year from 2000: viewyear 2024 reads row 24. A year
    // or period outside it gives an empty text, which makes dayofyear 0.
    const int row = c.viewyear - 2000;
    auto endDay = [&](int period) -> QString {
        if (row < 0 || size_t(row) >= c.yearenddays.size()) return {};
        if (period < 0 || size_t(period) >= c.yearenddays[size_t(row)].size()) return {};
        return c.yearenddays[size_t(row)][size_t(period)];
    };
    c.c3endday = endDay(c.c2period);
    // In period 1 of 2024 workyear is 24, the text "01/01/24" and dayofyear 1. In period 4 the end
    // day of period 3 is used.
    QString reference;
    if (c.c2period > 1)
        reference = endDay(c.c2period - 1);
    else
        reference = QStringLiteral("01/01/") + QString::number(c.workyear).rightJustified(2, QLatin1Char('0'));
    c.dayofyear = dayOfYearOfText(reference);

    // With dayofyear 91, a record whose m1endyr is the tax year is counted at m1enddm 92 but not
    // at 91; m1endyr 0 is counted regardless. The binds follow the question marks: company, tax
    // year, day.
    const QString active = QStringLiteral("(((m1endyr = ?) and (m1enddm > ?)) or (m1endyr = 0))");
    v.sqlwhere = QStringLiteral(" where ") + company + QStringLiteral(" and ") + active;
    v.sqlwherebinds = {c.c2comp, c.c2taxyear, c.dayofyear};
    if (!n410sqlcount()) return false;
    v.empcountactive = v.sqlcount;

    v.sqlwhere = QStringLiteral(" where ") + company + QStringLiteral(" and ") + active + QStringLiteral(" and (m1absent = 'N')");
    v.sqlwherebinds = {c.c2comp, c.c2taxyear, c.dayofyear};
    if (!n410sqlcount()) return false;
    v.empcountpresent = v.sqlcount;
    return true;
}

bool n417loancount()
{
    SqlVars& v = sqlvars();
    v.sqltable = QStringLiteral("qvloan");
    v.sqlfield = QStringLiteral("l6number");
    // Only rows with l6taxyear 2023 or later are counted.
    v.sqlwhere = QStringLiteral(" where (l6comp = ?) and l6taxyear > 2022");
    v.sqlwherebinds = {ctx().c2comp};
    if (!n410sqlcount()) return false;
    v.loancount = v.sqlcount;
    return true;
}

// ---------------------------------------------------------------------------------------------

void n00commit()
{
    Tqvdtm& d = dm();
    d.qvcompanytbl.open();
    d.IBTransaction1().commit();
    a19rdcomp();
    // Both flags are cleared last, so they keep their values if the commit throws. Inside a run
    // they are cleared although the commit itself waits for the run's end.
    sqlvars().commitpending = QStringLiteral("N");
    ctx().pendingchanges = QStringLiteral("N");
}

} // namespace qv
