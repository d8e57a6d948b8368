#pragma once
// Where a filled report goes: the preview (through a viewer that the program installs: the
// preview dialog of the screens; tests install their own, so no window is needed), a printer or
// PDF writer (painted with QPainter), or a comma-separated file in the established spreadsheet
// form: code page 1252, every cell in double quotes (a quote inside doubled), one line per printed
// row (each height of a band's texts a line of its own) and one column per distinct horizontal
// position of the report (where two texts share a cell the first printed is kept), CR LF line ends.
#include "reports/engine/reportrender.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPagedPaintDevice;

namespace qv::rep {

// Shows a filled report. preview() returns when the operator has closed it.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    virtual void preview(const Document& doc, int zoomPercent) = 0;
};

// The viewer of the current session (common/session.h); nullptr until one is installed. A
// preview without a viewer shows nothing and is reported as not shown.
void setReportViewer(std::unique_ptr<ReportViewer> viewer);
ReportViewer* reportViewer();
// Previews through the installed viewer; false when there is none.
bool previewDocument(const Document& doc, int zoomPercent);

// Sends a filled report straight to a printer (a screen's Print key): through the printer the
// program installs (the system's default printer); tests install their own. printDocument is
// false, with the reason in `error`, when none is installed or the printer refused the job.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    virtual bool print(const Document& doc, QString* error) = 0;
};
void setReportPrinter(std::unique_ptr<ReportPrinter> printer);
ReportPrinter* reportPrinter();
bool printDocument(const Document& doc, QString* error = nullptr);

// The page layout of a paper: its size given upright with the orientation it is used in
// (landscape when wider than high), no margins. A size given as it lies with a landscape
// orientation would be turned back to upright by the device.
QPageLayout pageLayoutOf(const PageSetup& paper);

// Paints every page of the document on a paged device (printer, PDF writer), a new page between
// pages, each page on its own paper (size and orientation); with `onePaper` every page on that
// paper (a preview shows all its pages on one). A device that refuses to change its paper once
// painting has begun paints the page on the paper it has.
void paintDocument(QPagedPaintDevice& device, const Document& doc, const PageSetup* onePaper = nullptr);
// The one paper that holds every page of the document: the pages' own when they agree, else one
// as wide as the widest and as high as the highest.
PageSetup commonPaper(const Document& doc);

// Writes the document as a PDF file. False with the reason in `error` when the file cannot be
// written; a failed write leaves no file of that name.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// The text in code page 1252 (characters it lacks become "?").
QByteArray toCp1252(const QString& text);

// The spreadsheet form of a document (see above). A text read from the rows that begins like a
// formula ("=", "+", "-", "@", a tab or a return) and is not a number is written after an
// apostrophe (csvDataCell), so no reader takes it as a formula; captions are written as they are.
QByteArray csvBytes(const Document& doc);
QString csvDataCell(const QString& text);
// Writes it; false with the reason when the file cannot be written (nothing is left behind).
bool writeCsv(const Document& doc, const QString& path, QString* error = nullptr);
// The same of a layout filled from its rows (csvBytes(render(layout, false)), byte for byte),
// made from its texts alone (renderTexts) without laying out pages.
QByteArray csvBytes(Layout& layout);
bool writeCsv(Layout& layout, const QString& path, QString* error = nullptr);

} // namespace qv::rep
