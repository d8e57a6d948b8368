#pragma once
// The cursors that hold a read-ahead now (table.cpp keeps the list as they build and drop them):
// a statement that writes a table drops what they hold of it (Database::statementRun).
#include <vector>

namespace qv {

class Table;

const std::vector<Table*>& cursorsHoldingReadAhead();

} // namespace qv
