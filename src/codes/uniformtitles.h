#pragma once
// The company's names of its seven uniform items (QVTITLE rows of code "Uni", type "1" to "7"), as
// the uniform screens and the master-file report layouts put them into their captions.
#include <QString>
#include <array>

namespace qv {

// The titles last filled, item 1 at index 0.
std::array<QString, 7>& uniformTitles();
// The title of item 1..7 ("" outside the range).
QString uniformTitle(int item);

// foundflag "N" and the title read empty; the current company's QVTITLE row of item `item` and
// code "Uni": foundflag "Y" and its T3NAME.
QString h190readtitle(int item);
// Fills the seven titles: "Shoes", "Overalls", "Hat", "Shirt", "Boots", "Gloves", "Coat", each
// replaced by the current company's own title of that item where it has one (also an empty one).
void h187settitles();

} // namespace qv
