// The archive runs over a large company: the bulk move of 1,000,000 period earnings rows
// (QVYTDALLOW, five old years) into QVXYTDALLOW, and the archive of 10,000 former employees with
// five years of monthly history (600,000 QVTRAN rows) into QVXMASTER, QVXPMASTER and QVXTRAN,
// each through its run function (one transaction under the major-run lock), against the very
// statements those runs executed, replayed alone in one plain transaction on the same data
// (each pass on a file filled, emptied and filled again, untimed). Prints both times and, last,
// "ratio <x>" (runs / statements; target: within 3x).
//   bench_archive [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "periods/archive.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::timeIt;

// The company's rows, made by the server: `n` former employees (ended 2019) with twelve history
// rows in each of 2015 to 2019, and the period earnings rows of as many other numbers (twenty a
// year in the same five years).
void fill(qv::Database& db, int n)
{
    db.exec(QStringLiteral(
                "execute block as declare i integer = 1; declare y integer; declare p integer; declare num char(5); begin "
                "while (i <= %1) do begin "
                "  num = lpad(i, 5, '0'); "
                "  insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1COST, M1GRADE, M1SALARY, M1RATE, M1ENDYR, "
                "    M1ENDDM, M1ABSENT) values ('ABC', :num, 'Employee', 'First Names', '001', 'ADMIN', 'G1', 1234.567, 12.345678, "
                "    2019, 100, 'N'); "
                "  insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '001', :num, 'Employee'); "
                "  insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END) values ('ABC', :num, '01/01/1980', "
                "    '01/01/2010', '10/04/2019'); "
                "  insert into QVMONEY (M2COMP, M2NUMBER) values ('ABC', :num); "
                "  y = 2015; "
                "  while (y <= 2019) do begin "
                "    p = 1; "
                "    while (p <= 12) do begin "
                "      insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1PAYDATE, T1SALARY, T1GROSS, T1NET, "
                "        T1PAYE) values ('ABC', :num, :y, :p, :y, '25/01/2019', 1000, 1100.5, 900.25, 99.75); "
                "      p = p + 1; "
                "    end "
                "    y = y + 1; "
                "  end "
                "  num = lpad(i + 50000, 5, '0'); "
                "  y = 2015; "
                "  while (y <= 2019) do begin "
                "    p = 1; "
                "    while (p <= 20) do begin "
                "      insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1SEM, Y1ACTYEAR) "
                "        values ('ABC', :num, :y, (:p + 1) / 2, mod(:p, 2) + 1, 5, 1, 50.5, '1', :y); "
                "      p = p + 1; "
                "    end "
                "    y = y + 1; "
                "  end "
                "  i = i + 1; "
                "end end")
                .arg(n));
    db.commit();
}

void empty(qv::Database& db)
{
    for (const char* t : {"QVMASTER", "QVPMASTER", "QVDATES", "QVMONEY", "QVTRAN", "QVYTDALLOW", "QVXMASTER", "QVXPMASTER", "QVXTRAN",
                          "QVXYTDALLOW"})
        db.exec(QStringLiteral("delete from ") + QLatin1String(t));
    db.commit();
}

long long rows(qv::Database& db, const char* table)
{
    return db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.commit();
    // The archive twin's missing columns are added once, untimed (a move of nothing).
    if (qv::archive::bulkMove(qv::archive::MoveKind::AllowancesAndDeductions, 1).outcome != qv::archive::Outcome::Done) {
        std::fprintf(stderr, "the columns of the archive could not be added\n");
        return 1;
    }
    std::printf("filling %d former employees ...\n", employees);
    std::fflush(stdout);
    // Both timed passes start from the same history of the file: filled, emptied, filled again.
    fill(db, employees);
    empty(db);
    fill(db, employees);
    const long long tranBefore = rows(db, "QVTRAN"), allowBefore = rows(db, "QVYTDALLOW");

    std::vector<qv::archive::LoggedStatement> log;
    qv::archive::statementLog() = &log;
    int archived = 0;
    bool moved = false;
    const double run = timeIt([&] {
        moved = qv::archive::bulkMove(qv::archive::MoveKind::AllowancesAndDeductions, 2020).outcome == qv::archive::Outcome::Done;
        archived = qv::archive::archiveFormerEmployees(2020).archived;
    });
    qv::archive::statementLog() = nullptr;
    const long long xtran = rows(db, "QVXTRAN"), xallow = rows(db, "QVXYTDALLOW"), xmaster = rows(db, "QVXMASTER");
    const long long tranLeft = rows(db, "QVTRAN"), allowLeft = rows(db, "QVYTDALLOW");

    empty(db);
    fill(db, employees);
    const double direct = timeIt([&] {
        for (const qv::archive::LoggedStatement& s : log)
            db.exec(s.sql, s.binds);
        db.commit();
    });
    const bool same = rows(db, "QVXTRAN") == xtran && rows(db, "QVXYTDALLOW") == xallow && rows(db, "QVXMASTER") == xmaster;

    std::printf("employees %d archived %d; history %lld -> archived %lld, left %lld; period rows %lld -> archived %lld, left %lld\n",
                employees, archived, tranBefore, xtran, tranLeft, allowBefore, xallow, allowLeft);
    std::printf("statements %zu; replay gives the same archive: %s\n", log.size(), same ? "yes" : "no");
    std::printf("runs %.0f ms, statements alone %.0f ms\n", run, direct);
    std::printf("ratio %.2f\n", run / std::max(direct, 1.0));
    return moved && archived == employees && xtran == tranBefore && xallow == allowBefore && same ? 0 : 1;
}
