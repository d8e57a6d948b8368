#pragma once
// The report preview: a print-preview window over a filled report (the pages drawn with the
// engine's painter), opened maximised at the zoom the company chose, with printing through the
// printer dialog. Installed as the engine's report viewer by installReportPreview(), with the
// default printer as its report printer.
#include "reports/engine/reportoutput.h"

#include <QPrintPreviewDialog>

class QPrintPreviewWidget;
class QPrinter;

namespace qv {

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // zoomPercent: 100, 150 or 200.
    ReportPreviewDialog(const rep::Document& doc, int zoomPercent, QWidget* parent = nullptr);
    QPrintPreviewWidget* previewWidget() const { return preview_; }
    int pageCount() const;

private:
    void paint(QPrinter* printer);
    const rep::Document& doc_;
    QPrintPreviewWidget* preview_ = nullptr;
};

// The viewer that opens the preview window and returns when it is closed.
class DialogReportViewer : public rep::ReportViewer {
public:
    void preview(const rep::Document& doc, int zoomPercent) override;
};

// The system's default printer, each page on its own paper.
class SystemReportPrinter : public rep::ReportPrinter {
public:
    bool print(const rep::Document& doc, QString* error) override;
};

// Installs the preview window as the report viewer and the default printer as the report
// printer of the current session.
void installReportPreview();

} // namespace qv
