#pragma once
// "Calculate Back Pay": a range of past pay periods (from year and period, to year and period,
// chosen in the boxes or from the year's pay dates) over which every employee's past pay is
// valued again at his current rates; the differences become back-pay lines of his current
// earnings and deductions (payroll/backpay/backpayrun.h). The button checks the range and asks first; F9
// checks the range and runs at once. The screen closes after the calculation.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

class Progress;
struct BackPayRange;

class Tqvbackpay : public QDialog {
    Q_OBJECT
public:
    explicit Tqvbackpay(QWidget* parent = nullptr);
    ~Tqvbackpay() override;

    void FormActivate();
    void btnfixClick();
    void btnexitClick();
    void dtpfromdateClick();
    void dtptodateClick();
    void dbgfromCellClick(int row);
    void edtscryearClick();
    void cmbtoyearClick();
    void cmbtoyearDblClick();

    // The range the boxes hold.
    BackPayRange range() const;
    // The years the to-year box offers, newest first: the later of the company's tax year and the
    // calendar year down to 2009.
    static QStringList toYears(int taxyear, int calendaryear);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool checksok();           // the range checks, with the focus on the from year on a failure
    void calculate();
    void fillpaydates(int year);
    void showperiod(QLineEdit* periodbox, QLineEdit* datebox, int year, int period);
    void yesNoChange(QComboBox* box);
    void yesNoDblClick(QComboBox* box);
    void showprogress();

    QLineEdit *edtcompany, *edtcompanyname;
    QLineEdit *edtscryear;
    QComboBox* cmbtoyear;
    QLineEdit *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QPushButton *dtpfromdate, *dtptodate;
    QTableWidget* dbgfrom;
    QComboBox *cmbinhouse, *cmbstd;
    QLabel *lblinhouse, *lblstd;
    QProgressBar* gaugePaygen;
    QLineEdit *edtytdemp, *edtytd, *edtempno, *edtempname, *edtstarttime, *edtcurrenttime;
    QPushButton *btnfix, *btnexit;
    Progress* progress_;

    QString datebox = QStringLiteral("F");   // "F" the from period takes the grid's pay date, "T" the to period
    int gridyear = 0;                        // the year whose pay dates the grid shows
    bool activated = false;
    bool running = false;
    bool closing = false;
};

} // namespace qv
