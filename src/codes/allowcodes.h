#pragma once
// Allowance codes (QVALLOW, key A1COMP;A1ALLOW): finding, filtering, describing, writing and
// loading them into the per-code tables of the context that the pay run, the capture screens and
// the reports read. The load also brings stored rows into line with the current rules.
//
// Code ranges: 0 the "Net Salary " row; 1 overtime (type "O", rate 1.5); 12 back pay (type "P");
// 21-80 and 121-180 the company's own codes; 80 and 93-111 built in (systemcodes.h); code + 220
// the back-pay code of an ordinary code 1-180; 408-411 the total lines.
// e88readallow and e89allowfields (one code into the current-allowance record) are in
// common/codereads.h; f50readallow there is the read-only load the shared routines use.
#include <QString>

namespace qv {

// typecaption from a1type ("Y" and "Z" read as "T"; an unknown letter gives "Taxable").
void f16allowtdesc();
QString allowTypeCaption(const QString& type);
// foundflag "N", a1desc "notfound", a1short empty; locates (c2comp, allowcode); when found sets
// a1desc, a1short and foundflag "Y", nothing else.
void f52read1allow();
// filtertext := the current company's codes that an operator may use: below 92, 93, 94, 98, 100,
// 101, 121-180 and 221-411.
void e98usableallows();
// Applies filtertext to qvallowtbl (filtering off, filter text set, filtering on).
void e99filterallow();
// e98usableallows with codes above 0 only, then e99filterallow.
void e90filterallow();
// e90filterallow, allowcode := 1, the first row copied by e89allowfields when there is one.
void e91filterallow();
// e90filterallow; the first usable code copied by e89allowfields and allowrowcount 1, or the record
// left as it was and allowrowcount 0.
void f93firstallow();
// Filters qvallowtbl to the current company's codes 1-92, 121-180 and 221-407.
void f51filterallow();
// The load into the per-code tables: entries 1-420 reset, the built-in codes made sure of
// (f95allow93), then every row of the current company walked in key order; codes 1-180 and
// 221-399 are loaded. Stored rows that break a current rule are rewritten. Leaves qvallowtbl
// unfiltered and allowtablescomp set to the company.
void f48storeallows();
// Records the back-pay pair (code, backcode): the service allowance's goes to servbackpaycode,
// any other to the next slot of backpayfrom/backpayto.
void f54backpaycodes(int code, int backcode);
// The stored A1NSTFLAG and D1NSTFLAG of every code of the current company into allowusdflags and
// dednusdflags; the filters of qvallowtbl and qvdedntbl are switched off.
void f55storeusdflags();
// Inserts or updates allowcode from the current-allowance record (short name cut to 12). A row
// that cannot be posted is reported ("Allow Table Posting error - Allowance " and the code).
void f94newallow();
// Creates or rewrites the back-pay code (backpaybase + 220) from the loaded tables of backpaybase.
void f99newballow();
// A lighter load of the current company's codes below 102, 121-180 and 221-407 into allowtypes,
// allowshort (right-justified in 12), allowrate, allowcodetext, allowusd, allowusdpcent and
// allowgraderate; nothing is written.
void b146allowancetype();

} // namespace qv
