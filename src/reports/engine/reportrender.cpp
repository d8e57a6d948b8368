/*
 * Turns a layout and its rows into positioned items on pages, and paints or reads back such pages.
 * A renderer sorts the layout's bands by kind, then walks the rows a single time, closing and
 * opening groups as their keys change and moving a height down the page as each band prints. Bands
 * end up either in the pages of a document or, for spreadsheet output, in a flat list of texts,
 * with the same row numbers and heights as an unpaged document. Finished documents can be joined,
 * painted at a chosen scale, or read back as lines of text.
 */
#include "reports/engine/reportrender.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace qv::rep {

namespace {

// In texts() a null string means the element is not printed, so a field with a blank value has to
// come out as an empty string to keep its place.
QString nonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// A running sum or count of a footer or summary element.
struct Accumulator {
    Element* element = nullptr;
    int level = -1;          // group level it belongs to; -1: the whole report
    long double sum = 0;
    // Goes up on every row for a Sum as well; only a Count prints it.
    long long count = 0;
};

// Holds the state of one pass: run() moves the document out at its end, so a Renderer serves a
// single run. It keeps pointers to the layout's bands and elements, so neither list may be changed
// while it lives.
class Renderer {
public:
    // Bands keep their layout order within a kind, so the first enabled group header is the
    // outermost group, level 0. Disabled bands are left out here and so take no height and keep no
    // totals.
    Renderer(Layout& layout, bool paged, std::vector<PlacedText>* texts = nullptr) : layout_(layout), paged_(paged), sink_(texts)
    {
        // Rows kept in memory are read by the place of each field, looked up once per element.
        memRows_ = dynamic_cast<const MemoryRows*>(layout.rows);
        doc_.title = layout.title;
        doc_.page = layout.page;
        for (Band& b : layout.bands) {
            if (!b.enabled) continue;
            switch (b.kind) {
            case BandKind::Title: titles_.push_back(&b); break;
            case BandKind::PageHeader: pageHeaders_.push_back(&b); break;
            case BandKind::ColumnHeader: columnHeaders_.push_back(&b); break;
            case BandKind::GroupHeader: groups_.push_back(&b); break;
            case BandKind::Detail: details_.push_back(&b); break;
            case BandKind::GroupFooter: break;
            case BandKind::Summary: summaries_.push_back(&b); break;
            case BandKind::PageFooter: pageFooters_.push_back(&b); break;
            }
        }
        // A second pass, since a footer finds its group by name and may stand before it in the
        // layout. A footer that names no enabled group lands in no list and is not printed.
        footers_.resize(groups_.size());
        for (Band& b : layout.bands) {
            if (!b.enabled || b.kind != BandKind::GroupFooter) continue;
            for (size_t g = 0; g < groups_.size(); ++g)
                if (groups_[g]->name == b.footerOf) footers_[g].push_back(&b);
        }
        // Accumulators of footers (their group) and of the summary and page footers (the report).
        for (size_t g = 0; g < footers_.size(); ++g)
            for (Band* b : footers_[g]) addAccumulators(*b, int(g));
        // Level -1 is below every group, so the reset in openGroup() passes these by and they run
        // over the whole report.
        for (Band* b : summaries_) addAccumulators(*b, -1);
        for (Band* b : pageFooters_) addAccumulators(*b, -1);
        for (Band* b : pageHeaders_) addAccumulators(*b, -1);
        headerTexts_.resize(groups_.size());
        footerHeight_ = 0;
        for (Band* b : pageFooters_) footerHeight_ += b->height;
    }

    // Without rows no group opens, but headers, summary and page footers still print, with sums
    // and counts at zero.
    Document run()
    {
        startPage();
        RowSource* rows = layout_.rows;
        std::vector<QVariant> keys(groups_.size());
        bool firstRow = true;
        if (rows) {
            for (rows->first(); !rows->eof(); rows->next()) {
                // The outermost group whose key changed; every group inside it changes too.
                size_t changed = groups_.size();
                for (size_t g = 0; g < groups_.size(); ++g) {
                    const QVariant key = groupKey(*groups_[g], *rows);
                    if (firstRow || key != keys[g]) {
                        changed = std::min(changed, g);
                    }
                }
                // Footers come first, while the sums still belong to the old group; openGroup()
                // clears them. Example: of groups 0, 1 and 2 only the key of 1 changes, so
                // `changed` is 1, footers print for 2 and then 1, and headers for 1 and then 2.
                if (!firstRow && changed < groups_.size()) closeGroups(changed);
                for (size_t g = (firstRow ? 0 : changed); g < groups_.size(); ++g) {
                    keys[g] = groupKey(*groups_[g], *rows);
                    openGroup(g, *rows);
                }
                firstRow = false;
                // Printed before the row is added to the sums: when a row starts on a new page,
                // the footer of the page left behind totals only the rows before it.
                for (Band* d : details_) place(*d, rows);
                accumulate(*rows);
                snapshotFooterFields(*rows);
            }
        }
        // firstRow is still true when there were no rows, and then no group is open. Closing them
        // all leaves openGroups_ at 0, so a page break before the summary repeats no group
        // headers.
        if (!firstRow) closeGroups(0);
        for (Band* s : summaries_) place(*s, nullptr);
        endPage();
        return std::move(doc_);
    }

private:
    // A Sum or Count in a title, group header or detail band gets no accumulator; its text then
    // stays null and it is not printed.
    void addAccumulators(Band& b, int level)
    {
        for (Element& e : b.elements)
            if (e.kind == ElementKind::Sum || e.kind == ElementKind::Count) {
                Accumulator a;
                a.element = &e;
                a.level = level;
                accs_.push_back(a);
            }
    }

    static QVariant groupKey(const Band& b, const RowSource& rows)
    {
        if (b.groupKey) return b.groupKey(rows);
        return rows.value(b.groupField);
    }

    // The lowest point a band may reach. On paper 842 high with a bottom margin of 36 and page
    // footers of 20 together, that is 786. Unpaged output has no limit and stays on one page.
    double bottomLimit() const
    {
        if (!paged_) return std::numeric_limits<double>::max();
        return doc_.page.height - doc_.page.bottomMargin - footerHeight_;
    }

    // The page number goes up before any band prints, so headers already show the new number.
    // Titles print on page 1 alone, above the page headers.
    void startPage()
    {
        doc_.pages.emplace_back();
        doc_.pages.back().paper = doc_.page;
        y_ = doc_.page.topMargin;
        ++pageNo_;
        if (pageNo_ == 1)
            for (Band* t : titles_) printBand(*t, nullptr);
        for (Band* h : pageHeaders_) printBand(*h, nullptr);
        for (Band* h : columnHeaders_) printBand(*h, nullptr);
        // Groups that go on from the previous page get their headers again.
        for (size_t g = 0; g < openGroups_; ++g)
            if (groups_[g]->reprintOnNewPage) printBand(*groups_[g], nullptr, &headerTexts_[g]);
        // Breaks are taken only when y_ is past this mark. A band too high for any page therefore
        // prints on a fresh page as it is, instead of leaving a page with nothing but headers
        // behind it.
        contentStart_ = y_;
    }

    // Paged footers stand at a fixed height above the bottom margin, however full the page is;
    // unpaged ones follow the last band. y_ is set before each one because printBand() prints
    // there.
    void endPage()
    {
        if (doc_.pages.empty()) return;
        double y = paged_ ? doc_.page.height - doc_.page.bottomMargin - footerHeight_ : y_;
        for (Band* f : pageFooters_) {
            y_ = y;
            printBand(*f, nullptr);
            y += f->height;
        }
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // With the limit at 786, a band 14 high at 780 would end at 794 and moves to a new page; at
    // 772 it ends at exactly 786 and stays.
    void place(Band& b, RowSource* rows)
    {
        if (paged_ && y_ + b.height > bottomLimit() && y_ > contentStart_) newPage();
        printBand(b, rows);
    }

    // The header's texts are made after any page break and kept in headerTexts_, because
    // startPage() has no row to read them from when it repeats the header on later pages.
    void openGroup(size_t g, RowSource& rows)
    {
        Band& b = *groups_[g];
        for (Accumulator& a : accs_)
            if (a.level >= int(g)) {
                a.sum = 0;
                a.count = 0;
            }
        // A group that would open right below the page's headers is already at the top, so no
        // break is forced and no empty page arises.
        if (paged_ && b.forceNewPage && y_ > contentStart_) {
            openGroups_ = g;   // the new page repeats only the groups outside this one
            newPage();
        }
        // After a forced break y_ equals contentStart_, so this cannot break a second time.
        if (paged_ && y_ + b.height > bottomLimit() && y_ > contentStart_) {
            openGroups_ = g;
            newPage();
        }
        headerTexts_[g] = texts(b, &rows);
        printBand(b, &rows, &headerTexts_[g]);
        openGroups_ = g + 1;
    }

    void closeGroups(size_t from)
    {
        // Innermost group first. The test uses g before it is lowered, so with three groups and
        // `from` 1 it handles 2, then 1, and stops; `from` 0 ends without a wrong index although g
        // is unsigned.
        for (size_t g = groups_.size(); g-- > from;) {
            // A group counts as open until its last footer has printed, so a footer moved to a new
            // page still gets the reprinted header of its group above it.
            openGroups_ = g + 1;
            for (Band* f : footers_[g]) {
                if (paged_ && y_ + f->height > bottomLimit() && y_ > contentStart_) {
                    openGroups_ = g + 1;
                    newPage();
                }
                printBand(*f, nullptr);
            }
            openGroups_ = g;
        }
    }

    void accumulate(const RowSource& rows)
    {
        for (Accumulator& a : accs_) {
            ++a.count;
            if (a.element->kind == ElementKind::Sum) {
                if (!a.element->calc && &rows == memRows_) {
                    // Rows in memory: the value at the field's place, looked up once per element.
                    const int at = fieldAt(*a.element);
                    // A field the rows lack adds nothing, and a value that is no number adds 0.
                    if (at >= 0) a.sum += memRows_->valueAt(at).toDouble();
                    continue;
                }
                const QVariant v = a.element->calc ? a.element->calc(rows) : rows.value(a.element->field);
                a.sum += v.toDouble();
            }
        }
    }

    // Field elements of footers and of the summary show the last row of their group.
    void snapshotFooterFields(const RowSource& rows)
    {
        // Taken after every row, because a footer prints only when the rows already stand on the
        // next group's first row or at their end.
        for (auto& fs : footers_)
            for (Band* b : fs)
                for (Element& e : b->elements)
                    if (e.kind == ElementKind::Field) lastRow_[&e] = displayText(e.calc ? e.calc(rows) : rows.value(e.field), e.mask);
        for (Band* b : summaries_)
            for (Element& e : b->elements)
                if (e.kind == ElementKind::Field) lastRow_[&e] = displayText(e.calc ? e.calc(rows) : rows.value(e.field), e.mask);
    }

    const Accumulator* accumulatorOf(const Element* e) const
    {
        for (const Accumulator& a : accs_)
            if (a.element == e) return &a;
        return nullptr;
    }

    // The texts of a band's elements on the current row (index parallel to band.elements; an
    // element not printed has a null text).
    std::vector<QString> texts(Band& b, RowSource* rows)
    {
        std::vector<QString> out(b.elements.size());
        for (size_t i = 0; i < b.elements.size(); ++i) {
            const Element& e = b.elements[i];
            if (!e.enabled) continue;
            // Without a row the condition cannot be asked, so titles, footers and the summary
            // print the element regardless. Repeated group headers use texts for which it was
            // already asked.
            if (e.printIf && rows && !e.printIf(*rows)) continue;
            switch (e.kind) {
            case ElementKind::Label: out[i] = e.caption.isNull() ? QStringLiteral("") : e.caption; break;
            case ElementKind::Field:
                if (rows && !rows->eof()) {
                    if (!e.calc && rows == memRows_) {
                        const int at = fieldAt(e);
                        out[i] = nonNull(displayText(at < 0 ? QVariant() : memRows_->valueAt(at), e.mask));
                    } else {
                        out[i] = nonNull(displayText(e.calc ? e.calc(*rows) : rows->value(e.field), e.mask));
                    }
                }
                else {
                    // No row to read: group footers and the summary take the text saved from the
                    // last row. Fields of other bands are not saved and come out blank.
                    const auto it = lastRow_.find(&e);
                    out[i] = it == lastRow_.end() ? QStringLiteral("") : it->second;
                }
                break;
            case ElementKind::Sum:
                if (const Accumulator* a = accumulatorOf(&e)) out[i] = displayText(double(a->sum), e.mask);
                break;
            case ElementKind::Count:
                if (const Accumulator* a = accumulatorOf(&e)) out[i] = e.caption + QString::number(a->count);
                break;
            case ElementKind::PageNumber: out[i] = e.caption + QString::number(pageNo_); break;
            // Kinds without a text, such as lines and images, still need an entry that is not
            // null, or printBand() would skip them.
            default: out[i] = QStringLiteral(""); break;
            }
        }
        return out;
    }

    // The place of an element's field in the rows kept in memory (-1 when they have none).
    int fieldAt(const Element& e)
    {
        // -1 is remembered too, so a missing field is searched for just once.
        const auto it = fieldAt_.find(&e);
        if (it != fieldAt_.end()) return it->second;
        const int at = memRows_->fieldIndex(e.field);
        fieldAt_.emplace(&e, at);
        return at;
    }

    // Prints at y_ and moves it down by the band's full height, even if none of its elements show.
    // Each printing takes a new row number, also when only texts are gathered, so both outputs
    // tell the same rows apart.
    void printBand(Band& b, RowSource* rows, const std::vector<QString>* given = nullptr)
    {
        std::vector<QString> own;
        // Texts handed in are used only when there is one per element, since both lists are read
        // with the same index.
        if (!given || given->size() != b.elements.size()) own = texts(b, rows);
        const std::vector<QString>& t = given && given->size() == b.elements.size() ? *given : own;
        const int row = doc_.rowCount++;
        const double x0 = doc_.page.leftMargin;
        if (sink_) {
            // Only the texts, as the spreadsheet output reads them.
            for (size_t i = 0; i < b.elements.size(); ++i) {
                const Element& e = b.elements[i];
                if (t[i].isNull() || e.kind == ElementKind::Line || e.kind == ElementKind::Rect || e.kind == ElementKind::Image) continue;
                sink_->push_back({row, y_ + e.top, x0 + e.left, t[i], e.kind == ElementKind::Field && e.mask.isEmpty()});
            }
            y_ += b.height;
            return;
        }
        Page& page = doc_.pages.back();
        for (size_t i = 0; i < b.elements.size(); ++i) {
            const Element& e = b.elements[i];
            if (t[i].isNull()) continue;
            PageItem item;
            // In points from the page's top left corner, margins included; paintPage() scales it
            // to the device.
            item.rect = QRectF(x0 + e.left, y_ + e.top, e.width, e.height);
            item.row = row;
            item.penWidth = e.penWidth;
            switch (e.kind) {
            case ElementKind::Line: item.kind = PageItem::Kind::Line; break;
            case ElementKind::Rect: item.kind = PageItem::Kind::Rect; break;
            case ElementKind::Image:
                item.kind = PageItem::Kind::Image;
                item.image = e.image;
                if (item.image.isNull()) continue;
                break;
            default:
                item.kind = PageItem::Kind::Text;
                // A text of the rows; a masked field is a formatted number, written as it is.
                item.fromData = e.kind == ElementKind::Field && e.mask.isEmpty();
                item.text = t[i];
                item.font = e.font;
                item.alignment = e.alignment;
                break;
            }
            page.items.push_back(std::move(item));
        }
        y_ += b.height;
    }

    Layout& layout_;
    bool paged_;
    // Not owned; when set, texts go here and the pages get no items.
    std::vector<PlacedText>* sink_ = nullptr;
    const MemoryRows* memRows_ = nullptr;
    std::unordered_map<const Element*, int> fieldAt_;
    Document doc_;
    std::vector<Band*> titles_, pageHeaders_, columnHeaders_, groups_, details_, summaries_, pageFooters_;
    std::vector<std::vector<Band*>> footers_;
    std::vector<Accumulator> accs_;
    std::map<const Element*, QString> lastRow_;
    std::vector<std::vector<QString>> headerTexts_;
    // How many groups, from the outermost, get their headers repeated by startPage(). It has to be
    // right before newPage() is called, which is why openGroup() and closeGroups() set it first.
    size_t openGroups_ = 0;
    double y_ = 0, contentStart_ = 0, footerHeight_ = 0;
    int pageNo_ = 0;
};

} // namespace

Document render(Layout& layout, bool paged)
{
    Renderer r(layout, paged);
    return r.run();
}

// Runs unpaged, so row numbers and heights match those of render(layout, false); the document that
// run() returns is dropped.
std::vector<PlacedText> renderTexts(Layout& layout)
{
    std::vector<PlacedText> texts;
    if (const auto* mem = dynamic_cast<const MemoryRows*>(layout.rows)) {
        // Room for a text of every element of the detail bands on every row.
        size_t perRow = 0;
        for (const Band& b : layout.bands)
            if (b.enabled && b.kind == BandKind::Detail) perRow += b.elements.size();
        // Only a starting size: the 64 is for texts outside the detail bands, and the list grows
        // if that is too little.
        texts.reserve(size_t(mem->count()) * perRow + 64);
    }
    Renderer r(layout, false, &texts);
    r.run();
    return texts;
}

// Title and default paper come from the first part that is not null, while each page keeps its own
// paper. Row numbers are shifted so that rows of different parts stay apart: after a part with 40
// rows (0 to 39), row 0 of the next becomes 40.
Document compose(const std::vector<const Document*>& parts)
{
    Document out;
    bool first = true;
    for (const Document* d : parts) {
        if (!d) continue;
        if (first) {
            out.title = d->title;
            out.page = d->page;
            first = false;
        }
        for (const Page& p : d->pages) {
            Page copy = p;
            for (PageItem& it : copy.items) it.row += out.rowCount;
            out.pages.push_back(std::move(copy));
        }
        out.rowCount += d->rowCount;
    }
    return out;
}

namespace {

// The families the layouts name are drawn in the metric-compatible families that the installation
// brings (scripts/setup.sh installs them), asked for by name: a page is set the same on every machine,
// whatever other fonts it has. A family with no such stand-in, or whose stand-in is missing, is asked
// for as named.
QString drawnFamily(const QString& named)
{
    // A choice is kept for the rest of the program's run, so a font installed later is not noticed
    // for a family already asked for.
    static QHash<QString, QString> chosen;
    const auto known = chosen.constFind(named);
    if (known != chosen.constEnd())
        return *known;
    static const std::pair<const char*, const char*> standIns[] = {
        {"arial", "Liberation Sans"},      {"helvetica", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},     {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
    };
    QString family = named;
    const QString key = named.trimmed().toLower();
    for (const auto& [name, standIn] : standIns) {
        if (key == QLatin1String(name)) {
            if (QFontDatabase::hasFamily(QLatin1String(standIn)))
                family = QLatin1String(standIn);
            break;
        }
    }
    chosen.insert(named, family);
    return family;
}

} // namespace

// `scale` is device units per point and `offset` is already in device units. At 300 dots per inch
// the scale is 300 / 72, so an item 72 points from the left lands 300 units from the offset. A
// page index out of range paints nothing.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double scale, QPointF offset)
{
    if (pageIndex < 0 || pageIndex >= int(doc.pages.size())) return;
    auto r = [&](const QRectF& rc) {
        return QRectF(offset.x() + rc.left() * scale, offset.y() + rc.top() * scale, rc.width() * scale, rc.height() * scale);
    };
    painter.save();
    for (const PageItem& it : doc.pages[size_t(pageIndex)].items) {
        const QRectF rc = r(it.rect);
        switch (it.kind) {
        case PageItem::Kind::Text: {
            QFont f(drawnFamily(it.font.family));
            // Not multiplied by `scale`: Qt converts point sizes by the resolution of the device
            // itself, which agrees with the boxes when the scale is that resolution over 72, as
            // paintDocument() passes it.
            f.setPointSizeF(it.font.pointSize);
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            // No ligatures: every character stays a character of its own in the PDF text.
            f.setStyleStrategy(QFont::PreferNoShaping);
            painter.setFont(f);
            painter.setPen(Qt::black);
            const int h = it.alignment == 1 ? Qt::AlignRight : it.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
            // A text wider than its box runs on past the edge instead of being cut or wrapped.
            painter.drawText(rc, h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            break;
        }
        case PageItem::Kind::Line: {
            painter.setPen(QPen(Qt::black, it.penWidth * scale));
            // Lines are level or upright, never slanted: without height the line runs along the
            // top of the box, with height it runs down the left edge and the width is ignored.
            if (it.rect.height() <= 0)
                painter.drawLine(QPointF(rc.left(), rc.top()), QPointF(rc.right(), rc.top()));
            else
                painter.drawLine(QPointF(rc.left(), rc.top()), QPointF(rc.left(), rc.bottom()));
            break;
        }
        case PageItem::Kind::Rect:
            painter.setPen(QPen(Qt::black, it.penWidth * scale));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rc);
            break;
        case PageItem::Kind::Image: painter.drawImage(rc, it.image); break;
        }
    }
    painter.restore();
}

// Texts share a line only when height and row number are both equal, so two bands printed at the
// same height stay apart. Lines are ordered by height, then by row. Example: "12.00" at left 300
// and "Total" at left 50 in one row give "Total 12.00". Blank texts are left out.
QStringList pageLines(const Document& doc, int pageIndex)
{
    QStringList out;
    if (pageIndex < 0 || pageIndex >= int(doc.pages.size())) return out;
    // A line of the page: the texts at one height, in print order.
    std::map<std::pair<double, int>, std::vector<const PageItem*>> byLine;
    for (const PageItem& it : doc.pages[size_t(pageIndex)].items)
        if (it.kind == PageItem::Kind::Text && !it.text.trimmed().isEmpty()) byLine[{it.rect.top(), it.row}].push_back(&it);
    for (auto& [key, items] : byLine) {
        // Stable, so texts at the same left position keep their print order.
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
        QStringList parts;
        for (const PageItem* it : items) parts << it->text.trimmed();
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace qv::rep
