// The fixed list of payment methods.
#include "common/paymethods.h"

#include "common/context.h"

namespace qv {

namespace {
struct Method {
    const char* name;
    const char* code;
};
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
        ++n;
        c.pmethodlist[size_t(n)] = {QString::fromLatin1(m.name), QString::fromLatin1(m.code)};
    }
    c.pmethodcount = n;
}

} // namespace qv
