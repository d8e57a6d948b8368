// The kinds of the standard import with layouts or writes of their own (loans, leave, bank details,
// medical aid, personal dates, uniforms, the take-on files, the client time sheet), each through
// the run function on a company of N employees with a file of one line each, then again when the
// company has 4N employees and the file 4N lines: the time should grow with the lines, not with
// their square. Prints each kind's two times and its ratio (the larger time over four times the
// smaller; target: within 2), and, last, "ratio <x>": the largest of them.
//   bench_importkinds [employees of the smaller company, 500 without one]
#include "benchfixture.h"
#include "common/context.h"
#include "input/importrun.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Staff numbered from..to: current, paid a salary, with a loan "100", a medical-aid row and dates.
void addKindsStaff(qv::Database& db, int from, int to)
{
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ABSENT, M1CURRENT, "
                                              "M1SALARY, M1RATE, M1DAYS, M1MINWAGE) values ('ABC', ?, 'Employee', 'First', '  1', 0, 'N', 'Y', "
                                              "22000, 1000, 22, 'N')"));
    for (int i = from; i <= to; ++i) {
        m.bindValue(0, number(i));
        m.exec();
    }
    QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '  1', ?, 'Employee')"));
    for (int i = from; i <= to; ++i) {
        p.bindValue(0, number(i));
        p.exec();
    }
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6BAL, L6ACNT) values "
                                              "('ABC', ?, '    100', 500, 50, 500, 501)"));
    for (int i = from; i <= to; ++i) {
        l.bindValue(0, number(i));
        l.exec();
    }
    db.commit();
}

struct Kind {
    const char* entry;
    bool ppt;        // "Pay Point included in Input Records"
    int headers;     // header lines written before the lines
    // The line of employee `i` in run `run` (0 the smaller, 1 the larger).
    std::function<QByteArray(int i, int run)> line;
};

QByteArray n(int i) { return number(i).toLatin1(); }

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"Loan Deductions", true, 2,
         [](int i, int run) { return "1," + n(i) + ",Moyo," + QByteArray::number(700 + run) + ",01/03/2025,501,R1,1000,100,1000,1,c,2025,M,x\n"; }},
        {"Loans", true, 2, [](int i, int) { return "1," + n(i) + ",40,Moyo,T,100,,x\n"; }},
        {"Loan Transactions", true, 2, [](int i, int) { return "1,x," + n(i) + ",Moyo,100,05/03/2025,20,R,1,2025,d,r,c,x\n"; }},
        {"CABS Loans", false, 1, [](int i, int) { return n(i) + ",1000,x,100,T,Moyo,x\n"; }},
        {"Leave Taken", true, 1, [](int i, int) { return "1," + n(i) + ",2,05/03/2025,06/03/2025,r,c,n,x\n"; }},
        {"Leave Jnl", false, 1, [](int i, int) { return n(i) + ",2,x\n"; }},
        {"Bank No", false, 1, [](int i, int) { return "1," + n(i) + ",1,1,x\n"; }},
        {"Cost Centres", false, 1, [](int i, int) { return "C" + QByteArray::number(i) + ",Centre,x\n"; }},
        {"Both Accounts", false, 2, [](int i, int) { return "ABC,x," + n(i) + ",Moyo,x,1,x,1,12345,B,0,x,0,x,,C,x\n"; }},
        {"Account No", false, 1, [](int i, int) { return n(i) + ",12345,Moyo,,,x\n"; }},
        {"Absent", false, 1, [](int i, int) { return n(i) + ",N,x\n"; }},
        {"Medical Aid", false, 2, [](int i, int) { return n(i) + ",Moyo,40,60,10,x\n"; }},
        {"Personal Dates", false, 1, [](int i, int) { return "1," + n(i) + ",01/01/2020,01/06/1985,,,,,N,,x\n"; }},
        {"Uniforms", false, 1, [](int i, int) { return n(i) + ",L,2,x\n"; }},
        {"HR System Employees", false, 1,
         [](int i, int run) { return "1,," + QByteArray::number(run * 40000 + 50000 + i).right(5) + ",Tendai,Moyo,,,,,,1000,,,,,-,x\n"; }},
        {"Period Transaction", false, 1, [](int i, int) { return "1," + n(i) + ",Moyo,T,,01/06/1985,,01/01/2020,1000,10,5,20,0,100,865,x\n"; }},
        {"Client Time Sheet", false, 1, [](int i, int) { return "0" + n(i) + ",Moyo,x,8,22,1,0,x\n"; }},
    };
    return all;
}

// The kind's file of employees 1..lines written and run; its time, or -1 when it did not commit.
double runKind(benchfixture::ScratchCompany& scratch, const Kind& k, int lines, int run)
{
    QByteArray csv;
    for (int h = 0; h < k.headers; ++h) csv += "h\n";
    for (int i = 1; i <= lines; ++i) csv += k.line(i, run);
    const QString path = scratch.filePath(QStringLiteral("kind.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(csv);
    f.close();
    qv::import::ImportOptions o;
    o.entry = QString::fromLatin1(k.entry);
    o.pptIncluded = k.ppt;
    o.headerLines = k.headers;
    o.trans = QStringLiteral("None");
    qv::import::ImportResult r;
    const double ms = timeIt([&] { r = qv::import::runImport(o, path); });
    if (!r.committed) std::printf("%s: not committed: %s\n", k.entry, qPrintable(r.message.left(300)));
    return r.committed ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 500;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = c.fromperiod = c.toperiod = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2hpday = 8;
    c.c3finalfds = QStringLiteral("N");
    c.p7flag109 = QStringLiteral("N");
    c.p7flag52 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON, C2PAYDATE, C2HPDAY) values "
                           "('ABC', 'Bench', 2025, 3, 'N', '31/03/2025', 8)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head')"));
    db.exec(QStringLiteral("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 1, 'Bank')"));
    db.exec(QStringLiteral("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME) values ('ABC', 1, 1, 'Branch')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 1, 'Overtime', 'O', 1.5)"));
    db.commit();

    addKindsStaff(db, 1, employees);
    std::vector<double> small;
    for (const Kind& k : kinds()) small.push_back(runKind(scratch, k, employees, 0));
    addKindsStaff(db, employees + 1, 4 * employees);
    double worst = 0;
    bool all = true;
    for (size_t i = 0; i < kinds().size(); ++i) {
        const double large = runKind(scratch, kinds()[i], 4 * employees, 1);
        all = all && small[i] >= 0 && large >= 0;
        const double ratio = large / std::max(4 * small[i], 1.0);
        worst = std::max(worst, ratio);
        std::printf("%-20s %d lines: %7.0f ms; %d lines: %7.0f ms; ratio %.2f\n", kinds()[i].entry, employees, small[i], 4 * employees, large, ratio);
    }
    std::printf("ratio %.2f\n", worst);
    return all ? 0 : 1;
}
