#pragma once
// Allowance and deduction generation and the global changes of employee records: one option applied
// to every selected employee of the company. The options are one table (adgenOptions) that the
// screen walks to build its radio buttons and captions and the run walks to find what it writes.
//
// A run is one RunTransaction holding the company's major-run lock: the pay-generated flag
// (p7flag87 "N") and every employee's change are committed together, or nothing is (a failure is
// reported once and leaves every table as it was). The rounding step and the new payment method
// travel in the request, never through the company context.
#include <QString>
#include <QStringList>
#include <QList>
#include <vector>

namespace qv {

class Progress;

// What the operator gives for an option.
enum class AdgenInput {
    Code,        // allowance or deduction code and an amount or percentage (options 1 to 7)
    Amount,      // an amount
    YesNo,       // the Yes/No box
    Council,     // an industry council
    Method,      // the new payment method (and the method filter)
    Grades,      // from grade and to grade
    Bank,        // bank, branch, currency and payment method
    Date,        // a date
    None,        // nothing
};

struct AdgenRequest;
struct AdgenEmployee;
class AdgenWork;

struct AdgenOption {
    int number;
    const char* radio;     // the radio button's name
    const char* caption;   // its caption
    const char* button;    // the caption of the generate button for it ("" where it depends on the company)
    char staff;            // staff scope: 'A' all, 'Y' employed in the year, 'C' current
    bool allIfZero;        // the scope is 'A' while the amount is 0
    bool takesAbsent;      // absent employees are taken too
    AdgenInput input;
    bool (*apply)(AdgenWork& work, const AdgenEmployee& e);   // true when the employee was changed
};

// The options 1 to 41 (numbers 2, 10, 15 and 32 are not used), in number order.
const std::vector<AdgenOption>& adgenOptions();
const AdgenOption* adgenOption(int number);
// The radio caption and the generate button's caption as the company shows them (options 9, 11, 18,
// 39, 17 and 36 depend on the company's switches).
QString adgenRadioCaption(int number);
QString adgenButtonCaption(int number);
// Options that show the amount box.
bool adgenShowsAmount(int number);

struct AdgenRequest {
    int option = 1;
    bool allowance = true;       // adletter "A"; false for a deduction
    int code = 0;                // the allowance or deduction to create; the council for 12 is `text`
    int baseCode = 0;            // options 5 and 6
    double amount = 0;           // the amount or percentage typed
    double roundStep = 1;        // options 3 to 7
    bool allPpts = true;
    QString ppt;
    bool allGrades = true;
    QString grade;               // the one grade, and the from grade of option 23
    QString toGrade;             // option 23
    bool yes = true;             // the Yes/No box
    QString text;                // council code (12), date "dd/mm/yyyy" (30, 34)
    QString newMethod = QStringLiteral("B");   // one-letter payment method (16, 26, 29, 37)
    QString methodFilter = QStringLiteral("A"); // "A" all methods, else one letter (16)
    int bank = 0, branch = 0;    // option 26
    bool usd = false;            // cmbusd "US$" (26)
};

struct AdgenEmployee {
    QString number, ppt, grade, pmethod, acnt, paymedaid, taxind;
    double salary = 0, rate = 0, days = 0, stamt = 0, paye = 0;
};

struct AdgenOutcome {
    bool ran = false;            // false: refused (lock held) or failed, nothing written
    QString failure;             // the failure reported, when one
    int read = 0;                // employees walked
    int changed = 0;             // employees changed
    int tooMany = 0;             // employees without a free line number
    QStringList longAccounts;    // option 29: employees whose account number does not fit the cell number
};

// The checks made before the question: the message of the first that fails ("" when all pass) and
// the control it names in `focus`.
QString adgenCheck(const AdgenRequest& r, QString* focus = nullptr);
// The question asked before the run ("Are you sure you want to ...?"); `amountText` is the amount
// box as shown. Empty when the option needs an amount and the box is empty.
QString adgenQuestion(const AdgenRequest& r, const QString& amountText, const QString& yesNoText,
                      const QString& methodText);
// "There were 3 employee(s) that had too many Allowances or Deductions".
QString adgenTooManyText(int count);

// The employees the option takes (number order).
QList<AdgenEmployee> adgenSelect(const AdgenRequest& r);

// The run: refused while another run holds the major-run lock, one transaction otherwise. A
// failure is shown to the operator (dialogs) and returned.
AdgenOutcome runAdgen(const AdgenRequest& r, Progress* progress = nullptr);

// ---- rules shared with the salary increase and the bulk input ----
// Up to the next multiple of `step` (the amount first brought to cents); an exact multiple stays;
// a step of 0 or less leaves the amount as it is.
double roundUpTo(double amount, double step);
// The free line number 1..10 among the employee's line numbers, 0 when none is left.
int freeSequence(QList<int> seqs);
// One overtime line's value: quantity x base rate x the allowance's rate, converted when the
// normal-time unit differs from the overtime unit ("H" hours, else days) by the hours per day.
// `unconverted` is set when a conversion was needed but the hours per day are not above 0.
double overtimeValue(double qty, double baseRate, double otRate, const QString& normalUnit, const QString& otUnit,
                     double hoursPerDay, bool* unconverted = nullptr);

} // namespace qv
