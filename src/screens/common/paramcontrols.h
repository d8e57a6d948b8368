#pragma once
// The parameter-record routines that work on a screen's controls (the record itself:
// common/paramrec.h).
class QComboBox;

namespace qv {

// A report screen's "new page for each pay point" combo ("Yes"/"No"): b86postchgppt on its text;
// when the operator declines the change, the combo is put back to "No".
void b86postchgppt(QComboBox* combo);

} // namespace qv
