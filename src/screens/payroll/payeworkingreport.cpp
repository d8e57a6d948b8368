/*
 * Turns the texts of one PAYE working into positioned labels on the QuickRep5 layout; nothing is
 * calculated here apart from coordinates. The constructor sets the page once, and build() then
 * fills a title band and a summary band. The body is two pairs of side-by-side blocks: the left
 * part beside the PAYE breakdown, then deductions and bonus beside the tax table. A running y goes
 * down each block, and the longer block of a pair decides where the next part starts.
 */
#include "screens/payroll/payeworkingreport.h"

#include <QDateTime>

namespace qv {

namespace {

constexpr double kRow = 11;

// Makes a label of the common row height in 7 point type. The body blocks step y by the same kRow,
// so a change of the height here has to go together with those steps.
rep::Element lbl(const QString& name, double left, double top, const QString& caption, double width = 60, bool right = false)
{
    rep::Element e = rep::Element::label(name, left, top, caption, width);
    e.height = kRow;
    e.font.pointSize = 7;
    if (right) e.alignment = 1;
    return e;
}

} // namespace

PayeWorkingForm::PayeWorkingForm() : LayoutForm(QStringLiteral("Tqvpayeprint"))
{
    QuickRep5 = std::make_shared<rep::Layout>(QStringLiteral("QuickRep5"));
    QuickRep5->title = QStringLiteral("PAYE Calculation for FDS Employees");
    // Landscape Letter is 792 wide, and two side margins of 24 leave 744. The rightmost elements
    // of build() end at 740, so wider margins or columns would run off the printable width.
    QuickRep5->page.width = 612;   // Letter
    QuickRep5->page.height = 792;
    QuickRep5->page.landscape();
    QuickRep5->page.leftMargin = QuickRep5->page.rightMargin = 24;
    QuickRep5->page.topMargin = QuickRep5->page.bottomMargin = 20;
}

void PayeWorkingForm::build(const PayePrintedWorking& p)
{
    rep::Layout& r = *QuickRep5;
    // Emptying the bands lets build() run again on the same layout without doubling the elements.
    // It also drops texts set on earlier labels, so the heading labels without a caption have to
    // be filled after build().
    r.bands.clear();

    // ---- page heading ----
    rep::Band& head = r.addBand(QStringLiteral("TitleBand5"), rep::BandKind::Title, 84);
    // The clock is read once, so the date and the time of the run line belong to the same moment
    // even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    head.add(lbl(QStringLiteral("qrlprog5"), 0, 0, {}, 120));
    {
        rep::Element pg;
        pg.name = QStringLiteral("qrpage5");
        pg.kind = rep::ElementKind::PageNumber;
        pg.caption = QStringLiteral("Page Number ");
        pg.left = 640;
        pg.top = 0;
        pg.width = 100;
        pg.height = kRow;
        pg.font.pointSize = 7;
        head.add(pg);
    }
    head.add(lbl(QStringLiteral("qrlcomp5"), 200, 0, {}, 340)).bold();
    head.add(lbl(QStringLiteral("qrlrundate5"), 0, 12, QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy"))
                                                          + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")),
                 160));
    head.add(lbl(QStringLiteral("qrltitle5"), 220, 12, QStringLiteral("PAYE Calculation for FDS Employees"), 300)).bold();
    head.add(lbl(QStringLiteral("qrlemployee5"), 0, 26, p.employee, 200));
    head.add(lbl(QStringLiteral("qrlfullname5"), 200, 26, p.fullname, 240));
    head.add(lbl(QStringLiteral("qrldate5"), 460, 26, {}, 140));
    head.add(lbl(QStringLiteral("qrlprintperiod5"), 620, 26, QStringLiteral("Print Period ") + p.printperiod, 120));
    head.add(lbl(QStringLiteral("qrlupdates5"), 0, 40, {}, 200));
    head.add(lbl(QStringLiteral("qrlfrom5"), 200, 40, {}, 240));
    head.add(lbl(QStringLiteral("qrlversion5"), 460, 40, {}, 140));
    // The label is added in either case, so it can still be found by name; without a rate it is
    // merely disabled.
    head.add(lbl(QStringLiteral("qrlcrossrate"), 620, 40, p.rate, 120)).enabled = !p.rate.isEmpty();
    head.add(lbl(QStringLiteral("qrlage5"), 0, 54, p.age, 100));
    head.add(lbl(QStringLiteral("qrlyear5"), 200, 54, {}, 140));
    head.add(lbl(QStringLiteral("qrldaysleft"), 460, 54, p.daysleft, 280));

    // ---- body ----
    rep::Band& body = r.addBand(QStringLiteral("SummaryBand5"), rep::BandKind::Summary, 400);
    int n = 0;
    // One counter serves all the stems, which keeps the body names unique. With four left
    // headings, for example, the first row caption becomes "qrlcap5". Skipped empty cells use no
    // number, so these names vary with the data and are no fixed handles.
    auto name = [&n](const char* stem) { return QString::fromLatin1(stem) + QString::number(++n); };

    // left part
    const double lcols[] = {120, 185, 250, 315};
    double y = 0;
    for (int k = 0; k < p.leftheadings.size() && k < 4; ++k)
        if (!p.leftheadings[k].isEmpty()) body.add(lbl(name("qrlhead"), lcols[k], y, p.leftheadings[k], 62, true)).bold();
    y += kRow + 2;
    for (const PayePrintLine& line : p.left) {
        body.add(lbl(name("qrlcap"), 0, y, line.caption, 118));
        for (int k = 0; k < line.cells.size() && k < 4; ++k)
            if (!line.cells[k].isEmpty()) body.add(lbl(name("qrlfig"), lcols[k], y, line.cells[k], 62, true));
        y += kRow;
    }
    // An empty caption line still takes its row, so the lines below keep their places.
    for (const QString& c : p.captionlines) {
        if (!c.isEmpty()) body.add(lbl(name("qrlline"), 0, y, c, 360));
        y += kRow;
    }
    const double leftEnd = y;

    // PAYE breakdown
    const double bx = 420, bcols[] = {560, 640};
    y = 0;
    body.add(lbl(name("qrlhead"), bx, y, QStringLiteral("PAYE Breakdown"), 120)).bold();
    for (int k = 0; k < p.breakdownheadings.size() && k < 2; ++k)
        if (!p.breakdownheadings[k].isEmpty()) body.add(lbl(name("qrlhead"), bcols[k], y, p.breakdownheadings[k], 70, true)).bold();
    y += kRow + 2;
    for (const PayePrintLine& line : p.breakdown) {
        body.add(lbl(name("qrlcap"), bx, y, line.caption, 138));
        for (int k = 0; k < line.cells.size() && k < 2; ++k)
            if (!line.cells[k].isEmpty()) body.add(lbl(name("qrlfig"), bcols[k], y, line.cells[k], 70, true));
        y += kRow;
    }
    // The dashes go below the longer of the two parts. Ten left rows and three caption lines end
    // at 13 + 13 * 11 = 156, and a five-row breakdown ends at 68, so the dashes stand at 158 and
    // the next blocks start at 171.
    y = std::max(y, leftEnd) + 2;
    body.add(lbl(name("qrldash"), 0, y, QString(250, QLatin1Char('-')), 740));
    y += kRow + 2;

    // standard deductions and bonus lines
    const double top = y;
    body.add(lbl(name("qrlhead"), 0, y, QStringLiteral("Standard Deductions"), 120)).bold();
    const double dcols[] = {70, 135, 200, 265};
    for (int k = 0; k < p.deductionheadings.size() && k < 4; ++k)
        if (!p.deductionheadings[k].isEmpty()) body.add(lbl(name("qrlhead"), dcols[k], y + kRow, p.deductionheadings[k], 62, true));
    y += 2 * kRow + 2;
    for (const PayePrintLine& line : p.deductions) {
        body.add(lbl(name("qrlcap"), 0, y, line.caption, 68));
        for (int k = 0; k < line.cells.size() && k < 4; ++k)
            if (!line.cells[k].isEmpty()) body.add(lbl(name("qrlfig"), dcols[k], y, line.cells[k], 62, true));
        // The row caption is repeated to the right of the figures: the last column ends at 327 and
        // this label spans 330 to 390, short of the tax table at 420.
        body.add(lbl(name("qrlcap"), 330, y, line.caption, 60));
        y += kRow;
    }
    y += 2;
    for (const PayePrintLine& line : p.bonus) {
        body.add(lbl(name("qrlcap"), 0, y, line.caption, 100));
        // x moves on for an empty cell too, so later cells keep their column. Three cells end at
        // 374.
        double x = 100;
        for (const QString& cell : line.cells) {
            if (!cell.isEmpty()) body.add(lbl(name("qrlfig"), x, y, cell, 90));
            x += 92;
        }
        y += kRow;
    }
    const double dedEnd = y;

    // tax table
    y = top;
    body.add(lbl(name("qrlhead"), bx, y, QStringLiteral("Tax Tables"), 120)).bold();
    y += kRow;
    const QStringList heads = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Amount"), QStringLiteral("%age"),
                               QStringLiteral("Range"), QStringLiteral("PAYE")};
    const double tcols[] = {bx, bx + 55, bx + 110, bx + 165, bx + 205, bx + 260};
    for (int k = 0; k < 6; ++k) body.add(lbl(name("qrlhead"), tcols[k], y, heads[k], 52, true));
    y += kRow;
    for (const PayePrintLine& line : p.taxtable) {
        for (int k = 0; k < line.cells.size() && k < 6; ++k)
            if (!line.cells[k].isEmpty()) body.add(lbl(name("qrlfig"), tcols[k], y, line.cells[k], 52, true));
        y += kRow;
    }
    y = std::max(y, dedEnd) + 4;
    body.add(lbl(QStringLiteral("qrlend5"), 0, y, kPayeEndLine, 740));
    // The height given to addBand() is only a start value; the band finally ends 13 below the top
    // of the end line, whatever the number of rows.
    body.height = y + kRow + 2;
}

} // namespace qv
