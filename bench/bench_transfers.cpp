// The payment files of 10,000 payments: report 55's transfer file (payments/transferfiles.h, CBZ:
// the rows filtered and ordered, each line built with its bank and branch, the file put in place
// after the run's writes committed) and the bank transfer disc (payments/transferdisc.h: the same
// rows, fixed-width records, every row's B7PRINT mark and the company's transfer total in one
// transaction), each against writing the same lines straight from one query. Nothing sleeps.
// Prints the times and, last, "ratio <x>" (target: the runs within 3x).
//   bench_transfers [payments]
#include "benchfixture.h"
#include "common/context.h"
#include "payments/transferdisc.h"
#include "payments/transferfiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Net amounts run from 50.00 to 949.99 in whole cents and differ from row to row: i = 1 gives
// 50.37, and i = 2433 wraps (90021 % 90000 = 21) to 50.21.
double netOf(int i) { return 50.0 + (i * 37 % 90000) / 100.0; }

// Works on integer cents, so no floating rounding reaches the text. The remainder is padded to two
// digits: 5005 becomes "50.05". It expects an amount that is not negative, because the sign would
// also show up in the remainder.
QString money(long long cents) { return QString::number(cents / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')); }

// Pads on the left up to w but never cuts: a longer value comes back whole and would shift every
// field after it, so callers cut long text with left() first.
QString right(const QString& v, int w) { return v.size() < w ? QString(w - v.size(), QLatin1Char(' ')) + v : v; }
// The same rule with zeros, for numeric fields: "10001" at width 7 becomes "0010001".
QString zeros(const QString& v, int w) { return v.size() < w ? QString(w - v.size(), QLatin1Char('0')) + v : v; }

} // namespace

int main(int argc, char** argv)
{
    // Qt loads its SQL drivers as plugins, which needs the application object to exist before the
    // database is opened.
    QCoreApplication app(argc, argv);
    const int payments = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    // The runs get no company, pay date or period in their arguments, so this shared context is
    // filled before either is called. The direct CBZ writer takes the pay date and the company
    // name from it too.
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench Ltd");
    c.c2paydate = QStringLiteral("25/03/2025");
    c.c2taxyear = 2025;
    c.c2period = 3;
    c.c2country = QStringLiteral("Zim");
    c.p7flag83 = QStringLiteral("B");
    c.p7flag122 = QStringLiteral("N");
    c.p7flag60 = QStringLiteral("N");
    c.p7flag99 = QStringLiteral("N");
    c.p7flag114 = QStringLiteral("N");
    c.p7minbank = 0;
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench Ltd', 2025, 3)"));
    // The transfer total is later stored with an UPDATE, which would match nothing without this
    // row.
    db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7TRFAMT) values ('ABC', '999', 2025, 3, 0)"));
    // Five banks with four branches each. The sort code is the bank digit and a four-digit branch,
    // so bank 3, branch 2 is 30002. The direct queries use inner joins on the branch, so a payment
    // to a branch not created here would drop out of them.
    for (int b = 1; b <= 5; ++b) {
        db.exec(QStringLiteral("insert into QVBNK (B3COMP, B3BANK, B3NAME, B3BNUMBER) values ('ABC', ?, ?, 'F')"),
                {b, QStringLiteral("Bank %1").arg(b)});
        for (int r = 1; r <= 4; ++r)
            db.exec(QStringLiteral("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) values ('ABC', ?, ?, ?, ?)"),
                    {b, r, QStringLiteral("Branch %1").arg(r), QStringLiteral("%1%2").arg(b).arg(r, 4, 10, QLatin1Char('0'))});
    }
    // The paying account. Its account number, sender and receiver ids reappear as literals in the
    // direct writers, and the direct disc header has 000042, one above the file id 41 stored here.
    // A change here has to be made there as well.
    db.exec(QStringLiteral("insert into QVCOBANK (B4COMP, B4NAME, B4BANK, B4BRANCH, B4ACNT, B4CURR1, B4SORTCODE, B4SENDERID, B4RECID, "
                           "B4FILEID) values ('ABC', 'Bank 1 Head', 1, 1, '1111222233', 'N', '10001', 'SND1', 'RCV1', 41)"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ATYPE) values "
                                                  "('ABC', ?, ?, 'A', '  1', '1')"));
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVBTRANSFER (B7COMP, B7NUMBER, B7BANK, B7BRANCH, B7ACNT, B7NET, B7PMETHOD, B7NST, B7FIELD1, B7FIELD2, "
            "B7FIELD3, B7FULLNAME, B7PPT, B7COST, B7EARLY, B7EMPNO, B7SORTCODE, B7LONGSORTCODE) values "
            "('ABC', ?, ?, ?, ?, ?, 'B', 'N', ?, 'A', ?, ?, '  1', 'ADMIN', 'N', ?, ?, ?)"));
        for (int i = 1; i <= payments; ++i) {
            // 5 and 4 share no factor, so any 20 payments in a row cover all 20 bank and branch
            // pairs. For i = 7 this is bank 3, branch 4, sort code 30004.
            const int bank = 1 + i % 5, branch = 1 + i % 4;
            const QString sort = QStringLiteral("%1%2").arg(bank).arg(branch, 4, 10, QLatin1Char('0'));
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            // The placeholders are bound by position, so the calls below must keep the order of
            // the question marks in the insert; the columns with literal values take no position.
            int k = 0;
            t.bindValue(k++, number(i));
            t.bindValue(k++, bank);
            t.bindValue(k++, branch);
            t.bindValue(k++, QStringLiteral("%1").arg(100000000 + i));
            t.bindValue(k++, netOf(i));
            t.bindValue(k++, QStringLiteral("63-%1A07").arg(i, 6, 10, QLatin1Char('0')));
            t.bindValue(k++, QStringLiteral("Employee %1").arg(i));
            t.bindValue(k++, QStringLiteral("A Employee %1").arg(i));
            // B7EMPNO has the same value as M1NUMBER, which is what lets the disc query find the
            // employee's M1ATYPE.
            t.bindValue(k++, number(i));
            t.bindValue(k++, sort);
            t.bindValue(k++, QStringLiteral("00") + sort);
            t.exec();
        }
    }
    // The setup is committed here, so its cost stays out of the timed sections.
    db.commit();

    // Report 55, CBZ.
    qv::TransferRun run;
    run.letter = QStringLiteral("B");
    run.pmethod = QStringLiteral("B");
    run.reference = QStringLiteral("March Salary");
    run.path = scratch.filePath(QStringLiteral("cbz.csv"));
    qv::TransferFileResult file;
    const double runFile = timeIt([&] { file = qv::writepayfile(run); });
    // The same lines straight from one query.
    long long directCbzCents = 0;
    // Builds the whole file in memory and writes it once: heading, one line per payment, closing
    // line. The total is added up on the way for the comparison at the end.
    const double directFile = timeIt([&] {
        QSqlQuery q = db.exec(QStringLiteral("select t.b7longsortcode, t.b7acnt, t.b7fullname, t.b7net, b.b3name, r.b1sortcode "
                                             "from qvbtransfer t join qvbnk b on b.b3comp = t.b7comp and b.b3bank = t.b7bank "
                                             "join qvbranch r on r.b1comp = t.b7comp and r.b1bank = t.b7bank and r.b1branch = t.b7branch "
                                             "where t.b7comp = 'ABC' and t.b7pmethod = 'B' order by t.b7comp, t.b7number, t.b7bank, "
                                             "t.b7branch, t.b7acnt"));
        QByteArray out = "Date,Bank Name,Bank Sort Code,Beneficiary Account No,Beneficiary Name,Amount,Currency,Remitter Name,"
                         "Remitter Account Number\r\n";
        QString lastBank, lastSort;
        while (q.next()) {
            // The product of a double and 100 can land just under the whole cent, and a plain cast
            // would then lose a cent. Rounding gives the exact integer that the totals are
            // compared with.
            const long long cents = std::llround(q.value(3).toDouble() * 100.0);
            directCbzCents += cents;
            // Kept beyond the loop because the closing line repeats the bank and sort code of the
            // last payment; without rows both stay empty.
            lastBank = q.value(4).toString().trimmed();
            lastSort = q.value(0).toString().trimmed();
            out += (QStringList{c.c2paydate, lastBank, lastSort, q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                money(cents), QStringLiteral("ZWG"), c.c2name, QStringLiteral("1111222233")}
                        .join(QLatin1Char(','))
                        .toLatin1()) +
                   "\r\n";
        }
        out += (QStringList{c.c2paydate, lastBank, lastSort, QStringLiteral("-"), QStringLiteral("-"), money(directCbzCents)}
                    .join(QLatin1Char(','))
                    .toLatin1()) +
               "\r\n";
        QFile f(scratch.filePath(QStringLiteral("cbz-direct.csv")));
        f.open(QIODevice::WriteOnly);
        f.write(out);
    });

    // The disc.
    qv::DiscRun disc;
    disc.pmethod = QStringLiteral("B");
    disc.transferbox = QStringLiteral("All");
    disc.transferdate = QDate(2025, 3, 25);
    disc.path = scratch.filePath(QStringLiteral("pay.tfr"));
    qv::DiscResult discResult;
    const double runDisc = timeIt([&] { discResult = qv::writeTransferDisc(disc); });
    long long directDiscCents = 0;
    int directRecords = 0;
    // Covers the file, the marks, the total and the commit, so that it is measured on the same
    // work as the run. The query does not filter on b7print, so marks already set do not shorten
    // it.
    const double directDisc = timeIt([&] {
        // The left join keeps a payment whose employee has no master row; its m1atype is then null
        // and the record gets account type 01.
        QSqlQuery q = db.exec(QStringLiteral("select t.b7number, t.b7acnt, t.b7net, t.b7field1, t.b7fullname, t.b7sortcode, r.b1sortcode, "
                                             "m.m1atype from qvbtransfer t join qvbranch r on r.b1comp = t.b7comp and r.b1bank = t.b7bank "
                                             "and r.b1branch = t.b7branch left join qvmaster m on m.m1comp = t.b7comp and m.m1number = "
                                             "t.b7empno where t.b7comp = 'ABC' and t.b7pmethod = 'B' and t.b7nst = 'N' order by t.b7comp, "
                                             "t.b7number, t.b7bank, t.b7branch, t.b7acnt"));
        QByteArray out = (QStringLiteral("UHL20250325") + right(QStringLiteral("SND1"), 9) + QStringLiteral("RCV1     000042Salary Deposits004") +
                          right(c.c2name, 30) + right(QStringLiteral("Bank 1 Head"), 30) + right(QStringLiteral("Quorin"), 30))
                             .toLatin1() +
                         "\r\n";
        // The payment numbers are collected while reading, and the updates start only after the
        // file is written.
        QStringList marks;
        while (q.next()) {
            const long long cents = std::llround(q.value(2).toDouble() * 100.0);
            directDiscCents += cents;
            ++directRecords;
            marks << q.value(0).toString();
            // Each field is brought to a fixed width, so a change to one moves all that follow.
            // Names are cut by left() before right() pads them. The amount is in cents over 24
            // digits: 50.37 ends in 5037 after 20 zeros.
            out += (QStringLiteral("PAY") + zeros(q.value(6).toString().trimmed(), 7) + zeros(q.value(1).toString().trimmed(), 20) +
                    (q.value(7).toString().trimmed() == QLatin1String("2") ? QStringLiteral("02") : QStringLiteral("01")) +
                    QStringLiteral("ZWG") + QString(24, QLatin1Char(' ')) + QStringLiteral("51") + right(q.value(5).toString().trimmed(), 7) +
                    zeros(QStringLiteral("1111222233"), 20) + QStringLiteral("01ZWG") + QString(24, QLatin1Char(' ')) +
                    right(q.value(3).toString().trimmed().left(15), 15) + right(q.value(4).toString().trimmed().left(30), 30) +
                    zeros(QString::number(cents), 24) + QStringLiteral("ZWG   20250325 0") + QStringLiteral("002") + QString(27, QLatin1Char(' ')) +
                    QString(22, QLatin1Char(' ')) + QStringLiteral("Salaries") + QString(22, QLatin1Char(' ')) + QStringLiteral("Salaries000000"))
                       .toLatin1() +
                   "\r\n";
        }
        // The closing record has the total in cents and the record count in six digits, 010000 for
        // 10,000 payments.
        out += (QStringLiteral("UTLZWG") + QString(24, QLatin1Char('0')) + zeros(QString::number(directDiscCents), 24) + QStringLiteral("000000") +
                zeros(QString::number(directRecords), 6) + QStringLiteral("000000") + QString(12, QLatin1Char('0')))
                   .toLatin1() +
               "\r\n";
        QFile f(scratch.filePath(QStringLiteral("pay-direct.tfr")));
        f.open(QIODevice::WriteOnly);
        f.write(out);
        // The same marks and total, one statement each, one commit.
        QSqlQuery& mark = db.prepared(QStringLiteral("update qvbtransfer set b7print = 'Y' where b7comp = 'ABC' and b7number = ?"));
        for (const QString& n : marks) {
            mark.bindValue(0, n);
            mark.exec();
        }
        // The column holds currency units, so the cents are divided by 100 only here, after the
        // exact sum.
        db.exec(QStringLiteral("update qvcotots set c7trfamt = ? where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and "
                               "c7period = 3"),
                {double(directDiscCents) / 100.0});
        // The commit lies inside the timed section, since the run's time includes its own
        // transaction.
        db.commit();
    });

    std::printf("payments %d: file lines %d (%s), disc records %d (%s)\n", payments, file.lines,
                file.written ? "written" : qPrintable(file.message), discResult.records,
                discResult.written ? "written" : qPrintable(discResult.message));
    std::printf("transfer file: run %.1f ms, direct %.1f ms, ratio %.2f\n", runFile, directFile, runFile / directFile);
    std::printf("disc:          run %.1f ms, direct %.1f ms, ratio %.2f\n", runDisc, directDisc, runDisc / directDisc);
    // Both sides are whole cents, so they must be equal to the cent, with no tolerance. Only the
    // totals are compared, not the bytes of the files.
    const bool same = file.totalcents == directCbzCents && discResult.totalcents == directDiscCents;
    // The ratio of the summed times, not the mean of the two ratios, so the slower output weighs
    // more: runs of 30 and 90 ms against 20 and 40 ms give 2.00, where the mean would be 1.88.
    std::printf("ratio %.2f\n", (runFile + runDisc) / (directFile + directDisc));
    db.close();
    // The exit code reflects written files and matching totals; a ratio above the target does not
    // fail the program.
    return file.written && discResult.written && same ? 0 : 1;
}
