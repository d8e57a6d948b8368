#pragma once
// Report viewers that the screen tests install in place of the preview window: each keeps what
// the screen previewed, for the test to look at.
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "support/previewviewers.h"

#include <QStringList>
#include <vector>

namespace screentest {

using Capture = qvtest::DocumentCapture;
using qvtest::PreviewCounter;

// Keeps the lines of the first page of the last document previewed.
struct Viewer : qv::rep::ReportViewer {
    QStringList* seen;
    explicit Viewer(QStringList* s) : seen(s) {}
    void preview(const qv::rep::Document& doc, int) override { *seen = qv::rep::pageLines(doc, 0); }
};

} // namespace screentest
