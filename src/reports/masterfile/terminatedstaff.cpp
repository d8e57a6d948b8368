/*
 * Gathers every employee with an end year and his history rows of earlier years, lays them out as
 * a grouped report and turns that into comma-separated text. The order of the query carries the
 * whole list: the counting and both group levels rely on the rows of one pay point and one
 * employee standing together. The rows are read into memory first, because each row handed to the
 * report carries the final count of its pay point. The layout only points at that row set, so the
 * two must live side by side until the rendering is done.
 */
#include "reports/masterfile/terminatedstaff.h"

#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QDir>
#include <QSqlQuery>
#include <map>

namespace qv {

using rep::BandKind;
using rep::Element;

// The folder is created with its parents if it is missing, so the returned path can be opened at
// once. The switch changes only the name: writeTerminatedStaff writes comma-separated text under
// either extension. Anything but a capital "Y", an empty switch included, gives "xls".
QString terminatedStaffFile()
{
    b58companyfolder();
    const Context& c = ctx();
    QDir().mkpath(c.csvfolder);
    const QString ext = c.p7flag109.trimmed() == QLatin1String("Y") ? QStringLiteral("csv") : QStringLiteral("xls");
    return QDir(c.csvfolder).filePath(c.c2comp + QStringLiteral(" YTD Terminations.") + ext);
}

bool writeTerminatedStaff(const QString& path, int year, QString* error)
{
    const Context& c = ctx();
    // These names are the contract with the layout below, which finds its values by them. Their
    // order must match the list appended for each line.
    const QStringList fields{"ppt", "pptdesc", "number", "pname", "tnumber", "mname", "period", "paydate", "gross", "endd", "pptemps", "allemps"};
    rep::MemoryRows rows(fields);
    // The history columns stay QVariant so that a missing history row (null) can be told from a
    // zero or an empty text.
    struct Line {
        QString ppt, desc, number, pname, mname, end;
        QVariant tnumber, period, paydate, gross;
    };
    std::vector<Line> lines;
    std::map<QString, int> perPpt;
    int all = 0;
    // The year test stands in the join and not in the where clause, so an employee without earlier
    // history still comes back once, with null history columns. With year 2024 the history runs up
    // to 2023. The year is bound first because its placeholder comes before the company's. A null
    // end year fails the "<> 0" test and leaves the employee out.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, coalesce(pp.p1desc, ''), p.p5number, p.p5name, m.m1name, coalesce(d.d3end, ''), t.t1number, t.t1period, "
                       "t.t1paydate, t.t1gross from qvpmaster p "
                       "join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number and m.m1number <> '99999' and m.m1endyr <> 0 "
                       "left join qvppt pp on pp.p1comp = p.p5comp and pp.p1ppt = p.p5ppt "
                       "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                       "left join qvtran t on t.t1comp = p.p5comp and t.t1number = p.p5number and t.t1year < ? "
                       "where p.p5comp = ? and p.p5ppt <> '999' order by p.p5ppt, p.p5number, t.t1year, t.t1period"),
        {year, c.c2comp});
    QString lastKey;
    while (q.next()) {
        Line l{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
               q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6), q.value(7), q.value(8), q.value(9)};
        // An employee is counted when the key changes, which works only on sorted rows. Rows A|1,
        // A|1, A|2, B|1 give 2 for A, 1 for B and 3 in all; a number found under two pay points
        // counts in both.
        const QString key = l.ppt + QLatin1Char('|') + l.number;
        if (key != lastKey) {
            ++perPpt[l.ppt];
            ++all;
            lastKey = key;
        }
        lines.push_back(l);
    }
    // A second pass, since a pay point's count is final only after its last row. A null number or
    // pay date is passed on as null: turned into an empty text it would count as present in the
    // print conditions below.
    for (const Line& l : lines)
        rows.append({l.ppt, l.desc, l.number, l.pname, l.tnumber.isNull() ? QVariant() : QVariant(l.tnumber.toString().trimmed()), l.mname,
                     l.period, l.paydate.isNull() ? QVariant() : QVariant(l.paydate.toString().trimmed()), l.gross, l.end, perPpt[l.ppt], all});

    rep::Layout lay(QStringLiteral("QuickRep1"));
    lay.title = kTerminatedStaffTitle;
    lay.page.width = 595;
    lay.page.height = 842;
    lay.page.leftMargin = lay.page.rightMargin = lay.page.topMargin = lay.page.bottomMargin = 36;
    // Room for all seven bands, so the list need not grow while references to earlier bands are
    // held; the names of eg and pg are still read when the footers are built.
    lay.bands.reserve(7);
    const double cols[] = {0, 60, 200, 250, 330, 420};
    rep::Band& h = lay.addBand(QStringLiteral("TitleBand1"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), cols[0], 0, QStringLiteral("Quorin"), 56));
    h.add(Element::label(QStringLiteral("qrlversion"), cols[1], 0, QStringLiteral("Version"), 50));
    h.add(Element::label(QStringLiteral("qrlyear"), cols[2], 0, QStringLiteral("Year"), 40));
    h.add(Element::label(QStringLiteral("qrlyearno"), cols[3], 0, QString::number(year), 40));
    h.add(Element::label(QStringLiteral("qrlcomp"), cols[0], 14, c.c2name, 190)).bold();
    h.add(Element::label(QStringLiteral("qrltitle"), cols[2], 14, kTerminatedStaffTitle, 120)).bold();
    h.add(Element::label(QStringLiteral("qrldate"), cols[4], 14, c.c2paydate, 80));
    const QString heads[] = {QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Period"), QStringLiteral("Pay Date"),
                             QStringLiteral("Gross"), QStringLiteral("End Date")};
    for (int i = 0; i < 6; ++i) h.add(Element::label(QStringLiteral("qrh%1").arg(i), cols[i], 40, heads[i], 80)).bold();

    rep::Band& pg = lay.addBand(QStringLiteral("GroupHeaderPpt"), BandKind::GroupHeader, 16);
    pg.groupField = QStringLiteral("ppt");
    pg.forceNewPage = true;
    pg.add(Element::label(QStringLiteral("qrlppt"), cols[0], 0, QStringLiteral("Pay Point"), 56));
    pg.add(Element::text(QStringLiteral("qrdppt"), cols[1], 0, QStringLiteral("ppt"), 40));
    pg.add(Element::text(QStringLiteral("qrdpptdesc"), cols[2], 0, QStringLiteral("pptdesc"), 160));

    rep::Band& eg = lay.addBand(QStringLiteral("GroupHeaderEmp"), BandKind::GroupHeader, 14);
    // The key joins pay point and number. By number alone, the last employee of one pay point and
    // the first of the next would run together if they had the same number.
    eg.groupKey = [](const rep::RowSource& r) { return QVariant(r.value(QStringLiteral("ppt")).toString() + QLatin1Char('|') + r.value(QStringLiteral("number")).toString()); };
    eg.add(Element::text(QStringLiteral("qrdp5ppt"), cols[0], 0, QStringLiteral("ppt"), 40));
    eg.add(Element::text(QStringLiteral("qrdp5number"), cols[1], 0, QStringLiteral("number"), 60));
    eg.add(Element::text(QStringLiteral("qrdp5name"), cols[2], 0, QStringLiteral("pname"), 160));

    rep::Band& d = lay.addBand(QStringLiteral("DetailBand1"), BandKind::Detail, 12);
    const QString gross = QStringLiteral("###,###,##0.00");
    // An employee without history still has one row, and his surname and end date are filled on
    // it. The tests on tnumber keep that row from printing them as if it were history; period and
    // pay date need no test, being null themselves.
    d.add(Element::text(QStringLiteral("qrdt1number"), cols[0], 0, QStringLiteral("tnumber"), 60))
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("tnumber")).isValid() && !r.value(QStringLiteral("tnumber")).isNull(); });
    d.add(Element::text(QStringLiteral("qrdm1name"), cols[1], 0, QStringLiteral("mname"), 140))
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("tnumber")).isValid() && !r.value(QStringLiteral("tnumber")).isNull(); });
    d.add(Element::text(QStringLiteral("qrdperiod"), cols[2], 0, QStringLiteral("period"), 40));
    d.add(Element::text(QStringLiteral("qrdpaydate"), cols[3], 0, QStringLiteral("paydate"), 70));
    d.add(Element::number(QStringLiteral("qrdgross"), cols[4], 0, QStringLiteral("gross"), gross, 80))
        .right()
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("tnumber")).isValid() && !r.value(QStringLiteral("tnumber")).isNull(); });
    d.add(Element::text(QStringLiteral("qrdend"), cols[5], 0, QStringLiteral("endd"), 70))
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("tnumber")).isValid() && !r.value(QStringLiteral("tnumber")).isNull(); });

    rep::Band& ef = lay.addBand(QStringLiteral("GroupFooterEmp"), BandKind::GroupFooter, 14);
    // The footer is tied to its header by name, so it closes when that header's group changes.
    ef.footerOf = eg.name;
    ef.add(Element::text(QStringLiteral("qrfp5name"), cols[0], 0, QStringLiteral("pname"), 140));
    ef.add(Element::text(QStringLiteral("qrfp5number"), cols[2], 0, QStringLiteral("number"), 60));
    ef.add(Element::sum(QStringLiteral("qrfgross"), cols[4], 0, QStringLiteral("gross"), gross, 80)).right();

    rep::Band& pf = lay.addBand(QStringLiteral("GroupFooterPpt"), BandKind::GroupFooter, 16);
    pf.footerOf = pg.name;
    pf.add(Element::label(QStringLiteral("qrlppttotals"), cols[0], 0, QStringLiteral("Pay Point Totals"), 100));
    pf.add(Element::label(QStringLiteral("qrlpptprinted"), cols[2], 0, QStringLiteral("Employees Printed"), 100));
    // Each row of a pay point carries the same count, so it does not matter which of them the
    // footer reads.
    pf.add(Element::number(QStringLiteral("qrdpptemps"), cols[4], 0, QStringLiteral("pptemps"), QStringLiteral("##,##0"), 60)).right();

    rep::Band& s = lay.addBand(QStringLiteral("SummaryBand1"), BandKind::Summary, 40);
    s.add(Element::label(QStringLiteral("qrlprinted"), cols[0], 0, QStringLiteral("Employees Printed"), 100));
    // The count is already final when the layout is built, so it goes in as fixed text.
    s.add(Element::label(QStringLiteral("qrdallemps"), cols[2], 0, QString::number(all), 60));
    s.add(Element::label(QStringLiteral("qrlcototals"), cols[0], 14, QStringLiteral("Company Totals"), 100));
    s.add(Element::sum(QStringLiteral("qrscogross"), cols[4], 14, QStringLiteral("gross"), gross, 80)).right();
    s.add(Element::label(QStringLiteral("qrlend"), cols[0], 28,
                         QStringLiteral("************************************************************* End of Report "
                                        "***************************************************************"),
                         500));
    // The layout is given the address of a local, which stays valid because rendering and writing
    // end before this function returns.
    lay.rows = &rows;
    return rep::writeCsv(rep::render(lay, false), path, error);
}

} // namespace qv
