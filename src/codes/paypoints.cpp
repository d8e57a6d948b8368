// The default pay-point range.
#include "codes/paypoints.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// The table may show other companies' rows when the caller left it unfiltered: they are passed by.
bool ownRow(Table& t) { return t.field("p1comp").asString() == ctx().c2comp; }

} // namespace

void e09pptlist()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");

    bool any = false;
    for (t.last(); !t.isEmpty(); t.prior()) {
        if (ownRow(t)) {
            any = true;
            break;
        }
        if (t.bof())
            break;
    }
    c.toppt = any ? t.field("p1ppt").asString() : QString();
    c.toppttext = any ? t.field("p1desc").asString() : QString();

    for (t.first(); !t.eof(); t.next()) {
        if (!ownRow(t))
            continue;
        c.fromppt = t.field("p1ppt").asString();
        c.fromppttext = t.field("p1desc").asString();
        c.usdflag = t.field("p1nostra").asString();
        c.kindletter = t.field("p1selectnst").asString();
        break;
    }
    c.firstppt = c.fromppt;
    c.lastppt = c.toppt;
}

} // namespace qv
