#pragma once
// The PAYE record routines of the Common Reports: they fill the report row of the employee in
// hand (commonrun().rowamt) and select him (ctx().willprint "Y") instead of the period
// accumulation.
//  ytdpayerecord (reports 1 and 22): scope "P" from the year's PAYE deductions (QVYTDDEDN codes
//      100 local and 111 US$) of the period range, otherwise from his month-to-date record.
//  payeadjustrecord (156 local, 157 US$): the PAYE and the PAYE adjustments (codes 131, 132).
//  zimracompare + zimrapost (154, 158): the PAYE that ZIMRA assessed (QVZIMRATAX, PAYE plus
//      levy) month by month beside his own PAYE of the same months (QVTRAN); a month of the
//      range that ZIMRA sent nothing for leaves his own PAYE of it out and marks the row "*"
//      (commonrun().zimramissing).
// The AIDS levy contained in a PAYE figure is its 3/103 (a341aidspart): 103.00 holds 3.00.
#include <QString>

namespace qv {

void ytdpayerecord();
void payeadjustrecord();
void zimracompare();
void zimrapost();

} // namespace qv
