#pragma once
// The leave figures of the leave capture screen for the employee ctx().m1number and the leave
// type ctx().lvetype: normal leave ("LE") worked out by the leave routines (b100lvedue), every
// other type summed from its transactions (sumleavetype). Results in the leave registers of
// payrun() (lvebf, lveallowed, lvetaken, lvecill, lvejournals, lvedue, lvecurtaken,
// lvethisallow).
#include <QString>
#include <vector>

namespace qv {

struct LeaveRowFigure {
    QString ttype;
    double qty = 0;
    int taxyear = 0, period = 0;
};

struct OtherLeaveSums {
    double bf = 0, taken = 0, journals = 0, due = 0, curtaken = 0;
};

// The sums of the rows of a leave type other than normal leave: a row of a year before
// `viewyear` is brought forward under mode "Y" (and under "M", which also brings forward rows of
// the viewed year before `currentperiod`); otherwise "T" rows are taken and "J" and "B" rows
// journals (other types add nothing). The current period's taken adds the "T" rows of
// `currentperiod` of `viewyear`. due = bf + taken + journals.
OtherLeaveSums sumOtherLeave(const std::vector<LeaveRowFigure>& rows, const QString& mode, int viewyear, int currentperiod);

// sumleavetype: the rows of the employee and type with a quantity written in the viewed year
// (L3ACTYEAR, as the leave filter b95filterltran has it), of the viewed tax year only unless
// `allYears`, summed with the leave mode payrun().lvemode into the registers; cash in
// lieu and allowance 0.
void sumleavetype(bool allYears);

// The figures of the shown type: for normal leave the flags the leave routines read (viewed year,
// whether the current period still counts, leave mode "A" for all years or another year, else
// "Y") and b100lvedue; for any other type sumleavetype.
void refreshleave(bool allYears);

// Stores the leave due in the employee's M1AMOUNT1 (one run); false when the write failed
// (reported, nothing kept). The print's leave-due line reads it.
bool storeLeaveDue(double due);

} // namespace qv
