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
    // ZIMRA's PAYE figures: filter inputs and the backwards search
    QString ytdmode = QStringLiteral("N");     // "Y" year to date, "N" the month, "P" a period range
    QString zimramonths = QStringLiteral("N"); // "Y": the filter carries a month condition
    int zmonth = 0, zmonthto = 0;              // month key (also the month read) and last month of a range
    int zimralastperiod = 0;                   // latest period whose month has figures; 0 when none

    // Earnings and deduction slots: what the callers set for the slot routines
    QString empstatus;                         // status letter stamped on every row touched
    QString autocill = QStringLiteral("N");    // cash in lieu of leave made again automatically
    int bonuscode = 0, usdbonuscode = 0;       // the run's bonus lines
    QString astddesc;                          // description of the QVASTD row (f367postastd)

    // Year-to-date totals: results and the values the summary row (f30writeaway) takes
    int usdallowfrom = 220;                    // allowance codes above it count as US$ codes
    double roundtotal95 = 0, roundtotal99 = 0;
    double substhis = 0, subsearlier = 0, substotal = 0;
    QString medaiddeps = QStringLiteral("N");  // "Y" when the year's money row has dependants' aid
    int writeawaycode = 0;                     // first code of the summary row
    double writeawayamt1 = 0, writeawayqty1 = 0, writeawayamt2 = 0, writeawayqty2 = 0;
    double writeawayamt3 = 0, writeawayqty3 = 0, writeawayamt4 = 0, writeawayqty4 = 0;
};

struct PayEmployee {
    // ZIMRA's PAYE figures of the employee
    int zimrayear = 0;
    double zimusd = 0, zimzwg = 0, zimuaids = 0, zimzaids = 0;
    double zimusdtot = 0, zimzwgtot = 0;
    double ytdzimusd = 0, ytdzimzwg = 0, ytdzimconv = 0;
    std::array<QString, 13> zimmonth{};        // months 1..12: "Y" when counted in the sums

    // Earnings and deduction slots of the employee
    struct EarnSlot {
        int code = 0;
        double amount = 0, quantity = 0, zwgtwin = 0, usdtwin = 0;
        QString keep = QStringLiteral("N");
    };
    struct DednSlot {
        int code = 0;
        double amount = 0, percent = 0;
    };
    std::array<EarnSlot, 21> earnslots{};      // slots 1..20 (entry 0 unused)
    std::array<DednSlot, 21> dednslots{};      // slots 1..20 (entry 0 unused)
    int earnslotcount = 0, dednslotcount = 0;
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
    QString anyearn = QStringLiteral("N"), usdearn = QStringLiteral("N"), usdearnpay = QStringLiteral("N");
    QString usdearnseen = QStringLiteral("N"), zwgearn = QStringLiteral("N");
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
};

PayRun& payrun();
PayEmployee& payemp();
// A fresh set of employee registers (the run calls it before each employee).
void clearPayEmployee();

} // namespace qv
