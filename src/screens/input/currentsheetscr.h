#pragma once
// "Codes for Current Excel Spreadsheet" (Tqvexcodes) and "Current Allowances and Deductions"
// (Tqvexshow): the nominated codes and the spreadsheets that show them (input/currentsheets.h).
#include "input/currentsheets.h"
#include "screens/common/periodheading.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvexcodes : public QDialog {
public:
    explicit Tqvexcodes(QWidget* parent = nullptr);
    // F9 and "&Update Record (F9)": saves the fourteen slots and closes.
    bool save();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    void openGrid(bool allowance, int slot);
    void takeRow(int row);

    std::array<QLineEdit*, 7> acode{}, adesc{}, dcode{}, ddesc{};
    QTableWidget *dbgallow, *dbgdedn;
    QPushButton *btnupdate, *btnexit;
    ExcelCodes codes_;
    bool allowance_ = true;
    int slot_ = -1;
    bool shown_ = false;
};

class Tqvexshow : public QDialog, protected PeriodHeading {
public:
    explicit Tqvexshow(QWidget* parent = nullptr);
    // F8 and the Excel image and button: "Are you sure you want to create this Excel File?", the
    // run, and the screen closes after it.
    bool create();
    QString folder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();

    QLineEdit *edtfilename, *edtfolder;
    QLineEdit *edtnumber, *edtcount, *edttcount, *edtcurremp;
    QProgressBar* gaugePaygen;
    QPushButton *btnexcel, *btnexit;
    QToolButton *imgexcel, *imgexit;
    bool activated_ = false;
};

class Tqvexpay : public QDialog, protected PeriodHeading {
public:
    explicit Tqvexpay(QWidget* parent = nullptr);
    // A file button (report 1 to 5): the button's text (and the pay point chosen) asked with
    // OK/Cancel, then the file. The screen stays open.
    bool create(int report);
    QString folder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void showPayPoints();

    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtppt, *edtpptdesc;
    QComboBox *cmballppts, *cmbpmethod, *cmbabsent;
    QTableWidget* dbgppt;
    QPushButton *btninput, *btncurrent, *btndedns, *btnnetpay, *btnlvedue, *btnexit;
    QString ext_ = QStringLiteral("csv");
    bool created_ = false;
};

// Registers "Tqvexcodes", "Tqvexshow" and "Tqvexpay".
void installCurrentSheetScreens();

} // namespace qv
