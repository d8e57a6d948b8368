#pragma once
// Medical aid contributions by period (Tqvqfmedaid in employee-name order, Tqvqfmedaida in pay-point
// and employee-number order): for each employee of the viewed tax year with a medical-aid
// transaction in the period range (QVTRAN rows with T1MEDAIDTOT or T1MEDAIDC not 0), optionally
// only the members of one society, a line with his society, scheme, membership number, date of
// birth and the sums of his employee (T1MEDAIDTOT) and company (T1MEDAIDC) contributions. The
// employees are marked in the work rows in one transaction; the transactions are read by one
// statement for the company.
//
// The current contributions (Tqvqkamedaid): the month-to-date medical-aid deductions (QVMTD) of the
// current employees within the pay-point and employee range, in payee-name order through this
// company's payee-index rows (QVALPHA, emptied for this company and written in one transaction).
#include "reports/engine/workrowframe.h"

namespace qv {

class Progress;

struct MedAidOptions {
    bool nameOrder = true;
    int year = 0;
    int fromperiod = 0, toperiod = 0;
    bool allSocieties = true;     // "Print for All Medical Aid Societies"
    QString medaid;               //   the society otherwise
};

struct MedAidResult {
    bool ran = false;
    int read = 0, marked = 0;
};

bool runMedicalAidByPeriod(const MedAidOptions& o, MedAidResult& out, Progress* progress = nullptr);
rep::LayoutPtr medAidLayout(const MedAidOptions& o);
// Previewed, or in ctx().printmode "F" the PDF file.
bool printMedicalAidByPeriod(const MedAidOptions& o);
bool medAidByPeriodPreview(const MedAidOptions& o, MedAidResult& out, Progress* progress = nullptr);

struct CurrentMedAidOptions {
    bool birth = true;            // "Print Date of Birth"
    bool specific = false;        // "Specific Medical Aid"
    QString medaid;
    FrameOptions ranges;
};

// The refusals of the current report.
inline const QString kNoCurrentMedAid = QStringLiteral("No Medical Aid Deductions for this Current Pay Period");
inline const QString kNoMedAidSeparateRun = QStringLiteral("No Medical Aid Deductions for a Separate Allowance Run");

// The run: false with the refusal shown when the period has no medical-aid deduction (code 93) in
// the pay points' control lines or the company is in a separate allowance run; false on a failure
// (reported, QVALPHA as it was). `printed` the employees listed.
bool runCurrentMedicalAid(const CurrentMedAidOptions& o, int& read, int& printed, Progress* progress = nullptr);
rep::LayoutPtr currentMedAidLayout(const CurrentMedAidOptions& o);
bool currentMedAidPreview(const CurrentMedAidOptions& o, int& read, int& printed, Progress* progress = nullptr);

} // namespace qv
