#pragma once
// The font style of the data grids.
namespace qv {

// gridstyle := "Bold Italic" and the grid-style switch p7flag40 := "T".
void d110gridstyle();

} // namespace qv
