#pragma once
// The screens of the employee and pay-master record repairs, registered for their menu items.
namespace qv {

void installRecordRepairScreens();

} // namespace qv
