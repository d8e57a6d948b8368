// Moving a company's data by file, two timings against writing the same rows plainly:
//  1. the section files of 5,000 employees (master, personal, 12 periods of transactions, of
//     year-to-date allowances and of year-to-date deductions) read into a company through the
//     reader's run, against bound INSERTs of the same rows in one transaction;
//  2. a period's tables of 10,000 employees exported and imported through the period-table runs,
//     against plain statements (a SELECT written out comma by comma, then a DELETE and one bound
//     INSERT per line in one transaction).
// Prints each pair of times and its ratio, and last "ratio <x>", the larger (target: within 3x).
//   bench_sectionfiles [employees for the section files] [employees for the period tables]
#include "backup/periodtables.h"
#include "backup/sectionreader.h"
#include "benchfixture.h"
#include "common/context.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::timeIt;

// Pads with spaces on the left, so 42 becomes "   42". Files and direct inserts both use it, which
// keeps the employee numbers alike on the two sides; a number of six digits would come out longer
// than 5, not cut.
QString num5(int i) { return QString::number(i).rightJustified(5, QLatin1Char(' ')); }

// Puts each value in double quotes and adds a closing "x" field, so a and b become "a","b","x".
// Quotes inside a value are not doubled, so callers must pass values without them.
QString quotedLine(const QStringList& values)
{
    QStringList q;
    for (const QString& v : values) q << QLatin1Char('"') + v + QLatin1Char('"');
    q << QStringLiteral("\"x\"");
    return q.join(QLatin1Char(','));
}

// A caption line goes ahead of the data, and lines end in CR LF. The folder must exist already,
// since opening a file does not create it.
void writeFile(const QString& path, const QStringList& lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("\"caption\"\r\n");
    for (const QString& l : lines) f.write((l + QStringLiteral("\r\n")).toLatin1());
}

// The remainder is taken before the division, so the result runs from 1000.00 to 1899.99. Employee
// 1 in period 1 gets 1000 + 48 / 100 = 1000.48. Both sides of a timing call it with the same
// arguments, so they store figures from the same source.
double gross(int i, int p) { return 1000 + (i * 37 + p * 11) % 90000 / 100.0; }

// Empties the tables for every company, with no filter, and commits, so that the next timing
// begins with no rows and no open work. QVCOMPANY and QVPARAM are not in the list: the company set
// up in main has to last through both timings.
int deleteAll(qv::Database& db)
{
    for (const char* t : {"QVMASTER", "QVPMASTER", "QVPERSONAL", "QVDATES", "QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDCALLOW", "QVYTDCDEDN",
                          "QVCOTOTS", "QVCONTROL", "QVCNTR", "QVNEWNO", "QVPPT", "QVCOST", "QVGRADE"})
        db.exec(QStringLiteral("delete from ") + QLatin1String(t));
    db.commit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int staff = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 5000;
    const int periodStaff = argc > 2 ? std::max(1, QString::fromLatin1(argv[2]).toInt()) : 10000;
    benchfixture::ScratchCompany scratch;
    qv::setRootFolder(scratch.filePath(QStringLiteral("root")));
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    // All the year fields are set to 2024, the year that the generated files, the inserts and the
    // export choice use too.
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    c.compfolder = QStringLiteral("ABC");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2024, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
    db.commit();

    // ---- 1. section files ----
    qv::sections::ReaderOptions o;
    // The input company is deliberately a different code from the open company ABC, and it is part
    // of the options from which the folder and file names are made.
    o.inputCompany = QStringLiteral("XYZ");
    o.allTables = false;
    o.master = o.trans = o.ytdallow = o.ytddedn = true;
    const QString folder = qv::sections::readerFolder(o);
    QDir().mkpath(folder);
    // The names come from the reader's own naming function with the same options that are later
    // passed to readSections, so the files written here are the ones it looks for.
    auto path = [&](const char* s) { return QDir(folder).filePath(qv::sections::readerFileName(QString::fromLatin1(s), o) + QStringLiteral(".csv")); };
    QStringList master, personal, tran, allow, dedn;
    for (int i = 1; i <= staff; ++i) {
        QStringList m = {num5(i), QStringLiteral("  1"), QStringLiteral("N"), QStringLiteral("Surname%1").arg(i), QStringLiteral("First")};
        // Columns are known by position alone. Eight are filled and the rest padded with empty
        // ones up to 44, before quotedLine adds its closing field.
        m << QString::number(gross(i, 0), 'f', 2) << QStringLiteral("0") << QStringLiteral("22");
        while (m.size() < 44) m << QString();
        master << quotedLine(m);
        personal << quotedLine({num5(i), QStringLiteral("  1"), QStringLiteral("%1 Main Road").arg(i), QStringLiteral("Avondale"), QString(), QString(),
                                QStringLiteral("0772000000"), QString(), QStringLiteral("P"), QStringLiteral("2"), QString(), QString(), QStringLiteral("M"),
                                QString(), QString(), QString(), QStringLiteral("Mr"), QStringLiteral("01/02/1980"), QString(), QStringLiteral("01/03/2010")});
        for (int p = 1; p <= 12; ++p) {
            QStringList t;
            // All 40 places are created empty first, so that the fields below can be set by index;
            // 39, the year, is the last. For employee 1 in period 1 the amounts are 1000.48 at 10,
            // 800.38 at 20 and 100.05 at 28.
            for (int k = 1; k <= 40; ++k) t << QString();
            t[0] = QStringLiteral("  1");
            t[1] = num5(i);
            t[2] = t[31] = QString::number(p);
            t[3] = t[27] = QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'));
            t[7] = QStringLiteral("     1");
            t[10] = QString::number(gross(i, p), 'f', 2);
            t[20] = QString::number(gross(i, p) * 0.8, 'f', 2);
            t[28] = QString::number(gross(i, p) * 0.1, 'f', 2);
            // Copies the amount already put at 10, so it has to come after that line.
            t[34] = t[10];
            t[39] = QStringLiteral("2024");
            tran << quotedLine(t);
            // One allowance (7) and one deduction (12) per period, at a tenth and a fiftieth of
            // the gross. The direct inserts use the same two codes and fractions.
            allow << quotedLine({num5(i), QStringLiteral("  1"), QStringLiteral("7"), QStringLiteral("Housing"), QStringLiteral("2024"), QString::number(p),
                                 QStringLiteral("1"), QString::number(gross(i, p) / 10, 'f', 2), QString::number(p), QStringLiteral("     1"), QStringLiteral("End")});
            dedn << quotedLine({num5(i), QStringLiteral("  1"), QStringLiteral("12"), QStringLiteral("Union"), QStringLiteral("2024"), QString::number(p),
                                QString::number(gross(i, p) / 50, 'f', 2), QString::number(p), QStringLiteral("     1"), QStringLiteral("End")});
        }
    }
    // The files are finished before the clock starts, so the read time holds none of the cost of
    // making them.
    writeFile(path("master"), master);
    writeFile(path("personal"), personal);
    writeFile(path("tran"), tran);
    writeFile(path("ytdallow"), allow);
    writeFile(path("ytddedn"), dedn);

    qv::sections::ReadResult r;
    const double read = timeIt([&] { r = qv::sections::readSections(o); });
    // Both counts must be taken before deleteAll clears the tables; the history count also decides
    // the exit code at the end.
    const long long tranRows = db.scalar(QStringLiteral("select count(*) from QVTRAN")).toLongLong();
    const long long people = db.scalar(QStringLiteral("select count(*) from QVPERSONAL")).toLongLong();
    deleteAll(db);

    // Preparing, binding and the commit are all inside the timing. The seven statements are held
    // by reference at the same time, so db.prepared must keep earlier ones valid while later ones
    // are prepared.
    const double direct = timeIt([&] {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1ABSENT, M1NAME, M1FIRST, M1SALARY, M1RATE, M1DAYS, "
                                                  "M1COST, M1GRADE, M1ENDYR, M1ENDDM) values ('ABC', ?, '  1', 'N', ?, 'First', ?, 0, 22, '     1', '  Wgr1', 2024, 366)"));
        QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5SALARY, P5COST, P5GRADE, P5CURRENT) "
                                                   "values ('ABC', '  1', ?, ?, ?, '     1', '  Wgr1', 'Y')"));
        QSqlQuery& pe = db.prepared(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6ADDR1, P6ADDR2, P6CELL, P6ETYPE, P6KIDS, P6MSTAT, P6TITLE) "
                                                   "values ('ABC', ?, ?, 'Avondale', '0772000000', 'P', 2, 'M', 'Mr')"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3LEFT) values ('ABC', ?, '01/02/1980', '01/03/2010', 'N')"));
        // Bind positions count the question marks, not the columns: the period is the fourth
        // column but position 1, since the company and the year are written into the text. A
        // column added with a mark shifts the positions after it.
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE, T1COST, T1PPT, T1GROSS, T1NET, T1PAYE, "
                                                  "T1SALARY, T1AIDS, T1ACTYEAR, T1SEM) values ('ABC', ?, 2024, ?, ?, '     1', '  1', ?, ?, ?, ?, ?, 2024, '1')"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1COST, Y1ACTYEAR, "
                                                  "Y1SEM) values ('ABC', ?, 2024, ?, 1, 7, 1, ?, '     1', 2024, '1')"));
        QSqlQuery& dd = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2COST, Y2ACTYEAR, Y2SEM) "
                                                   "values ('ABC', ?, 2024, ?, 1, 12, ?, '     1', 2024, '1')"));
        // Each employee takes 4 rows of their own and 3 for each of 12 periods, 40 in all, so
        // 5,000 employees make 200,000 inserts in one transaction.
        for (int i = 1; i <= staff; ++i) {
            const QString n = num5(i), name = QStringLiteral("Surname%1").arg(i);
            m.bindValue(0, n), m.bindValue(1, name), m.bindValue(2, gross(i, 0)), m.exec();
            pm.bindValue(0, n), pm.bindValue(1, name), pm.bindValue(2, gross(i, 0)), pm.exec();
            pe.bindValue(0, n), pe.bindValue(1, QStringLiteral("%1 Main Road").arg(i)), pe.exec();
            d.bindValue(0, n), d.exec();
            for (int p = 1; p <= 12; ++p) {
                const double g = gross(i, p);
                t.bindValue(0, n), t.bindValue(1, p), t.bindValue(2, QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'))), t.bindValue(3, g);
                // The last value is the 3 parts in 103 of the PAYE figure: a PAYE of 103 would
                // give 3.
                t.bindValue(4, g * 0.8), t.bindValue(5, g * 0.1), t.bindValue(6, g), t.bindValue(7, g * 0.1 * 3 / 103), t.exec();
                a.bindValue(0, n), a.bindValue(1, p), a.bindValue(2, g / 10), a.exec();
                dd.bindValue(0, n), dd.bindValue(1, p), dd.bindValue(2, g / 50), dd.exec();
            }
        }
        db.commit();
    });
    // A time under 1 ms counts as 1 ms, which keeps the division away from zero when very few
    // employees are asked for.
    const double ratio1 = read / std::max(direct, 1.0);
    std::printf("section files: employees %d, committed %s, history rows %lld, personal rows %lld\n", staff, r.committed ? "yes" : "no", tranRows, people);
    std::printf("section files read %.0f ms, bound inserts %.0f ms, ratio %.2f\n", read, direct, ratio1);
    // The period tables are timed on their own rows only; history left from the first part would
    // also be counted for period 5.
    deleteAll(db);

    // ---- 2. period tables ----
    {
        // The text constant holds a comma and double quotes, characters that have a meaning of
        // their own in comma-separated files.
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE, T1COST, T1PPT, T1GROSS, T1NET, T1PAYE, "
                                                  "T1SALARY, T1NSTACNT) values ('ABC', ?, 2024, 5, '25/05/2024', '     1', '  1', ?, ?, ?, ?, 'Acc, \"x\"')"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1COST) values ('ABC', ?, 2024, 5, ?, ?, ?, '     1')"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2COST) values ('ABC', ?, 2024, 5, ?, ?, ?, '     1')"));
        for (int i = 1; i <= periodStaff; ++i) {
            const QString n = num5(i);
            const double g = gross(i, 5);
            t.bindValue(0, n), t.bindValue(1, g), t.bindValue(2, g * 0.8), t.bindValue(3, g * 0.1), t.bindValue(4, g), t.exec();
            // Two allowances (7 and 8) and two deductions (12 and 13) per employee, told apart by
            // the sequence s, the second at half the amount. Employee 1 has a gross of 1000.92 in
            // period 5, so the allowances are 100.092 and 50.046.
            for (int s = 1; s <= 2; ++s) {
                a.bindValue(0, n), a.bindValue(1, s), a.bindValue(2, 6 + s), a.bindValue(3, g / 10 / s), a.exec();
                d.bindValue(0, n), d.bindValue(1, s), d.bindValue(2, 11 + s), d.bindValue(3, g / 50 / s), d.exec();
            }
        }
        for (int s = 0; s <= 2; ++s)
            db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6AAMT) values ('ABC', '999', 2024, 5, ?, 1)"), {s});
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7GROSS) values ('ABC', '999', 2024, 5, 1)"));
        // Committed before the clock starts, so that the cost of making these rows is not charged
        // to the export.
        db.commit();
    }
    const QString out = scratch.filePath(QStringLiteral("period"));
    QDir().mkpath(out);
    bool imported = false;
    // The import reads the folder the export has just filled, for the same period and year, while
    // the original rows are still in the tables. The count taken afterwards shows whether each
    // employee still has exactly one history row.
    const double runs = timeIt([&] {
        qv::periodtables::ExportChoice e;
        e.folder = out;
        e.fromPeriod = e.toPeriod = QStringLiteral("5");
        e.year = QStringLiteral("2024");
        qv::periodtables::runExport(e);
        qv::periodtables::ImportChoice i;
        i.folder = out;
        i.period = QStringLiteral("5");
        i.year = QStringLiteral("2024");
        i.ytdOnly = QStringLiteral("Yes");
        imported = qv::periodtables::runImport(i);
    });
    // Has to be read before the plain statements run, as they delete and insert the same rows
    // again.
    const long long periodRows = db.scalar(QStringLiteral("select count(*) from QVTRAN where T1PERIOD = 5")).toLongLong();
    const QString plainDir = scratch.filePath(QStringLiteral("plain"));
    QDir().mkpath(plainDir);
    const double plain = timeIt([&] {
        // Each entry gives the table, then its company, period and year columns; the select and
        // the delete both build their condition from them, so they cover the same rows.
        const char* tables[][4] = {{"QVCONTROL", "C6COMP", "C6PERIOD", "C6TAXYEAR"}, {"QVCOTOTS", "C7COMP", "C7PERIOD", "C7TAXYEAR"},
                                   {"QVYTDALLOW", "Y1COMP", "Y1PERIOD", "Y1YEAR"}, {"QVYTDDEDN", "Y2COMP", "Y2PERIOD", "Y2YEAR"}, {"QVTRAN", "T1COMP", "T1PERIOD", "T1YEAR"}};
        for (const auto& tb : tables) {
            const QString file = QDir(plainDir).filePath(QLatin1String(tb[0]) + QStringLiteral(".csv"));
            {
                // The query and the file belong to an inner block. Leaving it ends the select and
                // flushes and closes the file; otherwise the read below could miss lines still in
                // the buffer.
                QSqlQuery q = db.exec(QStringLiteral("select * from %1 where %2 = 'ABC' and %3 = 5 and %4 = 2024").arg(QLatin1String(tb[0]), QLatin1String(tb[1]),
                                                                                                                        QLatin1String(tb[2]), QLatin1String(tb[3])));
                QFile f(file);
                f.open(QIODevice::WriteOnly);
                const int cols = q.record().count();
                while (q.next()) {
                    QStringList v;
                    // A NULL is written as an empty field, and the insert below turns empty fields
                    // back into NULL, so an empty string comes back as NULL too.
                    for (int k = 0; k < cols; ++k) v << q.value(k).toString();
                    f.write((v.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toLatin1());
                }
            }
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            // Splitting at the line feed leaves a carriage return on each line and one empty piece
            // at the end; trimming and the empty-line test in the loop deal with these.
            const QList<QByteArray> lines = f.readAll().split('\n');
            // The rows are removed only after the whole file is in memory.
            db.exec(QStringLiteral("delete from %1 where %2 = 'ABC' and %3 = 5 and %4 = 2024").arg(QLatin1String(tb[0]), QLatin1String(tb[1]), QLatin1String(tb[2]),
                                                                                                   QLatin1String(tb[3])));
            const int cols = int(db.meta(QLatin1String(tb[0])).columns.size());
            QStringList marks;
            for (int k = 0; k < cols; ++k) marks << QStringLiteral("?");
            // With no column list the values go in by table order, so the mark count must equal
            // the table's column count and the order must be that of "select *".
            QSqlQuery& ins = db.prepared(QStringLiteral("insert into %1 values (%2)").arg(QLatin1String(tb[0]), marks.join(QLatin1Char(','))));
            for (const QByteArray& l : lines) {
                if (l.trimmed().isEmpty()) continue;
                const QList<QByteArray> v = l.trimmed().split(',');
                // Every mark is bound anew for each line, because a statement keeps its last
                // values; a line with too few fields gets NULL for the rest.
                for (int k = 0; k < cols; ++k) ins.bindValue(k, k < v.size() && !v[k].isEmpty() ? QVariant(QString::fromLatin1(v[k])) : QVariant());
                ins.exec();
            }
        }
        // One commit covers all five tables and counts towards the plain time.
        db.commit();
    });
    const double ratio2 = runs / std::max(plain, 1.0);
    std::printf("period tables: employees %d, imported %s, history rows %lld\n", periodStaff, imported ? "yes" : "no", periodRows);
    std::printf("period export and import %.0f ms, plain statements %.0f ms, ratio %.2f\n", runs, plain, ratio2);
    std::printf("ratio %.2f\n", std::max(ratio1, ratio2));
    // Success needs a committed read, a finished import, 12 history rows per employee from the
    // first part (60,000 for 5,000) and one per employee in the second. The ratios are only
    // printed: missing the target does not change the exit code.
    return r.committed && imported && tranRows == staff * 12LL && periodRows == periodStaff ? 0 : 1;
}
