#pragma once
// The export screens: "Current Earnings and Deductions" (Tqvecurrentpay, exports/reimportfiles.h)
// and "Export Leave Due Days" (Tqvlveinout, exports/leavedueexport.h), each opened from its menu
// item.
#include "screens/common/periodheading.h"
#include <QDialog>

class QComboBox;
class QTableWidget;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvecurrentpay : public QDialog, protected PeriodHeading {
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

    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder, *edtnumber, *edtcount, *edtfound;
    QProgressBar* gaugePaygen;
    QPushButton *btnexcel, *btnexit;
    bool ytd_ = false;
    bool activated_ = false;
};

class Tqvlveinout : public QDialog, protected PeriodHeading {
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

    QLineEdit *edtfolder, *edtfilename;
    QLineEdit *edtnumber, *edtcount, *edtcurremp;
    QComboBox* cmbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnexcel, *btnexit;
    bool activated_ = false;
};

class Tqvexstd : public QDialog, protected PeriodHeading {
public:
    explicit Tqvexstd(QWidget* parent = nullptr);
    // F10 and the button: " You are about to export Information to <path>" (OK/Cancel); OK writes
    // the chosen layout and names anything left out. The screen stays open. True when written.
    bool create();
    // F1 and the options button: the full list of 24 layouts or the short list of three.
    void toggleList();
    // The layout the current entry runs as (the short list's entries 2 and 3 are 18 and 19).
    int layout() const;
    QString outfilepath() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void layoutChosen();
    // A layout name typed into the report box: looked up in the list, layout 1 when not found.
    void nameTyped();
    // "Convert Amts to US$" shown, at "Yes", for a year that paid a second currency.
    void showUsd();
    // A year typed or chosen: its period calendar, the currency option and the file name.
    void yearChosen();
    void kindChanged();
    void rebuildName();
    void fillGrid();

    QLineEdit* edtrepno;
    QLineEdit *edtscryear, *edtfromperiod, *edttoperiod, *edtfromppt, *edttoppt, *edtfrommanno, *edttomanno, *edtcode, *edtcodedesc;
    QLineEdit *edtfilename, *edtfolder, *edtcount, *edtnumber, *edtstart, *edtnow;
    QProgressBar* gaugePaygen;
    QComboBox *cmbstdreport, *cmbxtra, *cmbabsent, *cmbusd, *cmbppthd, *cmbtotals;
    QTableWidget* dbgcodes;
    QPushButton *btnoptions, *btnexcel, *btnexit;
    bool shortList_ = false;
    bool activated_ = false;
    QString ext_ = QStringLiteral("csv");
};

// Registers "Tqvecurrentpay", "Tqvlveinout" and "Tqvexstd".
void installExportScreens();

} // namespace qv
