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
// The company's default medical-aid societies: its first four societies in key order into
// firstmedaid/firstmedaidname and medaid2..medaid4 (missing ones "None" / "Invalid Medaid");
// medaidinuse "Y" when it has any, the first one also in medaidcode/medaidname, and then its
// first scheme current (f107firstmscheme; QVMSCHEME follows the QVMEDAID row in hand).
void f102firstmedaid();
void f107firstmscheme();    // the first scheme of the society in hand: m1mscheme, schemedesc, amounts; foundflag
void f109mschemefields();   // the current QVMSCHEME row: m1mscheme, schemedesc, eight amounts, schemecurr
// Locates the company's council c2nec in QVNEC; its union percentage goes to necunionpcent (the
// parameter loader's form; the full council read f70readnec is in codes/councils.h).
// foundflag "Y" when found.
void f70readcompanynec();
// The second-pension rates from c2scalea / c2scaleb (thousandths; 1 counts as 0).
void a338pension2();

} // namespace qv
