// The report preview window: the pages of a filled report at the company's zoom, printing through
// the printer, and the viewer that the program installs for the engine.
#include "screens/reports/previewdialog.h"

#include "reports/pdftext.h"
#include "reports/reportrender.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rep;

namespace {

Document twoPages()
{
    Layout l(QStringLiteral("QuickRep1"));
    l.title = QStringLiteral("Staff List");
    l.page.height = 120;
    l.page.topMargin = l.page.bottomMargin = 10;
    MemoryRows rows{{QStringLiteral("name")}};
    for (int i = 1; i <= 8; ++i) rows.append({QStringLiteral("Person %1").arg(i)});
    l.rows = &rows;
    l.addBand(QStringLiteral("ph"), BandKind::PageHeader, 20).add(Element::label(QStringLiteral("t"), 0, 0, QStringLiteral("Staff List")));
    l.addBand(QStringLiteral("d"), BandKind::Detail, 14).add(Element::text(QStringLiteral("n"), 0, 0, QStringLiteral("name")));
    return render(l);
}

} // namespace

TEST(PreviewDialog, ShowsThePagesAtTheZoomAndPrints)
{
    const Document doc = twoPages();
    ASSERT_EQ(doc.pages.size(), 2u);
    for (int zoom : {100, 150, 200}) {
        ReportPreviewDialog dialog(doc, zoom);
        ASSERT_NE(dialog.previewWidget(), nullptr);
        EXPECT_EQ(dialog.pageCount(), 2);
        EXPECT_DOUBLE_EQ(dialog.previewWidget()->zoomFactor(), zoom / 100.0);
        EXPECT_EQ(dialog.previewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    }
    // Printing goes through a printer; a PDF printer shows what was printed.
    QTemporaryDir dir;
    ReportPreviewDialog dialog(doc, 100);
    QPrinter* printer = dialog.printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    printer->setOutputFileName(file);
    dialog.previewWidget()->print();
    EXPECT_EQ(qvtest::pdfPageCount(file), 2);
    EXPECT_EQ(qvtest::pdfPageLines(file, 2), pageLines(doc, 1));
}

TEST(PreviewDialog, InstalledViewerReturnsWhenClosed)
{
    installReportPreview();
    ASSERT_NE(reportViewer(), nullptr);
    const Document doc = twoPages();
    int seenPages = -1;
    bool maximised = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        seenPages = d->pageCount();
        maximised = d->windowState() & Qt::WindowMaximized;
        d->reject();
    });
    EXPECT_TRUE(previewDocument(doc, 150));
    EXPECT_EQ(seenPages, 2);
    EXPECT_TRUE(maximised);
}
