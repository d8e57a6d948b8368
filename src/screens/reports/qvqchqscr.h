#pragma once
// "Cheque Report for Current Pay Run": the company and the state of the pay year, a preview button
// (F5, no question) and the exit (Esc). The screen closes after its preview.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqchq : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqchq(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormActivate();
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtpaydate;
    QPushButton *btnpreview, *btnexit;
    bool activated_ = false;
    bool running_ = false;
};

} // namespace qv
