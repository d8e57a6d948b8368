#pragma once
// Drawing a layout: the renderer walks the layout's rows, prints its bands into pages (page
// headings, group headers and footers with their sums and counts, detail rows, summary), and the
// pages are then painted with QPainter onto any paint device (PDF writer, printer, preview image)
// or read as text rows (CSV).
#include "reports/engine/reportlayout.h"

#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;

namespace qv::rep {

struct PageItem {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QRectF rect;          // points, on the page
    QString text;
    FontChoice font;
    int alignment = 0;    // 0 left, 1 right, 2 centre
    QImage image;
    double penWidth = 0.5;
    int row = 0;          // the printed band this item belongs to, numbered through the document
    bool fromData = false;   // a field's text read from the rows (no mask), not a caption or formatted number
};

struct Page {
    std::vector<PageItem> items;
    PageSetup paper;      // the page's size (its orientation: landscape when wider than high)
};

// A filled report: its pages, ready to paint.
struct Document {
    QString title;
    PageSetup page;
    std::vector<Page> pages;
    int rowCount = 0;     // printed bands
};

// Fills the layout from its rows. paged false: one page of any length (spreadsheet output):
// page headings and footers print once, page changes of group headers are ignored.
Document render(Layout& layout, bool paged = true);

// A text of a filled report as the spreadsheet output reads it: the printed band it belongs to
// (numbered through the report), its top and left on the page, the text, and whether it was read
// from the rows (see PageItem).
struct PlacedText {
    int row = 0;
    double top = 0, left = 0;
    QString text;
    bool fromData = false;
};

// The texts the layout prints filled from its rows on one page of any length (render(layout,
// false)), in print order, without laying out the pages: what its spreadsheet output is made of.
std::vector<PlacedText> renderTexts(Layout& layout);

// The pages of several documents one after another (a composite report); each page keeps the
// paper of its own layout.
Document compose(const std::vector<const Document*>& parts);

// Paints one page. `scale` is the device's units per point (its resolution / 72); `offset` is
// added to every position (device units).
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double scale, QPointF offset = {});

// The texts of a page, one entry per line (the texts at one height of one printed band) from top
// to bottom; the texts of a line in left to right order joined by one blank (blank texts and
// lines without text left out).
QStringList pageLines(const Document& doc, int pageIndex);

} // namespace qv::rep
