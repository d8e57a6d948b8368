#pragma once
// "Payslips ": the payslips of the pay period after pay generation. The operator chooses which
// employees get a payslip (a pay-point range, an employee range inside one pay point, or up to
// six picked employees), the layout and the print options; the screen stores the options with
// the company and starts the run (payslips.h b67preview): a preview, or one PDF of the whole run.
// Opened from "Payslips" (by pay point), "Print Individual Payslips" and "YTD Payslips" (picked
// employees; the last in scope "P", and leaving it marks the period's pay as not generated).
#include <QDialog>
#include <QList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class ScreenKeys;

class Tqvqpslipmenu : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqpslipmenu(QWidget* parent = nullptr);

    void FormActivate();
    // ---- runs ----
    void btnpreviewClick();
    void btnpdfClick();
    void imgpreviewClick();
    void btnsendClick();
    void btnexcelClick();
    void btnexitClick();
    // ---- choices ----
    void cmbprintallChange();
    void cmbemailChange();
    void cmbpayslipflagEnter();
    void cmbpayslipflagExit();
    void cmbpayslipflagDblClick();
    void cmbspecificChange();
    void cmbmanChange(int slot);
    void edtmanExit(int slot);
    void edtmanClick(int slot);
    void dbgmasterCellClick(int row);
    void cmbearlyChange();
    void cmbearlyDblClick();
    void btnoptionsClick();
    void rangeClick(const QString& end);
    // The PDF folder of the run, chosen through the folder dialog.
    void edtpfolderClick();
    // The export folder and extension of the Excel payslip ("xls" with QVPARAM P7FLAG109 "Y").
    void edtfilenameClick();

    // The option rules of the shown layout, scope and currency mode.
    void optionvisibility();
    // Copies the controls into the payslip request.
    void readslipoptions();
    bool optionsShown() const { return optionsshown_ == QLatin1String("Y"); }
    QString openingKind() const { return openingkind_; }
    // True when the screen was closed by a run that printed, or by the exit.
    bool closedAfterRun() const { return closedAfterRun_; }

    // Closing the window takes the exit steps too.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void formCreate();
    void setoptiondefaults();
    void applyMode();
    void resetpicks();
    void fillSlot(int slot, const QString& number);
    void showRange();
    void startRun();
    void exitSteps();
    void showRunStatus();
    bool onePdfEach() const;
    bool emailOffered() const;
    QString typeLetter() const;

    QString optionsshown_ = QStringLiteral("N");
    QString openingkind_;
    QString enteredkind_;
    int pickedslot_ = 0;
    bool activated_ = false;
    bool closedAfterRun_ = false;
    bool exited_ = false;
    bool eachrun_ = false;
    QList<QWidget*> statuswidgets_;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtpaydate;
    QLabel *lblversion, *imgphoto, *lblwait, *lblpayslipflag;
    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLineEdit *edtfrommanno, *edtfromname, *edttomanno, *edttoname;
    QComboBox* cmbspecific;
    std::array<QLabel*, 7> lblman{};
    std::array<QComboBox*, 7> cmbman{};
    std::array<QLineEdit*, 7> edtman{}, edtname{};
    QTableWidget* dbgmaster;
    QComboBox *cmbpayslipflag, *cmbearly, *cmbfirst, *cmblvedue, *cmblvetaken, *cmbgrade, *cmbidno, *cmbjob, *cmbcost, *cmbcolumn;
    QComboBox *cmbnettime, *cmbpensionno, *cmbmedaid, *cmboldno, *cmbdaterange, *cmbratetouse, *cmbnewpage, *cmbprintall, *cmbemail;
    QComboBox* cmblongcomment;
    QLineEdit *edtcomment, *edtcomm2, *edtcomm3, *edtcomm4, *edtcomm5;
    QLineEdit *edtfilename, *edtfolder, *edtpfolder;
    QPushButton *btnoptions, *btnsend, *btnpreview, *btnpdf, *btnexcel, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    // The status of a run of one PDF per employee ("edtname" is the employee's name box).
    QLineEdit *edtnumber, *edtrunname, *edtread, *edtempcount, *edttcount, *edtsent, *edtstarttime, *edtcurrenttime;
    QProgressBar* gaugeupdate;
    // The label beside each option combo (shown and hidden with it).
    std::array<QLabel*, 24> optionlabels{};
};

} // namespace qv
