// Whether the company has archived (former) employees.
#include "common/archive.h"

#include "common/context.h"
#include "db/qvdtmscr.h"

namespace qv {

void a112anyarchive()
{
    Context& c = ctx();
    const QVariant row = dm().ibquorin.scalar(QStringLiteral("select first 1 x2number from qvxmaster where x2comp = ?"),
                                              {c.c2comp});
    c.archivefound = row.isValid() && !row.isNull() ? QStringLiteral("Y") : QStringLiteral("N");
    // The employee read looks among the archived employees only when there are any.
    c.searcharchive = c.archivefound;
}

} // namespace qv
