#pragma once
// "Leave Transaction Report" (Tqvqgltran, report 69): for each employee of the viewed tax year within
// the ranges, the leave brought forward, this period's allowance and the leave due (another leave
// type: the total taken), then his leave transactions of the year of that type and, for normal
// leave, the pay periods' leave allowances. The leave due is the leave routine's (b100lvedue), worked
// out in memory from the company's leave, pay-history, money and earnings rows, each read by one
// statement (payroll/calc/leavedueset.h); nothing the routine would write (generated rows of the period,
// maximum-leave journals) is written. An employee with pro-rata leave is walked by the routine itself
// inside a savepoint that is rolled back. The employees are marked in the work rows in one
// transaction; the run's print takes its lines from the rows the run read.
//
// "Leave Journal Transaction Listing" (Tqvqglptran): the company's leave journals, leave allowances,
// both, or the journals that cut leave to the maximum, of a range of pay periods from a tax year
// on. Nothing is written.
#include "reports/engine/workrowframe.h"

namespace qv {

class Progress;

struct LeaveTransOptions {
    int year = 0;
    QString lvetype = QStringLiteral("LE");
    QString lvedesc = QStringLiteral("Normal Leave");
    bool currentOnly = true;        // "Current Employees Only" (the current tax year only)
    FrameOptions ranges;
};

struct LeaveTransResult {
    bool ran = false;
    int read = 0, marked = 0, lines = 0;
};

QString leaveTransTitle(const LeaveTransOptions& o);   // "LeaveTrans <year>"
bool runLeaveTransactions(const LeaveTransOptions& o, LeaveTransResult& out, Progress* progress = nullptr);
rep::LayoutPtr leaveTransLayout(const LeaveTransOptions& o, const QString& printmode, LeaveTransResult* counts = nullptr);
bool printLeaveTransactions(const LeaveTransOptions& o);
bool leaveTransPreview(const LeaveTransOptions& o, LeaveTransResult& out, Progress* progress = nullptr);

enum class LeaveJournalKind { Allowances, Journals, All, Maximum };
struct LeaveJournalOptions {
    int year = 0;                   // the first tax year listed
    int fromperiod = 0, toperiod = 0;
    LeaveJournalKind kind = LeaveJournalKind::Journals;
    bool allTypes = true;           // "Print All Leave Types"
    bool normalLeave = true;        //   else: "Normal Leave" or the other types
    QString typeCaption = QStringLiteral("Leave Journals");
};
rep::LayoutPtr leaveJournalLayout(const LeaveJournalOptions& o, int* lines = nullptr);
bool printLeaveJournals(const LeaveJournalOptions& o);

} // namespace qv
