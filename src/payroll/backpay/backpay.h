#pragma once
// Back pay for agricultural allowances: what each employee was paid on up to three allowances in
// pay periods 1 and 2 of the viewed tax year, valued again at the raised back-pay rate, posted as
// one standing earnings line of code 13 (QVEARN, paid by the next pay run) and one row of the
// work table QVASTD (the three slot amounts and the total).
//
// The three slots are Accommodation, Fuel and Lights. Their codes are kept in the company's
// parameter row: slot 1 in P7ACCOM (default code 14), slot 2 in P7FUEL (17), slot 3 in P7LIGHT
// (21); a slot whose field is empty is not used. Each slot has a fixed new rate and back-pay rate
// (15 and 5, 12 and 4, 55 and 20); for a "Rate per Days" allowance (type "D") both are daily
// rates: rate / c2normaltime, to three decimals.
#include <QString>

#include <array>

namespace qv {

class Progress;

struct BackPaySlot {
    bool used = false;           // the slot's box reads "Yes"
    int code = 0;
    QString codetext;            // the code as the parameter row holds it
    QString desc;                // a1desc of the code
    QString type = QStringLiteral("T");
    long double newrate = 0, backrate = 0;
};

struct BackPaySettings {
    std::array<BackPaySlot, 3> allows{};   // slots 1..3 at entries 0..2
};

// The default code and the caption of a slot (1..3).
int backPayDefaultCode(int slot);
QString backPaySlotCaption(int slot);
// The fixed new rate and back-pay rate of a slot (1..3) before any daily conversion.
long double backPayNewRate(int slot);
long double backPayBackRate(int slot);

// The slots from the company's parameter row (loadsettings); the codes read, then showslots.
BackPaySettings loadBackPaySettings();
// For every used slot: its code read from QVALLOW (description, type) and its two rates set
// afresh from the table (daily for type "D" when c2normaltime is above 0) (showslots).
void showBackPaySlots(BackPaySettings& settings);
// Writes the three codes to the parameter row (empty for an unused slot) and, for a used slot of
// type "D" (slot 2 also needs c2normaltime above 0), the slot's new rate into the code's
// A1BIGRATE (savesettings). Joins a run in hand; on its own it is one transaction. False when it
// could not be written (the operator has been told).
bool saveBackPaySettings(const BackPaySettings& settings);

// The back pay of one employee on the year-to-date rows given (code, quantity): per slot and
// the total. A type "D" slot adds cents(quantity x back-pay rate) per row, any other slot its
// back-pay rate once per row. Only used slots count.
struct BackPayLine {
    int code = 0;
    double qty = 0;
};
struct EmployeeBackPay {
    std::array<long double, 3> slot{};
    long double total = 0;
};
EmployeeBackPay employeeBackPay(const BackPaySettings& settings, const BackPayLine* lines, int count);

// The free QVEARN line number of an employee whose line numbers are `seqs` in ascending order:
// the first gap from 1, else the number after the last; 0 when that is above 10 (too many lines).
int freeEarnLine(const int* seqs, int count);

struct BackPayResult {
    bool done = false;           // committed
    long double grandtotal = 0;  // of the employees whose line was posted
    int employees = 0;           // employees read
    int printed = 0;             // employees with back pay posted
    int toomany = 0;             // employees left out for want of a free line
};
// The run (runbackpay): the settings saved, QVASTD of the company emptied, every employee of the
// year (absentees too) valued and posted, in one run: everything or nothing. An employee whose
// standing lines leave no free line number up to 10 is reported ("Too Many Allowances") and left
// out: no line, no QVASTD row, not in the total. A failed line post is reported and leaves the
// employee out the same way. Ends with "Total Backpay generated is " and the grand total. With a
// progress display, the run shows the employee and pauses 100 ms per employee.
BackPayResult runBackPay(const BackPaySettings& settings, Progress* progress = nullptr);

// Texts of this topic.
inline const QString kBackPayCaption = QStringLiteral("Backpay for Agricultural Allowances");
inline const QString kBackPayAsk = QStringLiteral("Are you sure you want to Calculate the Back Pay on Allowances?");
inline const QString kBackPayTotal = QStringLiteral("Total Backpay generated is ");
inline const QString kTooManyAllowances = QStringLiteral("Too Many Allowances");
inline const QString kEarnPostFailed = QStringLiteral("qvearn Invalid Posting for code ");
inline constexpr int kBackPayCode = 13;

} // namespace qv
