#pragma once
namespace qv {
// Registers the Backup (Tqvbacke) and Restore (Tqvrestore) screens and the cloud screens
// (Tqvcloudsettings, TCloudRestore, TCloudLogin, TCloudBackupComment), and the period tables'
// Export (Tqvexport) and Import Tables (Tqvimport).
void installBackupScreens();
} // namespace qv
