#pragma once
// Daily work by cost centre: the quantity of work an employee did on a day of the month in a cost
// centre, one QVDAYMAN row per (employee, day, cost centre). The capture stores only the quantity;
// its value (D9AMT) is written by the daily cost reports and the pay run.
//
// The day in hand is a register of the session (it stays between the daily screens and reports,
// 1 until set). A save is one qv::RunTransaction that writes the quantity and marks the pay for
// generation (P7FLAG87 "N") and the daily work for valuing (P7FLAG111 "N"), refused while another
// station's major run holds the company (multi-user mode).
#include <QString>

#include <vector>

namespace qv {

inline constexpr int kDailyLastDay = 30;

// The day register: 1 when never set.
int dailyDay();
void setDailyDay(int day);

// Reads a typed day. A whole number 1 to 30 is returned; 0 for any other text: one that is not a
// whole number is told (kDailyDayWhole), a day outside 1 to 30 is refused without a word.
int readDailyDay(const QString& text);

struct DailyCostCentre {
    bool found = false;
    QString code, desc, unit, task;   // task: C1TASK
    double taskQty = 0, taskAmt = 0, taskRate = 0;   // C1CBUDG, C1MBUDG, C1YBUDG
    bool isTask() const { return task == QLatin1String("Y"); }
};
DailyCostCentre dailyCostCentre(const QString& code);
// The company has task cost centres (C1TASK "Y").
bool dailyAnyTask();

// Captions of the quantity and its rate: a cost centre whose task switch is not "N" takes
// "Quantity" and "Task Rate"; others "Days" and "Daily Rate" (time unit "D") or "Hours" and
// "Hourly Rate".
QString dailyQtyCaption(const DailyCostCentre& c, const QString& timeUnit);
QString dailyRateCaption(const DailyCostCentre& c, const QString& timeUnit);

// The rate a stored quantity is shown at: the task rate of a task cost centre, else the employee's.
double dailyShownRate(const DailyCostCentre& c, double employeeRate);
// The guide value of a typed quantity in cents: task amount / task quantity for a task cost centre
// (0 without a task quantity), the employee's rate otherwise.
double dailyGuideValue(double qty, const DailyCostCentre& c, double employeeRate);

struct DailyRow {
    int day = 0;
    QString cost;
    double qty = 0, amt = 0;
    QString split;
};
// The employee's rows in key order (day, then cost centre).
std::vector<DailyRow> dailyRows(const QString& number);
// The stored quantity of (employee, day, cost centre); 0 without a row or quantity.
double dailyQty(const QString& number, int day, const QString& cost);

// Saves the quantity: the row edited when it exists (its value and mark kept), else inserted.
// Returns "" when saved, "-" when refused or failed (told).
QString saveDailyQty(const QString& number, int day, const QString& cost, double qty);

inline const QString kDailyDayWhole = QStringLiteral("The Day Number must be a whole number from 1 to 30");
inline const QString kDailyInvalidCost = QStringLiteral("Invalid Cost Centre ");

} // namespace qv
