#pragma once
// "Bank Transfers": the period's bank payments leave the payroll from here. The transfer disc
// (F2, companies in Zimbabwe), "Transfers in Excel", the CSV4 file and the ZB Bank file, all over
// the same chosen payments (payments/transferdisc.h); the listings by bank (F3) and by pay point
// (F5, F10), the bank letter (F4), the Simple file and the spreadsheet of the current mode (F9)
// and the listing in name order (payments/banklistings.h). Options are shown with F1, the seldom
// used reports with F7.
#include "payments/transferdisc.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

// The options that enter the file names.
struct BankTransferNameParts {
    QString comp;
    int set = 0;               // 0 for "All", 1 to 5
    bool oneppt = false;       // a chosen pay point
    QString ppt, pptshort;
    bool pptorder = false;
    int mode = 5;
    bool usd = false;
    QDate paydate;
    bool earlier = false;
};
// The base name of the run's files (without folder and extension).
QString bankTransferBaseName(const BankTransferNameParts& p);

class Tqvbanktfr : public QDialog {
public:
    explicit Tqvbanktfr(QWidget* parent = nullptr);

    // The outputs: 5 the disc (after its question), 9, 10 and 11 the line files; 1 the listing by
    // bank, 2 the letter, 3 the listing in name order, 4 the listing by pay point (PDF, or preview
    // when `preview`), 7 the Simple file.
    bool runMode(int mode, bool preview = false);
    // F9: the spreadsheet of the current mode, without a question.
    bool runSpreadsheet();
    DiscRun options(int mode) const;
    QString spreadsheetPath() const;
    QString discPath() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void activate();
    bool runOutput(int mode, bool preview);
    bool runListing(int mode, bool preview, bool asked);
    void toggleReports();
    void buildNames();
    void toggleOptions();

    QLineEdit *edtcompany, *edtcompanyname, *edtpaydate, *edtfromppt, *edttoppt, *edtfromcost, *edttocost, *edtfilename,
        *edtdiscname, *edtfolder, *edttotal, *edtscryear, *edttoperiod;
    QComboBox *cmbtransfer, *cmbcurrent, *cmbpmethod, *cmbearly, *cmboneppt, *cmbonecost, *cmbnostra, *cmbstanbic, *cmbpptorder;
    QDateEdit* dtpshortdate;
    QLabel* lblminnet;
    QWidget* options_;
    QPushButton *btnver3, *btnexcel, *btncsv4, *btnzbbank, *btnoptions, *imgexit;
    QPushButton *btnbank, *btnletter, *btnpreview, *btnpdf, *btnsimple, *btnname, *btnallreports;
    int mode_ = 5;
    bool activated_ = false;
    QString base_;
};

} // namespace qv
