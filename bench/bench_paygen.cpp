// Pay generation for a whole company against writing the same result rows in bulk.
//
// A company is taken on as the take-on run makes it (monthly, tax year 2025) and given N employees
// (10,000 unless an argument says otherwise): local salaries, US$ salaries and both, allowances,
// overtime, loans, medical aid, leave paid ahead, a few leavers, starters and absentees. The first
// employees are made by f25createmaster itself; the rest are copies of the first one's master and
// money rows with their own number, names, pay point and pay, written with bound inserts in one
// transaction. The program's steps are installed and the run is timed (startPayGeneration).
//
// Then every row the run wrote for the company (new or changed in any table with a company
// column) is read back and written again with prepared bound inserts, in one transaction, under a
// second company code: the least a run that writes those rows can cost.
//
// The whole of it (company, run, bulk write) is repeated 3 times, each time in a root folder of its
// own, and the medians are printed: both times with their processor times, the rows per table, the
// peak memory (ru_maxrss, of the first repetition) and its growth in the run per employee (from a
// baseline taken after the bench's own copy of the company's rows), the ratio of the processor
// times and, last, "ratio <x>" (pay generation time / bulk-write time, medians). Targets at 10,000
// employees: a ratio within 2.0; the time per employee at 20,000 within 10% of that at 2,000; a
// peak memory growth of at most 4 KB per employee.
//
// Usage: bench_paygen [employees] [--mode N|E|...] [--no-reuse] [--runs n] [--dump file]
//   employees    10,000 unless given; bench_paygen 500 is a quick try
//   --mode       the company's currency mode (p7flag122), E unless given
//   --no-reuse   the connection keeps no prepared statement for reuse (every use prepares its own)
//   --runs       how many repetitions, 3 unless given
//   --dump       writes the rows the run wrote, sorted, without the run's clock times, to compare
//                the results of two builds or of the two ways above; every later repetition must
//                write the same rows (the bench fails otherwise)
//
// With BENCH_STATEMENTS set the statements the first repetition's run has the engine run (every
// SELECT and write the driver is told of) are counted and printed per employee; BENCH_STATEMENTS=<n>
// lists the n texts run most often too.
#include "paybench.h"

#include "payroll/paygen/paygen.h"

#include <optional>

namespace {

int run(const Options& o)
{
    ScriptedDialogs* dialogs = nullptr;
    if (!makeCompany(o, dialogs))
        return 1;
    installPaySteps();
    resetPayGen();
    dialogs->clear();
    auto* fb = qobject_cast<FbDriver*>(db().sql().driver());
    static bool counted = false;   // the first repetition's run only
    return measure(o, [dialogs, fb, &o] {
        std::optional<StatementCount> count;
        if (!counted)
            count.emplace(qEnvironmentVariableIsSet("BENCH_STATEMENTS") ? fb : nullptr, "pay generation");
        counted = true;
        const PayGenOutcome outcome = startPayGeneration();
        if (count)
            count->print(o.employees);
        if (outcome == PayGenOutcome::Finished)
            return true;
        std::fprintf(stderr, "the pay run did not finish (%d): %s\n", int(outcome), qPrintable(dialogs->texts().join('\n')));
        return false;
    });
}

} // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, "bench_paygen", run); }
