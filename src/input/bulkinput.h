#pragma once
// Bulk input: one kind of period input keyed for employee after employee (an allowance code, a
// deduction code, short time, a leave journal or the days worked), each save one transaction of
// its own with the pay-generated flag (p7flag87 "N": every kind of save changes the pay).
#include <QString>

namespace qv {

enum class BulkType { Allowance, Deduction, ShortTime, LeaveJournal, DaysWorked };

// The most days (or hours) a short time, leave journal or days-worked entry may hold.
constexpr double kBulkMaxDays = 300;
inline const QString kBulkMaxDaysText = QStringLiteral("Maximum Days allowed is 300");
inline const QString kBulkHoursPerDayText = QStringLiteral("Please Correct Company Hours Per Day");
inline const QString kBulkStoresCodeText =
    QStringLiteral("Code 20 cannot be used as you are using the Separate Stores Capture Options");

// What the amount of an entry is worked out from.
struct BulkAmountInput {
    BulkType type = BulkType::Allowance;
    QString allowType;          // a1type of the allowance
    double allowRate = 0;       // its a1bigrate
    double qty = 0, typedAmount = 0;
    double rate = 0;            // m1rate
    double leaveRate = 0;       // m1lrate
    double overtimeBase = 0;    // the employee's overtime rate per unit of overtime, as the rate routines
                                // give it (left per unit of normal time when the hours per day are not above 0)
    double gradeMinRate = 0;    // the minimum-wage rate of his grade, per unit of normal time
    bool gradeBase = false;     // the allowance's a1mayflag "Y": overtime on the grade's minimum-wage rate
    QString timeUnit, shortTimeUnit, overtimeUnit;   // c2timehd, c2stimehd, c2otimehd ("H" hours, "D" days)
    double hoursPerDay = 0;     // c2hpday
};

struct BulkAmount {
    double amount = 0;
    bool needsHoursPerDay = false;   // a conversion was needed and the hours per day are not above 0
};

// The amount of an entry by its kind: short time at the rate (converted between units), days
// worked at the rate (cents), leave pay at the leave rate, overtime at the base rate times the
// allowance's rate, other rated allowances at their rate, a plain allowance as typed.
BulkAmount bulkAmount(const BulkAmountInput& in);

// The company's code tables that the slot and rate routines read; after the start-up load. Outside
// a run nothing the loads bring into line is kept; inside one it is the run's.
void bulkPrepare();

// One employee as the screen shows him, worked out by the rate routines: his earnings slots, the
// minimum wage of his grade, his days and rates. Nothing is written.
struct BulkEmployee {
    bool found = false;
    QString name, first, grade;
    double salary = 0, rate = 0, leaveRate = 0, days = 0, stime = 0, stamt = 0;
    double overtimeBase = 0, gradeMinRate = 0;
};
BulkEmployee bulkEmployee(const QString& number);
// The same worked out inside the caller's transaction (a run's): the employee becomes the context's
// current one and the lines read are stamped with his pay point, cost centre and status as the pay
// run stamps them.
BulkEmployee bulkEmployeeInRun(const QString& number);

// The days of the employee's leave journal of the period (normal leave brought forward); 0 when
// he has none.
double bulkLeaveDays(const QString& number);

// A quantity above the most allowed for short time, leave journals and days worked.
bool bulkQuantityRefused(BulkType type, double qty);

struct BulkEntry {
    QString number;             // the employee
    BulkType type = BulkType::Allowance;
    int code = 0;               // allowance or deduction code
    double qty = 0;
    double amount = 0;          // as worked out (or typed, for plain allowances and deductions)
    bool usesQuantity = false;  // allowance of type "O", "C", "L" or with a rate
    bool needsHoursPerDay = false;
};

// Saves one entry; false when refused or failed (the operator has been told; nothing written).
// Refused while a major run holds the lock (multi-user mode), when a conversion needs the
// company's hours per day, and when the employee's ten lines are full. Allowances and deductions
// go through the employee's earnings and deduction slots (loaded, changed, written back).
bool bulkSave(const BulkEntry& e);

} // namespace qv
