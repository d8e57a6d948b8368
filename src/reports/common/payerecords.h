#pragma once
// The PAYE record routines of the Common Reports: they fill the report row of the employee in
// hand (commonrun().rowamt) and select him (ctx().willprint "Y") instead of the period
// accumulation.
//  ytdpayerecord (reports 1 and 22): scope "P" from the year's PAYE deductions (QVYTDDEDN codes
//      100 local and 111 US$) of the period range, otherwise from his month-to-date record.
//  payeadjustrecord (156 local, 157 US$): the PAYE and the PAYE adjustments (codes 131, 132).
//  zimracompare + zimrapost (154): the PAYE that ZIMRA assessed (QVZIMRATAX, PAYE plus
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
// Report 158 (ZIMRA's PAYE split with the adjustments): over the current period (`current`, the
// month-to-date record) or each period of the range (QVTRAN), ZIMRA's figures of the period's
// month beside the employee's own PAYE and adjustment in each currency by the period's mode:
// rowamt3/5 own US$/ZWG PAYE, 6/7 the US$/ZWG adjustments, 8/11 own PAYE with its adjustment,
// 13/14 ZIMRA's US$/ZWG; the differences of the range's totals: 4 and 9 ZIMRA's less own, 10 and 12
// own with the adjustments less ZIMRA's. A month without ZIMRA's figures marks the row "*".
// The employee is always selected.
void zimrasplit(bool current);

} // namespace qv
