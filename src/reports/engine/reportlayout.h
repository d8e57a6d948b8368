#pragma once
// A report layout as data: bands of labels, fields on a cursor, sums and counts, shapes and
// images, each with a position, a display mask and a print switch that a preparer may change at
// run time. A layout is drawn by the renderer (reportrender.h) into pages, which go to the
// preview, a PDF file or a CSV file (reportoutput.h).
//
// Positions and sizes are in points (1/72 inch) from the top left of the band (elements) or of
// the page (margins). Field names are lower case, as the code names them.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qv::rep {

// ---------------------------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------------------------

// The rows a layout prints, one detail band per row.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    // The value of a field of the current row; an invalid QVariant when the field is unknown.
    virtual QVariant value(const QString& field) const = 0;
};

// Rows kept in memory under a fixed list of fields.
class MemoryRows : public RowSource {
public:
    explicit MemoryRows(const QStringList& fields);
    // A row of values in the order of the fields (missing values read as invalid).
    void append(QVariantList row);
    int count() const { return int(rows_.size()); }
    int fieldIndex(const QString& field) const;   // -1 when unknown
    const QStringList& fields() const { return fields_; }
    QVariant at(int row, const QString& field) const;

    void first() override { pos_ = 0; }
    bool eof() const override { return pos_ >= rows_.size(); }
    void next() override { ++pos_; }
    QVariant value(const QString& field) const override;
    // The value at a place of fieldIndex() on the current row (the rows' own, not a copy).
    const QVariant& valueAt(int index) const { return rows_[pos_][index]; }

private:
    QStringList fields_;
    std::unordered_map<QString, int> index_;
    std::vector<QVariantList> rows_;
    size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Elements and bands
// ---------------------------------------------------------------------------------------------

struct FontChoice {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
};

enum class ElementKind {
    Label,        // fixed text (`caption`)
    Field,        // the value of `field` (or of `calc`) on the current row
    Sum,          // the sum of `field` (or `calc`) over the rows of the band's group (whole report in
                  // the summary band)
    Count,        // the rows of the band's group
    PageNumber,   // `caption` followed by the page number
    Line,         // a line across the element's box (horizontal when its height is 0, else vertical)
    Rect,         // a frame
    Image,        // `image` scaled into the box
};

using RowValue = std::function<QVariant(const RowSource&)>;
using RowTest = std::function<bool(const RowSource&)>;

struct Element {
    QString name;
    ElementKind kind = ElementKind::Label;
    double left = 0, top = 0, width = 60, height = 12;
    QString caption;
    QString field;
    RowValue calc;                 // replaces `field` when set
    QString mask;                  // display mask of numbers (common/formatting.h formatFloat)
    int alignment = 0;             // 0 left, 1 right, 2 centre
    FontChoice font;
    bool enabled = true;
    RowTest printIf;               // when set, printed for a row only when it answers true
    QImage image;
    double penWidth = 0.5;

    // Builders.
    static Element label(const QString& name, double left, double top, const QString& caption, double width = 60);
    static Element text(const QString& name, double left, double top, const QString& field, double width = 60);
    static Element number(const QString& name, double left, double top, const QString& field, const QString& mask,
                          double width = 60);
    static Element sum(const QString& name, double left, double top, const QString& field, const QString& mask,
                       double width = 60);
    static Element count(const QString& name, double left, double top, double width = 40);
    static Element line(const QString& name, double left, double top, double width);
    Element& right() { alignment = 1; return *this; }
    Element& centre() { alignment = 2; return *this; }
    Element& bold() { font.bold = true; return *this; }
    Element& size(double pt) { font.pointSize = pt; return *this; }
    Element& when(RowTest t) { printIf = std::move(t); return *this; }
    Element& computed(RowValue v) { calc = std::move(v); return *this; }
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 14;
    bool enabled = true;
    // Group headers: the group's key on the current row (`groupField`, or `groupKey` when set);
    // a new value starts a new group. `forceNewPage`: every group starts on a new page (the first
    // one too when something other than page headings is already on the page).
    // `reprintOnNewPage`: the header is printed again at the top of a page on which its group goes on.
    QString groupField;
    RowValue groupKey;
    bool forceNewPage = false;
    bool reprintOnNewPage = true;
    // Group footers: the name of the group header whose group they close.
    QString footerOf;
    std::vector<Element> elements;

    Element* find(const QString& elementName);
    Element& element(const QString& elementName);   // throws std::out_of_range when missing
    Element& add(Element e)
    {
        elements.push_back(std::move(e));
        return elements.back();
    }
};

// The page of a layout in points.
struct PageSetup {
    double width = 595.28, height = 841.89;   // A4 portrait
    double leftMargin = 28, topMargin = 28, rightMargin = 28, bottomMargin = 28;
    void landscape();
};

// One report object of a layout form: a printed layout or a spreadsheet layout.
class Layout {
public:
    explicit Layout(QString name = {}) : name(std::move(name)) {}
    QString name;
    QString title;
    PageSetup page;
    std::vector<Band> bands;   // in print order within their kind; group headers outermost first
    RowSource* rows = nullptr; // none: the bands without rows only (headings, summary)

    Band& addBand(const QString& bandName, BandKind kind, double height);
    Band* findBand(const QString& bandName);
    Band& band(const QString& bandName);                 // throws std::out_of_range when missing
    Element* findElement(const QString& elementName);    // in any band
    Element& element(const QString& elementName);        // throws std::out_of_range when missing
    // Switches an element on or off; missing elements are ignored (a layout without that column).
    void show(const QString& elementName, bool on);
};

using LayoutPtr = std::shared_ptr<Layout>;

// A label or band of a layout, held without keeping the layout alive: once the layout is freed
// the reference reads as empty and setting it does nothing.
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(const LayoutPtr& layout, QString name) : layout_(layout), name_(std::move(name)) {}
    Element* get() const;
    explicit operator bool() const { return get() != nullptr; }
    void setCaption(const QString& text) const;
    QString caption() const;
    void setEnabled(bool on) const;
    void setFontSize(double pt) const;

private:
    std::weak_ptr<Layout> layout_;
    QString name_;
};

class BandRef {
public:
    BandRef() = default;
    BandRef(const LayoutPtr& layout, QString name) : layout_(layout), name_(std::move(name)) {}
    Band* get() const;
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Layout> layout_;
    QString name_;
};

// The display text of a value: numbers through the mask (plain when there is none), dates as
// dd/mm/yyyy, texts trimmed on the right.
QString displayText(const QVariant& value, const QString& mask);

} // namespace qv::rep
