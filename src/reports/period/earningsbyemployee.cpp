/*
 * Joins the company's earnings lines to the employees of the run and sends them out as a grouped
 * print or a flat spreadsheet. printytdearn constructs the form, whose constructor makes both
 * layouts, then calls open(), picks one layout by the print mode and hands over to n114pdatehds.
 * open() loads names, grades and lines into hashes first and only then walks the run's rows, so
 * the run's selection must already be in place. Both layouts read the same in-memory rows, which
 * the form owns.
 */
#include "reports/period/earningsbyemployee.h"
#include "reports/common/commonrun.h"

#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/engine/columnlayouts.h"
#include "reports/statutory/payelistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"
#include "codes/paypoints.h"
#include "employees/employeefilters.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::kMoney;
// Used for the quantity in the printed layout only; the spreadsheet formats quantities and money
// alike, without a thousands separator.
const QString kEarningsQty = QStringLiteral("##,##0.00");

using reportshared::trimmed;

// open() appends its values by position in exactly this order, while the layouts look them up by
// name. A field added, removed or moved here must be changed in the append as well. The last one,
// numberkey, is not printed; it only separates the employee groups.
const QStringList& earningsRowFields()
{
    static const QStringList f{QStringLiteral("p5ppt"),  QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                               QStringLiteral("p5firstname"), QStringLiteral("m1grade"), QStringLiteral("e2allow"), QStringLiteral("a1desc"),
                               QStringLiteral("e2qty"), QStringLiteral("e2amt"), QStringLiteral("e2ntsamt"), QStringLiteral("numberkey")};
    return f;
}

// One column table drives the headings, the detail line and the three levels of totals, so a
// column added to it appears aligned in all of them. With usd the table gains the e2ntsamt column;
// nothing else in the layout depends on it.
rep::LayoutPtr earningsPrintedLayout(bool usd, bool newPage)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kEarningsByEmployeeForm;
    l->page.landscape();
    // Room for more than the eight bands added below. The references to the footer bands are still
    // used after later bands have been added, so the storage must not move in between.
    l->bands.reserve(10);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Date and time are fixed when the layout is built, not when a page is printed.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 70);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 0, kEarningsByEmployeeTitle, 300)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlyear1"), 250, 28, QString(), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + time, 240));
    Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    struct Col {
        const char *name, *head, *field;
        double left, width;
        bool money;
    };
    // Each column starts 2 after the end of the one before: 250 + 40 + 2 = 292, 292 + 150 + 2 =
    // 444, 444 + 60 + 2 = 506, and 506 + 80 + 2 = 588 for the US$ column. The money flag selects
    // the number format and also the totals, which is why the quantity is not flagged and is
    // handled by name instead.
    std::vector<Col> cols{{"code", "Code", "e2allow", 250, 40, false},
                          {"desc", "Description", "a1desc", 292, 150, false},
                          {"qty", "Qty", "e2qty", 444, 60, false},
                          {"amt", "Amount", "e2amt", 506, 80, true}};
    if (usd)
        cols.push_back({"usd", "US$ Amount", "e2ntsamt", 588, 80, true});
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 16);
    ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 2, QStringLiteral("Number"), 40));
    ch.add(Element::label(QStringLiteral("qrhname"), 42, 2, QStringLiteral("Name"), 200));
    for (const Col& c : cols) {
        Element e = Element::label(QStringLiteral("qrh") + QLatin1String(c.name), c.left, 2, QString::fromLatin1(c.head), c.width);
        if (c.money || QLatin1String(c.name) == QLatin1String("qty"))
            e.alignment = 1;
        ch.add(e);
    }
    // The pay point group encloses the employee group. The footers further down refer to these two
    // bands by name through footerOf, so renaming a header band means renaming it there, and also
    // in printytdearn, which passes dtbppt when it selects the printed layout.
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gp.groupField = QStringLiteral("p5ppt");
    gp.forceNewPage = newPage;
    gp.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gp.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 30)).bold();
    gp.add(Element::text(QStringLiteral("qrdp1desc"), 84, 2, QStringLiteral("p1desc"), 200)).bold();
    rep::Band& ge = l->addBand(QStringLiteral("dtbemp"), BandKind::GroupHeader, 14);
    ge.groupField = QStringLiteral("numberkey");   // his stored number: "9" and "    9" are two employees
    ge.add(Element::text(QStringLiteral("qrdnumber"), 0, 1, QStringLiteral("p5number"), 40));
    ge.add(Element::text(QStringLiteral("qrdname"), 42, 1, QStringLiteral("p5name"), 100));
    ge.add(Element::text(QStringLiteral("qrdfirst"), 144, 1, QStringLiteral("p5firstname"), 70));
    ge.add(Element::text(QStringLiteral("qrdgrade"), 216, 1, QStringLiteral("m1grade"), 32));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    for (const Col& c : cols) {
        const QString f = QString::fromLatin1(c.field);
        const QString name = QStringLiteral("qrd") + QLatin1String(c.name);
        if (c.money)
            d.add(Element::number(name, c.left, 0, f, kMoney, c.width)).right();
        else if (f == QLatin1String("e2qty"))
            d.add(Element::number(name, c.left, 0, f, kEarningsQty, c.width)).right();
        else
            d.add(Element::text(name, c.left, 0, f, c.width));
    }
    rep::Band& fe = l->addBand(QStringLiteral("dtbempfooter"), BandKind::GroupFooter, 16);
    fe.footerOf = QStringLiteral("dtbemp");
    fe.add(Element::label(QStringLiteral("qrlemptotal"), 292, 1, QStringLiteral("Employee Total"), 150));
    rep::Band& fp = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 18);
    fp.footerOf = QStringLiteral("dtbppt");
    fp.add(Element::label(QStringLiteral("qrlppttotals"), 0, 2, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 34);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
    // Adds the same sum to the employee, pay point and company bands for each money column;
    // quantities get no total at any level.
    for (const Col& c : cols) {
        if (!c.money)
            continue;
        const QString f = QString::fromLatin1(c.field);
        fe.add(Element::sum(QStringLiteral("qre") + f, c.left, 1, f, kMoney, c.width)).right();
        fp.add(Element::sum(QStringLiteral("qrg") + f, c.left, 2, f, kMoney, c.width)).right();
        s.add(Element::sum(QStringLiteral("qrs") + f, c.left, 2, f, kMoney, c.width)).right();
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 18, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

// No group bands are added here: pay point and employee are repeated on each row instead. Columns
// are placed by the running index, so their order in the table is their order on the sheet. The
// quantity gets a number format but, not being flagged as money, is passed on as a column without
// that flag.
rep::LayoutPtr earningsSheetLayout(bool usd)
{
    rep::LayoutPtr l = sheetFrame(QStringLiteral("QuickRep2"), kEarningsByEmployeeTitle);
    struct Col {
        const char *name, *head, *field;
        bool money;
    };
    std::vector<Col> cols{{"ppt", "Pay Point", "p5ppt", false},    {"pptdesc", "Desc", "p1desc", false},   {"number", "Number", "p5number", false},
                          {"name", "Name", "p5name", false},       {"first", "First Name", "p5firstname", false}, {"grade", "Grade", "m1grade", false},
                          {"code", "Code", "e2allow", false},      {"desc", "Description", "a1desc", false}, {"qty", "Qty", "e2qty", false},
                          {"amt", "Amount", "e2amt", true}};
    if (usd)
        cols.push_back({"usd", "US$ Amount", "e2ntsamt", true});
    int i = 0;
    for (const Col& c : cols)
        addSheetColumn(*l, i++, QString::fromLatin1(c.name), QString::fromLatin1(c.head), QString::fromLatin1(c.field),
                       c.money || QLatin1String(c.field) == QLatin1String("e2qty") ? QStringLiteral("##0.00") : QString(), c.money);
    addSheetTotalsCaptions(*l);
    // The count is of the earnings lines.
    l->band(QStringLiteral("sb")).element(QStringLiteral("qreprinted")).caption = QStringLiteral("Lines Printed");
    return l;
}

} // namespace

// Both layouts are built whatever the print mode, and newpageflag is read at this point, so it
// must be set before the form is constructed; a later change has no effect on it.
EarningsByEmployeeForm::EarningsByEmployeeForm(bool usd) : LayoutForm(QStringLiteral("Tqvqdearn"))
{
    QuickRep1 = earningsPrintedLayout(usd, repvars().newpageflag == QLatin1String("Y"));
    QuickRep2 = earningsSheetLayout(usd);
}

void EarningsByEmployeeForm::open()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    QHash<int, QString> names;
    {
        QSqlQuery q = db.exec(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ?"), {c.c2comp});
        while (q.next())
            names.insert(q.value(0).toInt(), trimmed(q.value(1)));
    }
    QHash<QString, QString> grades;
    {
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1grade from qvmaster where m1comp = ?"), {c.c2comp});
        while (q.next())
            grades.insert(reportshared::numberKey(q.value(0)), trimmed(q.value(1)));
    }
    // One earnings line reduced to what the report needs; the allowance name is looked up later by
    // code.
    struct Line {
        int code;
        double qty, amt, usd;
    };
    // Keyed by the number key, like the grades, so that the lookups in the walk match. The query's
    // order by e2seq is what keeps each employee's lines in sequence, since they are pushed as
    // they arrive.
    QHash<QString, std::vector<Line>> lines;
    {
        QSqlQuery q = db.exec(QStringLiteral("select e2number, e2allow, e2qty, e2amt, e2ntsamt from qvearn where e2comp = ? "
                                             "order by e2number, e2seq"),
                              {c.c2comp});
        while (q.next()) {
            const Line l{q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()};
            // A line is dropped only when all three figures are zero: quantity 0, amount 0 and US$
            // 12.50 is kept, and so is a quantity of 8 without any amount.
            if (l.qty != 0 || l.amt != 0 || l.usd != 0)
                lines[reportshared::numberKey(q.value(0))].push_back(l);
        }
    }
    auto rows = std::make_unique<rep::MemoryRows>(earningsRowFields());
    walkRunRows([&](Table& ppt, const RunRow& pm) {
        // His lines and grade by his stored number; the number printed without its blanks.
        const QString number = pm.text("p5number"), key = pm.numberKey();
        // An employee without a kept line adds no row, so neither his heading nor a zero total is
        // printed.
        const auto found = lines.constFind(key);
        if (found == lines.constEnd())
            return;
        for (const Line& l : *found) {
            // A code with no qvallow row, or with a blank description, still prints: code 17
            // becomes "Allowance 17".
            const QString desc = names.value(l.code);
            rows->append({trimmed(ppt.field(QStringLiteral("p1ppt")).asString()), trimmed(ppt.field(QStringLiteral("p1desc")).asString()), number,
                          pm.text("p5name"), pm.text("p5firstname"),
                          grades.value(key), QString::number(l.code), desc.isEmpty() ? QStringLiteral("Allowance %1").arg(l.code) : desc, l.qty,
                          l.amt, l.usd, key});
        }
    });
    // cursors_ owns the rows and the layouts hold plain pointers to them. Both pointers are
    // renewed straight after the old rows are freed, so open() can be called again, but the form
    // must outlive any printing.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

// Counts earnings lines, not employees, and gives 0 before open(). The cast holds because open()
// puts nothing but MemoryRows into cursors_.
int EarningsByEmployeeForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// Any p7flag122 other than "N", a blank one included, gives the US$ column. The heading mode and
// the chosen layout have to be set before n114pdatehds, whose result is returned while the local
// form is still alive.
bool printytdearn()
{
    const Context& c = ctx();
    repvars().headingmode = QStringLiteral("X");
    EarningsByEmployeeForm form(c.p7flag122.trimmed() != QLatin1String("N"));
    form.open();
    if (c.printmode == QLatin1String("E"))
        form.selectSpreadsheet(form.QuickRep2);
    else
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    return n114pdatehds();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

// The earnings by employee of the current period: the current pay masters of the range.
void currentEarningsSelection()
{
    // The pay point range is settled first, then p7flag1 is set, then the pay masters are
    // filtered. p7flag1 belongs to the shared context and is not restored here, so code running
    // afterwards sees "P".
    Context& c = ctx();
    e05pptrange();
    c.p7flag1 = QStringLiteral("P");
    e22filtercurrentpmaster();
}

} // namespace qv
