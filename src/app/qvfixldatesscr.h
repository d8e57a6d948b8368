#pragma once
// "Change Leave and Loan Transaction Dates": rewrites the key dates of the medical-expense, leave
// and loan transactions year first, in one transaction (see common/fixldates.h).
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class Tqvdtm;

class Tqvfixldates : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixldates(Tqvdtm& dm, QWidget* parent = nullptr);
    void FormActivate();
    void btnfixClick();
    void btnexitClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Tqvdtm& dm_;
    QPushButton* btnfix;
    QPushButton* btnexit;
    QProgressBar* gaugePaygen;
    QLineEdit *edtcompany, *edtcompanyname, *edtstarttime, *edtcurrenttime, *edtfile;
};

} // namespace qv
