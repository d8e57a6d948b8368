#include "common/contextservices.h"

#include "common/context.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {
} // namespace

void d15rdlvetype()
{
    Context& c = ctx();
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
    if (c.c2nec.size() >= 3)
        return;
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

void f102firstmedaid()
{
    Context& c = ctx();
    Table& t = dm().qvmedaidtbl.ensureOpen();
    const QString oldFilter = t.filter();
    const bool wasFiltered = t.filtered();
    t.setFiltered(false);
    t.setFilter(QStringLiteral("m4comp = ") + quoted(c.c2comp));
    t.setFiltered(true);
    c.foundflag = QStringLiteral("N");
    c.medaidcode.clear();
    c.medaidname.clear();
    for (int i = 1; i <= 3; ++i) {
        c.medaidcodes[size_t(i)] = QStringLiteral("None");
        c.medaidnames[size_t(i)] = QStringLiteral("Invalid Medaid");
    }
    int n = 0;
    for (t.first(); !t.eof() && n < 4; t.next(), ++n) {
        const QString code = t.field("m4medaid").asString();
        const QString name = t.field("m4name").asString();
        if (n == 0) {
            c.foundflag = QStringLiteral("Y");
            c.medaidcode = code;
            c.medaidname = name;
        } else {
            c.medaidcodes[size_t(n)] = code;
            c.medaidnames[size_t(n)] = name;
        }
    }
    t.setFiltered(false);
    t.setFilter(oldFilter);
    t.setFiltered(wasFiltered);
}

void f70readcompanynec()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvnectbl.ensureOpen();
    if (t.locate(QStringLiteral("N2NEC"), {c.c2nec.trimmed()})) {
        c.foundflag = QStringLiteral("Y");
        c.necunionpcent = t.field("n2unionpcent").asFloat();
    }
}

void a338pension2()
{
    Context& c = ctx();
    auto rate = [](int thousandths) {
        const double r = thousandths == 1 ? 0.0 : thousandths / 1000.0;
        return r < 0.01 ? 0.0 : r;
    };
    c.pension2ratea = rate(c.c2scalea);
    c.pension2rateb = rate(c.c2scaleb);
}

} // namespace qv
