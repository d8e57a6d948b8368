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
//   as bench_paygen; --dump writes the rows the update wrote. With BENCH_STATEMENTS set, the
//   statements the first update ran are printed by kind (their text's first words and table),
//   with their count per employee posted.
#include "paybench.h"

#include "periods/payupdate.h"

#include <algorithm>
#include <optional>

namespace {

// The statements run while one lives, counted by kind; the driver's own hook still sees each.
class StatementKinds {
public:
    StatementKinds()
    {
        if (!std::getenv("BENCH_STATEMENTS"))
            return;
        driver_ = qobject_cast<FbDriver*>(db().sql().driver());
        if (!driver_)
            return;
        driver_->setExecuteHook([this](const QByteArray& text, bool query) {
            ++counts_[kindOf(text)];
            Database::statementRun(text, query);
        });
    }
    ~StatementKinds()
    {
        if (!driver_)
            return;
        driver_->setExecuteHook(&Database::statementRun);
        std::vector<std::pair<quint64, QByteArray>> byCount;
        quint64 total = 0;
        for (const auto& [kind, n] : counts_) {
            byCount.emplace_back(n, kind);
            total += n;
        }
        std::sort(byCount.begin(), byCount.end(), std::greater<>());
        const int posted = std::max(1, update::payupdate().postedcount);
        std::printf("statements run by the update: %llu (%.2f per employee posted, %d posted)\n", (unsigned long long)total,
                    double(total) / posted, posted);
        for (const auto& [n, kind] : byCount)
            std::printf("  %8llu %7.2f  %s\n", (unsigned long long)n, double(n) / posted, kind.constData());
    }

private:
    // "select ... from qvmtd", "update qvmoney", "insert into qvtran", ...: the verb and the table.
    static QByteArray kindOf(const QByteArray& text)
    {
        const QByteArray t = text.simplified().toLower();
        const int sp = t.indexOf(' ');
        const QByteArray verb = sp < 0 ? t : t.left(sp);
        int at = -1;
        if (verb == "select") {
            at = t.indexOf(" from ");
            at = at < 0 ? -1 : at + 6;
        } else if (verb == "insert" || verb == "delete") {
            at = t.indexOf(verb == "insert" ? " into " : " from ");
            at = at < 0 ? -1 : at + 6;
        } else if (verb == "update") {
            at = sp + 1;
        }
        if (at < 0)
            return t.left(40);
        const int end = t.indexOf(' ', at);
        QByteArray kind = verb + ' ' + t.mid(at, end < 0 ? -1 : end - at);
        if (verb == "select" && t.contains("count(")) kind += " (count)";
        if (verb == "update" && t.contains("coalesce(")) kind += " (add)";
        return kind;
    }

    FbDriver* driver_ = nullptr;
    std::map<QByteArray, quint64> counts_;
};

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
    static bool counted = false;   // the first repetition only
    return measure(o, [dialogs] {
        std::optional<StatementKinds> count;
        if (!counted)
            count.emplace();
        counted = true;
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
