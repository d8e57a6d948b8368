// The run's settings stored at its end; the arrears of the company totals.
#include "payroll/records/runendposting.h"

#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/records/tranreads.h"

namespace qv {

namespace {

using payhelp::trimmedIs;
using payhelp::db;

} // namespace

// Works on a copy of the stored flags, so whatever no rule touches goes back unchanged. The levy
// switches can only be turned on here: a stored "N" with "Yes" on the screen becomes "Y", but a
// stored "Y" stays "Y" whatever the screen says.
RunEndFlags runEndFlagsOf(const RunEndInput& in)
{
    RunEndFlags out = in.stored;
    if (trimmedIs(in.stored.p7flag37, "N") && trimmedIs(in.mandev, "Yes")) out.p7flag37 = QStringLiteral("Y");
    if (trimmedIs(in.stored.p7flag57, "N") && trimmedIs(in.stds, "Yes")) out.p7flag57 = QStringLiteral("Y");
    if (trimmedIs(in.p7flag87, "Y")) out.p7flag35 = out.p7flag36 = QStringLiteral("N");
    // The setting "B" replaces the stored one only when p7flag122 is neither "A" nor "N" and the
    // stored setting is neither "Y" nor "M"; a stored "P" would become "B", a stored "M" stays.
    if (!trimmedIs(in.p7flag122, "A") && !trimmedIs(in.p7flag122, "N") && !trimmedIs(in.stored.p7flag68, "Y") && !trimmedIs(in.stored.p7flag68, "M"))
        out.p7flag68 = QStringLiteral("B");
    return out;
}

void postparameters()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    c.p7flag91 = QStringLiteral("G");

    // QVPARAM: read what it holds, work the flags out, write the row in one statement.
    QSqlQuery q = db().exec(QStringLiteral("select p7flag37, p7flag57, p7flag35, p7flag36, p7flag68 from qvparam where p7comp = ?"),
                            {c.c2comp});
    // Without a parameter row nothing is updated and the context keeps its flags, apart from
    // p7flag91, set above.
    if (q.next()) {
        RunEndInput in;
        in.stored = {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), q.value(4).toString().trimmed()};
        in.mandev = g.mandev;
        in.stds = g.stds;
        in.p7flag87 = c.p7flag87;
        in.p7flag122 = c.p7flag122;
        const RunEndFlags f = runEndFlagsOf(in);
        QString sql = QStringLiteral("update qvparam set p7lastendday = ?, p7flag91 = ?, p7flag35 = ?, p7flag36 = ?, p7flag68 = ?");
        // The values are bound by position, so each column added to the statement needs its value
        // added at the same point, with the company last for the where clause.
        QVariantList binds{c.p7lastendday, c.p7flag91, f.p7flag35, f.p7flag36, f.p7flag68};
        if (g.fullrun) {
            sql += QStringLiteral(", p7period = ?");
            binds << c.p7period;
        }
        // The two levy switches are written together, and only when one of them was turned on.
        if (f.p7flag37 != in.stored.p7flag37 || f.p7flag57 != in.stored.p7flag57) {
            sql += QStringLiteral(", p7flag37 = ?, p7flag57 = ?");
            binds << f.p7flag37 << f.p7flag57;
        }
        sql += QStringLiteral(" where p7comp = ?");
        binds << c.c2comp;
        try {
            db().exec(sql, binds);
            // The context takes the new flags only after the update has succeeded, so on a failure
            // it still holds the earlier ones.
            c.p7flag37 = f.p7flag37;
            c.p7flag57 = f.p7flag57;
            c.p7flag35 = f.p7flag35;
            c.p7flag36 = f.p7flag36;
            c.p7flag68 = f.p7flag68;
        } catch (const DbError& e) {
            noteRunFailure(QString(), kQvparamPostingError + e.message());
        }
    }
    dm().qvparamtbl.close();

    // QVQUEST: the settings row of sequence "0"; nothing is written when there is none.
    c.q1flag96 = trimmedIs(g.zimradiffs, "Yes") ? QStringLiteral("Y") : QStringLiteral("N");
    // The two screen answers default in opposite ways: anything but "Yes" gives "N" for q1flag96,
    // while anything but "No" gives "Y" for q1flag7.
    c.q1flag7 = trimmedIs(g.otherjob, "No") ? QStringLiteral("N") : QStringLiteral("Y");
    c.q1flag97 = QStringLiteral("N");
    db().exec(QStringLiteral("update qvquest set q1flag18 = ?, q1flag33 = ?, q1flag7 = ?, q1flag83 = ?, q1flag96 = ?, q1flag97 = ? "
                             "where q1comp = ? and q1seq = ?"),
              {c.q1flag18, c.q1flag33, c.q1flag7, c.q1flag83, c.q1flag96, c.q1flag97, c.c2comp, QStringLiteral("0")});
    dm().qvquesttbl.close();
}

// Adds to running totals, so a second call for the same employee would count him twice.
void addarrears()
{
    const Context& c = ctx();
    const ArrearsFigures f = arrearsfigures(paygen().netpay);
    CototsAccum& p = cototsaccum(c.pptindex);
    p[cot::c7cfwd] += f.balance;
    p[cot::c7pdnow] += f.paidnow;
    p[cot::c7bfwd] += f.broughtforward;
    p[cot::c7arrears] += f.arrears;
    db().exec(QStringLiteral("update qvmaster set m1outstbal = ? where m1comp = ? and m1number = ?"),
              {f.broughtforward, c.c2comp, c.m1number});
}

// The start period and the two registers must be set before b135tranarrears, which reads them.
// With arrears of 500, 200 paid back and 50 net in the history, 350 is brought forward; paying 100
// now with a net pay of 30 leaves a balance of 280. The shared registers are overwritten on the
// way.
ArrearsFigures arrearsfigures(double netpay)
{
    const PayGen& g = paygen();
    TranRegisters& r = tranregs();
    b140startarr();
    r.arrearsbf = g.m1arrears;
    r.paidnow = g.m1pdnow;
    b135tranarrears();
    ArrearsFigures f;
    f.broughtforward = r.outstanding;
    f.paidnow = g.m1pdnow;
    f.arrears = g.m1arrears;
    f.balance = (long double)f.broughtforward - g.m1pdnow + netpay;
    return f;
}

} // namespace qv
