#pragma once
// The daily cost runs (Tqvqkdaily): the valuation of the daily work (QVDAYMAN) for the report by
// employee (1) or by cost centre (2), and the conversion of the old daily table QVDAILY (3).
//
// Valuing an employee: his standard rows of an earlier run (D9SPLIT "N") and rows of day 0 or
// above 31 are deleted; every other row is valued at its cost centre's task rate (C1MBUDG /
// C1CBUDG when C1TASK is "Y" and C1CBUDG is above 0, else 0) when the centre's C1TASK is not "N"
// and its C1NOSPLIT not "F", else at the employee's rate (also for a cost centre not on file); the
// value in cents goes to D9AMT. Without any value above 0 he gets the standard cost M1DAYS x rate
// on day 1 in his own cost centre (a QVDAYMAN row marked "N", or for the cost-centre report a
// QVDAYCOST row). The cost-centre report lists QVDAYCOST, rebuilt by each run.
//
// Everything a run writes (values, deletions, standard rows, QVDAYCOST, the print marks of this
// company's pay masters and cost centres, P7FLAG111 "Y" after the employee report) is one
// qv::RunTransaction committed before anything is output; a failure keeps nothing. The conversion
// is one run too.
#include "reports/engine/reportrender.h"

#include <QString>

namespace qv {

class Progress;

struct DailyRunOptions {
    int reportNo = 1;              // 1 by employee, 2 by cost centre
    bool specificDay = false;      // the cost-centre report: the rows of `day` only
    int day = 1;
    QString select = QStringLiteral("All");    // "All", "Cash Paid", "Net"
    QString pmethod = QStringLiteral("All");   // a payment method, or "All"
};

struct DailyRunResult {
    bool ran = false;
    int read = 0;      // employees read
    int marked = 0;    // employees with valued daily work or a standard cost
};

// The rate of a daily row: the task rate of a task cost centre, else the employee's rate.
// `found`: the cost centre is on file.
double dailyRowRate(bool found, const QString& task, const QString& nosplit, double taskQty, double taskAmt, double employeeRate);

bool runDailyValuation(const DailyRunOptions& o, DailyRunResult& out, Progress* progress = nullptr);

struct DailyConvertResult {
    bool ran = false;
    int records = 0;   // rows converted
};
bool convertDailyTable(DailyConvertResult& out, Progress* progress = nullptr);

// The layout of the report filled from the stored rows of the last valuation: report 2 the work
// table of the cost centres from `fromCost` to `toCost`, report 1 the daily rows of the marked
// pay masters whose cost centre is in the range. "E" the spreadsheet form, else the print form.
rep::Document dailyCostDocument(const DailyRunOptions& o, const QString& outputMode, const QString& fromCost, const QString& toCost,
                                const QString& runOn);

// The by-employee layout of one employee's daily rows as they are stored (nothing valued).
rep::Document dailyEmployeeDocument(const QString& number, const QString& outputMode, const QString& runOn);

inline const QString kDailyRunFailed = QStringLiteral("The daily costs could not be valued; nothing was changed.");
inline const QString kDailyConvertFailed = QStringLiteral("The daily table could not be converted; nothing was changed.");

} // namespace qv
