#pragma once
// The reversal of an updated pay period: takes one period of one tax year back out of the history,
// for every employee of the company or for one, or (leave mode) removes only its leave
// transactions.
//
// A full reversal takes out exactly what the pay update (payupdate.h) posted for the period, worked
// out from the rows the update left: the history row (QVTRAN) gives the company's year pay totals
// (QVYTDCOMP) and the brought-forward gross and net of the company; the period's earnings and
// deduction lines (QVYTDALLOW, QVYTDDEDN), grouped by code as the update groups them, give the
// employee's and the company's year totals by code (QVYTDEARN, QVYTDLESS, QVYTDCALLOW,
// QVYTDCDEDN) in local and US$ columns. It deletes those rows, the update's loan repayments
// (QVLNTRAN, "R" "Pay Update") and service rows (QVSERVICE) of the period, and the period's leave,
// norm, PAYE working and medical-expense rows. An all-employee reversal also deletes the period's
// control and company totals (QVCONTROL, QVCOTOTS) and cost-centre rows (QVCNTR) and leaves the
// period "updated" and pay "not generated". The company's current period, update count, days
// left and pay date, the employee's year totals of QVYTDMONEY (which the update never posts) and
// the loan balances are not touched.
//
// The run is one qv::RunTransaction holding the company's major-run lock: everything is committed
// together or nothing is (the lock goes with the commit or rollback). Every read and write is of
// the current company only.
#include <QString>
#include <functional>

namespace qv::reversal {

struct ReversalChoice {
    int year = 0;              // the tax year of the period (the viewed year)
    QString periodText;        // the "Pay Period" box
    bool leaveOnly = false;    // "Remove Leave only"
    bool specific = false;     // "Specific Employee"
    QString employee;          // the employee number when specific
};

enum class ReversalOutcome {
    Refused,    // a check refused the run; nothing written
    Failed,     // the run failed and was rolled back; the reason was shown
    Finished,   // committed
};

struct ReversalRun {
    QString runbusy = QStringLiteral("N");
    QString number, name;           // the employee in hand
    int readcount = 0, reversedcount = 0;
    // Called after each employee (tests stop a run part-way through it).
    std::function<void(int read)> afterEmployee;
};

ReversalRun& reversal();

// The checks, then the run in one transaction; messages are shown through the dialogs.
ReversalOutcome startReversal(const ReversalChoice& choice);

// The confirmation question of the screen for these choices.
QString reversalQuestion(const ReversalChoice& choice, int period);

inline const QString kPeriodNotNumber = QStringLiteral("Please choose the Pay Period to reverse");
inline const QString kNoEmployeeNumber = QStringLiteral("Type in the Employee Number");
inline const QString kEmployeeNotFound = QStringLiteral("Employee Number not found ");
inline const QString kReversalBusy = QStringLiteral("The reversal is already running");
inline const QString kNoYtdComp = QStringLiteral("Company year to date totals missing for year ");
inline const QString kReversalUndone = QStringLiteral("\n\nThe reversal has been undone: nothing of this run was kept.");

} // namespace qv::reversal
