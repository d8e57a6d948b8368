// The cash note and coin analysis of 10,000 cash employees (the run of payments/cashanalysis.h:
// the current employees walked, each one's notes worked out, his QVCOIN row written and his
// pay-master row marked, in one transaction) against writing the same QVCOIN rows directly with
// prepared bound statements in one transaction. The analysis runs after pay generation, which
// has written every employee's pay-master row; the first run marks them all. Timed twice: rows written for the first time (inserted), then rewritten
// (updated). Prints the times and, last, "ratio <x>" (target: the analysis within 3x).
//   bench_cashanalysis [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "common/notebreakdown.h"
#include "payments/cashanalysis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchfixture::number;
using benchfixture::timeIt;
double netOf(int i) { return 50.0 + (i * 37 % 90000) / 100.0; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.p7flag122 = QStringLiteral("N");
    c.p7flag69 = QStringLiteral("X");
    c.absentmode = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 3)"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1PMETHOD, "
                                                  "M1NSTPMETHOD, M1STATUS, M1ABSENT, M1ENDYR) values "
                                                  "('ABC', ?, ?, 'A', '  1', 'C', 'B', 'N', 'N', 0)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
        }
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, "
                                                  "P5HERENOW) values ('ABC', '  1', ?, ?, 'A', 'Y')"));
        for (int i = 1; i <= employees; ++i) {
            p.bindValue(0, number(i));
            p.bindValue(1, QStringLiteral("Employee %1").arg(i));
            p.exec();
        }
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3NET, M3NSTNET) values ('ABC', ?, ?, 0)"));
        for (int i = 1; i <= employees; ++i) {
            t.bindValue(0, number(i));
            t.bindValue(1, netOf(i));
            t.exec();
        }
    }
    db.commit();

    const QString columns = QStringLiteral("C4Z50K, C4Z20K, C4Z10K, C4Z5K, C4Z1K, C4Z5C, C4Z1C, C4ZAMT1, C4ZAMT2, C4ZAMT3, "
                                           "C4ZAMT4, C4ZAMT5, C4ZAMT6, C4ZAMT7, C4REM");
    // The direct writer: the same breakdown, one prepared statement per row, one commit.
    auto direct = [&](bool insert) {
        QSqlQuery& q = db.prepared(insert ? QStringLiteral("insert into QVCOIN (") + columns +
                                                QStringLiteral(", C4COMP, C4NUMBER) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                          : QStringLiteral("update QVCOIN set C4Z50K = ?, C4Z20K = ?, C4Z10K = ?, C4Z5K = ?, "
                                                           "C4Z1K = ?, C4Z5C = ?, C4Z1C = ?, C4ZAMT1 = ?, C4ZAMT2 = ?, "
                                                           "C4ZAMT3 = ?, C4ZAMT4 = ?, C4ZAMT5 = ?, C4ZAMT6 = ?, C4ZAMT7 = ?, "
                                                           "C4REM = ? where C4COMP = ? and C4NUMBER = ?"));
        for (int i = 1; i <= employees; ++i) {
            const qv::NoteBreakdown b = qv::breakIntoNotes(netOf(i), qv::firstNoteIndex(c.p7flag69));
            int k = 0;
            for (int d = 1; d <= 7; ++d) q.bindValue(k++, b.count[std::size_t(d)]);
            for (int d = 1; d <= 7; ++d) q.bindValue(k++, double(b.amount[std::size_t(d)]));
            q.bindValue(k++, double(b.loose));
            q.bindValue(k++, QStringLiteral("ABC"));
            q.bindValue(k++, number(i));
            q.exec();
        }
        db.commit();
    };
    qv::CashAnalysisOptions o;
    std::size_t analysed = 0;
    auto analysis = [&] { analysed = qv::analyseCash(o).rows.size(); };
    auto empty = [&] {
        db.exec(QStringLiteral("delete from QVCOIN"));
        db.commit();
    };

    empty();
    const double runInsert = timeIt(analysis);
    empty();
    const double directInsert = timeIt([&] { direct(true); });
    const double runUpdate = timeIt(analysis);
    const double directUpdate = timeIt([&] { direct(false); });
    std::printf("employees %d, analysed %zu\n", employees, analysed);
    std::printf("new rows:      analysis %.1f ms, direct %.1f ms, ratio %.2f\n", runInsert, directInsert, runInsert / directInsert);
    std::printf("rows rewritten: analysis %.1f ms, direct %.1f ms, ratio %.2f\n", runUpdate, directUpdate, runUpdate / directUpdate);
    std::printf("ratio %.2f\n", (runInsert + runUpdate) / (directInsert + directUpdate));
    db.close();
    return analysed == std::size_t(employees) ? 0 : 1;
}
