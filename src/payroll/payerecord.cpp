/*
 * Clears the receiver bank amounts and deletes the QVPAYE row of the context's company, employee,
 * tax year and period before a new one is prepared.
 */
#include "payroll/payerecord.h"

#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "payroll/writeback.h"

namespace qv {

void deletepayerow()
{
    const Context& c = ctx();
    dm().ibquorin.exec(QStringLiteral("delete from qvpaye where p2comp = ? and p2number = ? and p2taxyear = ? and p2period = ?"),
                       {c.c2comp, c.m1number, c.c2taxyear, c.c2period});
}

void preparepayerow()
{
    clearreceiverbankamts();
    deletepayerow();
}

} // namespace qv
