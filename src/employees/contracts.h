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
    bool newDatesSet = false;   // the operator set the new-contract dates on this screen
    QString newStart, newEnd;
};

// The refusal of a save ("" when it may be written): enquiry access, a refused ID, no employee,
// an empty surname.
QString checkContract(const ContractEntry& entry);

// Checks (a refusal is said), the major-run lock in multi-user mode, then the run. True when
// written; a failure is reported and nothing is kept.
bool saveContract(const ContractEntry& entry);

} // namespace qv
