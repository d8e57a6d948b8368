/*
 * Builds a two-company payroll database for import tests, runs one import over bytes given by the
 * test and reads the tables back as text. SetUp fills the shared context and the base rows; a test
 * then adds earnings or deductions, calls run, and compares rows, single values or whole snapshots
 * taken before and after. The helpers that insert rows leave them uncommitted, while those that
 * read commit first, so pending rows are settled before the select. Employee numbers are passed
 * with their padding, as they are stored.
 */
#pragma once
// Two companies with the same employee numbers and codes (ABC, the one imported into, and XYZ,
// which no import may touch), files written into a temporary folder, and snapshots of every table
// an import writes.
#include "common/companytest.h"
#include "common/context.h"
#include "input/importfile.h"
#include "input/importrun.h"
#include "support/fixtures.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace importtest {

// The tables snapshot() walks. A table added here also needs its column prefix in rows(), where a
// name not listed falls through to "P7".
inline const QStringList kTables = {"QVEARN", "QVLESS", "QVMONEY", "QVMASTER", "QVPMASTER", "QVDATES", "QVPARAM"};

class ImportTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir dir;

    void SetUp() override
    {
        // The base fixture goes first, so that the context values set below are the ones left
        // standing when the test starts.
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c3finalfds = QStringLiteral("N");
        c.fromperiod = c.toperiod = 1;
        c.c2timehd = c.c2leavehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.p7flag52 = QStringLiteral("N");
        c.p7flag109 = QStringLiteral("N");
        c.p7flag4 = QStringLiteral("N");
        // Held twice: here in the context and as P7FLAG87 in each company's QVPARAM row below. A
        // test that needs another setting has to think of both.
        c.p7flag87 = c.salgenread = QStringLiteral("Y");
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values (?, 'Co', 2024, 3, 'N')", {comp});
            exec("insert into QVPARAM (P7COMP, P7FLAG87) values (?, 'Y')", {comp});
            allow(comp, 12, "O", 1.5);
            allow(comp, 5, "U", 1);
            allow(comp, 7, "C", 1);
            allow(comp, 3, "", 1);
            allow(comp, 150, "L", 1);
            // Numbers are five characters wide, mostly padded with blanks on the left; "00045" is
            // the one padded with zeros, so both forms are on file.
            for (const char* n : {"    1", "    2", "    3", "  123", "00045", "   77"}) employee(comp, n);
        }
        // No company in the condition, so the employee is marked in ABC and XYZ alike and the two
        // stay the same.
        exec("update QVMASTER set M1ENDYR = 2023 where M1NUMBER = '   77'");   // left last year: not in the list
        commit();
    }

    void allow(const QString& comp, int code, const QString& type, double rate)
    {
        exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values (?, ?, ?, ?, ?)",
             {comp, code, QStringLiteral("Code %1").arg(code), type, rate});
    }
    // Gives the employee one row in each of four tables, but none in QVEARN or QVLESS. The pay
    // figures agree with one another: rate 40 times 26 days is the salary of 1040.
    void employee(const QString& comp, const QString& n)
    {
        exec("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1RATE, M1DAYS, M1SALARY, M1MINWAGE, M1ENDYR, M1ABSENT, "
             "M1PMETHOD, M1ACNT) values (?, ?, 'Moyo', '  1', 40, 26, 1040, 'N', 0, 'N', 'C', 'OLD')",
             {comp, n});
        exec("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5ABSENT) values (?, '  1', ?, 'N')", {comp, n});
        exec("insert into QVMONEY (M2COMP, M2NUMBER, M2UNION, M2TAXAMT) values (?, ?, 0, 0)", {comp, n});
        exec("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH) values (?, ?, '01/01/1980')", {comp, n});
    }
    void earn(const QString& n, int seq, int code, double amt, const QString& comp = "ABC")
    {
        exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, 0, ?)", {comp, n, seq, code, amt});
    }
    void less(const QString& n, int seq, int code, double amt, const QString& comp = "ABC")
    {
        exec("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)", {comp, n, seq, code, amt});
    }
    void commit() { qv::dm().ibquorin.commit(); }

    // Opening for writing empties a file of the same name, so each run replaces the last
    // input.csv. The QFile is closed as the function returns, which puts the bytes on disk before
    // the caller uses the path.
    QString file(const QByteArray& bytes, const QString& name = "input.csv")
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    qv::import::ImportResult run(const QString& entry, const QByteArray& bytes, qv::import::ImportOptions o = {})
    {
        o.entry = entry;
        // A header count of 1 is taken as "not chosen" and replaced by the count belonging to the
        // entry's type. Any other number, 0 included, goes through as the test gave it.
        if (o.headerLines == 1) o.headerLines = qv::import::mapType(entry).header;
        const auto r = qv::import::runImport(o, file(bytes));
        commit();
        return r;
    }
    static qv::import::ImportOptions opts(int code = 0, bool ppt = false)
    {
        qv::import::ImportOptions o;
        o.code = code;
        o.pptIncluded = ppt;
        return o;
    }

    // Every row of a table, in key order, as text.
    QStringList rows(const QString& table, const QString& comp = QString())
    {
        commit();
        // The company column is named after the table's own prefix: QVEARN is filtered on E2COMP,
        // QVLESS on L1COMP.
        const QString prefix = table == "QVEARN" ? "E2" : table == "QVLESS" ? "L1" : table == "QVMONEY" ? "M2" : table == "QVMASTER" ? "M1"
                               : table == "QVPMASTER" ? "P5" : table == "QVDATES" ? "D3" : "P7";
        QString sql = "select * from " + table;
        QVariantList binds;
        if (!comp.isEmpty()) {
            sql += " where " + prefix + "COMP = ?";
            binds << comp;
        }
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            QStringList cells;
            // A null turns into empty text here, so a snapshot can't tell a null from an empty
            // string.
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join('|');
        }
        // The select has no order, so the lines are sorted to make two snapshots comparable. It is
        // a sort of text: a line starting "ABC|   10" comes before one starting "ABC|    2" only
        // if its characters do, not by number.
        out.sort();
        return out;
    }
    // With no company both are taken, which lets one comparison show a change to either; with
    // "XYZ" it covers that company's rows alone.
    std::map<QString, QStringList> snapshot(const QString& comp = QString())
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kTables) s[t] = rows(t, comp);
        return s;
    }
    QVariant value(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        return scalar(sql, binds);
    }
    // A text column's value without the blanks the database pads it with.
    QString text(const QString& sql, const QVariantList& binds = {})
    {
        // Only blanks at the end are dropped. Those in front belong to the value, as in "    1".
        QString s = value(sql, binds).toString();
        while (s.endsWith(' ')) s.chop(1);
        return s;
    }
    // (slot, code, qty, amount) of an employee's earnings.
    QStringList earnings(const QString& n, const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ? and E2NUMBER = ? order by E2SEQ",
                                             {comp, n});
        // Amounts print without trailing zeros: earn("    1", 2, 12, 50) reads back as
        // "2:12:0:50", the quantity being the 0 that earn() stores.
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
        return out;
    }
    // Lines are slot:code:amount in slot order, so less("    1", 1, 30, 25.5) gives "1:30:25.5".
    // An employee without deductions gives an empty list.
    QStringList deductions(const QString& n, const QString& comp = "ABC")
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec("select L1SEQ, L1DEDN, L1AMT from QVLESS where L1COMP = ? and L1NUMBER = ? order by L1SEQ", {comp, n});
        while (q.next()) out << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
        return out;
    }
};

} // namespace importtest
