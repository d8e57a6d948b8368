/*
 * Builds the caption texts of reports and the date stamp of output file names, taking its input
 * from the shared context and leaving the results there and in the shared variables. The period
 * caption is the core: one routine narrows the range to the current period before calling it,
 * another calls it and then adds the pay point and employee texts. Pay days for captions come from
 * the pay-dates table, while the file stamp uses dates already held in the context. Pay point
 * names and employee limits are only read here, so they must be filled beforehand.
 */
#include "common/captions.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/table.h"

namespace qv {

namespace {
using flagtext::Y;

// The pay day of a period of the viewed year from the pay-dates table; empty when not found.
bool payDayOf(Table& t, int period, QString& payday)
{
    const Context& c = ctx();
    // A missing row leaves `payday` untouched, which is why b40periodcaption clears both dates
    // first.
    if (!t.locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.viewyear, period})) return false;
    payday = t.field(QStringLiteral("c3payday")).asString();
    return true;
}
} // namespace

void b30caption()
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.currcaption.clear();
    v.printmask = QStringLiteral("#,###,###,##0.00");
    const QString& letter = c.currletter;
    // "N" keeps the plain mask without a caption; a letter matching none of the tests below, even
    // an empty one, gets the dollar mask.
    if (letter == QStringLiteral("N")) return;
    if (letter == QStringLiteral("E"))
        c.currcaption = QStringLiteral("All Amounts Printed in Euros");
    else if (letter == QStringLiteral("R"))
        c.currcaption = QStringLiteral("All Amounts Printed in Rand ");
    else if (letter == QStringLiteral("B"))
        c.currcaption = QStringLiteral("All Amounts Printed in Pula");
    else if (letter == QStringLiteral("P"))
        c.currcaption = QStringLiteral("All Amounts Printed in Pounds Sterling");
    else
        v.printmask = QStringLiteral("$#,##0.00");
}

void b40periodcaption(Tqvdtm& d)
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.yearcaption = QStringLiteral("Tax Year ") + QString::number(c.viewyear);
    v.frompaydate.clear();
    v.topaydate.clear();
    c.foundflag = QStringLiteral("N");

    Table& t = d.qvcodatestbl;
    // A filter left on could hide the rows looked up below. It is not put back afterwards.
    t.setFiltered(false);
    if (!t.isActive()) t.open();
    if (payDayOf(t, c.fromperiod, v.frompaydate)) {
        c.foundflag = Y;
    } else if (c.fromperiod == 0 && c.callmode == QStringLiteral("P")) {
        // This changes the context itself, so the caption and later users see period 1. foundflag
        // still reports the first lookup only.
        c.fromperiod = 1;
        payDayOf(t, c.fromperiod, v.frompaydate);
    }
    if (c.toperiod != c.fromperiod) payDayOf(t, c.toperiod, v.topaydate);

    if (c.toperiod == c.fromperiod) {
        v.periodcaption = QStringLiteral("Pay Period  ") + QString::number(c.fromperiod);
        v.datecaption = v.usepaidfrom == Y ? v.paidfromcaption : QStringLiteral("Pay Date ") + v.frompaydate;
    } else {
        v.periodcaption = QStringLiteral("Pay Period ") + QString::number(c.fromperiod) + QStringLiteral(" to Pay Period ") + QString::number(c.toperiod);
        v.datecaption = QStringLiteral("From ") + v.frompaydate + QStringLiteral(" to ") + v.topaydate;
    }
}

void b41thisperiod(Tqvdtm& d)
{
    Context& c = ctx();
    c.fromperiod = c.c2period;
    c.toperiod = c.c2period;
    b40periodcaption(d);
}

void b42printcaptions(Tqvdtm& d)
{
    b40periodcaption(d);
    const Context& c = ctx();
    SharedVars& v = vars();
    // An employee range is given only within a single pay point.
    if (c.fromppt != c.toppt) {
        v.pptcaption = QStringLiteral("From Pay Point ") + c.fromppt + ' ' + v.pptshortname + QStringLiteral(" to ") + c.toppt + ' ' + v.lastpptshortname;
        v.empcaption.clear();
    } else {
        v.pptcaption = QStringLiteral("Pay Point ") + c.fromppt + ' ' + v.pptshortname;
        v.empcaption = QStringLiteral("From Employee ") + v.firstemp + QStringLiteral(" to Employee ") + v.lastemp;
    }
}

void h44filedate()
{
    Context& c = ctx();
    SharedVars& v = vars();
    QString date;
    if (c.callmode == QStringLiteral("P")) {
        // A period outside the table leaves the date empty, which ends in the " " stamp below.
        if (c.toperiod >= 0 && std::size_t(c.toperiod) < c.periodpayday.size()) date = c.periodpayday[std::size_t(c.toperiod)];
    } else {
        date = c.c2paydate;
    }
    if (date.isEmpty()) {
        v.filedate = QStringLiteral(" ");
        return;
    }
    // z11splitdate works through the context, so datetext is overwritten here and the day, month
    // and year texts are read back from it.
    c.datetext = date;
    z11splitdate();
    v.filedate = QStringLiteral(" ") + c.daytext.rightJustified(2, '0') + c.monthtext.rightJustified(2, '0') + v.yeartext2;
}

} // namespace qv
