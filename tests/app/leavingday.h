#pragma once
// An employee's leaving day as the Dates screen keeps it, stored with the screen's own routine.
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"

#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// The leaving day `end` ("dd/MM/yyyy") typed on employee `number`'s dates and stored as the Dates
// screen stores it. The screen opens a leaver too: the master file is read without the current
// employees' filter the reports leave on it, and the filter is put back after. A failure fails
// the test.
inline void storeLeavingDay(const QString& number, const QString& end)
{
    qv::dm().ibquorin.exec(QStringLiteral("update qvdates set d3end = ? where d3comp = 'ABC' and d3number = ?"), {end, number});
    qv::ctx().m1number = number;
    const bool filtered = qv::dm().qvmastertbl.filtered();
    qv::dm().qvmastertbl.setFiltered(false);
    qv::e51locatemaster();
    const bool found = qv::ctx().foundflag == QLatin1String("Y");
    if (found && qv::dm().qvdatestbl.ensureOpen().locate(QStringLiteral("d3comp;d3number"), {QStringLiteral("ABC"), number}))
        qv::d97movedates();
    qv::dm().qvmastertbl.setFiltered(filtered);
    ASSERT_TRUE(found) << number.toStdString();
}

} // namespace qvtest
