// Record routines of the Common Reports run: reports 58 and 57, report 44's field letter and the
// medical-aid scheme list's used mark.
#include "reports/common/commonrecords.h"

#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/tranreads.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using reportshared::row;
using reportshared::select;

} // namespace

// ---- the option reader --------------------------------------------------------------------------

QString fieldletterfromwhat(const QString& cmbwhat)
{
    static const struct {
        const char* text;
        const char* letter;
    } kFields[] = {{"Net Basic", "B"}, {"Basic", "B"}, {"Allowance", "A"}, {"Deduction", "D"},
                   {"Net Pay", "N"},   {"Gross", "G"}, {"PAYE", "P"}};
    for (const auto& f : kFields)
        if (cmbwhat == QLatin1String(f.text))
            return QString::fromLatin1(f.letter);
    return QStringLiteral("N");
}

// ---- report 58 ---------------------------------------------------------------------------------

long double cillexpected(int year, int period, long double quantity)
{
    Context& c = ctx();
    if (period <= 0)
        return 0;
    // The history read and the leave rate work in the context's period and employee figures: what
    // they change for this period is given back, so the next period and the next employee start
    // from the employee's own.
    struct Kept {
        Context& c = ctx();
        int viewyear = c.viewyear, viewperiod = c.viewperiod;
        QString foundflag = c.foundflag;
        double m1salary = c.m1salary, m1rate = c.m1rate, m1nstsal = c.m1nstsal, m1lrate = c.m1lrate, hperate = c.hperate,
               netsal = c.netsal;
        PayEmployee emp = payemp();
        ~Kept()
        {
            c.viewyear = viewyear;
            c.viewperiod = viewperiod;
            c.foundflag = foundflag;
            c.m1salary = m1salary;
            c.m1rate = m1rate;
            c.m1nstsal = m1nstsal;
            c.m1lrate = m1lrate;
            c.hperate = hperate;
            c.netsal = netsal;
            payemp() = emp;
        }
    } kept;
    c.viewyear = year;
    c.viewperiod = period;
    b130readtran();
    if (c.foundflag != Y || !(c.m1days > 0))
        return 0;
    const TranRegisters::Figures& f = tranregs().figures;
    // The daily rate of the period's pay: a wage earner's rate (by the hour where the company's
    // time is in hours), and a salaried employee's salary.
    c.hperate = f.salary / c.m1days;
    c.m1rate = c.c2timehd == QLatin1String("H") && c.c2hpday > 0 ? c.hperate / c.c2hpday : c.hperate;
    c.m1salary = f.salary;
    c.netsal = f.netsal;
    // The leave rate of the period's pay alone: no pay-run figures of another employee in it.
    payemp() = PayEmployee{};
    d220lrate();
    const long double rate = c.m1lrate != 0 ? (long double)c.m1lrate : (long double)payemp().usdleaverate;
    return b10cents(rate * quantity);
}

void last3cillrecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    row(1) = row(3) = row(4) = 0;
    for (int k = 7; k <= 12; ++k)
        run.monthamt[size_t(k)] = 0;
    long double paid[3]{}, qty[3]{};
    // The employee's CILL rows of the three periods, this company's only.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1year, y1period, sum(%1), sum(y1qty) from qvytdallow where y1comp = ? "
                                                    "and y1number = ? and y1allow = ? group by y1year, y1period").arg(ytdAllowValue()),
                                     {c.c2comp, c.m1number, kCillCode});
    while (q.next()) {
        const YearPeriod yp{q.value(0).toInt(), q.value(1).toInt()};
        for (int k = 0; k < 3; ++k)
            if (run.last3[size_t(k)].period > 0 && run.last3[size_t(k)] == yp) {
                paid[k] += q.value(2).toDouble();
                qty[k] += q.value(3).toDouble();
            }
    }
    row(1) = paid[0];
    row(3) = paid[1];
    row(4) = paid[2];
    long double expected[3]{};
    const int rowperiod = c.rowperiod;
    for (int k = 0; k < 3; ++k) {
        c.rowperiod = run.last3[size_t(k)].period;
        expected[k] = cillexpected(run.last3[size_t(k)].year, run.last3[size_t(k)].period, qty[k]);
    }
    // The viewed year is the run's again (the headings and the next run read it).
    c.rowperiod = rowperiod;
    run.monthamt[8] = expected[1];
    run.monthamt[9] = expected[2];
    run.monthamt[10] = expected[0] - row(1);
    run.monthamt[11] = expected[1] - row(3);
    run.monthamt[12] = expected[2] - row(4);
    bool any = expected[0] != 0 || row(1) != 0 || row(3) != 0 || row(4) != 0;
    for (int k = 8; k <= 12; ++k)
        any = any || run.monthamt[size_t(k)] != 0;
    if (any) {
        select();
        run.monthamt[7] = expected[0];
    }
}

// ---- report 57 ---------------------------------------------------------------------------------

void addpayeeindex()
{
    Context& c = ctx();
    const QString pm = c.m1pmethod.trimmed();
    if (pm == QLatin1String("C") || pm == QLatin1String("Q"))
        return;
    if (c.p7flag83 != QLatin1String("A") && pm != c.p7flag83)
        return;
    if (!(c.m1net > 0))
        return;
    QString name = commonrun().salaryflag == Y ? c.m1payeefirst.trimmed() : c.m1payeename.trimmed();
    if (name.isEmpty())
        name = c.m1name.trimmed();
    vars().displayname = name;
    Database& db = dm().ibquorin;
    c.bankamt = db.scalar(QStringLiteral("select m1bankamt from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, c.m1number})
                    .toDouble();
    // Paid through another employee: that employee's cell number, read by key (the walking cursor
    // stays where it is); never one left by an earlier employee.
    c.jointcell.clear();
    const QString masterman = c.m1masterman.trimmed();
    if (!masterman.isEmpty() && masterman != QLatin1String("99999"))
        c.jointcell = db.scalar(QStringLiteral("select p6cell from qvpersonal where p6comp = ? and p6number = ?"),
                                {c.c2comp, masterman.rightJustified(5, QLatin1Char(' '))})
                          .toString()
                          .trimmed();
    // The index row carries the payee's full name: his own, or that of the person he is paid
    // through; the loaded first name keeps its dots.
    const QString first = c.m1first;
    a182fullname();
    c.m1first = first;
    if (!masterman.isEmpty() && !c.m1payeename.trimmed().isEmpty())
        c.fullnametext = c.m1payeefirst.trimmed().isEmpty() ? c.m1payeename.trimmed()
                                                           : c.m1payeefirst.trimmed() + QLatin1Char(' ') + c.m1payeename.trimmed();
    if (!a194createamaster())
        throw FailureShown{kDuplicateIndex + c.m1number};
    select();
}

// ---- the medical-aid scheme list ---------------------------------------------------------------

bool markmedscheme(std::vector<MedaidScheme>& list, const QString& key)
{
    if (list.empty() || list.front().pair.isEmpty())
        return false;
    for (MedaidScheme& m : list)
        if (m.pair == key) {
            m.used = Y;
            return true;
        }
    return false;
}

} // namespace qv
