#pragma once
// Creation of employees: the full QVMASTER row of the take-on screens with the company's defaults
// and the employee's money row (f25createmaster), and the basic record that input and import
// screens offer for a number not on file (b232rightman, b36newman). No commit here.
#include <QString>

namespace qv {

void f25createmaster();    // insert and fill the QVMASTER row of m1number; reset its QVMONEY row
void b36newman();          // basic QVMASTER row (when missing), pay-master row and dates; foundflag "Y"
// foundflag "Y" the employee exists or was created, "E" declined or no surname, "N" no number.
void b232rightman();

} // namespace qv
