#pragma once
// "Check Termination Dates using YTD Transactions": an employee whose end date lies before his
// first pay of the year's range in the history (QVTRAN, this company, the viewed tax year, the
// context's period range) gets that pay date as end date: QVDATES d3end and d3worked (completed
// years from his start date), his master and pay-master start and end fields recomputed
// (d86startend), and a line in the work table QVTEMP (t4seq 1: master pay point, surname, old
// and new end date). An empty end date is never filled; one on or after the first pay stays.
// One repair run (lock, one transaction, the question first); after the commit the list
// "Amended Termination Dates" is written as a comma-separated file, also when nobody was amended.
#include "repairs/repairrun.h"

#include <QString>
#include <functional>

namespace qv {

struct TerminationCheck {
    int read = 0;       // employees of the history read
    int amended = 0;    // end dates moved
    QString listFile;   // the list written after the run ("" when the run did not commit)
    QString listError;  // why the list could not be written
};

// What the screen shows per employee read: number, surname and the two counters.
using TerminationShow = std::function<void(const QString& number, const QString& name, int read, int amended)>;

inline const QString kTerminationQuestion = QStringLiteral("Are you sure you want to Check all Start and Dates for  this Year?");

RepairOutcome checkterminationdates(TerminationCheck* result = nullptr, const TerminationShow& show = {});

// Inside a run: the employee's master and pay-master start and end fields (d86startend) for the
// start and end dates given; nothing when he has no master record.
void restateStartEnd(const QString& number, const QString& start, const QString& end);

} // namespace qv
