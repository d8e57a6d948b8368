/*
 * Adds up hours worked per pay point and grade in memory, then prints or exports them without
 * writing a table. The data goes one way: gradeHours gathers employees and folds their hours into
 * lines, gradeRows turns the lines into named fields, and gradeLayout places columns that refer to
 * those same names, so a renamed field must change in both. gradeHoursReport runs these steps,
 * keeps the rows and the layout together in a form held by the session, and lends the shared
 * context its own call mode and periods while the report goes out.
 */
#include "reports/period/gradehours.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <map>

namespace qv {

namespace {

using rep::BandKind;
using rep::Element;

using reportshared::kWhole;
// Hours keep two decimals, so 7.5 shows as 7.50; the worker and grade counts use kWhole instead.
const QString kTimeMask = QStringLiteral("##,###,###,##0.00");

// Returns a reference so that the caller can add straight into the line. The default branch stands
// for code 45: both quantity queries in gradeHours admit just 30 to 33 and 45. A code added to
// those queries needs its own case here, or its hours would land in c45.
double& codeTotal(GradeLine& l, int code)
{
    switch (code) {
    case 30: return l.c30;
    case 31: return l.c31;
    case 32: return l.c32;
    case 33: return l.c33;
    default: return l.c45;
    }
}

// One printed or exported column, from which gradeLayout makes the headings, the detail cell and
// the totals. An empty mask marks a text column, which is left-aligned and gets no sums.
struct GradeColumn {
    QString head1, head2, field, mask;
    double width;
};

} // namespace

// Works in two passes: hours are first collected per employee, then the employees that count are
// merged into lines by pay point and grade. History is therefore filed under the grade and pay
// point the employee has in QVMASTER now, not those he had in the period.
GradeHoursResult gradeHours(const GradeHoursOptions& o)
{
    GradeHoursResult r;
    Database& d = dm().ibquorin;
    // The employees of the ranges (not the company line "99999") with grade and pay point.
    QString sql = QStringLiteral("select M1NUMBER, M1PPT, M1GRADE, M1NETTIME from QVMASTER where M1COMP = ? and M1NUMBER <> '99999'");
    QVariantList binds{o.comp};
    // A range leaves this test out, so that an employee not marked current still brings in his
    // hours from earlier periods.
    if (!o.ytd) sql += QStringLiteral(" and M1CURRENT = 'Y'");
    // Each bound works alone, and an empty one leaves that end open. The values are bound in the
    // order their placeholders are appended, so each condition and its bind must stay together.
    if (!o.fromppt.isEmpty()) {
        sql += QStringLiteral(" and M1PPT >= ?");
        binds << o.fromppt;
    }
    if (!o.toppt.isEmpty()) {
        sql += QStringLiteral(" and M1PPT <= ?");
        binds << o.toppt;
    }
    // What is gathered for one employee. The flag counts decides whether he reaches a line at all;
    // a code he has no hours for is simply absent from codes.
    struct Emp {
        QString ppt, grade;
        double nettime = 0;
        bool counts = false;
        double normal = 0;
        std::map<int, double> codes;
    };
    // Keyed by the trimmed number. The lookups below trim theirs too, as padding in one table and
    // not in another would otherwise lose the hours.
    std::map<QString, Emp> staff;
    QSqlQuery m = d.exec(sql, binds);
    while (m.next()) {
        Emp& e = staff[m.value(0).toString().trimmed()];
        e = Emp{};
        e.ppt = m.value(1).toString().trimmed();
        e.grade = m.value(2).toString().trimmed();
        e.nettime = m.value(3).toDouble();
    }

    // In the current period each selected employee counts, with or without time, and his normal
    // time is the net time on his master record.
    if (!o.ytd) {
        for (auto& [n, e] : staff) {
            e.counts = true;
            e.normal = e.nettime;
        }
        // The query covers the whole company; the lookup in staff then drops the hours of
        // employees outside the pay-point range.
        QSqlQuery q = d.exec(QStringLiteral("select E2NUMBER, E2ALLOW, sum(E2QTY) from QVEARN where E2COMP = ? and E2QTY <> 0 and "
                                            "E2ALLOW in (30, 31, 32, 33, 45) group by E2NUMBER, E2ALLOW"),
                             {o.comp});
        while (q.next()) {
            const auto it = staff.find(q.value(0).toString().trimmed());
            if (it != staff.end()) it->second.codes[q.value(1).toInt()] += q.value(2).toDouble();
        }
    } else {
        // For a range an employee counts only once a non-zero history row is found, here or among
        // the allowances below. The test is on the rows and not on their sum: days of 10 and -10
        // give a normal time of 0, yet he still counts as a worker. Both period bounds are
        // included.
        QSqlQuery t = d.exec(QStringLiteral("select T1NUMBER, sum(T1DAYS) from QVTRAN where T1COMP = ? and T1YEAR = ? and T1PERIOD between ? and ? "
                                            "and T1DAYS <> 0 group by T1NUMBER"),
                             {o.comp, o.year, o.fromperiod, o.toperiod});
        while (t.next()) {
            const auto it = staff.find(t.value(0).toString().trimmed());
            if (it == staff.end()) continue;
            it->second.counts = true;
            it->second.normal += t.value(1).toDouble();
        }
        // Overtime alone is enough to make an employee count, so someone with code 30 hours and no
        // days in the range is still among the workers of his grade.
        QSqlQuery y = d.exec(QStringLiteral("select Y1NUMBER, Y1ALLOW, sum(Y1QTY) from QVYTDALLOW where Y1COMP = ? and Y1YEAR = ? and Y1PERIOD between ? "
                                            "and ? and Y1QTY <> 0 and Y1ALLOW in (30, 31, 32, 33, 45) group by Y1NUMBER, Y1ALLOW"),
                             {o.comp, o.year, o.fromperiod, o.toperiod});
        while (y.next()) {
            const auto it = staff.find(y.value(0).toString().trimmed());
            if (it == staff.end()) continue;
            it->second.counts = true;
            it->second.codes[y.value(1).toInt()] += y.value(2).toDouble();
        }
    }

    // Descriptions are read once for the company; a pay point that has none in QVPPT is listed
    // with a blank description.
    std::map<QString, QString> pptdesc;
    QSqlQuery p = d.exec(QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ?"), {o.comp});
    while (p.next()) pptdesc[p.value(0).toString().trimmed()] = p.value(1).toString().trimmed();

    // The map's order is the report's order: pay point first, then grade, both compared as text,
    // so "10" comes before "2". The group breaks in the layout rely on all lines of a pay point
    // being adjacent.
    std::map<std::pair<QString, QString>, GradeLine> lines;
    for (const auto& [n, e] : staff) {
        if (!e.counts) continue;
        // Counted before lines without time are dropped, so this can exceed the workers shown.
        // Three current employees in a grade with no hours add 3 here but print no line.
        ++r.counted;
        GradeLine& l = lines[{e.ppt, e.grade}];
        l.ppt = e.ppt;
        l.grade = e.grade;
        l.workers += 1;
        l.normal += e.normal;
        for (const auto& [code, qty] : e.codes) codeTotal(l, code) += qty;
    }
    for (auto& [key, l] : lines) {
        // The amounts are tested one by one rather than through total(): normal time of 8 with -8
        // under code 30 totals 0 but is still listed.
        if (l.normal == 0 && l.c30 == 0 && l.c31 == 0 && l.c32 == 0 && l.c33 == 0 && l.c45 == 0) continue;
        l.pptdesc = pptdesc.count(l.ppt) ? pptdesc[l.ppt] : QString();
        r.lines.push_back(l);
    }
    return r;
}

// The values must follow the order of the field names above them. Codes 30, 31, 32, 33 and 45
// travel as n2ot1, n2nece, n2necc, n2union and n2ot2, the pairing gradeLayout uses for its
// headings.
std::unique_ptr<rep::MemoryRows> gradeRows(const GradeHoursResult& r)
{
    auto rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("p1ppt"), QStringLiteral("p1desc"), QStringLiteral("n2grade"),
                                                              QStringLiteral("n2count"), QStringLiteral("n2salary"), QStringLiteral("n2ot1"),
                                                              QStringLiteral("n2nece"), QStringLiteral("n2necc"), QStringLiteral("n2union"),
                                                              QStringLiteral("n2ot2"), QStringLiteral("total")});
    for (const GradeLine& l : r.lines)
        rows->append({l.ppt, l.pptdesc, l.grade, l.workers, l.normal, l.c30, l.c31, l.c32, l.c33, l.c45, l.total()});
    return rows;
}

// Builds the bands first and fills them column by column at the end, so that headings, detail and
// totals share one set of positions. The paper form groups under a pay point heading; the sheet
// repeats pay point and description on each line instead.
rep::LayoutPtr gradeLayout(const GradeHoursOptions& o, bool sheet)
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("Overtime Hours by Grade");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    std::vector<GradeColumn> cols;
    if (sheet) cols = {{QStringLiteral("Pay Point"), {}, QStringLiteral("p1ppt"), {}, 36}, {QStringLiteral("Desc"), {}, QStringLiteral("p1desc"), {}, 60}};
    cols.push_back({QStringLiteral("Grade"), {}, QStringLiteral("n2grade"), {}, 40});
    cols.push_back({sheet ? QStringLiteral("No Workers") : QStringLiteral("Number of"), sheet ? QString() : QStringLiteral("Workers"),
                    QStringLiteral("n2count"), kWhole, 44});
    cols.push_back({QStringLiteral("Normal Time"), {}, QStringLiteral("n2salary"), kTimeMask, 54});
    // Pairs each code with the row field that carries it; the order here is the order of the
    // columns.
    const std::pair<int, const char*> codes[] = {{30, "n2ot1"}, {31, "n2nece"}, {32, "n2necc"}, {33, "n2union"}, {45, "n2ot2"}};
    // On paper the heading takes two lines, with "Overtime " above code 30 only; the sheet has a
    // single heading line.
    for (auto [code, field] : codes)
        cols.push_back({sheet ? QStringLiteral("Code %1").arg(code) : (code == 30 ? QStringLiteral("Overtime ") : QString()),
                        sheet ? QString() : QStringLiteral("Code %1").arg(code), QLatin1String(field), kTimeMask, 50});
    cols.push_back({QStringLiteral("Total"), {}, QStringLiteral("total"), kTimeMask, 56});
    // Columns follow each other with a gap of 1. On paper grade starts at 0, the workers at 41 (40
    // + 1), normal time at 86 and code 30 at 141.
    std::vector<double> xs;
    double x = 0;
    for (const GradeColumn& col : cols) {
        xs.push_back(x);
        x += col.width + 1;
    }
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // The title items take the first four column positions (0, 37, 98 and 139), so they line up
    // with the columns below them.
    if (sheet) {
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 24);
        t.add(Element::label(QStringLiteral("qrltitle1"), xs[0], 0, QStringLiteral("Overtime Hours by Grade"), 36));
        t.add(Element::label(QStringLiteral("qrlcomp1"), xs[1], 0, c.c2name, 60));
        t.add(Element::label(QStringLiteral("qredate"), xs[2], 0, QStringLiteral("Pay Date"), 40));
        t.add(Element::label(QStringLiteral("qreversion"), xs[3], 0, c.versioncaption, 44));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 52);
        h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrlcomp"), 160, 0, c.c2name, 260)).bold();
        Element pn = Element::label(QStringLiteral("qrlpage"), width - 120, 0, QStringLiteral("Page Number "), 120);
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right().size(7);
        h.add(Element::label(QStringLiteral("qrldate"), 0, 12, o.ytd ? QStringLiteral("Pay Date") : QString(), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrltitle"), 160, 12, QStringLiteral("Hours Worked by Grade"), 260)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160))
            .right()
            .size(7);
        h.add(Element::label(QStringLiteral("qrlfrom"), 0, 24, o.ytd ? QStringLiteral("Pay Period") : QStringLiteral("Current Pay Period"), 150))
            .size(7);
        h.add(Element::label(QStringLiteral("qrlyear"), 160, 24, QStringLiteral("Tax Year ") + QString::number(o.year), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrlupdates"), width - 160, 24, QStringLiteral("Pay Updates"), 160)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 36, c.versioncaption, 160)).right().size(7);
        h.add(Element::label(QStringLiteral("qrlrange"), 160, 36,
                             o.fromppt.isEmpty() && o.toppt.isEmpty() ? QStringLiteral("All Pay Points")
                                                                      : QStringLiteral("Pay Points ") + o.fromppt + QStringLiteral(" to ") + o.toppt,
                             200))
            .size(7);
    }
    l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, sheet ? 12 : 24);
    // A new group starts when p1ppt changes, which is why the rows must arrive sorted by pay
    // point. The new-page option matters on paper only.
    rep::Band& gh = l->addBand(QStringLiteral("ghppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("p1ppt");
    gh.forceNewPage = o.newPage && !sheet;
    // The file's lines carry their pay point: its group header prints nothing there.
    if (!sheet) {
        gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold().size(7.5);
        gh.add(Element::text(QStringLiteral("qrdppt"), 52, 2, QStringLiteral("p1ppt"), 40)).bold().size(7.5);
        gh.add(Element::text(QStringLiteral("qrdpptdesc"), 94, 2, QStringLiteral("p1desc"), 200)).bold().size(7.5);
    } else {
        gh.height = 0;
    }
    l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    {
        rep::Band& gf = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 14);
        gf.footerOf = QStringLiteral("ghppt");
        gf.add(Element::label(QStringLiteral("qrlppttotals"), xs[0], 1, QStringLiteral("Pay Point Totals"), sheet ? 36 : 80)).bold().size(7);
        if (sheet) {
            // Counts detail rows, so this is the number of grades in the pay point and not of
            // employees.
            gf.add(Element::count(QStringLiteral("qrcpptcount"), xs[1], 1, 60)).mask = kWhole;
            gf.add(Element::label(QStringLiteral("qrlpptgrades"), xs[2], 1, QStringLiteral("Grades Printed"), 40));
    }
    }
    {
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 12 : 40);
        // The sheet ends with its last pay point; its summary band is still filled below but stays
        // switched off.
        s.enabled = !sheet;
        s.add(Element::label(QStringLiteral("qrlcotot"), 0, 1, QStringLiteral("Company Totals"), 80)).bold().size(7);
        s.add(Element::count(QStringLiteral("qrccount"), 0, 13, 30)).mask = kWhole;
        s.add(Element::label(QStringLiteral("qrlcount"), 32, 13, QStringLiteral("Grades Printed"), 80)).size(7);
        s.add(Element::label(QStringLiteral("qrlend"), 0, 27, QString(50, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(50, QLatin1Char('*')),
                             width))
            .centre()
            .size(7);
    }
    // The bands again by name: adding a band may have moved the others.
    rep::Band& ch = l->band(QStringLiteral("chb"));
    rep::Band& d = l->band(QStringLiteral("dtb"));
    rep::Band& gf = l->band(QStringLiteral("gfppt"));
    rep::Band& s = l->band(QStringLiteral("sb"));
    // Puts each column into every band that needs it. Element names are a prefix plus the field
    // name, so fields must be unique among the columns.
    for (size_t i = 0; i < cols.size(); ++i) {
        const GradeColumn& col = cols[i];
        const bool number = !col.mask.isEmpty();
        Element h1 = Element::label(QStringLiteral("qrh1") + col.field, xs[i], 0, col.head1, col.width);
        if (number) h1.right();
        ch.add(std::move(h1)).bold().size(6.5);
        if (!sheet) {
            Element h2 = Element::label(QStringLiteral("qrh2") + col.field, xs[i], 11, col.head2, col.width);
            if (number) h2.right();
            ch.add(std::move(h2)).bold().size(6.5);
        }
        if (number) {
            d.add(Element::number(QStringLiteral("qrd") + col.field, xs[i], 0, col.field, col.mask, col.width)).right().size(6.5);
            gf.add(Element::sum(QStringLiteral("qre") + col.field, xs[i], 1, col.field, col.mask, col.width)).right().size(6.5);
            s.add(Element::sum(QStringLiteral("qrc") + col.field, xs[i], 1, col.field, col.mask, col.width)).right().size(6.5);
        } else {
            d.add(Element::text(QStringLiteral("qrd") + col.field, xs[i], 0, col.field, col.width)).size(6.5);
        }
    }
    return l;
}

namespace {

// Owns the rows beside the layouts, because a layout only points at its rows and both must live
// equally long.
struct GradeForm : LayoutForm {
    GradeForm() : LayoutForm(QStringLiteral("Tqvqggradehours")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// The session's holder for the latest form. It stays after gradeHoursReport returns, until the
// next run replaces it.
struct GradeForms {
    std::unique_ptr<GradeForm> form;
};

} // namespace

// The result, if asked for, is filled on both paths, so a caller can read the number counted even
// when nothing was printed.
bool gradeHoursReport(const GradeHoursOptions& o, GradeHoursResult* result)
{
    Context& c = ctx();
    GradeHoursResult r = gradeHours(o);
    if (r.lines.empty()) {
        dialogs().message(QStringLiteral("There are no records to Print"));
        if (result) *result = std::move(r);
        return false;
    }
    const bool sheet = c.printmode == QLatin1String("E");
    GradeForms& forms = currentSession().kept<GradeForms>();
    // Replacing the form frees the layouts and rows of the previous run in this session.
    forms.form = std::make_unique<GradeForm>();
    GradeForm& f = *forms.form;
    f.rows = gradeRows(r);
    rep::LayoutPtr lay = gradeLayout(o, sheet);
    // A plain pointer: the rows must already belong to the form, not to a local variable.
    lay->rows = f.rows.get();
    (sheet ? f.QuickRep2 : f.QuickRep1) = lay;
    // Safe to move only because the rows were built from the result above; it is not read again.
    if (result) *result = std::move(r);
    // The context is shared with the rest of the session, so the call mode and periods are held
    // here and put back after output. A current-period report runs with both periods set to
    // c2period, whatever the options contain.
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.callmode = o.ytd ? QStringLiteral("P") : QStringLiteral("C");
    c.fromperiod = o.ytd ? o.fromperiod : c.c2period;
    c.toperiod = o.ytd ? o.toperiod : c.c2period;
    // The two settings after this call must stay after it, so that they are what stands when the
    // report goes out.
    startHeadingMode();
    repvars().headingmode = QStringLiteral("X");
    repvars().newpagebox = nullptr;
    if (sheet)
        f.selectSpreadsheet(lay);
    else
        f.selectPrinted(lay, QStringLiteral("ghppt"));
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return sent;
}

} // namespace qv
