#pragma once
// Small routines of the pay run that put one line into the employee's earnings or deduction lines:
// the separate allowance line of a separate allowance run, the short-time lines, the hour totals
// of performance pay, the US$ twin of a deduction code, the "Negative All" line, and the number of
// lines a payslip carries.
//
// Parameterless, as the run has always been: the employee is the context's current one (c2comp,
// m1number, m1cost, the currency switches zwgonly, usdmode, bothmode, pcentmode, the settings and
// parameter switches) with the earnings slots of payemp() (slots.h); the inputs that the run's
// other steps set and the results live in linesregs() below. A line that finds no free slot is
// reported by the slot routines (slots.h) and not added.
#include <QString>
#include <array>

namespace qv {

// The payslip deduction line list of the employee: lines 1..20 with code, amount, description (at
// most 20 characters) and currency flag ("N" ZWG, "Y" US$, "B" both); linecounter is the next line
// (1 after clearing); an amount that finds no line goes to the overflow ("Other Dedns").
struct PayslipDednLine {
    int code = 0;
    double amount = 0;
    QString desc, currency;
    bool usdpay = false;   // a local code's line taken off his US$ pay: a US$ line of the payslip
};

struct LinesRegisters {
    // ---- set by the run for the employee in hand (paycurrency, twocurrlines, usdslip and the
    // deduction classes dednclass are the run's switches, paygen()) ----------------------------
    QString payslipkind;                         // the employee's payslip kind of the run ("B", "T", "Y", "M")

    // ---- separate allowance run (addseparateallowance) --------------------------------------------
    int linecode = 0;                 // the slot's code
    double lineamount = 0;            // the slot's amount
    double linequantity = 0;          // the slot's quantity
    double linezwg = 0, lineusd = 0;  // its ZWG and US$ parts (percentage split)
    double zwgseptotal = 0, usdseptotal = 0;   // separate-allowance totals of the employee
    double bonusamt = 0, usdbonusamt = 0;      // bonus amount of the period, US$ bonus amount
    double periodgross = 0;                    // the period's gross of the run
    double sepamt1 = 0, sepamt2 = 0;           // the two separate-allowance amounts (type "X": the second)
    double usdsepfigures = 0;                  // US$ separate-allowance figures (both currencies)
    double splitzwgtotal = 0, splitusdtotal = 0;   // percentage-split totals
    QString seppaid = QStringLiteral("N");     // "Y": a separate allowance is paid

    // ---- the lines the run makes: printed description, cost centre and currency letter by slot ----
    std::array<QString, 21> slotdesc{}, slotcost{}, slotcurrency{};

    // ---- performance pay --------------------------------------------------------------------------
    double normalhours = 0, overtimehours = 0;   // the two hour totals of performance-rate pay
    double daysallocated = 0;                    // days already allocated to cost centres
    double daysbalance = 0;                      // day balance of the daily cost allocation

    // ---- deduction code twins ---------------------------------------------------------------------
    std::array<double, 423> twinamount{};        // line amount given to a twin code

    // ---- negative pay -----------------------------------------------------------------------------
    double negativeamt = 0, usdnegativeamt = 0;  // the employee's negative net pay (ZWG, US$), as negatives
    std::array<PayslipDednLine, 21> dednlines{}; // entries 1..20
    int linecounter = 1, zwglinecount = 0;
    double dednoverflow = 0;
    int employeelines = 0;                       // the employee's line count
    int usdneglines = 0;                         // US$ negative lines of the employee
    // per pay-point index (as the control accumulators, controlaccum.h): negative pay and its
    // US$ part, counts of employees with negative pay
    static constexpr int kColumns = 201;
    std::array<double, kColumns> negpay{}, negpayall{}, usdnegpay{};
    std::array<int, kColumns> negcount{}, usdnegcount{};

    // ---- payslip line limits ----------------------------------------------------------------------
    int allowlinecount = 0, dednlinecount = 0;   // lines counted for the employee
    int maxdednlines = 10, maxdednlines2 = 10;   // deduction lines of the payslip, and the US$ limit
};

LinesRegisters& linesregs();
// The employee's payslip deduction lines cleared (line counter 1, counts and overflow 0).
void clearpayslipdednlines();

// The percentage split of an earnings line (currency mode "C"): a cash-in-lieu line (type "C")
// when q1flag34 is not "N", or a line of another type whose currency flag is not "N", gets a US$
// part of cents(amount x p7nstamt / 100) and a ZWG part of (amount - US$ part) x cross rate, and
// its value is the amount; any other line keeps the amount as its ZWG part and is worth
// amount / cross rate (0 at a cross rate of 0).
struct SplitLine {
    double zwg = 0, usd = 0, value = 0;
};
SplitLine pcentsplitline(double amount, const QString& type, const QString& currencyflag);

void addseparateallowance();
void addshorttime();
void performancehours();
void ensureusdtwincode();
void addnegativeline();
void addusdnegativeline();
void linelimits();

inline const QString kNegativeAll = QStringLiteral("Negative All");
inline const QString kUsdPrefix = QStringLiteral("US$ ");

} // namespace qv
