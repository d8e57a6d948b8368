#pragma once
// What the pay-run benchmarks share: the company they make, the rows they read back, the bulk
// write they compare a run with and the figures they print. Each benchmark is one program.
#include "app/paystepwiring.h"
#include "common/context.h"
#include "common/session.h"
#include "common/startup.h"
#include "company/takeon.h"
#include "db/database.h"
#include "db/fbdriver.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "employees/employeecreate.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "monstats.h"
#include "statementcount.h"
#include "perfcontrol.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/resource.h>
#include <functional>
#include <vector>

using namespace qv;

namespace {

const QString kCompany = QStringLiteral("ABC");
const QString kCopy = QStringLiteral("XYZ");

Database& db() { return dm().ibquorin; }

void check(QSqlQuery& q, const QString& what)
{
    if (!q.exec())
        throw queryError(q, what);
}

QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char('0')); }

// What one employee is paid: the kinds repeat every twenty employees, with salaries spread a little.
struct Profile {
    double zwg = 0, usd = 0;
    int allowance = 0;        // earnings code, 0 none
    double allowanceAmt = 0, allowanceQty = 0;
    double loan = 0;
    bool medicalAid = false, leaveAhead = false, leaver = false, starter = false, absent = false;
};

Profile profile(int i)
{
    Profile p;
    const double spread = 1.0 + (i % 37) / 100.0;
    switch (i % 20) {
    case 1: p.usd = std::round(800 * spread); break;                                   // US$ salary
    case 2: p.zwg = 10000 * spread; p.usd = 300; break;                                 // both currencies
    case 3: p.zwg = 20000 * spread; p.allowance = 10; p.allowanceAmt = 2500; break;     // housing allowance
    case 4: p.zwg = 12000 * spread; p.allowance = 2; p.allowanceAmt = 1500; p.allowanceQty = 10; break;   // overtime
    case 5: p.zwg = 25000 * spread; p.loan = 1200; break;                               // repays a loan
    case 6: p.zwg = 8000 * spread; p.usd = 450; p.allowance = 10; p.allowanceAmt = 900; break;
    case 7: p.usd = std::round(1200 * spread); break;
    case 8: p.zwg = 40000 * spread; p.medicalAid = true; break;                         // medical aid
    case 9: p.zwg = 22000 * spread; p.leaveAhead = true; break;                         // leave paid ahead
    case 11: p.zwg = 15000 * spread; p.usd = 150; p.loan = 600; break;
    case 13: p.zwg = 18000 * spread; p.allowance = 2; p.allowanceAmt = 800; p.allowanceQty = 6; break;
    default: p.zwg = 30000 * spread; break;                                             // local salary
    }
    p.leaver = i % 250 == 17;
    p.starter = i % 250 == 38;
    p.absent = i % 500 == 59;
    if (i % 1000 == 77)
        p.loan = 5000 * 10;   // deductions above the pay
    return p;
}

struct Company {
    QString ppt1, ppt2, cost, payday;
};

// The per-employee rows that are not part of the master and money records: dates, earnings, loans.
void employeeExtras(const Company& co, const QString& num, const Profile& p)
{
    QSqlQuery& dates = db().prepared(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, ?, ?, ?)"));
    dates.bindValue(0, kCompany);
    dates.bindValue(1, num);
    dates.bindValue(2, QStringLiteral("01/06/1985"));
    dates.bindValue(3, p.starter ? co.payday : QStringLiteral("01/01/2020"));
    dates.bindValue(4, p.leaver ? QVariant(co.payday) : QVariant(QMetaType(QMetaType::QString)));
    check(dates, QStringLiteral("qvdates"));
    if (p.allowance) {
        QSqlQuery& earn = db().prepared(QStringLiteral(
            "insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) values (?, ?, 1, ?, ?, ?, 'N', ?, ?)"));
        earn.bindValue(0, kCompany);
        earn.bindValue(1, num);
        earn.bindValue(2, p.allowance);
        earn.bindValue(3, p.allowanceAmt);
        earn.bindValue(4, p.allowanceQty);
        earn.bindValue(5, co.cost);
        earn.bindValue(6, co.ppt1);
        check(earn, QStringLiteral("qvearn"));
    }
    if (p.loan > 0) {
        QSqlQuery& less = db().prepared(QStringLiteral(
            "insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1curr, l1cost, l1ppt) values (?, ?, 1, 50, ?, 'N', ?, ?)"));
        less.bindValue(0, kCompany);
        less.bindValue(1, num);
        less.bindValue(2, p.loan);
        less.bindValue(3, co.cost);
        less.bindValue(4, co.ppt1);
        check(less, QStringLiteral("qvless"));
    }
}

// The master columns that differ from one employee to the next.
struct MasterValues {
    QString num, ppt;
    Profile p;
};
void setMasterValues(QVariantList& row, const QSqlRecord& rec, const MasterValues& v)
{
    const auto set = [&](const char* column, const QVariant& value) {
        const int k = rec.indexOf(QLatin1String(column));
        if (k < 0)
            throw DbError(QStringLiteral("QVMASTER has no column ") + QLatin1String(column));
        row[k] = value;
    };
    const double rate = std::round(v.p.zwg / 22 * 10000) / 10000;
    set("M1NUMBER", v.num);
    set("M1NAME", QStringLiteral("Moyo"));
    set("M1FIRST", QStringLiteral("Tendai ") + v.num);
    set("M1PPT", v.ppt);
    set("M1SEX", v.num.toInt() % 2 ? QStringLiteral("M") : QStringLiteral("F"));
    set("M1ABSENT", v.p.absent ? QStringLiteral("Y") : QStringLiteral("N"));
    set("M1SALARY", v.p.zwg);
    set("M1NSTSAL", v.p.usd);
    set("M1IDNO", QStringLiteral("63-%1A11").arg(v.num.toInt(), 7, 10, QLatin1Char('0')));
    set("M1PMETHOD", QStringLiteral("C"));
    set("M1RATE", rate);
    set("M1LRATE", rate);
    set("M1PAYMEDAID", v.p.medicalAid ? QStringLiteral("Y") : QStringLiteral("N"));
}

// One employee made as the take-on screen makes it.
void createEmployee(const Company& co, int i)
{
    const Profile p = profile(i);
    const QString num = number(i);
    const QString ppt = i % 2 ? co.ppt1 : co.ppt2;
    Context& c = ctx();
    c.m1number = num;
    c.m1name = QStringLiteral("Moyo");
    c.m1first = QStringLiteral("Tendai ") + num;
    c.m1ppt = ppt;
    c.c7ppt = ppt;
    c.m1cost = co.cost;
    c.m1current = QStringLiteral("Y");
    c.m1absent = p.absent ? QStringLiteral("Y") : QStringLiteral("N");
    c.m1sex = i % 2 ? QStringLiteral("M") : QStringLiteral("F");
    c.endyr = 0;
    c.enddm = 0;
    f25createmaster();
    const double rate = std::round(p.zwg / 22 * 10000) / 10000;
    db().exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = ?, m1pmethod = 'C', m1rate = ?, m1lrate = ?, "
                             "m1paymedaid = ? where m1comp = ? and m1number = ?"),
              {p.zwg, p.usd, QStringLiteral("63-%1A11").arg(i, 7, 10, QLatin1Char('0')), rate, rate,
               p.medicalAid ? QStringLiteral("Y") : QStringLiteral("N"), kCompany, num});
    if (p.leaveAhead)
        db().exec(QStringLiteral("update qvmoney set m2lveperiods = 1 where m2comp = ? and m2number = ?"), {kCompany, num});
    employeeExtras(co, num, p);
}

// A table's rows of one company, each as its values; the text of a row is its identity.
struct TableRows {
    QString table;
    int compColumn = -1;
    QStringList columns;
    std::vector<QVariantList> rows;
};
QString rowText(const QVariantList& row)
{
    QStringList parts;
    parts.reserve(row.size());
    for (const QVariant& v : row)
        parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return parts.join(QChar(0x1f));
}

// The tables whose rows carry a company code in their primary key.
std::vector<std::pair<QString, QString>> companyTables()
{
    std::vector<std::pair<QString, QString>> out;
    for (const schema::TableDef& t : schema::tables())
        for (const schema::Column& c : t.cols())
            if (c.keyPosition > 0 && QLatin1String(c.name).endsWith(QLatin1String("COMP"))) {
                if (db().tableExists(QLatin1String(t.name)))
                    out.emplace_back(QLatin1String(t.name), QLatin1String(c.name));
                break;
            }
    return out;
}

std::vector<TableRows> readCompany(const std::vector<std::pair<QString, QString>>& tables)
{
    std::vector<TableRows> out;
    for (const auto& [table, comp] : tables) {
        TableRows tr;
        tr.table = table;
        QSqlQuery q = db().exec(QStringLiteral("select * from %1 where %2 = ?").arg(table, comp), {kCompany});
        const QSqlRecord rec = q.record();
        for (int k = 0; k < rec.count(); ++k)
            tr.columns << rec.fieldName(k);
        tr.compColumn = rec.indexOf(comp);
        while (q.next()) {
            QVariantList row;
            row.reserve(rec.count());
            for (int k = 0; k < rec.count(); ++k)
                row << q.value(k);
            tr.rows.push_back(std::move(row));
        }
        out.push_back(std::move(tr));
    }
    return out;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The process's peak resident memory so far, in MB.
double peakMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

// The processor time of the whole process (every thread, the embedded engine's too), in ms.
double cpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

struct Options {
    int employees = 10000;
    QString mode = QStringLiteral("E");
    bool noReuse = false;
    QString dump;
    int runs = 3;
};

// The figures of one repetition (a company made afresh, one run over it, one bulk write).
struct Figures {
    double runMs = 0, runCpu = 0, bulkMs = 0, bulkCpu = 0;
    double setupPeak = 0, runPeak = 0;
    quint64 prepared = 0;
    int total = 0;
    std::vector<std::pair<QString, size_t>> tables;
    double otherMs = -1;                  // another run's time on the same company (-1: none)
    const char* other = nullptr;          // its name
};
Figures& lastFigures()
{
    static Figures f;
    return f;
}

// The rows as text, one a line, sorted, without the run's clock times (the start and end of the pay
// update too) and the password hashes (salted afresh by every take-on).
bool dumpRows(const QString& file, const std::vector<TableRows>& written)
{
    static const QRegularExpression clock(QStringLiteral("TIME$|PASS|PWD|^C7(BEGIN|END)UPDATE$"));
    QStringList lines;
    for (const TableRows& w : written)
        for (const QVariantList& r : w.rows) {
            QStringList cols;
            for (int k = 0; k < r.size(); ++k)
                if (!w.columns[k].contains(clock))
                    cols << w.columns[k] + QLatin1Char('=') + (r[k].isNull() ? QStringLiteral("<null>") : r[k].toString());
            lines << w.table + QLatin1Char(' ') + cols.join(QLatin1Char('|'));
        }
    lines.sort();
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    return true;
}

// Makes the company of `o.employees` employees (see bench_paygen.cpp) with its start-up done.
// Scripted dialogs stand in for the operator; `dialogs` is left pointing at them.
bool makeCompany(const Options& o, ScriptedDialogs*& dialogs)
{
    const int employees = o.employees;
    const QString& mode = o.mode;
    const int madeByTakeOn = std::min(employees, 40);
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    setDialogs(std::move(scripted));
    progress().setProcessEvents(false);

    // --- the company
    QElapsedTimer setup;
    setup.start();
    TakeOnChoices base;
    base.code = kCompany;
    base.taxYear = 2025;
    base.name = QStringLiteral("Acme Trading");
    base.password = QStringLiteral("Se cret");
    const QDate today(2026, 12, 14);
    const TakeOnChoices ch = setdefaults(base, takeOnPayDate(2025, base.paid, today));
    if (!takeonrun(ch, today)) {
        std::fprintf(stderr, "take-on failed: %s\n", qPrintable(dialogs->texts().join('|')));
        return false;
    }
    ctx().c2comp = kCompany;
    if (!a003startup()) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(dialogs->texts().join('|')));
        return false;
    }
    Company co;
    co.ppt1 = db().scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = ?"), {kCompany}).toString();
    co.ppt2 = db().scalar(QStringLiteral("select max(p1ppt) from qvppt where p1comp = ?"), {kCompany}).toString();
    co.cost = db().scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = ?"), {kCompany}).toString();
    co.payday = ctx().c2paydate;
    db().exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = ?"), {kCompany});
    db().exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = ?"), {mode, kCompany});
    db().commit();
    if (!a003startup())
        return false;

    // The first employees through f25createmaster, then copies of the first one's rows.
    for (int i = 1; i <= madeByTakeOn; ++i)
        createEmployee(co, i);
    dm().closeAll();
    db().commit();
    {
        QSqlQuery m = db().exec(QStringLiteral("select * from qvmaster where m1comp = ? and m1number = ?"), {kCompany, number(1)});
        QSqlQuery y = db().exec(QStringLiteral("select * from qvmoney where m2comp = ? and m2number = ?"), {kCompany, number(1)});
        if (!m.next() || !y.next()) {
            std::fprintf(stderr, "the first employee was not made\n");
            return false;
        }
        const QSqlRecord mrec = m.record(), yrec = y.record();
        QVariantList master, money;
        QStringList mcols, ycols;
        for (int k = 0; k < mrec.count(); ++k) {
            master << m.value(k);
            mcols << mrec.fieldName(k);
        }
        for (int k = 0; k < yrec.count(); ++k) {
            money << y.value(k);
            ycols << yrec.fieldName(k);
        }
        const int ynum = yrec.indexOf(QStringLiteral("M2NUMBER"));
        const int ylve = yrec.indexOf(QStringLiteral("M2LVEPERIODS"));
        const auto marks = [](int n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); };
        QSqlQuery& insm = db().prepared(QStringLiteral("insert into qvmaster (%1) values (%2)").arg(mcols.join(','), marks(mcols.size())));
        QSqlQuery& insy = db().prepared(QStringLiteral("insert into qvmoney (%1) values (%2)").arg(ycols.join(','), marks(ycols.size())));
        for (int i = madeByTakeOn + 1; i <= employees; ++i) {
            const Profile p = profile(i);
            MasterValues v{number(i), i % 2 ? co.ppt1 : co.ppt2, p};
            QVariantList row = master;
            setMasterValues(row, mrec, v);
            for (int k = 0; k < row.size(); ++k)
                insm.bindValue(k, row[k]);
            check(insm, QStringLiteral("qvmaster"));
            QVariantList mrow = money;
            mrow[ynum] = v.num;
            if (p.leaveAhead)
                mrow[ylve] = 1;
            for (int k = 0; k < mrow.size(); ++k)
                insy.bindValue(k, mrow[k]);
            check(insy, QStringLiteral("qvmoney"));
            employeeExtras(co, v.num, p);
        }
        db().commit();
    }
    if (!a003startup())
        return false;
    std::printf("company of %d employees (%d made by f25createmaster), currency mode %s: %.1f s to set up\n", employees,
                madeByTakeOn, qPrintable(mode), ms(setup) / 1000);
    std::fflush(stdout);
    return true;
}

// With QV_BENCH_MON set, each table's record counts of the bench's own attachment (reads by index
// and in stored order, inserts, updates, deletes) are read before and after the run and the bulk
// write, and the differences printed beside the page counts (bench/monstats.h).
using TableCounts = std::map<QString, std::vector<long long>>;
TableCounts tableCounts()
{
    TableCounts out;
    if (!benchmon::wanted())
        return out;
    db().commit();
    QSqlQuery q = db().exec(QStringLiteral(
        "select t.mon$table_name, r.mon$record_idx_reads, r.mon$record_seq_reads, r.mon$record_inserts, r.mon$record_updates, "
        "r.mon$record_deletes from mon$table_stats t join mon$record_stats r on r.mon$stat_id = t.mon$record_stat_id "
        "where t.mon$stat_group = 1 and t.mon$stat_id = (select a.mon$stat_id from mon$attachments a "
        "where a.mon$attachment_id = current_connection)"));
    while (q.next()) {
        std::vector<long long> v;
        for (int k = 1; k <= 5; ++k)
            v.push_back(q.value(k).toLongLong());
        out[q.value(0).toString().trimmed()] = std::move(v);
    }
    db().commit();
    return out;
}
void printTableCounts(const char* what, const TableCounts& before, const TableCounts& after)
{
    for (const auto& [table, counts] : after) {
        std::vector<long long> d = counts;
        if (const auto it = before.find(table); it != before.end())
            for (size_t k = 0; k < d.size(); ++k)
                d[k] -= it->second[k];
        if (std::any_of(d.begin(), d.end(), [](long long x) { return x != 0; }))
            std::printf("  MON %s %-14s read by index %lld, in stored order %lld; inserted %lld, updated %lld, deleted %lld\n", what,
                        qPrintable(table), d[0], d[1], d[2], d[3], d[4]);
    }
}

// Times `runIt` (one run over the company), then reads back the rows it wrote (new or changed in
// any table with a company column), writes them again in bulk and keeps the figures in
// lastFigures(); benchMain prints them.
int measure(const Options& o, const std::function<bool()>& runIt)
{
    const auto tables = companyTables();
    const std::vector<TableRows> before = readCompany(tables);
    // The baseline: the peak so far, with the bench's own copy of the company's rows held.
    const double setupPeak = peakMb();

    if (o.noReuse)
        if (auto* d = qobject_cast<FbDriver*>(db().sql().driver()))
            d->setKeptStatementLimit(0);
    auto* fb = qobject_cast<FbDriver*>(db().sql().driver());
    const quint64 preparedBefore = fb ? fb->statementsPrepared() : 0;
    const benchmon::Io ioBefore = benchmon::read(db());
    const TableCounts countsBefore = tableCounts();
    // BENCH_PERF_BULK hands the bulk write to the profiler instead of the run.
    const bool perfBulk = qEnvironmentVariableIsSet("BENCH_PERF_BULK");
    QElapsedTimer t;
    double cpu = cpuMs();
    if (!perfBulk)
        benchperf::perfControl("enable");
    t.start();
    const bool finished = runIt();
    const double runMs = ms(t);
    const double runCpu = cpuMs() - cpu;
    if (!perfBulk)
        benchperf::perfControl("disable");
    const quint64 preparedInRun = fb ? fb->statementsPrepared() - preparedBefore : 0;
    const double runPeak = peakMb();
    if (!finished)
        return 1;
    dm().closeAll();
    db().commit();
    benchmon::print("run", ioBefore, benchmon::read(db()));
    printTableCounts("run", countsBefore, tableCounts());
    // --- the rows the run wrote: new or changed since before the run
    const std::vector<TableRows> after = readCompany(tables);
    std::vector<TableRows> written;
    int total = 0;
    for (size_t k = 0; k < after.size(); ++k) {
        // The rows before the run by a 64-bit hash of their text (ten thousand employees' texts
        // would weigh more than the run itself).
        QSet<size_t> old;
        for (const QVariantList& r : before[k].rows)
            old.insert(qHash(rowText(r)));
        TableRows w;
        w.table = after[k].table;
        w.columns = after[k].columns;
        w.compColumn = after[k].compColumn;
        for (const QVariantList& r : after[k].rows)
            if (!old.contains(qHash(rowText(r))))
                w.rows.push_back(r);
        if (!w.rows.empty()) {
            total += int(w.rows.size());
            written.push_back(std::move(w));
        }
    }

    if (!o.dump.isEmpty() && !dumpRows(o.dump, written))
        std::fprintf(stderr, "could not write %s\n", qPrintable(o.dump));
    // Every employee's pay is at least one row the run wrote.
    if (total < o.employees) {
        std::fprintf(stderr, "the run wrote %d rows for %d employees\n", total, o.employees);
        return 1;
    }

    // --- the same rows written again under the second company code, prepared and bound, one transaction
    const benchmon::Io bulkIoBefore = benchmon::read(db());
    const TableCounts bulkCountsBefore = tableCounts();
    cpu = cpuMs();
    if (perfBulk)
        benchperf::perfControl("enable");
    t.restart();
    for (const TableRows& w : written) {
        QSqlQuery& ins = db().prepared(QStringLiteral("insert into %1 (%2) values (%3)")
                                           .arg(w.table, w.columns.join(','), QStringList(w.columns.size(), QStringLiteral("?")).join(',')));
        for (const QVariantList& r : w.rows) {
            for (int k = 0; k < r.size(); ++k)
                ins.bindValue(k, k == w.compColumn ? QVariant(kCopy) : r[k]);
            check(ins, w.table);
        }
    }
    db().commit();
    const double bulkMs = ms(t), bulkCpu = cpuMs() - cpu;
    if (perfBulk)
        benchperf::perfControl("disable");
    benchmon::print("bulk write", bulkIoBefore, benchmon::read(db()));
    printTableCounts("bulk write", bulkCountsBefore, tableCounts());
    Figures& f = lastFigures();
    f = Figures{};
    f.bulkMs = bulkMs;
    f.bulkCpu = bulkCpu;
    f.runMs = runMs;
    f.runCpu = runCpu;
    f.setupPeak = setupPeak;
    f.runPeak = runPeak;
    f.prepared = preparedInRun;
    f.total = total;
    for (const TableRows& w : written)
        f.tables.emplace_back(w.table, w.rows.size());
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of every repetition and their medians; the last line is "ratio <x>" (the median
// run time / the median bulk-write time). The memory figures are the first repetition's (the
// peak of a process only grows).
void printFigures(const char* what, const Options& o, const std::vector<Figures>& all)
{
    const Figures& first = all.front();
    std::printf("rows written by the run: %d\n", first.total);
    for (const auto& [table, rows] : first.tables)
        std::printf("  %-14s %8zu\n", qPrintable(table), rows);
    std::vector<double> run, runCpu, bulk, bulkCpu;
    for (size_t k = 0; k < all.size(); ++k) {
        const Figures& f = all[k];
        std::printf("repetition %zu: %s %.1f ms (processor %.1f ms), bulk write %.1f ms (processor %.1f ms)\n", k + 1, what, f.runMs,
                    f.runCpu, f.bulkMs, f.bulkCpu);
        run.push_back(f.runMs);
        runCpu.push_back(f.runCpu);
        bulk.push_back(f.bulkMs);
        bulkCpu.push_back(f.bulkCpu);
    }
    const double r = median(run), rc = median(runCpu), b = median(bulk), bc = median(bulkCpu);
    std::printf("medians of %zu:\n", all.size());
    std::printf("%-15s %10.1f ms  (%.2f ms per employee; processor %.1f ms, %.2f ms per employee)\n", what, r, r / o.employees, rc,
                rc / o.employees);
    std::printf("                statements prepared by the run: %llu\n", (unsigned long long)first.prepared);
    std::printf("bulk write      %10.1f ms  (processor %.1f ms)\n", b, bc);
    std::printf("peak memory     %10.1f MB  (first repetition: %.1f MB after the set-up and its copy of the rows, %.1f MB after the run)\n",
                peakMb(), first.setupPeak, first.runPeak);
    std::printf("                growth in the run: %.2f KB per employee\n", (first.runPeak - first.setupPeak) * 1024 / o.employees);
    if (first.otherMs >= 0 && first.other) {
        std::vector<double> other;
        for (const Figures& f : all)
            other.push_back(f.otherMs);
        std::printf("%-15s %10.1f ms  (the same company, after the run above)\n", first.other, median(other));
    }
    std::printf("processor ratio %.2f\n", bc > 0 ? rc / bc : 0.0);
    std::printf("ratio %.2f\n", b > 0 ? r / b : 0.0);
}

bool sameFile(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

// The program around `run`: arguments, a GUI application without a screen, a scratch root folder.
int benchMain(int argc, char** argv, const char* name, int (*run)(const Options&))
{
    // The run draws its reports' text: a GUI application, without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    for (int k = 1; k < argc; ++k) {
        const QString a = QString::fromLocal8Bit(argv[k]);
        if (a == QLatin1String("--mode") && k + 1 < argc)
            o.mode = QString::fromLocal8Bit(argv[++k]);
        else if (a == QLatin1String("--dump") && k + 1 < argc)
            o.dump = QString::fromLocal8Bit(argv[++k]);
        else if (a == QLatin1String("--no-reuse"))
            o.noReuse = true;
        else if (a == QLatin1String("--runs") && k + 1 < argc && QString::fromLocal8Bit(argv[k + 1]).toInt() > 0)
            o.runs = QString::fromLocal8Bit(argv[++k]).toInt();
        else if (a.toInt() > 0 && a.toInt() <= 99999)
            o.employees = a.toInt();
        else {
            std::fprintf(stderr, "usage: %s [employees 1-99999] [--mode N|E|...] [--no-reuse] [--runs n] [--dump file]\n", name);
            return 2;
        }
    }
    // Each repetition makes the company afresh in a root folder of its own and runs once over it.
    std::vector<Figures> all;
    int rc = 0;
    for (int k = 0; k < o.runs && rc == 0; ++k) {
        Options ok = o;
        if (!o.dump.isEmpty() && k > 0)
            ok.dump = o.dump + QStringLiteral(".%1").arg(k + 1);
        QTemporaryDir root;
        setRootFolder(root.path());
        QDir().mkpath(filesFolder());
        rc = 1;
        try {
            rc = run(ok);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        dm().closeAll();
        if (dm().ibquorin.isOpen())
            dm().ibquorin.rollback();
        endSession();
        setRootFolder(QString());
        if (rc == 0)
            all.push_back(lastFigures());
        // Every repetition writes the same rows: the later ones are compared with the first.
        if (rc == 0 && !o.dump.isEmpty() && k > 0) {
            if (!sameFile(o.dump, ok.dump)) {
                std::fprintf(stderr, "repetition %d wrote other rows than the first (%s)\n", k + 1, qPrintable(ok.dump));
                rc = 1;
            } else {
                QFile::remove(ok.dump);
            }
        }
    }
    if (rc == 0)
        printFigures(std::strcmp(name, "bench_payupdate") == 0    ? "pay update"
                     : std::strcmp(name, "bench_oldpaygen") == 0 ? "old pay run"
                                                                 : "pay generation",
                     o, all);
    return rc;
}

} // namespace
