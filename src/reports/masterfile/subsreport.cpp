/*
 * Marks the employees who have subscription rows in a period range, then lists those rows by pay
 * point with employee counts and totals. The run and the layout read the rows separately through
 * one query: the first read decides who is marked in the work rows, the second fills the report
 * for the marked employees. The run must come first, since the layout takes its employees and
 * their order from the work rows. The form stays in the session because its layout points into
 * rows that the form owns. Run and print borrow fields of the shared context and put them back.
 */
#include "reports/masterfile/subsreport.h"

#include "common/context.h"
#include "common/session.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney9;
using reportshared::kCount;
using reportshared::numberKey;

// Filled by position in subsOf, so the order period, amt, refer, date must match the values given
// there.
struct Sub {
    int period = 0;
    double amt = 0;
    QString refer, date;
};

// The company's subscription rows of the range, by stored employee number ("9" and "    9" are two
// employees), in period order.
QHash<QString, std::vector<Sub>> subsOf(const SubsOptions& o)
{
    QHash<QString, std::vector<Sub>> out;
    // The year is filtered on s1actyear but sorted on s1year ahead of s1period, so an employee's
    // rows with different s1year values come out year by year, and by period within each. The
    // report prints them in this order.
    QSqlQuery q = db().exec(QStringLiteral("select s1number, s1period, s1amt, s2refer, s2date from qvsubs where s1comp = ? and s1actyear = ? "
                                           "and s1period >= ? and s1period <= ? and s1amt <> 0 order by s1number, s1year, s1period"),
                            {ctx().c2comp, o.year, o.fromperiod, o.toperiod});
    // The key made by numberKey must be spelled like the frame's e.key and the numberkey column of
    // the work rows, because both are looked up in this hash; otherwise the employee is left out.
    while (q.next())
        out[numberKey(q.value(0))].push_back(
            {q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    return out;
}

// Owns the report rows, to which the layout holds a bare pointer. rows is declared first and is
// therefore destroyed after this form's own hold on the layout.
struct SubsForm : LayoutForm {
    SubsForm() : LayoutForm(QStringLiteral("Tqvqgsubs")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// The session's slot for the form; building a new layout replaces what is in it.
struct SubsForms {
    std::unique_ptr<SubsForm> form;
};

rep::LayoutPtr layoutOf(const SubsOptions& o)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // Room for more than the six bands added below, so adding one does not move the bands already
    // in the list.
    l->bands.reserve(10);
    l->title = QStringLiteral("Subscriptions");
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 220)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, QStringLiteral("Subscriptions"), 200)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150)).right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 160));
    h.add(Element::label(QStringLiteral("qrlupdates"), 300, 28, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 410, 28, QStringLiteral("Tax Year"), 100));
    // Built as a label to get name, place and caption in one call, then turned into a page number
    // before it goes into the band.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 42, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    ch.add(Element::label(QStringLiteral("qrhemp"), 0, 0, QStringLiteral("Employee"), 60)).bold();
    ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 11, QStringLiteral("Number"), 44)).bold();
    ch.add(Element::label(QStringLiteral("qrhname"), 46, 11, QStringLiteral("Name"), 140)).bold();
    ch.add(Element::label(QStringLiteral("qrhperiod"), 190, 11, QStringLiteral("Period"), 40)).bold();
    ch.add(Element::label(QStringLiteral("qrhdate"), 234, 11, QStringLiteral("Date"), 60)).bold();
    ch.add(Element::label(QStringLiteral("qrhrefer"), 298, 11, QStringLiteral("Reference"), 70)).bold();
    // Left edge 372 and width 80 come back in the detail amount and in both totals, all
    // right-aligned, so the figures end at 452. Move the four together.
    ch.add(Element::label(QStringLiteral("qrhamt"), 372, 11, QStringLiteral("Amount"), 80)).bold().right();
    rep::Band& gp = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // Grouping follows ppt, so the rows of one pay point have to arrive next to each other; they
    // come in the order of the work rows.
    gp.groupField = QStringLiteral("ppt");
    gp.forceNewPage = o.newPage;
    gp.add(Element::text(QStringLiteral("qrdppt"), 0, 2, QStringLiteral("ppt"), 40)).bold();
    gp.add(Element::text(QStringLiteral("qrdpptdesc"), 44, 2, QStringLiteral("pptdesc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("number"), 44));
    d.add(Element::text(QStringLiteral("qrdname"), 46, 0, QStringLiteral("name"), 140));
    d.add(Element::text(QStringLiteral("qrdperiod"), 190, 0, QStringLiteral("period"), 40));
    d.add(Element::text(QStringLiteral("qrddate"), 234, 0, QStringLiteral("date"), 60));
    d.add(Element::text(QStringLiteral("qrdrefer"), 298, 0, QStringLiteral("refer"), 70));
    d.add(Element::number(QStringLiteral("qrdamt"), 372, 0, QStringLiteral("amt"), kMoney9, 80)).right();
    rep::Band& fp = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 20);
    fp.footerOf = QStringLiteral("dtbppt");
    // Adding up empfirst counts employees rather than lines: one with three subscriptions gives 1
    // + 0 + 0 = 1.
    fp.add(Element::sum(QStringLiteral("qrfcount"), 0, 4, QStringLiteral("empfirst"), kCount, 44)).right();
    fp.add(Element::label(QStringLiteral("qrfprinted"), 46, 4, QStringLiteral("Employees Printed"), 100));
    fp.add(Element::label(QStringLiteral("qrfppttot"), 190, 4, QStringLiteral("Pay Point Totals"), 100)).bold();
    fp.add(Element::sum(QStringLiteral("qrfamt"), 372, 4, QStringLiteral("amt"), kMoney9, 80)).right();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::sum(QStringLiteral("qrscount"), 0, 4, QStringLiteral("empfirst"), kCount, 44)).right();
    s.add(Element::label(QStringLiteral("qrsprinted"), 46, 4, QStringLiteral("Employees Printed"), 100));
    s.add(Element::label(QStringLiteral("qrscotot"), 190, 4, QStringLiteral("Company Totals"), 100)).bold();
    s.add(Element::sum(QStringLiteral("qrsamt"), 372, 4, QStringLiteral("amt"), kMoney9, 80)).right();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 26, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    return l;
}

} // namespace

// The subscriptions are loaded in the start step, and the employee step then answers whether a key
// is among them. The steps capture locals by reference, which holds because runWorkRows is called
// in this same scope.
bool runSubscriptions(const SubsOptions& o, SubsResult& out, Progress* progress)
{
    // Cleared first, so after a failed run the caller finds ran false and zero counts instead of
    // the figures of an earlier run.
    out = SubsResult{};
    Context& c = ctx();
    // The context carries the options' year and range while the frame runs. The held values go
    // back before ok is tested, so a failed run restores them too.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    QHash<QString, std::vector<Sub>> subs;
    FrameOptions f;
    f.staffscope = QStringLiteral("Y");
    f.showabsent = QStringLiteral("Y");
    FrameSteps steps;
    steps.start = [&] { subs = subsOf(o); };
    steps.employee = [&](const FrameEmployee& e) { return subs.contains(e.key); };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    if (!ok)
        return false;
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

rep::LayoutPtr subscriptionsLayout(const SubsOptions& o, SubsResult* counts)
{
    // Replacing the form frees the rows of the layout built before it in this session, so that
    // earlier layout can no longer be printed.
    SubsForms& forms = currentSession().kept<SubsForms>();
    forms.form = std::make_unique<SubsForm>();
    SubsForm& form = *forms.form;
    // These nine names fix the order in which append takes its values further down.
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"),
                                                              QStringLiteral("name"), QStringLiteral("period"), QStringLiteral("date"),
                                                              QStringLiteral("refer"), QStringLiteral("amt"), QStringLiteral("empfirst")});
    const QHash<QString, std::vector<Sub>> subs = subsOf(o);
    FrameOptions all;
    all.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(all);
    int lines = 0;
    for (int i = 0; i < marked->count(); ++i) {
        const QString number = marked->at(i, QStringLiteral("p5number")).toString().trimmed();
        // A marked employee without a subscription in this range gives no line, and the const
        // lookup does not add an empty list for him.
        const auto found = subs.constFind(marked->at(i, QStringLiteral("numberkey")).toString());
        if (found == subs.constEnd())
            continue;
        // True for the employee's first line alone, which gets empfirst 1; his other lines get 0.
        bool first = true;
        for (const Sub& s : *found) {
            form.rows->append({marked->at(i, QStringLiteral("p5ppt")).toString().trimmed(), marked->at(i, QStringLiteral("p1desc")).toString().trimmed(),
                               number, marked->at(i, QStringLiteral("p5name")).toString().trimmed(), s.period, s.date, s.refer, s.amt,
                               first ? 1 : 0});
            first = false;
            ++lines;
        }
    }
    // Writes lines and nothing else, so ran, read and marked from the run survive when the same
    // result is passed on.
    if (counts)
        counts->lines = lines;
    form.layout = layoutOf(o);
    form.layout->rows = form.rows.get();
    return form.layout;
}

bool printSubscriptions(const SubsOptions& o, SubsResult* counts)
{
    Context& c = ctx();
    // Has to come first: it creates the form that the next line takes out of the session slot.
    const rep::LayoutPtr lay = subscriptionsLayout(o, counts);
    SubsForm& f = *currentSession().kept<SubsForms>().form;
    const QString heldCallmode = c.callmode, heldMode = c.printmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod, heldYear = c.viewyear;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("P");
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    c.viewyear = o.year;
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(o.newPage ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Points at a local field, so it is set back to null before the function returns.
    r.newpagebox = &page;
    f.selectPrinted(lay, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.printmode = heldMode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewyear = heldYear;
    return out;
}

// ran tells the two failures apart: it is false when the marking run failed and true when the
// printing step returned false.
bool subscriptionsPreview(const SubsOptions& o, SubsResult& out, Progress* progress)
{
    if (!runSubscriptions(o, out, progress))
        return false;
    return printSubscriptions(o, &out);
}

} // namespace qv
