/*
 * Builds four payroll listings and hands each to the report engine: rounding amounts, short time,
 * basic salary or tax-free usage, and negative pay. Rounding, short time and negative pay first
 * run runWorkRows, which takes the employees their own query picked, and then read the marked work
 * rows back through seldomMarkedRows. The salary listings skip the run and read with a query of
 * their own. Each report builds its rows in memory, describes its columns to listLayout, and
 * passes layout and rows to send. The order run, rows, layout, send matters, because the rows
 * depend on the marks and the layout holds only a plain pointer to the rows. Settings come from
 * the shared Context, and the last form sent stays in the session.
 */
#include "reports/period/seldomlistings.h"

#include "common/context.h"
#include "common/currency.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <cmath>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney;

// Owns the rows next to the layouts that read them. A layout has only a raw pointer to its rows,
// so they must live as long as the form that shows it.
struct ListForm : LayoutForm {
    ListForm() : LayoutForm(QStringLiteral("Tqvqseldom")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// Kept in the session, so the form and its rows outlive the report function that made them. There
// is one slot: sending another listing destroys the form held before it.
struct ListForms {
    std::unique_ptr<ListForm> form;
};

using reportshared::trimmedIs;

// One column of a listing. A filled mask makes it a right-aligned number, an empty one plain text;
// a filled sumMask also puts a total in the summary and in the pay-point footer if there is one.
// The default width of 56 serves the spreadsheet columns, which give no width of their own.
struct SeldomCol {
    QString head1, head2, field, mask, sumMask;
    double width = 56;
};

// A listing: page header (or, for the file, a title band), pay-point groups unless `flat` or a
// file, the columns, the footer and summary with the count and the sums.
rep::LayoutPtr listLayout(const QString& name, const QString& title, bool sheet, bool flat, bool newPage, bool landscape,
                          const std::vector<SeldomCol>& cols, const QString& extraCaption = QString())
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(name);
    l->page.width = 612;
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 30;
    // The swap has to come before the usable width is worked out. Upright that width is 612 - 60 =
    // 552, and landscape it is 792 - 60 = 732.
    if (landscape)
        std::swap(l->page.width, l->page.height);
    l->title = title;
    // The references ch, d and s and the pointer gf are used after later bands have been added, so
    // the list must not move in memory while it grows. At most six bands are added here; raise the
    // reserve if that number ever passes eight.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    if (sheet) {
        // The spreadsheet title is a single row of cells 56 wide and 58 apart, the same step the
        // columns get below, so the title cells line up with the columns.
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 12);
        t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QStringLiteral("Quorin"), 56));
        t.add(Element::label(QStringLiteral("qreversion"), 58, 0, c.versioncaption, 56));
        t.add(Element::label(QStringLiteral("qrlcomp1"), 116, 0, c.c2name, 56));
        t.add(Element::label(QStringLiteral("qredate"), 174, 0, QStringLiteral("Pay Date"), 56));
        t.add(Element::label(QStringLiteral("qretitle"), 232, 0, title, 56));
        t.add(Element::label(QStringLiteral("qrerunon"), 290, 0, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 56));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 50);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(7);
        h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, c.c2name, 250)).bold();
        // Made as a label for its position and caption, then changed to a page number by its kind
        // before it is added.
        rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right().size(7);
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, QStringLiteral("Pay Date"), 120)).size(7);
        h.add(Element::label(QStringLiteral("qrltitle"), 130, 12, title, 250)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, QStringLiteral("Pay Period"), 120)).size(7);
        h.add(Element::label(QStringLiteral("qrlhead"), 130, 24, extraCaption, 200)).size(7);
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 150, 24, QStringLiteral("Pay Updates"), 150)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 36, c.versioncaption, 150)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlyear"), 0, 36, QString(), 120)).size(7);
    }
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, sheet ? 12 : 24);
    // Only a printed listing that is not flat is grouped. Grouping needs p5ppt and p1desc in the
    // rows; the negative pay rows have m1ppt instead, and that listing is flat.
    const bool groups = !sheet && !flat;
    if (groups) {
        rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
        // The group follows changes of p5ppt from row to row, so the rows must arrive sorted by
        // pay point, as the queries here order them.
        gh.groupField = QStringLiteral("p5ppt");
        gh.forceNewPage = newPage;
        gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
        gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 30)).bold();
        gh.add(Element::text(QStringLiteral("qrdp1desc"), 84, 2, QStringLiteral("p1desc"), 200)).bold();
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    // Stays null without groups, and the column loop tests it before adding a pay-point total.
    rep::Band* gf = nullptr;
    if (groups) {
        gf = &l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 14);
        gf->footerOf = QStringLiteral("dtbppt");
        gf->add(Element::count(QStringLiteral("qrcpptcount"), 0, 1, 30)).mask = QStringLiteral("##,##0");
        gf->add(Element::label(QStringLiteral("qrlpptcount"), 32, 1, QStringLiteral("Employees Printed"), 80)).size(7);
    }
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 12 : 40);
    s.add(Element::count(QStringLiteral("qrccount"), 0, 1, 30)).mask = QStringLiteral("##,##0");
    s.add(Element::label(QStringLiteral("qrlcount"), 32, 1, QStringLiteral("Employees Printed"), 80)).size(7);
    // On paper the totals take a second line, at 13, below the employee count. A spreadsheet has
    // one summary row, so the caption moves right to 114 to clear the count and its label.
    s.add(Element::label(QStringLiteral("qrlcotot"), sheet ? 114 : 32, sheet ? 1 : 13, QStringLiteral("Company Totals"), 80)).bold().size(7);
    if (!sheet)
        s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
            .centre()
            .size(7);
    // x is the left edge of the next column, moved on by the width plus a gap of 2. The printed
    // rounding columns, 40, 120, 70 and 70 wide, start at 0, 42, 164 and 236. The same x serves
    // heading, detail and totals, which keeps them in line.
    double x = 0;
    for (const SeldomCol& col : cols) {
        const bool number = !col.mask.isEmpty();
        Element h1 = Element::label(QStringLiteral("qrh1") + col.field, x, 0, col.head1, col.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + col.field, x, 11, col.head2, col.width);
        if (number) {
            h1.right();
            h2.right();
        }
        ch.add(h1).bold().size(7);
        // A spreadsheet has a heading band of one row, so head2 is dropped there and the whole
        // caption has to be in head1.
        if (!sheet && !col.head2.isEmpty())
            ch.add(h2).bold().size(7);
        if (number)
            d.add(Element::number(QStringLiteral("qrd") + col.field, x, 0, col.field, col.mask, col.width)).right().size(7);
        else
            d.add(Element::text(QStringLiteral("qrd") + col.field, x, 0, col.field, col.width)).size(7);
        // A column without a sumMask, such as a rate, gets no total at all.
        if (!col.sumMask.isEmpty()) {
            if (gf)
                gf->add(Element::sum(QStringLiteral("qre") + col.field, x, 1, col.field, col.sumMask, col.width)).right().size(7);
            s.add(Element::sum(QStringLiteral("qrc") + col.field, x, sheet ? 1 : 13, col.field, col.sumMask, col.width)).right().size(7);
        }
        x += col.width + 2;
    }
    return l;
}

// The marked work rows of the last run within the ranges with further fields (`select` over w
// QVPMASTER, p QVPPT, m QVMASTER, t QVMTD, k QVMONEY).
std::unique_ptr<rep::MemoryRows> seldomMarkedRows(const QStringList& fields, const QString& select, const FrameOptions* ranges)
{
    // Values are taken by position: the first expression in `select` fills the first name in
    // `fields`, and so on. Both lists must have the same length and order, or figures land under
    // the wrong name without any error.
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // The pay point is an inner join, so a work row whose pay point is not in qvppt is left out.
    // Master and QVMTD are left joins: an employee missing there still appears, with nulls unless
    // the select uses coalesce.
    QString sql = QStringLiteral("select ") + select +
                  QStringLiteral(" from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
                                 "left join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
                                 "left join qvmtd t on t.m3comp = w.p5comp and t.m3number = w.p5number "
                                 "where w.p5comp = ? and w.p5fmedaid = 'Y' and w.p5number <> '99999'");
    QVariantList binds{ctx().c2comp};
    // Null ranges mean the whole company. The employee limits are used only when both pay-point
    // limits are equal; across several pay points they are ignored, and every marked employee of
    // those pay points is read.
    if (ranges) {
        if (ranges->fromppt == ranges->toppt) {
            sql += QStringLiteral(" and w.p5ppt = ?");
            binds << ranges->fromppt;
            if (!ranges->firstemp.isEmpty() || !ranges->lastemp.isEmpty()) {
                sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
                binds << ranges->firstemp << ranges->lastemp;
            }
        } else {
            sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
            binds << ranges->fromppt << ranges->toppt;
        }
    }
    // Sorting by pay point first keeps each pay point together as one group, with the employees in
    // number order inside it.
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i) {
            // Only text is trimmed. Other values keep their type, so numbers reach the number and
            // sum elements as numbers.
            const QVariant v = q.value(i);
            row << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        rows->append(std::move(row));
    }
    return rows;
}

// Takes over the rows, puts the layout in the session's form and starts the output. The result is
// whatever n114pdatehds returns.
bool send(rep::LayoutPtr lay, std::unique_ptr<rep::MemoryRows> rows, bool sheet)
{
    Context& c = ctx();
    ListForms& forms = currentSession().kept<ListForms>();
    // Replacing the form frees the previous listing and its rows, so nothing may still be using
    // them at this point.
    forms.form = std::make_unique<ListForm>();
    ListForm& f = *forms.form;
    // Moving the unique_ptr leaves the rows at the same address, so the pointer the layout was
    // built with still holds. The form is now the owner, and the caller's pointer is empty.
    f.rows = std::move(rows);
    lay->rows = f.rows.get();
    (sheet ? f.QuickRep2 : f.QuickRep1) = lay;
    // callmode belongs to the shared context and is changed only for this call. It is put back
    // before returning, so that later work sees the caller's value.
    const QString heldCallmode = c.callmode;
    c.callmode = QStringLiteral("C");
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    // "dtbppt" is the name listLayout gives the pay-point group header; the two must be changed
    // together. A flat listing has no band of that name.
    if (sheet)
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    return sent;
}

} // namespace

// ---- rounding ----

bool roundingRun(const FrameOptions& ranges, FrameCounts& out, Progress* progress)
{
    // The caller's ranges are const, so the row kind is set on a copy.
    FrameOptions o = ranges;
    o.rowkind = QStringLiteral("B");
    // Used as a set: only the presence of a key counts. The start step fills it with one query,
    // and the employee step then looks up each employee without going back to the database.
    QHash<QString, bool> rounding;
    FrameSteps steps;
    steps.start = [&] {
        // Nulls count as 0, and one amount other than 0 is enough. An employee with a deduction of
        // 0 and an allowance of 0.35 is taken; one with 0 and null is not.
        QSqlQuery q = db().exec(QStringLiteral("select m3number from qvmtd where m3comp = ? and (coalesce(m3roundbf, 0) <> 0 or coalesce(m3roundall, 0) <> 0)"),
                                {ctx().c2comp});
        while (q.next())
            rounding.insert(reportshared::numberKey(q.value(0)), true);
    };
    // By the stored number: "9" and "    9" are two employees.
    steps.employee = [&](const FrameEmployee& e) { return rounding.contains(e.key); };
    // The steps refer to the local set by reference, so they are valid only during this call and
    // must not be kept.
    return runWorkRows(o, steps, out, progress);
}

// Pass the same ranges as to roundingRun: the query looks at the marks and the ranges together. An
// employee without a QVMTD row would show 0 for both amounts.
std::unique_ptr<rep::MemoryRows> roundingRows(const FrameOptions& ranges)
{
    return seldomMarkedRows({QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"), QStringLiteral("p5grade"),
                       QStringLiteral("p5firstname"), QStringLiteral("roundbf"), QStringLiteral("roundall")},
                      QStringLiteral("w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5grade, w.p5firstname, coalesce(t.m3roundbf, 0), coalesce(t.m3roundall, 0)"),
                      &ranges);
}

// Print mode E gives the spreadsheet, anything else the printed form; newPage affects only the
// printed one, as a spreadsheet has no groups. The layout does not own `rows`, so the caller must
// keep them alive while it is in use.
rep::LayoutPtr roundingLayout(const QString& printmode, bool newPage, rep::MemoryRows* rows)
{
    const bool sheet = trimmedIs(printmode, "E");
    rep::LayoutPtr l;
    if (sheet)
        l = listLayout(QStringLiteral("QuickRep2"), QStringLiteral("Current Rounding Bfwd"), true, true, false, false,
                       {{QStringLiteral("Pay Point"), {}, QStringLiteral("p5ppt"), {}, {}},
                        {QStringLiteral("Desc"), {}, QStringLiteral("p1desc"), {}, {}},
                        {QStringLiteral("Number"), {}, QStringLiteral("p5number"), {}, {}},
                        {QStringLiteral("Name"), {}, QStringLiteral("p5name"), {}, {}},
                        {QStringLiteral("Rounding"), {}, QStringLiteral("roundbf"), kMoney, QStringLiteral("###,###,##0.00")},
                        {QStringLiteral("Grade"), {}, QStringLiteral("p5grade"), {}, {}},
                        {QStringLiteral("First Name"), {}, QStringLiteral("p5firstname"), {}, {}},
                        {QString(), {}, QStringLiteral("roundall"), kMoney, QStringLiteral("###,###,##0.00")}});
    else
        l = listLayout(QStringLiteral("QuickRep1"), QStringLiteral("Current Rounding Amounts"), false, false, newPage, false,
                       {{QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("p5number"), {}, {}, 40},
                        {QString(), QStringLiteral("Name"), QStringLiteral("p5name"), {}, {}, 120},
                        {QStringLiteral("Rounding"), QStringLiteral("Deduction"), QStringLiteral("roundbf"), kMoney, QStringLiteral("###,###,##0.00"), 70},
                        {QStringLiteral("Rounding"), QStringLiteral("Allowance"), QStringLiteral("roundall"), kMoney, QStringLiteral("###,###,##0.00"), 70}});
    l->rows = rows;
    return l;
}

// The run must come first, since it sets the marks that roundingRows reads. If it fails, nothing
// is read or sent, and the listing shown before stays in the session.
bool roundingReport(const FrameOptions& ranges, bool newPage, FrameCounts& out, Progress* progress)
{
    if (!roundingRun(ranges, out, progress))
        return false;
    auto rows = roundingRows(ranges);
    rep::LayoutPtr lay = roundingLayout(ctx().printmode, newPage, rows.get());
    return send(lay, std::move(rows), trimmedIs(ctx().printmode, "E"));
}

// ---- short time ----

double shortTimeAmount(double rate, double hours, const QString& stimehd, const QString& timehd, double hpday)
{
    double amount = rate * hours;
    // Equal units, ignoring spaces, leave the plain product. With 8 hours a day, a rate of 10 and
    // 2 days against an hourly normal unit give 10 x 2 x 8 = 160. A rate of 80 and 4 hours against
    // a daily unit give 320 / 8 = 40. When hpday is 0 the division is skipped and the product
    // stands.
    if (stimehd.trimmed() != timehd.trimmed()) {
        if (trimmedIs(stimehd, "D"))
            amount *= hpday;
        else if (hpday != 0)
            amount /= hpday;
    }
    // Rounds to two decimals, halves away from zero: a rate of 100 for 1 hour with 7.5 hours a day
    // gives 13.333..., which becomes 13.33.
    return std::round(amount * 100) / 100;
}

bool shortTimeRun(FrameCounts& out, Progress* progress)
{
    const Context& c = ctx();
    FrameOptions o;
    // From empty to "~~~" is meant as every pay point: in character code order ~ comes after the
    // letters and digits.
    o.fromppt = QString();
    o.toppt = QStringLiteral("~~~");
    QHash<QString, bool> staff;
    FrameSteps steps;
    steps.start = [&] {
        // Short time alone is not enough; one of the two salaries must also be other than 0. With
        // 8 hours of short time and both salaries 0 or null, the employee is not taken.
        QSqlQuery q = db().exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and coalesce(m1stime, 0) <> 0 "
                                               "and (coalesce(m1salary, 0) <> 0 or coalesce(m1nstsal, 0) <> 0)"),
                                {c.c2comp});
        while (q.next())
            staff.insert(reportshared::numberKey(q.value(0)), true);
    };
    steps.employee = [&](const FrameEmployee& e) { return staff.contains(e.key); };
    return runWorkRows(o, steps, out, progress);
}

std::unique_ptr<rep::MemoryRows> shortTimeRows()
{
    const Context& c = ctx();
    const QStringList fields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                             QStringLiteral("m1first"), QStringLiteral("m1stime"), QStringLiteral("amount"), QStringLiteral("usd")};
    // A first set of rows holds the inputs, m1rate and m3stime among them. The loop below turns it
    // into the set the listing prints, where a single amount takes their place.
    auto raw = seldomMarkedRows({QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"), QStringLiteral("m1first"),
                           QStringLiteral("m1stime"), QStringLiteral("m1rate"), QStringLiteral("m3stime"), QStringLiteral("m3nststamt")},
                          QStringLiteral("w.p5ppt, p.p1desc, w.p5number, w.p5name, m.m1first, coalesce(m.m1stime, 0), coalesce(m.m1rate, 0), "
                                         "coalesce(t.m3stime, 0), coalesce(t.m3nststamt, 0)"),
                          nullptr);
    // Filled by position, so the order of the append below must follow `fields`. The US$ figure
    // comes from QVMTD in either case; the layout decides whether its column is shown.
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // A generated period prints its own short-time amounts; otherwise the amount is worked out here.
    const bool generated = !trimmedIs(c.p7flag87, "N");
    for (int i = 0; i < raw->count(); ++i) {
        auto v = [&](const char* f) { return raw->at(i, QString::fromLatin1(f)); };
        const double amount = generated ? v("m3stime").toDouble()
                                        : shortTimeAmount(v("m1rate").toDouble(), v("m1stime").toDouble(), c.c2stimehd, c.c2timehd, c.c2hpday);
        rows->append({v("p5ppt"), v("p1desc"), v("p5number"), v("p5name"), v("m1first"), v("m1stime"), amount, v("m3nststamt")});
    }
    return rows;
}

rep::LayoutPtr shortTimeLayout(const QString& printmode, bool newPage, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = trimmedIs(printmode, "E");
    // The separate US$ column is never shown while p7flag87 is N. Otherwise it appears for
    // p7flag122 C, and for E only when q1flag25 is Y.
    const bool usd = !trimmedIs(c.p7flag87, "N") && (trimmedIs(c.p7flag122, "C") || (trimmedIs(c.p7flag122, "E") && trimmedIs(c.q1flag25, "Y")));
    const QString amountCaption = trimmedIs(c.p7flag122, "A") ? QStringLiteral("US$ Amount") : QStringLiteral("ZWG Amount");
    std::vector<SeldomCol> cols;
    if (sheet)
        cols = {{QStringLiteral("Pay Point"), {}, QStringLiteral("p5ppt"), {}, {}},   {QStringLiteral("Desc"), {}, QStringLiteral("p1desc"), {}, {}},
                {QStringLiteral("Number"), {}, QStringLiteral("p5number"), {}, {}},   {QStringLiteral("Name"), {}, QStringLiteral("p5name"), {}, {}},
                {QStringLiteral("First Name"), {}, QStringLiteral("m1first"), {}, {}}, {QStringLiteral("Hours"), {}, QStringLiteral("m1stime"), QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.00")},
                {amountCaption, {}, QStringLiteral("amount"), kMoney, kMoney}};
    else
        cols = {{QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("p5number"), {}, {}, 40},
                {QString(), QStringLiteral("Name"), QStringLiteral("p5name"), {}, {}, 100},
                {QString(), QStringLiteral("First Name"), QStringLiteral("m1first"), {}, {}, 80},
                {QStringLiteral("Short Time"), QStringLiteral("Hours"), QStringLiteral("m1stime"), QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.00"), 60},
                {QStringLiteral("Short Time"), amountCaption, QStringLiteral("amount"), kMoney, kMoney, 70}};
    // Added last, so the other columns keep their places. The spreadsheet prints only head1, so
    // the full caption goes there; on paper head1 is the upper line and head2 the lower.
    if (usd)
        cols.push_back({sheet ? QStringLiteral("US$ Amount") : QStringLiteral("Short Time"), QStringLiteral("US$ Amount"), QStringLiteral("usd"), kMoney, kMoney, 70});
    rep::LayoutPtr l = listLayout(sheet ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep1"), QStringLiteral("Current Short Time"), sheet, false,
                                  newPage, false, cols);
    l->rows = rows;
    return l;
}

// Works on the whole company, without ranges. The run sets the marks that shortTimeRows reads, so
// a failed run ends the report before anything is read or sent.
bool shortTimeReport(bool newPage, FrameCounts& out, Progress* progress)
{
    if (!shortTimeRun(out, progress))
        return false;
    auto rows = shortTimeRows();
    rep::LayoutPtr lay = shortTimeLayout(ctx().printmode, newPage, rows.get());
    return send(lay, std::move(rows), trimmedIs(ctx().printmode, "E"));
}

// ---- basic salary and tax-free usage ----

std::unique_ptr<rep::MemoryRows> salaryRows(const FrameOptions& ranges)
{
    const Context& c = ctx();
    // The last updated period: this year's, or the previous year's last while this one has none.
    int year = c.c2taxyear, period = c.yearupdates;
    // With tax year 2024 and 3 updates, last salaries come from 2024 period 3. With no updates yet
    // and prevyearupdates 12, they come from 2023 period 12. For a tax year of 2010 or earlier
    // there is no step back, and period 0 is looked up.
    if (c.yearupdates == 0 && c.c2taxyear > 2010) {
        year = c.c2taxyear - 1;
        period = c.prevyearupdates;
    }
    const QStringList fields{QStringLiteral("p5ppt"),    QStringLiteral("p1desc"),   QStringLiteral("p5number"), QStringLiteral("p5name"),
                             QStringLiteral("p5fullname"), QStringLiteral("p5firstname"), QStringLiteral("d3start"), QStringLiteral("m1grade"),
                             QStringLiteral("m1idno"),   QStringLiteral("m1days"),   QStringLiteral("m1nstsal"), QStringLiteral("m1rate"),
                             QStringLiteral("m1salary"), QStringLiteral("lastsalary"), QStringLiteral("increase"), QStringLiteral("percent"),
                             QStringLiteral("taxfree"),  QStringLiteral("othertaxfree"), QStringLiteral("usedsofar")};
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // The column order is fixed by the loops below: 0 to 8 are text, 9 to 13 and 14 to 16 are
    // numbers. Only current employees not marked absent are read. The last salary is a left join,
    // so a person without a qvtran row for that period stays in the list with 0; two such rows
    // would list the person twice.
    QString sql = QStringLiteral(
        "select w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5fullname, w.p5firstname, d.d3start, m.m1grade, m.m1idno, coalesce(m.m1days, 0), "
        "coalesce(m.m1nstsal, 0), coalesce(m.m1rate, 0), coalesce(m.m1salary, 0), coalesce(x.t1salary, 0), coalesce(t.m3taxfree, 0), "
        "coalesce(t.m3othertaxfree, 0), coalesce(t.m3usedsofar, 0) "
        "from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
        "join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
        "left join qvdates d on d.d3comp = w.p5comp and d.d3number = w.p5number "
        "left join qvmtd t on t.m3comp = w.p5comp and t.m3number = w.p5number "
        "left join qvtran x on x.t1comp = w.p5comp and x.t1number = w.p5number and x.t1actyear = ? and x.t1period = ? "
        "where w.p5comp = ? and w.p5number <> '99999' and m.m1current = 'Y' and (m.m1absent is null or m.m1absent <> 'Y')");
    // Year and period are bound first because their placeholders stand in the join, ahead of the
    // company in the where clause.
    QVariantList binds{year, period, c.c2comp};
    // As in seldomMarkedRows, the employee limits apply only inside a single pay point.
    if (ranges.fromppt == ranges.toppt) {
        sql += QStringLiteral(" and w.p5ppt = ?");
        binds << ranges.fromppt;
        if (!ranges.firstemp.isEmpty() || !ranges.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << ranges.firstemp << ranges.lastemp;
        }
    } else {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << ranges.fromppt << ranges.toppt;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds);
    while (q.next()) {
        QVariantList row;
        // Text columns, the start date among them, become trimmed strings, and a null becomes an
        // empty one.
        for (int i = 0; i < 9; ++i)
            row << q.value(i).toString().trimmed();
        for (int i = 9; i < 14; ++i)
            row << q.value(i).toDouble();
        // A salary of 1100 against 1000 gives an increase of 100 and 10 percent. Both values go
        // between columns 13 and 14, which turns the 17 columns read into the 19 named fields. A
        // last salary of 0 leaves both null rather than dividing by zero.
        const double salary = q.value(12).toDouble(), last = q.value(13).toDouble();
        // The change is printed only against a last salary above 0.
        row << (last > 0 ? QVariant(salary - last) : QVariant()) << (last > 0 ? QVariant(100 * (salary - last) / last) : QVariant());
        for (int i = 14; i < 17; ++i)
            row << q.value(i).toDouble();
        rows->append(std::move(row));
    }
    return rows;
}

// Report 2 is the tax-free usage; any other number gives the basic salary. Both read the rows of
// salaryRows and differ only in the fields they show.
rep::LayoutPtr salaryLayout(int reportno, const QString& printmode, bool newPage, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = trimmedIs(printmode, "E");
    const QString whole = QStringLiteral("##,###,###,##0"), tf = QStringLiteral("##,###,###,##0.##");
    std::vector<SeldomCol> cols;
    QString title;
    bool landscape = false;
    if (reportno == 2) {
        title = QStringLiteral("Tax Free Bonus Usage");
        if (sheet)
            cols = {{QStringLiteral("Pay Point"), {}, QStringLiteral("p5ppt"), {}, {}},  {QStringLiteral("Desc"), {}, QStringLiteral("p1desc"), {}, {}},
                    {QStringLiteral("Number"), {}, QStringLiteral("p5number"), {}, {}},  {QStringLiteral("Name"), {}, QStringLiteral("p5name"), {}, {}},
                    {QStringLiteral("First Name"), {}, QStringLiteral("p5firstname"), {}, {}}, {QStringLiteral("Grade"), {}, QStringLiteral("m1grade"), {}, {}},
                    {QStringLiteral("ID Number"), {}, QStringLiteral("m1idno"), {}, {}},  {QStringLiteral("Tax Free"), {}, QStringLiteral("taxfree"), tf, tf},
                    {QStringLiteral("ZIG Tax Free"), {}, QStringLiteral("othertaxfree"), tf, tf}, {QStringLiteral("Used so Far"), {}, QStringLiteral("usedsofar"), tf, tf}};
        else
            cols = {{QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("p5number"), {}, {}, 40},
                    {QString(), QStringLiteral("Name"), QStringLiteral("p5name"), {}, {}, 100},
                    {QStringLiteral("Start"), QStringLiteral("Date"), QStringLiteral("d3start"), {}, {}, 56},
                    {QString(), QStringLiteral("Grade"), QStringLiteral("m1grade"), {}, {}, 40},
                    {QString(), QStringLiteral("Tax Free"), QStringLiteral("taxfree"), tf, tf, 70},
                    {QString(), QStringLiteral("ZWG Tax Free"), QStringLiteral("othertaxfree"), tf, tf, 70},
                    {QString(), QStringLiteral("Used so Far"), QStringLiteral("usedsofar"), tf, tf, 70}};
    } else {
        title = QStringLiteral("Current Basic Salary");
        // The printed salary columns reach 672 with the US$ column in, more than the 552 of an
        // upright page but within the 732 of a landscape one.
        landscape = !sheet;
        const bool usdOn = !trimmedIs(c.q1flag25, "Y");
        if (sheet) {
            cols = {{QStringLiteral("Pay Point"), {}, QStringLiteral("p5ppt"), {}, {}},  {QStringLiteral("Desc"), {}, QStringLiteral("p1desc"), {}, {}},
                    {QStringLiteral("Number"), {}, QStringLiteral("p5number"), {}, {}},  {QStringLiteral("Name"), {}, QStringLiteral("p5name"), {}, {}},
                    {QStringLiteral("First Name"), {}, QStringLiteral("p5firstname"), {}, {}}, {QStringLiteral("Grade"), {}, QStringLiteral("m1grade"), {}, {}},
                    {QStringLiteral("ID Number"), {}, QStringLiteral("m1idno"), {}, {}},  {QStringLiteral("Normal Days"), {}, QStringLiteral("m1days"), whole, whole},
                    {QStringLiteral("US$ Salary"), {}, QStringLiteral("m1nstsal"), whole, whole}, {QStringLiteral("Rate"), {}, QStringLiteral("m1rate"), QStringLiteral("##0.00##"), {}},
                    {QStringLiteral("Basic Salary"), {}, QStringLiteral("m1salary"), whole, whole}, {QStringLiteral("Last Salary"), {}, QStringLiteral("lastsalary"), whole, whole},
                    {QStringLiteral("Salary Increase"), {}, QStringLiteral("increase"), kMoney, kMoney}, {QStringLiteral("% age Increase"), {}, QStringLiteral("percent"), QStringLiteral("##0.00"), {}}};
        } else {
            cols = {{QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("p5number"), {}, {}, 40},
                    {QString(), QStringLiteral("Name"), QStringLiteral("p5fullname"), {}, {}, 120},
                    {QStringLiteral("Start"), QStringLiteral("Date"), QStringLiteral("d3start"), {}, {}, 56},
                    {QString(), QStringLiteral("Grade"), QStringLiteral("m1grade"), {}, {}, 40},
                    {QStringLiteral("Normal"), QStringLiteral("Days"), QStringLiteral("m1days"), whole, whole, 44}};
            // Only the printed page drops the US$ salary, when q1flag25 is Y; the spreadsheet
            // always has it. As positions are worked out column by column, the ones after it move
            // left and leave no hole.
            if (usdOn)
                cols.push_back({QString(), QStringLiteral("US$ Salary"), QStringLiteral("m1nstsal"), whole, whole, 60});
            cols.insert(cols.end(), {{QString(), QStringLiteral("Rate"), QStringLiteral("m1rate"), QStringLiteral("##0.00##"), {}, 50},
                                     {QString(), QStringLiteral("Basic Salary"), QStringLiteral("m1salary"), whole, whole, 64},
                                     {QStringLiteral("Last"), QStringLiteral("Salary"), QStringLiteral("lastsalary"), whole, whole, 64},
                                     {QStringLiteral("Salary"), QStringLiteral("Increase"), QStringLiteral("increase"), kMoney, kMoney, 64},
                                     {QStringLiteral("% age"), QStringLiteral("Increase"), QStringLiteral("percent"), kMoney, kMoney, 50}});
        }
    }
    // These names only label the layout. Which slot of the form it goes into is decided in send,
    // by the sheet flag alone.
    rep::LayoutPtr l = listLayout(sheet ? (reportno == 2 ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep2"))
                                        : (reportno == 2 ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep1")),
                                  title, sheet, false, newPage, landscape, cols);
    l->rows = rows;
    return l;
}

// There is no marking run, hence no counts or progress. The query does not look at the marks, so
// marks left by another listing make no difference here.
bool salaryReport(int reportno, const FrameOptions& ranges, bool newPage)
{
    auto rows = salaryRows(ranges);
    rep::LayoutPtr lay = salaryLayout(reportno, ctx().printmode, newPage, rows.get());
    return send(lay, std::move(rows), trimmedIs(ctx().printmode, "E"));
}

// ---- negative pay ----

bool negativePayRun(bool includeAbsent, FrameCounts& out, Progress* progress)
{
    FrameOptions o;
    o.fromppt = QString();
    o.toppt = QStringLiteral("~~~");
    // The choice about absent employees takes effect here, through the run. The layout gets the
    // same flag only to print it, so both must be given the same value.
    o.showabsent = includeAbsent ? QStringLiteral("A") : QStringLiteral("N");
    QHash<QString, bool> negative;
    FrameSteps steps;
    steps.start = [&] {
        // The signs differ by column: amounts brought forward count when above 0, allowances when
        // below 0. An m2negbf of 50 or an m2negall of -50 picks the employee; an m2negbf of -50
        // alone does not.
        QSqlQuery q = db().exec(QStringLiteral("select m2number from qvmoney where m2comp = ? and (coalesce(m2negbf, 0) > 0 or coalesce(m2negall, 0) < 0 "
                                               "or coalesce(m2nstnegall, 0) < 0 or coalesce(m2nstnegbf, 0) > 0)"),
                                {ctx().c2comp});
        while (q.next())
            negative.insert(reportshared::numberKey(q.value(0)), true);
    };
    steps.employee = [&](const FrameEmployee& e) { return negative.contains(e.key); };
    return runWorkRows(o, steps, out, progress);
}

// The employees were chosen from QVMONEY but the amounts come from QVMTD, so a marked employee
// without a QVMTD row is listed with zeros. Rows are sorted by the work row's pay point, while the
// one printed is the master's.
std::unique_ptr<rep::MemoryRows> negativePayRows()
{
    return seldomMarkedRows({QStringLiteral("m1ppt"), QStringLiteral("m1number"), QStringLiteral("m1fullname"), QStringLiteral("negbf"), QStringLiteral("negall"),
                       QStringLiteral("nstnegbf"), QStringLiteral("nstnegall")},
                      QStringLiteral("m.m1ppt, w.p5number, m.m1fullname, coalesce(t.m3negbf, 0), coalesce(t.m3negall, 0), coalesce(t.m3nstnegbf, 0), "
                                     "coalesce(t.m3nstnegall, 0)"),
                      nullptr);
}

rep::LayoutPtr negativePayLayout(bool includeAbsent, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    // A period paid in US$ alone (the period's US$ mark, usdperiodflag) prints its amounts as US$,
    // in one pair of columns, whatever the company's mode.
    const bool usdPeriod = trimmedIs(c.rangeusage, "Y");
    // One pair of amount columns for A, N or a US$ period, two pairs otherwise. The heading says
    // US$ for A or a US$ period, else ZWG: N gives one ZWG pair, and C gives a ZWG heading with
    // the extra columns captioned US$.
    const bool single = trimmedIs(c.p7flag122, "A") || trimmedIs(c.p7flag122, "N") || usdPeriod;
    const QString currency = trimmedIs(c.p7flag122, "A") || usdPeriod ? QStringLiteral("US$") : QStringLiteral("ZWG");
    std::vector<SeldomCol> cols{{QStringLiteral("Pay"), QStringLiteral("Point"), QStringLiteral("m1ppt"), {}, {}, 30},
                          {QStringLiteral("Employee"), QStringLiteral("Number"), QStringLiteral("m1number"), {}, {}, 40},
                          {QString(), QStringLiteral("Name"), QStringLiteral("m1fullname"), {}, {}, 130},
                          {QStringLiteral("Brought"), QStringLiteral("Forward"), QStringLiteral("negbf"), kMoney, QStringLiteral("###,###,##0.00"), 64},
                          {QStringLiteral("Negative"), QStringLiteral("Allowance"), QStringLiteral("negall"), kMoney, QStringLiteral("###,###,##0.00"), 64}};
    if (!single)
        cols.insert(cols.end(), {{QStringLiteral("US$ Brought"), QStringLiteral("Forward"), QStringLiteral("nstnegbf"), kMoney, QStringLiteral("###,###,##0.00"), 64},
                                 {QStringLiteral("US$ Negative"), QStringLiteral("Allowance"), QStringLiteral("nstnegall"), kMoney, QStringLiteral("###,###,##0.00"), 64}});
    // Flat and never a spreadsheet. The absent choice and the currency go into the page header as
    // the extra caption.
    rep::LayoutPtr l = listLayout(QStringLiteral("QuickRep1"), QStringLiteral("Negative Pay"), false, true, false, false, cols,
                                  (includeAbsent ? QStringLiteral("Absent Employees Included") : QStringLiteral("Absent Employees Excluded")) +
                                      QStringLiteral("   ") + currency);
    l->rows = rows;
    return l;
}

bool negativePayReport(bool includeAbsent, FrameCounts& out, Progress* progress)
{
    if (!negativePayRun(includeAbsent, out, progress))
        return false;
    auto rows = negativePayRows();
    // The currency use of the current period (usdperiodflag), which names the columns.
    Context& c = ctx();
    // The context is shared, so the period range is narrowed to the current period only for
    // a303currentusd and then put back; otherwise later reports would work on the wrong periods.
    // The layout is built after the call because its currency columns depend on the result.
    const int heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.fromperiod = c.toperiod = c.c2period;
    a303currentusd();
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    rep::LayoutPtr lay = negativePayLayout(includeAbsent, rows.get());
    // Sent as a printed form whatever the print mode, to match the layout, which is built only in
    // that shape.
    return send(lay, std::move(rows), false);
}

} // namespace qv
