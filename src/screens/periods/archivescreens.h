#pragma once
// The archive screens of period processing (runs in periods/archive.h):
//  - Tqvdelete "Archive Past Employees": former employees into the archive;
//  - Tqvnewarchive "Archive Screen": the bulk move of old rows into the archive tables (no menu
//    item; opened by its class name);
//  - Tqvdeltran "Archive Past Transactions": removal of old years (reportno 1, else 2);
//  - Tqvdelcomp "Delete Old Control Totals": deletion of old company totals;
//  - Tqvmarchive "Archived Employees": browse and bring an employee back (F9);
//  - Tqvatran "Archived Employee Transactions": the archived history of one employee and year.
// The run button asks first; F9 runs at once. A failed run is reported once and no closing
// message follows.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

namespace qv {

class ScreenKeys;

void installArchiveScreens();

// A screen that runs its work once it is shown (FormActivate on the first show).
class ArchiveScreenBase : public QDialog {
public:
    explicit ArchiveScreenBase(QWidget* parent) : QDialog(parent) {}
    bool activated() const { return activated_; }

protected:
    void showEvent(QShowEvent* e) override;
    virtual void FormActivate() = 0;
    // The year box's click: the Pay Period Range dialog in year mode; a year after the company tax
    // year is refused and the box falls back to the tax year. The year chosen, or 0.
    int chooseYear(QLineEdit* box);
    bool activated_ = false;
    bool running_ = false;
};

class Tqvdelete : public ArchiveScreenBase {
public:
    explicit Tqvdelete(QWidget* parent = nullptr);
    void FormActivate() override;
    void btngenClick();
    void btngenKeyDown();   // F9
    void edtyearClick();

    QLineEdit *edtcompany, *edtcompanyname, *edtyear;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtnumber, *edtname, *edtppt, *edtread, *edtarchived, *edtytdemp;
    QProgressBar* gauge;
    QWidget* rundisplay;
    QTableWidget* dbgmaster;
    QPushButton *btngen, *btnexit;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void run();
};

class Tqvnewarchive : public ArchiveScreenBase {
public:
    explicit Tqvnewarchive(QWidget* parent = nullptr);
    void FormActivate() override;
    void edttoyearClick();
    void btnArchiveAllowandDednClick();
    void btnArchiveMasterClick();
    void btnArchiveTransactionsClick();

    QLineEdit *edtcompany, *edtcompanyname, *edttoyear, *edtstarttime, *edtcurrenttime;
    QLabel* lblarchivestatus;
    QPushButton *btnArchiveAllowandDedn, *btnArchiveMaster, *btnArchiveTransactions;
    QToolButton* imgexit;
    QTimer* clock;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void move(int kind);
};

class Tqvdeltran : public ArchiveScreenBase {
public:
    explicit Tqvdeltran(QWidget* parent = nullptr);
    void FormActivate() override;
    void btngenClick();
    void btngenKeyDown();
    void edtscryearClick();
    void edtminoryearClick();
    int mode() const { return mode_; }

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtminoryear, *edtytdemp;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtfile;
    QLabel *lblminoryear, *lblstep;
    QWidget *rundisplay, *employeeboxes;
    QTableWidget* dbgcodates;
    QPlainTextEdit* Memo1;
    QPushButton *btngen, *btnexit;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void run();
    void fillcodates();
    int mode_ = 1;
};

class Tqvdelcomp : public ArchiveScreenBase {
public:
    explicit Tqvdelcomp(QWidget* parent = nullptr);
    void FormActivate() override;
    void btngenClick();
    void btngenKeyDown();
    void edtscryearClick();

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtstarttime, *edtcurrenttime, *edtfile;
    QWidget* rundisplay;
    QPlainTextEdit* Memo1;
    QPushButton *btngen, *btnexit;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void run();
};

} // namespace qv
