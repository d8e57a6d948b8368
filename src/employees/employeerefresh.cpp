/*
 * Commits, reopens and re-reads the shared employee state for a screen, holding the employee
 * number in a local so that neither the commit nor the read can change which employee is looked
 * for.
 */
#include "employees/employeerefresh.h"

#include "common/context.h"
#include "common/sqlhelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"

namespace qv {

bool refreshEmployeeForOtherStations(std::initializer_list<Table*> tables)
{
    Context& c = ctx();
    if (c.p7flag89 != QLatin1String("Y"))
        return true;
    const QString number = c.m1number;
    try {
        n00commit();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    Table& master = dm().qvmastertbl.ensureOpen();
    c.m1number = number;
    a80readmaster();
    // The read's leaving rules may put the entry text in its place: the employee stays the same.
    c.m1number = number;
    // The result rests on this locate, not on the read; the screen's tables are opened even when
    // the row is gone.
    const bool there =
        master.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, number}, Locate::CaseInsensitive);
    for (Table* t : tables)
        if (t)
            t->ensureOpen();
    if (!there) {
        dialogs().message(kEmployeeNotFound + QStringLiteral(" ") + number.trimmed());
        return false;
    }
    return true;
}

} // namespace qv
