#include "input/loaninterest.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/walkonce.h"
#include "employees/employeefilters.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace qv {

namespace {

// The current employees of the period as the current-staff filter lists them (in its order), absent
// ones left out: their numbers read alone under the filter, not the master rows whole.
QStringList presentEmployees()
{
    e28filtercurrentmaster();
    const QStringList numbers = walkKeys(dm().qvmastertbl, "m1number");
    QSet<QString> absent;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1absent from qvmaster where m1comp = ?"), {ctx().c2comp});
    while (q.next())
        if (q.value(1).toString().trimmed() == QLatin1String("Y")) absent.insert(storedKey(q.value(0).toString()));
    QStringList out;
    for (const QString& number : numbers)
        if (!absent.contains(number)) out << number;
    return out;
}

// Puts back a context value when the run ends, however it ends.
template <class T>
struct Restore {
    T& ref;
    T saved;
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

} // namespace

QString interestPercentRefusal(double percent)
{
    return percent < 0 || percent > 100 ? QStringLiteral("Invalid Percentage") : QString();
}

bool runinterest(const LoanInterestOptions& o, Progress* progress, int* employees)
{
    if (employees) *employees = 0;
    if (o.percent <= 0) {
        dialogs().message(QStringLiteral("Please enter a valid percentage"));
        return false;
    }
    if (!interestPercentRefusal(o.percent).isEmpty()) {
        dialogs().message(interestPercentRefusal(o.percent));
        return false;
    }
    Context& c = ctx();
    PayRun& r = payrun();
    Restore<double> rate(c.p7loanint);
    Restore<QString> one(r.oneloancode);
    Restore<int> chosen(r.chosenloancode);
    const QString comp = c.c2comp;
    int count = 0;
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return false;
        run.ownPeriod();
        c.p7loanint = o.percent;
        r.oneloancode = o.specificCode ? QStringLiteral("Y") : QStringLiteral("N");
        r.chosenloancode = o.code;
        r.lveinclude = QStringLiteral("N");
        const QStringList numbers = presentEmployees();
        if (progress) progress->start(numbers.size(), QStringLiteral("Calculate Interest on Loans"));
        const LoanWalkReads reads(dm().ibquorin);
        for (const QString& number : numbers) {
            const LoanWritesOf own(storedKey(number));
            if (!loadLoanEmployee(number)) continue;
            ++count;
            // The deduction lines the routine puts into the slots are the pay run's: here they are
            // only worked out, on empty slots for each employee.
            payemp().dednslots = {};
            b215calculateinterest();
            if (progress) {
                progress->setCaption(number + QLatin1Char(' ') + c.m1name);
                progress->breathe();
            }
        }
        dm().ibquorin.exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {comp});
        run.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The Interest on Loans was not calculated: nothing has been changed. ") + failureCause(err));
        return false;
    }
    if (progress) progress->finish();
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    if (dm().qvloantbl.isActive()) dm().qvloantbl.refresh();
    if (dm().qvlntrantbl.isActive()) dm().qvlntrantbl.refresh();
    if (employees) *employees = count;
    return true;
}

} // namespace qv
