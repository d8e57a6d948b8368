/*
 * Holds rows in memory for a layout to print, builds its bands and elements, finds them again by
 * name and turns values into display text. The builders and lookups share one model: a layout owns
 * its bands, a band owns its elements, both by value in vectors. References keep a weak pointer
 * and a name and repeat the lookup at each use, so they follow elements that have moved in their
 * vector and go quiet once the layout is freed.
 */
#include "reports/engine/reportlayout.h"

#include "common/formatting.h"

#include <QDate>
#include <QDateTime>
#include <stdexcept>

namespace qv::rep {

// ---------------------------------------------------------------------------------------------
// MemoryRows

MemoryRows::MemoryRows(const QStringList& fields)
{
    for (const QString& f : fields) {
        // The index is taken before the name is appended, so it is the column's position. A
        // repeated name keeps its first position, yet still takes a column, so the values after it
        // stay aligned.
        index_.emplace(f.toLower(), int(fields_.size()));
        fields_ << f.toLower();
    }
}

// Padding short rows lets the readers index by any known field without checking the row's length.
// Values beyond the field list are kept but have no name to be read by.
void MemoryRows::append(QVariantList row)
{
    while (row.size() < fields_.size()) row << QVariant();
    rows_.push_back(std::move(row));
}

int MemoryRows::fieldIndex(const QString& field) const
{
    // Layouts mostly name fields as they are kept (lower case): looked up as given first, which
    // spares a lower-case copy per value read.
    auto it = index_.find(field);
    if (it == index_.end()) it = index_.find(field.toLower());
    return it == index_.end() ? -1 : it->second;
}

// Reads any row without moving the cursor that value() depends on.
QVariant MemoryRows::at(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= count()) return {};
    return rows_[size_t(row)][i];
}

QVariant MemoryRows::value(const QString& field) const
{
    // Must come before the row access: with no rows, or after the last next(), pos_ is past the
    // end.
    if (eof()) return {};
    const int i = fieldIndex(field);
    return i < 0 ? QVariant() : rows_[pos_][i];
}

// ---------------------------------------------------------------------------------------------
// Elements

Element Element::label(const QString& name, double left, double top, const QString& caption, double width)
{
    Element e;
    e.name = name;
    e.kind = ElementKind::Label;
    e.left = left;
    e.top = top;
    e.caption = caption;
    e.width = width;
    return e;
}

// Lower-cases the field to match the names MemoryRows keeps, which spares fieldIndex() its second
// lookup.
Element Element::text(const QString& name, double left, double top, const QString& field, double width)
{
    Element e = label(name, left, top, QString(), width);
    e.kind = ElementKind::Field;
    e.field = field.toLower();
    return e;
}

Element Element::number(const QString& name, double left, double top, const QString& field, const QString& mask,
                        double width)
{
    Element e = text(name, left, top, field, width);
    e.mask = mask;
    e.alignment = 1;
    return e;
}

// Builds on number(), so a total has the same mask and right alignment as the column above it.
Element Element::sum(const QString& name, double left, double top, const QString& field, const QString& mask,
                     double width)
{
    Element e = number(name, left, top, field, mask, width);
    e.kind = ElementKind::Sum;
    return e;
}

Element Element::count(const QString& name, double left, double top, double width)
{
    Element e = label(name, left, top, QString(), width);
    e.kind = ElementKind::Count;
    e.alignment = 1;
    return e;
}

Element Element::line(const QString& name, double left, double top, double width)
{
    Element e = label(name, left, top, QString(), width);
    e.kind = ElementKind::Line;
    // Zero height is what makes the line horizontal.
    e.height = 0;
    return e;
}

// ---------------------------------------------------------------------------------------------
// Bands and layouts

Element* Band::find(const QString& elementName)
{
    for (Element& e : elements)
        if (e.name == elementName) return &e;
    return nullptr;
}

Element& Band::element(const QString& elementName)
{
    if (Element* e = find(elementName)) return *e;
    throw std::out_of_range(("no element " + elementName + " in band " + name).toStdString());
}

void PageSetup::landscape()
{
    // Swaps only a portrait page, so a second call changes nothing: 595.28 x 841.89 becomes 841.89
    // x 595.28 and stays so. The margins keep their sides.
    if (width < height) std::swap(width, height);
}

Band& Layout::addBand(const QString& bandName, BandKind kind, double height)
{
    Band b;
    b.name = bandName;
    b.kind = kind;
    b.height = height;
    bands.push_back(std::move(b));
    // The reference points into the vector: a later addBand() may move the bands, so finish with
    // it first or fetch the band again by name.
    return bands.back();
}

Band* Layout::findBand(const QString& bandName)
{
    for (Band& b : bands)
        if (b.name == bandName) return &b;
    return nullptr;
}

Band& Layout::band(const QString& bandName)
{
    if (Band* b = findBand(bandName)) return *b;
    throw std::out_of_range(("no band " + bandName + " in layout " + name).toStdString());
}

// Names match case-sensitively and the first band holding the name wins, so an element whose name
// is repeated in a later band can't be reached from here.
Element* Layout::findElement(const QString& elementName)
{
    for (Band& b : bands)
        if (Element* e = b.find(elementName)) return e;
    return nullptr;
}

Element& Layout::element(const QString& elementName)
{
    if (Element* e = findElement(elementName)) return *e;
    throw std::out_of_range(("no element " + elementName + " in layout " + name).toStdString());
}

void Layout::show(const QString& elementName, bool on)
{
    if (Element* e = findElement(elementName)) e->enabled = on;
}

// ---------------------------------------------------------------------------------------------
// References

Element* ElementRef::get() const
{
    // The lock ends with this call, so the returned pointer is good only while another owner keeps
    // the layout alive.
    LayoutPtr l = layout_.lock();
    return l ? l->findElement(name_) : nullptr;
}

void ElementRef::setCaption(const QString& text) const
{
    if (Element* e = get()) e->caption = text;
}

QString ElementRef::caption() const
{
    Element* e = get();
    return e ? e->caption : QString();
}

void ElementRef::setEnabled(bool on) const
{
    if (Element* e = get()) e->enabled = on;
}

void ElementRef::setFontSize(double pt) const
{
    if (Element* e = get()) e->font.pointSize = pt;
}

Band* BandRef::get() const
{
    LayoutPtr l = layout_.lock();
    return l ? l->findBand(name_) : nullptr;
}

// ---------------------------------------------------------------------------------------------

QString displayText(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        if (mask.isEmpty()) {
            const double d = value.toDouble();
            return formatFloat(d, QStringLiteral("0.##########"));
        }
        return formatFloat(value.toDouble(), mask);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // The time of day is dropped.
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        break;
    }
    QString s = value.toString();
    // Read without detaching: a text without trailing blanks stays shared with the value.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    if (n < s.size()) s.truncate(n);
    if (!mask.isEmpty()) {
        bool ok = false;
        // Numbers kept as text get the mask too: " 12.5 " is read as 12.5. Text that doesn't
        // parse, such as "1,234" or an empty string, is returned without the mask.
        const double d = s.trimmed().toDouble(&ok);
        if (ok) return formatFloat(d, mask);
    }
    return s;
}

} // namespace qv::rep
