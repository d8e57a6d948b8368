#pragma once
// The data module's connection to a company's database file, the start of a company, the one-off
// move of a database into its company's folder, and the company's folder tree.
//
// The Windows tree "c:\quorin\files\" is qv::filesFolder() here:
//   files/<CODE>/vavarod.iru        the company database (dbfile)
//   files/<CODE>/csv                exports
//   files/<CODE>/vorel/log[/backup] logs and backup logs
//   files/<CODE>/<year>/<Mon>[/<dd-mm-yyyy>]/<kind>   dated output (PDF, before / after runs)
// A code typed in another case finds the folder stored in capitals (folder names are looked up
// without regard to case).
#include <QString>
#include <functional>
#include <stdexcept>

namespace qv {

// A folder that could not be made ("Cannot create " + folder).
class FolderError : public std::runtime_error {
public:
    explicit FolderError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// ---- connection and company start ----
// A company code typed on the start screen: c2comp := the code as typed; compfolder := its first
// three characters, matched to an existing company folder in any case; dbfolder and dbfile follow.
// False when that folder does not exist.
bool setCompanyFolder(const QString& typed);
void b69connectqvdtm();     // when dbfile exists: b71connect, then b70startcompany
void b70startcompany();     // read the company, version check, context load, password
void b71connect();          // points ibquorin at dbfile and connects
// After a restore screen left without restoring: the company connection opened again when the
// screen closed it, a failure shown; the company is as it was.
void reopenAfterNoRestore();
void b73callmenu();         // the version check (schema check and upgrade)
void b76mgpass();           // cleanpass; company csv folder
void a19rdcomp();           // locates c2comp (any case); foundflag; the row stays current
void a20rdinitialcomp();    // start of a company chosen on the start screen
void c100movedatabase();    // one-off move of the database into its company's folder
void b74connectdatabase();
void b75reconnectdb();
void c103checkfolder();
void b68updatebin();

// The version check that b73callmenu runs, installed into the current session (main() installs
// it; empty: none).
void setVersionCheck(std::function<void()> check);

// ---- folders ----
// The name of the company folder for a code: an existing folder under files/ whose name equals the
// code without regard to case, else the code itself. Empty when the code cannot name a folder
// (empty, ".", "..", or holding a path separator).
QString companyFolderName(const QString& code);
QString companyDatabaseFile(const QString& code);   // files/<folder>/vavarod.iru

void b63makefolder();       // makes newfolder; throws FolderError "Cannot create " + newfolder
void b60csvfolder();
// The open company's csv folder: <root>/files/<company folder>/csv.
QString companyCsvFolder();
void b59logfolder();
// As b59logfolder with the log folder's "email" folder in place of its backup folder, then the
// dated PDF folder (kindletter "P").
void b59logemailfolder();
// The database server's own folders under the root folder (the Windows installs kept the server
// there): embarcadero/interbase/bin and codegear/interbase/bin.
void b65embarcaderofolder();
void b464codegearfolder();
void b57pdffolder();
void b58companyfolder();
void b61subfolders();       // the dated output folder for kindletter
void b161whichfolder();     // the PDF folder of the company's pay date
// The company-folder scan: the one company folder's name when exactly one exists, else "".
QString b64firstfolder();

} // namespace qv
