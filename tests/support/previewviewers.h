#pragma once
// Report viewers that tests install in place of the preview window: each keeps what was previewed,
// for the test to look at.
#include "reports/engine/reportoutput.h"

#include <vector>

namespace qvtest {

// Keeps every document previewed, in order.
class DocumentCapture : public qv::rep::ReportViewer {
public:
    explicit DocumentCapture(std::vector<qv::rep::Document>* docs) : docs_(docs) {}
    void preview(const qv::rep::Document& doc, int) override { docs_->push_back(doc); }

private:
    std::vector<qv::rep::Document>* docs_;
};

// Counts the documents previewed.
class PreviewCounter : public qv::rep::ReportViewer {
public:
    explicit PreviewCounter(int* count) : count_(count) {}
    void preview(const qv::rep::Document&, int) override { ++*count_; }

private:
    int* count_;
};

} // namespace qvtest
