/*
 * Turns the user report definition in hand into its output, printed or as a file, either from the
 * marked work rows or from employees passed in directly. outputUserReport rebuilds the field
 * catalogue, loads the allowance tables, derives the column headings and then takes one of four
 * routes by row source and print mode. Direct employees are reshaped into in-memory rows, with one
 * set of fields for the file and another for the printed page, and the layouts find their values
 * by those field names. A printed form stays in the session after the run. The print mode in the
 * context is changed for the run and put back at the end.
 */
#include "reports/user/userreportout.h"

#include "common/codereads.h"
#include "common/context.h"
#include "common/session.h"
#include "common/text.h"
#include "common/textfield.h"
#include "reports/engine/engineframe.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportheads.h"
#include "reports/user/userfields.h"
#include "reports/user/userreportrun.h"
#include "reports/engine/workrowframe.h"

#include "db/qvdtmscr.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QLocale>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

// Column types as a definition stores them. Type 5 has no constant: blankColumn treats it, and any
// number outside 1 to 10, as a blank column.
constexpr int kUserOutAllowance = 1, kUserOutDeduction = 2, kUserOutCompany = 3, kMaster = 4, kDates = 6, kUserOutTimeWorked = 7, kUserOutUniform = 8, kUserOutPayTotal = 9,
              kUserOutCalculated = 10;
const QString kAmountMask = QStringLiteral("###,###,###.##");
const QString kUserOutCountMask = QStringLiteral("##,##0");

// Types whose value is a text. They get text elements in the layouts and kind "T" in a file, and
// they are left out of the totals.
bool textColumn(int type) { return type == kMaster || type == kDates || type == kUserOutUniform; }

// A single-column definition (types "S" and "T", or a re-import export) starts its first column at
// 75, the name narrowed to fit before it; its other columns follow as usual.
bool singleColumn(const UserReportDef& def)
{
    return def.reptype == QLatin1String("S") || def.reptype == QLatin1String("T") || reportdefvars().singlecolumn == QLatin1String("Y");
}
// Goes together with nameWidth, as the name starts at 42: 42 + 80 ends at 122, just before 125,
// and 42 + 30 ends at 72, just before 75. A change to one needs a change to the other.
double firstLeft(const UserReportDef& def) { return singleColumn(def) ? 75 : 125; }
double nameWidth(const UserReportDef& def) { return singleColumn(def) ? 30 : 80; }
bool blankColumn(int type) { return type < kUserOutAllowance || type > kUserOutCalculated || type == 5; }

// Owns the rows and the layout of one printed run. The layout has a plain pointer to the rows, so
// the two are kept together here.
struct UserReportForm : LayoutForm {
    explicit UserReportForm(const QString& name = QStringLiteral("Tqvexreport")) : LayoutForm(name) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};
// Kept with the session, so that the form outlives the call that made it. Putting in a new form
// destroys the one before.
struct UserReportForms {
    std::unique_ptr<UserReportForm> form;
};

// This company's pay-point descriptions by code, as a work row's join gives them (the padding the
// server adds taken off the end).
QHash<QString, QString> pptDescriptions()
{
    // Both code and description lose their trailing blanks, so a code that is read as "01  " is
    // found under "01". A code that is not in the table gives an empty description.
    QHash<QString, QString> descs;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {ctx().c2comp});
    while (q.next())
        descs.insert(withoutTrailingBlanks(q.value(0).toString()), withoutTrailingBlanks(q.value(1).toString()));
    return descs;
}

// A direct run's employees as the spreadsheet reads a work row.
std::unique_ptr<rep::MemoryRows> directSheetRows(const UserDirectRows& direct)
{
    // Going through userCsvFields() keeps the values in the order of the names. The digits after a
    // prefix are the column number: p5field3 takes texts[3], p5amt12 takes values[12] and x9 takes
    // texts[9], so both arrays are used from 1.
    const QStringList fields = userCsvFields();
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const QHash<QString, QString> descs = pptDescriptions();
    for (const UserDirectEmployee& e : direct.employees) {
        QVariantList row;
        for (const QString& f : fields) {
            // A field that matches none of these tests, such as m1idno, gets an empty value in the
            // last branch. The row thus still has one value per name and the later ones do not
            // slip.
            if (f == QLatin1String("p5ppt"))
                row << e.ppt;
            else if (f == QLatin1String("p5number"))
                row << e.number;
            else if (f == QLatin1String("p5name"))
                row << e.name;
            else if (f == QLatin1String("p5firstname"))
                row << e.first;
            else if (f == QLatin1String("p1desc"))
                row << descs.value(e.ppt);
            else if (f.startsWith(QLatin1String("p5field")))
                row << e.texts[size_t(f.mid(7).toInt())];
            else if (f.startsWith(QLatin1String("p5amt")))
                row << double(e.values[size_t(f.mid(5).toInt())]);
            else if (f.startsWith(QLatin1Char('x')))
                row << e.texts[size_t(f.mid(1).toInt())];
            else
                row << QVariant();
        }
        rows->append(row);
    }
    return rows;
}

} // namespace

// Gives each column an upper and a lower heading word, indexed from 1 like the definition's
// columns. The lower word starts as the definition's own headline; the cases below decide by
// column type whether it stands or is replaced.
UserColumnHeads userColumnHeads(const UserReportDef& def)
{
    UserColumnHeads h;
    const Context& c = ctx();
    const UserFieldCatalogue& cat = userfields();
    // A monthly report has the months as its columns, whatever the definition lists: lower words 1
    // to 12 are month names and the rest stay empty. A name missing from the context falls back to
    // Qt's short English one, "Jan" for month 1.
    if (def.reptype == QLatin1String("A")) {
        for (int m = 1; m <= 12; ++m)
            h.lower[size_t(m)] = !c.shortmonths[size_t(m)].isEmpty() ? c.shortmonths[size_t(m)] : QLocale::c().monthName(m, QLocale::ShortFormat);
        return h;
    }
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        const int code = col.code;
        QString upper, lower = col.headline1;
        switch (col.fieldtype) {
        case kUserOutAllowance:
            // Allowance 7 is headed "Allow 7" over its description. If the code lies outside the
            // table, the definition's headline stays as the lower word.
            upper = QStringLiteral("Allow ") + QString::number(code);
            if (code >= 0 && code < int(c.allowdesc.size()))
                lower = c.allowdesc[size_t(code)];
            break;
        case kUserOutDeduction:
        case kUserOutCompany:
            upper = QStringLiteral("Dedn ") + QString::number(code);
            // The code's description, as an allowance column shows its own (the code is above).
            if (code >= 0 && code < int(c.dedndesc.size()))
                lower = c.dedndesc[size_t(code)];
            break;
        case kUserOutPayTotal:
            // The catalogue's words replace the headline even when the definition has one: code 2
            // gives "Net" over "Salary", and code 1 an empty line over "Salary".
            if (code >= 1 && code <= kPayTotalFields) {
                upper = cat.totals[size_t(code)].upper;
                lower = cat.totals[size_t(code)].lower;
            }
            break;
        case kMaster:
            // For master, date, uniform and time-worked columns the definition's headline wins,
            // and the default only fills an empty one. The range test keeps a code from reading
            // beyond the catalogue array.
            if (lower.isEmpty() && code >= 1 && code <= kMasterFields)
                lower = cat.master[size_t(code)].name;
            break;
        case kDates:
            if (lower.isEmpty() && code >= 1 && code <= kDateFields)
                lower = cat.dates[size_t(code)].heading;
            break;
        case kUserOutUniform:
            if (lower.isEmpty() && code >= 1 && code <= kUniformFields)
                lower = cat.uniform[size_t(code)].name;
            break;
        case kUserOutTimeWorked:
            if (lower.isEmpty())
                lower = QStringLiteral("Time Worked");
            break;
        // Calculated and blank columns have no default, so they show the definition's headline
        // alone.
        default:
            break;
        }
        h.upper[size_t(n)] = upper.trimmed();
        h.lower[size_t(n)] = lower.trimmed();
    }
    return h;
}

// Builds the printed page over the work rows: page heading, column headings, one detail line per
// employee, and the bands of addPptBands for the amount fields. Columns are set from left to right
// by their widths until the page is full. userDirectLayout also calls this, for the page heading.
rep::LayoutPtr userReportLayout(const UserReportDef& def, const UserColumnHeads& heads, int colcount, bool newPage)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // h, ch and d below are references into this vector and stay in use while further bands are
    // added. Reserving the space keeps the bands from being moved, which would leave those
    // references dangling, so the number must not fall below the number of bands.
    l->bands.reserve(10);
    l->page.landscape();
    l->title = def.repname;
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const bool monthly = def.reptype == QLatin1String("A");
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 72);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(7);
    h.add(Element::label(QStringLiteral("qrlyear"), 130, 0, QString(), 80));
    h.add(Element::label(QStringLiteral("qrlcomp"), 220, 0, QString(), 260)).bold();
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 14, QString(), 120));
    h.add(Element::label(QStringLiteral("qrlheading"), 220, 14, QStringLiteral("Client Reports"), 160)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 200, 14,
                         QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                             + QTime::currentTime().toString(QStringLiteral("hh:mm")),
                         200))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QString(), 120));
    h.add(Element::label(QStringLiteral("qrlname"), 130, 28, def.repname, 250)).bold();
    h.add(Element::label(QStringLiteral("qrlupdates"), 390, 28, QString(), 100));
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 28, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlpptrange"), 0, 42, QString(), 200));
    const Context& c = ctx();
    const QString t = def.reptype;
    // Only types "P", "Y" and "A" name periods: a "Y" report over periods 3 to 7 shows "YTD from
    // Period 3 to 7". Other types are described by p7flag87 instead.
    const QString gen = t == QLatin1String("P")                               ? QStringLiteral("Single Period ") + QString::number(c.fromperiod)
                        : t == QLatin1String("Y") || t == QLatin1String("A") ? QStringLiteral("YTD from Period ") + QString::number(c.fromperiod)
                                                                                  + QStringLiteral(" to ") + QString::number(c.toperiod)
                        : c.p7flag87 == QLatin1String("Y") ? QStringLiteral("Before Pay Generation")
                                                           : QStringLiteral("After Pay Generation");
    h.add(Element::label(QStringLiteral("qrlgen"), 220, 42, gen, 200));
    h.add(Element::label(QStringLiteral("qrlmanrange"), 430, 42, QString(), 200));

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    ch.add(Element::label(QStringLiteral("qrlemployee"), 0, 0, QStringLiteral("Employee"), 60)).bold();
    ch.add(Element::label(QStringLiteral("qrlnumber"), 0, 12, QStringLiteral("Number"), 40)).bold();
    ch.add(Element::label(QStringLiteral("qrlempname"), 42, 12, QStringLiteral("Name"), nameWidth(def))).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), 40));
    d.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("p5fullname"), nameWidth(def)));
    // Two parallel lists: sums holds the fields to be totalled and lefts the position of each
    // one's column. They have to grow together so that a total stands under its own column.
    QStringList sums;
    QList<double> lefts;
    double left = firstLeft(def);
    // The monthly columns all share the width of the definition's first column, or 60 when that
    // has none.
    const double column1 = def.column[1].width > 0 ? def.column[1].width : 60;
    for (int n = 1; n <= std::min(colcount, 13); ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        // A blank column takes no space, so the ones after it move left. The numbering does not
        // close up: column 4 keeps the names qrlhd4 and qrdamt4 even when column 3 is blank.
        const bool blank = !monthly && blankColumn(col.fieldtype);
        const double w = monthly ? column1 : col.width > 0 ? col.width : 60;
        if (blank)
            continue;
        // Stops at the first column that does not fit, even if a narrower one follows. Starting
        // from 125 with widths of 55, the columns begin at 125, 185 and 245, with a gap of 5
        // between them.
        if (left + w > width)
            break;   // the page holds no more columns
        ch.add(Element::label(QStringLiteral("qrlhd%1").arg(n), left, 0, heads.upper[size_t(n)], w)).right().bold();
        ch.add(Element::label(QStringLiteral("qrlhead%1").arg(n), left, 12, heads.lower[size_t(n)], w)).right().bold();
        if (!monthly && textColumn(col.fieldtype)) {
            // A work row holds texts for columns 1 to 8 only, so there is no p5field to print for
            // a later one.
            if (n <= 8)
                d.add(Element::text(QStringLiteral("qrdamt%1").arg(n), left, 0, QStringLiteral("p5field%1").arg(n), w));
        } else {
            const QString field = QStringLiteral("p5amt%1").arg(n);
            d.add(Element::number(QStringLiteral("qrdamt%1").arg(n), left, 0, field, kAmountMask, w)).right();
            sums << field;
            lefts << left;
        }
        left += w + 5;
    }
    // Comes after the loop because it needs the complete lists of amount fields and positions.
    addPptBands(*l, QStringLiteral("dtbppt"), sums, lefts, 60, newPage, false);
    return l;
}

namespace {

// Gives a text for any number, 0 and below included. userDirectLayout depends on that, as it takes
// an empty caption to mean that the row has no period line.
QString periodCaption(int period) { return period > 0 ? QStringLiteral("Period ") + QString::number(period) : QStringLiteral("Current"); }

// A column of the direct layout that prints amounts: pay totals and calculated columns (and any
// other amount column, which a direct run leaves at 0).
bool amountColumn(int type) { return !textColumn(type) && !blankColumn(type); }

} // namespace

// Flattens each employee into one row per period line. The employee's values (eN) and texts (tN)
// are repeated on all of his rows and only vN differs from line to line, so whatever adds up eN
// has to use the row marked by "first" alone.
std::unique_ptr<rep::MemoryRows> userDirectRows(const UserDirectRows& direct)
{
    // The values below are put together in this same order: six fixed fields, then eN, tN and vN
    // for each column in turn. The two have to be changed together.
    QStringList fields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5fullname"),
                       QStringLiteral("first"), QStringLiteral("line")};
    for (int n = 1; n <= kReportColumns; ++n)
        fields << QStringLiteral("e%1").arg(n) << QStringLiteral("t%1").arg(n) << QStringLiteral("v%1").arg(n);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const QHash<QString, QString> descs = pptDescriptions();
    for (const UserDirectEmployee& e : direct.employees) {
        const QString full = (e.first.isEmpty() ? e.name : e.name + QStringLiteral(", ") + e.first);
        // An employee without lines still gets one row, so that he is printed and counted. Its
        // caption is empty and its vN are 0.
        const size_t lines = std::max<size_t>(1, e.lines.size());
        for (size_t i = 0; i < lines; ++i) {
            // With three lines, "first" is 1, 0 and 0 over the employee's rows, so summing it
            // gives 1 for each employee.
            QVariantList row{e.ppt, descs.value(e.ppt), e.number, full, i == 0 ? 1 : 0,
                             e.lines.empty() ? QString() : periodCaption(e.lines[i].first)};
            for (int n = 1; n <= kReportColumns; ++n)
                row << double(e.values[size_t(n)]) << e.texts[size_t(n)]
                    << (e.lines.empty() ? 0.0 : double(e.lines[i].second[size_t(n)]));
            rows->append(row);
        }
    }
    return rows;
}

// Lays out a direct run in nested groups: pay point, then employee, then one detail line per
// period. Texts stand on the employee's heading line, period amounts on the detail lines, and the
// totals follow in the employee, pay point and company bands.
rep::LayoutPtr userDirectLayout(const UserReportDef& def, const UserColumnHeads& heads, int colcount, bool newPage)
{
    // The page heading of the work-row layout, its bands replaced.
    rep::LayoutPtr l = userReportLayout(def, heads, colcount, newPage);
    std::vector<rep::Band> keep;
    for (rep::Band& b : l->bands)
        if (b.kind == BandKind::PageHeader)
            keep.push_back(b);
    l->bands = std::move(keep);
    // The assignment above replaced the vector and with it the space reserved earlier. The page
    // heading and the seven bands added here make eight, and references to them are used until the
    // end of the function.
    l->bands.reserve(10);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString money = QStringLiteral("##,###,###,##0.00");
    const QString count = QStringLiteral("##,##0");
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    ch.add(Element::label(QStringLiteral("qrlemployee"), 0, 0, QStringLiteral("Employee"), 60)).bold();
    ch.add(Element::label(QStringLiteral("qrlnumber"), 0, 12, QStringLiteral("Number"), 40)).bold();
    ch.add(Element::label(QStringLiteral("qrlempname"), 42, 12, QStringLiteral("Name"), nameWidth(def))).bold();

    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gp.groupField = QStringLiteral("p5ppt");
    gp.forceNewPage = newPage;
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 30)).bold();
    gp.add(Element::text(QStringLiteral("qrdp1desc"), 84, 2, QStringLiteral("p1desc"), 200)).bold();
    rep::Band& ge = l->addBand(QStringLiteral("dtbemployee"), BandKind::GroupHeader, 12);
    // Pay point and number together form the key, so the same number at the end of one pay point
    // and the start of the next still begins a new employee.
    ge.groupKey = [](const rep::RowSource& r) { return QVariant(r.value(QStringLiteral("p5ppt")).toString() + QLatin1Char('/') + r.value(QStringLiteral("p5number")).toString()); };
    ge.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), 40));
    ge.add(Element::text(QStringLiteral("qrdname"), 42, 0, QStringLiteral("p5fullname"), nameWidth(def)));
    rep::Band& d = l->addBand(QStringLiteral("dtbtran"), BandKind::Detail, 12);
    // An empty caption marks the single row of an employee without lines; neither the caption nor
    // the amounts of that row are printed.
    const rep::RowTest hasLine = [](const rep::RowSource& r) { return !r.value(QStringLiteral("line")).toString().isEmpty(); };
    d.add(Element::text(QStringLiteral("qrdperiod"), 42, 0, QStringLiteral("line"), 80)).when(hasLine);
    rep::Band& fe = l->addBand(QStringLiteral("qrbempfooter"), BandKind::GroupFooter, 14);
    // Ties the footer to its group header by band name, so this has to equal the name given to
    // addBand above.
    fe.footerOf = QStringLiteral("dtbemployee");
    fe.add(Element::label(QStringLiteral("qrlemptotal"), 42, 1, QStringLiteral("Employee Total"), 80));
    rep::Band& fp = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 30);
    fp.footerOf = QStringLiteral("dtbppt");
    fp.add(Element::label(QStringLiteral("qrlppttotals"), 0, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    fp.add(Element::label(QStringLiteral("qrlpptcount"), 0, 16, QStringLiteral("Employees Printed"), 80));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 16, QStringLiteral("Employees Printed"), 80));
    // An employee is counted, and his figures added, on his first row only.
    auto firstOnly = [](const QString& field) {
        // An employee with three lines and 100 in e1 gives 100, 0 and 0 here, so a sum adds 100
        // and not 300. The field name is captured by value because the layout keeps the function
        // after this one has returned.
        return [field](const rep::RowSource& r) {
            return QVariant(r.value(QStringLiteral("first")).toInt() == 1 ? r.value(field).toDouble() : 0.0);
        };
    };
    // Adds up "first" instead of counting rows, since a plain count would give the number of
    // period lines and not of employees.
    Element pc = Element::sum(QStringLiteral("qrcpptcount"), 82, 16, QStringLiteral("first"), count, 40);
    fp.add(pc);
    Element cc = Element::sum(QStringLiteral("qrcempcount"), 82, 16, QStringLiteral("first"), count, 40);
    s.add(cc);

    const bool monthly = def.reptype == QLatin1String("A");
    const double column1 = def.column[1].width > 0 ? def.column[1].width : 60;
    double left = firstLeft(def);
    // Columns are placed by the same rules as in userReportLayout: blank ones take no space, and
    // the first one that does not fit ends the loop.
    for (int n = 1; n <= std::min(colcount, 13); ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        const double w = monthly ? column1 : col.width > 0 ? col.width : 60;
        if (!monthly && blankColumn(col.fieldtype))
            continue;
        if (left + w > width)
            break;   // the page holds no more columns
        ch.add(Element::label(QStringLiteral("qrlhd%1").arg(n), left, 0, heads.upper[size_t(n)], w)).right().bold();
        ch.add(Element::label(QStringLiteral("qrlhead%1").arg(n), left, 12, heads.lower[size_t(n)], w)).right().bold();
        // A text belongs to the employee and not to a period, so it goes into his header band and
        // is printed once, however many lines follow.
        if (!monthly && !amountColumn(col.fieldtype)) {
            ge.add(Element::text(QStringLiteral("qrdamt%1").arg(n), left, 0, QStringLiteral("t%1").arg(n), w));
        } else {
            // The detail lines print vN while all three totals are built from eN. The employee
            // total is therefore the employee's own value and not a sum of the lines printed above
            // it.
            const QString v = QStringLiteral("v%1").arg(n), e = QStringLiteral("e%1").arg(n);
            d.add(Element::number(QStringLiteral("qrdamt%1").arg(n), left, 0, v, kAmountMask, w)).right().when(hasLine);
            Element emp = Element::sum(QStringLiteral("qremp%1").arg(n), left, 1, e, kAmountMask, w);
            emp.computed(firstOnly(e));
            fe.add(emp).right();
            Element ppt = Element::sum(QStringLiteral("qrgamt%1").arg(n), left, 2, e, money, w);
            ppt.computed(firstOnly(e));
            fp.add(ppt).right();
            Element co = Element::sum(QStringLiteral("qrsamt%1").arg(n), left, 2, e, money, w);
            co.computed(firstOnly(e));
            s.add(co).right();
        }
        left += w + 5;
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(75, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(92, QLatin1Char('*')),
                         width))
        .centre();
    return l;
}

// Carries the definition over to the file form, whose arrays count from 0: column 9 here becomes
// index 8 there. Blank columns stay in the file as text columns, so the later ones keep their
// places.
UserCsvDef userCsvDef(const UserReportDef& def, const UserColumnHeads& heads)
{
    UserCsvDef u;
    u.reportno = def.exportno;
    u.name = def.repname;
    const bool monthly = def.reptype == QLatin1String("A");
    for (int n = 1; n <= kUserCsvColumns; ++n) {
        const ReportColumnDef& col = def.column[size_t(n)];
        // One heading line in a file: both words of the printed pair.
        u.heads[size_t(n - 1)] = (heads.upper[size_t(n)] + QLatin1Char(' ') + heads.lower[size_t(n)]).trimmed();
        // A monthly report has twelve amount columns; its columns 13 to 15 stay empty.
        const bool amount = monthly ? n <= 12 : !(textColumn(col.fieldtype) || blankColumn(col.fieldtype));
        u.kinds[size_t(n - 1)] = amount ? QStringLiteral("A") : QStringLiteral("T");
        u.codes[size_t(n - 1)] = col.code;
        // Only open() uses a source, to build its select list. With direct rows the texts of
        // columns 9 to 15 are already in x9 to x15.
        if (!amount && n > 8)
            u.sources[size_t(n - 1)] = userTextField(col);
    }
    return u;
}

bool outputUserReport(const UserOutputOptions& o)
{
    Context& c = ctx();
    const UserReportDef& def = userreportdef();
    // The order counts: userColumnHeads reads the names in the catalogue and the allowance
    // descriptions, so both have to be ready before it is called.
    h12userfields();
    ensureAllowTables();
    const UserColumnHeads heads = userColumnHeads(def);
    // The mode is passed to the routes through the context, and the file route overwrites it with
    // "E". The caller's mode is held here so that it can be put back.
    const QString heldMode = c.printmode;
    c.printmode = o.printmode;
    bool out = false;
    // The employees come with the options, so this route uses the form of previewusercsv that
    // takes finished rows and does not read the marked work rows.
    if (o.direct && o.printmode == QLatin1String("E")) {
        out = previewusercsv(userCsvDef(def, heads), directSheetRows(*o.direct));
    } else if (o.direct) {
        // The direct-layout form, kept like the runner's own until the next run.
        UserReportForms& forms = currentSession().kept<UserReportForms>();
        // Replaces the form of an earlier printed run, and its rows and layout go with it. The new
        // one remains in the session after this function returns.
        forms.form = std::make_unique<UserReportForm>(QStringLiteral("Tqvexrpreview"));
        UserReportForm& form = *forms.form;
        form.rows = userDirectRows(*o.direct);
        form.layout = userDirectLayout(def, heads, 13, o.newPage);
        // A plain pointer: form.rows has to stay in place for as long as the layout is used.
        form.layout->rows = form.rows.get();
        startHeadingMode();
        ReportVars& r = repvars();
        r.headingmode = QStringLiteral("N");
        PlainTextField page;
        page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
        // page is a local whose address is lent to the report variables. It has to live through
        // n114pdatehds, and the pointer is cleared straight afterwards, before page goes out of
        // scope.
        r.newpagebox = &page;
        form.selectPrinted(form.layout, QStringLiteral("dtbppt"));
        out = n114pdatehds();
        r.newpagebox = nullptr;
    } else if (o.printmode == QLatin1String("E") || o.printmode == QLatin1String("I") || def.exportno == 33) {
        // Taken for both file modes, and for export number 33 in any mode, as prepusercsv selects
        // the extract sheet for it regardless. The pay point and employee ranges in the options
        // are not applied here: all marked rows of the company are written.
        out = previewusercsv(userCsvDef(def, heads));
    } else {
        UserReportForms& forms = currentSession().kept<UserReportForms>();
        forms.form = std::make_unique<UserReportForm>();
        UserReportForm& form = *forms.form;
        // The ranges narrow the work rows before the layout sees them, so the totals cover just
        // the employees that printedWorkRows hands back.
        FrameOptions range;
        range.fromppt = o.fromppt;
        range.toppt = o.toppt;
        range.firstemp = o.firstemp;
        range.lastemp = o.lastemp;
        form.rows = printedWorkRows(range);
        form.layout = userReportLayout(def, heads, c.printmode == QLatin1String("E") ? 15 : 13, o.newPage);
        form.layout->rows = form.rows.get();
        startHeadingMode();
        ReportVars& r = repvars();
        r.headingmode = QStringLiteral("N");
        PlainTextField page;
        page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Lent for the length of the call and cleared below, as in the direct route.
        r.newpagebox = &page;
        form.selectPrinted(form.layout, QStringLiteral("dtbppt"));
        out = n114pdatehds();
        r.newpagebox = nullptr;
    }
    // Reached by every route, because none of them returns early; a new one should set out and
    // fall through to here as well.
    c.printmode = heldMode;
    return out;
}

} // namespace qv
