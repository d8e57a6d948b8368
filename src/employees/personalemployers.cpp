/*
 * Saves an employee's last and next employer in QVPERSONAL. The number is first looked up through
 * the shared context, so an unknown one is refused before the save begins; the row is then edited
 * or added in the one lambda given to runEmployeeSave, whose text is the result.
 */
#include "employees/personalemployers.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeehelpers.h"

namespace qv {

namespace {

using employeehelpers::cut;

} // namespace

QString saveFormerAndNextEmployers(const QString& number, const FormerAndNextEmployers& e)
{
    Context& c = ctx();
    const QString comp = c.c2comp;
    c.m1number = number;
    e48justreadpm();
    if (c.foundflag != QLatin1String("Y"))
        return c.msgtext.isEmpty() ? QStringLiteral("Employee ") + number + QStringLiteral(" is not on file") : c.msgtext;
    return runEmployeeSave([&] {
        Table& p = dm().qvpersonaltbl.ensureOpen();
        if (p.locate(QStringLiteral("p6comp;p6number"), {comp, number}, Locate::CaseInsensitive)) {
            p.edit();
        } else {
            // The two key columns are filled on a new row only; they are what the locate above
            // searches by, so the next save finds this row and edits it.
            p.append();
            p.field("p6comp").setString(comp);
            p.field("p6number").setString(number);
        }
        p.field("p6exemployer").setString(cut(e.lastjob, 20));
        p.field("p6exaddr1").setString(cut(e.lastaddr1, 30));
        p.field("p6exaddr2").setString(cut(e.lastaddr2, 30));
        p.field("p6newemployer").setString(cut(e.newjob, 20));
        p.field("p6newaddr1").setString(cut(e.newaddr1, 30));
        p.field("p6newaddr2").setString(cut(e.newaddr2, 30));
        p.post();
    });
}

} // namespace qv
