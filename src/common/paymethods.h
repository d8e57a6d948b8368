#pragma once
// The fixed list of payment methods (name and the letter stored in M1PMETHOD).
namespace qv {

// Fills ctx().pmethodlist entries 1..13 in the fixed order and sets pmethodcount to 13.
void n89savepmethods();
// pmethoddesc := the description of m1pmethod ("Transfer" by default), searched from entry 1 when
// pmethodall is "Y", else from entry 2; changed := "Y" when it differs from entrytext.
void n93pmethod();

} // namespace qv
