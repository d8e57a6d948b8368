#pragma once
// The PAYE calculation file of a period (Tqvepaye "PAYE Calculation Excel File", from the YTD
// Standard Deductions screen): a line per PAYE working record (QVPAYE) of this company for the
// viewed year and period `fromperiod`, the same 56 headings for every file, each line's cells
// taken by the currency mark of its own working: "U" both currencies, "Z" ZWG, "A" US$ (every line
// of a US$-only period as "A"). A cell that does not apply to the mark reads "000"; amounts
// "########0.00". The file name takes " US$" for a US$ period, " ZWG" when every working is "Z",
// " Both" otherwise; a period without workings, or a working marked otherwise, is refused with a
// message and no file.
#include <QString>

namespace qv {

// The file's headings in order (56).
const QStringList& payeCalcHeadings();

// preppayeexcel: writes the file to vars().outfilepath with the suffix put before its extension
// (the output file name is set by the caller). True when the file was written; false after the
// message of a refusal or of a failed write. The lines go by pay point, then by employee number, or
// with `tinorder` by the tax number held in the employee's record (QVMASTER), then number.
bool preppayeexcel(bool tinorder = false);

} // namespace qv
