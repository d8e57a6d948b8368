/*
 * Reads employees and their PAYE figures from the database and lays them out as printed lists and
 * a spreadsheet. Two query functions each return one line per employee, and each form's build
 * turns such lines, with the page captions, into layouts. A line goes into a row store as named
 * fields, and the layouts' elements refer to those fields by name, so the names in the store, the
 * column tables and the elements must agree. The form owns the row store and its layouts only
 * point to it. Employees without figures stay in the lists with blank amounts.
 */
#include "returns/zimra/zimrapayeprint.h"

#include "db/database.h"
#include "returns/zimra/zimraperiods.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace qv::zimra {

using rep::BandKind;
using rep::Element;

namespace {

// kMoney has eleven digit places before the decimal point and kYtdTotal has nine. The shorter one
// is used only for the company totals of the year-to-date list; its detail lines and pay point
// totals use kMoney.
const QString kMoney = QStringLiteral("##,###,###,##0.00");
const QString kYtdTotal = QStringLiteral("###,###,##0.00");

// One employee's amounts as added up by the database. The members are filled by position, so their
// order must stay that of the four sum() columns in zimraPayeLines.
struct Sums {
    long double usd = 0, uaids = 0, zwg = 0, zaids = 0;
};

} // namespace

// Works in two steps: the tax amounts are summed per employee into a map, then the staff are read
// and each looks up his sums by number. The staff query decides who is listed, so amounts for a
// number it does not return appear nowhere, while an employee without amounts still gets a line.
std::vector<ZimraPayeLine> zimraPayeLines(Database& db, const ZimraPayeListOptions& o)
{
    std::map<QString, Sums> sums;
    {
        // With allMonths the months up to and including o.month are added together, otherwise that
        // month alone is taken: for month 3 the sums cover months 1, 2 and 3, or just 3. Both
        // forms of the condition have one placeholder, so the bound values are the same either
        // way.
        QSqlQuery q = db.exec(QStringLiteral("select z2number, sum(z2zimusd), sum(z2zimuaids), sum(z2zimzwg), sum(z2zimzaids) "
                                             "from qvzimratax where z2comp = ? and z2year = ? and ")
                                  + (o.allMonths ? QStringLiteral("z2month <= ?") : QStringLiteral("z2month = ?"))
                                  + QStringLiteral(" group by z2number"),
                              {o.comp, o.year, o.month});
        while (q.next())
            sums[numberText(q.value(0))] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()};
    }
    // The brackets keep an "or" inside the caller's condition from widening the query: without
    // them "a or b" would be read as (company and a) or b, and b would bring in other companies'
    // employees. A blank filter adds nothing, as empty brackets would be an SQL error.
    const QString filter = o.pmasterFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + o.pmasterFilter + QLatin1Char(')');
    // The join to qvppt drops an employee whose pay point has no row there, while the left join
    // keeps one without a qvmaster row, with first name, TIN and ID number empty. The sort by pay
    // point is needed by the printed lists, which group on it.
    QSqlQuery q = db.exec(QStringLiteral("select p.p5ppt, p.p5number, p.p5fullname, p.p5name, p.p5firstname, m.m1first, m.m1tinno, "
                                         "m.m1idno, t.p1desc from qvpmaster p join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number where p.p5comp = ?")
                              + filter + QStringLiteral(" order by p.p5ppt, p.p5number"),
                          {o.comp});
    std::vector<ZimraPayeLine> lines;
    while (q.next()) {
        ZimraPayeLine l;
        l.ppt = q.value(0).toString().trimmed();
        l.pptDesc = q.value(8).toString().trimmed();
        l.number = numberText(q.value(1));
        l.name = q.value(2).toString().trimmed();
        // Without a full name the line shows p5name and p5firstname with a space between; the
        // outer trim removes that space when one of the two is empty.
        if (l.name.isEmpty()) l.name = (q.value(3).toString().trimmed() + QLatin1Char(' ') + q.value(4).toString().trimmed()).trimmed();
        l.first = q.value(5).toString().trimmed();
        l.tin = q.value(6).toString().trimmed();
        l.idno = q.value(7).toString().trimmed();
        // The lookup matches only because both the map key and l.number went through numberText.
        const auto it = sums.find(l.number);
        if (it != sums.end()) {
            // Set whenever tax rows were found, even if they add up to zero. That is how build
            // tells an amount of 0.00 from no amount at all, which it leaves blank.
            l.figures = true;
            l.usd = it->second.usd;
            l.uaids = it->second.uaids;
            l.zwg = it->second.zwg;
            l.zaids = it->second.zaids;
        }
        lines.push_back(l);
    }
    return lines;
}

namespace {

// One column of a list: two heading lines, the row store field it shows and its width. A money
// column is shown as a number and gets a total; the others are plain text. The texts are read as
// Latin-1, so they must stay within that character set.
struct Col {
    const char *head1, *head2, *field;
    double width;
    bool money;
};

// A printed list: page headings, column headings, a group per pay point with its count and
// totals, the company's count and totals and the end line.
rep::LayoutPtr printedLayout(const QString& name, const QString& title, const std::vector<Col>& cols, const QString& totalMask,
                             const ZimraPayeCaptions& c)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = title;
    l->page.landscape();
    // addBand hands out references into this list, and ch is still being filled after gh and d
    // have been added. Reserving room up front keeps the list from moving its bands and leaving
    // those references dangling, so the figure must not fall below the number of bands added, six
    // here.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Taken once, so that the printed date and time belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 44);
    ph.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 80));
    ph.add(Element::label(QStringLiteral("qrlcomp"), 90, 0, c.company, 300)).bold();
    ph.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, title, 300)).bold().right();
    ph.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date ") + c.payDate, 120));
    ph.add(Element::label(QStringLiteral("qrlperiod"), 130, 12, QStringLiteral("Pay Period ") + c.period, 90));
    ph.add(Element::label(QStringLiteral("qrlupdates"), 230, 12, QStringLiteral("Pay Updates ") + c.updates, 90));
    ph.add(Element::label(QStringLiteral("qrlyear"), 330, 12, c.yearCaption, 250)).bold();
    ph.add(Element::label(QStringLiteral("qrlversion"), 0, 24, c.version, 120));
    ph.add(Element::label(QStringLiteral("qrlrun"), 130, 24,
                          now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ") + now.toString(QStringLiteral("HH:mm")), 120));
    // Made as a label to get its place and its "Page " text, then turned into a page number
    // element before it is added.
    Element pg = Element::label(QStringLiteral("qrpage"), width - 100, 24, QStringLiteral("Page "), 100);
    pg.kind = rep::ElementKind::PageNumber;
    ph.add(pg).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 14);
    // A new group begins when the pay point changes, so the rows must arrive with each pay point's
    // employees together; otherwise a pay point would be split into several groups, each with its
    // own partial totals.
    gh.groupField = QStringLiteral("ppt");
    gh.forceNewPage = c.newPagePerPayPoint;
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("ppt"), 30)).bold();
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 84, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    // The left edge of the next column: each one moves it on by its width plus a gap of 2. With
    // widths 40 and 150 the first three columns start at 0, 42 and 194.
    double x = 0;
    // The field, left edge and width of each money column, kept so that the totals in both footers
    // stand exactly under their columns.
    std::vector<std::pair<QString, std::pair<double, double>>> sums;
    int n = 0;
    for (const Col& col : cols) {
        ++n;
        Element h1 = Element::label(QStringLiteral("qrh%1a").arg(n), x, 0, QString::fromLatin1(col.head1), col.width);
        Element h2 = Element::label(QStringLiteral("qrh%1b").arg(n), x, 12, QString::fromLatin1(col.head2), col.width);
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
            d.add(Element::number(QStringLiteral("qrd") + field, x, 0, field, kMoney, col.width)).right().size(7);
            sums.push_back({field, {x, col.width}});
        } else {
            d.add(Element::text(QStringLiteral("qrd") + field, x, 0, field, col.width)).size(7);
        }
        x += col.width + 2;
    }
    // Fills the pay point footer and the company summary alike. The prefix keeps the element names
    // apart, for example qrgusd in the footer and qrsusd in the summary.
    auto totals = [&](rep::Band& b, const QString& prefix, const QString& caption, const QString& mask) {
        b.add(Element::count(prefix + QStringLiteral("count"), 0, 2, 30)).size(7).bold();
        b.add(Element::label(prefix + QStringLiteral("lcount"), 32, 2, QStringLiteral("Employees Printed"), 80)).size(7);
        b.add(Element::label(prefix + QStringLiteral("ltotals"), 120, 2, caption, 90)).size(7).bold();
        for (const auto& [field, place] : sums)
            b.add(Element::sum(prefix + field, place.first, 2, field, mask, place.second)).right().size(7).bold();
    };
    rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, 18);
    // Ties this footer to the group header by the band's name, so the two strings must be changed
    // together.
    gf.footerOf = QStringLiteral("ghb");
    totals(gf, QStringLiteral("qrg"), QStringLiteral("Pay Point Totals"), kMoney);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 34);
    totals(s, QStringLiteral("qrs"), QStringLiteral("Company Totals"), totalMask);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 18,
                         QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
    return l;
}

} // namespace

Tqvqkzimrapayeform::Tqvqkzimrapayeform() : LayoutForm(QStringLiteral("Tqvqkzimrapaye")) {}

void Tqvqkzimrapayeform::build(const std::vector<ZimraPayeLine>& lines, const ZimraPayeCaptions& c)
{
    // The values appended below are matched to these names by position, so a field added here
    // needs its value at the same place there.
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{"ppt", "pptdesc", "number", "name", "first", "tin", "idno", "usd", "uaids",
                                                          "usdtot", "zwg", "zaids", "zwgtot"});
    for (const ZimraPayeLine& l : lines) {
        // An empty QVariant leaves the cell blank for an employee without figures. The cast is
        // needed because QVariant holds no long double.
        auto amt = [&](long double v) { return l.figures ? QVariant(double(v)) : QVariant(); };
        // The two net columns are not read but added here, PAYE plus AIDS levy: 100.00 and 3.00
        // give a usdtot of 103.00.
        rows_->append({l.ppt, l.pptDesc, l.number, l.name, l.first, l.tin, l.idno, amt(l.usd), amt(l.uaids), amt(l.usd + l.uaids),
                       amt(l.zwg), amt(l.zaids), amt(l.zwg + l.zaids)});
    }
    const std::vector<Col> month{{"Employee", "Number", "number", 40, false}, {"", "Name", "name", 150, false},
                                 {"", "Tin Number", "tin", 60, false},        {"", "ID Number", "idno", 70, false},
                                 {"US$ PAYE", "Excl Aids", "usd", 62, true},  {"", "US$ Aids", "uaids", 56, true},
                                 {"Net US$", "PAYE", "usdtot", 62, true},     {"ZWG PAYE", "Excl Aids", "zwg", 62, true},
                                 {"", "ZWG Aids", "zaids", 56, true},         {"Net ZWG", "PAYE", "zwgtot", 62, true}};
    QuickRep1 = printedLayout(QStringLiteral("QuickRep1"), QStringLiteral("Zimra PAYE Amounts"), month, kMoney, c);
    // A plain pointer into the store that rows_ owns. A further call of build replaces that store,
    // so layouts taken from an earlier call must not be used after it.
    QuickRep1->rows = rows_.get();
    std::vector<Col> ytd = month;
    // The year-to-date list is the monthly one with the first name put in after the name. The
    // name, still at index 1, gives up 50 of its width for it, so the last column ends at 720
    // instead of 698.
    ytd.insert(ytd.begin() + 2, Col{"", "First Name", "first", 70, false});
    ytd[1].width = 100;
    QuickRep5 = printedLayout(QStringLiteral("QuickRep5"), QStringLiteral("YTD Zimra PAYE Figures"), ytd, kYtdTotal, c);
    QuickRep5->rows = rows_.get();

    // The spreadsheet: a title row, a row over each currency's columns, the headings, a line per
    // employee, the count and the company's totals.
    auto s = std::make_shared<rep::Layout>(QStringLiteral("QuickRep6"));
    s->title = QStringLiteral("Zimra PAYE figures");
    s->page.landscape();
    s->bands.reserve(4);
    // These columns stand edge to edge, at 0, 30, 90, 130 and so on. The title and summary labels
    // are placed by hand on the same edges, so a change to one of the first three widths means
    // moving those labels too.
    const std::vector<Col> cols{{"", "Pay Point", "ppt", 30, false},          {"", "Desc", "pptdesc", 60, false},
                                {"", "Number", "number", 40, false},          {"", "Name", "name", 80, false},
                                {"", "First Name", "first", 60, false},       {"", "Tin Number", "tin", 50, false},
                                {"", "ID Number", "idno", 50, false},         {"Zimra", "US$ excl Aids", "usd", 50, true},
                                {"Quorin", "US$ Aids", "uaids", 50, true},    {"Diff", "US$ Paye", "usdtot", 50, true},
                                {"Zimra", "ZWG Excl Aids", "zwg", 50, true},  {"Quorin", "ZWG Aids", "zaids", 50, true},
                                {"Diff", "ZWG PAYE", "zwgtot", 50, true}};
    rep::Band& t = s->addBand(QStringLiteral("tb"), BandKind::Title, 36);
    t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Toskane"), 30));
    // (each cell at the left of a column, so that it is a cell of its own in the file)
    t.add(Element::label(QStringLiteral("qrlcomp1"), 30, 0, c.company, 60));
    t.add(Element::label(QStringLiteral("qretitle"), 90, 0, QStringLiteral("Zimra PAYE figures"), 80));
    t.add(Element::label(QStringLiteral("qreyear"), 130, 0, c.yearCaption, 80));
    rep::Band& d = s->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    double x = 0;
    int n = 0;
    std::vector<std::pair<QString, double>> sums;
    for (const Col& col : cols) {
        ++n;
        // Tests the first character, so a column with an empty upper heading puts no element in
        // that row.
        if (*col.head1) t.add(Element::label(QStringLiteral("qreh%1a").arg(n), x, 12, QString::fromLatin1(col.head1), col.width));
        t.add(Element::label(QStringLiteral("qreh%1b").arg(n), x, 24, QString::fromLatin1(col.head2), col.width));
        const QString field = QString::fromLatin1(col.field);
        if (col.money) {
            d.add(Element::number(QStringLiteral("qre") + field, x, 0, field, kMoney, col.width));
            // Only the left edge is kept, because the totals below use a fixed width of 50, which
            // is the width of each money column in this table.
            sums.push_back({field, x});
        } else {
            d.add(Element::text(QStringLiteral("qre") + field, x, 0, field, col.width));
        }
        x += col.width;
    }
    rep::Band& sb = s->addBand(QStringLiteral("sb"), BandKind::Summary, 12);
    sb.add(Element::count(QStringLiteral("qrecount"), 0, 0, 30));
    sb.add(Element::label(QStringLiteral("qrelcomp"), 30, 0, QStringLiteral("Company Totals"), 60));
    sb.add(Element::label(QStringLiteral("qrelcount"), 90, 0, QStringLiteral("Employees Printed"), 40));
    for (const auto& [field, left] : sums) sb.add(Element::sum(QStringLiteral("qres") + field, left, 0, field, kMoney, 50));
    s->rows = rows_.get();
    QuickRep6 = s;
    // Second names for the same layout objects, not copies: a change made through one name shows
    // under the other.
    QuickRep2 = QuickRep5;
    QuickRep3 = QuickRep6;
}

// Lists the company's employees marked current in qvmaster, except number 99999, with their QVPAYE
// figures for one tax year and period. An employee without a dates row or without figures is still
// listed.
std::vector<CurrentPayeLine> currentPayeLines(Database& db, const QString& comp, int taxYear, int period)
{
    // The tax year and period are tested in the join and not in the where clause, which would drop
    // employees who have no such row. As the placeholders are filled in the order they stand in
    // the text, year and period are bound before the company.
    QSqlQuery q = db.exec(QStringLiteral("select p.p5ppt, p.p5number, p.p5name, p.p5firstname, m.m1idno, m.m1otherjob, d.d3start, "
                                         "w.p2number, w.p2reggross, w.p2taxable, w.p2pension, w.p2ytdpaye, w.p2payeleft, p.p5fullname "
                                         "from qvpmaster p join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number "
                                         "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                                         "left join qvpaye w on w.p2comp = p.p5comp and w.p2number = p.p5number and w.p2taxyear = ? "
                                         "and w.p2period = ? "
                                         "where p.p5comp = ? and m.m1current = 'Y' and p.p5number <> '99999' order by p.p5ppt, p.p5number"),
                          {taxYear, period, comp});
    std::vector<CurrentPayeLine> lines;
    while (q.next()) {
        CurrentPayeLine l;
        l.ppt = q.value(0).toString().trimmed();
        l.number = numberText(q.value(1));
        l.name = q.value(13).toString().trimmed();
        if (l.name.isEmpty()) l.name = (q.value(2).toString().trimmed() + QLatin1Char(' ') + q.value(3).toString().trimmed()).trimmed();
        l.idno = q.value(4).toString().trimmed();
        l.monthOne = q.value(5).toString().trimmed() == QLatin1String("Y");
        l.start = q.value(6).toString().trimmed();
        // p2number is selected only for this test: it is null when the left join found no QVPAYE
        // row. The amounts then read as 0, and this flag makes build print them as blanks.
        l.figures = !q.value(7).isNull();
        l.gross = q.value(8).toDouble();
        l.taxable = q.value(9).toDouble();
        l.pension = q.value(10).toDouble();
        l.ytdPaye = q.value(11).toDouble();
        l.payeLeft = q.value(12).toDouble();
        lines.push_back(l);
    }
    return lines;
}

Tqvqkcfpayeform::Tqvqkcfpayeform() : LayoutForm(QStringLiteral("Tqvqkcfpaye")) {}

void Tqvqkcfpayeform::build(const std::vector<CurrentPayeLine>& lines, const ZimraPayeCaptions& c)
{
    // Again matched by position with the values appended below, and named by the column table
    // further down.
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{"ppt", "number", "name", "idno", "gross", "taxable", "pensionable", "ytdpaye",
                                                          "payeleft", "totalpaye", "monthone", "start"});
    for (const CurrentPayeLine& l : lines) {
        auto amt = [&](long double v) { return l.figures ? QVariant(double(v)) : QVariant(); };
        // totalpaye is worked out here as ytdPaye plus payeLeft, so 300 and 40 give 340.
        rows_->append({l.ppt, l.number, l.name, l.idno, amt(l.gross), amt(l.taxable), amt(l.gross - l.pension), amt(l.ytdPaye),
                       amt(l.payeLeft), amt(l.ytdPaye + l.payeLeft), l.monthOne ? QStringLiteral("Yes") : QStringLiteral("No"), l.start});
    }
    // Shows whole amounts only; the rows themselves keep the cents.
    const QString mask = QStringLiteral("##,###,###,##0");
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Current PAYE Report");
    l->page.landscape();
    // Exactly the four bands added below. ch is filled after d has been added, so a fifth band
    // needs a larger figure here to keep the references valid.
    l->bands.reserve(4);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 30);
    ph.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 80));
    ph.add(Element::label(QStringLiteral("qrlcomp"), 90, 0, c.company, 300)).bold();
    ph.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, QStringLiteral("Current PAYE Report"), 300)).bold().right();
    ph.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date ") + c.payDate, 120));
    ph.add(Element::label(QStringLiteral("qrlperiod"), 130, 12, QStringLiteral("Pay Period ") + c.period, 90));
    ph.add(Element::label(QStringLiteral("qrlversion"), 230, 12, c.version, 150));
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    // The pay point is an ordinary column in this report: there are no groups, and the only totals
    // are those for the whole company at the end.
    const Col cols[] = {{"", "Pay Point", "ppt", 36, false},        {"", "Number", "number", 36, false},
                        {"", "Name", "name", 130, false},           {"", "ID Number", "idno", 66, false},
                        {"Current", "Gross", "gross", 56, true},    {"Current", "Taxable", "taxable", 56, true},
                        {"YTD", "Taxable", "pensionable", 56, true}, {"Prev YTD", "PAYE", "ytdpaye", 56, true},
                        {"Current", "PAYE", "payeleft", 56, true},  {"Total YTD", "PAYE", "totalpaye", 56, true},
                        {"Month", "One", "monthone", 30, false},    {"Start", "Date", "start", 52, false}};
    double x = 0;
    std::vector<std::pair<QString, std::pair<double, double>>> sums;
    int n = 0;
    for (const Col& col : cols) {
        ++n;
        ch.add(Element::label(QStringLiteral("qrh%1a").arg(n), x, 0, QString::fromLatin1(col.head1), col.width)).size(7).bold();
        ch.add(Element::label(QStringLiteral("qrh%1b").arg(n), x, 12, QString::fromLatin1(col.head2), col.width)).size(7).bold();
        const QString field = QString::fromLatin1(col.field);
        if (col.money) {
            d.add(Element::number(QStringLiteral("qrd") + field, x, 0, field, mask, col.width)).right().size(7);
            sums.push_back({field, {x, col.width}});
        } else {
            d.add(Element::text(QStringLiteral("qrd") + field, x, 0, field, col.width)).size(7);
        }
        x += col.width + 2;
    }
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 18);
    s.add(Element::count(QStringLiteral("qrscount"), 0, 2, 30)).size(7).bold();
    s.add(Element::label(QStringLiteral("qrslcount"), 38, 2, QStringLiteral("Employees Printed"), 80)).size(7);
    s.add(Element::label(QStringLiteral("qrsltotals"), 120, 2, QStringLiteral("Totals"), 60)).size(7).bold();
    // Each total takes the place and mask of its own column, so it lines up with the amounts above
    // it.
    for (const auto& [field, place] : sums) s.add(Element::sum(QStringLiteral("qrs") + field, place.first, 2, field, mask, place.second)).right().size(7).bold();
    l->rows = rows_.get();
    QuickRep1 = l;
}

} // namespace qv::zimra
