/*
 * Turns the stored results of a cost analysis run into printable layouts: the cost centre
 * analysis, its flat spreadsheet form and the salaries journal. Each form's build reads a work
 * table into in-memory rows and then lays out bands whose elements fetch values from those rows by
 * field name when printed. The analysis and spreadsheet forms share one reader and one field list.
 * The tables must already hold the company's run, since nothing here calculates pay. Layouts point
 * at rows owned by their form, so the form has to outlive their use.
 */
#include "exports/costlayouts.h"

#include "common/formatting.h"
#include "common/text.h"
#include "db/database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace qv::costs {

using rep::BandKind;
using rep::Element;

namespace {

// Amounts always show two decimals and thousands separators, so 1234.5 prints as 1,234.50 and a
// zero would print as 0.00. That is why most amount elements also carry a non-zero condition.
const QString kAmount = QStringLiteral("##,###,###,##0.00");
const QString kCount = QStringLiteral("##,###");

// A null or non-numeric value converts to 0, so the print conditions built on this treat it
// exactly like a zero amount and leave the element out.
double num(const rep::RowSource& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }

// The order is a contract with both selects in readRows, which fill the fields by position: column
// 7, counted from 0, is the code in each of them. A field added here needs a column at the same
// place in both statements. The first seven belong to the cost centre and repeat on each of its
// code rows, so they must not be summed over rows.
const QStringList kFields{"cost", "costdesc", "leave", "employees", "otime", "stime", "nettime", "code",
                          "adesc", "amtd",    "aytd",  "anmtd",     "maqty", "ddesc", "dmtd",    "dytd",
                          "mdqty", "cdesc",   "cmtd",  "cytd",      "mcqty"};

// The code rows of the printed cost centres (or pay points), in key order.
void readRows(Database& db, const QString& comp, bool byPayPoint, rep::MemoryRows& rows)
{
    // Both statements return 21 columns in kFields order; the pay-point one supplies constants for
    // leave, employees and the times. The inner join drops a cost centre or pay point that has no
    // code rows, and only cost centres are also filtered by a print mark. Sorting by cost centre
    // first keeps its rows together, which the group header depends on.
    const QString head = byPayPoint
                             ? QStringLiteral("select p.p1ppt, p.p1desc, 0, '', 0, 0, 0, y.y9code, y.c9adesc, y.y9amtd, y.y9aytd, y.y9anmtd, y.y9maqty, "
                                              "y.c9ddesc, y.y9dmtd, y.y9dytd, y.y9mdqty, y.c9cdesc, y.y9cmtd, y.y9cytd, y.y9mcqty from qvppt p "
                                              "join qvytdcost y on y.y9comp = p.p1comp and y.y9cost = p.p1ppt where p.p1comp = ? "
                                              "order by p.p1ppt, y.y9code")
                             : QStringLiteral("select c.c1cost, c.c1desc, c.c1curr, c.c1acnt, c.c1motimehrs, c.c1mstimehrs, c.c1nettime, y.y9code, "
                                              "y.c9adesc, y.y9amtd, y.y9aytd, y.y9anmtd, y.y9maqty, y.c9ddesc, y.y9dmtd, y.y9dytd, y.y9mdqty, "
                                              "y.c9cdesc, y.y9cmtd, y.y9cytd, y.y9mcqty from qvcost c join qvytdcost y on y.y9comp = c.c1comp and "
                                              "y.y9cost = c.c1cost where c.c1comp = ? and c.c1print = 'Y' order by c.c1cost, y.y9code");
    QSqlQuery q = db.exec(head, {comp});
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < kFields.size(); ++i) {
            const QVariant x = q.value(i);
            // Only text is trimmed; numbers keep their own type for the conditions and masks.
            // Leading blanks stay, because cost centre codes are stored right-justified and the
            // blanks are part of the key.
            v << (x.typeId() == QMetaType::QString ? QVariant(withoutTrailingBlanks(x.toString())) : x);
        }
        rows.append(v);
    }
}

// Adds the heading band repeated on each page. The suffix goes on the end of each element name so
// that the layouts of one form do not share names. The page size and orientation must be set
// before the call, because the page number is placed from the usable width.
void pageHeader(rep::Layout& l, const CostCaptions& c, const QString& suffix, bool both)
{
    const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
    // The time is taken when the layout is built, not when it is printed, so printing the same
    // layout again later shows the same "Run on" stamp.
    const QDateTime now = QDateTime::currentDateTime();
    rep::Band& ph = l.addBand(QStringLiteral("phb") + suffix, BandKind::PageHeader, 70);
    Element pg = Element::label(QStringLiteral("qrpage") + suffix, width - 100, 0, QStringLiteral("Page Number "), 100);
    // Starts as a label to get its position and text, then changes kind so that the report
    // supplies the page number. The kind has to be set before add, which is given the finished
    // element.
    pg.kind = rep::ElementKind::PageNumber;
    ph.add(pg).right();
    ph.add(Element::label(QStringLiteral("qrlrun") + suffix, 0, 0,
                          QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")),
                          150));
    ph.add(Element::label(QStringLiteral("qrltitle") + suffix, 300, 0, QStringLiteral("Cost Centre Analysis"), 200)).bold();
    ph.add(Element::label(QStringLiteral("qrlcomp") + suffix, 0, 12, c.company, 300)).bold();
    ph.add(Element::label(QStringLiteral("qrlprog") + suffix, 310, 12, c.program, 80));
    ph.add(Element::label(QStringLiteral("qrlversion") + suffix, 400, 12, c.version, 120));
    ph.add(Element::label(QStringLiteral("qrlupdates") + suffix, 530, 12, c.updates, 120));
    ph.add(Element::label(QStringLiteral("qrlyear") + suffix, 0, 24, c.yearCaption, 200));
    ph.add(Element::label(QStringLiteral("qrldate") + suffix, 210, 24, c.dateCaption, 160));
    ph.add(Element::label(QStringLiteral("qrlfrom") + suffix, 380, 24, c.fromCaption, 160));
    ph.add(Element::label(QStringLiteral("qrlhead") + suffix, 0, 36, c.shortTimeHead, 250));
    Element rate = Element::label(QStringLiteral("qrlcross") + suffix, 260, 36, c.crossRate, 160);
    // Without a cross rate the element stays in the layout but is switched off, so the caller
    // controls it just by leaving the caption empty.
    rate.enabled = !c.crossRate.isEmpty();
    ph.add(rate);
    // Used in the one-column layout only, over the deductions and company columns; the allowance
    // column is headed by the currency instead. The two-column layout puts its two currency
    // captions over the allowances.
    const QString col = c.current ? QStringLiteral("MTD") : QStringLiteral("YTD");
    ph.add(Element::label(QStringLiteral("qrlallow") + suffix, 0, 54, QStringLiteral("Allowances"), 100)).bold();
    ph.add(Element::label(QStringLiteral("qrldedn") + suffix, 250, 54, QStringLiteral("Deductions"), 100)).bold();
    ph.add(Element::label(QStringLiteral("qrlcompd") + suffix, 480, 54, QStringLiteral("Company Dedns"), 100)).bold();
    if (both) {
        ph.add(Element::label(QStringLiteral("qrlzwg") + suffix, 150, 54, c.first, 40)).right();
        ph.add(Element::label(QStringLiteral("qrlusd") + suffix, 195, 54, c.second, 40)).right();
    } else {
        ph.add(Element::label(QStringLiteral("qrlytda") + suffix, 150, 54, c.currency, 40)).right();
        ph.add(Element::label(QStringLiteral("qrlmtdd") + suffix, 400, 54, col, 40)).right();
        ph.add(Element::label(QStringLiteral("qrlmtdc") + suffix, 620, 54, col, 40)).right();
    }
}

// Builds one form of the analysis. With both set, allowances and deductions print their first and
// second amounts; otherwise they print the first only, while company contributions print both
// either way. byPayPoint changes the group heading but not the data, so the rows attached later
// must have been read the same way.
rep::LayoutPtr analysisLayout(const QString& name, const QString& suffix, bool both, bool byPayPoint, const CostCaptions& c)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = QStringLiteral("Cost Centre Analysis");
    // Must come before pageHeader, which reads the page width to place the page number at the
    // right edge.
    l->page.landscape();
    l->bands.reserve(6);
    pageHeader(*l, c, suffix, both);
    rep::Band& g = l->addBand((byPayPoint ? QStringLiteral("dtbppt3") : QStringLiteral("dtbppt")) + suffix, BandKind::GroupHeader, 30);
    // A new header starts when the cost value changes, so this relies on the rows being sorted by
    // it. Unsorted rows would repeat the header of the same cost centre.
    g.groupField = QStringLiteral("cost");
    g.forceNewPage = c.newPage;
    g.add(Element::line(QStringLiteral("qrrule") + suffix, 0, 0, 720));
    g.add(Element::label(QStringLiteral("qrlcost") + suffix, 0, 3, byPayPoint ? QStringLiteral("Pay Point") : QStringLiteral("Cost Centre"), 60)).bold();
    g.add(Element::text(QStringLiteral("qrdcost") + suffix, 62, 3, QStringLiteral("cost"), 40)).bold();
    g.add(Element::text(QStringLiteral("qrdcostdesc") + suffix, 105, 3, QStringLiteral("costdesc"), 160)).bold();
    // These figures exist per cost centre only. The pay-point select fills them with zeros and an
    // empty string, so printing them there would show meaningless values.
    if (!byPayPoint) {
        g.add(Element::label(QStringLiteral("qrlleave") + suffix, 270, 3, QStringLiteral("Value of Leave Due"), 90));
        g.add(Element::number(QStringLiteral("qrdleave") + suffix, 360, 3, QStringLiteral("leave"), QStringLiteral("##,###,###,##0"), 60)).right();
        g.add(Element::label(QStringLiteral("qrlemp") + suffix, 430, 3, QStringLiteral("Employees"), 50));
        g.add(Element::text(QStringLiteral("qrdemp") + suffix, 482, 3, QStringLiteral("employees"), 30));
        g.add(Element::label(QStringLiteral("qrlotime") + suffix, 0, 16, QStringLiteral("Overtime ") + c.overtimeUnit, 80));
        g.add(Element::number(QStringLiteral("qrdotime") + suffix, 82, 16, QStringLiteral("otime"), kAmount, 60)).right();
        g.add(Element::label(QStringLiteral("qrlstime") + suffix, 160, 16, QStringLiteral("Short Time ") + c.shortTimeUnit, 80));
        g.add(Element::number(QStringLiteral("qrdstime") + suffix, 242, 16, QStringLiteral("stime"), kAmount, 60)).right();
        g.add(Element::label(QStringLiteral("qrltime") + suffix, 320, 16, c.timeCaption, 80));
        g.add(Element::number(QStringLiteral("qrdtime") + suffix, 402, 16, QStringLiteral("nettime"), QStringLiteral("##,##0.##"), 60)).right();
    }
    rep::Band& d = l->addBand(QStringLiteral("costdetail") + suffix, BandKind::Detail, 11);
    // Makes a print condition that holds when either field is non-zero. The closures run at print
    // time, long after this function has returned, and keep only the pointers, so pass string
    // literals as field names.
    auto nz = [](const char* a, const char* b = nullptr) {
        return [a, b](const rep::RowSource& r) { return num(r, a) != 0 || (b && num(r, b) != 0); };
    };
    // Allowances.
    if (both) {
        // One detail row carries the allowance, deduction and company figures of the same code
        // number side by side, each part with its own conditions. A code with a deduction of
        // 250.00 and no other amounts prints its number in the deduction part alone, leaving the
        // other two blank between the separators.
        d.add(Element::text(QStringLiteral("qrdacode") + suffix, 0, 0, QStringLiteral("code"), 25)).when(nz("amtd", "aytd")).size(7);
        d.add(Element::text(QStringLiteral("qrdadesc") + suffix, 27, 0, QStringLiteral("adesc"), 100)).when(nz("amtd", "aytd")).size(7);
        d.add(Element::number(QStringLiteral("qrdamtd") + suffix, 130, 0, QStringLiteral("amtd"), kAmount, 60)).when(nz("amtd")).right().size(7);
        d.add(Element::number(QStringLiteral("qrdaytd") + suffix, 192, 0, QStringLiteral("aytd"), kAmount, 50)).when(nz("aytd")).right().size(7);
    } else {
        // The code and description also appear when only anmtd is non-zero. The amount tests amtd
        // alone, so such a row shows its code and description with no amount.
        d.add(Element::text(QStringLiteral("qrdacode") + suffix, 0, 0, QStringLiteral("code"), 25)).when(nz("amtd", "anmtd")).size(7);
        d.add(Element::text(QStringLiteral("qrdadesc") + suffix, 27, 0, QStringLiteral("adesc"), 110)).when(nz("amtd", "anmtd")).size(7);
        d.add(Element::number(QStringLiteral("qrdamtd") + suffix, 140, 0, QStringLiteral("amtd"), kAmount, 70)).when(nz("amtd")).right().size(7);
    }
    d.add(Element::number(QStringLiteral("qrdaqty") + suffix, 214, 0, QStringLiteral("maqty"), kCount, 30)).when(nz("maqty")).right().size(7);
    d.add(Element::label(QStringLiteral("qrlsep1") + suffix, 246, 0, QStringLiteral("|"), 4)).size(7);
    // Deductions.
    d.add(Element::text(QStringLiteral("qrddcode") + suffix, 252, 0, QStringLiteral("code"), 25)).when(both ? nz("dmtd", "dytd") : nz("dmtd")).size(7);
    d.add(Element::text(QStringLiteral("qrdddesc") + suffix, 279, 0, QStringLiteral("ddesc"), 100)).when(both ? nz("dmtd", "dytd") : nz("dmtd")).size(7);
    d.add(Element::number(QStringLiteral("qrdytdd") + suffix, 380, 0, QStringLiteral("dmtd"), kAmount, 60)).when(nz("dmtd")).right().size(7);
    if (both) d.add(Element::number(QStringLiteral("qrddytd") + suffix, 442, 0, QStringLiteral("dytd"), kAmount, 50)).when(nz("dytd")).right().size(7);
    // The count moves right to make room for the second amount. With one column it starts at 442,
    // just after the amount ending at 440; with two it starts at 492, where the second amount
    // ends, and its 24 units stop at 516, short of the separator at 520.
    d.add(Element::number(QStringLiteral("qrddqty") + suffix, 444 + (both ? 50 : 0) - 2, 0, QStringLiteral("mdqty"), kCount, 24)).when(nz("mdqty")).right().size(7);
    d.add(Element::label(QStringLiteral("qrlsep2") + suffix, 520, 0, QStringLiteral("|"), 4)).size(7);
    // Company contributions.
    d.add(Element::text(QStringLiteral("qrdccode") + suffix, 526, 0, QStringLiteral("code"), 25)).when(nz("cmtd", "cytd")).size(7);
    d.add(Element::text(QStringLiteral("qrdcdesc") + suffix, 553, 0, QStringLiteral("cdesc"), 80)).when(nz("cmtd", "cytd")).size(7);
    // With one currency column this amount has no condition and is handed to the report on every
    // row, so its looser mask decides how a zero looks. The two-column layout hides zeros like the
    // other parts.
    Element cm = Element::number(QStringLiteral("qrdcmtd") + suffix, 634, 0, QStringLiteral("cmtd"), both ? kAmount : QStringLiteral("##,###.##"), 45);
    if (both) cm.when(nz("cmtd"));
    d.add(cm).right().size(7);
    d.add(Element::number(QStringLiteral("qrdcytd") + suffix, 681, 0, QStringLiteral("cytd"), kAmount, 45)).when(nz("cytd")).right().size(7);
    d.add(Element::number(QStringLiteral("qrdcqty") + suffix, 728, 0, QStringLiteral("mcqty"), kCount, 20)).when(nz("mcqty")).right().size(7);
    // The height must grow with the breakdown lines placed below. With two councils the band is 50
    // + 28 + 24 = 102 high: headings at 30 and 42, councils at 56 and 68, and the closing line at
    // 84. With none it is 50 high and the closing line stays at 30. Change the steps of y and this
    // sum together.
    rep::Band& s = l->addBand(QStringLiteral("sb") + suffix, BandKind::Summary, 50 + (c.wcif.empty() ? 0 : 28 + 12 * double(c.wcif.size())));
    s.add(Element::label(QStringLiteral("qrldash") + suffix, 0, 2, QString(120, QLatin1Char('-')), 600));
    s.add(Element::label(QStringLiteral("qrlcount") + suffix, 0, 14, QStringLiteral("Cost Centres Printed"), 100));
    // The number of cost centres comes from the caller because the rows cannot give it directly:
    // there is one row per code, so a centre with ten codes makes ten rows.
    s.add(Element::label(QStringLiteral("Count") + suffix, 102, 14, QString::number(c.costCentres), 40)).right();
    s.add(Element::count(QStringLiteral("qrcount") + suffix, 150, 14, 50)).right();
    // The WCIF breakdown: each council in use with its staff, rate, salary base and WCIF.
    double y = 30;
    if (!c.wcif.empty()) {
        s.add(Element::label(QStringLiteral("qrlwcif") + suffix, 0, y, QStringLiteral("WCIF Breakdown"), 100)).bold();
        const char* heads[] = {"NEC", "Name", "No Staff", "WCIF %", "Salary", "WCIF Amt"};
        const double at[] = {0, 40, 200, 250, 310, 400};
        for (int i = 0; i < 6; ++i) s.add(Element::label(QStringLiteral("qrlwcifh%1").arg(i) + suffix, at[i], y + 12, QString::fromLatin1(heads[i]), 80));
        y += 26;
        int k = 0;
        for (const WcifLine& w : c.wcif) {
            ++k;
            // The running number keeps the names of the council lines apart within a layout, and
            // the suffix keeps them apart between layouts.
            const QString n = QString::number(k) + suffix;
            s.add(Element::label(QStringLiteral("qrlnec") + n, 0, y, w.code, 38));
            s.add(Element::label(QStringLiteral("qrlnecname") + n, 40, y, w.name, 155));
            s.add(Element::label(QStringLiteral("qrlnecstaff") + n, 200, y, QString::number(w.staff), 45)).right();
            s.add(Element::label(QStringLiteral("qrlnecpcent") + n, 250, y, formatFloat(w.pcent, QStringLiteral("###,##0.##")), 55)).right();
            // Prints the whole base, salary plus the allowances that count towards it, not the
            // salary field alone. The US$ salary is not part of this figure.
            s.add(Element::label(QStringLiteral("qrlnecsal") + n, 310, y, formatFloat(w.base(), QStringLiteral("##,###,###,##0.##")), 85)).right();
            s.add(Element::label(QStringLiteral("qrlnecamt") + n, 400, y, formatFloat(w.amount, kAmount), 85)).right();
            y += 12;
        }
        y += 4;
    }
    s.add(Element::label(QStringLiteral("qrlend") + suffix, 0, y,
                         QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
    return l;
}

} // namespace

Tqvaccumform::Tqvaccumform() : LayoutForm(QStringLiteral("Tqvaccum")) {}

// Prepares all three layouts over one set of rows. Only the rows depend on byPayPoint, so the
// caller has to print the matching layout: QuickRep3 when it is true, QuickRep1 (one currency
// column) or QuickRep2 (two) when it is false.
void Tqvaccumform::build(Database& db, const QString& comp, bool byPayPoint, const CostCaptions& c)
{
    // Replaces the rows of any earlier build, which are destroyed here. A layout pointer kept from
    // before must not be printed afterwards; take the layouts from the form again after each
    // build.
    rows_ = std::make_unique<rep::MemoryRows>(kFields);
    readRows(db, comp, byPayPoint, *rows_);
    QuickRep1 = analysisLayout(QStringLiteral("QuickRep1"), QString(), false, false, c);
    QuickRep2 = analysisLayout(QStringLiteral("QuickRep2"), QStringLiteral("2"), true, false, c);
    QuickRep3 = analysisLayout(QStringLiteral("QuickRep3"), QStringLiteral("3"), true, true, c);
    // The layouts get a plain pointer and share the same rows; ownership stays with the form.
    for (auto* l : {&QuickRep1, &QuickRep2, &QuickRep3}) (*l)->rows = rows_.get();
}

// Counts code rows, not cost centres, and gives 0 before the first build, so a caller can use it
// to tell that there is nothing to print.
int Tqvaccumform::lineCount() const { return rows_ ? rows_->count() : 0; }

Tqvecostform::Tqvecostform() : LayoutForm(QStringLiteral("Tqvecost")) {}

// Lays the analysis out as a plain grid for a spreadsheet: no groups or totals, and the cost
// centre repeated on each code row. It is always read per cost centre and shows the first amount
// column only.
void Tqvecostform::build(Database& db, const QString& comp, const CostCaptions& c, const QString& runOn)
{
    rows_ = std::make_unique<rep::MemoryRows>(kFields);
    readRows(db, comp, false, *rows_);
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = QStringLiteral("Cost Centre Excel File");
    l->bands.reserve(2);
    // Column positions count from 1 and lie 40 apart, so column 3 starts at 80. Headings and
    // fields are 38 wide, leaving a gap of 2 so that neighbours never overlap. Place new elements
    // through this function to keep headings and data on the same left edges.
    auto x = [](int pos) { return double(pos - 1) * 40; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
    const QString first[] = {c.program, c.version, c.company, c.dateCaption, c.yearCaption, QStringLiteral("Run on"), runOn,
                             QStringLiteral("Cost Centre Analysis"), c.updates};
    const char* second[] = {"Cost", "Centre", "Allow", "Code", "Allowance", "Dedn", "Code", "Dedns", "Company", "Code", "Company", "Allowance"};
    for (int i = 0; i < 9; ++i) t.add(Element::label(QStringLiteral("qrt1_%1").arg(i + 1), x(i + 1), 0, first[i], 38));
    for (int i = 0; i < 12; ++i) t.add(Element::label(QStringLiteral("qrt2_%1").arg(i + 1), x(i + 1), 12, QString::fromLatin1(second[i]), 38));
    rep::Band& d = l->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 12);
    // A field whose condition fails prints a single blank.
    auto shown = [](const char* field, std::function<bool(const rep::RowSource&)> when, bool amount) {
        return [field, when, amount](const rep::RowSource& r) -> QVariant {
            if (!when(r)) return QStringLiteral(" ");
            const QVariant v = r.value(QString::fromLatin1(field));
            // Amounts become text with two decimals and no thousands separators, so 1234.5 gives
            // 1234.50. The printed report's mask would put commas into the figure.
            return amount ? QVariant(QString::number(v.toDouble(), 'f', 2)) : v;
        };
    };
    auto nz = [](const char* a, const char* b = nullptr) {
        return std::function<bool(const rep::RowSource&)>([a, b](const rep::RowSource& r) { return num(r, a) != 0 || (b && num(r, b) != 0); });
    };
    d.add(Element::text(QStringLiteral("qrecost"), x(1), 0, QStringLiteral("cost"), 38));
    d.add(Element::text(QStringLiteral("qrecdesc"), x(2), 0, QStringLiteral("costdesc"), 38));
    // The element has no field of its own, as the computed function supplies the whole value. A
    // row with amtd 0, anmtd 0 and dmtd 250 gives blanks in columns 3 to 5, the code in 6 and
    // 250.00 in 8.
    d.add(Element::text(QStringLiteral("qreacode"), x(3), 0, QString(), 38)).computed(shown("code", nz("amtd", "anmtd"), false));
    d.add(Element::text(QStringLiteral("qreadesc"), x(4), 0, QString(), 38)).computed(shown("adesc", nz("amtd", "anmtd"), false));
    d.add(Element::text(QStringLiteral("qreamtd"), x(5), 0, QString(), 38)).computed(shown("amtd", nz("amtd"), true));
    d.add(Element::text(QStringLiteral("qredcode"), x(6), 0, QString(), 38)).computed(shown("code", nz("dmtd"), false));
    d.add(Element::text(QStringLiteral("qreddesc"), x(7), 0, QString(), 38)).computed(shown("ddesc", nz("dmtd"), false));
    d.add(Element::text(QStringLiteral("qredmtd"), x(8), 0, QString(), 38)).computed(shown("dmtd", nz("dmtd"), true));
    d.add(Element::text(QStringLiteral("qreccode"), x(9), 0, QString(), 38)).computed(shown("code", nz("cmtd"), false));
    d.add(Element::text(QStringLiteral("qrecdesc2"), x(10), 0, QString(), 38)).computed(shown("cdesc", nz("cmtd"), false));
    d.add(Element::text(QStringLiteral("qrecmtd"), x(11), 0, QString(), 38)).computed(shown("cmtd", nz("cmtd"), true));
    l->rows = rows_.get();
    QuickRep2 = l;
}

Tqvjournalform::Tqvjournalform() : LayoutForm(QStringLiteral("Tqvjournal")) {}

// Prints the journal lines stored in QVJSAGE for the company, one per row in account order. It
// reads what a journal run has left there, so that run must come first; without any lines the
// detail is empty.
void Tqvjournalform::build(Database& db, const QString& comp, const CostCaptions& c, const QString& runOn)
{
    rows_ = std::make_unique<rep::MemoryRows>(QStringList{"acnt", "desc", "dr", "cr"});
    QSqlQuery q = db.exec(QStringLiteral("select j3acnt, j3desc, j3dramt, j3cramt from qvjsage where j3comp = ? order by j3acnt"), {comp});
    while (q.next()) rows_->append({withoutTrailingBlanks(q.value(0).toString()), withoutTrailingBlanks(q.value(1).toString()), q.value(2).toDouble(), q.value(3).toDouble()});
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Salaries Journal");
    l->bands.reserve(4);
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::PageHeader, 62);
    t.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, c.company, 250)).bold();
    t.add(Element::label(QStringLiteral("qrltitle"), 260, 0, QStringLiteral("Salaries Journal"), 120)).bold();
    Element pg = Element::label(QStringLiteral("qrpage"), 420, 0, QStringLiteral("Page Number "), 100);
    pg.kind = rep::ElementKind::PageNumber;
    t.add(pg).right();
    t.add(Element::label(QStringLiteral("qrlyear"), 0, 12, c.yearCaption, 160));
    t.add(Element::label(QStringLiteral("qrlfrom"), 170, 12, c.fromCaption, 160));
    t.add(Element::label(QStringLiteral("qrlrange"), 340, 12, c.dateCaption, 180));
    t.add(Element::label(QStringLiteral("qrlupdates"), 0, 24, c.updates, 120));
    t.add(Element::label(QStringLiteral("qrlversion"), 130, 24, c.version, 120));
    t.add(Element::label(QStringLiteral("qrlrun"), 260, 24, QStringLiteral("Run on ") + runOn, 160));
    t.add(Element::label(QStringLiteral("qrlprog"), 430, 24, c.program, 90));
    t.add(Element::label(QStringLiteral("qrh1"), 0, 40, QStringLiteral("Account"), 100)).bold();
    t.add(Element::label(QStringLiteral("qrh2"), 110, 40, QStringLiteral("Description"), 120)).bold();
    t.add(Element::label(QStringLiteral("qrh3"), 300, 40, QStringLiteral("Debit"), 100)).bold().right();
    t.add(Element::label(QStringLiteral("qrh4"), 410, 40, QStringLiteral("Credit"), 100)).bold().right();
    t.add(Element::label(QStringLiteral("qrh1b"), 0, 50, QStringLiteral("Number"), 100)).bold();
    t.add(Element::label(QStringLiteral("qrh3b"), 300, 50, QStringLiteral("Amount"), 100)).bold().right();
    t.add(Element::label(QStringLiteral("qrh4b"), 410, 50, QStringLiteral("Amount"), 100)).bold().right();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdacnt"), 0, 0, QStringLiteral("acnt"), 105));
    d.add(Element::text(QStringLiteral("qrddesc"), 110, 0, QStringLiteral("desc"), 140));
    // A zero side is left blank, so a line with only a debit shows nothing under Credit. The
    // condition hides the printing only; the zero is still in the row and adds nothing to the
    // totals.
    d.add(Element::number(QStringLiteral("qrddr"), 300, 0, QStringLiteral("dr"), kAmount, 100))
        .when([](const rep::RowSource& r) { return num(r, "dr") != 0; })
        .right();
    d.add(Element::number(QStringLiteral("qrdcr"), 410, 0, QStringLiteral("cr"), kAmount, 100))
        .when([](const rep::RowSource& r) { return num(r, "cr") != 0; })
        .right();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::count(QStringLiteral("qrcount"), 0, 2, 50)).right();
    s.add(Element::label(QStringLiteral("qrlcount"), 55, 2, QStringLiteral("Journals Printed"), 100));
    // The totals are summed from the same rows as the detail, so for a balanced journal the debit
    // and credit figures agree.
    s.add(Element::sum(QStringLiteral("qrsdr"), 300, 2, QStringLiteral("dr"), kAmount, 100)).right();
    s.add(Element::sum(QStringLiteral("qrscr"), 410, 2, QStringLiteral("cr"), kAmount, 100)).right();
    s.add(Element::label(QStringLiteral("qrldash"), 0, 16, QString(100, QLatin1Char('-')), 510));
    s.add(Element::label(QStringLiteral("qrlend"), 0, 28,
                         QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
    // As in the other forms, the layout only borrows the rows, and building again replaces them.
    l->rows = rows_.get();
    QuickRep1 = l;
}

} // namespace qv::costs
