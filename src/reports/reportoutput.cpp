#include "reports/reportoutput.h"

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

QByteArray toCp1252(const QString& text)
{
    // The characters of 0x80..0x9F; 0 where the code page has none.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] && high[i] == u) {
                c = char(0x80 + i);
                break;
            }
        out.append(c);
    }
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
    // Columns: every distinct left position of a text of the document, left to right.
    // Lines: every printed band, and within it every distinct height of its texts, in that order;
    // the texts of a line in document order. (Sorted vectors rather than ordered maps: a sheet of
    // some thousand lines has hundreds of thousands of texts.)
    struct Text {
        int row;
        double top;
        const PageItem* item;
    };
    std::vector<double> lefts;
    std::vector<Text> texts;
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items) {
            if (it.kind != PageItem::Kind::Text) continue;
            lefts.push_back(it.rect.left());
            texts.push_back({it.row, it.rect.top(), &it});
        }
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    const auto before = [](const Text& a, const Text& b) { return a.row != b.row ? a.row < b.row : a.top < b.top; };
    if (!std::is_sorted(texts.begin(), texts.end(), before)) std::stable_sort(texts.begin(), texts.end(), before);
    QByteArray out;
    std::vector<QString> cells(lefts.size());
    QString line;
    for (size_t i = 0; i < texts.size();) {
        for (QString& c : cells) c.clear();
        size_t j = i;
        for (; j < texts.size() && texts[j].row == texts[i].row && texts[j].top == texts[i].top; ++j) {
            // where two texts share a cell the first printed is kept
            const double left = texts[j].item->rect.left();
            QString& cell = cells[size_t(std::lower_bound(lefts.begin(), lefts.end(), left) - lefts.begin())];
            if (cell.isEmpty()) cell = texts[j].item->fromData ? csvDataCell(texts[j].item->text) : texts[j].item->text;
        }
        line.clear();
        for (size_t k = 0; k < cells.size(); ++k) {
            if (k) line += QLatin1Char(',');
            // A quote inside a cell is doubled, so the cell reads back whole.
            line += QLatin1Char('"');
            if (cells[k].contains(QLatin1Char('"'))) line += QString(cells[k]).replace(QLatin1Char('"'), QStringLiteral("\"\""));
            else line += cells[k];
            line += QLatin1Char('"');
        }
        out += toCp1252(line);
        out += "\r\n";
        i = j;
    }
    return out;
}

bool writeCsv(const Document& doc, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(csvBytes(doc));
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace qv::rep
