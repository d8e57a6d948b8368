#pragma once
// Social-security (NSSA) contributions: the percentages and the ceiling of the pay date, the
// employee's NSSA-able earnings (salary, back pay, performance and leave pay, the regular
// allowances), the split between employee and employer with its rounding and between US$ and local
// currency, and, for payrolls that are not monthly, the earlier weeks of the pay date's month, so
// that the monthly ceiling applies to the month as a whole.
//
// Rates and ceiling live in payrun() (nssaepcent, nssacpcent, nssamaxset, nssamaxuse, the week
// slots weekperiod[1..5]); the ceiling of the month is ctx().maxnssa (the council loader converts
// it for the commercial sector, so the calculation takes nssamaxset). The employee's inputs and
// results live in payemp() (m2nssae, m2nssac, m2nssai, m2nssaue, m2nssauc, m2rtnssa*, the month
// accumulators). Per-code tables: ctx().allowreg, allowtypes, allowusd (the allowance US$ flag),
// dednusd (the deduction US$ flag).
//
// The NSSA-able allowances are read from the employee's earnings slots, handed over as a list of
// NssaSlot (slot 1 first; at most 20 are read).
#include <QString>
#include <span>
#include <vector>

namespace qv {

struct NssaSlot {
    int code = 0;
    long double amount = 0;
    long double quantity = 0;
};
using NssaSlots = std::span<const NssaSlot>;

// The ceiling on a calendar month's insurable earnings for tax year `year` and pay month `month`
// (a month outside 1-12 counts as the nearest one); `crossrate` converts the US$ ceiling of June
// 2024 on. 0 means no ceiling.
long double nssaCeilingOf(int year, int month, long double crossrate);

// nssaepcent and nssacpcent from the tax year, the pay date's month and c2autonssa.
void a126nssapcent();
// maxnssa and nssamaxset for the tax year and the pay date's month.
void a300maxnssa();
// The ceilings of the tax years before 2013 (a300maxnssa calls it).
void a301nanssa();

// The NSSA of the current employee. Without a list the employee's loaded earnings slots
// (payemp().earnslots, f237storeallow) are read.
void d185calcnssa();
void d185calcnssa(NssaSlots lines);
// Earnings, ceiling and US$ share, then the rounding step.
void d187nssaamounts();
void d187nssaamounts(NssaSlots lines);
// Employee and employer shares, their currencies and rounding.
void d188roundnssa();
// The plain employee / employer split of the rounding step.
void d189nssafirstpart();
// nssaallow, nssaallowloc, nssaallowusd from the earnings slots.
void f234nssaallows();
void f234nssaallows(NssaSlots lines);
// The loaded earnings slots of the current employee as the NSSA rules read them.
std::vector<NssaSlot> loadedNssaSlots();
// Adds one slot to the NSSA-able allowances.
void f236accumallow(const NssaSlot& slot);

// The periods whose pay day falls in the pay date's month, into weekperiod[1..5].
void d343currentweeks();
// For the NSSA return: periodmonth of every period of the viewed year, periodfactor[1..12].
void d337endweeks();
// The month accumulators from the earlier weeks of the month (d359nssaweek, d353weekallows).
void d347accumnssa();
// Contributions already posted in the month's weeks (QVTRAN).
void d359nssaweek();
// Salary and NSSA-able allowances of the month's weeks (QVYTDALLOW).
void d353weekallows();
// One year-to-date allowance row of one of the month's weeks.
void d355accumoneperiod(int period, int code, long double amount, const QString& money);
// The NSSA-able allowances of the year-to-date rows of fromperiod..toperiod of the viewed year
// (regular codes only): `local` the lines counted in local currency; the lines of a US$ code in a
// period paid in both currencies as paid (`usd`) and at their periods' rates (`usdlocal`).
struct YtdNssaAllowances {
    long double local = 0, usd = 0, usdlocal = 0;
};
YtdNssaAllowances ytdNssaAllowances();
// NSSA recomputed over fromperiod..toperiod of the viewed year from the year-to-date tables:
// ytdnssae / ytdnssac / ytdnssai as posted, ytdcalcnssae / ytdcalcnssac / ytdcalcnssai worked out.
void f295ytdnssa();
// The pay date's month from the year-to-date tables: monthsal, monthallow and monthnssadedn.
void f224accumfornssa();

} // namespace qv
