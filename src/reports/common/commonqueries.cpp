// Set-based statements and counts of the Common Reports around a run.
#include "reports/common/commonqueries.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/release.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sqlhelpers.h"
#include "db/dberror.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::db;

// The currency mode of a period of the viewed year (as the currency usage read stored it).
QString queryModeOf(int period)
{
    const Context& c = ctx();
    if (period >= 0 && period < int(c.periodcurrency.size()))
        return c.periodcurrency[size_t(period)];
    return {};
}

// One period's fill: the statements of the report's kind over the company's rows of viewyear and
// the period, with the period's mode and marks.
struct PeriodFill {
    QString table = QStringLiteral("qvtran");
    QString where;          // " where ..." with the company, year and period bound
    QVariantList binds;
    QString mode;           // the period's currency mode
    QString zig;            // the period's ZiG mark
    QString cotzig;         // c7zigused of its company-total row ("N" when it holds none)

    void set(const QString& target, const QString& term) const
    {
        db().exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + target + QStringLiteral(" = ") + term + where, binds);
    }
    static QString divided(const QString& term)
    {
        return QStringLiteral("cast((") + term + QStringLiteral(" / ") + QLatin1String(kZigDivisor) + QStringLiteral(") as numeric (10,2))");
    }
    // A copy, or the ZiG division of a ZiG-marked 2024 period not paid in US$ when `convert` is "Y".
    void just(const QString& target, const QString& source, const QString& convert) const
    {
        const bool divide = zig == Y && mode != QLatin1String("A") && convert == Y && ctx().viewyear == 2024;
        set(target, divide ? divided(source) : source);
    }
    // A local amount: 0 in a US$-only period; divided in a ZiG-marked one when its company totals
    // hold no ZiG mark or local amounts are converted; else copied.
    void dividertgs(const QString& target, const QString& source, const QString& second = {}) const
    {
        if (mode == QLatin1String("A")) {
            set(target, QStringLiteral("0"));
            return;
        }
        const QString term = second.isEmpty() ? source : QLatin1Char('(') + source + QLatin1Char('+') + second + QLatin1Char(')');
        const bool divide = zig == Y && (cotzig == N || convertSwitches().localconvert == Y);
        set(target, divide ? divided(term) : term);
    }
    // A US$ amount: 0 in a local-only period; the local columns (which hold US$) in a US$-only
    // period; the US$ columns otherwise.
    void decideonnst(const QString& target, const QString& usd, const QString& local, const QString& usd2 = {},
                     const QString& local2 = {}) const
    {
        if (mode == N) {
            set(target, QStringLiteral("0"));
            return;
        }
        const bool a = mode == QLatin1String("A");
        if (usd2.isEmpty())
            set(target, a ? local : usd);
        else
            set(target, a ? QLatin1Char('(') + local + QLatin1Char('+') + local2 + QLatin1Char(')')
                          : QLatin1Char('(') + usd + QLatin1Char('+') + usd2 + QLatin1Char(')'));
    }

    void summaryLocal(bool rt) const
    {
        const auto col = [rt](const char* plain, const char* rtcol) { return QLatin1String(rt ? rtcol : plain); };
        dividertgs(QStringLiteral("t1amt1"), col("t1netsal", "t1rtsalary"));
        dividertgs(QStringLiteral("t1amt2"), col("t1allows", "t1rtearn"));
        dividertgs(QStringLiteral("t1amt3"), col("t1ben", "t1rtben"), col("t1gross", "t1rtgross"));
        dividertgs(QStringLiteral("t1amt4"), col("t1dedns", "t1rtdedns"), col("t1odedns", "t1rtodedns"));
        dividertgs(QStringLiteral("t1amt5"), col("t1paye", "t1rtpaye"));
        dividertgs(QStringLiteral("t1amt6"), col("t1net", "t1rtnet"));
    }
    void summaryUsd() const
    {
        decideonnst(QStringLiteral("t1amt7"), QStringLiteral("t1nstsalary"), QStringLiteral("t1netsal"));
        decideonnst(QStringLiteral("t1amt8"), QStringLiteral("t1nstearn"), QStringLiteral("t1allows"));
        decideonnst(QStringLiteral("t1amt9"), QStringLiteral("t1nstben"), QStringLiteral("t1ben"), QStringLiteral("t1nstgross"),
                    QStringLiteral("t1gross"));
        decideonnst(QStringLiteral("t1amt10"), QStringLiteral("t1nstdedns"), QStringLiteral("t1dedns"), QStringLiteral("t1nstodedns"),
                    QStringLiteral("t1odedns"));
        decideonnst(QStringLiteral("t1amt11"), QStringLiteral("t1nstpaye"), QStringLiteral("t1paye"));
        decideonnst(QStringLiteral("t1amt12"), QStringLiteral("t1nstnet"), QStringLiteral("t1net"));
    }
    void summary() const
    {
        ConvertSwitches& sw = convertSwitches();
        if (mode == N) {
            sw.localconvert = Y;
            summaryLocal(false);
        } else if (mode == QLatin1String("A")) {
            sw.localconvert = N;
            summaryUsd();
        } else {
            summaryLocal(true);
            summaryUsd();
        }
    }
    // The fund's amounts and the salary, each period paid in ZWL restated in ZWG whatever the
    // currency of the range's last period (a range over the changeover adds the two).
    void pension() const
    {
        ConvertSwitches& sw = convertSwitches();
        sw.fundconvert = Y;
        just(QStringLiteral("t1amt1"), QStringLiteral("t1pensione"), sw.fundconvert);
        just(QStringLiteral("t1amt2"), QStringLiteral("t1pensionc"), sw.fundconvert);
        just(QStringLiteral("t1amt3"), QStringLiteral("t1salary"), sw.fundconvert);
        just(QStringLiteral("t1amt4"), QStringLiteral("t1pension2e"), sw.fundconvert);
        just(QStringLiteral("t1amt5"), QStringLiteral("t1pension2c"), sw.fundconvert);
    }
    void nssa() const
    {
        ConvertSwitches& sw = convertSwitches();
        sw.fundconvert = Y;
        just(QStringLiteral("t1amt4"), QStringLiteral("t1nssae"), sw.fundconvert);
        just(QStringLiteral("t1amt5"), QStringLiteral("t1nssac"), sw.fundconvert);
        just(QStringLiteral("t1amt6"), QStringLiteral("t1nssai"), sw.fundconvert);
    }
    void medaid() const
    {
        const QString& sw = convertSwitches().fundconvert;
        just(QStringLiteral("t1amt1"), QStringLiteral("t1medaide"), sw);
        just(QStringLiteral("t1amt2"), QStringLiteral("t1medaidc"), sw);
        just(QStringLiteral("t1amt3"), QStringLiteral("t1medaiddep"), sw);
    }
};

// c7zigused of the company-total row of a period of viewyear; empty without a row.
QVariant cotZigOf(int period)
{
    const Context& c = ctx();
    QSqlQuery q = db().exec(QStringLiteral("select c7zigused from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                            {c.c2comp, c.viewyear, period});
    if (!q.next())
        return {};
    return q.value(0).isNull() ? QVariant(QString()) : QVariant(q.value(0).toString().trimmed());
}

int countOf(const QString& sql, const QVariantList& binds) { return db().scalar(sql, binds).toInt(); }

// The currency mode of a period of another tax year: its company-total row's, else the company's.
QString modeOfYear(int year, int period)
{
    const Context& c = ctx();
    if (year == c.viewyear)
        return queryModeOf(period);
    const QString m = db().scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? "
                                                 "and c7period = ?"),
                                  {c.c2comp, year, period})
                          .toString()
                          .trimmed();
    return m.isEmpty() ? c.p7flag122 : m;
}

// The ZiG mark of a period's company-total row; an invalid value without a row.
QVariant cotZigOfYear(int year, int period)
{
    const Context& c = ctx();
    QSqlQuery q = db().exec(QStringLiteral("select c7zigused from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                            {c.c2comp, year, period});
    if (!q.next())
        return {};
    return q.value(0).isNull() ? QVariant(QString()) : QVariant(q.value(0).toString().trimmed());
}

// The ZWL mark of a period of `year` from c7zigused of its company-total row (`cot`, invalid
// without a row): "Y" for a 2024 period still paid in ZWL (its row not marked as paid with ZiG,
// or one of the first three periods without a row or of a company kept on ZWL for them), "N" for
// one paid in ZWG, "X" for a later period without a row; no period of another year is in ZWL.
QString zwlMarkOf(int year, int period, const QVariant& cot)
{
    if (year != 2024)
        return cot.isValid() ? N : QStringLiteral("X");
    const bool early = period >= 1 && period <= 3;
    if (early && (!cot.isValid() || isPreZigCompany(ctx().c2comp)))
        return Y;
    if (!cot.isValid())
        return QStringLiteral("X");
    return cot.toString() == Y ? N : Y;
}

// The fill of period p of viewyear over the company's QVTRAN rows, with the period's mode and marks.
PeriodFill fillOf(int p)
{
    const Context& c = ctx();
    PeriodFill f;
    f.where = QStringLiteral(" where t1comp = ? and t1year = ? and t1period = ?");
    f.binds = {c.c2comp, c.viewyear, p};
    f.mode = queryModeOf(p);
    const QVariant cot = cotZigOf(p);
    f.zig = periodZigMark(p);
    f.cotzig = c.viewyear > 2024 ? Y : (cot.toString() == Y ? Y : N);
    return f;
}

// A column a caller names: a plain name, else the routine is refused.
QString columnName(const QString& n)
{
    if (!isSqlName(n) || n.contains(QLatin1Char('.'))) throw DbError(QStringLiteral("\"%1\" is not a column name").arg(n));
    return n.toLower();
}

} // namespace

ConvertSwitches& convertSwitches() { return currentSession().kept<ConvertSwitches>(); }

void n490resetfmedaid()
{
    // Rows already unmarked are left alone: rewriting them would only add record versions.
    db().exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ? and (p5fmedaid is null or p5fmedaid <> 'N')"),
              {ctx().c2comp});
}

void n448costsused()
{
    const QString& comp = ctx().c2comp;
    db().exec(QStringLiteral("update qvcost set c1print = 'N' where c1comp = ?"), {comp});
    db().exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = ? and exists (select p5current from qvpmaster "
                             "where qvpmaster.p5comp = qvcost.c1comp and qvpmaster.p5cost = qvcost.c1cost and qvpmaster.p5current = 'Y')"),
              {comp});
}

void n542cleart1amts()
{
    const Context& c = ctx();
    QStringList sets;
    for (int i = 1; i <= 16; ++i)
        sets << QStringLiteral("t1amt%1 = 0").arg(i);
    db().exec(QStringLiteral("update qvtran set ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?"),
              {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
}

QString periodZigMark(int period) { return zwlMarkOf(ctx().viewyear, period, cotZigOf(period)); }

bool zwlPeriod2024(int period)
{
    const Context& c = ctx();
    return c.viewyear == 2024 && queryModeOf(period) != QLatin1String("A") && periodZigMark(period) == Y;
}

std::vector<int> zwlPeriods2024(int from, int to)
{
    std::vector<int> out;
    if (ctx().viewyear != 2024)
        return out;
    for (int p = std::max(from, 1); p <= to; ++p)
        if (zwlPeriod2024(p))
            out.push_back(p);
    return out;
}

QString zwgTerm(const QString& column, const std::vector<int>& zwlPeriods, const QString& periodColumn)
{
    const QString col = QStringLiteral("coalesce(") + columnName(column) + QStringLiteral(", 0)");
    if (zwlPeriods.empty())
        return col;
    QStringList list;
    for (int p : zwlPeriods)
        list << QString::number(p);
    return QStringLiteral("case when ") + columnName(periodColumn) + QStringLiteral(" in (") + list.join(QLatin1Char(','))
           + QStringLiteral(") then ") + PeriodFill::divided(col) + QStringLiteral(" else ") + col + QStringLiteral(" end");
}

void n545convertrtgs()
{
    Context& c = ctx();
    const int r = c.reportno;
    for (int p = 1; p <= c.toperiod; ++p) {
        c.viewperiod = p;
        PeriodFill f = fillOf(p);
        if (r == 2) {
            f.summary();
        } else if (r == 25) {
            f.just(QStringLiteral("t1amt1"), QStringLiteral("t1salary"), Y);
            f.just(QStringLiteral("t1amt2"), QStringLiteral("t1fune"), Y);
            f.just(QStringLiteral("t1amt3"), QStringLiteral("t1func"), Y);
        } else if (r == 91) {
            f.pension();
            f.nssa();
        } else if (r == 93) {
            f.medaid();
        } else if (r == 96) {
            f.just(QStringLiteral("t1amt2"), QStringLiteral("t1stamt"), Y);
            f.just(QStringLiteral("t1amt3"), QStringLiteral("t1nststamt"), N);
        } else if (r == 101) {
            f.table = QStringLiteral("qvytdallow");
            f.where = QStringLiteral(" where y1comp = ? and y1year = ? and y1period = ?");
            f.just(QStringLiteral("y1zwgamt"), QStringLiteral("y1amt"), convertSwitches().convertamts);
        } else if (r == 4 || r == 10) {
            f.pension();
        }
    }
    n544lastrepno(r);
}

void convertleaverhistory()
{
    const Context& c = ctx();
    // The rows report 45 prints: this company's, paid in the viewed year, of its earlier leavers.
    const QString rows = QStringLiteral(" where t1comp = ? and t1actyear = ? and t1number in (select p5number from qvpmaster where "
                                        "p5comp = ? and p5number <> '99999' and p5endyr <> 0 and p5endyr < ?)");
    const QVariantList binds{c.c2comp, c.viewyear, c.c2comp, c.viewyear};
    QStringList sets;
    for (int i = 1; i <= 16; ++i)
        sets << QStringLiteral("t1amt%1 = 0").arg(i);
    db().exec(QStringLiteral("update qvtran set ") + sets.join(QStringLiteral(", ")) + rows, binds);
    std::vector<std::pair<int, int>> periods;
    QSqlQuery q = db().exec(QStringLiteral("select distinct t1year, t1period from qvtran") + rows, binds);
    while (q.next())
        periods.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    for (const auto& [year, period] : periods) {
        PeriodFill f;
        f.where = rows + QStringLiteral(" and t1year = ? and t1period = ?");
        f.binds = binds;
        f.binds << year << period;
        f.mode = modeOfYear(year, period);
        const QVariant cot = cotZigOfYear(year, period);
        f.zig = zwlMarkOf(year, period, cot);
        f.cotzig = year > 2024 ? Y : (cot.toString() == Y ? Y : N);
        f.summary();
    }
    n544lastrepno(c.reportno);
}

void n544lastrepno(int number)
{
    Context& c = ctx();
    const QVariantList key{c.c2comp};
    if (countOf(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), key) == 0)
        return;
    db().exec(QStringLiteral("update qvquest set q1lastrepno = ? where q1comp = ? and q1seq = '0'"), {number, c.c2comp});
    c.q1lastrepno = number;
}

void n547just(const QString& target, const QString& source, const QString& convert)
{
    fillOf(ctx().viewperiod).just(columnName(target), columnName(source), convert);
}

void n555zigmedaid(const QString& target, const QString& source)
{
    // Both names are checked whatever the period: a name that is not a column is refused, never
    // passed over because a period paid in one currency does not read it.
    const QString to = columnName(target), from = columnName(source);
    const PeriodFill f = fillOf(ctx().viewperiod);
    const bool oneCurrency = f.mode == N || f.mode == QLatin1String("A");
    f.set(to, oneCurrency ? QStringLiteral("0") : from);
}

void n556converttwo(const QString& first, const QString& second)
{
    const PeriodFill f = fillOf(ctx().viewperiod);
    const QString a = columnName(first), b = columnName(second);
    RunTransaction run;
    f.just(QStringLiteral("t1amt1"), a, Y);
    f.just(QStringLiteral("t1amt2"), b, ctx().reportno == 96 ? N : Y);
    run.commit();
}

TranAmts n592rdtranamts(const QString& number, int period)
{
    const Context& c = ctx();
    TranAmts amts{};
    QStringList cols;
    for (int i = 1; i <= 16; ++i)
        cols << QStringLiteral("t1amt%1").arg(i);
    QSqlQuery q = db().exec(QStringLiteral("select ") + cols.join(QStringLiteral(", "))
                                + QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                            {c.c2comp, number, c.viewyear, period});
    if (q.next())
        for (int i = 1; i <= 16; ++i)
            amts[size_t(i)] = q.value(i - 1).toDouble();
    return amts;
}

ZimraMonth n484anyzimra()
{
    Context& c = ctx();
    ZimraMonth z;
    int month = c.yearupdates + 1;
    if (c.p7flag87 == N && c.reportno == 158)
        month = c.yearupdates;
    for (; month > 0; --month)
        if (countOf(QStringLiteral("select count(z2number) from qvzimratax where z2comp = ? and z2month = ? and z2year = ?"),
                    {c.c2comp, month, c.viewyear})
            > 0) {
            z.found = QString::number(month);
            break;
        }
    z.raw = month > 0 ? month : 0;
    z.month = z.raw > 0 ? z.raw : 1;
    c.toperiod = z.month;
    return z;
}

void n531countytdstaff()
{
    Context& c = ctx();
    const QString range = QStringLiteral(" t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?");
    const QVariantList binds{c.c2comp, c.viewyear, c.fromperiod, c.toperiod};
    const int n = std::min(c.pptcount, Context::kMaxPptEntries - 1);
    for (int i = 1; i <= n + 1; ++i)
        c.ppttable[size_t(i)].pptytdstaff = 0;
    QSqlQuery q = db().exec(QStringLiteral("select t1ppt, count(distinct t1number) from qvtran where") + range + QStringLiteral(" group by t1ppt"),
                            binds);
    while (q.next()) {
        const QString ppt = q.value(0).toString().trimmed();
        for (int i = 1; i <= n; ++i)
            if (c.ppttable[size_t(i)].pptcode.trimmed() == ppt)
                c.ppttable[size_t(i)].pptytdstaff = q.value(1).toInt();
    }
    c.ppttable[size_t(n + 1)].pptytdstaff = countOf(QStringLiteral("select count(distinct t1number) from qvtran where") + range, binds);
}

namespace {

std::map<int, int> codeCounts(const QString& table, const QString& prefix, const QString& codecol, const std::vector<int>& codes,
                              bool partialppt)
{
    const Context& c = ctx();
    std::map<int, int> counts;
    for (int code : codes)
        counts[code] = 0;
    QString sql = QStringLiteral("select %2, count(distinct %1number) from %3 where %1comp = ? and %1year = ? and %1period >= ? "
                                 "and %1period <= ?")
                      .arg(prefix, codecol, table);
    QVariantList binds{c.c2comp, c.viewyear, c.fromperiod, c.toperiod};
    if (partialppt) {
        sql += QStringLiteral(" and %1ppt >= ? and %1ppt <= ?").arg(prefix);
        binds << c.fromppt << c.toppt;
    }
    sql += QStringLiteral(" group by ") + codecol;
    QSqlQuery q = db().exec(sql, binds);
    while (q.next()) {
        const auto it = counts.find(q.value(0).toInt());
        if (it != counts.end())
            it->second = q.value(1).toInt();
    }
    return counts;
}

} // namespace

std::map<int, int> n533ytdallowances(const std::vector<int>& codes, bool partialppt)
{
    return codeCounts(QStringLiteral("qvytdallow"), QStringLiteral("y1"), QStringLiteral("y1allow"), codes, partialppt);
}

std::map<int, int> n534ytddedns(const std::vector<int>& codes, bool partialppt)
{
    return codeCounts(QStringLiteral("qvytddedn"), QStringLiteral("y2"), QStringLiteral("y2dedn"), codes, partialppt);
}

bool n601pptsused()
{
    Context& c = ctx();
    e01filterppt();
    e00readppts();
    bool used = false;
    const int n = std::min(c.pptcount, Context::kMaxPptEntries - 1);
    for (int i = 1; i <= n; ++i) {
        const QString ppt = c.ppttable[size_t(i)].pptcode;
        const QVariantList binds{c.viewyear - 1, c.c2comp, ppt};
        if (countOf(QStringLiteral("select count(m1number) from qvmaster where m1endyr > ? and m1comp = ? and m1ppt = ?"), binds) > 0)
            used = true;
        if (countOf(QStringLiteral("select count(m1number) from qvmaster where (m1endyr > ? or m1endyr = 0) and m1comp = ? and m1ppt = ?"),
                    binds)
            > 0)
            db().exec(QStringLiteral("update qvppt set p1print = 'Y' where p1comp = ? and p1ppt = ?"), {c.c2comp, ppt});
    }
    return used;
}

} // namespace qv
