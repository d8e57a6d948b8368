#pragma once
// Pay generation: the run switches, the pre-run checks and run parameters (runchecks.h), the
// driver that walks the company's employees and the per-employee sequence, the sequence after the
// last employee, and the payslip-master rebuild.
//
// The screen (Tqvpaygen) or the monetary details screen sets the switches of PayGen (callmode,
// callerkind, fullrun, basicfromnet, runempno and the screen's choices) and calls
// startPayGeneration(); the run reports through qv::dialogs() and qv::progress().
//
// A run is one transaction (qv::RunTransaction) that owns the current period: a failed post, a
// duplicate ID number (idcheckok "N"), a payment step that stops the run (stoprun "Y"), a database
// error or a step that is not available rolls every write of the run back, and one message lists
// every employee with the reason. A run never reports a finish over a failure and never commits
// half a period. A full run takes the company's major-run lock.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace qv {

struct PayGen {
    // ---- set by the caller before the run ----------------------------------------------------
    QString callmode = QStringLiteral("C");    // "C" a pay run, "XX" the payslip-master rebuild
    QString callerkind = QStringLiteral("N");  // "N" pay-run menu, "C" monetary details, "F" basic from net
    bool fullrun = true;                       // false: the one employee runempno
    bool basicfromnet = false;                 // the basic pay that yields a required net pay
    bool netpaymode = false;
    QString runempno;
    // ---- the screen's choices -----------------------------------------------------------------
    QString payslipname;                       // payslip type shown in cmbpayslipflag ("" keeps p7flag68)
    QString mandev = QStringLiteral("No"), stds = QStringLiteral("No");
    QString otherjob = QStringLiteral("No"), zimradiffs = QStringLiteral("No");

    // ---- run state ------------------------------------------------------------------------------
    QString runbusy = QStringLiteral("N");
    QString stoprun = QStringLiteral("N"), idcheckok = QStringLiteral("Y");
    QString runfinished = QStringLiteral("N"), runcompleted = QStringLiteral("N"), singleemp = QStringLiteral("N");
    int freqfactor = 12;                       // pay periods per year
    QString mixedyear = QStringLiteral("N");
    int recordcount = 0, ytdempcount = 0;      // rows read; employees taken through the run
    int currentstaff = 0, staffindb = 0;       // gauge maximum; employees in the database
    QString starttime, lasttime;               // "hh:mm:ss"
    double runrate = 1;                        // the period's exchange rate (1 when not positive)
    std::array<int, 8> denominations{};        // entries 1..7: 100, 50, 20, 10, 5, 2, 1
    std::vector<int> pptcoins;                 // coin counts per pay-point index
    // the pay points of the run: ctx().pptcount, and the company column companycolumn()
    std::array<int, 423> dednclass{};          // class 1..5 of a deduction code (0 none); the run
                                               // loads the codes below 120, their US$ twins follow
    QString arrearsflag = QStringLiteral("N");

    // Medical-aid table: up to 10 societies with up to 20 schemes each.
    static constexpr int kMaxMedAids = 10, kMaxSchemes = 20;
    struct Scheme {
        QString code, desc;
        double self = 0, spouse = 0, kids = 0, deps = 0, cself = 0, cspouse = 0, ckids = 0, cdeps = 0;
    };
    struct MedAid {
        QString code, name;
        std::vector<Scheme> schemes;
    };
    std::vector<MedAid> medaids;
    QStringList medaidsleftout;                // societies or schemes that did not fit

    // ---- the employee in hand -----------------------------------------------------------------
    QString nameok = QStringLiteral("Y"), datesok = QStringLiteral("Y");
    QString currentpay = QStringLiteral("N"), forecastpay = QStringLiteral("Y");
    QString otherjobflag = QStringLiteral("N"), lateyear = QStringLiteral("N");
    // "Y": he started in the tax year after January (and holds no other job): his tax is worked on
    // the period alone, with the credits of the period he is paid in.
    QString starter = QStringLiteral("N");
    QString usdpaye = QStringLiteral("N"), paycurrency = QStringLiteral("Z");
    QString linecurrency = QStringLiteral("Z"), twocurrlines = QStringLiteral("N");
    QString usdslip = QStringLiteral("N"), zwgslip = QStringLiteral("N");
    QString somethingtopay = QStringLiteral("Y");
    QString autocill = QStringLiteral("N");
    QString currency1 = QStringLiteral("N"), currency2 = QStringLiteral("N"), currency3 = QStringLiteral("N");
    double firstlessamt = 0;                   // amount of the first deduction row (checklessrows)
    int pptsfordays = 0;                       // the pays left used by the tax
    // Master fields read into the run (readmaster).
    QString m1oldnumber, m1paynec, m1autopen, m1paymedaid, m1deductfun, m1self, m1wife, m1medmember;
    QString m1medaid, m1mscheme, m1lveflag, m1returnlve, m1blind, m1disabled, m1status, m1cat;
    int m1mkids = 0, m1mnkids = 0, m1deps = 0, m1daysoff = 0;
    double m1netreqd = 0, m1usdnetreqd = 0, m1zwlnetreqd = 0, m1pdnow = 0, m1arrears = 0;
    QString printsurname, printfirst, printgrade, printcost;
    // Pay totals that the pay-master row carries (cleared for an employee who is not paid).
    // The calculation steps leave them here; usdgross, zwggross and negpaybf are the gross in each
    // currency and the negative pay brought forward that decide whether there is anything to pay.
    double gross = 0, paye = 0, dedns = 0, otherdedns = 0, totaldedns = 0, cashallow = 0;
    double netpay = 0, monthnet = 0, cashpaid = 0, carriedround = 0;
    double usdgross = 0, zwggross = 0, negpaybf = 0;

    // ---- outcome ----------------------------------------------------------------------------------
    QStringList failures;                      // "employee: reason" of everything that stops the run
    QStringList skipped;                       // employees left out (no dates record)
};

PayGen& paygen();
// Starts the switches afresh for a new form (keeps nothing of an earlier run).
void resetPayGen();
// Whether the viewed year mixes currency modes: "Y" when the modes of its periods so far
// (ctx().periodmode) are not one currency's alone, or are not the company's mode now
// (p7flag122); else "N". The run works it out as it starts (startPayGeneration), whichever screen
// or routine starts it; the pay-generation screen shows the cross rate by it.
QString mixedCurrencyYear();
// The per-employee values of PayGen and the calculation registers cleared (payemployee step 2).
void clearEmployeeRun();
// Loads the master fields that the run reads beside the current-employee record (the row
// qvmastertbl stands on) into PayGen.
void readRunFields();

// A record writer or step reports a failure of the employee in hand (or "" for the run): the run
// goes on to list every failure, then rolls back. Also shown as the reason of idcheckok/stoprun.
void noteRunFailure(const QString& employee, const QString& reason);

enum class PayGenOutcome {
    Refused,     // a check refused the run; nothing written
    Failed,      // the run failed and was rolled back; the failures were listed
    Finished,    // the run was committed
};

// The run button (and F9): the checks of the run, then the driver; or, in mode "XX", the
// payslip-master rebuild. One transaction.
PayGenOutcome startPayGeneration();
// The driver alone (the checks have passed and the parameters are loaded), in a transaction of
// its own; used by startPayGeneration() and by tests of the walk.
PayGenOutcome runPayDriver();
// The payslip-master rebuild (mode "XX"): QVPMASTER of the company emptied and written again.
PayGenOutcome rebuildPayMaster();
// The frame every run of the pay generation runs in, for the runs that share it (the old pay
// generation): one transaction, the major-run lock when `lock`, the period owned, the failures of
// PayGen listed and rolled back, the pay flags restored on a rollback. `body` returns "" when it
// ran, or the message that refused it (nothing written).
PayGenOutcome runInPayFrame(bool lock, const std::function<QString()>& body);

// Steps of the driver (called inside the run's transaction).
void runpay();
void payemployee();
void readmaster();
void checkname();
void calculateemployee();
void setstatus();
void prepareemployee();
void choosecurrency();
void readpersonal();
void calculatetax();
void writepayslip();
void dropemployee();
void postemployee();
void afterrun();
// The period work tables of the company emptied (QVCOIN ... QVBTRANSFER, QVTMASTER when asked).
void a06emptytables();

// The "Recreating" caption and the messages of the driver.
inline const QString kNoNameDelete = QStringLiteral("No Surname or First Name - Delete Employee?");
inline const QString kRecreatingPmaster = QStringLiteral("Recreating qvpmaster");

} // namespace qv
