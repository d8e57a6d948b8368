#pragma once
// Leave history rewritten as journals of QVLTRAN (the multi-mode repair screen, modes 1 and 16).
//
// "Summarise Leave Bfwd" (summariseleavebfwd): for each employee of the open company not ended
// before the viewed year (absentees left out unless the company shows them), the "LE" leave
// transactions of earlier years ("T", "B", "J", quantity not 0) are folded into two brought-forward
// journals when asked, the CILL paid in the earlier years' QVTRAN rows is reversed by a journal
// per row (its period the row's period, so the key stays unique), the earlier rows' leave columns
// are cleared, and their leave allowance is posted as the brought-forward journal of the year.
// A brought-forward journal whose key exists gets the new sum added, so a rerun (sums 0) keeps
// what the first run accumulated.
//
// "Import Archived CILL" (archivecill): the archived rows QVXTRAN of a range of years, per
// employee, become CILL reversals and one journal of the archived leave allowance (period 0).
// No journal whose key exists is written again, so a rerun writes nothing. An archived employee no
// longer on file stops the run before anything is written, with a message naming him.
//
// Each is one repair run (repairs/repairrun.h): the question, the lock, one transaction, whole or
// nothing; every statement names the company.
#include "repairs/fixmodes.h"
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>

namespace qv {

// "dd/mm/yyyy" -> "yyyy/mm/dd" (as the leave file keys its from-dates); anything else unchanged.
QString yearFirstDate(const QString& ddmmyyyy);

struct LeaveBfwdOptions {
    int year = 0;                // the "Tax Year " box: history before it is brought forward
    bool summariseTaken = true;  // "Summarise Leave Taken"
    StaffRange range;            // the screen's pay-point and employee ranges
};

struct LeaveJournalResult {
    int employees = 0;   // employees (or archive rows) read
    int written = 0;     // journals inserted
    int added = 0;       // existing journals that had a sum added
};

RepairOutcome summariseleavebfwd(const LeaveBfwdOptions& options, LeaveJournalResult* result = nullptr);

struct ArchivedCillOptions {
    int fromYear = 0;      // archive tax years fromYear..toYear
    int toYear = 0;
    int journalYear = 0;   // l3taxyear of the journals (the year last chosen on the screen)
};

RepairOutcome archivecill(const ArchivedCillOptions& options, LeaveJournalResult* result = nullptr);

} // namespace qv
