#pragma once
// "Bank Maintenance": the company's banks (QVBNK), one row per bank number 1 to 80, on the shared
// reference-table shape (refscreen.h). The name, transfer flag, receiver ID (with the list of the
// banks' codes shown while it is edited), sort-code length, settlement BIC, account-prefix flag
// and the bank's own number are edited here; the sort code and sender ID are kept as stored.
// Deleting a bank deletes its branches with it, in the same transaction.
#include "screens/codes/refscreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qv {

// The transfer flag shown for a stored letter ("Y" for any letter that is none of the seven),
// and the letter of a shown text ("" for a text that is none of them).
QString transferFlagText(const QString& letter);
QString transferFlagLetter(const QString& text);
// The next entry of the transfer box on a double-click.
QString nextTransferFlagText(const QString& text);
// The account-prefix flag of a bank without a stored one: "Y" for CBZ (blanks ignored), else "N".
QString defaultPrefixFlag(const QString& bankName);
// The receiver IDs of the banks, one line each: the bank's name, blanks, its code in one column.
QStringList bankReceiverIdLines();

class Tqvbank : public RefScreen {
public:
    explicit Tqvbank(QWidget* parent = nullptr);

protected:
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    void writeRow(Table& t) override;
    void deleteDependants(const QString& key) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void afterShow() override;
    void fieldEntered(QLineEdit* edit) override;
    void fieldLeft(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void transferChanged();
    void nameLeft();

    QLineEdit *edtcompany, *edtcompanyname, *edtoldbank, *edtbank, *edtdesc, *edtsortcode, *edtsenderid, *edtrecid,
        *edtbiccode, *edtbankno;
    QComboBox *cmbtransfer, *cmbsortlength, *cmbqacnt;
    QListWidget* Memo1;
    QTableWidget* dbgbank;
    QPushButton *btntakeon, *btnupdate, *btnexit;
    QString transferLetter_ = QStringLiteral("Y");
    QString nameOnEntry_;
};

} // namespace qv
