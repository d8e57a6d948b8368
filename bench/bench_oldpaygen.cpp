// The old pay generation for a whole company against writing the same result rows in bulk.
//
// The company is bench_paygen's (paybench.h): taken on as the take-on run makes it (monthly, tax
// year 2025) with N employees (10,000 unless an argument says otherwise) across the currencies,
// with allowances, overtime, loans, medical aid, leave paid ahead, leavers, starters and absentees.
// The cross rate is set above the old run's floor of 4,000 (a mode paying in US$); the program's
// steps are installed and the old run is timed (startOldPayGeneration, a full run).
//
// Then every row the run wrote for the company is read back and written again with prepared bound
// inserts, in one transaction, under a second company code: the least a run that writes those rows
// can cost. Last, pay generation runs on the same company and its time is printed beside.
//
// The whole of it is repeated 3 times, each in a root folder of its own, and the medians are
// printed: both times with their processor times, the rows per table, the peak memory, pay
// generation's time and, last, "ratio <x>" (old run time / bulk-write time, medians). Target at
// 10,000 employees: a ratio within 2.0, as bench_paygen's.
//
// The statements the old run (and pay generation) have the engine run (every SELECT, write and cursor read the driver
// is told of) are counted and printed per employee; with BENCH_STATEMENTS=<n> the n texts run
// most often are listed too.
//
// Usage: bench_oldpaygen [employees] [--mode N|E|...] [--no-reuse] [--runs n] [--dump file]
#include "paybench.h"

#include "payroll/oldpay/oldpaygen.h"


namespace {

int run(const Options& o)
{
    ScriptedDialogs* dialogs = nullptr;
    if (!makeCompany(o, dialogs))
        return 1;
    // The old run takes a cross rate above its floor of 4,000 in a mode that pays in US$ (pay
    // generation, which finds such a rate too high, runs on the company's own rate afterwards).
    const double crossrate = db().scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ?"), {kCompany}).toDouble();
    if (o.mode != QLatin1String("N")) {
        db().exec(QStringLiteral("update qvcodates set c3crossrate = 5000 where c3comp = ?"), {kCompany});
        db().commit();
        if (!a003startup()) {
            std::fprintf(stderr, "start-up failed: %s\n", qPrintable(dialogs->texts().join('|')));
            return 1;
        }
    }
    installPaySteps();
    resetPayGen();
    oldpay::resetOldRun();
    oldpay::oldrun().fullrun = true;
    dialogs->clear();
    auto* fb = qobject_cast<FbDriver*>(db().sql().driver());
    const int rc = measure(o, [dialogs, fb, &o] {
        const StatementCount count(fb, "the old run");
        const oldpay::Outcome outcome = oldpay::startOldPayGeneration();
        count.print(o.employees);
        if (outcome == oldpay::Outcome::Finished)
            return true;
        std::fprintf(stderr, "the old pay run did not finish (%d): %s\n", int(outcome), qPrintable(dialogs->texts().join('\n')));
        return false;
    });
    if (rc != 0)
        return rc;
    // Pay generation on the same company, at its own cross rate.
    db().exec(QStringLiteral("update qvcodates set c3crossrate = ? where c3comp = ?"), {crossrate, kCompany});
    db().commit();
    if (!a003startup())
        return 1;
    installPaySteps();
    resetPayGen();
    dialogs->clear();
    QElapsedTimer t;
    const StatementCount count(fb, "pay generation");
    t.start();
    if (startPayGeneration() != PayGenOutcome::Finished) {
        std::fprintf(stderr, "the pay generation did not finish: %s\n", qPrintable(dialogs->texts().join('\n')));
        return 1;
    }
    lastFigures().otherMs = ms(t);
    count.print(o.employees);
    lastFigures().other = "pay generation";
    db().commit();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, "bench_oldpaygen", run); }
