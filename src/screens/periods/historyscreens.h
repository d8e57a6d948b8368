#pragma once
namespace qv {
// The screens of the history and the year end: the reversal of an updated period and the
// year-end guide.
void installHistoryScreens();
}
