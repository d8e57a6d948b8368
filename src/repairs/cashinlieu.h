#pragma once
// The cash in lieu of leave (CILL) and leave columns of the open company's pay-period rows, and
// the leave allowance and CILL of earlier years as leave journals (screen Tqvfixcashinlieu).
//
// correctcill ("Correct CILL"): `t1cill` of the year's rows in the period range becomes the sum of
// the quantities of allowance codes 7 and 8 of the row's own employee and period. A period with
// no transaction row is passed over; an allowance row whose employee is not on file is passed
// over and named.
//
// rebuildcill (F9): for each employee of the company, `t1cill` and `t1lvetaken` of the year are
// cleared and rebuilt from his allowances 7 and 8 (code 7 also leave taken) and his "LE" leave
// taken of the year in QVLTRAN, so that a second run gives the first run's figures.
//
// journalleave ("Journal Leave Allowances CILL"): for each employee of the viewed year, the CILL
// and leave allowance of the rows of earlier years are cleared and posted as two journals of the
// previous tax year (period 12 for a monthly company, else 52); a journal whose key exists gets the
// sum added, so nothing cleared is lost.
//
// Each is one repair run (repairs/repairrun.h): whole or nothing, the company in every statement.
#include "repairs/repairrun.h"

#include <QStringList>

namespace qv {

struct CillResult {
    int read = 0;
    int changed = 0;
    QStringList passedOver;
};

RepairOutcome correctcill(int year, int fromPeriod, int toPeriod, CillResult* result = nullptr);
RepairOutcome rebuildcill(int year, CillResult* result = nullptr);
RepairOutcome journalleave(int viewYear, CillResult* result = nullptr);

} // namespace qv
