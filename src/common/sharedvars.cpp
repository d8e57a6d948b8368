/*
 * Gives callers the current session's shared work variables and resets them.
 */
#include "common/sharedvars.h"

#include "common/session.h"

namespace qv {

SharedVars& vars() { return currentSession().sharedVars(); }

void resetSharedVars() { vars() = SharedVars{}; }

} // namespace qv
