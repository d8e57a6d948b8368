#pragma once
// The program's root folder and the fixed folders below it. The Windows tree "c:\quorin\" is the
// root folder here: the QUORIN_ROOT environment variable, else ~/quorin.
#include <QString>

namespace qv {

QString rootFolder();                 // no trailing slash
void setRootFolder(const QString& f); // overrides QUORIN_ROOT (tests)
QString filesFolder();                // <root>/files
QString progFolder();                 // <root>/progfiles
QString photosFolder();               // <root>/photos
QString screenshotsFolder();          // <root>/files/Screenshots
// Creates the root and its fixed sub-folders; false when one cannot be made.
bool ensureRootFolders();
// Joins path pieces with single slashes.
QString joinPath(const QString& a, const QString& b);

} // namespace qv
