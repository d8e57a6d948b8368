#pragma once
// Multiple cost centre entry: each employee's time of the period split across cost centres, one
// QVMCOST row per cost centre with the normal time and seven overtime quantities and their values.
//
// Columns: 0 the normal time (valued at the employee's working rate), 1 and 2 overtime at the rates
// of allowance codes 1 and 2, 3 to 7 overtime at the rates of codes 63 to 67 when those are of type
// "O" (else 0, and hidden on the screen). Overtime is valued at the employee's overtime base rate
// worked out by the rate routines from the days the row's normal time gives.
//
// Every change here (a save, a row deleted, the emptying, the recreate) is one qv::RunTransaction
// that also writes the pay-generated flag P7FLAG87 "N" (the pay must be generated again), is
// refused while another station's major run holds the company (multi-user mode), and names the
// current company in every statement. A failure is told and nothing of it is kept.
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace qv {

class Progress;

constexpr int kMultColumns = 8;   // normal time and overtime columns 1 to 7
using MultFigures = std::array<double, kMultColumns>;

// The allowance code of overtime column k (1..7): 1, 2, 63 ... 67.
int multColumnCode(int k);

struct MultColumns {
    MultFigures mult{};                           // multiplier of each column (0: the employee's rate)
    std::array<QString, kMultColumns> caption{};  // column captions
    std::array<bool, kMultColumns> visible{};
};
// The company's columns from its allowance codes (loaded from QVALLOW here).
MultColumns multColumns();

// The company's time units as the valuation reads them.
struct MultUnits {
    QString timeUnit, overtimeUnit;   // c2timehd, c2otimehd ("D" days)
    double hoursPerDay = 0;           // c2hpday
};
MultUnits multUnits();
// Days worked for a normal quantity: converted between hours and days when the units differ and
// the hours per day are above 0.
double multDays(double normalQty, const MultUnits& u);

// One employee on the screen: his own cost centre, rate, salary and days from the master, and the
// overtime base rate (per unit of overtime) the rate routines give for `days` worked.
struct MultEmployee {
    bool found = false;
    QString number, name, first, cost;
    double rate = 0, salary = 0, days = 0, overtimeBase = 0;
};
// Reads the employee; with days >= 0 the overtime base rate is worked out on those days (else on
// his stored days). Nothing is written.
MultEmployee multEmployee(const QString& number, double days = -1);

// The working rate and salary for days worked: a salaried company (c2sw "S") with days above 0
// takes rate = salary / days; otherwise salary = rate x days.
void multWorkingPay(bool salaried, double days, double& rate, double& salary);

// The values of a row: the normal time at the working rate (not rounded), each overtime quantity x
// multiplier x overtime base rate in cents (an exact half cent goes down).
MultFigures multValues(const MultFigures& qty, const MultColumns& cols, double workingRate, double overtimeBase);

struct MultRow {
    QString cost;
    MultFigures qty{}, amt{};
};
// The employee's rows in cost-centre order, and the column totals of their quantities.
std::vector<MultRow> multRows(const QString& number);
MultFigures multTotals(const std::vector<MultRow>& rows);
// Every employee's rows of the company at once, each in cost-centre order as multRows gives them,
// by his number as stored without its trailing blanks (a run over the whole company reads them
// in one statement, not one per employee).
QHash<QString, std::vector<MultRow>> multRowsByEmployee();

// Saves a row for the employee (any row of the same cost centre replaced), quantities and values
// in cents. Checks first: no cost centre ("Please enter a valid cost centre", "edtcost"), every
// column total below zero (nothing, "-"), no employee ("Please enter a valid Employee Number",
// "edtempno"), the major-run lock ("-"). Returns "" when saved, "-" when failed (told).
QString saveMultRow(const QString& number, const MultRow& row, const MultFigures& totals);
// Deletes the employee's row of `cost`; true when done.
bool deleteMultRow(const QString& number, const QString& cost);
// Removes every split row of the company; true when done.
bool emptyMultCost();

struct MultRecreate {
    bool ran = false;
    int rows = 0;
    QStringList invalid;   // cost centres not found ("Invalid Cost Centre " + code, told per employee)
};
// Empties the company's rows and writes one per current employee whose own cost centre exists and
// is splittable (C1NOSPLIT "N" or empty): normal time the company's normal time per period, overtime the
// quantities of his current earnings of the columns' codes, values empty. One run: any failed write
// undoes all of it (the old rows stay).
MultRecreate recreateMultCost(Progress* progress = nullptr);

inline const QString kMultNoCost = QStringLiteral("Please enter a valid cost centre");
inline const QString kMultNoEmployee = QStringLiteral("Please enter a valid Employee Number");
inline const QString kMultDeleteRow = QStringLiteral("Are you sure you want to Delete the Multiple Cost Centre Record? ");
inline const QString kMultEmpty = QStringLiteral("Are you sure you want to Empty the Multiple Cost Centre Table? ");
inline const QString kMultRecreate = QStringLiteral("Are you sure you want to Recreate the Multiple Cost Centre File? "
                                                    "This option will set the Normal Days worked to that in the Masterfile "
                                                    " assuming the Employee has worked for his standard Cost Centre");
inline const QString kMultRecreateFailed = QStringLiteral("The Multiple Cost Centre File could not be recreated; nothing was changed.");

} // namespace qv
