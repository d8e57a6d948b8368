#pragma once
// "Gratuity Transactions" (Tqvservtran): an enquiry of an employee's gratuity (service award)
// payments (QVSERVICE) with his dates and status, over the employees of the pay-master list, for
// the current tax year only. It changes no data and has no output.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvservtran : public QDialog {
    Q_OBJECT
public:
    explicit Tqvservtran(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    void edtempnoExit();
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildScreen();
    void FormCreate();
    bool showserviceemployee(const QString& number);
    void step(int direction);

    QLineEdit *edtcompany = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr, *edtdaysleft = nullptr;
    QLineEdit *edtpaydate = nullptr, *edtempno = nullptr, *edtname = nullptr, *edtfirst = nullptr;
    QLineEdit *edtbirth = nullptr, *edtage = nullptr, *edtstart = nullptr, *edtworked = nullptr, *edtterminated = nullptr;
    QLineEdit *edtlastday = nullptr, *edtcurrent = nullptr, *edtabsent = nullptr, *edtcontract = nullptr;
    QLabel* lbllastday = nullptr;
    QComboBox* dblpname = nullptr;
    QTableWidget *dbgpmaster = nullptr, *dbgtran = nullptr;
    QPushButton *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;

    bool activated_ = false, loading_ = false;
    QString shown_, entryText_;
    QStringList employees_;
};

void installGratuityScreen();

} // namespace qv
