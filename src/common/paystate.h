#pragma once
// Pay-state flags of the current period (pay generated, pay updated) on the parameter record and
// the pay-update count of a tax year, the current period and the latest updated year, derived
// from the pay-update log QVCNTR.
#include <QString>

namespace qv {

// Marks the running code as a run that owns the current period (start of period, pay
// generation, pay update, period reversal) for the life of the object; read routines store their
// corrections of stored rows only then.
class PeriodRunScope {
public:
    PeriodRunScope();
    ~PeriodRunScope();
    PeriodRunScope(const PeriodRunScope&) = delete;
    PeriodRunScope& operator=(const PeriodRunScope&) = delete;

private:
    bool previous_;
};

// True when a read routine may store a correction of a row of tax year `year`: a run owns the
// current period and the row belongs to the company's tax year.
bool mayCorrectStoredRows(int year);

void a69rdsalgen();
void a70salgen();
void a71wrupdateflag();
void a72resetsalgen();
void a236updatesscryear();
void a237chkperiod();
void a231updatestaxyr();
void a230latestyr();
void a217endcntr();

} // namespace qv
