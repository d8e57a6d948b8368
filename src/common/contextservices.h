#pragma once
// Routines of the code-table, pay-rule and leave subsystems that the context loaders rely on, in
// the form the loaders need them: the current leave type, the company's industry council, the
// medical-aid societies and the second-pension rates.
#include <QString>

namespace qv {

// Locates the leave type `lvetype` of the company (QVLVETYPE); foundflag "Y" and the type's
// fields in the context when found.
void d15rdlvetype();
void d17lvefields();        // copies the current QVLVETYPE row into the leave-type variables
// Pads c2nec to three characters and writes it to the current company row when it was shorter.
void f214companynec();
// Reads the medical-aid societies of the company in key order into the society slots.
void f102firstmedaid();
// Locates the company's council c2nec in QVNEC; its union percentage goes to necunionpcent (the
// parameter loader's form; the full council read f70readnec is in codes/councils.h).
// foundflag "Y" when found.
void f70readcompanynec();
// The second-pension rates from c2scalea / c2scaleb (thousandths; 1 counts as 0).
void a338pension2();

} // namespace qv
