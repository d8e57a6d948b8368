#pragma once
// "Split / Swap / Adjust Surname" (Employees > Seldom Used): in mode 1 (ctx().reportno 1) the name
// fixes over a pay-point range, in mode 2 (reportno 2, "Work out Last Pay Date") the last pay
// dates, both of repairs/namefixes.h. The run button (or F9) asks, runs and closes the screen.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvsplitname : public QDialog {
    Q_OBJECT
public:
    explicit Tqvsplitname(QWidget* parent = nullptr);

    void FormActivate();
    void btngenClick();
    void btnexitClick();
    void edtfrompptClick();
    void edtyearClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void specificRule();   // "Specific Pay Point": one pay point, or a range
    bool yes(QComboBox* box) const;

    QLineEdit *edtcompany, *edtcompanyname, *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtyear;
    QLineEdit *edtstarttime, *edtcurrenttime, *edtnumber, *edtread, *edtsurname, *edtfirst, *edtlastpay;
    QLabel *lblfromppt, *lbltoppt;
    QComboBox *cmbsurname, *cmbusesurname, *cmbcase, *cmbupper, *cmbswap, *cmbinits, *cmbspecific, *cmblastpaydate, *cmbenddate;
    QPushButton *btngen, *btnexit;
    int mode = 1;
    int terminationyear = 0;
    bool running = false;
};

} // namespace qv
