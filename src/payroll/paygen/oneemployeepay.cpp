#include "payroll/paygen/oneemployeepay.h"

#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

// The switches of the one-employee run, put back whatever happens.
class OneEmployeeSwitches {
public:
    OneEmployeeSwitches(const QString& number, OneEmployeeRun kind)
    {
        PayGen& g = paygen();
        g.callmode = QStringLiteral("C");
        g.callerkind = kind == OneEmployeeRun::BasicFromNet ? QStringLiteral("F") : QStringLiteral("C");
        g.fullrun = false;
        g.basicfromnet = kind == OneEmployeeRun::BasicFromNet;
        g.netpaymode = kind == OneEmployeeRun::NetPay;
        g.runempno = number;
    }
    ~OneEmployeeSwitches()
    {
        PayGen& g = paygen();
        g.fullrun = true;
        g.basicfromnet = false;
        g.netpaymode = false;
        g.callerkind = QStringLiteral("N");
        g.runbusy = QStringLiteral("N");
    }
};

bool lockSetInCompanyRow()
{
    const QVariant on = dm().ibquorin.scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = ?"), {ctx().c2comp});
    return on.toString().trimmed() == QLatin1String("Y");
}

// Whether the company's major-run lock is free for the calculation. A lock that another run holds
// (another station's, or one a run that never ended left behind) is met with the override
// question of the full run (a15cannotrun). It is asked, and an override committed, outside any
// run's transaction, so that other stations see the lock cleared. True when the lock was free or
// the operator overrode it.
bool runLockFreeOrOverridden()
{
    const bool markSet = lockSetInCompanyRow();
    RunTransaction probe;
    if (probe.takeMajorRunLock()) {
        probe.rollback();   // releases it again
        return true;
    }
    // Refused: the reason has been shown, and a mark that was set has had the override question
    // (outside the probe's run, which is over). Only a mark the operator overrode lets the
    // calculation go on; a company record in another station's hands does not.
    return markSet && !lockSetInCompanyRow();
}

} // namespace

PayGenOutcome runOneEmployeePay(const QString& number, OneEmployeeRun kind)
{
    OneEmployeeSwitches switches(number, kind);
    try {
        if (!runLockFreeOrOverridden())
            return PayGenOutcome::Refused;
        RunTransaction run;
        if (!run.takeMajorRunLock())
            return PayGenOutcome::Refused;
        // The pay generation joins this run: only this scope commits, and only a finished run.
        const PayGenOutcome outcome = startPayGeneration();
        if (outcome != PayGenOutcome::Finished)
            return outcome;
        run.commit();
        return outcome;
    } catch (const DbError& e) {
        dialogs().message(e.message());
        return PayGenOutcome::Failed;
    }
}

} // namespace qv
