/*
 * Builds and outputs the lists employees sign for their pay, along with pay labels and envelope
 * names. signaturePreview drives a run: it marks employees in a pass or rebuilds the cost master
 * where the choice of list needs it, loads the rows into memory, builds the layouts, ties them to
 * the rows and hands one layout to the report engine through the shared report variables. That
 * order matters, because the row queries read what the earlier steps stored. Both row loaders fill
 * the same fields in the same order, so one layout builder serves pay-point and cost-centre lists.
 * The form owns the rows while the layouts hold plain pointers to them, so it is kept in the
 * session until the output ends.
 */
#include "reports/period/signaturelists.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "common/filters.h"
#include "common/runtransaction.h"
#include "common/worktables.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "db/filter.h"
#include "db/table.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using flagtext::Y;
const QString kSignatureAmount = QStringLiteral("##,###,###,##0.##");
using reportshared::kCount;
const QString kDots = QString(60, QLatin1Char('.'));

// The sizes these layouts are given in screen pixels (1/96 inch), in points.
constexpr double px(double pixels) { return pixels * 72.0 / 96.0; }

// Either flag value counts as paying both currencies, which decides whether a marking pass is
// needed and which filter the list uses. The US$ column of the net list has a narrower test and
// shows for "E" alone.
bool signatureTwoCurrencies() { return ctx().p7flag122 == QLatin1String("E") || ctx().p7flag122 == QLatin1String("C"); }

// These modes have their pay test written into the filter text. Modes 2, 5 and 6 get theirs in
// listRows instead. A pass mode does not by itself mean that a pass runs; signatureNeedsPass
// decides that.
bool passMode(int mode) { return mode == 1 || mode == 3 || mode == 11; }

// ---- rows -----------------------------------------------------------------------------------

const QStringList kFields{
    QStringLiteral("p5ppt"),     QStringLiteral("p1desc"),    QStringLiteral("p5number"),  QStringLiteral("p5name"),
    QStringLiteral("p5firstname"), QStringLiteral("m1ppt"),   QStringLiteral("m1number"),  QStringLiteral("m1name"),
    QStringLiteral("m1first"),   QStringLiteral("m1fullname"), QStringLiteral("m1grade"),  QStringLiteral("m1job"),
    QStringLiteral("m1idno"),    QStringLiteral("m1acnt"),    QStringLiteral("m1bank"),    QStringLiteral("m1days"),
    QStringLiteral("m1cost"),    QStringLiteral("d3start"),   QStringLiteral("m3salary"),  QStringLiteral("m3earnings"),
    QStringLiteral("m3gross"),   QStringLiteral("m3dedns"),   QStringLiteral("m3odedns"),  QStringLiteral("m3negall"),
    QStringLiteral("m3net"),     QStringLiteral("m3nstnet"),  QStringLiteral("m3rtgsnet"), QStringLiteral("p5cashpd"),
    QStringLiteral("p5net"),     QStringLiteral("bankname"),  QStringLiteral("c1desc")};
// This index, the order of kFields, the select list in listRows and the append in costRows belong
// together. A field put in before m3salary moves this number as well as the fixed indexes 14 and
// 16 that listRows uses for the bank and cost codes.
constexpr int kFirstAmount = 18;   // m3salary onward are amounts

// The pay-master rows the list prints, with their employee's master, dates and month-to-date rows.
std::unique_ptr<rep::MemoryRows> listRows(const SignatureOptions& o)
{
    // The SQL text grows piece by piece, and each piece that brings a placeholder adds its value
    // to binds in the same step, since the values are matched to the question marks by position.
    // An employee without a master, dates or month-to-date row still comes through the left joins,
    // but a pay-master row whose pay point is not in qvppt drops out at the inner join.
    const Context& c = ctx();
    QString sql = QStringLiteral(
        "select w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5firstname, m.m1ppt, m.m1number, m.m1name, m.m1first, m.m1fullname, "
        "m.m1grade, m.m1job, m.m1idno, m.m1acnt, m.m1bank, m.m1days, m.m1cost, d.d3start, t.m3salary, t.m3earnings, t.m3gross, "
        "t.m3dedns, t.m3odedns, t.m3negall, t.m3net, t.m3nstnet, t.m3rtgsnet, w.p5cashpd, w.p5net "
        "from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
        "left join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
        "left join qvmtd t on t.m3comp = w.p5comp and t.m3number = w.p5number "
        "left join qvdates d on d.d3comp = w.p5comp and d.d3number = w.p5number "
        "where w.p5comp = ?");
    QVariantList binds{c.c2comp};
    const TableMeta& meta = db().meta(QStringLiteral("QVPMASTER"));
    // Two filters narrow the list: the condition currently in force on the pay master and the one
    // made from this run's options. Both are parsed against the QVPMASTER table description into
    // SQL with its own binds.
    for (const QString& text : {currentPmasterCondition(), signatureFilterText(o)}) {
        const SqlCondition cond = parseFilterOn(meta, text);
        if (cond.sql.isEmpty())
            continue;
        // The brackets keep an "or" inside a filter from escaping the company test and the other
        // conditions joined with "and".
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    // Outside the pass modes: paid this month, the local figures on the pay-master row; in a
    // company paying both currencies also the US$ ones, on the month's record (an employee paid in
    // US$ alone has a local net and gross of 0 and is on the list all the same).
    if (!passMode(o.mode))
        sql += signatureTwoCurrencies()
                   ? QStringLiteral(" and (w.p5net > 0 or w.p5gross > 0 or coalesce(t.m3nstnet, 0) > 0 or coalesce(t.m3nstgr, 0) > 0)")
                   : QStringLiteral(" and (w.p5net > 0 or w.p5gross > 0)");
    // An employee range has a meaning only inside a single pay point, so it is applied only when
    // both ends of the pay-point range are equal. With pay points 01 to 05 the employee numbers
    // are ignored; with 01 to 01 and employees 0100 to 0200, three values are bound: 01, 0100 and
    // 0200.
    const FrameOptions& r = o.ranges;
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
    // The pay points the pass marked, when it ran.
    if (passMode(o.mode) && signatureNeedsPass(o))
        sql += QStringLiteral(" and p.p1print = 'Y'");
    // The order is needed, not cosmetic: the group bands break where p5ppt changes, and
    // buildLabels pairs neighbouring rows of the same pay point, so scattered rows would give
    // repeated groups and half-empty label rows.
    sql += QStringLiteral(" order by w.p5ppt, w.p5number");

    // Bank and cost-centre names are read once into lookups and added to the rows afterwards.
    // Codes are trimmed on both sides of the lookup so that padded column values still match, and
    // a code that is not found gives an empty name.
    QHash<QString, QString> banks, costs;
    QSqlQuery b = db().exec(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"), {c.c2comp});
    while (b.next())
        banks.insert(b.value(0).toString().trimmed(), b.value(1).toString().trimmed());
    QSqlQuery cc = db().exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {c.c2comp});
    while (cc.next())
        costs.insert(cc.value(0).toString().trimmed(), cc.value(1).toString().trimmed());

    auto rows = std::make_unique<rep::MemoryRows>(kFields);
    QSqlQuery q = db().exec(sql, binds);
    // The last two fields, bankname and c1desc, do not come from the query: of the 31 fields, 29
    // are selected, so the loop runs over indexes 0 to 28.
    const int n = int(kFields.size()) - 2;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            // Amounts become plain numbers with null as 0, so sums and calculated columns work for
            // an employee with no month-to-date row. Before index 18 text is trimmed and other
            // types, such as a date, are kept as they came.
            if (i >= kFirstAmount)
                row << (v.isNull() ? 0.0 : v.toDouble());
            else
                row << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        // Index 14 is m1bank and index 16 is m1cost. The two names must be added in this order, as
        // kFields ends with bankname and then c1desc.
        row << banks.value(row[14].toString().trimmed()) << costs.value(row[16].toString().trimmed());
        rows->append(row);
    }
    return rows;
}

// The cost master of cost-centre order: QVCMASTER emptied for this company and refilled with a
// row for every current employee of the ranges under his cost centre (f200createcmaster, scope
// "C"), in a transaction of its own. The program-wide range and filter values are put back after.
// False when it failed, a row refused included (reported; the cost master stays as it was).
bool buildCostMaster(const SignatureOptions& o)
{
    // The routines called here take their ranges and switches from the program-wide context and
    // shared variables rather than from arguments. This run's values are therefore lent to them
    // and the caller's put back on success and on a caught failure alike.
    Context& c = ctx();
    SharedVars& v = vars();
    WorkListVars& w = worklistvars();
    struct Held {
        QString Context::*field;
        QString value;
    };
    // Pointers to members let one list drive both the saving and the restoring. A further context
    // string that this function changes has to be added to the list, or its changed value would
    // remain after the run.
    std::vector<Held> held;
    for (QString Context::*f : {&Context::fromppt, &Context::toppt, &Context::pptfieldswitch, &Context::absentmode, &Context::staffscope,
                                &Context::filtertext, &Context::pptrangeon, &Context::emprangeon})
        held.push_back({f, c.*f});
    const int heldReport = c.reportno;
    const QString firstemp = v.firstemp, lastemp = v.lastemp, prefiltered = w.prefiltered;
    const FrameOptions& r = o.ranges;
    c.fromppt = r.fromppt;
    c.toppt = r.toppt;
    v.firstemp = r.firstemp;
    v.lastemp = r.lastemp;
    // "Y" needs a single pay point and at least one employee bound. Pay points 01 to 01 with
    // employees 0100 to 0200 give "Y"; 01 to 01 without employees, or 01 to 05 with them, give
    // "N".
    c.pptfieldswitch = r.fromppt == r.toppt && (!r.firstemp.isEmpty() || !r.lastemp.isEmpty()) ? QStringLiteral("Y") : QStringLiteral("N");
    c.absentmode = r.showabsent == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y");
    c.reportno = 1;
    bool ok = false;
    try {
        // The transaction object lives inside the try block, so it is already gone when the
        // filter, the table and the held values are dealt with below, whether the block ended
        // normally or by an exception.
        RunTransaction run;
        e33fpptandmaster();
        // Set after e33fpptandmaster and before f200createcmaster, so that only the second call
        // finds it on. The earlier value is put back below.
        w.prefiltered = Y;
        f200createcmaster();
        // A row that could not be posted has been reported: the list would leave him out.
        if (!w.cmasterfailed) {
            // The commit is reached only when no exception was thrown and no row was refused, and
            // ok is set after it. A commit that throws therefore still counts as a failure.
            run.commit();
            ok = true;
        }
    } catch (const std::exception& err) {
        dialogs().error(kWorkRowsFailed + failureCause(err));
    }
    w.prefiltered = prefiltered;
    // The employee master is left without a filter, so that no restriction from this step carries
    // over to later users of the shared table.
    applyFilter(&dm().qvmastertbl, QString());
    if (!ok)
        dm().qvcmastertbl.close();
    for (const Held& h : held)
        c.*h.field = h.value;
    c.reportno = heldReport;
    v.firstemp = firstemp;
    v.lastemp = lastemp;
    return ok;
}

// Cost-centre order: the employees of the cost master just built, grouped by cost centre (its
// code and description in the group fields), in cost centre then employee order, with their
// master, dates and month-to-date figures. The payment-method and negative-pay choices do not
// apply.
std::unique_ptr<rep::MemoryRows> costRows()
{
    // The columns are set out in kFields order with the cost centre in the place of the pay point.
    // The layouts group on p5ppt and print p1desc beside it, so they break on cost centres without
    // knowing the difference. The employee's real pay point stays available in m1ppt.
    const Context& c = ctx();
    QHash<QString, QString> costs;
    QSqlQuery cc = db().exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {c.c2comp});
    while (cc.next())
        costs.insert(cc.value(0).toString().trimmed(), cc.value(1).toString().trimmed());
    auto rows = std::make_unique<rep::MemoryRows>(kFields);
    // The rows come from qvcmaster, so buildCostMaster has to run first for them to reflect the
    // chosen ranges. The inner join leaves out an entry with no employee master, while missing
    // month-to-date or dates rows only give zeros and blanks.
    QSqlQuery q = db().exec(
        QStringLiteral("select e.e3cost, e.e3number, m.m1name, m.m1first, m.m1ppt, m.m1fullname, m.m1grade, m.m1job, m.m1idno, m.m1acnt, "
                       "m.m1bank, m.m1days, d.d3start, t.m3salary, t.m3earnings, t.m3gross, t.m3dedns, t.m3odedns, t.m3negall, t.m3net, "
                       "t.m3nstnet, t.m3rtgsnet "
                       "from qvcmaster e join qvmaster m on m.m1comp = e.e3comp and m.m1number = e.e3number "
                       "left join qvmtd t on t.m3comp = e.e3comp and t.m3number = e.e3number "
                       "left join qvdates d on d.d3comp = e.e3comp and d.d3number = e.e3number "
                       "where e.e3comp = ? order by e.e3cost, e.e3number"),
        {c.c2comp});
    // Both helpers read the query's current row: t gives trimmed text and a gives a number with
    // null as 0.
    auto t = [&q](int i) { return q.value(i).toString().trimmed(); };
    auto a = [&q](int i) { return q.value(i).isNull() ? 0.0 : q.value(i).toDouble(); };
    while (q.next()) {
        const QString cost = t(0);
        // The values must follow kFields one for one. The number, name and first name each appear
        // twice because the layouts read them under both p5 and m1 names. The pay-master figures
        // are not read here, so p5cashpd is 0 and p5net takes the month-to-date net; bankname is
        // left empty.
        rows->append({cost, costs.value(cost), t(1), t(2), t(3), t(4), t(1), t(2), t(3), t(5), t(6), t(7), t(8), t(9), t(10), a(11), cost,
                      t(12), a(13), a(14), a(15), a(16), a(17), a(18), a(19), a(20), a(21), 0.0, a(19), QString(), costs.value(cost)});
    }
    return rows;
}

// ---- printed lists --------------------------------------------------------------------------

struct SignatureCol {
    // One printed column. A text column prints its field, or the result of calc when the field is
    // empty; with neither, only its headings appear. An amount column always gets a number
    // element, and calc is passed on to its totals too. The mask and the total switch are read for
    // amount columns alone.
    QString name, head1, head2, field, field2;   // field2: a second line under the first
    double width = 50;
    bool amount = false;
    QString mask = kSignatureAmount;
    rep::RowValue calc;
    bool total = true;
};

// Takes plain character literals to keep the column tables short. The name becomes part of the
// element names in the layout, so it must be unique within one list.
SignatureCol signatureText(const char* name, const char* h1, const char* h2, const char* field, double width, const char* field2 = "")
{
    SignatureCol c;
    c.name = QString::fromLatin1(name);
    c.head1 = QString::fromLatin1(h1);
    c.head2 = QString::fromLatin1(h2);
    c.field = QString::fromLatin1(field);
    c.field2 = QString::fromLatin1(field2);
    c.width = width;
    return c;
}

// The column is totalled and uses the default mask unless the caller changes that afterwards, as
// the detailed lists do for days worked.
SignatureCol signatureMoney(const char* name, const char* h1, const char* h2, const char* field, double width = 56)
{
    SignatureCol c = signatureText(name, h1, h2, field, width);
    c.amount = true;
    return c;
}

using reportshared::num;

// What differs between the lists apart from their columns. The defaults suit a portrait list by
// pay point; builders change what they need before calling signatureLayout, which only reads it.
struct ListShape {
    QString title;
    bool landscape = false;
    double detailHeight = px(64), signatureTop = px(49);
    QString group = QStringLiteral("Pay Point");
    QString footer = QStringLiteral("Pay Point Totals");
    QString footerCount = QStringLiteral("Employees Printed");
    QString summaryCount = QStringLiteral("Employees Printed");
    bool newPage = true;
};

// A signature list: headings, a pay-point group, one band per employee ending with the dotted
// signature line, pay-point and company totals, the end line.
rep::LayoutPtr signatureLayout(const QString& name, const ListShape& s, const std::vector<SignatureCol>& cols)
{
    // Fixed parts are placed first and then the columns are laid from left to right, each adding
    // to the heading, detail, group footer and summary bands in one go. That is how a total ends
    // up exactly under its column.
    auto l = std::make_shared<rep::Layout>(name);
    l->title = s.title;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;   // 12.7 mm
    if (s.landscape)
        l->page.landscape();
    // References to all six bands are used until the end of the function while later bands are
    // still being added. Reserving the room first keeps them valid; growing the list could move
    // the bands and leave the references dangling.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 72);
    const double third = width / 3;
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), third)).size(8);
    h.add(Element::label(QStringLiteral("qrltitle"), third, 0, s.title, third)).bold().centre();
    h.add(Element::label(QStringLiteral("qrlversion"), 2 * third, 0, QStringLiteral("Version"), third)).right();
    h.add(Element::label(QStringLiteral("qrlcomp"), 0, 14, QStringLiteral("Company"), third)).bold();
    h.add(Element::label(QStringLiteral("qrlrange"), third, 14, QString(), third)).centre();
    h.add(Element::label(QStringLiteral("qrldate"), 2 * third, 14, QStringLiteral("Pay Date"), third)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QStringLiteral("Pay Period"), third));
    h.add(Element::label(QStringLiteral("qrlpmethod"), third, 28, QString(), third)).centre();
    h.add(Element::label(QStringLiteral("qrlupdates"), 2 * third, 28, QStringLiteral("Pay Updates"), third)).right();
    h.add(Element::label(QStringLiteral("qrlrunon"), 0, 42, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, third));
    h.add(Element::label(QStringLiteral("qrlneg"), third, 42, QString(), third)).centre();
    rep::Element page = Element::label(QStringLiteral("qrlpage"), 2 * third, 42, QStringLiteral("Page Number "), third);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    h.add(Element::label(QStringLiteral("qrlearly"), third, 56, QString(), third)).centre();

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    // The group is always on p5ppt, which holds the cost centre when the rows come from costRows.
    gh.groupField = QStringLiteral("p5ppt");
    gh.forceNewPage = s.newPage;
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, s.group, 64)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 66, 2, QStringLiteral("p5ppt"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 118, 2, QStringLiteral("p1desc"), 240)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, s.detailHeight);
    rep::Band& gf = l->addBand(QStringLiteral("dtbpptfooter"), BandKind::GroupFooter, 30);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 0, 2, s.footer, 110)).bold();
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 14, s.footerCount, 130));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 132, 14, 40)).mask = kCount;
    rep::Band& sb = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    sb.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 110)).bold();
    sb.add(Element::label(QStringLiteral("qrlempcount"), 0, 14, s.summaryCount, 130));
    sb.add(Element::count(QStringLiteral("qrcempcount"), 132, 14, 40)).mask = kCount;
    sb.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(20, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(20, QLatin1Char('*')),
                          width))
        .centre();

    double x = 0;
    for (const SignatureCol& c : cols) {
        // Element names are a fixed prefix plus the column name: qrh1 and qrh2 for headings, qrd
        // and qrd2 for detail, qrg for group totals and qrs for company totals.
        // signatureShowColumn depends on exactly these prefixes.
        Element h1 = Element::label(QStringLiteral("qrh1") + c.name, x, 0, c.head1, c.width);
        Element h2 = Element::label(QStringLiteral("qrh2") + c.name, x, 12, c.head2, c.width);
        if (c.amount) {
            h1.alignment = h2.alignment = 1;
            Element e = Element::number(QStringLiteral("qrd") + c.name, x, 0, c.field, c.mask, c.width);
            e.calc = c.calc;
            d.add(e).right();
            // The group and company totals get the same calculation as the detail. Without it a
            // calculated column with an empty field, such as standard deductions, would have
            // nothing to add up.
            if (c.total) {
                Element g = Element::sum(QStringLiteral("qrg") + c.name, x, 2, c.field, c.mask, c.width);
                g.calc = c.calc;
                gf.add(g).right();
                Element t = Element::sum(QStringLiteral("qrs") + c.name, x, 2, c.field, c.mask, c.width);
                t.calc = c.calc;
                sb.add(t).right();
            }
        } else if (!c.field.isEmpty()) {
            Element e = Element::text(QStringLiteral("qrd") + c.name, x, 0, c.field, c.width);
            e.calc = c.calc;
            d.add(e);
            if (!c.field2.isEmpty())
                d.add(Element::text(QStringLiteral("qrd2") + c.name, x, 11, c.field2, c.width));
        } else if (c.calc) {
            // For a text column whose value is worked out and has no field of its own, like the
            // joined pay point and number of the net list.
            d.add(Element::text(QStringLiteral("qrd") + c.name, x, 0, QString(), c.width)).computed(c.calc);
        }
        ch.add(h1);
        ch.add(h2);
        // Each column is followed by a gap of 2 points. The eight columns of the net list are 464
        // points wide in all, so with eight gaps the signature begins at 480. The step is taken
        // for every column, including those a caller hides later.
        x += c.width + 2;
    }
    // The signature takes the width that remains, but never less than 60 points however much the
    // columns use up.
    ch.add(Element::label(QStringLiteral("qrhsign"), x, 12, QStringLiteral("Signature"), std::max(60.0, width - x)));
    d.add(Element::label(QStringLiteral("qrdsign"), x, s.signatureTop, kDots, std::max(60.0, width - x)));
    return l;
}

// Spacing of the signature line and its band.
void spacing(ListShape& s, const QString& space)
{
    // In all three cases the signature line starts 15 pixels above the bottom of its band; only
    // the room above it changes. Small gives a band of 36.75 points with the line at 25.5, the
    // default 48 and 36.75, and Large 59.25 and 48. Any text other than Small or Large gives the
    // default.
    if (space == QLatin1String("Small")) {
        s.detailHeight = px(49);
        s.signatureTop = px(34);
    } else if (space == QLatin1String("Large")) {
        s.detailHeight = px(79);
        s.signatureTop = px(64);
    } else {
        s.detailHeight = px(64);
        s.signatureTop = px(49);
    }
}

void signatureShowColumn(const rep::LayoutPtr& l, const QString& col, bool on)
{
    // Covers every part a column can have, so headings, values and totals appear or vanish
    // together. Not every column has all six parts and some lists lack the column altogether, so a
    // name passed on here may match no element.
    for (const QString& prefix : {QStringLiteral("qrh1"), QStringLiteral("qrh2"), QStringLiteral("qrd"), QStringLiteral("qrd2"),
                                  QStringLiteral("qrg"), QStringLiteral("qrs")})
        l->show(prefix + col, on);
}

// The period's company cash paid (the cash columns show when it is above 0).
double companyCashPaid()
{
    const Context& c = ctx();
    // This is a figure for the company's whole period, not for the chosen range, so the cash
    // columns can show even when nobody on the printed list was paid cash.
    return db().scalar(QStringLiteral("select c7cashpd from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                       {c.c2comp, c.c2taxyear, c.c2period})
        .toDouble();
}

QString rangeCaption(const FrameOptions& r)
{
    if (r.fromppt == r.toppt)
        return QStringLiteral("Pay Point ") + r.fromppt + QStringLiteral(" From Employee ") + r.firstemp + QStringLiteral(" to ") + r.lastemp;
    return QStringLiteral("From Pay Point ") + r.fromppt + QStringLiteral(" to Pay Point ") + r.toppt;
}

QString negativesCaption(const QString& negall)
{
    // Any other choice, including staff with negative pay being listed among the rest, leaves the
    // heading line blank.
    if (negall == QLatin1String("Exclude"))
        return kExcludesNegative;
    if (negall == QLatin1String("Just Negative"))
        return kJustNegative;
    return {};
}

// DetailedWide, CostCentre and DetailedPortrait share one set of columns in buildList and differ
// in paper direction, grouping and the cash columns; Net and ByPoint have sets of their own.
enum class ListKind { Net, DetailedWide, CostCentre, DetailedPortrait, ByPoint };

// The detailed, net and pay-point lists.
rep::LayoutPtr buildList(const SignatureOptions& o, ListKind kind)
{
    // Choices that affect the paper, the group texts or the column set are made before
    // signatureLayout is called. What depends on showing, hiding or captions is done on the
    // finished layout by element name.
    const Context& c = ctx();
    ListShape s;
    s.newPage = o.newpage;
    // The spacing box sets the detailed and net lists; the others keep their own.
    if (kind == ListKind::DetailedWide || kind == ListKind::DetailedPortrait || kind == ListKind::Net)
        spacing(s, o.space);
    const bool negative = o.negall == QLatin1String("Just Negative");
    const bool cash = companyCashPaid() > 0;
    const QString cashHead = c.p7flag113 == QLatin1String("E") ? QStringLiteral("EcoCash") : QStringLiteral("Cash");
    rep::LayoutPtr l;
    const bool costOrder = kind == ListKind::CostCentre;
    if (costOrder) {
        s.group = QStringLiteral("Cost Centre");
        s.footer = QStringLiteral("Cost Centre Totals");
    }
    if (kind == ListKind::DetailedWide || kind == ListKind::CostCentre || kind == ListKind::DetailedPortrait) {
        s.title = QStringLiteral("Detailed Signature Report");
        const bool wide = kind != ListKind::DetailedPortrait;
        s.landscape = wide;
        // The lines below change single columns by position, so the order here matters: 6 is
        // standard deductions, 8 negative pay and 9 days worked.
        std::vector<SignatureCol> cols{signatureText("number", "Employee", "Number", "m1number", 40), signatureText("name", "", "Name", "m1first", 80, "m1name"),
                              signatureText("grade", "", "Grade", "m1grade", 30),       signatureMoney("salary", "Basic", "Pay", "m3salary"),
                              signatureMoney("earnings", "Other", "Earnings", "m3earnings"), signatureMoney("gross", "Total", "Gross", "m3gross"),
                              signatureMoney("stddedns", "Std", "Dedns", ""),           signatureMoney("odedns", "Sundry", "Dedns", "m3odedns"),
                              signatureMoney("negall", "Negative", "Pay", "m3negall", 46), signatureMoney("days", "Days", "Worked", "m1days", 34),
                              signatureMoney("net", "", "Net Pay", "m3net")};
        // Standard deductions have no stored field: negative pay is taken out of m3dedns. As
        // m3negall is below 0 for staff with negative pay, deductions of 100 with negative pay of
        // -20 print as 120.
        cols[6].calc = [](const rep::RowSource& r) { return QVariant(num(r, "m3dedns") - num(r, "m3negall")); };
        cols[8].mask = QStringLiteral("###,###.##");
        // Days worked is shown per employee but gets no group or company total.
        cols[9].total = false;
        if (costOrder)
            cols[0].head1.clear();
        // The cash columns belong to the wide pay-point list alone; costRows has no cash figure to
        // offer and sets p5cashpd to 0. Total paid adds the pay-master net and cash, so a net of
        // 300 with 50 in cash prints 350.
        if (wide && !costOrder) {
            cols.push_back(signatureMoney("cashpd", "", "Paid", "p5cashpd", 46));
            cols.back().head1 = cashHead;
            SignatureCol total = signatureMoney("totalpaid", "Total", "Paid", "", 50);
            total.calc = [](const rep::RowSource& r) { return QVariant(num(r, "p5net") + num(r, "p5cashpd")); };
            cols.push_back(total);
        }
        l = signatureLayout(costOrder ? QStringLiteral("QuickRep3") : wide ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep4"), s, cols);
        // The columns are always built and then hidden when the period has no cash. On the
        // cost-centre and portrait lists these two calls find no such columns.
        signatureShowColumn(l, QStringLiteral("cashpd"), cash);
        signatureShowColumn(l, QStringLiteral("totalpaid"), cash);
    } else if (kind == ListKind::Net) {
        s.title = QStringLiteral("Net Salary Signature Report");
        std::vector<SignatureCol> cols{signatureText("number", "Employee", "Number", "m1number", 48), signatureText("name", "", "Name", "m1first", 90, "m1name"),
                              signatureText("start", "Start", "Date", "d3start", 50),      signatureText("grade", "", "Grade", "m1grade", 30),
                              signatureText("job", "", "Job Title", "m1job", 70),          signatureText("idno", "", "ID Number", "m1idno", 64),
                              signatureMoney("net", "", "Net RTGS", "m3net"),              signatureMoney("nstnet", "", "Net US$", "m3nstnet")};
        // Pay point and number are joined for the first column, so pay point 01 and number 1234
        // print as "01 1234". The field has to be cleared as well, since signatureLayout makes a
        // purely computed text element only when it is empty.
        cols[0].calc = [](const rep::RowSource& r) { return QVariant(r.value(QStringLiteral("m1ppt")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("m1number")).toString()); };
        cols[0].field.clear();
        cols[6].mask = cols[7].mask = QStringLiteral("###,##0.00");
        // A list of just the negative pay prints that figure in the net column, totals included,
        // because the field is replaced before the layout is built.
        if (negative) {
            cols[6].field = QStringLiteral("m3negall");
            cols[6].head2 = QStringLiteral("Negative Pay");
        } else if (o.paymethodtext != QLatin1String("None")) {
            cols[6].head2 = QStringLiteral("Net Salary");
        }
        l = signatureLayout(QStringLiteral("QuickRep1"), s, cols);
        signatureShowColumn(l, QStringLiteral("nstnet"), c.p7flag122 == QLatin1String("E"));
    } else {
        s.title = QStringLiteral("Signature Listing by Pay Point");
        s.footer = QString();
        s.footerCount = QStringLiteral("Employees Printed for Pay Point");
        s.summaryCount = QStringLiteral("Employees Printed for Company");
        std::vector<SignatureCol> cols{signatureText("number", "Employee", "Number", "p5number", 40), signatureText("name", "", "Name", "m1first", 90, "p5name"),
                              signatureText("start", "Start", "Date", "d3start", 50),      signatureText("idno", "", "ID Number", "m1idno", 64),
                              signatureText("job", "", "Job Title", "m1job", 66),          signatureMoney("negall", "Negative", "Pay", "m3negall", 50),
                              signatureText("grade", "", "Grade", "m1grade", 30),          signatureText("date", "", "Date", "", 52)};
        cols[5].mask = QStringLiteral("###,##0.00");
        const QString paydate = c.c2paydate;
        // The pay date is copied into the function, which runs later while rows are printed, so it
        // does not depend on this function's variables. Every employee gets the same date.
        cols[7].calc = [paydate](const rep::RowSource&) { return QVariant(paydate); };
        l = signatureLayout(QStringLiteral("QuickRep1"), s, cols);
        signatureShowColumn(l, QStringLiteral("negall"), negative);
        QString early = o.early;
        l->element(QStringLiteral("qrlearly")).caption = early;
    }
    // In mode 1 the same option also selects cost-centre order. The cost-centre list therefore
    // prints with the grade column, and the detailed pay-point lists print without it.
    signatureShowColumn(l, QStringLiteral("grade"), o.grade);
    // The net and pay-point lists have an ID number column and the detailed ones do not, so the
    // heading is looked up and tested first. An empty caption in the context keeps the built-in
    // "ID Number".
    if (rep::Element* id = l->findElement(QStringLiteral("qrh2idno")); id && !c.idcaption.isEmpty())
        id->caption = c.idcaption;
    l->element(QStringLiteral("qrlrange")).caption = rangeCaption(o.ranges);
    // Cost-centre rows are not filtered by payment method or negative pay, so the headings must
    // not claim a selection that was never made.
    l->element(QStringLiteral("qrlpmethod")).caption = costOrder || o.paymethod == QLatin1String("A")
                                                           ? QStringLiteral("All Staff")
                                                           : QStringLiteral("Staff Paid by ") + o.paymethodtext;
    l->element(QStringLiteral("qrlneg")).caption = costOrder ? QString() : negativesCaption(o.negall);
    return l;
}

rep::LayoutPtr buildDual(const SignatureOptions& o)
{
    // Both currencies stand side by side with the bank details. The bank name comes from the
    // lookup in listRows rather than from the employee's record. Payment method and negative pay
    // captions stay blank here.
    ListShape s;
    s.title = QStringLiteral("Dual Currency Signature Report");
    s.landscape = true;
    s.newPage = o.newpage;
    std::vector<SignatureCol> cols{signatureText("number", "Employee", "Number", "m1number", 40), signatureText("name", "", "Name", "m1fullname", 110),
                          signatureText("grade", "", "Grade", "m1grade", 30),       signatureText("idno", "", "ID Number", "m1idno", 64),
                          signatureMoney("net", "", "Net Salary", "m3net"),         signatureMoney("nstnet", "US$", "Net Amount", "m3nstnet"),
                          signatureMoney("rtgsnet", "ZWL", "Balance", "m3rtgsnet"), signatureText("bank", "", "Bank", "m1bank", 30),
                          signatureText("bankname", "", "Name", "bankname", 80),    signatureText("acnt", "Account", "Number", "m1acnt", 70)};
    rep::LayoutPtr l = signatureLayout(QStringLiteral("QuickRep1"), s, cols);
    signatureShowColumn(l, QStringLiteral("grade"), o.grade);
    l->element(QStringLiteral("qrlrange")).caption = rangeCaption(o.ranges);
    return l;
}

// ---- labels and envelopes -------------------------------------------------------------------

constexpr double kMm = 72.0 / 25.4;

// Pay labels: two across, five lines each; the rows paired within their pay point.
rep::LayoutPtr buildLabels(const SignatureOptions& o, const rep::MemoryRows& list, std::unique_ptr<rep::MemoryRows>& paired)
{
    // Two employees are folded into one row, since the detail band prints once per row and holds
    // both labels. Each side has the same nine fields under the prefix a_ or b_, which with the
    // pay point makes 19 fields in a row.
    const Context& c = ctx();
    QStringList fields{QStringLiteral("p5ppt")};
    const char* const parts[] = {"present", "ppt", "desc", "number", "name", "first", "grade", "cost", "costdesc"};
    for (const char* side : {"a", "b"})
        for (const char* p : parts)
            fields << QString::fromLatin1(side) + QLatin1Char('_') + QString::fromLatin1(p);
    paired = std::make_unique<rep::MemoryRows>(fields);
    // The values must follow the order of parts above. A negative index gives an empty side whose
    // present flag is false, and that flag keeps the fixed texts of a missing label from printing.
    auto side = [&](int i) -> QVariantList {
        if (i < 0)
            return {false, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()};
        return {true, list.at(i, QStringLiteral("p5ppt")), list.at(i, QStringLiteral("p1desc")), list.at(i, QStringLiteral("p5number")),
                list.at(i, QStringLiteral("p5name")), list.at(i, QStringLiteral("p5firstname")), list.at(i, QStringLiteral("m1grade")),
                list.at(i, QStringLiteral("m1cost")), list.at(i, QStringLiteral("c1desc"))};
    };
    for (int i = 0; i < list.count();) {
        const QString ppt = list.at(i, QStringLiteral("p5ppt")).toString();
        // A pair is made only within one pay point, so a label row never mixes two. Rows for pay
        // points 01, 01, 01, 02 give three label rows: the first two together, the third alone and
        // the fourth alone.
        const bool pair = i + 1 < list.count() && list.at(i + 1, QStringLiteral("p5ppt")).toString() == ppt;
        QVariantList row{ppt};
        row << side(i) << side(pair ? i + 1 : -1);
        paired->append(row);
        i += pair ? 2 : 1;
    }
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->page.width = 215.9 * kMm;
    l->page.height = 304.8 * kMm;
    l->page.leftMargin = 12.7 * kMm;
    l->page.topMargin = l->page.bottomMargin = 12.7 * kMm;
    // The labels are 684 pixels wide together, the detail band starting 180 pixels in.
    l->page.rightMargin = l->page.width - l->page.leftMargin - px(684);
    l->bands.reserve(2);
    rep::Band& g = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 0);
    g.groupField = QStringLiteral("p5ppt");
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 84);
    // The labels together span 513 points, of which the first 135 are left free, so each label has
    // 189 points and the second starts at 324.
    const double left = px(180);
    const double half = (px(684) - left) / 2;
    for (int s = 0; s < 2; ++s) {
        const QString p = s == 0 ? QStringLiteral("a_") : QStringLiteral("b_");
        const double x = left + s * half;
        const QString present = p + QStringLiteral("present");
        // The flag's name is captured by value because the layout keeps this test and calls it
        // after the loop has moved on. Every element goes through add, so none can miss the test.
        auto shown = [present](const rep::RowSource& r) { return r.value(present).toBool(); };
        auto add = [&](Element e) { d.add(std::move(e)).when(shown); };
        add(Element::label(p + QStringLiteral("comp"), x, 0, c.c2name, half * 0.65));
        add(Element::label(p + QStringLiteral("date"), x + half * 0.65, 0, c.c2paydate, half * 0.33));
        add(Element::label(p + QStringLiteral("lppt"), x, 13, QStringLiteral("Pay Point"), 60));
        add(Element::text(p + QStringLiteral("ppt"), x + 62, 13, p + QStringLiteral("ppt"), 30));
        add(Element::text(p + QStringLiteral("desc"), x + 94, 13, p + QStringLiteral("desc"), half - 96));
        add(Element::label(p + QStringLiteral("lemp"), x, 26, QStringLiteral("Employee"), 60));
        add(Element::text(p + QStringLiteral("number"), x + 62, 26, p + QStringLiteral("number"), 30));
        add(Element::text(p + QStringLiteral("name"), x + 94, 26, p + QStringLiteral("name"), half - 96));
        // The grade option governs the grade line and the cost-centre line further down as well.
        // The vertical positions are fixed, so a line that is switched off leaves its space blank.
        if (o.grade) {
            add(Element::label(p + QStringLiteral("lgrade"), x, 39, QStringLiteral("Grade"), 60));
            add(Element::text(p + QStringLiteral("grade"), x + 62, 39, p + QStringLiteral("grade"), 30));
        }
        if (o.first)
            add(Element::text(p + QStringLiteral("first"), x + 94, 39, p + QStringLiteral("first"), half - 96));
        if (o.grade) {
            add(Element::label(p + QStringLiteral("lcost"), x, 52, QStringLiteral("Cost Centre"), 60));
            add(Element::text(p + QStringLiteral("cost"), x + 62, 52, p + QStringLiteral("cost"), 30));
            add(Element::text(p + QStringLiteral("costdesc"), x + 94, 52, p + QStringLiteral("costdesc"), half - 96));
        }
    }
    // The layout holds a plain pointer. The caller receives ownership through paired and must keep
    // those rows alive while the layout is in use.
    l->rows = paired.get();
    return l;
}

// Envelope names: one small page each.
rep::LayoutPtr buildEnvelopes()
{
    const Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->page.width = 105.8 * kMm;
    l->page.height = 42.3 * kMm;
    l->page.leftMargin = l->page.topMargin = l->page.bottomMargin = 6;
    // The envelope names are 330 pixels wide.
    const double w = px(330);
    // The right margin takes up what is left of the page, so the printable width is exactly the
    // 247.5 points the elements are measured against.
    l->page.rightMargin = l->page.width - l->page.leftMargin - w;
    l->bands.reserve(1);
    // The 12 points are the top and bottom margins of 6 each, so one detail band fills the page
    // and each employee gets a page to himself. The rows are attached later, in Tqvqbblabel::open.
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, l->page.height - 12);
    d.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, c.c2name, w * 0.6));
    d.add(Element::label(QStringLiteral("qrldate"), w * 0.6, 0, QStringLiteral("Paydate ") + c.c2paydate, w * 0.4));
    d.add(Element::label(QStringLiteral("qrlppt"), 0, 16, QStringLiteral("Pay Point"), 50));
    d.add(Element::text(QStringLiteral("qrdppt"), 52, 16, QStringLiteral("p5ppt"), 30));
    d.add(Element::text(QStringLiteral("qrddesc"), 84, 16, QStringLiteral("p1desc"), w - 84));
    d.add(Element::label(QStringLiteral("qrlemp"), 0, 32, QStringLiteral("Employee"), 50));
    d.add(Element::text(QStringLiteral("qrdnumber"), 52, 32, QStringLiteral("p5number"), 30));
    d.add(Element::text(QStringLiteral("qrdfirst"), 84, 32, QStringLiteral("p5firstname"), w - 84));
    d.add(Element::text(QStringLiteral("qrdname"), 84, 48, QStringLiteral("p5name"), w - 84)).size(10).bold();
    return l;
}

// The layout form of a run, kept until the output is done.
struct SignatureForms {
    std::unique_ptr<SignatureForm> form;
};

} // namespace

Tqvqcsignnetp::Tqvqcsignnetp(const SignatureOptions& o) : SignatureForm(QStringLiteral("Tqvqcsignnetp"))
{
    // All four layouts are built although a run prints one of them; signaturePreview picks it
    // afterwards. QuickRep1 is the net list, 2 the wide, 3 the cost-centre and 4 the portrait
    // detailed list.
    QuickRep1 = buildList(o, ListKind::Net);
    QuickRep2 = buildList(o, ListKind::DetailedWide);
    QuickRep3 = buildList(o, ListKind::CostCentre);
    QuickRep4 = buildList(o, ListKind::DetailedPortrait);
}

Tqvqcsignboth::Tqvqcsignboth(const SignatureOptions& o) : SignatureForm(QStringLiteral("Tqvqcsignboth")) { QuickRep1 = buildDual(o); }

Tqvqdsign::Tqvqdsign(const SignatureOptions& o) : SignatureForm(QStringLiteral("Tqvqdsign")) { QuickRep1 = buildList(o, ListKind::ByPoint); }

// Only the envelope layout can be built without rows. The label layout needs them for the pairing,
// so QuickRep1 is not built until open is called.
Tqvqbblabel::Tqvqbblabel() : SignatureForm(QStringLiteral("Tqvqbblabel")) { QuickRep2 = buildEnvelopes(); }

// Takes over the employee rows and the paired rows made from them. Envelopes read the first and
// labels the second. The pointers are taken before ownership moves into cursors_, and stay valid
// because the row objects themselves do not move.
void Tqvqbblabel::open(const SignatureOptions& o, std::unique_ptr<rep::MemoryRows> rows)
{
    std::unique_ptr<rep::MemoryRows> paired;
    QuickRep1 = buildLabels(o, *rows, paired);
    QuickRep2->rows = rows.get();
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    cursors_.push_back(std::move(paired));
}

void SignatureForm::attach(std::unique_ptr<rep::RowSource> rows)
{
    // All layouts of the form share the one set of rows; a form that fills fewer than four leaves
    // the others null, and these are passed over.
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4})
        if (l)
            l->rows = rows.get();
    // Any earlier rows are released only after the layouts point to the new ones, and the new ones
    // are then owned here for as long as the form lives.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
}

// A pass is needed when the pay-master row alone cannot tell who belongs on the list, that is for
// negative pay or US$ figures, which are kept on the month-to-date record. Otherwise the filter
// tests p5net and p5gross directly. signaturePreview, listRows and signatureFilterText must agree
// on this, or the list would be filtered on marks that no pass had set.
bool signatureNeedsPass(const SignatureOptions& o)
{
    if (o.mode == 1 && o.grade)
        return false;   // cost-centre order reads the employees' own records
    return passMode(o.mode) && (o.negall == QLatin1String("Just Negative") || signatureTwoCurrencies());
}

// Builds the pay-master condition for the chosen list. For mode 3 in a single currency, with
// negative pay excluded and one payment method other than "N", it is (p5net > 0), then the
// p5pmethod test, then p5herenow for "Y", all joined by "and".
QString signatureFilterText(const SignatureOptions& o)
{
    QString f;
    if (passMode(o.mode)) {
        if (signatureTwoCurrencies() || o.negall == QLatin1String("Just Negative"))
            f = QStringLiteral("p5fmedaid = ") + quoted(Y);
        else if (o.negall == QLatin1String("Exclude"))
            f = QStringLiteral("(p5net > 0)");
        else
            f = QStringLiteral("(p5net >= 0) and (p5gross > 0)");
    }
    // The other lists take those paid in either currency: the US$ figures are the month's own, not
    // the pay-master row's, and the list's query adds that test (listRows).
    const auto also = [&f](const QString& part) { f += (f.isEmpty() ? QString() : QStringLiteral(" and ")) + part; };
    // In mode 3 with two currencies the payment method is left to the pass, which accepts an
    // employee on either his local or his US$ method. A test on p5pmethod here would drop those
    // accepted on the US$ one. Modes 2, 5 and 6 do not filter on payment method.
    if (o.paymethod != QLatin1String("A")) {
        if (o.mode == 1 || o.mode == 11 || (o.mode == 3 && o.paymethod != QLatin1String("N") && !signatureTwoCurrencies()))
            also(QStringLiteral("p5pmethod = ") + quoted(o.paymethod));
    }
    // Exactly one p5herenow value is always asked for, in every mode, so staff paid early appear
    // only when one of the two early choices is made.
    QString early = QStringLiteral("Y");
    if (o.early == QLatin1String("Already Paid Early"))
        early = QStringLiteral("P");
    else if (o.early == QLatin1String("Print Early Paid Only"))
        early = QStringLiteral("E");
    also(QStringLiteral("p5herenow = ") + quoted(early));
    return f;
}

// Gives each listed employee as pay point, slash and number, for example 01/1234, in printing
// order. In cost-centre order the first part is the cost centre. Neither the marking pass nor the
// cost master build is started here, so the result reflects the marks and cost master as they
// stand.
QStringList signatureEmployees(const SignatureOptions& o)
{
    const std::unique_ptr<rep::MemoryRows> rows = o.mode == 1 && o.grade ? costRows() : listRows(o);
    QStringList out;
    for (int i = 0; i < rows->count(); ++i)
        out << rows->at(i, QStringLiteral("p5ppt")).toString() + QLatin1Char('/') + rows->at(i, QStringLiteral("p5number")).toString();
    return out;
}

// The default covers mode 11, the remaining mode that signaturePreview accepts.
QString signatureCaption(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Detailed Signature Report");
    case 2: return QStringLiteral("Employee Labels");
    case 3: return QStringLiteral("Net Signature Listing");
    case 5: return QStringLiteral("Signature Report for Dual Currencies");
    case 6: return QStringLiteral("Envelope Names");
    default: return QStringLiteral("Signature List by Point");
    }
}

// The grade option affects mode 1 only, where it stands for cost-centre order.
QString signatureFileTitle(int mode, bool grade)
{
    switch (mode) {
    case 1: return QStringLiteral("Net Wage Signatures by") + (grade ? QStringLiteral(" Cost Centre") : QStringLiteral(" Pay Point"));
    case 2: return QStringLiteral("Pay Labels");
    case 3: return QStringLiteral("Signatures for Net Pay");
    case 5: return QStringLiteral("Signature List for Both US$ and ZWL");
    case 6: return QStringLiteral("Envelope Names");
    default: return QStringLiteral("Names for Signing");
    }
}

// Returns false for an unknown mode, a failed pass or cost master, or labels and envelopes without
// employees; otherwise the result of the output routine. The counts are cleared first and filled
// only by the pass, so they stay at their initial values when none is needed.
bool signaturePreview(const SignatureOptions& o, FrameCounts& counts, Progress* progress)
{
    Context& c = ctx();
    counts = FrameCounts{};
    if (o.mode != 1 && o.mode != 2 && o.mode != 3 && o.mode != 5 && o.mode != 6 && o.mode != 11)
        return false;
    if (signatureNeedsPass(o)) {
        // Mark each employee from his month-to-date figures.
        QHash<QString, QVariantList> mtd, master;
        // Month-to-date and master figures are read once into lookups by trimmed employee number,
        // which spares a query for each employee during the pass. The order of the values matters
        // below: US$ net, US$ gross, local net, local gross, negative pay.
        QSqlQuery t = db().exec(QStringLiteral("select m3number, m3nstnet, m3nstgr, m3net, m3gross, m3negall from qvmtd where m3comp = ?"), {c.c2comp});
        while (t.next())
            mtd.insert(t.value(0).toString().trimmed(),
                       {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble(), t.value(5).toDouble()});
        QSqlQuery m = db().exec(QStringLiteral("select m1number, m1pmethod, m1nstpmethod from qvmaster where m1comp = ?"), {c.c2comp});
        while (m.next())
            master.insert(m.value(0).toString().trimmed(), {m.value(1).toString().trimmed(), m.value(2).toString().trimmed()});
        const bool justNegative = o.negall == QLatin1String("Just Negative");
        const bool exclude = o.negall == QLatin1String("Exclude");
        FrameSteps steps;
        // Decides for one employee whether he is marked. The tests run from payment method through
        // having a month-to-date row to the figures, and the first that fails leaves him out. The
        // captured locals outlive the pass, since runWorkRows is called in this same block.
        steps.employee = [&](const FrameEmployee& e) {
            const QVariantList mm = master.value(e.number);
            const QString method = mm.value(0).toString(), usdMethod = mm.value(1).toString();
            if (!(method == o.paymethod || usdMethod == o.usdpaymethod || o.paymethod == QLatin1String("A")))
                return false;
            if (!mtd.contains(e.number))
                return false;
            const QVariantList a = mtd.value(e.number);
            const double negall = a[4].toDouble();
            // For the negative list this is the whole answer, so someone with -50 is marked even
            // when his net and gross are all 0.
            if (justNegative)
                return negall < 0;
            // "Excludes Staff with Negative Pay" leaves them out here too.
            if (exclude && negall < 0)
                return false;
            // One figure above 0 in either currency is enough: local net and gross of 0 with a US$
            // net of 100 still puts the employee on the list.
            return a[0].toDouble() > 0 || a[1].toDouble() > 0 || a[2].toDouble() > 0 || a[3].toDouble() > 0;
        };
        FrameOptions fo = o.ranges;
        fo.reportno = 0;
        if (!runWorkRows(fo, steps, counts, progress))
            return false;
    }
    const bool costOrder = o.mode == 1 && o.grade;
    // The cost master has to be rebuilt before costRows reads it. If that fails nothing is
    // printed, as the list would otherwise show an earlier selection.
    if (costOrder && !buildCostMaster(o))
        return false;
    // The form lives in the session so that layouts and rows outlast the building code while the
    // output runs. Any form left from a previous run is dropped before the new one is made.
    SignatureForms& forms = currentSession().kept<SignatureForms>();
    forms = SignatureForms{};
    std::unique_ptr<rep::MemoryRows> rows = costOrder ? costRows() : listRows(o);
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    c.callmode = QStringLiteral("C");
    bool out = false;
    if (o.mode == 2 || o.mode == 6) {
        if (rows->count() == 0)
            return false;   // labels and envelopes print nothing for an empty range
        auto labels = std::make_unique<Tqvqbblabel>();
        // open has to come before the layouts are picked, because it creates the label layout and
        // gives the envelope layout its rows.
        labels->open(o, std::move(rows));
        r.currep = o.mode == 2 ? labels->QuickRep1 : labels->QuickRep2;
        forms.form = std::move(labels);
        out = n120pfore();
    } else {
        rep::LayoutPtr layout;
        if (o.mode == 1 || o.mode == 3) {
            auto f = std::make_unique<Tqvqcsignnetp>(o);
            // Mode 3 takes the net list. For mode 1, cost-centre order comes first; the portrait
            // detailed list is used only when landscape is not asked for and p7flag122 is not "N".
            // With "N" the wide list prints whatever the landscape choice.
            if (o.mode == 3)
                layout = f->QuickRep1;
            else if (o.grade)
                layout = f->QuickRep3;
            else
                layout = !o.landscape && c.p7flag122 != QLatin1String("N") ? f->QuickRep4 : f->QuickRep2;
            forms.form = std::move(f);
        } else if (o.mode == 5) {
            forms.form = std::make_unique<Tqvqcsignboth>(o);
            layout = forms.form->QuickRep1;
        } else {
            forms.form = std::make_unique<Tqvqdsign>(o);
            layout = forms.form->QuickRep1;
        }
        // The rows are attached once the form is in its place in the session, and go to every
        // layout it holds, so the chosen one is covered whichever it was.
        forms.form->attach(std::move(rows));
        r.currep = layout;
        // These references let the shared heading code find its band and labels by the names given
        // in signatureLayout. Renaming an element there has to be matched here. Labels and
        // envelopes have no such headings and take the other output call.
        r.pptband = rep::BandRef(layout, QStringLiteral("dtbppt"));
        r.headprog = rep::ElementRef(layout, QStringLiteral("qrlprog"));
        r.headdate = rep::ElementRef(layout, QStringLiteral("qrldate"));
        r.headfrom = rep::ElementRef(layout, QStringLiteral("qrlfrom"));
        r.headupdates = rep::ElementRef(layout, QStringLiteral("qrlupdates"));
        r.headversion = rep::ElementRef(layout, QStringLiteral("qrlversion"));
        r.headcomp = rep::ElementRef(layout, QStringLiteral("qrlcomp"));
        r.headyear = {};
        // The shared code reads the new-page choice from a field object, so a temporary one stands
        // in with "Yes" or "No".
        PlainTextField page(o.newpage ? QStringLiteral("Yes") : QStringLiteral("No"));
        r.newpagebox = &page;
        out = n114pdatehds();
        // The field is a local variable about to go out of scope, so the shared pointer is cleared
        // straight after the call to keep it from dangling.
        r.newpagebox = nullptr;
    }
    // The output is done, so the form is released together with the rows it owns rather than
    // staying in memory for the rest of the session.
    forms = SignatureForms{};
    return out;
}

} // namespace qv
