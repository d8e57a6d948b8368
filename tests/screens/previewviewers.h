#pragma once
// Report viewers that the screen tests install in place of the preview window: each keeps what
// the screen previewed, for the test to look at.
#include "reports/reportoutput.h"
#include "reports/reportrender.h"

#include <QStringList>
#include <vector>

namespace screentest {

// Keeps every document previewed, in order.
class Capture : public qv::rep::ReportViewer {
public:
    explicit Capture(std::vector<qv::rep::Document>* docs) : docs_(docs) {}
    void preview(const qv::rep::Document& doc, int) override { docs_->push_back(doc); }

private:
    std::vector<qv::rep::Document>* docs_;
};

// Keeps the lines of the first page of the last document previewed.
struct Viewer : qv::rep::ReportViewer {
    QStringList* seen;
    explicit Viewer(QStringList* s) : seen(s) {}
    void preview(const qv::rep::Document& doc, int) override { *seen = qv::rep::pageLines(doc, 0); }
};

// Counts the documents previewed.
class PreviewCounter : public qv::rep::ReportViewer {
public:
    explicit PreviewCounter(int* count) : count_(count) {}
    void preview(const qv::rep::Document&, int) override { ++*count_; }

private:
    int* count_;
};

} // namespace screentest
