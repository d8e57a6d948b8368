#pragma once
// Whether the company has archived (former) employees.
namespace qv {

// archivefound := "Y" when the archive of former employees (QVXMASTER) holds a row of the current
// company, else "N"; searcharchive (the employee read also looks among the archived employees)
// follows it.
void a112anyarchive();

} // namespace qv
