/*
 * Builds the list of moved end dates from the open company's QVTEMP rows and saves it as
 * comma-separated text. One function settles the file name and makes its folder; the other reads
 * the rows into memory, lays them out in header, detail and summary bands, and passes the rendered
 * layout to the CSV writer. Both take the company from the shared context, so it must be open
 * before either is called.
 */
#include "reports/masterfile/amendeddates.h"

#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

QString amendedDatesFile()
{
    // Runs before csvfolder is read below, so that the path is built on the open company's folder.
    b58companyfolder();
    const Context& c = ctx();
    QDir().mkpath(c.csvfolder);
    // Company ABC in 2024 gives "ABC Amended Dates 2024.csv"; a second run for the same year gets
    // the same name.
    return QDir(c.csvfolder).filePath(c.c2comp + QStringLiteral(" Amended Dates ") + QString::number(c.viewyear) + QStringLiteral(".csv"));
}

bool writeAmendedDates(const QString& path, QString* error)
{
    const Context& c = ctx();
    rep::MemoryRows rows(QStringList{QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("first"), QStringLiteral("oldend"),
                                     QStringLiteral("newend")});
    // The inner join drops a QVTEMP row whose employee has no master row. An employee with two
    // rows gets two lines, kept in t4seq order.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t.t4number, t.t4name, m.m1first, t.t4date1, t.t4date3 from qvtemp t "
                                                    "join qvmaster m on m.m1comp = t.t4comp and m.m1number = t.t4number "
                                                    "where t.t4comp = ? order by m.m1idno, m.m1number, t.t4seq"),
                                     {c.c2comp});
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});

    rep::Layout l(QStringLiteral("QuickRep1"));
    l.title = kAmendedDatesTitle;
    l.page.width = 595;
    l.page.height = 842;
    l.page.leftMargin = l.page.rightMargin = l.page.topMargin = l.page.bottomMargin = 36;
    l.bands.reserve(3);   // the band references below stay valid while the bands are added
    const QString runon = QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ")
                          + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const double cols[] = {0, 60, 200, 330, 420};
    rep::Band& h = l.addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), cols[0], 0, QStringLiteral("Toskane"), 56));
    h.add(Element::label(QStringLiteral("qrlversion"), cols[1], 0, c.versioncaption, 130));
    h.add(Element::label(QStringLiteral("qrlcomp"), cols[2], 0, c.c2name, 120)).bold();
    h.add(Element::label(QStringLiteral("qrlpaydate"), cols[3], 0, QStringLiteral("Pay Date"), 80));
    h.add(Element::label(QStringLiteral("qrldate"), cols[4], 0, c.c2paydate, 80));
    h.add(Element::label(QStringLiteral("qrlrunon"), cols[0], 14, runon, 190));
    h.add(Element::label(QStringLiteral("qrltitle"), cols[2], 14, kAmendedDatesTitle, 200)).bold();
    const QString heads[] = {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Old End Date"),
                             QStringLiteral("End Date")};
    const QString fields[] = {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("first"), QStringLiteral("oldend"),
                              QStringLiteral("newend")};
    // The loop below still adds headings to h after this call, which is why the reserve must cover
    // the bands added.
    rep::Band& d = l.addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    // One index ties heading, field and position together: i = 3 puts "Old End Date" at 330 above
    // oldend.
    for (int i = 0; i < 5; ++i) {
        h.add(Element::label(QStringLiteral("qrh") + fields[i], cols[i], 40, heads[i], 80)).bold();
        d.add(Element::text(QStringLiteral("qrd") + fields[i], cols[i], 0, fields[i], 80));
    }
    rep::Band& s = l.addBand(QStringLiteral("sb"), BandKind::Summary, 16);
    s.add(Element::label(QStringLiteral("qrstotals"), cols[0], 2, QStringLiteral("Totals"), 56));
    // Fixed text worked out now, so the rows must already be loaded; it counts lines, not distinct
    // employees.
    s.add(Element::label(QStringLiteral("qrscount"), cols[1], 2, rep::displayText(double(rows.count()), QStringLiteral("##0.00")), 80));
    s.add(Element::label(QStringLiteral("qrsamended"), cols[2], 2, QStringLiteral("Employees Amended"), 120));
    // The layout only points at the local rows, so rendering has to finish before this function
    // returns.
    l.rows = &rows;
    return rep::writeCsv(rep::render(l, false), path, error);
}

} // namespace qv
