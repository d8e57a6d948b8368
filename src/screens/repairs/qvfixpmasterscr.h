#pragma once
// "Remove Duplicate PMaster Records" (Sundry Options > not used anymore > Delete Duplicate Pay
// Points in Masterfile): the run of repairs/pmasterduplicates.h behind F9, with the employee
// being read and the count shown while it runs.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class Tqvfixpmaster : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixpmaster(QWidget* parent = nullptr);

    void FormActivate();
    void btnremoveClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft, *edtnumber, *edtname, *edtempcount;
    QPushButton *btnremove, *btnexit;
    bool running = false;
};

} // namespace qv
