#pragma once
// The registers of the pay calculation. The rules are parameterless, as the calculation has
// always been: they read and write the company context (ctx(): company, period and the current
// employee's record) and these two groups of registers.
//   PayRun       what one run (or one calculation screen) keeps from employee to employee
//   PayEmployee  the working values of the employee being calculated; cleared for each employee
// Both belong to the company session, so a test or a second company starts from zero.
#include <QString>
#include <array>

namespace qv {

struct PayRun {
    // ---- basic pay, currency switches, month-to-date reads and US$ periods ----------------
    QString zigflag = QStringLiteral("N");   // "Y": local amounts of the old currency in use in tax year 2024
    // The month-to-date listing: the employee in hand is marked for printing ("Y"; the count is
    // the context's printcount), the allowance code looked for.
    QString yesflag = QStringLiteral("N");
    int chosencode = 0;
};

struct PayEmployee {
    // ---- basic pay, currency switches, month-to-date reads and US$ periods ----------------
    // The period's basic pay (d180payesalary and its steps). Already in the context: shortqty,
    // netsal, fullsalary, hperate, the currency switches (zwgonly ... greyratepay) and the
    // starter switch fullyearflag ("N" for staff who started after January or hold another job).
    QString salarycurr = QStringLiteral("Z");   // currency of the taxable salary: "Z", "B" or "U"
    double netsalary = 0, payesalary = 0, usdgrosssal = 0, usdsalary = 0, zwgnetsal = 0, zwgsalary = 0;
    double rtsalary = 0, usdshortamt = 0, zwgshortamt = 0, zshortusd = 0, totshortamt = 0, usdnetsal = 0;
    double usdreggross = 0, zwgpartusd = 0, necsalary = 0, necusdsalary = 0, zwgtimerate = 0, rtgsallow = 0;
    double diffrate = 0;
    // Currency markers, started by the earnings loader for every employee.
    QString anyusdearn = QStringLiteral("N"), usdpaid = QStringLiteral("N"), usdearn = QStringLiteral("N");
    QString zwgearn = QStringLiteral("N"), zwgonlymark = QStringLiteral("Y"), usdonlymark = QStringLiteral("Y");
    QString usdcalcmark = QStringLiteral("N"), usdlinemark = QStringLiteral("N"), usdcodemark = QStringLiteral("N");
    QString usdytdmark = QStringLiteral("N");
    QString taxinusd = QStringLiteral("N"), taxcurr = QStringLiteral("Z");
    // Performance pay of the period that short time gives back (filled by the overtime rules)
    // and the short-time deduction lines of the period (filled by the deduction-line loader).
    double perfamt = 0, perfusd = 0, perfzwgpay = 0, perfdayrate = 0;
    double stimelinesamt = 0;
    // The employee's US$ account (e164nostroamts); m1nstpmethod and m1nstpcent are in the context.
    QString m1nstacnt;
    int m1nstbank = 0, m1nstbranch = 0;
    // Month-to-date values (f11readakmtd) and the money row's (f12readmoney).
    double m3salary = 0, m3net = 0, m3nstnet = 0, m3nece = 0, m3necc = 0, m3pensione = 0, m3pensionc = 0;
    double m3nssae = 0, m3nssac = 0, m3medaide = 0, m3medaidc = 0, m3union = 0, m3savings = 0, m3roundall = 0;
    double m3fune = 0, m3func = 0, m3pension2c = 0, m3mandev = 0, m3stds = 0, m3wcifamt = 0;
    double mtdcompany = 0;
    double m2negall = 0, m2roundall = 0;
    // The eight amounts of the employee's summary row of the month-to-date listing.
    double y10a1amt = 0, y10a1qty = 0, y10a2amt = 0, y10a2qty = 0, y10d1amt = 0, y10d1qty = 0, y10d2amt = 0, y10d2qty = 0;
    // US$ periods of the viewed tax year (b31anyusd, b32chkytdallows, b35anyusddedns), by period.
    // ytdmonth, monthsem1start and monthsem2start are in the context.
    static constexpr int kPeriods = 423;
    std::array<QString, kPeriods> usdperiod{}, ytdperiod{}, usdytdperiod{}, usddedperiod{};
    QString anyusdperiod = QStringLiteral("N"), anyzwlperiod = QStringLiteral("N"), anyusdded = QStringLiteral("N");
    QString sem1usd = QStringLiteral("N"), sem2usd = QStringLiteral("N");
    QString allusdperiods = QStringLiteral("Y"), prevperiodcurr = QStringLiteral("X");
    QString takeonytd = QStringLiteral("N"), y1money, lineusdflag;
    int usperiods = 0, zwlperiods = 0, ussem1periods = 0, ussem2periods = 0, ytdperiods = 0, otherperiods = 0;
    int firstytdperiod = 100, zwgchangeperiod = 0;
    double ytdbackpay = 0, usdbonusytd = 0;
    bool samesem = false;
};

PayRun& payrun();
PayEmployee& payemp();
// A fresh set of employee registers (the run calls it before each employee).
void clearPayEmployee();

} // namespace qv
