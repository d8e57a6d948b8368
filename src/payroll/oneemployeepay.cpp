/*
 * Runs the pay generation for one employee: the shared PayGen switches are set for the length of
 * the call, and the work sits in one transaction that is committed only on a finished outcome.
 */
#include "payroll/oneemployeepay.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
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
    // Sets fixed full-run values rather than those found on entry; callmode and runempno keep what
    // the constructor gave them.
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

} // namespace

PayGenOutcome runOneEmployeePay(const QString& number, OneEmployeeRun kind)
{
    // Declared outside the try block, so the switches outlive the transaction and are reset on
    // each way out, the DbError path included.
    OneEmployeeSwitches switches(number, kind);
    try {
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
