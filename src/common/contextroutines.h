#pragma once
// Company captions and small context routines: the words that depend on the company (salaries or
// wages, hours, days or shifts, frequency, sector), the employee-name column of drop-down lists,
// saving the payslip options, the cost-centre report links and reconnecting the database.
#include <QString>

namespace qv {

// The name of a three-letter sector code ("Agr" -> "Agriculture"); empty for any other code.
QString sectorNameOf(const QString& p7sector);

void a150captions();
void a151dropdesc();
void a345sector();
void d142postpayslip();
void a401costpptindices();
void a407reconnect();

} // namespace qv
