#pragma once
// Normal leave ("LE") read from CSV files into the leave transactions (QVLTRAN), on the import
// frame (one heading line; a pay point not on file, or none, passes the line over, listed):
//  - journals and leave brought forward: pay point, employee number, leave days, one more field;
//    a journal ("J", "Journal" or "B/Forward") per line dated the chosen From Date, written over a
//    row of the same key. "Leave Due" first removes the company's whole leave history (in the
//    run's transaction). An employee not on file is offered for creation after the check pass;
//  - leave taken: pay point, employee number, days taken, from date, to date, comment, name; a
//    "T" row of the period viewed, stored as leave taken always is: minus the days, valued minus
//    days times the employee's leave rate (0 without a salary), replacing a row of the same key;
//  - the leave journal file ("adallow.csv"): pay point, employee number, leave days, one more;
//    every leave transaction of the company is replaced by one journal per employee, and his
//    leave brought forward and leave due are set. A "Company Totals" line is passed over; a line
//    without a pay point is refused.
#include "input/importrun.h"

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

enum class LeaveFileKind { Journal, LeaveDue, Taken };

// fromDate: the screen's From Date ("dd/mm/yyyy"; journals only).
ImportResult runLeaveFileImport(LeaveFileKind kind, const QString& fromDate, const QString& path, Progress* progress = nullptr,
                                std::function<void(int)> afterWrite = {});

struct LeaveJournalOptions {
    QString description = QStringLiteral("Leave Brought Forward");
    QString date;               // the Journal Date, "dd/mm/yyyy"
    bool oldNumbers = false;    // "Use Old Employee Number"
    int headerLines = 2;        // the button passes over two lines, F9 none
    std::function<void(int)> afterWrite;
};
ImportResult runLeaveJournalFile(const LeaveJournalOptions& o, const QString& path, Progress* progress = nullptr);

// "Employee <number> named <name> ppt <pay point> not on file - Would you like to Create a Basic Employee Record? "
QString leaveCreateQuestion(const QString& number, const QString& name, const QString& ppt);

} // namespace qv::import
