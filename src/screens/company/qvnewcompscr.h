#pragma once
// "Quorin Payroll Company Takeon": the take-on of a new company into an empty database, and the
// basic settings of the company a database already holds.
//
// Take-on mode (no company in the database): the operator types the code, chooses the type of
// operation and the country (the boxes then show the defaults for them), may change the shown
// values, and Update hands the choices to takeonrun, which writes everything in one run; nothing
// is written before. Existing-company mode: the company password is asked first (when the company
// has one); Update writes only the fields whose boxes were changed, passwords as salted hashes (an
// empty password box keeps the stored password). The screen closes after a successful Update and
// on Exit; a refused or failed Update keeps it open.
#include "company/takeon.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class TextField;

class Tqvnewcomp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvnewcomp(QWidget* parent = nullptr);
    ~Tqvnewcomp() override;

    enum class Mode { TakeOn, Existing };
    Mode mode() const { return mode_; }
    // False when the company password was not given in existing-company mode.
    bool accessGranted() const { return granted_; }

    // Today's date for the pay date and the default tax year (tests set it).
    void setToday(const QDate& today) { today_ = today; }

    void FormActivate();          // runs once, when the screen is first shown
    void btnupdateClick();        // Update (F9)
    void btnexitClick();          // Exit (Esc)
    void setdefaults();           // the defaults of the chosen type and country into the boxes
    void setoperation();
    void setcountry();
    void setpensionfields();
    void showcompany();

    // The choices the boxes hold, as takeonrun takes them.
    TakeOnChoices choices() const;
    // What existing-company mode would write: only the changed boxes.
    CompanyEdits edits() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildScreen();
    QComboBox* addCombo(const char* name, const QString& caption, const QStringList& items, const QString& hint = QString());
    QLineEdit* addEdit(const char* name, const QString& caption, int maxLength = 0);
    void boxExit(QObject* box);
    void boxDoubleClick(QObject* box);
    void numtext(QWidget* box, TextField& field);
    bool numericBox(QObject* o) const;
    void showLeavePerPeriod();
    void showNssa();
    void chooseTaxYear();         // a click on the Tax Year box
    void recordShown();
    void setBox(QComboBox* box, const QString& text);
    QLabel* labelOf(QWidget* w) const;

    Mode mode_ = Mode::TakeOn;
    bool activated_ = false;
    bool granted_ = true;
    QDate today_;
    QHash<QObject*, QString> shown_;     // the boxes' texts as showcompany left them
    QHash<QWidget*, QLabel*> labels_;
    QHash<QObject*, QComboBox*> comboOfEdit_;
    QString stored_paid_, stored_country_;

public:
    QLineEdit *edtcomp = nullptr, *edtdistrict = nullptr, *edtname = nullptr, *edtpassword = nullptr,
              *edtscryear = nullptr, *edthpday = nullptr, *edtleavedays = nullptr, *edtnssae = nullptr,
              *edtnssac = nullptr, *edtpense = nullptr, *edtpensc = nullptr, *edtwcif = nullptr,
              *edtcurremp = nullptr, *edtytdemp = nullptr, *edtsuperpass = nullptr, *edtpwda = nullptr,
              *edtpwdb = nullptr, *edtlvepp = nullptr;
    QComboBox *cmbfarmer = nullptr, *cmbcountry = nullptr, *cmbsw = nullptr, *cmbpaid = nullptr, *cmbtimehd = nullptr,
              *cmbnormaltime = nullptr, *cmbotimehd = nullptr, *cmbstimehd = nullptr, *cmbleavehd = nullptr,
              *cmbleavewa = nullptr, *cmbautonssa = nullptr, *cmbautopension = nullptr, *cmbnssap = nullptr,
              *cmbautomedaid = nullptr, *cmbautonec = nullptr, *cmbautounion = nullptr, *cmbautofun = nullptr,
              *cmbnec = nullptr;
    QPushButton *btnupdate = nullptr, *btndisplay = nullptr, *btnexit = nullptr;
    QLabel *lblname = nullptr, *lbldistrict = nullptr, *lblchanging = nullptr;
    QProgressBar* gaugetakeon = nullptr;   // the take-on run's progress, shown while it runs
};

} // namespace qv
