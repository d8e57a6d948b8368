/*
 * Describes two report layouts over the same standard deduction rows, one for a spreadsheet and
 * one for print. Each function creates a layout, fills its bands from top to bottom with labels,
 * row fields and sums, and returns it without rows; attaching them and rendering is left to the
 * caller. The heading texts are copied in from StdDednHeads, while the detail cells refer to row
 * fields by name, so those names must match kStdDednFields. Each band is filled completely before
 * the next is added, so no band reference is used after the band list has grown.
 */
#include "reports/ytd/stddedlayouts.h"

#include "reports/engine/reportshared.h"

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

// Without separators 1234.5 is written as 1234.50; the print mask below gives 1,234.50.
const QString kSheetAmount = QStringLiteral("#########0.00");
const QString kStdLayoutAmount = QStringLiteral("###,###,##0.00");
using reportshared::kCount;

} // namespace

// Both heading lines, the detail line and the totals line take their positions from the one array
// x, which keeps their cells in the same spreadsheet columns. Moving a value to another index
// changes the column the import finds it in.
rep::LayoutPtr stdDednSheetLayout(const StdDednHeads& h)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = h.title;
    // Eight columns, one position each.
    const double x[8] = {0, 40, 80, 140, 240, 300, 400, 440};
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    // Seven texts for the first seven positions; date and time are joined into one cell. The
    // eighth position, x[7], is used by the totals line alone.
    const QString head1[7] = {h.program, h.version, QStringLiteral("Comp Name"), h.period, QStringLiteral("Run on"),
                              h.runDate + QLatin1Char(' ') + h.runTime, h.title};
    for (int i = 0; i < 7; ++i) t.add(Element::label(QStringLiteral("qrlh1%1").arg(i), x[i], 0, head1[i], 38));
    // The last heading is empty: it stands over the column that holds the constant "End" on the
    // employee lines.
    const char* head2[7] = {"Pay Point", "Number", "Employee", "Name", "Employee", "First Name", ""};
    for (int i = 0; i < 7; ++i) t.add(Element::label(QStringLiteral("qrlh2%1").arg(i), x[i], 12, QString::fromLatin1(head2[i]), 38));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdppt"), x[0], 0, QStringLiteral("ppt"), 38));
    d.add(Element::text(QStringLiteral("qrdnumber"), x[1], 0, QStringLiteral("number"), 38));
    // Cell widths follow the gaps between positions and stop two units short of the next one: 80 +
    // 58 = 138 before the name at 140, and 140 + 98 = 238 before the next amount at 240. Widening
    // a cell means moving the positions after it.
    d.add(Element::number(QStringLiteral("qrdamt2"), x[2], 0, QStringLiteral("amt2"), kSheetAmount, 58));
    d.add(Element::text(QStringLiteral("qrdname"), x[3], 0, QStringLiteral("name"), 98));
    d.add(Element::number(QStringLiteral("qrdamt3"), x[4], 0, QStringLiteral("amt3"), kSheetAmount, 58));
    d.add(Element::text(QStringLiteral("qrdfirst"), x[5], 0, QStringLiteral("first"), 98));
    d.add(Element::label(QStringLiteral("qrdend"), x[6], 0, QStringLiteral("End"), 38));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    s.add(Element::label(QStringLiteral("qrstitle"), x[0], 0, QStringLiteral("Company Totals"), 38));
    // The sums name the same fields, positions and mask as the detail amounts, so each total falls
    // in the column it adds up.
    s.add(Element::sum(QStringLiteral("qrsamt2"), x[2], 0, QStringLiteral("amt2"), kSheetAmount, 58));
    s.add(Element::sum(QStringLiteral("qrsamt3"), x[4], 0, QStringLiteral("amt3"), kSheetAmount, 58));
    Element count = Element::count(QStringLiteral("qrscount"), x[6], 0, 38);
    // The mask has to be set before the element is moved into the band; afterwards the local
    // object is no longer the one in the layout.
    count.mask = kCount;
    s.add(std::move(count));
    s.add(Element::label(QStringLiteral("qrsprinted"), x[7], 0, QStringLiteral("Employees Printed"), 80));
    return l;
}

// Nests the bands as page heading, pay-point header, employee lines, pay-point footer and company
// summary. The rows must arrive sorted by pay point, because a group ends when ppt changes:
// unsorted rows would split one pay point over several pages and totals.
rep::LayoutPtr stdDednPrintLayout(const StdDednHeads& h)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = h.title;
    // The printable width places the right-hand heading block, 160 units wide, against the right
    // margin. The columns below use fixed positions and end at 500, so they do not follow a change
    // of page size.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    ph.add(Element::label(QStringLiteral("qrlprog"), 0, 0, h.program, 120));
    ph.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, h.company, 260)).bold();
    ph.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 0, QStringLiteral("Run on ") + h.runDate + QStringLiteral(" at ") + h.runTime, 160))
        .right();
    ph.add(Element::label(QStringLiteral("qrlhead"), 130, 14, h.title, 260)).bold();
    Element page = Element::label(QStringLiteral("qrlpage"), width - 160, 14, QStringLiteral("Page Number "), 160);
    // Starts as a label to get its position and text, then changes kind so that the engine
    // supplies the number. As with the counts, this must happen before the move.
    page.kind = rep::ElementKind::PageNumber;
    ph.add(std::move(page)).right();
    ph.add(Element::label(QStringLiteral("qrlperiod"), 0, 28, h.period, 120));
    ph.add(Element::label(QStringLiteral("qrlupdates"), 130, 28, h.updates, 120));
    ph.add(Element::label(QStringLiteral("qrlversion"), width - 160, 28, h.version, 160)).right();
    Element& soc = ph.add(Element::label(QStringLiteral("qrlonenec"), 260, 28, h.society, 140));
    // With no society given the element stays in the layout but is switched off.
    soc.enabled = !h.society.isEmpty();
    ph.add(Element::label(QStringLiteral("qrhnumber1"), 0, 42, QStringLiteral("Employee"), 50)).bold();
    ph.add(Element::label(QStringLiteral("qrhnumber2"), 0, 52, QStringLiteral("Number"), 50)).bold();
    ph.add(Element::label(QStringLiteral("qrhname"), 56, 52, QStringLiteral("Name"), 140)).bold();
    ph.add(Element::label(QStringLiteral("qrhfirst"), 200, 52, QStringLiteral("First Name"), 120)).bold();
    // The amount columns are boxes of 80 units at 330 and 420, aligned right, so their right edges
    // are 410 and 500. The detail, footer and summary amounts repeat these numbers; change them
    // together to keep the figures under their headings.
    ph.add(Element::label(QStringLiteral("qrhemp"), 330, 52, QStringLiteral("Employee"), 80)).bold().right();
    ph.add(Element::label(QStringLiteral("qrhcomp"), 420, 52, QStringLiteral("Company"), 80)).bold().right();

    rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 16);
    // The group is keyed on the code ppt; the description is merely printed beside it, so two pay
    // points with the same description stay apart.
    gh.groupField = QStringLiteral("ppt");
    gh.forceNewPage = true;
    gh.add(Element::text(QStringLiteral("qrgppt"), 0, 2, QStringLiteral("ppt"), 40)).bold();
    gh.add(Element::text(QStringLiteral("qrgpptdesc"), 56, 2, QStringLiteral("pptdesc"), 200)).bold();

    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 50));
    d.add(Element::text(QStringLiteral("qrdname"), 56, 0, QStringLiteral("name"), 140));
    d.add(Element::text(QStringLiteral("qrdfirst"), 200, 0, QStringLiteral("first"), 120));
    d.add(Element::number(QStringLiteral("qrdamt2"), 330, 0, QStringLiteral("amt2"), kStdLayoutAmount, 80)).right();
    d.add(Element::number(QStringLiteral("qrdamt3"), 420, 0, QStringLiteral("amt3"), kStdLayoutAmount, 80)).right();

    rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, 16);
    // Ties the footer to its header by the band's name: renaming "ghb" above without changing it
    // here would break the pair.
    gf.footerOf = QStringLiteral("ghb");
    gf.add(Element::label(QStringLiteral("qrftitle"), 0, 2, QStringLiteral("Pay Point Totals"), 90)).bold();
    Element fcount = Element::count(QStringLiteral("qrfcount"), 100, 2, 40);
    fcount.mask = kCount;
    gf.add(std::move(fcount)).right();
    gf.add(Element::label(QStringLiteral("qrfprinted"), 146, 2, QStringLiteral("Employees Printed"), 100));
    // These sums are declared just like those of the summary band; the band they stand in decides
    // whether they cover one pay point or the whole company.
    gf.add(Element::sum(QStringLiteral("qrfamt2"), 330, 2, QStringLiteral("amt2"), kStdLayoutAmount, 80)).bold().right();
    gf.add(Element::sum(QStringLiteral("qrfamt3"), 420, 2, QStringLiteral("amt3"), kStdLayoutAmount, 80)).bold().right();

    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 40);
    s.add(Element::label(QStringLiteral("qrstitle"), 0, 4, QStringLiteral("Company Totals"), 90)).bold();
    Element count = Element::count(QStringLiteral("qrscount"), 100, 4, 40);
    count.mask = kCount;
    s.add(std::move(count)).right();
    s.add(Element::label(QStringLiteral("qrsprinted"), 146, 4, QStringLiteral("Employees Printed"), 100));
    s.add(Element::sum(QStringLiteral("qrsamt2"), 330, 4, QStringLiteral("amt2"), kStdLayoutAmount, 80)).bold().right();
    s.add(Element::sum(QStringLiteral("qrsamt3"), 420, 4, QStringLiteral("amt3"), kStdLayoutAmount, 80)).bold().right();
    s.add(Element::label(QStringLiteral("qrsend"), 0, 22, QStringLiteral("****************  End of Report  ****************"), width)).centre();
    return l;
}

} // namespace qv
