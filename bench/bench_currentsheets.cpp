// The current allowances and deductions spreadsheets over 10,000 employees (two pay points, three
// earnings and two deductions each, one of them overtime; the pay-master rows a pay run leaves)
// against writing the same lines straight: the run (earlier marks cleared, work rows written in
// one transaction, the three files laid out by the report engine and written) against plain reads
// of the same rows (the employees with their figures in one SELECT, their earnings and deductions
// in one SELECT each, summed into the slots in a hash), each line formatted and the three files
// written. Before every run after the first, every employee's earnings and deductions change, so
// each run rewrites all its work rows. The two sets of files must be equal byte for byte; the
// benchmark fails loudly when they are not. Prints each run's times and, last, "ratio <x>", the
// median over the runs (3 unless given; target: the run within 3x). With QV_BENCH_MON set it also
// prints, before and after each run, what the engine shows: its transactions, the oldest active and
// oldest snapshot transaction, the database's page writes so far and what each attachment did to
// the rows of QVPMASTER and QVYTDTOTALS.
//   bench_currentsheets [employees] [runs]
#include "benchfixture.h"
#include "perfcontrol.h"
#include "common/amounts.h"
#include "common/context.h"
#include "input/currentsheets.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/sheetlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Each insert is prepared once and rebound per employee, so bindValue positions follow the order
// of the question marks and not that of the column list. The master values for M1ENDYR, M1ABSENT
// and the company code must keep passing the filter of writeStraight's main SELECT, because main
// expects every employee to be printed.
void fill(qv::Database& db, int employees)
{
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2PAID, C2POWERON) values "
                           "('ABC', 'Bench', 2025, 3, '31/03/2025', 'M', 'N')"));
    // Only two allowance slots and one deduction slot are configured. The other P7ALL and P7DED
    // columns get no value here, read back as 0, and so exercise the "No Allow" and "No Dedn"
    // headings.
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7ALL1, P7ALL2, P7DED1) values ('ABC', 'Y', 10, 11, 21)"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  2', 'Mine')"));
    // 124 is here because writeStraight always puts that code in its eighth allowance slot. Its
    // other two fixed codes, 125 and 127, get no row, so their headings come out empty.
    for (int a : {1, 10, 11, 124})
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', ?, ?)"), {a, QStringLiteral("Allow %1").arg(a)});
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 21, 'Loan')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ABSENT, M1CURRENT, M1RATE) "
                                              "values ('ABC', ?, ?, 'First', ?, 0, 'N', 'Y', ?)"));
    QSqlQuery& mt = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3EARNINGS, M3GROSS, M3DEDNS, M3PAYE, M3NSSAE, M3NET, "
                                               "M3NSTSAL, M3NSTGR, M3NSTNET) values ('ABC', ?, ?, 150, ?, 30, 100.25, 35, ?, 50, 60, 45)"));
    QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', ?, ?, ?, ?, ?)"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', ?, ?, ?, ?)"));
    // The pay-master rows a pay run leaves, unmarked.
    QSqlQuery& pm = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID) values ('ABC', ?, ?, ?, 'N')"));
    // Pay points are dealt out by i % 3, so every third employee goes to the second one. Pay point
    // order therefore differs from number order, and a wrong sort in either set of files shows up
    // in the comparison.
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        m.bindValue(0, n);
        m.bindValue(1, QStringLiteral("Employee %1").arg(i % 97));
        m.bindValue(2, i % 3 ? QStringLiteral("  1") : QStringLiteral("  2"));
        m.bindValue(3, 10 + i % 7);
        m.exec();
        pm.bindValue(0, i % 3 ? QStringLiteral("  1") : QStringLiteral("  2"));
        pm.bindValue(1, n);
        pm.bindValue(2, QStringLiteral("Employee %1").arg(i % 97));
        pm.exec();
        // Gross and net agree with the constants in the insert: 150 of earnings is added, and 30 +
        // 100.25 + 35 = 165.25 is taken off. Employee 1 has salary 1001, gross 1151 and net
        // 985.75.
        const double salary = 1000 + i % 500;
        mt.bindValue(0, n);
        mt.bindValue(1, salary);
        mt.bindValue(2, salary + 150);
        mt.bindValue(3, salary + 150 - 165.25);
        mt.exec();
        // Code 1 is in no allowance slot and carries a quantity, so it counts only as overtime.
        // Codes 10 and 11 have slots and quantity 0. Employee 3 gets 25.75, 50.75 and 75.75;
        // quarters are exact in binary, so these sums do not depend on the order the rows are read
        // in.
        const int codes[3] = {1, 10, 11};
        for (int k = 0; k < 3; ++k) {
            e.bindValue(0, n);
            e.bindValue(1, k + 1);
            e.bindValue(2, codes[k]);
            e.bindValue(3, k == 0 ? 4.0 : 0.0);
            e.bindValue(4, 25.0 * (k + 1) + (i % 10) / 4.0);
            e.exec();
        }
        // Code 21 has a slot and a description, while 33 has neither. Its rows are read but must
        // not appear in any deduction column.
        for (int k = 1; k <= 2; ++k) {
            l.bindValue(0, n);
            l.bindValue(1, k);
            l.bindValue(2, k == 1 ? 21 : 33);
            l.bindValue(3, 15.1 * k);
            l.exec();
        }
    }
    db.commit();
}

// ---- the same lines written straight ----

struct Line {
    // Must hold exactly eight entries: firstCells counts its figures from the ninth column on.
    // Entry 0 is also the key under which the line is found again.
    QStringList text;                 // number, name, pay point, its name, cost centre, its name, grade, ID
    // Filled straight from result columns 8 to 23 of the main SELECT, so changing that column list
    // shifts the meaning of every index here and in the figure table of the third file.
    std::array<double, 16> figures{}; // rate, salary ... net (10), US$ salary ... US$ net (6)
    std::array<double, 10> allow{};
    std::array<double, 7> dedn{};
    double ot1hrs = 0, ot1amt = 0, ot2hrs = 0, ot2amt = 0;
};

// Quotes every cell and pads with empty quoted cells up to width, so all rows of a file have the
// same number of columns. Two cells a and b at width 4 give "a","b","","" and a CRLF. Cells beyond
// width are dropped.
QByteArray csvLine(const QStringList& cells, qsizetype width)
{
    QString s;
    for (qsizetype i = 0; i < width; ++i) {
        if (i) s += QLatin1Char(',');
        s += QLatin1Char('"');
        if (i < cells.size()) s += cells[i];
        s += QLatin1Char('"');
    }
    return qv::rep::toCp1252(s) + "\r\n";
}

QString amount(double v) { return qv::plainAmount(v); }
// Applied to the summed slots and overtime amounts before they are formatted. Single figures read
// from the database and the overtime hours go to amount() directly.
double cents(double v) { return double(qv::b10cents(v)); }

// Reads the settings, then one line per employee, then spreads earnings and deductions over those
// lines through a hash, and last formats the files from the finished lines. The paths come back in
// the order written, which main relies on when it pairs them by index with the files of the run.
QStringList writeStraight(qv::Database& db, const QString& folder, const QString& program, const QString& version)
{
    const qv::Context& c = qv::ctx();
    // A code of 0 means an unused slot. The heading loops test for it, and the matching loops skip
    // rows with code 0 so that they cannot fall into an unused slot.
    int allowCodes[10] = {}, dednCodes[7] = {};
    {
        QSqlQuery p = db.exec(QStringLiteral("select P7ALL1, P7ALL2, P7ALL3, P7ALL4, P7ALL5, P7ALL6, P7ALL7, P7DED1, P7DED2, P7DED3, P7DED4, P7DED5, "
                                             "P7DED6, P7DED7 from QVPARAM where P7COMP = ?"),
                              {c.c2comp});
        if (p.next())
            for (int i = 0; i < 7; ++i) {
                // One pass fills both tables: columns 0 to 6 are the allowance codes and 7 to 13
                // the deduction codes. A NULL column converts to 0, an unused slot.
                allowCodes[i] = p.value(i).toInt();
                dednCodes[i] = p.value(7 + i).toInt();
            }
        // Set outside the test above, so these three slots hold their codes even when the company
        // has no QVPARAM row.
        allowCodes[7] = 124;
        allowCodes[8] = 125;
        allowCodes[9] = 127;
    }
    // Descriptions by code, used for headings only. A code without a row yields an empty heading,
    // because value() returns an empty string for a missing key.
    QHash<int, QString> allowNames, dednNames;
    for (QSqlQuery q = db.exec(QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ?"), {c.c2comp}); q.next();)
        allowNames.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    for (QSqlQuery q = db.exec(QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ?"), {c.c2comp}); q.next();)
        dednNames.insert(q.value(0).toInt(), q.value(1).toString().trimmed());

    std::vector<Line> lines;
    // Maps employee number to an index in lines, not to a pointer, since the vector moves its
    // elements as it grows.
    QHash<QString, size_t> at;
    // The left joins keep an employee who has no month figures, pay point or cost centre row; the
    // NULLs then read as 0 or empty text. The sort order here is the row order of all three files.
    QSqlQuery q = db.exec(QStringLiteral("select M1NUMBER, M1NAME, M1PPT, P1DESC, M1COST, C1DESC, M1GRADE, M1IDNO, M1RATE, M3SALARY, M3EARNINGS, "
                                         "M3GROSS, M3DEDNS, M3ODEDNS, M3PAYE, M3NSSAE, M3PENSIONE, M3NET, M3NSTSAL, M3NSTALLOW, M3NSTGR, "
                                         "M3NSTPAYE, M3NSTDEDNS, M3NSTNET from QVMASTER "
                                         "left join QVMTD on M3COMP = M1COMP and M3NUMBER = M1NUMBER "
                                         "left join QVPPT on P1COMP = M1COMP and P1PPT = M1PPT "
                                         "left join QVCOST on C1COMP = M1COMP and C1COST = M1COST "
                                         "where M1COMP = ? and M1NUMBER <> '99999' and M1ENDYR = 0 and M1ABSENT <> 'Y' "
                                         "order by M1PPT, M1NUMBER"),
                          {c.c2comp});
    while (q.next()) {
        Line l;
        // The number is cut to five characters here and in both lookups below, so the keys agree.
        // The pay point is cut but not trimmed, which keeps the leading blanks of a value such as
        // "  1".
        l.text << q.value(0).toString().left(5) << q.value(1).toString().trimmed().left(25) << q.value(2).toString().left(3);
        for (int i = 3; i < 8; ++i) l.text << q.value(i).toString().trimmed();
        for (int i = 0; i < 16; ++i) l.figures[size_t(i)] = q.value(8 + i).toDouble();
        // Must come before the push_back: lines.size() is then the index the new line is about to
        // take, and the text has not yet been moved out of l.
        at.insert(l.text[0], lines.size());
        lines.push_back(std::move(l));
    }
    // The codes 1 and 2 stand in only when both configured overtime codes are 0. If either one is
    // set, both are taken as they are.
    const int ot1 = c.q1otime1 || c.q1otime2 ? c.q1otime1 : 1, ot2 = c.q1otime1 || c.q1otime2 ? c.q1otime2 : 2;
    for (QSqlQuery e = db.exec(QStringLiteral("select E2NUMBER, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = ?"), {c.c2comp}); e.next();) {
        const auto it = at.constFind(e.value(0).toString().left(5));
        // Skips earnings of employees the main SELECT left out, such as those marked absent.
        if (it == at.constEnd()) continue;
        Line& l = lines[*it];
        const int code = e.value(1).toInt();
        const double qty = e.value(2).toDouble(), amt = e.value(3).toDouble();
        // The first slot with the code takes the amount and the loop stops, so a code configured
        // twice is summed once. With the rows from fill, code 10 goes to slot 0, 11 to slot 1 and
        // 1 to none.
        for (int i = 0; i < 10; ++i)
            if (code && allowCodes[i] == code) {
                l.allow[size_t(i)] += amt;
                break;
            }
        // Independent of the slot search above: an earning with a slot can count as overtime as
        // well. A quantity of 0 keeps it out of both hours and amount, and if both overtime codes
        // were equal the first would take it.
        if (qty != 0 && code == ot1) {
            l.ot1hrs += qty;
            l.ot1amt += amt;
        } else if (qty != 0 && code == ot2) {
            l.ot2hrs += qty;
            l.ot2amt += amt;
        }
    }
    // Same scheme as for the earnings, with seven slots and no overtime.
    for (QSqlQuery d = db.exec(QStringLiteral("select L1NUMBER, L1DEDN, L1AMT from QVLESS where L1COMP = ?"), {c.c2comp}); d.next();) {
        const auto it = at.constFind(d.value(0).toString().left(5));
        if (it == at.constEnd()) continue;
        const int code = d.value(1).toInt();
        for (int i = 0; i < 7; ++i)
            if (code && dednCodes[i] == code) {
                lines[*it].dedn[size_t(i)] += d.value(2).toDouble();
                break;
            }
    }

    // The configured captions, or the defaults when blank, go into the first file only. The other
    // two pass the fixed texts "ID No" and "NSSA".
    const QString idHead = c.idcaption.trimmed().isEmpty() ? QStringLiteral("ID No") : c.idcaption.trimmed();
    const QString nssaHead = c.nssacaption.trimmed().isEmpty() ? QStringLiteral("NSSA") : c.nssacaption.trimmed();
    // The count cuts the list from the right: 18 gives all the headings and 15 stops after PAYE,
    // so the third file can append its own columns.
    auto firstHeads = [](int count, const QString& id, const QString& nssa) {
        const QStringList all{"Number",    "Name", "Pay Point", "Ppt Name", "Cost Centre", "Cost Descr", "Grade", id,      "Rate",
                              "Salary",    "Earnings", "Gross", "Std Dedns", "Sun Dedns",  "PAYE",       nssa,    "Pension", "Net Pay"};
        return all.mid(0, count);
    };
    // Works on a copy of the texts, because the same lines serve all three files. A count of 18
    // adds figures 0 to 9, rate to net pay.
    auto firstCells = [](const Line& l, int count) {
        QStringList cells = l.text;
        for (int i = 0; i < count - 8; ++i) cells << amount(l.figures[size_t(i)]);
        return cells;
    };
    QDir().mkpath(folder);
    QStringList written;
    auto write = [&](const QString& kind, const QByteArray& bytes) {
        const QString path = QDir(folder).filePath(qv::currentSheetName(kind));
        QFile f(path);
        // A short write counts as a failure too. The process ends with status 2, apart from the 1
        // that main returns for a failed run or differing files.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(2);
        }
        written << path;
    };
    {
        QStringList heads = firstHeads(18, idHead, nssaHead);
        heads << "Otime 1 Hrs" << "OT1 Amt" << "OT2 Hrs" << "OT2 Amt";
        for (int i = 0; i < 10; ++i)
            heads << (allowCodes[i] == 0 ? QStringLiteral("No Allow") : allowNames.value(allowCodes[i]));
        // The title row is padded to the heading count: 18 + 4 + 10 = 32 columns, so its five
        // cells are followed by 27 empty ones. This file carries the version passed in, the other
        // two the bare word "Version".
        QByteArray out = csvLine({program, version, c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate}, heads.size());
        out += csvLine(heads, heads.size());
        for (const Line& l : lines) {
            QStringList cells = firstCells(l, 18);
            cells << amount(l.ot1hrs) << amount(cents(l.ot1amt)) << amount(l.ot2hrs) << amount(cents(l.ot2amt));
            for (double v : l.allow) cells << amount(cents(v));
            out += csvLine(cells, heads.size());
        }
        write(QStringLiteral("showall"), out);
    }
    {
        QStringList heads = firstHeads(18, QStringLiteral("ID No"), QStringLiteral("NSSA"));
        for (int i = 0; i < 7; ++i) heads << (dednCodes[i] == 0 ? QStringLiteral("No Dedn") : dednNames.value(dednCodes[i]));
        QByteArray out = csvLine({program, QStringLiteral("Version"), c.c2name.trimmed(), QStringLiteral("Pay Date"), c.c2paydate}, heads.size());
        out += csvLine(heads, heads.size());
        for (const Line& l : lines) {
            QStringList cells = firstCells(l, 18);
            for (double v : l.dedn) cells << amount(cents(v));
            out += csvLine(cells, heads.size());
        }
        write(QStringLiteral("showded"), out);
    }
    // Main sets this flag to "E", and its check for three files depends on it.
    if (c.p7flag122 == QLatin1String("E")) {
        QStringList heads = firstHeads(15, QStringLiteral("ID No"), QStringLiteral("NSSA"));
        heads << "Std Dedns" << "Net Pay" << "US$ Salary" << "US$ Allowances" << "US$ Gross" << "US$ PAYE" << "US$ Std Dedns" << "US$ Net";
        // Here the date stands before its label, unlike in the other two files. The order matters
        // because the comparison is byte for byte.
        QByteArray out = csvLine({program, QStringLiteral("Version"), c.c2name.trimmed(), c.c2paydate, QStringLiteral("Pay Date")}, heads.size());
        out += csvLine(heads, heads.size());
        // The figures of the columns after the eight texts: rate ... PAYE, standard deductions, net, the US$ six.
        const int figure[15] = {0, 1, 2, 3, 4, 5, 6, 4, 9, 10, 11, 12, 13, 14, 15};
        // The totals add the unrounded values in long double and go through b10cents once, in the
        // total row, so no rounding builds up over the lines.
        long double sums[15] = {};
        for (const Line& l : lines) {
            QStringList cells = l.text;
            for (int i = 0; i < 15; ++i) {
                const double v = l.figures[size_t(figure[i])];
                sums[i] += v;
                cells << amount(v);
            }
            out += csvLine(cells, heads.size());
        }
        QStringList total{QStringLiteral("Pay Point Totals")};
        // The label and seven dashes fill the eight text columns, so the first sum lands under
        // Rate. There is a single total row, after the last employee.
        for (int i = 1; i < 8; ++i) total << QStringLiteral("-----");
        for (long double s : sums) total << amount(double(qv::b10cents(s)));
        out += csvLine(total, heads.size());
        write(QStringLiteral("showusd"), out);
    }
    return written;
}

// A file that cannot be opened yields empty bytes. Main treats empty content as a failure, so two
// unreadable files do not pass as equal.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// What the engine shows after a run (QV_BENCH_MON set): the transactions of every attachment and
// the database's oldest active and oldest snapshot, and its page writes so far.
void monitor(qv::Database& db, const char* when)
{
    if (qEnvironmentVariableIsEmpty("QV_BENCH_MON")) return;
    // Firebird's monitoring tables keep the same picture for the whole transaction that reads
    // them. Ending the current one makes the queries below show the present state.
    db.commit();
    std::printf(" %s:\n", when);
    QSqlQuery d = db.exec(QStringLiteral("select MON$OLDEST_TRANSACTION, MON$OLDEST_ACTIVE, MON$OLDEST_SNAPSHOT, MON$NEXT_TRANSACTION, MON$PAGE_BUFFERS, MON$PAGES, MON$FORCED_WRITES from MON$DATABASE"));
    if (d.next())
        std::printf("  oit %lld oat %lld ost %lld next %lld; buffers %lld, pages %lld, forced writes %d\n", d.value(0).toLongLong(),
                    d.value(1).toLongLong(), d.value(2).toLongLong(), d.value(3).toLongLong(), d.value(4).toLongLong(), d.value(5).toLongLong(),
                    d.value(6).toInt());
    // Statistics group 0 is the whole database, and the table query further down uses group 1, the
    // attachments.
    QSqlQuery w = db.exec(QStringLiteral("select MON$PAGE_WRITES, MON$PAGE_READS from MON$IO_STATS where MON$STAT_GROUP = 0"));
    if (w.next()) std::printf("  page writes %lld reads %lld\n", w.value(0).toLongLong(), w.value(1).toLongLong());
    // Per attachment, what happened to the rows of the two tables the run writes: inserts, updates,
    // deletes, purges and expunges (old versions removed), back-version and fragment reads.
    QSqlQuery ts = db.exec(QStringLiteral("select s.MON$TABLE_NAME, r.MON$RECORD_INSERTS, r.MON$RECORD_UPDATES, r.MON$RECORD_DELETES, "
                                          "r.MON$RECORD_PURGES, r.MON$RECORD_EXPUNGES, r.MON$BACKVERSION_READS, r.MON$FRAGMENT_READS "
                                          "from MON$TABLE_STATS s join MON$RECORD_STATS r on r.MON$STAT_ID = s.MON$RECORD_STAT_ID "
                                          "where s.MON$STAT_GROUP = 1 and s.MON$TABLE_NAME in ('QVPMASTER', 'QVYTDTOTALS')"));
    // The attachment's number is not selected, so the same table name can appear on several lines,
    // one for each attachment that has statistics on it.
    while (ts.next())
        std::printf("  %s inserts %lld updates %lld deletes %lld purges %lld expunges %lld back-version reads %lld fragment reads %lld\n",
                    qPrintable(ts.value(0).toString().trimmed()), ts.value(1).toLongLong(), ts.value(2).toLongLong(), ts.value(3).toLongLong(),
                    ts.value(4).toLongLong(), ts.value(5).toLongLong(), ts.value(6).toLongLong(), ts.value(7).toLongLong());
    QSqlQuery t = db.exec(QStringLiteral("select t.MON$ATTACHMENT_ID, t.MON$TRANSACTION_ID, t.MON$ISOLATION_MODE, t.MON$READ_ONLY, "
                                         "a.MON$ATTACHMENT_ID = current_connection, a.MON$SYSTEM_FLAG, a.MON$USER from MON$TRANSACTIONS t join MON$ATTACHMENTS a on "
                                         "a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID order by t.MON$TRANSACTION_ID"));
    while (t.next())
        std::printf("  attachment %lld%s (system %d, %s) transaction %lld isolation %d read-only %d\n", t.value(0).toLongLong(),
                    t.value(4).toBool() ? " (this)" : "", t.value(5).toInt(), qPrintable(t.value(6).toString().trimmed()), t.value(1).toLongLong(),
                    t.value(2).toInt(), t.value(3).toInt());
    // Lists attachments without a transaction too, which the join above leaves out.
    QSqlQuery a = db.exec(QStringLiteral("select MON$ATTACHMENT_ID, MON$SYSTEM_FLAG, MON$USER, MON$REMOTE_PROCESS from MON$ATTACHMENTS"));
    while (a.next())
        std::printf("  attached: %lld system %d %s %s\n", a.value(0).toLongLong(), a.value(1).toInt(), qPrintable(a.value(2).toString().trimmed()),
                    qPrintable(a.value(3).toString()));
}

// The processor time of this process (the engine runs in it) in milliseconds.
double cpuMs()
{
    timespec t{};
    // This clock adds up the time of all threads of the process, so the figure can exceed the
    // elapsed time when several work at once.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

// Each round times the run, then the straight version, and compares their files before the ratio
// is kept. The exit status reflects only whether the files were complete and equal; a ratio above
// the target still returns 0.
int main(int argc, char** argv)
{
    // Has to precede the construction of QGuiApplication, which picks its platform plugin there.
    // Offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    // Text that is not a number makes atoi return 0, which the lower bound turns into one run. The
    // ratios therefore have at least one entry when the median is taken.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2paid = QStringLiteral("M");
    c.c2f6 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("E");
    c.absentmode = QStringLiteral("Y");
    fill(db, employees);

    QTemporaryDir out;
    const QString program = QStringLiteral("Quorin"), version = QStringLiteral("Version 1");
    std::vector<double> ratios;
    for (int r = 0; r < runs; ++r) {
        // The update keeps a quantity of 0 at 0, so only code 1 remains overtime: its quantity
        // goes 4, 5, 6 over three runs while every amount rises by 1.
        if (r > 0) {
            // Every employee's figures change between runs, so no work row of the last run can stand.
            db.exec(QStringLiteral("update QVEARN set E2AMT = E2AMT + 1, E2QTY = case when E2QTY = 0 then 0 else E2QTY + 1 end where E2COMP = 'ABC'"));
            db.exec(QStringLiteral("update QVLESS set L1AMT = L1AMT + 1 where L1COMP = 'ABC'"));
            // Ends the updating transaction first. Only then are the replaced row versions
            // obsolete, so that the full counts below can visit and clear them.
            db.commit();
            // Their old versions cleared away before the clock starts.
            for (const char* table : {"QVEARN", "QVLESS"}) db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
            db.commit();
        }
        qv::CurrentSheetsRun run;
        bool ran = false;
        // Both sides use the same file names, so each run and each side gets its own directory.
        const QString runDir = out.filePath(QStringLiteral("run%1").arg(r)), directDir = out.filePath(QStringLiteral("direct%1").arg(r));
        monitor(db, "before the run");
        // The profiler (BENCH_PERF_CTL) sees the second run, a rerun, or the one BENCH_PERF_RUN names.
        const bool profiled = r + 1 == (qEnvironmentVariableIsSet("BENCH_PERF_RUN") ? qEnvironmentVariableIntValue("BENCH_PERF_RUN") : std::min(runs, 2));
        // The straight version stays outside the profiled stretch. With a single run, that first
        // run is the one profiled, and BENCH_PERF_RUN counts from 1.
        if (profiled) benchperf::perfControl("enable");
        const double runCpu0 = cpuMs();
        const double runMs = timeIt([&] { ran = qv::runCurrentSheets(runDir, program, version, run); });
        const double runCpu = cpuMs() - runCpu0;
        if (profiled) benchperf::perfControl("disable");
        monitor(db, "after the run");
        QStringList straight;
        const double directCpu0 = cpuMs();
        const double direct = timeIt([&] { straight = writeStraight(db, directDir, program, version); });
        const double directCpu = cpuMs() - directCpu0;
        // Checking the employee count against the number inserted catches the case where both
        // sides leave out the same people and their files still match.
        if (!ran || run.employees != employees || run.files.size() != 3 || straight.size() != 3) {
            std::fprintf(stderr, "FAILED: the run wrote %lld files for %d employees (ran %s), straight %lld files\n", (long long)run.files.size(),
                         run.employees, ran ? "yes" : "no", (long long)straight.size());
            return 1;
        }
        for (int i = 0; i < 3; ++i) {
            const QByteArray a = bytesOf(run.files[i]), b = bytesOf(straight[i]);
            if (a != b || a.isEmpty()) {
                // Finds the first differing byte, or the end of the shorter file when one is a
                // prefix of the other. The message shows 160 bytes starting up to 60 before it: a
                // difference at 100 prints from 40, one at 20 from the start.
                qsizetype at = 0;
                while (at < std::min(a.size(), b.size()) && a[at] == b[at]) ++at;
                std::fprintf(stderr, "FAILED: %s differs from the straight file at byte %lld of %lld/%lld:\nrun:      %s\nstraight: %s\n",
                             qPrintable(QFileInfo(run.files[i]).fileName()), (long long)at, (long long)a.size(), (long long)b.size(),
                             a.mid(std::max<qsizetype>(0, at - 60), 160).constData(), b.mid(std::max<qsizetype>(0, at - 60), 160).constData());
                return 1;
            }
        }
        // Counts the title and heading rows as well, so 10,000 employees give 10,002 lines.
        const long long lines = bytesOf(run.files[0]).count('\n');
        std::printf("run %d: employees %d, %lld lines a file; spreadsheets %.0f ms, straight %.0f ms (%.2f); processor %.0f ms against %.0f ms (%.2f)\n",
                    r + 1, employees, lines, runMs, direct, runMs / std::max(direct, 1.0), runCpu, directCpu, runCpu / std::max(directCpu, 1.0));
        // The divisor is at least 1 ms, which prevents a division by zero and keeps a tiny
        // employee count from inflating the ratio.
        ratios.push_back(runMs / std::max(direct, 1.0));
        monitor(db, "after the straight files");
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("files equal byte for byte in every run; the median of %d runs follows\n", runs);
    // Index size / 2 of the sorted ratios is the middle one of three. For an even count it is the
    // upper of the two middle values, such as the third of four.
    std::printf("ratio %.2f\n", ratios[ratios.size() / 2]);
    return 0;
}
