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

    // NSSA: rates and ceiling of the run, the weeks of the pay date's month
    long double nssaepcent = 0, nssacpcent = 0, nssatotpcent = 0;   // percentages (4.5 = 4.5 %)
    long double nssamaxset = 0;        // the ceiling as a300maxnssa set it (nssamax is ctx().maxnssa)
    long double nssamaxuse = 0;        // the ceiling of the calculation in hand
    std::array<int, 6> weekperiod{};   // weekperiod[1..5]: periods paid in the pay date's month; 0 empty
    QString weekfilter = QStringLiteral("Y");   // "Y" the year filter; "N" fromperiod..toperiod
    std::array<long double, 13> periodfactor{};   // cross rates of periods 1-12 (d337endweeks)
    int usdallowfrom = 220;            // allowance codes above it are US$ codes (e72maxallow)

    // Tax credits and the year factor: the callers' switches
    QString annualise = QStringLiteral("Y");   // "Y" pay runs; "Z" or "N" the PAYE calculation screens
    QString ytdcreditsonly = QStringLiteral("N");
    QString skipusedcredits = QStringLiteral("N");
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

    // NSSA: the employee's inputs from the basic-pay, short-time and earnings rules
    long double zwgstdedns = 0, usdstdedns = 0;     // short-time deduction lines, ZWG and the others
    long double backpaysal = 0, usdbackpaysal = 0;  // back pay (types "P", "R"), and its US$ lines
    long double leavepayamt = 0;                    // leave pay (perfamt: above)
    // NSSA: results (posted to QVMONEY / QVTRAN by pay generation)
    long double m2nssae = 0, m2nssac = 0, m2nssai = 0, m2nssaue = 0, m2nssauc = 0;
    long double m2rtnssae = 0, m2rtnssac = 0, m2rtnssai = 0;
    QString nssacapflag = QStringLiteral("N"), nssaallowflag = QStringLiteral("N");
    // NSSA: working values of one calculation
    long double nssaearn = 0, nssacapped = 0, nssausdearn = 0, nssausdfrac = 0, nssatot = 0, nssausdbase = 0;
    long double nssaallow = 0, nssaallowloc = 0, nssaallowusd = 0;
    // NSSA: the earlier weeks of the month (non-monthly payrolls) and the month totals of f224accumfornssa
    long double monthsal = 0, monthusdsal = 0, monthallow = 0, monthallowraw = 0;
    long double monthnssae = 0, monthnssac = 0, monthnssai = 0, monthusdnssae = 0, monthusdnssac = 0;
    long double monthnssadedn = 0;
    QString monthmixflag = QStringLiteral("N");
    // NSSA: the range totals of the year-to-date recomputation (f295ytdnssa)
    long double ytdnssae = 0, ytdnssac = 0, ytdnssai = 0, ytdnssatot = 0, ytdnssasal = 0;
    long double ytdcalcnssae = 0, ytdcalcnssac = 0, ytdcalcnssai = 0;

    // Pension and AIDS levy: inputs
    long double penbase = 0, usdpenbase = 0;        // pensionable salary, and its US$ part
    long double m2penpcent = 0;                     // the employee's own first-fund percentage
    QString penscheme = QStringLiteral("N");        // "N" none, "1" first fund, "2" second, "Y" both
    // Pension and AIDS levy: results
    long double m2pensione = 0, m2pensionc = 0, m2penue = 0, m2penuc = 0;
    long double pension2e = 0, pension2c = 0, pentotal = 0;

    // Tax credits and the year factor: inputs of the employee's tax year
    QString singlecurrperiod = QStringLiteral("N"); // "Y": the viewed period's mode is "N" or "A"
    QString yearstartflag = QStringLiteral("Y");    // "N": started after 1 February or another job
    // Tax credits and the year factor: results
    long double yfactor = 12, maxfactor = 12;
    int periodsdone = 0, periodsdonenext = 1;
    QString semestertext;
    long double agenowcredit = 0, blindnowcredit = 0, disablednowcredit = 0;
    long double monthagecredit = 0, creditsused = 0;
    int curmonth = 0;
    long double bonusytd = 0;                       // the year's Christmas bonus (b233lastyrbonus)
};

PayRun& payrun();
PayEmployee& payemp();
// A fresh set of employee registers (the run calls it before each employee).
void clearPayEmployee();

} // namespace qv
