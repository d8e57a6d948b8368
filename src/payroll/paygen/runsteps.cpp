// Steps of the pay run that join several routines of the calculation.
#include "payroll/paygen/runsteps.h"

#include "payroll/calc/netrounding.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/rundates.h"
#include "payroll/paygen/rundeductions.h"
#include "payroll/calc/statutory.h"

namespace qv {

void clearruntotals()
{
    clearcodetotals();
    clearcompanyaccum();    // the company-total accumulators and the run's NEC codes
    clearruncounts();
    clearpaymenttotals();   // net pay rounding, payment analysis and receivers' totals
    PayRun& r = payrun();
    r.extrafundtotal = 0;
    r.pptoleave = {};
    // The pay points' WCIF pays, levy bases and levies of the month-to-date records.
    r.pptwcifpay = r.pptusdwcifpay = r.pptwciflevy = r.pptusdwciflevy = {};
    r.pptmandevbase = r.pptusdmandevbase = r.pptstdsbase = r.pptusdstdsbase = {};
    r.pptmandev = r.pptusdmandev = r.pptstds = r.pptusdstds = {};
    r.usdpayetotal = 0;
    r.lveinclude = QStringLiteral("N");
}

void readmoneyrecord()
{
    if (!locatemoney()) {
        // Past the last row: the read takes nothing from the table.
        Table& t = dm().qvmoneytbl.ensureOpen();
        t.last();
        if (!t.eof())
            t.next();
    }
    readmoney();
}

void contributions()
{
    nssaandpension();
    necstep();
    subsandnec();
    pensioncredits();
    funeral();
}

void alwayscontribution()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.nssapenflag = QStringLiteral("N");
    if (e.pencapperiod == 0)
        e.pencapperiod = pensionCapOf(c.c2taxyear, c.taxcurrency, c.c3crossrate, c.c2paid);
    pensioncap();
}

void medicalaidstep()
{
    medicalexpenses();
    medicalaidforecast();
}

} // namespace qv
