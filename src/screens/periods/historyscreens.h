#pragma once
namespace qv {
// The screens that change what the history holds: the reversal of an updated period.
void installHistoryScreens();
}
