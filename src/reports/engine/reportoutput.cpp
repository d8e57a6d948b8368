#include "reports/engine/reportoutput.h"

#include <QRegularExpression>

#include "common/session.h"

#include <QFile>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace qv::rep {

namespace {

struct ViewerSlot {
    std::unique_ptr<ReportViewer> viewer;
    std::unique_ptr<ReportPrinter> printer;
};

ViewerSlot& slot() { return currentSession().kept<ViewerSlot>(); }

} // namespace

void setReportViewer(std::unique_ptr<ReportViewer> viewer) { slot().viewer = std::move(viewer); }

ReportViewer* reportViewer() { return slot().viewer.get(); }

bool previewDocument(const Document& doc, int zoomPercent)
{
    ReportViewer* v = reportViewer();
    if (!v) return false;
    v->preview(doc, zoomPercent);
    return true;
}

void setReportPrinter(std::unique_ptr<ReportPrinter> printer) { slot().printer = std::move(printer); }

ReportPrinter* reportPrinter() { return slot().printer.get(); }

bool printDocument(const Document& doc, QString* error)
{
    ReportPrinter* p = reportPrinter();
    if (!p) {
        if (error) *error = QStringLiteral("There is no printer to print the report on");
        return false;
    }
    return p->print(doc, error);
}

QPageLayout pageLayoutOf(const PageSetup& paper)
{
    const bool landscape = paper.width > paper.height;
    const QSizeF upright = landscape ? QSizeF(paper.height, paper.width) : QSizeF(paper.width, paper.height);
    return QPageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

PageSetup commonPaper(const Document& doc)
{
    if (doc.pages.empty()) return doc.page;
    PageSetup paper = doc.pages.front().paper;
    for (const Page& p : doc.pages) {
        paper.width = std::max(paper.width, p.paper.width);
        paper.height = std::max(paper.height, p.paper.height);
    }
    return paper;
}

void paintDocument(QPagedPaintDevice& device, const Document& doc, const PageSetup* onePaper)
{
    auto paperOf = [&](int i) {
        if (onePaper) return *onePaper;
        return i < int(doc.pages.size()) ? doc.pages[size_t(i)].paper : doc.page;
    };
    device.setPageLayout(pageLayoutOf(paperOf(0)));
    QPainter painter(&device);
    const double scale = device.logicalDpiX() / 72.0;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        if (i > 0) {
            const QPageLayout next = pageLayoutOf(paperOf(i));
            if (!next.isEquivalentTo(device.pageLayout())) device.setPageLayout(next);
            device.newPage();
        }
        paintPage(painter, doc, i, scale);
    }
    painter.end();
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Quorin"));
        paintDocument(writer, doc);
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

// The characters of 0x80..0x9F; 0 where the code page has none.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char cp1252Of(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == u) return char(0x80 + i);
    return '?';
}

// Writes a cell of the spreadsheet form at p: the text in code page 1252 in double quotes, a quote
// inside doubled, so the cell reads back whole. Returns the end; p has room for 2 * size + 2.
char* putCsvCell(char* p, const QString& text)
{
    *p++ = '"';
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const char c = u < 0x80 ? char(u) : cp1252Of(u);
        *p++ = c;
        if (c == '"') *p++ = '"';
    }
    *p++ = '"';
    return p;
}

// False when csvDataCell() gives the text back as it is by its first character alone (most
// texts: no copy made of them).
bool mayNeedGuard(const QString& text)
{
    if (text.isEmpty()) return false;
    const char16_t c = text.front().unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// The spreadsheet form of the texts of a filled report (see csvBytes).
QByteArray csvOf(std::vector<PlacedText>& texts)
{
    // Columns: every distinct left position of a text of the document, left to right.
    // Lines: every printed band, and within it every distinct height of its texts, in that order;
    // the texts of a line in document order. (Sorted vectors rather than ordered maps: a sheet of
    // some thousand lines has hundreds of thousands of texts; the positions are few, so each is
    // looked for among those already seen before it is added.)
    std::vector<double> lefts;
    for (const PlacedText& t : texts) {
        const auto at = std::lower_bound(lefts.begin(), lefts.end(), t.left);
        if (at == lefts.end() || *at != t.left) lefts.insert(at, t.left);
    }
    const auto before = [](const PlacedText& a, const PlacedText& b) { return a.row != b.row ? a.row < b.row : a.top < b.top; };
    if (!std::is_sorted(texts.begin(), texts.end(), before)) std::stable_sort(texts.begin(), texts.end(), before);
    QByteArray out;
    std::vector<const QString*> cells(lefts.size());
    std::vector<QString> guarded(lefts.size());
    for (size_t i = 0; i < texts.size();) {
        std::fill(cells.begin(), cells.end(), nullptr);
        size_t j = i;
        for (; j < texts.size() && texts[j].row == texts[i].row && texts[j].top == texts[i].top; ++j) {
            // where two texts share a cell the first printed is kept
            const size_t k = size_t(std::lower_bound(lefts.begin(), lefts.end(), texts[j].left) - lefts.begin());
            if (cells[k] && !cells[k]->isEmpty()) continue;
            if (texts[j].fromData && mayNeedGuard(texts[j].text)) {
                guarded[k] = csvDataCell(texts[j].text);
                cells[k] = &guarded[k];
            } else {
                cells[k] = &texts[j].text;
            }
        }
        // The line is written into room made for it at once (every character a doubled quote at
        // most), then cut to what it took.
        qsizetype room = 2;
        for (const QString* cell : cells) room += 3 + (cell ? 2 * cell->size() : 0);
        const qsizetype at = out.size();
        out.resize(at + room);
        char* const start = out.data() + at;
        char* p = start;
        for (size_t k = 0; k < cells.size(); ++k) {
            if (k) *p++ = ',';
            p = cells[k] ? putCsvCell(p, *cells[k]) : putCsvCell(p, QString());
        }
        *p++ = '\r';
        *p++ = '\n';
        out.truncate(at + (p - start));
        i = j;
    }
    return out;
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) out.append(cp1252Of(ch.unicode()));
    return out;
}

QString csvDataCell(const QString& text)
{
    // A text from the rows that a spreadsheet would take as a formula ("=SUM(A1)", "-Ndlovu",
    // "@cmd") is written after an apostrophe, so that it reads back as the text it is; a number
    // ("-5.00", "+263771234567") and a sign standing alone ("-", a blank amount) are written as they
    // stand.
    if (text.isEmpty()) return text;
    const QChar first = text.at(0);
    const bool sign = first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@');
    const bool risky = first == QLatin1Char('=') || (sign && text.size() > 1) || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    if (!risky) return text;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)$"));
    if (number.match(text).hasMatch()) return text;
    return QLatin1Char('\'') + text;
}

QByteArray csvBytes(const Document& doc)
{
    std::vector<PlacedText> texts;
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.kind == PageItem::Kind::Text) texts.push_back({it.row, it.rect.top(), it.rect.left(), it.text, it.fromData});
    return csvOf(texts);
}

QByteArray csvBytes(Layout& layout)
{
    std::vector<PlacedText> texts = renderTexts(layout);
    return csvOf(texts);
}

bool writeCsv(const Document& doc, const QString& path, QString* error) { return saveBytes(csvBytes(doc), path, error); }

bool writeCsv(Layout& layout, const QString& path, QString* error) { return saveBytes(csvBytes(layout), path, error); }

} // namespace qv::rep
