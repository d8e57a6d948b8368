#include "screens/reports/previewdialog.h"

#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace qv {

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

void installReportPreview() { rep::setReportViewer(std::make_unique<DialogReportViewer>()); }

} // namespace qv
