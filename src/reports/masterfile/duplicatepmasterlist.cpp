/*
 * Copies rows of the work table qvtemp into memory, lays them out as a small banded report and has
 * the report engine write that as a spreadsheet file. The query runs before the layout is built
 * because the summary line needs the number of rows found. The company comes from ctx() in both
 * functions, and the caller passes the target path in, normally the one the first function
 * composes. The work table must already be filled; it is read here and not changed.
 */
#include "reports/masterfile/duplicatepmasterlist.h"

#include "common/connect.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QDir>
#include <QSqlQuery>

namespace qv {

QString duplicatePmastersFile()
{
    b58companyfolder();
    const Context& c = ctx();
    QDir().mkpath(c.csvfolder);
    // A blank switch counts as not "Y" and gives "xls"; the extension alone differs, as the
    // content is written by writeCsv either way.
    const QString ext = c.p7flag109.trimmed() == QLatin1String("Y") ? QStringLiteral("csv") : QStringLiteral("xls");
    return QDir(c.csvfolder).filePath(c.c2comp + QStringLiteral(" Duplicate Pmasters.") + ext);
}

bool writeDuplicatePmasters(const QString& path, int* listed, QString* error)
{
    const Context& c = ctx();
    // The order here is binding: rows are appended in it, and the detail loop pairs fields.at(i)
    // with cols[i] and heads[i], so another field means changing the query, both arrays and the
    // two loops to 6.
    const QStringList fields{"number", "seq", "ppt", "name", "first", "pmppt"};
    rep::MemoryRows rows(fields);
    // The subquery picks employees, not rows: one with sequences 1 and 2 has both rows listed,
    // while one with sequence 1 alone is left out.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select t.t4number, t.t4seq, t.t4ppt, t.t4name, t.t4field1, t.t4lno from qvtemp t "
                       "where t.t4comp = ? and exists (select 1 from qvtemp d where d.t4comp = t.t4comp "
                       "and d.t4number = t.t4number and d.t4seq > 1) order by t.t4number, t.t4seq"),
        {c.c2comp});
    int n = 0;
    while (q.next()) {
        rows.append({q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                     q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
        ++n;
    }
    if (listed)
        *listed = n;

    rep::Layout lay(QStringLiteral("QuickRep1"));
    lay.title = QStringLiteral("Duplicate Pmasters");
    lay.page.width = 595;
    lay.page.height = 842;
    lay.page.leftMargin = lay.page.rightMargin = lay.page.topMargin = lay.page.bottomMargin = 36;
    const double cols[] = {0, 60, 100, 160, 300, 420};
    rep::Band& h = lay.addBand(QStringLiteral("TitleBand1"), rep::BandKind::PageHeader, 46);
    h.add(rep::Element::label(QStringLiteral("qrlcomp"), cols[0], 0, c.c2name, 190)).bold();
    h.add(rep::Element::label(QStringLiteral("qrltitle"), cols[3], 0, QStringLiteral("Duplicate Pmasters"), 140)).bold();
    const QString heads[] = {QStringLiteral("Number"), QStringLiteral("Seq"), QStringLiteral("Pay Point"), QStringLiteral("Surname"),
                             QStringLiteral("First Name"), QStringLiteral("Pmaster Pay Point")};
    for (int i = 0; i < 6; ++i)
        h.add(rep::Element::label(QStringLiteral("qrh%1").arg(i), cols[i], 28, heads[i], 100)).bold();
    rep::Band& d = lay.addBand(QStringLiteral("DetailBand1"), rep::BandKind::Detail, 12);
    for (int i = 0; i < 6; ++i)
        d.add(rep::Element::text(QStringLiteral("qrd") + fields.at(i), cols[i], 0, fields.at(i), 100));
    rep::Band& s = lay.addBand(QStringLiteral("SummaryBand1"), rep::BandKind::Summary, 14);
    s.add(rep::Element::label(QStringLiteral("qrlcount"), cols[0], 0,
                              n == 0 ? QStringLiteral("No employee has more than one pay-master row")
                                     : QStringLiteral("Rows listed ") + QString::number(n),
                              300));
    // The layout keeps a pointer to the local rows, so it has to be rendered before this function
    // returns.
    lay.rows = &rows;
    return rep::writeCsv(rep::render(lay, false), path, error);
}

} // namespace qv
