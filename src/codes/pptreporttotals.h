#pragma once
// Pay-point report totals: while a report or a pay run walks its employees it adds each one into
// his pay point's entry of the pay-point table (ctx().ppttable, loaded by e00readppts) and into the
// totals entry "999"; at the end the entries are written into the pay-point rows of QVPPT.
#include <QString>

namespace qv {

// Adds the current employee (c7ppt, willprint, repbtotal1, repbtotal2, vars().repamt2, workamt2..9,
// reportno) into every entry whose code is c7ppt and into the totals entry. An employee whose pay
// point is not in the table still counts in the totals entry (pptslot and worknumber then 0).
void e03pptflag();
// Writes entries 1..pptcount into their QVPPT rows of the company by report number (callmode,
// vars().repsum1); a pay point no longer stored is skipped. The totals entry is not written.
void e04updateppt();
// Pay point c7ppt: P1TOTAL1 := repamt1, P1TOTAL2 := repamt2, P1PRINT := "Y"; then repamt1 := 0.
void e11writepptflag();
// Every QVPPT row of the company as filtered: P1PRINT "N", P1TOTAL1 and P1TOTAL2 0.
void e06pptflag();
// P7YTDEMP := pptytdstaff of every entry whose pay point is stored.
void e310postpptcount();

} // namespace qv
