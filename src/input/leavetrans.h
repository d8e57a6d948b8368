#pragma once
// One leave transaction of an employee (QVLTRAN): leave taken, a journal or a brought-forward
// amount of one leave type, added, changed or deleted from the leave dialog.
//
// A save or a delete is one qv::RunTransaction: the row (the old one it replaces removed), the
// employee's leave flag and return date, the period history's leave taken (QVTRAN T1LVETAKEN)
// and the pay-generated flag commit together or not at all; a failure keeps every stored row as
// it was and is reported once.
#include <QString>
#include <optional>

namespace qv {

// The key of a stored row besides company, employee and leave type.
struct LeaveRowKey {
    int taxyear = 0, period = 0;
    QString ttype;        // "T", "J", "B" (other letters are only shown)
    QString from;         // "yyyy/mm/dd"
    double qty = 0;       // as stored (leave taken negative)
};

// What the dialog shows when it saves.
struct LeaveEntry {
    QString number;                  // employee
    QString lvetype, ldesc;          // leave type code and description
    QString ttype;                   // "T" leave taken, "J" journal, "B" brought forward
    double qty = 0;                  // as entered (leave taken positive)
    QString datefrom, dateto;        // "dd/mm/yyyy"
    QString refer, comment;
    double due = 0;                  // the current leave due of the employee and type
    double rate = 0;                 // the employee's value of one day of leave (m1lrate)
    std::optional<LeaveRowKey> loaded;   // changing: the row as it was loaded; adding: none
};

// What the leave capture screen hands its leave dialog (kept in the session): adding a new row or
// changing the row `key`; the employee's leave due of the shown type, his leave rate and this
// period's leave allowance. The employee is ctx().m1number, the leave type ctx().lvetype with its
// description ctx().lvedesc.
struct LeaveDialogState {
    bool adding = true;
    LeaveRowKey key;
    double due = 0, rate = 0, thisallow = 0;
};
LeaveDialogState& leavedialog();

enum class LeaveSaveResult { Saved, Refused, Failed };
struct LeaveSaveOutcome {
    LeaveSaveResult result = LeaveSaveResult::Refused;
    QString focus;        // the control a refusal sends the operator to ("edtqty", "cmbttype")
};

// The transaction description of a type letter: "Leave Taken", "Journal", "Bfwd".
QString leaveTransDesc(const QString& ttype);
// The leave flag letter of a leave type description: "Normal Leave" H, "Maternity Leave" M,
// "Study Leave" U, "Funeral Leave" F, "Special Leave" S, "Sick Leave" I, anything else H.
QString h81leavetype(const QString& ldesc);
// The last day of a leave of `qty` days from `datefrom` ("dd/mm/yyyy"): from + (whole days - 1);
// less than one whole day leaves the date as it is.
QString leaveEndDate(const QString& datefrom, double qty);

// Checks and saves `e` for the current company, tax year and period (ctx()). Refusals are told
// to the operator ("Leave Due cannot fall below zero - Please amend", "Please Enter Quantity
// Taken", "CILL cannot be Updated", "Cannot amend Record", the major-run question; enquiry access
// saves nothing). The due check takes the loaded row's stored quantity out of the due first.
// A changed type or from-date replaces the loaded row; a changed leave-taken quantity in a period
// whose history row exists moves its T1LVETAKEN by the difference. L3VALUE is the quantity times
// `rate`, to the cent, negative for leave taken. A failed write is shown as
// "Posting Error <employee> thisperiod <period> fromdate <from>" with the reason.
LeaveSaveOutcome saveLeaveTransaction(const LeaveEntry& e);

// Deletes the row `key` of employee `number` and leave type `lvetype` (asks nothing: the dialog
// asks first). A leave-taken row's quantity comes out of its period's T1LVETAKEN; the
// pay-generated flag becomes "N". Refused under enquiry access and while a major run holds the
// lock. True when deleted.
bool deleteLeaveTransaction(const QString& number, const QString& lvetype, const LeaveRowKey& key);

inline const QString kLeaveDueBelowZero = QStringLiteral("Leave Due cannot fall below zero - Please amend");
inline const QString kLeaveEnterQty = QStringLiteral("Please Enter Quantity Taken");
inline const QString kLeaveCillNotUpdated = QStringLiteral("CILL cannot be Updated");
inline const QString kLeaveCannotAmend = QStringLiteral("Cannot amend Record");

} // namespace qv
