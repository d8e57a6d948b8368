// The shared routines that the pay run calls as its steps.
#include "app/paystepwiring.h"

#include "payments/cobank.h"
#include "payments/leaveflag.h"
#include "payroll/controlaccum.h"
#include "payroll/grossup.h"
#include "payroll/payerun.h"
#include "payroll/paygen.h"
#include "payroll/paysteps.h"
#include "reports/monthendset.h"

namespace qv {

void installPaySteps()
{
    installPayStep(QStringLiteral("findpptindex"), [] { findpptindex(); });
    installPayStep(QStringLiteral("clearcodetotals"), [] { clearcodetotals(); });
    installPayStep(QStringLiteral("clearcontrolfigures"), [] { clearcontrolfigures(); });
    installPayStep(QStringLiteral("f17readcobank"), [] { f17readcobank(); });
    // The leave kind of the employee in hand, from the leave letter of his master row.
    installPayStep(QStringLiteral("h80leaveflag"), [] {
        leaveflag().leaveletter = paygen().m1lveflag;
        h80leaveflag();
    });
    installPayStep(QStringLiteral("d03setupfolder"), [] { d03setupfolder(); });
    // The tax of the employee: gross-up from a required net, PAYE with the AIDS levy, totals, net pay.
    installPayStep(QStringLiteral("grossup"), [] { grossup(); });
    installPayStep(QStringLiteral("calcpaye"), [] { calcpaye(); });
    installPayStep(QStringLiteral("deductiontotals"), [] { deductiontotals(); });
    installPayStep(QStringLiteral("calcnetpay"), [] { calcnetpay(); });
}

} // namespace qv
