#pragma once
// The screens that change many employees at once: Allowance and Deduction Generation, Increase
// Basic Salary and Bulk Input.
namespace qv {

void installAdgenScreens();

} // namespace qv
