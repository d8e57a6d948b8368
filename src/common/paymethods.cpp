// The fixed list of payment methods.
#include "common/paymethods.h"

#include "common/context.h"

namespace qv {

namespace {
struct Method {
    const char* name;
    const char* code;
};
// "All" must stay first, because n93pmethod leaves it out by position.
constexpr Method kMethods[] = {
    {"All", "A"},     {"Cash", "C"},    {"Transfer", "B"}, {"EcoCash", "E"},  {"ZB Bank", "Z"},
    {"CBZ", "Y"},     {"TxtaCash", "T"}, {"Stanbic", "S"}, {"Nedbank", "N"},  {"AgriBank", "F"},
    {"AgriGold", "G"}, {"MyCash", "M"},  {"Cheque", "Q"},
};
} // namespace

void n89savepmethods()
{
    Context& c = ctx();
    int n = 0;
    for (const Method& m : kMethods) {
        // Raised before use, so entries start at index 1 and the thirteenth, "Cheque", lands at
        // 13; the list needs room for that index.
        ++n;
        c.pmethodlist[size_t(n)] = {QString::fromLatin1(m.name), QString::fromLatin1(m.code)};
    }
    c.pmethodcount = n;
}

void n93pmethod()
{
    Context& c = ctx();
    if (c.pmethodcount == 0)
        n89savepmethods();
    // Stands when no code matches, so an unknown or empty method shows as "Transfer".
    c.pmethoddesc = QStringLiteral("Transfer");
    const int start = c.pmethodall == QLatin1String("Y") ? 1 : 2;
    for (int i = start; i <= c.pmethodcount; ++i) {
        if (c.pmethodlist[size_t(i)].code == c.m1pmethod) {
            c.pmethoddesc = c.pmethodlist[size_t(i)].name;
            break;
        }
    }
    // Only ever sets the mark; clearing it is up to the caller.
    if (c.pmethoddesc != c.entrytext)
        c.changed = QStringLiteral("Y");
}

} // namespace qv
