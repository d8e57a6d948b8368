// The all-allowances listing of periods 1 to 12 and the all-deductions listing of the same periods
// for 10,000 employees (reports/masterfile/codelistings.h: the listing rows written, most by the engine from
// the stored lines with each code's and period's currency worked out beforehand, in one
// transaction) against a plain SELECT of the same QVYTDALLOW and QVYTDDEDN rows, each the best of
// three runs. After the timing, the listing rows the last runs left are checked against the
// selected lines, row for row (employee, code, period, quantity and amount); the benchmark fails
// when they differ. Prints the times and, last, "ratio <x>" (target: within 3x). The listings' processor time (the process's, the engine's
// included) is printed too: on a shared machine it moves less than their wall time. So are the
// layouts' read of the rows and, outside the ratio, a fourth run over the rows the last one left
// (the listings delete them; the read after it collects them).
//   bench_codelistings [employees]
#include "benchfixture.h"
#include "monstats.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/masterfile/codelistings.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>

using benchfixture::number;
using benchfixture::timeIt;

namespace {

// The processor time of the whole process so far (the engine runs in it), in milliseconds.
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    benchfixture::addYearEndCompany(db);
    qv::Context& c = qv::ctx();
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')"));
    for (int code : {4, 5})
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1NSTFLAG) values ('ABC', ?, 'Allowance', 'T', 'N')"), {code});
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', 20, 'Union', 'N')"));
    for (int p = 1; p <= 12; ++p)
        db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE, C3USENOSTRA) values "
                               "('ABC', 2025, ?, ?, 1, 'N')"),
                {p, QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0'))});
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR) "
                                                  "values ('ABC', ?, ?, 'A', '  1', 'N', 0)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT) "
                                                  "values ('ABC', ?, 2025, ?, 1, ?, 1, ?)"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) "
                                                  "values ('ABC', ?, 2025, ?, 1, 20, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            for (int p = 1; p <= 12; ++p) {
                a.bindValue(0, number(i));
                a.bindValue(1, p);
                a.bindValue(2, 4 + (i + p) % 2);
                a.bindValue(3, 100.0 + i % 50);
                a.exec();
                d.bindValue(0, number(i));
                d.bindValue(1, p);
                d.bindValue(2, 10.0 + i % 7);
                d.exec();
            }
        }
    }
    db.commit();
    c.periodpayday[12] = QStringLiteral("25/12/2025");

    qv::CodeListingOptions allows;
    allows.callmode = QStringLiteral("P");
    allows.year = 2025;
    allows.fromperiod = 1;
    allows.toperiod = 12;
    qv::CodeListingOptions dedns = allows;
    dedns.deductions = true;
    int listed = 0;
    double allowMs = 0, dednMs = 0;
    auto run = [&] {
        qv::CodeListingResult r;
        allowMs = timeIt([&] { qv::runCodeListing(allows, r); });
        listed = r.posted;
        dednMs = timeIt([&] { qv::runCodeListing(dedns, r); });
        listed += r.posted;
    };
    int selected = 0;
    auto select = [&] {
        selected = 0;
        for (const char* sql : {"select y1number, y1allow, y1period, y1qty, y1amt from qvytdallow where y1comp = 'ABC' and y1year = 2025 "
                                "and y1period >= 1 and y1period <= 12 and y1amt <> 0",
                                "select y2number, y2dedn, y2period, y2amt from qvytddedn where y2comp = 'ABC' and y2year = 2025 and "
                                "y2period >= 1 and y2period <= 12 and y2amt <> 0"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql));
            while (q.next()) {
                ++selected;
                (void)q.value(0);
            }
        }
        db.commit();
    };
    // The machine is shared: each side is timed three times and its best run kept. Every listing
    // run starts, as the first one of a period does, from an empty listing table (emptied outside
    // the timing).
    auto emptyListings = [&] {
        db.exec(QStringLiteral("delete from qvallp where a3comp = 'ABC'"));
        db.exec(QStringLiteral("delete from qvdedp where d4comp = 'ABC'"));
        db.commit();
        // The deleted rows are collected now, not inside the next timed run.
        QSqlQuery gc = db.exec(QStringLiteral("select count(*) from qvallp union all select count(*) from qvdedp"));
        while (gc.next()) {
        }
        db.commit();
    };
    // The layouts' read of the listing rows, in their order (code, pay point, employee, period, sequence).
    auto layoutRead = [&] {
        for (const char* sql : {"select a3allow, a3appt, a3number, a3seq, a3amt from qvallp where a3comp = 'ABC' "
                                "order by a3allow, a3appt, a3number, a3period, a3seq",
                                "select d4dedn, d4ppt, d4number, d4seq, d4amt from qvdedp where d4comp = 'ABC' "
                                "order by d4dedn, d4ppt, d4number, d4period, d4seq"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql));
            while (q.next()) {
            }
        }
        db.commit();
    };
    double plain = 0, listing = 0, bestAllow = 0, bestDedn = 0, listingCpu = 0, firstRead = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(select);
        emptyListings();
        const benchmon::Io b0 = benchmon::read(db);
        const double cpu0 = processorMs();
        const double l = timeIt(run);
        const double cpu = processorMs() - cpu0;
        benchmon::print("listing run", b0, benchmon::read(db));
        const double r = timeIt(layoutRead);
        if (round == 0 || r < firstRead)
            firstRead = r;
        if (round == 0 || cpu < listingCpu)
            listingCpu = cpu;
        if (round == 0 || p < plain)
            plain = p;
        if (round == 0 || l < listing) {
            listing = l;
            bestAllow = allowMs;
            bestDedn = dednMs;
        }
    }
    // Untimed for the ratio: a run over the rows the last one left, as a user's next run meets
    // them. It deletes them first, and the layouts' read after it collects those dead rows.
    const double againCpu0 = processorMs();
    const double again = timeIt(run);
    const double againCpu = processorMs() - againCpu0;
    const double againRead = timeIt(layoutRead);
    // Outside the timing: the same lines on both sides. Each listing row against a selected line, as
    // "kind|employee|code|period|quantity|amount" (a deduction's quantity is not listed; the
    // listing's amount is its local and US$ parts together).
    auto rowsOf = [&](const char* kind, const QString& sql) {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(QLatin1String(kind), q.value(0).toString().trimmed())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toDouble(), 0, 'f', 4)
                       .arg(q.value(4).toDouble(), 0, 'f', 2);
        return out;
    };
    QStringList plainRows = rowsOf("A", QStringLiteral("select y1number, y1allow, y1period, y1qty, y1amt from qvytdallow where y1comp = 'ABC' "
                                                       "and y1year = 2025 and y1period >= 1 and y1period <= 12 and y1amt <> 0"))
                            + rowsOf("D", QStringLiteral("select y2number, y2dedn, y2period, 0, y2amt from qvytddedn where y2comp = 'ABC' and "
                                                         "y2year = 2025 and y2period >= 1 and y2period <= 12 and y2amt <> 0"));
    QStringList listedRows = rowsOf("A", QStringLiteral("select a3number, a3allow, a3period, a3qty, coalesce(a3amt, 0) + coalesce(a3usdamt, 0) "
                                                        "from qvallp where a3comp = 'ABC'"))
                             + rowsOf("D", QStringLiteral("select d4number, d4dedn, d4period, 0, coalesce(d4amt, 0) + coalesce(d4usdamt, 0) "
                                                          "from qvdedp where d4comp = 'ABC'"));
    db.commit();
    std::sort(plainRows.begin(), plainRows.end());
    std::sort(listedRows.begin(), listedRows.end());
    if (plainRows != listedRows) {
        qsizetype at = 0;
        while (at < std::min(plainRows.size(), listedRows.size()) && plainRows[at] == listedRows[at])
            ++at;
        std::fprintf(stderr, "FAILED: %lld rows selected, %lld listed; first difference at row %lld: selected %s, listed %s\n",
                     (long long)plainRows.size(), (long long)listedRows.size(), (long long)at,
                     at < plainRows.size() ? qPrintable(plainRows[at]) : "(none)", at < listedRows.size() ? qPrintable(listedRows[at]) : "(none)");
        return 1;
    }
    allowMs = bestAllow;
    dednMs = bestDedn;
    std::printf("employees %d, lines selected %d, listed %d\n", employees, selected, listed);
    std::printf("listings %.1f ms (allowances %.1f, deductions %.1f), plain select %.1f ms\n", listing, allowMs, dednMs, plain);
    std::printf("listings' processor time %.1f ms (the least of the three runs)\n", listingCpu);
    std::printf("layouts' read of the rows %.1f ms; over the last run's rows: listings %.1f ms (processor %.1f), layouts' read %.1f ms\n",
                firstRead, again, againCpu, againRead);
    std::printf("ratio %.2f\n", listing / plain);
    db.close();
    return listed == selected ? 0 : 1;
}
