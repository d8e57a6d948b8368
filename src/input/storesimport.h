#pragma once
// The stores import: the period's stores usage (QVSTORE) replaced by the quantities of a CSV file,
// on the import frame (importrun.h): the file read and checked whole, then the company's stores
// rows deleted and the file's rows written in one run with the pay-generated flag P7FLAG87 "N".
//
// Layout (the company's field separator, P7FLAG109):
//   line 1: three column titles, then the stores item codes, one per quantity column (1 to 29 or
//           31 to 50; the list ends at the first empty or zero field, or after 50 codes);
//   line 2: passed over;
//   then one line per employee: number, name, a field passed over, a quantity per header code in
//   header order (an empty field reads 0). A line without a number, or whose number reads "No", is
//   passed over.
// Refused, with their lines, and nothing written: a header code 30, above 50 or below zero, a
// header without a code, an employee not on file, an employee on two lines, a quantity that is no
// number.
#include "input/importrun.h"

namespace qv {
class Progress;

inline const QString kStoresCodeRange = QStringLiteral("Stores Codes must not be equal to 30 and less than 51");

// The run, without the screen (messages through qv::dialogs()).
import::ImportResult importStores(const QString& path, Progress* progress = nullptr);
// The file the screen offers first: the company code followed by "Stores".
QString storesImportDefaultName();

} // namespace qv
