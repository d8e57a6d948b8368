// The pay update of a whole company against writing the same result rows in bulk.
//
// The company is made as bench_paygen makes it (N employees, 10,000 unless an argument says
// otherwise) and its pay is generated and committed untimed. Then the pay update is timed
// (prepareupdate and startPayUpdate, as the screen's button runs them), and every row it wrote
// (new or changed in any table with a company column) is read back and written again with prepared
// bound inserts in one transaction under a second company code.
//
// Repeated as bench_paygen is (3 times unless --runs says otherwise), it prints the medians: both
// times and their processor times, the rows per table, the peak memory and its growth in the update
// per employee (first repetition) and, last, "ratio <x>" (update time / bulk-write time).
//
// Usage: bench_payupdate [employees] [--mode N|E|...] [--no-reuse] [--runs n] [--dump file]
//   as bench_paygen; --dump writes the rows the update wrote.
#include "paybench.h"

#include "periods/payupdate.h"

namespace {

int run(const Options& o)
{
    ScriptedDialogs* dialogs = nullptr;
    if (!makeCompany(o, dialogs))
        return 1;
    installPaySteps();
    resetPayGen();
    dialogs->clear();
    const PayGenOutcome generated = startPayGeneration();
    if (generated != PayGenOutcome::Finished) {
        std::fprintf(stderr, "the pay run did not finish (%d): %s\n", int(generated), qPrintable(dialogs->texts().join('\n')));
        return 1;
    }
    dm().closeAll();
    db().commit();
    if (!a003startup())
        return 1;
    dialogs->clear();
    return measure(o, [dialogs] {
        update::resetPayUpdate();
        update::prepareupdate();
        const update::PayUpdateOutcome outcome = update::startPayUpdate();
        if (outcome == update::PayUpdateOutcome::Finished)
            return true;
        std::fprintf(stderr, "the pay update did not finish (%d): %s\n", int(outcome), qPrintable(dialogs->texts().join('\n')));
        return false;
    });
}

} // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, "bench_payupdate", run); }
