#pragma once
// The twelve corrections of the staff correction screen (Tqvfixabsent), each a function given its
// year, period range and employee, each one repair run of the open company (question, major-run
// lock, one transaction: kept whole or not at all, a refused write shown once). Every statement
// names the company.
//
//  1-3  end dates and last pay dates of absent or ended employees (d292lastofalltran)
//  4, 5 the statutory deductions of transactions that paid leave periods in advance, divided
//       (with the year-to-date rows) or multiplied back, to the cent
//  6    the short time of 2017 left in the other deductions
//  7    the company control totals of the last updated period rebuilt from the year-to-date rows
//  8    a leave-taken transaction for every history row with leave taken
//  9    one missing history row rebuilt from the period's year-to-date rows
//  10   the other deductions of one period from its year-to-date rows
//  11   the pay-master rows of the company numbered per employee in QVTEMP (work rows only)
//  12   the weekly NSSA insurable earnings of the first seven periods of 2023
#include "repairs/repairrun.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

struct StaffTask {
    int task = 0;
    int year = 0;          // the working year
    int fromPeriod = 0;
    int toPeriod = 0;
    QString number;        // task 9: the employee
};

struct StaffResult {
    int read = 0;          // employees (or rows) read
    int changed = 0;       // employees or rows changed
    QStringList named;     // rows left alone and named (task 12: no cross rate; task 4: no year-to-date row)
};

// Shown per employee (tasks 4, 5 and 10: per row): number, surname, read count, changed count, and
// the row of staffTaskRows the run has reached (from 0; -1 for the other tasks).
using StaffShow = std::function<void(const QString& number, const QString& name, int read, int changed, int row)>;

// The captions and confirmations of the tasks (1 to 12).
QString staffTaskCaption(int task);
QString staffTaskQuestion(int task);

// The rows a task works through, as its screen lists them and in the order the run takes them:
// tasks 4 and 5 the transactions paying leave periods in advance (number, year, period, pay date,
// extra periods), task 10 the period's sundry deduction rows (number, year, period, amount, code).
// An inactive query for the other tasks.
QSqlQuery staffTaskRows(const StaffTask& t);

// The task as one run: `question` asked first when not empty (the screen has usually asked it).
RepairOutcome runStaffTask(const StaffTask& t, StaffResult* result = nullptr, const StaffShow& show = {}, const QString& question = QString());

// The pieces (inside a run; they throw on a refused write).
void endDatesPass(const StaffTask& t, StaffResult& r, const StaffShow& show);
void leavePeriodDeductions(const StaffTask& t, StaffResult& r, const StaffShow& show);
void shortTimeNetSalary(const StaffTask& t, StaffResult& r, const StaffShow& show);
void controlTotals(const StaffTask& t, StaffResult& r, const StaffShow& show);
void leaveTakenTransactions(StaffResult& r, const StaffShow& show);
bool recreateTransaction(const StaffTask& t, StaffResult& r);   // false: no year-to-date rows
void sundryDeductions(const StaffTask& t, StaffResult& r, const StaffShow& show);
void duplicatePmasters(StaffResult& r, const StaffShow& show);
void weeklyNssai(const StaffTask& t, StaffResult& r, const StaffShow& show);

} // namespace qv
