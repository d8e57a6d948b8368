// The composite report: the control sheet and the current payroll summary as one output.
#include "reports/period/composite.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "reports/period/controltotals.h"
#include "reports/engine/reportheads.h"
#include "reports/period/summaries.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// What the composite changes for itself, given back however it ends.
struct CompositeKept {
    Context& c = ctx();
    QString compositeflag = c.compositeflag, holdoutput = c.holdoutput, callmode = c.callmode, filtertext = c.filtertext,
            staffscope = c.staffscope, pptrangeon = c.pptrangeon, emprangeon = c.emprangeon;
    int reportno = c.reportno, toperiod = c.toperiod, viewperiod = c.viewperiod;
    Table& pm = dm().qvpmastertbl;
    QString pmfilter = pm.filter();
    bool pmfiltered = pm.filtered();
    Table& ppt = dm().qvppttbl;
    QString pptfilter = ppt.filter();
    bool pptfiltered = ppt.filtered();
    ~CompositeKept()
    {
        c.compositeflag = compositeflag;
        c.holdoutput = holdoutput;
        c.callmode = callmode;
        c.filtertext = filtertext;
        c.staffscope = staffscope;
        c.pptrangeon = pptrangeon;
        c.emprangeon = emprangeon;
        c.reportno = reportno;
        c.toperiod = toperiod;
        c.viewperiod = viewperiod;
        try {
            pm.setFiltered(false);
            pm.setFilter(pmfilter);
            pm.setFiltered(pmfiltered);
            ppt.setFiltered(false);
            ppt.setFilter(pptfilter);
            ppt.setFiltered(pptfiltered);
        } catch (...) {
            // A component that cannot be read again is left unfiltered; the next screen filters it.
        }
    }
};

// The members' forms, freed however the composite ends (the held layouts with them).
struct MembersFreed {
    ~MembersFreed()
    {
        freeqvqcotots();
        freepayrollsummary();
        ReportVars& r = repvars();
        r.comprep1.reset();
        r.comprep2.reset();
        r.compmembers.clear();
        r.compositeopen = false;
    }
};

} // namespace

bool compcotots()
{
    if (!compositecotots())
        return false;
    repvars().compcount = 1;
    return true;
}

bool compsummary()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    c.reportno = 2;
    c.callmode = QStringLiteral("C");
    c.staffscope = QStringLiteral("C");
    // The pay points of the range, and the pay masters of the ranges with pay.
    e05pptrange();
    c.filtertext = kCompositePayFilter;
    c.pptrangeon = Y;
    c.emprangeon = Y;
    e45pstring();
    e20filterpmaster();
    r.currep.reset();
    r.excelrep.reset();
    if (!printpayrollsummary())
        return false;
    const rep::LayoutPtr summary = (c.printmode == QLatin1String("E") ? r.excelrep : r.currep).lock();
    if (!summary)
        return false;
    r.comprep2 = summary;
    r.compcount = 2;
    return true;
}

bool printcomposite()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    CompositeKept kept;
    MembersFreed freed;
    // Both members are prepared with their output held and go out once, together.
    r.comprep1.reset();
    r.comprep2.reset();
    r.compcount = 0;
    r.compboth = Y;
    r.compfirst = N;
    c.compositeflag = Y;
    c.holdoutput = Y;
    if (!compcotots())
        return false;
    // The summary's own heading must not send the sheet out alone.
    if (!compsummary())
        return false;
    c.holdoutput = N;
    return n123comprep();
}

} // namespace qv
