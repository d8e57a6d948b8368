// Cost centres and departments.
#include "codes/costcentres.h"

#include "codes/codetables.h"
#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

// The search ignores case, so with "ab" stored a request for "AB" returns at once: nothing is
// written and the reread at the end is skipped too.
void b39newcost()
{
    Context& c = ctx();
    Table& t = dm().qvcosttbl.ensureOpen();
    {
        WholeTable whole(t);
        if (t.locate(QStringLiteral("c1comp;c1cost"), {c.c2comp, c.m1cost}, Locate::CaseInsensitive))
            return;
        t.append();
        t.field("c1comp").setString(c.c2comp);
        t.field("c1cost").setString(c.m1cost);
        t.field("c1desc").setString(c.costdesc);
        t.post();
    }
    // The inner block has ended, so `whole` is destroyed before the table is closed and reopened.
    t.close();
    t.open();
    f122readcost();
}

void e18filtertotals()
{
    e17filtercost();
    e01filterppt();
}

void j73readdept()
{
    // Both results are reset before the search, so a miss cannot leave the previous department's
    // description behind.
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    c.deptdesc.clear();
    Table& t = dm().qvdeparttbl.ensureOpen();
    if (t.locate(QStringLiteral("d7comp;d7dept"), {c.c2comp, c.deptcode})) {
        c.deptdesc = t.field("d7desc").asString();
        c.foundflag = QStringLiteral("Y");
    }
}

void j74writedept()
{
    Context& c = ctx();
    Table& t = dm().qvdeparttbl.ensureOpen();
    if (t.locate(QStringLiteral("d7comp;d7dept"), {c.c2comp, c.deptcode}))
        t.edit();
    else
        t.append();
    // The key fields are set in both cases, because an appended row starts without them.
    t.field("d7comp").setString(c.c2comp);
    t.field("d7dept").setString(c.deptcode);
    t.field("d7desc").setString(c.deptdesc);
    t.post();
    t.close();
    t.open();
}

} // namespace qv
