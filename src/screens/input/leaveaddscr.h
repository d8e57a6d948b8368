#pragma once
// "Add /Change Leave Transaction" (Tqvlveadd): one leave transaction of the employee and leave type
// that the leave capture screen shows (input/leavetrans.h leavedialog()): leave taken, a journal
// or a brought-forward amount, added, changed or deleted. The save and the delete are the
// functions of input/leavetrans.h, each one run; the dialog closes after either.
//
// Under enquiry access the save and delete buttons, their pictures and F9/F6 do nothing (they are
// hidden and the keys are not bound).
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvlveadd : public QDialog {
    Q_OBJECT
public:
    explicit Tqvlveadd(QWidget* parent = nullptr);

    void btnupdateClick();
    void btndeleteClick();
    void btnexitClick();
    void edtqtyExit();
    void dtpfromExit();
    void cmbttypeExit();
    void cmbttypeDblClick();
    // The type letter the combo stands for: "T", "J" or "B".
    QString transType() const;
    bool adding() const { return adding_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void buildScreen();
    void FormActivate();
    void newtransaction();
    void loadtransaction();
    bool loadRow(int year, int period, const QString& ttype, const QString& from);
    void fillGrid();
    double quantity() const;

    QLineEdit *edtcompany = nullptr, *edtnumber = nullptr, *edtname = nullptr, *edtfirst = nullptr;
    QLineEdit *edtppt = nullptr, *edtpptname = nullptr, *edttaxyear = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr;
    QLineEdit *edtltype = nullptr, *edtqty = nullptr, *edtrefer = nullptr, *edtcomment = nullptr, *edtleaveallow = nullptr;
    QComboBox* cmbttype = nullptr;
    QDateEdit *dtpfrom = nullptr, *dtpto = nullptr;
    QTableWidget* dbgltran = nullptr;
    QPushButton *btnupdate = nullptr, *btndelete = nullptr, *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgdelete = nullptr, *imgexit = nullptr;

    bool activated_ = false;
    bool adding_ = true;
    bool changed_ = false;
    bool enquiry_ = false;
    int year_ = 0, period_ = 0;
    QString loadedType_, loadedFrom_;
    double loadedQty_ = 0;
    QString qtyOnEntry_;
};

void installLeaveAddScreen();
// Opens Tqvlveadd modally through the screen registry (the leave capture screen's add and change).
void showleaveadd();

} // namespace qv
