#pragma once
// Small helpers that several sources of the program use in the same form, one definition for all
// of them (a source names the ones it uses: `using apphelpers::opened;` in its file-local
// namespace, as with the flag texts of common/flagtexts.h).
#include "db/table.h"

namespace qv::apphelpers {

// The table, opened first when it is not open.
inline Table& opened(Table& t)
{
    if (!t.isActive())
        t.open();
    return t;
}

} // namespace qv::apphelpers
