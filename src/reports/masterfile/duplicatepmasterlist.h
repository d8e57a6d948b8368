#pragma once
// "Duplicate Pmasters": the spreadsheet of the duplicate pay-master check. It lists, from the work
// table QVTEMP that the check fills, every row of each employee of this company listed more than
// once (an employee with more than one pay-master row): number, sequence, the pay point of his
// master record, surname, first name and the pay point of the pay-master row. It reads only.
#include <QString>

namespace qv {

// "<company> Duplicate Pmasters.csv" in the company's csv folder (".xls" unless the company's
// export switch p7flag109 is "Y", as the screen's other list is named).
QString duplicatePmastersFile();

// Writes the list to `path`; the number of rows listed in `listed`; false with the reason when it
// cannot be written.
bool writeDuplicatePmasters(const QString& path, int* listed, QString* error);

} // namespace qv
