// The reversal of an updated pay period beside the pay update that posted it.
//
// The company is made as bench_paygen makes it (N employees, 10,000 unless an argument says
// otherwise), its pay is generated and committed untimed; then the pay update of the period is
// timed, and after it the reversal of that period for every employee (the screen's run). Repeated
// (3 times unless --runs says otherwise) on a company made afresh each time, it prints both times
// of every repetition, their medians and, last, "ratio <x>" (reversal time / update time).
//
// Usage: bench_reversal [employees] [--mode N|E|...] [--runs n]
#include "paybench.h"

#include "periods/payupdate.h"
#include "periods/reversal.h"

namespace {

struct Times {
    double update = 0, reversal = 0;
};

bool once(const Options& o, Times& times)
{
    ScriptedDialogs* dialogs = nullptr;
    if (!makeCompany(o, dialogs)) return false;
    installPaySteps();
    resetPayGen();
    if (startPayGeneration() != PayGenOutcome::Finished) {
        std::fprintf(stderr, "the pay run did not finish: %s\n", qPrintable(dialogs->texts().join('\n')));
        return false;
    }
    dm().closeAll();
    db().commit();
    if (!a003startup()) return false;
    const int year = ctx().c2taxyear, period = ctx().c2period;
    QElapsedTimer t;
    t.start();
    update::resetPayUpdate();
    update::prepareupdate();
    if (update::startPayUpdate() != update::PayUpdateOutcome::Finished) {
        std::fprintf(stderr, "the pay update did not finish: %s\n", qPrintable(dialogs->texts().join('\n')));
        return false;
    }
    times.update = ms(t);
    reversal::ReversalChoice choice;
    choice.year = year;
    choice.periodText = QString::number(period);
    t.restart();
    if (reversal::startReversal(choice) != reversal::ReversalOutcome::Finished) {
        std::fprintf(stderr, "the reversal did not finish: %s\n", qPrintable(dialogs->texts().join('\n')));
        return false;
    }
    times.reversal = ms(t);
    const int left = db().scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1year = ? and t1period = ?"),
                                 {ctx().c2comp, year, period})
                         .toInt();
    if (left != 0) {
        std::fprintf(stderr, "the reversal left %d history rows of the period\n", left);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The shared frame's own main and measure are not used here.
    (void)&benchMain;
    (void)&measure;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    for (int k = 1; k < argc; ++k) {
        const QString a = QString::fromLocal8Bit(argv[k]);
        if (a == QLatin1String("--mode") && k + 1 < argc)
            o.mode = QString::fromLocal8Bit(argv[++k]);
        else if (a == QLatin1String("--runs") && k + 1 < argc && QString::fromLocal8Bit(argv[k + 1]).toInt() > 0)
            o.runs = QString::fromLocal8Bit(argv[++k]).toInt();
        else if (a.toInt() > 0 && a.toInt() <= 99999)
            o.employees = a.toInt();
        else {
            std::fprintf(stderr, "usage: bench_reversal [employees 1-99999] [--mode N|E|...] [--runs n]\n");
            return 2;
        }
    }
    std::vector<double> updates, reversals;
    for (int k = 0; k < o.runs; ++k) {
        QTemporaryDir root;
        setRootFolder(root.path());
        QDir().mkpath(filesFolder());
        Times t;
        bool ok = false;
        try {
            ok = once(o, t);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        dm().closeAll();
        if (dm().ibquorin.isOpen()) dm().ibquorin.rollback();
        endSession();
        setRootFolder(QString());
        if (!ok) return 1;
        std::printf("repetition %d: pay update %.1f ms, reversal %.1f ms\n", k + 1, t.update, t.reversal);
        updates.push_back(t.update);
        reversals.push_back(t.reversal);
    }
    const double u = median(updates), r = median(reversals);
    std::printf("medians of %d: pay update %.1f ms (%.2f ms per employee), reversal %.1f ms (%.2f ms per employee)\n", o.runs, u,
                u / o.employees, r, r / o.employees);
    std::printf("ratio %.2f\n", u > 0 ? r / u : 0.0);
    return 0;
}
