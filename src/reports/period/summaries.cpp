/*
 * Builds the payroll, combined-currency, personnel and cost-centre summaries, as printed reports
 * and as spreadsheets. An opener creates a layout form, whose constructor builds its report
 * objects from column lists. The matching preparer then sets captions, masks and visible columns
 * from the context and report variables, has the form read its rows, selects one report object and
 * sends it out. The rows sit in memory, one per employee with a fixed field list, and belong to
 * the form, so the form must outlive the output. The later functions serve the Common Reports run:
 * they add period amounts into numbered row sums, choose pay points and open the leaver and
 * cost-centre variants.
 */
#include "reports/period/summaries.h"
#include "reports/common/commonrun.h"

#include "common/context.h"
#include "common/cototals.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/filters.h"
#include "employees/employeefilters.h"
#include "reports/common/commonqueries.h"
#include "codes/defaultrecords.h"
#include "common/worktables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

namespace qv {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::LayoutPtr;
using rep::MemoryRows;
using rep::RowSource;

namespace {

using flagtext::Y;
using flagtext::N;
// Spreadsheet cells take this mask for every amount. The two below are for printed amounts:
// columns start on the whole mask, and preppayrollsummary may move them to the cents mask.
const QString kSheetMask = QStringLiteral("0.00");
const QString kWholeMask = QStringLiteral("#,###,###,##0");
const QString kCentsMask = QStringLiteral("#,###,###,##0.##");

// ---------------------------------------------------------------------------------------------
// The rows: one per employee with the fields every summary layout prints.

const char* const kMtdFields[] = {
    "m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net", "m3nssae", "m3nece",
    "m3negall", "m3annualpdays", "m3nstsal", "m3nstallow", "m3nstgr", "m3nstpaye", "m3nstdedns", "m3nstodedns",
    "m3nstnet", "m3nstben", "m3roundall", "m3rtgsgross", "m3rtgspaye", "m3rtgsnet", "m3salary", "m3medaide",
    "m3medaiddep", "m3pensione", "m3pensionc", "m3medaidc", "m3nssac", "m3necc", "m3union"};
// LinkedRows::row reads these by position: 0 and 1 for the name, 3 for the cost centre and 9 for
// the bank. Put new fields at the end, or change those indexes as well.
const char* const kSummaryMasterFields[] = {"m1name", "m1first", "m1grade", "m1cost", "m1idno", "m1nettime", "m1daysoff",
                                     "m1salary", "m1acno", "m1bank"};
// These eight come from several sources, so row() writes them out one by one, in exactly this
// order.
const char* const kOtherFields[] = {"p5ppt", "p1desc", "p5number", "fullname", "c1desc", "bankname", "d3start", "d3end"};

// The field list that names the values of each row.
QStringList summaryRowFields()
{
    // The order is the contract with LinkedRows::row, which appends bare values: 8 mixed fields,
    // then 10 master fields, then 33 month-to-date fields, 51 in all. A field added to one side
    // only shifts every value after it under the wrong name.
    QStringList f;
    for (const char* x : kOtherFields) f << QString::fromLatin1(x);
    for (const char* x : kSummaryMasterFields) f << QString::fromLatin1(x);
    for (const char* x : kMtdFields) f << QString::fromLatin1(x);
    return f;
}

using reportshared::trimmed;

// Values of a table keyed by employee number (first column), the other columns in order.
QHash<QString, QVariantList> summaryByNumber(const QString& sql)
{
    // The statement must select the employee number first and hold one placeholder, which takes
    // the company. If a number comes back twice, the later row replaces the earlier one.
    QHash<QString, QVariantList> out;
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n - 1);
        for (int i = 1; i < n; ++i) {
            QVariant v = q.value(i);
            // Text is trimmed so that codes such as the cost centre and the bank can serve as
            // lookup keys in row(). Other types pass through unchanged, so amounts stay numeric
            // and dates stay dates.
            if (v.metaType().id() == QMetaType::QString) v = v.toString().trimmed();
            row << v;
        }
        // The key is trimmed here, so lookups must trim the number too.
        out.insert(trimmed(q.value(0)), row);
    }
    return out;
}

// The array order becomes the select order, and so the position of each value in the lists that
// summaryByNumber returns.
QString joinedFields(const char* const* fields, size_t count)
{
    QStringList f;
    for (size_t i = 0; i < count; ++i) f << QString::fromLatin1(fields[i]);
    return f.join(QStringLiteral(", "));
}

// The employee's linked rows, read once per run.
struct LinkedRows {
    // The first three are keyed by trimmed employee number and hold values by position; the other
    // two map a trimmed code to its name.
    QHash<QString, QVariantList> mtd, master, dates;
    QHash<QString, QString> banks, costs;

    // Five company-wide statements fill the maps, so building a row needs no further query however
    // many employees there are. The object is a snapshot: a change made to the tables afterwards
    // does not show in it.
    LinkedRows()
    {
        mtd = summaryByNumber(QStringLiteral("select m3number, ") + joinedFields(kMtdFields, std::size(kMtdFields)) +
                       QStringLiteral(" from qvmtd where m3comp = ?"));
        master = summaryByNumber(QStringLiteral("select m1number, ") + joinedFields(kSummaryMasterFields, std::size(kSummaryMasterFields)) +
                          QStringLiteral(" from qvmaster where m1comp = ?"));
        dates = summaryByNumber(QStringLiteral("select d3number, d3start, d3end from qvdates where d3comp = ?"));
        // Banks and cost centres need one text each, so they go into plain code-to-name maps and
        // not through summaryByNumber.
        QSqlQuery b = dm().ibquorin.exec(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"), {ctx().c2comp});
        while (b.next()) banks.insert(trimmed(b.value(0)), trimmed(b.value(1)));
        QSqlQuery c = dm().ibquorin.exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {ctx().c2comp});
        while (c.next()) costs.insert(trimmed(c.value(0)), trimmed(c.value(1)));
    }

    // One row: group code and description, employee number and the pay-master name.
    QVariantList row(const QString& group, const QString& groupDesc, const QString& number, const QString& fullName) const
    {
        // The values must be appended in the order of summaryRowFields, since the row carries no
        // names of its own.
        QVariantList r;
        // The linked tables are keyed by the trimmed number; a pay-master number is stored
        // right-justified ("    5").
        const QString key = number.trimmed();
        // An employee without a master or date record gets an empty list here. The size checks
        // below then give null values, so the row keeps its full 51 positions.
        const QVariantList m = master.value(key);
        const QVariantList d = dates.value(key);
        // Gives a null value beyond the end of the list, which covers the employee who has no
        // master record.
        auto mf = [&m](int i) { return i < m.size() ? m[i] : QVariant(); };
        QString name = fullName;
        // The pay-master name wins. Without one the name is first name, space, surname from the
        // master record, and the trim removes the stray space when either part is blank.
        if (name.isEmpty()) name = (mf(1).toString() + QLatin1Char(' ') + mf(0).toString()).trimmed();
        const QString cost = mf(3).toString();
        // The number goes out as it was passed in, padding included, while the lookups use the
        // trimmed key. An unknown cost centre or bank code gives an empty description.
        r << group << groupDesc << number << name << costs.value(cost) << banks.value(mf(9).toString())
          << (d.size() > 0 ? d[0] : QVariant()) << (d.size() > 1 ? d[1] : QVariant());
        for (int i = 0; i < int(std::size(kSummaryMasterFields)); ++i) r << mf(i);
        // No month-to-date record means 33 null amounts, and the employee still gets a line.
        const QVariantList t = mtd.value(key);
        for (int i = 0; i < int(std::size(kMtdFields)); ++i) r << (i < t.size() ? t[i] : QVariant());
        return r;
    }
};

// The pay points of the data module's list (this company's, in key order) and, per pay point,
// the pay-master rows of the caller's view.
std::unique_ptr<MemoryRows> payPointRows()
{
    // Two passes: the pay points in table order, then the employees collected under their pay
    // point. Joining them at the end gives rows already grouped by pay point, as the group bands
    // need. Both shared tables are walked with whatever filter they carry, and their cursors are
    // left at the end.
    const Context& c = ctx();
    LinkedRows linked;
    std::vector<std::pair<QString, QString>> ppts;
    Table& ppt = dm().qvppttbl;
    ppt.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next())
        if (ppt.field(QStringLiteral("p1comp")).asString() == c.c2comp)
            ppts.emplace_back(ppt.field(QStringLiteral("p1ppt")).asString(), ppt.field(QStringLiteral("p1desc")).asString());
    // Keyed by the pay point as stored, not trimmed, so it has to match p1ppt character for
    // character, padding included.
    QHash<QString, std::vector<std::pair<QString, QString>>> people;
    Table& pm = dm().qvpmastertbl;
    // The walk goes through the table object and not through SQL so that a caller's filter counts:
    // leaversummaryopen narrows this table and gets a summary of the leavers alone.
    pm.ensureOpen();
    for (pm.first(); !pm.eof(); pm.next()) {
        if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp) continue;
        // The company-totals row is nobody's pay.
        if (pm.field(QStringLiteral("p5number")).asString().trimmed() == QLatin1String("99999")) continue;
        people[pm.field(QStringLiteral("p5ppt")).asString()].emplace_back(pm.field(QStringLiteral("p5number")).asString(),
                                                                           pm.field(QStringLiteral("p5fullname")).asString().trimmed());
    }
    // A pay point without employees adds no row and so gets no heading. An employee whose pay
    // point is not in the list is left out of the lines and of the company totals as well.
    auto rows = std::make_unique<MemoryRows>(summaryRowFields());
    for (const auto& [code, desc] : ppts)
        for (const auto& [number, name] : people.value(code)) rows->append(linked.row(code, desc, number, name));
    return rows;
}

// The same rows ordered by cost centre within pay point, for the cost centres that print.
std::unique_ptr<MemoryRows> costWithinPayPointRows(const MemoryRows& byPpt)
{
    // The codes of the cost centres marked to print, apart from the zzzzzz record. They are
    // trimmed, as the m1cost values of the rows already are.
    QSet<QString> printed;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c1cost from qvcost where c1comp = ? and c1cost <> ? and c1print = ?"), {ctx().c2comp, QStringLiteral("zzzzzz"), Y});
    while (q.next()) printed.insert(trimmed(q.value(0)));
    // Row indexes are sorted here, not the rows. Employees of a centre that does not print drop
    // out at this point, so the company totals of this layout cover the printed centres and can be
    // lower than those of the plain pay-point layout.
    std::vector<int> order;
    for (int i = 0; i < byPpt.count(); ++i)
        if (printed.contains(byPpt.at(i, QStringLiteral("m1cost")).toString())) order.push_back(i);
    // The group bands break when a key changes, so equal pay points and equal cost centres must
    // stand together. The stable sort keeps employees of one centre in the order they had in the
    // pay-point rows.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString pa = byPpt.at(a, QStringLiteral("p5ppt")).toString(), pb = byPpt.at(b, QStringLiteral("p5ppt")).toString();
        if (pa != pb) return pa < pb;
        return byPpt.at(a, QStringLiteral("m1cost")).toString() < byPpt.at(b, QStringLiteral("m1cost")).toString();
    });
    // The new rows are copies with the same field list, so the same columns can print from either
    // set.
    auto rows = std::make_unique<MemoryRows>(byPpt.fields());
    for (int i : order) {
        QVariantList r;
        for (const QString& f : byPpt.fields()) r << byPpt.at(i, f);
        rows->append(r);
    }
    return rows;
}

// The cost centres of the data module's list (as the caller filtered it) with the employees of
// the cost-centre master under each; the group code stands in the pay-point field.
std::unique_ptr<MemoryRows> summaryCostRows()
{
    // The members of each centre come from qvcmaster and the centres from qvcosttbl, so both must
    // be ready before this runs. An employee with records under two centres is printed under each
    // and counted in the totals twice.
    const Context& c = ctx();
    LinkedRows linked;
    QHash<QString, std::vector<QString>> members;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e3cost, e3number from qvcmaster where e3comp = ? order by e3cost, e3number"), {c.c2comp});
    // Keys are matched trimmed (codes and numbers are stored right-justified) but each employee
    // goes on under his number as stored, which the figures are read by.
    while (q.next()) members[trimmed(q.value(0))].push_back(q.value(1).toString());
    // An employee missing from the pay master gets an empty name here, and row() then builds one
    // from the master record.
    QHash<QString, QString> names;
    QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select p5number, p5fullname from qvpmaster where p5comp = ?"), {c.c2comp});
    while (p.next()) names.insert(trimmed(p.value(0)), trimmed(p.value(1)));
    // Same field list as the pay-point rows, with the cost code in p5ppt and its description in
    // p1desc, so the layouts can group on p5ppt without knowing which kind of code it holds.
    auto rows = std::make_unique<MemoryRows>(summaryRowFields());
    Table& cost = dm().qvcosttbl;
    cost.ensureOpen();
    // The table's own filter and order decide which centres appear and in what sequence. A centre
    // without members adds nothing.
    for (cost.first(); !cost.eof(); cost.next()) {
        if (cost.field(QStringLiteral("c1comp")).asString() != c.c2comp) continue;
        const QString code = cost.field(QStringLiteral("c1cost")).asString();
        const QString desc = cost.field(QStringLiteral("c1desc")).asString();
        for (const QString& number : members.value(code.trimmed())) rows->append(linked.row(code, desc, number, names.value(number.trimmed())));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Layout building

// A column of a summary: its captions, its value and whether it is summed.
struct Col {
    // Ends the name of each element built for the column, such as qrd_paye, qrh2_paye and
    // qrs_dtbppt_paye. showColumn and setColumnMask find the elements by that ending, so a name
    // must be unique within its layout.
    QString name;
    QString head1, head2;          // printed captions (two lines)
    QString sheetHead;             // spreadsheet caption
    QString field;
    // Set for a computed column, which then has an empty field. The same function goes to the
    // detail element and to the sums, so the totals add the computed values.
    rep::RowValue calc;
    // True gives a number element with a mask, false a plain text element.
    bool amount = true;
    double width = 52;
    // False keeps the column out of the footers and the summary, as for names and codes.
    bool total = true;
    // Such a column takes no width of its own and lies on top of the named one, so only one of the
    // two should be shown at a time. The NSSA column, for example, shares the place of the
    // standard deductions.
    QString samePlaceAs;           // printed at the position of another column
};

// Amount and total keep their true defaults, so a column made here is masked as a number and
// summed.
Col summaryAmt(const char* name, const char* h1, const char* h2, const char* field, const char* sheet = "")
{
    Col c;
    c.name = QString::fromLatin1(name);
    c.head1 = QString::fromLatin1(h1);
    c.head2 = QString::fromLatin1(h2);
    c.field = QString::fromLatin1(field);
    c.sheetHead = QString::fromLatin1(sheet);
    return c;
}

// The field stays empty and the value comes from the function, in the line and in the totals
// alike.
Col summaryCalcAmt(const char* name, const char* h1, const char* h2, rep::RowValue v, const char* sheet = "")
{
    Col c = summaryAmt(name, h1, h2, "", sheet);
    c.calc = std::move(v);
    return c;
}

// The printed captions are left blank, so a text column used in a printed layout needs its head2
// set by the caller, as the personnel summary does for the ID number.
Col textCol(const char* name, const char* sheet, const char* field)
{
    Col c = summaryAmt(name, "", "", field, sheet);
    c.amount = false;
    c.total = false;
    return c;
}

using reportshared::num;

// The returned function keeps the two pointers, not copies of the text, and runs long after this
// call. Pass string literals, which live as long as the program.
rep::RowValue plus(const char* a, const char* b)
{
    return [a, b](const RowSource& r) { return QVariant(num(r, a) + num(r, b)); };
}

// One grouping level of a printed summary. The band name ties the parts together: the footer band
// is named after it with an f added and refers back to it, and the preparers pass it when they
// select the layout. The rows must arrive ordered by keyField.
struct GroupRule {
    QString band;        // dtbppt, dtbcost
    QString keyField;
    QString caption;     // "Pay Point", "Cost Centre"
    QString codeField, descField;
    QString footerLabel; // "Ppt Totals"
    QString countCaption;
};

// Labels created with an empty caption are found by name and filled later; preppayrollsummary does
// this for qrldaysleft, qrlfilterfds, qrlpmethod and qrlcrossrate. Renaming one here means
// changing those calls too, because setCaption passes over a name it cannot find.
void addPageHeading(Layout& l, const QString& title, const QString& suffix = {})
{
    Band& ph = l.addBand(QStringLiteral("phb") + suffix, BandKind::PageHeader, 46);
    auto lab = [&](const char* n, double left, double top, const QString& cap, double w) -> Element& {
        return ph.add(Element::label(QString::fromLatin1(n) + suffix, left, top, cap, w));
    };
    lab("qrlcomp", 0, 0, QString(), 280).bold().size(8);
    lab("qrltitle", 290, 0, title, 220).bold().size(8);
    lab("qrldate", 560, 0, QString(), 220).size(8);
    lab("qrlfrom", 0, 14, QString(), 140).size(8);
    lab("qrlupdates", 150, 14, QString(), 130).size(8);
    lab("qrldaysleft", 290, 14, QString(), 260).size(8);
    lab("qrlversion", 560, 14, QString(), 220).size(8);
    lab("qrlfilterfds", 0, 28, QString(), 140).size(8);
    lab("qrlcrossrate", 150, 28, QString(), 130).size(8);
    lab("qrlpmethod", 290, 28, QString(), 260).size(8);
    lab("qrlyear", 560, 28, QString(), 220).size(8);
    Band& pf = l.addBand(QStringLiteral("pfb") + suffix, BandKind::PageFooter, 14);
    pf.add(Element::label(QStringLiteral("qrlprog") + suffix, 0, 2, QStringLiteral("Toskane"), 120)).size(8);
    Element page = Element::label(QStringLiteral("qrlpage") + suffix, 680, 2, QStringLiteral("Page "), 100);
    page.kind = rep::ElementKind::PageNumber;
    page.alignment = 1;
    page.font.pointSize = 8;
    pf.add(page);
}

// The qra_ prefix is what approvalBlock looks for when it switches the signature lines off, and it
// moves qrlend by name as well.
void summaryAddApproval(Band& summary, double endTop)
{
    const char* left[] = {"Checked By", "Name ..............................", "Position ..........................",
                          "Signature .........................", "Date ..............................."};
    const char* right[] = {"Approved By", "Name ..............................", "Position ..........................",
                           "Signature .........................", "Date ..............................."};
    // Five lines at tops 40, 70, 100, 130 and 160, which leaves the closing line at 210 clear
    // below them.
    for (int i = 0; i < 5; ++i) {
        summary.add(Element::label(QStringLiteral("qra_l%1").arg(i), 0, 40 + 30 * i, QString::fromLatin1(left[i]), 200)).size(8);
        summary.add(Element::label(QStringLiteral("qra_r%1").arg(i), 400, 40 + 30 * i, QString::fromLatin1(right[i]), 200)).size(8);
    }
    summary.add(Element::label(QStringLiteral("qrlend"), 250, endTop, QStringLiteral("********** End of Report **********"), 260)).size(8);
}

// A printed summary: page heading, column captions, group headers and footers with sums and
// counts, a detail line per employee, company totals, approval block and "End of Report".
LayoutPtr printedSummary(const QString& name, const QString& title, const std::vector<Col>& given,
                         const std::vector<GroupRule>& groups, const QString& companyLabel, const QString& companyCount,
                         double fontSize = 7)
{
    auto l = std::make_shared<Layout>(name);
    l->title = title;
    l->page.landscape();
    addPageHeading(*l, title);
    // Positions: number, name, then the columns. The columns share what the page leaves after the number and the name: a layout with more
    // columns than fit at their own widths gets them narrower, so none falls off the page.
    double wanted = 0;
    for (const Col& c : given)
        if (c.samePlaceAs.isEmpty()) wanted += c.width;
    // The 160 is the space kept at the left for the number and the name, and the columns start at
    // that position.
    const double room = l->page.width - l->page.leftMargin - l->page.rightMargin - 160;
    // Columns are only ever narrowed, never stretched. Fifteen columns of 52 want 780; with 700 of
    // room the factor is about 0.897 and each becomes about 46.7 wide. Columns that are hidden
    // later still take their share, since nothing is laid out again.
    const double scale = wanted > room && wanted > 0 ? room / wanted : 1.0;
    std::vector<Col> cols = given;
    for (Col& c : cols) c.width *= scale;
    std::map<QString, double> x;
    double pos = 160;
    for (const Col& c : cols) {
        if (c.samePlaceAs.isEmpty()) {
            x[c.name] = pos;
            pos += c.width;
        }
    }
    // A second pass, because the column whose place is taken must have its own position first,
    // whatever the order in the list.
    for (const Col& c : cols)
        if (!c.samePlaceAs.isEmpty()) x[c.name] = x[c.samePlaceAs];

    Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    ch.add(Element::label(QStringLiteral("qrh2_number"), 0, 10, QStringLiteral("Number"), 36)).size(fontSize);
    ch.add(Element::label(QStringLiteral("qrh2_name"), 40, 10, QStringLiteral("Name"), 110)).size(fontSize);
    for (const Col& c : cols) {
        ch.add(Element::label(QStringLiteral("qrh1_") + c.name, x[c.name], 0, c.head1, c.width).right().size(fontSize));
        ch.add(Element::label(QStringLiteral("qrh2_") + c.name, x[c.name], 10, c.head2, c.width).right().size(fontSize));
    }
    // Headers are added outermost first, in the order of the list. With two groups the pay point
    // comes before the cost centre within it.
    for (const GroupRule& g : groups) {
        Band& gh = l->addBand(g.band, BandKind::GroupHeader, 16);
        gh.groupField = g.keyField;
        gh.add(Element::label(g.band + QStringLiteral("_cap"), 0, 2, g.caption, 60).bold().size(8));
        gh.add(Element::text(g.band + QStringLiteral("_code"), 64, 2, g.codeField, 50).bold().size(8));
        gh.add(Element::text(g.band + QStringLiteral("_desc"), 120, 2, g.descField, 200).bold().size(8));
    }
    Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrd_number"), 0, 0, QStringLiteral("p5number"), 36)).size(fontSize);
    d.add(Element::text(QStringLiteral("qrd_name"), 40, 0, QStringLiteral("fullname"), 118)).size(fontSize);
    for (const Col& c : cols) {
        Element e = c.amount ? Element::number(QStringLiteral("qrd_") + c.name, x[c.name], 0, c.field, kWholeMask, c.width)
                             : Element::text(QStringLiteral("qrd_") + c.name, x[c.name], 0, c.field, c.width);
        // Copied for every column; it is empty for a plain field column.
        e.calc = c.calc;
        e.font.pointSize = fontSize;
        d.add(e);
    }
    // Footers, innermost first.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        // The footers go in reverse order, so the cost-centre totals come before the totals of the
        // pay point that contains them.
        Band& f = l->addBand(g->band + QStringLiteral("f"), BandKind::GroupFooter, 28);
        f.footerOf = g->band;
        f.add(Element::label(g->band + QStringLiteral("_tot"), 40, 2, g->footerLabel, 110)).bold().size(fontSize);
        Element cnt = Element::count(g->band + QStringLiteral("_count"), 40, 14, 160);
        cnt.caption = g->countCaption;
        cnt.alignment = 0;
        cnt.font.pointSize = fontSize;
        f.add(cnt);
        for (const Col& c : cols) {
            // Text columns such as the ID number have nothing to add up.
            if (!c.total) continue;
            Element s = Element::sum(QStringLiteral("qrs_") + g->band + QStringLiteral("_") + c.name, x[c.name], 2, c.field, kWholeMask, c.width);
            s.calc = c.calc;
            s.font.pointSize = fontSize;
            f.add(s);
        }
    }
    // The height of 224 holds the closing line at 210 plus 14 for the line itself. approvalBlock
    // shortens the band when the signature lines are off.
    Band& s = l->addBand(QStringLiteral("sumb"), BandKind::Summary, 224);
    s.add(Element::label(QStringLiteral("qrt_tot"), 40, 2, companyLabel, 110)).bold().size(fontSize);
    Element cnt = Element::count(QStringLiteral("qrt_count"), 40, 14, 160);
    cnt.caption = companyCount;
    cnt.alignment = 0;
    cnt.font.pointSize = fontSize;
    s.add(cnt);
    for (const Col& c : cols) {
        if (!c.total) continue;
        Element t = Element::sum(QStringLiteral("qrt_") + c.name, x[c.name], 2, c.field, kWholeMask, c.width);
        t.calc = c.calc;
        t.font.pointSize = fontSize;
        s.add(t);
    }
    summaryAddApproval(s, 210);
    return l;
}

// A spreadsheet layout: title line, caption line, a line per employee, a totals line.
LayoutPtr sheetSummary(const QString& name, const QString& title, const std::vector<Col>& cols, const QStringList& extraTitles,
                       bool pptTotals = false)
{
    // Each cell is placed at a multiple of the width 50, so the left position stands for the
    // spreadsheet column: 0 is the first, 50 the second, 100 the third. Elements with the same
    // left position in different bands line up under each other.
    auto l = std::make_shared<Layout>(name);
    l->title = title;
    Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 28);
    const double w = 50;
    t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Toskane"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), 1 * w, 0, QString(), w));
    t.add(Element::label(QStringLiteral("qrltitle1"), 2 * w, 0, title, w));
    t.add(Element::label(QStringLiteral("qredate"), 3 * w, 0, QString(), w));
    t.add(Element::label(QStringLiteral("qreversion"), 4 * w, 0, QString(), w));
    // Extra titles start in the sixth cell, after the five fixed ones.
    for (int i = 0; i < extraTitles.size(); ++i)
        t.add(Element::label(QStringLiteral("qrltitlex%1").arg(i), (5 + i) * w, 0, extraTitles[i], w));
    for (size_t i = 0; i < cols.size(); ++i)
        t.add(Element::label(QStringLiteral("qrxh_") + cols[i].name, double(i) * w, 14, cols[i].sheetHead, w));
    if (pptTotals) {
        // A header of height 0 prints nothing, but it makes the rows break on the pay point, which
        // the qrptotal footer below depends on.
        Band& g = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 0);
        g.groupField = QStringLiteral("p5ppt");
    }
    Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    for (size_t i = 0; i < cols.size(); ++i) {
        const Col& c = cols[i];
        Element e = c.amount ? Element::number(QStringLiteral("qrx_") + c.name, double(i) * w, 0, c.field, kSheetMask, w)
                             : Element::text(QStringLiteral("qrx_") + c.name, double(i) * w, 0, c.field, w);
        e.calc = c.calc;
        d.add(e);
    }
    // The label, the count caption and the count take the first three cells of the line, so the
    // first three columns of a sheet must not be summed ones. The column lists here begin with the
    // pay point, its description and the number, which are text.
    auto totals = [&](Band& b, const QString& prefix, const QString& label, const QString& countLabel) {
        b.add(Element::label(prefix + QStringLiteral("_tot"), 0, 0, label, w));
        b.add(Element::label(prefix + QStringLiteral("_countlabel"), w, 0, countLabel, w));
        Element cnt = Element::count(prefix + QStringLiteral("_count"), 2 * w, 0, w);
        b.add(cnt);
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!cols[i].total) continue;
            Element s = Element::sum(prefix + QStringLiteral("_") + cols[i].name, double(i) * w, 0, cols[i].field, kSheetMask, w);
            s.calc = cols[i].calc;
            b.add(s);
        }
    };
    if (pptTotals) {
        // preppersonnelsummary looks this band up by name to switch the pay-point totals on or
        // off.
        Band& f = l->addBand(QStringLiteral("qrptotal"), BandKind::GroupFooter, 12);
        f.footerOf = QStringLiteral("dtbppt");
        totals(f, QStringLiteral("qrxp"), QStringLiteral("Pay Point Totals"), QStringLiteral("Employees in Pay Point"));
    }
    Band& s = l->addBand(QStringLiteral("sumb"), BandKind::Summary, 12);
    totals(s, QStringLiteral("qrxt"), QStringLiteral("Totals"), QStringLiteral("Employees in Company"));
    return l;
}

// Switches every element of a column on or off (captions, detail, sums) in a report object.
void showColumn(const LayoutPtr& l, const QString& col, bool on)
{
    // The match is on underscore plus name at the end, so dedns does not catch odedns, and net
    // does not catch netsal or nstnet. Captions, detail and every sum of the column change
    // together; the space it held stays empty.
    if (!l) return;
    const QString suffix = QLatin1Char('_') + col;
    for (Band& b : l->bands)
        for (Element& e : b.elements)
            if (e.name.endsWith(suffix)) e.enabled = on;
}

// The layout must not be null here, unlike in showColumn. Only field and sum elements take the
// mask, so captions keep theirs.
void setColumnMask(const LayoutPtr& l, const QString& col, const QString& mask)
{
    const QString suffix = QLatin1Char('_') + col;
    for (Band& b : l->bands)
        for (Element& e : b.elements)
            if (e.name.endsWith(suffix) && (e.kind == rep::ElementKind::Field || e.kind == rep::ElementKind::Sum)) e.mask = mask;
}

// A null layout or an unknown element name is passed over without a message. A label renamed by a
// form constructor therefore has to be addressed by its new name.
void setCaption(const LayoutPtr& l, const QString& element, const QString& caption)
{
    if (l)
        if (Element* e = l->findElement(element)) e->caption = caption;
}

void showElement(const LayoutPtr& l, const QString& element, bool on)
{
    if (l) l->show(element, on);
}

// One shared constant list. A form that needs other wording or a second level copies it first.
const std::vector<GroupRule>& payPointGroup()
{
    static const std::vector<GroupRule> g{{QStringLiteral("dtbppt"), QStringLiteral("p5ppt"), QStringLiteral("Pay Point"),
                                           QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("Ppt Totals"),
                                           QStringLiteral("Staff in Pay Point ")}};
    return g;
}

// These leading columns are all text, which keeps the first cells of the totals line free for its
// label and count.
std::vector<Col> sheetLead(bool firstName = true)
{
    std::vector<Col> c{textCol("ppt", "Pay Point", "p5ppt"), textCol("desc", "Desc", "p1desc"),
                       textCol("number", "Number", "p5number"), textCol("surname", "Name", "m1name")};
    if (firstName) c.push_back(textCol("first", "First Name", "m1first"));
    c.push_back(textCol("grade", "Grade", "m1grade"));
    return c;
}

// Two-currency columns, printed.
std::vector<Col> nstPrintedCols()
{
    // Seven US$ columns, then eight more for the local amounts and the pay days. Only the US$
    // deductions are joined, standard plus sundry; the local ones keep two columns.
    // preppayrollsummary walks this same list to set the masks, so a column added here gets its
    // mask as well.
    return {summaryAmt("nstsal", "US$", "Salary", "m3nstsal"),
            summaryAmt("nstallow", "US$", "Allows", "m3nstallow"),
            summaryAmt("nstgr", "US$", "Gross", "m3nstgr"),
            summaryAmt("nstpaye", "US$", "PAYE", "m3nstpaye"),
            summaryCalcAmt("nstdedns", "US$", "Dedns", plus("m3nstdedns", "m3nstodedns")),
            summaryAmt("nstnet", "US$", "Net", "m3nstnet"),
            summaryAmt("nstben", "US$", "Ben", "m3nstben"),
            summaryAmt("netsal", "", "Salary", "m3netsal"),
            summaryAmt("earnings", "", "Allows", "m3earnings"),
            summaryAmt("gross", "", "Gross", "m3gross"),
            summaryAmt("paye", "", "PAYE", "m3paye"),
            summaryAmt("dedns", "Std", "Dedns", "m3dedns"),
            summaryAmt("odedns", "Sundry", "Dedns", "m3odedns"),
            summaryAmt("net", "", "Net", "m3net"),
            summaryAmt("pdays", "Pay", "Days", "m3annualpdays")};
}

std::vector<Col> nstSheetCols()
{
    // Unlike the printed list, the sheet keeps the US$ standard and sundry deductions apart, and
    // it shows the net time in place of the pay days.
    std::vector<Col> c = sheetLead();
    const std::vector<Col> more{summaryAmt("nstsal", "", "", "m3nstsal", "US$ Salary"),  summaryAmt("nstallow", "", "", "m3nstallow", "US$ Allow"),
                                summaryAmt("nstgr", "", "", "m3nstgr", "US$ Gross"),     summaryAmt("nstpaye", "", "", "m3nstpaye", "US$ PAYE"),
                                summaryAmt("nstdedns", "", "", "m3nstdedns", "US$ Dedns"), summaryAmt("nstodedns", "", "", "m3nstodedns", "US$ Sundry"),
                                summaryAmt("nstnet", "", "", "m3nstnet", "US$ Net"),     summaryAmt("nstben", "", "", "m3nstben", "US$ Ben"),
                                summaryAmt("netsal", "", "", "m3netsal", "Salary"),      summaryAmt("earnings", "", "", "m3earnings", "Allowances"),
                                summaryAmt("gross", "", "", "m3gross", "Gross"),         summaryAmt("paye", "", "", "m3paye", "PAYE"),
                                summaryAmt("dedns", "", "", "m3dedns", "Std Dedns"),     summaryAmt("odedns", "", "", "m3odedns", "Sundry Dedns"),
                                summaryAmt("net", "", "", "m3net", "Net"),               summaryAmt("ben", "", "", "m3ben", "Ben"),
                                summaryAmt("nettime", "", "", "m1nettime", "Net Time")};
    c.insert(c.end(), more.begin(), more.end());
    return c;
}

template <class Form>
Form& createForm(std::unique_ptr<Form>& slot)
{
    // Assigning the new form destroys the old one in the slot. If payrollsummary still points at
    // the old form it is cleared first, so that it is not left pointing at freed memory.
    SummaryForms& f = summaryforms();
    if (f.payrollsummary == slot.get()) f.payrollsummary = nullptr;
    slot = std::make_unique<Form>();
    return *slot;
}

QString summaryDaysLeftCaption()
{
    // The parts are joined in a fixed order. In a final FDS period with twosem set, c3sem 1,
    // c3zfinalfds other than U and periodmode A, the text ends in "Semester 1 - Just US$". With U
    // the semester is left out and the ending is "- Both Currencies".
    const Context& c = ctx();
    QString caption;
    if (c.c3finalfds != Y) {
        caption = QStringLiteral("Pay Days Left ") + QString::number(c.c2pdaysleft);
    } else {
        caption = QStringLiteral("Final FDS Run ");
        if (c.twosem && c.c3zfinalfds != QLatin1String("U")) caption += QStringLiteral(" Semester ") + c.c3sem;
        if (c.c3zfinalfds == QLatin1String("U"))
            caption += QStringLiteral(" - Both Currencies");
        else if (c.periodmode == QLatin1String("A"))
            caption += QStringLiteral(" - Just US$");
        else
            caption += QStringLiteral(" - Just ZWG Periods");
    }
    return caption;
}

QString fdsFilterCaption()
{
    // Outside a final FDS period the result is empty, which clears the label. Each text begins
    // with a space because the two-currency layout joins it to the days-left caption.
    const Context& c = ctx();
    const ReportVars& r = repvars();
    if (c.c3finalfds != Y) return {};
    if (r.fdsfilter == QLatin1String("A")) return QStringLiteral(" Just Non-Zeroes") + QStringLiteral(" Printed ");
    if (r.fdsfilter == QLatin1String("M")) return QStringLiteral(" Just Negatives") + QStringLiteral(" Printed ");
    if (r.fdsfilter == QLatin1String("P")) return QStringLiteral(" Just Positives") + QStringLiteral(" Printed ");
    return QStringLiteral(" All Employees");
}

QString payMethodCaption()
{
    // Empty when no method or A is chosen, so setting the caption also clears one from before.
    const Context& c = ctx();
    if (c.m1pmethod.isEmpty() || c.m1pmethod == QLatin1String("A")) return {};
    return QStringLiteral("Printed ") + c.pmethoddesc + QStringLiteral(" payments only");
}

QString crossRateCaption(const QString& mask = QStringLiteral("##,###,##0.####"))
{
    return QStringLiteral("US$ Rate ") + rep::displayText(ctx().c3crossrate, mask);
}

void approvalBlock(const LayoutPtr& l)
{
    // Works in both directions, so it can be run again on the same layout after the switch
    // changes.
    if (!l) return;
    const bool on = ctx().p7flag58 == Y;
    for (Band& b : l->bands)
        for (Element& e : b.elements)
            if (e.name.startsWith(QStringLiteral("qra_"))) e.enabled = on;
    // With the signature lines off, the closing line moves up from 210 to 45 and the band shrinks
    // from 224 to 59, so the empty space is not printed. The two values must change together, or
    // the line falls outside its band.
    if (Element* end = l->findElement(QStringLiteral("qrlend"))) end->top = on ? 210 : 45;
    if (Band* s = l->findBand(QStringLiteral("sumb"))) s->height = (on ? 210 : 45) + 14;
}

// Spreadsheet output of a protected file: an older read-only file is made writable and removed
// first, the new one is made read-only after. A failure of either is reported.
bool protectedSheetOutput()
{
    const QString path = vars().outfilepath;
    if (QFileInfo::exists(path)) {
        // The file left by an earlier protected run is read-only, and Windows refuses to delete
        // such a file, so write permission is given back before the removal.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        if (!QFile::remove(path)) {
            dialogs().message(QStringLiteral("Cannot Create Excel  File ") + path + QStringLiteral(" Please Press Enter to continue without it"));
            return false;
        }
    }
    // The new file is written here, after the old one is gone and before the permissions are set.
    // A failed output ends the run without touching them.
    if (!n114pdatehds()) return false;
    // With the output held, the function reports success and leaves the permissions alone.
    if (ctx().holdoutput == Y) return true;
    // The set replaces the file's permissions as a whole, so leaving out the write flags is what
    // makes the file read-only.
    const QFileDevice::Permissions ro = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QFile::setPermissions(path, ro)) {
        dialogs().message(QStringLiteral("Cannot Protect Excel File ") + path + QStringLiteral(" Please Press Enter to continue without it"));
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The layout forms

Tqvqbsummary::Tqvqbsummary() : LayoutForm(QStringLiteral("Tqvqbsummary"))
{
    // The list holds more columns than one run prints. The preparer hides those that do not apply,
    // which is why each keeps its own place on the page.
    std::vector<Col> cols{summaryAmt("netsal", "Net", "Salary", "m3netsal"),
                          summaryAmt("earnings", "", "Earnings", "m3earnings"),
                          summaryAmt("gross", "", "Gross", "m3gross"),
                          summaryAmt("ben", "", "Benefits", "m3ben"),
                          summaryAmt("dedns", "Standard", "Dedns", "m3dedns"),
                          summaryAmt("odedns", "Sundry", "Dedns", "m3odedns"),
                          summaryAmt("paye", "", "PAYE", "m3paye"),
                          summaryAmt("net", "Net", "Pay", "m3net"),
                          summaryAmt("negall", "Negative", "Pay", "m3negall"),
                          summaryAmt("nettime", "Net", "Time", "m1nettime"),
                          summaryAmt("daysoff", "Absent", "Days", "m1daysoff"),
                          summaryAmt("m1salary", "Master", "Salary", "m1salary"),
                          summaryAmt("pdays", "Pay", "Days", "m3annualpdays")};
    // By position these are the net time, the absent days and the pay days, which need less room
    // than money. Inserting a column before them means changing the indexes.
    cols[9].width = cols[10].width = cols[12].width = 40;
    Col nssa = summaryAmt("nssae", "", "NSSA", "m3nssae");
    // NSSA lies over the standard deductions and, below, NEC over the sundry ones. Report 13 shows
    // this pair in place of the deductions, and the other reports do the reverse.
    nssa.samePlaceAs = QStringLiteral("dedns");
    Col nec = summaryAmt("nece", "", "NEC", "m3nece");
    nec.samePlaceAs = QStringLiteral("odedns");
    cols.push_back(nssa);
    cols.push_back(nec);
    QuickRep1 = printedSummary(QStringLiteral("QuickRep1"), QStringLiteral("Payroll Summary"), cols, payPointGroup(),
                               QStringLiteral("Company Totals"), QStringLiteral("Staff "));
    // In the employee lines a value prints only when it is below zero. The condition is not on the
    // sums, so the footers show their totals regardless.
    QuickRep1->element(QStringLiteral("qrd_negall")).printIf = [](const RowSource& r) { return num(r, "m3negall") < 0; };
    std::vector<Col> sheet = sheetLead();
    const std::vector<Col> more{summaryAmt("netsal", "", "", "m3netsal", "Salary"),   summaryAmt("earnings", "", "", "m3earnings", "Allowances"),
                                summaryAmt("gross", "", "", "m3gross", "Gross"),      summaryAmt("ben", "", "", "m3ben", "Ben"),
                                summaryAmt("paye", "", "", "m3paye", "PAYE"),         summaryAmt("dedns", "", "", "m3dedns", "Std Dedns"),
                                summaryAmt("odedns", "", "", "m3odedns", "Sundry Dedns"), summaryAmt("net", "", "", "m3net", "Net"),
                                summaryAmt("nettime", "", "", "m1nettime", "Net Time"), summaryAmt("daysoff", "", "", "m1daysoff", "Absent Days")};
    sheet.insert(sheet.end(), more.begin(), more.end());
    QuickRep2 = sheetSummary(QStringLiteral("QuickRep2"), QStringLiteral("Summarised Payroll "), sheet, {});
}

void Tqvqbsummary::open()
{
    // Clearing frees the rows of an earlier open, and the layouts hold bare pointers to them. Both
    // pointers are therefore set again at once, and the form must stay alive until the output is
    // done.
    cursors_.clear();
    cursors_.push_back(payPointRows());
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

Tqvqbnstsummary::Tqvqbnstsummary() : LayoutForm(QStringLiteral("Tqvqbnstsummary"))
{
    const std::vector<Col> cols = nstPrintedCols();
    QuickRep1 = printedSummary(QStringLiteral("QuickRep1"), QStringLiteral("Combined Payroll Summary"), cols, payPointGroup(),
                               QStringLiteral("Company Totals"), QStringLiteral("Staff in Company "), 6);
    // A copy of the shared list, extended by an inner cost-centre group. The changed footer label
    // below stays within this copy.
    std::vector<GroupRule> groups = payPointGroup();
    groups.push_back({QStringLiteral("dtbcost"), QStringLiteral("m1cost"), QStringLiteral("Cost Centre"), QStringLiteral("m1cost"),
                      QStringLiteral("c1desc"), QStringLiteral("Cost Centre Totals"), QStringLiteral("Staff in Cost Centre ")});
    groups[0].footerLabel = QStringLiteral("Pay Point Totals");
    QuickRep3 = printedSummary(QStringLiteral("QuickRep3"), QStringLiteral("Cost Centre within Pay Point"), cols, groups,
                               QStringLiteral("Company Totals"), QStringLiteral("Staff in Company "), 6);
    // The label gets its own name in this report object, so preppayrollsummary sets it as
    // qrlcrossrate3.
    if (Element* e = QuickRep3->findElement(QStringLiteral("qrlcrossrate"))) e->name = QStringLiteral("qrlcrossrate3");
    QuickRep2 = sheetSummary(QStringLiteral("QuickRep2"), QStringLiteral("Summarised Payroll "), nstSheetCols(),
                             {QStringLiteral("US$ Amts"), QStringLiteral("ZWG Amts")});
}

void Tqvqbnstsummary::open(bool costWithinPayPoint)
{
    // QuickRep3 gets rows only when the cost order is asked for, so the flag passed here must be
    // the one by which the preparer selects that layout.
    cursors_.clear();
    cursors_.push_back(payPointRows());
    MemoryRows* byPpt = static_cast<MemoryRows*>(cursors_.back().get());
    QuickRep1->rows = QuickRep2->rows = byPpt;
    if (costWithinPayPoint) {
        // The second set is made from the first, so the tables are read once. Both stay in
        // cursors_, each owned separately, so the pointer to the first remains good after this
        // push.
        cursors_.push_back(costWithinPayPointRows(*byPpt));
        QuickRep3->rows = cursors_.back().get();
    }
}

Tqvqbhpesummary::Tqvqbhpesummary() : LayoutForm(QStringLiteral("Tqvqbhpesummary"))
{
    // Gross less standard and sundry deductions: 1000 with 150 and 50 taken off gives 800. PAYE is
    // not subtracted. The printed layout and the sheet use the same function.
    auto taxable = [](const RowSource& r) { return QVariant(num(r, "m3gross") - num(r, "m3dedns") - num(r, "m3odedns")); };
    const std::vector<Col> cols{summaryAmt("netsal", "", "Salary", "m3netsal"),
                                summaryAmt("earnings", "", "Allows", "m3earnings"),
                                summaryAmt("gross", "", "Gross", "m3gross"),
                                summaryCalcAmt("grossround", "Gross +", "Rounding", plus("m3gross", "m3roundall")),
                                summaryAmt("roundall", "", "Rounding", "m3roundall"),
                                summaryCalcAmt("taxable", "", "Taxable", taxable),
                                summaryCalcAmt("alldedns", "", "Dedns", plus("m3dedns", "m3odedns")),
                                summaryAmt("rtgsgross", "RTGS", "Gross", "m3rtgsgross"),
                                summaryAmt("rtgspaye", "RTGS", "PAYE", "m3rtgspaye"),
                                summaryAmt("rtgsnet", "RTGS", "Net", "m3rtgsnet"),
                                summaryAmt("nstgr", "US$", "Gross", "m3nstgr"),
                                summaryCalcAmt("nstdedns", "US$", "Dedns", plus("m3nstdedns", "m3nstodedns")),
                                summaryAmt("nstpaye", "US$", "PAYE", "m3nstpaye"),
                                summaryAmt("nstnet", "US$", "Net", "m3nstnet")};
    QuickRep1 = printedSummary(QStringLiteral("QuickRep1"), QStringLiteral("Combined Payroll Summary"), cols, payPointGroup(),
                               QStringLiteral("Company Totals"), QStringLiteral("Staff in Company "), 6);
    std::vector<Col> sheet = sheetLead();
    const std::vector<Col> more{summaryAmt("netsal", "", "", "m3netsal", "Salary"), summaryAmt("earnings", "", "", "m3earnings", "Allowances"),
                                summaryAmt("ben", "", "", "m3ben", "Ben"), summaryAmt("gross", "", "", "m3gross", "Gross"),
                                summaryAmt("paye", "", "", "m3paye", "PAYE"), summaryAmt("dedns", "", "", "m3dedns", "Std Dedns"),
                                summaryAmt("odedns", "", "", "m3odedns", "Sundry Dedns"), summaryCalcAmt("taxable", "", "", taxable, "Gross - Dedns"),
                                summaryAmt("nettime", "", "", "m1nettime", "Net Time"), summaryAmt("rtgsgross", "", "", "m3rtgsgross", "Gross RTGS"),
                                summaryAmt("rtgspaye", "", "", "m3rtgspaye", "RTGS PAYE"), summaryAmt("rtgsnet", "", "", "m3rtgsnet", "Net RTGS"),
                                summaryAmt("nstgr", "", "", "m3nstgr", "US$ Gross"), summaryAmt("nstpaye", "", "", "m3nstpaye", "US$ PAYE"),
                                summaryAmt("nstnet", "", "", "m3nstnet", "US$ Net")};
    sheet.insert(sheet.end(), more.begin(), more.end());
    QuickRep2 = sheetSummary(QStringLiteral("QuickRep2"), QStringLiteral("Combined Payroll Summary"), sheet, {});
}

void Tqvqbhpesummary::open()
{
    // The old rows are freed first, so both report objects must be given the new ones before
    // either is used.
    cursors_.clear();
    cursors_.push_back(payPointRows());
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

Tqvqbsummcost::Tqvqbsummcost() : LayoutForm(QStringLiteral("Tqvqbsummcost"))
{
    // The group still reads p5ppt and p1desc, because summaryCostRows puts the cost code and its
    // description in those two fields. Only the wording says cost centre.
    const std::vector<GroupRule> groups{{QStringLiteral("dtbppt"), QStringLiteral("p5ppt"), QStringLiteral("Cost Centre"),
                                         QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("Cost Centre Totals"),
                                         QStringLiteral("Employees in Cost Centre ")}};
    const std::vector<Col> cols{summaryAmt("netsal", "Net", "Salary", "m3netsal"),   summaryAmt("earnings", "", "Allows", "m3earnings"),
                                summaryAmt("gross", "", "Gross", "m3gross"),        summaryAmt("dedns", "Standard", "Dedns", "m3dedns"),
                                summaryAmt("odedns", "Sundry", "Dedns", "m3odedns"), summaryAmt("paye", "", "PAYE", "m3paye"),
                                summaryAmt("net", "Net", "Pay", "m3net")};
    QuickRep1 = printedSummary(QStringLiteral("QuickRep1"), QStringLiteral("Summarised Payroll by Cost Centre"), cols, groups,
                               QStringLiteral("Company Totals"), QStringLiteral("Employees in Company "));
    std::vector<Col> sheet = sheetLead(false);
    sheet[0].sheetHead = QStringLiteral("Pay Point");
    const std::vector<Col> more{summaryAmt("netsal", "", "", "m3netsal", "Salary"), summaryAmt("earnings", "", "", "m3earnings", "Allowances"),
                                summaryAmt("gross", "", "", "m3gross", "Gross"), summaryAmt("paye", "", "", "m3paye", "PAYE"),
                                summaryAmt("dedns", "", "", "m3dedns", "Std Dedns"), summaryAmt("odedns", "", "", "m3odedns", "Sundry Dedns"),
                                summaryAmt("net", "", "", "m3net", "Net")};
    sheet.insert(sheet.end(), more.begin(), more.end());
    QuickRep2 = sheetSummary(QStringLiteral("QuickRep2"), QStringLiteral("Summarised Payroll by Cost Centre"), sheet, {});
    std::vector<GroupRule> costGroup = groups;
    // Only the band name changes; the key stays p5ppt. prepsummarycost has to select this layout
    // with dtbcost and the one-currency layout with dtbppt.
    costGroup[0].band = QStringLiteral("dtbcost");
    QuickRep3 = printedSummary(QStringLiteral("QuickRep3"), QStringLiteral("Combined Payroll Summary"), nstPrintedCols(), costGroup,
                               QStringLiteral("Company Totals"), QStringLiteral("Employees in Company "), 6);
    // Renamed in this report object, so prepsummarycost sets the caption under the new name. The
    // cross-rate label keeps its usual name here.
    if (Element* e = QuickRep3->findElement(QStringLiteral("qrldaysleft"))) e->name = QStringLiteral("qrldaysleft3");
    QuickRep4 = sheetSummary(QStringLiteral("QuickRep4"), QStringLiteral("Summarised Payroll by Cost Centre"), nstSheetCols(),
                             {QStringLiteral("US$ Amts")});
    // The digit 1 is dropped if there is one and a 4 added: qrlprog1 becomes qrlprog4 and qredate
    // becomes qredate4. The preparer passes the matching suffix 4 when it selects this sheet.
    for (const char* n : {"qrlprog1", "qrlcomp1", "qredate", "qreversion"})
        if (Element* e = QuickRep4->findElement(QString::fromLatin1(n)))
            e->name = QString::fromLatin1(n).replace(QLatin1Char('1'), QString()) + QStringLiteral("4");
}

void Tqvqbsummcost::open()
{
    cursors_.clear();
    cursors_.push_back(summaryCostRows());
    // All four report objects read one set of rows, so whichever the preparer selects shows the
    // same employees.
    QuickRep1->rows = QuickRep2->rows = QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
}

Tqvqbpersonnel::Tqvqbpersonnel() : LayoutForm(QStringLiteral("Tqvqbpersonnel"))
{
    // A text column has blank printed captions, so the heading is set here, and the width is
    // raised above the default to hold the number.
    Col id = textCol("idno", "", "m1idno");
    id.head2 = QStringLiteral("ID Number");
    id.width = 64;
    const std::vector<Col> cols{id,
                                summaryAmt("salary", "", "Basic", "m3salary"),
                                summaryAmt("earnings", "", "Allows", "m3earnings"),
                                summaryAmt("ben", "", "Ben", "m3ben"),
                                summaryAmt("gross", "", "Gross", "m3gross"),
                                summaryAmt("odedns", "", "Sundry", "m3odedns"),
                                summaryCalcAmt("medaid", "Medical", "Aid", plus("m3medaide", "m3medaiddep")),
                                summaryAmt("paye", "", "PAYE", "m3paye"),
                                summaryAmt("pensione", "", "Pension", "m3pensione"),
                                summaryAmt("nssae", "", "NSSA", "m3nssae"),
                                summaryAmt("nece", "", "NEC", "m3nece"),
                                summaryAmt("union", "", "Union", "m3union"),
                                summaryAmt("net", "", "Net", "m3net")};
    std::vector<Col> printed = cols;
    // Only the amounts are narrowed. Twelve at 44 plus 64 for the ID number want 592, where the
    // default width would want 688.
    for (Col& c : printed)
        if (c.amount) c.width = 44;
    QuickRep1 = printedSummary(QStringLiteral("QuickRep1"), QStringLiteral("Personnel Summary"), printed, payPointGroup(),
                               QStringLiteral("Company Totals"), QStringLiteral("Staff "), 6);
    // Pension, medical aid, NSSA and NEC of the company's side, added for the Total column of the
    // sheet. The printed layout does not show these amounts.
    auto companyTotal = [](const RowSource& r) {
        return QVariant(num(r, "m3pensionc") + num(r, "m3medaidc") + num(r, "m3nssac") + num(r, "m3necc"));
    };
    std::vector<Col> sheet{textCol("ppt", "Pay Point", "p5ppt"), textCol("desc", "Desc", "p1desc"),
                           textCol("number", "Number", "p5number"), textCol("surname", "Name", "m1name"),
                           textCol("idno", "ID No", "m1idno"), textCol("joined", "Joined", "d3start"),
                           textCol("left", "Left", "d3end"), textCol("grade", "Grade", "m1grade"),
                           summaryAmt("salary", "", "", "m3salary", "Basic"), summaryAmt("earnings", "", "", "m3earnings", "Allows"),
                           summaryAmt("ben", "", "", "m3ben", "Ben"), summaryAmt("gross", "", "", "m3gross", "Gross"),
                           summaryAmt("odedns", "", "", "m3odedns", "Sundry"), summaryAmt("paye", "", "", "m3paye", "PAYE"),
                           summaryAmt("pensione", "", "", "m3pensione", "Pension"), summaryCalcAmt("medaid", "", "", plus("m3medaide", "m3medaiddep"), "Medaid"),
                           summaryAmt("nssae", "", "", "m3nssae", "NSSA"), summaryAmt("nece", "", "", "m3nece", "NEC"),
                           summaryAmt("union", "", "", "m3union", "Union"), textCol("bank", "Bank Name", "bankname"),
                           textCol("acno", "Acnt", "m1acno"), summaryAmt("pensionc", "", "", "m3pensionc", "Pension"),
                           summaryAmt("medaidc", "", "", "m3medaidc", "Medaid"), summaryAmt("nssac", "", "", "m3nssac", "NSSA"),
                           summaryAmt("necc", "", "", "m3necc", "NEC"), summaryCalcAmt("comptotal", "", "", companyTotal, "Total"),
                           summaryAmt("net", "", "", "m3net", "Net")};
    // The last argument adds the pay-point totals band, which preppersonnelsummary then switches
    // by the user's choice.
    QuickRep2 = sheetSummary(QStringLiteral("QuickRep2"), QStringLiteral("Personnel Summary"), sheet, {}, true);
}

void Tqvqbpersonnel::open()
{
    cursors_.clear();
    cursors_.push_back(payPointRows());
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// The forms are kept with the session, so each session works on its own layouts and its own
// payrollsummary pointer.
SummaryForms& summaryforms() { return currentSession().kept<SummaryForms>(); }

// The slot owns the form; payrollsummary is a second, plain pointer telling preppayrollsummary
// which of the three kinds its caller created. The two creators below work the same way, and the
// last one called decides the layout.
Tqvqbsummary& createqvqbsummary()
{
    Tqvqbsummary& f = createForm(summaryforms().qvqbsummary);
    summaryforms().payrollsummary = &f;
    return f;
}
Tqvqbnstsummary& createqvqbnstsummary()
{
    Tqvqbnstsummary& f = createForm(summaryforms().qvqbnstsummary);
    summaryforms().payrollsummary = &f;
    return f;
}
Tqvqbhpesummary& createqvqbhpesummary()
{
    Tqvqbhpesummary& f = createForm(summaryforms().qvqbhpesummary);
    summaryforms().payrollsummary = &f;
    return f;
}
// This form and the personnel one are not entered in payrollsummary, because their preparers read
// their own slots directly.
Tqvqbsummcost& createqvqbsummcost() { return createForm(summaryforms().qvqbsummcost); }
Tqvqbpersonnel& createqvqbpersonnel() { return createForm(summaryforms().qvqbpersonnel); }

// Frees the form that payrollsummary points at and leaves the other two slots alone.
void freepayrollsummary()
{
    SummaryForms& f = summaryforms();
    LayoutForm* form = f.payrollsummary;
    // Cleared before the form is destroyed, so the pointer never refers to freed memory.
    f.payrollsummary = nullptr;
    if (form == f.qvqbsummary.get()) f.qvqbsummary.reset();
    if (form == f.qvqbnstsummary.get()) f.qvqbnstsummary.reset();
    if (form == f.qvqbhpesummary.get()) f.qvqbhpesummary.reset();
}

// ---------------------------------------------------------------------------------------------
// Preparers

bool preppayrollsummary()
{
    // One preparer serves three layouts and tells them apart by the type of the form. A create
    // function must have run first; without a form it returns false and sends nothing out.
    Context& c = ctx();
    ReportVars& r = repvars();
    SummaryForms& forms = summaryforms();
    LayoutForm* form = forms.payrollsummary;   // the layout its caller created
    if (!form) return false;
    auto* one = dynamic_cast<Tqvqbsummary*>(form);
    auto* nst = dynamic_cast<Tqvqbnstsummary*>(form);
    auto* hpe = dynamic_cast<Tqvqbhpesummary*>(form);
    const bool sheet = c.printmode == QLatin1String("E");

    // 1. Whole amounts unless cents were asked for or the period is a final FDS period.
    r.amountmask = (c.c3finalfds == N || c.c3finalfds.isEmpty()) && r.printsalary != Y ? kWholeMask : kCentsMask;
    // 2.
    c.c7ppt = QStringLiteral("999");
    // The value 999 is the pay-point code of the company row in the totals table. It stays in the
    // context after this call.
    r.headingmode = N;
    // 3. No PAYE deducted in the period: the one-currency layout prints no PAYE column.
    bool showPaye = true;
    // The column is hidden only if the company's totals row exists, shows zero PAYE and the run is
    // in one currency. Without a totals row the column stays, so missing totals do not hide a
    // deduction.
    if (c.reportno == 2 && c.q1flag41 != Y) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7paye from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                                         {c.c2comp, QStringLiteral("999"), c.viewyear, c.c2period});
        if (q.next() && q.value(0).toInt() == 0 && r.combinedcurr == N) showPaye = false;
    }
    // 4. Captions.
    r.daysleftcaption = summaryDaysLeftCaption();
    // The one-currency layout puts this text in its own label, while the two-currency layout joins
    // it to the days-left caption.
    const QString currcaption = fdsFilterCaption();

    if (one) {
        const LayoutPtr& p = one->QuickRep1;
        // Printed layout and sheet are separate report objects, so each column switch has to be
        // made on both.
        showColumn(p, QStringLiteral("paye"), showPaye);
        showColumn(one->QuickRep2, QStringLiteral("paye"), showPaye);
        // 5.
        setCaption(p, QStringLiteral("qrldaysleft"), r.daysleftcaption);
        setCaption(p, QStringLiteral("qrlfilterfds"), currcaption);
        // The master salary, the pay days, the net time and the absent days are not money of the
        // period and stay out of this list. The last two get their own masks further down.
        for (const char* col : {"paye", "odedns", "dedns", "netsal", "earnings", "net", "gross", "ben", "nssae", "nece", "negall"})
            setColumnMask(p, QString::fromLatin1(col), r.amountmask);
        // All optional columns go off first, and the branches below turn on what the period calls
        // for. A new optional column belongs in this list as well.
        for (const char* col : {"negall", "daysoff", "m1salary", "nettime", "pdays"}) showColumn(p, QString::fromLatin1(col), false);
        showColumn(one->QuickRep2, QStringLiteral("daysoff"), false);
        p->band(QStringLiteral("dtb")).height = 18;
        setColumnMask(p, QStringLiteral("nettime"), QStringLiteral("#,##0.##"));
        setColumnMask(p, QStringLiteral("daysoff"), QStringLiteral("#,##0"));
        // An ordinary period shows the net time, with the absent days beside it unless p7flag119
        // is N. A final FDS period shows the master salary instead of both.
        if (c.c3finalfds != Y) {
            if (c.p7flag119 != N) {
                showColumn(p, QStringLiteral("daysoff"), true);
                showColumn(p, QStringLiteral("nettime"), true);
                setCaption(p, QStringLiteral("qrh1_daysoff"), QStringLiteral("Absent"));
                setCaption(p, QStringLiteral("qrh2_daysoff"), QStringLiteral("Days"));
            } else {
                showColumn(p, QStringLiteral("nettime"), true);
                setCaption(p, QStringLiteral("qrh1_nettime"), QStringLiteral("Net"));
                setCaption(p, QStringLiteral("qrh2_nettime"), QStringLiteral("Time"));
            }
        } else {
            showColumn(p, QStringLiteral("m1salary"), true);
            p->element(QStringLiteral("qrd_m1salary")).top = 0;
        }
        // Report 13 swaps the two deduction columns for NSSA and NEC, which lie at the same
        // positions. Both branches set every switch, so the result does not depend on what the
        // layout showed before.
        if (c.reportno == 13) {
            p->title = QStringLiteral("Net / NSSA / NEC Summary");
            setCaption(p, QStringLiteral("qrltitle"), p->title);
            showElement(p, QStringLiteral("qrh1_dedns"), false);
            showElement(p, QStringLiteral("qrh1_odedns"), false);
            showColumn(p, QStringLiteral("dedns"), false);
            showColumn(p, QStringLiteral("odedns"), false);
            showColumn(p, QStringLiteral("nssae"), true);
            showColumn(p, QStringLiteral("nece"), true);
            // The company's own caption is used when there is one, with the usual name as the
            // fallback.
            setCaption(p, QStringLiteral("qrh2_nssae"), c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption);
            setCaption(p, QStringLiteral("qrh2_nece"), c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption);
        } else {
            p->title = QStringLiteral("Payroll Summary");
            setCaption(p, QStringLiteral("qrltitle"), p->title);
            setCaption(p, QStringLiteral("qrh1_dedns"), QStringLiteral("Standard"));
            setCaption(p, QStringLiteral("qrh1_odedns"), QStringLiteral("Sundry"));
            setCaption(p, QStringLiteral("qrh2_dedns"), QStringLiteral("Dedns"));
            setCaption(p, QStringLiteral("qrh2_odedns"), QStringLiteral("Dedns"));
            showElement(p, QStringLiteral("qrh1_dedns"), true);
            showElement(p, QStringLiteral("qrh1_odedns"), true);
            showColumn(p, QStringLiteral("nssae"), false);
            showColumn(p, QStringLiteral("nece"), false);
        }
        if (!showPaye) showColumn(p, QStringLiteral("paye"), false);
        // 6.
        approvalBlock(p);
        showColumn(p, QStringLiteral("negall"), false);
        setCaption(p, QStringLiteral("qrlpmethod"), payMethodCaption());
        // The negative-pay column appears in report 2 when the lookup reports a find. The request
        // and the answer both travel through the context: c7ppt and dedncode go in, foundflag
        // comes back, and the two inputs are left changed.
        if (c.reportno == 2) {
            c.c7ppt = QStringLiteral("999");
            c.dedncode = 97;
            a325rdcontrol();
            if (c.foundflag == Y) showColumn(p, QStringLiteral("negall"), true);
        }
        // 7.
        one->open();
        // Rows are opened before the layout is selected, and the print selection names the outer
        // group band.
        if (sheet)
            one->selectSpreadsheet(one->QuickRep2);
        else
            one->selectPrinted(one->QuickRep1, QStringLiteral("dtbppt"));
    } else if (hpe) {
        setCaption(hpe->QuickRep1, QStringLiteral("qrldaysleft"), r.daysleftcaption);
        setCaption(hpe->QuickRep1, QStringLiteral("qrlcrossrate"), crossRateCaption(QStringLiteral("##,###,##0.####")));
        // These names must match the columns of the form's constructor, because a mask for an
        // unknown name is dropped without notice. The sheet keeps its fixed two decimals.
        for (const char* col : {"netsal", "earnings", "gross", "grossround", "roundall", "taxable", "alldedns", "rtgsgross", "rtgspaye",
                                "rtgsnet", "nstgr", "nstdedns", "nstpaye", "nstnet"})
            setColumnMask(hpe->QuickRep1, QString::fromLatin1(col), r.amountmask);
        approvalBlock(hpe->QuickRep1);
        hpe->open();
        if (sheet)
            hpe->selectSpreadsheet(hpe->QuickRep2);
        else
            hpe->selectPrinted(hpe->QuickRep1, QStringLiteral("dtbppt"));
    } else if (nst) {
        // The cost order applies to print alone, and needs both the user's choice and the company
        // switch. The same flag decides which rows are built and which layout is selected, so the
        // two cannot disagree.
        const bool byCost = !sheet && r.costorder == Y && c.q1flag87 == Y;
        // Both printed layouts are prepared although one is sent out, which keeps the choice
        // between them in one place below.
        for (const LayoutPtr& p : {nst->QuickRep1, nst->QuickRep3}) {
            setCaption(p, QStringLiteral("qrldaysleft"), r.daysleftcaption + currcaption);
            setCaption(p, QStringLiteral("qrlpmethod"), payMethodCaption());
            for (const Col& col : nstPrintedCols()) setColumnMask(p, col.name, r.amountmask);
            approvalBlock(p);
        }
        // The pay-point layout shows the rate in period mode A and hides the label otherwise. The
        // cost-centre layout shows it in every mode.
        setCaption(nst->QuickRep1, QStringLiteral("qrlcrossrate"), c.periodmode == QLatin1String("A") ? crossRateCaption() : QString());
        showElement(nst->QuickRep1, QStringLiteral("qrlcrossrate"), c.periodmode == QLatin1String("A"));
        setCaption(nst->QuickRep3, QStringLiteral("qrlcrossrate3"), crossRateCaption());
        nst->open(byCost);
        if (sheet)
            nst->selectSpreadsheet(nst->QuickRep2);
        else if (byCost)
            nst->selectPrinted(nst->QuickRep3, QStringLiteral("dtbppt"));
        else
            nst->selectPrinted(nst->QuickRep1, QStringLiteral("dtbppt"));
        if (c.compositeflag == Y && !sheet) r.comprep2 = r.currep;
    } else {
        return false;
    }
    // 8./9. Headings and output; a protected spreadsheet is replaced and left read-only.
    const bool out = sheet && r.protectexcel == Y ? protectedSheetOutput() : n114pdatehds();
    // 10. The cost-centre filter of the cost order is cleared; the connection stays open (a run's
    // cursors and transaction stay as they are).
    if (c.q1flag87 == Y && r.costorder == Y) dm().qvcosttbl.setFiltered(false);
    // The result is that of the output itself, held back until the cost filter has been lifted.
    return out;
}

// Works on the form that createqvqbsummcost made and frees it at the end, so each run needs a
// newly created form.
bool prepsummarycost()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    SummaryForms& forms = summaryforms();
    Tqvqbsummcost* form = forms.qvqbsummcost.get();
    if (!form) return false;
    const bool sheet = c.printmode == QLatin1String("E");
    // A shorter text than in the payroll summary: a final FDS run is named without semester or
    // currency.
    const QString days = c.c3finalfds != Y ? QStringLiteral("Pay Days Left ") + QString::number(c.c2pdaysleft) : QStringLiteral("Final FDS Run");
    setCaption(form->QuickRep1, QStringLiteral("qrldaysleft"), days);
    setCaption(form->QuickRep3, QStringLiteral("qrldaysleft3"), days);
    setCaption(form->QuickRep1, QStringLiteral("qrlcrossrate"), crossRateCaption());
    setCaption(form->QuickRep3, QStringLiteral("qrlcrossrate"), crossRateCaption());
    approvalBlock(form->QuickRep1);
    approvalBlock(form->QuickRep3);
    r.headingmode = N;
    form->open();
    // Two switches choose among four report objects: two currencies give QuickRep4 as a sheet or
    // QuickRep3 in print, one currency gives QuickRep1 in print or QuickRep2 as a sheet.
    if (sheet && r.combinedcurr == Y)
        form->selectSpreadsheet(form->QuickRep4, QStringLiteral("4"));
    else if (r.combinedcurr == Y)
        form->selectPrinted(form->QuickRep3, QStringLiteral("dtbcost"));
    else if (!sheet)
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    else
        form->selectSpreadsheet(form->QuickRep2);
    const bool out = n114pdatehds();
    // The rows belong to the form, so it may go only after the output call above has returned.
    forms.qvqbsummcost.reset();   // freed by its preparer
    return out;
}

bool preppersonnelsummary()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    Tqvqbpersonnel* form = summaryforms().qvqbpersonnel.get();
    if (!form) return false;
    r.headingmode = N;
    // Turning the footer off is enough. The pay-point header of the sheet has no height and the
    // company totals are a separate band.
    if (rep::Band* b = form->QuickRep2->findBand(QStringLiteral("qrptotal"))) b->enabled = r.ppttotals == Y;
    approvalBlock(form->QuickRep1);
    form->open();
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    return n114pdatehds();
}

// ---------------------------------------------------------------------------------------------
// Openers

bool printpayrollsummary()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // Runs before combinedcurr is tested, so the layout choice rests on the currency set-up of
    // this run.
    prepcurrentcurrency();
    r.protectexcel = N;
    // This switch comes first: with q1flag41 at Y the combined RTGS and US$ layout is used
    // whatever combinedcurr says. After that the currency setting decides between the one-currency
    // and the two-currency form.
    if (c.q1flag41 == Y)
        createqvqbhpesummary();
    else if (r.combinedcurr != Y)
        createqvqbsummary();
    else
        createqvqbnstsummary();
    return preppayrollsummary();
}

// The order is fixed: currency set-up, then a new form, then the preparer, which returns false if
// no form is there.
bool printsummcost()
{
    prepcurrentcurrency();
    createqvqbsummcost();
    return prepsummarycost();
}

bool printpersonnel()
{
    createqvqbpersonnel();
    return preppersonnelsummary();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
using reportshared::twoCurrencies;
} // namespace

void summaryaccum()
{
    // Adds one period's amounts to the employee's numbered row sums and selects him once a sum is
    // not zero. Rows 5 to 12 hold the US$ side and rows 1 to 3 and 13 to 17 the local side. The
    // tests read the sums so far, not the amount just added.
    const Context& c = ctx();
    const QString mode = reportshared::modeOf(ctx().viewperiod);
    // Net time is kept in row 18, outside the loop at the end, so time alone does not select an
    // employee.
    row(18) += amt(Amt::nettime);
    if (twoCurrencies(mode)) {
        row(5) += amt(Amt::nstsal);
        row(6) += amt(Amt::nstallow);
        row(7) += amt(Amt::nstben);
        row(8) += amt(Amt::nstgr);
        row(9) += amt(Amt::nstdedns);
        row(10) += amt(Amt::nstodedns);
        row(11) += amt(Amt::nstpaye);
        row(12) += amt(Amt::nstnet);
        if (row(5) != 0 || row(6) != 0 || row(7) != 0 || row(8) != 0 || row(11) != 0 || row(12) != 0)
            select();
    }
    // When the period's mode is A and the run's is neither A nor N, the ordinary amounts are added
    // to the US$ rows and the local rows are left as they are. A gross of 500 from such a period
    // goes into row 8, not row 2.
    if (c.periodmode != QLatin1String("A") && c.periodmode != N && mode == QLatin1String("A")) {
        row(5) += amt(Amt::netsal);
        row(6) += amt(Amt::earnings);
        row(7) += amt(Amt::ben);
        row(8) += amt(Amt::gross);
        row(9) += amt(Amt::dedns);
        row(10) += amt(Amt::odedns);
        row(11) += amt(Amt::paye);
        row(12) += amt(Amt::t1net);
        if (row(8) != 0 || row(5) != 0 || row(11) != 0 || row(12) != 0)
            select();
    } else {
        row(1) += amt(Amt::netsal);
        row(3) += amt(Amt::earnings);
        row(2) += amt(Amt::gross);
        row(17) += amt(Amt::ben);
        // In a period of both currencies the local PAYE and deductions are read from their own
        // rtgs and rt amounts; in other periods the ordinary amounts serve. Salary, allowances,
        // gross, benefits and net come from the same amounts either way.
        if (twoCurrencies(mode)) {
            row(13) += amt(Amt::rtgspaye);
            row(14) += amt(Amt::rtdedns);
            row(15) += amt(Amt::rtodedns);
        } else {
            row(13) += amt(Amt::paye);
            row(14) += amt(Amt::dedns);
            row(15) += amt(Amt::odedns);
        }
        row(16) += amt(Amt::t1net);
    }
    // This covers what the narrower tests above leave out: an employee whose only figure is a
    // deduction in row 9 or 10 is still selected. It stops at the first sum that is not zero.
    for (int k = 1; k <= 17; ++k)
        if (row(k) != 0) {
            select();
            break;
        }
}

// Report 2 over a range: the pay points that still have staff are printed.
void staffedPayPointsSelection()
{
    // The steps share the context, so their order matters. filtertext is emptied before the
    // employee range and again before the transaction filter, so that neither builds on text left
    // by the step before it.
    Context& c = ctx();
    c.staffscope = QStringLiteral("P");
    commonrun().pptused = n601pptsused();
    e07okppt999();
    c.filtertext.clear();
    e39emplprange();
    c.filtertext.clear();
    z31tranpfilter();
}

// Report 2 over a range: the year's staff per pay point, posted to the pay points.
void postYearStaff()
{
    // The filter text is replaced by one for the whole company while the counts are posted, so the
    // pay-point filter is applied a second time at the end.
    Context& c = ctx();
    e01filterppt();
    e00readppts();
    n531countytdstaff();
    // Every pay point of the company takes its count, the company-total row the whole.
    c.filtertext = withCompany(QString(), QStringLiteral("p1"));
    e13pptstring();
    e310postpptcount();
    e01filterppt();
}

// Report 45 of the current period: the current payroll summary of the employees who left before
// the viewed year. The pay-master list the summary reads is narrowed to them while it runs and
// given back its own filter after.
bool leaversummaryopen()
{
    Context& c = ctx();
    // Counted before anything is changed, so an empty run ends with a message and the table's
    // filter untouched. An end year of 0 is not a leaver, and the year must lie before the viewed
    // one: viewing 2024 takes 2023 and earlier.
    const int leavers = dm().ibquorin
                            .scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = ? and p5number <> '99999' and p5endyr <> 0 "
                                                   "and p5endyr < ?"),
                                    {c.c2comp, c.viewyear})
                            .toInt();
    if (leavers == 0) {
        dialogs().message(kNoInformationToPrint);
        return false;
    }
    // The summary reads its employees through this shared table, so its filter text and its on-off
    // state are both saved. Restoring the text alone could leave a filter active that was off
    // before.
    Table& pm = dm().qvpmastertbl;
    const QString filter = pm.filter();
    const bool filtered = pm.filtered();
    applyFilter(&pm, withCompany(leaverFilterText(c.viewyear), QStringLiteral("p5")));
    const bool out = printpayrollsummary();
    // Filtering is switched off while the old text goes back, and its former state is set last.
    // The restore runs whether or not the print succeeded.
    pm.setFiltered(false);
    pm.setFilter(filter);
    pm.setFiltered(filtered);
    return out;
}

bool costcentreopen()
{
    // The summary reads the centre members from qvcmaster and the centres through the filtered
    // cost table, so both steps come before printsummcost.
    f200createcmaster();
    e17filtercost();
    return printsummcost();
}

} // namespace qv
