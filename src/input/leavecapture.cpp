// The leave figures of the leave capture screen.
#include "input/leavecapture.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leavemaintenance.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::three;

} // namespace

// Works out leave figures for the employee and leave type in the context and leaves them in the
// payrun() registers. refreshleave chooses the path: "LE" goes to b100lvedue inside its own
// transaction, while other types go to sumleavetype, which reads the rows and has sumOtherLeave
// add them up without touching shared state. storeLeaveDue stands apart and writes the due its
// caller passes.
OtherLeaveSums sumOtherLeave(const std::vector<LeaveRowFigure>& rows, const QString& mode, int viewyear, int currentperiod)
{
    OtherLeaveSums s;
    for (const LeaveRowFigure& r : rows) {
        const bool earlier = r.taxyear < viewyear;
        // With viewed year 2024 and current period 5, a 2023 row is brought forward under "Y" and
        // "M", a row of 2024 period 3 only under "M". Under another mode, such as "A", the
        // transaction type alone decides.
        const bool broughtForward = (earlier && mode == QLatin1String("Y"))
                                    || (mode == QLatin1String("M") && (earlier || (r.taxyear == viewyear && r.period < currentperiod)));
        if (broughtForward)
            s.bf += r.qty;
        else if (r.ttype == QLatin1String("T"))
            s.taken += r.qty;
        else if (r.ttype == QLatin1String("J") || r.ttype == QLatin1String("B"))
            s.journals += r.qty;
        // Tested apart from the chain above because these rows are already in taken; curtaken is a
        // part of it and stays out of due.
        if (r.ttype == QLatin1String("T") && r.taxyear == viewyear && r.period == currentperiod)
            s.curtaken += r.qty;
    }
    s.bf = three(s.bf);
    s.taken = three(s.taken);
    s.journals = three(s.journals);
    s.curtaken = three(s.curtaken);
    // Taken quantities are stored as minus figures, so adding them reduces the due: 10 brought
    // forward, -3 taken and 1 journal give 8.
    s.due = three(s.bf + s.taken + s.journals);
    return s;
}

void sumleavetype(bool allYears)
{
    const Context& c = ctx();
    PayRun& r = payrun();
    QString sql = QStringLiteral("select l3ttype, l3qty, l3taxyear, l3period from qvltran where l3comp = ? and l3number = ? and "
                                 "l3lvetype = ? and l3qty <> 0 and l3actyear = ?");
    // The rows of another leave type are those written in the viewed year (b95filterltran).
    QVariantList binds{c.c2comp, c.m1number, c.lvetype.trimmed(), c.viewyear};
    // With this condition no row can be of an earlier year, so mode "Y" brings nothing forward.
    if (!allYears) {
        sql += QStringLiteral(" and l3taxyear = ?");
        binds << c.viewyear;
    }
    sql += QStringLiteral(" order by l3taxyear, l3period, l3ttype, l3from");
    std::vector<LeaveRowFigure> rows;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next())
        rows.push_back({q.value(0).toString().trimmed(), q.value(1).toDouble(), q.value(2).toInt(), q.value(3).toInt()});
    const OtherLeaveSums s = sumOtherLeave(rows, r.lvemode, c.viewyear, c.c2period);
    r.lvebf = s.bf;
    r.lvetaken = s.taken;
    r.lvejournals = s.journals;
    r.lvecurtaken = s.curtaken;
    // Set to 0 so that figures of a leave type shown before do not linger.
    r.lvecill = 0;
    r.lveallowed = 0;
    r.lvethisallow = 0;
    r.lvedue = s.due;
}

void refreshleave(bool allYears)
{
    Context& c = ctx();
    PayRun& r = payrun();
    if (c.lvetype.trimmed() != QLatin1String("LE")) {
        sumleavetype(allYears);
        return;
    }
    // The registers from here on are set before b100lvedue() because it takes no arguments.
    r.lvemode = allYears || c.viewyear != c.c2taxyear ? QStringLiteral("A") : QStringLiteral("Y");
    r.lveinclude = QStringLiteral("N");
    r.lveyearmode = QStringLiteral("Y");
    r.lveaddallow = QStringLiteral("Y");
    r.slotsactive = QStringLiteral("N");
    // The leave routines may write the period's maximum-leave journal: that write stands alone.
    try {
        RunTransaction run;
        b100lvedue();
        run.commit();
    } catch (const DbError& err) {
        dialogs().error(kLeavePostError + c.m1number + QLatin1Char('\n') + err.message());
    }
}

// A DbError from the update or the commit ends in false.
bool storeLeaveDue(double due)
{
    const Context& c = ctx();
    try {
        RunTransaction run;
        dm().ibquorin.exec(QStringLiteral("update qvmaster set m1amount1 = ? where m1comp = ? and m1number = ?"),
                           {three(due), c.c2comp, c.m1number});
        run.commit();
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Master File Posting Error Employee Number ") + c.m1number + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

} // namespace qv
