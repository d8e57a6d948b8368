/*
 * Works out and prints the overtime listings, grouped by pay point or by cost centre. A run loads
 * the current employees' inputs into a hash, puts each through one shared rule (overtimeFigures)
 * and leaves the results in the context and shared variables for the work rows. SQL then reads
 * those rows back into memory, a layout is built over them, and a form kept in the session sends
 * it to the printer or a file. The run has to come before the read, or the listing would show an
 * earlier run's figures. The pay-point run also saves its two overtime codes, and the cost-centre
 * run takes its codes from there.
 */
#include "reports/period/overtimereport.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::trimmedIs;
// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
// Figures pass through here before they are compared, stored or summed, so that a total agrees
// with the lines above it.
double overtimeCents(double v) { return std::round(v * 100) / 100; }

using reportshared::kMoney;
const QString kOvertimeBlank = QStringLiteral("##,###,###,###.##");
using reportshared::kWhole;
const QString kWholeBlank = QStringLiteral("##,###,###,###");
const QString kDays = QStringLiteral("##,###,###,##0.##");
using reportshared::kCount;

// The company pays in two currencies (its currency mode, as the pay run uses it).
bool twoCurrencyCompany()
{
    // Looks at the company's own flag and not at the period's mode. overtimeBothCurrencies weighs
    // the two against each other and can give a different answer, so one can't stand in for the
    // other.
    const Context& c = ctx();
    return trimmedIs(c.p7flag122, "E") || trimmedIs(c.p7flag122, "C");
}

// Every current employee's inputs of the rule, read with one query over the master, month-to-date
// and payslip-slot rows and one grouped query over the QVEARN lines of the four codes. `usdMaster`:
// the US$ salary is the master's (M1NSTSAL) instead of the period's (M3NSTSAL). The cost centre of
// each employee goes to `costs` when given.
QHash<QString, OvertimeInput> readInputs(const OvertimeCodes& codes, bool earnLines, bool usdMaster, QHash<QString, QString>* costs)
{
    // The left joins keep an employee who has no month-to-date or payslip-slot row; coalesce then
    // turns the missing figures into 0. An inner join would drop that person from the listing
    // altogether.
    const Context& c = ctx();
    QHash<QString, OvertimeInput> staff;
    QSqlQuery q = db().exec(QStringLiteral("select m.m1number, m.m1current, coalesce(m.m1days, 0), coalesce(m.m1salary, 0), coalesce(m.m1rate, 0), "
                                           "coalesce(m.m1nstsal, 0), coalesce(t.m3nstsal, 0), coalesce(t.m3stime, 0), coalesce(t.m3stqty, 0), "
                                           "coalesce(t.m3nststamt, 0), coalesce(a.p3otimeq1, 0), coalesce(a.p3otime1, 0), coalesce(a.p3otimeq2, 0), "
                                           "coalesce(a.p3otime2, 0), m.m1cost "
                                           "from qvmaster m left join qvmtd t on t.m3comp = m.m1comp and t.m3number = m.m1number "
                                           "left join qvpayallow a on a.p3comp = m.m1comp and a.p3number = m.m1number "
                                           "where m.m1comp = ? and m.m1current = 'Y'"),
                            {c.c2comp});
    while (q.next()) {
        OvertimeInput in;
        in.current = true;
        // The indexes follow the select list above, so a column added in the middle shifts the
        // ones after it. Index 1, m1current, is not read because the where clause already holds it
        // to 'Y'.
        in.days = q.value(2).toDouble();
        in.salary = q.value(3).toDouble();
        in.rate = q.value(4).toDouble();
        // Both US$ salaries are selected and the choice is made here. The pay-point run asks for
        // the period's figure, the cost-centre run for the master's.
        in.usdSalary = usdMaster ? q.value(5).toDouble() : q.value(6).toDouble();
        in.shortAmount = q.value(7).toDouble();
        in.shortQty = q.value(8).toDouble();
        in.usdShortAmount = q.value(9).toDouble();
        // The slots' amounts are read as the cents the pay run paid.
        in.qty[0] = q.value(10).toDouble();
        in.amt[0] = overtimeCents(q.value(11).toDouble());
        in.qty[1] = q.value(12).toDouble();
        in.amt[1] = overtimeCents(q.value(13).toDouble());
        // Keyed by the stored number: "9" and "    9" are two employees.
        const QString number = reportshared::numberKey(q.value(0));
        if (costs) {
            QString cost = q.value(14).toString();
            // Trailing blanks are cut but leading ones stay, because they are part of the code
            // that costOvertimeRows later matches against the cost-centre table.
            while (cost.endsWith(QLatin1Char(' ')))
                cost.chop(1);
            costs->insert(number, cost);
        }
        staff.insert(number, in);
    }
    // The slots already give codes 1 and 2 their quantities and amounts, so a single-currency,
    // two-rate run stops here. The entries for codes 3 and 4 are then not filled, and
    // overtimeFigures does not count them in that case either.
    if (!earnLines)
        return staff;
    QStringList marks;
    QVariantList binds{c.c2comp};
    // A code of 0 is left out, and a code that repeats an earlier one is asked for once.
    // Placeholders and binds grow together, so their order stays the same.
    for (int code : codes.code)
        if (code != 0 && !binds.contains(code)) {
            marks << QStringLiteral("?");
            binds << code;
        }
    // With no code to ask for, the list would read "in ()", which is not valid SQL in most
    // databases. The slots' figures are returned as they are.
    if (marks.isEmpty())
        return staff;
    // The lines are summed in a query of their own, one row per employee and code. Joined to the
    // master query instead, several lines for one employee would repeat the master row and
    // multiply its figures.
    QSqlQuery e = db().exec(QStringLiteral("select e2number, e2allow, sum(coalesce(e2qty, 0)), sum(coalesce(e2amt, 0)), sum(coalesce(e2rtgsamt, 0)), "
                                           "sum(coalesce(e2ntsamt, 0)) from qvearn where e2comp = ? and e2allow in (") +
                                marks.join(QStringLiteral(", ")) + QStringLiteral(") group by e2number, e2allow"),
                            binds);
    while (e.next()) {
        // Uses find and not the [] operator, which would create an empty entry for an employee who
        // is not current. Lines of such employees are skipped.
        auto it = staff.find(reportshared::numberKey(e.value(0)));
        if (it == staff.end())
            continue;
        const int allow = e.value(1).toInt();
        // The first code that matches takes the line.
        int k = 0;
        // If both chosen codes are the same, say 5 and 5, the sums for code 5 go to slot 0 and
        // slot 1 gets nothing, so the currency amounts are not counted twice.
        while (k < 4 && codes.code[size_t(k)] != allow)
            ++k;
        if (k == 4)
            continue;
        // Codes 1 and 2: the slots already hold these lines' quantities and amounts.
        if (k >= 2) {
            it->qty[size_t(k)] += e.value(2).toDouble();
            it->amt[size_t(k)] += e.value(3).toDouble();
        }
        // The split by currency is taken for all four codes, the first two included, because the
        // slots carry a single amount without it. The quantities above are different: 5 hours
        // already in slot 1 would become 10 if the line were added as well.
        it->zwg[size_t(k)] += e.value(4).toDouble();
        it->usd[size_t(k)] += e.value(5).toDouble();
    }
    return staff;
}

// The ranges of a printed listing as SQL over the work rows `w`.
void rangeWhere(const FrameOptions& r, QString& sql, QVariantList& binds)
{
    // The employee range counts within a single pay point; over several pay points it is ignored.
    // The text starts with " and", so the SQL passed in must already have its where clause, and
    // the binds are added in the order of the question marks.
    if (r.fromppt == r.toppt) {
        sql += QStringLiteral(" and w.p5ppt = ?");
        binds << r.fromppt;
        if (!r.firstemp.isEmpty() || !r.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << r.firstemp << r.lastemp;
        }
    } else {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << r.fromppt << r.toppt;
    }
}

// Runs `sql` and copies the result into memory. The select list must have the order and length of
// `fields`, because columns are matched by position. The first `firstNumber` columns are taken as
// trimmed text and the rest as rounded numbers, so text columns have to come first.
std::unique_ptr<rep::MemoryRows> readRows(const QStringList& fields, const QString& sql, const QVariantList& binds, int firstNumber)
{
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    QSqlQuery q = db().exec(sql, binds);
    const int n = int(fields.size());
    while (q.next()) {
        QVariantList row;
        // One value is stored for each field; a column selected beyond the length of `fields`
        // would not be read.
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (i < firstNumber)
                row << q.value(i).toString().trimmed();
            else
                // Each figure is printed, and summed, as the cents it was written with
                // (databases before upgrade 844 held some of these columns in single precision).
                row << overtimeCents(q.value(i).toDouble());
        }
        rows->append(std::move(row));
    }
    return rows;
}

// The caption for the unit of normal time: "H" gives Hours, "S" gives Shifts, and anything else,
// blank included, gives Days.
QString normalWord()
{
    const Context& c = ctx();
    return trimmedIs(c.c2timehd, "H") ? QStringLiteral("Hours") : trimmedIs(c.c2timehd, "S") ? QStringLiteral("Shifts") : QStringLiteral("Days");
}
// Overtime and short time are captioned without a word for shifts, so "S" reads as Days here,
// unlike in normalWord.
QString hoursOrDays(const QString& unit) { return trimmedIs(unit, "H") ? QStringLiteral("Hours") : QStringLiteral("Days"); }

// One column of a listing, from which the two caption lines, the detail cell and the totals are
// made. An empty `mask` makes it a text column, left-aligned; an empty `sumMask` leaves it without
// totals. Fields are named by the rows' column names, so `field` must be one of the names given to
// readRows.
struct OvertimeCol {
    OvertimeCol(QString h1, QString h2, QString f, QString m, QString sum, double w = 40, QString n = {})
        : head1(std::move(h1)), head2(std::move(h2)), field(std::move(f)), mask(std::move(m)), sumMask(std::move(sum)), width(w), name(std::move(n))
    {
    }
    QString head1, head2, field, mask, sumMask;
    double width = 40;
    QString name;   // the caption's own name, when the run sets it
};

// A listing grouped by `groupField` (pay point or cost centre): the page header (or, for a file, a
// title band), the column captions, the group header and footer, the detail and the summary.
rep::LayoutPtr listing(const QString& name, const QString& title, const QString& onlyCaption, bool sheet, bool landscape, bool newPage,
                       const QString& groupBand, const QString& groupLabel, const QString& groupField, const QString& groupDesc,
                       const QString& groupTotals, const std::vector<OvertimeCol>& cols, int starsAfter)
{
    // The bands are made first and filled column by column at the end. Printed and spreadsheet
    // layouts share the same bands; for a spreadsheet the group bands are switched off and a title
    // band takes the place of the page header.
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(name);
    l->page.width = 612;   // US Letter
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 28;
    // Turns the page to 792 by 612, which leaves 736 between the margins of 28 instead of 556.
    if (landscape)
        std::swap(l->page.width, l->page.height);
    l->title = title;
    // Room for more bands than the six added below. The references ch, gh, d, gf and s are used
    // after later bands have been added, and storage that moved while growing would leave them
    // dangling.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), runAt = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // The columns' left edges: a file's cells line up under them.
    std::vector<double> xs;
    // Each column starts one unit after the end of the one before: widths 30, 80 and 40 give left
    // edges 0, 31 and 112. The loop at the end of the function steps in the same way and must stay
    // in line with this one.
    double x = 0;
    for (const OvertimeCol& col : cols) {
        xs.push_back(x);
        x += col.width + 1;
    }
    // Gives the left edge of column i, and goes on in steps of 40 past the last one, so a heading
    // cell has a place even when there are fewer columns than headings. With edges 0, 31 and 112,
    // index 3 gives 152. At least one column is needed, since the last edge is read.
    auto at = [&](size_t i) { return i < xs.size() ? xs[i] : xs.back() + 40 * double(i - xs.size() + 1); };
    // In a file the headings are set at the columns' own edges, in two rows at 0 and 12, so that
    // they fall into the same cells as the data. On paper they are placed freely over the width of
    // the page.
    if (sheet) {
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
        t.add(Element::label(QStringLiteral("qrlprog1"), at(0), 0, QStringLiteral("Quorin"), 40));
        t.add(Element::label(QStringLiteral("qreversion"), at(1), 0, c.versioncaption, 40));
        t.add(Element::label(QStringLiteral("qrlcomp1"), at(2), 0, c.c2name, 40));
        t.add(Element::label(QStringLiteral("qredate"), at(3), 0, QStringLiteral("Pay Date"), 40));
        t.add(Element::label(QStringLiteral("qretitle"), at(0), 12, title, 40));
        t.add(Element::label(QStringLiteral("qrehead"), at(1), 12, onlyCaption, 40));
        t.add(Element::label(QStringLiteral("qrerunon"), at(2), 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + runAt, 40));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 52);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrlcomp"), 160, 0, c.c2name, 260)).bold();
        // Starts as a plain label and is then turned into a page-number element, its text becoming
        // the words before the number.
        rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 120, 0, QStringLiteral("Page Number "), 120);
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right().size(7);
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date"), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrltitle"), 160, 12, title, 260)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + runAt, 160))
            .right()
            .size(7);
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QStringLiteral("Pay Period"), 150)).size(7);
        // The pay-point range; the cost-centre listing takes every pay point.
        h.add(Element::label(QStringLiteral("lblhead"), 160, 24, groupField == QLatin1String("p5ppt") ? vars().pptcaption : QString(), 260)).size(7);
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 24, QStringLiteral("Pay Updates"), 160)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlhead"), 160, 36, onlyCaption, 260)).bold().size(7);
        h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 36, c.versioncaption, 160)).right().size(7);
    }
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    rep::Band& gh = l->addBand(groupBand, BandKind::GroupHeader, 16);
    // A new group starts when this field changes from one row to the next, so the rows have to
    // arrive sorted by it, as both row queries do.
    gh.groupField = groupField;
    // A page per group applies to paper; a file runs on without breaks.
    gh.forceNewPage = newPage && !sheet;
    // Switched off for a file, where the group's code and description stand in each line as the
    // first two columns instead.
    gh.enabled = !sheet;
    gh.add(Element::label(QStringLiteral("qrlgroup"), 0, 2, groupLabel, 56)).bold().size(7);
    gh.add(Element::text(QStringLiteral("qrdgroup"), 58, 2, groupField, 40)).bold().size(7);
    gh.add(Element::text(QStringLiteral("qrdgroupdesc"), 100, 2, groupDesc, 220)).bold().size(7);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    // The footer's name comes from the group band's name, and footerOf ties the two together.
    // Counts and sums placed in it belong to the group, those in the summary to the whole listing.
    rep::Band& gf = l->addBand(groupBand + QStringLiteral("footer"), BandKind::GroupFooter, 26);
    gf.footerOf = groupBand;
    gf.enabled = !sheet;
    gf.add(Element::count(QStringLiteral("qrcgroupcount"), 0, 1, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlgroupcount"), 32, 1, QStringLiteral("Employees Printed"), 80)).size(7);
    gf.add(Element::label(QStringLiteral("qrlgrouptotals"), 0, 13, groupTotals, 110)).bold().size(7);
    // A file's summary is one line high, so its count and totals share that line. On paper there
    // is room for the count, the totals at 13 and the closing line at 27.
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 12 : 40);
    s.add(Element::count(QStringLiteral("qrccount"), 0, 1, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcount"), sheet ? at(1) : 32, 1, QStringLiteral("Employees Printed"), 80)).size(7);
    // The file's summary has no "Company Totals".
    Element cotot = Element::label(QStringLiteral("qrlcotot"), 0, 13, QStringLiteral("Company Totals"), 110);
    cotot.enabled = !sheet;
    s.add(std::move(cotot)).bold().size(7);
    if (!sheet)
        s.add(Element::label(QStringLiteral("qrlend"), 0, 27, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(starsAfter, QLatin1Char('*')),
                             width))
            .centre()
            .size(7);
    // Second pass over the columns, back from the left edge. It places the captions, the detail
    // cell and the totals of each column at the same x.
    x = 0;
    for (const OvertimeCol& col : cols) {
        const bool number = !col.mask.isEmpty();
        // A caption is normally named after its field. A column with a name of its own keeps that
        // name, so that code which looks the caption up by name can find it.
        Element h1 = Element::label(col.name.isEmpty() ? QStringLiteral("qrh1") + col.field : col.name, x, 0, col.head1, col.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + col.field, x, 11, col.head2, col.width);
        if (number) {
            h1.right();
            h2.right();
        }
        ch.add(std::move(h1)).bold().size(6.5);
        ch.add(std::move(h2)).bold().size(6.5);
        if (number)
            d.add(Element::number(QStringLiteral("qrd") + col.field, x, 0, col.field, col.mask, col.width)).right().size(6.5);
        else
            d.add(Element::text(QStringLiteral("qrd") + col.field, x, 0, col.field, col.width)).size(6.5);
        // The same field is summed twice, per group in the footer and over the listing in the
        // summary. In a file the company total moves up from 13 to the count's line at 1, as the
        // band is only 12 high.
        if (!col.sumMask.isEmpty()) {
            gf.add(Element::sum(QStringLiteral("qre") + col.field, x, 13, col.field, col.sumMask, col.width)).right().size(6.5);
            s.add(Element::sum(QStringLiteral("qrc") + col.field, x, sheet ? 1 : 13, col.field, col.sumMask, col.width)).right().size(6.5);
        }
        x += col.width + 1;
    }
    return l;
}

struct OvertimeForm : LayoutForm {
    OvertimeForm() : LayoutForm(QStringLiteral("Tqvqahours")) {}
    // The form owns the rows, while the layout holds a bare pointer to them. They must live as
    // long as the layout may still be drawn.
    std::unique_ptr<rep::MemoryRows> rows;
};
struct OvertimeForms {
    // Held in the session, so the last report's layout and rows outlive the call that sent it. The
    // next overtime report replaces the form and frees them.
    std::unique_ptr<OvertimeForm> form;
};

// The layout out to ctx().printmode, page per group by the layout's own band.
bool overtimeSend(rep::LayoutPtr lay, std::unique_ptr<rep::MemoryRows> rows, const QString& groupBand)
{
    Context& c = ctx();
    OvertimeForms& forms = currentSession().kept<OvertimeForms>();
    forms.form = std::make_unique<OvertimeForm>();
    OvertimeForm& f = *forms.form;
    // Moving the pointer does not move the rows themselves, so the address the layout was given
    // when it was built remains valid. The layout is tied to the form's copy on the next line all
    // the same.
    f.rows = std::move(rows);
    lay->rows = f.rows.get();
    const bool sheet = trimmedIs(c.printmode, "E");
    (sheet ? f.QuickRep2 : f.QuickRep1) = lay;
    // The call mode is set to "C" while the headings are made and the report goes out, then put
    // back whether or not it was sent. The period range set beside it is not put back and stays on
    // the current period.
    const QString heldCallmode = c.callmode;
    c.callmode = QStringLiteral("C");
    c.fromperiod = c.toperiod = c.c2period;
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    if (sheet)
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, groupBand);
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    return sent;
}

// The whole company for the walk; the listing prints its own ranges.
FrameOptions wholeCompany(const FrameOptions& ranges)
{
    // A copy, so the caller's ranges are untouched. The four fields below are replaced and the
    // rest, the pay-point and employee bounds among them, pass through as given; costOvertimeRun
    // therefore sets wide bounds of its own first.
    FrameOptions o = ranges;
    o.reportno = 0;
    o.callmode = QStringLiteral("C");
    o.staffscope = QStringLiteral("C");
    o.showabsent = QStringLiteral("N");
    return o;
}

} // namespace

// ---- the shared rule ----

OvertimeCodes overtimeCodes(int otime1, int otime2)
{
    // Slots 0 and 1 take the chosen codes as they are. Slots 2 and 3 take the two lowest other
    // codes above 2 of type 'O': with 3, 4, 9 and 12 on file and 3 and 4 chosen, they become 9 and
    // 12. The "order by" decides which is third and which is fourth, so it also decides the
    // columns they are printed in.
    OvertimeCodes codes;
    codes.code[0] = otime1;
    codes.code[1] = otime2;
    QSqlQuery q = db().exec(QStringLiteral("select a1allow, a1short from qvallow where a1comp = ? and a1allow > 2 and a1type = 'O' "
                                           "and a1allow <> ? and a1allow <> ? order by a1allow"),
                            {ctx().c2comp, otime1, otime2});
    int found = 0;
    // With fewer than two further codes the remaining slot and its caption keep their initial
    // values.
    while (found < 2 && q.next()) {
        codes.code[size_t(2 + found)] = q.value(0).toInt();
        (found == 0 ? codes.short3 : codes.short4) = q.value(1).toString().trimmed();
        ++found;
    }
    return codes;
}

// Collects the settings the rule depends on. toNormalTime and overtimeFigures work from this and
// their other arguments without touching the context, so the same inputs give the same figures
// wherever they are called.
OvertimeUnits overtimeUnits()
{
    const Context& c = ctx();
    OvertimeUnits u;
    // Trimmed here because toNormalTime compares this unit with a trimmed one for equality; a
    // stray blank would make equal units look different and cause a conversion.
    u.timehd = c.c2timehd.trimmed();
    u.otimehd = c.c2otimehd.trimmed();
    u.stimehd = c.c2stimehd.trimmed();
    u.hpday = c.c2hpday;
    u.normaltime = c.c2normaltime;
    u.absent = trimmedIs(c.p7flag44, "Y");
    return u;
}

// Converts a quantity from its own unit to the unit of normal time, using the hours per day. With
// 8 hours a day, 2 days become 16 when normal time is in hours, and 12 hours become 1.5 when it is
// in days.
double toNormalTime(double qty, const QString& unit, const OvertimeUnits& u)
{
    // Equal units return the quantity as it came, without rounding. The test must stay first: days
    // against days would otherwise be multiplied by the hours per day.
    if (unit.trimmed() == u.timehd)
        return qty;
    if (trimmedIs(unit, "D"))
        return overtimeCents(qty * u.hpday);
    // A unit other than "D" is treated as hours and divided. With no hours per day set, the
    // quantity is returned unconverted, only rounded, which avoids a division by zero.
    if (u.hpday != 0)
        return overtimeCents(qty / u.hpday);
    return overtimeCents(qty);
}

// The rule both listings share: one employee's inputs in, the overtime, short time, net pay, net
// time and the decision to print out. It reads no tables and changes nothing outside its result.
OvertimeFigures overtimeFigures(const OvertimeInput& in, const OvertimeUnits& u, bool twoCurrencies, bool fourRates, bool justOvertime)
{
    OvertimeFigures f;
    // An employee who is not current gets the untouched initial figures.
    if (!in.current)
        return f;
    // The two-currency report counts all four codes even when it prints columns for two of them.
    // The caller must then have loaded the earnings lines, as the runs do by passing `two` or
    // `four` to readInputs.
    const int codes = twoCurrencies || fourRates ? 4 : 2;
    double overtime = 0;
    // Two sums side by side: overtimeTotal stays in the overtime unit and decides later whether
    // the employee had overtime, while `overtime` is in the normal-time unit so it can be added to
    // the days worked.
    for (int k = 0; k < codes; ++k) {
        f.overtimeTotal += in.qty[size_t(k)];
        overtime += toNormalTime(in.qty[size_t(k)], u.otimehd, u);
    }
    if (twoCurrencies) {
        f.shortQty = in.shortQty;
        f.shortAmount = in.shortAmount;
        f.netAmount = in.salary;
        f.netUsd = in.usdSalary;
        // Net pay is built separately in each currency, from that currency's salary and its part
        // of each overtime code. The slots' single amounts are not used here.
        for (int k = 0; k < 4; ++k) {
            f.netAmount += in.zwg[size_t(k)];
            f.netUsd += in.usd[size_t(k)];
        }
        // Each part is brought to the unit of normal time first. With 8 hours a day and normal
        // time in days, 20 days, 12 hours of overtime and 4 hours short give 20 + 1.5 - 0.5 = 21.
        f.netTime = in.days + overtime - toNormalTime(in.shortQty, u.stimehd, u);
    } else {
        // One currency: salary plus the overtime amounts, less short time unless absence is
        // recorded instead. A salary of 1000 with overtime of 150 and 80 and short time of 30
        // gives 1200.
        f.netAmount = in.salary;
        for (int k = 0; k < codes; ++k)
            f.netAmount += in.amt[size_t(k)];
        // The company flag decides where missing time comes from: the gap between the standard
        // time and the days worked, or the short time entered for the period.
        if (u.absent) {
            // Absent time is counted in the normal-time unit and is not taken off the pay.
            f.shortQty = u.normaltime - in.days;
            // With a standard of 22 days and 20 worked, 2 days are absent; at a rate of 50 the
            // amount shown is 100. More days than the standard give a negative quantity and
            // amount.
            f.shortAmount = overtimeCents(f.shortQty * in.rate);
            f.netTime = in.days + overtime;
        } else {
            f.shortQty = in.shortQty;
            f.shortAmount = in.shortAmount;
            f.netAmount -= f.shortAmount;
            f.netTime = in.days + overtime - toNormalTime(in.shortQty, u.stimehd, u);
        }
    }
    // The quantities were stored as single-precision figures before upgrade 844: 0.01 read as 0.0099999998.
    f.printed = justOvertime ? std::abs(f.overtimeTotal) >= 0.01 - 1e-6 : std::llround(f.netTime * 100) != 0;
    return f;
}

// ---- "Overtime Report" and "Overtime Report 4 Rates" ----

bool overtimeBothCurrencies()
{
    const Context& c = ctx();
    // The period's mode comes first and the company's fills in when it is blank. The result is
    // false only when the mode is "N" or "A" and the company's is the same: "N" with "N" gives
    // false, while "N" with company mode "E" gives true.
    const QString mode = c.periodmode.trimmed().isEmpty() ? c.p7flag122.trimmed() : c.periodmode.trimmed();
    return (mode != QLatin1String("N") && mode != QLatin1String("A")) || mode != c.p7flag122.trimmed();
}

void overtimeFileName(int reportno, bool justOvertime)
{
    Context& c = ctx();
    SharedVars& v = vars();
    // Called before the name is put together, because v.filedate is read further down.
    h44filedate();
    const QString mode = c.periodmode.trimmed();
    // A period mode of "A" or "N" names its currency directly. Otherwise, for instance with a
    // blank period mode, overtimeBothCurrencies chooses between Both and Single.
    const QString currency = mode == QLatin1String("A")   ? QStringLiteral(" US$")
                             : mode == QLatin1String("N") ? QStringLiteral(" ZWG")
                             : overtimeBothCurrencies()   ? QStringLiteral(" Both")
                                                          : QStringLiteral(" Single");
    c.outfiletitle = c.c2comp + (reportno == 2 ? QStringLiteral(" Current 4 Overtime") : QStringLiteral(" Current Overtime"));
    v.outfilename = c.outfiletitle + v.filedate + currency + (justOvertime ? QStringLiteral(" Just") : QString());
    // Slashes are removed from the whole name, date and company code included, since one left in
    // would be taken as a folder in the path. For company AB, report 1, mode "N" and just overtime
    // the name is "AB Current Overtime", the date, " ZWG Just" and the extension.
    v.outfilename = QString(v.outfilename).remove(QLatin1Char('/')) + QLatin1Char('.') + c.outfileext;
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), v.outfilename);
}

// Fills the work rows for the pay-point listings. The three steps are handed to runWorkRows and
// share the locals by reference, so `staff`, `codes` and `saved` must stay alive until it returns.
bool overtimeRun(const OvertimeOptions& o, FrameCounts& out, Progress* progress)
{
    Context& c = ctx();
    const OvertimeCodes codes = overtimeCodes(o.otime1, o.otime2);
    const OvertimeUnits u = overtimeUnits();
    const bool two = twoCurrencyCompany();
    const bool four = o.reportno == 2;
    QHash<QString, OvertimeInput> staff;
    FrameSteps steps;
    // The earnings lines are read when something is needed that the slots lack: the third and
    // fourth codes, or the split into two currencies.
    steps.start = [&] { staff = readInputs(codes, two || four, false, nullptr); };
    steps.employee = [&](const FrameEmployee& e) {
        // Looked up by the stored number, in the same form readInputs used as its key. Someone who
        // is not in the hash, such as an employee no longer current, is left out of the listing.
        const auto it = staff.constFind(e.key);
        if (it == staff.constEnd())
            return false;
        const OvertimeInput& in = *it;
        const OvertimeFigures f = overtimeFigures(in, u, two, four, o.justOvertime);
        SharedVars& v = vars();
        // The shared variables are the way to the work row. Going by the captions in
        // overtimeLayout, repbtotal1 and 2 come back as p6btotal1 and 2, repamt3 to 5 as p5amt1 to
        // 3, and repamt2 as p6total2. What each holds depends on the report, so a change here
        // needs the matching column changed there.
        v.repamt1 = f.netAmount;
        v.repamt2 = f.netTime;
        // The net amount printed is kept beside P6TOTAL1 in a column of its own (P6TOTAL1 was
        // single precision before upgrade 844).
        v.repamt9 = f.netAmount;
        // Four rates goes before two currencies, in the same order as in overtimeLayout. If the
        // two tests were ordered differently, quantities would be printed under amount captions.
        if (four) {
            // "Otime 3" and "Otime 4": the quantities and amounts of the further codes.
            c.repbtotal1 = in.qty[2];
            c.repbtotal2 = in.amt[2];
            v.repamt3 = in.qty[3];
            v.repamt4 = in.amt[3];
            v.repamt5 = two ? f.netUsd : 0;
        } else if (two) {
            // With two currencies these places hold the ZWG and US$ amounts of the two chosen
            // codes. Their quantities need no place here, since the listing reads them from the
            // payslip slots.
            c.repbtotal1 = in.zwg[0];
            c.repbtotal2 = in.usd[0];
            v.repamt3 = in.zwg[1];
            v.repamt4 = in.usd[1];
            v.repamt5 = f.netUsd;
        } else {
            // With one currency and two rates the two places are free for short or absent time,
            // whose figures may be worked out by the rule and so can't be read from a table.
            c.repbtotal1 = f.shortQty;
            c.repbtotal2 = f.shortAmount;
            v.repamt3 = toNormalTime(in.qty[0], u.otimehd, u);
            v.repamt4 = in.amt[0];
            v.repamt5 = toNormalTime(in.qty[1], u.otimehd, u);
        }
        return f.printed;
    };
    // Declared outside the step because it is read again after the walk; it stays false if the
    // finish step is never reached.
    bool saved = false;
    steps.finish = [&] {
        // The codes in the company's settings row; without the row they are not saved.
        saved = db().scalar(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), {c.c2comp}).toInt() > 0;
        if (saved)
            db().exec(QStringLiteral("update qvquest set q1otime1 = ?, q1otime2 = ? where q1comp = ? and q1seq = '0'"), {o.otime1, o.otime2, c.c2comp});
    };
    // On failure the context keeps its earlier codes.
    if (!runWorkRows(wholeCompany(o.ranges), steps, out, progress))
        return false;
    // The codes in the context change only when the settings row was updated, so the two stay in
    // step. costOvertimeRun takes its codes from these fields.
    if (saved) {
        c.q1otime1 = o.otime1;
        c.q1otime2 = o.otime2;
    }
    return true;
}

// Reads back the rows a run has flagged with p5fmedaid = 'Y', within the chosen ranges. It takes
// its figures from the work rows and the live tables together, so it belongs directly after
// overtimeRun.
std::unique_ptr<rep::MemoryRows> overtimeRows(const FrameOptions& ranges)
{
    // The names stand in the order of the select list below. The first five are text, which is the
    // 5 passed to readRows; a new text column must go among them and raise that number.
    const QStringList fields{QStringLiteral("p5ppt"),     QStringLiteral("p1desc"),    QStringLiteral("p5number"),  QStringLiteral("p5name"),
                             QStringLiteral("p5fullname"), QStringLiteral("m1days"),   QStringLiteral("m3salary"),  QStringLiteral("m3nstsal"),
                             QStringLiteral("p3otimeq1"), QStringLiteral("p3otime1"),  QStringLiteral("p3otimeq2"), QStringLiteral("p3otime2"),
                             QStringLiteral("m3stqty"),   QStringLiteral("m3stime"),   QStringLiteral("m3nststamt"), QStringLiteral("p6btotal1"),
                             QStringLiteral("p6btotal2"), QStringLiteral("p6total1"),  QStringLiteral("p6total2"),  QStringLiteral("p5amt1"),
                             QStringLiteral("p5amt2"),    QStringLiteral("p5amt3"),    QStringLiteral("p5amt9")};
    // The pay point is an inner join, so a work row whose pay point has no record is not listed.
    // The other tables are left joins and give 0 where they have no row.
    QString sql = QStringLiteral(
        "select w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5fullname, coalesce(m.m1days, 0), coalesce(t.m3salary, 0), coalesce(t.m3nstsal, 0), "
        "coalesce(a.p3otimeq1, 0), coalesce(a.p3otime1, 0), coalesce(a.p3otimeq2, 0), coalesce(a.p3otime2, 0), coalesce(t.m3stqty, 0), "
        "coalesce(t.m3stime, 0), coalesce(t.m3nststamt, 0), coalesce(w.p6btotal1, 0), coalesce(w.p6btotal2, 0), coalesce(w.p6total1, 0), "
        "coalesce(w.p6total2, 0), coalesce(w.p5amt1, 0), coalesce(w.p5amt2, 0), coalesce(w.p5amt3, 0), coalesce(w.p5amt9, 0) "
        "from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
        "left join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
        "left join qvmtd t on t.m3comp = w.p5comp and t.m3number = w.p5number "
        "left join qvpayallow a on a.p3comp = w.p5comp and a.p3number = w.p5number "
        "where w.p5comp = ? and w.p5fmedaid = 'Y' and w.p5number <> '99999'");
    QVariantList binds{ctx().c2comp};
    rangeWhere(ranges, sql, binds);
    // Sorted by pay point first because the group band breaks on that field; in another order one
    // pay point would appear as several groups.
    return readRows(fields, sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds, 5);
}

// Chooses the columns for the report, the currency mode and the output, and hands them to
// `listing`. The fields have to match what overtimeRun stored for the same options, because
// p6btotal1 is an overtime quantity in one layout, an amount or short time in another.
rep::LayoutPtr overtimeLayout(const OvertimeOptions& o, const QString& printmode, const OvertimeCodes& codes, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = trimmedIs(printmode, "E");
    const bool two = twoCurrencyCompany();
    const QString normal = normalWord(), ot = hoursOrDays(c.c2otimehd), st = hoursOrDays(c.c2stimehd);
    const QString shortCaption = trimmedIs(c.p7flag44, "Y") ? QStringLiteral("Absent Time") : QStringLiteral("Short Time");
    const QString only = o.justOvertime ? (sheet ? QStringLiteral("Only those with Overtime") : QStringLiteral("Only Overtime")) : QString();
    // A file begins with the pay point's code and description in each line, as it has no group
    // headings to carry them.
    std::vector<OvertimeCol> cols;
    if (sheet)
        cols = {{QStringLiteral("Pay Point"), {}, QStringLiteral("p5ppt"), {}, {}, 30}, {QStringLiteral("Pay Desc"), {}, QStringLiteral("p1desc"), {}, {}, 60}};
    cols.push_back({QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("p5number"), {}, {}, 30});
    cols.push_back({QString(), QStringLiteral("Name"), o.reportno == 2 ? QStringLiteral("p5fullname") : QStringLiteral("p5name"), {}, {}, 80});
    QString name, title;
    bool landscape = false;
    int stars = 62;
    if (o.reportno == 2) {
        name = sheet ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep3");
        title = QStringLiteral("Overtime Report 4 Rates");
        const QString nt = hoursOrDays(c.c2timehd);
        const QString amountMask = sheet ? kWholeBlank : kOvertimeBlank;
        const QString amountSum = sheet ? kWhole : kMoney;
        // The captions of the third and fourth rates are the short names found by overtimeCodes,
        // so they follow the company's own codes; the first two are fixed words.
        cols.insert(cols.end(), {{QStringLiteral("Normal Time"), nt, QStringLiteral("m1days"), sheet ? kMoney : kDays, kMoney, 40, QStringLiteral("qrlntime")},
                                 {QStringLiteral("Salary"), {}, QStringLiteral("m3salary"), kWhole, sheet ? kWhole : kMoney, 40},
                                 {QStringLiteral("Time & Half"), ot, QStringLiteral("p3otimeq1"), kOvertimeBlank, kMoney, 36, QStringLiteral("qrlotime1")},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p3otime1"), amountMask, amountSum, 40},
                                 {QStringLiteral("Double Time"), ot, QStringLiteral("p3otimeq2"), kOvertimeBlank, kMoney, 36, QStringLiteral("qrlotime2")},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p3otime2"), amountMask, amountSum, 40},
                                 {codes.short3, ot, QStringLiteral("p6btotal1"), kOvertimeBlank, kMoney, 36, QStringLiteral("qrlovertime3")},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p6btotal2"), kOvertimeBlank, kMoney, 40},
                                 {codes.short4, ot, QStringLiteral("p5amt1"), kOvertimeBlank, kMoney, 36, QStringLiteral("qrlovertime4")},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p5amt2"), kOvertimeBlank, kMoney, 40},
                                 {QStringLiteral("Net Time"), nt, QStringLiteral("p6total2"), kMoney, kMoney, 40, QStringLiteral("qrlnettime")},
                                 {QStringLiteral("Net"), QStringLiteral("Amount"), QStringLiteral("p5amt9"), kMoney, kMoney, 44}});
        stars = 51;
    } else if (two) {
        name = sheet ? QStringLiteral("QuickRep6") : QStringLiteral("QuickRep5");
        title = QStringLiteral("Overtime Report");
        // Seventeen columns need the wide page: 716 of widths and 17 gaps make 733, against 736
        // between the margins. Upright there would be 556, so a further or wider column has next
        // to no room here.
        landscape = true;
        cols.insert(cols.end(), {{QStringLiteral("Normal Time"), sheet ? QStringLiteral("Days") : normal, QStringLiteral("m1days"), kDays, kMoney, 38},
                                 {QStringLiteral("Salary ZWG"), {}, QStringLiteral("m3salary"), kMoney, kMoney, 42},
                                 {QStringLiteral("Salary US$"), {}, QStringLiteral("m3nstsal"), kMoney, kMoney, 42},
                                 {QStringLiteral("Time & Half"), ot, QStringLiteral("p3otimeq1"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount ZWG"), {}, QStringLiteral("p6btotal1"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount US$"), {}, QStringLiteral("p6btotal2"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Double Time"), ot, QStringLiteral("p3otimeq2"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount ZWG"), {}, QStringLiteral("p5amt1"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount US$"), {}, QStringLiteral("p5amt2"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Short Time"), st, QStringLiteral("m3stqty"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount ZWG"), {}, QStringLiteral("m3stime"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount US$"), {}, QStringLiteral("m3nststamt"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Net Time"), normal, QStringLiteral("p6total2"), kMoney, kMoney, 38},
                                 {QStringLiteral("Net Amount"), QStringLiteral("ZWG"), QStringLiteral("p5amt9"), kMoney, kMoney, 46},
                                 {QStringLiteral("Net Amount"), QStringLiteral("US$"), QStringLiteral("p5amt3"), kOvertimeBlank, kMoney, 46}});
    } else {
        name = sheet ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1");
        title = QStringLiteral("Overtime Report");
        const QString amountMask = sheet ? kWholeBlank : kOvertimeBlank;
        const QString amountSum = sheet ? kWhole : kMoney;
        // Twelve columns come to 534 with their gaps and fit the 556 of the upright page.
        cols.insert(cols.end(), {{QStringLiteral("Normal Time"), normal, QStringLiteral("m1days"), sheet ? kMoney : kDays, kMoney, 40},
                                 {QStringLiteral("Salary"), {}, QStringLiteral("m3salary"), kWhole, sheet ? kWhole : kMoney, 42},
                                 {QStringLiteral("Time & Half"), ot, QStringLiteral("p3otimeq1"), kOvertimeBlank, kMoney, 38},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p3otime1"), amountMask, amountSum, 42},
                                 {QStringLiteral("Double Time"), ot, QStringLiteral("p3otimeq2"), kOvertimeBlank, kMoney, 38},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p3otime2"), amountMask, amountSum, 42},
                                 {shortCaption, st, QStringLiteral("p6btotal1"), kOvertimeBlank, kMoney, 38, QStringLiteral("qrlstime")},
                                 {QStringLiteral("Amount"), {}, QStringLiteral("p6btotal2"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Net Time"), normal, QStringLiteral("p6total2"), kMoney, kMoney, 42},
                                 {QStringLiteral("Net"), QStringLiteral("Amount"), QStringLiteral("p5amt9"), kMoney, kMoney, 48}});
    }
    rep::LayoutPtr l = listing(name, title, only, sheet, landscape, o.newPage, QStringLiteral("dtbppt"), QStringLiteral("Pay Point"), QStringLiteral("p5ppt"),
                               QStringLiteral("p1desc"), QStringLiteral("Pay Point Totals"), cols, stars);
    // The layout only points at the rows; whoever calls this keeps them alive.
    l->rows = rows;
    return l;
}

// The whole path of the pay-point listings: work out, read back, lay out, send. It returns false
// if the run did not finish, in which case nothing is sent, or if the report did not go out.
bool overtimeReport(const OvertimeOptions& o, FrameCounts& out, Progress* progress)
{
    if (!overtimeRun(o, out, progress))
        return false;
    b42printcaptions();
    auto rows = overtimeRows(o.ranges);
    // Looked up a second time for the captions of the third and fourth codes, because the run
    // keeps its own copy to itself.
    const OvertimeCodes codes = overtimeCodes(o.otime1, o.otime2);
    // The address of the rows is taken before the next line moves them into the form; after the
    // move `rows` here is empty.
    rep::LayoutPtr lay = overtimeLayout(o, ctx().printmode, codes, rows.get());
    return overtimeSend(lay, std::move(rows), QStringLiteral("dtbppt"));
}

// ---- "Overtime Report by Cost Centre" ----

void costOvertimeFileName()
{
    Context& c = ctx();
    SharedVars& v = vars();
    h44filedate();
    c.outfiletitle = c.c2comp + QStringLiteral(" Current Overtime by Cost ");
    // The name tells one currency from two without saying which one, unlike overtimeFileName.
    // Slashes go for the same reason as there.
    v.outfilename = QString(c.outfiletitle + v.filedate + (overtimeBothCurrencies() ? QStringLiteral(" Both") : QStringLiteral(" Single"))).remove(QLatin1Char('/')) +
                    QLatin1Char('.') + c.outfileext;
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), v.outfilename);
}

// Fills the work rows and the list of employees by cost centre. The options carry no codes and no
// ranges: the codes are the saved ones, and the walk covers the pay points of the company.
bool costOvertimeRun(const CostOvertimeOptions& o, FrameCounts& out, Progress* progress)
{
    Context& c = ctx();
    const OvertimeCodes codes = overtimeCodes(c.q1otime1, c.q1otime2);
    const OvertimeUnits u = overtimeUnits();
    const bool two = twoCurrencyCompany();
    QHash<QString, OvertimeInput> staff;
    QHash<QString, QString> costs;
    // Figures for which no shared variable is set below, held per printed employee together with
    // the pay point and number that find the work row again.
    struct Pair {
        QString ppt, number;
        double usdShort, shortQty, net;
    };
    std::vector<Pair> pairs;
    FrameSteps steps;
    steps.start = [&] {
        // The company's list from the previous run is cleared first. Left in place, employees
        // printed then but not now could turn up again, and the others would be listed twice.
        db().exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {c.c2comp});
        staff = readInputs(codes, two, true, &costs);
    };
    steps.employee = [&](const FrameEmployee& e) {
        const auto it = staff.constFind(e.key);
        if (it == staff.constEnd())
            return false;
        const OvertimeInput& in = *it;
        // Four rates is passed as false, so a single-currency company counts the two saved codes.
        // With two currencies the rule still counts all four.
        const OvertimeFigures f = overtimeFigures(in, u, two, false, o.justOvertime);
        SharedVars& v = vars();
        v.repamt1 = f.netAmount;
        v.repamt2 = f.netTime;
        // The same two places serve both kinds of company: ZWG and US$ for each code with two
        // currencies, or the slot's amount and 0 with one. The salary and short-time amount go to
        // repamt8 to 10, which the listing reads back as p5amt8 to p5amt10.
        c.repbtotal1 = two ? in.zwg[0] : in.amt[0];
        c.repbtotal2 = two ? in.usd[0] : 0;
        v.repamt3 = two ? in.zwg[1] : in.amt[1];
        v.repamt4 = two ? in.usd[1] : 0;
        v.repamt5 = two ? f.netUsd : 0;
        v.repamt8 = in.salary;
        v.repamt9 = in.usdSalary;
        v.repamt10 = f.shortAmount;
        if (f.printed) {
            // Written for printed employees only, as costOvertimeRows starts from this list. The
            // cost centre is there for each of them, because readInputs fills `costs` and `staff`
            // in the same loop.
            db().exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values (?, ?, ?)"), {c.c2comp, costs.value(e.key), e.key});
            pairs.push_back({e.ppt, e.key, in.usdShortAmount, f.shortQty, f.netAmount});
        }
        return f.printed;
    };
    // An update changes nothing when its row does not exist, so these figures wait in `pairs`
    // until the walk is done and the work rows are there to take them.
    steps.finish = [&] {
        // The US$ short time and the short-time quantity beside the salary and short-time pairs,
        // and the net amount to the cent.
        for (const Pair& p : pairs)
            db().exec(QStringLiteral("update qvpmaster set p5amt11 = ?, p5amt12 = ?, p5amt13 = ? where p5comp = ? and p5ppt = ? and p5number = ?"),
                      {overtimeCents(p.usdShort), overtimeCents(p.shortQty), overtimeCents(p.net), c.c2comp, p.ppt, p.number});
    };
    FrameOptions all;
    // From the empty string up to "~~~" spans the pay-point codes, since "~" comes after the
    // letters and digits in ASCII order.
    all.fromppt = QString();
    all.toppt = QStringLiteral("~~~");
    const bool ok = runWorkRows(wholeCompany(all), steps, out, progress);
    // The list was replaced by direct SQL, so a data set still open on it could go on showing the
    // old rows. It is closed whether or not the run succeeded.
    if (dm().qvcmastertbl.isActive())
        dm().qvcmastertbl.close();
    return ok;
}

// Reads the employees listed by costOvertimeRun together with their work rows. There are no ranges
// to apply; what the run listed is what gets printed.
std::unique_ptr<rep::MemoryRows> costOvertimeRows()
{
    QStringList fields{QStringLiteral("e3cost"),    QStringLiteral("c1desc"),    QStringLiteral("e3number"),  QStringLiteral("p5name"),
                       QStringLiteral("m1days"),    QStringLiteral("p3otimeq1"), QStringLiteral("p3otime1"),  QStringLiteral("p3otimeq2"),
                       QStringLiteral("p3otime2"),  QStringLiteral("p6btotal1"), QStringLiteral("p6btotal2"), QStringLiteral("p6total1"),
                       QStringLiteral("p6total2"),  QStringLiteral("p5amt1"),    QStringLiteral("p5amt2"),    QStringLiteral("p5amt3")};
    // Adds p5amt8 to p5amt13, six names that match the last six columns of the select list. The
    // list and this loop have to change together.
    for (int i = 8; i <= 13; ++i)
        fields << QStringLiteral("p5amt%1").arg(i);
    // The cost centre is a left join, so an employee with an unknown or blank one is still listed,
    // with an empty description. The first four columns are text, hence the 4 below, and the order
    // by cost centre is what the group band relies on.
    const QString sql = QStringLiteral(
        "select k.e3cost, c.c1desc, k.e3number, w.p5name, coalesce(m.m1days, 0), coalesce(a.p3otimeq1, 0), coalesce(a.p3otime1, 0), "
        "coalesce(a.p3otimeq2, 0), coalesce(a.p3otime2, 0), coalesce(w.p6btotal1, 0), coalesce(w.p6btotal2, 0), coalesce(w.p6total1, 0), "
        "coalesce(w.p6total2, 0), coalesce(w.p5amt1, 0), coalesce(w.p5amt2, 0), coalesce(w.p5amt3, 0), coalesce(w.p5amt8, 0), "
        "coalesce(w.p5amt9, 0), coalesce(w.p5amt10, 0), coalesce(w.p5amt11, 0), coalesce(w.p5amt12, 0), coalesce(w.p5amt13, 0) "
        "from qvcmaster k join qvpmaster w on w.p5comp = k.e3comp and w.p5number = k.e3number and w.p5fmedaid = 'Y' "
        "left join qvcost c on c.c1comp = k.e3comp and c.c1cost = k.e3cost "
        "left join qvmaster m on m.m1comp = k.e3comp and m.m1number = k.e3number "
        "left join qvpayallow a on a.p3comp = k.e3comp and a.p3number = k.e3number "
        "where k.e3comp = ? order by k.e3cost, k.e3number");
    return readRows(fields, sql, {ctx().c2comp}, 4);
}

// Chooses the columns of the cost-centre listing. Salary, short time and net pay are read from the
// work row and not from the master or month-to-date tables, so they are the same figures the rule
// used.
rep::LayoutPtr costOvertimeLayout(const CostOvertimeOptions& o, const QString& printmode, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = trimmedIs(printmode, "E");
    const bool two = twoCurrencyCompany();
    const QString normal = normalWord(), ot = hoursOrDays(c.c2otimehd), st = hoursOrDays(c.c2stimehd);
    const QString shortCaption = trimmedIs(c.p7flag44, "Y") ? QStringLiteral("Absent Time") : QStringLiteral("Short Time");
    const QString only = o.justOvertime ? QStringLiteral("Only printed employees with Overtime") : QString();
    std::vector<OvertimeCol> cols;
    // As in overtimeLayout, a file carries the group's code and description in its first two
    // columns.
    if (sheet)
        cols = {{QStringLiteral("Cost Centre"), {}, QStringLiteral("e3cost"), {}, {}, 34}, {QStringLiteral("Cost Desc"), {}, QStringLiteral("c1desc"), {}, {}, 60}};
    cols.push_back({QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("e3number"), {}, {}, 30});
    cols.push_back({QString(), QStringLiteral("Name"), QStringLiteral("p5name"), {}, {}, 80});
    QString title;
    if (two) {
        title = QStringLiteral("Overtime Report");
        // The widths are those of the two-currency pay-point listing and fill the wide page in the
        // same way, 733 of 736.
        cols.insert(cols.end(), {{QStringLiteral("Normal Time"), normal, QStringLiteral("m1days"), kDays, kMoney, 38},
                                 {QStringLiteral("Salary"), QStringLiteral("ZWG"), QStringLiteral("p5amt8"), kMoney, kMoney, 42},
                                 {QStringLiteral("Salary"), QStringLiteral("US$"), QStringLiteral("p5amt9"), kMoney, kMoney, 42},
                                 {QStringLiteral("Time & Half"), ot, QStringLiteral("p3otimeq1"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount"), QStringLiteral("ZWG"), QStringLiteral("p6btotal1"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount"), QStringLiteral("US$"), QStringLiteral("p6btotal2"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Double Time"), ot, QStringLiteral("p3otimeq2"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount"), QStringLiteral("ZWG"), QStringLiteral("p5amt1"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount"), QStringLiteral("US$"), QStringLiteral("p5amt2"), kOvertimeBlank, kMoney, 42},
                                 {shortCaption, st, QStringLiteral("p5amt12"), kOvertimeBlank, kMoney, 34},
                                 {QStringLiteral("Amount"), QStringLiteral("ZWG"), QStringLiteral("p5amt10"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Amount"), QStringLiteral("US$"), QStringLiteral("p5amt11"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Net Time"), normal, QStringLiteral("p6total2"), kMoney, kMoney, 38},
                                 {QStringLiteral("Net"), QStringLiteral("ZWG"), QStringLiteral("p5amt13"), kMoney, kMoney, 46},
                                 {QStringLiteral("Net"), QStringLiteral("US$"), QStringLiteral("p5amt3"), kMoney, kMoney, 46}});
    } else {
        title = QStringLiteral("Overtime Report by Cost Centre ");
        // The overtime quantities and amounts come straight from the payslip slots; short time is
        // p5amt12 and p5amt10 and the net amount p5amt13, as the run stored them.
        cols.insert(cols.end(), {{QStringLiteral("Normal Time"), normal, QStringLiteral("m1days"), kDays, kMoney, 40},
                                 {QString(), QStringLiteral("Salary"), QStringLiteral("p5amt8"), kMoney, kMoney, 44},
                                 {QStringLiteral("Time & Half"), ot, QStringLiteral("p3otimeq1"), kOvertimeBlank, kMoney, 36},
                                 {QString(), QStringLiteral("Amount"), QStringLiteral("p3otime1"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Double Time"), ot, QStringLiteral("p3otimeq2"), kOvertimeBlank, kMoney, 36},
                                 {QString(), QStringLiteral("Amount"), QStringLiteral("p3otime2"), kOvertimeBlank, kMoney, 42},
                                 {shortCaption, st, QStringLiteral("p5amt12"), kOvertimeBlank, kMoney, 36},
                                 {QString(), QStringLiteral("Amount"), QStringLiteral("p5amt10"), kOvertimeBlank, kMoney, 42},
                                 {QStringLiteral("Net Time"), normal, QStringLiteral("p6total2"), kMoney, kMoney, 40},
                                 {QStringLiteral("Net"), QStringLiteral("Amount"), QStringLiteral("p5amt13"), kMoney, kMoney, 48}});
    }
    // The layout's name depends on both the output and the currency mode. The wide page is used
    // for two currencies on paper; a file keeps the upright size.
    rep::LayoutPtr l = listing(sheet ? (two ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep2")) : (two ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep1")),
                               title, only, sheet, two && !sheet, o.newPage, QStringLiteral("dtbcost"), QStringLiteral("Cost Centre"), QStringLiteral("e3cost"),
                               QStringLiteral("c1desc"), QStringLiteral("Cost Centre Totals"), cols, 62);
    l->rows = rows;
    return l;
}

// Follows the same order as overtimeReport, but grouped by the cost-centre band. The band name
// passed to overtimeSend must be the one the layout was built with.
bool costOvertimeReport(const CostOvertimeOptions& o, FrameCounts& out, Progress* progress)
{
    if (!costOvertimeRun(o, out, progress))
        return false;
    b42printcaptions();
    auto rows = costOvertimeRows();
    rep::LayoutPtr lay = costOvertimeLayout(o, ctx().printmode, rows.get());
    return overtimeSend(lay, std::move(rows), QStringLiteral("dtbcost"));
}

} // namespace qv
