/*
 * Copies rows of the leave-type, council, medical-aid and scheme tables into the shared context,
 * where callers pick up the results, and works out the second-pension rates. The lookups take
 * their keys from the context too, so the company and code must be set beforehand. They report
 * through one shared foundflag, which has to be read before the next lookup overwrites it. The
 * field-copying routines work on the row the table stands on, so a search or scan comes first.
 */
#include "common/contextservices.h"

#include "common/context.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

void d15rdlvetype()
{
    Context& c = ctx();
    // Set to "N" before the search; on a miss the leave fields keep the values of the type read
    // before.
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvlvetypetbl.ensureOpen();
    if (t.locate(QStringLiteral("L2COMP;L2LVETYPE"), {c.c2comp, c.lvetype})) {
        c.foundflag = QStringLiteral("Y");
        d17lvefields();
    }
}

void d17lvefields()
{
    Context& c = ctx();
    Table& t = dm().qvlvetypetbl;
    c.lvetype = t.field("l2lvetype").asString();
    c.lvemax = t.field("l2max").asInteger();
    c.lvedesc = t.field("l2desc").asString();
    c.lveallow = t.field("l2lveallow").asFloat();
}

void f214companynec()
{
    Context& c = ctx();
    // A code of three or more characters needs no padding, so the table isn't touched at all.
    if (c.c2nec.size() >= 3)
        return;
    // "AB" becomes "AB ". The stored code is padded the same way before comparing, so a stored
    // "AB" counts as equal and isn't written again.
    c.c2nec = c.c2nec.leftJustified(3, QLatin1Char(' '));
    Table& t = dm().qvcompanytbl.ensureOpen();
    // The stored code is read without its trailing blanks; only a real change is written.
    if (t.locate(QStringLiteral("C2COMP"), {c.c2comp}) &&
        t.field("c2nec").asString().leftJustified(3, QLatin1Char(' ')) != c.c2nec) {
        t.edit();
        t.field("c2nec").setString(c.c2nec);
        t.post();
    }
}

namespace {

// The scheme scan has no company filter of its own, so each row's company is checked with this.
bool ownRow(Table& t, const char* compField) { return t.field(compField).asString() == ctx().c2comp; }

} // namespace

void f109mschemefields()
{
    Context& c = ctx();
    Table& t = dm().qvmschemetbl;
    c.schemeself = c.schemespouse = c.schemekids = c.schemedeps = 0;
    c.schemecself = c.schemecspouse = c.schemeckids = c.schemecdeps = 0;
    c.m1mscheme = t.field("m6scheme").asString();
    c.schemedesc = t.field("m6desc").asString();
    c.schemeself = t.field("m6self").asFloat();
    c.schemespouse = t.field("m6spouse").asFloat();
    c.schemekids = t.field("m6kids").asFloat();
    c.schemedeps = t.field("m6deps").asFloat();
    c.schemecself = t.field("m6cself").asFloat();
    c.schemecspouse = t.field("m6cspouse").asFloat();
    c.schemeckids = t.field("m6ckids").asFloat();
    c.schemecdeps = t.field("m6cdeps").asFloat();
    c.schemecurr = t.field("m6curr").asString();
    // A scheme stored without a currency counts as "N".
    if (c.schemecurr.isEmpty())
        c.schemecurr = QStringLiteral("N");
}

void f107firstmscheme()
{
    Context& c = ctx();
    Table& t = dm().qvmschemetbl.ensureOpen();
    // Only the code and description are cleared here; when the company has no scheme the amounts
    // keep their earlier values.
    c.m1mscheme.clear();
    c.schemedesc.clear();
    c.foundflag = QStringLiteral("N");
    for (t.first(); !t.eof(); t.next()) {
        if (ownRow(t, "m6comp")) {
            // Copied while the table stands on the row; the scan ends there, leaving that scheme
            // current.
            f109mschemefields();
            c.foundflag = QStringLiteral("Y");
            return;
        }
    }
}

void f102firstmedaid()
{
    Context& c = ctx();
    c.firstmedaid.clear();
    c.firstmedaidname.clear();
    c.medaid2 = c.medaid3 = c.medaid4 = QStringLiteral("None");
    c.medaid2name = c.medaid3name = c.medaid4name = QStringLiteral("Invalid Medaid");
    c.m1mscheme.clear();
    c.schemedesc.clear();
    c.medaidinuse = QStringLiteral("N");

    // All the company's societies in key order, whatever filter a report has put on the table.
    Table& t = dm().qvmedaidtbl.ensureOpen();
    // The filter text and its on or off state are both kept, so that they can be put back at the
    // end.
    const QString oldFilter = t.filter();
    const bool wasFiltered = t.filtered();
    t.setFiltered(false);
    t.setFilter(QStringLiteral("m4comp = ") + quoted(c.c2comp));
    t.setFiltered(true);
    QString* const codes[] = {&c.firstmedaid, &c.medaid2, &c.medaid3, &c.medaid4};
    QString* const names[] = {&c.firstmedaidname, &c.medaid2name, &c.medaid3name, &c.medaid4name};
    int n = 0;
    // Stops after four societies, the number of slots. With two societies, slots three and four
    // keep the "None" and "Invalid Medaid" set above.
    for (t.first(); !t.eof() && n < 4; t.next(), ++n) {
        *codes[n] = t.field("m4medaid").asString();
        *names[n] = t.field("m4name").asString();
        // This has to happen inside the loop, while the table still stands on the first society;
        // after next() the scheme table would follow another one.
        if (n == 0) {
            c.medaidinuse = QStringLiteral("Y");
            c.medaidcode = c.firstmedaid;
            c.medaidname = c.firstmedaidname;
            // QVMSCHEME follows the society in hand: the first society's first scheme.
            f107firstmscheme();
        }
    }
    // The filter is switched off before its text is exchanged, and the former state comes last.
    t.setFiltered(false);
    t.setFilter(oldFilter);
    t.setFiltered(wasFiltered);
}

void f70readcompanynec()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvnectbl.ensureOpen();
    // c2nec may carry the blanks that f214companynec adds, so it is trimmed for the search. On a
    // miss necunionpcent keeps its earlier value.
    if (t.locate(QStringLiteral("N2NEC"), {c.c2nec.trimmed()})) {
        c.foundflag = QStringLiteral("Y");
        c.necunionpcent = t.field("n2unionpcent").asFloat();
    }
}

void a338pension2()
{
    Context& c = ctx();
    auto rate = [](int thousandths) {
        // 25 gives 0.025. Anything below 0.01 becomes 0, so 9 counts as no rate while 10 gives
        // 0.01.
        const double r = thousandths == 1 ? 0.0 : thousandths / 1000.0;
        return r < 0.01 ? 0.0 : r;
    };
    c.pension2ratea = rate(c.c2scalea);
    c.pension2rateb = rate(c.c2scaleb);
}

} // namespace qv
