/*
 * Builds the two layouts of the daily cost reports as bands and elements, one grouped by cost
 * centre, the other by pay point and employee, each in a print and a spreadsheet form. Both
 * builders work alike: heading() adds the top band, a column list is put together for the chosen
 * form, columns() turns it into the heading and detail bands and returns the starting positions,
 * and sums() uses the same list and positions for the totals. List and positions must therefore
 * stay paired by index. No data is read here; elements only name fields that the attached rows
 * must carry.
 */
#include "reports/period/dailycostlayouts.h"

#include "reports/engine/reportshared.h"

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kAmount;
// Mask of the printed cost-centre amounts; the spreadsheet form uses kAmount, and the totals use
// kMoney in both forms.
const QString kPrintAmount = QStringLiteral("###0.00");
using reportshared::kMoney;

// One column of the detail line. The field name selects the row value, completes the element names
// (qrh, qrd and the prefixes of the totals) and lets sums() recognise the day column.
struct DailyCol {
    QString field, head;
    double width;
    // Number columns are right-aligned, print through a mask and are candidates for sums(); the
    // others print as text.
    bool number;
};

// The heading band of every layout.
void heading(rep::Layout& l, const DailyCostHeads& h, bool sheet, const QString& title)
{
    // The right-hand labels are placed back from this width, so the page must have its final
    // orientation before heading() runs.
    const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
    rep::Band& t = l.addBand(QStringLiteral("tb"), sheet ? BandKind::PageHeader : BandKind::Title, 44);
    t.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, h.company, 260)).bold();
    t.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, title, 300)).bold().right();
    t.add(Element::label(QStringLiteral("qrlpaydate"), 0, 14, QStringLiteral("Pay Date ") + h.payDate, 130));
    t.add(Element::label(QStringLiteral("qrlrunon"), width - 200, 14, QStringLiteral("Run on ") + h.runOn, 200)).right();
    // With unitWord "Week " and day 3 this reads "Week 3". The trailing blank in unitWord supplies
    // the gap, so the column headings trim it.
    if (h.specificDay) t.add(Element::label(QStringLiteral("qrlday"), 140, 14, h.unitWord + QString::number(h.day), 80));
}

// Column headings and the detail line; returns where each column starts.
std::vector<double> columns(rep::Layout& l, const std::vector<DailyCol>& cols, const QString& amountMask)
{
    // ch is still filled after the detail band has been added, so the bands must not move in
    // memory in between; both builders reserve room for that.
    rep::Band& ch = l.addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l.addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    std::vector<double> at;
    double x = 0;
    for (const DailyCol& c : cols) {
        // Recorded for text columns too, so that at[i] belongs to cols[i] in sums().
        at.push_back(x);
        Element head = Element::label(QStringLiteral("qrh") + c.field, x, 1, c.head, c.width);
        head.bold();
        if (c.number) head.right();
        ch.add(std::move(head));
        if (c.number)
            d.add(Element::number(QStringLiteral("qrd") + c.field, x, 0, c.field, amountMask, c.width)).right();
        else
            d.add(Element::text(QStringLiteral("qrd") + c.field, x, 0, c.field, c.width));
        // A gap of 2 follows each column: widths 36, 70 and 34 start at 0, 38 and 110.
        x += c.width + 2;
    }
    return at;
}

// Puts a sum under the number columns of a footer or summary band, at the positions columns()
// returned. The prefix keeps the names of the total bands apart, as in qrgamt and qrsamt. The day
// column is left out because a sum of day numbers means nothing.
void sums(rep::Band& b, const QString& prefix, const std::vector<DailyCol>& cols, const std::vector<double>& at, double top = 2)
{
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].number && cols[i].field != QLatin1String("day"))
            b.add(Element::sum(prefix + cols[i].field, at[i], top, cols[i].field, kMoney, cols[i].width)).right();
}

} // namespace

// In the spreadsheet form cost and description stand only in the group header, so the rows need
// both fields in either form.
rep::LayoutPtr dailyCostCentreLayout(const DailyCostHeads& h, bool sheet)
{
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("qrdaycostexcel") : QStringLiteral("qrdaycost"));
    // The thirteen print columns take 694 units plus twelve gaps of 2 and end at 718, hence the
    // turned page.
    l->page.landscape();
    // Covers the six bands added below. Keep it at or above their number, or the references held
    // in columns() could dangle.
    l->bands.reserve(8);
    l->title = sheet ? h.prefix + QStringLiteral("Costs by Cost Centre") : QStringLiteral("Daily Costs By Cost Centre");
    heading(*l, h, sheet, h.prefix + QStringLiteral("Costs by Cost Centre"));
    std::vector<DailyCol> cols;
    if (!sheet) cols.push_back({QStringLiteral("cost"), QStringLiteral("Cost"), 36, false});
    if (!sheet) cols.push_back({QStringLiteral("costdesc"), QStringLiteral("Description"), 70, false});
    cols.insert(cols.end(), {{QStringLiteral("number"), QStringLiteral("Number"), 34, false},
                             {QStringLiteral("name"), QStringLiteral("Surname"), 80, false},
                             {QStringLiteral("first"), QStringLiteral("First Name"), 60, false}});
    if (!sheet) cols.push_back({QStringLiteral("idno"), QStringLiteral("ID no"), 60, false});
    // The spreadsheet can drop this column on a specific day because the heading already names the
    // day.
    if (!sheet || !h.specificDay) cols.push_back({QStringLiteral("day"), h.unitWord.trimmed(), 24, true});
    cols.push_back({QStringLiteral("qty"), QStringLiteral("Quantity"), 50, true});
    cols.push_back({QStringLiteral("amt"), QStringLiteral("Amount"), 56, true});
    // Field and heading keep their own slot whatever is hidden: with only the first and third
    // flags set, the sheet gets a1 and a3 under allowanceHeads[0] and [2].
    for (int k = 0; k < 4; ++k)
        if (!sheet || h.allowanceColumns[size_t(k)])
            cols.push_back({QStringLiteral("a%1").arg(k + 1), h.allowanceHeads[size_t(k)], 56, true});
    const std::vector<double> at = columns(*l, cols, sheet ? kAmount : kPrintAmount);
    // Day was given the amount mask like the other number columns; in print that would show 3 as
    // 3.00. The element does not exist when the column was left out, hence the test.
    if (rep::Element* day = l->findElement(QStringLiteral("qrdday"))) day->mask = QStringLiteral("#0");
    rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("cost");
    gh.add(Element::label(QStringLiteral("qrlcost"), 0, 2, QStringLiteral("Cost Centre"), 60)).bold();
    gh.add(Element::text(QStringLiteral("qrdgcost"), 62, 2, QStringLiteral("cost"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdgcostdesc"), 114, 2, QStringLiteral("costdesc"), 200)).bold();
    rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, 18);
    // The footer finds its header by band name, so the two strings must change together.
    gf.footerOf = QStringLiteral("ghb");
    gf.add(Element::label(QStringLiteral("qrlitems"), 0, 2, QStringLiteral("Line Items"), 60));
    gf.add(Element::count(QStringLiteral("qrcgroup"), 62, 2, 30));
    sums(gf, QStringLiteral("qrg"), cols, at);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 18);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 60)).bold();
    s.add(Element::count(QStringLiteral("qrcall"), 62, 2, 30));
    sums(s, QStringLiteral("qrs"), cols, at);
    return l;
}

// Nests an employee group inside a pay-point group: the headers are added outer first, the footers
// inner first. The ten print columns end at 494, and the page keeps its default orientation.
rep::LayoutPtr dailyEmployeeLayout(const DailyCostHeads& h, bool sheet)
{
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("qrdayempexcel") : QStringLiteral("qrdayemp"));
    l->bands.reserve(10);
    l->title = sheet ? h.prefix + QStringLiteral("Costs by Employee") : QStringLiteral("Daily Costs By Employee");
    heading(*l, h, sheet, h.prefix + QStringLiteral("Costs by Employee"));
    std::vector<DailyCol> cols;
    // These five columns are for print only; the spreadsheet shows pay point, number and names in
    // the group headers.
    if (!sheet)
        cols.insert(cols.end(), {{QStringLiteral("ppt"), QStringLiteral("Ppt"), 24, false},
                                 {QStringLiteral("number"), QStringLiteral("Number"), 34, false},
                                 {QStringLiteral("name"), QStringLiteral("Surname"), 70, false},
                                 {QStringLiteral("first"), QStringLiteral("First Name"), 56, false},
                                 {QStringLiteral("idno"), QStringLiteral("ID no"), 56, false}});
    if (!sheet || !h.specificDay) cols.push_back({QStringLiteral("day"), h.unitWord.trimmed(), 24, true});
    cols.insert(cols.end(), {{QStringLiteral("cost"), QStringLiteral("Cost"), 36, false},
                             {QStringLiteral("costdesc"), QStringLiteral("Description"), 70, false},
                             {QStringLiteral("qty"), QStringLiteral("Quantity"), 50, true},
                             {QStringLiteral("amt"), QStringLiteral("Amount"), 56, true}});
    const std::vector<double> at = columns(*l, cols, sheet ? kAmount : QStringLiteral("####0.00"));
    if (rep::Element* day = l->findElement(QStringLiteral("qrdday"))) day->mask = QStringLiteral("#0");
    rep::Band& pp = l->addBand(QStringLiteral("ghppt"), BandKind::GroupHeader, 16);
    pp.groupField = QStringLiteral("ppt");
    pp.forceNewPage = true;
    pp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    pp.add(Element::text(QStringLiteral("qrdgppt"), 52, 2, QStringLiteral("ppt"), 30)).bold();
    pp.add(Element::text(QStringLiteral("qrdgpptdesc"), 84, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& eh = l->addBand(QStringLiteral("ghemp"), BandKind::GroupHeader, 14);
    // The group breaks on numberkey while its band prints number, so the rows must carry both.
    eh.groupField = QStringLiteral("numberkey");
    eh.add(Element::text(QStringLiteral("qrdgnumber"), 0, 1, QStringLiteral("number"), 40));
    eh.add(Element::text(QStringLiteral("qrdgname"), 42, 1, QStringLiteral("name"), 100));
    eh.add(Element::text(QStringLiteral("qrdgfirst"), 144, 1, QStringLiteral("first"), 80));
    rep::Band& ef = l->addBand(QStringLiteral("gfemp"), BandKind::GroupFooter, 16);
    ef.footerOf = QStringLiteral("ghemp");
    ef.add(Element::label(QStringLiteral("qrltotal"), 0, 2, QStringLiteral("Total"), 40));
    ef.add(Element::label(QStringLiteral("qrldays"), 42, 2, h.byWeek ? QStringLiteral("Total Entries") : QStringLiteral("Days Worked"), 60));
    ef.add(Element::count(QStringLiteral("qrcemp"), 104, 2, 30));
    sums(ef, QStringLiteral("qre"), cols, at);
    rep::Band& pf = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 18);
    pf.footerOf = QStringLiteral("ghppt");
    pf.add(Element::label(QStringLiteral("qrlpptemps"), 0, 2, QStringLiteral("Employees in Pay Point"), 100));
    // A count would give lines, not people. Flags of 1, 0, 0 for one employee and 1, 0 for another
    // add up to 2.
    pf.add(Element::sum(QStringLiteral("qrcpptemps"), 104, 2, QStringLiteral("empstart"), QStringLiteral("#0"), 30));
    sums(pf, QStringLiteral("qrp"), cols, at);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 18);
    s.add(Element::label(QStringLiteral("qrlemps"), 0, 2, QStringLiteral("Employees"), 60)).bold();
    s.add(Element::sum(QStringLiteral("qrcemps"), 104, 2, QStringLiteral("empstart"), QStringLiteral("#0"), 30)).bold();
    sums(s, QStringLiteral("qrs"), cols, at);
    return l;
}

} // namespace qv
