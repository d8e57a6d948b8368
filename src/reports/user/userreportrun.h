#pragma once
// The run of a user report definition (the definition in hand, userreportdef()): one pass over the
// employees of the chosen ranges that computes each employee's column values and writes them into
// his work row (QVPMASTER P5AMT1..15, print mark P5FMEDAID), all in one run transaction. The
// outputs (the spreadsheet, the blank input file, report 33's extract) are written from the marked
// work rows only after the commit.
//
// Column values, by field type: 1 allowance, 2 deduction and 3 company contribution (by deduction
// code) from the standing earnings and deductions of a current report ("M", "S") or from the
// year-to-date rows of the year and periods with a non-zero amount (each amount to cents); 9 pay
// totals from the month-to-date row ("M", "S") or the sum of the transaction rows of the year and
// periods; 10 calculated from other columns, left to right, to cents. A monthly report ("A")
// instead gets twelve values, the days worked (t1nettime) of each calendar month of the year, the
// month of each period taken from the period calendar in memory (nothing is stamped on the
// transaction history). Master-file, date and uniform columns are read by the outputs, and their
// texts also kept in P5FIELD1..8 for the spreadsheet. An employee with a value other than 0 is
// printed.
//
// Every figure is read by grouped, bound statements of this company alone, once per run; the pass
// itself reads nothing per employee. Enquiries and reports never write history: the run writes
// work rows and its pay-point totals (QVPPT) and nothing else. A definition without allowance,
// deduction, company or time-worked columns (not monthly) runs directly: the same figures are kept
// in memory for the outputs and nothing is written.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class Progress;
struct UserReportDef;
struct ReportColumnDef;

struct UserRunOptions {
    QString printmode = QStringLiteral("P");   // "P", "F", "E" or "I" (the blank input file)
    int year = 0;                               // the tax year read (viewyear)
    int fromperiod = 1, toperiod = 12;
    QString fromppt, toppt;                     // the pay-point range
    QString firstemp, lastemp;                  // the employee range, used when fromppt equals toppt
    QString staffscope = QStringLiteral("Y");   // "C" current staff, "Y" the year's
    bool quantity = false;                      // "Export Quantity": quantities of counted allowances
    // "Convert to US$" (convertusd): every amount of a period over that period's cross rate (its
    // company-total row), to cents; a period paid in US$ keeps its amounts. A period without a
    // rate, or paid in both currencies, is named and nothing is run. Quantities and the days of a
    // monthly report are not converted.
    bool convertusd = false;
    std::function<void(int row)> afterRow;      // called after each employee's row (kill tests)
    Progress* progress = nullptr;               // the screen's; none: the program's
};

// A direct run's printed employees (a definition with pay totals and texts only: nothing is
// accumulated or written), pay point then number: the column values and texts as a work row would
// hold them, and the lines under the employee, one per transaction period of the range with a
// reported total (period 0: the month-to-date row of a current report).
struct UserDirectEmployee {
    QString ppt, number, name, first;
    std::array<QString, 16> texts;          // master-file and date columns 1 to 15
    std::array<long double, 16> values{};   // columns 1 to 15
    std::vector<std::pair<int, std::array<long double, 16>>> lines;
};
struct UserDirectRows {
    std::vector<UserDirectEmployee> employees;
};

struct UserRunResult {
    bool ok = false;
    bool employeePass = false;   // needtoread
    int read = 0;                // employees read
    int printed = 0;             // employees with a value
    // A direct run (no employee pass, not the blank input file nor report 33): its rows; no work
    // row or pay-point row was written.
    std::shared_ptr<const UserDirectRows> direct;
};

// needtoread: an allowance, deduction, company or time-worked column, or a monthly report. Without
// one the definition prints only pay totals and fields of its tables.
bool needsEmployeePass(const UserReportDef& def);
// The field of a master-file or date column in the employee's own tables (QVMASTER, QVDATES,
// QVPERSONAL, joined on the employee), "" for any other column.
QString userTextField(const ReportColumnDef& col);
// The run's column count: 15 for "S" and "T" and in the spreadsheet, 12 for monthly, else 13.
int userColumnCount(const UserReportDef& def, const QString& printmode);

// The values of one employee from his grouped figures (no database): exposed for the tests of the
// calculated columns.
struct EmployeeFigures {
    bool hasTran = false;                         // transaction rows in the range
    std::vector<std::pair<int, std::pair<long double, long double>>> allow;   // code -> amount, quantity
    std::vector<std::pair<int, long double>> dedn;                           // code -> amount
    std::array<long double, 40> totals{};         // pay-total code -> sum
    std::array<long double, 13> months{};         // monthly: calendar month -> days worked
};
std::array<long double, 16> userColumnValues(const UserReportDef& def, const EmployeeFigures& f, bool quantity,
                                             const std::array<QString, 423>& allowtypes);

// The pass (a50accummaster with a55needtoread). The blank input file ("I") reads no figures: it
// marks the employees of the ranges and scope. A failure is reported once and leaves every work row
// as it was.
UserRunResult runUserReport(const UserRunOptions& o);

inline const QString kNoTransactionsForYear = QStringLiteral("There are no Transactions for the Tax Year ");
inline const QString kNoUsdRate = QStringLiteral("There is no US$ rate for Period %1 of %2: its amounts cannot be converted to US$");
inline const QString kBothCurrencies =
    QStringLiteral("Period %1 of %2 was paid in both currencies: its amounts cannot be converted to US$");

} // namespace qv
