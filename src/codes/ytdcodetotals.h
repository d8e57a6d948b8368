#pragma once
// The company's year-to-date totals per allowance code (QVYTDCALLOW, key Y6COMP;Y6YEAR;Y6ALLOW) and
// per deduction code (QVYTDCDEDN, key Y7COMP;Y7YEAR;Y7DEDN): the code of a total row and its
// description, and the deduction total of a given code. Only the current company's rows are used.
#include <QString>

namespace qv {

// allowcode := Y6ALLOW of the current qvytdcallowtbl row, then f52read1allow.
void f67readytdcallow();
// dedncode := Y7DEDN of the current qvytdcdedntbl row, then f62read1dedn.
void f66readytdcdedn();
// The first row of the current company under the caller's filter of qvytdcallowtbl: allowcode :=
// its Y6ALLOW and e88readallow; without such a row nothing changes.
void f68firstytdcallow();
// The same for qvytdcdedntbl with Y7DEDN, dedncode and f62read1dedn.
void f69firstytdcdedn();
// foundflag "N"; the filter of qvytdcdedntbl off; locates (c2comp, viewyear, dedncode); when found
// foundflag "Y" and the table stands on that row.
void f66locateytdcdedn();

} // namespace qv
