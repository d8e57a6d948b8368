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
    // NSSA: the employee's inputs from the basic-pay, short-time and earnings rules
    long double zwgshortamt = 0, usdshortamt = 0;   // short-time amounts in ZWG and in US$
    long double zwgstdedns = 0, usdstdedns = 0;     // short-time deduction lines, ZWG and the others
    long double totshortamt = 0;                    // short time of the percentage mode
    long double backpaysal = 0, usdbackpaysal = 0;  // back pay (types "P", "R"), and its US$ lines
    long double perfamt = 0, leavepayamt = 0;       // performance allowance, leave pay
    QString salarycurr = QStringLiteral("Z");       // "Z" ZWG salary only, "B" both, "U" US$ only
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
    int usperiods = 0, zwlperiods = 0;              // periods worked with US$ and with local tax
    int firstytdperiod = 100;                       // first period with year-to-date allowances
    long double ytdbackpay = 0;                     // the year's back pay (types "P" and "R")
    QString taxinusd;                               // not empty when tax is worked in US$ this year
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
