#pragma once
// Bank sort codes of the transfer files.
namespace qv {

// The five-digit sort code of the branch m1bank / m1branch into empsortcode: the branch row is
// read (f90readbranch) and its sort code taken without blanks; a code of five characters or fewer
// is the result as it stands (not padded), a longer one gives its last five characters. A branch
// that is not on file gives an empty code.
void f277sortcode();

} // namespace qv
