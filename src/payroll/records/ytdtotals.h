#pragma once
// The year-to-date tables narrowed for the pay run, reports and returns: QVYTDALLOW and QVYTDDEDN
// (lines by period), QVYTDEARN and QVYTDLESS (totals by code), QVSUBS (subscriptions); the
// boundary above which allowance codes count as US$ codes; the year's rounding and subscription
// totals; the employee's summary row of QVYTDTOTALS and his money totals of the year.
//
// The per-employee tables follow the current QVMASTER row; each routine first puts it on the
// current employee (c2comp, m1number). Filters take viewyear, actyear, fromperiod, toperiod,
// twosem, semester, bysemester, allowcode, dedncode and filtertext from the context; results go
// to the registers of payrun() (usdallowfrom, roundtotal95/99, substhis/subsearlier/substotal).
#include "common/startup.h"   // kDefaultZigRate

#include <QString>
#include <vector>

namespace qv {

class Progress;

void e71fytdallow();            // QVYTDALLOW: filtertext as the caller built it
void e78filterytdallowact();    // QVYTDALLOW: the viewed year
void e76ytdallowbycode();       // QVYTDALLOW: the viewed year, fromperiod..toperiod, allowcode
void e80filterytdallow();       // QVYTDALLOW: the viewed year, fromperiod..toperiod (and semester)
void e79filterytddednact();     // QVYTDDEDN: the viewed year
void e77ytddednbycode();        // QVYTDDEDN: the viewed year, fromperiod..toperiod, dedncode
void e81filterytddedn();        // QVYTDDEDN: the viewed year, fromperiod..toperiod (and semester)
void e85filterytdearn();        // QVYTDEARN: actyear
void e87filterytdless();        // QVYTDLESS: actyear, short time (96) left out
void e128filtersubs();          // QVSUBS: the viewed year

// usdallowfrom := 220 when the company has allowance lines above 240 in the viewed year or the
// year is after 2021, else 120.
void e72maxallow();
// The employee's year totals of allowance codes 95 and 99 (roundtotal95, roundtotal99).
void e74rndallow();
// The employee's subscriptions of the viewed year: substhis (period startperiod), subsearlier,
// substotal; local-currency rows converted to US$ for an employee paid in both currencies.
void e129subs();
// Writes the employee's QVYTDTOTALS row 0 from writeawaycode, pendingdedn and the writeaway amounts.
void f30writeaway();
// The employee's QVYTDMONEY row of the viewed year: rowamount := y3medaide, medaiddeps; foundflag
// "Y" when gross or net is non-zero.
void j75readytdmoney();

// The one-off check of the 2018 allowance totals: each employee's QVYTDEARN rows of 2018 for
// codes 1-98 are rebuilt from his QVYTDALLOW lines of 2018 (in one run: all or nothing); totals
// that move by more than 1 are counted as imbalances and reported at the end. `progress` (when
// given) shows the employee, the count and the time. Returns the number of imbalances.
int f320chkytdallow(Progress* progress = nullptr);
// Adds one allowance line to the employee's per-code entries (at most 50 codes); false when a new
// code finds no free entry.
struct AllowanceEntry {
    int code = 0;
    double amount = 0, quantity = 0;
};
bool f323accumallow(std::vector<AllowanceEntry>& entries, int code, double amount, double quantity);

inline const QString kCheck2018Wait = QStringLiteral("Please wait whilst we check some of your figures for 2018");
inline const QString kCheck2018Start = QStringLiteral("The program will now run an automatic check for duplicate entries for 2018 ");
inline const QString kCheck2018Patience = QStringLiteral(" Please be patient whilst it reads through all of your employees");
inline const QString kYtdEarnPostingError = QStringLiteral("YTD Earn Posting error Employee Number ");

} // namespace qv
