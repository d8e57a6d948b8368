#pragma once
// The period's payments written from QVBTRANSFER: the run filter and order every transfer run
// applies, the pay-point paying account, the emptying of the table, and the comma-separated files
// of the banks and mobile-money services (one service letter a layout).
//
// A file run is whole or nothing: every line is built first, the run's own writes (the remembered
// notification method, the Innbucks mark) go in one qv::RunTransaction, and the file is written
// under a temporary name and moved into place only after that transaction committed. A refusal or
// a failure leaves the old file and the tables as they were and says why, naming the employees.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qv {

// The options of one transfer run, as the screen or menu item hands them over.
struct TransferRun {
    QString letter;                 // service letter ("B" CBZ ... "Z" ZB Bank)
    QString pmethod;                // payment type of the menu item, compared with B7PMETHOD
    QString fromppt, toppt;         // pay-point range; both empty: every pay point
    bool costrange = false;         // a cost-centre range replaces the pay-point range
    QString fromcost, tocost;
    QString early = QStringLiteral("A");   // early-payment choice "A", "E", "Y", "N"
    bool onebank = false;           // only the rows of one bank and branch
    int bank = 0, branch = 0;
    bool pptorder = false;          // order by pay point and employee
    int payset = 1;                 // paying account set 1..5
    QString reference;              // cut to 20 characters
    bool quote = false;             // every account with a leading apostrophe
    QString notify = QStringLiteral("S");  // Nedbank: "S" SMS, "E" e-mail
    QString exportusd = QStringLiteral("N");   // the "Export US$ Amounts" box (services B, R, Y)
    bool cents = true;              // service T: amounts in whole cents (its "Output Amts in Cents" box)
    QString nstflag;                // the run's currency mark ("Y" US$, "N" ZWG), set by the run
    QString path;                   // the file to write
    // Called before each detail line with its number (1 for the first), for the progress display;
    // an exception from it ends the run as a failure.
    std::function<void(int)> progress;
};

// The run filter as a filter text over QVBTRANSFER (this company's rows only); every text value
// goes through qv::quoted. Reads the company's P7FLAG83, P7MINBANK and P7FLAG122.
QString a185filterbtransfer(const TransferRun& run);
// The run order: "b7comp, b7ppt, b7number" by pay point, else by the table key.
QString a186sortbtransfer(const TransferRun& run);

// The pay-point paying account: under P7FLAG60 "Y" the bank account and sort code of pay point
// `ppt` replace `payacnt` and `sortcode`; otherwise, or for a pay point not on file, nothing changes.
void f276payingbank(const QString& ppt, QString& payacnt, QString& sortcode);
// The sort codes a transfer row is written with: its own (`longcode`, `shortcode` as stored), or,
// for a row posted while its branch had no sort code, the code the branch has now (`branchcode`)
// in the length of the bank's codes.
void rowSortCodes(int bank, const QString& branchcode, QString& longcode, QString& shortcode);

// Empties this company's rows of QVBTRANSFER (in the caller's run, or a run of its own).
void f289clearbtfr();

// The currency of a run ("Y" US$, "N" ZWG): in currency mode "A" US$, in "N" ZWG; otherwise the
// "Export US$ Amounts" box for services B, R and Y, the paying set's US$ flag for every other.
QString transferRunCurrency(const TransferRun& run);

// The cell number as the Innbucks file carries it: "-" and blanks removed; twelve characters
// kept when they start with "263"; nine or ten turned into "263" and the digits after a leading
// "0"; any other number as it was.
QString normalisedCell(const QString& cell);

struct TransferFileResult {
    bool written = false;
    QString message;                // why nothing was written, or "" when the file is in place
    QStringList leftout;            // rows of 0 or below, not written ("00001 Tendai Moyo 0.00")
    int lines = 0;                  // detail lines written
    long long totalcents = 0;       // their amounts
};

// The file run of one service (the Common Reports' report 55): filter and order the rows of the
// run's currency, build the service's header, detail and trailer lines in Windows-1252 ended by
// CR LF, store the notification method (N) or the Innbucks mark (U), and put the file in place.
TransferFileResult writepayfile(TransferRun run);

// The header lines, detail columns and trailer of one service as data (for the writer and tests).
struct ServiceLayout {
    char letter;
    std::vector<QStringList> header;   // literal header lines ("" none); "{ref}" the reference
    QStringList detail;                // column names of the detail line
    bool trailer = false;              // the CBZ trailer
    bool payingacnt = false;           // the layout carries the paying account
    QString fixedcurrency;             // "Y" only US$, "N" only ZWG, "" either
};
const std::vector<ServiceLayout>& serviceLayouts();

} // namespace qv
