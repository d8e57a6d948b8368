#pragma once
// "Email Settings" (Tqvemail): the e-mail screen in its nine modes (ctx().reportno), opened from
// Set Up Files > Seldom Used ("Email Settings" 1, "SMS Settings" 2), Reports > Email ("Email
// Backup to Brelcove" 3, "Send SMS" 4, "Email Payslips" 5, "Email Reports" 6, "Email Spreadsheets"
// 7) and the main menu's buttons ("Please Email us your Feedback" 8, "Email us your Current Backup"
// 9). It edits the company's mail and SMS settings and contact details (Update, F9) and sends
// backups, report PDFs, spreadsheets and messages (btnemail) through backup/emailsend, and asks the
// SMS gateway for the credit or sends a test message (backup/smsgateway).
//
// The built-in account's host, mailbox and password are never shown: the settings boxes hold the
// company's own row. The password and token boxes are masked and never filled back; left empty
// they keep what is stored.
#include "backup/emailsend.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qv {

// The recipient list (mailvars().guynames / guyaddresses, entries 1 to guycount) into `combo`:
// the names in order, entry `entry` shown, its address written into `addressBox` (when given),
// mailvars().emailtoname := its name, the drop-down count guycount.
void h203loadguys(QComboBox& combo, int entry, QLineEdit* addressBox);

// The originator's name of an originator choice: entries 1 to 7 of the recipient list their own
// name, a later entry (such as "Operator") the company's contact person, a text not in the list
// entry 1's name (`*shown` receives the combo text it turns into).
QString originatorName(const QString& choice, const QString& contact, QString* shown = nullptr);

// Makes the backup that mode 9 e-mails (the log backup for the maker); replaceable for tests.
// True when a backup was made; its path is backupvars().lastzip.
std::function<bool()>& emailBackupMaker();

class Tqvemail : public QDialog {
    Q_OBJECT
public:
    explicit Tqvemail(QWidget* parent = nullptr);

    void cmbrecipientChange();
    void cmbrecipientDblClick();
    void cmboriginChange();
    void cmbanyccChange();
    void cmbanyccDblClick();
    void cmbccopyChange();
    void cmbaddattachChange();
    void cmbaddattachDblClick();
    void cmbattachtypeChange();
    void cmbattachtypeDblClick();
    void folderChange(const QString& folder);
    void fileChange();
    void btncontactsClick();
    void btnupdateClick();
    void btnemailClick();
    void btncreditClick();
    void btnsendsmsClick();
    void btndllClick();
    void imgf1Click();
    int mode() const { return mode_; }

    // Common.
    QLineEdit *edtcompany, *edtcompanyname;
    QLabel* lblversion;
    QToolButton *imgf1, *imgexit;
    QComboBox* cmbanycc;
    QPushButton* btncontacts;
    QLabel* lbladdcomment;
    QPlainTextEdit* memhint;
    // Settings.
    QLineEdit *edtfrom, *edtserver, *edtport, *edtuser, *edtpassword;
    QComboBox *cmbsslmethod, *cmbsslversion;
    QLineEdit *edtsmstoken, *edtsmsuser, *edtcredit;
    QLabel* lblcredit;
    QPushButton *btncredit, *btnsendsms, *btnupdate, *btndll, *btnexit;
    // Contact details.
    QLineEdit *edtourmail, *edtcell, *edtcontact;
    // The message.
    QComboBox *cmbrecipient, *cmborigin, *cmbccopy, *cmbaddattach, *cmbattachtype;
    QLineEdit *edtrecipient, *edtorigin, *edtsubject, *edtccaddr, *edtfolder, *edtfilename, *edtattachname;
    QPlainTextEdit* memmessage;
    QListWidget *lstfolders, *lstfiles;
    QLabel *lbllastmod, *lblprogress;
    QPushButton* btnemail;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showMode();
    void fillBoxes();
    void setSettingsPanel(bool shown);
    void setContactPanel(bool shown);
    void setAttachmentShown(bool shown);
    void attachmentPicker();
    void listFiles();
    void sendBackup(const EmailForm& f, const Recipient& r);
    EmailForm form() const;
    QString tokenFromBox(bool removeBlanks) const;

    int mode_ = 0;
    bool filling_ = false;
    bool settingsShown_ = false;
    bool contactShown_ = false;
    bool fileChosen_ = false;
    bool closing_ = false;
    QString filter_;        // "*.zip", "*.pdf", ...
    QString emailccaddr_;
    int emailccno_ = 0;
};

} // namespace qv
