#include "screens/reports/previewdialog.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace qv {

ReportPreviewDialog::ReportPreviewDialog(const rep::Document& doc, int zoomPercent, QWidget* parent)
    : QPrintPreviewDialog(parent), doc_(doc)
{
    setObjectName(QStringLiteral("qvpreview"));
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Preview") : doc.title);
    QPrinter* p = printer();
    p->setPageLayout(QPageLayout(QPageSize(QSizeF(doc.page.width, doc.page.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                 doc.page.width > doc.page.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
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

void ReportPreviewDialog::paint(QPrinter* printer) { rep::paintDocument(*printer, doc_); }

void DialogReportViewer::preview(const rep::Document& doc, int zoomPercent)
{
    ReportPreviewDialog dialog(doc, zoomPercent);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void installReportPreview() { rep::setReportViewer(std::make_unique<DialogReportViewer>()); }

} // namespace qv
