/*
 * Shows a filled report in a print-preview window or sends it straight to the default printer,
 * using the same painting routine for both. installReportPreview hands one object for each job to
 * the report engine, which then calls them through its own interfaces.
 */
#include "screens/reports/previewdialog.h"

#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace qv {

// The dialog keeps a reference to the document, not a copy, so the document must outlive it. Paper
// and paint connection are set before updatePreview asks for the pages. Zoom needs the custom
// mode, with the percentage as a factor: 150 gives 1.5.
ReportPreviewDialog::ReportPreviewDialog(const rep::Document& doc, int zoomPercent, QWidget* parent)
    : QPrintPreviewDialog(parent), doc_(doc)
{
    setObjectName(QStringLiteral("qvpreview"));
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Preview") : doc.title);
    // The preview shows every page on one paper, the pages' own in their orientation.
    printer()->setPageLayout(rep::pageLayoutOf(rep::commonPaper(doc)));
    preview_ = findChild<QPrintPreviewWidget*>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paint);
    if (preview_) {
        preview_->setObjectName(QStringLiteral("previewpages"));
        preview_->updatePreview();
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview_->setZoomFactor(zoomPercent / 100.0);
    }
}

int ReportPreviewDialog::pageCount() const { return preview_ ? preview_->pageCount() : 0; }

// Runs for the preview and again when the operator prints from the dialog, so the target is told
// apart by its paint engine on each call.
void ReportPreviewDialog::paint(QPrinter* printer)
{
    // The preview records the pages on the one paper it shows; a printer takes each page's own.
    const bool previewing = printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
    const rep::PageSetup paper = rep::commonPaper(doc_);
    rep::paintDocument(*printer, doc_, previewing ? &paper : nullptr);
}

void DialogReportViewer::preview(const rep::Document& doc, int zoomPercent)
{
    ReportPreviewDialog dialog(doc, zoomPercent);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

// Fails early without a default printer, and otherwise judges the result by the printer's state
// after painting. The error text is optional, so a null pointer is accepted. The first page's
// paper is set before painting starts; a document with no pages leaves the printer's own layout.
bool SystemReportPrinter::print(const rep::Document& doc, QString* error)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        if (error) *error = QStringLiteral("No printer is installed");
        return false;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(doc.title);
    if (!doc.pages.empty()) printer.setPageLayout(rep::pageLayoutOf(doc.pages.front().paper));
    rep::paintDocument(printer, doc);
    if (printer.printerState() == QPrinter::Error) {
        if (error) *error = QStringLiteral("The printer ") + printer.printerName() + QStringLiteral(" could not print the report");
        return false;
    }
    return true;
}

void installReportPreview()
{
    rep::setReportViewer(std::make_unique<DialogReportViewer>());
    rep::setReportPrinter(std::make_unique<SystemReportPrinter>());
}

} // namespace qv
