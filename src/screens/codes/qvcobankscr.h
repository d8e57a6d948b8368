#pragma once
// "Company Bank Details": the company's own paying bank accounts, one QVCOBANK row per company with
// up to five account sets (the first always there, the second to fifth switched on one by one),
// the contact details that go to the bank, the prefix of mobile-money accounts, the running file
// number of the bank transfer disc, the query e-mail and the wash account (kept in the company's
// settings row). Each set takes its bank and branch from the bank tables through the two grids;
// receiver ID, sender ID, account and the US$ flag are typed. The save passes the major-run lock
// test and writes the row and the wash account in one transaction.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qv {

class ScreenKeys;

// The receiver IDs of the banks, one line each: the bank's name, blanks, its code in one column.
QStringList companyReceiverIdLines();
// The name of account set 1 to 5 in messages ("First Bank" ... "Fifth Bank").
QString accountSetName(int set);

class Tqvcobank : public QDialog {
public:
    explicit Tqvcobank(QWidget* parent = nullptr);

    bool save();                            // btnupdate, its image, F9
    void chooseSet(int set);                // a click on a set's bank or branch: the set current
    bool chooseBank(int bank);              // a bank grid row clicked
    bool chooseBranch(int branch);          // a branch grid row clicked
    int currentSet() const { return current_; }
    int setBank(int set) const { return bank_[set]; }
    int setBranch(int set) const { return branch_[set]; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct SetWidgets {
        QWidget* panel = nullptr;           // everything of the set but its Yes/No box
        QLineEdit *bank = nullptr, *bname = nullptr, *branch = nullptr, *brname = nullptr, *sortcode = nullptr,
                  *senderid = nullptr, *recid = nullptr, *acno = nullptr;
        QComboBox* curr = nullptr;
        QComboBox* onoff = nullptr;         // sets 2 to 5
    };
    void activate();
    void showRow();
    void showSet(int set);                  // the set's bank and branch, read afresh
    void takeBranch(int set, int bank, int branch);
    void fillBanks();
    void fillBranches(int bank);
    void setShown(int set);                 // the set's controls shown when its box reads "Yes"
    bool setInUse(int set) const;
    bool checkAccounts();

    QLineEdit *edtcompany, *edtcompanyname, *Edtemail, *Edtcontact, *Edtphone, *Edtcell, *edtwashacnt, *edtpreacnt,
        *edtfileid, *edtqemail;
    std::array<SetWidgets, 6> sets_{};
    QListWidget* memrecid;
    QTableWidget *dbgbank, *dbgbranch;
    QPushButton *btnupdate, *btnexit;
    ScreenKeys* keys_ = nullptr;
    std::array<int, 6> bank_{}, branch_{};
    int current_ = 1;
    int gridBank_ = 0;                      // the bank the bank grid stands on
    bool fileIdChanged_ = false;
    QString fileIdOnEntry_;
    bool activated_ = false;
};

} // namespace qv
