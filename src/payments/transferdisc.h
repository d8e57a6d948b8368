#pragma once
// The bank transfer disc: the fixed-width file of the period's payments that the company hands to
// its bank, one "UHL" header (143 characters), one "PAY" record per payment (298) and one "UTL"
// trailer (84), in Windows-1252 ended by CR LF.
//
// Every field keeps its width: names, bank names and references are cut to their field, and a
// value that cannot be cut without paying the wrong account (an account, a sort code, a sender or
// receiver ID, the file number) refuses the run naming the employee or the paying account set.
// A run is whole or nothing: the B7PRINT marks and the company's transfer total (the line files
// of modes 9 to 11: the emptying of the company's work list QVTPMASTER) are written in one
// qv::RunTransaction, and the file goes into place under a temporary name only after it committed.
#include "payments/cobank.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qv {

struct DiscRun {
    // 5 the disc; 9 "Transfers in Excel", 10 the CSV4 file, 11 the ZB Bank file (comma-separated
    // lines over the same chosen rows).
    int mode = 5;
    QString pmethod = QStringLiteral("B");    // payment-method letter of the run
    QString fromppt, toppt;
    bool costrange = false;
    QString fromcost, tocost;
    QString early = QStringLiteral("A");
    QString transferbox = QStringLiteral("All");   // "All", "First Bank" ... "Fifth Bank"
    QString currencybox = QStringLiteral("ZWG");   // "US$" or "ZWG"
    bool stanbic = false;
    bool pptorder = false;
    QDate transferdate;
    QString reference;        // modes 10 and 11
    // An earlier period (the disc only): the employees' pay history of that tax year and period
    // from QVMASTER and QVTRAN; 0 for the current period from QVBTRANSFER.
    int year = 0, period = 0;
    QString path;
};

struct DiscResult {
    bool written = false;
    QString message;          // the completion text, or why nothing was written
    QStringList leftout;      // rows of 0 or below, not paid
    int records = 0;
    long long totalcents = 0;
};

// The disc (or the line file of modes 9 to 11) of the current period from QVBTRANSFER, or the disc
// of an earlier period. A run that leaves no payment to make writes no file and says why. An earlier period pays only what its pay history holds (an employee
// without a history row for it is paid nothing) and stores no transfer total; the chosen period
// when it is the current one pays the master's net.
DiscResult writeTransferDisc(const DiscRun& run);

// The header line of a line-file mode (9, 10, 11), as the file carries it.
QString transferLinesHeader(int mode);

// The paying account set of the transfer box: 1 for "All" and "First Bank", 2 to 5 for "Second
// Bank" to "Fifth Bank"; 0 for any other text.
int discPayingSet(const QString& transferbox);

// The paying account set that "All" pays from in a currency (`usd` "Y" US$, "N" the local one):
// the first set in use whose US$ flag is that currency's, or set 1 when none is.
int discCurrencySet(const CompanyBank& bank, const QString& usd);

// The transfer flag of a bank as a walk reads it: a bank above 80 counts as bank 1; bank 0, and a
// flag other than "F", "S", "T", "4", "5", "Y" or "N", count as "F". Each bank is read once a walk.
class TransferBankFlags {
public:
    QString flag(int bank);

private:
    QHash<int, QString> flags_;
};
// A row whose bank has `flag` is chosen for the transfer box: "All" takes every row, a flag "Y"
// every box, and "First Bank" ... "Fifth Bank" the flags "F", "S", "T", "4", "5".
bool transferRowChosen(const QString& flag, const QString& transferbox);

// The value right-aligned in its width (a longer value as it stands).
QString discField(const QString& value, int width);

inline const QString kDiscComplete = QStringLiteral("Bank Transfer File Creation now Complete. ");

} // namespace qv
