/*
 * Prepares what the heading and output routines read: which layout is printed or written as a
 * sheet, which labels take the headings, and which currency captions apply. Inputs come from ctx()
 * and results go mostly into the shared repvars(), so these calls belong before n114pdatehds, and
 * their effect lasts until something overwrites it. prepcurrentcurrency calls readCurrencyFacts
 * itself and depends on its fresh values, while prepconvcaption stands apart and sets the
 * conversion line alone.
 */
#include "reports/engine/engineframe.h"

#include "common/context.h"
#include "common/cototals.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"

#include <QImage>
#include <QSqlQuery>

namespace qv {

namespace {
using flagtext::Y;
using flagtext::N;
} // namespace

void LayoutForm::selectPrinted(const rep::LayoutPtr& report, const QString& pptBand, const QString& suffix)
{
    ReportVars& r = repvars();
    r.currep = report;
    r.pptband = rep::BandRef(report, pptBand);
    r.headprog = rep::ElementRef(report, QStringLiteral("qrlprog") + suffix);
    r.headdate = rep::ElementRef(report, QStringLiteral("qrldate") + suffix);
    r.headfrom = rep::ElementRef(report, QStringLiteral("qrlfrom") + suffix);
    r.headupdates = rep::ElementRef(report, QStringLiteral("qrlupdates") + suffix);
    r.headversion = rep::ElementRef(report, QStringLiteral("qrlversion") + suffix);
    r.headcomp = rep::ElementRef(report, QStringLiteral("qrlcomp") + suffix);
    r.headyear = rep::ElementRef(report, QStringLiteral("qrlyear") + suffix);
}

void LayoutForm::selectSpreadsheet(const rep::LayoutPtr& report, const QString& suffix)
{
    ReportVars& r = repvars();
    r.excelrep = report;
    // The first sheet's labels are uneven: qrlprog1 and qrlcomp1 carry a 1, qredate and qreversion
    // nothing. With suffix 4 all four end in 4.
    const QString s = suffix.isEmpty() ? QStringLiteral("1") : suffix;
    r.headprog = rep::ElementRef(report, QStringLiteral("qrlprog") + s);
    r.headdate = rep::ElementRef(report, QStringLiteral("qredate") + suffix);
    r.headversion = rep::ElementRef(report, QStringLiteral("qreversion") + suffix);
    r.headcomp = rep::ElementRef(report, QStringLiteral("qrlcomp") + s);
    // Cleared so that a heading cannot reach the labels of a printed layout selected before.
    r.headfrom = {};
    r.headupdates = {};
    r.headyear = {};
}

bool loadlogo(const rep::LayoutPtr& report, const QString& element)
{
    Context& c = ctx();
    if (repvars().logoflag != Y || !report) return false;
    rep::Element* e = report->findElement(element);
    if (!e) return false;
    const QImage picture(c.logofile);
    // Forgetting the file name makes later calls give up on the same bad picture, and the emptied
    // image keeps an earlier logo from being printed.
    if (c.logofile.isEmpty() || picture.isNull()) {
        c.logofile.clear();
        e->image = QImage();
        return false;
    }
    e->image = picture;
    return true;
}

void readCurrencyFacts()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // Defaults come first: without a total row for the period they stand as the result.
    r.singlecurr = N;
    r.usdstaffcount = 0;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c7usenostra, c7nstnonet from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
        {c.c2comp, QStringLiteral("999"), c.viewyear, c.c2period});
    if (!q.next()) return;
    const QString usage = q.value(0).toString().trimmed();
    r.singlecurr = (usage == QLatin1String("A") || usage == QLatin1String("N")) ? Y : N;
    r.usdstaffcount = q.value(1).toInt();
}

// The order of the steps matters, since the last can take back what step 2 decided: a current
// period with range mark N is first marked as combined, then set back to one currency if it is no
// final-FDS period and no US$ staff were counted.
void prepcurrentcurrency()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // 1. The currency mark of the range (the current period for a current-period request).
    c.kindletter = N;
    if (c.callmode.isEmpty() || c.callmode == QLatin1String("C")) {
        c.fromperiod = c.c2period;
        c.toperiod = c.c2period;
    }
    a303currentusd();
    const QString usdrangemark = c.rangeusage;
    // The period's single-currency mark and US$ staff count come from its company-total row;
    // they are read before the layout choice below uses them.
    readCurrencyFacts();
    // 2. Two currencies side by side?
    if (c.c3finalfds == Y)
        r.combinedcurr = (c.c3zfinalfds == QLatin1String("U") && r.singlecurr == N) ? Y : N;
    else
        r.combinedcurr = (usdrangemark == N || c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")) ? Y : N;
    // 3. The period's company totals.
    c.viewperiod = c.c2period;
    c.workyear = c.viewyear;
    c.c7ppt = QStringLiteral("999");
    // viewperiod, workyear and c7ppt say which totals are wanted, so they are set before this
    // call.
    a315readcotots();
    // 4. Amounts caption.
    if (c.periodmode == QLatin1String("A"))
        r.amountscaption = QStringLiteral("All Amounts in US$");
    else if (c.periodmode == N && c.q1flag41 == N)
        r.amountscaption = QStringLiteral("All Amounts in ZWG");
    else
        r.amountscaption = QStringLiteral("Paid in Both Currencies");
    // 5. A current period without final FDS run and without US$ staff: one currency.
    if ((c.callmode.isEmpty() || c.callmode == QLatin1String("C")) && r.combinedcurr == Y && c.c3finalfds != Y && r.usdstaffcount == 0)
        r.combinedcurr = N;
}

void prepconvcaption()
{
    const Context& c = ctx();
    ReportVars& r = repvars();
    // Emptied first, so that a report without conversion does not inherit the caption of the one
    // before.
    r.convcaption.clear();
    if (c.ratecount > 0 && c.p7flag45 == Y)
        r.convcaption = r.printstaffnopaye == Y ? QStringLiteral("All Amts Converted to US$") : QStringLiteral("All Amts Printed as Stored");
}

} // namespace qv
