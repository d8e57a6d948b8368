// Two runs of the multi-mode repair screen on a large company: "Convert ZWL Salaries to ZIG" for
// 10,000 employees with five earnings and three deductions each (every amount local), and the
// "Import YTD Allowances" of a 5,000-line transfer file (read whole, checked, the period's rows
// replaced in one run), each against the same writes as plain prepared bound statements in one
// transaction (every value bound, as the import binds them). Prints both pairs of times and, last, "ratio <x>": the larger of the two ratios
// (target: within 3x).
//   bench_fixrepairs [employees] [lines]
#include "benchfixture.h"
#include "common/context.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "repairs/currencyconvert.h"
#include "repairs/transferfiles.h"
#include "reports/ytd/transferlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Runs one statement with its values bound by position, so binds must follow the order of the
// question marks. finish() ends the execution but keeps the statement prepared, ready for the next
// call with the same text.
void exec(qv::Database& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery& q = db.prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    q.exec();
    q.finish();
}

// An amount from 1000.00 to 9999.99 that depends only on i and k: for 1 and 2 it is 1000 + 239 /
// 100 = 1002.39. Because it can be computed again at will, the direct updates need no SELECT to
// know the old values, and no amount is zero, which the conversion check relies on.
double amountOf(int i, int k) { return 1000.0 + (i * 37 + k * 101) % 900000 / 100.0; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    // Text that is not a number reads as 0 and becomes one line.
    const int lines = argc > 2 ? std::max(1, QString::fromLatin1(argv[2]).toInt()) : 5000;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    // The plain pointer serves only to set the answer; ownership passes to setDialogs just below.
    // Answering Yes by default lets the runs go on without a user.
    auto* dialogs = new qv::ScriptedDialogs;
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    qv::setDialogs(std::unique_ptr<qv::Dialogs>(dialogs));
    // Set before the transfer file's path is asked for, to keep the benchmark's files inside the
    // scratch folder.
    qv::setRootFolder(scratch.filePath(QStringLiteral("root")));
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.compfolder = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.p7flag122 = QStringLiteral("E");
    c.periodmode = QStringLiteral("B");
    c.q1flag57 = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.accesslevel = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG84) values ('ABC', '0', 'N')"));
    // The pay day is the one used further down to build the transfer file's path and its heading.
    db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ZIGRATE) values ('ABC', 2025, 3, '25/03/2025', 0)"));
    // The allowance codes 10 to 50 and deduction codes 10 to 30 are the ones fill() gives to the
    // employees' rows; the two must be changed together.
    for (int k = 1; k <= 5; ++k)
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1NSTFLAG) values ('ABC', ?, 'Local', 'N')"), {k * 10});
    for (int k = 1; k <= 3; ++k)
        db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', ?, 'Local', 'N')"), {k * 10});
    // Called once before each conversion, so both start from the same rows. It expects the
    // employee tables to be empty.
    auto fill = [&] {
        for (int i = 1; i <= employees; ++i) {
            exec(db, QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1SALARY, M1RATE, M1MINWAGE, M1ENDYR, M1ZWLSALARY, M1ZWLRATE) "
                                    "values ('ABC', ?, 'Employee', ?, ?, 'N', 0, 0, 0)"),
                 {number(i), amountOf(i, 0), amountOf(i, 0) / 173});
            for (int k = 1; k <= 5; ++k)
                exec(db, QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('ABC', ?, ?, ?, ?)"),
                     {number(i), k, k * 10, amountOf(i, k)});
            // k + 5 gives the deductions other amounts than the five earnings of the same
            // employee.
            for (int k = 1; k <= 3; ++k)
                exec(db, QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', ?, ?, ?, ?)"),
                     {number(i), k, k * 10, amountOf(i, k + 5)});
        }
        // Puts the flag back to N, as the first conversion may have changed it and the second must
        // find the same starting state.
        db.exec(QStringLiteral("update QVQUEST set Q1FLAG84 = 'N'"));
        db.commit();
    };
    fill();

    qv::ConversionResult r;
    // Starts as Failed, so only a result returned by the conversion can count as success.
    qv::RepairOutcome outcome = qv::RepairOutcome::Failed;
    const double convert = timeIt([&] { outcome = qv::converttozwg(&r); });
    // fill() leaves M1ZWLSALARY at 0 and salaries are at least 1000, so a value other than 0 shows
    // that the employee was converted. One missed employee makes the check fail.
    const bool converted = outcome == qv::RepairOutcome::Done &&
                           db.scalar(QStringLiteral("select count(*) from QVMASTER where M1ZWLSALARY <> 0")).toInt() == employees;
    // Only the tables that fill() writes are emptied; the company, codes and dates stay. Table
    // names cannot be bound, so they are joined into the text.
    for (const char* t : {"QVMASTER", "QVEARN", "QVLESS"}) db.exec(QStringLiteral("delete from ") + QLatin1String(t));
    db.commit();
    fill();
    const double rate = qv::kZigDivisorRate;
    // Nine updates per employee, 90,000 for 10,000. The old salary and rate are kept in the two
    // ZWL columns while the divided ones replace them. The commit is inside the timing, because
    // writing the transaction out is part of the cost.
    const double convertDirect = timeIt([&] {
        for (int i = 1; i <= employees; ++i) {
            for (int k = 1; k <= 5; ++k)
                exec(db, QStringLiteral("update QVEARN set E2AMT = ? where E2COMP = 'ABC' and E2NUMBER = ? and E2SEQ = ?"),
                     {amountOf(i, k) / rate, number(i), k});
            for (int k = 1; k <= 3; ++k)
                exec(db, QStringLiteral("update QVLESS set L1AMT = ? where L1COMP = 'ABC' and L1NUMBER = ? and L1SEQ = ?"),
                     {amountOf(i, k + 5) / rate, number(i), k});
            exec(db, QStringLiteral("update QVMASTER set M1ZWLSALARY = ?, M1ZWLRATE = ?, M1SALARY = ?, M1RATE = ? where M1COMP = 'ABC' and M1NUMBER = ?"),
                 {amountOf(i, 0), amountOf(i, 0) / 173, amountOf(i, 0) / rate, amountOf(i, 0) / 173 / rate, number(i)});
        }
        db.exec(QStringLiteral("update QVQUEST set Q1FLAG84 = 'Y' where Q1COMP = 'ABC' and Q1SEQ = '0'"));
        db.commit();
    });

    // The allowance transfer file of `lines` rows (two per employee).
    QByteArray csv = "Quorin,Version,Bench,Pay Date 25/03/2025,Missing Allowances,Run on,Period 3,Year 2025\r\n"
                     "Empl No,Name,Sequence,Allowances,Qty,Amount,Cost Centre,Pay Point,US$,RTGS,Currency\r\n";
    for (int l = 0; l < lines; ++l)
        csv += QStringLiteral("%1,\"Employee, %1\",%2,%3,0.00,%4,CC1,1,0.00,%4,N\r\n")
                   .arg(number(l / 2 + 1))
                   .arg(l % 2 + 1)
                   .arg((l % 2) * 10)
                   .arg(amountOf(l, 1), 0, 'f', 2)
                   .toLatin1();
    const QString path = qv::transferFilePath(qv::TransferSectionId::Allowances, 3, QStringLiteral("25/03/2025"));
    // Opening a file for writing does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    // Closing flushes the buffered bytes; the import must find the complete file.
    f.close();
    qv::TransferImport ir;
    qv::RepairOutcome imported = qv::RepairOutcome::Failed;
    const double import = timeIt([&] { imported = qv::importsections(10, 3, &ir); });
    // Counted before the table is emptied for the direct inserts, since the exit status depends on
    // it.
    const long long importedRows = db.scalar(QStringLiteral("select count(*) from QVYTDALLOW")).toLongLong();
    db.exec(QStringLiteral("delete from QVYTDALLOW"));
    db.commit();
    const double importDirect = timeIt([&] {
        // Finds no rows here, but the import also replaces the period's rows, so the delete
        // belongs to the comparison.
        db.exec(QStringLiteral("delete from QVYTDALLOW where Y1COMP = 'ABC' and Y1YEAR = 2025 and Y1PERIOD = 3"));
        // The same figures as in the file, with cost centre and pay point bound right-aligned in
        // widths 6 and 3: CC1 becomes "   CC1" and 1 becomes "  1".
        for (int l = 0; l < lines; ++l)
            exec(db, QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, Y1AMT, Y1COST, Y1PPT, Y1NSTAMT, "
                                    "Y1RTGSAMT, Y1MONEY, Y1SEM, Y1ACTYEAR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), number(l / 2 + 1), 2025, 3, l % 2 + 1, (l % 2) * 10, 0.0, amountOf(l, 1), QStringLiteral("   CC1"),
                  QStringLiteral("  1"), 0.0, amountOf(l, 1), QStringLiteral("N"), QStringLiteral("1"), 2025});
        db.commit();
    });

    // Times under 1 ms count as 1 ms, so a tiny company cannot blow up the ratio or divide by
    // zero.
    const double convertRatio = convert / std::max(convertDirect, 1.0);
    const double importRatio = import / std::max(importDirect, 1.0);
    std::printf("employees %d (5 earnings, 3 deductions), converted %s\n", employees, converted ? "yes" : "no");
    std::printf("conversion %.0f ms, direct updates %.0f ms, ratio %.2f\n", convert, convertDirect, convertRatio);
    std::printf("import of %d lines %.0f ms (%lld rows%s), direct inserts %.0f ms, ratio %.2f\n", lines, import, importedRows,
                imported == qv::RepairOutcome::Done ? "" : ", NOT committed", importDirect, importRatio);
    std::printf("ratio %.2f\n", std::max(convertRatio, importRatio));
    // The exit status tells whether both runs did their work in full, with one stored row per
    // line; a poor ratio alone does not make it fail.
    return converted && imported == qv::RepairOutcome::Done && importedRows == lines ? 0 : 1;
}
