#pragma once
// Report viewers that the program's tests install in place of the preview window, each keeping
// what a screen previewed, and the look-up of a line in the text of a preview.
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "support/previewviewers.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace apptest {

// Keeps the last document previewed.
class CapturedPreview : public qv::rep::ReportViewer {
public:
    explicit CapturedPreview(qv::rep::Document* out) : out_(out) {}
    void preview(const qv::rep::Document& doc, int) override { *out_ = doc; }

private:
    qv::rep::Document* out_;
};

// Keeps every document previewed, in order.
using CapturedPreviews = qvtest::DocumentCapture;

// Keeps the lines of every page of the last document previewed.
class Capture : public qv::rep::ReportViewer {
public:
    explicit Capture(QStringList* lines) : lines_(lines) {}
    void preview(const qv::rep::Document& doc, int) override
    {
        lines_->clear();
        for (int p = 0; p < int(doc.pages.size()); ++p) *lines_ += qv::rep::pageLines(doc, p);
    }

private:
    QStringList* lines_;
};

// True when a line holds `part`.
inline bool hasLine(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

} // namespace apptest
