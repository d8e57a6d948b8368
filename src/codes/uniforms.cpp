// Uniform sizes.
#include "codes/uniforms.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

#include <initializer_list>

namespace qv {

namespace {

// Fills and updates the uniform size rows of the current company. Both routines pass their data
// through the shared context: setRow copies c2comp and the u2 fields into the row, so they must be
// set, and the row be in append or edit state, before it runs. The full reset deletes by SQL and
// appends through the table object, while the single save first looks up the key.
struct UniformItem {
    const char* name;
    std::initializer_list<const char*> sizes;
};

// The default size lists, item numbers 1 to 7 in this order.
const UniformItem kDefaultSizes[] = {
    {"Gum Boots", {"6", "7", "8", "9", "10", "11", "12", "13"}},
    {"Overalls", {"S", "M", "L", "XL", "XXL", "XXXL"}},
    {"Hat", {"S", "M", "L", "XL"}},
    {"Shirt", {"S", "M", "L", "XL", "XXL", "XXXL"}},
    {"Shoes", {"6", "7", "8", "9", "10", "11", "12", "13"}},
    {"Coat", {"S", "M", "L", "XL", "XXL", "XXXL"}},
    {"Gloves", {"S", "M", "L", "XL"}},
};

void setRow(Table& t)
{
    const Context& c = ctx();
    t.field("u2comp").setString(c.c2comp);
    t.field("u2item").setInteger(c.u2item);
    t.field("u2size").setInteger(c.u2size);
    t.field("u2sdesc").setString(c.u2sdesc);
    t.field("u2desc").setString(c.u2desc);
}

} // namespace

void j79createsizes()
{
    Context& c = ctx();
    Table& t = dm().qvusizetbl;
    t.close();
    dm().ibquorin.exec(QStringLiteral("delete from QVUSIZE where U2COMP = ?"), {c.c2comp});
    t.setFiltered(false);
    t.open();
    int item = 0;
    for (const UniformItem& u : kDefaultSizes) {
        ++item;
        // Size numbers restart at 1 for each item, so Overalls "S" is item 2, size 1.
        int size = 0;
        for (const char* s : u.sizes) {
            t.append();
            // The context fields are overwritten, and stay at the last row afterwards: item 7,
            // size 4, "Gloves", "XL".
            c.u2item = item;
            c.u2size = ++size;
            c.u2desc = QString::fromLatin1(u.name);
            c.u2sdesc = QString::fromLatin1(s);
            setRow(t);
            t.post();
        }
    }
    t.close();
    t.open();
}

void j80usizes()
{
    const Context& c = ctx();
    Table& t = dm().qvusizetbl.ensureOpen();
    if (t.locate(QStringLiteral("u2comp;u2item;u2size"), {c.c2comp, c.u2item, c.u2size}))
        t.edit();
    else
        t.append();
    setRow(t);
    t.post();
}

} // namespace qv
