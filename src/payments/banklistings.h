#pragma once
// The printed and spreadsheet outputs of the Bank Transfers screen over the period's payments: the
// bank transfer letter, the listings by bank and by pay point, the "Simple" spreadsheet file and
// the screen's spreadsheet of the transfers (F9).
//
// Each run walks the current period's rows of QVBTRANSFER as the disc does (run filter, the run's
// currency, the bank flags of the transfer box), marks every row read in B7PRINT ("Y" chosen, "N"
// left out) in one qv::RunTransaction, and prints the chosen rows after that committed. Rows of
// payees who are not employees ("99999") are chosen but, as on the disc, not listed; rows of 0 or
// below are left out and named. The run's work list QVTPMASTER (this company's rows) is emptied in
// the same transaction, and the Simple file's walk (mode 7) lists in it each employee it pays.
// Nothing else is written.
#include "payments/transferdisc.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// One chosen payment as the outputs print it.
struct TransferListRow {
    QString number, empno, fullname, first, surname, acnt, id, ppt, pptdesc, sortcode, longsortcode;
    int bank = 0, branch = 0;
    QString bankname, branchname, job, payeename, masterman;
    long long cents = 0;
};

struct TransferWalk {
    std::vector<TransferListRow> rows;   // chosen and listed, in the run order
    QStringList leftout;                 // rows of 0 or below ("00001 Tendai Moyo -5.00")
    long long totalcents = 0;
};

// The walk of the current period for the options of the screen (run.mode: 1 and 2 by bank, 3 by
// surname, first name and number, 4 and 7 by the run order, pay point first when run.pptorder or
// mode 4). Marks B7PRINT, fills the work
// list QVTPMASTER (mode 7; emptied otherwise) and commits.
TransferWalk walkTransfers(const DiscRun& run);

// What an output tells its caller.
struct BankListingResult {
    bool written = false;
    QString message;            // why nothing was output, or ""
    QStringList leftout;
    int count = 0;
    long long totalcents = 0;
};

// The options a listing prints beside its rows.
struct BankListingOptions {
    // run.mode: 1 by bank, 2 the letter, 3 in name order, 4 by pay point (printed); 7 the Simple file, 9 the Simple
    // layout at the spreadsheet path (payee postings), 0 the transfers spreadsheet (F9).
    DiscRun run;
    QString pmethodcaption;      // "Bank Transfer", "EcoCash", ...
    bool newpage = false;        // a new page for each bank or pay point
    QString simplepath;          // mode 7: the Simple file
    QString headerpath;          // mode 7: the spreadsheet path that takes the header line alone
};

// Runs one output in ctx().printmode ("F" PDF named after vars().outfilename, "P" preview, "E" the
// spreadsheet at vars().outfilepath). Mode 2 with nothing chosen and a paying bank other than "All"
// prints nothing: "No Transfers to Print".
BankListingResult runBankListing(const BankListingOptions& options);

// The header line mode 7 writes alone.
QString simpleFileHeader();

inline const QString kNoTransfersToPrint = QStringLiteral("No Transfers to Print");

} // namespace qv
