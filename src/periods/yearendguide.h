#pragma once
// The recapture panel of the year-end guide (common/helppanel.h).
#include "common/helppanel.h"

namespace qv {

// "Recapture Missing Pay Period": how to recapture a pay period missing from the history of the
// company's tax year; its backup folder is the company's "missing month\Update" folder of the tax
// year under the program's files folder.
HelpPanel j33redopayrun();

} // namespace qv
