#pragma once
// Report viewers that the report tests install in place of the preview window (tests/support).
#include "support/previewviewers.h"

namespace reporttest {

using Capture = qvtest::DocumentCapture;
using qvtest::PreviewCounter;

} // namespace reporttest
