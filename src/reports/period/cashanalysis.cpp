/*
 * Builds and sends two cash reports, one for the whole company and one per pay point. Each run
 * goes the same way: a query fills a MemoryRows table, a layout is built whose elements pick their
 * values from that table by field name, and sendWithHeadings() passes form and layout to the
 * heading routine. The form sits in a session slot and owns the rows, while the layout only points
 * at them, so the rows are made first and must live until the report has been sent. Field names,
 * select columns and caption arrays are matched by position alone and have to be changed together.
 */
#include "reports/period/cashanalysis.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

// Index i belongs to the fields count(i+1) and value(i+1) and to kCounts[i], so "$20" at index 2
// labels count3 and value3. Reordering one array alone would put amounts beside the wrong caption.
const char* const kCashCaptions[7] = {"$100", "$50", "$20", "$10", "$5", "$2", "$1"};
const char* const kPulaCaptions[7] = {"P100", "P50", "P20", "P10", "P5", "P2", "P1"};

namespace {

using reportshared::db;

// Column name endings shared by two tables: the prefix c5 gives the qvcash columns and c4 the
// qvcoin ones, so the first entry becomes c5z50k or c4z50k. Their order sets the select positions
// that the reading loops rely on.
const char* const kCounts[7] = {"z50k", "z20k", "z10k", "z5k", "z1k", "z5c", "z1c"};

// Owns the rows that its layout reaches through a plain pointer; freeing the form frees the rows,
// so the layout must not be used after that.
struct CashForm : LayoutForm {
    CashForm(const QString& name) : LayoutForm(name) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// One slot for each report, so running one leaves the other's form alone. Filling a slot again
// destroys the form of the earlier run together with its rows.
struct CashForms {
    std::unique_ptr<CashForm> company, coinage;
};

// Gives the fourteen names in the order in which both row builders append their values: all counts
// first, then all values. Rows are filled by position, so a name moved here would silently relabel
// the figures.
QStringList amountFields()
{
    QStringList f;
    for (int i = 1; i <= 7; ++i)
        f << QStringLiteral("count%1").arg(i);
    for (int i = 1; i <= 7; ++i)
        f << QStringLiteral("value%1").arg(i);
    return f;
}

// The text has a fixed length of 61 + 15 + 63 = 139 characters; the callers fit it to the page by
// centring it in small type.
QString endLine(double) { return QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')); }

// Adds the band "phb" that sendWithHeadings() later names for printed output. The pay date, period
// and updates labels get only their captions here, without values. Elements on the right are
// placed back from the printable width, so they follow a change of page size or margins.
void pageHeader(rep::Layout& l, const QString& title, const QString& early)
{
    const Context& c = ctx();
    const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
    rep::Band& h = l.addBand(QStringLiteral("phb"), BandKind::PageHeader, 52);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 100)).size(7);
    h.add(Element::label(QStringLiteral("qrlcomp"), 110, 0, c.c2name, 250)).bold();
    rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    // The element starts as a label to get its position and text; the kind has to be changed
    // before add() puts it in the band.
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right().size(7);
    h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date"), 100)).size(7);
    h.add(Element::label(QStringLiteral("qrltitle"), 110, 12, title, 200)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 12,
                         QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("hh:mm")), 150))
        .right()
        .size(7);
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QStringLiteral("Pay Period"), 150)).size(7);
    // Both labels use the same place at 160, 24, so just one may be added: the early-paid choice
    // if there is one, otherwise the currency caption. The company report passes an empty text and
    // so shows the currency.
    if (!early.isEmpty())
        h.add(Element::label(QStringLiteral("qrlearly"), 160, 24, early, 150)).size(7);
    else
        h.add(Element::label(QStringLiteral("qrlbill"), 160, 24, c.currcaption, 100)).size(7);
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 24, QStringLiteral("Pay Updates"), 150)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 36, c.versioncaption, 150)).right().size(7);
}

// The hand-over to the heading routine: the period headings, then the output.
bool sendWithHeadings(LayoutForm& f, const rep::LayoutPtr& lay, bool sheet)
{
    Context& c = ctx();
    // The call mode is shared context, so it is kept here and put back once the heading routine
    // has returned, whether or not the report was sent.
    const QString heldCallmode = c.callmode;
    c.callmode = QStringLiteral("C");
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    // The form must be selected before n114pdatehds() runs, as that call is given neither form nor
    // layout. Printed output also needs the header band's name, which must stay equal to the one
    // pageHeader() uses.
    if (sheet)
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("phb"));
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    return sent;
}

} // namespace

// Returns exactly one row of 17 values: seven counts, seven values, other, total and staff. Year
// and period apply to the staff figure only; the amounts are looked up by company alone.
std::unique_ptr<rep::MemoryRows> companyCashRows(int year, int period)
{
    QStringList fields = amountFields();
    fields << QStringLiteral("other") << QStringLiteral("total") << QStringLiteral("staff");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const QString comp = ctx().c2comp;
    QString sql = QStringLiteral("select ");
    for (int i = 0; i < 7; ++i)
        sql += QStringLiteral("coalesce(c5") + QString::fromLatin1(kCounts[i]) + QStringLiteral(", 0), ");
    // After this loop the select positions are 0 to 6 for the counts and 7 to 13 for the values;
    // the loose change that follows is position 14.
    for (int i = 1; i <= 7; ++i)
        sql += QStringLiteral("coalesce(c5zamt%1, 0), ").arg(i);
    sql += QStringLiteral("coalesce(c5zother, 0) from qvcash where c5comp = ?");
    const QVariant staff = db().scalar(QStringLiteral("select c7cash from qvcotots where c7comp = ? and c7taxyear = ? and c7period = ? and c7ppt = '999'"),
                                       {comp, year, period});
    QSqlQuery q = db().exec(sql, {comp});
    QVariantList row;
    if (q.next()) {
        double total = 0;
        for (int i = 0; i < 15; ++i) {
            row << q.value(i).toDouble();
            // Counts are numbers of notes, not money, so the total starts at position 7 and takes
            // in the loose change. With 2 notes worth 200 and 3.50 loose change it is 203.50, not
            // 205.50.
            if (i >= 7)
                total += q.value(i).toDouble();
        }
        row << total;
    } else {
        // No cash row: the denominations print empty.
        for (int i = 0; i < 16; ++i)
            row << QVariant();
    }
    // Appended in both cases, so a company without a cash row still shows its number of staff; a
    // null result becomes 0.
    row << (staff.isNull() ? 0 : staff.toInt());
    rows->append(std::move(row));
    return rows;
}

// The detail band is one block of label and figure lines, which suits the single row of
// companyCashRows(). Leaving out a large size hides its line only: the total comes ready from the
// row and still includes that size's value.
rep::LayoutPtr companyCashLayout(const QString& p7flag69, rep::MemoryRows* rows, const char* const* captions)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->bands.reserve(3);
    l->title = QStringLiteral("Cash Analysis by Company");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    pageHeader(*l, QStringLiteral("Cash Analysis by Company"), QString());
    // The index of the first size to print: 2 for "C", 1 for "B", and 0 for any other flag, which
    // prints all seven.
    const int first = p7flag69.trimmed() == QLatin1String("C") ? 2 : p7flag69.trimmed() == QLatin1String("B") ? 1 : 0;
    // Lines are 14 high: the heading, the 7 - first sizes, three closing lines and one line of
    // space. With all sizes the height is 14 * 12 = 168, and the staff line, which starts at 140,
    // ends at 154.
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14 * (7 - first + 5));
    double y = 0;
    d.add(Element::label(QStringLiteral("qrhnote"), 0, y, QStringLiteral("Note Size"), 80)).bold();
    d.add(Element::label(QStringLiteral("qrhqty"), 90, y, QStringLiteral("Quantity"), 80)).right().bold();
    d.add(Element::label(QStringLiteral("qrhvalue"), 180, y, QStringLiteral("Value"), 100)).right().bold();
    y += 14;
    const QString mask = QStringLiteral("####,###,##0");
    // i counts from 0 for the captions while field and element names count from 1. Starting at
    // first keeps the field numbers right: with "C" the first line printed is "$20" with count3
    // and value3.
    for (int i = first; i < 7; ++i) {
        d.add(Element::label(QStringLiteral("qrlnote%1").arg(i + 1), 0, y, QString::fromLatin1(captions[i]), 80));
        d.add(Element::number(QStringLiteral("qrdcount%1").arg(i + 1), 90, y, QStringLiteral("count%1").arg(i + 1), mask, 80)).right();
        d.add(Element::number(QStringLiteral("qrdvalue%1").arg(i + 1), 180, y, QStringLiteral("value%1").arg(i + 1), mask, 100)).right();
        y += 14;
    }
    d.add(Element::label(QStringLiteral("qrlloose"), 0, y, QStringLiteral("Loose Change"), 80));
    d.add(Element::number(QStringLiteral("qrdother"), 180, y, QStringLiteral("other"), QStringLiteral("####,###,##0.00"), 100)).right();
    y += 14;
    d.add(Element::label(QStringLiteral("qrltotal"), 0, y, QStringLiteral("Total"), 80)).bold();
    d.add(Element::number(QStringLiteral("qrdtotal"), 180, y, QStringLiteral("total"), QStringLiteral("####,###,##0.00"), 100)).right().bold();
    y += 14;
    d.add(Element::label(QStringLiteral("qrlstaff"), 0, y, QStringLiteral("Employees Paid Cash"), 120));
    d.add(Element::number(QStringLiteral("qrdstaff"), 180, y, QStringLiteral("staff"), QStringLiteral("###,##0"), 100)).right();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 20);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 4, endLine(width), width)).centre().size(7);
    l->rows = rows;
    return l;
}

// The pula report passes "N" instead of the context's flag, so that flag cannot hide a size in it.
bool companyCashPreview(bool pula)
{
    Context& c = ctx();
    CashForms& forms = currentSession().kept<CashForms>();
    forms.company = std::make_unique<CashForm>(QStringLiteral("Tqvqcash"));
    CashForm& f = *forms.company;
    // The rows go into the form before the layout is built, because the layout stores the address
    // it gets from f.rows.get().
    f.rows = companyCashRows(c.c2taxyear, c.c2period);
    f.QuickRep1 = pula ? companyCashLayout(QStringLiteral("N"), f.rows.get(), kPulaCaptions) : companyCashLayout(c.p7flag69, f.rows.get());
    // Unlike the call mode, the print mode is not put back afterwards: the context stays on "P"
    // when this returns.
    c.printmode = QStringLiteral("P");
    const bool sent = sendWithHeadings(f, f.QuickRep1, false);
    // The layout form is freed after its preview.
    forms.company.reset();
    return sent;
}

// The text is compared exactly, including case and spaces, so a choice reworded elsewhere would
// drop to "N" without an error.
QString earlyMode(const QString& choice)
{
    if (choice == QLatin1String("Already Paid Early"))
        return QStringLiteral("Y");
    if (choice == QLatin1String("Print Early Paid Only"))
        return QStringLiteral("E");
    return QStringLiteral("N");
}

// Modes and stored marks share letters with different meanings: mode "Y" selects mark "P", while
// mark "Y" belongs to mode "N". A mode must therefore pass through here before it is used in a
// query.
QString hereNowOf(const QString& mode)
{
    if (mode == QLatin1String("Y"))
        return QStringLiteral("P");
    if (mode == QLatin1String("E"))
        return QStringLiteral("E");
    return QStringLiteral("Y");
}

// The employee tests stand in the join and not in the where clause, so a pay point with nobody to
// pay still gets a row, with zeros in its sums. Moving them to the where clause would drop such
// pay points from the report.
std::unique_ptr<rep::MemoryRows> coinageRows(const QString& mode)
{
    QStringList fields{QStringLiteral("p1ppt"), QStringLiteral("p1desc")};
    fields << amountFields() << QStringLiteral("rem") << QStringLiteral("other") << QStringLiteral("totalrem") << QStringLiteral("totalother");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    QString sql = QStringLiteral("select p.p1ppt, p.p1desc");
    // Code and name take select positions 0 and 1, so the counts are 2 to 8, the values 9 to 15,
    // and the two loose change sums 16 and 17.
    for (int i = 0; i < 7; ++i)
        sql += QStringLiteral(", sum(coalesce(k.c4") + QString::fromLatin1(kCounts[i]) + QStringLiteral(", 0))");
    for (int i = 1; i <= 7; ++i)
        sql += QStringLiteral(", sum(coalesce(k.c4zamt%1, 0))").arg(i);
    // The file's loose change: C4REM, which the pay run writes, or for a row that has none (written
    // before the column came) its C4ZOTHER; read from C4ZOTHER alone it was always 0 and the
    // file's totals fell short of the cash paid.
    sql += QStringLiteral(", sum(coalesce(k.c4rem, 0)), sum(coalesce(k.c4rem, k.c4zother, 0)) from qvppt p "
                          "left join qvpmaster w on w.p5comp = p.p1comp and w.p5ppt = p.p1ppt and w.p5current = 'Y' and w.p5pmethod = 'C' "
                          "and coalesce(w.p5net, 0) <> 0 and w.p5herenow = ? "
                          "left join qvcoin k on k.c4comp = w.p5comp and k.c4number = w.p5number "
                          "where p.p1comp = ? and p.p1ppt <> '999' group by p.p1ppt, p.p1desc order by p.p1ppt");
    // The binds follow the order of the question marks in the text: the early-paid mark in the
    // join comes before the company in the where clause.
    QSqlQuery q = db().exec(sql, {hereNowOf(mode), ctx().c2comp});
    while (q.next()) {
        QVariantList row{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
        double values = 0;
        for (int i = 2; i < 16; ++i) {
            row << q.value(i).toDouble();
            if (i >= 9)
                values += q.value(i).toDouble();
        }
        // The fallback to c4zother works per coinage row. If one row has c4rem 3 and another has
        // none but c4zother 2, rem is 3 and other is 5; with values of 200 the totals are 203 and
        // 205. The preview prints the first pair, the file the second.
        const double rem = q.value(16).toDouble(), other = q.value(17).toDouble();
        row << rem << other << values + rem << values + other;
        rows->append(std::move(row));
    }
    return rows;
}

// Makes one of two quite different layouts from the same rows. The file has one title band and one
// line per pay point; the preview repeats a block of lines per pay point and ends with the same
// block as totals.
rep::LayoutPtr coinageLayout(const QString& printmode, const QString& choice, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = printmode.trimmed() == QLatin1String("E");
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"));
    l->page.width = 612;
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 30;
    // References to the detail and summary bands are both in use after the second is added. The
    // reserved room keeps the band list from moving its elements and leaving the first reference
    // dangling; raise it if more bands are added.
    l->bands.reserve(4);
    l->title = QStringLiteral("Cash Analysis by Pay Point");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString countMask = QStringLiteral("###,###,##0"), valueMask = QStringLiteral("##,###,###,##0.##");
    if (sheet) {
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
        t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Quorin"), 30));
        t.add(Element::label(QStringLiteral("qreversion"), 32, 0, c.versioncaption, 30));
        t.add(Element::label(QStringLiteral("qrlcomp1"), 64, 0, c.c2name, 30));
        t.add(Element::label(QStringLiteral("qredate"), 96, 0, QStringLiteral("Pay Date"), 30));
        t.add(Element::label(QStringLiteral("qretitle"), 128, 0, QStringLiteral("Cash Analysis by Pay Point"), 30));
        // Each size takes 64 units, 32 for the count and 32 for the value. After seven sizes x is
        // 448, so loose change stands at 448, the total at 480 and the choice at 512, before the
        // shift below.
        double x = 0;
        for (int i = 0; i < 7; ++i) {
            t.add(Element::label(QStringLiteral("qrhn%1").arg(i), x, 12, QString::fromLatin1(kCashCaptions[i]) + QStringLiteral(" Notes"), 30));
            t.add(Element::label(QStringLiteral("qrhv%1").arg(i), x + 32, 12, QString::fromLatin1(kCashCaptions[i]), 30));
            x += 64;
        }
        t.add(Element::label(QStringLiteral("qrhloose"), x, 12, QStringLiteral("Loose Change"), 30));
        t.add(Element::label(QStringLiteral("qrhtotal"), x + 32, 12, QStringLiteral("Total"), 30));
        t.add(Element::label(QStringLiteral("qreearly"), x + 64, 12, choice, 30));
        rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
        // The negative positions are temporary: the shift of 96 further down brings -96, -64 and
        // -32 to 0, 32 and 64, in front of the amounts.
        d.add(Element::label(QStringLiteral("qrlppt"), -96, 0, QStringLiteral("Pay Point"), 30));
        d.add(Element::text(QStringLiteral("qrdppt"), -64, 0, QStringLiteral("p1ppt"), 30));
        d.add(Element::text(QStringLiteral("qrddesc"), -32, 0, QStringLiteral("p1desc"), 30));
        s.add(Element::label(QStringLiteral("qrltotals"), -96, 0, QStringLiteral("Totals"), 30));
        // x starts again at 0 with the same steps as the title loop, so figures stand under their
        // captions: count3 and "$20 Notes" are both at 128 before the shift.
        x = 0;
        for (int i = 1; i <= 7; ++i) {
            d.add(Element::number(QStringLiteral("qrdc%1").arg(i), x, 0, QStringLiteral("count%1").arg(i), countMask, 30));
            d.add(Element::number(QStringLiteral("qrdv%1").arg(i), x + 32, 0, QStringLiteral("value%1").arg(i), valueMask, 30));
            s.add(Element::sum(QStringLiteral("qrsc%1").arg(i), x, 0, QStringLiteral("count%1").arg(i), countMask, 30));
            s.add(Element::sum(QStringLiteral("qrsv%1").arg(i), x + 32, 0, QStringLiteral("value%1").arg(i), valueMask, 30));
            x += 64;
        }
        d.add(Element::number(QStringLiteral("qrdother"), x, 0, QStringLiteral("other"), valueMask, 30));
        d.add(Element::number(QStringLiteral("qrdtotal"), x + 32, 0, QStringLiteral("totalother"), valueMask, 30));
        s.add(Element::sum(QStringLiteral("qrsother"), x, 0, QStringLiteral("other"), valueMask, 30));
        s.add(Element::sum(QStringLiteral("qrstotal"), x + 32, 0, QStringLiteral("totalother"), valueMask, 30));
        // The pay point's code and name stand before the amounts.
        for (rep::Band* b : {&d, &s})
            for (rep::Element& e : b->elements)
                e.left += 96;
        // Only the caption row at top 12 moves along with the amounts, so "$20 Notes" goes from
        // 128 to 224. The row at top 0 keeps its places.
        for (rep::Element& e : t.elements)
            if (e.top == 12)
                e.left += 96;
    } else {
        pageHeader(*l, QStringLiteral("Cash Analysis by Pay Point"), choice);
        // Writes the same lines for a pay point and for the totals, so the two cannot drift apart.
        // It also sets the band's height from the lines written, replacing the 10 given when the
        // band was added.
        auto block = [&](rep::Band& b, bool summary) {
            double y = 0;
            if (summary) {
                b.add(Element::label(QStringLiteral("qrltotals"), 0, y, QStringLiteral("Totals"), 80)).bold();
            } else {
                b.add(Element::label(QStringLiteral("qrlppt"), 0, y, QStringLiteral("Pay Point"), 50)).bold();
                b.add(Element::text(QStringLiteral("qrdppt"), 52, y, QStringLiteral("p1ppt"), 30)).bold();
                b.add(Element::text(QStringLiteral("qrddesc"), 84, y, QStringLiteral("p1desc"), 200)).bold();
            }
            y += 14;
            const QString p = summary ? QStringLiteral("qrs") : QStringLiteral("qrd");
            // The return type must be written as a reference. Without it the lambda would return a
            // copy, and the bold() set on the total below would never reach the element in the
            // band.
            auto value = [&](const QString& name, double left, double top, const QString& field, const QString& mask) -> rep::Element& {
                return summary ? b.add(Element::sum(name, left, top, field, mask, 100)).right()
                               : b.add(Element::number(name, left, top, field, mask, 100)).right();
            };
            // The lines start at y 14 and step by 12, so loose change falls at 98, the total at
            // 110, and the block ends at 126.
            for (int i = 1; i <= 7; ++i) {
                b.add(Element::label(p + QStringLiteral("n%1").arg(i), 20, y, QString::fromLatin1(kCashCaptions[i - 1]), 60));
                value(p + QStringLiteral("c%1").arg(i), 90, y, QStringLiteral("count%1").arg(i), i == 7 ? QStringLiteral("##,###,###,##0.##") : countMask);
                value(p + QStringLiteral("v%1").arg(i), 200, y, QStringLiteral("value%1").arg(i), valueMask);
                y += 12;
            }
            b.add(Element::label(p + QStringLiteral("loose"), 20, y, QStringLiteral("Loose Change"), 80));
            value(p + QStringLiteral("rem"), 200, y, QStringLiteral("rem"), valueMask);
            y += 12;
            b.add(Element::label(p + QStringLiteral("total"), 20, y, QStringLiteral("Total"), 80)).bold();
            value(p + QStringLiteral("totalrem"), 200, y, QStringLiteral("totalrem"), valueMask).bold();
            y += 16;
            b.height = y;
        };
        rep::Band& d = l->addBand(QStringLiteral("dtbppt"), BandKind::Detail, 10);
        block(d, false);
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 10);
        block(s, true);
        // The closing line goes at the block's end, 126, so the height must be read here before it
        // grows to 140 to make room for the line.
        s.add(Element::label(QStringLiteral("qrlend"), 0, s.height, endLine(width), width)).centre().size(7);
        s.height += 14;
    }
    l->rows = rows;
    return l;
}

// The choice is used twice, as the filter for the rows and as the label in the layout. The form
// stays in its session slot after sending, and the next run replaces it.
bool coinageReport(const QString& choice)
{
    Context& c = ctx();
    CashForms& forms = currentSession().kept<CashForms>();
    forms.coinage = std::make_unique<CashForm>(QStringLiteral("Tqvqcoinage"));
    CashForm& f = *forms.coinage;
    // The rows of the choice shown, for the preview and the file alike.
    f.rows = coinageRows(earlyMode(choice));
    // The same trimmed test is made inside coinageLayout(); the two must agree, or the layout
    // would land in the other form slot and go to the wrong kind of output.
    const bool sheet = c.printmode.trimmed() == QLatin1String("E");
    rep::LayoutPtr lay = coinageLayout(c.printmode, choice, f.rows.get());
    (sheet ? f.QuickRep2 : f.QuickRep1) = lay;
    return sendWithHeadings(f, lay, sheet);
}

} // namespace qv
