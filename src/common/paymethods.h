#pragma once
// The fixed list of payment methods (name and the letter stored in M1PMETHOD).
namespace qv {

// Fills ctx().pmethodlist entries 1..13 in the fixed order and sets pmethodcount to 13.
void n89savepmethods();

} // namespace qv
