// The company's first pay point, cost centre and grade.
#include "codes/defaultrecords.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

// First row of the current company in a table as it stands (filtered or not); false when none.
bool firstOwnRow(Table& t, const char* compField)
{
    for (t.first(); !t.eof(); t.next())
        if (t.field(compField).asString() == ctx().c2comp)
            return true;
    return false;
}

// The grade of the company stored under `code`, or under the code left-justified in six places.
bool locateGrade(Table& g, QString& code)
{
    const Context& c = ctx();
    if (g.locate(QStringLiteral("g1comp;g1grade"), {c.c2comp, code}))
        return true;
    QString left = code;
    left.remove(QLatin1Char(' '));
    left = left.leftJustified(6, QLatin1Char(' '));
    if (g.locate(QStringLiteral("g1comp;g1grade"), {c.c2comp, left})) {
        code = left;
        return true;
    }
    return false;
}

} // namespace

void e17filtercost()
{
    Context& c = ctx();
    Table& t = dm().qvcosttbl;
    c.filtertext = QStringLiteral("c1cost <> ") + quoted(QStringLiteral("zzzzzz")) + QStringLiteral(" and c1comp = ")
                   + quoted(c.c2comp);
    t.setFiltered(false);
    t.setFilter(c.filtertext);
    t.setFiltered(true);
    t.ensureOpen();
}

void f101firstcost()
{
    Context& c = ctx();
    c.firstcost.clear();
    c.firstcostdesc.clear();
    c.costfound = N;
    e17filtercost();
    Table& t = dm().qvcosttbl;
    t.first();
    if (!t.eof()) {
        c.costfound = Y;
        c.firstcost = t.field("c1cost").asString();
        c.firstcostdesc = t.field("c1desc").asString();
    }
}

void f100firstrecs()
{
    Context& c = ctx();
    Table& ppt = dm().qvppttbl.ensureOpen();
    Table& grade = dm().qvgradetbl.ensureOpen();
    c.firstppt.clear();
    c.firstgrade.clear();
    c.firstpptdesc.clear();
    c.firstgradedesc.clear();
    c.firstrate = 0;

    if (firstOwnRow(ppt, "p1comp")) {
        c.firstppt = ppt.field("p1ppt").asString();
        c.firstpptdesc = ppt.field("p1desc").asString();
    } else {
        c.pptcount = 0;
    }

    f101firstcost();

    c.firstrate = 0;
    if (c.p7flag85 == Y) {
        QString code = QStringLiteral("    a1");
        c.m1grade = code;
        if (locateGrade(grade, code)) {
            c.m1grade = grade.field("g1grade").asString();
            c.firstgrade = c.m1grade;
            c.firstgradedesc = grade.field("g1desc").asString();
            c.firstrate = grade.field("g1newmin").asFloat();
        }
    } else if (firstOwnRow(grade, "g1comp")) {
        c.firstgrade = grade.field("g1grade").asString();
        c.firstgradedesc = grade.field("g1desc").asString();
        c.firstrate = grade.field("g1newmin").asFloat();
    }

    if (c.p7flag97 == QLatin1String("S"))
        c.firstrate = c.c2normaltime == 0 ? 0.0 : double(b09fourdec((long double)c.firstrate / c.c2normaltime));
}

} // namespace qv
