#pragma once
// "Amended Termination Dates": the list the termination date check writes after its run, one
// line per employee whose end date it moved (the open company's QVTEMP rows with his first name
// from the master file, in ID-number order): Number, Surname, First Name, Old End Date, End Date,
// then "Totals" with the count and "Employees Amended". Written only as a comma-separated file.
#include <QString>

namespace qv {

// "<company> Amended Dates <tax year>.csv" in the company's csv folder (b58companyfolder).
QString amendedDatesFile();

// Writes the list of the open company to `path`; false with the reason when it cannot be written.
bool writeAmendedDates(const QString& path, QString* error);

inline const QString kAmendedDatesTitle = QStringLiteral("Amended Termination Dates");

} // namespace qv
