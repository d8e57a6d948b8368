/*
 * Lists the levy figures of one period per employee, as two printed layouts and one spreadsheet
 * layout. mandevLines reads the employees with their month amounts in pay point order, and
 * Tqvqkmandevform::build turns those lines into one set of rows that all three layouts share. The
 * printed pair comes from printedLayout, which differs only by its column table and name suffix,
 * while the spreadsheet is assembled directly in build. The form owns the rows and the layouts
 * hold plain pointers to them, so the form has to live as long as a layout is in use.
 */
#include "returns/stats/mandev.h"

#include "db/database.h"
#include "returns/zimra/zimraperiods.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace qv::stats {

using rep::BandKind;
using rep::Element;

// Amounts are returned as stored; the portions and totals are worked out later through the line's
// own methods when build fills the rows.
std::vector<MandevLine> mandevLines(Database& db, const MandevOptions& o)
{
    // The filter is a piece of SQL condition whose column names must fit the joined query. The
    // parentheses keep an "or" inside it from loosening the company and period conditions before
    // it; a blank filter adds nothing.
    const QString filter = o.pmasterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.pmasterFilter + QLatin1Char(')');
    // Only pay points with some figure in the period's totals are taken, so one that has not been
    // paid in the period is left out whole. An employee also needs a matching qvppt row, but
    // without a qvmaster or qvmtd row he still appears, with empty texts or zero amounts. The
    // company is bound twice because the subquery has its own placeholder. The ordering by pay
    // point matters to the printed layouts, whose groups break when "ppt" changes.
    QSqlQuery q = db.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5fullname, m.m1grade, m.m1cost, w.m3gross, w.m3ben, "
                       "w.m3pensionc, w.m3pension2c, w.m3nssac, w.m3medaidc, w.m3func, w.m3nstgr, w.m3nstben, w.m3usdnssac, "
                       "w.m3nstmedaidc, w.m3penuc, w.m3mandev, w.m3stds, w.m3usdmandev, w.m3usdstds "
                       "from qvpmaster p join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                       "left join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number "
                       "left join qvmtd w on w.m3comp = p.p5comp and w.m3number = p.p5number "
                       "where p.p5comp = ? and p.p5number <> '99999' and p.p5ppt in (select c7ppt from qvcotots where c7comp = ? "
                       "and c7taxyear = ? and c7period = ? and (c7gross > 0 or c7netsal > 0 or c7paye <> 0 or c7net > 0 "
                       "or c7nstgr > 0 or c7nstsal > 0 or c7nstpaye <> 0 or c7nstnet > 0))")
            + filter + QStringLiteral(" order by p.p5ppt, p.p5number"),
        {o.comp, o.comp, o.taxYear, o.period});
    std::vector<MandevLine> lines;
    while (q.next()) {
        MandevLine l;
        l.ppt = q.value(0).toString().trimmed();
        l.pptDesc = q.value(1).toString().trimmed();
        l.number = zimra::numberText(q.value(2));
        l.name = q.value(3).toString().trimmed();
        l.fullName = q.value(4).toString().trimmed();
        // The printed layouts show the full name, so the short name stands in when none is stored.
        if (l.fullName.isEmpty()) l.fullName = l.name;
        l.grade = q.value(5).toString().trimmed();
        l.cost = q.value(6).toString().trimmed();
        // The sixteen targets follow the selected columns 7 to 22 in order, so a column added to
        // the query among them needs its target at the same place here; otherwise all later
        // amounts shift by one.
        long double* amounts[] = {&l.gross, &l.ben,    &l.pensionc,   &l.pension2c, &l.nssac,  &l.medaidc,   &l.func, &l.nstgr,
                                  &l.nstben, &l.usdnssac, &l.nstmedaidc, &l.penuc,   &l.mandev, &l.stds, &l.usdmandev, &l.usdstds};
        int i = 7;
        // A null column, as from a missing month row, converts to 0.
        for (long double* a : amounts) *a = q.value(i++).toDouble();
        lines.push_back(l);
    }
    return lines;
}

namespace {

// The masks live at file level because Col and Sum keep pointers to them rather than copies.
const QString kTwoDecimals = QStringLiteral("##,###,###,##0.00");
const QString kOptional = QStringLiteral("##,###,###,##0.##");

// Holds pointers only, so the texts behind them must last until printedLayout returns. A text
// column has a null mask, which is never followed because the mask is read only when money is
// true.
struct Col {
    const char *head1, *head2, *field;
    double width;
    bool money;
    const QString* mask;   // money: the mask of the line and the sums
};

// A printed list of the period: page headings, column headings, a group per pay point with its
// count and sums, the company's count and sums, the rates and the end line.
rep::LayoutPtr printedLayout(const QString& name, const QString& suffix, const std::vector<Col>& cols, const MandevCaptions& c)
{
    // The suffix is added to each band and element name, so the two printed layouts of the form
    // have distinct names, such as "qrlprog" and "qrlprog3".
    auto l = std::make_shared<rep::Layout>(name);
    l->title = QStringLiteral("Current Mandev & Stds Levy");
    l->page.landscape();
    // Room for all six bands is taken beforehand because references to earlier bands are used
    // after later ones are added: the column headings go into ch once gh and d already exist.
    // Without it, growth could move the bands and leave those references dangling.
    l->bands.reserve(6);
    // The usable width between the margins; the title and the page number are placed back from its
    // right edge.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& ph = l->addBand(QStringLiteral("phb") + suffix, BandKind::PageHeader, 44);
    ph.add(Element::label(QStringLiteral("qrlprog") + suffix, 0, 0, QStringLiteral("Toskane"), 80));
    ph.add(Element::label(QStringLiteral("qrlcomp") + suffix, 90, 0, c.company, 300)).bold();
    ph.add(Element::label(QStringLiteral("qrltitle") + suffix, width - 300, 0, QStringLiteral("Current Mandev & Stds Levy"), 300))
        .bold()
        .right();
    ph.add(Element::label(QStringLiteral("qrldate") + suffix, 0, 12, c.date, 200));
    ph.add(Element::label(QStringLiteral("qrlfrom") + suffix, 210, 12, c.range, 200));
    ph.add(Element::label(QStringLiteral("qrlupdates") + suffix, 420, 12, c.updates, 120));
    ph.add(Element::label(QStringLiteral("qrlversion") + suffix, 0, 24, c.version, 120));
    ph.add(Element::label(QStringLiteral("qrlrun") + suffix, 130, 24,
                          QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                              + now.toString(QStringLiteral("HH:mm")),
                          150));
    // Built as a label for its position and caption, then switched to a page number before it is
    // added, since the band receives it as it stands at that moment.
    Element pg = Element::label(QStringLiteral("qrpage") + suffix, width - 100, 24, QStringLiteral("Page Number "), 100);
    pg.kind = rep::ElementKind::PageNumber;
    ph.add(pg).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb") + suffix, BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt") + suffix, BandKind::GroupHeader, 14);
    // A new group starts when this field changes from one row to the next, so rows of one pay
    // point must lie together.
    gh.groupField = QStringLiteral("ppt");
    gh.forceNewPage = c.newPagePerPayPoint;
    gh.add(Element::label(QStringLiteral("qrlppt") + suffix, 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt") + suffix, 52, 2, QStringLiteral("ppt"), 30)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc") + suffix, 84, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb") + suffix, BandKind::Detail, 11);
    // The running left edge of the columns. With widths 40 and 150 the first three columns start
    // at 0, 42 and 194, because 2 is added after each as a gap.
    double x = 0;
    struct Sum {
        QString field;
        double left, width;
        const QString* mask;
    };
    // Remembers where each money column stands, so that the group and company sums print exactly
    // below it.
    std::vector<Sum> sums;
    int n = 0;
    for (const Col& col : cols) {
        ++n;
        // Each column has two heading lines, "a" above "b", numbered from 1. An empty first text
        // still makes an element, so the numbering stays regular.
        Element h1 = Element::label(QStringLiteral("qrh%1a").arg(n) + suffix, x, 0, QString::fromLatin1(col.head1), col.width);
        Element h2 = Element::label(QStringLiteral("qrh%1b").arg(n) + suffix, x, 12, QString::fromLatin1(col.head2), col.width);
        h1.size(7).bold();
        h2.size(7).bold();
        if (col.money) {
            h1.right();
            h2.right();
        }
        ch.add(std::move(h1));
        ch.add(std::move(h2));
        const QString field = QString::fromLatin1(col.field);
        if (col.money) {
            d.add(Element::number(QStringLiteral("qrd") + field + suffix, x, 0, field, *col.mask, col.width)).right().size(7);
            sums.push_back({field, x, col.width, col.mask});
        } else {
            d.add(Element::text(QStringLiteral("qrd") + field + suffix, x, 0, field, col.width)).size(7);
        }
        x += col.width + 2;
    }
    // Shared by the pay point footer and the company summary; the prefix keeps their element names
    // apart. It reads sums by reference and must therefore be called after the column loop has
    // filled it.
    auto totals = [&](rep::Band& b, const QString& prefix, const QString& caption) {
        b.add(Element::count(prefix + QStringLiteral("count") + suffix, 0, 2, 30)).size(7).bold();
        b.add(Element::label(prefix + QStringLiteral("lcount") + suffix, 32, 2, QStringLiteral("Employees"), 50)).size(7);
        b.add(Element::label(prefix + QStringLiteral("ltotals") + suffix, 84, 2, caption, 90)).size(7).bold();
        for (const Sum& s : sums)
            b.add(Element::sum(prefix + s.field + suffix, s.left, 2, s.field, *s.mask, s.width)).right().size(7).bold();
    };
    rep::Band& gf = l->addBand(QStringLiteral("gfb") + suffix, BandKind::GroupFooter, 18);
    // Ties the footer to its group header by name, so this text must match the name given to that
    // band, suffix included.
    gf.footerOf = QStringLiteral("dtbppt") + suffix;
    totals(gf, QStringLiteral("qrg"), QString());
    rep::Band& s = l->addBand(QStringLiteral("sb") + suffix, BandKind::Summary, 58);
    // Uses the same columns as the group footer, but in the summary band, so its count and sums
    // cover all rows.
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"));
    s.add(Element::label(QStringLiteral("qrlmandevrate") + suffix, 0, 18, kMandevRate, 500)).size(7);
    s.add(Element::label(QStringLiteral("qrlstdsrate") + suffix, 0, 30, kStdsRate, 500)).size(7);
    s.add(Element::label(QStringLiteral("qrlend") + suffix, 0, 44,
                         QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400))
        .size(7);
    return l;
}

} // namespace

Tqvqkmandevform::Tqvqkmandevform() : LayoutForm(QStringLiteral("Tqvqkmandev")) {}

// Builds everything anew on each call. The old rows are destroyed at the start, and all three
// layouts are replaced by ones that point to the new rows before it returns.
void Tqvqkmandevform::build(const std::vector<MandevLine>& lines, const MandevCaptions& c)
{
    // These 24 names and the 24 values appended per line must stay in the same order, because
    // values are matched to names by position. Both currencies are always filled, whichever layout
    // is printed.
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{
        "ppt",    "pptdesc", "number",  "name",   "fullname", "grade", "cost",    "gross",   "ben",    "nssac",    "medaid",
        "pensionc", "pension2c", "total1", "mandev", "stds",    "portion", "total2", "nstgr",   "nstben", "usdportion", "usdtotal",
        "usdmandev", "usdstds"});
    // QVariant has no long double, so amounts are narrowed to double here.
    auto v = [](long double a) { return QVariant(double(a)); };
    for (const MandevLine& l : lines)
        rows_->append({l.ppt,
                       l.pptDesc,
                       l.number,
                       l.name,
                       l.fullName,
                       l.grade,
                       l.cost,
                       v(l.gross),
                       v(l.ben),
                       v(l.nssac),
                       v(l.medicalAid()),
                       v(l.pensionc),
                       v(l.pension2c),
                       v(l.oneCurrencyTotal()),
                       v(l.mandev),
                       v(l.stds),
                       v(l.companyPortion()),
                       v(l.localTotal()),
                       v(l.nstgr),
                       v(l.nstben),
                       v(l.usdPortion()),
                       v(l.usdTotal()),
                       v(l.usdmandev),
                       v(l.usdstds)});
    // Kept in a local variable because the column table stores only a pointer to its characters; a
    // temporary would be gone before printedLayout copies the heading.
    const QByteArray nssa = c.nssa.toLatin1();
    const std::vector<Col> one{{"Employee", "Number", "number", 40, false, nullptr},
                               {"", "Name", "fullname", 150, false, nullptr},
                               {"", "Gross", "gross", 60, true, &kOptional},
                               {"", "Benefits", "ben", 56, true, &kTwoDecimals},
                               {"", nssa.constData(), "nssac", 56, true, &kTwoDecimals},
                               {"Medical", "Aid", "medaid", 56, true, &kTwoDecimals},
                               {"", "Pension", "pensionc", 56, true, &kTwoDecimals},
                               {"Second", "Pension", "pension2c", 56, true, &kTwoDecimals},
                               {"", "Total", "total1", 62, true, &kOptional},
                               {"", "Mandev", "mandev", 52, true, &kTwoDecimals},
                               {"", "Stds Levy", "stds", 52, true, &kTwoDecimals}};
    QuickRep1 = printedLayout(QStringLiteral("QuickRep1"), QString(), one, c);
    // The fifth column's lower heading is the one with the caller's NSSA caption, and it gets a
    // name of its own here. Moving that column in the table means changing "qrh5b" as well.
    QuickRep1->element(QStringLiteral("qrh5b")).name = QStringLiteral("qrlnssa");
    QuickRep1->rows = rows_.get();
    // Fourteen columns need narrower widths than the eleven of the first layout: these end at 704
    // (678 of widths and 13 gaps of 2), the others at 716 (696 and 10 gaps).
    const std::vector<Col> two{{"Employee", "Number", "number", 34, false, nullptr},
                               {"", "Name", "fullname", 100, false, nullptr},
                               {"ZWL", "Gross", "gross", 50, true, &kOptional},
                               {"", "Benefits", "ben", 44, true, &kOptional},
                               {"Company", "Portion", "portion", 46, true, &kOptional},
                               {"", "Total ZIG", "total2", 52, true, &kOptional},
                               {"ZIG", "Mandev", "mandev", 40, true, &kOptional},
                               {"ZIG", "Stds Levy", "stds", 40, true, &kOptional},
                               {"US$", "Gross", "nstgr", 50, true, &kOptional},
                               {"", "Benefits", "nstben", 44, true, &kOptional},
                               {"Company", "Portion", "usdportion", 46, true, &kOptional},
                               {"", "Total US$", "usdtotal", 52, true, &kOptional},
                               {"US$", "Mandev", "usdmandev", 40, true, &kOptional},
                               {"US$", "Stds Levy", "usdstds", 40, true, &kOptional}};
    QuickRep3 = printedLayout(QStringLiteral("QuickRep3"), QStringLiteral("3"), two, c);
    QuickRep3->rows = rows_.get();

    // The spreadsheet: the title row, the captions, a line per employee (pay point and description
    // repeated), the company's count and sums.
    auto s = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    s->title = QStringLiteral("Current Mandev & Stds Levy");
    s->page.landscape();
    // The loop below writes to t, d and sb in turn, so all three references must stay valid; the
    // reserve keeps the later bands from moving the earlier ones.
    s->bands.reserve(3);
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& t = s->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Toskane"), 30));
    t.add(Element::label(QStringLiteral("qreversion"), 30, 0, c.version, 30));
    t.add(Element::label(QStringLiteral("qrlcomp1"), 60, 0, c.company, 30));
    t.add(Element::label(QStringLiteral("qredate"), 90, 0, c.date, 30));
    t.add(Element::label(QStringLiteral("qretitle"), 120, 0, QStringLiteral("Current Mandev & Stds Levy"), 30));
    t.add(Element::label(QStringLiteral("qrerun"), 150, 0, QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")), 30));
    // Every column is 30 wide and follows the one before without a gap, so the six captions at 0
    // to 150 stand exactly above the first six columns.
    const struct {
        const char *caption, *field;
        bool money;
    } cols[] = {{"Pay Point", "ppt", false},  {"Desc", "pptdesc", false},     {"Number", "number", false},
                {"Name", "name", false},      {"Grade", "grade", false},      {"Cost Centre", "cost", false},
                {"ZIG Gross", "gross", true}, {"ZIG Benefits", "ben", true},  {"Comp Portion", "portion", true},
                {"Total ZIG", "total2", true}, {"ZIG Mandev", "mandev", true}, {"ZIG Stds", "stds", true},
                {"US$ Gross", "nstgr", true}, {"US$ Ben", "nstben", true},    {"US$ Company", "usdportion", true},
                {"Total US$", "usdtotal", true}, {"US$ Mandev", "usdmandev", true}, {"US$ Stds", "usdstds", true}};
    rep::Band& d = s->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    rep::Band& sb = s->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    double x = 0;
    int n = 0;
    // One entry per text column, found by position. The null entry marks where the employee count
    // goes instead of a label: at the third column n is 3, summary[2] is null and the count is
    // added. The text columns must stay first in the table, and another one needs another entry
    // here.
    const char* summary[] = {"-----", "Company Totals", nullptr, "Employees Printed", "-----", "-----"};
    for (const auto& col : cols) {
        // n is raised here, before it is used, so the headings count from 1 and n - 1 is the
        // column's index further down.
        t.add(Element::label(QStringLiteral("qreh%1").arg(++n), x, 12, QString::fromLatin1(col.caption), 30));
        const QString field = QString::fromLatin1(col.field);
        if (col.money) {
            d.add(Element::number(QStringLiteral("qre") + field, x, 0, field, kOptional, 30));
            // The sum takes the same x as the amount above it, which puts the company total in
            // that amount's own column.
            sb.add(Element::sum(QStringLiteral("qres") + field, x, 0, field, kOptional, 30));
        } else {
            d.add(Element::text(QStringLiteral("qre") + field, x, 0, field, 30));
            if (summary[n - 1])
                sb.add(Element::label(QStringLiteral("qres%1").arg(n), x, 0, QString::fromLatin1(summary[n - 1]), 30));
            else
                sb.add(Element::count(QStringLiteral("qrecount"), x, 0, 30));
        }
        x += 30;
    }
    s->rows = rows_.get();
    QuickRep2 = s;
}

} // namespace qv::stats
