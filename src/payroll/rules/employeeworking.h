#pragma once
// The working of one employee in a pay run (payemployee, from its start to its end). Some rows the
// working reads in one step are read again, unchanged, by a later step of the same working; the
// first reader may keep them under the working's number and the later one take them instead of
// reading them again, as long as no writer of those rows has run in between (each writer of such
// rows forgets what is kept). Outside a working there is no number and every reader reads.
#include <QtGlobal>

namespace qv {

// The number of the employee's working in progress, never the same twice in a session; 0 outside one.
quint64 employeeworking();

// Begins a working with a number of its own; its end (however it ends) leaves none, also to a
// working it was begun inside, so that nothing kept before it is taken after it.
struct EmployeeWorkingScope {
    EmployeeWorkingScope();
    ~EmployeeWorkingScope();
    EmployeeWorkingScope(const EmployeeWorkingScope&) = delete;
    EmployeeWorkingScope& operator=(const EmployeeWorkingScope&) = delete;
};

} // namespace qv
