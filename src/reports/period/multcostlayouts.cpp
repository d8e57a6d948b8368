/*
 * Builds the two layouts of the multiple cost centre report, the sheet and the analysis, through
 * one routine whose flag selects the differences. No rows are read here: the layouts name the
 * fields that their row source must supply, and the totals of a line are functions worked out from
 * the row itself. A single column table drives headings, details and sums, which keeps them
 * aligned. Heading texts arrive ready-made in MultCostHeads.
 */
#include "reports/period/multcostlayouts.h"

#include "reports/engine/reportshared.h"

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kAmount;
using reportshared::kMoney;
const QString kWholeSum = QStringLiteral("##,###,###,##0");
using reportshared::kCount;
using reportshared::num;

// Plain hours, not weighted by their rate: 160 normal, 10 at time and half and 4 at double time
// give 174.
QVariant totalHours(const rep::RowSource& r) { return num(r, "hours") + num(r, "ot1") + num(r, "ot2"); }
// Takes in amt3, which has no column of its own, so the total can exceed the amounts shown on the
// line. With amt 1000, amt1 150, amt2 80, samt 50, amt3 20 and sundry 30 it gives 1330, where
// totalAnalysis gives 1310.
QVariant totalSheet(const rep::RowSource& r)
{
    return num(r, "amt") + num(r, "amt1") + num(r, "amt2") + num(r, "samt") + num(r, "amt3") + num(r, "sundry");
}
QVariant totalAnalysis(const rep::RowSource& r) { return num(r, "amt") + num(r, "amt1") + num(r, "amt2") + num(r, "samt") + num(r, "sundry"); }

// One figure column. An empty field marks a total that valueOf in multCostBuild must recognise by
// its name.
struct MultCostCol {
    const char* name;
    const char* head1;
    const char* head2;
    const char* field;   // "" for a computed total
    bool whole;          // its sums without decimals in the analysis
};
// The order is the printing order from left to right. The width calculation in multCostBuild
// divides by ten, the number of entries, so a column added here changes that divisor as well.
const MultCostCol kMultCostCols[] = {{"hours", "Normal", "Hours", "hours", false},   {"amt", "Normal", "Amount", "amt", true},
                     {"ot1", "Time and Half", "Hours", "ot1", false}, {"amt1", "Time and Half", "Amount", "amt1", true},
                     {"ot2", "Double Time", "Hours", "ot2", false},   {"amt2", "Double Time", "Amount", "amt2", true},
                     {"sundry", "Other", "Earnings", "sundry", false}, {"samt", "Company", "Amounts", "samt", false},
                     {"tothours", "Total", "Hours", "", false},       {"totamt", "Total", "Amount", "", false}};

rep::LayoutPtr multCostBuild(const MultCostHeads& h, bool sheet)
{
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("qrmultcostexcel") : QStringLiteral("qrmultcost"));
    l->page.landscape();
    l->title = sheet ? QStringLiteral("Multiple Cost Centre Report") : QStringLiteral("Multiple Cost Centre Analysis");
    // References to the bands are held while more are added. Six are used, and the reserve keeps
    // them from being moved.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& t = l->addBand(QStringLiteral("tb"), sheet ? BandKind::PageHeader : BandKind::Title, 50);
    t.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, h.company, 260)).bold();
    t.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, l->title, 300)).bold().right();
    t.add(Element::label(QStringLiteral("qrlpaydate"), 0, 14, QStringLiteral("Pay Date ") + h.payDate, 130));
    t.add(Element::label(QStringLiteral("qrlperiod"), 140, 14, QStringLiteral("Pay Period ") + h.period, 90));
    t.add(Element::label(QStringLiteral("qrlupdates"), 240, 14, QStringLiteral("Pay Updates ") + h.updates, 90));
    t.add(Element::label(QStringLiteral("qrlrunon"), width - 200, 14, QStringLiteral("Run on ") + h.runOn, 200)).right();
    Element page = Element::label(QStringLiteral("qrlpage"), width - 120, 28, QStringLiteral("Page Number "), 120);
    page.kind = rep::ElementKind::PageNumber;
    if (!sheet) t.add(std::move(page)).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    double x = 0;
    struct Text {
        const char* name;
        const char* head;
        double width;
    };
    std::vector<Text> texts{{"number", "Number", 34}, {"name", "Surname", 80}};
    // The analysis also shows ID number and cost centre on each line, while the sheet leaves the
    // cost centre to the group header.
    if (!sheet) texts.insert(texts.end(), {{"idno", "ID no", 60}, {"cost", "Cost", 36}, {"costdesc", "Description", 70}});
    for (const Text& c : texts) {
        ch.add(Element::label(QStringLiteral("qrh") + QLatin1String(c.name), x, 12, QString::fromLatin1(c.head), c.width)).bold();
        d.add(Element::text(QStringLiteral("qrd") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.name), c.width));
        x += c.width + 2;
    }
    // The text columns end here, gaps included: at 118 for the sheet and at 290 for the analysis.
    const double first = x;
    // The figure columns share the remaining width equally, with a gap of 2. If 700 units remain,
    // each step is 70 and each column 68 wide.
    const double w = (width - first) / 10 - 2;
    // Gives the function behind a computed column, or an empty value for a column read from its
    // field. Callers test for the empty value before they attach it.
    auto valueOf = [sheet](const MultCostCol& c) -> rep::RowValue {
        const QString n = QString::fromLatin1(c.name);
        if (n == QLatin1String("tothours")) return totalHours;
        if (n == QLatin1String("totamt")) return sheet ? rep::RowValue(totalSheet) : rep::RowValue(totalAnalysis);
        return nullptr;
    };
    for (const MultCostCol& c : kMultCostCols) {
        ch.add(Element::label(QStringLiteral("qrh1") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.head1), w)).bold().right();
        ch.add(Element::label(QStringLiteral("qrh2") + QLatin1String(c.name), x, 12, QString::fromLatin1(c.head2), w)).bold().right();
        Element e = Element::number(QStringLiteral("qrd") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.field), kAmount, w);
        e.right();
        if (rep::RowValue v = valueOf(c)) e.computed(v);
        d.add(std::move(e));
        x += w + 2;
    }
    // Adds a row of sums to a band, starting again at first with the same steps so that each sum
    // stands under its details. Computed columns get the same function as in the detail, so their
    // sums add up the line totals. Only the analysis drops decimals, and only for columns marked
    // whole.
    auto sums = [&](rep::Band& b, const QString& prefix) {
        double left = first;
        for (const MultCostCol& c : kMultCostCols) {
            Element s = Element::sum(prefix + QLatin1String(c.name), left, 2, QString::fromLatin1(c.field), !sheet && c.whole ? kWholeSum : kMoney, w);
            s.right();
            if (rep::RowValue v = valueOf(c)) s.computed(v);
            b.add(std::move(s));
            left += w + 2;
        }
    };
    rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 16);
    // The group breaks when the cost centre changes, so the rows have to arrive ordered by it.
    gh.groupField = QStringLiteral("cost");
    gh.add(Element::label(QStringLiteral("qrlcost"), 0, 2, QStringLiteral("Cost Centre"), 60)).bold();
    gh.add(Element::text(QStringLiteral("qrdgcost"), 62, 2, QStringLiteral("cost"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdgcostdesc"), 114, 2, QStringLiteral("costdesc"), 200)).bold();
    rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, 18);
    gf.footerOf = QStringLiteral("ghb");
    gf.add(Element::label(QStringLiteral("qrlgcount"), 0, 2, QStringLiteral("Employee / Cost Lines"), 90));
    // Counts lines, not people: an employee split over two cost centres counts once in each group
    // and twice in the company count.
    Element gc = Element::count(QStringLiteral("qrcgroup"), 92, 2, 30);
    gc.mask = kCount;
    gf.add(std::move(gc));
    sums(gf, QStringLiteral("qrg"));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 34);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 90)).bold();
    Element sc = Element::count(QStringLiteral("qrcall"), 92, 2, 30);
    sc.mask = kCount;
    s.add(std::move(sc));
    sums(s, QStringLiteral("qrs"));
    // The number of employees is taken as finished text from the caller, since the count above is
    // one of lines.
    s.add(Element::label(QStringLiteral("qrlemps"), 0, 18, h.employeesPrinted, 200));
    return l;
}

} // namespace

rep::LayoutPtr multCostSheetLayout(const MultCostHeads& h) { return multCostBuild(h, true); }
rep::LayoutPtr multCostAnalysisLayout(const MultCostHeads& h) { return multCostBuild(h, false); }

} // namespace qv
