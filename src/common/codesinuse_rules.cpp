// Decision rules of the codes in use (no database, no context).
#include "common/codesinuse.h"

namespace qv {

bool isListedAllowanceCode(int c)
{
    return c < 92 || c == 93 || c == 94 || c == 95 || c == 100 || (c >= 121 && c <= 180) || (c >= 221 && c <= 407);
}

bool isListedDeductionCode(int c)
{
    return c < 87 || c == 89 || c == 98 || c == 100 || (c >= 111 && c <= 120) || (c >= 141 && c <= 180);
}

bool addCodeOnce(std::array<int, 421>& list, int& count, int code)
{
    for (int i = 1; i <= count; ++i)
        if (list[size_t(i)] == code)
            return false;
    if (count >= 420)
        return false;
    ++count;
    list[size_t(count)] = code;
    return true;
}

} // namespace qv
