/*
 * Answers questions about the open company's history with select statements: sums, first pay
 * dates, row counts, each employee's latest pay date, and a check that a pay point has rows. Most
 * inputs arrive through shared state: the context supplies the company, employee and period range,
 * while sqlvars() carries table and column names, statement text, binds and results. Values are
 * bound, but names have to be joined into the text, so those taken from sqlvars() are checked with
 * isSqlName first. Some calls also leave traces: n480latesttran moves m1number and overwrites the
 * shared statement, and n595readbothtrans sets viewperiod.
 */
#include "common/tranqueries.h"

#include "common/context.h"
#include "common/sqlhelpers.h"
#include "common/tablehelpers.h"
#include "db/dberror.h"
#include "db/table.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVariant>

namespace qv {

namespace {

using tablehelpers::db;

// Text that does not fit dd/MM/yyyy gives an invalid QDate, not an error.
QDate dateOfText(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

bool n455addfield()
{
    // The sum is zeroed before any check, so a refused name or a failed statement leaves 0 and not
    // the previous call's result.
    SqlVars& v = sqlvars();
    v.sqlsum = 0;
    // A dotted field is refused because its first two letters serve below as the prefix of the
    // company column.
    if (!isSqlName(v.sqlfield) || !isSqlName(v.sqltable) || v.sqlfield.contains(QLatin1Char('.'))) {
        dialogs().message(QStringLiteral("n400 SQL did not work - sqltext ") + v.sqltext + QStringLiteral(" \"") + v.sqlfield
                          + QStringLiteral("\" is not a table or field name"));
        return false;
    }
    // A leading "where " (six characters, in either case) is cut off so that the bare condition
    // can be wrapped again. With sqlfield "t1gross", "where t1year = ?" becomes "where t1comp = ?
    // and (t1year = ?)".
    QString where = v.sqlwhere.trimmed();
    if (where.startsWith(QLatin1String("where "), Qt::CaseInsensitive)) where = where.mid(6);
    const QString comp = v.sqlfield.left(2).toLower() + QStringLiteral("comp = ?");
    const QString saved = v.sqlwhere;
    const QVariantList savedBinds = v.sqlwherebinds;
    // The brackets keep an "or" in the caller's condition from reaching rows of other companies.
    v.sqlwhere = QStringLiteral("where ") + comp + (where.isEmpty() ? QString() : QStringLiteral(" and (") + where + QLatin1Char(')'));
    // The company's placeholder comes first in the text, so its value must lead the binds.
    v.sqlwherebinds = QVariantList{ctx().c2comp} + savedBinds;
    const bool ok = n415addsql();
    if (ok) v.sqlsum = v.repsum2;
    // The caller's condition and binds are put back, so a second call does not add the company
    // condition twice.
    v.sqlwhere = saved;
    v.sqlwherebinds = savedBinds;
    return ok;
}

QString n471sorttran(const QString& table, const QString& prefix, bool latest)
{
    // Table and prefix are joined into the text unchecked, so they must be fixed names, as in
    // n470sqlfirsttran. Rows whose pay date is null or '0' are passed over.
    const Context& c = ctx();
    QString sql = QStringLiteral("select first 1 %2paydate from %1 where %2comp = ? and %2paydate is not null and %2paydate <> '0'")
                      .arg(table, prefix);
    QVariantList binds{c.c2comp};
    if (latest) {
        sql += QStringLiteral(" and %1number = ?").arg(prefix);
        binds << c.m1number;
    }
    const QString order = latest ? QStringLiteral(" desc") : QStringLiteral(" asc");
    // SQL applies a direction to one column only, so it is repeated: "t1actyear desc, t1period
    // desc".
    sql += QStringLiteral(" order by %1actyear%2, %1period%2").arg(prefix, order);
    QSqlQuery q = db().exec(sql, binds);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString n470sqlfirsttran()
{
    // The dates are compared as dates, since as text "01/02/2021" would sort before "31/01/2020".
    // With those two as archive and history, the archive's 01/02/2021 is returned.
    const QString history = n471sorttran(QStringLiteral("qvtran"), QStringLiteral("t1"), false);
    const QString archive = n471sorttran(QStringLiteral("qvxtran"), QStringLiteral("x4"), false);
    if (history.isEmpty()) return archive;
    if (archive.isEmpty()) return history;
    // The later of the two first dates.
    return dateOfText(archive) < dateOfText(history) ? history : archive;
}

TranCounts n473numtrans()
{
    // count(column) passes over nulls, so a row without an employee number is not counted.
    const QString comp = ctx().c2comp;
    TranCounts t;
    t.trancount = db().scalar(QStringLiteral("select count(t1number) from qvtran where t1comp = ?"), {comp}).toInt();
    t.ytdallowcount = db().scalar(QStringLiteral("select count(y1number) from qvytdallow where y1comp = ?"), {comp}).toInt();
    t.ytddedncount = db().scalar(QStringLiteral("select count(y2number) from qvytddedn where y2comp = ?"), {comp}).toInt();
    return t;
}

void n480latesttran()
{
    // The grouped query gives one row per employee with his latest year; a second query then finds
    // the last dated period within that year. Afterwards m1number holds the last employee handled,
    // and sqltext, sqlbinds and sqlresult hold the last inner query.
    Context& c = ctx();
    QSqlQuery q = db().exec(QStringLiteral("select t1number, max(t1year) from qvtran where t1comp = ? and t1year is not null group by t1number "
                                           "order by t1number"),
                            {c.c2comp});
    while (q.next()) {
        // The number as the program holds it: right-justified, without the column's trailing pad.
        QString number = q.value(0).toString();
        while (number.endsWith(QLatin1Char(' '))) number.chop(1);
        c.m1number = number;
        SqlVars& v = sqlvars();
        v.sqltext = QStringLiteral("select first 1 t1paydate, t1period from qvtran where t1comp = ? and t1year = ? and t1number = ? and "
                                   "t1paydate is not null order by t1period desc");
        v.sqlbinds = {c.c2comp, q.value(1), c.m1number};
        // The first failure ends the whole run; n483sqlquery3 has already shown the message.
        if (!n483sqlquery3()) return;
        const QString date = v.sqlresult.value(QStringLiteral("t1paydate")).toString().trimmed();
        dialogs().message(QStringLiteral("SQLQuery3 thisdate ") + date + QStringLiteral(" manno ") + c.m1number);
    }
}

bool n483sqlquery3()
{
    SqlVars& v = sqlvars();
    v.sqlresult.clear();
    try {
        QSqlQuery q = db().exec(v.sqltext, v.sqlbinds);
        v.sqlresult.columns.clear();
        // Column names are stored in lower case so that lookups such as "t1paydate" match however
        // the database spells them. They come from the record, so they are filled even when no row
        // follows.
        for (int i = 0; i < q.record().count(); ++i) v.sqlresult.columns << q.record().fieldName(i).toLower();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
            v.sqlresult.rows.push_back(row);
        }
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("SQL did not work - sqltext ") + v.sqltext);
        return false;
    }
    return true;
}

bool n530pptflag()
{
    const Context& c = ctx();
    SqlVars& v = sqlvars();
    // Here a bad name throws a DbError, where n455addfield shows a message and returns false.
    for (const QString& n : {v.sqltable, v.sqlfield, v.sqlfield2, v.sqlfield3, v.sqlfield4})
        if (!isSqlName(n) || n.contains(QLatin1Char('.'))) throw DbError(QStringLiteral("\"%1\" is not a table or column name").arg(n));
    v.sqltext = QStringLiteral("select count(%2) from %1 where %3comp = ? and %4 = ? and %5 = ? and %6 <= ? and %6 >= ?")
                    .arg(v.sqltable, v.sqlfield, v.sqlfield.left(2), v.sqlfield2, v.sqlfield4, v.sqlfield3);
    // The upper end of the range is bound before the lower, following the placeholders. Both ends
    // count: fromperiod 3 and toperiod 5 take in periods 3, 4 and 5.
    v.sqlcount = db().scalar(v.sqltext, {c.c2comp, c.c7ppt, c.viewyear, c.toperiod, c.fromperiod}).toInt();
    return v.sqlcount > 0;
}

int n690csvcount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs().message(QStringLiteral("The file ") + path + QStringLiteral(" could not be read: ") + f.errorString());
        // An empty file also gives 0, so only the message tells the two cases apart.
        return 0;
    }
    int lines = 0;
    QTextStream in(&f);
    while (!in.atEnd())
        if (!in.readLine().trimmed().isEmpty()) ++lines;
    return lines;
}

BothTrans n595readbothtrans(Table& tran)
{
    BothTrans b;
    // Pairs each column with the member that receives it; a new amount needs a member in BothTrans
    // and an entry here.
    static const std::pair<const char*, double BothTrans::*> columns[] = {
        {"t1salary", &BothTrans::salary},       {"t1nstsalary", &BothTrans::nstsalary},   {"t1gross", &BothTrans::gross},
        {"t1ben", &BothTrans::ben},             {"t1rtsalary", &BothTrans::rtsalary},     {"t1rtearn", &BothTrans::rtearn},
        {"t1rtben", &BothTrans::rtben},         {"t1rtgross", &BothTrans::rtgross},       {"t1rtdedns", &BothTrans::rtdedns},
        {"t1rtodedns", &BothTrans::rtodedns},   {"t1rtpaye", &BothTrans::rtpaye},         {"t1rtnet", &BothTrans::rtnet},
        {"t1nstearn", &BothTrans::nstearn},     {"t1nstgross", &BothTrans::nstgross},     {"t1nstpaye", &BothTrans::nstpaye},
        {"t1nstnet", &BothTrans::nstnet},       {"t1nstben", &BothTrans::nstben},         {"t1pensione", &BothTrans::pensione},
        {"t1pensionc", &BothTrans::pensionc},   {"t1pension2e", &BothTrans::pension2e},   {"t1pension2c", &BothTrans::pension2c},
        {"t1medaide", &BothTrans::medaide},     {"t1medaiddep", &BothTrans::medaiddep},   {"t1medaidc", &BothTrans::medaidc},
        {"t1nstmedaide", &BothTrans::nstmedaide}, {"t1umedaiddep", &BothTrans::umedaiddep}, {"t1nssae", &BothTrans::nssae},
        {"t1nssac", &BothTrans::nssac},         {"t1nssai", &BothTrans::nssai},           {"t1usdnssae", &BothTrans::usdnssae},
        {"t1usdnssac", &BothTrans::usdnssac},   {"t1union", &BothTrans::unionamt},        {"t1usdunion", &BothTrans::usdunion},
        {"t1zunionb", &BothTrans::zunionb},     {"t1uunionb", &BothTrans::uunionb},       {"t1nece", &BothTrans::nece},
        {"t1necc", &BothTrans::necc},           {"t1fune", &BothTrans::fune},             {"t1func", &BothTrans::func},
    };
    for (const auto& [column, member] : columns) b.*member = tran.field(column).asFloat();
    // Derived, not read from a column: 120 for medaide and 30 for medaiddep give 150.
    b.medaidtotal = b.medaide + b.medaiddep;
    b.period = tran.field("t1period").asInteger();
    ctx().viewperiod = b.period;
    return b;
}

} // namespace qv
