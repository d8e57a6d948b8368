/*
 * Checks a database file with gfix and repairs it in a bounded loop. f01FixDatabase settles the
 * tool and the login, validates once, then alternates mend and validation until a validation is
 * clean or the mends are used up. Each step goes through runGfix, which separates "gfix could not
 * do its work" from "gfix found damage"; only the first ends the loop early as an error.
 */
#include "db/fixcorruption.h"

#include "platform/process.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace qv {

QStringList gfixCandidates()
{
    QStringList l;
    QString configured = setting(QStringLiteral("Tools/gfix")).toString();
    if (!configured.isEmpty()) l << configured;
    l << QStringLiteral("/usr/bin/gfix") << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/bin/gfix")
      << QStringLiteral("/opt/firebird/bin/gfix");
    return l;
}

QString findGfix()
{
    // A configured path that is not executable is passed over, and the standard places still get
    // their turn.
    for (const QString& c : gfixCandidates())
        if (QFileInfo(c).isExecutable()) return c;
    return {};
}

namespace {

// Damage found is ok without clean; clean is set only together with ok.
struct GfixRun {
    bool ok = false;        // ran to the end
    bool clean = false;     // exit status 0 and no errors reported
    QString output;
    QString failure;        // why it did not run to the end
};

GfixRun runGfix(const QString& tool, const QStringList& args, const QString& file, const FixOptions& o, const QString& user,
                const QString& password)
{
    ProcessOptions po;
    po.timeoutMs = o.timeoutMs;
    po.environment.insert(QStringLiteral("ISC_USER"), user);
    po.environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    ProcessResult r = runProcess(tool, QStringList(args) << file, po);
    GfixRun g;
    // Both output streams are joined, so an error report is noticed on either.
    g.output = QString::fromLocal8Bit(r.output + r.errors);
    if (!r.started) {
        g.failure = QStringLiteral("gfix could not be started: ") + QString::fromLocal8Bit(r.errors);
        return g;
    }
    if (r.timedOut) {
        g.failure = QStringLiteral("gfix did not finish within %1 seconds and was stopped").arg(o.timeoutMs / 1000);
        return g;
    }
    // A nonzero status with such a report is a verdict on the data, not a failure of the tool, so
    // the mending can go on.
    const bool reported = g.output.contains(QStringLiteral("data page errors")) ||
                          g.output.contains(QStringLiteral("validation errors"), Qt::CaseInsensitive);
    if (r.exitCode != 0 && !reported) {
        // gfix itself failed (the file cannot be opened, a wrong password, ...): no verdict on the data
        g.failure = QStringLiteral("gfix ended with status %1: %2").arg(r.exitCode).arg(g.output.trimmed());
        return g;
    }
    g.ok = true;
    g.clean = r.exitCode == 0 && !reported;
    return g;
}

} // namespace

FixResult f01FixDatabase(const QString& databaseFile, const FixOptions& options)
{
    FixResult res;
    const QString tool = options.gfix.isEmpty() ? findGfix() : options.gfix;
    // A tool named in the options is checked too, with no search for another if it cannot be run.
    if (tool.isEmpty() || !QFileInfo(tool).isExecutable()) {
        res.outcome = FixOutcome::ToolMissing;
        res.message = QStringLiteral("GFix not found. Please use ibconsole");
        return res;
    }
    const QString user = options.user.isEmpty() ? dbAdminUser() : options.user;
    const QString password = options.password.isEmpty() ? dbAdminPassword() : options.password;
    const QStringList validate{QStringLiteral("-v"), QStringLiteral("-full")};
    const QStringList mend{QStringLiteral("-mend")};

    auto fail = [&](const GfixRun& g) {
        res.outcome = FixOutcome::Error;
        res.message = QStringLiteral("Error during database repair: ") + g.failure;
        res.lastOutput = g.output;
        return res;
    };

    GfixRun v = runGfix(tool, validate, databaseFile, options, user, password);
    if (!v.ok) return fail(v);
    res.lastOutput = v.output;
    if (v.clean) {
        res.outcome = FixOutcome::Clean;
        res.message = QStringLiteral("Database validation completed successfully.");
        return res;
    }
    // With the default of 6 there are at most 6 mends and 7 validations, 13 runs in all, and the
    // timeout applies to each run separately. With 0 the file is only validated, and damage ends
    // as Failed.
    for (int i = 1; i <= options.maxMends; ++i) {
        GfixRun m = runGfix(tool, mend, databaseFile, options, user, password);
        ++res.mendRuns;
        if (!m.ok) return fail(m);
        // Judge the mend by a fresh validation, not by what the mend printed.
        GfixRun check = runGfix(tool, validate, databaseFile, options, user, password);
        if (!check.ok) return fail(check);
        res.lastOutput = check.output;
        if (check.clean) {
            res.outcome = FixOutcome::Mended;
            res.message = QStringLiteral("Database validation completed successfully.");
            return res;
        }
    }
    res.outcome = FixOutcome::Failed;
    res.message = QStringLiteral("Validation failed. Please try again");
    return res;
}

} // namespace qv
