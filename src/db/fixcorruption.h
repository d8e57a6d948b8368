#pragma once
// Validation and mending of a company database file with Firebird's gfix. The program closes its
// own connection to the file before this runs (the embedded engine opens a file in one process at
// a time) and reconnects afterwards.
#include <QString>
#include <QStringList>

namespace qv {

// Where gfix is looked for, in order: the "Tools/gfix" setting, then the standard places.
QStringList gfixCandidates();
// The first candidate that exists, or empty.
QString findGfix();

enum class FixOutcome { ToolMissing, Clean, Mended, Failed, Error };

struct FixResult {
    FixOutcome outcome = FixOutcome::Error;
    QString message;      // what the operator is told
    int mendRuns = 0;
    QString lastOutput;   // what the latest gfix run printed
};

struct FixOptions {
    QString gfix;                 // empty: findGfix()
    QString user;                 // empty: the administrator user of the settings
    QString password;             // empty: the administrator password of the settings
    int timeoutMs = 10 * 60 * 1000;
    int maxMends = 6;
};

// Validates the file; while the validation finds damage, mends it and validates afresh, at most
// maxMends times. A run counts as clean only when gfix ends with exit status 0 and reports no
// errors. The user and password reach gfix through its environment (ISC_USER, ISC_PASSWORD), never
// its command line.
FixResult f01FixDatabase(const QString& databaseFile, const FixOptions& options = {});

} // namespace qv
