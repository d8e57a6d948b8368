#pragma once
// "Terminated Staff": the list of the staff correction screen, written as a comma-separated file.
// It holds this company's pay-master rows of every pay point but "999" of employees with an end
// year, by pay point (a new page each) and employee, with each employee's history rows of the
// years before the working year (number, surname, period, pay date, gross) and the end date of
// his own dates record; employee, pay-point and company totals of the gross and the employees
// printed. It reads only: no table is written.
#include <QString>

namespace qv {

// "<company> YTD Terminations.csv" in the company's csv folder; ".xls" unless the company's export
// switch (p7flag109) is "Y", as the name has always been given.
QString terminatedStaffFile();

inline const QString kTerminatedStaffTitle = QStringLiteral("Terminated Staff");

// Writes the list for working year `year` to `path`; false with the reason when it cannot be written.
bool writeTerminatedStaff(const QString& path, int year, QString* error);

} // namespace qv
