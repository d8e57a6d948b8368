#include "reports/engine/sheetlayout.h"

#include <cmath>
#include <memory>
#include <typeinfo>

namespace qv {

using rep::BandKind;
using rep::Element;

QString plainAmount(double v)
{
    if (v == 0) return QStringLiteral("0");
    // An amount in whole cents (below 10^13) is written from its cents: the decimal c/100 has at
    // most 15 significant digits, so the double nearest to it (c / 100, the division rounding to
    // nearest) reads back at 15 digits as that decimal, which is what the general route prints.
    const double scaled = v * 100;
    if (std::fabs(scaled) < 1e15) {
        const long long c = std::llround(scaled);
        if (double(c) / 100 == v) {
            unsigned long long a = c < 0 ? 0ULL - (unsigned long long)c : (unsigned long long)c;
            char buf[24];
            char* end = buf + sizeof buf;
            char* p = end;
            const unsigned cents = unsigned(a % 100);
            a /= 100;
            if (cents) {
                if (cents % 10) *--p = char('0' + cents % 10);
                *--p = char('0' + cents / 10);
                *--p = '.';
            }
            do {
                *--p = char('0' + a % 10);
                a /= 10;
            } while (a);
            if (c < 0) *--p = '-';
            return QString::fromLatin1(p, end - p);
        }
    }
    return QString::number(v, 'g', 15);
}

rep::LayoutPtr sheetLayout(const SheetDesign& design)
{
    auto l = std::make_shared<rep::Layout>(design.name);
    if (design.landscape) l->page.landscape();
    qsizetype width = design.columns.size();
    for (const QStringList& h : design.headings) width = std::max(width, h.size());
    width = std::max(width, design.lastLine.size());
    const double step = 40;
    auto x = [step](qsizetype i) { return step * double(i); };
    // An empty cell still takes its column.
    auto cell = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 12.0 * double(design.headings.size() + 1));
    double top = 0;
    int n = 0;
    for (const QStringList& line : design.headings) {
        for (qsizetype i = 0; i < line.size(); ++i) t.add(Element::label(QStringLiteral("qrlh%1").arg(n++), x(i), top, cell(line[i]), step - 2));
        top += 12;
    }
    for (qsizetype i = 0; i < qsizetype(design.columns.size()); ++i)
        t.add(Element::label(QStringLiteral("qrlcol%1").arg(i), x(i), top, cell(design.columns[size_t(i)].head), step - 2));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (qsizetype i = 0; i < qsizetype(design.columns.size()); ++i) {
        const SheetColumn& c = design.columns[size_t(i)];
        const QString name = QStringLiteral("qrd%1").arg(i);
        if (!c.amount) {
            d.add(Element::text(name, x(i), 0, c.field, step - 2));
        } else if (!c.mask.isEmpty()) {
            d.add(Element::number(name, x(i), 0, c.field, c.mask, step - 2));
        } else {
            // Rows kept in memory are read by the field's place, looked up again only for another
            // list of fields (the list is held, so its storage cannot pass to another).
            struct Place {
                QStringList fields;
                int at = -1;
            };
            const QString field = c.field.toLower();
            auto place = std::make_shared<Place>();
            d.add(Element::text(name, x(i), 0, field, step - 2).computed([field, place](const rep::RowSource& r) {
                if (typeid(r) != typeid(rep::MemoryRows)) return QVariant(plainAmount(r.value(field).toDouble()));
                const auto& m = static_cast<const rep::MemoryRows&>(r);
                if (m.fields().constData() != place->fields.constData() || place->fields.isEmpty()) {
                    place->fields = m.fields();
                    place->at = m.fieldIndex(field);
                }
                return QVariant(plainAmount(place->at < 0 || m.eof() ? 0.0 : m.valueAt(place->at).toDouble()));
            }));
        }
    }
    if (!design.lastLine.isEmpty()) {
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
        for (qsizetype i = 0; i < design.lastLine.size(); ++i) s.add(Element::label(QStringLiteral("qrs%1").arg(i), x(i), 0, cell(design.lastLine[i]), step - 2));
    }
    return l;
}

} // namespace qv
