#pragma once
// The end of the program when the system asks for it (SIGTERM at a log-off or shutdown, SIGINT
// from a terminal). The signals are held blocked in every thread and read from a signalfd by the
// event loop, which then closes the windows and quits as the Exit button would; main() then ends
// the company session normally (its connection posted, committed and closed) instead of the
// process being cut off in the middle of a write. (The database engine's client library would
// otherwise catch these signals itself and cut every connection.)
class QObject;

namespace qv {

// Blocks SIGTERM and SIGINT for the process: the first thing main() does, before any thread
// exists, so that every later thread inherits the mask.
void blockTerminationSignals();
// Reads them through the event loop; call once, after the application object exists.
void installTerminationHandler(QObject* parent);

} // namespace qv
