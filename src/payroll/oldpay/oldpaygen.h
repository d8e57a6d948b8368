#pragma once
// The old pay generation: the earlier pay-run engine kept beside the pay generation, reached from
// Pay Run > Useful Extras > Old Pay Generation. Its screen (screens/payroll/qvoldpaygenscr.h) sets
// the switches of OldPayRun and calls startOldPayGeneration().
//
// A run is one transaction in the pay generation's run frame (runInPayFrame): the set-up and the
// start checks run inside it, so a refused start writes nothing; a full run holds the company's
// major-run lock and owns the period. Every failure is listed (employee and reason) and rolls the
// whole run back; the pay-generated flag and the screen's "done" mark follow only a commit.
//
// The calculation of one employee, his records and the totals after the last employee are routines
// of the run that are installed by name (installOldPayStep); a routine that is not installed stops
// the run at that point with nothing kept.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace qv {
struct Context;
}

namespace qv::oldpay {

struct OldPayRun {
    // ---- set by the screen before the run -----------------------------------------------------
    bool fullrun = true;                         // false: Monetary PAYE Calc, the one employee runempno
    bool basicfromnet = false;                   // never set by the screen
    QString runempno;
    QString payslipname;                         // cmbpayslipflag ("" keeps p7flag68)
    QString mandev = QStringLiteral("No"), stds = QStringLiteral("No"), otherjob = QStringLiteral("No");
    QString lastendday;                          // dtpendday as "dd/mm/yyyy" ("" keeps p7lastendday)
    // "C" the current period (the menu's run); "P" a period already updated: the payslip lines and
    // the short month-to-date update in place of the full one. No screen starts the run with "P".
    QString callmode = QStringLiteral("C");

    // ---- run state -------------------------------------------------------------------------------
    QString runopen = QStringLiteral("N"), runcompleted = QStringLiteral("N");
    int readcount = 0, reccount = 0, currentstaff = 0, staffindb = 0;
    int currentcount = 0;                        // current employees calculated so far (the earnings step)
    int semester = 1, taxsemester = 1;
    QString taxsemkey = QStringLiteral("1");
    double maxpension = 0;
    int companypdaysleft = 0;                    // the company's pays left; each employee starts from it
    double periodrate = 1;
    // The pay-point list: 1-based (entry 0 unused), 999 among them at totalpptindex.
    QStringList pptcodes{QString()}, pptnames{QString()};
    int totalpptindex = 0;
    QString lastppt;
    bool pptunnamed = false;
    std::vector<int> onleave, starters, leavers, absents;   // per list position
    int companyonleave = 0;
    // Carried-forward gross and net of the last updated period (QVCOTOTS), per list position and
    // for the company, in the period's currency, in US$ and in local currency.
    struct BroughtForward {
        double gross = 0, net = 0, nstgross = 0, nstnet = 0, zwlgross = 0, zwlnet = 0;
    };
    std::vector<BroughtForward> pptbf;
    BroughtForward companybf;
    // The per-code control totals of each list position (codes 0..420).
    struct CodeTotals {
        std::array<long double, 421> amount{}, quantity{}, usd{}, employer{}, usdemployer{};
        std::array<int, 421> count{};
    };
    std::vector<CodeTotals> codetotals;
    // Cash analysis: the note values, per list position ten count and ten amount slots, the
    // company's ten slots and three sums.
    std::array<int, 7> notevalues{{100, 50, 20, 10, 5, 2, 1}};
    std::vector<std::array<int, 10>> cashcount;
    std::vector<std::array<long double, 10>> cashamount;
    std::array<long double, 10> companycash{};
    std::array<long double, 3> cashsums{};
    int finalpaycount = 0;                       // employees on their final pay day, and the last one
    QString finalpaylast;
    bool monthendrun = false;                    // the month-end run of a weekly or fortnightly payroll
    int weekofmonth = 0;                         // the current week of the month (0: none)
    std::array<int, 423> dednclass{};            // class 1..5 of a deduction code below 120: the week
                                                 // of the month a weekly payroll takes it
    std::array<QString, 423> dednclear{};        // the clear letter of every deduction code
    // The per-code deduction totals of each list position, and its total deductions (local, US$).
    std::vector<CodeTotals> dedntotals;
    std::vector<long double> pptdedns, pptusddedns;
    std::vector<long double> pptemployer, pptusdemployer;   // employer contributions, local and US$
    std::array<QString, 423> bonusfree{};        // the tax-free bonus mark of each allowance code
    QString bonusfreecomp;                       // the company they are of
    long double cashadvances = 0;                // the run's cash advances
    long double miningpension = 0;               // the company's mining pension levy
    // The roundings of the run per list position: local, US$ up, US$ down, and the local "Round Up"
    // of a US$ rounding down in the percentage split.
    struct RoundTotals {
        int count = 0;
        long double total = 0;
    };
    std::vector<std::array<RoundTotals, 4>> roundings;
    long double carriedneg = 0;                  // negative nets carried forward in the run
    // The payment analysis per list position: gross and net, the local payment groups (localPayGroup),
    // the US$ methods (cheque, cash, transfer), the notes and coins.
    struct PayAnalysis {
        long double gross = 0, net = 0;
        std::array<int, 7> count{};
        std::array<long double, 7> total{};
        std::array<int, 3> usdcount{};
        std::array<long double, 3> usdtotal{};
        std::array<int, 8> coins{};
        std::array<long double, 8> coinvalue{};
    };
    std::vector<PayAnalysis> payanalysis;
    std::array<int, 8> statusncoins{};
    std::array<long double, 8> statusncoinvalue{};
    long double coinremainder = 0, statusncoinremainder = 0, runnet = 0;
    // The levy bases of each list position: manpower development and standards, local and US$.
    struct LevyBases {
        long double mandev = 0, usdmandev = 0, stds = 0, usdstds = 0;
        // employees counted under each levy (levycounts)
        int mandevcount = 0, usdmandevcount = 0, stdscount = 0, usdstdscount = 0, funeralcount = 0, usdwcifcount = 0;
    };
    std::vector<LevyBases> levybases;
    std::vector<long double> pptnet, pptcashpaid;    // the period net and the cash paid (status "N") of each position
    // The US$ switch of each pay point (P1SELECTNST as e167usdinppt reads it), read once a run: the
    // walk writes no QVPPT row, and every allowance line of the code totals asks for it.
    QHash<QString, QString> pptselectnst;
    QStringList deleted;                         // employees deleted by the walk (nameless, "Total")
    QSet<QString> moneywritten;                  // employees (trimmed) whose money record the walk wrote

    // ---- the employee in hand --------------------------------------------------------------------
    QString nameok = QStringLiteral("Y"), datesok = QStringLiteral("Y");
    QString currentpost = QStringLiteral("N"), forecastyear = QStringLiteral("Y");
    QString m2curr = QStringLiteral("N"), statustext;
    QString usdpaid = QStringLiteral("N"), payemode = QStringLiteral("Z");
    int pptindex = 1;
    int leaveperiods = 0;
    double leavevalue = 0;                       // leave earned this period at the leave rate
    double stdays = 0;                           // the employee's own short-time days (0 unless set)
    double daystocost = 0;
    bool markednotpaid = false;                  // his master row marked not current and not paid (notpaid)
    // His working values were reset a moment ago (clearemployee, before its clearworkvalues step): the
    // step leaves them as they are rather than reset them a second time.
    bool workjustcleared = false;
    bool provisionchecked = false;               // the leave-provision codes checked this run
    // A full run that found no QVPAYE row of its period for the company (that tax year and period):
    // an employee's row is then there only once his own calculation wrote it.
    bool payeperiodempty = false;
    int payeemptyyear = 0, payeemptyperiod = 0;
    QString printsurname, printfirst, printgrade, printcost, printnumber;
};

// ---- medical expenses of the tax year ------------------------------------------------------------
struct MedExpRow {
    long double amount = 0;
    int year = 0, period = 0;
    bool local = false;                          // m5curr "R"
};
struct MedExpInput {
    std::vector<MedExpRow> rows;
    int taxyear = 0, period = 0, semester = 1, paysleft = 0;
    bool finalfds = false, usdpaye = false, forecast = true;
    long double rate = 1;                        // the period's rate
    QString periodmode = QStringLiteral("N");    // the run period's currency mode
    // per period of the year: its US$ mark, currency mode and semester
    std::function<bool(int)> usdperiod;
    std::function<QString(int)> modeof;
    std::function<int(int)> semesterof;
};
struct MedExpenses {
    long double cmedexp = 0, ymedexp = 0, zcmedexp = 0, ucmedexp = 0;   // p2cmedexp, p2ymedexp, p2zcmedexp, p2ucmedexp
    long double current = 0, ytd = 0;            // the current-period and year-to-date figures
    long double yearlocal = 0, yearusd = 0;      // the year's local and US$ parts
    long double medexp = 0;                      // p2medexp: what the credit uses
};

// ---- year-to-date deductions ----------------------------------------------------------------------
struct YtdDednRow {
    int code = 0, period = 0, year = 0;
    long double qty = 0, amt = 0, meddep = 0;
};
struct YtdDednInput {
    std::vector<YtdDednRow> rows;
    int taxyear = 0, taxsemester = 1;
    bool bothcurr = false, pcentsplit = false, mixedyear = false, usdonly = false;
    bool usdpaye = false, forecast = true, finalfds = false;
    QString zfinalfds;
    // per period of the viewed year: currency mode, semester, rate, the US$-pay, US$-earnings and
    // US$-tax marks
    std::function<QString(int)> mode, usdpay, usdearn, usdtax;
    std::function<int(int)> semester;
    std::function<long double(int)> rate;
    // per deduction code: type letter and US$ letter
    std::function<QString(int)> type, usdflag;
    // the short-time check of a code-96 row: its period's history row holds a net salary equal to
    // the salary
    std::function<bool(int)> salarycheck;
};
struct YtdDedns {
    long double p2ytdpaye = 0, p2zytdpaye = 0, p2nytdpaye = 0, ytdlocalpaye = 0;
    long double p2ytdpension = 0, ytdusdpension = 0, ytdlocalpension = 0;
    long double p2ytdnec = 0, ytdusdnec = 0, ytdlocalnec = 0;
    long double p2ytdnssa = 0;                   // NSSA of the earlier periods (within p2ytdpension)
    long double p2ytdmedaid = 0, p2ytdnincome = 0, p2totusd = 0;
    long double m3nece = 0, m3union = 0, m3roundbf = 0, m3medaide = 0, m3nstytdmedaide = 0, p4ytdmedaidc = 0;
    long double nstytdmedaidc = 0;               // the US$ company medical aid of the earlier periods
    long double m3fune = 0, ytdusdunion = 0, ytdusdbeforetax = 0, ytdshorttime = 0, ytdmeddep = 0;
};
// The deductions of the employee's earlier periods of the tax year: each row converted to the PAYE
// currency where its period was paid in the other, counted or passed over, and added by its code.
// p2ytdnincome and p2totusd start from the values `start` holds (the year's incomes, which US$
// short time lowers).
YtdDedns ytdDeductionsOf(const YtdDednInput& in, const YtdDedns& start = {});
// The current employee's QVYTDDEDN rows of the viewed year through ytdDeductionsOf into
// oldwork().ytdd.
void ytddeductions();

// ---- year-to-date allowances ----------------------------------------------------------------------
struct YtdAllowRow {
    int year = 0, period = 0, code = 0, seq = 0;
    long double amt = 0, qty = 0, nstamt = 0;
};
struct YtdAllowInput {
    std::vector<YtdAllowRow> rows;
    int taxyear = 0, taxsemester = 1;
    QString periodmode = QStringLiteral("N");   // the run period's currency mode
    QString payecurr = QStringLiteral("Z");
    bool usdpaye = false, forecast = true, ordinary = true, mixedyear = false;
    bool bothcurr = false, pcentsplit = false, usdonly = false, otherjob = false;
    bool paidusdyear = false;                    // the employee was already paid in US$ this year
    bool override_ = false;                      // an override of the bonus currency is in force
    bool currencyswitch = false;                 // the year's currency switch of the leave-pay mark
    // per period of the viewed year: currency mode, rate, semester, US$-period mark
    std::function<QString(int)> mode, usdperiod;
    std::function<long double(int)> rate;
    std::function<int(int)> semester;
    // per allowance code: type letter, US$ letter, exempt-bonus letter; the currency letter of a
    // code in a period ("Y", "N" or "B")
    std::function<QString(int)> type, usdflag, exemptbonus;
    std::function<QString(int code, int period)> letter;
};
struct YtdAllows {
    long double ytdtaxable = 0, m3netsal = 0, p2ytdzincome = 0, p2ytdnincome = 0;
    long double p2totzwl = 0, p2totrtgs = 0, p2totusd = 0, p2nontaxable = 0;
    long double yearlocalbonus = 0, yearusdbonus = 0, earlierlocalbonus = 0, earlierusdbonus = 0;
    long double m3roundall = 0, ytdsever = 0, teachersfees = 0, m3earnings = 0, m3ben = 0;
    std::array<long double, 201> periodlocalbonus{}, periodusdbonus{};
    bool localincome = false, usdincome = false, leavepaymark = false;
    std::vector<YtdAllowRow> deleted;            // the rows the read takes out of the table
    // the sums left for the PAYE step
    long double ytdgross() const { return ytdtaxable + m3netsal; }
    long double yearincome() const { return p2ytdzincome + p2ytdnincome; }
};
// The earnings of the employee's earlier periods of the tax year, each row converted to the PAYE
// currency and added by its code and type; half the teachers' fees (to the cent) taken off the
// taxable income.
YtdAllows ytdAllowancesOf(const YtdAllowInput& in);
// The current employee's QVYTDALLOW rows of the year through ytdAllowancesOf into oldwork().ytda;
// the 2023 rows of sequence 60 and code 100 deleted (in the run's transaction).
void ytdallowances();

// ---- PAYE deductibles and credits ----------------------------------------------------------------
struct Credits {
    // medical aid and medical expenses
    long double p2medaidded = 0, p2extramedaid = 0, p2expmedaid = 0, p2medaidcredit = 0;
    long double p2cmedexpt = 0, p2zcmedexp = 0, p2ucmedexp = 0, zmedcred = 0, umedcred = 0;
    long double cmedexp = 0, ymedexp = 0;
    // NEC and union
    long double p2nec = 0, p2extranec = 0, p2expnec = 0, expusdnec = 0;
    // pension and NSSA
    long double p2pension = 0, p2extrapension = 0, p2exppension = 0, extrausdpension = 0, p2nstpendedn = 0;
};
struct MedCreditInput {
    bool fds = true;                             // m1fds: no other job, no tax directive
    bool finalpay = false, monthly = true, monthend = false, f5 = false, finalfds = false;
    int paysleft = 0, periodsinyear = 12, monthsleft = 0;
    long double local = 0, usd = 0, other = 0;   // his local and US$ medical aid, the society's other parts
    bool convert = false;                        // 2020-2023, two currencies, taxed in US$: local parts to US$
    long double crossrate = 0;
    long double ytdmedaid = 0;
    long double cmedexp = 0, ymedexp = 0, zcmedexp = 0, ucmedexp = 0;   // the medical expenses read
    bool usdshare = false;                       // his expense credit converted at the cross rate
};
// The medical-aid and medical-expenses credits of the year into `out`.
void medicalCreditsOf(const MedCreditInput& in, Credits& out);
struct PensionLimitInput {
    int taxyear = 0;
    bool fds = true, usdpaye = false;
    long double maxpension = 0, expgross = 0;
    long double periodlocal = 0;                 // this period's deductible pension
};
// The deductible pension cut to the year's limits: p2nstpendedn (and the local figures with it).
void pensionLimitOf(const PensionLimitInput& in, Credits& out, long double& periodlocal);
// The run's routines on the employee in hand (oldwork().cred).
void medicalcredits();
void necuniondeductible();
void nssaandpension();
void extrapension();
// Of `pays` left, those the funds take nothing in: a weekly or fortnightly payroll that takes them
// at the month end only, the pays beyond the months left (the pay date's month counted); 0 for
// everyone else.
long double paysFundsSkip(long double pays);
void pensionlimit();

// ---- PAYE of the year and of the period -------------------------------------------------------------
struct PayeInput {
    long double expgross = 0, nstpendedn = 0, expnec = 0, otherdeductible = 0;
    long double ytaxfreeb = 0, utaxfree = 0, ztaxfree = 0;
    long double taxcredits = 0, medaidcredit = 0;
    long double irreg = 0;                       // the period's irregular income
    long double ytdpaye = 0, ymedexp = 0, cmedexp = 0;
    bool ordinary = true;                        // not a final FDS run and not a separate allowance run
    bool separaterun = false;
    QString bonusswitch = QStringLiteral("N");   // the separate run's bonus switch
    bool forecast = true, localonly = false;
    int ownpaysleft = 0, paysleft = 0;           // his own count (the divisor) and c2pdaysleft
    // the band tax of a taxable amount, before any rounding
    std::function<long double(long double)> bandtax;
};
struct Paye {
    long double p2taxable = 0, p2payebefore = 0, p2payeafter = 0, p2netpaye = 0, p2naids = 0;
    long double p2expregpaye = 0, p2iregpaye = 0, p2payeleft = 0, p2regpaye = 0, p2paye = 0;
    int divisor = 1;
};
// The PAYE of the employee by the forecast of the year: the band tax of the taxable income of the
// year (to the cent as the tables round it), less the credits, with the levy; the irregular income
// taxed at the margin; what is left after the year so far spread over the pays left.
Paye payeOf(const PayeInput& in);

struct MixedSplitInput {
    long double expregpaye = 0, nstprata = 0;
    bool forecast = true;
    long double zmedcred = 0, umedcred = 0;      // the local and US$ medical credits
    long double zytdpaye = 0, nytdpaye = 0;      // the year's PAYE so far by currency
    bool lastpay = false;                        // his own pays left at most 1
    QString usdearnmark = QStringLiteral("X");
    int paysleft = 0;                            // c2pdaysleft
    bool usdpart = true;                         // bothcurr, pcentsplit or usdonly
    long double crossrate = 1;
};
struct MixedSplit {
    long double nexpregpaye = 0, zimpaye = 0, localpart = 0;
    long double zpayeleft = 0, npayeleft = 0, zexpregpaye = 0;
    long double zregpaye = 0, nregpaye = 0;      // the period's PAYE: local currency, US$
    long double regpaye = 0, payeleft = 0;       // in the PAYE currency (US$)
    long double zmedcred = 0, umedcred = 0, nstprata = 0, zytdpaye = 0, nytdpaye = 0;
    bool allusd = false;                         // the last pay carried in US$ only (payemode "A")
};
// The year's PAYE of a mixed year taxed in US$ split between the currencies by the US$ share, the
// medical credits and the year so far of each currency taken off, the last pay's credits moved to
// the currency with tax left, no refund beyond what a currency deducted this year.
MixedSplit mixedSplitOf(const MixedSplitInput& in);
// The irregular PAYE split between the currencies by the US$ part of the irregular income (bases
// below 0 count as 0; nothing split without irregular income): the US$ part, and the rest in local
// currency at the cross rate.
struct IrregularSplit {
    long double share = 0, usd = 0, local = 0;
};
IrregularSplit irregularSplitOf(long double iregpaye, long double usdbase, long double wholebase, long double crossrate);

struct CurrencyShareInput {
    int taxyear = 0, semester = 1;
    bool localonly = false;
    long double crossrate = 0, nstprata = 1;     // nstprata: the share as it stands
    long double totusd = 0, totrtgs = 0, totzwl = 0;   // the year's incomes so far
    long double periodusd = 0, periodlocal = 0;  // the period's regular income by currency (after short time)
    int paysleft = 0;
    bool netofcredits = false;                   // q1flag66 not "N": the bases net of pension credits and tax-free
    long double upencred = 0, zpencred = 0, utaxfree = 0, ztaxfree = 0;
    long double irregusd = 0, irreglocal = 0;    // added with fewer than two pays left or in a final FDS run
    bool addirregular = false;
};
struct CurrencyShare {
    long double nstprata = 1, totusd = 0, totrtgs = 0, totzwl = 0;
};
// The US$ share of a mixed year taxed in US$ (p2nstprata, four decimals) by the tax year's rule;
// a year without US$ or local income keeps the share as it stands, 2019 with none gives 0.
CurrencyShare currencyShareOf(const CurrencyShareInput& in);

// The tax-free bonus mark of allowance code `code` (a1allxmas), loaded once for the company.
QString bonusFreeMark(int code);
// The run's routines on the employee in hand.
// The pay step: a current employee's PAYE (no tax directive), his gross and deductions, his net pay.
void taxandnet();
void grossanddeductions();
void expectedgross();
void periodgross();
void paye();
// What a separate allowance run taxes at the margin, in the currency of his PAYE.
long double separateIrregular();
// The employee's deductions and year to date (a current employee, after his earnings).
void deductions();
void subscriptions();

// ---- gross and deductions of the period --------------------------------------------------------------
struct GrossDednInput {
    bool normal = true, separaterun = false, finalfds = false;
    bool negativefirst = false;                  // his first deduction row is negative
    long double netsal = 0, localsal = 0, allows = 0;
    bool localsalary = false;                    // pcentsplit or q1flag57 "Y": the local salary
    bool usdpart = false;                        // bothcurr, pcentsplit or usdonly
    bool funeralusd = false;                     // bothcurr/pcentsplit with code 86 marked "Y"
    bool payeusd = false;                        // payecurr not "Z"
    int multiplier = 1;                          // leave periods + 1
    long double nssae = 0, nssac = 0, broughtforward = 0, negbf = 0, usdnegbf = 0;
    long double fune = 0, func = 0;
    long double pensione = 0, pension2e = 0, nece = 0, medaid = 0, union1 = 0, union2 = 0;
    long double pensionc = 0, gratuity = 0, usdpensionc = 0, usdnecc = 0, necc = 0, medaidc = 0;
    // The employee's US$ statutory deductions of a both-currency or split employee, each a US$ line
    // of his payslip: they come off his US$ net (and are among his deductions, not his local ones).
    bool usdsplit = false;                       // bothcurr or pcentsplit
    bool usdstatutory = false;                   // usdsplit with q1flag41 "N": NSSA, NEC and medical aid
    long double usdnssae = 0, usdnece = 0, usdpensione = 0, usdmedaid = 0;
    bool monthly = true;                         // monthly pay or the month-end run
    bool f2 = true, f3 = true, f4 = true, f5 = true;   // the company's switches are "N" (taken every pay)
};
struct GrossDedn {
    long double gross = 0, dedns = 0, usddedns = 0, employer = 0;
    bool cleared = false;                        // nothing paid: the period's figures cleared
    bool untouched = false;                      // a negative first deduction: nothing done
};
// The gross of the period and the deductions and employer contributions it carries.
GrossDedn grossAndDeductionsOf(const GrossDednInput& in);

// ---- earnings ---------------------------------------------------------------------------------------
// One payslip allowance line of the employee.
struct AllowLine {
    int code = 0;
    long double amount = 0, usd = 0, quantity = 0;
    QString desc, shortdesc, kind;
};
// Where an allowance line goes among the employee's lines: its own next line, or added into the
// last line as "Other Income" (past the room of the payslip, ten lines or twenty for "T").
struct LinePlace {
    int index = 0;                               // 1-based
    bool otherincome = false;
};
LinePlace allowLinePlace(int linesSoFar, const QString& payslipType, bool otherIncomeRule);
inline const QString kOtherIncome = QStringLiteral("Other Income");
inline const QString kRerunAllowanceCodes = QStringLiteral("Please rerun with all Allowance codes < 181");
// The earnings step of the employee in hand: the money record, the slot walk, the leave due; the
// not-paid step for an employee with nothing to pay.
void earnings();
void earningslots();
void splitslot(int slot);
void slotsums(int slot);
void allowanceline(int slot);
// The time worked less short time with the leave taken (in the leave rate's unit `leaveunit`,
// converted to the time unit by the hours of a day), to the cent; 0 in a final FDS run.
long double netTimeWithLeave(long double nettime, long double leave, const QString& leaveunit, const QString& timeunit,
                             double hoursperday, bool finalfds);

struct BonusLimits {
    long double taxfreebonus = 0, limitlocal = 0, limitusd = 0;
};
// The tax-free bonus working of the employee in hand.
struct BonusWork {
    BonusLimits limits;                          // the year's tax-free bonus and limits
    long double firstusd = 0, firstlocal = 0;    // first tax-free parts
    long double secondusd = 0, secondlocal = 0;  // second tax-free parts
    long double directusd = 0, directlocal = 0;  // earlier periods' shares put straight into the tax-free amounts
    long double periodfreeusd = 0, periodfreelocal = 0;   // this period's tax-free bonus
    long double pcentxbonus = 0, companion = 0, convlocal = 0, convusd = 0, left = 100;
    long double used = 0;                        // the limit the shared-out bonuses used
    long double ytaxfree = 0, ytbonus = 0, ctaxfree = 0, ctbonus = 0;   // p2ytaxfreeb, p2ytbonus, p2ctaxfreeb, p2ctbonus
    long double usdremainder = 0, irregular = 0; // the US$ tax-free rest; the irregular part of the bonus
    long double utaxfree() const { return firstusd + secondusd + directusd; }      // p2utaxfree
    long double ztaxfree() const { return firstlocal + secondlocal + directlocal; } // p2ztaxfree
    // What comes off the year's taxable income, each tax-free amount once: the tax-free bonus of
    // the earlier periods (the first parts are within it) and the earlier periods' shares of the
    // limit put straight into the tax-free amounts. This period's bonus is no part of the forecast,
    // so its tax-free parts (the second parts) take nothing off.
    // Where the year's tax-free bonus is worked from the year's bonus totals it already holds every
    // earlier period's share.
    bool fromyeartotals = true;
    long double offTaxable() const { return fromyeartotals ? ytaxfree : ytaxfree + directusd + directlocal; }
};
// The bonus routines of the run on the employee in hand (oldwork().bonus): the year's limits; the
// share of the limits earlier periods used; the tax-free and taxable bonus ("bonusworking" runs the
// two); the tax-free limit shared out over the bonuses of a mixed year ("mixedbonus"); the first
// tax-free parts in each currency.
void bonuslimits();
void bonuspercentages();
void taxfreebonuses();
void bonusworking();
void mixedbonus();
void mixedbonuspart(int period);
void bonuscurrencysplit();

// ---- net pay of a current employee ----------------------------------------------------------------
// The PAYE of the period split between the currencies (p2zpaye, p2nstpaye), with the levy each part
// holds (m3rtaids, m3nstaids: the 3/103 part of a PAYE that includes the levy).
struct PayeSplitInput {
    long double paye = 0, levy = 0;              // the PAYE of the period and the levy it holds (m2aids)
    bool zwgonly = false, usdonly = false, bothcurr = false, pcentsplit = false;
    bool usdpaye = false;                        // PAYE worked in US$ (payecurr "U")
    QString periodmode = QStringLiteral("N");
    bool directive = false;                      // tax indicator "C" or "D"
    long double taxamt = 0, nsttaxamt = 0;       // a directive's local and US$ tax
    bool separaterun = false, finalfds = false, forecast = true;
    QString zfinalfds;                           // "R": a final FDS run settling local periods
    int divisor = 1;
    long double nregpaye = 0, zregpaye = 0, niregpaye = 0, ziregpaye = 0;   // the split of the PAYE step
    long double ucmedexp = 0, zcmedexp = 0;      // the medical-expenses credits by currency
    bool addbackrule = false;                    // q1flag65 "Y" with no US$ history, not pcentsplit
    long double zytdpaye = 0;                    // the year's local PAYE so far
    long double crossrate = 0;
};
struct PayeSplit {
    long double zpaye = 0, nstpaye = 0, p5paye = 0, p2paye = 0, payenolevy = 0, levy = 0;
    long double rtaids = 0, nstaids = 0, usdtotal = 0;
    long double nstaddback = 0, zwladdback = 0;
};
PayeSplit payeSplitOf(const PayeSplitInput& in);
// A negative PAYE in one currency set against the other: a local refund limited to the local PAYE of
// the year so far; a local refund set against the US$ PAYE (never below 0); a US$ refund carried into
// the local PAYE at the cross rate.
void addBackOf(PayeSplit& s, long double zytdpaye, long double crossrate);

struct NetPayInput {
    bool zwgonly = false, usdonly = false, bothcurr = false, pcentsplit = false, greyrate = false;
    bool finalfds = false, separaterun = false;
    bool q1flag41 = false;                       // "Y": the other deductions are not taken off the local net
    double days = 0;
    long double t1allows = 0, septotal = 0, pcentsum = 0, p2ben = 0, localben = 0;
    long double netsalary = 0;                   // the local net salary of the period
    long double usdgross = 0, usdearn = 0, usdirreg = 0, usdben = 0;   // t1nstgross, t1nstearn, p2nstirreg, p2nstgr
    long double dedns = 0, usddedns = 0, otherdedns = 0, usdotherdedns = 0;
    long double carriedneg = 0;                  // the negative net already carried this run for him
    PayeSplit paye;
    // the negative net carried: a normal run posting him in full, with pay
    bool carry = false;
    bool usdpaye = false;
};
struct NetPay {
    long double m3netsal = 0, m3earnings = 0, m3gross = 0, m3ben = 0;
    long double p5dedns = 0, p5odedns = 0, p5paye = 0, p5totdedns = 0, p5mnet = 0;
    long double m3net = 0, p2net = 0, p2nstnet = 0, m3nsttotdedns = 0;
    long double m2negall = 0, m3nstnegall = 0, usddedns = 0;
};
// Steps 2 to 7, 9 and 11 of the net pay (the roundings come between, from the run).
NetPay netPayOf(const NetPayInput& in);
// The run's net-pay step of a current employee: the PAYE split, his net in each currency, a negative
// net carried forward (rows 97/117 and 409 of the deduction totals), the local and US$ roundings.
void netpay();
// The roundings of the old run: the shared arithmetic (netrounding.h), the run's own counts and
// lines. Their results stay in oldwork().roundall / uroundall.
void roundnet();
void roundusdnet();
// ---- the payslip's earnings side ------------------------------------------------------------------
// One earnings slot as the payslip allowance record places it: on both sides (a local and a US$
// column, the US$ code the twin, 95 keeping 95), on the local or the US$ side, or plainly in the
// next local column.
enum class AllowWay { TwoColumn, Local, Usd, Plain };
struct AllowSlotIn {
    int code = 0;
    long double amount = 0, righthalf = 0, quantity = 0;
    QString text;
    AllowWay way = AllowWay::Plain;
};
struct AllowColumn {
    int code = 0;
    long double quantity = 0, amount = 0;
    QString desc;
};
struct AllowColumns {
    std::array<AllowColumn, 21> col{};           // 1..20
    bool localsundry = false, usdsundry = false;
};
inline const QString kOldSundryAllow = QStringLiteral("Sundry Allow");
inline const QString kOldSundryUsd = QStringLiteral("Sundry US$");
inline const QString kOldPayallowError = QStringLiteral("Payallow Posting error Employee Number ");
// Local items in columns 1 to 10 (more than ten: the first nine, the rest summed in column 10 "Sundry
// Allow"), US$ items in 11 to 19 (more than nine: the first eight, the rest in 19 "Sundry US$").
AllowColumns allowColumnsOf(const std::vector<AllowSlotIn>& items);
// The payslip text of each earnings slot; the payment-method texts; the payslip allowance record.
void paymethods();
void earningtexts();
void postpayallow();

// ---- the payslip's deduction lines ----------------------------------------------------------------
struct DednLine {
    int code = 0;
    long double amount = 0;
    QString text;
    bool usdpay = false;   // a local code's line taken off his US$ pay: a US$ line of the payslip
};
// How a line is made: always; only while the line count is within the limit (else into the sundry
// total); only with the code switch on (else totals only); both.
enum class LineRule { Always, Limit, CodeSwitch, CodeSwitchLimit };
struct DednLines {
    std::array<DednLine, 21> line{};             // 1..20
    int next = 1, used = 0, limit = 10;
    bool codeswitch = false;
    long double sundry = 0;                      // what did not fit ("Other Dedns")
    // Adds a line by its rule; `counted` counts it against the limit. A line that would pass the
    // twentieth goes to the sundry total: the payslip has no column for it.
    void add(const QString& text, int code, long double amount, LineRule rule, bool counted);
};
// The line limit of the payslip: 20 with US$ figures in a two-currency pay, else 5 (p7flag96 "Y"), 13
// (p7flag68 "P"), 10 (layout neither "Y" nor "M") or 6.
int dednLineLimit(bool usdfigures, const QString& p7flag96, const QString& p7flag68, const QString& layout);
// The local rounding of the net of an employee with US$ pay, shown on the payslip's earnings side:
// in the first of slots 1 to 6 without an amount, else in the sundry allowance. Returns the slot
// (0: the sundry allowance). `amounts` holds the amounts of slots 1 to 6 (entry 0 unused).
int roundAllowSlotOf(const std::array<double, 7>& amounts);
inline const QString kRoundAllow = QStringLiteral("Round Allow");
// The employee counted once under each levy he pays (pay point and company row): the manpower
// development base and US$ base under p7flag37 "Y", the standards levy under p7flag57 "Y" (its US$
// one also with q1flag63 "Y"), the funeral employer share, the US$ WCIF.
void levycounts();
// The payslip deduction lines of the employee and the statutory deductions in his pay point's and the
// company's totals (employee and employer shares, US$ items also in the US$ totals).
void deductionlines();

// The payslip deduction record's columns: local items from column 1, in two-currency pay US$ items
// from column 11; an item that finds no column (past 20, or one the other side holds) and the lines'
// sundry total go to "Other Dedns", in the column after the line limit and never past column 20.
struct DednEntry {
    int code = 0;
    long double amount = 0;
    QString text;
    bool usd = false;                            // on the US$ side
};
struct DednColumns {
    std::array<DednLine, 21> col{};              // 1..20
    std::array<bool, 21> usdside{};
};
DednColumns dednColumnsOf(const std::vector<DednEntry>& entries, int limit, long double sundry);
inline const QString kOtherDedns = QStringLiteral("Other Dedns");
// The payslip deduction record (QVPAYDEDN) of the employee: his deduction columns, leave and loan
// balances and the bank details of whoever receives his pay; with the pre-printed layout three more
// lines on the payline record. A record that cannot be written fails the run.
void postpaydedn();
// The payline record (QVPAYLINE) of the twenty-allowances layout and of the short layouts.
void paylinerecord();

// ---- posting of the employee ------------------------------------------------------------------------
// The bank amount (m1bankamt) of an employee who receives net pay: a full run, which started every
// receiver at 0, adds his net to what is stored; a one-employee run works it out afresh from his net
// and the nets of those paid into him.
long double receiverBankAmount(bool fullrun, long double stored, long double net, long double othersnet);
// A full run's receivers of net pay start at a bank amount of 0 (p7flag99 "Y").
void clearbankamounts();
// The write-back of the employee: a current one's month-to-date record, master row, pay-master and
// money records, another's status fields and pay-master record.
void writeback();
void postmaster();
// A current employee posted in full: the write-back, his pay point's counts and QVCOTOTS
// accumulators, the cost-centre payslip.
void postemployee();
// The month-to-date contributions of a normal run: pension, medical aid and funeral for every period
// the pay covers (leave periods + 1); a company not paid monthly carries a switched contribution
// (c2f2 pension, c2f3 NEC, c2f4 union, c2f5 medical aid "Y") only in its month-end run. Nothing
// outside a normal run.
struct MtdContributionInput {
    bool normal = true, monthly = true, f2 = false, f3 = false, f4 = false, f5 = false;
    int leaveperiods = 0;
    long double pensione = 0, pensionc = 0, medaide = 0, medaidc = 0, medaiddep = 0, fune = 0, func = 0;
    long double nece = 0, necc = 0, union1 = 0;
};
struct MtdContributions {
    long double pensione = 0, pensionc = 0, medaide = 0, medaidc = 0, medaiddep = 0, fune = 0, func = 0;
    long double nece = 0, necc = 0, union1 = 0;
};
MtdContributions mtdContributionsOf(const MtdContributionInput& in);
// The employer-side figures of the month: the month salary by pay basis, the local leave pay, WCIF,
// and the manpower-development (base / 100) and standards (base / 200) levies in each currency.
struct MtdLevyInput {
    bool pcentsplit = false, bothcurr = false, single = true, splitsalary = false;   // splitsalary: q1flag57 "Y"
    bool normal = true, finalfds = false, separaterun = false, etypeN = false;
    bool mandevon = false, stdson = false, usdstdsbase = false;   // p7flag37, p7flag57 not "N"; q1flag63 "Y"
    bool pensionmonth = true, medaidmonth = true;                 // employer pension / medical aid in this pay
    bool sepbonus = false;
    long double netsal = 0, usdsal = 0, usdshort = 0, rate = 0, usdrate = 0, days = 0;
    long double backpay = 0, usdbackpay = 0;
    long double gross = 0, ben = 0, total = 0, totalben = 0, usdgross = 0, usdben = 0;
    long double pensionc = 0, pension2c = 0, medaidc = 0, nssac = 0, bonus = 0;
    long double wcifrate = 0, crossrate = 0;
    // A separate allowance run's award in each currency: the local award and the US$ award.
    long double sepaward = 0, usdsepaward = 0;
};
struct MtdLevies {
    long double salary = 0, usdsalary = 0, zwllvepay = 0;
    long double wcifamt = 0, wcif = 0, usdwcifamt = 0, usdwcif = 0;
    long double mandevbase = 0, usdmandevbase = 0, stdsbase = 0, usdstdsbase = 0;
    long double mandev = 0, usdmandev = 0, stds = 0, usdstds = 0;
};
MtdLevies mtdLeviesOf(const MtdLevyInput& in);
// The month-to-date record (QVMTD) of a current employee, then his payment totals.
void postmtd();
// The short month-to-date update of a run for an updated period (call mode "P"): the period's
// salary, gross, deductions, PAYE and net (the net the gross less those deductions), earnings,
// benefits, the contributions as the full record takes them, rounding, funeral and the names, on
// his row (made when he has none); the rest of the row stays.
void postshortmtd();
// His pay in rows 0 (net salary), 100 (US$ salary), 408 (US$ benefits), 409 (allowances), 410 (gross)
// and 411 (gross and benefits) of his pay point's and the company's code totals; the right-hand
// sides of rows 410 and 411 (what the gross leaves after the deductions of row 409) set again.
void paymenttotals();
// ---- payment of the employee ----------------------------------------------------------------------
// The group of the pay point's payment analysis a local payment method counts in: 0 a transfer of a
// net over the company's limit (p7minbank), 1 "Y"/"S"/"N", 2 "B", 3 "E", 4 "T"/"M"/"Z", 5 any other
// transfer, 6 cash or cheque.
int localPayGroup(const QString& method, bool overlimit);
// Cash in notes and coins 100, 50, 20, 10, 5, 2, 1: in Zimbabwe from the note p7flag69 names ("A" 100,
// "B" 50, else 20), elsewhere from the first; the remainder to the cent.
struct CoinBreakdown {
    std::array<int, 8> count{};
    std::array<long double, 8> value{};
    long double remainder = 0;
};
CoinBreakdown coinsOf(long double amount, const QString& country, const QString& p7flag69);
// The coinage of `amount` into the run's totals and the employee's QVCOIN row.
void coinage(long double amount);
// How each currency's net is paid and its transfers posted; the payment analysis of his pay point;
// the coinage of cash pay.
void paymentanalysis();
void paymethod();
// The method his local net is paid by: cash for an employee without an account (unless the
// settings pay him into another employee's account) and for mobile money without a cell number,
// else his own method. The payment step pays him so, and his payslip names it.
QString paidbymethod();
// The names and ID of whoever receives the transfer: the payee read with him, else his own.
void payeedetails();
void oldposttransfer();
// Net pay paid to another employee: the payee's joint record read into the joint fields (paymethod
// then pays this net into his bank amount); a payee who pays someone else himself stops the run.
void payothermaster();
inline const QString kPaidToSomeoneElse =
    QStringLiteral(" has his Net Pay paid to someone else. Please correct and Rerun the Pay Generation");

// The money record (QVMONEY) of a current employee: his running figures for the next period.
void postmoney();
// The pay-master record (QVPMASTER) of the employee in a full run (none for "99999"), located by his
// pay point whatever its case, else inserted.
void postpmaster();
// The employee's own gross of the last updated period (QVTRAN), 0 without one or for "Zam".
long double lastGrossOf(const QString& comp, const QString& number, int taxyear, int period, const QString& country);


// After the pay step: an employee with nothing to pay marked not paid; for one posted in full his
// payment method and rounding, his PAYE working record and his payslip deduction lines.
void prepaye();
// The PAYE working record (QVPAYE) of the employee, rebuilt whole; a row that cannot be written
// fails the run.
void postpaye();
// The local irregular income of the PAYE record (P2rtgsirreg): in a separate allowance run of pay in
// both currencies with US$ earnings lines under the separate-bonus switch "X", the run's bonus less
// its US$ bonus with the run's other irregular allowances; otherwise the local irregular allowances.
struct RtgsIrregularInput {
    bool separaterun = false, bothcurr = false;
    int usdlines = 0;                            // his earnings lines with a US$ amount
    QString sepbonus;                            // c2sepbonus
    long double bonus = 0, usdbonus = 0, otherirreg = 0, localirreg = 0;
};
long double rtgsIrregularOf(const RtgsIrregularInput& in);
// The tax-free bonus amounts converted at the period's rate (p2otherxbonus, M3OTHERTAXFREE): both
// currencies, or the local one alone.
long double otherTaxFreeOf(const BonusWork& b, bool localonly);
// The bonus of the first semester (p2fbonus): the earlier periods' of semester 1 and this period's
// when it is in semester 1.
long double firstSemesterBonusOf(const YtdAllows& y, const std::array<int, 201>& periodsemester, int period, long double thisbonus);
// The cumulative band taxes 1..8 of the saved band split (1..5 in the five-band year 2006), with the
// 2008 adjustment of the seventh by the tax table's semester key and p7flag21.
std::array<long double, 9> cumulativeBandTaxes(const std::array<long double, 12>& bandtax, int actyear, const QString& semkey,
                                               const QString& p7flag21);

// The working values of the employee in hand, in extended precision, cleared for each employee
// (clearemployee). The steps of the run add into them; the records are written from them.
struct OldWork {
    // Each member starts from its own initializer: an employee's fresh working values are made
    // without first zeroing the whole record (some twenty kilobytes) as a value-initialised
    // aggregate would be. Every member here and in the records it holds has an initializer.
    OldWork() {}
    // ---- the earnings slot in hand (the slot walk and the valuation of its line) ----------------
    int slot = 0;                                // 1..20
    double linelocal = 0, lineusd = 0;           // its local line amount and its US$ part
    // ---- earnings ---------------------------------------------------------------------------------
    long double t1allows = 0, t1nstgross = 0, m3nstallow = 0;
    long double p2bonus = 0, t1usdbonus = 0, localbonus = 0;   // the period's bonus, US$ and local
    long double p2irreg = 0, otherirreg = 0;     // irregular income; irregular allowances but bonus
    long double p2nstirreg = 0, p2rtgsirreg = 0, splitusdirreg = 0;
    long double septotal = 0, localseptotal = 0; // the separate run's allowance totals
    // Paid an award in a separate allowance run, in either currency: a bonus of the period (local
    // or US$), or the run's allowance in its totals, where an employee paid wholly in US$ or by a
    // percentage split has his award (the pay-master row's separate-bonus mark, which the pay
    // update files the run by, and the standards levy's base of the run).
    bool separateaward() const { return localbonus != 0 || t1usdbonus != 0 || septotal != 0 || m3nstallow != 0; }
    bool bonusinrun = false;                     // a bonus or irregular income in a separate run
    long double leavepay = 0;                    // the period's leave pay, less what the lines value
    long double leavepaylines = 0, usdleavepaylines = 0;   // the leave-pay lines ("L") valued: in all, their US$ part
    bool leavepaymarker = false;                 // set once the slot walk has valued his leave and time
    long double cashlieudays = 0, overtimehours = 0;
    std::array<QString, 21> slotdesc{}, slotshort{};   // descriptions of the lines the run makes
    // ---- short time (the month-to-date working) ---------------------------------------------------
    long double mtdlocalst = 0, m3nststamt = 0, m3stqty = 0, t1stamt = 0;
    // ---- deductions ---------------------------------------------------------------------------------
    long double m1dedns = 0, m3cdedns = 0, t1rtdedns = 0, t1nstdedns = 0, t1penue = 0;
    long double t1usdnssae = 0, t1usdnece = 0, t1nstmedaide = 0, t1umedaiddep = 0;
    long double t1usdunion = 0, usdunion2 = 0;
    long double usdshare = 0;                    // the US$ share of the employee's pay
    // ---- arrears (pay-point totals and the payslip) ----------------------------------------------
    long double takehome = 0;                    // the period's take-home pay
    double arrearsbal = 0, paidnow = 0, outstbal = 0, broughtforward = 0;
    // ---- PAYE bands (slots 1..11; 9 to 11 stay 0) -------------------------------------------------
    long double taxamount = 0;                   // the amount the PAYE step hands the band split
    std::array<long double, 12> bandamt{}, bandtax{}, savedbandamt{}, savedbandtax{};
    long double bandtotal = 0, firstrate = 0, toprate = 0;
    // ---- medical expenses of the tax year -----------------------------------------------------------
    MedExpenses medexp;
    // ---- deductions: the first deduction negative, other deductions, the deduction lines' texts ----
    QString negdedn = QStringLiteral("N");
    long double usdotherdedns = 0, localotherdedns = 0;
    std::array<QString, 21> dednslotdesc{};
    QString payslipkind;                         // the employee's payslip layout ("M" writes no loan figures)
    // ---- severance pay and the income totals by currency ------------------------------------------
    long double periodsever = 0, ytdsever = 0;  // this period's severance pay, the earlier periods'
    long double ytsever = 0, ytaxfrees = 0;      // the taxable and tax-free parts (p2ytsever, p2ytaxfrees)
    long double totzwl = 0, totrtgs = 0, totusd = 0;   // income totals by currency (p2totzwl, p2totrtgs, p2totusd)
    // ---- the year so far ----------------------------------------------------------------------------
    // ---- the money record ------------------------------------------------------------------------------
    long double medaiddedn = 0, usdmedaiddedn = 0, medaidtotal = 0;   // own + dependants; US$; all shares
    long double negallow = 0;                    // negative allowance
    long double roundbf = 0;                     // the local rounding brought forward the lines use
    int periodscovered = 1, paysleftfigure = 0;  // leave periods + 1; the pays left of the forecast
    QString whichunion = QStringLiteral("A");
    // ---- current deductions ---------------------------------------------------------------------------
    long double totaldedns = 0, cashpaid = 0;    // total deductions; cash paid (p5cashpd)
    long double localmedaid = 0, usdmedaid = 0;  // medical-aid deductions by currency
    long double necdeductible = 0, othernec = 0, localbeforetax = 0, pensiontype = 0;
    std::array<long double, 21> stageamt{};      // the payslip deduction record's staging lists
    std::array<int, 21> stagecode{};
    Credits cred;                                // deductibles and credits of the PAYE
    // ---- the earnings step -------------------------------------------------------------------------
    std::array<AllowLine, 21> lines{};           // payslip allowance lines 1..20
    int linecount = 0;
    long double p2ben = 0, localben = 0, p2nstgr = 0, usdregben = 0, usdirregben = 0;
    long double t1nstearn = 0, usdearnextra = 0, backpayusd = 0, backpaylocal = 0;
    long double rtgsallow = 0, pcentsum = 0, usdallowsum = 0, localallowsum = 0, pcentusdirreg = 0;
    long double taxfreebonus = 0, localtaxfreebonus = 0, taxablebonus = 0;
    long double usdbonusfree = 0, usdbonustaxable = 0, localbonusfree = 0, localbonustaxable = 0;
    long double usdbonusnotn = 0, localbonusnotn = 0;   // the bonus of codes whose tax-free mark is not "N"
    BonusWork bonus;                             // the tax-free bonus working
    long double usdregincome = 0, usdregyear = 0, sundry = 0, slotdays = 0, m1backpaysal = 0;
    long double ot1qty = 0, ot2qty = 0;          // the overtime quantities of the two overtime codes
    std::array<QString, 21> slottext{};          // the payslip text of each earnings slot
    QString paytext, usdpaytext;                 // the payment-method texts, local and US$
    long double ot1sum = 0, ot2sum = 0, code6sum = 0, code14sum = 0, code19a = 0, code19b = 0, runusdallow = 0;
    long double nettime = 0;                     // the time worked less short time, before the leave
    bool overtime = false;
    // ---- gross and PAYE of the year ----------------------------------------------------------------
    long double p2gross = 0, p2ytdgross = 0, p2extragross = 0, expgross = 0;   // expgross: p2expgross
    long double regincome = 0;                   // the regular income of the period
    int forecastpays = 0;                        // the pays the forecast multiplies the period's figures by
    long double p2exppension = 0;                // the deductible pension of the year
    int divisor = 0;                             // his own count of pays left (p2dpdaysleft)
    Paye tax;                                    // the PAYE of the year and of the period
    MixedSplit mixed;                            // its split in a mixed year taxed in US$
    long double p2nstprata = 1;                  // the US$ share
    QString anypay = QStringLiteral("N");
    long double perioddedns = 0, periodusddedns = 0, employer = 0;   // the period's deductions, employer's
    long double levy = 0, directiveusd = 0, directivelocal = 0;      // the levy in his PAYE; a directive's
    IrregularSplit irregsplit;                   // p2niregpaye, p2ziregpaye
    YtdAllows ytda;                              // earnings of the earlier periods
    YtdDedns ytdd;                               // deductions of the earlier periods
    // ---- net pay --------------------------------------------------------------------------------
    PayeSplit payesplit;
    NetPay net;
    DednLines dedn;                              // the payslip deduction lines
    int roundallowslot = 0;                      // the earnings slot that shows his local rounding ("Round Allow")
    MtdLevies levies;                            // the month's levies and their bases (the month-to-date step)
    long double insurable = 0;                   // the NSSA insurable gross of the money record (m2wgross)
    long double upencred = 0, zpencred = 0;      // the year's US$ and local pension credits of the US$ share
    long double wcif = 0, wcifamt = 0;           // the month's WCIF and its base (the month-to-date step)
    long double roundall = 0, uroundall = 0, uroundlocal = 0;   // m2roundall, m2uroundall; a US$ rounding down's local value
    bool usdpayment = false, localpayment = false;  // the payment markers
    long double usdirregbonus = 0;               // the US$ parts of his irregular bonus lines (in p2nstirreg too)
};
OldWork& oldwork();

OldPayRun& oldrun();
// A fresh run state (the screen opening).
void resetOldRun();

// ---- routines of the run provided elsewhere ---------------------------------------------------------
// Installs (or removes, with an empty function) the routine of a named step of the old run.
void installOldPayStep(const QString& name, std::function<void()> routine);
// Calls the routine installed under `name`; one not installed stops the run (PayStepMissing).
void runOldPayStep(const QString& name);
// The names the run calls, in the order it meets them.
QStringList oldPayStepNames();

// ---- rules (no database) ------------------------------------------------------------------------

inline const QString kSetIntermarketRate = QStringLiteral("Please set the Intermarket Rate in Start of Pay");
inline const QString kSetAuctionRate = QStringLiteral("Please set the Auction Rate in Start of Pay");
inline const QString kNamePayPoints = QStringLiteral("Please Name Pay Points");
inline const QString kInvalidEmployee = QStringLiteral("Invalid Employee Number");
// The cross rate at or below which a run with US$ is refused: the lowest rate Start of Pay accepts,
// as pay generation refuses it (a floor above the highest rate Start of Pay accepts, 4000, left no
// US$ period this run could pay).
inline constexpr double kOldRunRateFloor = 10.0;
inline constexpr int kOldRunMaxPeriod = 120;

struct StartCheckInput {
    QString paydate, lastendday;                 // "dd/mm/yyyy"
    QString country = QStringLiteral("Zim");
    int taxyear = 0;
    QString finalfds = QStringLiteral("N"), zfinalfds;
    QString currencymode = QStringLiteral("N");  // p7flag122
    QString periodmode = QStringLiteral("N");
    QString marketrateflag = QStringLiteral("N");   // q1flag55
    double marketrate = 0, crossrate = 0, auctionrate = 0;
    bool mining = false;
    int yearupdates = 0, startperiod = 0, period = 0;
    bool costcentres = true, pptunnamed = false, fullrun = true;
    bool stoprun = false;                        // the split-cost question answered No
    QString payupdated = QStringLiteral("N");    // p7flag88
};
// The message of the first check that refuses the start; "" when it passes. A start stopped by
// the split-cost question refuses with no message: `silent` is then set.
QString startCheckMessage(const StartCheckInput& in, bool* silent = nullptr);

struct Semesters {
    int semester = 1, taxsemester = 1;
};
Semesters taxTableSemester(int taxyear, bool twosem, const QString& periodmode, const QString& paydate,
                           const QString& finalfds, const QString& zfinalfds, int periodsem);

// The largest deductible pension of the tax year in the PAYE currency ("U" US$, else local);
// `current` stands for the years the table leaves alone. From 2025 the year's cap is twelve
// months of the US$ 450 cap, for local pay at the period's cross rate as pay generation takes it.
double maxPensionOf(int taxyear, const QString& payecurr, int actyear, const QString& p7flag21, double current,
                    double crossrate);

// The pays left that the employee's PAYE works with; `companydays` is the year's figure.
int paysLeftOf(bool finalfds, const QString& forecastyear, const QString& paid, bool twosem, const QString& payecurr,
               int paymonth, int companydays);

struct StatusInput {
    QString otherjob, finalfds = QStringLiteral("N"), current, exemp = QStringLiteral("N"), absent = QStringLiteral("N");
};
struct StatusDecision {
    QString current, currentpost, m2curr, text;
};
StatusDecision currentDecision(const StatusInput& in);
// The first posting kind, read with the master row.
QString postingKind(bool finalfds, const QString& forecastyear, int paysleft, const QString& status, const QString& current);

struct Names {
    QString surname, first;
};
// Double quotes removed, the surname cut to 35 and the first name to 30 characters, each with its
// first letter a capital.
Names cleanNames(const QString& surname, const QString& first);

// Leave periods paid ahead kept (0 to 5; any other 0) and whether they count the employee as on leave.
int keptLeavePeriods(int periods);
bool countsOnLeave(int periods, int paysleft);
int dednClassOf(const QString& clear);
// The month-end switch and the current week of the month from the company's month-end value
// (c2monthend): no month end for "N" and "1" to "5"; week 1 for "1", 2 for "2" or "B", 3 for "3" or
// "C", 4 for "4" or "D", 5 for "5" or "E", else 0.
struct WeekOfMonth {
    bool monthend = false;
    int week = 0;
};
WeekOfMonth weekOfMonthOf(const QString& monthend);
// The days to cost: the period's days less the employee's short-time days, unless costing is by
// day ("D") or by month ("M"), which leaves `current`.
double daysToCost(const QString& p7flag43, double days, double stdays, double current);
// The employee's tax by his tax indicator and the AIDS levy contained in it.
struct IndicatorInput {
    QString taxind, finalfds = QStringLiteral("N");
    bool bothcurr = false;
    long double tax = 0;                         // the tax the PAYE step worked out
    long double taxamt = 0, nsttaxamt = 0;       // the directive amounts (m2taxamt, m2nsttaxamt)
    long double gross = 0, benefits = 0;
};
struct IndicatorTax {
    long double tax = 0, levy = 0;
    bool directive = false;                      // "C"/"D" in both currencies: the PAYE of each currency is
    long double usdpaye = 0, localpaye = 0;      // the directive's own
};
IndicatorTax taxByIndicator(const IndicatorInput& in);
// Severance pay of the period split into its tax-free and taxable parts against the year's
// severance so far and the tax table's low and high limits.
struct SeveranceParts {
    long double total = 0, taxable = 0, taxfree = 0;
};
SeveranceParts severanceParts(long double period, long double earlier, long double low, long double high);
// The US$ twin of an allowance code.
inline int usdTwinCode(int code) { return code + 220; }

// ---- the run ---------------------------------------------------------------------------------------

enum class Outcome { Refused, Failed, Finished };
// A start refused inside the run (its message shown, the transaction rolled back).
class RunRefusal : public std::runtime_error {
public:
    explicit RunRefusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};
// F9 (or Monetary PAYE Calc): set-up, start checks and the run, one transaction.
Outcome startOldPayGeneration();

// Steps of the run (inside its transaction), one per routine of the screen.
QString startchecks();              // "" when the run may start; else the refusal ("\x01" silent)
bool runparameters();               // false: stopped (split-cost question)
void taxtablesemester();
void loadrunlists();
void loaddedncodes();
// The overtime multipliers of split costing (columns 1 to 7: the rates of allowance codes 1, 2 and
// of the overtime codes 63 to 67).
void costrates();
void loadpptlist();
// The company's accumulators cleared, its brought-forward values read from its total row (pay
// point 999) of the last updated period when the year has updates.
void clearcompanytotals();
// Every list position's accumulators (counts, code totals, cash) cleared and its brought-forward
// values read (readpptbf).
void clearppttotals();
void readpptbf(int position);
// The bonus periods of the year marked; the cash analysis cleared.
void clearbonuslimits();
// The run's month-end switch and week of the month (weekOfMonthOf).
void weekofmonth();
// Adds a line into the code totals of list position `position` (ignored outside the list or the
// codes 0..420).
void addcodetotal(int position, int code, long double amount, long double quantity, long double usd, int count);
// Adds a deduction into the code totals of list position `position`; `indedns` also into the
// position's total deductions.
void adddedntotal(int position, int code, long double amount, long double usd, int count, bool indedns);
void selectstaff();
void clearcurrentcontrols();
void removejunkrows();
void a06emptytables();
void driver();
void doemployee();
void clearemployee();
void readmaster();
void checknames();
void readdates();
void calcemployee();
void employeestatus();
void currentdecision();
void notpaid();
void loadslots();
void taxcurrency();
// The period's short time of the basic pay kept in the month-to-date working.
void keepshorttime();
void paysleft();
void leaveandpersonal();
void onleavecount();
// Leave due of normal leave, the leave taken turned negative, the leave value (rounded to cents)
// with the value of the leave taken, and the on-leave counts.
void leavedue();
void leavevalue();
void costdays();
// The employee's and the company's funeral contributions, and his NEC deduction, as the pay run
// works them.
void funeral();
void necdeduction();
// The minimum-wage figures cleared, the grade looked up and the minimum wage applied.
void gradeandminwage();
// The gratuity as an earnings line; the service figures; automatic cash in lieu of leave.
void gratuity();
void serviceaward();
void autocill();
// Daily costing: with daily cost rows the days and salary are theirs (and, unless costing is
// weekly, the minimum-wage switch "N" and the rate 0); a positive salary makes him current.
void dailycostpay();
// Split costing: the cost lines cleared, days and salary from the month's cost rows written to the
// master row, one earnings line per overtime column with time.
void splitcostpay();
// The line of overtime column `column` (1..7): quantity times multiplier; an overtime code valued
// at the multiplier times the employee's rate, any other code at its quantity.
void oldcostline(int column, double quantity, double multiplier);
// The US$ twin (code + 220) of allowance code `code` (at most 220) made when it is missing, from
// the code's own row.
void usdtwinallowance(int code);
// The slot `slot` of a separate allowance run (its code one of the run's): its local and US$
// parts, the separate run's totals, the bonus of the period, irregular income; re-entered as an
// earning outside the percentage split.
void separaterunallowance(int slot);
// The short time of the period as earnings lines: code 3 locally, code 116 in US$.
void shorttimelines();
// The deductions of the period split into local (t1rtdedns) and US$ (t1nstdedns).
void usddeductiontotals();
// The employee's arrears balance from the history, the amount paid now and the outstanding
// balance with the period's take-home pay.
void outstandingbalance();
// The line of slot `slot` valued by the type letter of its code (leave, days, units, back-pay
// rate, overtime), or by the rate of its code; its amount, quantity and US$ amount put back.
void valueallowance(int slot);
void valuebycoderate(int slot);
// Whether a leave line valued at both leave rates keeps its US$ part in US$ (pay in both
// currencies): the line's US$ twin then carries it to his US$ pay.
bool bothLeaveParts(const qv::Context& c);
// The band split of oldwork().taxamount over the bands in force (ctx().bandwidth, bandrate; the
// year actyear; payemp().yfactor) into oldwork()'s band values, by the pay generation's walk
// (payebands.h: fractions of a cent kept, the total the published tables' figure; its band
// registers are used as scratch); savebands() keeps a copy of the split.
void taxbands();
void savebands();
// The employee's medical aid from the run's society and scheme table (own, company and
// dependants' shares, the company's cap), counting only members above 0.
void schememedaid();

MedExpenses medicalExpensesOf(const MedExpInput& in);
// The employee's medical expenses of the tax year (QVMEDEXP) into oldwork().medexp.
void medicalexpenses();

// Severance pay of the year split against the tax table's low and high limits (QVTAX of the tax
// year and semester; 0 without a row), the taxable part added to the income totals.
void severance();
// The employee's money record (QVMONEY, located on him; none: nothing read) into the run's working values and the
// pay generation's registers (payemp(): pension, NSSA, NEC, union, directive, leave, funeral,
// rounding and negative pay brought forward; the medical aid through the context's m2medaide ...).
void readmoney();
// Whether a deduction slot is taken in this pay of a payroll that is not monthly: the code's week
// of the month (0 every week) and its clear letter ("M" month end only, "U" not at month end).
bool dednTakenThisWeek(const QString& c2paid, int codeweek, int currentweek, const QString& clear, bool monthendrun);
// The split of a deduction between the currencies (the percentage split of a code marked "B"):
// the US$ part at `nstpcent` percent and the rest at the cross rate, each to the cent.
struct DednSplit {
    long double usd = 0, local = 0;
};
DednSplit dednSplitOf(long double amount, long double nstpcent, long double crossrate);
// The employee's deductions of the period (the deduction slots): tested against his flags and the
// week, split between the currencies, added to his totals and the pay point's code totals, the US$
// part of a split deduction under its twin code (code + 120); then the loans of an ordinary run.
void currentdeductions();
void deductionslots();
// The twin code (code + 120, "US$ " and the code's description) of deduction code `code`, made
// when missing; returns it.
int usdtwincode(int code);
// "Y" when the employee's first current deduction row holds a negative amount, else "N".
void negativededuction();
// Loan repayments and interest of the period: the loans worked (repayments capped, interest by
// loan type), the interest as an "Interest on Loan" deduction, the repayments in the deduction
// totals of an ordinary run, the loan figures on the employee's payslip deduction row (made when
// he has none) unless his payslip layout is "M".
void loanlines();
inline const QString kInterestOnLoan = QStringLiteral("Interest on Loan");


// ---- tax-free bonus -----------------------------------------------------------------------------
// The year's tax-free bonus and the limits the bonuses of earlier periods are measured against;
// `current` holds the tax table's figures, which the years without a rule keep. From 2025 the
// table's tax-free bonus is a US$ figure: an employee taxed in local currency in a period paid in
// both currencies has it at the period's rate `crossrate`.
BonusLimits bonusLimitsOf(int taxyear, int semester, const QString& periodmode, const QString& usdpaye,
                          const QString& payecurr, const QString& usdyear, const BonusLimits& current);

struct BonusPeriod {
    QString mode = QStringLiteral("N"), finalfds = QStringLiteral("N");
    long double local = 0, usd = 0, rate = 1;    // the period's bonus in each currency, its rate
};
struct BonusPercentInput {
    std::vector<BonusPeriod> periods;            // the year's earlier periods, in order
    long double yearlocal = 0, yearusd = 0;      // the year's bonus totals
    long double limitlocal = 0, limitusd = 0;
    QString payecurr = QStringLiteral("Z");
    bool normalrun = true;                       // not a final FDS run
    long double periodlocal = 0, periodusd = 0;  // this period's bonus
};
struct BonusPercentages {
    long double usedusd = 0, usedlocal = 0, left = 100;   // U%, L%, R
    long double firstlocal = 0, firstusd = 0;    // first tax-free parts
    long double pcentxbonus = 0, companion = 0;  // the two percentage sums
    long double convlocal = 0, convusd = 0;      // tax-free amounts at their periods' rates
    long double periodfreelocal = 0, periodfreeusd = 0;   // this period's tax-free bonus
};
BonusPercentages bonusPercentagesOf(const BonusPercentInput& in);

struct TaxFreeInput {
    bool mixedyear = false, usdpaid = false, forecast = true;
    QString payecurr = QStringLiteral("Z"), periodmode = QStringLiteral("N"), usdpaye = QStringLiteral("N");
    QString usdyear = QStringLiteral("N");
    long double taxfreebonus = 0;
    long double yearusd = 0, yearlocal = 0;      // the year's bonus in each currency
    long double firstusd = 0, firstlocal = 0;    // first tax-free parts
    long double periodfreeusd = 0, periodfreelocal = 0;   // this period's tax-free bonus
    long double periodusdmarked = 0, periodlocalmarked = 0;   // this period's bonus of codes not marked "N"
    long double p2bonus = 0;
    long double unmarked = 0, marked = 0;        // this period's bonus of codes not marked / marked tax-free
};
struct TaxFreeBonuses {
    long double ytaxfree = 0, ytbonus = 0, ctaxfree = 0, ctbonus = 0;   // p2ytaxfreeb, p2ytbonus, p2ctaxfreeb, p2ctbonus
    long double secondusd = 0, secondlocal = 0, usdremainder = 0;
    long double irregular = 0;                   // the irregular part of the bonus
};
TaxFreeBonuses taxFreeBonusesOf(const TaxFreeInput& in);

struct CurrencySplitInput {
    long double periodlocal = 0, periodusd = 0;  // this period's local bonus and t1usdbonus
    long double earlierlocal = 0, earlierusd = 0;
    long double taxfreebonus = 0, ytaxfree = 0, ctaxfree = 0;
    QString forecastyear = QStringLiteral("Y");
    int paysleft = 0;
    long double periodfreeusd = 0, periodfreelocal = 0;   // as they stand
};
struct CurrencySplit {
    long double firstusd = 0, firstlocal = 0;
    long double localsum = 0, usdsum = 0;
    long double periodfreeusd = 0, periodfreelocal = 0;
};
CurrencySplit bonusCurrencySplitOf(const CurrencySplitInput& in);

// The local and US$ parts of a slot of `amount` in the percentage split.
struct PercentSplit {
    double usd = 0, local = 0, value = 0;
};
PercentSplit percentSplitOf(double amount, const QString& kind, const QString& flag, double nstpcent, double crossrate,
                            const QString& q1flag34);
void maxpension();
// The leave-provision deduction component (86, "Leave Provision") and the provision deduction codes
// made when missing: at the set-up, and in the earnings step for an employee with a leave value
// (checked once a run: the codes, once there, stay).
void leaveprovision();
void afterrun();
void writeparameters();

} // namespace qv::oldpay
