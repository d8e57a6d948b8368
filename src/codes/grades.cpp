// Grades: look-up, read and the default grade of an employee.
#include "codes/grades.h"

#include "codes/codetables.h"
#include "codes/gradecategories.h"
#include "codes/minwagegrades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// Exact match on company and code together, because the same grade code can occur under several
// companies.
bool locateOwn(Table& t, const QString& code)
{
    return t.locate(QStringLiteral("g1comp;g1grade"), {ctx().c2comp, code});
}

// secmin counts as a split sector here, so the portion calculation in f130readgrade has to exclude
// it by name.
bool splitSector(const Context& c)
{
    return c.secmin || c.secagr || c.sechor || c.sectim || c.seclum || c.sectra || c.seceng;
}

} // namespace

void f129locategrade()
{
    Context& c = ctx();
    c.foundflag = N;
    c.g1newmin = 0;
    c.g1nece = 0;
    // f181nogrades leaves a code in m1grade, so the look-ups below have one to search for.
    if (c.m1grade.isEmpty())
        f181nogrades();
    Table& t = dm().qvgradetbl.ensureOpen();
    // A grade kept in another letter case ("    a1" for "    A1") is the same grade.
    if (locateOwn(t, c.m1grade) || locateGradeAnyCase(c.m1grade)) {
        c.foundflag = Y;
        f130readgrade();
        return;
    }
    // Last try: "  WGR1" becomes "WGR1  ". m1grade keeps this left-justified form even when
    // nothing is found, so callers must go by foundflag.
    QString left = c.m1grade;
    left.remove(QLatin1Char(' '));
    c.m1grade = left.leftJustified(6, QLatin1Char(' '));
    if (locateOwn(t, c.m1grade)) {
        c.foundflag = Y;
        f130readgrade();
    }
}

// Reads the row the cursor is on, so a locate must have succeeded first. The stored values are
// loaded before the adjustments, which overwrite some of them in the context only; the row itself
// is not changed.
void f130readgrade()
{
    Context& c = ctx();
    Table& t = dm().qvgradetbl;
    c.m1grade = t.field("g1grade").asString();
    c.g1desc = t.field("g1desc").asString();
    c.g1nece = t.field("g1nece").asFloat();
    c.g1necc = t.field("g1necc").asFloat();
    c.g1newmin = t.field("g1newmin").asFloat();
    c.g1minwage = t.field("g1minwage").asFloat();
    c.g1minwage2 = c.g1minwage;
    c.g1lastmineusd = t.field("g1lastmineusd").asFloat();
    c.g1gcolaamt = t.field("g1gcolaamt").asFloat();
    c.g1usdportion = t.field("g1usdportion").asFloat();
    c.g1rtgsportion = t.field("g1rtgsportion").asFloat();
    c.g1fixedrtgs = t.field("g1fixedrtgs").asFloat();
    c.g1mining = t.field("g1mining").asFloat();
    c.g1hortmin = t.field("g1hortmin").asFloat();
    c.g1ourmin = t.field("g1ourmin").asFloat();
    c.g1bonusrate = t.field("g1bonusrate").asFloat();
    c.g1minflag = t.field("g1minflag").asString();
    c.g1exclude = t.field("g1exclude").asString();
    c.g1necminimum = t.field("g1necminimum").asFloat();

    // Must run before the tests below, which depend on the necgradefound it sets.
    f171checknecgrade();   // a code of the loaded council wage table, in any letter case

    if (c.necgradefound == Y && c.g1mining == 0 && c.q1flag73 == N)
        c.g1mining = c.g1newmin;
    if (c.necgradefound == N)
        c.g1necminimum = c.g1newmin;
    const bool split = splitSector(c);
    // With g1newmin 200 and q1pcentusd 40, g1usdportion becomes 80, g1rtgsportion 120 and g1mining
    // 80. The second portion is the remainder, so the two add up to the minimum despite rounding.
    if (split && !c.secmin && c.p7flag122 == QLatin1String("E") && c.necgradefound == Y && c.q1flag73 == N
        && c.q1flag86 == Y) {
        c.g1usdportion = double(b09fourdec((long double)c.g1newmin * c.q1pcentusd / 100));
        c.g1rtgsportion = c.g1newmin - c.g1usdportion;
        c.g1mining = c.g1usdportion;
    }
    const bool bothCurrencies = c.p7flag122 != QLatin1String("A") && c.p7flag122 != N;
    if (bothCurrencies && c.secmin) {
        // Scaling comes before the conversion: a minimum of 300 at q1pcntsalary 50 becomes 150,
        // and a c3crossrate of 20 then gives a gradezwgequiv of 3000.
        if (c.q1flag86 == Y) {
            c.g1newmin = double(b10cents((long double)c.g1newmin * c.q1pcntsalary / 100));
            c.g1usdportion = double(b10cents((long double)c.g1usdportion * c.q1pcntsalary / 100));
        }
        c.gradezwgequiv = double(b10cents((long double)c.g1newmin * c.c3crossrate));
        c.gradeusdmin = c.g1newmin;
    } else if (bothCurrencies && (c.secagr || c.seceng || c.seclum)) {
        c.gradezwgequiv = double(b10cents((long double)c.g1newmin * c.c3crossrate));
        c.gradeusdmin = c.g1newmin;
    }
    c.g1minflag = c.g1minflag == Y ? Y : N;
    c.g1exclude = c.g1exclude == Y ? Y : N;
    // Placed after the calculations so that it overrides both a stored and a calculated
    // g1usdportion.
    if (split && c.q1flag61 == N)
        c.g1usdportion = 0;
    // Any value but "N", an empty one included, becomes "Y". The tests above have already compared
    // the flag with "N", so their outcome is unaffected.
    if (c.q1flag73 != N)
        c.q1flag73 = Y;
    c.gradedescshown = nameCase(c.g1desc);
}

void f181nogrades()
{
    Context& c = ctx();
    Table& g = dm().qvgradetbl.ensureOpen();
    bool any = false;
    // The break leaves the cursor on the company's first row in table order, and the code is read
    // from that row below.
    for (g.first(); !g.eof(); g.next()) {
        if (g.field("g1comp").asString() == c.c2comp) {
            any = true;
            break;
        }
    }
    QString code;
    if (any) {
        code = g.field("g1grade").asString();
    } else {
        code = QStringLiteral("  WGR1");
        g.append();
        g.field("g1comp").setString(c.c2comp);
        g.field("g1grade").setString(code);
        g.field("g1desc").setString(QStringLiteral("Worker Grade 1"));
        g.post();
        g.close();
        g.open();
    }
    // Set before the employee is looked up, so f129locategrade gets a code even when m1number is
    // empty or not on file.
    c.m1grade = code;
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!c.m1number.isEmpty() && m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number})) {
        m.edit();
        m.field("m1grade").setString(code);
        m.post();
        // The employee is read again with the grade he now has (an employee not on file is not
        // looked up, so the archive cannot replace the record in hand).
        a80readmaster();
    }
}

} // namespace qv
