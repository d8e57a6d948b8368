#pragma once
// Report captions: the currency the amounts are printed in, the tax year, the period or period
// range with its pay dates, the pay-point and employee range, and the date stamp of output file
// names. Each routine fills its texts (ctx().currcaption, vars().printmask, yearcaption, ...).
#include "db/qvdtmscr.h"

#include <QString>

namespace qv {

void b30caption();                          // currcaption and printmask from ctx().currletter
void b40periodcaption(Tqvdtm& d = dm());    // yearcaption, frompaydate, topaydate, periodcaption, datecaption
void b41thisperiod(Tqvdtm& d = dm());       // the current period c2period, then b40periodcaption
void b42printcaptions(Tqvdtm& d = dm());    // b40periodcaption, then pptcaption and empcaption
void h44filedate();                         // filedate: " ddmmyy" of the report's pay date, or " "

} // namespace qv
