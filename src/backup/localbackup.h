#pragma once
// The company's local backups and restores on the company context: the zip routine that the
// Backup screen and the unattended log backups share, the backup stamp, the default backup folder,
// and the restore that the Restore screen (and later a cloud restore with its downloaded zip)
// runs. Nothing here shows a window; the operator is told through qv::dialogs().
#include "backup/backupfiles.h"

#include <QString>
#include <vector>

namespace qv {

// The values the backup screen, its callers and a24newzip hand each other.
struct BackupVars {
    QString zipfolder;        // folder that receives the zip
    QString outfilename;      // zip name without extension
    QString backupstamp;      // four digits and two letters, written to q1backfolder
    QString folderchosen = QStringLiteral("N");
    QString defaultfolder;    // the default backup folder of the shown screen ("" unattended)
    QString starttime;        // hh:mm:ss the backup started
    QString previousfolder;   // the folder the directory list showed before
    QString lastzip;          // the path of the last zip written
    BackupCheckpoint checkpoint;   // tests stop a backup or restore at a named point
};
BackupVars& backupvars();

// The kind letter (kindletter) for backupkind and the pay state, and the default backup folder of
// that kind (made when missing). Kind U reads the period of the updates done; after the year's last
// update (no such period) the closed year's December is used.
QString backupDefaultFolder();
// The same for the Restore screen (kinds U, A and N only).
QString restoreDefaultFolder();

// True when two folder paths name the same folder (links and case of the path resolved).
bool sameFolder(const QString& a, const QString& b);

// backupstamp for a zip written into `zipfolder`: yy, mm of the pay date and "OT", "UP", "BG" or "AG".
QString computeBackupStamp(const QString& zipfolder);

// The zip's name without extension for the mode: outfilename, then for "Y" and "E" the period,
// the tax year's last two digits, " After " or " Sent to BLV " and today's day and month.
QString zipBaseName();

// Writes the verified zip of the company database into zipfolder under zipBaseName() with our
// connections closed, reconnects, and only when the zip is in place writes the backup stamp
// (committed) and, for mode "N", "Zip Backup Created in " + the folder. A failure keeps the old zip
// and the stamp and is reported. Returns whether a backup was made.
bool a24newzip();

// The unattended zip backups of the log step: into the company's backup folder, mode "Y" (after
// a pay run) or "E" (for sending to the maker).
bool d17logbackup();
bool d18brelcovelogbackup();

// Restores the company database from a zip backup or a copied-out database file (a cloud restore
// hands its downloaded zip here), staged and checked, with our connections closed, then connects
// again. A company on a Firebird server is refused with serverRestoreText(). A failure leaves the
// working file as it was and is reported; a failed reconnection is reported as "Cannot change to
// Company folder". True when the company is restored and connected.
bool restoreCompanyDatabase(RestoreKind kind, const QString& source);

// One row of a folder's file list: name, modification date "dd/mm/yyyy" and time "hh:nn" (both
// "Unknown" when the date cannot be read) and the full path. Every file directly in the folder.
struct ListedFile {
    QString name, date, time, path;
};
std::vector<ListedFile> listFolderFiles(const QString& folder);

// " is " + the file's size in megabytes ("###,##0" above 10 MB, else "###,##0.##") + " mb".
QString n310showsizes(const QString& file);
// The Backup screen's sizes message for the prefix and the folder.
QString backupSizesText(const QString& prefix, const QString& folder);

// The parameter switch p7flag94: "C" becomes "Z" in the company's parameter row and the context.
void p7flag94ToZ();

} // namespace qv
