#pragma once
namespace qv {
// Registers the Backup (Tqvbacke) and Restore (Tqvrestore) screens and the cloud screens
// (Tqvcloudsettings, TCloudRestore, TCloudLogin, TCloudBackupComment).
void installBackupScreens();
} // namespace qv
