#pragma once
// The details a contract letter draws on, as the contract letter screen corrects them: names, ID,
// job, grade, birth date, cell, next of kin, place of birth, home village or last employer, and the
// dates of a new contract. Checks first; then the master, personal and dates rows, the ID index and
// (when the contract's end is written) the leaver data and the pay-generated flag, in one run.
#include <QString>

namespace qv {

struct ContractEntry {
    int mode = 1;               // 1 catering, 2 farm, 3 permanent farm worker, 4 the client's letter
    QString number;             // the employee shown ("" after a click in the number edit)
    QString surname, first, inits, grade, idno, job;
    QString shownIdno;          // the ID when the employee was shown
    bool idAccepted = true;
    QString cell, kin, birthplace, village;
    QString exjobfrom, exjobto; // mode 4: the last job's dates ("dd/mm/yyyy")
    QString birth;              // "" when no birth date was entered (the stored one stays)
    bool useNewDates = false;   // "Use New Contract Dates" "Yes"
    // The operator set that picker for this employee: only a date set is saved; the one left as
    // offered (the pay date, or the date last saved for another employee) stays as stored.
    bool newStartSet = false, newEndSet = false;
    QString newStart, newEnd;   // "dd/mm/yyyy"
};

// The refusal of a save ("" when it may be written): enquiry access, a refused ID, no employee,
// an empty surname.
QString checkContract(const ContractEntry& entry);

// The refusal of the new contract's dates against the employee's stored ones ("" when they may be
// written): an end of contract before the start of the contract (the new one when set, else the
// stored one) or of his employment; a start of contract after the contract's end.
QString checkContractDates(const ContractEntry& entry);

// Checks (a refusal is said; a new end of contract also as the dates screen checks a termination
// date: not before the employee's last paid period), the major-run lock in multi-user mode, then
// the run. True when written; a failure is reported and nothing is kept.
bool saveContract(const ContractEntry& entry);

} // namespace qv
