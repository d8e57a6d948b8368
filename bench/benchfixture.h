#pragma once
// What the single-run benchmarks over a bare company database share: the employee count from the
// command line, a scratch database opened in a session of its own, the employee numbers and a
// stopwatch. Each benchmark inserts its own rows.
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace benchfixture {

// The milliseconds `f` takes.
inline double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Employee `i`'s number: five digits, zero-filled.
inline QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char('0')); }

// The employee count: the first argument, at least 1; 10,000 without one.
inline int employeesArg(int argc, char** argv)
{
    return argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
}

// An empty company database in a scratch folder, opened as the company connection of a session
// begun for the benchmark. The session ends before the folder goes.
class ScratchCompany {
public:
    ScratchCompany()
        : file_(madeFile(dir_))
    {
        db().setDatabaseName(file_);
        db().open();
    }
    qv::Database& db() { return qv::dm().ibquorin; }
    // A path for another file of the benchmark in the scratch folder.
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    static QString madeFile(const QTemporaryDir& dir)
    {
        const QString file = dir.filePath(QStringLiteral("bench.iru"));
        qv::createCompanyDatabase(file);
        return file;
    }
    QTemporaryDir dir_;
    QString file_;
    qv::ScopedSession session_;
};

// Company "ABC" of the scratch database at period 12 of tax year 2025 in local currency: the
// context set for it and its company and parameter rows.
inline void addYearEndCompany(qv::Database& db)
{
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = 12;
    c.p7flag122 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
}

// Company "ABC" of the scratch database as the standard import benchmarks take it: period 1 of tax
// year 2025, comma-separated files, its company and parameter rows (pay not generated).
inline void addImportCompany(qv::Database& db)
{
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c3finalfds = QStringLiteral("N");
    c.fromperiod = c.toperiod = 1;
    c.p7flag109 = QStringLiteral("N");
    c.p7flag52 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
}

// Writes `pages` (a report's text lines) and every stored pay-master work row and pay-point row
// of the company, one line each in key order, to `file`: two builds' dumps compare byte for byte.
inline void dumpWorkRows(qv::Database& db, const QString& file, const QStringList& pages)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    for (const QString& line : pages)
        out << line << '\n';
    for (const char* sql : {"select * from qvpmaster order by p5comp, p5ppt, p5number", "select * from qvppt order by p1comp, p1ppt"}) {
        QSqlQuery q = db.exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(QLatin1Char('|')) << '\n';
        }
    }
}

} // namespace benchfixture
