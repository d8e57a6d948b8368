// Walk, locate and edit/post over 10,000 rows through qv::Table against the same work done with
// plain QSqlQuery statements. Prints the times and the ratio (target: the cursor within 1.5x).
// Then "locate, else append" over a table of 10,000 rows: 10,000 keys in random order, half of
// them there and half new, against a prepared SELECT by key and a prepared INSERT when it is
// missing (target: the cursor within 2x). Fails when the two ways leave other rows or days.
//   bench_table [rows]
#include "db/database.h"
#include "db/table.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Defaults, replaced together when a row count is given: 5000 rows means 1000 lookups and 5000
// locate-or-append keys.
int kRows = 10000;
int kLookups = 2000;
int kLocateOrAppend = 10000;

double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Pads on the left to the five characters of M1NUMBER, so 42 becomes three spaces and "42", and
// text order follows numeric order. The highest key used is rows / 2 + rows, so the row count must
// stay at or below 66,666 for keys to fit.
QString number(int i) { return QString::number(i).rightJustified(5, ' '); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        // Text that is not a number converts to 0 and is raised to 2. With 2 rows the later test
        // still has one key present (2) and one missing (3).
        kRows = kLocateOrAppend = std::max(2, QString::fromLatin1(argv[1]).toInt());
        kLookups = std::max(1, kRows / 5);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.fdb");
    qv::Database::createDatabaseFile(file, qv::dbAdminUser(), qv::dbAdminPassword());
    qv::Database db("bench");
    db.setDatabaseName(file);
    db.open();
    db.exec("CREATE TABLE QVMASTER (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1NAME CHAR(30), "
            "M1SALARY DOUBLE PRECISION, M1DAYS INTEGER, CONSTRAINT PK_QVMASTER PRIMARY KEY (M1COMP, M1NUMBER))");
    db.commit();
    {
        QSqlQuery& ins = db.prepared("INSERT INTO QVMASTER VALUES (?, ?, ?, ?, ?)");
        for (int i = 1; i <= kRows; ++i) {
            ins.bindValue(0, "ABC");
            ins.bindValue(1, number(i));
            ins.bindValue(2, QString("Employee %1").arg(i));
            ins.bindValue(3, 1000.0 + i);
            // Days run from 0 to 30 and start again at 0 on row 31; daysMade below repeats this
            // formula and must change with it.
            ins.bindValue(4, i % 31);
            ins.exec();
        }
        db.commit();
    }
    // bounded(kRows) yields 0 to kRows - 1, hence the 1 added. Keys may repeat, and both sides use
    // this one list, so they do the same lookups.
    std::vector<int> keys;
    for (int i = 0; i < kLookups; ++i) keys.push_back(1 + int(QRandomGenerator::global()->bounded(kRows)));

    // Collects something from the rows read so that the reads have a visible use; it is printed at
    // the end as the checksum.
    double sink = 0;
    // The connection reads a table's layout (columns, key) once; every later cursor uses it.
    double layout = timeIt([&] {
        qv::Table warm(db, "qvmastertbl", "QVMASTER");
        warm.open();
    });
    // --- walk
    double walkSql = timeIt([&] {
        QSqlQuery q(db.sql());
        // Forward-only lets Qt skip caching rows already passed, which suits a single walk.
        q.setForwardOnly(true);
        q.exec("SELECT M1COMP, M1NUMBER, M1NAME, M1SALARY, M1DAYS FROM QVMASTER ORDER BY M1COMP, M1NUMBER");
        while (q.next()) sink += q.value(3).toDouble() + q.value(4).toInt() + q.value(2).toString().trimmed().size();
    });
    // The cursor's own opening is part of this time, just as executing the SELECT is part of the
    // plain walk.
    double walkTable = timeIt([&] {
        qv::Table t(db, "qvmastertbl", "QVMASTER");
        t.setIndexFieldNames("M1COMP;M1NUMBER");
        t.open();
        for (t.first(); !t.eof(); t.next())
            sink += t.field("m1salary").asFloat() + t.field("m1days").asInteger() + t.field("m1name").asString().size();
    });
    // --- locate
    double locSql = timeIt([&] {
        QSqlQuery& q = db.prepared("SELECT M1NAME, M1SALARY FROM QVMASTER WHERE M1COMP = ? AND M1NUMBER = ?");
        for (int k : keys) {
            q.bindValue(0, "ABC");
            q.bindValue(1, number(k));
            q.exec();
            if (q.next()) sink += q.value(1).toDouble();
            // Releases the result set, as at most one row is read and the statement is run again
            // for the next key.
            q.finish();
        }
    });
    qv::Table t(db, "qvmastertbl", "QVMASTER");
    t.setIndexFieldNames("M1COMP;M1NUMBER");
    // Opening reads the rows once (measured by the walk); locates then run on the open cursor.
    double openTable = timeIt([&] {
        t.open();
        t.last();
    });
    double locTable = timeIt([&] {
        for (int k : keys)
            if (t.locate("M1COMP;M1NUMBER", {"ABC", number(k)})) sink += t.field("m1salary").asFloat();
    });
    // --- edit / post
    double editSql = timeIt([&] {
        // Reads the days and then writes them back plus one, rather than adding in a single
        // UPDATE, to match the read, edit and post of the cursor side.
        QSqlQuery& sel = db.prepared("SELECT M1DAYS FROM QVMASTER WHERE M1COMP = ? AND M1NUMBER = ?");
        QSqlQuery& upd = db.prepared("UPDATE QVMASTER SET M1DAYS = ? WHERE M1COMP = ? AND M1NUMBER = ?");
        for (int k : keys) {
            sel.bindValue(0, "ABC");
            sel.bindValue(1, number(k));
            sel.exec();
            int d = sel.next() ? sel.value(0).toInt() : 0;
            sel.finish();
            upd.bindValue(0, d + 1);
            upd.bindValue(1, "ABC");
            upd.bindValue(2, number(k));
            upd.exec();
        }
    });
    // The cursor was opened before the plain updates and edits the days it read then: each way
    // adds one day per lookup to the days the rows were made with.
    long long daysMade = 0;
    // For 10,000 rows this is 322 full cycles of 465 plus 1 to 18, or 149,901; with 2000 lookups
    // each side must end at 151,901.
    for (int i = 1; i <= kRows; ++i) daysMade += i % 31;
    // Has to be read before the cursor edits, which write over the same rows.
    const long long daysSql = db.scalar("SELECT SUM(M1DAYS) FROM QVMASTER").toLongLong();
    // The lookups are the same keys, so every row the plain updates raised is written again from
    // the cursor's older value. The total therefore ends at one day per lookup, not two. A key
    // drawn twice must see the cursor's own first post to count twice.
    double editTable = timeIt([&] {
        for (int k : keys) {
            // A key that is not found is skipped without a message, but the day total then falls
            // short and the final check fails.
            if (!t.locate("M1COMP;M1NUMBER", {"ABC", number(k)})) continue;
            t.edit();
            t.field("m1days").set(t.field("m1days").asInteger() + 1);
            t.post();
        }
    });
    db.commit();

    // --- locate, else append: each side on its own copy of the 10,000 rows
    for (const char* copy : {"QVLOCSQL", "QVLOCTAB"}) {
        db.exec(QString("CREATE TABLE %1 (M1COMP CHAR(3) NOT NULL, M1NUMBER CHAR(5) NOT NULL, M1NAME CHAR(30), "
                        "M1SALARY DOUBLE PRECISION, M1DAYS INTEGER, CONSTRAINT PK_%1 PRIMARY KEY (M1COMP, M1NUMBER))")
                    .arg(copy));
        db.commit();
        db.exec(QString("INSERT INTO %1 SELECT * FROM QVMASTER").arg(copy));
        db.commit();
    }
    std::vector<int> wanted;
    // With 10,000 rows the keys are 5001 to 15000: the first 5000 exist and the rest do not. No
    // key appears twice, so an appended row is never looked up again.
    for (int i = kRows / 2 + 1; i <= kRows / 2 + kLocateOrAppend; ++i) wanted.push_back(i);  // half new
    // The fixed seed gives the same order on each run with the same library, and both sides walk
    // this one shuffled list.
    std::shuffle(wanted.begin(), wanted.end(), std::mt19937(20240601));
    int appendedSql = 0, appendedTable = 0;
    double appendSql = timeIt([&] {
        QSqlQuery& sel = db.prepared("SELECT M1SALARY FROM QVLOCSQL WHERE M1COMP = ? AND M1NUMBER = ?");
        // M1DAYS is left out and stays null; the cursor side does not set it either.
        QSqlQuery& ins = db.prepared("INSERT INTO QVLOCSQL (M1COMP, M1NUMBER, M1NAME, M1SALARY) VALUES (?, ?, ?, ?)");
        for (int k : wanted) {
            sel.bindValue(0, "ABC");
            sel.bindValue(1, number(k));
            sel.exec();
            const bool found = sel.next();
            if (found) sink += sel.value(0).toDouble();
            sel.finish();
            if (found) continue;
            ins.bindValue(0, "ABC");
            ins.bindValue(1, number(k));
            ins.bindValue(2, QString("New %1").arg(k));
            ins.bindValue(3, 500.0 + k);
            ins.exec();
            ++appendedSql;
        }
    });
    db.commit();
    int indexBuilds = 0;
    // Unlike the locate test above, creating and opening the cursor count towards this time.
    double appendTable = timeIt([&] {
        qv::Table a(db, "qvloctbl", "QVLOCTAB");
        a.setIndexFieldNames("M1COMP;M1NUMBER");
        a.open();
        for (int k : wanted) {
            if (a.locate("M1COMP;M1NUMBER", {"ABC", number(k)})) {
                sink += a.field("m1salary").asFloat();
                continue;
            }
            a.append();
            a.field("m1comp").set("ABC");
            a.field("m1number").set(number(k));
            a.field("m1name").set(QString("New %1").arg(k));
            a.field("m1salary").set(500.0 + k);
            a.post();
            ++appendedTable;
        }
        // Copied out here because the cursor is destroyed when the lambda ends.
        indexBuilds = a.locateIndexBuilds();
    });
    db.commit();
    const int rowsSql = db.scalar("SELECT COUNT(*) FROM QVLOCSQL").toInt();
    const int rowsTable = db.scalar("SELECT COUNT(*) FROM QVLOCTAB").toInt();

    double sql = walkSql + locSql + editSql;
    // The layout and open times are printed on their own lines but are not part of this total.
    double table = walkTable + locTable + editTable;
    std::printf("rows %d, lookups %d\n", kRows, kLookups);
    std::printf("%-10s %12s %12s %8s\n", "work", "QSqlQuery ms", "qv::Table ms", "ratio");
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "walk", walkSql, walkTable, walkTable / walkSql);
    std::printf("%-10s %12s %12.1f   (once per connection)\n", "layout", "", layout);
    std::printf("%-10s %12s %12.1f\n", "open", "", openTable);
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "locate", locSql, locTable, locTable / locSql);
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "edit/post", editSql, editTable, editTable / editSql);
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "all", sql, table, table / sql);
    std::printf("\nlocate, else append: %d keys over %d rows (%d / %d appended, %d / %d rows after)\n", kLocateOrAppend,
                kRows, appendedSql, appendedTable, rowsSql, rowsTable);
    std::printf("%-10s %12s %12s %8s\n", "work", "QSqlQuery ms", "qv::Table ms", "ratio");
    std::printf("%-10s %12.1f %12.1f %8.2f   (target 2x; locate indexes built: %d)\n", "loc/append", appendSql,
                appendTable, appendTable / appendSql, indexBuilds);
    std::printf("(checksum %.0f)\n", sink);
    // Both ways appended the same missing keys.
    const long long days = daysMade + kLookups;
    const long long daysTable = db.scalar("SELECT SUM(M1DAYS) FROM QVMASTER").toLongLong();
    // The upper half of the rows is already there, and the rest of the wanted keys are missing.
    // With 5 rows the keys are 3 to 7, of which 3, 4 and 5 exist, so 5 - (5 - 2) = 2 are appended.
    const int missing = kLocateOrAppend - (kRows - kRows / 2);
    // Only day totals and row counts decide the exit code; a ratio over its target does not fail
    // the run.
    if (daysSql != days || daysTable != days || appendedSql != missing || appendedTable != missing || rowsSql != kRows + missing || rowsTable != rowsSql) {
        std::fprintf(stderr, "failed: days %lld and %lld (wanted %lld), appended %d and %d (wanted %d), rows %d and %d\n", daysSql, daysTable, days,
                     appendedSql, appendedTable, missing, rowsSql, rowsTable);
        return 1;
    }
    return 0;
}
