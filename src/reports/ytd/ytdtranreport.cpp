/*
 * Prints a year's pay history for a range of periods, grouped by pay point and employee, with
 * totals at each level. A run first picks the employees who have history in the range, their rows
 * are then joined into memory, and a banded layout is built over those rows and sent to the
 * output. The order matters, because the layout points at the rows and prints the employee count
 * that the run returned. The steps share the session context: year and periods are set there for
 * the run and again for the output, and put back after each.
 */
#include "reports/ytd/ytdtranreport.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney;
const QString kBenefit = QStringLiteral("##,###,###,##0.##");
using reportshared::kCount;

// Owns the rows that the layout reads through a plain pointer, so the form has to live as long as
// its layout is in use.
struct TranForm : LayoutForm {
    TranForm() : LayoutForm(QStringLiteral("Tqvqhtran")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};

// Kept in the session so that the form and its rows outlive the call that built them; the next
// report replaces them.
struct TranForms {
    std::unique_ptr<TranForm> form;
};

// The employees of the ranges (their own pay point, within one pay point the employee range) with at
// least one history row in the periods: one grouped read for the run, the codes compared as stored.
QSet<QString> employeesToPrint(const YtdTranOptions& o)
{
    // The pay-point conditions added below test m1ppt, the employee's pay point in the master row,
    // not one recorded with the history.
    QString sql = QStringLiteral("select t.t1number from qvtran t join qvmaster m on m.m1comp = t.t1comp and m.m1number = t.t1number "
                                 "where t.t1comp = ? and t.t1year = ? and t.t1period >= ? and t.t1period <= ?");
    // Placeholders are filled by position, so each condition appended to the text must append its
    // values in the same order.
    QVariantList binds{ctx().c2comp, o.year, o.fromperiod, o.toperiod};
    const FrameOptions& r = o.ranges;
    if (r.fromppt == r.toppt) {
        sql += QStringLiteral(" and m.m1ppt = ?");
        binds << r.fromppt;
        // With both ends empty there is no employee condition and the whole pay point is taken.
        if (!r.firstemp.isEmpty() || !r.lastemp.isEmpty()) {
            sql += QStringLiteral(" and m.m1number >= ? and m.m1number <= ?");
            binds << r.firstemp << r.lastemp;
        }
    } else {
        sql += QStringLiteral(" and m.m1ppt >= ? and m.m1ppt <= ?");
        binds << r.fromppt << r.toppt;
    }
    QSet<QString> out;
    QSqlQuery q = db().exec(sql + QStringLiteral(" group by t.t1number"), binds);
    // The set must hold the same kind of key as FrameEmployee::key, which runYtdTranRows looks up
    // in it.
    while (q.next())
        out.insert(reportshared::numberKey(q.value(0)));   // by stored number: "9" and "    9" are two employees
    return out;
}

// Gives an empty string for a pay point that is not on file, so the captions simply end after the
// code.
QString pptDescription(const QString& ppt)
{
    QSqlQuery q = db().exec(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {ctx().c2comp, ppt});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Describes one amount column. ytdTranLayout turns each entry into its title, detail figure and
// sums, so a new column needs an entry here and a field of the same name in ytdTranLines.
struct YtdTranColumn {
    const char* head;
    const char* field;
    bool usd;        // the US$ block (the two-currency layout only)
    bool pptSum;     // summed in the pay-point footer and the summary
    const char* currency;   // the currency label over it: "local", "usd" or none
};

} // namespace

QString ytdTranTitle(int year, bool twosem, bool onesemester, int semester, const QString& periodmode)
{
    // The name ends in a blank and another is added, so two blanks stand before the year: "YTD
    // Transactions  2022".
    QString name = QStringLiteral("YTD Transactions ") + QLatin1Char(' ') + QString::number(year);
    const QString mode = periodmode.trimmed();
    // The semester is named only when the year has two, one was chosen, and the mode is neither
    // "A" nor "N". With semester 2 the title then ends in " Sem 2".
    if (twosem && onesemester && mode != QLatin1String("A") && mode != QLatin1String("N"))
        name += QStringLiteral(" Sem ") + QString::number(semester);
    return name;
}

QString ytdTranFileName(const QString& company, int year, bool twosem, bool onesemester, int semester, const QString& periodmode)
{
    return company + QLatin1Char(' ') + ytdTranTitle(year, twosem, onesemester, semester, periodmode) + QStringLiteral(".pdf");
}

// Points the shared context at the requested year and periods while the employees are worked
// through, then restores it whether or not the run succeeded. The report's own needs go in through
// two hooks and three overridden frame options, set on a copy so that the caller's ranges stay as
// they were.
bool runYtdTranRows(const YtdTranOptions& o, FrameCounts& out, Progress* progress)
{
    Context& c = ctx();
    // Saved before the first change; the fields belong to the session, and leaving them altered
    // would move other screens to another year.
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    // The year's employees are taken from the first period of the range of the viewed year.
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    FrameOptions f = o.ranges;
    f.staffscope = QStringLiteral("Y");
    f.callmode = QStringLiteral("P");
    // Past pay is printed for whoever earned it: absence now does not hide it.
    f.showabsent = QStringLiteral("A");
    // Declared outside the hooks, which capture it by reference: the start hook fills it with one
    // query and the employee hook then only does a lookup, so there is no query per employee. The
    // employee hook depends on the start hook having run.
    QSet<QString> paid;
    FrameSteps steps;
    steps.start = [&] { paid = employeesToPrint(o); };
    steps.employee = [&](const FrameEmployee& e) { return paid.contains(e.key); };
    const bool ok = runWorkRows(f, steps, out, progress);
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return ok;
}

// Reads the qvpmaster rows flagged 'Y' in p5fmedaid, so ytdTranReport calls it after the run.
// Returns one row per employee and period, in the order the group bands need, and the caller owns
// the result.
std::unique_ptr<rep::MemoryRows> ytdTranLines(const YtdTranOptions& o)
{
    // The order here is the order in which values are pushed below. "firstline" is not in the
    // query, so the later fields sit one place further on: query column 6 becomes field 7,
    // "netsal". "numberkey" comes last and is also added by hand.
    const QStringList fields{QStringLiteral("p5ppt"),     QStringLiteral("p1desc"),   QStringLiteral("p5number"),  QStringLiteral("p5name"),
                             QStringLiteral("firstline"), QStringLiteral("t1period"), QStringLiteral("t1paydate"), QStringLiteral("netsal"),
                             QStringLiteral("allows"),    QStringLiteral("gross"),    QStringLiteral("dedns"),     QStringLiteral("paye"),
                             QStringLiteral("net"),       QStringLiteral("ben"),      QStringLiteral("nstsalary"), QStringLiteral("nstearn"),
                             QStringLiteral("nstgross"),  QStringLiteral("nstdedns"), QStringLiteral("nstpaye"),   QStringLiteral("nstnet"),
                             QStringLiteral("nstben"),    QStringLiteral("numberkey")};
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    // Each amount is made 0 when null before it is used, because in SQL null + 50 is null and
    // would lose the whole deduction. The inner join to qvppt with p1print = 'Y' drops employees
    // whose pay point has no row there or is not marked for printing.
    QString sql = QStringLiteral(
        "select w.p5ppt, p.p1desc, w.p5number, w.p5name, t.t1period, t.t1paydate, "
        "coalesce(t.t1netsal, 0), coalesce(t.t1allows, 0), coalesce(t.t1gross, 0), coalesce(t.t1dedns, 0) + coalesce(t.t1odedns, 0), "
        "coalesce(t.t1paye, 0), coalesce(t.t1net, 0), coalesce(t.t1ben, 0), coalesce(t.t1nstsalary, 0), coalesce(t.t1nstearn, 0), "
        "coalesce(t.t1nstgross, 0), coalesce(t.t1nstdedns, 0) + coalesce(t.t1nstodedns, 0), coalesce(t.t1nstpaye, 0), "
        "coalesce(t.t1nstnet, 0), coalesce(t.t1nstben, 0) "
        "from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
        "join qvtran t on t.t1comp = w.p5comp and t.t1number = w.p5number and t.t1year = ? and t.t1period >= ? and t.t1period <= ? "
        "where w.p5comp = ? and w.p5fmedaid = 'Y' and w.p5number <> '99999' and p.p1print = 'Y'");
    // The company comes last because the year and period placeholders stand in the join, ahead of
    // the where clause.
    QVariantList binds{o.year, o.fromperiod, o.toperiod, ctx().c2comp};
    const FrameOptions& r = o.ranges;
    // Applies the ranges again with the same rules as employeesToPrint, here against the pay point
    // and number in the work row.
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
    // The bands and the first-line flag both depend on this order: an employee's rows must stand
    // together, within the pay point, with the periods rising.
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number, t.t1period"), binds);
    QString last;
    while (q.next()) {
        const QString number = q.value(2).toString().trimmed();
        // His first line and his group by his stored number ("9" and "    9" are two employees).
        const QString key = reportshared::numberKey(q.value(2));
        QVariantList row;
        row.reserve(fields.size());
        // The flag is 1 on an employee's first row and 0 on the rest, so three periods give 1, 0,
        // 0. Its sum over a pay point is therefore the number of employees and not of rows.
        row << q.value(0).toString().trimmed() << q.value(1).toString().trimmed() << number << q.value(3).toString().trimmed()
            << (key != last ? 1 : 0) << q.value(4).toInt() << q.value(5).toString().trimmed();
        // Query columns 6 to 19 are the fourteen amounts, in the same order as their fields.
        for (int i = 6; i < 20; ++i)
            row << q.value(i).toDouble();
        row << key;
        last = key;
        rows->append(std::move(row));
    }
    return rows;
}

// Builds the layout without reading the rows; it stores only the pointer, so the caller must keep
// them alive. The fixed bands come first, and one loop over the column table then fills in the
// amounts for all of them.
rep::LayoutPtr ytdTranLayout(const YtdTranOptions& o, rep::MemoryRows* rows, int employees)
{
    const Context& c = ctx();
    // Mode "A" alone gives the narrow layout without the US$ block. Any other mode turns the page
    // to landscape and prints all fourteen columns.
    const bool one = o.periodmode.trimmed() == QLatin1String("A");
    // Added to nearly all band and element names. ytdTranReport hands selectPrinted the same
    // suffix, so the two must change together.
    const QString sfx = one ? QStringLiteral("2") : QString();
    auto l = std::make_shared<rep::Layout>(one ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"));
    l->title = QStringLiteral("YTD Transaction Report");
    if (!one)
        l->page.landscape();
    // The bands are filled after all are added: their places must not move.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const QString mode = o.periodmode.trimmed();
    const QString currcaption = mode == QLatin1String("A") || mode == QLatin1String("N") ? QStringLiteral("US$") : QStringLiteral("ZWG");

    // Range captions from the ranges chosen on the screen.
    const FrameOptions& r = o.ranges;
    // The employee caption stays empty when several pay points are chosen, as an employee range
    // applies only within one.
    QString pptrange, manrange;
    if (r.fromppt == r.toppt) {
        pptrange = QStringLiteral("Pay Point ") + r.fromppt + QLatin1Char(' ') + pptDescription(r.fromppt);
        manrange = QStringLiteral("From Employee ") + r.firstemp + QStringLiteral(" to Employee ") + r.lastemp;
    } else {
        pptrange = QStringLiteral("From Pay Point ") + r.fromppt + QLatin1Char(' ') + pptDescription(r.fromppt) + QStringLiteral(" to ")
                   + r.toppt + QLatin1Char(' ') + pptDescription(r.toppt);
    }

    // Eight bands are added from here on, exactly the number reserved above. A ninth could make
    // the list reallocate and leave h, ch, d and the other references dangling, so raise the
    // reservation along with it.
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 70);
    h.add(Element::label(QStringLiteral("qrlprog") + sfx, 0, 0, QStringLiteral("Quorin"), 120)).size(7);
    h.add(Element::label(QStringLiteral("qrldate") + sfx, 0, 12, QStringLiteral("Pay Date"), 160)).size(7);
    h.add(Element::label(QStringLiteral("qrlfrom") + sfx, 0, 24, QStringLiteral("Pay Period"), 200)).size(7);
    h.add(Element::label(QStringLiteral("qrlyear") + sfx, 0, 36, QStringLiteral("Tax Year"), 120)).size(7);
    h.add(Element::label(QStringLiteral("qrlcomp") + sfx, 210, 0, c.c2name, 260)).bold();
    h.add(Element::label(QStringLiteral("qrltitle") + sfx, 210, 12, QStringLiteral("YTD Transaction Report"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlpptrange") + sfx, 210, 24, pptrange, 300)).size(7);
    h.add(Element::label(QStringLiteral("qrlmanrange") + sfx, 210, 36, manrange, 300)).size(7);
    rep::Element pn = Element::label(QStringLiteral("qrlpage") + sfx, width - 150, 0, QStringLiteral("Page Number "), 150);
    // Built as a label for its text and place, then switched to a page-number element before it is
    // added.
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right().size(7);
    h.add(Element::label(QStringLiteral("qrlrunon") + sfx, width - 150, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150))
        .right()
        .size(7);
    h.add(Element::label(QStringLiteral("qrlupdates") + sfx, width - 150, 24, QStringLiteral("Pay Updates"), 150)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlversion") + sfx, width - 150, 36, QStringLiteral("Version"), 150)).right().size(7);

    // Listed from left to right as printed. The seven US$ entries come last, so leaving them out
    // makes no hole in the narrow layout.
    const std::vector<YtdTranColumn> all{
        {"Salary", "netsal", false, false, "local"}, {"Allowances", "allows", false, true, nullptr}, {"Gross", "gross", false, true, "local"},
        {"Deductions", "dedns", false, true, nullptr}, {"PAYE", "paye", false, true, nullptr},     {"Net", "net", false, true, "local"},
        {"Benefits", "ben", false, true, nullptr},      {"Salary", "nstsalary", true, true, "usd"}, {"Earnings", "nstearn", true, true, nullptr},
        {"Gross", "nstgross", true, true, "usd"},       {"Dedns", "nstdedns", true, true, nullptr},  {"PAYE", "nstpaye", true, true, nullptr},
        {"Net", "nstnet", true, true, "usd"},           {"Benefits", "nstben", true, true, nullptr}};
    // The widths are chosen together so that the columns fit the page. Amounts start at 34 + 2 +
    // 110 + 2 = 148 in the narrow layout, where seven steps of 58 end at 554; in the wide one they
    // start at 124 and fourteen steps of 46 end at 768.
    const double codeW = 34, nameW = one ? 110 : 86, amountW = one ? 56 : 44;
    const double first = codeW + 2 + nameW + 2;

    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 26);
    ch.add(Element::label(QStringLiteral("qrhnumber") + sfx, 0, 13, QStringLiteral("Number"), codeW)).bold().size(7);
    ch.add(Element::label(QStringLiteral("qrhname") + sfx, codeW + 2, 13, QStringLiteral("Name"), nameW)).bold().size(7);

    rep::Band& gh = l->addBand(QStringLiteral("dtbppt") + sfx, BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("p5ppt");
    gh.forceNewPage = o.newPage;
    gh.add(Element::text(QStringLiteral("qrdp1ppt") + sfx, 0, 2, QStringLiteral("p5ppt"), 30)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc") + sfx, 34, 2, QStringLiteral("p1desc"), 200)).bold();

    // The employee line: its number and name (the employee sub-detail).
    rep::Band& eh = l->addBand(QStringLiteral("dtbemp") + sfx, BandKind::GroupHeader, 12);
    // Groups by the stored number while printing the trimmed one. Grouping by p5number would merge
    // "9" and "    9" into one employee.
    eh.groupField = QStringLiteral("numberkey");
    // This header, the detail band and the employee footer are switched by the same option;
    // without it only the pay-point and company figures print.
    eh.enabled = o.printTrans;
    eh.add(Element::text(QStringLiteral("qrdnumber") + sfx, 0, 0, QStringLiteral("p5number"), codeW));
    eh.add(Element::text(QStringLiteral("qrdname") + sfx, codeW + 2, 0, QStringLiteral("p5name"), nameW));

    rep::Band& d = l->addBand(QStringLiteral("dtbtran") + sfx, BandKind::Detail, 11);
    d.enabled = o.printTrans;
    d.add(Element::number(QStringLiteral("qrdperiod") + sfx, 0, 0, QStringLiteral("t1period"), QStringLiteral("0"), codeW)).right().size(7);
    d.add(Element::text(QStringLiteral("qrdpaydate") + sfx, codeW + 2, 0, QStringLiteral("t1paydate"), nameW)).size(7);

    rep::Band& ef = l->addBand(QStringLiteral("gfemp") + sfx, BandKind::GroupFooter, 14);
    // Ties the footer to its header by name, so the text has to match that band's name, suffix
    // included.
    ef.footerOf = QStringLiteral("dtbemp") + sfx;
    ef.enabled = o.printTrans;
    ef.add(Element::label(QStringLiteral("qrlemptotals") + sfx, codeW + 2, 1, QStringLiteral("Totals"), nameW)).bold().size(7);

    rep::Band& pf = l->addBand(QStringLiteral("gfppt") + sfx, BandKind::GroupFooter, 28);
    pf.footerOf = QStringLiteral("dtbppt") + sfx;
    pf.add(Element::label(QStringLiteral("qrlppttotals") + sfx, 0, 2, QStringLiteral("Pay PointTotals"), 80)).bold().size(7);
    pf.add(Element::label(QStringLiteral("qrlpptprinted") + sfx, 0, 14, QStringLiteral("Employees Printed"), 80)).size(7);
    // Adds up the 1-or-0 flag set in ytdTranLines, which gives the employees of this pay point.
    pf.add(Element::sum(QStringLiteral("qrcpptcount") + sfx, 82, 14, QStringLiteral("firstline"), kCount, 30)).right().size(7);

    rep::Band& s = l->addBand(QStringLiteral("sb") + sfx, BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlcotot") + sfx, 0, 2, QStringLiteral("Company Totals"), 80)).bold().size(7);
    s.add(Element::label(QStringLiteral("qrlcoprinted") + sfx, 0, 14, QStringLiteral("Employees Printed"), 80)).size(7);
    // The company count is the number passed in from the run, not a sum over the rows like the
    // pay-point counts.
    s.add(Element::label(QStringLiteral("qrlcount") + sfx, 82, 14, QString::number(employees), 30)).right().size(7);
    s.add(Element::label(QStringLiteral("qrlend") + sfx, 0, 32, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')),
                         width))
        .centre()
        .size(7);

    double x = first;
    for (const YtdTranColumn& col : all) {
        // Skips before x is moved, so a column that is left out takes up no width.
        if (col.usd && one)
            continue;
        const QString field = QString::fromLatin1(col.field);
        // Catches both "ben" and "nstben", the two benefit columns; the others use the common
        // money mask.
        const QString mask = field.endsWith(QLatin1String("ben")) ? kBenefit : kMoney;
        if (col.currency) {
            const QString text = qstrcmp(col.currency, "usd") == 0 ? QStringLiteral("US$") : currcaption;
            // The local labels are qrlzwl1..3 (qrlzwl11..13 in the portrait layout).
            QString name;
            if (qstrcmp(col.currency, "usd") == 0)
                name = QStringLiteral("qrlusd") + field;
            else
                name = QStringLiteral("qrlzwl") + (one ? QStringLiteral("1") : QString())
                       + QString::number(field == QLatin1String("netsal") ? 1 : field == QLatin1String("gross") ? 2 : 3);
            ch.add(Element::label(name, x, 0, text, amountW)).right().size(7);
        }
        ch.add(Element::label(QStringLiteral("qrh") + field + sfx, x, 13, QString::fromLatin1(col.head), amountW)).right().bold().size(7);
        d.add(Element::number(QStringLiteral("qrd") + field + sfx, x, 0, field, mask, amountW)).right().size(7);
        ef.add(Element::sum(QStringLiteral("qre") + field + sfx, x, 1, field, mask, amountW)).right().size(7);
        // The local salary column is the one entry without this flag: it is totalled per employee
        // but stays blank in the pay-point and company lines, while x still moves on so the later
        // sums remain under their titles.
        if (col.pptSum) {
            pf.add(Element::sum(QStringLiteral("qrg") + field + sfx, x, 2, field, mask, amountW)).right().size(7);
            s.add(Element::sum(QStringLiteral("qrs") + field + sfx, x, 2, field, mask, amountW)).right().size(7);
        }
        x += amountW + 2;
    }
    l->rows = rows;
    return l;
}

// Runs the whole report: pick the employees, load the rows, build the layout, send it. A run that
// fails returns before the session's form is touched, so the previous form stays as it was.
bool ytdTranReport(const YtdTranOptions& o, FrameCounts& out, Progress* progress)
{
    if (!runYtdTranRows(o, out, progress))
        return false;
    Context& c = ctx();
    TranForms& forms = currentSession().kept<TranForms>();
    // Replaces the form of the previous report and frees the rows it owned, so no layout from that
    // report may be read after this.
    forms.form = std::make_unique<TranForm>();
    TranForm& f = *forms.form;
    // The rows must be in the form before the layout is built, because the layout receives their
    // address.
    f.rows = ytdTranLines(o);
    const bool one = o.periodmode.trimmed() == QLatin1String("A");
    rep::LayoutPtr lay = ytdTranLayout(o, f.rows.get(), out.marked);
    (one ? f.QuickRep2 : f.QuickRep1) = lay;

    // runYtdTranRows has already put the context back, so year and periods are set a second time
    // for the heading and output calls, now with callmode as well.
    const QString heldCallmode = c.callmode;
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.callmode = QStringLiteral("P");
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    startHeadingMode();
    ReportVars& r = repvars();
    // The page per pay point is the layout's own (set from the screen's box above).
    r.headingmode = QStringLiteral("X");
    r.newpagebox = nullptr;
    // This report's output is its own: a hold another screen left does not swallow it.
    c.holdoutput = QStringLiteral("N");
    // The band and the suffix are passed by name, so they must match what ytdTranLayout gave them:
    // "dtbppt2" and "2" for mode "A", "dtbppt" and an empty suffix otherwise.
    f.selectPrinted(lay, QStringLiteral("dtbppt") + (one ? QStringLiteral("2") : QString()), one ? QStringLiteral("2") : QString());
    // The result is held back until the context is restored, so the caller gets its own year and
    // periods back whether or not the output was sent.
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    return sent;
}

} // namespace qv
