/*
 * Turns a table of columns into report layouts, either a printed page or a spreadsheet. The
 * printed builder makes its bands first and then walks the columns once, placing heading, detail
 * and totals at the same left edge so that they line up. The spreadsheet side is made of small
 * pieces: sheetFrame must come first, since the other helpers look up its bands by name. No data
 * is read here; elements name the fields they print. Several labels hold placeholder texts that
 * the heading routines replace, so their names are a contract with selectPrinted and
 * selectSpreadsheet.
 */
#include "reports/engine/columnlayouts.h"

#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {
using reportshared::kCount;
} // namespace

rep::LayoutPtr columnPrintedLayout(const QString& objectName, const QString& title, const LayoutColumns& cols)
{
    auto l = std::make_shared<rep::Layout>(objectName);
    l->title = title;
    l->page.landscape();
    // Six bands are added below. Past eight the storage could move and leave h, ch, gh, d, gf and
    // s dangling, so raise the figure along with the bands.
    l->bands.reserve(8);   // the band references below stay valid
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Date and time are fixed when the layout is built, not when it is rendered; a layout kept for
    // a later run would still show the old time.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 72);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, title, 280)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrlusd"), 250, 14, QString(), 280));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlnote"), 250, 28, QString(), 280));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    // n114pdatehds writes the tax year here for a run over a range and does not touch it for the
    // current period.
    h.add(Element::label(QStringLiteral("qrlyear"), 250, 42, QString(), 200));
    h.add(Element::label(QStringLiteral("qrlcurrency"), 250, 56, QString(), 280));
    // Made as a label to keep its caption, then switched to a page number before it is added to
    // the band.
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 90, 2, QStringLiteral("pptdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    // The footer finds its group by the header band's name, so the two must be renamed together.
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees"), 44));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 44, 2, 30)).mask = kCount;
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees"), 44));
    s.add(Element::count(QStringLiteral("qrcempcount"), 44, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // The totals' captions stand before the first summed column.
    double left = 0, firstSum = -1;
    const double font = cols.size() > 12 ? 7 : 8;
    for (const LayoutColumn& c : cols) {
        // The mask decides the column type: with one, the column is a right-aligned number,
        // without one it is text.
        const bool amount = !c.mask.isEmpty();
        Element h1 = Element::label(QStringLiteral("qrh1") + c.name, left, 0, c.head1, c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + c.name, left, 12, c.head2, c.width);
        h1.font.pointSize = h2.font.pointSize = font;
        if (amount) {
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + c.name, left, 0, c.field, c.mask, c.width)).right().size(font);
        } else {
            d.add(Element::text(QStringLiteral("qrd") + c.name, left, 0, c.field, c.width)).size(font);
        }
        if (c.summed) {
            // Zero is a valid left edge, so a negative value marks that no summed column has been
            // met yet.
            if (firstSum < 0)
                firstSum = left;
            gf.add(Element::sum(QStringLiteral("qrg") + c.name, left, 2, c.field, c.mask, c.width)).right().size(font);
            s.add(Element::sum(QStringLiteral("qrs") + c.name, left, 2, c.field, c.mask, c.width)).right().size(font);
        }
        ch.add(h1);
        ch.add(h2);
        // Two units of gap: columns of width 60 start at 0, 62 and 124.
        left += c.width + 2;
    }
    // The caption is 80 wide and ends 4 units before the first sum: a sum at 248 puts it at 164 to
    // 244. The floor of 80 clears the employee count, which ends at 74, and also serves a table
    // without sums, where firstSum is still -1.
    const double captionLeft = std::max(80.0, firstSum - 84);
    gf.add(Element::label(QStringLiteral("qrlppttotals"), captionLeft, 2, QStringLiteral("Pay Point Totals"), 80)).bold();
    s.add(Element::label(QStringLiteral("qrlcotot"), captionLeft, 2, QStringLiteral("Company Totals"), 80)).bold();
    return l;
}

rep::LayoutPtr sheetFrame(const QString& objectName, const QString& title)
{
    auto l = std::make_shared<rep::Layout>(objectName);
    l->title = title;
    l->bands.reserve(4);
    const double w = kSheetColumnWidth;
    auto x = [w](int column) { return double(column) * w; };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    // The names qrlprog1, qreversion, qrlcomp1 and qredate are the ones selectSpreadsheet looks up
    // with an empty suffix; renaming one here cuts it off from the headings.
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Quorin"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, title, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, now, w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, time, w));
    l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    return l;
}

void addSheetTitleCell(rep::Layout& l, const QString& name, const QString& text)
{
    if (text.trimmed().isEmpty()) return;
    // The frame fills columns 0 to 7, so this cell starts at 8 * 50 = 400. The place is fixed: a
    // second cell would land on the first.
    l.band(QStringLiteral("tb")).add(Element::label(name, 8 * kSheetColumnWidth, 0, text, kSheetColumnWidth));
}

rep::Element& addSheetColumn(rep::Layout& l, int column, const QString& name, const QString& head, const QString& field,
                             const QString& mask, bool summed)
{
    const double w = kSheetColumnWidth, x = double(column) * w;
    l.band(QStringLiteral("chb")).add(Element::label(QStringLiteral("qreh") + name, x, 0, head, w));
    if (summed)
        l.band(QStringLiteral("sb")).add(Element::sum(QStringLiteral("qres") + name, x, 0, field, mask, w));
    rep::Band& d = l.band(QStringLiteral("dtb"));
    return mask.isEmpty() ? d.add(Element::text(QStringLiteral("qred") + name, x, 0, field, w))
                          : d.add(Element::number(QStringLiteral("qred") + name, x, 0, field, mask, w));
}

void addSheetTotalsCaptions(rep::Layout& l)
{
    const double w = kSheetColumnWidth;
    rep::Band& s = l.band(QStringLiteral("sb"));
    // These cells take columns 0 to 2 of the totals line, which is why columnSheetLayout starts
    // its sums at index 3. A builder that calls addSheetColumn itself has to keep those columns
    // free of sums too.
    s.add(Element::label(QStringLiteral("qrecotot"), 0, 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), w, 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), 2 * w, 0, QStringLiteral("Employees Printed"), w));
}

rep::LayoutPtr columnSheetLayout(const QString& objectName, const QString& title, const LayoutColumns& cols)
{
    rep::LayoutPtr l = sheetFrame(objectName, title);
    addSheetTotalsCaptions(*l);
    int i = 0;
    for (const LayoutColumn& c : cols) {
        // The trim removes the joining blank when one of the two heading lines is empty.
        const QString head = (c.head1 + QLatin1Char(' ') + c.head2).trimmed();
        // An exact kColumnMoney mask is exchanged for the form without thousands commas; other
        // masks pass unchanged.
        const QString mask = c.mask == kColumnMoney ? kColumnSheetMoney : c.mask;
        addSheetColumn(*l, i, c.name, head, c.field, mask, !c.mask.isEmpty() && c.summed && i >= 3);
        ++i;
    }
    return l;
}

} // namespace qv
