#pragma once
// Several stations may keep the same company open. With the multi-user switch p7flag89 "Y" an
// employee screen takes in what the others wrote before it shows another employee: the data
// module's transaction is committed (its open tables close), the screen's tables are opened again
// and the employee in hand (ctx().m1number) is read afresh, with QVMASTER standing on his row.
#include <initializer_list>

namespace qv {

class Table;

// Does nothing and returns true unless p7flag89 is "Y". Otherwise commits (a failed commit is
// reported and the screen goes on with what it has), reopens QVMASTER and then `tables` in the
// order given (detail tables after the master they follow), and re-reads the employee
// (a80readmaster). ctx().m1number stays the employee's number whatever the read's leaving rules
// say. False, after telling the operator, when his row is no longer there.
// Call it before the employee's row is read: reading a row repairs and posts a few values, and a
// post from a row held since before the others wrote would put their changes back.
bool refreshEmployeeForOtherStations(std::initializer_list<Table*> tables = {});

} // namespace qv
