#pragma once
// The payslips of a closed pay period rebuilt from the history: each employee's QVTRAN row of the
// period, his year-to-date allowance (QVYTDALLOW) and deduction (QVYTDDEDN) rows of the period and
// his medical rows of the year up to it. The rebuilt records are kept in memory: the payslip work
// tables of the current period (QVPAYALLOW, QVPAYDEDN, QVPAYLINE, QVTMASTER) and every other table
// stay as they are.
//
// The leave due of the employees is worked out in a transaction that is rolled back (the leave
// routines write the period's maximum-leave journal), and the layouts (pastsliplayouts.h) print
// the records from memory.
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace qv {

struct PastSlipLine {
    int code = 0;
    QString desc;
    double qty = 0;
    double amt = 0;
};

// One history row of the period, as read (allowance or deduction).
struct PastEntry {
    int code = 0;
    QString desc;
    double qty = 0;
    double amt = 0;
    bool secondColumn = false;   // the US$ column of a two-currency period
};

struct PastSlip {
    QString ppt, number;
    std::array<PastSlipLine, 21> allow{}, dedn{};   // slots 1 to 20 (0 unused)
    double roundall = 0, roundbf = 0, loanamt = 0, negbf = 0, negall = 0, pension2e = 0, pension2c = 0;
    double ytdmedexp = 0, ytdmedaide = 0, ytdmedaidc = 0;
    std::array<double, 7> amt{};     // p7amt1..6
    std::array<double, 12> damt{};   // p7damt1..11
    std::array<double, 5> qty{};     // p7qty1..4
    double usdrate = 0;
    double lvedue = 0, lvetaken = 0;
    QString pmethod;                 // the employee's payment method (m1pmethod)
};

// The slots of one column (first..last): every line while they fit, else the first lines in order
// and the rest summed on the last slot under `sundryCaption` (code 0), so no line is lost.
void placePastColumn(const std::vector<PastEntry>& entries, std::array<PastSlipLine, 21>& lines, int first, int last,
                     const QString& sundryCaption);

// The column of an allowance code by the period's currency mode: "A"/"N" first; "E" second when the
// code is 221 or more or its US$ flag is "Y"; "C" second when 221 or more; any other mode second.
bool pastAllowanceInSecondColumn(int code, const QString& mode, const QString& usdFlag);

// The leave due and taken (normal leave) of each slip's employee, worked out by the leave routines
// for the viewed year in a transaction that is rolled back: nothing they write is kept. The
// company context's current employee, viewed year and leave type are as before afterwards.
void pastLeaveDue(std::vector<PastSlip>& slips, const QString& comp, int year);

// This company's year-to-date allowance or deduction rows of the period exist.
bool pastDataExists(const QString& comp, int year, int period);

struct PastSlipRequest {
    QString comp;
    int year = 0, period = 0;
    QString mode;                       // the period's currency mode
    QString fromppt, toppt, firstemp, lastemp;   // empty employee bounds: the whole pay points
    QHash<int, QString> usdFlags;       // the allowance codes' US$ flags (a1nstflag)
};

class Progress;

// The employee the rebuild has just read: his number and surname, the employees read so far and
// the payslips to print so far (what a screen shows as "Employee", "Records Read" and "Records to
// Print").
struct PastSlipRead {
    QString number, name;
    int read = 0, toPrint = 0;
};
using PastSlipReadShown = std::function<void(const PastSlipRead&)>;

// The payslips of the employees in range with a non-zero history row in the period, in pay point
// and number order. Reads only. Each employee read is told to `shown` and moves `progress` one
// step (the window's pending events run at most every 50 ms).
std::vector<PastSlip> rebuildPastSlips(const PastSlipRequest& rq, Progress* progress = nullptr, const PastSlipReadShown& shown = {});

} // namespace qv
