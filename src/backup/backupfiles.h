#pragma once
// The files of a backup and of a restore, apart from the company context:
//  - a verified zip: Firebird's own copy of the database (gbak, with our connection closed) is
//    restored as it is made (the backup piped into a second gbak) into a fresh file in a private
//    work folder beside the company's database (0700, the file 0600; what a backup stopped part
//    way left there is removed by the next one), that file must open and hold the
//    company's row, and is zipped as the one deflated entry "vavarod.iru" into "<zip>.part"; the
//    part is synced, read back whole (name, size, CRC) and only then renamed over the old zip. A
//    failure anywhere leaves the old zip as it was.
//  - a staged restore: the database of a zip (its entry "vavarod.iru" or "<code> vavarod.iru")
//    or of a copied-out file goes to "vavarod.iru.restoring" beside the working file; its first
//    bytes must be the header page of a database of this engine (checked before the rest is
//    written), and the whole must then pass gfix -v -full, open, hold the company's QVCOMPANY
//    row and a version not above ours.
//    Then the working file is kept as "vavarod.iru.before-restore" and the new one renamed over
//    it in one step, so the working name always holds a whole database.
// Credentials reach gbak and gfix through their environment, never their command line.
#include <QString>
#include <functional>

namespace qv {

// Where gbak is looked for: the "Tools/gbak" setting, then the standard places.
QString findGbak();

// Called with the name of each point a backup or restore passes (tests stop there).
using BackupCheckpoint = std::function<void(const char* point)>;

struct VerifiedZipRequest {
    QString database;      // the company's database: a file (embedded) or "host:path" (a server)
    QString company;       // the company code whose QVCOMPANY row the copy must hold
    QString zipFile;       // the zip to write (replaced only by a verified one)
    QString user, password;   // empty: the administrator of the settings
    QString gbak;          // empty: findGbak()
    int timeoutMs = 60 * 60 * 1000;
    BackupCheckpoint checkpoint;
};

struct BackupOutcome {
    bool ok = false;
    QString error;         // what went wrong, for the operator (no password in it)
};

// Writes a verified backup zip as described above.
BackupOutcome writeVerifiedZip(const VerifiedZipRequest& request);

// The text of a company opened through a Firebird server, which is not restored by file.
QString serverRestoreText();

// True when a database name names a Firebird server ("host:path").
bool isServerDatabase(const QString& name);

enum class RestoreKind { Zip, DatabaseCopy };

struct StagedRestoreRequest {
    RestoreKind kind = RestoreKind::Zip;
    QString source;        // the zip or the copied-out database file (a cloud download is a zip)
    QString company;       // this company's code
    QString workingFile;   // the company's database file (closed by the caller)
    int ourVersion = 0;    // the newest database version this program knows
    QString user, password;
    QString gfix;          // empty: findGfix()
    int timeoutMs = 60 * 60 * 1000;
    BackupCheckpoint checkpoint;
};

// Restores as described above. On failure the working file is untouched and no staging file is
// left.
BackupOutcome restoreStaged(const StagedRestoreRequest& request);

// The names a restore gives its files beside the working file.
QString stagingFileOf(const QString& workingFile);        // <file>.restoring
QString keptFileOf(const QString& workingFile);           // <file>.before-restore

} // namespace qv
