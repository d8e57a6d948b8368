/*
 * Builds the control totals report of a pay period, for the whole company or one pay point, and
 * hands it to the report engine. The form's constructor lays out two sheets with named elements,
 * open() fills their shared rows from the control lines, and preparecontroltotals() reads the
 * period, picks a sheet, shows, hides and fills elements by name, and leaves the result in
 * repvars(). d11printcotots() wraps that in temporary file settings, which it puts back
 * afterwards. Company, switches, folders and the currency tables travel through the session
 * context, so several functions work only after another has filled it: controlSplit() needs the
 * code loads, and a27checkcontrol() reads the foundflag that readControlPeriod() sets. A second
 * group of functions stores the currency split in control lines that lack it.
 */
#include "reports/period/controltotals.h"

#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "codes/systemcodes.h"
#include "common/codereads.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/common/monthendset.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDateTime>
#include <algorithm>
#include <map>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::ElementKind;
using rep::Layout;
using rep::LayoutPtr;
using rep::MemoryRows;
using rep::RowSource;

namespace {

using flagtext::Y;
using flagtext::N;
const char* const kControlMoney = "##,###,###,##0.00";
const char* const kControlCents = "##,###,###,##0.##";
const char* const kControlWhole = "##,###,###,##0";
const char* const kControlCount = "##,##0";
const char* const kStaff = "##,###";
const char* const kRate = "##,###,###,##0.0000";

using reportshared::trimmedIs;
using reportshared::db;

// ---- the title band: blocks of lines, each a caption and up to four values of the company row

struct TitleLine {
    const char* caption;
    const char* name;            // element names: t_<name> the caption, v<k>_<name> the values
    const char* fields[4];       // fields of the company row (nullptr: no value)
    // masks[k] belongs to fields[k]. A nullptr mask suits text fields such as the start and end
    // times, which shownValue() prints without a mask; a number without one falls back to a
    // general mask there.
    const char* masks[4];
};

// Value column k starts at left + labelWidth + k * valueWidth. In the one-currency "Paid By" block
// that gives 530 + 80 = 610 and 695, and its last column ends at 780. A block has to end before
// the next one begins, because compactTotals() decides by the left edge which block an element
// belongs to.
struct TitleBlock {
    double left, labelWidth, valueWidth;
    std::vector<const char*> headings;   // over the value columns (first: over the captions)
    std::vector<TitleLine> lines;
};

// Height of one title line. addBlock() steps by it, compactTotals() closes gaps by it, and the run
// headings and summary groups are placed in multiples of it, so these places must keep sharing the
// constant. Multiples of 10.5 are exact in binary, which is what lets compactTotals() compare tops
// with ==.
constexpr double kControlLine = 10.5;

// Returns the height used, so the caller can size the band by its tallest block. The one-currency
// staff block, with a heading row and 11 lines, returns 12 * 10.5 = 126. The band's own height is
// left alone.
double addBlock(Band& band, const TitleBlock& block)
{
    double top = 0;
    if (!block.headings.empty()) {
        for (size_t i = 0; i < block.headings.size(); ++i) {
            // Heading 0 stands over the captions and heading i over value column i - 1: the "Paid
            // By" block gets lefts of 530, 610 and 695.
            const double left = i == 0 ? block.left : block.left + block.labelWidth + (i - 1) * block.valueWidth;
            const double width = i == 0 ? block.labelWidth : block.valueWidth;
            // The block's left edge is part of the name, as in "h_530_1", to keep the headings of
            // different blocks apart. compactTotals() recognises column headings by the "h_"
            // prefix together with a top of 0.
            Element e = Element::label(QStringLiteral("h_%1_%2").arg(block.left).arg(i), left, top,
                                       QString::fromLatin1(block.headings[i]), width);
            e.font.bold = true;
            e.font.pointSize = 7;
            if (i > 0) e.alignment = 1;
            band.add(e);
        }
        // Blocks without headings start their first line at 0, level with the headings of their
        // neighbours; the others start one line lower.
        top += kControlLine;
    }
    for (const TitleLine& line : block.lines) {
        const QString name = QString::fromLatin1(line.name);
        Element cap = Element::label(QStringLiteral("t_") + name, block.left, top, QString::fromLatin1(line.caption), block.labelWidth);
        cap.font.pointSize = 7;
        band.add(cap);
        for (int k = 0; k < 4; ++k) {
            // A skipped value keeps its column free, since positions and names follow k and not
            // the number of values present.
            if (!line.fields[k]) continue;
            Element v = Element::label(QStringLiteral("v%1_").arg(k + 1) + name, block.left + block.labelWidth + k * block.valueWidth,
                                       top, QString(), block.valueWidth);
            // The caption stays empty here. preparecontroltotals() looks the field up in the
            // totals row and writes the text into the caption just before printing.
            v.field = QString::fromLatin1(line.fields[k]);
            v.mask = line.masks[k] ? QString::fromLatin1(line.masks[k]) : QString();
            v.alignment = 1;
            v.font.pointSize = 7;
            band.add(v);
        }
        top += kControlLine;
    }
    return top;
}

// Shows or hides a title line (its caption and values).
void showLine(Layout& l, const QString& name, bool on)
{
    // Four value names are passed whether or not the line has four values, and the levy lines of
    // the two-currency sheet are switched on the one-currency sheet as well. The code therefore
    // relies on show() accepting names that the layout does not contain.
    l.show(QStringLiteral("t_") + name, on);
    for (int k = 1; k <= 4; ++k) l.show(QStringLiteral("v%1_").arg(k) + name, on);
}

void addPageHeader(Layout& l)
{
    // Most labels start empty and are filled by name in preparecontroltotals(), so renaming one
    // here means renaming it there too. The dashes at 48 close the heading inside the band's 62.
    Band& ph = l.addBand(QStringLiteral("phb"), BandKind::PageHeader, 62);
    // Hands back the element stored in the band, not a copy, so bold(), size() and the caption set
    // on the result reach the printed label.
    auto lab = [&](const char* n, double left, double top, double width) -> Element& {
        Element& e = ph.add(Element::label(QString::fromLatin1(n), left, top, QString(), width));
        e.font.pointSize = 8;
        return e;
    };
    lab("qrlprog", 0, 0, 140);
    lab("qrlcomp", 150, 0, 380).bold();
    Element page = Element::label(QStringLiteral("qrlpage"), 620, 0, QStringLiteral("Page Number "), 165);
    page.kind = ElementKind::PageNumber;
    page.alignment = 1;
    page.font.pointSize = 8;
    ph.add(page);
    lab("qrlrundate", 0, 12, 200);
    lab("qrlperiod", 250, 12, 330);
    lab("qrlfinal", 600, 12, 185).bold();
    lab("qrltitle", 250, 24, 200).bold().size(10).caption = QStringLiteral("Control Totals Report");
    lab("qrlppt", 0, 24, 240);   // the pay point of a block printed by pay point
    lab("qrlupdates", 0, 36, 200);
    lab("qrlcurrency", 250, 36, 330);
    lab("qrlversion", 600, 36, 185);
    Element dash = Element::label(QStringLiteral("qrldash"), 0, 48, QString(150, QLatin1Char('-')), 786);
    dash.font.pointSize = 8;
    ph.add(dash);
}

// The company totals: once, under the first page's heading and above the control lines.
Band& totalsBand(Layout& l)
{
    Band& b = l.addBand(QStringLiteral("title"), BandKind::GroupHeader, 10);
    // A constant key makes the whole report one group, so its header opens just once; with
    // reprintOnNewPage off it does not come back on later pages. The column headings use the same
    // key with reprinting on.
    b.groupKey = [](const RowSource&) { return QVariant(1); };
    b.reprintOnNewPage = false;
    return b;
}

// Closes the gaps that hidden lines leave in the blocks of the totals band: the lines below a
// hidden one move up within their block (a block is the strip from its captions' left edge to the
// next block's), and the band ends under the lowest line left.
void compactTotals(Band& title)
{
    // Captions are grouped by their left edge, which is the same value for a whole block. The map
    // keeps the edges sorted, so the next key is the right-hand limit of the current block. The
    // pointers stay good because nothing is added to or removed from title.elements during the
    // work.
    std::map<double, std::vector<Element*>> blocks;
    for (Element& e : title.elements)
        if (e.name.startsWith(QLatin1String("t_"))) blocks[e.left].push_back(&e);
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        const double from = it->first;
        // The last block has no neighbour to its right, so its strip is left open with a limit
        // beyond the page.
        const double to = std::next(it) == blocks.end() ? 1e9 : std::next(it)->first;
        std::vector<Element*>& captions = it->second;
        // The shift grows from the top down, so the captions must be visited in order of their
        // tops and not in the order they were added.
        std::sort(captions.begin(), captions.end(), [](const Element* a, const Element* b) { return a->top < b->top; });
        // Space freed so far by hidden lines of this block. If the one-currency lines at 21 and
        // 31.5 are hidden, shift reaches 21 and the line at 42 moves to 21.
        double shift = 0;
        for (Element* caption : captions) {
            // Kept as a copy because the loop below moves the caption too; comparing with
            // caption->top itself would lose the line's values after that move. Lines move
            // upwards, while later captions have larger old tops, so a moved element is not picked
            // up again.
            const double oldTop = caption->top;
            if (!caption->enabled) {
                shift += kControlLine;
                continue;
            }
            if (shift == 0) continue;
            for (Element& e : title.elements) {
                // Column headings at top 0 stay where they are. The "h_run" headings of the
                // two-currency sheet sit at 105 and are meant to travel with the empty "runheads"
                // line they stand on.
                const bool blockHeading = e.name.startsWith(QLatin1String("h_")) && e.top == 0;
                if (!blockHeading && e.top == oldTop && e.left >= from && e.left < to) e.top -= shift;
            }
        }
    }
    // Hidden elements keep their old tops and must not count, or the band would keep the height of
    // lines that no longer print.
    double bottom = 0;
    for (const Element& e : title.elements)
        if (e.enabled) bottom = std::max(bottom, e.top + kControlLine);
    title.height = bottom + 8;
}

// ---- the control lines --------------------------------------------------------------------

struct ControlColumn {
    // Base of three element names: ch1_ and ch2_ for the two heading rows and qrd_ for the detail
    // field. preparecontroltotals() uses them to hide, widen or recalculate a column.
    const char* name;
    const char* head1;
    const char* head2;
    double left, width;
    int align;                      // 0 left, 1 right
    const char* mask;
    // Called with the current row when the detail prints. Returning an empty QVariant leaves the
    // cell blank.
    rep::RowValue value;
};

// Zero becomes an empty value, so the cell stays blank instead of showing 0.00. Text that is not a
// number converts to 0 and is blanked as well, so this suits numeric fields only.
QVariant controlNonZero(const RowSource& r, const char* field)
{
    const QVariant v = r.value(QString::fromLatin1(field));
    return v.toDouble() == 0 ? QVariant() : v;
}
using reportshared::num;
// The letters of an allowance depend on its amount: a line with a quantity but no amount prints
// its code and quantity without them.
QVariant whenAllowance(const RowSource& r, const char* field)
{
    return num(r, "c6aamt") == 0 ? QVariant() : r.value(QString::fromLatin1(field));
}
// The name kept on the control line itself wins over the one in the deduction table. It stays
// blank when the line has neither an amount nor a contribution, even if a code is present.
QVariant dednName(const RowSource& r)
{
    if (num(r, "c6damt") == 0 && num(r, "c6dqty") == 0) return QVariant();
    const QString name = r.value(QStringLiteral("c6dednname")).toString().trimmed();
    return name.isEmpty() ? r.value(QStringLiteral("d1desc")) : QVariant(name);
}
// The closure keeps the pointer and not the text, and it lives as long as the layout. Pass string
// literals here and to the three helpers below, never the data of a temporary string.
rep::RowValue controlField(const char* f)
{
    return [f](const RowSource& r) { return r.value(QString::fromLatin1(f)); };
}
rep::RowValue blankZero(const char* f)
{
    return [f](const RowSource& r) { return controlNonZero(r, f); };
}
rep::RowValue allowLetter(const char* f)
{
    return [f](const RowSource& r) { return whenAllowance(r, f); };
}
// The second argument names the figure that decides whether the letter prints. The two-currency
// sheet shows d1type twice, once depending on c6damt and once on c6dqty, so a line with just a
// contribution gets its letter in the contribution's column alone.
rep::RowValue dednLetter(const char* f, const char* amount)
{
    return [f, amount](const RowSource& r) { return num(r, amount) == 0 ? QVariant() : r.value(QString::fromLatin1(f)); };
}

// Adds the column heading band and then the detail band, both from one table, so that a heading
// and its field share left edge, width and alignment. Call it after the totals band has been
// added, to keep the totals above the lines.
void addColumns(Layout& l, const std::vector<ControlColumn>& cols)
{
    // The column headings open the lines and come again at the top of every further page.
    Band& ch = l.addBand(QStringLiteral("chb"), BandKind::GroupHeader, 24);
    ch.groupKey = [](const RowSource&) { return QVariant(1); };
    ch.reprintOnNewPage = true;
    Band& detail = l.addBand(QStringLiteral("detail"), BandKind::Detail, 10.5);
    for (const ControlColumn& c : cols) {
        const QString name = QString::fromLatin1(c.name);
        for (int row = 0; row < 2; ++row) {
            Element h = Element::label(QStringLiteral("ch%1_").arg(row + 1) + name, c.left, row * 10,
                                       QString::fromLatin1(row == 0 ? c.head1 : c.head2), c.width);
            h.font.pointSize = 7;
            h.font.bold = true;
            h.alignment = c.align;
            ch.add(h);
        }
        Element d = Element::text(QStringLiteral("qrd_") + name, c.left, 0, QString(), c.width);
        // Changing the kind to Field makes the element take its content from calc for the row
        // being printed instead of from a fixed caption.
        d.kind = ElementKind::Field;
        d.calc = c.value;
        d.mask = c.mask ? QString::fromLatin1(c.mask) : QString();
        d.alignment = c.align;
        d.font.pointSize = 7;
        // Row number 0 marks the placeholder that open() appends when a period has no control
        // lines. It lets the heading and totals bands print while its own cells stay empty.
        d.printIf = [](const RowSource& r) { return r.value(QStringLiteral("c6seq")).toInt() != 0; };
        detail.add(d);
    }
}

// Columns of the one-currency sheet, ending at 692 + 90 = 782. "dqty" (598 to 688) and "dqty96"
// (654 to 690) overlap on purpose: the second starts hidden, and preparecontroltotals() narrows
// the first to 54, so that it ends at 652, whenever it shows the second.
std::vector<ControlColumn> singleColumns()
{
    return {
        {"acode", "Allowance", "Code", 0, 34, 0, nullptr, controlField("c6acode")},
        {"adesc", "", "Description", 36, 96, 0, nullptr, controlField("a1desc")},
        {"anum", "No of", "Staff", 134, 34, 1, kStaff, controlField("c6anum")},
        {"atype", "", "Type", 172, 22, 0, nullptr, allowLetter("a1type")},
        {"ausd", "", "US$", 196, 22, 0, nullptr, allowLetter("a1nstflag")},
        {"areg", "", "Reg", 220, 22, 0, nullptr, allowLetter("a1reg")},
        {"aqty", "Total", "Quantity", 244, 62, 1, kControlCents, blankZero("c6aqty")},
        {"aamt", "Total", "Allowance", 308, 72, 1, kControlMoney, blankZero("c6aamt")},
        {"dcode", "Dedn", "Code", 392, 30, 0, nullptr, controlField("c6dcode")},
        {"ddesc", "", "Description", 424, 110, 0, nullptr, [](const RowSource& r) { return dednName(r); }},
        {"dnum", "No of", "Staff", 536, 34, 1, kStaff, controlField("c6dnum")},
        {"dtype", "", "Type", 574, 22, 0, nullptr, dednLetter("d1type", "c6damt")},
        {"dqty", "Company", "Contribution", 598, 90, 1, kControlMoney, blankZero("c6dqty")},
        // The sheet by pay point only: the contribution of a code-96 line stands under "Qty.".
        {"dqty96", "", "Qty.", 654, 36, 1, kControlMoney, [](const RowSource& r) {
             // Compared as a number, so an empty code counts as 0 and does not match.
             return r.value(QStringLiteral("c6dcode")).toInt() == 96 ? controlNonZero(r, "c6dqty") : QVariant();
         }},
        {"damt", "Amount", "Deducted", 692, 90, 1, kControlMoney, blankZero("c6damt")},
    };
}

// Amounts appear here as a US$ and a local part instead of one total, so this sheet depends on the
// split fields being filled, by the stored line or by open(). The letters still depend on the
// undivided c6aamt, c6damt and c6dqty. The last column ends at 726 + 56 = 782, as on the other
// sheet.
std::vector<ControlColumn> twoColumns()
{
    return {
        {"acode", "Allowance", "Code", 0, 24, 0, nullptr, controlField("c6acode")},
        {"adesc", "", "Description", 26, 78, 0, nullptr, controlField("a1desc")},
        {"anum", "No of", "Staff", 106, 28, 1, kStaff, controlField("c6anum")},
        {"atype", "", "Type", 140, 14, 0, nullptr, allowLetter("a1type")},
        {"ausd", "", "US$", 156, 14, 0, nullptr, allowLetter("a1nstflag")},
        {"areg", "", "Reg", 172, 14, 0, nullptr, allowLetter("a1reg")},
        {"aqty", "Total", "Quantity", 188, 44, 1, kControlCents, blankZero("c6aqty")},
        {"ausdamt", "US$", "Allows", 236, 56, 1, kControlMoney, blankZero("c6ausd")},
        {"azwl", "ZWG", "Allowance", 294, 56, 1, kControlMoney, blankZero("c6azwl")},
        {"dcode", "Dedn", "Code", 356, 24, 0, nullptr, controlField("c6dcode")},
        {"ddesc", "", "Description", 382, 78, 0, nullptr, [](const RowSource& r) { return dednName(r); }},
        {"dnum", "No of", "Staff", 462, 28, 1, kStaff, controlField("c6dnum")},
        {"dtype", "", "Type", 496, 14, 0, nullptr, dednLetter("d1type", "c6damt")},
        {"dusdflag", "", "US$", 512, 14, 0, nullptr, dednLetter("d1nstflag", "c6damt")},
        {"dusd", "Amount Deducted", "US$", 528, 56, 1, kControlMoney, blankZero("c6dusd")},
        {"dzwl", "", "ZWG", 588, 56, 1, kControlMoney, blankZero("c6dzwl")},
        {"ctype", "", "Type", 650, 14, 0, nullptr, dednLetter("d1type", "c6dqty")},
        {"cusd", "Company Contribution", "US$", 666, 56, 1, kControlMoney, blankZero("c6cusd")},
        {"czwl", "", "ZWG", 726, 56, 1, kControlMoney, blankZero("c6czwl")},
    };
}

// ---- the summary ---------------------------------------------------------------------------

void addSignatures(Band& s, double top, const QString& prefix)
{
    const char* rows[] = {"Name", "Position", "Signature", "Date"};
    // The prefix goes in front of each name so that preparecontroltotals() can move and hide the
    // whole signature block as one group.
    auto lab = [&](const QString& n, double left, double t, const QString& cap, double w) {
        Element e = Element::label(prefix + n, left, t, cap, w);
        e.font.pointSize = 8;
        s.add(e);
    };
    lab(QStringLiteral("checked"), 90, top, QStringLiteral("Checked By"), 200);
    lab(QStringLiteral("approved"), 450, top, QStringLiteral("Approved By"), 200);
    for (int i = 0; i < 4; ++i) {
        // Rows follow at 16, 32, 48 and 64 below the "Checked By" line.
        const double t = top + 16 * (i + 1);
        lab(QStringLiteral("row%1").arg(i), 0, t, QString::fromLatin1(rows[i]), 80);
        lab(QStringLiteral("dots1_%1").arg(i), 90, t, QString(48, QLatin1Char('.')), 250);
        lab(QStringLiteral("dots2_%1").arg(i), 450, t, QString(48, QLatin1Char('.')), 250);
    }
}
// Room that preparecontroltotals() reserves for the block: the last row starts at 64, which leaves
// 20 for its text and the gap below. Adding a signature row means raising this by 16.
constexpr double kSignatureHeight = 84;

QString controlEndLine(int before, int after)
{
    return QString(before, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(after, QLatin1Char('*'));
}

// Its top of 0 is provisional; preparecontroltotals() puts "qrlend" below whichever summary groups
// are shown.
Element endElement(const QString& text)
{
    Element e = Element::label(QStringLiteral("qrlend"), 0, 0, text, 786);
    e.font.pointSize = 7;
    return e;
}

// ---- reading ------------------------------------------------------------------------------

using reportshared::trimmed;

// The value a title element shows: the company row's field by its mask; text as it is.
QString shownValue(const QVariantMap& totals, const Element& e)
{
    const QVariant v = totals.value(e.field);
    // A field that the totals map lacks prints as blank, not as zero. This is also what a period
    // or pay point without a totals row looks like.
    if (!v.isValid() || v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QString) return trimmed(v);
    return rep::displayText(v.toDouble(), e.mask.isEmpty() ? QStringLiteral("0.##########") : e.mask);
}

double wcifRate()
{
    // The rate belongs to the council named in the company's settings. Without a council the
    // answer is 0 and no query is made. The bound code is trimmed like the column, so padded codes
    // still match.
    const QString council = ctx().c2nec.trimmed();
    if (council.isEmpty()) return 0;
    return db().scalar(QStringLiteral("select n2wcif from qvnec where trim(n2nec) = ?"), {council}).toDouble();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The form

Tqvqcototsform::Tqvqcototsform() : LayoutForm(QStringLiteral("Tqvqcotots"))
{
    // One currency.
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    // Both sheets are built with every line they may need. Which lines appear, and what the values
    // say, is decided on each call of preparecontroltotals() through the element names, so a name
    // used there must exist in the sheet it addresses.
    QuickRep1->title = kControlTotalsCaption;
    QuickRep1->page.landscape();
    addPageHeader(*QuickRep1);
    {
        Band& title = totalsBand(*QuickRep1);
        // The blocks' lines with two values (MedExp, Short Time) end before the next block begins.
        const TitleBlock levies{0, 85, 55, {}, {
            {"Man Dev", "mandevamt", {"c7mandevamt"}, {kControlCents}},
            {"Mandev Payable 1%", "mandev", {"c7mandev"}, {kControlCents}},
            {"Standards Fund", "stdsamt", {"c7stdsamt"}, {kControlCents}},
            {"Stds Payable 0.5%", "stds", {"c7stds"}, {kControlCents}},
            {"WCIF Comp Amt", "wcifamt", {"c7wcifamt"}, {kControlCents}},
            {"WCIF to Pay", "wcif", {"c7wcif"}, {kControlCents}},
            {"MedExp", "medexp", {"c7cmedexp", "c7medexp"}, {kControlWhole, kControlMoney}},
            {"Start ", "starttime", {"c7starttime"}, {nullptr}},
            {"End", "endtime", {"c7endtime"}, {nullptr}},
            {"Staff with Loan Dedns", "loans", {"c7loans"}, {kControlWhole}},
            {"Loan Interest", "loanint", {"c7loanint"}, {kControlMoney}},
            {"Loan Dedns", "loanamt", {"c7loanamt"}, {kControlMoney}},
            {"O/s Loans", "loanbal", {"c7loanbal"}, {kControlMoney}},
            {"US$ Loan Dedns", "usloanamt", {"c7usloanamt"}, {kControlMoney}},
            {"O/s US$ Loans", "usloanbal", {"c7usloanbal"}, {kControlMoney}},
        }};
        // The "zimraway" line has neither caption nor values here. It reserves a line whose
        // caption is chosen later from the totals row.
        const TitleBlock staff{200, 85, 50, {"Staff Numbers"}, {
            {"Current Employees", "count", {"c7count"}, {kControlCount}},
            {"New Employees", "new", {"c7new"}, {kControlCount}},
            {"Changes in Basic", "basicchg", {"c7basicchg"}, {kControlCount}},
            {"No NSSA", "nonssa", {"c7nonssa"}, {kControlCount}},
            {"NSSA Insure", "nssai", {"c7nssai"}, {kControlCents}},
            {"Lve Allow Val", "leaveval", {"c7leaveval"}, {kControlMoney}},
            {"Blind", "blind", {"c7blind"}, {kControlCount}},
            {"Disabled", "disabled", {"c7disabled"}, {kControlCount}},
            {"", "zimraway", {}, {}},
            {"Short Time", "shorttime", {"c7shorttime", "c7stamt"}, {kControlWhole, kControlCents}},
            {"US$ Rate", "crossrate", {"c7crossrate"}, {kRate}},
        }};
        const TitleBlock paye{390, 80, 45, {}, {
            {"Tax Year", "taxyear", {"c2taxyear"}, {"###0"}},
            {"FDS Staff", "fds", {"c7fds"}, {kControlCount}},
            {"Normal PAYE", "normal", {"c7normal"}, {kControlCount}},
            {"Tax Directives", "taxdir", {"c7taxdir"}, {kControlCount}},
            {"Other Job", "otherjob", {"c7otherjob"}, {kControlCount}},
            {"Male Staff", "male", {"c7male"}, {"###,##0"}},
            {"Female Staff", "female", {"c7female"}, {"###,##0"}},
            {"Overage (55+)", "aged", {"c7aged"}, {kControlCount}},
            {"Age < 30", "age1", {"c7age1"}, {kControlCount}},
            {"Age < 40", "age2", {"c7age2"}, {kControlCount}},
            {"Age < 55", "age3", {"c7age3"}, {kControlCount}},
            {"Cash Pd", "cashpd", {"c7cashpd"}, {kControlCents}},
        }};
        // The fields of "bfwd", "thisrun" and "cfwd" are just the starting choice;
        // preparecontroltotals() points them at the plain, local or US$ columns to suit the
        // period.
        const TitleBlock paid{530, 80, 85, {"Paid By", "Gross / No", "Net / Amount Paid"}, {
            {"Cash / Cheque", "cash", {"c7cash", "c7cashamt"}, {kControlCount, kControlMoney}},
            {"CBZ/Stan/Nedbank", "chq", {"c7chq", "c7chqamt"}, {kControlCount, kControlMoney}},
            {"Bank Transfer", "bank", {"c7bank", "c7bankamt"}, {kControlCount, kControlMoney}},
            {"EcoCash", "eco", {"c7ecoqty", "c7ecoamt"}, {kControlCount, kControlMoney}},
            {"Txta/MyC/ZB", "texta", {"c7textaqty", "c7textaamt"}, {kControlCount, kControlMoney}},
            {"Other", "otfrs", {"c7otfrsqty", "c7otfrsamt"}, {kControlCount, kControlMoney}},
            {"Non Transfers", "ntfr", {"c7ntfrqty", "c7ntframt"}, {kControlCount, kControlMoney}},
            {"Early Paid", "early", {"c7early", "c7earlyamt"}, {kControlCount, kControlMoney}},
            {"Bfwd", "bfwd", {"c7bfgross", "c7bfnet"}, {kControlMoney, kControlMoney}},
            {"This Run", "thisrun", {"c7gross", "c7net"}, {kControlMoney, kControlMoney}},
            {"Cfwd", "cfwd", {"c7cfgross", "c7cfnet"}, {kControlMoney, kControlMoney}},
            {"US$", "usd", {"c7nstgr", "c7nstnet"}, {kControlMoney, kControlMoney}},
        }};
        // The blocks stand side by side, so the tallest sets the height: the 15 levy and loan
        // lines give 157.5, and the band gets 165.5. compactTotals() works this out again once
        // lines have been hidden.
        double height = 0;
        for (const TitleBlock* b : {&levies, &staff, &paye, &paid}) height = std::max(height, addBlock(title, *b));
        title.height = height + 8;
        addColumns(*QuickRep1, singleColumns());
        // Hidden at first, as the sheet for the whole company does without this column;
        // preparecontroltotals() shows it when printing by pay point.
        for (const char* item : {"ch1_dqty96", "ch2_dqty96", "qrd_dqty96"})
            QuickRep1->show(QString::fromLatin1(item), false);
        Band& summary = QuickRep1->addBand(QStringLiteral("summary"), BandKind::Summary, 20);
        addSignatures(summary, 8, QStringLiteral("sig_"));
        // One heading row and ten lines. preparecontroltotals() reserves 11 * kControlLine + 4 for
        // this group, so adding or dropping a line here means changing that 11.
        const TitleBlock split{0, 110, 70, {"Percentage Net Split"}, {
            {"Z$ Income", "pct_zhead", {}, {}},
            {"Gross", "pct_rtgross", {"c7rtnogross", "c7rtgross"}, {kControlCount, kControlMoney}},
            {"Deductions", "pct_rtdedns", {"c7rtnodedns", "c7rtdedns"}, {kControlCount, kControlMoney}},
            {"PAYE", "pct_rtpaye", {"c7rtnopaye", "c7rtpaye"}, {kControlCount, kControlMoney}},
            {"Net Pay", "pct_rtnet", {"c7rtnonet", "c7rtnet"}, {kControlCount, kControlMoney}},
            {"US$ Income", "pct_uhead", {}, {}},
            {"US$ Gross", "pct_nstgross", {"c7nstnogross", "c7nstgr"}, {kControlCount, kControlMoney}},
            {"US$ Deductions", "pct_nstdedns", {"c7nstnodedns", "c7nstdedns"}, {kControlCount, kControlMoney}},
            {"PAYE", "pct_nstpaye", {"c7nstnopaye", "c7nstpaye"}, {kControlCount, kControlMoney}},
            {"Net Pay", "pct_nstnet", {"c7nstnonet", "c7nstnet"}, {kControlCount, kControlMoney}},
        }};
        // The block is built in a throwaway band so that its elements can be renamed before they
        // join the summary. The common "pb_" prefix lets the whole group be moved and hidden at
        // once, which the mixed h_, t_ and v prefixes of addBlock() would not allow.
        Band pct;
        addBlock(pct, split);
        for (Element e : pct.elements) {
            e.name = QStringLiteral("pb_") + e.name;
            summary.add(e);
        }
        summary.add(endElement(controlEndLine(61, 64)));
    }

    // Both currencies.
    QuickRep2 = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    QuickRep2->title = kControlTotalsCaption;
    QuickRep2->page.landscape();
    addPageHeader(*QuickRep2);
    {
        Band& title = totalsBand(*QuickRep2);
        // The US$ levy lines exist on this sheet alone. They are shown for periods of mode "E" or
        // "C" and hidden otherwise, after which compactTotals() closes the gaps.
        const TitleBlock levies{0, 105, 60, {}, {
            {"Man Dev", "mandevamt", {"c7mandevamt"}, {kControlCents}},
            {"Mandev Payable 1%", "mandev", {"c7mandev"}, {kControlCents}},
            {"US$ Man Dev", "usdmandevamt", {"c7usdmandevamt"}, {kControlCents}},
            {"US$ Mandev Payable 1%", "usdmandev", {"c7usdmandev"}, {kControlCents}},
            {"Standards Fund", "stdsamt", {"c7stdsamt"}, {kControlCents}},
            {"Stds Payable 0.5%", "stds", {"c7stds"}, {kControlCents}},
            {"US$ Standards Fund", "usdstdsamt", {"c7usdstdsamt"}, {kControlCents}},
            {"US$ Stds Payable 0.5%", "usdstds", {"c7usdstds"}, {kControlCents}},
            {"Workmen's Comp Amt", "wcifamt", {"c7wcifamt"}, {kControlCents}},
            {"WCIF to Pay", "wcif", {"c7wcif"}, {kControlCents}},
            {"US$ Workmen's Comp Amt", "usdwcifamt", {"c7usdwcifamt"}, {kControlCents}},
            {"US$ WCIF Payable", "usdwcif", {"c7usdwcif"}, {kControlCents}},
            {"", "zimraway", {}, {}},
            {"US$ Rate", "crossrate", {"c7crossrate"}, {kRate}},
        }};
        const TitleBlock staff{172, 78, 47, {"Staff Numbers"}, {
            {"Current Employees", "count", {"c7count"}, {kControlCount}},
            {"New Employees", "new", {"c7new"}, {kControlCount}},
            {"Over Age (55+)", "aged", {"c7aged"}, {kControlCount}},
            {"Changes in Basic", "basicchg", {"c7basicchg"}, {kControlCount}},
            {"No NSSA", "nonssa", {"c7nonssa"}, {kControlCount}},
            {"Insurable NSSA", "nssai", {"c7nssai"}, {kControlCents}},
            {"Leave Allow Val", "leaveval", {"c7leaveval"}, {kControlCents}},
            {"Blind", "blind", {"c7blind"}, {kControlCount}},
            {"Disabled", "disabled", {"c7disabled"}, {kControlCount}},
            {"Cash-in-lieu Setting", "usdlrate", {"c7usdlrate"}, {kControlCents}},
            {"MedExp C/Ytd", "medexp", {"c7cmedexp", "c7medexp"}, {kControlWhole, kControlWhole}},
            {"ZWG Short Time", "shorttime", {"c7shorttime", "c7stamt"}, {kControlWhole, kControlCents}},
            {"Start ", "starttime", {"c7starttime"}, {nullptr}},
            {"End", "endtime", {"c7endtime"}, {nullptr}},
        }};
        // This block's overage line is called "aged3" because the staff block of the same sheet
        // already has an "aged" line. Both show c7aged, but elements are addressed by name, so
        // names must differ within a layout.
        const TitleBlock paye{345, 65, 35, {}, {
            {"Tax Year", "taxyear", {"c2taxyear"}, {"###0"}},
            {"FDS Staff", "fds", {"c7fds"}, {kControlCount}},
            {"Normal PAYE", "normal", {"c7normal"}, {kControlCount}},
            {"Tax Directives", "taxdir", {"c7taxdir"}, {kControlCount}},
            {"Other Job", "otherjob", {"c7otherjob"}, {kControlCount}},
            {"Male Staff", "male", {"c7male"}, {"###,##0"}},
            {"Female Staff", "female", {"c7female"}, {"###,##0"}},
            {"Overage (55+)", "aged3", {"c7aged"}, {kControlCount}},
            {"Age < 30", "age1", {"c7age1"}, {kControlCount}},
            {"Age < 40", "age2", {"c7age2"}, {kControlCount}},
            {"Age < 55", "age3", {"c7age3"}, {kControlCount}},
            {"Cash Pd", "cashpd", {"c7cashpd"}, {kControlCents}},
        }};
        // Value columns 1 and 2 hold the local count and amount, and columns 3 and 4 the US$ ones.
        // Lines with two values leave the US$ side empty. The empty "runheads" line keeps a row
        // free for the headings added below.
        const TitleBlock paid{450, 70, 66, {"Paid By", "Amount Paid", "US$ Payments", "Amount Paid"}, {
            {"Cash /Cheque", "cash", {"c7cash", "c7cashamt", "c7nstnocash", "c7nstcashamt"}, {kControlCount, kControlMoney, kControlWhole, kControlMoney}},
            {"CBZ/Stan/Nedbank", "chq", {"c7chq", "c7chqamt"}, {kControlCount, kControlMoney}},
            {"Bank Transfer", "bank", {"c7bank", "c7bankamt", "c7nstnobank", "c7nstbankamt"}, {kControlCount, kControlMoney, kControlWhole, kControlMoney}},
            {"EcoCash", "eco", {"c7ecoqty", "c7ecoamt", "c7nstecoqty", "c7nstecoamt"}, {kControlCount, kControlMoney, kControlWhole, kControlMoney}},
            {"Txta/MyC/ZB", "texta", {"c7textaqty", "c7textaamt", "c7nsttextaqty", "c7nsttextaamt"}, {kControlCount, kControlMoney, kControlWhole, kControlMoney}},
            {"Other", "otfrs", {"c7otfrsqty", "c7otfrsamt", "c7nstotfrsqty", "c7nstotfrsamt"}, {kControlCount, kControlMoney, kControlWhole, kControlMoney}},
            {"Non Transfers", "ntfr", {"c7ntfrqty", "c7ntframt"}, {kControlCount, kControlMoney}},
            {"Early Paid", "early", {"c7early", "c7earlyamt"}, {kControlCount, kControlMoney}},
            {"This Run", "thisrunhead", {}, {}},
            {"", "runheads", {}, {}},
            {"Bfwd", "bfwd", {"c7zwlbfgross", "c7zwlbfnet", "c7nstbfgross", "c7nstbfnet"}, {kControlMoney, kControlMoney, kControlMoney, kControlMoney}},
            {"ZWG $", "thisrun", {"c7zgross", "c7znet", "c7nstgr", "c7nstnet"}, {kControlMoney, kControlMoney, kControlMoney, kControlMoney}},
            {"Cfwd", "cfwd", {"c7zwlcfgross", "c7zwlcfnet", "c7nstcfgross", "c7nstcfnet"}, {kControlMoney, kControlMoney, kControlMoney, kControlMoney}},
        }};
        double height = 0;
        for (const TitleBlock* b : {&levies, &staff, &paye, &paid}) height = std::max(height, addBlock(title, *b));
        // The headings of the this-run lines.
        const double runTop = kControlLine * 10;
        const char* heads[] = {"ZWG Gross", "ZWG Net", "US$ Gross", "US$ Net"};
        for (int k = 0; k < 4; ++k) {
            Element h = Element::label(QStringLiteral("h_run%1").arg(k), paid.left + paid.labelWidth + k * paid.valueWidth, runTop,
                                       QString::fromLatin1(heads[k]), paid.valueWidth);
            h.alignment = 1;
            h.font.pointSize = 7;
            h.font.bold = true;
            title.add(h);
        }
        title.height = height + 8;
        addColumns(*QuickRep2, twoColumns());
        Band& summary = QuickRep2->addBand(QStringLiteral("summary"), BandKind::Summary, 20);
        const std::pair<const char*, const char*> loanLine[] = {
            {"Staff with Loan Dedns", "c7loans"}, {"O/s Loans", "c7loanbal"}, {"O/s US$ Loans", "c7usloanbal"},
            {"Loan Interest", "c7loanint"},       {"Loan Dedns", "c7loanamt"}, {"US$ Loan Dedns", "c7usloanamt"}};
        // Fills two rows of three pairs. Item 4 lands in column 1 of row 1, at left 262 and top
        // 14.5. Item 0 is a head count and takes the whole-number mask; the rest are money.
        for (int i = 0; i < 6; ++i) {
            const double left = (i % 3) * 262;
            const double top = 4 + (i / 3) * kControlLine;
            Element cap = Element::label(QStringLiteral("ln_t%1").arg(i), left, top, QString::fromLatin1(loanLine[i].first), 100);
            cap.font.pointSize = 7;
            summary.add(cap);
            Element v = Element::label(QStringLiteral("ln_v%1").arg(i), left + 100, top, QString(), 80);
            v.field = QString::fromLatin1(loanLine[i].second);
            v.mask = QString::fromLatin1(i == 0 ? kControlWhole : kControlMoney);
            v.alignment = 1;
            v.font.pointSize = 7;
            summary.add(v);
        }
        const std::pair<const char*, const char*> updateLine[] = {{"Update", "c7beginupdate"}, {"End", "c7endupdate"}};
        for (int i = 0; i < 2; ++i) {
            // Stands on the third line of the summary, under the two loan rows. The "up_" prefix
            // is separate from "ln_" because the two groups are shown on different conditions.
            Element cap = Element::label(QStringLiteral("up_t%1").arg(i), 524 + i * 130, 4 + 2 * kControlLine,
                                         QString::fromLatin1(updateLine[i].first), 40);
            cap.font.pointSize = 7;
            summary.add(cap);
            Element v = Element::label(QStringLiteral("up_v%1").arg(i), 564 + i * 130, 4 + 2 * kControlLine, QString(), 90);
            v.field = QString::fromLatin1(updateLine[i].second);
            v.font.pointSize = 7;
            summary.add(v);
        }
        Element dash = Element::label(QStringLiteral("sumdash"), 0, 0, QString(150, QLatin1Char('-')), 786);
        dash.font.pointSize = 8;
        summary.add(dash);
        // The starting top does not matter, as preparecontroltotals() moves the group by its
        // topmost element.
        addSignatures(summary, 0, QStringLiteral("sig_"));
        summary.add(endElement(controlEndLine(91, 74)));
    }
}

// Loads the control lines of one period into memory and gives the same rows to both sheets, so the
// choice of sheet can be made afterwards. An empty ppt reads the company lines, stored under
// "999". The database is not changed, even where the currency split has to be worked out.
void Tqvqcototsform::open(int year, int period, const QString& ppt)
{
    // The old rows are released here while the layouts still point at them; the assignment at the
    // end of this method gives them the new ones.
    cursors_.clear();
    // The order must match the values appended below one for one, 23 in each. The columns find
    // their value by these names, so a shift on one side alone would put figures under the wrong
    // heading.
    const QStringList fields{QStringLiteral("c6seq"),      QStringLiteral("c6acode"),   QStringLiteral("a1desc"),
                             QStringLiteral("c6anum"),     QStringLiteral("a1type"),    QStringLiteral("a1nstflag"),
                             QStringLiteral("a1reg"),      QStringLiteral("c6aqty"),    QStringLiteral("c6aamt"),
                             QStringLiteral("c6ausd"),     QStringLiteral("c6azwl"),    QStringLiteral("c6dcode"),
                             QStringLiteral("d1desc"),     QStringLiteral("c6dednname"), QStringLiteral("c6dnum"),
                             QStringLiteral("d1type"),     QStringLiteral("d1nstflag"), QStringLiteral("c6dqty"),
                             QStringLiteral("c6damt"),     QStringLiteral("c6dusd"),    QStringLiteral("c6dzwl"),
                             QStringLiteral("c6cusd"),     QStringLiteral("c6czwl")};
    auto rows = std::make_unique<MemoryRows>(fields);
    const QString comp = ctx().c2comp;
    // The letters of the codes: each line's own code in the allowance and deduction tables.
    QHash<int, QVariantList> allows, dedns;
    {
        // Both code tables are read once into hashes keyed by code, which spares a query per
        // control line. The position in each list (name first, then the letters) is what the
        // append below relies on.
        QSqlQuery q = db().exec(QStringLiteral("select a1allow, a1desc, a1type, a1nstflag, a1reg from qvallow where a1comp = ?"), {comp});
        while (q.next()) allows.insert(q.value(0).toInt(), {trimmed(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3)), trimmed(q.value(4))});
        QSqlQuery d = db().exec(QStringLiteral("select d1dedn, d1desc, d1type, d1nstflag from qvdedn where d1comp = ?"), {comp});
        while (d.next()) dedns.insert(d.value(0).toInt(), {trimmed(d.value(1)), trimmed(d.value(2)), trimmed(d.value(3))});
    }
    // Lines of 2021 kept before the split fields existed are split by their codes' currency here,
    // for the sheet only: viewing a period never changes its control lines.
    const bool split = unsplitControlLines(year, period);
    // controlSplit() reads the currency flags and types from the context, so they have to be
    // loaded before the first line is split.
    if (split)
        loadControlSplitFlags();
    // By pay point, with q1flag41 "Y" the PAYE stands in the percentage block, not among the lines:
    // the deduction side of codes 100 and 111 is left blank (an allowance sharing the line with it
    // still prints, and a line with nothing else is not printed), and the total deductions line is
    // the sum of the deduction lines printed.
    const bool payeApart = !ppt.isEmpty() && ctx().q1flag41.trimmed() == QLatin1String("Y");
    // The deduction figures left out (contribution, amount and their currency parts, fields 10 to 15).
    double payeLeftOut[6] = {};
    QSqlQuery q = db().exec(QStringLiteral("select c6seq, c6acode, c6anum, c6aqty, c6aamt, c6ausd, c6azwl, c6dcode, c6dednname, "
                                           "c6dnum, c6dqty, c6damt, c6dusd, c6dzwl, c6cusd, c6czwl from qvcontrol where c6comp = ? "
                                           "and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq <> 96 order by c6seq"),
                            {comp, ppt.isEmpty() ? QStringLiteral("999") : ppt, year, period});
    while (q.next()) {
        QHash<int, double> splitValues;
        if (split) {
            // Arguments go by meaning and not by position: the query has the contribution (10)
            // before the amount (11), while controlSplit() takes the amount first.
            const ControlSplit cs = controlSplit(q.value(1).toInt(), q.value(4).toDouble(), q.value(7).toInt(), q.value(11).toDouble(),
                                                 q.value(10).toDouble());
            if (cs.allowance) {
                // Keys are the query's column numbers, so that stored() can put a worked-out value
                // in place of the null column. A side without figures inserts nothing and falls
                // back to what the row holds.
                splitValues.insert(5, cs.ausd);
                splitValues.insert(6, cs.azwl);
            }
            if (cs.deduction) {
                splitValues.insert(12, cs.dusd);
                splitValues.insert(13, cs.dzwl);
                splitValues.insert(14, cs.cusd);
                splitValues.insert(15, cs.czwl);
            }
        }
        auto stored = [&](int i) { return splitValues.contains(i) ? splitValues.value(i) : q.value(i).toDouble(); };
        auto n = [&](int i) { return QVariant(q.value(i).toInt()); };
        // A line with one side empty (more deduction codes than earnings codes, or the other way)
        // prints that side blank: no code, no name ("0 Net Salary" is code 0's own line).
        const bool allowSide = !q.value(1).isNull();
        // Taken from the null state and not from the number, because toInt() turns a null into 0,
        // and 0 is a code in its own right.
        bool dednSide = !q.value(7).isNull();
        const int acode = q.value(1).toInt(), dcode = q.value(7).toInt();
        const int seq = q.value(0).toInt();
        // The figures are added up before the side is blanked, since the total deductions line
        // needs them. A line that also carries an allowance goes on with an empty deduction side;
        // one without is dropped.
        if (payeApart && dednSide && (dcode == 100 || dcode == 111)) {
            for (int i = 10; i <= 15; ++i)
                payeLeftOut[i - 10] += stored(i);
            dednSide = false;
            if (!allowSide)
                continue;
        }
        // Marks the total deductions line, from which the left-out figures are taken off. With a
        // stored total of 1000 and lines of 200 and 6 left out, it prints 794, the sum of the
        // deductions still on the sheet.
        const bool totalDedns = payeApart && dednSide && seq == 409;
        // Columns from 10 up are the deduction figures. For a blank side they become 0, which the
        // sheets' columns print as empty cells.
        auto d = [&](int i) {
            if (i >= 10 && !dednSide) return QVariant(0.0);
            return QVariant(totalDedns && i >= 10 ? stored(i) - payeLeftOut[i - 10] : stored(i));
        };
        // A built-in code the company keeps no row for (the take-on writes none: the US$ salary,
        // the rounding, the totals lines) keeps its built-in name and letters.
        BuiltInAllowFacts builtIn;
        const QVariantList a = !allowSide                     ? QVariantList{QString(), QString(), QString(), QString()}
                               : allows.contains(acode)       ? allows.value(acode)
                               : builtInAllowFacts(acode, builtIn) ? QVariantList{builtIn.name, builtIn.type, builtIn.usd, builtIn.reg}
                                                              : QVariantList{QString(), QString(), QString(), QString()};
        // A deduction code without a row in the table gets empty letters, with no built-in names
        // to fall back on. Its name can still come from c6dednname, which dednName() prefers
        // anyway.
        const QVariantList e = dednSide ? dedns.value(dcode, {QString(), QString(), QString()}) : QVariantList{QString(), QString(), QString()};
        rows->append({n(0), allowSide ? n(1) : QVariant(), a[0], n(2), a[1], a[2], a[3], d(3), d(4), d(5), d(6), dednSide ? n(7) : QVariant(), e[0],
                      dednSide ? trimmed(q.value(8)) : QString(), dednSide ? n(9) : QVariant(0), e[1], e[2], d(10), d(11), d(12), d(13), d(14),
                      d(15)});
    }
    // Without lines the totals are still printed: one empty line opens them.
    if (rows->count() == 0)
        rows->append({0});
    // cursors_ owns the rows and the layouts hold a plain pointer to them, so a sheet can be
    // output only while this form lives and open() has not been called again.
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// The form is kept per session, so two sessions do not share layouts or rows.
ControlTotalsForms& controltotalsforms() { return currentSession().kept<ControlTotalsForms>(); }

// Replaces the session's form, so references to the earlier one, and rows reached through its
// sheets, end here. The new form has freshly built layouts but no rows until open() runs.
Tqvqcototsform& createqvqcotots()
{
    auto& slot = controltotalsforms().qvqcotots;
    slot = std::make_unique<Tqvqcototsform>();
    return *slot;
}

// Releases the rows along with the form, so the sheet has to be written out first.
// d11printcotots() calls this after printing, on the failure path too.
void freeqvqcotots() { controltotalsforms().qvqcotots.reset(); }

// ---------------------------------------------------------------------------------------------
// Rules

bool twoCurrencySheet(const QString& mode, const QString& q1flag1)
{
    // Modes "E" and "C" take the two-currency sheet unconditionally, mode "A" just with q1flag1 at
    // "Y". Other modes, "N" among them, take the one-currency sheet.
    return trimmedIs(mode, "E") || trimmedIs(mode, "C") || (trimmedIs(mode, "A") && trimmedIs(q1flag1, "Y"));
}

QString controlCurrencyCaption(const QString& finalfds, const QString& q1flag41, const QString& mode, const QString& localcurrency)
{
    // The first match wins, so the order counts: a final run leaves this caption empty, since
    // controlFinalCaption() speaks for it, and q1flag41 goes before the period's mode. What is
    // neither "A", "N" nor "C" counts as both currencies: mode "E" with "ZWG" gives "Payments in
    // Both US$ & ZWG".
    if (trimmedIs(finalfds, "Y")) return QString();
    if (trimmedIs(q1flag41, "Y")) return QStringLiteral("Initial Amounts in ") + localcurrency + QStringLiteral(" - %age Net Below");
    if (trimmedIs(mode, "A")) return QStringLiteral("All Payments made in US$");
    if (trimmedIs(mode, "N")) return QStringLiteral("All Payments made in ") + localcurrency;
    if (!trimmedIs(mode, "C")) return QStringLiteral("Payments in Both US$ & ") + localcurrency;
    return QStringLiteral("Payments Split %age wise into US$ and ") + localcurrency;
}

QString controlFinalCaption(const QString& finalfds, const QString& zfinalfds, bool bothcurrencies, const QString& mode,
                            const QString& localcurrency)
{
    // The counterpart of controlCurrencyCaption(): it has text only for a final run. One ending at
    // most is added, as zfinalfds cannot be "U" and "R" at once. With both currencies and "R", the
    // result is "Final FDS Run for Just ZWG Paydays" when the local currency is ZWG.
    if (!trimmedIs(finalfds, "Y")) return QString();
    QString caption = QStringLiteral("Final FDS Run");
    if ((bothcurrencies || trimmedIs(mode, "A")) && trimmedIs(zfinalfds, "U")) caption += QStringLiteral(" for US$");
    if ((bothcurrencies || trimmedIs(mode, "N")) && trimmedIs(zfinalfds, "R"))
        caption += QStringLiteral(" for Just ") + localcurrency + QStringLiteral(" Paydays");
    return caption;
}

QString controlFileSuffix(const QString& q1flag91, const QString& q1flag93)
{
    // With q1flag91 at "Y", q1flag93 decides: "Y" gives " SplitA", "N" gives " All" and anything
    // else, blank included, " SplitN". Without q1flag91 the answer is " All" whatever q1flag93
    // says. The leading space is part of the suffix.
    if (trimmedIs(q1flag91, "Y") && trimmedIs(q1flag93, "Y")) return QStringLiteral(" SplitA");
    if (!trimmedIs(q1flag91, "Y") || trimmedIs(q1flag93, "N")) return QStringLiteral(" All");
    return QStringLiteral(" SplitN");
}

QString controlPeriodCaption(int period, int year, const QString& checkdate)
{
    return QStringLiteral("Period ") + QString::number(period) + QStringLiteral(" of ") + QString::number(year)
           + QStringLiteral(" Pay Date ") + checkdate;
}

// ---------------------------------------------------------------------------------------------
// Reading a period

ControlPeriod readControlPeriod(int year, int period)
{
    // Besides returning the period, this writes it into the session context. Viewing another
    // period therefore changes what later readers of c3finalfds, foundflag, localcurrency and the
    // rest see.
    Context& c = ctx();
    ControlPeriod p;
    p.year = year;
    p.period = period;
    {
        QSqlQuery q = db().exec(QStringLiteral("select c3payday, c3finalfds, c3zfinalfds from qvcodates where c3comp = ? and "
                                               "c3year = ? and c3period = ?"),
                                {c.c2comp, year, period});
        // A period without a dates row keeps the initial values of ControlPeriod; only a row that
        // is present but has an empty flag is turned into "N".
        if (q.next()) {
            p.checkdate = trimmed(q.value(0));
            p.finalfds = trimmed(q.value(1)).isEmpty() ? N : trimmed(q.value(1));
            p.zfinalfds = trimmed(q.value(2));
        }
    }
    QSqlQuery q = db().exec(QStringLiteral("select * from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                                           "c7period = ?"),
                            {c.c2comp, year, period});
    if (q.next()) {
        p.found = true;
        const QSqlRecord rec = q.record();
        // The whole row is kept under lower-case names, because the title lines look their fields
        // up that way and the case of column names can differ between database drivers.
        for (int i = 0; i < rec.count(); ++i) p.totals.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    // An empty mode counts as "N".
    const QString mode = trimmed(p.totals.value(QStringLiteral("c7usenostra")));
    p.mode = mode.isEmpty() ? N : mode;
    // The local currency the period was paid in: ZWG once ZiG was in use, ZWL before.
    p.localcurrency = localNameOf(year, zigUsedOf(year, trimmed(p.totals.value(QStringLiteral("c7zigused")))));
    // The company's present setting, which may differ from the mode the period was paid under.
    const QString company = c.p7flag122.trimmed().isEmpty() ? N : c.p7flag122.trimmed();
    // True for a period of mixed mode, and also for a one-currency period when the company's
    // setting is no longer the same. A period of mode "N" gives true for a company now on "E" and
    // false for one still on "N". preparecontroltotals() uses this to choose between the plain and
    // the per-currency run totals.
    p.bothcurrencies = (!trimmedIs(p.mode, "N") && !trimmedIs(p.mode, "A")) || p.mode != company;
    // The "Tax Year" line looks for this name in the totals map, so it is added by hand. It is the
    // tax year of the context, not the year asked for, and it is there even when no totals row was
    // found.
    p.totals.insert(QStringLiteral("c2taxyear"), c.c2taxyear);
    // Into the context as the sheet's readers expect them.
    c.checkdate = p.checkdate;
    c.c3finalfds = p.finalfds;
    c.c3zfinalfds = p.zfinalfds;
    c.foundflag = p.found ? Y : N;
    // Without a totals row these three context values keep what an earlier period left in them;
    // foundflag tells readers which case applies.
    if (p.found) {
        c.c7rel = trimmed(p.totals.value(QStringLiteral("c7rel")));
        c.c7usenostra = p.mode;
        c.periodcrossrate = p.totals.value(QStringLiteral("c7crossrate")).toDouble();
    }
    c.localcurrency = p.localcurrency;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Printing

LayoutPtr preparecontroltotals(int year, int period, const QString& ppt)
{
    // The steps depend on their order: read the period, load the rows, pick the sheet, choose
    // fields and visibility, close the gaps, and only then write values into captions. A change of
    // field or visibility further down would come too late for the title band.
    Context& c = ctx();
    Tqvqcototsform* form = controltotalsforms().qvqcotots.get();
    if (!form) form = &createqvqcotots();
    const ControlPeriod p = readControlPeriod(year, period);
    form->open(year, period, ppt);

    const bool two = twoCurrencySheet(p.mode, c.q1flag1);
    const LayoutPtr& sheet = two ? form->QuickRep2 : form->QuickRep1;
    Layout& l = *sheet;
    // A working copy that may be swapped for a pay point's row, while p.totals stays the company's
    // and can still supply the values kept from it.
    QVariantMap totals = p.totals;
    QString pptname;
    if (!ppt.isEmpty()) {
        // A pay point's block: its own totals row; the short time, the version and the cross rate
        // stay those of the company row.
        pptname = trimmed(db().scalar(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {c.c2comp, ppt}));
        // "999" is the company row itself, already read. It still gets the pay point heading and
        // columns, because ppt is not empty.
        if (ppt != QLatin1String("999")) {
            QSqlQuery q = db().exec(QStringLiteral("select * from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and "
                                                   "c7period = ?"),
                                    {c.c2comp, ppt, year, period});
            // Emptied before the lookup, so a pay point without its own row prints blanks and not
            // the company's figures.
            totals.clear();
            if (q.next()) {
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i) totals.insert(rec.fieldName(i).toLower(), q.value(i));
            }
            // c2taxyear has to be carried over along with the others: readControlPeriod() added it
            // by hand, and the clear above removed it.
            for (const char* kept : {"c7shorttime", "c7stamt", "c7rel", "c7crossrate", "c2taxyear"})
                totals.insert(QString::fromLatin1(kept), p.totals.value(QString::fromLatin1(kept)));
        }
    }

    // Brought forward, this run and carried forward of the one-currency sheet.
    if (!two) {
        // By pay point the company contribution gives room to the "Qty." column of code 96.
        const bool byPoint = !ppt.isEmpty();
        // Set both ways, because the form may be left from an earlier call with the other choice.
        // At 54 the column ends at 652, just before "dqty96" begins at 654.
        for (const char* item : {"ch1_dqty", "ch2_dqty", "qrd_dqty"})
            l.element(QString::fromLatin1(item)).width = byPoint ? 54 : 90;
        for (const char* item : {"ch1_dqty96", "ch2_dqty96", "qrd_dqty96"})
            l.show(QString::fromLatin1(item), byPoint);
        // By pay point the contribution of code 96 prints in the "Qty." column, so it is left
        // blank here to keep it from appearing twice on the line.
        l.element(QStringLiteral("qrd_dqty")).calc = byPoint ? rep::RowValue([](const RowSource& r) {
            return r.value(QStringLiteral("c6dcode")).toInt() == 96 ? QVariant() : controlNonZero(r, "c6dqty");
        })
                                                             : blankZero("c6dqty");
        const char* plain[6] = {"c7bfgross", "c7bfnet", "c7gross", "c7net", "c7cfgross", "c7cfnet"};
        const char* zwl[6] = {"c7zwlbfgross", "c7zwlbfnet", "c7zgross", "c7znet", "c7zwlcfgross", "c7zwlcfnet"};
        const char* usd[6] = {"c7nstbfgross", "c7nstbfnet", "c7nstgr", "c7nstnet", "c7nstcfgross", "c7nstcfnet"};
        // A one-currency period whose company setting has since changed takes the columns of its
        // own currency; otherwise the plain columns serve. Each list holds gross and net in turn
        // for brought forward, this run and carried forward, so i = 1 reads entries 2 and 3.
        const char* const* chosen = (p.bothcurrencies && trimmedIs(p.mode, "N")) ? zwl : (p.bothcurrencies && trimmedIs(p.mode, "A")) ? usd : plain;
        const char* names[3] = {"bfwd", "thisrun", "cfwd"};
        for (int i = 0; i < 3; ++i) {
            l.element(QStringLiteral("v1_") + QLatin1String(names[i])).field = QString::fromLatin1(chosen[2 * i]);
            l.element(QStringLiteral("v2_") + QLatin1String(names[i])).field = QString::fromLatin1(chosen[2 * i + 1]);
        }
        // Modes "E" and "C" do not reach this point, as they take the other sheet. That leaves
        // modes other than these and "N" or "A", for years from 2019 on.
        const bool usdColumn = !trimmedIs(p.mode, "N") && !trimmedIs(p.mode, "A") && (year == 2019 || year >= 2020);
        l.show(QStringLiteral("ch2_ausd"), usdColumn);
        l.show(QStringLiteral("qrd_ausd"), usdColumn);
        showLine(l, QStringLiteral("usd"), usdColumn);
        showLine(l, QStringLiteral("medexp"), trimmedIs(c.p7flag101, "Y"));
        const bool usLoans = trimmedIs(c.p7flag122, "E") && trimmedIs(c.q1flag25, "Y");
        showLine(l, QStringLiteral("usloanamt"), usLoans);
        showLine(l, QStringLiteral("usloanbal"), usLoans);
        l.element(QStringLiteral("t_nonssa")).caption = QStringLiteral("No ") + c.nssacaption;
    }

    // Levy lines by the company's switches and the period's currencies.
    const bool bothPeriod = trimmedIs(p.mode, "E") || trimmedIs(p.mode, "C");
    // The switches are applied to whichever sheet was chosen. A period of mode "A" on the
    // two-currency sheet shows its local levy lines but hides the US$ ones, since bothPeriod
    // covers only "E" and "C".
    showLine(l, QStringLiteral("stdsamt"), trimmedIs(c.p7flag57, "Y"));
    showLine(l, QStringLiteral("stds"), trimmedIs(c.p7flag57, "Y"));
    showLine(l, QStringLiteral("usdstdsamt"), trimmedIs(c.p7flag57, "Y") && bothPeriod);
    showLine(l, QStringLiteral("usdstds"), trimmedIs(c.p7flag57, "Y") && bothPeriod);
    showLine(l, QStringLiteral("mandevamt"), trimmedIs(c.p7flag37, "Y"));
    showLine(l, QStringLiteral("mandev"), trimmedIs(c.p7flag37, "Y"));
    showLine(l, QStringLiteral("usdmandevamt"), trimmedIs(c.p7flag37, "Y") && bothPeriod);
    showLine(l, QStringLiteral("usdmandev"), trimmedIs(c.p7flag37, "Y") && bothPeriod);
    l.element(QStringLiteral("t_wcif")).caption =
        QStringLiteral("WCIF to Pay ") + formatFloat(wcifRate(), QStringLiteral("0.##########")) + QStringLiteral("%");
    // The caption depends on the chosen totals row, so a pay point shows the method stored with
    // its own figures. Anything but "Y", a missing value included, reads as the original method.
    l.element(QStringLiteral("t_zimraway")).caption =
        trimmedIs(trimmed(totals.value(QStringLiteral("c7zimraway"))), "Y") ? QStringLiteral("Zimra PAYE Method") : QStringLiteral("Original PAYE Method");
    if (two && trimmedIs(c.q1flag37, "Y")) {
        l.element(QStringLiteral("t_chq")).caption = QStringLiteral("US$ Cash");
        l.element(QStringLiteral("t_cash")).caption = p.localcurrency + QStringLiteral(" Cash");
    }

    // Has to follow the last showLine() call, as it reads which captions are enabled and sets the
    // band's height from them.
    compactTotals(l.band(QStringLiteral("title")));

    // The company totals into the title band and the summary.
    for (Band& b : l.bands) {
        if (b.name != QLatin1String("title") && b.kind != BandKind::Summary) continue;
        // Labels without a field are fixed captions and keep their text. The field is read at this
        // moment, so the run totals chosen above are already in effect.
        for (Element& e : b.elements)
            if (e.kind == ElementKind::Label && !e.field.isEmpty()) e.caption = shownValue(totals, e);
    }

    // The summary: signatures, the percentage block, the loan and update lines, the end line.
    Band& summary = l.band(QStringLiteral("summary"));
    // Moves the elements that share a prefix as one group, so that the topmost lands on offset and
    // the spacing inside stays. For "sig_" built at 8 and placed at 4, the first row goes from 24
    // to 20. Since it measures from the present position, calling it again with the same offset
    // changes nothing.
    auto place = [&](const QString& prefix, bool on, double offset) {
        double first = -1;
        for (Element& e : summary.elements)
            if (e.name.startsWith(prefix)) {
                if (first < 0 || e.top < first) first = e.top;
            }
        for (Element& e : summary.elements)
            if (e.name.startsWith(prefix)) {
                e.enabled = on;
                e.top = e.top - first + offset;
            }
    };
    // Running position in the summary. A group adds its height only when shown, so the groups
    // close up and the end line follows the last one.
    double top = 4;
    if (!two) {
        const bool signatures = trimmedIs(c.p7flag66, "Y") || trimmedIs(c.q1flag41, "Y");
        place(QStringLiteral("sig_"), signatures, top);
        if (signatures) top += kSignatureHeight;
        const bool split = trimmedIs(c.q1flag41, "Y");
        place(QStringLiteral("pb_"), split, top);
        // One heading row and ten lines of the percentage block, plus a gap of 4: 119.5 in all.
        if (split) top += 11 * kControlLine + 4;
    } else {
        const bool loans = totals.value(QStringLiteral("c7loans")).toDouble() > 0;
        place(QStringLiteral("ln_"), loans, top);
        const bool update = !trimmed(totals.value(QStringLiteral("c7beginupdate"))).isEmpty();
        // Always two lines below the start, leaving the loan rows their place. If only the update
        // line prints, those two rows stay empty, and the three lines added below cover either
        // case.
        place(QStringLiteral("up_"), update, top + 2 * kControlLine);
        if (loans || update) top += 3 * kControlLine;
        place(QStringLiteral("sumdash"), true, top);
        top += kControlLine;
        place(QStringLiteral("sig_"), true, top);
        top += kSignatureHeight;
    }
    place(QStringLiteral("qrlend"), true, top);
    // The end line needs the last 14. On the one-currency sheet that makes 18 with no groups
    // shown, and 4 + 84 + 119.5 + 14 = 221.5 with both.
    summary.height = top + 14;

    // The page heading.
    const QDateTime now = QDateTime::currentDateTime();
    l.element(QStringLiteral("qrlprog")).caption = repvars().progname;
    l.element(QStringLiteral("qrlcomp")).caption = c.c2comp + QLatin1Char(' ') + c.c2name;
    l.element(QStringLiteral("qrlrundate")).caption =
        QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("hh:mm"));
    l.element(QStringLiteral("qrlperiod")).caption = controlPeriodCaption(period, year, p.checkdate);
    l.element(QStringLiteral("qrlfinal")).caption =
        controlFinalCaption(p.finalfds, p.zfinalfds, p.bothcurrencies, p.mode, p.localcurrency);
    l.element(QStringLiteral("qrlupdates")).caption = c.updatescaption;   // "Pay Updates  " and the count
    l.element(QStringLiteral("qrlcurrency")).caption = controlCurrencyCaption(p.finalfds, c.q1flag41, p.mode, p.localcurrency);
    l.element(QStringLiteral("qrlversion")).caption = QStringLiteral("Version Number ") + trimmed(totals.value(QStringLiteral("c7rel")));
    l.element(QStringLiteral("qrltitle")).caption = ppt.isEmpty() ? QStringLiteral("Control Totals Report") : QStringLiteral("Control Totals by Pay Point");
    l.element(QStringLiteral("qrlppt")).caption = ppt.isEmpty() ? QString() : QStringLiteral("Pay Point ") + ppt.trimmed() + QLatin1Char(' ') + pptname;

    // The output step takes no sheet as an argument, so the choice is passed on here.
    repvars().currep = sheet;
    repvars().excelrep = sheet;   // the spreadsheet output writes the same sheet's lines
    return sheet;
}

bool printcontroltotals(int year, int period)
{
    // The returned sheet can be ignored, as preparation has also left it in repvars(). It must
    // come first: n120pfore() has no arguments and so depends on shared state prepared beforehand.
    // Its answer is passed on as the result.
    preparecontroltotals(year, period);
    return n120pfore();
}

bool compositecotots()
{
    Context& c = ctx();
    c.toperiod = c.c2period;
    c.viewperiod = c.toperiod;
    // The form is left alive on purpose: comprep1 keeps the sheet for later output, and its rows
    // belong to the form.
    if (!controltotalsforms().qvqcotots) createqvqcotots();
    const LayoutPtr sheet = preparecontroltotals(c.c2taxyear, c.c2period);
    repvars().comprep1 = sheet;
    return sheet != nullptr;
}

// Makes sure the company's allowance table has code 0 under the name "Net Salary", since the sheet
// takes line names from that table. It returns at once when the name is already there, and
// otherwise posts the code again with fixed settings.
void ensureNetSalaryCode()
{
    Context& c = ctx();
    const QVariant desc = db().scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = 0"), {c.c2comp});
    if (desc.isValid() && !desc.isNull() && trimmed(desc) == QLatin1String("Net Salary")) return;
    try {
        // Its own transaction, or the run's when one is in hand.
        RunTransaction run;
        // The two posting calls take no arguments, so the code's values go through the context and
        // have to be complete before them. They are not put back afterwards.
        c.allowcode = 0;
        c.a1desc = c.a1short = QStringLiteral("Net Salary");
        c.a1type = QStringLiteral("T");
        c.regflag = Y;
        c.clearflag = N;
        c.usdflag = N;
        c.a1bigrate = 0;
        c.regcaption = c.clearcaption = QStringLiteral("Yes");
        f16allowtdesc();
        f94newallow();
        run.commit();
    } catch (const DbError& err) {
        // Reported but not passed on, so the report still prints when the code could not be
        // posted.
        dialogs().message(QStringLiteral("Allow Table Posting error - Allowance 0: ") + QString::fromUtf8(err.what()));
    }
}

bool unsplitControlLines(int year, int period)
{
    if (year != 2021)
        return false;
    QSqlQuery q = db().exec(QStringLiteral("select c6azwl, c6ausd from qvcontrol where c6comp = ? and c6taxyear = ? and "
                                           "c6period = ? and c6seq = 410"),
                            {ctx().c2comp, year, period});
    return q.next() && q.value(0).isNull() && q.value(1).isNull();
}

void loadControlSplitFlags()
{
    // The loads tidy the code rows as they read them; here only what they read is wanted.
    RunTransaction probe;
    // Both loads fill the session's code tables, which controlSplit() then reads. The rollback
    // below undoes what they wrote to the database but not what they left in memory, and that is
    // the part needed here.
    f50readallow();
    f60readdedn();
    probe.rollback();
    // A table's filter is no part of the transaction, so the rollback does not touch it and it is
    // switched off separately.
    dm().qvallowtbl.setFiltered(false);
}

// Puts a line's figures into the currency of its codes. A code belongs wholly to one currency, so
// the full amount goes to one side and 0 to the other: a deduction code flagged "Y" with amount 50
// and contribution 20 gives dusd 50, cusd 20 and zeros for dzwl and czwl. The code loads must have
// run beforehand, because the flags come from the context.
ControlSplit controlSplit(int acode, double aamt, int dcode, double damt, double dqty)
{
    const Context& c = ctx();
    ControlSplit s;
    // With no amount the allowance flag stays off and the caller leaves that side's columns alone.
    // An amount of zero is thus not the same as a split into zeros.
    if (aamt != 0) {
        // Codes outside the loaded table, negative ones included, count as local currency with
        // type "T". The type list is read under the same limit, so it must be at least as long as
        // allowusd.
        const bool known = acode >= 0 && size_t(acode) < c.allowusd.size();
        s.allowance = true;
        s.ausdflag = known && trimmedIs(c.allowusd[size_t(acode)], "Y") ? Y : N;
        s.atype = known ? c.allowtypes[size_t(acode)] : QStringLiteral("T");
        s.ausd = s.ausdflag == Y ? aamt : 0.0;
        s.azwl = s.ausdflag == Y ? 0.0 : aamt;
    }
    // Either figure is enough, since a line may carry just a contribution. Amount and contribution
    // share the flag of the deduction code.
    if (damt != 0 || dqty != 0) {
        const bool known = dcode >= 0 && size_t(dcode) < c.dednusd.size();
        s.deduction = true;
        s.dusdflag = known && trimmedIs(c.dednusd[size_t(dcode)], "Y") ? Y : N;
        s.dtype = known ? c.dedntype[size_t(dcode)] : QStringLiteral("A");
        const bool usd = s.dusdflag == Y;
        s.dusd = usd ? damt : 0.0;
        s.dzwl = usd ? 0.0 : damt;
        s.cusd = usd ? dqty : 0.0;
        s.czwl = usd ? 0.0 : dqty;
    }
    return s;
}

void a27checkcontrol(int year, int period)
{
    Context& c = ctx();
    c.c7ppt = QStringLiteral("999");
    c.dedncode = 410;
    if (c.foundflag != Y) return;
    QSqlQuery q = db().exec(QStringLiteral("select c6azwl, c6ausd from qvcontrol where c6comp = ? and c6taxyear = ? and "
                                           "c6period = ? and c6seq = 410"),
                            {c.c2comp, year, period});
    if (q.next() && q.value(0).isNull() && q.value(1).isNull())
        a30nstcontrol(year, period);
}

// Writes the currency split into the control lines of a period, for the company and the pay points
// alike, where open() merely works it out for display. The code loads and the updates share one
// transaction, so they are kept together or not at all.
void a30nstcontrol(int year, int period)
{
    Context& c = ctx();
    try {
        RunTransaction run;
        f50readallow();
        f60readdedn();
        // One pending update: columns[i] receives assignments[i], so both lists must grow
        // together. ppt and seq name the line within the period.
        struct Split {
            QString ppt;
            int seq;
            QVariantList assignments;
            QStringList columns;
        };
        // The lines are gathered first and written afterwards, so the query is read to its end
        // before the table it reads from is changed.
        std::vector<Split> splits;
        QSqlQuery q = db().exec(QStringLiteral("select c6ppt, c6seq, c6acode, c6aamt, c6dcode, c6damt, c6dqty from qvcontrol where "
                                               "c6comp = ? and c6taxyear = ? and c6period = ? and c6seq <> 96"),
                                {c.c2comp, year, period});
        while (q.next()) {
            // This query has the amount (5) before the contribution (6), the reverse of the one in
            // open(), so the column numbers are not interchangeable.
            const ControlSplit cs = controlSplit(q.value(2).toInt(), q.value(3).toDouble(), q.value(4).toInt(), q.value(5).toDouble(),
                                                 q.value(6).toDouble());
            // Lines without figures are left as they are, and their split fields stay null.
            if (!cs.allowance && !cs.deduction) continue;
            Split s{q.value(0).toString(), q.value(1).toInt(), {}, {}};
            if (cs.allowance) {
                s.columns << QStringLiteral("c6ausd") << QStringLiteral("c6azwl") << QStringLiteral("c6atype") << QStringLiteral("c6amoney");
                s.assignments << cs.ausd << cs.azwl << cs.atype << cs.ausdflag;
            }
            if (cs.deduction) {
                s.columns << QStringLiteral("c6dusd") << QStringLiteral("c6dzwl") << QStringLiteral("c6cusd") << QStringLiteral("c6czwl")
                          << QStringLiteral("c6dtype") << QStringLiteral("c6dmoney");
                s.assignments << cs.dusd << cs.dzwl << cs.cusd << cs.czwl << cs.dtype << cs.dusdflag;
            }
            splits.push_back(s);
        }
        for (const Split& s : splits) {
            QStringList sets;
            // Column names come from the literals above, and the values are bound. A line with
            // only an allowance sets four columns and binds nine values: the four, then the five
            // of the key.
            for (const QString& col : s.columns) sets << col + QStringLiteral(" = ?");
            QVariantList binds = s.assignments;
            // The key values must follow the assignments in the order of the where clause, since
            // the placeholders are filled by position.
            binds << c.c2comp << s.ppt << year << period << s.seq;
            db().exec(QStringLiteral("update qvcontrol set ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" where c6comp = ? and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq = ?"),
                      binds);
        }
        dm().qvallowtbl.setFiltered(false);
        run.commit();
    } catch (const DbError& err) {
        // Leaving the try block without the commit gives up the transaction. The error goes no
        // further than this message, so the caller carries on with unsplit lines.
        dialogs().message(QStringLiteral("The control lines could not be split, nothing was changed: ") + QString::fromUtf8(err.what()));
    }
}

// Writes the control totals of the current period to a file, using the same path as the ordinary
// print. That path takes its settings from shared state, so they are saved, replaced for this one
// print and put back whether it succeeds or throws.
bool d11printcotots()
{
    Context& c = ctx();
    SharedVars& v = vars();
    const QString printmode = c.printmode, callmode = c.callmode, title = c.outfiletitle, ext = c.outfileext;
    const int reportno = c.reportno;
    const QString filename = v.outfilename, filepath = v.outfilepath;
    c.reportno = 1;
    c.printmode = QStringLiteral("F");
    c.callmode = QStringLiteral("C");
    // After a pay run the file goes to the company's log folder; both folders are put back after,
    // so the screens opened later in the session write into the company's own folders.
    const QString heldpdf = c.pdffolder, heldcsv = c.csvfolder;
    if (monthendset().calledfromrun == QLatin1String("Y")) {
        // The folder is worked out only when the session has none yet, and before it is copied
        // into the two output folders.
        if (c.logfolder.isEmpty()) b59logfolder();
        c.csvfolder = c.logfolder;
        c.pdffolder = c.logfolder;
    }
    c.outfiletitle = QStringLiteral("Control Per ") + QString::number(c.c2period);
    // A format already chosen is respected; csv is just the default for an empty one.
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    // Comes after title, extension and folders, because it takes no arguments and has to find them
    // in the shared settings.
    n127filename();
    auto restore = [&] {
        // A PDF folder saved by the month-end settings takes precedence over the one found on
        // entry. The CSV folder has no such saved copy and returns to its earlier value.
        const QString& saved = monthendset().savedpdffolder;
        c.pdffolder = saved.isEmpty() ? heldpdf : saved;
        c.csvfolder = heldcsv;
        c.printmode = printmode;
        c.callmode = callmode;
        c.outfiletitle = title;
        c.outfileext = ext;
        c.reportno = reportno;
        v.outfilename = filename;
        v.outfilepath = filepath;
    };
    bool written = false;
    try {
        // Runs before the form is filled, because open() reads the allowance names and a code 0
        // posted now is then already in the table.
        ensureNetSalaryCode();
        // A fresh form, so the layouts start from the positions and visibility the constructor
        // gives them.
        createqvqcotots();
        written = printcontroltotals(c.c2taxyear, c.c2period);
    } catch (...) {
        // Clean-up for whatever was thrown, which is then passed on. Without it the session would
        // keep the log folder and file settings of this print.
        freeqvqcotots();
        restore();
        throw;
    }
    freeqvqcotots();
    restore();
    return written;
}

} // namespace qv
