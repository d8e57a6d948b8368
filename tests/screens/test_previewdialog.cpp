// The report preview window: the pages of a filled report at the company's zoom, printing through
// the printer, and the viewer that the program installs for the engine.
#include "screens/reports/previewdialog.h"

#include "reports/pdftext.h"
#include "reports/engine/reportrender.h"

#include "reports/engine/reportoutput.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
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

// One page of `width` x `height` points with a text at its right and one at its foot.
Document onePage(double width, double height, const QString& name)
{
    Layout l(QStringLiteral("QuickRep1"));
    l.title = name;
    l.page.width = width;
    l.page.height = height;
    Band& b = l.addBand(QStringLiteral("title"), BandKind::Title, height - 80);
    b.add(Element::label(QStringLiteral("left"), 0, 0, name + QStringLiteral(" top")));
    b.add(Element::label(QStringLiteral("right"), width - 150, 0, QStringLiteral("Net Pay Due"), 90));
    b.add(Element::label(QStringLiteral("foot"), 0, height - 100, name + QStringLiteral(" foot")));
    return render(l);
}

// The width and height in points of each page of a PDF file, as pdfinfo reads them.
std::vector<QSizeF> pdfPageSizes(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), pdf});
    p.waitForFinished(30000);
    std::vector<QSizeF> out;
    const QRegularExpression re(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"), QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

// Prints the document through the preview window's printer into a PDF file.
QString printThroughPreview(const Document& doc, const QTemporaryDir& dir)
{
    ReportPreviewDialog dialog(doc, 100);
    QPrinter* printer = dialog.printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(doc.title + QStringLiteral(".pdf"));
    printer->setOutputFileName(file);
    dialog.previewWidget()->print();
    return file;
}

} // namespace

TEST(PreviewDialog, ALandscapeReportIsPreviewedAndPrintedOnALandscapePage)
{
    const Document doc = onePage(841.89, 595.28, QStringLiteral("Payslip"));
    ReportPreviewDialog dialog(doc, 100);
    const QRectF paper = dialog.printer()->pageLayout().fullRectPoints();
    EXPECT_NEAR(paper.width(), 842, 1);
    EXPECT_NEAR(paper.height(), 595, 1);
    EXPECT_EQ(dialog.pageCount(), 1);

    QTemporaryDir dir;
    const QString file = printThroughPreview(doc, dir);
    const auto sizes = pdfPageSizes(file);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 842, 1);
    EXPECT_NEAR(sizes[0].height(), 595, 1);
    // Nothing is cut off: the right edge and the foot are on the page.
    const QString text = qvtest::pdfPageLines(file, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Net Pay Due"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Payslip foot"))) << text.toStdString();

    // A portrait report stays portrait.
    ReportPreviewDialog upright(onePage(595.28, 841.89, QStringLiteral("List")), 100);
    EXPECT_NEAR(upright.printer()->pageLayout().fullRectPoints().width(), 595, 1);
    EXPECT_NEAR(upright.printer()->pageLayout().fullRectPoints().height(), 842, 1);
}

TEST(PreviewDialog, EachReportOfACompositeKeepsItsOrientation)
{
    const Document wide = onePage(841.89, 595.28, QStringLiteral("Wide"));
    const Document tall = onePage(595.28, 841.89, QStringLiteral("Tall"));
    Document both = compose({&wide, &tall});
    both.title = QStringLiteral("Both");
    // Printed (and written as PDF): each page on its own paper.
    QTemporaryDir dir;
    for (const QString& file : {printThroughPreview(both, dir), dir.filePath(QStringLiteral("written.pdf"))}) {
        if (!QFileInfo::exists(file)) {
            ASSERT_TRUE(writePdf(both, file));
        }
        const auto sizes = pdfPageSizes(file);
        ASSERT_EQ(sizes.size(), 2u) << file.toStdString();
        EXPECT_GT(sizes[0].width(), sizes[0].height()) << file.toStdString();
        EXPECT_LT(sizes[1].width(), sizes[1].height()) << file.toStdString();
        EXPECT_TRUE(qvtest::pdfPageLines(file, 2).join(QLatin1Char(' ')).contains(QStringLiteral("Tall foot"))) << file.toStdString();
    }
    // The preview shows both on one paper that holds each whole.
    ReportPreviewDialog dialog(both, 100);
    const QRectF paper = dialog.printer()->pageLayout().fullRectPoints();
    EXPECT_GE(paper.width(), 841);
    EXPECT_GE(paper.height(), 841);
    EXPECT_EQ(dialog.pageCount(), 2);
}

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
