#pragma once
// Whether the company has archived (former) employees.
namespace qv {

// archivefound := "Y" when the archive of former employees (QVXMASTER) holds a row of the current
// company, else "N".
void a112anyarchive();

} // namespace qv
