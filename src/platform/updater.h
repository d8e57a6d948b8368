#pragma once
// Download of the latest program version. The package "QuorinUpdater.zip" is fetched from the
// download address (a setting), together with its checksum published beside it (the same address
// + ".sha256", in the form "sha256sum" writes: 64 hexadecimal digits, optionally followed by the
// file name). The package is kept and unpacked only when its SHA-256 equals that checksum, and
// nothing downloaded is ever started here: the unpacked updater is left in a folder of its own,
// <root>/updates/QuorinUpdater, for the operator (or the system's package tools) to install. It is
// never unpacked into the program folder, which holds the settings file (database password,
// download address, gfix path), and nothing unpacked can ever replace the settings file.
//
// Addresses: https:// in use; file:// and http:// to this machine (127.0.0.1, localhost) are
// accepted as well so that a package can be tried from a local copy. Redirects stay on https.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// The setting that holds the download address of the package (empty: no address set).
QString updaterUrlSetting();   // "Updater/PackageUrl"
QString updaterDownloadUrl();

// "QuorinUpdater.zip", "QuorinUpdater.exe" and the checksum file kept beside the package.
QString updaterPackageName();
QString updaterProgramName();
QString updaterChecksumName();   // "QuorinUpdater.zip.sha256"

// True for an address the downloader may fetch (see above).
bool isAllowedUpdateUrl(const QString& url);

// Reads an address into `data`. False with `error` set on any failure (refused address, transfer
// error, HTTP status other than 200, more than `maxBytes`).
bool fetchUrl(const QString& url, QByteArray& data, QString& error, qint64 maxBytes = 256LL * 1024 * 1024,
              long timeoutSeconds = 300);

// Lower-case hexadecimal SHA-256 of the data.
QString sha256Hex(const QByteArray& data);
// The checksum in a published checksum text: its first word when that is 64 hexadecimal digits
// (lower case), else "".
QString checksumFromText(const QByteArray& text);

// The folder the updater package is kept and unpacked in: <root>/updates/QuorinUpdater.
QString updaterFolder();

// Unpacks a zip archive into `folder` (made when missing); a folder that holds the settings file,
// directly or below it, is refused. Entries with absolute names, ".."
// parts or that are not plain files or folders are refused, and nothing is written for them, as
// are entries that would reach outside `folder` through a symbolic link already on disk or would
// write the settings file; each file is written under a temporary name and renamed when complete.
// `files` gets the paths written. False with `error` set when the archive cannot be read or an
// entry is refused (files written before the refused entry stay).
bool unpackZip(const QString& zipFile, const QString& folder, QStringList& files, QString& error);

struct UpdateResult {
    bool ok = false;
    bool downloaded = false;   // a new package was fetched (else the kept one was unpacked again)
    QString error;             // why nothing was unpacked
    QString package;           // the kept package file
    QStringList files;         // the files unpacked
};

// The download of the latest version into `folder` (updaterFolder() for the one-argument form).
// A folder that holds the settings file, directly or below it, is refused before anything is
// fetched or written.
//  - no kept package: fetch the package and its checksum; when they match, keep the package and
//    its checksum file in `folder` and unpack it there;
//  - a kept package without the updater program: unpack it again, but only when it still matches
//    its kept checksum; otherwise it is fetched again as above;
//  - a kept package and the updater program: nothing to do (ok).
// A package whose checksum does not match is neither kept nor unpacked.
UpdateResult downloadLatestVersion(const QString& url, const QString& folder);
UpdateResult downloadLatestVersion(const QString& url);

} // namespace qv
