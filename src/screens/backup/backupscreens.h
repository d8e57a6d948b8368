#pragma once
namespace qv {
// Registers the Backup (Tqvbacke) and Restore (Tqvrestore) screens.
void installBackupScreens();
} // namespace qv
