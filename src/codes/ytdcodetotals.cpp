// Company year-to-date code totals: from a total row to its code and description.
#include "codes/ytdcodetotals.h"

#include "codes/allowcodes.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// Moves to the first row of the current company under the table's filter; false when none.
bool firstOfCompany(Table& t, const char* compField)
{
    t.ensureOpen();
    for (t.first(); !t.eof(); t.next())
        if (t.field(compField).asString() == ctx().c2comp)
            return true;
    return false;
}

} // namespace

void f67readytdcallow()
{
    ctx().allowcode = dm().qvytdcallowtbl.field("y6allow").asInteger();
    f52read1allow();
}

void f66readytdcdedn()
{
    ctx().dedncode = dm().qvytdcdedntbl.field("y7dedn").asInteger();
    f62read1dedn();
}

void f68firstytdcallow()
{
    Table& t = dm().qvytdcallowtbl;
    if (!firstOfCompany(t, "y6comp"))
        return;
    ctx().allowcode = t.field("y6allow").asInteger();
    e88readallow();
}

void f69firstytdcdedn()
{
    Table& t = dm().qvytdcdedntbl;
    if (!firstOfCompany(t, "y7comp"))
        return;
    ctx().dedncode = t.field("y7dedn").asInteger();
    f62read1dedn();
}

void f66locateytdcdedn()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvytdcdedntbl;
    t.ensureOpen();
    t.setFiltered(false);
    if (t.locate(QStringLiteral("y7comp;y7year;y7dedn"), {c.c2comp, c.viewyear, c.dedncode}))
        c.foundflag = QStringLiteral("Y");
}

} // namespace qv
