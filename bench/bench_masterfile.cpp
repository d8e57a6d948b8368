// The Master File report (option 6, salaries printed) of 10,000 employees to a PDF file and to a
// spreadsheet file (reports/masterfile/masterfilereports.h: the rows read by one grouped, bound statement,
// the layouts drawn by the report engine), once with the whole staff and once with the "Age"
// selection, whose pass marks every employee's work row in one transaction (a later run writes only
// the rows whose marks change); against a plain
// SELECT of the same QVMASTER/QVDATES rows drawn on a QPdfWriter and written as CSV lines. Each
// side is timed three times and its best run kept. Prints the times and, last, "ratio <x>"
// (target: within 3x).
//   bench_masterfile [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/masterfile/masterfilereports.h"
#include "reports/engine/reportheads.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

namespace {

// The same rows by hand: a heading per page, one line of texts per employee, the total.
int direct(qv::Database& db, const QString& pdf, const QString& csv)
{
    QSqlQuery q = db.exec(QStringLiteral(
        "select m.m1ppt, m.m1number, m.m1name, m.m1first, m.m1days, m.m1salary, m.m1idno, m.m1grade, m.m1job, d.d3worked, d.d3start, "
        "d.d3end from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number where m.m1comp = 'ABC' "
        "order by m.m1ppt, m.m1number"));
    QPdfWriter w(pdf);
    w.setResolution(300);
    w.setPageSize(QPageSize(QSizeF(841.89, 595.28), QPageSize::Point));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double s = w.resolution() / 72.0;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(f);
    QFile out(csv);
    out.open(QIODevice::WriteOnly);
    QByteArray lines;
    double y = 0;
    int page = 0, rows = 0;
    double total = 0;
    auto heading = [&] {
        if (page++) w.newPage();
        p.drawText(QRectF(28 * s, 28 * s, 300 * s, 12 * s), Qt::TextDontClip, QStringLiteral("Employee Masterfile Report"));
        y = 100;
    };
    heading();
    while (q.next()) {
        ++rows;
        total += q.value(5).toDouble();
        double x = 28;
        QStringList cells;
        for (int i = 0; i < 12; ++i) {
            const QString t = i == 5 ? QString::number(q.value(i).toDouble(), 'f', 2) : q.value(i).toString().trimmed();
            p.drawText(QRectF(x * s, y * s, 60 * s, 12 * s), Qt::TextDontClip, t);
            x += 62;
            cells << QLatin1Char('"') + t + QLatin1Char('"');
        }
        lines += cells.join(QLatin1Char(',')).toLatin1() + "\r\n";
        y += 12;
        if (y > 560) heading();
    }
    p.drawText(QRectF(28 * s, y * s, 200 * s, 12 * s), Qt::TextDontClip, QString::number(total, 'f', 2));
    p.end();
    out.write(lines);
    db.commit();
    return rows;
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
    {
        QSqlQuery& m = db.prepared(QStringLiteral(
            "insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR, M1ENDDM, M1SALARY, M1DAYS, M1IDNO, M1GRADE, M1JOB) "
            "values ('ABC', ?, ?, 'A', '  1', 'N', 0, 0, ?, 22, '63-123456A07', 'G1', 'Clerk')"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3WORKED) values ('ABC', ?, ?, '01/02/2010', 15)"));
        QSqlQuery& w = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM, P5ABSENT) "
                                                  "values ('ABC', '  1', ?, ?, 'N', 0, 0, 'N')"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, 1000.0 + i % 500);
            m.exec();
            d.bindValue(0, number(i));
            d.bindValue(1, QStringLiteral("15/06/%1").arg(1960 + i % 40));
            d.exec();
            w.bindValue(0, number(i));
            w.bindValue(1, QStringLiteral("Employee %1").arg(i));
            w.exec();
        }
    }
    db.commit();
    c.versioncaption = QStringLiteral("Bench");
    c.compheading = QStringLiteral("ABC Bench");

    qv::MasterFileRequest all;
    all.viewyear = 2025;
    all.paydate = QDate(2025, 3, 31);
    all.salary = QStringLiteral("Salary");
    qv::MasterFileRequest aged = all;
    aged.selection = QStringLiteral("Age");
    aged.fromnumber = 40;
    aged.tonumber = 60;
    const QString pdf = scratch.filePath(QStringLiteral("master.pdf"));
    const QString csv = scratch.filePath(QStringLiteral("master.csv"));
    bool ok = true;
    auto report = [&](const qv::MasterFileRequest& r) {
        qv::vars().outfilename = QStringLiteral("master.csv");
        qv::vars().outfilepath = csv;
        c.csvfolder = c.pdffolder = scratch.filePath(QString());
        c.printmode = QStringLiteral("F");
        ok = qv::runMasterFileReport(r) && ok;
        c.printmode = QStringLiteral("E");
        ok = qv::runMasterFileReport(r) && ok;
    };
    double plain = 0, whole = 0, selected = 0, firstSelected = 0;
    int rows = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt([&] { rows = direct(db, scratch.filePath(QStringLiteral("plain.pdf")), scratch.filePath(QStringLiteral("plain.csv"))); });
        const double w = timeIt([&] { report(all); });
        const double s = timeIt([&] { report(aged); });
        if (round == 0 || p < plain) plain = p;
        if (round == 0 || w < whole) whole = w;
        if (round == 0) firstSelected = s;
        if (round == 0 || s < selected) selected = s;
    }
    QFile sheet(csv);
    sheet.open(QIODevice::ReadOnly);
    const int sheetLines = int(sheet.readAll().count("\r\n"));
    std::printf("employees %d, rows %d, last spreadsheet lines %d, outputs %s\n", employees, rows, sheetLines, ok ? "written" : "FAILED");
    // The first Age run writes every printed employee's work row; a later one only what changed.
    std::printf("master file PDF+CSV: all staff %.1f ms, Age selection with its pass %.1f ms (first run %.1f ms); plain select drawn %.1f ms\n",
                whole, selected, firstSelected, plain);
    std::printf("ratio %.2f\n", std::max(whole, selected) / plain);
    db.close();
    return ok ? 0 : 1;
}
