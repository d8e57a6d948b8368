#pragma once
// "NSSA P4 " (Tqvqep4c): the P4C list of the employees who joined, or left, in one pay period of
// the current tax year (returns/nssa/nssap4c.h), previewed or written as a PDF file. The run stores
// each listed employee's two NSSA amounts and commits before the list is shown.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqep4c : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqep4c(QWidget* parent = nullptr);

    void FormCreate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    void cmbperiodExit();   // leaving or clicking the period box
    void choiceChange();

    QString lastFile() const { return lastfile_; }
    int lastPeriod() const { return lastperiod_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void makefilename();
    bool run(const QString& printmode);

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpaydate, *cmbperiod, *edtfilename, *edtpfolder;
    QComboBox* cmbnew;
    QLabel* lblmonth;
    QPushButton *btnpreview, *btnpdf, *btnexit;
    bool created_ = false;
    int lastperiod_ = 1, period_ = 1;
    QString lastfile_;
};

void installP4cScreen();

} // namespace qv
