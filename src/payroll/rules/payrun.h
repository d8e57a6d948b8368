#pragma once
// The registers of the pay calculation. The rules are parameterless, as the calculation has
// always been: they read and write the company context (ctx(): company, period and the current
// employee's record) and these two groups of registers.
//   PayRun       what one run (or one calculation screen) keeps from employee to employee
//   PayEmployee  the working values of the employee being calculated; cleared for each employee
// Both belong to the company session, so a test or a second company starts from zero.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "common/texttable.h"

namespace qv {

struct PayRun {
    // ---- basic pay, currency switches, month-to-date reads and US$ periods ----------------
    QString zigflag = QStringLiteral("N");   // "Y": local amounts of the old currency in use in tax year 2024
    // The month-to-date listing: the employee in hand is marked for printing ("Y"; the count is
    // the context's printcount), the allowance code looked for.
    QString yesflag = QStringLiteral("N");
    // The allowance code of the listing of one allowance code (readmode "A"); its report screen
    // sets it, and none does so in this version.
    int chosencode = 0;

    // NSSA: rates and ceiling of the run, the weeks of the pay date's month
    long double nssaepcent = 0, nssacpcent = 0, nssatotpcent = 0;   // percentages (4.5 = 4.5 %)
    long double nssamaxset = 0;        // the ceiling as a300maxnssa set it (nssamax is ctx().maxnssa)
    long double nssamaxuse = 0;        // the ceiling of the calculation in hand
    std::array<int, 6> weekperiod{};   // weekperiod[1..5]: periods paid in the pay date's month; 0 empty
    QString weekfilter = QStringLiteral("Y");   // "Y" the year filter; "N" fromperiod..toperiod
    std::array<long double, 13> periodfactor{};   // cross rates of periods 1-12 (d337endweeks)
    int usdallowfrom = 220;            // allowance codes above it are US$ codes (e72maxallow)

    // ---- WCIF, NEC levy and union dues, grade-category allowance ----------------------------
    // WCIF of the pay points (d310wcifamt, d311calcwcif): the entry of the pay-point table being
    // worked on, its WCIF and the sum over all entries; the pay points' WCIF-able totals of the
    // second to fifth councils in use (necslot2..necslot5), by entry (1..pptcount + 1) and council
    // slot (2..5), as the return that accumulates them leaves them; the councils found missing in
    // the pass (each is reported once).
    int wcifpptentry = 0;
    long double pptwcif = 0, totwcif = 0;
    std::array<std::array<long double, 6>, 201> pptnectotals{};
    QStringList wcifmissingnecs;
    // "Y" while the monetary details screen is the active screen: the category allowance then
    // updates the slot only and leaves the stored line alone.
    QString onwagescreen = QStringLiteral("N");
    bool catnormalreported = false;   // the missing normal days were reported in this run
    // The banded health-insurance contributions (k10kenyannhif): bands 1..17.
    std::array<long double, 18> nhiflower{}, nhifupper{}, nhifamount{};

    // Tax credits and the year factor: the callers' switches
    QString annualise = QStringLiteral("Y");   // "Y" pay runs; "Z" or "N" the PAYE calculation screens
    QString ytdcreditsonly = QStringLiteral("N");
    QString skipusedcredits = QStringLiteral("N");

    // ZIMRA's PAYE figures: filter inputs and the backwards search
    QString ytdmode = QStringLiteral("N");     // "Y" year to date, "N" the month, "P" a period range
    QString zimramonths = QStringLiteral("N"); // "Y": the filter carries a month condition
    int zmonth = 0, zmonthto = 0;              // month key (also the month read) and last month of a range
    int zimralastperiod = 0;                   // latest period whose month has figures; 0 when none

    // Earnings and deduction slots: what the callers set for the slot routines
    QString empstatus;                         // status letter stamped on every row touched
    QString autocill = QStringLiteral("N");    // cash in lieu of leave made again automatically
    int bonuscode = 0, usdbonuscode = 0;       // the run's bonus lines
    // Description of the QVASTD row (f367postastd), set by the caller that lists the automatic
    // allowances; no caller of f367postastd exists in this version.
    QString astddesc;

    // Year-to-date totals: results and the values the summary row (f30writeaway) takes
    // usdallowfrom: with the NSSA registers
    double roundtotal95 = 0, roundtotal99 = 0;
    double substhis = 0, subsearlier = 0, substotal = 0;
    QString medaiddeps = QStringLiteral("N");  // "Y" when the year's money row has dependants' aid
    int writeawaycode = 0;                     // first code of the summary row
    double writeawayamt1 = 0, writeawayqty1 = 0, writeawayamt2 = 0, writeawayqty2 = 0;
    double writeawayamt3 = 0, writeawayqty3 = 0, writeawayamt4 = 0, writeawayqty4 = 0;

    // ---- service allowance, gratuity, long service and cost of living -------------------------
    QString gratmode = QStringLiteral("N");    // "Y": gratuity years from the last gratuity (or start) to the pay date
    QString lscaption;                         // caption of the long-service option in force

    // ---- currency values of allowance and deduction lines ---------------------------------
    QString convertamt = QStringLiteral("N");  // "Y": the reports' Convert Amounts box reads "Yes"
    QString whole2024view = QStringLiteral("N");

    // ---- PAYE of the run ----------------------------------------------------------------------
    long double usdpayetotal = 0;              // US$ PAYE of the employees settled so far

    // ---- money record and statutory deductions: run totals ----------------------------------------
    long double extrafundtotal = 0;
    // Employees on leave paid in advance, by pay-point index (entry pptcount + 1: the company row).
    std::array<int, 202> pptoleave{};

    // ---- write-back (writeback.h) ------------------------------------------------------------------
    // Cash paid (cash advances) to employees whose status is "N", by pay-point index (company
    // column pptcount + 1): the company totals' cash paid.
    std::array<long double, 202> pptcashnet{};
    int bankamtwalk = 0;                       // rows read when the receivers' bank amounts were last cleared

    // ---- deductions pass, loans, split and daily costs (rundeductions.h, loans.h, costsplit.h) ----
    std::array<long double, 201> pptcashpaid{};   // cash advances of the run per pay-point index
    // Loan walks: caller's modes (see loans.h)
    QString loanproject = QStringLiteral("Y");   // "Y" balance after this period's repayment, "R" cap only, "N" unchanged
    QString loannetneg = QStringLiteral("Y");    // "Y" negative balances netted into loanbaltotal
    QString oneloancode = QStringLiteral("N");   // "Y" only loans of chosenloancode
    int chosenloancode = 0;                      // set with oneloancode "Y" by a loan report that asks for one code (none yet)
    QString lveinclude = QStringLiteral("N");    // "Y" balances as at fromperiod of viewyear
    // Split costs: the overtime multipliers of columns 1..7 (f208mcostrates) and the company checks
    std::array<long double, 8> mcmult{};
    QString mcanyot = QStringLiteral("N");
    QString splitcostsok = QStringLiteral("N"), dailycostsok = QStringLiteral("N");
    // The cost-centre list (a248numcosts): entries 0..costlistcount-1, the last "zzzzzz"
    QStringList costlist, costlistdepts;
    // Posting switch of the screen that values day columns (a260anycosts): "N" writes rows;
    // report number 2 writes QVDAYCOST rows, any other QVDAYMAN rows.
    QString costpostswitch = QStringLiteral("N");
    int costreportno = 0;                        // set by the day-cost report screen (none yet)


    // ---- leave due, leave transactions and cash in lieu of leave (leavedue.h) ----------------
    // The caller's mode registers (set before each call; the pay run sets "M", "N", "Y", "Y"), the
    // row registers of b112writeltran / b94ltranfields and the results of the last call, in days.
    QString lvemode = QStringLiteral("M"), lveyearmode = QStringLiteral("Y");
    QString lveaddallow = QStringLiteral("Y"), slotsactive = QStringLiteral("N");
    int lvestart = 0, lvetaxyear = 0;
    double lvethisallow = 0;
    QString rowlvetype, lvettype, lvefrom, lveto, lvedatefrom, lvecomment, lverefer, lvetdesc, lveldesc;
    double lveqty = 0;
    double lvedue = 0, lvebf = 0, lvetaken = 0, lvejournals = 0, lveallowed = 0, lvecill = 0;
    double lvecurrcill = 0, lvepaydays = 0, lveother = 0, lvecurtaken = 0;
    QString otherlvetype;
    QStringList otherlvetypes;                  // the other leave types of the period, in line order
    QList<double> otherlvedays;                 // their days, entry for entry

    // ---- employee dates of the run (rundates.h): starters, leavers and absentees per pay point --
    // indexed as the control accumulators (pptindex, and the company column pptcount + 1)
    std::array<int, 201> pptstarters{}, pptleavers{}, pptabsentees{};

    // ---- earnings pass (earningspass.h) ---------------------------------------------------------
    int curempcount = 0;                       // current employees calculated in the run
    // earnings lines a percentage-split employee could not add to the control totals (code above
    // 180), one text each: "00001 code 185 amount 100.00"
    QStringList controlsleftout;

    // ---- net pay rounding, payment analysis and coinage (netrounding.h, netpayment.h) -----------
    // Per pay-point index (pptindex; the company column pptcount + 1, companycolumn()).
    std::array<int, 202> pptroundcount{}, pptuproundcount{}, pptdownroundcount{}, pptroundupcount{};
    std::array<long double, 202> pptroundtotal{}, pptuproundtotal{}, pptdownroundtotal{}, pptrounduptotal{};
    long double usdroundtotal = 0;             // the company's US$ rounding
    // Payment analysis: count and total per pay-point index and group.
    enum PayGroup { AboveMinimum, Banks, Transfer, EcoCash, Mobile, Other, Cash, PayGroups };
    std::array<std::array<int, PayGroups>, 202> pptpaycount{}, pptusdpaycount{};
    std::array<std::array<long double, PayGroups>, 202> pptpaytotal{}, pptusdpaytotal{};
    std::array<long double, 202> pptgrosstotal{}, pptnettotal{};
    long double companynet = 0;
    // Coinage: denominations 1..7 per pay-point index, the status-N totals and the remainders.
    std::array<std::array<int, 8>, 202> pptcoincount{};
    std::array<std::array<long double, 8>, 202> pptcoinamt{};
    std::array<long double, 202> pptcoinrem{};
    std::array<int, 8> statusncoincount{};
    std::array<long double, 8> statusncoinamt{};
    long double statusncoinrem = 0, companycoinrem = 0;

    // ---- month-to-date record: the pay points' WCIF and employer levies (mtdrecord.h) ---------
    // By pay-point index (pptindex; entry pptcount + 1 is left to the company totals), added by
    // mtdlevies for every employee of the run: the WCIF pay and, when more than one council is in
    // use, the WCIF levy; the manpower-development and standards bases; and, when the levies are
    // worked per employee (levymode 2 or more), the levies themselves. With levymode 1 the control
    // totals work each pay point's levies on its total base.
    int levymode = 1;
    std::array<long double, 202> pptwcifpay{}, pptusdwcifpay{}, pptwciflevy{}, pptusdwciflevy{};
    std::array<long double, 202> pptmandevbase{}, pptusdmandevbase{}, pptstdsbase{}, pptusdstdsbase{};
    std::array<long double, 202> pptmandev{}, pptusdmandev{}, pptstds{}, pptusdstds{};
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
    // The period's short time has its own earnings line (code 3, and 116 for US$): the allowances
    // then carry it, and the gross takes the full salary.
    bool shorttimeline = false;
    // Currency markers, started by the earnings loader for every employee.
    QString anyusdearn = QStringLiteral("N"), usdpaid = QStringLiteral("N"), usdearn = QStringLiteral("N");
    QString zwgearn = QStringLiteral("N"), zwgonlymark = QStringLiteral("Y"), usdonlymark = QStringLiteral("Y");
    QString usdcalcmark = QStringLiteral("N"), usdlinemark = QStringLiteral("N"), usdcodemark = QStringLiteral("N");
    QString usdytdmark = QStringLiteral("N");
    QString taxinusd = QStringLiteral("N"), taxcurr = QStringLiteral("Z");
    // Performance pay of the period that short time gives back (filled by the overtime rules)
    // and the short-time deduction lines of the period (filled by the deduction-line loader).
    double perfamt = 0, perfusd = 0, perfzwgpay = 0, perfdayrate = 0;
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
    TextTable<kPeriods> usdperiod{}, ytdperiod{}, usdytdperiod{}, usddedperiod{};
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

    // ZIMRA's PAYE figures of the employee
    int zimrayear = 0;
    double zimusd = 0, zimzwg = 0, zimuaids = 0, zimzaids = 0;
    double zimusdtot = 0, zimzwgtot = 0;
    double ytdzimusd = 0, ytdzimzwg = 0, ytdzimconv = 0;
    TextTable<13> zimmonth{};        // months 1..12: "Y" when counted in the sums

    // ---- WCIF, NEC levy and union dues, grade-category allowance ----------------------------
    // WCIF insurable earnings of one employee and period (d363accumallows, d369accumstime,
    // d367calcwcifamt); zwgstdedns and usdstdedns: with the NSSA inputs above.
    long double wcifallow = 0, wcifusdallow = 0, wcifcompare = 0, wcifsalusd = 0;
    long double wcifbase = 0, wcifusdbase = 0;
    QString wcifallowflag = QStringLiteral("N");
    // NEC levy and union dues (f65necdedn): inputs beside the ones above
    QString m2whichunion = QStringLiteral("A");    // "A" first union, "B" second union (QVMONEY)
    // NEC levy and union dues: results (necsalary and necusdsalary: with the basic pay above)
    QString neccurr = QStringLiteral("N");          // currency of the employee's council
    long double necpay = 0, necusdpay = 0;
    long double m2nece = 0, m2necc = 0, m2usdnece = 0, m2usdnecc = 0;
    long double m2union = 0, m2usdunion = 0, m2zunionb = 0, m2uunionb = 0;
    // percentage deduction on the union basis (f380unionpercent)
    long double dednwork = 0, unionzwgbase = 0, unionusdbase = 0;
    // grade-category allowance (f232catallow)
    long double catallow = 0;

    // Earnings and deduction slots of the employee
    struct EarnSlot {
        int code = 0;
        double amount = 0, quantity = 0, zwgtwin = 0, usdtwin = 0;
        QString keep = QStringLiteral("N");
    };
    struct DednSlot {
        int code = 0;
        double amount = 0, percent = 0;
        // A local-currency line taken off his US$ pay at the period's cross rate (the loan lines
        // of an employee in both currencies paid this period in US$ alone): `amount` is the US$
        // figure, and the line is one of his US$ deductions whatever its code's currency.
        bool usdpay = false;
    };
    std::array<EarnSlot, 21> earnslots{};      // slots 1..20 (entry 0 unused)
    std::array<DednSlot, 21> dednslots{};      // slots 1..20 (entry 0 unused)
    int earnslotcount = 0, dednslotcount = 0;
    // The employee whose QVEARN lines f237storeallow loaded into the slots: f261postearnings writes
    // back only his, once (empty: nothing loaded since the last write-back).
    QString earnslotsof;
    // Line numbers above 20 of the rows f237storeallow loaded: the write-back puts each such line at
    // its slot's number and takes the row away, so the line stands (and is paid) once.
    std::vector<int> earnrowsmoved;
    // work registers of the slot routines (allowcode, dedncode, rowamount, seqno, anyrows: context)
    double rowqty = 0, rowusdamt = 0, rowrtgsamt = 0, dednpcent = 0;
    QString rowcost, rowcurr;
    int foundslot = 0, freeslot = 0, usedslots = 0;
    double foundamt = 0, foundqty = 0;
    int newslot = 0, newusdslot = 0, newdednslot = 0;
    int pendingdedn = 0;
    double pendingdednamt = 0;
    int lineseq = 0;
    std::array<int, 7> freelines{};            // free QVEARN line numbers (entries 1..6)
    int freelinecount = 0;
    // earnings summary of the load
    // (usdearn and zwgearn: the currency markers above)
    QString anyearn = QStringLiteral("N"), usdearnpay = QStringLiteral("N");
    QString usdearnseen = QStringLiteral("N");
    QString zwgshare = QStringLiteral("N"), usdshare = QStringLiteral("N"), usdnonxmas = QStringLiteral("N");
    QString zwgforusd = QStringLiteral("X"), usdbackpay = QStringLiteral("N");
    double usdearntotal = 0, usdxmastotal = 0;
    double necearnmixed = 0, necearnzwg = 0, necearnusd = 0;
    double usdbackpaytotal = 0, zwgbackpaytotal = 0, backpaytotal = 0;
    double leavepaytotal = 0, zwgleavepaytotal = 0, usdleavepaytotal = 0;
    double earntotal = 0;
    int zwgcodecount = 0, usdcodecount = 0, loadedcount = 0;
    double colaamount = 0, daysworked = 0;
    // deduction summary of the load
    double shorttimetotal = 0, zwgshorttime = 0, usdshorttime = 0;
    QString dedn3present = QStringLiteral("N");
    // the four automatic allowances (f245newauto): amounts and quantities, entries 1..4
    std::array<double, 5> autoamt{}, autoqty{};

    // ---- overtime and performance rates, minimum wages and leave rates -------------------
    // Already above: perfamt, perfusd, perfzwgpay, perfdayrate (basic pay), penbase and
    // usdpenbase (pension), lineusdflag (US$ periods); in the context: hperate, usdmin,
    // minwageday, minezwgrate, mineusdrate, usdsalflag.
    double perf93amt = 0;                      // the part of perfamt from code 93
    double perfpay = 0;                        // overtime-rated pay of the period in ZWG terms
    double perfzwgsum = 0;                     // the same pay from codes that are not US$ codes
    double perfusdzwg = 0;                     // pay from US$ codes converted to ZWG
    double prate = 0;                          // pay on which the daily rate is based
    double zwgotrate = 0, usdotrate = 0;       // overtime base rates in ZWG and US$
    double ratesave = 0;                       // m1rate at the last rate calculation
    double servallow = 0;                      // the period's service allowance (service-allowance rule)
    double leavedays = 0;                      // divisor that turns period pay into a leave-day rate
    double lvehours = 0;                       // leave days per period in hours (leave in days, time in hours)
    double zwglrate = 0, usdlrate = 0;         // unrounded leave rates
    double usdleaverate = 0;                   // US$ leave rate, four decimals
    double totlrate = 0;                       // ZWG leave rate plus the US$ one at the cross rate
    double usdlvebase = 0;                     // US$ pay on which the US$ leave rate is based
    double m2lveallow = 0;                     // leave days earned this period (QVMONEY)
    int semmonths = 12;                        // months in the current tax half-year
    bool leaveline = false, leaveusd = false;  // the current allowance is a leave-pay line; paid in US$

    // ---- service allowance, gratuity, long service and cost of living -------------------------
    // (the council's qualifying years and rate of the gratuity are ctx().gratyears / gratbase,
    // set by d65whichnec; the working values below are the employee's)
    long double servbase = 0;                    // (servallow: with the overtime rules above)
    long double gratbase = 0, usdgratbase = 0;   // monthly pay of the gratuity, ZWG and US$
    int gratyears = 0;                           // years counted for the gratuity
    long double workpcent = 0, gratuity = 0, usdgratuity = 0;
    long double lsaward = 0, colaamt = 0;
    QString p6lastgratuity;

    // ---- currency values of allowance and deduction lines ---------------------------------
    // Inputs besides the context's (viewperiod, allowcode, dedncode, rowamount): linevalue.
    // y1money and lineusdflag are with the US$ periods above.
    double linevalue = 0;
    double linenstamt = 0, justamt = 0, rtgsamt = 0, linezwgamt = 0, linezigamt = 0;
    double zwgonlyamt = 0, zwgmixamt = 0;

    // ---- PAYE of the period: band walk, gross-up, PAYE working values, PAYE per currency, net pay ----
    // Band results of the last walk (entries 1..11; 9 to 11 stay 0) and the marginal rate reached.
    std::array<long double, 12> bandamt{}, bandtaxamt{};
    long double bandtotal = 0, bandremain = 0, bandmarginal = 0;
    // The PAYE working of the period and the AIDS levy contained in it (kept by applytaxindicator).
    long double payeworking = 0, aidslevy = 0;
    // What the PAYE step reads from the money record, the year-to-date amounts and forecast, the
    // statutory step and the earnings pass (filled by those steps before the tax step):
    long double m2taxamt = 0, m2nsttaxamt = 0;          // tax directive / override, ZWG and US$
    long double m2gratuity = 0, m2savings = 0, m2fune = 0, m2func = 0, m2negbf = 0, m2nstnegbf = 0;
    long double m2zwgadjust = 0, m2usdadjust = 0;       // PAYE adjustments carried in
    // The employer's share of subscriptions: the money record keeps none in this version, so it
    // stays 0 until an employer subscription amount is captured.
    long double emprsubs = 0;
    long double remainingpays = 0;                      // pays left less periods paid in advance
    long double p2expgross = 0, p2extragross = 0, p2ytdpension = 0, p2ytdnec = 0, p2ytsever = 0;
    long double p2extrapension = 0, p2expnec = 0, p2ytaxfreeb = 0, p2utaxfree = 0, p2ztaxfree = 0;
    long double p2ytdpaye = 0, p2xtrazimrapaye = 0, p2ycredandaids = 0, p2mcredandaids = 0;
    long double separateamt = 0;                        // separate-run amount of the period (earnings pass)
    QString bonusswitch1 = QStringLiteral("N"), bonusswitch2 = QStringLiteral("N");
    long double p2regugross = 0, p2regzgross = 0, p2upencred = 0, p2zpencred = 0, p2zconvpencred = 0;
    long double usdirregearn = 0, p2rtgsirreg = 0;
    long double usdirregsever = 0;   // the US$ of severance lines among the US$ irregular earnings
    // The US$ side of the period's bonus lines as the line split paid it (an ordinary run), and of
    // those among the US$ irregular earnings: the bonus counts once in each currency's income of
    // the year, by the parts it is paid in.
    long double usdbonuspart = 0, usdirregbonus = 0;
    long double p5cashallow = 0, p2ytdregallow = 0, p2annualdays = 0;
    long double regzwgallow = 0, zwgtotalfigure = 0;
    // The basics the regular gross of each currency was formed on and the local salary's part of
    // the local one (in the PAYE currency): a gross-up round forms it afresh on the basics it tries.
    long double regbasicusd = 0, regzwgsalary = 0;
    long double p2bonus = 0, grossbenefits = 0;           // the period's bonus; gross pay plus benefits
    // Written by the PAYE step (the QVPAYE field of each in capitals in its name).
    long double p2iregallow = 0, p2irreg = 0, p2nstpendedn = 0, p2taxable = 0;
    long double p2payebefore = 0, p2payeafter = 0, p2netpaye = 0, p2naids = 0, p2expregpaye = 0;
    long double p2payeleft = 0, p2ipaye = 0, p2iregpaye = 0, p2regpaye = 0, p2paye = 0, p2aids = 0;
    long double p2totusd = 0, p2totrtgs = 0, p2nstprata = 0, usdsharepaye = 0;
    long double p2nexpregpaye = 0, p2zimpaye = 0, p2npayeleft = 0, p2zpayeleft = 0, p2zexpregpaye = 0;
    long double p2nregpaye = 0, p2zregpaye = 0, p2zpaye = 0, p2nstpaye = 0, p2zigfromsem1 = 0;
    long double payebalance = 0;                        // the year's PAYE balance read by the split
    int p2dpdaysleft = 0;
    bool payesplit = false;                             // the PAYE was split between the currencies
    long double p2gross = 0, p2reggross = 0, p2allgross = 0, p2averegallow = 0;
    // PAYE per currency and net pay (settlepaye, calcnetpay)
    long double zwgpayeamt = 0, usdpayeamt = 0, companypaye = 0, allcurrpaye = 0, usdportion = 0;
    long double zwgaidspart = 0, usdaidspart = 0, aidspart = 0, payelessaids = 0;
    long double empdedns = 0, emprcontribs = 0, usddedns = 0, zwgdedns = 0;
    long double usdotherdedns = 0, zwgotherdedns = 0, usdgross = 0, zwggross = 0, zwgearnings = 0;
    long double usdnet = 0, zwgnet = 0, zwgnettran = 0, usddedntotal = 0, zwgdedntotal = 0;
    long double m2nstnegall = 0;                        // US$ negative pay (m2negall: above)

    // ---- money record, year-to-date amounts, income forecast and statutory deductions ---------
    // The money record as the run takes it (moneyrecord.h); pension, NSSA, NEC and union amounts
    // taken as entered go to the registers above (m2pensione ..., m2nssae ..., m2nece ..., m2union).
    long double m2taxable = 0;
    long double m2roundbf = 0, m2uroundbf = 0;
    long double roundcarried = 0;              // the rounding carried into the run
    long double m2lvebf = 0, m2lvedue = 0, m2lvetaken = 0, leavevalue = 0;
    int m2lveperiods = 0, periodsnow = 1;
    long double medaidemp = 0, medaidcomp = 0, medaidall = 0;   // the medical-aid totals of the period
    long double pensioncontrib = 0, taxablededns = 0;          // taxable-deduction total (taxabledeductions)
    long double pencapperiod = 0;                               // deductible pension cap per period
    // Year-to-date allowances (ytdforecast.h)
    long double ytdsalary = 0, ytdallows = 0, p2nontaxable = 0, p2ytdnincome = 0, p2ytdzincome = 0;
    long double ytdbonus = 0, ytdusdbonus = 0, ytdzwgbonusper = 0, ytdusdbonusper = 0;
    long double ytdseverance = 0, ytdtypee = 0, ytdrounding = 0;
    long double p2ytdzregallow = 0, p2ytduregallow = 0;
    long double twousd = 0, twozwg = 0, twousdwork = 0, twozwgwork = 0;   // two-currency totals and working copies
    long double ytdallowsread = 0, nincomeread = 0, zincomeread = 0;       // as read, before the bonus comes off
    static constexpr int kBonusPeriods = 101;
    std::array<long double, kBonusPeriods> bonusper{}, usdbonusper{}, storedbonusper{};
    long double taxfreebonus = 0, bonuslimit2 = 0, zwgbonuslimit = 0, usdbonuslimit = 0;
    // Year-to-date deductions
    long double ytddednround = 0, ytdnecread = 0, ytdshorttime = 0, p2ytdmedaid = 0;
    long double p2zytdpaye = 0, p2nytdpaye = 0, ytdpayezwgstored = 0;
    long double zytdpension = 0, uytdpension = 0, zytdnec = 0, uytdnec = 0, zytdmedaid = 0, uytdmedaid = 0;
    std::array<long double, 13> monthmedaid{};   // medical aid of each calendar month of the year to date
    // ZIMRA differences
    long double usdpayeadjust = 0, zwgconvdiff = 0, zwgpayeadjust = 0;
    // Tax-free bonus and its sharing between the currencies
    long double p2pcentxbonus = 0, p2otherxbonus = 0, otherxbonusamt = 0, otherxbonuspcent = 0;
    long double zwgtaxfreeper = 0, usdtaxfreeper = 0;           // tax-free bonus of the period
    long double usdexempt = 0, zwgexempt = 0, p2ctaxfreeb = 0, p2ytbonus = 0, p2ctbonus = 0;
    long double p2taxablebonus = 0, p2utaxablebonus = 0, p2ztaxablebonus = 0;
    // Forecast of the year
    long double p2ytdgross = 0;
    long double periodrounding = 0, usdperiodrounding = 0;
    // The periodic deduction allowance taken off the expected gross (US$ for two-currency staff):
    // no table or setting of this version supplies one, so both stay 0 until one is captured.
    long double deductionallowance = 0, usddeductionallowance = 0;
    long double usdbasic = 0, zwgbasic = 0, forecastbasic = 0;   // the gross-up's basics of the trial
    // Statutory deductions and credits (statutory.h)
    QString finalpayday = QStringLiteral("N");  // the employee's final pay day
    QString nssapenflag = QStringLiteral("N");  // "Y" while the NSSA-and-pension step runs
    long double periodsforecast = 0, pendedzwg = 0, pendedusd = 0, pencapyear = 0;
    long double p2pension = 0, penforecastzwg = 0, penforecastusd = 0;
    long double penusdshare = 0, penzwgshare = 0, minefund = 0;
    long double p2ucpencred = 0, p2zcpencred = 0;
    long double p2nec = 0, p2extranec = 0, usdnecforecast = 0, usdunionforecast = 0;
    long double yearmedaid = 0, p2medaid = 0, p2extramedaid = 0, p2expmedaid = 0, medcreditbase = 0;
    long double p2medaidcredit = 0, p2ymedaidcredit = 0;
    long double p2taxcredits = 0, p2ytaxcredits = 0, credittotal = 0;
    long double p2mcredaids = 0, p2ycredaids = 0;

    // ---- deductions pass, loans, split and daily costs (rundeductions.h, loans.h, costsplit.h) ----
    // Deductions pass: totals of the employee
    long double m3odedns = 0;
    long double cashadvance = 0;                   // type "C" amounts of the period (M1CASHPD)
    long double everyperioddedns = 0;              // deductions of codes taken every period
    long double zwgmedical = 0, usdmedical = 0;    // type "M" deductions
    long double m3othernec = 0;
    long double usddeductible = 0;                 // US$ before-tax deductions of a two-currency employee
    long double pensiontypetotal = 0;              // types "P" and "N" in ZWG
    std::array<int, 21> savedcode{};               // the slots as the walk found them (1..20)
    std::array<double, 21> savedamt{}, slotusd{}, slotzwg{};
    TextTable<21> slotdesc{};
    TextTable<191> clearletters{};       // D1CLEAR of codes 1..190 for the slot walk
    QString firstlessmark = QStringLiteral("N");   // checklessrows: "Y" when the first QVLESS row has an amount
    // Pension expected for the year (the contribution steps give the period's pension and the extra)
    long double p2exppension = 0;
    // Severance: inputs (brought forward from the year, of the period) and its parts
    long double p2ytdsever = 0, p2ytaxfrees = 0;
    long double p2yearsever = 0;
    // Medical expenses of the tax year: in the PAYE currency, and by month in ZWG and US$ (1..12)
    long double p2ymedexp = 0, p2cmedexp = 0, p2medexp = 0;
    long double medexpyear = 0, medexpperiod = 0;  // running totals: the year's, the period's
    std::array<long double, 13> medexpmonth{}, medexpmonthzwg{}, medexpmonthusd{};
    long double medexpperiodzwg = 0, medexpperiodusd = 0;
    // Loans: registers of the loan in hand and totals of the employee (loans.h)
    QString loanno, loanacnt, loantype = QStringLiteral("N"), loanusd = QStringLiteral("N");
    int loancode = 501;
    long double loanamt = 0, loanbal = 0, loanrepay = 0, loanrepayread = 0, loanpaid = 0, loanmovement = 0;
    long double loanpcent = 0, loaninterest = 0, loanrowamount = 0, loanconvbal = 0;
    // Set by the run's loan step while it works out the loans of an employee in both currencies
    // whose pay of the period is all in US$: his local-currency loans are then repaid from his US$
    // pay at the period's cross rate (b215calculateinterest).
    bool loansfromusdpay = false;
    QString loanlastdate, loanhastrans = QStringLiteral("N"), loanpaidup = QStringLiteral("N");
    QString loantrantype, loantrandesc;            // the transaction b218writeloantran writes
    long double loanbaltotal = 0, loanrepaytotal = 0, usdloanbaltotal = 0, usdloanrepaytotal = 0;
    long double loannegtotal = 0, loanintyear = 0, loaninttotal = 0;
    int loanswithbal = 0, loandedncount = 0, loanbalcount = 0;
    QString anyloans = QStringLiteral("N");
    // The payslip's ten loan lines (1..10): code, loan, repayment and balance after it
    struct LoanLine {
        int code = 0;
        QString loanno;
        double repay = 0, balance = 0;
    };
    std::array<LoanLine, 11> loanlines{};
    // Split costs of the employee (f207addmcost): the list, its totals and the row in hand
    struct SplitCost {
        QString cost;
        double amount = 0, totaltime = 0, hours = 0, ot1 = 0, ot2 = 0;
    };
    static constexpr int kMaxSplitCosts = 20;
    std::array<SplitCost, kMaxSplitCosts + 1> mclist{};    // entries 1..mccount
    int mccount = 0;
    QStringList mcleftout;                          // cost centres with time beyond the list
    double mctotaltime = 0, mchourstotal = 0;
    std::array<double, 8> mccoltotals{};            // overtime column totals 1..7
    QString mcfirstcost, mcowncost = QStringLiteral("Y");
    double mchours = 0, mcamt = 0;
    std::array<double, 8> mcot{}, mcotamt{};        // columns 1..7
    long double mcotrate = 0, costrate = 0;
    QString taskrate = QStringLiteral("N");
    // Daily costs
    double dcostamt = 0, dcostqty = 0;
    int dayno = 0;
    QString anydcost = QStringLiteral("N");
    std::array<double, 8> dailycols{};              // column 0 and columns 1..7 of the daily walk


    // ---- earnings pass (earningspass.h): the line in hand, the payslip line table, the totals -----
    struct EarnLine {
        int code = 0;
        double amount = 0, quantity = 0, zwg = 0, usd = 0;
        QString desc, shortdesc, type;
    };
    std::array<EarnLine, 21> earnlines{};      // payslip line table, lines 1..20
    int linenumber = 0;                        // lines used so far
    int curslot = 0, curcode = 0;              // the line in hand: its slot and code
    double curamount = 0, curqty = 0, curzwg = 0, curusd = 0, curvalue = 0;
    QString curflag, curtype;                  // its currency flag and type letter
    bool curvalued = false;                    // the line value was set by the pricing
    // overtime, transport, housing and automatic-allowance totals of the allowance record
    double ot1amt = 0, ot1hours = 0, ot2amt = 0, ot2hours = 0, transportamt = 0, housingamt = 0;
    double autoallow1 = 0, autoallow2 = 0;
    // leave and time figures of the period
    double lveallowdays = 0, cashlieudays = 0, periodbackpay = 0, timefromlines = 0, m3nettime = 0;
    QString code7mark = QStringLiteral("N"), sepbonusmark = QStringLiteral("N");
    // earnings totals of the period (named by the record field or the figure that reads them)
    double p2rtgsallow = 0, p2nstirreg = 0, p2ben = 0, p2nstallow = 0;
    double t1allows = 0, t1nstben = 0, usdregben = 0, usdregearn = 0, usdregallow = 0;
    // t1usdallows: the US$ part of t1allows (the lines an employee paid in both currencies is paid
    // in US$, which his local gross leaves out)
    double t1usdallows = 0;
    double usdgrossearn = 0, usdshare1 = 0, usdshare2 = 0;
    double m3backpaysal = 0, m3usbackpay = 0, m3regzwlallow = 0, m3regusdallow = 0, m3regbothallow = 0;
    double pcentben = 0, pcentearn = 0, usdearnfigure = 0, zwgearnfigure = 0;
    // usdbonus, zwgbonus: the bonus amounts of the period in each currency (the separate allowance
    // lines give them in a separate allowance run)
    double usdbonus = 0, zwgbonus = 0, severance = 0, severancezwg = 0, severanceother = 0;
    double teachfees = 0, forecastben = 0, bothregzwgallow = 0, zwgtotal = 0;

    // ---- payslip records (payslipfields.h, payslipallow.h, payslipdedn.h, paysliplines.h) --------
    QString zwgpaytext, usdpaytext;            // payment-method texts of the two currencies (8 characters)
    TextTable<21> printdesc{};       // printed description of payslip lines 1..20
    double zwgsundryallow = 0, usdsundryallow = 0;   // earnings that found no payslip line
    double extraoverflow = 0;                  // a further deduction overflow sum of the payslip step
    double roundallow = 0;                     // the net-pay rounding of the period placed on the payslip
    // ---- employee dates of the run (rundates.h) --------------------------------------------------
    QString startletter, leaverletter;         // month letter "a".."l" of a start in the tax year / of leaving ("u" another year)
    double lvetakenvalue = 0;                  // value of the leave taken (leavetakenvalue)

    // ---- net pay rounding, payment analysis and coinage (netrounding.h, netpayment.h) -----------
    long double netrounding = 0;               // local-currency rounding of the period
    long double usdrounding = 0;               // US$ rounding
    long double usdroundzwg = 0;               // its ZWG equivalent (percentage split rounded down)
    std::array<int, 8> coincount{};            // coinage of the employee: denominations 1..7
    std::array<double, 8> coinamt{};
    double coinrem = 0;

    // ---- write-back: master, money and pay-master records (writeback.h, paymasterrecord.h) ----
    long double insurable = 0;                 // NSSA insurable earnings of the period (M2WGROSS)
    double lastgross = 0, lastsalary = 0;      // T1GROSS / T1SALARY of the last updated period (readlastgross)
    long double bankamtbefore = 0;             // M1BANKAMT as the walk found it
    long double coinagenet = 0;                // net pay to the cent, the amount the coinage analyses

    // ---- month-to-date record (mtdrecord.h): the working values, cleared for every employee ------
    struct MtdValues {
        long double pensione = 0, pensionc = 0;                    // scaled to the periods covered
        long double nssae = 0, nssac = 0, nssai = 0, nece = 0, necc = 0, unionamt = 0, savings = 0;
        long double medaide = 0, medaidc = 0, medaiddep = 0;        // scaled to the periods covered
        long double ytdmedaide = 0, ytdmedaidc = 0;                 // the year's, this period included
        long double usdytdmedaide = 0, usdytdmedaidc = 0;
        long double medexpperiod = 0, medexpyear = 0;
        long double fune = 0, func = 0;                             // scaled to the periods covered
        long double pension2e = 0, pension2c = 0;
        long double rate = 0, salary = 0, gross = 0, net = 0, totdedns = 0, paye = 0, dedns = 0, odedns = 0;
        long double cdedns = 0, aids = 0;
        long double negall = 0, negbf = 0, roundbf = 0, roundall = 0;
        long double mandev = 0, stds = 0, usdmandev = 0, usdstds = 0;
        long double mandevbase = 0, stdsbase = 0, usdmandevbase = 0, usdstdsbase = 0;
        long double wcifamt = 0, wcif = 0, usdwcifamt = 0, usdwcif = 0;   // WCIF pay and levy
        long double fdsearnings = 0;                                // final-FDS earnings plus the bonus
    };
    MtdValues mtd;

    // ---- US$ PAYE of two-currency staff: severance in the year's US$ income ----------------------
    // The taxable severance of the year that the severance step adds to the US$ income of the year
    // (P2TOTUSD, P2YTDNINCOME); the US$ share and the bonus exemption, which form those figures
    // afresh later, add it again.
    long double usdincomesever = 0;
};

PayRun& payrun();
PayEmployee& payemp();
// A fresh set of employee registers (the run calls it before each employee).
void clearPayEmployee();

} // namespace qv
