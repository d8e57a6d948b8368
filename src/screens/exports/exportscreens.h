#pragma once
// The export screens: "Current Earnings and Deductions" (Tqvecurrentpay, exports/reimportfiles.h)
// and "Export Leave Due Days" (Tqvlveinout, exports/leavedueexport.h), each opened from its menu
// item.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvecurrentpay : public QDialog {
public:
    explicit Tqvecurrentpay(QWidget* parent = nullptr);
    // F10 and the button: "Are you sure you want to create this Excel File?"; Yes writes both files
    // and names the rows that found no slot. The screen closes afterwards whatever the answer,
    // unless a file could not be written. True when the files were written.
    bool create();
    QString earningsPath() const;
    bool yearToDate() const { return ytd_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void rebuildName();
    void showEmployeeRange();
    void yearChanged();
    void periodChanged();

    QLineEdit *edtcompany, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder, *edtnumber, *edtcount, *edtfound;
    QProgressBar* gaugePaygen;
    QPushButton *btnexcel, *btnexit;
    bool ytd_ = false;
    bool activated_ = false;
};

class Tqvlveinout : public QDialog {
public:
    explicit Tqvlveinout(QWidget* parent = nullptr);
    // "Create Excel File for Leave Due": works out every current employee's leave and writes the
    // file (nothing stored changes); the screen closes after a run whose file was written.
    bool create();
    QString path() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void rebuildPath();

    QLineEdit *edtcompany, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate, *edtfolder, *edtfilename;
    QLineEdit *edtnumber, *edtcount, *edtcurremp;
    QComboBox* cmbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnexcel, *btnexit;
    bool activated_ = false;
};

// Registers "Tqvecurrentpay" and "Tqvlveinout".
void installExportScreens();

} // namespace qv
