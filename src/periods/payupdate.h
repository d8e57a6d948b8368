#pragma once
// The pay update: closes the current pay period after pay generation. For each current, present
// employee with a month-to-date record it posts the period into the transaction history (QVTRAN),
// the year-to-date lines and totals (QVYTDALLOW, QVYTDDEDN, QVYTDEARN, QVYTDLESS), the company's
// year totals (QVYTDCOMP, QVYTDCALLOW, QVYTDCDEDN), the loan repayments (QVLNTRAN), the
// pension-fund work table (QVOLDMUTUAL) and the cost-centre rows of the period (QVCNTR); it
// writes the carry-forwards of QVMONEY, clears the period's inputs and resets the master. Then the
// company moves on to the next period and the period is marked as updated.
//
// The run is one qv::RunTransaction that owns the period and holds the major-run lock from before
// its first read until after its commit or rollback: every write (postings, deletions, the
// emptied work tables, the company record, the pay-state and settings flags) is committed
// together or not at all. A failed post stops the run, rolls everything back and shows one
// message naming the record. The run reads the company, parameter, settings and calendar records
// afresh; nothing is taken from what an earlier screen or employee left in memory.
//
// The screen Tqvpayupdate (screens/periods) calls prepareupdate() when it opens and
// startPayUpdate() for its button; tests call them directly. The routines live in qv::update
// (pay generation has routines of the same names).
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::update {

// The run's view of the company, parameter and settings records, read inside the run.
struct UpdateSettings {
    // company
    QString c2f2, c2f3, c2f4, c2f5, c2f6, c2monthend, c2paid, c2sw, c2paydate, c2pensionno;
    int c2taxyear = 0, c2period = 0, c2pdaysleft = 0, c2updates = 0;
    long double c2usdrate = 0, c2bfgross = 0, c2bfnet = 0;
    // parameters
    QString p7flag44, p7flag46, p7flag48, p7flag82, p7flag87, p7flag88, p7flag99, p7flag102, p7flag114, p7flag122,
        p7flag125, p7forex;
    long double p7nstamt = 0, p7roundamt = 0;
    int p7longaward = 0, p7intdedncode = 0;
    // settings
    QString q1flag25, q1flag34, q1flag41, q1flag57, q1flag60;
    int q12ndbonus = 0;
    // the period's calendar row
    QString c3finalfds = QStringLiteral("N"), c3zfinalfds, c3sem, c3endday;
    long double c3crossrate = 1;
};

// The company's year totals row (QVYTDCOMP) as the run's postings leave it: read and locked at
// the first posting, each posting added here as the row's own UPDATE would add it (in double
// precision, a null taken as 0), written once after the last.
struct CompanyYearSums {
    bool read = false;          // read (and locked) at the first posting
    bool stands = false;        // the row stands (it stood then, or the first posting made it)
    bool stood = false;         // it stood when read
    std::vector<QString> cols;  // the columns read
    std::vector<double> sums;
    std::vector<char> held;     // a value (not null) is held
    std::vector<char> touched;  // a posting added to it
};

// One year-to-date entry being posted.
struct UpdateEntry {
    int code = 0, seq = 0;
    long double amt = 0, qty = 0, rtgs = 0, nst = 0;
    QString letter;   // currency letter of the entry
    bool usdtaken = false;   // a local code's amount taken off his US$ pay: a US$ line whatever the code's letter
};

struct EarnSlot {
    int code = 0;
    long double amt = 0, qty = 0, rtgs = 0, nst = 0;
};
struct DednSlot {
    int code = 0;
    long double amt = 0, qty = 0, meddep = 0;
    QString letter;   // currency letter its rows were posted with
};
struct CodeTotal {
    long double amt = 0, qty = 0, rtgs = 0, nst = 0;
};

// Pay totals of one cost centre for the period.
struct CostTotals {
    long double salary = 0, netsal = 0, allows = 0, gross = 0, insurable = 0, dedns = 0, odedns = 0, totdedns = 0;
    long double ben = 0, paye = 0, net = 0, roundall = 0, loanamt = 0, cdedns = 0, pensione = 0, pensionc = 0;
    long double nssae = 0, nssac = 0, medaide = 0, medaidc = 0, nece = 0, necc = 0, lveval = 0, ltakenval = 0;
};

struct AllowLetters {
    QString type, clear, nst;
};
struct DednLetters {
    QString type, clear, nst;
    int month = 0;
};

struct PayUpdate {
    // ---- run state ---------------------------------------------------------------------------
    QString runbusy = QStringLiteral("N");
    QString pendingcommit = QStringLiteral("N");
    QString begintime, endtime;
    int bonuscode = 0;
    int semester = 1;
    int monthindex = 0;            // month-end month index of the period (1..5, 0 none)
    int usdoffset = 220;           // US$ code offset of earnings lines
    int readcount = 0, postedcount = 0;
    int period = 0, year = 0;      // the period being closed and its (actual) tax year
    QString step;                  // the step being worked ("qvmaster", "qvearn", ...)
    UpdateSettings s;
    std::map<int, AllowLetters> allow;
    std::map<int, DednLetters> dedn;

    // ---- company totals by code (every code of the run) -------------------------------------
    std::map<int, CodeTotal> earntotals;
    std::map<int, CodeTotal> dedntotals;
    CompanyYearSums ytdcomp;
    // The reads of an employee's rows (by their select) that the company had no row for when the
    // run first asked: none of his can stand before he posts it (see companyHasNone).
    std::map<const void*, bool> companyNone;

    // ---- cost centres ------------------------------------------------------------------------
    std::vector<QString> costcodes;    // the company's cost centres in key order, "zzzzzz" among them
    std::vector<CostTotals> costtotals;

    // ---- the employee in hand ------------------------------------------------------------------
    QString number, name, ppt, cost, taxind, status, herenow, current, otherjob, grade, idno, inits, sex, pensionno;
    QString nssafl;
    int pdeps = 0;
    long double gross = 0, rate = 0, days = 0, stime = 0, nettime = 0, bankamt = 0, outstbal = 0, pdnow = 0;
    long double baserate = 0;
    QString birth, start, pensionstart, servicedate, enddate;
    QString etype, married, language;
    QString p5sepbonus = QStringLiteral("N"), p5herenow;
    // Period figures by lower-case field name. The names are kept as views: the run names its
    // figures by literals and by column names it keeps for the program's life.
    std::unordered_map<std::string_view, long double> fig;
    // Where each figure stands in `fig`, by the address of the literal that named it (the run
    // asks for the same few dozen literals hundreds of times per employee) and, for the figures
    // read, by column; an element of `fig` stays where it is until the map is cleared, and these
    // are cleared with it.
    std::unordered_map<const char*, long double*> figAt;
    std::vector<long double*> readSlots;
    bool datesread = false;                // the dates and personal rows of the employee in hand are read
    long double maxnssa = 0;               // the NSSA ceiling of the period (its insurable cap)
    QString m3maxnssa, m3anyusd, m3zimorusd, m3anypay;
    std::vector<EarnSlot> earnslots;      // the employee's codes, in the order first posted
    EarnSlot slot0, slot98, slot99;        // the fixed entries of codes 0, 98 and 99
    std::vector<DednSlot> dednslots;
    std::set<int> dednseqs;                // deduction sequence numbers the employee used this run
    int earnseq = 0;
    long double bonusamt = 0;
    UpdateEntry e;

    // Called after each posted employee (tests stop a run part-way through it).
    std::function<void(int posted)> afterEmployee;
};

PayUpdate& payupdate();
void resetPayUpdate();

enum class PayUpdateOutcome {
    Refused,    // a check refused the run; nothing written
    Failed,     // the run failed and was rolled back; the reason was shown
    Finished,   // the run was committed
};

// ---- the run -----------------------------------------------------------------------------------
// The screen's preparation: the context reloaded by the caller, the code letters and the bonus code.
void prepareupdate();
// The checks, then the run in one transaction (the button and F9).
PayUpdateOutcome startPayUpdate();
void runupdate();
void postemployee();
void updatecompany();
void readmaster();
void readdates();
// The employee's dates and personal rows, read once per employee when a posting first needs them.
void readpersonaldates();
// The employee's month-to-date figures, read and held for his posting: false when he has none
// (he is not posted).
bool readmtd();

// ---- period figures and the history row ---------------------------------------------------------
void readperiodfigures();
void monthendzero();
void multiplyleaveperiods();
void posttran();
// A figure by its name, which is a literal (its address is kept to find the figure again).
long double fig(const char* name);
void setfig(const char* name, long double value);

// ---- year-to-date earnings -------------------------------------------------------------------------
void postearnings();
void postsplit();
void postsystemearnings();
void addearnslot();
void postytdallow();
void postytdearn(const EarnSlot& slot);
void postservice();

// ---- year-to-date deductions -----------------------------------------------------------------------
void postdeductions();
void postlessrows();
bool checkdednmonth(int code);
void postytddedn(int seq);
void postytdless(const DednSlot& slot);

// ---- company year-to-date totals --------------------------------------------------------------------
void postytdcomp();
void postcompanyytd();

// ---- cost centres -------------------------------------------------------------------------------------
void loadcostcentres();
int findcostcentre();
void postcost();
void addcosttotals(int position);
void writecostcentres();

// ---- loans, pension records, carry-forwards, clearing, master reset --------------------------------
void postloans();
void postloantran(const QString& loanno, long double amount);
void postpension();
QString zerofilldate(const QString& date);
void carryforward();
void clearearnings();
void clearless();
void rollmaster();
// The 2023 US$ salary lines of sequence 60 removed (company and year being updated).
void n681deletenstsal();

// ---- texts ------------------------------------------------------------------------------------------
inline const QString kPayUpdateQuestion = QStringLiteral("Are you sure you want to Run the Pay Update now?");
inline const QString kRunPayGeneration = QStringLiteral("Please run Pay Generation");
inline const QString kUpdateAlreadyDone = QStringLiteral("Update already done");
// Said once a run is committed: "The Pay Update of period <p> of <year> is done: <n> employee(s)
// updated; the next period can be started from Start of Pay".
QString payUpdateDoneMessage(int period, int year, int updated);
inline const QString kUpdateTwice = QStringLiteral("Trying to Update Pay Period twice - please contact Brelcove");
inline const QString kMasterPostError = QStringLiteral("Masterfile Posting error Employee Number ");
inline const QString kYtdAllowPostError = QStringLiteral("YTD Allow Posting error Employee Number ");
inline const QString kYtdEarnPostError = QStringLiteral("YTD Earn Posting error Employee Number ");
inline const QString kYtdLessPostError = QStringLiteral("YTD Less Posting error Employee Number ");
inline const QString kMoneyPostError = QStringLiteral("qvmoney Posting Error Employee Number ");
inline const QString kLoanTranPostError = QStringLiteral("qvlntrantbl Posting Error Employee Number ");
inline const QString kOldMutualPostError = QStringLiteral("qvoldmutual Posting error Employee Number ");
inline const QString kYtdCompPostError = QStringLiteral("qvytdcomp Posting error Employee Number ");
inline const QString kTranPostError = QStringLiteral("Transaction File Posting Error Employee Number ");
inline const QString kYtdDednPostError = QStringLiteral("qvytddedn Posting error ");
inline const QString kYtdCallowPostError = QStringLiteral("qvytdcallow Posting Error Code ");
inline const QString kYtdCdednPostError = QStringLiteral("qvytdcdedn Posting Error Code ");
inline const QString kCostPostError = QStringLiteral("Cost Centre Posting Error ");
inline const QString kTotalsCostCentre = QStringLiteral("zzzzzz");

} // namespace qv::update
