#pragma once
// "Adjust Leave Details": the fifteen leave corrections of the open company, ticked on the screen
// Tqvfixmaxlve and run as one repair run (question, major-run lock, one transaction: every
// correction of every employee is kept, or none). Before the employee walk the normal-leave type
// (QVLVETYPE "LE") gets its maximum and allowance and "Clear All" empties this company's QVLTRAN;
// then each employee of the company but 99999 gets the ticked corrections in their fixed order on
// his QVLTRAN, QVTRAN and QVMONEY rows. Every statement names the company.
//
// Mended where the old screen lost data: "Change Period Number" leaves a transaction whose new key
// is already taken where it was and names it in the closing text (it was deleted and never written
// again); "Change Sick Leave" keeps the leave due it works out (each converted quantity added) in
// the money record instead of 0.
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

struct LeaveOptions {
    bool reverse = false;     // chbreverse  "Reverse Maximum Leave Journal"
    bool lveallow = false;    // chblveallow "Reset Leave Allowance for all staff"
    bool clear = false;       // chbclear    "Clear All Leave Transactions"
    bool maximum = false;     // chbmaximum  "Set Maximum Leave Days"
    bool previous = false;    // chbprevious "Clear Previous Years Transactions"
    bool journal = false;     // chbjournal  "Create a Journal for a Given Period"
    bool pastleave = false;   // chbpastleave "Add Leave Allowance for a Given Pay Period"
    bool range = false;       // chbrange    "Add Leave Allowance for Range of Pay Periods"
    bool remove = false;      // chbremove   "Remove Leave Allowance for a Given Period"
    bool sick = false;        // chbsick     "Change Sick Leave to Normal Leave"
    bool cill = false;        // chbcill     "Remove 2008 Leave Allowances  "
    bool jnl = false;         // chbjnl      "Reverse All Journals for given Pay Period"
    bool y2008 = false;       // chb2008     "Remove CILL "
    bool period = false;      // chbperiod   "Change Period Number for Leave Transactions"
    bool revcill = false;     // chbrevcill  "Reverse All CILL for given Pay Period"

    int maximumDays = 0;        // edtmaximum
    double newAllowance = 0;    // edtlveallow (days per period)
    double days = 0;            // edtqty (journal and allowance quantity)
    int year = 0;               // the year box (working year)
    int fromPeriod = 1;
    int toPeriod = 1;

    int ticked() const;
};

// The captions of the boxes, as shown and as the confirmation names them.
namespace leavecaption {
inline const QString reverse = QStringLiteral("Reverse Maximum Leave Journal");
inline const QString lveallow = QStringLiteral("Reset Leave Allowance for all staff");
inline const QString clear = QStringLiteral("Clear All Leave Transactions");
inline const QString maximum = QStringLiteral("Set Maximum Leave Days");
inline const QString previous = QStringLiteral("Clear Previous Years Transactions");
inline const QString journal = QStringLiteral("Create a Journal for a Given Period");
inline const QString pastleave = QStringLiteral("Add Leave Allowance for a Given Pay Period");
inline const QString range = QStringLiteral("Add Leave Allowance for Range of Pay Periods");
inline const QString remove = QStringLiteral("Remove Leave Allowance for a Given Period");
inline const QString sick = QStringLiteral("Change Sick Leave to Normal Leave");
inline const QString cill = QStringLiteral("Remove 2008 Leave Allowances  ");
inline const QString jnl = QStringLiteral("Reverse All Journals for given Pay Period");
inline const QString y2008 = QStringLiteral("Remove CILL ");
inline const QString period = QStringLiteral("Change Period Number for Leave Transactions");
inline const QString revcill = QStringLiteral("Reverse All CILL for given Pay Period");
} // namespace leavecaption

inline const QString kLeaveTickOne = QStringLiteral("Please tick one or more of the above boxes to indicate your choice?");
inline const QString kLeaveOneClear = QStringLiteral("Please just select one Clear option");
inline const QString kLeaveOneOfThose = QStringLiteral("Please just select one of those options ");

// The run button's caption: the caption of the first ticked box in the screen's order ("" with none).
QString leaveRunCaption(const LeaveOptions& o);
// The refusal of the choice ("" when the choice may run).
QString leaveChoiceRefusal(const LeaveOptions& o);
// The confirmation of an accepted choice.
QString leaveConfirmation(const LeaveOptions& o);

// The pay date ("dd/mm/yyyy") of a period of `year` in this company's calendar; for a period of
// 101 or more the company's current pay date. "" when the calendar has none.
QString leavePeriodPayDate(int year, int period);

struct LeaveRunResult {
    int read = 0;             // employees walked
    int amended = 0;          // leave transactions moved or deleted by the period, 2008, journal and CILL reversals
    QStringList notMoved;     // transactions left where they were: the new period's key is taken
};

// Shown per employee: number, surname, employees read, amended count.
using LeaveShow = std::function<void(const QString& number, const QString& name, int read, int amended)>;
// Told of each history row as "Clear All" or "Clear Previous Years" walks it (its leave fields
// cleared where the option clears them): the row's transaction year (t1actyear) and period. A
// screen keeps them and shows them as the run's progress is shown (qv::Progress).
using LeaveRowShow = std::function<void(int tranYear, int tranPeriod)>;

// The corrections as one run; `question` is the confirmation already asked by the screen (empty:
// none is asked here). A refused write rolls every change back with one message.
RepairOutcome runLeaveCorrections(const LeaveOptions& o, LeaveRunResult* result = nullptr, const LeaveShow& show = {},
                                  const QString& question = QString(), const LeaveRowShow& rowShow = {});

} // namespace qv
