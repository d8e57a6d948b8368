#pragma once
// The employee's former and next employers (QVPERSONAL): the save of "Last / Next Employer".
#include <QString>

namespace qv {

struct FormerAndNextEmployers {
    QString lastjob, lastaddr1, lastaddr2, newjob, newaddr1, newaddr2;
};

// Writes `e` into the QVPERSONAL row of employee `number` of the current company (the row is made
// when missing), cut to the stored widths, in one qv::RunTransaction. Checks first: the employee is
// on file. Returns "" when committed, else the failure's text; on a failure nothing is kept.
QString saveFormerAndNextEmployers(const QString& number, const FormerAndNextEmployers& e);

} // namespace qv
