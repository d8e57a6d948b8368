#pragma once
// The company's names of its seven uniform items (QVTITLE rows of code "Uni", type "1" to "7"),
// kept by the Uniform Names screen.
#include <QString>

#include <array>

namespace qv {

// The stored names of items 1 to 7 (index 0 is item 1); "" for an item without a row.
std::array<QString, 7> uniformNames();
// Replaces the seven rows of the current company in one run, an empty name stored as such; each
// name cut to 10 characters. The shared titles (codes/uniformtitles.h) are read again after it.
// False when it failed (told); then every row is as before.
bool saveUniformNames(const std::array<QString, 7>& names);

} // namespace qv
