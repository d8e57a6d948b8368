#pragma once
// Deduction codes (QVDEDN, key D1COMP;D1DEDN) and company deduction components (QVDCOMP, key
// D6COMP;D6CODE): filters, writers and the loads into the per-code deduction tables and the loan
// flags of the context. The load also brings stored rows into line with the current rules.
//
// Code ranges: 1-199 loaded for the pay run; 81-135 mostly built in (systemcodes.h); 96 short
// time; 409-411 and 420-422 total rows; 501-549 loans (their US$ flag at code - 290).
// f62read1dedn, f63ldednfields and f64loanchoice are in common/codereads.h.
#include <QString>

namespace qv {

// The caption of a deduction type letter ("N" gives nssacaption, an unknown letter "Pension").
QString dednTypeCaption(const QString& type);
// dedntypecaption from d1type.
void f18dedntdesc();
// Applies filtertext to qvdedntbl (filter off, text, filter on).
void e97filterdedntbl();
// The current company's codes an operator may enter: 1-95 except 87 and 89, 114, 125, 141-180.
void e92filteralldedns();
// The current company's codes 1-80.
void e93filterdedn();
// e93filterdedn, dedncode := 1, the first row copied by f63ldednfields when there is one.
void e94firstdedn();
// The current company's codes below 408.
void e95filterdedn111();
// e95filterdedn111, then f61storededn.
void f60readdedn();
// The deduction load: the back-deduction slots freed and entries 0-420 reset, then the rows of the
// current company under the filter in force: a row with code 0 is deleted, codes 1-199 loaded into
// dedncodetext, dednshort, dedntype, dednusd and dednpercent (union codes), rows that break a
// current rule rewritten.
void f61storededn();
// Records the back-deduction pairs of the current deduction: (dedncode, d1backdedn) and for codes
// 90, 92 and 94 (84, 82 or 115, d1usdbackdedn).
void f59backdedns();
// The loan load: the US$ flags of the current company's loan codes 501-549 into dednusd at
// code - 290 (entries of codes without a row "N"). Codes of 550 or more cannot be held: the
// operator is told once (kLoanCodeMessage), foundflag is "N", and every code 501-549 is still
// loaded.
void f58storeloantype();
// dednrowcount := 1 when qvdedntbl has a row of the current company, else 0.
void f96firstdedn();
// dcomprowcount := 1 when qvdcomptbl has a row of the current company, else 0.
void f97firstdcomp();
// foundflag "N"; locates (c2comp, dedncode) in qvdcomptbl; d6desc := its description and foundflag
// "Y" only when that is not empty.
void c44readdcomp();
// Writes the current-deduction record (dedncode, d1type, d1desc, d1clear, d1short, usdflag,
// d1percent): edits the row when the code exists, inserts it otherwise; captions by c36description.
// The table is then read again in key order, unless `reread` is false (a caller that writes a set
// of codes reads it again once, after the last).
void c33writededn(bool reread = true);
// D1CDESC and D1TDESC of the row being written: codes below 501 "Yes"/"No" and the type caption,
// loan codes "Interest on Bal".
void c36description();
// Writes the component (c2comp, dedncode) with d1desc and d1short into qvdcomptbl.
void c35writedcomp();

inline const QString kLoanCodeMessage = QStringLiteral("loan code > 550 - please contact Brelcove");

} // namespace qv
