// The company's first records, pay point 999, pay-point and cost-centre reads, the cost centres
// in memory and the print count.
#include "codes/defaultrecords.h"

#include "codes/codetables.h"
#include "codes/grades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// First row of the current company in a table as it stands (filtered or not); false when none.
bool firstOwnRow(Table& t, const char* compField)
{
    // On success the cursor stays on the row found, and the callers read their fields from it.
    for (t.first(); !t.eof(); t.next())
        if (t.field(compField).asString() == ctx().c2comp)
            return true;
    return false;
}

// Anything but an exact "Y", an empty value included, becomes "N".
QString yesOrNo(const QString& v) { return v == Y ? Y : N; }

} // namespace

namespace {
// The cost centres held for the pay run's employee loop: the filter and transaction they were read in.
struct HeldCostCentres {
    // read turns true only once e17filtercost has read the rows during the hold; filter and epoch
    // then describe that read.
    bool on = false, read = false;
    QString filter;
    quint64 epoch = 0;
};
HeldCostCentres& heldcostcentres() { return currentSession().kept<HeldCostCentres>(); }
} // namespace

void holdcostcentres(bool on)
{
    HeldCostCentres& held = heldcostcentres();
    // Starting and ending a hold both wipe the record, so rows read before the hold are not taken
    // for held ones.
    held = HeldCostCentres{};
    held.on = on;
}

// Drops only the read mark: the hold stays on, and the next e17filtercost reads the rows again and
// records them anew.
void forgetcostcentres() { heldcostcentres().read = false; }

void e17filtercost()
{
    Context& c = ctx();
    Table& t = dm().qvcosttbl;
    c.filtertext = withCompany(QStringLiteral("c1cost <> ") + quoted(QStringLiteral("zzzzzz")), QStringLiteral("c1"));
    HeldCostCentres& held = heldcostcentres();
    const quint64 epoch = dm().ibquorin.statementEpoch();
    // Each test guards the reuse: another company changes the filter text, a changed statement
    // epoch outdates the read, and other code may have closed, refiltered or begun editing the
    // table. The early return leaves the cursor where it was, so callers that need the first row
    // must call first() themselves, as f101firstcost and f121storecosts do.
    if (held.on && held.read && held.epoch == epoch && held.filter == c.filtertext && t.isActive()
        && t.state() == TableState::Browse && t.filtered() && t.filter() == c.filtertext)
        return;   // the rows read under this filter stand
    t.applyFilter(c.filtertext);   // one read of the rows, on the first
    if (held.on) {
        held.read = true;
        held.filter = c.filtertext;
        held.epoch = epoch;
    }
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
        // pptcount is changed only when the company has no pay point; otherwise it keeps its
        // value.
        c.pptcount = 0;
    }

    f101firstcost();

    c.firstrate = 0;
    // The search goes through m1grade and foundflag, so both are overwritten for the caller. When
    // the grade is missing, firstgrade stays empty and firstrate 0; there is no fall back to the
    // company's first grade.
    if (c.p7flag85 == Y) {
        c.m1grade = QStringLiteral("    a1");
        f129locategrade();
        if (c.foundflag == Y) {
            c.firstgrade = c.m1grade;
            c.firstgradedesc = c.g1desc;
            c.firstrate = c.g1newmin;
        }
    } else if (firstOwnRow(grade, "g1comp")) {
        c.firstgrade = grade.field("g1grade").asString();
        c.firstgradedesc = grade.field("g1desc").asString();
        c.firstrate = grade.field("g1newmin").asFloat();
    }

    // A minimum of 400 with 160 units of normal time gives 2.5; the zero test keeps the division
    // from failing.
    if (c.p7flag97 == QLatin1String("S"))
        c.firstrate = c.c2normaltime == 0 ? 0.0 : double(b09fourdec((long double)c.firstrate / c.c2normaltime));
}

void f103firstdept()
{
    Context& c = ctx();
    c.firstdept.clear();
    c.firstdeptdesc.clear();
    Table& t = dm().qvdeparttbl.ensureOpen();
    if (firstOwnRow(t, "d7comp")) {
        c.firstdept = t.field("d7dept").asString();
        c.firstdeptdesc = t.field("d7desc").asString();
    }
}

void f119ppt999()
{
    Context& c = ctx();
    c.c7ppt = QStringLiteral("999");
    Table& t = dm().qvppttbl.ensureOpen();
    // A filter could hide an existing "999" and lead to a second one being appended. It stays off
    // afterwards.
    t.setFiltered(false);
    if (t.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.c7ppt}))
        return;
    t.append();
    t.field("p1comp").setString(c.c2comp);
    t.field("p1ppt").setString(c.c7ppt);
    t.post();
}

void f120readppt()
{
    // Reads whatever row the cursor is on, so the caller must have placed it first.
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    c.m1ppt = t.field("p1ppt").asString();
    c.pptdescread = t.field("p1desc").asString();
    c.p1nssano = t.field("p1nssano").asString();
    c.p1autocill = yesOrNo(t.field("p1autocill").asString());
    c.p1netovertime = yesOrNo(t.field("p1netovertime").asString());
    c.pptdescshown = nameCase(c.pptdescread);
}

QString tooManyCostsText()
{
    return QStringLiteral("More than %1 Cost Centres - please contact Brelcove").arg(Context::kMaxCostCentres);
}

bool f121storecosts()
{
    Context& c = ctx();
    // Everything is emptied before the size test, so a refused load leaves no cost centres of an
    // earlier one behind.
    c.costcodes.fill(QString());
    c.costdescs.fill(QString());
    c.costnosplits.fill(QString());
    c.costtasks.fill(QString());
    c.costrates.fill(0);
    c.costcount = 0;
    e17filtercost();
    Table& t = dm().qvcosttbl;
    // This is the only bound on the index used in the loop, so it must come before it.
    if (t.recordCount() > Context::kMaxCostCentres) {
        dialogs().message(tooManyCostsText());
        return false;
    }
    for (t.first(); !t.eof(); t.next()) {
        // The count goes up before use: the first cost centre lands in entry 1 and entry 0 stays
        // empty.
        const size_t i = size_t(++c.costcount);
        c.costcodes[i] = t.field("c1cost").asString();
        c.costdescs[i] = t.field("c1desc").asString();
        const QString nosplit = t.field("c1nosplit").asString();
        const QString task = t.field("c1task").asString();
        // Only an empty value becomes "N"; other stored values are kept as they are, unlike in
        // f125readcost.
        c.costnosplits[i] = nosplit.isEmpty() ? N : nosplit;
        c.costtasks[i] = task.isEmpty() ? N : task;
        const double qty = t.field("c1cbudg").asFloat();
        // Only a task cost centre with a positive quantity gets a rate: c1mbudg 500 and c1cbudg
        // 200 give 2.5. The test on qty also prevents a division by zero.
        c.costrates[i] = qty > 0 && task == Y ? t.field("c1mbudg").asFloat() / qty : 0.0;
    }
    return true;
}

void f122readcost()
{
    Context& c = ctx();
    c.foundflag = N;
    c.costdesc.clear();
    Table& t = dm().qvcosttbl.ensureOpen();
    if (t.locate(QStringLiteral("c1comp;c1cost"), {c.c2comp, c.m1cost})) {
        c.costdesc = t.field("c1desc").asString();
        c.foundflag = Y;
    } else {
        // costdesc is filled even when nothing is found, so callers must test foundflag and not
        // the text.
        c.costdesc = QStringLiteral("Cost Centre Removed");
    }
    c.costdescname = nameCase(c.costdesc);
}

void f123locatecost()
{
    Context& c = ctx();
    c.foundflag = N;
    c.costdesc.clear();
    c.deptcode.clear();
    Table& t = dm().qvcosttbl.ensureOpen();
    // When the code is missing, only the three variables cleared above change; the budgets, unit
    // and flags still hold the cost centre read before. When found, f125readcost relies on the
    // cursor locate has placed.
    if (t.locate(QStringLiteral("c1comp;c1cost"), {c.c2comp, c.m1cost})) {
        c.foundflag = Y;
        f125readcost();
    }
}

void f124newcost()
{
    Context& c = ctx();
    Table& t = dm().qvcosttbl.ensureOpen();
    // An existing row keeps its budgets, flags and pay point, since only the key and the
    // description are set.
    if (t.locate(QStringLiteral("c1comp;c1cost"), {c.c2comp, c.m1cost}))
        t.edit();
    else
        t.append();
    t.field("c1comp").setString(c.c2comp);
    t.field("c1cost").setString(c.m1cost);
    t.field("c1desc").setString(c.costdesc);
    t.post();
}

void f125readcost()
{
    Context& c = ctx();
    Table& t = dm().qvcosttbl.ensureOpen();
    // Null amounts are skipped below, so without these zeros they would show the previous cost
    // centre's figures.
    c.c1cbudg = 0;
    c.c1mbudg = 0;
    c.c1ybudg = 0;
    c.c1allow = 0;
    c.m1cost = t.field("c1cost").asString();
    c.costdesc = t.field("c1desc").asString();
    c.deptcode = t.field("c1dept").asString();
    if (!t.field("c1cbudg").isNull())
        c.c1cbudg = t.field("c1cbudg").asFloat();
    if (!t.field("c1mbudg").isNull())
        c.c1mbudg = t.field("c1mbudg").asFloat();
    if (!t.field("c1ybudg").isNull())
        c.c1ybudg = t.field("c1ybudg").asFloat();
    c.c1unit = t.field("c1unit").asString();
    c.c1nosplit = t.field("c1nosplit").asString();
    c.c1task = t.field("c1task").asString();
    if (!t.field("c1allow").isNull())
        c.c1allow = t.field("c1allow").asInteger();
    c.c1ppt = t.field("c1ppt").asString();
    if (c.q1flag87 == Y) {
        // firstppt must have been filled by f100firstrecs for this default to be of use.
        if (c.c1ppt.isEmpty())
            c.c1ppt = c.firstppt;
        // The cost centre's own pay point becomes the current one.
        Table& p = dm().qvppttbl.ensureOpen();
        // f120readppt replaces m1ppt and the other pay point variables; if the pay point does not
        // exist, the former one stays current.
        if (p.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.c1ppt}))
            f120readppt();
    }
    c.costdescname = nameCase(c.costdesc);
    // The rate worked out here replaces the stored c1ybudg: 1200 over 400 gives 3. With a quantity
    // of zero or less the stored figure stands.
    if (c.c1cbudg > 0)
        c.c1ybudg = c.c1mbudg / c.c1cbudg;
    c.c1nosplit = yesOrNo(c.c1nosplit);
    c.c1task = yesOrNo(c.c1task);
}

void f19willprint()
{
    Context& c = ctx();
    c.willprint = Y;
    c.printcount += 1;
    progress().setCount(c.printcount);
}

} // namespace qv
