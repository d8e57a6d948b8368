#pragma once
// Leave of the current employee: leave days per pay period, the company defaults the leave rate
// needs, the leave rate in both currencies, the leave days earned in the period (pro rata to the
// days worked) and the currency of a leave-pay line. Results: ctx().m1lrate, ctx().c2lvepp, and
// in payemp() leavedays, lvehours, zwglrate, usdlrate, usdleaverate, totlrate, usdlvebase,
// semmonths, m2lveallow, leaveline, leaveusd and lineusdflag.
namespace qv {

// Days less short time (m1nettime), the overtime-rated pay and rates (d193performqamt,
// d195performrate), then the leave rate; a daily pay rate of 0 or less gives m1lrate 0.
void d190daysandrate();
// c2lvepp: normal time for leave basis "W", else 30 monthly, 7 weekly, 14 otherwise.
void d223leavepp();
// Defaults: leave days per period (22 for basis "X" or "W", else 30), hours per day (8), normal
// time (22 monthly, 10 fortnightly, else 5); semmonths from the pay date.
void d229defaults();
// The leave rate: m1lrate (ZWG, 0 when leave is paid in US$ only), usdleaverate, totlrate.
void d220lrate();
// Leave earned this period: (days less short time, in the unit of normal time) x the leave type's
// days per full period, over the normal days; stored in the employee's QVMONEY row when it
// changed (not in a bonus run or a final FDS run).
void d213prorataleave();
// leaveline and leaveusd of the current allowance code (types "C" and "L"), and lineusdflag.
void e181leavecode();

} // namespace qv
