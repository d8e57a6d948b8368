// The font style of the data grids.
#include "common/gridstyle.h"

#include "common/context.h"

namespace qv {

void d110gridstyle()
{
    Context& c = ctx();
    c.gridstyle = QStringLiteral("Bold Italic");
    c.p7flag40 = QStringLiteral("T");
}

} // namespace qv
