#pragma once
// "Backpay for Agricultural Allowances": the three allowance slots (Accommodation, Fuel, Lights)
// with their codes and rates, kept in the company's parameters, and the run that posts each
// employee's back pay as a code-13 earnings line (payroll/backpay/backpay.h). No menu item binds it; it
// is registered under its class name.
#include "payroll/backpay/backpay.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

class Progress;

class Tqvbackagric : public QDialog {
    Q_OBJECT
public:
    explicit Tqvbackagric(QWidget* parent = nullptr);
    ~Tqvbackagric() override;

    void FormActivate();
    void btnupdateClick();
    void btngenClick();
    void btnexitClick();
    void dbgallowCellClick(int row);

    // The settings as the screen holds them (tests).
    const BackPaySettings& settings() const { return settings_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadsettings();
    bool savesettings();
    void showslots();
    void showfilename();
    void fillallowgrid();
    void showgrid(int slot);
    void cmballowChange(int slot);
    void cmballowDblClick(int slot);
    void slotChosen(int slot);   // the slot used or not by its box, then the slots shown
    void edtallamtExit(int slot);
    // Empty for an empty text (0), else the amount; false when the text is no number.
    bool parseamount(const QString& text, long double& amount, QString& shown);
    bool asksave();            // true when the screen may close
    int slotOf(QObject* o) const;   // 1..3, 0 when the object is no slot control
    void showprogress();

    QLineEdit *edtcompany, *edtcompanyname;
    std::array<QLabel*, 3> lblallow{}, lblallamt{};
    std::array<QComboBox*, 3> cmballow{};
    std::array<QLineEdit*, 3> edtacode{}, edtadesc{}, edtallamt{};
    QTableWidget* dbgallow;
    QPushButton *btnupdate, *btngen, *btnexit;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtemployee, *edtread, *edtprint, *edtstarttime, *edtcurrenttime;
    QProgressBar* gauge;
    Progress* progress_;

    BackPaySettings settings_;
    int currentslot = 0;        // the slot whose code the grid sets
    bool changedmark = false;   // a rate or a Yes/No box changed
    bool activated = false;
    bool closing = false;
};

} // namespace qv
