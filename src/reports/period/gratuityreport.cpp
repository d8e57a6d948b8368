/*
 * Lists the gratuity of each employee with the years counted, by pay point or cost centre, on
 * paper or as a spreadsheet. It works in two stages that share the common run's flags:
 * gratuityrecord calculates the employee now in the context, leaves his amounts in the run and
 * decides whether he prints; printgratuity later builds a form, sets its captions and columns,
 * loads the rows and sends it out. The calculation happens inside a savepoint that is rolled back,
 * so the report does not store its results as payroll data. One column table feeds both the paper
 * and the sheet layouts.
 */
#include "reports/period/gratuityreport.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/sectorminimums.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/serviceallowances.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kMoney;
// Whole years, with a 0 shown when no year counts.
const QString kYears = QStringLiteral("##0");
using reportshared::kSheetMoney;
using reportshared::kCount;

// The order is a contract with GratuityForm::open, which pushes its values by position and sorts
// on the first of them, the group.
const QStringList kGratuityFields{QStringLiteral("grp"),      QStringLiteral("grpdesc"), QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),
                          QStringLiteral("p5number"), QStringLiteral("p5name"),  QStringLiteral("p5firstname"), QStringLiteral("d3start"),
                          QStringLiteral("years"),    QStringLiteral("m1salary"), QStringLiteral("gratuity"), QStringLiteral("usdgratuity")};

// One column for both kinds of layout: head1 and head2 are the two heading lines on paper,
// sheetHead the single one of the sheet. The position and width apply to paper only, since the
// sheet uses an even grid. The mask is null for text columns and is followed only when amount is
// set.
struct GratuityCol {
    const char *name, *head1, *head2, *sheetHead, *field;
    double left, width;
    bool amount;
    const QString* mask;
};
// Each column starts 2 after the end of the one before, as in 0 + 44 + 2 = 46. The name becomes
// the ending of the element names, and printgratuity finds the US$ elements by those names, so
// renaming a column here means changing its lists as well.
const GratuityCol kCols[] = {{"number", "Employee", "Number", "Number", "p5number", 0, 44, false, nullptr},
                     {"name", "", "Surname", "Name", "p5name", 46, 100, false, nullptr},
                     {"first", "First", "Name", "First Name", "p5firstname", 148, 80, false, nullptr},
                     {"start", "Start", "Date", "StartDate", "d3start", 230, 56, false, nullptr},
                     {"years", "Years", "Counted", "Yrs Worked", "years", 288, 44, true, &kYears},
                     {"salary", "", "Salary", "Salary", "m1salary", 334, 90, true, &kMoney},
                     {"gratuity", "", "Gratuity", "Gratuity", "gratuity", 426, 90, true, &kMoney},
                     {"usdgratuity", "US$", "Gratuity", "US$ Gratuity", "usdgratuity", 518, 90, true, &kMoney}};

QString groupWord(bool byCost) { return byCost ? QStringLiteral("Cost Centre") : QStringLiteral("Pay Point"); }

// Serves both groupings, as the group is always in the fields grp and grpdesc and only the wording
// differs. Several captions are placeholders or blank until the form is filled for a run.
rep::LayoutPtr gratuityPrintedLayout(const QString& name, bool byCost)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = kGratuityTitle;
    l->page.landscape();
    // Must come before the first addBand: the references to bands taken below stay in use to the
    // end, and growth of the list would leave them dangling. Six bands are added, within the eight
    // reserved.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                          + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 64);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 200)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), 250, 0, kGratuityTitle, 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 200, 0, QStringLiteral("Version"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), 240)).bold();
    // Blank here; printgratuity puts in the pension and date wording, and shows the two council
    // labels below only when one council was chosen.
    h.add(Element::label(QStringLiteral("qrlhead"), 250, 14, QString(), 300));
    h.add(Element::label(QStringLiteral("qrldate"), width - 200, 14, QStringLiteral("Pay Date"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), 240));
    h.add(Element::label(QStringLiteral("qrlgnec"), 250, 28, QString(), 60));
    h.add(Element::label(QStringLiteral("qrlhnec"), 312, 28, QString(), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), width - 200, 28, QStringLiteral("Pay Updates"), 200)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + stamp, 240));
    rep::Element page = Element::label(QStringLiteral("qrlpage"), width - 200, 42, QStringLiteral("Page Number "), 200);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // A break comes whenever grp changes, so open has to deliver the rows of a group together.
    gh.groupField = QStringLiteral("grp");
    gh.add(Element::label(QStringLiteral("qrlgroup"), 0, 2, groupWord(byCost), 60)).bold();
    gh.add(Element::text(QStringLiteral("qrdgroup"), 62, 2, QStringLiteral("grp"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdgroupdesc"), 114, 2, QStringLiteral("grpdesc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 24);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 82, 2, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 114, 2, groupWord(byCost) + QStringLiteral(" Totals"), 110)).bold();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlempcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    s.add(Element::count(QStringLiteral("qrcempcount"), 82, 2, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcotot"), 114, 2, QStringLiteral("Company Totals"), 110)).bold();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 30, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // Adds each column to the heading, the detail and, for amounts, both totals, so one entry in
    // the table keeps them aligned.
    for (const GratuityCol& c : kCols) {
        const QString n = QString::fromLatin1(c.name);
        Element h1 = Element::label(QStringLiteral("qrh1") + n, c.left, 0, QString::fromLatin1(c.head1), c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + n, c.left, 12, QString::fromLatin1(c.head2), c.width);
        if (c.amount) {
            h1.alignment = h2.alignment = 1;
            d.add(Element::number(QStringLiteral("qrd") + n, c.left, 0, QString::fromLatin1(c.field), *c.mask, c.width)).right();
            // Years are not summed.
            if (n != QLatin1String("years")) {
                // The group total starts with "qrg" and the company total with "qrs"; the code
                // that hides the US$ column depends on both prefixes.
                gf.add(Element::sum(QStringLiteral("qrg") + n, c.left, 2, QString::fromLatin1(c.field), *c.mask, c.width)).right();
                s.add(Element::sum(QStringLiteral("qrs") + n, c.left, 2, QString::fromLatin1(c.field), *c.mask, c.width)).right();
            }
        } else {
            d.add(Element::text(QStringLiteral("qrd") + n, c.left, 0, QString::fromLatin1(c.field), c.width));
        }
        ch.add(h1);
        ch.add(h2);
    }
    return l;
}

// The spreadsheet: the title line (band QRBand2), the heading line, a line per employee with its
// group and description first, the company totals.
rep::LayoutPtr gratuitySheetLayout(const QString& name)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = kGratuityTitle;
    // Exactly the four bands added below. A fifth would need a larger reserve, because the band
    // references are used after all of them exist.
    l->bands.reserve(4);
    const double w = 50;
    // An even grid of 50 that starts at 10: column 0 is at 10, column 1 at 60 and column 8 at 410.
    auto x = [w](int column) { return double(column) * w + 10; };
    rep::Band& t = l->addBand(QStringLiteral("QRBand2"), BandKind::Title, 14);
    t.add(Element::label(QStringLiteral("qrlprog1"), x(0), 0, QStringLiteral("Toskane"), w));
    t.add(Element::label(QStringLiteral("qreversion"), x(1), 0, QStringLiteral("Version"), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), x(2), 0, QStringLiteral("Company"), w));
    t.add(Element::label(QStringLiteral("qredate"), x(3), 0, QStringLiteral("Pay Date"), w));
    t.add(Element::label(QStringLiteral("qrehead"), x(4), 0, kGratuityTitle, w));
    t.add(Element::label(QStringLiteral("qrerunon"), x(5), 0, QStringLiteral("Run on"), w));
    t.add(Element::label(QStringLiteral("qrerundate"), x(6), 0, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), w));
    t.add(Element::label(QStringLiteral("qreruntime"), x(7), 0, QTime::currentTime().toString(QStringLiteral("hh:mm")), w));
    rep::Band& hb = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
    s.add(Element::label(QStringLiteral("qrecotot"), x(0), 0, QStringLiteral("Company Totals"), w));
    s.add(Element::count(QStringLiteral("qrecount"), x(1), 0, w)).mask = kCount;
    s.add(Element::label(QStringLiteral("qreprinted"), x(2), 0, QStringLiteral("Employees Printed"), w));
    // The default wording; the form's constructor changes it on the sheet for cost centres.
    hb.add(Element::label(QStringLiteral("qrehgrp"), x(0), 0, QStringLiteral("Pay Point"), w));
    d.add(Element::text(QStringLiteral("qredgrp"), x(0), 0, QStringLiteral("grp"), w));
    hb.add(Element::label(QStringLiteral("qrehgrpdesc"), x(1), 0, QStringLiteral("Desc"), w));
    d.add(Element::text(QStringLiteral("qredgrpdesc"), x(1), 0, QStringLiteral("grpdesc"), w));
    // Columns 0 and 1 hold the group and its description, so the employee number starts at column
    // 2 and the gratuity falls in column 8.
    int i = 2;
    for (const GratuityCol& c : kCols) {
        const QString n = QString::fromLatin1(c.name);
        // The gratuity's heading, cell and total have names of their own, outside the prefix
        // pattern, and printgratuity uses them to move the column for the re-import shape.
        const bool grat = n == QLatin1String("gratuity");
        const QString label = grat ? QStringLiteral("qrlhnec") : QStringLiteral("qreh") + n;
        hb.add(Element::label(label, x(i), 0, QString::fromLatin1(c.sheetHead), w));
        const QString cell = grat ? QStringLiteral("qrdgratuity") : QStringLiteral("qred") + n;
        if (c.amount) {
            // The table's masks are meant for paper; on the sheet every amount but the years takes
            // the sheet's money mask.
            const QString& mask = n == QLatin1String("years") ? kYears : kSheetMoney;
            d.add(Element::number(cell, x(i), 0, QString::fromLatin1(c.field), mask, w));
            if (n != QLatin1String("years"))
                s.add(Element::sum(grat ? QStringLiteral("qregratuity") : QStringLiteral("qres") + n, x(i), 0, QString::fromLatin1(c.field),
                                   kSheetMoney, w));
        } else {
            d.add(Element::text(cell, x(i), 0, QString::fromLatin1(c.field), w));
        }
        ++i;
    }
    return l;
}

// Returns the session's own pointer by reference, so that printgratuity can put a new form in it
// and empty it afterwards.
std::unique_ptr<GratuityForm>& gratuityForm() { return currentSession().kept<std::unique_ptr<GratuityForm>>(); }

} // namespace

// Only Y selects the excluding wording or the year-end wording; any other value gives the opposite
// one.
QString gratuityHeading(const QString& printstaffnopaye, const QString& endofyear)
{
    return (printstaffnopaye == Y ? QStringLiteral("Excl Staff paying Pension ") : QStringLiteral("Incl Staff paying Pension "))
           + (endofyear == Y ? QStringLiteral("- using End of Yr Dates") : QStringLiteral("- using Anniversary Date"));
}

// Layouts 1 and 2 are the paper and sheet forms by cost centre, 4 and 3 those by pay point.
// printgratuity chooses by these numbers.
GratuityForm::GratuityForm() : LayoutForm(QStringLiteral("Tqvqkcgratuity"))
{
    QuickRep1 = gratuityPrintedLayout(QStringLiteral("QuickRep1"), true);
    QuickRep2 = gratuitySheetLayout(QStringLiteral("QuickRep2"));
    QuickRep3 = gratuitySheetLayout(QStringLiteral("QuickRep3"));
    QuickRep4 = gratuityPrintedLayout(QStringLiteral("QuickRep4"), false);
    QuickRep2->element(QStringLiteral("qrehgrp")).caption = QStringLiteral("Cost Centre");
}

// Builds the rows by walking the pay points and, within each, the employees of the print table,
// adding what that table lacks from the two lookups prepared first. An employee whose pay point is
// not among the company's pay points gets no row. One set of rows serves all four layouts.
void GratuityForm::open(bool byCost)
{
    const Context& c = ctx();
    // Employee data looked up beside the print table; an employee who is not found gets a blank
    // start date and cost centre and a salary of 0.
    struct Extra {
        QString start, cost;
        double salary = 0;
    };
    QHash<QString, Extra> extra;
    {
        // The left join keeps employees without a QVDATES row; their start date is then blank.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1number, d.d3start, m.m1salary, m.m1cost from qvmaster m left join qvdates d "
                                                        "on d.d3comp = m.m1comp and d.d3number = m.m1number where m.m1comp = ?"),
                                         {c.c2comp});
        while (q.next())
            extra.insert(reportshared::numberKey(q.value(0)), {q.value(1).toString().trimmed(), q.value(3).toString().trimmed(), q.value(2).toDouble()});
    }
    // Read only when grouping by cost centre; a code with no entry gives a blank description.
    QHash<QString, QString> costNames;
    if (byCost) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {c.c2comp});
        while (q.next())
            costNames.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    std::vector<QVariantList> list;
    Table& ppt = dm().qvppttbl;
    Table& pm = dm().qvpmasterptbl;
    ppt.ensureOpen();
    pm.ensureOpen();
    // The pay-point table's order becomes the order of the report, so the groups follow it without
    // a sort when printing by pay point.
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp)
            continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        // Starts again at the first record for each pay point, as the pass before it ran to the
        // end of the table.
        for (pm.first(); !pm.eof(); pm.next()) {
            if (pm.field(QStringLiteral("p5comp")).asString() != c.c2comp || pm.field(QStringLiteral("p5ppt")).asString().trimmed() != code)
                continue;
            // Keyed by the stored number: "9" and "    9" are two employees.
            const QString stored = pm.field(QStringLiteral("p5number")).asString();
            const QString number = stored.trimmed();
            // Looked up with the untrimmed number through the same key function that filled the
            // table; passing the trimmed one could merge two employees.
            const Extra e = extra.value(reportshared::numberKey(stored));
            const QString grp = byCost ? e.cost : code;
            const QString grpdesc = byCost ? costNames.value(e.cost) : desc;
            // Must match kGratuityFields position by position. The years come from p6btotal2, the
            // gratuity from p6btotal1 and the US$ gratuity from p6total1; the field names alone do
            // not tell them apart.
            list.push_back({grp, grpdesc, code, desc, number, pm.field(QStringLiteral("p5name")).asString().trimmed(),
                            pm.field(QStringLiteral("p5firstname")).asString().trimmed(), e.start,
                            pm.field(QStringLiteral("p6btotal2")).asFloat(), e.salary, pm.field(QStringLiteral("p6btotal1")).asFloat(),
                            pm.field(QStringLiteral("p6total1")).asFloat()});
        }
    }
    // By cost centre: the cost centres in order, the pay-point order within each.
    if (byCost)
        std::stable_sort(list.begin(), list.end(), [](const QVariantList& a, const QVariantList& b) { return a[0].toString() < b[0].toString(); });
    auto rows = std::make_unique<rep::MemoryRows>(kGratuityFields);
    for (QVariantList& r : list)
        rows->append(std::move(r));
    // Clearing frees the rows of an earlier call, to which the layouts still point, so all four
    // pointers are set again straight afterwards.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
}

// Gives 0 before open has run. The cast holds because open stores nothing but MemoryRows in this
// list.
int GratuityForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

// Works on the employee loaded in the context and answers through willprint and rowamt: 1 is the
// gratuity, 2 the years, 3 the US$ gratuity. The amounts are set even when he is then judged not
// to print, so willprint has to be tested first.
void gratuityrecord()
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    // Set before any test, so that leaving early means "do not print" with amounts of 0 and not
    // those of the previous employee.
    c.willprint = N;
    run.rowamt[1] = run.rowamt[2] = run.rowamt[3] = 0;
    // "Specific NEC": the chosen council's employees only.
    if (run.necbox == Y && run.chosennec.trimmed().compare(c.m1nec.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    PayRun& pr = payrun();
    // The pay run is shared, so its mode is borrowed for this calculation and given back on both
    // ways out.
    const QString keepMode = pr.gratmode;
    // The years to the year end, or to the pay date (the anniversary).
    pr.gratmode = run.endofyearflag == Y ? N : Y;
    Database& db = dm().ibquorin;
    long double gratuity = 0, usd = 0;
    int years = 0;
    // The calculation routines may write to the database while they work; the savepoint lets the
    // report use their results and undo whatever they stored.
    db.exec(QStringLiteral("savepoint gratuityreport"));
    try {
        d80minwage();
        d69calcgratuity();
        // Copied to local variables while the calculation still stands, ahead of the rollback
        // below.
        gratuity = b10cents(payemp().gratuity);
        usd = b10cents(payemp().usdgratuity);
        years = c.empservice;
    } catch (...) {
        // A failed calculation is undone and the mode restored before the error is passed on, so
        // the caller finds the pay run as it was.
        db.exec(QStringLiteral("rollback to savepoint gratuityreport"));
        pr.gratmode = keepMode;
        throw;
    }
    // Rolled back after success too: only the figures held in memory are wanted.
    db.exec(QStringLiteral("rollback to savepoint gratuityreport"));
    pr.gratmode = keepMode;
    run.rowamt[1] = gratuity;
    run.rowamt[2] = years;
    run.rowamt[3] = usd;
    // With allflag at N everyone passes; otherwise only an employee whose m1penfl is N does, which
    // agrees with the "Excl Staff paying Pension" heading.
    const bool staff = run.allflag == N || c.m1penfl.trimmed() == N;
    // Employees whose m1absent is not N are left out unless allperiodsflag is Y.
    const bool present = c.m1absent.trimmed() == N || run.allperiodsflag == Y;
    // One positive amount in either currency is enough: a gratuity of 0 with US$ 50 prints, while
    // 0 in both does not.
    if (staff && present && (gratuity > 0 || usd > 0))
        c.willprint = Y;
}

// Captions, hidden columns and moved elements are settled on the form first, then the rows are
// loaded and one of the four layouts is chosen. Returns what the output step reports.
bool printgratuity()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    CommonRun& run = commonrun();
    // A fresh form for each run, because the changes made below (hidden columns, the moved
    // gratuity, the title switched off) must not carry over to the next report.
    gratuityForm() = std::make_unique<GratuityForm>();
    GratuityForm& form = *gratuityForm();
    const QString heading = gratuityHeading(run.allflag, run.endofyearflag);
    const bool specific = run.necbox == Y;
    QString necName;
    if (specific)
        necName = dm().ibquorin.scalar(QStringLiteral("select n2name from qvnec where n2nec = ?"), {run.chosennec}).toString().trimmed();
    // Both paper layouts are prepared alike, although only one of them will be used.
    for (const rep::LayoutPtr& p : {form.QuickRep1, form.QuickRep4}) {
        p->element(QStringLiteral("qrlhead")).caption = heading;
        p->show(QStringLiteral("qrlgnec"), specific);
        p->show(QStringLiteral("qrlhnec"), specific);
        p->element(QStringLiteral("qrlgnec")).caption = run.chosennec.trimmed();
        p->element(QStringLiteral("qrlhnec")).caption = necName;
    }
    for (const rep::LayoutPtr& e : {form.QuickRep2, form.QuickRep3}) {
        e->element(QStringLiteral("qrehead")).caption = kGratuityTitle + QLatin1Char(' ') + heading;
        e->element(QStringLiteral("qreversion")).caption = c.versioncaption;
        e->element(QStringLiteral("qrlcomp1")).caption = c.compheading;
    }
    const bool byCost = run.aidsflag == Y;
    // The US$ column shows for every setting of p7flag122 except N and A.
    const bool usd = c.p7flag122 != N && c.p7flag122 != QLatin1String("A");
    // The list mixes names from paper and sheet, and no layout has them all: "qrh1usdgratuity" is
    // on paper only, "qrehusdgratuity" on the sheet only. Hence the check that the element exists
    // before it is shown or hidden.
    for (const rep::LayoutPtr& l : {form.QuickRep1, form.QuickRep2, form.QuickRep3, form.QuickRep4})
        for (const char* item : {"qrh1usdgratuity", "qrh2usdgratuity", "qrdusdgratuity", "qrgusdgratuity", "qrsusdgratuity", "qrehusdgratuity",
                                 "qredusdgratuity", "qresusdgratuity"})
            if (l->findElement(QString::fromLatin1(item)))
                l->show(QString::fromLatin1(item), usd);
    // The re-import shape: no title line, the gratuity beside the pay point.
    if (!byCost && run.pptotals56 == Y) {
        // Position 30 lies between the pay point at 10 and its description at 60, which makes the
        // gratuity the second column. Names the sheet does not have are passed over.
        for (const char* item : {"qregratuity", "qrdgratuity", "qrlgnec", "qrlhnec"})
            if (rep::Element* e = form.QuickRep3->findElement(QString::fromLatin1(item)))
                e->left = 30;
        // With the title band off, the column headings are the first thing in the output.
        form.QuickRep3->band(QStringLiteral("QRBand2")).enabled = false;
    }
    r.headingmode = QStringLiteral("X");
    // Loads the rows before a layout is selected, so that the chosen one already has its data.
    form.open(byCost);
    if (c.printmode == QLatin1String("E"))
        form.selectSpreadsheet(byCost ? form.QuickRep2 : form.QuickRep3);
    else if (byCost)
        form.selectPrinted(form.QuickRep1, QStringLiteral("dtbppt"));
    else
        form.selectPrinted(form.QuickRep4, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Only after the output is done: this frees the layouts and rows, and the reference form must
    // not be used from here on.
    gratuityForm().reset();
    return out;
}

} // namespace qv
