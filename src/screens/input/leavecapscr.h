#pragma once
// "Leave Capture" (Tqvlvecap): one employee's leave of one leave type: the figures, his leave
// transactions and, for normal leave, the pay periods that carried leave allowance or cash in
// lieu; the print "Employee Leave Enquiry" (input/leaveprint.h) to the preview (F5), a CSV file
// (F8) or a PDF file (F10). Transactions are added and changed in Tqvlveadd.
//
// From the main menu it works in list mode (employee grid, name box, sort box, F3/F4 next and
// prior; past either end it closes); opened from an employee screen (calledfrom "T") it shows that
// one employee, with the list controls hidden. Under enquiry access "&Add Transaction" is hidden
// and a click on a transaction opens nothing.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvlvecap : public QDialog {
    Q_OBJECT
public:
    explicit Tqvlvecap(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    void btnaddClick();
    void dbgltranCellClick(int row);
    void btnlvetypeClick();
    void dbgltypeCellClick(int row);
    void cmballChange();
    void cmbcurrentChange();
    void edtscryearChange(int year);
    // "P" preview, "F" PDF file, "E" CSV file; false when nothing went out.
    bool output(const QString& mode);
    bool singleMode() const { return single_; }
    // The employee shown, "" for none.
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void buildScreen();
    void FormActivate();
    void fillEmployees();
    void showemployee(const QString& number);
    void refreshleave();
    void showleavefigures();
    void setLayoutForType();
    void fillTransactions();
    void fillPeriods();
    void step(int direction);
    void closeScreen();
    bool allYears() const;

    QLineEdit *edtcompany = nullptr, *edtpaydate = nullptr, *edttaxyear = nullptr, *edtperiod = nullptr;
    QLineEdit *edtempno = nullptr, *edtfirst = nullptr, *edtppt = nullptr, *edtpptname = nullptr, *edtltype = nullptr;
    QLineEdit *edtscryear = nullptr;
    QLineEdit *edtlvebf = nullptr, *edtlveallow = nullptr, *edtlvetaken = nullptr, *edtother = nullptr, *edtjournals = nullptr;
    QLineEdit *edtlvedue = nullptr, *edtleaveallow = nullptr, *edtthisleaveval = nullptr;
    QLabel *lblfirst = nullptr, *lblfigures = nullptr, *lbldue = nullptr;
    QComboBox *dblpname = nullptr, *cmball = nullptr, *cmbcurrent = nullptr, *cmbsort = nullptr;
    QTableWidget *dbgltran = nullptr, *dbgtran = nullptr, *dbgltype = nullptr, *dbgmaster = nullptr;
    QPlainTextEdit* memspecial = nullptr;
    QPushButton *btnchg = nullptr, *btnlvetype = nullptr, *btnnext = nullptr, *btnprior = nullptr;
    QToolButton *imgpreview = nullptr, *imgexcel = nullptr, *imgpdf = nullptr, *imgexit = nullptr;
    QList<QWidget*> normalOnly_;

    bool activated_ = false, single_ = false, enquiry_ = false, loading_ = false;
    QString shown_;
    QStringList employees_;
    double lrate_ = 0;
    struct TranKey {
        int taxyear = 0, period = 0;
        QString ttype, from;
        double qty = 0;
    };
    QList<TranKey> tranKeys_;
};

void installLeaveCaptureScreen();

inline const QString kSpecialLeaveText = QStringLiteral(
    "14B Special leave\n"
    "An employer shall grant special leave on full pay to an employee for up to twelve days in a calendar year, when "
    "the employee is required to attend court as a witness, is detained for questioning by the police, is prevented "
    "by any order of a competent authority from attending work, attends as a member of a national team a sporting "
    "event, is on the death of a spouse, parent, child or legal dependant, or on any other ground approved by the "
    "employer.");

} // namespace qv
