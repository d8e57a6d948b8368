// The control sheet by pay point.
#include "reports/period/controlbypoint.h"

#include "common/boxkey.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/period/controlexcel.h"
#include "reports/period/controltotals.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"

#include <QFile>
#include <QSqlQuery>
#include <vector>

namespace qv {

QStringList controlPayPoints(int year, int period, const QString& from, const QString& to)
{
    QString sql = QStringLiteral("select distinct c7ppt from qvcotots where c7comp = ? and c7taxyear = ? and c7period = ? and "
                                 "c7ppt <> '999'");
    QVariantList binds{ctx().c2comp, year, period};
    // The range's ends compared in the stored, right-justified form of the pay-point keys, and
    // each pay point kept in that form: its block reads its own rows by it.
    const QString low = boxKey(from, KeyKind::PayPoint), high = boxKey(to, KeyKind::PayPoint);
    if (!low.isEmpty()) {
        sql += QStringLiteral(" and c7ppt >= ?");
        binds << low;
    }
    if (!high.isEmpty()) {
        sql += QStringLiteral(" and c7ppt <= ?");
        binds << high;
    }
    sql += QStringLiteral(" order by c7ppt");
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) out << q.value(0).toString();
    out << QStringLiteral("999");
    return out;
}

bool printcontrolbypoint()
{
    Context& c = ctx();
    const int year = c.viewyear, period = c.toperiod;
    if (c.printmode == QLatin1String("E")) {
        c.reportno = 2;   // every pay point's lines
        return prepcontrolexcel();
    }
    // Unsplit lines of 2021 are split as the blocks read them; nothing is written.
    if (!controltotalsforms().qvqcotots) createqvqcotots();
    std::vector<rep::Document> docs;
    for (const QString& ppt : controlPayPoints(year, period, c.fromppt, c.toppt)) {
        rep::LayoutPtr sheet = preparecontroltotals(year, period, ppt);
        docs.push_back(rep::render(*sheet, true));
    }
    std::vector<const rep::Document*> parts;
    for (const rep::Document& d : docs) parts.push_back(&d);
    const rep::Document all = rep::compose(parts);
    ReportVars& r = repvars();
    r.lastoutput = c.printmode;
    if (c.printmode == QLatin1String("F")) {
        n124pdffile();
        QString error;
        if ((QFile::exists(r.pdffile) && !QFile::remove(r.pdffile)) || !rep::writePdf(all, r.pdffile, &error)) {
            dialogs().message(QStringLiteral("Error Cannot Create PDF File ") + r.pdffile + QLatin1Char(' ') + error);
            return false;
        }
        reportFileWritten(r.pdffile, false);
        return true;
    }
    return rep::previewDocument(all, 100);
}

} // namespace qv
