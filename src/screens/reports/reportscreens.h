#pragma once
// The range and folder dialogs of the report engine and their launchers. Each launcher creates its
// dialog (owned by the application), shows it modally through the screen registry's modal runner
// and frees it when it returns, also when it ends with an error, which then goes on to the caller.
// A launcher returns true when a choice closed the dialog, false when it was left with Esc or its
// exit button; the choice itself is in the shared range values.

namespace qv {

bool showperiodrange();   // "Pay Period Range": viewyear, yeartext, fromperiod, toperiod
bool showpprange();       // "Pay Point / Employee Range"
bool showcostrange();     // "Cost Centre Range": reportRanges() fromcost .. tocosttext
bool showexfolder();      // "Change Excel Folder" / "Change PDF Folder": csvfolder or pdffolder

// Registers Tqvaperrange, Tqvaprange, Tqvacostrange and Tqvexfolder in the screen registry and
// installs the launchers as the dialogs of the screens' shared range handlers.
void installReportScreens();

} // namespace qv
