#pragma once
// The request of the current payroll summary as the Common Reports screen makes it: the report
// (2, the payroll summary; 38 and the others of its family), the output `printmode` ("P" preview,
// "F" PDF file, "E" spreadsheet), its file named, and the "new page" box of the screen.
#include "common/context.h"
#include "common/textfield.h"
#include "reports/engine/reportheads.h"

#include <QString>

namespace qvtest {

inline void requestPayrollSummary(qv::PlainTextField& pagebox, const QString& printmode, int report = 2)
{
    qv::Context& c = qv::ctx();
    c.reportno = report;
    c.callmode = QStringLiteral("C");
    c.printmode = printmode;
    c.outfiletitle = QStringLiteral("Payroll Summary");
    c.outfileext = QStringLiteral("csv");
    qv::n127filename();
    qv::repvars().newpagebox = &pagebox;
}

} // namespace qvtest
