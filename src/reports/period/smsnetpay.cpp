// Report 60: the net-pay text messages.
#include "reports/period/smsnetpay.h"

#include "db/qvdtmscr.h"
#include "db/table.h"

#include "backup/smsgateway.h"
#include "common/context.h"
#include "employees/employeenames.h"
#include "employees/rangechecks.h"
#include "reports/common/commonrun.h"

namespace qv {

QString smsNetPayText(double net, const QString& fullname, const QString& account, const QString& id, bool throughAnother)
{
    const Context& c = ctx();
    QString t = QStringLiteral("Testing Quorin Net Pay of $") + QString::number(net, 'g', 15) + QStringLiteral(" paid to ") + fullname +
                QStringLiteral(" Acnt No ") + account + QStringLiteral(" ID No ") + id + QStringLiteral(" for Pay Date ") + c.c2paydate +
                QStringLiteral(" for Employee ") + c.m1number;
    if (throughAnother)
        t += QLatin1Char(' ') + fullname;
    return t;
}

void smsnetrecord()
{
    Context& c = ctx();
    c.willprint = QStringLiteral("N");
    CommonRun& run = commonrun();
    if (run.smsgatewaydown)
        return;
    if (c.callmode != QLatin1String("C") || c.m1net <= 0)
        return;
    const QString method = c.m1pmethod.trimmed();
    const QString chosen = c.p7flag83.trimmed();
    if (chosen == QLatin1String("A") ? (method == QLatin1String("C") || method == QLatin1String("Q")) : method != chosen)
        return;
    // The linked employee's account, identity and cell for one paid through another.
    const QString master = c.m1masterman.trimmed();
    const bool linked = !master.isEmpty() && master != QLatin1String("99999");
    if (linked) {
        const QString own = c.m1number;
        c.m1number = c.m1masterman;   // as stored: the key is the blank-padded number
        e140readjoints();
        c.m1number = own;
        // The linked employee is found on the master table the run walks: the walk goes on from
        // this employee, not from the linked one (which would walk some employees twice, or for ever).
        Table& m = dm().qvmastertbl;
        if (m.isActive())
            m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, own}, Locate::CaseInsensitive);
    }
    b414checkcell();
    if (smsvars().cellvalid != QLatin1String("Y"))
        return;
    c.willprint = QStringLiteral("Y");   // selected
    if (c.printmode != QLatin1String("S"))
        return;
    const QString id = master == QLatin1String("99999") ? c.m1payeeid : linked ? c.longidno : c.m1idno;
    QString account = master.isEmpty() ? c.m1acnt : c.m1masteracnt;
    if (!master.isEmpty() && c.p7flag100 == QLatin1String("Y") && (method == QLatin1String("E") || method == QLatin1String("Z")))
        account = smsvars().cellnumber;
    a182fullname();
    SmsVars& v = smsvars();
    v.msgtext = smsNetPayText(c.m1net, c.fullnametext.trimmed(), account.trimmed(), id.trimmed(), !master.isEmpty());
    v.logtype = QStringLiteral("N");
    v.amount = c.m1net;
    // A gateway that cannot be reached is said once; the run sends nothing more.
    SmsReply reply;
    if (!b400writelog(&reply) && reply.transport)
        run.smsgatewaydown = true;
}

} // namespace qv
