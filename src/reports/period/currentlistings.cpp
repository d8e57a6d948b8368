/*
 * Builds and runs the employee listings of pay figures, from the current net-pay summaries to the
 * archived lines of one allowance or deduction code. One form class serves every kind: the kind
 * picks the statement, columns and title, and the constructor turns the columns into a spreadsheet
 * layout and, for all but one kind, a printed one. A run puts a form in its session slot, sets
 * captions and the heading mode, calls open() to load the rows into memory, selects one layout and
 * returns the heading routine's result. The layouts only point at rows the form owns, so the form
 * is dropped last.
 */
#include "reports/period/currentlistings.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paymethods.h"
#include "common/paystate.h"
#include "common/session.h"
#include "codes/paypoints.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kMoney;
// Kept at file scope because columns store its address in CurrentCol::mask, which has to outlive
// the vector that columnsOf returns.
const QString kCurrentQty = QStringLiteral("###,##0.00");
using reportshared::kSheetMoney;
using reportshared::kCount;

// One column of a listing: its printed headings, its spreadsheet heading, the row field it shows
// and whether it is an amount (right-aligned, masked, summed in the totals).
struct CurrentCol {
    // Suffix of the element names the layouts build, such as "qrh2" + "days" for a lower printed
    // heading. The report functions look elements up by these names, so renaming a column means
    // changing those lookups too.
    const char* name;
    // Upper printed heading line. A one-line heading leaves it empty, so that the text stands in
    // the lower line next to the figures.
    const char* head1;
    const char* head2;
    const char* sheetHead;
    // Has to be in the row's field list: one of the five lead fields or a field sourceOf gives for
    // the same kind.
    const char* field;
    // Printed position and width. The spreadsheet layout ignores both and places cells by column
    // number, which is why the kind without a printed layout leaves them at 0.
    double left, width;
    bool amount;
    // Not owned. The spreadsheet layout ignores it and gives its amounts kSheetMoney.
    const QString* mask = nullptr;   // printed mask of an amount; kMoney when none
};

// The values both branches of open() put first in a row, in this order. The department sort counts
// on the positions: the pay point is at index 0 and the first extra field at index 5.
const QStringList kCurrentLeadFields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                              QStringLiteral("p5firstname")};

// The figures each listing reads besides the pay-master row, by the employee number: the month-
// to-date and master fields, in the order of the row's extra fields.
struct Source {
    // Matched by position with the values from extraOf, not with the select list: SummCult has ten
    // fields here but nine selected columns after the number, because netless is calculated.
    QStringList fields;   // the extra row fields
    QString sql;          // number first, then the fields; one parameter: the company
};

// These statements cover the whole company without the run's filters; open() then uses just the
// employees it meets in the filtered pay master. A new kind needs matching entries here, in
// extraOf and in columnsOf.
Source sourceOf(PeriodListingForm::Kind k)
{
    switch (k) {
    case PeriodListingForm::Kind::ExcelSummary:
        return {{"m3netsal", "m3earnings", "m3gross", "m3paye", "m3nssae", "m3nece", "m3net"},
                QStringLiteral("select m3number, m3netsal, m3earnings, m3gross, m3paye, m3nssae, m3nece, m3net from qvmtd where m3comp = ?")};
    case PeriodListingForm::Kind::SummCult:
        return {{"m1rate", "m1days", "netless", "m3netsal", "m3nssae", "m3nece", "otherdedns", "m3otime", "m3otimeamt", "m3net"},
                QStringLiteral("select t.m3number, m.m1rate, m.m1days, t.m3netsal, t.m3nssae, t.m3nece, t.m3totdedns, t.m3otime, t.m3otimeamt, "
                               "t.m3net from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number where t.m3comp = ?")};
    case PeriodListingForm::Kind::ArchAllow:
    case PeriodListingForm::Kind::ArchDedn:
        // The statement is empty because open() runs its own for the archive kinds and returns
        // before this one would be used. Deductions share the x3 field names although their
        // table's columns begin with x5, so one set of columns serves both.
        return {{"x3taxyear", "x3qty", "x3amt"}, QString()};
    // The left join keeps an employee whose cost centre has no qvcost row, with a blank
    // description. An employee without a qvmaster row drops out through the inner join.
    case PeriodListingForm::Kind::SummDept:
        return {{"dept", "deptdesc", "m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"},
                QStringLiteral("select t.m3number, m.m1cost, c.c1desc, t.m3netsal, t.m3earnings, t.m3gross, t.m3ben, t.m3dedns, t.m3odedns, "
                               "t.m3paye, t.m3net from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
                               "left join qvcost c on c.c1comp = m.m1comp and c.c1cost = m.m1cost where t.m3comp = ?")};
    case PeriodListingForm::Kind::SmsNetPay:
        return {{"m1idno", "m1acnt", "m1pmethod", "m3net"},
                QStringLiteral("select t.m3number, m.m1idno, m.m1acnt, m.m1pmethod, t.m3net from qvmtd t join qvmaster m "
                               "on m.m1comp = t.m3comp and m.m1number = t.m3number where t.m3comp = ?")};
    }
    return {};
}

// A NULL amount becomes 0, so a missing contribution simply takes nothing off in the differences
// worked out in extraOf.
long double currentMoney(const QVariant& v) { return static_cast<long double>(v.toDouble()); }

// The extra fields of one employee from the statement's row.
QVariantList extraOf(PeriodListingForm::Kind k, const QSqlQuery& q)
{
    // Column 0 is the employee number that becomes the hash key, so the values start at column 1.
    // Texts are trimmed and a NULL number becomes 0.
    auto s = [&](int i) { return QVariant(q.value(i).toString().trimmed()); };
    auto d = [&](int i) { return QVariant(q.value(i).toDouble()); };
    switch (k) {
    case PeriodListingForm::Kind::ExcelSummary:
        return {d(1), d(2), d(3), d(4), d(5), d(6), d(7)};
    case PeriodListingForm::Kind::SummCult: {
        // Net salary less the employee's NSSA and council contributions; the other deductions are
        // the total deductions (PAYE with them) less those two.
        const long double netsal = currentMoney(q.value(3)), nssa = currentMoney(q.value(4)), nec = currentMoney(q.value(5)), total = currentMoney(q.value(6));
        // With a net salary of 1000, NSSA 40, NEC 10 and total deductions 250, netless is 950 and
        // the other deductions are 200. The total in column 6 is not passed on itself; its derived
        // figure takes that place before d(7).
        return {d(1), d(2), QVariant(double(netsal - nssa - nec)), d(3), d(4), d(5), QVariant(double(total - nssa - nec)), d(7), d(8), d(9)};
    }
    case PeriodListingForm::Kind::SmsNetPay:
        return {s(1), s(2), s(3), d(4)};
    case PeriodListingForm::Kind::SummDept:
        return {s(1), s(2), d(3), d(4), d(5), d(6), d(7), d(8), d(9), d(10)};
    case PeriodListingForm::Kind::ArchAllow:
    case PeriodListingForm::Kind::ArchDedn:
        break;
    }
    return {};
}

// The order here is the order across the page and the sheet. It need not follow the field list of
// sourceOf, because the layouts find a value by its field name.
std::vector<CurrentCol> columnsOf(PeriodListingForm::Kind k)
{
    switch (k) {
    case PeriodListingForm::Kind::ExcelSummary:
        return {{"netsal", "Net", "Salary", "Salary", "m3netsal", 0, 0, true},   {"earnings", "", "Allowances", "Allowances", "m3earnings", 0, 0, true},
                {"gross", "", "Gross", "Gross", "m3gross", 0, 0, true},         {"paye", "", "PAYE", "PAYE", "m3paye", 0, 0, true},
                {"nssae", "", "NSSA", "NSSA", "m3nssae", 0, 0, true},           {"nece", "", "NEC", "NEC", "m3nece", 0, 0, true},
                {"net", "Net", "Pay", "Net", "m3net", 0, 0, true}};
    case PeriodListingForm::Kind::SummCult:
        // Each column starts 2 units after the one before it ends: the rate ends at 180 + 56 = 236
        // and the days start at 238. Widening a column means moving all those to its right.
        return {{"rate", "", "Rate", "Rate", "m1rate", 180, 56, true},
                {"days", "", "Days", "Days", "m1days", 238, 40, true, &kCurrentQty},
                {"netless", "Net less", "NSSA/NEC", "Net less NSSA/NEC", "netless", 280, 64, true},
                {"netsal", "Net", "Salary", "Net Salary", "m3netsal", 346, 64, true},
                {"nssae", "", "NSSA", "NSSA", "m3nssae", 412, 52, true},
                {"nece", "", "NEC", "NEC", "m3nece", 466, 52, true},
                {"odedns", "Other", "Dedns", "Other Dedns", "otherdedns", 520, 60, true},
                {"otime", "Overtime ", "Hours", "Overtime", "m3otime", 582, 48, true, &kCurrentQty},
                {"otimeamt", "Overtime", "Amount", "Overtime Amount", "m3otimeamt", 632, 60, true},
                {"net", "Net", "Pay", "Net Pay", "m3net", 694, 64, true}};
    case PeriodListingForm::Kind::SmsNetPay:
        // The ID number, account number and pay method are passed as text, so they get no mask and
        // no total.
        return {{"idno", "", "ID Number", "ID Number", "m1idno", 250, 90, false},
                {"acnt", "Account", "Number", "Account Number", "m1acnt", 342, 110, false},
                {"pmethod", "Pay", "Method", "Pay Method", "m1pmethod", 454, 40, false},
                {"net", "", "Net Pay", "Net Pay", "m3net", 496, 90, true}};
    case PeriodListingForm::Kind::SummDept:
        return {{"netsal", "Net", "Salary", "Salary", "m3netsal", 180, 68, true},
                {"earnings", "", "Earnings", "Allowances", "m3earnings", 250, 68, true},
                {"gross", "", "Gross", "Gross", "m3gross", 320, 72, true},
                {"ben", "", "Benefits", "Benefits", "m3ben", 394, 64, true},
                {"dedns", "Standard", "Dedns", "Std Dedns", "m3dedns", 460, 64, true},
                {"odedns", "Sundry", "Dedns", "Sundry Dedns", "m3odedns", 526, 64, true},
                {"paye", "", "PAYE", "PAYE", "m3paye", 592, 64, true},
                {"net", "Net", "Pay", "Net", "m3net", 658, 72, true}};
    case PeriodListingForm::Kind::ArchAllow:
    case PeriodListingForm::Kind::ArchDedn:
        // The tax year is a text column, which keeps the years from being added up in the totals;
        // open() turns the number into text to suit.
        return {{"year", "Tax", "Year", "Tax Year", "x3taxyear", 250, 40, false},
                {"qty", "", "Quantity", "Quantity", "x3qty", 300, 80, true, &kCurrentQty},
                {"amt", "", "Amount", "Amount", "x3amt", 390, 90, true}};
    }
    return {};
}

// For ExcelSummary and the two archive kinds this title reaches the sheet's title cell just until
// the run writes its own caption over "qretitle".
QString titleOf(PeriodListingForm::Kind k)
{
    switch (k) {
    case PeriodListingForm::Kind::ExcelSummary:
        return kExcelSummaryTitle;
    case PeriodListingForm::Kind::SummCult:
        return kSummCultTitle;
    case PeriodListingForm::Kind::SmsNetPay:
        return kSmsNetPayTitle;
    case PeriodListingForm::Kind::ArchAllow:
        return kArchAllowTitle;
    case PeriodListingForm::Kind::ArchDedn:
        return kArchDednTitle;
    case PeriodListingForm::Kind::SummDept:
        return kSummDeptTitle;
    }
    return {};
}

// A free function of the kind, because the constructor needs the name for its base class before
// kind_ has been set.
QString classNameOf(PeriodListingForm::Kind k)
{
    switch (k) {
    case PeriodListingForm::Kind::ExcelSummary:
        return QStringLiteral("Tqvqfsummary");
    case PeriodListingForm::Kind::SummCult:
        return QStringLiteral("Tqvqbsummcult");
    case PeriodListingForm::Kind::SmsNetPay:
        return QStringLiteral("Tqvqdsmsnet");
    case PeriodListingForm::Kind::ArchAllow:
        return QStringLiteral("Tqvqyarchearn");
    case PeriodListingForm::Kind::ArchDedn:
        return QStringLiteral("Tqvqyarchdedn");
    case PeriodListingForm::Kind::SummDept:
        return QStringLiteral("Tqvqbsummdept");
    }
    return {};
}

// Taken while the printed layout is being built, so it shows when the form was made and not when
// the pages come out. The hours run from 00 to 23.
QString runStamp()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
           + QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

// The printed listing: page heading, pay-point groups, a line per employee (number, surname,
// first name, then the columns), pay-point and company totals, the end line.
rep::LayoutPtr currentPrintedLayout(const QString& title, const std::vector<CurrentCol>& cols, const QString& pptTotals)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = title;
    // Landscape is set before the width is worked out, since the right-hand heading block and the
    // end line are placed from that width.
    l->page.landscape();
    // Six bands are added, within the eight reserved. The place() steps at the end still write
    // through ch, d, gf and s, so going past eight bands needs a larger figure here.
    l->bands.reserve(8);   // the band references below stay valid
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), 250, 0, title, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    // Stays blank unless the run fills it: printsmsnetpay puts its payment method here and
    // archivedCode the code with its name.
    h.add(Element::label(QStringLiteral("qrlcaption"), 250, 14, QString(), 260));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + runStamp(), 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // The rows arrive with a pay point's lines together: open() reads them one pay point at a
    // time, sorts by it first, or orders the statement by it.
    gh.groupField = QStringLiteral("p5ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 36)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 90, 2, QStringLiteral("p1desc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 24);
    // The footer is tied to its header by the header's name, so the two strings have to change
    // together; selectPrinted is given the same name.
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 82, 2, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 114, 2, pptTotals, 64)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    s.add(Element::count(QStringLiteral("qrcempcount"), 82, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 114, 2, QStringLiteral("Company Totals"), 64)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 30, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // The lead columns end at 124 + 54 = 178, and so does the totals label at 114 + 64, which is
    // why the printed columns of the kinds start at 180 or further right. The pay point is missing
    // here because the group header prints it.
    const CurrentCol lead[] = {{"number", "Employee", "Number", "", "p5number", 0, 40, false},
                        {"name", "", "Surname", "", "p5name", 42, 80, false},
                        {"first", "First", "Name", "", "p5firstname", 124, 54, false}};
    // Turns one column into its elements: two headings and the detail value, and for an amount
    // also a sum in the pay-point footer and one in the summary. The three figures share field,
    // mask, position and width, so totals stand under their lines.
    auto place = [&](const CurrentCol& c) {
        const QString name = QString::fromLatin1(c.name);
        Element h1 = Element::label(QStringLiteral("qrh1") + name, c.left, 0, QString::fromLatin1(c.head1), c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + name, c.left, 12, QString::fromLatin1(c.head2), c.width);
        if (c.amount) {
            const QString& mask = c.mask ? *c.mask : kMoney;
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + name, c.left, 0, QString::fromLatin1(c.field), mask, c.width)).right();
            gf.add(Element::sum(QStringLiteral("qrg") + name, c.left, 2, QString::fromLatin1(c.field), mask, c.width)).right();
            s.add(Element::sum(QStringLiteral("qrs") + name, c.left, 2, QString::fromLatin1(c.field), mask, c.width)).right();
        } else {
            d.add(Element::text(QStringLiteral("qrd") + name, c.left, 0, QString::fromLatin1(c.field), c.width));
        }
        // The headings are added after the branch because the branch may still change their
        // alignment.
        ch.add(h1);
        ch.add(h2);
    };
    for (const CurrentCol& c : lead)
        place(c);
    for (const CurrentCol& c : cols)
        place(c);
    return l;
}

// The spreadsheet listing: the title line ("Toskane", version, company, pay date, title, "Run
// on", date, time), the heading line, a line per employee, the totals line.
rep::LayoutPtr currentSheetLayout(const QString& name, const QString& title, const std::vector<CurrentCol>& cols)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = title;
    // Four bands are added, exactly as many as are reserved. Another band needs a larger figure,
    // or the references t, hb, d and s could be left dangling when the vector grows.
    l->bands.reserve(4);
    const double w = 50;
    // Cells stand on a grid of 50 units: column 5, the first one after the lead columns, lies at
    // 250. The title, heading, detail and totals lines share this grid.
    auto x = [w](int column) { return double(column) * w; };
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Toskane"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qretitle"), x(4), 0, title, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, QTime::currentTime().toString(QStringLiteral("hh:mm")), w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    // The label, the count and "Employees Printed" take columns 0 to 2 of the totals line. They do
    // not meet the sums, because the five lead columns are text and the first sum can stand in
    // column 5 at the earliest.
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    // The sheet has no group bands, so the pay point and its description are repeated on every
    // line.
    const CurrentCol lead[] = {{"ppt", "", "", "Pay Point", "p5ppt", 0, 0, false},
                        {"desc", "", "", "Desc", "p1desc", 0, 0, false},
                        {"number", "", "", "Number", "p5number", 0, 0, false},
                        {"name", "", "", "Name", "p5name", 0, 0, false},
                        {"first", "", "", "First Name", "p5firstname", 0, 0, false}};
    int i = 0;
    // The running index i gives the column, so the order of the two loops below is the order of
    // the cells. The name prefixes qreh, qred and qres mark heading, detail and total, and differ
    // from those of the printed layout.
    auto place = [&](const CurrentCol& c) {
        const QString n = QString::fromLatin1(c.name);
        hb.add(Element::label(QStringLiteral("qreh") + n, x(i), 0, QString::fromLatin1(c.sheetHead), w));
        if (c.amount) {
            d.add(Element::number(QStringLiteral("qred") + n, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
            s.add(Element::sum(QStringLiteral("qres") + n, x(i), 0, QString::fromLatin1(c.field), kSheetMoney, w));
        } else {
            d.add(Element::text(QStringLiteral("qred") + n, x(i), 0, QString::fromLatin1(c.field), w));
        }
        // Counted for text columns as well, or the amounts would land under the wrong headings.
        ++i;
    };
    for (const CurrentCol& c : lead)
        place(c);
    for (const CurrentCol& c : cols)
        place(c);
    return l;
}

// The department group inside the pay point's: its heading and its totals.
void addDepartmentGroup(rep::Layout& l, const std::vector<CurrentCol>& cols)
{
    // The list is rebuilt in a second vector, because inserting into the one being walked would
    // invalidate the loop. The result runs pay-point header, department header, detail, department
    // footer, pay-point footer.
    std::vector<rep::Band> bands;
    for (rep::Band& b : l.bands) {
        // The detail band is found by its name; if that name changed in currentPrintedLayout, the
        // layout would come out without a department group and without an error.
        if (b.name == QLatin1String("dtb")) {
            rep::Band h;
            h.name = QStringLiteral("dtbdept");
            h.kind = BandKind::GroupHeader;
            h.height = 14;
            // The value is the employee's cost centre (m1cost). open() sorts by it within the pay
            // point, so a department's lines stand together.
            h.groupField = QStringLiteral("dept");
            h.add(Element::label(QStringLiteral("qrldept"), 20, 1, QStringLiteral("Dept"), 30)).bold();
            h.add(Element::text(QStringLiteral("qrddept"), 52, 1, QStringLiteral("dept"), 50)).bold();
            h.add(Element::text(QStringLiteral("qrddeptdesc"), 104, 1, QStringLiteral("deptdesc"), 200)).bold();
            bands.push_back(std::move(h));
            bands.push_back(b);
            rep::Band f;
            f.name = QStringLiteral("dtbdeptfooter");
            f.kind = BandKind::GroupFooter;
            f.height = 18;
            f.footerOf = QStringLiteral("dtbdept");
            f.add(Element::label(QStringLiteral("qrldeptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
            f.add(Element::count(QStringLiteral("qrcdeptcount"), 82, 2, 30)).mask = kCount;
            f.add(Element::label(QStringLiteral("qrldepttotals"), 114, 2, QStringLiteral("Dept Totals"), 64)).bold();
            // Every column is summed with the money mask, which fits because the SummDept columns
            // are all amounts without a mask of their own. A text column in that kind would need a
            // test here like the one in place().
            for (const CurrentCol& c : cols)
                f.add(Element::sum(QStringLiteral("qrf") + QString::fromLatin1(c.name), c.left, 2, QString::fromLatin1(c.field), kMoney, c.width))
                    .right();
            bands.push_back(std::move(f));
        } else {
            bands.push_back(b);
        }
    }
    // Replaces the old bands, so references taken before this call no longer hold.
    l.bands = std::move(bands);
}

} // namespace

// The code is compared after trimming and with its case; a blank or other country gets the
// NSSA/NEC wording. This is the title alone, as excelsummary takes the column headings from the
// context's captions.
QString excelSummaryHeading(const QString& country)
{
    return country.trimmed() == QLatin1String("Ken") ? QStringLiteral("Net/NSSF/NHIF Summary") : QStringLiteral("Net/NSSA/NEC Summary");
}

PeriodListingForm::PeriodListingForm(Kind kind) : LayoutForm(classNameOf(kind)), kind_(kind)
{
    const std::vector<CurrentCol> cols = columnsOf(kind);
    const QString title = titleOf(kind);
    // ExcelSummary has no printed layout, so QuickRep1 stays null for it. open() allows for that
    // when it hands out the rows.
    if (kind != Kind::ExcelSummary)
        QuickRep1 = currentPrintedLayout(title, cols, kind == Kind::SummCult ? QStringLiteral("Totals") : QStringLiteral("Pay Point Totals"));
    QuickRep2 = currentSheetLayout(QStringLiteral("QuickRep2"), title, cols);
    // Comes after QuickRep1 has been made, since it changes that layout in place. The spreadsheet
    // gets no department group.
    if (kind == Kind::SummDept)
        addDepartmentGroup(*QuickRep1, cols);
}

// Has to run before a layout is used, as the layouts get their rows here. It takes the company,
// codes and pay-point range from the context at that moment, and a second call replaces the rows
// of the first.
void PeriodListingForm::open()
{
    const Context& c = ctx();
    const Source src = sourceOf(kind_);
    if (kind_ == Kind::ArchAllow || kind_ == Kind::ArchDedn) {
        // The archived pay-master rows of this company in the pay-point range, each with its
        // archived earnings (deductions) of the code, by pay point, employee and tax year.
        QStringList fields = kCurrentLeadFields;
        fields << src.fields;
        auto rows = std::make_unique<rep::MemoryRows>(fields);
        const bool allow = kind_ == Kind::ArchAllow;
        // The inner join drops employees without a line for the code, while the left join keeps
        // rows whose pay point is not in qvppt, with a blank description. Both statements return
        // the same eight columns in the same order, so one loop reads either.
        const QString sql = allow ? QStringLiteral("select x.x3ppt, p.p1desc, x.x3number, x.x3name, x.x3firstname, e.x3taxyear, e.x3qty, e.x3amt "
                                                   "from qvxpmaster x join qvxytdearn e on e.x3comp = x.x3comp and e.x3number = x.x3number "
                                                   "left join qvppt p on p.p1comp = x.x3comp and p.p1ppt = x.x3ppt "
                                                   "where x.x3comp = ? and e.x3allow = ? and x.x3ppt >= ? and x.x3ppt <= ? "
                                                   "order by x.x3ppt, x.x3number, e.x3taxyear")
                                  : QStringLiteral("select x.x3ppt, p.p1desc, x.x3number, x.x3name, x.x3firstname, e.x5taxyear, e.x5qty, e.x5amt "
                                                   "from qvxpmaster x join qvxytdless e on e.x5comp = x.x3comp and e.x5number = x.x3number "
                                                   "left join qvppt p on p.p1comp = x.x3comp and p.p1ppt = x.x3ppt "
                                                   "where x.x3comp = ? and e.x5dedn = ? and x.x3ppt >= ? and x.x3ppt <= ? "
                                                   "order by x.x3ppt, x.x3number, e.x5taxyear");
        // The values follow the question marks: company, code, then the two ends of the range,
        // both included. The code has to come from the same side as the statement.
        QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp, allow ? c.allowcode : c.dedncode, c.fromppt, c.toppt});
        // Values go in by position: the five lead fields, then tax year, quantity and amount. An
        // employee with the code in three tax years gives three rows.
        while (q.next())
            rows->append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                          q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), QString::number(q.value(5).toInt()),
                          q.value(6).toDouble(), q.value(7).toDouble()});
        // Frees the rows of an earlier open(); the layouts' pointers to them are stale until they
        // are set again just below.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        // Both layouts exist for the archive kinds, so neither is tested for null. They share one
        // cursor, which the form owns.
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
        return;
    }
    // Filled in one pass, so that the walk through the pay master below needs no query per
    // employee.
    QHash<QString, QVariantList> extra;
    {
        QSqlQuery q = dm().ibquorin.exec(src.sql, {c.c2comp});
        // By the stored number: "9" and "    9" are two employees.
        while (q.next())
            extra.insert(reportshared::numberKey(q.value(0)), extraOf(kind_, q));
    }
    QStringList fields = kCurrentLeadFields;
    fields << src.fields;
    std::vector<QVariantList> list;
    // The run's filters stand on both tables: its pay points and, under each, the pay-master rows
    // of the view linked to the pay point.
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    // The whole filtered pay master is walked again for each pay point, and the match on company
    // and trimmed code is made here. An employee whose pay point is not among the filtered ones is
    // therefore not listed. Both shared tables are left at their end.
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code)
                continue;
            const QString number = pm.field(QStringLiteral("p5number")).asString().trimmed();
            // Looks up by the stored number, like the keys above, and not by the trimmed one shown
            // in the row; a trimmed number could miss its entry or find another employee's.
            const auto it = extra.constFind(reportshared::numberKey(pm.field(QStringLiteral("p5number")).value()));
            // An employee without a month-to-date row has nothing to list.
            if (it == extra.constEnd())
                continue;
            QVariantList row{code, desc, number, pm.field(QStringLiteral("p5name")).asString().trimmed(),
                             pm.field(QStringLiteral("p5firstname")).asString().trimmed()};
            row << *it;
            list.push_back(std::move(row));
        }
    }
    // By department within the pay point.
    if (kind_ == Kind::SummDept)
        std::stable_sort(list.begin(), list.end(), [](const QVariantList& a, const QVariantList& b) {
            // The pay point stays the first key so that the outer groups remain whole; index 5 is
            // the department. Codes compare as text, so "10" comes before "9", and the stable sort
            // keeps a department's employees in the order they were read.
            return a[0].toString() != b[0].toString() ? a[0].toString() < b[0].toString() : a[5].toString() < b[5].toString();
        });
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    for (QVariantList& r : list)
        rows->append(std::move(r));
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    // QuickRep1 is null for ExcelSummary, hence the test.
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2})
        if (l)
            l->rows = cursors_.back().get();
}

// Gives 0 before open(). The cast relies on open() storing nothing but MemoryRows in cursors_. For
// the archive kinds this counts lines, so an employee may count several times.
int PeriodListingForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// The form slots belong to the session. A run empties its slot before it returns, whether the
// heading routine gave true or false.
PeriodListingForms& periodlistingforms() { return currentSession().kept<PeriodListingForms>(); }

// ---- report 13's spreadsheet -----------------------------------------------------------------

bool excelsummary()
{
    Context& c = ctx();
    // Checked before a form is made, so a call for another report leaves the slot untouched.
    if (c.reportno != 13)
        return false;
    PeriodListingForms& forms = periodlistingforms();
    forms.qvqfsummary = std::make_unique<PeriodListingForm>(PeriodListingForm::Kind::ExcelSummary);
    PeriodListingForm& form = *forms.qvqfsummary;
    const rep::LayoutPtr& e = form.QuickRep2;
    e->element(QStringLiteral("qreversion")).caption = c.versioncaption;
    // These names are "qreh" plus the column names nssae and nece from columnsOf. An empty caption
    // in the context falls back to the fixed text.
    e->element(QStringLiteral("qrehnssae")).caption = c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption;
    e->element(QStringLiteral("qrehnece")).caption = c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption;
    e->element(QStringLiteral("qretitle")).caption = excelSummaryHeading(c.c2country);
    repvars().headingmode = N;
    form.open();
    // printmode is not looked at, because this kind has just the spreadsheet layout.
    form.selectSpreadsheet(e);
    // The form has to live through this call, as the selected layout reads rows it owns. The
    // result is kept in a variable so that the slot can be emptied before returning.
    const bool out = n114pdatehds();
    forms.qvqfsummary.reset();
    return out;
}

// ---- report 56 -------------------------------------------------------------------------------

bool prepsummpayroll()
{
    Context& c = ctx();
    PeriodListingForms& forms = periodlistingforms();
    // The form is made by printsummcult, which calls this function straight afterwards; with an
    // empty slot there is nothing to prepare and the answer is false.
    PeriodListingForm* form = forms.qvqbsummcult.get();
    if (!form)
        return false;
    a231updatestaxyr();
    const rep::LayoutPtr& p = form->QuickRep1;
    const rep::LayoutPtr& e = form->QuickRep2;
    // A time unit of "Hours" heads the days column "Hours" on paper and in the sheet alike; the
    // figures themselves are not converted.
    const QString unit = c.timeunit.isEmpty() ? QStringLiteral("Days") : c.timeunit;
    const QString overtime = QStringLiteral("Overtime ") + (c.otunit.isEmpty() ? QStringLiteral("Hours") : c.otunit);
    p->element(QStringLiteral("qrh2days")).caption = unit;
    e->element(QStringLiteral("qrehdays")).caption = unit;
    // Paper splits the heading over two lines, while the sheet shows the joined text, such as
    // "Overtime Hours", in one cell.
    p->element(QStringLiteral("qrh1otime")).caption = QStringLiteral("Overtime ");
    p->element(QStringLiteral("qrh2otime")).caption = c.otunit.isEmpty() ? QStringLiteral("Hours") : c.otunit;
    e->element(QStringLiteral("qrehotime")).caption = overtime;
    repvars().headingmode = N;
    form->open();
    // "E" selects the spreadsheet and any other value the printed pages. The name passed to
    // selectPrinted is that of the pay-point header band.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(e);
    else
        form->selectPrinted(p, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.qvqbsummcult.reset();
    return out;
}

bool printsummcult()
{
    // Both range calls come before the form is opened, since open() lists whatever the filters on
    // the two tables let through.
    Context& c = ctx();
    // The current staff of the ranges paid this period.
    e05pptrange();
    // Gross and net are tested separately: an employee with both at 0 is left out, but one with
    // gross 0 and net -50 is listed.
    c.filtertext = QStringLiteral("((p5current = ") + quoted(Y) + QStringLiteral(") and ((p5gross <> 0) or (p5net <> 0)))");
    e39emplprange();
    periodlistingforms().qvqbsummcult = std::make_unique<PeriodListingForm>(PeriodListingForm::Kind::SummCult);
    return prepsummpayroll();
}

// ---- report 60 printed -----------------------------------------------------------------------

bool printsmsnetpay()
{
    Context& c = ctx();
    PeriodListingForms& forms = periodlistingforms();
    forms.qvqdsmsnet = std::make_unique<PeriodListingForm>(PeriodListingForm::Kind::SmsNetPay);
    PeriodListingForm& form = *forms.qvqdsmsnet;
    // The letter affects just the caption here. The rows are those that the filters already
    // standing on the tables let through, as this function sets none itself.
    const QString letter = c.p7flag83.trimmed();
    QString caption;
    if (letter.isEmpty() || letter == QLatin1String("A")) {
        caption = QStringLiteral("All Transfers");
    } else {
        // The list is loaded if it is still empty. The search starts at entry 1 and is bounded by
        // both the count and the size of the list; if a code occurs twice, the later name is used.
        if (c.pmethodcount == 0)
            n89savepmethods();
        for (int i = 1; i <= c.pmethodcount && i < int(c.pmethodlist.size()); ++i)
            if (c.pmethodlist[size_t(i)].code.trimmed() == letter)
                caption = c.pmethodlist[size_t(i)].name;
        // A letter that is not in the list, or whose name is empty, is shown as it is.
        if (caption.isEmpty())
            caption = letter;
    }
    const rep::LayoutPtr& p = form.QuickRep1;
    // The sheet has no such caption cell, so a spreadsheet run shows the title without the payment
    // method.
    p->element(QStringLiteral("qrlcaption")).caption = caption;
    repvars().headingmode = QStringLiteral("X");
    form.open();
    if (c.printmode == QLatin1String("E"))
        form.selectSpreadsheet(form.QuickRep2);
    else
        form.selectPrinted(p, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.qvqdsmsnet.reset();
    return out;
}

// ---- report 39 -------------------------------------------------------------------------------

bool printsummdept()
{
    // Sets no ranges or filters, so those for the pay points and employees have to stand before
    // the call. The layouts are used with the captions the constructor gave them.
    Context& c = ctx();
    PeriodListingForms& forms = periodlistingforms();
    forms.qvqbsummdept = std::make_unique<PeriodListingForm>(PeriodListingForm::Kind::SummDept);
    PeriodListingForm& form = *forms.qvqbsummdept;
    repvars().headingmode = N;
    form.open();
    if (c.printmode == QLatin1String("E"))
        form.selectSpreadsheet(form.QuickRep2);
    else
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.qvqbsummdept.reset();
    return out;
}

// ---- report 59 -------------------------------------------------------------------------------

namespace {
// Reports 59 and 60 over a range: the archived lines of one code.
bool archivedCode(std::unique_ptr<PeriodListingForm>& slot, PeriodListingForm::Kind kind)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // The slot comes in by reference, so that one routine serves both archive reports while the
    // form still sits in the session's slot during the run.
    slot = std::make_unique<PeriodListingForm>(kind);
    PeriodListingForm& form = *slot;
    const bool allow = kind == PeriodListingForm::Kind::ArchAllow;
    const int code = allow ? c.allowcode : c.dedncode;
    // The name is read for the caption alone: code 12 named "Housing" gives "Allowance Code 12
    // Housing", and a blank name leaves the label and the number.
    const QVariant name = dm().ibquorin.scalar(allow ? QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?")
                                                     : QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?"),
                                               {c.c2comp, code});
    const QString caption = (allow ? QStringLiteral("Allowance Code ") : QStringLiteral("Deduction Code ")) + QString::number(code)
                            + QLatin1Char(' ') + name.toString().trimmed();
    form.QuickRep1->element(QStringLiteral("qrlcaption")).caption = caption;
    // The sheet has one title cell, so the code takes the place of the report title there; the
    // printed page keeps the title and shows the code beneath it.
    form.QuickRep2->element(QStringLiteral("qretitle")).caption = caption;
    // A line per employee and tax year: the counts are of lines.
    form.QuickRep1->element(QStringLiteral("qrlpptcount")).caption = QStringLiteral("Lines Printed");
    form.QuickRep1->element(QStringLiteral("qrlempcount")).caption = QStringLiteral("Lines Printed");
    form.QuickRep2->element(QStringLiteral("qreprinted")).caption = QStringLiteral("Lines Printed");
    r.headingmode = QStringLiteral("Z");
    form.open();
    if (c.printmode == QLatin1String("E")) {
        form.selectSpreadsheet(form.QuickRep2);
        // Refers to the pay-date cell of this form's own sheet, so it is set again for each
        // spreadsheet run; a printed run leaves the variable as it was.
        r.sheetperiod = rep::ElementRef(form.QuickRep2, QStringLiteral("qredate"));
    } else {
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    }
    // The archive reports use this heading routine in place of n114pdatehds. As there, the form
    // may not be dropped until it has returned.
    const bool out = n122namehead();
    slot.reset();
    return out;
}
} // namespace

// Sets no range itself: the allowance code and both ends of the pay-point range have to be in the
// context already.
bool preparchallow() { return archivedCode(periodlistingforms().qvqyarchearn, PeriodListingForm::Kind::ArchAllow); }

// As for allowances, but the code is taken from dedncode.
bool preparchdedn() { return archivedCode(periodlistingforms().qvqyarchdedn, PeriodListingForm::Kind::ArchDedn); }

} // namespace qv
